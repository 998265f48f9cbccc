// The sub-screens' static texts and drawings on the bundle the build makes:
// every menu caption and the yes/no buttons have their English in its text
// table, and the level gauge draws the room pack's segments.

#include "SubFormFixture.h"
#include "core/StringUtils.h"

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

} // namespace
