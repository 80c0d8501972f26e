#pragma once
// What a command probably does not mean, for shells that can say so (kazanami-cli check, the
// web page); the program itself never calls it. The parser reads the command on a context of
// the analysis's own and notes in a trace where each event starts and what it stepped over;
// the notes come from that trace and from the events in playback order. Everything is
// returned in the caller's record; nothing can fail but memory (when the parser's allocator
// fails, the record says failed with no message).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum NoteKind : int {
    kNoteReleaseNotHeld,    // a lower-case letter whose button is not held at that point
    kNoteUnmappedLetter,    // a letter the Let clause gives no button (it is button 0)
    kNoteNoLetClause,       // a letter in a command without a Let clause (it is button 0)
    kNoteUndrawnButton,     // a Let clause gives button 7, 8 or 9, which the panel does not draw
    kNoteIgnoredLetLetter,  // a Let clause letter outside A-Z, which maps nothing
    kNoteSkipped,           // a character the parser steps over without a meaning
    kNoteNoColour,          // '#' followed by a letter that is no hex digit: it becomes a key
    kNoteColourEnds,        // the colour's digits end right before a letter: it becomes a key
    kNoteShortColour,       // a colour of fewer than six digits, read right-aligned
    kNoteLeverZero,         // the lever digit 0, which is no event (said once)
    kNoteWaitLikeCharge,    // [4]6: a wait of one lever digit's ticks right before a lever key
    kNoteIgnoredKey,        // a key letter or digit outside ASCII, which does nothing
    kNoteLateTitle,         // a title that the first tick does not reach, so it never shows
    kNoteLaterLines,        // text after the first line break, which is not read
    kNoteNulEnds,           // a NUL character, which ends what is read
};

struct CommandNote {
    NoteKind kind;
    size_t unit;         // the UTF-16 unit it points at
    char16_t character;  // the character there (the letter, the key, the '#')
    uint32_t value;      // the button (release, Let, letter without one), the colour's value
    uint32_t digits;     // the colour's number of digits
};

// One event as the parser makes it, with where its text starts.
struct ScannedEvent {
    int32_t kind;  // EventKind
    size_t unit;
    char16_t key;       // Key
    uint32_t joined;    // Key
    char16_t letter;    // Let
    int16_t button;     // Let
    uint32_t count;     // Wait
    uint32_t colorRef;  // Caption, 0x00BBGGRR
    size_t textUnits;   // Description, Caption: the text's length (0: none)
};

struct CommandAnalysis {
    bool failed = false;
    uint32_t errorId = 0;              // the parser's message (a string id), when failed;
                                       // 0 when memory ran out
    char16_t errorCharacter = 0;       // the character the message names, if it names one
    size_t errorUnit = 0;              // where: the offending character, or the opening one of a
                                       // quoted text or clause that is not closed
    std::vector<ScannedEvent> events;  // what the parser makes of it (empty when failed)
    std::vector<CommandNote> notes;    // in the order of the text; none when failed
};

// Reads `text` (null reads as empty) as ParseScript reads it.
void AnalyseCommand(const char16_t* text, CommandAnalysis& analysis);
// Reads `read`, the text the parser is given, made from the text as typed, `typed` (the same
// units as far as `read` goes, as the command box keeps them). A NUL ends what is read, as it
// ends what the command box takes of `typed`: where one did, a note says so.
void AnalyseCommand(const std::u16string& typed, const std::u16string& read,
                    CommandAnalysis& analysis);

// A note as English text in UTF-8, without its position.
std::string NoteText(const CommandNote& note);
