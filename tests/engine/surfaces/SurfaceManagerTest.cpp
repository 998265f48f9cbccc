/*
 * Checks how the surface manager builds the view and the pad and lays them out. The tests set the
 * hooks, the screen facts or the system pack first and then call start(), since the first frame
 * builds the surfaces from them. Later changes, to the settings or the bottom form, are picked up
 * by running another frame. Tests that start the game more than once clear the pooled instances
 * and the hook pointers before doing so.
 */
#include <gtest/gtest.h>

#include "engine/surfaces/SurfacesFixture.h"

namespace enginetest {
namespace {

class SurfaceManagerTest : public SurfacesTest {};

struct Rect {
    int x, y, w, h;
    bool operator==(const Rect&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "(" << r.x << "," << r.y << "," << r.w << "," << r.h << ")";
}

// The casts drop fractions, so surfaces are compared in whole pixels.
Rect rectOf(SurfaceBase* s) {
    return {static_cast<int>(s->getX()), static_cast<int>(s->getY()), static_cast<int>(s->getWidth()),
            static_cast<int>(s->getHeight())};
}

TEST_F(SurfaceManagerTest, TheFirstFrameMakesBothSurfacesFromTheSystemPack) {
    start();
    SurfaceManager* sm = SurfaceManager::existingInstance();
    ASSERT_NE(sm, nullptr);
    EXPECT_EQ(canvas()->getSurfaceManager(), sm);
    ASSERT_EQ(sm->getSurfaces()->size(), 2);
    EXPECT_EQ(sm->getSurfaces()->elementAt(0), view());
    EXPECT_EQ(sm->getSurfaces()->elementAt(1), static_cast<SurfaceBase*>(pad()));
    // 320 pixels over 240 logical units, in percent.
    EXPECT_EQ(view()->getScale(), 133.33334f);
    EXPECT_EQ(pad()->getScale(), 100.0f);
    // Counted rather than searched for, so a second such line would fail the test too.
    int systemLines = 0;
    for (const std::string& line : consoleLines)
        systemLines += line.starts_with("system=") ? 1 : 0;
    EXPECT_EQ(systemLines, 1);
    EXPECT_FALSE(sm->isSizeSwapped());
}

TEST_F(SurfaceManagerTest, TheLayoutFollowsTheScreenThePadModeAndTheDevice) {
    struct Case {
        const char* name;
        int width, height, orientation, deviceClass;
        std::vector<int> settings; // empty: none saved
        int bottomId;
        int mode;
        Rect view;
        int statusBarMode; // 0: never decided (saved settings without the compact pad)
        int logicalWidth, logicalHeight;
    };
    std::vector<int> saved(19, 0);
    // Entry 18 of the 19 settings holds the pad mode.
    auto savedMode = [&](int m) {
        std::vector<int> s = saved;
        s[18] = m;
        return s;
    };
    // Three quarters of the view's size, fractions dropped, is the logical size: 394 gives 295.5
    // and so 295, 466 gives 349.5 and so 349. The landscape row saves mode 1 yet expects 2, and
    // the row with nothing saved expects 0.
    const Case cases[] = {
        {"compact strip", 320, 480, 0, 2, savedMode(1), 1, 1, {0, 20, 320, 394}, 1, 240, 295},
        {"full pad", 320, 480, 0, 2, savedMode(0), 1, 0, {0, 0, 320, 320}, 2, 240, 240},
        {"first generation", 320, 480, 0, 0, savedMode(1), 1, 1, {0, 70, 320, 320}, 1, 240, 240},
        {"landscape", 480, 320, 1, 2, savedMode(1), 1, 2, {0, 0, 480, 320}, 2, 360, 240},
        {"no such mode", 320, 480, 0, 2, savedMode(3), 1, 3, {0, 14, 320, 466}, 0, 240, 349},
        {"tall screen", 320, 640, 0, 2, savedMode(0), 1, 0, {0, 14, 320, 466}, 2, 240, 349},
        {"tall race", 320, 640, 0, 2, savedMode(0), 3, 0, {0, 0, 320, 480}, 2, 240, 360},
        {"nothing saved", 320, 480, 0, 2, {}, 1, 0, {0, 0, 320, 320}, 2, 240, 240},
    };
    for (const Case& c : cases) {
        instancePool.removeAllElements();
        hooks.boot = nullptr;
        hooks.forms = nullptr;
        // The row that expects 0 follows one that ends with 2, so the mode is put back before each
        // start.
        setStatusBarMode(0);
        facts->setScreenSize(c.width, c.height);
        facts->setOrientation(c.orientation);
        deviceClass = c.deviceClass;
        hooks.systemLoaded = !c.settings.empty();
        hooks.settings = c.settings;
        start();
        // The form manager is used only after start(); the frame below then lays the view out for
        // the new bottom form. On the tall screen id 3 gives a height of 480 where id 1 gives 466.
        if (c.bottomId != 1) hooks.formManager()->changeForm(new TestForm(c.bottomId));
        frame();
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pad()->getMode(), c.mode);
        EXPECT_EQ(rectOf(view()), c.view);
        EXPECT_EQ(canvas()->isFullScreen(), c.statusBarMode == 2);
        EXPECT_EQ(getStatusBarMode(), c.statusBarMode);
        // The pad covers the whole canvas in all the cases, the view's area included.
        EXPECT_EQ(rectOf(pad()), (Rect{0, 0, canvas()->getWidth(), canvas()->getHeight()}));
        EXPECT_EQ(view()->getLogicalWidth(), c.logicalWidth);
        EXPECT_EQ(view()->getLogicalHeight(), c.logicalHeight);
    }
}

TEST_F(SurfaceManagerTest, ASizeChangeDropsTheEffectsOfTheSurfaceThatChanged) {
    start();
    frame();
    TouchEffectManager* effects = TouchEffectManager::getInstance();
    // One effect on each surface, so a size of 0 at the end shows that both changed. The frame run
    // before the change shows that an ordinary one drops neither.
    effects->add(new TouchEffect(view(), 2, 0, 0, nullptr, nullptr));
    effects->add(new TouchEffect(pad(), 2, 0, 0, nullptr, nullptr));
    frame();
    EXPECT_EQ(effects->size(), 2) << "nothing moved";
    // The full pad hides the status bar: the view moves and shrinks, the pad grows.
    hooks.settings = std::vector<int>(19, 0);
    frame();
    EXPECT_EQ(effects->size(), 0);
}

TEST_F(SurfaceManagerTest, AMissingSystemPackStopsTheStartAndAMissingPictureIsReported) {
    // Replaces the fixture's pack before start() reads it. Entries 0 and 2 are keypad01.png and
    // battery.png, so the two pictures named below are absent.
    bundle.write("system.dat", buildPack({systemPictures()[0], systemPictures()[2]}));
    start();
    EXPECT_NE(std::find(consoleLines.begin(), consoleLines.end(), "the pack system.dat could not load the picture keypad02.png"),
              consoleLines.end());
    EXPECT_NE(std::find(consoleLines.begin(), consoleLines.end(), "the pack system.dat could not load the picture buttoneffect.png"),
              consoleLines.end());
    for (int i = 0; i < 3; ++i)
        frame(); // painting without the two pictures draws what it can
    // Cleared so that the next start() has to read the pack again and finds it gone.
    instancePool.removeAllElements();
    hooks.boot = nullptr;
    hooks.forms = nullptr;
    std::filesystem::remove(std::filesystem::path(bundle.path()) / "system.dat");
    EXPECT_THROW(start(), StartupError);
}

} // namespace
} // namespace enginetest
