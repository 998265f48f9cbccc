// The road scene behind the title screen: seven layers that scroll at their
// own rates as the car drives, clouds and roadside objects travelling with
// their layers, the car, the logo sliding in, and two figures at the lower
// corners that rise after a while and then bob and hop.

#include <algorithm>

#include "core/Easing.h"
#include "engine/graphics/Graphics.h"
#include "engine/resources/ResourceManager.h"
#include "game/data/AppData.h"
#include "game/data/draw/SpriteBanks.h"
#include "game/screens/TitleForm.h"

namespace {

// Banks of the title pack.
constexpr int kBankLayers = 0;
constexpr int kBankLogo = 3;
constexpr int kBankClouds = 4;
constexpr int kBankSideFigures = 5;
constexpr int kBankBands = 7;
// The chip model whose bank shows the roadside objects, frames 16 to 22.
constexpr int kRoadsideChipModel = 26;
constexpr int kFirstRoadsideFrame = 16;
constexpr int kRoadsideFrames = 7;
// In thousandths, like the objects' x: 60 units between neighbours.
constexpr int kRoadsideGap = 60000;
constexpr int kRoadsideRightEdge = 240000;
constexpr int kCloudRightEdge = 400000;
constexpr float kTopSpeed = 10.0f;
constexpr float kAcceleration = 0.2f;
constexpr int kCarFrame = 5;

// How far each layer shifts per unit the car drives: after 100 units layer 1 has moved 10 and
// layer 6 has moved 120.
constexpr float kLayerRates[TitleForm::LAYERS] = {0.01f, 0.1f, 0.3f, 0.6f, 0.6f, 1.0f, 1.2f};

// The layer's y on a view h units high.
int layerY(int layer, int h) {
    // Layer 0 hangs at y 10 whatever the height, so its entry here is not read. The others keep
    // their distance from the bottom: with h = 320 layer 1 lies at 212.
    constexpr int fromBottom[TitleForm::LAYERS] = {0, 108, 90, 100, 83, 38, 23};
    return layer == 0 ? 10 : h - fromBottom[layer];
}

int roadsideFrameOtherThan(int frame) {
    int f = 0;
    // Repeats until the frame differs from the neighbour's; a caller without a neighbour passes
    // -1, which no draw can equal.
    do {
        f = kFirstRoadsideFrame + AppData::random(kRoadsideFrames);
    } while (f == frame);
    return f;
}

int moved(int x, float speed) {
    // 600 thousandths per unit of speed match the rate 0.6 of layers 3 and 4, so clouds and
    // roadside objects keep pace with them: at speed 10 both move 6 units a step. Change one and
    // the other must follow.
    return static_cast<int>(static_cast<float>(x) + 600.0f * speed);
}

} // namespace

// Leaves both lists empty for the next stepScene to fill; the cars and sceneTick are not touched.
void TitleForm::resetScene() {
    roadsideObjects.removeAllElements();
    clouds.removeAllElements();
    speedUpDelay = 0;
    sideFigureWait = 0;
    bobTick = 0;
    sideFigureY = 240;
    sideFiguresUp = false;
    hopTimers = {-1, -1};
    // The first kind is drawn from below 5, so the two kinds differ.
    cloudKinds = {AppData::random(5), 5};
}

void TitleForm::newRoadsideObject(int x, int previousFrame, bool atFront) {
    auto* object = new NumArray<int>(2, x, roadsideFrameOtherThan(previousFrame));
    // Nothing is sorted here: x must lie below the first object's when atFront is set, and above
    // the last one's otherwise, to keep the list ascending.
    if (atFront) {
        roadsideObjects.insertElementAt(object, 0);
    } else {
        roadsideObjects.addElement(object);
    }
}

