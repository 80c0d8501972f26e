#pragma once
// Game profiles: how the combo notation of one game family is read and played. A profile is
// a text of one setting a line (its format is in docs/notation.md); the built-in ones come
// from src/script/profiles/*.txt, compiled in, and a user's file is read by the same reader.
// Everything lives in the caller's records; a mistake in a profile gives its line and a text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class NotationFamily {
    kNumpad,  // 236HP, j.H, [4]6P
    kTekken,  // df+1, f,F+2, ws4
};

// A button of the game: its name in the notation, the panel's button it is, and the letter
// that stands for it in a command's Let clause.
struct ProfileButton {
    std::u16string name;
    uint8_t panel = 0;    // 0..9
    char16_t letter = 0;  // 'A'..'Z'
};

// A name that presses several buttons at once (PP), or stands for one of several (P). A
// note, when there is one, says which choice was made.
struct ProfileGroup {
    std::u16string name;
    uint16_t panels = 0;  // bit n: the panel's button n
    std::string note;
};

// st., cr., j. and the like: the lever of a move written with it, or a jump before it.
struct ProfilePrefix {
    std::u16string name;  // ends with '.'
    uint8_t direction = 5;
    bool jump = false;  // a move in the air, after a jump towards `direction`
    std::string note;
};

// A word of the notation that is no input: a state (CH, PC, FC), a placeholder (Starter) or
// the like. It presses nothing; the note says what it is. A tag right before a '.' is a
// stance whose move follows (SEN.3).
struct ProfileTag {
    std::u16string name;
    std::string note;
};

// One input of a mechanic: lever directions (digits, a double tap written twice) and the
// panel buttons pressed with the last of them.
struct MechanicPart {
    std::u16string directions;
    uint16_t panels = 0;
};

// A word that stands for inputs of the game's system (DR, jc, dash): its parts one after the
// other. One given `cancel` is read in its place right after a cancel ('>', 'xx').
struct ProfileMechanic {
    std::u16string name;  // '_' stands for a space (run_up is "run up")
    bool afterCancel = false;
    std::vector<MechanicPart> parts;
    std::string note;
};

// What the notation leaves to the player, in ticks.
struct ProfileTimings {
    uint32_t tap = 4;        // how long a button is held
    uint32_t step = 1;       // one direction of a motion
    uint32_t charge = 45;    // a charge that states no time
    uint32_t link = 15;      // press to the next move's first input after ','
    uint32_t cancel = 10;    // the same after '>', 'xx', '->'
    uint32_t chain = 8;      // the same after '~'
    uint32_t just = 10;      // the same after ':' (Tekken's just frame)
    uint32_t jump = 30;      // from a jump to the press of the first move in the air
    uint32_t delay = 10;     // what dl. adds when it states no number
    uint32_t crouch = 10;    // Tekken ws: crouching before the move
    uint32_t run = 20;       // Tekken wr: running before the move
    uint32_t sidestep = 10;  // Tekken ss: from the sidestep to the move
};

// The game's input windows, in frames of its own (60 a second): what it takes of a motion, a
// dash, a charge and the time between moves. A profile without window lines has none, and
// nothing is judged.
struct WindowMotion {
    enum Kind : uint8_t { kMotion, kDash, kCharge } kind = kMotion;
    std::string name;                 // "236", "66", "[4]6"
    std::vector<uint8_t> directions;  // the lever's steps; a charge: held, then let go to
    uint32_t step = 0;                // the largest gap from one step's first frame to the next's
    uint32_t button = 0;  // the largest gap from the last step to the button (0: together)
    uint32_t within = 0;  // all steps within this many frames (0: no such limit)
    uint32_t hold = 0;    // a charge: the fewest frames the first direction is held
    size_t line = 0;      // where the profile gives it
};

struct ProfileWindows {
    bool given = false;                 // at least one window line
    uint32_t buffer = 0;                // frames a press is kept before the move can come out
    uint32_t late = 0;                  // frames a link, cancel or chain may come after its time
    uint32_t just = 0;                  // frames a just frame (':') may be off its own frame
    bool firstAnyLength = false;        // a motion's first step may last any time: its gap to the
                                        // next counts from its last frame (not a dash's)
    std::vector<WindowMotion> motions;  // in the order the game prefers them
};

struct GameProfile {
    std::string name;
    std::string about;
    std::string skin;  // the skin it is shown with; its own name unless it says otherwise
    NotationFamily family = NotationFamily::kNumpad;
    std::vector<ProfileButton> buttons;
    std::vector<ProfileGroup> groups;
    std::vector<ProfilePrefix> prefixes;
    std::vector<ProfileTag> tags;
    std::vector<ProfileMechanic> mechanics;
    bool optionalPlayed = true;  // a move in parentheses, (5K), is played; else skipped
    std::string source;          // the page its notation follows
    ProfileTimings timings;
    ProfileWindows windows;
};

struct ProfileError {
    size_t line = 0;  // from 1; 0: the profile as a whole (a setting it lacks)
    std::string text;
};

// Reads a profile's text (UTF-8). False with `error` filled on the first mistake.
[[nodiscard]] bool ReadGameProfile(std::string_view text, GameProfile& profile,
                                   ProfileError& error);

// The built-in profiles, in the order they are listed: sf6, sf6-modern, tekken, anime, snk,
// numbered.
struct BuiltinProfile {
    const char* name;
    const char* text;
};
const std::vector<BuiltinProfile>& BuiltinProfiles();

// The built-in profile `name`, read; false when there is none of that name.
[[nodiscard]] bool FindBuiltinProfile(std::string_view name, GameProfile& profile);

// "sf6, sf6-modern, ...": the built-in names, for messages.
std::string BuiltinProfileNames();
