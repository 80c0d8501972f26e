// The portable skin reader against the program under Wine. For each sample skin the program
// fills the real sprite sheet (LoadSkin through plugin\ beside this test, LoadImageW and
// DrawIconEx), and the reader fills a 320x144 white surface from the same file
// (the skin's icon, else the built-in one, cell by cell); the two must agree in every
// pixel, as must panels composed from them and the skin's strings 30 and 31. Files that are
// no skins fail in both: the reader with a reason, the program by going back to its own icons.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/skins.h"
#include "display/icon_draw.h"
#include "display/panel.h"
#include "display/panel_compose.h"
#include "display/player.h"
#include "display/sprite_sheet.h"
#include "playback/playback_state.h"
#include "playback/text_filter.h"
#include "sheet_cells.h"
#include "skin_dirs.h"
#include "skinfile/skin_file.h"
#include "test_text.h"
#include "text/resource_ids.h"
#include "text/text.h"

namespace {

using Pixels = std::vector<uint32_t>;

std::wstring PluginFolder() {
    wchar_t path[1024] = {};
    DWORD n = GetModuleFileNameW(nullptr, path, 1024);
    std::wstring folder(path, n);
    return folder.substr(0, folder.rfind(L'\\') + 1) + L"plugin\\";
}

// Where the build puts the sample skins: arcade.dll and the game panels ship beside the
// program, the test skins are made for tests, and the format skins hold every icon image format.
const wchar_t* const kShippedSkins = kPluginDir;
const wchar_t* const kTestSkins = kTestSkinsDir;
const wchar_t* const kFormatSkins = KZ_FORMAT_SKINS_DIR;

std::wstring SamplePath(const wchar_t* folder, const wchar_t* name) {
    return std::wstring(folder) + L"\\" + name;
}

const char kNoPng[] = "PNG icon images are not supported in this build";

std::string Narrow(const std::wstring& s) {
    char bytes[2048] = {};
    WideCharToMultiByte(CP_ACP, 0, s.c_str(), -1, bytes, sizeof bytes, nullptr, nullptr);
    return bytes;
}

void RemovePluginFolder() {
    WIN32_FIND_DATAW entry;
    HANDLE listing = FindFirstFileW((PluginFolder() + L"*").c_str(), &entry);
    if (listing != INVALID_HANDLE_VALUE) {
        do {
            if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                DeleteFileW((PluginFolder() + entry.cFileName).c_str());
        } while (FindNextFileW(listing, &entry));
        FindClose(listing);
    }
    RemoveDirectoryW(PluginFolder().c_str());
}

// Colour bits only: GDI leaves the top byte of a 32-bit DIB pixel to itself.
Pixels Rgb(const Surface& s) {
    Pixels pixels;
    if (!s.pixels) return pixels;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) pixels.push_back(*PixelAt(s, x, y) & 0x00FFFFFFu);
    return pixels;
}

// One cell of `sheet` from a decoded icon of the reader, as the headless display draws it.
bool DrawReaderCell(Surface& sheet, bool loaded, const IconPicture& picture, int kind, int index) {
    if (!loaded) return false;
    Rect cell = CellRect(kind, index);
    DrawIconPicture(sheet, cell.left, cell.top, cell.right - cell.left, picture);
    return true;
}

bool DrawSkinIconCell(Surface& sheet, const SkinFile& skin, int kind, int index) {
    IconPicture picture;
    std::string error;
    bool loaded = LoadSkinIcon(skin, static_cast<uint32_t>(SkinIconId(kind, index)), IconSize(kind),
                               picture, error);
    return DrawReaderCell(sheet, loaded, picture, kind, index);
}

bool DrawBuiltinIconCell(Surface& sheet, int kind, int index) {
    IconPicture picture;
    std::string error;
    bool loaded = LoadBuiltinIcon(static_cast<uint32_t>(BuiltinIconId(kind, index)), IconSize(kind),
                                  picture, error);
    return DrawReaderCell(sheet, loaded, picture, kind, index);
}

// The reader's sheet: white, then every cell from the skin where it has a usable icon and
// from the built-in icons otherwise (all built-in without a skin). `fromSkin` counts the
// cells the skin gave.
Pixels ReaderSheet(const SkinFile* skin, int* fromSkin = nullptr) {
    Pixels pixels(static_cast<size_t>(kSheetWidth) * kSheetHeight, kWhitePixel);
    Surface sheet{pixels.data(), kSheetWidth, kSheetHeight, kSheetWidth};
    int skinCells = 0;
    for (const Cell& c : AllCells()) {
        if (skin && DrawSkinIconCell(sheet, *skin, c.kind, c.index)) {
            ++skinCells;
        } else {
            EXPECT_TRUE(DrawBuiltinIconCell(sheet, c.kind, c.index))
                << "kind " << c.kind << " index " << c.index;
        }
    }
    if (fromSkin) *fromSkin = skinCells;
    return pixels;
}

