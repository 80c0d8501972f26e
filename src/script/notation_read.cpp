// Reading a line of notation into items: what stands between moves (separators, waits,
// delays, repeats, groups, hit counts and the like) is read alike in both notations; a move
// itself is read by its notation's rules, numpad (236HP, j.H, [4]6P) or Tekken (df+1, f,F+2).
// The reader never backs up past a move it has taken; a word it cannot read is skipped with
// a note, so that only a line that cannot be read at all fails.
#include <algorithm>

#include "script/notation_items.h"
#include "text/utf8.h"

namespace notation {

namespace {

using namespace std::string_view_literals;

// The deepest that groups may nest, which keeps the reader's recursion small.
constexpr int kMaxDepth = 16;
constexpr uint32_t kMaxRepeat = 99;

bool IsSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == 0x3000;
}
bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}
bool IsDirectionDigit(char16_t c) {
    return c >= u'1' && c <= u'9';
}
bool IsAsciiLetter(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
bool IsUpper(char16_t c) {
    return c >= u'A' && c <= u'Z';
}
char16_t Lower(char16_t c) {
    return IsUpper(c) ? static_cast<char16_t>(c - u'A' + u'a') : c;
}
// Where a word that cannot be read ends: before a space, a control character (NUL too) or a
// character that separates.
bool EndsWord(char16_t c) {
    return c < 0x20 || IsSpace(c) || c == u'>' || c == u',' || c == u'~' || c == u'(' ||
           c == u')' || c == u'[' || c == u']' || c == u'{' || c == u'}';
}

std::string Plural(uint64_t n, const char* one) {
    return std::to_string(n) + " " + one + (n == 1 ? "" : "s");
}

std::string Ticks(uint64_t n) {
    return Plural(n, "tick");
}

// Up, keeping the lever's side: 1 4 7 become 7, 2 5 8 become 8, 3 6 9 become 9.
uint8_t UpOf(uint8_t direction) {
    return static_cast<uint8_t>(7 + (direction - 1) % 3);
}

struct Motion {
    std::u16string_view name;
    std::u16string_view directions;
};
// Named motions, and the digits of 360 and 720, which are no lever directions as written.
constexpr Motion kMotions[] = {
    {u"720"sv, u"6321478963214789"sv},
    {u"360"sv, u"63214789"sv},
    {u"qcf"sv, u"236"sv},
    {u"qcb"sv, u"214"sv},
    {u"hcf"sv, u"41236"sv},
    {u"hcb"sv, u"63214"sv},
    {u"rdp"sv, u"421"sv},
    {u"dp"sv, u"623"sv},
};

struct TekkenDirection {
    std::u16string_view name;
    uint8_t direction;
};
// Diagonals first, so that df is not read as d.
constexpr TekkenDirection kTekkenDirections[] = {
    {u"d/f"sv, 3}, {u"d/b"sv, 1}, {u"u/f"sv, 9}, {u"u/b"sv, 7}, {u"df"sv, 3},
    {u"db"sv, 1},  {u"uf"sv, 9},  {u"ub"sv, 7},  {u"f"sv, 6},   {u"b"sv, 4},
    {u"u"sv, 8},   {u"d"sv, 2},   {u"n"sv, 5},
};

// A button or group name of the profile, for NameAt.
struct Name {
    std::u16string_view name;
    uint16_t panels;
    const std::string* note;  // a group's note; null for none
};

class Reader {
public:
    explicit Reader(Reading& r) : r_(r), text_(r.text) {
        // Names are ASCII (the profile reader sees to it): grouped by their first letter in
        // any case, each place is tried against the few that can stand there.
        for (const ProfileButton& b : r.profile.buttons)
            names_.push_back(Name{b.name, static_cast<uint16_t>(1u << b.panel), nullptr});
        for (const ProfileGroup& g : r.profile.groups)
            names_.push_back(Name{g.name, g.panels, g.note.empty() ? nullptr : &g.note});
        std::stable_sort(names_.begin(), names_.end(), [](const Name& a, const Name& b) {
            return Lower(a.name[0]) < Lower(b.name[0]);
        });
        for (size_t i = 0; i < names_.size(); ++i) {
            const size_t c = Lower(names_[i].name[0]) & 0x7F;
            if (namesTo_[c] == 0) namesFrom_[c] = i;  // the first of its letter: they are sorted
            namesTo_[c] = i + 1;
        }
    }

    bool Run() {
        if (!Items(0, 0)) return false;
        if (!anyMove_) {
            size_t first = 0;
            while (first < text_.size() && IsSpace(text_[first])) ++first;
            return r_.Fail(first, "nothing here reads as a move of " + r_.profile.name +
                                      "'s notation (" + FamilyName() + ")");
        }
        return true;
    }

private:
    Reading& r_;
    std::u16string_view text_;
    size_t pos_ = 0;
    bool anyMove_ = false;
    bool tk_ = false;  // a TK before the next move
    size_t tkUnit_ = 0;
    // Where the caption of a move begins that a TK or dl. right before it is part of.
    size_t captionStart_ = kNoUnit;
    size_t captionNext_ = kNoUnit;  // where that move is to begin
    std::vector<Name> names_{};
    std::string wsNote_{}, wrNote_{}, ssNote_{};      // made the first time they are needed
    size_t namesFrom_[128] = {}, namesTo_[128] = {};  // names_ by first letter in lower case

    std::string FamilyName() const {
        return r_.profile.family == NotationFamily::kNumpad ? "numpad" : "Tekken";
    }
    bool Numpad() const { return r_.profile.family == NotationFamily::kNumpad; }

    char16_t At(size_t i) const { return i < text_.size() ? text_[i] : char16_t(0); }

    // True when the line has `word` at `at`, ignoring case.
    bool HasWord(size_t at, std::u16string_view word) const {
        if (at + word.size() > text_.size()) return false;
        for (size_t i = 0; i < word.size(); ++i)
            if (Lower(text_[at + i]) != Lower(word[i])) return false;
        return true;
    }
    // The same, and no letter right after it.
    bool HasWholeWord(size_t at, std::u16string_view word) const {
        return HasWord(at, word) && !IsAsciiLetter(At(at + word.size()));
    }

    void SkipSpaces() {
        while (pos_ < text_.size() && IsSpace(text_[pos_])) ++pos_;
    }

    std::u16string_view Part(size_t begin, size_t end) const {
        return text_.substr(begin, end - begin);
    }

    void Push(Item::Kind kind, size_t unit, uint64_t ticks = 0, Gap gap = Gap::kLink,
              bool stated = true) {
        Item item;
        item.kind = kind;
        item.unit = unit;
        item.ticks = ticks;
        item.gap = gap;
        item.stated = stated;
        r_.items.push_back(item);
    }

    // A move is read in place, at the end of the moves: kept with PushMove, or dropped.
    Move& NewMove() { return r_.moves.emplace_back(); }
    void DropMove() { r_.moves.pop_back(); }

    bool PushMove() {
        captionStart_ = kNoUnit;
        const Move& m = r_.moves.back();
        if (++r_.movesPlaced > kMaxMoves)
            return r_.Fail(m.begin, "the line comes to more than " + std::to_string(kMaxMoves) +
                                        " moves, more than a command can hold");
        Item item;
        item.kind = Item::kMove;
        item.unit = m.begin;
        item.move = r_.moves.size() - 1;
        r_.items.push_back(item);
        anyMove_ = true;
        return true;
    }

    // A number of ticks of up to 9 digits at pos_; false (with the error) when longer.
    bool Number(uint64_t& value) {
        size_t start = pos_;
        value = 0;
        while (IsDigit(At(pos_))) {
            if (pos_ - start == 9) return r_.Fail(start, "a number of ticks has at most 9 digits");
            value = value * 10 + static_cast<uint64_t>(At(pos_) - u'0');
            ++pos_;
        }
        return true;
    }

    // Digits, then an 'f' for frames, then the end of the word: "12f".
    bool FramesAt(size_t at) const {
        size_t i = at;
        while (IsDigit(At(i))) ++i;
        return i > at && (At(i) == u'f' || At(i) == u'F') && !IsAsciiLetter(At(i + 1));
    }

    // A stated wait at pos_: 12f, W12 or [12]; `length` its units.
    bool WaitAt(size_t at, size_t& length) const {
        size_t i = at;
        if (FramesAt(at)) {
            while (IsDigit(At(i))) ++i;
            length = i + 1 - at;
            return true;
        }
        if ((At(at) == u'W' || At(at) == u'w') && IsDigit(At(at + 1))) {
            i = at + 1;
            while (IsDigit(At(i))) ++i;
            if (IsAsciiLetter(At(i))) return false;
            length = i - at;
            return true;
        }
        if (At(at) == u'[') {
            i = at + 1;
            while (IsSpace(At(i))) ++i;
            size_t digits = i;
            while (IsDigit(At(i))) ++i;
            if (i == digits) return false;
            const size_t count = i - digits;
            bool frames = At(i) == u'f' || At(i) == u'F';
            if (frames) ++i;
            while (IsSpace(At(i))) ++i;
            if (At(i) != u']') return false;
            // [4] is a charge in numpad notation, [1] a held button in Tekken's.
            if (!frames && count == 1 && Numpad() && IsDirectionDigit(At(digits))) return false;
            if (!frames && !Numpad() && Named(digits, i) != nullptr) return false;
            length = i + 1 - at;
            return true;
        }
        return false;
    }

    bool ReadWait() {
        const size_t start = pos_;
        const bool bracket = At(pos_) == u'[';
        if (At(pos_) == u'W' || At(pos_) == u'w' || bracket) ++pos_;
        if (bracket) SkipSpaces();
        uint64_t ticks = 0;
        if (!Number(ticks)) return false;
        if (At(pos_) == u'f' || At(pos_) == u'F') ++pos_;
        if (bracket) {
            SkipSpaces();
            ++pos_;  // the ']' that WaitAt found
        }
        Push(Item::kWait, start, ticks);
        return true;
    }

    // A name of the profile's buttons or groups exactly spanning [begin, end).
    const std::u16string* Named(size_t begin, size_t end) const {
        std::u16string_view part = Part(begin, end);
        for (const ProfileButton& b : r_.profile.buttons)
            if (b.name == part) return &b.name;
        for (const ProfileGroup& g : r_.profile.groups)
            if (g.name == part) return &g.name;
        return nullptr;
    }

    // The longest button or group name at `at`: its exact spelling first, then any case.
    // Returns its length (0: none) with its panel buttons and the group's note.
    size_t NameAt(size_t at, uint16_t& panels, const std::string*& note) const {
        const char16_t first = Lower(At(at));
        if (first >= 0x80) return 0;
        size_t best = 0;
        for (int pass = 0; pass < 2 && best == 0; ++pass) {
            for (size_t i = namesFrom_[first]; i < namesTo_[first]; ++i) {
                const Name& n = names_[i];
                if (at + n.name.size() > text_.size() || n.name.size() <= best) continue;
                bool same = true;
                for (size_t k = 0; same && k < n.name.size(); ++k) {
                    const char16_t c = text_[at + k];
                    same = pass == 0 ? c == n.name[k] : Lower(c) == Lower(n.name[k]);
                }
                if (!same) continue;
                best = n.name.size();
                panels = n.panels;
                note = n.note;
            }
        }
        return best;
    }

    // Button names joined by '+' (or side by side), a name in brackets held: [P].
    // Returns false when no name stands at pos_.
    bool Buttons(Move& m) {
        bool any = false;
        bool plus = false;  // the name at pos_ came after a '+'
        for (;;) {
            size_t at = pos_;
            bool held = false;
            if (At(at) == u'[') {
                held = true;
                ++at;
            }
            uint16_t panels = 0;
            const std::string* note = nullptr;
            size_t length = NameAt(at, panels, note);
            if (!length || (held && At(at + length) != u']')) break;
            if (note) r_.Note(at, *note);
            if (any && !held && !plus) {
                r_.Note(at, Quote(Part(at, at + length)) +
                                " right after another button is read "
                                "as pressed together with it");
            }
            (held ? m.hold : m.press) |= panels;
            pos_ = at + length + (held ? 1 : 0);
            any = true;
            // Another name joined by '+', spaces around it allowed, or right after this one.
            size_t next = pos_;
            while (IsSpace(At(next))) ++next;
            if (At(next) == u'+') {
                ++next;
                while (IsSpace(At(next))) ++next;
                uint16_t p = 0;
                const std::string* n = nullptr;
                size_t len = NameAt(At(next) == u'[' ? next + 1 : next, p, n);
                if (!len) break;
                pos_ = next;
                plus = true;
                continue;
            }
            plus = false;
            uint16_t p = 0;
            const std::string* n = nullptr;
            if (next == pos_ && (At(pos_) == u'[' || NameAt(pos_, p, n))) continue;
            break;
        }
        return any;
    }

    // A '+' (with spaces) before the buttons of a move that has a direction: 236+P, df + 1.
    void JoinPlus(bool spacesJoin) {
        size_t next = pos_;
        while (IsSpace(At(next))) ++next;
        if (At(next) == u'+') {
            ++next;
            while (IsSpace(At(next))) ++next;
            pos_ = next;
        } else if (spacesJoin) {
            uint16_t p = 0;
            const std::string* n = nullptr;
            if (next > pos_ && NameAt(next, p, n)) pos_ = next;
        }
    }

    // Lever directions with a neutral between two equal ones: 66 is 6 5 6, a double tap. A
    // step that has its ticks already (a charge) keeps them.
    static void AddDirections(Move& m, std::u16string_view digits, uint32_t step) {
        for (char16_t c : digits) {
            const uint8_t d = static_cast<uint8_t>(c - u'0');
            if (!m.steps.empty()) {
                if (m.steps.back().ticks == 0) m.steps.back().ticks = step;
                if (m.steps.back().direction == d && d != 5) m.steps.push_back(Step{5, step});
            }
            m.steps.push_back(Step{d, 0});
        }
    }

    // A named motion or 360/720 at pos_, ignoring case; its length, 0 for none.
    size_t MotionAt(size_t at, const Motion*& motion) const {
        for (const Motion& mo : kMotions) {
            const std::u16string_view name = mo.name;
            if (Lower(At(at)) != name[0] || !HasWord(at, name)) continue;
            // 3600 or 360 written into a longer number is not the motion.
            if (IsDigit(name[0]) && IsDigit(At(at + name.size()))) continue;
            motion = &mo;
            return name.size();
        }
        return 0;
    }

    // A charge at pos_: [4] and the ticks it is held, stated right after it or the profile's.
    bool Charge(Move& m) {
        if (!(At(pos_) == u'[' && IsDirectionDigit(At(pos_ + 1)) && At(pos_ + 2) == u']'))
            return false;
        const size_t open = pos_;
        const uint8_t d = static_cast<uint8_t>(At(pos_ + 1) - u'0');
        pos_ += 3;
        size_t after = pos_;
        while (IsSpace(At(after))) ++after;
        size_t length = 0;
        uint32_t ticks = r_.profile.timings.charge;
        if (WaitAt(after, length)) {
            size_t keep = pos_;
            pos_ = after;
            const size_t items = r_.items.size();
            if (!ReadWait()) {
                pos_ = keep;
                return true;  // the error is recorded; the caller stops
            }
            ticks = static_cast<uint32_t>(std::min<uint64_t>(r_.items.back().ticks, kMaxTicks));
            r_.items.resize(items);
        } else {
            r_.Note(open, Quote(Part(open, open + 3)) + ": held " + Ticks(ticks) +
                              " before what follows (the profile's charge)");
        }
        if (ticks == 0) ticks = 1;
        m.steps.push_back(Step{d, ticks});
        // What is charged for may stand after a space: [4] 6P.
        after = pos_;
        while (IsSpace(At(after))) ++after;
        uint16_t p = 0;
        const std::string* n = nullptr;
        const Motion* motion = nullptr;
        if (IsDirectionDigit(At(after)) || MotionAt(after, motion) || NameAt(after, p, n))
            pos_ = after;
        return true;
    }

    bool NumpadMove(Move& m) {
        const ProfileTimings& t = r_.profile.timings;
        const size_t start = pos_;
        // A prefix: st. cr. j. and the profile's others, the longest that stands here.
        const ProfilePrefix* prefix = nullptr;
        if (IsAsciiLetter(At(pos_)))
            for (const ProfilePrefix& p : r_.profile.prefixes)
                if (HasWord(pos_, p.name) && (!prefix || p.name.size() > prefix->name.size()))
                    prefix = &p;
        if (prefix) pos_ += prefix->name.size();
        const bool charged = Charge(m);
        if (!r_.out.errorText.empty()) return false;
        size_t motionBegin = pos_;
        const Motion* motion = nullptr;
        // A name that begins with a digit (3P) is read before the digits as directions.
        uint16_t namedPanels = 0;
        const std::string* namedNote = nullptr;
        const bool digitName = IsDigit(At(pos_)) && NameAt(pos_, namedPanels, namedNote);
        size_t motionLength = digitName ? 0 : MotionAt(pos_, motion);
        bool named = motionLength && !IsDigit(motion->name[0]);
        if (motionLength) {
            AddDirections(m, motion->directions, t.step);
            pos_ += motionLength;
        } else {
            // Digits that are frames (12f) are no directions.
            size_t end = pos_;
            while (!digitName && IsDirectionDigit(At(end))) ++end;
            if (!FramesAt(pos_)) pos_ = end;
            AddDirections(m, Part(motionBegin, pos_), t.step);
        }
        const bool hasMotion = pos_ > motionBegin;
        const size_t beforeJoin = pos_;
        if (hasMotion || charged) JoinPlus(named);
        const bool hasButtons = Buttons(m);
        if (!hasButtons) pos_ = beforeJoin;
        if (!hasMotion && !hasButtons && !charged) {
            pos_ = start;  // the caller drops the move
            return false;
        }
        if (prefix) {
            if (!prefix->note.empty()) r_.Note(start, prefix->note);
            if (prefix->jump) {
                m.air = true;
                m.leavesAir = false;
                m.jumpDirection = prefix->direction;
            } else if (!hasMotion && !charged) {
                m.steps.push_back(Step{prefix->direction, 0});
            }
        }
        if (m.steps.empty() && !m.air) {
            m.steps.push_back(Step{5, 0});
            m.implicitLever = true;
            m.leverUnit = start;
        }
        if (tk_) {
            tk_ = false;
            if (hasMotion && !m.air) {
                uint8_t up = UpOf(m.steps.back().direction);
                m.steps.back().ticks = t.step;
                m.steps.push_back(Step{up, 0});
                m.leavesAir = false;
                m.startsAir = true;
                r_.Note(tkUnit_, "TK: the motion ends at " + std::to_string(up) +
                                     " (up), with the button, so that the move comes out just "
                                     "off the ground");
            } else {
                r_.Note(tkUnit_, "TK is read only before a motion on the ground: skipped");
            }
        }
        m.begin = captionStart_ != kNoUnit ? captionStart_ : start;
        m.end = pos_;
        return true;
    }

    // The Tekken words before a move: ws (while standing up), wr (while running), ss (a
    // sidestep). Their lever comes first, the move's own after it.
    bool TekkenPrelude(Move& m, bool& rising, bool& running) {
        const ProfileTimings& t = r_.profile.timings;
        const size_t at = pos_;
        const char16_t first = Lower(At(at));
        if (first != u'w' && first != u's') return false;
        size_t length = 0;
        if (HasWholeWord(at, u"ws"sv)) {
            m.steps.push_back(Step{2, t.crouch});
            rising = true;
            length = 2;
            if (wsNote_.empty())
                wsNote_ = "ws: crouching " + Ticks(t.crouch) +
                          " first (the profile's crouch), rising with the move";
            r_.Note(at, wsNote_);
        } else if (HasWholeWord(at, u"wr"sv)) {
            m.steps.push_back(Step{6, t.step});
            m.steps.push_back(Step{5, t.step});
            m.steps.push_back(Step{6, t.run});
            running = true;
            length = 2;
            if (wrNote_.empty())
                wrNote_ = "wr: running (f,f,F) for " + Ticks(t.run) + " first (the profile's run)";
            r_.Note(at, wrNote_);
        } else if (HasWholeWord(at, u"ssl"sv) || HasWholeWord(at, u"ssr"sv) ||
                   HasWholeWord(at, u"ss"sv)) {
            length = HasWholeWord(at, u"ss"sv) ? 2 : 3;
            const bool up = length == 3 && Lower(At(at + 2)) == u'l';
            if (length == 2)
                r_.Note(at, "ss is read as a sidestep down (d); ssl and ssr say which side");
            if (ssNote_.empty())
                ssNote_ = "ss: the sidestep's tap, then the move " + Ticks(t.sidestep) +
                          " after it (the profile's sidestep)";
            r_.Note(at, ssNote_);
            m.steps.push_back(Step{static_cast<uint8_t>(up ? 8 : 2), t.step});
            m.steps.push_back(Step{5, t.sidestep});
        } else {
            return false;
        }
        pos_ = at + length;
        size_t next = pos_;
        while (IsSpace(At(next))) ++next;
        if (At(next) == u'+' || At(next) == u'.') ++next;
        while (IsSpace(At(next))) ++next;
        pos_ = next;
        return true;
    }

    bool TekkenMove(Move& m) {
        const ProfileTimings& t = r_.profile.timings;
        const size_t start = pos_;
        bool rising = false, running = false;
        const bool prelude = TekkenPrelude(m, rising, running);
        // A direction: df, d/f, D/F (held when written in capitals), n, or a motion.
        bool direction = false, held = false;
        const Motion* motion = nullptr;
        size_t motionLength = MotionAt(pos_, motion);
        if (motionLength && !IsDigit(motion->name[0]) && !IsAsciiLetter(At(pos_ + motionLength))) {
            AddDirections(m, motion->directions, t.step);
            pos_ += motionLength;
            direction = true;
        } else if (const char16_t c = Lower(At(pos_));
                   c == u'd' || c == u'u' || c == u'f' || c == u'b' || c == u'n') {
            for (const TekkenDirection& d : kTekkenDirections) {
                const std::u16string_view name = d.name;
                if (!HasWord(pos_, name) || IsAsciiLetter(At(pos_ + name.size()))) continue;
                bool upper = true;
                for (size_t i = 0; i < name.size(); ++i)
                    if (IsAsciiLetter(At(pos_ + i)) && !IsUpper(At(pos_ + i))) upper = false;
                held = upper;
                m.steps.push_back(Step{d.direction, 0});
                pos_ += name.size();
                direction = true;
                break;
            }
        }
        const size_t beforeJoin = pos_;
        if (direction) JoinPlus(false);
        const bool hasButtons = Buttons(m);
        if (!hasButtons) pos_ = beforeJoin;
        if (!direction && !hasButtons) {
            pos_ = start;  // the caller drops the move
            return false;
        }
        if (!direction) {
            if (running || rising) {
                m.steps.push_back(Step{static_cast<uint8_t>(running ? 6 : 5), 0});
            } else {
                // After a sidestep the lever is back at neutral already: nothing to note.
                m.steps.push_back(Step{5, 0});
                m.implicitLever = true;
                m.leverUnit = prelude ? kNoUnit : start;
            }
        }
        m.tapLever = direction && !held;
        m.begin = captionStart_ != kNoUnit ? captionStart_ : start;
        m.end = pos_;
        return true;
    }

    // ]P[ or ]4[: a button or the lever let go.
    bool Release() {
        const size_t start = pos_;
        size_t close = pos_ + 1;
        while (close < text_.size() && !IsSpace(text_[close]) && text_[close] != u'[' &&
               text_[close] != u']')
            ++close;
        if (At(close) != u'[' || close == start + 1) return false;
        uint16_t panels = 0;
        const bool lever = close == start + 2 && IsDirectionDigit(At(start + 1)) && Numpad();
        const std::string* note = nullptr;
        if (!lever && NameAt(start + 1, panels, note) != close - start - 1) return false;
        if (note) r_.Note(start + 1, *note);
        Move& m = NewMove();
        m.releaseLever = lever;
        m.release = panels;
        m.begin = start;
        m.end = close + 1;
        m.leavesAir = false;
        pos_ = close + 1;
        return PushMove();
    }

    // The word at pos_ that cannot be read, skipped with a note.
    void Skip(const char* why = nullptr) {
        const size_t start = pos_;
        // A control character is a word of its own.
        if (At(pos_++) >= 0x20)
            while (!EndsWord(At(pos_))) ++pos_;
        r_.Note(start, Quote(Part(start, pos_)) + (why ? why : " is not read: skipped"));
    }

    // xN after a move or a group: the items from `first` on, N times.
    bool Repeat(size_t first) {
        size_t at = pos_;
        while (IsSpace(At(at))) ++at;
        const char16_t x = At(at);
        if (!((x == u'x' || x == u'X' || x == 0xD7) && IsDigit(At(at + 1)))) return true;
        size_t end = at + 1;
        uint64_t n = 0;
        while (IsDigit(At(end)) && n <= kMaxRepeat)
            n = n * 10 + static_cast<uint64_t>(At(end++) - u'0');
        if (IsAsciiLetter(At(end)) && !IsDigit(At(end - 1))) return true;
        if (n < 1 || n > kMaxRepeat)
            return r_.Fail(at, Quote(Part(at, end)) + ": a repeat count is 1 to " +
                                   std::to_string(kMaxRepeat));
        pos_ = end;
        const std::vector<Item> once(r_.items.begin() + static_cast<std::ptrdiff_t>(first),
                                     r_.items.end());
        size_t movesOnce = 0;
        for (const Item& i : once) movesOnce += i.kind == Item::kMove;
        if (movesOnce == 0) {
            r_.Note(at, Quote(Part(at, end)) + " repeats no move: skipped");
            return true;
        }
        if (r_.movesPlaced + movesOnce * (n - 1) > kMaxMoves ||
            r_.items.size() + once.size() * (n - 1) > kMaxItems)
            return r_.Fail(at, Quote(Part(at, end)) + " makes the line more than " +
                                   std::to_string(kMaxMoves) +
                                   " moves, more than a command can hold");
        r_.movesPlaced += movesOnce * (n - 1);
        for (uint64_t k = 1; k < n; ++k) {
            Push(Item::kSeparator, at, 0, Gap::kRepeat);
            r_.items.insert(r_.items.end(), once.begin(), once.end());
        }
        return true;
    }

    // ( ... ), { ... }: a group of items, or a hit count (1), or (whiff).
    bool Group(int depth) {
        const size_t open = pos_;
        const char16_t closer = At(open) == u'(' ? u')' : u'}';
        size_t inner = open + 1;
        while (IsSpace(At(inner))) ++inner;
        size_t after = inner;
        while (IsDigit(At(after))) ++after;
        size_t word = after;
        while (IsSpace(At(word))) ++word;
        if (after > inner && (HasWholeWord(word, u"hits"sv) || HasWholeWord(word, u"hit"sv)))
            word += HasWholeWord(word, u"hits"sv) ? 4 : 3;
        while (IsSpace(At(word))) ++word;
        if (after > inner && At(word) == closer) {
            pos_ = word + 1;
            r_.Note(open, Quote(Part(open, pos_)) +
                              " counts hits and is no input: what follows comes at the "
                              "profile's time");
            return true;
        }
        if (HasWholeWord(inner, u"whiff"sv)) {
            size_t end = inner + 5;
            while (IsSpace(At(end))) ++end;
            if (At(end) == closer) {
                pos_ = end + 1;
                r_.Note(open, Quote(Part(open, pos_)) +
                                  ": the move is entered all the same (it only misses)");
                return true;
            }
        }
        if (depth >= kMaxDepth)
            return r_.Fail(open, "groups nest more than " + std::to_string(kMaxDepth) + " deep");
        const size_t first = r_.items.size();
        pos_ = open + 1;
        if (!Items(depth + 1, closer)) return false;
        if (At(pos_) != closer)
            return r_.Fail(open, Quote(Part(open, open + 1)) + " is not closed");
        ++pos_;
        if (r_.items.size() == first) {
            r_.Note(open, Quote(Part(open, pos_)) + " holds nothing: skipped");
            return true;
        }
        return Repeat(first);
    }

    bool Items(int depth, char16_t closer) {
        for (;;) {
            SkipSpaces();
            if (pos_ != captionNext_) captionStart_ = kNoUnit;
            const char16_t c = At(pos_);
            // A NUL in the line is a character like any other, not the end of a group.
            if (pos_ >= text_.size() || (closer && c == closer)) return true;
            const size_t first = r_.items.size();
            size_t length = 0;
            if (c == u'>') {
                Push(Item::kSeparator, pos_++, 0, Gap::kCancel);
            } else if ((c == u'-' || c == u'=') && At(pos_ + 1) == u'>') {
                r_.Note(pos_, Quote(Part(pos_, pos_ + 2)) + " is read as a cancel, as '>'");
                Push(Item::kSeparator, pos_, 0, Gap::kCancel);
                pos_ += 2;
            } else if (c == u',') {
                Push(Item::kSeparator, pos_++, 0, Gap::kLink);
            } else if (c == u'~') {
                Push(Item::kSeparator, pos_++, 0, Gap::kChain);
            } else if (c == u':' && !Numpad()) {
                Push(Item::kSeparator, pos_++, 0, Gap::kJust);
            } else if (HasWord(pos_, u"xx"sv) && !IsDigit(At(pos_ + 2))) {
                Push(Item::kSeparator, pos_, 0, Gap::kCancel);
                pos_ += 2;
            } else if (c == u'(' || c == u'{') {
                if (!Group(depth)) return false;
                continue;
            } else if (c == u')' || c == u'}') {
                r_.Note(pos_, Quote(Part(pos_, pos_ + 1)) + " closes nothing: skipped");
                ++pos_;
            } else if (WaitAt(pos_, length)) {
                if (!ReadWait()) return false;
            } else if (c == u']') {
                if (!Release()) {
                    if (!r_.out.errorText.empty()) return false;
                    Skip();
                }
            } else if (c == u'+') {
                r_.Note(pos_, "'+' joins nothing here: skipped");
                ++pos_;
            } else if ((c == u'x' || c == u'X' || c == 0xD7) && IsDigit(At(pos_ + 1))) {
                Skip(" repeats nothing: skipped");
            } else if (HasWord(pos_, u"dl."sv) || HasWholeWord(pos_, u"dl"sv) ||
                       HasWholeWord(pos_, u"delay"sv)) {
                if (!Delay()) return false;
            } else if (HasWholeWord(pos_, u"whiff"sv)) {
                r_.Note(pos_, "whiff: the move is entered all the same (it only misses)");
                pos_ += 5;
            } else if (Numpad() && (HasWholeWord(pos_, u"tk"sv) || HasWord(pos_, u"tk."sv) ||
                                    (HasWord(pos_, u"tk"sv) && IsDigit(At(pos_ + 2))))) {
                tk_ = true;
                tkUnit_ = pos_;
                pos_ += At(pos_ + 2) == u'.' ? 3 : 2;
                if (captionStart_ == kNoUnit) captionStart_ = tkUnit_;
                SkipSpaces();
                captionNext_ = pos_;
            } else if (c == u'[' && !BracketMove()) {
                if (!r_.out.errorText.empty()) return false;
                const size_t open = pos_;
                size_t close = open;
                while (close < text_.size() && text_[close] != u']') ++close;
                if (close >= text_.size()) return r_.Fail(open, "'[' is not closed");
                pos_ = close + 1;
                r_.Note(open, Quote(Part(open, pos_)) + " is not read: skipped");
            } else if (c != u'[') {
                Move& m = NewMove();
                if (Numpad() ? NumpadMove(m) : TekkenMove(m)) {
                    if (!PushMove()) return false;
                } else {
                    DropMove();
                    if (!r_.out.errorText.empty()) return false;
                    Skip();
                }
            }
            if (!r_.out.errorText.empty()) return false;
            if (r_.items.size() > first && r_.items[first].kind == Item::kMove && !Repeat(first))
                return false;
        }
    }

    // A move that begins with '[' ([4]6P, [HP]); false when the bracket holds neither.
    bool BracketMove() {
        Move& m = NewMove();
        if (!(Numpad() ? NumpadMove(m) : TekkenMove(m))) {
            DropMove();
            return false;
        }
        return PushMove();
    }

    bool Delay() {
        const size_t start = pos_;
        pos_ += HasWord(pos_, u"dl."sv) ? 3 : HasWholeWord(pos_, u"dl"sv) ? 2 : 5;
        // dl.12f states its ticks; dl.5LP and dl.1 are a delay before the move.
        const bool stated = FramesAt(pos_);
        uint64_t ticks = r_.profile.timings.delay;
        if (stated) {
            if (!Number(ticks)) return false;
            if (At(pos_) == u'f' || At(pos_) == u'F') ++pos_;
        } else {
            r_.Note(start, Quote(Part(start, pos_)) + ": " + Ticks(ticks) +
                               " later than it would come (the profile's delay)");
        }
        Push(Item::kDelay, start, ticks, Gap::kLink, stated);
        if (captionStart_ == kNoUnit) captionStart_ = start;
        SkipSpaces();
        captionNext_ = pos_;
        return true;
    }
};

}  // namespace

