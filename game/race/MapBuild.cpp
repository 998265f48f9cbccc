// The course ring of a map: straights and corners from the edge polylines,
// the racing line of every corner and the checkpoints that measure a lap.

#include "core/DegreeMath.h"
#include "core/String.h"
#include "game/data/AppData.h"
#include "game/race/Map.h"
#include "game/race/PlaneGeometry.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// Turns the two edge polylines of a map into the closed course that racers follow. Map::build
// first sets the bounds and draw blocks, then makes a ring of alternating straights and corners,
// and finally walks that ring to add up the lap in checkpoints. Corner geometry reads the width,
// normal and lanes of its neighbours, so the straights and lane rules must be complete before any
// arc is placed. Faults surface as a refusal naming the data file, either at once or in the
// closing check of the finished values.
const float kPi = 3.14159265358979f;

// The ground vector of sector k.
Vector3D sectorVector(int k) {
    // The double modulo brings any k into 0 to 7, so callers may pass k0 + 1 = 8 (giving 0) or a
    // negative sector (-1 gives 7).
    const NumArray<float>& d = AppData::directions.at(static_cast<size_t>(((k % 8) + 8) % 8));
    return Vector3D(d.values[0], 0, d.values[1]);
}

// Edge points are map (x, y) pairs; the second value becomes z, since the ground plane has y = 0.
Vector3D ground(const std::pair<int, int>& p) {
    return Vector3D(static_cast<float>(p.first), 0, static_cast<float>(p.second));
}

Vector3D plus(const Vector3D& a, const Vector3D& b) {
    return Vector3D(a.x + b.x, 0, a.z + b.z);
}
Vector3D minus(const Vector3D& a, const Vector3D& b) {
    return Vector3D(a.x - b.x, 0, a.z - b.z);
}
Vector3D scaled(const Vector3D& a, float f) {
    return Vector3D(a.x * f, 0, a.z * f);
}
Vector3D negated(const Vector3D& a) {
    return Vector3D(-a.x, 0, -a.z);
}
// Left without a square root so that callers can compare it with squared limits, such as 4900 for
// 70 units.
float squaredDistance(const Vector3D& a, const Vector3D& b) {
    const float dx = b.x - a.x;
    const float dz = b.z - a.z;
    return dx * dx + dz * dz;
}

// The index wraps both ways round the ring, so -1 is the last node. Straights sit at even indices;
// an odd one makes the cast give null, which the callers here do not test.
StraightNode* straightAt(Ary<CourseNode>& nodes, int i) {
    const int n = nodes.length;
    return dynamic_cast<StraightNode*>(nodes.get(((i % n) + n) % n));
}

// Wraps like straightAt, but corners sit at odd indices: with 8 nodes, index 7 is corner 0, the
// one that leads into straight 0.
CornerNode* cornerAt(Ary<CourseNode>& nodes, int i) {
    const int n = nodes.length;
    return dynamic_cast<CornerNode*>(nodes.get(((i % n) + n) % n));
}

// The result refers to a field of the corner itself, so it lives only as long as that node.
const Vector3D& innerPoint(const CornerNode& c, const Map& map) {
    return c.isInnerSecond(map) ? c.secondPoint : c.firstPoint;
}

// A corner's circle for the exit-lane rules: between its two points,
// twice as wide for a gentle corner.
struct Circle {
    Vector3D centre;
    float radius = 0;
};

// The centre is halfway between the corner's two edge points. With points 120 apart the radius is
// 60, or 120 when the turn is at most one sector either way.
Circle cornerCircle(const CornerNode& c, const Map& map) {
    const bool second = c.isInnerSecond(map);
    const Vector3D& p = second ? c.secondPoint : c.firstPoint;
    const Vector3D& q = second ? c.firstPoint : c.secondPoint;
    Circle circle;
    circle.centre = plus(p, scaled(minus(q, p), 0.5f));
    circle.radius = sqrtFloat(squaredDistance(p, q)) * 0.5f;
    if (std::abs(c.turn) <= 1) circle.radius *= 2;
    return circle;
}

} // namespace

// Raises a refusal in the "IllegalFileException(" form when the edges give no usable course. The
// ring and checkpoints are made before checkCourse looks at them, so a refusal from there leaves
// them in the map.
void Map::build() {
    computeBounds();
    isBuilt = true;
    buildChipBlocks();
    try {
        buildCourse();
    } catch (const String& failure) {
        // A refusal already carries the file name and reason and passes unchanged; other failures,
        // such as one from the geometry helpers, are wrapped so that callers see a single form.
        if (failure.text.rfind("IllegalFileException(", 0) == 0) throw;
        refuse("its edges form no course (" + failure.text + ")");
    } catch (const std::string& failure) {
        refuse("its edges form no course (" + failure + ")");
    }
    checkCourse();
}

