/*
 * Turns untrusted text and times into strings fit for a page or a link. The two escapers go byte
 * by byte and share no state: one writes HTML references, the other percent codes, so each suits
 * its own place in the output. The two time functions split a second count with CivilOf, which
 * uses integer arithmetic alone, and differ just in how they print the fields.
 */
#include "boardweb/html_text.h"

#include <cstdio>

namespace pekorin::board {

std::string EscapeHtml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string EncodeUriComponent(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Plain char may be signed; without this a byte such as 0xE3 could be negative and its
        // shift would index before kHex. As unsigned it gives "%E3", and a multi-byte UTF-8
        // character becomes one such code per byte.
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' ||
                           byte == '.' || byte == '~';
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out;
}

namespace {

struct CivilTime {
    int64_t year;
    unsigned month, day, hour, minute, second;
};

// Days since 1970-01-01 to a proleptic Gregorian date (H. Hinnant's civil_from_days), so
// that no time zone table or thread-unsafe gmtime is involved.
CivilTime CivilOf(int64_t unixSeconds) {
    int64_t days = unixSeconds / 86400;
    int64_t secs = unixSeconds % 86400;
    // Division rounds toward zero, so times before 1970 need a step down: -1 gives day 0 and
    // second -1, corrected to day -1 and second 86399, which is 1969-12-31 23:59:59.
    if (secs < 0) {
        secs += 86400;
        days -= 1;
    }
    // Counts days from 0000-03-01. With years starting in March the leap day comes last and shifts
    // no other month.
    const int64_t z = days + 719468;
    // An era is 400 years, 146097 days. The subtraction makes the division round down for negative
    // z, so doe stays within 0 to 146096.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365. For 1970-01-01, z is 719468, era 4, doe
    // 135080, yoe 369 and doy 306.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0. The same example gives mp 10, d 1 and m 1; January and
    // February belong to the March year before, hence the added one: 369 + 1600 + 1 = 1970.
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2 ? 1 : 0);
    return {y,
            m,
            d,
            static_cast<unsigned>(secs / 3600),
            static_cast<unsigned>(secs / 60 % 60),
            static_cast<unsigned>(secs % 60)};
}

}  // namespace

std::string UtcMinute(int64_t unixSeconds) {
    const CivilTime t = CivilOf(unixSeconds);
    char text[64];
    // Years past 9999 print wider than four digits; even the largest 64-bit count gives a 12-digit
    // year, which fits the buffer.
    std::snprintf(text, sizeof text, "%04lld-%02u-%02u %02u:%02u", static_cast<long long>(t.year),
                  t.month, t.day, t.hour, t.minute);
    return text;
}

std::string UtcInstant(int64_t unixSeconds) {
    const CivilTime t = CivilOf(unixSeconds);
    char text[64];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02uT%02u:%02u:%02uZ",
                  static_cast<long long>(t.year), t.month, t.day, t.hour, t.minute, t.second);
    return text;
}

}  // namespace pekorin::board
