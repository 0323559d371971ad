#include "os/stop_signals.h"

#include <fcntl.h>
#include <pthread.h>
#if !defined(__EMSCRIPTEN__)
#include <sys/prctl.h>
#endif
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <mutex>

#include "os/stopping.h"

namespace pekorin {

namespace {

std::atomic<int> gStopRequests{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler counts with it");

extern "C" void CountStopRequest(int) {
    gStopRequests.fetch_add(1);
}

extern "C" void CountStopRequestAndEndInput(int) {
    gStopRequests.fetch_add(1);
    const int saved = errno;
    const int nothing = open("/dev/null", O_RDONLY);
    if (nothing >= 0) {
        dup2(nothing, STDIN_FILENO);
        close(nothing);
    }
    errno = saved;
}

void SetStopHandler(void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// SDL shows its X11 box in a forked child. A box forked while a modal call runs goes with
// its parent: an orphaned box would stay on the screen after the game ended without it.
std::atomic<int> gModalDepth{0};
pid_t gForkingParent = 0;

extern "C" void NoteForkingParent() {
    gForkingParent = getpid();
}

extern "C" void ChildDiesWithParent() {
    if (gModalDepth.load() == 0) return;
#if !defined(__EMSCRIPTEN__)  // a page forks nothing
    prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
    if (getppid() != gForkingParent) _exit(1);  // the parent ended before that took hold
}

}  // namespace

void CatchStopSignals(bool endStandardInput) {
    // Interrupted system calls restart, as the window's libraries expect, unless the point
    // is to interrupt the read of standard input.
    if (endStandardInput)
        SetStopHandler(CountStopRequestAndEndInput, 0);
    else
        SetStopHandler(CountStopRequest, SA_RESTART);
    // Signals held off survive exec: a stop that came while whoever started us held them
    // off is taken now, and one held off for good would leave the game unstoppable.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    pthread_sigmask(SIG_UNBLOCK, &stops, nullptr);
}

void ReleaseStopSignals() {
    SetStopHandler(SIG_DFL, 0);
}

int StopRequests() {
    return gStopRequests.load();
}

void RunModal(const std::function<void()>& modal, const std::function<int()>& stopRequests,
              const std::function<void()>& endNow) {
    static std::once_flag forkHandlers;
    std::call_once(forkHandlers,
                   [] { pthread_atfork(NoteForkingParent, nullptr, ChildDiesWithParent); });
    sigset_t previous;
    WatchWhileModal(
        modal, stopRequests, endNow,
        [&] {
            sigset_t stops;
            sigemptyset(&stops);
            sigaddset(&stops, SIGINT);
            sigaddset(&stops, SIGTERM);
            pthread_sigmask(SIG_BLOCK, &stops, &previous);
            gModalDepth.fetch_add(1);
        },
        [&] {
            gModalDepth.fetch_sub(1);
            pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        });
}

}  // namespace pekorin
