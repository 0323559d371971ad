#include "board/board_server.h"

#include <httplib.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "board/player_name.h"
#include "board/verify_worker.h"
#include "game/rules_version.h"
#include "runner/json_text.h"
#include "runner/sha256.h"
#include "world/score_tables.h"

namespace pekorin {

namespace {

// A replay that stopped its worker's board this many times is not tried again.
constexpr int kMostAttempts = 3;
// A database that is away: clients try again soon.
constexpr int kRetryAfterStoreError = 5;
// How often idle workers look at a queue other processes may have filled.
constexpr auto kIdlePoll = std::chrono::seconds(1);

constexpr const char* kJson = "application/json; charset=utf-8";

void JsonKey(std::string& out, const char* key) {
    if (out.back() != '{') out += ',';
    AppendJsonString(out, key);
    out += ':';
}

void Error(httplib::Response& res, int status, const std::string& why) {
    std::string body = "{";
    JsonKey(body, "error");
    AppendJsonString(body, why);
    body += "}\n";
    res.status = status;
    res.set_content(body, kJson);
}

void Unavailable(httplib::Response& res, int retryAfter, const std::string& why) {
    res.set_header("Retry-After", std::to_string(retryAfter));
    Error(res, 503, why);
}

std::optional<int64_t> ReadId(const std::string& text) {
    if (text.empty() || text.size() > 18) return std::nullopt;
    int64_t id = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        id = id * 10 + (c - '0');
    }
    return id > 0 ? std::optional<int64_t>(id) : std::nullopt;
}

std::string ReplayUrl(int64_t submission) {
    return "/replays/" + std::to_string(submission) + ".pkreplay";
}

// For a query parameter: everything but the unreserved characters as %XX.
std::string PercentEncode(const std::string& text) {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace

UnixSeconds NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string IsoDate(UnixSeconds at) {
    const std::time_t t = static_cast<std::time_t>(at);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::string BoardEntryJson(const BoardEntry& e, const BoardConfig& config) {
    std::string out = "{";
    JsonKey(out, "place");
    out += std::to_string(e.place);
    JsonKey(out, "name");
    AppendJsonString(out, e.name);
    JsonKey(out, "score");
    out += std::to_string(e.score);
    JsonKey(out, "frame");
    out += std::to_string(e.frame);
    JsonKey(out, "date");
    AppendJsonString(out, IsoDate(e.receivedAt));
    JsonKey(out, "game");
    AppendJsonString(out, e.gameVersion);
    JsonKey(out, "rules");
    out += std::to_string(e.rulesVersion);
    JsonKey(out, "entry");
    out += std::to_string(e.entryId);
    JsonKey(out, "submission");
    AppendJsonString(out, std::to_string(e.submissionId));
    JsonKey(out, "player");
    out += std::to_string(e.playerId);
    JsonKey(out, "replay");
    AppendJsonString(out, ReplayUrl(e.submissionId));
    JsonKey(out, "watch");
    // The browser build lives at another address: it needs the replay's whole URL, so the
    // link is only made when the configuration says where the board itself is (public_url).
    const auto publicUrl = config.settings.find("public_url");
    if (config.browserPage.empty() || publicUrl == config.settings.end() ||
        publicUrl->second.empty()) {
        out += "null";
    } else {
        std::string board = publicUrl->second;
        while (!board.empty() && board.back() == '/') board.pop_back();
        AppendJsonString(out, config.browserPage +
                                  (config.browserPage.find('?') == std::string::npos ? "?" : "&") +
                                  "replay=" + PercentEncode(board + ReplayUrl(e.submissionId)));
    }
    out += '}';
    return out;
}

BoardServer::BoardServer(BoardConfig config, std::unique_ptr<BoardStore> store)
    : config_(std::move(config)),
      store_(std::move(store)),
      http_(std::make_unique<httplib::Server>()) {
    char host[256] = "board";
    ::gethostname(host, sizeof host - 1);
    workerName_ = std::string(host) + ":" + std::to_string(::getpid());
    // Without it every small answer waits for the client's delayed acknowledgement (tens of
    // milliseconds); a board answers many small requests.
    http_->set_tcp_nodelay(true);
    // A body past the largest replay is refused from its Content-Length, before it is read:
    // answered at once to a client waiting for "100 Continue", and to one that sends it
    // regardless, the connection is then closed on the rest. The payload limit catches a
    // chunked body that grows too large.
    http_->set_payload_max_length(config_.limits.maxBytes);
    const auto tooLarge = [this](const httplib::Request& req) {
        if (!req.has_header("Content-Length")) return false;
        const std::string length = req.get_header_value("Content-Length");
        // Digits only; more than 18 of them is beyond any limit.
        if (length.empty() || length.size() > 18 ||
            length.find_first_not_of("0123456789") != std::string::npos)
            return true;
        return std::stoull(length) > config_.limits.maxBytes;
    };
    http_->set_expect_100_continue_handler(
        [this, tooLarge](const httplib::Request& req, httplib::Response& res) {
            if (!tooLarge(req)) return 100;
            Error(res, 413, TooLargeText());
            return 413;
        });
    http_->set_pre_routing_handler(
        [this, tooLarge](const httplib::Request& req, httplib::Response& res) {
            if (req.method != "POST" || !tooLarge(req)) {
                for (const EarlyCheck& check : earlyChecks_)
                    if (check(req, res)) return httplib::Server::HandlerResponse::Handled;
                return httplib::Server::HandlerResponse::Unhandled;
            }
            Error(res, 413, TooLargeText());
            res.set_header("Connection", "close");
            return httplib::Server::HandlerResponse::Handled;
        });
    http_->set_read_timeout(config_.readTimeoutSeconds, 0);
    // An idle kept-alive connection is dropped as soon as a silent one.
    http_->set_keep_alive_timeout(std::min(5, config_.readTimeoutSeconds));
    http_->set_write_timeout(config_.writeTimeoutSeconds, 0);
    AddApiRoutes();
}

BoardServer::~BoardServer() {
    Stop();
}

std::vector<std::string> BoardServer::WorkerCommand() const {
    std::vector<std::string> command = config_.workerCommand;
    if (command.empty()) {
        std::error_code error;
        command.push_back(std::filesystem::read_symlink("/proc/self/exe", error).string());
    }
    return command;
}

std::string BoardServer::TooLargeText() const {
    return "the replay is larger than the " + std::to_string(config_.limits.maxBytes) +
           " bytes this board takes";
}

void BoardServer::AddApiRoutes() {
    httplib::Server& http = *http_;

    // What a client checks before it sends anything: the rules this board plays and its
    // limits.
    http.Get("/api/info", [this](const httplib::Request&, httplib::Response& res) {
        std::string body = "{";
        JsonKey(body, "game");
        AppendJsonString(body, PEKORIN_VERSION);
        JsonKey(body, "rules");
        body += std::to_string(kRulesVersion);
        JsonKey(body, "boards");
        body += '[';
        for (const ScoreTableRow& row : kScoreTables) {
            if (body.back() != '[') body += ',';
            AppendJsonString(body, row.name);
        }
        body += ']';
        JsonKey(body, "max_bytes");
        body += std::to_string(config_.limits.maxBytes);
        JsonKey(body, "max_frames");
        body += std::to_string(config_.limits.maxFrames);
        body += "}\n";
        res.set_content(body, kJson);
    });

    http.Post("/api/submissions", [this](const httplib::Request& req, httplib::Response& res) {
        // cpp-httplib has already decoded %XX in every header value as it read the request, so
        // this is the name itself: decoding it again would make a name's own "%" an error.
        Result<std::string> name = NormalisePlayerName(req.get_header_value("X-Pekorin-Name"));
        if (!name) return Error(res, 400, name.error());
        const std::string key = req.get_header_value("X-Pekorin-Key");
        if (!IsPlayerKey(key))
            return Error(res, 400,
                         "the player key must be 16 to 128 characters of A-Z, a-z, 0-9, - and _");
        NewSubmission s;
        if (req.has_header("X-Pekorin-Claim")) {
            Result<Claim> claim = ParseClaim(req.get_header_value("X-Pekorin-Claim"));
            if (!claim) return Error(res, 400, claim.error());
            s.claim = *claim;
        }
        if (req.body.empty()) return Error(res, 400, "the body must be the replay file");
        if (req.body.size() > config_.limits.maxBytes) return Error(res, 413, TooLargeText());
        s.bytes = req.body;
        s.sha256 = Sha256Hex(req.body);
        s.name = *name;
        s.keyHash = HashPlayerKey(key);
        s.receivedAt = NowSeconds();
        try {
            // Bytes already here are answered with their submission even when the queue is
            // full: a client that lost the first answer gets it again.
            if (!store_->SubmissionWithBytes(s.sha256) &&
                store_->QueueLength() >= config_.queueBound)
                return Unavailable(res, config_.retryAfterSeconds,
                                   "the board has too many replays to check; try again later");
            const SubmitOutcome outcome = store_->Submit(s);
            std::string body = "{";
            JsonKey(body, "id");
            AppendJsonString(body, std::to_string(outcome.id));
            JsonKey(body, "status");
            if (outcome.existing) {
                const auto view = store_->Submission(outcome.id, s.receivedAt, false);
                AppendJsonString(body, view ? StatusName(view->status) : "pending");
            } else {
                AppendJsonString(body, "pending");
            }
            JsonKey(body, "existing");
            body += outcome.existing ? "true" : "false";
            body += "}\n";
            res.status = outcome.existing ? 200 : 202;
            res.set_header("Location", "/api/submissions/" + std::to_string(outcome.id));
            res.set_content(body, kJson);
            if (!outcome.existing) Nudge();
        } catch (const StoreError& e) {
            Unavailable(res, kRetryAfterStoreError, "the board's database is not answering");
        }
    });

    http.Get(
        R"(/api/submissions/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
            const std::optional<int64_t> id = ReadId(req.matches[1]);
            if (!id) return Error(res, 404, "no such submission");
            try {
                const UnixSeconds now = NowSeconds();
                std::optional<SubmissionView> v = store_->Submission(*id, now, false);
                if (!v) return Error(res, 404, "no such submission");
                if (v->status == SubmissionStatus::Accepted) v->places = PlacesOf(*v, now);
                std::string body = "{";
                JsonKey(body, "id");
                AppendJsonString(body, std::to_string(v->id));
                JsonKey(body, "status");
                AppendJsonString(body, StatusName(v->status));
                JsonKey(body, "refusal");
                if (v->refusal)
                    AppendJsonString(body, RefusalCode(*v->refusal));
                else
                    body += "null";
                JsonKey(body, "reason");
                if (v->status == SubmissionStatus::Rejected)
                    AppendJsonString(body, v->reason);
                else
                    body += "null";
                JsonKey(body, "name");
                AppendJsonString(body, v->name);
                JsonKey(body, "player");
                body += std::to_string(v->playerId);
                JsonKey(body, "received");
                AppendJsonString(body, IsoDate(v->receivedAt));
                JsonKey(body, "proof");
                body += v->proof ? ProofJsonObject(*v->proof) : "null";
                JsonKey(body, "places");
                body += '[';
                for (const Place& p : v->places) {
                    if (body.back() != '[') body += ',';
                    body += '{';
                    JsonKey(body, "board");
                    AppendJsonString(body, p.mode);
                    JsonKey(body, "period");
                    AppendJsonString(body, p.period == Period::All ? "all" : "week");
                    JsonKey(body, "place");
                    body += std::to_string(p.place);
                    body += '}';
                }
                body += ']';
                JsonKey(body, "replay");
                if (v->status == SubmissionStatus::Accepted)
                    AppendJsonString(body, ReplayUrl(v->id));
                else
                    body += "null";
                body += "}\n";
                res.set_content(body, kJson);
            } catch (const StoreError&) {
                Unavailable(res, kRetryAfterStoreError, "the board's database is not answering");
            }
        });

    http.Get(R"(/api/boards/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
        const std::string mode = req.matches[1];
        if (!TableNamed(mode)) return Error(res, 404, "no board of that name (solo, hundred)");
        const std::string periodText =
            req.has_param("period") ? req.get_param_value("period") : std::string("all");
        if (periodText != "all" && periodText != "week")
            return Error(res, 400, "period is all or week");
        const Period period = periodText == "all" ? Period::All : Period::Week;
        try {
            res.set_content(Board(mode, period, NowSeconds())->json, kJson);
        } catch (const StoreError&) {
            Unavailable(res, kRetryAfterStoreError, "the board's database is not answering");
        }
    });

    http.Get(R"(/replays/([0-9]+)\.pkreplay)", [this](const httplib::Request& req,
                                                      httplib::Response& res) {
        const std::optional<int64_t> id = ReadId(req.matches[1]);
        if (!id) return Error(res, 404, "no such replay");
        try {
            const std::optional<SubmissionView> v = store_->Submission(*id, NowSeconds(), false);
            if (!v || v->status != SubmissionStatus::Accepted)
                return Error(res, 404, "no such replay");
            const std::optional<std::string> bytes = store_->ReplayBytes(*id);
            if (!bytes) return Error(res, 404, "no such replay");
            res.set_header("Content-Disposition",
                           "attachment; filename=\"" + std::to_string(*id) + ".pkreplay\"");
            res.set_content(*bytes, "application/octet-stream");
        } catch (const StoreError&) {
            Unavailable(res, kRetryAfterStoreError, "the board's database is not answering");
        }
    });
}

std::shared_ptr<const CachedBoard> BoardServer::Board(const std::string& mode, Period period,
                                                      UnixSeconds now, UnixSeconds changedAt) {
    // A new week is a new board.
    const std::string key =
        mode + (period == Period::All ? "/all" : "/week/" + std::to_string(WeekStart(now)));
    const auto steady = std::chrono::steady_clock::now();
    uint64_t generation = 0;
    {
        const std::lock_guard lock(cacheMutex_);
        generation = generation_;
        const auto found = cache_.find(key);
        if (found != cache_.end() && found->second.generation == generation &&
            steady - found->second.at < std::chrono::seconds(1) &&
            found->second.board->readAt > changedAt)
            return found->second.board;
    }
    auto board = std::make_shared<CachedBoard>();
    board->readAt = now;
    board->entries = store_->Board(mode, period, now);
    std::string& body = board->json;
    body = "{";
    JsonKey(body, "board");
    AppendJsonString(body, mode);
    JsonKey(body, "period");
    AppendJsonString(body, period == Period::All ? "all" : "week");
    JsonKey(body, "since");
    if (period == Period::Week)
        AppendJsonString(body, IsoDate(WeekStart(now)));
    else
        body += "null";
    JsonKey(body, "entries");
    body += '[';
    for (const BoardEntry& e : board->entries) {
        if (body.back() != '[') body += ',';
        body += BoardEntryJson(e, config_);
    }
    body += "]}\n";
    const std::lock_guard lock(cacheMutex_);
    // Read before a change this process made since: good for this request, not to keep.
    if (generation == generation_) cache_[key] = CacheSlot{board, steady, generation};
    return board;
}

void BoardServer::BoardsChanged() {
    const std::lock_guard lock(cacheMutex_);
    ++generation_;
}

std::vector<Place> BoardServer::PlacesOf(const SubmissionView& view, UnixSeconds now) {
    std::vector<Place> places;
    if (!view.proof) return places;
    for (const ProvenRecord& r : BestRecords(*view.proof))
        for (const Period period : {Period::All, Period::Week}) {
            // Held here: a range-for over Board(...)->entries would outlive the board it
            // reads once the cache lets go of it.
            const std::shared_ptr<const CachedBoard> board =
                Board(r.mode, period, now, view.finishedAt);
            for (const BoardEntry& e : board->entries)
                if (e.submissionId == view.id) places.push_back({r.mode, period, e.place});
        }
    return places;
}

int BoardServer::Bind() {
    int port = config_.port;
    if (port == 0) {
        port = http_->bind_to_any_port(config_.host);
    } else if (!http_->bind_to_port(config_.host, port)) {
        port = -1;
    }
    if (port < 0)
        throw std::runtime_error("cannot listen on " + config_.host + ":" +
                                 std::to_string(config_.port));
    return port;
}

void BoardServer::ReleaseDeadClaims() {
    // Worker names are HOST:PID:N. A SQLite board is the one process on its file, so whatever
    // is held there was held by a process that is gone; on a shared database only this
    // machine's dead processes are known to be dead, the rest wait for their lease.
    const std::string host = workerName_.substr(0, workerName_.rfind(':') + 1);
    try {
        for (const std::string& holder : store_->ClaimHolders()) {
            bool dead = store_->Kind() == "sqlite";
            if (!dead && holder.rfind(host, 0) == 0) {
                const std::string rest = holder.substr(host.size());
                const long pid = std::strtol(rest.c_str(), nullptr, 10);
                dead = pid > 0 && (pid == ::getpid() ||
                                   (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH));
            }
            if (dead) store_->ReleaseClaimsOf(holder);
        }
    } catch (const StoreError& e) {
        std::fprintf(stderr, "pekorin-board: %s\n", e.what());
    }
}

void BoardServer::Serve() {
    ReleaseDeadClaims();
    {
        const std::lock_guard lock(mutex_);
        if (stopping_) return;
        for (int k = 0; k < config_.workers; ++k)
            workers_.emplace_back([this, k] { WorkerLoop(k); });
    }
    http_->listen_after_bind();
}

void BoardServer::Stop() {
    std::vector<std::thread> workers;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        workers.swap(workers_);
    }
    wake_.notify_all();
    // Before Serve listens this does nothing: whoever stops a board calls it until Serve
    // has returned.
    http_->stop();
    for (std::thread& t : workers) t.join();
}

