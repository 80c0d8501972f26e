#pragma once
// A command recorded from live input: the states a player held (the lever and the buttons), a
// tick at a time, written as the shortest command whose playback shows exactly those states
// for exactly those ticks. Everything lives in the caller's CommandRecording; nothing fails
// but memory. The command is ASCII, so its bytes in code page 932 are its characters.
//
// How the text is spelled (tokens separated by one space):
//  - a Let clause of the buttons used, in button order: "(A0 B1)"; none without buttons. It
//    costs the playback's first tick, before the first state;
//  - each state is one tick's keys, the lever digit first when the lever moved, then a letter
//    for each button pressed (upper case) or released (lower case), joined by '+': "6+A+b".
//    Keys of buttons alone right after a lever digit would join that digit's tick, so such a
//    state begins with the lever digit again: "6 6+A";
//  - the ticks a state lasts beyond its first: one more is a key that changes nothing (a held
//    button's letter, or else the lever digit again: "6 6"); two or three are dots (a wait
//    event's own tick plus one tick a dot); more are a wait "[N]" of N + 1 ticks.
#include <cstddef>
#include <cstdint>
#include <string>

#include "script/command_writer.h"

inline constexpr int kRecordButtons = 10;                 // the Let clause's buttons 0..9
inline constexpr size_t kRecordMaxBytes = kCommandBytes;  // what the command box plays of a line
inline constexpr uint32_t kRecordButtonMask = (1u << kRecordButtons) - 1;

// The letter of each button: `forButton[n]` for button n. A letter outside A..Z, or one that
// an earlier button has, counts as none; a button without one gets the first letter of A..Z
// that no button has, so that no letters given at all is A..J for buttons 0..9.
struct RecordLetters {
    char16_t forButton[kRecordButtons] = {};
};

// How a recording ended: the player stopped it (or it was full), or nothing changed for a
// while. The last state keeps its ticks when stopped, unless it is the idle state (lever 5, no
// button: the release at the end), which keeps one tick; after an idle stop it keeps one tick.
enum class RecordEnd { kStopped, kIdle };

struct CommandRecording {
    char letter[kRecordButtons] = {};
    size_t maxBytes = kRecordMaxBytes;
    bool started = false;  // a state other than the idle one has come
    bool closed = false;   // takes no more ticks: it ended, or one would not have fitted
    uint32_t usedButtons = 0;
    uint32_t lever = 5, buttons = 0;  // the current state
    uint64_t ticks = 0;               // how long it has lasted so far
    uint64_t totalTicks = 0;          // of every state kept
    bool groupEndsInDigit = false;    // the current state's keys are a lever digit alone
    std::string body;                 // the tokens of the states before the current one
    std::string group;                // the current state's keys
};

void BeginCommandRecording(CommandRecording& recording, const RecordLetters& letters,
                           size_t maxBytes = kRecordMaxBytes);

// Adds `ticks` ticks of a state: lever 1..9 (anything else reads as 5) and the buttons held
// (bit n: button n; bits from kRecordButtons up are dropped). Ticks of the idle state before
// the first other one are no part of the recording and are taken without a trace. Returns the
// ticks taken: fewer once the command, were the recording stopped there, would be longer than
// maxBytes; the recording is then closed and takes nothing more.
uint64_t RecordState(CommandRecording& recording, uint32_t lever, uint32_t buttons, uint64_t ticks);

// Ends the recording (trimming its last state as RecordEnd says); later states are refused.
void EndCommandRecording(CommandRecording& recording, RecordEnd end);

// The command as the recording stands (after EndCommandRecording: the recorded command); empty
// while no state has come.
std::string RecordedCommand(const CommandRecording& recording);
