// A painted race frame on the built bundle: twelve cars under way on the
// first circuit, the world queued, sorted and drawn into the race image, the
// overlays (badges, mini-map, lap list, racer cards) into the game's
// renderer, both flushed by GL on the headless surface (software renderer).
// Reports ms_per_frame against its goal of 5 ms, a tenth of a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "RaceFixture.h"

namespace {

class BenchRace : public racefixture::RaceFixture {
  public:
    void TestBody() override {}
    // The rookie cup with the rivals of the first three entries: twelve
    // cars, the team's one among them, 100 steps into the race.
    void start() {
        setenv("PITWALL_BUILD_DIR", PITWALL_BENCH_BUILD_DIR, 0);
        SetUp();
        setClock([] { return 1234567890LL; });
        lineUp(1);
        EntryData* cup = app().entries.get(racefixture::kRookieCup);
        for (int entry = 1; entry <= 2; ++entry)
            for (const std::vector<int>& rival : app().entries.get(entry)->rivals)
                if (cup->rivals.size() < 11) cup->rivals.push_back(rival);
        raceDayOf(racefixture::kRookieCup);
        showRace();
        startByHand();
        frame();
        race()->setState(RaceForm::RACING);
        for (int i = 0; i < 100; ++i)
            race()->update();
        cars = static_cast<int>(race()->day.resultRows.size());
    }
    void stop() {
        setClock({});
        TearDown();
    }
    // One frame: the race form painted, then flushed by GL.
    void paintFrame() {
        enginetest::beginFrame();
        race()->paint(&g);
        screen.flush(false);
        screen.clear();
    }

    int cars = 0;
    GLRender screen;
    Graphics g{&screen};
};

void BM_RaceFramePainted(benchmark::State& state) {
    BenchRace bench;
    bench.start();
    std::chrono::duration<double, std::milli> spent{0};
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        bench.paintFrame();
        glFinish();
        spent += std::chrono::steady_clock::now() - begin;
    }
    state.counters["ms_per_frame"] =
        spent.count() / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["cars"] = bench.cars;
    state.SetLabel("ms_per_frame goal <= 5");
    bench.stop();
}

BENCHMARK(BM_RaceFramePainted)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
