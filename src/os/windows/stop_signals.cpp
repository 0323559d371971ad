#include "os/stop_signals.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "wide.h"

namespace pekorin {

namespace {

std::atomic<int> gStopRequests{0};
std::atomic<bool> gEndStandardInput{false};
HANDLE gMainThread = nullptr;

// Ctrl+C and Ctrl+Break count a stop like SIGINT. Closing the console, logging off and
// shutting down end the process as soon as this handler returns, so it waits there (the
// system allows about five seconds) while the game saves and ends by itself.
BOOL WINAPI CountStopRequest(DWORD event) {
    gStopRequests.fetch_add(1);
    if (gEndStandardInput.load() && gMainThread) CancelSynchronousIo(gMainThread);
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT)
        Sleep(4500);
    return TRUE;
}

constexpr auto kWatchInterval = std::chrono::milliseconds(20);

}  // namespace

void CatchStopSignals(bool endStandardInput) {
    // A read of standard input that waits for a line is cancelled on the main thread.
    if (!gMainThread)
        DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &gMainThread,
                        0, FALSE, DUPLICATE_SAME_ACCESS);
    gEndStandardInput.store(endStandardInput);
    SetConsoleCtrlHandler(CountStopRequest, TRUE);
}

void ReleaseStopSignals() {
    SetConsoleCtrlHandler(CountStopRequest, FALSE);
}

int StopRequests() {
    return gStopRequests.load();
}

// Windows delivers no signal into the modal call's thread, so nothing is held off here;
// only the watcher that ends the game while the box still waits is needed.
void RunModal(const std::function<void()>& modal, const std::function<int()>& stopRequests,
              const std::function<void()>& endNow) {
    std::mutex ending;
    std::atomic<bool> done{false};
    const int before = stopRequests();
    std::thread watcher([&] {
        while (!done.load()) {
            if (stopRequests() != before) {
                std::lock_guard<std::mutex> lock(ending);
                if (!done.load()) endNow();
                return;
            }
            std::this_thread::sleep_for(kWatchInterval);
        }
    });
    struct Finish {
        std::mutex& ending;
        std::atomic<bool>& done;
        std::thread& watcher;
        ~Finish() {
            {
                std::lock_guard<std::mutex> lock(ending);
                done.store(true);
            }
            watcher.join();
        }
    } finish{ending, done, watcher};
    modal();
}

}  // namespace pekorin
