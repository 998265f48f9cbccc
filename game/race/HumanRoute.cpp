// The racer's route: the target course node with its lanes, the route
// nodes that take the racer there, and the re-planning of a corner from
// where the racer actually is.
//
// The line through a corner is an arc: the entry-lane line of the straight
// before it and the exit-lane line of the straight after it meet at a
// vertex; the apex line through the corner's inner point, halfway between
// the two directions, closes a triangle with the vertex; the arc is a blend
// of that triangle's incircle and its excircle opposite the vertex.
#include "game/data/Human.h"

#include "core/DegreeMath.h"
#include "core/Easing.h"
#include "game/race/Map.h"
#include "game/race/PlaneGeometry.h"
#include "game/race/RacerCourse.h"

#include <cmath>

using racer::raceMap;

namespace {

struct Pt {
    float x;
    float z;
};

Pt operator+(Pt a, Pt b) {
    return {a.x + b.x, a.z + b.z};
}

Pt operator-(Pt a, Pt b) {
    return {a.x - b.x, a.z - b.z};
}

Pt operator*(Pt a, float s) {
    return {a.x * s, a.z * s};
}

Pt pt(const Vector3D& v) {
    return {v.x, v.z};
}

Pt dir(int sector) {
    return {racer::dirX(sector), racer::dirZ(sector)};
}

float dotFrom(Pt p0, Pt p1, Pt p2) {
    return ::dotFrom(p0.x, p0.z, p1.x, p1.z, p2.x, p2.z);
}

// Raises the plain text "ArithmeticException" for coinciding lines or a line
// of two equal points.
Pt crossing(Pt a, Pt b, Pt c, Pt d) {
    const Vector3D v = lineIntersection(a.x, a.z, b.x, b.z, c.x, c.z, d.x, d.z);
    return {v.x, v.z};
}

struct Circle {
    Pt centre;
    float radius;
};

Circle circleOf(const NumArray<float>& out) {
    return {{out.values[0], out.values[1]}, out.values[2]};
}

Circle incircle(Pt a, Pt b, Pt c) {
    return circleOf(*getIncircle(a.x, a.z, b.x, b.z, c.x, c.z, &AppData::incircleResult));
}

// The excircle opposite the second point.
Circle excircle(Pt a, Pt b, Pt c) {
    return circleOf(*getExcircle(a.x, a.z, b.x, b.z, c.x, c.z, 2, &AppData::excircleResult));
}

// f = 0 gives the excircle, 100 the incircle.
Circle blend(const Circle& inc, const Circle& exc, float f) {
    return {{exc.centre.x + (inc.centre.x - exc.centre.x) * f / 100,
             exc.centre.z + (inc.centre.z - exc.centre.z) * f / 100},
            exc.radius + (inc.radius - exc.radius) * f / 100};
}

// The inner side of corner c between the straights s0 and s1: the inner
// edges of both, the inner point and the side sign.
struct Side {
    Pt inStart;
    Pt inEnd;
    Pt outStart;
    Pt outEnd;
    Pt inner;
    float sign;
};

Side sideOf(const CornerNode* c, const StraightNode* s0, const StraightNode* s1) {
    if (c->isInnerSecond()) {
        return {pt(s0->secondEdge[0]), pt(s0->secondEdge[1]), pt(s1->secondEdge[0]),
                pt(s1->secondEdge[1]), pt(c->secondPoint),    -1};
    }
    return {pt(s0->firstEdge[0]), pt(s0->firstEdge[1]), pt(s1->firstEdge[0]),
            pt(s1->firstEdge[1]), pt(c->firstPoint),    1};
}

// The offset across straight s to lane p percent.
Pt laneOffset(const StraightNode* s, float sign, int p) {
    const auto w = static_cast<float>(s->width);
    const auto f = static_cast<float>(p);
    return {s->normal.x * sign * w * f / 100, s->normal.z * sign * w * f / 100};
}

// The apex line's direction: halfway between the entry and the exit
// direction of the corner.
Pt apexDirection(const CornerNode* c) {
    const int t = (c->turn + 8) % 8;
    const int i = (t / 2 + c->entrySector) % 8;
    if (t % 2 == 1) {
        return dir(i) + (dir(i + 1) - dir(i)) * 0.5f;
    }
    return dir(i);
}

// The arc triangle of corner c for the given lanes: its corners A, V, B, V
// where the entry-lane line meets the exit-lane line.
struct Triangle {
    Pt a;
    Pt v;
    Pt b;
};

Triangle arcTriangle(const CornerNode* c, const StraightNode* s0, const StraightNode* s1, const Side& side,
                     int entryLane, int exitLane) {
    const Pt offIn = laneOffset(s0, side.sign, entryLane);
    const Pt offOut = laneOffset(s1, side.sign, exitLane);
    const Pt a = side.inStart + offIn;
    const Pt a2 = side.inEnd + offIn + dir(s0->sector) * 1000;
    const Pt b = side.outEnd + offOut;
    const Pt b2 = side.outStart + offOut - dir(s1->sector) * 1000;
    const Pt v = crossing(a, a2, b, b2);
    const Pt m = apexDirection(c);
    const Pt l1 = side.inner - m * 1000;
    const Pt l2 = side.inner + m * 1000;
    return {crossing(a, v, l1, l2), v, crossing(v, b, l1, l2)};
}

// Where the arc's centre stands level with p along d (the arc's centre may
// lie behind p: the blend then moves it level).
Circle levelArc(const Circle& inc, const Circle& exc, const Circle& arc, Pt p, Pt d) {
    if (dotFrom(p, p + d, arc.centre) >= 0) {
        return arc;
    }
    const float t1 = absFloat(dotFrom(p, p + d, inc.centre));
    const float t2 = absFloat(dotFrom(p, p + d, exc.centre));
    return blend(inc, exc, (-100 * t1) / (t2 + t1) + 100);
}

bool isNaNPoint(Pt p) {
    return isNaN(p.x) || isNaN(p.z);
}

RouteNode* newNode(Pt direction, int flags, float speed) {
    auto* n = new RouteNode();
    n->direction[0] = direction.x;
    n->direction[1] = direction.z;
    n->flags = flags;
    n->speed = speed;
    return n;
}

void setGate(RouteNode* n, Pt gate) {
    n->gate[0] = gate.x;
    n->gate[1] = gate.z;
}

void setArc(RouteNode* n, const Circle& arc, int turn) {
    n->radius = arc.radius;
    n->centre = {arc.centre.x, arc.centre.z};
    n->turnSign = turn < 0 ? -1 : 1;
}

} // namespace

