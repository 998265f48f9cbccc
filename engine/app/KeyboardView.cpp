/*
 * Draws a text-entry overlay and runs the entry until the player accepts or leaves it. The
 * constructor takes title, text and length limit from the application's request. Committed text
 * goes into text_, and each change of it is checked anew, which sets the hint and enables or
 * disables OK. Text still being composed is kept apart: it is drawn but neither checked nor
 * returned. A touch that ends on the button where it began leads to clickButton, which writes the
 * result and state 3 into the application object.
 */
#include "engine/app/KeyboardView.h"

#include <algorithm>
#include <cmath>

#include "engine/app/DeviceFacts.h"
#include "engine/app/IApplication.h"
#include "engine/app/LocalizedStrings.h"
#include "engine/app/MainView.h"
#include "engine/app/TextEntryCheck.h"
#include "engine/text/LocalizedText.h"
#include "platform/Utf8.h"

namespace {

// The overlay: black at alpha 0.85.
constexpr uint8_t kBackdropAlpha = 217;
constexpr uint8_t kOpaque = 255;
// A disabled button at alpha 0.5.
constexpr uint8_t kDisabledAlpha = 128;

constexpr int kWhite = 0xFFFFFF;
constexpr int kBlack = 0x000000;
constexpr int kFieldBorder = 0x7A7A7A;
constexpr int kButtonBorder = 0x8C8C8C;
constexpr int kButtonTitle = 0x324F85;
constexpr int kButtonPressed = 0x1E62D0;
constexpr int kComposingUnderline = 0x2060C0;

constexpr int kTitleSize = 20;
constexpr int kFieldSize = 16;
constexpr int kHintSize = 14;
constexpr int kButtonSize = 15;

constexpr int kFieldPadding = 5;
constexpr int kCornerRadius = 6;

// The bytes of the first `characters` code points of text.
std::string firstCharacters(const std::string& text, int characters) {
    // i moves by the byte length of each character, so the cut falls between characters: for "éa"
    // and one character it keeps two bytes. A shorter text is returned whole.
    size_t i = 0;
    for (int n = 0; n < characters && i < text.size(); ++n) {
        size_t length = 1;
        platform::decodeUtf8(text, i, length);
        i += length;
    }
    return text.substr(0, i);
}

// How far row k (0 at the top) of a rounded rectangle of height h starts in from its
// side, for corners of the radius.
float roundedInset(int radius, int k, int h) {
    // Rows near the bottom mirror those at the top: with h 40, row 39 counts as row 0.
    if (k >= h - radius) k = h - 1 - k;
    if (k >= radius || k < 0) return 0;
    const auto rad = static_cast<float>(radius);
    // dy is the distance from the arc's centre to the middle of the row. For radius 6 the rows
    // from the edge inward start in by 4, 2, 1, 1, 0 and 0 pixels.
    const float dy = rad - static_cast<float>(k) - 0.5f;
    return std::round(rad - std::sqrt(std::max(0.0f, rad * rad - dy * dy)));
}

// A filled rectangle with corners rounded by whole pixels.
void fillRounded(GLRender& r, int x, int y, int w, int h, int radius) {
    // Each pass draws a top row and its mirror at the bottom; the rest is one rectangle. h must be
    // at least twice the radius, or rows would overlap and a translucent colour would be blended
    // twice.
    for (int k = 0; k < radius; ++k) {
        const float inset = roundedInset(radius, k, h);
        const auto fw = static_cast<float>(w) - 2 * inset;
        r.fillRect(static_cast<float>(x) + inset, static_cast<float>(y + k), fw, 1);
        r.fillRect(static_cast<float>(x) + inset, static_cast<float>(y + h - 1 - k), fw, 1);
    }
    r.fillRect(static_cast<float>(x), static_cast<float>(y + radius), static_cast<float>(w),
               static_cast<float>(h - 2 * radius));
}

// The one-pixel outline of that shape: what it covers beyond the shape one pixel inside
// it, so that outline and inside never overlap (both may be translucent).
void outlineRounded(GLRender& r, int x, int y, int w, int h, int radius) {
    for (int k = 0; k < h; ++k) {
        const float outer = roundedInset(radius, k, h);
        const auto fy = static_cast<float>(y + k);
        // The first and last rows have nothing inside them, so they are drawn at full length.
        if (k == 0 || k == h - 1) {
            r.fillRect(static_cast<float>(x) + outer, fy, static_cast<float>(w) - 2 * outer, 1);
            continue;
        }
        if (k >= radius && k < h - radius) continue; // the straight sides, below
        // The inner edge is that of a shape one pixel smaller, moved by 1 into this shape's
        // coordinates. For radius 6, row 1 has outer 2 and inner 3 + 1 = 4, so two pixels are
        // drawn on each side. The maximum keeps at least one pixel per row.
        const float inner = std::max(outer + 1, roundedInset(radius - 1, k - 1, h - 2) + 1);
        r.fillRect(static_cast<float>(x) + outer, fy, inner - outer, 1);
        r.fillRect(static_cast<float>(x + w) - inner, fy, inner - outer, 1);
    }
    const auto side = static_cast<float>(h - 2 * radius);
    r.fillRect(static_cast<float>(x), static_cast<float>(y + radius), 1, side);
    r.fillRect(static_cast<float>(x + w - 1), static_cast<float>(y + radius), 1, side);
}

} // namespace

