#include "os/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace pekorin {

std::optional<std::string> ReadWholeFile(const std::string& path, size_t limit, std::string& why) {
    // Without O_NONBLOCK a named pipe in place of the file would wait for a writer for ever;
    // only a regular file is read at all, so the flag changes nothing else.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = std::string("cannot open: ") + std::strerror(errno);
        return std::nullopt;
    }
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{fd};
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        why = "not a regular file";
        return std::nullopt;
    }
    // Read to the end rather than to the size stat gave: the file may change meanwhile.
    std::string bytes;
    char chunk[65536];
    while (true) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::string("read error: ") + std::strerror(errno);
            return std::nullopt;
        }
        if (n == 0) return bytes;
        if (bytes.size() + static_cast<size_t>(n) > limit) {
            why = "larger than " + std::to_string(limit) + " bytes";
            return std::nullopt;
        }
        bytes.append(chunk, static_cast<size_t>(n));
    }
}

PieceReading ReadFileInPieces(const std::string& path, size_t limit,
                              const std::function<bool(std::string_view)>& take, std::string& why) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = std::string("cannot open: ") + std::strerror(errno);
        return PieceReading::Failed;
    }
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{fd};
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        why = "not a regular file";
        return PieceReading::Failed;
    }
    const auto tooLarge = [&](uint64_t size) {
        why = "it holds " + std::to_string(size) + " bytes, more than " + std::to_string(limit);
        return PieceReading::Failed;
    };
    if (static_cast<uint64_t>(info.st_size) > limit) return tooLarge(info.st_size);
    char chunk[65536];
    uint64_t total = 0;
    while (true) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::string("read error: ") + std::strerror(errno);
            return PieceReading::Failed;
        }
        if (n == 0) return PieceReading::Done;
        // The file may grow while it is read.
        total += static_cast<uint64_t>(n);
        if (total > limit) return tooLarge(total);
        if (!take(std::string_view(chunk, static_cast<size_t>(n)))) return PieceReading::Stopped;
    }
}

}  // namespace pekorin
