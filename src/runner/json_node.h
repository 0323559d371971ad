// Reading JSON that comes from elsewhere (the record board's answers): strict, so that an
// answer that is not JSON is told apart from one that says something, and bounded in depth.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pekorin {

struct JsonNode {
    enum class Type { Null, Bool, Number, String, Array, Object };
    Type type = Type::Null;
    bool boolean = false;
    // A number as written, or a string decoded to UTF-8.
    std::string text;
    std::vector<JsonNode> items;
    std::vector<std::pair<std::string, JsonNode>> members;

    // A member of an object by its name (the last of a name); null when there is none.
    const JsonNode* Find(std::string_view name) const;
    // A member's text when it is a string; nothing otherwise.
    std::optional<std::string> StringAt(std::string_view name) const;
    // A member's value when it is a whole number that fits an int; nothing otherwise.
    std::optional<int> IntAt(std::string_view name) const;
};

// The one value of a whole text, or nothing when the text is not exactly that.
std::optional<JsonNode> ReadJson(std::string_view text);

}  // namespace pekorin
