// Playing the items of a line into a command. The moves are laid on a timeline of ticks: a
// move's first input comes a gap after the previous move's press (the separator's timing,
// or exactly the ticks a wait states), its lever directions one step apart, its buttons with
// the last one, let go after a tap. Then the inputs of each tick become one key run of the
// command (the lever digit first, then the buttons let go, then those pressed, joined by '+')
// and the ticks between them waits: a key run lasts one tick and [n] n + 1, so a state that
// lasts g ticks is followed by [g - 2].
#include <algorithm>

#include "script/command_writer.h"
#include "script/notation_items.h"

namespace notation {

namespace {

constexpr uint64_t kForever = UINT64_MAX;
constexpr size_t kNone = static_cast<size_t>(-1);
// The caption colours, one move after the other: a warm yellow and a light blue.
const char16_t* const kCaptionColours[] = {u"#FFD040", u"#90D0FF"};

enum ActionKind : uint8_t { kLever, kRelease, kPress };

struct Action {
    uint64_t tick = 0;
    ActionKind kind = kLever;
    uint8_t value = 0;     // the lever's direction, or the panel's button
    bool assumed = false;  // a lever only played where it changes something
    bool dead = false;     // taken back: a later input came first
    size_t noteUnit = kNone;
};

struct ButtonState {
    bool pressed = false;
    uint64_t pressTick = 0;
    uint64_t releaseTick = 0;  // kForever while it is held with no end
    size_t releaseAction = kNone;
};

// The keys of one tick, with the move whose caption is shown from it.
struct Segment {
    uint64_t tick = 0;
    // The lever's digit, then up to ten buttons let go and ten pressed, joined by '+'.
    char16_t keys[42] = {};
    uint8_t length = 0;
    void Add(char16_t key) {
        if (length) keys[length++] = u'+';
        keys[length++] = key;
    }
    size_t move = kNone;  // the caption shown from it
};

std::string Ticks(uint64_t n) {
    return std::to_string(n) + (n == 1 ? " tick" : " ticks");
}

// The title, the Let clause and the events, a space between each two.
std::u16string Join(const std::u16string& title, const std::u16string& let,
                    std::u16string_view events) {
    std::u16string out;
    out.reserve(title.size() + let.size() + events.size() + 2);
    AppendToken(out, title);
    AppendToken(out, let);
    AppendToken(out, events);
    return out;
}

class Player {
public:
    explicit Player(Reading& r) : r_(r), t_(r.profile.timings) {
        actions_.reserve(4 * r.moves.size() + 8);
        captions_.reserve(r.moves.size());
    }

    bool Run() {
        for (const Item& item : r_.items) {
            switch (item.kind) {
                case Item::kSeparator:
                    if (sepSeen_)
                        r_.Note(sepUnit_, SeparatorText(sepUnit_) +
                                              " is followed by another before any move: the "
                                              "later one counts");
                    sepSeen_ = true;
                    sep_ = item.gap;
                    sepUnit_ = item.unit;
                    break;
                case Item::kWait:
                    // A stated wait stands for the gap: the separators around it say nothing.
                    sepSeen_ = false;
                    if (!waitSeen_) waitUnit_ = item.unit;
                    waitSeen_ = true;
                    waits_ += item.ticks;
                    break;
                case Item::kDelay:
                    delays_ += item.ticks;
                    break;
                case Item::kMove:
                    if (!Place(item.move)) return false;
                    break;
            }
            if (waits_ + delays_ > kMaxTicks) return TooLong(item.unit);
        }
        if (sepSeen_) r_.Note(sepUnit_, SeparatorText(sepUnit_) + " has no move after it: skipped");
        if (delays_ && !waitSeen_)
            r_.Note(r_.items.back().unit, "a delay with no move after it: nothing to delay");
        end_ = std::max(end_, lastInput_ + (waitSeen_ ? waits_ : 0));
        if (end_ > kMaxTicks) return TooLong(r_.items.back().unit);
        return Emit();
    }

private:
    Reading& r_;
    const ProfileTimings& t_;
    std::vector<Action> actions_;
    struct Caption {
        uint64_t tick;  // the first input of its moves
        size_t begin, end;
    };
    std::vector<Caption> captions_;
    ButtonState buttons_[10];
    size_t pendingReturn_ = kNone;  // a Tekken lever on its way back to neutral
    uint64_t lastInput_ = 0;
    uint64_t end_ = 0;
    bool haveMove_ = false;
    bool airborne_ = false;
    size_t previous_ = kNone;
    uint16_t used_ = 0;
    // What stands between the last move and the next.
    bool sepSeen_ = false;
    Gap sep_ = Gap::kLink;
    size_t sepUnit_ = 0;
    bool waitSeen_ = false;
    uint64_t waits_ = 0;
    size_t waitUnit_ = 0;
    uint64_t delays_ = 0;
    std::string gapNotes_[13];   // by Gap, and for the spellings of a cancel after it
    std::string jumpNotes_[10];  // by the jump's direction

