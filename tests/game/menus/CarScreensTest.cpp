// The steps of the car screens over a new game of the data tests' whole
// game: new car development, the group pickers, the race car picker, the
// garage and the finance report's paging.
#include <string>
#include <vector>

#include "SubFormFixture.h"
#include "engine/app/IApplication.h"
#include "game/data/TableRows.h"

namespace {

// The tests play the car screens with key presses and compare both the screen's own fields and
// what the game holds afterwards: cash, ledger, garage slots, groups and event counts. A screen
// may put a child over itself, such as a picker or a question, and frames are run between the
// presses so that the child can open, answer and close. The answers end up in results in the order
// given, with -1 for leaving by back. A new game starts with 100000, and kBodyCost is what body 0
// costs before the drive's percentage is applied.
constexpr int kBodyCost = 3990;

class CarScreensTest : public SubFormTest {
  protected:
    void SetUp() override {
        SubFormTest::SetUp();
        startPlaying();
    }

    // Returned by reference, so a test that assigns to it replaces the whole set of flags, not
    // just one bit.
    int& storyFlags() { return game().gameRecord->ints.at(GameInt::STORY_FLAGS); }

    // A ready car of body 0 and drive 0 in garage slot.
    Car* readyCar(int slot, const char* name) { return carOfBodyZero(slot, 10 + slot, name, 2, false); }
};

// ----- New car development

TEST_F(CarScreensTest, DevelopmentPaysWithTheDriveWhenTheGroupIsChosen) {
    // The second drive's last modifier is a percentage of the body's price, so 200 doubles it.
    load("drives.txt",
         {DriveRow{.flags = 1}.line(),
          DriveRow{.name = "4WD", .modifiers = "0,0,0,0,0,0,0,0,0,0,0,0,0,0,200", .flags = 1}.line()});
    // The rows just loaded have to reach the tables before the screen opens, since it lists bodies
    // and drives from them.
    game().resetTables();
    auto* development = open(new SubForm(31));
    // The garage slot the new car is meant for; the car is looked up in slot 1 at the end.
    development->param7 = 1;
    EXPECT_EQ(development->values, std::vector<int>{0}) << "the bodies available";
    EXPECT_EQ(development->values2, (std::vector<int>{0, 1})) << "the drives available";
    EXPECT_EQ(development->state, 1) << "the first update opened the body choice";

    press(KeyState::kSelect);
    EXPECT_EQ(development->state, 3) << "the body was chosen";
    press(KeyState::kRight);
    // The first number is the place in the list of bodies, the second the place in the list of
    // drives.
    EXPECT_EQ(development->tabCursors, (std::vector<int>{0, 1}));
    press(KeyState::kSelect);
    auto* picker = dynamic_cast<SubForm*>(development->childForm);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->mode, 47);
    EXPECT_EQ(picker->targetIndex, 0) << "the body";
    EXPECT_EQ(picker->targetIndex2, 1) << "the drive";
    // The picker needs a frame of its own before the next press can choose a group in it.
    frame();
    press(KeyState::kSelect);
    frames(2);

    // The price with the drive, rounded down to a multiple of ten: 3990 * 200 / 100 is 7980, which
    // the rounding leaves alone, so 92020 remains.
    const int cost = kBodyCost * 200 / 100 / 10 * 10;
    EXPECT_EQ(cash(), 100000 - cost);
    // The ledger's indices are the period, then income 0 or expense 1, then the kind of booking. A
    // payment goes into the month and the year alike.
    EXPECT_EQ(game().ledger[0][1][4], cost) << "booked as development, this month";
    EXPECT_EQ(game().ledger[1][1][4], cost) << "and this year";
    Car* car = game().cars.get(1);
    ASSERT_NE(car, nullptr) << "the new car is in the slot the garage gave";
    EXPECT_EQ(car->state, Car::UNDER_DEVELOPMENT);
    EXPECT_EQ(car->driveType, 1);
    EXPECT_EQ(game().groups.get(0)->task, Group::DEVELOP_CAR);
    EXPECT_EQ(game().groups.get(0)->car, car);
    EXPECT_EQ(game().gameRecord->ints.at(GameInt::EVENT_STAMP), game().groups.get(0)->getLeaderId());
    EXPECT_EQ(results, std::vector<int>{0});
}

