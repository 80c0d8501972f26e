// The reading that kazanami-cli's subcommands share (arguments.h).
#include "cli/arguments.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "cli/command_check.h"
#include "cli/diagnostics.h"
#include "cli/notation_input.h"
#include "cli/render.h"
#include "cli/terminal_text.h"

namespace {

// Turns a subcommand's words into option values, input descriptors and decoded commands, and
// reports on stderr what goes wrong. ReadArguments walks argv through TakeOptionValue and then the
// row's take function, for which TakeEncoding, TakeScale and TakeGame do the shared work; kGoOn
// keeps that loop running, and any other value ends it as the exit status. Line input is opened by
// OpenLines and released by CloseLines. ReadCommand turns one typed line into command text, by a
// game's translation or by plain decoding and diagnosis.
constexpr int kUsageError = kExitUsageOrIo;

}  // namespace

int Usage(const char* why) {
    TerminalPrintf(stderr, "kazanami-cli: %s\nTry 'kazanami-cli --help'.\n", why);
    return kUsageError;
}

int Usage(const std::string& why) {
    return Usage(why.c_str());
}

void SayWaiting(const std::string& folder) {
    TerminalPrintf(stderr,
                   "kazanami-cli: %s: another kazanami-cli run is writing there; waiting for it\n",
                   folder.c_str());
}

void SayReclaimed(const std::string& folder, const std::vector<std::string>& names) {
    std::string list;
    // At most three names are spelled out: five files give "a, b, c, ...", while the count in the
    // message still says 5.
    for (size_t i = 0; i < names.size() && i < 3; ++i) list += (i ? ", " : "") + names[i];
    if (names.size() > 3) list += ", ...";
    TerminalPrintf(stderr,
                   "kazanami-cli: %s: removed %zu file%s that a stopped run had left there (%s)\n",
                   folder.c_str(), names.size(), names.size() == 1 ? "" : "s", list.c_str());
}

bool ParseWholeNumber(const std::string& text, long low, long high, long& value) {
    // Nine digits stay below 1000000000, so the sum below cannot overflow even a 32-bit long.
    // Leading zeros count towards the nine.
    if (text.empty() || text.size() > 9) return false;
    // The result is built in place, so `value` may hold a partial or out-of-range number when
    // false is returned.
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value >= low && value <= high;
}

std::string OptionName(const std::string& word) {
    const size_t equals = word.find('=');
    // "--=x" names no option.
    if (word.compare(0, 2, "--") != 0 || equals == std::string::npos || equals < 3) return word;
    return word.substr(0, equals);
}

bool Names(const Option& option, const std::string& name) {
    return name == option.name || (option.shortName && name == option.shortName);
}

int TakeOptionValue(const Option& option, const char* values, int argc, char** argv, int& i,
                    std::string& value) {
    const std::string word = argv[i], name = OptionName(word);
    // OptionName shortens a word only by cutting at '=', so a shorter name means a value came with
    // it. "--scale=" counts too, with an empty value.
    const bool attached = name.size() < word.size();
    if (!option.metavar) {
        if (attached) return Usage(name + " takes no value");
        return kGoOn;
    }
    if (attached) {
        // The extra 1 skips the '=': in "--scale=2" the name has 7 characters and the value starts
        // at index 8.
        value = word.substr(name.size() + 1);
        return kGoOn;
    }
    if (i + 1 < argc) {
        // The next word is taken whatever it looks like, even with a leading '-'. Moving `i` keeps
        // ReadArguments from reading it again as an option or operand.
        value = argv[++i];
        return kGoOn;
    }
    // A choice of words is named with the want of one: "(utf-8 or cp932)".
    std::string choices = values ? values : option.metavar;
    if (choices.find('|') == std::string::npos) return Usage(name + " needs a value");
    // The last bar has to go first, as the loop then turns the others into commas: "a|b|c" becomes
    // "a|b or c", then "a, b or c".
    const size_t last = choices.rfind('|');
    choices.replace(last, 1, " or ");
    for (size_t bar; (bar = choices.find('|')) != std::string::npos;) choices.replace(bar, 1, ", ");
    return Usage(name + " needs a value (" + choices + ")");
}

