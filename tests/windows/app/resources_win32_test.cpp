// The program's own resources: the main window's template and what the dialog manager makes
// of it, the accelerator table, the built-in icons (sizes, colour depth, and the pictures
// as the sprite sheet draws them), the version resource and the manifest.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "icon_pictures_win32.h"

namespace {

HMODULE Self() {
    return GetModuleHandleW(nullptr);
}

const void* Resource(LPCWSTR type, int id, DWORD* size = nullptr) {
    HRSRC r = FindResourceW(Self(), MAKEINTRESOURCEW(id), type);
    if (!r) return nullptr;
    if (size) *size = SizeofResource(Self(), r);
    return LockResource(LoadResource(Self(), r));
}

struct ControlCase {
    int id;
    const wchar_t* className;  // as the dialog manager names the class
    uint16_t classAtom;        // in the template
    const wchar_t* text;
    short x, y, cx, cy;
    DWORD style, exStyle;
};
const ControlCase kControls[] = {
    {1000, L"Static", 0x82, L"", 1, 0, 154, 50, 0x50001006, 0},
    {1001, L"Edit", 0x81, L"", 1, 67, 154, 24, 0x50A10044, 0},
    {1002, L"Static", 0x82, L"\u30b3\u30de\u30f3\u30c9", 1, 56, 31, 9, 0x50020000, 0},
    {1003, L"Button", 0x80, L">", 135, 51, 20, 15, 0x50014001, 0x00020000},
    {1004, L"Edit", 0x81, L"", 1, 93, 154, 19, 0x50A00844, 0},
};

// Reads the template's variable parts: a string or 0xFFFF and an ordinal.
struct Reader {
    const uint8_t* p;
    uint16_t Word() {
        uint16_t v;
        std::memcpy(&v, p, 2);
        p += 2;
        return v;
    }
    uint32_t Dword() {
        uint32_t v;
        std::memcpy(&v, p, 4);
        p += 4;
        return v;
    }
    short Short() { return static_cast<short>(Word()); }
    uint8_t Byte() { return *p++; }
    std::wstring Text() {
        std::wstring s;
        for (uint16_t c; (c = Word()) != 0;) s += static_cast<wchar_t>(c);
        return s;
    }
    // An ordinal as -1 - value, or the text.
    std::wstring TextOrOrdinal(int& ordinal) {
        ordinal = 0;
        uint16_t first;
        std::memcpy(&first, p, 2);
        if (first == 0xFFFF) {
            p += 2;
            ordinal = Word();
            return L"";
        }
        return Text();
    }
    void Align4(const uint8_t* base) {
        while ((p - base) % 4) ++p;
    }
};

TEST(DialogTemplate, IsTheMainWindowsLayout) {
    const auto* base = static_cast<const uint8_t*>(Resource(RT_DIALOG, 101));
    ASSERT_NE(base, nullptr);
    Reader r{base};
    EXPECT_EQ(r.Word(), 1);  // extended template
    EXPECT_EQ(r.Word(), 0xFFFF);
    EXPECT_EQ(r.Dword(), 0u);  // help id
    EXPECT_EQ(r.Dword(), 0u);  // no extended style: not topmost
    EXPECT_EQ(r.Dword(), 0x00CA0040u);
    ASSERT_EQ(r.Word(), 5);
    EXPECT_EQ(r.Short(), 0);
    EXPECT_EQ(r.Short(), 0);
    EXPECT_EQ(r.Short(), 156);
    EXPECT_EQ(r.Short(), 113);
    int ord = 0;
    EXPECT_EQ(r.TextOrOrdinal(ord), L"");  // no menu
    EXPECT_EQ(ord, 0);
    EXPECT_EQ(r.TextOrOrdinal(ord), L"");  // the standard dialog class
    EXPECT_EQ(ord, 0);
    EXPECT_EQ(r.Text(), L"Kazanami");
    EXPECT_EQ(r.Word(), 11);  // points
    EXPECT_EQ(r.Word(), 0);   // weight
    EXPECT_EQ(r.Byte(), 0);   // not italic
    EXPECT_EQ(r.Byte(), 1);   // character set
    EXPECT_EQ(r.Text(), L"\uff2d\uff33 \u30b4\u30b7\u30c3\u30af");
    for (const ControlCase& c : kControls) {
        SCOPED_TRACE(c.id);
        r.Align4(base);
        EXPECT_EQ(r.Dword(), 0u);  // help id
        EXPECT_EQ(r.Dword(), c.exStyle);
        EXPECT_EQ(r.Dword(), c.style);
        EXPECT_EQ(r.Short(), c.x);
        EXPECT_EQ(r.Short(), c.y);
        EXPECT_EQ(r.Short(), c.cx);
        EXPECT_EQ(r.Short(), c.cy);
        EXPECT_EQ(r.Dword(), static_cast<uint32_t>(c.id));
        r.TextOrOrdinal(ord);
        EXPECT_EQ(ord, c.classAtom);
        EXPECT_EQ(r.TextOrOrdinal(ord), c.text);
        EXPECT_EQ(r.Word(), 0);  // no creation data
    }
}

// A small arrow in the top-left 9x9 pixels points toward (dx, dy) when its dark pixels in
// the half ahead of the centre spread wider across the direction (the head) than those in
// the half behind it (the shaft).
bool ArrowHeadLeads(const Picture& pic, int dx, int dy) {
    const double len = std::sqrt(double(dx * dx + dy * dy));
    const double ux = dx / len, uy = dy / len;
    double lo[2] = {1e9, 1e9}, hi[2] = {-1e9, -1e9};
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            uint32_t p = pic.at(x, y);
            if ((p >> 16 & 255) >= 0x60 || (p >> 8 & 255) >= 0x60 || (p & 255) >= 0x60) continue;
            const double rx = x + 0.5 - 4.5, ry = y + 0.5 - 4.5;
            const double along = rx * ux + ry * uy, across = -rx * uy + ry * ux;
            if (along == 0) continue;
            const int half = along > 0 ? 0 : 1;
            lo[half] = std::min(lo[half], across);
            hi[half] = std::max(hi[half], across);
        }
    if (hi[0] < lo[0]) return false;
    const double behind = hi[1] < lo[1] ? 0 : hi[1] - lo[1];
    return hi[0] - lo[0] > behind + 1;
}

