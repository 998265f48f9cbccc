// Where a racer stands on the course (checkpoint, laps, lane, distances),
// its lane changes, the contact of two racers, and the end of every
// figure's frame.
#include "game/data/Human.h"

#include "core/DegreeMath.h"
#include "core/Easing.h"
#include "game/race/MapChip.h"
#include "game/race/PlaneGeometry.h"
#include "game/race/RacerCourse.h"

#include <cfloat>
#include <cmath>

using racer::app;
using racer::raceMap;

namespace {

const int SPLIT_CHIP = 1;
const int OFF_TRACK_FLAG = 0x20;
const long long FRAME_COUNTER_LIMIT = 2147483647LL;
const int RACE_MOTION_LIMIT = 1073741823;

// Counts one on and wraps to 0 at the limit. The sum is made in long long because an int at its
// maximum would overflow before the remainder is taken.
int countOn(int counter, long long limit) {
    return static_cast<int>((static_cast<long long>(counter) + 1) % limit);
}

// angleBetween from a to b; two all but parallel directions, whose cosine
// rounds past 1 or -1, give 0 or 180 instead of the failure of acosDeg.
float angleFromTo(float ax, float az, float bx, float bz) {
    try {
        return angleBetween(ax, az, bx, bz);
    } catch (const std::string&) {
        return ax * bx + az * bz >= 0 ? 0.0f : 180.0f;
    }
}

// A plain function, so that its address can be kept in Human::coursePositionStep.
void locate(Human& figure) {
    figure.locateOnCourse();
}

// Placing a figure works out its course position as soon as the race's frame
// code is in the program (outside a race it does nothing).
[[maybe_unused]] const bool courseStepInstalled = (Human::coursePositionStep = &locate, true);

} // namespace

