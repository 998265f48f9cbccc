// The layered draw queue of the room and race scenes and the effect
// particles that feed it.
#include "game/data/AppData.h"

#include "engine/gl/RectIntersects.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Seb.h"
#include "engine/resources/ResourceManager.h"
#include "core/Easing.h"
#include "game/data/RoomScreen.h"
#include "game/data/draw/SpriteBanks.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Slots a full layer gains at once. How many are in use is counted apart in drawQueueCounts.
const int GROWTH = 100;
const int DIMMED = 1;
const int DIM_ALPHA = 96;

// Positions within a queued command, in the order addDrawCommand fills them; the two must change
// together.
enum Field { KIND = 0, SUBJECT = 1, DEPTH = 2, BANK = 3, FRAME = 4, X = 5, Y = 6, FLAGS = 7, TRACK = 8 };

// The plain state is the one drawQueue puts back after a dimmed command.
bool isPlain(const Graphics* g)
{
    return g->getRenderMode() == 0 && g->getRenderSrc() == 255;
}

} // namespace

void AppData::clearDrawQueue()
{
    // Only the counts go to 0. The old commands stay in place until overwritten, so the layers
    // keep their memory.
    std::fill(drawQueueCounts.begin(), drawQueueCounts.end(), 0);
}

void AppData::addDrawCommand(
    int layer, int kind, int subject, int depth, int bank, int frame, int x, int y, int flags, int extra)
{
    std::vector<DrawCommand>& commands = drawLayers.at(static_cast<size_t>(layer));
    int& count = drawQueueCounts.at(static_cast<size_t>(layer));
    if (static_cast<size_t>(count) >= commands.size()) {
        commands.resize(commands.size() + GROWTH, DrawCommand{});
    }
    commands[static_cast<size_t>(count)] = {kind, subject, depth, bank, frame, x, y, flags, extra};
    ++count;
}

void AppData::sortDrawQueue(int layer)
{
    // Insertion by binary search: stable, in place, and next to nothing for
    // a scene queued almost in order.
    std::vector<DrawCommand>& commands = drawLayers.at(static_cast<size_t>(layer));
    const auto begin = commands.begin();
    // The range ends at the count, not at the vector's end, as the slots beyond it hold blank or
    // old commands.
    const auto end = begin + drawQueueCounts.at(static_cast<size_t>(layer));
    for (auto it = begin; it != end; ++it) {
        // upper_bound lands behind equal depths, which keeps them in queue order. With depths 5,
        // 9, 5 the last one goes to place 1, after the first 5 and before the 9.
        const auto at = std::upper_bound(
            begin, it, *it, [](const DrawCommand& a, const DrawCommand& b) { return a[DEPTH] < b[DEPTH]; });
        if (at != it) {
            // Brings the command down to its place and shifts those in between up by one.
            std::rotate(at, it, it + 1);
        }
    }
}

void AppData::drawQueue(Graphics* g, int layer, int kindMask)
{
    const bool plain = isPlain(g);
    const int allObjectTracks = gameRecord != nullptr ? gameRecord->ints.at(GameInt::SCREEN_MODE) : 0;
    const std::vector<DrawCommand>& commands = drawLayers.at(static_cast<size_t>(layer));
    const int count = drawQueueCounts.at(static_cast<size_t>(layer));
    for (int i = 0; i < count; ++i) {
        const DrawCommand c = commands[static_cast<size_t>(i)];
        const int kind = c[KIND];
        // Bit k of the mask admits kind k, so a mask of 6 draws kinds 1 and 2. The range test
        // comes first because shifting by a negative or too large amount is undefined.
        if (kind < 0 || kind > 30 || ((kindMask >> kind) & 1) == 0) {
            continue;
        }
        const bool dimmed = (c[FLAGS] & DIMMED) != 0;
        if (dimmed) {
            // Dimming sets a blend of its own and then restores the plain one, which would wipe
            // out a blend the caller had set. Under such a blend the dimmed commands are left out.
            if (!plain) {
                continue;
            }
            g->setRenderMode(1, DIM_ALPHA, 255 - DIM_ALPHA);
        }
        drawCommand(g, layer, c, allObjectTracks == 1);
        if (dimmed) {
            g->setRenderMode(0, 255, 0);
        }
    }
}

