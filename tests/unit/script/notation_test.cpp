#include "script/notation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "script/event_list.h"
#include "test_text.h"
#include "text/utf8.h"

namespace {

GameProfile Profile(const char* name) {
    GameProfile p;
    EXPECT_TRUE(FindBuiltinProfile(name, p)) << name;
    return p;
}

std::u16string U16(const std::string& utf8) {
    std::u16string out;
    EXPECT_TRUE(Utf8ToUtf16(utf8, out));
    return out;
}

// The notes as "COLUMN: TEXT" lines.
std::string Notes(const NotationTranslation& t) {
    std::string out;
    for (const NotationNote& n : t.notes) out += std::to_string(n.column) + ": " + n.text + "\n";
    return out;
}

// What every translation must be: a command that the program's parser takes, that fits the
// command box, with its notes inside the line.
void ExpectPlayable(const NotationTranslation& t, size_t lineUnits) {
    ASSERT_FALSE(t.failed) << t.errorColumn << ": " << t.errorText;
    static ScriptContext context;
    EXPECT_EQ(ParseScript(context, t.command.c_str()), 0) << context.errorText;
    ClearEvents(context);
    EXPECT_LE(To932(t.command).size(), kCommandBytes);
    for (const NotationNote& n : t.notes) EXPECT_LE(n.unit, lineUnits);
}

NotationTranslation Translate(const char* profile, const std::string& line) {
    NotationTranslation t;
    TranslateNotation(Profile(profile), U16(line), t);
    return t;
}

struct CommandCase {
    const char* profile;
    const char* notation;
    const char* command;
};

// Ticks: a key run lasts one tick and [n] n + 1, so a state that lasts g ticks before the
// next input is followed by [g - 2]. sf6's timings: tap 4, step 1, charge 45, link 15,
// cancel 10, chain 8, jump 30, delay 10.
const CommandCase kNumpad[] = {
    // Lever digits: the last with the buttons, one step apart; 5 is neutral.
    {"sf6", "5LP", R"~("5LP" (A1) #FFD040 "5LP" 5+A [2] a)~"},
    {"sf6", "2MP", R"~("2MP" (B2) #FFD040 "2MP" 2+B [2] b)~"},
    {"sf6", "6HP", R"~("6HP" (C3) #FFD040 "6HP" 6+C [2] c)~"},
    {"sf6", "236HP", R"~("236HP" (C3) #FFD040 "236HP" 2 3 6+C [2] c)~"},
    {"sf6", "623LP", R"~("623LP" (A1) #FFD040 "623LP" 6 2 3+A [2] a)~"},
    {"sf6", "41236HK", R"~("41236HK" (F6) #FFD040 "41236HK" 4 1 2 3 6+F [2] f)~"},
    {"sf6", "360P", R"~("360P" (A1) #FFD040 "360P" 6 3 2 1 4 7 8 9+A [2] a)~"},
    {"sf6", "720PPP",
     R"~("720PPP" (A1 B2 C3) #FFD040 "720PPP" 6 3 2 1 4 7 8 9 6 3 2 1 4 7 8 9+A+B+C [2] a+b+c)~"},
    // A direction twice is a double tap, through neutral.
    {"sf6", "22", R"~("22" #FFD040 "22" 2 5 2)~"},
    {"sf6", "66", R"~("66" #FFD040 "66" 6 5 6)~"},
    // Motion names, in any case, with '+' or not.
    {"sf6", "qcf+HP", R"~("qcf+HP" (C3) #FFD040 "qcf+HP" 2 3 6+C [2] c)~"},
    {"sf6", "QCB HK", R"~("QCB HK" (F6) #FFD040 "QCB HK" 2 1 4+F [2] f)~"},
    {"sf6", "dp+LP", R"~("dp+LP" (A1) #FFD040 "dp+LP" 6 2 3+A [2] a)~"},
    {"sf6", "rdp+LK", R"~("rdp+LK" (D4) #FFD040 "rdp+LK" 4 2 1+D [2] d)~"},
    {"sf6", "hcf+HP", R"~("hcf+HP" (C3) #FFD040 "hcf+HP" 4 1 2 3 6+C [2] c)~"},
    {"sf6", "hcb+MK", R"~("hcb+MK" (E5) #FFD040 "hcb+MK" 6 3 2 1 4+E [2] e)~"},
    // Prefixes, each a lever of the profile's.
    {"sf6", "st.HP", R"~("st.HP" (C3) #FFD040 "st.HP" 5+C [2] c)~"},
    {"sf6", "cr.MK", R"~("cr.MK" (E5) #FFD040 "cr.MK" 2+E [2] e)~"},
    {"sf6", "c.MK", R"~("c.MK" (E5) #FFD040 "c.MK" 2+E [2] e)~"},
    {"sf6", "f.HP", R"~("f.HP" (C3) #FFD040 "f.HP" 5+C [2] c)~"},
    {"anime", "c.S", R"~("c.S" (S2) #FFD040 "c.S" 5+S [2] s)~"},
    // j.: a jump (9) 30 ticks before the press; the air moves after it need no other.
    {"sf6", "j.HP", R"~("j.HP" (C3) #FFD040 "j.HP" 9 [28] C [2] c)~"},
    {"sf6", "j.2HP", R"~("j.2HP" (C3) #FFD040 "j.2HP" 9 [28] 2+C [2] c)~"},
    {"anime", "j.K > j.S",
     R"~("j.K > j.S" (K1 S2) #FFD040 "j.K" 9 [23] K [2] k [2] #90D0FF "j.S" S [2] s)~"},
    {"sf6", "j.HP, 5LP",
     R"~("j.HP, 5LP" (A1 C3) #FFD040 "j.HP" 9 [28] C [2] c [9] #90D0FF "5LP" 5+A [2] a)~"},
    // Held and let go: [X] and ]X[, exactly as long as stated.
    {"sf6", "[HP] 30f ]HP[", R"~("[HP] 30f ]HP[" (C3) #FFD040 "[HP]" C [28] #90D0FF "]HP[" c)~"},
    {"sf6", "236[P], ]P[", R"~("236[P], ]P[" (A1) #FFD040 "236[P]" 2 3 6+A [13] #90D0FF "]P[" a)~"},
    // Charge: the profile's 45 ticks, or the ticks stated right after it.
    {"sf6", "[4]6P", R"~("[4]6P" (A1) #FFD040 "[4]6P" 4 [43] 6+A [2] a)~"},
    {"sf6", "[2]8K", R"~("[2]8K" (D4) #FFD040 "[2]8K" 2 [43] 8+D [2] d)~"},
    {"sf6", "[4]30f 6HP", R"~("[4]30f 6HP" (C3) #FFD040 "[4]30f 6HP" 4 [28] 6+C [2] c)~"},
    // Together.
    {"sf6", "LP+LK", R"~("LP+LK" (A1 D4) #FFD040 "LP+LK" A+D [2] a+d)~"},
    {"sf6", "2LP + LK", R"~("2LP + LK" (A1 D4) #FFD040 "2LP + LK" 2+A+D [2] a+d)~"},
    // Between moves: each separator's gap from the press before it.
    {"sf6", "5LP > 2MP xx 236HP",
     R"~("5LP > 2MP xx 236HP" (A1 B2 C3) #FFD040 "5LP" 5+A [2] a [4] #90D0FF "2MP" 2+B [2] b [4] )~"
     R"~(#FFD040 "236HP" 2 3 6+C [2] c)~"},
    {"sf6", "5LP, 5LP", R"~("5LP, 5LP" (A1) #FFD040 "5LP" 5+A [2] a [9] #90D0FF "5LP" 5+A [2] a)~"},
    {"sf6", "5LP~5LP", R"~("5LP~5LP" (A1) #FFD040 "5LP" 5+A [2] a [2] #90D0FF "5LP" 5+A [2] a)~"},
    {"sf6", "5LP -> 5MP",
     R"~("5LP -> 5MP" (A1 B2) #FFD040 "5LP" 5+A [2] a [4] #90D0FF "5MP" 5+B [2] b)~"},
    {"sf6", "5LP 5MP",
     R"~("5LP 5MP" (A1 B2) #FFD040 "5LP" 5+A [2] a [9] #90D0FF "5MP" 5+B [2] b)~"},
    // A cancel sooner than the tap: the press of the next comes while the first is held.
    {"tekken", "1~2", R"~("1~2" (A1 B2) #FFD040 "1" A #90D0FF "2" B [0] a b)~"},
    // Repeats, with a link between them.
    {"sf6", "2LK x3",
     R"~("2LK x3" (D4) #FFD040 "2LK" 2+D [2] d [9] #90D0FF "2LK" 2+D [2] d [9] #FFD040 "2LK" 2+D )~"
     R"~([2] d)~"},
    {"sf6", "(5LP > 5MP)x2",
     R"~("(5LP > 5MP)x2" (A1 B2) #FFD040 "5LP" 5+A [2] a [4] #90D0FF "5MP" 5+B [2] b [9] )~"
     R"~(#FFD040 "5LP" 5+A [2] a [4] #90D0FF "5MP" 5+B [2] b)~"},
    {"sf6", "{2LK}x2", R"~("{2LK}x2" (D4) #FFD040 "2LK" 2+D [2] d [9] #90D0FF "2LK" 2+D [2] d)~"},
    // Delays add to the gap: the profile's, or the ticks stated.
    {"sf6", "5LP, dl.5LP",
     R"~("5LP, dl.5LP" (A1) #FFD040 "5LP" 5+A [2] a [19] #90D0FF "dl.5LP" 5+A [2] a)~"},
    {"sf6", "5LP, dl.12f 5LP",
     R"~("5LP, dl.12f 5LP" (A1) #FFD040 "5LP" 5+A [2] a [21] #90D0FF "dl.12f 5LP" 5+A [2] a)~"},
    // Stated waits are the gap, exactly: 12 ticks from press to press.
    {"sf6", "5LP [12] 5LP",
     R"~("5LP [12] 5LP" (A1) #FFD040 "5LP" 5+A [2] a [6] #90D0FF "5LP" 5+A [2] a)~"},
    {"sf6", "5LP, 12f, 5LP",
     R"~("5LP, 12f, 5LP" (A1) #FFD040 "5LP" 5+A [2] a [6] #90D0FF "5LP" 5+A [2] a)~"},
    {"sf6", "5LP W12 5LP",
     R"~("5LP W12 5LP" (A1) #FFD040 "5LP" 5+A [2] a [6] #90D0FF "5LP" 5+A [2] a)~"},
    {"sf6", "5LP W30", R"~("5LP W30" (A1) #FFD040 "5LP" 5+A [2] a [24])~"},
    // Hit counts and whiff are no input.
    {"sf6", "5HP(1) xx 5HP(2)",
     R"~("5HP(1) xx 5HP(2)" (C3) #FFD040 "5HP" 5+C [2] c [4] #90D0FF "5HP" 5+C [2] c)~"},
    {"sf6", "5LP whiff, 5MP",
     R"~("5LP whiff, 5MP" (A1 B2) #FFD040 "5LP" 5+A [2] a [9] #90D0FF "5MP" 5+B [2] b)~"},
    {"sf6", "5LP (whiff), 5MP",
     R"~("5LP (whiff), 5MP" (A1 B2) #FFD040 "5LP" 5+A [2] a [9] #90D0FF "5MP" 5+B [2] b)~"},
    // TK: the motion ends up, with the button.
    {"sf6", "TK 236K", R"~("TK 236K" (D4) #FFD040 "TK 236K" 2 3 6 9+D [2] d)~"},
    {"sf6", "tk.214HK", R"~("tk.214HK" (F6) #FFD040 "tk.214HK" 2 1 4 7+F [2] f)~"},
    // Groups: a choice (P), several at once (PP), a name that begins with a digit (3P).
    {"sf6", "236P", R"~("236P" (A1) #FFD040 "236P" 2 3 6+A [2] a)~"},
    {"sf6", "236KK", R"~("236KK" (D4 E5) #FFD040 "236KK" 2 3 6+D+E [2] d+e)~"},
    {"sf6", "236236PPP",
     R"~("236236PPP" (A1 B2 C3) #FFD040 "236236PPP" 2 3 6 2 3 6+A+B+C [2] a+b+c)~"},
    {"sf6", "3P", R"~("3P" (A1 B2 C3) #FFD040 "3P" A+B+C [2] a+b+c)~"},
    {"sf6", "3HP", R"~("3HP" (C3) #FFD040 "3HP" 3+C [2] c)~"},
    {"sf6", "DI", R"~("DI" (C3 F6) #FFD040 "DI" C+F [2] c+f)~"},
    // Names in any case.
    {"sf6", "cr.mk xx qcf+hp",
     R"~("cr.mk xx qcf+hp" (C3 E5) #FFD040 "cr.mk" 2+E [2] e [4] #90D0FF "qcf+hp" 2 3 6+C [2] c)~"},
    // Without a direction a ground move is neutral: after 2MP the lever goes to 5.
    {"sf6", "2MP, LP", R"~("2MP, LP" (A1 B2) #FFD040 "2MP" 2+B [2] b [9] #90D0FF "LP" 5+A [2] a)~"},
    // Every family's buttons and prefixes.
    {"sf6-modern", "2L > 5M xx 236H, SP",
     R"~("2L > 5M xx 236H, SP" (L1 M2 H3 S4) #FFD040 "2L" 2+L [2] l [4] #90D0FF "5M" 5+M [2] m [4] )~"
     R"~(#FFD040 "236H" 2 3 6+H [2] h [9] #90D0FF "SP" 5+S [2] s)~"},
    {"sf6-modern", "AUTO+5H",
     R"~("AUTO+5H" (H3 A5) #FFD040 "AUTO" A [2] a [9] #90D0FF "5H" 5+H [2] h)~"},
    {"sf6-modern", "j.H > DI",
     R"~("j.H > DI" (H3 D6) #FFD040 "j.H" 9 [28] H [2] h [4] #90D0FF "DI" 5+D [2] d)~"},
    {"anime", "j.H, 2K > 5S > 2D",
     R"~("j.H, 2K > 5S > 2D" (K1 S2 H3 D6) #FFD040 "j.H" 9 [23] H [2] h [9] #90D0FF "2K" 2+K [2] k )~"
     R"~([2] #FFD040 "5S" 5+S [2] s [2] #90D0FF "2D" 2+D [2] d)~"},
    {"anime", "f.S > 5HS > 236P",
     R"~("f.S > 5HS > 236P" (S2 H3 P4) #FFD040 "f.S" 5+S [2] s [2] #90D0FF "5HS" 5+H [2] h [2] )~"
     R"~(#FFD040 "236P" 2 3 6+P [2] p)~"},
    {"snk", "cl.C > qcf+A, cr.B",
     R"~("cl.C > qcf+A, cr.B" (A4 B1 C2) #FFD040 "cl.C" 5+C [2] c [2] #90D0FF "qcf+A" 2 3 6+A [2] )~"
     R"~(a [8] #FFD040 "cr.B" 2+B [2] b)~"},
    {"snk", "hcb+AB, CD",
     R"~("hcb+AB, CD" (A4 B1 C2 D3) #FFD040 "hcb+AB" 6 3 2 1 4+A+B [2] a+b [8] #90D0FF "CD" 5+C+D )~"
     R"~([2] c+d)~"},
    {"numbered", "5A > 2G, j.D",
     R"~("5A > 2G, j.D" (A0 D3 G6) #FFD040 "5A" 5+A [2] a [4] #90D0FF "2G" 2+G [2] g [9] )~"
     R"~(#FFD040 "j.D" 9 [28] D [2] d)~"},
};

// tekken's timings: tap 3, step 1, link 15, chain 1, just 10, crouch 10, run 20, sidestep 10.
const CommandCase kTekken[] = {
    // Directions tapped with a button go back to neutral with it.
    {"tekken", "f+1", R"~("f+1" (A1) #FFD040 "f+1" 6+A [1] 5+a)~"},
    {"tekken", "b+2", R"~("b+2" (B2) #FFD040 "b+2" 4+B [1] 5+b)~"},
    {"tekken", "u+3", R"~("u+3" (C4) #FFD040 "u+3" 8+C [1] 5+c)~"},
    {"tekken", "d+4", R"~("d+4" (D5) #FFD040 "d+4" 2+D [1] 5+d)~"},
    {"tekken", "n+1", R"~("n+1" (A1) #FFD040 "n+1" 5+A [1] a)~"},
    {"tekken", "df+1", R"~("df+1" (A1) #FFD040 "df+1" 3+A [1] 5+a)~"},
    {"tekken", "db+2", R"~("db+2" (B2) #FFD040 "db+2" 1+B [1] 5+b)~"},
    {"tekken", "uf+3", R"~("uf+3" (C4) #FFD040 "uf+3" 9+C [1] 5+c)~"},
    {"tekken", "ub+4", R"~("ub+4" (D5) #FFD040 "ub+4" 7+D [1] 5+d)~"},
    {"tekken", "d/f+1", R"~("d/f+1" (A1) #FFD040 "d/f+1" 3+A [1] 5+a)~"},
    // Capitals are held: the lever stays until the next move says otherwise.
    // A direction in capitals is held a tick before the button: the button a tick later.
    {"tekken", "F+2", R"~("F+2" (B2) #FFD040 "F+2" 6 6+B [1] b)~"},
    {"tekken", "D/F+1, 2",
     R"~("D/F+1, 2" (A1 B2) #FFD040 "D/F+1" 3 3+A [1] a [10] #90D0FF "2" 5+B [1] b)~"},
    // Buttons, together and one after the other.
    {"tekken", "1+2", R"~("1+2" (A1 B2) #FFD040 "1+2" A+B [1] a+b)~"},
    {"tekken", "b+1+2", R"~("b+1+2" (A1 B2) #FFD040 "b+1+2" 4+A+B [1] 5+a+b)~"},
    {"tekken", "1,2", R"~("1,2" (A1 B2) #FFD040 "1" A [1] a [10] #90D0FF "2" B [1] b)~"},
    {"tekken", "df+1, 2",
     R"~("df+1, 2" (A1 B2) #FFD040 "df+1" 3+A [1] 5+a [10] #90D0FF "2" B [1] b)~"},
    {"tekken", "1:2", R"~("1:2" (A1 B2) #FFD040 "1" A [1] a [5] #90D0FF "2" B [1] b)~"},
    // Taps in a row are one input, a step apart: through neutral only for the same one.
    {"tekken", "f,F+2", R"~("f,F+2" (B2) #FFD040 "f,F+2" 6 5 6 6+B [1] b)~"},
    {"tekken", "b,f+2", R"~("b,f+2" (B2) #FFD040 "b,f+2" 4 6+B [1] 5+b)~"},
    {"tekken", "f,f", R"~("f,f" #FFD040 "f,f" 6 5 6 5)~"},
    {"tekken", "d,df,f+1", R"~("d,df,f+1" (A1) #FFD040 "d,df,f+1" 2 3 6+A [1] 5+a)~"},
    {"tekken", "qcf+1", R"~("qcf+1" (A1) #FFD040 "qcf+1" 2 3 6+A [1] 5+a)~"},
    {"tekken", "qcb+2", R"~("qcb+2" (B2) #FFD040 "qcb+2" 2 1 4+B [1] 5+b)~"},
    // ws rises from a crouch, wr runs first, ss sidesteps first.
    {"tekken", "ws4", R"~("ws4" (D5) #FFD040 "ws4" 2 [8] 5+D [1] d)~"},
    {"tekken", "wr3", R"~("wr3" (C4) #FFD040 "wr3" 6 5 6 [18] 6+C [1] c)~"},
    {"tekken", "ss1", R"~("ss1" (A1) #FFD040 "ss1" 2 5 [8] A [1] a)~"},
    {"tekken", "ssl 2", R"~("ssl 2" (B2) #FFD040 "ssl 2" 8 5 [8] B [1] b)~"},
    // What stands between moves reads as in numpad notation.
    {"tekken", "1 W12 2", R"~("1 W12 2" (A1 B2) #FFD040 "1" A [1] a [7] #90D0FF "2" B [1] b)~"},
    {"tekken", "1 [12f] 2", R"~("1 [12f] 2" (A1 B2) #FFD040 "1" A [1] a [7] #90D0FF "2" B [1] b)~"},
    {"tekken", "1, dl.12f 2",
     R"~("1, dl.12f 2" (A1 B2) #FFD040 "1" A [1] a [22] #90D0FF "dl.12f 2" B [1] b)~"},
    {"tekken", "(1,2)x2",
     R"~("(1,2)x2" (A1 B2) #FFD040 "1" A [1] a [10] #90D0FF "2" B [1] b [10] #FFD040 "1" A [1] a )~"
     R"~([10] #90D0FF "2" B [1] b)~"},
    {"tekken", "b+1(1), 2",
     R"~("b+1(1), 2" (A1 B2) #FFD040 "b+1" 4+A [1] 5+a [10] #90D0FF "2" B [1] b)~"},
};

TEST(Notation, EveryConstructPlaysAsItsCommand) {
    auto check = [](const CommandCase& c) {
        SCOPED_TRACE(std::string(c.profile) + " " + c.notation);
        NotationTranslation t = Translate(c.profile, c.notation);
        ExpectPlayable(t, U16(c.notation).size());
        EXPECT_EQ(ToUtf8(t.command), c.command) << Notes(t);
    };
    for (const CommandCase& c : kNumpad) check(c);
    for (const CommandCase& c : kTekken) check(c);
}

struct NotesCase {
    const char* profile;
    const char* notation;
    const char* notes;
};

const NotesCase kNotes[] = {
    {"sf6", "5LP > 2MP xx 236P",
     "5: '>': the next move 10 ticks after the press before it (the profile's cancel)\n"
     "11: 'xx': the next move 10 ticks after the press before it (the profile's cancel)\n"
     "17: P (any punch) is played as LP\n"},
    {"sf6", "j.HP, c.MK~f.HP -> 3P",
     "1: a jump (9) 30 ticks before the press (the profile's jump)\n"
     "5: ',': the next move 15 ticks after the press before it (the profile's link)\n"
     "7: c. is read as crouching (2), not as close\n"
     "11: '~': the next move 8 ticks after the press before it (the profile's chain)\n"
     "12: f. is read as far (standing, 5), not as forward\n"
     "17: '->' is read as a cancel, as '>'\n"
     "17: '->': the next move 10 ticks after the press before it (the profile's cancel)\n"
     "20: 3P is read as all three punches, not as 3 (down-forward) with a punch\n"},
    {"sf6", "[4]6HP 2LK x2 dl.5LP",
     "1: '[4]': held 45 ticks before what follows (the profile's charge)\n"
     "8: no separator before this move: read as a link, 15 ticks after the press before it "
     "(the profile's link)\n"
     "12: between the repeats: a link, 15 ticks after the press before it (the profile's "
     "link)\n"
     "15: 'dl.': 10 ticks later than it would come (the profile's delay)\n"
     "15: no separator before this move: read as a link, 15 ticks after the press before it "
     "(the profile's link)\n"},
    {"sf6", "5HP(2 hits) xx TK 236LK whiff, LPLK 2MK ]HP[",
     "4: '(2 hits)' counts hits and is no input: what follows comes at the profile's time\n"
     "13: 'xx': the next move 10 ticks after the press before it (the profile's cancel)\n"
     "16: TK: the motion ends at 9 (up), with the button, so that the move comes out just off "
     "the ground\n"
     "25: whiff: the move is entered all the same (it only misses)\n"
     "30: ',': the next move 15 ticks after the press before it (the profile's link)\n"
     "32: no direction given: played at 5 (neutral)\n"
     "34: 'LK' right after another button is read as pressed together with it\n"
     "37: no separator before this move: read as a link, 15 ticks after the press before it "
     "(the profile's link)\n"
     "41: ']HP[' lets go of nothing that is held here: skipped\n"},
    // Words that are not read are skipped and said; so is what joins or closes nothing.
    {"sf6", "> 5LP + sj.HP ) 5LP, 0f 5LP,",
     "1: '>' stands before any move: skipped\n"
     "7: '+' joins nothing here: skipped\n"
     "9: 'sj.HP' is not read: skipped\n"
     "15: ')' closes nothing: skipped\n"
     "17: no separator before this move: read as a link, 15 ticks after the press before it "
     "(the profile's link)\n"
     "22: 0 ticks: the next move comes a tick later, the soonest it can\n"
     "25: 'LP' is pressed again a tick later: a button is up for at least a tick between two "
     "presses\n"
     "28: ',' has no move after it: skipped\n"},
    // A lever assumed only where it changes something; a held button let go first.
    {"sf6", "2MP, LP [HP], 5HP",
     "4: ',': the next move 15 ticks after the press before it (the profile's link)\n"
     "6: no direction given: played at 5 (neutral)\n"
     "9: no separator before this move: read as a link, 15 ticks after the press before it "
     "(the profile's link)\n"
     "13: ',': the next move 15 ticks after the press before it (the profile's link)\n"
     "15: 'HP' is held and let go a tick before it is pressed again\n"},
    {"tekken", "ws4, wr3 ss1 1:2 D/F+1, 2\n3",
     "1: ws: crouching 10 ticks first (the profile's crouch), rising with the move\n"
     "4: ',': the next move 15 ticks after the press before it (the profile's link)\n"
     "6: wr: running (f,f,F) for 20 ticks first (the profile's run)\n"
     "10: ss is read as a sidestep down (d); ssl and ssr say which side\n"
     "10: ss: the sidestep's tap, then the move 10 ticks after it (the profile's sidestep)\n"
     "10: no separator before this move: read as a link, 15 ticks after the press before it "
     "(the profile's link)\n"
     "14: no separator before this move: read as a link, 15 ticks after the press before it "
     "(the profile's link)\n"
     "15: ':': a just frame, played 10 ticks after the press before it (the profile's just; "
     "the frame is the move's own)\n"
     "18: no separator before this move: read as a link, 15 ticks after the press before it "
     "(the profile's link)\n"
     "23: ',': the next move 15 ticks after the press before it (the profile's link)\n"
     "25: no direction given: played at 5 (neutral)\n"
     "26: only the first line is read\n"},
    // Columns count characters: a full-width word and an emoji are one each.
    {"anime", "\xe6\xb3\xa2 \xf0\x9f\x94\xa5 5K",
     "1: '\xe6\xb3\xa2' is not read: skipped\n"
     "3: '\xf0\x9f\x94\xa5' is not read: skipped\n"},
};

TEST(Notation, EveryAssumptionIsANoteAtItsColumn) {
    for (const NotesCase& c : kNotes) {
        SCOPED_TRACE(std::string(c.profile) + " " + c.notation);
        NotationTranslation t = Translate(c.profile, c.notation);
        ExpectPlayable(t, U16(c.notation).size());
        EXPECT_EQ(Notes(t), c.notes);
    }
    // Stated numbers leave nothing to assume.
    NotationTranslation exact = Translate("sf6", "5LP 12f 5LP W3 [HP] [20] ]HP[ 5f [4]30f 6HP");
    ExpectPlayable(exact, 43);
    EXPECT_EQ(Notes(exact), "");
}

struct ErrorCase {
    const char* profile;
    const char* notation;
    size_t column;
    const char* error;
};

const ErrorCase kErrors[] = {
    {"sf6", "hello world", 1, "nothing here reads as a move of sf6's notation (numpad)"},
    {"tekken", "  5LP", 3, "nothing here reads as a move of tekken's notation (Tekken)"},
    {"sf6", "5LP > (5MP > 5HP x2", 7, "'(' is not closed"},
    {"sf6", "5LP {5MP", 5, "'{' is not closed"},
    {"sf6", "5LP [4", 5, "'[' is not closed"},
    {"sf6", "5LP x0", 5, "'x0': a repeat count is 1 to 99"},
    {"sf6", "(5LP)x100", 6, "'x100': a repeat count is 1 to 99"},
    // The whole count is quoted, however long.
    {"sf6", "(5LP)x123456", 6, "'x123456': a repeat count is 1 to 99"},
    {"sf6", "5LP x1234567890", 5, "'x1234567890': a repeat count is 1 to 99"},
    {"sf6", "5LP W1234567890", 6, "a number of ticks has at most 9 digits"},
    {"sf6", "((((((((((((((((((5LP))))))))))))))))))", 17, "groups nest more than 16 deep"},
    {"sf6", "((5LP)x50)x50", 11,
     "'x50' makes the line more than 1000 moves, more than a command can hold"},
    {"sf6", "5LP [999999999] 5LP [999999999] 5LP [999999999] 5LP", 49,
     "the line lasts more than 2000000000 ticks"},
};

TEST(Notation, ALineThatCannotBeReadGivesOneErrorWithItsColumn) {
    for (const ErrorCase& c : kErrors) {
        SCOPED_TRACE(std::string(c.profile) + " " + c.notation);
        NotationTranslation t = Translate(c.profile, c.notation);
        EXPECT_TRUE(t.failed);
        EXPECT_EQ(t.errorColumn, c.column);
        EXPECT_EQ(t.errorText, c.error);
        EXPECT_EQ(t.command, u"");
        EXPECT_TRUE(t.notes.empty());
    }
    // A blank line is no error: it is translated to nothing.
    for (const char* blank : {"", "   \t", "\n5LP"}) {
        NotationTranslation t = Translate("sf6", blank);
        EXPECT_FALSE(t.failed) << blank;
        EXPECT_EQ(t.command, u"");
    }
}

// The command box holds 1023 bytes: the title gives way first, then the captions; a line
// whose events alone do not fit is an error at the move where they stop fitting.
TEST(Notation, ALongTranslationKeepsWithinTheCommandBox) {
    auto line = [](int times) {
        std::string s;
        for (int i = 0; i < times; ++i) s += i ? ", 5LP" : "5LP";
        return s;
    };
    struct LimitCase {
        int moves;
        const char* tail;  // after the moves
        const char* note;  // the first note's text
        bool title, captions;
    };
    const LimitCase kLimits[] = {
        {10, "", "',': the next move 15 ticks after the press before it (the profile's link)", true,
         true},
        {36, "", "the title is cut to keep the command within its 1023 bytes", true, true},
        {36, " W100", "the title is left out to keep the command within its 1023 bytes", false,
         true},
        {73, "",
         "the title and the captions are left out to keep the command within its 1023 bytes", false,
         false},
    };
    for (const LimitCase& c : kLimits) {
        SCOPED_TRACE(c.moves);
        const std::string notation = line(c.moves) + c.tail;
        NotationTranslation t = Translate("sf6", notation);
        ExpectPlayable(t, notation.size());
        ASSERT_FALSE(t.notes.empty());
        EXPECT_EQ(t.notes[0].text, c.note);
        EXPECT_EQ(t.notes[0].column, c.moves == 10 ? 4u : 1u);
        const std::string command = ToUtf8(t.command);
        EXPECT_EQ(command[0] == '"', c.title);
        EXPECT_EQ(command.find("#FFD040") != std::string::npos, c.captions);
        // Every move is there all the same.
        size_t presses = 0;
        for (size_t at = command.find("5+A"); at != std::string::npos;
             at = command.find("5+A", at + 1))
            ++presses;
        EXPECT_EQ(presses, static_cast<size_t>(c.moves));
    }
    // One move more: the 74th does not fit.
    NotationTranslation tooLong = Translate("sf6", line(74));
    EXPECT_TRUE(tooLong.failed);
    EXPECT_EQ(tooLong.errorText,
              "the command would take 1036 bytes, more than the 1023 a command holds: it stops "
              "fitting at this move");
    EXPECT_EQ(tooLong.errorColumn, 5u * 73 + 1);

    // A title is cut to the 255 bytes the panel shows, in whole characters, its escapes kept.
    std::string title = "5LP \"";
    for (int i = 0; i < 200; ++i) title += "\xe6\xb3\xa2";  // 2 bytes each in code page 932
    NotationTranslation cut = Translate("sf6", title);
    ExpectPlayable(cut, U16(title).size());
    const std::string shown = To932(cut.command.substr(1, cut.command.find(u"\" (A1)") - 1));
    EXPECT_LE(shown.size(), 255u);
    EXPECT_EQ(shown.substr(0, 6), "5LP \\\"");
}

// Hostile input as the shells may pass it: every successful translation is a command the
// parser takes, whatever the line held.
TEST(Notation, HostileLinesNeverBreakTheCommand) {
    std::vector<std::u16string> lines;
    lines.push_back(std::u16string(100000, u'5'));
    lines.push_back(std::u16string(100000, u'('));
    lines.push_back(std::u16string(100000, u'['));
    std::u16string repeats;
    for (int i = 0; i < 20000; ++i) repeats += u"5LP ";
    lines.push_back(repeats);
    // Lone surrogates, NUL, control characters, quotes and backslashes in the title.
    std::u16string control = u"5LP \xD800 > 2MP \xDC00 \"\\\" \x1B\x01";
    control += u'\0';
    control += u"5HP";
    lines.push_back(control);
    // Every code unit once.
    std::u16string every;
    for (uint32_t u = 1; u < 0x10000; ++u) every += static_cast<char16_t>((u * 40503u) & 0xFFFF);
    lines.push_back(every.substr(0, 3000));
    lines.push_back(every);
    for (const BuiltinProfile& b : BuiltinProfiles()) {
        GameProfile p = Profile(b.name);
        for (const std::u16string& line : lines) {
            SCOPED_TRACE(std::string(b.name) + " " + std::to_string(line.size()));
            NotationTranslation t;
            TranslateNotation(p, line, t);
            if (t.failed) {
                EXPECT_FALSE(t.errorText.empty());
                EXPECT_GE(t.errorColumn, 1u);
            } else {
                ExpectPlayable(t, line.size());
            }
        }
    }
    // The NUL and the control characters reach the title as '?', the quote escaped.
    NotationTranslation t;
    TranslateNotation(Profile("sf6"), lines[4], t);
    ExpectPlayable(t, lines[4].size());
    const std::u16string title = u"\"5LP \xD800 > 2MP \xDC00 \\\"\\\\\\\" ???5HP\" (A1 B2 C3)";
    EXPECT_EQ(t.command.substr(0, title.size()), title);
    // The NUL is a character of its own, skipped with a note; what follows it is read.
    EXPECT_NE(Notes(t).find("21: '?' is not read: skipped\n"), std::string::npos) << Notes(t);
}

}  // namespace
