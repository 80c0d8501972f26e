/*
 * Blanks listed characters in display text, one UTF-16 unit at a time. The loaders convert code
 * page 932 strings into the arrays of filterSets, and FilterDisplayText looks units up there, so a
 * newly loaded set affects only texts filtered afterwards.
 */
#include "playback/text_filter.h"

#include "text/text.h"

FilterSets filterSets;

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
    // Stopping at 255 units keeps the last zero from ZeroFill as the terminator.
    for (int i = 0; i < kFilterSetSize - 1 && wide[i]; ++i) set[i] = wide[i];
    FreeText(wide);
}

}  // namespace

void FilterDisplayText(char16_t* text) {
    if (!text) return;
    for (char16_t* p = text; *p; ++p) {
        // An exemption wins over both sets, even for a character from the default set.
        if ((InSet(filterSets.defaultSet, *p) || InSet(filterSets.skinSet, *p)) &&
            !InSet(filterSets.skinExemptions, *p)) {
            *p = u' ';
        }
    }
}

void LoadDefaultFilterSet(const char* text932) {
    FillSet(filterSets.defaultSet, text932);
}

void EmptySkinSets() {
    ZeroFill(filterSets.skinSet, sizeof filterSets.skinSet);
    ZeroFill(filterSets.skinExemptions, sizeof filterSets.skinExemptions);
}

void SetSkinSets(const char* filter932, const char* exemption932) {
    FillSet(filterSets.skinSet, filter932);
    FillSet(filterSets.skinExemptions, exemption932);
}
