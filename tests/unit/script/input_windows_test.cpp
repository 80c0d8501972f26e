/*
 * Checks how the input windows of a game's profile judge timing: motions, charges, dashes, links,
 * cancels and delays, mostly at the largest gap allowed and again one frame past it. Judge takes a
 * panel command as it stands, while JudgeLine first translates a line of notation and then judges
 * the line together with the command it became. Both give a WindowJudgement, whose findings are
 * warnings or mere notes. The command builders turn a gap in frames into waits, so the limits can
 * be taken from the profiles themselves. The last test covers reading the window lines of a
 * profile.
 */
#include "script/input_windows.h"

#include <gtest/gtest.h>

#include <string>

#include "script/notation.h"
#include "test_text.h"
#include "text/utf8.h"

namespace {

// Text that is not UTF-8 is recorded as a failure, but the test goes on with whatever was
// converted.
std::u16string FromUtf8(const std::string& s) {
    std::u16string out;
    EXPECT_TRUE(Utf8ToUtf16(s, out));
    return out;
}

// An unknown name is reported and the test still goes on, so later failures in the same test may
// only follow from this one.
GameProfile Builtin(const char* name) {
    GameProfile p;
    EXPECT_TRUE(FindBuiltinProfile(name, p)) << name;
    return p;
}

// The result points into the motions of `game`, so it is valid only while that profile lives; it
// is null when the profile has no motion of that name.
const WindowMotion* Find(const GameProfile& game, const std::string& name) {
    for (const WindowMotion& m : game.windows.motions)
        if (m.name == name) return &m;
    return nullptr;
}

WindowJudgement Judge(const GameProfile& game, const std::string& command) {
    WindowJudgement out;
    JudgeCommandWindows(game, FromUtf8(command), out);
    return out;
}

// One line per finding: W for a warning or N for a note, the unit, then the text. The unit is a
// zero-based position in the text that was judged: the command for Judge, the notation line for
// JudgeLine.
std::string Texts(const WindowJudgement& j) {
    std::string out;
    for (const WindowFinding& f : j.findings)
        out += std::string(f.warning ? "W:" : "N:") + std::to_string(f.unit) + ":" + f.text + "\n";
    return out;
}

// Two profiles take part: the timings of `translator` shape the command, and the windows of
// `judge` decide whether it comes out. A test can therefore shift the timings without moving the
// limits they are held against.
WindowJudgement JudgeLine(const GameProfile& judge, const GameProfile& translator,
                          const std::string& line) {
    NotationTranslation t;
    TranslateNotation(translator, FromUtf8(line), t);
    EXPECT_FALSE(t.failed) << t.errorText;
    WindowJudgement out;
    JudgeNotationWindows(judge, FromUtf8(line), t.command, out);
    return out;
}

// A command whose first step waits `gap` frames before the next: [n] lasts n + 1 ticks after
// its own key's tick.
std::string Wait(uint64_t gap) {
    // A gap of 11 gives [9]: one tick for the key and ten for the wait. A gap of 1 needs no wait,
    // since the next key already falls on the next tick; a gap of 0 gives the same single space.
    return gap >= 2 ? " [" + std::to_string(gap - 2) + "] " : " ";
}

// The lever's steps of `m`, the last gap `gap` frames and the others one frame, then a button
// `button` frames after the last.
std::string MotionCommand(const WindowMotion& m, uint64_t gap, uint64_t button) {
    // For 236 with a gap of 11 and the button at 0 this builds "(A1) 2 3 [9] 6+A". With the gap at
    // 1 and the button at 5 it builds "(A1) 2 3 6 [3] A".
    std::string c = "(A1) ";
    const std::string last(1, static_cast<char>('0' + m.directions.back()));
    for (size_t i = 0; i < m.directions.size(); ++i) {
        c += std::string(1, static_cast<char>('0' + m.directions[i]));
        if (i + 1 == m.directions.size()) break;
        // i + 2 equals the number of directions just before the last one is written, so the long
        // gap lands between the last two steps.
        c += i + 2 == m.directions.size() ? Wait(gap) : " ";
    }
    if (button == 0) return c + "+A";
    if (button == 1) return c + " " + last + "+A";  // a digit's tick takes the letters after it
    return c + Wait(button) + "A";
}

// The figures each game's sources give (docs/notation.md, Input windows): a motion at exactly
// its largest gap comes out, one frame more does not.
struct FigureCase {
    const char* game;
    const char* motion;
    // `step` limits each gap between neighbouring steps and `within` the motion as a whole; 0
    // means that limit is not the one in use. `button` is how many frames after the last step the
    // button may come.
    uint32_t step, within, button;
};
const FigureCase kFigures[] = {
    {"sf6", "236", 11, 0, 11},        {"sf6", "214", 11, 0, 11},       {"sf6", "623", 7, 0, 11},
    {"sf6", "41236", 11, 0, 11},      {"sf6", "63214", 11, 0, 11},     {"sf6", "236236", 11, 0, 11},
    {"sf6", "360", 0, 21, 20},        {"sf6-modern", "623", 7, 0, 11}, {"tekken", "456", 0, 15, 8},
    {"tekken", "6523", 10, 0, 0},     {"anime", "236", 11, 0, 11},     {"snk", "623", 7, 0, 11},
    {"numbered", "63214", 11, 0, 11},
};

TEST(InputWindows, EachGameHasTheFiguresOfItsSources) {
    for (const FigureCase& c : kFigures) {
        SCOPED_TRACE(std::string(c.game) + " " + c.motion);
        const GameProfile game = Builtin(c.game);
        const WindowMotion* m = Find(game, c.motion);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->step, c.step);
        EXPECT_EQ(m->within, c.within);
        EXPECT_EQ(m->button, c.button);
    }
    EXPECT_EQ(Builtin("sf6").windows.buffer, 4u);
    EXPECT_EQ(Builtin("tekken").windows.buffer, 8u);
    EXPECT_EQ(Find(Builtin("sf6"), "[4]6")->hold, 45u);
    EXPECT_EQ(Find(Builtin("sf6"), "66")->step, 7u);
    // The same dash is limited in two ways: sf6 by the gap between its steps, tekken by the total.
    EXPECT_EQ(Find(Builtin("tekken"), "66")->within, 20u);
}

