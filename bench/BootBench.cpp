// The boot's loading against the floor of reading the bundle, in one process:
// the game started headless on the built bundle with the real clock until its
// title shows, again and again, and its "load total=" line taken; between the
// starts, every file of the bundle read once (the cache is warm: the game has
// just read them). The ratio is that of the two medians; the line counts whole
// milliseconds, so that a load of 4.4 ms reads 4 or 5 and the median jumps by a
// fifth: the load's mean over the starts, which the rounding leaves as it is, is
// given too, and its ratio to the reading's median.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Console.h"
#include "engine/app/Program.h"
#include "game/app/GameFormFactory.h"
#include "game/menus/SubFormFactory.h"
#include "game/screens/AppGameHooks.h"
#include "platform/ProgramOptions.h"

#ifndef PITWALL_BUNDLE_DIR
#error "PITWALL_BUNDLE_DIR names the built bundle"
#endif

namespace {

namespace fs = std::filesystem;

// Reads every file of the folder once; the bytes read.
std::size_t readEveryFile(const fs::path& folder, std::vector<char>& buffer) {
    std::size_t total = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        const auto size = static_cast<std::size_t>(entry.file_size());
        buffer.resize(size);
        std::size_t done = 0;
        for (ssize_t n; done < size && (n = ::read(fd, buffer.data() + done, size - done)) > 0;)
            done += static_cast<std::size_t>(n);
        ::close(fd);
        total += done;
    }
    return total;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// One start of the game up to the title; the milliseconds of its "load total=" line, or -1.
double bootOnce(const std::string& saves) {
    platform::ProgramOptions options;
    options.headless = true;
    options.realClock = true;
    options.frames = 8;
    options.bundleDir = PITWALL_BUNDLE_DIR;
    options.saveDir = saves;
    double loadMs = -1;
    ConsoleSink previous = setConsoleSink([&loadMs](const std::string& line) {
        if (line.rfind("load total=", 0) == 0) loadMs = std::atof(line.c_str() + 11);
    });
    GameFormFactory forms;
    SubFormFactory subScreens;
    AppGameHooks hooks(forms, subScreens);
    std::ostringstream err;
    runProgram(options, hooks, PITWALL_BUNDLE_DIR, err);
    setConsoleSink(previous);
    return loadMs;
}

void BM_BootLoadAgainstReadingTheBundle(benchmark::State& state) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const fs::path saves = fs::temp_directory_path() / ("pitwall-boot-bench-" + std::to_string(getpid()));
    fs::remove_all(saves);
    bootOnce(saves.string()); // a first start makes the save store
    std::vector<char> buffer;
    std::vector<double> loads, reads;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const double load = bootOnce(saves.string());
        const auto start = std::chrono::steady_clock::now();
        bytes = readEveryFile(PITWALL_BUNDLE_DIR, buffer);
        const double read =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (load < 0) {
            state.SkipWithError("no load total line");
            break;
        }
        loads.push_back(load);
        reads.push_back(read);
    }
    fs::remove_all(saves);
    if (loads.empty()) return;
    double loadSum = 0;
    for (double l : loads)
        loadSum += l;
    const double load = median(loads), read = median(reads);
    const double loadMean = loadSum / static_cast<double>(loads.size());
    state.counters["load_ms"] = load;
    state.counters["load_mean_ms"] = loadMean;
    state.counters["read_ms"] = read;
    state.counters["ratio"] = read > 0 ? load / read : 0;
    state.counters["ratio_of_mean"] = read > 0 ? loadMean / read : 0;
    state.counters["bundle_kB"] = static_cast<double>(bytes) / 1024;
    state.SetLabel("ratio goal <= 3");
}
BENCHMARK(BM_BootLoadAgainstReadingTheBundle)->Unit(benchmark::kMillisecond)->Iterations(25);

} // namespace
