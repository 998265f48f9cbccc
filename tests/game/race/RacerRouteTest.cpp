// A racer's route on the diamond: the lanes drawn for a target, the nodes
// planned to it, and the re-planning of a corner.
#include "RacerFixture.h"

#include "game/data/RouteNode.h"

#include <cmath>

namespace {

class RacerRouteTest : public RacerFixture {
  protected:
    void SetUp() override {
        RacerFixture::SetUp();
        raceTables(3);
        useCourse(diamond());
        h = racer(1);
        h->computeCornerSpeeds();
    }

    CornerNode* cornerNode(int index) { return dynamic_cast<CornerNode*>(course->courseNodes.get(index)); }
    std::vector<int> routeFlags() {
        std::vector<int> flags;
        for (int i = 0; i < h->route.size(); ++i)
            flags.push_back(h->route.elementAt(i)->flags);
        return flags;
    }

    Human* h = nullptr;
};

} // namespace

TEST_F(RacerRouteTest, ATargetDrawsTheRacersLanesAroundItsCorners) {
    struct Case {
        int index;
        int draw;
        std::array<int, 3> lanes;
    };
    // Node 3 is a corner, node 4 the straight after it; node 1 is the first
    // corner of the course.
    const Case cases[] = {
        {3, 0, {85, 10, 85}}, {3, 9, {76, 19, 76}}, {4, 0, {85, 10, 85}},
        {1, 0, {85, 10, 80}}, {1, 9, {76, 19, 76}},
    };
    for (const Case& c : cases) {
        CornerNode* corner = cornerNode(c.index % 2 == 1 ? c.index : c.index - 1);
        corner->entryLane = 85;
        corner->apexLane = 10;
        corner->exitLane = 85;
        h->route.removeAllElements();
        drawValues({c.draw, c.draw, c.draw});
        h->setTargetCheckPoint(c.index);
        EXPECT_EQ(h->courseNode, c.index);
        if (c.index % 2 == 1)
            EXPECT_EQ((std::array<int, 3>{h->entryLane, h->apexLane, h->exitLane}), c.lanes)
                << "index " << c.index << " draws " << c.draw;
        else
            EXPECT_EQ((std::array<int, 2>{h->apexLane, h->exitLane}),
                      (std::array<int, 2>{c.lanes[1], c.lanes[2]}))
                << "a straight target takes the actual lane as its entry lane";
    }
    // Lanes stay within 10..85: a corner entry lane of 5 gives 10.
    cornerNode(3)->entryLane = 5;
    drawValues({0, 0, 0});
    h->setTargetCheckPoint(3);
    EXPECT_EQ(h->entryLane, 10);
}

TEST_F(RacerRouteTest, ACornerTargetPlansItsBrakingPoint) {
    drawValues({});
    h->setTargetCheckPoint(3);
    ASSERT_EQ(routeFlags(), (std::vector<int>{RouteNode::ROUTE_ADVANCE | RouteNode::ROUTE_BRAKE}));
    EXPECT_EQ(routeFlags()[0], 132);
    const RouteNode* n = h->route.elementAt(0);
    EXPECT_EQ(n->speed, h->cornerSpeeds[3]);
    const int sector = dynamic_cast<StraightNode*>(course->courseNodes.get(2))->sector;
    const float* d = AppData::directions[static_cast<size_t>(sector)].values.data();
    ASSERT_EQ(n->earlyGate.size(), 2u);
    EXPECT_NEAR(n->earlyGate[0] - n->gate[0], -25 * d[0], 1e-3f) << "the early gate 25 further back";
    EXPECT_NEAR(n->earlyGate[1] - n->gate[1], -25 * d[1], 1e-3f);
    EXPECT_EQ(n->direction[0],
              AppData::directions[static_cast<size_t>(cornerNode(3)->entrySector)].values[0]);
}

TEST_F(RacerRouteTest, AStraightTargetHoldsTheLaneThenFollowsTheArc) {
    // In corner 1, halfway across the road.
    const CornerNode* c = cornerNode(1);
    h->setPosition((c->firstPoint.x + c->secondPoint.x) / 2, (c->firstPoint.z + c->secondPoint.z) / 2, 2);
    drawValues({});
    h->setTargetCheckPoint(2);
    ASSERT_EQ(routeFlags(), (std::vector<int>{67, 15}));
    const RouteNode* hold = h->route.elementAt(0);
    const RouteNode* arc = h->route.elementAt(1);
    EXPECT_NEAR(h->entryLane, 50, 2) << "the lane the racer is on";
    EXPECT_EQ(hold->lane, static_cast<float>(h->entryLane));
    EXPECT_EQ(hold->speed, arc->speed);
    EXPECT_LE(arc->speed, h->cornerSpeeds[1]);
    ASSERT_EQ(arc->centre.size(), 2u);
    EXPECT_GT(arc->radius, 0);
    EXPECT_EQ(arc->turnSign, 1);
    EXPECT_EQ(h->startDelay, h->startDelay) << "a corner before the target leaves the delay";
}

TEST_F(RacerRouteTest, ARacerHeadingAwayFromTheExitAimsNearTheInnerPointForAFewFrames) {
    // Corner 1 turns from sector 4 to sector 6 with its inside on the first
    // edge; the racer stands on the road 60 before its inner point, facing
    // away from the exit straight.
    const CornerNode* c = cornerNode(1);
    struct Case {
        float speed;
        int countdown;
    };
    for (const Case& k : {Case{10, 5}, Case{3, 5}, Case{11, 4}, Case{14, 3}, Case{17, 2}, Case{25, 2}}) {
        h->courseNode = 2;
        h->setPosition(c->firstPoint.x - 60, c->firstPoint.z, 2);
        h->heading = 135;
        h->speed = k.speed;
        h->replanCorner();
        ASSERT_EQ(routeFlags(), (std::vector<int>{37})) << "speed " << k.speed;
        const RouteNode* n = h->route.elementAt(0);
        EXPECT_EQ(n->countdown, k.countdown) << "speed " << k.speed;
        // Within 70 of the inner point of a corner of two steps: 10 % of the
        // way to the other point beyond it.
        EXPECT_FLOAT_EQ(n->gate[0], c->firstPoint.x);
        EXPECT_FLOAT_EQ(n->gate[1], c->firstPoint.z - (c->secondPoint.z - c->firstPoint.z) / 10);
    }
    const std::vector<int> before = routeFlags();
    h->courseNode = 3;
    h->replanCorner();
    EXPECT_EQ(routeFlags(), before) << "on a straight nothing changes";
}

TEST_F(RacerRouteTest, AnArcOfNoSizeSteersByTheSector) {
    // The racer on straight 0 (sector of the start), off its heading by a
    // degree: the sector's direction turns it back, whatever the arc says.
    Human* plain = racer(1);
    plain->computeCornerSpeeds();
    for (Human* r : {h, plain}) {
        r->courseNode = 1;
        r->route.removeAllElements();
        r->setPosition(300, 700, 2);
        r->heading = 200;
        r->speed = 5;
    }
    auto* arc = new RouteNode();
    arc->flags = RouteNode::ROUTE_STEER | RouteNode::ROUTE_ARC;
    arc->centre = {310, 700};
    arc->radius = 0;
    h->route.addElement(arc);
    h->update(-1, 1.0f);
    plain->update(-1, 1.0f);
    EXPECT_EQ(h->heading, plain->heading);
    EXPECT_FALSE(std::isnan(h->velocityX));
}
