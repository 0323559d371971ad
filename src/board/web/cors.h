// Which other web pages may call the board from a browser: only the origins the board's
// configuration names (the browser build's page), each compared whole. A request from any
// other origin gets no Access-Control-Allow-Origin, so the browser keeps the answer from it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "boardweb/pages.h"

namespace pekorin::board {

class CorsPolicy {
  public:
    CorsPolicy() = default;
    // Origins as a browser sends them: "https://play.example.org", "http://127.0.0.1:8080".
    // Scheme and host compare without regard to case; a trailing slash is dropped. "null" and
    // "*" are never allowed: a page from a file or a sandbox has no address of its own.
    explicit CorsPolicy(const std::vector<std::string>& origins);

    bool Allows(std::string_view origin) const;

    // For an ordinary request (GET, POST) with this Origin header: the headers to add, none
    // when the origin is not allowed. Vary: Origin is always there, so that a cache keeps the
    // answers for each origin apart.
    HeaderList ResponseHeaders(std::string_view origin) const;

    // For a preflight (OPTIONS with Access-Control-Request-Method): the headers that let the
    // browser go on, or nullopt when the origin, the method or one of the headers asked for is
    // not allowed.
    std::optional<HeaderList> PreflightHeaders(std::string_view origin,
                                               std::string_view requestMethod,
                                               std::string_view requestHeaders) const;

  private:
    std::vector<std::string> origins_;
};

// The canonical form an origin is compared in; nullopt when it is not a plain
// scheme://host[:port] with scheme http or https.
std::optional<std::string> CanonicalOrigin(std::string_view origin);

}  // namespace pekorin::board
