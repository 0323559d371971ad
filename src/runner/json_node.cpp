/*
 * Parses JSON text by recursive descent into a tree of nodes, and looks up members in that tree.
 * ReadJson has a reader take one value and then accept nothing but space; arrays and objects call
 * back into the value reader for what they hold. The methods share one position in the text, which
 * moves forward except when an escape after an unpaired surrogate is read again. A failed value
 * makes the whole read fail, and the half-built tree is dropped.
 */
#include "runner/json_node.h"

#include <cstdint>

#include "base/numbers.h"

namespace pekorin {

namespace {

// Each level of nesting is a level of recursion, so this bounds the stack a text can use. The
// outermost value has depth 0: 65 nested arrays are read if the innermost is empty, while a value
// inside it is refused.
constexpr int kDeepest = 64;

// Holds only a view, so the text must outlive the reader.
class Reader {
  public:
    explicit Reader(std::string_view text) : t_(text) {}

    bool Whole(JsonNode& v) {
        if (!Value(v, 0)) return false;
        Space();
        return at_ == t_.size();
    }

  private:
    void Space() {
        while (at_ < t_.size() &&
               (t_[at_] == ' ' || t_[at_] == '\t' || t_[at_] == '\n' || t_[at_] == '\r'))
            ++at_;
    }
    bool Eat(char c) {
        Space();
        if (at_ >= t_.size() || t_[at_] != c) return false;
        ++at_;
        return true;
    }
    bool Word(std::string_view word) {
        // substr is cut short near the end of the text, so a partial word just fails to match and
        // needs no length check.
        if (t_.substr(at_, word.size()) != word) return false;
        at_ += word.size();
        return true;
    }
    bool Digits() {
        const size_t from = at_;
        while (at_ < t_.size() && t_[at_] >= '0' && t_[at_] <= '9') ++at_;
        return at_ > from;
    }

    // Expects v freshly made: null sets nothing and relies on the default type. What matches no
    // other kind falls to Number, which refuses it unless it starts with a digit or a minus.
    bool Value(JsonNode& v, int depth) {
        if (depth > kDeepest) return false;
        Space();
        if (at_ >= t_.size()) return false;
        const char c = t_[at_];
        if (c == '{') return Object(v, depth);
        if (c == '[') return Array(v, depth);
        if (c == '"') {
            v.type = JsonNode::Type::String;
            return String(v.text);
        }
        if (Word("true") || Word("false")) {
            v.type = JsonNode::Type::Bool;
            // c was read before Word moved the position, so it still tells which of the two words
            // matched.
            v.boolean = c == 't';
            return true;
        }
        if (Word("null")) return true;
        return Number(v);
    }

    // A leading zero ends the whole part, so 01 leaves its 1 unread and the caller fails on it.
    // The number is kept as written, so no precision is lost here.
    bool Number(JsonNode& v) {
        const size_t from = at_;
        if (at_ < t_.size() && t_[at_] == '-') ++at_;
        if (at_ < t_.size() && t_[at_] == '0')
            ++at_;
        else if (!Digits())
            return false;
        if (at_ < t_.size() && t_[at_] == '.') {
            ++at_;
            if (!Digits()) return false;
        }
        if (at_ < t_.size() && (t_[at_] == 'e' || t_[at_] == 'E')) {
            ++at_;
            if (at_ < t_.size() && (t_[at_] == '+' || t_[at_] == '-')) ++at_;
            if (!Digits()) return false;
        }
        v.type = JsonNode::Type::Number;
        v.text = std::string(t_.substr(from, at_ - from));
        return true;
    }

    std::optional<uint32_t> Hex4() {
        if (at_ + 4 > t_.size()) return std::nullopt;
        uint32_t code = 0;
        for (int i = 0; i < 4; ++i) {
            const char h = t_[at_++];
            const int digit = h >= '0' && h <= '9'   ? h - '0'
                              : h >= 'a' && h <= 'f' ? h - 'a' + 10
                              : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                     : -1;
            if (digit < 0) return std::nullopt;
            code = code * 16 + static_cast<uint32_t>(digit);
        }
        return code;
    }

    // The first byte tells the length and each later one carries six bits: U+20AC becomes E2 82
    // AC.
    static void AppendUtf8(std::string& out, uint32_t code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // \uXXXX, with a surrogate pair read whole; a lone surrogate becomes U+FFFD.
    bool Escaped(std::string& out) {
        std::optional<uint32_t> code = Hex4();
        if (!code) return false;
        if (*code >= 0xD800 && *code <= 0xDBFF && t_.substr(at_, 2) == "\\u") {
            const size_t back = at_;
            at_ += 2;
            const std::optional<uint32_t> low = Hex4();
            if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
                // Each half carries ten bits: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600.
                AppendUtf8(out, 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00));
                return true;
            }
            at_ = back;
        }
        AppendUtf8(out, *code >= 0xD800 && *code <= 0xDFFF ? 0xFFFD : *code);
        return true;
    }

    // Starts on the opening quote, which the callers have checked, and appends to out, so out must
    // come in empty.
    bool String(std::string& out) {
        ++at_;
        while (at_ < t_.size()) {
            // Unsigned, since bytes of 0x80 and above could otherwise be negative and be refused
            // as control characters.
            const unsigned char c = static_cast<unsigned char>(t_[at_++]);
            if (c == '"') return true;
            if (c < 0x20) return false;
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            if (at_ >= t_.size()) return false;
            switch (t_[at_++]) {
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
                case 'u':
                    if (!Escaped(out)) return false;
                    break;
                default:
                    return false;
            }
        }
        return false;
    }

    bool Array(JsonNode& v, int depth) {
        ++at_;
        v.type = JsonNode::Type::Array;
        if (Eat(']')) return true;
        // A comma calls for another item: in [1,] Value meets the bracket and fails.
        do {
            JsonNode item;
            if (!Value(item, depth + 1)) return false;
            v.items.push_back(std::move(item));
        } while (Eat(','));
        return Eat(']');
    }

    bool Object(JsonNode& v, int depth) {
        ++at_;
        v.type = JsonNode::Type::Object;
        if (Eat('}')) return true;
        do {
            Space();
            if (at_ >= t_.size() || t_[at_] != '"') return false;
            std::string name;
            if (!String(name) || !Eat(':')) return false;
            JsonNode member;
            if (!Value(member, depth + 1)) return false;
            // A repeated name is kept as a further entry; Find settles which one counts.
            v.members.emplace_back(std::move(name), std::move(member));
        } while (Eat(','));
        return Eat('}');
    }

    std::string_view t_;
    size_t at_ = 0;
};

}  // namespace

// Goes on to the end instead of stopping at the first match, so {"a":1,"a":2} gives the 2. The
// pointer leads into members and holds only while they are unchanged.
const JsonNode* JsonNode::Find(std::string_view name) const {
    const JsonNode* found = nullptr;
    for (const auto& [n, v] : members)
        if (n == name) found = &v;
    return found;
}

std::optional<std::string> JsonNode::StringAt(std::string_view name) const {
    const JsonNode* v = Find(name);
    if (!v || v->type != Type::String) return std::nullopt;
    return v->text;
}

std::optional<int> JsonNode::IntAt(std::string_view name) const {
    const JsonNode* v = Find(name);
    if (!v || v->type != Type::Number) return std::nullopt;
    return ParseInt<int>(v->text);
}

std::optional<JsonNode> ReadJson(std::string_view text) {
    JsonNode v;
    if (!Reader(text).Whole(v)) return std::nullopt;
    return v;
}

}  // namespace pekorin
