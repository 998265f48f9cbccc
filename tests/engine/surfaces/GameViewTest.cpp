#include <gtest/gtest.h>

#include "engine/surfaces/SurfacesFixture.h"

#include "engine/gl/GLRender.h"
#include "engine/gl/GLTexture.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace enginetest {
namespace {

class GameViewTest : public SurfacesTest {};

TEST_F(GameViewTest, TheFormsArePaintedAtTheLogicalSizeAndShownScaledIntoTheView) {
    start();
    auto* form = new TestForm();
    int paintedWidth = 0, paintedHeight = 0;
    form->onPaint = [&](Graphics* g) {
        paintedWidth = g->getScreenWidth();
        paintedHeight = g->getScreenHeight();
        g->setColor(0x0000FF);
        g->fillRect(0, 0, 240, 295);
        g->setColor(0xFF0000);
        g->fillRect(60, 60, 30, 30);
    };
    show(form);
    EXPECT_EQ(paintedWidth, 240);
    EXPECT_EQ(paintedHeight, 295);
    ASSERT_NE(view()->getOffscreen(), nullptr);
    EXPECT_EQ(view()->getOffscreen()->getWidth(), 240);
    platform::RgbaImage shot = readFrame();
    // The view is (0, 20, 320, 394): one logical unit is 4/3 pixels.
    EXPECT_EQ(rgbAt(shot, 100, 120), 0xFF0000u) << "the square: logical 60..90 is 80..120 on the screen";
    EXPECT_EQ(rgbAt(shot, 82, 102), 0xFF0000u);
    EXPECT_EQ(rgbAt(shot, 77, 120), 0x0000FFu) << "left of the square";
    EXPECT_EQ(rgbAt(shot, 123, 120), 0x0000FFu) << "right of the square";
    EXPECT_EQ(rgbAt(shot, 100, 143), 0x0000FFu) << "below the square";
    EXPECT_EQ(rgbAt(shot, 300, 410), 0x0000FFu) << "the view's last rows";
    EXPECT_EQ(rgbAt(shot, 160, 10), 0x606060u) << "the pad's top filler where the status bar would be";
    EXPECT_EQ(rgbAt(shot, 160, 440), 0x606060u) << "the pad's compact strip below the view";
}

TEST_F(GameViewTest, ANewLogicalSizeReplacesTheImageRelaysTheBottomFormOutAndRepaintsAll) {
    start();
    auto* room = new TestForm(2);
    auto* top = new TestForm(5);
    hooks.formManager()->changeForm(room);
    while (room->paints == 0)
        frame();
    show(top);
    // The image is judged by its size: a new one may take the old one's memory.
    ASSERT_EQ(view()->getOffscreen()->getHeight(), 295);
    const int roomPaints = room->paints;
    frame();
    EXPECT_EQ(room->paints, roomPaints) << "only the top form repaints";
    hooks.log.clear();
    hooks.settings = std::vector<int>(19, 0); // the full pad: the view becomes 240 x 240
    frame();
    EXPECT_EQ(view()->getLogicalHeight(), 240);
    EXPECT_EQ(view()->getOffscreen()->getHeight(), 240);
    EXPECT_EQ(view()->getOffscreen()->getWidth(), 240);
    EXPECT_EQ(std::count(hooks.log.begin(), hooks.log.end(), "resetLayout 2"), 1);
    EXPECT_EQ(room->paints, roomPaints + 1);
}

TEST_F(GameViewTest, TheNewsPageIsPaintedStraightOntoTheScreen) {
    start();
    auto* news = new TestForm(8);
    Graphics* painted = nullptr;
    news->onPaint = [&](Graphics* g) { painted = g; };
    show(news);
    frame();
    EXPECT_EQ(news->screenGraphics, canvas()->getScreenGraphics());
    EXPECT_EQ(painted, canvas()->getScreenGraphics());
}

TEST_F(GameViewTest, ThePadMarginCountsOnlyInTheSideLayout) {
    start();
    frame();
    EXPECT_EQ(view()->getPadMargin(), 0);
    pad()->setMode(2);
    EXPECT_EQ(view()->getPadMargin(), 61);
}

TEST_F(GameViewTest, TheRaceMapIsLayeredUnderTheFormsWhileTheRaceAsksForIt) {
    start();
    auto* race = new TestForm(3);
    race->onPaint = [](Graphics* g) {
        g->setColor(0x00FF00);
        g->fillRect(0, 0, 30, 30);
    };
    show(race);
    std::unique_ptr<ByteArray> bytes(byteArray(pngBytes(picture(64, 64, 0xFFFF00FFu))));
    Image* map = Image::createImage(bytes.get(), String("map"));
    hooks.raceMap = map;
    hooks.race = {true, false, false, 48, 48};
    frame();
    platform::RgbaImage shot = readFrame();
    EXPECT_EQ(rgbAt(shot, 20, 40), 0x00FF00u) << "the form over the map";
    EXPECT_EQ(rgbAt(shot, 200, 200), 0xFFFF00u) << "the map where the form drew nothing";
    hooks.raceMap = nullptr;
    frame();
    shot = readFrame();
    EXPECT_EQ(rgbAt(shot, 200, 200), 0x000000u) << "without the map only the texts are drawn";
    delete map;
}

// Under the race, the race's recording of its image that waits for the frame goes straight
// into the view, and the forms' image, cleared for the frame, is composed only where it was
// painted; the pad, apart from the view, goes into the frame with the world: the frame is the
// one that the two images composed whole give, with either pad (setting 1, the compact one
// with its strip over the view; 0, the full one under it). The race image keeps what it held;
// a waiting recording that the frame did not show goes into it.
class GameViewRaceTest : public GameViewTest, public ::testing::WithParamInterface<int> {};

TEST_P(GameViewRaceTest, TheRaceRecordingGoesStraightIntoTheViewAndTheFormsOnlyWhereTheyPainted) {
    hooks.settings[18] = GetParam();
    start();
    std::unique_ptr<Image> map(Image::createImage(64, 64, String("map")));
    Graphics* world = map->getGraphics();
    int worldColour = 0xFFFF00;
    bool deferred = false;
    auto* race = new TestForm(3);
    race->onPaint = [&](Graphics* g) {
        Graphics* w = canvas()->beginGraphics(world);
        w->setColor(0, 0, 0);
        w->fillRect(0, 0, 64, 64);
        w->setColor(worldColour);
        w->fillRect(0, 0, 64, 64);
        if (deferred) {
            w->getRenderer()->deferFlush();
        } else {
            canvas()->flushGraphics(w);
        }
        g->setColor(0xFF0000);
        g->fillRect(30.5f, 40.25f, 50, 20);
        g->setColor(0x00FF00);
        g->fillRect(101, 151.5f, 33, 7);
        g->fillRect(40, 100, 24, 16); // ends on a cell's edge: the scaling blends it into the next cell
        g->fillRect(0, 280, 240, 15);
    };
    hooks.raceMap = map.get();
    hooks.race = {true, true, false, 48, 48}; // the forms' image kept: composed whole
    show(race);
    frame();
    const platform::RgbaImage whole = readFrame();
    EXPECT_EQ(rgbAt(whole, 250, 300), 0xFFFF00u) << "the race image";

    deferred = true;
    hooks.race = {true, false, false, 48, 48}; // cleared for each frame
    frame();
    const platform::RgbaImage parts = readFrame();
    ASSERT_EQ(parts.pixels.size(), whole.pixels.size());
    int worst = 0;
    for (size_t i = 0; i < parts.pixels.size(); ++i)
        worst = std::max(worst, std::abs(parts.pixels[i] - whole.pixels[i]));
    EXPECT_LE(worst, 1);
    EXPECT_TRUE(pad()->isDrawnAhead());

    const auto imageAt = [&](int x, int y) {
        GLTexture* t = map->getTexture();
        return rgbAt(readPicture(t), x, t->getHeight() - 1 - y);
    };
    worldColour = 0x00FFFF;
    frame();
    EXPECT_EQ(rgbAt(readFrame(), 250, 300), 0x00FFFFu) << "this frame's world";
    EXPECT_EQ(imageAt(10, 10), 0xFFFF00u) << "the race image as it was";
    hooks.race = {false, false, false, 48, 48}; // nothing layered: the race image is not shown
    frame();
    EXPECT_FALSE(world->getRenderer()->isFlushDeferred());
    EXPECT_EQ(imageAt(10, 10), 0x00FFFFu) << "the recording that was not shown is in the image";
    hooks.raceMap = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Pads, GameViewRaceTest, ::testing::Values(1, 0));

} // namespace
} // namespace enginetest
