#include "app/headless_app.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include "app/frame_runner.h"
#include "app/proof.h"
#include "app/recording.h"
#include "app/replay_data.h"
#include "app/session.h"
#include "game/form.h"
#include "os/stop_signals.h"
#include "os/whole_file.h"
#include "platform/recorder.h"
#include "platform/replay_file.h"
#include "platform/script.h"
#include "platform/scripted_platform.h"
#include "rules/scores.h"
#include "store/rank_files.h"

namespace pekorin {

namespace {

bool StopRequested() {
    return StopRequests() > 0;
}

void PrintError(const std::string& text) {
    std::fprintf(stderr, "pekorin: %s\n", text.c_str());
}

constexpr const char* kStandardInputName = "<standard input>";
constexpr size_t kLargestScript = 256 << 20;
// A score file is a few hundred bytes; anything near this is not one.
constexpr size_t kLargestRankFile = 1 << 20;

// The last tick of the run when the script does not end it first.
int64_t LastTick(const Options& options, int64_t lastScriptFrame) {
    if (options.frames) return *options.frames;
    return std::max<int64_t>(lastScriptFrame, 1);
}

// Reads the events of a pipe as they come, running the frames before each one first.
// Returns false after a malformed line.
bool PlayFromPipe(std::istream& in, const Options& options, FrameRunner& runner,
                  std::ostream* trace) {
    ScriptParser parser(kStandardInputName);
    const auto limit = [&](int64_t frame) {
        return options.frames ? std::min(frame, *options.frames) : frame;
    };
    std::string line;
    while (!runner.Ended() && !StopRequested()) {
        if (trace) trace->flush();
        if (!std::getline(in, line)) break;
        ScriptParser::Result r = parser.Next(line);
        if (!r.error.empty()) {
            PrintError(r.error);
            return false;
        }
        if (!r.event) continue;
        runner.RunThrough(limit(r.event->frame - 1));
        if (options.frames && r.event->frame > *options.frames) break;
        runner.Queue(*r.event);
    }
    if (!StopRequested()) runner.RunThrough(LastTick(options, parser.LastFrame()));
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
        std::string error;
        replay = ReadReplayFile(*options.replay, error, StopRequested);
        if (!replay) {
            // Nothing was run or written yet: a stop just ends.
            if (error.empty()) return 0;
            PrintError(error);
            return 2;
        }
        if (const std::string foreign = ForeignRules(*replay, *options.replay); !foreign.empty()) {
            PrintError(foreign);
            return 3;
        }
        events = std::move(replay->events);
    } else if (options.script && !fromPipe) {
        std::string why;
        const std::optional<std::string> text = ReadWholeFile(*options.script, kLargestScript, why);
        if (!text) {
            PrintError("cannot read the script " + *options.script + ": " + why);
            return 2;
        }
        std::istringstream in(*text);
        std::string error;
        std::vector<ScriptEvent> script;
        if (!ReadScript(in, *options.script, script, error)) {
            PrintError(error);
            return 2;
        }
        for (const ScriptEvent& e : script) events.Append(e);
    }

    // Read before anything runs: a table that cannot be read stops the check at once.
    std::unique_ptr<GameState> otherTables;
    if (options.verifyAgainst) {
        std::string why;
        const std::optional<std::string> bytes =
            ReadWholeFile(*options.verifyAgainst, kLargestRankFile, why);
        if (!bytes) {
            PrintError("cannot read the table " + *options.verifyAgainst + ": " + why);
            return 2;
        }
        otherTables = std::make_unique<GameState>();
        if (!ReadRankText(*bytes, *otherTables))
            PrintError(*options.verifyAgainst +
                       " is damaged; its damaged entries count as empty places");
    }

    TraceOutput trace(
        pictures ? ControlWidth([pictures](const Control& c) { return pictures->Width(c); })
                 : ControlWidth(GivenWidth));
    std::string traceError;
    if (!trace.Open(options.trace, traceError)) {
        PrintError(traceError);
        return 2;
    }

    const bool screenshots = !options.screenshots.empty();
    if (std::string error; pictures && !pictures->Start(screenshots, error)) {
        PrintError(error);
        return 1;
    }

    const uint32_t seed = replay ? replay->seed : SessionSeed(options);
    ScriptedPlatform scripted;
    std::unique_ptr<SessionRecording> recording;
    std::unique_ptr<RecordingPlatform> recordingPlatform;
    if (options.record) {
        recording = std::make_unique<SessionRecording>(seed, rankFile, appDir + "level.txt");
        recordingPlatform = std::make_unique<RecordingPlatform>(scripted, recording->Recorder());
    }
    Platform& platform = recordingPlatform ? static_cast<Platform&>(*recordingPlatform) : scripted;
    auto form = std::make_unique<TForm1>(platform, appDir);
    form->state.RankFile = rankFile;
    // A replay keeps its scores to itself, never in the player's score file.
    if (replay) UseReplayFiles(*replay, *form);
    const auto stopPictures = [&] {
        if (pictures) pictures->Stop();
    };
    try {
        if (pictures && !StopRequested()) pictures->Load(appDir);
        if (pictures && screenshots && !StopRequested()) pictures->MakePainter();
        // Up to here nothing was read or written: a stop that came meanwhile just ends.
        if (StopRequested()) {
            form.reset();
            stopPictures();
            return 0;
        }
        form->FormCreate(seed);
    } catch (const std::exception& e) {
        PrintError(e.what());
        form.reset();
        stopPictures();
        return 1;
    }

    TakePicture takePicture;
    if (pictures && screenshots)
        takePicture = [pictures](TForm1& f, const std::string& file) {
            return pictures->Take(f, file);
        };
    FrameRunner runner(*form, scripted, trace.Writer(), options.screenshots, takePicture,
                       StopRequested);
    runner.RecordInto(recording.get());

    int status = 0;
    if (fromPipe) {
        if (!PlayFromPipe(std::cin, options, runner, trace.Stream())) status = 2;
    } else {
        const int64_t last = LastTick(options, events.LastFrame());
        runner.Play(std::move(events));
        runner.RunThrough(last);
    }

    form->FormDestroy();
    if (status == 0) runner.ReportMissedScreenshots();
    for (const std::string& failure : runner.Failures()) {
        PrintError(failure);
        status = std::max(status, 1);
    }
    if (!trace.Flush()) {
        PrintError("writing the trace failed");
        status = std::max(status, 1);
    }
    if (recording) {
        if (const std::string outgrown = recording->Outgrown(); !outgrown.empty())
            PrintError(outgrown);
        const std::string failure = WriteReplay(*options.record, recording->SoFar());
        if (!failure.empty()) {
            PrintError("cannot write the replay: " + failure);
            status = std::max(status, 1);
        }
    }
    // What the replay proves: every cleared match's score, when, and from what start.
    if (replay)
        for (const FrameRunner::Entry& e : runner.Scores()) {
            std::string line = ProofLine(*replay, e.entry, e.frame);
            if (otherTables)
                line += PlaceElsewhere(PlaceFor(*otherTables, e.entry.table, e.entry.score),
                                       *options.verifyAgainst);
            std::printf("%s\n", line.c_str());
        }
    form.reset();
    stopPictures();
    return status;
}

}  // namespace pekorin
