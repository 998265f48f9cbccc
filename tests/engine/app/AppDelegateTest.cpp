/*
 * Takes the application delegate through launch, suspension, rotation, text entry and termination
 * and checks what becomes of the sound, the forms and the view. The fixture's tests mostly call
 * the delegate's events by hand against fake hooks and a recording view target and compare the
 * logs; one lets a frame loop with an input script do the calling. Launch comes first, and the
 * boot form is there only after a tick or a direct createGameState(). Sound, language and bundle
 * root are process-wide, so the fixture puts them back afterwards. The last test covers the portal
 * address and needs no delegate.
 */
#include <gtest/gtest.h>

#include "core/BundleFiles.h"
#include "core/PackBuilder.h"
#include "core/TempDir.h"
#include "engine/EngineFakes.h"
#include "engine/app/AppDelegate.h"
#include "engine/app/Canvas.h"
#include "engine/app/KeyboardView.h"
#include "engine/app/Main.h"
#include "engine/app/PlatformUtils.h"
#include "platform/FrameLoop.h"
#include "platform/Host.h"
#include "platform/InputScript.h"
#include "platform/Language.h"
#include "platform/audio/AudioFiles.h"
#include "platform/audio/AudioSession.h"
#include "platform/audio/AudioTestFiles.h"
#include "platform/audio/Music.h"
#include "platform/audio/SoundEffects.h"

namespace enginetest {
namespace {

// Music plays on SDL's dummy device and effects on OpenAL Soft's null one.
class AppDelegateTest : public EngineTest {
  protected:
    void SetUp() override {
        // The base comes first because it resets the globals that the following lines set up.
        EngineTest::SetUp();
        writeStartBundle(bundle);
        writeToneM4a(bundle.path() + "/bgm_01.m4a", 0.5);
        writeToneWav(bundle.path() + "/click.wav", 0.5);
        setBundleRoot(bundle.path());
        // Plays the window system's part: a setViewSize() on the target comes back to the delegate
        // as a resize, with the size the target has just stored.
        target.onResize = [this] { delegate.onResize(target.w, target.h); };
    }
    void TearDown() override {
        // Sound is shut down while the bundle folder still exists, since the music plays from a
        // file in it; the folder goes with the fixture's members.
        terminateAudio();
        stopBackGroundMusic();
        setOtherAudioPlayingForTesting(false);
        refreshOtherAudioPlaying();
        setAudioPathResolver({});
        setBundleRoot("");
        platform::setLanguageSetting(platform::LanguageSetting::FromLocale);
        EngineTest::TearDown();
    }
    // The audio layer and the suspended flag as the hooks see them.
    static std::string audioState() {
        // Gives text such as "solo active, music on, effects loaded, running". Being static it can
        // be assigned to hooks.state, and note() then samples it in the middle of a resume. It
        // reads Main's instance, so it needs a launch first.
        std::string s = getAudioSessionCategory() == AudioSessionCategory::AmbientSound       ? "ambient"
                        : getAudioSessionCategory() == AudioSessionCategory::SoloAmbientSound ? "solo"
                                                                                              : "none";
        s += isAudioSessionActive() ? " active" : " inactive";
        s += isBackGroundMusicPlaying() ? ", music on" : ", music off";
        s += hasSoundEffectContext() ? ", effects loaded" : ", no effects";
        s += Main::getInstance()->suspended ? ", suspended" : ", running";
        return s;
    }
    // Drops the lines of the launch itself from both logs, so a test sees only what it causes. The
    // forms' own formLog is not cleared.
    void launch() {
        delegate.applicationDidFinishLaunching();
        hooks.log.clear();
        log.clear();
    }
    bool suspended() { return Main::getInstance()->suspended; }

