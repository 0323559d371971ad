#include "platform/http_client.h"

#if defined(PEKORIN_HTTPLIB)
#include <httplib.h>
#endif

namespace pekorin {

namespace {

#if defined(PEKORIN_HTTPLIB)

std::string WhyNoAnswer(httplib::Error error, const WebAddress& to) {
    const std::string where = to.host + ":" + std::to_string(to.port);
    switch (error) {
        case httplib::Error::Connection:
            return "cannot connect to " + where + " (is the board running, the network up?)";
        case httplib::Error::ConnectionTimeout:
            return "no connection to " + where + " in time";
        case httplib::Error::Read:
            return "the connection to " + where +
                   " broke or timed out while waiting for the answer";
        case httplib::Error::Write:
            return "the connection to " + where + " broke while sending";
        case httplib::Error::SSLConnection:
        case httplib::Error::SSLServerVerification:
            return "no secure connection to " + where + " (its certificate was not trusted)";
        case httplib::Error::SSLLoadingCerts:
            return "the system's certificates cannot be read for https";
        default:
            return "no answer from " + where + " (" + httplib::to_string(error) + ")";
    }
}

class LibraryClient : public HttpClient {
  public:
    explicit LibraryClient(HttpTimeouts timeouts) : timeouts_(timeouts) {}

    Result<HttpAnswer> Send(const HttpRequest& request) override {
        const Result<WebAddress> to = ReadWebAddress(request.url);
        if (!to) return Failure{to.error()};
        const bool v6 = to->host.find(':') != std::string::npos;
        const std::string origin = to->scheme + "://" + (v6 ? "[" + to->host + "]" : to->host) +
                                   ":" + std::to_string(to->port);
        httplib::Client client(origin);
        if (!client.is_valid()) return Failure{"cannot reach " + origin + " from this build"};
        client.set_connection_timeout(std::chrono::milliseconds(timeouts_.connectMs));
        client.set_read_timeout(std::chrono::milliseconds(timeouts_.readMs));
        client.set_write_timeout(std::chrono::milliseconds(timeouts_.readMs));
        client.set_tcp_nodelay(true);
        // An answer says what it says; a redirect elsewhere would carry the player's key.
        client.set_follow_location(false);
        httplib::Headers headers;
        for (const HttpHeader& h : request.headers) headers.emplace(h.name, h.value);
        const std::string target = (to->path.empty() ? std::string("/") : to->path) +
                                   (to->query.empty() ? "" : "?" + to->query);
        httplib::Result got =
            request.method == "POST"
                ? client.Post(target, headers, request.body,
                              request.contentType.empty() ? "application/octet-stream"
                                                          : request.contentType)
                : client.Get(target, headers);
        if (!got) return Failure{WhyNoAnswer(got.error(), *to)};
        HttpAnswer answer;
        answer.status = got->status;
        for (const auto& [name, value] : got->headers) answer.headers.push_back({name, value});
        answer.body = std::move(got->body);
        return answer;
    }

  private:
    HttpTimeouts timeouts_;
};

#else

class LibraryClient : public HttpClient {
  public:
    explicit LibraryClient(HttpTimeouts) {}
    Result<HttpAnswer> Send(const HttpRequest&) override {
        return Failure{"this build of the game has no network client"};
    }
};

#endif

}  // namespace

std::unique_ptr<HttpClient> MakeSystemHttpClient(HttpTimeouts timeouts) {
    return std::make_unique<LibraryClient>(timeouts);
}

}  // namespace pekorin
