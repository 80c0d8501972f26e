#pragma once
// The reading that kazanami-cli's subcommands share: wrong use said with a pointer to --help,
// whole numbers, input files, the form of an output name, the skin of --skin, a command as the
// command box would hold it, and the words render and sheet read alike. What goes wrong is
// said on the error stream; the functions return the exit status to end with.
#include <cstdint>
#include <string>

#include "cli/command_input.h"
#include "script/game_profile.h"
#include "skinfile/skin_file.h"

// Says why the use is wrong and where to look; the exit status of wrong use.
int Usage(const char* why);

// A whole number from `low` to `high` written as plain digits ("2", not " 2", "+2" or "2x").
bool ParseWholeNumber(const std::string& text, long low, long high, long& value);

// One word of a subcommand's options: "--name=value" is the option "--name" with its value in
// the same word; any other word is the option (or not) whole. Short options such as -o take
// their value from the next word only.
struct OptionWord {
    std::string name;
    bool attached = false;  // the value came in the same word
    std::string value;
};
OptionWord ReadOptionWord(const std::string& word);

// The value of option `o`: its attached value, or the next of the `argc` words of `argv`
// (moving `i` on to it); false when there is none.
bool TakeOptionValue(const OptionWord& o, int argc, char** argv, int& i, std::string& value);

// Opens FILE for reading, refusing a folder with its reason; -1 with errno set.
int OpenInput(const char* path);

// Whether `s` ends with the lower-case `suffix`, in either case.
bool EndsWith(const std::string& s, const char* suffix);

// What -o names: the output's form comes from the name alone (a folder also by being one).
enum class OutputForm { kGif, kWebp, kPng, kFolder, kMp4, kWebm, kMov, kUnknown };

OutputForm FormOf(const std::string& path);

// Says that this run waits for another run that is writing into `folder`.
void SayWaiting(const std::string& folder);

// What --skin '' is told: an empty word names no skin.
inline constexpr char kSkinNeedsAName[] =
    "--skin takes the name of a built-in skin or a skin file, not an empty word";

// Opens the skin SKIN names: a built-in skin by its name, else a skin module file. The name
// kept as the program's current skin name is the file's (a built-in skin's is NAME.dll, as its
// DLL beside the program is called). 0, or the exit status after saying why.
int OpenSkin(const std::string& given, SkinFile& skin, std::string& name932);

// A command as the command box would hold it, decoded as chosen. An encoding warning goes to
// stderr, and so does a parse error with its place (`name` null for a command given as an
// argument); false then. With a `game` the line is that game's notation: its translation is
// the command, its notes and error are said with their places.
// Without a game, letters that have no button are warned of as check does, with the game
// whose notation the line reads as (did you mean --game sf6?), unless `quiet`; `strict` makes
// that a failure.
bool ReadCommand(const InputLine& typed, Encoding encoding, const std::string* name,
                 uint64_t lineNumber, std::u16string& text, const GameProfile* game = nullptr,
                 bool strict = false, bool quiet = false);

// A command given as an argument, read as ReadCommand does.
bool TypedCommand(const std::string& command, Encoding encoding, std::u16string& text,
                  const GameProfile* game = nullptr, bool strict = false, bool quiet = false);

// The words that render and sheet read alike besides their own options: "--" (what follows
// is the COMMAND, whatever it looks like), -q, an unknown option and the one COMMAND.
struct CommandWords {
    bool optionsEnd = false;
    bool quiet = false;
    bool haveCommand = false;
    bool strict = false;  // --strict: a warning fails the run
    std::string command;
};

// Takes `a` as one of those words of subcommand `sub`: -1, or the exit status of wrong use.
int TakeCommandWord(const std::string& a, const char* sub, CommandWords& w);
