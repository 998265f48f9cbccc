// The race screen painted on the built bundle: the world queued by depth
// (each visible chip once, the figures that race, the marks), the start
// banner, the lap list, the racer cards, and the pictures of the loading
// scene and of the race at the start. PITWALL_UPDATE_GOLDEN=1 writes the
// pictures anew; a failing run leaves NAME-actual.png in the build folder's
// tests/game/screens/golden.
#include "RaceFixture.h"

#include "ProbeForm.h"

#include "game/race/Map.h"
#include "game/race/MapChip.h"

#include <array>
#include <memory>
#include <set>

namespace {

using namespace racefixture;

class RacePaintTest : public RaceFixture {
  protected:
    void TearDown() override {
        setClock({});
        RaceFixture::TearDown();
    }
    // The junior series' last race (course03) on a fixed clock, loaded.
    void loadHarbour() {
        setClock([] { return 1234567890LL; });
        lineUp(1);
        raceDayOf(kJuniorSeries, kJuniorLastRace);
        showRace();
    }
    // The harbour race under way with a notice showing.
    RaceForm* raceWithANotice() {
        loadHarbour();
        RaceForm* r = race();
        startByHand();
        frame();
        r->setState(RaceForm::RACING);
        app().queueMessage(0, String("Tuning done"));
        dynamic_cast<NumArray<int>*>(app().notices.elementAt(0)->elementAt(1))->values[0] = 20;
        return r;
    }
    // The commands of every layer of the draw queue the last paint left.
    std::vector<AppData::DrawCommand> queued(int layer) {
        const int n = app().drawQueueCounts.at(static_cast<size_t>(layer));
        return {app().drawLayers.at(static_cast<size_t>(layer)).begin(),
                app().drawLayers.at(static_cast<size_t>(layer)).begin() + n};
    }
};

TEST_F(RacePaintTest, RectanglesThatTouchMeetAndViewportsNameTheirLayers) {
    using Rect = RaceForm::Rect;
    struct Case {
        Rect a, b;
        bool meet;
    };
    const Case cases[] = {{{0, 0, 10, 10}, {10, 10, 5, 5}, true},
                          {{0, 0, 10, 10}, {11, 0, 5, 5}, false},
                          {{0, 0, 10, 10}, {-5, 10, 5, 0}, true},
                          {{0, 0, 10, 10}, {0, -6, 10, 5}, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(RaceForm::rectsMeet(c.a, c.b), c.meet) << c.b[0] << "," << c.b[1];
        EXPECT_EQ(RaceForm::rectsMeet(c.b, c.a), c.meet);
    }
    EXPECT_EQ(RaceForm::viewportMask({}, {0, 0, 5, 5}), 0);
    EXPECT_EQ(RaceForm::viewportMask({{0, 0, 10, 10}, {50, 0, 10, 10}}, {10, 0, 5, 5}), 1 << 2);
    EXPECT_EQ(RaceForm::viewportMask({{0, 0, 10, 10}, {5, 0, 10, 10}}, {10, 0, 5, 5}), (1 << 2) | (1 << 3));
}

TEST_F(RacePaintTest, TheWorldQueuesEachVisibleChipOnceAndOnlyTheFiguresOnTheGrid) {
    loadHarbour();
    RaceForm* r = race();
    // Before the grid phase every car waits off the map, entered (motion 1).
    frame();
    for (const AppData::DrawCommand& c : queued(0))
        EXPECT_NE(c[0], AppData::DRAW_FIGURE) << "a car not yet on the grid is not drawn";
    const int chipsBefore = r->visibleChipCount;
    ASSERT_GT(chipsBefore, 0);
    std::set<MapChip*> unique(r->visibleChips.begin(), r->visibleChips.begin() + chipsBefore);
    EXPECT_EQ(unique.size(), static_cast<size_t>(chipsBefore))
        << "a chip of several draw blocks is taken once";
    for (MapChip* chip : unique)
        EXPECT_FALSE(chip->isMarked());
    // Ground chips went to the viewport's layer 2, the others to layer 0.
    EXPECT_FALSE(queued(2).empty());
    for (const AppData::DrawCommand& c : queued(2))
        EXPECT_EQ(c[0], AppData::DRAW_MAP_OBJECT);

    startByHand();
    frame();
    r->centreViewOn(r->getFollowPoint());
    r->paint(GameView::getInstance()->getOffscreen()->getGraphics());
    int bodies = 0;
    for (const AppData::DrawCommand& c : queued(0))
        if (c[0] == AppData::DRAW_FIGURE && c[3] == 0) ++bodies;
    EXPECT_GT(bodies, 0) << "the cars on the grid near the view";
    for (int i = 0; i < app().humans.size(); ++i) {
        const Human* h = app().humans.elementAt(i);
        EXPECT_TRUE(h->drawn);
        if (h->actionCount > 0) EXPECT_EQ(h->actionRows[0][1], i) << "the rows carry the figure's place";
    }

    // A mark of kind 6 is a number balloon; one that waits queues nothing.
    Human* mine = r->day.core.players[0];
    mine->markKind = 6;
    mine->markDelay = 0;
    r->paint(GameView::getInstance()->getOffscreen()->getGraphics());
    int balloons = 0;
    for (const AppData::DrawCommand& c : queued(0))
        if (c[0] == AppData::DRAW_NUMBER_BALLOON) ++balloons;
    EXPECT_EQ(balloons, 1);
    mine->markDelay = 5;
    r->paint(GameView::getInstance()->getOffscreen()->getGraphics());
    for (const AppData::DrawCommand& c : queued(0))
        EXPECT_NE(c[0], AppData::DRAW_NUMBER_BALLOON);
}

TEST_F(RacePaintTest, MoreChipsThanTheListHoldsAreEachTakenOnceFromEveryBlockTheyMeet) {
    loadHarbour();
    RaceForm* r = race();
    const size_t capacity = r->visibleChips.size();
    // Two by two draw blocks, every chip listed in all four of them.
    std::vector<std::unique_ptr<MapChip>> chips;
    Map map;
    map.blockColumns = 2;
    map.blockRows = 2;
    map.drawBlocks.assign(2, std::vector<std::vector<MapChip*>>(2));
    for (size_t i = 0; i < capacity + capacity / 2; ++i) {
        chips.push_back(std::make_unique<MapChip>(0, static_cast<int>(i % 200), static_cast<int>(i / 200)));
        for (auto& blockRow : map.drawBlocks)
            for (auto& block : blockRow)
                block.push_back(chips.back().get());
    }
    r->cameraX = 0;
    r->cameraY = 0;
    r->queueChips(&map, {0, 0, 100, 80}, {{0, 0, 100, 80}});
    ASSERT_EQ(r->visibleChipCount, static_cast<int>(chips.size()));
    std::set<MapChip*> unique(r->visibleChips.begin(), r->visibleChips.begin() + r->visibleChipCount);
    EXPECT_EQ(unique.size(), chips.size());
    for (const auto& chip : chips)
        EXPECT_FALSE(chip->isMarked());
}

TEST_F(RacePaintTest, TheBannerCountsTheStartDown) {
    loadHarbour();
    RaceForm* r = race();
    startByHand();
    frame();
    r->bannerKind = 1;
    struct Case {
        int countdown, frame;
    };
    for (const Case& c : {Case{0, 0}, Case{999, 0}, Case{1000, 1}, Case{2999, 2}, Case{3000, 3},
                          Case{3999, 3}, Case{4000, 0}}) {
        r->countdown = c.countdown;
        r->bannerKind = 1;
        r->paint(GameView::getInstance()->getOffscreen()->getGraphics());
        const auto banners = quadsOf("banner.png");
        ASSERT_FALSE(banners.empty()) << c.countdown;
        EXPECT_EQ(banners.back()[1], 30 * c.frame) << "countdown " << c.countdown;
        screenRenderer()->clear();
    }
}

TEST_F(RacePaintTest, TheLapListShowsMinutesOnlyWhenThereAreAny) {
    loadHarbour();
    RaceForm* r = race();
    startByHand();
    frame();
    r->setState(RaceForm::RACING);
    Human* mine = r->day.core.players[0];
    mine->lapTimes.assign(2, 0);
    mine->lapTimes[0] = 61234;
    mine->lapTimes[1] = 9050;
    mine->lap = 1;
    screenRenderer()->clear();
    r->paint(GameView::getInstance()->getOffscreen()->getGraphics());
    // Digits are 6 wide cells of lapdigits.png: cell n at x 6n; 10 the separator.
    std::vector<int> cells;
    for (const auto& q : quadsOf("lapdigits.png"))
        cells.push_back(q[0] / 6);
    EXPECT_EQ(cells, (std::vector<int>{10, 2, 3, 0, 1, 10, 1, /**/ 10, 0, 5, 0, 9}))
        << "1:01:23 then 09:05, each drawn hundredths, seconds, then minutes";
}

// Wherever the view follows a car, up to the corners of the map's bounding
// rectangle, it shows the course's surroundings and never the black behind
// the map: on every course, at the smallest zoom.
TEST_F(RacePaintTest, TheViewShowsTheSurroundingsToTheEdgesOfEveryMap) {
    const int days[][2] = {{kRookieCup, 0}, {1, 0}, {4, 0}, {kJuniorSeries, kJuniorLastRace}};
    for (const auto& day : days) {
        SCOPED_TRACE("entry " + std::to_string(day[0]));
        AppData::seedRandom(1);
        data()->newGame(0, String("T"), 2);
        lineUp(1);
        raceDayOf(day[0], day[1]);
        showRace();
        RaceForm* r = race();
        startByHand();
        frame();
        r->setState(RaceForm::RACING);
        r->setZoom(r->getMinZoom());
        const Map* m = app().map;
        const int left = m->boundsX, top = m->boundsY;
        const int right = left + m->boundsWidth, bottom = top + m->boundsHeight;
        const int centre = (left + right) / 2;
        for (const auto& at : {std::array<int, 2>{left, top}, {right, top}, {left, bottom}, {right, bottom},
                               {centre, top}, {centre, bottom}}) {
            // The followed car put there for the frame step and the paint.
            Human* followed = r->day.core.players[0];
            for (int f = 0; f < 2; ++f) {
                followed->x = static_cast<float>(at[0]);
                followed->y = static_cast<float>(at[1]);
                followed->pixelX = at[0];
                followed->pixelY = at[1];
                frame();
            }
            const platform::RgbaImage shot = enginetest::readFrame();
            int black = 0;
            for (int y = 0; y < shot.height; ++y)
                for (int x = 0; x < shot.width; ++x) {
                    const uint8_t* p = shot.pixel(x, y);
                    black += p[0] == 0 && p[1] == 0 && p[2] == 0 ? 1 : 0;
                }
            EXPECT_LT(black, 50) << "the view at " << at[0] << "," << at[1];
        }
        // Back in the room, without the opening talks of the new game.
        app().markEventRun(100);
        forms()->changeForm(roomForm());
        for (int i = 0; i < 20 && onStack(race()); ++i)
            frame();
    }
}

TEST_F(RacePaintTest, TheNoticesShowOverTheRaceWhileNothingCoversItAndTheOverlaysAreOn) {
    RaceForm* r = raceWithANotice();
    paintRace();
    const auto banners = quadsOf("banners.png");
    ASSERT_EQ(banners.size(), 1u);
    r->hideOverlays = true;
    paintRace();
    EXPECT_TRUE(quadsOf("banners.png").empty()) << "the overlays hidden";
    r->hideOverlays = false;
    auto* probe = new ProbeForm(8);
    r->openChild(probe);
    ASSERT_TRUE(runUntilCurrent(probe));
    paintRace();
    EXPECT_TRUE(quadsOf("banners.png").empty()) << "a form over the race";
}

// On top the race paints its world every frame, straight into the frame; under its menu the
// frames show the world it painted last, drawn straight from that recording again. The race
// image is never made for either.
TEST_F(RacePaintTest, UnderItsMenuTheRaceShowsTheWorldItPaintedLast) {
    loadHarbour();
    RaceForm* r = race();
    startByHand();
    r->setState(RaceForm::RACING);
    frames(2);
    GLTexture* image = app().offscreenImage->getTexture();
    EXPECT_FALSE(image->isMade());
    // The share of the view below the menu that is not black: the road, the grass, the stands.
    const auto litShare = [](const platform::RgbaImage& shot) {
        int lit = 0, all = 0;
        for (int y = 160; y < 360; ++y)
            for (int x = 0; x < 320; ++x, ++all)
                lit += enginetest::rgbAt(shot, x, y) != 0 ? 1 : 0;
        return static_cast<double>(lit) / all;
    };
    const double onTop = litShare(enginetest::readFrame());
    EXPECT_GT(onTop, 0.5);
    press(KeyState::kSoftKey2); // the race menu
    ASSERT_EQ(top(), r->menuForm);
    frames(3);
    EXPECT_NEAR(litShare(enginetest::readFrame()), onTop, 0.02) << "the world under the menu";
    const platform::RgbaImage underMenu = enginetest::readFrame();
    frames(2);
    EXPECT_EQ(enginetest::readFrame().pixels, underMenu.pixels) << "the same world, frame after frame";
    EXPECT_FALSE(image->isMade());
}

TEST_F(RacePaintTest, WithoutAMapTheChampionsCeremonyPaintsTheRaceImagesBlackAndEveryFormAgain) {
    loadHarbour();
    RaceForm* r = race();
    startByHand();
    frames(2);
    // On top, the race draws its circuit straight into the frame; the race images are drawn
    // on by hand.
    Image* images[] = {app().offscreenImage, app().offscreenImage2};
    // Any pixel of the image's texture that is not black.
    auto lit = [](Image* image) {
        GLTexture* texture = image->getTexture();
        const int w = texture->getWidth();
        const int h = texture->getHeight();
        const platform::RgbaImage pixels = enginetest::readTexture(texture->getTextureId(), w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (enginetest::rgbAt(pixels, x, y) != 0) return true;
        return false;
    };
    for (Graphics* graphics : {app().offscreenGraphics, app().offscreenGraphics2}) {
        Graphics* g = canvas()->beginGraphics(graphics);
        g->setColor(255, 255, 255);
        g->fillRect(0, 0, 64, 64);
        canvas()->flushGraphics(g);
    }
    ASSERT_TRUE(lit(images[0]));
    ASSERT_TRUE(lit(images[1]));
    frame();
    ASSERT_FALSE(forms()->isPaintAllPending());

    Map* map = app().map;
    app().map = nullptr;
    r->setupCeremony();
    app().map = map;
    EXPECT_FALSE(lit(images[0]));
    EXPECT_FALSE(lit(images[1]));
    EXPECT_TRUE(forms()->isPaintAllPending());
}

TEST_F(RacePaintTest, OnAWideViewTheNoticesStartAtItsLeftEdge) {
    raceWithANotice();
    // The view half as wide again as the design area: 360 layout units.
    GameView* view = GameView::getInstance();
    const float width = view->getWidth();
    view->setWidth(width * 3 / 2);
    ASSERT_EQ(view->getLogicalWidth(), 360);
    paintRace();
    view->setWidth(width);
    GLRender* screen = screenRenderer();
    std::vector<std::array<float, 2>> banners;
    for (int l = 0; l < GLRender::kLayers; ++l)
        for (int i = 0; i < screen->getCommandCount(l); ++i) {
            const RenderObj* c = screen->getCommand(l, i);
            if (c->kind == RenderObj::kQuad && c->texture != nullptr && c->texture->getName().text == "banners.png")
                banners.push_back({c->x, c->w});
        }
    // Whole, from the left edge.
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_FLOAT_EQ(banners[0][0], 0);
    EXPECT_FLOAT_EQ(banners[0][1], 240);
}

TEST_F(RacePaintTest, AGaugeOfNoFullValueIsEmpty) {
    EXPECT_EQ(RaceForm::gaugeThousandths(5, 0), 0);
    EXPECT_EQ(RaceForm::gaugeThousandths(5, -3), 0);
    EXPECT_EQ(RaceForm::gaugeThousandths(5, 10), 500);
    EXPECT_EQ(RaceForm::gaugeThousandths(50, 10), 1000);
}

TEST_F(RacePaintTest, TheLoadingSceneAndTheStartMatchTheirPictures) {
    setClock([] { return 1234567890LL; });
    lineUp(1);
    raceDayOf(kJuniorSeries, kJuniorLastRace);
    forms()->changeForm(race());
    ASSERT_TRUE(runUntilCurrent(race()));
    for (int i = 0; i < 200 && race()->loaderStep < 8; ++i)
        frame();
    ASSERT_NE(race()->loadPack, nullptr);
    enginetest::expectMatchesGolden(enginetest::readFrame(), "race-loading-portrait",
                                    "tests/game/screens/golden");
    for (int i = 0; i < 200 && loading(); ++i)
        frame();
    ASSERT_FALSE(loading());
    startByHand();
    for (int i = 0; i < 40; ++i)
        frame();
    ASSERT_EQ(race()->bannerKind, 1) << "the countdown is showing";
    enginetest::expectMatchesGolden(enginetest::readFrame(), "race-start-portrait",
                                    "tests/game/screens/golden");

    // Under way, enlarged by a pinch: the view follows the team's car.
    for (int i = 0; i < 200 && race()->state != RaceForm::RACING; ++i)
        frame();
    frames(40);
    TouchEvent pinch(TouchEvent::kPinch, nullptr);
    pinch.amount = 65; // 125 + 65 asks 190, which shows 150
    race()->handleZoomGesture(TouchEvent::kPinch, pinch);
    ASSERT_EQ(race()->viewZoom, 150);
    frames(2);
    enginetest::expectMatchesGolden(enginetest::readFrame(), "race-pinched-portrait",
                                    "tests/game/screens/golden");
}

} // namespace