void Human::setTargetCheckPoint(int index) {
    const Map* map = raceMap();
    const int n = racer::nodeCount(map);
    courseNode = index;
    const CornerNode* corner = racer::nodeAt(map, index)->isCorner() ? racer::cornerAt(map, index)
                                                                     : racer::cornerAt(map, n - 1 + index);
    entryLane = clampInt(corner->entryLane - AppData::random(10), 10, 85);
    apexLane = clampInt(corner->apexLane + AppData::random(10), 10, 85);
    exitLane = clampInt(corner->exitLane - AppData::random(10), 10, 85);
    if (index == 0) {
        entryLane = clampInt(entryLane, 20, 80);
    } else if (index == 1) {
        exitLane = clampInt(entryLane, 20, 80);
    }
    planRoute();
    const StraightNode* s = racer::straightAt(map, n + index - 1);
    if (s == nullptr) {
        return;
    }
    auto squared = [](const std::array<Vector3D, 2>& e) {
        const float dx = e[1].x - e[0].x;
        const float dz = e[1].z - e[0].z;
        return dx * dx + dz * dz;
    };
    const float l = minFloat(squared(s->firstEdge), squared(s->secondEdge));
    if (l < 360000) {
        startDelay = AppData::random(4) + 3;
    } else if (l < 1000000) {
        startDelay = AppData::random(10) + 4;
    } else {
        startDelay = AppData::random(25) + 6;
    }
}

