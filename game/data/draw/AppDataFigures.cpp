// People and car bodies drawn as figures, cars with their drivers, and the
// notice banners.
#include "game/data/AppData.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Seb.h"
#include "engine/resources/ResourceManager.h"
#include "engine/text/TextLayout.h"
#include "game/data/draw/SpriteBanks.h"

#include <algorithm>

namespace {

// Ids from 1000 up stand for car bodies and are cut back with id % 1000, so 1005 is body 5. Lower
// ids index the characters, which is why both kinds can share drawFigureLayer.
const int CAR_ID_BASE = 1000;
const int COLOURS = 10;
const int FLAG_MIRRORED = 2;
// With this flag the mark shows p.aura even while an active aura is set. FLAG_NO_AURA drops the
// mark altogether.
const int FLAG_HELD_AURA = 8;
const int FLAG_NO_AURA = 16;
const int AURA_BANK = 61;
const int NOTICE_BANK = 10;
// A body with this flag bobs; one with the other has a top layer.
const int BODY_BOUNCES = 4;
const int BODY_HAS_TOP = 2;
// The head picture whose poses 20 and 17 have poses of their own.
const int ADVISOR_HEAD = 29;
const int NOTICE_TEXT_COLOUR = Graphics::getColorOfRGB(30, 30, 30);
const int DESIGN_WIDTH = 240;

// Fields of a notice's record.
const int AGE = 0;
// Index 3 of the record is not read here. The highest index used is PERSON at 6, so a record needs
// at least seven numbers.
const int KIND = 1;
const int DURATION = 2;
const int DELAY = 4;
const int SLIDE = 5;
const int PERSON = 6;

// Picture slot of the images of a pack; null outside it.
Image* packPicture(ResourceManager* pack, int index)
{
    if (pack == nullptr || index < 0 || index >= pack->images.length) {
        return nullptr;
    }
    return pack->images.get(index);
}

// The cached team-coloured picture of set n mod 100 in colour; null when
// it was not prepared.
Image* colouredPicture(Ary<Ary<Image>>& cache, int number, int colour)
{
    // The remainder keeps the sign of number, so a negative number can give a negative set; the
    // test below catches that. Number 203 reads set 3.
    const int set = number % 100;
    if (set < 0 || set >= cache.length || colour < 0 || colour >= COLOURS) {
        return nullptr;
    }
    Ary<Image>* colours = cache.get(set);
    // A set within the length can still be null, and its own list may be shorter than COLOURS, so
    // both are tested before the lookup.
    return colours != nullptr && colour < colours->length ? colours->get(colour) : nullptr;
}

// One track's picture at the figure's place: mirrored with the whole figure,
// else with the track's own mirror bits.
void drawTrack(Graphics* g, Image* picture, const Seb::Record& s, int x, int y, bool mirrored)
{
    if (picture == nullptr) {
        return;
    }
    const int sx = s[Seb::kSrcX];
    const int sy = s[Seb::kSrcY];
    const int w = s[Seb::kWidth];
    const int h = s[Seb::kHeight];
    if (mirrored) {
        // The offset is measured to the left of x here. With an offset of 2 and a width of 10, a
        // track that covers x + 2 to x + 12 unmirrored covers x - 12 to x - 2. The flip mode was
        // already set by drawFigureLayer for the whole figure, so the track's own bits are not
        // applied.
        g->drawRegion(picture, x - s[Seb::kOffX] - w, y + s[Seb::kOffY], sx, sy, w, h);
        return;
    }
    // Horizontal counts 1 and vertical 2, so both together give 3. Putting the mode back to 0
    // afterwards is right because drawFigureLayer leaves the mode alone for a figure that is not
    // mirrored.
    const int flip = s[Seb::kFlipH] + 2 * s[Seb::kFlipV];
    if (flip != 0) {
        g->setFlipMode(flip);
    }
    g->drawRegion(picture, x + s[Seb::kOffX], y + s[Seb::kOffY], sx, sy, w, h);
    if (flip != 0) {
        g->setFlipMode(0);
    }
}

// The seven numbers of a notice; zeros for a notice without them.
const std::vector<int>& noticeRecord(Vector<Object>* notice)
{
    // Static, because the function returns a reference that has to outlive the call. Its zeros
    // read as kind 0 with no delay and no slide, so a notice without a record takes its full
    // height at once.
    static const std::vector<int> none(7, 0);
    const auto* record = notice->size() > 1 ? dynamic_cast<NumArray<int>*>(notice->elementAt(1)) : nullptr;
    return record != nullptr && record->values.size() >= none.size() ? record->values : none;
}

// Tells whether the Graphics still has mode 0 at full strength. pushBlend asks this so that a
// blend already set by a caller, for the whole car say, is not replaced track by track.
bool isPlain(const Graphics* g)
{
    return g->getRenderMode() == 0 && g->getRenderSrc() == 255;
}

// Pushes the blend of a track on a plain Graphics; false when nothing was
// pushed.
bool pushBlend(Graphics* g, const Seb::Record& s)
{
    const int blend = s[Seb::kBlend];
    if (blend < 1 || blend > 3 || !isPlain(g)) {
        return false;
    }
    // The alpha is the top byte of the track's colour. The cast to unsigned keeps the sign bit
    // from smearing on the shift: 0x80FFFFFF gives 128, and blend 1 then pushes 128 with 127.
    const int alpha = static_cast<int>((static_cast<unsigned>(s[Seb::kColour]) >> 24) & 0xFF);
    if (blend == 1) {
        g->pushRenderMode(1, alpha, 255 - alpha);
    } else if (blend == 2) {
        g->pushRenderMode(1, alpha, 255);
    } else {
        g->pushRenderMode(2, alpha, 255);
    }
    // True obliges the caller to call popRenderMode once the track is drawn; drawFigureLayer keeps
    // the answer for that.
    return true;
}

// Swaps a pose for the one this person has instead. The second step sees the result of the first,
// but the mechanic's poses 16, 8, 10 and 11 are neither 20 nor 17, so the two swaps do not chain.
// Poses not listed pass through unchanged.
int personPose(Character& p, int pose)
{
    if (p.hasFlag(Character::FLAG_MECHANIC)) {
        switch (pose) {
        case 0:
            pose = 16;
            break;
        case 1:
            pose = 8;
            break;
        case 3:
            pose = 10;
            break;
        case 4:
            pose = 11;
            break;
        default:
            break;
        }
    }
    if (p.figureDefault == ADVISOR_HEAD) {
        if (pose == 20) {
            pose = 22;
        } else if (pose == 17) {
            pose = 23;
        }
    }
    return pose;
}

// The tracks of a person's pose, behind them the aura mark.
void drawPerson(AppData& app, Graphics* g, int x, int y, int pose, int frame, Character& p, int flags, int face,
    int colour, bool mirrored)
{
    // The bank is chosen by the pose already swapped by personPose, so the pose numbers tested
    // below are the swapped ones too.
    Seb* bank = spriteBank(app.bodyPack, pose);
    if (bank == nullptr) {
        return;
    }
    const std::vector<Seb::Record>& tracks = bank->evaluate(frame);

    if ((flags & FLAG_NO_AURA) == 0) {
        // An active aura takes the place of the person's own level unless the held flag is set. A
        // level of -1 means there is no mark to draw.
        const int level = (flags & FLAG_HELD_AURA) == 0 && p.activeAuraKind != -1 ? p.activeAuraLevel : p.aura;
        if (level != -1 && pose != 0 && pose != 21 && pose != 27) {
            // Switches between two pictures every two counts: counter values 0 and 1 give 0,
            // values 2 and 3 give 1.
            const int blink = static_cast<int>((gameFrameCounter() / 2) % 2);
            // In these two poses the mark hangs on the head, so it is placed from the first head
            // track of the frame and left out when the frame has none.
            if (pose == 2 || pose == 5) {
                const auto head = std::find_if(tracks.begin(), tracks.end(), [](const Seb::Record& s) {
                    return s.size() >= Seb::kFields && (s[Seb::kKind] == 0 || s[Seb::kKind] == 1);
                });
                if (head != tracks.end()) {
                    // Small corrections per frame on top of the head's offset: one pixel further
                    // right in frames 4 to 6, one pixel higher in frame 7.
                    const int xo = frame >= 4 && frame <= 6 ? 16 : 15;
                    const int yo = frame == 7 ? 21 : 22;
                    // Head marks start at frame 8 of the bank and the other poses at frame 0, with
                    // two frames per level. Level 1 with blink 1 is frame 11 here and frame 3 in
                    // the other branch.
                    drawSpriteFrame(g, app.comPack, AURA_BANK, 8 + 2 * level + blink, x + xo + (*head)[Seb::kOffX],
                        y + yo + (*head)[Seb::kOffY]);
                }
            } else {
                const bool leaning = pose == 3 || pose == 4 || pose == 10 || pose == 11 || pose == 15;
                const int xo = leaning ? -1 : (pose == 18 ? 7 : 0);
                drawSpriteFrame(g, app.comPack, AURA_BANK, 2 * level + blink, x + xo, y);
            }
        }
    }

    const bool mechanic = p.hasFlag(Character::FLAG_MECHANIC);
    // Value 4 of the pose's row says which entry of the person's figureImages to wear. A pose
    // outside the table uses entry 0.
    const int bodyList = static_cast<size_t>(pose) < AppData::bodyAnimTable.size() && pose >= 0
        ? AppData::bodyAnimTable[static_cast<size_t>(pose)].values.at(4)
        : 0;
    // Tracks are painted in bank order, so later ones cover earlier ones. Records that are too
    // short or have a negative kind are skipped before their fields are used.
    for (const Seb::Record& track : tracks) {
        if (track.size() < Seb::kFields || track[Seb::kKind] < 0) {
            continue;
        }
        const int kind = track[Seb::kKind];
        // Worked on as a copy, because the face choice below rewrites the source x and the bank's
        // own record must keep its value.
        Seb::Record s = track;
        Image* picture = nullptr;
        // The kind says where the picture comes from: 0 and 1 are the head, 2 to 9 name a slot of
        // bodyPack directly, and from 10 up it is the person's own body picture.
        if (kind <= 1) {
            const int head = p.figureDefault;
            picture = head < 100 ? packPicture(app.headPack, head) : colouredPicture(app.headImages, head, colour);
            // Faces sit 32 pixels apart, so face 2 reads from x 64. Tracks whose source starts
            // beyond the first 128 by 128 pixels keep their own place, and face -1 changes
            // nothing.
            if (face != -1 && s[Seb::kSrcX] <= 127 && s[Seb::kSrcY] <= 127) {
                s[Seb::kSrcX] = face * 32;
            }
        } else if (kind <= 9) {
            picture = packPicture(app.bodyPack, kind);
        } else {
            // A list shorter than the pose asks for shows its first picture.
            const std::vector<int>& list = p.figureImages;
            const int n = static_cast<size_t>(bodyList) < list.size() ? list[static_cast<size_t>(bodyList)]
                : !list.empty()                                      ? list[0]
                                                                     : 0;
            // Numbers below 100 are plain pictures stored 10 slots further on, which keeps them
            // clear of the slots 2 to 9 that tracks name directly: 5 is slot 15. From 100 up the
            // picture is team-coloured, so 103 is set 3 in the given colour.
            picture = n < 100 ? packPicture(app.bodyPack, n + 10) : colouredPicture(app.bodyImages, n, colour);
        }
        drawTrack(g, picture, s, x, y, mirrored);
        // The cap goes on right after its head and uses the same changed record, so it follows the
        // chosen face and lies on top of the head. Its slot in capsPack is the colour.
        if (kind <= 1 && mechanic) {
            drawTrack(g, packPicture(app.capsPack, colour), s, x, y, mirrored);
        }
    }
}

} // namespace