void BoardServer::Nudge() {
    {
        const std::lock_guard lock(mutex_);
        ++nudges_;
    }
    wake_.notify_one();
}

void BoardServer::WorkerLoop(int index) {
    const std::string name = workerName_ + ":" + std::to_string(index);
    const std::vector<std::string> command = WorkerCommand();
    // A replay whose worker died with its board is taken again after this long.
    const int64_t lease = config_.limits.wallSeconds + 60;
    uint64_t seen = 0;
    {
        const std::lock_guard lock(mutex_);
        seen = nudges_;
    }
    while (!stopping_) {
        std::optional<QueuedReplay> next;
        try {
            next = store_->ClaimNext(name, NowSeconds(), lease);
        } catch (const StoreError& e) {
            std::fprintf(stderr, "pekorin-board: %s\n", e.what());
        }
        if (!next) {
            std::unique_lock lock(mutex_);
            // A nudge that came since the claim above means a replay may be waiting.
            wake_.wait_for(lock, kIdlePoll, [&] { return stopping_.load() || nudges_ != seen; });
            seen = nudges_;
            continue;
        }
        Verdict verdict;
        if (next->attempts > kMostAttempts) {
            verdict = Verdict::Refuse(Refusal::CheckFailed,
                                      "the replay could not be checked: its check was cut off " +
                                          std::to_string(kMostAttempts) + " times");
        } else {
            std::optional<Claim> claim = next->claim;
            std::vector<std::string> run = command;
            for (std::string& a : WorkerArguments(config_.limits, claim))
                run.push_back(std::move(a));
            verdict = VerifyInWorker(run, next->bytes, config_.limits);
        }
        // The verdict is kept even while stopping; only a store that is away loses it, and
        // then the lease gives the replay to another worker later.
        try {
            store_->Finish(next->id, verdict, NowSeconds());
            BoardsChanged();
        } catch (const StoreError& e) {
            std::fprintf(stderr, "pekorin-board: %s\n", e.what());
        }
    }
}

}  // namespace pekorin
