// The clipboard commands against the real clipboard and a real edit control.
#include "app/clipboard.h"
#include "text/resource_ids.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "test_text.h"
#include "window_text_win32.h"

namespace {

// Runs CopyAll, CutAll, PasteAll and SelectAll against the system clipboard and checks both ends:
// the formats on the clipboard and the text left in the edit controls. The fixture builds a main
// window whose two edit children carry the ids of the command box and the message pane, and hands
// that window to the commands. Test data goes onto the clipboard through Block, since
// SetClipboardData wants movable global memory, which belongs to the system once the call succeeds
// and must not be freed here. ReadClipboard takes the result back as plain strings. The clipboard
// is shared by the whole desktop, so another program holding it open can make these tests fail.
HGLOBAL Block(const void* data, size_t size) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(block), data, size);
    GlobalUnlock(block);
    return block;
}

// What the clipboard holds, read as another program would.
struct ClipboardTexts {
    bool hasText = false;
    bool hasUnicode = false;
    std::string text;  // CF_TEXT bytes
    std::u16string unicode;
    // Stays 0 when the clipboard offers no CF_LOCALE, which no expected value matches.
    LCID locale = 0;
};

// Copies everything into owned strings before CloseClipboard, because the handles belong to the
// clipboard and may not be used after it. Windows converts between CF_TEXT and CF_UNICODETEXT on
// request, so a flag can be true for a format that nobody placed there explicitly.
ClipboardTexts ReadClipboard() {
    ClipboardTexts c;
    if (!OpenClipboard(nullptr)) {
        ADD_FAILURE() << "clipboard busy";
        return c;
    }
    if (HANDLE h = GetClipboardData(CF_TEXT)) {
        c.hasText = true;
        const char* p = static_cast<const char*>(GlobalLock(h));
        // GlobalSize may exceed the size asked for, so the text ends at its first zero byte; the
        // size is only the upper bound for a block without one.
        c.text.assign(p, strnlen(p, GlobalSize(h)));
        GlobalUnlock(h);
    }
    if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
        c.hasUnicode = true;
        const auto* p = static_cast<const char16_t*>(GlobalLock(h));
        // The block size is in bytes and the limit in UTF-16 units: a block of 10 bytes allows at
        // most 5 units.
        size_t limit = GlobalSize(h) / 2;
        size_t n = 0;
        while (n < limit && p[n]) ++n;
        c.unicode.assign(p, n);
        GlobalUnlock(h);
    }
    if (HANDLE h = GetClipboardData(CF_LOCALE)) {
        c.locale = *static_cast<const LCID*>(GlobalLock(h));
        GlobalUnlock(h);
    }
    CloseClipboard();
    return c;
}

class ClipboardTest : public testing::Test {
protected:
    void SetUp() override {
        // Never shown here, so a test that needs keyboard focus has to show the window itself.
        main_ = CreateWindowExW(0, L"STATIC", L"main", WS_OVERLAPPED | WS_CAPTION, 0, 0, 400, 300,
                                nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(main_);
        box_ = CreateWindowExW(
            0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL, 0, 0, 300, 40,
            main_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(KZ_CONTROL_COMMAND_BOX)), nullptr,
            nullptr);
        pane_ = CreateWindowExW(
            0, L"EDIT", L"pane", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY, 0, 50, 300, 40,
            main_, reinterpret_cast<HMENU>(KZ_CONTROL_MESSAGE_PANE), nullptr, nullptr);
        ASSERT_TRUE(box_);
        ASSERT_TRUE(pane_);
    }
    void TearDown() override {
        // Destroying the parent destroys both edit controls with it.
        if (main_) DestroyWindow(main_);
    }

    // Puts plain text on the clipboard as another program would: Unicode only.
    void OfferUnicode(const std::u16string& text) {
        // A fatal assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(OpenClipboard(main_));
        EmptyClipboard();
        // The terminating zero is part of the block: 3 characters take (3 + 1) * 2 = 8 bytes.
        SetClipboardData(CF_UNICODETEXT, Block(text.c_str(), (text.size() + 1) * 2));
        CloseClipboard();
    }

    HWND main_ = nullptr;
    HWND box_ = nullptr;
    HWND pane_ = nullptr;
};

// Japanese text of mixed widths, with a character (U+00E9) that code page 932 lacks.
const std::u16string kJapanese = u"\u6CE2\u52D5\u62F3 236P \uFF8A\uFF84\uFF9E\u30BD\u8868";

