/*
 * Appends JSON strings and numbers to text the caller is building, leaving what is already there
 * untouched. A string is walked from its start, each step escaping, copying or replacing what it
 * finds. Brackets, commas and colons are left to the caller.
 */
#include "runner/json_text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "base/utf8.h"

namespace pekorin {

namespace {

// Length of the valid UTF-8 sequence at the start of s, or 0 when it is not one.
size_t Utf8SequenceLength(std::string_view s) {
    uint32_t code = 0;
    return Utf8CharacterAt(s, code);
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Each case above the default continues the while loop itself, so only characters without
        // a short escape reach the checks below.
        switch (c) {
            case '"':
                out += "\\\"";
                ++i;
                continue;
            case '\\':
                out += "\\\\";
                ++i;
                continue;
            case '\n':
                out += "\\n";
                ++i;
                continue;
            case '\r':
                out += "\\r";
                ++i;
                continue;
            case '\t':
                out += "\\t";
                ++i;
                continue;
            case '\b':
                out += "\\b";
                ++i;
                continue;
            case '\f':
                out += "\\f";
                ++i;
                continue;
            default:
                break;
        }
        if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
            ++i;
            continue;
        }
        const size_t length = Utf8SequenceLength(text.substr(i));
        if (length == 0) {
            // U+FFFD in UTF-8. Only one byte is skipped, so valid text after a broken sequence is
            // kept.
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    out += '"';
}

void AppendJsonNumber(std::string& out, Extended value) {
    if (!value.IsFinite()) {
        out += "null";
        return;
    }
    // 21 digits give back the same value when read.
    out += ExtendedText(value.Bits(), 21);
}

void AppendJsonNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char text[64];
    // 17 significant digits are enough to tell any two doubles apart: 0.1 is written as
    // 0.10000000000000001.
    std::snprintf(text, sizeof text, "%.17g", value);
    out += text;
}

}  // namespace pekorin
