#pragma once

#include <memory>

#include "engine/app/MainView.h"
#include "platform/HostListener.h"

class KeyboardView;
class ViewTarget;
class iPodView;

// The application's side of the operating system: launch, suspend, resume and
// terminate, and the host's ticks, touches and rotations, which go to the GL
// view. Resign and become-active events are counted, so nested ones act only
// on the outermost pair.
class AppDelegate : public platform::HostListener {
  public:
    explicit AppDelegate(ViewTarget& target);
    ~AppDelegate() override;

    // Classifies the device, prepares sound and the audio session, switches
    // the screen saver off and makes the GL view.
    void applicationDidFinishLaunching();
    // The first resign of a nesting suspends the game: no frames, no sound
    // effects, the music paused.
    void applicationWillResignActive();
    // The activation right after launch does nothing; the last become-active
    // of a nesting resumes the game.
    void applicationDidBecomeActive();
    // The screen saver back on, the sound effects and the music released.
    void applicationWillTerminate();
    // Terminates (once) and deletes the singletons with the GL context current.
    void shutdown();

    // The text-entry view, over the GL view: made when the handshake opens it, with text
    // input on; removed when it closes. While it is open every touch, key and typed
    // text goes to it.
    void startKeyboardView();
    void endKeyboardView();
    void rotateKeyboardView(int degrees);
    KeyboardView* keyboardView() { return keyboard_.get(); }
    // The music picker (nothing opens it).
    void startIPodView();
    void endIPodView();
    iPodView* musicPickerView() { return musicPicker_.get(); }

    MainView* view() { return view_.get(); }
    // -1 after launch, then the resigns not yet matched by become-actives.
    int suspendCount() const { return suspendCount_; }

    void onTick(int64_t frame) override;
    void onTouch(const platform::TouchRecord& record) override;
    void onKey(const platform::KeyEvent& event) override;
    void onText(const std::string& text) override;
    void onTextEditing(const std::string& text, int cursor) override;
    void onResignActive() override { applicationWillResignActive(); }
    void onBecomeActive() override { applicationDidBecomeActive(); }
    void onTerminate() override { shutdown(); }
    bool shouldAutorotate(int orientation) override;
    void willRotate(int orientation) override;
    void didRotate(int orientation) override;
    void onResize(int width, int height) override;
    // The key of the game's screen that waits for the player (GameHooks::answerKey),
    // tapped on the key state as the pad's key would be, whichever pad is shown.
    bool answer() override;

  private:
    ViewTarget& target_;
    std::unique_ptr<MainView> view_;
    std::unique_ptr<KeyboardView> keyboard_;
    std::unique_ptr<iPodView> musicPicker_;
    int suspendCount_ = -1;
    bool terminated_ = false;
};
