#include <gtest/gtest.h>

#include "engine/surfaces/SurfacesFixture.h"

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
    Image* before = view()->getOffscreen();
    const int roomPaints = room->paints;
    frame();
    EXPECT_EQ(room->paints, roomPaints) << "only the top form repaints";
    hooks.log.clear();
    hooks.settings = std::vector<int>(19, 0); // the full pad: the view becomes 240 x 240
    frame();
    EXPECT_EQ(view()->getLogicalHeight(), 240);
    EXPECT_NE(view()->getOffscreen(), before);
    EXPECT_EQ(view()->getOffscreen()->getHeight(), 240);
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

} // namespace
} // namespace enginetest
