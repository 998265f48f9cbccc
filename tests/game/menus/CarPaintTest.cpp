// The car screens painted on the bundle the build makes: the body page's
// grade marks, the drive page's changes and picture, the machine card's name fit and
// a car without durability, the finance report's totals, and every car
// screen in English without a Japanese character left.
#include <cstdio>
#include <string>
#include <vector>

#include "SubFormFixture.h"
#include "game/data/AppData.h"
#include "game/data/GameInt.h"
#include "game/screens/NameFit.h"

namespace {

class CarPaintTest : public BundleGameTest {
  protected:
    // The first of the texts that is one of marks.
    static std::string firstOf(const std::vector<Drawn>& texts, const std::vector<std::string>& marks) {
        for (const Drawn& d : texts)
            for (const std::string& m : marks)
                if (d.text == m) return m;
        return "";
    }
    // True when window paints a quad of the picture file from source (sx, sy).
    bool paintsFrom(SubForm* window, const std::string& file, int sx, int sy) {
        const std::string tail = " <- " + std::to_string(sx) + "," + std::to_string(sy);
        for (const std::string& quad : quadsOf(window, file))
            if (quad.size() >= tail.size() && quad.compare(quad.size() - tail.size(), tail.size(), tail) == 0)
                return true;
        return false;
    }
    Car* readyCar(int slot) { return carOfBodyZero(slot, 50 + slot, nullptr, 3, true); }
    enginetest::LanguageScope japanese{true};
};

TEST_F(CarPaintTest, TheBodyPageGradesItsValuesAndTheDrivePageMarksTheChanges) {
    auto* choice = shown(new SubForm(31));
    ASSERT_FALSE(choice->values.empty());
    ASSERT_FALSE(choice->values2.empty());
    CarData* body = game().carBodies.get(choice->values[0]);
    const std::vector<std::string> marks = {"×", "△", "○", "◎"};
    const struct {
        int value;
        const char* mark;
    } grades[] = {{69, "×"}, {70, "△"}, {90, "△"}, {91, "○"}, {100, "○"}, {101, "◎"}};
    for (const auto& c : grades) {
        body->params.at(5) = c.value; // "宣伝", the first graded value
        EXPECT_EQ(firstOf(textsOf(choice), marks), c.mark) << c.value;
    }
    body->params.at(5) = 80;

    // The drive page: speed goes up, advertising down.
    DriveData* drive = game().drives.get(choice->values2[0]);
    drive->modifiers.assign(15, 0);
    drive->modifiers[0] = 1;
    drive->modifiers[5] = -20;
    choice->state = 3;
    const int speed = body->getParam(choice->values2[0], 0);
    ASSERT_GT(speed, body->getParam(-1, 0));
    const std::vector<Drawn> texts = textsOf(choice);
    EXPECT_TRUE(drawsText(texts, std::to_string(speed), 0x0000c8)) << "a rise in RGB(0,0,200)";
    EXPECT_EQ(firstOf(texts, marks), "") << "the drive page grades nothing";
    EXPECT_TRUE(paintsFrom(choice, "cards.png", 230, 0)) << "the rise arrow";
    EXPECT_TRUE(paintsFrom(choice, "cards.png", 240, 0)) << "the fall arrow";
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
    float x = 0, y = 0, w = 0, h = 0, ruleY = 0, ruleX = 0;
    bool picture = false;
    for (const std::string& line : painted(choice)) {
        float fx, fy, fw, fh;
        if (std::sscanf(line.c_str(), "quad drives.png %g,%g %gx%g", &x, &y, &w, &h) == 4) picture = true;
        if (!picture || std::sscanf(line.c_str(), "fill %g,%g %gx%g", &fx, &fy, &fw, &fh) != 4) continue;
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
    EXPECT_TRUE(paintsFrom(garage, "cards.png", 0, 28)) << "half full";
    car->params.at(3) = 0;
    car->durability = 5;
    std::vector<Drawn> texts;
    ASSERT_NO_THROW(texts = textsOf(garage));
    EXPECT_TRUE(drawsText(texts, "5 / 0", 0x1e1e1e));
    EXPECT_FALSE(paintsFrom(garage, "cards.png", 0, 28)) << "nothing to fill";
    forms()->closeForm(garage);
}

TEST_F(CarPaintTest, TheFinanceReportTotalsTheCellsItHides) {
    auto& month = game().ledger.at(0);
    for (auto& row : month)
        std::fill(row.begin(), row.end(), 0);
    month[0][0] = 100; // prize money, shown
    month[0][3] = 7;   // mechanics' income: no income column
    month[1][0] = 5;   // prize money's expense: no expense column
    month[1][4] = 30;  // development, shown
    auto* report = shown(new SubForm(64));
    const std::vector<Drawn> texts = textsOf(report);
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
        garage->cursor = page == 1 ? 3 : 0;
        check(garage, "garage page " + std::to_string(page));
    }
    auto* emptySlot = shown(new SubForm(54));
    emptySlot->tab = 1;
    check(emptySlot, "an empty slot");
    for (int mode : {46, 47, 48, 49, 50}) {
        auto* picker = new SubForm(mode);
        picker->targetIndex = 0;
        check(shown(picker), "picker " + std::to_string(mode));
    }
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
}

} // namespace
