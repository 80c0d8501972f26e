// kazanami-cli sheet as a user runs it and as its files read back: the steps, the PNG's pixels
// against the sheet the display room draws (indexed and full colour, opaque and transparent,
// the icon's own mask), SVG through python3's XML parser, -f into a folder, hostile lines,
// and the errors of wrong use.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "cli/render.h"
#include "cli/sheet.h"
#include "cli_run.h"
#include "display/picture.h"
#include "display/sprite_sheet.h"
#include "png_pixels.h"
#include "skin_test_files.h"
#include "skinfile/skin_file.h"
#include "test_player.h"

namespace {

using Decoded = PngPixels;

// The sheet as the display room draws it, in this process (the same font face as the program),
// and its number of steps.
SheetPicture Drawn(const std::string& command, int scale, bool transparent,
                   size_t* stepCount = nullptr) {
    ComboSteps steps;
    ParseOutcome o = CaptureSteps(testPlayer, CommandText(command), nullptr, nullptr, steps);
    EXPECT_FALSE(o.failed);
    if (stepCount) *stepCount = steps.steps.size();
    SheetLayout layout = LayOutSheet(steps, kSheetDefaultWidth / scale);
    SheetPicture p = DrawComboSheet(testPlayer.panel, layout, transparent);
    p.argb = ScalePicture(p.argb, p.width, p.height, scale);
    p.width *= scale;
    p.height *= scale;
    if (!transparent)
        for (uint32_t& px : p.argb) px |= 0xFF000000u;
    return p;
}

// A title, then A bound to button 1. Capital A presses that button and the later small a lets it
// go, so the steps list button 1 at lever 6 and no button at lever 5.
const char kFireball[] = "\"Fireball\" (A1) 2 3 6+A [30] _ 5a [20]";

// The steps are tab separated with "-" for an empty column. A tick plus its ticks gives the next
// row's tick: 3+1 is 4, 4+1 is 5, and 5+32 is 37. The title is not a caption, so that column stays
// empty here.
TEST(Sheet, StepsAsText) {
    CliRun r = Cli({"sheet", kFireball, "--steps"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "tick\tticks\tlever\tbuttons\tcaption\n3\t1\t2\t-\t-\n4\t1\t3\t-\t-\n5\t32\t6\t1\t-\n"
              "37\t22\t5\t-\t-\n");
    // A Japanese caption in UTF-8, and the command box's 1023 bytes of a longer line.
    CliRun caption = Cli({"sheet", "#FF8000 \"\xE6\xB3\xA2\xE5\x8B\x95\" 2 3 6", "--steps"});
    // The header row is cut off at its newline and only the steps are compared. The caption and
    // its colour are repeated on the three steps it covers, not just on the first.
    EXPECT_EQ(caption.out.substr(caption.out.find('\n') + 1),
              "1\t1\t2\t-\t#FF8000 \xE6\xB3\xA2\xE5\x8B\x95\n2\t1\t3\t-\t#FF8000 "
              "\xE6\xB3\xA2\xE5\x8B\x95\n3\t1\t6\t-\t#FF8000 \xE6\xB3\xA2\xE5\x8B\x95\n");
    // The line is cut after 1023 characters, so the closing 6 is dropped without an error. What is
    // left is one lever held, and equal neighbours join into a single step of 1023 ticks.
    CliRun longLine = Cli({"sheet", std::string(100000, '4') + "6", "--steps"});
    EXPECT_EQ(longLine.status, 0);
    EXPECT_EQ(longLine.out, "tick\tticks\tlever\tbuttons\tcaption\n1\t1023\t4\t-\t-\n");
}

// Buttons stay held until their small letter, so the three steps from tick 4 on hold 1 and 6, then
// 0, 1 and 6, then 0 and 6. The names are joined in the order of the button numbers, not in the
// order of pressing: C comes last in the command but its button 0 is printed first.
TEST(Sheet, StepsByTheNamesTheSkinGivesItsButtons) {
    // Buttons 0 (which sf6 does not have), 1 and 6 held, then 1 let go.
    const char command[] = "(A1 B6 C0) 2 3 6+A+B C a";
    struct Case {
        std::vector<std::string> skin;
        // The buttons column of the steps at ticks 4, 5 and 6. A button the skin has no name for
        // falls back to its number, as in "0+LP+HK".
        const char* buttons[3];
    } cases[] = {
        {{"--skin", "sf6"}, {"LP+HK", "0+LP+HK", "0+HK"}},
        {{"--skin", "arcade"}, {"1+6", "0+1+6", "0+6"}},
        {{}, {"1+6", "0+1+6", "0+6"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"sheet", command, "--steps", "--names"};
        args.insert(args.end(), c.skin.begin(), c.skin.end());
        // Four arguments are there in any case, so a fifth means that --skin was added at index 4
        // and the skin's name stands at index 5. The row without a skin would otherwise index past
        // the end.
        SCOPED_TRACE(args.size() > 4 ? args[5] : "no skin");
        CliRun r = Cli(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, std::string("tick\tticks\tlever\tbuttons\tcaption\n2\t1\t2\t-\t-\n") +
                             "3\t1\t3\t-\t-\n4\t1\t6\t" + c.buttons[0] + "\t-\n5\t1\t6\t" +
                             c.buttons[1] + "\t-\n6\t1\t6\t" + c.buttons[2] + "\t-\n");
    }
    // Without --names the steps keep the numbers, whatever the skin.
    EXPECT_EQ(Cli({"sheet", command, "--steps", "--skin", "sf6"}).out,
              Cli({"sheet", command, "--steps"}).out);
    // The sheet gives the names under the cells, in SVG as text.
    const std::string svg = Temp("named.svg");
    ASSERT_EQ(Cli({"sheet", command, "--skin", "sf6", "-o", svg, "-q"}).status, 0);
    // Unlike the --steps listing, the sheet leaves a nameless button without text instead of
    // writing its number, so the texts counted below are fewer than the buttons held.
    const std::string text = ReadFileBytes(svg);
    size_t names = 0;
    // Moving on by one character after a match keeps find from returning the same place again, and
    // the loop ends when nothing is left to find.
    for (size_t at = 0; (at = text.find("<text class=\"button\"", at)) != std::string::npos; ++at)
        ++names;
    EXPECT_EQ(names, 5u);  // LP, HK; LP, HK; HK: button 0 has no name
    EXPECT_NE(text.find(">LP</text>"), std::string::npos);
    std::filesystem::remove(svg);
}

// Each case runs the program and then draws the same command in this process, so the file is held
// against the drawing code and not against a stored picture. The scale and transparent fields must
// say the same as the options: the first case has no options and a scale of 2, because that is the
// default.
TEST(Sheet, PngHoldsTheSheetTheDisplayDraws) {
    struct Case {
        const char* command;
        std::vector<std::string> options;
        int scale;
        bool transparent;
    } cases[] = {
        {kFireball, {}, 2, false},
        {"(A1 B2 C3) #FF8000 \"Hadoken!\" 2 3 6+A+B+C _ 4abc", {"--scale", "3"}, 3, false},
        {kFireball, {"--scale", "1", "--transparent"}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const std::string path = Temp("sheet.png");
        std::vector<std::string> args = {"sheet", c.command, "-o", path};
        args.insert(args.end(), c.options.begin(), c.options.end());
        CliRun r = Cli(args);
        EXPECT_EQ(r.status, 0) << r.err;
        Decoded got = ReadPng(path);
        size_t steps = 0;
        // Besides the picture this yields the number of steps, which the program's closing message
        // has to report correctly.
        SheetPicture expected = Drawn(c.command, c.scale, c.transparent, &steps);
        EXPECT_EQ(got.width, expected.width);
        EXPECT_EQ(got.height, expected.height);
        EXPECT_TRUE(got.argb == expected.argb);
        // With an error_code a file that was not written gives a wrong size, and so a failed
        // comparison, where the other overload of file_size would throw and end the test early.
        std::error_code e;
        EXPECT_EQ(r.err, "kazanami-cli: wrote " + path + " (" + std::to_string(steps) + " steps, " +
                             std::to_string(expected.width) + "x" +
                             std::to_string(expected.height) + ", " +
                             std::to_string(std::filesystem::file_size(path, e)) + " bytes)\n");
        std::filesystem::remove(path);
    }
}

// A command of one lever step gives the smallest sheet, with a single 48 pixel icon between
// margins of 8, hence the width of 64. At scale 1 the sheet's pixels and the icon's match one to
// one, so they can be compared by position.
TEST(Sheet, TransparentCellsKeepTheIconsOwnMask) {
    const std::string path = Temp("mask.png");
    ASSERT_EQ(Cli({"sheet", "6", "-o", path, "--scale", "1", "--transparent", "-q"}).status, 0);
    Decoded got = ReadPng(path);
    std::filesystem::remove(path);
    // This has to stop the test, because the pixel offsets below are computed from this width and
    // a file that failed to read has no pixels to index.
    ASSERT_EQ(got.width, 64);
    IconPicture icon;
    std::string error;
    ASSERT_TRUE(
        LoadBuiltinIcon(static_cast<uint32_t>(BuiltinIconId(kLargeLever, 6)), 48, icon, error));
    // The test is about icons that carry a separate mask. If this icon held alpha values of its
    // own, the comparison with fully clear and fully solid pixels below would no longer apply.
    ASSERT_FALSE(icon.alpha);
    // The lever cell stands at the margin, (8, 8).
    int masked = 0;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            const size_t i = static_cast<size_t>(y) * 48 + x;
            // Shifts the icon's coordinates by the margin. The icon's first pixel, for example, is
            // at 8 * 64 + 8 = 520 in the sheet.
            const uint32_t p = got.argb[static_cast<size_t>(y + 8) * got.width + x + 8];
            if (icon.mask[i]) {
                EXPECT_EQ(p >> 24, 0u) << x << "," << y;
                ++masked;
            } else {
                EXPECT_EQ(p, 0xFF000000u | icon.color[i]) << x << "," << y;
            }
        }
    }
    // Guards against an icon whose mask is empty or nearly so, with which the loop would pass
    // without having tested transparency.
    EXPECT_GT(masked, 100);
    // The corner pixel lies in the margin, outside the icon, so this checks that the sheet's
    // background is clear too and not only the masked part of the cell.
    EXPECT_EQ(got.argb[0] >> 24, 0u);
}

// A picture of `colours` colours in runs of a few pixels, some of them transparent or half so.
SheetPicture Colours(int width, int height, uint32_t colours) {
    SheetPicture p{width, height, {}};
    for (int i = 0; i < width * height; ++i) {
        // Three neighbouring pixels share a colour number, and the numbers start over after the
        // last one. With a width of 7 the runs do not line up with the rows, so the rows differ
        // from one another.
        const uint32_t c = static_cast<uint32_t>(i / 3) % colours;
        // Alpha goes round solid, half and clear with the colour number.
        const uint32_t alpha = c % 3 == 0 ? 0xFFu : c % 3 == 1 ? 0x80u : 0u;
        // The multiplier is odd, so different colour numbers below 2^24 give different 24-bit
        // colours. Number 1 becomes 0x800A0305 and number 2 becomes 0x0014060A, which is clear but
        // still has a colour under it.
        p.argb.push_back(alpha << 24 | (c * 0x0A0305u & 0xFFFFFFu));
    }
    return p;
}

TEST(Sheet, PngsOfAnyNumberOfColoursReadBackTheSame) {
    // Palettes of 1, 2, 4 and 8 bits, rows that end inside a byte, and full colour.
    for (uint32_t colours : {2u, 3u, 10u, 100u, 300u}) {
        for (int scale : {1, 3}) {
            for (bool alpha : {false, true}) {
                SCOPED_TRACE(std::to_string(colours) + " colours, scale " + std::to_string(scale) +
                             (alpha ? ", alpha" : ""));
                // Seven pixels fill 7, 14 or 28 bits at 1, 2 or 4 bits a pixel, and the 21 of
                // scale 3 fill 21, 42 or 84. None of these is a whole number of bytes, so a
                // mistake in packing the end of a row shows.
                const SheetPicture p = Colours(7, 61, colours);
                std::vector<uint8_t> png;
                std::string error;
                ASSERT_TRUE(EncodeSheetPng(p, scale, alpha, png, error)) << error;
                const std::string path = Temp("colours.png");
                // The stream is a temporary, so it is flushed and closed at the end of this
                // statement, before ReadPng opens the file.
                std::ofstream(path, std::ios::binary)
                    .write(reinterpret_cast<const char*>(png.data()),
                           static_cast<std::streamsize>(png.size()));
                Decoded got = ReadPng(path);
                std::filesystem::remove(path);
                std::vector<uint32_t> expected = ScalePicture(p.argb, p.width, p.height, scale);
                // The order matters. Without alpha a pixel such as 0x0014060A first becomes the
                // solid 0xFF14060A and is compared in full. With alpha it stays clear and is
                // reduced to 0, as is done to the decoded pixels below, so only visible colours
                // have to match.
                for (uint32_t& px : expected) {
                    if (!alpha) px |= 0xFF000000u;
                    if ((px >> 24) == 0) px = 0;  // nothing: its colour is not kept
                }
                for (uint32_t& px : got.argb)
                    if ((px >> 24) == 0) px = 0;
                EXPECT_EQ(got.width, scale * p.width);
                EXPECT_EQ(got.height, scale * p.height);
                EXPECT_TRUE(got.argb == expected);
            }
        }
    }
    std::vector<uint8_t> png;
    std::string error;
    // A picture without pixels is refused by the return value, not written as an empty PNG.
    EXPECT_FALSE(EncodeSheetPng(SheetPicture{}, 1, false, png, error));
}

TEST(Sheet, SvgIsXmlWithItsTextsAsText) {
    const std::string svg = Temp("sheet.svg");
    // The title and the caption hold the characters XML reserves, so text written without escaping
    // would either stop the parser or come back changed.
    const std::string command = "\"<Tom & Jerry's>\" #FF8000 \"a<b&c\" 2 3 6+A _ 4";
    ASSERT_EQ(Cli({"sheet", command, "-o", svg, "-q"}).status, 0);
    const std::string transparent = Temp("clear.svg");
    ASSERT_EQ(Cli({"sheet", command, "-o", transparent, "--transparent", "-q"}).status, 0);
    // python3's XML parser reads both and lists what they hold.
    const std::string script = Temp("svg.py");
    // The script also unpacks each embedded PNG: its signature is compared, and the width and
    // height from its header are printed beside those of the image element, so a cell stretched or
    // shrunk by the SVG would show in the list.
    std::ofstream(script) << R"(import base64, struct, sys
import xml.etree.ElementTree as ET
S = '{http://www.w3.org/2000/svg}'
X = '{http://www.w3.org/1999/xlink}href'
for path in sys.argv[1:]:
    root = ET.parse(path).getroot()
    print(root.get('width'), root.get('height'), root.get('viewBox'))
    print('title:', root.find(S + 'title').text)
    for t in root.iter(S + 'text'):
        print(t.get('class') + ':', t.text)
    for image in root.iter(S + 'image'):
        png = base64.b64decode(image.get(X).split(',', 1)[1])
        w, h = struct.unpack('>II', png[16:24])
        print('image', image.get('id'), png[:8] == b'\x89PNG\r\n\x1a\n', w, h,
              image.get('width'), image.get('height'))
    print('uses', len(list(root.iter(S + 'use'))), 'rects',
          [r.get('fill') for r in root.iter(S + 'rect')])
)";
    std::string out = Temp("svg.out");
    // The errors go into the same file as the output, so a parser message ends up in the
    // comparison below and can be read from the failed test. The shell returns only when python3
    // has finished, so the file is complete when it is read.
    int raw = std::system(("python3 " + Quote(script) + " " + Quote(svg) + " " +
                           Quote(transparent) + " >" + Quote(out) + " 2>&1")
                              .c_str());
    EXPECT_EQ(WEXITSTATUS(raw), 0);
    const std::string listed = ReadFileBytes(out);
    // Title, a caption over the first three steps, the ticks; lever 2, 3, 6 and 4, button 0
    // once: each cell embedded once and used where it stands.
    const std::string body =
        "title: <Tom & Jerry's>\n"
        "title: <Tom & Jerry's>\n"
        "caption: a<b&c\n"
        "ticks: 1\nticks: 1\nticks: 1\nticks: 1\n"
        "image cell0-2 True 48 48 48 48\n"
        "image cell0-3 True 48 48 48 48\n"
        "image cell0-6 True 48 48 48 48\n"
        "image cell3-0 True 32 32 32 32\n"
        "image cell0-4 True 48 48 48 48\n";
    // The size is twice the viewBox, which is the default scale of 2. The six uses are four levers
    // plus button 0 in the last two steps, where A is still held. The transparent sheet differs
    // only in lacking the white background rectangle; the caption's own rectangle stays.
    EXPECT_EQ(listed, "580 212 0 0 290 106\n" + body + "uses 6 rects ['#FFFFFF', '#FF8000']\n" +
                          "580 212 0 0 290 106\n" + body + "uses 6 rects ['#FF8000']\n");
    for (const std::string& f : {svg, transparent, script, out}) std::filesystem::remove(f);
}

TEST(Sheet, OneSheetALineOfAFileIntoAFolder) {
    const std::string folder = Temp("sheets");
    const std::string file = Temp("combos.txt");
    std::ofstream(file, std::ios::binary)
        << "2 3 6+A\n\n(A12)\n\"x\" 6\n" + std::string(5000, '6') + "\n6\x01\x02>\n6 \x82\x60\n";
    std::filesystem::create_directories(folder);
    // What an earlier run wrote and listed, and a file of the user's.
    const std::string header = "# file line (sheets of kazanami-cli sheet -f)\n";
    std::ofstream(folder + "/line_0009.png") << "from an earlier run";
    std::ofstream(folder + "/sheets.txt") << header + "line_0009.png 9\n";
    std::ofstream(folder + "/notes.png") << "not a sheet";
    CliRun r = Cli({"sheet", "-f", file, "-o", folder + "/"});
    EXPECT_EQ(r.status, 1);
    std::vector<std::string> names;
    uint64_t bytes = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        names.push_back(e.path().filename().string());
        if (names.back().rfind("line_", 0) == 0) bytes += e.file_size();
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"line_0001.png", "line_0004.png", "line_0005.png",
                                               "line_0006.png", "line_0007.png", "notes.png",
                                               "sheets.txt"}));
    EXPECT_EQ(ReadFileBytes(folder + "/sheets.txt"),
              header +
                  "line_0001.png 1\nline_0004.png 4\nline_0005.png 5\nline_0006.png "
                  "6\nline_0007.png 7\n");
    EXPECT_EQ(r.err,
              file + ":1:7: warning: A is given no button: it presses button 0\n  2 3 6+A\n" +
                  "        ^\n" + file +
                  ":3:4: error: Illegal occurrence of '2' within Let clause.\n  (A12)\n     ^\n" +
                  file +
                  ":7:3: warning: not UTF-8 (byte 0x82), so the line is read as "
                  "code page 932 (--encoding utf-8 or cp932 chooses)\n  6 \xEF\xBC\xA1\n    ^\n" +
                  "kazanami-cli: wrote 5 sheets into " + folder + "/ (" + std::to_string(bytes) +
                  " bytes)\n");
    EXPECT_TRUE(ReadPng(folder + "/line_0001.png").argb == Drawn("2 3 6+A", 2, false).argb);

    // Again, as SVG from a file of one line: that sheet is added, the PNGs stay.
    std::ofstream(file, std::ios::binary) << "6";
    CliRun svg = Cli({"sheet", "-f", file, "-o", folder, "--form", "svg", "-q"});
    EXPECT_EQ(svg.status, 0);
    EXPECT_EQ(svg.err, "");
    EXPECT_EQ(ReadFileBytes(folder + "/line_0001.svg").substr(0, 5), "<?xml");
    EXPECT_TRUE(std::filesystem::exists(folder + "/line_0004.png"));
    // As PNG: the sheets of lines this file does not have are gone, the SVG stays listed.
    CliRun png = Cli({"sheet", "-f", file, "-o", folder, "-q"});
    EXPECT_EQ(png.status, 0);
    EXPECT_FALSE(std::filesystem::exists(folder + "/line_0004.png"));
    EXPECT_TRUE(std::filesystem::exists(folder + "/line_0001.png"));
    EXPECT_TRUE(std::filesystem::exists(folder + "/notes.png"));
    EXPECT_EQ(ReadFileBytes(folder + "/sheets.txt"), header + "line_0001.png 1\nline_0001.svg 1\n");
    std::filesystem::remove_all(folder);
    std::filesystem::remove(file);
}

