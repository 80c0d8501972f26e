// Notation as the community pages write it, family by family: the tables hold the constructs
// of each family's reference (its notation page's own table), with what they play; the
// property test mixes the words, tags and commentary those pages write between known moves
// and checks that they press nothing and move nothing, each with a note at its column.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "script/command_writer.h"
#include "script/event_list.h"
#include "script/notation.h"
#include "test_text.h"
#include "text/utf8.h"

namespace {

std::u16string U16(const std::string& utf8) {
    std::u16string out;
    EXPECT_TRUE(Utf8ToUtf16(utf8, out));
    return out;
}

NotationTranslation Translate(const std::string& profile, const std::string& line) {
    GameProfile p;
    EXPECT_TRUE(FindBuiltinProfile(profile, p)) << profile;
    NotationTranslation t;
    TranslateNotation(p, U16(line), t);
    return t;
}

// What a command plays: its Let clause, waits and keys, without title or captions.
std::string Plays(const std::u16string& command) {
    static ScriptContext context;
    EXPECT_EQ(ParseScript(context, command.c_str()), 0) << context.errorText;
    std::vector<Event> kept;
    for (const Event* e = context.head; e; e = e->next)
        if (e->kind == Let || e->kind == Wait || e->kind == Key) kept.push_back(*e);
    for (size_t i = 0; i < kept.size(); ++i)
        kept[i].next = i + 1 < kept.size() ? &kept[i + 1] : nullptr;
    const std::string out = ToUtf8(WriteCommand(kept.empty() ? nullptr : &kept[0]));
    ClearEvents(context);
    return out;
}

std::string Notes(const NotationTranslation& t) {
    std::string out;
    for (const NotationNote& n : t.notes) out += std::to_string(n.column) + ": " + n.text + "\n";
    return out;
}

struct FamilyCase {
    const char* profile;
    const char* line;
    const char* plays;  // the Let clause, waits and keys
    const char* note;   // a note the line must give, "COLUMN: start of its text"; "" for none
};

const FamilyCase kFamilies[] = {
    // SuperCombo's SF6 notation: numpad directions, LP..HK, xx for a cancel, DR and the tags.
    {"sf6", "PC 2HP", "(C3) 2+C [2] c", "1: 'PC': a punish counter, no input"},
    {"sf6", "PDR 5MP", "(B2) 5+B [2] b", "1: 'PDR': after a parry drive rush"},
    {"sf6", "2MK xx DR 5HP", "(C3 E5) 2+E [2] e [4] 6 5 6 [13] 5+C [2] c",
     "8: 'DR': played as 66 (Drive Rush after a cancel"},
    {"sf6", "5MP, DR 5HP", "(B2 C3 E5) 5+B [2] b [9] 5+B+E [2] b+e [2] 6 5 6 [13] 5+C [2] c",
     "6: 'DR': played as 5+MP+MK 66"},
    {"sf6", "DR~5HP", "(B2 C3 E5) 5+B+E [2] b+e [2] 6 5 6 [6] 5+C [2] c", ""},
    {"sf6", "5MP * 3", "(B2) 5+B [2] b [9] 5+B [2] b [9] 5+B [2] b", ""},
    {"sf6", "5MP x3", "(B2) 5+B [2] b [9] 5+B [2] b [9] 5+B [2] b", ""},
    {"sf6", "2MKxx236HP", "(C3 E5) 2+E [2] e [4] 2 3 6+C [2] c", ""},
    {"sf6", "8j.HP", "(C3) 8 [28] C [2] c", ""},
    {"sf6", "nj.HP", "(C3) 8 [28] C [2] c", "1: nj. is a neutral jump (8)"},
    {"sf6", "236HP (Corner carry, 3120)", "(C3) 2 3 6+C [2] c",
     "7: '(Corner carry, 3120)' is commentary, no input: skipped"},
    {"sf6", "236HP 3120", "(C3) 2 3 6+C [2] c", "7: '3120' is a number, no input: skipped"},
    {"sf6", "5LP 1 bar", "(A1) 5+A [2] a", "5: '1' is a number, no input: skipped"},
    {"sf6", "CH 5HP (whiff)", "(C3) 5+C [2] c", "1: 'CH': a counter hit, no input"},
    {"sf6", "Parry", "(B2 E5) B+E [2] b+e", ""},
    // Dustloop's notation: c. is close, j. hj. sj., jc hjc sjc dc IAD adc and the cancels.
    {"anime", "c.S hjc j.S", "(S2) 5+S [2] s [9] 2 9 [13] S [2] s", "5: 'hjc': played as 29"},
    {"anime", "5H > sjc j.S", "(S2 H3) 5+H [2] h [2] 2 9 [13] S [2] s", ""},
    {"anime", "2H > dc c.S", "(S2 H3) 2+H [2] h [2] 6 5 6 [13] 5+S [2] s", ""},
    {"anime", "Starter > 5K > Ender", "(K1) 5+K [2] k", "1: 'Starter': stands for any starter"},
    {"anime", "j.S /land 2K", "(K1 S2) 9 [23] S [2] s [9] 2+K [2] k", "5: '/land': the jump lands"},
    {"anime", "c.S(2-3) > 2H", "(S2 H3) 5+S [2] s [2] 2+H [2] h", "4: '(2-3)' counts hits"},
    {"anime", "[2S > 5K] x1~3", "(K1 S2) 2+S [2] s [2] 5+K [2] k", "11: 'x1~3': a range"},
    {"anime", "5K (2 hits) > 5D", "(K1 D6) 5+K [2] k [2] 5+D [2] d", ""},
    {"anime", "5K > RC", "(K1 S2 P4) 5+K [2] k [2] K+S+P [2] k+s+p", ""},
    {"ggst", "c.S > 2H > jc j.H", "(S2 H3) 5+S [2] s [2] 2+H [2] h [2] 9 [13] H [2] h", ""},
    {"granblue", "c.M > 5U", "(M2 U6) 5+M [2] m [2] 5+U [2] u", "1: c. is read as close"},
    {"blazblue", "c.C > 5D > RC", "(A4 B1 C2 D3) 5+C [2] c [2] 5+D [2] d [2] A+B+C [2] a+b+c", ""},
    // KOF pages: c. is crouching in KOF 2002's, P and K any punch or kick, (C) a tag.
    {"kof2002", "c.B > 236A", "(A4 B1) 2+B [2] b [2] 2 3 6+A [2] a", "1: c. is read as crouching"},
    {"kof2002", "5C (C) 236A", "(A4 C2) 5+C [2] c [8] 2 3 6+A [2] a", "4: '(C)': a move in"},
    {"kofxv", "qcf+P", "(A4) 2 3 6+A [2] a", "5: P (any punch) is played as A"},
    {"kofxv", "hop D, cl.C", "(C2 D3) 9 [28] D [2] d [8] 5+C [2] c", "1: 'hop': the move after"},
    {"ggst", "Throw > 66", "(D6) 6+D [2] d [2] 6 5 6", "1: 'Throw': played as 6+D"},
    {"kofxv", "cl.C > f.B", "(B1 C2) 5+C [2] c [2] 5+B [2] b", ""},
    {"kofxv", "f+A, B+D", "(A4 B1 D3) 6+A [2] a [8] 5+B+D [2] b+d", ""},
    {"blazblue", "623C (OD)", "(C2) 6 2 3+C [2] c", "6: '(OD)': a state of the combo"},
    // No button is pressed together with itself: DD is a word (a Distortion Drive).
    {"blazblue", "632146C DD", "(C2) 6 3 2 1 4 6+C [2] c", "9: 'DD': a Distortion Drive"},
    {"sf6", "Jump-in HP, 2LP", "(A1 C3) 9 [28] C [2] c [9] 2+A [2] a", "1: 'Jump-in'"},
    {"sf6", "2MK > 214K/623P", "(D4 E5) 2+E [2] e [4] 2 1 4+D [2] d",
     "11: '/623P': an alternative"},
    {"snk", "CH j.CD", "(C2 D3) 9 [28] C+D [2] c+d", "1: 'CH': a counter hit, no input"},
    // Wavu Wiki's notation: # same tick, capitals held a tick before the button, < a delay,
    // * and ^ held, ~ at once, (x3) a repeat, [N] the damage, stances written onto moves.
    {"tekken", "f,n,df#2", "(B2) 6 5 3+B [1] 5+b", ""},
    {"tekken", "f,F+2", "(B2) 6 5 6 6+B [1] b", ""},
    {"tekken", "d,D/B+4", "(D5) 2 1 1+D [1] d", ""},
    {"tekken", "[42] df+1,2", "(A1 B2) 3+A [1] 5+a [10] B [1] b", "1: '[42]': figures"},
    {"tekken", "1<2", "(A1 B2) A [1] a [20] B [1] b", "2: '<': a delayed link"},
    {"tekken", "1^", "(A1) A [43] a", "2: '^': the buttons held 45 ticks"},
    {"tekken", "1~2", "(A1 B2) A B [0] a b", ""},
    {"tekken", "1,2(x2)", "(A1 B2) A [1] a [10] B [1] b [10] A [1] a [10] B [1] b", ""},
    {"tekken", "1,2 (x2)", "(A1 B2) A [1] a [10] B [1] b [10] A [1] a [10] B [1] b", ""},
    {"tekken", "FC.df+1", "(A1) 3+A [1] 5+a", "1: 'FC': fully crouched"},
    {"tekken", "ff+4", "(D5) 6 5 6+D [1] d", "1: 'ff': played as 66"},
    {"tekken", "dash 1", "(A1) 6 5 6 [13] 5+A [1] a", "1: 'dash': played as 66"},
    {"tekken", "CH b+4 W!", "(D5) 4+D [1] 5+d", "8: 'W!': an annotation of the hit"},
    {"tekken", "(1,2),1", "(A1 B2) A [1] a [10] B [1] b [10] A [1] a", "1: '(1,2)': moves"},
    {"tekken8", "SEN.3", "(C4) C [1] c", "1: 'SEN': a stance"},
    {"tekken8", "SS.2", "(B2) 2 5 [8] B [1] b", "1: ss: the sidestep's tap"},
    {"tekken8", "H.2+3", "(B2 C4) B+C [1] b+c", "1: 'H': in Heat"},
    {"tekken8", "iws4", "(D5) 2 5+D [1] d", "1: iws: crouching 1 tick only"},
};

TEST(NotationFamilies, EachConstructOfTheReferencesPlaysAsItMeans) {
    for (const FamilyCase& c : kFamilies) {
        SCOPED_TRACE(std::string(c.profile) + ": " + c.line);
        const NotationTranslation t = Translate(c.profile, c.line);
        ASSERT_FALSE(t.failed) << t.errorColumn << ": " << t.errorText;
        EXPECT_EQ(Plays(t.command), c.plays);
        if (*c.note) {
            EXPECT_NE(Notes(t).find(c.note), std::string::npos) << Notes(t);
        }
    }
}

// Known moves of each family, each whole.
std::vector<std::string> KnownMoves(const GameProfile& p) {
    std::vector<std::string> moves;
    if (p.family == NotationFamily::kTekken) {
        for (const char* m :
             {"1", "2", "3", "4", "df+1", "b+2", "1+2", "d/f+4", "f,F+2", "ws4", "u/f+3", "d+1+2"})
            moves.push_back(m);
        return moves;
    }
    for (const ProfileButton& b : p.buttons) {
        const std::string name(b.name.begin(), b.name.end());
        for (const char* d : {"5", "2", "6", "236", "623", "214"}) moves.push_back(d + name);
    }
    return moves;
}

// What the pages write that is no input, with nothing after it that could read with it.
std::vector<std::string> Noise(const GameProfile& p) {
    std::vector<std::string> words = {
        "Starter", "Ender", "Any", "T!", "W!", "3120", "(whiff)", "(Corner carry, 3120)", "(fast)"};
    if (p.family == NotationFamily::kTekken) words.push_back("[42]");
    for (const ProfileTag& t : p.tags) words.emplace_back(t.name.begin(), t.name.end());
    return words;
}

TEST(NotationFamilies, WordsTagsAndCommentaryPressNothingInEveryProfile) {
    std::mt19937 rng(4242);
    for (const BuiltinProfile& b : BuiltinProfiles()) {
        GameProfile p;
        ASSERT_TRUE(FindBuiltinProfile(b.name, p));
        SCOPED_TRACE(b.name);
        const std::vector<std::string> moves = KnownMoves(p), noise = Noise(p);
        const bool tekken = p.family == NotationFamily::kTekken;
        const char* const separators[] = {" > ", ", ", " xx "};
        for (int round = 0; round < 200; ++round) {
            std::string clean, noisy;
            std::vector<size_t> noiseAt;  // the units of the noisy line where noise stands
            const size_t count = 1 + rng() % 6;
            for (size_t i = 0; i < count; ++i) {
                if (i > 0) {
                    const std::string sep = tekken ? ", " : separators[rng() % 3];
                    clean += sep;
                    noisy += sep;
                }
                if (rng() % 2) {
                    noiseAt.push_back(noisy.size());
                    noisy += noise[rng() % noise.size()] + " ";
                }
                const std::string& move = moves[rng() % moves.size()];
                clean += move;
                noisy += move;
                if (rng() % 4 == 0) {
                    noiseAt.push_back(noisy.size());
                    noisy += rng() % 2 ? "(2)" : "(2-3)";
                }
            }
            if (rng() % 2) {
                noisy += " ";
                noiseAt.push_back(noisy.size());
                noisy += noise[rng() % noise.size()];
            }
            const NotationTranslation a = Translate(b.name, clean), t = Translate(b.name, noisy);
            ASSERT_FALSE(a.failed) << clean << ": " << a.errorText;
            ASSERT_FALSE(t.failed) << noisy << ": " << t.errorText;
            EXPECT_EQ(Plays(t.command), Plays(a.command)) << clean << "\n" << noisy;
            for (size_t unit : noiseAt) {
                bool noted = false;
                for (const NotationNote& n : t.notes) noted = noted || n.unit == unit;
                EXPECT_TRUE(noted) << noisy << " at " << unit + 1 << "\n" << Notes(t);
            }
        }
    }
}

}  // namespace

