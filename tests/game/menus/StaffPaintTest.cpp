// The staff cards and lists painted on the bundle the build makes: the
// member card of a mechanic at the top level, the fee colours of the hiring
// page and the renewal, and every staff screen in English without a
// Japanese character left.
#include <string>
#include <vector>

#include "SubFormFixture.h"
#include "game/data/AppData.h"
#include "game/data/GameInt.h"
#include "game/data/TrainingData.h"

namespace {

class StaffPaintTest : public BundleGameTest {
  protected:
    int mechanicId() {
        Group* group = game().groups.get(0);
        return group->members.size() > 0 ? group->members.elementAt(0)->value : -1;
    }
    SubForm* card(int mode, int id) {
        auto* window = new SubForm(mode);
        window->values = {id};
        return shown(window);
    }
    enginetest::LanguageScope japanese{true};
};

TEST_F(StaffPaintTest, AMechanicAtTheTopLevelOffersNoLevelUp) {
    const int id = mechanicId();
    ASSERT_GE(id, 0);
    Character* mechanic = game().characters.get(id);
    for (int level : {4, 5}) {
        SCOPED_TRACE(level);
        mechanic->level = level;
        SubForm* member = card(58, id);
        const std::vector<Drawn> texts = textsOf(member);
        EXPECT_EQ(drawsText(texts, "--"), level == 5);
        EXPECT_EQ(drawsText(texts, "最大レベルに達しています"), level == 5);
        EXPECT_EQ(drawsText(texts, "レベルアップする"), level == 4);
        forms()->closeForm(member);
        frame();
    }
}

TEST_F(StaffPaintTest, FeesTurnRedOnlyWhenTheMoneyIsShort) {
    const int id = game().groups.get(0)->getDriverId();
    ASSERT_GE(id, 0);
    Character* driver = game().characters.get(id);
    driver->fee = 700;
    const std::string fee = MyFormBase::formatMoney(String("万"), 700).text;
    for (long long money : {700LL, 699LL}) {
        SCOPED_TRACE(money);
        cash() = money;
        SubForm* page = card(61, id);
        EXPECT_TRUE(drawsText(textsOf(page), fee, money < 700 ? 0xff0000 : 0x1e1e1e));
        forms()->closeForm(page);
        frame();
    }
    driver->fee = -40;
    SubForm* page = card(61, id);
    const std::vector<Drawn> texts = textsOf(page);
    EXPECT_TRUE(drawsText(texts, "持込金"));
    EXPECT_TRUE(drawsText(texts, MyFormBase::formatMoney(String("万"), 40).text, 0x0000ff))
        << "brought in, never red";
    forms()->closeForm(page);
    frame();

    // A renewal fee of 0 is never red and never greys the renewal.
    driver->results.clear();
    driver->fee = 5000;
    driver->baseFee = -1500;
    ASSERT_EQ(driver->getRenewalFee(), 0);
    cash() = 0;
    SubForm* dialog = card(74, id);
    const std::vector<Drawn> renewal = textsOf(dialog);
    EXPECT_TRUE(drawsText(renewal, MyFormBase::formatMoney(String("万"), 0).text, 0x1e1e1e));
    EXPECT_FALSE(drawsText(renewal, "再契約する", 0x808080));
}

// The training list: a training the money or the driver's stamina cannot
// pay is grey, an earning one shows "+" and its amount in blue; the window
// has page arrows only while choosing.
TEST_F(StaffPaintTest, TheTrainingListGreysWhatCannotBeTakenAndShowsEarningsInBlue) {
    for (TrainingData* t : game().trainings.data)
        t->state = 1;
    ASSERT_EQ(game().trainings.length, 6);
    Character* driver = game().characters.get(game().groups.get(0)->getDriverId());
    driver->stamina = 20;
    cash() = 36;
    auto* window = new SubForm(41);
    window->subIndex = 0;
    shown(window);
    const std::vector<Drawn> texts = textsOf(window);
    auto name = [&](int i) { return game().trainings.get(i)->name.text; };
    EXPECT_TRUE(drawsText(texts, "訓練 1/2"));
    EXPECT_TRUE(drawsText(texts, name(0), 0x1e1e1e)) << "36 paid, 20 stamina: just enough";
    EXPECT_TRUE(drawsText(texts, name(1), 0x808080)) << "too dear and too tiring";
    EXPECT_TRUE(drawsText(texts, name(4), 0x808080));
    EXPECT_TRUE(drawsText(texts, name(3), 0x1e1e1e)) << "free";
    window->cursor = 5;
    const std::vector<Drawn> second = textsOf(window);
    EXPECT_TRUE(drawsText(second, "訓練 2/2"));
    EXPECT_TRUE(drawsText(second, "+" + MyFormBase::formatMoney(String("万"), 12).text, 0x0000ff));
}

class StaffEnglishTest : public StaffPaintTest {
  protected:
    enginetest::LanguageScope english{false};
};

TEST_F(StaffEnglishTest, TheStaffScreensDrawNoJapanese) {
    const int driver = game().groups.get(0)->getDriverId();
    const int mechanic = mechanicId();
    ASSERT_GE(driver, 0);
    ASSERT_GE(mechanic, 0);
    auto check = [&](SubForm* window, const std::string& what) { expectNoJapanese(window, what, 6); };
    for (int mode : {58, 61, 62, 74})
        for (int id : {driver, mechanic})
            check(card(mode, id), "card " + std::to_string(mode) + " of " + std::to_string(id));
    game().gameRecord->ints.at(GameInt::STORY_FLAGS) |= 16;
    // Their help talks told before, so that the list stays on top.
    for (int event : {203, 206, 256})
        game().eventRunCounts.at(event) = 1;
    for (int page : {0, 1}) {
        auto* list = shown(new SubForm(60));
        list->tab = page;
        check(list, "hiring list page " + std::to_string(page));
    }
    // The training while choosing, growing and showing the result, and a
    // mechanic's level-up.
    for (TrainingData* t : game().trainings.data)
        t->state = 1;
    for (int state : {0, 1, 2}) {
        auto* training = new SubForm(41);
        training->subIndex = 0;
        shown(training);
        training->state = state;
        training->animStep = state == 2 ? 60 : 45;
        training->values2.assign(13, 2);
        training->counter = 6;
        check(training, "training in state " + std::to_string(state));
    }
    for (int step : {10, 45, 60}) {
        auto* levelUp = new SubForm(42);
        levelUp->target = game().characters.get(mechanic);
        shown(levelUp);
        levelUp->state = 2;
        levelUp->animStep = step;
        levelUp->values2.assign(13, 1);
        check(levelUp, "level-up at step " + std::to_string(step));
    }
    // The staff list for each purpose (all staff, levelling up, dismissal)
    // and both pages of the group screen (its card, titled with the
    // driver's name, and its members).
    for (int purpose : {0, 1, 2}) {
        auto* staff = new SubForm(57);
        staff->targetIndex = -1;
        staff->targetIndex2 = purpose;
        check(shown(staff), "staff list for purpose " + std::to_string(purpose));
    }
    for (int page : {0, 1}) {
        auto* group = new SubForm(43);
        group->subIndex = 0;
        shown(group);
        group->scrollTop = page;
        check(group, "group screen page " + std::to_string(page));
    }
    auto* empty = new SubForm(60);
    empty->targetIndex = 1;
    for (int i = 0; i < game().characters.length; ++i)
        if (game().characters.get(i) != nullptr && game().characters.get(i)->team == -1)
            game().characters.get(i)->state = 0;
    check(shown(empty), "empty hiring list");
}

} // namespace
