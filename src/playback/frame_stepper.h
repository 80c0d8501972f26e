#pragma once
// The frame stepper: the work of one playback tick. It walks the script context's event list
// from the play cursor, applies events to the playback state, and has the panel recomposed
// and presented; when no event is left it stops the playback. It owns no memory: the only
// allocations are the passing 932 copies of titles and captions (out of memory: empty text).
#include <cstddef>

#include "app/host.h"

// One tick, on the main thread (the timer only posts a message; see playback_control.h).
void StepPlayback(HostWindow mainWindow);

// Sets a 256-byte display text of the playback state from an event's text: filtered in
// place, converted to code page 932, cut to 255 bytes in whole characters, the rest zero.
// A null text leaves the target empty.
void SetDisplayText(char (&target)[256], char16_t* text);
