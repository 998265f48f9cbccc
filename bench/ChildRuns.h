#pragma once

// Programs run as new processes by the benches that measure a whole program: the time from
// the start to a line it writes, its main thread's processor time up to then, its exit
// status and its peak resident memory; and the median of a few runs.

#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

namespace childruns {

struct Run {
    double millisToMarker = -1; // -1: the marker never came
    // The main thread's time on a processor up to the marker: what the start costs, without
    // the time the machine gave to others.
    double cpuMillisToMarker = -1;
    double peakMegabytes = 0;
    // The largest resident size sampled in each phase that the caller's sampling named by
    // the run's lines so far (0: never sampled in it).
    std::vector<double> sampledPeakMegabytes;
    int status = -1;
    // Every line the program wrote, standard output and error together.
    std::vector<std::string> lines;
};

// The time the process's main thread has run, from /proc (in nanoseconds there).
inline double mainThreadCpuMillis(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
    double nanoseconds = -1;
    in >> nanoseconds;
    return nanoseconds < 0 ? -1 : nanoseconds / 1e6;
}

// The process's resident size now, in MB (0 when it has gone).
inline double residentMegabytes(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/statm");
    double pages = 0, resident = 0;
    in >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The phase of the run the resident size is sampled for, by the lines the program has written
// so far (-1: none).
using Sampling = std::function<int(const std::vector<std::string>& lines)>;

// Runs the program with its standard output and error on one pipe; the time from the start
// to the first line that is `marker`, and the peak resident memory once it has ended. The
// program starts from a copy of the caller's address space (posix_spawn), whose size at that
// moment counts in the peak: a caller that measures memory stays small. With sampling, the
// resident size is read every 20 ms, for the phase sampling names.
inline Run run(const std::vector<std::string>& arguments, const std::string& marker,
               const Sampling& sampling = {}) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    Run result;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        return result;
    }
    std::string line;
    char buffer[4096];
    for (;;) {
        if (sampling) {
            pollfd ready{pipeEnds[0], POLLIN, 0};
            if (poll(&ready, 1, 20) == 0) {
                const int phase = sampling(result.lines);
                if (phase < 0) continue;
                std::vector<double>& peaks = result.sampledPeakMegabytes;
                if (peaks.size() <= static_cast<size_t>(phase)) peaks.resize(static_cast<size_t>(phase) + 1, 0);
                peaks[static_cast<size_t>(phase)] = std::max(peaks[static_cast<size_t>(phase)], residentMegabytes(pid));
                continue;
            }
        }
        const ssize_t n = read(pipeEnds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i) {
            if (buffer[i] != '\n') {
                line.push_back(buffer[i]);
                continue;
            }
            if (result.millisToMarker < 0 && line == marker) {
                result.millisToMarker =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                        .count();
                result.cpuMillisToMarker = mainThreadCpuMillis(pid);
            }
            result.lines.push_back(line);
            line.clear();
        }
    }
    close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return result;
}

inline double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The values with one decimal, separated by spaces.
inline std::string list(const std::vector<double>& values) {
    std::string text;
    char number[32];
    for (double v : values) {
        std::snprintf(number, sizeof number, "%s%.1f", text.empty() ? "" : " ", v);
        text += number;
    }
    return text;
}

// False, with a line naming what failed, unless the run saw its marker and ended well.
inline bool ranWell(const Run& r, const char* bench, const char* what) {
    if (r.millisToMarker >= 0 && r.status == 0) return true;
    std::fprintf(stderr, "%s: the %s run failed (exit status %d%s)\n", bench, what, r.status,
                 r.millisToMarker < 0 ? ", no marker line" : "");
    return false;
}

} // namespace childruns
