#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/clipboard.h"
#include "app/settings.h"
#include "app/skin_menu.h"
#include "app/skins.h"
#include "test_text.h"

namespace {

std::u16string SettingsPathOf(const std::u16string& program,
                              size_t capacity = kSettingsPathCapacity) {
    std::vector<char16_t> out(capacity + 1, u'#');
    size_t n = SettingsPathFromProgramPath(program.c_str(), out.data(), capacity);
    std::u16string result(out.data());
    EXPECT_EQ(n, result.size());
    return result;
}

struct PathCase {
    std::u16string program;
    std::u16string settings;
};

const PathCase kPaths[] = {
    {u"C:\\Apps\\Demo.EXE", u"C:\\Apps\\demo.ini"},
    {u"C:\\APPS\\Cmd.Play.exe", u"C:\\APPS\\cmd.play.ini"},
    // Only A..Z are lower-cased: full-width letters, accented letters and kana stay.
    {u"D:\\Games\\\uFF21\uFF42\uFF43.exe", u"D:\\Games\\\uFF21\uFF42\uFF43.ini"},
    {u"D:\\\u00C9t\u00C9\\\u00C9TAT\u30AB.Exe", u"D:\\\u00C9t\u00C9\\\u00C9tat\u30AB.ini"},
    {u"C:\\Old.Dir\\Tool", u""},
    {u"C:\\Old.Dir\\Tool.", u"C:\\Old.Dir\\tool.ini"},
    {u"TOOL.X", u"tool.ini"},
    {u"NoDot", u""},
    {u"C:\\", u""},
    {u"", u""},
    // The scan stops at the second unit: a leading dot is found only as the first unit.
    {u".EXE", u".ini"},
    {u"A.", u"a.ini"},
};

TEST(SettingsPath, ReplacesTheExtensionAndLowerCasesTheBaseName) {
    for (const auto& c : kPaths) {
        SCOPED_TRACE(ToUtf8(c.program));
        EXPECT_EQ(SettingsPathOf(c.program), c.settings);
    }
}

TEST(SettingsPath, EmptyWhenTheResultWouldNotFit260Units) {
    // "C:\" + base + ".exe": the result is as long as the program path.
    auto programOf = [](size_t length) {
        return u"C:\\" + std::u16string(length - 3 - 4, u'A') + u".exe";
    };
    std::u16string fits = SettingsPathOf(programOf(259));
    EXPECT_EQ(fits.size(), 259u);
    EXPECT_EQ(fits.substr(252), u"aaa.ini");
    EXPECT_EQ(SettingsPathOf(programOf(260)), u"");
    // A short extension makes the result longer than the program path.
    std::u16string shortExt = u"C:\\" + std::u16string(254, u'b') + u".x";  // 259 units
    EXPECT_EQ(SettingsPathOf(shortExt), u"");
    // A smaller buffer than 260 units is respected too.
    EXPECT_EQ(SettingsPathOf(u"C:\\a.exe", 9), u"C:\\a.ini");
    EXPECT_EQ(SettingsPathOf(u"C:\\a.exe", 8), u"");
    char16_t none[1] = {u'#'};
    EXPECT_EQ(SettingsPathFromProgramPath(u"C:\\a.exe", none, 0), 0u);
    EXPECT_EQ(none[0], u'#');
}

struct CentreCase {
    int32_t left, top, right, bottom, cx, cy;
    int32_t x, y;
};

const CentreCase kCentres[] = {
    {0, 0, 320, 240, 1024, 738, 352, 249},
    // One pixel narrower than the window: -1 / 2 truncates to 0, not -1.
    {0, 0, 320, 240, 319, 239, 0, 0},
    {0, 0, 320, 240, 317, 237, -1, -1},
    {0, 0, 320, 240, 315, 235, -2, -2},
    // Only the window's size counts, wherever it stands.
    {10, 20, 330, 260, 1024, 738, 352, 249},
    {-100, -50, 220, 190, 1024, 738, 352, 249},
    // The sums wrap as 32-bit values do.
    {INT32_MAX, 0, 0, 0, 1, 0, INT32_MIN / 2, 0},
};

TEST(CentredPosition, HalvesTheSpareRoomTowardZero) {
    for (const auto& c : kCentres) {
        SCOPED_TRACE(testing::Message() << c.left << "," << c.top << "," << c.right << ","
                                        << c.bottom << " in " << c.cx << "x" << c.cy);
        ScreenPoint p = CentredPosition(c.left, c.top, c.right, c.bottom, c.cx, c.cy);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
    }
}

struct NameCase {
    std::u16string name;
    bool plain;
};

const NameCase kNames[] = {
    {u"foo.dll", true},
    {u"A.DLL", true},
    {u"a b.dll", true},
    {u".dll", true},
    // U+30BD and U+8868 have 0x5C as their second byte in code page 932.
    {u"\u30BD\u8868.dll", true},
    {u"\u30B9\u30AD\u30F3.dll", true},
    {u"\uFF3C.dll", true},  // the full-width backslash is no separator
    {u"", false},
    {u"..\\foo.dll", false},
    {u"sub\\foo.dll", false},
    {u"sub/foo.dll", false},
    {u"C:foo.dll", false},
    {u"foo.dll:stream", false},
    {u"..", false},
    {u".", false},
    // Dots inside or at the ends of a name are part of it.
    {u"a..b.dll", true},
    {u"v1..2.dll", true},
    {u"...", true},
    {u"..dll", true},
    {u"\u30BD\\x.dll", false},
};

TEST(SkinName, OnlyPlainFileNamesAreAccepted) {
    for (const auto& c : kNames) {
        SCOPED_TRACE(ToUtf8(c.name));
        EXPECT_EQ(IsPlainSkinName(To932(c.name).c_str()), c.plain);
    }
}

TEST(SkinName, AtMost255Bytes) {
    std::string name(251, 'n');
    EXPECT_TRUE(IsPlainSkinName((name + ".dll").substr(0, 255).c_str()));
    EXPECT_TRUE(IsPlainSkinName((std::string(251, 'n') + ".dll").c_str()));
    EXPECT_FALSE(IsPlainSkinName((std::string(252, 'n') + ".dll").c_str()));
    // Counted in bytes: 127 double-byte characters and ".d" are 256 bytes.
    std::u16string kana(127, u'\u30AB');
    EXPECT_TRUE(IsPlainSkinName(To932(kana + u".").c_str()));
    EXPECT_FALSE(IsPlainSkinName(To932(kana + u".d").c_str()));
}

struct Listed {
    std::u16string name;
    bool directory;
};

struct MenuRow {
    uint32_t id;
    uint32_t flags;
    std::u16string text;
};

const std::u16string kDefaultText = u"\u30C7\u30D5\u30A9\u30EB\u30C8(&D)";

std::vector<MenuRow> MenuOf(const std::vector<Listed>& listing, const std::u16string& current) {
    SkinMenuModel model;
    std::string current932 = To932(current);
    EXPECT_EQ(StartSkinMenuModel(model, To932(kDefaultText).c_str(), current932.c_str()), 1);
    for (const auto& entry : listing) {
        EXPECT_EQ(
            AddListedEntry(model, To932(entry.name).c_str(), entry.directory, current932.c_str()),
            1);
    }
    std::vector<MenuRow> rows;
    for (uint32_t i = 0; i < model.count; ++i) {
        const SkinMenuItem& item = model.items[i];
        rows.push_back({item.id, item.flags, item.text ? From932(item.text) : u"(none)"});
    }
    FreeSkinMenuModel(model);
    EXPECT_EQ(model.items, nullptr);
    return rows;
}

void ExpectMenu(const std::vector<MenuRow>& got, const std::vector<MenuRow>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].id, want[i].id);
        EXPECT_EQ(got[i].flags, want[i].flags);
        EXPECT_EQ(ToUtf8(got[i].text), ToUtf8(want[i].text));
    }
}

