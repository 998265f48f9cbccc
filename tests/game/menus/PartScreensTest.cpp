// The steps of the parts screens over a new game of the data tests' whole
// game: the research list, parts fitting with its parts choice, the
// improvement lists and pages, dismantling and painting.
#include <string>
#include <vector>

#include "SubFormFixture.h"
#include "game/data/TableRows.h"

namespace {

// Plays the parts screens by keys over small tables that the tests load themselves. A test opens a
// screen, presses keys and answers messages, then checks the game's data, the events run and the
// codes that closed screens leave in results. Those codes add up over a test, so a second screen
// appends to the first one's.
class PartScreensTest : public SubFormTest {
  protected:
    void SetUp() override {
        SubFormTest::SetUp();
        startPlaying();
    }

    // Returned by reference, so tests can set the research data as well as read it.
    int& researchData() { return game().gameRecord->ints.at(GameInt::RESEARCH_DATA); }
    // Null both when no child is open and when the child is not a SubForm, so callers check it
    // before use.
    SubForm* childOf(SubForm* screen) { return dynamic_cast<SubForm*>(screen->childForm); }
    // The screen's picker on top takes its first group.
    void pickGroup(SubForm* screen, int mode) {
        SubForm* picker = childOf(screen);
        // A failed assertion leaves only this helper. The test itself goes on, and its own checks
        // then fail as well.
        ASSERT_NE(picker, nullptr);
        ASSERT_EQ(picker->mode, mode);
        frame();
        press(KeyState::kSelect);
        frame();
    }
    // Parts of the types and ranks given ({type, rank, price}), all owned;
    // type 1 is exclusive (flag 2).
    void ownParts(const std::vector<std::vector<int>>& parts) {
        // A part's place in the list becomes its id and its name, so the third entry is part 2,
        // "P2". Only types 0 to 3 are written to the type table, so the types passed in must stay
        // in that range.
        std::vector<std::string> rows;
        for (size_t i = 0; i < parts.size(); ++i)
            rows.push_back(PartRow{.name = "P" + std::to_string(i),
                                   .typeId = parts[i][0],
                                   .rank = parts[i][1],
                                   .maxUpgradeLevel = 3,
                                   .price = parts[i][2],
                                   .flags = 1}
                               .line());
        load("parts.txt", rows);
        load("partsType.txt", {PartTypeRow{.name = "T0"}.line(), PartTypeRow{.name = "T1", .flags = 3}.line(),
                               PartTypeRow{.name = "T2"}.line(), PartTypeRow{.name = "T3"}.line()});
        // Must follow both loads, since the game goes on from the tables it reads here.
        game().resetTables();
    }
    // A ready car of body 0 with slots part slots in garage slot 0.
    Car* readyCar(int slots) {
        auto* car = new Car(10, 0, 0);
        car->name = String("Kart1");
        // Each slot gets five values, and -1 in the first means that no part is in it.
        car->parts.assign(static_cast<size_t>(slots), {-1, 0, 0, 0, 0});
        game().cars.set(0, car);
        return car;
    }
    Group* group(int g) { return game().groups.get(g); }
};

// ----- The research list

TEST_F(PartScreensTest, ResearchChecksItsPriceAndPaysItOnceTheGroupIsChosen) {
    // B has 0 in its second column and is not offered, while C is offered but stays out of the
    // loop that makes items researchable. Only A and D, items 0 and 3, meet both conditions.
    load("items.txt", {"A|1|5|0|0|40|1||0||||a|0", "B|0|5|0|0|40|0||0||||b|0", "C|1|5|0|0|40|0||0||||c|0",
                       "D|1|5|0|0|40|0||0||||d|0"});
    game().resetTables();
    for (int i : {0, 1, 3})
        game().items.get(i)->setState(ItemData::RESEARCHABLE);
    ItemData* item = game().items.get(0);
    researchData() = 40;
    item->costLeft = 41;
    auto* list = open(new SubForm(29));
    EXPECT_EQ(list->values, (std::vector<int>{0, 3})) << "offered items that are researchable";
    EXPECT_EQ(list->values2.size(), 4u) << "a badge counter per item";

    press(KeyState::kSelect);
    EXPECT_EQ(messageOnTop(), "研究データが不足しています") << "a price one above the data";
    answer(0);
    EXPECT_EQ(runs(141), 0);

    // The price drops from 41 to 40 against 40 data, which pins the check to a strict shortage.
    item->costLeft = 40;
    press(KeyState::kSelect);
    EXPECT_EQ(runs(141), 1) << "the data equal to the price passes";
    ASSERT_NE(childOf(list), nullptr);
    EXPECT_EQ(childOf(list)->mode, 46);
    EXPECT_EQ(childOf(list)->param4, item);
    frame();
    // Leaving the picker must cost nothing and leave the item as it was, since the payment belongs
    // to the choice of a group.
    back();
    frame();
    EXPECT_EQ(topSubForm(), list) << "backing out of the picker keeps the list";
    EXPECT_EQ(item->state, ItemData::RESEARCHABLE);
    EXPECT_EQ(researchData(), 40);

    // The same row is still under the cursor. This time the group is taken, and 40 data less the
    // price of 40 leaves 0.
    press(KeyState::kSelect);
    pickGroup(list, 46);
    frame();
    EXPECT_EQ(runs(145), 1);
    EXPECT_EQ(item->state, ItemData::UNDER_RESEARCH);
    EXPECT_EQ(researchData(), 0);
    EXPECT_EQ(item->costLeft, 0) << "paid once";
    EXPECT_EQ(group(0)->task, Group::RESEARCH);
    EXPECT_EQ(group(0)->itemIndex, 0);
    EXPECT_EQ(game().gameRecord->ints.at(GameInt::EVENT_STAMP), group(0)->getLeaderId());
    EXPECT_EQ(results, std::vector<int>{-1}) << "the list closed";
}

TEST_F(PartScreensTest, ResearchBadgesSeenAreClearedWhenTheListCloses) {
    // Five equal items are one more than the list has shown by the time it is checked, so the last
    // one stays out of sight.
    std::vector<std::string> rows(5, "A|1|5|0|0|0|0||0||||a|0");
    load("items.txt", rows);
    game().resetTables();
    for (int i = 0; i < 5; ++i)
        game().items.get(i)->setState(ItemData::RESEARCHABLE);
    ASSERT_TRUE(game().items.get(0)->isNew) << "a newly researchable item";
    auto* list = open(new SubForm(29));
    EXPECT_GT(list->values2[3], 0) << "the fourth row is shown";
    EXPECT_EQ(list->values2[4], 0) << "the fifth is not";
    // Closing uses the counters: item 0 was on display and loses its badge, item 4 has a count of
    // 0 and keeps it.
    back();
    frame();
    EXPECT_FALSE(game().items.get(0)->isNew);
    EXPECT_TRUE(game().items.get(4)->isNew) << "never seen";
}

// ----- Parts fitting and the parts choice

TEST_F(PartScreensTest, TheFittingListsTheSlotsAndProposesAFreeGroup) {
    ownParts({{0, 0, 10}});
    Car* car = readyCar(3);
    car->parts[1] = {0, 0, 0, 100, 1};
    struct Case {
        int remembered;
        bool busy;
        int proposed;
    } cases[] = {{0, false, 0}, {-1, false, 0}, {5, false, 0}, {0, true, -1}};
    for (const Case& c : cases) {
        game().gameRecord->ints.at(GameInt::MENU_VALUE45) = c.remembered;
        if (c.busy) group(0)->startTask(Group::RESEARCH, 10);
        auto* fitting = new SubForm(67);
        fitting->targetIndex = 0;
        open(fitting);
        // A row is a part and a flag. An empty slot gives -1 with 1, open to a plan, and the slot
        // holding part 0 gives 0 with 0, so it is not charged or planned again.
        EXPECT_EQ(fitting->rows, (std::vector<std::vector<int>>{{-1, 1}, {0, 0}, {-1, 1}}));
        EXPECT_EQ(fitting->subIndex, c.proposed) << c.remembered << " " << c.busy;
        back();
        frame();
    }
}

TEST_F(PartScreensTest, TheFitRowChecksMoneyBeforeTheChoiceAndTheGroup) {
    ownParts({{0, 0, 300}, {2, 0, 0}});
    readyCar(2);
    auto* fitting = new SubForm(67);
    fitting->targetIndex = 0;
    open(fitting);
    // Takes away the group proposed on opening, so that the group check can fail further down.
    fitting->subIndex = -1;
    // The two slots are rows 0 and 1, the group is row 2 and the fit row comes after it. With
    // three slots it would be row 4.
    fitting->cursor = 3; // the fit row
    press(KeyState::kSelect);
    EXPECT_EQ(topSubForm(), fitting) << "nothing chosen: ignored";

    fitting->rows[0] = {0, 1};
    // Both money and group are missing now, so the message that appears shows which check runs
    // first. At 300, exactly the price, the money passes and the group message follows.
    cash() = 299;
    press(KeyState::kSelect);
    EXPECT_EQ(messageOnTop(), "お金が足りません") << "money first, before the group";
    answer(0);
    cash() = 300;
    press(KeyState::kSelect);
    EXPECT_EQ(messageOnTop(), "開発するグループが\n設定されていません");
    answer(0);

    fitting->rows[0] = {1, 1}; // a free part
    cash() = 0;
    press(KeyState::kSelect);
    EXPECT_EQ(messageOnTop(), "開発するグループが\n設定されていません") << "a total of 0 skips the money";
    answer(0);
}

TEST_F(PartScreensTest, APaidFittingWritesWholeSlotsAndSetsTheGroupToWork) {
    ownParts({{0, 0, 120}, {2, 1, 30}});
    // These two levels are copied into the slot when the part is fitted, giving the 2 and the 1 in
    // the values checked below.
    game().parts.get(0)->upgradeLevel = 2;
    game().parts.get(0)->expLevel = 1;
    Car* car = readyCar(3);
    // A part fitted earlier must not be paid for again: its price of 30 is missing from the total
    // of 120.
    car->parts[2] = {1, 0, 0, 95, 1};
    auto* fitting = new SubForm(67);
    fitting->targetIndex = 0;
    open(fitting);
    ASSERT_EQ(fitting->subIndex, 0);
    fitting->rows[0] = {0, 1};
    fitting->cursor = 4;
    press(KeyState::kSelect);
    EXPECT_EQ(messageOnTop(),
              MyFormBase::formatMoney(String("万円"), 120).text + "支払い\nパーツを組み込みます");
    answer(1);
    EXPECT_EQ(car->parts[0][0], -1) << "no: nothing fitted";
    press(KeyState::kSelect);
    answer(0);
    frame();
    EXPECT_EQ(car->parts[0], (std::vector<int>{0, 2, 1, 0, 0}))
        << "five values: part, levels, set-up 0 and 0";
    EXPECT_EQ(car->parts[2], (std::vector<int>{1, 0, 0, 95, 1})) << "the fitted part stays";
    EXPECT_EQ(cash(), 100000 - 120);
    EXPECT_EQ(game().ledger[0][1][4], 120) << "development expense";
    EXPECT_EQ(runs(170), 1);
    EXPECT_EQ(car->state, Car::SETTING_UP);
    EXPECT_EQ(group(0)->task, Group::SET_UP_PARTS);
    EXPECT_EQ(group(0)->car, car);
    // The group is remembered here, the same value an opening fitting reads for its proposal.
    EXPECT_EQ(game().gameRecord->ints.at(GameInt::MENU_VALUE45), 0);
    EXPECT_EQ(results, std::vector<int>{0});
}

TEST_F(PartScreensTest, TheChoiceOffersOwnedPartsThatFitTheSlot) {
    // Parts 1 and 2 share the exclusive type 1; part 3 is of another type.
    ownParts({{0, 0, 10}, {1, 0, 10}, {1, 1, 10}, {2, 0, 10}});
    game().parts.get(3)->setState(0);
    Car* car = readyCar(3);
    car->parts[2] = {1, 0, 0, 100, 1};
    auto* fitting = new SubForm(67);
    fitting->targetIndex = 0;
    open(fitting);
    // A plan is kept only in the screen's rows, not in the car, so the choice for slot 0 has to
    // look at both.
    fitting->rows[1] = {0, 1}; // part 0 planned for slot 1

    press(KeyState::kSelect);
    EXPECT_EQ(messageOnTop(), "組み込み可能な\nﾊﾟｰﾂがありません")
        << "0 planned elsewhere, 1 fitted, 2 of 1's exclusive type, 3 not owned";
    answer(0);
    // Part 3 is now the one part left to offer. It shows up twice, under the tab for every type
    // and under that of its own type.
    game().parts.get(3)->setState(PartsData::STATE_OWNED);
    press(KeyState::kSelect);
    SubForm* choice = childOf(fitting);
    ASSERT_NE(choice, nullptr);
    ASSERT_EQ(choice->mode, 32);
    EXPECT_EQ(choice->rows, (std::vector<std::vector<int>>{{3}, {3}})) << "a part of another type";
    frame();
    back();
    frame();
    EXPECT_EQ(fitting->rows[0], (std::vector<int>{-1, 1})) << "backed out: nothing chosen";
}

TEST_F(PartScreensTest, SelectOnAnEmptyTabOfTheChoiceDoesNothing) {
    // Opened alone, with no parts handed in, the choice still has one tab, but a tab without rows.
    // Select must not reach for a row there.
    auto* choice = open(new SubForm(32));
    EXPECT_EQ(choice->rows, std::vector<std::vector<int>>{{}});
    press(KeyState::kSelect);
    EXPECT_EQ(topSubForm(), choice);
    back();
    frame();
    EXPECT_EQ(results, std::vector<int>{-99});
}

TEST_F(PartScreensTest, ChoosingAPartPlansItAndMinusOneClearsThePlan) {
    ownParts({{0, 0, 10}, {2, 0, 10}, {0, 2, 10}});
    readyCar(2);
    auto* fitting = new SubForm(67);
    fitting->targetIndex = 0;
    open(fitting);
    press(KeyState::kSelect);
    SubForm* choice = childOf(fitting);
    ASSERT_NE(choice, nullptr);
    // On the way in, values carries the parts on offer. Opening replaces them with the tabs'
    // types, where -1 stands for every type.
    EXPECT_EQ(choice->values, (std::vector<int>{-1, 0, 2})) << "the tabs' types";
    EXPECT_EQ(choice->rows, (std::vector<std::vector<int>>{{2, 0, 1}, {2, 0}, {1}}))
        << "by type, the higher rank first";
    frame();
    // From part 2 at row 0 down to part 0 at row 1.
    press(KeyState::kDown);
    press(KeyState::kSelect);
    frame();
    EXPECT_EQ(fitting->rows[0], (std::vector<int>{0, 1})) << "the part chosen";
    EXPECT_EQ(runs(229), 1);

    press(KeyState::kSelect);
    choice = childOf(fitting);
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->rows.at(0), (std::vector<int>{-1, 2, 0, 1})) << "a planned slot offers no part first";
    EXPECT_EQ(choice->cursor, 2) << "the planned part under the cursor";
    frame();
    // The extra -1 at the top pushes part 0 from row 1 to row 2, so it takes two steps up to reach
    // the entry that clears the plan.
    press(KeyState::kUp);
    press(KeyState::kUp);
    press(KeyState::kSelect);
    frame();
    EXPECT_EQ(fitting->rows[0], (std::vector<int>{-1, 1}));
    EXPECT_EQ(runs(229), 1) << "once";
}