// Works out the racer's place from x and y in steps that build on each other: checkpoint and laps,
// the straight and lane, the distance and sideways direction, then whether a lane change has
// ended. Without a race map or checkpoints all values stay as they were.
void Human::locateOnCourse() {
    const Map* map = raceMap();
    if (map == nullptr || map->checkPoints.length == 0) {
        return;
    }
    const float old = lane;
    const int m = map->checkPoints.length;
    // Each checkpoint passed moves the count on; a lap has m of them, so one
    // frame never passes more.
    for (int guard = 0; guard < m; ++guard) {
        const CheckPoint* cp = map->checkPoints.get(checkPoint);
        // A negative result means the racer is still short of the checkpoint, measured along its
        // pass direction.
        if (dotFrom(cp->point.x, cp->point.z, cp->point.x + cp->passDirection.x,
                    cp->point.z + cp->passDirection.z, x, y) < 0) {
            break;
        }
        checkPoint = (checkPoint + 1) % m;
        // The index falls back to 0 after the last checkpoint is passed, and that is where a lap
        // is counted.
        if (checkPoint == 0) {
            ++laps;
        }
    }

    const int current = getPreviousNodeIndex();
    const StraightNode* s = nullptr;
    // Lanes are measured against a straight, so in a corner one of its two neighbours has to stand
    // in. The line from the inner to the outer point divides them: before it the straight behind
    // is used, past it the one ahead.
    if (const CornerNode* c = racer::cornerAt(map, current)) {
        const bool second = c->isInnerSecond();
        const Vector3D& p = second ? c->secondPoint : c->firstPoint;
        const Vector3D& q = second ? c->firstPoint : c->secondPoint;
        float vx = -(q.z - p.z);
        float vz = q.x - p.x;
        if (c->turn < 0) {
            vx = q.z - p.z;
            vz = -(q.x - p.x);
        }
        s = racer::straightAt(map,
                              dotFrom(p.x, p.z, p.x + vx, p.z + vz, x, y) < 0 ? current - 1 : current + 1);
    } else {
        s = racer::straightAt(map, current);
    }
    const Vector3D& e = s->secondEdge[0];
    // Percent of the width, with 100 on the second edge. On a straight 80 wide, a point 20 inside
    // that edge gives 100 - 100 * 20 / 80 = 75. Values below 0 or above 100 lie beyond the edges.
    lane = 100 + 100 * dot(s->normal.x, s->normal.z, x - e.x, y - e.z) / static_cast<float>(s->width);

    const CheckPoint* cp = map->checkPoints.get(checkPoint);
    // Adding m - 1 instead of taking 1 away keeps the index from going negative at checkpoint 0.
    const CheckPoint* prev = map->checkPoints.get((checkPoint + m - 1) % m);
    courseDistance = cp->distance;
    if (!cp->isInCorner()) {
        const Vector3D& a = prev->point;
        const Vector3D& d = prev->passDirection;
        // Drops the racer onto the straight's line. The second line is square to the first when z
        // counts double: direction (4,1) gives (-2,2), and (4,2) and (-2,4) are perpendicular. The
        // two lines cannot be parallel unless the direction is zero.
        const Vector3D q =
            lineIntersection(a.x, a.z, a.x + d.x, a.z + d.z, x, y, x - 2 * d.z, y + 0.5f * d.x);
        // The clamp keeps the distance within this stretch, even when the racer is a little before
        // or beyond it.
        courseDistance += clampFloat(dotFrom(a.x, a.z, a.x + d.x, a.z + d.z, q.x, q.z), 0, cp->length);
        lateral.set(s->normal.x, s->normal.y, s->normal.z);
    } else {
        const float ux = x - cp->cornerPoint->x;
        const float uz = y - cp->cornerPoint->z;
        // At the corner point itself the racer is at the start of the bend.
        float a = ux == 0 && uz == 0 ? 0 : angleFromTo(cp->outNormalBefore.x, cp->outNormalBefore.z, ux, uz);
        // Brings the angle to a signed one. Where the corner turns the negative way, both signs
        // are flipped so that the share comes out positive: a turn of -90 with an angle of 315
        // becomes 90 and 45, which is half of the corner's length.
        if (a > 180) {
            a -= 360;
        }
        float t = cp->turnAngle;
        if (t < 0) {
            t = -t;
            a = -a;
        }
        courseDistance += clampFloat(cp->length * a / t, 0, cp->length);
        const float share = clampFloat(a * 100 / t, 0, 100);
        // Blends the two straights' normals by the share of the bend covered, so the sideways
        // direction turns gradually instead of jumping at the corner.
        Vector3D l(cp->normalBefore.x * (100 - share) + cp->normalAfter.x * share, 0,
                   cp->normalBefore.z * (100 - share) + cp->normalAfter.z * share);
        l.normalize();
        lateral = l;
    }
    // Counts from the start line: 2 laps of 1000, course distance 300 and start offset 50 give
    // 2250. Before the line in lap 0 it is negative.
    raceDistance =
        static_cast<float>(laps) * map->courseLength + courseDistance - static_cast<float>(map->startOffset);

    if (targetLane != -1) {
        const auto tl = static_cast<float>(targetLane);
        // The lane from before this update tells which way the change runs. Within 4 of the
        // target, or past it, is close enough: 76 will do when going from 50 to 80. After 60
        // updates the change is given up.
        const bool reached = tl >= old ? lane >= tl - 4 : lane <= tl + 4;
        if (reached || ++laneTimer >= 60) {
            targetLane = -1;
            laneTimer = 0;
        }
    }
}

// Looks at the map cell under the racer; no map or no cell means on the track. Without allChips
// the first flagged chip decides. With it the walk goes on, so a later split chip can still answer
// that the point is on the road.
bool Human::isOffTrack(bool allChips) const {
    Map* map = raceMap();
    Ary<MapChip>* cell = map != nullptr ? map->getCell(x, y) : nullptr;
    if (cell == nullptr) {
        return false;
    }
    bool off = false;
    for (MapChip* chip : cell->data) {
        if (chip == nullptr) {
            continue;
        }
        if (chip->getModelId() == SPLIT_CHIP) {
            int side = 0;
            // A split chip without a shape, or the road side of its line.
            if (!racer::shapeSide(chip, AppData::chipSegments, x, y, side) || side < 0) {
                return false;
            }
        }
        if (chip->hasModelFlag(OFF_TRACK_FLAG)) {
            if (!allChips) {
                return true;
            }
            off = true;
        }
    }
    return allChips && off;
}

