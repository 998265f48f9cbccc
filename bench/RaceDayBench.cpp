// The peak resident memory of race days, and of the room after each, against
// the platform's floor, the bare GL ES program (bare_frame): each run a new
// process, the programs in turns, each figure the median of the runs.
//
//   raceday_bench [BUILD_DIR [RUNS [SAVES_DIR]]]
//
// The race days come from one seeded game of the built bundle, played in
// process by the season player (in a process of its own): at the start of
// each race day the game's automatic save, written in that frame, is kept,
// and for each case the first race day that fits it. The cases: the club race
// (the game's first single race), a Dozad Dovu round (its first series race),
// the ice course (the first race on icy road) and a late-game race with a
// full field (the largest field from the tenth game year on).
//
// Each case's save is loaded by the executable headless, from the title's
// suspended row, and the day played with the select key of the screen that
// waits (`answer`: the travel, the line-up, the race, its results and
// ceremony), back to the room, which then plays on for a while; every frame
// is drawn (a screenshot run: a headless run otherwise draws only what a
// touch meets). The run's peak is the race day's; the room before and after it
// are the largest resident sizes sampled while the room is on top before the
// day and once it is back, until another race day. With SAVES_DIR the
// scouted saves are kept there (one folder a case, and found.txt), and a later run
// given the same folder plays them without scouting again (to look into a case with
// other tools).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ChildRuns.h"
#include "SeasonPlayer.h"
#include "game/data/CircuitData.h"
#include "game/data/EntryData.h"
#include "game/data/GameInt.h"
#include "game/race/view/RaceForm.h"

namespace {

namespace fs = std::filesystem;

// The frames the room plays after the day.
constexpr int kRoomFrames = 600;
// The game year from which a race is late in the game.
constexpr int kLateYear = 10;
constexpr int kSeed = 7;

struct Case {
    const char* name;
    // The race day's entry kind (0 single, 1 series; -1 either), surface (-1 any) and the
    // earliest year.
    int kind;
    int surface;
    int fromYear;
    // The largest field counts, the first day of it; else the first day that fits.
    bool largestField;
    // What the scout found: the folder with its save, the day's frames, its field.
    bool found = false;
    int dayFrames = 0;
    int cars = 0;
    std::string entry;
    int year = 0;
};

// Plays the seeded game and keeps each case's race day save in work/NAME.
class Scout : public SeasonRun {
  public:
    Scout(std::vector<Case>& cases, const fs::path& work) : cases(cases), work(work) {
        onFrame = [this] { watch(); };
    }

  private:
    void watch() {
        auto* race = form<RaceForm>(data()->raceForm);
        const bool on = race != nullptr && forms()->indexOf(race) >= 0;
        if (on && !raceOn) {
            // The automatic save of this frame holds the last step before the day.
            fs::remove_all(work / "pending");
            fs::copy(saveFolder, work / "pending");
            dayFrames = cars = 0;
            kind = surface = -1;
            year = data()->gameRecord->ints.at(GameInt::YEAR);
            entry.clear();
        }
        if (on) {
            ++dayFrames;
            cars = std::max(cars, static_cast<int>(race->day.resultRows.size()));
            if (race->day.event != nullptr) {
                kind = race->day.event->kind;
                entry = race->day.event->name.text;
            }
            if (race->day.circuit != nullptr) surface = race->day.circuit->surface;
        }
        if (!on && raceOn) keepFor();
        raceOn = on;
    }

    void keepFor() {
        for (Case& c : cases) {
            if ((c.kind != -1 && c.kind != kind) || (c.surface != -1 && c.surface != surface) ||
                year < c.fromYear || (c.found && (!c.largestField || cars <= c.cars)))
                continue;
            fs::remove_all(work / c.name);
            fs::copy(work / "pending", work / c.name);
            c.found = true;
            c.dayFrames = dayFrames;
            c.cars = cars;
            c.entry = entry;
            c.year = year;
        }
    }

    std::vector<Case>& cases;
    const fs::path work;
    bool raceOn = false;
    int dayFrames = 0;
    int cars = 0;
    int kind = -1;
    int surface = -1;
    int year = 0;
    std::string entry;
};

// The title's "スタート", then a tap on slot 1's suspended row, which loads it; from then on
// every waiting screen answered.
constexpr const char* kDayScript = "8 tap 260 310\n14 tap 160 200\n22 answer 5\n";

// The phase of the run by its lines: 0 the room before the day, 1 the day, 2 the room after
// it, until another day (3).
int phaseOf(const std::vector<std::string>& lines) {
    const auto race = std::find(lines.begin(), lines.end(), "form=3");
    if (race == lines.end()) return 0;
    const auto room = std::find(race, lines.end(), "form=2");
    if (room == lines.end()) return 1;
    return std::find(room, lines.end(), "form=3") == lines.end() ? 2 : 3;
}

} // namespace

