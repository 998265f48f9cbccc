/*
 * Sorts device models into classes and keeps the status-bar and battery state the game asks for.
 * Status-bar changes wait in a pending mode until applied, and both battery queries share one
 * cached reading. Language questions pass straight to the platform functions.
 */
#include "platform/DeviceFacts.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/Language.h"

namespace platform {

int deviceClassForModel(std::string_view model) {
    static constexpr std::array<std::string_view, 3> kFirstGeneration{"iPhone1,1", "iPhone1,2", "iPod1,1"};
    static constexpr std::array<std::string_view, 3> kSecondGeneration{"iPhone2,1", "iPod2,1", "iPod3,1"};
    if (std::find(kFirstGeneration.begin(), kFirstGeneration.end(), model) != kFirstGeneration.end())
        return 0;
    if (std::find(kSecondGeneration.begin(), kSecondGeneration.end(), model) != kSecondGeneration.end())
        return 1;
    return 2;
}

// The class is worked out from model_, which is declared before deviceClass_ and so is already
// filled; the parameter has been moved from by then.
DeviceFacts::DeviceFacts(Clock& clock, BatteryReader battery, std::string model)
    : clock_(clock), battery_(std::move(battery)), model_(std::move(model)),
      deviceClass_(deviceClassForModel(model_)) {}

bool DeviceFacts::applyStatusBar(bool force) {
    if (!force && statusBarMode_ == appliedStatusBarMode_) return false;
    appliedStatusBarMode_ = statusBarMode_;
    // Mode 0 changes neither way, so a forced call before a decision keeps the flag.
    if (statusBarMode_ == 2) systemStatusBarHidden_ = true;
    if (statusBarMode_ == 1) systemStatusBarHidden_ = false;
    return true;
}

int DeviceFacts::getLanguage() const {
    return platform::getLanguage();
}
bool DeviceFacts::isJapanese() const {
    return platform::isJapanese();
}
bool DeviceFacts::isEnglish() const {
    return platform::isEnglish();
}

void DeviceFacts::refreshBattery() {
    int64_t elapsed = clock_.currentTimeMillis() - batteryReadTime_;
    if (elapsed <= 1000) return; // read within the last second, or the clock went back
    batteryReadTime_ = clock_.currentTimeMillis();
    BatteryReading reading = battery_ ? battery_() : BatteryReading{};
    // Without a reader, on mains power or with an unknown charge the result is 100; unplugged at
    // 40 it is 40.
    batteryPercent_ = reading.onBattery && reading.percent >= 0 ? std::min(reading.percent, 100) : 100;
}

int DeviceFacts::getBatteryPercent() {
    refreshBattery();
    return batteryPercent_;
}

bool DeviceFacts::isBatteryFull() {
    refreshBattery();
    return batteryPercent_ == 100;
}

} // namespace platform
