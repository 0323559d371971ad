#include "boardweb/web_config.h"

#include <charconv>
#include <cmath>

namespace pekorin::board {

namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

Failure LineFailure(int line, std::string_view what) {
    return Failure{"board configuration, line " + std::to_string(line) + ": " + std::string(what)};
}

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
    if (!text.starts_with("https://") && !text.starts_with("http://")) return false;
    for (const char c : text)
        if (static_cast<unsigned char>(c) <= ' ' || c == '"' || c == '\'' || c == '<' || c == '>' ||
            c == '\\' || static_cast<unsigned char>(c) >= 0x7f)
            return false;
    return true;
}

}  // namespace

Result<WebConfig> ParseWebConfig(std::string_view text) {
    WebConfig config;
    std::string section;
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const size_t end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == '#' || line.front() == ';') continue;
        if (line.front() == '[') {
            if (line.back() != ']') return LineFailure(lineNumber, "a section needs its ']'");
            section = std::string(Trim(line.substr(1, line.size() - 2)));
            continue;
        }
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            return LineFailure(lineNumber, "expected key = value");
        const std::string key(Trim(line.substr(0, equals)));
        const std::string_view value = Trim(line.substr(equals + 1));
        if (section == "board") {
            if (key == "public_url" || key == "web_url") {
                if (!WebAddress(value))
                    return LineFailure(lineNumber, key + " must be an http:// or https:// address");
                std::string address(value);
                if (key == "public_url") {
                    while (!address.empty() && address.back() == '/') address.pop_back();
                    config.site.publicUrl = address;
                } else {
                    config.site.webUrl = address;
                }
            } else if (key == "origins") {
                std::string_view rest = value;
                while (!rest.empty()) {
                    const size_t space = rest.find_first_of(" \t,");
                    const std::string_view origin = rest.substr(0, space);
                    rest = space == std::string_view::npos ? std::string_view{}
                                                           : rest.substr(space + 1);
                    if (origin.empty()) continue;
                    if (!CanonicalOrigin(origin))
                        return LineFailure(lineNumber,
                                           "an origin is scheme://host[:port], e.g. "
                                           "https://play.example.org, not \"" +
                                               std::string(origin) + "\"");
                    config.origins.emplace_back(origin);
                }
            }
        } else if (section == "limits") {
            double number = 0;
            if (key == "submissions_burst" || key == "submissions_per_minute") {
                if (!PositiveNumber(value, number))
                    return LineFailure(lineNumber, key + " must be a number above zero");
                (key == "submissions_burst" ? config.submissions.burst
                                            : config.submissions.perMinute) = number;
            }
        } else if (section == "administrators") {
            if (key.empty()) return LineFailure(lineNumber, "an administrator needs a name");
            if (value.size() < kMinimumTokenLength)
                return LineFailure(lineNumber, "the token of " + key + " is shorter than " +
                                                   std::to_string(kMinimumTokenLength) +
                                                   " characters");
            for (const Administrator& known : config.administrators)
                if (known.name == key) return LineFailure(lineNumber, key + " is named twice");
            config.administrators.push_back({key, std::string(value)});
        }
    }
    return config;
}

}  // namespace pekorin::board
