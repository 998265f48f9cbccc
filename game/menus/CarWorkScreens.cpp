// Two screens the garage opens for one of its cars: dismantling (73), an
// animation in which the best analyst of the team takes the car apart and
// a counter runs up to the research data it yields (credited, and the car
// gone from the garage, when the player dismisses it); and painting (76),
// the car in each colour with its cost, a colour bought after a
// confirmation. And the pictures of the carried-over body choice (78).
#include <algorithm>

#include "core/Easing.h"
#include "engine/app/Canvas.h"
#include "engine/graphics/Graphics.h"
#include "engine/resources/ResourceManager.h"
#include "engine/surfaces/GameView.h"
#include "engine/text/TextLayout.h"
#include "engine/touch/TouchOption.h"
#include "game/data/AppData.h"
#include "game/data/EngineHooks.h"
#include "game/data/draw/SpriteBanks.h"
#include "game/menus/CardDrawing.h"
#include "game/menus/PartScreens.h"
#include "game/menus/SubForm.h"

namespace {

constexpr int kCarFigureBase = 1000;
constexpr int kResultPicture = 2;
constexpr int kPictureSlots = 3;
constexpr int kAnalysis = 10;
constexpr int kDismissable = 90;
constexpr int kScreenButton = 4;
constexpr int kTapFlags = 2;
constexpr int kPainted = 226;
constexpr int kExpense = 1;
constexpr int kDevelopment = 4;
// Banks of the stage picture, and of the common pack: the next marker, the
// research-data icon, its digits and the dismantling's burst.
constexpr int kBackdropBank = 0;
constexpr int kStageBank = 1;
constexpr int kNextBank = 4;
constexpr int kResearchIcon = 45;
constexpr int kDigitBank = 44;
constexpr int kBurstBank = 54;
// The analyst's poses: walking up, at work.
constexpr int kWalkPose = 14;
constexpr int kWorkPose = 10;

// Both screens reach their car through this one lookup. It is asked again on each call and not
// kept, because the car leaves the garage when the dismantling is dismissed.
Car* carOf(SubForm& form) {
    return PartScreens::garageCar(form);
}

// Car figures of the bodies in the colours (one per pair), then the scene's
// figures: their pictures are loaded, the new figures let go of.
void loadCarPictures(AppData* app, const std::vector<std::pair<int, int>>& bodiesAndColours) {
    // The preview figures exist to tell the loader which body and colour pairs are wanted. Body 3
    // in colour 2 becomes figure 1003 with colour 2. The humans of the scene follow in the same
    // list, so one call prepares both.
    Vector<Human> figures;
    for (const auto& [body, colour] : bodiesAndColours) {
        auto* car = new Human(1, kCarFigureBase + body);
        car->colour = colour;
        figures.addElement(car);
    }
    for (int i = 0; i < app->humans.size(); ++i)
        figures.addElement(app->humans.elementAt(i));
    engineHooks().prepareFigureImages(&figures);
}

// Kept as long long, so a cost held as an int is widened when the two are compared and a large
// balance is not cut short.
long long money(AppData* app) {
    return app->gameRecord->longs.at(AppData::MONEY);
}

// The colour number is the index into the price table. A negative or too large colour makes at()
// throw instead of reading past the table.
int costOf(int colour) {
    return AppData::teamColourPrices.values.at(static_cast<size_t>(colour));
}

// Books the cost as an expense, takes the money and repaints the car. The balance is not checked
// here: updatePainting() compares it before it opens the confirmation, so a new caller has to do
// the same. The colour is that of the page shown, so form.tab must still stand where it stood when
// the player chose.
void buy(SubForm& form) {
    AppData* app = form.appData;
    Car* car = carOf(form);
    const int colour = form.values.at(static_cast<size_t>(form.tab));
    const int cost = costOf(colour);
    app->addLedger(kExpense, kDevelopment, cost);
    app->spendMoney(cost);
    car->paint = colour;
    // Run after car->paint is set, so whatever the event starts already finds the new colour on
    // the car.
    app->runEvent(kPainted, String(""), nullptr);
    // A car can have a racer figure, which holds a colour of its own. Without this line that
    // figure would keep the old one.
    if (Human* racer = app->findRacerByCar(car)) racer->colour = colour;
}

// The analyst: walking up, bending over the car, then at work on it.
void drawAnalyst(SubForm& form, Graphics* g, int B) {
    // The person is the first of form.values, sorted by setUpDismantling(); with no people in the
    // groups nobody is drawn. Steps 0 to 19 and 20 to 39 use the walking pose at two places, steps
    // 40 to 64 hold frame 0 of the work pose, and from 65 that pose runs, starting at count 1.
    AppData* app = form.appData;
    if (form.values.empty()) return;
    const int id = form.values[0];
    const int step = form.animStep;
    int x = 95;
    int y = B - 4;
    int pose = kWorkPose;
    int frame = 0;
    if (step < 20) {
        x = 133;
        y = B - 10;
        pose = kWalkPose;
        // The two frames change places every five updates: steps 5 to 9 give 6 + 1 = 7, steps 10
        // to 14 give 6 again. The next phase does the same with frames 0 and 1.
        frame = 6 + (step / 5) % 2;
    } else if (step < 40) {
        x = 104;
        y = B - 6;
        pose = kWalkPose;
        frame = (step / 5) % 2;
    } else if (step >= 65) {
        frame = app->getAnimFrame(kWorkPose, step - 64);
    }
    app->drawFigureLayer(g, x, y, pose, frame, id, 8, app->getTeamColour(0));
}

} // namespace

