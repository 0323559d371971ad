/*
 * Replays in a folder carry their time, mode and score in their names, and this code writes such
 * names and reads them back. Scan is the shared listing: it parses names through ReadKeptName and
 * sorts newest first. ListKeptReplays has it read the files too, while PruneSessionReplays needs
 * only names and sizes and relies on the order to choose what goes. Nothing is remembered between
 * calls, so the folder itself is the state.
 */
#include "runner/kept_replays.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "os/local_time.h"
#include "os/path_text.h"
#include "runner/file_names.h"
#include "runner/recording.h"
#include "tape/replay_file.h"

namespace pekorin {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSessionWord = "session";

bool Digits(std::string_view text, size_t count) {
    return text.size() == count &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// At most nine digits keep the value, up to 999999999, within int32_t, so from_chars cannot
// overflow and its result is not checked. Empty text, a sign or a tenth digit gives nullopt.
std::optional<int32_t> Number(std::string_view text) {
    if (text.empty() || text.size() > 9 || !Digits(text, text.size())) return std::nullopt;
    int32_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// A name whose mode is not listed here stays unclassified in ReadKeptName, so pruning passes it
// by.
bool KnownMode(std::string_view mode) {
    return mode == "solo" || mode == "hundred" || mode == "versus";
}

// Gives at least one part, and an empty one where dashes meet: "a--b" becomes "a", "" and "b". The
// parts are views into the text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t dash = text.find('-', start);
        parts.push_back(text.substr(start, dash == std::string_view::npos ? dash : dash - start));
        if (dash == std::string_view::npos) return parts;
        start = dash + 1;
    }
}

std::string StampOf(fs::file_time_type when) {
    // By the two clocks' distance now, not file_clock::to_sys: not every standard library we
    // build with has it.
    const auto system = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        when - fs::file_time_type::clock::now() + std::chrono::system_clock::now());
    const std::tm local = LocalTime(std::chrono::system_clock::to_time_t(system));
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// The folder's replays by name alone, the newest first; `readWhole` reads each too.
std::vector<KeptReplay> Scan(const std::string& folder, bool readWhole) {
    std::vector<KeptReplay> kept;
    std::error_code ec;
    fs::directory_iterator it(PathFromText(folder), ec);
    if (ec) return kept;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const std::string name = TextFromPath(it->path().filename());
        if (!name.ends_with(kReplayExtension) || name.size() == std::strlen(kReplayExtension))
            continue;
        std::error_code kindEc;
        if (!it->is_regular_file(kindEc)) continue;
        KeptReplay r = ReadKeptName(name);
        r.path = TextFromPath(it->path());
        r.bytes = it->file_size(kindEc);
        if (r.madeAt.empty()) {
            const fs::file_time_type when = it->last_write_time(kindEc);
            // Zeros sort behind real stamps, so a file whose time cannot be read is listed last.
            r.madeAt = kindEc ? "00000000-000000" : StampOf(when);
        }
        if (readWhole) {
            const Result<Replay> replay = ReadReplayFile(r.path);
            if (!replay)
                r.damage = replay.error();
            else if (const Result<> own = OwnRules(*replay, r.path); !own)
                r.damage = own.error();
            else
                r.frames = replay->events.LastFrame();
        }
        kept.push_back(std::move(r));
    }
    std::sort(kept.begin(), kept.end(), [](const KeptReplay& a, const KeptReplay& b) {
        if (a.madeAt != b.madeAt) return a.madeAt > b.madeAt;
        // By stem, so that a name's "-2" of the same second comes before it.
        const auto stem = [](const std::string& name) {
            return std::string_view(name).substr(0, name.size() - std::strlen(kReplayExtension));
        };
        // With the extension left on, '-' sorts below '.', and "X-2.pkreplay" would count as older
        // than "X.pkreplay". Without it "X" is a prefix of "X-2", which is therefore the greater
        // and comes first.
        return stem(a.fileName) > stem(b.fileName);
    });
    return kept;
}

}  // namespace

std::string SessionReplayStem(const std::string& madeAt, const std::string& mode,
                              std::optional<int32_t> score) {
    std::string stem = madeAt;
    for (const std::string& part :
         {mode, score ? std::to_string(*score) : std::string(), std::string(kSessionWord)}) {
        // A missing score is an empty part; adding it would give "solo--session", which
        // ReadKeptName does not recognise.
        if (part.empty()) continue;
        stem += '-';
        stem += part;
    }
    return stem;
}

