#include "store/rank_files.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "game/form.h"
#include "store/cp932.h"
#include "store/line_reader.h"
#include "store/safe_write.h"

namespace pekorin {

namespace {

constexpr const char* kDamageMessage = "えらーがえららでえらららら（お前なんか変なトコいじったろ）";
constexpr const char* kRankFileHeading = "{書き換えちゃだめよん}";
// No hand-made title table comes near this; a larger count is a damaged file.
constexpr int32_t kMostRankTitles = 100000;

void ReportDamage(TForm1& form) {
    if (form.state.FileDamageReported) return;
    form.state.FileDamageReported = true;
    form.platform.ShowMessage(kDamageMessage);
}

// Fills the variables line by line, so that a damaged file keeps what came before the
// damage; returns whether the whole file was read.
template <typename Reading>
bool ReadFile(const std::string& path, Reading reading) {
    try {
        LineReader in(path);
        reading(in);
        return true;
    } catch (const FileDamage&) {
        return false;
    }
}

void ReadRank(LineReader& in, GameState& s) {
    in.Skip();
    for (std::string& entry : s.HundredTable) entry = in.IntegerText();
    s.LifetimeCount = in.LeadingInteger();
    for (std::string& entry : s.SoloTable) entry = in.IntegerText();
    s.P1DeviceText = in.Text();
    s.P2DeviceText = in.Text();
}

void ReadLevel(LineReader& in, GameState& s) {
    in.Skip();
    s.RankCountText = in.Text();
    const std::optional<int32_t> n = ParseInteger(s.RankCountText);
    if (!n || *n < 0 || *n > kMostRankTitles) throw FileDamage("bad title count");
    const size_t count = static_cast<size_t>(*n);
    if (in.Remaining() < 2 * count + 2) throw FileDamage("too few lines");
    s.RankNames.assign(count, std::string());
    s.RankThresholds.assign(count, std::string());
    in.Skip();
    // A threshold that is no number never qualifies, so the names after it are still
    // read: stopping there would leave titles without a name to show.
    for (std::string& threshold : s.RankThresholds) threshold = in.Text();
    in.Skip();
    for (std::string& name : s.RankNames) name = in.Text();
    for (const std::string& threshold : s.RankThresholds)
        if (!ParseInteger(threshold)) throw FileDamage("not a number: " + threshold);
}

// -1 (mouse, keyboard) or 1 (game pad); anything else would leave the player without a
// working device, so it falls back to -1.
bool ConvertDevice(const std::string& text, int32_t& device) {
    const std::optional<int32_t> value = ParseInteger(text);
    const bool known = value && (*value == -1 || *value == 1);
    device = known ? *value : -1;
    return known;
}

bool KeepBackup(TForm1& form) {
    GameState& s = form.state;
    std::error_code ec;
    if (std::filesystem::exists(s.RankFile, ec))
        std::filesystem::copy_file(s.RankFile, s.RankFile + ".bak",
                                   std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
        form.platform.ShowMessage("Rank.txt を Rank.txt.bak に残せないので保存しません（" +
                                  ec.message() + "）");
        return false;
    }
    s.RankFileNeedsBackup = false;
    return true;
}

std::string RankFileText(const GameState& s) {
    std::string text;
    auto line = [&text](const std::string& value) { text += value + "\r\n"; };
    line(kRankFileHeading);
    for (const std::string& entry : s.HundredTable) line(entry);
    line(std::to_string(s.LifetimeCount));
    for (const std::string& entry : s.SoloTable) line(entry);
    line(std::to_string(s.P1Device));
    line(std::to_string(s.P2Device));
    return text;
}

bool HasLineBreak(const GameState& s) {
    auto broken = [](const std::string& v) { return v.find_first_of("\r\n") != v.npos; };
    for (const std::string& entry : s.HundredTable)
        if (broken(entry)) return true;
    for (const std::string& entry : s.SoloTable)
        if (broken(entry)) return true;
    return false;
}

}  // namespace

void ReadRankFiles(TForm1& form) {
    GameState& s = form.state;
    const bool rankWhole = ReadFile(s.RankFile, [&](LineReader& in) { ReadRank(in, s); });
    const bool levelWhole = ReadFile(s.LevelFile, [&](LineReader& in) { ReadLevel(in, s); });
    // A damaged score file is kept aside before the first save replaces it.
    if (!rankWhole) s.RankFileNeedsBackup = true;
    if (!rankWhole || !levelWhole) ReportDamage(form);
}

void ConvertDevices(TForm1& form) {
    GameState& s = form.state;
    const bool p1 = ConvertDevice(s.P1DeviceText, s.P1Device);
    const bool p2 = ConvertDevice(s.P2DeviceText, s.P2Device);
    if (p1 && p2) return;
    s.RankFileNeedsBackup = true;
    ReportDamage(form);
}

void WriteRankFile(TForm1& form) {
    GameState& s = form.state;
    if (s.RankFile.empty()) return;
    const std::optional<std::string> bytes =
        HasLineBreak(s) ? std::nullopt : Utf8ToCp932(RankFileText(s));
    if (!bytes) {
        form.platform.ShowMessage("Rank.txt に書けない文字があるので保存しません");
        return;
    }
    if (s.RankFileNeedsBackup && !KeepBackup(form)) return;
    const std::string error = ReplaceFile(s.RankFile, *bytes);
    if (!error.empty()) form.platform.ShowMessage("Rank.txt を保存できません（" + error + "）");
}

}  // namespace pekorin
