#include "base/printable.h"

namespace pekorin {

std::string Printable(std::string_view bytes) {
    constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte == '\\') {
            out += "\\\\";
        } else if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out;
}

std::string Quoted(std::string_view bytes, size_t most) {
    std::string out = "'";
    out += Printable(bytes.substr(0, most));
    if (bytes.size() > most) out += "...";
    out += '\'';
    return out;
}

}  // namespace pekorin
