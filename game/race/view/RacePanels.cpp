// The racer cards at the bottom of the race view: per card the car (or the
// driver of a wreck), the position, the condition gauge, the gear, the aura
// mark, the speed and the speed bar; the arrow between two cards.

#include <algorithm>

#include "core/DegreeMath.h"
#include "engine/graphics/Graphics.h"
#include "engine/resources/ResourceManager.h"
#include "engine/surfaces/GamePad.h"
#include "engine/surfaces/GameView.h"
#include "game/data/AppData.h"
#include "game/data/Car.h"
#include "game/data/Character.h"
#include "game/data/draw/SpriteBanks.h"
#include "game/race/view/RaceForm.h"

namespace {

constexpr int kCardWidth = 183;
constexpr int kCardHeight = 34;
// Banks of the race pack.
constexpr int kSpeedSegment = 2;
constexpr int kCard = 3;
constexpr int kBadge = 7;
constexpr int kBadgeDigits = 8;
constexpr int kGauge = 17;
constexpr int kCardArrow = 18;
constexpr int kAuraMark = 20;
constexpr int kGroupBadge = 21;
// Banks of the common pack.
constexpr int kSpeedDigits = 19;
constexpr int kGear = 59;
constexpr int kDesignWidth = 240;

} // namespace

// Scales left to 0 to 1000 of full: 300 of 1200 gives 250. A negative amount gives 0, an amount
// above full gives 1000, and a full of 0 or less gives 0 before the division is reached.
int RaceForm::gaugeThousandths(long long left, long long full) {
    if (full <= 0) return 0;
    return static_cast<int>(std::clamp<long long>(left * 1000 / full, 0, 1000));
}

