#include "store/rank_files.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/numbers.h"
#include "base/printable.h"
#include "os/cp932.h"
#include "os/file_lock.h"
#include "os/folder.h"
#include "os/safe_write.h"
#include "os/whole_file.h"
#include "store/line_reader.h"
#include "store/rank_lines.h"
#include "store/table_entries.h"
#include "texts/texts.h"
#include "world/game_state.h"

namespace pekorin {

namespace {

constexpr const char* kRankFileHeading = "{書き換えちゃだめよん}";
// No hand-made title table comes near this; a larger count is a damaged file.
constexpr int32_t kMostRankTitles = 100000;
// A text file of the game is a few hundred bytes; anything far larger is not ours.
constexpr size_t kLargestFile = 16 << 20;
// Besides the first backup, which holds the oldest damage, the newest few are kept. Every
// value a damaged file had readable lives on in the Rank.txt written after it, so an older
// backup holds nothing more than its unreadable lines.
constexpr size_t kNumberedBackupsKept = 5;
// Tries at a backup name that others keep taking before giving up.
constexpr int kBackupNameTries = 100;

void ReportDamage(ScoreFiles& files, Messages& messages, Language language) {
    if (files.FileDamageReported) return;
    files.FileDamageReported = true;
    messages.push_back(std::string(Say(language, Text::FilesDamaged)));
}

// A value read from its own line: a damaged line gives the value its start value and is
// noted, and the lines after it are still read.
template <typename Value, typename Read>
bool Take(Value& value, Read read, Value startValue) {
    try {
        value = read();
        return true;
    } catch (const FileDamage&) {
        value = std::move(startValue);
        return false;
    }
}

// A damaged entry goes to the bottom of its table: the table keeps its order, and the next
// score to reach the bottom takes the damaged entry's place rather than a good one's.
void SinkDamagedEntries(std::vector<std::string>& table) {
    std::stable_partition(table.begin(), table.end(),
                          [](const std::string& entry) { return ParseInteger(entry).has_value(); });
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

// What start-up finds at a file's place: nothing, bytes, or something that is no regular
// file or cannot be read.
struct FoundFile {
    bool missing = false;
    std::optional<std::string> bytes;
    std::string why;
};

FoundFile Find(const ScoreFiles& files, const std::string& path) {
    FoundFile found;
    if (files.FilesInMemory) {
        const auto file = files.FilesInMemory->find(path);
        found.missing = file == files.FilesInMemory->end();
        if (!found.missing) found.bytes = file->second;
        return found;
    }
    if (KindOf(path, true) == PathKind::Missing) {
        found.missing = true;
        return found;
    }
    Result<std::string> read = ReadWholeFile(path, kLargestFile);
    if (read)
        found.bytes = std::move(*read);
    else
        found.why = read.error();
    return found;
}

bool ReadRankFile(GameState& s, ScoreFiles& files, RankReading& reading) {
    const FoundFile found = Find(files, files.RankFile);
    if (found.missing) return false;
    if (!found.bytes) {
        // Replacing it would lose whatever it holds, and it could not be kept as a backup.
        files.RankFileKeptBecause = found.why;
        return false;
    }
    files.RankFileLastSeen = found.bytes;
    const bool whole = ReadRankText(*found.bytes, s, &reading);
    files.RankLinesRearranged = reading.rearranged;
    // A damaged score file is kept aside before the first save replaces it.
    if (!whole) files.RankFileNeedsBackup = true;
    return whole;
}

bool ReadLevelFile(GameState& s, const ScoreFiles& files) {
    const FoundFile found = Find(files, files.LevelFile);
    return found.bytes && ReadLevelText(*found.bytes, s);
}

std::string RankFolder(const ScoreFiles& s) {
    return DirectoryOf(s.RankFile);
}

// Temporary files of a save that was cut short: ours beside Rank.txt and its backups, and
// beside the file a linked Rank.txt leads to.
void RemoveInterruptedSaves(const ScoreFiles& s) {
    if (s.FilesInMemory) return;
    const std::string rankName = BaseName(s.RankFile);
    RemoveLeftoverTemporaries(RankFolder(s), [&](const std::string& name) {
        return name == rankName || BackupNumber(name, rankName).has_value();
    });
    const std::string target = FinalTarget(s.RankFile);
    if (target.empty() || target == s.RankFile) return;
    const std::string targetName = BaseName(target);
    RemoveLeftoverTemporaries(DirectoryOf(target),
                              [&](const std::string& name) { return name == targetName; });
}

// The numbered backups there are, by number.
std::vector<std::pair<int, std::string>> NumberedBackups(const ScoreFiles& s) {
    std::vector<std::pair<int, std::string>> backups;
    const std::string rankName = BaseName(s.RankFile);
    for (const std::string& name : FolderEntries(RankFolder(s))) {
        const std::optional<int> n = BackupNumber(name, rankName);
        if (n && *n > 0) backups.emplace_back(*n, RankFolder(s) + "/" + name);
    }
    std::sort(backups.begin(), backups.end());
    return backups;
}

// Only regular files of our own naming go; a link or a folder of that name stays.
void RemoveOldBackups(const ScoreFiles& s) {
    std::vector<std::pair<int, std::string>> backups = NumberedBackups(s);
    std::erase_if(backups,
                  [](const auto& b) { return KindOf(b.second, false) != PathKind::RegularFile; });
    if (backups.size() <= kNumberedBackupsKept) return;
    for (size_t k = 0; k + kNumberedBackupsKept < backups.size(); ++k)
        RemoveFile(backups[k].second);
}

// The first backup keeps its name for good; each later one takes the next number. A name
// that is taken, by a file, a folder or a link, is never written over or through. The path
// written, or why not, naming the file that could not be written.
Result<std::string> WriteBackup(const ScoreFiles& s, const std::string& bytes) {
    const std::string first = s.RankFile + ".bak";
    std::string path = first;
    bool taken = false;
    std::string error = CreateNewFile(path, bytes, taken).error();
    if (taken) {
        const auto backups = NumberedBackups(s);
        int64_t next = backups.empty() ? 1 : int64_t{backups.back().first} + 1;
        for (int tries = 0; taken && tries < kBackupNameTries; ++tries, ++next) {
            path = first + "." + std::to_string(next);
            error = CreateNewFile(path, bytes, taken).error();
        }
        if (taken && error.empty()) error = "every name for it is taken";
        if (error.empty()) RemoveOldBackups(s);
    }
    if (!error.empty()) return Failure{FailureNamingFile(path, error)};
    return path;
}

// `bytes`: the damaged file about to be replaced.
bool KeepBackup(ScoreFiles& s, const std::optional<std::string>& bytes, Messages& messages,
                Language language) {
    if (!bytes) {
        s.RankFileNeedsBackup = false;  // there was no file to keep
        return true;
    }
    const Result<std::string> kept = WriteBackup(s, *bytes);
    if (!kept) {
        messages.push_back(Say(language, Text::RankNotBackedUp, {kept.error()}));
        return false;
    }
    s.RankFileBackup = *kept;
    s.RankFileNeedsBackup = false;
    return true;
}

// The backup that holds these bytes already, of those no later backup removes: the first
// and the newest. A game started again on a file it could not save, or a second game on
// the same file, keeps it once. A link or a folder of that name holds nothing of ours.
std::string KeptAlready(const ScoreFiles& s, const std::string& bytes) {
    std::vector<std::string> backups = {s.RankFile + ".bak"};
    const auto numbered = NumberedBackups(s);
    if (!numbered.empty()) backups.push_back(numbered.back().second);
    for (const std::string& path : backups) {
        if (KindOf(path, false) != PathKind::RegularFile) continue;
        const Result<std::string> held = ReadWholeFile(path, bytes.size() + 1);
        if (held && *held == bytes) return path;
    }
    return {};
}

// A damaged file is kept at once, so that start-up can say where. Quietly: should it fail,
// the first save tries again and says why it cannot go on.
void KeepDamagedFileNow(ScoreFiles& s) {
    if (!s.RankFileNeedsBackup || s.FilesInMemory || !s.RankFileLastSeen) return;
    std::string kept = KeptAlready(s, *s.RankFileLastSeen);
    if (kept.empty()) {
        const Result<std::string> written = WriteBackup(s, *s.RankFileLastSeen);
        if (!written) return;
        kept = *written;
    }
    s.RankFileBackup = kept;
    s.RankFileNeedsBackup = false;
}

// Bytes of the file as the player may be shown them: CP932 as text, and no longer than a
// glance takes. A line that is no CP932 goes as it is: what of it is UTF-8 reads as text,
// and every other byte past ASCII is spelt out.
std::string Shown(const std::string& line) {
    constexpr size_t kShownChars = 24;
    const std::optional<std::string> text = Cp932ToUtf8(line);
    return ShownText(text ? *text : line, kShownChars);
}

// What was left out of a damaged Rank.txt, and where the file is kept.
void ReportMend(const ScoreFiles& files, const RankReading& reading, Messages& messages,
                Language language) {
    // Enough for every line of a file the mend lays out.
    constexpr size_t kShownLines = 20;
    std::string message(Say(language, Text::RankLinesRearranged));
    if (!reading.leftOut.empty()) {
        std::string list;
        for (size_t k = 0; k < std::min(reading.leftOut.size(), kShownLines); ++k)
            list += (k == 0 ? "\"" : ", \"") + Shown(reading.leftOut[k]) + "\"";
        if (reading.leftOut.size() > kShownLines)
            list += Say(language, Text::RankLeftOutMore,
                        {std::to_string(reading.leftOut.size() - kShownLines)});
        message += Say(language, Text::RankLeftOut, {list});
    }
    if (!files.RankFileBackup.empty())
        message += Say(language, Text::RankKeptAs, {BaseName(files.RankFileBackup)});
    messages.push_back(message);
}

// A damaged entry, of which no value was read, is written as 0: a line the game reads back.
const std::string& EntryText(const std::string& entry) {
    static const std::string zero = "0";
    return ParseInteger(entry) ? entry : zero;
}

RankValues ValuesOf(const GameState& s) {
    RankValues values;
    for (const ScoreTableRow& row : kScoreTables)
        values.tables[IndexOf(row.table)] = s.Table(row.table).Entries;
    values.lifetimeCount = s.LifetimeCount;
    values.p1Device = s.P1Device;
    values.p2Device = s.P2Device;
    return values;
}

// The tables on one side of the lifetime count, in the file's order.
template <typename Each>
void TablesAt(RankFileSpot spot, Each each) {
    for (const ScoreTableRow& row : kScoreTables)
        if (row.rankFileSpot == spot) each(row);
}

// The scores in `now` that `before` did not have, counted as often as they appear, the
// highest first: the entries a table gained. A damaged entry is no score.
std::vector<int32_t> GainedEntries(const std::vector<std::string>& before,
                                   const std::vector<std::string>& now) {
    std::map<int32_t, int> had;
    for (const std::string& entry : before)
        if (const std::optional<int32_t> value = TableEntryValue(entry)) ++had[*value];
    std::vector<int32_t> gained;
    for (const std::string& entry : now) {
        const std::optional<int32_t> value = TableEntryValue(entry);
        if (!value) continue;
        if (had[*value] > 0)
            --had[*value];
        else
            gained.push_back(*value);
    }
    std::sort(gained.begin(), gained.end(), std::greater<>());
    return gained;
}

// What this game changed since its last save. A new entry or a device switch is saved at
// once, so there is mostly one change; after a save that failed they add up until one
// goes through.
struct OwnChanges {
    // The entries each table gained, by its row.
    std::array<std::vector<int32_t>, kScoreTableCount> gained;
    int64_t lifetimePoints = 0;
    bool p1Switched = false;
    bool p2Switched = false;

    bool Any() const {
        const bool entries = std::any_of(gained.begin(), gained.end(),
                                         [](const auto& scores) { return !scores.empty(); });
        return entries || lifetimePoints != 0 || p1Switched || p2Switched;
    }
};

OwnChanges ChangesSince(const RankValues& saved, const GameState& s) {
    OwnChanges c;
    for (const ScoreTableRow& row : kScoreTables) {
        const size_t k = IndexOf(row.table);
        c.gained[k] = GainedEntries(saved.tables[k], s.Table(row.table).Entries);
    }
    c.lifetimePoints = int64_t{s.LifetimeCount} - saved.lifetimeCount;
    c.p1Switched = s.P1Device != saved.p1Device;
    c.p2Switched = s.P2Device != saved.p2Device;
    return c;
}

// The file as another game left it, read as start-up reads one, with this game's own
// changes applied: its new entries entered where the other's tables have room for them,
// its points added to the other's lifetime count, and a device it switched as it set it.
// A damaged file is kept as a backup before it is replaced, as at start-up.
std::optional<std::string> MergedText(const std::optional<std::string>& there,
                                      const OwnChanges& own, const GameState& s, ScoreFiles& files,
                                      Messages& messages) {
    auto merged = std::make_unique<GameState>();
    bool whole = !there || ReadRankText(*there, *merged);
    const bool p1 = ConvertDevice(merged->P1DeviceText, merged->P1Device);
    const bool p2 = ConvertDevice(merged->P2DeviceText, merged->P2Device);
    // A file that is not there holds no devices, and nothing that needs keeping.
    if (there && !(p1 && p2)) whole = false;
    files.RankFileNeedsBackup = !whole;
    if (!whole) ReportDamage(files, messages, s.TextLanguage);

    for (const ScoreTableRow& row : kScoreTables)
        for (const int32_t score : own.gained[IndexOf(row.table)])
            InsertInTable(merged->Table(row.table).Entries, score);
    const int64_t sum = merged->LifetimeCount + own.lifetimePoints;
    merged->LifetimeCount = static_cast<int32_t>(std::clamp<int64_t>(
        sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    if (own.p1Switched) merged->P1Device = s.P1Device;
    if (own.p2Switched) merged->P2Device = s.P2Device;
    return RankFileText(*merged);
}

}  // namespace

bool ReadRankText(const std::string& bytes, GameState& s, RankReading* reading) {
    RankLines arranged = ArrangeRankLines(bytes);
    RankReading read;
    read.rearranged = arranged.rearranged;
    read.linesLeftOut = !arranged.leftOut.empty();
    const std::vector<std::optional<std::string>> placed = arranged.lines;
    LineReader in(std::move(arranged.lines));
    // Even when every value found a place, the file was not the game's own.
    bool whole = !read.rearranged && !read.linesLeftOut;
    // Place by place, in the file's order: a line that could not be read is left out.
    size_t place = 0;
    const auto noted = [&](bool taken) {
        if (!taken) {
            whole = false;
            if (placed[place] && !placed[place]->empty()) read.leftOut.push_back(*placed[place]);
        }
        ++place;
    };
    bool headingThere = true;
    try {
        in.Skip();  // the heading, whatever it says
    } catch (const FileDamage&) {
        headingThere = false;
    }
    noted(headingThere);
    const auto readTable = [&](const ScoreTableRow& row) {
        for (std::string& entry : s.Table(row.table).Entries)
            noted(Take(
                entry, [&] { return in.IntegerText(); }, std::string()));
    };
    TablesAt(RankFileSpot::BeforeLifetimeCount, readTable);
    noted(Take(
        s.LifetimeCount, [&] { return in.LeadingInteger(); }, 0));
    TablesAt(RankFileSpot::AfterLifetimeCount, readTable);
    noted(Take(
        s.P1DeviceText, [&] { return in.Text(); }, std::string()));
    noted(Take(
        s.P2DeviceText, [&] { return in.Text(); }, std::string()));
    for (TScoreTable& table : s.Tables) SinkDamagedEntries(table.Entries);
    read.leftOut.insert(read.leftOut.end(), arranged.leftOut.begin(), arranged.leftOut.end());
    if (reading) *reading = std::move(read);
    return whole;
}

bool ReadLevelText(const std::string& bytes, GameState& s) {
    try {
        LineReader in(bytes);
        ReadLevel(in, s);
        return true;
    } catch (const FileDamage&) {
        return false;
    }
}

std::optional<std::string> RankFileText(const GameState& s) {
    std::string text;
    auto line = [&text](const std::string& value) { text += value + "\r\n"; };
    // Anything but a game pad is read back as the mouse or the keyboard anyway.
    auto device = [](int32_t d) { return std::string(d == 1 ? "1" : "-1"); };
    const auto writeTable = [&](const ScoreTableRow& row) {
        for (const std::string& entry : s.Table(row.table).Entries) line(EntryText(entry));
    };
    line(kRankFileHeading);
    TablesAt(RankFileSpot::BeforeLifetimeCount, writeTable);
    line(std::to_string(s.LifetimeCount));
    TablesAt(RankFileSpot::AfterLifetimeCount, writeTable);
    line(device(s.P1Device));
    line(device(s.P2Device));
    return Utf8ToCp932(text);
}

std::optional<int> BackupNumber(const std::string& name, const std::string& rankName) {
    const std::string first = rankName + ".bak";
    if (name == first) return 0;
    if (!name.starts_with(first + ".")) return std::nullopt;
    const std::string digits = name.substr(first.size() + 1);
    // Only the game's own spelling: no sign, no leading zero.
    if (digits.empty() || digits.front() < '1' || digits.front() > '9') return std::nullopt;
    const std::optional<int32_t> n = ParseInteger(digits);
    if (!n) return std::nullopt;
    return *n;
}

void ReadRankFiles(GameState& s, ScoreFiles& files, Messages& messages) {
    RemoveInterruptedSaves(files);
    RankReading reading;
    const bool rankWhole = ReadRankFile(s, files, reading);
    files.SavedValues = ValuesOf(s);
    KeepDamagedFileNow(files);
    const bool levelWhole = ReadLevelFile(s, files);
    if (!rankWhole || !levelWhole) ReportDamage(files, messages, s.TextLanguage);
    if (reading.rearranged || reading.linesLeftOut)
        ReportMend(files, reading, messages, s.TextLanguage);
}

void ConvertDevices(GameState& s, ScoreFiles& files, Messages& messages) {
    const bool p1 = ConvertDevice(s.P1DeviceText, s.P1Device);
    const bool p2 = ConvertDevice(s.P2DeviceText, s.P2Device);
    if (files.SavedValues) {
        files.SavedValues->p1Device = s.P1Device;
        files.SavedValues->p2Device = s.P2Device;
    }
    if (p1 && p2) return;
    // Kept once only, however many of its lines were damaged.
    if (files.RankFileBackup.empty()) files.RankFileNeedsBackup = true;
    KeepDamagedFileNow(files);
    ReportDamage(files, messages, s.TextLanguage);
}

void WriteRankFile(const GameState& s, ScoreFiles& files, Messages& messages) {
    if (files.RankFile.empty()) return;
    if (!files.RankFileKeptBecause.empty()) {
        if (!files.RankFileKeptReported)
            messages.push_back(
                Say(s.TextLanguage, Text::RankNotWrittenOver, {files.RankFileKeptBecause}));
        files.RankFileKeptReported = true;
        return;
    }
    std::optional<std::string> bytes = RankFileText(s);
    if (!bytes) {
        messages.push_back(std::string(Say(s.TextLanguage, Text::RankUnwritableChars)));
        return;
    }
    // Nothing in memory outlives the game, so there is nothing to keep a backup for, and no
    // other game shares it.
    if (files.FilesInMemory) {
        (*files.FilesInMemory)[files.RankFile] = *bytes;
        files.RankFileNeedsBackup = false;
        return;
    }
    const auto notSaved = [&](const std::string& path, const std::string& error) {
        messages.push_back(
            Say(s.TextLanguage, Text::RankNotSaved, {FailureNamingFile(path, error)}));
    };
    // A Rank.txt that is a link (into a synced folder, say) stays one: the file it leads to
    // is replaced, beside itself, and locked there, where every game that saves it looks.
    const std::string target = FinalTarget(files.RankFile);
    const std::string lockPath = target + ".lock";
    const Result<FileLock> lock =
        target.empty() ? Result<FileLock>(FileLock()) : LockFile(lockPath, files.LockPatience);
    if (!lock) {
        // This game's changes are still its own and go with its next save.
        notSaved(lockPath, lock.error());
        return;
    }

    const FoundFile now = Find(files, files.RankFile);
    if (!now.missing && !now.bytes) {
        notSaved(files.RankFile, now.why);
        return;
    }
    if (files.SavedValues && now.bytes != files.RankFileLastSeen) files.RankFileShared = true;
    if (files.RankFileShared) {
        const OwnChanges own = ChangesSince(*files.SavedValues, s);
        // Nothing of this game's own to add: what is there stays as the other left it.
        if (!own.Any()) return;
        bytes = MergedText(now.bytes, own, s, files, messages);
        if (!bytes) {
            messages.push_back(std::string(Say(s.TextLanguage, Text::RankUnwritableChars)));
            return;
        }
    }
    if (files.RankFileNeedsBackup && !KeepBackup(files, now.bytes, messages, s.TextLanguage))
        return;
    const std::string error = target.empty() ? std::string("links go round in a loop")
                                             : ReplaceFile(target, *bytes).error();
    if (!error.empty()) {
        notSaved(target.empty() ? files.RankFile : target, error);
        return;
    }
    files.RankFileLastSeen = bytes;
    files.SavedValues = ValuesOf(s);
}

void SaveScores(const GameState& s, ScoreFiles& files, Messages& messages) {
    try {
        WriteRankFile(s, files, messages);
    } catch (const std::exception& e) {
        messages.push_back(e.what());
    }
}

}  // namespace pekorin
