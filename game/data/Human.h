#pragma once

#include "core/Long.h"
#include "core/NumArray.h"
#include "core/Object.h"
#include "core/Vector.h"
#include "core/Vector3D.h"
#include "game/data/RouteNode.h"

#include <array>
#include <vector>

class Car;
class CarData;
class Character;
class Group;
class InputStream;
class Map;
class OutputStream;

// A figure placed on a map: kind 0 a person (id = the person's index, -1
// nobody), kind 1 a car (id = a car body index, read modulo 1000: the room
// and the title give body + 1000, the race the plain index), kind 2 a third
// kind the room keeps a list for. The room scene, the title and the race day
// all place figures; in a race every car figure is a racer. The game saves
// the figure list; everything a record leaves out starts afresh on a load.
// The racer's behaviour (and the frame steps the room runs too) is defined
// by the race library, game/race.
class Human : public virtual Object {
public:
    static constexpr int PERSON = 0;
    static constexpr int CAR_FIGURE = 1;
    // Motion codes: standing or driving, entered for a race and not yet on
    // the grid (not drawn), working at the group's task, the room layout's
    // second pose, gone after a wreck.
    static constexpr int MOTION_STANDING = 0;
    static constexpr int MOTION_ENTERED = 1;
    static constexpr int MOTION_WORKING = 2;
    static constexpr int MOTION_POSE = 3;
    static constexpr int MOTION_GONE = 4;
    static constexpr int ACTION_ROWS = 10;
    static constexpr int ACTION_VALUES = 9;
    static constexpr int HEADING_RING = 10;
    static constexpr int PERSON_TRAIL = 4;
    // The fixed fields of a figure's stream record; its command list follows.
    static constexpr int RECORD_BYTES = 38;
    static constexpr int BALLOON_VALUES = 5;
    static constexpr int NO_TIME = 2147483647;

    using ActionRow = std::array<int, ACTION_VALUES>;
    using Pair = std::array<float, 2>;