void Human::planRoute() {
    const Map* map = raceMap();
    const int target = courseNode;
    const int prev = getPreviousNodeIndex();
    const Pt p = {x, y};
    if (racer::nodeAt(map, target)->isCorner()) {
        // On the straight before the corner: a braking point before its arc.
        const StraightNode* s0 = racer::straightAt(map, prev);
        const CornerNode* c = racer::cornerAt(map, target);
        const StraightNode* s1 = racer::straightAt(map, target + 1);
        const Side side = sideOf(c, s0, s1);
        const Triangle t = arcTriangle(c, s0, s1, side, entryLane, exitLane);
        const Circle arc =
            blend(incircle(t.a, t.v, t.b), excircle(t.a, t.v, t.b), static_cast<float>(apexLane));
        const Pt d0 = dir(s0->sector);
        const Pt g = t.v - d0 * dotFrom(t.v, t.v - d0, arc.centre);
        RouteNode* node = newNode(dir(c->entrySector), RouteNode::ROUTE_ADVANCE | RouteNode::ROUTE_BRAKE,
                                  getCornerSpeed(target));
        setGate(node, g - d0 * 25);
        const Pt early = g - d0 * 50;
        node->earlyGate = {early.x, early.z};
        route.addElement(node);
        return;
    }
    // Just into the corner before the target straight: hold the lane up to
    // the arc, then follow the arc to the exit straight.
    const StraightNode* s0 = racer::straightAt(map, prev - 1);
    const CornerNode* c = racer::cornerAt(map, prev);
    const StraightNode* s1 = racer::straightAt(map, target);
    const CornerNode* c2 = racer::cornerAt(map, target + 1);
    const Vector3D here(x, 0, y);
    if (const Vector3D* f = projectOntoLine(s0->secondEdge[0], s0->secondEdge[1], here)) {
        const float across = sqrtFloat((f->x - x) * (f->x - x) + (f->z - y) * (f->z - y));
        // A lane percent far off the road is held where the sums below stay exact.
        int e = clampInt(Map::truncated(across * 100 / static_cast<float>(s0->width) + 0.5f), -100000, 100000);
        if (!c->isInnerSecond()) {
            e = 100 - e;
        }
        entryLane = e;
    }
    const Side side = sideOf(c, s0, s1);
    RouteNode* hold =
        newNode(dir(c->entrySector),
                RouteNode::ROUTE_STEER | RouteNode::ROUTE_SPEED_CAP | RouteNode::ROUTE_LANE, 1.0f);
    route.addElement(hold);
    const Triangle t = arcTriangle(c, s0, s1, side, entryLane, exitLane);
    const Circle inc = incircle(t.a, t.v, t.b);
    if (inc.radius < 1.0f) {
        // A corner of no size: passed at once.
        const Pt d = dir(c->exitSector);
        hold->direction[0] = d.x;
        hold->direction[1] = d.z;
        setGate(hold, p - d);
        hold->flags = RouteNode::ROUTE_ADVANCE;
        return;
    }
    const Circle exc = excircle(t.a, t.v, t.b);
    const Pt d0 = dir(s0->sector);
    const Circle arc = levelArc(inc, exc, blend(inc, exc, static_cast<float>(apexLane)), p, d0);
    const float v = minFloat(cornerSpeed(arc.radius, getCornering()), getCornerSpeed(prev));
    hold->speed = v;
    setGate(hold, t.v - d0 * dotFrom(t.v, t.v - d0, arc.centre));
    hold->lane = static_cast<float>(entryLane);
    if (s0->width <= 60) {
        hold->lane = clampFloat(hold->lane, 15, 85);
    }
    RouteNode* follow = newNode(dir(c->exitSector),
                                RouteNode::ROUTE_STEER | RouteNode::ROUTE_SPEED_CAP |
                                    RouteNode::ROUTE_ADVANCE | RouteNode::ROUTE_ARC,
                                v);
    const Pt d1 = dir(s1->sector);
    float along = dotFrom(t.v, t.v + d1, arc.centre);
    if (std::abs(c->turn) <= 1) {
        along *= 0.5f;
    }
    setGate(follow, t.v + d1 * along);
    setArc(follow, arc, c->turn);
    route.addElement(follow);
    // A chicane: the next corner turns back to about the old direction close
    // by, so nothing slows the racer between the two.
    int k = c2->exitSector - c->entrySector;
    if (k <= -4) {
        k += 8;
    } else if (k > 4) {
        k -= 8;
    }
    if (k >= -1 && k <= 1) {
        const Pt q = pt(racer::innerPoint(c2));
        const float dx = q.x - side.inner.x;
        const float dz = q.z - side.inner.z;
        if (dx * dx + dz * dz < 40000) {
            for (int i = 0; i < route.size(); ++i) {
                route.elementAt(i)->flags &= ~RouteNode::ROUTE_SPEED_CAP;
            }
        }
    }
}

