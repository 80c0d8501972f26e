// The web page's shell without a browser: the page's clock delivers ticks as the program's
// timer would, its GIF capture sees the frames that kazanami-cli captures, its sheet is
// kazanami-cli's, a skin file it is given replaces the skin in use only when the reader
// accepts it, and the warnings it gives are those of the command played, for as long as its
// listing is shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>

#include "cli/render.h"
#include "display/combo_sheet.h"
#include "display/panel_compose.h"
#include "display/picture.h"
#include "display/sprite_sheet.h"
#include "playback/playback_state.h"
#include "script/input_windows.h"
#include "script/notation.h"
#include "script/record_command.h"
#include "skin_test_files.h"
#include "skinfile/builtin_skins.h"
#include "web/web_shell.h"

namespace {

// The page's program these tests drive.
WebShell page;

// Ticks until the playback stops, delivered in steps of `step`.
uint64_t TicksToStop(const std::u16string& command, uint64_t step) {
    StartWebShell(page);
    TogglePlayback(page, command);
    uint64_t ticks = 0;
    while (WebPlaying(page)) ticks += DeliverTicks(page, step);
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
    StartWebShell(page);
    EXPECT_EQ(WindowTitle(page), "Kazanami");
    EXPECT_EQ(PlayButtonText(page), ">");
    TogglePlayback(page, u"[100]");
    EXPECT_TRUE(WebPlaying(page));
    EXPECT_EQ(WindowTitle(page), "Kazanami ->-");
    EXPECT_EQ(PlayButtonText(page), "-");
    EXPECT_EQ(MessagePaneText(page), "Wait(100)\r\n");
    TogglePlayback(page, u"6");  // stops; the box is not read
    EXPECT_FALSE(WebPlaying(page));
    EXPECT_EQ(WindowTitle(page), "Kazanami");
    EXPECT_EQ(MessagePaneText(page), "Wait(100)\r\n");
    TogglePlayback(page, u"(A1");
    EXPECT_EQ(MessagePaneText(page), "Let clause does not end with ')'.");
}

TEST(WebShell, CapturesTheFramesKazanamiCliCaptures) {
    for (const char* command : {"2 3 6+A", "\"Fireball\" (A1) #FF8000 \"x\" 2 3 6+A [30] _ 5a [20]",
                                "", "[5]", "#FF0000 _ #00FF00 \"a\""}) {
        SCOPED_TRACE(command);
        Playback cli;
        ASSERT_FALSE(RenderCommand(CommandText(command), nullptr, nullptr, cli).failed);
        Capture web;
        ASSERT_TRUE(CaptureCommand(page, CommandText(command), web));
        std::vector<uint64_t> starts;
        for (const Frame& f : cli.frames) starts.push_back(f.startTick);
        EXPECT_EQ(web.frameStartTicks, starts);
        EXPECT_EQ(web.totalTicks, cli.totalTicks);
        // The replay shows each captured picture.
        BeginReplay(page, CommandText(command));
        for (const Frame& f : cli.frames) {
            ReplayToTick(page, f.startTick);
            std::vector<uint32_t> pixels;
            const std::vector<uint8_t>& rgba = PanelRgba(page);
            for (size_t i = 0; i < rgba.size(); i += 4)
                pixels.push_back(uint32_t{rgba[i]} << 16 | uint32_t{rgba[i + 1]} << 8 |
                                 rgba[i + 2]);
            EXPECT_EQ(pixels, f.pixels) << "tick " << f.startTick;
        }
    }
    Capture failed;
    EXPECT_FALSE(CaptureCommand(page, u"(A1", failed));
}

TEST(WebShell, ARefusedSkinFileKeepsTheSkinInUse) {
    StartWebShell(page);
    std::string reason;
    ASSERT_TRUE(UseSkinBytes(page, ReadFileVector(SkinPath("skin64.dll")), u"good.dll", reason));
    EXPECT_EQ(MessagePaneText(page), "good.dll をロードしました。");
    DrawPendingCells(page.player.panel);  // every cell of the skin, not only those the panel shows
    std::vector<uint32_t> sheet(page.player.panel.sheet.image.pixels,
                                page.player.panel.sheet.image.pixels + kSheetWidth * kSheetHeight);
    std::vector<uint8_t> cut = ReadFileVector(SkinPath("skin64.dll"));
    cut.resize(256);  // its headers point past the end
    const std::vector<uint8_t> refused[] = {cut, std::vector<uint8_t>(100, 0x41), {}};
    for (const auto& bytes : refused) {
        SCOPED_TRACE(bytes.size());
        EXPECT_FALSE(UseSkinBytes(page, bytes, u"bad.dll", reason));
        EXPECT_FALSE(reason.empty());
        EXPECT_EQ(MessagePaneText(page), "bad.dll のロードに失敗しました。");
        EXPECT_STREQ(page.player.panel.skin.currentSkinName, "good.dll");
        DrawPendingCells(page.player.panel);
        EXPECT_EQ(std::vector<uint32_t>(
                      page.player.panel.sheet.image.pixels,
                      page.player.panel.sheet.image.pixels + kSheetWidth * kSheetHeight),
                  sheet);
    }
    UseDefaultSkin(page);
    EXPECT_EQ(MessagePaneText(page), "デフォルトをロードしました。");
    EXPECT_STREQ(page.player.panel.skin.currentSkinName, "");
}

// The skin menu's built-in skins: each is its DLL, used as that file dropped would be.
TEST(WebShell, OffersTheBuiltInSkinsAsTheirFiles) {
    StartWebShell(page);
    std::vector<OfferedSkin> offered = BuiltinSkinChoices();
    ASSERT_EQ(offered.size(), BuiltinSkinCount());
    std::string reason;
    for (size_t i = 0; i < offered.size(); ++i) {
        const BuiltinSkin b = BuiltinSkinAt(i);
        SCOPED_TRACE(b.name);
        EXPECT_EQ(offered[i].name, b.name);
        EXPECT_FALSE(offered[i].family.empty());
        ASSERT_TRUE(UseBuiltinSkin(page, b.name));
        EXPECT_EQ(MessagePaneText(page), b.fileName + " をロードしました。");
        EXPECT_STREQ(page.player.panel.skin.currentSkinName, b.fileName.c_str());
        DrawPendingCells(page.player.panel);
        std::vector<uint32_t> sheet(
            page.player.panel.sheet.image.pixels,
            page.player.panel.sheet.image.pixels + kSheetWidth * kSheetHeight);
        UseDefaultSkin(page);
        ASSERT_TRUE(UseSkinBytes(page,
                                 ReadFileVector(std::string(KZ_PLUGIN_DIR) + "/" + b.fileName),
                                 u"dropped.dll", reason));
        DrawPendingCells(page.player.panel);
        EXPECT_TRUE(sheet == std::vector<uint32_t>(page.player.panel.sheet.image.pixels,
                                                   page.player.panel.sheet.image.pixels +
                                                       kSheetWidth * kSheetHeight));
    }
    EXPECT_EQ(offered[1].family.rfind("Street Fighter 6", 0), 0u);
    // A name that is none of them changes nothing.
    EXPECT_FALSE(UseBuiltinSkin(page, "sf6.dll"));
    EXPECT_FALSE(UseBuiltinSkin(page, ""));
    EXPECT_STREQ(page.player.panel.skin.currentSkinName, "dropped.dll");
    UseDefaultSkin(page);
}

// The page's sheet against kazanami-cli's steps, layout and drawing at the same scale, with the
// default skin and with a skin file, which the page keeps for its fresh panel.
// The page's pixels of a sheet laid out now, as 0xAARRGGBB.
std::vector<uint32_t> WebSheetPixels(const std::u16string& command) {
    int width = 0, height = 0;
    std::string refusal;
    EXPECT_TRUE(LayOutWebSheet(page, command, 1, width, height, refusal));
    SheetImage image;
    DrawWebSheet(page, image);
    std::vector<uint32_t> pixels;
    for (size_t i = 0; i < image.rgba.size(); i += 4)
        pixels.push_back(uint32_t{image.rgba[i + 3]} << 24 | uint32_t{image.rgba[i]} << 16 |
                         uint32_t{image.rgba[i + 1]} << 8 | image.rgba[i + 2]);
    return pixels;
}

TEST(WebShell, ASheetWithAGamesWindowsHasKazanamiClisBands) {
    GameProfile sf6;
    ASSERT_TRUE(FindBuiltinProfile("sf6", sf6));
    const std::u16string line = u"5LP, 5MP xx 623HP";
    NotationTranslation t;
    TranslateNotation(sf6, line, t);
    ASSERT_FALSE(t.failed);
    ComboSteps steps;
    Player cliPlayer;
    ASSERT_FALSE(CaptureSteps(cliPlayer, t.command, nullptr, "", steps).failed);
    SheetLayout layout = LayOutSheet(steps, kSheetDefaultWidth);
    const SheetPicture plain = DrawComboSheet(cliPlayer.panel, layout, false);
    WindowJudgement judged;
    JudgeNotationWindows(sf6, line, t.command, judged);
    AddSlackBands(layout, SlackOfSteps(steps, judged.slack));
    const SheetPicture banded = DrawComboSheet(cliPlayer.panel, layout, false);
    ASSERT_FALSE(banded.argb == plain.argb);

    StartWebShell(page);
    UseDefaultSkin(page);
    SetWebSheetWindows(page, "sf6", line);
    EXPECT_TRUE(WebSheetPixels(t.command) == banded.argb);
    // For that one sheet: the next has no bands, nor has one of a game the page lacks.
    EXPECT_TRUE(WebSheetPixels(t.command) == plain.argb);
    SetWebSheetWindows(page, "sf7", line);
    EXPECT_TRUE(WebSheetPixels(t.command) == plain.argb);
}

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
                Player cliPlayer;
                ASSERT_FALSE(CaptureSteps(cliPlayer, CommandText(command),
                                          skinned ? &skin : nullptr, "skin64.dll", steps)
                                 .failed);
                SheetPicture cli = DrawComboSheet(
                    cliPlayer.panel, LayOutSheet(steps, kSheetDefaultWidth / scale), false);

