// The racer's movement step: the move itself, objects knocked over, dust
// off the road, the route nodes passed, and the lap timing at the start
// line, to a fraction of a frame.
#include "game/data/Human.h"

#include "core/DegreeMath.h"
#include "core/Easing.h"
#include "game/race/Map.h"
#include "game/race/MapChip.h"
#include "game/race/PlaneGeometry.h"
#include "game/race/RacerCourse.h"

#include <cstdlib>

using racer::app;
using racer::raceMap;

namespace {

const int OBJECT_FLAG = 0x10;
const int FRAME_MS = 50;
// Crossings of the line closer than this in race distance to the last
// counted one do not count.
const float LAP_GUARD = 500;

// The part of this frame's move that lies beyond the start line, by the
// ground axes u = x + 2y and v = y - x / 2 of the truncated points; a
// negative value when the line is not crossed forward.
float lineCrossing(int direction, float fromX, float fromY, float toX, float toY, const Vector3D& start) {
    // Truncated toward zero and held within the int range; the sums in 64
    // bits, so that a point however far never overflows.
    const long long px = Map::truncated(fromX);
    const long long py = Map::truncated(fromY);
    const long long cx = Map::truncated(toX);
    const long long cy = Map::truncated(toY);
    const long long lx = Map::truncated(start.x);
    const long long ly = Map::truncated(start.z);
    const long long up = px + 2 * py;
    const long long vp = py - px / 2;
    const long long uc = cx + 2 * cy;
    const long long vc = cy - cx / 2;
    const long long uL = lx + 2 * ly;
    const long long vL = ly - lx / 2;
    auto part = [](long long line, long long now, long long before) {
        return static_cast<float>(std::llabs(line - now)) / static_cast<float>(std::llabs(now - before));
    };
    switch (direction) {
    case 0:
        return vp > vL && vL >= vc ? part(vL, vc, vp) : -1;
    case 1:
        return up < uL && uL <= uc ? part(uL, uc, up) : -1;
    case 2:
        return vp < vL && vL <= vc ? part(vL, vc, vp) : -1;
    case 3:
        return up > uL && uL >= uc ? part(uL, uc, up) : -1;
    default:
        return -1;
    }
}

float headingGap(float heading, float wanted) {
    float d = absFloat(heading - wanted);
    if (d > 180) {
        wanted = heading >= wanted ? wanted + 360 : wanted - 360;
        d = absFloat(heading - wanted);
    }
    return d;
}

} // namespace

bool Human::advance(float step) {
    Map* map = raceMap();
    const float mx = step * velocityX;
    const float my = step * velocityY;
    x += mx;
    y += my;
    if (finished && ++finishFrames < 20) {
        const auto e = static_cast<float>(ease(50, 0, 20, finishFrames, 80));
        lastX += mx * e / 100;
        lastY += my * e / 100;
    }
    if (map == nullptr) {
        return true;
    }
    knockOverObject(map);
    if (isOffTrack()) {
        const float g = getGrip();
        const int rate = g >= 100 ? 0 : g < 50 ? 4 : 5;
        if (offTrackFrames == 0 || (rate > 0 && offTrackFrames % rate == 0)) {
            app()->addParticle5(Map::truncated(x), Map::truncated(y), 0, velocityX, velocityY, 0);
        }
        ++offTrackFrames;
    } else {
        offTrackFrames = 0;
    }
    driveWear();
    followRoute(map);
    if (!finished) {
        timeLap(map);
    }
    locateOnCourse();
    return true;
}

void Human::knockOverObject(Map* map) {
    Ary<MapChip>* cell = map->getCell(x, y);
    if (cell == nullptr) {
        return;
    }
    for (int i = cell->length - 1; i >= 0; --i) {
        MapChip* chip = cell->get(i);
        if (chip == nullptr || !chip->hasModelFlag(OBJECT_FLAG)) {
            continue;
        }
        int side = 0;
        if (racer::shapeSide(chip, AppData::objectSegments, x, y, side) && side >= 0) {
            pushX *= 0.5f;
            pushY *= 0.5f;
            if (speed > 2) {
                speed = speed * 70 / 100;
            }
            map->removeChip(chip, true);
            return;
        }
    }
}

