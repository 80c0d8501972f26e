// The web page's shell without a browser: the page's clock delivers ticks as the program's
// timer would, its GIF recording sees the frames that kazanami-cli records, and a skin file it
// is given replaces the skin in use only when the reader accepts it.
#include <gtest/gtest.h>


#include "cli/render.h"
#include "display/panel_compose.h"
#include "display/sprite_sheet.h"
#include "skin_test_files.h"
#include "web/web_shell.h"

namespace {

// Ticks until the playback stops, delivered in steps of `step`.
uint64_t TicksToStop(const std::u16string& command, uint64_t step) {
    StartWebShell();
    TogglePlayback(command);
    uint64_t ticks = 0;
    while (WebPlaying()) ticks += DeliverTicks(step);
    return ticks;
}

TEST(WebShell, DeliversTicksAsTheTimerWould) {
    const struct {
        std::u16string command;
        uint64_t ticks;
    } cases[] = {
        {u"2 3 6+A", 4}, {u"[10]", 12}, {u"..", 4}, {u"[2][3]", 7}, {u"\"T\" (A1 B2) 236A", 6},
        // A wait of a billion ticks: delivered at once, not one by one.
        {u"[999999999] 6", 1000000002},
    };
    for (const auto& c : cases) {
        for (uint64_t step : {1ull, 3ull, 1000000000000ull}) {
            if (c.ticks / step > 1000000) continue;  // a frame at a time over a long wait: real time
            SCOPED_TRACE(step);
            EXPECT_EQ(TicksToStop(c.command, step), c.ticks);
        }
    }
}

TEST(WebShell, TogglesLikeThePlayButton) {
    StartWebShell();
    EXPECT_EQ(WindowTitle(), "Kazanami");
    EXPECT_EQ(PlayButtonText(), ">");
    TogglePlayback(u"[100]");
    EXPECT_TRUE(WebPlaying());
    EXPECT_EQ(WindowTitle(), "Kazanami ->-");
    EXPECT_EQ(PlayButtonText(), "-");
    EXPECT_EQ(MessagePaneText(), "Wait(100)\r\n");
    TogglePlayback(u"6");  // stops; the box is not read
    EXPECT_FALSE(WebPlaying());
    EXPECT_EQ(WindowTitle(), "Kazanami");
    EXPECT_EQ(MessagePaneText(), "Wait(100)\r\n");
    TogglePlayback(u"(A1");
    EXPECT_EQ(MessagePaneText(), "Let clause does not end with ')'.");
}

TEST(WebShell, RecordsTheFramesKazanamiCliRecords) {
    for (const char* command : {"2 3 6+A", "\"Fireball\" (A1) #FF8000 \"x\" 2 3 6+A [30] _ 5a [20]",
                                "", "[5]", "#FF0000 _ #00FF00 \"a\""}) {
        SCOPED_TRACE(command);
        Playback cli;
        ASSERT_FALSE(RenderCommand(CommandText(command), nullptr, nullptr, cli).failed);
        Recording web;
        ASSERT_TRUE(RecordCommand(CommandText(command), web));
        std::vector<uint64_t> starts;
        for (const Frame& f : cli.frames) starts.push_back(f.startTick);
        EXPECT_EQ(web.frameStartTicks, starts);
        EXPECT_EQ(web.totalTicks, cli.totalTicks);
        // The replay shows each recorded picture.
        BeginReplay(CommandText(command));
        for (const Frame& f : cli.frames) {
            ReplayToTick(f.startTick);
            std::vector<uint32_t> pixels;
            const std::vector<uint8_t>& rgba = PanelRgba();
            for (size_t i = 0; i < rgba.size(); i += 4)
                pixels.push_back(uint32_t{rgba[i]} << 16 | uint32_t{rgba[i + 1]} << 8 | rgba[i + 2]);
            EXPECT_EQ(pixels, f.pixels) << "tick " << f.startTick;
        }
    }
    Recording failed;
    EXPECT_FALSE(RecordCommand(u"(A1", failed));
}

TEST(WebShell, ARefusedSkinFileKeepsTheSkinInUse) {
    StartWebShell();
    std::string reason;
    ASSERT_TRUE(UseSkinBytes(ReadFileVector(SkinPath("skin64.dll")), u"good.dll", reason));
    EXPECT_EQ(MessagePaneText(), "good.dll をロードしました。");
    DrawPendingCells();  // every cell of the skin, not only those the panel shows
    std::vector<uint32_t> sheet(spriteSheet.image.pixels,
                                spriteSheet.image.pixels + kSheetWidth * kSheetHeight);
    std::vector<uint8_t> cut = ReadFileVector(SkinPath("skin64.dll"));
    cut.resize(256);  // its headers point past the end
    const std::vector<uint8_t> refused[] = {cut, std::vector<uint8_t>(100, 0x41), {}};
    for (const auto& bytes : refused) {
        SCOPED_TRACE(bytes.size());
        EXPECT_FALSE(UseSkinBytes(bytes, u"bad.dll", reason));
        EXPECT_FALSE(reason.empty());
        EXPECT_EQ(MessagePaneText(), "bad.dll のロードに失敗しました。");
        EXPECT_STREQ(skinState.currentSkinName, "good.dll");
        DrawPendingCells();
        EXPECT_EQ(std::vector<uint32_t>(spriteSheet.image.pixels,
                                        spriteSheet.image.pixels + kSheetWidth * kSheetHeight),
                  sheet);
    }
    UseDefaultSkin();
    EXPECT_EQ(MessagePaneText(), "デフォルトをロードしました。");
    EXPECT_STREQ(skinState.currentSkinName, "");
}

}  // namespace
