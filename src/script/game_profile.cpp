/*
 * Reads a game profile, a small line-based text, into a GameProfile, and looks up the profiles
 * built into the program. ReadGameProfile cuts the text into lines and hands them to one Reader,
 * which carries the line number and what has been seen so far; Reader::Line strips the comment,
 * splits the words and passes them to the method for that setting. Order matters: notation comes
 * before buttons and groups, and a button before whatever plays it. The first line that fails ends
 * the read through Fail, which leaves one message and its line number in the ProfileError. The
 * builtin profiles go through the same reader.
 */
#include "script/game_profile.h"

#include <cstring>
#include <map>

#include "text/utf8.h"

namespace {

#include "builtin_profiles.inc"

// Compares ranges instead of calling isalpha, so the locale has no say and the bytes of a
// multi-byte UTF-8 character are not letters.
bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// Widens byte by byte without decoding, so it is right for ASCII only. Callers check the
// characters first: names pass CheckName, CheckWord or the prefix test, and directions are digits.
std::u16string Wide(std::string_view ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

// Undoes Wide by dropping the high half of each unit, which loses nothing for names that were
// checked to be ASCII.
std::string Narrow(const std::u16string& ascii) {
    return std::string(ascii.begin(), ascii.end());
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Stops at ':' as well as at a blank, so "tag:" still gives the key "tag". A line with nothing
// before its colon gives an empty word.
std::string_view FirstWord(std::string_view s) {
    s = Trimmed(s);
    size_t end = s.find_first_of(" \t:");
    return s.substr(0, end);
}

// A number of 1 to 4 digits, no sign.
bool ReadNumber(std::string_view text, uint32_t& value) {
    // Four digits reach 9999 at most, so the sum below cannot overflow. Leading zeros count as
    // digits: "0004" is 4 and "00004" is refused. After a failure `value` may hold 0 or a partial
    // number, so test the result before using it.
    if (text.empty() || text.size() > 4) return false;
    value = 0;
    for (char c : text) {
        if (!IsAsciiDigit(c)) return false;
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    return true;
}

// Words the notation readers take before any button or group name.
bool IsReservedWord(std::string_view name, NotationFamily family) {
    static const char* const kAlways[] = {"xx", "dl", "delay", "whiff", "tk"};
    static const char* const kNumpad[] = {"qcf", "qcb", "dp", "rdp", "hcf", "hcb"};
    static const char* const kTekken[] = {"f",  "b",  "u",  "d",  "n",   "df",  "db",  "uf",
                                          "ub", "ws", "wr", "ss", "ssl", "ssr", "qcf", "qcb"};
    for (const char* w : kAlways)
        if (SameIgnoringCase(name, w)) return true;
    // The two families reserve different words, so "f" can name a button in numpad notation but
    // not in the other. CheckName therefore insists on the notation line first.
    if (family == NotationFamily::kNumpad) {
        for (const char* w : kNumpad)
            if (SameIgnoringCase(name, w)) return true;
    } else {
        for (const char* w : kTekken)
            if (SameIgnoringCase(name, w)) return true;
    }
    // x3 repeats, W12 waits: a button of either letter alone would make them ambiguous.
    if (name.size() == 1 && (Lower(name[0]) == 'x' || Lower(name[0]) == 'w')) return true;
    // Only a whole tail of digits makes a longer name reserved: "x3" and "W12" are refused, while
    // "WP" and "x3a" pass.
    if (name.size() > 1 && (name[0] == 'x' || name[0] == 'X' || name[0] == 'W' || name[0] == 'w')) {
        bool digits = true;
        for (size_t i = 1; i < name.size(); ++i) digits = digits && IsAsciiDigit(name[i]);
        if (digits) return true;
    }
    return false;
}

struct TimingName {
    const char* name;
    uint32_t ProfileTimings::*field;
};
// Timing searches this table and also builds its list of valid names from it, so a row added here
// is both accepted and shown in the message. The pointer to member says which field the row sets.
const TimingName kTimings[] = {
    {"tap", &ProfileTimings::tap},       {"step", &ProfileTimings::step},
    {"charge", &ProfileTimings::charge}, {"link", &ProfileTimings::link},
    {"cancel", &ProfileTimings::cancel}, {"chain", &ProfileTimings::chain},
    {"just", &ProfileTimings::just},     {"jump", &ProfileTimings::jump},
    {"delay", &ProfileTimings::delay},   {"crouch", &ProfileTimings::crouch},
    {"run", &ProfileTimings::run},       {"sidestep", &ProfileTimings::sidestep},
};

// The window lines: "window buffer 5", "window motion 236 step 11 button 11",
// "window dash 66 step 8", "window charge 4 6 hold 45 button 10". Frames are 0 to 999,999,999;
// a step, a hold and a "within" are at least 1. Empty `why`: the line is read.
constexpr uint32_t kMostWindowFrames = 999'999'999;

// On failure `value` keeps what it had and `why` gets the message; on success `why` is left alone,
// which is how ReadWindowLine tells the two apart.
bool ReadWindowFrames(std::string_view text, bool zeroAllowed, uint32_t& value, std::string& why) {
    if (!text.empty() && text[0] == '-') {
        why = "the window '" + std::string(text) + "' is negative";
        return false;
    }
    bool digits = !text.empty();
    for (char c : text) digits = digits && IsAsciiDigit(c);
    if (!digits) {
        why = "the window '" + std::string(text) + "' is no number of frames";
        return false;
    }
    uint64_t v = 0;
    for (char c : text) {
        v = v * 10 + static_cast<uint64_t>(c - '0');
        // Checked after each digit, so v never exceeds 9,999,999,999 and a text of any length is
        // refused long before 64 bits could overflow.
        if (v > kMostWindowFrames) {
            why = "the window " + std::string(text) + " is past 999,999,999 frames";
            return false;
        }
    }
    if (v == 0 && !zeroAllowed) {
        why = "the window is 0 frames, which no step can take: it is at least 1";
        return false;
    }
    value = static_cast<uint32_t>(v);
    return true;
}

bool ReadDirections(std::string_view text, std::vector<uint8_t>& directions, std::string& why) {
    // A full circle is written as the notation writes it, and played as it plays it.
    if (text == "360" || text == "720") text = text == "360" ? "63214789" : "6321478963214789";
    // The limit fits the longest expansion above: "720" becomes exactly 16 directions. The whole
    // text is checked before anything is appended, so a refused one leaves `directions` as it was.
    bool ok = !text.empty() && text.size() <= 16;
    for (char c : text) ok = ok && c >= '1' && c <= '9';
    if (!ok) {
        why = "'" + std::string(text) + "' is no motion: 1 to 16 lever directions 1 to 9";
        return false;
    }
    for (char c : text) directions.push_back(static_cast<uint8_t>(c - '0'));
    return true;
}

// Takes the words of the line with "window" itself in f[0]. A motion, dash or charge is put
// together in a local and added last, so a line that fails leaves `windows` unchanged.
void ReadWindowLine(const std::vector<std::string_view>& f, size_t line, ProfileWindows& windows,
                    std::string& why) {
    why.clear();
    // A bare "window" gives an empty word here, which matches no kind and ends in the message that
    // lists them.
    const std::string_view what = f.size() > 1 ? f[1] : std::string_view();
    // Buffer, late and just differ only in the field they set, so they share one path through this
    // pointer to member; null means the line is of another kind.
    uint32_t ProfileWindows::*single = nullptr;
    if (what == "buffer") single = &ProfileWindows::buffer;
    if (what == "late") single = &ProfileWindows::late;
    if (what == "just") single = &ProfileWindows::just;
    if (what == "first") {
        if (f.size() != 3 || (f[2] != "any" && f[2] != "counted")) {
            why = "window first takes any or counted, as in: window first any";
            return;
        }
        windows.firstAnyLength = f[2] == "any";
        windows.given = true;
        return;
    }
    if (single) {
        if (f.size() != 3) {
            why = "window " + std::string(what) + " takes FRAMES, as in: window " +
                  std::string(what) + " 5";
            return;
        }
        uint32_t v = 0;
        // Zero is allowed for these three. They have no check for a second line, so a later one
        // replaces the value of an earlier one.
        if (ReadWindowFrames(f[2], true, v, why)) windows.*single = v;
        windows.given = windows.given || why.empty();
        return;
    }
    WindowMotion m;
    m.line = line;
    size_t fields = 0;  // where the "KEY FRAMES" pairs start
    if (what == "motion" || what == "dash") {
        m.kind = what == "motion" ? WindowMotion::kMotion : WindowMotion::kDash;
        // The size test comes first and stops the call when DIGITS is missing. `why` is then still
        // empty and the usage message is set; otherwise the message from ReadDirections stays.
        if (f.size() < 3 || !ReadDirections(f[2], m.directions, why)) {
            if (why.empty())
                why = "window " + std::string(what) + " takes DIGITS, then its windows";
            return;
        }
        // "66" passes; "46" fails as two directions, "666" by its length, and "55" because 5 is
        // not taken as a dash direction. The size is tested first, so both elements exist when
        // they are compared.
        if (m.kind == WindowMotion::kDash &&
            (m.directions.size() != 2 || m.directions[0] != m.directions[1] ||
             m.directions[0] == 5)) {
            why = "a dash is one direction twice, as in: window dash 66 step 7";
            return;
        }
        // Keeps the text as typed, not the expanded directions, so messages show "360" as the line
        // has it. The check for duplicates below compares this spelling too.
        m.name = std::string(f[2]);
        fields = 3;
    } else if (what == "charge") {
        m.kind = WindowMotion::kCharge;
        // The order of these tests matters: one character each makes two directions once
        // ReadDirections succeeds, and only then may elements 0 and 1 be read. Whatever message it
        // set is replaced by the usage text below.
        if (f.size() < 4 || f[2].size() != 1 || f[3].size() != 1 ||
            !ReadDirections(std::string(f[2]) + std::string(f[3]), m.directions, why) ||
            m.directions[0] == 5 || m.directions[1] == 5 || m.directions[0] == m.directions[1]) {
            why =
                "window charge takes the direction held and the one let go to, as in: window "
                "charge 4 6 hold 45 button 10";
            return;
        }
        // "window charge 4 6" is named "[4]6", which sets the direction held apart from the one it
        // is released to.
        m.name = "[" + std::string(f[2]) + "]" + std::string(f[3]);
        fields = 4;
    } else {
        why = "'" + std::string(what) +
              "' is no window; the windows are buffer, late, just, first, motion, dash and "
              "charge";
        return;
    }
    // The size tests above make sure `fields` is not past the end, so the unsigned subtraction
    // cannot wrap. "window motion 236 step 11 button 11" has 7 words, 3 of them used, which leaves
    // 4 and so two pairs. An even rest is what lets the loop read f[i + 1].
    if ((f.size() - fields) % 2 != 0) {
        why = "a window is a word and its frames, as in: step 11";
        return;
    }
    for (size_t i = fields; i < f.size(); i += 2) {
        uint32_t WindowMotion::*field = nullptr;
        bool zeroAllowed = false;
        // Step and within belong to motions and dashes, button to motions and charges, hold to
        // charges alone. A word given for the wrong kind leaves `field` null and is refused with
        // the list for that kind. Only button may be 0.
        if (f[i] == "step" && m.kind != WindowMotion::kCharge) field = &WindowMotion::step;
        if (f[i] == "button" && m.kind != WindowMotion::kDash) {
            field = &WindowMotion::button;
            zeroAllowed = true;
        }
        if (f[i] == "within" && m.kind != WindowMotion::kCharge) field = &WindowMotion::within;
        if (f[i] == "hold" && m.kind == WindowMotion::kCharge) field = &WindowMotion::hold;
        if (!field) {
            why = "'" + std::string(f[i]) + "' is no window of a " + std::string(what) +
                  (m.kind == WindowMotion::kMotion ? " (step, button, within)"
                   : m.kind == WindowMotion::kDash ? " (step, within)"
                                                   : " (hold, button)");
            return;
        }
        if (!ReadWindowFrames(f[i + 1], zeroAllowed, m.*field, why)) return;
    }
    // ReadWindowFrames refused 0 for hold, step and within, so a value other than 0 means that the
    // line gave it. A motion or dash needs just one of its two.
    const bool complete = m.kind == WindowMotion::kCharge ? m.hold != 0 : m.step || m.within;
    if (!complete) {
        why = m.kind == WindowMotion::kCharge ? "a charge needs its hold, as in: hold 45"
                                              : "a motion needs its step or within, as in: step 11";
        return;
    }
    // The kind is compared as well as the name, so "66" may be given once as a motion and once as
    // a dash. The line kept in each entry is there for this message.
    for (const WindowMotion& other : windows.motions)
        if (other.name == m.name && other.kind == m.kind) {
            why = "the window of " + m.name + " is given already, on line " +
                  std::to_string(other.line);
            return;
        }
    windows.motions.push_back(m);
    windows.given = true;
}

// The state of one read. It refers to the caller's profile and error and so must not outlive them;
// settings go straight into the profile as their lines are read.
struct Reader {
    GameProfile& profile;
    ProfileError& error;
    size_t line = 0;
    bool nameSeen = false, notationSeen = false, skinSeen = false, aboutSeen = false;
    bool buttonsSeen = false;  // a button line, so the family can no longer change
    // The line each button or group name was given on, and the prefixes given, by their
    // names in lower case: looked up, not searched, so a long profile reads in linear time.
    std::map<std::string, size_t> namedOn{};
    std::map<std::string, size_t> prefixesGiven{};

    // Always returns false, so that a check can report and leave in one statement. It takes the
    // line number from `line`, which must therefore be up to date before a setting is read.
    bool Fail(std::string text) {
        error.line = line;
        // A NUL would end the message where it is printed.
        for (char& c : text)
            if (c == 0) c = '?';
        error.text = std::move(text);
        return false;
    }

    // Makes the key for namedOn and prefixesGiven. Lookups and insertions must both go through it,
    // or "LP" and "lp" would count as two names.
    static std::string Folded(std::string_view name) {
        std::string folded(name);
        for (char& c : folded) c = Lower(c);
        return folded;
    }

    // The line a button or group name was given on, or 0 when it is new.
    size_t NamedOn(std::string_view name) const {
        auto it = namedOn.find(Folded(name));
        return it == namedOn.end() ? 0 : it->second;
    }

    // Applies the rules that buttons and groups share; it records nothing, as the caller adds the
    // name to namedOn once the rest of its line is good. The first rule broken gives the message.
    bool CheckName(std::string_view name, const char* what) {
        bool ok = !name.empty() && name.size() <= 8;
        bool allDigits = true;
        for (char c : name) {
            ok = ok && (IsAsciiLetter(c) || IsAsciiDigit(c));
            allDigits = allDigits && IsAsciiDigit(c);
        }
        if (!ok)
            return Fail("'" + std::string(name) + "' is no " + what +
                        " name: a name is 1 to 8 letters and digits");
        // Has to come before the two checks below, which depend on the family: until the notation
        // line is read, profile.family is not what the profile asked for.
        if (!notationSeen)
            return Fail("the notation line comes before the " + std::string(what) + "s");
        if (allDigits && profile.family == NotationFamily::kNumpad)
            return Fail("'" + std::string(name) +
                        "' is all digits, which numpad notation reads as lever directions");
        if (IsReservedWord(name, profile.family))
            return Fail("'" + std::string(name) + "' is a word of the notation itself");
        // Zero can stand for a new name because lines are numbered from 1. Buttons and groups
        // share the map, so a group cannot take a button's name in any mix of case.
        if (size_t on = NamedOn(name))
            return Fail("'" + std::string(name) + "' is named already, on line " +
                        std::to_string(on));
        return true;
    }

    bool Button(const std::vector<std::string_view>& f) {
        if (f.size() != 4) return Fail("button takes NAME PANEL LETTER, as in: button LP 1 A");
        if (!CheckName(f[1], "button")) return false;
        uint32_t panel = 0;
        // The bound also keeps the shifts in Group and Mechanic within the 16 bits of a panel
        // mask.
        if (!ReadNumber(f[2], panel) || panel > 9)
            return Fail("the panel's button '" + std::string(f[2]) + "' is not 0 to 9");
        if (f[3].size() != 1 || f[3][0] < 'A' || f[3][0] > 'Z')
            return Fail("the letter '" + std::string(f[3]) + "' is not one capital A to Z");
        // Panel digits and letters are both unique in a profile. With panels 0 to 9 there can be
        // at most ten buttons, so a plain search is enough.
        for (const ProfileButton& b : profile.buttons) {
            if (b.panel == panel)
                return Fail("the panel's button " + std::to_string(panel) + " is " +
                            Narrow(b.name) + " already");
            if (b.letter == static_cast<char16_t>(f[3][0]))
                return Fail("the letter " + std::string(f[3]) + " is " + Narrow(b.name) +
                            " already");
        }
        ProfileButton b;
        b.name = Wide(f[1]);
        b.panel = static_cast<uint8_t>(panel);
        b.letter = static_cast<char16_t>(f[3][0]);
        namedOn[Folded(f[1])] = line;
        profile.buttons.push_back(b);
        buttonsSeen = true;
        return true;
    }

    // PLAYS is a list of buttons joined by '+', turned into a mask with one bit for each panel
    // digit. Buttons are matched in their exact case, so "lp" does not find LP.
    bool Group(const std::vector<std::string_view>& f, std::string note) {
        if (f.size() != 3)
            return Fail("group takes NAME PLAYS [: NOTE], as in: group PP LP+MP : PP is LP+MP");
        if (!CheckName(f[1], "group")) return false;
        ProfileGroup g;
        g.name = Wide(f[1]);
        g.note = std::move(note);
        std::string_view plays = f[2];
        while (!plays.empty()) {
            size_t plus = plays.find('+');
            std::string_view one = plays.substr(0, plus);
            const ProfileButton* found = nullptr;
            for (const ProfileButton& b : profile.buttons)
                if (Narrow(b.name) == one) found = &b;
            if (!found)
                return Fail("'" + std::string(one) +
                            "' in PLAYS is no button of this profile (a button comes before "
                            "the groups that play it)");
            // Bits are combined with OR, so naming a button twice changes nothing. With LP on
            // panel 1 and MP on panel 2, "LP+MP" gives 2 | 4 = 6.
            g.panels = static_cast<uint16_t>(g.panels | (1u << found->panel));
            if (plus == std::string_view::npos) break;
            plays.remove_prefix(plus + 1);
            // Without this test the loop would simply end and take "LP+" as LP. An empty name in
            // the middle, as in "LP++MP", is caught above because no button matches it.
            if (plays.empty()) return Fail("PLAYS ends with '+'");
        }
        namedOn[Folded(f[1])] = line;
        profile.groups.push_back(g);
        return true;
    }

    bool Prefix(const std::vector<std::string_view>& f, std::string note) {
        // The word "jump" counts as the marker only when a direction follows it. "prefix j. jump"
        // has three words and gets the usage message rather than a complaint about its direction.
        const bool jump = f.size() == 4 && f[2] == "jump";
        if (f.size() != (jump ? 4u : 3u) || (f.size() == 3 && f[2] == "jump"))
            return Fail("prefix takes NAME DIRECTION or NAME jump DIRECTION, as in: prefix cr. 2");
        std::string_view name = f[1];
        bool ok = name.size() >= 2 && name.size() <= 8 && name.back() == '.';
        for (size_t i = 0; ok && i + 1 < name.size(); ++i) ok = IsAsciiLetter(name[i]);
        if (!ok) return Fail("'" + std::string(name) + "' is no prefix: 1 to 7 letters and a '.'");
        // Looks up and records in one step, before the direction is checked. That does no harm,
        // since any failure further down ends the whole read.
        if (!prefixesGiven.emplace(Folded(name), line).second)
            return Fail("the prefix " + std::string(name) + " is given already");
        uint32_t direction = 0;
        std::string_view d = f[jump ? 3 : 2];
        if (!ReadNumber(d, direction) || direction < 1 || direction > 9)
            return Fail("the direction '" + std::string(d) + "' is not 1 to 9");
        ProfilePrefix p;
        p.name = Wide(name);
        p.direction = static_cast<uint8_t>(direction);
        p.jump = jump;
        p.note = std::move(note);
        profile.prefixes.push_back(p);
        return true;
    }

    // A tag or mechanic name: 1 to 16 letters, digits, '!', '_' and '-', no button's name.
    bool CheckWord(std::string_view name, const char* what) {
        // Unlike CheckName, this compares in exact case and searches the lists as read so far, so
        // a tag "lp" may stand beside a button LP.
        bool ok = !name.empty() && name.size() <= 16;
        for (char c : name)
            ok = ok && (IsAsciiLetter(c) || IsAsciiDigit(c) || c == '!' || c == '_' || c == '-');
        if (!ok)
            return Fail("'" + std::string(name) + "' is no " + what +
                        " name: a name is 1 to 16 letters, digits, '!', '_' and '-'");
        for (const ProfileButton& b : profile.buttons)
            if (Narrow(b.name) == name)
                return Fail("'" + std::string(name) + "' is a button of this profile already");
        for (const ProfileGroup& g : profile.groups)
            if (Narrow(g.name) == name)
                return Fail("'" + std::string(name) + "' is a group of this profile already");
        for (const ProfileTag& t : profile.tags)
            if (Narrow(t.name) == name) return Fail("'" + std::string(name) + "' is a tag already");
        return true;
    }

    bool Tag(const std::vector<std::string_view>& f, std::string note) {
        if (f.size() != 2) return Fail("tag takes NAME [: NOTE], as in: tag CH : a counter hit");
        if (!CheckWord(f[1], "tag")) return false;
        // Mechanics are checked here and not in CheckWord because a mechanic's name may rightly
        // appear twice, once plain and once with "cancel".
        for (const ProfileMechanic& m : profile.mechanics)
            if (Narrow(m.name) == f[1])
                return Fail("'" + std::string(f[1]) + "' is a mechanic already");
        profile.tags.push_back(ProfileTag{Wide(f[1]), std::move(note)});
        return true;
    }

    // Each INPUT word becomes one part: leading digits are its directions, the names joined by '+'
    // its buttons. "66" has directions only, "LP+MP" buttons only, and "6+LP" both.
    bool Mechanic(const std::vector<std::string_view>& f, std::string note) {
        const bool cancel = f.size() > 2 && f[2] == "cancel";
        const size_t first = cancel ? 3 : 2;
        if (f.size() <= first)
            return Fail("mechanic takes NAME [cancel] INPUT... [: NOTE], as in: mechanic DR 66");
        if (!CheckWord(f[1], "mechanic")) return false;
        ProfileMechanic m;
        m.name = Wide(f[1]);
        m.afterCancel = cancel;
        m.note = std::move(note);
        // The plain form and the cancel form are separate entries, so "mechanic DR 66" and
        // "mechanic DR cancel 66" can both be given, each once.
        for (const ProfileMechanic& other : profile.mechanics)
            if (other.name == m.name && other.afterCancel == cancel)
                return Fail("the mechanic " + std::string(f[1]) + " is given already");
        for (size_t i = first; i < f.size(); ++i) {
            std::string_view input = f[i];
            MechanicPart part;
            size_t digits = 0;
            while (digits < input.size() && input[digits] >= '1' && input[digits] <= '9') ++digits;
            part.directions = Wide(input.substr(0, digits));
            input.remove_prefix(digits);
            // Between directions and buttons a '+' is required: "6+LP" goes on with "LP", while
            // "6LP" is refused.
            if (!input.empty() && digits) {
                if (input[0] != '+') return Fail("'" + std::string(f[i]) + "' is no input");
                input.remove_prefix(1);
            }
            while (!input.empty()) {
                const size_t plus = input.find('+');
                const std::string_view one = input.substr(0, plus);
                const ProfileButton* found = nullptr;
                for (const ProfileButton& b : profile.buttons)
                    if (Narrow(b.name) == one) found = &b;
                if (!found)
                    return Fail("'" + std::string(one) +
                                "' in the mechanic is no button of this profile");
                part.panels = static_cast<uint16_t>(part.panels | (1u << found->panel));
                if (plus == std::string_view::npos) break;
                input.remove_prefix(plus + 1);
            }
            if (part.directions.empty() && !part.panels)
                return Fail("'" + std::string(f[i]) + "' is no input");
            m.parts.push_back(part);
        }
        profile.mechanics.push_back(std::move(m));
        return true;
    }

    bool Timing(const std::vector<std::string_view>& f) {
        if (f.size() != 3) return Fail("timing takes NAME TICKS, as in: timing tap 4");
        for (const TimingName& t : kTimings) {
            if (f[1] != t.name) continue;
            uint32_t ticks = 0;
            if (!ReadNumber(f[2], ticks) || ticks < 1)
                return Fail("the ticks '" + std::string(f[2]) + "' are not 1 to 9999");
            // A timing line may come again; the last one read sets the value.
            profile.timings.*t.field = ticks;
            return true;
        }
        std::string names;
        for (const TimingName& t : kTimings)
            names += (names.empty() ? "" : ", ") + std::string(t.name);
        return Fail("'" + std::string(f[1]) + "' is no timing; the timings are " + names);
    }

    bool Once(bool& seen, const char* what) {
        if (seen) return Fail(std::string(what) + " is given twice");
        seen = true;
        return true;
    }

    // Reads one line without its '\n'. The steps depend on their order: the comment goes first,
    // then about and source take the rest of the line whole, and only then are the note and the
    // words split off.
    bool Line(std::string_view text) {
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        // A '#' starts a comment anywhere in the line, so no about, source or note text can
        // contain one.
        size_t hash = text.find('#');
        if (hash != std::string_view::npos) text = text.substr(0, hash);
        // The converted text is thrown away; the call only tests the bytes. Those after a '#' are
        // already gone and are not tested.
        std::u16string check;
        if (!Utf8ToUtf16(text, check)) return Fail("the line is not UTF-8");
        const std::string_view key = FirstWord(text);
        // Comes before the split at ':' so that the text may hold colons. The key is the first
        // word of the line, so find lands on it and 5 steps past it.
        if (key == "about") {
            if (!Once(aboutSeen, "about")) return false;
            profile.about = std::string(Trimmed(text.substr(text.find("about") + 5)));
            return true;
        }
        if (key == "source") {
            // There is no flag for source: the stored text itself is the mark, so a source line
            // with nothing after it does not count as given.
            if (!profile.source.empty()) return Fail("source is given twice");
            profile.source = std::string(Trimmed(text.substr(text.find("source") + 6)));
            return true;
        }
        std::string note;
        // Splits at the first colon only; later ones stay in the note.
        size_t colon = text.find(':');
        if (colon != std::string_view::npos) {
            note = std::string(Trimmed(text.substr(colon + 1)));
            text = text.substr(0, colon);
        }
        // These views point into the caller's text and last no longer than it does, so whatever
        // the profile keeps is copied into its own strings.
        std::vector<std::string_view> f;
        for (size_t i = 0; i < text.size();) {
            while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
            size_t start = i;
            while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
            if (i > start) f.push_back(text.substr(start, i - start));
        }
        if (f.empty()) {
            if (colon != std::string_view::npos) return Fail("a note follows no setting");
            return true;
        }
        if (colon != std::string_view::npos && key != "group" && key != "prefix" && key != "tag" &&
            key != "mechanic")
            return Fail("only group, prefix, tag and mechanic lines take a ': NOTE'");
        // From here on a colon has already been refused for lines that take no note, so `note`
        // matters only to the four settings it is passed to.
        if (key == "name") {
            if (!Once(nameSeen, "name")) return false;
            bool ok = f.size() == 2 && f[1].size() <= 32;
            // Walks an empty view when the word count or length is wrong, so f[1] is not touched
            // if it does not exist.
            for (char c : ok ? f[1] : std::string_view())
                ok = ok && (IsAsciiLetter(c) || IsAsciiDigit(c) || c == '-' || c == '_');
            if (!ok)
                return Fail("name takes one word of letters, digits, '-' and '_' (at most 32)");
            profile.name = std::string(f[1]);
            return true;
        }
        if (key == "notation") {
            // One notation line at most, together with the check in CheckName that it came first,
            // means that no button or group is ever judged by two families.
            if (!Once(notationSeen, "notation")) return false;
            if (f.size() == 2 && f[1] == "numpad") {
                profile.family = NotationFamily::kNumpad;
            } else if (f.size() == 2 && f[1] == "tekken") {
                profile.family = NotationFamily::kTekken;
            } else {
                return Fail("notation is numpad or tekken");
            }
            return true;
        }
        if (key == "skin") {
            if (!Once(skinSeen, "skin")) return false;
            if (f.size() != 2) return Fail("skin takes one name");
            profile.skin = std::string(f[1]);
            return true;
        }
        if (key == "button") return Button(f);
        if (key == "group") return Group(f, std::move(note));
        if (key == "prefix") return Prefix(f, std::move(note));
        if (key == "timing") return Timing(f);
        if (key == "tag") return Tag(f, std::move(note));
        if (key == "mechanic") return Mechanic(f, std::move(note));
        if (key == "optional") {
            if (f.size() != 2 || (f[1] != "play" && f[1] != "skip"))
                return Fail("optional is play or skip");
            // May be repeated; the last line wins.
            profile.optionalPlayed = f[1] == "play";
            return true;
        }
        if (key == "window") {
            std::string why;
            ReadWindowLine(f, line, profile.windows, why);
            // ReadWindowLine knows nothing of the Reader, so its message is turned into a failure
            // here, where the line number is added.
            return why.empty() || Fail(why);
        }
        return Fail("'" + std::string(key) +
                    "' is no setting; the settings are name, about, source, notation, skin, "
                    "button, group, prefix, tag, mechanic, optional, timing and window");
    }
};

}  // namespace

// Starts by clearing both outputs. On failure the profile holds whatever the earlier lines set, so
// it is of use only when the result is true.
bool ReadGameProfile(std::string_view text, GameProfile& profile, ProfileError& error) {
    profile = GameProfile{};
    error = ProfileError{};
    Reader reader{profile, error};
    // A byte order mark, as some editors save UTF-8, is no part of the first line.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    while (!text.empty() || reader.line == 0) {
        ++reader.line;
        size_t end = text.find('\n');
        std::string_view one = text.substr(0, end);
        if (!reader.Line(one)) return false;
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    reader.line = 0;
    if (!reader.nameSeen) return reader.Fail("the profile has no name line");
    if (!reader.notationSeen) return reader.Fail("the profile has no notation line");
    if (profile.buttons.empty()) return reader.Fail("the profile has no button line");
    // Waits until the end because the name line may come anywhere, even after the buttons.
    if (!reader.skinSeen) profile.skin = profile.name;
    return true;
}

const std::vector<BuiltinProfile>& BuiltinProfiles() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<BuiltinProfile> profiles(std::begin(kBuiltinProfileTexts),
                                                      std::end(kBuiltinProfileTexts));
    return profiles;
}

// The name must match in exact case. If none does, `profile` is left untouched. False can also
// mean that the text found did not read; its message is dropped here.
bool FindBuiltinProfile(std::string_view name, GameProfile& profile) {
    for (const BuiltinProfile& p : BuiltinProfiles()) {
        if (name != p.name) continue;
        ProfileError error;
        return ReadGameProfile(p.text, profile, error);
    }
    return false;
}

std::string BuiltinProfileNames() {
    std::string names;
    for (const BuiltinProfile& p : BuiltinProfiles()) {
        if (!names.empty()) names += ", ";
        names += p.name;
    }
    return names;
}