namespace {

TEST(NotationTitles, TheTitleIsWhatTheStripShowsWhole) {
    GameProfile sf6;
    ASSERT_TRUE(FindBuiltinProfile("sf6", sf6));
    // A strip of 14 units, whatever they are.
    NotationTitle measured;
    measured.fits = [](std::u16string_view t, void*) { return t.size() <= 14; };
    NotationTitle given;
    given.kind = NotationTitle::Kind::kGiven;
    given.text = u"Ryu \"BnB\"";
    NotationTitle none;
    none.kind = NotationTitle::Kind::kNone;
    struct Case {
        const NotationTitle* title;
        const char* line;
        const char* starts;  // the command's start
    } cases[] = {
        {&measured, "5LP > 2MP", "\"5LP > 2MP\" (A1 B2)"},
        {&measured, "2LP 2LP > 5MP xx 236HP", "\"2LP 2LP > 5MP\xE2\x80\xA6\" (A1 B2 C3)"},
        // The first move alone when even it does not fit: the strip clips it.
        {&measured, "236236HP+HK+LK+MK", "\"236236HP+HK+LK+MK\" (C3 D4 E5 F6)"},
        {&given, "5LP", "\"Ryu \\\"BnB\\\"\" (A1)"},
        {&none, "5LP", "(A1) #FFD040"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        NotationTranslation t;
        TranslateNotation(sf6, U16(c.line), t, *c.title);
        ASSERT_FALSE(t.failed) << t.errorText;
        EXPECT_EQ(ToUtf8(t.command).substr(0, std::strlen(c.starts)), c.starts);
    }
}

}  // namespace