void TitleForm::stepScene() {
    sceneTick = nextCount(sceneTick);
    const float speed = titleCar != nullptr ? titleCar->speed : 0.0f;

    if (roadsideObjects.size() == 0) {
        int previous = -1;
        // Nine objects from -240 to 240, each with a frame other than its left neighbour's.
        for (int x = -240; x <= 240; x += 60) {
            newRoadsideObject(x * 1000, previous, false);
            previous = roadsideObjects.elementAt(roadsideObjects.size() - 1)->values[1];
        }
    }
    int passed = 0;
    // Runs backwards so that a removal does not shift entries still to be visited.
    for (int i = roadsideObjects.size() - 1; i >= 0; --i) {
        NumArray<int>* object = roadsideObjects.elementAt(i);
        object->values[0] = moved(object->values[0], speed);
        if (object->values[0] > kRoadsideRightEdge) {
            roadsideObjects.removeElementAt(i);
            ++passed;
        }
    }
    // Each object that left on the right is replaced one gap before the front, which keeps number
    // and spacing. At speed 10 the one at 240000 moves to 246000 and goes; the front is then at
    // -234000 and the new one at -294000.
    for (; passed > 0; --passed) {
        if (roadsideObjects.size() == 0) {
            newRoadsideObject(-kRoadsideRightEdge, -1, true);
            continue;
        }
        const NumArray<int>* front = roadsideObjects.firstElement();
        newRoadsideObject(front->values[0] - kRoadsideGap, front->values[1], true);
    }

    // Three clouds at the start and one for each that leaves, so three remain after every step.
    int newClouds = clouds.size() == 0 ? 3 : 0;
    for (int i = clouds.size() - 1; i >= 0; --i) {
        NumArray<int>* cloud = clouds.elementAt(i);
        cloud->values[0] = moved(cloud->values[0], speed);
        if (cloud->values[0] > kCloudRightEdge) {
            clouds.removeElementAt(i);
            ++newClouds;
        }
    }
    for (; newClouds > 0; --newClouds) {
        // Capping front at -60 makes a new cloud start at least 100 units left of the view's
        // origin, and always before the first cloud. With the first at 50000 and a draw of 20, x
        // is -60 - 100000 - 20000 = -120060.
        const int front = clouds.size() > 0 ? std::min(clouds.firstElement()->values[0], -60) : -60;
        const int x = front - 100000 - 1000 * AppData::random(200);
        clouds.insertElementAt(new NumArray<int>(2, x, cloudKinds[static_cast<size_t>(AppData::random(2))]),
                               0);
    }

    for (int i = 0; i < titleCars.size(); ++i)
        titleCars.elementAt(i)->x -= titleCars.elementAt(i)->speed;
    // The old count is compared, so the first 16 steps after a reset leave the speed alone and the
    // 17th is the first to raise it.
    if (speedUpDelay++ > 15 && titleCar != nullptr)
        titleCar->speed = std::min(titleCar->speed + kAcceleration, kTopSpeed);

    if (!sideFiguresUp) {
        // The first 399 steps only count. Then the figures climb 10 a step, 230, 220, 210, 200,
        // and the fifth step is stopped at 198; bobbing and hopping begin with the step after.
        if (++sideFigureWait > 399) {
            sideFigureY -= 10;
            if (sideFigureY <= 198) {
                sideFigureY = 198;
                sideFiguresUp = true;
            }
        }
        return;
    }
    bobTick = nextCount(bobTick);
    for (int& t : hopTimers) {
        if (t >= 0) {
            // A hop lasts from 0 to 24, five rounds of hopOffset's table, and then falls back to
            // idle at -1.
            t = t + 1 > 24 ? -1 : t + 1;
        } else {
            // Held at -60 while it waits, so the count never runs away.
            t = std::max(t - 1, -60);
            // From -1 it takes 59 steps to reach -60, which sets the shortest pause; from there
            // each step has a 1 in 50 chance of a new hop.
            if (t == -60 && AppData::random(50) == 0) t = 0;
        }
    }
}

int TitleForm::logoX(int tick) {
    const int t = tick - 5;
    // The two eases meet at tick 15, where t = 10 ends the first at 115; tick 16 enters the second
    // with time 1 of 3.
    return t <= 10 ? ease(400, 115, 10, t, -20) : ease(115, 120, 3, tick - 15, 50);
}

