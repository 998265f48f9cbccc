// A figure's action list: the sprite rows the painters hand to the draw
// queue each frame (the person, the car with its wheels, shadow, driver,
// exhaust and flag, the wreck), and the rectangle of its first row.
#include "game/data/Human.h"

#include <algorithm>

#include "game/data/AppData.h"
#include "game/data/CarData.h"
#include "game/data/Character.h"
#include "game/data/EngineHooks.h"
#include "game/data/Group.h"
#include "game/data/ItemData.h"
#include "game/data/PartsData.h"
#include "game/data/PartsTypeData.h"

namespace {

// Row kinds: which pack draws the row.
constexpr int kPersonRow = 1;
constexpr int kCarRow = 2;
constexpr int kRaceRow = 4;
constexpr int kCommonRow = 6;

// Banks of the person pack.
constexpr int kStanding = 1;
constexpr int kDriverSeat = 2;
constexpr int kMechanicPose = 8;
constexpr int kWorking = 14;
constexpr int kFinishing = 15;
// Banks of the car pack.
constexpr int kBody = 0;
constexpr int kWheels = 1;
constexpr int kShadow = 2;
constexpr int kTop = 3;
// Bank of the race pack and of the common pack.
constexpr int kExhaust = 10;
constexpr int kHeldIcons = 8;
constexpr int kExplosion = 54;
constexpr int kBurntCar = 55;
// The held icon of a body design.
constexpr int kBodyDesignIcon = 31;

constexpr int kBodyHasTop = 2;
constexpr int kBodyBounces = 4;

// Speed step of the wheels: the faster, the more often they turn.
int speedStep(float speed) {
    // The result is how many motion frames the wheels hold one picture: 1 from speed 8 up, 4 below
    // speed 3.
    if (speed >= 8) return 1;
    if (speed >= 6) return 2;
    if (speed >= 3) return 3;
    return 4;
}

template <typename T> T* recordAt(Ary<T>& list, int index) {
    return index >= 0 && index < list.length ? list.get(index) : nullptr;
}

bool odd(int v) {
    return v % 2 != 0;
}

// The sign of x for facing d in the facing table.
int facingSign(int d) {
    const std::vector<NumArray<int>>& table = AppData::facingTable;
    // A direction of -1, which waits for a fresh facing, or an empty table row counts as sign 1.
    if (d < 0 || static_cast<size_t>(d) >= table.size() || table[static_cast<size_t>(d)].length == 0)
        return 1;
    return table[static_cast<size_t>(d)].values[0];
}

// The icon a worker of crew holds (the part, the body design or the research
// item's icon) and how far it sits lower; false when the task shows none.
bool heldIcon(AppData* data, const Group& crew, int& icon, int& drop) {
    drop = 0;
    PartsData* part = nullptr;
    if (crew.task == Group::DEVELOP_PART) {
        PartsData* developed = recordAt(data->parts, crew.partIndex);
        if (developed == nullptr) return false;
        icon = developed->getIcon();
        part = developed;
    } else if (crew.task == Group::DESIGN_BODY) {
        icon = kBodyDesignIcon;
        drop = 2;
    } else if (crew.task == Group::RESEARCH) {
        ItemData* item = recordAt(data->items, crew.itemIndex);
        if (item == nullptr) return false;
        // A research item that yields no part shows its own icon, and drop stays 0.
        part = recordAt(data->parts, item->getResultPart());
        icon = part != nullptr ? part->getIcon() : item->icon;
    } else {
        return false;
    }
    if (part != nullptr) {
        const PartsTypeData* type = recordAt(data->partsTypes, part->typeId);
        if (type != nullptr) drop = type->imageSize;
    }
    return true;
}

} // namespace

bool Human::isAuraActive() const {
    if (driver == -1) return false;
    // A driver outside the people raises the list's range failure.
    const Character* c = AppData::getInstance()->characters.get(driver);
    return c != nullptr && c->activeAuraKind == RACE_AURA;
}

