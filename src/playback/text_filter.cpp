#include "playback/text_filter.h"

#include "app/text.h"

char16_t defaultFilterSet[kFilterSetSize];
char16_t skinFilterSet[kFilterSetSize];
char16_t skinExemptionSet[kFilterSetSize];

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
    for (int i = 0; i < kFilterSetSize - 1 && wide[i]; ++i) set[i] = wide[i];
    FreeText(wide);
}

}  // namespace

void FilterDisplayText(char16_t* text) {
    if (!text) return;
    for (char16_t* p = text; *p; ++p) {
        if ((InSet(defaultFilterSet, *p) || InSet(skinFilterSet, *p)) &&
            !InSet(skinExemptionSet, *p)) {
            *p = u' ';
        }
    }
}

void LoadDefaultFilterSet(const char* text932) {
    FillSet(defaultFilterSet, text932);
}

void EmptySkinSets() {
    ZeroFill(skinFilterSet, sizeof skinFilterSet);
    ZeroFill(skinExemptionSet, sizeof skinExemptionSet);
}

void SetSkinSets(const char* filter932, const char* exemption932) {
    FillSet(skinFilterSet, filter932);
    FillSet(skinExemptionSet, exemption932);
}