                StartWebShell(page);
                std::string reason;
                if (skinned) {
                    ASSERT_TRUE(UseSkinBytes(page, ReadFileVector(SkinPath("skin64.dll")),
                                             u"skin64.dll", reason));
                } else {
                    UseDefaultSkin(page);
                }
                int width = 0, height = 0;
                std::string refusal;
                ASSERT_TRUE(
                    LayOutWebSheet(page, CommandText(command), scale, width, height, refusal));
                EXPECT_EQ(width, cli.width * scale);
                EXPECT_EQ(height, cli.height * scale);
                EXPECT_EQ(refusal, "");
                // Drawn unscaled: the page enlarges it.
                SheetImage image;
                DrawWebSheet(page, image);
                EXPECT_EQ(image.width, cli.width);
                EXPECT_EQ(image.height, cli.height);
                std::vector<uint32_t> pixels;
                for (size_t i = 0; i < image.rgba.size(); i += 4) {
                    pixels.push_back(uint32_t{image.rgba[i + 3]} << 24 |
                                     uint32_t{image.rgba[i]} << 16 |
                                     uint32_t{image.rgba[i + 1]} << 8 | image.rgba[i + 2]);
                }
                EXPECT_TRUE(pixels == cli.argb);
                // Drawn once: the layout is not kept.
                DrawWebSheet(page, image);
                EXPECT_EQ(image.width, 0);
                EXPECT_TRUE(image.rgba.empty());
            }
        }
    }
    UseDefaultSkin(page);
    int width = 0, height = 0;
    std::string refusal;
    EXPECT_FALSE(LayOutWebSheet(page, u"(A1", 2, width, height, refusal));
    EXPECT_EQ(MessagePaneText(page), "Let clause does not end with ')'.");
    EXPECT_EQ(refusal, "");
    SheetImage none;
    DrawWebSheet(page, none);
    EXPECT_TRUE(none.rgba.empty());
}

