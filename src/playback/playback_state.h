#pragma once
// What the panel is to show at this moment of a playback: a record of the playback's
// (playback.h), all zero at start. ResetPlaybackState clears it as one block and sets the
// lever to 5; between resets only the frame stepper changes it, one field at a time, on the
// main thread (and, while no playback runs, the player showing live input sets the lever and
// the buttons).
#include <cstdint>

inline constexpr int kDisplayTextSize = 256;

struct PlaybackState {
    uint32_t buttonMask;                 // bit n: button n held (bits 0..6 are drawn)
    uint32_t captionColor;               // 0x00BBGGRR
    uint32_t waitCounter;                // ticks still to let pass
    uint8_t lever;                       // 1..9 in numeric-keypad notation, 5 neutral
    uint32_t captionOn;                  // 0 or 1
    int16_t buttonMap[26];               // 'A' + i -> button number
    char description[kDisplayTextSize];  // code page 932, byte 255 always 0
    char caption[kDisplayTextSize];      // code page 932, byte 255 always 0
};

void ResetPlaybackState(PlaybackState& state);