TEST_F(CarScreensTest, MoneyIsCheckedAtTheBodyAndAgainWithTheDrive) {
    // The only drive doubles the price, so the body alone costs 3990 and the finished car 7980.
    load("drives.txt", {DriveRow{.modifiers = "0,0,0,0,0,0,0,0,0,0,0,0,0,0,200", .flags = 1}.line()});
    game().resetTables();
    struct Case {
        long long money;
        int stateAfterSelect; // 1 refused at the body, 3 at the drive
    };
    // With 3989 the body is already refused. With 3990 it can just be chosen, but the 7980 with
    // the drive is out of reach, so the refusal comes one step later.
    for (const Case& c : {Case{kBodyCost - 1, 1}, Case{kBodyCost, 3}}) {
        cash() = c.money;
        auto* development = open(new SubForm(31));
        press(KeyState::kSelect);
        if (c.stateAfterSelect == 1) {
            EXPECT_EQ(messageOnTop(), "お金が足りません") << c.money;
            EXPECT_EQ(development->state, 1);
            answer(0);
        } else {
            EXPECT_EQ(development->state, 3) << "the body alone is affordable";
            press(KeyState::kSelect);
            EXPECT_EQ(messageOnTop(), "お金が足りません") << "its cost with the drive is not";
            EXPECT_EQ(development->childForm, nullptr) << "no group picker";
            answer(0);
            back();
            EXPECT_EQ(development->state, 1) << "back goes to the body";
        }
        EXPECT_EQ(cash(), c.money) << "nothing paid";
        back();
        frames(2);
    }
    // Both passes were left by back, so neither gave a choice and no car was put in the garage.
    EXPECT_EQ(results, (std::vector<int>{-1, -1}));
    EXPECT_EQ(game().cars.get(0), nullptr);
}

TEST_F(CarScreensTest, DevelopmentRunsItsTutorialOnceAndItsRemarksEachTime) {
    groupsAfterTheFirst(1);
    // One run through the screen: a body, a drive, then the group picker. Without a group it takes
    // three backs to leave, one each for the picker, the drive and the body.
    auto develop = [this](bool pickGroup) {
        auto* development = open(new SubForm(31));
        development->param7 = 0;
        press(KeyState::kSelect);
        press(KeyState::kSelect);
        frame();
        if (pickGroup) {
            press(KeyState::kSelect);
        } else {
            back();
            back();
            back();
        }
        frames(2);
    };
    develop(false);
    EXPECT_EQ(runs(195), 1) << "a single body on offer";
    EXPECT_EQ(runs(209), 0);
    EXPECT_EQ(runs(196), 1);
    EXPECT_EQ(runs(197), 1);
    EXPECT_EQ(runs(271), 1) << "group 0 has a leader";
    EXPECT_EQ(runs(122), 0) << "no group was chosen";

    develop(true);
    EXPECT_EQ(runs(119), 1) << "the body choice again";
    EXPECT_EQ(runs(270), 1) << "a body never built";
    EXPECT_EQ(runs(142), 1);
    EXPECT_EQ(runs(122), 1);
    EXPECT_EQ(runs(198), 1);

    // The second pass gave the group a job. It is stopped so that the last pass meets a free
    // group, as the first one did.
    game().groups.get(0)->stopTask();
    develop(false);
    // The body counts as built since the second pass, so this event runs in place of 270, whose
    // count stays at 1.
    EXPECT_EQ(runs(120), 1) << "a body built before";
    EXPECT_EQ(runs(270), 1);
    for (int once : {195, 196, 197, 198, 271})
        EXPECT_EQ(runs(once), 1) << once;
    // These two ran in the second and the third pass but not in the first, when the one-time
    // explanations were shown.
    EXPECT_EQ(runs(119), 2);
    EXPECT_EQ(runs(142), 2);
}

// ----- Group pickers

