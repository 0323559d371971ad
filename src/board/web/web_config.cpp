/*
 * Turns the board's settings, already split into keys and values, into a checked WebConfig.
 * ReadWebConfig walks the map once, trims each value and passes it to the branch for its key; the
 * first value it cannot use ends the reading with a Failure that names the key. Settings that are
 * absent keep the defaults of the structs, and unknown keys are passed over.
 */
#include "boardweb/web_config.h"

#include <charconv>
#include <cmath>

namespace pekorin::board {

namespace {

// Carriage returns are trimmed too, so values from a file with CRLF line ends read the same. The
// result is a view into the argument and must not outlive it.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// The whole text must be the number: "10" passes, while "10/min", "0", "-1" and "inf" are refused.
// `out` is written only on success, so a failed call leaves it as it was.
bool PositiveNumber(std::string_view text, double& out) {
    const std::string copy(text);
    double value = 0;
    const auto [end, error] = std::from_chars(copy.data(), copy.data() + copy.size(), value);
    if (error != std::errc{} || end != copy.data() + copy.size() || !std::isfinite(value) ||
        value <= 0)
        return false;
    out = value;
    return true;
}

// An address the pages put into links: http or https and nothing that could leave the
// attribute; the trailing slash is dropped from the board's own.
bool WebAddress(std::string_view text) {
    // The scheme must be in lower case. Bytes from 0x7f up are refused as well, so a host name
    // outside ASCII has to be given in its ASCII form.
    if (!text.starts_with("https://") && !text.starts_with("http://")) return false;
    for (const char c : text)
        if (static_cast<unsigned char>(c) <= ' ' || c == '"' || c == '\'' || c == '<' || c == '>' ||
            c == '\\' || static_cast<unsigned char>(c) >= 0x7f)
            return false;
    return true;
}

}  // namespace

Result<WebConfig> ReadWebConfig(const std::map<std::string, std::string>& settings) {
    WebConfig config;
    const auto fail = [](const std::string& key, std::string_view what) {
        return Failure{"board configuration: " + key + " " + std::string(what)};
    };
    for (const auto& [key, rawValue] : settings) {
        const std::string_view value = Trim(rawValue);
        if (key == "public_url" || key == "browser_page") {
            // A key with an empty value counts as not set: the address stays empty, and the pages
            // then leave out the watch links.
            if (value.empty()) continue;
            if (!WebAddress(value)) return fail(key, "must be an http:// or https:// address");
            std::string address(value);
            if (key == "public_url") {
                while (!address.empty() && address.back() == '/') address.pop_back();
                // Without its trailing slashes the address can be joined directly to a path that
                // begins with "/", as ReplayLinks does. The browser page's address is kept as
                // written, because a slash there belongs to its path.
                config.site.publicUrl = address;
            } else {
                config.site.webUrl = address;
            }
        } else if (key == "allowed_origins") {
            std::string_view rest = value;
            // Splits at spaces, tabs and commas. Separators that follow one another, as in "A, B",
            // give an empty piece that is skipped. One bad origin refuses the whole configuration
            // instead of being dropped.
            while (!rest.empty()) {
                const size_t space = rest.find_first_of(" \t,");
                const std::string_view origin = rest.substr(0, space);
                rest =
                    space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
                if (origin.empty()) continue;
                if (!CanonicalOrigin(origin))
                    return fail(key,
                                "takes origins as scheme://host[:port], e.g. "
                                "https://play.example.org, not \"" +
                                    std::string(origin) + "\"");
                config.origins.emplace_back(origin);
            }
        } else if (key == "submissions_burst" || key == "submissions_per_minute") {
            double number = 0;
            if (!PositiveNumber(value, number)) return fail(key, "must be a number above zero");
            (key == "submissions_burst" ? config.submissions.burst : config.submissions.perMinute) =
                number;
        } else if (key == "limit_loopback") {
            if (value != "yes" && value != "no") return fail(key, "is yes or no");
            config.submissions.limitLoopback = value == "yes";
        } else if (key == "admin_token" || key.starts_with("admin_token.")) {
            // 12 is the length of "admin_token.", so "admin_token.alice" gives "alice". The plain
            // key stands for the name "admin".
            const std::string name = key == "admin_token" ? "admin" : key.substr(12);
            if (name.empty()) return fail(key, "needs a name after the dot");
            for (const char c : name)
                if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7f)
                    return fail(key, "names its administrator in printable ASCII");
            // An empty token adds no administrator, and this is checked before the length so that
            // a blank line in the configuration is not an error.
            if (value.empty()) continue;
            if (value.size() < kMinimumTokenLength)
                return fail(key, "is shorter than " + std::to_string(kMinimumTokenLength) +
                                     " characters: a token must not be guessable");
            // The map's keys are unique, yet "admin_token" and "admin_token.admin" lead to the
            // same name. Two tokens under one name are refused, since the name is what moderation
            // records.
            for (const Administrator& known : config.administrators)
                if (known.name == name) return fail(key, "names " + name + " twice");
            config.administrators.push_back({name, std::string(value)});
        }
    }
    return config;
}

}  // namespace pekorin::board
