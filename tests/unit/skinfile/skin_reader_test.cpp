// The portable reader of skin modules: icons in every stored format against pictures computed
// independently by make_skins.py, PE32 and PE32+ and a DLL linked by the mingw tools, strings
// 30 and 31, the per-cell fallback, and hostile files that must fail cleanly.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "display/icon_draw.h"
#include "display/panel.h"
#include "display/sprite_sheet.h"
#include "playback/text_filter.h"
#include "skin_test_files.h"
#include "skinfile/skin_file.h"
#include "test_player.h"
#include "test_text.h"
#include "text/text.h"

namespace {

// The cast comes before the multiplication so that the product is worked out in size_t. The pixels
// are 0x00RRGGBB with the top byte zero, the same form Expected builds, so the vectors can be
// compared whole.
std::vector<uint32_t> WhiteSquare(int size) {
    return std::vector<uint32_t>(static_cast<size_t>(size) * size, 0xFFFFFF);
}

// The expected picture of icon `id` at `size` (raw RGB bytes under the skins' expected/).
std::vector<uint32_t> Expected(uint32_t id, int size, const std::string& folder = "expected/") {
    // Icon 121 at 16 pixels is read from expected/121_16.rgb.
    std::string rgb =
        ReadFileBytes(SkinPath(folder + std::to_string(id) + "_" + std::to_string(size) + ".rgb"));
    std::vector<uint32_t> out;
    // The bound drops an incomplete last pixel instead of reading past the end. An empty file
    // gives an empty vector, which cannot equal a drawn picture, so a comparison with it fails.
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
        // Each char goes through uint8_t first: where char is signed, a byte 0xFF would otherwise
        // widen to 0xFFFFFFFF and spill over the other channels. The bytes 12 34 56 become
        // 0x123456.
        out.push_back((static_cast<uint32_t>(static_cast<uint8_t>(rgb[i])) << 16) |
                      (static_cast<uint32_t>(static_cast<uint8_t>(rgb[i + 1])) << 8) |
                      static_cast<uint8_t>(rgb[i + 2]));
    }
    return out;
}

// Draws the picture at the asked size, stretching it if its stored size differs. The Surface
// merely points into the local vector, which therefore has to live until the drawing is done. The
// white start matters wherever the mask or alpha lets the background through, since the expected
// pictures are over white too.
std::vector<uint32_t> DrawOverWhite(const IconPicture& picture, int size) {
    std::vector<uint32_t> pixels = WhiteSquare(size);
    Surface s{pixels.data(), size, size, size};
    DrawIconPicture(s, 0, 0, size, picture);
    return pixels;
}

// linked.dll is tested just where it has been built, so its absence does not fail the tests that
// loop over this list.
std::vector<std::string> SkinModules() {
    std::vector<std::string> files = {"skin64.dll", "skin32.dll"};
    if (std::filesystem::exists(SkinPath("linked.dll"))) files.push_back("linked.dll");
    return files;
}

// 121 + n is button n released and 400 + n the same button pressed. 403, pressed button 3, is left
// out because the sample skin lacks it; the sheet test relies on that gap for its fallback.
const uint32_t kSkinIcons[] = {121, 122, 123, 124, 125, 126, 127, 400, 401, 402, 404, 405, 406};

