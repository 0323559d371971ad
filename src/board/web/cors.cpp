/*
 * Decides which cross-origin requests from browsers are answered with Access-Control headers. The
 * configured origins and the origin of a request both go through CanonicalOrigin, so that matching
 * is plain string equality on one form. Allows is the gate for both kinds of answer:
 * ResponseHeaders adds nothing but Vary without it, and PreflightHeaders gives up. A preflight
 * then checks the method and the header names before it extends what ResponseHeaders built.
 */
#include "boardweb/cors.h"

#include <algorithm>

namespace pekorin::board {

namespace {

// ASCII only, whatever the locale: a byte outside A to Z stays as it is, and CanonicalOrigin then
// refuses it in a host.
char LowerChar(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), LowerChar);
    return out;
}

// The result points into the caller's text and is valid no longer than that text.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The request headers a page of ours sends: the replay's type, the player's name and key, and
// the record it claims.
constexpr std::string_view kAllowedHeaders[] = {"content-type", "x-pekorin-name", "x-pekorin-key",
                                                "x-pekorin-claim"};

}  // namespace

std::optional<std::string> CanonicalOrigin(std::string_view origin) {
    std::string text = Lower(Trim(origin));
    if (!text.empty() && text.back() == '/') text.pop_back();
    size_t hostStart;
    if (text.starts_with("https://"))
        hostStart = 8;
    else if (text.starts_with("http://"))
        hostStart = 7;
    else
        return std::nullopt;
    if (hostStart == text.size()) return std::nullopt;
    for (size_t i = hostStart; i < text.size(); ++i) {
        const char c = text[i];
        const bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                        c == ':' || c == '[' || c == ']';
        if (!ok) return std::nullopt;
    }
    return text;
}

CorsPolicy::CorsPolicy(const std::vector<std::string>& origins) {
    // An entry without a canonical form is left out; with an empty list no origin is allowed.
    for (const std::string& origin : origins)
        if (auto canonical = CanonicalOrigin(origin)) origins_.push_back(std::move(*canonical));
}

bool CorsPolicy::Allows(std::string_view origin) const {
    const auto canonical = CanonicalOrigin(origin);
    return canonical && std::find(origins_.begin(), origins_.end(), *canonical) != origins_.end();
}

HeaderList CorsPolicy::ResponseHeaders(std::string_view origin) const {
    HeaderList headers = {{"Vary", "Origin"}};
    if (!Allows(origin)) return headers;
    // The origin as the browser sent it: it compares the answer with its own byte for byte.
    headers.emplace_back("Access-Control-Allow-Origin", std::string(Trim(origin)));
    // A page reading a 429 or 503 needs to see when to try again, and a 202 where its
    // submission went.
    headers.emplace_back("Access-Control-Expose-Headers", "Retry-After, Location");
    return headers;
}

std::optional<HeaderList> CorsPolicy::PreflightHeaders(std::string_view origin,
                                                       std::string_view requestMethod,
                                                       std::string_view requestHeaders) const {
    if (!Allows(origin)) return std::nullopt;
    // Methods are case-sensitive in HTTP, so "get" is refused, while header names are lowered
    // before the comparison.
    const std::string_view method = Trim(requestMethod);
    if (method != "GET" && method != "POST" && method != "HEAD") return std::nullopt;
    while (!requestHeaders.empty()) {
        const size_t comma = requestHeaders.find(',');
        const std::string name = Lower(Trim(requestHeaders.substr(0, comma)));
        requestHeaders =
            comma == std::string_view::npos ? std::string_view{} : requestHeaders.substr(comma + 1);
        // Empty elements, as in "content-type,,x-pekorin-key", are passed over; one unknown name
        // refuses the whole preflight.
        if (name.empty()) continue;
        if (std::find(std::begin(kAllowedHeaders), std::end(kAllowedHeaders), name) ==
            std::end(kAllowedHeaders))
            return std::nullopt;
    }
    HeaderList headers = ResponseHeaders(origin);
    headers.emplace_back("Access-Control-Allow-Methods", "GET, POST, HEAD");
    // Repeats kAllowedHeaders in another spelling: a header added to one list must be added to the
    // other, or the browser still blocks the request.
    headers.emplace_back("Access-Control-Allow-Headers",
                         "Content-Type, X-Pekorin-Name, X-Pekorin-Key, X-Pekorin-Claim");
    headers.emplace_back("Access-Control-Max-Age", "600");
    return headers;
}

}  // namespace pekorin::board
