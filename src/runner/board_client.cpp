/*
 * Carries one replay to a record board and turns what comes back into a verdict. BoardExchange
 * does no network work or waiting itself: step_ says what comes next, and the caller performs it
 * and reports through Answered or Waited until the step is Done. The first request posts the
 * replay; once an answer to it yields an id, asking_ is set and later requests are GETs for that
 * id. Polls and busy replies spend one shared budget, left_. SubmitToBoard drives these steps in a
 * blocking loop, and DescribeVerdict words the outcome.
 */
#include "runner/board_client.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "base/numbers.h"
#include "base/printable.h"
#include "os/random_bytes.h"
#include "runner/json_value.h"
#include "texts/texts.h"

namespace pekorin {

namespace {

// What the board says is shown, not the megabytes a broken server might send.
constexpr size_t kShownReason = 200;
// Retry-After beyond this is a board that will not be back while anyone waits.
constexpr int64_t kLongestRetryAfterS = 24 * 3600;

// The address of one of the board's API paths, under the board's own path.
std::string ApiUrl(const WebAddress& board, const std::string& path) {
    // A colon in the host means an IPv6 address, which needs brackets to keep its own colons apart
    // from the port's: host ::1 with port 8080 becomes [::1]:8080.
    const bool v6 = board.host.find(':') != std::string::npos;
    return board.scheme + "://" + (v6 ? "[" + board.host + "]" : board.host) + ":" +
           std::to_string(board.port) + board.path + path;
}

// Text as one piece of a path or a header, percent-encoded but for the unreserved bytes.
std::string PathPiece(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // char may be signed, and a negative value shifted right would index before the start of
        // kHex.
        const unsigned char u = static_cast<unsigned char>(c);
        if ((u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
            c == '-' || c == '_' || c == '.' || c == '~') {
            out += c;
        } else {
            // High half first: byte 0xE3 gives 14 and 3, so "%E3". A slash is encoded too, so the
            // text cannot add a segment to a path.
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    return out;
}

// An id is named in messages and paths: printable ASCII, and not too long to read.
bool GoodId(std::string_view id) {
    // The comparison with the space also drops bytes from 0x80 up where char is signed; where it
    // is unsigned, the bound 0x7F does.
    return !id.empty() && id.size() <= 100 &&
           std::all_of(id.begin(), id.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

BoardVerdict Failed(std::string why, std::string id = {}) {
    BoardVerdict verdict;
    verdict.kind = BoardVerdict::Kind::Failed;
    verdict.reason = std::move(why);
    verdict.id = std::move(id);
    return verdict;
}

// What a board that is busy asks for: Retry-After in seconds, else the pacing's own.
int64_t RetryAfterMs(const HttpAnswer& answer, const BoardPacing& pacing) {
    // A value that does not parse as a number, such as the date form HTTP also allows, falls
    // through to busyRetryMs. Zero is accepted and means ask again at once.
    if (const std::optional<std::string> after = answer.Header("Retry-After"))
        if (const std::optional<int64_t> s = ParseInt<int64_t>(*after);
            s && *s >= 0 && *s <= kLongestRetryAfterS)
            return *s * 1000;
    return pacing.busyRetryMs;
}

// Too Many Requests and Service Unavailable are the two statuses worth repeating the same request
// for; Answered filters them out before Posted or Asked runs.
bool Busy(int status) {
    return status == 429 || status == 503;
}

// The reason the board gives in a refusal's body, when it gives one as JSON.
std::string RefusalReason(const HttpAnswer& answer) {
    // The first of the three names that holds a string wins, so a body with both "error" and
    // "message" shows "error". A body that is not JSON, or has none of them, leaves just the
    // status, as in "HTTP 400".
    if (const Result<JsonValue> json = JsonValue::Parse(answer.body))
        for (const char* name : {"reason", "error", "message"})
            if (const std::optional<std::string> said = (*json)[name].String())
                return ShownText(*said, kShownReason);
    return "HTTP " + std::to_string(answer.status);
}

std::string Nonsense(const HttpAnswer& answer) {
    return "the board's answer makes no sense (HTTP " + std::to_string(answer.status) + ": " +
           Quoted(answer.body) + ")";
}

// An absent list is an empty result, for a record that took no place, while nullopt means a
// malformed one. A single bad entry spoils the whole list, and Asked then fails the submission as
// nonsense.
std::optional<std::vector<BoardPlace>> Places(const JsonValue& answer) {
    std::vector<BoardPlace> places;
    const JsonValue& list = answer["places"];
    if (list.IsNull()) return places;
    if (list.kind() != JsonValue::Kind::Array) return std::nullopt;
    for (const JsonValue& item : list.Items()) {
        const std::optional<std::string> board = item["board"].String();
        const std::optional<std::string> period = item["period"].String();
        const std::optional<int64_t> at = item["place"].Integer();
        // The range check is what makes the narrowing cast to int below lossless.
        if (!board || !period || !at || *at < 1 || *at > std::numeric_limits<int>::max())
            return std::nullopt;
        places.push_back({*board, *period, static_cast<int>(*at)});
    }
    return places;
}

}  // namespace

// Two hex digits a byte, so the key is twice kPlayerKeyBytes long. When the random source fails,
// its error is passed on and no key is made.
Result<std::string> NewPlayerKey() {
    const Result<std::string> bytes = SystemRandomBytes(kPlayerKeyBytes);
    if (!bytes) return Failure{bytes.error()};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string key;
    for (const char c : *bytes) {
        key += kHex[static_cast<unsigned char>(c) >> 4];
        key += kHex[static_cast<unsigned char>(c) & 15];
    }
    return key;
}

BoardExchange::BoardExchange(const BoardPlayer& player, std::string replayBytes,
                             const BoardPacing& pacing, const std::string& claim)
    : pacing_(pacing), left_(pacing.longestWaitMs) {
    const Result<WebAddress> board = ReadWebAddress(player.url);
    if (!board) {
        // An unreadable address makes the exchange start out Done, so the caller's loop needs no
        // separate error path.
        Finish(Failed(board.error()));
        return;
    }
    board_ = *board;
    // A header's value is bytes a browser keeps to Latin-1: the name goes percent-encoded,
    // as the browser build's fetch sends it too.
    post_ = HttpRequest{"POST",
                        ApiUrl(board_, "/api/submissions"),
                        {{"X-Pekorin-Name", PathPiece(player.name)}, {"X-Pekorin-Key", player.key}},
                        std::move(replayBytes),
                        "application/octet-stream"};
    if (!claim.empty()) post_.headers.push_back({"X-Pekorin-Claim", claim});
    step_.kind = Step::Kind::Send;
    // A copy: post_ keeps the replay so that Waited can send it again after a busy answer.
    step_.request = post_;
}

// Starting from a fresh Step also drops the old request with its replay bytes. Once the kind is
// Done, further calls to Answered and Waited do nothing.
void BoardExchange::Finish(BoardVerdict verdict) {
    step_ = Step{};
    step_.kind = Step::Kind::Done;
    step_.verdict = std::move(verdict);
}

// The wait is spent from the budget as it starts: a wait cut short is not given back.
void BoardExchange::AskAgainAfter(int64_t ms, bool busy) {
    // Both callers compare ms with left_ first, so the budget does not go below zero here. Only
    // waits are counted, not the time the requests take.
    left_ -= ms;
    waitingBusy_ = busy;
    step_.kind = Step::Kind::Wait;
    step_.request = {};
    step_.waitMs = ms;
}

void BoardExchange::Waited(bool whole) {
    if (step_.kind != Step::Kind::Wait) return;
    if (!whole) {
        // A stop during a busy wait is a failure because the board turned the last request away;
        // id_ is still empty if the replay itself was never taken. A stop between polls is merely
        // Pending, since the board holds the submission under id_.
        if (waitingBusy_) {
            Finish(Failed("stopped while the board was busy", id_));
        } else {
            BoardVerdict verdict;
            verdict.kind = BoardVerdict::Kind::Pending;
            verdict.id = id_;
            Finish(std::move(verdict));
        }
        return;
    }
    step_.kind = Step::Kind::Send;
    step_.request = asking_ ? ask_ : post_;
}

void BoardExchange::Answered(const Result<HttpAnswer>& answer) {
    if (step_.kind != Step::Kind::Send) return;
    if (!answer) {
        // A request that got no answer is not repeated. After the post succeeded, the message and
        // the verdict both carry the id, so the player can still refer to the submission.
        Finish(asking_
                   ? Failed(answer.error() + " (the board has it as submission " + id_ + ")", id_)
                   : Failed(answer.error()));
        return;
    }
    // Tested before the split below, so a busy board delays the post and the polls alike.
    if (Busy(answer->status)) {
        const int64_t after = RetryAfterMs(*answer, pacing_);
        // A wait that exactly uses up the budget is still allowed: with 60000 ms and 5000 ms a
        // time, twelve waits fit. The message rounds up, so 1500 ms reads as 2 s and not as too
        // short a time.
        if (after > left_) {
            Finish(Failed(
                "the board is busy: try again in " + std::to_string((after + 999) / 1000) + " s",
                id_));
            return;
        }
        AskAgainAfter(after, true);
        return;
    }
    if (asking_)
        Asked(*answer);
    else
        Posted(*answer);
}

void BoardExchange::Posted(const HttpAnswer& answer) {
    if (answer.status == 413) return Finish(Failed("the replay is larger than the board takes"));
    if (answer.status != 200 && answer.status != 202) {
        // A 4xx status blames the submission; whatever else is left, such as 500, is put down to
        // the board.
        if (answer.status >= 400 && answer.status < 500)
            return Finish(Failed("the board refused it: " + RefusalReason(answer)));
        return Finish(Failed("the board failed (" + RefusalReason(answer) + ")"));
    }
    const Result<JsonValue> json = JsonValue::Parse(answer.body);
    const std::optional<std::string> given = json ? (*json)["id"].String() : std::nullopt;
    // The id goes into the next request's path and into messages, so it is checked before it is
    // stored.
    if (!given || !GoodId(*given)) return Finish(Failed(Nonsense(answer)));
    id_ = *given;
    asking_ = true;
    post_ = {};  // the replay's megabytes are sent: not kept while the board checks them
    ask_ = HttpRequest{"GET", ApiUrl(board_, "/api/submissions/" + PathPiece(id_)), {}, {}, {}};
    // The first question goes out at once and costs nothing from the budget.
    step_.kind = Step::Kind::Send;
    step_.request = ask_;
}

void BoardExchange::Asked(const HttpAnswer& answer) {
    if (answer.status == 404)
        return Finish(Failed("the board no longer knows submission " + id_, id_));
    if (answer.status != 200) return Finish(Failed(Nonsense(answer), id_));
    const Result<JsonValue> json = JsonValue::Parse(answer.body);
    const std::optional<std::string> status = json ? (*json)["status"].String() : std::nullopt;
    if (!status) return Finish(Failed(Nonsense(answer), id_));
    BoardVerdict verdict;
    verdict.id = id_;
    if (*status == "accepted") {
        std::optional<std::vector<BoardPlace>> places = Places(*json);
        // Even an accepted record becomes Failed if its places cannot be read, rather than being
        // reported with some missing.
        if (!places) return Finish(Failed(Nonsense(answer), id_));
        verdict.kind = BoardVerdict::Kind::Accepted;
        verdict.places = std::move(*places);
        return Finish(std::move(verdict));
    }
    if (*status == "rejected") {
        verdict.kind = BoardVerdict::Kind::Rejected;
        const std::optional<std::string> reason = (*json)["reason"].String();
        verdict.reason = reason && !reason->empty() ? ShownText(*reason, kShownReason)
                                                    : "the board gave no reason";
        return Finish(std::move(verdict));
    }
    if (*status != "pending") return Finish(Failed(Nonsense(answer), id_));
    // Stops when the next wait would not fit. With a budget of 2500 ms and polls every 1000 ms,
    // the board is asked at once, after 1000 and after 2000; the 500 ms left are too few, so the
    // verdict is Pending.
    if (pacing_.pollEveryMs > left_) {
        verdict.kind = BoardVerdict::Kind::Pending;
        return Finish(std::move(verdict));
    }
    AskAgainAfter(pacing_.pollEveryMs, false);
}

BoardVerdict SubmitToBoard(HttpClient& http, const BoardPlayer& player,
                           const std::string& replayBytes, const BoardPacing& pacing,
                           const BoardWait& wait, const std::string& claim) {
    BoardExchange exchange(player, replayBytes, pacing, claim);
    for (;;) {
        // This refers to the exchange's own step, which Answered and Waited overwrite. The request
        // is sent, or the wait done, before either is called, and nothing reads the old step
        // afterwards.
        const BoardExchange::Step& step = exchange.Current();
        switch (step.kind) {
            case BoardExchange::Step::Kind::Send:
                exchange.Answered(http.Send(step.request));
                break;
            case BoardExchange::Step::Kind::Wait:
                exchange.Waited(wait(step.waitMs));
                break;
            case BoardExchange::Step::Kind::Done:
                return step.verdict;
        }
    }
}

std::string DescribeVerdict(const BoardVerdict& verdict, Language language) {
    switch (verdict.kind) {
        case BoardVerdict::Kind::Accepted: {
            if (verdict.places.empty())
                return std::string(Say(language, Text::BoardAcceptedNoPlace));
            // Each board's places together, this week's first, in whatever order the board
            // listed them.
            std::vector<BoardPlace> sorted = verdict.places;
            std::stable_sort(sorted.begin(), sorted.end(),
                             [](const BoardPlace& a, const BoardPlace& b) {
                                 // Descending names put "solo" before "hundred". So hundred/all 9,
                                 // solo/all 4, solo/week 1 comes out as solo/week 1, solo/all 4,
                                 // hundred/all 9.
                                 if (a.board != b.board) return a.board > b.board;
                                 return a.period == "week" && b.period != "week";
                             });
            // The board's name only when the record took places on more than one.
            const bool boards = std::any_of(sorted.begin(), sorted.end(), [&](const BoardPlace& p) {
                return p.board != sorted[0].board;
            });
            std::string places;
            std::string board;
            for (const BoardPlace& p : sorted) {
                std::string one =
                    Say(language, p.period == "week" ? Text::BoardPlaceWeek : Text::BoardPlaceAll,
                        {std::to_string(p.place)});
                // Sorting has put each board's places side by side, so the name is added only to
                // the first of each group.
                if (boards && p.board != board) {
                    // Text::Count stands for "no translated name" here: a board this code does not
                    // know is shown by the board's own word for it, limited to 16.
                    const Text name = p.board == "hundred" ? Text::BoardHundred
                                      : p.board == "solo"  ? Text::BoardSolo
                                                           : Text::Count;
                    const std::string shown = name == Text::Count
                                                  ? ShownText(p.board, 16)
                                                  : std::string(Say(language, name));
                    one = Say(language, Text::BoardPlaceOn, {shown, one});
                    board = p.board;
                }
                places += (places.empty() ? "" : ", ") + one;
            }
            return Say(language, Text::BoardAccepted, {places});
        }
        case BoardVerdict::Kind::Rejected:
            return Say(language, Text::BoardRejected, {verdict.reason});
        case BoardVerdict::Kind::Pending:
            return Say(language, Text::BoardPending, {verdict.id});
        case BoardVerdict::Kind::Failed:
            // Failed shares the return after the switch, which also gives the function a result on
            // every path.
            break;
    }
    return Say(language, Text::BoardFailed, {verdict.reason});
}

}  // namespace pekorin