// Prepares the picture, the yield and the analyst before the first update. The page list and the
// slots must stand before showPicture(0), which reads the picture number from tabValues and uses
// it as the slot index: picture 2 needs three slots. That call also sets animStep to 0, where the
// animation starts.
void PartScreens::setUpDismantling(SubForm& form) {
    AppData* app = form.appData;
    form.tabValues = {kResultPicture};
    form.resourceManagers = Ary<ResourceManager>(kPictureSlots);
    form.showPicture(0);
    // The yield is fixed here, so the counter, the message and the later credit agree. A car worth
    // 0 still gives 1.
    form.subIndex = std::max(carOf(form)->getResearchData(), 1);
    std::vector<int> people;
    for (int g = 0; g < app->groups.length; ++g) {
        Group* group = app->groups.get(g);
        if (group == nullptr) continue;
        // A driverId of -1 stands for a group without a driver and must not enter the list as a
        // person.
        if (group->driverId != -1) people.push_back(group->driverId);
        for (int i = 0; i < group->members.size(); ++i)
            people.push_back(group->members.elementAt(i)->value);
    }
    // An id without a character counts as 0, so it sorts behind anyone with a positive value and
    // the comparison never follows a null pointer.
    auto analysis = [app](int id) {
        Character* person = app->characters.get(id);
        return person != nullptr ? BaseData::valueAt(person->skills, kAnalysis) : 0;
    };
    // Highest value first. The stable sort keeps equal people in the order they were gathered:
    // earlier groups first, and a group's driver before its members.
    std::stable_sort(people.begin(), people.end(), [&](int a, int b) { return analysis(a) > analysis(b); });
    form.values = people;
}

// Counts the animation on and holds the player until it has run. Steps 1 to 90 return at once, so
// a key press then has no effect; from step 91 state is 1, the marker shows and select ends the
// screen.
int PartScreens::updateDismantling(SubForm& form) {
    form.animStep += 1;
    if (form.animStep <= kDismissable) return 1;
    form.state = 1;
    // Moves the bank's own current frame on; the painter draws the marker at that frame and does
    // not advance it.
    if (Seb* next = spriteBank(form.appData->comPack, kNextBank)) next->nextFrame();
    if (!form.canvas->isKeyPressed(KeyState::kSelect)) return 1;
    // Points and car change hands together on dismissal, so until then neither has changed. The
    // points come from subIndex and not from the car, so they do not depend on the car still being
    // in its slot.
    form.appData->addResearchData(form.subIndex);
    form.appData->unassignCar(form.targetIndex);
    return form.close();
}