TEST_F(PartScreensTest, TabsKeepTheirCursorAndScroll) {
    ownParts({{0, 0, 1}, {0, 1, 1}, {0, 2, 1}, {0, 3, 1}, {0, 4, 1}, {0, 5, 1}, {2, 0, 1}});
    auto* choice = new SubForm(32);
    choice->values = {0, 1, 2, 3, 4, 5, 6};
    // For the choice the target is the part to start on, not a garage slot.
    choice->targetIndex = 0;
    open(choice);
    // The first tab runs 5, 4, 3, 2, 1, 0 and then 6, by type and falling rank, which puts part 0
    // at index 5 and makes the list scroll by one.
    EXPECT_EQ(choice->cursor, 5) << "part 0, the lowest rank, is last of its type";
    EXPECT_EQ(choice->scrollTop, 1);
    EXPECT_EQ(choice->tabScrollTops, (std::vector<int>{1, 0, 0}));
    press(KeyState::kRight);
    EXPECT_EQ(choice->tab, 1);
    EXPECT_EQ(choice->scrollTop, 0);
    // The tab of type 0 has six rows, so going up from row 0 lands on 5 and this tab scrolls by
    // one too.
    press(KeyState::kUp);
    EXPECT_EQ(choice->tabCursors, (std::vector<int>{5, 5, 0})) << "up wraps to the tab's last row";
    // Left goes from tab 1 to 0 and then round to 2. Two steps right come back through 0 to tab 1,
    // which must still have its own scroll.
    press(KeyState::kLeft);
    press(KeyState::kLeft);
    EXPECT_EQ(choice->tab, 2) << "left wraps";
    press(KeyState::kRight);
    press(KeyState::kRight);
    EXPECT_EQ(choice->tab, 1);
    EXPECT_EQ(choice->scrollTop, 1) << "its own scroll back";
    // Row 5 of this tab is part 0 again, the id the choice closes with.
    press(KeyState::kSelect);
    frame();
    EXPECT_EQ(results, std::vector<int>{0});
}

