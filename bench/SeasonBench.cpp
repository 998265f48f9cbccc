// A whole game in process on the built bundle, as the season player plays it
// (tests/game/app/SeasonPlayer.h): a new game from the title's new-game
// window through fourteen game years, every race day played through its
// race, results and ceremony, to the ending, the score sheet and the
// carry-over list, with the weekly checks; nothing is painted. The season
// player's balance report of the game is printed first. Reported:
// seconds_per_game (this thread's processor time, which the machine's other
// work moves little) against its goal (10 s for every 871,000 frames),
// race_days, frames, and the peak resident memory after the
// first game year and at the ending (growth_MB, their difference, which must
// be 0). The software GL driver runs without its rendering threads and its
// shader cache on disk (LP_NUM_THREADS=0, MESA_SHADER_CACHE_DISABLE): nothing
// is drawn after the title, and the cache's thread, which writes whenever it
// is scheduled, moved the peak by 128 KB at a different week of each run.
//
// BM_YearAndAHalfByTouch plays the same seeded game by taps alone (the
// player's touch mode, every deed of it included) through its first 72
// weeks, the frames before its taps painted, and reports
// touch_actions_missing (the player's actions that no touch area offered:
// goal 0), race_days, taps and seconds (processor time).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>

#include "SeasonPlayer.h"

namespace {

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The goal's processor time for a game of so many frames: 10 s for the
// 871,000 frames of the sample game before its race days grew to the
// length of its laps, and as much again for as many frames more.
constexpr double kGoalSeconds = 10;
constexpr double kGoalFrames = 871000;

// The figures of the last run, said once as the program ends.
double gameSeconds = -1;
double gameFrames = 0;
double growthMegabytes = 0;
int touchActionsMissing = -1;

void sayGoals() {
    if (gameSeconds >= 0) {
        std::printf(
            "goal: a whole game of fourteen years with every race day <= %.1f s (10 s for every 871,000 "
            "frames; %.0f frames): %.2f s of processor time\n",
            kGoalSeconds * gameFrames / kGoalFrames, gameFrames, gameSeconds);
        std::printf("goal: peak memory at the ending = after the first game year (growth_MB 0): %.3f MB\n",
                    growthMegabytes);
    }
    if (touchActionsMissing >= 0)
        std::printf("goal: a year and a half by taps alone with no action a tap cannot do (0): %d\n",
                    touchActionsMissing);
}

void setUpEnvironment() {
    setenv("PITWALL_BUILD_DIR", PITWALL_BENCH_BUILD_DIR, 0);
    setenv("LP_NUM_THREADS", "0", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
}

void BM_WholeGameWithEveryRaceDay(benchmark::State& state) {
    setUpEnvironment();
    double seconds = 0;
    int raceDays = 0;
    int weeks = 0;
    long long frames = 0;
    long afterFirstYear = 0;
    long atTheEnding = 0;
    for (auto _ : state) {
        auto run = std::make_unique<SeasonRun>();
        SeasonRun& player = *run;
        player.onYearEnd = [&afterFirstYear](int year) {
            if (year == 0) afterFirstYear = peakKilobytes();
        };
        const double start = threadSeconds();
        player.startNewGame(7);
        while (player.playWeek()) {
        }
        player.finish();
        seconds += threadSeconds() - start;
        atTheEnding = peakKilobytes();
        raceDays = player.raceDays;
        weeks = player.weeks;
        frames = player.framesRun;
        std::printf("%s", player.balanceReport().c_str());
        for (const std::string& f : player.faults)
            std::printf("fault: %s\n", f.c_str());
        const std::string faults = player.faults.empty() ? "" : player.faults.front();
        const int count = static_cast<int>(player.faults.size());
        run.reset();
        if (count > 0) {
            state.SkipWithError((std::to_string(count) + " faults, the first: " + faults).c_str());
            return;
        }
    }
    const double games = static_cast<double>(state.iterations());
    gameSeconds = seconds / games;
    gameFrames = static_cast<double>(frames);
    growthMegabytes = static_cast<double>(atTheEnding - afterFirstYear) / 1024;
    state.counters["seconds_per_game"] = gameSeconds;
    state.counters["race_days"] = raceDays;
    state.counters["weeks"] = weeks;
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["peak_MB_year1"] = static_cast<double>(afterFirstYear) / 1024;
    state.counters["peak_MB_ending"] = static_cast<double>(atTheEnding) / 1024;
    state.counters["growth_MB"] = growthMegabytes;
    state.counters["goal_seconds"] = kGoalSeconds * static_cast<double>(frames) / kGoalFrames;
    state.SetLabel("seconds_per_game goal <= goal_seconds (10 s for every 871,000 frames), growth_MB goal 0");
}

void BM_YearAndAHalfByTouch(benchmark::State& state) {
    setUpEnvironment();
    double seconds = 0;
    int raceDays = 0;
    int taps = 0;
    long long frames = 0;
    std::string firstMissing;
    decltype(SeasonPlayer::done) done{};
    for (auto _ : state) {
        auto run = std::make_unique<SeasonRun>();
        SeasonRun& player = *run;
        player.byTouch = true;
        player.everyDeed = true;
        const double start = threadSeconds();
        player.startNewGame(7);
        while (player.weeks < 72 && player.playWeek()) {
        }
        seconds += threadSeconds() - start;
        raceDays = player.raceDays;
        taps = player.taps;
        frames = player.framesRun;
        done = player.done;
        touchActionsMissing = static_cast<int>(player.touchActionsMissing.size());
        firstMissing = player.touchActionsMissing.empty() ? "" : player.touchActionsMissing.front();
        const std::string faults = player.faults.empty() ? "" : player.faults.front();
        const int count = static_cast<int>(player.faults.size());
        run.reset();
        if (count > 0) {
            state.SkipWithError((std::to_string(count) + " faults, the first: " + faults).c_str());
            return;
        }
    }
    state.counters["touch_actions_missing"] = touchActionsMissing;
    state.counters["race_days"] = raceDays;
    state.counters["taps"] = taps;
    // The deeds done by taps.
    const char* const deeds[] = {"entered",    "developed",    "hired",         "sponsors",      "researched",
                                 "fitted",     "renewed",      "improved_part", "improved_body", "painted",
                                 "dismantled", "saved_loaded", "released",      "sold"};
    static_assert(std::size(deeds) == std::tuple_size_v<decltype(done)>);
    for (size_t d = 0; d < done.size(); ++d)
        state.counters[deeds[d]] = done[d];
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["seconds"] = seconds / static_cast<double>(state.iterations());
    state.SetLabel(firstMissing.empty() ? "touch_actions_missing goal 0" : "first missing: " + firstMissing);
}

const bool registered = [] {
    std::atexit(sayGoals);
    return true;
}();

} // namespace

BENCHMARK(BM_WholeGameWithEveryRaceDay)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_YearAndAHalfByTouch)->Unit(benchmark::kSecond)->Iterations(1);
