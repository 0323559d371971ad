/*
 * Builds names from the local clock and by probing the folder for one not in use; no file is
 * created here.
 */
#include "runner/file_names.h"

#include <ctime>

#include "os/local_time.h"
#include "os/path_text.h"

namespace pekorin {

std::string FileTimeStamp() {
    const std::tm local = LocalTime(std::time(nullptr));
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

std::filesystem::path FreeFileName(const std::filesystem::path& folder, const std::string& stem,
                                   const std::string& extension) {
    std::error_code ec;
    std::filesystem::path path = folder / PathFromText(stem + extension);
    // Given ec, exists answers false instead of throwing when the path cannot be examined, and
    // that ends the search.
    for (int n = 2; std::filesystem::exists(path, ec); ++n)
        path = folder / PathFromText(stem + "-" + std::to_string(n) + extension);
    return path;
}

}  // namespace pekorin
