// The part of the board's configuration file that the pages, the browsers' cross-origin calls,
// the rate limits and moderation read, from its `key = value` lines:
//
//   public_url = https://board.example.org        the board's own address, for watch links
//   browser_page = https://play.example.org/      the browser build's page
//   allowed_origins = https://play.example.org http://127.0.0.1:8080
//   submissions_burst = 10                        per address at once...
//   submissions_per_minute = 6                    ...and earned back each minute
//   limit_loopback = no                           whether 127.0.0.1 and ::1 are limited too
//   admin_token.alice = a-long-random-token-of-24-or-more-characters
//   admin_token = ...                             the same, for an administrator named "admin"
//
// Keys this part does not know are the rest of the board's; a value this part cannot use is
// an error naming its key, so that a mistyped limit never silently means "none".
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "boardweb/administrators.h"
#include "boardweb/cors.h"
#include "boardweb/pages.h"
#include "boardweb/rate_limit.h"
#include "os/result.h"

namespace pekorin::board {

struct WebConfig {
    PageSite site;
    std::vector<std::string> origins;
    RateLimitSettings submissions;
    std::vector<Administrator> administrators;
};

Result<WebConfig> ReadWebConfig(const std::map<std::string, std::string>& settings);

}  // namespace pekorin::board