void Map::buildCourse() {
    buildCourseNodes();
    buildCheckPoints();
}

// Runs last because it reads finished values. The finite tests are needed beside the sign tests:
// NaN <= 0 is false, so NaN would otherwise pass.
void Map::checkCourse() const {
    auto finite = [](float v) { return std::isfinite(v); };
    for (int i = 0; i < courseNodes.length; ++i) {
        const CourseNode* node = courseNodes.get(i);
        if (const auto* s = dynamic_cast<const StraightNode*>(node)) {
            if (s->width <= 0 || s->length <= 0)
                refuse("straight " + std::to_string(i / 2) + " has no road (width " + std::to_string(s->width) +
                       ", length " + std::to_string(s->length) + ")");
        } else if (const auto* c = dynamic_cast<const CornerNode*>(node)) {
            // The corner number in the message follows the edge points, not the ring: with 8
            // nodes, ring index 1 is corner 1 and index 7 is (3 + 1) % 4 = corner 0.
            if (!finite(c->arcRadius) || c->arcRadius <= 0 || !finite(c->arcCentreX) || !finite(c->arcCentreZ))
                refuse("the arc of corner " + std::to_string((i / 2 + 1) % (courseNodes.length / 2)) +
                       " is no circle (radius " + std::to_string(c->arcRadius) + ")");
        }
    }
    for (int i = 0; i < checkPoints.length; ++i) {
        const CheckPoint* cp = checkPoints.get(i);
        if (!finite(cp->length) || !finite(cp->distance) || !finite(cp->turnAngle))
            refuse("checkpoint " + std::to_string(i) + " has no length");
    }
    if (!finite(courseLength) || courseLength <= 0)
        refuse("a lap of " + std::to_string(courseLength) + " units");
}

