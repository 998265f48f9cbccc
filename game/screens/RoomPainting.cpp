/*
 * Measures single tracks of sprite banks, draws frames whole or stretched, darkens the screen and
 * reads game-record values with a fallback. The bank helpers find their bank through the shared
 * sprite-bank functions and treat a missing one as empty. Stretching asks spritePart for the
 * source rectangle first, then scales the image itself.
 */
#include "game/screens/RoomPainting.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Seb.h"
#include "engine/resources/ResourceManager.h"
#include "engine/surfaces/GameView.h"
#include "game/data/AppData.h"
#include "game/data/draw/SpriteBanks.h"

namespace roompaint {

SpritePart spritePart(ResourceManager* pack, int bank, int frame, int track) {
    SpritePart part;
    Seb* seb = spriteBank(pack, bank);
    if (seb == nullptr || frame < 0 || frame >= seb->getFrameCount() || track < 0 ||
        track >= seb->getTrackCount())
        return part;
    const Seb::Record& s = seb->evaluateTrack(frame, track);
    // A shorter record would be read past its end by the lines below; the caller gets zeros and
    // valid false.
    if (s.size() < Seb::kFields) return part;
    part.valid = true;
    part.image = s[Seb::kKind];
    part.sx = s[Seb::kSrcX];
    part.sy = s[Seb::kSrcY];
    part.w = s[Seb::kWidth];
    part.h = s[Seb::kHeight];
    part.x = s[Seb::kOffX];
    part.y = s[Seb::kOffY];
    return part;
}

void drawCurrentFrame(Graphics* g, ResourceManager* pack, int bank, int x, int y) {
    if (Seb* seb = spriteBank(pack, bank))
        seb->draw(g, static_cast<float>(x), static_cast<float>(y), &pack->images);
}

void drawStretched(Graphics* g, ResourceManager* pack, int bank, int frame, int x, int y, int w) {
    const SpritePart part = spritePart(pack, bank, frame);
    if (!part.valid) return;
    Image* image = recordAt(pack->images, part.image);
    if (image == nullptr) return;
    // Only the width changes: a picture 20 wide drawn with w 100 is stretched five times, at its
    // own height.
    g->drawScaledRegion(image, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                        static_cast<float>(part.h), part.sx, part.sy, part.w, part.h);
}

void veil(Graphics* g, int a, int w, int h) {
    // The two weights add up to 255: a of 102 leaves 153 parts of the picture beneath, and 255
    // hides it.
    g->setRenderMode(1, a, 255 - a);
    g->setColor(0, 0, 0);
    g->fillRect(0, 0, static_cast<float>(w), static_cast<float>(h));
    g->setRenderMode(0, 255, 0);
}

int bankFrames(ResourceManager* pack, int bank) {
    const int n = spriteFrameCount(pack, bank);
    // Turns a negative count into 0, so callers need only one test before taking a remainder by
    // it.
    return n > 0 ? n : 0;
}

int gameValue(const AppData* data, int slot, int fallback) {
    if (data == nullptr || data->gameRecord == nullptr || slot < 0 ||
        static_cast<size_t>(slot) >= data->gameRecord->ints.size())
        return fallback;
    return data->gameRecord->ints[static_cast<size_t>(slot)];
}

int trackCount(ResourceManager* pack, int bank) {
    const Seb* seb = spriteBank(pack, bank);
    return seb != nullptr ? seb->getTrackCount() : 0;
}

int logicalWidth() { return GameView::getInstance()->getLogicalWidth(); }

int logicalHeight() { return GameView::getInstance()->getLogicalHeight(); }

} // namespace roompaint
