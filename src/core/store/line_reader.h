// A CP932 text file taken line by line, CR LF or LF alone. A step that finds a line other
// than expected, or no line left, throws FileDamage; the line is passed over all the same,
// so that the reader may go on with the next one.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace pekorin {

struct FileDamage : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class LineReader {
  public:
    // The file's bytes as they were read.
    explicit LineReader(const std::string& bytes);
    // Lines already split; a line that is nothing is missing and reads as damaged.
    explicit LineReader(std::vector<std::optional<std::string>> lines);

    size_t Remaining() const { return lines_.size() - next_; }
    // Passes over one line whatever bytes it holds.
    void Skip();
    // The next line as UTF-8.
    std::string Text();
    // The next line, which must be a whole decimal integer; returned as its text.
    std::string IntegerText();
    // The integer at the start of the next line; the rest of the line is passed over.
    int32_t LeadingInteger();

  private:
    const std::string& Next();

    std::vector<std::optional<std::string>> lines_;
    size_t next_ = 0;
};

// A file's lines, each ending in LF or CR LF (or at the end of the file); with
// `loneCrEnds`, a CR that no LF follows ends a line as well.
std::vector<std::string> SplitLines(const std::string& bytes, bool loneCrEnds);

// "-12" or "345": an optional minus sign and decimal digits, nothing else, within 32 bits.
std::optional<int32_t> ParseInteger(const std::string& text);

}  // namespace pekorin
