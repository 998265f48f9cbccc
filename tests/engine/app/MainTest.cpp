/*
 * Runs the application object through its start and its later frames, with fake hooks that log
 * what it asks of the game. The first mainLoop() reads the title and system packs from a temporary
 * bundle, sets up surfaces, audio and the boot form, and hands the translated tables to the hooks;
 * later calls step the forms and count down the music mute. The remaining tests cover text
 * requests, screen values and rotation. Instances live in a shared pool, so a test that needs a
 * second start empties the pool first.
 */
#include <gtest/gtest.h>

#include "core/BundleFiles.h"
#include "core/ByteArray.h"
#include "core/Checksum.h"
#include "core/PackBuilder.h"
#include "core/Probe.h"
#include "core/TempDir.h"
#include "engine/EngineFakes.h"
#include "engine/app/Canvas.h"
#include "engine/app/Main.h"
#include "platform/audio/AudioFiles.h"
#include "platform/audio/AudioSession.h"
#include "platform/audio/AudioTestFiles.h"
#include "platform/audio/Music.h"
#include "platform/audio/SoundEffects.h"
#include "engine/surfaces/GamePad.h"
#include "engine/surfaces/SurfaceManager.h"

namespace enginetest {
namespace {

class MainTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        setBundleRoot(bundle.path());
        // Each line is a table row with tabs between its fields. The blank line in text.txt is
        // deliberate: it has to arrive as an empty row, logged as "x|y|z;;only".
        writeTitle("softkey.txt", "戻る\tBack\nはい\tYes");
        writeTitle("text.txt", "x\ty\tz\n\nonly");
        // Even an empty system pack must be there, because the start fails without the file.
        bundle.write("system.dat", buildPack({}));
    }
    void TearDown() override {
        setBundleRoot("");
        // Checksums and the scramble key are set for the whole process, so they are cleared here;
        // otherwise the next test's plain packs would be read with them.
        setResourceChecksums({}, false);
        setScrambleKey({});
        EngineTest::TearDown();
    }
    // Replaces the entry of this name, or adds it, and then rebuilds title.dat from the whole
    // list, so tables written earlier stay in the pack.
    void writeTitle(const std::string& name, const std::string& content) {
        entries.erase(std::remove_if(entries.begin(), entries.end(), [&](auto& e) { return e.name == name; }),
                      entries.end());
        entries.push_back({name, chars(content)});
        bundle.write("title.dat", buildPack(entries));
    }
    // Runs the one call that performs the start; the boot form exists afterwards but is not
    // stepped until the next mainLoop().
    Main* firstFrame() {
        Main* app = Main::getInstance();
        app->mainLoop();
        return app;
    }

    TempDir bundle;
    std::vector<PackEntry> entries;
    FakeHooks hooks;
};

TEST_F(MainTest, TheFirstFrameBringsTheGameUpInOrderAndDrawsNothing) {
    // An effect loaded before (on OpenAL Soft's null device) and no music object.
    writeToneWav(bundle.path() + "/click.wav", 0.2);
    setAudioPathResolver(bundleDirectoryResolver(bundle.path()));
    // Slot 9 is filled and the music object dropped beforehand, so that the checks after the first
    // frame can only pass if the start itself clears the one and creates the other.
    playSoundEffect(9, "click", false);
    ASSERT_NE(getSoundEffect(9), nullptr);
    releaseBackGroundMusic();

    Main* app = firstFrame();
    // The log separates fields with "|" and rows with ";", so one string checks both the order of
    // the calls and the tables passed to them.
    EXPECT_EQ(joined(hooks.log), "createGameState, bootForm, nameLists, "
                                 "softKeys 戻る|Back;はい|Yes, texts x|y|z;;only, loadSystem");
    EXPECT_NE(getBackGroundMusic(), nullptr) << "the music is prepared";
    EXPECT_EQ(getSoundEffect(9), nullptr) << "the effect table is cleared";
    terminateAudio();
    setAudioPathResolver({});
    ASSERT_NE(SurfaceManager::existingInstance(), nullptr);
    EXPECT_EQ(Canvas::getInstance()->getSurfaceManager(), SurfaceManager::existingInstance());
    EXPECT_EQ(SurfaceManager::existingInstance()->getSurfaces()->size(), 2);
    EXPECT_EQ(GamePad::getInstance()->getMode(), 1);
    EXPECT_NE(std::find_if(consoleLines.begin(), consoleLines.end(),
                           [](const std::string& l) { return l.starts_with("system="); }),
              consoleLines.end());
    EXPECT_EQ(app->initState, 1);
    EXPECT_EQ(app->width, 320);
    EXPECT_EQ(app->height, 480);
    EXPECT_EQ(app->frameRate, 20);
    // At 20 frames a second each frame has 1000 / 20 = 50 milliseconds.
    EXPECT_EQ(app->getFrameInterval(), 50);
    EXPECT_EQ(IApplication::getCurrentApp(), app);
    EXPECT_NE(Canvas::getInstance(false), nullptr);
    ASSERT_EQ(hooks.forms->getCurrentForm(), hooks.boot);
    EXPECT_EQ(hooks.boot->state, FormBase::kCreated) << "the boot form starts with the second frame";
    EXPECT_TRUE(hooks.formLog.empty());
    EXPECT_EQ(getStatusBarMode(), 1) << "no saved settings: the compact pad with the status bar";
    EXPECT_TRUE(facts->systemStatusBarHidden() == false);
}

