// The game's side of the record board: a record's replay sent as it is, then the board
// asked what its replaying made of it, until it says or the wait runs out. The network is
// an HttpClient, so that tests, the window's thread and a browser page each bring theirs.
// Nothing here is called unless the player asked for it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/board_identity.h"
#include "base/language.h"
#include "os/http.h"
#include "os/result.h"

namespace pekorin {

// The player as the board knows them: the board's address, the name shown there and the
// secret that tells the board the entries are one player's.
struct BoardPlayer {
    std::string url;
    std::string name;
    std::string key;
};

// A new player key from the system's random source, in lowercase hex.
Result<std::string> NewPlayerKey();

struct BoardPlace {
    std::string board;   // "solo", "hundred"
    std::string period;  // "all", "week"
    int place = 0;
};

struct BoardVerdict {
    enum class Kind { Accepted, Rejected, Pending, Failed };
    Kind kind = Kind::Failed;
    // The submission's id once the board gave one.
    std::string id;
    // Rejected: the board's reason; Failed: what went wrong.
    std::string reason;
    // Accepted: the places the record took.
    std::vector<BoardPlace> places;
};

struct BoardPacing {
    // The longest the client waits in all (between polls, and as a busy board asks) before it
    // leaves the submission pending.
    int64_t longestWaitMs = 60000;
    int64_t pollEveryMs = 1000;
    // A busy board that names no Retry-After is asked again after this.
    int64_t busyRetryMs = 5000;
};

// Waits so many milliseconds; false when the wait was cut short (the window closing), which
// ends the submission where it stands.
using BoardWait = std::function<bool(int64_t ms)>;

// One submission as steps: each a request to send, a wait, or the verdict. The caller does
// what the step says and hands back what came of it, on a thread that may block or from a
// page's frames that never may.
class BoardExchange {
  public:
    struct Step {
        enum class Kind { Send, Wait, Done };
        Kind kind = Kind::Done;
        HttpRequest request;   // Send
        int64_t waitMs = 0;    // Wait
        BoardVerdict verdict;  // Done
    };

    BoardExchange(const BoardPlayer& player, std::string replayBytes, const BoardPacing& pacing,
                  const std::string& claim = {});
    const Step& Current() const { return step_; }
    // What came of the Send step.
    void Answered(const Result<HttpAnswer>& answer);
    // The Wait step ended: whole, or cut short (which ends the submission where it stands).
    void Waited(bool whole);

  private:
    void Finish(BoardVerdict verdict);
    void AskAgainAfter(int64_t ms, bool busy);
    void Posted(const HttpAnswer& answer);
    void Asked(const HttpAnswer& answer);

    BoardPacing pacing_;
    int64_t left_ = 0;
    bool asking_ = false;
    bool waitingBusy_ = false;
    HttpRequest post_;
    HttpRequest ask_;
    WebAddress board_;
    std::string id_;
    Step step_;
};

// Sends the replay's bytes, then polls until the board has a verdict or the pacing's wait
// has run out. Every way it can go wrong is a Failed verdict saying why. A claim ("solo
// 733": the record's mode and score) asks the board to refuse the replay unless it makes
// that record; empty claims nothing.
BoardVerdict SubmitToBoard(HttpClient& http, const BoardPlayer& player,
                           const std::string& replayBytes, const BoardPacing& pacing,
                           const BoardWait& wait, const std::string& claim = {});

// The verdict as one line for the player, in their language.
std::string DescribeVerdict(const BoardVerdict& verdict, Language language);

}  // namespace pekorin
