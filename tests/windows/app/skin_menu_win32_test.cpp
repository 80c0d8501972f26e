// The skin menu: its items built from the real plugin folder into a real popup menu, and the
// choices acted on as the user's click would, without a human at the popup.
#include "app/skin_menu.h"

#include "app_fixture_win32.h"
#include "display/panel_compose.h"
#include "playback/playback_control.h"
#include "playback/playback_state.h"
#include "script/event_list.h"

#include <iterator>

namespace shell_test {
namespace {

const std::u16string kDefaultText = u"\u30C7\u30D5\u30A9\u30EB\u30C8(&D)";
const std::u16string kLoaded = u" \u3092\u30ED\u30FC\u30C9\u3057\u307E\u3057\u305F\u3002";
const std::u16string kFailed =
    u" \u306E\u30ED\u30FC\u30C9\u306B\u5931\u6557\u3057\u307E\u3057\u305F\u3002";
const std::u16string kDefaultLoaded =
    u"\u30C7\u30D5\u30A9\u30EB\u30C8\u3092\u30ED\u30FC\u30C9\u3057\u307E\u3057\u305F\u3002";

struct Item {
    uint32_t id;
    bool separator;
    bool checked;
    std::u16string text;
};

// What the popup menu holds, read back through the menu service.
std::vector<Item> MenuItems(HMENU menu) {
    std::vector<Item> items;
    int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        wchar_t text[300] = {};
        MENUITEMINFOW info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = 299;
        GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
        items.push_back({info.wID, (info.fType & MFT_SEPARATOR) != 0,
                         (info.fState & MFS_CHECKED) != 0, U16(text)});
    }
    return items;
}

// The files of plugin\*.dll in the order the file system lists them.
std::vector<std::u16string> ListedFiles() {
    std::vector<std::u16string> names;
    WIN32_FIND_DATAW entry;
    HANDLE listing = FindFirstFileW((PluginFolder() + L"*.dll").c_str(), &entry);
    if (listing == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(U16(entry.cFileName));
    } while (FindNextFileW(listing, &entry));
    FindClose(listing);
    return names;
}

class SkinMenu : public ShellTest {
protected:
    // Builds the menu as a right click would, checks the model against the popup, and
    // returns the popup's items.
    std::vector<Item> Offered() {
        if (menu_) DestroySkinMenu(menu_);
        SkinMenuModel model;
        EXPECT_EQ(BuildSkinMenuModel(model), 1);
        menu_ = static_cast<HMENU>(CreateSkinMenu(model));
        EXPECT_TRUE(menu_);
        std::vector<Item> items = MenuItems(menu_);
        EXPECT_EQ(items.size(), model.count);
        for (uint32_t i = 0; i < model.count && i < items.size(); ++i) {
            EXPECT_EQ(items[i].id, model.items[i].id);
            if (model.items[i].text) {
                EXPECT_EQ(ToUtf8(items[i].text), ToUtf8(From932(model.items[i].text)));
            }
        }
        FreeSkinMenuModel(model);
        return items;
    }
    // The id of the item showing `text`.
    uint32_t IdOf(const std::u16string& text) {
        for (const Item& item : MenuItems(menu_))
            if (item.text == text) return item.id;
        ADD_FAILURE() << "no item " << ToUtf8(text);
        return 0;
    }
    void Choose(const std::u16string& text) {
        ActOnSkinMenuChoice(window_.main, menu_, IdOf(text));
    }
    std::u16string Pane() { return WindowText(window_.pane); }
    void TearDown() override {
        if (menu_) DestroySkinMenu(menu_);
        ShellTest::TearDown();
    }
    HMENU menu_ = nullptr;
};

void ExpectItems(const std::vector<Item>& got, const std::vector<Item>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].id, want[i].id);
        EXPECT_EQ(got[i].separator, want[i].separator);
        EXPECT_EQ(got[i].checked, want[i].checked);
        if (!want[i].separator) {
            EXPECT_EQ(ToUtf8(got[i].text), ToUtf8(want[i].text));
        }
    }
}

TEST_F(SkinMenu, WithoutAPluginFolderOnlyTheDefaultIsOffered) {
    ExpectItems(Offered(), {{1, false, true, kDefaultText}});
    SetWindowTextW(window_.pane, L"kept");
    Choose(kDefaultText);
    EXPECT_EQ(Pane(), u"kept");
    EXPECT_STREQ(ProgramPlayer().panel.skin.currentSkinName, "");
}