void Human::makeActionList(int ox, int oy) {
    AppData* data = AppData::getInstance();
    EngineHooks& hooks = engineHooks();
    originX = ox;
    originY = oy;
    pixelX = static_cast<int>(x);
    pixelY = static_cast<int>(y);
    // Screen y with the elevation taken off. Times 100 it becomes the depth, so offsets of a few
    // units order the rows of one figure without reaching the next pixel line. Larger depths lie
    // in front: at baseY 120 the body has 12000, its wheels 11999 and the driver 12003.
    const int baseY = oy + pixelY - elevation;
    ActionRow& row0 = actionRows[0];
    row0 = {kPersonRow, -1, baseY * 100, kStanding, motionFrame, ox + pixelX, baseY, 0, -1};
    Group* crew = recordAt(data->groups, group);

    if (kind == CAR_FIGURE) {
        const bool racing = data->map != nullptr;
        // In the room a car is hidden while its group still has work left on it; with no rows,
        // getSpriteRect answers null too.
        if (!racing && crew != nullptr &&
            (crew->task == Group::DEVELOP_CAR || crew->task == Group::SET_UP_PARTS) &&
            crew->work > crew->progress) {
            actionCount = 0;
            return;
        }
        if (motion == MOTION_GONE) {
            actionCount = 0;
            return;
        }
        if (wrecked) {
            int n = 0;
            // The burnt car appears from wreck frame 8 and takes row 0, which moves the blast to
            // row 1. Each blast picture lasts two frames, so wreck frame 9 shows the car and blast
            // picture 4, if the blast has that many.
            if (wreckFrames > 7) {
                row0[0] = kCommonRow;
                row0[3] = kBurntCar;
                row0[4] = 0;
                n = 1;
            }
            if (wreckFrames / 2 < hooks.getSebFrameCount(data->comPack, kExplosion)) {
                ActionRow blast = actionRows[0];
                blast[0] = kCommonRow;
                blast[3] = kExplosion;
                blast[4] = wreckFrames / 2;
                blast[2] = baseY * 100 + 100;
                blast[6] = baseY - 12;
                actionRows[static_cast<size_t>(n)] = blast;
                ++n;
            }
            actionCount = n;
            return;
        }
        row0[0] = kCarRow;
        row0[3] = kBody;
        row0[4] = direction;
        const int m = speedStep(speed);
        // Wheels and shadow are copied before row 0 is shifted, so the shadow stays on the ground
        // and a bouncing body moves against its wheels. Driver, exhaust and top are copied later
        // and follow the body.
        ActionRow& wheels = actionRows[1];
        wheels = row0;
        wheels[2] -= 1;
        wheels[3] = kWheels;
        // The second set of wheel pictures sits eight places on. At speed 6.5 m is 2, so motion
        // frames 0 and 1 use the first set, 2 and 3 the second.
        if (odd(motionFrame / m)) wheels[4] += 8;
        ActionRow& shadow = actionRows[2];
        shadow = row0;
        shadow[2] = 0;
        shadow[3] = kShadow;
        CarData* body = getCarData();
        // A car just handed to a group settles onto the floor.
        static constexpr int kSettle[] = {5, 6, 5, 4, 2};
        // showPercent 0 to 4 lifts body and wheels by 5, 6, 5, 4 and 2 pixels; from 5 on the car
        // rests. The -1 skips this in a race or without a group.
        const int settling = racing || crew == nullptr ? -1 : crew->showPercent;
        if (settling >= 0 && settling < 5) {
            row0[6] -= kSettle[settling];
            wheels[6] -= kSettle[settling];
        } else if (body != nullptr && body->hasFlag(kBodyBounces)) {
            // The body sits one pixel higher for every other stretch of 2 * k frames: 8 frames
            // when m is 1, 14 when m is 4.
            const int k = 3 + m;
            if (odd(motionFrame / (2 * k))) row0[6] -= 1;
        }
        // Body, wheels and shadow hold rows 0 to 2; the optional rows fill up from 3 and reach row
        // 5 at most, within ACTION_ROWS.
        int n = 3;
        if (driver != -1) {
            ActionRow& seat = actionRows[3];
            seat = row0;
            seat[0] = kPersonRow;
            seat[2] += 3;
            seat[3] = kDriverSeat;
            seat[4] = direction;
            if (body != nullptr) {
                const std::vector<int>& offset = body->getDriverOffset(direction);
                if (offset.size() >= 2) {
                    seat[5] += offset[0];
                    seat[6] += offset[1];
                }
            }
            n = 4;
        }
        const bool aura = isAuraActive();
        if (boostCount > 0 || aura) {
            ActionRow& exhaust = actionRows[static_cast<size_t>(n)];
            exhaust = row0;
            exhaust[0] = kRaceRow;
            exhaust[3] = kExhaust;
            exhaust[4] = direction * 4;
            exhaust[2] += direction >= 2 && direction <= 4 ? -2 : 3;
            // Each facing has four exhaust pictures. Up to u 1 the first shows, at 2 the second;
            // after that the aura or a boostValue above 29 alternates the third and fourth, a
            // smaller boost the first and fourth. Facing 3 with u 4 gives picture 14 or 12.
            const int u = aura ? auraFrames - 1 : boostCount - 1;
            if (u == 2) {
                exhaust[4] += 1;
            } else if (u > 2) {
                exhaust[4] += aura || boostValue > 29 ? 2 + u % 2 : 3 * (u % 2);
            }
            ++n;
        }
        if (body != nullptr && body->hasFlag(kBodyHasTop)) {
            ActionRow& top = actionRows[static_cast<size_t>(n)];
            top = row0;
            top[2] += 10;
            top[3] = kTop;
            ++n;
        }
        actionCount = n;
        return;
    }

    // A person.
    int bank = pose != -1 ? pose : kStanding;
    Character* person = getCharacter();
    const bool mechanic = person != nullptr && person->hasFlag(Character::FLAG_MECHANIC);
    if (motion == MOTION_POSE && mechanic) bank = kMechanicPose;
    int n = 1;
    if (motion == MOTION_WORKING) {
        const int task = crew != nullptr ? crew->task : Group::IDLE;
        const int stage = crew != nullptr ? crew->taskStage : -1;
        const bool finishing = stage >= 0 && task != Group::IDLE && task != Group::REPAIR;
        bank = finishing ? kFinishing : kWorking;
        if (finishing) row0[4] = stage;
        int icon = 0;
        int drop = 0;
        if (crew != nullptr && heldIcon(data, *crew, icon, drop)) {
            // The thing in hand, beside the person; a mechanic facing away
            // holds it behind, one facing the screen in front.
            ActionRow& held = actionRows[1];
            held = row0;
            held[0] = kCommonRow;
            // With the group as its owner this row is not bound to the figure by the painter,
            // unlike the rows left at -1.
            held[1] = group;
            held[3] = kHeldIcons;
            held[4] = icon;
            held[5] -= 8;
            held[6] += drop - 16;
            // This adds to the 8 pixels taken off above: with sign 1 the icon starts 3 pixels
            // right of the figure's point, with -1 19 pixels left. The 2000 is worth 20 pixel
            // lines of depth. A mechanic facing 0 or 2 keeps the place set above.
            if (!mechanic) {
                held[5] += 11 * facingSign(direction);
                held[6] += 2;
                held[2] += 2000;
            } else if (direction == 3) {
                held[5] += 11 * facingSign(3);
                held[6] -= 6;
                held[2] -= 1;
            } else if (direction == 1) {
                held[5] += 11 * facingSign(1);
                held[6] -= 2;
                held[2] += 2000;
            }
            held[8] = 1;
            n = 2;
        }
    }
    row0[3] = bank;
    int ticks = 1;
    // The bank's second table value is the number of frames per picture, held to at least 1
    // because it divides below.
    if (bank >= 0 && static_cast<size_t>(bank) < AppData::bodyAnimTable.size() &&
        AppData::bodyAnimTable[static_cast<size_t>(bank)].values.size() > 1)
        ticks = std::max(AppData::bodyAnimTable[static_cast<size_t>(bank)].values.at(1), 1);
    const int step = row0[4] / ticks;
    const int frames = hooks.getSebFrameCount(data->bodyPack, bank);
    if (bank == kWorking) {
        // The working bank is read as two pictures per facing: step 5 at facing 3 gives 7. A
        // facing of -1 comes out negative and is caught below.
        row0[4] = step % 2 + 2 * direction;
    } else {
        row0[4] = frames > 0 ? step % frames : 0;
    }
    // A picture number out of range, or a bank without pictures, leaves before evaluateSeb is
    // asked; the rows still count, and the anchor keeps its former place.
    if (row0[4] < 0 || row0[4] >= frames) {
        actionCount = n;
        return;
    }
    for (const SebTrackState& part : hooks.evaluateSeb(data->bodyPack, bank, row0[4])) {
        if (part.kind == 0 || part.kind == 1) {
            // Taking ox and oy off again makes the anchor independent of the screen origin. The
            // first part of kind 0 or 1 alone decides: pixelX 40, offset -8 and width 16 give 40.
            anchorX = (row0[5] - ox) + part.offsetX + part.width / 2;
            anchorY = row0[6] + part.offsetY - 6 + part.height / 2 - oy;
            break;
        }
    }
    actionCount = n;
}

// Works on the rows of the last makeActionList call. The answer points into this figure, so the
// next successful call overwrites it and it ends with the figure.
const std::array<int, 4>* Human::getSpriteRect() {
    if (actionCount <= 0) return nullptr;
    AppData* data = AppData::getInstance();
    const ActionRow& row = actionRows[0];
    ResourceManager* pack = nullptr;
    switch (row[0]) {
    case kPersonRow:
        pack = data->bodyPack;
        break;
    case kCarRow:
        pack = data->vehiclePack;
        break;
    case kRaceRow:
        pack = data->racePack;
        break;
    case kCommonRow:
        pack = data->comPack;
        break;
    default:
        return nullptr;
    }
    std::array<int, 4> bounds{};
    if (!engineHooks().getSebFrameBounds(pack, row[3], row[4], bounds)) return nullptr;
    // The bounds are relative to the row's point: a row at (140, 90) with bounds -8, -24, 16, 24
    // gives 132, 66, 16, 24.
    spriteRect = {row[5] + bounds[0], row[6] + bounds[1], bounds[2], bounds[3]};
    return &spriteRect;
}
