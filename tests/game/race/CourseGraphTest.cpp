/*
 * Checks how Map::build() turns the two edge polylines of a course into a ring of alternating
 * straights and corners, with their checkpoints and racing line. Edges given as plain map points,
 * or the diamond description, are encoded to course bytes, loaded into a Map and then built.
 * Helpers pick the nodes by straight or corner number, and the tests compare their sectors, turns,
 * lanes and lengths with worked values. The inner side of a corner can also depend on the current
 * map of the game state, which the first test sets and clears again.
 */
#include "CourseFixture.h"

#include "core/TestSupport.h"
#include "game/data/RouteNode.h"

#include <numeric>

namespace {

class CourseGraphTest : public CourseFixture {
  protected:
    // A built map of one grass cell whose edge polylines are the given map
    // points.
    std::unique_ptr<Map> ring(const std::vector<std::pair<int, int>>& first,
                              const std::vector<std::pair<int, int>>& second, int startDirection = 2) {
        CourseMap course;
        // The edge points may lie far outside this one cell, up to (900, 450) here, because load()
        // accepts points within a margin around the grid.
        course.columns = course.rows = 1;
        course.startDirection = startDirection;
        course.edges[0] = first;
        course.edges[1] = second;
        course.cells = {{CourseChip{}}};
        std::unique_ptr<Map> map = mapOf(encodeCourseMap(course));
        map->build();
        return map;
    }

    // The polyline moved by (dx, dy).
    static std::vector<std::pair<int, int>> moved(std::vector<std::pair<int, int>> points, int dx, int dy) {
        for (auto& [x, y] : points)
            x += dx, y += dy;
        return points;
    }

    // The points reached from (0, 0) by the steps, the last step closing the ring.
    static std::vector<std::pair<int, int>> walk(const std::vector<std::pair<int, int>>& steps) {
        std::vector<std::pair<int, int>> points = {{0, 0}};
        // The closing step is left out, so n steps give n points: (60, 0), (0, 60), (-60, 0), (0,
        // -60) become (0, 0), (60, 0), (60, 60), (0, 60). Nothing checks that the last step really
        // leads back to (0, 0).
        for (size_t i = 0; i + 1 < steps.size(); ++i)
            points.emplace_back(points.back().first + steps[i].first, points.back().second + steps[i].second);
        return points;
    }

    // Straight k runs from edge point k to the next one. The cast is dereferenced unchecked, so
    // the map must be built and k must name an existing straight.
    static StraightNode& straight(Map& map, int k) {
        return *dynamic_cast<StraightNode*>(map.courseNodes.get(2 * k));
    }
    // Corner k of the course (corner 0 is the last node).
    static CornerNode& corner(Map& map, int k) {
        // Corner k lies at edge point k, between straights k - 1 and k. With n = 4, corner 1 is
        // node 1 and corner 0 is node 7; k = n wraps round to corner 0, so callers may ask for k +
        // 1.
        const int n = map.courseNodes.length / 2;
        return *dynamic_cast<CornerNode*>(map.courseNodes.get(2 * ((k + n - 1) % n) + 1));
    }
};

} // namespace

TEST_F(CourseGraphTest, NewNodesAndTheInsideOfACorner) {
    EXPECT_EQ(StraightNode().sector, -1);
    EXPECT_FALSE(StraightNode().isCorner());
    CornerNode c;
    EXPECT_TRUE(c.isCorner());
    EXPECT_EQ((std::array<int, 3>{c.entryLane, c.apexLane, c.exitLane}), (std::array<int, 3>{85, 10, 85}));
    CheckPoint cp;
    EXPECT_FALSE(cp.isCorner());
    EXPECT_FALSE(cp.isInCorner());
    EXPECT_FALSE(RouteNode().hasFlag(0));

    struct Case {
        int turn, direction;
        bool innerSecond;
    };
    for (const Case& k :
         std::vector<Case>{{-2, 3, true}, {-2, 1, false}, {2, 0, true}, {0, 2, false}, {2, 2, false}}) {
        // isInnerSecond() without an argument takes the map from the game state, while the
        // overload is handed it; both must agree. In these cases directions 0 and 1 swap the
        // sides: a turn of -2 has its inside on the second edge with direction 3, but on the first
        // with direction 1.
        Map current;
        current.startDirection = k.direction;
        g().map = &current;
        c.turn = k.turn;
        EXPECT_EQ(c.isInnerSecond(), k.innerSecond) << k.turn << " " << k.direction;
        EXPECT_EQ(c.isInnerSecond(current), k.innerSecond);
    }
    // The last local map no longer exists here, so the pointer must be cleared before the next
    // call reads it.
    g().map = nullptr;
    c.turn = -1;
    EXPECT_TRUE(c.isInnerSecond()) << "no current map: not mirrored";
}

