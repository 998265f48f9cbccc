// The car screens painted on the bundle the build makes: the body page's
// grade marks, the drive page's changes and picture, the machine card's name
// fit and a car without durability, the group screen's progress without a
// divisor, the repair order, the carried-over body choice, the closing lines
// of the improvement and level results, the finance report's totals, and
// every car screen in English without a Japanese character left.
#include <cstdio>
#include <string>
#include <vector>

#include "SubFormFixture.h"
#include "game/data/AppData.h"
#include "game/data/GameInt.h"
#include "engine/text/TextLayout.h"
#include "game/screens/NameFit.h"

namespace {

// The tests here open a car screen on the running game, write the fields it paints from, and
// compare what comes out: texts with their place and colour from textsOf, or quads and fills as
// lines of text from painted and quadsOf. Most write the screen's state, page or animation step
// directly instead of pressing keys, and only the garage's page test taps its way through. Data is
// changed in place between two looks at one open window, so a screen has to read it while
// painting. CarEnglishTest reuses the helpers in the other language.
class CarPaintTest : public BundleGameTest {
  protected:
    // The first of the texts that is one of marks.
    static std::string firstOf(const std::vector<Drawn>& texts, const std::vector<std::string>& marks) {
        // The outer loop runs over the texts, so the first mark drawn wins, whatever the order of
        // marks. An empty answer means that none was drawn, which the drive page's test relies on.
        for (const Drawn& d : texts)
            for (const std::string& m : marks)
                if (d.text == m) return m;
        return "";
    }
    // True when window paints a quad of the picture file from source (sx, sy).
    bool paintsFrom(SubForm* window, const std::string& file, int sx, int sy) {
        // A quad's line ends in its source position. The tail starts at the arrow, so a source of
        // 10,28 is not taken for 0,28.
        const std::string tail = " <- " + std::to_string(sx) + "," + std::to_string(sy);
        // The size is checked first because the subtraction is unsigned: a line shorter than the
        // tail would wrap to a huge position and make compare throw.
        for (const std::string& quad : quadsOf(window, file))
            if (quad.size() >= tail.size() && quad.compare(quad.size() - tail.size(), tail.size(), tail) == 0)
                return true;
        return false;
    }
    Car* readyCar(int slot) { return carOfBodyZero(slot, 50 + slot, nullptr, 3, true); }
    // As a member this is set when the fixture is constructed, which googletest does before SetUp,
    // so the game already starts in Japanese.
    enginetest::LanguageScope japanese{true};
};

TEST_F(CarPaintTest, TheBodyPageGradesItsValuesAndTheDrivePageMarksTheChanges) {
    auto* choice = shown(new SubForm(31));
    // The first body and the first drive on offer are indexed below, so both lists must hold
    // something.
    ASSERT_FALSE(choice->values.empty());
    ASSERT_FALSE(choice->values2.empty());
    CarData* body = game().carBodies.get(choice->values[0]);
    const std::vector<std::string> marks = {"×", "△", "○", "◎"};
    const struct {
        int value;
        const char* mark;
    } grades[] = {{69, "×"}, {70, "△"}, {90, "△"}, {91, "○"}, {100, "○"}, {101, "◎"}};
    // The rows stand on both sides of each edge: 69 and 70, 90 and 91, 100 and 101. Each value
    // goes into the body itself and the open page is painted again, so a page that kept the values
    // from its opening would fail from the second mark on.
    for (const auto& c : grades) {
        body->params.at(5) = c.value; // "宣伝", the first graded value
        EXPECT_EQ(firstOf(textsOf(choice), marks), c.mark) << c.value;
    }
    body->params.at(5) = 80;

    // The drive page: speed goes up, advertising down.
    DriveData* drive = game().drives.get(choice->values2[0]);
    // With all fifteen modifiers at 0 except two, exactly one value rises and one falls, so each
    // arrow found below has a single cause.
    drive->modifiers.assign(15, 0);
    drive->modifiers[0] = 1;
    drive->modifiers[5] = -20;
    // State 3 is the drive page, reached in play by choosing a body. The same window now paints
    // the other page.
    choice->state = 3;
    const int speed = body->getParam(choice->values2[0], 0);
    // The modifier of 1 has to survive the calculation. If it were rounded away there would be no
    // rise to colour and the checks below would mean nothing.
    ASSERT_GT(speed, body->getParam(-1, 0));
    const std::vector<Drawn> texts = textsOf(choice);
    EXPECT_TRUE(drawsText(texts, std::to_string(speed), 0x0000c8)) << "a rise in RGB(0,0,200)";
    EXPECT_EQ(firstOf(texts, marks), "") << "the drive page grades nothing";
    EXPECT_TRUE(paintsFrom(choice, "cards.png", 230, 0)) << "the rise arrow";
    EXPECT_TRUE(paintsFrom(choice, "cards.png", 240, 0)) << "the fall arrow";
    // The counter-check: with no modifier left neither source area may be painted, so the arrows
    // belong to the changes and not to the page's fixed drawing.
    drive->modifiers.assign(15, 0);
    EXPECT_FALSE(paintsFrom(choice, "cards.png", 230, 0)) << "no change, no arrow";
    EXPECT_FALSE(paintsFrom(choice, "cards.png", 240, 0));
    forms()->closeForm(choice);
}

// The drive page's picture of the drive type stands in the box the rules
// leave it, left of the description and above the figures.
TEST_F(CarPaintTest, TheDrivePictureFillsItsBox) {
    auto* choice = shown(new SubForm(31));
    choice->state = 3;
    // A rule position of 0 stands for "not found yet", which is why both are asserted to be above
    // 0 before they are compared.
    float x = 0, y = 0, w = 0, h = 0, ruleY = 0, ruleX = 0;
    bool picture = false;
    // The lines come in painting order, and the rules are recognised as the first thin fills
    // painted after the picture.
    for (const std::string& line : painted(choice)) {
        float fx, fy, fw, fh;
        // sscanf returns 4 only when the whole position and size were read. On a line for
        // something else the fixed words fail first and nothing is written, so the picture's box
        // stays as it was found.
        if (std::sscanf(line.c_str(), "quad drives.png %g,%g %gx%g", &x, &y, &w, &h) == 4) picture = true;
        // Fills before the picture belong to other parts of the page and are skipped. The
        // picture's own line is no fill and drops out here too.
        if (!picture || std::sscanf(line.c_str(), "fill %g,%g %gx%g", &fx, &fy, &fw, &fh) != 4) continue;
        // A fill of height 1 is a horizontal rule, one of width 1 a vertical rule. Only the first
        // of each is kept, since later ones could lie elsewhere on the page.
        if (fh == 1 && ruleY == 0) ruleY = fy;
        if (fw == 1 && ruleX == 0) ruleX = fx;
    }
    forms()->closeForm(choice);
    ASSERT_TRUE(picture);
    ASSERT_GT(ruleX, 0);
    ASSERT_GT(ruleY, 0);
    // Under the rule's top end, left of the vertical rule, above the
    // horizontal one, and more than a small mark.
    EXPECT_GE(y, ruleY - 47);
    EXPECT_LE(x + w, ruleX);
    EXPECT_LE(y + h, ruleY);
    EXPECT_GE(w * h, 24 * 40);
}

TEST_F(CarPaintTest, LongNamesShrinkByTheirWidth) {
    // Both sides of each step, for a font of 12. Size and shift add up to 12 in each row, so a
    // name moves by as much as it shrinks: at a width of 91 it is drawn at 10 and shifted by 2.
    const struct {
        int width, size, shift;
    } fits[] = {{80, 12, 0}, {81, 11, 1}, {90, 11, 1}, {91, 10, 2}, {100, 10, 2},
                {101, 9, 3}, {150, 9, 3}, {151, 8, 4}, {400, 8, 4}};
    for (const auto& f : fits) {
        const NameFit fit = NameFit::ofWidth(f.width, 12);
        EXPECT_EQ(fit.size, f.size) << f.width;
        EXPECT_EQ(fit.shift, f.shift) << f.width;
    }
}

TEST_F(CarPaintTest, ACarWithoutDurabilityDrawsAnEmptyGauge) {
    Car* car = readyCar(0);
    auto* garage = shown(new SubForm(54));
    // The gauge's filled frame is cropped to the condition.
    car->durability = car->getParam(3) / 2;
    // Shows that a gauge with something in it does paint from this source, without which the later
    // check for its absence would prove nothing.
    EXPECT_TRUE(paintsFrom(garage, "cards.png", 0, 28)) << "half full";
    // Parameter 3 is the limit the condition is measured against. At 0 there is no share to work
    // out, yet the figures are still written as they are, "5 / 0".
    car->params.at(3) = 0;
    car->durability = 5;
    // Declared outside the macro, because ASSERT_NO_THROW runs its statement in a block of its own
    // and a variable declared there would be gone afterwards.
    std::vector<Drawn> texts;
    ASSERT_NO_THROW(texts = textsOf(garage));
    EXPECT_TRUE(drawsText(texts, "5 / 0", 0x1e1e1e));
    EXPECT_FALSE(paintsFrom(garage, "cards.png", 0, 28)) << "nothing to fill";
    forms()->closeForm(garage);
}

TEST_F(CarPaintTest, AGroupWithoutADivisorShowsNoProgress) {
    // The group screen's progress line: a repair of a car without
    // durability, a task without work.
    Car* car = readyCar(0);
    Group* group = game().groups.get(0);
    ASSERT_NE(group, nullptr);
    const struct {
        const char* name;
        int task;
        int durabilityParam;
        int work;
        // The line's three texts: the task, the share, the end.
        std::string doing, percent, end;
    } cases[] = {
        {"repair, durability 50", Group::REPAIR, 100, 10, "の修理 ", "50%", " 達成"},
        {"repair, no durability", Group::REPAIR, 0, 10, "の修理 ", "0%", " 達成"},
        {"development, no work", Group::DEVELOP_CAR, 100, 0, "の開発 ", "0%", " 完了"},
    };
    // The rows reuse one group and one car. Condition 50 of 100 reads 50%, and 50 of 0 reads 0%.
    // In that second row the work stands at 5 of 10, so the 0% also shows that a repair's share
    // comes from the car's condition and not from the work done.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        group->setCar(car);
        // The fields are written directly instead of through startTask, so a task can have
        // progress 5 with work 0, the case where the divisor is missing.
        group->task = c.task;
        group->work = c.work;
        group->progress = 5;
        car->params.at(3) = c.durabilityParam;
        car->durability = 50;
        auto* screen = new SubForm(43);
        screen->subIndex = 0;
        shown(screen);
        std::vector<Drawn> texts;
        ASSERT_NO_THROW(texts = textsOf(screen));
        // Only the end of the first text is compared, so whatever is written before the task's
        // words does not matter here.
        auto endsWith = [](const std::string& text, const std::string& tail) {
            return text.size() >= tail.size() &&
                   text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
        };
        bool found = false;
        // The three texts must follow each other directly, so a "0%" elsewhere on the screen does
        // not count. Writing i + 2 on the left keeps the unsigned size from wrapping when fewer
        // than three texts are drawn.
        for (size_t i = 0; i + 2 < texts.size(); ++i)
            found = found || (endsWith(texts[i].text, c.doing) && texts[i + 1].text == c.percent &&
                              texts[i + 2].text == c.end);
        EXPECT_TRUE(found) << c.doing << c.percent << c.end;
        forms()->closeForm(screen);
        frame();
    }
}