void AppData::drawFigureLayer(
    Graphics* g, int x, int y, int pose, int frame, int id, int flags, int face, int colour, int option)
{
    // The flip mode is held for the whole figure and put back at the end. The early returns in
    // drawPerson lead back here, so the reset below still runs.
    const bool mirrored = (flags & FLAG_MIRRORED) != 0;
    if (mirrored) {
        g->setFlipMode(1);
    }
    if (id >= CAR_ID_BASE) {
        const int index = id % CAR_ID_BASE;
        CarData* body = index < carBodies.length ? carBodies.get(index) : nullptr;
        Seb* bank = spriteBank(vehiclePack, pose);
        if (body != nullptr && bank != nullptr) {
            for (const Seb::Record& s : bank->evaluate(frame)) {
                if (s.size() < Seb::kFields || s[Seb::kKind] < 0) {
                    continue;
                }
                // Kind 0 takes the picture passed as option, which is how drawCar hands in its
                // wheels. Kinds 1 to 99 name a slot of vehiclePack, and from 100 up it is the
                // body's own picture, plain below 100 and team-coloured otherwise, as for people.
                const int kind = s[Seb::kKind];
                Image* picture = nullptr;
                if (kind == 0) {
                    picture = packPicture(vehiclePack, option);
                } else if (kind < 100) {
                    picture = packPicture(vehiclePack, kind);
                } else if (body->value2 < 100) {
                    picture = packPicture(vehiclePack, body->value2 + 10);
                } else {
                    picture = colouredPicture(carImages, body->value2, colour);
                }
                // Blending is per track, so it is popped before the next one; left in place, it
                // would make isPlain fail and the following tracks would lose their own blend.
                const bool pushed = pushBlend(g, s);
                drawTrack(g, picture, s, x, y, mirrored);
                if (pushed) {
                    g->popRenderMode();
                }
            }
        }
    } else {
        Character* p = id >= 0 && id < characters.length ? characters.get(id) : nullptr;
        if (p != nullptr) {
            drawPerson(*this, g, x, y, personPose(*p, pose), frame, *p, flags, face, colour, mirrored);
        }
    }
    if (mirrored) {
        g->setFlipMode(0);
    }
}

