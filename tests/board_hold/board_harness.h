// A real pekorin-board for the tests that prove it holds: on 127.0.0.1 on a port that stays
// its own across restarts, in a folder of its own, on SQLite or (with PEKORIN_TEST_POSTGRES)
// on a fresh PostgreSQL database; stopped, or killed with SIGKILL together with its workers,
// and started again on the same folder and database. Also replays that play as the golden
// ones do in other bytes, and the API's calls as the tests make them.
#pragma once

#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "board_fixture.h"
#include "runner/json_value.h"

namespace pekorin::testing {

namespace fs = std::filesystem;

// A port nobody listens on now. The board binds it a moment later; the kernel does not hand
// out the same ephemeral port again that soon.
inline int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("bind failed");
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// Runs a shell command, returning its exit status.
inline int RunShell(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The stores every test of the board runs against; PostgreSQL's are skipped unless
// PEKORIN_TEST_POSTGRES names a server.
inline const std::vector<std::string>& StoreKinds() {
    static const std::vector<std::string> kinds = {"sqlite", "postgresql"};
    return kinds;
}

struct BoardSettings {
    std::string database;  // for --database; empty: SQLite in the folder
    int workers = 2;
    std::string config;  // the configuration file's text
    std::vector<std::string> extraArguments;
};

class RestartableBoard {
  public:
    RestartableBoard(fs::path folder, BoardSettings settings)
        : folder_(std::move(folder)), settings_(std::move(settings)), port_(FreePort()) {
        fs::create_directories(folder_);
        WriteBytes(folder_ / "test-board.conf", settings_.config);
    }
    ~RestartableBoard() {
        if (pid_ > 0) Kill9();
    }
    RestartableBoard(const RestartableBoard&) = delete;
    RestartableBoard& operator=(const RestartableBoard&) = delete;

    int port() const { return port_; }
    pid_t pid() const { return pid_; }
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // Starts the board and waits until it answers.
    void Start(std::chrono::seconds patience = std::chrono::seconds(60)) {
        std::vector<std::string> arguments = {PEKORIN_BOARD_EXE,
                                              "--folder",
                                              folder_.string(),
                                              "--listen",
                                              "127.0.0.1:" + std::to_string(port_),
                                              "--workers",
                                              std::to_string(settings_.workers),
                                              "--config",
                                              (folder_ / "test-board.conf").string()};
        if (!settings_.database.empty()) {
            arguments.push_back("--database");
            arguments.push_back(settings_.database);
        }
        for (const std::string& extra : settings_.extraArguments) arguments.push_back(extra);
        const std::string log = (folder_ / "board.log").string();
        // The child reopens its output: what this process has not written yet would be
        // written twice.
        std::fflush(nullptr);
        pid_ = fork();
        if (pid_ < 0) throw std::runtime_error("fork failed");
        if (pid_ == 0) {
            // No PR_SET_PDEATHSIG: it fires when the *thread* that forked ends, and a test may
            // restart the board from a thread that ends before the board should.
            // Its own process group, so that a kill reaches its workers too, as a real crash
            // of the machine would.
            setpgid(0, 0);
            if (!std::freopen(log.c_str(), "a", stdout) || !std::freopen(log.c_str(), "a", stderr))
                _exit(126);
            std::vector<char*> argv;
            for (std::string& argument : arguments) argv.push_back(argument.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        setpgid(pid_, pid_);
        const auto end = std::chrono::steady_clock::now() + patience;
        while (std::chrono::steady_clock::now() < end) {
            httplib::Client client("127.0.0.1", port_);
            client.set_connection_timeout(1);
            if (auto answer = client.Get("/api/boards/solo?period=all");
                answer && answer->status == 200)
                return;
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                throw std::runtime_error("the board ended at start: " + ReadBytes(log));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        throw std::runtime_error("the board did not answer within its patience");
    }

    // SIGKILL to the board and its workers at once: nothing of theirs runs after it.
    void Kill9() {
        if (pid_ <= 0) return;
        kill(-pid_, SIGKILL);
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    // An orderly stop; the exit status.
    int Stop() {
        if (pid_ <= 0) return -1;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    bool Running() {
        if (pid_ <= 0) return false;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        return true;
    }

    std::unique_ptr<httplib::Client> Client() const {
        auto client = std::make_unique<httplib::Client>("127.0.0.1", port_);
        client->set_connection_timeout(2);
        client->set_read_timeout(30);
        return client;
    }

    std::string Log() const { return ReadBytes(folder_ / "board.log"); }
    const fs::path& folder() const { return folder_; }

  private:
    fs::path folder_;
    BoardSettings settings_;
    int port_;
    pid_t pid_ = -1;
};

// ---- replays ----

inline std::string Base64Encode(std::string_view bytes) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const uint32_t v = static_cast<uint8_t>(bytes[i]) << 16 |
                           static_cast<uint8_t>(bytes[i + 1]) << 8 |
                           static_cast<uint8_t>(bytes[i + 2]);
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    if (i < bytes.size()) {
        uint32_t v = static_cast<uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

inline std::string Base64Decode(std::string_view text) {
    std::string out;
    uint32_t v = 0;
    int bits = 0;
    for (const char c : text) {
        int d;
        if (c >= 'A' && c <= 'Z')
            d = c - 'A';
        else if (c >= 'a' && c <= 'z')
            d = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            d = c - '0' + 52;
        else if (c == '+')
            d = 62;
        else if (c == '/')
            d = 63;
        else
            continue;
        v = v << 6 | static_cast<uint32_t>(d);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((v >> bits) & 0xff);
        }
    }
    return out;
}

// The value of a replay's header line ("rank-txt …"), and the replay with it replaced.
inline std::string HeaderValue(const std::string& replay, const std::string& key) {
    const size_t at = replay.find("\n" + key + " ");
    if (at == std::string::npos) return {};
    const size_t start = at + key.size() + 2;
    return replay.substr(start, replay.find('\n', start) - start);
}

inline std::string WithHeader(const std::string& replay, const std::string& key,
                              const std::string& value) {
    const size_t at = replay.find("\n" + key + " ");
    if (at == std::string::npos) throw std::runtime_error("no " + key + " line");
    const size_t start = at + key.size() + 2;
    return replay.substr(0, start) + value + replay.substr(replay.find('\n', start));
}

// A replay that plays exactly as `replay` does, in other bytes: its starting Rank.txt has the
// lowest two hundred-critter places changed (they are below any score a test makes, so the
// match and its score are the same; only the fingerprint of the starting file differs).
inline std::string Variant(const std::string& replay, int n) {
    std::string rank = Base64Decode(HeaderValue(replay, "rank-txt"));
    // The tenth and ninth places of the hundred-critter table: "80\r\n50\r\n0\r\n".
    const std::string places = "\r\n80\r\n50\r\n0\r\n";
    const size_t at = rank.find(places);
    if (at == std::string::npos) throw std::runtime_error("unexpected starting Rank.txt");
    const int ninth = 51 + n / 49 % 29, tenth = 1 + n % 49;
    rank.replace(at, places.size(),
                 "\r\n" + std::to_string(ninth) + "\r\n" + std::to_string(tenth) + "\r\n0\r\n");
    if (n >= 49 * 29) throw std::runtime_error("too many variants asked");
    return WithHeader(replay, "rank-txt", Base64Encode(rank));
}

// ---- the API ----

struct Answer {
    int status = 0;  // 0: no answer (the board was down)
    std::string body;
    httplib::Headers headers;
};

inline Answer Ask(httplib::Result result) {
    if (!result) return {};
    return {result->status, result->body, result->headers};
}

inline Answer Submit(httplib::Client& client, const std::string& replay, const std::string& name,
                     const std::string& key, httplib::Headers extra = {}) {
    httplib::Headers headers = {{"X-Pekorin-Name", name}, {"X-Pekorin-Key", key}};
    headers.insert(extra.begin(), extra.end());
    return Ask(client.Post("/api/submissions", headers, replay, "application/octet-stream"));
}

inline JsonValue Json(const std::string& text) {
    auto value = JsonValue::Parse(text);
    if (!value.ok()) throw std::runtime_error("not JSON: " + value.error() + ": " + text);
    return *value;
}

// A player key of the form the game makes: 43 characters of base64url.
inline std::string PlayerKey(uint64_t n) {
    std::mt19937_64 random(n * 7919 + 1);
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string key;
    for (int i = 0; i < 43; ++i) key += kAlphabet[random() % 64];
    return key;
}

// Polls a submission until it is no longer pending; its last answer.
inline JsonValue WaitForVerdict(httplib::Client& client, int64_t id,
                                std::chrono::seconds patience = std::chrono::seconds(120)) {
    const auto end = std::chrono::steady_clock::now() + patience;
    while (true) {
        const Answer answer = Ask(client.Get("/api/submissions/" + std::to_string(id)));
        if (answer.status == 200) {
            JsonValue json = Json(answer.body);
            if (json["status"].String() != "pending") return json;
        }
        if (std::chrono::steady_clock::now() > end)
            throw std::runtime_error("submission " + std::to_string(id) + " still pending");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

}  // namespace pekorin::testing
