#pragma once

namespace platform {
class Clock;
class DeviceFacts;
} // namespace platform

// What the portable code asks of the device, answered by the platform's
// device facts: screen size, orientation, status bar, language and battery.

// Set at launch from the device model: 0 first-generation models, 1 the
// second generation, 2 any other; newerDevice is false only for class 0.
extern int deviceClass;
extern bool newerDevice;

// A platform clock that reads currentTimeMillis, so that what measures with
// it follows the clock installed in the core.
platform::Clock& coreClock();

// The device facts in use: the installed ones, else a default set on the
// system clock with a full battery.
platform::DeviceFacts& deviceFacts();
// Installs the facts (null: the default again); the caller keeps ownership.
void installDeviceFacts(platform::DeviceFacts* facts);

int getScreenWidth();
int getScreenHeight();
// Orientation index 0..3 for 0, 90, 180, 270 degrees.
int getOrientation();
// 1 status bar shown, 2 hidden, 0 not decided yet.
void setStatusBarMode(int mode);
void setStatusBarHidden(bool hidden);
int getStatusBarMode();
// 20 while the mode is 1, else 0.
int getStatusBarHeight();
// Hands the mode to the system unless it was the last one handed (force: always).
void applyStatusBar(bool force);
void applyStatusBar();
// 0 Japanese, 1 any other language; decided once for the run.
int getLanguage();
bool isJapanese();
bool isEnglish();
// Read at most once a second; 100 unless running unplugged.
int getBatteryPercent();
bool isBatteryFull();