TEST_F(CarScreensTest, TheHiringPagesPickerWrapsOverTheGroups) {
    groupsAfterTheFirst(3);
    auto* picker = open(new SubForm(49));
    // Compares the whole painted line, so the blanks inside the title count as well.
    auto titled = [&](const std::string& title) {
        for (const std::string& line : painted(picker))
            if (line == "text '" + title + "'") return true;
        return false;
    };
    {
        // The scope ends with this block, so Japanese is set for the title alone and not for the
        // key presses below.
        enginetest::LanguageScope japanese{true};
        EXPECT_TRUE(titled("配属するグループ  1/3")) << "the word, \"グループ \", a blank and the page";
    }
    press(KeyState::kLeft);
    EXPECT_EQ(picker->tab, 2) << "left from the first";
    press(KeyState::kRight);
    EXPECT_EQ(picker->tab, 0) << "right from the last";
    // From page 0 this goes to page 1, which is the group the first answer names.
    press(KeyState::kRight);
    press(KeyState::kSelect);
    frame();
    open(new SubForm(49));
    back();
    frame();
    EXPECT_EQ(results, (std::vector<int>{1, -1})) << "the group chosen, then none";
}

TEST_F(CarScreensTest, WorkPickersRefuseEmptyAndBusyGroupsAndTakeOneAtRepair) {
    groupsAfterTheFirst(2);
    Group* busy = game().groups.get(0);
    Group* empty = game().groups.get(1);
    for (int mode : {46, 47, 48, 50}) {
        // Cleared for each mode, because the last check compares the whole list with a single
        // answer.
        results.clear();
        // Started anew in each pass, since the pass before left this group at repair.
        busy->startTask(Group::RESEARCH, 10);
        auto* picker = open(new SubForm(mode));
        // The counts run on over the four modes, so only the increase can be tested.
        const int before = runs(144);
        press(KeyState::kSelect);
        EXPECT_EQ(runs(144), before + 1) << mode << ": a busy group";
        EXPECT_EQ(topSubForm(), picker) << mode;
        press(KeyState::kRight);
        ASSERT_EQ(picker->tab, 1);
        // The refusal below is for having no members, so the second group must really be empty.
        ASSERT_EQ(empty->getMemberCount(), 0);
        press(KeyState::kSelect);
        EXPECT_EQ(messageOnTop(), "メンバーがいません") << mode;
        answer(0);
        // The task changes while the picker is open, so the picker has to look at the group when
        // select is pressed and not when it opens.
        busy->startTask(Group::REPAIR, 10);
        press(KeyState::kLeft);
        press(KeyState::kSelect);
        frame();
        EXPECT_EQ(results, std::vector<int>{0}) << mode << ": a group at repair is free";
    }
}

TEST_F(CarScreensTest, TheDriverGroupPickerPagesItsListAndTheCarPickerItsSlots) {
    groupsAfterTheFirst(2);
    auto* race = open(new SubForm(51));
    // A list with one entry: right wraps round to the same page, and the entry refers to group 1,
    // which has no members.
    race->values = {1};
    press(KeyState::kRight);
    EXPECT_EQ(race->tab, 0) << "a single entry";
    press(KeyState::kSelect);
    EXPECT_EQ(messageOnTop(), "メンバーがいません");
    answer(0);
    // Left from the first entry wraps to the second, which holds group 0. The answer is therefore
    // 0, the group in the list, and not 1, its place there.
    race->values = {1, 0};
    press(KeyState::kLeft);
    press(KeyState::kSelect);
    frame();

    auto* car = open(new SubForm(52));
    // Slot 3 is the only entry, so the answer 3 again shows that the entry is returned and not the
    // page number.
    car->values = {3};
    press(KeyState::kLeft);
    EXPECT_EQ(car->tab, 0);
    press(KeyState::kSelect);
    frame();
    open(new SubForm(52))->values = {0, 2};
    back();
    frame();
    EXPECT_EQ(results, (std::vector<int>{0, 3, -1}));
}

// ----- The garage

