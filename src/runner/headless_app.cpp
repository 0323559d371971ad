#include "runner/headless_app.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include "game/form.h"
#include "os/report.h"
#include "os/safe_write.h"
#include "os/stop_signals.h"
#include "os/whole_file.h"
#include "rules/scores.h"
#include "runner/proof.h"
#include "runner/recording.h"
#include "runner/replay_data.h"
#include "runner/session.h"
#include "store/rank_files.h"
#include "tape/recorder.h"
#include "tape/replay_file.h"
#include "tape/script.h"
#include "tape/scripted_platform.h"
#include "world/score_tables.h"

namespace pekorin {

namespace {

bool StopRequested() {
    return StopRequests() > 0;
}

constexpr const char* kStandardInputName = "<standard input>";
constexpr size_t kLargestScript = 256 << 20;
// A score file is a few hundred bytes; anything near this is not one.
constexpr size_t kLargestRankFile = 1 << 20;

// A replay longer than --max-frames: neither damaged (2) nor under other rules (3).
constexpr int kTooLongStatus = 4;

// The proof in JSON to a file, whole or not at all, or to standard output; false when it
// could not be written.
bool WriteProofJson(const std::string& where, const std::string& json) {
    if (where == "-") {
        std::fwrite(json.data(), 1, json.size(), stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout);
    }
    if (const Result<> written = ReplaceFile(where, json); !written) {
        Report("cannot write the proof " + where + ": " + written.error());
        return false;
    }
    return true;
}

// The last tick of the run when the script does not end it first.
int64_t LastTick(const Options& options, int64_t lastScriptFrame) {
    if (options.frames) return *options.frames;
    return std::max<int64_t>(lastScriptFrame, 1);
}

// Reads the events of a pipe as they come, running the ticks before each one first.
// Returns false after a malformed line.
bool PlayFromPipe(std::istream& in, const Options& options, Session& session, std::ostream* trace) {
    ScriptParser parser(kStandardInputName);
    const auto limit = [&](int64_t frame) {
        return options.frames ? std::min(frame, *options.frames) : frame;
    };
    std::string line;
    while (!session.Ended() && !StopRequested()) {
        if (trace) trace->flush();
        if (!std::getline(in, line)) break;
        ScriptParser::Result r = parser.Next(line);
        if (!r.error.empty()) {
            Report(r.error);
            return false;
        }
        if (!r.event) continue;
        RunThrough(session, limit(r.event->frame - 1));
        if (options.frames && r.event->frame > *options.frames) break;
        session.Queue(*r.event);
    }
    if (!StopRequested()) RunThrough(session, LastTick(options, parser.LastFrame()));
    return true;
}

}  // namespace

int RunHeadless(const Options& options, const std::string& appDir, const std::string& rankFile,
                HeadlessPictures* pictures) {
    // From the start: a stop asked for while the game is still being set up ends it the
    // same orderly way.
    const bool fromPipe = options.script && *options.script == "-";
    CatchStopSignals(fromPipe);

    // A whole script file is read before anything runs, so that a bad line stops the run
    // before the first frame. A replay brings its events, its seed and its own copy of the
    // two text files.
    EventTape events;
    std::optional<Replay> replay;
    if (options.replay) {
        Result<Replay> read = ReadReplayFile(*options.replay, StopRequested);
        if (!read) {
            // Nothing was run or written yet: a stop, which fails without words, just ends.
            if (read.error().empty()) return 0;
            Report(read.error());
            return 2;
        }
        replay = std::move(*read);
        if (const Result<> own = OwnRules(*replay, *options.replay); !own) {
            Report(own.error());
            return 3;
        }
        // A checking service bounds the time a claim may cost it: the replay's length is
        // known from its close, so a longer one costs only its reading.
        if (options.maxFrames && FramesPlayed(*replay) > *options.maxFrames) {
            Report(*options.replay + ": the replay runs " + std::to_string(FramesPlayed(*replay)) +
                   " frames (its close comes before frame " +
                   std::to_string(replay->events.LastFrame()) + "), more than --max-frames " +
                   std::to_string(*options.maxFrames) + " allows; it was not played");
            return kTooLongStatus;
        }
    } else if (options.script && !fromPipe) {
        const Result<std::string> text = ReadWholeFile(*options.script, kLargestScript);
        if (!text) {
            Report("cannot read the script " + *options.script + ": " + text.error());
            return 2;
        }
        std::istringstream in(*text);
        const Result<std::vector<ScriptEvent>> script = ReadScript(in, *options.script);
        if (!script) {
            Report(script.error());
            return 2;
        }
        for (const ScriptEvent& e : *script) events.Append(e);
    }

    // Read before anything runs: a table that cannot be read stops the check at once.
    std::unique_ptr<GameState> otherTables;
    if (options.verifyAgainst) {
        const Result<std::string> bytes = ReadWholeFile(*options.verifyAgainst, kLargestRankFile);
        if (!bytes) {
            Report("cannot read the table " + *options.verifyAgainst + ": " + bytes.error());
            return 2;
        }
        otherTables = std::make_unique<GameState>();
        if (!ReadRankText(*bytes, *otherTables))
            Report(*options.verifyAgainst +
                   " is damaged; its damaged entries count as empty places");
    }

    const bool screenshots = !options.screenshots.empty();
    const int64_t lastScriptFrame = replay ? replay->events.LastFrame() : events.LastFrame();
    SessionParts parts;
    parts.appDir = appDir;
    parts.rankFile = rankFile;
    parts.seed = replay ? replay->seed : SessionSeed(options);
    // Headless reads no settings: --lang or the locale.
    parts.language = SessionLanguage(options, std::nullopt);
    parts.scripted = true;
    parts.record = options.record.has_value();
    parts.recordTo = options.record;
    parts.replay = replay ? &*replay : nullptr;
    parts.width = pictures
                      ? ControlWidth([pictures](const Control& c) { return pictures->Width(c); })
                      : ControlWidth(GivenWidth);
    parts.trace = options.trace;
    parts.stateHash = options.stateHash;
    parts.reloadEvery = options.reloadEvery.value_or(0);
    parts.screenshots = options.screenshots;
    if (pictures && screenshots)
        parts.takePicture = [pictures](TForm1& f, const std::string& file) {
            return pictures->Take(f, file);
        };
    const std::unique_ptr<Session> session = OpenSession(std::move(parts));
    if (!session) return 2;

    if (pictures)
        if (const Result<> started = pictures->Start(screenshots); !started) {
            Report(started.error());
            return 1;
        }
    try {
        if (pictures && !StopRequested())
            pictures->Load(appDir, session->Form().game.state.TextLanguage);
        if (pictures && screenshots && !StopRequested()) pictures->MakePainter();
        // Up to here nothing of the player's was read or written: after a stop that came
        // meanwhile the game never starts, and the ending below keeps only the replay that
        // --record asked for, one with no frame.
        if (!StopRequested()) session->Start();
    } catch (const std::exception& e) {
        Report(e.what());
        return 1;
    }

    int status = 0;
    if (fromPipe) {
        if (!PlayFromPipe(std::cin, options, *session, session->TraceStream())) status = 2;
    } else if (!replay) {
        session->Play(std::move(events));
    }
    if (!fromPipe) RunThrough(*session, LastTick(options, lastScriptFrame));

    const Session::Ending ending = session->Finish();
    if (status == 0) session->ReportMissedScreenshots();
    for (const std::string& failure : session->Failures()) {
        Report(failure);
        status = std::max(status, 1);
    }
    for (const std::string& note : ending.notes) Report(note);
    for (const std::string& failure : ending.failures) {
        Report(failure);
        status = std::max(status, 1);
    }
    // What the replay proves: every cleared match's score, when, and from what start.
    if (replay) {
        std::vector<ProvenScore> proven;
        for (const Session::Entry& e : session->Scores()) {
            ProvenScore& p = proven.emplace_back(ProvenScore{e.entry, e.frame, std::nullopt});
            std::string line = ProofLine(*replay, e.entry, e.frame);
            if (otherTables) {
                // The game names each entry's table by its row, so the row is always found.
                const ScoreTableRow* row = TableNamed(e.entry.table);
                p.placeInTable =
                    row ? PlaceFor(*otherTables, row->table, e.entry.score) : std::nullopt;
                line += PlaceElsewhere(p.placeInTable, *options.verifyAgainst);
            }
            if (options.proofJson != "-") std::printf("%s\n", line.c_str());
        }
        if (options.proofJson &&
            !WriteProofJson(
                *options.proofJson,
                ProofJson(*replay, *options.replay, proven, options.verifyAgainst) + "\n"))
            status = std::max(status, 1);
    }
    return status;
}

}  // namespace pekorin
