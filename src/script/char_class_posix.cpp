// Character-type flags from glibc's C.UTF-8 locale, shaped like CT_CTYPE1.
// Where glibc and Windows disagree: glibc's iswdigit and iswxdigit accept ASCII only, so
// full-width digits (U+FF10..U+FF19) are digits on Windows but letters-or-nothing here; we
// treat Unicode decimal digits (category Nd, IsDecimalDigitUnit) as digits and
// full-width 0-9, A-F, a-f as hex digits, matching Windows for them.
#include <locale.h>
#include <wctype.h>

#include "script/char_class.h"

namespace {

locale_t Utf8Locale() {
    static locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return locale;
}

}  // namespace

uint32_t CharTypeFlags(char16_t unit) {
    if (unit >= 0xD800 && unit <= 0xDFFF) return 0;
    locale_t loc = Utf8Locale();
    if (loc == static_cast<locale_t>(0)) return 0;
    auto ch = static_cast<wint_t>(unit);
    uint32_t flags = 0;
    if (iswupper_l(ch, loc)) flags |= kC1Upper;
    if (iswlower_l(ch, loc)) flags |= kC1Lower;
    if (iswalpha_l(ch, loc)) flags |= kC1Alpha;
    if (IsDecimalDigitUnit(unit)) {
        flags |= kC1Digit;
        flags &= ~kC1Alpha;  // glibc classes Nd digits as alphabetic; Windows does not
    }
    if ((unit >= 0xFF10 && unit <= 0xFF19) || (unit >= 0xFF21 && unit <= 0xFF26) ||
        (unit >= 0xFF41 && unit <= 0xFF46))
        flags |= kC1XDigit;
    return flags;
}
