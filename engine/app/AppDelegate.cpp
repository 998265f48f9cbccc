/*
 * Turns the host's events into calls on the GL view, the text-entry view, the audio and the game's
 * hooks. applicationDidFinishLaunching has to run first, since it makes the view; until then
 * ticks, touches and rotations find no view and pass it by. While the text-entry view exists it
 * takes the touches in place of the GL view. One counter pairs resigns with activations, and
 * shutdown takes everything down once.
 */
#include "engine/app/AppDelegate.h"

#include "core/BundleFiles.h"
#include "core/Language.h"
#include "engine/app/Canvas.h"
#include "engine/app/DeviceFacts.h"
#include "engine/app/GameHooks.h"
#include "engine/app/KeyboardView.h"
#include "engine/app/Main.h"
#include "engine/app/ViewTarget.h"
#include "engine/app/iPodView.h"
#include "platform/DeviceFacts.h"
#include "platform/audio/AudioFiles.h"
#include "platform/audio/AudioSession.h"
#include "platform/audio/Music.h"

AppDelegate::AppDelegate(ViewTarget& target) : target_(target) {}

// Defined here because the unique_ptr members need KeyboardView and iPodView as complete types to
// delete them, and the header only declares them.
AppDelegate::~AppDelegate() = default;

void AppDelegate::applicationDidFinishLaunching() {
    deviceClass = deviceFacts().deviceClass();
    newerDevice = deviceFacts().newerDevice();
    IApplication::setFixedOrientation(0);
    // The bundle's language folder follows the one language decision.
    setLanguageHook([] { return getLanguage(); });
    // Music and effects are loose files of the bundle.
    setAudioPathResolver(bundleDirectoryResolver(getBundleRoot()));
    // A stopped music object, empty effect slots, then the audio category.
    startAudioAtLaunch();
    // Marks the activation that follows launch, which only moves the count to 0. After that, two
    // nested resigns count 1, 2 and two activations 1, 0: the game suspends at the first 1 and
    // resumes at 0.
    suspendCount_ = -1;
    target_.setScreenSaverEnabled(false);
    view_ = std::make_unique<MainView>(target_);
    view_->setKeyboardHandlers([this] { startKeyboardView(); }, [this] { endKeyboardView(); });
    view_->setKeyboardRotator([this](int degrees) { rotateKeyboardView(degrees); });
    // Installed once while the text-entry view comes and goes, so the painter tests keyboard_ at
    // each call.
    view_->setOverlayPainter([this] {
        if (keyboard_) keyboard_->paint();
    });
}

void AppDelegate::applicationWillResignActive() {
    // A resign that comes before the first activation takes -1 to 0 and so suspends nothing.
    if (++suspendCount_ != 1) return;
    Main::getInstance()->suspended = true;
    // The effects released, the music paused with its name kept.
    suspendAudio();
}

void AppDelegate::applicationDidBecomeActive() {
    if (suspendCount_ == -1) {
        suspendCount_ = 0;
        return;
    }
    if (--suspendCount_ != 0) return;
    // Other audio may have started meanwhile.
    applyAudioCategory();
    Main::getInstance()->suspended = false;
    GameHooks& hooks = gameHooks();
    hooks.resumeForms();
    resumeBackGroundMusic();
    hooks.createGameState();
    hooks.reapplyBgmVolume();
}

void AppDelegate::applicationWillTerminate() {
    target_.setScreenSaverEnabled(true);
    // The effects released, the music stopped and deleted.
    terminateAudio();
}

void AppDelegate::shutdown() {
    if (terminated_) return;
    terminated_ = true;
    applicationWillTerminate();
    // dealloc leaves the GL context current for the text-entry view's textures.
    if (view_) view_->dealloc();
    // Also turns the host's text input off if the player was still typing.
    endKeyboardView();
    endIPodView();
}

void AppDelegate::startKeyboardView() {
    keyboard_ = std::make_unique<KeyboardView>(*Main::getInstance());
    const KeyboardView::Frame& field = keyboard_->textFieldFrame();
    target_.startTextInput(field.x, field.y, field.width, field.height);
}

void AppDelegate::endKeyboardView() {
    // Without this test, shutdown would stop a text input that was never started.
    if (!keyboard_) return;
    keyboard_.reset();
    target_.stopTextInput();
}

void AppDelegate::rotateKeyboardView(int degrees) {
    if (!keyboard_) return;
    keyboard_->rotate(degrees);
    // Read again after the turn, so the host gets the field's rectangle as it now stands.
    const KeyboardView::Frame& field = keyboard_->textFieldFrame();
    target_.startTextInput(field.x, field.y, field.width, field.height);
}

void AppDelegate::startIPodView() {
    musicPicker_ = std::make_unique<iPodView>();
}

void AppDelegate::endIPodView() {
    musicPicker_.reset();
}

void AppDelegate::onTick(int64_t /*frame*/) {
    // The music's buffers are refilled on every tick, suspended or not (paused music
    // takes nothing).
    updateBackGroundMusic();
    if (view_) view_->mainLoop();
}

void AppDelegate::onTouch(const platform::TouchRecord& record) {
    if (!view_) return;
    if (keyboard_) {
        // Touches during a rotation are dropped, not handed to the game's view underneath.
        if (!view_->isRotating()) keyboard_->touch(record);
        return;
    }
    view_->touch(record);
}

bool AppDelegate::answer() {
    // hasGameHooks is asked before gameHooks() is used; an open text-entry view blocks the answer,
    // so no key is tapped behind it.
    if (!view_ || keyboard_ || !hasGameHooks()) return false;
    const int key = gameHooks().answerKey();
    if (key == 0) return false;
    Canvas::getInstance()->tapKey(key);
    return true;
}

void AppDelegate::onKey(const platform::KeyEvent& event) {
    // With no text-entry view open, keys and typed text are dropped here.
    if (keyboard_) keyboard_->key(event);
}

void AppDelegate::onText(const std::string& text) {
    if (keyboard_) keyboard_->insertText(text);
}

void AppDelegate::onTextEditing(const std::string& text, int cursor) {
    if (keyboard_) keyboard_->setComposition(text, cursor);
}

bool AppDelegate::shouldAutorotate(int orientation) {
    return view_ && view_->shouldAutorotate(orientation);
}

void AppDelegate::willRotate(int /*orientation*/) {
    if (view_) view_->willRotate();
}

void AppDelegate::didRotate(int /*orientation*/) {
    if (view_) view_->didRotate();
}

void AppDelegate::onResize(int /*width*/, int /*height*/) {
    if (view_) view_->layoutSubviews();
}