// Straight i runs from edge point i to point i + 1, the last one back to point 0, and corner i
// sits at point i between straights i - 1 and i. The lane rules run from general to special, so a
// later rule overrides an earlier one.
void Map::buildCourseNodes() {
    const std::vector<std::pair<int, int>>& e0 = edges[0];
    const std::vector<std::pair<int, int>>& e1 = edges[1];
    const int n = static_cast<int>(e0.size());
    if (n < 2 || e1.size() != e0.size()) refuse("edge polylines of different lengths or under two points");
    auto next = [n](int i) { return static_cast<size_t>((i + 1) % n); };

    // The ring holds every node as soon as it is made, so that a fault of the
    // data leaves nothing behind.
    Ary<CourseNode> ring(2 * n);
    // Plain pointers into the ring, which holds the nodes; they only spare the casts while
    // building.
    std::vector<StraightNode*> straights;
    for (int i = 0; i < n; ++i) {
        const auto& a = e0[static_cast<size_t>(i)];
        const auto& b = e0[next(i)];
        auto* s = new StraightNode();
        ring.set(2 * i, s);
        straights.push_back(s);
        s->firstEdge = {ground(a), ground(b)};
        s->secondEdge = {ground(e1[static_cast<size_t>(i)]), ground(e1[next(i)])};
        // Halving the difference in integers drops a half unit towards a: from 10 to 15 the middle
        // is 12.
        const Vector3D middle(static_cast<float>(a.first + (b.first - a.first) / 2), 0,
                              static_cast<float>(a.second + (b.second - a.second) / 2));
        const Vector3D* foot = projectOntoLine(s->secondEdge[0], s->secondEdge[1], middle);
        // A second edge without length, or one on the first edge, leaves the
        // straight no road.
        if (foot == nullptr) refuse("straight " + std::to_string(i) + " has a second edge without length");
        // The width is measured once, from the middle of the first edge to the line of the second,
        // and cut to whole units: 89.7 gives 89, and anything under 1 is refused below.
        s->width = truncated(sqrtFloat(squaredDistance(middle, *foot)));
        if (s->width == 0) refuse("straight " + std::to_string(i) + " has no width");
        const Vector3D d = minus(s->firstEdge[1], s->firstEdge[0]);
        // Adding 360 keeps the angle from going negative after the 45 degree shift, as the % below
        // would keep a negative sign.
        const int angle = truncated(angleOf(d.x, -d.z) - 45 + 360);
        // Adding 22 rounds to the nearest 45 degree sector: 55 gives 77 / 45 = 1, while 340 gives
        // 362 / 45 = 8, which the last modulo wraps to 0.
        s->sector = ((angle % 360) + 22) / 45 % 8;
        s->normal =
            Vector3D(static_cast<float>(b.second - a.second), 0, static_cast<float>(a.first - b.first));
        s->normal.normalize();
        // The normal must point from the first edge to the second, because the lane offsets are
        // measured across the road along it. The perpendicular made above does so only when the
        // map is not mirrored.
        if (isMirrored()) s->normal = negated(s->normal);
        const float firstSquared = squaredDistance(s->firstEdge[0], s->firstEdge[1]);
        const float secondSquared = squaredDistance(s->secondEdge[0], s->secondEdge[1]);
        // The shorter edge counts. A length cut to 0 is not refused here but in checkCourse.
        s->length = truncated(sqrtFloat(firstSquared < secondSquared ? firstSquared : secondSquared));
    }

    std::vector<CornerNode*> corners;
    for (int i = 0; i < n; ++i) {
        auto* c = new CornerNode();
        // Corner i follows straight i - 1, so corner 1 lands at index 1 and corner 0 at the last
        // index.
        ring.set(2 * ((i + n - 1) % n) + 1, c);
        corners.push_back(c);
        c->entrySector = straights[static_cast<size_t>((i + n - 1) % n)]->sector;
        c->exitSector = straights[static_cast<size_t>(i)]->sector;
        // The turn is brought into -3 to 4 sectors: entry 7 and exit 1 give -6, which becomes 2. A
        // full reversal is 4 whichever way it is reached.
        int turn = c->exitSector - c->entrySector;
        if (turn < -3) turn += 8;
        if (turn > 4) turn -= 8;
        c->turn = turn;
        c->firstPoint = ground(e0[static_cast<size_t>(i)]);
        c->secondPoint = ground(e1[static_cast<size_t>(i)]);
    }

    // Straight k at 2k, corner k + 1 after it. A corner that turns back on
    // itself has no bisector and raises "ArithmeticException()".
    for (CornerNode* c : corners) {
        c->bisector = plus(sectorVector(c->entrySector), sectorVector(c->exitSector));
        c->bisector.normalize();
    }

    for (CornerNode* c : corners) {
        // Entry and exit lanes are percentages of the road width counted from the inner edge, so
        // 85 on a road 200 wide is 170 units out. The apex lane instead blends two circles in
        // buildCornerGeometry, 0 being the excircle and 100 the incircle.
        c->entryLane = 85;
        c->apexLane = std::abs(c->turn) <= 1 ? 40 : 10;
        c->exitLane = 85;
    }
    std::vector<Circle> circles;
    for (CornerNode* c : corners)
        circles.push_back(cornerCircle(*c, *this));
    for (int i = 0; i < n; ++i) {
        CornerNode* c = corners[static_cast<size_t>(i)];
        const CornerNode* following = corners[next(i)];
        // Two gentle corners in opposite directions leave from the middle of the road, however far
        // apart they are; the distance rules are skipped.
        if ((c->turn == 1 && following->turn == -1) || (c->turn == -1 && following->turn == 1)) {
            c->exitLane = 50;
            continue;
        }
        const Circle& here = circles[static_cast<size_t>(i)];
        const Circle& there = circles[next(i)];
        // The nearer the next corner, the further in the exit. With radii summing to 160, centres
        // 150 apart overlap and also move the apex to 95, 300 apart changes only the exit, 450
        // apart gives exit 50, and 500 apart keeps 85.
        const float d2 = squaredDistance(here.centre, there.centre);
        const float s = here.radius + there.radius;
        const bool gentleNext = std::abs(following->turn) <= 1;
        if (d2 < s * s) {
            c->apexLane = 95;
            c->exitLane = gentleNext ? 40 : 10;
        } else if (d2 < (2 * s) * (2 * s)) {
            c->exitLane = gentleNext ? 40 : 10;
        } else if (d2 < (3 * s) * (3 * s)) {
            c->exitLane = 50;
        }
    }
    for (int i = 0; i < n; ++i) {
        CornerNode* c = corners[static_cast<size_t>(i)];
        const CornerNode* following = corners[next(i)];
        const bool second = c->isInnerSecond(*this);
        const Vector3D& inner = second ? c->secondPoint : c->firstPoint;
        // The next corner's point on the same edge as this corner's inner point, whichever way
        // that next corner turns.
        const Vector3D& same = second ? following->secondPoint : following->firstPoint;
        // Inner points under 70 units apart whose turns add up to three sectors, such as 1 and 2,
        // are taken tightly as one bend. This replaces the lanes set by the distance rules.
        if (squaredDistance(inner, same) < 4900 && std::abs(c->turn + following->turn) == 3) {
            c->apexLane = 5;
            c->exitLane = 10;
        }
    }
    courseNodes = ring;
    // Corner 1 ends the first straight and the last node, corner 0, leads into it; both get lane
    // 70 on that straight's side whatever the rules above chose.
    cornerAt(courseNodes, 1)->entryLane = 70;
    cornerAt(courseNodes, courseNodes.length - 1)->exitLane = 70;

    // Only now are the lanes final and courseNodes filled, and buildCornerGeometry looks up its
    // neighbours there.
    for (int k = 0; k < courseNodes.length; ++k)
        if (courseNodes.get(k)->isCorner()) buildCornerGeometry(k);
}

