/*
 * Keeps the figures of people and cars, lays out a group round its car, and appends particle
 * records. A figure belongs both to humans and to the teamHumans list of its kind, so figures
 * enter through createFigure and leave through removeHuman, which keep the two in step.
 * layoutGroupMembers rebuilds one group's figures from the group's data and can pass the whole
 * scene on for image preparation; unassignCar calls it again once a car is gone. The remaining
 * functions look up groups by task and turn grid cells into isometric points.
 */
#include "game/data/AppData.h"

#include "game/data/EngineHooks.h"
#include "game/data/RaceScreen.h"
#include "game/data/RoomScreen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// A figure's kind is its index in teamHumans, so this is also the length that array needs.
const int FIGURE_KINDS = 3;
const int PERSON = 0;
const int CAR_FIGURE = 1;
const int CAR_ID_BASE = 1000;
// Both tables below have six rows, so a larger value would read past them. Mechanics beyond the
// sixth get no figure.
const int MAX_LAID_OUT_MEMBERS = 6;
const int ROOM_PERSON_ID = 20;

// Places on side 0 and side 1 by the number of mechanics less one.
const int placesPerSide[6][2] = {{0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 3}, {3, 3}};
// Side, place and direction of mechanic i.
const int memberSlots[6][3] = {{1, 0, 3}, {1, 1, 3}, {0, 0, 1}, {0, 1, 1}, {1, 2, 3}, {0, 2, 1}};

// Decides the spacing, where the driver stands, and whether a group's task ends when its car is
// taken away.
bool atTheCar(int task)
{
    return task == Group::DEVELOP_CAR || task == Group::SET_UP_PARTS || task == Group::REPAIR;
}

// Besides choosing the spacing, a desk task turns the mechanics round in layoutGroupMembers.
bool atTheDesk(int task)
{
    return task == Group::RESEARCH || task == Group::DESIGN_BODY || task == Group::DEVELOP_PART;
}

// side is the distance of a row from the car, step the distance between neighbours in it. Both run
// along x, and y moves by half as much. motion is given to the mechanics and the driver alike.
struct Spacing {
    int side;
    int step;
    int motion;
};

// The tasks at the car stand closer together.
Spacing spacingOf(int task)
{
    if (atTheCar(task)) {
        return {16, 12, 2};
    }
    if (atTheDesk(task)) {
        return {24, 16, 2};
    }
    return {24, 16, 3};
}

// A car figure's body id; an id below 1000 stands for the body id + 1000.
int carFigureId(const Human* h)
{
    return h->id < CAR_ID_BASE ? h->id + CAR_ID_BASE : h->id;
}

// A speed in hundredths of a pixel, truncated toward zero and kept in range.
int hundredths(float v)
{
    // Casting a float beyond the int range is undefined, so the value is clamped in double before
    // the cast. Clamping would let NaN through, hence its own test. A speed of 1.239 becomes 123
    // and -1.239 becomes -123.
    const double scaled = static_cast<double>(v) * 100.0;
    if (std::isnan(scaled)) {
        return 0;
    }
    return static_cast<int>(std::clamp(scaled, static_cast<double>(std::numeric_limits<int>::min()),
        static_cast<double>(std::numeric_limits<int>::max())));
}

} // namespace

int AppData::getTeamColour(int team)
{
    // An index outside the table and an empty place both give colour 0, so callers need no test of
    // their own.
    if (team < 0 || team >= teams.length || teams.get(team) == nullptr) {
        return 0;
    }
    return teams.get(team)->colour;
}

// The array and the list of the kind are made on first use, so a kind from 0 to 2 gets a list even
// before its first figure.
Vector<Human>* AppData::figureList(int kind)
{
    if (teamHumans.length < FIGURE_KINDS) {
        teamHumans = Ary<Vector<Human>>(FIGURE_KINDS);
    }
    if (teamHumans.get(kind) == nullptr) {
        teamHumans.set(kind, new Vector<Human>());
    }
    return teamHumans.get(kind);
}

