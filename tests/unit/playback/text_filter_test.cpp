/*
 * Checks character blanking directly, on strings handed to FilterDisplayText, and through
 * playback, where titles and captions appear in the line Tick returns. The tests share
 * testPlayback; the fixture reloads its default set and empties its skin sets before each test, so
 * a test only undoes what it installed itself.
 */
#include "playback_test_support.h"

namespace {

struct FilterCase {
    const char16_t* skinFilter;  // null: no skin
    const char16_t* skinExemption;
    std::u16string text;
    // Same length as text: a blanked unit becomes one space, in place.
    std::u16string shown;
};

const FilterCase kFilterCases[] = {
    {nullptr, nullptr, u"(\u00B4\u2200\u0060)", u"(   )"},
    {u"", u"\u2200", u"(\u00B4\u2200\u0060)", u"( \u2200 )"},
    // Every unit of the default set, and a surrogate pair compared unit by unit.
    {nullptr, nullptr, u"\u2200\u0414\u0434\u00B4\uFF40\u00B0\u0060\uFF9F\\", u"         "},
    {nullptr, nullptr, u"\U0001F600a\u0434", u"\U0001F600a "},
    {u"#", u"", u"#1 a#b", u" 1 a b"},
    {u"#", u"#", u"#1", u"#1"},
    // The exemption set wins over both filter sets.
    {u"x", u"x\\", u"x\\y", u"x\\y"},
    {nullptr, nullptr, u"", u""},
};

TEST_F(PlaybackTest, FilterBlanksListedUnitsUnlessExempted) {
    for (const FilterCase& c : kFilterCases) {
        SCOPED_TRACE(ToUtf8(c.text));
        // Keeps a row without a skin from inheriting the previous row's sets.
        EmptySkinSets(testPlayback.filters);
        if (c.skinFilter)
            SetSkinSets(testPlayback.filters, To932(c.skinFilter).c_str(),
                        To932(c.skinExemption).c_str());
        std::u16string text = c.text;
        FilterDisplayText(testPlayback.filters, text.data());
        EXPECT_EQ(ToUtf8(text), ToUtf8(c.shown));
    }
    FilterDisplayText(testPlayback.filters, nullptr);  // an absent text is left alone
}

TEST_F(PlaybackTest, SkinSetsComeAndGoWithTheSkin) {
    SetSkinSets(testPlayback.filters, "#", nullptr);
    // The unquoted '#' still introduces a colour, since only shown text is filtered; FF reads as
    // 0000FF, which is FF0000 as a COLORREF.
    Toggle(u"\"a#b\" #FF \"c#d\" 6");
    EXPECT_EQ(Tick(), "L5 M0 W0 T'a b' draw");
    EXPECT_EQ(Tick(), "L6 M0 W0 C1#FF0000'c d' T'a b' draw");
    // Playback must end here, because Toggle on a running one would only stop it.
    Tick();
    EmptySkinSets(testPlayback.filters);  // back to the default skin
    Toggle(u"\"a#b\"");
    EXPECT_EQ(Tick(), "L5 M0 W0 T'a#b' draw");
}

TEST_F(PlaybackTest, EscapedQuoteTitleLosesItsBackslash) {
    Toggle(u"\"a\\\"b\"");
    EXPECT_EQ(Tick(), "L5 M0 W0 T'a \"b' draw");
}

TEST_F(PlaybackTest, SetsHoldAt255Units) {
    // The limit counts units, not bytes: index 254 is the last one stored and 255 holds the
    // terminator, so 'q' stays and 'r' is dropped.
    std::u16string many(300, u'\u2200');
    many[254] = u'q';
    many[255] = u'r';
    LoadDefaultFilterSet(testPlayback.filters, To932(many).c_str());
    EXPECT_EQ(testPlayback.filters.defaultSet[254], u'q');
    EXPECT_EQ(testPlayback.filters.defaultSet[255], 0);
    SetSkinSets(testPlayback.filters, To932(many).c_str(), To932(many).c_str());
    EXPECT_EQ(testPlayback.filters.skinSet[254], u'q');
    EXPECT_EQ(testPlayback.filters.skinSet[255], 0);
    EXPECT_EQ(testPlayback.filters.skinExemptions[255], 0);
    std::u16string text = u"qrs";
    // The skin exemptions also hold 'q' and would keep it from being blanked.
    EmptySkinSets(testPlayback.filters);
    FilterDisplayText(testPlayback.filters, text.data());
    EXPECT_EQ(ToUtf8(text), " rs");  // the unit beyond the 255th was never stored
}

TEST_F(PlaybackTest, ResetGivesTheIdleForm) {
    testPlayback.state.buttonMask = 0x3FF;
    testPlayback.state.captionColor = 0xFF;
    testPlayback.state.waitCounter = 9;
    testPlayback.state.lever = 2;
    testPlayback.state.captionOn = 1;
    testPlayback.state.buttonMap[25] = 9;
    testPlayback.state.description[0] = 'x';
    testPlayback.state.caption[254] = 'y';
    ResetPlaybackState(testPlayback.state);
    EXPECT_EQ(DescribeState(false), "L5 M0 W0 idle");
    // Checked separately because DescribeState stops at the caption's first NUL.
    EXPECT_EQ(testPlayback.state.caption[254], 0);
}

}  // namespace
