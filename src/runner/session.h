// One session of the game, whoever drives it: the window, the headless runner, or a replay
// being watched. The constructor assembles it (the game's data and state, the platform it
// plays on, the recorder, the trace); Tick() runs one tick of the frame clock with its
// bookkeeping. Two loops call Tick(): the window's (paced by the clock) and the headless
// runner's (back to back); a page's animation callback could be a third.
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/language.h"
#include "machine/draw_list.h"
#include "machine/frame_output.h"
#include "os/result.h"
#include "runner/options.h"
#include "runner/trace.h"
#include "tape/event_tape.h"
#include "tape/script.h"

namespace pekorin {

class Platform;
class ScriptedPlatform;
class SessionRecording;
class TForm1;
struct Replay;

// --seed when given, else one drawn from the clock.
uint32_t SessionSeed(const Options& options);

// --lang when given, else the player's setting (the window has one), else the locale's.
Language SessionLanguage(const Options& options, std::optional<Language> setting);

// The trace the command line asks for: none, standard output ("-") or a file.
class TraceOutput {
  public:
    TraceOutput(ControlWidth width, bool stateHash)
        : width_(std::move(width)), stateHash_(stateHash) {}
    // Throws std::runtime_error, saying why, when the file cannot be written.
    void Open(const std::optional<std::string>& where);
    // Null when no trace was asked for.
    TraceWriter* Writer() { return writer_.get(); }
    std::ostream* Stream() { return out_; }
    // Pushes out what is written so far; false if writing failed at any point.
    bool Flush();

  private:
    ControlWidth width_;
    bool stateHash_;
    std::ofstream file_;
    std::ostream* out_ = nullptr;
    std::unique_ptr<TraceWriter> writer_;
};

// Paints the frame just run into a picture file.
using TakePicture = std::function<Result<>(TForm1& form, const std::string& file)>;

// What a session is made of.
struct SessionParts {
    std::string appDir;
    // The player's score file; unused when a replay brings its own.
    std::string rankFile;
    uint32_t seed = 0;
    // What the captions and messages are written in.
    Language language = Language::Japanese;
    // Where the game is seen and heard: the window's platform. Null headless.
    Platform* window = nullptr;
    // Inputs come from a tape (a script or a replay) instead of the window; sounds, music,
    // boxes and finished frames still go to the window when there is one.
    bool scripted = false;
    // The session is recorded for its replay, and every record keeps one.
    bool record = false;
    // The game plays from the replay's own files, and its events are the tape.
    const Replay* replay = nullptr;
    // Where the session's own replay is written at its end (with record).
    std::optional<std::string> recordTo;
    // With record: the folder that keeps the replays of the last sessions that played a
    // match (see KeepSessionReplay); empty keeps none.
    std::string keepSessionIn;
    ControlWidth width;
    // Each trace line ends with the game's hash.
    bool stateHash = false;
    // Every N frames the game goes through a snapshot into a fresh game (0: never).
    int64_t reloadEvery = 0;
    // Every N frames the session keeps a snapshot to seek from (0: it cannot seek). Not
    // with record: a recording cannot go back.
    int64_t snapshotEvery = 0;
    std::optional<std::string> trace;
    // (frame, file): after that frame, a picture of it (with takePicture).
    std::vector<std::pair<int64_t, std::string>> screenshots;
    TakePicture takePicture;
};

// All that Tick() depends on, as it stood just after a frame ran (or before the first).
struct SessionSnapshot;

class Session {
  public:
    // Builds the session; throws std::runtime_error when its trace cannot be written.
    explicit Session(SessionParts parts);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    TForm1& Form() { return *form_; }
    // Null unless recorded.
    SessionRecording* Recording() { return recording_.get(); }
    // Where the trace goes; null without one.
    std::ostream* TraceStream() { return trace_.Stream(); }

    // Starts the game (FormCreate); throws what the game's start-up throws, for the caller
    // to report its own way. A session that is never started runs no frame.
    void Start();