constexpr uint32_t kChecked = kSkinItemChecked;
constexpr uint32_t kSeparator = kSkinItemSeparator;

TEST(SkinMenuModel, DefaultAloneWhenNothingIsListed) {
    ExpectMenu(MenuOf({}, u""), {{1, kChecked, kDefaultText}});
    ExpectMenu(MenuOf({{u"old.dll", true}}, u""), {{1, kChecked, kDefaultText}});
    // A skin in use whose file is gone: nothing carries the mark.
    ExpectMenu(MenuOf({}, u"gone.dll"), {{1, 0, kDefaultText}});
}

TEST(SkinMenuModel, FilesInListingOrderWithTheCurrentOneChecked) {
    ExpectMenu(MenuOf({{u"a.dll", false}, {u"b.dll", false}}, u"a.dll"),
               {{1, 0, kDefaultText},
                {0, kSeparator, u"(none)"},
                {2, kChecked, u"a.dll"},
                {3, 0, u"b.dll"}});
    // Not sorted; directories skipped wherever they come, without using up an id.
    ExpectMenu(
        MenuOf({{u"old.dll", true}, {u"z.dll", false}, {u"sub.dll", true}, {u"\u30B9.dll", false}},
               u"\u30B9.dll"),
        {{1, 0, kDefaultText},
         {0, kSeparator, u"(none)"},
         {2, 0, u"z.dll"},
         {3, kChecked, u"\u30B9.dll"}});
}

TEST(SkinMenuModel, TheCheckMarkComparesBytesExactly) {
    ExpectMenu(MenuOf({{u"a.dll", false}}, u"A.DLL"),
               {{1, 0, kDefaultText}, {0, kSeparator, u"(none)"}, {2, 0, u"a.dll"}});
    ExpectMenu(MenuOf({{u"a.dll", false}}, u"a.dll "),
               {{1, 0, kDefaultText}, {0, kSeparator, u"(none)"}, {2, 0, u"a.dll"}});
}

}  // namespace

// The command box keeps at most kCommandBoxUnits units of a paste, never parting a CR LF or a
// surrogate pair.
TEST(PasteCut, KeepsWholeLineBreaksAndPairs) {
    const size_t n = kCommandBoxUnits;
    struct Case {
        const char* what;
        std::u16string text;
        size_t kept;
    };
    auto at = [n](const std::u16string& tail) { return std::u16string(n - 1, u'x') + tail; };
    const Case cases[] = {
        {"short", u"2 3 6+A", 7},
        {"exactly the limit", std::u16string(n, u'x'), n},
        {"one more", std::u16string(n + 1, u'x'), n},
        {"far more", std::u16string(100000, u'x'), n},
        {"CR LF across the cut", at(u"\r\nmore"), n - 1},
        {"CR LF before the cut", at(u"\r") + u"\n", n - 1},
        {"LF CR across the cut", at(u"\n\rmore"), n},
        {"a pair across the cut", at(u"\U0001F600more"), n - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(KeptUnits(c.text.c_str(), c.text.size()), c.kept);
    }
}