std::string Hex(uint32_t pixel) {
    char text[16];
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(pixel));
    return text;
}

bool InCell(const Cell& c, int x, int y) {
    Rect r = CellRect(c.kind, c.index);
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Every sheet pixel equal, except in the `skipped` cells; differences are listed with their
// cell, at most twelve.
void ExpectSameSheet(const Pixels& program, const Pixels& reader,
                     const std::vector<Cell>& skipped = {}) {
    ASSERT_EQ(program.size(), reader.size());
    int differing = 0;
    std::string where;
    for (int y = 0; y < kSheetHeight; ++y) {
        for (int x = 0; x < kSheetWidth; ++x) {
            size_t i = static_cast<size_t>(y) * kSheetWidth + x;
            if (program[i] == reader[i]) continue;
            bool skip = false;
            for (const Cell& c : skipped) skip = skip || InCell(c, x, y);
            if (skip) continue;
            if (++differing > 12) continue;
            std::string cell = "outside the cells";
            for (const Cell& c : AllCells()) {
                if (InCell(c, x, y))
                    cell = "kind " + std::to_string(c.kind) + " index " + std::to_string(c.index);
            }
            where += "\n  (" + std::to_string(x) + "," + std::to_string(y) + ") " + cell +
                     ": program " + Hex(program[i]) + ", reader " + Hex(reader[i]);
        }
    }
    EXPECT_EQ(differing, 0) << "pixels differ:" << where;
}

// The sample skins that open: how many of the 46 cells have an icon in the skin, how many of
// those are PNG images, and the program's skin sets afterwards (strings 30 and 31).
struct SampleCase {
    const wchar_t* folder;
    const wchar_t* file;
    int skinCells;
    int pngCells;
    std::u16string filterSet;
    std::u16string exemptionSet;
};
const SampleCase kSamples[] = {
    {kShippedSkins, L"arcade.dll", 46, 0, u"", u"\u2200"},
    // The game panels: every cell their own, no character sets.
    {kShippedSkins, L"sf6.dll", 46, 0, u"", u""},
    {kShippedSkins, L"sf6-modern.dll", 46, 0, u"", u""},
    {kShippedSkins, L"tekken.dll", 46, 0, u"", u""},
    {kShippedSkins, L"anime.dll", 46, 0, u"", u""},
    {kShippedSkins, L"snk.dll", 46, 0, u"", u""},
    {kShippedSkins, L"numbered.dll", 46, 0, u"", u""},
    {kTestSkins, L"b.dll", 46, 0, u"", u""},
    {kTestSkins, L"no403.dll", 44, 0, u"", u"\u2200"},  // pressed button 3, both sizes, built in
    {kTestSkins, L"hash.dll", 46, 0, u"#", u""},
    // Buttons only, one image format per button (1, 4, 8, 24 bits with mask, 32 with alpha,
    // PNG as button 5), no icon 403; written as PE32+ and as PE32.
    {kFormatSkins, L"skin64.dll", 26, 4, u"\u2200\u3042", u"\u2200"},
    {kFormatSkins, L"skin32.dll", 26, 4, u"\u2200\u3042", u"\u2200"},
};

// A few moments of a playback, each recomposed onto the last: every button released and
// pressed, button 3 among them, and enough new rows to fill the history strip.
struct Moment {
    uint8_t lever;
    uint32_t buttons;
};
const Moment kMoments[] = {{5, 0x00}, {2, 0x00}, {3, 0x01}, {6, 0x0B},
                           {9, 0x7F}, {1, 0x2A}, {4, 0x08}, {5, 0x00}};

// The program's whole sheet, every cell drawn.
Pixels ProgramSheet() {
    DrawPendingCells(ProgramPlayer().panel);
    return Rgb(ProgramPlayer().panel.sheet.image);
}

class SkinReaderTest : public testing::Test {
protected:
    void SetUp() override {
        RemovePluginFolder();
        main_ = CreateWindowExW(0, L"STATIC", L"main", WS_POPUP, 0, 0, 320, 240, nullptr, nullptr,
                                nullptr, nullptr);
        panel_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 306, 98, main_,
                                 reinterpret_cast<HMENU>(KZ_CONTROL_PANEL), nullptr, nullptr);
        ASSERT_TRUE(main_ && panel_);
        SetUpDisplay(ProgramPlayer().panel, panel_);
        ASSERT_TRUE(ProgramPlayer().panel.sheet.image.pixels &&
                    ProgramPlayer().panel.backBuffer.pixels);
        ASSERT_EQ(ProgramPlayer().panel.sheet.image.stride, kSheetWidth);
        RestoreDefaultSkin(ProgramPlayer());
    }
    void TearDown() override {
        TearDownDisplay(ProgramPlayer().panel);
        if (main_) DestroyWindow(main_);
        RemovePluginFolder();
    }

    // Copies a sample into plugin\ under its own name; the name as the program is given it.
    static std::string PutSample(const wchar_t* folder, const wchar_t* file) {
        CreateDirectoryW(PluginFolder().c_str(), nullptr);
        EXPECT_TRUE(
            CopyFileW(SamplePath(folder, file).c_str(), (PluginFolder() + file).c_str(), FALSE))
            << "missing " << Narrow(SamplePath(folder, file));
        return Narrow(file);
    }
    // The reader on the very file the program opened.
    static void OpenWithReader(const wchar_t* file, SkinFile& skin) {
        std::string error;
        ASSERT_TRUE(OpenSkinFile(Narrow(PluginFolder() + file).c_str(), skin, error)) << error;
    }

    // The back buffer after each moment, recomposed from whatever the sheet holds, with the
    // caption and title strips left out (the text is the platform's, not the sheet's).
    static std::vector<Pixels> ComposeMoments() {
        std::vector<Pixels> frames;
        FillPixels(
            ProgramPlayer().panel.backBuffer,
            {0, 0, ProgramPlayer().panel.backBuffer.width, ProgramPlayer().panel.backBuffer.height},
            kWhitePixel);
        ResetPlaybackState(ProgramPlayer().playback.state);
        ResetShownState(ProgramPlayer().panel);
        for (const Moment& m : kMoments) {
            ProgramPlayer().playback.state.lever = m.lever;
            ProgramPlayer().playback.state.buttonMask = m.buttons;
            RecomposePanel(ProgramPlayer().panel, ProgramPlayer().playback.state);
            Pixels frame = Rgb(ProgramPlayer().panel.backBuffer);
            for (Rect strip : {kCaptionStrip, kTitleStrip})
                for (int y = strip.top;
                     y < strip.bottom && y < ProgramPlayer().panel.backBuffer.height; ++y)
                    for (int x = strip.left;
                         x < strip.right && x < ProgramPlayer().panel.backBuffer.width; ++x)
                        frame[static_cast<size_t>(y) * ProgramPlayer().panel.backBuffer.width + x] =
                            0;
            frames.push_back(frame);
        }
        return frames;
    }
    // The same moments from the program's sheet and from `reader` put into the sheet.
    static void ExpectSamePanels(const Pixels& reader) {
        std::vector<Pixels> fromProgram = ComposeMoments();
        // No cell may be drawn over the reader's pixels.
        DrawPendingCells(ProgramPlayer().panel);
        std::memcpy(ProgramPlayer().panel.sheet.image.pixels, reader.data(),
                    reader.size() * sizeof(uint32_t));
        std::vector<Pixels> fromReader = ComposeMoments();
        ASSERT_EQ(fromProgram.size(), fromReader.size());
        for (size_t i = 0; i < fromProgram.size(); ++i) {
            SCOPED_TRACE(testing::Message()
                         << "moment " << i << ": lever " << int(kMoments[i].lever) << ", buttons 0x"
                         << std::hex << kMoments[i].buttons);
            EXPECT_TRUE(fromProgram[i] == fromReader[i]);
        }
        // Not a picture of nothing: the lever and buttons are drawn.
        EXPECT_NE(fromProgram.back(), Pixels(fromProgram.back().size(), kWhitePixel));
    }

    HWND main_ = nullptr;
    HWND panel_ = nullptr;
};