// What the subject means depends on the kind: an index into the people or the groups, a map
// object's number, or a value handed on for the cropped bank. An index that leads to no person or
// group draws nothing.
void AppData::drawCommand(Graphics* g, int layer, const DrawCommand& c, bool allObjectTracks)
{
    const int bank = c[BANK];
    const int frame = c[FRAME];
    const int x = c[X];
    const int y = c[Y];
    const int track = c[TRACK];
    auto figure = [this](int index) -> Human* {
        return index >= 0 && index < humans.size() ? humans.elementAt(index) : nullptr;
    };
    // A chip bank number packs two values: 3012 is bank 12 of pack 3. The callers take the bank
    // with % 1000, and a slot outside the list gives null.
    auto chipPack = [this](int id) -> ResourceManager* {
        const int slot = id / 1000;
        return slot >= 0 && static_cast<size_t>(slot) < chipPacks.size() ? chipPacks[static_cast<size_t>(slot)]
                                                                          : nullptr;
    };

    switch (c[KIND]) {
    case DRAW_POPUP_LABEL:
        drawPopupLabel(g, x, y, frame, track);
        break;
    case DRAW_DRIVER: {
        Human* h = figure(c[SUBJECT]);
        if (h == nullptr) {
            break;
        }
        // Only people of kind 1 are drawn through their driver's record, which supplies the team
        // colour; the others take the common figure path.
        if (h->kind != 1) {
            drawHumanFigure(g, x, y, bank, frame, h);
            break;
        }
        Character* driver = h->driver >= 0 && h->driver < characters.length ? characters.get(h->driver) : nullptr;
        if (driver == nullptr) {
            break;
        }
        const int flags = h->drawFlags | (driver->state != 5 ? 0x10 : 0);
        drawFigureLayer(g, x, y, bank, frame, h->driver, flags, -1, getTeamColour(driver->team), h->option);
        break;
    }
    case DRAW_FIGURE:
        if (Human* h = figure(c[SUBJECT])) {
            drawHumanFigure(g, x, y, bank, frame, h);
        }
        break;
    case DRAW_MAP_OBJECT: {
        ResourceManager* pack = chipPack(bank);
        const int sebBank = bank % 1000;
        const int subject = c[SUBJECT];
        // Object 120003 belongs to model 12. The -1 for no object needs its own test, since -1 /
        // 10000 truncates to 0 and would pass as model 0.
        const int model = subject / 10000;
        const ChipModel* chip =
            subject != -1 && model >= 0 && model < chips.length ? chips.get(model) : nullptr;
        // The frame's own track list applies when the command names no track, the layer is neither
        // 2 nor 3, the game record's screen mode isn't 1 and the chip has rows for this frame. In
        // other cases one call draws with the command's track.
        const bool ownTracks = track == -1 && layer != 2 && layer != 3 && !allObjectTracks && chip != nullptr &&
            frame >= 0 && static_cast<size_t>(frame) < chip->frameLayers.size() &&
            !chip->frameLayers[static_cast<size_t>(frame)].empty();
        if (ownTracks) {
            for (const std::vector<int>& row : chip->frameLayers[static_cast<size_t>(frame)]) {
                drawSpriteFrame(g, pack, sebBank, frame, x, y, row.empty() ? -1 : row[0]);
            }
        } else {
            drawSpriteFrame(g, pack, sebBank, frame, x, y, track);
        }
        break;
    }
    case DRAW_RACE_BANK:
        drawSpriteFrame(g, racePack, bank, frame, x, y, track);
        break;
    case DRAW_ROOM_BANK:
        drawSpriteFrame(g, roomPack, bank, frame, x, y, track);
        break;
    case DRAW_COMMON_BANK:
        drawSpriteFrame(g, comPack, bank, frame, x, y, track);
        break;
    case DRAW_CHIP_BANK:
        drawSpriteFrame(g, chipPack(bank), bank % 1000, frame, x, y);
        break;
    case DRAW_GROUP_PANEL: {
        const int g0 = c[SUBJECT];
        Group* group = g0 >= 0 && g0 < groups.length ? groups.get(g0) : nullptr;
        // The values come from the car and the panel from the room, so the background isn't drawn
        // either when one is lacking.
        if (group == nullptr || group->car == nullptr || roomForm == nullptr) {
            break;
        }
        drawSpriteFrame(g, roomPack, 34, 0, x, y);
        RoomScreen::GroupPanel& panel = roomForm->groupPanel(g0);
        for (int k = 0; k < 3; ++k) {
            int& value = panel.values[static_cast<size_t>(k)];
            // The reference stores the value back into the panel, so the car is asked once and its
            // later changes don't show until the panel is set afresh. A parameter that really is 0
            // is read again at each draw.
            if (value == 0) {
                value = group->car->getParam(k);
            }
            drawNumber(g, 57, value, x + 13, y - 54 + 12 * k, 0, 4);
        }
        for (int k = 0; k < 3; ++k) {
            const int change = panel.changes[static_cast<size_t>(k)];
            if (change != 0) {
                // The sign picks the bank and the number shows the size. The absolute value is
                // taken in long long because the lowest int has no positive counterpart.
                drawNumber(g, change > 0 ? 24 : 25, String(";"), std::abs(static_cast<long long>(change)), String(""),
                    x + 11 + ease(0, 4, 5, panel.timers[static_cast<size_t>(k)], 80), y - 55 + 12 * k, 0);
            }
        }
        break;
    }
    case DRAW_ROOM_BANK_CROPPED:
        // Tested here because the call takes the address of the pack's images.
        if (roomPack != nullptr) {
            drawSebPartial(g, x, y, spriteBank(roomPack, bank), &roomPack->images, frame, c[SUBJECT], 1000);
        }
        break;
    case DRAW_DESIGN_BANK:
        drawSpriteFrame(g, designPack, bank, frame, x, y, track);
        break;
    case DRAW_NUMBER_BALLOON:
    case DRAW_LABEL_BALLOON: {
        Human* h = figure(c[SUBJECT]);
        if (h == nullptr) {
            break;
        }
        // The frame field carries the balloon's age. Up to tick 19 bank 53 is shown alone, from 20
        // to 24 nothing, and from 25 on the balloon with its number.
        const int tick = frame;
        const int y1 = y - 25 + ease(3, 0, 4, tick, 0);
        if (tick <= 19) {
            drawCurrentFrame(g, comPack, 53, x, y1 - 2);
            break;
        }
        if (tick <= 24) {
            break;
        }
        // The second offset counts from tick 25, so the balloon's movement starts anew when it
        // appears.
        const int y2 = y1 + ease(3, 0, 4, tick - 25, 0);
        // Entry 0 of the balloon list is the label and entry 1 the number; a list too short shows
        // 0.
        const int shown = h->balloon.size() > 1 ? h->balloon[1] : 0;
        if (c[KIND] == DRAW_NUMBER_BALLOON) {
            drawLabelBox(g, x, y2, 30);
            drawCurrentFrame(g, comPack, 45, x - 17, y2 - 16);
            // Numbers above 9 start 4 pixels further left to stay centred: 7 is drawn at x + 5, 12
            // at x + 1.
            drawNumber(g, 44, shown, shown > 9 ? x + 1 : x + 5, y2 - 14, 2);
            drawCurrentFrame(g, comPack, 52, x + 5, y2 - 22);
        } else {
            drawPopupLabel(g, x, y2, h->balloon.empty() ? 0 : h->balloon[0], tick);
            drawNumber(g, 24, String(";"), shown, String(""), x + 5, y2 - 16, 1);
        }
        break;
    }
    default:
        break;
    }
}