// A sheet past the size rule is refused before it is drawn, with kazanami-cli's reason; one
// laid out before is not drawn after it.
TEST(WebShell, ASheetTooLargeIsRefusedBeforeItIsDrawn) {
    StartWebShell(page);
    UseDefaultSkin(page);
    int width = 0, height = 0;
    std::string refusal;
    ASSERT_TRUE(LayOutWebSheet(page, u"6", 2, width, height, refusal));
    // Each step alone in its row at the largest scale that leaves room for one.
    std::u16string alternating;
    for (int i = 0; i < 1000; ++i) alternating += i % 2 ? u'2' : u'8';
    EXPECT_FALSE(LayOutWebSheet(page, alternating, 32, width, height, refusal));
    EXPECT_EQ(refusal, "the sheet would be " + std::to_string(width) + "x" +
                           std::to_string(height) +
                           " pixels, more than the 100 million a PNG sheet may have");
    EXPECT_GT(uint64_t(width) * height, kSheetMaxPixels);
    SheetImage none;
    DrawWebSheet(page, none);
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
        {"a warning", u"(L1 M2) 5L > 5M", "12" + skipped + "(L1 M2) 5L > 5M\n           ^\n"},
        {"letters without a Let clause", u"5L > 5M",
         "1: this reads as sf6-modern's notation: did you mean --game sf6-modern?\n5L > "
         "5M\n^\n"
         "2: L is given no button: it presses button 0\n5L > 5M\n ^\n"
         "4" +
             skipped + "5L > 5M\n   ^\n" +
             "7: M is given no button: it presses button 0\n5L > 5M\n      ^\n"},
        {"none for a command written as meant", u"\"T\" (A1) 2 3 6+A", ""},
        {"none for an error", u"(A1 2", ""},
        {"the first line only", u"236p\n5L > 5M 0",
         "4: p is given no button: it releases button 0\n236p\n   ^\n"
         "4: 'p' releases button 0, which is not held here\n236p\n   ^\n"},
        // The column counts characters typed, as the line shows them: an emoji the box
        // holds as two '?' is one.
        {"an emoji is one character", u"\U0001F600 >",
         "1: '?' means nothing here and is skipped\n? >\n^\n"
         "3" +
             skipped + "? >\n  ^\n"},
        {"a NUL ends it", std::u16string(u"6 >\0 ]", 6),
         "3" + skipped + "6 >\n  ^\n" +
             "4: a NUL character ends the command here; the rest is not read\n6 >\n   ^\n"},
        {"columns count characters", u"\"波動拳\" 6 >",
         "9" + skipped + "\"波動拳\" 6 >\n           ^\n"},
        {"the last byte the box keeps", sixes + u"0",
         "1023" + zero + std::string(1022, '6') + "0\n" + std::string(1022, ' ') + "^\n"},
        {"the byte after it", sixes + u"60", ""},
        {"the box counts code page 932 bytes", title + u"0",
         "513" + zero + title8 + "0\n" + std::string(1022, ' ') + "^\n"},
        {"whole characters of them", title + u" 0", ""},
        // Letters with no button in a game's notation: the game, first.
        {"a game's notation", u"236HP",
         "1: this reads as sf6's notation: did you mean --game sf6?\n236HP\n^\n"
         "4: H is given no button: it presses button 0\n236HP\n   ^\n"
         "5: P is given no button: it presses button 0\n236HP\n    ^\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartWebShell(page);
        PlayWebCommand(page, c.command);
        EXPECT_EQ(Described(ListingWarnings(page)), c.warnings);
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
        StartWebShell(page);
        PlayWebCommand(page, c.command);
        const ListingError& e = ParseErrorPlace(page);
        std::string described;
        if (e.failed) {
            ASSERT_TRUE(e.placed);
            described = std::to_string(e.unit) + " " + std::to_string(e.column) + ": " + e.text +
                        "\n" + e.line + "\n" + e.caret;
        }
        EXPECT_EQ(described, c.described);
    }
    // A skin's message in the pane takes the error away, as it takes the warnings.
    PlayWebCommand(page, u"(A1 2");
    EXPECT_TRUE(ParseErrorPlace(page).failed);
    std::string reason;
    EXPECT_FALSE(UseSkinBytes(page, {}, u"bad.dll", reason));
    EXPECT_FALSE(ParseErrorPlace(page).failed);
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
            SetPanelFill(page, fill);
            StartWebShell(page);
            if (*skin) {
                ASSERT_TRUE(
                    UseSkinBytes(page, ReadFileVector(SkinPath(skin)), u"skin.dll", reason));
            } else {
                UseDefaultSkin(page);
            }
            // Held on its caption, then at its end.
            PlayWebCommand(page, command);
            DeliverTicks(page, 3);
            std::vector<uint8_t> held = PanelRgba(page);
            DeliverTicks(page, 100);
            held.insert(held.end(), PanelRgba(page).begin(), PanelRgba(page).end());
            pictures[fill == 0] = held;
        }
        SetPanelFill(page, kWhitePixel);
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
        const size_t width = static_cast<size_t>(PanelWidth(page));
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
    StartWebShell(page);
    std::string reason;
    uint64_t serial = ListingWarningsSerial(page);
    auto changed = [&serial] {
        bool is = ListingWarningsSerial(page) != serial;
        serial = ListingWarningsSerial(page);
        return is;
    };
    PlayWebCommand(page, u"[100] 5L > 5M");  // three warnings: L, '>' and M
    EXPECT_TRUE(changed());
    EXPECT_EQ(ListingWarnings(page).size(), 3u);
    TogglePlayback(page, u"6");  // stops: the listing stays, and so do its warnings
    EXPECT_FALSE(WebPlaying(page));
    EXPECT_FALSE(changed());
    EXPECT_EQ(ListingWarnings(page).size(), 3u);
    UseDefaultSkin(page);  // already in use: the pane keeps the listing
    EXPECT_EQ(ListingWarnings(page).size(), 3u);

    // The same command again is a new set all the same.
    PlayWebCommand(page, u"5L > 5M");
    EXPECT_TRUE(changed());
    ASSERT_TRUE(UseSkinBytes(page, ReadFileVector(SkinPath("skin64.dll")), u"good.dll", reason));
    EXPECT_TRUE(changed());
    EXPECT_TRUE(ListingWarnings(page).empty());
    PlayWebCommand(page, u"5L > 5M");
    EXPECT_FALSE(UseSkinBytes(page, {}, u"bad.dll", reason));
    EXPECT_TRUE(ListingWarnings(page).empty());
    PlayWebCommand(page, u"5L > 5M");
    UseDefaultSkin(page);
    EXPECT_TRUE(ListingWarnings(page).empty());
    PlayWebCommand(page, u"5L > 5M");
    PlayWebCommand(page, u"(A1 2");
    EXPECT_TRUE(ListingWarnings(page).empty());
    PlayWebCommand(page, u"5L > 5M");
    StartWebShell(page);
    EXPECT_TRUE(ListingWarnings(page).empty());
}

