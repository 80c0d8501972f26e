// The reading that kazanami-cli's subcommands share (command_line.h).
#include "cli/command_line.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "cli/builtin_skins.h"
#include "cli/check.h"
#include "cli/diagnostics.h"
#include "cli/notation_input.h"
#include "cli/render.h"
#include "cli/terminal_text.h"
#include "text/text.h"

namespace {

constexpr int kOk = kExitOk;
constexpr int kUsageError = kExitUsageOrIo;

// The code page 932 bytes of a text, as the program holds a skin's file name.
std::string To932(const std::u16string& text) {
    char* bytes = ToMultiByte(text.c_str());
    std::string out = bytes ? bytes : "";
    FreeText(bytes);
    return out;
}

}  // namespace

int Usage(const char* why) {
    Say(stderr, "kazanami-cli: %s\nTry 'kazanami-cli --help'.\n", why);
    return kUsageError;
}

void SayWaiting(const std::string& folder) {
    Say(stderr, "kazanami-cli: %s: another kazanami-cli run is writing there; waiting for it\n",
        folder.c_str());
}

bool ParseWholeNumber(const std::string& text, long low, long high, long& value) {
    // Nine digits at most keep the sum below 1000000000, which even a 32-bit long holds, so the
    // multiplication needs no overflow check. Leading zeros count towards the nine.
    if (text.empty() || text.size() > 9) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    // `value` is already written when the range refuses it: "300" with `high` 200 returns false
    // and leaves 300 there, so it counts only after true.
    return value >= low && value <= high;
}

OptionWord ReadOptionWord(const std::string& word) {
    OptionWord o;
    const size_t equals = word.find('=');
    // "--=x" names no option; "-o=x" is no short option with a value.
    if (word.compare(0, 2, "--") != 0 || equals == std::string::npos || equals < 3) {
        o.name = word;
        return o;
    }
    // The first '=' splits the word, so "--name=a=b" gives the value "a=b", and "--name=" gives an
    // attached empty value, which differs from having none.
    o.name = word.substr(0, equals);
    o.attached = true;
    o.value = word.substr(equals + 1);
    return o;
}

bool TakeOptionValue(const OptionWord& o, int argc, char** argv, int& i, std::string& value) {
    if (o.attached) {
        value = o.value;
        return true;
    }
    if (i + 1 >= argc) return false;
    // The next word is taken whatever it looks like, even with a leading dash. `i` stays on the
    // value, so a caller's loop that steps once more goes past it.
    value = argv[++i];
    return true;
}

int OpenInput(const char* path) {
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    // Opening a folder read-only succeeds, and only a later read would fail, so the kind is asked
    // of the open descriptor. errno is set after close, which may change it.
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        close(fd);
        errno = EISDIR;
        return -1;
    }
    return fd;
}

bool EndsWith(const std::string& s, const char* suffix) {
    size_t n = std::strlen(suffix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = s[s.size() - n + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != suffix[i]) return false;
    }
    return true;
}

OutputForm FormOf(const std::string& path) {
    // The suffix decides before the file system is asked: a folder called x.gif is still a GIF
    // output. A trailing slash makes a folder of a name that does not exist yet.
    if (EndsWith(path, ".gif")) return OutputForm::kGif;
    if (EndsWith(path, ".webp")) return OutputForm::kWebp;
    if (EndsWith(path, ".png")) return OutputForm::kPng;
    if (EndsWith(path, ".mp4")) return OutputForm::kMp4;
    if (EndsWith(path, ".webm")) return OutputForm::kWebm;
    if (EndsWith(path, ".mov")) return OutputForm::kMov;
    struct stat st {};
    if (!path.empty() &&
        (path.back() == '/' || (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))))
        return OutputForm::kFolder;
    return OutputForm::kUnknown;
}

int OpenSkin(const std::string& given, SkinFile& skin, std::string& name932) {
    // A slash turns the built-in names off, so "./NAME" reaches a file in the current folder that
    // shares a built-in skin's name.
    if (given.find('/') == std::string::npos && OpenBuiltinSkin(given, skin)) {
        name932 = To932(CommandText(given + ".dll"));
        return kOk;
    }
    std::string error;
    if (!OpenSkinFile(given.c_str(), skin, error)) {
        if (given.find('/') == std::string::npos && !EndsWith(given, ".dll")) {
            Say(stderr,
                "kazanami-cli: %s: no built-in skin of that name (there are %s) and "
                "no such file\n",
                given.c_str(), BuiltinSkinNames().c_str());
        } else {
            Say(stderr, "kazanami-cli: %s: %s\n", given.c_str(), error.c_str());
        }
        return kUsageError;
    }
    if (skin.pe.resourceRva == 0) {
        Say(stderr, "kazanami-cli: %s: no resources; the built-in icons are used\n", given.c_str());
    }
    size_t slash = given.find_last_of('/');
    name932 = To932(CommandText(slash == std::string::npos ? given : given.substr(slash + 1)));
    return kOk;
}

bool ReadCommand(const InputLine& typed, Encoding encoding, const std::string* name,
                 uint64_t lineNumber, std::u16string& text, const GameProfile* game, bool strict,
                 bool quiet) {
    if (game) {
        // A translation always parses: what there is to say about it are its notes.
        TranslatedLine t = TranslateTyped(*game, typed, encoding, name, lineNumber, true);
        text = t.command;
        return !t.failed;
    }
    DecodeNote note;
    text = DecodeLine(typed, encoding, note);
    CommandDiagnosis d = DiagnoseCommand(text, typed, note);
    // What concerns reading the command, and letters that press no button of theirs: the
    // analysis's other warnings are check's to give.
    std::vector<Diagnostic> said;
    bool noButton = false;
    for (const Diagnostic& x : d.diagnostics) {
        // Taken from the whole list before the filter, so `quiet` hides the warning without
        // keeping `strict` from failing the run.
        noButton = noButton || x.noButton;
        if (x.error || (x.noButton && !quiet) || x.text.rfind("not UTF-8", 0) == 0)
            said.push_back(x);
    }
    d.diagnostics = said;
    // NoteLikelyGame looks for the noButton entries of the list and puts its own in front, so it
    // follows the filter and comes before the printing.
    if (!quiet) NoteLikelyGame(d);
    PrintDiagnostics(stderr, name, lineNumber, d, true);
    return !d.failed && !(strict && noButton);
}

bool TypedCommand(const std::string& command, Encoding encoding, std::u16string& text,
                  const GameProfile* game, bool strict, bool quiet) {
    return ReadCommand(WholeText(command), encoding, nullptr, 1, text, game, strict, quiet);
}

int TakeCommandWord(const std::string& a, const char* sub, CommandWords& w) {
    // -1 means the word was taken. After the first "--" the option branches are all skipped, so a
    // second "--" is the COMMAND. A lone "-" is one too, being too short for an option.
    if (!w.optionsEnd && a == "--") {
        w.optionsEnd = true;
    } else if (!w.optionsEnd && a == "-q") {
        w.quiet = true;
    } else if (!w.optionsEnd && a == "--strict") {
        w.strict = true;
    } else if (!w.optionsEnd && a.size() > 1 && a[0] == '-') {
        return Usage(("unknown option " + a).c_str());
    } else if (w.haveCommand) {
        return Usage((std::string(sub) + " takes one COMMAND (quote it)").c_str());
    } else {
        w.command = a;
        // Kept apart from the text, since an empty COMMAND is also one and a second word must then
        // be refused.
        w.haveCommand = true;
    }
    return -1;
}
