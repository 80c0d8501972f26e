#pragma once
// Running kazanami-cli (KZ_CLI_PROGRAM) as a user does, for its tests: arguments quoted for
// the shell, standard input from a file, standard output and error read back whole, or
// started in the background with its standard error in a file, or with one of them on a
// terminal; temporary paths of this test
// process; and what a folder holds, to compare before and after a run.
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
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

// A shell script run by /bin/sh with the program's path in $CLI.
inline CliRun Shell(const std::string& script) {
    std::string out = Temp("sh_out"), err = Temp("sh_err");
    std::string command = "CLI=" + Quote(KZ_CLI_PROGRAM) + "; " + script;
    command = "sh -c " + Quote(command) + " >" + Quote(out) + " 2>" + Quote(err);
    int raw = std::system(command.c_str());
    CliRun r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFileBytes(out), ReadFileBytes(err)};
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return r;
}

// The program started with `args`, its standard input /dev/null, standard output discarded and
// standard error into the file `err`; its process id.
inline pid_t Spawn(const std::vector<std::string>& args, const std::string& err) {
    pid_t pid = fork();
    if (pid == 0) {
        int none = open("/dev/null", O_RDWR);
        int to = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(none, 0);
        dup2(none, 1);
        dup2(to, 2);
        std::vector<char*> argv = {const_cast<char*>(KZ_CLI_PROGRAM)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(KZ_CLI_PROGRAM, argv.data());
        _exit(127);
    }
    return pid;
}

// The program with its standard output (`stream` 1, read back into `out`, standard error into
// `err` from a file) or its standard error (`stream` 2, read back into `err`, standard output
// discarded) on a terminal, a pseudo-terminal of this test. The terminal is read until the
// program has exited and it has nothing more, or nothing came for `quietMs`.
inline CliRun OnTerminal(const std::vector<std::string>& args, int stream = 1,
                         int quietMs = 20000) {
    CliRun r{-1, "", ""};
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return r;
    const std::string slave = ptsname(master), err = Temp("tty_err");
    pid_t pid = fork();
    if (pid == 0) {
        int tty = open(slave.c_str(), O_RDWR);
        int nothing = open("/dev/null", O_RDWR);
        int other = stream == 1 ? open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600) : nothing;
        dup2(nothing, 0);
        dup2(stream == 1 ? tty : other, 1);
        dup2(stream == 1 ? other : tty, 2);
        std::vector<char*> argv = {const_cast<char*>(KZ_CLI_PROGRAM)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(KZ_CLI_PROGRAM, argv.data());
        _exit(127);
    }
    std::string& shown = stream == 1 ? r.out : r.err;
    char buffer[4096];
    for (;;) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, quietMs) <= 0) break;
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) break;  // EIO once the last holder of the terminal closed it
        shown.append(buffer, static_cast<size_t>(n));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    close(master);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (stream == 1) r.err = ReadFileBytes(err);
    std::filesystem::remove(err);
    return r;
}

// A file's size and FNV-1a hash, to compare without printing its bytes.
inline std::string Digest(const std::string& bytes) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return std::to_string(bytes.size()) + " bytes, hash " + std::to_string(h);
}

// Every entry of a folder, hidden ones too, with what it is: a file's Digest, a link's target,
// "folder" or "special file".
inline std::map<std::string, std::string> Held(const std::string& folder) {
    std::map<std::string, std::string> held;
    std::error_code e;
    for (const auto& entry : std::filesystem::directory_iterator(folder, e)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_symlink(e)) {
            held[name] = "link to " + std::filesystem::read_symlink(entry.path(), e).string();
        } else if (entry.is_directory(e)) {
            held[name] = "folder";
        } else if (!entry.is_regular_file(e)) {
            held[name] = "special file";  // never opened: a FIFO would wait for a writer
        } else {
            held[name] = Digest(ReadFileBytes(entry.path().string()));
        }
    }
    return held;
}

// The names of a folder's entries that begin with a dot: temporary files, locks.
inline std::vector<std::string> Hidden(const std::string& folder) {
    std::vector<std::string> hidden;
    for (const auto& [name, what] : Held(folder))
        if (name[0] == '.') hidden.push_back(name);
    return hidden;
}
