// Work that need not hold up a frame (writing a record's replay): beside the game on a
// thread of its own where the system has threads, at once where it has none (a browser page
// built without workers), so that the callers read the same everywhere.
#pragma once

#include <functional>
#include <thread>
#include <vector>

namespace pekorin {

// Whether work handed to BackgroundWork runs beside the caller.
bool SystemHasThreads();

class BackgroundWork {
  public:
    BackgroundWork() = default;
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;
    // Waits for whatever is still running.
    ~BackgroundWork();

    // Runs `work` beside the caller, or before returning where there are no threads. The work
    // catches its own errors: one that escapes ends the program, as it would on a thread.
    void Run(std::function<void()> work);
    // Returns once every work handed to Run so far has ended.
    void Wait();

  private:
    std::vector<std::thread> running_;
};

}  // namespace pekorin