int main(int argc, char** argv) {
    const fs::path build = argc > 1 ? fs::path(argv[1]) : fs::path(PITWALL_BENCH_BUILD_DIR);
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("PITWALL_BUILD_DIR", build.c_str(), 0);
    char pattern[] = "/tmp/pitwall-raceday-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return 1;
    const fs::path work = pattern;
    const fs::path kept = argc > 3 ? fs::path(argv[3]) : fs::path();
    const fs::path scouted = kept.empty() ? work : kept;
    std::vector<Case> cases = {{"club-race", 0, -1, 0, false},
                               {"dozad-dovu-round", 1, -1, 0, false},
                               {"ice-course", -1, 2, 0, false},
                               {"late-full-field", -1, -1, kLateYear, true}};
    // The saves are written in a process of their own: a spawned program's peak counts the
    // memory of the program that spawns it at that moment, and a game is as large as the
    // race day's. What the scout found comes back in a file.
    const bool scoutedBefore = !kept.empty() && fs::exists(kept / "found.txt");
    const pid_t scout = scoutedBefore ? 0 : fork();
    if (scout == 0 && !scoutedBefore) {
        {
            fs::create_directories(scouted);
            Scout player(cases, scouted);
            player.startNewGame(kSeed);
            while (player.playWeek()) {
            }
            for (const std::string& fault : player.faults)
                std::fprintf(stderr, "raceday_bench: the scouted game: %s\n", fault.c_str());
        }
        std::ofstream found(scouted / "found.txt");
        for (const Case& c : cases)
            found << c.found << ' ' << c.dayFrames << ' ' << c.cars << ' ' << c.year << ' ' << c.entry << '\n';
        found.close();
        std::fflush(nullptr);
        _exit(0);
    }
    int played = -1;
    if (!scoutedBefore &&
        (scout < 0 || waitpid(scout, &played, 0) != scout || !WIFEXITED(played) || WEXITSTATUS(played) != 0)) {
        std::fprintf(stderr, "raceday_bench: the seeded game was not played\n");
        return 1;
    }
    {
        std::ifstream found(scouted / "found.txt");
        for (Case& c : cases) {
            found >> c.found >> c.dayFrames >> c.cars >> c.year >> std::ws;
            std::getline(found, c.entry);
            if (!found || !c.found) {
                std::fprintf(stderr, "raceday_bench: the seeded game had no race day for %s\n", c.name);
                return 1;
            }
        }
    }
    std::ofstream(work / "day.txt") << kDayScript;

    int worstCase = 0, worstRoomCase = 0;
    std::vector<double> casePeak, caseRoom, caseBare;
    for (size_t k = 0; k < cases.size(); ++k) {
        const Case& c = cases[k];
        // The answers take longer than the scout's keys over the windows of the day.
        const int frames = 100 + 2 * c.dayFrames + kRoomFrames;
        std::vector<double> barePeak, gamePeak, roomBefore, roomPeak;
        for (int i = 0; i < runs; ++i) {
            const childruns::Run b =
                childruns::run({(build / "bench" / "bare_frame").string(), std::to_string(frames)}, "frame");
            const fs::path saves = work / "saves";
            fs::remove_all(saves);
            fs::copy(scouted / c.name, saves);
            const childruns::Run g = childruns::run(
                {(build / "pitwall").string(), "--headless", "--lang", "ja", "--seed", "7", "--frames",
                 std::to_string(frames), "--bundle", (build / "bundle").string(), "--save-dir", saves.string(),
                 "--input", (work / "day.txt").string(), "--screenshot", (work / "last.png").string()},
                "form=3", phaseOf);
            if (!childruns::ranWell(b, "raceday_bench", "bare") || !childruns::ranWell(g, "raceday_bench", c.name))
                return 1;
            if (phaseOf(g.lines) < 2 || g.sampledPeakMegabytes.size() < 3 || g.sampledPeakMegabytes[2] <= 0) {
                std::fprintf(stderr, "raceday_bench: %s: the race day did not end in the room\n", c.name);
                return 1;
            }
            barePeak.push_back(b.peakMegabytes);
            gamePeak.push_back(g.peakMegabytes);
            roomBefore.push_back(g.sampledPeakMegabytes[0]);
            roomPeak.push_back(g.sampledPeakMegabytes[2]);
        }
        caseBare.push_back(childruns::median(barePeak));
        casePeak.push_back(childruns::median(gamePeak));
        caseRoom.push_back(childruns::median(roomPeak));
        std::printf("memory: %s (%s, game year %d, %d cars): bare context peak (MB): %s; the room before the "
                    "day (MB): %s; race day peak (MB): %s; the room after it (MB): %s\n",
                    c.name, c.entry.c_str(), c.year + 1, c.cars, childruns::list(barePeak).c_str(),
                    childruns::list(roomBefore).c_str(), childruns::list(gamePeak).c_str(),
                    childruns::list(roomPeak).c_str());
        if (casePeak[k] - caseBare[k] > casePeak[worstCase] - caseBare[worstCase]) worstCase = static_cast<int>(k);
        if (caseRoom[k] - caseBare[k] > caseRoom[worstRoomCase] - caseBare[worstRoomCase])
            worstRoomCase = static_cast<int>(k);
    }
    fs::remove_all(work);
    std::printf("goal: peak resident memory of every race day <= the bare context's + 32 MB: the worst, %s, "
                "%.1f MB against %.1f MB, +%.1f MB\n",
                cases[static_cast<size_t>(worstCase)].name, casePeak[static_cast<size_t>(worstCase)],
                caseBare[static_cast<size_t>(worstCase)],
                casePeak[static_cast<size_t>(worstCase)] - caseBare[static_cast<size_t>(worstCase)]);
    std::printf("goal: resident memory of the room after every race day <= the bare context's + 32 MB: the worst, "
                "%s, %.1f MB against %.1f MB, +%.1f MB\n",
                cases[static_cast<size_t>(worstRoomCase)].name, caseRoom[static_cast<size_t>(worstRoomCase)],
                caseBare[static_cast<size_t>(worstRoomCase)],
                caseRoom[static_cast<size_t>(worstRoomCase)] - caseBare[static_cast<size_t>(worstRoomCase)]);
    return 0;
}
