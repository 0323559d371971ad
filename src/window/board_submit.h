// Sending a record's replay to the record board the settings name: from a terminal
// (pekorin --submit REPLAY), and from the window on a thread of its own, whose verdict
// comes back as a note while the frames go on. Nothing is sent unless the player asks.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/language.h"
#include "os/background.h"
#include "os/http.h"
#include "platform/settings.h"
#include "runner/board_client.h"
#include "runner/options.h"

namespace pekorin {

struct PlayerFolders;
struct Replay;

// The player as the settings name them for the board, with a key made now when they have
// none yet (`settings` then holds it, for the caller to keep); else the line that tells the
// player what to set, in their language, naming `settingsPath`.
Result<BoardPlayer> BoardPlayerOf(WindowSettings& settings, const std::string& settingsPath,
                                  Language language);

// pekorin --submit: the exit status is 0 when the board accepted the replay, 3 when it
// rejected it, 5 when it is still checking it when the wait ends, 1 when it was not sent or
// the board's answer made no sense.
int RunSubmit(const std::string& replayPath, const Options& options, const PlayerFolders& folders,
              HttpClient& http, const BoardPacing& pacing = {});

using MakeHttpClient = std::function<std::unique_ptr<HttpClient>()>;

// The window's submissions, each on a thread of its own, one at a time.
class BoardSender {
  public:
    BoardSender(MakeHttpClient makeClient, BoardPacing pacing, Language language);
    // Cuts short any wait of a submission still running, waits for its request to end, and
    // says on standard error what no one took.
    ~BoardSender();
    BoardSender(const BoardSender&) = delete;
    BoardSender& operator=(const BoardSender&) = delete;

    // A submission is on its way.
    bool Busy() const { return busy_.load(); }
    // Sends the replay in the background; false (and nothing sent) while another is on its
    // way. Returns at once: the verdict comes through TakeNotes.
    // `claim` names the record sent ("solo 733"), for the board to hold it to.
    bool Send(const BoardPlayer& player, const Replay& replay, const std::string& claim);
    // The same for a replay file, read beside the game too.
    bool SendFile(const BoardPlayer& player, const std::string& path, const std::string& claim);
    // The verdicts that came since the last call, each as the note that tells it.
    std::vector<std::string> TakeNotes();

  private:
    bool Start(const BoardPlayer& player, std::function<Result<std::string>()> bytes,
               const std::string& claim);

    MakeHttpClient makeClient_;
    BoardPacing pacing_;
    Language language_;
    std::atomic<bool> busy_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool ending_ = false;
    std::vector<std::string> notes_;
    // In a page without threads: the submission under way, moved on a step at each TakeNotes
    // as the page's fetch answers and its waits end, so that no frame waits for the board.
    struct InPage;
    std::unique_ptr<InPage> inPage_;
    // Last: its end waits for the threads, which use everything above.
    BackgroundWork work_;
};

}  // namespace pekorin
