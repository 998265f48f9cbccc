#pragma once

#include <string>

#include "engine/app/TouchRecord.h"
#include "engine/gl/GLFont.h"
#include "engine/gl/GLRender.h"
#include "platform/Keys.h"

class IApplication;

// The text-entry view: a dark overlay over the whole screen with the request's caption, a
// text field, a hint line and the buttons OK and Back. It checks the text on every change
// (TextEntryCheck.h), lets OK confirm only a valid text, and answers through the
// application's text-entry fields: OK leaves the text followed by the marker byte 0x08 in
// the result, Back an empty result; both set the handshake state to 3, and the GL view
// closes the view on its next frame.
//
// The field takes typed text at its end (committed text and the input method's
// composition) and backspace; the overlay takes every touch and key while it is open.
class KeyboardView {
  public:
    static constexpr int kTag = 293;
    static constexpr int kTextFieldTag = 564;
    static constexpr int kOkTag = 565;
    static constexpr int kBackTag = 566;
    static constexpr int kTitleTag = 567;
    static constexpr int kHintTag = 568;

    static constexpr int kHintWhite = 0xFFFFFF;
    static constexpr int kHintRed = 0xFF0000;

    struct Frame {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool contains(float px, float py) const;
        bool operator==(const Frame&) const = default;
    };

    // Builds the view over app's request, turned to the current orientation. The field
    // starts with the request's text and OK enabled: the check runs once the text changes.
    explicit KeyboardView(IApplication& app);
    KeyboardView(const KeyboardView&) = delete;
    KeyboardView& operator=(const KeyboardView&) = delete;

    // 0, 90, 180 or 270 degrees: 480 x 320 with the landscape offsets for 90 and 270.
    void rotate(int degrees);
    int width() const { return width_; }
    int height() const { return height_; }
    const Frame& textFieldFrame() const { return field_; }
    const Frame& hintFrame() const { return hintFrame_; }
    const Frame& titleFrame() const { return titleFrame_; }
    const Frame& okFrame() const { return ok_; }
    const Frame& backFrame() const { return back_; }

    // Committed text goes at the end of the field and ends any composition.
    void insertText(const std::string& utf8);
    // The input method's text being composed, shown at the end of the field; cursor in
    // characters. Empty ends the composition.
    void setComposition(const std::string& utf8, int cursor);
    // Removes the field's last character (not while composing: the input method edits then).
    void deleteBackward();
    // Validation after every change of the field's text.
    void changeTextField();

    // Single touch: a button acts when a touch that began on it ends on it.
    void touch(const TouchRecord& record);
    void key(const platform::KeyEvent& event);
    // The buttons' action: OK (when enabled) and Back answer the request; any other tag
    // does nothing.
    void clickButton(int tag);

    // Draws the view over the frame drawn so far, through its own renderer.
    void paint();

    const std::string& title() const { return title_; }
    const std::string& text() const { return text_; }
    const std::string& composition() const { return composition_; }
    // The last check's status (0 until the text first changes).
    int status() const { return status_; }
    bool isOkEnabled() const { return okEnabled_; }
    const std::string& hint() const { return hint_; }
    int hintColour() const { return hintColour_; }
    // The tag of the button held down (0: none).
    int pressedButton() const { return pressed_ != 0 && pressedInside_ ? pressed_ : 0; }

  private:
    int buttonAt(float x, float y) const;
    void paintButton(const Frame& frame, const std::string& title, bool pressed, bool enabled);
    void paintField();

    IApplication& app_;
    int width_ = 320;
    int height_ = 480;
    Frame field_;
    Frame hintFrame_;
    Frame titleFrame_;
    Frame ok_;
    Frame back_;
    std::string title_;
    std::string text_;
    std::string composition_;
    int compositionCursor_ = 0;
    int status_ = 0;
    bool okEnabled_ = true;
    std::string hint_;
    int hintColour_ = kHintWhite;
    std::string okTitle_;
    std::string backTitle_;
    int pressed_ = 0;
    bool pressedInside_ = false;

    GLRender renderer_;
    GLFont titleFont_;
    GLFont fieldFont_;
    GLFont hintFont_;
    GLFont buttonFont_;
};