void Human::replanCorner() {
    const int countdown = ease(5, 2, 10, Map::truncated(speed - 10), 0);
    const Map* map = raceMap();
    const int prev = getPreviousNodeIndex();
    if (!racer::nodeAt(map, prev)->isCorner()) {
        return;
    }
    route.removeAllElements();
    const StraightNode* s0 = racer::straightAt(map, prev - 1);
    const CornerNode* c = racer::cornerAt(map, prev);
    const StraightNode* s1 = racer::straightAt(map, courseNode);
    const Side side = sideOf(c, s0, s1);
    const Pt inner = side.inner;
    const Pt other = pt(c->isInnerSecond() ? c->firstPoint : c->secondPoint);
    const Vector3D& check = c->isInnerSecond() ? s0->normal : s1->normal;
    const Pt p = {x, y};
    float f0 = 15;
    if (std::abs(c->turn) >= 2) {
        const Pt d = inner - p;
        f0 = d.x * d.x + d.z * d.z < 4900 ? -10.0f : 0.0f;
    }
    try {
        const Pt h = {sinDeg(45 + heading), -cosDeg(45 + heading)};
        const Pt offPrev = laneOffset(s0, side.sign, 10);
        const Pt offOut = laneOffset(s1, side.sign, exitLane);
        const Pt e = side.outEnd + offOut;
        const Pt e2 = side.outStart + offOut - dir(s1->sector) * 1000;
        const Pt ahead = p + h * 1000;
        const Pt cross = crossing(p, ahead, e, e2);
        const Pt w0 = side.inStart + offPrev;
        const Pt w1 = side.inEnd + offPrev;
        if (dotFrom(p, p + h, cross) >= 0 &&
            !segmentsIntersect(p.x, p.z, cross.x, cross.z, w0.x, w0.z, w1.x, w1.z)) {
            const Pt d = cross - p;
            const float dist = sqrtFloat(d.x * d.x + d.z * d.z);
            Vector3D u(e.x - cross.x, 0, e.z - cross.z);
            u.normalize();
            const Pt end = cross + Pt{u.x, u.z} * dist;
            const Circle inc = incircle(p, cross, end);
            if (inc.radius < 1.0f) {
                const Pt exitDir = dir(c->exitSector);
                RouteNode* node = newNode(exitDir, RouteNode::ROUTE_ADVANCE, 0);
                setGate(node, p - exitDir);
                route.addElement(node);
                return;
            }
            const Circle exc = excircle(p, cross, end);
            if (!isNotFinite(exc.radius)) {
                const Circle arc = levelArc(inc, exc, blend(inc, exc, static_cast<float>(apexLane)), p, h);
                const float v = minFloat(cornerSpeed(arc.radius, getCornering()), getCornerSpeed(prev));
                const Pt d1 = dir(s1->sector);
                float along = dotFrom(cross, cross + d1, arc.centre);
                if (std::abs(c->turn) <= 1) {
                    along *= 0.5f;
                }
                const Pt gate = cross + d1 * along;
                if (isNaNPoint(gate) || isNaNPoint(arc.centre)) {
                    throw std::string("ArithmeticException");
                }
                RouteNode* node = newNode(dir(c->exitSector),
                                          RouteNode::ROUTE_STEER | RouteNode::ROUTE_SPEED_CAP |
                                              RouteNode::ROUTE_ADVANCE | RouteNode::ROUTE_ARC,
                                          v);
                setGate(node, gate);
                setArc(node, arc, c->turn);
                if (dotFrom(inner, p, inner + pt(check)) >= 0) {
                    // Already beyond the inner point: turn to the exit
                    // straight's heading.
                    node->flags =
                        RouteNode::ROUTE_STEER | RouteNode::ROUTE_ADVANCE | RouteNode::ROUTE_HEADING;
                    node->heading = static_cast<float>(45 * s1->sector);
                    node->centre.clear();
                }
                route.addElement(node);
                return;
            }
        }
    } catch (const std::string&) {
        route.removeAllElements();
    } catch (const String&) {
        route.removeAllElements();
    }
    // Aim near the inner point and plan again a few frames later.
    RouteNode* node =
        newNode(pt(c->bisector),
                RouteNode::ROUTE_STEER | RouteNode::ROUTE_ADVANCE | RouteNode::ROUTE_REPLAN_ON_HIT, 0);
    setGate(node, {inner.x + (other.x - inner.x) * f0 / 100, inner.z + (other.z - inner.z) * f0 / 100});
    node->countdown = countdown;
    route.addElement(node);
}
