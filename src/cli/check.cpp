/*
 * Parses commands and reports on them: a listing goes to `out`, a parse error or an encoding
 * warning to `err`. CheckLines feeds single lines and CheckText a whole argument to the same
 * CheckOne, which decodes the text, warns about its bytes, then parses it. A null name marks the
 * argument case and drops the name and indent from what is printed. A read error does not show in
 * the status of CheckLines, so its caller must look at the reader's `error` afterwards.
 */
#include "cli/check.h"

#include "cli/render.h"

namespace {

// The listing with LF line breaks and a final one, each line after `indent`.
std::string ListingForTerminal(const std::string& listing932, const char* indent) {
    std::string text = Utf8From932(listing932);
    std::string out;
    bool lineStart = true;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only a CR right before an LF is dropped; a lone CR stays. With a two-space indent,
        // "a\r\nb" becomes "  a\n  b\n".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (lineStart) out += indent;
        out += text[i];
        lineStart = text[i] == '\n';
    }
    if (!out.empty() && !lineStart) out += '\n';
    return out;
}

// "NAME:LINE:" for lines of a stream, "LINE:" for a command given as text.
std::string Where(const std::string* name, uint64_t line) {
    return (name ? *name + ":" : std::string()) + std::to_string(line) + ":";
}

void WarnAboutEncoding(std::FILE* err, const std::string* name, uint64_t lineNumber,
                       const InputLine& line, const DecodeNote& note, const std::u16string& text) {
    std::string warning = EncodingWarning(line, note);
    if (warning.empty()) return;
    // DecodeLine leaves npos when no bad byte falls within the kept text; the warning then carries
    // the line but no column.
    std::string column = note.unit == std::u16string::npos
                             ? std::string()
                             : std::to_string(ColumnOf(text, note.unit)) + ":";
    std::fprintf(err, "%s%s warning: %s\n", Where(name, lineNumber).c_str(), column.c_str(),
                 warning.c_str());
}

// One command: its listing or its message. False when it did not parse.
bool CheckOne(const InputLine& line, const std::string* name, uint64_t lineNumber,
              const CheckOptions& options, std::FILE* out, std::FILE* err) {
    DecodeNote note;
    std::u16string text = DecodeLine(line, options.encoding, note);
    // Comes before the parse, so the warning appears even for a command that fails; it does not
    // change the result.
    WarnAboutEncoding(err, name, lineNumber, line, note, text);
    ParseOutcome o = CheckCommand(text);
    if (o.failed) {
        if (name) {
            std::fprintf(err, "%s %s\n", Where(name, lineNumber).c_str(),
                         Utf8From932(o.error932).c_str());
        } else {
            std::fprintf(err, "kazanami-cli: %s\n", Utf8From932(o.error932).c_str());
        }
        return false;
    }
    if (name) {
        std::fprintf(out, "%s\n%s", Where(name, lineNumber).c_str(),
                     ListingForTerminal(o.listing932, "  ").c_str());
    } else {
        std::fputs(ListingForTerminal(o.listing932, "").c_str(), out);
    }
    return true;
}

}  // namespace

size_t ColumnOf(const std::u16string& text, size_t unit) {
    size_t column = 1;
    for (size_t i = 0; i < unit && i < text.size(); ++i) {
        bool low = text[i] >= 0xDC00 && text[i] <= 0xDFFF;
        bool afterHigh = i > 0 && text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF;
        // The low half of a pair adds nothing, while a lone surrogate counts as a character. For
        // "A", a pair, "B", unit 3 gives column 3, the place of "B".
        if (!(low && afterHigh)) ++column;
    }
    return column;
}

int CheckLines(LineReader& reader, const std::string& name, const CheckOptions& options,
               std::FILE* out, std::FILE* err) {
    int status = kExitOk;
    InputLine line;
    for (uint64_t number = 1; ReadLine(reader, line); ++number) {
        // A failed command does not stop the run, and later good lines never set the status back
        // to 0.
        if (!CheckOne(line, &name, number, options, out, err)) status = kExitCommandError;
        if (options.flushEachLine) std::fflush(out);
        // An output that cannot be written ends the run: nobody reads the rest.
        if (std::ferror(out)) return kExitUsageOrIo;
    }
    return status;
}

int CheckText(const std::string& command, const CheckOptions& options, std::FILE* out,
              std::FILE* err) {
    return CheckOne(WholeText(command), nullptr, 1, options, out, err) ? kExitOk
                                                                       : kExitCommandError;
}
