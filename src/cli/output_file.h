#pragma once
// Files written so that a reader never sees half of one: the bytes go to a new temporary file
// beside the target (same folder, so the same file system), which is renamed over the target
// only once everything is written and closed. Any failure removes the temporary file and
// leaves an old target as it was. A new file gets the usual permissions (0666 less the umask);
// a replaced one keeps its own. Failures return false with a reason naming the target.
#include <cstdint>
#include <string>

struct OutputFile {
    std::string target;
    std::string temporary;  // empty once committed or abandoned
    int fd = -1;            // open for writing while not committed
};

// Makes the temporary file for `target`.
[[nodiscard]] bool OpenOutput(const std::string& target, OutputFile& out, std::string& error);
// Writes all of `bytes`.
[[nodiscard]] bool WriteOutput(OutputFile& out, const void* bytes, size_t size, std::string& error);
// Closes the file (after the caller's library closed it, `closed` true) and renames it over
// the target. On failure the temporary file is gone.
[[nodiscard]] bool CommitOutput(OutputFile& out, std::string& error, bool closed = false);
// Removes the temporary file; the target is untouched. Safe to repeat.
void AbandonOutput(OutputFile& out);

// The whole of `bytes` as `path`, by the steps above.
[[nodiscard]] bool WriteWholeFile(const std::string& path, const void* bytes, size_t size,
                                  std::string& error);

// All of `bytes` to standard output (a pipe or a file), as they come; the reason of a failure
// says that standard output could not be written.
[[nodiscard]] bool WriteStandardOutput(const void* bytes, size_t size, std::string& error);

// Makes an interrupt, a hang-up or a termination (SIGINT, SIGHUP, SIGTERM) remove the temporary
// file being written before it ends the program, so that no half-written file is left behind;
// a signal ignored from the start (nohup) stays ignored. Called once, at the program's start.
void RemoveTemporaryFileOnSignals();

// Removes an empty or stale file if it is there; errors other than "not there" are reported.
[[nodiscard]] bool RemoveIfPresent(const std::string& path, std::string& error);