// Lays the entry and exit lanes as lines, cuts them with a line through the inner point, and takes
// the arc from the circles of the resulting triangle. The index must be that of a corner.
void Map::buildCornerGeometry(int index) {
    CornerNode& c = *cornerAt(courseNodes, index);
    const StraightNode& before = *straightAt(courseNodes, index - 1);
    const StraightNode& after = *straightAt(courseNodes, index + 1);

    const bool second = c.isInnerSecond(*this);
    const std::array<Vector3D, 2>& edgeIn = second ? before.secondEdge : before.firstEdge;
    const std::array<Vector3D, 2>& edgeOut = second ? after.secondEdge : after.firstEdge;
    const Vector3D& inner = second ? c.secondPoint : c.firstPoint;
    // Normals point from the first edge to the second, so an inner second edge needs the offset
    // reversed to stay on the road.
    const float sign = second ? -1.0f : 1.0f;

    auto laneOffset = [sign](const StraightNode& s, int lane) {
        const float w = static_cast<float>(s.width);
        const float l = static_cast<float>(lane);
        return Vector3D(sign * s.normal.x * w * l / 100, 0, sign * s.normal.z * w * l / 100);
    };
    const Vector3D offsetIn = laneOffset(before, c.entryLane);
    const Vector3D offsetOut = laneOffset(after, c.exitLane);
    const Vector3D e1 = plus(edgeIn[0], offsetIn);
    // The entry lane is run on 1000 units past its end, and the exit lane below 1000 units back
    // before its start, so that both reach beyond the corner to their crossing v.
    const Vector3D e2 = plus(plus(edgeIn[1], offsetIn), scaled(sectorVector(before.sector), 1000));
    const Vector3D x1 = plus(edgeOut[1], offsetOut);
    const Vector3D x2 = minus(plus(edgeOut[0], offsetOut), scaled(sectorVector(after.sector), 1000));
    const Vector3D v = lineIntersection(e1, e2, x1, x2);

    const int h = (c.turn + 8) % 8;
    // Finds the heading midway through the turn. Entry 0 with turn 2 gives sector 1; with turn -2,
    // h is 6 and the result is 3, the opposite of the true middle 7. That is the same line, as it
    // is drawn both ways from the inner point.
    const int k0 = (c.entrySector + h / 2) % 8;
    Vector3D g = sectorVector(k0);
    // An odd turn has its middle between two sectors, so the two vectors are averaged.
    if (h % 2 != 0) g = plus(g, scaled(minus(sectorVector(k0 + 1), g), 0.5f));
    const Vector3D apexStart = minus(inner, scaled(g, 1000));
    const Vector3D apexEnd = plus(inner, scaled(g, 1000));
    const Vector3D a = lineIntersection(e1, v, apexStart, apexEnd);
    const Vector3D b = lineIntersection(v, x1, apexStart, apexEnd);

    const std::vector<float>& in =
        getIncircle(a.x, a.z, v.x, v.z, b.x, b.z, &AppData::incircleResult)->values;
    const std::vector<float>& ex =
        getExcircle(a.x, a.z, v.x, v.z, b.x, b.z, 2, &AppData::excircleResult)->values;
    // Centre and radius move together between the circles: with radii 300 and 100, lane 40 gives
    // 300 - 80 = 220.
    auto placeArc = [&](int lane) {
        const float t = static_cast<float>(lane);
        c.arcCentreX = ex[0] + (in[0] - ex[0]) * t / 100;
        c.arcCentreZ = ex[1] + (in[1] - ex[1]) * t / 100;
        c.arcRadius = ex[2] + (in[2] - ex[2]) * t / 100;
    };
    placeArc(c.apexLane);

    const bool gentle = std::abs(c.turn) <= 1;
    // The largest radius allowed depends on the lanes just used: the further in the corner is
    // taken, the tighter the arc must be, with more room for gentle turns.
    float limit = 0;
    if (c.exitLane <= 10 && c.apexLane <= 10) {
        limit = gentle ? 120 : 60;
    } else if (c.exitLane <= 50) {
        limit = gentle ? 240 : 120;
    } else {
        limit = gentle ? 10000 : 300;
    }
    if (limit <= c.arcRadius) {
        // The apex moves in a percent at a time until the arc is tighter
        // than the limit: the lane ends one past the first tight enough.
        int lane = c.apexLane;
        // With radii 200 and 50, limit 120 and start lane 10, lane 54 is the first below the limit
        // at 119, so the lane ends at 55. If none is tight enough the search stops at 90; a start
        // lane of 95 is kept.
        while (lane <= 89 && limit <= c.arcRadius) {
            c.arcRadius = ex[2] + (in[2] - ex[2]) * static_cast<float>(lane) / 100;
            ++lane;
        }
        c.apexLane = lane;
        // The search changed only the radius, so the centre has to be placed again to match, along
        // with the radius for the final lane.
        placeArc(lane);
    }
}