void AppData::drawCurrentFrame(Graphics* g, ResourceManager* pack, int bank, int x, int y)
{
    if (Seb* seb = spriteBank(pack, bank)) {
        seb->draw(g, static_cast<float>(x), static_cast<float>(y), &pack->images);
    }
}

namespace {

// The bank a particle kind shows: {pack, bank}.
struct ParticleLook {
    ResourceManager* pack;
    int bank;
};

// stepEffects uses this to learn how long a particle lasts and queueEffects to learn what to draw,
// so both follow the same bank. Kind 2 and numbers outside 0 to 5 have no look, and both functions
// pass over them.
ParticleLook lookOf(const AppData& app, int kind)
{
    switch (kind) {
    case 0:
        return {app.racePack, 6};
    case 1:
        return {app.comPack, 47};
    case 3:
        return {app.comPack, 55};
    case 4:
        return {app.roomPack, 32};
    case 5:
        return {app.racePack, 19};
    default:
        return {nullptr, -1};
    }
}

int framesOf(const ParticleLook& look)
{
    return std::max(spriteFrameCount(look.pack, look.bank), 0);
}

// a * 75 / 100, truncated toward zero, without overflowing.
int slowed(int a)
{
    return static_cast<int>(static_cast<long long>(a) * 75 / 100);
}

} // namespace