TEST_F(SkinMenu, FilesInListingOrderWithTheSkinInUseChecked) {
    PutSkin(L"arcade.dll", L"a.dll");
    PutSkin(L"b.dll", L"b.dll");
    CreateDirectoryW((PluginFolder() + L"old.dll").c_str(), nullptr);
    ASSERT_EQ(LoadSkin("a.dll"), 1);
    std::vector<std::u16string> files = ListedFiles();
    ASSERT_EQ(files.size(), 2u);
    std::vector<Item> want = {{1, false, false, kDefaultText}, {0, true, false, u""}};
    for (size_t i = 0; i < files.size(); ++i)
        want.push_back({static_cast<uint32_t>(2 + i), false, files[i] == u"a.dll", files[i]});
    ExpectItems(Offered(), want);
}

TEST_F(SkinMenu, ChoicesSwitchTheSkinAndReport) {
    PutSkin(L"arcade.dll", L"a.dll");
    PutSkin(L"b.dll", L"b.dll");
    PutSkin(L"bad.dll", L"bad.dll");
    ASSERT_EQ(LoadSkin("a.dll"), 1);
    Offered();
    Choose(u"b.dll");
    EXPECT_EQ(ToUtf8(Pane()), ToUtf8(u"b.dll" + kLoaded));
    EXPECT_STREQ(ProgramPlayer().panel.skin.currentSkinName, "b.dll");

    // The skin in use again: the pane keeps its text.
    SetWindowTextW(window_.pane, L"kept");
    Offered();
    Choose(u"b.dll");
    EXPECT_EQ(Pane(), u"kept");
    // Dismissed: nothing at all.
    ActOnSkinMenuChoice(window_.main, menu_, 0);
    EXPECT_EQ(Pane(), u"kept");

    Choose(u"bad.dll");
    EXPECT_EQ(ToUtf8(Pane()), ToUtf8(u"bad.dll" + kFailed));
    EXPECT_STREQ(ProgramPlayer().panel.skin.currentSkinName, "");
    for (const Item& item : Offered()) EXPECT_EQ(item.checked, item.id == 1) << ToUtf8(item.text);

    Choose(u"a.dll");
    Choose(kDefaultText);
    EXPECT_EQ(ToUtf8(Pane()), ToUtf8(kDefaultLoaded));
    EXPECT_STREQ(ProgramPlayer().panel.skin.currentSkinName, "");
    // The default while the default is in use: the pane keeps its text.
    SetWindowTextW(window_.pane, L"kept");
    Offered();
    Choose(kDefaultText);
    EXPECT_EQ(Pane(), u"kept");
}

// A settings file may name a skin in another spelling: it is kept as the folder spells it.
TEST_F(SkinMenu, ANameInAnotherSpellingIsKeptAsTheFolderSpellsIt) {
    PutSkin(L"arcade.dll", L"a.dll");
    for (const char* spelling : {"A.DLL", "a.dll."}) {
        SCOPED_TRACE(spelling);
        RestoreDefaultSkin(ProgramPlayer());
        ASSERT_EQ(LoadSkin(spelling), 1);
        EXPECT_STREQ(ProgramPlayer().panel.skin.currentSkinName, "a.dll");
        ExpectItems(
            Offered(),
            {{1, false, false, kDefaultText}, {0, true, false, u""}, {2, false, true, u"a.dll"}});
        SetWindowTextW(window_.pane, L"kept");
        Choose(u"a.dll");  // already in use
        EXPECT_EQ(Pane(), u"kept");
    }
}

// Every item offered loads: dots inside a name are part of it, and a name that code page 932
// cannot spell is not offered (it would come back as "?t?.dll").
TEST_F(SkinMenu, EveryOfferedNameLoads) {
    PutSkin(L"arcade.dll", L"v1..2.dll");
    PutSkin(L"b.dll", L"\u00E9t\u00E9.dll");
    ExpectItems(
        Offered(),
        {{1, false, true, kDefaultText}, {0, true, false, u""}, {2, false, false, u"v1..2.dll"}});
    Choose(u"v1..2.dll");
    EXPECT_STREQ(ProgramPlayer().panel.skin.currentSkinName, "v1..2.dll");
    EXPECT_EQ(ToUtf8(Pane()), ToUtf8(u"v1..2.dll" + kLoaded));
}

// The pixels of a cell of the program's sprite sheet as it stands (drawn first if pending).
std::vector<uint32_t> CellPixels(int kind, int index, int shown) {
    DrawCellIfPending(ProgramPlayer().panel, kind, index);
    GdiFlush();
    Rect r = CellRect(kind, index);
    std::vector<uint32_t> pixels;
    for (int y = r.top; y < r.top + shown; ++y)
        for (int x = r.left; x < r.left + shown; ++x)
            pixels.push_back(*PixelAt(ProgramPlayer().panel.sheet.image, x, y) & 0x00FFFFFFu);
    return pixels;
}

