#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Clock.h"
#include "platform/DeviceFacts.h"
#include "platform/Language.h"

namespace platform {

// The command line of the game.
struct ProgramOptions {
    bool help = false;
    bool version = false;
    std::string bundleDir;                                  // --bundle DIR (empty: the default bundle)
    std::string saveDir;                                    // --save-dir DIR (empty: the default save folder)
    LanguageSetting language = LanguageSetting::FromLocale; // --lang ja|en
    std::optional<int64_t> seed;                            // --seed N
    bool headless = false;                                  // --headless (the window is the default)
    int64_t frames = 0;          // --frames N: stop after N frames (0: run until closed)
    std::string screenshot;      // --screenshot FILE: the last frame, as PNG
    int64_t screenshotEvery = 0; // --screenshot-every N: FILE holds one %d
    std::string inputFile;       // --input FILE: an input script
    bool realClock = false;      // --real-clock: the wall clock even where it would be virtual
    int64_t startTimeMillis = VirtualClock::kDefaultStartMillis; // --start-time MS: the virtual clock's start
    std::string demoForm;                                        // --demo-form NAME
    std::string deviceModel = std::string(kDefaultDeviceModel);  // --device-model NAME
    bool traceRoom = false; // --trace-room: headless runs write a console line per room step
};

// Parses argv[1..]; "--name value" and "--name=value" both work. On failure returns
// false with one line in `error` that names the option.
bool parseProgramOptions(const std::vector<std::string_view>& arguments, ProgramOptions& options,
                         std::string& error);
bool parseProgramOptions(int argc, const char* const* argv, ProgramOptions& options, std::string& error);

// The --help text.
std::string programUsage(std::string_view programName);
// The --version line.
std::string programVersion();

// Deterministic runs (headless, or with an input script) use the virtual clock unless
// --real-clock asks for the wall clock.
bool usesVirtualClock(const ProgramOptions& options);

} // namespace platform