// Runs the same icons through each module, so the 32-bit and 64-bit headers have to lead to the
// same pictures.
TEST(SkinReader, DecodesEveryImageFormatAsDrawnWithItsMask) {
    for (const std::string& file : SkinModules()) {
        SCOPED_TRACE(file);
        SkinFile skin;
        std::string error;
        ASSERT_TRUE(OpenSkinFile(SkinPath(file).c_str(), skin, error)) << error;
        // Of the modules listed, skin32.dll alone is PE32; linked.dll has to be 64-bit as well.
        EXPECT_EQ(skin.pe.is64, file != "skin32.dll");
        for (uint32_t id : kSkinIcons) {
            for (int size : {16, 32}) {
                SCOPED_TRACE(testing::Message() << "icon " << id << " at " << size);
                IconPicture picture;
                ASSERT_TRUE(LoadSkinIcon(skin, id, size, picture, error)) << error;
                // The width shows that the image stored at this size was chosen, not the other one
                // stretched to fit, before the pixels are compared.
                EXPECT_EQ(picture.width, size);
                EXPECT_EQ(DrawOverWhite(picture, size), Expected(id, size));
            }
        }
        // An icon the skin lacks is reported as exactly "missing", apart from the messages for
        // damaged data.
        IconPicture missing;
        EXPECT_FALSE(LoadSkinIcon(skin, 403, 32, missing, error));
        EXPECT_EQ(error, "missing");
    }
}

// 48 is 16 away from 32 but 32 away from 16. The picture keeps its stored width of 32, and the
// stretching happens when it is drawn.
TEST(SkinReader, AskedSizeAbsentTakesTheNearestImageStretched) {
    SkinFile skin;
    std::string error;
    ASSERT_TRUE(OpenSkinFile(SkinPath("skin64.dll").c_str(), skin, error)) << error;
    IconPicture picture;
    ASSERT_TRUE(LoadSkinIcon(skin, 124, 48, picture, error)) << error;  // 32 is nearer than 16
    EXPECT_EQ(picture.width, 32);
    std::vector<uint32_t> big = DrawOverWhite(picture, 48);
    std::vector<uint32_t> own = Expected(124, 32);
    // Two opposite corners are compared: pixel 47,47 of the big picture has to come from 31,31 of
    // the stored one. How the pixels between are picked is left open.
    EXPECT_EQ(big[0], own[0]);
    EXPECT_EQ(big[47 * 48 + 47], own[31 * 32 + 31]);
}

// The size decides first and the colour depth, the third number of an entry, second. For 32 there
// are two equal sizes and the 32-bit one at index 2 beats the 4-bit one. For 40, the sizes 32 and
// 48 are both 8 away and index 2 wins again, with 32 bits against 8. For 47 the 8-bit image is
// taken because it is 1 away, not 15. No entries give -1.
TEST(SkinReader, ChoosesTheNearestSizeThenTheDeepestColour) {
    std::vector<IconEntry> entries = {
        {16, 16, 4, 1, {}}, {32, 32, 4, 2, {}}, {32, 32, 32, 3, {}}, {48, 48, 8, 4, {}}};
    struct Case {
        int size;
        int chosen;
    } cases[] = {{16, 0}, {32, 2}, {20, 0}, {40, 2}, {47, 3}, {256, 3}};
    for (const Case& c : cases) EXPECT_EQ(ChooseIconEntry(entries, c.size), c.chosen) << c.size;
    EXPECT_EQ(ChooseIconEntry({}, 16), -1);
}

TEST(SkinReader, StringsComeAsCodePage932Text) {
    // Sets textCodePage to 932 first, so the result does not hang on which tests ran before.
    SetTextCodePage();
    for (const std::string& file : SkinModules()) {
        SCOPED_TRACE(file);
        SkinFile skin;
        std::string error;
        ASSERT_TRUE(OpenSkinFile(SkinPath(file).c_str(), skin, error)) << error;
        char text[256];
        LoadSkinString(skin, 30, text);
        EXPECT_EQ(std::string(text), To932(u"\u2200\u3042"));
        LoadSkinString(skin, 31, text);
        EXPECT_EQ(std::string(text), To932(u"\u2200"));
        // A string block holds 16 ids, so 29 lies in the same block as 30 and 31 (16 to 31) but is
        // an empty entry there. The buffer still holds string 31, so the call has to write the
        // terminator itself.
        LoadSkinString(skin, 29, text);
        EXPECT_EQ(std::string(text), "");
        LoadSkinString(skin, 47, text);  // a block the skin does not have
        EXPECT_EQ(std::string(text), "");
    }
}