    bool TooLong(size_t unit) {
        return r_.Fail(unit, "the line lasts more than " + Ticks(kMaxTicks));
    }

    std::string SeparatorText(size_t unit) const {
        const char16_t c = unit < r_.text.size() ? r_.text[unit] : u'\0';
        if (c == u'x' || c == u'X' || c == u'-' || c == u'=') return Quote(r_.text.substr(unit, 2));
        return Quote(r_.text.substr(unit, 1));
    }

    std::string ButtonName(uint8_t panel) const {
        for (const ProfileButton& b : r_.profile.buttons)
            if (b.panel == panel) return Quote(b.name);
        return "button " + std::to_string(panel);
    }

    size_t Push(uint64_t tick, ActionKind kind, uint8_t value) {
        Action a;
        a.tick = tick;
        a.kind = kind;
        a.value = value;
        actions_.push_back(a);
        return actions_.size() - 1;
    }

    void Lever(uint64_t tick, uint8_t direction, bool assumed = false, size_t noteUnit = kNone) {
        if (pendingReturn_ != kNone) {
            Action& back = actions_[pendingReturn_];
            // The way back to neutral that is under way already says what is assumed.
            if (assumed && direction == back.value && back.tick <= tick) return;
            if (back.tick >= tick) back.dead = true;
            pendingReturn_ = kNone;
        }
        size_t i = Push(tick, kLever, direction);
        actions_[i].assumed = assumed;
        actions_[i].noteUnit = noteUnit;
    }

    void MoveRelease(uint8_t b, uint64_t tick) {
        ButtonState& s = buttons_[b];
        if (s.releaseAction != kNone) {
            actions_[s.releaseAction].tick = tick;
        } else {
            s.releaseAction = Push(tick, kRelease, b);
        }
        s.releaseTick = tick;
    }

    // Presses button `b` at `tick`, or a tick later when it has to go up first; returns when.
    uint64_t Press(uint8_t b, uint64_t tick, bool held, size_t unit) {
        ButtonState& s = buttons_[b];
        if (s.pressed && s.releaseTick >= tick) {
            if (s.pressTick == tick) {
                if (held && s.releaseAction != kNone) {
                    actions_[s.releaseAction].dead = true;
                    s.releaseAction = kNone;
                    s.releaseTick = kForever;
                }
                return tick;
            }
            if (s.releaseTick == kForever)
                r_.Note(unit,
                        ButtonName(b) + " is held and let go a tick before it is pressed again");
            if (s.pressTick + 1 < tick) {
                MoveRelease(b, tick - 1);
            } else {
                MoveRelease(b, tick);
                ++tick;
                r_.Note(unit, ButtonName(b) +
                                  " is pressed again a tick later: a button is up "
                                  "for at least a tick between two presses");
            }
        }
        Push(tick, kPress, b);
        s.pressed = true;
        s.pressTick = tick;
        s.releaseTick = kForever;
        s.releaseAction = kNone;
        if (!held) MoveRelease(b, tick + t_.tap);
        return tick;
    }

