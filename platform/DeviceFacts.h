#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Battery.h"
#include "platform/Clock.h"

namespace platform {

// The model identifier used when no setting names one; it gives device class 2.
inline constexpr std::string_view kDefaultDeviceModel = "linux";

// 0 for the first-generation handsets, 1 for the second generation, 2 for any other model.
int deviceClassForModel(std::string_view model);
// False only for class 0: such devices neither rotate automatically nor take multi-touch.
inline bool isNewerDevice(int deviceClass) {
    return deviceClass != 0;
}

// What the game asks of the device: model and class, the drawable's size, the view's
// orientation, the status bar (there is none on this platform: only its mode is kept),
// the language and the battery.
class DeviceFacts {
  public:
    static constexpr int kStatusBarHeight = 20;

    DeviceFacts(Clock& clock, BatteryReader battery, std::string model = std::string(kDefaultDeviceModel));

    const std::string& model() const { return model_; }
    int deviceClass() const { return deviceClass_; }
    bool newerDevice() const { return isNewerDevice(deviceClass_); }

    int getScreenWidth() const { return screenWidth_; }
    int getScreenHeight() const { return screenHeight_; }
    void setScreenSize(int width, int height) {
        screenWidth_ = width;
        screenHeight_ = height;
    }

    // Orientation index 0..3 for 0, 90, 180, 270 degrees.
    int getOrientation() const { return orientation_; }
    void setOrientation(int orientation) { orientation_ = orientation; }

    // Status-bar mode: 1 shown, 2 hidden, 0 not decided yet.
    void setStatusBarMode(int mode) { statusBarMode_ = mode; }
    void setStatusBarHidden(bool hidden) { statusBarMode_ = hidden ? 2 : 1; }
    int getStatusBarMode() const { return statusBarMode_; }
    int getStatusBarHeight() const { return statusBarMode_ == 1 ? kStatusBarHeight : 0; }
    // Hands the mode to the system unless it is the one applied last (force: always).
    // Returns whether it did; the system's bar is only a flag here.
    bool applyStatusBar(bool force = false);
    bool systemStatusBarHidden() const { return systemStatusBarHidden_; }

    // kLanguageJapanese (0) or kLanguageEnglish (1), from platform/Language.h.
    int getLanguage() const;
    bool isJapanese() const;
    bool isEnglish() const;

    // Battery charge in percent, read at most once a second; 100 unless running unplugged.
    int getBatteryPercent();
    bool isBatteryFull();

  private:
    void refreshBattery();

    Clock& clock_;
    BatteryReader battery_;
    std::string model_;
    int deviceClass_;
    int screenWidth_ = 320;
    int screenHeight_ = 480;
    int orientation_ = 0;
    int statusBarMode_ = 0;
    int appliedStatusBarMode_ = 0;
    bool systemStatusBarHidden_ = false;
    int batteryPercent_ = 0;
    int64_t batteryReadTime_ = 0;
};

} // namespace platform
