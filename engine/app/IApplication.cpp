/*
 * Keeps the text-entry request that the portable code opens and the keyboard overlay answers, and
 * passes device questions on to the DeviceFacts functions. A request fills the textInput fields,
 * and clearTextInput empties them again.
 */
#include "engine/app/IApplication.h"

#include <algorithm>

#include "engine/app/DeviceFacts.h"

IApplication* IApplication::currentApp = nullptr;
bool IApplication::autoRotate = false;

IApplication::IApplication() = default;

IApplication::~IApplication() {
    // Another application object may have become the current one, so the pointer is cleared only
    // by the object it names.
    if (currentApp == this) currentApp = nullptr;
}

void IApplication::requestTextInput(const String& title, String& text, int maxLength, String* target) {
    const int marker = text.indexOf("\b");
    // "Ann\b" becomes "Ann". A marker at index 0 fails the test above and the text stays as it is.
    if (marker > 0) text = String(std::string(text.substring(0, marker)));
    textInputRequested = true;
    textInputTitle = title.text;
    textInputText = text.text;
    textInputMaxLength = maxLength;
    textInputResult.clear();
    // Only the pointer is kept, so the target must live until the request is cleared or replaced.
    textInputTarget = target;
}

void IApplication::clearTextInput() {
    textInputRequested = false;
    textInputTitle.clear();
    textInputText.clear();
    textInputResult.clear();
    textInputMaxLength = 0;
    textInputTarget = nullptr;
}

int IApplication::getOrientation() {
    return ::getOrientation();
}

bool IApplication::isLandscape() {
    // Indices 1 and 3, that is 90 and 270 degrees, are the landscape ones.
    return getOrientation() % 2 == 1;
}

int IApplication::getWidth() {
    return getScreenWidth();
}

int IApplication::getHeight() {
    return getScreenHeight();
}

bool IApplication::isBatteryFull() {
    return ::isBatteryFull();
}

int IApplication::getBatteryPercent() {
    return ::getBatteryPercent();
}

void IApplication::applyStatusBar() {
    ::applyStatusBar(false);
}

float IApplication::getScreenScale() {
    const float side = static_cast<float>(std::min(getWidth(), getHeight()));
    // The shorter side counts, so turning the device leaves the scale alone: 320 by 480 gives
    // about 133.33 either way.
    return side * 100.0f / 240.0f + 0.00001f;
}
