/*
 * Checks that Wait returns only once each closure given to Run has finished, that destroying a
 * BackgroundWork waits the same way, and that Run leaves the caller's thread exactly where
 * SystemHasThreads says it can.
 */
#include "os/background.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace pekorin {
namespace {

TEST(BackgroundWork, EveryWorkHasEndedOnceWaitReturns) {
    BackgroundWork work;
    std::atomic<int> done{0};
    // The second round shows that one object takes new work after a Wait: the count goes from 16
    // to 32.
    for (int round = 1; round <= 2; ++round) {
        for (int i = 0; i < 16; ++i) work.Run([&] { ++done; });
        work.Wait();
        EXPECT_EQ(done.load(), 16 * round);
    }
}

TEST(BackgroundWork, ItsEndWaitsForWhatStillRuns) {
    std::vector<int> written(8, 0);
    {
        BackgroundWork work;
        for (size_t i = 0; i < written.size(); ++i) work.Run([&written, i] { written[i] = 1; });
    }
    EXPECT_EQ(written, std::vector<int>(8, 1));
}

TEST(BackgroundWork, RunsBesideTheCallerWhereThereAreThreads) {
    const std::thread::id caller = std::this_thread::get_id();
    std::thread::id ranOn;
    BackgroundWork work;
    work.Run([&] { ranOn = std::this_thread::get_id(); });
    work.Wait();
    if (SystemHasThreads())
        EXPECT_NE(ranOn, caller);
    else
        EXPECT_EQ(ranOn, caller);
}

}  // namespace
}  // namespace pekorin