TEST(InputWindows, AMotionAtItsLargestGapComesOutAndOneFrameMoreDoesNot) {
    for (const BuiltinProfile& b : BuiltinProfiles()) {
        const GameProfile game = Builtin(b.name);
        for (const WindowMotion& m : game.windows.motions) {
            if (m.kind != WindowMotion::kMotion) continue;
            SCOPED_TRACE(std::string(b.name) + " " + m.name);
            // The last gap alone takes what the whole motion may take.
            const uint64_t rest = m.directions.size() - 2;
            // With `within`, the other gaps take one frame each. Tekken's 456 has 15 frames and
            // two gaps, so the last may take 14. The subtraction is unsigned, so `within` must not
            // be smaller than `rest`.
            const uint64_t most = m.step ? m.step : m.within - rest;
            WindowJudgement at = Judge(game, MotionCommand(m, most, 0));
            EXPECT_EQ(at.warnings, 0u) << Texts(at);
            WindowJudgement past = Judge(game, MotionCommand(m, most + 1, 0));
            // Fatal, because the finding is read by index right after.
            ASSERT_EQ(past.warnings, 1u) << Texts(past);
            // The message names the limit that was broken, so the expected words depend on whether
            // the motion has a step or a total.
            EXPECT_NE(past.findings[0].text.find(m.step ? "between the steps of " + m.name
                                                        : m.name + " takes"),
                      std::string::npos)
                << Texts(past);
            // The button as late as it may come, then a frame later.
            at = Judge(game, MotionCommand(m, 1, m.button));
            EXPECT_EQ(at.warnings, 0u) << Texts(at);
            // Where the window is 0, as for tekken's 6523, the button has to share the tick of the
            // last step; one frame more then repeats the last direction together with the button.
            past = Judge(game, MotionCommand(m, 1, m.button + 1));
            ASSERT_EQ(past.warnings, 1u) << Texts(past);
            EXPECT_NE(past.findings[0].text.find("to the button"), std::string::npos);
        }
    }
}