// The lever and the buttons a tick at a time.
using TickStates = std::vector<std::pair<uint32_t, uint32_t>>;

// What the playback of `command` shows after each tick up to its stop (not the stop's idle
// picture), from the tick after the Let clause's on.
TickStates PlayedTicks(const std::u16string& command) {
    StartWebShell(page);
    TogglePlayback(page, command);
    TickStates out;
    bool letTick = command.starts_with(u"(");
    while (WebPlaying(page)) {
        DeliverTicks(page, 1);
        if (!WebPlaying(page)) break;
        if (letTick) {
            EXPECT_EQ(page.player.playback.state.lever, 5u);
            EXPECT_EQ(page.player.playback.state.buttonMask, 0u);
            letTick = false;
            continue;
        }
        out.emplace_back(page.player.playback.state.lever, page.player.playback.state.buttonMask);
    }
    return out;
}

// A player's ticks: runs of states, mostly short, now and then held, with the idle state among
// them (and before the first input now and then), buttons 0..6 changing a few at a time.
TickStates RandomTicks(std::mt19937& random, int states) {
    auto below = [&random](uint32_t n) { return static_cast<uint32_t>(random() % n); };
    TickStates out;
    uint32_t lever = 5, buttons = 0;
    for (int i = 0; i < states; ++i) {
        if (below(4) == 0) {
            lever = 5;
            buttons = 0;
        } else {
            if (below(2)) lever = 1 + below(9);
            for (uint32_t flips = below(3); flips > 0; --flips) buttons ^= 1u << below(7);
        }
        const uint32_t kind = below(20);
        const uint32_t ticks = kind < 14   ? 1 + below(4)
                               : kind < 19 ? 5 + below(26)
                                           : 31 + below(170);
        for (uint32_t t = 0; t < ticks; ++t) out.emplace_back(lever, buttons);
    }
    return out;
}