TEST_F(CourseGraphTest, StraightsTakeTheSectorOfTheirFirstEdgeAndCornersTheirTurn) {
    struct Case {
        std::vector<std::pair<int, int>> steps;
        std::vector<int> sectors;
        std::vector<int> turns;
    };
    // Sectors count eight directions clockwise on the screen: (60, -30) is 0, (60, 0) is 1, (60,
    // 30) is 2, and so on to (0, -30) as 7. A turn is the sector after the corner minus the one
    // before, wrapped by 8: corner 0 of the first ring goes from 6 to 0, and 0 - 6 + 8 = 2.
    for (const Case& c : std::vector<Case>{
             {{{60, -30}, {60, 30}, {0, 30}, {-60, 0}, {-60, -30}}, {0, 2, 3, 5, 6}, {2, 2, 1, 2, 1}},
             {{{0, -30}, {60, 0}, {0, 30}, {-60, 0}}, {7, 1, 3, 5}, {2, 2, 2, 2}},
             {{{60, 0}, {0, -30}, {-60, 0}, {0, 30}}, {1, 7, 5, 3}, {-2, -2, -2, -2}},
         }) {
        const auto first = walk(c.steps);
        // The shift is parallel to none of the steps, so no straight is left without width.
        std::unique_ptr<Map> map = ring(first, moved(first, 7, 40));
        const int n = static_cast<int>(c.steps.size());
        ASSERT_EQ(map->courseNodes.length, 2 * n);
        std::vector<int> sectors, turns;
        for (int k = 0; k < n; ++k) {
            sectors.push_back(straight(*map, k).sector);
            turns.push_back(corner(*map, k).turn);
            EXPECT_EQ(corner(*map, k).exitSector, sectors.back());
        }
        EXPECT_EQ(sectors, c.sectors);
        EXPECT_EQ(turns, c.turns);
    }
}

TEST_F(CourseGraphTest, FaultyEdgesAreRefused) {
    const auto square = walk({{60, 0}, {0, 60}, {-60, 0}, {0, -60}});
    // The second edge of straight 0 runs on the first: no width.
    auto onTheLine = moved(square, 0, 30);
    onTheLine[0] = {0, 0};
    onTheLine[1] = {60, 0};
    expectStringFailure([&] { ring(square, onTheLine); },
                        "IllegalFileException(the course data: straight 0 has no width)");
    // The second edge of straight 1 has no length.
    auto pinched = moved(square, 10, 10);
    pinched[2] = pinched[1];
    expectStringFailure([&] { ring(square, pinched); },
                        "IllegalFileException(the course data: straight 1 has a second edge without length)");
    // Straight 1 turns straight back: its corner has no bisector.
    const auto back = walk({{60, 0}, {-60, 0}, {0, 60}, {0, -60}});
    // The shift (10, 35) gives each straight a width, so the data passes that check and fails only
    // when the corner is computed.
    expectStringFailure([&] { ring(back, moved(back, 10, 35)); },
                        "IllegalFileException(the course data: its edges form no course (ArithmeticException()))");
}

TEST_F(CourseGraphTest, TheExitLaneFollowsTheNextCorner) {
    // An S: a turn of 1 followed by a turn of -1 leaves at the middle.
    const auto first = walk({{300, 0}, {300, 150}, {300, 0}, {0, 300}, {-900, 0}, {0, -450}});
    std::unique_ptr<Map> map = ring(first, moved(first, -20, 60));
    ASSERT_EQ(corner(*map, 1).turn, 1);
    ASSERT_EQ(corner(*map, 2).turn, -1);
    EXPECT_EQ(corner(*map, 1).exitLane, 50);
    EXPECT_EQ(corner(*map, 1).entryLane, 70) << "the first corner of the course";
    EXPECT_EQ(corner(*map, 0).exitLane, 70) << "the last node";
}

