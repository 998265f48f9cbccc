/*
 * Runs the title's moving background and checks where its roadside objects, clouds, car, logo and
 * side figures stand after a known number of steps. Apart from the logo test, the tests call
 * resetScene and then stepScene directly, because startAtTitle has already advanced the scene and
 * exact counts need a fresh start.
 */
#include "TitleFixture.h"

namespace {

class TitleSceneTest : public TitleFixture {
  protected:
    void SetUp() override {
        TitleFixture::SetUp();
        // Must follow the base set-up, which names the bundle that the boot screen loads.
        startAtTitle();
    }
    std::vector<int> roadsideXs() {
        std::vector<int> xs;
        for (int i = 0; i < title()->roadsideObjects.size(); ++i)
            xs.push_back(title()->roadsideObjects.elementAt(i)->values[0]);
        return xs;
    }
    // Neighbours 60 units apart, never two equal frames side by side.
    void expectRoadsideRow() {
        // The first value is the x position in thousandths of a unit, so 60000 is the 60 units;
        // the second is the frame, from 16 to 22.
        Vector<NumArray<int>>& objects = title()->roadsideObjects;
        for (int i = 1; i < objects.size(); ++i) {
            EXPECT_EQ(objects.elementAt(i)->values[0] - objects.elementAt(i - 1)->values[0], 60000) << i;
            EXPECT_NE(objects.elementAt(i)->values[1], objects.elementAt(i - 1)->values[1]) << i;
            EXPECT_GE(objects.elementAt(i)->values[1], 16);
            EXPECT_LE(objects.elementAt(i)->values[1], 22);
        }
    }
};

TEST_F(TitleSceneTest, TheSceneStartsWithNineObjectsAndNoVisibleCloud) {
    title()->resetScene();
    title()->titleCar->speed = 0;
    title()->stepScene();
    EXPECT_EQ(roadsideXs(),
              (std::vector<int>{-240000, -180000, -120000, -60000, 0, 60000, 120000, 180000, 240000}));
    expectRoadsideRow();
    ASSERT_EQ(title()->clouds.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_LE(title()->clouds.elementAt(i)->values[0], -100000) << "left of the screen";
}

TEST_F(TitleSceneTest, AtFullSpeedObjectsKeepComingFromTheLeft) {
    TitleForm* t = title();
    t->resetScene();
    t->titleCar->speed = 0;
    t->titleCar->x = 0;
    t->speedUpDelay = 0;
    for (int i = 0; i < 16; ++i)
        t->stepScene();
    EXPECT_EQ(t->titleCar->speed, 0.0f) << "still for sixteen frames";
    t->stepScene();
    EXPECT_GT(t->titleCar->speed, 0.0f);
    for (int i = 0; i < 200; ++i)
        t->stepScene();
    EXPECT_FLOAT_EQ(t->titleCar->speed, 10.0f);
    EXPECT_LT(t->titleCar->x, 0.0f);
    // The leftmost object stays less than one spacing of 60000 beyond the starting left end of
    // -240000, and the rightmost never passes the starting right end.
    EXPECT_GT(roadsideXs().front(), -300000);
    EXPECT_LE(roadsideXs().back(), 240000);
    expectRoadsideRow();
}

TEST_F(TitleSceneTest, TheLogoSlidesInOnTheFirstShowingOnly) {
    EXPECT_EQ(TitleForm::logoX(1), 400);
    EXPECT_EQ(TitleForm::logoX(5), 400);
    // The logo overshoots its resting place of 120 by 5 and is back on it by tick 18.
    EXPECT_EQ(TitleForm::logoX(15), 115);
    EXPECT_EQ(TitleForm::logoX(18), 120);
    EXPECT_EQ(TitleForm::logoX(5000), 120);
    frames(20);
    const int tick = title()->sceneTick;
    EXPECT_GE(tick, 20);

    // A second visit: the counter goes on, the logo stands.
    title()->init();
    EXPECT_GE(title()->sceneTick, tick);
    EXPECT_EQ(TitleForm::logoX(title()->sceneTick + 1), 120);
}

TEST_F(TitleSceneTest, TheSideFiguresRiseAfterTwentySecondsThenHop) {
    TitleForm* t = title();
    t->resetScene();
    for (int i = 0; i < 399; ++i)
        t->stepScene();
    EXPECT_EQ(t->sideFigureY, 240);
    std::vector<int> ys;
    for (int i = 0; i < 5; ++i) {
        t->stepScene();
        ys.push_back(t->sideFigureY);
    }
    // The rise takes 10 a step from 240 down to 200; 198 is 200 with a hop offset of -2.
    EXPECT_EQ(ys, (std::vector<int>{230, 220, 210, 200, 198}));
    EXPECT_TRUE(t->sideFiguresUp);
    for (int i = 0; i < 2000; ++i) {
        t->stepScene();
        for (int timer : t->hopTimers) {
            EXPECT_GE(timer, -60);
            EXPECT_LE(timer, 24);
        }
    }
    // A negative timer is the wait before a hop, so it gives no offset.
    EXPECT_EQ(TitleForm::hopOffset(-5), 0);
    std::vector<int> hop;
    for (int timer = 0; timer < 5; ++timer)
        hop.push_back(TitleForm::hopOffset(timer));
    EXPECT_EQ(hop, (std::vector<int>{0, -2, -3, -1, 0}));
}

} // namespace
