// The peak resident memory of a race day against the platform's floor, the
// bare GL ES program (bare_frame), each run a new process, the two programs
// in turns, each figure the median of the runs.
//
// The race day: a new game of the built bundle saved on the rookie cup's
// race week, its first group lined up with a ready car; the executable
// loads it headless and plays the day with the select key of the screen that
// waits (`answer`: the room's talks, the travel, the line-up, the race, its
// results and ceremony) back to the room, every frame drawn (a screenshot
// run: a headless run otherwise draws only what a touch meets). The bare
// program draws as many frames.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ChildRuns.h"
#include "RaceFixture.h"
#include "tests/game/app/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

// The day of a one-lap race of the rookie cup, back in the room, fits.
constexpr int kFrames = 4000;

// The save of the race week, written by the race tests' fixture.
class RaceWeek : public racefixture::RaceFixture {
  public:
    void TestBody() override {}
    // Writes the save into folder (slot 0).
    void write(const fs::path& folder) {
        setenv("PITWALL_BUILD_DIR", PITWALL_BENCH_BUILD_DIR, 0);
        SetUp();
        lineUp(1);
        EntryData* cup = app().entries.get(racefixture::kRookieCup);
        cup->enter();
        cup->weekCount = cup->getCurrentRace()->at(1);
        useSaveFolder();
        app().saveGame(false);
        fs::create_directories(folder);
        for (const fs::directory_entry& e : fs::directory_iterator(saveFolder))
            if (e.path().filename().string().rfind("SAVE_", 0) == 0)
                fs::copy_file(e.path(), folder / e.path().filename(), fs::copy_options::overwrite_existing);
        TearDown();
    }
};

// Slot 0 loaded from the title, then every waiting screen answered.
std::string raceDayScript() { return std::string(programscript::kLoadSlot0) + "22 answer 5\n"; }

// The forms the run showed, a run of equal lines as one.
std::vector<std::string> formsOf(const childruns::Run& r) {
    std::vector<std::string> forms;
    for (const std::string& line : r.lines)
        if (line.rfind("form=", 0) == 0 && (forms.empty() || forms.back() != line)) forms.push_back(line);
    return forms;
}

} // namespace

int main(int argc, char** argv) {
    const fs::path build = argc > 1 ? fs::path(argv[1]) : fs::path(PITWALL_BENCH_BUILD_DIR);
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    char pattern[] = "/tmp/pitwall-raceday-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return 1;
    const fs::path work = pattern;
    // The save is written in a process of its own: a spawned program's peak counts the memory
    // of the program that spawns it at that moment, and the fixture's game is as large as the
    // race day's.
    const pid_t writer = fork();
    if (writer == 0) {
        RaceWeek().write(work / "week");
        std::fflush(nullptr);
        _exit(0);
    }
    int written = -1;
    if (writer < 0 || waitpid(writer, &written, 0) != writer || !WIFEXITED(written) ||
        WEXITSTATUS(written) != 0 || !fs::exists(work / "week" / "SAVE_1")) {
        std::fprintf(stderr, "raceday_bench: the race week's save was not written\n");
        return 1;
    }
    std::ofstream(work / "day.txt") << raceDayScript();

    std::vector<double> barePeak, gamePeak;
    for (int i = 0; i < runs; ++i) {
        const childruns::Run b = childruns::run({(build / "bench" / "bare_frame").string(), std::to_string(kFrames)},
                                                "frame");
        const fs::path saves = work / "saves";
        fs::remove_all(saves);
        fs::copy(work / "week", saves);
        const childruns::Run g = childruns::run({(build / "pitwall").string(), "--headless", "--lang", "ja",
                                                 "--seed", "7", "--frames", std::to_string(kFrames), "--bundle",
                                                 (build / "bundle").string(), "--save-dir", saves.string(),
                                                 "--input", (work / "day.txt").string(),
                                                 "--screenshot", (work / "last.png").string()},
                                                "form=3");
        if (!childruns::ranWell(b, "raceday_bench", "bare") || !childruns::ranWell(g, "raceday_bench", "race day"))
            return 1;
        const std::vector<std::string> forms = formsOf(g);
        const auto race = std::find(forms.begin(), forms.end(), "form=3");
        if (std::find(race, forms.end(), "form=2") == forms.end()) {
            std::fprintf(stderr, "raceday_bench: the race day did not end in the room\n");
            return 1;
        }
        barePeak.push_back(b.peakMegabytes);
        gamePeak.push_back(g.peakMegabytes);
    }
    fs::remove_all(work);
    const double bareMb = childruns::median(barePeak), gameMb = childruns::median(gamePeak);
    std::printf("memory: bare GL ES 1.1 context peak over %d frames (MB): %s\n", kFrames,
                childruns::list(barePeak).c_str());
    std::printf("memory: race day peak (MB): %s\n", childruns::list(gamePeak).c_str());
    std::printf("goal: peak resident memory of a race day <= the bare context's + 32 MB: %.1f MB against %.1f MB, "
                "+%.1f MB\n",
                gameMb, bareMb, gameMb - bareMb);
    return 0;
}
