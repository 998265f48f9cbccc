#include <gtest/gtest.h>

#include "core/BundleFiles.h"
#include "core/PackBuilder.h"
#include "core/TempDir.h"
#include "engine/EngineFakes.h"
#include "engine/app/AppDelegate.h"
#include "engine/app/Main.h"
#include "engine/app/PlatformUtils.h"
#include "platform/Language.h"

namespace enginetest {
namespace {

class AppDelegateTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        writeStartBundle(bundle);
        setBundleRoot(bundle.path());
        target.onResize = [this] { delegate.onResize(target.w, target.h); };
    }
    void TearDown() override {
        setBundleRoot("");
        platform::setLanguageSetting(platform::LanguageSetting::FromLocale);
        EngineTest::TearDown();
    }
    void launch() {
        delegate.applicationDidFinishLaunching();
        hooks.log.clear();
        log.clear();
    }
    bool suspended() { return Main::getInstance()->suspended; }

    TempDir bundle;
    FakeHooks hooks;
    Log log;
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
        IApplication::setFixedOrientation(-1);
        hooks.log.clear();
        log.clear();
        AppDelegate d(target);
        d.applicationDidFinishLaunching();
        EXPECT_EQ(deviceClass, c.deviceClass) << c.model;
        EXPECT_EQ(newerDevice, c.deviceClass != 0) << c.model;
        EXPECT_FALSE(IApplication::isAutoRotate());
        EXPECT_EQ(d.suspendCount(), -1);
        EXPECT_EQ(joined(hooks.log), "initBackGroundMusic, clearSoundEffects, initAudioSession, "
                                     "refreshOtherAudioPlaying, audioCategory solo active");
        EXPECT_EQ(joined(log), "screenSaver off, setViewSize 320x480, initView, layout");
        ASSERT_NE(d.view(), nullptr);
    }
}

TEST_F(AppDelegateTest, TheLanguageFolderFollowsTheOneLanguageDecision) {
    launch();
    platform::setLanguageSetting(platform::LanguageSetting::Japanese);
    EXPECT_STREQ(getLanguageFolder(), "Japanese.lproj");
    platform::setLanguageSetting(platform::LanguageSetting::English);
    EXPECT_STREQ(getLanguageFolder(), "English.lproj");
}

TEST_F(AppDelegateTest, NestedSuspensionsActOnlyOnTheOutermostPair) {
    launch();
    delegate.onTick(1);
    hooks.log.clear();
    delegate.applicationDidBecomeActive();
    EXPECT_EQ(delegate.suspendCount(), 0);
    EXPECT_TRUE(hooks.log.empty()) << "the activation right after launch resumes nothing";
    EXPECT_FALSE(hooks.forms->isResumePending());

    delegate.applicationWillResignActive();
    EXPECT_TRUE(suspended());
    EXPECT_EQ(joined(hooks.log), "releaseAllSoundEffects, pauseBackGroundMusic");
    delegate.applicationWillResignActive();
    delegate.applicationDidBecomeActive();
    EXPECT_TRUE(suspended()) << "two resigns need two become-actives";
    EXPECT_EQ(joined(hooks.log), "releaseAllSoundEffects, pauseBackGroundMusic");
    hooks.log.clear();
    delegate.applicationDidBecomeActive();
    EXPECT_FALSE(suspended());
    EXPECT_EQ(joined(hooks.log), "refreshOtherAudioPlaying, audioCategory solo active, resumeForms, "
                                 "resumeBackGroundMusic, createGameState, reapplyBgmVolume");
    EXPECT_TRUE(hooks.forms->isResumePending());
}

TEST_F(AppDelegateTest, OtherAudioAtResumeMakesTheSessionAmbientAndInactive) {
    launch();
    delegate.applicationDidBecomeActive();
    delegate.applicationWillResignActive();
    hooks.otherAudio = true;
    hooks.log.clear();
    delegate.applicationDidBecomeActive();
    EXPECT_EQ(hooks.log.at(1), "audioCategory ambient inactive");
}

TEST_F(AppDelegateTest, TheHostsEventsReachTheView) {
    launch();
    delegate.onTick(1);
    delegate.onTick(2);
    EXPECT_EQ(joined(hooks.formLog), "boot init, boot update, boot paint");
    IApplication::setFixedOrientation(-1);
    EXPECT_TRUE(delegate.shouldAutorotate(1));
    delegate.willRotate(1);
    EXPECT_TRUE(delegate.view()->isRotating());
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
    delegate.onTerminate();
    EXPECT_EQ(joined(hooks.log), "releaseAllSoundEffects, releaseBackGroundMusic");
    EXPECT_EQ(joined(log), "screenSaver on, makeCurrent");
    EXPECT_EQ(instancePool.size(), 0);
    delegate.onTerminate();
    EXPECT_EQ(hooks.log.size(), 2u) << "only once";
}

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
    EXPECT_NE(portalUrl.text.find("/iphone/?pid="), std::string::npos) << portalUrl.text;
    platform::setLanguageSetting(platform::LanguageSetting::FromLocale);
}

} // namespace
} // namespace enginetest
