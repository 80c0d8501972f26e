/*
 * Checks how the text of a game profile is read into a GameProfile, and how a text with a mistake
 * is refused with a line number and an exact message in ProfileError. The built-in profiles are
 * compared with a table, once read from their listed text and once through the lookup by name.
 * Buttons and Groups flatten a profile into one string, so a single comparison covers a whole
 * layout and a failure prints both layouts. The tests share nothing but constant tables, so their
 * order does not matter.
 */
#include "script/game_profile.h"

#include <gtest/gtest.h>

#include <string>

#include "test_text.h"

namespace {

// A profile's buttons as "NAME=PANEL/LETTER ..." and its groups as "NAME=PANELS ...".
std::string Buttons(const GameProfile& p) {
    std::string out;
    for (const ProfileButton& b : p.buttons) {
        if (!out.empty()) out += ' ';
        // The letter is a single UTF-16 unit, so it is wrapped in a one-character string to go
        // through ToUtf8.
        out += ToUtf8(b.name) + "=" + std::to_string(b.panel) + "/" +
               ToUtf8(std::u16string(1, b.letter));
    }
    return out;
}

// Groups come out in the profile's order, but the panel digits inside a group are ascending,
// whatever order its line plays the buttons in.
std::string Groups(const GameProfile& p) {
    std::string out;
    for (const ProfileGroup& g : p.groups) {
        if (!out.empty()) out += ' ';
        out += ToUtf8(g.name) + "=";
        // Bit n of the mask stands for the panel's button n: a group of buttons 1 and 2 has the
        // mask 6 and is written as 12.
        for (int n = 0; n < 10; ++n)
            if (g.panels & (1u << n)) out += std::to_string(n);
        if (!g.note.empty()) out += "!";
    }
    return out;
}

// What one built-in profile must read as. The two layout strings have the exact form Buttons and
// Groups produce, spaces and order included.
struct BuiltinCase {
    const char* name;
    const char* skin;  // a game panel's skin of its family
    NotationFamily family;
    const char* buttons;  // the panel's places of the game panels' skins
    const char* groups;   // '!' marks a group that says a choice was made
};

// The rows follow the order of BuiltinProfiles(), because the test pairs them by index. A new
// built-in profile needs its row at the same place, and its name in the list at the end of that
// test.
const BuiltinCase kBuiltins[] = {
    {"sf6", "sf6", NotationFamily::kNumpad, "LP=1/A MP=2/B HP=3/C LK=4/D MK=5/E HK=6/F",
     "P=1! K=4! PP=12! KK=45! PPP=123 KKK=456 3P=123! 3K=456! DI=36"},
    {"sf6-modern", "sf6-modern", NotationFamily::kNumpad,
     "L=1/L M=2/M H=3/H SP=4/S AUTO=5/A DI=6/D", "A=5"},
    {"tekken", "tekken", NotationFamily::kTekken, "1=1/A 2=2/B 3=4/C 4=5/D", ""},
    {"tekken8", "tekken", NotationFamily::kTekken, "1=1/A 2=2/B 3=4/C 4=5/D", ""},
    {"anime", "anime", NotationFamily::kNumpad, "K=1/K S=2/S H=3/H P=4/P D=6/D", "HS=3"},
    {"ggst", "anime", NotationFamily::kNumpad, "K=1/K S=2/S H=3/H P=4/P D=6/D", "HS=3"},
    {"granblue", "anime", NotationFamily::kNumpad, "L=1/L M=2/M H=3/H S=4/S U=6/U", ""},
    {"blazblue", "snk", NotationFamily::kNumpad, "A=4/A B=1/B C=2/C D=3/D", "AB=14 BC=12 CD=23"},
    {"snk", "snk", NotationFamily::kNumpad, "A=4/A B=1/B C=2/C D=3/D",
     "AB=14 BC=12 CD=23 P=4! K=1!"},
    {"kof2002", "snk", NotationFamily::kNumpad, "A=4/A B=1/B C=2/C D=3/D",
     "AB=14 BC=12 CD=23 P=4! K=1!"},
    {"kofxv", "snk", NotationFamily::kNumpad, "A=4/A B=1/B C=2/C D=3/D",
     "AB=14 BC=12 CD=23 P=4! K=1!"},
    {"numbered", "numbered", NotationFamily::kNumpad, "A=0/A B=1/B C=2/C D=3/D E=4/E F=5/F G=6/G",
     ""},
};

TEST(GameProfile, BuiltinProfilesReadWithTheirGamePanels) {
    // This has to be fatal: the loop indexes BuiltinProfiles() by the length of this table, so a
    // shorter list would be read past its end.
    ASSERT_EQ(BuiltinProfiles().size(), std::size(kBuiltins));
    for (size_t i = 0; i < std::size(kBuiltins); ++i) {
        const BuiltinCase& c = kBuiltins[i];
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(BuiltinProfiles()[i].name, c.name);
        GameProfile p;
        ProfileError error;
        // A refused text ends the test here, since comparing the fields after a failed read would
        // only add noise; the rows after it are then not checked.
        ASSERT_TRUE(ReadGameProfile(BuiltinProfiles()[i].text, p, error))
            << error.line << ": " << error.text;
        EXPECT_EQ(p.name, c.name);
        EXPECT_EQ(p.skin, c.skin);
        EXPECT_FALSE(p.about.empty());
        EXPECT_FALSE(p.source.empty());
        EXPECT_EQ(p.family, c.family);
        EXPECT_EQ(Buttons(p), c.buttons);
        EXPECT_EQ(Groups(p), c.groups);
        GameProfile found;
        EXPECT_TRUE(FindBuiltinProfile(c.name, found));
        EXPECT_EQ(Buttons(found), c.buttons);
    }
    GameProfile none;
    EXPECT_FALSE(FindBuiltinProfile("sf7", none));
    EXPECT_FALSE(FindBuiltinProfile("", none));
    // The names are joined in list order, so moving a profile changes this string as well as the
    // table.
    EXPECT_EQ(BuiltinProfileNames(),
              "sf6, sf6-modern, tekken, tekken8, anime, ggst, granblue, blazblue, snk, kof2002, "
              "kofxv, numbered");
}

TEST(GameProfile, ReadsEverySettingOfASmallProfile) {
    // The text mixes CRLF and LF line ends, has a comment line, a trailing comment and an empty
    // line, and its last line has no line end. None of that may show up in the values.
    const char* text =
        "# a comment line\r\n"
        "name my-game  # a trailing comment\r\n"
        "about two buttons: light and heavy\n"
        "notation numpad\n"
        "\n"
        "button L 1 A\n"
        "button Hv 2 B\n"
        "group LH L+Hv : LH is played as both\n"
        "prefix sit. 2\n"
        "prefix air. jump 8 : air. jumps straight up\n"
        "timing tap 3\n"
        "timing sidestep 9999";
    GameProfile p;
    ProfileError error;
    ASSERT_TRUE(ReadGameProfile(text, p, error)) << error.line << ": " << error.text;
    EXPECT_EQ(p.name, "my-game");
    EXPECT_EQ(p.about, "two buttons: light and heavy");
    // There is no skin line, so the skin falls back to the profile's name.
    EXPECT_EQ(p.skin, "my-game");
    EXPECT_EQ(Buttons(p), "L=1/A Hv=2/B");
    // L is on panel button 1 and Hv on 2, which gives 12; the '!' comes from the text after the
    // colon.
    EXPECT_EQ(Groups(p), "LH=12!");
    EXPECT_EQ(p.groups[0].note, "LH is played as both");
    ASSERT_EQ(p.prefixes.size(), 2u);
    EXPECT_EQ(p.prefixes[0].name, u"sit.");
    // A bare number is the direction with jump unset, while "jump 8" sets both the flag and the
    // direction.
    EXPECT_EQ(p.prefixes[0].direction, 2);
    EXPECT_FALSE(p.prefixes[0].jump);
    EXPECT_TRUE(p.prefixes[1].jump);
    EXPECT_EQ(p.prefixes[1].direction, 8);
    EXPECT_EQ(p.prefixes[1].note, "air. jumps straight up");
    EXPECT_EQ(p.timings.tap, 3u);
    // 9999 is the largest tick count accepted; 10000 is among the mistakes below.
    EXPECT_EQ(p.timings.sidestep, 9999u);
    // Compared with a default ProfileTimings instead of a number, so a changed default does not
    // break the test.
    EXPECT_EQ(p.timings.link, ProfileTimings{}.link);  // what a profile leaves out
}

struct MistakeCase {
    std::string text;
    size_t line;
    const char* error;
};

#define HEAD "name g\nnotation numpad\n"
using namespace std::string_literals;
// Messages are compared word for word, so rewording one in the reader means changing its row. Some
// rows also fix which check wins: a bare "button" is told its arguments although the notation line
// is missing too, while a complete button line is told about the notation.
const MistakeCase kMistakes[] = {
    {"", 0, "the profile has no name line"},
    {"name g\nbutton A 1 A", 2, "the notation line comes before the buttons"},
    {"name g\nnotation numpad", 0, "the profile has no button line"},
    {"notation numpad\nbutton A 1 A", 0, "the profile has no name line"},
    {"name g\nbutton", 2, "button takes NAME PANEL LETTER, as in: button LP 1 A"},
    {HEAD "colour red", 3,
     "'colour' is no setting; the settings are name, about, source, notation, skin, button, "
     "group, prefix, tag, mechanic, optional, timing and window"},
    {HEAD "name h", 3, "name is given twice"},
    {"name two words\n", 1, "name takes one word of letters, digits, '-' and '_' (at most 32)"},
    {"name g\nnotation stick", 2, "notation is numpad or tekken"},
    {HEAD "skin", 3, "skin takes one name"},
    {HEAD "button LP 1", 3, "button takes NAME PANEL LETTER, as in: button LP 1 A"},
    {HEAD "button L-P 1 A", 3, "'L-P' is no button name: a name is 1 to 8 letters and digits"},
    {HEAD "button LPLPLPLPX 1 A", 3,
     "'LPLPLPLPX' is no button name: a name is 1 to 8 letters and digits"},
    {HEAD "button LP 10 A", 3, "the panel's button '10' is not 0 to 9"},
    {HEAD "button LP -1 A", 3, "the panel's button '-1' is not 0 to 9"},
    {HEAD "button LP 1 a", 3, "the letter 'a' is not one capital A to Z"},
    {HEAD "button LP 1 AB", 3, "the letter 'AB' is not one capital A to Z"},
    {HEAD "button LP 1 A\nbutton MP 1 B", 4, "the panel's button 1 is LP already"},
    {HEAD "button LP 1 A\nbutton MP 2 A", 4, "the letter A is LP already"},
    {HEAD "button LP 1 A\nbutton lp 2 B", 4, "'lp' is named already, on line 3"},
    {HEAD "button 12 1 A", 3,
     "'12' is all digits, which numpad notation reads as lever directions"},
    {HEAD "button xx 1 A", 3, "'xx' is a word of the notation itself"},
    {HEAD "button x3 1 A", 3, "'x3' is a word of the notation itself"},
    {HEAD "button QCF 1 A", 3, "'QCF' is a word of the notation itself"},
    {"name g\nnotation tekken\nbutton DF 1 A", 3, "'DF' is a word of the notation itself"},
    {HEAD "button A 1 A\ngroup AA A+Z", 4,
     "'Z' in PLAYS is no button of this profile (a button comes before the groups that play it)"},
    {HEAD "button A 1 A\ngroup AA A+", 4, "PLAYS ends with '+'"},
    {HEAD "button A 1 A\ngroup AA", 4,
     "group takes NAME PLAYS [: NOTE], as in: group PP LP+MP : PP is LP+MP"},
    {HEAD "button A 1 A\ngroup A A", 4, "'A' is named already, on line 3"},
    {HEAD "button A 1 A : a note", 3, "only group, prefix, tag and mechanic lines take a ': NOTE'"},
    {HEAD ": a note", 3, "a note follows no setting"},
    {HEAD "prefix cr 2", 3, "'cr' is no prefix: 1 to 7 letters and a '.'"},
    {HEAD "prefix c2. 2", 3, "'c2.' is no prefix: 1 to 7 letters and a '.'"},
    {HEAD "prefix cr. 0", 3, "the direction '0' is not 1 to 9"},
    {HEAD "prefix j. jump", 3,
     "prefix takes NAME DIRECTION or NAME jump DIRECTION, as in: prefix cr. 2"},
    {HEAD "prefix cr. 2\nprefix CR. 1", 4, "the prefix CR. is given already"},
    {HEAD "timing tap 0", 3, "the ticks '0' are not 1 to 9999"},
    {HEAD "timing tap 10000", 3, "the ticks '10000' are not 1 to 9999"},
    {HEAD "timing tap", 3, "timing takes NAME TICKS, as in: timing tap 4"},
    {HEAD "timing hold 4", 3,
     "'hold' is no timing; the timings are tap, step, charge, link, cancel, chain, just, jump, "
     "delay, crouch, run, sidestep"},
    {HEAD "about \xff", 3, "the line is not UTF-8"},
    {HEAD "about a\nabout b", 4, "about is given twice"},
    // A button X would make x3 a press and three, W12 a press and a wait.
    {HEAD "button X 1 A", 3, "'X' is a word of the notation itself"},
    {HEAD "button w 1 A", 3, "'w' is a word of the notation itself"},
    // A NUL is shown, so that the message goes on past it.
    {HEAD "button A\0B 1 A"s, 3, "'A?B' is no button name: a name is 1 to 8 letters and digits"},
};
#undef HEAD

TEST(GameProfile, AMistakeNamesItsLine) {
    for (const MistakeCase& c : kMistakes) {
        SCOPED_TRACE(c.text);
        // A fresh profile and error for each row, so nothing left by an earlier row can satisfy
        // the next one.
        GameProfile p;
        ProfileError error;
        EXPECT_FALSE(ReadGameProfile(c.text, p, error));
        EXPECT_EQ(error.line, c.line);
        EXPECT_EQ(error.text, c.error);
    }
}

// Some editors save UTF-8 with a byte order mark: it is no part of the first setting.
TEST(GameProfile, AByteOrderMarkAtTheStartIsSkipped) {
    GameProfile p;
    ProfileError error;
    // The hex escape ends at the 'n' of "name" only because 'n' is no hex digit; a word starting
    // with a to f would need its own literal after the mark.
    EXPECT_TRUE(ReadGameProfile("\xEF\xBB\xBFname g\nnotation numpad\nbutton LP 1 A\n", p, error))
        << error.text;
    EXPECT_EQ(p.name, "g");
    // Anywhere else it is what it was: text that is no setting.
    EXPECT_FALSE(ReadGameProfile("name g\n\xEF\xBB\xBFnotation numpad\n", p, error));
    EXPECT_EQ(error.line, 2u);
}

TEST(GameProfile, BinaryIsRefusedWithoutACrash) {
    std::string junk;
    // 151 is odd, so the bytes run through all 256 values, NUL and line feed included, before they
    // repeat; 4096 bytes hold that cycle 16 times.
    for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 151 + 7) % 256);
    GameProfile p;
    ProfileError error;
    EXPECT_FALSE(ReadGameProfile(junk, p, error));
    // Which line is refused first does not matter, but it must be a real line and not the 0 of a
    // missing setting.
    EXPECT_GE(error.line, 1u);
    EXPECT_FALSE(ReadGameProfile(std::string(100000, 'x'), p, error));
    EXPECT_EQ(error.line, 1u);
}

}  // namespace
