#pragma once
// What a parse read, and where: the place of every event, of the Let clause and of what
// started events but made none, each character the top level stepped over, where reading
// stopped and where the error was met. For readers that explain a command to its writer (the
// command analysis); the program's own parses note nothing. The caller owns the record and
// the room for its steps; the parser only fills them, never allocates for them, and writes
// no step past the room's end.
#include <cstddef>
#include <cstdint>

#include "script/event_list.h"

enum ParseStepKind : int32_t {
    kStepEvent = 0,  // made the next event of the list
    kStepLetClause,  // the Let clause, from its '(' up to the ')' it leaves for the top level;
                     // its Let events follow as steps of their own
    kStepNoEvent,    // started events but made none: the lever digit 0, a Wait clause of no
                     // digits
    kStepOver,       // a character that the top level stepped over
};

struct ParseStep {
    int32_t kind;  // ParseStepKind
    size_t start;  // the unit it starts at: the key, the Let letter, the '.', '[', '#', '"'
    size_t end;    // the unit after the last one it read (the Let clause: its closing ')')
    size_t inner;  // Key: the '+' that joins it; Let: the button's digit; Caption: the unit
                   // after the colour's digits; otherwise `start`
};

struct ParseTrace {
    const char16_t* text = nullptr;  // set by the parse: the text it read (units count from it)
    ParseStep* steps = nullptr;      // the caller's room, filled in the order of the text
    size_t capacity = 0;             // one step per unit of the text up to its NUL is enough
    size_t count = 0;                // the steps written
    size_t stop = 0;                 // where the scan stood at the end: after a success, the
                                     // NUL or LF that ends the line
    uint32_t errorId = 0;            // the message written on failure (0: none, or memory ran out)
    char16_t errorCharacter = 0;     // the character the message names, if it names one
    size_t errorUnit = 0;  // the offending character, or the opening one of a quoted text or
                           // clause that is not closed
};

// ParseScript, noting in `trace` what it reads; the context, the list and the texts come out
// exactly as without it.
[[nodiscard]] int ParseScript(ScriptContext& context, const char16_t* text, ParseTrace& trace);
