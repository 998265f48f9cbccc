// Corner target speeds, the sideways push between racers, the bounce off the
// barrier walls, and the crash that takes a racer out.
#include "game/data/Human.h"

#include "core/DegreeMath.h"
#include "game/race/Map.h"
#include "game/race/PlaneGeometry.h"
#include "game/race/RacerCourse.h"

#include <cfloat>
#include <cmath>

using racer::app;
using racer::raceMap;

namespace {

// Bounces allowed in one step; a racer that uses them all is stopped by collideWalls.
const int MAX_WALL_HITS = 3;
const int FIRST_WRECK_EVENT = 258;
const int DEVELOPMENT_AURA = 4;

// The four pieces a wreck throws: offset from the racer, effect kind, and
// the three values of the effect.
struct Debris {
    int dx;
    int kind;
    float a, b, c;
};
const Debris debris[4] = {{-6, 30, -9, 0, 27}, {22, 23, 13, 0, 18}, {-23, 13, -9, 0, 8}, {5, 13, 20, 0, -16}};

} // namespace

// Gives the speed for corner i that still leaves room to brake for corner i + 2 on the straight
// between them. Node i must be a corner. If the next corner is no slower, this corner's own speed
// stands.
float Human::cornerTarget(const Map* map, int i, float c) const {
    const CornerNode* corner = racer::cornerAt(map, i);
    const StraightNode* s = racer::straightAt(map, i + 1);
    const CornerNode* next = racer::cornerAt(map, i + 2);
    float target = cornerSpeed(corner->arcRadius, c);
    const float s2 = cornerSpeed(next->arcRadius, c);
    if (s2 >= target) {
        return target;
    }
    // Moving from each arc's centre along the straight's normal by the radius gives the points
    // where the arcs meet the straight; the distance between them is the braking run.
    const float p1x = corner->arcCentreX + s->normal.x * corner->arcRadius;
    const float p1z = corner->arcCentreZ + s->normal.z * corner->arcRadius;
    const float p2x = next->arcCentreX + s->normal.x * next->arcRadius;
    const float p2z = next->arcCentreZ + s->normal.z * next->arcRadius;
    const float dist = sqrtFloat((p2x - p1x) * (p2x - p1x) + (p2z - p1z) * (p2z - p1z));
    const float k = dotFrom(p1x, p1z, p1x + racer::dirX(s->sector), p1z + racer::dirZ(s->sector), p2x, p2z);
    // The next arc starts before this one ends, so there is no straight to brake on. The overlap
    // is taken off the radius instead, and a resulting speed below 10 is discarded.
    if (k < 0) {
        const float s3 = cornerSpeed(k + corner->arcRadius, getCornering());
        return s3 >= 10 ? minFloat(s3, target) : target;
    }
    const float b = getBrakeFactor() * 0.75f;
    // Without a brake or a distance to brake over, the search would never
    // end: the corner takes the slower of the two speeds.
    if (!(b > 0) || !(dist > 0)) {
        return minFloat(target, s2);
    }
    // Tries a speed by braking b per frame down to s2 and taking each frame's travel off the
    // distance; if none is left, it tries 0.2 less. With target 10, s2 6, b 2 and distance 17,
    // speed 10 needs 10 + 8 = 18 and fails, while 9.4 needs 9.4 + 7.4 = 16.8 and is returned. It
    // ends at s2 at the latest, where no braking is needed.
    for (;;) {
        float rem = dist;
        for (float s = target; s2 < s; s -= b) {
            rem -= s;
        }
        if (rem > 0) {
            return target;
        }
        target -= 0.2f;
    }
}

// Fills one speed per course node, with 0 left at straights. The values rest on the map, car,
// driver, params and surface of the moment, so they need working out again when one of these
// changes.
void Human::computeCornerSpeeds() {
    const Map* map = raceMap();
    const int n = racer::nodeCount(map);
    cornerSpeeds.assign(static_cast<size_t>(n), 0);
    auraCornerSpeeds.assign(static_cast<size_t>(n), 0);
    const Character* person = driver != -1 ? app()->characters.get(driver) : nullptr;
    const bool holdsAura = person != nullptr && person->aura != -1;
    const int surface = racer::raceSurface();
    for (int pass = 0; pass < 2; ++pass) {
        // The second pass adds 100 for the aura. A racer outside team 0 whose driver holds no aura
        // keeps zeros in that list.
        if (pass == 1 && team != 0 && !holdsAura) {
            continue;
        }
        const int v = (car != nullptr ? car->bonus.at(2) : 0) + params.at(2) + (pass == 1 ? 100 : 0);
        const float c = calcCornering(v, static_cast<float>(params.at(static_cast<size_t>(11 + surface))));
        std::vector<float>& list = pass == 0 ? cornerSpeeds : auraCornerSpeeds;
        for (int i = 0; i < n; ++i) {
            if (racer::nodeAt(map, i)->isCorner()) {
                list[static_cast<size_t>(i)] = cornerTarget(map, i, c);
            }
        }
    }
}

