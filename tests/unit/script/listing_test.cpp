/*
 * Compares the listing that a successful parse leaves in context.listingText, byte for byte, with
 * the expected text: the form of the entries, their encoding and the place where a long listing is
 * cut. Parse builds the event list and fills the listing in one go; BuildListing is called
 * directly just once, to show where it starts.
 */
#include <algorithm>
#include <cstring>
#include <string>

#include "script_test_support.h"

namespace {

struct ListingCase {
    std::u16string command;
    std::string listing;  // code page 932 bytes
};

// A key joined by '+' is followed by a space instead of a line end, and assignments share one line
// that ends only when another entry follows. Colours are listed with their bytes reversed: #FF8000
// becomes #0080FF, and #1 is first padded to 000001 and so becomes #010000. A bare # is white,
// while #000000 without a text gives no Caption entry.
const ListingCase kListings[] = {
    {u"\"Fireball\" (A1) 2 3 6+A", "Fireball\r\nA=>1 \r\nKey(2)\r\nKey(3)\r\nKey(6) Key(A)\r\n"},
    {u"(A1B2) 623A [5] #FF0000 \"Go\" . _",
     "A=>1 B=>2 \r\nKey(6)\r\nKey(2)\r\nKey(3)\r\nKey(A)\r\nWait(5)\r\n"
     "Caption(\"Go\", #0000FF)\r\nWait(1)\r\nCaptionOff\r\n"},
    {u"(A1 B2)", "A=>1 B=>2 "},
    {u"6+", "Key(6) "},
    {u"#000000 _", "CaptionOff\r\n"},
    {u"# _", "Caption(\"\", #FFFFFF)\r\nCaptionOff\r\n"},
    {u"#000000 \"x\"", "Caption(\"x\", #000000)\r\n"},
    {u"#FF8000", "Caption(\"\", #0080FF)\r\n"},
    {u"#1", "Caption(\"\", #010000)\r\n"},
    {u"#FF \"\"", "Caption(\"\", #FF0000)\r\n"},
    {u"\"\"", ""},
    {u"\"a\\\"b\"", "a\\\"b\r\n"},
    {u"", ""},
    {u"0 [ ] 0", ""},
    {u"\"t\" (A0)", "t\r\nA=>0 "},
    {u"[0] [123456789] ...", "Wait(0)\r\nWait(123456789)\r\nWait(3)\r\n"},
    {u"6 \"late title\" 2", "Key(6)\r\nlate title\r\nKey(2)\r\n"},
    {u"a+b", "Key(a) Key(b)\r\n"},
    // Texts are inserted unchanged, never used as formats.
    {u"\"100%s %d %lC %\" #0 \"%s%n\"", "100%s %d %lC %\r\nCaption(\"%s%n\", #000000)\r\n"},
    // Texts, letters and keys are written in code page 932.
    {u"\"\u6CE2\u52D5\u62F3\" (\uFF21\uFF11) \uFF21+\u3042 #00FF00 \"\u6607\u9F8D\"",
     "\x94g\x93\xAE\x8C\x9D\r\n\x82`=>1 \r\nKey(\x82`) Key(\x82\xA0)\r\n"
     "Caption(\"\x8F\xB8\x97\xB4\", #00FF00)\r\n"},
};

TEST_F(ScriptTest, ListsEveryEventInItsNotation) {
    for (const auto& c : kListings) {
        SCOPED_TRACE(ToUtf8(c.command));
        ASSERT_EQ(Parse(c.command), 0) << context.errorText;
        EXPECT_EQ(std::string(context.listingText), c.listing);
    }
}

// The first parse has to leave a listing, or the last check would prove nothing. The second fails
// only at its last item, after three good keys, and even those must not be listed.
TEST_F(ScriptTest, AFailedParseLeavesNoListing) {
    ASSERT_EQ(Parse(u"6 2 3"), 0);
    ASSERT_STRNE(context.listingText, "");
    ASSERT_EQ(Parse(u"6 2 3 [x]"), 1);
    EXPECT_STREQ(context.listingText, "");
}

// The listing is built from head, whatever the play cursor says.
TEST_F(ScriptTest, ListsFromTheHeadNotFromTheCursor) {
    ASSERT_EQ(Parse(u"6 2 3"), 0);
    // The cursor is on the third event, so a listing that began there would hold Key(3) alone.
    context.cursor = context.head->next->next;
    EXPECT_EQ(BuildListing(context), 0);
    EXPECT_STREQ(context.listingText, "Key(6)\r\nKey(2)\r\nKey(3)\r\n");
}

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// A listing longer than 1023 bytes ends after the last whole entry that fits; nothing later
// is written, even an entry that would still fit.
struct CutCase {
    const char* name;
    std::u16string command;
    std::string listing;
};

// In the caption case, 120 keys take 960 bytes and the caption 122 more, which is too long; the
// final key would end at 968 and still fit, but must stay out. A double-byte key takes 9 bytes:
// 113 of them make 1017, and one more would make 1026.
const CutCase kCuts[] = {
    {"127 keys of 8 bytes fill 1016; the 128th does not fit", std::u16string(200, u'A'),
     Repeat("Key(A)\r\n", 127)},
    {"a joined key of 7 bytes makes exactly 1023", std::u16string(127, u'A') + u"A+",
     Repeat("Key(A)\r\n", 127) + "Key(A) "},
    {"a long caption that does not fit ends the listing before the keys after it",
     std::u16string(120, u'A') + u" #1 \"" + std::u16string(100, u'x') + u"\" B",
     Repeat("Key(A)\r\n", 120)},
    {"a title that is longer than the whole listing leaves it empty",
     u"\"" + std::u16string(1100, u'x') + u"\" 6", ""},
    {"double-byte keys are never split", std::u16string(200, u'\u3042'),
     Repeat("Key(\x82\xA0)\r\n", 113)},
};

TEST_F(ScriptTest, AListingTooLongIsCutAfterTheLastWholeEntry) {
    for (const auto& c : kCuts) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Parse(c.command), 0) << context.errorText;
        EXPECT_EQ(std::string(context.listingText), c.listing);
        EXPECT_EQ(context.listingText[kScriptTextSize - 1], '\0');
        size_t length = std::strlen(context.listingText);
        // The rest of the buffer must be zero, so neither part of the entry that was cut nor the
        // tail of an earlier, longer listing remains. The cases share one context, and the third
        // listing, of 960 bytes, follows one of 1023.
        EXPECT_TRUE(std::all_of(context.listingText + length, context.listingText + kScriptTextSize,
                                [](char b) { return b == 0; }));
    }
}

}  // namespace
