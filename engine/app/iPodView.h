#pragma once

#include <string>

// The music-picker view. Nothing in the game opens it, and the desktop has no music
// library to pick from: it keeps the view's frame, its prompt and its closed flag, and
// shows and hides the status bar as the picker comes and goes.
class iPodView {
  public:
    static constexpr int kTag = 291;

    // Takes the 320 x 480 bounds 20 points down, shows the status bar (portrait) and
    // "presents" the picker with the localised prompt "Pick a Music1".
    iPodView();

    // The player picked music (which is not used) or cancelled: the status bar is hidden
    // and the view is closed.
    void didPickItems();
    void didCancel();
    bool getClose() const { return closed_; }
    // Shows the status bar in portrait again.
    void resetView();

    const std::string& prompt() const { return prompt_; }
    int x() const { return 0; }
    int y() const { return 20; }
    int width() const { return 320; }
    int height() const { return 480; }

  private:
    void close();

    std::string prompt_;
    bool closed_ = false;
};
