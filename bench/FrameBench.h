#pragma once

// What the benches that paint screens share: the frame as the executable
// draws it, its two clocks, and the goal lines said once the program ends.
//
// The executable's frame is the GL view's frame start (HostViewTarget: the
// projection, the screen cleared black), the form stack's paint phase
// (FormStackServices::paintScreen: the surfaces laid out, the game view's
// passes and its composition into the view, the pad, the screen flushed) and
// the presentation; glFinish then waits for the software renderer's threads,
// so that the wall clock holds the whole frame. The main thread's processor
// time is taken beside it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>

#include "engine/app/DeviceFacts.h"
#include "engine/app/ViewTarget.h"
#include "engine/forms/FormManager.h"
#include "engine/forms/FormStackServices.h"
#include "platform/GL.h"
#include "platform/Host.h"

namespace framebench {

// The processor time of this thread, in ms.
inline double threadMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The two clocks over a number of frames.
struct FrameTimes {
    double wallMs = 0;
    double cpuMs = 0;
    long long frames = 0;

    // Runs draw, waits for GL to finish it and adds its times.
    template <class Draw> void time(Draw&& draw) {
        const auto begin = std::chrono::steady_clock::now();
        const double cpuBegin = threadMilliseconds();
        draw();
        glFinish();
        cpuMs += threadMilliseconds() - cpuBegin;
        wallMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        ++frames;
    }
    double wallPerFrame() const { return wallMs / static_cast<double>(std::max(frames, 1LL)); }
    double cpuPerFrame() const { return cpuMs / static_cast<double>(std::max(frames, 1LL)); }
};

// One frame of the form stack as the executable draws it, into the host's
// frame target.
inline void drawExecutableFrame(platform::Host& host, FormManager& forms) {
    HostViewTarget target(host);
    target.beginFrame(getScreenWidth(), getScreenHeight());
    formStackServices().paintScreen(forms);
    target.present();
}

// The goal lines, by key, said in key order when the program ends (the last
// run of a case gives its line).
inline std::map<std::string, std::string>& goalLines() {
    static std::map<std::string, std::string> lines;
    return lines;
}

inline void sayGoalLines() {
    for (const auto& [key, line] : goalLines())
        std::printf("%s\n", line.c_str());
}

inline void setGoalLine(const std::string& key, const std::string& line) {
    if (goalLines().empty()) std::atexit(sayGoalLines);
    goalLines()[key] = line;
}

// "goal: WHAT <= 5 ms: W ms by the wall clock, the main thread's processor
// time C ms" for a frame of the whole executable.
inline std::string frameGoalLine(const std::string& what, const FrameTimes& frame) {
    char line[320];
    std::snprintf(line, sizeof line,
                  "goal: %s <= 5 ms: %.2f ms by the wall clock (the renderer's threads included), "
                  "%.2f ms of the main thread's processor time",
                  what.c_str(), frame.wallPerFrame(), frame.cpuPerFrame());
    return line;
}

// The counters of a case: the whole frame's two clocks, the forms' own
// drawing and the ratio of the two.
inline void report(benchmark::State& state, const FrameTimes& whole, const FrameTimes& own) {
    state.counters["ms_per_frame"] = whole.wallPerFrame();
    state.counters["cpu_ms_per_frame"] = whole.cpuPerFrame();
    state.counters["own_ms_per_frame"] = own.wallPerFrame();
    state.counters["own_cpu_ms_per_frame"] = own.cpuPerFrame();
    state.counters["composition_ratio"] = whole.wallPerFrame() / std::max(own.wallPerFrame(), 1e-9);
}

} // namespace framebench