TEST_F(CarPaintTest, TheArrowUnderTheGarageCardTurnsItsPageAndThePagesButtonsTakeTheirActions) {
    emptyEvents();
    // Only this bit is added and the other flags stay. It gives the garage its action 3, which the
    // last row of buttons taps.
    game().gameRecord->ints.at(GameInt::STORY_FLAGS) |= 0x20; // painting open
    readyCar(0);
    auto* garage = open(new SubForm(54));
    frame();
    // The foot's button has to be present for the tap to mean anything: it shares the number 4
    // with the arrow, so a tap that landed on it would open a screen.
    ASSERT_NE(GameView::getInstance()->findComponent(4, 0), nullptr) << "the foot's button, parts fitting";
    // The arrow (⌄) under the card, not the foot's button below it.
    ASSERT_TRUE(tapArea(4, SubForm::KEY_CURSOR | 1));
    EXPECT_EQ(top(), garage) << "nothing opened";
    EXPECT_EQ(garage->cursor, 1);
    EXPECT_EQ(garage->scrollTop, 1) << "the second page";
    // The second page's buttons, each its action.
    const struct {
        int action;
        int mode;
        const char* message;
    } buttons[] = {{1, 1, "を\n売却します"}, {2, 1, "を分解して\n研究データを取り出します"}, {3, 76, ""}};
    // Actions 1 and 2 first ask a yes/no question, which is mode 1, while action 3 opens its
    // screen at once and has no message to compare.
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.action);
        ASSERT_TRUE(tapArea(3, SubForm::KEY_CURSOR | b.action));
        frame();
        ASSERT_NE(topSubForm(), garage);
        EXPECT_EQ(topSubForm()->mode, b.mode);
        if (b.mode == 1) {
            EXPECT_NE(messageOnTop().find(b.message), std::string::npos) << messageOnTop();
            // The second answer is no, so the car is neither sold nor dismantled and the next row
            // finds it still in its slot.
            answer(1);
        } else {
            back();
        }
        // The next tap only reaches the garage once the window above it is really gone, so frames
        // run until the garage is current again.
        ASSERT_TRUE(runUntilCurrent(garage));
        frame();
    }
    // The arrow (⌃) back to the first page.
    ASSERT_TRUE(tapArea(4, SubForm::KEY_CURSOR | 0));
    EXPECT_EQ(garage->cursor, 0);
    EXPECT_EQ(garage->scrollTop, 0);
    EXPECT_EQ(top(), garage);
}

