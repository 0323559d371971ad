// Inside the os library: what RunModal does on every system. The system's part is only
// what it must hold off around the modal call.
#pragma once

#include <functional>

namespace pekorin {

// Runs `modal` while a watcher thread, started before `holdOff` runs, calls endNow as soon
// as stopRequests() grows. `letThrough` undoes `holdOff` after the watcher has stopped, also
// when `modal` throws.
void WatchWhileModal(const std::function<void()>& modal, const std::function<int()>& stopRequests,
                     const std::function<void()>& endNow, const std::function<void()>& holdOff,
                     const std::function<void()>& letThrough);

}  // namespace pekorin