TEST_F(PartScreensTest, RemovalConfirmsAndEmptiesTheSlotAtOnceForFree) {
    ownParts({{0, 0, 10}});
    Car* car = readyCar(2);
    car->parts[1] = {0, 1, 1, 102, 1};
    auto* fitting = new SubForm(67);
    fitting->targetIndex = 0;
    open(fitting);
    fitting->cursor = 1;
    frame();
    EXPECT_EQ(fitting->softLabel1.text, "外す");
    press(KeyState::kSoftKey1);
    EXPECT_EQ(messageOnTop(), "<co=3c64c8>P0</co>を\nマシンから取り外します");
    answer(0);
    EXPECT_EQ(car->parts[1], (std::vector<int>{-1, 0, 0, 0, 0}));
    EXPECT_EQ(fitting->rows[1], (std::vector<int>{-1, 1}));
    ASSERT_EQ(fitting->tabScrollTops.size(), 2u) << "the emptied row highlighted";
    EXPECT_EQ(fitting->tabScrollTops[0], 1);
    // The counter has already moved when it can first be read, so the frames still to go are
    // worked out from it: at 2, three more reach 5. One frame after that the pair is gone.
    const int counted = fitting->tabScrollTops[1];
    EXPECT_GE(counted, 2) << "from 1, counted in the same update";
    EXPECT_EQ(cash(), 100000);
    EXPECT_EQ(group(0)->task, Group::IDLE);
    frames(5 - counted);
    EXPECT_EQ(fitting->tabScrollTops, (std::vector<int>{1, 5}));
    frame();
    EXPECT_TRUE(fitting->tabScrollTops.empty()) << "dropped once past 5";
    // Slot 0 has held nothing from the start, so the key must not even ask.
    fitting->cursor = 0;
    press(KeyState::kSoftKey1);
    EXPECT_EQ(topSubForm(), fitting) << "no part to take off";
}

