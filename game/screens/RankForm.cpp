/*
 * Runs the high-score window, whose two pages share one layout and differ in label, value and
 * holder's name. init loads the sprites and picks the car figure once, update turns keys into a
 * page flip or a close, and paint draws the current page and also advances the sprite animation.
 * The figure and the sprites belong to the form and go in release, which the destructor runs too.
 * rankFromGame is read while the figure is made, so it has to be set before init.
 */
#include "game/screens/RankForm.h"

#include <string>
#include <vector>

#include "engine/Console.h"
#include "engine/app/Canvas.h"
#include "engine/graphics/Graphics.h"
#include "engine/resources/ResourceManager.h"
#include "engine/surfaces/GameView.h"
#include "game/data/AppData.h"
#include "game/data/Human.h"
#include "game/data/draw/SpriteBanks.h"
#include "game/screens/AppFormManager.h"
#include "game/screens/StateCaptions.h"
#include "game/screens/TitleForm.h"

int rankFromGame = 0;

namespace {

constexpr int kCaptionBack = 2;
constexpr int kSettingCarBody = 12;
constexpr int kSettingDriver = 13;
constexpr int kSettingCarColour = 14;
constexpr int kPeopleMet = 0;
constexpr int kFlagNoFigure = 0x10;
constexpr int kBankArrows = 5;
constexpr int kButtonArrow = 1;
constexpr int kCarFrame = 4;
const char* const kNoRecord = "記録がありません";

} // namespace

Vector<NumArray<int>> RankForm::stateCaptions;

RankForm::RankForm() : FormBase(4) {
    // The table is shared by all instances and setState reads it, so it is filled before init can
    // run.
    stateCaptions::build(stateCaptions, stateCaptions::rank);
}

RankForm::~RankForm() {
    // Inside a destructor this calls RankForm's own release; the pointers are nulled there, so an
    // earlier release does no harm.
    release();
}

void RankForm::setState(int s) {
    state = s;
    stateCaptions::apply(this, stateCaptions, state);
}

int RankForm::init() {
    MyFormBase::init();
    createShowcaseFigure();
    // Drops the group of an earlier init, which would otherwise leak.
    delete rankResources;
    const String images("img2.inf");
    const String banks("seb2.inf");
    const String none("");
    rankResources = new ResourceManager(&images, &banks, &none);
    rankResources->name = String("event");
    // A failed load is only logged, and the screen still opens with its texts.
    try {
        rankResources->open(String("event"), false);
    } catch (...) {
        consoleWrite("the high-score pictures did not open");
    }
    setState(0);
    return 1;
}

// Gathers the candidate drivers and car bodies, then draws one of each at random. An empty list
// leaves the value from the settings in place. Each loop stops at the shorter of its two tables,
// so a record with fewer entries than the game data is not read past its end.
void RankForm::createShowcaseFigure() {
    AppData* data = appData != nullptr ? appData : AppData::getInstance();
    std::vector<int> drivers;
    const std::vector<char>& met = data->settingsRecord.byteArrays.at(kPeopleMet);
    for (int i = 0; i < data->characters.length && i < static_cast<int>(met.size()); ++i) {
        Character* person = data->characters.get(i);
        if (met[static_cast<size_t>(i)] > 0 && person != nullptr && !person->hasFlag(kFlagNoFigure))
            drivers.push_back(i);
    }
    std::vector<int> cars;
    for (int i = 0; i < data->carBodies.length && i < static_cast<int>(data->carryCars.size()); ++i) {
        const std::vector<int>& row = data->carryCars[static_cast<size_t>(i)];
        if (!row.empty() && row[0] == 1) cars.push_back(i);
    }
    const std::vector<int>& settings = data->settingsRecord.ints;
    int body = settings.at(kSettingCarBody);
    if (!cars.empty()) body = cars[static_cast<size_t>(AppData::random(static_cast<int>(cars.size())))];
    int driver = settings.at(kSettingDriver);
    if (!drivers.empty())
        driver = drivers[static_cast<size_t>(AppData::random(static_cast<int>(drivers.size())))];

    delete showcaseFigure;
    showcaseFigure = new Human(1, body);
    showcaseFigure->colour = settings.at(kSettingCarColour);
    showcaseFigure->driver = driver;
    // During a game the colour and driver are replaced, but the body stays the random one. A
    // missing team or group, or a negative driver id, keeps the earlier choice.
    if (rankFromGame != 0) {
        if (data->teams.length > 0 && data->teams.get(0) != nullptr)
            showcaseFigure->colour = data->teams.get(0)->colour;
        if (data->groups.length > 0 && data->groups.get(0) != nullptr &&
            data->groups.get(0)->getDriverId() >= 0)
            showcaseFigure->driver = data->groups.get(0)->getDriverId();
    }
}

