/*
 * Replaces a file by filling a temporary one in the same folder and renaming it over the old name,
 * so that a reader sees either the old content or the new. ReplaceFile keeps the order: mode,
 * bytes, fsync, close, rename, then a sync of the folder. The first failure up to the rename
 * becomes the error text and skips the steps after it, down to the clean-up.
 */
#include "store/safe_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace pekorin {

namespace {

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { Close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    // Forgets the descriptor before closing it, so a second call or the destructor cannot close a
    // number the system has since given to another file. Nothing open counts as success.
    bool Close() {
        if (fd_ < 0) return true;
        const int fd = fd_;
        fd_ = -1;
        return close(fd) == 0;
    }

  private:
    int fd_;
};

// Reads errno, so it has to be called before anything else can overwrite the failed call's value.
std::string Failure(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// write may take fewer bytes than asked: if 6 of 10 go out, the next turn starts at offset 6 and
// asks for 4.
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

// saves/Rank.txt gives saves, a bare Rank.txt gives the current folder, and /Rank.txt gives the
// root.
std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string WriteTemporary(int fd, const std::string& path, const std::string& bytes) {
    // mkstemp makes the file private; the score file is an ordinary one.
    struct stat old {};
    const mode_t mode = stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    if (fchmod(fd, mode) != 0) return Failure("chmod");
    if (!WriteAll(fd, bytes)) return Failure("write");
    // Has to come before the rename, or after a power cut the new name could stand for a file
    // whose bytes never reached the disk.
    if (fsync(fd) != 0) return Failure("fsync");
    return {};
}

}  // namespace

std::string ReplaceFile(const std::string& path, const std::string& bytes) {
    std::vector<char> name(path.begin(), path.end());
    const char suffix[] = ".XXXXXX";
    name.insert(name.end(), suffix, suffix + sizeof suffix);  // with the closing NUL
    FileDescriptor fd(mkstemp(name.data()));
    if (fd.get() < 0) return Failure("create temporary file");
    const std::string temporary(name.data());

    std::string error = WriteTemporary(fd.get(), path, bytes);
    if (error.empty() && !fd.Close()) error = Failure("close");
    if (error.empty() && rename(temporary.c_str(), path.c_str()) != 0) error = Failure("rename");
    if (!error.empty()) {
        fd.Close();
        unlink(temporary.c_str());
        return error;
    }
    // The rename itself lasts only once the folder is on disk too; failing here leaves a
    // complete file either way, so it is not reported.
    FileDescriptor dir(open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY));
    if (dir.get() >= 0) fsync(dir.get());
    return {};
}

}  // namespace pekorin
