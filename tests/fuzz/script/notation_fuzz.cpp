// Feeds arbitrary lines to the notation reader: the first byte picks a built-in profile, the
// rest is UTF-16 code units (any length, binary included). Traps when a translation does not
// parse as a command, does not fit the command's 1023 bytes, or says something about a place
// that is not in the line; a failed one must have its error and nothing else.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "script/event_list.h"
#include "script/game_profile.h"
#include "script/notation.h"
#include "text/text.h"

namespace {

ScriptContext context;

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const GameProfile& profile = Profiles()[data[0] % Profiles().size()];
    std::u16string line((size - 1) / 2, u'\0');
    if (!line.empty()) std::memcpy(line.data(), data + 1, line.size() * 2);

    NotationTranslation t;
    TranslateNotation(profile, line, t);
    const size_t firstLine = std::min(line.find(u'\n'), line.size());
    if (t.failed) {
        Check(!t.errorText.empty() && t.command.empty() && t.notes.empty());
        Check(t.errorUnit <= firstLine && t.errorColumn >= 1);
        return 0;
    }
    Check(t.errorText.empty());
    for (const NotationNote& n : t.notes)
        Check(n.unit <= line.size() && n.column >= 1 && !n.text.empty());
    Check(t.command.find(u'\0') == std::u16string::npos);
    Check(ParseScript(context, t.command.c_str()) == 0);
    char* bytes = ToMultiByte(t.command.c_str());
    Check(bytes && std::strlen(bytes) <= kCommandBytes);
    FreeText(bytes);
    ClearEvents(context);
    return 0;
}