TEST_F(MainTest, ATableFileWithoutLinesLoadsNoTable) {
    // A table without rows means that the hook is not called at all, rather than called with an
    // empty table.
    writeTitle("text.txt", "");
    firstFrame();
    EXPECT_EQ(joined(hooks.log).find("texts"), std::string::npos) << joined(hooks.log);
}

TEST_F(MainTest, TheSavedPadModeDecidesTheStatusBar) {
    struct Case {
        bool loaded;
        std::vector<int> settings;
        int padMode;
        int statusBarMode;
    };
    // The last of the 19 settings, index 18, holds the pad mode; the other entries stay 0 so that
    // only this one differs between the two loaded cases.
    std::vector<int> compact(19, 0);
    compact[18] = 1;
    const Case cases[] = {{false, {}, 1, 1}, {true, std::vector<int>(19, 0), 0, 0}, {true, compact, 1, 1}};
    for (const Case& c : cases) {
        // Emptying the pool makes the next getInstance() build a new Main, so each case goes
        // through a first frame of its own.
        instancePool.removeAllElements();
        // The mode is shared state; without this the 1 set by the first case would carry over into
        // the second, which expects 0.
        setStatusBarMode(0);
        hooks.boot = nullptr;
        hooks.forms = nullptr;
        hooks.systemLoaded = c.loaded;
        hooks.settings = c.settings;
        firstFrame();
        EXPECT_EQ(GamePad::getInstance()->getMode(), c.padMode) << c.loaded;
        EXPECT_EQ(getStatusBarMode(), c.statusBarMode) << c.loaded;
    }
}

TEST_F(MainTest, AMissingOrDamagedTitlePackStopsTheStartWithItsName) {
    struct Case {
        const char* name;
        std::function<void()> spoil;
        const char* says;
    };
    // Each case spoils a bundle that is otherwise whole. The message must begin with the pack's
    // name and what is wrong with it; more text may follow.
    const Case cases[] = {
        {"missing", [&] { std::filesystem::remove(std::filesystem::path(bundle.path()) / "title.dat"); },
         "the pack \"title.dat\" is missing"},
        {"truncated", [&] { bundle.write("title.dat", std::string("\0\0\0\0\0\0\0\x10", 8)); },
         "the pack \"title.dat\" is damaged"},
        {"failing its checksum",
         [&] {
             // Checksums come in pairs, that of the pack's name and then that of its content. Only
             // the pair for title.dat is wrong here, so the error has to name that pack.
             hooks.checksums = {crc32Of(chars("title.dat")), 12345, crc32Of(chars("system.dat")),
                                crc32Of(buildPack({}))};
         },
         "the pack \"title.dat\" is damaged: its content does not match its checksum in keys.bin"},
        {"no system pack",
         [&] { std::filesystem::remove(std::filesystem::path(bundle.path()) / "system.dat"); },
         "the pack \"system.dat\" is missing"},
        {"a broken system pack", [&] { bundle.write("system.dat", std::string("\0\0\0\0\0\0\0\x10", 8)); },
         "the pack \"system.dat\" is damaged"},
    };
    for (const Case& c : cases) {
        c.spoil();
        Main* app = Main::getInstance();
        try {
            app->mainLoop();
            ADD_FAILURE() << c.name << ": no error";
        } catch (const StartupError& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with(c.says)) << e.what();
        }
        // A failed start does not count as done, so the state stays at 0.
        EXPECT_EQ(app->initState, 0);
        instancePool.removeAllElements();
        hooks.boot = nullptr;
        hooks.forms = nullptr;
        hooks.checksums.clear();
        // Writing one entry rebuilds title.dat from the whole list, which brings back a pack that
        // a case removed or cut short. system.dat is written again for the same reason.
        writeTitle("text.txt", "");
        bundle.write("system.dat", buildPack({}));
    }
}