INT_PTR CALLBACK QuietDialog(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

std::wstring WindowText(HWND w) {
    wchar_t buf[256] = {};
    GetWindowTextW(w, buf, 256);
    return buf;
}

TEST(DialogTemplate, CreatesTheHiddenMainWindowWithItsControls) {
    HWND dlg =
        CreateDialogParamW(Self(), MAKEINTRESOURCEW(101), GetDesktopWindow(), QuietDialog, 0);
    ASSERT_NE(dlg, nullptr) << GetLastError();
    EXPECT_FALSE(IsWindowVisible(dlg));
    EXPECT_EQ(WindowText(dlg), L"Kazanami");
    DWORD style = static_cast<DWORD>(GetWindowLongW(dlg, GWL_STYLE));
    EXPECT_EQ(style & 0x00CA0040u, 0x00CA0040u)
        << std::hex << style;  // caption, system menu, minimise box
    EXPECT_EQ(style & (WS_MAXIMIZEBOX | WS_THICKFRAME | WS_VISIBLE | WS_CHILD), 0u);
    EXPECT_EQ(GetWindowLongW(dlg, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);

    // The controls in template order, which is their Z order.
    HWND child = GetWindow(dlg, GW_CHILD);
    for (const ControlCase& c : kControls) {
        SCOPED_TRACE(c.id);
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(GetDlgCtrlID(child), c.id);
        wchar_t cls[64] = {};
        GetClassNameW(child, cls, 64);
        EXPECT_EQ(lstrcmpiW(cls, c.className), 0) << "class";
        EXPECT_EQ(WindowText(child), c.text);
        DWORD s = static_cast<DWORD>(GetWindowLongW(child, GWL_STYLE));
        DWORD ex = static_cast<DWORD>(GetWindowLongW(child, GWL_EXSTYLE));
        // An edit control draws a WS_BORDER as a client edge of its own.
        if (lstrcmpiW(cls, L"Edit") == 0 && (ex & WS_EX_CLIENTEDGE)) s |= WS_BORDER;
        EXPECT_EQ(s, c.style) << std::hex << s;
        EXPECT_EQ(ex & c.exStyle, c.exStyle) << std::hex << ex;
        child = GetWindow(child, GW_HWNDNEXT);
    }
    EXPECT_EQ(child, nullptr) << "more than five controls";

    RECT panel = {};
    GetClientRect(GetDlgItem(dlg, 1000), &panel);
    std::printf("panel client size: %ldx%ld\n", panel.right, panel.bottom);
    RecordProperty("panel_width", static_cast<int>(panel.right));
    RecordProperty("panel_height", static_cast<int>(panel.bottom));
    EXPECT_GE(panel.right, 300);
    EXPECT_GE(panel.bottom, 90);
    DestroyWindow(dlg);
}

struct AccelCase {
    BYTE flags;
    WORD key;
    WORD cmd;
};
const AccelCase kAccels[] = {
    {0x0B, 'A', 40005},       {0x0F, 'C', 40007}, {0x0F, 'V', 40006},
    {0x03, VK_RETURN, 40010}, {0x8F, 'X', 40008},
};

TEST(AcceleratorTable, HoldsTheFiveKeysInOrder) {
    DWORD size = 0;
    const auto* raw = static_cast<const uint8_t*>(Resource(RT_ACCELERATOR, 118, &size));
    ASSERT_NE(raw, nullptr);
    ASSERT_EQ(size, 5u * 8);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        uint16_t f, key, cmd;
        std::memcpy(&f, raw + 8 * i, 2);
        std::memcpy(&key, raw + 8 * i + 2, 2);
        std::memcpy(&cmd, raw + 8 * i + 4, 2);
        EXPECT_EQ(f, kAccels[i].flags);  // with the end mark on the last
        EXPECT_EQ(key, kAccels[i].key);
        EXPECT_EQ(cmd, kAccels[i].cmd);
    }
    HACCEL table = LoadAcceleratorsW(Self(), MAKEINTRESOURCEW(118));
    ASSERT_NE(table, nullptr);
    ACCEL got[8] = {};
    ASSERT_EQ(CopyAcceleratorTableW(table, got, 8), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].fVirt & 0x7F, kAccels[i].flags & 0x7F);
        EXPECT_EQ(got[i].key, kAccels[i].key);
        EXPECT_EQ(got[i].cmd, kAccels[i].cmd);
    }
    DestroyAcceleratorTable(table);
}

