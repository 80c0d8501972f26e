#pragma once
// The display-text filter: characters listed in the default or the skin filter set are
// blanked in titles and captions, unless the skin exemption set lists them. The three sets
// are program-wide arrays of 256 UTF-16 units (at most 255 units, zero-terminated), empty at
// start. A conversion that runs out of memory leaves a set empty; nothing else can fail.
#include <cstdint>

inline constexpr int kFilterSetSize = 256;

extern char16_t defaultFilterSet[kFilterSetSize];
extern char16_t skinFilterSet[kFilterSetSize];
extern char16_t skinExemptionSet[kFilterSetSize];

// Rewrites `text` in place (null or empty: nothing happens); blanked units become spaces.
void FilterDisplayText(char16_t* text);

// Stores `text932` (code page 932) as the default filter set, at most 255 units.
void LoadDefaultFilterSet(const char* text932);

// For the skin loader: empties both skin sets, or fills them from a skin's strings 30 and 31
// (code page 932, at most 255 units each; a null text leaves its set empty).
void EmptySkinSets();
void SetSkinSets(const char* filter932, const char* exemption932);
