#include "os/readable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pekorin {

namespace {

class PosixFile final : public ReadableFile {
  public:
    PosixFile(int fd, uint64_t size) : fd_(fd), size_(size) {}
    ~PosixFile() override { close(fd_); }
    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;

    uint64_t Size() const override { return size_; }
    Result<size_t> Read(char* into, size_t capacity) override {
        while (true) {
            const ssize_t n = read(fd_, into, capacity);
            if (n >= 0) return static_cast<size_t>(n);
            if (errno != EINTR) return Failure{std::string("read error: ") + std::strerror(errno)};
        }
    }

  private:
    int fd_;
    uint64_t size_;
};

}  // namespace

Result<std::unique_ptr<ReadableFile>> ReadableFile::Open(const std::string& path) {
    // Without O_NONBLOCK a named pipe in place of the file would wait for a writer for ever;
    // only a regular file is read at all, so the flag changes nothing else.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Failure{std::string("cannot open: ") + std::strerror(errno)};
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return Failure{"not a regular file"};
    }
    return std::unique_ptr<ReadableFile>(
        std::make_unique<PosixFile>(fd, static_cast<uint64_t>(info.st_size)));
}

}  // namespace pekorin