bool KeyboardView::Frame::contains(float px, float py) const {
    // The right and bottom edges are outside, so frames that touch never both claim a point.
    return px >= static_cast<float>(x) && px < static_cast<float>(x + width) && py >= static_cast<float>(y) &&
           py < static_cast<float>(y + height);
}

KeyboardView::KeyboardView(IApplication& app) : app_(app) {
    titleFont_.setSizeClass(kTitleSize);
    fieldFont_.setSizeClass(kFieldSize);
    hintFont_.setSizeClass(kHintSize);
    buttonFont_.setSizeClass(kButtonSize);
    // requestTextInput must have filled the application's fields before this runs, because title
    // and text are copied only here.
    text_ = app_.textInputText;
    title_ = getLocalizedText(String(app_.textInputTitle));
    okTitle_ = localizedString("buttonOK");
    backTitle_ = localizedString("buttonBack");
    hint_ = textEntryLengthHint(app_.textInputMaxLength, isJapanese());
    // The length hint comes first, even for an empty text; textEntryStatus does not run until the
    // text changes.
    hintColour_ = kHintWhite;
    rotate(degreesOf(getOrientation()));
}

void KeyboardView::rotate(int degrees) {
    const bool turned = degrees == 90 || degrees == 270;
    width_ = turned ? 480 : 320;
    height_ = turned ? 320 : 480;
    // 80 centres the 320-pixel layout in the 480-pixel width. The vertical shifts fit it into the
    // lower height: the field moves from (80, 60) to (160, 32), the buttons from y 160 to 116.
    const int dx = turned ? 80 : 0;
    const int dy = turned ? -28 : 0;
    const int dyCaption = turned ? -24 : 0;
    const int dyButtons = turned ? -44 : 0;
    field_ = {dx + 80, dy + 60, 160, 30};
    hintFrame_ = {dx, dy + 100, 320, 40};
    titleFrame_ = {dx + 80, dyCaption + 20, 160, 40};
    ok_ = {dx + 20, dyButtons + 160, 120, 40};
    back_ = {dx + 180, dyButtons + 160, 120, 40};
}

void KeyboardView::insertText(const std::string& utf8) {
    // Committed text takes the place of the composition. An empty string therefore just drops the
    // composition, and text and hint stay unchanged.
    composition_.clear();
    compositionCursor_ = 0;
    if (utf8.empty()) return;
    text_ += utf8;
    changeTextField();
}

void KeyboardView::setComposition(const std::string& utf8, int cursor) {
    composition_ = utf8;
    // The cursor counts code points, as firstCharacters does; a negative one is taken as 0.
    compositionCursor_ = std::max(0, cursor);
}

