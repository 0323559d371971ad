/*
 * Builds two small text tables as UTF-8 line lists and turns each into one CP932 byte string.
 * rankFile and levelFile gather the lines, crlfLines ends each with CR LF, and toCp932 converts
 * the joined text in a single call.
 */
#include "text_files.h"

#include <iconv.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace art {
namespace {

// glibc's "CP932" rather than "SHIFT_JIS": the game reads Windows text, whose mapping of a
// few symbols (such as the wave dash) differs from the JIS standard.
std::string toCp932(const std::string& utf8) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no CP932 converter");
    // CP932 needs at most two bytes for a character and UTF-8 at least one, so this buffer holds
    // the longest possible result.
    std::string out(utf8.size() * 2 + 16, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* dst = out.data();
    size_t outLeft = out.size();
    const size_t result = iconv(cd, &in, &inLeft, &dst, &outLeft);
    // Closed before the result is checked, so the throw below does not leak the descriptor.
    iconv_close(cd);
    if (result == size_t(-1)) throw std::runtime_error("text does not fit code page 932");
    // outLeft is the unused tail of the buffer, which would otherwise remain as zero bytes.
    out.resize(out.size() - outLeft);
    return out;
}

std::string crlfLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return toCp932(text);
}

}  // namespace

std::string rankFile() {
    std::vector<std::string> lines = {"{書き換えちゃだめよん}"};
    for (int score : {400, 350, 300, 250, 200, 150, 120, 100, 80, 50})
        lines.push_back(std::to_string(score));
    lines.push_back("0");  // critters caught over all games
    for (int score : {300, 200, 100}) lines.push_back(std::to_string(score));
    lines.push_back("-1");
    lines.push_back("-1");
    return crlfLines(lines);
}

std::string levelFile() {
    struct Rank {
        int threshold;
        const char* title;
    };
    const Rank ranks[] = {
        {100000, "ペコリン神"},  {50000, "伝説のつかみ手"}, {20000, "むれの王様"},
        {10000, "名人ハンター"}, {5000, "つかみの達人"},    {2000, "一人前ハンター"},
        {1000, "すばやい手"},    {500, "草原の新星"},       {100, "かけだしハンター"},
        {0, "見習いハンター"},
    };
    std::vector<std::string> lines = {"ランク表", std::to_string(std::size(ranks)), "しきい値"};
    // Thresholds and titles go out in two passes over the same array, so the nth title belongs to
    // the nth threshold.
    for (const Rank& r : ranks) lines.push_back(std::to_string(r.threshold));
    lines.push_back("称号");
    for (const Rank& r : ranks) lines.push_back(r.title);
    return crlfLines(lines);
}

}  // namespace art
