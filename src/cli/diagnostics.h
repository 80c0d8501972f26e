#pragma once
// What kazanami-cli says about a command on the error stream: the parser's error, the
// warnings of the command analysis (script/command_analysis.h), and the reading of the line
// (encoding, the command box's 1023 bytes), each as
//   [NAME:]LINE:COLUMN: error|warning: TEXT
// followed by the line as the parser reads it and a caret under the column (COLUMN counts
// characters from 1). Errors keep the program's own message. What is printed carries no
// control character (terminal_text.h).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/command_input.h"

struct Diagnostic {
    bool error = false;
    size_t unit = 0;        // where in the command text (UTF-16 units)
    size_t column = 0;      // the character position from 1; 0 where it is not known
    bool placed = true;     // false: the position is past what the parser reads (no caret)
    bool noButton = false;  // a letter that has no button (it is button 0)
    std::string text;       // UTF-8
    std::string line;       // the line as the parser reads it and a caret under the column (UTF-8)
    std::string caret;
};

struct CommandDiagnosis {
    bool failed = false;
    std::u16string parsed;  // the text the parser reads: the command box's first line
    std::string listing932;
    std::vector<Diagnostic> diagnostics;  // in the order of the text
    size_t warnings = 0;
};

// Parses and analyses a decoded command (`note` from DecodeLine, with `line` it came from).
CommandDiagnosis DiagnoseCommand(const std::u16string& text, const InputLine& line,
                                 const DecodeNote& note);

// When a letter of a command given without a game has no button and the line reads as a
// built-in game's notation, a warning first that names the game: "did you mean --game sf6?".
void NoteLikelyGame(CommandDiagnosis& d);

// Prints the diagnostics (warnings too unless `warnings` is false), each with the line and a
// caret; `name` null for a command given as an argument.
void PrintDiagnostics(std::FILE* err, const std::string* name, uint64_t lineNumber,
                      const CommandDiagnosis& d, bool warnings);
