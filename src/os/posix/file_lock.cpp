#include "os/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#include <utility>

namespace pekorin {

namespace {

// How often a held lock is looked at again while waiting for it.
constexpr auto kLookAgain = std::chrono::milliseconds(5);

// The lock file, opened without following a link or waiting on a named pipe; -1 when there
// is none to be had. A file made by another player may only be read, which is enough.
int OpenLockFile(const std::string& path) {
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = open(path.c_str(), O_RDWR | O_CREAT | kFlags, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        fd = open(path.c_str(), O_RDONLY | kFlags);
    if (fd < 0) return -1;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

// Closing the file lets go of the lock, as the end of the process does.
FileLock::~FileLock() {
    if (Held()) close(static_cast<int>(handle_));
}

Result<FileLock> LockFile(const std::string& path, std::chrono::milliseconds patience) {
    const int fd = OpenLockFile(path);
    if (fd < 0) return FileLock();
    FileLock lock(fd);
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // A file system that keeps no such locks: there is nothing to wait for.
        if (errno != EWOULDBLOCK) return FileLock();
        if (std::chrono::steady_clock::now() >= giveUp)
            return Failure{"still held by another process after " +
                           std::to_string(patience.count()) + " ms"};
        std::this_thread::sleep_for(kLookAgain);
    }
    return lock;
}

}  // namespace pekorin