    // ----- Fields in the order of the figure's record and its race state.
    // Unique among the game's figures when made in a running game, else 0.
    int serial = 0;
    int id = 0;
    int kind = 0;
    // The ground point (x, 0, y) in map units.
    float x = 0;
    float y = 0;
    // Pixels above the ground.
    int elevation = 0;
    // This frame's movement in map units.
    float velocityX = 0;
    float velocityY = 0;
    // A racer's unit heading vector; (forwardY, -forwardX) points sideways.
    float forwardX = 0;
    float forwardY = 0;
    // Facing 0..7 (people 0..3 in their working poses); -1 asks the next
    // frame for a fresh one.
    int direction = 0;
    int previousDirection = 0;
    int directionFrames = 0;
    // Frames since the current motion began.
    int motionFrame = 0;
    int motionParam = 0;
    // The motion to take when this one ends, -1 none.
    int nextMotion = 0;
    // A racer's team, 0 the player's.
    int team = 0;
    // Paint of a car figure, team colour of a person.
    int colour = 0;
    // The figure's work group in the room scene, -1 none.
    int group = 0;
    // A rival racer's catch-up help: 0 full, 1 half, others none.
    int assistClass = 0;
    // Race position, 0 the leader, -1 before the first ranking.
    int position = 0;
    int positionFlash = 0;
    bool finished = false;
    bool finishing = false;
    int finishFrames = 0;
    // Milliseconds once finished, -1 while racing, NO_TIME for none.
    int finishTime = 0;
    float lastX = 0;
    float lastY = 0;
    float markX = 0;
    float markY = 0;
    int assistBudget = 0;
    int assistTimer = 0;
    // x and y truncated, refreshed by recordPosition.
    int pixelX = 0;
    int pixelY = 0;
    // Set by the painters when the action list was made this frame.
    bool drawn = false;
    // A racer's driver (person index) or the driver drawn in a car figure;
    // -1 none.
    int driver = 0;
    // The work group that serves a racer's car; not owned.
    Group* crew = nullptr;
    float heading = 0;
    float speed = 0;
    float topSpeed = 0;
    // The figure is one of the car's owners (attachCar).
    Car* car = nullptr;
    int researchPoints = 0;
    int condition = 0;
    int gridSlot = 0;
    int courseNode = 0;
    int entryLane = 0;
    int apexLane = 0;
    int exitLane = 0;
    int frameCounter = 0;
    int offTrackFrames = 0;
    Vector<RouteNode> route;
    int motion = 0;
    // The first mark channel: frames shown, frames to show, kind (-1 none)
    // and frames to wait before it shows; the amount of the research mark.
    int markElapsed = 0;
    int markFrames = 0;
    int markKind = 0;
    int markDelay = 0;
    int markValue = 0;
    // The second mark channel, drawn over the first by the room.
    int mark2Elapsed = 0;
    int mark2Frames = 0;
    int mark2Kind = 0;
    // Saved and loaded; nothing adds to it. Owned; null for a figure made
    // for loading until it is loaded.
    Vector<NumArray<int>>* commands = nullptr;
    // A person's pose bank for one frame, -1 none.
    int pose = 0;
    int commandMarker = 0;
    // Past positions: one for a car figure, four for a person.
    int trailHead = 0;
    int trailCount = 0;
    std::vector<Pair> trail;
    // The last ten heading vectors scaled by speed.
    int ringHead = 0;
    int ringCount = 0;
    std::vector<Pair> ring;
    // The action list: ten rows of nine ints (kind, owner, depth, bank,
    // frame, x, y, flags, extra), the first actionCount in use.
    std::array<ActionRow, ACTION_ROWS> actionRows{};
    int actionCount = 0;
    // The answer of getSpriteRect.
    std::array<int, 4> spriteRect{};
    int originX = 0;
    int originY = 0;
    // Where marks and labels of the figure are drawn.
    int anchorX = 0;
    int anchorY = 0;
    std::vector<long long> lapTimes;
    int lap = 0;
    bool timingStarted = false;
    bool clockRunning = false;
    // Percent across the road: 0 on the first edge, 100 on the second.
    float lane = 0;
    float courseDistance = 0;
    float raceDistance = 0;
    int checkPoint = 0;
    int laps = 0;
    Vector3D lateral;
    int targetLane = 0;
    int laneTimer = 0;
    // Not owned.
    Human* overtakeTarget = nullptr;
    int startDelay = 0;
    float lapMark = 0;
    int boostCount = 0;
    int boostValue = 0;
    int retiredPosition = 0;
    bool wrecked = false;
    int wreckFrames = 0;
    int wear = 0;
    int auraFrames = 0;
    float pushX = 0;
    float pushY = 0;
    float slipstream = 0;
    // The position at the end of the previous frame.
    float startX = 0;
    float startY = 0;
    std::vector<int> params;
    std::vector<int> partsParams;
    // Research milestones (race distances) still to pass.
    Vector<Long> records;
    std::vector<float> cornerSpeeds;
    std::vector<float> auraCornerSpeeds;
    Vector3D wallPoint;
    // The barrier line (x1, y1, x2, y2) hit last; not owned.
    const int* wallSegment = nullptr;
    float bounceSpeed = 0;
    float frameVelocityX = 0;
    float frameVelocityY = 0;

    // ----- What the room scene keeps with a figure, not saved.
    // Face column of the head picture; -1 none.
    int face = -1;
    int drawFlags = 0;
    int option = 0;
    // Set to 0 by every layout.
    int layoutValue = 0;
    // Both -1 while the figure is free.
    int action1 = -1;
    int action2 = -1;
    // Label kind, shown number and three more.
    std::vector<int> balloon = std::vector<int>(BALLOON_VALUES, 0);

    // A figure ready for use: cleared, then init.
    Human(int kind, int id);
    // An empty figure for loading: cleared, links -1; no serial, no command
    // list, no random draw.
    Human();
    ~Human() override;
    Human(const Human&) = delete;
    Human& operator=(const Human&) = delete;

