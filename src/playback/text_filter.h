#pragma once
// The display-text filter: characters listed in the default or the skin filter set are
// blanked in titles and captions, unless the skin exemption set lists them. The three sets
// are a record of the playback's (playback.h) of arrays of 256 UTF-16 units (at most 255
// units, zero-terminated), empty at start. A conversion that runs out of memory leaves a set empty;
// nothing else can fail.
#include <cstdint>

inline constexpr int kFilterSetSize = 256;

struct FilterSets {
    char16_t defaultSet[kFilterSetSize];      // string 30 of the program
    char16_t skinSet[kFilterSetSize];         // string 30 of the skin in use
    char16_t skinExemptions[kFilterSetSize];  // string 31 of the skin in use
};

// Rewrites `text` in place (null or empty: nothing happens); blanked units become spaces.
void FilterDisplayText(const FilterSets& sets, char16_t* text);

// Stores `text932` (code page 932) as the default filter set, at most 255 units.
void LoadDefaultFilterSet(FilterSets& sets, const char* text932);

// For the skin loader: empties both skin sets, or fills them from a skin's strings 30 and 31
// (code page 932, at most 255 units each; a null text leaves its set empty).
void EmptySkinSets(FilterSets& sets);
void SetSkinSets(FilterSets& sets, const char* filter932, const char* exemption932);