// What a recording keeps of the ticks it took: from the first input on, the last state one tick
// long after an idle stop or when it is the release.
TickStates Kept(TickStates taken, bool idle) {
    size_t first = 0;
    while (first < taken.size() && taken[first] == std::make_pair(5u, 0u)) ++first;
    taken.erase(taken.begin(), taken.begin() + static_cast<std::ptrdiff_t>(first));
    if (!taken.empty() && (idle || taken.back() == std::make_pair(5u, 0u))) {
        while (taken.size() >= 2 && taken[taken.size() - 2] == taken.back()) taken.pop_back();
    }
    return taken;
}

// The round trip: whatever a player does, the command recorded plays back exactly the states
// kept, tick for tick, with no warning, and fits the command box; a recording the box cannot
// hold stops at the last tick that fits.
TEST(WebShell, ARecordedCommandPlaysBackTheStatesRecorded) {
    std::mt19937 random(20240522);
    int cut = 0;
    for (int run = 0; run < 300; ++run) {
        SCOPED_TRACE(run);
        const TickStates ticks = RandomTicks(random, run % 10 == 9 ? 400 : 1 + run % 40);
        const bool idle = run % 3 == 0;
        StartWebShell(page);
        BeginLiveRecording(page, run % 2 ? u"" : u" ABCDEF");
        TickStates taken;
        for (const auto& [lever, buttons] : ticks) {
            if (!LiveRecordTick(page, lever, buttons)) break;
            taken.emplace_back(lever, buttons);
        }
        if (taken.size() < ticks.size()) ++cut;
        const TickStates kept = Kept(taken, idle);
        const std::string command = EndLiveRecording(page, idle);
        SCOPED_TRACE(command);
        EXPECT_LE(command.size(), kRecordMaxBytes);
        EXPECT_EQ(LiveRecordedTicks(page), kept.size());
        EXPECT_EQ(PlayedTicks(CommandText(command.c_str())), kept);
        if (!command.empty()) {
            EXPECT_EQ(Described(ListingWarnings(page)), "");
        }
    }
    EXPECT_GT(cut, 10);  // the box's limit was met
}