// Tells whether the way to the wanted lane is clear of other racers. A racer wholly off the track
// and near or beyond an edge may change lane regardless, so that it can get back.
bool Human::isLaneFree(int wanted) const {
    const bool off = isOffTrack(true);
    if (off && (lane < 10 || lane > 90)) {
        return true;
    }
    const auto target = static_cast<float>(wanted);
    // The stretch checked runs from the own lane to 40 past the target: from lane 50, a target of
    // 80 checks 50 to 120 and a target of 20 checks -20 to 50.
    const float lo = target >= lane ? lane : target - 40;
    const float hi = target >= lane ? target + 40 : lane;
    const float margin = off ? 0 : 10;
    const float rA = getCollisionRadius();
    Vector<Human>* field = racer::raceField();
    for (int i = 0; field != nullptr && i < field->size(); ++i) {
        const Human* r = field->elementAt(i);
        if (r == this || r == nullptr || r->wrecked || !(r->lane >= lo && r->lane <= hi)) {
            continue;
        }
        // Racers within 20 of the own lane do not stand in the way of leaving it.
        if (absFloat(r->lane - lane) <= 20) {
            continue;
        }
        const float dv = speed - r->speed;
        const float gap = getGapTo(r);
        const float rR = r->getCollisionRadius();
        // Being faster narrows the blocked window and being slower widens it, alike on both sides.
        // With radii of 8 and 8, margin 10 and a speed lead of 2, it shrinks from 26 to 16.
        const bool blocks = gap >= 0 ? gap <= rA + rR + margin - 5 * dv : gap >= -(rA + rR) - margin + 5 * dv;
        if (blocks) {
            return false;
        }
    }
    return true;
}

// Starts a lane change, or cancels one with -1, which needs no free lane. When refused, the change
// under way and its overtake target stay as they are. The timer restarts because locateOnCourse
// limits how long a change may take.
bool Human::setTargetLane(int wanted, Human* passing) {
    if (wanted != -1 && !isLaneFree(wanted)) {
        return false;
    }
    targetLane = wanted;
    laneTimer = 0;
    overtakeTarget = passing;
    return true;
}

// Aims 40 lanes to either side of the other racer, trying first the side across from this one.
// From lane 60 with the other at 30, -10 is out of range and 70 is tried next. Returns false when
// neither side is in range and free.
bool Human::moveBeside(Human* other) {
    const float side = lane > other->lane ? -1.0f : 1.0f;
    for (const float s : {side, -side}) {
        const int c = static_cast<int>(other->lane + s * 40);
        if (c >= 14 && c <= 86 && isLaneFree(c)) {
            setTargetLane(c, other);
            return true;
        }
    }
    return false;
}

// The part of the velocity difference a racer takes on in a contact: team 0 takes half, except on
// surface 2 with params 13 at 9 or less.
float Human::contactShare() const {
    const bool icy = getSurface() == 2 && params.at(13) <= 9;
    return team == 0 && !icy ? 0.5f : 1.0f;
}

// Finds the nearest racer overlapping this one after the step and settles the contact for both, so
// the other racer's state changes too.
void Human::collideRacers(float step) {
    Vector<Human>* field = racer::raceField();
    const float cx = x + step * velocityX;
    const float cy = y - 6 + step * velocityY;
    const float rA = getCollisionRadius();
    Human* b = nullptr;
    float rB = 0;
    float best = FLT_MAX;
    for (int i = 0; field != nullptr && i < field->size(); ++i) {
        Human* o = field->elementAt(i);
        if (o == this || o == nullptr || o->wrecked || o->motion == MOTION_GONE) {
            continue;
        }
        const float ox = o->x + step * o->velocityX;
        const float oy = o->y - 6 + step * o->velocityY;
        const float ro = o->getCollisionRadius();
        const float d2 = (ox - cx) * (ox - cx) + (oy - cy) * (oy - cy);
        if (d2 < (rA + ro) * (rA + ro) && d2 < best) {
            b = o;
            rB = ro;
            best = d2;
        }
    }
    if (b == nullptr) {
        return;
    }
    const float rr = rA + rB;
    const float dd = b->courseDistance - courseDistance;
    const bool alongside = dd > 1 - rr && dd < rr - 1;
    // The differences and shares are read before either velocity is written. With full shares the
    // two velocities are exchanged: 5 and 3 become 3 and 5. If the faster takes half, they become
    // 4 and 5.
    const float dvx = b->velocityX - velocityX;
    const float dvy = b->velocityY - velocityY;
    const float fA = contactShare();
    const float fB = b->contactShare();
    velocityX += dvx * fA;
    velocityY += dvy * fA;
    pushX += dvx * fA;
    pushY += dvy * fA;
    b->velocityX -= dvx * fB;
    b->velocityY -= dvy * fB;
    b->pushX -= dvx * fB;
    b->pushY -= dvy * fB;
    // Contacts between two racers of other teams cause no wear.
    if (team == 0 || b->team == 0) {
        const float impact = sqrtFloat(dvx * dvx + dvy * dvy);
        contactWear(impact);
        b->contactWear(impact);
    }
    if (overtakeTarget == b) {
        overtakeTarget = nullptr;
    }
    if (b->overtakeTarget == this) {
        b->overtakeTarget = nullptr;
    }
    // Both lane changes are dropped here, ahead of moveBeside below, which may set a new one.
    targetLane = -1;
    b->targetLane = -1;
    for (Human* h : {this, b}) {
        if (h->route.size() > 0) {
            RouteNode* first = h->route.elementAt(0);
            // A countdown still running is cut to 1 so that the route is planned again soon; one
            // that has run out is left alone.
            if (first->hasFlag(RouteNode::ROUTE_REPLAN_ON_HIT) && first->countdown > 0) {
                first->countdown = 1;
            }
        }
    }
    // Side by side on the same half of the course, the racer nearer the middle moves first, as it
    // has more room. Otherwise it is the one behind. If the first finds no lane, the second tries.
    const bool thisFirst =
        (alongside && (lane == 50 || (lane < 50 && lane >= b->lane) || (lane > 50 && lane <= b->lane))) ||
        (!alongside && dd >= 0);
    Human* mover = thisFirst ? this : b;
    Human* other = thisFirst ? b : this;
    if (!mover->moveBeside(other)) {
        other->moveBeside(mover);
    }
}

