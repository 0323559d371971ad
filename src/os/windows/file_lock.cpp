#include "os/file_lock.h"

#include <thread>
#include <utility>

#include "wide.h"

namespace pekorin {

namespace {

// How often a held lock is looked at again while waiting for it.
constexpr auto kLookAgain = std::chrono::milliseconds(5);

HANDLE AsHandle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

// The lock file, shared with every other game that opens it; none when there is none to be
// had. A file made by another player may only be read, which is enough to lock it.
HANDLE OpenLockFile(const std::string& path) {
    const std::wstring name = windows::Wide(path);
    if (name.empty()) return INVALID_HANDLE_VALUE;
    constexpr DWORD kShared = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE h = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, kShared, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED)
        h = CreateFileW(name.c_str(), GENERIC_READ, kShared, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_DISK) {
        CloseHandle(h);
        return INVALID_HANDLE_VALUE;
    }
    return h;
}

// The first byte stands for the whole file; a lock may lie beyond the end of an empty file.
bool LockFirstByte(HANDLE h, DWORD flags) {
    OVERLAPPED at{};
    return LockFileEx(h, flags, 0, 1, 0, &at) != 0;
}

}  // namespace

// Unlocked before the handle is closed: the system lets go of a lock left to the closing
// "in time", which may be later than the next game asks for it.
FileLock::~FileLock() {
    if (!Held()) return;
    OVERLAPPED at{};
    UnlockFileEx(AsHandle(handle_), 0, 1, 0, &at);
    CloseHandle(AsHandle(handle_));
}

Result<FileLock> LockFile(const std::string& path, std::chrono::milliseconds patience) {
    HANDLE h = OpenLockFile(path);
    if (h == INVALID_HANDLE_VALUE) return FileLock();
    // Not yet locked: a FileLock would unlock what another holds when it goes.
    windows::Handle file(h);
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    while (!LockFirstByte(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY)) {
        // A file system that keeps no such locks: there is nothing to wait for.
        if (GetLastError() != ERROR_LOCK_VIOLATION) return FileLock();
        if (std::chrono::steady_clock::now() >= giveUp)
            return Failure{"still held by another process after " +
                           std::to_string(patience.count()) + " ms"};
        std::this_thread::sleep_for(kLookAgain);
    }
    file.Release();
    return FileLock(reinterpret_cast<std::intptr_t>(h));
}

}  // namespace pekorin