int TitleForm::hopOffset(int timer) {
    constexpr int offsets[5] = {0, -2, -3, -1, 0};
    // Idle timers are negative and must be caught first, as their remainder could index before the
    // table. Timer 7 gives offsets[2] = -3.
    return timer < 0 ? 0 : offsets[timer % 5];
}

void TitleForm::paintScene(Graphics* g) {
    ResourceManager* title = appData->titlePack;
    const int h = viewHeight();
    const float carX = titleCar != nullptr ? titleCar->x : 0.0f;
    ResourceManager* chips = appData->chipPacks.empty() ? nullptr : appData->chipPacks[0];
    ChipModel* roadside =
        kRoadsideChipModel < appData->chips.length ? appData->chips.get(kRoadsideChipModel) : nullptr;

    for (int i = 0; i < LAYERS; ++i) {
        const int o = AppData::round(-carX * kLayerRates[i]);
        const int y = layerY(i, h);
        // Drawn before layer 3 and so behind it, while the roadside objects follow layer 4 and
        // stand in front of it.
        if (i == 3) {
            for (int c = 0; c < clouds.size(); ++c) {
                const NumArray<int>* cloud = clouds.elementAt(c);
                drawSpriteFrame(g, title, kBankClouds, cloud->values[1], cloud->values[0] / 1000, y);
            }
        }
        drawSpriteFrame(g, title, kBankLayers, i, o % 240, y);
        // The second copy fills the gap that opens on the left as the first moves right: o = 250
        // puts them at 10 and -230.
        drawSpriteFrame(g, title, kBankLayers, i, o % 240 - 240, y);
        if (i == 4 && roadside != nullptr) {
            for (int k = 0; k < roadsideObjects.size(); ++k) {
                const NumArray<int>* object = roadsideObjects.elementAt(k);
                drawSpriteFrame(g, chips, roadside->getSebBank(), object->values[1], object->values[0] / 1000,
                                y - 20);
            }
        }
    }

    for (int i = 0; i < titleCars.size(); ++i) {
        Human* car = titleCars.elementAt(i);
        CarData* body = showcaseBody(appData, car->id % 1000);
        if (body == nullptr) continue;
        // Measured from titleCar, which itself therefore stays at x 120 while the layers move.
        const int x = AppData::round(car->x - carX) + 120;
        const int y = (h - 240) + 180 + AppData::round(car->y);
        appData->drawCar(g, x, y, body, kCarFrame, car->colour, car->driver, sceneTick);
    }

    g->clearClip();
    drawSpriteFrame(g, title, kBankBands, 0, 0, 0);
    drawSpriteFrame(g, title, kBankBands, 1, 0, h);
    if (Seb* logo = spriteBank(title, kBankLogo)) {
        drawSpriteFrame(g, logo, &title->images, logo->getCurrentFrame(), logoX(sceneTick),
                        (h - 240) / 2 + 125);
    }
    g->setOrigin(0, h - 240);
    paintSideFigures(g);
}

void TitleForm::paintSideFigures(Graphics* g) {
    ResourceManager* title = appData->titlePack;
    if (!sideFiguresUp) {
        drawSpriteFrame(g, title, kBankSideFigures, 0, 10, sideFigureY);
        drawSpriteFrame(g, title, kBankSideFigures, 2, 230, sideFigureY);
        return;
    }
    // Changes by one unit every 12 ticks: bobTick 0 to 11 adds 0, 12 to 23 adds 1.
    const int base = sideFigureY + (bobTick / 12) % 2;
    constexpr int xs[2] = {10, 230};
    for (int k = 0; k < 2; ++k) {
        const int t = hopTimers[static_cast<size_t>(k)];
        // Frames 0 and 1 are the left figure's, 2 and 3 the right one's; the odd frame shows
        // during a hop.
        drawSpriteFrame(g, title, kBankSideFigures, 2 * k + (t >= 0 ? 1 : 0), xs[k], base + hopOffset(t));
    }
}
