// The event listing: one entry per event, in the notation of string entries 5 to 12,
// written as code page 932 text into listingText. A listing longer than listingText is cut
// after the last event whose whole entry fits.
#include <cstring>

#include "script/event_list.h"
#include "text/text.h"

namespace {

// Appends into listingText and notices when something would not fit.
struct Sink {
    char* out;
    size_t used;
    bool full;

    void Put(const char* bytes, size_t n) {
        if (full) return;
        if (n > kScriptTextSize - 1 - used) {
            full = true;
            return;
        }
        std::memcpy(out + used, bytes, n);
        used += n;
    }
    void Put(const char* text) { Put(text, std::strlen(text)); }
};

// One argument of a format; each directive takes the next one and reads its own field.
struct Arg {
    uint32_t number;
    char16_t unit;
    const char16_t* text;  // %s writes it in code page 932
};

// ASCII is the same in code page 932, so only other units go through the converter.
void PutUnit(Sink& sink, char16_t unit) {
    if (unit < 0x80) {
        char byte = static_cast<char>(unit);
        sink.Put(&byte, 1);
        return;
    }
    char bytes[4];
    int n = WideCharTo932(unit, bytes);
    sink.Put(bytes, static_cast<size_t>(n));
}

// A UTF-16 text as code page 932, inserted unchanged. Should the converted copy not be
// obtainable, the text is converted one code unit at a time instead, so it is never lost.
void PutText(Sink& sink, const char16_t* text) {
    const char16_t* p = text;
    while (*p && *p < 0x80) ++p;
    if (!*p) {
        for (p = text; *p; ++p) PutUnit(sink, *p);
        return;
    }
    char* converted = ToMultiByte(text);
    if (converted) {
        sink.Put(converted);
        FreeText(converted);
        return;
    }
    for (p = text; *p; ++p) PutUnit(sink, *p);
}

// A number in base 10 or upper-case base 16, zero-padded to `width` digits.
void PutNumber(Sink& sink, uint32_t magnitude, bool negative, uint32_t base, int width) {
    char digits[16];
    int n = 0;
    do {
        digits[n++] = "0123456789ABCDEF"[magnitude % base];
        magnitude /= base;
    } while (magnitude);
    if (negative) sink.Put("-", 1);
    for (int pad = width - n; pad > 0; --pad) sink.Put("0", 1);
    while (n) sink.Put(&digits[--n], 1);
}

// Formats with the directives of the listing's entries: %lC (one UTF-16 unit in code page
// 932), %d, %u, %06lX and %s (a UTF-16 text, written in code page 932); any other '%' sequence is
// written as it stands. The format is never handed to printf, so its text cannot reach past the
// arguments given.
void PutFormatted(Sink& sink, const char* format, const Arg* args, int argCount) {
    int next = 0;
    const char* p = format;
    while (*p) {
        if (*p != '%') {
            sink.Put(p++, 1);
            continue;
        }
        const char* directive = p++;
        bool zeroPad = false;
        int width = 0;
        if (*p == '0') {
            zeroPad = true;
            ++p;
        }
        while (*p >= '0' && *p <= '9') width = width * 10 + (*p++ - '0');
        if (*p == 'l') ++p;
        char conversion = *p;
        if (conversion == '%') {
            sink.Put("%", 1);
            ++p;
            continue;
        }
        if (conversion != 'C' && conversion != 'd' && conversion != 'u' && conversion != 'X' &&
            conversion != 's') {
            sink.Put(directive, static_cast<size_t>(p - directive));
            continue;
        }
        ++p;
        if (next >= argCount) continue;
        const Arg& arg = args[next++];
        int digits = zeroPad ? width : 0;
        switch (conversion) {
            case 'C':
                PutUnit(sink, arg.unit);
                break;
            case 'd': {
                auto value = static_cast<int32_t>(arg.number);
                uint32_t magnitude = value < 0 ? 0u - arg.number : arg.number;
                PutNumber(sink, magnitude, value < 0, 10, digits);
                break;
            }
            case 'u':
                PutNumber(sink, arg.number, false, 10, digits);
                break;
            case 'X':
                PutNumber(sink, arg.number, false, 16, digits);
                break;
            case 's':
                if (arg.text) PutText(sink, arg.text);
                break;
        }
    }
}

// The formats are loaded once and kept: the table's entries never change while the program
// runs, and converting them again for every entry would dominate the listing's cost.
const char* ListingFormat(uint32_t id) {
    static char formats[kStrListingCaptionOff - kStrListingLineBreak + 1][kLoadBufferSize];
    static bool loaded = false;
    if (!loaded) {
        for (uint32_t i = kStrListingLineBreak; i <= kStrListingCaptionOff; ++i) {
            std::strcpy(formats[i - kStrListingLineBreak], LoadText(i));
        }
        loaded = true;
    }
    return formats[id - kStrListingLineBreak];
}

void PutFormatted(Sink& sink, uint32_t id, const Arg* args = nullptr, int argCount = 0) {
    PutFormatted(sink, ListingFormat(id), args, argCount);
}

void PutEntry(Sink& sink, const Event& event) {
    switch (event.kind) {
        case Description:
            if (event.text) {
                PutText(sink, event.text);  // unchanged, never used as a format
                PutFormatted(sink, kStrListingLineBreak);
            }
            break;
        case Let: {
            const Arg args[] = {
                {0, event.letter, nullptr},
                {static_cast<uint32_t>(static_cast<int32_t>(event.button)), 0, nullptr}};
            PutFormatted(sink, kStrListingLet, args, 2);
            if (event.next && event.next->kind != Let) PutFormatted(sink, kStrListingLineBreak);
            break;
        }
        case Wait: {
            const Arg args[] = {{event.count, 0, nullptr}};
            PutFormatted(sink, kStrListingWait, args, 1);
            break;
        }
        case Key: {
            const Arg args[] = {{0, event.key, nullptr}};
            PutFormatted(sink, event.joined == 1 ? kStrListingJoinedKey : kStrListingKey, args, 1);
            break;
        }
        case Caption:
            if (event.text) {
                const Arg args[] = {{0, 0, event.text}, {event.colorRef, 0, nullptr}};
                PutFormatted(sink, kStrListingCaption, args, 2);
            } else if (event.colorRef != 0) {
                const Arg args[] = {{event.colorRef, 0, nullptr}};
                PutFormatted(sink, kStrListingPlainCaption, args, 1);
            }
            break;
        case CaptionOff:
            PutFormatted(sink, kStrListingCaptionOff);
            break;
    }
}

}  // namespace

int BuildListing(ScriptContext& context) {
    ZeroFill(context.listingText, sizeof context.listingText);
    Sink sink{context.listingText, 0, false};
    for (const Event* event = context.head; event; event = event->next) {
        size_t start = sink.used;
        PutEntry(sink, *event);
        if (sink.full) {
            // Take back the part of the entry that did fit: the listing ends after a whole one.
            ZeroFill(context.listingText + start, sink.used - start);
            break;
        }
    }
    return 0;
}