void AppData::drawHumanFigure(Graphics* g, int x, int y, int pose, int frame, Human* figure)
{
    // A figure of kind 1 is a car. Its id may come with or without the base, so the base is added
    // only when it is missing, and without a car of its own it gets picture 1 as option. A
    // negative colour becomes 0, since colour is used as an index.
    int id = figure->id;
    int option = 1;
    if (figure->kind == 1) {
        if (id < CAR_ID_BASE) {
            id += CAR_ID_BASE;
        }
        if (figure->car != nullptr) {
            option = figure->car->getBodyImage();
        }
    }
    drawFigureLayer(g, x, y, pose, frame, id, 0, figure->face, std::max(figure->colour, 0), option);
}

void AppData::drawCharacter(Graphics* g, int x, int y, int pose, int frame, int id)
{
    // The player's colour stands in for ids that name no character and for characters without a
    // team. The id is checked before each lookup, so a bad one falls through to drawFigureLayer,
    // which draws nothing for a missing person.
    int colour = getTeamColour(TeamData::PLAYER);
    if (id >= 0 && id < CAR_ID_BASE && id < characters.length && characters.get(id) != nullptr &&
        characters.get(id)->team >= 0) {
        colour = getTeamColour(characters.get(id)->team);
    }
    drawFigureLayer(g, x, y, pose, frame, id, 0, -1, colour, 0);
}

