// Lays out arbitrary steps as a sheet and traps where the layout leaves its picture: every cell
// (at its own size), every label and every text inside the sheet, labels over their steps'
// cells and clear of them, every step's cells and ticks (on their tag) present, and the width
// within what the rows may take. Bytes: two of the width, two of the title's length, then
// steps of eight bytes (lever, buttons, caption flag, three of colour, ticks, caption length)
// each followed by its caption's bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "display/combo_sheet.h"
#include "display/sprite_sheet.h"

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

struct Bytes {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint8_t Next() { return at < size ? data[at++] : 0; }
    // A text of code page 932 bytes (no NUL, as the strips hold them).
    std::string Text(size_t length) {
        std::string text;
        for (size_t i = 0; i < length && at < size; ++i) {
            uint8_t b = Next();
            text += static_cast<char>(b ? b : ' ');
        }
        return text;
    }
};

bool Inside(const Rect& r, const SheetLayout& l) {
    return r.left >= 0 && r.top >= 0 && r.left <= r.right && r.top <= r.bottom &&
           r.right <= l.width && r.bottom <= l.height;
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bytes in{data, size};
    // The widths the shells pass: 100 to 100000 pixels over a scale of 1 to 8.
    const int maxWidth = 12 + (in.Next() << 8 | in.Next()) % 99989;
    ComboSteps steps;
    steps.title932 = in.Text(in.Next() % 64);
    size_t cellsWanted = 0;
    int widest = 0;
    while (in.at < in.size && steps.steps.size() < 1100) {
        ComboStep s;
        s.lever = 1 + in.Next() % 9;
        s.buttons = in.Next() | (in.Next() & 3u) << 8;  // buttons 0 to 9; 7 to 9 have no cell
        s.captionShown = in.Next() & 1;
        s.captionColor = static_cast<uint32_t>(in.Next()) | in.Next() << 8 | in.Next() << 16;
        s.ticks = in.Next();
        s.caption932 = s.captionShown ? in.Text(in.Next() % 80) : std::string();
        int held = 0;
        for (int b = 0; b < 7; ++b) held += (s.buttons >> b) & 1u;
        cellsWanted += 1 + static_cast<size_t>(held);
        widest = std::max(widest, 48 + 32 * held);
        steps.steps.push_back(s);
    }

    const SheetLayout layout = LayOutSheet(steps, maxWidth);
    Check(layout.width >= kSheetMinWidth && layout.height > 0);
    // Rows wrap before the width; a step wider than a row stands alone; the title and a
    // label's text are given room within the width only.
    Check(layout.width <= std::max({maxWidth, kSheetMinWidth, widest + 2 * kSheetMargin}));
    Check(layout.cells.size() == cellsWanted);
    for (const SheetCellPlace& c : layout.cells) {
        Check(c.kind == kLargeLever || c.kind == kLargePressedButton);
        const Rect cell = CellRect(c.kind, c.index);
        Check(cell.right > cell.left);
        Check(
            Inside({c.x, c.y, c.x + cell.right - cell.left, c.y + cell.bottom - cell.top}, layout));
    }
    for (const SheetLabel& l : layout.labels) {
        Check(Inside(l.rect, layout) && l.rect.right - l.rect.left >= 2);
        for (const SheetCellPlace& c : layout.cells) {
            const Rect cell = CellRect(c.kind, c.index);
            Check(!Overlap(l.rect,
                           {c.x, c.y, c.x + cell.right - cell.left, c.y + cell.bottom - cell.top}));
        }
    }
    size_t ticks = 0;
    for (const SheetText& t : layout.texts) {
        Check(Inside(t.rect, layout));
        ticks += t.role == SheetTextRole::kTicks;
        // A caption's text on its label, the ticks on their tag.
        if (t.role == SheetTextRole::kCaption || t.role == SheetTextRole::kTicks) {
            const bool onALabel =
                std::any_of(layout.labels.begin(), layout.labels.end(), [&](const SheetLabel& l) {
                    return t.rect.left > l.rect.left && t.rect.right < l.rect.right &&
                           t.rect.top > l.rect.top && t.rect.bottom < l.rect.bottom;
                });
            Check(onALabel);
        }
    }
    Check(ticks == steps.steps.size());
    return 0;
}