TEST_F(PartScreensTest, AGroupChosenMovesTheCursorToTheFitRow) {
    readyCar(2);
    auto* fitting = new SubForm(67);
    fitting->targetIndex = 0;
    open(fitting);
    fitting->subIndex = -1;
    press(KeyState::kUp);
    // Up from row 0 goes to the fit row 3 and then to the group row 2.
    press(KeyState::kUp);
    EXPECT_EQ(fitting->cursor, 2) << "up wraps over the four rows";
    press(KeyState::kSelect);
    pickGroup(fitting, 50);
    EXPECT_EQ(fitting->subIndex, 0);
    // The cursor moves on by itself, so the next select starts the fitting.
    EXPECT_EQ(fitting->cursor, 3);
}

// ----- Improvements

TEST_F(PartScreensTest, ThePartsListTabsOwnedPartsByTypeAndOpensItsPage) {
    // Part 1 is taken out of ownership below, which leaves part 3 of type 0 and parts 2 and 0 of
    // type 3, the latter two by falling rank.
    ownParts({{3, 0, 1}, {0, 0, 1}, {3, 2, 1}, {0, 1, 1}});
    game().parts.get(1)->setState(0);
    auto* list = open(new SubForm(35));
    EXPECT_EQ(list->values, (std::vector<int>{-1, 0, 3}));
    EXPECT_EQ(list->rows, (std::vector<std::vector<int>>{{3, 2, 0}, {3}, {2, 0}}));
    press(KeyState::kDown);
    press(KeyState::kSelect);
    SubForm* page = childOf(list);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->mode, 36);
    // The page gets the whole tab, not just the chosen part, and starts on the row it was opened
    // from. That is what lets left and right leaf through the list.
    EXPECT_EQ(page->values, (std::vector<int>{3, 2, 0}));
    EXPECT_EQ(page->tab, 1);
    frame();
    EXPECT_EQ(runs(212), 1) << "the first page explains itself";
    press(KeyState::kRight);
    EXPECT_EQ(page->tab, 2);
    back();
    frame();
    EXPECT_EQ(list->tabCursors.at(0), 2) << "the list follows the page's part";
    press(KeyState::kSelect);
    frame();
    ASSERT_NE(childOf(list), nullptr);
    // The page was opened on its last part, tab 2, so right wraps to the first.
    press(KeyState::kRight);
    EXPECT_EQ(childOf(list)->tab, 0) << "a second page reads keys at once";
    EXPECT_EQ(runs(212), 1) << "the explanation once";
    back();
    frame();
    back();
    frame();
    EXPECT_EQ(results, std::vector<int>{-99});
}