void AppData::drawCar(Graphics* g, int x, int y, CarData* body, int frame, int colour, int driver, int tick,
    int wheelPicture, int driverPose, int driverFlags)
{
    // Layers go from back to front: pose 2, the wheels in pose 1, the body in pose 0, the driver,
    // then pose 3. Changing the order would put the driver over the top or under the body.
    const int id = body->id + CAR_ID_BASE;
    drawFigureLayer(g, x, y, 2, frame, id, 0, colour);
    // The second wheel picture of a facing lies 8 frames on, and the two swap every 3 ticks:
    // facing 3 shows frame 3 on ticks 0 to 2 and frame 11 on ticks 3 to 5.
    drawFigureLayer(g, x, y, 1, frame + 8 * ((tick / 3) % 2), id, 0, -1, colour, wheelPicture);
    // A bobbing body is one pixel up on ticks 6 to 11 of every 12. The driver and top layer get
    // the same shift to stay fitted to the body, while poses 2 and 1 stay on the ground.
    const int dy = body->hasFlag(BODY_BOUNCES) && (tick / 6) % 2 == 1 ? -1 : 0;
    drawFigureLayer(g, x, y + dy, 0, frame, id, 0, colour);
    if (driver != -1) {
        // The seat offset depends on the facing, so it is looked up with the same frame the body
        // is drawn in.
        const std::vector<int>& seat = body->getDriverOffset(frame);
        const Character* p = driver >= 0 && driver < characters.length ? characters.get(driver) : nullptr;
        const int driverColour = p != nullptr ? getTeamColour(p->team) : 0;
        drawFigureLayer(g, x + seat[0], y + dy + seat[1], driverPose, frame, driver, driverFlags, -1, driverColour, 0);
    }
    if (body->hasFlag(BODY_HAS_TOP)) {
        drawFigureLayer(g, x, y + dy, 3, frame, id, 0, colour);
    }
}

