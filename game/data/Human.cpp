/*
 * Keeps the state of one placed figure, from a zeroed start through its links, serial, position
 * and marks to its saved record. Construction runs clear, then clearLinks, and for a figure ready
 * for use init, which ends in resetMotion; a load fills the fields first and then runs resetMotion
 * and setPosition over them. Both routes pass through recordPosition, which keeps the truncated
 * pixel position in step with x and y. The figure owns its command list but shares its car with
 * other owners.
 */
#include "game/data/Human.h"

#include "core/StreamFunctions.h"
#include "game/data/AppData.h"
#include "game/data/BaseData.h"
#include "game/data/SaveBlock.h"

#include <algorithm>

namespace {

// The figure serials run through 0 .. 2,147,483,646.
const long long SERIAL_LIMIT = 2147483647LL;

// The serial after 2,147,483,646 is 0. The sum is taken in 64 bits so that it cannot overflow
// before the remainder is formed.
int nextSerial(int serial)
{
    return static_cast<int>((static_cast<long long>(serial) + 1) % SERIAL_LIMIT);
}

bool serialInUse(AppData* app, int serial)
{
    for (int i = 0; i < app->humans.size(); ++i) {
        const Human* h = app->humans.elementAt(i);
        if (h != nullptr && h->serial == serial) {
            return true;
        }
    }
    return false;
}

} // namespace

Human::CoursePositionStep Human::coursePositionStep = nullptr;

Human::Human(int kind, int id)
{
    // clear has to run before init: run afterwards it would drop the new command list without
    // freeing it and turn the -1 links back into 0, a valid index.
    clear();
    AppData::getInstance();
    init(kind, id);
}

Human::Human()
{
    clear();
    AppData::getInstance();
    clearLinks();
}

Human::~Human()
{
    delete commands;
    commands = nullptr;
    attachCar(nullptr);
}

void Human::clear()
{
    serial = id = kind = elevation = direction = previousDirection = directionFrames = 0;
    motionFrame = motionParam = nextMotion = team = colour = group = assistClass = position = positionFlash = 0;
    finishFrames = finishTime = assistBudget = assistTimer = pixelX = pixelY = driver = 0;
    researchPoints = condition = gridSlot = courseNode = entryLane = apexLane = exitLane = 0;
    frameCounter = offTrackFrames = motion = 0;
    markElapsed = markFrames = markKind = markDelay = markValue = mark2Elapsed = mark2Frames = mark2Kind = 0;
    pose = commandMarker = trailHead = trailCount = ringHead = ringCount = actionCount = 0;
    originX = originY = anchorX = anchorY = lap = checkPoint = laps = targetLane = laneTimer = startDelay = 0;
    boostCount = boostValue = retiredPosition = wreckFrames = wear = auraFrames = 0;
    x = y = velocityX = velocityY = forwardX = forwardY = lastX = lastY = markX = markY = 0;
    heading = speed = topSpeed = lane = courseDistance = raceDistance = lapMark = 0;
    pushX = pushY = slipstream = startX = startY = bounceSpeed = frameVelocityX = frameVelocityY = 0;
    finished = finishing = drawn = timingStarted = clockRunning = wrecked = false;
    route.removeAllElements();
    records.removeAllElements();
    trail.clear();
    ring.clear();
    lapTimes.clear();
    params.clear();
    partsParams.clear();
    cornerSpeeds.clear();
    auraCornerSpeeds.clear();
    actionRows.fill(ActionRow{});
    lateral.set(0, 0, 0);
    wallPoint.set(0, 0, 0);
    // Only new figures are cleared: nothing is freed here.
    car = nullptr;
    commands = nullptr;
    overtakeTarget = nullptr;
    crew = nullptr;
    wallSegment = nullptr;
    // The room's own values start as a free figure without a face.
    face = action1 = action2 = -1;
    drawFlags = option = layoutValue = 0;
    balloon.assign(BALLOON_VALUES, 0);
}

void Human::clearLinks()
{
    pose = markKind = finishTime = mark2Kind = assistClass = commandMarker = driver = -1;
    // A figure belongs to no work group until a layout places it: group 0
    // is a real group.
    group = -1;
    lateral.set(0, 0, 0);
}

void Human::init(int newKind, int newId)
{
    clearLinks();
    AppData* app = AppData::getInstance();
    if (app->gameRecord != nullptr) {
        // The figure takes the counter's present value, then the counter moves on to the next
        // serial no listed figure holds. With the counter at 7, 8 held and 9 free, this figure
        // gets 7 and the counter stops at 9.
        int& counter = app->gameRecord->ints.at(GameInt::FIGURE_SERIAL);
        serial = counter;
        do {
            counter = nextSerial(counter);
        } while (serialInUse(app, counter));
    }
    id = newId;
    kind = newKind;
    markKind = mark2Kind = pose = -1;
    direction = 2;
    delete commands;
    commands = new Vector<NumArray<int>>();
    commandMarker = -1;
    assistClass = -1;
    motionFrame = 0;
    nextMotion = -1;
    motion = MOTION_STANDING;
    resetMotion();
}

// Leaves motion, motionFrame, nextMotion and the command list alone, so load can call it after
// reading them. kind and direction must be set before, as they decide the trail length and
// previousDirection.
void Human::resetMotion()
{
    trail.assign(kind == CAR_FIGURE ? 1 : PERSON_TRAIL, Pair{0, 0});
    trailHead = trailCount = 0;
    recordPosition();
    ring.assign(HEADING_RING, Pair{0, 0});
    ringHead = ringCount = 0;
    assistBudget = 1000;
    courseNode = 0;
    assistTimer = 0;
    position = -1;
    route.removeAllElements();
    targetLane = -1;
    directionFrames = 0;
    laneTimer = 0;
    finished = finishing = false;
    previousDirection = direction;
    wrecked = false;
    wreckFrames = 0;
    wear = 0;
    startDelay = AppData::random(20);
}