Human* AppData::createFigure(int kind, int id)
{
    // The list is fetched before the figure is made, so a failure there leaves no figure entered
    // in one list but not the other.
    Vector<Human>* kindList = figureList(kind);
    auto* h = new Human(kind, id);
    humans.addElement(h);
    kindList->addElement(h);
    return h;
}

// These figures go into the caller's list only, not into humans. There is one car for each body in
// the team colour, one for each filled car slot in its own paint, and one person: 10 bodies and 3
// cars give 14 figures.
void AppData::createRoomHumans(Vector<Human>* list)
{
    const int colour = getTeamColour(TeamData::PLAYER);
    for (int i = 0; i < carBodies.length; ++i) {
        auto* h = new Human(CAR_FIGURE, CAR_ID_BASE + i);
        h->colour = colour;
        list->addElement(h);
    }
    for (Car* car : cars.data) {
        if (car != nullptr) {
            auto* h = new Human(CAR_FIGURE, CAR_ID_BASE + car->bodyIndex);
            h->colour = car->paint;
            list->addElement(h);
        }
    }
    auto* person = new Human(PERSON, ROOM_PERSON_ID);
    person->colour = colour;
    list->addElement(person);
}

void AppData::removeHuman(Human* h)
{
    if (h == nullptr) {
        return;
    }
    // The race form merely points at the figure, so the pointer is cleared before the figure can
    // go.
    if (raceForm != nullptr && raceForm->popupFigure == h) {
        raceForm->popupFigure = nullptr;
    }
    // The figure goes with the last list that lets go of it.
    Vector<Human>* kindList = h->kind >= 0 && h->kind < teamHumans.length ? teamHumans.get(h->kind) : nullptr;
    if (kindList != nullptr) {
        kindList->removeElement(h);
    }
    humans.removeElement(h);
}

void AppData::clearHumans()
{
    // removeHuman shortens humans during the loop, so the loop runs over copied pointers, and
    // indexOf confirms that a pointer is still listed before it is used.
    std::vector<Human*> all;
    for (int i = 0; i < humans.size(); ++i) {
        all.push_back(humans.elementAt(i));
    }
    for (Human* h : all) {
        if (humans.indexOf(h) >= 0) {
            removeHuman(h);
        }
    }
    humans.removeAllElements();
    // Catches figures that stood in a kind's list without being in humans, which the loop above
    // did not reach.
    for (Vector<Human>* list : teamHumans.data) {
        if (list != nullptr) {
            list->removeAllElements();
        }
    }
}

// Car figures are passed over even when their id matches. A null list counts as empty and gives
// -1.
int AppData::indexInList(int id, Vector<Human>* list)
{
    for (int i = 0; list != nullptr && i < list->size(); ++i) {
        const Human* h = list->elementAt(i);
        if (h != nullptr && h->kind == PERSON && h->id == id) {
            return i;
        }
    }
    return -1;
}

Human* AppData::findInList(int id, Vector<Human>* list)
{
    const int i = indexInList(id, list);
    return i < 0 ? nullptr : list->elementAt(i);
}

// Reads teamHumans directly, because figureList would create lists during a mere lookup. Cars are
// compared by pointer, so a null car finds the first car figure that has none attached.
Human* AppData::findRacerByCar(Car* car)
{
    if (teamHumans.length <= CAR_FIGURE || teamHumans.get(CAR_FIGURE) == nullptr) {
        return nullptr;
    }
    Vector<Human>* carFigures = teamHumans.get(CAR_FIGURE);
    for (int i = 0; i < carFigures->size(); ++i) {
        Human* h = carFigures->elementAt(i);
        if (h != nullptr && h->car == car) {
            return h;
        }
    }
    return nullptr;
}