KeptReplay ReadKeptName(const std::string& fileName) {
    KeptReplay r;
    r.fileName = fileName;
    std::string_view stem(fileName);
    if (!stem.ends_with(kReplayExtension)) return r;
    stem.remove_suffix(std::strlen(kReplayExtension));
    const std::vector<std::string_view> parts = Split(stem);
    // The count is tested first because the later tests index parts. Only the shape is checked, so
    // "99999999-999999" passes as a date and time.
    if (parts.size() < 4 || !Digits(parts[0], 8) || !Digits(parts[1], 6) || !KnownMode(parts[2]))
        return r;
    // FreeFileName's "-2", "-3" … may follow a name taken within the same second.
    const auto suffix = [&](size_t from) {
        return parts.size() == from || (parts.size() == from + 1 && Number(parts[from]));
    };
    // For "20250102-030405-solo-1200-2" this is 1200; parts[4] is not the session word and
    // suffix(4) accepts the 2, so the name is a record's. In "...-solo-1200-session-2" the middle
    // branch matches and suffix(5) takes the 2.
    const std::optional<int32_t> third = Number(parts[3]);
    if (parts[3] == kSessionWord && suffix(4)) {
        r.session = true;
    } else if (third && parts.size() > 4 && parts[4] == kSessionWord && suffix(5)) {
        r.session = true;
        r.score = third;
    } else if (third && suffix(4)) {
        r.record = true;
        r.score = third;
    } else {
        return r;
    }
    // Set only once a pattern has matched: an empty madeAt tells Scan to use the file's own time.
    r.mode = std::string(parts[2]);
    r.madeAt = std::string(parts[0]) + "-" + std::string(parts[1]);
    return r;
}

std::vector<KeptReplay> ListKeptReplays(const std::string& folder) {
    return Scan(folder, true);
}

Result<> DeleteKeptReplay(const std::string& folder, const std::string& fileName) {
    const fs::path name = PathFromText(fileName);
    if (fileName.empty() || name.has_parent_path() || name != name.filename() || fileName == "." ||
        fileName == ".." || !fileName.ends_with(kReplayExtension))
        return Failure{"not a replay of the folder: " + fileName};
    const fs::path path = PathFromText(folder) / name;
    std::error_code ec;
    // symlink_status does not follow links, so a link is refused even when it points to a regular
    // file. A missing file ends here too.
    if (!fs::is_regular_file(fs::symlink_status(path, ec)))
        return Failure{"no replay " + fileName + " in " + folder};
    if (!fs::remove(path, ec) || ec)
        return Failure{"cannot delete " + fileName + " in " + folder +
                       (ec ? ": " + ec.message() : std::string())};
    return {};
}

Result<std::string> KeepSessionReplay(const std::string& folder, const Replay& replay,
                                      const std::string& mode, std::optional<int32_t> score) {
    if (folder.empty()) return Failure{"no replays folder"};
    const fs::path place = PathFromText(folder);
    std::error_code ec;
    fs::create_directories(place, ec);
    if (ec) return Failure{"cannot make the folder " + folder + ": " + ec.message()};
    const std::string path = TextFromPath(
        FreeFileName(place, SessionReplayStem(FileTimeStamp(), mode, score), kReplayExtension));
    if (const Result<> written = WriteReplay(path, replay); !written)
        return Failure{written.error()};
    // Comes after the write, so that the new replay counts towards the limits and a failed write
    // costs no older session. A file that pruning cannot delete does not fail the call.
    PruneSessionReplays(folder, kKeptSessions, kKeptSessionBytes);
    return path;
}

int PruneSessionReplays(const std::string& folder, size_t count, uintmax_t bytes) {
    size_t sessions = 0;
    uintmax_t total = 0;
    int removed = 0;
    for (const KeptReplay& r : Scan(folder, false)) {
        if (!r.session) continue;
        ++sessions;
        // Removed files stay in the sum, so once the limit is passed the older sessions go as
        // well. With a limit of 64 and sizes 40, 30 and 1 the totals run 40, 70 and 71: the last
        // two go, though 40 and 1 would fit.
        total += r.bytes;
        if (sessions == 1 || (sessions <= count && total <= bytes)) continue;
        std::error_code ec;
        if (fs::remove(PathFromText(r.path), ec)) ++removed;
    }
    return removed;
}

}  // namespace pekorin