// Each case checks four results of one copy: the bytes in code page 932, the Unicode text, the
// locale, and a box that keeps its text.
TEST_F(ClipboardTest, CopyAllPutsTheWholeTextIn932WithJapaneseLocaleAndUnicode) {
    struct Case {
        const char* what;
        std::u16string text;
    };
    std::u16string long1500;
    for (int i = 0; i < 1500; ++i) long1500 += static_cast<char16_t>(u'a' + i % 26);
    std::u16string longJapanese(1000, u'\u3042');  // 2000 bytes in code page 932
    const Case cases[] = {
        {"empty box", u""},
        {"1500 bytes", long1500},
        {"2000 bytes of kana", longJapanese},
        {"Japanese", kJapanese},
        {"several lines", u"(A1 B2)\r\n6+A\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Older content makes sure that a copy replaces what was there. Without it, the empty box
        // could pass on a clipboard that happened to be empty.
        OfferUnicode(u"something older");
        SetText(box_, c.text);
        EXPECT_EQ(CopyAll(main_), 1);
        ClipboardTexts got = ReadClipboard();
        EXPECT_TRUE(got.hasText);
        EXPECT_EQ(got.text, To932(c.text));
        EXPECT_EQ(got.unicode, c.text);
        // 0x0411 is the Japanese locale, which tells a program reading CF_TEXT which code page its
        // bytes are in.
        EXPECT_EQ(got.locale, 0x0411u);
        EXPECT_EQ(WindowText(box_), c.text);
    }
}

TEST_F(ClipboardTest, CutAllTakesEverythingAndEmptiesTheBox) {
    std::u16string text;
    for (int i = 0; i < 1500; ++i) text += static_cast<char16_t>(u'0' + i % 10);
    SetText(box_, text);
    EXPECT_EQ(CutAll(main_), 1);
    EXPECT_EQ(WindowText(box_), u"");
    ClipboardTexts got = ReadClipboard();
    // The text is all digits, one byte each in code page 932, so 1500 characters give 1500 bytes.
    EXPECT_EQ(got.text.size(), 1500u);
    EXPECT_EQ(got.unicode, text);
}

TEST_F(ClipboardTest, PasteAllReplacesTheWholeText) {
    struct Case {
        const char* what;
        std::u16string offered;
        std::u16string shown;
    };
    // The third case ends in two question marks because U+1F600 is a surrogate pair in UTF-16, and
    // each of its two units is replaced on its own.
    const Case cases[] = {
        {"several lines", u"(A1)\r\n2 3 6+A\r\nthird", u"(A1)\r\n2 3 6+A\r\nthird"},
        {"Japanese", kJapanese, kJapanese},
        // The program's texts are code page 932: what it lacks becomes '?'.
        {"outside 932", u"caf\u00E9 \U0001F600", u"caf? ??"},
        {"empty", u"", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetText(box_, u"old text that must go");
        // A caret in the middle would insert there; paste all replaces instead.
        SendMessageW(box_, EM_SETSEL, 3, 3);
        OfferUnicode(c.offered);
        EXPECT_EQ(PasteAll(main_), 1);
        // Compared as UTF-8 so that a failure prints readable text.
        EXPECT_EQ(ToUtf8(WindowText(box_)), ToUtf8(c.shown));
    }
}

// A paste longer than the box holds keeps its start, says so in the pane, and returns at once:
// the edit control wraps a long run in time that grows with the square of its length.
TEST_F(ClipboardTest, PasteAllOfAVeryLongTextKeepsItsStartAndSaysSo) {
    std::u16string huge(100000, u'x');
    // Seven characters replace seven, so the length stays 100000 while the start becomes
    // recognisable and proves which end was kept.
    huge.replace(0, 7, u"2 3 6+A");
    OfferUnicode(huge);
    SetText(pane_, u"listing");
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    EXPECT_EQ(PasteAll(main_), 1);
    QueryPerformanceCounter(&end);
    double ms = 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) /
                static_cast<double>(frequency.QuadPart);
    // The time is printed and recorded but not asserted, so a slow machine does not fail the test.
    std::printf("Paste All of 100000 characters: %.1f ms\n", ms);
    RecordProperty("paste_100000_ms", std::to_string(ms));
    EXPECT_EQ(WindowText(box_), huge.substr(0, kCommandBoxUnits));
    EXPECT_EQ(ToUtf8(WindowText(pane_)),
              "The command box kept the first 4096 of the 100000 characters pasted.");

    // What fits is pasted whole and the pane keeps its text.
    SetText(pane_, u"listing");
    // Exactly the limit, the largest text that must go in without a message; the pane is reset
    // first so that a leftover message cannot be mistaken for a new one.
    OfferUnicode(huge.substr(0, kCommandBoxUnits));
    EXPECT_EQ(PasteAll(main_), 1);
    EXPECT_EQ(WindowText(box_).size(), kCommandBoxUnits);
    EXPECT_EQ(WindowText(pane_), u"listing");
}

TEST_F(ClipboardTest, PasteAllReadsPlainTextAs932) {
    std::string bytes = To932(kJapanese);
    LCID japanese = 0x0411;
    ASSERT_TRUE(OpenClipboard(main_));
    EmptyClipboard();
    SetClipboardData(CF_TEXT, Block(bytes.c_str(), bytes.size() + 1));
    // The locale goes on beside the bytes so that the system's own conversion to Unicode also
    // reads them as Japanese, whatever the machine's default code page.
    SetClipboardData(CF_LOCALE, Block(&japanese, sizeof japanese));
    CloseClipboard();
    SetText(box_, u"old");
    EXPECT_EQ(PasteAll(main_), 1);
    EXPECT_EQ(ToUtf8(WindowText(box_)), ToUtf8(kJapanese));
}

TEST_F(ClipboardTest, PasteAllOfAPictureChangesNothing) {
    HDC screen = GetDC(nullptr);
    HBITMAP picture = CreateCompatibleBitmap(screen, 8, 8);
    ReleaseDC(nullptr, screen);
    ASSERT_TRUE(OpenClipboard(main_));
    EmptyClipboard();
    // The clipboard takes over the bitmap, so it is not deleted here.
    SetClipboardData(CF_BITMAP, picture);
    CloseClipboard();
    SetText(box_, u"kept");
    EXPECT_EQ(PasteAll(main_), 0);
    EXPECT_EQ(WindowText(box_), u"kept");
}

// Another program holds the clipboard open until told to let go.
struct Holder {
    // Manual-reset events: once set they stay set, so a wait that begins late still passes.
    HANDLE opened = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = nullptr;

    static DWORD WINAPI Run(void* param) {
        auto* self = static_cast<Holder*>(param);
        // The window is created on this thread and given to OpenClipboard, so the clipboard is
        // held by a window other than the one under test.
        HWND own = CreateWindowExW(0, L"STATIC", L"holder", 0, 0, 0, 10, 10, nullptr, nullptr,
                                   nullptr, nullptr);
        BOOL ok = OpenClipboard(own);
        // Signalled even when the open failed, otherwise Start would wait for ever; the exit code
        // carries the failure.
        SetEvent(self->opened);
        WaitForSingleObject(self->release, INFINITE);
        if (ok) CloseClipboard();
        DestroyWindow(own);
        return ok ? 0 : 1;
    }
    void Start() {
        thread = CreateThread(nullptr, 0, Run, this, 0, nullptr);
        WaitForSingleObject(opened, INFINITE);
    }
    // Must be called once after Start, since it joins the thread and closes all three handles.
    // Returns 0 only if the thread had the clipboard open.
    DWORD Stop() {
        SetEvent(release);
        WaitForSingleObject(thread, INFINITE);
        DWORD code = 1;
        GetExitCodeThread(thread, &code);
        CloseHandle(thread);
        CloseHandle(opened);
        CloseHandle(release);
        return code;
    }
};

TEST_F(ClipboardTest, NothingChangesWhileAnotherProgramHoldsTheClipboard) {
    OfferUnicode(u"held text");
    SetText(box_, u"box text");
    Holder holder;
    holder.Start();
    EXPECT_EQ(CopyAll(main_), 0);
    EXPECT_EQ(CutAll(main_), 0);
    EXPECT_EQ(WindowText(box_), u"box text");
    EXPECT_EQ(PasteAll(main_), 0);
    EXPECT_EQ(WindowText(box_), u"box text");
    // Stop comes before ReadClipboard, which could not open the clipboard while the holder still
    // has it.
    ASSERT_EQ(holder.Stop(), 0u) << "the holder could not open the clipboard";
    EXPECT_EQ(ReadClipboard().unicode, u"held text");
}

TEST_F(ClipboardTest, SelectAllFocusesTheBoxAndSelectsEverything) {
    // Focus starts on the pane of a visible window, so that its move to the box can be seen.
    ShowWindow(main_, SW_SHOW);
    SetForegroundWindow(main_);
    SetText(box_, u"2 3 6+A");
    SetFocus(pane_);
    ASSERT_EQ(GetFocus(), pane_);
    EXPECT_EQ(SelectAll(main_), 0);
    EXPECT_EQ(GetFocus(), box_);
    DWORD start = 0, end = 0;
    SendMessageW(box_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    // The end is exclusive: "2 3 6+A" has 7 characters, so a full selection runs from 0 to 7.
    EXPECT_EQ(end, 7u);
}

}  // namespace
