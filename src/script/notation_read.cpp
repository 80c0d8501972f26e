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

// What a word of the line is made of: a word is read whole or not at all.
bool IsWordChar(char16_t c) {
    return IsAsciiLetter(c) || IsDigit(c) || c == u'!' || c == u'?' || c == u'_' || c == u'\'';
}

// Words of commentary that a number before them counts (1 bar, 3120 dmg, 50%).
bool IsUnitWord(std::u16string_view w) {
    static const std::u16string_view kUnits[] = {
        u"bar",    u"bars",  u"meter", u"meters", u"dmg",    u"damage", u"hit", u"hits",
        u"frames", u"drive", u"gauge", u"stock",  u"stocks", u"%",      u"k",   u"resource"};
    for (std::u16string_view u : kUnits) {
        if (u.size() != w.size()) continue;
        bool same = true;
        for (size_t i = 0; same && i < u.size(); ++i) same = Lower(w[i]) == u[i];
        if (same) return true;
    }
    return false;
}

// Words every family writes for what is no input, with what they are.
struct CommonWord {
    std::u16string_view word;
    const char* note;
};
constexpr CommonWord kCommonWords[] = {
    {u"Starter", "stands for any starter the line leaves open"},
    {u"Ender", "stands for any ender the line leaves open"},
    {u"Filler", "stands for moves the line leaves open"},
    {u"Any", "stands for any move the line leaves open"},
    {u"X", "stands for any button the line leaves open"},
    {u"or", "an alternative: the move before it is played"},
    {u"then", "a word between moves"},
    {u"into", "a word between moves"},
    {u"land", "the jump lands: no input"},
    {u"OTG", "a hit on the ground: a state"},
    {u"Corner", "where the combo works"},
    {u"Midscreen", "where the combo works"},
};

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
        for (const ProfileButton& b : r.profile.buttons) {
            names_.push_back(Name{b.name, static_cast<uint16_t>(1u << b.panel), nullptr});
            buttonF_ = buttonF_ || b.name == u"F";
        }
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
        const bool read = Items(0, 0);
        r_.skipped = skipped_;
        if (!read) return false;
        if (!prelude_.empty()) {
            // A mechanic joined to nothing that reads as a move: its lever alone.
            Move& m = NewMove();
            TakePrelude(m);
            m.steps.back().ticks = 0;
            m.begin = captionStart_ != kNoUnit ? captionStart_ : text_.size();
            m.end = text_.size();
            if (!PushMove()) return false;
        }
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
    std::string wsNote_{}, wrNote_{}, ssNote_{};  // made the first time they are needed
    bool buttonF_ = false;                        // the game has a button or group named F
    bool jumpIn_ = false;                         // "Jump-in" before the next move: it is a jump's
    size_t mechanicMoves_ = 0;                    // moves that mechanics stand for, so far
    std::vector<std::string> tagNotes_{};         // by the profile's tags, made as they are met
    std::vector<std::string> mechanicNotes_{};    // by the profile's mechanics
    std::string delayNote_{};                     // Tekken's <
    size_t skipped_ = 0;          // words and groups skipped so far: a group with one is commentary
    size_t stringStart_ = 0;      // the first item of the string (no space in it) being read
    size_t lastStringStart_ = 0;  // the string before it, for 1,2 (x3)
    size_t lastStart_ = 0;        // the first item of the last move or group read
    std::vector<Step> prelude_{};  // a mechanic's lever joined to the next move (ff+4)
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

    // The 'f' of frames: in capitals too, unless the game has a button F (2F is a move then).
    bool IsFrames(char16_t c) const { return c == u'f' || (c == u'F' && !buttonF_); }

    // Digits, then an 'f' for frames, then the end of the word: "12f".
    bool FramesAt(size_t at) const {
        size_t i = at;
        while (IsDigit(At(i))) ++i;
        return i > at && IsFrames(At(i)) && !IsAsciiLetter(At(i + 1));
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
            bool frames = IsFrames(At(i));
            if (frames) ++i;
            while (IsSpace(At(i))) ++i;
            if (At(i) != u']') return false;
            // [4] is a charge in numpad notation, [1] a held button in Tekken's.
            if (!frames && count == 1 && Numpad() && IsDirectionDigit(At(digits))) return false;
            // Tekken's [42] is the damage, [1] a held button: only [12f] waits.
            if (!frames && !Numpad()) return false;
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
        if (IsFrames(At(pos_))) ++pos_;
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
            // DD, PP of one button: no button is pressed together with itself, so the word is
            // no input (a Distortion Drive's tag).
            if (any && !held && !plus && (panels & (m.press | m.hold))) break;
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
        if (At(next) == u'+' || (At(next) == u'#' && !Numpad())) {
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
        TakePrelude(m);
        // 8j.HP: the jump's direction written before its prefix.
        uint8_t jumpDigit = 0;
        if (At(pos_) >= u'7' && At(pos_) <= u'9' && IsAsciiLetter(At(pos_ + 1))) {
            for (const ProfilePrefix& p : r_.profile.prefixes)
                if (p.jump && HasWord(pos_ + 1, p.name))
                    jumpDigit = static_cast<uint8_t>(At(pos_) - u'0');
            if (jumpDigit) ++pos_;
        }
        // A prefix: st. cr. j. and the profile's others, the longest that stands here.
        const ProfilePrefix* prefix = nullptr;
        if (IsAsciiLetter(At(pos_)))
            for (const ProfilePrefix& p : r_.profile.prefixes)
                if (HasWord(pos_, p.name) && (!prefix || p.name.size() > prefix->name.size()))
                    prefix = &p;
        if (prefix) pos_ += prefix->name.size();
        if (jumpDigit && !(prefix && prefix->jump)) {
            jumpDigit = 0;
            pos_ = start;
            prefix = nullptr;
        }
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
        // f+A, df+B, d/f+C: a direction in words before a '+', as KOF pages write it.
        size_t wordLength = 0;
        uint8_t wordDirection = 0;
        if (!motionLength && !digitName && IsAsciiLetter(At(pos_)))
            for (const TekkenDirection& d : kTekkenDirections) {
                const std::u16string_view name = d.name;
                // In small letters only: B+D is two buttons of KOF's.
                if (Part(pos_, pos_ + name.size()) == name && At(pos_ + name.size()) == u'+' &&
                    name != u"n"sv && Named(pos_, pos_ + name.size()) == nullptr &&
                    NameAt(pos_ + name.size() + 1, namedPanels, namedNote)) {
                    wordLength = name.size();
                    wordDirection = d.direction;
                    break;
                }
            }
        if (wordLength) {
            m.steps.push_back(Step{wordDirection, 0});
            pos_ += wordLength;
            named = true;
        } else if (motionLength) {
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
        if (jumpIn_ && !prefix) {
            jumpIn_ = false;
            for (const ProfilePrefix& p : r_.profile.prefixes)
                if (p.jump && p.name == u"j."sv) prefix = &p;
        }
        jumpIn_ = false;
        if (prefix) {
            if (!prefix->note.empty() && !jumpDigit) r_.Note(start, prefix->note);
            if (prefix->jump) {
                m.air = true;
                m.leavesAir = false;
                m.jumpDirection = jumpDigit ? jumpDigit : prefix->direction;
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
        if (first != u'w' && first != u's' && first != u'i') return false;
        size_t length = 0;
        if (HasWholeWord(at, u"iws"sv)) {
            m.steps.push_back(Step{2, t.step});
            rising = true;
            length = 3;
            r_.Note(at, "iws: crouching " + Ticks(t.step) + " only, rising with the move");
        } else if (HasWholeWord(at, u"ws"sv)) {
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
        const bool mechanic = TakePrelude(m);
        const bool prelude = TekkenPrelude(m, rising, running) || mechanic;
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
        // f,F+2: a direction in capitals is held a tick before the buttons come.
        if (hasButtons && held && direction) {
            m.steps.back().ticks = t.step;
            m.steps.push_back(Step{m.steps.back().direction, 0});
        }
        // 1* and b+1^: the buttons held.
        if (hasButtons && (At(pos_) == u'*' || At(pos_) == u'^')) {
            m.holdTicks = t.charge;
            r_.Note(pos_, Quote(Part(pos_, pos_ + 1)) + ": the buttons held " + Ticks(t.charge) +
                              " (the profile's charge)");
            ++pos_;
        }
        if (!direction && mechanic) {
            // The lever of the mechanic before it stays: ff+4 is 4 with the last f.
        } else if (!direction) {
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
        ++skipped_;
        // A control character is a word of its own.
        if (At(pos_++) >= 0x20)
            while (!EndsWord(At(pos_))) ++pos_;
        if (!why) {
            const std::u16string_view word = Part(start, pos_);
            for (const CommonWord& w : kCommonWords) {
                if (word != w.word) continue;
                r_.Note(start, Quote(word) + ": " + w.note + "; no input");
                return;
            }
            if (word == u"/land"sv) {
                r_.Note(start, "'/land': the jump lands; no input");
                return;
            }
            if (word.size() >= 2 && word[0] == u'/') {
                r_.Note(start, Quote(word) + ": an alternative to the move before it, not played");
                return;
            }
            if (word.size() >= 2 && word.size() <= 5 && word.back() == u'!') {
                r_.Note(start, Quote(word) + ": an annotation of the hit, no input");
                return;
            }
            bool number = !word.empty();
            for (char16_t c : word) number = number && (IsDigit(c) || c == u'%' || c == u'.');
            if (number) {
                r_.Note(start, Quote(word) + " is a number, no input: skipped");
                return;
            }
        }
        r_.Note(start, Quote(Part(start, pos_)) + (why ? why : " is not read: skipped"));
    }

    // The profile's tag at `at`, read whole: its spelling, or any case for three letters or
    // more; `end` past it.
    const ProfileTag* TagAt(size_t at, size_t& end) const {
        if (!IsWordChar(At(at))) return nullptr;
        size_t e = at;
        while (IsWordChar(At(e))) ++e;
        const std::u16string_view word = Part(at, e);
        const ProfileTag* found = nullptr;
        for (const ProfileTag& t : r_.profile.tags) {
            if (t.name == word) return end = e, &t;
            if (!found && t.name.size() >= 3 && t.name.size() == word.size() && HasWord(at, t.name))
                found = &t;
        }
        if (found) end = e;
        return found;
    }

    // The profile's mechanic at `at` ('_' in its name a space), its spelling first, then any
    // case, and no letter right after it; the one for after a cancel when `afterCancel` and
    // the profile has one. `end` past it.
    const ProfileMechanic* MechanicAt(size_t at, bool afterCancel, size_t& end) const {
        if (!IsAsciiLetter(At(at))) return nullptr;
        const ProfileMechanic* best = nullptr;
        size_t bestEnd = 0;
        for (int pass = 0; pass < 2 && !best; ++pass) {
            for (const ProfileMechanic& m : r_.profile.mechanics) {
                const std::u16string& n = m.name;
                if (at + n.size() > text_.size()) continue;
                bool same = true;
                for (size_t k = 0; same && k < n.size(); ++k) {
                    const char16_t c = text_[at + k], want = n[k] == u'_' ? u' ' : n[k];
                    same = pass == 0 ? c == want : Lower(c) == Lower(want);
                }
                if (!same || IsAsciiLetter(At(at + n.size()))) continue;
                const bool better = !best || n.size() > best->name.size() ||
                                    (n.size() == best->name.size() && m.afterCancel == afterCancel);
                if (better) {
                    best = &m;
                    bestEnd = at + n.size();
                }
            }
        }
        if (best) end = bestEnd;
        return best;
    }

    // Whether the last thing read before here stands for a cancel ('>', 'xx').
    bool AfterCancel() const {
        for (size_t i = r_.items.size(); i-- > 0;) {
            const Item& item = r_.items[i];
            if (item.kind == Item::kSeparator) return item.gap == Gap::kCancel;
            if (item.kind == Item::kMove) return false;
        }
        return false;
    }

    // A mechanic's inputs, each its own move under the word's caption; a mechanic whose last
    // input is lever alone and that is joined to a move (ff+4, iws4) gives it that lever.
    bool ReadMechanic(const ProfileMechanic& mech, size_t end) {
        const size_t start = pos_;
        const ProfileTimings& t = r_.profile.timings;
        // Made once for each mechanic (a line dashes often), in the spelling first met.
        const size_t index = static_cast<size_t>(&mech - r_.profile.mechanics.data());
        if (mechanicNotes_.empty()) mechanicNotes_.resize(r_.profile.mechanics.size());
        std::string& note = mechanicNotes_[index];
        const std::string quoted = Quote(Part(start, end)) + ":";
        if (note.compare(0, quoted.size(), quoted) != 0) {
            std::string spelled;
            for (const MechanicPart& part : mech.parts) {
                if (!spelled.empty()) spelled += ' ';
                std::string one(part.directions.begin(), part.directions.end());
                for (const ProfileButton& b : r_.profile.buttons) {
                    if (!(part.panels & (1u << b.panel))) continue;
                    if (!one.empty()) one += '+';
                    one += std::string(b.name.begin(), b.name.end());
                }
                spelled += one;
            }
            note = Quote(Part(start, end)) + ": played as " + spelled +
                   (mech.note.empty() ? std::string(" (the profile's mechanic)")
                                      : " (" + mech.note + ")");
        }
        r_.Note(start, note);
        pos_ = end;
        const MechanicPart& last = mech.parts.back();
        const char16_t after = At(pos_);
        const bool joined = !last.panels && (after == u'+' || after == u'.' || IsDigit(after) ||
                                             (!Numpad() && IsAsciiLetter(after)));
        const size_t moves = mech.parts.size() - (joined ? 1 : 0);
        bool air = false;
        for (size_t i = 0; i < moves; ++i) {
            const MechanicPart& part = mech.parts[i];
            if (i > 0) Push(Item::kSeparator, start, 0, Gap::kPart);
            Move& m = NewMove();
            AddDirections(m, part.directions, t.step);
            m.press = part.panels;
            if (m.steps.empty()) {
                m.steps.push_back(Step{5, 0});
                m.implicitLever = true;
                m.leverUnit = kNoUnit;
            }
            m.begin = captionStart_ != kNoUnit ? captionStart_ : start;
            m.end = end;
            m.continues = i > 0;
            ++mechanicMoves_;
            // Once a part leaves the ground (jc, IAD) the rest is in the air, and so is
            // what follows.
            air = air || part.directions.find_first_of(u"789") != std::u16string::npos;
            m.startsAir = air;
            m.leavesAir = !air;
            if (!PushMove()) return false;
        }
        if (joined) {
            Move lever;
            AddDirections(lever, last.directions, t.step);
            prelude_.clear();
            for (size_t i = 0; i < lever.steps.size(); ++i) {
                Step step = lever.steps[i];
                if (step.ticks == 0) step.ticks = t.step;
                prelude_.push_back(step);
            }
            if (At(pos_) == u'+' || At(pos_) == u'.') ++pos_;
            if (moves > 0) Push(Item::kSeparator, start, 0, Gap::kPart);
            if (captionStart_ == kNoUnit) captionStart_ = start;
            captionNext_ = pos_;
        }
        return true;
    }

    // The lever a mechanic gave the move that follows it, first; true when it gave one.
    bool TakePrelude(Move& m) {
        if (prelude_.empty()) return false;
        for (const Step& step : prelude_) m.steps.push_back(step);
        prelude_.clear();
        return true;
    }

    // A tag, a mechanic or a move at pos_, read whole; else the word is skipped with a note.
    bool WordOrMove() {
        size_t end = 0;
        if (const ProfileTag* tag = TagAt(pos_, end)) {
            const size_t start = pos_;
            pos_ = end;
            // A stance written onto its move: SEN.3, FC.df+1.
            if (At(pos_) == u'.' && !IsSpace(At(pos_ + 1))) ++pos_;
            // Made once for each tag as the profile spells it: a line says CH often.
            const size_t index = static_cast<size_t>(tag - r_.profile.tags.data());
            if (tagNotes_.empty()) tagNotes_.resize(r_.profile.tags.size());
            const bool spelled = Part(start, end) == tag->name;
            std::string& note = tagNotes_[index];
            if (!spelled || note.empty()) {
                std::string text = Quote(Part(start, end)) + ": " +
                                   (tag->note.empty() ? std::string("a state") : tag->note) +
                                   ", no input";
                if (!spelled) {
                    r_.Note(start, std::move(text));
                    return true;
                }
                note = std::move(text);
            }
            r_.Note(start, note);
            return true;
        }
        if (const ProfileMechanic* mech = MechanicAt(pos_, AfterCancel(), end))
            return ReadMechanic(*mech, end);
        // Jump-in HP: the move after it in the air, as j.HP.
        // hop D, jump C (KOF): the same.
        const bool hop = HasWholeWord(pos_, u"hop"sv);
        const bool jump = HasWholeWord(pos_, u"jump"sv) && At(pos_ + 4) != u'-';
        const bool j = At(pos_) == u'j' && IsSpace(At(pos_ + 1));
        if (Numpad() && (HasWholeWord(pos_, u"jump-in"sv) || HasWholeWord(pos_, u"jumpin"sv) ||
                         HasWholeWord(pos_, u"JI"sv) || hop || jump || j)) {
            const size_t start = pos_;
            pos_ += j                             ? 1
                    : hop                         ? 3
                    : jump                        ? 4
                    : HasWholeWord(pos_, u"JI"sv) ? 2
                    : HasWord(pos_, u"jumpin"sv)  ? 6
                                                  : 7;
            r_.Note(start, Quote(Part(start, pos_)) + ": the move after it is a jump's, as j.");
            jumpIn_ = true;
            return true;
        }
        // Tekken's stances written onto their moves (HMS.2, OTG.d+4): two capitals or more and
        // a '.', read as the state the move is done from.
        if (!Numpad() && IsUpper(At(pos_))) {
            size_t e = pos_;
            while (IsUpper(At(e))) ++e;
            // SS.2, WS.4: the sidestep and the rising are inputs, read with their moves.
            const std::u16string_view word = Part(pos_, e);
            const bool prelude = word == u"SS"sv || word == u"SSL"sv || word == u"SSR"sv ||
                                 word == u"WS"sv || word == u"WR"sv || word == u"IWS"sv;
            if (!prelude && e - pos_ >= 2 && At(e) == u'.' && !IsSpace(At(e + 1)) &&
                e + 1 < text_.size()) {
                r_.Note(pos_, Quote(Part(pos_, e)) + ": a stance the move is done from, no input");
                pos_ = e + 1;
                return true;
            }
        }
        const size_t start = pos_;
        const size_t notes = r_.out.notes.size();
        const size_t items = r_.items.size();
        const std::vector<Step> prelude = prelude_;
        const bool tk = tk_, jumpIn = jumpIn_;
        Move& m = NewMove();
        if (Numpad() ? NumpadMove(m) : TekkenMove(m)) {
            if (Whole(r_.moves.back())) return PushMove();
            // Not a move after all: what it took is given back for the next.
            r_.out.notes.resize(notes);
            r_.items.resize(items);
            prelude_ = prelude;
            tk_ = tk;
            jumpIn_ = jumpIn;
            pos_ = start;
        }
        DropMove();
        if (!r_.out.errorText.empty()) return false;
        Skip();
        return true;
    }

    // Whether the move just read ends its word: letters are never taken out of one.
    bool Whole(const Move& m) const {
        const char16_t c = At(pos_);
        if ((c == u'x' || c == u'X') && IsDigit(At(pos_ + 1))) return true;
        // 2MKxx236HP: a cancel written onto the move.
        if (HasWord(pos_, u"xx"sv)) return true;
        // 5LP2LP: the next move side by side; digits that stand for nothing else are a number.
        if (IsDigit(c)) return Numpad() && (m.press || m.hold) && c != u'0';
        if (IsWordChar(c)) return false;
        if (c == u'.' && IsWordChar(At(pos_ + 1))) return false;
        // A run of lever digits that is no motion is a number (3120, 1500) when long or when
        // a unit follows it (1 bar, 50%).
        if (Numpad() && m.DirectionOnly() && !m.air && m.end > m.begin &&
            IsDigit(text_[m.end - 1])) {
            size_t digits = 0;
            for (size_t i = m.begin; i < m.end; ++i) digits += IsDigit(text_[i]);
            if (digits >= 4 && digits == m.end - m.begin) return false;
            size_t next = pos_;
            while (IsSpace(At(next))) ++next;
            size_t e = next;
            while (IsWordChar(At(e)) || At(e) == u'%') ++e;
            if (e > next && IsUnitWord(Part(next, e))) return false;
        }
        if (!Numpad() && m.DirectionOnly() == false && m.steps.size() == 1 && m.implicitLever) {
            // Tekken: three digits or more with no '+' are a figure (120 damage), not buttons.
            size_t digits = 0;
            for (size_t i = m.begin; i < m.end; ++i) digits += IsDigit(text_[i]);
            if (digits >= 3 && digits == m.end - m.begin) return false;
        }
        return true;
    }

    // A repeat count at `at`: x3, X3, ×3, * 3, *3, with a range x1~3 or x2-3 (its least is
    // played). `end` past it; false for none.
    bool RepeatAt(size_t at, size_t& end, uint64_t& n, bool& range) const {
        const char16_t x = At(at);
        size_t i = at + 1;
        if (x == u'*' && Numpad()) {
            while (IsSpace(At(i))) ++i;
        } else if (!(x == u'x' || x == u'X' || x == 0xD7)) {
            return false;
        }
        if (!IsDigit(At(i))) return false;
        n = 0;
        while (IsDigit(At(i)) && n <= kMaxRepeat)
            n = n * 10 + static_cast<uint64_t>(At(i++) - u'0');
        while (IsDigit(At(i))) ++i;
        range = false;
        if ((At(i) == u'~' || At(i) == u'-') && IsDigit(At(i + 1))) {
            range = true;
            i += 1;
            while (IsDigit(At(i))) ++i;
        }
        if (IsAsciiLetter(At(i))) return false;
        end = i;
        return true;
    }

    // xN after a move or a group: the items from `first` on, N times.
    bool Repeat(size_t first) {
        size_t at = pos_;
        while (IsSpace(At(at))) ++at;
        size_t end = 0;
        uint64_t n = 0;
        bool range = false;
        if (!RepeatAt(at, end, n, range)) return true;
        return RepeatItems(first, at, end, n, range);
    }

    bool RepeatItems(size_t first, size_t at, size_t end, uint64_t n, bool range) {
        if (n < 1 || n > kMaxRepeat)
            return r_.Fail(at, Quote(Part(at, end)) + ": a repeat count is 1 to " +
                                   std::to_string(kMaxRepeat));
        pos_ = end;
        if (range)
            r_.Note(at, Quote(Part(at, end)) + ": a range, played " + Plural(n, "time") +
                            " (its least)");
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

    // Where the group opened at `open` closes (nested brackets of every kind counted), or
    // kNoUnit when it does not.
    size_t Closing(size_t open) const {
        int depth = 0;
        for (size_t i = open; i < text_.size(); ++i) {
            const char16_t c = text_[i];
            if (c == u'(' || c == u'[' || c == u'{') ++depth;
            if (c == u')' || c == u']' || c == u'}') {
                if (--depth == 0) return i;
            }
        }
        return kNoUnit;
    }

    // ( ... ), { ... }, [ ... ]: a group of moves, a hit count (1), (2-3), (2 hits), (whiff),
    // a repeat (x3), figures ([42] in Tekken), or commentary: what holds a word that is no
    // input, or no move at all, presses nothing.
    bool Group(int depth) {
        const size_t open = pos_;
        const char16_t closer = At(open) == u'(' ? u')' : At(open) == u'[' ? u']' : u'}';
        size_t inner = open + 1;
        while (IsSpace(At(inner))) ++inner;
        size_t after = inner;
        while (IsDigit(At(after))) ++after;
        if (after > inner && (At(after) == u'-' || At(after) == u'~') && IsDigit(At(after + 1))) {
            after += 1;
            while (IsDigit(At(after))) ++after;
        }
        size_t word = after;
        while (IsSpace(At(word))) ++word;
        if (after > inner && (HasWholeWord(word, u"hits"sv) || HasWholeWord(word, u"hit"sv)))
            word += HasWholeWord(word, u"hits"sv) ? 4 : 3;
        while (IsSpace(At(word))) ++word;
        if (after > inner && At(word) == closer && closer == u')') {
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
        const size_t close = Closing(open);
        if (close == kNoUnit) return r_.Fail(open, Quote(Part(open, open + 1)) + " is not closed");
        // (x3): the string (Tekken) or the move or group before it again.
        {
            size_t end = 0;
            uint64_t n = 0;
            bool range = false;
            size_t x = inner;
            if (RepeatAt(x, end, n, range)) {
                size_t e = end;
                while (IsSpace(At(e))) ++e;
                if (e == close) {
                    // 1,2 (x3): a space between the string and its count.
                    const size_t string =
                        stringStart_ == r_.items.size() ? lastStringStart_ : stringStart_;
                    const size_t first = Numpad() ? lastStart_ : string;
                    if (!RepeatItems(std::min(first, r_.items.size()), x, end, n, range))
                        return false;
                    pos_ = close + 1;
                    return true;
                }
            }
        }
        // Figures: Tekken's [42], [+5], [+3; 20], and any bracket of digits and signs alone.
        {
            bool figures = true, digits = false;
            for (size_t i = open + 1; i < close; ++i) {
                const char16_t c = text_[i];
                digits = digits || IsDigit(c);
                figures = figures && (IsDigit(c) || IsSpace(c) || c == u'+' || c == u'-' ||
                                      c == u';' || c == u',' || c == u'%' || c == u'/');
            }
            const bool plain = figures && digits && closer == u']' && !Numpad();
            if (plain || (figures && digits && closer == u')' &&
                          (close - open > 4 || At(open + 1) == u'+'))) {
                pos_ = close + 1;
                ++skipped_;
                r_.Note(open, Quote(Part(open, pos_)) + ": figures (damage, frames), no input");
                return true;
            }
        }
        if (depth >= kMaxDepth)
            return r_.Fail(open, "groups nest more than " + std::to_string(kMaxDepth) + " deep");
        const size_t first = r_.items.size();
        const size_t moves = r_.moves.size(), placed = r_.movesPlaced, notes = r_.out.notes.size();
        const size_t skipped = skipped_;
        const size_t mechanicMoves = mechanicMoves_;
        const bool anyMove = anyMove_;
        pos_ = open + 1;
        if (!Items(depth + 1, closer)) return false;
        if (At(pos_) != closer)
            return r_.Fail(open, Quote(Part(open, open + 1)) + " is not closed");
        ++pos_;
        size_t inputs = 0;
        for (size_t i = first; i < r_.items.size(); ++i)
            inputs +=
                r_.items[i].kind == Item::kMove && !r_.moves[r_.items[i].move].DirectionOnly();
        size_t at = pos_;
        while (IsSpace(At(at))) ++at;
        size_t end = 0;
        uint64_t n = 0;
        bool range = false;
        const bool repeated = RepeatAt(at, end, n, range);
        // More words than moves is a sentence about the combo, not a part of it.
        if (inputs == 0 || (!repeated && skipped_ - skipped > inputs)) {
            // Commentary: taken back whole.
            r_.items.resize(first);
            r_.moves.resize(moves);
            r_.movesPlaced = placed;
            r_.out.notes.resize(notes);
            anyMove_ = anyMove;
            skipped_ = skipped + 1;
            r_.Note(open, Quote(Part(open, pos_)) + " is commentary, no input: skipped");
            return true;
        }
        if (repeated) return Repeat(first);
        if (closer != u')') return true;
        // (OD), (RC): a system mechanic alone in parentheses says a state of the combo.
        if (mechanicMoves_ - mechanicMoves == inputs) {
            r_.items.resize(first);
            r_.moves.resize(moves);
            r_.movesPlaced = placed;
            r_.out.notes.resize(notes);
            anyMove_ = anyMove;
            mechanicMoves_ = mechanicMoves;
            r_.Note(open, Quote(Part(open, pos_)) + ": a state of the combo, no input: skipped");
            return true;
        }
        if (!Numpad()) {
            r_.Note(open, Quote(Part(open, pos_)) + ": moves that whiff or are blocked, played");
        } else if (r_.profile.optionalPlayed) {
            r_.Note(open, Quote(Part(open, pos_)) + ": a move the line may leave out, played");
        } else {
            r_.items.resize(first);
            r_.moves.resize(moves);
            r_.movesPlaced = placed;
            r_.out.notes.resize(notes);
            anyMove_ = anyMove;
            r_.Note(open, Quote(Part(open, pos_)) +
                              ": a move in parentheses, which this game's pages write as a tag "
                              "or a choice, skipped");
        }
        return true;
    }

    bool Items(int depth, char16_t closer) {
        for (;;) {
            const size_t before = pos_;
            SkipSpaces();
            if ((pos_ != before || pos_ == 0) && stringStart_ != r_.items.size()) {
                lastStringStart_ = stringStart_;
                stringStart_ = r_.items.size();
            }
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
            } else if (HasWord(pos_, u"xx"sv)) {
                Push(Item::kSeparator, pos_, 0, Gap::kCancel);
                pos_ += 2;
            } else if (c == u'(' || c == u'{') {
                if (!Group(depth)) return false;
                if (r_.items.size() > first) lastStart_ = first;
                continue;
            } else if (c == u'<') {
                Push(Item::kSeparator, pos_, 0, Gap::kLink);
                Push(Item::kDelay, pos_, r_.profile.timings.delay, Gap::kLink, false);
                if (delayNote_.empty())
                    delayNote_ = "'<': a delayed link, the next move " +
                                 Ticks(r_.profile.timings.link + r_.profile.timings.delay) +
                                 " after the press before it (the profile's link and delay)";
                r_.Note(pos_, delayNote_);
                ++pos_;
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
                if (!Group(depth)) return false;
                if (r_.items.size() > first) lastStart_ = first;
                continue;
            } else if (c != u'[') {
                if (!WordOrMove()) return false;
            }
            if (!r_.out.errorText.empty()) return false;
            if (r_.items.size() > first && r_.items[first].kind == Item::kMove) {
                lastStart_ = first;
                if (!Repeat(first)) return false;
            }
        }
    }

    // A move that begins with '[' ([4]6P, [HP]); false when the bracket holds neither.
    bool BracketMove() {
        const size_t start = pos_, notes = r_.out.notes.size(), items = r_.items.size();
        Move& m = NewMove();
        if (!(Numpad() ? NumpadMove(m) : TekkenMove(m))) {
            DropMove();
            return false;
        }
        if (!Whole(r_.moves.back())) {
            DropMove();
            r_.out.notes.resize(notes);
            r_.items.resize(items);
            pos_ = start;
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
            if (IsFrames(At(pos_))) ++pos_;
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
