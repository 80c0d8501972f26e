#pragma once
// Commands as kazanami-cli reads them: lines of a file or of standard input, one at a time,
// each kept only as far as the command box could hold it, and their text decoded as UTF-8 or
// code page 932. Memory stays bounded whatever the input: a line of any length costs
// kKeptLineBytes, and the rest of it is only read past (and checked for UTF-8). Reading takes
// what the input has at the moment, so a line from a pipe is answered before the next one
// comes. A read error ends the input with the error's errno kept.
#include <cstdint>
#include <string>

#include "script/command_writer.h"

// The bytes of a line that are kept (the command box holds 1023 units; a unit comes from at
// most 3 bytes of UTF-8 or 2 of 932).
inline constexpr size_t kKeptLineBytes = kLineBytesRead;

enum class Encoding {
    kAuto,   // UTF-8 where the line is valid UTF-8, else code page 932 (with a warning)
    kUtf8,   // UTF-8; invalid bytes read as U+FFFD (with a warning)
    kCp932,  // code page 932, as the program's command box holds text
};

// Parses the value of --encoding ("utf-8" or "cp932"); false for anything else.
[[nodiscard]] bool ParseEncodingName(const std::string& name, Encoding& encoding);

// One line, without its line break (and a CR before it).
struct InputLine {
    std::string kept;        // its first kKeptLineBytes bytes
    uint64_t length = 0;     // its whole length in bytes
    bool validUtf8 = true;   // the whole line is UTF-8
    uint64_t badOffset = 0;  // where not: the offset of the first byte that breaks it
    unsigned badByte = 0;    // and that byte's value
};

struct LineReader {
    int fd = -1;          // the input (the caller opens and closes it)
    bool skipBom = true;  // a UTF-8 byte order mark at the very start is not part of line 1
    int error = 0;        // errno of a read error; the input ends there
    bool ended = false;
    char buffer[65536];
    size_t at = 0;
    size_t end = 0;
};

// The next line; false when the input has ended (after a read error too: see `error`). A last
// line without a line break counts; an empty input has no line.
[[nodiscard]] bool ReadLine(LineReader& reader, InputLine& line);

// A whole text (a command given as an argument) as one InputLine, line breaks included.
InputLine WholeText(const std::string& text);

// What decoding said about the text.
struct DecodeNote {
    bool readAs932 = false;      // automatic choice: not UTF-8, so read as code page 932
    bool replacedBytes = false;  // --encoding utf-8: invalid bytes became U+FFFD
    size_t unit = 0;             // the UTF-16 unit the first bad byte became (if it is kept)
};

// The line's text as UTF-16, as the command box would hold it once typed (the parser sees at
// most the first 1023 bytes of its code page 932 form; the rest of a longer line is not kept).
std::u16string DecodeLine(const InputLine& line, Encoding encoding, DecodeNote& note);

// The warning's text for a note, without its position; empty when there is nothing to say.
std::string EncodingWarning(const InputLine& line, const DecodeNote& note);
