// The part of the board's configuration file that the pages, the browsers' cross-origin calls,
// the rate limits and moderation read. The file is INI-like:
//
//   [board]
//   public_url = https://board.example.org
//   web_url = https://play.example.org/
//   origins = https://play.example.org http://127.0.0.1:8080
//   [limits]
//   submissions_burst = 10
//   submissions_per_minute = 6
//   [administrators]
//   alice = a-long-random-token-of-24-or-more-characters
//
// Keys and sections this part does not know are left to the rest of the board; a value this
// part cannot use is an error naming its line, so a mistyped limit never silently means
// "none".
#pragma once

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

Result<WebConfig> ParseWebConfig(std::string_view text);

}  // namespace pekorin::board
