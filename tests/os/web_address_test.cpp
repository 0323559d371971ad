/*
 * Tests the reading of web addresses, the lookup of headers in an HTTP answer and the system's
 * random bytes, each without any connection. The address tests run tables through ReadWebAddress:
 * one compares each part of the result, the other looks for a telling word in the error.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "os/http.h"
#include "os/random_bytes.h"

namespace pekorin {
namespace {

struct AddressCase {
    const char* text;
    const char* scheme;
    const char* host;
    int port;
    const char* path;
    const char* query;
};

TEST(WebAddress, TakesAnAddressApart) {
    // A missing port follows from the scheme, 80 or 443, and the scheme comes out in small
    // letters. A slash at the end of the path is dropped, so "/pekorin/" gives "/pekorin" and "/"
    // gives an empty path. An IPv6 host loses its brackets, and the query its question mark.
    const AddressCase cases[] = {
        {"http://127.0.0.1:8080", "http", "127.0.0.1", 8080, "", ""},
        {"https://board.example", "https", "board.example", 443, "", ""},
        {"HTTP://board.example/", "http", "board.example", 80, "", ""},
        {"https://board.example:8443/pekorin/", "https", "board.example", 8443, "/pekorin", ""},
        {"http://[::1]:9000/a/b?x=1&y=2", "http", "::1", 9000, "/a/b", "x=1&y=2"},
        {"http://h?q", "http", "h", 80, "", "q"},
    };
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.text);
        const Result<WebAddress> read = ReadWebAddress(c.text);
        ASSERT_TRUE(read) << read.error();
        EXPECT_EQ(read->scheme, c.scheme);
        EXPECT_EQ(read->host, c.host);
        EXPECT_EQ(read->port, c.port);
        EXPECT_EQ(read->path, c.path);
        EXPECT_EQ(read->query, c.query);
    }
}

TEST(WebAddress, RefusesWhatIsNoWebAddressSayingWhy) {
    // Ports run from 1 to 65535, so 0 and 65536 are refused. A colon with nothing after it is an
    // error too and does not fall back to the scheme's port.
    const std::pair<const char*, const char*> cases[] = {
        {"board.example", "http:// or https://"},
        {"ftp://board.example", "http:// or https://"},
        {"http://", "no host"},
        {"http://:80/", "no host"},
        {"http://h:0", "port"},
        {"http://h:65536", "port"},
        {"http://h:8x", "port"},
        {"http://h:", "port"},
        {"http://user@h/", "user name"},
        {"http://h/a b", "space"},
        {"http://h/\n", "control"},
        {"http://h/#top", "fragment"},
        {"http://[::1/", "unclosed"},
    };
    for (const auto& [text, why] : cases) {
        SCOPED_TRACE(text);
        const Result<WebAddress> read = ReadWebAddress(text);
        ASSERT_FALSE(read);
        EXPECT_NE(read.error().find(why), std::string::npos) << read.error();
    }
}

TEST(HttpAnswer, FindsAHeaderWhateverItsCase) {
    HttpAnswer answer;
    answer.headers = {{"Content-Type", "application/json"}, {"retry-after", "7"}};
    EXPECT_EQ(answer.Header("Retry-After"), "7");
    EXPECT_EQ(answer.Header("content-type"), "application/json");
    EXPECT_FALSE(answer.Header("X-Missing"));
}

TEST(SystemRandomBytes, GivesAsManyBytesAsAskedAndNeverTheSameTwice) {
    std::set<std::string> seen;
    // A set keeps equal strings once, so eight entries at the end mean eight different draws. With
    // 32 random bytes each, a repeat by chance is out of the question in practice.
    for (int i = 0; i < 8; ++i) {
        const Result<std::string> bytes = SystemRandomBytes(32);
        ASSERT_TRUE(bytes) << bytes.error();
        EXPECT_EQ(bytes->size(), 32u);
        seen.insert(*bytes);
    }
    EXPECT_EQ(seen.size(), 8u);
    // Too large a request is refused outright, not cut short, while a request for nothing succeeds
    // with an empty string.
    EXPECT_FALSE(SystemRandomBytes(257));
    const Result<std::string> none = SystemRandomBytes(0);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

}  // namespace
}  // namespace pekorin
