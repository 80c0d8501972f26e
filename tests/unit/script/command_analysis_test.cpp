// The command analysis: it reads every command as the parser does (the same events, the same
// error with the same message), and its notes for commands that are probably not what was
// meant, each at its place, none for commands written as meant.
#include <string>
#include <vector>

#include "script/command_analysis.h"
#include "script_test_support.h"

namespace {

// An event's shape, whichever reading made it.
std::string Shape(int32_t kind, char16_t key, uint32_t joined, char16_t letter, int button,
                  uint32_t count, uint32_t colorRef, size_t textUnits) {
    char colour[16];
    std::snprintf(colour, sizeof colour, "%06X", static_cast<unsigned>(colorRef));
    switch (kind) {
        case Description:
            return "D" + std::to_string(textUnits);
        case Let:
            return "L" + ToUtf8(std::u16string(1, letter)) + std::to_string(button);
        case Wait:
            return "W" + std::to_string(count);
        case Key:
            return "K" + ToUtf8(std::u16string(1, key)) + (joined ? "+" : "");
        case Caption:
            return std::string("C") + colour + "/" + std::to_string(textUnits);
        default:
            return "O";
    }
}

std::string ParserShapes(const ScriptContext& c) {
    std::string out;
    for (const Event* e = c.head; e; e = e->next) {
        size_t units = e->text ? WideLength(e->text) : 0;
        out +=
            Shape(e->kind, e->key, e->joined, e->letter, e->button, e->count, e->colorRef, units) +
            " ";
    }
    return out;
}

std::string AnalysisShapes(const CommandAnalysis& a) {
    std::string out;
    for (const ScannedEvent& e : a.events)
        out +=
            Shape(e.kind, e.key, e.joined, e.letter, e.button, e.count, e.colorRef, e.textUnits) +
            " ";
    return out;
}

// The parser's message for the analysis's error, written as the parser writes it.
std::string Message(const CommandAnalysis& a) {
    std::string format = LoadText(a.errorId);
    size_t at = format.find("%C");
    if (at != std::string::npos) {
        char bytes[4];
        WideCharTo932(a.errorCharacter, bytes);
        format.replace(at, 2, bytes);
    }
    return format;
}

void ExpectSameReading(ScriptContext& context, const std::u16string& command) {
    SCOPED_TRACE(ToUtf8(command));
    CommandAnalysis a;
    AnalyseCommand(command.c_str(), a);
    int failed = ParseScript(context, command.c_str());
    ASSERT_EQ(a.failed, failed != 0) << context.errorText;
    if (failed) {
        EXPECT_EQ(Message(a), context.errorText);
        EXPECT_LE(a.errorUnit, command.size());
    } else {
        EXPECT_EQ(AnalysisShapes(a), ParserShapes(context));
    }
    ClearEvents(context);
}

TEST_F(ScriptTest, TheAnalysisReadsEveryCommandAsTheParserDoes) {
    const std::u16string commands[] = {
        u"\"Fireball\" (A1) 2 3 6+A",
        u"(A=1, B=2) 6+A",
        u"(A)1)",
        u"(A1) )",
        u"6 \"T\"",
        u"6\t+A",
        u"6  +  +A",
        u"#FF8000 \"Go\" _",
        u"#12x",
        u"#1\uFF12",
        u"#\uFF21BC",
        u"[ 12 ]",
        u"[*12]",
        u"[]",
        u". ..",
        u"\"a\\\"b\"",
        u"6\r\n\"x",
        u"(A\uFF11 B\uFF19)",
        u"[\uFF11\uFF12]",
        u"\uFF10",
        u"(\uFF21\uFF11 \u6CE2\u0032)",
        u"\u00E9 (A1)",
        u"\"x\" \"y\"",
        u"() (",
        u"0 (A1)",
        u"[] (A1)",
        u"\"ab\\",
        u"#FF \"abc",
        u"(A12)",
        u"(1)",
        u"(AB1)",
        u"(A(1)",
        u"(A1\n)",
        u"(a1)",
        u"[1234567890]",
        u"#abcdefa",
        u"[1 2]",
        u"[[1]",
        u"[1[]",
        u"[3 \n]",
        u"(\uFF41\uFF11)",
        u"[\u6CE2]",
    };
    for (const std::u16string& c : commands) ExpectSameReading(context, c);
    // And lines made at random from the characters that mean something to either reading.
    const char16_t alphabet[] =
        u"\"()[]#._+ \t0123456789ABFGafz=,>\\\n\uFF21\uFF11\uFF41\u6CE2"
        u"\u00E9\xD800";
    const size_t letters = sizeof alphabet / sizeof *alphabet - 1;
    uint32_t seed = 2024;
    for (int round = 0; round < 20000; ++round) {
        std::u16string line;
        seed = seed * 1103515245u + 12345u;
        size_t length = (seed >> 16) % 24;
        for (size_t i = 0; i < length; ++i) {
            seed = seed * 1103515245u + 12345u;
            line += alphabet[(seed >> 16) % letters];
        }
        ExpectSameReading(context, line);
        if (HasFailure()) break;
    }
}

struct NotesCase {
    std::u16string command;
    std::vector<std::string> notes;  // "COLUMN: text", the column counted from 1
};

std::vector<std::string> Notes(const std::u16string& command) {
    CommandAnalysis a;
    AnalyseCommand(command.c_str(), a);
    std::vector<std::string> out;
    for (const CommandNote& n : a.notes)
        out.push_back(std::to_string(n.unit + 1) + ": " + NoteText(n));
    return out;
}

const NotesCase kNotes[] = {
    // A release of a button not held: never pressed, or released twice.
    {u"236p",
     {"4: p is given no button: it releases button 0",
      "4: 'p' releases button 0, which is not held here"}},
    {u"(P1) 6+P p p", {"12: 'p' releases button 1, which is not held here"}},
    // Two letters on one button: releasing either releases it.
    {u"(A1 B1) A b a", {"13: 'a' releases button 1, which is not held here"}},
    // A letter the Let clause leaves out, said once.
    {u"(P1) 6+K k K", {"8: 'K' has no button in the Let clause, so it presses button 0"}},
    {u"() a",
     {"4: 'a' has no button in the Let clause, so it releases button 0",
      "4: 'a' releases button 0, which is not held here"}},
    // With no Let clause at all, every letter is button 0: said once a letter, at its first
    // use in either case.
    {u"236P", {"4: P is given no button: it presses button 0"}},
    {u"6+P .. p K",
     {"3: P is given no button: it presses button 0",
      "10: K is given no button: it presses button 0"}},
    {u"k K",
     {"1: k is given no button: it releases button 0",
      "1: 'k' releases button 0, which is not held here"}},
    // Buttons the panel does not draw, and Let letters outside A-Z.
    {u"(A7 B9) A",
     {"3: button 7 is not drawn on the panel, which shows buttons 0 to 6",
      "6: button 9 is not drawn on the panel, which shows buttons 0 to 6"}},
    {u"(\uFF21\uFF11)", {"2: '\uFF21' is not a letter from A to Z, so it maps no button"}},
    // Characters stepped over without meaning, once a kind.
    {u"5L > 5M > 2H",
     {"2: L is given no button: it presses button 0", "4: '>' means nothing here and is skipped",
      "7: M is given no button: it presses button 0",
      "12: H is given no button: it presses button 0"}},
    {u"2,3,6~A",
     {"2: ',' means nothing here and is skipped", "6: '~' means nothing here and is skipped",
      "7: A is given no button: it presses button 0"}},
    {u"6\t+A",
     {"3: '+' means nothing here and is skipped", "4: A is given no button: it presses button 0"}},
    {u"+A ) ]",
     {"1: '+' means nothing here and is skipped", "2: A is given no button: it presses button 0",
      "4: ')' means nothing here and is skipped", "6: ']' means nothing here and is skipped"}},
    {u"\u00E9 6", {"1: '\u00E9' means nothing here and is skipped"}},
    // Letters after '#' or its colour become keys.
    {u"#GG0000 \"x\"",
     {"2: '#' takes a colour of hex digits, but 'G' is none: the caption is white and 'G' is "
      "read as a key",
      "2: G is given no button: it presses button 0",
      "4: '0' is no lever direction and does nothing (5 is neutral)",
      "9: this title never shows: the title strip is drawn once, at the end of the first tick, "
      "which does not reach it; write the title first"}},
    {u"#FF00FFG",
     {"8: the caption's colour ends before 'G', which is read as a key",
      "8: G is given no button: it presses button 0"}},
    {u"#F00 \"x\"", {"1: a colour of 3 digits is read as #000F00 (colours are RRGGBB)"}},
    {u"#0", {"1: a colour of 1 digit is read as #000000 (colours are RRGGBB)"}},
    // The lever digit 0, said once.
    {u"6 0 2 0", {"3: '0' is no lever direction and does nothing (5 is neutral)"}},
    // Keys outside ASCII do nothing.
    {u"\uFF16\uFF21",
     {"1: '\uFF16' is outside ASCII and does nothing as a key",
      "2: '\uFF21' is outside ASCII and does nothing as a key"}},
    // A title the first tick does not reach.
    {u"(A1) \"T\" 6",
     {"6: this title never shows: the title strip is drawn once, at the end of "
      "the first tick, which does not reach it; write the title first"}},
    {u"6 \"T\"",
     {"3: this title never shows: the title strip is drawn once, at the end of the "
      "first tick, which does not reach it; write the title first"}},
    // A wait written like a charge.
    {u"[4]6+P",
     {"1: [4] is a wait of 4 ticks, not the lever held at 4: a charge is written 4 "
      "[45] (the lever, then the ticks it is held)",
      "6: P is given no button: it presses button 0"}},
    // Only the first line is read.
    {u"6\nA", {"2: only the first line of a command is read"}},
};

TEST(CommandAnalysis, NotesWhatIsProbablyNotMeantWhereItStands) {
    for (const NotesCase& c : kNotes) {
        SCOPED_TRACE(ToUtf8(c.command));
        EXPECT_EQ(Notes(c.command), c.notes);
    }
}

TEST(CommandAnalysis, CommandsWrittenAsMeantGetNoNotes) {
    const std::u16string clean[] = {
        u"\"Fireball\" (A1) 2 3 6+A",
        u"(A1 B2) 623A [5] #FF0000 \"Go\" . _",
        u"(A=1, B=2) 6+A+B .. a+b",
        u"#FF8000 \"Hi\" \"Title\" 6",  // a caption in front still lets the title show
        u"# \"white\" 2 _",
        u"(A1) 4 [45] 6+A",
        u"[10] 6",
        u"(A1)\t2 3\t6+A",
        u"\"T\" 6\r",
        u"6\n",
        u"",
    };
    for (const std::u16string& c : clean) {
        SCOPED_TRACE(ToUtf8(c));
        EXPECT_EQ(Notes(c), std::vector<std::string>{});
    }
}

// Errors are placed on what the message names, or on the opening of what is not closed.
TEST(CommandAnalysis, PlacesTheParsersError) {
    const struct {
        std::u16string command;
        size_t column;
    } cases[] = {
        {u"\"x\" \"y\"", 5},   {u"(A1) 6 (B2)", 8}, {u"6 (A1)", 3}, {u"6 \"abc", 3},
        {u"#FF \"abc", 5},     {u"(A12)", 4},       {u"(A1", 1},    {u"(a1)", 2},
        {u"[1234567890]", 11}, {u"#1234567", 8},    {u"[3x]", 3},   {u"6 [3", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToUtf8(c.command));
        CommandAnalysis a;
        AnalyseCommand(c.command.c_str(), a);
        EXPECT_TRUE(a.failed);
        EXPECT_EQ(a.errorUnit + 1, c.column);
        EXPECT_TRUE(a.notes.empty() && a.events.empty());
    }
}

// A NUL ends what the parser reads, whether the line read holds it or the command box stopped
// at it; said where it stands, the last note, and only when the reading got that far.
TEST(CommandAnalysis, SaysWhereANulEndsTheCommand) {
    using namespace std::string_literals;
    const std::string nul = ": a NUL character ends the command here; the rest is not read";
    const struct {
        std::u16string typed;
        std::u16string read;
        std::vector<std::string> notes;
    } cases[] = {
        {u"(A1) 6+A\0 B"s, u"(A1) 6+A\0 B"s, {"9" + nul}},
        {u"(A1) 6\0x"s, u"(A1) 6", {"7" + nul}},
        {u"\0 6"s, u"", {"1" + nul}},
        {u"5L > 5M\0"s,
         u"5L > 5M",
         {"2: L is given no button: it presses button 0",
          "4: '>' means nothing here and is skipped",
          "7: M is given no button: it presses button 0", "8" + nul}},
        // Past the first line, or inside an error, it is not reached.
        {u"(A1) 6\nB\0"s, u"(A1) 6\nB", {"7: only the first line of a command is read"}},
        {u"\"ab\0c\""s, u"\"ab", {}},
        {u"(A1) 6+A", u"(A1) 6+A", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToUtf8(c.typed));
        CommandAnalysis a;
        AnalyseCommand(c.typed, c.read, a);
        std::vector<std::string> notes;
        for (const CommandNote& n : a.notes)
            notes.push_back(std::to_string(n.unit + 1) + ": " + NoteText(n));
        EXPECT_EQ(notes, c.notes);
    }
}

}  // namespace
