/*
 * Turns a played command into a list of steps and then into a sheet picture or a tab-separated
 * table. The capture plays the command to its stop while a per-tick callback watches the panel's
 * newest history row and its caption strip, opening a step at each change of the row. The layout
 * is plain geometry: it fills lists of labels, cells and texts, to which slack bands can be added
 * before drawing. The drawing then paints those lists in that order, taking the cell pictures from
 * the panel's own sprite sheet, which is refilled along the way when the result is transparent.
 */
#include "display/combo_sheet.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "display/cell_icons.h"
#include "display/panel_compose.h"
#include "display/panel_text.h"
#include "display/picture.h"
#include "display/player.h"
#include "display/sprite_sheet.h"
#include "text/resource_ids.h"
#include "text/text.h"
#include "text/utf8.h"

namespace {

// What a recording keeps between ticks: the newest history row seen so far, and a caption
// that the strip showed after that row's tick while the row itself had none.
struct StepRun {
    // The player and the steps are borrowed: both must outlive the playback that hands this record
    // to the callback.
    Player* player = nullptr;
    ComboSteps* steps = nullptr;
    uint32_t rowLever = 5;
    uint32_t rowMask = 0;
    // One caption at most is held here. The first one seen stays until it is placed or dropped,
    // and the two fields below mean something only while this is set.
    bool laterShown = false;
    uint32_t laterColor = 0;
    std::string later932;
};

// Two steps without a caption are not the same caption, so a run of steps under one label can
// never form from steps that have none.
bool SameCaption(const ComboStep& a, const ComboStep& b) {
    return a.captionShown && b.captionShown && a.captionColor == b.captionColor &&
           a.caption932 == b.caption932;
}

bool CaptionStripShows(const ShownState& s) {
    // The strip's rule: text only while the flag is 1, a colour other than black or white
    // while it is set.
    if (s.shownCaptionOn == 0) return false;
    // The colour alone is enough for any nonzero flag, while text needs the flag at exactly 1. A
    // flag of 2 with a red colour shows an empty red strip; a flag of 2 with text on white shows
    // nothing.
    return (s.shownCaption[0] != 0 && s.shownCaptionOn == 1) ||
           (s.shownCaptionColor != 0 && s.shownCaptionColor != kWhiteColorRef);
}

// The caption the strip shows now, into `step` (none: captionShown false).
void TakeShownCaption(const ShownState& shown, ComboStep& step) {
    step.captionShown = CaptionStripShows(shown);
    step.captionColor = step.captionShown ? shown.shownCaptionColor : 0;
    // The text is left empty when only the colour shows, which gives a label without words. It is
    // a copy, so the step keeps it after the panel moves on to another caption.
    step.caption932 = step.captionShown && shown.shownCaptionOn == 1
                          ? std::string(shown.shownCaption)
                          : std::string();
}

// A caption that came after the newest step's tick, where that step had none, would be on no
// step if it went before the next one: that step shows it. `next` is the step coming (null at
// the end); a caption it still shows is its own.
void PlaceLaterCaption(StepRun& run, const ComboStep* next) {
    // The flag is cleared whether or not the caption finds a step, so one that the next step still
    // shows is dropped here and cannot turn up again later.
    if (!run.laterShown) return;
    run.laterShown = false;
    ComboStep later;
    later.captionShown = true;
    later.captionColor = run.laterColor;
    later.caption932 = std::move(run.later932);
    std::vector<ComboStep>& list = run.steps->steps;
    if ((next && SameCaption(later, *next)) || list.empty()) return;
    // The last entry must still be the step before `next`, so callers place the caption before
    // they append the new step.
    list.back().captionShown = true;
    list.back().captionColor = later.captionColor;
    list.back().caption932 = std::move(later.caption932);
}

// Runs once per tick with the StepRun as its context. A tick whose lever and buttons equal the
// remembered row adds no step, at most a held caption; any difference closes the previous step and
// opens a new one.
void NoteStep(uint64_t tick, void* context) {
    StepRun& run = *static_cast<StepRun*>(context);
    // The stop's tick draws the idle panel: it is no step of the command.
    if (!Playing(*run.player)) return;
    const ShownState& shown = run.player->panel.shown;
    // Taken at the first tick that is still playing; a playback that has stopped by then leaves
    // the title empty.
    if (tick == 1) run.steps->title932 = run.player->playback.state.description;
    std::vector<ComboStep>& list = run.steps->steps;
    if (shown.historyLever == run.rowLever && shown.historyMask == run.rowMask) {
        // Held only while the newest step has no caption of its own, or there is no step yet, and
        // nothing is held already. A step that has a caption keeps it even if the strip changes
        // during that step.
        if (!run.laterShown && (list.empty() || !list.back().captionShown) &&
            CaptionStripShows(shown)) {
            ComboStep now;
            TakeShownCaption(shown, now);
            run.laterShown = true;
            run.laterColor = now.captionColor;
            run.later932 = std::move(now.caption932);
        }
        return;
    }
    // The new row is remembered at once, so the following ticks are compared with it and not with
    // the row before.
    run.rowLever = shown.historyLever;
    run.rowMask = shown.historyMask;
    ComboStep step;
    step.tick = tick;
    step.lever = run.rowLever;
    step.buttons = run.rowMask;
    TakeShownCaption(shown, step);
    if (run.laterShown && list.empty() && !step.captionShown) {
        // A caption that came and went before the first step: the first step shows it.
        run.laterShown = false;
        step.captionShown = true;
        step.captionColor = run.laterColor;
        step.caption932 = std::move(run.later932);
    }
    // Comes before the append, since the held caption belongs to the step that is still last in
    // the list. For the first step there is none, and a held caption is dropped if this step has
    // its own.
    PlaceLaterCaption(run, &step);
    list.push_back(std::move(step));
}

// Counts bits 0 to 6, the buttons that have a cell. Higher bits take no room on the sheet, though
// the text table still lists them.
int HeldCells(uint32_t buttons) {
    int n = 0;
    for (int b = 0; b < 7; ++b) n += (buttons >> b) & 1u;
    return n;
}

// The lever's cell is 48 pixels wide and each held button's 32: three buttons make 48 + 96 = 144.
// The layout places the cells with the same numbers, so they must change together.
int CellsWidth(const ComboStep& s) {
    return 48 + 32 * HeldCells(s.buttons);
}

// Black and white captions are black text on white, as on the strip.
uint32_t LabelColorRef(uint32_t colorRef) {
    return colorRef == 0 ? kWhiteColorRef : colorRef;
}

// UTF-8 of a 932 text, control characters as spaces.
std::string OneLineUtf8(const std::string& text932) {
    char16_t* wide = ToWide(text932.c_str());
    if (!wide) return std::string();
    std::u16string text = wide;
    FreeText(wide);
    // A tab or line break inside a name or caption would otherwise split a field or a row of the
    // table.
    for (char16_t& u : text)
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F)) u = u' ';
    return Utf16ToUtf8(text);
}

}  // namespace

