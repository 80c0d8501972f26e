/*
 * Plays a command's events out on a clock of ticks and holds what the lever and buttons did
 * against the input windows of a game profile, one tick counting as one frame. The timeline is
 * built first and only read after that; the judge refers to it and gathers warnings, notes on
 * inputs close to a limit, and how far inputs could move. Collecting comes last, since it sorts
 * these by tick and moves them into the result. Judging a notation line also checks the time
 * between its moves. Separately, a profile's timings can be shifted towards the early or late end
 * of its windows.
 */
#include "script/input_windows.h"

#include <algorithm>
#include <limits>

#include "script/command_analysis.h"
#include "script/event_list.h"
#include "script/notation_items.h"
#include "text/utf8.h"

namespace {

// The lever's playback as the frame stepper plays it: each direction from the tick it comes
// on, each button pressed on its tick, and where each caption starts.
struct Segment {
    uint8_t direction = 5;
    uint64_t start = 0;
    size_t unit = 0;
};
struct Press {
    uint64_t tick = 0;
    int button = 0;
    size_t unit = 0;
};
// There is at least one segment, the neutral lever at tick 0. Starts strictly increase and
// neighbouring segments differ in direction, because a digit repeating the held direction adds
// none. Key runs come on tick 1 or later, which leaves 0 free to mean "no input" or "no press".
struct Timeline {
    std::vector<Segment> segments;
    std::vector<Press> presses;
    std::vector<uint64_t> captions;  // the tick each caption's first event comes on
    std::vector<uint64_t> keyTicks;  // the ticks a key run comes on
};

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}
bool IsLetter(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Each pass of the outer loop takes one step of the playback: a run of Lets, a run of waits, or
// the keys that come on together, each costing one tick of its own. Captions cost none.
Timeline PlayTimeline(const std::vector<ScannedEvent>& events) {
    Timeline line;
    line.segments.push_back(Segment{});
    uint64_t tick = 0;
    uint32_t mask = 0;
    // Starts as all zeros, so a letter that no Let has assigned yet plays button 0.
    int16_t map[26] = {};
    const size_t n = events.size();
    size_t i = 0;
    while (i < n) {
        const ScannedEvent& e = events[i];
        switch (e.kind) {
            case Caption:
                // The caption takes no tick itself, so what follows it comes on the next one.
                line.captions.push_back(tick + 1);
                ++i;
                continue;
            case Description:
                ++tick;
                ++i;
                continue;
            case Let:
                ++tick;
                for (; i < n && events[i].kind == Let; ++i)
                    if (events[i].letter >= u'A' && events[i].letter <= u'Z')
                        map[events[i].letter - u'A'] = events[i].button;
                continue;
            case Wait: {
                ++tick;
                // Neighbouring waits count as one, with their sum capped at 32 bits. The run costs
                // its own tick besides the sum: a key on tick 1, a wait of 3 and another key put
                // the second key on tick 6 (1 + 1 + 3 + 1).
                uint64_t sum = 0;
                for (; i < n && events[i].kind == Wait; ++i)
                    sum = std::min<uint64_t>(sum + events[i].count, UINT32_MAX);
                tick += sum;
                continue;
            }
            case Key:
                break;
            default:  // CaptionOff
                ++i;
                continue;
        }
        ++tick;
        line.keyTicks.push_back(tick);
        bool leverSet = false;
        // One tick holds at most one lever digit, followed by a letter or several joined ones. A
        // second digit, or a digit after a joined letter, is left for the next tick. The first key
        // of a run can't hit that break, so every pass moves `i` forward.
        uint32_t joined = 0;
        for (;;) {
            const ScannedEvent& k = events[i];
            if (IsDigit(k.key)) {
                if (joined || leverSet) break;
                leverSet = true;
                // 0 and 5 both mean the neutral lever.
                const uint8_t d = k.key == u'0' ? 5 : static_cast<uint8_t>(k.key - u'0');
                if (d != line.segments.back().direction) line.segments.push_back({d, tick, k.unit});
            } else if (IsLetter(k.key)) {
                joined = k.joined;
                const bool press = k.key <= u'Z';
                const int button = map[press ? k.key - u'A' : k.key - u'a'];
                if (button >= 0 && button < 32) {
                    const uint32_t bit = 1u << button;
                    // Capital letters press and small ones release. A press of a button already
                    // down adds nothing; it has to be released before it can count again.
                    if (press && !(mask & bit)) line.presses.push_back({tick, button, k.unit});
                    mask = press ? mask | bit : mask & ~bit;
                }
                if (!joined) {
                    ++i;
                    break;
                }
            } else {
                ++i;
                break;
            }
            ++i;
            if (i >= n || events[i].kind != Key) break;
        }
    }
    return line;
}

std::string Frames(uint64_t n) {
    return std::to_string(n) + (n == 1 ? " frame" : " frames");
}

std::string DirectionName(uint8_t d) {
    return std::string(1, static_cast<char>('0' + d));
}

std::string ButtonName(const GameProfile& game, int panel) {
    for (const ProfileButton& b : game.buttons)
        if (b.panel == panel) return std::string(b.name.begin(), b.name.end());
    return "button " + std::to_string(panel);
}

// Where the held direction of a charge may be: back takes down-back and up-back too.
bool InChargeClass(uint8_t held, uint8_t d) {
    // Neutral matches only itself. On the numpad, 4 is in the left column, so it takes 1, 4 and 7;
    // 2 is in the bottom row, so it takes 1, 2 and 3. A held diagonal takes only itself.
    if (held == 5 || d == 5) return held == d;
    const int heldColumn = (held - 1) % 3, heldRow = (held - 1) / 3;
    if (held == 2 || held == 8) return (d - 1) / 3 == heldRow;
    if (held == 4 || held == 6) return (d - 1) % 3 == heldColumn;
    return d == held;
}

// The tick is there to sort by and is dropped on output; the unit is the place in the text that
// the finding points to.
struct Found {
    bool warning;
    uint64_t tick;
    size_t unit;
    std::string text;
};

// Holds references, so the profile and the timeline must outlive it. The checks only append to
// `found` and `slack`, in the order they run, which is not the order of ticks.
struct Judge {
    const GameProfile& game;
    const Timeline& line;
    std::vector<Found> found{};
    std::vector<StepSlack> slack{};

    void Say(bool warning, uint64_t tick, size_t unit, std::string text) {
        found.push_back({warning, tick, unit, std::move(text)});
    }
    // The largest value, so that taking the minimum with any real limit replaces it; if none does,
    // the slack is given out as -1.
    static constexpr int64_t kUnbounded = std::numeric_limits<int64_t>::max();
    void Slack(uint64_t tick, int64_t early, int64_t late) {
        auto side = [](int64_t v) { return v == kUnbounded ? -1 : std::max<int64_t>(v, 0); };
        slack.push_back({tick, side(early), side(late)});
    }

    // The segment the lever is in at `tick`.
    size_t SegmentAt(uint64_t tick) const {
        // A direction that comes on the same tick as the button already counts as held. The first
        // segment starts at 0, so there is an answer for every tick.
        size_t k = 0;
        while (k + 1 < line.segments.size() && line.segments[k + 1].start <= tick) ++k;
        return k;
    }

    bool EndsWith(size_t k, const std::vector<uint8_t>& dirs) const {
        // An exact match of the latest steps, unlike Fits: with k = 3 and 236, segments 1, 2 and 3
        // must be 2, 3 and 6 with nothing between them.
        if (dirs.size() > k + 1) return false;
        for (size_t j = 0; j < dirs.size(); ++j)
            if (line.segments[k + 1 - dirs.size() + j].direction != dirs[j]) return false;
        return true;
    }

    // Whether the game would read `m` from the lever's steps up to segment `k` and a button on
    // `press`: its steps in order, others between them allowed, each within its windows.
    bool Fits(const WindowMotion& m, size_t k, uint64_t press) const {
        const auto& s = line.segments;
        // Tries each segment, latest first, as the motion's last step. Example: for 623 after the
        // steps 6, 2, 3, 6, the final 6 is passed over and the 3 before it taken, then 2, then the
        // first 6, provided the button still comes within `button` frames of that 3.
        for (size_t j = k + 1; j-- > 0;) {
            // Earlier segments lie still further from the press, so the search can end here.
            if (press - s[j].start > m.button) return false;
            if (s[j].direction != m.directions.back()) continue;
            size_t at = j;
            bool ok = true;
            for (size_t d = m.directions.size() - 1; ok && d-- > 0;) {
                ok = false;
                // Takes the nearest earlier segment with the wanted direction and gives up once
                // the gap exceeds `step`. Whatever lies between is ignored.
                for (size_t i = at; i-- > 0;) {
                    if (m.step && s[at].start - s[i].start > m.step) break;
                    if (s[i].direction == m.directions[d]) {
                        at = i;
                        ok = true;
                        break;
                    }
                }
            }
            if (ok && (!m.within || s[j].start - s[at].start <= m.within)) return true;
        }
        return false;
    }

    // The gap of `gap` frames before step `j` of `m`: false after its warning; else the
    // tightest spare so far, with what the note at the edge would say.
    bool StepGap(const WindowMotion& m, size_t j, uint64_t gap, uint64_t& tightest,
                 std::string& edge) {
        const auto& s = line.segments;
        std::string text = DirectionName(s[j - 1].direction);
        text += " to ";
        text += DirectionName(s[j].direction);
        text += " takes ";
        text += Frames(gap);
        if (m.step && gap > m.step) {
            text += "; " + game.name + " takes at most " + std::to_string(m.step) +
                    " between the steps of " + m.name;
            Say(true, s[j].start, s[j].unit, std::move(text));
            return false;
        }
        // The check above has returned for a larger gap, so this unsigned subtraction can't wrap.
        if (m.step && m.step - gap < tightest) {
            tightest = m.step - gap;
            edge = std::move(text);
            edge += ", with " + Frames(m.step - gap) + " to spare of the " +
                    std::to_string(m.step) + " " + game.name + " takes for " + m.name;
        }
        return true;
    }

    void Motion(const WindowMotion& m, size_t k, const Press& p) {
        const auto& s = line.segments;
        // The caller has matched the last steps with EndsWith, so there are enough segments for
        // this not to go below zero.
        const size_t first = k + 1 - m.directions.size();
        const std::string& g = game.name;
        const uint64_t buttonGap = p.tick - s[k].start;
        uint64_t tightest = std::numeric_limits<uint64_t>::max();
        std::string edge;
        // Where the game may take the first step to start: its first frame, or its last.
        const bool anyLength = game.windows.firstAnyLength;
        // With 2 from tick 1, 3 on tick 21 and 6 on tick 22, the first step counts from tick 20
        // when it may last any time, which makes the span 2 frames; otherwise it counts from tick
        // 1 and the span is 21.
        const uint64_t from = anyLength ? s[first + 1].start - 1 : s[first].start;
        for (size_t j = first + 1; j <= k; ++j) {
            const uint64_t gap = j == first + 1 && anyLength ? 1 : s[j].start - s[j - 1].start;
            if (!StepGap(m, j, gap, tightest, edge)) return;
        }
        const uint64_t span = s[k].start - from;
        if (m.within && span > m.within) {
            Say(true, s[k].start, s[k].unit,
                m.name + " takes " + Frames(span) + "; " + g + " takes all of its steps within " +
                    std::to_string(m.within));
            return;
        }
        const std::string toButton =
            DirectionName(s[k].direction) + " to " + ButtonName(game, p.button);
        if (buttonGap > m.button) {
            Say(true, p.tick, p.unit,
                toButton + " takes " + Frames(buttonGap) + "; " + g + " takes at most " +
                    std::to_string(m.button) + " from the last step of " + m.name +
                    " to the button");
            return;
        }
        // `tightest` keeps the smallest spare of the step gaps and the button gap, and `edge` its
        // text, so a motion gives at most one note however many of its gaps are close.
        if (m.button - buttonGap < tightest) {
            tightest = m.button - buttonGap;
            edge = toButton + " takes " + Frames(buttonGap) + ", with " +
                   Frames(m.button - buttonGap) + " to spare of the " + std::to_string(m.button) +
                   " " + g + " takes for " + m.name;
        }
        // With no limit on the steps and a roomy button window, `tightest` stays large and no note
        // is made.
        if (tightest <= 1) Say(false, p.tick, p.unit, edge);
        // Each step alone, moved while the others stay.
        for (size_t j = first; j <= k; ++j) {
            // Moving a step earlier shortens the gap before it and lengthens the one after; moving
            // it later does the reverse. A gap may shrink to 1 frame and grow to `step`. With a
            // step of 10 and gaps of 3 before and 4 after, early is min(2, 6) = 2 and late is
            // min(7, 3) = 3.
            int64_t early = kUnbounded, late = kUnbounded;
            if (j > first && m.step && !(j == first + 1 && anyLength)) {
                const int64_t before = int64_t(s[j].start - s[j - 1].start);
                early = std::min<int64_t>(early, before - 1);
                late = std::min<int64_t>(late, int64_t(m.step) - before);
            }
            if (j < k && m.step && !(j == first && anyLength)) {
                const int64_t after = int64_t(s[j + 1].start - s[j].start);
                late = std::min<int64_t>(late, after - 1);
                early = std::min<int64_t>(early, int64_t(m.step) - after);
            }
            // The last step also has the button behind it: it may slide later until it comes
            // together with the press, and earlier until the button window is used up.
            if (j == k) {
                late = std::min<int64_t>(late, int64_t(buttonGap));
                early = std::min<int64_t>(early, int64_t(m.button - buttonGap));
            }
            Slack(s[j].start, early, late);
        }
        Slack(p.tick, int64_t(buttonGap), int64_t(m.button - buttonGap));
    }

    void Charge(const WindowMotion& m, size_t k, const Press& p) {
        const auto& s = line.segments;
        // Goes back over every earlier segment that keeps the charge. With 4 on tick 10, 1 on 30,
        // 4 on 40 and 6 on 60, the hold counts from tick 10 and lasts 50 frames, not 20.
        size_t from = k - 1;
        while (from > 0 && InChargeClass(m.directions[0], s[from - 1].direction)) --from;
        const uint64_t held = s[k].start - s[from].start;
        const uint64_t buttonGap = p.tick - s[k].start;
        const std::string& g = game.name;
        if (held < m.hold) {
            Say(true, s[k].start, s[k].unit,
                DirectionName(m.directions[0]) + " is held " + Frames(held) + "; " + g + " needs " +
                    std::to_string(m.hold) + " for " + m.name);
            return;
        }
        if (buttonGap > m.button) {
            Say(true, p.tick, p.unit,
                DirectionName(s[k].direction) + " to " + ButtonName(game, p.button) + " takes " +
                    Frames(buttonGap) + "; " + g + " takes at most " + std::to_string(m.button) +
                    " from letting go of the charge of " + m.name + " to the button");
            return;
        }
        // Reached only when the hold is long enough, so the subtraction can't wrap.
        if (held - m.hold <= 1)
            Say(false, s[k].start, s[k].unit,
                DirectionName(m.directions[0]) + " is held " + Frames(held) + ", with " +
                    Frames(held - m.hold) + " to spare of the " + std::to_string(m.hold) + " " + g +
                    " needs for " + m.name);
        Slack(s[k].start, kUnbounded, int64_t(held - m.hold));
        Slack(p.tick, int64_t(buttonGap), int64_t(m.button - buttonGap));
    }

    void Dashes() {
        const auto& s = line.segments;
        // A dash is three neighbouring segments: the direction, neutral, and the direction again.
        // It needs no button, so it is looked for along the whole timeline instead of at the
        // presses.
        for (size_t i = 0; i + 2 < s.size(); ++i) {
            for (const WindowMotion& m : game.windows.motions) {
                if (m.kind != WindowMotion::kDash) continue;
                const uint8_t d = m.directions[0];
                if (s[i].direction != d || s[i + 1].direction != 5 || s[i + 2].direction != d)
                    continue;
                // A button pressed on the way is a move of its own, not a dash.
                bool pressed = false;
                // The second tap's own tick is left out: a button pressed together with it does
                // not stop this from being a dash.
                for (const Press& p : line.presses)
                    pressed = pressed || (p.tick >= s[i].start && p.tick < s[i + 2].start);
                if (pressed) continue;
                Dash(m, i);
            }
        }
    }

    void Dash(const WindowMotion& m, size_t i) {
        const auto& s = line.segments;
        const std::string& g = game.name;
        uint64_t tightest = std::numeric_limits<uint64_t>::max();
        std::string edge;
        // Two gaps are checked, from the first tap to neutral and from neutral to the second tap.
        // With taps on ticks 10 and 15 and neutral on 12, they are 2 and 3, and the span is 5.
        for (size_t j = i + 1; j <= i + 2; ++j) {
            const uint64_t gap = s[j].start - s[j - 1].start;
            if (!StepGap(m, j, gap, tightest, edge)) return;
            if (m.step) Slack(s[j].start, int64_t(gap) - 1, int64_t(m.step - gap));
        }
        const uint64_t span = s[i + 2].start - s[i].start;
        if (m.within && span > m.within) {
            Say(true, s[i + 2].start, s[i + 2].unit,
                m.name + " takes " + Frames(span) + "; " + g + " takes all of its steps within " +
                    std::to_string(m.within));
            return;
        }
        if (m.within && m.within - span < tightest) {
            tightest = m.within - span;
            edge = m.name + " takes " + Frames(span) + ", with " + Frames(m.within - span) +
                   " to spare of the " + std::to_string(m.within) + " " + g + " takes for it";
        }
        if (tightest <= 1) Say(false, s[i + 2].start, s[i + 2].unit, edge);
    }

    void Presses() {
        // `last` is the tick of the press before this one and means something only once `pressed`
        // is set.
        uint64_t last = 0;
        bool pressed = false;
        for (const Press& p : line.presses) {
            if (pressed && p.tick == last) continue;  // buttons pressed together are one move
            const size_t k = SegmentAt(p.tick);
            // The motion meant is the longest the last steps spell, none of them but its first
            // begun before the press before it (236P, 236P is two quarter circles).
            const WindowMotion* meant = nullptr;
            for (const WindowMotion& m : game.windows.motions) {
                if (m.kind == WindowMotion::kDash || !EndsWith(k, m.directions)) continue;
                // The motion's second step. The first may be a direction still held from the move
                // before, but from the second on the steps must begin after the last press.
                const size_t second = k + 2 - m.directions.size();
                if (pressed && line.segments[second].start <= last) continue;
                // If 236 and 41236 both match the steps 4, 1, 2, 3, 6, the longer 41236 is meant.
                // Between motions of equal length, the one listed first stays.
                if (!meant || m.directions.size() > meant->directions.size()) meant = &m;
            }
            // Recorded before any of the exits below, so that a press without a motion still
            // bounds the steps of the next one.
            pressed = true;
            last = p.tick;
            if (!meant) continue;
            // The profile lists motions in the order the game prefers them, so only those before
            // the meant one can take its place. The comparison is by address, which is why both
            // loops go over the same vector by reference.
            for (const WindowMotion& m : game.windows.motions) {
                if (&m == meant) break;
                if (m.kind != WindowMotion::kMotion || !Fits(m, k, p.tick)) continue;
                Say(true, p.tick, p.unit,
                    game.name + " reads " + m.name + " here before " + meant->name +
                        ", so the move that comes out is " + m.name + "'s");
                // Once another motion comes out, the windows of the meant one no longer matter and
                // are not judged.
                meant = nullptr;
                break;
            }
            if (!meant) continue;
            if (meant->kind == WindowMotion::kCharge) {
                Charge(*meant, k, p);
            } else {
                Motion(*meant, k, p);
            }
        }
    }
};

void Collect(Judge& judge, WindowJudgement& out) {
    // Stable, so findings on the same tick keep the order in which they were made.
    std::stable_sort(judge.found.begin(), judge.found.end(),
                     [](const Found& a, const Found& b) { return a.tick < b.tick; });
    std::stable_sort(judge.slack.begin(), judge.slack.end(),
                     [](const StepSlack& a, const StepSlack& b) { return a.tick < b.tick; });
    for (Found& f : judge.found) {
        out.warnings += f.warning ? 1 : 0;
        out.findings.push_back({f.warning, f.unit, std::move(f.text)});
    }
    out.slack = std::move(judge.slack);
}

Timeline TimelineOf(std::u16string_view command) {
    CommandAnalysis analysis;
    // The view need not end in a null character, so a copy is made to pass as a C string.
    const std::u16string text(command);
    AnalyseCommand(text.c_str(), analysis);
    // A command that can't be analysed becomes a resting lever with no presses, so nothing in it
    // is judged. The one segment is still needed, because lookups expect at least one.
    if (analysis.failed) return Timeline{{Segment{}}, {}, {}, {}};
    return PlayTimeline(analysis.events);
}

// The time a separator leaves between a press and the next move, as the profile plays it.
uint32_t GapTicks(const GameProfile& game, notation::Gap gap) {
    switch (gap) {
        case notation::Gap::kCancel:
            return game.timings.cancel;
        case notation::Gap::kChain:
            return game.timings.chain;
        case notation::Gap::kJust:
            return game.timings.just;
        default:
            return game.timings.link;
    }
}

const char* GapVerb(notation::Gap gap) {
    switch (gap) {
        case notation::Gap::kCancel:
            return " cancels into ";
        case notation::Gap::kChain:
            return " chains into ";
        case notation::Gap::kJust:
            return " is a just frame into ";
        default:
            return " links to ";
    }
}

}  // namespace