TEST(InputWindows, AChargeOneFrameShortWarnsAndExactlyLongEnoughComesOut) {
    for (const BuiltinProfile& b : BuiltinProfiles()) {
        const GameProfile game = Builtin(b.name);
        for (const WindowMotion& m : game.windows.motions) {
            if (m.kind != WindowMotion::kCharge) continue;
            SCOPED_TRACE(std::string(b.name) + " " + m.name);
            // The first direction is the one held, the second the one let go to.
            const std::string held(1, static_cast<char>('0' + m.directions[0]));
            const std::string to(1, static_cast<char>('0' + m.directions[1]));
            // For a hold of 45 this is "[43]" after the held direction: its own tick and 44 of
            // waiting, so the next direction comes 45 frames later.
            WindowJudgement exact = Judge(game, "(A1) " + held + Wait(m.hold) + to + "+A");
            EXPECT_EQ(exact.warnings, 0u) << Texts(exact);
            // Findings also count notes, so one finding with no warning is the note about the
            // edge.
            ASSERT_EQ(exact.findings.size(), 1u);  // at the edge: no frame to spare
            EXPECT_EQ(exact.findings[0].text, held + " is held " + std::to_string(m.hold) +
                                                  " frames, with 0 frames to spare of the " +
                                                  std::to_string(m.hold) + " " + game.name +
                                                  " needs for " + m.name);
            WindowJudgement shortOne = Judge(game, "(A1) " + held + Wait(m.hold - 1) + to + "+A");
            ASSERT_EQ(shortOne.warnings, 1u) << Texts(shortOne);
            EXPECT_EQ(shortOne.findings[0].text, held + " is held " + std::to_string(m.hold - 1) +
                                                     " frames; " + game.name + " needs " +
                                                     std::to_string(m.hold) + " for " + m.name);
        }
    }
}

TEST(InputWindows, ADashAtItsLargestGapComesOutAndOneFrameMoreDoesNot) {
    for (const BuiltinProfile& b : BuiltinProfiles()) {
        const GameProfile game = Builtin(b.name);
        for (const WindowMotion& m : game.windows.motions) {
            if (m.kind != WindowMotion::kDash) continue;
            SCOPED_TRACE(std::string(b.name) + " " + m.name);
            const std::string d(1, static_cast<char>('0' + m.directions[0]));
            // A dash has two gaps, into 5 and out of it, and the second is one frame here.
            // Tekken's 66 within 20 therefore leaves 19 for the first, written "6 [17] 5 6".
            const uint64_t most = m.step ? m.step : m.within - 1;
            EXPECT_EQ(Judge(game, d + Wait(most) + "5 " + d).warnings, 0u);
            EXPECT_EQ(Judge(game, d + Wait(most + 1) + "5 " + d).warnings, 1u);
            // Walking, a move, walking again: no dash meant.
            EXPECT_EQ(Judge(game, "(A1) " + d + "+A [30] 5 " + d).warnings, 0u);
        }
    }
}

TEST(InputWindows, SaysWhereTheGameReadsAnotherMotionFirst) {
    const GameProfile sf6 = Builtin("sf6");
    // The 6, 2 and 3 come a frame apart, so they complete 623 before the last 6 completes 236.
    // Unit 13 is the C that presses the button.
    EXPECT_EQ(Texts(Judge(sf6, "(C3) 6 2 3 6+C")),
              "W:13:sf6 reads 623 here before 236, so the move that comes out is 623's\n");
    // Too slow for 623, so 236 is what it is.
    EXPECT_EQ(Judge(sf6, "(C3) 6 [8] 2 3 6+C").warnings, 0u);
    // A half circle is meant as one, not read as the quarter circle inside it.
    EXPECT_EQ(Judge(sf6, "(C3) 4 1 2 3 6+C").warnings, 0u);
    // Two quarter circles, each with its button, are no double quarter circle; close enough,
    // the game reads the second as one.
    EXPECT_EQ(Texts(Judge(sf6, "(C3) 2 3 6+C [2] c [12] 2 3 6+C")), "");
    // Without the [12], which alone outlasts the 11 frames allowed between steps, the second
    // circle follows closely enough to continue the first. Unit 25 is the second C, the press that
    // gives the wrong move.
    EXPECT_EQ(Texts(Judge(sf6, "(C3) 2 3 6+C [2] c 2 3 6+C")),
              "W:25:sf6 reads 236236 here before 236, so the move that comes out is 236236's\n");
    EXPECT_EQ(JudgeLine(sf6, sf6, "2MK xx 236HP, 236HP").warnings, 0u);
}