void AppData::stepEffects()
{
    // Runs backwards because removing an entry shifts the later ones down; those have been stepped
    // already, so none is missed.
    for (int i = particles.size() - 1; i >= 0; --i) {
        NumArray<int>* record = particles.elementAt(i);
        std::vector<int>& p = record->values;
        const int kind = p.empty() ? -1 : p[0];
        // The highest field each kind touches decides the length it needs; a shorter record is
        // passed over before it is indexed.
        const size_t fields = kind == 0 ? 5 : kind == 4 ? 6 : kind == 3 ? 9 : 8;
        if (kind < 0 || kind == 2 || kind > 5 || p.size() < fields) {
            // Not a particle record: left as it is.
            continue;
        }
        bool finished = false;
        switch (kind) {
        case 0:
            // One frame a step. A counter that starts below 0 acts as a delay, since queueEffects
            // shows nothing until it reaches 0.
            finished = ++p[4] >= framesOf(lookOf(*this, 0));
            break;
        case 1:
        case 5:
            // Fields 1 to 3 are the position and 5 to 7 the speed along each axis, in hundredths
            // of a pixel; field 4 between them is the counter.
            for (size_t k = 1; k <= 3; ++k) {
                p[k] += p[k + 4];
            }
            // Only the two ground speeds fade, after the move: 100 becomes 75, then 56, then 42.
            // The height speed in field 7 stays as it is.
            p[5] = slowed(p[5]);
            p[6] = slowed(p[6]);
            // Halving the counter holds each frame for two steps, so 8 frames last 16 steps from a
            // counter of 0.
            finished = ++p[4] / 2 >= framesOf(lookOf(*this, kind));
            break;
        case 3:
            for (size_t k = 1; k <= 3; ++k) {
                // The speeds sit one place further on than in kinds 1 and 5, because field 5 holds
                // the picture here.
                p[k] += p[k + 5];
            }
            // Gravity, applied after the move: a height speed of 600 raises the particle by 600,
            // 400 and 200, holds it for a step and then brings it down.
            p[8] -= 200;
            // Ends on the twelfth step from 0, whatever frames the bank has.
            finished = ++p[4] > 11;
            break;
        case 4:
            // Field 5 is a starting delay. The counter stands still while it runs, and
            // queueEffects leaves the particle out.
            if (p[5] > 0) {
                --p[5];
            } else {
                finished = ++p[4] / 2 >= framesOf(lookOf(*this, 4));
            }
            break;
        default:
            break;
        }
        if (finished) {
            particles.removeElementAt(i);
        }
    }
}

// Turns the particles into layer 0 commands without changing them. dx and dy move them into the
// view's coordinates, and those whose frame rectangle misses the view are dropped.
void AppData::queueEffects(int dx, int dy, const std::array<int, 4>& view)
{
    for (int i = 0; i < particles.size(); ++i) {
        const std::vector<int>& p = particles.elementAt(i)->values;
        const int kind = p.empty() ? -1 : p[0];
        const ParticleLook look = lookOf(*this, kind);
        Seb* seb = spriteBank(look.pack, look.bank);
        int frame = 0;
        int x = 0;
        int y = 0;
        int depth = 0;
        int commandKind = 0;
        switch (kind) {
        case 0:
            if (p.size() < 5 || p[4] < 0) {
                continue;
            }
            frame = p[4];
            x = dx + p[1];
            y = dy + p[2];
            // Depth is 100 for each pixel down the screen plus an amount by kind. At y 40 this
            // gives 7000, level with a kind 1 particle at y 64.
            depth = 100 * (dy + p[2]) + 3000;
            commandKind = DRAW_RACE_BANK;
            break;
        case 1:
        case 3:
        case 5:
            if (p.size() < (kind == 3 ? 9u : 8u)) {
                continue;
            }
            // Kind 3 keeps one picture for its whole life, while the others run through their
            // frames.
            frame = kind == 3 ? p[5] + 1 : p[4] / 2;
            x = p[1] / 100 + dx;
            // The height lifts the picture but is left out of the depth, so a particle in the air
            // still sorts by the ground below it. Values are in hundredths: 1250 is 12 pixels.
            y = (p[2] - p[3]) / 100 + dy;
            depth = 100 * (p[2] / 100 + dy) + (kind == 3 ? 700 : 600);
            commandKind = kind == 5 ? DRAW_RACE_BANK : DRAW_COMMON_BANK;
            break;
        case 4:
            if (p.size() < 6 || p[5] > 0) {
                continue;
            }
            frame = p[4] / 2;
            x = dx + p[1];
            // Kind 4 keeps its position in whole pixels, so nothing is divided here.
            y = p[2] - p[3] + dy;
            depth = 100 * (dy + p[2]) + 700;
            commandKind = DRAW_ROOM_BANK;
            break;
        default:
            continue;
        }
        const std::vector<int>& r = getSebFrameRect(seb, x, y, frame);
        if (!rectIntersects(static_cast<float>(r[0]), static_cast<float>(r[1]), static_cast<float>(r[2]),
                static_cast<float>(r[3]), static_cast<float>(view[0]), static_cast<float>(view[1]),
                static_cast<float>(view[2]), static_cast<float>(view[3]))) {
            continue;
        }
        // Appended in list order; the depth takes effect only when sortDrawQueue runs on layer 0
        // afterwards.
        addDrawCommand(0, commandKind, 0, depth, look.bank, frame, x, y, 0, -1);
    }
}
