// The sub-screens' static texts and drawings on the bundle the build makes:
// every menu caption and the yes/no buttons have their English in its text
// table, the level gauge draws the room pack's segments, and the sample cars
// read their grades and bars at the scale of the rules.

#include "SubFormFixture.h"
#include "core/StringUtils.h"
#include "game/data/CarData.h"
#include "game/menus/CarScreens.h"

namespace {

class BuiltBundleTest : public SubFormTest {
  protected:
    void SetUp() override {
        ScreensTest::SetUp();
        startOnTheBuiltBundle();
    }
    static bool isAscii(const std::string& text) {
        for (unsigned char c : text)
            if (c >= 0x80) return false;
        return true;
    }
    enginetest::LanguageScope english{false};
};

TEST_F(BuiltBundleTest, EveryMenuCaptionAndTheYesNoButtonsReadInEnglish) {
    ASSERT_EQ(SubForm::menuLabels.length, SubForm::MENU_LABEL_COUNT);
    EXPECT_EQ(SubForm::menuLabels.slots[10]->text, "ﾚｰｽ");
    EXPECT_EQ(SubForm::menuLabels.slots[18]->text, "ﾚｰｽ");
    EXPECT_EQ(SubForm::menuLabels.slots[21]->text, SubForm::menuLabels.slots[38]->text);
    for (int i = 0; i < SubForm::menuLabels.length; ++i) {
        const std::string english =
            MyFormBase::localize(*SubForm::menuLabels.slots[static_cast<size_t>(i)]).text;
        EXPECT_FALSE(english.empty()) << i;
        EXPECT_TRUE(isAscii(english))
            << i << " " << SubForm::menuLabels.slots[static_cast<size_t>(i)]->text << " reads " << english;
    }
    // The pieces live until the frame ends.
    Ary<String>* buttons = split(SubForm::yesNoButtons, String("\t"), true, false, false);
    ASSERT_EQ(buttons->length, 2);
    EXPECT_EQ(buttons->get(0)->text, "はい");
    EXPECT_EQ(buttons->get(1)->text, "いいえ");
    for (const String* button : buttons->data)
        EXPECT_TRUE(isAscii(MyFormBase::localize(*button).text)) << button->text;
}

TEST_F(BuiltBundleTest, TheLevelGaugeDrawsTheRoomPacksSegments) {
    auto* meter = new SubForm(58);
    forms()->showForm(meter);
    meter->init();
    enginetest::beginFrame();
    g.setColor(255, 255, 255);
    g.fillRect(0, 0, 120, 60);
    meter->drawLevelGauge(&g, 10, 109, 10, 2, 5, true);
    meter->drawLevelGauge(&g, 10, 109, 30, 6, 6, false);
    meter->drawLevelGauge(&g, 10, 29, 45, 1, 8, false);
    screen.flush(true);
    enginetest::expectMatchesGolden(enginetest::cropFrame(enginetest::readFrame(), 120, 60), "level-gauge",
                                    "tests/game/menus/golden");
}

// The grades of the body page and the machine card ("×" to 69, "△" to 90,
// "○" to 100, "◎" above) and the bars of the driving values (400 fills 70 per
// cent, 900 all) on the sample bundle's own cars: a grade on each side of
// its edges, the first car of a game a quarter to a half full, the best body
// fully improved three quarters full or more.
TEST_F(BuiltBundleTest, TheSampleCarsReadTheirGradesAndBarsAtTheRulesScale) {
    constexpr int kNone = -1, kFR = 0, kFF = 1, kLightKart = 0, kTourer = 1, kSedan = 2, kSprinter = 4,
                  kSuperRacer = 6, kClassic = 7;
    struct Grade {
        int body, drive, param, value, grade;
    };
    const Grade grades[] = {
        {kSprinter, kNone, 13, 64, 0},  // icy road
        {kLightKart, kNone, 12, 70, 1}, // off-road
        {kTourer, kFR, 11, 86, 1},      // on-road with the FR's
        {kClassic, kFR, 11, 94, 2},
        {kSuperRacer, kNone, 6, 100, 2}, // repair
        {kSedan, kFR, 11, 104, 3},
        {kLightKart, kFF, 13, 63, 0},
    };
    for (const Grade& c : grades) {
        CarData* body = data()->carBodies.get(c.body);
        SCOPED_TRACE(body->name.text + " parameter " + std::to_string(c.param));
        EXPECT_EQ(body->getParam(c.drive, c.param), c.value);
        EXPECT_EQ(AppData::gradeOf(body->getParam(c.drive, c.param)), c.grade);
    }

    // The bar's own edges.
    EXPECT_EQ(CarScreens::barFill(-5), 0);
    EXPECT_EQ(CarScreens::barFill(400), 700);
    EXPECT_EQ(CarScreens::barFill(899), 999);
    EXPECT_EQ(CarScreens::barFill(2000), 1000);
    // The first car of a game: a body of the start with the first drive, as
    // designed.
    for (const int body : {kLightKart, kTourer, kClassic}) {
        for (int k = 0; k < 3; ++k) {
            const int fill = CarScreens::barFill(data()->carBodies.get(body)->getParam(kFR, k));
            EXPECT_GE(fill, 250) << "body " << body << " value " << k;
            EXPECT_LE(fill, 500) << "body " << body << " value " << k;
        }
    }
    // The best body with every upgrade and experience level.
    CarData* best = data()->carBodies.get(kSuperRacer);
    for (int k = 0; k < 3; ++k) {
        const int full = best->getParam(kFR, k) + best->upgradeGains.at(static_cast<size_t>(k)) +
                         best->levelGains.at(static_cast<size_t>(k));
        EXPECT_GE(CarScreens::barFill(full), 750) << "value " << k;
    }
}

} // namespace