// The whole scene is a function of animStep: the painter changes no step itself, and the same step
// gives the same stage of the animation. The car can be null here, and then its name and figure
// are left out while the rest is drawn.
void PartScreens::paintDismantling(SubForm& form, Graphics* g) {
    AppData* app = form.appData;
    if (!app->isCurrentForm(&form)) return;
    Car* car = carOf(form);
    form.drawWindow(g, 203, 186, String("車の分解"), 8, 24, 8, 0, 4);
    const int outerBottom = form.windowRect.at(2);
    const int T = form.windowRect.at(4);
    const int R = form.windowRect.at(5);
    const int L = form.windowRect.at(7);
    // The lower edge of the stage, measured down from the top of the content. The burst, the icon,
    // the analyst and the texts below hang on it.
    const int B = T + 83;
    const int step = form.animStep;
    if (car != nullptr)
        CardDrawing::text(g, car->name, 120, T - 16, CardDrawing::kValue, CardDrawing::kCentre);

    ResourceManager* picture = form.resourceManagers.get(kResultPicture);
    drawSpriteFrame(g, picture, kBackdropBank, 0, L + 4, T + 4);
    CardDrawing::drawCurrent(g, picture, kStageBank, 120, T + 44);
    // The car is drawn up to step 49 and the burst takes its place from step 50, each frame for
    // two steps: 50 and 51 show frame 0, 52 and 53 frame 1. Past the bank's last frame nothing
    // more is drawn.
    if (car != nullptr && step < 50)
        app->drawCar(g, 120, T + 68, car->getCarData(), 4, car->paint, -1, 0, car->getBodyImage());
    if (step >= 50) {
        const int frame = (step - 50) / 2;
        if (frame < spriteFrameCount(app->comPack, kBurstBank))
            drawSpriteFrame(g, app->comPack, kBurstBank, frame, 120, B - 27);
    }
    if (step >= 58) {
        const int t = step - 58;
        // The icon hops up towards 25 pixels and comes back. The rise is entered at 3 of its 10
        // steps (step 58) and left after 9 (step 64); step 65 begins the fall at 0. The number is
        // drawn from the same y, so it moves with the icon.
        const int y = B - 30 + (t < 7 ? ease(0, -25, 10, step - 55, 80) : ease(-25, 0, 10, step - 65, -80));
        CardDrawing::drawAt(g, app->comPack, kResearchIcon, 0, 103, y);
        app->drawNumber(g, kDigitBank, ease(0, form.subIndex, 17, t, 0), 123, y + 2, 2, 1);
    }
    drawAnalyst(form, g, B);
    // The message is uncovered from the top, three pixels a step: at step 75 the height is 0, at
    // 76 it is 3, and from 86 it stays at 32. It is thus whole before the screen can be dismissed
    // at 91.
    const int h = std::min(3 * step - 225, 32);
    if (h > 0) {
        g->clipRect(0, static_cast<float>(B + 14), 240, static_cast<float>(h));
        TextLayout::drawText(
            g,
            MyFormBase::format(String("研究ﾃﾞｰﾀを <co=0066cc><0>ﾎﾟｲﾝﾄ</co>\n取り出しました!!"),
                               form.subIndex),
            static_cast<float>(L + 5), static_cast<float>(B + 14), static_cast<float>(R - L - 10), 28,
            CardDrawing::kValue, 4, CardDrawing::kCentre);
        // The clip has to go before the next marker is drawn, which lies outside the message's
        // strip.
        g->popClip();
    }
    if (step < 45)
        CardDrawing::text(g, String("分析中…"), 120, B + 20, CardDrawing::kValue, CardDrawing::kCentre);
    if (form.state == 1) CardDrawing::drawCurrent(g, app->comPack, kNextBank, R - 5, outerBottom - 5);
    GameView::addScreenButton(kScreenButton);
}