TEST_F(PartScreensTest, APartPageStartsTheImprovementOnceItsChecksPass) {
    ownParts({{0, 0, 1}});
    PartsData* part = game().parts.get(0);
    // Marked as already run, the explanation does not come up over the page and the next select
    // reaches the page itself.
    game().markEventRun(212);
    auto* list = open(new SubForm(35));
    press(KeyState::kSelect);
    SubForm* page = childOf(list);
    ASSERT_NE(page, nullptr);
    frame();
    researchData() = part->getUpgradeCost() - 1;
    // Makes sure that one below the cost is still some data, so the refusal is about the amount
    // and not about having none.
    ASSERT_GT(researchData(), 0);
    press(KeyState::kSelect);
    EXPECT_EQ(messageOnTop(), "研究データが不足しています");
    answer(0);

    researchData() = 100;
    part->upgradeLevel = part->maxUpgradeLevel;
    press(KeyState::kSelect);
    EXPECT_EQ(topSubForm(), page) << "at the top level: nothing";
    part->upgradeLevel = 0;
    // The cost is read again after the level has gone back to 0, and before the start, so it is
    // the amount that will be taken.
    const int cost = part->getUpgradeCost();
    press(KeyState::kSelect);
    EXPECT_EQ(runs(143), 1);
    ASSERT_NE(childOf(page), nullptr);
    EXPECT_EQ(childOf(page)->param5, part);
    pickGroup(page, 48);
    frames(2);
    EXPECT_EQ(researchData(), 100 - cost);
    EXPECT_EQ(group(0)->task, Group::DEVELOP_PART);
    EXPECT_EQ(group(0)->partIndex, 0);
    EXPECT_EQ(runs(133), 1);
    EXPECT_EQ(results, std::vector<int>{0}) << "the page closed with -1, then the list with 0";

    // The group is still improving this part, so the event count must not rise even with the level
    // back at 0.
    auto* again = open(new SubForm(35));
    press(KeyState::kSelect);
    frame();
    press(KeyState::kSelect);
    EXPECT_EQ(runs(143), 1) << "a group already improves it: nothing";
    (void)again;
}

