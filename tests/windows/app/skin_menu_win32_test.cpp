// The skin menu: its items built from the real plugin folder into a real popup menu, and the
// choices acted on as the user's click would, without a human at the popup.
#include "app/skin_menu.h"

#include "script/event_list.h"
#include "app_fixture_win32.h"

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
    EXPECT_STREQ(skinState.currentSkinName, "");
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
    EXPECT_STREQ(skinState.currentSkinName, "b.dll");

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
    EXPECT_STREQ(skinState.currentSkinName, "");
    for (const Item& item : Offered()) EXPECT_EQ(item.checked, item.id == 1) << ToUtf8(item.text);

    Choose(u"a.dll");
    Choose(kDefaultText);
    EXPECT_EQ(ToUtf8(Pane()), ToUtf8(kDefaultLoaded));
    EXPECT_STREQ(skinState.currentSkinName, "");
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
        RestoreDefaultSkin();
        ASSERT_EQ(LoadSkin(spelling), 1);
        EXPECT_STREQ(skinState.currentSkinName, "a.dll");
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
    ExpectItems(Offered(), {{1, false, true, kDefaultText},
                            {0, true, false, u""},
                            {2, false, false, u"v1..2.dll"}});
    Choose(u"v1..2.dll");
    EXPECT_STREQ(skinState.currentSkinName, "v1..2.dll");
    EXPECT_EQ(ToUtf8(Pane()), ToUtf8(u"v1..2.dll" + kLoaded));
}

// Run under an English and a Japanese system code page.
TEST_F(SkinMenu, JapaneseFileNamesListAndLoad) {
    const std::u16string name = u"\u30B9\u30AD\u30F3\u30BD\u8868.dll";
    PutSkin(L"b.dll", Wide(name));
    ExpectItems(Offered(),
                {{1, false, true, kDefaultText}, {0, true, false, u""}, {2, false, false, name}});
    Choose(name);
    EXPECT_EQ(std::string(skinState.currentSkinName), To932(name));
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
    scriptContext.busy = 1;
    EXPECT_EQ(ShowSkinMenu(window_.main), 0);
    scriptContext.busy = 0;
    // Offered and dismissed: nothing changes.
    ShowWindow(window_.main, SW_SHOW);
    EXPECT_EQ(ShowSkinMenu(window_.main), 1);
    KillTimer(nullptr, timer);
    EXPECT_EQ(Pane(), u"kept");
    EXPECT_STREQ(skinState.currentSkinName, "");
}

}  // namespace
}  // namespace shell_test
