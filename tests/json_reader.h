// A strict little JSON reader for tests: it rejects anything that is not JSON and keeps
// numbers as their text, so that a test can read them back at full precision.
#pragma once

#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pekorin::testing {

// Turns a JSON text into a tree of values, or into an empty result when the text is malformed.
// Parse starts a reader at the first byte; Value looks at one character and hands over to the
// routine for that kind, and arrays and objects call Value again for their contents. The routines
// share one position that only moves forward. A value that fails makes those around it fail too,
// so a half-filled tree is dropped inside Parse.
struct JsonValue {
    enum class Type { Null, Bool, Number, String, Array, Object } type = Type::Null;
    bool boolean = false;
    std::string text;  // the number as written, or the decoded string
    std::vector<JsonValue> items;
    // In the order read; a repeated key gives a second entry, since Object appends without looking
    // for an earlier one.
    std::vector<std::pair<std::string, JsonValue>> members;

    // Searches from the front, so of two members with the same key the first is found. The pointer
    // leads into this value and must not outlive it.
    const JsonValue* Find(std::string_view key) const {
        for (const auto& [k, v] : members)
            if (k == key) return &v;
        return nullptr;
    }
    // An absent key gives a shared Null value, so v["a"]["b"] can be written without checking each
    // step. A member that is present but null looks the same here; Find tells the two apart.
    const JsonValue& operator[](std::string_view key) const {
        static const JsonValue missing;
        const JsonValue* v = Find(key);
        return v ? *v : missing;
    }
    // Reads up to the first character that cannot belong to an integer, so "12.5" gives 12. stoll
    // throws when text is empty, as it is for null or an absent key, and when the number does not
    // fit.
    long long Int() const { return std::stoll(text); }
};

class JsonReader {
  public:
    // The value of a whole text, or nothing when the text is not exactly one JSON value.
    static std::optional<JsonValue> Parse(std::string_view text) {
        JsonReader r(text);
        JsonValue v;
        if (!r.Value(v, 0)) return std::nullopt;
        // Blanks may follow the value but nothing else: "1 2" stops at the 2 and is refused.
        r.Space();
        if (r.pos_ != text.size()) return std::nullopt;
        return v;
    }

  private:
    explicit JsonReader(std::string_view t) : t_(t) {}

    void Space() {
        while (pos_ < t_.size() &&
               (t_[pos_] == ' ' || t_[pos_] == '\t' || t_[pos_] == '\n' || t_[pos_] == '\r'))
            ++pos_;
    }
    // Blanks stay skipped even when the character is not there.
    bool Eat(char c) {
        Space();
        if (pos_ < t_.size() && t_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    bool Word(std::string_view w) {
        // Near the end substr gives a shorter piece, which cannot match. It would throw if pos_
        // were past the end, which Value has ruled out.
        if (t_.substr(pos_, w.size()) != w) return false;
        pos_ += w.size();
        return true;
    }
    bool Digits() {
        const size_t start = pos_;
        while (pos_ < t_.size() && std::isdigit(static_cast<unsigned char>(t_[pos_]))) ++pos_;
        return pos_ > start;
    }

    bool Value(JsonValue& v, int depth) {
        // Bounds the recursion and with it the stack. The outermost value has depth 0, so 65
        // arrays inside one another pass and a 66th is refused.
        if (depth > 64) return false;
        Space();
        if (pos_ >= t_.size()) return false;
        const char c = t_[pos_];
        if (c == '{') return Object(v, depth);
        if (c == '[') return Array(v, depth);
        if (c == '"') {
            v.type = JsonValue::Type::String;
            return String(v.text);
        }
        if (Word("true") || Word("false")) {
            v.type = JsonValue::Type::Bool;
            v.boolean = c == 't';
            return true;
        }
        // v needs no change: callers pass a fresh value, whose type is Null already.
        if (Word("null")) return true;
        return Number(v);
    }

    bool Number(JsonValue& v) {
        const size_t start = pos_;
        if (pos_ < t_.size() && t_[pos_] == '-') ++pos_;
        // A leading zero stands alone: in "01" the number ends after the 0, and the leftover 1
        // makes the caller fail.
        if (pos_ < t_.size() && t_[pos_] == '0') {
            ++pos_;
        } else if (!Digits()) {
            return false;
        }
        if (pos_ < t_.size() && t_[pos_] == '.') {
            ++pos_;
            if (!Digits()) return false;
        }
        if (pos_ < t_.size() && (t_[pos_] == 'e' || t_[pos_] == 'E')) {
            ++pos_;
            if (pos_ < t_.size() && (t_[pos_] == '+' || t_[pos_] == '-')) ++pos_;
            if (!Digits()) return false;
        }
        v.type = JsonValue::Type::Number;
        v.text = std::string(t_.substr(start, pos_ - start));
        return true;
    }

    // Code 0xE9 becomes two bytes: 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9. Four hex digits reach
    // 0xFFFF at most, so there is no four-byte branch.
    static void AppendUtf8(std::string& out, uint32_t code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // Expects pos_ on the quote and appends to out, so callers hand in an empty string.
    bool String(std::string& out) {
        ++pos_;  // the opening quote
        while (pos_ < t_.size()) {
            const unsigned char c = static_cast<unsigned char>(t_[pos_++]);
            if (c == '"') return true;
            // c is unsigned so that UTF-8 bytes from 0x80 up are not taken for negative numbers
            // and refused here.
            if (c < 0x20) return false;
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            if (pos_ >= t_.size()) return false;
            const char e = t_[pos_++];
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
                    if (pos_ + 4 > t_.size()) return false;
                    uint32_t code = 0;
                    for (int i = 0; i < 4; ++i) {
                        const char h = t_[pos_++];
                        // Checked first because stoi throws on a character that is not a hex
                        // digit.
                        if (!std::isxdigit(static_cast<unsigned char>(h))) return false;
                        code = code * 16 +
                               static_cast<uint32_t>(std::stoi(std::string(1, h), nullptr, 16));
                    }
                    AppendUtf8(out, code);
                    break;
                }
                default:
                    return false;
            }
        }
        return false;
    }

    bool Array(JsonValue& v, int depth) {
        ++pos_;
        v.type = JsonValue::Type::Array;
        if (Eat(']')) return true;
        do {
            JsonValue item;
            // A comma must be followed by a value: in "[1,]" Value meets the bracket, which starts
            // no value, and fails.
            if (!Value(item, depth + 1)) return false;
            v.items.push_back(std::move(item));
        } while (Eat(','));
        return Eat(']');
    }

    bool Object(JsonValue& v, int depth) {
        ++pos_;
        v.type = JsonValue::Type::Object;
        if (Eat('}')) return true;
        do {
            Space();
            if (pos_ >= t_.size() || t_[pos_] != '"') return false;
            std::string key;
            if (!String(key) || !Eat(':')) return false;
            JsonValue member;
            if (!Value(member, depth + 1)) return false;
            v.members.emplace_back(std::move(key), std::move(member));
        } while (Eat(','));
        return Eat('}');
    }

    // A view, not a copy: the text must live until Parse returns. The finished values own their
    // strings and do not need it.
    std::string_view t_;
    size_t pos_ = 0;
};

}  // namespace pekorin::testing