void Human::followRoute(const Map* map) {
    const int n = racer::nodeCount(map);
    // Every node passed advances at most one course node; more than two laps
    // of them in one frame can only be a course that never holds a racer.
    for (int guard = 0; guard < 4 * n + 8 && route.size() > 0; ++guard) {
        RouteNode* node = route.elementAt(0);
        const bool passed = node->hasFlag(RouteNode::ROUTE_HEADING) ? headingGap(heading, node->heading) < 1
                                                                    : hasPassedGate(node, x, y);
        if (!passed) {
            return;
        }
        if (node->hasFlag(RouteNode::ROUTE_ADVANCE)) {
            setTargetCheckPoint((courseNode + 1) % n);
        }
        route.removeElement(node);
    }
}

void Human::timeLap(const Map* map) {
    const int laps = static_cast<int>(lapTimes.size());
    int rest = FRAME_MS;
    if (kind == CAR_FIGURE && getPreviousNodeIndex() == 0) {
        const float f = lineCrossing(map->startDirection, startX, startY, x, y, map->startPosition);
        if (!(f < 0)) {
            if (!timingStarted) {
                lapMark = raceDistance;
                timingStarted = true;
            } else if (absFloat(lapMark - raceDistance) > LAP_GUARD) {
                // The counted crossing is the new mark: backing over the
                // line and crossing it again never counts a lap twice.
                lapMark = raceDistance;
                if (!isNaN(f)) {
                    // The part of the move before the line is the end of the
                    // lap just completed; the part beyond it starts the next.
                    const int c = minInt(Map::truncated((1 - f) * FRAME_MS), FRAME_MS);
                    if (lap < laps) {
                        lapTimes[static_cast<size_t>(lap)] += c;
                    }
                    rest = FRAME_MS - c;
                }
                if (lap < laps) {
                    ++lap;
                }
                positionFlash = 40;
                if (lap == laps && finishTime == -1) {
                    long long sum = 0;
                    for (long long t : lapTimes) {
                        sum += t;
                    }
                    finishing = true;
                    finishTime = static_cast<int>(static_cast<unsigned long long>(sum));
                    markX = lastX = x;
                    markY = lastY = y;
                }
            }
        }
    }
    if (clockRunning && lap < laps) {
        lapTimes[static_cast<size_t>(lap)] += rest;
    }
}

bool Human::hasPassedGate(const RouteNode* node, float px, float py) const {
    const float dx = node->direction[0];
    const float dz = node->direction[1];
    if (node->earlyGate.size() >= 2 && lane >= 13 && lane <= 87) {
        return 0.5f * dx * (px - node->earlyGate[0]) + 2 * dz * (py - node->earlyGate[1]) >= 0;
    }
    const Map* map = raceMap();
    const int current = getPreviousNodeIndex();
    if (node->hasFlag(RouteNode::ROUTE_ARC) && racer::nodeAt(map, current)->isCorner()) {
        const CornerNode* c = racer::cornerAt(map, current);
        const CornerNode* next = racer::cornerAt(map, courseNode + 1);
        int t = next->exitSector - c->entrySector;
        if (t < -3) {
            t += 8;
        } else if (t > 4) {
            t -= 8;
        }
        if (t >= -1 && t <= 1) {
            const bool second = c->isInnerSecond();
            const Vector3D& p = second ? c->secondPoint : c->firstPoint;
            const Vector3D& normal = racer::straightAt(map, second ? current - 1 : courseNode)->normal;
            const Vector3D& q = racer::innerPoint(next);
            const float ahead = (px - p.x) * normal.x + (py - p.z) * normal.z;
            const float d2 = (px - q.x) * (px - q.x) + (py - q.z) * (py - q.z);
            if (ahead >= 0 && d2 < 40000) {
                return true;
            }
        }
    }
    return 0.5f * dx * (px - node->gate[0]) + 2 * dz * (py - node->gate[1]) >= 0;
}