// Closes the figure's frame and clears its movement for the next one. False means that the
// commands have ended the figure, and finishFigureFrames then removes it.
bool Human::finishFrame(int /*unused*/) {
    pose = -1;
    if (markKind != -1) {
        // The delay runs down first and the mark's own frames are counted after that; a delay of 2
        // holds the count back for two frames.
        const bool waited = markDelay < 1;
        --markDelay;
        if (waited && ++markElapsed >= markFrames) {
            markKind = -1;
        }
    }
    if (!processCommands()) {
        return false;
    }
    // A wreck stays visible for 60 frames. The early return skips all that follows, so it neither
    // turns, smokes nor reaches milestones.
    if (wrecked) {
        if (motion != MOTION_GONE && ++wreckFrames > 59) {
            motionFrame = 0;
            motion = MOTION_GONE;
            nextMotion = -1;
        }
        return true;
    }
    const Map* map = raceMap();
    // Outside a race the animation runs on unless the figure is a car at rest. In a race it runs
    // in the standing motion while the figure moves, and holds its frame when it stops.
    if (map == nullptr) {
        const bool still = kind == CAR_FIGURE && velocityX == 0 && velocityY == 0;
        motionFrame = still ? 0 : countOn(motionFrame, FRAME_COUNTER_LIMIT);
    } else if (motion != MOTION_STANDING) {
        motionFrame = 0;
    } else if (frameVelocityX != 0 || frameVelocityY != 0) {
        motionFrame = countOn(motionFrame, RACE_MOTION_LIMIT);
    }
    if (kind == PERSON && (frameVelocityX != 0 || frameVelocityY != 0)) {
        // Measures the movement along the two diagonals of a view twice as wide as high, and the
        // larger one picks the direction: (2,1) gives 4 and 0, so direction 1; (-2,1) gives 0 and
        // 2, so direction 2. On a tie the direction stays.
        const float a = frameVelocityX + 2 * frameVelocityY;
        const float b = frameVelocityY - frameVelocityX / 2;
        if (absFloat(a) > absFloat(b)) {
            direction = a < 0 ? 3 : 1;
        } else if (absFloat(a) < absFloat(b)) {
            direction = b < 0 ? 0 : 2;
        }
    }
    if (kind == CAR_FIGURE && map != nullptr && car != nullptr) {
        // Every 1000 of wear costs one point of durability and the rest is carried over: 2300
        // takes 2 and leaves 300.
        if (wear >= 1000) {
            car->durability = maxInt(car->durability - wear / 1000, 0);
            wear %= 1000;
            // Returning here matters, because wreck has given up the car that the code below uses.
            if (car->durability < 1) {
                wreck();
                return true;
            }
        }
        turnToHeading(map);
    }
    frameCounter = countOn(frameCounter, FRAME_COUNTER_LIMIT);
    // A worn car of the team smokes, in a race and on the garage floor.
    if (kind == CAR_FIGURE && team == 0 && car != nullptr && car->state != Car::UNDER_DEVELOPMENT) {
        smokeWhenWorn();
    }
    // Cleared after the smoke, which drifts with this frame's velocity.
    velocityX = velocityY = 0;
    frameVelocityX = frameVelocityY = 0;
    if (map != nullptr) {
        startX = x;
        startY = y;
        // At most one milestone is taken per frame; a second one already reached waits for the
        // next.
        if (!finished && !wrecked && records.size() > 0 &&
            static_cast<float>(static_cast<int>(records.elementAt(0)->value)) <= raceDistance) {
            records.removeElementAt(0);
            accrueResearch(0, RESEARCH_MILESTONE);
        }
    }
    return true;
}

