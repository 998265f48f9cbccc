#include <SDL.h>

#include "platform/Battery.h"

namespace platform {

BatteryReading readSystemBattery() {
    int percent = -1;
    SDL_PowerState state = SDL_GetPowerInfo(nullptr, &percent);
    return BatteryReading{state == SDL_POWERSTATE_ON_BATTERY, percent};
}

} // namespace platform
