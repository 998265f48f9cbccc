// The race without a screen: twelve racers (two of the player's team) on the
// longest of the four sample circuits, a race of three laps set up afresh for each batch
// of frames, stepped frame by frame. Reported: race frames a second and the
// time of one racer's frame, both by the thread's processor time, so that
// other work on the machine does not count. The race runs on one thread. The goal line
// says the frames a second against 20,000.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "core/GlobalObjects.h"
#include "game/data/AppData.h"
#include "game/race/RaceCore.h"
#include "tests/game/race/RaceField.h"

namespace {

constexpr int kRacers = 12;
constexpr int kFramesPerRace = 1500;
constexpr int kSampleCircuits = 4;

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The game state of a new game record, the small race field and the longest
// of the sample circuits as the race's map.
std::unique_ptr<Map> setUpRaceDay(AppData& g) {
    setenv("PITWALL_SOURCE_DIR", PITWALL_SOURCE, 0);
    g.resetSettings();
    g.gameRecord = AppData::newGameRecord();
    g.resetLedger();
    racefield::loadTables(g, kRacers - 2, 3);
    racefield::lineUp(g, 2);
    racefield::loadSampleChips(g);
    std::unique_ptr<Map> longest;
    for (int c = 0; c < kSampleCircuits; ++c) {
        std::unique_ptr<Map> map = racefield::useCourse(g, racefield::sampleCourse(c));
        if (longest == nullptr || map->courseLength > longest->courseLength) {
            longest = std::move(map);
        }
    }
    g.map = longest.get();
    return longest;
}

void BM_RaceFrames(benchmark::State& state) {
    AppData& g = *AppData::getInstance();
    const std::unique_ptr<Map> map = setUpRaceDay(g);
    RaceCore core;
    long long seed = 1;
    long long frames = 0;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Cars as good as new: every race wears them down.
        racefield::lineUp(g, 2);
        core.setUp(seed++);
        state.ResumeTiming();
        const double start = threadSeconds();
        for (int f = 0; f < kFramesPerRace; ++f) {
            benchmark::DoNotOptimize(core.step());
        }
        seconds += threadSeconds() - start;
        frames += kFramesPerRace;
    }
    const double perSecond = static_cast<double>(frames) / seconds;
    state.counters["frames_per_second"] = perSecond;
    // Said once as the program ends, with the goals of the other benches.
    static double lastPerSecond = -1;
    if (lastPerSecond < 0)
        std::atexit([] {
            std::printf("goal: race frames a second with twelve racers >= 20000: %.0f by the thread's processor "
                        "time\n",
                        lastPerSecond);
        });
    lastPerSecond = perSecond;
    state.counters["ns_per_racer_frame"] = seconds * 1e9 / static_cast<double>(frames * kRacers);
    state.counters["course_length"] = map->courseLength;
    g.map = nullptr;
    g.clearHumans();
}
BENCHMARK(BM_RaceFrames)->Unit(benchmark::kMillisecond);

} // namespace
