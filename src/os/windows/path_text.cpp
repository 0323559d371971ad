/*
 * Converts between UTF-8 text and filesystem paths; text that is not valid becomes empty.
 */
#include "os/path_text.h"

#include "wide.h"

namespace pekorin {

std::filesystem::path PathFromText(const std::string& utf8) {
    return windows::Wide(utf8);
}

std::string TextFromPath(const std::filesystem::path& path) {
    return windows::Narrow(path.native());
}

}  // namespace pekorin