// Returns false only when nothing is playing after the start and the script left an error text. A
// command that ends at once without an error still succeeds, possibly with no steps.
bool CaptureComboSteps(Player& player, HostWindow mainWindow, const char16_t* command,
                       ComboSteps& steps) {
    // Cleared before the start, so a failure leaves an empty result and not the steps of an
    // earlier capture.
    steps = ComboSteps{};
    PlayCommand(player, mainWindow, command);
    if (!Playing(player) && player.playback.script.errorText[0]) return false;
    // The start reset the panel's record: rows begin from the neutral lever and no button.
    StepRun run;
    run.player = &player;
    run.steps = &steps;
    run.rowLever = player.panel.shown.historyLever;
    run.rowMask = player.panel.shown.historyMask;
    steps.stopTick = PlayToStop(player, mainWindow, NoteStep, &run);
    // There is no next step to claim a caption still held, so it goes to the last step, or is
    // dropped when there are no steps.
    PlaceLaterCaption(run, nullptr);
    // Names come only from a loaded skin module. Without one, or where the skin has no such
    // string, they stay empty: the table then prints the button's number and the sheet draws no
    // name.
    if (HostModule skin = player.panel.skin.skinModule) {
        for (uint32_t n = 0; n < 7; ++n) {
            char name[kSkinStringSize];
            LoadSkinModuleString(skin, KZ_SKIN_STRING_BUTTON_NAME + n, name);
            steps.buttonNames932[n] = name;
        }
    }
    // Lengths can be set only now, as each step ends where the next begins and the last at the
    // stop. Steps at ticks 1, 5 and 9 with the stop at 12 last 4, 4 and 3 ticks.
    for (size_t i = 0; i < steps.steps.size(); ++i) {
        uint64_t end = i + 1 < steps.steps.size() ? steps.steps[i + 1].tick : steps.stopTick;
        steps.steps[i].ticks = end - steps.steps[i].tick;
    }
    return true;
}