TEST_F(CarPaintTest, TheRepairOrderShowsTheWornCarOnTheMachinePage) {
    Car* car = readyCar(0);
    // Seven below the limit makes the car worn. The screen is not given a list of cars, so the
    // single entry in values is one it found itself.
    car->durability = car->getParam(3) - 7;
    auto* order = new SubForm(77);
    order->targetIndex = 0;
    shown(order);
    ASSERT_EQ(order->values, std::vector<int>{0});
    const std::vector<Drawn> texts = textsOf(order);
    EXPECT_TRUE(drawsText(texts, "修理するマシン 1/1"));
    EXPECT_TRUE(drawsText(texts, "修理する"));
    EXPECT_TRUE(drawsText(texts, std::to_string(car->durability) + " / " + std::to_string(car->getParam(3))));
    EXPECT_TRUE(drawsText(texts, "耐久度"));
    EXPECT_FALSE(drawsText(texts, "パーツの組み込み")) << "the garage's button";
    forms()->closeForm(order);
}

TEST_F(CarPaintTest, TheCarriedOverBodyChoiceShowsTheBodyInTheColourGiven) {
    std::vector<std::string> cars[2];
    for (int colour : {0, 1}) {
        auto* choice = new SubForm(78);
        choice->values = {0, 1};
        // The target index carries the colour here, 2 in the first pass and 5 in the second. All
        // else is equal, so a difference in the picture can only come from it.
        choice->targetIndex = colour == 0 ? 2 : 5;
        shown(choice);
        // The second entry of values, which is why the title reads 2/2 and the name is that of
        // body 1.
        choice->tab = 1;
        const std::vector<Drawn> texts = textsOf(choice);
        EXPECT_TRUE(drawsText(texts, "引き継ぐ車種の選択 2/2"));
        EXPECT_TRUE(drawsText(texts, "設定する"));
        EXPECT_FALSE(drawsText(texts, "次へ進む")) << "the new car's button";
        EXPECT_TRUE(drawsText(texts, game().carBodies.get(1)->getName().text));
        // Keeps the quads that do not come from the shared card picture, leaving out frames and
        // buttons. Two empty lists would be equal, so the comparison at the end also requires that
        // something was collected.
        for (const std::string& line : painted(choice))
            if (line.rfind("quad ", 0) == 0 && line.find("cards.png") == std::string::npos)
                cars[colour].push_back(line);
        forms()->closeForm(choice);
        frame();
    }
    EXPECT_NE(cars[0], cars[1]) << "the car in the colour given";
}

