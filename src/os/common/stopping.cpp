#include "os/stopping.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "os/background.h"

namespace pekorin {

namespace {

constexpr auto kWatchInterval = std::chrono::milliseconds(20);

}  // namespace

void WatchWhileModal(const std::function<void()>& modal, const std::function<int()>& stopRequests,
                     const std::function<void()>& endNow, const std::function<void()>& holdOff,
                     const std::function<void()>& letThrough) {
    // Without threads nothing can watch beside the call; there a modal call (a browser's own
    // box) holds the whole page, signals included, until it is answered.
    if (!SystemHasThreads()) {
        holdOff();
        struct LetThrough {
            const std::function<void()>& letThrough;
            ~LetThrough() { letThrough(); }
        } after{letThrough};
        modal();
        return;
    }
    // Held by the watcher while endNow runs, so the caller does not go on beside it once the
    // user answers at that same moment.
    std::mutex ending;
    std::atomic<bool> done{false};
    const int before = stopRequests();

    // Started before anything is held off, so that the watcher itself can take what the
    // calling thread no longer does (a process-wide signal goes to a thread that does not
    // hold it off).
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

    holdOff();
    // Also when modal throws: the watcher is stopped and what was held off is let through.
    struct Finish {
        std::mutex& ending;
        std::atomic<bool>& done;
        std::thread& watcher;
        const std::function<void()>& letThrough;
        ~Finish() {
            {
                std::lock_guard<std::mutex> lock(ending);
                done.store(true);
            }
            watcher.join();
            letThrough();
        }
    } finish{ending, done, watcher, letThrough};
    modal();
}

}  // namespace pekorin
