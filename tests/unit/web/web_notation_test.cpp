// The page's Notation choice without a browser: the games it offers, and a line translated
// with its notes and its error as the page shows warnings.
#include "web/web_notation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WebNotation, OffersEveryGameWithItsSkin) {
    std::string names;
    for (const WebGame& g : WebGames()) {
        names += g.name + "=" + g.skin + " ";
        EXPECT_FALSE(g.about.empty()) << g.name;
    }
    EXPECT_EQ(names,
              "sf6=sf6 sf6-modern=sf6-modern tekken=tekken tekken8=tekken anime=anime ggst=anime "
              "granblue=anime blazblue=snk snk=snk kof2002=snk kofxv=snk numbered=numbered ");
}

TEST(WebNotation, TranslatesWithNotesAndErrorsPlacedAsWarnings) {
    WebTranslation t;
    TranslateForPage("tekken", u"df+1, 2\nignored", t);
    EXPECT_TRUE(t.known);
    EXPECT_FALSE(t.failed);
    EXPECT_EQ(t.command,
              u"\"df+1, 2\" (A1 B2) #FFD040 \"df+1\" 3+A [1] 5+a [10] #90D0FF \"2\" B [1] b");
    ASSERT_EQ(t.notes.size(), 2u);
    EXPECT_EQ(t.notes[0].column, 5u);
    EXPECT_EQ(t.notes[0].text,
              "',': the next move 15 ticks after the press before it (the profile's link)");
    EXPECT_EQ(t.notes[0].line, "df+1, 2");
    EXPECT_EQ(t.notes[0].caret, "    ^");
    EXPECT_EQ(t.notes[1].text, "only the first line is read");

    TranslateForPage("sf6", u"5LP > (2MP", t);
    EXPECT_TRUE(t.failed);
    EXPECT_EQ(t.command, u"");
    EXPECT_EQ(t.error.column, 7u);
    EXPECT_EQ(t.error.text, "'(' is not closed");
    EXPECT_EQ(t.error.caret, "      ^");

    TranslateForPage("sf7", u"5LP", t);
    EXPECT_FALSE(t.known);
    EXPECT_EQ(t.command, u"");
}

}  // namespace
