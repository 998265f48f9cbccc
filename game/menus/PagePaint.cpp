// The painters of the paged windows: the how-to-play pages with the about
// page, the news window and the list of carried-over records.
#include <string>

#include "core/NumArray.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/surfaces/GameView.h"
#include "engine/text/TextLayout.h"
#include "game/data/AppData.h"
#include "game/data/CarData.h"
#include "game/data/Character.h"
#include "game/data/GameInt.h"
#include "game/data/PartsData.h"
#include "game/data/draw/SpriteBanks.h"
#include "game/menus/DialogScreens.h"
#include "game/menus/PartScreens.h"
#include "game/menus/SubForm.h"
#include "game/screens/ManualPages.h"

namespace {

constexpr int kScreenButton = 4;
constexpr int kArrowButton = 1;
constexpr int kArrowBank = 5;
constexpr int kOrnamentBank = 9;
constexpr int kNewBadgeBank = 16;
constexpr int kCarIcon = 31;
constexpr int kLeftKey = 16;
constexpr int kRightKey = 18;
constexpr int kTextColour = 0x1e1e1e;
constexpr int kStripeColour = 0xe6e6ff;
constexpr int kGainColour = 0x0000ff;

// The about page: car body 6 driven by person 40, person 60 beside it.
constexpr int kAboutCar = 6;
constexpr int kAboutDriver = 40;
constexpr int kAboutFigure = 60;
constexpr int kAboutPose = 17;

// The carried-over records: seven rows of 18 pixels.
constexpr int kRecordRows = 7;
constexpr int kRecordPitch = 18;

// Person 40 drives the about page's car in the player's colours: the
// person's team is the player's for as long as the car is drawn, and goes
// back whatever the drawing does.
class TeamOfTheAboutPage {
  public:
    // Accepts null, in which case nothing is changed or restored. The person must outlive this
    // object, which only holds the pointer.
    explicit TeamOfTheAboutPage(Character* person) : person(person) {
        if (person != nullptr) {
            kept = person->team;
            person->team = 0;
        }
    }
    ~TeamOfTheAboutPage() {
        if (person != nullptr) person->team = kept;
    }
    // A copy would restore the team a second time when it is destroyed, possibly after someone
    // else has changed it.
    TeamOfTheAboutPage(const TeamOfTheAboutPage&) = delete;
    TeamOfTheAboutPage& operator=(const TeamOfTheAboutPage&) = delete;

  private:
    Character* person;
    int kept = 0;
};

void paintAboutPage(SubForm& form, Graphics* g) {
    AppData* app = form.appData;
    const int colour = app->getTeamColour(0);
    g->setColor(kTextColour);
    g->drawString(String("このゲームについて"), 120, 70, 2);
    Character* driver = DialogScreens::recordAt(app->characters, kAboutDriver);
    if (CarData* body = DialogScreens::recordAt(app->carBodies, kAboutCar)) {
        // Must be constructed before the drawing call; the closing brace of this block gives the
        // person's team back. Without a driver record the car is drawn with driver -1.
        TeamOfTheAboutPage team(driver);
        app->drawCar(g, 130, 135, body, 4, colour, driver != nullptr ? kAboutDriver : -1, form.frameCount);
    }
    if (DialogScreens::recordAt(app->characters, kAboutFigure) != nullptr)
        app->drawFigureLayer(g, 100, 150, kAboutPose, app->getAnimFrame(kAboutPose, form.frameCount),
                             kAboutFigure, 0, colour);
    g->setColor(kTextColour);
    g->drawString(String("開幕!!ガレリオGP"), 120, 162, 2);
    g->drawString(String("for トモレパーク"), 120, 178, 2);
}

} // namespace

void DialogScreens::paintManual(SubForm& form, Graphics* g) {
    AppData* app = form.appData;
    const bool japanese = MyFormBase::isJapanese();
    // Languages other than Japanese get a window 40 pixels wider. Left edges move out by e / 2 =
    // 20, so the frame runs from 17 to 223 instead of 37 to 203 and stays centred.
    const int e = japanese ? 0 : 40;
    const int pages = static_cast<int>(manualPages.size());
    // The tab character separates the values for <0> and <1>. Pages count from 0 inside and from 1
    // in the title.
    app->drawWindow(g, 180 + e, 180, 0,
                    MyFormBase::format(String("遊び方 <0>/<1>"),
                                       String(std::to_string(form.tab + 1) + "\t" + std::to_string(pages))));
    GameView::addScreenButton(kScreenButton);
    Seb* arrows = spriteBank(app->comPack, kArrowBank);
    // Gives 0 to 3 for any step, negative ones included: 7 gives 1, and -1 becomes 19 and gives 3.
    const int p = (form.animStep % 20 + 20) % 20 / 5;
    const int out = japanese ? 0 : 8;
    GameView::addSebButton(g, kArrowButton, 64 - p - out, 37, arrows, 3, kLeftKey);
    GameView::addSebButton(g, kArrowButton, 173 + p + out, 37, arrows, 1, kRightKey);
    app->drawWindowFrame(g, 37 - e / 2, 55, 203 + e / 2, 202);
    // The last entry of manualPages stands for the about page: it counts as a page, but its lines
    // are not drawn. Ordinary pages must therefore be inserted before it.
    if (form.tab == pages - 1) {
        paintAboutPage(form, g);
        return;
    }
    if (form.tab < 0 || form.tab >= pages) return;
    Font* font = g->getFont();
    if (font == nullptr) return;
    // The size is saved before the smaller one is set and restored after the last line; the
    // returns above come before any change, so they leave the font as it was.
    const int size = font->getSize();
    if (!japanese) font->setSize(11);
    const int gap = japanese ? 6 : 8;
    g->setColor(0);
    int y = 70;
    for (const std::string& line : manualPages[static_cast<size_t>(form.tab)]) {
        g->drawString(String(line), 48 - e / 2, y);
        y += font->getHeight() + gap;
    }
    font->setSize(size);
}

