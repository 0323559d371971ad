/*
 * Reads disk files in chunks of up to 64 KiB, either gathered into one string or handed to a
 * callback. Both functions open the file, refuse what is not a disk file and then loop until
 * ReadFile succeeds with zero bytes, which marks the end. The reason for a failure goes into
 * `why`, which is left alone otherwise.
 */
#include "os/whole_file.h"

#include <cstdint>

#include "wide.h"

namespace pekorin {

std::optional<std::string> ReadWholeFile(const std::string& path, size_t limit, std::string& why) {
    // Others may go on reading, writing or replacing the file meanwhile: a save of another
    // game must never fail because this one reads.
    windows::Handle file(CreateFileW(windows::Wide(path).c_str(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.ok()) {
        why = "cannot open: " + windows::SystemMessage(GetLastError());
        return std::nullopt;
    }
    // A folder does not open without backup semantics; a device or a pipe is no disk file.
    if (GetFileType(file.get()) != FILE_TYPE_DISK) {
        why = "not a regular file";
        return std::nullopt;
    }
    std::string bytes;
    char chunk[65536];
    while (true) {
        DWORD n = 0;
        if (!ReadFile(file.get(), chunk, sizeof chunk, &n, nullptr)) {
            why = "read error: " + windows::SystemMessage(GetLastError());
            return std::nullopt;
        }
        if (n == 0) return bytes;
        // Checked before appending, so the string never grows past the limit. With a limit of
        // 100000, chunks of 65536 and 34464 bytes just fit; one byte more is refused.
        if (bytes.size() + n > limit) {
            why = "larger than " + std::to_string(limit) + " bytes";
            return std::nullopt;
        }
        bytes.append(chunk, n);
    }
}

// Pieces already handed to `take` are not called back when a later read fails, so the caller must
// drop them itself on Failed.
PieceReading ReadFileInPieces(const std::string& path, size_t limit,
                              const std::function<bool(std::string_view)>& take, std::string& why) {
    windows::Handle file(CreateFileW(windows::Wide(path).c_str(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.ok()) {
        why = "cannot open: " + windows::SystemMessage(GetLastError());
        return PieceReading::Failed;
    }
    if (GetFileType(file.get()) != FILE_TYPE_DISK) {
        why = "not a regular file";
        return PieceReading::Failed;
    }
    const auto tooLarge = [&](uint64_t size) {
        why = "it holds " + std::to_string(size) + " bytes, more than " + std::to_string(limit);
        return PieceReading::Failed;
    };
    LARGE_INTEGER size{};
    // Refuses before `take` has seen anything. If the size cannot be had, the running total below
    // still keeps the limit.
    if (GetFileSizeEx(file.get(), &size) && static_cast<uint64_t>(size.QuadPart) > limit)
        return tooLarge(static_cast<uint64_t>(size.QuadPart));
    char chunk[65536];
    uint64_t total = 0;
    while (true) {
        DWORD n = 0;
        if (!ReadFile(file.get(), chunk, sizeof chunk, &n, nullptr)) {
            why = "read error: " + windows::SystemMessage(GetLastError());
            return PieceReading::Failed;
        }
        if (n == 0) return PieceReading::Done;
        // The file may grow while it is read.
        total += n;
        // Comes before `take`, which therefore never receives more than `limit` bytes in all.
        if (total > limit) return tooLarge(total);
        // The view points into `chunk`, which the next read overwrites: `take` must copy what it
        // wants to keep.
        if (!take(std::string_view(chunk, n))) return PieceReading::Stopped;
    }
}

}  // namespace pekorin