// No two neighbours are equal, so nothing joins and n keys give n steps. The tests use 1023, the
// most characters a command keeps.
std::string Alternating(int keys) {
    std::string levers;
    for (int i = 0; i < keys; ++i) levers += i % 2 ? '6' : '4';
    return levers;
}

// The file's lines are drawn one by one: a sheet too large for PNG is its line's error, and
// the lines after it are still drawn. As SVG, which has no such limit, it is drawn too.
TEST(Sheet, ALineTooLargeIsThatLinesErrorAndTheOthersAreDrawn) {
    const std::string folder = Temp("large"), file = Temp("large.txt");
    // The line that is too large stands between two small ones, so the third sheet exists only if
    // the run went on after the error.
    std::ofstream(file) << "6\n" + Alternating(1023) + "\n4\n";
    const std::vector<std::string> args = {"sheet",   "-f", file,      "-o", folder + "/",
                                           "--scale", "8",  "--width", "100"};
    CliRun png = Cli(args);
    EXPECT_EQ(png.status, 1);
    std::error_code e;
    const uint64_t bytes = std::filesystem::file_size(folder + "/line_0001.png", e) +
                           std::filesystem::file_size(folder + "/line_0003.png", e);
    // At scale 8 the width of 100 leaves 12 unscaled pixels, less than one cell, so the 1023 steps
    // stand one to a row. The 512x556576 pixels that result are about 285 million, well over the
    // limit. The place has a line but no column, because the whole line is at fault.
    EXPECT_EQ(png.err, file +
                           ":2: error: the sheet would be 512x556576 pixels, more than the 100 "
                           "million a PNG sheet may have (a smaller --scale, or SVG, makes it)\n"
                           "kazanami-cli: wrote 2 sheets into " +
                           folder + "/ (" + std::to_string(bytes) + " bytes)\n");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"line_0001.png", "line_0003.png", "sheets.txt"}));
    std::vector<std::string> svg = args;
    svg.insert(svg.end(), {"--form", "svg", "-q"});
    EXPECT_EQ(Cli(svg).status, 0);
    EXPECT_TRUE(std::filesystem::exists(folder + "/line_0002.svg"));
    std::filesystem::remove_all(folder);
    std::filesystem::remove(file);
}

