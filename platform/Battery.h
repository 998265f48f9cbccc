#pragma once

#include <functional>

namespace platform {

struct BatteryReading {
    bool onBattery = false; // running unplugged
    int percent = -1;       // charge 0..100, -1 when the system does not say
};

using BatteryReader = std::function<BatteryReading()>;

// The system's power information (SDL_GetPowerInfo; needs no window).
BatteryReading readSystemBattery();

// A reader that always gives the same answer (deterministic runs, tests).
inline BatteryReader fixedBattery(BatteryReading reading) {
    return [reading] { return reading; };
}

} // namespace platform