// Turns the heading into one of eight directions for the picture, smoothed over the last frames
// and held to the course on straights so that it does not flicker.
void Human::turnToHeading(const Map* map) {
    // A floor of 0.1 keeps a standing racer's entry from being a zero vector, which has no angle.
    const float s = speed <= 0.1f ? 0.1f : speed;
    ring[static_cast<size_t>(ringHead)] = Pair{sinDeg(heading) * s, cosDeg(heading) * s};
    ringCount = minInt(ringCount + 1, HEADING_RING);
    ringHead = (ringHead + 1) % HEADING_RING;
    int a = static_cast<int>(heading);
    if (ringCount > 0) {
        float sx = 0;
        float sy = 0;
        // Sums vectors and not angles, so 359 and 1 meet near 0 instead of at 180. The newest
        // entry weighs 10/10, the one before 9/10, and so on; faster frames count for more as
        // well.
        for (int i = 0; i < ringCount; ++i) {
            const Pair& p = ring[static_cast<size_t>((ringHead - 1 - i + 2 * HEADING_RING) % HEADING_RING)];
            sx += p[0] * static_cast<float>(10 - i) / 10;
            sy += p[1] * static_cast<float>(10 - i) / 10;
        }
        a = static_cast<int>(angleOf(sx / static_cast<float>(ringCount), sy / static_cast<float>(ringCount)));
    }
    a = ((a % 360) + 360) % 360;
    // Adding 22 centres each sector on its direction: 22 gives 44 / 45 = 0, 23 gives 1, and 350
    // gives 372 / 45 = 8, which wraps to 0.
    const int s2 = a + 22;
    const int sector = (s2 / 45) % 8;
    // The first direction is taken as it is, with nothing earlier to compare it to.
    if (direction == -1) {
        directionFrames = 0;
        direction = previousDirection = sector;
        return;
    }
    const CheckPoint* cp = map->checkPoints.get(checkPoint);
    int facing = sector;
    if (!cp->isInCorner()) {
        // Brings the difference into -3 to 4, so that sectors 7 and 0 count as neighbours.
        int d = cp->sector - sector;
        if (d > 4) {
            d -= 8;
        } else if (d < -3) {
            d += 8;
        }
        // A heading in the neighbouring sector still shows the straight's own direction unless it
        // is well inside. With course sector 2, heading 120 gives 142, sector 3 and remainder 7,
        // so it shows 2; heading 135 has remainder 22 and shows 3.
        if (d == 0 || (d == -1 && s2 % 45 <= 20) || (d == 1 && s2 % 45 >= 25)) {
            facing = cp->sector;
        }
    }
    if (previousDirection == facing) {
        ++directionFrames;
    } else {
        previousDirection = facing;
        directionFrames = 0;
    }
    direction = facing % 8;
}

// Gives off a puff now and then once durability is at 25 percent or less of the car's param 3. A
// maximum of 0 or less counts as an unworn car.
void Human::smokeWhenWorn() {
    const int maximum = car->getParam(3);
    const int c = maximum > 0 ? car->durability * 100 / maximum : 100;
    if (c >= 26) {
        return;
    }
    const int rate = ease(1, 20, 20, c - 5, 0);
    // The rate is the number of frames between puffs; the check for 0 has to come first because of
    // the remainder.
    if (rate <= 0 || frameCounter % rate != 0) {
        return;
    }
    const int ox = AppData::random(12) - 6;
    const int oy = AppData::random(12) - 6;
    int dx = static_cast<int>(6 * racer::dirX(direction));
    int dz = static_cast<int>(6 * racer::dirZ(direction));
    // Flipping the offset at random lets the smoke rise from either end of the car.
    if (AppData::random(2) != 0) {
        dx = -dx;
        dz = -dz;
    }
    app()->addParticle(static_cast<int>(x) + dx + ox, static_cast<int>(y) + dz + oy, 10, velocityX, velocityY,
                       2.0f);
}
