#pragma once
// A folder that one run writes several files into (render's PNG frames, sheet -f's sheets),
// among files that are not the program's. The folder's manifest (timing.txt, sheets.txt) lists
// what a run wrote there; a later run replaces or removes only regular files that it lists,
// and refuses a name it needs that anything else holds (a file of the user's, a link, a
// folder). Every new file, the manifest last, is first written whole under a hidden temporary
// name; only then are they renamed into place and the earlier run's files that the new
// manifest does not list removed. So a run that fails or is refused before that leaves the
// folder as it was (and removes a folder it made). While a run writes, it holds a lock on
// FOLDER/.kazanami-cli.lock (removed when it is done), so a second run into the same folder
// waits for it. Failures return false with a reason naming the file.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cli/output_file.h"

// `header` is the manifest's first line, which says that the program wrote it; a manifest may
// go on after it on that line, after a space ("(one tick is 16 ms)").
struct FolderManifest {
    const char* name;                           // its file name in the folder
    const char* header;                         // the start of its first line
    bool (*listable)(const std::string& name);  // the names it may list (the first word of a line)
};

struct OutputFolder {
    std::string path;  // as given, for messages
    std::string base;  // the path with one '/' at its end
    const FolderManifest* manifest = nullptr;
    std::set<std::string> earlier;                    // the names the manifest there listed
    std::map<std::string, std::string> earlierLines;  // and the line that lists each
    std::vector<OutputFile> staged;
    std::set<std::string> stagedNames;
    std::vector<std::string> made;  // folders this run made, innermost last
    std::string lockPath;
    int lockFd = -1;
    // What a killed earlier run had left there and this one removed or took over (names).
    std::vector<std::string> reclaimed;
};

// Called once when another run holds the folder and this one starts to wait for it.
using FolderWait = std::function<void(const std::string& folder)>;
// Called once when the run took over what a killed run had left in the folder (their names).
using FolderReclaimed =
    std::function<void(const std::string& folder, const std::vector<std::string>& names)>;

// Makes the folder (and its parents) or checks that it is one, takes its lock, and reads the
// manifest there. Refused: a folder path that is a file, a link to nothing or to a file, a
// manifest name that holds something the program did not write, or a lock file it did not
// write. What a killed run left (its lock, its hidden files) is taken over and removed,
// named in `folder.reclaimed`.
[[nodiscard]] bool OpenOutputFolder(const std::string& path, const FolderManifest& manifest,
                                    OutputFolder& folder, std::string& error,
                                    const FolderWait& waiting = nullptr,
                                    const FolderReclaimed& reclaimed = nullptr);
// Whether the run may write `name`: nothing is there, or a regular file the manifest lists.
[[nodiscard]] bool MayWrite(const OutputFolder& folder, const std::string& name,
                            std::string& error);
// Writes `bytes` as `name`, under a temporary name until the commit (MayWrite first).
[[nodiscard]] bool StageFile(OutputFolder& folder, const std::string& name, const void* bytes,
                             size_t size, std::string& error);
// Writes the new manifest (`text`, the header at the start of its first line), puts every
// staged file and it in place, removes the earlier names that it does not list, and lets the
// folder go. On a failure the folder is abandoned; it is as it was unless a rename itself
// failed.
[[nodiscard]] bool CommitOutputFolder(OutputFolder& folder, const std::string& text,
                                      std::string& error);
// Removes the temporary files (and the folders the run made, if empty) and lets the folder
// go. Safe to repeat.
void AbandonOutputFolder(OutputFolder& folder);

// The names a manifest's text lists, as `manifest` allows them.
std::set<std::string> ListedNames(const std::string& text, const FolderManifest& manifest);
// The lines of a manifest's text that list a name `manifest` allows, by that name.
std::map<std::string, std::string> ListedLines(const std::string& text,
                                               const FolderManifest& manifest);

// A file name's stem made from free text (a title), safe in a folder of any system the files
// may be taken to: each run of spaces, control characters (C0, DEL, C1), invisible marks
// (direction, zero width, byte order), U+FFFD and characters some system refuses in a name
// (/ \ : * ? " < > |) becomes one '_'; no '.' or '_' is left at either end; it is cut between
// characters to at most kSafeStemBytes bytes of UTF-8; a name a system keeps for a device
// (CON, PRN, AUX, NUL, COM1-9, LPT1-9, in any case, before any '.') gets a '_' after it.
// Other characters, UTF-8 as given, stay. Empty when nothing is left.
inline constexpr size_t kSafeStemBytes = 80;
std::string SafeFileStem(std::u16string_view text);

// Whether `name` is safe as SafeFileStem's stems are (with an ending and a suffix such as
// "-12.png" after it): valid UTF-8, no character SafeFileStem replaces, no '.' first, no
// device name, at most kSafeStemBytes + 16 bytes.
bool IsSafeFileName(const std::string& name);

// `stem` + `ending`, or `stem`-2 + `ending`, -3... : the first that `taken` does not hold in
// any case of its ASCII letters (a folder may not tell case apart); it is added to `taken`,
// in lower case.
std::string UniqueFileName(const std::string& stem, const std::string& ending,
                           std::set<std::string>& taken);
