/*
 * Moves a held lock from one FileLock to another, leaving the source holding nothing.
 */
#include "os/file_lock.h"

#include <utility>

namespace pekorin {

FileLock::FileLock(FileLock&& other) noexcept : handle_(std::exchange(other.handle_, kNone)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        // `gone` takes the old handle and lets go of it when this block ends.
        FileLock gone(std::move(*this));
        handle_ = std::exchange(other.handle_, kNone);
    }
    return *this;
}

}  // namespace pekorin
