/*
 * Loads a whole CP932 text file, splits it into lines and hands them out in order. Text, numbers
 * and skips all go through Next, so each takes one line, even when its content is then refused.
 * Failures are thrown as FileDamage.
 */
#include "store/line_reader.h"

#include <charconv>
#include <fstream>
#include <iterator>

#include "store/cp932.h"

namespace pekorin {

namespace {

// A text file of the game is a few hundred bytes; anything far larger is not ours.
constexpr std::streamoff kLargestFile = 16 << 20;

// A line break at the very end adds no empty line, but one in the middle does: "a", an empty line
// and "b" give three. An empty file gives none, so the first Next throws.
std::vector<std::string> SplitLines(const std::string& bytes) {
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
        lines.emplace_back(bytes, start, stop - start);
        start = last ? bytes.size() : end + 1;
    }
    return lines;
}

// Takes an optional minus and digits, no plus sign or leading space. A value outside int32_t, such
// as 2147483648, gives nullopt, and stop is set only on success.
std::optional<int32_t> ParseDigits(const char* begin, const char* end, const char** stop) {
    int32_t value = 0;
    const char* digits = begin;
    if (digits != end && *digits == '-') ++digits;
    if (digits == end || *digits < '0' || *digits > '9') return std::nullopt;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc()) return std::nullopt;
    *stop = ptr;
    return value;
}

}  // namespace

LineReader::LineReader(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FileDamage("cannot open " + path);
    in.seekg(0, std::ios::end);
    // tellg gives -1 on failure, which the size check catches before the buffer is allocated.
    const std::streamoff size = in.tellg();
    if (size < 0 || size > kLargestFile) throw FileDamage("unreadable size: " + path);
    in.seekg(0, std::ios::beg);
    std::string bytes(static_cast<size_t>(size), '\0');
    if (!in.read(bytes.data(), size)) throw FileDamage("read error: " + path);
    lines_ = SplitLines(bytes);
}

const std::string& LineReader::Next() {
    if (next_ >= lines_.size()) throw FileDamage("too few lines");
    return lines_[next_++];
}

void LineReader::Skip() {
    Next();
}

std::string LineReader::Text() {
    std::optional<std::string> text = Cp932ToUtf8(Next());
    if (!text) throw FileDamage("not CP932 text");
    return *text;
}

// Returns the text rather than the value, so "007" keeps its zeros.
std::string LineReader::IntegerText() {
    std::string text = Text();
    if (!ParseInteger(text)) throw FileDamage("not a number: " + text);
    return text;
}

// Ignores what follows the number: "  12 items" gives 12, where ParseInteger would refuse it.
int32_t LineReader::LeadingInteger() {
    const std::string text = Text();
    const char* p = text.data();
    const char* end = p + text.size();
    while (p != end && (*p == ' ' || *p == '\t')) ++p;
    const char* stop = nullptr;
    const std::optional<int32_t> value = ParseDigits(p, end, &stop);
    if (!value) throw FileDamage("not a number: " + text);
    return *value;
}

std::optional<int32_t> ParseInteger(const std::string& text) {
    const char* end = text.data() + text.size();
    const char* stop = nullptr;
    const std::optional<int32_t> value = ParseDigits(text.data(), end, &stop);
    if (!value || stop != end) return std::nullopt;
    return value;
}

}  // namespace pekorin
