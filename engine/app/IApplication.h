#pragma once

#include <string>

#include "core/String.h"
#include "engine/app/GLWindow.h"

// What the shell and the portable code share during a frame: the suspended
// flag, the text-entry request with its handshake state, and the device facts.
class IApplication : public virtual GLWindow {
  public:
    IApplication();
    ~IApplication() override;

    // One frame.
    virtual void mainLoop() {}
    // Nothing calls it.
    virtual void reservedHook() {}

    // The application object, once it exists.
    static IApplication* getCurrentApp() { return currentApp; }

    // Opens a text-entry request; a text ending in the 0x08 marker after its
    // first character is cut before the marker (in the caller's object).
    void requestTextInput(const String& title, String& text, int maxLength, String* target);
    bool isTextInputRequested() const { return textInputRequested; }
    // Forgets the request; the handshake state stays.
    void clearTextInput();

    // -1 turns automatic rotation on, any other orientation off.
    static void setFixedOrientation(int orientation) { autoRotate = orientation == -1; }
    static bool isAutoRotate() { return autoRotate; }
    // The boot and title screens call it from their start-up steps.
    void screenInitHook() {}

    int getOrientation();
    bool isLandscape();
    int getWidth();
    int getHeight();
    bool isBatteryFull();
    int getBatteryPercent();
    void applyStatusBar();
    // The display scale in percent of the 240-pixel design square.
    float getScreenScale();

    bool suspended = false;
    bool textInputRequested = false;
    std::string textInputTitle;
    std::string textInputText;
    int textInputMaxLength = 0;
    std::string textInputResult;
    String* textInputTarget = nullptr;
    // 0 idle, 1 requested, 2 open, 3 answered.
    int textInputState = 0;

  protected:
    static IApplication* currentApp;
    static bool autoRotate;
};
