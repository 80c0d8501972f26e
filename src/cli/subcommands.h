#pragma once
// The subcommands of kazanami-cli and what it reads before one, one row each. A subcommand is
// given the words after its name, reads them with its table of options (arguments.h), says on
// the error stream what went wrong, and returns the exit status: 0 done, 1 a command did not
// parse (check: or, with --strict, had a warning), 2 wrong use or a file that could not be
// read or written.
#include <span>
#include <vector>

#include "cli/arguments.h"

int RunCheck(int argc, char** argv);
int RunRender(int argc, char** argv);
int RunSheet(int argc, char** argv);
int RunTranslate(int argc, char** argv);
int RunNotate(int argc, char** argv);

// Each subcommand's options as the documentation lists them.
std::vector<OptionShown> CheckOptionsShown();
std::vector<OptionShown> RenderOptionsShown();
std::vector<OptionShown> SheetOptionsShown();
std::vector<OptionShown> TranslateOptionsShown();
std::vector<OptionShown> NotateOptionsShown();

struct Subcommand {
    const char* name;
    int (*run)(int argc, char** argv);
    std::vector<OptionShown> (*options)();
};

extern const std::span<const Subcommand> kSubcommands;

// The words before a subcommand: kazanami-cli's own options (--help, --version, --games,
// --skin list), each of which does what it says and ends the run. `help` is the --help text.
// The exit status.
int RunWithoutSubcommand(int argc, char** argv, const char* help);

// kazanami-cli's own options as the documentation lists them.
std::vector<OptionShown> ProgramOptionsShown();