// One cell of `sheet` from the program's own icon, as the headless face draws it.
bool DrawBuiltinIconCell(Surface& sheet, int kind, int index) {
    IconPicture picture;
    std::string error;
    // A failed load returns before anything is drawn, leaving the sheet as it was.
    if (!LoadBuiltinIcon(static_cast<uint32_t>(BuiltinIconId(kind, index)), IconSize(kind), picture,
                         error))
        return false;
    Rect cell = CellRect(kind, index);
    DrawIconPicture(sheet, cell.left, cell.top, cell.right - cell.left, picture);
    return true;
}

// Activates a skin on the shared testPlayer, compares the cells one by one, then restores the
// default and compares the whole sheet. The skin is a local that the panel goes on using by
// pointer, so RestoreDefaultSkin has to run before the test ends.
TEST(SkinReader, SheetTakesEveryCellFromTheSkinElseTheBuiltInIcon) {
    SkinFile skin;
    std::string error;
    ASSERT_TRUE(OpenSkinFile(SkinPath("skin64.dll").c_str(), skin, error)) << error;
    SetUpDisplay(testPlayer.panel, nullptr);
    ActivateSkin(testPlayer, &skin, "skin64.dll");
    EXPECT_STREQ(testPlayer.panel.skin.currentSkinName, "skin64.dll");
    // String 30 of the skin becomes the filter's set and string 31 its exemptions, now as UTF-16
    // and not as code page 932 bytes.
    EXPECT_EQ(std::u16string(testPlayer.playback.filters.skinSet), u"\u2200\u3042");
    EXPECT_EQ(std::u16string(testPlayer.playback.filters.skinExemptions), u"\u2200");

    DrawPendingCells(testPlayer.panel);
    // A copy, because the same image is drawn again once the default skin is back.
    std::vector<uint32_t> sheet(testPlayer.panel.sheet.image.pixels,
                                testPlayer.panel.sheet.image.pixels + kSheetWidth * kSheetHeight);
    std::vector<uint32_t> builtin(sheet.size(), kWhitePixel);
    Surface b{builtin.data(), kSheetWidth, kSheetHeight, kSheetWidth};
    // Copies a cell row by row from the top, the order in which Expected lists its pixels.
    auto cellOf = [](const std::vector<uint32_t>& pixels, int kind, int index) {
        Rect r = CellRect(kind, index);
        std::vector<uint32_t> out;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) out.push_back(pixels[y * kSheetWidth + x]);
        return out;
    };
    // Levers are numbered 1 to 9 and buttons 0 to 6: two lever kinds of 9 and four button kinds of
    // 7 make the 46 cells.
    for (int kind = kLargeLever; kind <= kSmallPressedButton; ++kind) {
        int first = kind <= kSmallLever ? 1 : 0, last = kind <= kSmallLever ? 9 : 6;
        for (int n = first; n <= last; ++n) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " index " << n);
            // Drawn even where the skin supplies the cell, since the final comparison needs a
            // complete built-in sheet.
            ASSERT_TRUE(DrawBuiltinIconCell(b, kind, n));
            // The skin has no levers and no pressed button 3.
            bool fromSkin =
                kind >= kLargeReleasedButton &&
                !(n == 3 && (kind == kLargePressedButton || kind == kSmallPressedButton));
            if (fromSkin) {
                EXPECT_EQ(cellOf(sheet, kind, n), Expected(SkinIconId(kind, n), IconSize(kind)));
            } else {
                // For a cell the skin lacks, the sheet has to show the program's own icon, not a
                // blank or a leftover.
                EXPECT_EQ(cellOf(sheet, kind, n), cellOf(builtin, kind, n));
            }
        }
    }
    RestoreDefaultSkin(testPlayer);
    EXPECT_EQ(testPlayer.panel.skin.currentSkinName[0], 0);
    EXPECT_EQ(testPlayer.playback.filters.skinSet[0], 0);
    DrawPendingCells(testPlayer.panel);
    std::vector<uint32_t> restored(
        testPlayer.panel.sheet.image.pixels,
        testPlayer.panel.sheet.image.pixels + kSheetWidth * kSheetHeight);
    // Compares the full sheet, including the pixels outside the cells, so those have to be white
    // and no trace of the skin may remain.
    EXPECT_EQ(restored, builtin);
    TearDownDisplay(testPlayer.panel);
}

