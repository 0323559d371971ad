// A record board of the tests' own on 127.0.0.1: it answers the submissions API from a
// script of answers, one after the other for each of its two requests, and keeps every
// request it was sent, so that a test sees both what the game sent and what it made of the
// answers.
#pragma once

#include <httplib.h>

#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace pekorin::testing {

struct FakeAnswer {
    FakeAnswer(int status = 200, std::string body = {}, std::string retryAfter = {},
               int delayMs = 0)
        : status(status),
          body(std::move(body)),
          retryAfter(std::move(retryAfter)),
          delayMs(delayMs) {}
    int status;
    std::string body;
    std::string retryAfter;  // empty: no Retry-After header
    int delayMs;             // before answering
};

struct SeenRequest {
    std::string method;
    std::string path;
    std::string body;
    // X-Pekorin-Name as the board reads it: cpp-httplib's server decodes %XX in a header's
    // value itself.
    std::string name;
    std::string key;    // X-Pekorin-Key
    std::string claim;  // X-Pekorin-Claim
};

// The name header as a board reads it: %XX is a byte, anything else is itself.
class FakeBoard {
  public:
    // Answers POST /PREFIX/api/submissions and GET /PREFIX/api/submissions/ID; once a script
    // runs out its last answer is given again.
    FakeBoard(std::vector<FakeAnswer> posts, std::vector<FakeAnswer> gets,
              const std::string& prefix = "")
        : posts_(posts.begin(), posts.end()), gets_(gets.begin(), gets.end()) {
        server_.set_tcp_nodelay(true);
        server_.Post(
            prefix + "/api/submissions",
            [this](const httplib::Request& q, httplib::Response& a) { Answer(q, a, posts_); });
        server_.Get(
            prefix + R"(/api/submissions/([^/]+))",
            [this](const httplib::Request& q, httplib::Response& a) { Answer(q, a, gets_); });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~FakeBoard() { Stop(); }
    FakeBoard(const FakeBoard&) = delete;
    FakeBoard& operator=(const FakeBoard&) = delete;

    void Stop() {
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }

    int Port() const { return port_; }
    std::string Url(const std::string& path = "") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    std::vector<SeenRequest> Seen() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return seen_;
    }

  private:
    void Answer(const httplib::Request& q, httplib::Response& a, std::deque<FakeAnswer>& script) {
        FakeAnswer answer;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            seen_.push_back({q.method, q.path, q.body, q.get_header_value("X-Pekorin-Name"),
                             q.get_header_value("X-Pekorin-Key"),
                             q.get_header_value("X-Pekorin-Claim")});
            if (script.empty()) {
                answer = {500, "{\"error\":\"nothing scripted\"}"};
            } else {
                answer = script.front();
                if (script.size() > 1) script.pop_front();
            }
        }
        if (answer.delayMs) std::this_thread::sleep_for(std::chrono::milliseconds(answer.delayMs));
        a.status = answer.status;
        if (!answer.retryAfter.empty()) a.set_header("Retry-After", answer.retryAfter);
        a.set_content(answer.body, "application/json");
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::deque<FakeAnswer> posts_;
    std::deque<FakeAnswer> gets_;
    std::vector<SeenRequest> seen_;
};

}  // namespace pekorin::testing
