// The racer's driving mind, once per race frame: how fast it may go and how
// hard it accelerates, where it brakes, slipstream, turbo, supercharger and
// aura, when it closes on and passes the racer ahead, which lane it takes,
// and where it steers. It does not move the racer; the movement step does.
#include "game/data/Human.h"

#include "core/DegreeMath.h"
#include "core/Easing.h"
#include "game/race/PlaneGeometry.h"
#include "game/race/RacerCourse.h"

#include <cmath>

using racer::app;
using racer::raceMap;

namespace {

// Both are indices into partsParams, and boost() counts from one to the other, so they have to
// stay neighbours with TURBO the lower.
const int TURBO = 10;
const int SUPERCHARGER = 11;
const float PI_FLOAT = 3.1415927f;

// The first node of the route that carries flag, or null.
RouteNode* firstWith(const Vector<RouteNode>& route, int flag) {
    for (int i = 0; i < route.size(); ++i) {
        RouteNode* n = route.elementAt(i);
        if (n->hasFlag(flag)) {
            return n;
        }
    }
    return nullptr;
}

float distanceTo(const float* point, float x, float y) {
    const float dx = point[0] - x;
    // The second ground axis is called z in points and y in the racer; both mean the same axis.
    const float dz = point[1] - y;
    return sqrtFloat(dx * dx + dz * dz);
}

// |a| taken down by m while it is at least m, keeping the sign of a.
float floatRemainder(float a, float m) {
    // 500 with an m of 360 gives 140 and -500 gives -140, so a caller that needs a positive angle
    // adds turns first. m must be above 0, or the loop does not end.
    float r = absFloat(a);
    while (r >= m) {
        r -= m;
    }
    return a < 0 ? -r : r;
}

// The unit vector of (x, z); false when it has none (a NaN, the zero
// vector, or a length that overflows).
bool unitVector(float x, float z, float& ux, float& uz) {
    // A failure that normalize() throws as a string becomes a plain false. ux and uz are written
    // only on success; steerHeading() then keeps the sector direction it started from.
    try {
        Vector3D v(x, 0, z);
        v.normalize();
        if (isNaN(v.x) || isNaN(v.z)) {
            return false;
        }
        ux = v.x;
        uz = v.z;
        return true;
    } catch (const std::string&) {
        return false;
    }
}

} // namespace

// While commands are waiting nothing below runs, not even the fading of the push. For a car on a
// map, drive() sets the velocity anew from heading and speed, and the lane correction and the push
// are added afterwards, so they do not pile up from frame to frame.
void Human::update(int /*unused*/, float step) {
    if (commands != nullptr && commands->size() > 0) {
        return;
    }
    Map* map = raceMap();
    if (kind == CAR_FIGURE && map != nullptr && car != nullptr) {
        drive(map, step);
    }
    // Taken before the lane correction and the push, so this pair holds the driving velocity
    // without them.
    frameVelocityX = velocityX;
    frameVelocityY = velocityY;
    if (targetLane != -1 && map != nullptr) {
        steerToLane();
    }
    velocityX += pushX;
    velocityY += pushY;
    if (map != nullptr) {
        // The push acts in full this frame and fades afterwards. At step 1 it loses a tenth on
        // surface 2 and a quarter elsewhere: 2 becomes 1.5, then 1.125. Below a length of 0.1 it
        // is cut to zero, which the fading alone would not reach.
        const float k = getSurface() == 2 ? 0.1f : 0.25f;
        pushX -= pushX * k * step;
        pushY -= pushY * k * step;
        if (pushX * pushX + pushY * pushY < 0.01f) {
            pushX = pushY = 0;
        }
    }
}