// The error is the full message expected, not just its beginning.
struct HostileCase {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* error;
};

// Builds the smallest headers the reader needs, little-endian, in 512 bytes. The field at 0x3C
// puts the PE signature at 64, the file header follows at 68 and the optional header at 88. Its
// size is given as 240, so the section table starts at 328. With 90 sections of 40 bytes the table
// would end at 3928, past the file, while a single one ends at 368 and fits.
std::vector<uint8_t> PeHeader(uint16_t magic, uint16_t sections) {
    std::vector<uint8_t> b(512, 0);
    b[0] = 'M', b[1] = 'Z', b[0x3C] = 64;
    b[64] = 'P', b[65] = 'E';
    b[68 + 2] = static_cast<uint8_t>(sections), b[68 + 3] = static_cast<uint8_t>(sections >> 8);
    b[68 + 16] = 240;
    b[88] = static_cast<uint8_t>(magic), b[89] = static_cast<uint8_t>(magic >> 8);
    return b;
}

TEST(SkinReader, RefusesFilesThatAreNoModules) {
    std::vector<uint8_t> farHeader(64, 0);
    // The header offset reads as 0x7F0000F0, far beyond these 64 bytes.
    farHeader[0] = 'M', farHeader[1] = 'Z', farHeader[0x3C] = 0xF0, farHeader[0x3F] = 0x7F;
    std::vector<uint8_t> resourceOutside = PeHeader(0x20B, 0);
    // Data directory 2 of a PE32+ names a resource directory, but there is no section.
    resourceOutside[88 + 108] = 16;
    // The directories start 112 bytes into a PE32+ optional header and take 8 bytes each, so entry
    // 2 is at 16 from there. It gets the address 0x1000 and the size 0x40; the count of 16 set
    // before makes the entry valid.
    resourceOutside[88 + 112 + 16 + 1] = 0x10, resourceOutside[88 + 112 + 16 + 4] = 0x40;
    // One section whose raw data, 4 KiB from offset 0x100, runs past the 512-byte file.
    std::vector<uint8_t> sectionPastEnd = PeHeader(0x20B, 1);
    // In a section header the raw size is at 16 and the raw offset at 20. Setting their second
    // bytes gives 0x1000 and 0x100, so the data would end at 0x1100.
    sectionPastEnd[88 + 240 + 16 + 1] = 0x10, sectionPastEnd[88 + 240 + 20 + 1] = 0x01;
    const HostileCase cases[] = {
        {"empty", {}, "not a Windows module (no MZ header)"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, "not a Windows module (no MZ header)"},
        {"MZ only", {'M', 'Z'}, "not a Windows module (no PE signature)"},
        {"header offset past the end", farHeader, "not a Windows module (no PE signature)"},
        {"unknown optional header", PeHeader(0x107, 0),
         "not a Windows module (unknown optional header)"},
        {"too many sections", PeHeader(0x20B, 200), "damaged module: too many sections"},
        {"section table past the end", PeHeader(0x20B, 90),
         "damaged module: section table cut short"},
        {"resources in no section", resourceOutside,
         "damaged module: resource directory outside the file"},
        {"section data past the end", sectionPastEnd, "damaged module: section data cut short"},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        SkinFile skin;
        std::string error;
        EXPECT_FALSE(OpenSkinBytes(c.bytes, skin, error));
        EXPECT_EQ(error, c.error);
    }
    SkinFile skin;
    std::string error;
    // The text after the colon is the system's own wording for a missing file.
    EXPECT_FALSE(OpenSkinFile(SkinPath("no such.dll").c_str(), skin, error));
    EXPECT_EQ(error, "cannot open: No such file or directory");
}

