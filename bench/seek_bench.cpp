// What seeking in a replay costs: the slowest seek (one restoring a snapshot and running a
// whole stretch after it) and the memory the snapshots of an hour would hold.
// Usage: pekorin_seek_bench [REPLAY] [SNAPSHOT_EVERY]   (defaults: bench/hundred-41s.pkreplay, 200)
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game/form.h"
#include "game/snapshot.h"
#include "runner/session.h"
#include "runner/trace.h"
#include "tape/replay_file.h"

using namespace pekorin;

namespace {

double Ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : PEKORIN_SOURCE_DIR "/bench/hundred-41s.pkreplay";
    const int64_t every = argc > 2 ? std::stoll(argv[2]) : 200;
    Result<Replay> replay = ReadReplayFile(path);
    if (!replay) {
        std::fprintf(stderr, "%s\n", replay.error().c_str());
        return 2;
    }
    SessionParts parts;
    parts.appDir = PEKORIN_ASSET_DIR;
    parts.seed = replay->seed;
    parts.scripted = true;
    parts.replay = &*replay;
    parts.width = GivenWidth;
    parts.snapshotEvery = every;
    Session session(std::move(parts));
    session.Start();

    using Clock = std::chrono::steady_clock;
    auto t = Clock::now();
    const int64_t end = session.SeekToEnd();
    const double first = Ms(Clock::now() - t);

    // From the end back to the frame before each snapshot: each restores one snapshot and
    // runs every - 1 frames, the most a seek runs once the snapshots are kept.
    double worst = 0;
    int64_t worstFrame = 0;
    for (int64_t target = every - 1; target < end; target += every) {
        session.SeekToEnd();
        t = Clock::now();
        session.SeekTo(target);
        const double ms = Ms(Clock::now() - t);
        if (ms > worst) worst = ms, worstFrame = target;
    }

    // The largest game of the replay: the snapshot's bytes, and what a copy holds on the heap.
    size_t largestBytes = 0;
    int64_t largestAt = 0;
    for (int64_t frame = 1; frame <= end; frame += 10) {
        session.SeekTo(frame);
        const size_t bytes = SaveGame(session.Form().game).size();
        if (bytes > largestBytes) largestBytes = bytes, largestAt = frame;
    }
    session.SeekTo(largestAt);
    constexpr int kCopies = 100;
    const size_t heapBefore = mallinfo2().uordblks;
    std::vector<std::unique_ptr<Game>> copies;
    for (int i = 0; i < kCopies; ++i) copies.push_back(std::make_unique<Game>(session.Form().game));
    const double perCopy = static_cast<double>(mallinfo2().uordblks - heapBefore) / kCopies;
    copies.clear();

    const double hourSnapshots = 3600.0 * 1000 / kTickMs / static_cast<double>(every);
    std::printf("replay %s: %lld frames, a snapshot every %lld frames (%zu kept)\n", path.c_str(),
                static_cast<long long>(end), static_cast<long long>(every),
                session.SnapshotCount());
    std::printf("first run to the end, keeping snapshots: %.1f ms\n", first);
    std::printf("slowest seek (to frame %lld): %.2f ms\n", static_cast<long long>(worstFrame),
                worst);
    std::printf(
        "largest game at frame %lld (%d critters): snapshot bytes %zu, a Game copy %.0f "
        "bytes on the heap (sizeof %zu)\n",
        static_cast<long long>(largestAt), session.Form().game.state.CritterCount(), largestBytes,
        perCopy, sizeof(Game));
    std::printf("one hour: %.0f snapshots = %.1f MB as copies (%.1f MB as snapshot bytes)\n",
                hourSnapshots, hourSnapshots * perCopy / 1e6,
                hourSnapshots * static_cast<double>(largestBytes) / 1e6);
    session.Finish();
    return 0;
}
