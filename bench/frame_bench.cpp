// What one frame costs, with and without painting its play field. The hundred-critter
// match is the heaviest: every critter meets every other in the per-critter pass, and all
// hundred are drawn.
//   build/bench/pekorin_bench
//   valgrind --tool=callgrind build/bench/pekorin_bench --benchmark_filter=Hundred
//       --benchmark_min_time=0.01   (one line; instruction counts, repeatable)
#include <benchmark/benchmark.h>

#include "data_dir.h"
#include "fake_platform.h"
#include "present/catalogue.h"
#include "present/field_painter.h"

namespace pekorin {
namespace {

void RunMatchFrames(benchmark::State& bench, int item, int critters, bool paint) {
    testing::FakePlatform platform;
    const std::string data = testing::FreshDataDir("bench");
    Catalogue catalogue;
    catalogue.Load(data);
    FieldPainter painter(catalogue);
    TForm1 form(platform, data);
    form.FormCreate(42);
    form.game.Hand1.SetPosition(critters);
    form.DXTimer1Timer();
    form.DXDraw1MouseDown(1, 10, 20 + 117 * (item - 1) + 30);
    platform.keys[Key::Right] = true;
    int frame = 0;
    for (auto _ : bench) {
        // Back to a fresh match now and then, so the critters keep running about.
        if (++frame % 600 == 0) {
            form.SpeedButton1Click();
            form.DXDraw1MouseDown(1, 10, 20 + 117 * (item - 1) + 30);
        }
        platform.keys[Key::Up] = frame % 50 < 25;
        form.DXTimer1Timer();
        if (paint) painter.Paint(form.log.pictures);
        form.log.Clear();
    }
    bench.SetItemsProcessed(bench.iterations());
}

void BM_HundredCritterFrame(benchmark::State& bench) {
    RunMatchFrames(bench, 2, 10, true);
}
void BM_HundredCritterFrameUnpainted(benchmark::State& bench) {
    RunMatchFrames(bench, 2, 10, false);
}
void BM_OnePlayerFrame(benchmark::State& bench) {
    RunMatchFrames(bench, 1, 10, true);
}

BENCHMARK(BM_HundredCritterFrame);
BENCHMARK(BM_HundredCritterFrameUnpainted);
BENCHMARK(BM_OnePlayerFrame);

}  // namespace
}  // namespace pekorin

BENCHMARK_MAIN();
