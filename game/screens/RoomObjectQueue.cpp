// What the room draws by depth: the groups' gauges, the figures with their
// marks and labels, the championship countdown signs, the furniture and the
// effects, queued on layer 0; and the work-spot buttons.
#include <algorithm>
#include <climits>
#include <vector>

#include "engine/graphics/Graphics.h"
#include "engine/surfaces/GameView.h"
#include "game/data/AppData.h"
#include "game/screens/RoomForm.h"
#include "game/screens/RoomPainting.h"

using namespace roompaint;

namespace {


constexpr int kLayer = 0;
// Fills the third argument of addDrawCommand when a command has no figure index, fraction or group
// index to carry there.
constexpr int kNone = -1;
// Labels and balloons sit above everything at their row.
constexpr int kLabelDepth = 50000000;
// Depths are mostly y * 100, so 4000 moves a balloon in front of things standing up to 40 pixels
// lower, far less than a label gets.
constexpr int kMarkDepth = 4000;
constexpr int kMarkSeb = 30;

// Design banks: 0 one track per work spot, 1 the furniture in pairs.
constexpr int kDesignSpots = 0;
constexpr int kDesignFurniture = 1;
// Room banks.
constexpr int kRoomGauge = 6;
constexpr int kRoomWorkBar = 20;
constexpr int kRoomWorkSteps = 21;
constexpr int kRoomSpotCursor = 25;
constexpr int kRoomCountdown = 29;
constexpr int kRoomTaskIcon = 35;
// Common banks.
constexpr int kComPartIcons = 8;
constexpr int kComWeeks = 23;

// numerator x 1000 / denominator within 0 to 1000; 0 for a denominator
// below 1.
int thousandths(long long numerator, long long denominator) {
    // This also keeps the division below from dividing by zero. The product is taken in long long,
    // since a numerator above about two million would overflow an int once multiplied by 1000. 30
    // of 120 gives 250.
    if (denominator < 1) return 0;
    return static_cast<int>(std::clamp<long long>(numerator * 1000 / denominator, 0, 1000));
}

// Picks the frame of the kRoomTaskIcon bank; a task without a case of its own gets frame 3.
int taskIcon(int task) {
    switch (task) {
    case Group::DEVELOP_CAR:
    case Group::SET_UP_PARTS:
        return 0;
    case Group::REPAIR:
        return 1;
    case Group::DESIGN_BODY:
    case Group::DEVELOP_PART:
        return 2;
    default:
        return 3;
    }
}

// A step of a new car's build raises its bar by this much.
int workStepLift(int value) {
    // Negative values move the bar up, and the lift does not fall evenly: 1 and 2 give 3 pixels, 3
    // and 4 give 4, 5 and 6 give 2, and from 7 the bar rests in place. The caller stops at a zero
    // flag, so 0 does not reach this function from there.
    if (value >= 7) return 0;
    if (value >= 5) return -2;
    if (value >= 3) return -4;
    return -3;
}

struct Point {
    int x = 0;
    int y = 0;
};

// Figures stand at fractional positions. Cutting them to whole pixels once keeps a figure's
// gauges, marks and depth in step with each other.
Point truncated(const Human* h) { return {static_cast<int>(h->x), static_cast<int>(h->y)}; }

} // namespace

