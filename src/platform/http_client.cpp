/*
 * Sends one HTTP request and returns either the answer or a sentence saying why none came. The
 * preprocessor picks one of three LibraryClient classes, over cpp-httplib, over WinHTTP, or a stub
 * that refuses, and MakeSystemHttpClient hands it out as a plain HttpClient. In the two real ones,
 * Send parses the address, opens a fresh connection, sends, and copies status, headers and body
 * into an HttpAnswer. Between requests a client keeps nothing but its timeouts. Library errors
 * pass through WhyNoAnswer, which turns them into text for the player.
 */
#include "platform/http_client.h"

#if defined(PEKORIN_HTTPLIB)
#include <httplib.h>
#elif defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <winhttp.h>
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
        // The library reports a read that ran out of time with the same code as a broken
        // connection, so the text has to name both.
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
        // A colon in the host can only mean an IPv6 address, which needs brackets to keep its
        // colons apart from the port's: host ::1 with port 8080 becomes [::1]:8080.
        const bool v6 = to->host.find(':') != std::string::npos;
        const std::string origin = to->scheme + "://" + (v6 ? "[" + to->host + "]" : to->host) +
                                   ":" + std::to_string(to->port);
        httplib::Client client(origin);
        if (!client.is_valid()) return Failure{"cannot reach " + origin + " from this build"};
        client.set_connection_timeout(std::chrono::milliseconds(timeouts_.connectMs));
        client.set_read_timeout(std::chrono::milliseconds(timeouts_.readMs));
        // Sending shares the read limit; HttpTimeouts has no third value.
        client.set_write_timeout(std::chrono::milliseconds(timeouts_.readMs));
        // A small request goes out at once instead of waiting to be joined with more data.
        client.set_tcp_nodelay(true);
        // An answer says what it says; a redirect elsewhere would carry the player's key.
        client.set_follow_location(false);
        // Headers is a multimap, so a name given twice is sent twice.
        httplib::Headers headers;
        for (const HttpHeader& h : request.headers) headers.emplace(h.name, h.value);
        // A request line needs a path, so an empty one becomes a slash: an empty path with query
        // a=1 gives /?a=1.
        const std::string target = (to->path.empty() ? std::string("/") : to->path) +
                                   (to->query.empty() ? "" : "?" + to->query);
        // Only the POST branch passes on the body and its type; every other method takes the Get
        // branch.
        httplib::Result got =
            request.method == "POST"
                ? client.Post(target, headers, request.body,
                              request.contentType.empty() ? "application/octet-stream"
                                                          : request.contentType)
                : client.Get(target, headers);
        // Failure here means that no answer arrived. A status such as 404 or 500 is an answer and
        // goes back to the caller as one.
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

#elif defined(_WIN32)

// Windows' own client, WinHTTP: http, and https with the system's certificates.
std::wstring Wide(const std::string& text) {
    // The conversion call treats a length of zero as an error, so empty text is answered before
    // it.
    if (text.empty()) return {};
    // The first call only measures. As the length is passed explicitly, the count includes no
    // terminator, and the second call fills exactly n units.
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

// Measures and then fills, like Wide, in the other direction; Send uses it on the raw answer
// headers.
std::string Narrow(const std::wstring& text) {
    if (text.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), n,
                        nullptr, nullptr);
    return narrow;
}

// Owns one WinHTTP handle. These handles signal failure with null, not INVALID_HANDLE_VALUE, so
// null is what the destructor checks. Copying is deleted because two owners would close the same
// handle twice.
struct InternetHandle {
    HINTERNET h = nullptr;
    explicit InternetHandle(HINTERNET handle) : h(handle) {}
    ~InternetHandle() {
        if (h) WinHttpCloseHandle(h);
    }
    InternetHandle(const InternetHandle&) = delete;
    InternetHandle& operator=(const InternetHandle&) = delete;
};

std::string WhyNoAnswer(DWORD error, const WebAddress& to) {
    const std::string where = to.host + ":" + std::to_string(to.port);
    switch (error) {
        case ERROR_WINHTTP_CANNOT_CONNECT:
        case ERROR_WINHTTP_NAME_NOT_RESOLVED:
            return "cannot connect to " + where + " (is the board running, the network up?)";
        // WinHTTP has one code for all its time limits, so the text cannot say which step was too
        // slow.
        case ERROR_WINHTTP_TIMEOUT:
            return "the connection to " + where + " timed out";
        case ERROR_WINHTTP_SECURE_FAILURE:
        case ERROR_WINHTTP_SECURE_CHANNEL_ERROR:
        case ERROR_WINHTTP_SECURE_INVALID_CA:
        case ERROR_WINHTTP_SECURE_CERT_CN_INVALID:
        case ERROR_WINHTTP_SECURE_CERT_DATE_INVALID:
            return "no secure connection to " + where + " (its certificate was not trusted)";
        default:
            return "no answer from " + where + " (WinHTTP error " + std::to_string(error) + ")";
    }
}

class LibraryClient : public HttpClient {
  public:
    explicit LibraryClient(HttpTimeouts timeouts) : timeouts_(timeouts) {}