    TempDir bundle;
    FakeHooks hooks;
    Log log;
    // The declaration order matters: the target refers to log and the delegate to target, and
    // destruction in reverse order removes the delegate before the hooks and the bundle.
    RecordingTarget target{log};
    AppDelegate delegate{target};
};

TEST_F(AppDelegateTest, LaunchClassifiesTheDeviceAndPreparesSoundAndTheView) {
    struct Case {
        const char* model;
        int deviceClass;
    };
    for (const Case& c : {Case{"iPod3,1", 1}, Case{"iPhone1,2", 0}, Case{"linux", 2}}) {
        useModel(c.model);
        // Lifts the fixed orientation that the fixture's reset sets, so the isAutoRotate() check
        // below shows that the launch itself fixes it.
        IApplication::setFixedOrientation(-1);
        hooks.log.clear();
        log.clear();
        // A fresh delegate per model. The target's onResize still calls the fixture's own
        // delegate, which is not launched in this test.
        AppDelegate d(target);
        d.applicationDidFinishLaunching();
        EXPECT_EQ(deviceClass, c.deviceClass) << c.model;
        EXPECT_EQ(newerDevice, c.deviceClass != 0) << c.model;
        EXPECT_FALSE(IApplication::isAutoRotate());
        // The count starts at -1, so the first activation only brings it to 0 and does not count
        // as a resume.
        EXPECT_EQ(d.suspendCount(), -1);
        EXPECT_TRUE(hooks.log.empty()) << joined(hooks.log);
        EXPECT_EQ(joined(log), "screenSaver off, setViewSize 320x480, initView, layout");
        ASSERT_NE(d.view(), nullptr);
    }
    // A stopped music object, the category applied, the bundle's sound files found.
    ASSERT_NE(getBackGroundMusic(), nullptr);
    EXPECT_FALSE(isBackGroundMusicPlaying());
    EXPECT_EQ(getAudioSessionCategory(), AudioSessionCategory::SoloAmbientSound);
    EXPECT_TRUE(isAudioSessionActive());
    EXPECT_EQ(resolveAudioFile("click.wav"), bundle.path() + "/click.wav");
}

TEST_F(AppDelegateTest, TheLanguageFolderFollowsTheOneLanguageDecision) {
    launch();
    // The setting changes after the launch, so the folder has to follow the current decision
    // instead of one kept from the start.
    platform::setLanguageSetting(platform::LanguageSetting::Japanese);
    EXPECT_STREQ(getLanguageFolder(), "Japanese.lproj");
    platform::setLanguageSetting(platform::LanguageSetting::English);
    EXPECT_STREQ(getLanguageFolder(), "English.lproj");
}

TEST_F(AppDelegateTest, NestedSuspensionsActOnlyOnTheOutermostPair) {
    launch();
    // After this tick the form manager exists, which the checks through hooks.forms rely on; its
    // log lines are dropped next.
    delegate.onTick(1);
    hooks.log.clear();
    delegate.applicationDidBecomeActive();
    EXPECT_EQ(delegate.suspendCount(), 0);
    EXPECT_TRUE(hooks.log.empty()) << "the activation right after launch resumes nothing";
    EXPECT_FALSE(hooks.forms->isResumePending());

    playBackGroundMusic("bgm_01", true);
    playSoundEffect(7, "click", false);
    ASSERT_EQ(audioState(), "solo active, music on, effects loaded, running");

    delegate.applicationWillResignActive();
    // The two kinds of sound are treated differently: the effects are released altogether, while
    // the music is only silenced and keeps its name for the resume.
    EXPECT_EQ(audioState(), "solo active, music off, no effects, suspended");
    EXPECT_EQ(getSoundEffect(7), nullptr);
    EXPECT_EQ(getBackGroundMusicName(), "bgm_01") << "the paused piece is remembered";
    delegate.applicationWillResignActive();
    delegate.applicationDidBecomeActive();
    EXPECT_TRUE(suspended()) << "two resigns need two become-actives";
    EXPECT_TRUE(hooks.log.empty()) << joined(hooks.log);

    // The category first, then the flag and the forms, then the music, then its volume.
    hooks.state = audioState;
    // With no other audio the resume chooses the solo category and starts the music again; the
    // next test takes the other branch.
    setOtherAudioPlayingForTesting(false);
    delegate.applicationDidBecomeActive();
    EXPECT_FALSE(suspended());
    // The brackets prove the order. At resumeForms the flag is already "running" but the music is
    // off; by createGameState it is on. The effects are still not loaded at the end.
    EXPECT_EQ(joined(hooks.log), "resumeForms [solo active, music off, no effects, running], "
                                 "createGameState [solo active, music on, no effects, running], "
                                 "reapplyBgmVolume [solo active, music on, no effects, running]");
    EXPECT_TRUE(hooks.forms->isResumePending());
}

TEST_F(AppDelegateTest, OtherAudioAtResumeMakesTheSessionAmbientAndInactiveAndTheMusicSilent) {
    launch();
    delegate.applicationDidBecomeActive();
    playBackGroundMusic("bgm_01", true);
    delegate.applicationWillResignActive();
    // Set between resign and activation, so that it is the resume that finds the other audio.
    setOtherAudioPlayingForTesting(true);
    hooks.state = audioState;
    delegate.applicationDidBecomeActive();
    // The first line is enough: the session is already ambient and inactive when the forms are
    // told.
    EXPECT_EQ(hooks.log.at(0), "resumeForms [ambient inactive, music off, no effects, running]");
    EXPECT_FALSE(isBackGroundMusicPlaying());
    EXPECT_EQ(getBackGroundMusicName(), "bgm_01");
}

TEST_F(AppDelegateTest, TheHostsEventsReachTheView) {
    launch();
    delegate.onTick(1);
    delegate.onTick(2);
    // Two ticks bring the boot form one init but only a single update and paint.
    EXPECT_EQ(joined(hooks.formLog), "boot init, boot update, boot paint");
    // The fixture fixes the orientation at 0, so it is released before the delegate is asked to
    // turn.
    IApplication::setFixedOrientation(-1);
    EXPECT_TRUE(delegate.shouldAutorotate(1));
    delegate.willRotate(1);
    EXPECT_TRUE(delegate.view()->isRotating());
    // The resize falls between willRotate() and didRotate() and reaches the delegate through
    // onResize, so the new size is known when the turn ends.
    target.setViewSize(480, 320);
    delegate.didRotate(1);
    EXPECT_FALSE(delegate.view()->isRotating());
    EXPECT_EQ(getScreenWidth(), 480);
    EXPECT_EQ(getOrientation(), 1);
}

TEST_F(AppDelegateTest, TerminateReleasesTheSoundAndTheSingletons) {
    launch();
    delegate.onTick(1);
    hooks.log.clear();
    log.clear();
    playBackGroundMusic("bgm_01", true);
    playSoundEffect(1, "click", false);
    delegate.onTerminate();
    EXPECT_EQ(getBackGroundMusic(), nullptr);
    EXPECT_FALSE(hasSoundEffectContext());
    EXPECT_EQ(joined(log), "screenSaver on, makeCurrent");
    // The fakes registered their boot form and form manager in this pool too; hooks.boot and
    // hooks.forms keep their old values and must not be used from here on.
    EXPECT_EQ(instancePool.size(), 0);
    delegate.onTerminate();
    EXPECT_EQ(joined(log), "screenSaver on, makeCurrent") << "only once";
}

// A screen that asks for a name on its update, up to `requests` times, into `name`.
void askForNames(FakeHooks& hooks, String& name, int requests) {
    // Needs hooks.boot, and name must outlive the form's updates because it is captured by
    // reference. The counter lives in the lambda, hence mutable. A further request waits until
    // none is pending and the input state is back at 0, so requests follow one another.
    hooks.boot->onUpdate = [&name, requests, asked = 0]() mutable {
        Main* app = Main::getInstance();
        if (asked < requests && !app->isTextInputRequested() && app->textInputState == 0) {
            ++asked;
            String start(name);
            app->requestTextInput(String("チームの名前"), start, 7, &name);
        }
    };
}

TEST_F(AppDelegateTest, WhileTheTextEntryViewIsOpenItTakesTouchesKeysAndText) {
    launch();
    delegate.applicationDidBecomeActive();
    std::vector<TouchRecord> gameTouches;
    // Records the touches that get through to the game, which is how the test tells them from
    // those the view takes.
    Canvas::getInstance()->setTouchTap([&](const TouchRecord& r) { gameTouches.push_back(r); });
    String name("old");
    delegate.onTick(1);
    askForNames(hooks, name, 1);
    TouchRecord tapOk;
    tapOk.add(0, 80, 180);
    TouchRecord releaseOk;
    releaseOk.add(1, 80, 180);

    delegate.onTick(2); // the request
    delegate.onTick(3); // seen
    // No view is open yet, so this text goes nowhere: the final name does not contain it.
    delegate.onText("lost");
    delegate.onTouch(tapOk);
    EXPECT_EQ(gameTouches.size(), 1u) << "the game's own until the view opens";
    log.clear();
    delegate.onTick(4);
    ASSERT_NE(delegate.keyboardView(), nullptr);
    // The field is centred across the screen: (320 - 160) / 2 = 80. After the turn it is (480 -
    // 160) / 2 = 160.
    EXPECT_EQ(log.front(), "startTextInput 80,60 160x30") << joined(log);
    EXPECT_EQ(delegate.keyboardView()->text(), "old");

    delegate.onText("ピットX");
    delegate.onKey({true, false, platform::kKeyBackspace, 0});
    delegate.onTextEditing("う", 1);
    EXPECT_EQ(delegate.keyboardView()->composition(), "う");
    // An empty edit ends the composition without adding it, so its character is missing from the
    // final name.
    delegate.onTextEditing("", 0);
    // The device turns: the view and the input method's area turn with it.
    IApplication::setFixedOrientation(-1);
    log.clear();
    ASSERT_TRUE(delegate.shouldAutorotate(1));
    delegate.willRotate(1);
    target.setViewSize(480, 320);
    delegate.didRotate(1);
    EXPECT_NE(joined(log).find("startTextInput 160,32 160x30"), std::string::npos) << joined(log);
    EXPECT_EQ(delegate.keyboardView()->width(), 480);
    TouchRecord tapTurned;
    // Lies on OK in the turned 480x320 layout; before the turn the button was at 80,180.
    tapTurned.add(0, 160, 136);
    delegate.onTouch(tapTurned);
    // The same record serves as the release at the same point, which completes the tap.
    tapTurned.actions[0] = 1;
    delegate.onTouch(tapTurned);
    EXPECT_EQ(gameTouches.size(), 1u) << "no touch reaches the game while the view is open";
    // The answer is recorded at once, but the view closes only in the next tick.
    EXPECT_EQ(Main::getInstance()->textInputState, 3);

    log.clear();
    delegate.onTick(5);
    EXPECT_EQ(delegate.keyboardView(), nullptr);
    EXPECT_EQ(log.front(), "stopTextInput");
    // The start text is kept and the typed text follows it. Backspace has taken the X, and a
    // backspace character stands at the end.
    EXPECT_EQ(name.text, "oldピット\b");
    delegate.onTouch(releaseOk);
    // One touch from before the view opened and this release after it closed.
    EXPECT_EQ(gameTouches.size(), 2u);
}

// A scripted headless run: the text typed by the input script reaches the screen's name,
// and Back leaves it as it was.
TEST_F(AppDelegateTest, AScriptTypesANameIntoTheRequestingScreen) {
    std::string error;
    std::unique_ptr<platform::Host> host = platform::createHeadlessHost({}, error);
    ASSERT_NE(host, nullptr) << error;
    // This run uses its own delegate on a real headless host; the fixture's delegate and recording
    // target are not launched.
    HostViewTarget hostTarget(*host);
    AppDelegate app(hostTarget);
    app.applicationDidFinishLaunching();
    String name("");
    std::vector<TouchRecord> gameTouches;
    Canvas::getInstance()->setTouchTap([&](const TouchRecord& r) { gameTouches.push_back(r); });
    // askForNames() needs the boot form before the loop starts. A later createGameState() keeps
    // this form and its onUpdate.
    hooks.createGameState();
    // Two requests: the script answers the first with OK and the second with Back.
    askForNames(hooks, name, 2);
    platform::InputScript script;
    ASSERT_TRUE(platform::parseInputScript("5 text \"ピットX\"\n"
                                           "6 key press backspace\n"
                                           "7 tap 80 180    # OK\n"
                                           "11 text \"zzz\"\n"
                                           "12 tap 240 180  # Back\n"
                                           "15 tap 10 10\n",
                                           "names", script, error))
        << error;
    platform::FrameLoopSettings settings;
    settings.frameLimit = 16;
    settings.paced = false;
    std::vector<std::string> names;
    hooks.formLog.clear();
    platform::FrameLoop loop(*host, app, settings, nullptr, &script);
    loop.run();
    // Back has discarded "zzz", so the name still holds the first answer.
    EXPECT_EQ(name.text, "ピット\b");
    // The one tap counts twice, as a press and a release.
    ASSERT_EQ(gameTouches.size(), 2u) << "only the last tap, after both answers";
    EXPECT_EQ(gameTouches[0].xPositions[0], 10);
}

// Runs without the fixture and therefore restores the language setting itself. The checks are
// EXPECTs, which do not leave the test early, so the last line is reached even after a failure.
TEST(PlatformUtils, ThePortalAddressFollowsTheLanguageWhenItIsBuilt) {
    EXPECT_EQ(getPlatformName().text, "win");
    platform::setLanguageSetting(platform::LanguageSetting::English);
    buildPortalUrl();
    const std::string english = portalUrl.text;
    EXPECT_TRUE(english.starts_with("http://")) << english;
    EXPECT_NE(english.find("/iphone/en/?pid="), std::string::npos) << english;
    EXPECT_TRUE(english.ends_with("&from=on50")) << english;
    platform::setLanguageSetting(platform::LanguageSetting::Japanese);
    EXPECT_EQ(portalUrl.text, english) << "built once, it keeps its language";
    buildPortalUrl();
    // The Japanese path lacks "en/", so this text cannot be found in the English address.
    EXPECT_NE(portalUrl.text.find("/iphone/?pid="), std::string::npos) << portalUrl.text;
    platform::setLanguageSetting(platform::LanguageSetting::FromLocale);
}

} // namespace
} // namespace enginetest
