/*
 * Parses JSON text into a tree of values and gives typed access to it, where a missing entry reads
 * as a shared empty value and a wrong type as nothing. Parse works in two steps: the value, then a
 * check that only space follows. Value picks a reader by the first character, and Array and Object
 * call it again one level deeper. The parser's methods share a position and an error text, which
 * Parse turns into the failure it returns.
 */
#include "runner/json_value.h"

#include <charconv>

namespace pekorin {

namespace {

// One object serves all lookups that find nothing, so operator[] can return a reference that stays
// valid, and lookups can be chained: with no member "a", v["a"]["b"] ends here again.
const JsonValue& NullValue() {
    static const JsonValue none;
    return none;
}

// String passes no surrogates to this. U+00E9 takes two bytes: 0xC0 | 3 and 0x80 | 0x29, that is
// C3 A9.
void AppendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Depth is 0 in Parse and grows by one inside each array or object; the limit keeps deep nesting
// from using up the stack.
constexpr int kDeepest = 64;

}  // namespace

// Serves one text: Value first, then End. It keeps a view, so the text must outlive it.
class JsonParser {
  public:
    explicit JsonParser(std::string_view text) : text_(text) {}

    bool Value(JsonValue& out, int depth) {
        if (depth > kDeepest) return Fail("nested too deep");
        Space();
        if (at_ >= text_.size()) return Fail("a value was expected");
        const char c = text_[at_];
        if (c == '{') return Object(out, depth);
        if (c == '[') return Array(out, depth);
        if (c == '"') {
            out.kind_ = JsonValue::Kind::String;
            return String(out.text_);
        }
        if (Word("true")) {
            out.kind_ = JsonValue::Kind::Bool;
            out.bool_ = true;
            return true;
        }
        if (Word("false")) {
            // Only the kind is set: callers pass a freshly made value, whose bool_ keeps its
            // initial state.
            out.kind_ = JsonValue::Kind::Bool;
            return true;
        }
        if (Word("null")) return true;
        // Whatever is left is tried as a number, so a stray letter is reported there as a missing
        // value.
        return Number(out);
    }

    bool End() {
        Space();
        return at_ == text_.size() || Fail("text after the value");
    }

    const std::string& error() const { return error_; }

