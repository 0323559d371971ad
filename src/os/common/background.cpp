#include "os/background.h"

#include <utility>

namespace pekorin {

bool SystemHasThreads() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A thread started there fails at run time: the page has no workers to run it on.
    return false;
#else
    return true;
#endif
}

BackgroundWork::~BackgroundWork() {
    Wait();
}

void BackgroundWork::Run(std::function<void()> work) {
    if (!SystemHasThreads()) {
        work();
        return;
    }
    running_.emplace_back(std::move(work));
}

void BackgroundWork::Wait() {
    for (std::thread& t : running_) t.join();
    running_.clear();
}

}  // namespace pekorin