    void Release(uint8_t b, uint64_t tick, size_t unit) {
        ButtonState& s = buttons_[b];
        if (!s.pressed || s.releaseTick < tick) {
            r_.Note(unit, ButtonName(b) + " is not held here: nothing to let go");
            return;
        }
        MoveRelease(b, std::max(tick, s.pressTick + 1));
    }

    uint64_t GapTicks(Gap gap) const {
        switch (gap) {
            case Gap::kCancel:
                return t_.cancel;
            case Gap::kChain:
            case Gap::kPart:
                return t_.chain;
            case Gap::kJust:
                return t_.just;
            case Gap::kLink:
            case Gap::kNone:
            case Gap::kRepeat:
                break;
        }
        return t_.link;
    }

    // The note of a gap the profile gave; its text is made once for each kind of gap.
    void NoteGap(Gap gap, size_t unit) {
        // A cancel's note names its separator: >, xx (in any case), -> or =>.
        size_t slot = static_cast<size_t>(gap);
        if (gap == Gap::kCancel && r_.text[unit] != u'>')
            slot = r_.text[unit] == u'-' ? 7
                   : r_.text[unit] == u'='
                       ? 8
                       : 9 + (r_.text[unit] == u'X') * 2 + (r_.text[unit + 1] == u'X');
        std::string& text = gapNotes_[slot];
        if (text.empty()) {
            const std::string separator = gap == Gap::kCancel ? SeparatorText(unit) : std::string();
            const std::string after = Ticks(GapTicks(gap)) + " after the press before it";
            switch (gap) {
                case Gap::kLink:
                    text = "',': the next move " + after + " (the profile's link)";
                    break;
                case Gap::kCancel:
                    text = separator + ": the next move " + after + " (the profile's cancel)";
                    break;
                case Gap::kChain:
                    text = "'~': the next move " + after + " (the profile's chain)";
                    break;
                case Gap::kJust:
                    text = "':': a just frame, played " + after +
                           " (the profile's just; the frame is the move's own)";
                    break;
                case Gap::kNone:
                    text = "no separator before this move: read as a link, " + after +
                           " (the profile's link)";
                    break;
                case Gap::kRepeat:
                    text = "between the repeats: a link, " + after + " (the profile's link)";
                    break;
                case Gap::kPart:
                    text =
                        "within the mechanic: its next input " + after + " (the profile's chain)";
                    break;
            }
        }
        r_.Note(unit, text);
    }