// Saves the balloons, replaces the mechanics' figures, keeps the car's and driver's figures where
// they still fit, then puts the balloons back. Without a design, a spot for g or a group, it
// returns before changing a figure.
void AppData::layoutGroupMembers(int g, bool withImages)
{
    EngineHooks& hooks = engineHooks();
    // The design's bank 0 holds one track per group; its offset is the
    // group's spot.
    if (designPack == nullptr || hooks.getSebFrameCount(designPack, 0) < 1) {
        return;
    }
    const std::vector<SebTrackState> spots = hooks.evaluateSeb(designPack, 0, 0);
    if (g < 0 || static_cast<size_t>(g) >= spots.size()) {
        return;
    }
    Group* group = groups.get(g);
    if (group == nullptr) {
        return;
    }
    const int ox = spots[static_cast<size_t>(g)].offsetX;
    const int oy = spots[static_cast<size_t>(g)].offsetY;
    // The car stands at this point and the mechanics are placed relative to it, whereas the driver
    // is placed from ox and oy.
    const int x0 = ox - 1;
    const int y0 = oy + 18;
    const int teamColour = getTeamColour(TeamData::PLAYER);
    const int memberCount = std::min(group->members.size(), MAX_LAID_OUT_MEMBERS);

    // The balloons of the driver (row 0) and of the mechanics stay with them.
    std::vector<std::optional<std::vector<int>>> balloons(static_cast<size_t>(memberCount) + 1);
    // Read before figures are removed below, since a balloon goes with its figure. An empty
    // optional means there was no figure, and the new one then keeps the balloon it was created
    // with.
    if (group->driverId != -1) {
        if (const Human* h = findPersonFigure(group->driverId)) {
            balloons[0] = h->balloon;
        }
    }
    for (int i = 0; i < memberCount; ++i) {
        if (const Human* h = findPersonFigure(group->members.elementAt(i)->value)) {
            balloons[static_cast<size_t>(i) + 1] = h->balloon;
        }
    }

    // A person's id is also the index in characters. Figures with an id outside that table give
    // nullptr, and the loops below leave them alone.
    auto character = [this](const Human* h) -> Character* {
        return h->id >= 0 && h->id < characters.length ? characters.get(h->id) : nullptr;
    };
    auto placed = [&](Human* h, int motion) {
        h->group = g;
        h->crew = group;
        h->layoutValue = 0;
        h->setMotion(motion);
    };

    Vector<Human>* people = figureList(PERSON);
    // Runs backwards because removeHuman takes the figure out of this same list. The driver is
    // dealt with further down.
    for (int i = people->size() - 1; i >= 0; --i) {
        Human* h = people->elementAt(i);
        Character* p = h != nullptr ? character(h) : nullptr;
        if (p != nullptr && p->hasFlag(Character::FLAG_MECHANIC) && h->group == g) {
            removeHuman(h);
        }
    }

    Car* car = group->car;
    if (car != nullptr && roomForm != nullptr) {
        RoomScreen::GroupPanel& panel = roomForm->groupPanel(g);
        for (int k = 0; k < 3; ++k) {
            panel.values[static_cast<size_t>(k)] = car->getParam(k);
        }
        panel.changes = {0, 0, 0};
        panel.timers = {0, 0, 0};
    }

    const Spacing spacing = spacingOf(group->task);
    const int d = spacing.side;
    const int s = spacing.step;
    for (int i = 0; i < memberCount; ++i) {
        Human* h = createFigure(PERSON, group->members.elementAt(i)->value);
        placed(h, spacing.motion);
        h->colour = teamColour;
        const int side = memberSlots[i][0];
        const int place = memberSlots[i][1];
        int direction = memberSlots[i][2];
        // The loop body runs only with at least one member, so the row index cannot be negative.
        const int n = placesPerSide[memberCount - 1][side];
        const int sx = side == 0 ? -d : d;
        // Centres the row on its side of the car. Two idle mechanics both stand on side 1 with n =
        // 2, side 24 and step 16: place 0 lands at x0 + 32, y0 + 8 and place 1 at x0 + 16, y0 +
        // 16, before the shifts below.
        int x = x0 + (((n - 1) * s) >> 1) + sx - s * place;
        int y = y0 - (((n - 1) * (s >> 1)) >> 1) + (sx >> 1) + ((s * place) >> 1);
        if (atTheDesk(group->task)) {
            // Moves two directions on, so 3 becomes 1 and 1 becomes 3. It must come before the
            // next test, which shifts by the final direction.
            direction = (direction + 2) % 4;
        }
        if (direction == 1) {
            x += 6;
            y += 3;
        }
        if (gameRecord != nullptr && gameRecord->ints.at(GameInt::GARAGE_LEVEL) == 0) {
            x -= 4;
            y -= 2;
        }
        h->setPosition(static_cast<float>(x), static_cast<float>(y), direction);
    }

    Vector<Human>* carFigures = figureList(CAR_FIGURE);
    Human* carFigure = nullptr;
    for (int i = carFigures->size() - 1; i >= 0; --i) {
        Human* h = carFigures->elementAt(i);
        if (h != nullptr && h->group == g) {
            carFigure = h;
            break;
        }
    }
    // A figure that still fits is kept. carFigureId brings both forms of id to one scale, so
    // figure ids 5 and 1005 both match body 5.
    if (carFigure != nullptr &&
        (car == nullptr || carFigureId(carFigure) != car->bodyIndex + CAR_ID_BASE || carFigure->colour != car->paint)) {
        removeHuman(carFigure);
        carFigure = nullptr;
    }
    if (car != nullptr) {
        if (carFigure == nullptr) {
            carFigure = createFigure(CAR_FIGURE, car->bodyIndex + CAR_ID_BASE);
        }
        // Needed for a kept figure too: another car with the same body and paint passes the test
        // above.
        carFigure->attachCar(car);
        placed(carFigure, 3);
        carFigure->colour = car->paint;
        carFigure->setPosition(static_cast<float>(x0), static_cast<float>(y0), 4);
    }

    Human* driverFigure = nullptr;
    for (int i = people->size() - 1; i >= 0; --i) {
        Human* h = people->elementAt(i);
        Character* p = h != nullptr ? character(h) : nullptr;
        if (p != nullptr && p->hasFlag(Character::FLAG_DRIVER) && h->group == g) {
            driverFigure = h;
            break;
        }
    }
    // Also removes the figure when the group has no driver left, as a figure found above has an id
    // of at least 0 and so differs from -1.
    if (driverFigure != nullptr && driverFigure->id != group->driverId) {
        removeHuman(driverFigure);
        driverFigure = nullptr;
    }
    if (group->driverId != -1) {
        if (driverFigure == nullptr) {
            driverFigure = createFigure(PERSON, group->driverId);
        }
        placed(driverFigure, spacing.motion);
        driverFigure->colour = teamColour;
        // Idle and the tasks away from the car share one spot and differ only in direction.
        if (group->task == Group::IDLE) {
            driverFigure->setPosition(static_cast<float>(ox + 22), static_cast<float>(oy), 2);
        } else if (atTheCar(group->task)) {
            driverFigure->setPosition(static_cast<float>(ox + 14), static_cast<float>(oy + 6), 2);
        } else {
            driverFigure->setPosition(static_cast<float>(ox + 22), static_cast<float>(oy), 1);
        }
        if (balloons[0]) {
            driverFigure->balloon = *balloons[0];
        }
    }

    for (int i = 0; i < memberCount; ++i) {
        if (!balloons[static_cast<size_t>(i) + 1]) {
            continue;
        }
        // Looked up again by id, because the figures that held these balloons were removed above.
        if (Human* h = findPersonFigure(group->members.elementAt(i)->value)) {
            h->balloon = *balloons[static_cast<size_t>(i) + 1];
        }
    }

    if (withImages) {
        prepareSceneFigureImages();
    }
}

