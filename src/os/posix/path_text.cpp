/*
 * Passes the bytes through unchanged both ways, with no conversion or check.
 */
#include "os/path_text.h"

namespace pekorin {

std::filesystem::path PathFromText(const std::string& utf8) {
    return utf8;
}

std::string TextFromPath(const std::filesystem::path& path) {
    return path.string();
}

}  // namespace pekorin