    bool Place(size_t index) {
        const Move& m = r_.moves[index];
        uint64_t t = 0;
        bool sequence = false;
        bool gapNote = false;
        Gap gapKind = Gap::kLink;
        if (!haveMove_) {
            if (sepSeen_)
                r_.Note(sepUnit_, SeparatorText(sepUnit_) + " stands before any move: skipped");
            t = waits_ + delays_;
        } else {
            uint64_t gap = 0;
            const Move& before = r_.moves[previous_];
            if (waitSeen_) {
                gap = waits_;
            } else if (before.DirectionOnly() && before.tapLever && !m.steps.empty() &&
                       (!sepSeen_ || sep_ == Gap::kLink)) {
                // Tekken's taps in a row (f,F or d,df,f): the next one step later, or two
                // when it is the same direction again, with neutral between. They are one
                // input, under one caption.
                const bool same = m.steps.front().direction == before.steps.back().direction;
                gap = same ? 2 * uint64_t{t_.step} : t_.step;
                sequence = true;
            } else {
                gapNote = true;
                gapKind = sepSeen_ ? sep_ : Gap::kNone;
                gap = GapTicks(gapKind);
            }
            gap += delays_;
            t = lastInput_ + std::max<uint64_t>(gap, 1);
        }
        if (t > kMaxTicks) return TooLong(m.begin);
        // A ]P[ with nothing held to let go is no move: what stands before it waits on for
        // the next one.
        if (m.release && !m.press && !m.hold && m.steps.empty() && !m.releaseLever) {
            uint16_t down = 0;
            for (uint8_t b = 0; b < 10; ++b)
                if (buttons_[b].pressed && buttons_[b].releaseTick >= t) down |= 1u << b;
            if (!(m.release & down)) {
                r_.Note(m.begin, Quote(r_.text.substr(m.begin, m.end - m.begin)) +
                                     " lets go of nothing that is held here: skipped");
                return true;
            }
        }
        // Tekken's '<' has said its link and delay already.
        if (gapNote && !(sepSeen_ && r_.text[sepUnit_] == u'<'))
            NoteGap(gapKind, sepSeen_ ? sepUnit_ : m.begin);
        if (haveMove_ && t == lastInput_ + 1 && waitSeen_ && waits_ + delays_ == 0)
            r_.Note(waitUnit_, "0 ticks: the next move comes a tick later, the soonest it can");
        sepSeen_ = waitSeen_ = false;
        waits_ = delays_ = 0;

        if (sequence || (m.continues && !captions_.empty())) {
            captions_.back().end = std::max(captions_.back().end, m.end);
        } else {
            captions_.push_back(Caption{t, m.begin, m.end});
        }
        if (m.air && !airborne_) {
            Lever(t, m.jumpDirection);
            std::string& note = jumpNotes_[m.jumpDirection];
            if (note.empty())
                note = "a jump (" + std::to_string(m.jumpDirection) + ") " + Ticks(t_.jump) +
                       " before the press (the profile's jump)";
            r_.Note(m.begin, note);
            t += t_.jump;
        }
        for (size_t i = 0; i < m.steps.size(); ++i) {
            const bool last = i + 1 == m.steps.size();
            Lever(t, m.steps[i].direction, last && m.implicitLever,
                  last && m.implicitLever ? m.leverUnit : kNone);
            if (!last) t += m.steps[i].ticks;
        }
        for (uint8_t b = 0; b < 10; ++b)
            if (m.release & (1u << b)) Release(b, t, m.begin);
        if (m.releaseLever) Lever(t, 5);
        for (uint8_t b = 0; b < 10; ++b) {
            const bool held = m.hold & (1u << b);
            if (!((m.press | m.hold) & (1u << b))) continue;
            const uint64_t pressed = Press(b, t, held, m.begin);
            if (m.holdTicks && !held) MoveRelease(b, pressed + m.holdTicks);
        }
        used_ = static_cast<uint16_t>(used_ | m.press | m.hold | m.release);
        if (m.tapLever && !m.steps.empty()) {
            Lever(t + (m.DirectionOnly() ? t_.step : t_.tap), 5, true);
            pendingReturn_ = actions_.size() - 1;
        }
        lastInput_ = t;
        haveMove_ = true;
        if (m.air || m.startsAir) {
            airborne_ = true;
        } else if (m.leavesAir) {
            airborne_ = false;
        }
        previous_ = index;
        return true;
    }

    // The tick runs: every tick with an input, its keys and the caption shown from it.
    std::vector<Segment> Segments() {
        // Nearly in order already (only the ends of taps lie ahead): a stable insertion sort.
        for (size_t i = 1; i < actions_.size(); ++i) {
            if (actions_[i - 1].tick <= actions_[i].tick) continue;
            const Action a = actions_[i];
            size_t j = i;
            for (; j > 0 && actions_[j - 1].tick > a.tick; --j) actions_[j] = actions_[j - 1];
            actions_[j] = a;
        }
        std::vector<Segment> segments;
        segments.reserve(actions_.size());
        uint8_t lever = 5;
        size_t caption = 0;
        for (size_t i = 0; i < actions_.size();) {
            const uint64_t tick = actions_[i].tick;
            size_t leverAction = kNone;
            uint16_t released = 0, pressed = 0;
            for (; i < actions_.size() && actions_[i].tick == tick; ++i) {
                const Action& a = actions_[i];
                if (a.dead) continue;
                if (a.kind == kLever) leverAction = i;
                if (a.kind == kRelease)
                    released = static_cast<uint16_t>(released | (1u << a.value));
                if (a.kind == kPress) pressed = static_cast<uint16_t>(pressed | (1u << a.value));
            }
            Segment s;
            s.tick = tick;
            if (leverAction != kNone) {
                const Action& a = actions_[leverAction];
                if (!(a.assumed && a.value == lever)) {
                    if (a.assumed && a.noteUnit != kNone)
                        r_.Note(a.noteUnit, "no direction given: played at 5 (neutral)");
                    s.Add(static_cast<char16_t>(u'0' + a.value));
                    lever = a.value;
                }
            }
            // Let go first, then pressed, each in the profile's order of buttons.
            for (const bool down : {false, true}) {
                const uint16_t bits = down ? pressed : released;
                if (!bits) continue;
                for (const ProfileButton& b : r_.profile.buttons) {
                    if (!(bits & (1u << b.panel))) continue;
                    s.Add(down ? b.letter : static_cast<char16_t>(b.letter - u'A' + u'a'));
                }
            }
            if (!s.length) continue;
            while (caption < captions_.size() && captions_[caption].tick <= tick)
                s.move = caption++;
            segments.push_back(s);
        }
        return segments;
    }