// The skins a user gets, chosen as a right click offers them: each game panel fills the sheet
// with its own pictures, its pressed buttons told apart in the history strip's corners and the
// buttons its family lacks the same released and pressed.
TEST_F(SkinMenu, GamePanelsChosenFromTheMenuShowTheirFamilysButtons) {
    const wchar_t* const shipped[] = {L"anime.dll",      L"arcade.dll", L"numbered.dll",
                                      L"sf6-modern.dll", L"sf6.dll",    L"snk.dll",
                                      L"tekken.dll"};
    for (const wchar_t* name : shipped) PutFile(std::wstring(kPluginDir) + L"\\" + name, name);
    std::vector<Item> want = {{1, false, true, kDefaultText}, {0, true, false, u""}};
    std::vector<std::u16string> files = ListedFiles();
    ASSERT_EQ(files.size(), std::size(shipped));
    for (size_t i = 0; i < files.size(); ++i)
        want.push_back({static_cast<uint32_t>(2 + i), false, false, files[i]});
    ExpectItems(Offered(), want);

    const struct {
        const char16_t* file;
        uint32_t buttons;  // bit n: the family has button n
    } kChosen[] = {{u"sf6.dll", 0x7E}, {u"tekken.dll", 0x36}};
    std::vector<std::vector<uint32_t>> sheets;
    for (const auto& c : kChosen) {
        SCOPED_TRACE(ToUtf8(c.file));
        Offered();
        Choose(c.file);
        EXPECT_EQ(ToUtf8(Pane()), ToUtf8(c.file + kLoaded));
        std::vector<std::vector<uint32_t>> corners;
        for (int n = 0; n < 7; ++n) {
            SCOPED_TRACE(n);
            const bool has = (c.buttons >> n) & 1u;
            for (int size : {32, 10}) {
                const int released = size == 32 ? kLargeReleasedButton : kSmallReleasedButton;
                const int pressed = size == 32 ? kLargePressedButton : kSmallPressedButton;
                EXPECT_EQ(CellPixels(released, n, size) != CellPixels(pressed, n, size), has);
            }
            if (!has) continue;
            for (const std::vector<uint32_t>& other : corners)
                EXPECT_TRUE(other != CellPixels(kSmallPressedButton, n, 10));
            corners.push_back(CellPixels(kSmallPressedButton, n, 10));
        }
        sheets.push_back(CellPixels(kLargePressedButton, 1, 32));
    }
    // Two families, two pictures of the same place.
    EXPECT_TRUE(sheets[0] != sheets[1]);
}

// Run under an English and a Japanese system code page.
TEST_F(SkinMenu, JapaneseFileNamesListAndLoad) {
    const std::u16string name = u"\u30B9\u30AD\u30F3\u30BD\u8868.dll";
    PutSkin(L"b.dll", Wide(name));
    ExpectItems(Offered(),
                {{1, false, true, kDefaultText}, {0, true, false, u""}, {2, false, false, name}});
    Choose(name);
    EXPECT_EQ(std::string(ProgramPlayer().panel.skin.currentSkinName), To932(name));
    EXPECT_EQ(ToUtf8(Pane()), ToUtf8(name + kLoaded));
    ExpectItems(Offered(),
                {{1, false, false, kDefaultText}, {0, true, false, u""}, {2, false, true, name}});
}

// Dismisses any popup menu shortly after it opens, so that a test never waits for a human.
void CALLBACK DismissMenu(HWND, UINT, UINT_PTR, DWORD) {
    EndMenu();
}

TEST_F(SkinMenu, ShowSkinMenuOffersNothingWhileAParseRuns) {
    UINT_PTR timer = SetTimer(nullptr, 0, 300, DismissMenu);
    SetWindowTextW(window_.pane, L"kept");
    ProgramPlayer().playback.script.busy = 1;
    EXPECT_EQ(ShowSkinMenu(window_.main), 0);
    ProgramPlayer().playback.script.busy = 0;
    // Offered and dismissed: nothing changes.
    ShowWindow(window_.main, SW_SHOW);
    EXPECT_EQ(ShowSkinMenu(window_.main), 1);
    KillTimer(nullptr, timer);
    EXPECT_EQ(Pane(), u"kept");
    EXPECT_STREQ(ProgramPlayer().panel.skin.currentSkinName, "");
}

// The back buffer's pixels inside `r`, row by row.
std::vector<uint32_t> Strip(Rect r) {
    std::vector<uint32_t> pixels;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            pixels.push_back(*PixelAt(ProgramPlayer().panel.backBuffer, x, y));
    return pixels;
}

