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
    const bool v6 = board.host.find(':') != std::string::npos;
    return board.scheme + "://" + (v6 ? "[" + board.host + "]" : board.host) + ":" +
           std::to_string(board.port) + board.path + path;
}

// Text as one piece of a path or a header, percent-encoded but for the unreserved bytes.
std::string PathPiece(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if ((u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
            c == '-' || c == '_' || c == '.' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    return out;
}

// An id is named in messages and paths: printable ASCII, and not too long to read.
bool GoodId(std::string_view id) {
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
    if (const std::optional<std::string> after = answer.Header("Retry-After"))
        if (const std::optional<int64_t> s = ParseInt<int64_t>(*after);
            s && *s >= 0 && *s <= kLongestRetryAfterS)
            return *s * 1000;
    return pacing.busyRetryMs;
}

bool Busy(int status) {
    return status == 429 || status == 503;
}

// The reason the board gives in a refusal's body, when it gives one as JSON.
std::string RefusalReason(const HttpAnswer& answer) {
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

// The time the client still may wait, spent as it waits.
class WaitBudget {
  public:
    WaitBudget(const BoardPacing& pacing, const BoardWait& wait)
        : left_(pacing.longestWaitMs), wait_(wait) {}
    bool Has(int64_t ms) const { return ms <= left_; }
    // False when the wait was cut short.
    bool Spend(int64_t ms) {
        left_ -= ms;
        return wait_(ms);
    }

  private:
    int64_t left_;
    const BoardWait& wait_;
};

std::optional<std::vector<BoardPlace>> Places(const JsonValue& answer) {
    std::vector<BoardPlace> places;
    const JsonValue& list = answer["places"];
    if (list.IsNull()) return places;
    if (list.kind() != JsonValue::Kind::Array) return std::nullopt;
    for (const JsonValue& item : list.Items()) {
        const std::optional<std::string> board = item["board"].String();
        const std::optional<std::string> period = item["period"].String();
        const std::optional<int64_t> at = item["place"].Integer();
        if (!board || !period || !at || *at < 1 || *at > std::numeric_limits<int>::max())
            return std::nullopt;
        places.push_back({*board, *period, static_cast<int>(*at)});
    }
    return places;
}

}  // namespace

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

BoardVerdict SubmitToBoard(HttpClient& http, const BoardPlayer& player,
                           const std::string& replayBytes, const BoardPacing& pacing,
                           const BoardWait& wait, const std::string& claim) {
    const Result<WebAddress> board = ReadWebAddress(player.url);
    if (!board) return Failed(board.error());
    WaitBudget budget(pacing, wait);
    const auto busy = [&](const HttpAnswer& answer,
                          const std::string& id) -> std::optional<BoardVerdict> {
        const int64_t after = RetryAfterMs(answer, pacing);
        if (!budget.Has(after))
            return Failed(
                "the board is busy: try again in " + std::to_string((after + 999) / 1000) + " s",
                id);
        if (!budget.Spend(after)) return Failed("stopped while the board was busy", id);
        return std::nullopt;
    };

    // A header's value is bytes a browser keeps to Latin-1: the name goes percent-encoded,
    // as the browser build's fetch sends it too.
    HttpRequest send{"POST",
                     ApiUrl(*board, "/api/submissions"),
                     {{"X-Pekorin-Name", PathPiece(player.name)}, {"X-Pekorin-Key", player.key}},
                     replayBytes,
                     "application/octet-stream"};
    if (!claim.empty()) send.headers.push_back({"X-Pekorin-Claim", claim});
    std::string id;
    for (;;) {
        const Result<HttpAnswer> answer = http.Send(send);
        if (!answer) return Failed(answer.error());
        if (Busy(answer->status)) {
            if (std::optional<BoardVerdict> given = busy(*answer, "")) return *given;
            continue;
        }
        if (answer->status == 413) return Failed("the replay is larger than the board takes");
        if (answer->status != 200 && answer->status != 202) {
            if (answer->status >= 400 && answer->status < 500)
                return Failed("the board refused it: " + RefusalReason(*answer));
            return Failed("the board failed (" + RefusalReason(*answer) + ")");
        }
        const Result<JsonValue> json = JsonValue::Parse(answer->body);
        const std::optional<std::string> given = json ? (*json)["id"].String() : std::nullopt;
        if (!given || !GoodId(*given)) return Failed(Nonsense(*answer));
        id = *given;
        break;
    }

    const HttpRequest ask{"GET", ApiUrl(*board, "/api/submissions/" + PathPiece(id)), {}, {}, {}};
    for (;;) {
        const Result<HttpAnswer> answer = http.Send(ask);
        if (!answer)
            return Failed(answer.error() + " (the board has it as submission " + id + ")", id);
        if (Busy(answer->status)) {
            if (std::optional<BoardVerdict> given = busy(*answer, id)) return *given;
            continue;
        }
        if (answer->status == 404) return Failed("the board no longer knows submission " + id, id);
        if (answer->status != 200) return Failed(Nonsense(*answer), id);
        const Result<JsonValue> json = JsonValue::Parse(answer->body);
        const std::optional<std::string> status = json ? (*json)["status"].String() : std::nullopt;
        if (!status) return Failed(Nonsense(*answer), id);
        BoardVerdict verdict;
        verdict.id = id;
        if (*status == "accepted") {
            std::optional<std::vector<BoardPlace>> places = Places(*json);
            if (!places) return Failed(Nonsense(*answer), id);
            verdict.kind = BoardVerdict::Kind::Accepted;
            verdict.places = std::move(*places);
            return verdict;
        }
        if (*status == "rejected") {
            verdict.kind = BoardVerdict::Kind::Rejected;
            const std::optional<std::string> reason = (*json)["reason"].String();
            verdict.reason = reason && !reason->empty() ? ShownText(*reason, kShownReason)
                                                        : "the board gave no reason";
            return verdict;
        }
        if (*status != "pending") return Failed(Nonsense(*answer), id);
        if (!budget.Has(pacing.pollEveryMs) || !budget.Spend(pacing.pollEveryMs)) {
            verdict.kind = BoardVerdict::Kind::Pending;
            return verdict;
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
                if (boards && p.board != board) {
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
            break;
    }
    return Say(language, Text::BoardFailed, {verdict.reason});
}

}  // namespace pekorin