void RaceForm::paintDriverPanels(Graphics* g) {
    GameView* view = gameView != nullptr ? gameView : GameView::getInstance();
    const int h = view->getLogicalHeight();
    const int m = view->getPadMargin();
    // The area between the pad margins is at least 240 wide. A view of 300 with margins of 20
    // leaves 260; a view of 220 is first raised to 280 and leaves 240.
    const int usable = std::max(view->getLogicalWidth(), 2 * m + kDesignWidth) - 2 * m;
    const int left = GamePad::getInstance()->getMode() == 2 ? m : 0;
    int x = left + panelOffset;
    int y = h - kCardHeight;
    const int players = static_cast<int>(day.core.players.size());
    const int mph = getValue(KEY_SPEED_UNIT) == 1 ? 1 : 0;
    ResourceManager* race = appData->racePack;
    ResourceManager* com = appData->comPack;
    const int segmentFrames = spriteFrameCount(race, kSpeedSegment);

    for (int s = 0; s < 2; ++s) {
        // A card that would run past the area is cut to what one full card leaves over. With 240
        // usable and no offset, the first card keeps 183 and the second gets 57.
        const int cw = x + kCardWidth > left + usable ? usable - kCardWidth : kCardWidth;
        // In the start sequence the cards rise from below the edge by two pixels per clock tick
        // and stop at their full height of 34 when raceClock reaches 17.
        if (state == START) y = std::max(h - 2 * raceClock, y);
        Human* racer = s < players ? day.core.players[static_cast<size_t>(s)] : nullptr;
        if ((state == START || state == RACING) && panelState == 2) {
            // panelSide 1 puts the first card in front and 0 the second. The front button carries
            // the selected racer's index and the other its own slot's, so a tap on it can name the
            // other racer. Neither exists while panelState differs from 2.
            const bool front = (panelSide == 1 && s == 0) || (panelSide == 0 && s == 1);
            if (front) {
                GameView::addButton(g, FRONT_CARD, x, y, cw, kCardHeight, selectedRacer | KEY_RACER);
            } else if (players >= 2) {
                GameView::addButton(g, OTHER_CARD, x, y, cw, kCardHeight, s | KEY_RACER);
            }
        }
        // A slot without a racer still shows its card frame, drawn at 128 instead of 255; the mode
        // is set back straight after so that later drawing is not affected.
        if (racer == nullptr) g->setRenderMode(0, 128, 0);
        g->setClip(static_cast<float>(left), 0, static_cast<float>(usable), static_cast<float>(h));
        drawSpriteFrame(g, race, kCard, mph, x, y);
        g->clearClip();
        if (racer == nullptr) g->setRenderMode(0, 255, 0);
        if (racer != nullptr) {
            g->setClip(static_cast<float>(std::max(x, left)), 0, static_cast<float>(cw),
                       static_cast<float>(h));
            Character* driver = racer->driver >= 0 && racer->driver < appData->characters.length
                                    ? appData->characters.get(racer->driver)
                                    : nullptr;
            const int teamColour = appData->getTeamColour(0);
            if (appData->groups.length > 1)
                drawSpriteFrame(g, race, kGroupBadge, s + 2 * teamColour, x + 4, y + 4);
            const int last = driver != nullptr && driver->activeAuraKind == Human::RACE_AURA ? 0 : 16;
            if (racer->wrecked) {
                appData->drawFigureLayer(g, x + 26, y + 26, 24, 0, racer->driver, last, -1, teamColour, 0);
            } else if (CarData* body = racer->getCarData()) {
                appData->drawCar(g, x + 23, y + 29, body, 4, racer->colour, racer->driver, 0,
                                 racer->car != nullptr ? racer->car->getBodyImage() : 0, 2, last);
            }
            drawSpriteFrame(g, race, kBadge, 0, x + 43, y + 17);
            drawSpriteFrame(g, race, kBadgeDigits, racer->position, x + 43, y + 17);

            // The selected racer's gauge sits at 50 and the other's at 5. In a card cut to 57
            // pixels, a gauge at 50 would have just seven pixels left inside the clip.
            const int gx = s == selectedRacer ? x + 50 : x + 5;
            drawSpriteFrame(g, race, kGauge, 0, gx, y + 25);
            const int fraction = racer->car != nullptr
                                     ? gaugeThousandths(racer->car->durability, racer->car->getParam(3, true))
                                     : 0;
            if (fraction > 0)
                appData->drawSebPartial(g, gx, y + 25, spriteBank(race, kGauge), &race->images, 1, fraction,
                                        1000);

            drawSpriteFrame(g, com, kGear, racer->getGear(), x + 103, y + 13);
            if (!racer->wrecked && !racer->finished && driver != nullptr && driver->aura != -1)
                drawSpriteFrame(g, race, kAuraMark, state == RACING ? (updateCount / 10) % 2 : 1, x + 55,
                                y + 10);

            int v = racer->getSpeedDisplay();
            int t = racer->getTopSpeedDisplay();
            // Both values are converted and cut to whole numbers, so 150 becomes 93. The bar below
            // is built from the converted values and agrees with the digits.
            if (mph == 1) {
                v = static_cast<int>(static_cast<float>(v) / 1.6f);
                t = static_cast<int>(static_cast<float>(t) / 1.6f);
            }
            appData->drawNumber(g, kSpeedDigits, v, x + 157, y + 14, 0, 4);
            // One segment stands for ten units of top speed, rounded up: 125 gives 13 segments. At
            // a speed of 95 the segments 0 to 9 are lit, and every further ten use the next frame,
            // up to the last one in the bank.
            const int segments = (t + 9) / 10;
            for (int k = 0; k < segments; ++k) {
                const int frame = 10 * k < v ? std::min(k / 10 + 1, segmentFrames - 1) : 0;
                drawSpriteFrame(g, race, kSpeedSegment, std::max(frame, 0), x + 33 + 4 * k, y + 3);
            }
            g->clearClip();
        }
        // The next card starts one pixel before this one ends, so their borders overlap.
        x = x - 1 + cw;
    }
    if (players >= 2) {
        frameCount = nextCount(frameCount);
        const int c = frameCount;
        // The offset runs through 0, 1, 2 and 3, holding each for five paints, which makes the
        // arrow sway.
        const int wobble = (c % 20) / 5;
        if (selectedRacer == 0) {
            drawSpriteFrame(g, race, kCardArrow, 1, panelOffset + 183 + wobble + left, y + 14);
        } else {
            drawSpriteFrame(g, race, kCardArrow, 0, panelOffset + 182 + wobble + left, y + 14);
        }
    }
}
