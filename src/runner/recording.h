// A session recorded for its replay: its seed, its starting files and every input as it
// comes. The window records every session; the headless runner only when asked.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "os/background.h"
#include "os/result.h"
#include "tape/recorder.h"
#include "tape/replay_file.h"

namespace pekorin {

class TForm1;

// The game's version, as the replays and --version name it.
const char* GameVersion();

class SessionRecording {
  public:
    // Reads the starting files now, before the game can change them.
    SessionRecording(uint32_t seed, const std::string& rankFile, const std::string& levelFile);
    // Waits for the replays still being written.
    ~SessionRecording();
    SessionRecording(const SessionRecording&) = delete;
    SessionRecording& operator=(const SessionRecording&) = delete;

    SessionRecorder& Recorder() { return recorder_; }

    // After each frame: the frame is counted, and a score that entered the one-player or
    // the hundred-critter table is saved with the session as
    // replays/YYYYMMDD-HHMMSS-MODE-SCORE.pkreplay beside the score file. Its replay goes on
    // until the match's end screens have been shown: the frame that first shows the
    // high-score picture, the player leaving the match or the session's end, whichever
    // comes first. The saving runs beside the game, so that the frame does not wait for
    // the disk.
    void AfterFrame(const TForm1& form);

    // The session up to now as a replay.
    Replay SoFar() const;
    // Fine while the session fits in a replay; else where its replay ends, and why.
    Result<> FitsInReplay() const;
    // Saves the records still waiting for their end screens and waits until every
    // record's replay is on the disk.
    void FinishSaving();
    // The replay of the last record saved, while the match it was made in lasts: what the
    // player may send to a record board. Nothing once the match is left.
    const std::optional<Replay>& LastRecord() const { return lastRecord_; }
    // What it claims to a board: its mode and score, "solo 733".
    const std::string& LastRecordClaim() const { return lastClaim_; }

  private:
    struct PendingRecord {
        std::string rankFile;
        std::string madeAt;  // the file name's time stamp: when the record was made
        std::string mode;
        int32_t score = 0;
    };
    void SaveBeside(const PendingRecord& record);
    void SavePending();

    uint32_t seed_;
    std::optional<std::string> rankFile_;
    std::optional<std::string> levelFile_;
    SessionRecorder recorder_;
    std::vector<PendingRecord> pending_;
    std::optional<Replay> lastRecord_;
    std::string lastClaim_;
    BackgroundWork savers_;
};

// The replay the window offers to send to a record board: the last record's, while the
// line of the match it was made in shows; null at any other time.
const Replay* RecordToSend(const TForm1& form, const SessionRecording* recording);

// Removes the half-written record replays that a game killed while saving one left in
// replays/ beside the score file; a replay that a live game is still writing stays.
void RemoveInterruptedReplaySaves(const std::string& rankFile);

// Removes the half-written replay that a game killed while writing its --record file left
// beside `recordFile`, for that name alone; one that a live game is still writing stays.
void RemoveInterruptedRecordSave(const std::string& recordFile);

// Writes a replay atomically.
Result<> WriteReplay(const std::string& path, const Replay& replay);

}  // namespace pekorin