void JudgeCommandWindows(const GameProfile& game, std::u16string_view command,
                         WindowJudgement& out) {
    // Cleared before the early return, so a profile without windows leaves an empty result and not
    // the last call's.
    out = WindowJudgement{};
    if (!game.windows.given) return;
    const Timeline line = TimelineOf(command);
    Judge judge{game, line};
    judge.Presses();
    judge.Dashes();
    Collect(judge, out);
}

void JudgeNotationWindows(const GameProfile& judgeProfile, std::u16string_view lineText,
                          std::u16string_view command, WindowJudgement& out) {
    out = WindowJudgement{};
    if (!judgeProfile.windows.given) return;
    const Timeline line = TimelineOf(command);
    Judge judge{judgeProfile, line};
    judge.Presses();
    judge.Dashes();

    // Only the first line is read as notation; without a line break, that is the whole text.
    const std::u16string_view first = lineText.substr(0, lineText.find(u'\n'));
    NotationTranslation scratch;
    notation::Reading reading{judgeProfile, first, scratch};
    struct Placed {
        size_t move;                               // into reading.moves
        notation::Gap gap = notation::Gap::kLink;  // what stands before it
        bool stated = false;                       // a wait states its time
    };
    std::vector<Placed> placed;
    if (notation::ReadItems(reading)) {
        // Gathers what stands between two moves and starts afresh after each. If several
        // separators come before a move, the last one decides the gap.
        Placed next{0};
        for (const notation::Item& item : reading.items) {
            if (item.kind == notation::Item::kSeparator) next.gap = item.gap;
            if (item.kind == notation::Item::kWait) next.stated = true;
            if (item.kind != notation::Item::kMove) continue;
            next.move = item.move;
            placed.push_back(next);
            next = Placed{0};
        }
    }
    // Each move is one caption of its translation, unless captions were left out for length.
    const bool mapped = !placed.empty() && placed.size() == line.captions.size();
    // The move whose caption is the last to start at or before the tick; anything earlier belongs
    // to the first move.
    auto moveAt = [&](uint64_t tick) {
        size_t m = 0;
        while (m + 1 < line.captions.size() && line.captions[m + 1] <= tick) ++m;
        return m;
    };
    auto unitOf = [&](uint64_t tick) {
        return mapped ? reading.moves[placed[moveAt(tick)].move].begin : 0;
    };
    // So far the units come from the command's events. They are replaced by the start of the move
    // in the notation line, or by 0 when moves and captions don't match up.
    for (Found& f : judge.found) f.unit = unitOf(f.tick);
    if (mapped) {
        auto moveText = [&](size_t m) {
            const notation::Move& mv = reading.moves[placed[m].move];
            return Utf16ToUtf8(std::u16string(first.substr(mv.begin, mv.end - mv.begin)));
        };
        const ProfileWindows& w = judgeProfile.windows;
        uint64_t previousPress = 0;
        for (size_t m = 0; m < placed.size(); ++m) {
            const uint64_t begin = line.captions[m];
            const uint64_t end =
                m + 1 < placed.size() ? line.captions[m + 1] : std::numeric_limits<uint64_t>::max();
            // `input` is the first key of the move, be it lever or button, and `press` its first
            // button. The gap runs from the last move's press to this move's input.
            uint64_t input = 0, press = 0;
            for (uint64_t t : line.keyTicks)
                if (t >= begin && t < end) {
                    input = t;
                    break;
                }
            for (const Press& p : line.presses)
                if (p.tick >= begin && p.tick < end) {
                    press = p.tick;
                    break;
                }
            // A first move has nothing to be measured from, and a wait written between the moves
            // sets its own time, so neither is judged.
            if (m > 0 && previousPress && input && !placed[m].stated) {
                const notation::Gap gap = placed[m].gap;
                const bool just = gap == notation::Gap::kJust;
                // With a link of 15, a buffer of 4 and a late of 2, gaps of 11 to 17 ticks are
                // taken. A gap of 10 is reported as 5 frames early: the distance is to the target,
                // not to the edge of the window.
                const int64_t target = GapTicks(judgeProfile, gap);
                const int64_t actual = int64_t(input - previousPress);
                const int64_t early = just ? w.just : w.buffer;
                const int64_t late = just ? w.just : w.late;
                const std::string pair = moveText(m - 1) + " to " + moveText(m);
                const size_t unit = reading.moves[placed[m].move].begin;
                if (actual < target - early) {
                    judge.Say(true, input, unit,
                              pair + " comes " + Frames(uint64_t(target - actual)) + " early; " +
                                  judgeProfile.name +
                                  (just ? " takes a just frame at most " + std::to_string(early) +
                                              " off its frame"
                                        : " keeps a press at most " + Frames(uint64_t(early))));
                } else if (actual > target + late) {
                    judge.Say(true, input, unit,
                              pair + " comes " + Frames(uint64_t(actual - target)) + " late; " +
                                  judgeProfile.name + " takes it at most " +
                                  Frames(uint64_t(late)) + " after its time");
                } else {
                    const int64_t spare =
                        std::min(actual - (target - early), target + late - actual);
                    // Noted only where the whole window is this narrow. With a just of 1, even an
                    // input exactly on time has just 1 frame to spare on either side.
                    if (early + late <= 2 && spare <= 1)
                        judge.Say(false, input, unit,
                                  moveText(m - 1) + GapVerb(gap) + moveText(m) + " with " +
                                      Frames(uint64_t(spare)) + " to spare");
                    judge.Slack(input, actual - (target - early), target + late - actual);
                }
            }
            previousPress = press;  // after a move without a button, the gap is not known
        }
    }
    Collect(judge, out);
}