// Wrong use ends with status 2, against status 1 for a command that does not parse. Mistakes in
// the options also get the pointer to --help; names and files that cannot be used get the message
// alone.
TEST(Sheet, WrongUseExitsWith2AndSaysWhy) {
    // This file has to exist, so that the rows with -f fail for the reason they name and not
    // because the file is missing.
    const std::string file = Temp("one.txt");
    std::ofstream(file) << "6\n";
    const std::string width = "--width takes a whole number of pixels from 100 to 100000";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
        bool usage;  // followed by the pointer to --help
    } cases[] = {
        {{"sheet"}, 2, "sheet needs a COMMAND or -f FILE", true},
        {{"sheet", "6"}, 2, "sheet needs -o OUT (or --steps)", true},
        {{"sheet", "6", "-o", "x.png", "--width", "99"}, 2, width, true},
        {{"sheet", "6", "-o", "x.png", "--width", "1e3"}, 2, width, true},
        {{"sheet", "6", "-o", "x.png", "--width", "100001"}, 2, width, true},
        {{"sheet", "6", "-o", "x.png", "--scale", "0"},
         2,
         "--scale takes a whole number from 1 to 8",
         true},
        {{"sheet", "6", "-o", "x.png", "--width"}, 2, "--width needs a value", true},
        {{"sheet", "6", "7", "--steps"}, 2, "sheet takes one COMMAND (quote it)", true},
        {{"sheet", "6", "-f", file, "--steps"},
         2,
         "sheet takes a COMMAND or -f FILE, not both",
         true},
        {{"sheet", "-f", file, "--steps"}, 2, "--steps takes one COMMAND, not -f FILE", true},
        {{"sheet", "6", "--form", "svg", "-o", "x.png"},
         2,
         "--form is for -f FILE; the form of OUT comes from its name",
         true},
        {{"sheet", "-f", file, "-o", "d/", "--form", "gif"}, 2, "--form takes png or svg", true},
        {{"sheet", "6", "-o", "x.gif"},
         2,
         "x.gif: not a form sheet writes; -o takes NAME.png or NAME.svg",
         false},
        {{"sheet", "-f", file, "-o", "x.png"},
         2,
         "x.png: sheet -f writes a sheet a line into a folder; -o takes a folder NAME/",
         false},
        {{"sheet", "6", "-o", "/proc/none/x.png"},
         2,
         "/proc/none/x.png: No such file or directory",
         false},
        {{"sheet", "6", "-o", "/proc/none/x.svg"},
         2,
         "/proc/none/x.svg: No such file or directory",
         false},
        {{"sheet", "-f", Temp("missing.txt"), "-o", Temp("d") + "/"},
         2,
         Temp("missing.txt") + ": No such file or directory",
         false},
        {{"sheet", "6", "--steps", "--skin", "nosuch"},
         2,
         "nosuch: no built-in skin of that name (there are arcade, sf6, sf6-modern, tekken, "
         "anime, snk, numbered) and no such file",
         false},
        {{"sheet", "6", "-o", "x.png", "--names"}, 2, "--names is for --steps", true},
        // 1023 steps at the largest scale, each alone in the narrowest rows.
        {{"sheet", Alternating(1023), "-o", Temp("huge.png"), "--scale", "8", "--width", "100"},
         2,
         Temp("huge.png") +
             ": the sheet would be 512x556576 pixels, more than the 100 million a PNG sheet may "
             "have (a smaller --scale, or SVG, makes it)",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        CliRun r = Cli(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, "kazanami-cli: " + c.err + "\n" +
                             (c.usage ? "Try 'kazanami-cli --help'.\n" : ""));
    }
    // A command that does not parse: the program's message at its place, as render says it.
    CliRun bad = Cli({"sheet", "(a1) 6", "-o", Temp("bad.png")});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "1:2: error: Cannot use lowercase 'a' within Let clause.\n  (a1) 6\n   ^\n");
    // The refused runs must leave no file behind, not even an empty one. x.png and x.gif were
    // given without a folder, so they are looked for in the current one.
    for (const char* name : {"x.png", "x.gif"}) EXPECT_FALSE(std::filesystem::exists(name));
    EXPECT_FALSE(std::filesystem::exists(Temp("huge.png")));
    EXPECT_FALSE(std::filesystem::exists(Temp("bad.png")));
    std::filesystem::remove(file);
}

