#include "cli/output_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>

#include "text/utf8.h"

namespace {

std::string Reason(const std::string& path, int error) {
    return path + ": " + std::strerror(error);
}

// Why what stands at `path` (`st` from lstat) is not the program's to replace; `unlisted`
// says why a regular file is not.
std::string NotOurs(const std::string& path, const struct stat& st, const std::string& unlisted) {
    std::string what = S_ISLNK(st.st_mode)   ? "is a symbolic link, not a file kazanami-cli wrote"
                       : S_ISREG(st.st_mode) ? "is not a file kazanami-cli wrote" + unlisted
                                             : WhatIsThere(path, false);
    return path + ": " + what + "; move it away, or write into another folder";
}

// The path without the slashes at its end ("/" stays).
std::string WithoutSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// Makes `path` and the parents it lacks, noting each folder made, outermost first.
bool MakeFolders(const std::string& path, std::vector<std::string>& made, std::string& error) {
    std::string what = WhatIsThere(path, true);
    if (!what.empty()) {
        error = path + ": " + what;
        return false;
    }
    const std::string name = WithoutSlashes(path);
    struct stat st {};
    if (stat(name.c_str(), &st) == 0) return true;
    std::vector<std::string> missing;
    for (std::string p = name; !p.empty();) {
        if (lstat(p.c_str(), &st) == 0) {
            what = WhatIsThere(p, true);
            if (!what.empty()) {
                error = std::string(path).append(": ").append(p).append(" ").append(what);
                return false;
            }
            break;
        }
        // "Not a folder" comes from a part further up; it is found there.
        if (errno != ENOENT && errno != ENOTDIR) {
            error = Reason(path, errno);
            return false;
        }
        missing.push_back(p);
        size_t slash = p.find_last_of('/');
        p = slash == std::string::npos ? std::string() : WithoutSlashes(p.substr(0, slash + 1));
        if (p == "/") break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (mkdir(it->c_str(), 0777) == 0) {
            made.push_back(*it);
        } else if (errno != EEXIST) {
            error = Reason(path, errno);
            return false;
        }
    }
    return true;
}

constexpr char kLockHeader[] = "kazanami-cli lock";

// Puts a new lock file, already locked and naming this process, in place at once: written
// under a hidden name and linked to the lock's name, so no run ever sees it half written.
// Returns its descriptor, -1 with EEXIST when a file holds the name, or -1 with an error.
int CreateLock(const std::string& lockPath) {
    std::string pattern = lockPath + ".XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back(0);
    int fd = mkstemp(buffer.data());
    if (fd < 0) return -1;
    NoteTemporary(buffer.data());
    const std::string text = std::string(kLockHeader) + " " + std::to_string(getpid()) + "\n";
    int error = 0;
    if (fchmod(fd, 0644) != 0 || write(fd, text.data(), text.size()) != ssize_t(text.size()) ||
        flock(fd, LOCK_EX) != 0 || link(buffer.data(), lockPath.c_str()) != 0)
        error = errno;
    RemoveNoted(buffer.data());
    if (error != 0) {
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// Whether the file open at `fd` is a lock that a run of the program wrote.
bool IsOurLock(int fd) {
    char head[sizeof kLockHeader] = {};
    ssize_t n = pread(fd, head, sizeof head - 1, 0);
    return n == ssize_t(sizeof kLockHeader - 1) && std::memcmp(head, kLockHeader, n) == 0;
}

// Whether process `pid` runs (or cannot be asked, which counts as running).
bool Alive(long pid) {
    return pid > 0 && (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH);
}

// Takes the folder's lock, waiting for a run that holds it. The lock file is removed by the
// run that holds it as it lets go, so a lock won on a file no longer there is tried again. A
// lock file still there once its lock is won was left by a run that was killed: it is taken
// over. Anything else by that name (a file of the user's, a FIFO, a link) is refused.
bool Lock(OutputFolder& f, std::string& error, const FolderWait& waiting) {
    f.lockPath = f.base + ".kazanami-cli.lock";
    bool said = false;
    for (;;) {
        int fd = CreateLock(f.lockPath);
        if (fd >= 0) {
            f.lockFd = fd;
            NoteTemporary(f.lockPath);
            return true;
        }
        if (errno != EEXIST) {
            error = Reason(f.lockPath, errno);
            return false;
        }
        fd = open(f.lockPath.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) continue;
        struct stat held {
        }, there{};
        if (fd < 0 && errno == ELOOP && lstat(f.lockPath.c_str(), &there) == 0) {
            error = NotOurs(f.lockPath, there, "");
            return false;
        }
        if (fd < 0) {
            error = Reason(f.lockPath, errno);
            return false;
        }
        if (fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
            close(fd);
            if (lstat(f.lockPath.c_str(), &there) != 0) continue;
            error = NotOurs(f.lockPath, there, "");
            return false;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK) {
                error = Reason(f.lockPath, errno);
                close(fd);
                return false;
            }
            if (!said && waiting) waiting(f.path);
            said = true;
            int locked = -1;
            while ((locked = flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
            }
            if (locked != 0) {
                error = Reason(f.lockPath, errno);
                close(fd);
                return false;
            }
        }
        if (lstat(f.lockPath.c_str(), &there) != 0 || held.st_dev != there.st_dev ||
            held.st_ino != there.st_ino) {
            close(fd);
            continue;
        }
        if (!IsOurLock(fd)) {
            close(fd);
            error = NotOurs(f.lockPath, there, "");
            return false;
        }
        // The run that wrote it was killed before it could let go: this run takes it over.
        const std::string text = std::string(kLockHeader) + " " + std::to_string(getpid()) + "\n";
        if (ftruncate(fd, 0) != 0 ||
            pwrite(fd, text.data(), text.size(), 0) != ssize_t(text.size())) {
            error = Reason(f.lockPath, errno);
            close(fd);
            return false;
        }
        f.lockFd = fd;
        f.reclaimed.push_back(".kazanami-cli.lock");
        NoteTemporary(f.lockPath);
        return true;
    }
}

// Removes what a killed run left while it wrote into the folder: hidden files named as this
// program stages a name the manifest may list (`.NAME.PID.XXXXXX`) by a process that is gone.
// Only the lock's holder calls it, so no live run of the program writes there.
void ReclaimStaged(OutputFolder& f) {
    DIR* dir = opendir(f.base.c_str());
    if (dir == nullptr) return;
    std::vector<std::string> stale;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() < 10 || name[0] != '.') continue;
        // .NAME.PID.XXXXXX: the random part, then the process, then the name.
        size_t random = name.size() - 7;
        if (name[random] != '.') continue;
        size_t dot = name.rfind('.', random - 1);
        if (dot == std::string::npos || dot < 2 || dot + 1 == random) continue;
        const std::string digits = name.substr(dot + 1, random - dot - 1);
        if (digits.size() > 10 || digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const std::string target = name.substr(1, dot - 1);
        if (target != f.manifest->name && !f.manifest->listable(target)) continue;
        if (Alive(std::stol(digits))) continue;
        struct stat st {};
        if (lstat((f.base + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        stale.push_back(name);
    }
    closedir(dir);
    std::sort(stale.begin(), stale.end());
    for (const std::string& name : stale)
        if (unlink((f.base + name).c_str()) == 0) f.reclaimed.push_back(name);
}

void Unlock(OutputFolder& f) {
    if (f.lockFd < 0) return;
    RemoveNoted(f.lockPath);
    close(f.lockFd);
    f.lockFd = -1;
}

// Whether a manifest's first line is `header`, or `header` and more after a space.
bool IsHeader(const std::string& line, const std::string& header) {
    return line.compare(0, header.size(), header) == 0 &&
           (line.size() == header.size() || line[header.size()] == ' ');
}

// Reads the manifest there, if any: it must be a regular file whose first line is the header.
bool ReadManifest(OutputFolder& f, std::string& error) {
    const std::string path = f.base + f.manifest->name;
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return true;
        error = Reason(path, errno);
        return false;
    }
    std::ifstream in;
    std::string first;
    if (S_ISREG(st.st_mode)) in.open(path, std::ios::binary);
    if (!in || !std::getline(in, first) || !IsHeader(first, f.manifest->header)) {
        error = NotOurs(path, st, "");
        return false;
    }
    std::stringstream rest;
    rest << in.rdbuf();
    f.earlierLines = ListedLines(first + "\n" + rest.str(), *f.manifest);
    for (const auto& [name, line] : f.earlierLines) f.earlier.insert(name);
    return true;
}

}  // namespace

std::map<std::string, std::string> ListedLines(const std::string& text,
                                               const FolderManifest& manifest) {
    std::map<std::string, std::string> listed;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::string name = line.substr(0, line.find(' '));
        if (manifest.listable(name)) listed.emplace(name, line);
    }
    return listed;
}

std::set<std::string> ListedNames(const std::string& text, const FolderManifest& manifest) {
    std::set<std::string> names;
    for (const auto& [name, line] : ListedLines(text, manifest)) names.insert(name);
    return names;
}

namespace {

// Whether code point `c` has no place in a file name (SafeFileStem).
bool UnsafeInName(uint32_t c) {
    if (c < 0x80)
        return c <= 0x20 || c == 0x7F || std::strchr("/\\:*?\"<>|", static_cast<int>(c)) != nullptr;
    return c <= 0xA0 || c == 0xAD || c == 0x061C || c == 0x1680 || (c >= 0x180B && c <= 0x180E) ||
           (c >= 0x2000 && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) ||
           (c >= 0x205F && c <= 0x206F) || c == 0x3000 || c == 0xFEFF ||
           (c >= 0xFFF0 && c <= 0xFFFF) || (c >= 0xD800 && c <= 0xDFFF);
}

// The code points of UTF-16 text; an unpaired surrogate stands as itself.
std::vector<uint32_t> CodePoints(std::u16string_view text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        out.push_back(c);
    }
    return out;
}

size_t Utf8Bytes(uint32_t c) {
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

// Whether the part of `name` before its first '.' is a device's name on some system.
bool DeviceName(const std::string& name) {
    std::string base = name.substr(0, name.find('.'));
    for (char& ch : base) ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return true;
    return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) &&
           base[3] >= '1' && base[3] <= '9';
}

}  // namespace

std::string SafeFileStem(std::u16string_view text) {
    std::vector<uint32_t> kept;
    size_t bytes = 0;
    for (uint32_t c : CodePoints(text)) {
        const bool edge = kept.empty() || kept.back() == '_';
        if (UnsafeInName(c) || c == '_') {
            if (!edge) kept.push_back('_'), ++bytes;
            continue;
        }
        if (c == '.' && kept.empty()) continue;
        if (bytes + Utf8Bytes(c) > kSafeStemBytes) break;
        kept.push_back(c);
        bytes += Utf8Bytes(c);
    }
    while (!kept.empty() && (kept.back() == '_' || kept.back() == '.')) kept.pop_back();
    std::u16string out;
    for (uint32_t c : kept) AppendUtf16(out, c);
    std::string stem = Utf16ToUtf8(out);
    if (DeviceName(stem))
        stem.insert(stem.find('.') == std::string::npos ? stem.size() : stem.find('.'), "_");
    return stem;
}

bool IsSafeFileName(const std::string& name) {
    std::u16string text;
    if (name.empty() || name.size() > kSafeStemBytes + 16 || name[0] == '.' || name.back() == '.' ||
        !Utf8ToUtf16(name, text) || DeviceName(name))
        return false;
    for (uint32_t c : CodePoints(text))
        if (UnsafeInName(c)) return false;
    return true;
}

std::string UniqueFileName(const std::string& stem, const std::string& ending,
                           std::set<std::string>& taken) {
    auto lower = [](std::string s) {
        for (char& ch : s) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch + 32 : ch);
        return s;
    };
    std::string name = stem + ending;
    for (unsigned n = 2; taken.count(lower(name)); ++n)
        name = std::string(stem).append("-").append(std::to_string(n)).append(ending);
    taken.insert(lower(name));
    return name;
}

