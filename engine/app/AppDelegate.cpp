#include "engine/app/AppDelegate.h"

#include "core/Language.h"
#include "engine/app/DeviceFacts.h"
#include "engine/app/GameHooks.h"
#include "engine/app/Main.h"
#include "engine/app/ViewTarget.h"
#include "platform/DeviceFacts.h"

AppDelegate::AppDelegate(ViewTarget& target) : target_(target) {}

AppDelegate::~AppDelegate() = default;

void AppDelegate::applicationDidFinishLaunching() {
    deviceClass = deviceFacts().deviceClass();
    newerDevice = deviceFacts().newerDevice();
    IApplication::setFixedOrientation(0);
    // The bundle's language folder follows the one language decision.
    setLanguageHook([] { return getLanguage(); });
    GameHooks& hooks = gameHooks();
    hooks.initBackGroundMusic();
    hooks.clearSoundEffects();
    hooks.initAudioSession();
    applyAudioCategory();
    suspendCount_ = -1;
    target_.setScreenSaverEnabled(false);
    view_ = std::make_unique<MainView>(target_);
}

void AppDelegate::applyAudioCategory() {
    GameHooks& hooks = gameHooks();
    hooks.refreshOtherAudioPlaying();
    const bool other = hooks.isOtherAudioPlaying();
    hooks.setAudioCategory(other, !other);
}

void AppDelegate::applicationWillResignActive() {
    if (++suspendCount_ != 1) return;
    Main::getInstance()->suspended = true;
    GameHooks& hooks = gameHooks();
    hooks.releaseAllSoundEffects();
    hooks.pauseBackGroundMusic();
}

void AppDelegate::applicationDidBecomeActive() {
    if (suspendCount_ == -1) {
        suspendCount_ = 0;
        return;
    }
    if (--suspendCount_ != 0) return;
    applyAudioCategory();
    Main::getInstance()->suspended = false;
    GameHooks& hooks = gameHooks();
    hooks.resumeForms();
    hooks.resumeBackGroundMusic();
    hooks.createGameState();
    hooks.reapplyBgmVolume();
}

void AppDelegate::applicationWillTerminate() {
    target_.setScreenSaverEnabled(true);
    GameHooks& hooks = gameHooks();
    hooks.releaseAllSoundEffects();
    hooks.releaseBackGroundMusic();
}

void AppDelegate::shutdown() {
    if (terminated_) return;
    terminated_ = true;
    applicationWillTerminate();
    if (view_) view_->dealloc();
}

void AppDelegate::onTick(int64_t /*frame*/) {
    if (view_) view_->mainLoop();
}

void AppDelegate::onTouch(const platform::TouchRecord& record) {
    if (view_) view_->touch(record);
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
