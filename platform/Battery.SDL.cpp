#include "platform/Battery.h"
#include "platform/SdlLibrary.h"

namespace platform {

BatteryReading readSystemBattery() {
    int percent = -1;
    // Without SDL the state is not known, as SDL gives it when it cannot tell.
    if (loadSdl() == nullptr) return BatteryReading{false, percent};
    SDL_PowerState state = sdl().SDL_GetPowerInfo(nullptr, &percent);
    return BatteryReading{state == SDL_POWERSTATE_ON_BATTERY, percent};
}

} // namespace platform