bool OpenOutputFolder(const std::string& path, const FolderManifest& manifest, OutputFolder& folder,
                      std::string& error, const FolderWait& waiting,
                      const FolderReclaimed& reclaimed) {
    AbandonOutputFolder(folder);
    folder = OutputFolder{};
    folder.path = path;
    folder.base = WithoutSlashes(path);
    if (folder.base != "/") folder.base += '/';
    folder.manifest = &manifest;
    if (!MakeFolders(path, folder.made, error) || !Lock(folder, error, waiting) ||
        !ReadManifest(folder, error)) {
        AbandonOutputFolder(folder);
        return false;
    }
    ReclaimStaged(folder);
    if (!folder.reclaimed.empty() && reclaimed) reclaimed(folder.path, folder.reclaimed);
    return true;
}

bool MayWrite(const OutputFolder& f, const std::string& name, std::string& error) {
    const std::string path = f.base + name;
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return true;
        error = Reason(path, errno);
        return false;
    }
    if (S_ISREG(st.st_mode) && f.earlier.count(name)) return true;
    error = NotOurs(path, st, std::string(" (") + f.manifest->name + " does not list it)");
    return false;
}

bool StageFile(OutputFolder& f, const std::string& name, const void* bytes, size_t size,
               std::string& error) {
    if (!MayWrite(f, name, error)) return false;
    OutputFile out;
    if (!OpenOutput(f.base + name, out, error) || !WriteOutput(out, bytes, size, error) ||
        !CloseOutput(out, error))
        return false;
    f.staged.push_back(out);
    f.stagedNames.insert(name);
    return true;
}

