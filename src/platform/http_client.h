// The system's HTTP client for the record board: cpp-httplib, https through OpenSSL; on
// Windows, WinHTTP. A build with neither (another cross build) has a client that says so
// for every request.
#pragma once

#include <memory>

#include "os/http.h"

namespace pekorin {

struct HttpTimeouts {
    int connectMs = 5000;
    // Between two pieces of an answer, and for sending the request.
    int readMs = 15000;
};

std::unique_ptr<HttpClient> MakeSystemHttpClient(HttpTimeouts timeouts = {});

}  // namespace pekorin
