// The game's start and memory against the platform's floor, the bare GL ES
// program (bare_frame): each run is a new process, the two programs take
// turns, and each figure is the median of the runs.
//
//   startup_bench BUILD_DIR [RUNS]
//
// - Start: from the process start to the first frame of the title (the
//   headless run's "form=1" line), against the bare program's first frame.
// - Memory: the peak resident memory of a headless run that starts a new game
//   by taps and stays 2,000 frames in the room, against the bare program's
//   peak over 2,000 frames.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ChildRuns.h"

namespace {

namespace fs = std::filesystem;
using childruns::list;
using childruns::median;
using childruns::run;
using childruns::Run;

bool failed(const Run& r, const char* what) {
    return !childruns::ranWell(r, "startup_bench", what);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: startup_bench BUILD_DIR [RUNS]\n");
        return 2;
    }
    const fs::path build = argv[1];
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    const std::string game = (build / "pitwall").string();
    const std::string bare = (build / "bench" / "bare_frame").string();
    const std::string bundle = (build / "bundle").string();
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    char pattern[] = "/tmp/pitwall-startup-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return 1;
    const fs::path work = pattern;
    // A new game: "スタート", the empty row of slot 1, the new-game screen, then the
    // opening's windows answered.
    std::ofstream(work / "taps.txt")
        << "8 tap 260 310\n14 tap 160 260\n20 tap 160 295\n22 answer 3\n100 answer 0\n";
    const int roomFrames = 2000;
    // The room is on top from frame 101 on.
    const int roomRunFrames = 101 + roomFrames;
    auto gameRun = [&](int frames, bool taps) {
        const fs::path saves = work / "saves";
        fs::remove_all(saves);
        std::vector<std::string> args = {game,       "--headless", "--frames",   std::to_string(frames),
                                         "--bundle", bundle,       "--save-dir", saves.string()};
        if (taps) {
            args.push_back("--input");
            args.push_back((work / "taps.txt").string());
        }
        return run(args, taps ? "form=2" : "form=1");
    };

    std::vector<double> bareStart, gameStart, bareCpu, gameCpu;
    for (int i = 0; i < runs; ++i) {
        const Run b = run({bare, "1"}, "frame");
        const Run g = gameRun(10, false);
        if (failed(b, "bare") || failed(g, "game")) return 1;
        bareStart.push_back(b.millisToMarker);
        gameStart.push_back(g.millisToMarker);
        bareCpu.push_back(b.cpuMillisToMarker);
        gameCpu.push_back(g.cpuMillisToMarker);
    }
    const double bareMs = median(bareStart);
    const double gameMs = median(gameStart);
    std::printf("start: bare GL ES 1.1 frame (ms): %s\n", list(bareStart).c_str());
    std::printf("start: game to the title's first frame (ms): %s\n", list(gameStart).c_str());
    std::printf("start to the title's first frame by the wall clock: %.1f ms against %.1f ms, ratio %.2f "
                "(goal <= 2)\n",
                gameMs, bareMs, gameMs / bareMs);
    const double bareCpuMs = median(bareCpu), gameCpuMs = median(gameCpu);
    std::printf("start: game's main thread to the title's first frame (processor ms): %s\n",
                list(gameCpu).c_str());
    std::printf("start: bare program's main thread to its first frame (processor ms): %s\n",
                list(bareCpu).c_str());
    std::printf(
        "goal: start to the title's first frame <= 1.6 x the bare program by the main thread's processor "
        "time (the same on a loaded machine): %.1f ms against %.1f ms, ratio %.2f\n",
        gameCpuMs, bareCpuMs, gameCpuMs / bareCpuMs);

    const int memoryRuns = std::max(1, runs / 3);
    std::vector<double> barePeak, gamePeak;
    for (int i = 0; i < memoryRuns; ++i) {
        const Run b = run({bare, std::to_string(roomFrames)}, "frame");
        const Run g = gameRun(roomRunFrames, true);
        if (failed(b, "bare") || failed(g, "room")) return 1;
        barePeak.push_back(b.peakMegabytes);
        gamePeak.push_back(g.peakMegabytes);
    }
    const double bareMb = median(barePeak);
    const double gameMb = median(gamePeak);
    std::printf("memory: bare GL ES 1.1 context peak over %d frames (MB): %s\n", roomFrames,
                list(barePeak).c_str());
    std::printf("memory: game peak over %d room frames (MB): %s\n", roomFrames, list(gamePeak).c_str());
    std::printf("peak resident memory: %.1f MB against %.1f MB, +%.1f MB (goal <= +32 MB)\n", gameMb, bareMb,
                gameMb - bareMb);
    fs::remove_all(work);
    return 0;
}
