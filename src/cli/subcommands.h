#pragma once
// The subcommands of kazanami-cli, each given the words after its name. Each reads its own
// options, says on the error stream what went wrong, and returns the exit status: 0 done, 1 a
// command did not parse (check: or, with --strict, had a warning), 2 wrong use or a file that
// could not be read or written.

int RunCheck(int argc, char** argv);
int RunRender(int argc, char** argv);
int RunSheet(int argc, char** argv);
int RunTranslate(int argc, char** argv);
int RunNotate(int argc, char** argv);
