/*
 * Answers questions about files, folders and the environment with Windows calls, taking and giving
 * UTF-8 text. Each path goes out through windows::Wide and each name or value comes back through
 * windows::Narrow. The functions share no state and can be called in whatever order. Failures are
 * not explained: they come back as an empty list, an empty string, false or a PathKind.
 */
#include "os/folder.h"

#include <shlobj.h>

#include "wide.h"

namespace pekorin {

// Lists files and subfolders alike, by bare name and unsorted. A folder that cannot be searched
// gives the same empty list as one with nothing in it.
std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    // A search handle is closed with FindClose, not CloseHandle, so windows::Handle must not own
    // it. The first entry arrives with this call, hence the do loop.
    const HANDLE search = FindFirstFileW(windows::Wide(folder + "/*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = windows::Narrow(found.cFileName);
        // Narrow gives an empty string for a name that is not valid UTF-16; no path could be built
        // from it, so it is left out.
        if (!name.empty() && name != "." && name != "..") names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

PathKind KindOf(const std::string& path, bool followLinks) {
    const DWORD attributes = GetFileAttributesW(windows::Wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        // Only these two errors mean that nothing is there. Others, such as denied access, give
        // Other, so that a path that exists is not taken for a free one.
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? PathKind::Missing
                                                                              : PathKind::Other;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return PathKind::Other;
    // The attributes are those of the link itself, not of what it points to.
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) && !followLinks) return PathKind::Other;
    return PathKind::RegularFile;
}

// False also when there was no such file.
bool RemoveFile(const std::string& path) {
    return DeleteFileW(windows::Wide(path).c_str()) != 0;
}

// Access rights on Windows are lists that no flag sums up: making a file is the question
// itself. The file goes with its handle, also if the game dies meanwhile.
bool CanWriteFolder(const std::string& folder) {
    // The process number keeps two running games from using the same name. CREATE_NEW fails on a
    // file that exists, so an existing one is never opened and then deleted on close.
    const std::wstring probe =
        windows::Wide(folder + "/.pekorin-write-check-" + std::to_string(GetCurrentProcessId()));
    windows::Handle file(CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    return file.ok();
}

std::string SystemFolderPath(SystemFolder which) {
    const KNOWNFOLDERID& id = which == SystemFolder::AppData    ? FOLDERID_RoamingAppData
                              : which == SystemFolder::Pictures ? FOLDERID_Pictures
                                                                : FOLDERID_Profile;
    wchar_t* path = nullptr;
    std::string folder;
    if (SHGetKnownFolderPath(id, 0, nullptr, &path) == S_OK && path) folder = windows::Narrow(path);
    // The buffer has to be freed whether or not the call succeeded; null is allowed here.
    CoTaskMemFree(path);
    return folder;
}

// The C library's getenv gives the ANSI code page's bytes, which cannot hold every name.
std::string EnvironmentValue(const std::string& name) {
    const std::wstring wide = windows::Wide(name);
    // Without a buffer the size counts the closing null, the second call's result does not: "abc"
    // gives 4, then 3. A second result of `size` or more means the value grew in between.
    const DWORD size = GetEnvironmentVariableW(wide.c_str(), nullptr, 0);
    if (size == 0) return "";
    std::wstring value(size, L'\0');
    const DWORD n = GetEnvironmentVariableW(wide.c_str(), value.data(), size);
    if (n == 0 || n >= size) return "";
    value.resize(n);
    return windows::Narrow(value);
}

std::string ExecutableFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return "";
        // A result equal to the buffer size means the path was cut, so only a smaller one is
        // complete. The buffer grows from 260 to 520, 1040 and so on.
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        // Cut short: a longer path than MAX_PATH, which long-path names allow.
        if (path.size() >= 32768) return "";
        path.resize(path.size() * 2);
    }
    const size_t slash = path.find_last_of(L"\\/");
    // The slash stays, so a file name can be appended directly: "C:\Games\a.exe" gives
    // "C:\Games\".
    return slash == std::wstring::npos ? "" : windows::Narrow(path.substr(0, slash + 1));
}

}  // namespace pekorin
