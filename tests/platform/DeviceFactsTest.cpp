/*
 * Checks how the language and the device facts are worked out, using LANG, a clock moved by hand
 * and a battery reader that counts its calls. The language setting and LANG belong to the whole
 * process and are changed step by step, so the order of those lines matters. Each DeviceFacts test
 * makes its own clock and objects. Much of what is checked is when an answer is kept and when it
 * is worked out, handed over or read again.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/DeviceFacts.h"
#include "platform/Language.h"

namespace platform {
namespace {

TEST(Language, TheSettingOverridesTheLocaleAndTheResultIsKept) {
    ::setenv("LANG", "ja_JP.UTF-8", 1);
    setLanguageSetting(LanguageSetting::FromLocale);
    EXPECT_EQ(getLanguage(), kLanguageJapanese);
    ::setenv("LANG", "en_US.UTF-8", 1);
    EXPECT_TRUE(isJapanese()); // worked out once, kept for the run
    setLanguageSetting(LanguageSetting::English);
    EXPECT_TRUE(isEnglish());
    setLanguageSetting(LanguageSetting::Japanese);
    EXPECT_TRUE(isJapanese());
    ::setenv("LANG", "C.UTF-8", 1);
    // The setting call drops the kept answer; otherwise the Japanese of the step before would stay
    // despite the new LANG.
    setLanguageSetting(LanguageSetting::FromLocale);
    EXPECT_EQ(getLanguage(), kLanguageEnglish);
}

TEST(DeviceFacts, DeviceClassByModel) {
    struct Case {
        const char* model;
        int deviceClass;
    };
    // A model must match as a whole: the cut-off "iPhone1," gets 2, as do the empty name and
    // unknown ones.
    const Case cases[] = {{"iPhone1,1", 0}, {"iPhone1,2", 0}, {"iPod1,1", 0},   {"iPhone2,1", 1},
                          {"iPod2,1", 1},   {"iPod3,1", 1},   {"iPhone3,1", 2}, {"iPhone1,", 2},
                          {"", 2},          {"linux", 2}};
    for (const Case& c : cases)
        EXPECT_EQ(deviceClassForModel(c.model), c.deviceClass) << c.model;

    VirtualClock clock;
    DeviceFacts byDefault(clock, nullptr);
    EXPECT_EQ(byDefault.deviceClass(), 2);
    EXPECT_TRUE(byDefault.newerDevice());
    DeviceFacts first(clock, nullptr, "iPod1,1");
    EXPECT_EQ(first.deviceClass(), 0);
    EXPECT_FALSE(first.newerDevice());
}

TEST(DeviceFacts, StatusBarIsHandedOverOnlyWhenItsModeChanges) {
    VirtualClock clock;
    DeviceFacts facts(clock, nullptr);
    EXPECT_EQ(facts.getScreenWidth(), 320);
    EXPECT_EQ(facts.getScreenHeight(), 480);
    EXPECT_EQ(facts.getStatusBarHeight(), 0); // not decided yet
    EXPECT_FALSE(facts.applyStatusBar());
    facts.setStatusBarMode(1);
    EXPECT_EQ(facts.getStatusBarHeight(), 20);
    facts.setStatusBarHidden(true);
    EXPECT_EQ(facts.getStatusBarHeight(), 0);
    // The first call hands over the decided state, the second finds nothing changed, and passing
    // true hands it over regardless.
    EXPECT_TRUE(facts.applyStatusBar());
    EXPECT_TRUE(facts.systemStatusBarHidden());
    EXPECT_FALSE(facts.applyStatusBar());
    EXPECT_TRUE(facts.applyStatusBar(true));
    facts.setStatusBarHidden(false);
    EXPECT_TRUE(facts.applyStatusBar());
    EXPECT_FALSE(facts.systemStatusBarHidden());
}

TEST(DeviceFacts, BatteryIsReadAtMostOnceASecond) {
    VirtualClock clock(10000);
    int reads = 0;
    BatteryReading reading{true, 40};
    DeviceFacts facts(clock, [&] {
        ++reads;
        return reading;
    });
    EXPECT_EQ(facts.getBatteryPercent(), 40);
    EXPECT_FALSE(facts.isBatteryFull());
    EXPECT_EQ(reads, 1);

    reading = BatteryReading{false, 40}; // now charging
    for (int i = 0; i < 999; ++i)
        clock.onSchedulerStep();
    EXPECT_EQ(facts.getBatteryPercent(), 40); // 999 ms later: the kept value
    clock.onSchedulerStep();
    clock.onSchedulerStep();
    EXPECT_EQ(facts.getBatteryPercent(), 100); // 1001 ms: read again; charging counts as full
    EXPECT_TRUE(facts.isBatteryFull());
    EXPECT_EQ(reads, 2);

    reading = BatteryReading{true, -1}; // unplugged, but no charge reported
    // Frame 100 puts the clock at 10000 + 100 * 50 = 15000 ms, so the reader is called a third
    // time, but its -1 does not replace the kept 100.
    clock.beginFrame(100);
    EXPECT_EQ(facts.getBatteryPercent(), 100);
    reading = BatteryReading{true, 7};
    clock.beginFrame(0); // the clock went back: the kept value
    EXPECT_EQ(facts.getBatteryPercent(), 100);
    EXPECT_EQ(reads, 3);
}

} // namespace
} // namespace platform
