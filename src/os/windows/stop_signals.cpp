#include "os/stop_signals.h"

#include <atomic>

#include "os/stopping.h"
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
    WatchWhileModal(
        modal, stopRequests, endNow, [] {}, [] {});
}

}  // namespace pekorin
