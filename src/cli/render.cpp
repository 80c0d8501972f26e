#include "cli/render.h"

#include <cstring>

#include "app/text.h"
#include "cli/cli_faces.h"
#include "display/panel.h"
#include "display/panel_compose.h"
#include "playback/host_window.h"
#include "playback/playback_control.h"
#include "playback/playback_state.h"
#include "playback/text_filter.h"
#include "script/event_list.h"

namespace {

// Decodes UTF-8 to UTF-16; false for malformed input.
bool Utf8ToUtf16(const std::string& in, std::u16string& out) {
    out.clear();
    for (size_t i = 0; i < in.size();) {
        unsigned char c = static_cast<unsigned char>(in[i]);
        uint32_t cp = 0;
        size_t n = 0;
        if (c < 0x80) {
            cp = c, n = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F, n = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F, n = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07, n = 4;
        } else {
            return false;
        }
        if (i + n > in.size()) return false;
        for (size_t k = 1; k < n; ++k) {
            unsigned char d = static_cast<unsigned char>(in[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        static const uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += n;
    }
    return true;
}

std::string Utf16ToUtf8(const char16_t* s) {
    std::string out;
    for (; *s; ++s) {
        uint32_t cp = *s;
        if (cp >= 0xD800 && cp <= 0xDBFF && s[1] >= 0xDC00 && s[1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[1] - 0xDC00);
            ++s;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

// The program's start as far as the panel is concerned: the text code page, the default
// filter set, the display with the skin, a reset state and the first composition.
void StartProgram(const SkinFile* skin, const char* skinName) {
    SetTextCodePage();
    LoadDefaultFilterSet(LoadText(30));
    TearDownDisplay();
    SetUpDisplay(nullptr);
    if (skin) UseSkin(skin, skinName ? skinName : "");
    ResetPlaybackState();
    std::memset(&shownState, 0, sizeof shownState);
    RecomposePanel();
}

std::vector<uint32_t> BackBufferPixels() {
    std::vector<uint32_t> pixels(static_cast<size_t>(backBuffer.width) * backBuffer.height);
    for (int y = 0; y < backBuffer.height; ++y) {
        std::memcpy(pixels.data() + static_cast<size_t>(y) * backBuffer.width,
                    PixelAt(backBuffer, 0, y),
                    static_cast<size_t>(backBuffer.width) * sizeof(uint32_t));
    }
    return pixels;
}

}  // namespace

std::string CommandTo932(const std::string& text) {
    std::u16string wide;
    if (!Utf8ToUtf16(text, wide)) return text;  // already multibyte text
    char* bytes = ToMultiByte(wide.c_str());
    if (!bytes) return std::string();
    std::string out(bytes);
    FreeText(bytes);
    return out;
}

std::string Utf8From932(const std::string& text932) {
    char16_t* wide = ToWide(text932.c_str());
    if (!wide) return std::string();
    std::string out = Utf16ToUtf8(wide);
    FreeText(wide);
    return out;
}

ParseOutcome CheckCommand(const std::string& command932) {
    cliHost.command932 = command932;
    char command[1025] = {};
    ReadCommandBox(nullptr, command, 1024);
    ParseOutcome outcome;
    SetTextCodePage();
    char16_t* wide = ToWide(command);
    if (!wide) {
        outcome.failed = true;
        return outcome;
    }
    outcome.failed = ParseScript(scriptContext, wide) != 0;
    FreeText(wide);
    outcome.error932 = scriptContext.errorText;
    outcome.listing932 = scriptContext.listingText;
    ClearEvents(scriptContext);
    return outcome;
}

ParseOutcome RenderCommand(const std::string& command932, const SkinFile* skin,
                           const char* skinName, Playback& playback, RenderProgress progress) {
    playback = Playback{};
    StartProgram(skin, skinName);
    playback.width = backBuffer.width;
    playback.height = backBuffer.height;

    cliHost.command932 = command932;
    cliHost.messagePane.clear();
    HostWindow window = &cliHost;
    TogglePlayback(window);
    ParseOutcome outcome;
    if (!playing && scriptContext.errorText[0]) {
        outcome.failed = true;
        outcome.error932 = scriptContext.errorText;
        return outcome;
    }
    outcome.listing932 = scriptContext.listingText;

    uint64_t tick = 0;
    uint64_t nextReport = 1u << 20;
    while (playing) {
        // A countdown tick only decrements the wait counter and draws nothing, so a run of
        // them is skipped at once; the tick that follows the wait is played as usual.
        if (playbackState.waitCounter > 0) {
            tick += playbackState.waitCounter;
            playbackState.waitCounter = 0;
        }
        ++tick;
        uint64_t presents = cliHost.presents;
        OnPlaybackTick(window, playbackSerial);
        if (cliHost.presents != presents) {
            std::vector<uint32_t> pixels = BackBufferPixels();
            if (playback.frames.empty() || playback.frames.back().pixels != pixels) {
                Frame frame;
                frame.startTick = tick;
                frame.pixels = std::move(pixels);
                playback.frames.push_back(std::move(frame));
            }
        }
        if (progress && tick >= nextReport) {
            progress(tick);
            nextReport = tick + (1u << 20);
        }
    }
    if (playback.frames.empty()) {
        // Nothing to play: the stop drew the idle panel at once.
        Frame frame;
        frame.startTick = 1;
        frame.pixels = BackBufferPixels();
        playback.frames.push_back(std::move(frame));
        tick = 1;
    }
    playback.totalTicks = tick;
    for (size_t i = 0; i < playback.frames.size(); ++i) {
        uint64_t end = i + 1 < playback.frames.size() ? playback.frames[i + 1].startTick : tick + 1;
        playback.frames[i].ticks = end - playback.frames[i].startTick;
    }
    ClearEvents(scriptContext);
    return outcome;
}

uint64_t PictureHash(const std::vector<uint32_t>& pixels) {
    uint64_t h = 1469598103934665603ull;
    for (uint32_t p : pixels) {
        for (int k = 0; k < 4; ++k) {
            h ^= (p >> (8 * k)) & 0xFF;
            h *= 1099511628211ull;
        }
    }
    return h;
}