TEST_F(MainTest, TheKeyAndTheChecksumsOfTheBuildUnlockTheTitlePack) {
    hooks.key = {0x04030201, 0x7f, -1};
    const std::vector<char> plain = buildPack({{"softkey.txt", chars("a\tb")}});
    // Each number gives four key bytes, the lowest first: 0x04030201 becomes 1, 2, 3, 4, then 0x7f
    // becomes 0x7f, 0, 0, 0, and -1 becomes four bytes of 0xFF. The cast to unsigned keeps the
    // shift of -1 well defined.
    std::vector<char> key;
    for (int k : hooks.key)
        for (int b = 0; b < 4; ++b)
            key.push_back(static_cast<char>((static_cast<unsigned>(k) >> (8 * b)) & 0xFF));
    EXPECT_EQ(key[0], 1);
    EXPECT_EQ(key[3], 4);
    // XORs the bytes with the key, starting again at its first byte after 12. The same step undoes
    // itself, so this one function stands for both directions.
    auto scrambled = [&](std::vector<char> bytes) {
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(bytes[i] ^ key[i % key.size()]);
        return bytes;
    };
    const std::vector<char> stored = scrambled(plain);
    const std::vector<char> system = scrambled(buildPack({}));
    bundle.write("title.dat", stored);
    bundle.write("system.dat", system);
    // The checksums are taken over the scrambled bytes, so a pack is checked as it is stored and
    // not after it has been unscrambled.
    hooks.checksums = {crc32Of(chars("title.dat")), crc32Of(stored), crc32Of(chars("system.dat")),
                       crc32Of(system)};
    firstFrame();
    // The first three log entries are createGameState, bootForm and nameLists, which puts the soft
    // keys at index 3; readable fields there prove that the pack was unscrambled.
    EXPECT_EQ(hooks.log[3], "softKeys a|b");
}

TEST_F(MainTest, AJapaneseDeviceShowsTheProgramsTextsAsTheyAreWritten) {
    LanguageScope japanese{true};
    firstFrame();
    // Both tables are still in the title pack, but neither softKeys nor texts is logged, so on a
    // Japanese device the start leaves them out.
    EXPECT_EQ(joined(hooks.log), "createGameState, bootForm, nameLists, loadSystem");
}

TEST_F(MainTest, LaterFramesStepTheFormsUntilTheFrameIsDone) {
    firstFrame();
    // A result of 0 means the step is not finished and 1 ends it. A single mainLoop() works
    // through all of them: four inits, two updates and then one paint.
    hooks.boot->inits = {0, 0, 0, 1};
    hooks.boot->updates = {0, 1};
    Main::getInstance()->mainLoop();
    EXPECT_EQ(joined(hooks.formLog), "boot init, boot init, boot init, boot init, boot update, boot update, "
                                     "boot paint");
    EXPECT_EQ(hooks.boot->state, FormBase::kReady);
}

TEST_F(MainTest, ObjectsKeptForTheFrameAreReleasedAtItsEnd) {
    firstFrame();
    ProbeLog probes;
    // The probe is handed over during the update and not deleted by the test, so the one deletion
    // counted after the frame comes from the frame's own clean-up.
    hooks.boot->onUpdate = [&] { addStatic(new Probe(probes, 1)); };
    Main::getInstance()->mainLoop();
    EXPECT_EQ(probes.alive, 0);
    EXPECT_EQ(probes.deleted.size(), 1u);
}

