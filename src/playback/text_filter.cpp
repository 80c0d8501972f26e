/*
 * Blanks listed characters in a text in place, looking each UTF-16 unit up in zero-terminated
 * arrays. Both loaders go through one helper that clears its array first, so a null text or a
 * failed conversion leaves a set that matches nothing.
 */
#include "playback/text_filter.h"

#include "text/text.h"

namespace {

bool InSet(const char16_t (&set)[kFilterSetSize], char16_t unit) {
    for (int i = 0; i < kFilterSetSize && set[i]; ++i) {
        if (set[i] == unit) return true;
    }
    return false;
}

void FillSet(char16_t (&set)[kFilterSetSize], const char* text932) {
    ZeroFill(set, sizeof set);
    if (!text932) return;
    char16_t* wide = ToWide(text932);
    if (!wide) return;
    // Stopping one short keeps the last unit zero from the fill: 300 units load as the first 255
    // and a terminator.
    for (int i = 0; i < kFilterSetSize - 1 && wide[i]; ++i) set[i] = wide[i];
    FreeText(wide);
}

}  // namespace

void FilterDisplayText(const FilterSets& sets, char16_t* text) {
    if (!text) return;
    for (char16_t* p = text; *p; ++p) {
        // An exemption outranks both sets, the default one included.
        if ((InSet(sets.defaultSet, *p) || InSet(sets.skinSet, *p)) &&
            !InSet(sets.skinExemptions, *p)) {
            *p = u' ';
        }
    }
}

void LoadDefaultFilterSet(FilterSets& sets, const char* text932) {
    FillSet(sets.defaultSet, text932);
}

void EmptySkinSets(FilterSets& sets) {
    ZeroFill(sets.skinSet, sizeof sets.skinSet);
    ZeroFill(sets.skinExemptions, sizeof sets.skinExemptions);
}

void SetSkinSets(FilterSets& sets, const char* filter932, const char* exemption932) {
    FillSet(sets.skinSet, filter932);
    FillSet(sets.skinExemptions, exemption932);
}