TEST_F(PartScreensTest, ABodyPageImprovesOneParameterAndLocksTheBody) {
    CarData* body = game().carBodies.get(0);
    // Only parameter 2 is at the limit of 3. The others can still be improved, so one refusal
    // there does not come from the body as a whole.
    body->upgradeLevels = {0, 0, 3, 0};
    body->maxUpgradeLevel = 3;
    researchData() = 500;
    auto* list = open(new SubForm(37));
    ASSERT_EQ(list->values, std::vector<int>{0}) << "the available bodies";
    press(KeyState::kSelect);
    SubForm* page = childOf(list);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->mode, 38);
    frame();
    EXPECT_EQ(runs(211), 1);
    press(KeyState::kUp);
    EXPECT_EQ(page->cursor, 3) << "up wraps over the four parameters";
    // From parameter 3 up to 2, which refuses. Going down again returns to 3, which can start.
    press(KeyState::kUp);
    press(KeyState::kSelect);
    EXPECT_EQ(childOf(page), nullptr) << "parameter 2 is at the top level";
    press(KeyState::kDown);
    const int cost = body->getUpgradeCost(3);
    press(KeyState::kSelect);
    ASSERT_NE(childOf(page), nullptr);
    EXPECT_EQ(childOf(page)->param6, body);
    // The picker is told the parameter through its target, and the group later keeps it in
    // driveType.
    EXPECT_EQ(childOf(page)->targetIndex, 3);
    pickGroup(page, 48);
    frames(2);
    EXPECT_EQ(group(0)->task, Group::DESIGN_BODY);
    EXPECT_EQ(group(0)->bodyIndex, 0);
    EXPECT_EQ(group(0)->driveType, 3) << "the parameter";
    EXPECT_EQ(researchData(), 500 - cost);
    EXPECT_EQ(results, std::vector<int>{0});

    auto* again = open(new SubForm(37));
    press(KeyState::kSelect);
    frame();
    SubForm* next = childOf(again);
    ASSERT_NE(next, nullptr);
    // Parameter 0 still has levels to go, so the refusal can only come from the work already under
    // way on this body.
    next->cursor = 0;
    press(KeyState::kSelect);
    EXPECT_EQ(childOf(next), nullptr) << "another parameter of a body at work: nothing";
    EXPECT_EQ(runs(211), 1) << "the explanation once";
}