// These modules all open; their damage comes out when an icon is looked up. The same SkinFile is
// reused, so each opening has to replace what the one before left in it.
TEST(SkinReader, DamagedResourcesFailOneByOne) {
    SkinFile skin;
    std::string error;
    ASSERT_TRUE(OpenSkinFile(SkinPath("nores.dll").c_str(), skin, error)) << error;
    IconPicture picture;
    EXPECT_FALSE(LoadSkinIcon(skin, 121, 32, picture, error));
    EXPECT_EQ(error, "no resources");

    ASSERT_TRUE(OpenSkinFile(SkinPath("loop.dll").c_str(), skin, error)) << error;
    EXPECT_FALSE(LoadSkinIcon(skin, 121, 32, picture, error));
    EXPECT_EQ(error, "damaged resource directory");

    ASSERT_TRUE(OpenSkinFile(SkinPath("broken.dll").c_str(), skin, error)) << error;
    // Good and bad images sit in one file: 122 fails at 16 but loads at 32, so one bad image must
    // not spoil its group or the other icons.
    struct Case {
        uint32_t id;
        int size;
        const char* error;  // empty: loads
    } cases[] = {
        {121, 16, "icon image 999: missing"},
        {122, 16, "icon image with an unsupported colour depth"},
        {122, 32, ""},
        {123, 16, "icon image cut short"},
        {126, 16, "damaged PNG icon image"},
        {127, 16, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " at " << c.size);
        bool ok = LoadSkinIcon(skin, c.id, c.size, picture, error);
        EXPECT_EQ(ok, c.error[0] == 0);
        if (!ok) {
            // Compares just the beginning, so the message may go on with details.
            EXPECT_EQ(error.substr(0, std::strlen(c.error)), c.error);
        }
    }
    char text[256];
    // The buffer starts uninitialised, so the empty result has to be written by the call.
    LoadSkinString(skin, 30, text);
    EXPECT_EQ(text[0], 0);
}

// A folder of its own, because png_forms.dll uses the same icon ids for other pictures.
std::vector<uint32_t> ExpectedForm(uint32_t id, int size) {
    return Expected(id, size, "expected/forms/");
}