    // The code page 932 bytes of the events without captions, each after a space, up to each
    // segment's end (so that a command too long can say where it stops fitting), and in all.
    // Waits and keys are ASCII: a unit is a byte. They are counted, not written, so that a
    // line too long for a command costs no command.
    size_t PlainBytes(const std::vector<Segment>& segments, std::vector<size_t>& ends) const {
        size_t bytes = 0;
        uint64_t at = 0;
        for (size_t i = 0; i < segments.size(); ++i) {
            const Segment& s = segments[i];
            bytes += HoldBytes(i == 0 ? (s.tick >= 1 ? s.tick + 1 : 0) : s.tick - at);
            bytes += 1 + s.length;
            at = s.tick;
            ends.push_back(bytes);
        }
        if (!segments.empty()) bytes += HoldBytes(std::max(end_, at + 1) - at);
        return bytes;
    }

    // The events of the command, a space between each two: the waits and the key runs, and
    // with `withCaptions` the captions.
    std::u16string Events(const std::vector<Segment>& segments,
                          const std::vector<std::u16string>& captionTexts,
                          bool withCaptions) const {
        std::u16string out;
        out.reserve(24 * segments.size() + 16);
        uint64_t at = 0;
        size_t shown = 0;
        for (size_t i = 0; i < segments.size(); ++i) {
            const Segment& s = segments[i];
            if (i == 0) {
                if (s.tick >= 1) AppendHold(out, s.tick + 1);
            } else {
                AppendHold(out, s.tick - at);
            }
            if (s.move != kNone && withCaptions)
                AppendCaption(out, kCaptionColours[shown++ % 2], captionTexts[s.move]);
            AppendToken(out, std::u16string_view(s.keys, s.length));
            at = s.tick;
        }
        if (!segments.empty()) AppendHold(out, std::max(end_, at + 1) - at);
        return out;
    }

    // The title as chosen: the line when it shows whole in the title strip, else its start up
    // to the end of the last move that fits with '…' after it.
    std::u16string TitleText(std::u16string_view line) {
        const NotationTitle* t = r_.title;
        if (t && t->kind == NotationTitle::Kind::kNone) return std::u16string();
        if (t && t->kind == NotationTitle::Kind::kGiven) return t->text;
        if (!t || !t->fits || t->fits(line, t->context)) return std::u16string(line);
        const size_t offset = static_cast<size_t>(line.data() - r_.text.data());
        std::u16string best;
        for (const Caption& c : captions_) {
            if (c.end <= offset || c.end - offset > line.size()) continue;
            // Nothing after the move: the whole line, which the strip clips.
            if (c.end - offset == line.size() && best.empty()) return std::u16string(line);
            std::u16string candidate(line.substr(0, c.end - offset));
            while (!candidate.empty() && (candidate.back() == u' ' || candidate.back() == u','))
                candidate.pop_back();
            candidate += u'\u2026';
            if (best.empty() || t->fits(candidate, t->context)) best = candidate;
            if (!t->fits(candidate, t->context)) break;
        }
        // The title is no input: its cut goes without a note.
        return best.empty() ? std::u16string(line) : best;
    }