TEST_F(MainTest, TheMusicComesBack21FramesAfterTheMutingEffectStops) {
    // The 4 at index 3 is the saved music volume, the value that must come back once the mute
    // ends.
    hooks.settings = {0, 0, 0, 4};
    Main* app = firstFrame();
    hooks.log.clear();
    muteMusicForEffect(5);
    EXPECT_EQ(joined(hooks.log), "setBgmVolume 0");
    hooks.playing = true;
    hooks.playingId = 5;
    for (int i = 0; i < 30; ++i)
        app->mainLoop();
    EXPECT_EQ(musicMuteEffect(), 5) << "the delay does not run while the effect plays";
    hooks.playing = false;
    // These 20 frames fall just short of the delay, which starts only when the effect has stopped;
    // the next frame is the 21st and restores the volume.
    for (int i = 0; i < 20; ++i)
        app->mainLoop();
    // Each frame logs createGameState once, so 30 + 20 = 50 entries with no further volume call
    // show that the music is still muted.
    EXPECT_EQ(joined(hooks.log), "setBgmVolume 0, " + joined(Log(50, "createGameState")));
    app->mainLoop();
    EXPECT_EQ(hooks.log.back(), "setBgmVolume 4");
    EXPECT_EQ(musicMuteEffect(), -1);
    // Neither 0 nor -1 names an effect to wait for, so the call sets the saved volume at once
    // instead of muting.
    for (int effect : {0, -1}) {
        hooks.log.clear();
        muteMusicForEffect(effect);
        EXPECT_EQ(joined(hooks.log), "setBgmVolume 4") << effect;
    }
}

TEST_F(MainTest, ATextRequestStartsFromTheTextWithoutItsMarker) {
    Main* app = Main::getInstance();
    struct Case {
        std::string given, field;
    };
    // The text is cut at its first "\b" unless that is the very first character: "ab\bc\b" becomes
    // "ab", while "\bxyz" stays whole.
    const Case cases[] = {{"abc\b", "abc"}, {"\bxyz", "\bxyz"}, {"ab\bc\b", "ab"}, {"plain", "plain"}};
    for (const Case& c : cases) {
        String text(c.given);
        String target("old");
        // Set by hand to show that neither the request nor clearTextInput() touches the state: it
        // is still 2 at the end.
        app->textInputState = 2;
        app->requestTextInput(String("チームの名前"), text, 7, &target);
        // The caller's own string is shortened along with the copy kept for the view.
        EXPECT_EQ(text.text, c.field);
        EXPECT_EQ(app->textInputText, c.field);
        EXPECT_TRUE(app->isTextInputRequested());
        EXPECT_EQ(app->textInputTitle, "チームの名前");
        EXPECT_EQ(app->textInputMaxLength, 7);
        EXPECT_EQ(app->textInputTarget, &target);
        app->clearTextInput();
        EXPECT_FALSE(app->isTextInputRequested());
        EXPECT_EQ(app->textInputTarget, nullptr);
        EXPECT_EQ(app->textInputState, 2) << "the handshake state is the view's";
    }
}

TEST_F(MainTest, TheScreenScaleCountsTheShorterSide) {
    Main* app = Main::getInstance();
    // 320 is the shorter side in both rows, so turning the screen swaps width and height but must
    // leave the scale unchanged.
    for (auto [w, h, o] : {std::tuple{320, 480, 0}, {480, 320, 1}}) {
        facts->setScreenSize(w, h);
        facts->setOrientation(o);
        EXPECT_EQ(app->getScreenScale(), 133.33334f) << w << "x" << h;
        EXPECT_EQ(app->getWidth(), w);
        EXPECT_EQ(app->getHeight(), h);
        EXPECT_EQ(app->isLandscape(), o == 1);
    }
    // Orientation 3 is landscape just like 1.
    facts->setOrientation(3);
    EXPECT_TRUE(app->isLandscape());
    EXPECT_EQ(app->getBatteryPercent(), 100);
    EXPECT_TRUE(app->isBatteryFull());
    // A fixed orientation of -1 means none is fixed, so the screen may turn by itself; fixing it
    // to 1 ends that.
    IApplication::setFixedOrientation(-1);
    EXPECT_TRUE(IApplication::isAutoRotate());
    IApplication::setFixedOrientation(1);
    EXPECT_FALSE(IApplication::isAutoRotate());
}

} // namespace
} // namespace enginetest
