/*
 * Connects the HTTP server to the store, the page renderer and the rate limits. InstallWebRoutes
 * registers everything: an early check that limits submissions, a hook that adds CORS headers, the
 * HTML pages, the preflight answers and the moderation API. Page handlers turn store entries into
 * PageEntry values and answer through SendPage; API handlers answer through SendJson or SendError.
 * Routes that need the store are wrapped in Guarded, which turns a StoreError into a 503.
 * Moderation calls go through Administrator first, and when that returns nothing the answer is
 * already written.
 */
#include "board/web_routes.h"

#include <httplib.h>

#include <charconv>

#include "boardweb/pages.h"
#include "runner/json_text.h"

namespace pekorin {

namespace {

using board::PageLanguage;

// The longest reason an administrator may give.
constexpr size_t kMaxReasonBytes = 500;

void SetPageHeaders(httplib::Response& response) {
    for (const auto& [name, value] : board::PageSecurityHeaders()) response.set_header(name, value);
}

// Used for error pages too, so a 404 or 503 page carries the same security headers and the same
// five-second cache life as a board.
void SendPage(httplib::Response& response, int status, std::string html) {
    response.status = status;
    SetPageHeaders(response);
    // Boards change with every accepted entry: a short cache keeps a busy board cheap and a
    // new record seen within seconds.
    response.set_header("Cache-Control", "public, max-age=5");
    // The same address gives different text depending on the browser's language, so a shared cache
    // must keep one copy per Accept-Language value.
    response.set_header("Vary", "Accept-Language");
    response.set_content(std::move(html), "text/html; charset=utf-8");
}

// no-store keeps API answers, among them refusals and the moderation log, out of browser and proxy
// caches. The json must be complete and already escaped.
void SendJson(httplib::Response& response, int status, std::string json) {
    response.status = status;
    response.set_header("X-Content-Type-Options", "nosniff");
    response.set_header("Cache-Control", "no-store");
    response.set_content(std::move(json), "application/json");
}

// The reason goes through AppendJsonString, so it may hold quotes or other characters that JSON
// needs escaped.
void SendError(httplib::Response& response, int status, std::string_view reason) {
    std::string json = "{\"error\":";
    AppendJsonString(json, reason);
    json += '}';
    SendJson(response, status, std::move(json));
}

// A header or parameter that was not sent arrives as an empty string, so ChoosePageLanguage gets
// two texts in every case.
PageLanguage LanguageOf(const httplib::Request& request) {
    return board::ChoosePageLanguage(request.get_header_value("Accept-Language"),
                                     request.get_param_value("lang"));
}

// Accepts a positive decimal number that fills the whole text. "12a", "+5", "0", an empty text and
// a number too large for int64_t all give nullopt, which the callers answer with 404.
std::optional<int64_t> ParseId(std::string_view text) {
    int64_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (error != std::errc{} || end != text.data() + text.size() || id <= 0) return std::nullopt;
    return id;
}

// The pages and the store each have their own period type; this is the one place here that
// translates between them.
Period StorePeriod(board::BoardPeriod period) {
    return period == board::BoardPeriod::Week ? Period::Week : Period::All;
}

// The ids become text because the pages put them into addresses. The replay's address uses the
// submission's id, not the entry's, which is also why moderation accepts /submissions/ID.
board::PageEntry PageEntryOf(const BoardEntry& entry) {
    board::PageEntry page;
    page.place = entry.place;
    page.name = entry.name;
    page.playerId = std::to_string(entry.playerId);
    page.score = entry.score;
    page.enteredAt = entry.receivedAt;
    page.gameVersion = entry.gameVersion;
    page.rulesVersion = entry.rulesVersion;
    page.replayId = std::to_string(entry.submissionId);
    return page;
}

// Compares with the same list the navigation is built from, so a mode has a page exactly when the
// pages link to it.
bool IsModeWithBoard(std::string_view mode) {
    for (const std::string& known : board::BoardModes())
        if (known == mode) return true;
    return false;
}

// A reason is shown in the log as text: printable, no control characters, not too long.
bool IsReason(std::string_view reason) {
    if (reason.empty() || reason.size() > kMaxReasonBytes) return false;
    for (const char c : reason) {
        // Without the cast, bytes of multi-byte UTF-8 characters would be negative where char is
        // signed, fall below 0x20 and be refused. Line breaks are below 0x20, which keeps a reason
        // to one line.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) return false;
    }
    return true;
}

// The administrator's name, or the answer (401, or 429 for an address that keeps guessing).
std::optional<std::string> Administrator(WebSide& web, const httplib::Request& request,
                                         httplib::Response& response) {
    // Answered with 403 instead of 401, since no token could succeed. Nothing is counted against
    // the address here.
    if (web.administrators.Empty()) {
        SendError(response, 403,
                  "Moderation is off: the board's configuration names no administrator.");
        return std::nullopt;
    }
    // An address that keeps guessing is refused before its token is even looked at, so that
    // a right guess while refused is worth nothing; a right token costs nothing.
    const auto clock = board::RateLimiter::Clock::now();
    // Only looks at the bucket; a token is spent further down, once the credentials have proved
    // wrong. The same clock value serves both calls, so both judge the same moment.
    const board::RateDecision guessing = web.wrongTokens.Peek(request.remote_addr, clock);
    if (!guessing.allowed) {
        response.set_header("Retry-After", std::to_string(guessing.retryAfterSeconds));
        SendError(response, 429, "Too many wrong tokens from this address; try again later.");
        return std::nullopt;
    }
    if (auto name = web.administrators.NameFor(request.get_header_value("Authorization")))
        return name;
    (void)web.wrongTokens.Take(request.remote_addr, clock);
    // HTTP asks a 401 answer to name the scheme it expects.
    response.set_header("WWW-Authenticate", "Bearer");
    SendError(response, 401, "An administrator's token is needed (Authorization: Bearer TOKEN).");
    return std::nullopt;
}

// The entries an address names: /entries/ID is one entry, /submissions/ID every entry the
// submission made (the id the pages and the replay files show).
std::vector<int64_t> EntriesNamed(BoardStore& store, bool bySubmission, int64_t id,
                                  UnixSeconds now) {
    // A single entry is looked up first, so an unknown id gives an empty list and thus a 404
    // before anything is written.
    if (!bySubmission) {
        if (!store.Entry(id)) return {};
        return {id};
    }
    // The submission leads to its player, and that player's entries are then filtered by
    // submission id. The list may hold several ids or stay empty when none of the entries came
    // from this submission.
    const auto submission = store.Submission(id, now);
    if (!submission) return {};
    std::vector<int64_t> entries;
    for (const BoardEntry& entry : store.PlayerEntries(submission->playerId))
        if (entry.submissionId == id) entries.push_back(entry.entryId);
    return entries;
}

// Hides or restores every entry the address names, and records who did it and why. The order
// matters: the caller is identified first, so without a valid token nobody learns whether an id
// exists, and the reason is checked before the store is asked.
void Moderate(WebSide& web, BoardServer& host, const std::function<UnixSeconds()>& now,
              const httplib::Request& request, httplib::Response& response, bool hide) {
    BoardStore& store = host.Store();
    const auto who = Administrator(web, request, response);
    // Administrator has already filled in the 401, 403 or 429 answer, so there is nothing to add.
    if (!who) return;
    const bool bySubmission = request.matches[1].str() == "submissions";
    const auto id = ParseId(request.matches[2].str());
    const std::string& why = request.body;
    if (!IsReason(why))
        return SendError(response, 400,
                         "Give the reason as the body: 1 to 500 bytes of text, one line.");
    // Read once, so all entries of one submission are recorded with the same time.
    const UnixSeconds moment = now();
    const std::vector<int64_t> entries =
        id ? EntriesNamed(store, bySubmission, *id, moment) : std::vector<int64_t>{};
    // An id that did not parse also ends here, because it left the list empty; the caller sees the
    // same 404 as for an unknown one.
    if (entries.empty()) return SendError(response, 404, "No such entry.");
    std::string json = "{\"entries\":[";
    for (size_t i = 0; i < entries.size(); ++i) {
        const bool found = store.SetHidden(entries[i], hide, *who, why, moment);
        // Called after each change and before the result is looked at, so if a later entry turns
        // out to be gone, the boards already know of the earlier changes.
        host.BoardsChanged();
        if (!found) return SendError(response, 404, "No such entry.");
        if (i > 0) json += ',';
        json += std::to_string(entries[i]);
    }
    json += "],\"hidden\":";
    json += hide ? "true" : "false";
    json += ",\"by\":";
    AppendJsonString(json, *who);
    json += '}';
    SendJson(response, 200, std::move(json));
}

// A handler whose store may be away (PostgreSQL restarting): 503 with Retry-After, as the
// API answers then, instead of an error page of the HTTP library's.
httplib::Server::Handler Guarded(httplib::Server::Handler handler) {
    // The wrapped handler is moved into the closure, which therefore owns it for as long as the
    // route exists.
    return [handler = std::move(handler)](const httplib::Request& request,
                                          httplib::Response& response) {
        // Only StoreError is handled here; any other exception passes on to the HTTP library.
        try {
            handler(request, response);
        } catch (const StoreError&) {
            // The handler may have set headers before the store failed, such as caching rules for
            // a normal page. They are dropped so that the 503 carries only its own.
            response.headers.clear();
            response.set_header("Retry-After", "5");
            // Programs calling the API get JSON and visitors get a page in their language.
            // RenderUnavailablePage needs nothing from the store, so it works while the store is
            // away.
            if (request.path.starts_with("/api/"))
                SendError(response, 503, "The board's database is not answering; try again soon.");
            else
                SendPage(response, 503, board::RenderUnavailablePage(LanguageOf(request)));
        }
    };
}

}  // namespace

// The later members are built from the member `config`, not from config_, which has been moved
// from by then. Members are initialised in the order of their declaration, so config must stay
// declared before them. The limiter for wrong tokens has fixed settings, 5 at once and 5 a minute,
// and also counts loopback addresses, whatever limit_loopback says.
WebSide::WebSide(board::WebConfig config_)
    : config(std::move(config_)),
      cors(config.origins),
      administrators(config.administrators),
      submissions(config.submissions),
      wrongTokens({.burst = 5, .perMinute = 5, .limitLoopback = true}) {}

// Spends one submission from the address's bucket. On false the 429 answer is complete and the
// caller must not handle the request further.
bool AdmitSubmission(WebSide& web, const httplib::Request& request, httplib::Response& response) {
    const board::RateDecision decision = web.submissions.Take(request.remote_addr);
    if (decision.allowed) return true;
    response.set_header("Retry-After", std::to_string(decision.retryAfterSeconds));
    SendError(response, 429,
              "Too many submissions from your address; try again in " +
                  std::to_string(decision.retryAfterSeconds) + " seconds.");
    return false;
}

void AddCorsHeaders(const WebSide& web, const httplib::Request& request,
                    httplib::Response& response) {
    if (!request.path.starts_with("/api/") && !request.path.starts_with("/replays/")) return;
    // Moderation is for administrators' own tools, never for another site's page; a preflight
    // wrote its own answer, which says no by leaving these out.
    if (request.path.starts_with("/api/admin/") || request.method == "OPTIONS") return;
    // A header that is already present is kept, so calling this twice for one response does not
    // send a header twice.
    for (const auto& [name, value] : web.cors.ResponseHeaders(request.get_header_value("Origin")))
        if (!response.has_header(name)) response.set_header(name, value);
}

// The handlers keep references to host, its store and web, so these must outlive the server's last
// request. `now` is copied into each handler that needs the time.
void InstallWebRoutes(BoardServer& host, WebSide& web, std::function<UnixSeconds()> now) {
    httplib::Server& server = host.Http();
    BoardStore& store = host.Store();
    // Returning true means that the request has been answered; false lets it go on to its handler.
    // The conditions are ordered so that AdmitSubmission runs, and spends a token, only for a POST
    // to /api/submissions.
    host.AddEarlyCheck([&web](const httplib::Request& request, httplib::Response& response) {
        if (request.method != "POST" || request.path != "/api/submissions" ||
            AdmitSubmission(web, request, response))
            return false;
        // The refusal needs the CORS headers as well: without them a browser would keep the answer
        // from a page of another origin, which could then not tell why it failed.
        AddCorsHeaders(web, request, response);
        return true;
    });
    server.set_post_routing_handler(
        [&web](const httplib::Request& request, httplib::Response& response) {
            AddCorsHeaders(web, request, response);
        });

    // Sends the visitor to the first mode's all-time board with the chosen language spelled out in
    // the address. The "&" is plain because this is a header, not HTML.
    server.Get("/", [](const httplib::Request& request, httplib::Response& response) {
        const PageLanguage language = LanguageOf(request);
        response.status = 302;
        SetPageHeaders(response);
        response.set_header(
            "Location", "/boards/" + board::BoardModes().front() +
                            "?period=all&lang=" + std::string(board::PageLanguageCode(language)));
    });

    server.Get("/board.css", [](const httplib::Request&, httplib::Response& response) {
        SetPageHeaders(response);
        // 86400 seconds is one day, so a changed style sheet can take that long to reach a
        // returning visitor, while pages are renewed after seconds. Keep new markup readable with
        // the older sheet.
        response.set_header("Cache-Control", "public, max-age=86400");
        response.set_content(std::string(board::BoardStyleSheet()), "text/css; charset=utf-8");
    });

    server.Get(R"(/boards/([^/]+))", Guarded([&host, &web, now](const httplib::Request& request,
                                                                httplib::Response& response) {
                   const PageLanguage language = LanguageOf(request);
                   const std::string mode = request.matches[1].str();
                   // A missing period means all-time, but one that is present and unknown, or
                   // empty, leads to the 404 below.
                   const std::string periodText =
                       request.has_param("period") ? request.get_param_value("period") : "all";
                   const auto period = board::ParseBoardPeriod(periodText);
                   // Checked before the board is fetched, so made-up modes do not reach
                   // host.Board.
                   if (!IsModeWithBoard(mode) || !period)
                       return SendPage(response, 404, board::RenderNotFoundPage(language));
                   board::BoardPage page;
                   page.mode = mode;
                   page.period = *period;
                   // Held here: the cache may drop its own hold on the board while the page is
                   // made.
                   const std::shared_ptr<const CachedBoard> cached =
                       host.Board(mode, StorePeriod(*period), now());
                   for (const BoardEntry& entry : cached->entries)
                       page.entries.push_back(PageEntryOf(entry));
                   SendPage(response, 200, board::RenderBoardPage(page, language, web.config.site));
               }));

    server.Get(
        R"(/players/([^/]+))", Guarded([&host, &store, &web, now](const httplib::Request& request,
                                                                  httplib::Response& response) {
            const PageLanguage language = LanguageOf(request);
            const auto id = ParseId(request.matches[1].str());
            // An id that does not parse is treated like a player without entries, and both get the
            // same 404. Past this check *id is known to hold a value.
            const std::vector<BoardEntry> entries =
                id ? store.PlayerEntries(*id) : std::vector<BoardEntry>{};
            if (entries.empty())
                return SendPage(response, 404, board::RenderNotFoundPage(language));
            board::PlayerPage page;
            // Written from the parsed number, so /players/007 yields links to /players/7.
            page.id = std::to_string(*id);
            page.name = entries.front().name;
            // The player's places are where the boards themselves put them: one best a board.
            const UnixSeconds moment = now();
            // Every board is asked for the same moment, so the weekly tables cannot fall into
            // different weeks while the page is made. The loops follow the navigation's order:
            // each mode, all-time before week.
            for (const std::string& mode : board::BoardModes()) {
                for (const board::BoardPeriod period :
                     {board::BoardPeriod::AllTime, board::BoardPeriod::Week}) {
                    const std::shared_ptr<const CachedBoard> cached =
                        host.Board(mode, StorePeriod(period), moment);
                    // Searches the board for the player and stops at the first match. A player
                    // with entries but no place on any board still gets a page, with a line saying
                    // so instead of a table.
                    for (const BoardEntry& entry : cached->entries) {
                        if (entry.playerId != *id) continue;
                        page.places.push_back({mode, period, PageEntryOf(entry)});
                        break;
                    }
                }
            }
            SendPage(response, 200, board::RenderPlayerPage(page, language, web.config.site));
        }));

    // A preflight is the browser's question before a cross-origin request. Leaving the allowing
    // headers out is how the answer says no: the status is 204 either way, and the browser then
    // does not send the real request. Moderation paths are refused whatever the origin.
    const auto preflight = [&web](const httplib::Request& request, httplib::Response& response) {
        const auto headers =
            web.cors.PreflightHeaders(request.get_header_value("Origin"),
                                      request.get_header_value("Access-Control-Request-Method"),
                                      request.get_header_value("Access-Control-Request-Headers"));
        response.status = 204;
        // The answer depends on who asks, so a refusal also names Origin, lest a cache give it to
        // another site.
        if (!headers || request.path.starts_with("/api/admin/"))
            return response.set_header("Vary", "Origin");
        for (const auto& [name, value] : *headers) response.set_header(name, value);
    };
    server.Options(R"(/api/.*)", preflight);
    server.Options(R"(/replays/.*)", preflight);

    // The first group of the pattern tells Moderate what kind of id the second one holds. The
    // alternation admits just these two words, so Moderate needs to compare with only one of them.
    server.Post(
        R"(/api/admin/(entries|submissions)/([^/]+)/hide)",
        Guarded([&host, &web, now](const httplib::Request& request, httplib::Response& response) {
            Moderate(web, host, now, request, response, true);
        }));
    // Differs from the route above only in the last argument: false makes the entries visible
    // again. It needs a token and a reason in the same way.
    server.Post(
        R"(/api/admin/(entries|submissions)/([^/]+)/restore)",
        Guarded([&host, &web, now](const httplib::Request& request, httplib::Response& response) {
            Moderate(web, host, now, request, response, false);
        }));
    server.Get("/api/admin/log", Guarded([&store, &web](const httplib::Request& request,
                                                        httplib::Response& response) {
                   // The name is not needed for reading the log, but the check has written the
                   // refusal if there is none.
                   if (!Administrator(web, request, response)) return;
                   std::string json = "{\"log\":[";
                   bool first = true;
                   for (const ModerationRecord& record : store.ModerationLog()) {
                       // The comma goes before every record but the first, so an empty log gives a
                       // valid empty array.
                       if (!first) json += ',';
                       first = false;
                       json += "{\"id\":" + std::to_string(record.id) +
                               ",\"entry\":" + std::to_string(record.entryId) + ",\"action\":";
                       // Reasons and names are free text and go through AppendJsonString, while
                       // the numbers around them can be added as they are.
                       AppendJsonString(json, record.action);
                       json += ",\"who\":";
                       AppendJsonString(json, record.who);
                       json += ",\"why\":";
                       AppendJsonString(json, record.why);
                       json += ",\"at\":" + std::to_string(record.at) + '}';
                   }
                   json += "]}";
                   SendJson(response, 200, std::move(json));
               }));
}

}  // namespace pekorin