// The ids and sizes here merely label the forms. 13 is not a multiple of 8, so the 8x8 interlacing
// pattern is cut off at the right and bottom edges.
TEST(SkinReader, PngImagesAreReadInEveryFormUpToTheirLastRowOnly) {
    if (!KZ_SKIN_READER_PNG) GTEST_SKIP() << "no PNG decoder in this build";
    SkinFile skin;
    std::string error;
    ASSERT_TRUE(OpenSkinFile(SkinPath("png_forms.dll").c_str(), skin, error)) << error;
    struct Case {
        const char* what;
        uint32_t id;
        int size;
        const char* error;  // empty: decodes to the expected picture
    } cases[] = {
        {"interlaced", 121, 32, ""},
        {"interlaced, 13 pixels", 122, 13, ""},
        {"RGB without alpha", 123, 16, ""},
        {"4-bit palette with tRNS", 124, 16, ""},
        {"grey with alpha", 125, 16, ""},
        {"16 bits a sample", 126, 16, ""},
        // Nothing after the last row is read.
        {"cut right after its last row", 127, 16, ""},
        {"over 1 MiB", 400, 16, "PNG icon image larger than 1 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IconPicture picture;
        bool ok = LoadSkinIcon(skin, c.id, c.size, picture, error);
        EXPECT_EQ(ok, c.error[0] == 0) << error;
        if (ok) {
            EXPECT_EQ(DrawOverWhite(picture, c.size), ExpectedForm(c.id, c.size));
        } else {
            EXPECT_EQ(error, c.error);
        }
    }
}

// A 16x16 PNG whose stream goes on with 900 MiB of compressed zeros and is then cut, named by
// every icon group at every size: read to its last row, once, for all 46 cells. A reader that
// inflated the rest would fail on the cut, after seconds for each cell.
TEST(SkinReader, OneImageThatEveryCellNamesIsDecodedOnceUpToItsLastRow) {
    if (!KZ_SKIN_READER_PNG) GTEST_SKIP() << "no PNG decoder in this build";
    SkinFile skin;
    std::string error;
    ASSERT_TRUE(OpenSkinFile(SkinPath("bomb.dll").c_str(), skin, error)) << error;
    SetUpDisplay(testPlayer.panel, nullptr);
    ActivateSkin(testPlayer, &skin, "bomb.dll");
    DrawPendingCells(testPlayer.panel);
    // The decoded images are kept in the skin itself, so one entry after a full sheet means that
    // the cells shared a single decoding.
    ASSERT_EQ(skin.decoded.size(), 1u);
    EXPECT_TRUE(skin.decoded[0].ok) << skin.decoded[0].error;
    EXPECT_EQ(skin.decoded[0].picture.width, 16);
    // Any small cell would do, as they all name the same image. A small one is 16 pixels wide like
    // the picture, so no stretching comes into the comparison.
    Rect small = CellRect(kSmallPressedButton, 4);
    std::vector<uint32_t> cell;
    for (int y = small.top; y < small.bottom; ++y)
        for (int x = small.left; x < small.right; ++x)
            cell.push_back(*PixelAt(testPlayer.panel.sheet.image, x, y));
    EXPECT_EQ(cell, Expected(405, 16));  // the picture of skin64's PNG icon 405
    RestoreDefaultSkin(testPlayer);
    TearDownDisplay(testPlayer.panel);
}

// Every cut and many corruptions of a good skin: reading must stay inside the bytes (the
// sanitizers watch) and end with an answer.
TEST(SkinReader, SurvivesCutAndCorruptedFiles) {
    std::vector<uint8_t> good = ReadFileVector(SkinPath("skin32.dll"));
    ASSERT_FALSE(good.empty());
    // Reads everything the sample skin offers and ignores the answers: a refusal is as good as a
    // picture here. Each call starts with a new SkinFile, so no decoded image carries over from
    // another round.
    auto readAll = [](std::vector<uint8_t> bytes) {
        SkinFile skin;
        std::string error;
        if (!OpenSkinBytes(std::move(bytes), skin, error)) return;
        IconPicture picture;
        for (uint32_t id : kSkinIcons)
            for (int size : {16, 32}) (void)LoadSkinIcon(skin, id, size, picture, error);
        char text[256];
        LoadSkinString(skin, 30, text);
        LoadSkinString(skin, 31, text);
    };
    // Cuts at 0, 97, 194 and so on, starting with an empty file. 97 is one more than a multiple of
    // 8, so the cuts move through all alignments.
    for (size_t n = 0; n < good.size(); n += 97)
        readAll(std::vector<uint8_t>(good.begin(), good.begin() + n));
    // A fixed seed and unsigned arithmetic, which wraps by definition, give the same corruptions
    // on every run, so a failing round can be repeated.
    uint32_t seed = 12345;
    for (int round = 0; round < 3000; ++round) {
        // Starts from the good bytes again, so a round differs from them in at most four places
        // and damage does not pile up.
        std::vector<uint8_t> bytes = good;
        for (int k = 0; k < 4; ++k) {
            seed = seed * 1103515245u + 12345u;
            // Mostly the headers and directories, where a wrong byte matters most.
            size_t at = (seed >> 8) % (round % 2 ? bytes.size() : 0x1200);
            seed = seed * 1103515245u + 12345u;
            // The position comes from one step of the generator and the value from the next, both
            // from its higher bits, since the lowest bits of such a generator repeat after short
            // periods. Even rounds pick from the first 0x1200 bytes without looking at the file's
            // size, so skin32.dll has to be at least 4608 bytes long.
            bytes[at] = static_cast<uint8_t>(seed >> 16);
        }
        readAll(std::move(bytes));
    }
}

}  // namespace