// The panel plays live while recording: after the last tick it shows what the playback of the
// command shows at its last tick (lever, buttons and the history rows), and once ended what
// the playback shows once stopped.
TEST(WebShell, TheLivePanelShowsWhatThePlaybackShows) {
    std::mt19937 random(7);
    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE(run);
        StartWebShell(page);
        BeginLiveRecording(page, u"");
        const TickStates ticks = RandomTicks(random, 12);
        for (const auto& [lever, buttons] : ticks)
            ASSERT_TRUE(LiveRecordTick(page, lever, buttons));
        const std::vector<uint8_t> live = PanelRgba(page);
        const std::string command = EndLiveRecording(page, false);
        const std::vector<uint8_t> ended = PanelRgba(page);
        if (command.empty()) continue;
        SCOPED_TRACE(command);
        StartWebShell(page);
        TogglePlayback(page, CommandText(command.c_str()));
        DeliverTicks(page, (command.starts_with("(") ? 1 : 0) + Kept(ticks, false).size());
        ASSERT_TRUE(WebPlaying(page));
        EXPECT_TRUE(PanelRgba(page) == live);
        DeliverTicks(page, 1);
        ASSERT_FALSE(WebPlaying(page));
        EXPECT_TRUE(PanelRgba(page) == ended);
    }
}

