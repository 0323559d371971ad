/*
 * Looks up headers in an answer and takes web addresses apart, both comparing names without regard
 * to case. ReadWebAddress cuts the text from left to right: scheme, then host and port, then path
 * and query. The first rule broken ends the reading with a failure that quotes the address, so a
 * caller never gets a half-filled one.
 */
#include "os/http.h"

#include <algorithm>
#include <cctype>

namespace pekorin {

namespace {

// The sizes are compared first, which keeps std::equal inside `b`. The casts matter because
// std::tolower is undefined for negative values.
bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// When a name occurs more than once, the first one in the list wins.
std::optional<std::string> HttpAnswer::Header(std::string_view name) const {
    for (const HttpHeader& header : headers)
        if (SameLetters(header.name, name)) return header.value;
    return std::nullopt;
}

Result<WebAddress> ReadWebAddress(std::string_view text) {
    const auto refuse = [&](std::string_view why) {
        return Failure{"the address '" + std::string(text) + "' " + std::string(why)};
    };
    for (const char c : text)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F)
            return refuse("has a space or a control character in it");
    WebAddress address;
    const size_t colon = text.find("://");
    if (colon == std::string_view::npos) return refuse("does not start with http:// or https://");
    const std::string_view scheme = text.substr(0, colon);
    if (SameLetters(scheme, "http")) {
        address.scheme = "http";
        // The scheme's own port stands unless the address names one further down.
        address.port = 80;
    } else if (SameLetters(scheme, "https")) {
        address.scheme = "https";
        address.port = 443;
    } else {
        return refuse("does not start with http:// or https://");
    }
    std::string_view rest = text.substr(colon + 3);
    if (rest.find('#') != std::string_view::npos) return refuse("has a fragment (#)");
    const size_t pathAt = rest.find_first_of("/?");
    std::string_view authority = rest.substr(0, pathAt);
    rest = pathAt == std::string_view::npos ? std::string_view() : rest.substr(pathAt);
    if (authority.find('@') != std::string_view::npos) return refuse("has a user name in it");
    // A bracketed IPv6 host keeps its colons inside the brackets.
    const size_t close = authority.starts_with('[') ? authority.find(']') : 0;
    if (close == std::string_view::npos) return refuse("has an unclosed [ in its host");
    const size_t portAt = authority.find(':', close);
    std::string_view host = authority.substr(0, portAt);
    // "[::1]:80" is stored as the host "::1", without its brackets.
    if (host.starts_with('[')) host = host.substr(1, host.size() - 2);
    if (host.empty()) return refuse("names no host");
    address.host = std::string(host);
    if (portAt != std::string_view::npos) {
        const std::string_view port = authority.substr(portAt + 1);
        int n = 0;
        // At most five digits, so `n` stays at or below 99999 and cannot overflow before the range
        // check. A colon with nothing after it is refused too.
        const bool digits =
            !port.empty() && port.size() <= 5 && std::all_of(port.begin(), port.end(), [](char c) {
                return std::isdigit(static_cast<unsigned char>(c));
            });
        if (digits)
            for (const char c : port) n = n * 10 + (c - '0');
        if (!digits || n < 1 || n > 65535) return refuse("has no port from 1 to 65535 after ':'");
        address.port = n;
    }
    const size_t queryAt = rest.find('?');
    std::string_view path = rest.substr(0, queryAt);
    while (path.ends_with('/')) path.remove_suffix(1);
    // With the trailing slashes gone, "/pekorin/" becomes "/pekorin" and "/" becomes empty.
    address.path = std::string(path);
    if (queryAt != std::string_view::npos) address.query = std::string(rest.substr(queryAt + 1));
    return address;
}

}  // namespace pekorin
