// SHA-256 of a byte string.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace pekorin {

using Sha256Digest = std::array<uint8_t, 32>;

// Nettle's where the build found it, else Sha256Own.
Sha256Digest Sha256(std::string_view bytes);

// The SHA-256 of bytes in 64 lower-case hex digits, as sha256sum prints it.
std::string Sha256Hex(std::string_view bytes);

// Our own, from the standard's definition (FIPS 180-4), for the targets without a packaged
// library to link (WebAssembly, a cross build); checked against nettle's wherever both are.
Sha256Digest Sha256Own(std::string_view bytes);

}  // namespace pekorin
