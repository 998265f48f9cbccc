// The pictures over the race view that follow the results: until the
// result panel and the podium are drawn, the ceremony shows the dimmed race
// view and the result panel nothing.

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Seb.h"
#include "engine/resources/ResourceManager.h"
#include "engine/surfaces/GameView.h"
#include "game/data/AppData.h"
#include "game/data/draw/SpriteBanks.h"
#include "game/race/view/RaceForm.h"

namespace {

// Bank 4 of the prize pack: the prize sprites, two frames of each style.
constexpr int kPrizeSprites = 4;

} // namespace

void RaceForm::paintCeremony(Graphics* g) {
    ceremonyPainted = true;
    GameView* view = gameView != nullptr ? gameView : GameView::getInstance();
    const float w = static_cast<float>(view->getLogicalWidth());
    const float h = static_cast<float>(view->getLogicalHeight());
    if (appData->map != nullptr && (day.fadeKind == 1 || day.fadeKind == 2 || !backdropDrawn)) {
        paintRaceView(g, false);
        backdropDrawn = true;
    }
    g->setRenderMode(1, 128, 127);
    g->setColor(0, 0, 0);
    g->fillRect(0, 0, w, h);
    g->setRenderMode(0, 255, 0);
}

void RaceForm::paintResultPanel(Graphics*) {}

void RaceForm::drawPrizeSprite(Graphics* g, int x, int y, int imageOffset, int style, int variant,
                               int counter) {
    ResourceManager* pack = appData->prizePack;
    Seb* bank = spriteBank(pack, kPrizeSprites);
    if (bank == nullptr) return;
    const int frame = (counter / (style == 1 ? 4 : 11)) % 2 + (variant * 3 + style) * 2;
    for (const Seb::Record& part : bank->evaluate(frame)) {
        if (part.size() < Seb::kFields || part[Seb::kKind] < 0) continue;
        const int flip = part[Seb::kFlipH] + 2 * part[Seb::kFlipV];
        // An image outside the pack's pictures raises the list's range error.
        Image* image = pack->images.data.at(static_cast<size_t>(imageOffset + part[Seb::kKind]));
        if (flip != 0) g->setFlipMode(flip);
        g->drawRegion(image, static_cast<float>(x + part[Seb::kOffX]),
                      static_cast<float>(y + part[Seb::kOffY]), part[Seb::kSrcX], part[Seb::kSrcY],
                      part[Seb::kWidth], part[Seb::kHeight]);
        if (flip != 0) g->setFlipMode(0);
    }
}