int TakeEncoding(const std::string& value, Encoding& encoding) {
    if (!ParseEncodingName(value, encoding)) return Usage("--encoding takes utf-8 or cp932");
    return kGoOn;
}

int TakeScale(const std::string& value, int& scale) {
    long n = 0;
    if (!ParseWholeNumber(value, 1, 8, n)) return Usage("--scale takes a whole number from 1 to 8");
    scale = static_cast<int>(n);
    return kGoOn;
}

int TakeGame(const char* option, const std::string& value, GameChoice& game) {
    const int status = ChooseGame(option, value, game);
    // Success must become kGoOn, because ReadArguments would take kExitOk as a status to stop
    // with.
    return status == kExitOk ? kGoOn : status;
}

int OpenInput(const char* path) {
    // Opened without waiting: a FIFO with no writer would hold the open for ever. Read after
    // that, it ends at once unless a writer is there (as a shell's <(...) is).
    int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        close(fd);
        // Set after close, which may itself change errno; OpenLines prints the reason from it.
        errno = EISDIR;
        return -1;
    }
    // Back to blocking mode, so that later reads wait for a slow writer instead of failing with
    // EAGAIN.
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int error = errno;
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

int OpenLines(const std::string& file, LineReader& reader, std::string& name, bool& flushEachLine) {
    if (file.empty()) {
        reader.fd = 0;
        name = "-";
        // Whoever feeds a pipe or types may wait for each answer; a file needs no flushing.
        struct stat st {};
        // When fstat fails the kind of input is unknown, so flushing is chosen.
        flushEachLine = fstat(0, &st) != 0 || !S_ISREG(st.st_mode);
        return kGoOn;
    }
    name = file;
    reader.fd = OpenInput(file.c_str());
    if (reader.fd >= 0) return kGoOn;
    TerminalPrintf(stderr, "kazanami-cli: %s: %s\n", file.c_str(), std::strerror(errno));
    return kUsageError;
}

void CloseLines(LineReader& reader) {
    // Descriptor 0 is standard input and stays open. The -1 makes a second call harmless.
    if (reader.fd > 0) close(reader.fd);
    reader.fd = -1;
}

bool EndsWith(const std::string& s, const char* suffix) {
    size_t n = std::strlen(suffix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = s[s.size() - n + i];
        // Only A to Z of `s` are folded, whatever the locale; the suffix is compared as given.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != suffix[i]) return false;
    }
    return true;
}

bool ReadCommand(const InputLine& typed, Encoding encoding, const std::string* name,
                 uint64_t lineNumber, std::u16string& text, const GameProfile* game, size_t* notes,
                 bool quiet) {
    if (game) {
        // A translation always parses: what there is to say about it are its notes.
        TranslatedLine t = TranslateTyped(*game, typed, encoding, name, lineNumber, true);
        // The text and the notes are handed over even when the translation failed, so the return
        // value decides whether the command may be used.
        text = t.command;
        if (notes) *notes += t.notes;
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
        noButton = noButton || x.noButton;
        // The encoding warning is recognised by how its text begins, so rewording that message
        // means changing this test too.
        if (x.error || (x.noButton && !quiet) || x.text.rfind("not UTF-8", 0) == 0)
            said.push_back(x);
    }
    d.diagnostics = said;
    if (!quiet) NoteLikelyGame(d);
    PrintDiagnostics(stderr, name, lineNumber, d, true);
    // Adds one per line however many letters lack a button, and does so under `quiet` as well.
    if (notes && noButton) ++*notes;
    return !d.failed;
}

bool TypedCommand(const std::string& command, Encoding encoding, std::u16string& text,
                  const GameProfile* game, size_t* notes, bool quiet) {
    return ReadCommand(WholeText(command), encoding, nullptr, 1, text, game, notes, quiet);
}

void SayNothingToDraw(const std::string* name, uint64_t lineNumber) {
    // The temporary string behind c_str() lives until the call ends. The cast fits %llu, since
    // uint64_t may be another type of the same width.
    TerminalPrintf(stderr, "%s%llu: warning: %s\n", name ? (*name + ":").c_str() : "",
                   static_cast<unsigned long long>(lineNumber), kNothingToDraw);
}
