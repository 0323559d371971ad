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
    long long Read(char* into, size_t capacity, std::string& why) override {
        while (true) {
            const ssize_t n = read(fd_, into, capacity);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) why = std::string("read error: ") + std::strerror(errno);
            return n;
        }
    }

  private:
    int fd_;
    uint64_t size_;
};

}  // namespace

std::unique_ptr<ReadableFile> ReadableFile::Open(const std::string& path, std::string& why) {
    // Without O_NONBLOCK a named pipe in place of the file would wait for a writer for ever;
    // only a regular file is read at all, so the flag changes nothing else.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = std::string("cannot open: ") + std::strerror(errno);
        return nullptr;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        why = "not a regular file";
        return nullptr;
    }
    return std::make_unique<PosixFile>(fd, static_cast<uint64_t>(info.st_size));
}

}  // namespace pekorin