TEST_F(CarPaintTest, TheImprovementAndLevelResultsCloseWithTheirLine) {
    CarData* body = game().carBodies.get(0);
    PartsData* part = game().parts.get(0);
    ASSERT_NE(part, nullptr);
    const struct {
        const char* name;
        int mode;
        int bonus;    // 70: the bonus of the level reached
        bool maximum; // 72: the body at its last level
        std::string line;
    } cases[] = {
        {"part improved", 70, 0, false, "性能が向上しました!!"},
        {"part improved with a bonus", 70, 1, false, "性能が大きく向上しました!!"},
        {"body levelled up", 72, 0, false, ""},
        {"body at its last level", 72, 0, true, "最大レベルに達しました!!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first improvement's talk has been shown.
        game().eventRunCounts.at(261) = 1;
        auto* result = new SubForm(c.mode);
        result->targetIndex = 0;
        // The two screens take their subject differently: 70 names the part in targetIndex2, while
        // 72 takes a row whose middle number is the body's index.
        if (c.mode == 70) {
            part->upgradeLevel = 1;
            result->targetIndex2 = 0;
        } else {
            result->rows = {{0, 0, 3}};
        }
        shown(result);
        // Set after the opening, so the closing line is judged by these values whatever opening
        // the result did to the part or the body.
        if (c.mode == 70) part->upgradeBonus.assign(1, {c.bonus, 0});
        if (c.mode == 72) body->expLevel = c.maximum ? body->maxExpLevel : body->maxExpLevel - 1;
        // An empty line in the table stands for the one text that contains the body's name and so
        // has to be put together here.
        const std::string line = c.line.empty() ? body->getName().text + " がﾚﾍﾞﾙｱｯﾌﾟ!!" : c.line;
        // Jumps to a late step instead of running the animation. The step stays at 80 for both
        // looks, so the line's absence at the end is due to the state alone.
        result->animStep = 80;
        result->state = 1;
        EXPECT_TRUE(drawsText(textsOf(result), line)) << line;
        result->state = 0;
        EXPECT_FALSE(drawsText(textsOf(result), line)) << "not before the values are in";
        forms()->closeForm(result);
        frame();
    }
}

TEST_F(CarPaintTest, TheFinanceReportTotalsTheCellsItHides) {
    auto& month = game().ledger.at(0);
    // The month is cleared first, so the totals can only come from the four cells below: 100 + 7
    // income and 5 + 30 expense.
    for (auto& row : month)
        std::fill(row.begin(), row.end(), 0);
    month[0][0] = 100; // prize money, shown
    month[0][3] = 7;   // mechanics' income: no income column
    month[1][0] = 5;   // prize money's expense: no expense column
    month[1][4] = 30;  // development, shown
    auto* report = shown(new SubForm(64));
    const std::vector<Drawn> texts = textsOf(report);
    // The expected texts go through the game's own formatter, so the test is about the sums and
    // not about how money is written.
    auto money = [](long long v) { return MyFormBase::formatMoney(String("万"), v).text; };
    EXPECT_TRUE(drawsText(texts, money(107), 0x1e1ee6)) << "the income total";
    EXPECT_TRUE(drawsText(texts, money(35), 0xe61e1e)) << "the expense total";
    EXPECT_FALSE(drawsText(texts, money(7), 0x1e1ee6)) << "a hidden cell is not drawn";
    EXPECT_FALSE(drawsText(texts, money(5), 0xe61e1e));
    forms()->closeForm(report);
}

// The same, booted in English.
class CarEnglishTest : public CarPaintTest {
  protected:
    // Base members are constructed first, so this scope is entered after the Japanese one and is
    // the one in force when SetUp runs.
    enginetest::LanguageScope english{false};
};

TEST_F(CarEnglishTest, TheCarScreensDrawNoJapanese) {
    Car* car = readyCar(0);
    game().gameRecord->ints.at(GameInt::STORY_FLAGS) |= 0x20;
    Group* group = game().groups.get(0);
    ASSERT_NE(group, nullptr);
    auto check = [&](SubForm* window, const std::string& what) { expectNoJapanese(window, what, 10); };
    auto* body = shown(new SubForm(31));
    check(body, "body page");
    auto* drivePage = shown(new SubForm(31));
    drivePage->state = 3;
    check(drivePage, "drive page");
    for (int page : {0, 1}) {
        auto* garage = shown(new SubForm(54));
        garage->scrollTop = page;
        // The garage's own key handling keeps page and cursor together. Written directly, they
        // have to be matched by hand: action 3 is on the second page, action 0 on the first.
        garage->cursor = page == 1 ? 3 : 0;
        check(garage, "garage page " + std::to_string(page));
    }
    auto* emptySlot = shown(new SubForm(54));
    // Only slot 0 was given a car, so the second tab shows a slot without one.
    emptySlot->tab = 1;
    check(emptySlot, "an empty slot");
    for (int mode : {46, 47, 48, 49, 50}) {
        auto* picker = new SubForm(mode);
        picker->targetIndex = 0;
        check(shown(picker), "picker " + std::to_string(mode));
    }
    // Modes 51 and 52 page over a list handed to them, the groups or the garage slots on offer, so
    // the test has to supply one.
    auto* drivers = new SubForm(51);
    drivers->values = {0};
    check(shown(drivers), "driver-group picker");
    auto* racer = new SubForm(52);
    racer->values = {0};
    check(shown(racer), "race car picker");
    for (int page : {0, 1}) {
        auto* report = shown(new SubForm(64));
        report->tab = page;
        check(report, "finance page " + std::to_string(page));
    }
    group->setCar(car);
    for (int mode : {68, 69}) {
        auto* result = new SubForm(mode);
        result->targetIndex = 0;
        car->parts.at(0) = {0, 0, 0, 90, 1};
        result->tabScrollTops = {0};
        shown(result);
        // Set after the opening because it takes its value from the size of values, a list this
        // test does not fill itself.
        result->cursor = static_cast<int>(result->values.size());
        result->animFrame = 20;
        check(result, "result " + std::to_string(mode));
    }
    auto* improved = new SubForm(71);
    improved->targetIndex = 0;
    improved->targetIndex2 = car->bodyIndex;
    improved->targetIndex3 = 1;
    shown(improved);
    improved->animStep = 80;
    improved->state = 1;
    check(improved, "body improvement result");
    game().eventRunCounts.at(261) = 1; // no first improvement's talk over the result
    auto* partResult = new SubForm(70);
    partResult->targetIndex = 0;
    partResult->targetIndex2 = 0;
    game().parts.get(0)->upgradeLevel = 1;
    shown(partResult);
    partResult->animStep = 80;
    partResult->state = 1;
    check(partResult, "part improvement result");
    auto* levels = new SubForm(72);
    levels->targetIndex = 0;
    levels->rows = {{0, car->bodyIndex, 3}};
    shown(levels);
    levels->animStep = 80;
    levels->state = 1;
    check(levels, "level-up result");
    // One below the limit is enough to give the repair order a worn car to show.
    car->durability = car->getParam(3) - 1;
    auto* repair = new SubForm(77);
    repair->targetIndex = 0;
    check(shown(repair), "repair order");
    auto* carried = new SubForm(78);
    carried->values = {0, 1};
    check(shown(carried), "carried-over body choice");
}

// In English the group screen's progress line leaves two more blanks before
// its coloured percentage; the other screens' texts are laid out as before.
TEST_F(CarEnglishTest, TheGroupScreensProgressWidensTheBlankBeforeItsPercentage) {
    Car* car = readyCar(0);
    Group* group = game().groups.get(0);
    ASSERT_NE(group, nullptr);
    group->setCar(car);
    group->task = Group::REPAIR;
    // Half the limit, because the search below looks for the text "50%" to find the place in the
    // line.
    car->durability = car->getParam(3) / 2;
    auto* screen = new SubForm(43);
    screen->subIndex = 0;
    shown(screen);
    const std::vector<Drawn> texts = textsOf(screen);
    // The switch is static and so shared by all drawing. Left on, it would widen the blanks of the
    // texts drawn afterwards.
    EXPECT_FALSE(TextLayout::wideBlanks) << "switched off after the line";
    size_t at = 0;
    // Stops at the text directly before the percentage. If there is none, at + 1 reaches the size
    // and the assertion below fails before anything is indexed.
    while (at + 1 < texts.size() && texts[at + 1].text != "50%")
        ++at;
    ASSERT_LT(at + 1, texts.size());
    const std::string lead = texts[at].text;
    ASSERT_EQ(lead.back(), ' ') << lead;
    Font* font = g.getFont();
    // The lead is measured at size 10, and the old size is put back since the font belongs to the
    // graphics object the other drawing uses.
    const int size = font->getSize();
    font->setSize(10);
    // The percentage starts after the lead, whose own last blank is already in its width, plus two
    // more blanks. With a lead 60 wide and a blank of 3 that would be 66.
    const float expected = static_cast<float>(font->stringWidth(String(lead)) + 2 * font->stringWidth(String(" ")));
    font->setSize(size);
    EXPECT_FLOAT_EQ(texts[at + 1].x - texts[at].x, expected) << lead;
    forms()->closeForm(screen);
}

} // namespace
