// SIGINT and SIGTERM end the game in order, scores saved, in the window and headless,
// also while a modal box is up.
#pragma once

#include <functional>

namespace pekorin {

// From now on the two signals only count a stop request; Release puts the defaults back.
// With endStandardInput (the headless runner reading its script through a pipe) a stop
// also ends standard input and interrupts a read that waits on it, so that a stop that
// comes just before the pipe is read again does not wait for the next line for ever.
void CatchStopSignals(bool endStandardInput = false);
void ReleaseStopSignals();
// How many stop signals arrived so far.
int StopRequests();

// Runs a call that blocks the calling thread until the user answers (a modal box). Stop
// signals are held off the calling thread meanwhile: an X connection whose wait they
// interrupt dies. A stop asked for meanwhile (stopRequests grows) runs endNow at once from
// a watcher thread while the call still waits, so the game can save and end without the
// user's answer; endNow is meant to end the process. RunModal returns once modal has
// returned and endNow, if it started, has returned too.
void RunModal(const std::function<void()>& modal, const std::function<int()>& stopRequests,
              const std::function<void()>& endNow);

}  // namespace pekorin