TEST(InputWindows, PointsAtTheStepAndGivesOneWarningAMotion) {
    const GameProfile sf6 = Builtin("sf6");
    // The two 14s are unrelated: the first is the position of the last 6 in the command, the
    // second the gap, which is the tick of the 3 and the 13 of [12].
    EXPECT_EQ(Texts(Judge(sf6, "(C3) 2 3 [12] 6+C")),
              "W:14:3 to 6 takes 14 frames; sf6 takes at most 11 between the steps of 236\n");
    // Its first step may last any time in sf6, but not in tekken.
    EXPECT_EQ(Judge(sf6, "(C3) 2 [40] 3 6+C").warnings, 0u);
    // Tekken limits 456 as a whole to 15 frames, so the 42 frames from 4 to 5 count against it.
    EXPECT_EQ(Judge(Builtin("tekken"), "(A1) 4 [40] 5 6+A").warnings, 1u);
    // Far longer than any window: still one warning for the motion.
    WindowJudgement slow = Judge(sf6, "(C3) 2 [999999999] 3 [999999999] 6 [999999999] C");
    EXPECT_EQ(slow.warnings, 1u) << Texts(slow);
    // No windows in the profile: nothing is judged.
    GameProfile none = sf6;
    // Only the windows are cleared; the buttons stay, so the empty result comes from the missing
    // limits and not from a command that cannot be read.
    none.windows = ProfileWindows{};
    EXPECT_TRUE(Judge(none, "(C3) 2 [40] 3 6+C").findings.empty());
}

// `lines` has to be filled completely: the loop goes over all six, and an entry left out would be
// a null pointer made into a string.
struct TimingCase {
    const char* game;
    const char* lines[6];
    const char* link;    // two moves linked
    const char* cancel;  // a normal cancelled into a quarter circle
    const char* circle;  // a normal cancelled into a full circle, the tightest steps
};
const TimingCase kTimings[] = {
    {"sf6",
     {"5LP > 2MP xx 236HP", "j.HP, cr.MK xx [4]6P", "2MK xx 623HP", "5MP, 5HP, 2LP ~ 2LP",
      "66 5LP > 41236HP", "5HP xx 360PP"},
     "5MP, 5HP",
     "5HP xx 236HP",
     "5HP xx 360PP"},
    {"anime",
     {"5K > 2S > 236H", "j.H, 2K > 5S > 236S", "2D xx 623H", "5K, 5S, 2K ~ 2K", "66 5K > 41236H",
      "5H xx 360P"},
     "5K, 5S",
     "5H xx 236H",
     "5H xx 360P"},
    {"snk",
     {"cl.C > hcb+AB", "2B, 2B > 236A", "2D xx 623C", "5A, 5C ~ 5C", "66 5A > 41236C",
      "5C xx 360A"},
     "5A, 5C",
     "5C xx 236C",
     "5C xx 360A"},
};

TEST(InputWindows, TheFastestAndSlowestTranslationsComeOutAndOneFramePastDoesNot) {
    for (const TimingCase& c : kTimings) {
        const GameProfile game = Builtin(c.game);
        for (const char* line : c.lines) {
            SCOPED_TRACE(std::string(c.game) + ": " + line);
            // -1 is the fastest timing, 0 the profile's own and 1 the slowest. The game itself
            // stays the judge, so all three are held against the same windows.
            for (int timing : {-1, 0, 1}) {
                WindowJudgement j = JudgeLine(game, ProfileAtTiming(game, timing), line);
                EXPECT_EQ(j.warnings, 0u) << timing << "\n" << Texts(j);
            }
        }
        SCOPED_TRACE(c.game);
        EXPECT_EQ(JudgeLine(game, ProfileAtTiming(game, -1), c.link).warnings, 0u);
        GameProfile faster = ProfileAtTiming(game, -1);
        // The fastest link sits exactly on the edge: one tick less is already too early.
        faster.timings.link -= 1;
        EXPECT_EQ(JudgeLine(game, faster, c.link).warnings, 1u);
        GameProfile slower = ProfileAtTiming(game, 1);
        EXPECT_EQ(JudgeLine(game, slower, c.circle).warnings, 0u);
        // The full circle is used here because its steps leave the least room, so a single tick
        // more per step shows at once.
        slower.timings.step += 1;
        EXPECT_EQ(JudgeLine(game, slower, c.circle).warnings, 1u);
        // Start again from the slowest timings, so that the longer step does not add to the cancel
        // being tested.
        slower = ProfileAtTiming(game, 1);
        slower.timings.cancel += 1;
        EXPECT_EQ(JudgeLine(game, slower, c.cancel).warnings, 1u);
    }
}