void AppData::prepareSceneFigureImages()
{
    // The list owns the room's extra figures and lets them go afterwards.
    Vector<Human> shown;
    createRoomHumans(&shown);
    // The scene's own figures join the list for this call only; humans still holds them when the
    // list goes.
    for (int i = 0; i < humans.size(); ++i) {
        shown.addElement(humans.elementAt(i));
    }
    engineHooks().prepareFigureImages(&shown);
}

// The group found gives up the car before the slots in cars are emptied, so it does not point at a
// car that has left the table.
void AppData::unassignCar(Car* car)
{
    if (car == nullptr) {
        return;
    }
    const int g = getGroupIndexByTarget(car);
    if (g != -1) {
        Group* group = groups.get(g);
        // Work at the car cannot go on without one; other tasks keep running.
        if (atTheCar(group->task)) {
            group->stopTask();
        }
        group->setCar(nullptr);
        // Comes after setCar(nullptr), so that the layout finds no car and removes the car's
        // figure.
        if (map == nullptr) {
            layoutGroupMembers(g);
        }
    }
    for (int i = 0; i < cars.length; ++i) {
        if (cars.get(i) == car) {
            cars.set(i, nullptr);
        }
    }
}

void AppData::unassignCar(int slot)
{
    unassignCar(cars.get(slot));
}