// Gives exactly one entry per step, in step order, with -1 on both sides where no slack entry has
// the step's tick. Both lists must be in ascending tick order, because `j` only moves forward.
std::vector<StepSlack> SlackOfSteps(const ComboSteps& steps, const std::vector<StepSlack>& slack) {
    std::vector<StepSlack> out;
    out.reserve(steps.steps.size());
    size_t j = 0;
    // A negative value means no figure, so it loses to any other. Two entries at one tick with
    // early 3 and -1, and late 2 and 5, merge to early 3 and late 2.
    auto tighter = [](int64_t a, int64_t b) { return a < 0 ? b : b < 0 ? a : std::min(a, b); };
    for (const ComboStep& step : steps.steps) {
        StepSlack one{step.tick, -1, -1};
        while (j < slack.size() && slack[j].tick < step.tick) ++j;
        for (size_t k = j; k < slack.size() && slack[k].tick == step.tick; ++k) {
            one.early = tighter(one.early, slack[k].early);
            one.late = tighter(one.late, slack[k].late);
        }
        out.push_back(one);
    }
    return out;
}

std::string ComboStepsText(const ComboSteps& steps, bool names,
                           const std::vector<StepSlack>* slack) {
    std::string out = "tick\tticks\tlever\tbuttons\tcaption";
    out += slack ? "\tearliest\tlatest\n" : "\n";
    const std::vector<StepSlack> bySteps =
        slack ? SlackOfSteps(steps, *slack) : std::vector<StepSlack>();
    size_t index = 0;
    for (const ComboStep& s : steps.steps) {
        std::string buttons;
        // All 32 bits are listed, but only the first seven can have a name; any other prints as
        // its bit number. Lever and button 0 with 2 held give "0+2" without names.
        for (int b = 0; b < 32; ++b) {
            if (!((s.buttons >> b) & 1u)) continue;
            if (!buttons.empty()) buttons += '+';
            const bool named = names && b < 7 && !steps.buttonNames932[b].empty();
            buttons += named ? OneLineUtf8(steps.buttonNames932[b]) : std::to_string(b);
        }
        std::string caption = "-";
        if (s.captionShown) {
            // Room for '#', six digits and the terminator. The colour holds red in its lowest
            // byte, so 0x000080FF prints as "#FF8000".
            char colour[8];
            std::snprintf(colour, sizeof colour, "#%02X%02X%02X", s.captionColor & 0xFFu,
                          (s.captionColor >> 8) & 0xFFu, (s.captionColor >> 16) & 0xFFu);
            caption = colour;
            if (!s.caption932.empty()) caption += " " + OneLineUtf8(s.caption932);
        }
        out += std::to_string(s.tick) + '\t' + std::to_string(s.ticks) + '\t' +
               std::to_string(s.lever) + '\t' + (buttons.empty() ? "-" : buttons) + '\t' + caption;
        if (slack) {
            const StepSlack& one = bySteps[index];
            out += '\t';
            // Printed as an offset from the step's tick, hence the sign: 3 ticks early is "-3",
            // while a lone "-" stands for no figure.
            out += one.early < 0 ? "-" : std::to_string(-one.early);
            out += '\t';
            out += one.late < 0 ? "-" : std::to_string(one.late);
        }
        out += '\n';
        ++index;
    }
    return out;
}

// An empty string means the sheet fits, the limit itself included. The sides are widened to 64
// bits before scaling, so a large sheet is refused and does not wrap round in int.
std::string SheetTooLarge(int width, int height, int scale) {
    const uint64_t w = static_cast<uint64_t>(width) * scale,
                   h = static_cast<uint64_t>(height) * scale;
    if (w * h <= kSheetMaxPixels) return std::string();
    return "the sheet would be " + std::to_string(w) + "x" + std::to_string(h) +
           " pixels, more than the 100 million a PNG sheet may have";
}

// Estimated from bytes, not measured: 6 pixels a byte, so a two-byte character counts 12, plus 4
// for the edges. A text of 10 bytes asks for 64 pixels.
int SheetTextRoom(const std::string& text932) {
    return 6 * static_cast<int>(text932.size()) + 4;
}