int AppData::drawNotices(Graphics* g, int bottomY, bool measureOnly)
{
    // Works in two passes. The first goes upward from bottomY and adds up the heights, which gives
    // the top edge; the second draws downward from that edge. Notice 0 therefore lies lowest.
    const int count = notices.size();
    std::vector<int> heights(static_cast<size_t>(count), 0);
    int y = bottomY;
    for (int i = 0; i < count; ++i) {
        const std::vector<int>& r = noticeRecord(notices.elementAt(i));
        // A notice still waiting keeps its height of 0, so it takes no room in the stack.
        if (r.at(DELAY) > 0) {
            continue;
        }
        const int base = i == 0 ? 21 : 19;
        int height = base;
        if (r.at(SLIDE) == 1) {
            const int age = r.at(AGE);
            const int duration = r.at(DURATION);
            if (age < 9) {
                // Slides in over ages 0 to 8 and out over the 8 steps after duration + 9. With
                // base 19, age 4 gives 9 and age 8 the full 19. With duration 100 and base 21, age
                // 109 is still 21, age 113 is 10 and age 117 is 0. Later ages go negative, hence
                // the tests for height > 0.
                height = base * age / 8;
            } else if (age >= duration + 9) {
                height = base * (duration + 17 - age) / 8;
            }
        }
        heights[static_cast<size_t>(i)] = height;
        if (height > 0) {
            y -= height;
        }
    }
    const int top = y;
    // Leaves before anything is painted, with the same top edge a drawing call would return.
    if (measureOnly) {
        return top;
    }
    for (int i = count - 1; i >= 0; --i) {
        const int height = heights[static_cast<size_t>(i)];
        Vector<Object>* notice = notices.elementAt(i);
        const std::vector<int>& r = noticeRecord(notice);
        // Skips the same notices that added nothing in the first pass; otherwise y would no longer
        // come back to bottomY at the end.
        if (r.at(DELAY) > 0 || height <= 0) {
            continue;
        }
        const int kind = r.at(KIND);
        drawSpriteFrame(g, comPack, NOTICE_BANK, kind, 0, y);
        if (kind == 3 || kind == 4) {
            // The figure stands at y + 20, the lower edge of this band from y + 2 to y + 20, so
            // what reaches above the notice is cut off. The clip must be popped before the text
            // and the next notice.
            g->clipRect(0, static_cast<float>(y + 2), DESIGN_WIDTH, 18);
            drawCharacter(g, 228, y + 20, 0, 0, r.at(PERSON));
            g->popClip();
        }
        // Kind 3 shows its person without text; kind 4 has both.
        if (kind != 3) {
            if (const auto* text = dynamic_cast<String*>(notice->elementAt(0))) {
                TextLayout::drawText(g, *text, 8, static_cast<float>(y + 6), -1, -1, NOTICE_TEXT_COLOUR, 0);
            }
        }
        y += height;
    }
    return top;
}