    bool Emit() {
        std::vector<Segment> segments = Segments();
        // The title: the whole line, as much of it as the panel shows.
        std::u16string_view line = r_.text;
        while (!line.empty() && (line.front() == u' ' || line.front() == u'\t'))
            line.remove_prefix(1);
        while (!line.empty() &&
               (line.back() == u' ' || line.back() == u'\t' || line.back() == u'\r'))
            line.remove_suffix(1);
        LetEntry entries[10];
        size_t used = 0;
        for (const ProfileButton& b : r_.profile.buttons)
            if ((used_ & (1u << b.panel)) && used < 10)
                entries[used++] = LetEntry{b.letter, b.panel};
        const std::u16string let = LetClause<std::u16string>(entries, used);
        // The events alone first: when they do not fit, nothing will.
        std::vector<size_t> ends;
        ends.reserve(segments.size());
        const size_t events = PlainBytes(segments, ends);
        // A Let clause and a space; the events' first space goes when nothing stands before.
        const size_t letBytes = let.size() + (let.empty() ? 0 : 1);
        const size_t plainBytes = letBytes + events - (events ? 1 : 0);
        if (plainBytes > kCommandBytes) {
            size_t unit = 0;
            size_t move = kNone;
            for (size_t i = 0; i < segments.size(); ++i) {
                if (segments[i].move != kNone) move = segments[i].move;
                if (letBytes + ends[i] - 1 > kCommandBytes) break;
            }
            if (move != kNone) unit = captions_[move].begin;
            return r_.Fail(unit, "the command would take " + std::to_string(plainBytes) +
                                     " bytes, more than the " + std::to_string(kCommandBytes) +
                                     " a command holds: it stops fitting at this move");
        }
        std::vector<std::u16string> captionTexts(captions_.size());
        size_t captionBytes = 0;
        for (const Segment& s : segments) {
            if (s.move == kNone) continue;
            const Caption& c = captions_[s.move];
            bool captionCut = false;
            captionTexts[s.move] =
                QuotedText(r_.text.substr(c.begin, c.end - c.begin), kPanelTextBytes, captionCut);
            // The colour, its space and the space before it; the text's own bytes.
            captionBytes += 9 + CommandBytes932(captionTexts[s.move]);
        }
        const std::u16string titleText = TitleText(line);
        line = titleText;
        bool cut = false;
        std::u16string title =
            titleText.empty() ? std::u16string() : QuotedText(line, kPanelTextBytes, cut);
        const size_t bareBytes = plainBytes + captionBytes;
        if (bareBytes + CommandBytes932(title) + 1 <= kCommandBytes) {
            if (cut) r_.Note(0, "the title is cut to the 255 bytes the panel shows");
            r_.out.command = Join(title, let, Events(segments, captionTexts, true));
            return true;
        }
        // Too long: the title gives way first, then the captions.
        constexpr size_t kShortestTitle = 8;
        if (!title.empty() && bareBytes + 3 + kShortestTitle <= kCommandBytes) {
            const size_t room = kCommandBytes - bareBytes - 3;
            title = QuotedText(line, std::min(room, kPanelTextBytes), cut);
            r_.Note(0, "the title is cut to keep the command within its " +
                           std::to_string(kCommandBytes) + " bytes");
            r_.out.command = Join(title, let, Events(segments, captionTexts, true));
            return true;
        }
        if (bareBytes <= kCommandBytes) {
            if (!title.empty())
                r_.Note(0, "the title is left out to keep the command within its " +
                               std::to_string(kCommandBytes) + " bytes");
            r_.out.command = Join(u"", let, Events(segments, captionTexts, true));
            return true;
        }
        r_.Note(0, "the title and the captions are left out to keep the command within its " +
                       std::to_string(kCommandBytes) + " bytes");
        r_.out.command = Join(u"", let, Events(segments, captionTexts, false));
        return true;
    }
};

}  // namespace

bool PlayItems(Reading& reading) {
    Player player(reading);
    return player.Run();
}

}  // namespace notation
