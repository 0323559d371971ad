/*
 * Reads a regular file in chunks up to a byte limit, either gathered into one string or handed
 * piece by piece to a callback. Both ways loop on ReadableFile until a read gives 0 bytes, and a
 * failed open or read passes its reason on.
 */
#include "os/whole_file.h"

#include "os/readable_file.h"

namespace pekorin {

Result<std::string> ReadWholeFile(const std::string& path, size_t limit) {
    const Result<std::unique_ptr<ReadableFile>> file = ReadableFile::Open(path);
    if (!file) return Failure{file.error()};
    // Read to the end rather than to the size the system gave: the file may change meanwhile.
    std::string bytes;
    char chunk[65536];
    while (true) {
        const Result<size_t> n = (*file)->Read(chunk, sizeof chunk);
        if (!n) return Failure{n.error()};
        if (*n == 0) return bytes;
        // Checked before appending, so bytes never outgrows limit: with limit 100000, 65536 bytes
        // held and 34464 more pass, 34465 fail.
        if (bytes.size() + *n > limit)
            return Failure{"larger than " + std::to_string(limit) + " bytes"};
        bytes.append(chunk, *n);
    }
}

Result<PieceReading> ReadFileInPieces(const std::string& path, size_t limit,
                                      const std::function<bool(std::string_view)>& take) {
    const Result<std::unique_ptr<ReadableFile>> file = ReadableFile::Open(path);
    if (!file) return Failure{file.error()};
    const auto tooLarge = [&](uint64_t size) {
        return Failure{"it holds " + std::to_string(size) + " bytes, more than " +
                       std::to_string(limit)};
    };
    // Refused here, take sees nothing; growth found later comes after take has had earlier pieces.
    if ((*file)->Size() > limit) return tooLarge((*file)->Size());
    char chunk[65536];
    uint64_t total = 0;
    while (true) {
        const Result<size_t> n = (*file)->Read(chunk, sizeof chunk);
        if (!n) return Failure{n.error()};
        if (*n == 0) return PieceReading::Done;
        // The file may grow while it is read.
        total += *n;
        if (total > limit) return tooLarge(total);
        // The view points into chunk, which the next read overwrites, so take must copy what it
        // keeps.
        if (!take(std::string_view(chunk, *n))) return PieceReading::Stopped;
    }
}

}  // namespace pekorin
