/*
 * Picks a session's seed, opens its trace and runs its frames. With no trace asked for, the stream
 * and writer stay null, and both Open and Flush report success.
 */
#include "app/session.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>

#include "game/form.h"

namespace pekorin {

uint32_t SessionSeed(const Options& options) {
    if (options.seed) return *options.seed;
    const auto now = std::chrono::system_clock::now().time_since_epoch().count();
    // Folds the upper half of the clock's count into the lower before the cast discards it.
    return static_cast<uint32_t>(now ^ (now >> 32));
}

bool TraceOutput::Open(const std::optional<std::string>& where, std::string& error) {
    if (!where) return true;
    if (*where == "-") {
        out_ = &std::cout;
    } else {
        file_.open(*where, std::ios::binary | std::ios::trunc);
        if (!file_) {
            error = "cannot write the trace " + *where + ": " + std::strerror(errno);
            return false;
        }
        out_ = &file_;
    }
    writer_ = std::make_unique<TraceWriter>(*out_, width_);
    return true;
}

bool TraceOutput::Flush() {
    if (!out_) return true;
    out_->flush();
    return static_cast<bool>(*out_);
}

void FrameClock::RunFrame(const std::function<void(int64_t)>& afterFrame) {
    form_.RunFrame();
    ++framesRun_;
    // The count has already gone up, so the first frame is passed as 1.
    if (afterFrame) afterFrame(framesRun_);
    if (trace_)
        trace_->WriteFrame(form_, framesRun_);
    else
        form_.log.Clear();
}

}  // namespace pekorin
