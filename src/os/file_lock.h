// A lock that the games sharing a file hold while they read it again and replace it, so that
// none writes over what another saved in between. It is the system's lock on a file of its
// own beside the shared one: the system lets go of it when the process ends, however it
// ends, so a game that crashed never keeps another from saving.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "os/result.h"

namespace pekorin {

class FileLock {
  public:
    // Holds nothing.
    FileLock() = default;
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    // Lets go of the lock.
    ~FileLock();

    // Whether this holds the lock; false when no lock could be had at that place at all.
    bool Held() const { return handle_ != kNone; }

  private:
    static constexpr std::intptr_t kNone = -1;
    explicit FileLock(std::intptr_t handle) : handle_(handle) {}
    friend Result<FileLock> LockFile(const std::string& path, std::chrono::milliseconds patience);

    std::intptr_t handle_ = kNone;  // the system's handle of the open lock file
};

// Takes the lock that the file at `path` stands for, making the file (empty) when it is
// missing; it stays for the next time. Waits up to `patience` while another process, or
// another FileLock of this one, holds it, and fails when it is still held then. Where no
// such file can be had (a folder that cannot be written, a folder or a link in its place),
// there is no lock to wait for: the result holds nothing (Held() is false) and the caller
// goes on as it would without one.
Result<FileLock> LockFile(const std::string& path, std::chrono::milliseconds patience);

}  // namespace pekorin
