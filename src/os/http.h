// Requests to a web server (the record board) through an interface, so that tests, the
// builds without a network library and the browser page can each put their own client in
// its place. The system's client is made above the seam, where its library is linked.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "os/result.h"

namespace pekorin {

struct HttpHeader {
    std::string name;
    std::string value;
};

struct HttpRequest {
    std::string method;  // "GET", "POST"
    // The whole address: "http://host:port/path?query".
    std::string url;
    std::vector<HttpHeader> headers;
    std::string body;
    std::string contentType;
};

struct HttpAnswer {
    int status = 0;
    std::vector<HttpHeader> headers;
    std::string body;
    // A header's value, its name in any case; nothing when the answer has none.
    std::optional<std::string> Header(std::string_view name) const;
};

class HttpClient {
  public:
    virtual ~HttpClient() = default;
    // The server's answer, whatever its status; a failure only when no answer came (no
    // connection, one broken or timed out, an address the client cannot reach), saying why.
    virtual Result<HttpAnswer> Send(const HttpRequest& request) = 0;
};

// An address taken apart: "https://board.example:8443/pekorin" gives https,
// board.example, 8443 and "/pekorin".
struct WebAddress {
    std::string scheme;  // "http" or "https"
    std::string host;
    int port = 0;       // the scheme's own when the address names none
    std::string path;   // "" or starting with '/', never ending with one
    std::string query;  // after '?', without it
};

// An http or https address with a host, a port from 1 to 65535 when it names one, and no
// user name, fragment, space or control character; else why not.
Result<WebAddress> ReadWebAddress(std::string_view text);

}  // namespace pekorin
