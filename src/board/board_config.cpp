/*
 * Turns configuration text into the fields of a BoardConfig, one line at a time. A line that is
 * neither blank nor a comment is split at its first equals sign and kept as text in settings; a
 * known key then also sets its own field, numbers passing through ReadNumber. The first bad line
 * ends the reading, and what earlier lines set stays in config.
 */
#include "board/board_config.h"

#include <charconv>
#include <sstream>

namespace pekorin {

namespace {

// Stripping the carriage return lets files with CRLF line ends read the same, since getline
// removes only the newline.
std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The number must fill the whole text: "12x", an empty value, one too large for Number or one
// below least fails and leaves out as it was.
template <typename Number>
bool ReadNumber(const std::string& text, Number& out, Number least) {
    Number value{};
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || value < least) return false;
    out = value;
    return true;
}

}  // namespace

Result<> ReadBoardConfig(const std::string& text, const std::string& source, BoardConfig& config) {
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        // Only the first equals sign splits, so a value may hold more of them, as a URL with a
        // query does.
        const size_t equals = trimmed.find('=');
        const std::string where = source + ":" + std::to_string(number) + ": ";
        if (equals == std::string::npos) return Failure{where + "a line is `key = value`"};
        const std::string key = Trim(trimmed.substr(0, equals));
        const std::string value = Trim(trimmed.substr(equals + 1));
        // Unknown keys are no error and are found here; a repeated key keeps its last value.
        config.settings[key] = value;
        bool ok = true;
        int64_t megabytes = 0;
        if (key == "admin_token") {
            config.adminToken = value;
        } else if (key == "allowed_origins") {
            // A second allowed_origins line replaces the list instead of adding to it.
            config.allowedOrigins.clear();
            std::string words = value;
            for (char& c : words)
                if (c == ',') c = ' ';
            std::istringstream each(words);
            for (std::string origin; each >> origin;) config.allowedOrigins.push_back(origin);
        } else if (key == "browser_page") {
            config.browserPage = value;
        } else if (key == "queue_bound") {
            ok = ReadNumber(value, config.queueBound, int64_t{1});
        } else if (key == "retry_after") {
            ok = ReadNumber(value, config.retryAfterSeconds, 1);
        } else if (key == "workers") {
            ok = ReadNumber(value, config.workers, 0);
        } else if (key == "max_frames") {
            ok = ReadNumber(value, config.limits.maxFrames, int64_t{1});
        } else if (key == "max_bytes") {
            ok = ReadNumber(value, config.limits.maxBytes, size_t{1});
        } else if (key == "cpu_seconds") {
            ok = ReadNumber(value, config.limits.cpuSeconds, 1);
        } else if (key == "memory_mb") {
            ok = ReadNumber(value, megabytes, int64_t{16});
            // Megabytes to bytes: 16 becomes 16777216.
            if (ok) config.limits.memoryBytes = static_cast<size_t>(megabytes) << 20;
        } else if (key == "wall_seconds") {
            ok = ReadNumber(value, config.limits.wallSeconds, 1);
        } else if (key == "read_timeout") {
            ok = ReadNumber(value, config.readTimeoutSeconds, 1);
        } else if (key == "write_timeout") {
            ok = ReadNumber(value, config.writeTimeoutSeconds, 1);
        }
        if (!ok) return Failure{where + key + " takes a whole number, not `" + value + "`"};
    }
    return {};
}

}  // namespace pekorin