TEST_F(CarScreensTest, TheGarageListsEverySlotAndOffersThreeOrFourActions) {
    ASSERT_EQ(game().cars.length, 2);
    readyCar(0, "A");
    game().cars.set(1, nullptr);
    auto* garage = open(new SubForm(54));
    EXPECT_EQ(garage->values, (std::vector<int>{0, 1}));
    EXPECT_EQ(garage->softLabel1.text, "改名") << "a car on screen";
    // Up wraps round the actions on offer. With three, one press from 0 gives 2 and three presses
    // return to 0; with painting there are four, so one press gives 3 and four return to 0.
    const struct {
        bool painting;
        int ups; // presses of up from action 0
        int action;
    } cases[] = {{false, 1, 2}, {false, 3, 0}, {true, 1, 3}, {true, 4, 0}};
    for (const auto& c : cases) {
        storyFlags() = c.painting ? 0x20 : 0;
        garage->cursor = 0;
        for (int i = 0; i < c.ups; ++i)
            press(KeyState::kUp);
        EXPECT_EQ(garage->cursor, c.action) << c.painting << " " << c.ups;
        // Action 0 has the first page to itself and the others share the second, so the page
        // follows the cursor.
        EXPECT_EQ(garage->scrollTop, c.action != 0 ? 1 : 0);
    }
    garage->cursor = 1;
    press(KeyState::kRight);
    EXPECT_EQ(garage->tab, 1);
    EXPECT_EQ(garage->cursor, 1) << "paging keeps the action";
    EXPECT_EQ(garage->softLabel1.text, "") << "no car to rename";
    press(KeyState::kDown);
    EXPECT_EQ(garage->cursor, 1) << "no car: up and down do nothing";
    // In an empty slot select starts a new car even though the cursor still stands on action 1,
    // the sale.
    press(KeyState::kSelect);
    frame();
    SubForm* development = topSubForm();
    ASSERT_NE(development, nullptr);
    EXPECT_EQ(development->mode, 31) << "an empty slot starts a new car";
    EXPECT_EQ(development->param7, 1);
    EXPECT_EQ(forms()->indexOf(garage), -1) << "the garage closed";
}

TEST_F(CarScreensTest, ASaleConfirmsItsCarBooksItsPriceAndEmptiesTheSlot) {
    Car* car = readyCar(0, "Blue7");
    // Read before the sale, while the car is still in its slot.
    const int price = car->getSellPrice();
    ASSERT_GT(price, 0);
    auto* garage = open(new SubForm(54));
    garage->cursor = 1;
    press(KeyState::kSelect);
    EXPECT_EQ(messageOnTop(), "Blue7を\n売却します");
    EXPECT_EQ(topSubForm()->choices.size(), 2u) << "yes and no";
    answer(1);
    EXPECT_EQ(game().cars.get(0), car) << "no: nothing sold";
    EXPECT_EQ(garage->childForm, nullptr);

    press(KeyState::kSelect);
    // Taken just before the yes, so the check is about what this sale adds and does not depend on
    // earlier bookings.
    const long long booked = game().ledger[0][0][5];
    answer(0);
    EXPECT_EQ(game().cars.get(0), nullptr) << "the slot is empty";
    EXPECT_EQ(cash(), 100000 + price);
    EXPECT_EQ(game().ledger[0][0][5], booked + price) << "income, other";
    EXPECT_EQ(runs(146), 1);
    // The cursor is still on the sale, but the slot is empty now, so the same key leads to
    // development.
    press(KeyState::kSelect);
    frame();
    ASSERT_NE(topSubForm(), nullptr);
    EXPECT_EQ(topSubForm()->mode, 31) << "the empty slot builds a new car at once";
}

TEST_F(CarScreensTest, ACarUnderDevelopmentKeepsTheActionAndSellsForNothing) {
    Car* car = readyCar(0, "New1");
    car->setState(Car::UNDER_DEVELOPMENT);
    auto* garage = open(new SubForm(54));
    garage->cursor = 1;
    // Up would move a ready car's action from 1 to 0. Here it must stay, and the sale below is the
    // action that was set by hand.
    press(KeyState::kUp);
    EXPECT_EQ(garage->cursor, 1) << "a car at work keeps the action";
    press(KeyState::kSelect);
    answer(0);
    EXPECT_EQ(cash(), 100000) << "under development it sells for 0";
    EXPECT_EQ(game().cars.get(0), nullptr);
}

