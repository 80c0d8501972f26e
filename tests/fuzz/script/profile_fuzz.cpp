// Feeds arbitrary profiles to the profile reader and translates a line with each one it takes.
// The input is PROFILE, a NUL, then LINE (UTF-8): with the first byte even, PROFILE's lines go
// after those of a built-in profile (the byte picks which), so that the settings build on a
// real game; odd, PROFILE is the whole profile. Traps when a refused profile names no line
// within the text or no reason, or when a translation does not parse as a command, does not
// fit the command box, or places a note outside the line.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "script/command_writer.h"
#include "script/event_list.h"
#include "script/game_profile.h"
#include "script/notation.h"
#include "text/text.h"
#include "text/utf8.h"

namespace {

ScriptContext context;

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const size_t nul = input.find('\0');
    const std::string_view own = input.substr(0, nul);
    const std::string_view lineBytes =
        nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1);
    std::string text;
    if (data[0] % 2 == 0) {
        const auto& builtin = BuiltinProfiles();
        text = std::string(builtin[(data[0] / 2) % builtin.size()].text) + "\n";
    }
    text += own;

    GameProfile profile;
    ProfileError error;
    if (!ReadGameProfile(text, profile, error)) {
        Check(!error.text.empty());
        size_t lines = 1;
        for (char c : text) lines += c == '\n';
        Check(error.line <= lines);
        return 0;
    }
    std::u16string line;
    if (!Utf8ToUtf16(lineBytes, line)) return 0;
    NotationTranslation t;
    TranslateNotation(profile, line, t);
    if (t.failed) {
        Check(!t.errorText.empty() && t.command.empty());
        return 0;
    }
    for (const NotationNote& n : t.notes) Check(n.unit <= line.size() && !n.text.empty());
    Check(t.command.find(u'\0') == std::u16string::npos);
    Check(ParseScript(context, t.command.c_str()) == 0);
    char* bytes = ToMultiByte(t.command.c_str());
    Check(bytes && std::strlen(bytes) <= kCommandBytes);
    FreeText(bytes);
    ClearEvents(context);
    return 0;
}