// The large lever as the back buffer shows it, against the sheet's cell for `lever`.
bool LeverShowsTheSheetCell(int lever) {
    Rect cell = CellRect(kLargeLever, lever);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            if (*PixelAt(ProgramPlayer().panel.backBuffer, kLeverX + x, kLeverY + y) !=
                *PixelAt(ProgramPlayer().panel.sheet.image, cell.left + x, cell.top + y))
                return false;
    return true;
}

struct TickPicture {
    int lever;
    uint32_t mask;
    bool operator==(const TickPicture& o) const { return lever == o.lever && mask == o.mask; }
};

const char16_t kSwitchCommand[] = u"\"T\" (A1 B2) #FF0000 \"cap\" 2 3 6+A 4 1+B 2 3 6 a b";

// Plays kSwitchCommand tick by tick; after `switchAfter` ticks `between` runs once.
template <class Between>
std::vector<TickPicture> PlayTicks(HWND main, int switchAfter, Between between) {
    std::vector<TickPicture> seen;
    PlayCommand(ProgramPlayer(), main, kSwitchCommand);
    for (int tick = 1; Playing(ProgramPlayer()) && tick < 100; ++tick) {
        HandlePlaybackTick(ProgramPlayer(), main, ProgramPlayer().playback.control.serial);
        seen.push_back(
            {ProgramPlayer().playback.state.lever, ProgramPlayer().playback.state.buttonMask});
        if (tick == switchAfter) between();
    }
    return seen;
}

// A skin chosen during a playback shows at once on the lever and the buttons, adds no history
// row, leaves the title and caption strips alone, and changes nothing of the ticks.
TEST_F(SkinMenu, ASkinChosenDuringAPlaybackShowsAtOnceAndChangesNoTick) {
    PutSkin(L"arcade.dll", L"a.dll");
    std::vector<TickPicture> reference = PlayTicks(window_.main, 0, [] {});
    ASSERT_FALSE(Playing(ProgramPlayer()));
    ASSERT_EQ(reference.size(), 12u) << "title, map, nine key ticks, the stop";
    RestoreDefaultSkin(ProgramPlayer());

    bool switchedMidway = false;
    std::vector<TickPicture> switched = PlayTicks(window_.main, 4, [this, &switchedMidway] {
        switchedMidway = true;
        ASSERT_TRUE(Playing(ProgramPlayer()));
        std::vector<uint32_t> history = Strip(kHistoryStrip);
        std::vector<uint32_t> title = Strip(kTitleStrip);
        std::vector<uint32_t> caption = Strip(kCaptionStrip);
        ShownState shown = ProgramPlayer().panel.shown;
        Offered();
        Choose(u"a.dll");
        EXPECT_STREQ(ProgramPlayer().panel.skin.currentSkinName, "a.dll");
        EXPECT_TRUE(LeverShowsTheSheetCell(ProgramPlayer().playback.state.lever));
        EXPECT_TRUE(Strip(kHistoryStrip) == history) << "no history row for a skin change";
        EXPECT_TRUE(Strip(kTitleStrip) == title);
        EXPECT_TRUE(Strip(kCaptionStrip) == caption);
        EXPECT_EQ(std::memcmp(&shown, &ProgramPlayer().panel.shown, sizeof shown), 0);
    });
    EXPECT_TRUE(switchedMidway);
    EXPECT_TRUE(switched == reference);
}

// A skin chosen while idle: the lever and buttons change, the history rows keep their pixels.
TEST_F(SkinMenu, ASkinChosenWhileIdleLeavesTheHistoryAsDrawn) {
    PutSkin(L"arcade.dll", L"a.dll");
    PlayTicks(window_.main, 0, [] {});
    ASSERT_FALSE(Playing(ProgramPlayer()));
    std::vector<uint32_t> history = Strip(kHistoryStrip);
    std::vector<uint32_t> lever = Strip({kLeverX, kLeverY, kLeverX + 48, kLeverY + 48});
    Offered();
    Choose(u"a.dll");
    EXPECT_STREQ(ProgramPlayer().panel.skin.currentSkinName, "a.dll") << ToUtf8(Pane());
    EXPECT_EQ(ProgramPlayer().playback.state.lever, 5);
    EXPECT_TRUE(Strip(kHistoryStrip) == history);
    EXPECT_FALSE(Strip({kLeverX, kLeverY, kLeverX + 48, kLeverY + 48}) == lever);
    EXPECT_TRUE(LeverShowsTheSheetCell(5));
}

}  // namespace
}  // namespace shell_test