TEST_F(CarScreensTest, DismantlingPaintingAndFittingOpenTheirScreens) {
    Car* car = readyCar(0, "Kart1");
    storyFlags() = 0x20;
    auto* garage = open(new SubForm(54));
    // The screen the garage opened, over it, about the car of slot 0.
    auto opened = [&](int mode) {
        SubForm* screen = topSubForm();
        EXPECT_NE(screen, garage);
        if (screen == nullptr) return;
        EXPECT_EQ(screen->mode, mode);
        EXPECT_EQ(screen->targetIndex, 0) << mode;
    };

    garage->cursor = 2;
    press(KeyState::kSelect);
    EXPECT_EQ(runs(250), 1) << "the first dismantling explains itself";
    EXPECT_EQ(messageOnTop(), "Kart1を分解して\n研究データを取り出します");
    answer(0);
    opened(73);
    EXPECT_EQ(garage->childForm, topSubForm()) << "yes: the dismantling opens over the garage";
    // Closing is not complete at once: the garage lets go of its child in the frames that follow.
    topSubForm()->close();
    frames(2);
    EXPECT_EQ(garage->childForm, nullptr);
    EXPECT_EQ(topSubForm(), garage);
    // The same action a second time, answered with no. The question comes again but the
    // explanation does not, so its count stays at 1.
    press(KeyState::kSelect);
    answer(1);
    EXPECT_EQ(runs(250), 1);

    garage->cursor = 3;
    press(KeyState::kSelect);
    EXPECT_EQ(messageOnTop(), "この車種はﾍﾟｲﾝﾄ出来ません") << "body 0 cannot be painted";
    answer(0);
    // Bit 8 of the body's flags allows painting, so the same action now opens the screen instead
    // of the refusal.
    game().carBodies.get(0)->flags |= 8;
    press(KeyState::kSelect);
    frame();
    opened(76);
    EXPECT_EQ(runs(225), 1);
    back();
    frames(2);
    EXPECT_EQ(topSubForm(), garage) << "the garage stays";

    garage->cursor = 0;
    // With no part owned there is nothing to fit, and the action runs an explanation instead of
    // opening the fitting. One owned part is enough to open it.
    for (PartsData* part : game().parts.data)
        part->setState(0);
    press(KeyState::kSelect);
    EXPECT_EQ(runs(230), 1) << "no part owned";
    game().parts.get(0)->setState(PartsData::STATE_OWNED);
    press(KeyState::kSelect);
    frame();
    opened(67);
    back();
    frames(2);
    EXPECT_EQ(topSubForm(), garage) << "a fitting left without an answer keeps the garage";
    EXPECT_EQ(game().cars.get(0), car);
}

TEST_F(CarScreensTest, RenamingAsksForSevenCharactersIntoTheCarsName) {
    Car* car = readyCar(0, "Old");
    open(new SubForm(54));
    press(KeyState::kSoftKey1);
    IApplication* app = IApplication::getCurrentApp();
    ASSERT_TRUE(app->isTextInputRequested()) << "a name is asked for";
    EXPECT_EQ(app->textInputTitle, "マシンの名前");
    EXPECT_EQ(app->textInputMaxLength, 7);
    // The target is the address of the car's own name, so what the player enters goes to this car
    // and not to a copy.
    EXPECT_EQ(app->textInputTarget, &car->name);
    EXPECT_EQ(app->textInputText, "Old");
}

// ----- The finance report

TEST_F(CarScreensTest, EitherArrowTurnsTheFinancePageAndOnlyBackLeaves) {
    auto* report = open(new SubForm(64));
    // There are two pages, so left from the first wraps to the second and another left returns.
    press(KeyState::kLeft);
    EXPECT_EQ(report->tab, 1);
    press(KeyState::kLeft);
    EXPECT_EQ(report->tab, 0);
    press(KeyState::kRight);
    EXPECT_EQ(report->tab, 1);
    // Select must neither close the report nor add an answer, so the -1 from back is the only
    // result at the end.
    press(KeyState::kSelect);
    EXPECT_EQ(topSubForm(), report) << "select does nothing";
    back();
    frame();
    EXPECT_EQ(results, std::vector<int>{-1});
}

} // namespace
