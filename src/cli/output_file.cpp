#include "cli/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

namespace {

std::string Reason(const std::string& path, int error) {
    return path + ": " + std::strerror(error);
}

// The mode a new file would get from the umask.
mode_t NewFileMode() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The paths a signal removes. Changed only while the signals are held back, so that the
// handler never sees it half changed; the handler only reads it.
std::set<std::string>& Noted() {
    static auto* noted = new std::set<std::string>;  // never destroyed: a handler may run late
    return *noted;
}

constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Holds the cleanup signals back while it lives.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t set;
        sigemptyset(&set);
        for (int s : kCleanupSignals) sigaddset(&set, s);
        sigprocmask(SIG_BLOCK, &set, &before_);
    }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t before_;
};

void RemoveNotedAndDie(int signal) {
    // unlink is safe in a handler; the set is not being changed (see Noted).
    for (const std::string& path : Noted()) unlink(path.c_str());
    std::signal(signal, SIG_DFL);
    raise(signal);  // delivered as the handler returns
}

// The folder part of a path ("" or ending in '/').
std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Where a chain of symbolic links from `path` ends (the path itself if it is no link), false
// for a loop.
bool FollowLinks(const std::string& path, std::string& end) {
    end = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (lstat(end.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        std::vector<char> to(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        ssize_t n = readlink(end.c_str(), to.data(), to.size());
        if (n < 0 || static_cast<size_t>(n) >= to.size()) return false;
        std::string next(to.data(), static_cast<size_t>(n));
        end = next[0] == '/' ? next : FolderOf(end).append(next);
    }
    return false;
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISLNK(mode)) return "a symbolic link";
    return "a file";
}

}  // namespace

std::string WhatIsThere(const std::string& path, bool folderWanted) {
    // "name/" would be followed to what a link names; the name itself is asked about.
    std::string name = path;
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    struct stat st {};
    if (lstat(name.c_str(), &st) != 0) return std::string();
    if (S_ISLNK(st.st_mode)) {
        std::vector<char> to(4097);
        ssize_t n = readlink(name.c_str(), to.data(), to.size() - 1);
        std::string shown = n > 0 ? std::string(to.data(), static_cast<size_t>(n)) : "?";
        struct stat end {};
        if (stat(name.c_str(), &end) != 0)
            return errno == ELOOP ? "is a loop of symbolic links"
                                  : "is a symbolic link to " + shown + ", which does not exist";
        st = end;
        if (S_ISDIR(st.st_mode) == folderWanted && (folderWanted || S_ISREG(st.st_mode)))
            return std::string();
        return "is a symbolic link to " + std::string(KindOf(st.st_mode)) + ", not " +
               (folderWanted ? "a folder" : "a file");
    }
    if (folderWanted ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode)) return std::string();
    return "is " + std::string(KindOf(st.st_mode)) + ", not " +
           (folderWanted ? "a folder" : "a file");
}

bool OpenOutput(const std::string& target, OutputFile& out, std::string& error) {
    AbandonOutput(out);
    out.target = target;
    // A link is written through, so that it stays and its file gets the new bytes.
    std::string what = WhatIsThere(target, false);
    if (!what.empty() || !FollowLinks(target, out.place)) {
        error = target + ": " + (what.empty() ? "is a loop of symbolic links" : what);
        return false;
    }
    std::string folder = FolderOf(out.place);
    std::string name = out.place.substr(folder.size());
    // A hidden name beside the target; a very long name would not leave room for the suffix.
    if (name.size() > 200) name = "kazanami-cli";
    // The process is in the name, so that a later run can tell a killed run's file.
    std::string pattern = folder + "." + name + "." + std::to_string(getpid()) + ".XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back(0);
    int fd = -1;
    {
        SignalsHeld held;
        fd = mkstemp(buffer.data());
        if (fd >= 0) Noted().insert(buffer.data());
    }
    if (fd < 0) {
        error = Reason(target, errno);
        return false;
    }
    out.temporary = buffer.data();
    out.fd = fd;
    // mkstemp makes the file private; give it the mode the target has or would get.
    struct stat old {};
    mode_t mode = stat(out.place.c_str(), &old) == 0 && S_ISREG(old.st_mode) ? old.st_mode & 07777
                                                                             : NewFileMode();
    if (fchmod(fd, mode) != 0) {
        error = Reason(target, errno);
        AbandonOutput(out);
        return false;
    }
    return true;
}

bool WriteOutput(OutputFile& out, const void* bytes, size_t size, std::string& error) {
    const auto* p = static_cast<const char*>(bytes);
    while (size > 0) {
        ssize_t n = write(out.fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = Reason(out.target, n < 0 ? errno : EIO);
            AbandonOutput(out);
            return false;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool CloseOutput(OutputFile& out, std::string& error, bool closed) {
    int fd = out.fd;
    out.fd = -1;
    if (!closed && close(fd) != 0) {
        error = Reason(out.target, errno);
        AbandonOutput(out);
        return false;
    }
    return true;
}

bool PutOutputInPlace(OutputFile& out, std::string& error) {
    SignalsHeld held;
    if (std::rename(out.temporary.c_str(), out.place.c_str()) != 0) {
        error = Reason(out.target, errno);
        AbandonOutput(out);
        return false;
    }
    Noted().erase(out.temporary);
    out.temporary.clear();
    return true;
}

bool CommitOutput(OutputFile& out, std::string& error, bool closed) {
    return CloseOutput(out, error, closed) && PutOutputInPlace(out, error);
}

void AbandonOutput(OutputFile& out) {
    if (out.fd >= 0) close(out.fd);
    out.fd = -1;
    if (!out.temporary.empty()) RemoveNoted(out.temporary);
    out.temporary.clear();
}

bool WriteWholeFile(const std::string& path, const void* bytes, size_t size, std::string& error) {
    OutputFile out;
    return OpenOutput(path, out, error) && WriteOutput(out, bytes, size, error) &&
           CommitOutput(out, error);
}

bool WriteStandardOutput(const void* bytes, size_t size, std::string& error) {
    const auto* p = static_cast<const char*>(bytes);
    while (size > 0) {
        ssize_t n = write(1, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error =
                std::string("cannot write standard output: ") + std::strerror(n < 0 ? errno : EIO);
            return false;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool RemoveIfPresent(const std::string& path, std::string& error) {
    if (unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    error = Reason(path, errno);
    return false;
}

void RemoveTemporariesOnSignals() {
    Noted();  // made before any handler can ask for it
    for (int s : kCleanupSignals) {
        struct sigaction now {
        }, before{};
        sigaction(s, nullptr, &before);
        if (before.sa_handler == SIG_IGN) continue;
        now.sa_handler = RemoveNotedAndDie;
        sigemptyset(&now.sa_mask);
        for (int other : kCleanupSignals) sigaddset(&now.sa_mask, other);
        sigaction(s, &now, nullptr);
    }
}

void NoteTemporary(const std::string& path) {
    SignalsHeld held;
    Noted().insert(path);
}

void RemoveNoted(const std::string& path) {
    SignalsHeld held;
    unlink(path.c_str());
    Noted().erase(path);
}