void Human::steerToLane() {
    const auto target = static_cast<float>(targetLane);
    const float diff = absFloat(lane - target);
    // The lane distance sets the strength and a low speed weakens it: a distance of 25 at speed 5
    // gives 1.5 / 3 = 0.5. Being off the track and then an active aura replace that value
    // outright, so with both the 4 wins.
    float f = diff > 30 ? 2.0f : diff > 20 ? 1.5f : diff > 10 ? 1.0f : 0.5f;
    if (speed < 4) {
        f *= 0.25f;
    } else if (speed < 6) {
        f /= 3;
    } else if (speed < 8) {
        f *= 0.5f;
    }
    if (isOffTrack(true)) {
        f = 2.0f;
    }
    if (isAuraActive()) {
        f = 4.0f;
    }
    // (qx, qz) is at right angles to the driving direction. Just the part of the lane shift along
    // it is added, so a lane change leaves the speed along the heading as it is.
    const float qx = forwardY;
    const float qz = -forwardX;
    float s = 0;
    if (lane < target) {
        s = dot(qx, qz, f * lateral.x, f * lateral.z);
    } else if (lane > target) {
        s = dot(qx, qz, -f * lateral.x, -f * lateral.z);
    }
    velocityX += qx * s;
    velocityY += qz * s;
}

// Below 30 percent durability the top speed is eased down towards 7, or towards top itself if that
// is lower. This holds for team 0 without an aura. Both ends are cut to whole numbers, and a
// maximum of 0 counts as full durability. limited is raised but never cleared here; drive() uses
// it to withhold the slipstream gain.
float Human::slowForDurability(float top, bool& limited) const {
    if (team != 0 || isAuraActive()) {
        return top;
    }
    const int maximum = car->getParam(3);
    const int c = maximum > 0 ? car->durability * 100 / maximum : 100;
    if (c >= 30) {
        return top;
    }
    limited = true;
    return static_cast<float>(ease(static_cast<int>(minFloat(7.0f, top)), static_cast<int>(top), 30, c, -80));
}

void Human::takeSlipstream() {
    if (team == 0) {
        Vector<Human>* field = racer::raceField();
        for (int i = 0; field != nullptr && i < field->size(); ++i) {
            const Human* other = field->elementAt(i);
            if (other == this || other == nullptr || other->wrecked || !(absFloat(lane - other->lane) < 20)) {
                continue;
            }
            const float gap = getGapTo(other);
            // The reach of the wake grows with the speed of the racer ahead, and beyond 140 at
            // half the rate: speed 10 gives 6 * 25 = 150, which becomes 145. One racer with a gap
            // from 10 up to that reach is enough; the charge then rises by 1 and the search ends.
            float reach = clampFloat(other->speed - 4, 0, 9) * 25;
            if (reach > 140) {
                reach = (reach - 140) * 0.5f + 140;
            }
            if (reach > 200) {
                reach = 200;
            }
            if (gap >= 10 && reach > gap) {
                slipstream = minFloat(slipstream + 1, 100);
                return;
            }
        }
    }
    // The charge drains twice as fast as it builds. Racers of other teams come straight here.
    slipstream = maxFloat(slipstream - 2, 0);
}

bool Human::boost(float top, float& acc) {
    bool boosted = false;
    for (int k = TURBO; k <= SUPERCHARGER; ++k) {
        const int fitted = partsParams.at(static_cast<size_t>(k));
        if (!(fitted > 0 && speed != 0 && speed < top)) {
            continue;
        }
        // The working ranges are shares of the base speed: the turbo acts from 70 percent up and
        // the supercharger up to 80. With a base of 10, a speed of 7.5 lies in both, so both add
        // to acc and boostCount rises by two in one frame.
        const float base = minFloat(topSpeed, 16.0f);
        float lo = 0;
        float hi = 0;
        int from = 0;
        int to = 0;
        int curve = 0;
        if (k == TURBO) {
            lo = 70 * base / 100;
            hi = 100 * base / 100;
            from = 50;
            to = fitted;
            if (speed < lo) {
                continue;
            }
        } else {
            hi = 80 * base / 100;
            from = fitted;
            to = 50;
            curve = -50;
            if (speed > hi) {
                continue;
            }
        }
        // A base of 0 leaves no range, and the next line would divide by zero.
        if (hi == lo) {
            continue;
        }
        // t is the position in the range in percent: the turbo at speed 8.5 with a base of 10
        // gives (8.5 - 7) * 100 / 3 = 50. The eased value counts in hundredths of acceleration.
        const int t = static_cast<int>(clampFloat((speed - lo) * 100 / (hi - lo), 0, 100));
        const int e = ease(from, to, 100, t, curve);
        boostValue = from < to ? t : 100 - t;
        acc += static_cast<float>(e) / 100;
        ++boostCount;
        boosted = true;
    }
    return boosted;
}

