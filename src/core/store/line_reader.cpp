/*
 * Splits a file into lines and hands them out in order as raw bytes, text or numbers. The reading
 * methods all advance through Next and throw FileDamage on bad content, so a caller can read line
 * after line without checks between. A line is used up even if its conversion fails.
 */
#include "store/line_reader.h"

#include <string_view>

#include "base/numbers.h"
#include "os/cp932.h"

namespace pekorin {

// A final newline adds no empty line, but a blank line in between is kept: "a\n\nb" gives "a", ""
// and "b".
std::vector<std::string> SplitLines(const std::string& bytes, bool loneCrEnds) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        const bool last = end == std::string::npos;
        if (last) end = bytes.size();
        // CP932 never uses CR or LF as the second byte of a character, so splitting the
        // raw bytes is safe.
        size_t stop = end;
        if (stop > start && bytes[stop - 1] == '\r') --stop;
        if (loneCrEnds) {
            // stop already excludes the CR of a CR LF pair, so "a\rb\r\n" gives just "a" and "b".
            // When no CR is found, npos is not below stop and the loop ends.
            for (size_t cr = bytes.find('\r', start); cr < stop; cr = bytes.find('\r', start)) {
                lines.emplace_back(bytes, start, cr - start);
                start = cr + 1;
            }
        }
        lines.emplace_back(bytes, start, stop - start);
        start = last ? bytes.size() : end + 1;
    }
    return lines;
}

namespace {

std::vector<std::optional<std::string>> Present(const std::vector<std::string>& lines) {
    return {lines.begin(), lines.end()};
}

}  // namespace

LineReader::LineReader(const std::string& bytes) : lines_(Present(SplitLines(bytes, false))) {}

LineReader::LineReader(std::vector<std::optional<std::string>> lines) : lines_(std::move(lines)) {}

// The reference points into lines_, so it must not outlive the reader.
const std::string& LineReader::Next() {
    if (next_ >= lines_.size()) throw FileDamage("too few lines");
    const std::optional<std::string>& line = lines_[next_++];
    if (!line) throw FileDamage("a line that could not be placed");
    return *line;
}

void LineReader::Skip() {
    Next();
}

std::string LineReader::Text() {
    std::optional<std::string> text = Cp932ToUtf8(Next());
    if (!text) throw FileDamage("not CP932 text");
    return *text;
}

// The number is only checked; the caller gets the line's text, not a value.
std::string LineReader::IntegerText() {
    std::string text = Text();
    if (!ParseInteger(text)) throw FileDamage("not a number: " + text);
    return text;
}

int32_t LineReader::LeadingInteger() {
    const std::string text = Text();
    // A view into text, so the error below can still quote the whole line with its leading blanks.
    std::string_view rest = text;
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    const std::optional<int32_t> value = ParseLeadingInt<int32_t>(rest);
    if (!value) throw FileDamage("not a number: " + text);
    return *value;
}

std::optional<int32_t> ParseInteger(const std::string& text) {
    return ParseInt<int32_t>(text);
}

}  // namespace pekorin