    // Events for the tape, in the order of their ticks.
    void Queue(const ScriptEvent& event) { pending_.Append(event); }
    // All the events at once, in place of any queued before.
    void Play(EventTape events);

    // One tick: the tape's events for it, then, unless the game is inactive, one frame and
    // its bookkeeping (the recording, the scores, the screenshots, the trace line). False,
    // running nothing, once the session has ended: a stop was asked for or the script
    // closed the window.
    bool Tick();
    bool Ended() const { return ended_; }
    int64_t FramesRun() const { return framesRun_; }
    // The tick that runs next.
    int64_t NextTick() const { return nextTick_; }

    // Goes to the moment just after `frame` ran (0: before the first frame), or as near as
    // the session goes when it ends sooner, from the nearest snapshot at or before it.
    // The frames between run silently: the game changes and nothing else does; no sound,
    // tune, message box, score save, finished frame, trace line, screenshot or recording.
    // Returns the frames run. Needs snapshotEvery; a session that was never started stays.
    int64_t SeekTo(int64_t frame);
    // Goes silently to the end: where the session ends, or, when nothing on the tape ends
    // it, the tape's last tick (as the headless runner stops there).
    int64_t SeekToEnd();
    // After a seek the machine still shows the picture and plays the tune it had: this shows
    // it the frame reached and tells it the game's tune.
    void ShowSought();
    size_t SnapshotCount() const;

    // Every cleared match's score with the frame it was made in, and its place in the
    // game's own table (0 when it took none).
    struct Entry {
        TableEntry entry;
        int64_t frame = 0;
    };
    const std::vector<Entry>& Scores() const { return scores_; }
    // Screenshots that could not be taken, each with the reason; the run itself goes on.
    const std::vector<std::string>& Failures() const { return failures_; }
    // Notes the screenshots whose frame never ran.
    void ReportMissedScreenshots();

    // Ends a started game (FormDestroy: the scores are saved), writes the session's replay,
    // waits for the records' replays and flushes the trace. Only the first call does it. A
    // session stopped before it started touches no score, yet still writes its replay, one
    // with no frame: whoever asked for it finds the session they stopped.
    struct Ending {
        std::vector<std::string> notes;     // worth a line, not a failure
        std::vector<std::string> failures;  // something asked for was not done
    };
    Ending Finish();

  private:
    void Apply(const ScriptEvent& e);
    void AfterFrame();
    void TakeScreenshot(const std::string& file);
    void ReloadGame();
    void KeepSnapshot();
    void Restore(const SessionSnapshot& snapshot);
    // Runs ticks silently while `more` says so and the session goes on.
    template <typename More>
    void RunSilently(More more);

    SessionParts parts_;
    std::unique_ptr<ScriptedPlatform> scripted_;
    std::unique_ptr<SessionRecording> recording_;
    std::unique_ptr<TForm1> form_;
    TraceOutput trace_;
    EventTape pending_;
    EventTape::Reader next_{pending_};
    std::vector<std::string> failures_;
    std::vector<Entry> scores_;
    // The mode of the last match played, as a kept replay's name gives it; empty for none.
    std::string lastMatchMode_;
    int64_t framesRun_ = 0;
    int64_t nextTick_ = 1;
    bool active_ = true;
    bool started_ = false;
    bool ended_ = false;
    bool finished_ = false;
    // Set while a seek runs its frames.
    bool seeking_ = false;
    std::vector<SessionSnapshot> snapshots_;  // by frame, rising
    // What the last frame drew, for ShowSought; kept only by a session that seeks.
    DrawList lastPictures_;
};

// The session, or null after saying why it could not be built.
std::unique_ptr<Session> OpenSession(SessionParts parts);

// The headless loop: ticks back to back up to and including `last`, unless the session
// ends first.
void RunThrough(Session& session, int64_t last);

}  // namespace pekorin