// Works in three stages: find the nearest racer ahead within 30 lane units, drop or keep the
// present overtakeTarget, then pick a new target or lane. Without either, the racer drifts back to
// its entry lane on a straight.
void Human::chooseLanes(float rA, int current, const Map* map) {
    Vector<Human>* field = racer::raceField();
    Human* ahead = nullptr;
    float aheadGap = 0;
    float rB = 0;
    for (int i = 0; field != nullptr && i < field->size(); ++i) {
        Human* o = field->elementAt(i);
        if (o == this || o == nullptr || o->wrecked) {
            continue;
        }
        const float ro = o->getCollisionRadius();
        if (!(absFloat(lane - o->lane) <= 30)) {
            continue;
        }
        const float gap = getGapTo(o);
        if (gap > rA + ro - 10 && (ahead == nullptr || gap < aheadGap)) {
            ahead = o;
            aheadGap = gap;
            rB = ro;
        }
    }
    if (overtakeTarget != nullptr) {
        const float rT = overtakeTarget->getCollisionRadius();
        const float gT = overtakeTarget == ahead ? aheadGap : getGapTo(overtakeTarget);
        // Once the target lies behind by both radii the pass is complete, and the lane is released
        // too. In the other two cases, too far ahead or level without a speed advantage, just the
        // target is dropped and the lane stays.
        if (gT <= -(rA + rT)) {
            overtakeTarget = nullptr;
            targetLane = -1;
        } else if (gT > 200) {
            overtakeTarget = nullptr;
        } else if (gT <= rA && speed - overtakeTarget->speed < 0.2f) {
            overtakeTarget = nullptr;
        }
    }
    if (ahead != nullptr) {
        const float dv = speed - ahead->speed;
        const float free = maxFloat(aheadGap - (rA + rB), 0);
        // A nearer racer has closed in: if the old target's place no longer fits into the free
        // gap, it stops being the target.
        if (overtakeTarget != nullptr && overtakeTarget != ahead &&
            rA + overtakeTarget->getCollisionRadius() > free) {
            overtakeTarget = nullptr;
        }
        if (dv >= 0.2f) {
            // f is the number of frames until contact. With 30 free and 2 faster it is 15, so the
            // racer moves over; with 1 faster it is 30 and it waits. Under 2 frames it is too late
            // to start.
            const float f = free / dv;
            if (f >= 2 && (f < 20 || free < 20)) {
                moveBeside(ahead);
            }
        }
        // The far limit grows with speed: at speed 5 it is 20 + 40 = 60, and it stays at 70 from
        // about 8.3 upwards.
        if (overtakeTarget == nullptr && 10 <= free && free <= minFloat(3 * speed + 5, 30) + 40 && dv > 0) {
            overtakeTarget = ahead;
        }
    }
    if (overtakeTarget == nullptr && targetLane == -1 && startDelay < 1 &&
        !racer::nodeAt(map, current)->isCorner()) {
        const int e = isInnerSecond() ? 100 - entryLane : entryLane;
        const float d = absFloat(lane - static_cast<float>(e));
        if (d >= 5) {
            const int s = lane < static_cast<float>(e) ? 1 : -1;
            // Moves at most 40 at a time and tries half and a quarter when a lane is refused: from
            // lane 20 towards 80 it asks for 60, then 40, then 30.
            const int k = minInt(40, static_cast<int>(d));
            const int from = static_cast<int>(lane);
            if (!setTargetLane(from + k * s)) {
                if (!setTargetLane(from + (k / 2) * s)) {
                    setTargetLane(from + (k / 4) * s);
                }
            }
        }
    }
}

