// Running part of a test in a forked child: as another user, in a mount namespace of its
// own, or to be killed. The child reports through a pipe; its own gtest checks would go
// unseen, so it only writes what it found and the parent judges.
#pragma once

#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace pekorin::testing {

// Exit status of a child that could not set up what it needs: the test is skipped.
constexpr int kChildCannot = 77;

struct ChildResult {
    int status = -1;  // the exit status, or -1 when it did not exit by itself
    std::string report;
};

inline void WriteReport(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

// Runs body(fd) in a child that ends with body's result, and collects what it writes to fd.
// A child still running after `deadline` is killed: a hang fails rather than blocking the
// suite.
inline ChildResult RunInChild(const std::function<int(int fd)>& body,
                              std::chrono::seconds deadline = std::chrono::seconds(120)) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        close(fds[0]);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int status = body(fds[1]);
        _exit(status);
    }
    close(fds[1]);
    ChildResult result;
    const auto end = std::chrono::steady_clock::now() + deadline;
    bool killed = false;
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        pollfd p{fds[0], POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(std::max<int64_t>(left.count(), 0)));
        if (ready == 0) {
            kill(pid, SIGKILL);
            killed = true;
            break;
        }
        char chunk[4096];
        const ssize_t n = read(fds[0], chunk, sizeof chunk);
        if (n <= 0) break;
        result.report.append(chunk, static_cast<size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.status = !killed && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace pekorin::testing