void Reading::Note(size_t unit, std::string text) const {
    NotationNote n;
    n.unit = unit;
    n.text = std::move(text);
    out.notes.push_back(std::move(n));
}

bool Reading::Fail(size_t unit, std::string text) const {
    if (out.errorText.empty()) {
        out.failed = true;
        out.errorUnit = unit;
        out.errorText = std::move(text);
    }
    return false;
}

std::string Quote(std::u16string_view part) {
    constexpr size_t kLongest = 40;
    const bool cut = part.size() > kLongest;
    part = part.substr(0, kLongest);
    // A cut that would split a surrogate pair takes the whole pair off.
    if (cut && part.back() >= 0xD800 && part.back() <= 0xDBFF) part.remove_suffix(1);
    std::string out = "'";
    bool ascii = true;
    for (char16_t c : part) ascii = ascii && c < 0x80;
    if (ascii) {
        for (char16_t c : part) out += (c < 0x20 || c == 0x7F) ? '?' : static_cast<char>(c);
    } else {
        std::u16string shown(part);
        for (char16_t& c : shown)
            if (c < 0x20 || c == 0x7F) c = u'?';
        out += Utf16ToUtf8(shown);
    }
    out += cut ? "...'" : "'";
    return out;
}

bool ReadItems(Reading& reading) {
    reading.items.reserve(reading.text.size() / 2 + 4);
    reading.moves.reserve(reading.text.size() / 4 + 4);
    reading.out.notes.reserve(reading.text.size() / 4 + 4);
    Reader reader(reading);
    return reader.Run();
}

}  // namespace notation
