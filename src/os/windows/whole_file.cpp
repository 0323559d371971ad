#include "os/whole_file.h"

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
        if (bytes.size() + n > limit) {
            why = "larger than " + std::to_string(limit) + " bytes";
            return std::nullopt;
        }
        bytes.append(chunk, n);
    }
}

}  // namespace pekorin