void DialogScreens::paintNews(SubForm& form, Graphics* g) {
    AppData* app = form.appData;
    // Paired with restoreFontSize at the end. A return added in between would leave the smaller
    // size set for whatever is drawn next.
    MyFormBase::setEnglishFontSize(g, 10);
    // An issue of one page shows no page count.
    form.drawWindow(g, 180, 180, AppData::magazineTitle, 8, 37, 8, 70, 4, form.tab,
                    form.tabCount > 1 ? form.tabCount : -1, true);
    const int innerTop = form.windowRect.at(4);
    // Month and week are stored from 0, so a stored month of 3 is shown as 4. Without a game
    // record both are shown as 1.
    const int month = app->gameRecord != nullptr ? app->gameRecord->ints.at(GameInt::MONTH) : 0;
    const int week = app->gameRecord != nullptr ? app->gameRecord->ints.at(GameInt::WEEK) : 0;
    g->setColor(kTextColour);
    g->drawString(MyFormBase::format(String("<0>月 <1>週"),
                                     String(std::to_string(month + 1) + "\t" + std::to_string(week + 1))),
                  178, innerTop - 16, 4);
    drawSpriteFrame(g, app->comPack, kOrnamentBank, 0, 40, innerTop - 2);
    drawSpriteFrame(g, app->comPack, kOrnamentBank, 1, 200, innerTop - 4);
    // Each page is 108 pixels of one continuous layout: tab 2 starts 216 pixels down. A change in
    // the height of the text area has to change this step too.
    if (form.textLayout != nullptr) form.textLayout->draw(g, 47, innerTop + 9, 108 * form.tab);
    MyFormBase::restoreFontSize(g);
}

void DialogScreens::paintCarryOver(SubForm& form, Graphics* g) {
    AppData* app = form.appData;
    form.drawWindow(g, 218, 186, String("引き継ぎ車種とパーツ"), 8, 24, 8, 0, 4);
    const std::vector<int>& rect = form.windowRect;
    const int top = rect.at(4);
    const int right = rect.at(5);
    const int left = rect.at(7);
    g->setColor(kTextColour);
    g->drawString(String("車種とパーツの引き継ぎ更新"), 120, top - 16, 2);
    const int count = form.objects.size();
    form.addScrollBar(g, rect, count, kRecordRows, 0, SubForm::KEY_CURSOR);
    int y = top + 10;
    // y advances in the loop header, so a row skipped by one of the continues leaves a gap and the
    // rows below keep their places.
    for (int i = form.scrollTop; i < form.scrollTop + kRecordRows && i < count; ++i, y += kRecordPitch) {
        if (i < 0) continue;
        auto* row = dynamic_cast<NumArray<int>*>(form.objects.elementAt(i));
        // A row holds three numbers: the kind (0 for a car body, anything else for a part), the
        // index of the record, and whether it was an update.
        if (row == nullptr || row->values.size() < 3) continue;
        const int kind = row->values[0];
        const int id = row->values[1];
        // The stripe depends on the position in the list, not on the screen, so it moves with its
        // row when the list scrolls.
        if (i % 2 == 0) {
            g->setColor(kStripeColour);
            g->fillRect(left + 2, y - 3, right - left - 4, kRecordPitch);
        }
        String name;
        // The car icon is the default and remains when a part has no record; the name is then
        // empty.
        int icon = kCarIcon;
        if (kind == 0) {
            if (CarData* body = DialogScreens::recordAt(app->carBodies, id)) name = body->name;
        } else if (PartsData* part = DialogScreens::recordAt(app->parts, id)) {
            name = part->getName();
            icon = part->getIcon();
        }
        PartScreens::drawIcon(form, g, icon, left + 10, y - 2);
        g->setColor(kTextColour);
        g->drawString(name, left + 35, y);
        g->setColor(kGainColour);
        // 0 marks a record carried over for the first time and shows the badge; any other value
        // shows the text for improved performance.
        if (row->values[2] == 0) {
            drawSpriteFrame(g, app->comPack, kNewBadgeBank, spriteCurrentFrame(app->comPack, kNewBadgeBank),
                            right - 30, y + 3);
        } else {
            g->drawString(String("性能更新"), right - 10, y, 4);
        }
    }
}
