#include "os/safe_write.h"

namespace pekorin {

namespace {

// Windows takes both slashes; elsewhere a backslash is an ordinary character of a name.
size_t LastSeparator(const std::string& path) {
#ifdef _WIN32
    return path.find_last_of("/\\");
#else
    return path.rfind('/');
#endif
}

}  // namespace

std::string DirectoryOf(const std::string& path) {
    const size_t slash = LastSeparator(path);
    if (slash == std::string::npos) return ".";
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
    const size_t slash = LastSeparator(path);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FailureNamingFile(const std::string& path, const std::string& failure) {
    return BaseName(path) + " in " + DirectoryOf(path) + ": " + failure;
}

}  // namespace pekorin
