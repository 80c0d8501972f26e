// The web shell's functions as the page's JavaScript calls them (kazanami.js, built by
// emscripten). Texts come in as UTF-16 (pointer and length in units) and go out as UTF-8,
// valid until the next call of the same function. Pictures are RGBA bytes in the module's
// memory, valid until the next call that draws.
#include <emscripten.h>

#include <cstdint>
#include <string>
#include <vector>

#include "playback/gif_timing.h"
#include "text/utf8.h"
#include "web/web_shell.h"

namespace {

#include "sample_skin.inc"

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
    const std::vector<ListingWarning>& all = ListingWarnings();
    return i >= 0 && static_cast<size_t>(i) < all.size() ? all[static_cast<size_t>(i)] : kNone;
}

std::string message, title, button, played, reason;
Recording recording;
SheetImage sheet;
std::vector<uint32_t> gifPlan;

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void kz_start() {
    StartWebShell();
}
EMSCRIPTEN_KEEPALIVE void kz_toggle(const char16_t* command, int length) {
    TogglePlayback(Text(command, length));
}
EMSCRIPTEN_KEEPALIVE void kz_play(const char16_t* command, int length) {
    PlayWebCommand(Text(command, length));
}
EMSCRIPTEN_KEEPALIVE void kz_stop() {
    StopWebPlayback();
}
EMSCRIPTEN_KEEPALIVE int kz_playing() {
    return WebPlaying() ? 1 : 0;
}
// Tick counts travel as doubles: exact up to 2^53.
EMSCRIPTEN_KEEPALIVE double kz_deliver(double ticks) {
    return static_cast<double>(DeliverTicks(static_cast<uint64_t>(ticks)));
}
EMSCRIPTEN_KEEPALIVE const char* kz_message() {
    return Out(message, MessagePaneText());
}
EMSCRIPTEN_KEEPALIVE const char* kz_title() {
    return Out(title, WindowTitle());
}
EMSCRIPTEN_KEEPALIVE const char* kz_button() {
    return Out(button, PlayButtonText());
}
EMSCRIPTEN_KEEPALIVE const char* kz_played_text(const char16_t* command, int length) {
    return Out(played, Utf16ToUtf8(PlayedText(Text(command, length))));
}

// The warnings of the command last played; their texts stay valid until the next play or
// skin change.
EMSCRIPTEN_KEEPALIVE double kz_warnings_serial() {
    return static_cast<double>(ListingWarningsSerial());
}
EMSCRIPTEN_KEEPALIVE int kz_warnings() {
    return static_cast<int>(ListingWarnings().size());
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

EMSCRIPTEN_KEEPALIVE int kz_use_skin(const uint8_t* bytes, int size, const char16_t* name,
                                     int nameLength) {
    std::vector<uint8_t> copy(bytes, bytes + (size > 0 ? size : 0));
    reason.clear();
    return UseSkinBytes(std::move(copy), Text(name, nameLength), reason) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int kz_use_sample_skin() {
    std::vector<uint8_t> copy(std::begin(kSampleSkin), std::end(kSampleSkin));
    reason.clear();
    return UseSkinBytes(std::move(copy), kSampleSkinName, reason) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void kz_use_default_skin() {
    UseDefaultSkin();
}
EMSCRIPTEN_KEEPALIVE const char* kz_reason() {
    return reason.c_str();
}

EMSCRIPTEN_KEEPALIVE const uint8_t* kz_panel_rgba() {
    return PanelRgba().data();
}
EMSCRIPTEN_KEEPALIVE int kz_panel_width() {
    return PanelWidth();
}
EMSCRIPTEN_KEEPALIVE int kz_panel_height() {
    return PanelHeight();
}
EMSCRIPTEN_KEEPALIVE double kz_presents() {
    return static_cast<double>(PanelPresents());
}

// Recording for the GIF: the frames' start ticks, then the GIF's plan as triples of
// (frame, delay in hundredths, 1 for a repeat of the frame before that only extends it), with
// ticks of 1/60 s when `ticksPerSecond` is 60, else the program's 16 ms.
EMSCRIPTEN_KEEPALIVE int kz_record(const char16_t* command, int length, double ticksPerSecond) {
    if (!RecordCommand(Text(command, length), recording)) return 0;
    gifPlan.clear();
    const TickRate rate = ticksPerSecond == 60 ? kVideoTickRate : kProgramTickRate;
    for (const GifFrameTiming& t :
         GifTimings(recording.frameStartTicks, recording.totalTicks, rate)) {
        bool first = true;
        for (uint64_t delay = t.delay; delay > 0; first = false) {
            uint32_t part = NextGifDelayPart(delay);
            gifPlan.insert(gifPlan.end(), {static_cast<uint32_t>(t.frame), part, first ? 0u : 1u});
            delay -= part;
        }
    }
    return 1;
}
EMSCRIPTEN_KEEPALIVE int kz_record_frames() {
    return static_cast<int>(recording.frameStartTicks.size());
}
EMSCRIPTEN_KEEPALIVE double kz_record_start(int frame) {
    if (frame < 0 || static_cast<size_t>(frame) >= recording.frameStartTicks.size()) return 0;
    return static_cast<double>(recording.frameStartTicks[static_cast<size_t>(frame)]);
}
EMSCRIPTEN_KEEPALIVE double kz_record_total() {
    return static_cast<double>(recording.totalTicks);
}
EMSCRIPTEN_KEEPALIVE const uint32_t* kz_gif_plan() {
    return gifPlan.data();
}
EMSCRIPTEN_KEEPALIVE int kz_gif_plan_entries() {
    return static_cast<int>(gifPlan.size() / 3);
}
// The sheet of a command at `scale`, from a fresh panel: 0 when it does not parse.
EMSCRIPTEN_KEEPALIVE int kz_sheet(const char16_t* command, int length, int scale) {
    return MakeSheet(Text(command, length), scale < 1 ? 1 : scale, sheet) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE const uint8_t* kz_sheet_rgba() {
    return sheet.rgba.data();
}
EMSCRIPTEN_KEEPALIVE int kz_sheet_width() {
    return sheet.width;
}
EMSCRIPTEN_KEEPALIVE int kz_sheet_height() {
    return sheet.height;
}
EMSCRIPTEN_KEEPALIVE void kz_replay_begin(const char16_t* command, int length) {
    BeginReplay(Text(command, length));
}
EMSCRIPTEN_KEEPALIVE void kz_replay_to(double tick) {
    ReplayToTick(static_cast<uint64_t>(tick));
}

}  // extern "C"