// ----- Dismantling and painting

TEST_F(PartScreensTest, DismantlingWaitsForItsAnimationThenYieldsDataAndFreesTheSlot) {
    Car* car = readyCar(2);
    // With no data of its own the car would give nothing, but the yield is held at a minimum of 1,
    // so 10 becomes 11 below.
    car->researchMilli = 0;
    researchData() = 10;
    auto* dismantling = new SubForm(73);
    dismantling->targetIndex = 0;
    open(dismantling);
    EXPECT_EQ(dismantling->subIndex, 1) << "a car without data still yields 1";
    EXPECT_FALSE(dismantling->values.empty()) << "the group's people";
    while (dismantling->animStep < 88)
        frame();
    // The key goes in at step 88 and its frames bring the animation to exactly 90, the last step
    // at which select must do nothing. The check on the step fails first if this timing shifts.
    press(KeyState::kSelect);
    ASSERT_EQ(dismantling->animStep, 90);
    EXPECT_EQ(game().cars.get(0), car) << "select is ignored until the step passes 90";
    EXPECT_EQ(dismantling->state, 0);
    frame();
    EXPECT_EQ(dismantling->state, 1) << "dismissable";
    // Now that the state is 1 the key counts. The car leaves the garage and its data is added at
    // this point, not when the screen opens.
    press(KeyState::kSelect);
    frame();
    EXPECT_EQ(researchData(), 11);
    EXPECT_EQ(game().cars.get(0), nullptr);
    EXPECT_EQ(results, std::vector<int>{-1});
}

