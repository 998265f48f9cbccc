// A whole game in process on the built bundle, as the season player plays it
// (tests/game/app/SeasonPlayer.h): a new game from the title's new-game
// window through fourteen game years, every race day played through its
// race, results and ceremony, to the ending, the score sheet and the
// carry-over list, with the weekly checks; nothing is painted. Reported:
// seconds_per_game (this thread's processor time, which the machine's other
// work moves little), race_days, and the peak resident memory after the
// opening year, after the first full game year and at the ending
// (growth_MB, the ending's less the first full year's, which must be 0).
// The game opens in April of its first year, and its first season opens
// races during the next year whose first race days set the peak once (a
// course's pictures and map of their own): the first full year is the
// first that holds every kind of race day the game will hold. The software
// GL driver runs without its rendering threads (LP_NUM_THREADS=0): nothing
// is drawn, and their own allocations, made whenever they are scheduled,
// would move the process's peak by a run of pages from one run to the next.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "SeasonPlayer.h"

namespace {

class BenchSeason : public SeasonPlayer {
  public:
    void TestBody() override {}
    using SeasonPlayer::SetUp;
    using SeasonPlayer::TearDown;
};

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

// The figures of the last run, said once as the program ends.
double gameSeconds = -1;
double growthMegabytes = 0;

void sayGoals() {
    if (gameSeconds < 0) return;
    std::printf("goal: a whole game of fourteen years with every race day <= 10 s: %.2f s of processor time\n",
                gameSeconds);
    std::printf("goal: peak memory at the ending = after the first full game year (growth_MB 0): %.3f MB\n",
                growthMegabytes);
}

void BM_WholeGameWithEveryRaceDay(benchmark::State& state) {
    setenv("PITWALL_BUILD_DIR", PITWALL_BENCH_BUILD_DIR, 0);
    setenv("LP_NUM_THREADS", "0", 0);
    double seconds = 0;
    int raceDays = 0;
    int weeks = 0;
    long long frames = 0;
    long afterOpeningYear = 0;
    long afterFirstYear = 0;
    long atTheEnding = 0;
    for (auto _ : state) {
        BenchSeason player;
        player.SetUp();
        player.onYearEnd = [&afterOpeningYear, &afterFirstYear](int year) {
            if (year == 0) afterOpeningYear = peakKilobytes();
            if (year == 1) afterFirstYear = peakKilobytes();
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
        const std::string faults = player.faults.empty() ? "" : player.faults.front();
        const int count = static_cast<int>(player.faults.size());
        player.TearDown();
        if (count > 0) {
            state.SkipWithError((std::to_string(count) + " faults, the first: " + faults).c_str());
            return;
        }
    }
    const double games = static_cast<double>(state.iterations());
    gameSeconds = seconds / games;
    growthMegabytes = static_cast<double>(atTheEnding - afterFirstYear) / 1024;
    state.counters["seconds_per_game"] = gameSeconds;
    state.counters["race_days"] = raceDays;
    state.counters["weeks"] = weeks;
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["peak_MB_opening_year"] = static_cast<double>(afterOpeningYear) / 1024;
    state.counters["peak_MB_first_full_year"] = static_cast<double>(afterFirstYear) / 1024;
    state.counters["peak_MB_ending"] = static_cast<double>(atTheEnding) / 1024;
    state.counters["growth_MB"] = growthMegabytes;
    state.SetLabel("seconds_per_game goal <= 10, growth_MB goal 0");
}

const bool registered = [] {
    std::atexit(sayGoals);
    return true;
}();

} // namespace

BENCHMARK(BM_WholeGameWithEveryRaceDay)->Unit(benchmark::kSecond)->Iterations(1);