    // Every field zero, false or empty, pointers null (nothing is freed);
    // ten action rows of zeros.
    void clear();
    // The link and index fields -1, lateral zero.
    void clearLinks();
    // The serial from the running game's counter, id and kind, the starting
    // state and a new empty command list; then resetMotion.
    void init(int kind, int id);
    // Trail, heading ring, route and race state to their starting values;
    // startDelay draws AppData::random(20).
    void resetMotion();
    // Places the figure facing direction; its trail starts afresh and, in a
    // race, its course position is worked out.
    void setPosition(float x, float y, int direction);
    // The race's course position of the figure; nothing outside a race.
    void updateCoursePosition();
    // The stream record: serial, id (16 bits), kind (8), x, y, elevation (8),
    // velocity, direction (8), motionFrame, motionParam, nextMotion, motion
    // (8), then the command list. load reads it into a figure made for
    // loading, then resetMotion and setPosition with the loaded values. A
    // short stream raises its read failure; a position or velocity that is
    // no finite number within FIGURE_REACH raises "IllegalFileException()"
    // before anything computes with it.
    void save(OutputStream* out);
    void load(InputStream* in);
    // Every room and every course map lies within this many units of the
    // origin (a map of 255 x 255 cells spans about 15,300), and no figure
    // moves faster.
    static constexpr float FIGURE_REACH = 32768;
    static bool withinReach(float v) { return v >= -FIGURE_REACH && v <= FIGURE_REACH; }
    // True when the command list is empty (nothing adds to it).
    bool processCommands();
    // Called when the figure leaves the room scene.
    void onRemove() {}

    // ----- Motion, trail and marks.
    void setMotion(int motion);
    bool isNotRacing() const { return motion != MOTION_ENTERED; }
    int getLiftHeight() const { return 0; }
    // The position into the trail; pixelX and pixelY from it.
    void recordPosition();
    // A mark of a kind of at least the priority of the one showing (an
    // expired mark has none) takes its channel with frames to show.
    void setMark(int kind, int frames, bool second);
    // setMark on the first channel, then the delay, taken or not.
    void showMark(int kind, int frames, int delay);
    void showMark(int kind, int frames) { showMark(kind, frames, 0); }

    // ----- Drawing.
    // This frame's action list (rows of the person, car, effect and icon
    // packs) for the world origin on the screen at (ox, oy); for a person
    // also anchorX and anchorY. Rows without an owner (-1) are bound to the
    // figure's place in its list by the painter.
    void makeActionList(int ox, int oy);
    // The screen rectangle {x, y, w, h} of row 0's frame; null without rows
    // or when the row's pack has no bounds for it.
    const std::array<int, 4>* getSpriteRect();
    // The racer's driver races with the aura active.
    bool isAuraActive() const;

    // ----- Records.
    // The figure becomes one of the car's owners, letting go of the car it
    // held (deleted when no owner is left); null lets go only.
    void attachCar(Car* c);
    bool isBusy() const { return action1 != -1 || action2 != -1; }
    // The image variant the figure shows: its colour, 0 to 9.
    int variant() const { return colour; }
    // A car figure's body record (id mod 1000), else null.
    CarData* getCarData() const;
    // A person figure's record, else null.
    Character* getCharacter() const;

    // The race's frame code installs its course-position step here in every
    // program that links it; null (the default) leaves setPosition to place
    // the figure only.
    using CoursePositionStep = void (*)(Human& figure);
    static CoursePositionStep coursePositionStep;

    // ===== The racer. Defined in the race library (game/race); nothing of
    // the game data calls these, so the data library links without the race.

    // The active aura kind of a driver racing with the aura.
    static constexpr int RACE_AURA = 5;
    // accrueResearch's kind for a research milestone.
    static constexpr int RESEARCH_MILESTONE = 100;
    // Speeds at which gears 1 to 7 start, and their acceleration factors.
    static const std::array<float, 7> gearSpeeds;
    static const std::array<float, 7> gearFactors;

