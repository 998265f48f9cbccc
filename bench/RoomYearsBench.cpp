// The whole game of fourteen years in the room, headless: a new game of a
// small team, then the room step (one clock advance of 432 ticks each) until
// the last week of the last year. Every completed week writes the durable
// autosave, so the save folder lives on tmpfs (/dev/shm) when there is one.
// Reported: game weeks per second, and the peak resident memory after the
// first year and after the fourteenth (which must not grow with the years).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/GlobalObjects.h"
#include "core/UserDefaults.h"
#include "game/data/AppData.h"
#include "game/screens/RoomForm.h"
#include "tests/game/data/TableRows.h"

namespace {

constexpr int kStepsPerWeek = 200;
constexpr int kWeeks = 14 * 12 * 4;

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

std::string saveFolder() {
    const std::string base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    char pattern[256];
    std::snprintf(pattern, sizeof pattern, "%s/pitwall-room-bench-XXXXXX", base.c_str());
    return mkdtemp(pattern) != nullptr ? pattern : base;
}

void load(AppData& g, const char* file, const std::vector<std::string>& rows) {
    g.loadTable(String(file), tableLines(rows));
}

// The tables of a small world and a new game in slot 0.
void newGame(AppData& g) {
    std::vector<std::string> events;
    for (int id = 0; id <= 273; ++id)
        events.push_back(EventRow{.id = std::to_string(id)}.line());
    load(g, "events.txt", events);
    load(g, "charas.txt",
         {PersonRow{.name = "Ace", .flags = 6}.line(), PersonRow{.name = "Bee", .flags = 5}.line(),
          PersonRow{.name = "Cog", .flags = 10}.line(), PersonRow{.name = "Dot", .flags = 9}.line(),
          PersonRow{.name = "Rex"}.line()});
    load(g, "chips.txt", {ChipRow{}.line()});
    load(g, "circuits.txt", {CircuitRow{}.line()});
    load(g, "entries.txt", {EntryRow{.rivals = "1,0,4,100,100,100"}.line()});
    load(g, "sponsors.txt",
         {SponsorRow{.id = "0", .flags = 3}.line(), SponsorRow{.id = "1", .flags = 4}.line()});
    load(g, "teams.txt", {TeamRow{.id = "0"}.line(), TeamRow{.id = "1", .colour = 2}.line()});
    load(g, "carBodies.txt", {CarBodyRow{.flags = 1}.line()});
    load(g, "drives.txt", {DriveRow{.flags = 1}.line()});
    load(g, "items.txt", {ItemRow{.flags = 1}.line()});
    load(g, "trainings.txt", {TrainingRow{.flags = 1}.line()});
    load(g, "partsType.txt", {PartTypeRow{.flags = 1}.line()});
    load(g, "parts.txt", {PartRow{.flags = 1}.line()});
    g.validateTables();
    g.resetSettings();
    g.eventRunCounts.assign(static_cast<size_t>(g.events.length), 0);
    g.newGame(0, String("BENCH"), 2);
}

void BM_RoomFourteenYears(benchmark::State& state) {
    const std::string folder = saveFolder();
    long afterFirstYear = 0;
    long weeks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        instancePool.removeAllElements();
        clearStatics();
        setStandardUserDefaults(std::make_unique<FileUserDefaults>(folder));
        AppData::seedRandom(1);
        AppData& g = *AppData::getInstance();
        newGame(g);
        auto* room = new RoomForm();
        state.ResumeTiming();

        for (int week = 0; week < kWeeks; ++week) {
            for (int step = 0; step < kStepsPerWeek; ++step)
                room->roomStep(0);
            if (week == 12 * 4) afterFirstYear = peakKilobytes();
        }
        weeks += kWeeks;

        state.PauseTiming();
        delete room;
        state.ResumeTiming();
    }
    state.counters["weeks_per_s"] =
        benchmark::Counter(static_cast<double>(weeks), benchmark::Counter::kIsRate);
    state.counters["peak_kB_year1"] = static_cast<double>(afterFirstYear);
    const long afterLastYear = peakKilobytes();
    state.counters["peak_kB_year14"] = static_cast<double>(afterLastYear);
    // What thirteen more years added to the peak: the memory stays flat when this is about 0.
    state.counters["growth_MB"] = static_cast<double>(afterLastYear - afterFirstYear) / 1024;
    state.SetLabel("growth_MB goal: flat (about 0) over the years");
    setStandardUserDefaults(nullptr);
    std::filesystem::remove_all(folder);
}

} // namespace

BENCHMARK(BM_RoomFourteenYears)->Unit(benchmark::kMillisecond)->Iterations(2);
