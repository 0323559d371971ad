// Reading the committed asset files back for the checks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace asset_test {

// PEKORIN_SOURCE_DIR must be defined by the build as a string literal.
inline std::filesystem::path assetRoot() {
    return std::filesystem::path(PEKORIN_SOURCE_DIR) / "assets";
}

// A file that cannot be opened gives an empty vector, not an error.
inline std::vector<uint8_t> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// at() throws when the position lies past the end, so a truncated file fails the check.
inline uint32_t le16(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b.at(at)) | uint32_t(b.at(at + 1)) << 8;
}

inline uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    return le16(b, at) | le16(b, at + 2) << 16;
}

inline uint32_t be16(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b.at(at)) << 8 | uint32_t(b.at(at + 1));
}

inline uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
    return be16(b, at) << 16 | be16(b, at + 2);
}

// Uses plain iterators, so four bytes must exist from this position on.
inline std::string tag(const std::vector<uint8_t>& b, size_t at) {
    return std::string(b.begin() + long(at), b.begin() + long(at) + 4);
}

}  // namespace asset_test
