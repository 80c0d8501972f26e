#include "app/settings.h"

#include "text/text.h"

namespace {

int32_t Half(uint32_t value) {
    return static_cast<int32_t>(value) / 2;
}

}  // namespace

size_t SettingsPathFromProgramPath(const char16_t* programPath, char16_t* out, size_t capacity) {
    if (capacity == 0) return 0;
    out[0] = 0;
    size_t n = WideLength(programPath);
    if (n == 0) return 0;
    // From the last unit back to the second: the first '.' or '\' ends the scan; when there
    // is neither, the first unit decides.
    size_t dot = 0;
    for (size_t i = n - 1; i >= 1; --i) {
        if (programPath[i] == u'.' || programPath[i] == u'\\') {
            dot = i;
            break;
        }
    }
    if (programPath[dot] != u'.') return 0;
    size_t length = dot + 1 + 3;
    size_t limit = capacity < kSettingsPathCapacity ? capacity : kSettingsPathCapacity;
    if (length + 1 > limit) return 0;
    for (size_t i = 0; i <= dot; ++i) out[i] = programPath[i];
    out[dot + 1] = u'i';
    out[dot + 2] = u'n';
    out[dot + 3] = u'i';
    out[length] = 0;
    // Only the base name is lower-cased, and only A..Z: the directory keeps its case.
    for (size_t i = dot; i-- > 0 && out[i] != u'\\';) {
        if (out[i] >= u'A' && out[i] <= u'Z')
            out[i] = static_cast<char16_t>(out[i] + (u'a' - u'A'));
    }
    return length;
}

ScreenPoint CentredPosition(int32_t left, int32_t top, int32_t right, int32_t bottom,
                            int32_t screenWidth, int32_t screenHeight) {
    // Sums in unsigned arithmetic wrap as 32-bit hardware does, without undefined behaviour;
    // the division is signed, so it truncates toward zero.
    uint32_t x = static_cast<uint32_t>(left) + static_cast<uint32_t>(screenWidth) -
                 static_cast<uint32_t>(right);
    uint32_t y = static_cast<uint32_t>(top) + static_cast<uint32_t>(screenHeight) -
                 static_cast<uint32_t>(bottom);
    return {Half(x), Half(y)};
}