// A command that plays no step is drawn (or played) all the same, with a warning at its line;
// --strict makes that, or a note of a translated line, the exit status 1.
TEST(Sheet, ACommandWithoutAStepIsWrittenWithAWarning) {
    const std::string nothing =
        "warning: nothing to draw: the command presses nothing and moves no lever\n";
    const std::string out = Temp("nothing");
    struct Case {
        std::vector<std::string> args;  // the file written is `out` with the ending given last
        const char* ending;             // nullptr: nothing written
        int status;
        bool warned;
    } cases[] = {
        {{"sheet", "x"}, ".png", 0, true},
        {{"sheet", "x", "--strict"}, ".png", 1, true},
        {{"sheet", "\"Only a title\" 5 [30]", "--strict"}, ".svg", 1, true},
        // Pressed and let go in one tick: the history strip never shows it.
        {{"sheet", "(A1) A+a"}, ".png", 0, true},
        {{"sheet", "x", "--steps", "--strict"}, nullptr, 1, true},
        {{"sheet", "(A1) 6", "--strict"}, ".png", 0, false},
        {{"sheet", "(A7) A [5] a", "--strict"}, ".png", 0, false},
        {{"render", "x"}, ".gif", 0, true},
        {{"render", "\"T\" 5 [3]", "--strict"}, ".webp", 1, true},
        {{"render", "x", "--frames-only", "--strict"}, nullptr, 1, true},
        {{"render", "(A1) 2 3 6+A .. a", "--strict"}, ".gif", 0, false},
        // A note of the translation fails under --strict; a line read without one does not.
        {{"sheet", "--game", "sf6", "5LP > 2MP", "--strict"}, ".png", 1, false},
        {{"sheet", "--game", "sf6", "5LP"}, ".png", 0, false},
        {{"sheet", "--game", "sf6", "5LP", "--strict"}, ".png", 0, false},
        {{"render", "--game", "sf6", "5LP > 2MP", "--strict"}, ".gif", 1, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        const std::string path = c.ending ? out + c.ending : "";
        if (c.ending) args.insert(args.end(), {"-o", path, "-q"});
        SCOPED_TRACE(args[1] + " " + args[2]);
        CliRun r = Cli(args);
        EXPECT_EQ(r.status, c.status);
        // (A letter with no button is warned of before it.)
        EXPECT_EQ(r.err.find("1: " + nothing) != std::string::npos, c.warned) << r.err;
        if (c.ending) {
            EXPECT_TRUE(std::filesystem::exists(path));
            std::filesystem::remove(path);
        }
    }
    // Each line of a file at its own line; the others are drawn without a word.
    const std::string folder = Temp("nothing_sheets"), file = Temp("nothing.txt");
    std::ofstream(file) << "6\n\n5 [9]\n4\n";
    CliRun lines = Cli({"sheet", "-f", file, "-o", folder + "/", "--strict", "-q"});
    EXPECT_EQ(lines.status, 1);
    EXPECT_EQ(lines.err, file + ":3: " + nothing);
    EXPECT_EQ(ReadFileBytes(folder + "/sheets.txt"),
              "# file line (sheets of kazanami-cli sheet -f)\nline_0001.png 1\nline_0003.png "
              "3\nline_0004.png 4\n");
    EXPECT_EQ(Cli({"sheet", "-f", file, "-o", folder + "/", "-q"}).status, 0);
    std::filesystem::remove_all(folder);
    std::filesystem::remove(file);
}

// --names-from-titles: each sheet named after its title (a translated line's is the line), or
// the line where it has none, made safe and unique; sheets.txt lists them as it lists numbered
// ones, and a name it may not list (out of the folder, hidden) is never touched.
TEST(Sheet, SheetsNamedAfterTheirTitles) {
    const std::string parent = Temp("titled");
    const std::string folder = parent + "/sheets", file = Temp("titled.txt");
    std::filesystem::create_directories(folder);
    const std::string header = "# file line (sheets of kazanami-cli sheet -f)\n";
    std::ofstream(parent + "/outside.png") << "not the program's";
    std::ofstream(folder + "/.hidden.png") << "not the program's";
    std::ofstream(folder + "/sheets.txt")
        << header + "../outside.png 1\n.hidden.png 2\nline_0003.png 3\n";
    std::ofstream(folder + "/line_0003.png") << "from an earlier run";
    std::ofstream(file) << "\"Fireball\" (A1) 2 3 6+A .. a\n\"FIREBALL\" (A1) 6\n(A1) 6+A a\n"
                           "\"../../x\" 6\n\"nul\" 6\n\"...\" 4\n";
    CliRun r = Cli({"sheet", "-f", file, "-o", folder + "/", "--names-from-titles", "-q"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFileBytes(folder + "/sheets.txt"),
              header +
                  "Fireball.png 1\nFIREBALL-2.png 2\n(A1)_6+A_a.png 3\nx.png 4\nnul_.png 5\n"
                  "4.png 6\n");
    EXPECT_FALSE(std::filesystem::exists(folder + "/line_0003.png"));
    EXPECT_EQ(ReadFileBytes(parent + "/outside.png"), "not the program's");
    EXPECT_EQ(ReadFileBytes(folder + "/.hidden.png"), "not the program's");
    EXPECT_TRUE(ReadPng(folder + "/Fireball.png").argb ==
                Drawn("\"Fireball\" (A1) 2 3 6+A .. a", 2, false).argb);

    // A translated line is named after itself; the PNGs stay listed beside the SVGs.
    std::ofstream(file) << "5LP > 2MP xx 236HP\n\n5LP > 2MP xx 236HP\n";
    CliRun svg = Cli({"sheet", "--game", "sf6", "-f", file, "-o", folder + "/", "--form", "svg",
                      "--names-from-titles", "-q"});
    EXPECT_EQ(svg.status, 0);
    EXPECT_EQ(ReadFileBytes(folder + "/sheets.txt"),
              header +
                  "5LP_2MP_xx_236HP.svg 1\n5LP_2MP_xx_236HP-2.svg 3\n(A1)_6+A_a.png 3\n"
                  "4.png 6\nFIREBALL-2.png 2\nFireball.png 1\nnul_.png 5\nx.png 4\n");
    // Only for -f.
    CliRun one = Cli({"sheet", "6", "-o", Temp("one.png"), "--names-from-titles"});
    EXPECT_EQ(one.status, 2);
    EXPECT_EQ(one.err,
              "kazanami-cli: --names-from-titles is for -f FILE\nTry 'kazanami-cli --help'.\n");
    std::filesystem::remove_all(parent);
    std::filesystem::remove(file);
}

}  // namespace