// The task is tested along with the body, so a bodyIndex on a group busy with something else does
// not count. The first match wins.
int AppData::findGroupIndexInState5(int id)
{
    for (int i = 0; i < groups.length; ++i) {
        const Group* group = groups.get(i);
        if (group != nullptr && group->task == Group::DESIGN_BODY && group->bodyIndex == id) {
            return i;
        }
    }
    return -1;
}

int AppData::findGroupIndexInState6(int id)
{
    for (int i = 0; i < groups.length; ++i) {
        const Group* group = groups.get(i);
        if (group != nullptr && group->task == Group::DEVELOP_PART && group->partIndex == id) {
            return i;
        }
    }
    return -1;
}

// One column moves 30 right and 15 down, one row 30 left and 15 down, so cell (3, 1) gives (60,
// 60). The result is a member that the next call overwrites; copy it to keep it.
std::vector<int>& AppData::toIsoPosition(int col, int row)
{
    isoPoint = {(col - row) * 30, (col + row) * 15};
    return isoPoint;
}

// Adds half a cell and an offset within it: cell (3, 1) with dx 2 and dy 1 gives (92, 78). It has
// a member of its own, so it leaves a result of toIsoPosition alone.
std::vector<int>& AppData::toIsoCentre(int col, int row, int dx, int dy)
{
    isoCentre = {(col - row) * 30 + 30 + 2 * (dx - dy), (col + row) * 15 + 15 + dx + dy};
    return isoCentre;
}

// The point (10, 4) gives (18, -1). The division drops the fraction toward zero, so x of 4 and of
// 5 change y equally.
std::vector<int>& AppData::skewPoint(int x, int y)
{
    skewResult = {x + 2 * y, y - x / 2};
    return skewResult;
}

// A particle record is its field count followed by the fields, of which the first is the
// particle's kind. This kind has no speed and keeps whole positions.
void AppData::addParticle0(int x, int y)
{
    particles.addElement(new NumArray<int>(5, 0, x, y, 0, 0));
}

void AppData::addParticle(int x, int y, int z, float vx, float vy, float vz)
{
    particles.addElement(
        new NumArray<int>(8, 1, x * 100, y * 100, z * 100, 0, hundredths(vx), hundredths(vy), hundredths(vz)));
}

// The variant stands before the speeds, which therefore begin one field later than in kinds 1 and
// 5.
void AppData::addParticle3(int x, int y, int z, int variant, float vx, float vy, float vz)
{
    particles.addElement(new NumArray<int>(
        9, 3, x * 100, y * 100, z * 100, 0, variant, hundredths(vx), hundredths(vy), hundredths(vz)));
}

// Without a speed, the position stays in whole units here, unlike in kinds 1, 3 and 5.
void AppData::addParticle4(int x, int y, int z, int counter, int delay)
{
    particles.addElement(new NumArray<int>(6, 4, x, y, z, counter, delay));
}

// Has the same field layout as kind 1; only the leading kind differs.
void AppData::addParticle5(int x, int y, int z, float vx, float vy, float vz)
{
    particles.addElement(
        new NumArray<int>(8, 5, x * 100, y * 100, z * 100, 0, hundredths(vx), hundredths(vy), hundredths(vz)));
}
