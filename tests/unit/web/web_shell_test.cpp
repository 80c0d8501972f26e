// The web page's shell without a browser: the page's clock delivers ticks as the program's
// timer would, its GIF recording sees the frames that kazanami-cli records, its sheet is
// kazanami-cli's, a skin file it is given replaces the skin in use only when the reader
// accepts it, and the warnings it gives are those of the command played, for as long as its
// listing is shown.
#include <gtest/gtest.h>

#include <algorithm>

#include "cli/render.h"
#include "display/combo_sheet.h"
#include "display/panel_compose.h"
#include "display/picture.h"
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
        {u"2 3 6+A", 4},
        {u"[10]", 12},
        {u"..", 4},
        {u"[2][3]", 7},
        {u"\"T\" (A1 B2) 236A", 6},
        // A wait of a billion ticks: delivered at once, not one by one.
        {u"[999999999] 6", 1000000002},
    };
    for (const auto& c : cases) {
        for (uint64_t step : {1ull, 3ull, 1000000000000ull}) {
            if (c.ticks / step > 1000000)
                continue;  // a frame at a time over a long wait: real time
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
                pixels.push_back(uint32_t{rgba[i]} << 16 | uint32_t{rgba[i + 1]} << 8 |
                                 rgba[i + 2]);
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

// The page's sheet against kazanami-cli's steps, layout and drawing at the same scale, with the
// default skin and with a skin file, which the page keeps for its fresh panel.
TEST(WebShell, TheSheetIsKazanamiClisSheet) {
    SkinFile skin;
    std::string error;
    ASSERT_TRUE(OpenSkinFile(SkinPath("skin64.dll").c_str(), skin, error)) << error;
    const char* commands[] = {"\"Fireball\" (A1) #FF8000 \"Go\" 2 3 6+A [30] _ 5a [20]",
                              "(A1 B2 C3) 6+A+B+C 4abc 2 8 2 8 2 8 2 8 2 8 2 8 2 8", ""};
    for (bool skinned : {false, true}) {
        for (const char* command : commands) {
            for (int scale : {1, 3}) {
                SCOPED_TRACE(std::string(command) + (skinned ? " skinned " : " ") +
                             std::to_string(scale));
                ComboSteps steps;
                ASSERT_FALSE(RecordSteps(CommandText(command), skinned ? &skin : nullptr,
                                         "skin64.dll", steps)
                                 .failed);
                SheetPicture cli =
                    DrawComboSheet(LayOutSheet(steps, kSheetDefaultWidth / scale), false);

                StartWebShell();
                std::string reason;
                if (skinned) {
                    ASSERT_TRUE(UseSkinBytes(ReadFileVector(SkinPath("skin64.dll")), u"skin64.dll",
                                             reason));
                } else {
                    UseDefaultSkin();
                }
                int width = 0, height = 0;
                std::string refusal;
                ASSERT_TRUE(LayOutWebSheet(CommandText(command), scale, width, height, refusal));
                EXPECT_EQ(width, cli.width * scale);
                EXPECT_EQ(height, cli.height * scale);
                EXPECT_EQ(refusal, "");
                // Drawn unscaled: the page enlarges it.
                SheetImage page;
                DrawWebSheet(page);
                EXPECT_EQ(page.width, cli.width);
                EXPECT_EQ(page.height, cli.height);
                std::vector<uint32_t> pixels;
                for (size_t i = 0; i < page.rgba.size(); i += 4) {
                    pixels.push_back(uint32_t{page.rgba[i + 3]} << 24 |
                                     uint32_t{page.rgba[i]} << 16 |
                                     uint32_t{page.rgba[i + 1]} << 8 | page.rgba[i + 2]);
                }
                EXPECT_TRUE(pixels == cli.argb);
                // Drawn once: the layout is not kept.
                DrawWebSheet(page);
                EXPECT_EQ(page.width, 0);
                EXPECT_TRUE(page.rgba.empty());
            }
        }
    }
    UseDefaultSkin();
    int width = 0, height = 0;
    std::string refusal;
    EXPECT_FALSE(LayOutWebSheet(u"(A1", 2, width, height, refusal));
    EXPECT_EQ(MessagePaneText(), "Let clause does not end with ')'.");
    EXPECT_EQ(refusal, "");
    SheetImage none;
    DrawWebSheet(none);
    EXPECT_TRUE(none.rgba.empty());
}

// A sheet past the size rule is refused before it is drawn, with kazanami-cli's reason; one
// laid out before is not drawn after it.
TEST(WebShell, ASheetTooLargeIsRefusedBeforeItIsDrawn) {
    StartWebShell();
    UseDefaultSkin();
    int width = 0, height = 0;
    std::string refusal;
    ASSERT_TRUE(LayOutWebSheet(u"6", 2, width, height, refusal));
    // Each step alone in its row at the largest scale that leaves room for one.
    std::u16string alternating;
    for (int i = 0; i < 1000; ++i) alternating += i % 2 ? u'2' : u'8';
    EXPECT_FALSE(LayOutWebSheet(alternating, 32, width, height, refusal));
    EXPECT_EQ(refusal, "the sheet would be " + std::to_string(width) + "x" +
                           std::to_string(height) +
                           " pixels, more than the 100 million a PNG sheet may have");
    EXPECT_GT(uint64_t(width) * height, kSheetMaxPixels);
    SheetImage none;
    DrawWebSheet(none);
    EXPECT_TRUE(none.rgba.empty());
}

std::string Repeat(const std::string& text, size_t times) {
    std::string out;
    for (size_t i = 0; i < times; ++i) out += text;
    return out;
}

// Each warning as "COLUMN: TEXT", the line and the caret, one a line.
std::string Described(const std::vector<ListingWarning>& warnings) {
    std::string out;
    for (const ListingWarning& w : warnings)
        out += std::to_string(w.column) + ": " + w.text + "\n" + w.line + "\n" + w.caret + "\n";
    return out;
}

TEST(WebShell, WarnsOfWhatIsPlayed) {
    const std::string skipped = ": '>' means nothing here and is skipped\n";
    const std::string zero = ": '0' is no lever direction and does nothing (5 is neutral)\n";
    const std::u16string sixes(1022, u'6');
    // A title of 510 wide characters: 1020 bytes in code page 932, but 510 units.
    const std::u16string title = u"\"" + std::u16string(510, u'あ') + u"\"";
    const std::string title8 = "\"" + Repeat("あ", 510) + "\"";
    const struct {
        const char* what;
        std::u16string command;
        std::string warnings;
    } cases[] = {
        {"a warning", u"5L > 5M", "4" + skipped + "5L > 5M\n   ^\n"},
        {"none for a command written as meant", u"\"T\" (A1) 2 3 6+A", ""},
        {"none for an error", u"(A1 2", ""},
        {"the first line only", u"236p\n5L > 5M 0",
         "4: 'p' releases button 0, which is not held here\n236p\n   ^\n"},
        {"columns count characters", u"\"波動拳\" 6 >",
         "9" + skipped + "\"波動拳\" 6 >\n           ^\n"},
        {"the last byte the box keeps", sixes + u"0",
         "1023" + zero + std::string(1022, '6') + "0\n" + std::string(1022, ' ') + "^\n"},
        {"the byte after it", sixes + u"60", ""},
        {"the box counts code page 932 bytes", title + u"0",
         "513" + zero + title8 + "0\n" + std::string(1022, ' ') + "^\n"},
        {"whole characters of them", title + u" 0", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartWebShell();
        PlayWebCommand(c.command);
        EXPECT_EQ(Described(ListingWarnings()), c.warnings);
    }
}

TEST(WebShell, PlacesTheParseErrorAsKazanamiCliCheckDoes) {
    const struct {
        const char* what;
        std::u16string command;
        std::string described;  // "UNIT COLUMN: TEXT", the line and the caret; empty: no error
    } cases[] = {
        {"in a Let clause", u"(A1 2",
         "4 5: Illegal occurrence of '2' within Let clause.\n(A1 2\n    ^"},
        {"in a Wait clause, after a character that code page 932 lacks", u"236p \u2603 [12 6",
         "11 12: Illegal occurrence of '6' within Wait clause.\n236p ? [12 6\n           ^"},
        {"columns count characters, carets cells", u"abc \"波動拳 [",
         "4 5: Unterminated string.\nabc \"波動拳 [\n    ^"},
        {"an open clause at its start, of the first line", u"(A1 B\n6",
         "0 1: Let clause does not end with ')'.\n(A1 B\n^"},
        {"none for a command that parses", u"5L > 5M", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartWebShell();
        PlayWebCommand(c.command);
        const ListingError& e = ParseErrorPlace();
        std::string described;
        if (e.failed) {
            ASSERT_TRUE(e.placed);
            described = std::to_string(e.unit) + " " + std::to_string(e.column) + ": " + e.text +
                        "\n" + e.line + "\n" + e.caret;
        }
        EXPECT_EQ(described, c.described);
    }
    // A skin's message in the pane takes the error away, as it takes the warnings.
    PlayWebCommand(u"(A1 2");
    EXPECT_TRUE(ParseErrorPlace().failed);
    std::string reason;
    EXPECT_FALSE(UseSkinBytes({}, u"bad.dll", reason));
    EXPECT_FALSE(ParseErrorPlace().failed);
}

// The overlay view's two panels: composed over black, only the panel's background differs from
// the panel over white: its fill and the icons' transparent pixels (white there, black here)
// and their edges blended with it (one colour over white and over black lifts every channel
// alike). The icons' own white, the glyphs and a coloured caption stay. (A skin's icon may also
// invert what is under it; the default icons do not.)
TEST(WebShell, OverBlackOnlyThePanelsBackgroundChanges) {
    const std::u16string command = u"\"Title\" (A1 B2) #FF8000 \"Go\" 6+A 2B 4a 8b 6 2 _ 4 8";
    std::string reason;
    for (const char* skin : {"", "skin64.dll"}) {
        SCOPED_TRACE(skin);
        std::vector<uint8_t> pictures[2];
        for (uint32_t fill : {kWhitePixel, 0u}) {
            SetPanelFill(fill);
            StartWebShell();
            if (*skin) {
                ASSERT_TRUE(UseSkinBytes(ReadFileVector(SkinPath(skin)), u"skin.dll", reason));
            } else {
                UseDefaultSkin();
            }
            // Held on its caption, then at its end.
            PlayWebCommand(command);
            DeliverTicks(3);
            std::vector<uint8_t> held = PanelRgba();
            DeliverTicks(100);
            held.insert(held.end(), PanelRgba().begin(), PanelRgba().end());
            pictures[fill == 0] = held;
        }
        SetPanelFill(kWhitePixel);
        const std::vector<uint8_t>& white = pictures[0];
        const std::vector<uint8_t>& black = pictures[1];
        ASSERT_EQ(white.size(), black.size());
        size_t background = 0, blended = 0, inverted = 0, iconWhite = 0, other = 0;
        for (size_t i = 0; i < white.size(); i += 4) {
            int least = 255, most = -255;
            for (int c = 0; c < 3; ++c) {
                const int lift = white[i + c] - black[i + c];
                least = std::min(least, lift);
                most = std::max(most, lift);
            }
            if (most == 0 && least == 0) {
                const bool isWhite = white[i] == 255 && white[i + 1] == 255 && white[i + 2] == 255;
                ++(isWhite ? iconWhite : other);
            } else if (least == 255) {
                ++background;
            } else if (least > 0 && most - least <= 2) {
                ++blended;
            } else {
                ++inverted;
            }
        }
        // The gap left of the lever, the title strip's ground and the corner are background.
        const size_t width = static_cast<size_t>(PanelWidth());
        for (size_t at : {50 * width + 2, 5 * width + 205, 90 * width + 300}) {
            EXPECT_EQ(white[4 * at], 255) << at;
            EXPECT_EQ(black[4 * at], 0) << at;
        }
        EXPECT_GT(background, white.size() / 8);
        EXPECT_GT(other, 1000u);
        if (!*skin) {
            EXPECT_GT(iconWhite, 200u);  // the default buttons' white tops
            EXPECT_EQ(inverted, 0u);
        } else {
            EXPECT_GT(blended, 0u);  // its icons' soft edges
        }
    }
}

TEST(WebShell, KeepsTheWarningsWhileTheListingShows) {
    StartWebShell();
    std::string reason;
    uint64_t serial = ListingWarningsSerial();
    auto changed = [&serial] {
        bool is = ListingWarningsSerial() != serial;
        serial = ListingWarningsSerial();
        return is;
    };
    PlayWebCommand(u"[100] 5L > 5M");
    EXPECT_TRUE(changed());
    EXPECT_EQ(ListingWarnings().size(), 1u);
    TogglePlayback(u"6");  // stops: the listing stays, and so do its warnings
    EXPECT_FALSE(WebPlaying());
    EXPECT_FALSE(changed());
    EXPECT_EQ(ListingWarnings().size(), 1u);
    UseDefaultSkin();  // already in use: the pane keeps the listing
    EXPECT_EQ(ListingWarnings().size(), 1u);

    // The same command again is a new set all the same.
    PlayWebCommand(u"5L > 5M");
    EXPECT_TRUE(changed());
    ASSERT_TRUE(UseSkinBytes(ReadFileVector(SkinPath("skin64.dll")), u"good.dll", reason));
    EXPECT_TRUE(changed());
    EXPECT_TRUE(ListingWarnings().empty());
    PlayWebCommand(u"5L > 5M");
    EXPECT_FALSE(UseSkinBytes({}, u"bad.dll", reason));
    EXPECT_TRUE(ListingWarnings().empty());
    PlayWebCommand(u"5L > 5M");
    UseDefaultSkin();
    EXPECT_TRUE(ListingWarnings().empty());
    PlayWebCommand(u"5L > 5M");
    PlayWebCommand(u"(A1 2");
    EXPECT_TRUE(ListingWarnings().empty());
    PlayWebCommand(u"5L > 5M");
    StartWebShell();
    EXPECT_TRUE(ListingWarnings().empty());
}

}  // namespace
