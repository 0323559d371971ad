// What the board's tests share: replays recorded from the golden scripts by the game itself,
// a folder of their own, and a board process on a free port of 127.0.0.1.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/sql_connection.h"

namespace pekorin::testing {

namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A folder removed with everything in it at the end.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "pekorin_board_XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

  private:
    fs::path path_;
};

// Runs a program to its end; its exit status, or -1 when a signal ended it.
inline int RunToEnd(const std::vector<std::string>& args) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0), dup2(null, 1), dup2(null, 2);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The replay of a golden script's session, as the game records it: the session starts
// from the shipped Rank.txt and level.txt, so a record there is a record in the replay.
inline std::string RecordGolden(const std::string& name) {
    static std::map<std::string, std::string> made;
    if (const auto found = made.find(name); found != made.end()) return found->second;
    const std::string script =
        std::string(PEKORIN_SOURCE_DIR) + "/tests/golden/" + name + ".script";
    std::string seed;
    std::istringstream lines(ReadBytes(script));
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("# seed: ", 0) == 0) seed = line.substr(8);
    TempFolder data;
    for (const char* item : {"Rank.txt", "level.txt"})
        fs::copy(fs::path(PEKORIN_SOURCE_DIR) / "assets" / item, data.path() / item);
    const std::string replay = data / "session.pkreplay";
    const int status = RunToEnd({PEKORIN_HEADLESS_EXE, "--data-dir", data.path().string() + "/",
                                 "--seed", seed, "--script", script, "--record", replay});
    if (status != 0 || !fs::exists(replay))
        throw std::runtime_error("the game did not record " + name);
    return made[name] = ReadBytes(replay);
}

inline std::string BenchReplay() {
    return ReadBytes(fs::path(PEKORIN_SOURCE_DIR) / "bench" / "hundred-41s.pkreplay");
}

// The text with its first line that starts with `prefix` replaced by `line`.
inline std::string WithLine(std::string text, const std::string& prefix, const std::string& line) {
    size_t at = text.rfind("\n" + prefix, text.find("\nevents\n"));
    if (at == std::string::npos) throw std::runtime_error("no line " + prefix);
    ++at;
    text.replace(at, text.find('\n', at) - at, line);
    return text;
}

// The game's data folder as the board finds it beside its executable in the build tree.
inline std::string BuildDataDir() {
    return fs::path(PEKORIN_BOARD_EXE).parent_path().string() + "/";
}

// Text and a number (GCC 12 warns wrongly of overlapping copies in "text" + std::to_string).
inline std::string Named(const char* prefix, int64_t n) {
    std::string text(prefix);
    text.append(std::to_string(n));
    return text;
}

// The libpq URL with another database's name in it.
inline std::string WithDatabase(const std::string& url, const std::string& name) {
    const size_t scheme = url.find("://");
    const size_t slash = url.find('/', scheme + 3);
    const size_t query = url.find('?', scheme + 3);
    std::string out = url.substr(0, std::min(slash, query)) + "/" + name;
    if (query != std::string::npos) out += url.substr(query);
    return out;
}

// A database of the test's own: a SQLite file in `folder`, or a new PostgreSQL database on
// the server PEKORIN_TEST_POSTGRES names, dropped at the end. `available` is false when the
// test asks for PostgreSQL and none is named.
class TestDatabase {
  public:
    TestDatabase(const std::string& kind, const TempFolder& folder) {
        if (kind == "sqlite") {
            url_ = "sqlite:" + folder / "board.sqlite";
            return;
        }
        const char* server = std::getenv("PEKORIN_TEST_POSTGRES");
        if (!server || !*server) return;
        server_ = server;
        static std::atomic<int> count{0};
        name_ = Named("pekorin_test_", getpid()) + Named("_", ++count);
        OpenPostgres(server_)->Script("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
        OpenPostgres(server_)->Script("CREATE DATABASE " + name_);
        url_ = WithDatabase(server_, name_);
    }
    ~TestDatabase() {
        if (name_.empty()) return;
        try {
            OpenPostgres(server_)->Script("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
    bool available() const { return !url_.empty(); }
    // For --database.
    const std::string& url() const { return url_; }

  private:
    std::string url_, server_, name_;
};

// pekorin-board on a free port of 127.0.0.1, stopped (SIGTERM) at the end.
class BoardProcess {
  public:
    BoardProcess(const std::vector<std::string>& args) {
        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("pipe failed");
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            close(out[0]), close(out[1]);
            std::vector<std::string> all = {PEKORIN_BOARD_EXE, "--listen", "127.0.0.1:0"};
            all.insert(all.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (const std::string& a : all) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(out[1]);
        out_ = out[0];
        // "pekorin-board: listening on http://127.0.0.1:PORT/ (KIND)"
        std::string line;
        while (line.find('\n') == std::string::npos) {
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, 30000) <= 0) break;
            char chunk[256];
            const ssize_t n = read(out_, chunk, sizeof chunk);
            if (n <= 0) break;
            line.append(chunk, static_cast<size_t>(n));
        }
        const size_t colon = line.rfind(':');
        if (line.find("listening on http://127.0.0.1:") == std::string::npos ||
            colon == std::string::npos)
            throw std::runtime_error("the board did not start: " + line);
        port_ = std::stoi(line.substr(colon + 1));
    }
    ~BoardProcess() { Stop(); }
    int port() const { return port_; }
    // Ends it as an operator would; its exit status.
    int Stop(int signal = SIGTERM) {
        if (pid_ <= 0) return status_;
        kill(pid_, signal);
        int status = 0;
        waitpid(pid_, &status, 0);
        close(out_);
        pid_ = -1;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return status_;
    }

  private:
    pid_t pid_ = -1;
    int out_ = -1;
    int port_ = 0;
    int status_ = -1;
};

}  // namespace pekorin::testing