// Only the sign of `timing` counts: below 0 gives the early end of the windows, above 0 the late
// end, and 0 an unchanged copy.
GameProfile ProfileAtTiming(const GameProfile& game, int timing) {
    GameProfile p = game;
    if (timing == 0 || !game.windows.given) return p;
    const ProfileWindows& w = game.windows;
    ProfileTimings& t = p.timings;
    // The longest hold of the charges and the tightest step of the other motions, because one
    // setting has to serve them all.
    uint32_t hold = 0;
    uint32_t step = std::numeric_limits<uint32_t>::max();
    for (const WindowMotion& m : w.motions) {
        if (m.kind == WindowMotion::kCharge) hold = std::max(hold, m.hold);
        if (m.kind == WindowMotion::kCharge) continue;
        if (m.step) step = std::min(step, m.step);
        // A dash has two gaps, as the lever passes through neutral between the taps. The division
        // rounds down to stay inside the limit: 236 within 15 frames gives 7 a step, 14 in all.
        const size_t gaps = m.kind == WindowMotion::kDash ? 2 : m.directions.size() - 1;
        if (m.within && gaps) step = std::min<uint32_t>(step, m.within / uint32_t(gaps));
    }
    // Signed 64-bit arithmetic keeps a shift below zero from wrapping: a link of 3 moved 4 earlier
    // becomes 1.
    auto shift = [](uint32_t ticks, int64_t by) {
        return static_cast<uint32_t>(std::clamp<int64_t>(int64_t(ticks) + by, 1, 9999));
    };
    const int sign = timing < 0 ? -1 : 1;
    const int64_t around = timing < 0 ? w.buffer : w.late;
    t.link = shift(t.link, sign * around);
    t.cancel = shift(t.cancel, sign * around);
    t.chain = shift(t.chain, sign * around);
    t.just = shift(t.just, sign * int64_t(w.just));
    if (timing < 0) {
        // Played early, motions take one tick a step and a charge only the longest hold needed;
        // without charge windows, the profile's own charge time stays.
        t.step = 1;
        if (hold) t.charge = hold;
    } else {
        // A `within` smaller than the number of gaps divides to 0, which is raised to 1. If no
        // motion limits its steps, the profile's own step stays.
        if (step != std::numeric_limits<uint32_t>::max()) t.step = std::max<uint32_t>(step, 1);
        t.charge = std::max(t.charge, hold);
    }
    return p;
}
