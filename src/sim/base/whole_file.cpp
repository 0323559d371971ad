/*
 * Reads a whole file in binary mode, measuring it before allocating; failure returns nullopt with
 * a short reason in why, which success leaves untouched.
 */
#include "base/whole_file.h"

#include <fstream>

namespace pekorin {

std::optional<std::string> ReadWholeFile(const std::string& path, size_t limit, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot open";
        return std::nullopt;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg gives -1 on failure, so the sign is tested before the cast to unsigned; a size equal
    // to limit passes.
    if (size < 0 || static_cast<unsigned long long>(size) > limit) {
        why = "unreadable size";
        return std::nullopt;
    }
    in.seekg(0, std::ios::beg);
    std::string bytes(static_cast<size_t>(size), '\0');
    if (!in.read(bytes.data(), size)) {
        why = "read error";
        return std::nullopt;
    }
    return bytes;
}

}  // namespace pekorin