TEST(InputWindows, ALinkWithNoFrameAndOneFrameToSpareIsNoted) {
    GameProfile tight = Builtin("sf6");
    // The tight windows put the link at the edge, which gives a note and no warning. Raising the
    // buffer by one frame below raises the spare frames by one. Unit 5 is where the second move
    // starts in the line.
    tight.windows.buffer = 0;
    tight.windows.late = 1;
    EXPECT_EQ(Texts(JudgeLine(tight, tight, "5MP, 5HP")),
              "N:5:5MP links to 5HP with 0 frames to spare\n");
    tight.windows.buffer = 1;
    EXPECT_EQ(Texts(JudgeLine(tight, tight, "5MP, 5HP")),
              "N:5:5MP links to 5HP with 1 frame to spare\n");
    // The buffer of sf6 leaves room: nothing to say.
    EXPECT_EQ(Texts(JudgeLine(Builtin("sf6"), Builtin("sf6"), "5MP, 5HP")), "");
}

TEST(InputWindows, ADelayTooLongForTheGameIsAWarningAtItsMove) {
    const GameProfile sf6 = Builtin("sf6");
    // The finding points at the delayed move, at position 5 of the line, and not at the one before
    // it.
    EXPECT_EQ(Texts(JudgeLine(sf6, sf6, "5LP, dl.5LP")),
              "W:5:5LP to dl.5LP comes 10 frames late; sf6 takes it at most 0 frames after its "
              "time\n");
    // A wait that states its time is the writer's own.
    EXPECT_EQ(JudgeLine(sf6, sf6, "5LP [30] 5LP").warnings, 0u);
    // Tekken's just frame comes on its frame.
    const GameProfile tekken = Builtin("tekken");
    EXPECT_EQ(Texts(JudgeLine(tekken, tekken, "1:2")),
              "N:2:1 is a just frame into 2 with 0 frames to spare\n");
    GameProfile late = tekken;
    // Only the translator's copy is changed; one tick later than the just frame is already a
    // warning for the unchanged judge.
    late.timings.just += 1;
    EXPECT_EQ(JudgeLine(tekken, late, "1:2").warnings, 1u);
}

struct WindowMistake {
    const char* line;
    const char* error;
};
const WindowMistake kWindowMistakes[] = {
    {"window buffer -1", "the window '-1' is negative"},
    {"window buffer 1000000000", "the window 1000000000 is past 999,999,999 frames"},
    {"window motion 236 step 0 button 11",
     "the window is 0 frames, which no step can take: it is at least 1"},
    {"window charge 4 6 hold 0",
     "the window is 0 frames, which no step can take: it is at least 1"},
    {"window motion 236 button 11", "a motion needs its step or within, as in: step 11"},
    {"window motion 2x6 step 1", "'2x6' is no motion: 1 to 16 lever directions 1 to 9"},
    {"window motion 236 step 11 hold 4", "'hold' is no window of a motion (step, button, within)"},
    {"window motion 236 step", "a window is a word and its frames, as in: step 11"},
    {"window dash 656 step 7", "a dash is one direction twice, as in: window dash 66 step 7"},
    {"window dash 55 within 9", "a dash is one direction twice, as in: window dash 66 step 7"},
    {"window speed 3",
     "'speed' is no window; the windows are buffer, late, just, first, motion, "
     "dash and charge"},
    {"window charge 4 4 hold 40",
     "window charge takes the direction held and the one let go to, as in: window charge 4 6 "
     "hold 45 button 10"},
};

TEST(InputWindows, AProfileRefusesABadWindowAtItsLine) {
    const std::string head = "name w\nnotation numpad\nbutton A 1 A\n";
    for (const WindowMistake& c : kWindowMistakes) {
        SCOPED_TRACE(c.line);
        GameProfile p;
        ProfileError error;
        EXPECT_FALSE(ReadGameProfile(head + "window buffer 2\n" + c.line + "\n", p, error));
        EXPECT_EQ(error.line, 5u);
        EXPECT_EQ(error.text, c.error);
    }
    GameProfile p;
    ProfileError error;
    ASSERT_TRUE(ReadGameProfile(head +
                                    "window buffer 999999999\nwindow motion 236 step 1 button 0\n"
                                    "window motion 236 step 2\n",
                                p, error) == false);
    EXPECT_EQ(error.line, 6u);
    EXPECT_EQ(error.text, "the window of 236 is given already, on line 5");
    ASSERT_TRUE(ReadGameProfile(
        head + "window buffer 0\nwindow motion 360 within 999999999 button 0\n", p, error))
        << error.text;
    // 360 is a name for a full turn and not three digits: it is stored as eight lever directions.
    // The same text shows that a buffer and a button window may be 0, where a step may not.
    EXPECT_EQ(p.windows.motions[0].directions.size(), 8u);
}

}  // namespace