// Fills one page per colour, numbered from 0, and loads the car's picture in each, so paging needs
// no loading. The screen opens at the car's present colour; a paint outside the list leaves
// form.tab as it was.
void PartScreens::setUpPainting(SubForm& form) {
    Car* car = carOf(form);
    const int n = AppData::teamColourNames.length;
    form.values.clear();
    std::vector<std::pair<int, int>> previews;
    for (int c = 0; c < n; ++c) {
        form.values.push_back(c);
        previews.emplace_back(car->bodyIndex, c);
    }
    const auto found = std::find(form.values.begin(), form.values.end(), car->paint);
    if (found != form.values.end()) form.tab = static_cast<int>(found - form.values.begin());
    loadCarPictures(form.appData, previews);
}

// The answer of an open confirmation is handled before paging, while form.tab still names the
// colour it asked about. Result 0 buys and closes; another result falls through, and the player
// can go on choosing.
int PartScreens::updatePainting(SubForm& form) {
    AppData* app = form.appData;
    if (form.childForm != nullptr) {
        if (form.takeChildResult() == 0) {
            buy(form);
            return form.close();
        }
    }
    const int n = static_cast<int>(form.values.size());
    form.tab = form.pageAcross(form.tab, n);
    if (n > 0 && form.canvas->isKeyPressed(KeyState::kSelect)) {
        const int colour = form.values.at(static_cast<size_t>(form.tab));
        // Choosing the colour the car already has closes the screen without a charge, which is why
        // the painter shows dashes for its cost.
        if (colour == carOf(form)->paint) return form.close();
        const int cost = costOf(colour);
        // A balance equal to the cost is enough. The painter turns the cost red by the same
        // comparison, so the two must change together.
        if (money(app) < cost) return form.openForm(SubForm::createMessageBox(String("お金が足りません")));
        return form.openChild(
            SubForm::createConfirm(MyFormBase::format(String("<0>を支払い\n色を変更します"),
                                                      MyFormBase::formatMoney(String("万円"), cost)),
                                   SubForm::yesNoButtons));
    }
    if (app->isSoftKeyPressed(SubForm::CAPTION_BACK)) return form.close();
    return 1;
}

void PartScreens::paintPainting(SubForm& form, Graphics* g) {
    AppData* app = form.appData;
    Car* car = carOf(form);
    const int n = static_cast<int>(form.values.size());
    if (car == nullptr || n == 0) return;
    form.drawWindow(g, 154, 138, String("ペイント"), 8, 8, 21, 60, 4, form.tab, n);
    const int T = form.windowRect.at(4);
    const int B = form.windowRect.at(6);
    const int colour = form.values.at(static_cast<size_t>(form.tab));
    app->drawCar(g, 120, T + 45, car->getCarData(), 2, colour, -1, form.frameCount, car->getBodyImage());
    CardDrawing::text(g, *AppData::teamColourNames.slots.at(static_cast<size_t>(colour)), 120, B - 34,
                      CardDrawing::kValue, CardDrawing::kCentre);
    CardDrawing::text(g, String("費用"), 115, B - 18, CardDrawing::kCaption, CardDrawing::kRight);
    if (colour == car->paint) {
        CardDrawing::text(g, String("----"), 125, B - 18, CardDrawing::kValue);
    } else {
        const int cost = costOf(colour);
        CardDrawing::text(g, MyFormBase::formatMoney(String("万"), cost), 125, B - 18,
                          money(app) < cost ? CardDrawing::kRed : CardDrawing::kValue);
    }
    CardDrawing::text(g, String("タッチでﾍﾟｲﾝﾄします"), 120, B + 4, CardDrawing::kCaption,
                      CardDrawing::kCentre);
    GameView::addScreenButton(kScreenButton, TouchOption::create(kTapFlags));
}

// In this form values holds body numbers and targetIndex holds the colour they are all shown in,
// not a car.
void PartScreens::setUpCarryOverBodies(SubForm& form) {
    std::vector<std::pair<int, int>> previews;
    for (int body : form.values)
        previews.emplace_back(body, form.targetIndex);
    loadCarPictures(form.appData, previews);
}
