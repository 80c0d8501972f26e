#pragma once
// Files written so that a reader never sees half of one: the bytes go to a new temporary file
// beside the target (same folder, so the same file system), which is renamed over the target
// only once everything is written and closed. Any failure removes the temporary file and
// leaves an old target as it was. A new file gets the usual permissions (0666 less the umask);
// a replaced one keeps its own. Only a regular file is replaced: a target that is a folder,
// a FIFO, a socket or a device is refused, and a symbolic link is written through (its file
// replaced, the link kept), unless it leads nowhere. Failures return false with a reason
// naming the target.
//
// Every temporary file is noted while it exists, and RemoveTemporariesOnSignals makes SIGINT,
// SIGTERM and SIGHUP remove the noted paths before the program dies of the signal.
#include <cstdint>
#include <string>

struct OutputFile {
    std::string target;     // as given, for messages
    std::string place;      // the file replaced: the target, or where its links lead
    std::string temporary;  // empty once committed or abandoned
    int fd = -1;            // open for writing while not closed
};

// Makes the temporary file for `target`.
[[nodiscard]] bool OpenOutput(const std::string& target, OutputFile& out, std::string& error);
// Writes all of `bytes`.
[[nodiscard]] bool WriteOutput(OutputFile& out, const void* bytes, size_t size, std::string& error);
// Closes the file (after the caller's library closed it, `closed` true) and renames it over
// the target. On failure the temporary file is gone.
[[nodiscard]] bool CommitOutput(OutputFile& out, std::string& error, bool closed = false);
// The two halves of CommitOutput, for a caller that puts several files in place together:
// the closing, which is the last moment a full disk shows, and the renaming.
[[nodiscard]] bool CloseOutput(OutputFile& out, std::string& error, bool closed = false);
[[nodiscard]] bool PutOutputInPlace(OutputFile& out, std::string& error);
// Removes the temporary file; the target is untouched. Safe to repeat.
void AbandonOutput(OutputFile& out);

// The whole of `bytes` as `path`, by the steps above.
[[nodiscard]] bool WriteWholeFile(const std::string& path, const void* bytes, size_t size,
                                  std::string& error);

// All of `bytes` to standard output (a pipe or a file), as they come; the reason of a failure
// says that standard output could not be written.
[[nodiscard]] bool WriteStandardOutput(const void* bytes, size_t size, std::string& error);

// Removes an empty or stale file if it is there; errors other than "not there" are reported.
[[nodiscard]] bool RemoveIfPresent(const std::string& path, std::string& error);

// What stands at `path` where a file (or, with `folderWanted`, a folder) is to be written, as
// the end of a message ("is a FIFO, not a file", "is a symbolic link to x, which does not
// exist"); empty where it can be written: nothing there, a regular file (a folder), or a link
// to one.
std::string WhatIsThere(const std::string& path, bool folderWanted);

// From now on SIGINT, SIGTERM and SIGHUP remove the noted temporary paths, then end the
// program as the signal would have. A signal that was ignored when the program started stays
// ignored.
void RemoveTemporariesOnSignals();
// Notes a path (a lock file, say) for removal on a signal, and removes it (and the note).
void NoteTemporary(const std::string& path);
void RemoveNoted(const std::string& path);
