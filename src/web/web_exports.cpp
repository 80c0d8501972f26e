// The web shell's functions as the page's JavaScript calls them (kazanami.js, built by
// emscripten). Texts come in as UTF-16 (pointer and length in units) and go out as UTF-8,
// valid until the next call of the same function. Pictures are RGBA bytes in the module's
// memory, valid until the next call that draws.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "playback/gif_plan.h"
#include "playback/gif_timing.h"
#include "text/utf8.h"
#include "web/glyph_atlas.h"
#include "web/web_notation.h"
#include "web/web_practice.h"
#include "web/web_shell.h"

namespace {

// The GIF of the last capture: planned while surveyed, then written out frame by frame.
struct GifMaking {
    std::u16string command;
    GifPlanner planner;
    size_t surveyed = 0;
    GifPlan plan;
    std::vector<uint32_t> picture;  // the picture replayed last, 0xAARRGGBB
    std::vector<uint8_t> indices;   // the frame asked for last, as palette indices
    int32_t frame[7] = {};          // picture, delay, left, top, width, height, repeat
};

// The module's one record: the page's programs (shells, each one panel with its playback:
// the page's own, and any its overlay view or downloads play beside it), the one the calls act
// on, and what the exports hand back to JavaScript, each kept until the next call that sets it.
struct Exports {
    std::vector<std::unique_ptr<WebShell>> shells;
    size_t current = 0;
    std::string message, title, button, played, reason, sheetRefusal, recorded;
    WebTranslation translation;
    std::string translated;
    Capture capture;
    SheetImage sheet;
    int sheetWidth = 0, sheetHeight = 0;
    GifMaking gif;
    std::vector<uint8_t> skinBytes;
    std::vector<uint8_t> glyphBytes;
    std::vector<uint8_t> outline;
    std::vector<int> missingGlyphs;
};
Exports exports;

// The shell the calls act on; shell 0 is made at the first call.
WebShell& Shell() {
    if (exports.shells.empty()) exports.shells.push_back(std::make_unique<WebShell>());
    return *exports.shells[exports.current];
}

std::u16string Text(const char16_t* units, int length) {
    return units && length > 0 ? std::u16string(units, static_cast<size_t>(length)) : u"";
}

const char* Out(std::string& slot, std::string text) {
    slot = std::move(text);
    return slot.c_str();
}

// Warning `i`, or an empty one out of range.
const ListingWarning& Warning(int i) {
    static const ListingWarning kNone;
    const std::vector<ListingWarning>& all = ListingWarnings(Shell());
    return i >= 0 && static_cast<size_t>(i) < all.size() ? all[static_cast<size_t>(i)] : kNone;
}

// The built-in skins, read once when first asked for.
const std::vector<OfferedSkin>& BuiltinSkins() {
    static const std::vector<OfferedSkin> skins = BuiltinSkinChoices();
    return skins;
}

// Built-in skin `i`, or an empty one out of range.
const OfferedSkin& Builtin(int i) {
    static const OfferedSkin kNone;
    return i >= 0 && static_cast<size_t>(i) < BuiltinSkins().size()
               ? BuiltinSkins()[static_cast<size_t>(i)]
               : kNone;
}

// Game `i`, or an empty one out of range.
const WebGame& Game(int i) {
    static const WebGame kNone;
    const std::vector<WebGame>& all = WebGames();
    return i >= 0 && static_cast<size_t>(i) < all.size() ? all[static_cast<size_t>(i)] : kNone;
}

// Note `i` of the last translation, its error for -1, or an empty one out of range.
const ListingWarning& TranslationNote(int i) {
    static const ListingWarning kNone;
    if (i == -1) return exports.translation.error;
    const std::vector<ListingWarning>& all = exports.translation.notes;
    return i >= 0 && static_cast<size_t>(i) < all.size() ? all[static_cast<size_t>(i)] : kNone;
}

// Practice: its record, the attempt's runs as the page writes them, the last table read and
// the last names.
struct PracticeExports {
    WebPractice practice;
    std::vector<int32_t> runs, table;
    std::string names;
};
PracticeExports practiceExports;
// Inputs as rows of 7: tick, kind, value, lever, closing, then the slack (early, late) where
// `slack` has one.
const int32_t* PracticeInputTable(const std::vector<TimedInput>& inputs,
                                  const std::vector<InputSlack>& slack = {}) {
    std::vector<int32_t>& table = practiceExports.table;
    table.clear();
    for (size_t i = 0; i < inputs.size(); ++i) {
        const TimedInput& t = inputs[i];
        const InputSlack s = i < slack.size() ? slack[i] : InputSlack{};
        table.insert(table.end(), {static_cast<int32_t>(t.tick), static_cast<int32_t>(t.kind),
                                   static_cast<int32_t>(t.value), static_cast<int32_t>(t.lever),
                                   t.closing ? 1 : 0, static_cast<int32_t>(s.early),
                                   static_cast<int32_t>(s.late)});
    }
    return table.data();
}

// The panel's picture as the GIF plan's pixels.
void TakePicture(std::vector<uint32_t>& picture) {
    const std::vector<uint8_t>& rgba = PanelRgba(Shell());
    picture.resize(rgba.size() / 4);
    for (size_t i = 0; i < picture.size(); ++i) {
        const uint8_t* p = &rgba[4 * i];
        picture[i] = (static_cast<uint32_t>(p[3]) << 24) | (static_cast<uint32_t>(p[0]) << 16) |
                     (static_cast<uint32_t>(p[1]) << 8) | p[2];
    }
}

}  // namespace