// Pushes this racer sideways from the nearest one before they touch. Near the edges, at lane 10
// and below or 90 and above, it does nothing.
void Human::avoidOthers() {
    if (!(10 < lane && lane < 90)) {
        return;
    }
    Vector<Human>* field = racer::raceField();
    const float cx = x + velocityX + pushX;
    const float cy = y - 6 + velocityY + pushY;
    const float r = getCollisionRadius();
    const Human* nearest = nullptr;
    float nearestD2 = 0;
    float nearestR = 0;
    for (int i = 0; field != nullptr && i < field->size(); ++i) {
        const Human* o = field->elementAt(i);
        if (o == this || o == nullptr || o->motion == MOTION_GONE) {
            continue;
        }
        const float ox = o->x + o->velocityX + o->pushX;
        const float oy = o->y - 6 + o->velocityY + o->pushY;
        const float ro = o->getCollisionRadius();
        const float d2 = (ox - cx) * (ox - cx) + (oy - cy) * (oy - cy);
        // The 2 added to each radius makes the push start ahead of real contact, which
        // collideRacers tests with the bare radii.
        const float reach = r + 2 + ro + 2;
        if (d2 < reach * reach && (nearest == nullptr || d2 < nearestD2)) {
            nearest = o;
            nearestD2 = d2;
            nearestR = ro;
        }
    }
    if (nearest == nullptr) {
        return;
    }
    // Lanes rise along lateral, so -1 moves to lower lanes, away from a neighbour in a higher one.
    // Close to an edge the direction turns inwards, even towards the neighbour, to stay on the
    // course.
    int dir = 0;
    if (lane < nearest->lane) {
        dir = lane < 15 ? 1 : -1;
    } else {
        dir = lane > 85 ? -1 : 1;
    }
    // Half the overlap, which is capped at 3: radii of 8 and 8 at distance 15 overlap by 20 - 15 =
    // 5, which counts as 3 and gives a factor of 1.5.
    const float q = minFloat((r + 2) + (nearestR + 2) - sqrtFloat(nearestD2), 3);
    const float px = q * lateral.x * static_cast<float>(dir) * 0.5f;
    const float pz = q * lateral.z * static_cast<float>(dir) * 0.5f;
    // Adds the part of the push that lies across the forward vector a second time, so the racer is
    // moved more sideways than along its way.
    const float f = dot(forwardY, -forwardX, px, pz);
    const float dx = forwardY * f + px;
    const float dz = -forwardX * f + pz;
    velocityX += dx;
    pushX += dx;
    velocityY += dz;
    pushY += dz;
}

