// Reads arbitrary bytes as kazanami-cli reads a command file, and traps where the line reader,
// the decoder or the diagnostics go wrong: lines that are not the input's (a line break lost
// or made, a byte changed, a length, the UTF-8 verdict or its first bad byte wrong), a line
// kept past its bound, diagnostics out of their text or miscounted, or a control character
// in what would reach the terminal. The first byte picks the encoding and the read sizes.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "cli/command_check.h"
#include "cli/command_input.h"
#include "cli/diagnostics.h"
#include "cli/terminal_text.h"
#include "text/utf8.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

// The input as a file to read from.
int FileOf(const uint8_t* data, size_t size) {
    int fd = memfd_create("input", 0);
    Check(fd >= 0);
    for (size_t at = 0; at < size;) {
        ssize_t n = write(fd, data + at, size - at);
        Check(n > 0);
        at += static_cast<size_t>(n);
    }
    Check(lseek(fd, 0, SEEK_SET) == 0);
    return fd;
}

// The lines as they are in the input: split at line breaks, a byte order mark off the start,
// a CR before the break off a line short enough to be kept whole.
std::vector<std::string> LinesOf(std::string text) {
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        if (!line.empty() && line.back() == '\r' && line.size() <= kKeptLineBytes) line.pop_back();
        lines.push_back(line);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// No control character but the line break and the tab.
bool TerminalSafe(const std::string& text) {
    std::u16string wide;
    if (!Utf8ToUtf16(text, wide)) return false;
    for (char16_t c : wide)
        if ((c < 0x20 && c != u'\n' && c != u'\t') || (c >= 0x7F && c <= 0x9F)) return false;
    return true;
}

std::string Printed(const std::function<void(std::FILE*)>& print) {
    char* buffer = nullptr;
    size_t length = 0;
    std::FILE* stream = open_memstream(&buffer, &length);
    Check(stream != nullptr);
    print(stream);
    std::fclose(stream);
    std::string text(buffer, length);
    std::free(buffer);
    return text;
}

}  // namespace

// How many lines of an input the parser and check -f see (every line costs a parse).
constexpr size_t kParsedLines = 8;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const Encoding encodings[] = {Encoding::kAuto, Encoding::kUtf8, Encoding::kCp932};
    const Encoding encoding = encodings[data[0] % 3];
    const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::vector<std::string> expected = LinesOf(input);

    LineReader reader;
    reader.fd = FileOf(data + 1, size - 1);
    InputLine line;
    size_t n = 0;
    for (; ReadLine(reader, line); ++n) {
        Check(n < expected.size());
        const std::string& whole = expected[n];
        Check(line.length == whole.size());
        Check(line.kept.size() == std::min(whole.size(), kKeptLineBytes));
        Check(whole.compare(0, line.kept.size(), line.kept) == 0);
        std::u16string wide;
        Check(line.validUtf8 == Utf8ToUtf16(whole, wide));
        if (!line.validUtf8)
            Check(line.badOffset < whole.size() &&
                  static_cast<uint8_t>(whole[line.badOffset]) == line.badByte);

        // Only the first lines go through the parser: the reader is what long inputs test.
        if (n >= kParsedLines) continue;
        DecodeNote note;
        const std::u16string text = DecodeLine(line, encoding, note);
        Check(note.unit == std::u16string::npos || note.unit <= text.size());
        const CommandDiagnosis d = DiagnoseCommand(text, line, note);
        Check(d.parsed.find(u'\n') == std::u16string::npos);
        size_t warnings = 0, errors = 0;
        for (const Diagnostic& x : d.diagnostics) {
            warnings += !x.error;
            errors += x.error;
            Check(!x.error || &x == &d.diagnostics.back());  // an error comes last
            if (x.placed) Check(x.unit <= d.parsed.size());
        }
        Check(warnings == d.warnings && errors == (d.failed ? 1u : 0u));
        const std::string name = "in\x1B[2J";
        const std::string said =
            Printed([&](std::FILE* err) { PrintDiagnostics(err, &name, n + 1, d, true); });
        Check(TerminalSafe(said));
        size_t lines = 0;
        for (char c : said) lines += c == '\n';
        size_t placed = 0;
        for (const Diagnostic& x : d.diagnostics) placed += x.placed;
        Check(lines == d.diagnostics.size() + 2 * placed);
    }
    Check(n == expected.size());
    Check(reader.error == 0);
    close(reader.fd);

    // check -f itself: its listings and messages, whatever the lines hold.
    LineReader again;
    // The lines that go through the parser, their line breaks included.
    size_t parsedBytes = 0;
    for (size_t lines = 0; parsedBytes < input.size() && lines < kParsedLines; ++lines) {
        size_t end = input.find('\n', parsedBytes);
        parsedBytes = end == std::string::npos ? input.size() : end + 1;
    }
    again.fd = FileOf(data + 1, parsedBytes);
    CheckOptions options;
    options.encoding = encoding;
    std::string err;
    const std::string out = Printed([&](std::FILE* stream) {
        err = Printed([&](std::FILE* errors) {
            Check(CheckLines(again, "in", options, stream, errors) != kExitUsageOrIo);
        });
    });
    close(again.fd);
    Check(TerminalSafe(out) && TerminalSafe(err));
    // What reaches a terminal is already safe there.
    Check(TerminalText(input) == TerminalText(TerminalText(input)));
    Check(TerminalSafe(TerminalText(input, true)));
    return 0;
}
