// Feeds arbitrary lines to the input windows' judge: the first byte picks a built-in profile,
// the rest is UTF-16 code units. The line is judged as a command, and as that game's notation
// through its translation. Traps when a finding points past its line or has no text, when the
// warnings are miscounted, or when the slack is out of tick order or below -1.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "script/game_profile.h"
#include "script/input_windows.h"
#include "script/notation.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

const std::vector<GameProfile>& Profiles() {
    static std::vector<GameProfile> profiles = [] {
        std::vector<GameProfile> all;
        for (const BuiltinProfile& b : BuiltinProfiles()) {
            GameProfile p;
            ProfileError error;
            Check(ReadGameProfile(b.text, p, error));
            all.push_back(p);
        }
        return all;
    }();
    return profiles;
}

void CheckJudgement(const WindowJudgement& j, size_t lineUnits) {
    size_t warnings = 0;
    for (const WindowFinding& f : j.findings) {
        Check(f.unit <= lineUnits && !f.text.empty());
        warnings += f.warning ? 1 : 0;
    }
    Check(warnings == j.warnings);
    for (size_t i = 0; i < j.slack.size(); ++i) {
        Check(j.slack[i].early >= -1 && j.slack[i].late >= -1);
        Check(i == 0 || j.slack[i - 1].tick <= j.slack[i].tick);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const GameProfile& profile = Profiles()[data[0] % Profiles().size()];
    std::u16string line((size - 1) / 2, u'\0');
    if (!line.empty()) std::memcpy(line.data(), data + 1, line.size() * 2);
    const std::u16string first = line.substr(0, line.find(u'\n'));

    WindowJudgement judged;
    JudgeCommandWindows(profile, first, judged);
    CheckJudgement(judged, first.size());

    NotationTranslation t;
    TranslateNotation(ProfileAtTiming(profile, static_cast<int>(data[0] % 3) - 1), line, t);
    if (t.failed) return 0;
    JudgeNotationWindows(profile, line, t.command, judged);
    CheckJudgement(judged, first.size());
    return 0;
}