void KeyboardView::deleteBackward() {
    // While a composition is open, the committed text must not lose its last character.
    if (!composition_.empty() || text_.empty()) return;
    // Erasing from the start of the last code point removes a whole character, where dropping one
    // byte could leave broken UTF-8.
    text_.erase(platform::lastCodePointStart(text_));
    changeTextField();
}

void KeyboardView::changeTextField() {
    status_ = textEntryStatus(text_, app_.textInputMaxLength);
    switch (status_) {
    case kTextEntryEmpty:
        hint_ = localizedString("keyboardInputNone");
        break;
    case kTextEntryForbidden:
        hint_ = localizedString("keyboardInputSystem");
        break;
    default:
        hint_ = textEntryLengthHint(app_.textInputMaxLength, isJapanese());
        break;
    }
    // Colour and OK button follow the same status as the hint, so a red hint always comes with a
    // disabled OK.
    hintColour_ = status_ == kTextEntryValid ? kHintWhite : kHintRed;
    okEnabled_ = status_ == kTextEntryValid;
}

int KeyboardView::buttonAt(float x, float y) const {
    // 0 stands for no button, here and in pressed_, so neither tag may be 0.
    if (ok_.contains(x, y)) return kOkTag;
    if (back_.contains(x, y)) return kBackTag;
    return 0;
}

void KeyboardView::touch(const TouchRecord& record) {
    // Only the first touch of a record is used, and it exists only when count is at least 1.
    if (record.count < 1) return;
    const float x = record.xPositions[0];
    const float y = record.yPositions[0];
    switch (record.actions[0]) {
    case platform::kTouchBegan:
        pressed_ = buttonAt(x, y);
        pressedInside_ = pressed_ != 0;
        break;
    case platform::kTouchMoved:
        // The touch stays tied to the button where it began: sliding off clears pressedInside_,
        // sliding back sets it again, and reaching the other button does not select that one.
        if (pressed_ != 0) pressedInside_ = buttonAt(x, y) == pressed_;
        break;
    case platform::kTouchEnded: {
        // Decided before pressed_ is reset below. The end position is tested afresh, so a touch
        // released elsewhere clicks nothing.
        const int tag = pressed_ != 0 && buttonAt(x, y) == pressed_ ? pressed_ : 0;
        pressed_ = 0;
        pressedInside_ = false;
        if (tag != 0) clickButton(tag);
        break;
    }
    default:
        // Any other action drops the press without a click.
        pressed_ = 0;
        pressedInside_ = false;
        break;
    }
}

void KeyboardView::key(const platform::KeyEvent& event) {
    // The field's own keys; the Done key (return) does nothing more.
    if (event.pressed && event.code == platform::kKeyBackspace) deleteBackward();
}

void KeyboardView::clickButton(int tag) {
    if (tag == kOkTag) {
        if (!okEnabled_) return;
        app_.textInputState = 3;
        // The marker tells an accepted text from a cancelled entry, whose result is empty: "Ann"
        // is handed over as "Ann\b". requestTextInput cuts the same marker when such a text comes
        // back for editing.
        app_.textInputResult = text_ + '\x08';
    } else if (tag == kBackTag) {
        app_.textInputState = 3;
        app_.textInputResult.clear();
    }
}

void KeyboardView::paintButton(const Frame& f, const std::string& title, bool pressed, bool enabled) {
    const uint8_t alpha = enabled ? kOpaque : kDisabledAlpha;
    GLRender& r = renderer_;
    r.setAlpha(alpha);
    r.setColor(kButtonBorder);
    outlineRounded(r, f.x, f.y, f.width, f.height, kCornerRadius);
    r.setColor(pressed ? kButtonPressed : kWhite);
    // One pixel in and with a radius smaller by 1, the fill meets the inner edge of the outline
    // exactly. A disabled button is translucent, and an overlap would show as a darker rim.
    fillRounded(r, f.x + 1, f.y + 1, f.width - 2, f.height - 2, kCornerRadius - 1);
    r.setColor(pressed ? kWhite : kButtonTitle);
    r.drawString(&buttonFont_, String(title), static_cast<float>(f.x + f.width / 2),
                 static_cast<float>(f.y + f.height / 2), 2 | 32);
}