// Works in three passes: the width of each step's slot, the breaking into rows, then the placing
// of labels, cells and texts. Nothing is drawn, so the result can be checked for size first.
SheetLayout LayOutSheet(const ComboSteps& steps, int maxWidth) {
    const std::vector<ComboStep>& list = steps.steps;
    const size_t n = list.size();
    const int room = std::max(maxWidth - 2 * kSheetMargin, 0);
    // Each step's slot: its cells, and after the last step of a caption the room its label's
    // text needs beyond the steps under it.
    std::vector<int> slot(n);
    for (size_t i = 0; i < n; ++i) slot[i] = CellsWidth(list[i]);
    bool labels = false;
    for (size_t i = 0; i < n;) {
        size_t j = i;
        if (!list[i].captionShown) {
            ++i;
            continue;
        }
        labels = true;
        while (j + 1 < n && SameCaption(list[i], list[j + 1])) ++j;
        // The run's own width is its slots and the gaps between them. A single step with one
        // button is 80 pixels wide; a caption of 20 bytes needs 124, so its slot grows by 44. The
        // need is capped at the room of one row.
        int width = kSheetStepGap * static_cast<int>(j - i);
        for (size_t k = i; k <= j; ++k) width += slot[k];
        int need = std::min(SheetTextRoom(list[i].caption932), room);
        if (width < need) slot[j] += need - width;
        i = j + 1;
    }

    SheetLayout layout;
    const bool title = !steps.title932.empty();
    const int rowsTop = kSheetMargin + (title ? kSheetTitleHeight + 6 : 0);
    // One caption anywhere reserves the band in every row, which keeps the rows equally high; with
    // no captions the rows close up.
    const int labelBand = labels ? kSheetLabelHeight + 2 : 0;
    const int rowHeight = labelBand + 48 + 2 + kSheetTicksHeight;

    // Rows: a step that would pass the width starts the next one.
    std::vector<int> xs(n), rowOf(n);
    int x = kSheetMargin, row = 0, right = 0;
    for (size_t i = 0; i < n; ++i) {
        // The first test keeps at least one step in each row: a step wider than the whole row is
        // placed alone at the margin, and the sheet then grows past `maxWidth` to hold it.
        if (x > kSheetMargin && x + slot[i] > maxWidth - kSheetMargin) {
            x = kSheetMargin;
            ++row;
        }
        xs[i] = x;
        rowOf[i] = row;
        right = std::max(right, x + slot[i]);
        x += slot[i] + kSheetStepGap;
    }
    const int rows = n ? row + 1 : 0;
    layout.width = std::max(kSheetMinWidth, right + kSheetMargin);
    if (title)
        layout.width = std::max(
            layout.width, std::min(maxWidth, SheetTextRoom(steps.title932) + 2 * kSheetMargin));
    layout.height = rows ? rowsTop + rows * rowHeight + (rows - 1) * kSheetRowGap + kSheetMargin
                         : kSheetMargin + (title ? kSheetTitleHeight : 0) + kSheetMargin;

    if (title) {
        layout.texts.push_back({{kSheetMargin, kSheetMargin, layout.width - kSheetMargin,
                                 kSheetMargin + kSheetTitleHeight},
                                steps.title932,
                                SheetTextRole::kTitle,
                                kWhiteColorRef});
    }
    for (size_t i = 0; i < n; ++i) {
        const ComboStep& s = list[i];
        const int top = rowsTop + rowOf[i] * (rowHeight + kSheetRowGap);
        // A label over each run of steps in this row under one caption.
        bool runStart = i == 0 || rowOf[i - 1] != rowOf[i] || !SameCaption(list[i - 1], s);
        // A label is repeated at the start of each row its run reaches. Steps without a caption
        // also count as run starts, so the first test is what keeps them from getting a label.
        if (s.captionShown && runStart) {
            size_t j = i;
            while (j + 1 < n && rowOf[j + 1] == rowOf[i] && SameCaption(s, list[j + 1])) ++j;
            // Ends at the last step's slot, not its cells, and so takes in the room added above
            // for the text.
            Rect r{xs[i], top, xs[j] + slot[j], top + kSheetLabelHeight};
            uint32_t colorRef = LabelColorRef(s.captionColor);
            layout.labels.push_back({r, PixelFromColorRef(colorRef)});
            if (!s.caption932.empty()) {
                // One pixel inside the label on each side, so that the text's background does not
                // paint over the frame.
                layout.texts.push_back({{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1},
                                        s.caption932,
                                        SheetTextRole::kCaption,
                                        colorRef});
            }
        }
        const int cellTop = top + labelBand;
        layout.cells.push_back({kLargeLever, static_cast<int>(s.lever), xs[i], cellTop});
        int bx = xs[i] + 48;
        const int ticksTop = cellTop + 48 + 2;
        for (int b = 0; b < 7; ++b) {
            if (!((s.buttons >> b) & 1u)) continue;
            // The 8 pixels centre a 32-pixel button on the 48-pixel lever: (48 - 32) / 2.
            layout.cells.push_back({kLargePressedButton, b, bx, cellTop + 8});
            // In the room between the cell and the ticks.
            if (!steps.buttonNames932[b].empty())
                layout.texts.push_back({{bx, cellTop + 40, bx + 32, ticksTop},
                                        steps.buttonNames932[b],
                                        SheetTextRole::kButtonName,
                                        kWhiteColorRef});
            bx += 32;
        }
        // Added for every step, even one without buttons, and in step order: the slack bands find
        // their steps by counting these texts.
        layout.texts.push_back(
            {{xs[i], ticksTop, xs[i] + CellsWidth(s), ticksTop + kSheetTicksHeight},
             std::to_string(s.ticks),
             SheetTextRole::kTicks,
             kWhiteColorRef});
    }
    return layout;
}

