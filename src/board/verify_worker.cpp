#include "board/verify_worker.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <thread>

namespace pekorin {

namespace {

// Enough for any verdict line: a proof is a few hundred bytes per record.
constexpr size_t kLongestAnswer = size_t{1} << 20;

class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

  private:
    int fd_;
};

struct Pipe {
    Descriptor read, write;
};

Pipe MakePipe() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error(std::strerror(errno));
    return Pipe{Descriptor(fds[0]), Descriptor(fds[1])};
}

Verdict Failed(std::string why) {
    return Verdict::Refuse(Refusal::CheckFailed, "the replay could not be checked: " + why);
}

}  // namespace

int RunVerifyWorker(const VerifyLimits& limits, const std::optional<Claim>& claim) {
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const size_t n = std::fread(buffer, 1, sizeof buffer, stdin);
        bytes.append(buffer, n);
        if (bytes.size() > limits.maxBytes) break;  // VerifyReplay refuses it
        if (n < sizeof buffer) break;
    }
    Result<Verdict> verdict = VerifyReplay(bytes, limits, claim);
    if (!verdict) {
        std::fprintf(stderr, "pekorin-board: %s\n", verdict.error().c_str());
        return 1;
    }
    const std::string line = VerdictJson(*verdict) + "\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

std::vector<std::string> WorkerArguments(const VerifyLimits& limits,
                                         const std::optional<Claim>& claim) {
    std::vector<std::string> args = {"--verify-worker", "--max-frames",
                                     std::to_string(limits.maxFrames), "--max-bytes",
                                     std::to_string(limits.maxBytes)};
    if (!limits.dataDir.empty()) {
        args.push_back("--data-dir");
        args.push_back(limits.dataDir);
    }
    if (claim) {
        args.push_back("--claim");
        args.push_back(claim->mode + " " + std::to_string(claim->score));
    }
    return args;
}

Verdict VerifyInWorker(const std::vector<std::string>& command, std::string_view bytes,
                       const VerifyLimits& limits) {
    if (command.empty()) return Failed("no worker program");
    // A worker that ends before it has read the whole replay closes the pipe under our
    // write: that must be an error to handle, not a signal that ends the board.
    static const bool pipeSignalIgnored = (::signal(SIGPIPE, SIG_IGN), true);
    (void)pipeSignalIgnored;
    Pipe in = MakePipe(), out = MakePipe();
    // Everything the child needs is made before the fork: after it, in a process with other
    // threads, only calls that take no lock are safe.
    std::vector<char*> argv;
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const Descriptor devNull(::open("/dev/null", O_WRONLY | O_CLOEXEC));
    const rlimit cpu{static_cast<rlim_t>(limits.cpuSeconds),
                     static_cast<rlim_t>(limits.cpuSeconds)};
    const rlimit memory{static_cast<rlim_t>(limits.memoryBytes),
                        static_cast<rlim_t>(limits.memoryBytes)};
    const rlimit noCore{0, 0};

    const pid_t pid = ::fork();
    if (pid < 0) return Failed(std::string("no worker could be started: ") + std::strerror(errno));
    if (pid == 0) {
        // dup2 leaves the copies open across exec; every other descriptor of ours closes.
        if (::dup2(in.read.get(), 0) < 0 || ::dup2(out.write.get(), 1) < 0) ::_exit(127);
        if (devNull.get() >= 0) ::dup2(devNull.get(), 2);
        ::setrlimit(RLIMIT_CPU, &cpu);
#ifndef PEKORIN_NO_ADDRESS_LIMIT
        ::setrlimit(RLIMIT_AS, &memory);
#else
        (void)memory;
#endif
        ::setrlimit(RLIMIT_CORE, &noCore);
        // A group of its own: the kill below reaches whatever it started. And it ends with
        // the board, even one killed outright.
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    in.read.Close();
    out.write.Close();

    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(limits.wallSeconds);
    size_t sent = 0;
    std::string answer;
    bool timedOut = false, tooLong = false;
    // Writing and reading together: a worker that answers before it has read everything
    // (a refusal from the header) must not leave us blocked on a full pipe.
    ::fcntl(in.write.get(), F_SETFL, O_NONBLOCK);
    if (bytes.empty()) in.write.Close();
    while (true) {
        pollfd fds[2];
        nfds_t count = 0;
        fds[count++] = {out.read.get(), POLLIN, 0};
        if (in.write.get() >= 0) fds[count++] = {in.write.get(), POLLOUT, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        const int ready = ::poll(fds, count, static_cast<int>(std::min<long long>(left, 1000)));
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) continue;
        if (count > 1 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t n = ::write(in.write.get(), bytes.data() + sent, bytes.size() - sent);
            if (n > 0) sent += static_cast<size_t>(n);
            if ((n < 0 && errno != EAGAIN && errno != EINTR) || sent == bytes.size())
                in.write.Close();
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            char buffer[4096];
            const ssize_t n = ::read(out.read.get(), buffer, sizeof buffer);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (n <= 0) break;  // the worker closed its end: it is ending
            answer.append(buffer, static_cast<size_t>(n));
            if (answer.size() > kLongestAnswer) {
                tooLong = true;
                break;
            }
        }
    }
    in.write.Close();
    out.read.Close();
    // A worker that closed its output may still linger: it too has only until the deadline.
    const Descriptor exitWatch(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
    int status = 0;
    for (bool killed = false;;) {
        if ((timedOut || tooLong) && !killed) {
            ::kill(-pid, SIGKILL);
            ::kill(pid, SIGKILL);
            killed = true;
        }
        const pid_t ended = ::waitpid(pid, &status, killed ? 0 : WNOHANG);
        if (ended == pid || (ended < 0 && errno != EINTR)) break;
        if (ended == 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now())
                                  .count();
            if (left <= 0) {
                timedOut = true;
            } else if (exitWatch.get() >= 0) {
                // Woken the moment it ends.
                pollfd p{exitWatch.get(), POLLIN, 0};
                ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 1000)));
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    }

    if (timedOut)
        return Verdict::Refuse(Refusal::TooCostly, "checking the replay took longer than the " +
                                                       std::to_string(limits.wallSeconds) +
                                                       " s this board allows");
    if (WIFSIGNALED(status)) {
        const int sig = WTERMSIG(status);
        if (sig == SIGXCPU || sig == SIGKILL)
            return Verdict::Refuse(Refusal::TooCostly,
                                   "checking the replay took more than the " +
                                       std::to_string(limits.cpuSeconds) +
                                       " s of processor time this board allows");
        return Failed(std::string("the checking process was ended by signal ") +
                      std::to_string(sig) + " (" + strsignal(sig) + ")");
    }
    const bool exited = WIFEXITED(status);
    if (tooLong) return Failed("the checking process said too much");
    const size_t end = answer.find('\n');
    if (!exited || WEXITSTATUS(status) != 0 || end == std::string::npos) {
        // Out of memory shows as an allocation that failed: the game's exception, status 1.
        if (exited && WEXITSTATUS(status) != 0 && answer.empty())
            return Verdict::Refuse(
                Refusal::CheckFailed,
                "the replay could not be checked: the checking process failed "
                "(status " +
                    std::to_string(WEXITSTATUS(status)) + "; it may have needed more than the " +
                    std::to_string(limits.memoryBytes >> 20) + " MiB of memory this board allows)");
        return Failed("the checking process gave no verdict");
    }
    Result<Verdict> verdict = ParseVerdictJson(std::string_view(answer).substr(0, end));
    if (!verdict) return Failed("the checking process's answer is unreadable: " + verdict.error());
    return *verdict;
}

}  // namespace pekorin
