#pragma once

#include <array>
#include <cstdint>

#include "core/NumArray.h"
#include "core/Vector.h"
#include "engine/graphics/Font.h"
#include "engine/touch/SurfaceBase.h"

class Canvas;
class FormBase;
class FormManager;
class GLRender;
class GLTexture;
class Graphics;
class IApplication;
class Image;
class JarInflater;
class Seb;
class SurfaceImages;
class TouchEffect;
class TouchEffectManager;

// The surface in which the game's forms are drawn. Its unit is one 240th of
// the short screen side: the forms paint into an off-screen image at the
// view's logical size, which is shown scaled into the view rectangle with the
// texts drawn sharply on top. Under a race the race image comes first; the
// race's recording of it that waits for the frame is drawn straight into the
// view, and the forms' image, cleared for each frame then, only where it was
// painted. Every screen registers its buttons on it while
// it paints (addButton and its variants, by button id 0 to 24), and its
// events perform the buttons' default actions after the current form has
// seen them.
class GameView : public SurfaceBase {
  public:
    static constexpr int64_t kNoFocus = -1;

    // The singleton, made on first use and kept in instancePool.
    static GameView* getInstance();
    // The pictures of the buttons' effects ("buttoneffect.png") from the
    // system pack; once, before the view exists.
    static void loadImages(JarInflater* pack);

    GameView();
    ~GameView() override;

    void finishTouches() override { SurfaceBase::finishTouches(); }
    void handleEvent(TouchEvent& e) override;
    void beginPaint(Graphics* g) override { SurfaceBase::beginPaint(g); }
    // The list-edge and focus areas, the focus highlight, then registration
    // closes.
    void endPaint(Graphics* g) override;
    void paint(Graphics* g) override;
    bool resetsOnFormChange() override { return true; }

    int getLogicalWidth();
    int getLogicalHeight();
    // In the side layout of the pad: the width its corner keys take on each
    // side, in view units; else 0.
    int getPadMargin();

    // Buttons (static, on the singleton). x, y, w, h are view units relative
    // to g's origin; a null g means absolute units and no drawing. Null when
    // nothing was registered.
    static TouchComponent* addButton(Graphics* g, int id, int x, int y, int w, int h, int sub,
                                     TouchOption* option);
    static TouchComponent* addButton(Graphics* g, int id, int x, int y, int w, int h, int sub) {
        return addButton(g, id, x, y, w, h, sub, nullptr);
    }
    static TouchComponent* addButton(Graphics* g, int id, int x, int y, int w, int h) {
        return addButton(g, id, x, y, w, h, 0, nullptr);
    }
    // The whole logical screen, nothing drawn.
    static TouchComponent* addScreenButton(int id, int sub, TouchOption* option);
    static TouchComponent* addScreenButton(int id, TouchOption* option) {
        return addScreenButton(id, 0, option);
    }
    static TouchComponent* addScreenButton(int id) { return addScreenButton(id, 0, nullptr); }
    // A button over one frame of a sprite bank.
    static TouchComponent* addSebButton(Graphics* g, int id, int x, int y, Seb* seb, int frame, int sub,
                                        TouchOption* option);
    static TouchComponent* addSebButton(Graphics* g, int id, int x, int y, Seb* seb, int frame, int sub) {
        return addSebButton(g, id, x, y, seb, frame, sub, nullptr);
    }
    // A touch effect of the view: frame -1 draws no picture, else frame of the
    // effect table.
    TouchEffect* startEffect(int type, int x, int y, int frame, TouchComponent* c);

    // Focus of the confirm-type buttons.
    static void clearButtonFocus();
    static bool isButtonFocused(int id, int sub);
    int64_t getFocusKey() const { return focusKey; }
    int getBlinkCounter() const { return blinkCounter; }

    // Drawing of the effect table's frames, at 0.75 of their size.
    void drawEffect(Graphics* g, float x, float y, int frame);
    void drawEffectFrame(Graphics* g, float x, float y, float dw, float dh, int frame);
    // A list's scroll bar in style 0 or 1: the knob's (y, height), or null
    // without a knob. The knob is relative to g's origin.
    const std::array<int, 2>* drawScrollBar(Graphics* g, int x, int y, int w, int h, int top, int last,
                                            int visible, bool touched, int style);
    // Rectangles that overlap or only share an edge.
    static bool rectsTouch(int ax, int ay, int aw, int ah, int bx, int by, int bw, int bh) {
        return bx + bw >= ax && by + bh >= ay && bx <= ax + aw && by <= ay + ah;
    }

    Image* getOffscreen() { return offscreen; }

    // The effect table: image, dx, dy, sx, sy, w, h in design pixels.
    static const std::array<std::array<int, 7>, 12> kEffectFrames;
    // Per button id: left, right, top, bottom margin, exclusive, clamp.
    static const std::array<std::array<int, 6>, 25> kButtonMargins;

  private:
    static GameView* instance;
    // The shared pictures: "buttoneffect.png", 128 pixels wide at design size.
    static SurfaceImages* pictures;

    TouchComponent* registerButton(Graphics* g, int id, int x, int y, int w, int h, int sub,
                                   TouchOption* option);
    // The value of key: the current form's value of the key's high half.
    int valueOf(int key);
    // Writes value into the current form under key's high half.
    void setValueOf(int key, int value);
    // Applies the packed value, then the option's param entries.
    void apply(int packed, TouchComponent* c);
    void applyParams(TouchComponent* c);
    void select();
    void scroll(TouchEvent& e, TouchComponent* c);
    void listEdge(TouchEvent& e, TouchComponent* c);
    void focusArea(TouchEvent& e);
    bool holdsEventOnScrollBar(int kind);
    void drawHighlights(Graphics* g);
    // The picture of the forms, cleared before this frame's recording was drawn into it,
    // composed only where the recording painted: elsewhere it is clear and would change
    // nothing.
    void composePaintedCells(GLTexture* picture, GLRender* recording, int lw, int lh);
    void trim(TouchComponent* comp);
    FormBase* currentForm();

    IApplication* application = nullptr;
    Canvas* canvas = nullptr;
    TouchEffectManager* effects = nullptr;
    Image* offscreen = nullptr;
    Graphics* offscreenGraphics = nullptr;
    GLRender* composer = nullptr;
    Font font;
    int64_t focusKey = kNoFocus;
    int blinkCounter = 0;
    Vector<NumArray<int>> highlights;
    std::array<int, 2> scrollKnob = {0, 0};
};
