#include "boardweb/administrators.h"

#include <algorithm>

namespace pekorin::board {

bool ConstantTimeEqual(std::string_view a, std::string_view b) {
    const size_t length = std::max(a.size(), b.size());
    unsigned difference = a.size() == b.size() ? 0u : 1u;
    for (size_t i = 0; i < length; ++i) {
        // Past the end of the shorter, its bytes read as zero; the lengths already differ.
        const auto x = static_cast<unsigned char>(i < a.size() ? a[i] : 0);
        const auto y = static_cast<unsigned char>(i < b.size() ? b[i] : 0);
        difference |= static_cast<unsigned>(x ^ y);
    }
    // Keeps the compiler from turning the loop into one that stops at the first difference.
    volatile unsigned result = difference;
    return result == 0;
}

Administrators::Administrators(std::vector<Administrator> administrators)
    : administrators_(std::move(administrators)) {}

std::optional<std::string> Administrators::NameFor(std::string_view authorization) const {
    constexpr std::string_view kScheme = "Bearer ";
    if (!authorization.starts_with(kScheme)) return std::nullopt;
    const std::string_view token = authorization.substr(kScheme.size());
    if (token.empty()) return std::nullopt;
    const Administrator* found = nullptr;
    for (const Administrator& administrator : administrators_) {
        const bool same = ConstantTimeEqual(administrator.token, token);
        if (same && !found) found = &administrator;
    }
    if (!found) return std::nullopt;
    return found->name;
}

}  // namespace pekorin::board
