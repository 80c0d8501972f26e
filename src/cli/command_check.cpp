#include "cli/command_check.h"

#include "cli/diagnostics.h"
#include "cli/notation_input.h"
#include "cli/render.h"
#include "cli/terminal_text.h"
#include "text/utf8.h"

namespace {

// The listing with LF line breaks and a final one, each line after `indent`, without a
// control character.
std::string ListingForTerminal(const std::string& listing932, const char* indent) {
    std::string text = Utf8From932(listing932);
    std::string out;
    bool lineStart = true;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (lineStart) out += indent;
        out += text[i];
        lineStart = text[i] == '\n';
    }
    if (!out.empty() && !lineStart) out += '\n';
    return TerminalText(out);
}

// "NAME:LINE:" for lines of a stream, "LINE:" for a command given as text.
std::string Where(const std::string* name, uint64_t line) {
    return (name ? *name + ":" : std::string()) + std::to_string(line) + ":";
}

// One command: its listing or its error, and its warnings. Its exit status.
int CheckOne(const InputLine& line, const std::string* name, uint64_t lineNumber,
             const CheckOptions& options, std::FILE* out, std::FILE* err) {
    DecodeNote note;
    std::u16string text;
    InputLine read = line;
    size_t notes = 0;
    std::u16string notation;  // the line as a game's notation, when it is one
    if (options.game) {
        // The line is a game's notation: its translation is the command checked, its notes
        // count as warnings.
        TranslatedLine t = TranslateTyped(*options.game, line, options.encoding, name, lineNumber,
                                          options.warnings);
        if (t.failed) return kExitCommandError;
        notes = t.notes;
        text = t.command;
        notation = t.line;
        read = WholeText(Utf16ToUtf8(text));
    } else {
        text = DecodeLine(line, options.encoding, note);
    }
    CommandDiagnosis d = DiagnoseCommand(text, read, note);
    if (!options.game) NoteLikelyGame(d);
    if (!d.failed) {
        if (name) {
            std::fprintf(out, "%s\n%s", TerminalText(Where(name, lineNumber)).c_str(),
                         ListingForTerminal(d.listing932, "  ").c_str());
        } else {
            std::fputs(ListingForTerminal(d.listing932, "").c_str(), out);
        }
    }
    PrintDiagnostics(err, name, lineNumber, d, options.warnings);
    if (d.failed) return kExitCommandError;
    if (options.windows) {
        WindowJudgement judged;
        if (options.game) {
            JudgeNotationWindows(*options.windows, notation, text, judged);
        } else {
            JudgeCommandWindows(*options.windows, text.substr(0, text.find(u'\n')), judged);
        }
        notes +=
            SayWindowFindings(judged, options.game ? notation : text.substr(0, text.find(u'\n')),
                              name, lineNumber, options.warnings);
    }
    return options.strict && (d.warnings || notes) ? kExitCommandError : kExitOk;
}

}  // namespace

int CheckLines(LineReader& reader, const std::string& name, const CheckOptions& options,
               std::FILE* out, std::FILE* err) {
    int status = kExitOk;
    InputLine line;
    for (uint64_t number = 1; ReadLine(reader, line); ++number) {
        if (CheckOne(line, &name, number, options, out, err) != kExitOk) status = kExitCommandError;
        if (options.flushEachLine) std::fflush(out);
        // An output that cannot be written ends the run: nobody reads the rest.
        if (std::ferror(out)) return kExitUsageOrIo;
    }
    return status;
}

int CheckText(const std::string& command, const CheckOptions& options, std::FILE* out,
              std::FILE* err) {
    return CheckOne(WholeText(command), nullptr, 1, options, out, err);
}