// Finds the first wall the move crosses, puts the racer beside it and leaves the rest of the move,
// turned along the wall, in the velocity. Returns false and changes nothing when no wall is
// crossed.
bool Human::hitWall(float step) {
    const Map* map = raceMap();
    const float mx = (velocityX + pushX) * step;
    const float my = (velocityY + pushY) * step;
    // A racer that does not move crosses nothing (and a move of no length has
    // no line to cross with).
    if (map == nullptr || (mx == 0 && my == 0)) {
        return false;
    }
    const float ex = x + mx;
    const float ey = y + my;
    const int* hit = nullptr;
    float ox = 0;
    float oy = 0;
    float hitX = 0;
    float hitZ = 0;
    float best = FLT_MAX;
    for (size_t g = 0; g < map->barrierSegments.size(); ++g) {
        for (size_t i = 0; i < map->barrierSegments[g].size(); ++i) {
            const int* s = map->barrierSegments[g][i].data();
            const auto x1 = static_cast<float>(s[0]);
            const auto y1 = static_cast<float>(s[1]);
            const auto x2 = static_cast<float>(s[2]);
            const auto y2 = static_cast<float>(s[3]);
            if (!segmentsIntersect(x, y, ex, ey, x1, y1, x2, y2)) {
                continue;
            }
            Vector3D v;
            try {
                v = lineIntersection(x, y, ex, ey, x1, y1, x2, y2);
            } catch (const std::string&) {
                // A move along the wall's own line: no crossing point.
                continue;
            }
            // The crossing nearest to the start counts, since the racer would not get to the walls
            // behind it.
            const float d2 = (v.x - x) * (v.x - x) + (v.z - y) * (v.z - y);
            if (d2 < best) {
                best = d2;
                hit = s;
                hitX = v.x;
                hitZ = v.z;
                ox = map->barrierOffsets[g][i][0];
                oy = map->barrierOffsets[g][i][1];
            }
        }
    }
    if (hit == nullptr) {
        return false;
    }
    // This points into the map's own segment list, so it holds only while that list stays
    // unchanged.
    wallSegment = hit;
    wallPoint.set(hitX, 0, hitZ);
    const Vector3D a(static_cast<float>(hit[0]), 0, static_cast<float>(hit[1]));
    const Vector3D b(static_cast<float>(hit[2]), 0, static_cast<float>(hit[3]));
    const Vector3D end(ex, 0, ey);
    // The foot of the move's end on the wall line shows how far the racer would slide. With a
    // start of (0,0), a move of (4,4), a wall at x 2 and offset (-1,0), it crosses at (2,2), is
    // put at (1,2) and keeps a velocity of (0,2).
    const Vector3D* foot = projectOntoLine(a, b, end);
    const float fx = foot != nullptr ? foot->x : ex;
    const float fz = foot != nullptr ? foot->z : ey;
    const float nx = hitX + ox;
    const float ny = hitZ + oy;
    // Sums the way covered up to each wall over the bounces of one step; collideWalls clears it
    // first.
    bounceSpeed += sqrtFloat((nx - x) * (nx - x) + (ny - y) * (ny - y));
    x = nx;
    y = ny;
    // The push is already part of the move's end point, so keeping it would count it twice.
    pushX = 0;
    pushY = 0;
    velocityX = fx + ox - x;
    velocityY = fz + oy - y;
    return true;
}

void Human::collideWalls(float step) {
    bounceSpeed = 0;
    int hits = 0;
    // The slide left by one bounce may run into another wall, so the test repeats until the move
    // is free or the limit is reached.
    while (hits < MAX_WALL_HITS && hitWall(step)) {
        ++hits;
    }
    if (hits == 0) {
        return;
    }
    const int* s = wallSegment;
    const float w = angleOf(static_cast<float>(s[0] - s[2]), static_cast<float>(s[3] - s[1])) - 45;
    float a = angleDistance(heading, w);
    // A wall has no direction, so 170 degrees to it is the same as 10.
    if (a > 90) {
        a = 180 - a;
    }
    // A graze of up to 15 degrees costs neither speed nor wear. Above that, the new speed is the
    // way covered to the walls plus the slide that remains; this must be read before the velocity
    // is cleared below.
    if (a > 15) {
        const float before = speed;
        speed = bounceSpeed + sqrtFloat(velocityX * velocityX + velocityY * velocityY);
        wallWear(before, speed);
        if (before - speed > getBrakeFactor()) {
            app()->addParticle5(Map::truncated(x), Map::truncated(y), 0, velocityX, velocityY, 0);
        }
    }
    // Still hitting walls after the last bounce: the rest of the move is dropped and the racer
    // stays where that bounce put it.
    if (hits == MAX_WALL_HITS) {
        velocityX = velocityY = 0;
        pushX = pushY = 0;
    }
}

// Takes the racer out of the race: stops it, keeps its position as the retired one, ends a
// development aura, gives up the car and throws the debris.
void Human::wreck() {
    wrecked = true;
    // finishFrame counts this up and makes the figure vanish on the sixtieth frame.
    wreckFrames = 0;
    speed = 0;
    velocityX = velocityY = 0;
    pushX = pushY = 0;
    motionFrame = 0;
    targetLane = -1;
    retiredPosition = position;
    lastX = markX = x;
    lastY = markY = y;
    finishFrames = 100;
    AppData* a = app();
    if (driver != -1) {
        Character* person = a->characters.get(driver);
        if (person != nullptr && person->activeAuraKind == DEVELOPMENT_AURA) {
            person->activeAuraKind = -1;
        }
    }
    a->unassignCar(car);
    const int ix = Map::truncated(x);
    const int iy = Map::truncated(y);
    for (int i = 0; i < 4; ++i) {
        const Debris& d = debris[i];
        a->addParticle3(ix + d.dx, iy, d.kind, i, d.a, d.b, d.c);
    }
    // Runs for the first wreck and is passed over once the event is reported as done; without an
    // entry the name is empty.
    if (!a->isEventDone(FIRST_WRECK_EVENT)) {
        EntryData* entry = racer::raceEntry();
        a->runEvent(FIRST_WRECK_EVENT, entry != nullptr ? entry->name : String(), nullptr);
    }
}
