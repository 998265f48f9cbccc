/*
 * Thin drawing helpers that keep no state of their own. Texts and lines set the colour on the
 * Graphics and leave it set. The sprite helpers settle which frame to show, from a counter, the
 * bank's current frame or a given number, and pass it on to the shared sprite functions.
 */
#include "game/menus/CardDrawing.h"

#include <algorithm>

#include "engine/graphics/Graphics.h"
#include "engine/resources/ResourceManager.h"
#include "game/data/AppData.h"
#include "game/data/draw/SpriteBanks.h"

void CardDrawing::text(Graphics* g, const String& text, int x, int y, int colour, int anchor) {
    g->setColor(colour);
    g->drawString(text, static_cast<float>(x), static_cast<float>(y), anchor);
}

void CardDrawing::line(Graphics* g, int x1, int y1, int x2, int y2, int colour) {
    g->setColor(colour);
    g->drawLine(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                static_cast<float>(y2));
}

void CardDrawing::drawAt(Graphics* g, ResourceManager* pack, int bank, long long counter, int x, int y,
                         int track) {
    drawSpriteFrame(g, pack, bank, spriteFrameAt(pack, bank, counter), x, y, track);
}

void CardDrawing::drawCurrent(Graphics* g, ResourceManager* pack, int bank, int x, int y) {
    drawSpriteFrame(g, pack, bank, spriteCurrentFrame(pack, bank), x, y);
}

void CardDrawing::drawCropped(Graphics* g, AppData* app, ResourceManager* pack, int bank, int frame, int x,
                              int y, int perMille) {
    Seb* seb = spriteBank(pack, bank);
    // A null bank or a frame outside it draws nothing. The share is clamped, so 1200 is drawn as
    // 1000, the full width.
    if (seb == nullptr || frame < 0 || frame >= seb->getFrameCount()) return;
    app->drawSebPartial(g, x, y, seb, &pack->images, frame, std::clamp(perMille, 0, 1000), 1000);
}

// An unknown pose or a table value below 1 gives 1, so a caller can divide by the result.
int CardDrawing::ticksPerFrame(int pose) {
    if (pose < 0 || static_cast<size_t>(pose) >= AppData::bodyAnimTable.size()) return 1;
    return std::max(AppData::bodyAnimTable[static_cast<size_t>(pose)].values.at(1), 1);
}