TEST(Resources, AreJapanese) {
    const WORD ja = MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT);
    struct {
        LPCWSTR type;
        int id;
    } all[] = {
        {RT_DIALOG, 101},     {RT_ACCELERATOR, 118}, {RT_VERSION, 1},      {RT_GROUP_ICON, 104},
        {RT_GROUP_ICON, 121}, {RT_GROUP_ICON, 400},  {RT_GROUP_ICON, 201}, {RT_GROUP_ICON, 209},
    };
    for (const auto& r : all) {
        SCOPED_TRACE(r.id);
        EXPECT_NE(FindResourceExW(Self(), r.type, MAKEINTRESOURCEW(r.id), ja), nullptr);
    }
}

struct IconCase {
    int id;
    std::set<int> sizes;
};
const IconCase kIcons[] = {
    {104, {16, 32, 48}}, {121, {16, 32}}, {400, {16, 32}}, {201, {16, 48}},
    {202, {16, 48}},     {203, {16, 48}}, {204, {16, 48}}, {205, {16, 48}},
    {206, {16, 48}},     {207, {16, 48}}, {208, {16, 48}}, {209, {16, 48}},
};

TEST(BuiltInIcons, HaveTheirSizesInSixteenColours) {
    for (const IconCase& c : kIcons) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(IconSizes(Self(), c.id), c.sizes);
        for (const IconImage& im : IconGroup(Self(), c.id)) {
            EXPECT_EQ(im.bitCount, 4);
            EXPECT_EQ(im.dibBitCount, 4);
        }
        for (int size : c.sizes) {
            HICON icon = static_cast<HICON>(LoadImageW(Self(), MAKEINTRESOURCEW(c.id), IMAGE_ICON,
                                                       size, size, LR_DEFAULTCOLOR));
            ASSERT_NE(icon, nullptr) << size;
            ICONINFO info = {};
            ASSERT_TRUE(GetIconInfo(icon, &info));
            BITMAP bm = {};
            GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bm, &bm);
            EXPECT_EQ(bm.bmWidth, size);
            if (info.hbmColor) DeleteObject(info.hbmColor);
            DeleteObject(info.hbmMask);
            DestroyIcon(icon);
        }
    }
    // The only built-in button icons are 121 and 400; a skin's others do not exist here.
    EXPECT_TRUE(IconSizes(Self(), 122).empty());
    EXPECT_TRUE(IconSizes(Self(), 401).empty());
}

