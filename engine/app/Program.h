#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "platform/ProgramOptions.h"

class GameHooks;

// Runs the game with parsed options: the bundle (--bundle, else
// PITWALL_BUNDLE, else defaultBundle) and save folders, the
// language, the clock (virtual in deterministic runs), the window or the
// headless host, the input script and screenshots, then the frame loop until
// it ends. Returns the process exit code: 0, 1 when the game could not run
// (a missing or damaged pack, no GL context, a screenshot not written), 2 for
// an unreadable input script. Messages go to `err`.
int runProgram(const platform::ProgramOptions& options, GameHooks& hooks, const std::string& defaultBundle,
               std::ostream& err);

// Whether the running program has no window (a headless run); false outside
// runProgram.
bool isHeadlessRun();
// Whether a headless run was asked for the room's step trace (--trace-room).
bool isRoomTraceRun();
// The seed the run was given (--seed), which the race days take as theirs;
// none outside runProgram or without the option.
std::optional<int64_t> programSeed();
// Ends the running program after the current frame; runProgram then returns
// status (the highest one asked for). Nothing happens outside runProgram.
void requestProgramExit(int status);
