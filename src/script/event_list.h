#pragma once
// The parsed form of one command: a singly linked list of events in script order, owned by
// its script context (one per playback: playback/playback.h). ParseScript builds it; ClearEvents
// frees every event with its text (heap blocks from scriptAllocate, released by scriptRelease) and
// leaves head and cursor null. The frame stepper may blank characters of a text in place. When
// memory runs out the parse fails with an empty list and an empty errorText.
#include <cstddef>
#include <cstdint>

enum EventKind : int32_t {
    Description = 0,
    Let = 1,
    Wait = 2,
    Key = 3,
    Caption = 4,
    CaptionOff = 5,
};

struct Event {
    int32_t kind;
    char16_t* text;     // Description, Caption: NUL-terminated, null when empty
    char16_t letter;    // Let
    int16_t button;     // Let: 0..15
    uint32_t count;     // Wait: 0..999,999,999
    char16_t key;       // Key: the character as written
    uint32_t joined;    // Key: 1 when a '+' follows past spaces
    uint32_t colorRef;  // Caption: 0x00BBGGRR
    Event* next;
};

enum ScriptState : int32_t {
    Parsing = 1,
    Ready = 3,
    ShutDown = 4,
};

inline constexpr int kScriptTextSize = 1024;

struct ParseTrace;

struct ScriptContext {
    int32_t state = Ready;
    Event* head;
    Event* cursor;  // the play cursor
    char errorText[kScriptTextSize];
    char listingText[kScriptTextSize];
    uint32_t busy;
    uint32_t descriptionSeen;
    uint32_t letSeen;
    uint32_t eventsSeen;
    Event* tail;        // the last event appended, so that appending need not walk the list
    ParseTrace* trace;  // while a parse runs: where it notes what it reads, or null
};

// Where the list's event and text blocks come from and go to: malloc and free, unless a test
// puts an allocator that fails on purpose, or a release that counts, here. Any block from
// scriptAllocate can be released with free.
extern void* (*scriptAllocate)(size_t size);
extern void (*scriptRelease)(void* block);

// Links `event` (its next null) at the tail; the list takes ownership.
void AppendEvent(ScriptContext& context, Event* event);
// Frees every event with its text; head and cursor become null.
void ClearEvents(ScriptContext& context);

// Parses the first line of `text` (null reads as empty): 0 on success (list built, cursor =
// head, listing filled), 1 on failure (empty list, one message in errorText, or none when
// memory ran out).
[[nodiscard]] int ParseScript(ScriptContext& context, const char16_t* text);
// Fills listingText from the list; always 0.
int BuildListing(ScriptContext& context);