    Result<HttpAnswer> Send(const HttpRequest& request) override {
        const Result<WebAddress> to = ReadWebAddress(request.url);
        if (!to) return Failure{to.error()};
        // Reads GetLastError when called, so call it directly after the step that failed, before
        // another system call can replace the code. The text is built before the handles below are
        // closed on return.
        const auto failed = [&] { return Failure{WhyNoAnswer(GetLastError(), *to)}; };
        // The three handles depend on each other: session, connection, request. As locals they
        // close in reverse order on every return. The final 0 asks for synchronous use, so each
        // later call blocks until it is done.
        const InternetHandle session(WinHttpOpen(L"pekorin", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                                                 WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS,
                                                 0));
        if (!session.h) return failed();
        // The four limits are for resolving the name, connecting, sending and receiving, in that
        // order.
        WinHttpSetTimeouts(session.h, timeouts_.connectMs, timeouts_.connectMs, timeouts_.readMs,
                           timeouts_.readMs);
        const InternetHandle connection(WinHttpConnect(session.h, Wide(to->host).c_str(),
                                                       static_cast<INTERNET_PORT>(to->port), 0));
        if (!connection.h) return failed();
        const std::string target = (to->path.empty() ? std::string("/") : to->path) +
                                   (to->query.empty() ? "" : "?" + to->query);
        // The secure flag is what turns on TLS; the port number alone does not.
        const InternetHandle call(
            WinHttpOpenRequest(connection.h, Wide(request.method).c_str(), Wide(target).c_str(),
                               nullptr, WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                               to->scheme == "https" ? WINHTTP_FLAG_SECURE : 0));
        if (!call.h) return failed();
        // An answer says what it says; a redirect elsewhere would carry the player's key.
        DWORD noRedirects = WINHTTP_DISABLE_REDIRECTS;
        // Has to be set before the request is sent, since redirects are followed while the
        // response is being received.
        WinHttpSetOption(call.h, WINHTTP_OPTION_DISABLE_FEATURE, &noRedirects, sizeof noRedirects);
        std::string headers;
        for (const HttpHeader& h : request.headers) headers += h.name + ": " + h.value + "\r\n";
        // WinHTTP takes the content type as an ordinary header line. A POST gets one even with an
        // empty body.
        if (!request.body.empty() || request.method == "POST")
            headers += "Content-Type: " +
                       (request.contentType.empty() ? std::string("application/octet-stream")
                                                    : request.contentType) +
                       "\r\n";
        const std::wstring wideHeaders = Wide(headers);
        // A header length of -1 lets WinHTTP measure the null-terminated string itself. The body
        // goes along in the same call, so its length is also the total length. The response is
        // waited for only if sending succeeded.
        if (!WinHttpSendRequest(
                call.h, wideHeaders.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : wideHeaders.c_str(),
                static_cast<DWORD>(-1L), const_cast<char*>(request.body.data()),
                static_cast<DWORD>(request.body.size()), static_cast<DWORD>(request.body.size()),
                0) ||
            !WinHttpReceiveResponse(call.h, nullptr))
            return failed();
        HttpAnswer answer;
        DWORD status = 0;
        DWORD size = sizeof status;
        // The number flag delivers the status as a DWORD instead of text.
        if (!WinHttpQueryHeaders(call.h, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                                 WINHTTP_HEADER_NAME_BY_INDEX, &status, &size,
                                 WINHTTP_NO_HEADER_INDEX))
            return failed();
        answer.status = static_cast<int>(status);
        // The raw headers, "Name: value" a line after the status line.
        DWORD bytes = 0;
        // Called without a buffer, this fails on purpose and leaves the needed size in bytes, not
        // characters.
        WinHttpQueryHeaders(call.h, WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX,
                            WINHTTP_NO_OUTPUT_BUFFER, &bytes, WINHTTP_NO_HEADER_INDEX);
        if (bytes > 0) {
            std::wstring raw(bytes / sizeof(wchar_t), L'\0');
            if (WinHttpQueryHeaders(call.h, WINHTTP_QUERY_RAW_HEADERS_CRLF,
                                    WINHTTP_HEADER_NAME_BY_INDEX, raw.data(), &bytes,
                                    WINHTTP_NO_HEADER_INDEX)) {
                // After success the byte count no longer includes the terminator, so cutting to it
                // drops the trailing null.
                const std::string text = Narrow(raw.substr(0, bytes / sizeof(wchar_t)));
                // Starts at the first line break, which skips the status line. In "HTTP/1.1 200
                // OK", at is 15, so the first header begins at 17. After the last break, end is
                // npos, the rest is taken as one line and the loop stops.
                for (size_t at = text.find("\r\n"); at != std::string::npos;) {
                    const size_t end = text.find("\r\n", at + 2);
                    const std::string line = text.substr(at + 2, end - at - 2);
                    // Splits at the first colon only: "X: a:b" gives X and a:b. The blank line
                    // that ends the headers has no colon and is skipped.
                    if (const size_t colon = line.find(':'); colon != std::string::npos) {
                        const size_t value = line.find_first_not_of(' ', colon + 1);
                        answer.headers.push_back({line.substr(0, colon), value == std::string::npos
                                                                             ? ""
                                                                             : line.substr(value)});
                    }
                    at = end;
                }
            }
        }
        // Collects the body piece by piece until zero bytes are available, which marks its end. A
        // failure on the way discards what was read, so a partial body is never passed off as an
        // answer.
        for (;;) {
            DWORD available = 0;
            if (!WinHttpQueryDataAvailable(call.h, &available)) return failed();
            if (available == 0) break;
            const size_t at = answer.body.size();
            answer.body.resize(at + available);
            DWORD read = 0;
            if (!WinHttpReadData(call.h, answer.body.data() + at, available, &read))
                return failed();
            // Trims to what really arrived: with 10 bytes held, 8 available and 5 read, the size
            // goes to 18 and then to 15.
            answer.body.resize(at + read);
        }
        return answer;
    }

  private:
    HttpTimeouts timeouts_;
};

#else

class LibraryClient : public HttpClient {
  public:
    // Accepts the timeouts only so that the factory below compiles unchanged for all three
    // variants.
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
