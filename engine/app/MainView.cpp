/*
 * Drives the game from the timer tick and passes touches and rotations on to it. A tick advances
 * the text-entry handshake, runs one application frame, paints the overlay, presents, and only
 * then applies a forced orientation. Touches become records for the Canvas, except between
 * willRotate and the call that ends the rotation, when rotating_ holds them back. Orientation
 * changes also set the status bar, and the rotation callbacks reset the form surfaces.
 */
#include "engine/app/MainView.h"

#include "core/GlobalObjects.h"
#include "engine/app/Canvas.h"
#include "engine/app/DeviceFacts.h"
#include "engine/app/GameHooks.h"
#include "engine/app/Main.h"
#include "engine/app/ViewTarget.h"
#include "engine/forms/FormManager.h"
#include "engine/forms/FormStackServices.h"
#include "engine/surfaces/GamePad.h"
#include "platform/DeviceFacts.h"

int forcedOrientation = -1;
int pendingAutoOrientation = -1;

int degreesOf(int orientation) {
    return orientation >= 0 && orientation <= 3 ? orientation * 90 : 0;
}

int statusBarModeFor(int o, int padMode) {
    if (o == 0 || o == 2) return padMode == 1 ? 1 : 2;
    if (o == 1 || o == 3) return 2;
    return 1;
}

namespace {

bool firstFrameDone() {
    // Asks without creating, so a rotation that arrives before the first tick does not construct
    // the application.
    Main* app = Main::getInstance(false);
    return app != nullptr && app->initState == 1;
}

} // namespace

MainView::MainView(ViewTarget& target) : target_(target) {
    // The view gets its size before the GL state and the frame target are set up.
    rotate(degreesOf(getOrientation()));
    target_.initView();
    layoutSubviews();
}

void MainView::setKeyboardHandlers(std::function<void()> open, std::function<void()> close) {
    openKeyboard_ = std::move(open);
    closeKeyboard_ = std::move(close);
}

void MainView::layoutSubviews() {
    createFramebuffer();
}

bool MainView::createFramebuffer() {
    if (!target_.layout()) return false;
    deviceFacts().setScreenSize(target_.width(), target_.height());
    return true;
}

void MainView::mainLoop() {
    Main* app = Main::getInstance();
    if (app->suspended) return;
    textEntryStep();
    const bool drawn = target_.frameDrawn();
    // Forms still run when no frame can be drawn, but painting is then limited to stack changes.
    FormManager::setPainting(drawn ? FormManager::Painting::kEveryFrame : FormManager::Painting::kStackChanges);
    if (drawn) target_.beginFrame(getScreenWidth(), getScreenHeight());
    runApplicationFrame(app);
    if (drawn) {
        if (paintOverlay_) paintOverlay_();
        target_.present();
    }
    // Follows present, so the finished frame is shown at the size it was drawn for and the turn
    // takes effect with the next one.
    portraitLockChanging();
    applyStatusBar();
}

void MainView::textEntryStep() {
    Main* app = Main::getInstance();
    // Moves at most one state per tick: a request seen in state 0 opens the keyboard on the
    // following tick. State 2 waits here until the text-entry view sets 3.
    switch (app->textInputState) {
    case 0:
        if (app->isTextInputRequested()) app->textInputState = 1;
        break;
    case 1:
        // Set before the handler runs, so a state that the handler itself sets is not overwritten.
        app->textInputState = 2;
        if (openKeyboard_) openKeyboard_();
        break;
    case 3:
        if (closeKeyboard_) closeKeyboard_();
        app->textInputState = 0;
        // An empty result, as Back gives, leaves the target text untouched. The copy has to come
        // before clearTextInput.
        if (app->textInputTarget != nullptr && !app->textInputResult.empty())
            *app->textInputTarget = String(app->textInputResult);
        app->clearTextInput();
        break;
    default:
        break;
    }
}

void MainView::dispatchPoints(int action, const std::vector<Point>& touches) {
    if (rotating_) return;
    TouchRecord record;
    for (size_t i = 0; i < touches.size() && i < TouchRecord::kMaxPoints; ++i)
        record.add(action, touches[i].x, touches[i].y);
    Canvas::getInstance()->dispatchTouch(record);
}

void MainView::touchesCancelled() {
    if (rotating_) return;
    TouchRecord record;
    record.add(2, 0, 0);
    Canvas::getInstance()->dispatchTouch(record);
}

void MainView::touch(const TouchRecord& record) {
    if (record.count < 1) return;
    // The first point's action is applied to all points of the record, and a cancel drops their
    // positions.
    const int action = record.actions[0];
    if (action == 2) {
        touchesCancelled();
        return;
    }
    std::vector<Point> points;
    for (int i = 0; i < record.count; ++i)
        points.push_back({record.xPositions[i], record.yPositions[i]});
    dispatchPoints(action, points);
}

void MainView::rotate(int degrees) {
    const bool turned = degrees == 90 || degrees == 270;
    target_.setViewSize(turned ? 480 : 320, turned ? 320 : 480);
}

void MainView::rotateAuto() {
    rotate(degreesOf(getOrientation()));
}

void MainView::portraitLockChanging() {
    if (forcedOrientation == -1) return;
    setStatusBarMode(statusBarModeFor(forcedOrientation, GamePad::getInstance()->getMode()));
    applyStatusBar(true);
    deviceFacts().setOrientation(forcedOrientation);
    rotate(degreesOf(forcedOrientation));
    // Cleared so that one request turns the view once; otherwise each later frame would turn it
    // again.
    forcedOrientation = -1;
}

bool MainView::shouldAutorotate(int o) {
    // Cleared even when the rotation is then refused, so touches are accepted again.
    rotating_ = false;
    if (!firstFrameDone() || !IApplication::isAutoRotate() || !newerDevice) return false;
    const int index = o >= 0 && o <= 3 ? o : 0;
    deviceFacts().setOrientation(index);
    // Compared in degrees after the new orientation is stored, because rotateAuto reads it back.
    // With 3 pending, a turn to 3 gives 270 on both sides and a 480 x 320 view.
    if (pendingAutoOrientation != -1 && degreesOf(pendingAutoOrientation) == degreesOf(index)) {
        rotateAuto();
        pendingAutoOrientation = -1;
    }
    return true;
}

void MainView::willRotate() {
    if (rotating_) return;
    rotating_ = true;
    setStatusBarMode(2);
    applyStatusBar(true);
    formStackServices().resetSurfacesOnFormChange();
}

void MainView::didRotate() {
    // Comes before the early return, or touches would stay blocked after a rotation during
    // start-up.
    rotating_ = false;
    if (!firstFrameDone()) return;
    if (rotateKeyboard_) rotateKeyboard_(getOrientation() * 90);
    setStatusBarMode(statusBarModeFor(getOrientation(), GamePad::getInstance()->getMode()));
    applyStatusBar(true);
    formStackServices().resetSurfacesOnFormChange();
}

void MainView::dealloc() {
    // The singletons deleted next may release GL objects, which needs a current context.
    target_.makeCurrent();
    instancePool.removeAllElements();
    clearStatics();
}