bool CommitOutputFolder(OutputFolder& f, const std::string& text, std::string& error) {
    // The manifest is written whole before anything is put in place: a full disk shows here.
    OutputFile list;
    if (!OpenOutput(f.base + f.manifest->name, list, error) ||
        !WriteOutput(list, text.data(), text.size(), error) || !CloseOutput(list, error)) {
        AbandonOutputFolder(f);
        return false;
    }
    f.staged.push_back(list);
    for (OutputFile& out : f.staged) {
        if (!PutOutputInPlace(out, error)) {
            AbandonOutputFolder(f);
            return false;
        }
    }
    f.staged.clear();
    // The earlier run's files that this one did not write again.
    const std::set<std::string> listed = ListedNames(text, *f.manifest);
    bool ok = true;
    for (const std::string& name : f.earlier) {
        if (listed.count(name)) continue;
        const std::string path = f.base + name;
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (ok && !RemoveIfPresent(path, error)) ok = false;
    }
    f.made.clear();
    Unlock(f);
    return ok;
}

void AbandonOutputFolder(OutputFolder& f) {
    for (OutputFile& out : f.staged) AbandonOutput(out);
    f.staged.clear();
    f.stagedNames.clear();
    Unlock(f);
    // A folder made for this run goes again with it, if nothing else came into it.
    for (auto it = f.made.rbegin(); it != f.made.rend(); ++it) rmdir(it->c_str());
    f.made.clear();
}