// Returns the throttle to use and may lower speed. frames is the time left to the point and reach
// the speed expected after this frame. With a brake factor of 0.2, b is 0.15: going from 10 to 6
// takes 4 / 0.15, about 27 frames, so with 30 left g comes back unchanged.
float Human::brakeFor(float target, float frames, float reach, float g, float step) {
    const float b = getBrakeFactor() * 0.75f;
    if (!(frames * b < reach - target)) {
        return g;
    }
    // The speed itself is still low enough and just the coming gain would exceed the target, so
    // coasting suffices.
    if (target >= speed) {
        return 0;
    }
    speed = maxFloat(speed - (frames < 10 ? getBrakeFactor() : b) * step, target);
    return 0;
}

// Settles top and acc first, then the throttle g, then the speed, and last the heading and
// velocity. The order counts: each brake works with the g and speed the one before it left, and
// steerHeading() needs the final speed.
void Human::drive(const Map* map, float step) {
    // The road and the place do not change within the update: both are
    // read once.
    const float grip = getGrip();
    const int gap = getPositionGap();
    float top = topSpeedWith(grip, gap);
    float acc = accelerationWith(grip, gap);
    startDelay -= 1;
    bool limited = false;
    top = slowForDurability(top, limited);
    if (team != 0) {
        if (gap == 1 || gap == 2) {
            // A gap of 1 or 2 uses the budget up, from 1000 to 0 in 67 frames, and restarts the
            // timer. It takes 200 frames in a row without such a gap to fill it again.
            assistBudget = maxInt(assistBudget - 15, 0);
            assistTimer = 1;
        } else if (++assistTimer > 200) {
            assistBudget = 1000;
            assistTimer = 0;
        }
    }
    if (finished && finishFrames > 20 && top > 8.0f) {
        top = 8.0f;
    }
    const int n = racer::nodeCount(map);
    const int current = getPreviousNodeIndex();
    CornerNode* corner = racer::cornerAt(map, current);
    const int dirSector = corner != nullptr ? corner->entrySector : racer::straightAt(map, current)->sector;

    RouteNode* steer = firstWith(route, RouteNode::ROUTE_STEER);
    RouteNode* limit = firstWith(route, RouteNode::ROUTE_SPEED_CAP);
    RouteNode* brake = firstWith(route, RouteNode::ROUTE_BRAKE);
    bool replan = false;
    if (steer != nullptr && steer->countdown > 0) {
        // Just noted here: replanCorner() runs at the very end, after the last use of steer, limit
        // and brake.
        replan = --steer->countdown == 0;
    }
    if (steer != nullptr && steer->hasFlag(RouteNode::ROUTE_ARC) && corner != nullptr) {
        // Out of an S-bend on a short straight: hold the exit heading once
        // level with the inner point.
        const StraightNode* in = racer::straightAt(map, current - 1);
        const StraightNode* out = racer::straightAt(map, courseNode);
        const CornerNode* next = racer::cornerAt(map, courseNode + 1);
        if (out->length < 400 && (corner->turn < 0) != (next->turn < 0)) {
            const bool second = corner->isInnerSecond();
            const Vector3D& p = second ? corner->secondPoint : corner->firstPoint;
            const Vector3D& normal = (second ? in : out)->normal;
            if (dotFrom(p.x, p.z, x, y, p.x + normal.x, p.z + normal.z) >= 0) {
                // The change is kept in the route node, so the next frames hold this heading too.
                // It also cuts the throttle below and ends the arc's extra turning rate.
                steer->flags = (steer->flags & ~RouteNode::ROUTE_ARC) | RouteNode::ROUTE_HEADING;
                steer->heading = static_cast<float>(45 * out->sector);
                steer->centre.clear();
            }
        }
    }

    takeSlipstream();
    if (slipstream > 0 && !limited) {
        // A full 60 adds 0.3 to acc and 0.6 to top. Charge above 60 adds nothing but lasts: from
        // 100 it takes 20 frames of draining before the gain shrinks.
        const float s = minFloat(slipstream, 60);
        acc += s * 0.5f / 100;
        top += s / 100;
    }
    if (limit != nullptr) {
        // Applied after the slipstream so that its gain cannot lift the racer over the cap, and
        // before boost(), which stays off at or above top.
        top = minFloat(top, limit->speed);
    }
    const bool boosted = boost(top, acc);
    if (isAuraActive() && ++auraFrames > auraDuration()) {
        app()->characters.get(driver)->activeAuraKind = -1;
    }

    if (steer != nullptr && steer->hasFlag(RouteNode::ROUTE_LANE) && targetLane == -1) {
        const int l = static_cast<int>(steer->lane);
        setTargetLane(isInnerSecond() ? 100 - l : l);
    }
    if (targetLane == -1 && (lane < 10 || lane > 90)) {
        const bool nearStart = current == 0 || current == 1 || current == n - 1 || current == n - 2;
        if (isOffTrack(true) || nearStart) {
            setTargetLane(lane < 10 ? 15 : 85);
        }
    }

    float g = getGearFactor();
    if (speed <= 1.0f && g < 1.0f) {
        g = 1.0f;
    } else if (g < 0) {
        g = 0;
    }
    float m = isAuraActive() ? 15.0f : partsParams.at(SUPERCHARGER) >= 1 ? 3.0f : 1.0f;
    float a = acc * g;
    // Acceleration over the limit is halved step by step while the limit rises by 0.05. With m at
    // 1, 0.2 becomes 0.125, then 0.1125, which is under 0.15. g is then restated so that acc * g
    // gives this value.
    while (a > m * 0.05f) {
        a = (a - m * 0.05f) * 0.5f + m * 0.05f;
        m += 1;
    }
    if (acc > 0) {
        g = a / acc;
    }
    if (steer != nullptr && steer->hasFlag(RouteNode::ROUTE_HEADING)) {
        g = 0;
    }

    if (brake != nullptr && speed + acc * g > brake->speed && speed > 0) {
        g = brakeFor(brake->speed, distanceTo(brake->gate, x, y) / speed, acc * g + speed, g, step);
    }
    if (corner != nullptr) {
        const CornerNode* d = racer::cornerAt(map, current + 2);
        const StraightNode* s = racer::straightAt(map, courseNode);
        const float cs = getCornerSpeed((current + 2) % n);
        // Computed afresh, because the brake above may have changed both g and speed. The distance
        // runs to where the next corner's arc meets the normal of the straight before it.
        const float v = acc * g + speed;
        if (cs < v && v > 0) {
            const float px = d->arcCentreX + s->normal.x * d->arcRadius;
            const float pz = d->arcCentreZ + s->normal.z * d->arcRadius;
            const float point[2] = {px, pz};
            g = brakeFor(cs, distanceTo(point, x, y) / v, v, g, step);
        }
    }
    if (limit != nullptr && speed > limit->speed && speed > 0) {
        const float b = getBrakeFactor() * 1.2f;
        // On the arc the cap applies at once; before it, braking starts when the time left to the
        // gate gets short.
        if (limit->hasFlag(RouteNode::ROUTE_ARC)) {
            speed = maxFloat(speed - b * step, limit->speed);
            g = 0;
        } else {
            const float t = distanceTo(limit->gate, x, y) / speed;
            if (t * b < speed - limit->speed) {
                const float old = speed;
                speed = maxFloat(speed - b * step, limit->speed);
                g = 0;
                if (old - speed > getBrakeFactor()) {
                    app()->addParticle5(static_cast<int>(x), static_cast<int>(y), 0, velocityX, velocityY, 0);
                }
            }
        }
        if (limit->hasFlag(RouteNode::ROUTE_ARC) && limit->speed < speed) {
            g = 0;
        }
    }

    chooseLanes(getCollisionRadius(), current, map);

    if (g <= 0 || !boosted) {
        boostCount = 0;
    }
    if (top > speed) {
        const float gain = acc * g;
        if (speed == 0 && gain * step > 0) {
            const float dx = racer::dirX(direction);
            const float dz = racer::dirZ(direction);
            app()->addParticle5(static_cast<int>(x - 8 * dx), static_cast<int>(y - 8 * dz), 2, -2 * dx,
                                -2 * dz, 0);
        }
        speed = minFloat(speed + gain * step, top);
    } else if (top < speed) {
        // The excess fades by a tenth rather than at once: 12 over a top of 10 becomes 11.8 at
        // step 1.
        const float s = (top - speed) / 10 * step;
        if (s > getBrakeFactor()) {
            app()->addParticle5(static_cast<int>(x), static_cast<int>(y), 0, velocityX, velocityY, 0);
        }
        speed += s;
    }

    steerHeading(steer, dirSector, grip, step, replan);
    if (replan) {
        replanCorner();
    }
}

