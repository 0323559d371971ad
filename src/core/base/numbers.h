// The one way the game reads a whole number from text, wherever the text comes from: the
// score file, the title file, a script or the command line.
#pragma once

#include <charconv>
#include <concepts>
#include <optional>
#include <string_view>

namespace pekorin {

// The number at the start of text: an optional minus sign (signed types only) and decimal
// digits, within the range of Int. No sign, space or digit group may come first. `rest`,
// when given, gets what follows the digits.
template <std::integral Int>
std::optional<Int> ParseLeadingInt(std::string_view text, std::string_view* rest = nullptr) {
    Int value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc()) return std::nullopt;
    if (rest) *rest = std::string_view(stop, static_cast<size_t>(end - stop));
    return value;
}

// The whole of text as a number: as ParseLeadingInt, with nothing after the digits.
template <std::integral Int>
std::optional<Int> ParseInt(std::string_view text) {
    std::string_view rest;
    const std::optional<Int> value = ParseLeadingInt<Int>(text, &rest);
    if (!value || !rest.empty()) return std::nullopt;
    return value;
}

}  // namespace pekorin
