#include <string>

#include "script/parse_trace.h"
#include "script_test_support.h"

namespace {

struct EventsCase {
    std::u16string command;
    std::string events;
};

const EventsCase kParses[] = {
    {u"\"Fireball\" (A1) 2 3 6+A", "Description(Fireball) Let(A,1) Key(2) Key(3) Key(6+) Key(A)"},
    {u"", ""},
    {u"   ,-+)]", ""},
    // Let clauses: one letter that is not lower-case, then one digit.
    {u"(A1B2)", "Let(A,1) Let(B,2)"},
    {u"(A1 B2)", "Let(A,1) Let(B,2)"},
    {u"(A=1, B=2)", "Let(A,1) Let(B,2)"},
    {u"(A1 B2 )", "Let(A,1) Let(B,2)"},
    {u"(A 1)", "Let(A,1)"},
    {u"(A)1)", "Let(A,1)"},  // a ')' between letter and digit is skipped
    {u"(A1) )", "Let(A,1)"},
    {u"()", ""},
    {u"(A0 Z9)", "Let(A,0) Let(Z,9)"},
    // Keys: any alphanumeric but '0'; the look-ahead for '+' skips spaces only.
    {u"236A", "Key(2) Key(3) Key(6) Key(A)"},
    {u"6+A", "Key(6+) Key(A)"},
    {u"6 + A", "Key(6+) Key(A)"},
    {u"6\t+A", "Key(6) Key(A)"},
    {u"6+", "Key(6+)"},
    {u"a+b", "Key(a+) Key(b)"},
    {u"6 0 0 2", "Key(6) Key(2)"},
    {u"6 \"Title\"", "Key(6) Description(Title)"},
    // Waits: a run of dots, or a Wait clause of one to nine digits.
    {u"...", "Wait(3)"},
    {u". ..", "Wait(1) Wait(2)"},
    {u"[12]", "Wait(12)"},
    {u"[ 12 ]", "Wait(12)"},
    {u"[*12]", "Wait(12)"},
    {u"[0]", "Wait(0)"},
    {u"[007]", "Wait(7)"},
    {u"[123456789]", "Wait(123456789)"},
    {u"[999999999]", "Wait(999999999)"},
    {u"[]", ""},
    {u"[ ]", ""},
    {u"[ ] 6", "Key(6)"},
    // Captions: colour text RR GG BB read right-aligned and stored as 0x00BBGGRR.
    {u"#", "Caption(#FFFFFF)"},
    {u"#FF8000", "Caption(#0080FF)"},
    {u"#FF", "Caption(#FF0000)"},
    {u"#0", "Caption(#000000)"},
    {u"#ff8000", "Caption(#0080FF)"},
    {u"#123456 \"t\"", "Caption(#563412 \"t\")"},
    {u"#\t \"t\"", "Caption(#FFFFFF \"t\")"},
    {u"#12 x", "Caption(#120000) Key(x)"},
    {u"#12x", "Caption(#120000) Key(x)"},
    {u"#FFG", "Caption(#FF0000) Key(G)"},
    {u"#FF \"\"", "Caption(#FF0000)"},
    {u"# _", "Caption(#FFFFFF) CaptionOff"},
    {u"__", "CaptionOff CaptionOff"},
    // Quoted texts keep their backslashes; an empty one gives a null text.
    {u"\"a\\\"b\"", "Description(a\\\"b)"},
    {u"\"a\\\\\"", "Description(a\\\\)"},
    {u"\"\"", "Description()"},
    {u"\"(A1) [x\"", "Description((A1) [x)"},
    // Only the first line counts; a CR before the LF is skipped like a space.
    {u"6\r\n\"x", "Key(6)"},
    {u"6\n(", "Key(6)"},
    // Full-width digits count by the value they show.
    {u"(A\uFF11 B\uFF19)", "Let(A,1) Let(B,9)"},
    {u"[\uFF11\uFF12]", "Wait(12)"},
    {u"[1\uFF12\uFF13]", "Wait(123)"},
    {u"[\u0663]", "Wait(3)"},    // Arabic-Indic three
    {u"\uFF10", "Key(\uFF10)"},  // only the ASCII '0' makes no event
    // Japanese letters and full-width capitals are letters on both platforms.
    {u"(\uFF21\uFF11 \u6CE2\u0032)", "Let(\uFF21,1) Let(\u6CE2,2)"},
    {u"\u6CE2\u52D5\u62F3", "Key(\u6CE2) Key(\u52D5) Key(\u62F3)"},
    {u"\"\u6CE2\u52D5\u62F3\" #\uFF26\uFF26 \"\u6607\u9F8D\"",
     "Description(\u6CE2\u52D5\u62F3) Caption(#000000 \"\u6607\u9F8D\")"},
    // Latin-1 letters belong to no class.
    {u"\u00E9 (A1)", "Let(A,1)"},
};

TEST_F(ScriptTest, ParsesEventsInScriptOrder) {
    for (const auto& c : kParses) {
        SCOPED_TRACE(ToUtf8(c.command));
        int result = Parse(c.command);
        EXPECT_EQ(result, 0) << context.errorText;
        EXPECT_EQ(DescribeEvents(context), c.events);
        ExpectConsistent(result);
    }
}

// The hex colour reads full-width hex digits as digits of the colour text, but only ASCII
// ones add their value: each character shifts the value, the first other one ends reading.
TEST_F(ScriptTest, FullWidthHexDigitsShiftTheColourWithoutAddingToIt) {
    ASSERT_EQ(Parse(u"#1\uFF12"), 0);
    EXPECT_EQ(DescribeEvents(context), "Caption(#100000)");  // 0x10 is the red byte
    ASSERT_EQ(Parse(u"#\uFF21BC"), 0);
    EXPECT_EQ(DescribeEvents(context), "Caption(#000000)");
}

TEST_F(ScriptTest, AJoinedKeyRecordsThePlusAndLeavesItForTheTopLevel) {
    ASSERT_EQ(Parse(u"6  +  +A"), 0);
    ASSERT_NE(context.head, nullptr);
    EXPECT_EQ(context.head->key, u'6');
    EXPECT_EQ(context.head->joined, 1u);
    EXPECT_EQ(DescribeEvents(context), "Key(6+) Key(A)");
}

struct FailureCase {
    std::u16string command;
    std::string message;  // code page 932 bytes
};

const std::string kLetIllegal = "Illegal occurrence of '";
const std::string kLetIllegalEnd = "' within Let clause.";
const std::string kWaitIllegalEnd = "' within Wait clause.";

const FailureCase kFailures[] = {
    {u"\"x\" \"y\"", "Duplicated definition of Description clause."},
    {u"\"x\" 6 \"y", "Duplicated definition of Description clause."},
    {u"(A1) 6 (B2)", "Duplicated definition of Let clause."},
    {u"() (", "Duplicated definition of Let clause."},
    {u"6 (A1)", "Let clause cannot come after Events clause."},
    {u"0 (A1)", "Let clause cannot come after Events clause."},
    {u"[] (A1)", "Let clause cannot come after Events clause."},
    {u"\"abc", "Unterminated string."},
    {u"\"abc\\\"", "Unterminated string."},
    {u"\"ab\\", "Unterminated string."},
    {u"\"ab\nc\"", "Unterminated string."},
    {u"#FF \"abc", "Unterminated string."},
    {u"(A12)", "Illegal occurrence of '2' within Let clause."},
    {u"(1)", "Illegal occurrence of '1' within Let clause."},
    {u"(AB1)", "Illegal occurrence of 'B' within Let clause."},
    {u"(A(1)", "Illegal occurrence of '(' within Let clause."},
    {u"(A", "Let clause does not end with ')'."},
    {u"(A1", "Let clause does not end with ')'."},
    {u"(A)", "Let clause does not end with ')'."},
    {u"(A1\n)", "Let clause does not end with ')'."},
    {u"(a1)", "Cannot use lowercase 'a' within Let clause."},
    {u"[1234567890]", "Wait symbol's multiplicant should not exceed 9 units."},
    {u"#1234567", "ColorRef should not exceed 6 units."},
    {u"#abcdefa", "ColorRef should not exceed 6 units."},
    {u"[3x]", "Illegal occurrence of 'x' within Wait clause."},
    {u"[x3]", "Illegal occurrence of 'x' within Wait clause."},
    {u"[1 2]", "Illegal occurrence of '2' within Wait clause."},
    {u"[[1]", "Illegal occurrence of '[' within Wait clause."},
    {u"[1[]", "Illegal occurrence of '[' within Wait clause."},
    {u"[3", "Wait clause does not end with ']'."},
    {u"[", "Wait clause does not end with ']'."},
    {u"[3 \n]", "Wait clause does not end with ']'."},
    // The offending character is written in code page 932.
    {u"(\uFF21\uFF11\uFF12)",
     "Illegal occurrence of '\x82"
     "Q' within Let clause."},
    {u"(\uFF41\uFF11)", "Cannot use lowercase '\x82\x81' within Let clause."},
    {u"[\u6CE2]", "Illegal occurrence of '\x94g' within Wait clause."},
    {u"[1\uFF12\uFF13\uFF14\uFF15\uFF16\uFF17\uFF18\uFF19\uFF10]",
     "Wait symbol's multiplicant should not exceed 9 units."},
};

TEST_F(ScriptTest, FailsWithExactlyOneMessage) {
    for (const auto& c : kFailures) {
        SCOPED_TRACE(ToUtf8(c.command));
        int result = Parse(c.command);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(std::string(context.errorText), c.message);
        ExpectConsistent(result);
    }
}

// Events read before the error are not kept.
TEST_F(ScriptTest, AFailureLeavesNoPartialList) {
    ASSERT_EQ(Parse(u"\"t\" (A1) 236 #FF \"Go\" [5"), 1);
    EXPECT_EQ(context.head, nullptr);
    EXPECT_STREQ(context.errorText, "Wait clause does not end with ']'.");
}

// Whatever the line holds, the context afterwards is one of the two consistent outcomes.
TEST_F(ScriptTest, OddLinesLeaveTheContextConsistent) {
    const std::u16string odd[] = {
        std::u16string(1023, u'['),
        std::u16string(1023, u'('),
        std::u16string(1023, u'"'),
        std::u16string(1023, u'A'),
        std::u16string(1023, u'.'),
        u"\xD800\xDC00\xFFFF\xFFFE\xDBFF",
        u"(\xD83D\xDE00 1)",
        u"#\xFFFF\"\xD800\"",
        std::u16string(u"6\0(", 3),
        u"\r\r\r\r",
        u"\\\"\\",
    };
    for (const auto& line : odd) {
        SCOPED_TRACE(ToUtf8(line.substr(0, 8)));
        ExpectConsistent(Parse(line));
    }
}

TEST_F(ScriptTest, AParseIsBusyOnlyWhileItRuns) {
    context.busy = 1;
    context.state = Parsing;
    ExpectConsistent(Parse(u"6"));
    ExpectConsistent(Parse(u"("));
}

// A trace notes where everything read stands, as units from the start: L the Let clause (up to
// its ')'), E an event, N what started events but made none, O a character stepped over;
// ":n" is the unit inside (the '+' of a joined key, the Let digit, after a colour's digits).
std::string Traced(const ParseTrace& t) {
    std::string out;
    for (size_t i = 0; i < t.count; ++i) {
        const ParseStep& s = t.steps[i];
        out += "ELNO"[s.kind];  // kStepEvent, kStepLetClause, kStepNoEvent, kStepOver
        out += std::to_string(s.start);
        if (s.kind != kStepOver) out += "-" + std::to_string(s.end);
        if (s.inner != s.start) out += ":" + std::to_string(s.inner);
        out += " ";
    }
    if (t.errorId) return out + "error " + std::to_string(t.errorUnit);
    return out + "stop " + std::to_string(t.stop);
}

TEST_F(ScriptTest, ATraceNotesWhereEachThingStands) {
    const struct {
        std::u16string command;
        std::string trace;
    } cases[] = {
        {u"(A1 B2) 6 +A", "L0-6 E1-3:2 E4-6:5 O6 O7 E8-9:10 O9 O10 E11-12 stop 12"},
        {u"#F0 \"x\" 0 [] ..", "E0-7:3 O7 N8-9 O9 N10-12 O12 E13-15 stop 15"},
        {u"\"T\" #\t_\r\nA", "E0-3 O3 E4-6:5 E6-7 O7 stop 8"},
        {u"6 [3x]", "E0-1 O1 error 4"},
        {u"(A1", "L0-0 E1-3:2 error 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToUtf8(c.command));
        ParseStep room[32];
        ParseTrace trace;
        trace.steps = room;
        trace.capacity = 32;
        int result = ParseScript(context, c.command.c_str(), trace);
        EXPECT_EQ(Traced(trace), c.trace);
        EXPECT_EQ(context.trace, nullptr);
        ExpectConsistent(result);
    }
    // A room too small takes what fits and the parse goes on as ever.
    ParseStep room[2];
    ParseTrace small;
    small.steps = room;
    small.capacity = 2;
    ASSERT_EQ(ParseScript(context, u"1 2 3 4", small), 0);
    EXPECT_EQ(small.count, 2u);
    EXPECT_EQ(DescribeEvents(context), "Key(1) Key(2) Key(3) Key(4)");
}

}  // namespace