TEST_F(SkinReaderTest, DefaultSkinGivesTheProgramsSheet) {
    Pixels program = ProgramSheet();
    Pixels reader = ReaderSheet(nullptr);
    ExpectSameSheet(program, reader);
    EXPECT_NE(reader, Pixels(reader.size(), kWhitePixel));
    ExpectSamePanels(reader);
}

TEST_F(SkinReaderTest, SampleSkinsGiveTheProgramsSheet) {
    Pixels defaultSheet = ReaderSheet(nullptr);
    for (const SampleCase& c : kSamples) {
        SCOPED_TRACE(Narrow(c.file));
        std::string name = PutSample(c.folder, c.file);
        ASSERT_EQ(LoadSkin(name.c_str()), 1);
        SkinFile skin;
        OpenWithReader(c.file, skin);
        // Without a PNG decoder the reader refuses those images, and says so, where the
        // program draws them: such cells are the only ones left out.
        std::vector<Cell> refused;
        for (const Cell& cell : AllCells()) {
            IconPicture picture;
            std::string error;
            if (!LoadSkinIcon(skin, SkinIconId(cell.kind, cell.index), IconSize(cell.kind), picture,
                              error) &&
                error == kNoPng)
                refused.push_back(cell);
        }
        EXPECT_EQ(static_cast<int>(refused.size()), KZ_SKIN_READER_PNG ? 0 : c.pngCells);
        int fromSkin = 0;
        Pixels reader = ReaderSheet(&skin, &fromSkin);
        EXPECT_EQ(fromSkin, c.skinCells - static_cast<int>(refused.size()));
        ExpectSameSheet(ProgramSheet(), reader, refused);
        EXPECT_NE(reader, defaultSheet);
        if (refused.empty()) ExpectSamePanels(reader);
    }
}

