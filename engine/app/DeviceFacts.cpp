/*
 * Answers the engine's questions about the device by forwarding them to one platform::DeviceFacts
 * object. Each call resolves that object anew through deviceFacts(), so an installed set takes
 * effect from the next call on. The built-in default is used while none is installed.
 */
#include "engine/app/DeviceFacts.h"

#include "core/SystemTime.h"
#include "platform/DeviceFacts.h"

int deviceClass = 2;
bool newerDevice = true;

namespace {

// The platform clock that reads the system's one clock, so that the device
// facts follow a virtual clock installed there.
class CoreClock final : public platform::Clock {
  public:
    // The :: reaches the free function; the plain name would find this method and recurse.
    int64_t currentTimeMillis() override { return ::currentTimeMillis(); }
};

platform::DeviceFacts* installed = nullptr;

} // namespace

platform::Clock& coreClock() {
    static CoreClock clock;
    return clock;
}

platform::DeviceFacts& deviceFacts() {
    // Built on the first call, even when other facts are installed. coreClock() finishes its own
    // static before this one is complete, so the clock is destroyed after the defaults that refer
    // to it.
    static platform::DeviceFacts defaults(coreClock(), platform::fixedBattery({false, 100}));
    return installed != nullptr ? *installed : defaults;
}

void installDeviceFacts(platform::DeviceFacts* facts) {
    // Only the pointer is kept, so the object must stay alive until another one or null is
    // installed.
    installed = facts;
}

int getScreenWidth() {
    return deviceFacts().getScreenWidth();
}
int getScreenHeight() {
    return deviceFacts().getScreenHeight();
}
int getOrientation() {
    return deviceFacts().getOrientation();
}
void setStatusBarMode(int mode) {
    deviceFacts().setStatusBarMode(mode);
}
void setStatusBarHidden(bool hidden) {
    deviceFacts().setStatusBarHidden(hidden);
}
int getStatusBarMode() {
    return deviceFacts().getStatusBarMode();
}
int getStatusBarHeight() {
    return deviceFacts().getStatusBarHeight();
}
void applyStatusBar(bool force) {
    deviceFacts().applyStatusBar(force);
}
void applyStatusBar() {
    applyStatusBar(false);
}
int getLanguage() {
    return deviceFacts().getLanguage();
}
bool isJapanese() {
    return deviceFacts().isJapanese();
}
bool isEnglish() {
    return deviceFacts().isEnglish();
}
int getBatteryPercent() {
    return deviceFacts().getBatteryPercent();
}
bool isBatteryFull() {
    return deviceFacts().isBatteryFull();
}
