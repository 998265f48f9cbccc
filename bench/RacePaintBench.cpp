// A painted race frame on the built bundle: twelve cars under way on the
// first circuit. Each round times two frames of the same race moment, in
// turns: the frame as the executable draws it (FrameBench.h: every pass of
// the game view, its composition into the view, the pad, flushed and
// finished), and the race form's own drawing alone (the world, the badges,
// the mini-map, the lap list and the racer cards, painted into a screen
// renderer and flushed). Reports ms_per_frame and cpu_ms_per_frame of the
// whole frame, own_ms_per_frame, and composition_ratio, the whole frame over
// the form's own drawing; the goal lines say the whole frame against 5 ms (a
// tenth of a frame) and the ratio against 1.15.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "FrameBench.h"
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
    // The whole frame, as the executable draws it.
    void wholeFrame() { framebench::drawExecutableFrame(enginetest::glHost(), *forms()); }
    // The race form's own drawing: painted into a screen renderer, the world into the race
    // image (the form leaves its recording for the view to draw), flushed.
    void ownDrawing() {
        HostViewTarget(enginetest::glHost()).beginFrame(getScreenWidth(), getScreenHeight());
        race()->paint(&g);
        app().offscreenGraphics->getRenderer()->flush(true);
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
    framebench::FrameTimes whole, own;
    for (auto _ : state) {
        const double before = whole.wallMs;
        whole.time([&] { bench.wholeFrame(); });
        state.SetIterationTime((whole.wallMs - before) / 1000.0);
        own.time([&] { bench.ownDrawing(); });
    }
    framebench::report(state, whole, own);
    state.counters["cars"] = bench.cars;
    framebench::setGoalLine("race 1", framebench::frameGoalLine("a whole race frame of twelve cars", whole));
    char line[240];
    std::snprintf(line, sizeof line,
                  "goal: the whole race frame <= 1.15x the race form's own drawing: %.2f (%.2f ms against "
                  "%.2f ms by the wall clock)",
                  whole.wallPerFrame() / std::max(own.wallPerFrame(), 1e-9), whole.wallPerFrame(),
                  own.wallPerFrame());
    framebench::setGoalLine("race 2", line);
    bench.stop();
}

BENCHMARK(BM_RaceFramePainted)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