int RankForm::update() {
    rankTick = nextCount(rankTick);
    if (state != 0) return 1;
    if (canvas->isKeyRepeat(KeyState::kLeft) || canvas->isKeyRepeat(KeyState::kRight)) {
        // With two pages, left and right both lead to the other one, so one formula serves both
        // keys.
        page = (page + 1) % 2;
        return 1;
    }
    // The last thing update does, so no member is touched after the form has been closed.
    if (appData->isSoftKeyPressed(kCaptionBack)) return formManager->closeTopForm();
    return 1;
}

void RankForm::paint(Graphics* g) {
    MyFormBase::paint(g);
    if (g == nullptr) return;
    const int w = gameView != nullptr ? gameView->getLogicalWidth() : 240;
    const int h = gameView != nullptr ? gameView->getLogicalHeight() : 240;
    // Centres the 240 x 240 layout, 13 pixels lower: a view 320 wide gives an x offset of 40. The
    // origin is set back to 0 after drawing so that later drawing is not shifted.
    g->setOrigin((w - 240) / 2, (h - 240) / 2 + 13);
    drawPage(g);
    g->setOrigin(0, 0);
}

String RankForm::pageTitle() const {
    return String("ハイスコア " + std::to_string(page + 1) +
                  "/2"); // untranslated: the window looks up the whole title
}

String RankForm::valueText() const {
    AppData* data = appData != nullptr ? appData : AppData::getInstance();
    // "P" holds no "万", so outside Japanese the points appear as a bare number.
    if (page == 0) return formatUnit(String("P"), data->getBestScore());
    return formatMoney(String("万円"), data->getBestMoney());
}

void RankForm::drawPage(Graphics* g) {
    if (state != 0) return;
    appData->drawWindow(g, 200, 170, 0, pageTitle());
    // 0 to 3, changing every five ticks; the arrows beside the title slide outwards by it.
    const int s = (rankTick % 20) / 5;
    if (Seb* arrows = spriteBank(appData->comPack, kBankArrows)) {
        GameView::addSebButton(g, kButtonArrow, 44 - s, 42, arrows, 3, 16);
        GameView::addSebButton(g, kButtonArrow, 193 + s, 42, arrows, 1, 18);
    }
    Font* font = g->getFont();
    auto width = [font](const String& text) { return font != nullptr ? font->stringWidthF(text) : 0.0f; };

    const String label = page == 0 ? String("最高クリアポイント") : format(String("<0>年までの最高資金"), 13);
    g->setColor(60, 100, 200);
    // Half the localised width is taken off the centre, so a 90-pixel label starts at 75. Without
    // a font the width is 0 and the text starts at 120.
    g->drawString(label, 120.0f - 0.5f * width(localize(label)), 59);

    drawSpriteFrame(g, rankResources, 0,
                    spriteBank(rankResources, 0) != nullptr ? spriteBank(rankResources, 0)->getCurrentFrame()
                                                            : 0,
                    29, 78);
    drawSpriteFrame(g, rankResources, 2, bankFrame, 52, 156);
    drawSpriteFrame(g, rankResources, 2, bankFrame, 186, 156);
    const int frames = spriteFrameCount(rankResources, 2);
    // Advances per paint, not per update; the test avoids a modulus by zero when the sprites did
    // not load.
    if (frames > 0) bankFrame = (bankFrame + 1) % frames;

    const std::vector<String>& texts = appData->settingsRecord.strings;
    const String name =
        static_cast<size_t>(page) < texts.size() ? texts[static_cast<size_t>(page)] : String(kNoRecord);
    // The placeholder text doubles as the sign that no record exists, so the figure and its label
    // are left out when the name equals it.
    if (name.text != kNoRecord && showcaseFigure != nullptr) {
        if (CarData* body = TitleForm::showcaseBody(appData, showcaseFigure->id % 1000)) {
            appData->drawCar(g, 120, 152 + AppData::round(showcaseFigure->y), body, kCarFrame,
                             showcaseFigure->colour, showcaseFigure->driver, rankTick);
        }
        appData->drawPopupLabel(g, 120, 127, 0, rankTick);
    }
    g->setColor(0, 0, 60);
    g->drawString(name, 120.0f - 0.5f * width(localize(name)), 166);
    g->setColor(60, 100, 200);
    g->drawString(String("ﾊｲｽｺｱ"), 58, 186);
    const String value = valueText();
    g->setColor(200, 100, 60);
    const int valueWidth = font != nullptr ? font->stringWidth(localize(value)) : 0;
    // Right-aligned: the value ends at x = 186 whatever its length.
    g->drawString(value, static_cast<float>(186 - valueWidth), 186);
}

int RankForm::release() {
    delete rankResources;
    rankResources = nullptr;
    delete showcaseFigure;
    showcaseFigure = nullptr;
    return 1;
}