TEST_F(CourseGraphTest, TwoCornersCloseTogetherShareTheInside) {
    // Corner 1 turns 1 and corner 2 turns 2, their inner points 60 apart:
    // their circles overlap, which would move the apex out to 95; being so
    // close, the first corner keeps to the inside instead.
    const auto first = walk({{600, -300}, {60, 0}, {0, 600}, {-660, 0}, {0, -300}});
    std::unique_ptr<Map> map = ring(first, moved(first, -30, 45));
    ASSERT_EQ(corner(*map, 1).turn, 1);
    ASSERT_EQ(corner(*map, 2).turn, 2);
    EXPECT_EQ(corner(*map, 1).exitLane, 10);
    EXPECT_GE(corner(*map, 1).apexLane, 5);
    EXPECT_LT(corner(*map, 1).apexLane, 95);
}

TEST_F(CourseGraphTest, TheDiamond) {
    std::unique_ptr<Map> map = mapOf(courseBytes(diamond()));
    map->build();
    EXPECT_TRUE(map->isBuilt);
    EXPECT_EQ(map->getColumnCount(), 32);
    EXPECT_EQ(map->startDirection, 2);
    EXPECT_EQ(map->edges[0],
              (std::vector<std::pair<int, int>>{{630, 480}, {30, 780}, {-570, 480}, {30, 180}}));
    // Direction 2 moves the given start (320, 635) by (10, -5), onto the middle of the first
    // straight. That is 300 across and 150 down from the straight's beginning, sqrt(300 * 300 +
    // 150 * 150) = 335.4 along it, kept as 335.
    EXPECT_EQ(map->startPosition.x, 330);
    EXPECT_EQ(map->startPosition.z, 630);
    EXPECT_EQ(map->startOffset, 335);
    ASSERT_EQ(map->courseNodes.length, 8);
    ASSERT_EQ(map->checkPoints.length, 8);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(straight(*map, k).sector, (std::array<int, 4>{4, 6, 0, 2})[static_cast<size_t>(k)]) << k;
        EXPECT_EQ(straight(*map, k).width, 80) << k;
        EXPECT_EQ(straight(*map, k).length, 670) << k;
        EXPECT_EQ(corner(*map, k).turn, 2) << k;
        EXPECT_FALSE(corner(*map, k).isInnerSecond(*map)) << "the inside is the first edge";
        const CheckPoint& onStraight = *map->checkPoints.get(2 * k);
        const CheckPoint& inCorner = *map->checkPoints.get(2 * k + 1);
        EXPECT_FALSE(onStraight.isInCorner());
        EXPECT_TRUE(inCorner.isInCorner());
        // The checkpoint points at the first point of the corner that ends straight k, instead of
        // copying it, so the node must outlive the checkpoint.
        EXPECT_EQ(inCorner.cornerPoint, &corner(*map, k + 1).firstPoint);
        EXPECT_NEAR(onStraight.length, 670.82f, 0.05f) << k;
        EXPECT_NEAR(inCorner.length, k % 2 == 1 ? 53.07f : 69.47f, 0.05f)
            << "the checkpoint of corner " << k + 1;
        EXPECT_EQ(onStraight.sector, straight(*map, k).sector);
    }
    float sum = 0;
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(map->checkPoints.get(i)->distance, sum, 0.01f) << i;
        sum += map->checkPoints.get(i)->length;
    }
    EXPECT_NEAR(map->courseLength, sum, 0.01f);
    EXPECT_NEAR(map->courseLength, 2928.35f, 0.05f);
    EXPECT_EQ(map->checkPoints.get(0)->distance, 0);
    // The racing line: the sharp corners 0 and 2 keep their apex at 10; on
    // the gentle ones (1 and 3) the apex moves in until the arc is under 300.
    struct Line {
        int entry, apex, exit;
        float radius, turnAngle;
    };
    const Line lines[] = {{85, 10, 70, 105.23f, 126.96f},
                          {70, 53, 85, 293.36f, 53.04f},
                          {85, 10, 85, 115.41f, 126.96f},
                          {85, 58, 85, 291.34f, 53.04f}};
    for (int k = 0; k < 4; ++k) {
        const CornerNode& c = corner(*map, k);
        const Line& l = lines[k];
        EXPECT_EQ((std::array<int, 3>{c.entryLane, c.apexLane, c.exitLane}),
                  (std::array<int, 3>{l.entry, l.apex, l.exit}))
            << "corner " << k;
        EXPECT_NEAR(c.arcRadius, l.radius, 0.05f) << "corner " << k;
        // Adding 3 modulo 4 steps back to the straight before the corner without going negative:
        // corner 0 finds checkpoint 7.
        EXPECT_NEAR(map->checkPoints.get(2 * ((k + 3) % 4) + 1)->turnAngle, l.turnAngle, 0.05f)
            << "corner " << k;
    }
}