extern "C" {

// Several programs in one module: kz_select_shell(n) makes the calls after it act on shell n
// (0 is the page's own; a new one is made on its first selection, as a page just loaded, and
// needs kz_start). Returns 0 for a number past the shells there are, which changes nothing.
EMSCRIPTEN_KEEPALIVE int kz_select_shell(int n) {
    Shell();
    if (n < 0 || static_cast<size_t>(n) > exports.shells.size()) return 0;
    if (static_cast<size_t>(n) == exports.shells.size())
        exports.shells.push_back(std::make_unique<WebShell>());
    exports.current = static_cast<size_t>(n);
    return 1;
}
EMSCRIPTEN_KEEPALIVE int kz_shells() {
    Shell();
    return static_cast<int>(exports.shells.size());
}
EMSCRIPTEN_KEEPALIVE void kz_start() {
    StartWebShell(Shell());
}
EMSCRIPTEN_KEEPALIVE void kz_panel_fill(int pixel) {
    SetPanelFill(Shell(), static_cast<uint32_t>(pixel));
}
EMSCRIPTEN_KEEPALIVE void kz_counts(int on) {
    SetHistoryCounts(Shell(), on != 0);
}
EMSCRIPTEN_KEEPALIVE void kz_toggle(const char16_t* command, int length) {
    TogglePlayback(Shell(), Text(command, length));
}
EMSCRIPTEN_KEEPALIVE void kz_play(const char16_t* command, int length) {
    PlayWebCommand(Shell(), Text(command, length));
}
EMSCRIPTEN_KEEPALIVE void kz_stop() {
    StopWebPlayback(Shell());
}
EMSCRIPTEN_KEEPALIVE int kz_playing() {
    return WebPlaying(Shell()) ? 1 : 0;
}
// Tick counts travel as doubles: exact up to 2^53.
EMSCRIPTEN_KEEPALIVE double kz_deliver(double ticks) {
    return static_cast<double>(DeliverTicks(Shell(), static_cast<uint64_t>(ticks)));
}
EMSCRIPTEN_KEEPALIVE const char* kz_message() {
    return Out(exports.message, MessagePaneText(Shell()));
}
EMSCRIPTEN_KEEPALIVE const char* kz_title() {
    return Out(exports.title, WindowTitle(Shell()));
}
EMSCRIPTEN_KEEPALIVE const char* kz_button() {
    return Out(exports.button, PlayButtonText(Shell()));
}
EMSCRIPTEN_KEEPALIVE const char* kz_played_text(const char16_t* command, int length) {
    return Out(exports.played, Utf16ToUtf8(PlayedText(Text(command, length))));
}

// The warnings of the command last played; their texts stay valid until the next play or
// skin change.
EMSCRIPTEN_KEEPALIVE double kz_warnings_serial() {
    return static_cast<double>(ListingWarningsSerial(Shell()));
}
EMSCRIPTEN_KEEPALIVE int kz_warnings() {
    return static_cast<int>(ListingWarnings(Shell()).size());
}
EMSCRIPTEN_KEEPALIVE int kz_warning_column(int i) {
    return static_cast<int>(Warning(i).column);
}
EMSCRIPTEN_KEEPALIVE const char* kz_warning_text(int i) {
    return Warning(i).text.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* kz_warning_line(int i) {
    return Warning(i).line.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* kz_warning_caret(int i) {
    return Warning(i).caret.c_str();
}

// The parse error of the command last played: 1 when there is one, then its place (-1 where
// it is not known), column, text, line and caret.
EMSCRIPTEN_KEEPALIVE int kz_error_failed() {
    return ParseErrorPlace(Shell()).failed ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int kz_error_unit() {
    return ParseErrorPlace(Shell()).placed ? static_cast<int>(ParseErrorPlace(Shell()).unit) : -1;
}
EMSCRIPTEN_KEEPALIVE int kz_error_column() {
    return static_cast<int>(ParseErrorPlace(Shell()).column);
}
EMSCRIPTEN_KEEPALIVE const char* kz_error_text() {
    return ParseErrorPlace(Shell()).text.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* kz_error_line() {
    return ParseErrorPlace(Shell()).line.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* kz_error_caret() {
    return ParseErrorPlace(Shell()).caret.c_str();
}

// A skin file: the page writes its bytes into kz_skin_bytes(size), then kz_use_skin hands them
// on, so that the module holds one copy of a file besides the skin in use.
EMSCRIPTEN_KEEPALIVE uint8_t* kz_skin_bytes(int size) {
    exports.skinBytes.clear();
    exports.skinBytes.shrink_to_fit();
    exports.skinBytes.resize(size > 0 ? static_cast<size_t>(size) : 0);
    return exports.skinBytes.data();
}
EMSCRIPTEN_KEEPALIVE int kz_use_skin(const char16_t* name, int nameLength) {
    exports.reason.clear();
    return UseSkinBytes(Shell(), std::exchange(exports.skinBytes, {}), Text(name, nameLength),
                        exports.reason)
               ? 1
               : 0;
}
// The built-in skins: how many, each one's name and game family, and using one by its name.
EMSCRIPTEN_KEEPALIVE int kz_builtin_skins() {
    return static_cast<int>(BuiltinSkins().size());
}
EMSCRIPTEN_KEEPALIVE const char* kz_builtin_skin_name(int i) {
    return Builtin(i).name.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* kz_builtin_skin_family(int i) {
    return Builtin(i).family.c_str();
}
EMSCRIPTEN_KEEPALIVE int kz_use_builtin_skin(int i) {
    exports.reason.clear();
    // An index out of range names no skin: nothing changes.
    return UseBuiltinSkin(Shell(), Builtin(i).name) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void kz_use_default_skin() {
    UseDefaultSkin(Shell());
}
EMSCRIPTEN_KEEPALIVE const char* kz_reason() {
    return exports.reason.c_str();
}

// The glyph atlas: the font's cell once, then the blocks that a command's texts need (its
// played text, and the space that the filter blanks characters to), each written into
// kz_glyph_block_bytes(size) and taken by kz_glyph_block (0 when damaged).
EMSCRIPTEN_KEEPALIVE void kz_glyph_cell(int ascent, int height) {
    SetGlyphAtlasCell(PanelCell{ascent, height});
}
EMSCRIPTEN_KEEPALIVE int kz_glyphs_missing(const char16_t* command, int length) {
    exports.missingGlyphs = MissingGlyphBlocks(PlayedText(Text(command, length)) + u' ');
    return static_cast<int>(exports.missingGlyphs.size());
}
EMSCRIPTEN_KEEPALIVE int kz_glyphs_missing_block(int i) {
    return i >= 0 && static_cast<size_t>(i) < exports.missingGlyphs.size()
               ? exports.missingGlyphs[static_cast<size_t>(i)]
               : -1;
}
EMSCRIPTEN_KEEPALIVE uint8_t* kz_glyph_block_bytes(int size) {
    exports.glyphBytes.assign(size > 0 ? static_cast<size_t>(size) : 0, 0);
    return exports.glyphBytes.data();
}
EMSCRIPTEN_KEEPALIVE int kz_glyph_block(int block) {
    const bool loaded = LoadGlyphBlock(block, exports.glyphBytes.data(), exports.glyphBytes.size());
    exports.glyphBytes = {};
    return loaded ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const uint8_t* kz_panel_rgba() {
    return PanelRgba(Shell()).data();
}
EMSCRIPTEN_KEEPALIVE int kz_panel_width() {
    return PanelWidth(Shell());
}
EMSCRIPTEN_KEEPALIVE int kz_panel_height() {
    return PanelHeight(Shell());
}
EMSCRIPTEN_KEEPALIVE double kz_presents() {
    return static_cast<double>(PanelPresents(Shell()));
}

// The capture for the GIF (playback/gif_plan.h), with ticks of 1/60 s when `ticksPerSecond` is
// 60, else the program's 16 ms; 0 when the command does not parse. Then kz_gif_survey replays
// the pictures into the plan, kz_gif_frame gives each frame of it and kz_gif_indices its
// pixels, the frames asked for in order.
EMSCRIPTEN_KEEPALIVE int kz_capture(const char16_t* command, int length, double ticksPerSecond) {
    GifMaking& gif = exports.gif;
    gif = GifMaking{};
    if (!CaptureCommand(Shell(), Text(command, length), exports.capture)) return 0;
    const TickRate rate = ticksPerSecond == 60 ? kVideoTickRate : kProgramTickRate;
    gif.command = Text(command, length);
    gif.planner =
        StartGifPlan(GifTimings(exports.capture.frameStartTicks, exports.capture.totalTicks, rate),
                     PanelWidth(Shell()), PanelHeight(Shell()), false);
    BeginReplay(Shell(), gif.command);
    return 1;
}
// Surveys up to `count` more pictures; how many are left (at 0 the plan is made).
EMSCRIPTEN_KEEPALIVE int kz_gif_survey(int count) {
    GifMaking& gif = exports.gif;
    const std::vector<GifFrameTiming>& timings = gif.planner.timings;
    for (; count > 0 && gif.surveyed < timings.size(); --count, ++gif.surveyed) {
        ReplayToTick(Shell(), exports.capture.frameStartTicks[timings[gif.surveyed].frame]);
        TakePicture(gif.picture);
        AddGifPicture(gif.planner, gif.picture.data());
    }
    const size_t left = timings.size() - gif.surveyed;
    if (left == 0 && !timings.empty()) {
        gif.plan = FinishGifPlan(gif.planner);
        BeginReplay(Shell(), gif.command);
    }
    return static_cast<int>(left);
}
EMSCRIPTEN_KEEPALIVE int kz_gif_pictures() {
    return static_cast<int>(exports.gif.planner.timings.size());
}
EMSCRIPTEN_KEEPALIVE int kz_gif_frames() {
    return static_cast<int>(exports.gif.plan.frames.size());
}
EMSCRIPTEN_KEEPALIVE const uint32_t* kz_gif_palette() {
    return exports.gif.plan.palette.colors.data();
}
EMSCRIPTEN_KEEPALIVE int kz_gif_palette_size() {
    return static_cast<int>(exports.gif.plan.palette.colors.size());
}
EMSCRIPTEN_KEEPALIVE int kz_gif_transparent() {
    return exports.gif.plan.palette.transparent;
}
EMSCRIPTEN_KEEPALIVE int kz_gif_clears() {
    return exports.gif.plan.clearsEachFrame ? 1 : 0;
}
// Frame `i` as seven numbers: its picture, delay, rectangle (left, top, width, height) and 1
// for a repeat.
EMSCRIPTEN_KEEPALIVE const int32_t* kz_gif_frame(int i) {
    GifMaking& gif = exports.gif;
    if (i < 0 || static_cast<size_t>(i) >= gif.plan.frames.size()) return nullptr;
    const GifPlanFrame& f = gif.plan.frames[static_cast<size_t>(i)];
    const int32_t values[7] = {static_cast<int32_t>(f.picture),
                               static_cast<int32_t>(f.delay),
                               f.rect.left,
                               f.rect.top,
                               f.rect.width,
                               f.rect.height,
                               f.repeat ? 1 : 0};
    std::copy(values, values + 7, gif.frame);
    return gif.frame;
}
// Frame `i`'s rectangle of its picture as palette indices, both `scale` times larger (an
// opaque repeat: its one pixel).
EMSCRIPTEN_KEEPALIVE const uint8_t* kz_gif_indices(int i, int scale) {
    GifMaking& gif = exports.gif;
    if (i < 0 || static_cast<size_t>(i) >= gif.plan.frames.size() || scale < 1) return nullptr;
    const GifPlanFrame& f = gif.plan.frames[static_cast<size_t>(i)];
    if (!f.repeat) {
        ReplayToTick(Shell(), exports.capture.frameStartTicks[f.picture]);
        TakePicture(gif.picture);
    }
    if (f.repeat && !gif.plan.clearsEachFrame) scale = 1;
    const int w = f.rect.width * scale;
    gif.indices.resize(static_cast<size_t>(w) * f.rect.height * scale);
    for (int y = 0; y < f.rect.height; ++y) {
        uint8_t* row = &gif.indices[static_cast<size_t>(y) * scale * w];
        for (int x = 0; x < f.rect.width; ++x) {
            const uint32_t pixel =
                gif.picture[static_cast<size_t>(f.rect.top + y) * gif.plan.width + f.rect.left + x];
            std::fill_n(row + static_cast<ptrdiff_t>(x) * scale, scale,
                        GifIndex(gif.plan.palette, pixel));
        }
        for (int k = 1; k < scale; ++k)
            std::copy(row, row + w, row + static_cast<ptrdiff_t>(k) * w);
    }
    return gif.indices.data();
}
EMSCRIPTEN_KEEPALIVE int kz_capture_frames() {
    return static_cast<int>(exports.capture.frameStartTicks.size());
}
EMSCRIPTEN_KEEPALIVE double kz_capture_start(int frame) {
    if (frame < 0 || static_cast<size_t>(frame) >= exports.capture.frameStartTicks.size()) return 0;
    return static_cast<double>(exports.capture.frameStartTicks[static_cast<size_t>(frame)]);
}
EMSCRIPTEN_KEEPALIVE double kz_capture_total() {
    return static_cast<double>(exports.capture.totalTicks);
}
// The sheet of a command at `scale`, from a fresh panel: laid out (1; its size once scaled in
// kz_sheet_width and kz_sheet_height), or 0 when it does not parse, or 2 when it is too
// large (kz_sheet_refusal says why). kz_sheet_draw then gives its RGBA pixels, unscaled.
EMSCRIPTEN_KEEPALIVE int kz_sheet_layout(const char16_t* command, int length, int scale) {
    exports.sheet = SheetImage{};
    exports.sheetWidth = exports.sheetHeight = 0;
    if (LayOutWebSheet(Shell(), Text(command, length), scale < 1 ? 1 : scale, exports.sheetWidth,
                       exports.sheetHeight, exports.sheetRefusal))
        return 1;
    return exports.sheetRefusal.empty() ? 0 : 2;
}
// The game and the line of its notation whose windows give the next sheet its bands.
EMSCRIPTEN_KEEPALIVE void kz_sheet_windows(const char16_t* game, int gameLength,
                                           const char16_t* notation, int length) {
    SetWebSheetWindows(Shell(), Utf16ToUtf8(Text(game, gameLength)), Text(notation, length));
}
EMSCRIPTEN_KEEPALIVE const char* kz_sheet_refusal() {
    return exports.sheetRefusal.c_str();
}
EMSCRIPTEN_KEEPALIVE int kz_sheet_width() {
    return exports.sheetWidth;
}
EMSCRIPTEN_KEEPALIVE int kz_sheet_height() {
    return exports.sheetHeight;
}
EMSCRIPTEN_KEEPALIVE const uint8_t* kz_sheet_draw() {
    DrawWebSheet(Shell(), exports.sheet);
    return exports.sheet.rgba.data();
}
// Lets go of the pixels once the page has them.
EMSCRIPTEN_KEEPALIVE void kz_sheet_free() {
    exports.sheet = SheetImage{};
}
EMSCRIPTEN_KEEPALIVE void kz_replay_begin(const char16_t* command, int length) {
    BeginReplay(Shell(), Text(command, length));
}
EMSCRIPTEN_KEEPALIVE void kz_replay_to(double tick) {
    ReplayToTick(Shell(), static_cast<uint64_t>(tick));
}

// Live recording (web_shell.h): the letters of buttons 0..9 in order, then a tick at a time
// (1: kept and shown, 0: the command is full), then the command.
EMSCRIPTEN_KEEPALIVE void kz_live_begin(const char16_t* letters, int length) {
    BeginLiveRecording(Shell(), Text(letters, length));
}
EMSCRIPTEN_KEEPALIVE int kz_live_tick(int lever, int buttons) {
    return LiveRecordTick(Shell(), static_cast<uint32_t>(lever), static_cast<uint32_t>(buttons))
               ? 1
               : 0;
}
EMSCRIPTEN_KEEPALIVE const char* kz_live_end(int idle) {
    return Out(exports.recorded, EndLiveRecording(Shell(), idle != 0));
}
EMSCRIPTEN_KEEPALIVE void kz_live_view_begin() {
    BeginLiveView(Shell());
}
EMSCRIPTEN_KEEPALIVE void kz_live_show(int lever, int buttons) {
    ShowLiveTick(Shell(), static_cast<uint32_t>(lever), static_cast<uint32_t>(buttons));
}
// The outline of a transparent picture, in place: kz_outline_bytes gives room for its RGBA
// bytes, kz_outline draws the edge into them.
EMSCRIPTEN_KEEPALIVE uint8_t* kz_outline_bytes(int width, int height) {
    exports.outline.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    return exports.outline.data();
}
EMSCRIPTEN_KEEPALIVE void kz_outline(int width, int height) {
    if (exports.outline.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        OutlineRgba(exports.outline.data(), width, height);
}
EMSCRIPTEN_KEEPALIVE int kz_live_recording() {
    return LiveRecording(Shell()) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE double kz_live_ticks() {
    return static_cast<double>(LiveRecordedTicks(Shell()));
}

// The Notation choice: the games, and a line translated as one of them writes it. kz_translate
// gives 1 (translated), 0 (the line cannot be read: note -1 is its error) or -1 (no such game).
EMSCRIPTEN_KEEPALIVE int kz_games() {
    return static_cast<int>(WebGames().size());
}
EMSCRIPTEN_KEEPALIVE const char* kz_game_name(int i) {
    return Game(i).name.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* kz_game_about(int i) {
    return Game(i).about.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* kz_game_skin(int i) {
    return Game(i).skin.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* kz_game_letters(int i) {
    return Game(i).letters.c_str();
}
EMSCRIPTEN_KEEPALIVE int kz_translate(const char16_t* game, int gameLength,
                                      const char16_t* notation, int length) {
    TranslateForPage(Utf16ToUtf8(Text(game, gameLength)), Text(notation, length),
                     exports.translation);
    exports.translated = Utf16ToUtf8(exports.translation.command);
    if (!exports.translation.known) return -1;
    return exports.translation.failed ? 0 : 1;
}
EMSCRIPTEN_KEEPALIVE const char* kz_translation() {
    return exports.translated.c_str();
}
EMSCRIPTEN_KEEPALIVE int kz_translation_notes() {
    return static_cast<int>(exports.translation.notes.size());
}
EMSCRIPTEN_KEEPALIVE int kz_translation_notes_total() {
    return static_cast<int>(exports.translation.noteCount);
}
EMSCRIPTEN_KEEPALIVE int kz_translation_note_column(int i) {
    return static_cast<int>(TranslationNote(i).column);
}
EMSCRIPTEN_KEEPALIVE const char* kz_translation_note_text(int i) {
    return TranslationNote(i).text.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* kz_translation_note_line(int i) {
    return TranslationNote(i).line.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* kz_translation_note_caret(int i) {
    return TranslationNote(i).caret.c_str();
}

// Practice (web_practice.h): the reference from a command (its inputs' count, -1 when it does
// not parse), the attempt as runs of (tick, lever, buttons) written into
// kz_practice_runs(count), then judged. Inputs and rows are read as tables of int32:
// an input is (tick, kind 0 lever / 1 press / 2 release, value, lever, closing, slack early,
// slack late); a row is
// (verdict 0 on time / 1 early / 2 late / 3 missed / 4 extra, reference input, attempt input,
// offset, in, tick).
EMSCRIPTEN_KEEPALIVE int kz_practice_reference(const char16_t* command, int length,
                                               const char16_t* game, int gameLength,
                                               const char16_t* notation, int notationLength) {
    WebPractice& practice = practiceExports.practice;
    if (!SetPracticeReference(practice, Shell(), Text(command, length),
                              Utf16ToUtf8(Text(game, gameLength)), Text(notation, notationLength)))
        return -1;
    return static_cast<int>(practice.reference.inputs.size());
}
EMSCRIPTEN_KEEPALIVE double kz_practice_reference_end() {
    return static_cast<double>(practiceExports.practice.reference.timeline.end);
}
EMSCRIPTEN_KEEPALIVE double kz_practice_reference_first() {
    return static_cast<double>(practiceExports.practice.reference.firstTick);
}
EMSCRIPTEN_KEEPALIVE const char* kz_practice_button_name(int i) {
    return i >= 0 && i < 10 ? practiceExports.practice.reference.buttonNames[i].c_str() : "";
}
EMSCRIPTEN_KEEPALIVE const int32_t* kz_practice_reference_inputs() {
    const PracticeReference& reference = practiceExports.practice.reference;
    return PracticeInputTable(reference.inputs, reference.slack);
}
EMSCRIPTEN_KEEPALIVE int32_t* kz_practice_runs(int count) {
    practiceExports.runs.assign(count > 0 ? 3 * static_cast<size_t>(count) : 0, 0);
    return practiceExports.runs.data();
}
EMSCRIPTEN_KEEPALIVE int kz_practice_judge(double end) {
    const std::vector<int32_t>& runs = practiceExports.runs;
    HeldTimeline attempt;
    for (size_t i = 0; i + 2 < runs.size(); i += 3)
        attempt.runs.push_back({static_cast<uint64_t>(runs[i]), static_cast<uint32_t>(runs[i + 1]),
                                static_cast<uint32_t>(runs[i + 2])});
    attempt.end = static_cast<uint64_t>(end);
    const PracticeJudgement& judged = JudgePractice(practiceExports.practice, attempt);
    return static_cast<int>(judged.match.rows.size());
}
EMSCRIPTEN_KEEPALIVE int kz_practice_attempt_count() {
    return static_cast<int>(practiceExports.practice.judgement.attempt.size());
}
EMSCRIPTEN_KEEPALIVE const int32_t* kz_practice_attempt_inputs() {
    return PracticeInputTable(practiceExports.practice.judgement.attempt);
}
EMSCRIPTEN_KEEPALIVE const int32_t* kz_practice_rows() {
    std::vector<int32_t>& table = practiceExports.table;
    table.clear();
    for (const MatchedInput& row : practiceExports.practice.judgement.match.rows) {
        table.insert(table.end(), {static_cast<int32_t>(row.verdict), row.reference, row.attempt,
                                   static_cast<int32_t>(row.offset), row.in ? 1 : 0,
                                   static_cast<int32_t>(row.tick)});
    }
    return table.data();
}
EMSCRIPTEN_KEEPALIVE double kz_practice_shift() {
    return static_cast<double>(practiceExports.practice.judgement.match.shift);
}
// The names `game` gives panel buttons 0..9, joined by line breaks.
EMSCRIPTEN_KEEPALIVE const char* kz_game_button_names(const char16_t* game, int gameLength) {
    std::string joined;
    for (const std::string& name : GameButtonNames(Utf16ToUtf8(Text(game, gameLength))))
        joined += name + "\n";
    return Out(practiceExports.names, std::move(joined));
}
// The slack of a game's inputs: frames early (0) or late (1).
EMSCRIPTEN_KEEPALIVE int kz_practice_game_slack(int late) {
    return static_cast<int>(late ? kPracticeGameSlack.late : kPracticeGameSlack.early);
}
}  // extern "C"
