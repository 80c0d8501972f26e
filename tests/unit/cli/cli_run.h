#pragma once
// Running kazanami-cli (KZ_CLI_PROGRAM) as a user does, for its tests: arguments quoted for
// the shell, standard input from a file, standard output and error read back whole; and
// temporary paths of this test process.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "skin_test_files.h"

struct CliRun {
    int status;
    std::string out, err;
};

inline std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// A path in the temporary folder that no other test process uses.
inline std::string Temp(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            ("kz_cli_test_" + std::to_string(getpid()) + "_" + name))
        .string();
}

inline CliRun Cli(const std::vector<std::string>& args, const std::string& input = "") {
    std::string in = Temp("in"), out = Temp("out"), err = Temp("err");
    std::ofstream(in, std::ios::binary) << input;
    std::string command = Quote(KZ_CLI_PROGRAM);
    for (const std::string& a : args) command += " " + Quote(a);
    command += " <" + Quote(in) + " >" + Quote(out) + " 2>" + Quote(err);
    int raw = std::system(command.c_str());
    CliRun r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFileBytes(out), ReadFileBytes(err)};
    std::filesystem::remove(in);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return r;
}
