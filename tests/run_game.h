// Running the executable as a test, a bot or a replay would: its standard input and output
// on pipes, its errors in a file, in a data folder of its own.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace pekorin::testing {

namespace fs = std::filesystem;

// A fresh directory holding copies of whatever of the shipped data exists beside the
// executable, so that a run may rewrite Rank.txt without touching the build.
inline std::string DataDirForTests() {
    std::string pattern = (fs::temp_directory_path() / "pekorin_headless_XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    const fs::path assets = PEKORIN_ASSET_DIR;
    for (const char* item : {"img", "snd", "bgm", "Rank.txt", "level.txt"}) {
        if (fs::exists(assets / item))
            fs::copy(assets / item, fs::path(pattern) / item, fs::copy_options::recursive);
    }
    return pattern + "/";
}

inline void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A variable the game is started with: set to value, or unset when value is null.
struct EnvChange {
    const char* name;
    const char* value;
};

// The executable with its standard input and output on pipes and its errors in a file.
class Process {
  public:
    explicit Process(const std::vector<std::string>& args, const std::vector<EnvChange>& env = {}) {
        errPath_ = (fs::temp_directory_path() /
                    ("pekorin_err_" + std::to_string(getpid()) + "_" + std::to_string(++count_)))
                       .string();
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe failed");
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            const int err = open(errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(err, 2);
            close(in[0]), close(in[1]), close(out[0]), close(out[1]), close(err);
            for (const EnvChange& e : env) e.value ? setenv(e.name, e.value, 1) : unsetenv(e.name);
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>(PEKORIN_EXE));
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(PEKORIN_EXE, argv.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        in_ = in[1];
        out_ = out[0];
    }
    ~Process() {
        CloseInput();
        if (out_ >= 0) close(out_);
        if (pid_ > 0) Wait();
        fs::remove(errPath_);
    }

    void Send(const std::string& text) {
        ASSERT_EQ(write(in_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    void CloseInput() {
        if (in_ >= 0) close(in_);
        in_ = -1;
    }
    void Signal(int signal) { kill(pid_, signal); }

    // The next line of standard output; false at its end. A hung run fails rather than
    // blocking the whole test suite.
    bool ReadLine(std::string& line) {
        while (true) {
            const size_t end = buffer_.find('\n');
            if (end != std::string::npos) {
                line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return true;
            }
            pollfd p{out_, POLLIN, 0};
            if (poll(&p, 1, 120000) <= 0) {
                ADD_FAILURE() << "no output from the game";
                kill(pid_, SIGKILL);  // so that waiting for its end ends
                return false;
            }
            char chunk[65536];
            const ssize_t n = read(out_, chunk, sizeof chunk);
            if (n <= 0) {
                EXPECT_EQ(buffer_, "") << "a line cut short at the end of the output";
                return false;
            }
            buffer_.append(chunk, static_cast<size_t>(n));
        }
    }
    std::vector<std::string> ReadAllLines() {
        std::vector<std::string> lines;
        std::string line;
        while (ReadLine(line)) lines.push_back(line);
        return lines;
    }
    int Wait() {
        if (pid_ > 0) {
            int status = 0;
            waitpid(pid_, &status, 0);
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            pid_ = -1;
        }
        return status_;
    }
    std::string Errors() const { return ReadFile(errPath_); }

  private:
    static inline int count_ = 0;
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    int status_ = -1;
    std::string buffer_;
    std::string errPath_;
};

struct RunResult {
    int status = -1;
    std::vector<std::string> output;
    std::string errors;
};

inline RunResult RunGame(const std::vector<std::string>& args,
                         const std::vector<EnvChange>& env = {}) {
    Process p(args, env);
    p.CloseInput();
    RunResult r;
    r.output = p.ReadAllLines();
    r.status = p.Wait();
    r.errors = p.Errors();
    return r;
}

}  // namespace pekorin::testing
