#include "cli/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::string Reason(const std::string& path, int error) {
    return path + ": " + std::strerror(error);
}

// The temporary file being written, for a signal handler: its path is complete while `pending`
// is set.
char pendingPath[4096];
volatile std::sig_atomic_t pending = 0;

void KeepPending(const std::string& temporary) {
    pending = 0;
    if (temporary.size() >= sizeof pendingPath) return;
    std::memcpy(pendingPath, temporary.c_str(), temporary.size() + 1);
    pending = 1;
}

void RemovePendingAndEnd(int signal) {
    if (pending) unlink(pendingPath);
    std::signal(signal, SIG_DFL);
    raise(signal);
}

// The mode a new file would get from the umask.
mode_t NewFileMode() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

bool OpenOutput(const std::string& target, OutputFile& out, std::string& error) {
    AbandonOutput(out);
    out.target = target;
    size_t slash = target.find_last_of('/');
    std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    // A hidden name beside the target; a very long name would not leave room for the suffix.
    if (name.size() > 200) name = "kazanami-cli";
    std::string pattern = folder + "." + name + ".XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back(0);
    int fd = mkstemp(buffer.data());
    if (fd < 0) {
        error = Reason(target, errno);
        return false;
    }
    out.temporary = buffer.data();
    out.fd = fd;
    KeepPending(out.temporary);
    // mkstemp makes the file private; give it the mode the target has or would get.
    struct stat old {};
    mode_t mode = stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode) ? old.st_mode & 07777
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

bool CommitOutput(OutputFile& out, std::string& error, bool closed) {
    int fd = out.fd;
    out.fd = -1;
    if (!closed && close(fd) != 0) {
        error = Reason(out.target, errno);
        AbandonOutput(out);
        return false;
    }
    if (std::rename(out.temporary.c_str(), out.target.c_str()) != 0) {
        error = Reason(out.target, errno);
        AbandonOutput(out);
        return false;
    }
    pending = 0;
    out.temporary.clear();
    return true;
}

void AbandonOutput(OutputFile& out) {
    if (out.fd >= 0) close(out.fd);
    out.fd = -1;
    if (!out.temporary.empty()) {
        pending = 0;
        unlink(out.temporary.c_str());
    }
    out.temporary.clear();
}

void RemoveTemporaryFileOnSignals() {
    for (int signal : {SIGINT, SIGHUP, SIGTERM}) {
        struct sigaction old {};
        if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        struct sigaction handler {};
        handler.sa_handler = RemovePendingAndEnd;
        sigemptyset(&handler.sa_mask);
        sigaction(signal, &handler, nullptr);
    }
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
