#include "os/safe_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <cerrno>
#include <cstring>
#include <vector>

#include "os/saving.h"

namespace pekorin {

namespace {

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { Close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    void Close() {
        if (fd_ < 0) return;
        close(fd_);
        fd_ = -1;
    }

  private:
    int fd_;
};

std::string SystemFailure(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string WriteTemporary(int fd, const std::string& path, const std::string& bytes) {
    // mkstemp makes the file private; the score file is an ordinary one.
    struct stat old {};
    const mode_t mode = stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    if (fchmod(fd, mode) != 0) return SystemFailure("chmod");
    if (!WriteAll(fd, bytes)) return SystemFailure("write");
    if (fsync(fd) != 0) return SystemFailure("fsync");
    return {};
}

// Moves the temporary file to its final name, replacing what is there or only where
// nothing is.
int MoveIntoPlace(const std::string& temporary, const std::string& path, bool replace) {
    if (replace) return rename(temporary.c_str(), path.c_str());
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
#endif
    // A file system or C library (WebAssembly's) without that kind of rename: a hard link is
    // never made over a name either.
    if (link(temporary.c_str(), path.c_str()) == 0) {
        unlink(temporary.c_str());
        return 0;
    }
#if defined(__EMSCRIPTEN__)
    // A page's file system has no hard links (EMLINK) but is the page's alone, in its own
    // memory: no other writer can take the name between the look and the rename.
    if (errno == EMLINK || errno == EPERM || errno == ENOSYS) {
        struct stat there {};
        if (lstat(path.c_str(), &there) == 0) {
            errno = EEXIST;
            return -1;
        }
        return rename(temporary.c_str(), path.c_str());
    }
#endif
    return -1;
}

// A page keeps the player's files in the browser's storage, which the page's file system
// is written to only when asked: it is asked after every save.
void Saved() {
#if defined(__EMSCRIPTEN__)
    EM_ASM({
        if (Module.pekorinSaved) Module.pekorinSaved();
    });
#endif
}

// How many new temporary files a save makes before it gives up, when games starting meanwhile
// take each for a leftover.
constexpr int kTemporaryAttempts = 100;

// Makes a temporary file for `path` and locks it; -1 with errno set when it cannot. The lock
// is held until the file has its final name, so that a game starting meanwhile does not take
// it for a leftover, and goes with the process if it dies. A game that looked at the file
// in the moment between its making and its locking may have locked it first: it removes the
// file, holding the lock meanwhile, so a file locked by another or already removed is given
// up for a new one. Where the file system has no locks the file goes without.
int LockedTemporary(const std::string& path, std::string& temporary) {
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        temporary = TemporaryPattern(path);
        const int fd = mkstemp(temporary.data());
        if (fd < 0) return -1;
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK) return fd;
            close(fd);
            continue;
        }
        struct stat info {};
        if (fstat(fd, &info) == 0 && info.st_nlink == 0) {
            close(fd);
            continue;
        }
        return fd;
    }
    errno = EAGAIN;
    return -1;
}

}  // namespace

std::string WriteFileAtomically(const std::string& path, const std::string& bytes, bool replace,
                                bool* taken) {
    std::string temporary;
    FileDescriptor fd(LockedTemporary(path, temporary));
    if (fd.get() < 0) return SystemFailure("create temporary file");

    std::string error = WriteTemporary(fd.get(), path, bytes);
    if (error.empty() && MoveIntoPlace(temporary, path, replace) != 0) {
        if (taken) *taken = errno == EEXIST;
        error = SystemFailure("rename");
    }
    if (!error.empty()) {
        unlink(temporary.c_str());
        return error;
    }
    // Closed only now: the data is on disk already (fsync), so closing can lose nothing.
    fd.Close();
    // The rename itself lasts only once the folder is on disk too; failing here leaves a
    // complete file either way, so it is not reported.
    FileDescriptor dir(open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) fsync(dir.get());
    Saved();
    return {};
}

std::string FinalTarget(const std::string& path) {
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::vector<char> target(PATH_MAX + 1);
        const ssize_t n = readlink(current.c_str(), target.data(), target.size() - 1);
        if (n < 0) return current;  // no link (or nothing at all): this is the place
        const std::string next(target.data(), static_cast<size_t>(n));
        current = next.starts_with('/') ? next : DirectoryOf(current) + "/" + next;
    }
    return {};
}

int RemoveLeftoverTemporaries(const std::string& folder,
                              const std::function<bool(const std::string& finalName)>& isOurs) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return 0;
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) {
        const std::string finalName = FinalNameOf(entry->d_name);
        if (!finalName.empty() && isOurs(finalName)) names.push_back(entry->d_name);
    }
    closedir(dir);

    int removed = 0;
    for (const std::string& name : names) {
        const std::string path = folder + "/" + name;
        FileDescriptor fd(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat info {};
        if (fd.get() < 0 || fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        // A writer that is alive holds its lock; one that made its file a moment ago and
        // finds it locked or removed by this makes another.
        if (flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;
        if (unlink(path.c_str()) == 0) ++removed;
    }
    return removed;
}

}  // namespace pekorin
