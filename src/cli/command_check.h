#pragma once
// kazanami-cli check: each command parsed as the play button parses it, its listing on the
// output, its error and its warnings on the error stream (diagnostics.h). Commands come one a
// line from a stream, read and answered one at a time (command_input.h), or as one text.
// Returns the exit status: 0 every command parsed, 1 one did not (or, with --strict, one had a
// warning), 2 the output could not be written (a read error is the caller's to tell).
#include <cstdio>
#include <string>

#include "cli/command_input.h"
#include "script/game_profile.h"

inline constexpr int kExitOk = 0;
inline constexpr int kExitCommandError = 1;
inline constexpr int kExitUsageOrIo = 2;

struct CheckOptions {
    Encoding encoding = Encoding::kAuto;
    bool warnings = true;        // --no-warnings: print none (they still count for --strict)
    bool strict = false;         // --strict: a warning makes the exit status 1
    bool flushEachLine = false;  // answer each line at once (input from a pipe or a terminal)
    const GameProfile* game = nullptr;  // read each line as this game's notation
    // Judge each playback against this game's input windows (--windows; the game's own with
    // --game unless it says otherwise).
    const GameProfile* windows = nullptr;
};

// Every line of `reader`, named `name` (the file, or "-") in what is printed.
[[nodiscard]] int CheckLines(LineReader& reader, const std::string& name,
                             const CheckOptions& options, std::FILE* out, std::FILE* err);
// One command given as text (an argument): line 1, no name.
[[nodiscard]] int CheckText(const std::string& command, const CheckOptions& options, std::FILE* out,
                            std::FILE* err);
