// A small JSON reader for the board's own documents: the workers' verdict lines and the
// answers tests read back. Numbers are kept as text and read as integers on demand, so that
// no score or id passes through a double.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "os/result.h"

namespace pekorin {

class JsonValue {
  public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    Kind kind() const { return kind_; }
    bool IsNull() const { return kind_ == Kind::Null; }
    // Null for a missing member or anything but an object.
    const JsonValue& operator[](const std::string& key) const;
    const JsonValue& operator[](size_t index) const;
    size_t size() const { return kind_ == Kind::Array ? items_.size() : members_.size(); }
    bool Has(const std::string& key) const { return members_.count(key) > 0; }

    std::optional<std::string> String() const;
    std::optional<int64_t> Integer() const;
    std::optional<bool> Bool() const;
    const std::vector<JsonValue>& Items() const { return items_; }

    // The whole text must be one value (white space around it allowed), nested at most
    // 64 deep.
    static Result<JsonValue> Parse(std::string_view text);

  private:
    friend class JsonParser;
    Kind kind_ = Kind::Null;
    bool bool_ = false;
    std::string text_;  // a string's value or a number's digits
    std::vector<JsonValue> items_;
    std::map<std::string, JsonValue> members_;
};

}  // namespace pekorin
