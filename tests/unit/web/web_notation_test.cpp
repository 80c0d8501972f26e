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
    // The 15 ticks of the link add up as 1 for 3+A, 2 for [1], 1 for 5+a and 11 for [10].
    EXPECT_EQ(t.command,
              u"\"df+1, 2\" (A1 B2) #FFD040 \"df+1\" 3+A [1] 5+a [10] #90D0FF \"2\" B [1] b");
    ASSERT_EQ(t.notes.size(), 2u);
    // Columns count from 1: the comma is the fifth character, so four spaces precede its caret.
    EXPECT_EQ(t.notes[0].column, 5u);
    EXPECT_EQ(t.notes[0].text,
              "',': the next move 15 ticks after the press before it (the profile's link)");
    EXPECT_EQ(t.notes[0].line, "df+1, 2");
    EXPECT_EQ(t.notes[0].caret, "    ^");
    EXPECT_EQ(t.notes[1].text, "only the first line is read");

    // t still holds the tekken command, so the empty command below shows that a failed translation
    // clears it.
    TranslateForPage("sf6", u"5LP > (2MP", t);
    EXPECT_TRUE(t.failed);
    EXPECT_EQ(t.command, u"");
    // The error points at the unclosed '(' itself, not at the end of the line.
    EXPECT_EQ(t.error.column, 7u);
    EXPECT_EQ(t.error.text, "'(' is not closed");
    EXPECT_EQ(t.error.caret, "      ^");

    TranslateForPage("sf7", u"5LP", t);
    EXPECT_FALSE(t.known);
    EXPECT_EQ(t.command, u"");
}

// A share link's notation of 4,001 notes: as far as kazanami-cli reads the line, its notes
// counted and only the first placed, each with the part of the line about its place.
TEST(WebNotation, BoundsTheNotesAndTheLineOfAHugeNotation) {
    std::u16string line = u"5LP";
    for (int i = 0; i < 4000; ++i) line += u" z";
    WebTranslation t;
    TranslateForPage("sf6", line, t);
    ASSERT_FALSE(t.failed) << t.error.text;
    EXPECT_EQ(t.notes.size(), 20u);
    EXPECT_GT(t.noteCount, 2000u);
    EXPECT_EQ(t.notes[0].line.substr(0, 5), "5LP z");
    for (const ListingWarning& n : t.notes) {
        EXPECT_LE(n.line.size(), 86u);
        EXPECT_EQ(n.caret.size(), n.caret.find('^') + 1);
    }
    // The tenth place: the part of the line about it, the caret under its character.
    const ListingWarning& n = t.notes[9];
    EXPECT_EQ(n.line.substr(n.line.size() - 3), "...");
    EXPECT_EQ(n.line[n.caret.size() - 1], 'z') << n.line << "\n" << n.caret;

    // Past 4096 bytes nothing is read (a 4096th byte that begins a character of three is not
    // taken either), and a note says so, as kazanami-cli does.
    const std::u16string spaces(5000, u' ');
    TranslateForPage("sf6", u"5LP" + spaces + u"2MP", t);
    EXPECT_EQ(t.command, u"\"5LP\" (A1) #FFD040 \"5LP\" 5+A [2] a");
    ASSERT_EQ(t.notes.size(), 1u);
    EXPECT_EQ(t.notes[0].column, 4097u);
    EXPECT_EQ(t.notes[0].text, "the line is longer than 4096 bytes: the rest of it is not read");
    EXPECT_EQ(t.notes[0].line, "..." + std::string(80, ' '));
    EXPECT_EQ(t.notes[0].caret, std::string(83, ' ') + "^");
    TranslateForPage("sf6", u"5LP" + std::u16string(4092, u' ') + u"\u3042 2MP", t);
    EXPECT_EQ(t.notes.back().column, 4096u);
}

TEST(WebNotation, WhatTheGameWouldNotTakeIsAWarningAfterTheNotes) {
    WebTranslation t;
    TranslateForPage("sf6", u"5LP, dl.5LP", t);
    ASSERT_FALSE(t.failed);
    ASSERT_EQ(t.notes.size(), 3u);
    EXPECT_EQ(t.notes[2].column, 6u);
    EXPECT_EQ(t.notes[2].text,
              "warning: 5LP to dl.5LP comes 10 frames late; sf6 takes it at most 0 frames after "
              "its time");
    EXPECT_EQ(t.notes[2].line, "5LP, dl.5LP");
    EXPECT_EQ(t.notes[2].caret, "     ^");
    // A step at the edge is a note of check's, not a warning of the page's.
    TranslateForPage("tekken", u"1:2", t);
    for (const ListingWarning& n : t.notes) EXPECT_EQ(n.text.find("warning"), std::string::npos);
}

}  // namespace