void Human::setPosition(float newX, float newY, int newDirection)
{
    x = newX;
    y = newY;
    direction = previousDirection = newDirection;
    startX = x;
    startY = y;
    trailHead = trailCount = directionFrames = 0;
    recordPosition();
    updateCoursePosition();
}

void Human::updateCoursePosition()
{
    if (coursePositionStep != nullptr) {
        coursePositionStep(*this);
    }
}

// Order and widths must match load field by field. The fixed part is 4 + 2 + 1 + 8 + 1 + 8 + 1 +
// 12 + 1 = 38 bytes, which is RECORD_BYTES.
void Human::save(OutputStream* out)
{
    writeInt(out, serial);
    saveblock::writeInt16(out, id);
    writeByte(out, kind);
    writeFloat(out, x);
    writeFloat(out, y);
    writeByte(out, elevation);
    writeFloat(out, velocityX);
    writeFloat(out, velocityY);
    writeByte(out, direction);
    writeInt(out, motionFrame);
    writeInt(out, motionParam);
    writeInt(out, nextMotion);
    writeByte(out, motion);
    AppData::writeIntArrays(out, commands);
}

void Human::load(InputStream* in)
{
    serial = saveblock::readInt32(in);
    id = saveblock::readInt16(in);
    kind = saveblock::readInt8(in);
    x = saveblock::readFloat32(in);
    y = saveblock::readFloat32(in);
    elevation = saveblock::readInt8(in);
    velocityX = saveblock::readFloat32(in);
    velocityY = saveblock::readFloat32(in);
    direction = saveblock::readInt8(in);
    motionFrame = saveblock::readInt32(in);
    motionParam = saveblock::readInt32(in);
    nextMotion = saveblock::readInt32(in);
    motion = saveblock::readInt8(in);
    Vector<NumArray<int>>* loaded = AppData::readIntArrays(in);
    // The old list goes only once the new one has been read, so a read that throws leaves commands
    // as it was.
    delete commands;
    commands = loaded;
    // The values go into int positions at once: a record that holds what no
    // figure reaches is refused first.
    for (float v : {x, y, velocityX, velocityY}) {
        // NaN fails both comparisons in withinReach and is refused like an infinity. The fields
        // already hold the refused values here, so a caller that catches the exception has to drop
        // the figure.
        if (!withinReach(v)) {
            throw String("IllegalFileException()");
        }
    }
    resetMotion();
    setPosition(x, y, direction);
}

bool Human::processCommands()
{
    return commands == nullptr || commands->size() == 0;
}

// Also cancels a queued motion, so a caller that wants a follow-up sets nextMotion after this
// call.
void Human::setMotion(int newMotion)
{
    motionFrame = 0;
    nextMotion = -1;
    motion = newMotion;
}

// The trail is a ring: trailHead is the slot written next and, once the ring is full, the oldest
// entry. A person's fifth call from a fresh start overwrites slot 0, leaving head 1 and count 4. A
// cleared figure has no slots, and the size test keeps the remainder from dividing by zero.
void Human::recordPosition()
{
    const int size = static_cast<int>(trail.size());
    if (size > 0) {
        trail[static_cast<size_t>(trailHead)] = Pair{x, y};
        trailCount = std::min(trailCount + 1, size);
        trailHead = (trailHead + 1) % size;
    }
    pixelX = static_cast<int>(x);
    pixelY = static_cast<int>(y);
}

void Human::setMark(int newKind, int frames, bool second)
{
    // Expiry is settled first, so a finished mark cannot hold off a weaker new one. A mark of 30
    // frames still counts at 29 elapsed and is gone at 30.
    if (mark2Elapsed >= mark2Frames) {
        mark2Kind = -1;
    }
    if (markElapsed >= markFrames) {
        markKind = -1;
    }
    if (second) {
        if (AppData::isMarkAtLeast(newKind, mark2Kind)) {
            mark2Kind = newKind;
            mark2Frames = frames;
            mark2Elapsed = 0;
        }
    } else if (AppData::isMarkAtLeast(newKind, markKind)) {
        markKind = newKind;
        markFrames = frames;
        markElapsed = 0;
        markDelay = 0;
    }
}

void Human::showMark(int newKind, int frames, int delay)
{
    setMark(newKind, frames, false);
    // setMark zeroes the delay of a mark it takes, so the delay is stored after it.
    markDelay = delay;
}

void Human::attachCar(Car* c)
{
    ownership::replace<Car>(this, car, c);
}

CarData* Human::getCarData() const
{
    if (kind != CAR_FIGURE) {
        return nullptr;
    }
    Ary<CarData>& bodies = AppData::getInstance()->carBodies;
    // Ids 7 and 1007 both give slot 7; an id of -1 stays -1 and fails the range test below.
    const int slot = id % 1000;
    return slot >= 0 && slot < bodies.length ? bodies.get(slot) : nullptr;
}

Character* Human::getCharacter() const
{
    if (kind != PERSON) {
        return nullptr;
    }
    Ary<Character>& people = AppData::getInstance()->characters;
    return id >= 0 && id < people.length ? people.get(id) : nullptr;
}
