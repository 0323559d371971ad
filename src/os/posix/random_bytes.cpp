#include "os/random_bytes.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>

namespace pekorin {

Result<std::string> SystemRandomBytes(size_t count) {
    if (count > 256) return Failure{"at most 256 random bytes at a time"};
    std::string bytes(count, '\0');
    // getentropy blocks only until the system's pool was first filled, and never fails
    // half-way for so few bytes.
    if (count > 0 && getentropy(bytes.data(), count) != 0)
        return Failure{std::string("the system gives no random bytes: ") + std::strerror(errno)};
    return bytes;
}

}  // namespace pekorin
