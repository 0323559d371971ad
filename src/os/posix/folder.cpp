/*
 * Asks the system about folders, paths, the user's home and the running program, and removes
 * single files. Each function stands alone, and failures come back as plain values without a
 * reason.
 */
#include "os/folder.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <cerrno>
#include <cstdlib>

namespace pekorin {

// A folder that cannot be opened gives the same empty list as an empty one; the order is whatever
// readdir yields.
std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    return names;
}

PathKind KindOf(const std::string& path, bool followLinks) {
    struct stat info {};
    const int r = followLinks ? stat(path.c_str(), &info) : lstat(path.c_str(), &info);
    // A dangling link is Missing when followed, but Other when not, because lstat finds the link
    // itself.
    if (r != 0) return errno == ENOENT ? PathKind::Missing : PathKind::Other;
    return S_ISREG(info.st_mode) ? PathKind::RegularFile : PathKind::Other;
}

bool RemoveFile(const std::string& path) {
    const bool removed = unlink(path.c_str()) == 0;
#if defined(__EMSCRIPTEN__)
    // As after a save (safe_write.cpp): the browser's storage follows the page's files.
    if (removed)
        EM_ASM({
            if (Module.pekorinSaved) Module.pekorinSaved();
        });
#endif
    return removed;
}

bool CanWriteFolder(const std::string& folder) {
    // Adding or removing entries needs search permission on the folder as well as write
    // permission.
    return access(folder.c_str(), W_OK | X_OK) == 0;
}

std::string SystemFolderPath(SystemFolder which) {
    if (which != SystemFolder::Home) return "";
    const passwd* pw = getpwuid(getuid());
    return pw && pw->pw_dir ? pw->pw_dir : "";
}

std::string EnvironmentValue(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value ? value : "";
}

// Linux names the executable in /proc; where there is no such file (WebAssembly under
// Node.js, other kernels) the caller falls back on its own.
std::string ExecutableFolder() {
    std::vector<char> buffer(4096);
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    // readlink cuts a long path silently, so a full buffer counts as failure: 4095 bytes pass,
    // 4096 do not.
    if (n <= 0 || static_cast<size_t>(n) >= buffer.size()) return "";
    const std::string exe(buffer.data(), static_cast<size_t>(n));
    const size_t slash = exe.rfind('/');
    // The slash stays: "/opt/game/pekorin" has its last at 9 and gives "/opt/game/".
    return slash == std::string::npos ? "" : exe.substr(0, slash + 1);
}

}  // namespace pekorin
