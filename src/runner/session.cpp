#include "runner/session.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "game/form.h"
#include "game/snapshot.h"
#include "game/step.h"
#include "os/report.h"
#include "os/stop_signals.h"
#include "runner/kept_replays.h"
#include "runner/recording.h"
#include "runner/replay_data.h"
#include "tape/recorder.h"
#include "tape/replay_file.h"
#include "tape/scripted_platform.h"
#include "texts/languages.h"

namespace pekorin {

namespace {

// As the score tables name themselves in the records' replays.
std::string MatchName(Mode mode) {
    switch (mode) {
        case Mode::Solo:
            return "solo";
        case Mode::Hundred:
            return "hundred";
        case Mode::Versus:
            return "versus";
        default:
            return "";
    }
}

}  // namespace

uint32_t SessionSeed(const Options& options) {
    if (options.seed) return *options.seed;
    const auto now = std::chrono::system_clock::now().time_since_epoch().count();
    return static_cast<uint32_t>(now ^ (now >> 32));
}

Language SessionLanguage(const Options& options, std::optional<Language> setting) {
    if (options.language) return *options.language;
    if (setting) return *setting;
    return LanguageOfLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

void TraceOutput::Open(const std::optional<std::string>& where) {
    if (!where) return;
    if (*where == "-") {
        out_ = &std::cout;
    } else {
        file_.open(*where, std::ios::binary | std::ios::trunc);
        if (!file_)
            throw std::runtime_error("cannot write the trace " + *where + ": " +
                                     std::strerror(errno));
        out_ = &file_;
    }
    writer_ = std::make_unique<TraceWriter>(*out_, width_, stateHash_);
}

bool TraceOutput::Flush() {
    if (!out_) return true;
    out_->flush();
    return static_cast<bool>(*out_);
}

struct SessionSnapshot {
    Game game;
    FrameOutput log;
    ScoreFiles files;
    DrawList pictures;
    ScriptedPlatform::Held machine;
    EventTape::Reader next;
    int64_t framesRun = 0;
    int64_t nextTick = 0;
    bool active = true;
    bool ended = false;
    size_t scores = 0;
};

Session::Session(SessionParts parts)
    : parts_(std::move(parts)), trace_(parts_.width, parts_.stateHash) {
    if (parts_.snapshotEvery > 0 && parts_.record)
        throw std::runtime_error("a recorded session cannot seek");
    trace_.Open(parts_.trace);
    Platform* platform = parts_.window;
    if (parts_.scripted || !platform) {
        scripted_ = std::make_unique<ScriptedPlatform>(parts_.window);
        platform = scripted_.get();
    }
    if (parts_.snapshotEvery > 0 && !scripted_)
        throw std::runtime_error("only a session played from a tape can seek");
    if (parts_.record) {
        // Reads the starting files before the game can change them.
        recording_ = std::make_unique<SessionRecording>(parts_.seed, parts_.rankFile,
                                                        parts_.appDir + "level.txt");
    }
    form_ = std::make_unique<TForm1>(*platform, parts_.appDir, parts_.language);
    form_->files.RankFile = parts_.rankFile;
    if (recording_)
        form_->noteTaken = [this](const InputEvent& e) {
            recording_->Recorder().Note(ScriptEventOf(e));
        };
    // A replay keeps its scores to itself, never in the player's score file.
    if (parts_.replay) {
        UseReplayFiles(*parts_.replay, *form_);
        Play(parts_.replay->events);
    }
}

Session::~Session() = default;

void Session::Start() {
    started_ = true;
    form_->FormCreate(parts_.seed);
}

void Session::Play(EventTape events) {
    pending_ = std::move(events);
    next_ = pending_.Read();
    // The snapshots read another tape.
    snapshots_.clear();
}

bool Session::Tick() {
    // Checked before the frame, so that a stop during start-up runs none at all.
    if (StopRequests() > 0 || !started_) ended_ = true;
    if (ended_) return false;
    if (parts_.snapshotEvery > 0 && snapshots_.empty() && framesRun_ == 0 && nextTick_ == 1)
        KeepSnapshot();
    while (!ended_ && !next_.AtEnd() && next_.NextFrame() <= nextTick_) Apply(next_.Next());
    // Events that come one at a time through a pipe need not be kept once applied.
    // A session that seeks keeps them to go back to.
    if (next_.AtEnd() && !pending_.Empty() && parts_.snapshotEvery == 0) {
        pending_.Clear();
        next_ = pending_.Read();
    }
    if (ended_) return false;
    // A tick while another application is active passes without a frame.
    if (active_) {
        form_->RunFrame();
        ++framesRun_;
        if (parts_.reloadEvery > 0 && framesRun_ % parts_.reloadEvery == 0) ReloadGame();
        AfterFrame();
        if (parts_.snapshotEvery > 0) lastPictures_ = form_->log.pictures;
        // The trace tells the frames as they were shown: those a seek runs through are not
        // written, so after a seek the trace goes on from the frame sought.
        if (TraceWriter* trace = trace_.Writer(); trace && !seeking_)
            trace->WriteFrame(*form_, framesRun_);
        else
            form_->log.Clear();
    }
    ++nextTick_;
    if (active_ && parts_.snapshotEvery > 0 && !snapshots_.empty() &&
        framesRun_ % parts_.snapshotEvery == 0 && snapshots_.back().framesRun < framesRun_)
        KeepSnapshot();
    return true;
}

void Session::KeepSnapshot() {
    snapshots_.push_back({form_->game, form_->log, form_->files, lastPictures_,
                          scripted_->HeldState(), next_, framesRun_, nextTick_, active_, ended_,
                          scores_.size()});
}

void Session::Restore(const SessionSnapshot& snapshot) {
    form_->game = snapshot.game;
    form_->log = snapshot.log;
    form_->files = snapshot.files;
    lastPictures_ = snapshot.pictures;
    scripted_->Restore(snapshot.machine);
    next_ = snapshot.next;
    framesRun_ = snapshot.framesRun;
    nextTick_ = snapshot.nextTick;
    active_ = snapshot.active;
    ended_ = snapshot.ended;
    scores_.resize(snapshot.scores);
}

template <typename More>
void Session::RunSilently(More more) {
    struct Quiet {
        Session& s;
        explicit Quiet(Session& session) : s(session) { s.seeking_ = s.form_->muted = true; }
        ~Quiet() { s.seeking_ = s.form_->muted = false; }
    } quiet(*this);
    while (more() && Tick()) {
    }
}

int64_t Session::SeekTo(int64_t frame) {
    if (parts_.snapshotEvery <= 0) throw std::logic_error("this session keeps no snapshots");
    if (!started_) return framesRun_;
    // The first tick keeps the first snapshot; a session that has not ticked is at frame 0.
    if (snapshots_.empty()) {
        if (frame <= 0) return framesRun_;
        // Silent like every frame a seek runs: the first tick too leaves no trace line.
        RunSilently([&] { return nextTick_ == 1; });
        if (snapshots_.empty()) return framesRun_;
    }
    frame = std::max<int64_t>(frame, 0);
    // Past the end there is nothing more to run.
    if (ended_ && framesRun_ <= frame) return framesRun_;
    // The last snapshot at or before the frame; from where the session stands instead when
    // that is nearer.
    auto from = std::upper_bound(
        snapshots_.begin(), snapshots_.end(), frame,
        [](int64_t f, const SessionSnapshot& snapshot) { return f < snapshot.framesRun; });
    if (from != snapshots_.begin()) --from;
    const bool goOn = framesRun_ <= frame && framesRun_ >= from->framesRun && !ended_;
    if (!goOn && framesRun_ != frame) Restore(*from);
    RunSilently([&] { return framesRun_ < frame; });
    return framesRun_;
}

int64_t Session::SeekToEnd() {
    if (parts_.snapshotEvery <= 0) throw std::logic_error("this session keeps no snapshots");
    if (!started_) return framesRun_;
    const int64_t lastTick = std::max<int64_t>(pending_.LastFrame(), 1);
    RunSilently([&] { return nextTick_ <= lastTick; });
    return framesRun_;
}

void Session::ShowSought() {
    // The machine paints the log's pictures; the log itself stays as the next frame's trace
    // line needs it.
    std::swap(form_->log.pictures, lastPictures_);
    form_->platform.Flip();
    std::swap(form_->log.pictures, lastPictures_);
    form_->ResumeTune();
}

size_t Session::SnapshotCount() const {
    return snapshots_.size();
}

void Session::Apply(const ScriptEvent& e) {
    // Keys, the cursor and pads are held by the scripted machine and read before the next
    // frame; what works on the form at once is taken now. The form notes what it took for
    // the replay.
    switch (e.command) {
        case ScriptCommand::Key:
            scripted_->SetKey(e.key, e.down);
            break;
        case ScriptCommand::Cursor:
            scripted_->SetCursor({e.x, e.y});
            break;
        case ScriptCommand::Press:
            form_->DXDraw1MouseDown(e.button, e.x, e.y);
            break;
        case ScriptCommand::Click:
            form_->ClickByName(e.target);
            break;
        case ScriptCommand::Shortcut:
            form_->ShortcutCtrlZ();
            break;
        case ScriptCommand::Track:
            form_->DragTrackBar(e.target, e.position);
            break;
        case ScriptCommand::Pad:
            scripted_->SetPad(e.pad, TJoyInfo{e.padX, e.padY, e.padButtons});
            break;
        case ScriptCommand::PadOff:
            scripted_->DisconnectPad(e.pad);
            break;
        case ScriptCommand::Active:
            active_ = e.down;
            break;
        case ScriptCommand::Close:
            ended_ = true;
            break;
        case ScriptCommand::Nop:
            break;
    }
}

// While the frame's draw list still stands, before its trace line.
void Session::AfterFrame() {
    if (scripted_) scripted_->FrameDone();
    for (TableEntry made : form_->log.scored) {
        for (const TableEntry& entered : form_->log.entered)
            if (entered.table == made.table && entered.score == made.score)
                made.place = entered.place;
        scores_.push_back({made, framesRun_});
    }
    if (recording_) {
        recording_->AfterFrame(*form_);
        if (const GameState& state = form_->game.state; state.InMatch())
            lastMatchMode_ = MatchName(state.mode);
    }
    for (const auto& [due, file] : parts_.screenshots)
        if (due == framesRun_) TakeScreenshot(file);
}

// The game saved to bytes and loaded into one started afresh from the same data (with
// another seed, so that nothing of it is left unless the snapshot brings it back).
void Session::ReloadGame() {
    const std::string bytes = SaveGame(form_->game);
    Game fresh(parts_.appDir, parts_.language);
    StartGame(fresh, ~parts_.seed);
    if (const Result<> loaded = LoadGame(fresh, bytes); !loaded)
        throw std::runtime_error("after frame " + std::to_string(framesRun_) + ": " +
                                 loaded.error());
    form_->game = std::move(fresh);
}

void Session::TakeScreenshot(const std::string& file) {
    const std::string what = "screenshot " + file + " after frame " + std::to_string(framesRun_);
    if (!parts_.takePicture) {
        failures_.push_back(what + ": nothing to paint the play field with");
        return;
    }
    if (const Result<> taken = parts_.takePicture(*form_, file); !taken)
        failures_.push_back(what + ": " + taken.error());
}

void Session::ReportMissedScreenshots() {
    for (const auto& [frame, file] : parts_.screenshots)
        if (frame > framesRun_)
            failures_.push_back("screenshot " + file + " after frame " + std::to_string(frame) +
                                ": only " + std::to_string(framesRun_) + " frames ran");
}

Session::Ending Session::Finish() {
    Ending ending;
    if (finished_) return ending;
    finished_ = true;
    if (started_) form_->FormDestroy();
    if (recording_) {
        recording_->FinishSaving();
        if (parts_.recordTo) {
            if (const Result<> fits = recording_->FitsInReplay(); !fits)
                ending.notes.push_back(fits.error());
            if (const Result<> written = WriteReplay(*parts_.recordTo, recording_->SoFar());
                !written)
                ending.failures.push_back("cannot write the replay: " + written.error());
        }
        if (!parts_.keepSessionIn.empty() && !lastMatchMode_.empty()) {
            std::optional<int32_t> best;
            for (const Entry& e : scores_)
                if (e.entry.table == lastMatchMode_ && (!best || e.entry.score > *best))
                    best = e.entry.score;
            const Result<std::string> kept =
                KeepSessionReplay(parts_.keepSessionIn, recording_->SoFar(), lastMatchMode_, best);
            if (!kept) ending.notes.push_back("cannot keep the session's replay: " + kept.error());
        }
    }
    if (!trace_.Flush()) ending.failures.push_back("writing the trace failed");
    return ending;
}

std::unique_ptr<Session> OpenSession(SessionParts parts) {
    try {
        return std::make_unique<Session>(std::move(parts));
    } catch (const std::runtime_error& e) {
        Report(e.what());
        return nullptr;
    }
}

void RunThrough(Session& session, int64_t last) {
    while (session.NextTick() <= last && session.Tick()) {
    }
}

}  // namespace pekorin