void KeyboardView::paintField() {
    GLRender& r = renderer_;
    const Frame& f = field_;
    const auto fx = static_cast<float>(f.x);
    const auto fy = static_cast<float>(f.y);
    const auto fw = static_cast<float>(f.width);
    const auto fh = static_cast<float>(f.height);
    r.setAlpha(kOpaque);
    r.setColor(kWhite);
    r.fillRect(fx, fy, fw, fh);
    r.setColor(kFieldBorder);
    r.fillRect(fx, fy, fw, 1);
    r.fillRect(fx, fy, 1, fh);
    r.fillRect(fx, fy + fh - 1, fw, 1);
    r.fillRect(fx + fw - 1, fy, 1, fh);

    // The caret follows the composition's cursor, else the end of the text; the text
    // scrolls left when the caret would leave the field.
    // The committed text with the composition after it.
    const std::string shown = text_ + composition_;
    const float textWidth = fieldFont_.stringWidth(String(text_), false);
    const float caretAt =
        composition_.empty()
            ? textWidth
            : textWidth +
                  fieldFont_.stringWidth(String(firstCharacters(composition_, compositionCursor_)), false);
    const float inner = fw - 2 * kFieldPadding;
    // The 2 is the caret's width. The field is 160 wide, so inner is 150; a caret at 170 gives a
    // scroll of 22, and up to 148 the text does not move.
    const float scroll = std::max(0.0f, caretAt + 2 - inner);
    const float left = fx + kFieldPadding - scroll;
    const float mid = fy + fh / 2;
    const auto line = static_cast<float>(fieldFont_.getPixelSize(false));

    // Scrolled text starts left of the field, so the clip keeps it off the border and the
    // backdrop.
    r.setClip(fx + 1, fy + 1, fw - 2, fh - 2);
    r.setColor(kBlack);
    if (!shown.empty()) r.drawString(&fieldFont_, String(shown), left, mid, 32);
    if (!composition_.empty()) {
        r.setColor(kComposingUnderline);
        // Only the composition is underlined, from the point where the committed text ends.
        r.fillRect(left + textWidth, mid + line / 2, fieldFont_.stringWidth(String(composition_), false), 1);
    }
    r.setColor(kBlack);
    r.fillRect(left + caretAt, mid - line / 2, 2, line);
    r.clearClip();
}

void KeyboardView::paint() {
    GLRender& r = renderer_;
    r.clear();
    r.setAlpha(kBackdropAlpha);
    r.setColor(kBlack);
    // The size is the one rotate chose last, so rotate has to run when the device turns, or the
    // backdrop would not match the screen.
    r.fillRect(0, 0, static_cast<float>(width_), static_cast<float>(height_));

    // Without this the title would be drawn with the backdrop's alpha.
    r.setAlpha(kOpaque);
    r.setColor(kWhite);
    r.setClip(static_cast<float>(titleFrame_.x), static_cast<float>(titleFrame_.y),
              static_cast<float>(titleFrame_.width), static_cast<float>(titleFrame_.height));
    r.drawString(&titleFont_, String(title_), static_cast<float>(titleFrame_.x + titleFrame_.width / 2),
                 static_cast<float>(titleFrame_.y + titleFrame_.height / 2), 2 | 32);
    r.clearClip();

    paintField();

    r.setAlpha(kOpaque);
    r.setColor(hintColour_);
    r.drawString(&hintFont_, String(hint_), static_cast<float>(hintFrame_.x + hintFrame_.width / 2),
                 static_cast<float>(hintFrame_.y + hintFrame_.height / 2), 2 | 32);

    paintButton(ok_, okTitle_, pressedButton() == kOkTag, okEnabled_);
    // Back stays enabled whatever the status is, so the player can leave even with a text that OK
    // refuses.
    paintButton(back_, backTitle_, pressedButton() == kBackTag, true);
    r.flush(true);
}
