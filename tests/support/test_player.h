#pragma once
// The player that a test program drives, as a shell keeps one: its playback and its panel.
#include "display/player.h"

inline Player testPlayer;
