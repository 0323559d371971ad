// The board's side for people and browsers, on the board's HTTP server: the pages of each
// board and player, the style sheet, cross-origin answers for the browser build, the rate
// limit on submissions, and moderation. The pieces themselves are plain functions
// (board/web/); this puts them on the wire and feeds them from the store.
#pragma once

#include <functional>

#include "board/board_server.h"
#include "board/board_store.h"
#include "boardweb/administrators.h"
#include "boardweb/cors.h"
#include "boardweb/rate_limit.h"
#include "boardweb/web_config.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace pekorin {

// What the web side keeps while the board runs; all in memory.
struct WebSide {
    explicit WebSide(board::WebConfig config);

    board::WebConfig config;
    board::CorsPolicy cors;
    board::Administrators administrators;
    board::RateLimiter submissions;
    // Wrong administrator tokens, per address: guessing costs a minute per few tries.
    board::RateLimiter wrongTokens;
};

// Adds the routes below, and on every request: the rate limit of POST /api/submissions
// (before its body is read, after the board's own check of its size) and the cross-origin
// headers of /api/... and /replays/... answers (the server's post-routing handler).
// Adds the routes:
//   GET  /                          → the first board
//   GET  /boards/MODE?period=all|week[&lang=ja|en]
//   GET  /players/ID[?lang=ja|en]
//   GET  /board.css
//   OPTIONS /api/..., /replays/...  the browsers' preflight
//   POST /api/admin/entries/ID/hide, .../restore         one entry (the reason as the body)
//   POST /api/admin/submissions/ID/hide, .../restore     every entry of a submission
//   GET  /api/admin/log
// `now` gives the time in seconds since 1970 (UTC), so tests can choose it.
// The pages read the server's boards (cached as the API's are); moderation tells the server
// its boards changed.
void InstallWebRoutes(BoardServer& host, WebSide& web, std::function<UnixSeconds()> now);

// The cross-origin headers of an answer to /api/... or /replays/...: call it for every such
// answer (the server's post-routing handler).
void AddCorsHeaders(const WebSide& web, const httplib::Request& request,
                    httplib::Response& response);

// Whether the submission's address may submit now; when not, the answer is written (429 with
// Retry-After and a reason in JSON) and false returned.
bool AdmitSubmission(WebSide& web, const httplib::Request& request, httplib::Response& response);

}  // namespace pekorin