// The live view's ticks show what the live recording's show, counts and all, and record
// nothing: a recording begun afterwards starts empty.
TEST(WebShell, TheLiveViewShowsWhatARecordingShows) {
    std::mt19937 random(11);
    for (int run = 0; run < 10; ++run) {
        SCOPED_TRACE(run);
        const TickStates ticks = RandomTicks(random, 12);
        WebShell view, recorder;
        for (WebShell* shell : {&view, &recorder}) {
            SetHistoryCounts(*shell, true);
            StartWebShell(*shell);
        }
        BeginLiveView(view);
        BeginLiveRecording(recorder, u"");
        for (const auto& [lever, buttons] : ticks) {
            ShowLiveTick(view, lever, buttons);
            ASSERT_TRUE(LiveRecordTick(recorder, lever, buttons));
            EXPECT_TRUE(PanelRgba(view) == PanelRgba(recorder));
        }
        EXPECT_FALSE(LiveRecording(view));
        BeginLiveRecording(view, u"");
        EXPECT_EQ(EndLiveRecording(view, false), "");
    }
}

// The page's outline is kazanami-cli's, byte for byte, on RGBA in a canvas's order.
TEST(WebShell, OutlinesRgbaAsTheCliOutlinesItsPictures) {
    const int w = 9, h = 7;
    std::vector<uint32_t> argb(w * h, 0);
    argb[3 * w + 4] = 0xFF102030;  // dark: a white edge
    argb[1 * w + 1] = 0xFFF0E0D0;  // light: a black edge
    argb[5 * w + 7] = 0x80FF0000;  // half transparent red
    std::vector<uint8_t> rgba;
    for (uint32_t p : argb) {
        rgba.insert(rgba.end(), {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                                 static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 24)});
    }
    OutlineRgba(rgba.data(), w, h);
    OutlinePicture(argb, w, h);
    for (size_t i = 0; i < argb.size(); ++i) {
        const uint32_t p = argb[i];
        EXPECT_EQ(rgba[4 * i], static_cast<uint8_t>(p >> 16)) << i;
        EXPECT_EQ(rgba[4 * i + 1], static_cast<uint8_t>(p >> 8)) << i;
        EXPECT_EQ(rgba[4 * i + 2], static_cast<uint8_t>(p)) << i;
        EXPECT_EQ(rgba[4 * i + 3], static_cast<uint8_t>(p >> 24)) << i;
    }
    EXPECT_EQ(argb[3 * w + 3], 0xFFFFFFFFu) << "the edge is drawn";
}

// Two shells in one process, as the page's panel, its overlay's second panel and its downloads'
// captures are: each plays on its own player, so the same command shows the same on both, a
// capture on one leaves the other's playback where it was, and a background is its own panel's.
TEST(WebShell, TwoShellsPlayTheSameCommandIndependently) {
    const std::u16string command = u"\"T\" (A1 B2) #FF8000 \"Go\" 6+A [20] 2B 4a 8b";
    WebShell first, second;
    SetPanelFill(second, 0);
    StartWebShell(first);
    StartWebShell(second);
    TogglePlayback(first, command);
    TogglePlayback(second, command);
    DeliverTicks(first, 2);
    Capture captured;
    ASSERT_TRUE(CaptureCommand(page, command, captured));
    EXPECT_TRUE(WebPlaying(first)) << "a capture elsewhere leaves this playback running";
    uint64_t ticks = 2;
    ticks += DeliverTicks(first, 1000);
    EXPECT_EQ(ticks, captured.totalTicks);
    EXPECT_EQ(DeliverTicks(second, 1000), captured.totalTicks);
    EXPECT_EQ(MessagePaneText(first), MessagePaneText(second));
    EXPECT_EQ(PanelPresents(first), PanelPresents(second));
    EXPECT_FALSE(PanelRgba(first) == PanelRgba(second)) << "black under the second panel";

    // Tick for tick alike on two shells over the same background.
    WebShell third;
    PlayWebCommand(first, command);
    PlayWebCommand(third, command);
    while (WebPlaying(first)) {
        ASSERT_EQ(DeliverTicks(first, 1), 1u);
        ASSERT_EQ(DeliverTicks(third, 1), 1u);
        ASSERT_TRUE(PanelRgba(first) == PanelRgba(third));
    }
    EXPECT_FALSE(WebPlaying(third));
}

}  // namespace