TEST_F(PartScreensTest, DismantlingShowsTheBestAnalystFirst) {
    // The two skills are set so that the better one belongs to the later character. Listing people
    // by id would put 0 in front of 2.
    game().characters.get(0)->skills.at(10) = 20;
    game().characters.get(2)->skills.at(10) = 90;
    readyCar(1);
    auto* dismantling = new SubForm(73);
    dismantling->targetIndex = 0;
    open(dismantling);
    ASSERT_FALSE(dismantling->values.empty());
    EXPECT_EQ(dismantling->values.front(), 2);
}

TEST_F(PartScreensTest, APaintIsBoughtAfterItsConfirmation) {
    Car* car = readyCar(1);
    car->paint = 7;
    auto* painting = new SubForm(76);
    painting->targetIndex = 0;
    open(painting);
    EXPECT_EQ(painting->values, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(painting->tab, 7) << "on the car's colour";
    // From 7 through 8 and 9 to 0.
    press(KeyState::kRight);
    press(KeyState::kRight);
    press(KeyState::kRight);
    EXPECT_EQ(painting->tab, 0) << "right wraps";
    press(KeyState::kLeft);
    EXPECT_EQ(painting->tab, 9) << "left wraps";
    // From 9 round to 0 and on to 1, the colour bought below.
    press(KeyState::kRight);
    press(KeyState::kRight);

    // A paint costs 500, so 499 is refused and 500 is enough, leaving nothing.
    cash() = 499;
    press(KeyState::kSelect);
    EXPECT_EQ(messageOnTop(), "お金が足りません");
    answer(0);
    cash() = 500;
    press(KeyState::kSelect);
    EXPECT_EQ(messageOnTop(), MyFormBase::formatMoney(String("万円"), 500).text + "を支払い\n色を変更します");
    answer(1);
    EXPECT_EQ(car->paint, 7) << "no: nothing bought";
    press(KeyState::kSelect);
    answer(0);
    frame();
    EXPECT_EQ(car->paint, 1);
    EXPECT_EQ(cash(), 0);
    EXPECT_EQ(game().ledger[0][1][4], 500);
    // The same cost also has to appear in the second set of the ledger.
    EXPECT_EQ(game().ledger[1][1][4], 500);
    EXPECT_EQ(runs(226), 1);
    EXPECT_EQ(results, std::vector<int>{-1});

    // The car now has colour 1 and the cash is 0. That no money message appears shows that an
    // unchanged colour closes the screen before any price is checked.
    painting = new SubForm(76);
    painting->targetIndex = 0;
    open(painting);
    press(KeyState::kSelect);
    frame();
    EXPECT_EQ(results, (std::vector<int>{-1, -1})) << "its own colour closes the screen";
    EXPECT_EQ(runs(226), 1) << "for nothing";
}

} // namespace
