// rand_s draws on the system's cryptographic source (RtlGenRandom), not on rand's seed.
#define _CRT_RAND_S
#include "os/random_bytes.h"

#include <stdlib.h>

namespace pekorin {

Result<std::string> SystemRandomBytes(size_t count) {
    if (count > 256) return Failure{"at most 256 random bytes at a time"};
    std::string bytes;
    while (bytes.size() < count) {
        unsigned int word = 0;
        if (rand_s(&word) != 0) return Failure{"the system gives no random bytes"};
        for (int i = 0; i < 4 && bytes.size() < count; ++i)
            bytes += static_cast<char>((word >> (8 * i)) & 0xFF);
    }
    return bytes;
}

}  // namespace pekorin