  private:
    // Returns false so that callers can fail in one statement. The first message is kept, since it
    // comes from where the text went wrong; later calls on the way out change nothing.
    bool Fail(const std::string& why) {
        if (error_.empty()) error_ = why + " at byte " + std::to_string(at_);
        return false;
    }
    void Space() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' ||
                                      text_[at_] == '\n' || text_[at_] == '\r'))
            ++at_;
    }
    bool Word(std::string_view word) {
        if (text_.substr(at_, word.size()) != word) return false;
        at_ += word.size();
        return true;
    }
    // Each digit shifts in four bits: 00e9 goes through 0, 0, 0xE and 0xE9.
    bool Hex4(uint32_t& value) {
        if (at_ + 4 > text_.size()) return Fail("a short \\u escape");
        value = 0;
        for (int k = 0; k < 4; ++k) {
            const char h = text_[at_++];
            value <<= 4;
            if (h >= '0' && h <= '9')
                value |= static_cast<uint32_t>(h - '0');
            else if (h >= 'a' && h <= 'f')
                value |= static_cast<uint32_t>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
                value |= static_cast<uint32_t>(h - 'A' + 10);
            else
                return Fail("a bad \\u escape");
        }
        return true;
    }
    bool String(std::string& out) {
        ++at_;  // the opening quote
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '"') return true;
            // The cast matters where char is signed: bytes of 0x80 and above would be negative and
            // fail this test.
            if (static_cast<unsigned char>(c) < 0x20)
                return Fail("a control character in a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            // Leaves the loop, so a text that ends in a backslash is reported as an unterminated
            // string.
            if (at_ >= text_.size()) break;
            const char e = text_[at_++];
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    uint32_t c1 = 0;
                    if (!Hex4(c1)) return false;
                    if (c1 >= 0xD800 && c1 < 0xDC00) {
                        uint32_t c2 = 0;
                        // The low half must follow at once as its own escape. If Hex4 failed, its
                        // message stands, because Fail keeps the first.
                        if (!Word("\\u") || !Hex4(c2) || c2 < 0xDC00 || c2 >= 0xE000)
                            return Fail("a lone surrogate");
                        // D834 and DD1E give 0x10000 + (0x34 << 10) + 0x11E = 0x1D11E.
                        c1 = 0x10000 + ((c1 - 0xD800) << 10) + (c2 - 0xDC00);
                    } else if (c1 >= 0xDC00 && c1 < 0xE000) {
                        return Fail("a lone surrogate");
                    }
                    AppendUtf8(out, c1);
                    break;
                }
                default:
                    return Fail("a bad escape");
            }
        }
        return Fail("an unterminated string");
    }
    // Needs a digit after the optional minus, then keeps the run of number characters as text;
    // Integer does the converting.
    bool Number(JsonValue& out) {
        const size_t start = at_;
        if (at_ < text_.size() && text_[at_] == '-') ++at_;
        const size_t digits = at_;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
        if (at_ == digits) return Fail("a value was expected");
        while (at_ < text_.size() &&
               (text_[at_] == '.' || text_[at_] == 'e' || text_[at_] == 'E' || text_[at_] == '+' ||
                text_[at_] == '-' || (text_[at_] >= '0' && text_[at_] <= '9')))
            ++at_;
        out.kind_ = JsonValue::Kind::Number;
        out.text_ = std::string(text_.substr(start, at_ - start));
        return true;
    }
    bool Array(JsonValue& out, int depth) {
        out.kind_ = JsonValue::Kind::Array;
        ++at_;
        Space();
        if (Word("]")) return true;
        for (;;) {
            JsonValue item;
            if (!Value(item, depth + 1)) return false;
            out.items_.push_back(std::move(item));
            Space();
            if (Word("]")) return true;
            // After a comma the loop reads another item, so [1,] fails in Value, which finds the
            // bracket.
            if (!Word(",")) return Fail("',' or ']' was expected");
        }
    }
    bool Object(JsonValue& out, int depth) {
        out.kind_ = JsonValue::Kind::Object;
        ++at_;
        Space();
        if (Word("}")) return true;
        for (;;) {
            Space();
            if (at_ >= text_.size() || text_[at_] != '"') return Fail("a member name was expected");
            std::string key;
            if (!String(key)) return false;
            Space();
            if (!Word(":")) return Fail("':' was expected");
            JsonValue value;
            if (!Value(value, depth + 1)) return false;
            // Assignment replaces an earlier member of the same name, so the last one counts.
            out.members_[key] = std::move(value);
            Space();
            if (Word("}")) return true;
            if (!Word(",")) return Fail("',' or '}' was expected");
        }
    }

    std::string_view text_;
    size_t at_ = 0;
    std::string error_;
};

const JsonValue& JsonValue::operator[](const std::string& key) const {
    // find adds no entry for an unknown key. A value that is not an object has no members and
    // gives the shared null.
    const auto found = members_.find(key);
    return found == members_.end() ? NullValue() : found->second;
}

const JsonValue& JsonValue::operator[](size_t index) const {
    return index < items_.size() ? items_[index] : NullValue();
}

std::optional<std::string> JsonValue::String() const {
    if (kind_ != Kind::String) return std::nullopt;
    return text_;
}

// The whole text must be consumed and fit: 1.5 and 1e3 stop from_chars early, and
// 9223372036854775808 is out of range, so each gives nothing.
std::optional<int64_t> JsonValue::Integer() const {
    if (kind_ != Kind::Number) return std::nullopt;
    int64_t value = 0;
    const char* end = text_.data() + text_.size();
    const auto [ptr, ec] = std::from_chars(text_.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::optional<bool> JsonValue::Bool() const {
    if (kind_ != Kind::Bool) return std::nullopt;
    return bool_;
}

Result<JsonValue> JsonValue::Parse(std::string_view text) {
    JsonParser parser(text);
    JsonValue value;
    // End runs only after a value was read. The text [1 2] fails with "JSON: ',' or ']' was
    // expected at byte 3", counting bytes from 0.
    if (!parser.Value(value, 0) || !parser.End()) return Failure{"JSON: " + parser.error()};
    return value;
}

}  // namespace pekorin
