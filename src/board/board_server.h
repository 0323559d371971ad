// pekorin-board's HTTP side and its verifying workers. The JSON API:
//   POST /api/submissions            the replay file as the body; X-Pekorin-Name (UTF-8,
//                                    percent-encoded), X-Pekorin-Key, optionally
//                                    X-Pekorin-Claim "MODE SCORE". 202 {"id","status"} at
//                                    once; 200 with the earlier id for identical bytes; 400
//                                    for a bad header or an empty body; 413 past the largest
//                                    replay; 503 with Retry-After when the queue is full or
//                                    the database is away.
//   GET  /api/submissions/ID         {"id","status","refusal","reason","proof","places",...}
//   GET  /api/boards/MODE?period=all|week   the top 100 of a mode's board
//   GET  /replays/ID.pkreplay        an accepted submission's replay
//   GET  /api/info                   {"game","rules","boards","max_bytes","max_frames"}
// The pages and the moderation endpoints add their own routes to Http().
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "board/board_config.h"
#include "board/board_store.h"

namespace httplib {
class Server;
}

namespace pekorin {

// The time the board goes by; tests may set another.
UnixSeconds NowSeconds();
// 2027-01-01T04:38:21Z
std::string IsoDate(UnixSeconds at);

// An entry's fields as the API gives them, one JSON object: place, name, score, frame,
// date, game, rules, submission, player, replay (its URL), watch (the browser build's URL
// or null).
std::string BoardEntryJson(const BoardEntry& entry, const BoardConfig& config);

// A board as last read from the store, with its JSON answer.
struct CachedBoard {
    std::vector<BoardEntry> entries;
    std::string json;
    UnixSeconds readAt = 0;
};

class BoardServer {
  public:
    BoardServer(BoardConfig config, std::unique_ptr<BoardStore> store);
    ~BoardServer();
    BoardServer(const BoardServer&) = delete;
    BoardServer& operator=(const BoardServer&) = delete;

    httplib::Server& Http() { return *http_; }
    BoardStore& Store() { return *store_; }
    const BoardConfig& Config() const { return config_; }

    // Binds the address; returns the port (a free one for port 0). Throws when it cannot.
    int Bind();
    // Starts the workers and serves until Stop(); call after Bind.
    void Serve();
    // From any thread: ends Serve; the workers finish the replay they hold.
    void Stop();

    // Wakes a worker: a replay was queued.
    void Nudge();

    // The top 100 of a board. Boards are read at most once a second, and again at once after
    // this process changed them (BoardsChanged) or when the board cached was read before
    // `changedAt` (a verdict another process kept). Throws StoreError.
    std::shared_ptr<const CachedBoard> Board(const std::string& mode, Period period,
                                             UnixSeconds now, UnixSeconds changedAt = 0);
    // After anything that changes entries: a verdict, a moderator hiding or restoring one.
    void BoardsChanged();
    // Where an accepted submission's entries stand now, from the boards above.
    std::vector<Place> PlacesOf(const SubmissionView& view, UnixSeconds now);

  private:
    void AddApiRoutes();
    void ReleaseDeadClaims();
    std::string TooLargeText() const;
    void WorkerLoop(int index);
    std::vector<std::string> WorkerCommand() const;

    BoardConfig config_;
    std::unique_ptr<BoardStore> store_;
    std::unique_ptr<httplib::Server> http_;
    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::atomic<bool> stopping_{false};
    uint64_t nudges_ = 0;  // under mutex_

    struct CacheSlot {
        std::shared_ptr<const CachedBoard> board;
        std::chrono::steady_clock::time_point at;
        uint64_t generation = 0;
    };
    std::mutex cacheMutex_;
    std::map<std::string, CacheSlot> cache_;
    uint64_t generation_ = 1;  // under cacheMutex_
    std::string workerName_;
};

}  // namespace pekorin