TEST(BuiltInIcons, ButtonsLeaveTheOverlappingCornersBlank) {
    for (int id : {121, 400}) {
        SCOPED_TRACE(id);
        Picture big = DrawIcon(Self(), id, 32);
        ASSERT_EQ(big.size, 32);
        EXPECT_FALSE(big.Blank());
        EXPECT_TRUE(big.BlankIn(0, 0, 32, 5)) << "above row 5";
        // A later button cell covers the bottom corner or the bottom rows (24..31) of an
        // earlier one: nothing of the picture may be there.
        EXPECT_TRUE(big.BlankIn(0, 21, 32, 32)) << "below row 20";
    }
    // The history strip shows the top-left 10x10 pixels of the small ones: the released
    // button is blank there, the pressed one is a disc inside that corner.
    EXPECT_TRUE(DrawIcon(Self(), 121, 16).Blank());
    Picture pressed = DrawIcon(Self(), 400, 16);
    EXPECT_FALSE(pressed.Blank());
    EXPECT_TRUE(pressed.OnlyInCorner(10, 10));
    EXPECT_EQ(pressed.at(5, 5), 0xFFFFFFu);  // a white disc
    EXPECT_NE(pressed.at(0, 5), 0xFFFFFFu);  // with a rim reaching the corner's edges
    EXPECT_NE(pressed.at(5, 0), 0xFFFFFFu);
}

TEST(BuiltInIcons, LeversPointTheirWay) {
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE(n);
        int dx, dy;
        KeypadDirection(n, dx, dy);
        Picture big = DrawIcon(Self(), 200 + n, 48);
        Picture small = DrawIcon(Self(), 200 + n, 16);
        ASSERT_EQ(big.size, 48);
        ASSERT_EQ(small.size, 16);
        EXPECT_TRUE(small.OnlyInCorner(9, 9));
        // The black ball and the filled arrowhead lie toward the direction.
        double bx, by;
        ASSERT_TRUE(big.DarkCentre(bx, by, 48, 48));
        for (auto [got, want] : {std::pair{bx, dx}, std::pair{by, dy}}) {
            if (want == 0)
                EXPECT_NEAR(got, 0.0, 0.5);
            else
                EXPECT_GT(got * want, 3.0) << got;
        }
        if (n == 5) {
            EXPECT_TRUE(small.Blank());
            continue;
        }
        EXPECT_TRUE(ArrowHeadLeads(small, dx, dy));
    }
}

TEST(BuiltInIcons, ProgramIconHasAPictureAtEachSize) {
    for (int size : {16, 32, 48}) {
        SCOPED_TRACE(size);
        EXPECT_FALSE(DrawIcon(Self(), 104, size).Blank());
    }
    EXPECT_NE(LoadIconW(Self(), MAKEINTRESOURCEW(104)), nullptr);
}

TEST(VersionResource, NamesTheProgram) {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeW(path, &handle);
    ASSERT_GT(size, 0u);
    std::string data(size, '\0');
    ASSERT_TRUE(GetFileVersionInfoW(path, 0, size, data.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT len = 0;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &len));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(HIWORD(fixed->dwFileVersionMS), 1u);
    wchar_t* name = nullptr;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\StringFileInfo\\041104B0\\ProductName",
                               reinterpret_cast<void**>(&name), &len));
    EXPECT_STREQ(name, L"Kazanami");
}

TEST(Manifest, AsksForCommonControlsSixAsInvokerWithoutDpiAwareness) {
    DWORD size = 0;
    const char* text = static_cast<const char*>(Resource(RT_MANIFEST, 1, &size));
    ASSERT_NE(text, nullptr);
    std::string manifest(text, size);
    EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""),
              std::string::npos);
    EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
    EXPECT_NE(manifest.find(">false</dpiAware>"), std::string::npos);
}

}  // namespace