// Picks a wanted direction, turns the heading towards it by no more than the turning rate, and
// derives the velocity. Without a usable aim the sector direction counts.
void Human::steerHeading(const RouteNode* steer, int dirSector, float grip, float step, bool& replan) {
    float dx = racer::dirX(dirSector);
    float dz = racer::dirZ(dirSector);
    if (steer != nullptr && !steer->hasFlag(RouteNode::ROUTE_LANE)) {
        float wx = 0;
        float wz = 0;
        if (!steer->hasFlag(RouteNode::ROUTE_ARC)) {
            wx = steer->gate[0] - x;
            wz = steer->gate[1] - y;
        } else if (steer->centre.size() >= 2) {
            const float cx = steer->centre[0];
            const float cz = steer->centre[1];
            const float u = (x - cx) / 10;
            const float w = (y - cz) / 10;
            const float r2 = u * u + w * w;
            if (r2 > 0) {
                const float dist = sqrtFloat(r2) * 10;
                // A drift of 4 or more off the arc asks for a new plan. Until then the smaller
                // radius is followed, which pulls a racer that is too far out back in.
                if (absFloat(dist - steer->radius) >= 4) {
                    replan = true;
                }
                const float r = minFloat(dist, steer->radius);
                const float a = angleOf(u, -w);
                const float circ = 2 * PI_FLOAT * r;
                if (!isNaN(circ)) {
                    // The angle is turned into a length along the circle, moved on by the distance
                    // of one step, and turned back. At radius 100 and speed 10 that is about 5.7
                    // degrees.
                    const float a2 =
                        (a * circ / 360 + step * speed * static_cast<float>(steer->turnSign)) * 360 / circ;
                    const float sx = sinDeg(a2) * r;
                    const float sz = -cosDeg(a2) * r;
                    // Rounding takes only finite values: an arc of no size
                    // steers by the sector instead.
                    if (!isNotFinite(sx) && !isNotFinite(sz)) {
                        wx = cx + static_cast<float>(AppData::round(sx)) - x;
                        wz = cz + static_cast<float>(AppData::round(sz)) - y;
                    }
                }
            }
        }
        float ux = 0;
        float uz = 0;
        if (unitVector(wx, wz, ux, uz)) {
            dx = ux;
            dz = uz;
        }
    }
    const float rate = turnRate(corneringWith(grip), maxFloat(speed, 1.0f)) +
                       (steer != nullptr && steer->hasFlag(RouteNode::ROUTE_ARC) ? 2.0f : 0.0f);
    // heading is kept 45 degrees below the direction angle; forwardX and forwardY add them again.
    // An angle of 20 becomes 335.
    float w = steer != nullptr && steer->hasFlag(RouteNode::ROUTE_HEADING)
                  ? steer->heading
                  : floatRemainder(angleOf(dx, -dz) - 45 + 360, 360);
    float diff = absFloat(heading - w);
    // Turns the short way round: from 350 to 10 the target becomes 370 and the difference 20
    // instead of 340.
    if (diff > 180) {
        w = heading >= w ? w + 360 : w - 360;
        diff = absFloat(heading - w);
    }
    diff = minFloat(diff, rate);
    if (w > heading) {
        heading += diff * step;
    } else {
        heading -= diff * step;
    }
    if (heading < 0) {
        // Adds enough whole turns: -10 becomes 350, and -400 gets 720 and becomes 320.
        heading += static_cast<float>((static_cast<int>(heading) / -360 + 1) * 360);
    }
    heading = floatRemainder(heading, 360);
    forwardX = sinDeg(heading + 45);
    forwardY = -cosDeg(heading + 45);
    velocityX = forwardX * speed;
    velocityY = forwardY * speed;
}