// Walks the ring once, giving each checkpoint the lap length before it as its distance. The start
// is corner 0's inner point, where straight 0 begins, so the lap closes on itself.
void Map::buildCheckPoints() {
    const int count = courseNodes.length;
    Ary<CheckPoint> made(count);
    Vector3D previous = innerPoint(*cornerAt(courseNodes, count - 1), *this);
    courseLength = 0;
    for (int i = 0; i < count; ++i) {
        auto* cp = new CheckPoint();
        made.set(i, cp);
        CourseNode* node = courseNodes.get(i);
        if (!node->isCorner()) {
            const StraightNode& s = *dynamic_cast<StraightNode*>(node);
            const CornerNode& c = *cornerAt(courseNodes, i + 1);
            const Vector3D d = sectorVector(s.sector);
            cp->point = innerPoint(c, *this);
            cp->passDirection = plus(d, sectorVector(c.exitSector));
            // Only progress along the straight's sector direction counts, so a shift sideways
            // between the two inner points adds nothing.
            cp->length = dot(cp->point.x - previous.x, cp->point.z - previous.z, d.x, d.z);
            cp->distance = courseLength;
            cp->sector = s.sector;
            // Must run while previous is still corner 0's inner point, from which the start offset
            // is measured.
            if (i == 0)
                startOffset =
                    truncated(dot(startPosition.x - previous.x, startPosition.z - previous.z, d.x, d.z));
        } else {
            const CornerNode& c = *dynamic_cast<CornerNode*>(node);
            const StraightNode& before = *straightAt(courseNodes, i - 1);
            const StraightNode& after = *straightAt(courseNodes, i + 1);
            const bool second = c.isInnerSecond(*this);
            const Vector3D& inner = second ? c.secondPoint : c.firstPoint;
            // Points into the corner node rather than to a copy, so the checkpoint depends on that
            // node staying alive.
            cp->cornerPoint = &inner;
            cp->point = inner;
            cp->passDirection = sectorVector(c.exitSector);
            // Turned where needed so that both point from the inner edge across the road; the
            // plain normals are kept beside them.
            cp->outNormalBefore = second ? negated(before.normal) : before.normal;
            cp->outNormalAfter = second ? negated(after.normal) : after.normal;
            cp->normalBefore = before.normal;
            cp->normalAfter = after.normal;
            float turnAngle = angleBetween(cp->outNormalBefore.x, cp->outNormalBefore.z, cp->outNormalAfter.x,
                                           cp->outNormalAfter.z);
            // Angles above 180 become negative: 270 turns into -90.
            if (turnAngle > 180) turnAngle -= 360;
            cp->turnAngle = turnAngle;
            cp->distance = courseLength;
            // The normals are used without regard to the inner side: reversing both only mirrors
            // the triangle through the inner point, and its incircle keeps the same radius.
            const Vector3D p1 = plus(inner, scaled(before.normal, static_cast<float>(before.width)));
            const Vector3D p2 = plus(inner, scaled(after.normal, static_cast<float>(after.width)));
            NumArray<float> circle(3);
            getIncircle(inner.x, inner.z, p1.x, p1.z, p2.x, p2.z, &circle);
            // Half the circumference of that incircle, whatever the turn. For a right angle
            // between two roads 100 wide the radius is about 29.3 and the length about 92.
            cp->length = kPi * circle.values[2];
        }
        previous = cp->point;
        courseLength += cp->length;
    }
    checkPoints = made;
}