// The n-th ticks text is paired with the n-th entry, so `stepSlack` must hold one entry per step
// in order, as SlackOfSteps returns it. A shorter list leaves the remaining steps without a band.
void AddSlackBands(SheetLayout& layout, const std::vector<StepSlack>& stepSlack) {
    size_t step = 0;
    std::vector<Rect> ticks;
    for (const SheetText& t : layout.texts)
        if (t.role == SheetTextRole::kTicks) ticks.push_back(t.rect);
    for (const Rect& r : ticks) {
        if (step >= stepSlack.size()) break;
        const StepSlack& one = stepSlack[step++];
        if (one.early < 0 && one.late < 0) continue;
        const int mid = (r.left + r.right) / 2;
        // An unknown side runs to the edge of the ticks text, and a known one is cut there. The
        // product is taken in 64 bits and limited before it is narrowed to int. With 0 on both
        // sides the band is just the one-pixel column at `mid`.
        auto reach = [](int64_t frames, int room) {
            return frames < 0
                       ? room
                       : static_cast<int>(std::min<int64_t>(frames * kSheetBandPixels, room));
        };
        const int top = r.bottom + 1;
        Rect band{mid - reach(one.early, mid - r.left), top,
                  mid + 1 + reach(one.late, r.right - mid - 1), top + kSheetBandHeight};
        layout.labels.push_back({band, kSheetBandFill});
        // Pushed after its band because labels are painted in list order; the other way round the
        // band would cover this mark of the step's own tick.
        layout.labels.push_back({{mid, top, mid + 1, top + kSheetBandHeight}, kSheetLabelFrame});
    }
}

namespace {

// The cell's pixels in the sheet as it stands now (drawn first if pending).
std::vector<uint32_t> ReadCell(Panel& panel, int kind, int index) {
    Rect r = CellRect(kind, index);
    const int w = r.right - r.left, h = r.bottom - r.top;
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h, kWhitePixel);
    DrawCellIfPending(panel, kind, index);
    // A view onto the vector's memory: the copy lands straight in `pixels`, which must not be
    // resized while it is in use.
    Surface out{pixels.data(), w, h, w};
    CopyPixels(out, 0, 0, panel.sheet.image, r);
    return pixels;
}

}  // namespace

// Returns each cell used by the layout once, however many steps show it. Opaque pictures need one
// reading of the sheet; transparent ones need a second over black, from which the alpha is worked
// out. The panel's sheet is changed in between, so nothing else may draw from it during the call.
std::vector<SheetCellArt> SheetCellPictures(Panel& panel, const SheetLayout& layout,
                                            bool transparent) {
    std::vector<SheetCellArt> arts;
    uint64_t seen = 0;
    for (const SheetCellPlace& c : layout.cells) {
        int number = SheetCellNumber(c.kind, c.index);
        if (number < 0 || (seen >> number) & 1u) continue;
        seen |= uint64_t{1} << number;
        Rect r = CellRect(c.kind, c.index);
        arts.push_back({c.kind, c.index, r.right - r.left, r.bottom - r.top,
                        ReadCell(panel, c.kind, c.index)});
    }
    if (!transparent) {
        for (SheetCellArt& art : arts)
            for (uint32_t& p : art.argb) p |= 0xFF000000u;
        return arts;
    }
    // All the cells must have been read by now, since this makes the sheet's cells pending again
    // over black and the earlier pixels are gone.
    FillSheetPendingOver(panel.sheet, 0);
    for (SheetCellArt& art : arts) {
        std::vector<uint32_t> overBlack = ReadCell(panel, art.kind, art.index);
        for (size_t i = 0; i < art.argb.size(); ++i)
            art.argb[i] = UnblendPixel(art.argb[i], overBlack[i]);
    }
    // The panel's sheet again: its cells drawn over its background when next needed.
    FillSheetPendingOver(panel.sheet, panel.background);
    return arts;
}

