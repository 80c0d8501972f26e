#include <cstring>
#include <vector>

#include "playback_test_support.h"

namespace {

using Ticks = std::vector<std::string>;

// `count` countdown ticks after a wait of `count` was set: the counter runs down to 0 and
// nothing is drawn.
Ticks Countdown(const std::string& picture, unsigned count) {
    Ticks out;
    for (unsigned left = count; left-- > 0;) out.push_back(picture + " W" + std::to_string(left));
    return out;
}

Ticks Join(std::initializer_list<Ticks> parts) {
    Ticks out;
    for (const Ticks& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

const std::string kStopped = "L5 M0 W0 draw idle";

struct TimingCase {
    std::u16string command;
    Ticks ticks;  // one picture per tick, from tick 1 through the tick that stops
};

const TimingCase kWorkedTimings[] = {
    {u"2 3 6+A", {"L2 M0 W0 draw", "L3 M0 W0 draw", "L6 M1 W0 draw", kStopped}},
    {u"236A", {"L2 M0 W0 draw", "L3 M0 W0 draw", "L6 M1 W0 draw", kStopped}},
    {u"2 3 6A", {"L2 M0 W0 draw", "L3 M0 W0 draw", "L6 M1 W0 draw", kStopped}},
    {u"[10]", Join({{"L5 M0 W10 draw"}, Countdown("L5 M0", 10), {kStopped}})},
    {u"..", Join({{"L5 M0 W2 draw"}, Countdown("L5 M0", 2), {kStopped}})},
    {u"[2][3]", Join({{"L5 M0 W5 draw"}, Countdown("L5 M0", 5), {kStopped}})},
    {u"[2]...", Join({{"L5 M0 W5 draw"}, Countdown("L5 M0", 5), {kStopped}})},
    {u"\"T\" (A1 B2) 236A",
     {"L5 M0 W0 T'T' draw", "L5 M0 W0 T'T' map:A1B2 draw", "L2 M0 W0 T'T' map:A1B2 draw",
      "L3 M0 W0 T'T' map:A1B2 draw", "L6 M2 W0 T'T' map:A1B2 draw", kStopped}},
    {u"#FF0000 \"Hi\" 6A _ 2",
     {"L6 M1 W0 C1#0000FF'Hi' draw", "L2 M1 W0 C0#0000FF'Hi' draw", kStopped}},
    // Only caption changes: all in tick 1, the stop in tick 2.
    {u"#FF0000 _ #00FF00 \"x\"", {"L5 M0 W0 C1#00FF00'x' draw", kStopped}},
    // A wait at the end keeps the last picture that many ticks longer.
    {u"6[3]", Join({{"L6 M0 W0 draw", "L6 M0 W3 draw"}, Countdown("L6 M0", 3), {kStopped}})},
    // [0] costs the one tick that handles it.
    {u"[0] 2", {"L5 M0 W0 draw", "L2 M0 W0 draw", kStopped}},
    // After a letter only a '+' goes on; a digit after a letter or a digit waits a tick.
    {u"A+B", {"L5 M1 W0 draw", kStopped}},
    {u"(A1 B2) AB",
     {"L5 M0 W0 map:A1B2 draw", "L5 M2 W0 map:A1B2 draw", "L5 M6 W0 map:A1B2 draw", kStopped}},
    {u"(A1) A+6",
     {"L5 M0 W0 map:A1 draw", "L5 M2 W0 map:A1 draw", "L6 M2 W0 map:A1 draw", kStopped}},
    {u"2+3", {"L2 M0 W0 draw", "L3 M0 W0 draw", kStopped}},
    // Letters without a Let clause all stand for button 0.
    {u"Z Y z", {"L5 M1 W0 draw", "L5 M1 W0 draw", "L5 M0 W0 draw", kStopped}},
    // The lower-case letter clears the very bit its capital set; alone it changes nothing.
    {u"(A3 B5) A+B a b a",
     {"L5 M0 W0 map:A3B5 draw", "L5 M28 W0 map:A3B5 draw", "L5 M20 W0 map:A3B5 draw",
      "L5 M0 W0 map:A3B5 draw", "L5 M0 W0 map:A3B5 draw", kStopped}},
    // Buttons 7..9 are bits of the mask like any other.
    {u"(A7 B8 C9) A+B+C b",
     {"L5 M0 W0 map:A7B8C9 draw", "L5 M380 W0 map:A7B8C9 draw", "L5 M280 W0 map:A7B8C9 draw",
      kStopped}},
    // Full-width keys are consumed without effect and end their tick: after a lever digit in
    // the digit's tick, at the head of a tick in a tick of their own.
    {u"6\uFF21A", {"L6 M0 W0 draw", "L6 M1 W0 draw", kStopped}},
    {u"\uFF16 2", {"L5 M0 W0 draw", "L2 M0 W0 draw", kStopped}},
    {u"A+\uFF21+B", {"L5 M1 W0 draw", "L5 M1 W0 draw", kStopped}},
    // A Description is a tick of its own wherever it stands; an empty one leaves no title.
    {u"(A1) \"T\" 2",
     {"L5 M0 W0 map:A1 draw", "L5 M0 W0 T'T' map:A1 draw", "L2 M0 W0 T'T' map:A1 draw", kStopped}},
    {u"\"\" 2", {"L5 M0 W0 draw", "L2 M0 W0 draw", kStopped}},
    // A caption without text: coloured strip, empty text.
    {u"#123456 8", {"L8 M0 W0 C1#563412'' draw", kStopped}},
};

TEST_F(PlaybackTest, WorkedTimingsTickByTick) {
    for (const TimingCase& c : kWorkedTimings) {
        SCOPED_TRACE(ToUtf8(c.command));
        SetUp();
        Ticks seen = PlayThrough(c.command, 100);
        EXPECT_EQ(seen, c.ticks);
        // After the stop the timer is gone and the idle titles are back.
        EXPECT_EQ(testPlayback.control.timerId, 0u);
        EXPECT_EQ(playbackTitle, "Kazanami");
        EXPECT_EQ(playbackButtonText, ">");
        EXPECT_EQ(playbackPaneText, testPlayback.script.listingText);
        // A tick that still arrives after the stop does nothing.
        EXPECT_EQ(OnPlaybackTick(testPlayback, kMainWindow, testPlayback.control.serial),
                  kTickIdle);
        TearDown();
    }
}

TEST_F(PlaybackTest, StartShowsPlayingTitlesAndDrawsNothingUntilTheFirstTick) {
    Toggle(u"6");
    EXPECT_EQ(playbackCalls, (std::vector<std::string>{"Pane Key(6)\r\n", "Title Kazanami ->-",
                                                       "Button -", "StartTimer 1"}));
    EXPECT_EQ(start, kStarted);
    EXPECT_TRUE(PlaybackRunning(testPlayback));
    EXPECT_EQ(testPlayback.control.timerId, 1u);
    playbackCalls.clear();
    EXPECT_EQ(Tick(), "L6 M0 W0 draw");
    EXPECT_TRUE(playbackCalls.empty());
    EXPECT_EQ(Tick(), kStopped);
    EXPECT_EQ(playbackCalls,
              (std::vector<std::string>{"StopTimer 1", "Title Kazanami", "Button >"}));
}

TEST_F(PlaybackTest, StartResetsWhatTheLastPlaybackLeft) {
    Toggle(u"(A1) 3 A [5]");
    while (testPlayback.state.waitCounter == 0) Tick();  // lever 3, button 1 held, waiting
    Toggle(u"");                                         // the user stops mid-wait
    EXPECT_EQ(DescribeState(false), "L5 M0 W0 idle");
    Toggle(u"A");  // no Let clause this time: A is button 0 again
    EXPECT_EQ(Tick(), "L5 M1 W0 draw");
}

TEST_F(PlaybackTest, ToggleWhilePlayingStopsWithoutReadingTheBox) {
    Toggle(u"2 3 6");
    Tick();
    std::string pane = playbackPaneText;
    playbackCalls.clear();
    Toggle(u"(A12)");  // an edit during the playback is not read
    EXPECT_EQ(playbackCalls,
              (std::vector<std::string>{"StopTimer 1", "Title Kazanami", "Button >"}));
    EXPECT_EQ(playbackPaneText, pane);
    EXPECT_EQ(DescribeState(false), "L5 M0 W0 idle");
    // Pressing again parses the box anew and plays from the first event.
    Toggle(u"2 3 6");
    EXPECT_EQ(Tick(), "L2 M0 W0 draw");
}

TEST_F(PlaybackTest, ParseErrorShowsOnlyTheMessage) {
    Toggle(u"(A12)");
    ASSERT_STRNE(testPlayback.script.errorText, "");
    EXPECT_EQ(playbackCalls,
              (std::vector<std::string>{std::string("Pane ") + testPlayback.script.errorText}));
    EXPECT_FALSE(PlaybackRunning(testPlayback));
    EXPECT_EQ(testPlayback.control.serial, 0u);
}

TEST_F(PlaybackTest, CommandWithoutEventsStopsAtOnce) {
    for (const std::u16string& command :
         {std::u16string(), std::u16string(u"   "), std::u16string(u"0")}) {
        SCOPED_TRACE(ToUtf8(command));
        SetUp();
        playbackPaneText = "old";
        Toggle(command);
        EXPECT_EQ(playbackCalls, (std::vector<std::string>{"Pane ", "Title Kazanami", "Button >"}));
        EXPECT_EQ(start, kNothingToPlay);
        EXPECT_FALSE(PlaybackRunning(testPlayback));
        EXPECT_EQ(DescribeState(false), "L5 M0 W0 idle");
    }
}

TEST_F(PlaybackTest, NoTimerMeansBackToIdle) {
    playbackNextTimerId = 0;
    Toggle(u"6");
    EXPECT_EQ(playbackCalls,
              (std::vector<std::string>{"Pane Key(6)\r\n", "Title Kazanami ->-", "Button -",
                                        "StartTimer 1", "Title Kazanami", "Button >"}));
    EXPECT_EQ(start, kNoTimer);
    EXPECT_FALSE(PlaybackRunning(testPlayback));
    EXPECT_EQ(playbackPaneText, "Key(6)\r\n");
}

TEST_F(PlaybackTest, BusyContextIgnoresToggle) {
    testPlayback.script.busy = 1;
    Toggle(u"6");
    EXPECT_TRUE(playbackCalls.empty());
    testPlayback.script.busy = 0;
}

TEST_F(PlaybackTest, TickAfterThePlayingFlagWasClearedDoesNothing) {
    Toggle(u"2 3");
    EXPECT_EQ(Tick(), "L2 M0 W0 draw");
    testPlayback.control.playing = 0;  // a stop has begun but the timer is not yet killed
    Event* cursor = testPlayback.script.cursor;
    playbackCalls.clear();
    EXPECT_EQ(OnPlaybackTick(testPlayback, kMainWindow, testPlayback.control.serial), kTickIdle);
    EXPECT_EQ(StepPlayback(testPlayback), kTickIdle);
    EXPECT_TRUE(playbackCalls.empty());
    EXPECT_EQ(testPlayback.script.cursor, cursor);
    EXPECT_EQ(DescribeState(false), "L2 M0 W0 idle");
}

TEST_F(PlaybackTest, StaleTicksOfAnEarlierPlaybackAreDropped) {
    Toggle(u"2 3 6");
    uint32_t first = testPlayback.control.serial;
    EXPECT_EQ(TickOf(first), "L2 M0 W0 draw");
    Toggle(u"");  // stop; ticks of the first playback may still be queued
    Toggle(u"8 9");
    uint32_t second = testPlayback.control.serial;
    ASSERT_NE(first, second);
    EXPECT_EQ(TickOf(first), "L5 M0 W0");  // dropped: the new playback has not begun
    EXPECT_EQ(TickOf(second), "L8 M0 W0 draw");
    EXPECT_EQ(TickOf(first), "L8 M0 W0");
    EXPECT_EQ(TickOf(second), "L9 M0 W0 draw");
    EXPECT_EQ(TickOf(second), kStopped);
}

struct WaitSumCase {
    std::u16string command;
    uint32_t counter;
};

TEST_F(PlaybackTest, WaitRunsSaturateAtTheLargestCount) {
    const WaitSumCase cases[] = {
        {u"[999999999][999999999][999999999][999999999][294967298]", 0xFFFFFFFEu},
        {u"[999999999][999999999][999999999][999999999][294967299]", 0xFFFFFFFFu},
        {u"[999999999][999999999][999999999][999999999][999999999]", 0xFFFFFFFFu},
        {u"[999999999][999999999][999999999][999999999][999999999][999999999]...", 0xFFFFFFFFu},
    };
    for (const WaitSumCase& c : cases) {
        SCOPED_TRACE(ToUtf8(c.command));
        SetUp();
        Toggle(c.command);
        Tick();
        EXPECT_EQ(testPlayback.state.waitCounter, c.counter);
        Tick();
        EXPECT_EQ(testPlayback.state.waitCounter, c.counter - 1);
        TearDown();
    }
}

// Titles and captions hold at most 255 bytes of 932 text, cut in whole characters.
struct CutCase {
    int asciiBefore;      // 'x' bytes before the last character
    std::u16string last;  // the last character
    size_t bytes;         // what the display text keeps
};

TEST_F(PlaybackTest, DisplayTextsAreCutAt255BytesInWholeCharacters) {
    const CutCase cases[] = {
        {253, u"\u3042", 255},  // the double-byte character ends on byte 255
        {254, u"\u3042", 254},  // its second byte would be byte 256: left out
        {254, u"\uFF71", 255},  // a half-width katakana is one byte
        {255, u"y", 255},      {300, u"", 255},
    };
    for (const CutCase& c : cases) {
        std::u16string text = std::u16string(static_cast<size_t>(c.asciiBefore), u'x') + c.last;
        for (const char16_t* form : {u"\"", u"#FF \""}) {
            SCOPED_TRACE(std::to_string(c.asciiBefore) + " " + ToUtf8(c.last) + " " + ToUtf8(form));
            SetUp();
            Toggle(form + text + u"\"");
            Tick();
            const char* target =
                form[0] == u'#' ? testPlayback.state.caption : testPlayback.state.description;
            EXPECT_EQ(std::strlen(target), c.bytes);
            EXPECT_EQ(std::string(target), To932(text).substr(0, c.bytes));
            EXPECT_EQ(target[255], '\0');
            TearDown();
        }
    }
}

TEST_F(PlaybackTest, DisplayTextsKeepJapanese) {
    Toggle(u"\"\u6CE2\u98A8\" #FF \"\u30BD\u30D5\u30C8\" 6");  // 0x5C second bytes in 932
    EXPECT_EQ(Tick(), "L5 M0 W0 T'\xE6\xB3\xA2\xE9\xA2\xA8' draw");
    EXPECT_EQ(Tick(),
              "L6 M0 W0 C1#FF0000'\xE3\x82\xBD\xE3\x83\x95\xE3\x83\x88' "
              "T'\xE6\xB3\xA2\xE9\xA2\xA8' draw");
}

TEST_F(PlaybackTest, TheCommandIsCutAt1023BytesInWholeCharacters) {
    struct Case {
        size_t ascii;
        std::u16string tail;
        size_t bytes;
    };
    const Case cases[] = {
        {1021, u"\u3042", 1023},
        {1022, u"\u3042", 1022},  // the second byte would be byte 1024
        {1022, u"\uFF71", 1023},
        {2000, u"", 1023},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ascii) + ToUtf8(c.tail));
        std::u16string text = std::u16string(c.ascii, u'x') + c.tail + u"yyyy";
        char read[kCommandBoxBytes + 1];
        std::memset(read, 'z', sizeof read);
        ASSERT_TRUE(CommandBoxBytes(text.c_str(), read));
        EXPECT_EQ(std::strlen(read), c.bytes);
        EXPECT_EQ(read[kCommandBoxBytes], 0);
        EXPECT_EQ(std::string(read), To932(text).substr(0, c.bytes));
    }
}

}  // namespace
