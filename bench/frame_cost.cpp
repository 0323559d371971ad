// What one frame of the hundred-critter match costs, in instructions, next to a plain copy
// of the whole 845 × 637 client area, all in one run so that the two are measured alike:
//   valgrind --tool=callgrind --callgrind-out-file=OUT build/bench/pekorin_frame_cost
// writes one dump per part (OUT.1 painted, OUT.2 copy, OUT.3 unpainted, OUT.4 painted whole);
// bench/frame_cost.sh runs it and prints the figures. "Painted" paints as the window does,
// only where a frame's pictures differ from the frame before; "painted whole" paints the
// whole field every frame, as a frame where every critter changes its picture does. Outside
// valgrind it prints wall-clock times and the allocations per unpainted frame.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "data_dir.h"
#include "fake_platform.h"
#include "present/catalogue.h"
#include "present/field_painter.h"

namespace {

std::atomic<long> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace pekorin {
namespace {

constexpr int kFrameWidth = 845, kFrameHeight = 637;

// A hundred-critter match, the player walking right and up and down, as the frame
// benchmark plays it.
struct Match {
    testing::FakePlatform platform;
    std::string data = testing::FreshDataDir("frame-cost");
    Catalogue catalogue;
    std::unique_ptr<FieldPainter> painter;
    std::unique_ptr<TForm1> form;
    int frame = 0;

    Match() {
        catalogue.Load(data);
        painter = std::make_unique<FieldPainter>(catalogue);
        form = std::make_unique<TForm1>(platform, data);
        form->FormCreate(42);
        form->game.Hand1.SetPosition(10);
        form->DXTimer1Timer();
        Restart();
        platform.keys[Key::Right] = true;
    }
    void Restart() {
        form->SpeedButton1Click();
        form->DXDraw1MouseDown(1, 10, 20 + 117 + 30);
        frame = 0;
    }
    void Step(bool paint, bool whole = false) {
        platform.keys[Key::Up] = ++frame % 50 < 25;
        form->DXTimer1Timer();
        if (whole) painter->Forget();
        if (paint) painter->Paint(form->log.pictures);
        form->log.Clear();
    }
};

__attribute__((noinline)) void Frames(Match& m, int frames, bool paint, bool whole = false) {
    for (int i = 0; i < frames; ++i) m.Step(paint, whole);
}

__attribute__((noinline)) void Copies(std::vector<uint32_t>& to, const std::vector<uint32_t>& from,
                                      int copies) {
    for (int i = 0; i < copies; ++i) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
        // The copy must not be dropped as unused.
        asm volatile("" : : "r"(to.data()) : "memory");
    }
}

double Since(std::chrono::steady_clock::time_point start, int count) {
    const std::chrono::duration<double, std::micro> spent =
        std::chrono::steady_clock::now() - start;
    return spent.count() / count;
}

}  // namespace
}  // namespace pekorin

int main(int argc, char** argv) {
    using namespace pekorin;
    const int frames = argc > 1 ? std::atoi(argv[1]) : 500;
    if (frames <= 0) {
        std::fprintf(stderr, "usage: %s [FRAMES]\n", argv[0]);
        return 2;
    }
    Match match;
    std::vector<uint32_t> from(kFrameWidth * kFrameHeight, 0x123456), to(from.size());
    Frames(match, 10, true);  // the pictures and the copy's pages touched once
    Copies(to, from, 1);

    match.Restart();
    CALLGRIND_ZERO_STATS;
    auto start = std::chrono::steady_clock::now();
    Frames(match, frames, true);
    const double painted = Since(start, frames);
    CALLGRIND_DUMP_STATS_AT("painted");

    start = std::chrono::steady_clock::now();
    Copies(to, from, frames);
    const double copied = Since(start, frames);
    CALLGRIND_DUMP_STATS_AT("copy");

    match.Restart();
    CALLGRIND_ZERO_STATS;
    const long allocatedBefore = allocations.load();
    start = std::chrono::steady_clock::now();
    Frames(match, frames, false);
    const double unpainted = Since(start, frames);
    const long allocated = allocations.load() - allocatedBefore;
    CALLGRIND_DUMP_STATS_AT("unpainted");

    match.Restart();
    CALLGRIND_ZERO_STATS;
    start = std::chrono::steady_clock::now();
    Frames(match, frames, true, true);
    const double whole = Since(start, frames);
    CALLGRIND_DUMP_STATS_AT("painted whole");

    std::printf(
        "%d frames: painted %.1f us (whole %.1f us), copy of %d x %d %.1f us, unpainted %.1f us "
        "a frame; %.1f allocations a frame unpainted\n",
        frames, painted, whole, kFrameWidth, kFrameHeight, copied, unpainted,
        static_cast<double>(allocated) / frames);
    return 0;
}