// Labels go first, then cells, then texts, each over what is already there.
SheetPicture DrawComboSheet(Panel& panel, const SheetLayout& layout, bool transparent) {
    SheetPicture picture;
    picture.width = layout.width;
    picture.height = layout.height;
    const size_t count = static_cast<size_t>(layout.width) * layout.height;
    // Drawn as 0x00RRGGBB on the picture's own memory; the alpha goes in at the end, from its
    // own plane when the picture is transparent.
    picture.argb.assign(count, kWhitePixel);
    std::vector<uint8_t> alpha(transparent ? count : 0, 0);
    Surface canvas{picture.argb.data(), layout.width, layout.height, layout.width};
    auto opaque = [&](Rect r) {
        if (!transparent) return;
        for (int y = std::max(r.top, 0); y < std::min(r.bottom, layout.height); ++y)
            for (int x = std::max(r.left, 0); x < std::min(r.right, layout.width); ++x)
                alpha[static_cast<size_t>(y) * layout.width + x] = 0xFF;
    };

    // The whole rectangle is filled with the frame colour and the inside, one pixel smaller on
    // each side, with the label's own. A mark one pixel wide has no inside and stays in the frame
    // colour.
    for (const SheetLabel& l : layout.labels) {
        FillPixels(canvas, l.rect, kSheetLabelFrame);
        FillPixels(canvas, {l.rect.left + 1, l.rect.top + 1, l.rect.right - 1, l.rect.bottom - 1},
                   l.fill);
        opaque(l.rect);
    }

    std::vector<SheetCellArt> arts = SheetCellPictures(panel, layout, transparent);
    // These point into `arts`, which must not grow or be moved from after this.
    const SheetCellArt* artOf[kSheetCellCount] = {};
    for (const SheetCellArt& a : arts) artOf[SheetCellNumber(a.kind, a.index)] = &a;
    for (const SheetCellPlace& c : layout.cells) {
        const SheetCellArt* art = artOf[SheetCellNumber(c.kind, c.index)];
        // The layout keeps every cell inside the picture; one that is not is left out.
        if (c.x < 0 || c.y < 0 || c.x + art->width > layout.width ||
            c.y + art->height > layout.height)
            continue;
        for (int dy = 0; dy < art->height; ++dy) {
            const uint32_t* from = art->argb.data() + static_cast<size_t>(dy) * art->width;
            const size_t k = static_cast<size_t>(c.y + dy) * layout.width + c.x;
            uint32_t* to = picture.argb.data() + k;
            // Copied, not blended: the cell replaces the pixels beneath it, and its alpha goes to
            // the separate plane.
            for (int dx = 0; dx < art->width; ++dx) to[dx] = from[dx] & 0x00FFFFFFu;
            if (transparent)
                for (int dx = 0; dx < art->width; ++dx)
                    alpha[k + dx] = static_cast<uint8_t>(from[dx] >> 24);
        }
    }

    for (const SheetText& t : layout.texts) {
        DrawPanelText(canvas, t.rect, t.text932.c_str(), t.backgroundColorRef);
        // Caption texts lie on a label that has already been made opaque as a whole, so they need
        // no alpha of their own.
        if (!transparent || t.role == SheetTextRole::kCaption) continue;
        // On nothing, the glyphs (black on the white underneath) are what is opaque.
        for (int y = std::max(t.rect.top, 0); y < std::min(t.rect.bottom, layout.height); ++y)
            for (int x = std::max(t.rect.left, 0); x < std::min(t.rect.right, layout.width); ++x) {
                const size_t k = static_cast<size_t>(y) * layout.width + x;
                // Only exact black counts as a glyph; a pixel in any other shade keeps the alpha
                // it had, zero on the bare sheet.
                if (picture.argb[k] == 0) alpha[k] = 0xFF;
            }
    }

    if (!transparent) {
        for (uint32_t& p : picture.argb) p |= 0xFF000000u;
    } else {
        // The OR relies on the top byte being zero until here. The cast comes before the shift
        // because 0xFF << 24 does not fit a signed int.
        for (size_t k = 0; k < count; ++k) picture.argb[k] |= static_cast<uint32_t>(alpha[k]) << 24;
    }
    return picture;
}
