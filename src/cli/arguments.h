#pragma once
// How kazanami-cli reads its words. Each subcommand has a table of the options it takes, one
// row each: the option (name, short name, what its value is called, its entry in --help; the
// same for every subcommand that takes it) and what the subcommand does with its value, which
// is done as the word is read, so that wrong use is said in the order of the words. Every
// subcommand reads its words alike: "--name=value" or "--name value", a short option's value
// the next word, "--" before an operand that looks like an option, one operand (the COMMAND),
// -f FILE for a file of them. Also whole numbers, input files and a command as the command box
// would hold it. What goes wrong is said on the error stream; the functions return the exit
// status to end with.
#include <cstdint>
#include <string>
#include <vector>

#include "cli/command_input.h"
#include "cli/notation_input.h"
#include "script/game_profile.h"

// What a row's use returns to go on reading.
inline constexpr int kGoOn = -1;

// Says why the use is wrong and where to look; the exit status of wrong use.
int Usage(const char* why);
int Usage(const std::string& why);

// An option as --help describes it (option_table.h has them all).
struct Option {
    const char* name;                 // "--scale", or a short option's "-o"
    const char* shortName = nullptr;  // another name for it ("-h" for --help)
    const char* metavar = nullptr;    // what its value is called ("N", "utf-8|cp932"); null: none
    const char* help = nullptr;       // its entry under Options in --help, its lines apart;
                                      // null: it is told with the subcommands' forms
};

// An option as a subcommand takes it: with its value (empty for an option that takes none),
// `take` does what the option asks of `Args` and returns kGoOn, or says why the value is wrong
// and returns the exit status. `values` are the words the value may be in this subcommand where
// they are fewer than the option's metavar says ("gif|webp" of --form).
template <class Args>
struct OptionUse {
    const Option* option;
    int (*take)(Args& args, const std::string& value);
    const char* values = nullptr;
};

// An option of a subcommand as the documentation lists it.
struct OptionShown {
    const Option* option;
    const char* values;  // its metavar in this subcommand
};

template <class Args, size_t N>
std::vector<OptionShown> ShownOptions(const OptionUse<Args> (&uses)[N]) {
    std::vector<OptionShown> shown;
    for (const OptionUse<Args>& u : uses)
        shown.push_back({u.option, u.values ? u.values : u.option->metavar});
    return shown;
}

// What every subcommand reads besides its options: its operands (at most one, its COMMAND).
struct Operands {
    std::vector<std::string> words;
};

// The option a word names: "--name" of "--name=value", else the word whole (a short option's
// value is never in its word: "-o=x" names no option).
std::string OptionName(const std::string& word);

// Whether `name` names `option` (by its name or its short name).
bool Names(const Option& option, const std::string& name);

// The value of the option that `argv[i]` names (moving `i` on past a value in the next word):
// kGoOn, or the exit status of wrong use (a value given to an option that takes none, or none
// given to one that takes one). `values` as OptionUse's.
int TakeOptionValue(const Option& option, const char* values, int argc, char** argv, int& i,
                    std::string& value);

// Reads the words of subcommand `sub`, whose operand is called `operand` ("COMMAND"), with
// the options of `uses` into `args` (an Operands): kGoOn, or the exit status to end with.
template <class Args, size_t N>
int ReadArguments(const char* sub, const char* operand, const OptionUse<Args> (&uses)[N], int argc,
                  char** argv, Args& args) {
    bool optionsEnd = false;
    for (int i = 0; i < argc; ++i) {
        const std::string word = argv[i];
        if (!optionsEnd && word == "--") {
            optionsEnd = true;
        } else if (optionsEnd || word.size() < 2 || word[0] != '-') {
            if (!args.words.empty())
                return Usage(std::string(sub) + " takes one " + operand + " (quote it)");
            args.words.push_back(word);
        } else {
            const OptionUse<Args>* use = nullptr;
            for (const OptionUse<Args>& u : uses)
                if (Names(*u.option, OptionName(word))) use = &u;
            if (!use) return Usage("unknown option " + word);
            std::string value;
            if (int status = TakeOptionValue(*use->option, use->values, argc, argv, i, value);
                status != kGoOn)
                return status;
            if (int status = use->take(args, value); status != kGoOn) return status;
        }
    }
    return kGoOn;
}

// The values of the options that several subcommands take, as their rows' uses take them:
// kGoOn, or the exit status after saying why the value is wrong.
int TakeEncoding(const std::string& value, Encoding& encoding);
int TakeScale(const std::string& value, int& scale);
// --game NAME or --profile FILE (`option`), as ChooseGame takes them.
int TakeGame(const char* option, const std::string& value, GameChoice& game);

// A whole number from `low` to `high` written as plain digits ("2", not " 2", "+2" or "2x").
bool ParseWholeNumber(const std::string& text, long low, long high, long& value);

// Opens FILE for reading, refusing a folder with its reason; -1 with errno set.
int OpenInput(const char* path);

// The lines a subcommand reads one command a line from: -f FILE's (`file`), else standard
// input's (the operand "-"). `name` is what their places are given with (FILE, or "-"), and
// `flushEachLine` is set where whoever feeds them may wait for each answer (a pipe or a
// terminal). kGoOn, or the exit status after saying why FILE cannot be opened. CloseLines
// closes a file.
int OpenLines(const std::string& file, LineReader& reader, std::string& name, bool& flushEachLine);
void CloseLines(LineReader& reader);

// Whether `s` ends with the lower-case `suffix`, in either case.
bool EndsWith(const std::string& s, const char* suffix);

// Says that this run waits for another run that is writing into `folder`.
void SayWaiting(const std::string& folder);
// Says what a killed earlier run had left in `folder` and this run removed.
void SayReclaimed(const std::string& folder, const std::vector<std::string>& names);

// A command as the command box would hold it, decoded as chosen. An encoding warning goes to
// stderr, and so does a parse error with its place (`name` null for a command given as an
// argument); false then. With a `game` the line is that game's notation: its translation is
// the command, its notes and error are said with their places, and `notes` (if not null)
// gains their number. Without a game, letters that have no button are warned of as check
// does, with the game whose notation the line reads as (did you mean --game sf6?), and count
// in `notes`; `quiet` says none of that.
bool ReadCommand(const InputLine& typed, Encoding encoding, const std::string* name,
                 uint64_t lineNumber, std::u16string& text, const GameProfile* game = nullptr,
                 size_t* notes = nullptr, bool quiet = false);

// A command given as an argument, read as ReadCommand does.
bool TypedCommand(const std::string& command, Encoding encoding, std::u16string& text,
                  const GameProfile* game = nullptr, size_t* notes = nullptr, bool quiet = false);

// What render and sheet say of a command whose playback has no step, with the place of its
// line (`name` null for a command given as an argument).
inline constexpr char kNothingToDraw[] =
    "nothing to draw: the command presses nothing and moves no lever";
void SayNothingToDraw(const std::string* name, uint64_t lineNumber);