    // ----- Performance values (a racer in a race: the game state's map).
    // The racer's parameters from its car (rivals take only the parts
    // parameters meant for them), its top speed and condition.
    void setCar(Car* car);
    // The road class under the figure; 1 where no chip tells.
    int getSurface() const;
    // The grip of the road under the figure: the car's road parameter for
    // it, 50 at least, above 100 counting half; 100 where no chip tells.
    float getGrip() const;
    float getTopSpeed(bool withGrip) const;
    float getTopSpeed() const { return getTopSpeed(true); }
    float getAcceleration() const;
    float getCornering() const;
    float getTurnRate() const;
    static float calcTopSpeed(int value, float grip);
    static float calcAcceleration(int value, float grip);
    static float calcCornering(int value, float grip);
    static float turnRate(float cornering, float speed);
    // The speed through an arc of that radius; 100 for an arc of no bend.
    static float cornerSpeed(float radius, float cornering);
    int getGear() const;
    float getGearFactor() const;
    float getBrakeFactor() const;
    float getCornerSpeed(int node) const;
    // A rival's place behind the player's best car (negative ahead); 0 for
    // the player's racers.
    int getPositionGap() const;
    // The course distance to other, folded into the nearer direction.
    float getGapTo(const Human* other) const;
    int getPreviousNodeIndex() const;
    bool isInnerSecond() const;
    float getCollisionRadius() const;
    int getSpeedDisplay() const { return static_cast<int>(9.8f * speed); }
    int getTopSpeedDisplay() const { return static_cast<int>(9.8f * topSpeed); }

    // ----- Corner speeds, pushing, walls and wrecks.
    void computeCornerSpeeds();
    void avoidOthers();
    bool hitWall(float step);
    void collideWalls(float step);
    void wreck();

    // ----- Route planning and the target course node.
    void setTargetCheckPoint(int index);
    void planRoute();
    void replanCorner();

    // ----- The frame: update, contact, movement, end of frame.
    void update(int unused, float step);
    bool isOffTrack(bool allChips) const;
    bool isOffTrack() const { return isOffTrack(false); }
    bool isLaneFree(int lane) const;
    bool setTargetLane(int lane, Human* passing);
    bool setTargetLane(int lane) { return setTargetLane(lane, nullptr); }
    bool moveBeside(Human* other);
    void collideRacers(float step);
    bool advance(float step);
    bool hasPassedGate(const RouteNode* node, float x, float y) const;
    // The end of the figure's frame: marks, motion frames and facing; a
    // racer's wear, heading history, smoke and research milestones. False
    // would remove the figure (never: nothing adds commands).
    bool finishFrame(int unused);
    // The course position of a racer (what updateCoursePosition does in a
    // race).
    void locateOnCourse();

    // ----- Wear and research data (the player's racers only).
    void driveWear();
    void contactWear(float impact);
    void wallWear(float speedBefore, float speedAfter);
    void accrueResearch(int amount, int kind);

private:
    // Pieces of the racer's steps (game/race).
    int auraDuration() const;
    bool surfaceUnder(int& surface) const;
    float catchUpBonus(float classBonus, int gap) const;
    // Parameter index with the car's bonus, the catch-up bonus and, while
    // the aura is on, aura added.
    int raceValue(int index, float classBonus, int gap, int aura) const;
    float topSpeedWith(float grip, int gap) const;
    float accelerationWith(float grip, int gap) const;
    float corneringWith(float grip) const;
    float cornerTarget(const Map* map, int corner, float cornering) const;
    void drive(const Map* map, float step);
    float slowForDurability(float top, bool& limited) const;
    void takeSlipstream();
    bool boost(float top, float& acc);
    void chooseLanes(float radius, int current, const Map* map);
    float brakeFor(float target, float frames, float reach, float g, float step);
    void steerHeading(const RouteNode* steer, int dirSector, float grip, float step, bool& replan);
    void steerToLane();
    float contactShare() const;
    void turnToHeading(const Map* map);
    void smokeWhenWorn();
    void knockOverObject(Map* map);
    void followRoute(const Map* map);
    void timeLap(const Map* map);
    bool wears() const;
    void addWear(int amount, int kind);
};
