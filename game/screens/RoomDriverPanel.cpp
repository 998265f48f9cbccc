// The driver panel across the bottom of the room: the selected group's
// driver and size, the garage capacity, the first mechanic and the team's
// Dozad Dovu corner.
#include <algorithm>

#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/surfaces/GamePad.h"
#include "engine/surfaces/GameView.h"
#include "game/data/AppData.h"
#include "game/data/EntryRecord.h"
#include "game/data/draw/SpriteBanks.h"
#include "game/screens/NameFit.h"
#include "game/screens/RoomForm.h"
#include "game/screens/RoomPainting.h"

using namespace roompaint;

namespace {

constexpr int kPlayerTeam = 0;
constexpr int kCharacterPose = 21;

constexpr int kRoomStrip = 0;
constexpr int kRoomNamePlate = 26;
constexpr int kRoomCapacityBlock = 27;
constexpr int kRoomPoints = 28;
// Half the width of the driver's picture (a head) left of the name, and a
// pixel.
constexpr int kPictureHalfWidth = 12;
constexpr int kRoomGroupBadges = 30;
constexpr int kRoomEnterSign = 36;
constexpr int kComCapacityDigits = 42;
constexpr int kComCountDigits = 21;
constexpr int kComPointDigits = 41;

// The first person of the table with the mechanic flag; -1 none.
int firstMechanic(AppData* data) {
    for (int i = 0; i < data->characters.length; ++i) {
        Character* p = data->characters.get(i);
        if (p != nullptr && p->hasFlag(Character::FLAG_MECHANIC)) return i;
    }
    return -1;
}

// The team's points in the entry's standings; 0 without a row.
int standingPoints(const EntryData* entry, int team) {
    if (entry == nullptr || entry->standings == nullptr) return 0;
    for (const std::vector<int>& row : entry->standings->teamRows)
        if (row.size() > 1 && row[0] == team) return row[1];
    return 0;
}

// The first series that can be entered now.
bool seriesOpen(const AppData* data) {
    for (int i = 0; i < data->entries.length; ++i) {
        const EntryData* e = data->entries.get(i);
        if (e != nullptr && e->kind == EntryData::SERIES && e->state != 0 && e->coolDown == 0) return true;
    }
    return false;
}

} // namespace

void RoomForm::drawDriverPanel(Graphics* g, int top) {
    const int w = logicalWidth();
    ResourceManager* room = appData->roomPack;
    const bool padsAtSides = (gamePad != nullptr ? gamePad : GamePad::getInstance())->getMode() == 2;
    const int pm = (gameView != nullptr ? gameView : GameView::getInstance())->getPadMargin();
    const int wp = std::max(w, 2 * pm + 240) - 2 * pm;
    const int px = padsAtSides ? pm : 0;
    const Group* group = recordAt(appData->groups, selectedGroup);
    const int driverId = group != nullptr ? group->getDriverId() : -1;
    const Character* driver = recordAt(appData->characters, driverId);

    drawStretched(g, room, kRoomStrip, 0, px, kInsetY + viewHeight - 22, wp);

    // Right: the garage capacity, the first mechanic and the group's size.
    const int r = padsAtSides ? pm - spritePart(room, kRoomPoints, 0).w + wp : wp - 81;
    const int a = 5 - spritePart(room, kRoomCapacityBlock, 0).w - px + r + (padsAtSides ? 8 : 0);
    const int c = a + px;
    drawCurrentFrame(g, room, kRoomCapacityBlock, c, top + 3);
    appData->drawCharacter(g, c + 8, top + 20, kCharacterPose, 0, firstMechanic(appData));
    appData->drawNumber(g, kComCapacityDigits, appData->getGarageCapacity(), c + 37, top + 11, 0, 1);
    appData->drawNumber(g, kComCountDigits, group != nullptr ? group->getMemberCount() : 0, c + 20, top + 7);

    // Left: the name plate with the driver, or the group's badge.
    drawStretched(g, room, kRoomNamePlate, 0, px, top, a);
    const int o = (a - spritePart(room, kRoomNamePlate, 0).w) / 2;
    const int shift = std::max(o, 0);
    if (appData->groups.length < 2) {
        if (driver != nullptr)
            appData->drawCharacter(g, px + 15 + shift, top + 20, kCharacterPose, 0, driverId);
    } else {
        drawSpriteFrame(g, room, kRoomGroupBadges, 2 * appData->getTeamColour(kPlayerTeam) + selectedGroup,
                        px + 4 + shift, top + 4);
    }
    // A name wider than the plate leaves it beside the picture is drawn
    // smaller.
    const String name = driver != nullptr ? driver->name : String("ﾄﾞﾗｲﾊﾞｰ不在");
    const int centre = px + 64 + o;
    Font* font = g->getFont();
    const int size = font != nullptr ? font->getSize() : 0;
    const int fitted = NameFit::sizeWithin(font, name, 2 * (centre - (px + 15 + shift + kPictureHalfWidth)));
    if (font != nullptr && fitted != size) font->setSize(fitted);
    g->setColor(255, 255, 0);
    g->drawOutlinedString(name, static_cast<float>(centre), static_cast<float>(top + 6), (51 << 16) | 255, 2);
    if (font != nullptr && font->getSize() != size) font->setSize(size);

    // The Dozad Dovu corner: the points in the series, or a sign that one
    // can be entered.
    const int series = gameValue(appData, GameInt::DOZAD_DOVU_ENTRY_ID, -1);
    const int sign = series == -1 ? kRoomEnterSign : kRoomPoints;
    const int x = padsAtSides ? pm - spritePart(room, sign, 0).w + 3 + wp : wp - 81;
    if (series == -1) {
        if (seriesOpen(appData)) drawCurrentFrame(g, room, kRoomEnterSign, x, top - 5);
    } else {
        drawCurrentFrame(g, room, kRoomPoints, x, top - 5);
        appData->drawNumber(g, kComPointDigits,
                            standingPoints(recordAt(appData->entries, series), kPlayerTeam), x + 76, top + 4,
                            0, 4);
    }
}