// Fills the draw queue instead of painting: each piece goes in with a depth key, mostly its y *
// 100, so pieces lower in the room cover those behind them. It also changes state, as it binds
// action rows to their figures and ages the mark2 labels, so an extra call in the same frame would
// shorten those labels.
void RoomForm::queueRoomObjects(Graphics* g) {
    AppData* data = appData;
    ResourceManager* design = data->designPack;
    const int groupCount = data->groups.length;
    // Gives the offset of a work spot's track in frame 0; a missing track gives 0, 0, because
    // SpritePart starts out zeroed.
    auto spot = [design](int track) {
        const SpritePart part = spritePart(design, kDesignSpots, 0, track);
        return Point{part.x, part.y};
    };

    // Work groups at work: the progress gauge and the task's icon over the
    // group's anchor.
    for (int gi = 0; gi < groupCount; ++gi) {
        Group* group = data->groups.get(gi);
        if (group == nullptr || group->task == Group::IDLE) continue;
        // A group that has a driver looks only for that figure. If it is not found, the gauge goes
        // to the work spot and the members are not searched.
        const Human* anchor = group->driverId != -1 ? data->findPersonFigure(group->driverId) : nullptr;
        if (group->driverId == -1) {
            // The topmost member; the earlier one on a tie.
            for (int m = 0; m < group->members.size(); ++m) {
                const Human* h = data->findPersonFigure(group->members.elementAt(m)->value);
                // Comparing whole pixels with a strict "less than" keeps the earlier member when
                // two stand in the same row.
                if (h != nullptr && (anchor == nullptr || static_cast<int>(h->y) < static_cast<int>(anchor->y)))
                    anchor = h;
            }
        }
        Point a;
        if (anchor != nullptr) {
            a = truncated(anchor);
            a.x += kInsetX;
            a.y += kInsetY;
        } else {
            // Without a figure to hang on, the gauge uses the track with the group's own index.
            a = spot(gi);
            a.x += kInsetX - 1;
            a.y += kInsetY + 18;
        }
        a.y += 2;
        // The extra 2000 sorts the gauge as if it stood 20 pixels lower. For an anchor at y 60,
        // a.y is 60 + 23 + 2 = 85 and the key is 10500.
        const int key = a.y * 100 + 2000;

        int progress = 0;
        if (group->task == Group::REPAIR) {
            // The parameter is the car's full durability. With one taken off, 99 of 100 already
            // fills the gauge: 99 * 1000 / 99 is 1000. A repair without a car stays at 0.
            if (group->car != nullptr)
                progress = thousandths(group->car->durability, group->car->getParam(3) - 1LL);
        } else {
            // The inner max keeps the denominator at 1 or more when work is 0 or 1. Progress 30 of
            // work 121 gives 30 * 1000 / 120 = 250.
            progress = thousandths(group->progress, std::max(group->work - 1LL, 1LL));
        }
        // Frame 8 goes in whole and frame 9 at the same place, cropped by progress, which travels
        // in the argument that other commands use for an owner.
        data->addDrawCommand(kLayer, AppData::DRAW_ROOM_BANK, kNone, key + 1, kRoomGauge, 8, a.x - 25, a.y - 42);
        data->addDrawCommand(kLayer, AppData::DRAW_ROOM_BANK_CROPPED, progress, key + 1, kRoomGauge, 9, a.x - 25,
                             a.y - 42);
        data->addDrawCommand(kLayer, AppData::DRAW_ROOM_BANK, kNone, key + 2, kRoomTaskIcon, taskIcon(group->task),
                             a.x + 25, a.y - 39);
        if (group->task == Group::SET_UP_PARTS && group->car != nullptr) {
            // The part whose set-up is waiting.
            for (const std::vector<int>& slot : group->car->parts) {
                // Passes over slots that are empty, hold no part, or have a nonzero fifth value; a
                // slot with four values or fewer counts as waiting. The first slot left ends the
                // search, even when its part has no record.
                if (slot.empty() || slot[0] == -1 || (slot.size() > 4 && slot[4] != 0)) continue;
                PartsData* part = recordAt(data->parts, slot[0]);
                if (part != nullptr && part->getPartsType() != nullptr)
                    data->addDrawCommand(kLayer, AppData::DRAW_COMMON_BANK, kNone, key + 2, kComPartIcons,
                                         part->getIcon(), a.x - 30, a.y - 55);
                break;
            }
        }
    }

    // The figures, with their labels, marks and gauges.
    const int dim = data->isNightDrawingEnabled() && data->isNight() ? 1 : 0;
    for (int i = 0; i < data->humans.size(); ++i) {
        Human* h = data->humans.elementAt(i);
        // A figure that is not drawn is skipped whole, so its mark2 label does not age either.
        if (h == nullptr || !h->drawn) continue;
        for (int k = 0; k < h->actionCount; ++k) {
            std::array<int, 9>& r = h->actionRows[static_cast<size_t>(k)];
            // A row without an owner is bound to its figure from now on.
            if (r[1] == -1) r[1] = i;
            // Column 7 of the row is not used: dim takes its place, which is 1 only at night with
            // night drawing enabled.
            data->addDrawCommand(kLayer, r[0], r[1], r[2], r[3], r[4], r[5], r[6], dim, r[8]);
        }
        const Point p = truncated(h);
        // Marks follow the depth of the figure's first action row, so they stay with it when that
        // row is sorted by something other than y.
        const int depth = h->actionCount > 0 ? h->actionRows[0][2] : p.y * 100;

        if (h->mark2Kind != -1) {
            data->addDrawCommand(kLayer, AppData::DRAW_POPUP_LABEL, i, depth + kLabelDepth, kMarkSeb,
                                 h->mark2Kind, kInsetX + h->anchorX, kInsetY + h->anchorY - 6, 0,
                                 h->mark2Elapsed);
            // The count goes up after the label is queued: with mark2Frames 30 and a start at 0,
            // it is queued for 0 to 29 and then cleared. While it lasts, the ordinary mark below
            // is held back.
            if (++h->mark2Elapsed >= h->mark2Frames) h->mark2Kind = -1;
        } else if (h->markKind != -1 && h->markDelay <= 0 && h->markValue <= 0 && state == 0) {
            // Kinds 6 and 14 to 19 are balloons placed by the figure's position and given
            // markElapsed as their frame. The others are labels at the anchor point, which pass
            // the kind and the elapsed count separately.
            if (h->markKind == 6 || (h->markKind >= 14 && h->markKind <= 19)) {
                data->addDrawCommand(
                    kLayer, h->markKind == 6 ? AppData::DRAW_NUMBER_BALLOON : AppData::DRAW_LABEL_BALLOON, i,
                    depth + kMarkDepth, kMarkSeb, h->markElapsed, kInsetX + p.x, kInsetY + p.y);
            } else {
                data->addDrawCommand(kLayer, AppData::DRAW_POPUP_LABEL, i, depth + kLabelDepth, kMarkSeb,
                                     h->markKind, kInsetX + h->anchorX, kInsetY + h->anchorY - 6, 0,
                                     h->markElapsed);
            }
        }

        Character* person = h->getCharacter();
        if (person != nullptr && person->hasFlag(Character::FLAG_DRIVER) &&
            person->auraCharge < Character::AURA_FULL) {
            // The driver's aura charging.
            const int fraction = thousandths(person->auraCharge, Character::AURA_FULL - 1LL);
            data->addDrawCommand(kLayer, AppData::DRAW_ROOM_BANK, i, depth + 1, kRoomGauge, 2, kInsetX - 12 + p.x,
                                 kInsetY - 32 + p.y);
            data->addDrawCommand(kLayer, AppData::DRAW_ROOM_BANK_CROPPED, fraction, depth + 1, kRoomGauge, 3,
                                 kInsetX - 12 + p.x, kInsetY - 32 + p.y);
        }

        if (h->kind == 1) {
            Group* group = recordAt(data->groups, h->group);
            Car* car = group != nullptr ? group->car : nullptr;
            // This continue ends the work on the figure, so a step that must run for all figures
            // has to be placed before this block.
            if (car == nullptr || (car->state != Car::UNDER_DEVELOPMENT && car->state != Car::SETTING_UP)) continue;
            // Once progress reaches work the bar and its steps go, while the group panel below is
            // still queued.
            if (group->progress < group->work) {
                const int x0 = kInsetX - 2 + p.x;
                const int y0 = kInsetY - 1 + p.y;
                data->addDrawCommand(kLayer, AppData::DRAW_ROOM_BANK, kNone, y0 * 100, kRoomWorkBar, 0, x0, y0);
                // The first zero flag ends the row of steps: flags 3, 5, 0, 2 draw two steps,
                // lifted by 4 and 2 pixels. Adding e to the depth sorts later steps over earlier
                // ones.
                for (size_t e = 0; e < group->phaseFlags.size() && group->phaseFlags[e] != 0; ++e) {
                    data->addDrawCommand(kLayer, AppData::DRAW_ROOM_BANK, kNone, y0 * 100 + static_cast<int>(e),
                                         kRoomWorkSteps, static_cast<int>(e), x0,
                                         y0 + workStepLift(group->phaseFlags[e]));
                }
            }
            data->addDrawCommand(kLayer, AppData::DRAW_GROUP_PANEL, group->index, (kInsetY + p.y) * 100, kNone, 0,
                                 kInsetX - 12 + p.x, kInsetY + p.y - 45);
        }
    }

    // The weeks left until the next race of each championship entered.
    const int garageLevel = gameValue(data, GameInt::GARAGE_LEVEL);
    const Point t0 = spot(0);
    const Point t1 = spot(1);
    // A championship not entered gives -1, for which recordAt answers null, so its sign is
    // skipped.
    const int entered[2] = {gameValue(data, GameInt::SINGLE_ENTRY_ID, -1),
                            gameValue(data, GameInt::DOZAD_DOVU_ENTRY_ID, -1)};
    for (int k = 0; k < 2; ++k) {
        EntryData* entry = recordAt(data->entries, entered[k]);
        if (entry == nullptr) continue;
        int next = entry->raceIndex;
        // While a race result is held for this championship, its current race counts as run. With
        // raceIndex 4 of 5 races, next becomes 5 and the sign disappears.
        if (gameValue(data, GameInt::LAST_RACE_RESULT, -1) != -1 &&
            gameValue(data, GameInt::RACE_ENTRY_INDEX, -1) == entered[k])
            ++next;
        if (next < 0 || static_cast<size_t>(next) >= entry->races.size()) continue;
        const std::vector<int>* race = entry->raceIndex >= 0 && static_cast<size_t>(entry->raceIndex) <
                                                                    entry->races.size()
                                           ? &entry->races[static_cast<size_t>(entry->raceIndex)]
                                           : nullptr;
        const int weeks = (race != nullptr && race->size() > 1 ? (*race)[1] : 0) - entry->weekCount;
        const bool series = k == 1;
        Point at;
        // At garage level 0 both signs hang off the first work spot. From level 1 the series sign
        // moves to the second spot, and level 2 lifts both by 10 pixels.
        if (garageLevel == 0) {
            at = series ? Point{kInsetX - 77 + t0.x, kInsetY - 12 + t0.y} : Point{kInsetX + 78 + t0.x, kInsetY + 20 + t0.y};
        } else {
            at = series ? Point{kInsetX + 54 + t1.x, kInsetY - 20 + t1.y} : Point{kInsetX + 54 + t0.x, kInsetY - 25 + t0.y};
            if (garageLevel == 2) at.y -= 10;
        }
        data->addDrawCommand(kLayer, AppData::DRAW_ROOM_BANK, kNone, at.y * 100, kRoomCountdown, (roomTick / 12) % 2,
                             at.x, at.y);
        // Changes on the same ticks as the sign's two frames: for ticks 12 to 23 of each 24 the
        // sign shows frame 1 and the number sits one pixel lower.
        const int bob = roomTick % 24 >= 12 ? 1 : 0;
        const int dx = isEnglish() ? -12 : 0;
        const int dy = isEnglish() ? -11 : 0;
        // The number of weeks is itself the frame to draw, and the extra 1 in the depth puts it
        // over its sign.
        data->addDrawCommand(kLayer, AppData::DRAW_COMMON_BANK, kNone, at.y * 100 + 1, kComWeeks, weeks,
                             at.x - 10 + dx, at.y - 40 + bob + dy);
    }

    // The work spots: a cursor on the chosen one for a while, and a button
    // on each; with one group a touch anywhere.
    if (groupCount >= 2) {
        const Point s = spot(selectedGroup);
        // Depth 0 sorts the cursor beneath whatever stands at a positive y. The age is only read
        // here, not advanced.
        if (selectionAge < 80) {
            const int frames = bankFrames(data->roomPack, kRoomSpotCursor);
            data->addDrawCommand(kLayer, AppData::DRAW_ROOM_BANK, kNone, 0, kRoomSpotCursor,
                                 frames > 0 ? (roomTick / 6) % frames : 0, kInsetX - 1 + s.x, kInsetY + 13 + s.y);
        }
        // The buttons take their place and size from frame 0, so they do not shift while the
        // cursor animates.
        const SpritePart c = spritePart(data->roomPack, kRoomSpotCursor, 0);
        setDesignOrigin(g, true);
        for (int b = 0; b < 2; ++b) {
            const Point tb = spot(b);
            // The low part of the button's code is the index of the work spot.
            GameView::addButton(g, 3, kInsetX - 1 + c.x + tb.x, kInsetY + 13 + c.y + tb.y, c.w, c.h, 0x20000 + b);
        }
        g->setOrigin(0, 0);
    } else {
        GameView::addScreenButton(4);
    }

    // The furniture: in each pair of tracks the first gives the depth of the
    // second, the picture.
    const int furnitureTracks = trackCount(design, kDesignFurniture);
    // The bound leaves out a last track without a partner: five tracks give the pairs 0, 1 and 2,
    // 3.
    for (int t = 0; t + 1 < furnitureTracks; t += 2) {
        const SpritePart depthTrack = spritePart(design, kDesignFurniture, 0, t);
        // Only the depth comes from the first track: at y 40 it gives (23 + 40) * 100 = 6300. The
        // picture is placed by the second track's own offset.
        data->addDrawCommand(kLayer, AppData::DRAW_DESIGN_BANK, kNone, (kInsetY + depthTrack.y) * 100,
                             kDesignFurniture, 0, kInsetX, kInsetY, 0, t + 1);
    }

    data->queueEffects(kInsetX, kInsetY, {kInsetX, kInsetY, viewWidth, viewHeight});
}