TEST_F(SkinReaderTest, SkinStringsAreThoseTheProgramLoads) {
    for (const SampleCase& c : kSamples) {
        SCOPED_TRACE(Narrow(c.file));
        std::string name = PutSample(c.folder, c.file);
        ASSERT_EQ(LoadSkin(name.c_str()), 1);
        EXPECT_EQ(std::u16string(ProgramPlayer().playback.filters.skinSet), c.filterSet);
        EXPECT_EQ(std::u16string(ProgramPlayer().playback.filters.skinExemptions), c.exemptionSet);

        SkinFile skin;
        OpenWithReader(c.file, skin);
        HMODULE module = LoadLibraryExW(SamplePath(c.folder, c.file).c_str(), nullptr,
                                        LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_TRUE(module);
        const struct {
            uint32_t id;
            const char16_t* set;
        } kStrings[] = {{30, ProgramPlayer().playback.filters.skinSet},
                        {31, ProgramPlayer().playback.filters.skinExemptions}};
        for (const auto& s : kStrings) {
            SCOPED_TRACE(testing::Message() << "string " << s.id);
            // The entry itself, as the platform's string loader reads it.
            wchar_t wide[256] = {};
            int units = LoadStringW(module, s.id, wide, 256);
            std::u16string entry;
            std::string error;
            bool found = FindStringEntry(skin.pe, s.id, entry, error);
            EXPECT_EQ(found, units > 0) << error;
            EXPECT_EQ(ToUtf8(entry), ToUtf8(std::u16string(wide, wide + units)));
            // The 932 text the skin set is made from.
            char bytes[256];
            LoadSkinString(skin, s.id, bytes);
            char16_t* converted = ToWide(bytes);
            ASSERT_TRUE(converted);
            EXPECT_EQ(ToUtf8(converted), ToUtf8(s.set));
            FreeText(converted);
        }
        FreeLibrary(module);
    }
}

TEST_F(SkinReaderTest, FilesThatAreNoSkinsFailBothWays) {
    const struct {
        const wchar_t* file;
        const char* reason;
    } kBroken[] = {
        {L"bad.dll", "not a Windows module (no MZ header)"},
        {L"broken.dll", "damaged module: section data cut short"},
    };
    Pixels defaultSheet = ReaderSheet(nullptr);
    for (const auto& c : kBroken) {
        SCOPED_TRACE(Narrow(c.file));
        // A working skin first, so that the fall-back is seen to happen.
        std::string arcade = PutSample(kShippedSkins, L"arcade.dll");
        ASSERT_EQ(LoadSkin(arcade.c_str()), 1);
        std::string name = PutSample(kTestSkins, c.file);
        EXPECT_EQ(LoadSkin(name.c_str()), 0);
        EXPECT_EQ(ProgramPlayer().panel.skin.skinModule, nullptr);
        EXPECT_STREQ(ProgramPlayer().panel.skin.currentSkinName, "");
        EXPECT_EQ(std::u16string(ProgramPlayer().playback.filters.skinExemptions), u"");
        ExpectSameSheet(ProgramSheet(), defaultSheet);

        SkinFile skin;
        std::string error;
        EXPECT_FALSE(OpenSkinFile(Narrow(PluginFolder() + c.file).c_str(), skin, error));
        EXPECT_EQ(error, c.reason);
    }
}

}  // namespace
