#pragma once
// kazanami-cli check: each command parsed as the play button parses it, its listing on the
// output, its error message on the error stream, each with where it stands. Commands come one a
// line from a stream, read and answered one at a time (command_input.h), or as one text.
// Returns the exit status: 0 every command parsed, 1 one did not, 2 the input could not be
// read or the output not written (the caller says which).
#include <cstdio>
#include <string>

#include "cli/command_input.h"

inline constexpr int kExitOk = 0;
inline constexpr int kExitCommandError = 1;
inline constexpr int kExitUsageOrIo = 2;

struct CheckOptions {
    Encoding encoding = Encoding::kAuto;
    bool flushEachLine = false;  // answer each line at once (input from a pipe or a terminal)
};

// Every line of `reader`, named `name` (the file, or "-") in what is printed.
[[nodiscard]] int CheckLines(LineReader& reader, const std::string& name,
                             const CheckOptions& options, std::FILE* out, std::FILE* err);
// One command given as text (an argument): line 1, no name.
[[nodiscard]] int CheckText(const std::string& command, const CheckOptions& options, std::FILE* out,
                            std::FILE* err);

// The position (from 1) of the character at UTF-16 unit `unit` of `text`, counting a
// surrogate pair as one character.
size_t ColumnOf(const std::u16string& text, size_t unit);
