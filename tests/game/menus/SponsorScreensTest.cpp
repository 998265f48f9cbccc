// The steps of the sponsor and end screens over a new game of the data
// tests' whole game: the sponsor menu and cards, the half-year payment, team
// information, the score sheet with the carry-over records, the new-game
// window and the pickers.
#include <string>
#include <vector>

#include "SubFormFixture.h"
#include "core/RecordStore.h"
#include "engine/app/IApplication.h"
#include "game/data/DelayEvent.h"
#include "game/data/GameInt.h"
#include "game/data/Group.h"

namespace {

// Plays the sponsor and end screens through key presses and checks the game they leave behind.
// SetUp starts a new game, in which sponsor 0 is already under contract, and empties the events so
// that runs() counts what a test causes. A screen is opened over a probe that stores its result in
// results; a child such as a card or a picker is reached through childForm or as the top form.
// Most tests follow one order: prepare the game, open, press, let frames pass, then read the
// sponsors, records and events. Timing matters, because rows are revealed and counted one update
// at a time.
class SponsorScreensTest : public SubFormTest {
  protected:
    void SetUp() override {
        SubFormTest::SetUp();
        startGame();
        emptyEvents();
    }

    SponsorData* sponsor(int id) { return game().sponsors.get(id); }
    // The ids come in the order in which the contracts were signed.
    std::vector<int> contracted() {
        std::vector<int> ids;
        AppData::toIntVector(ids, &game().contractedSponsors);
        return ids;
    }
    // Returns a reference, so tests also set values through it.
    int& gameInt(int slot) { return game().gameRecord->ints.at(static_cast<size_t>(slot)); }
    // Event `event` speaks talk 0, whose one page shows the event's text as
    // "<0>/<1>".
    void eventSpeaks(int event) {
        std::vector<std::pair<std::string, std::string>> rows;
        // The other ids get an empty text: they still run and are counted but open no
        // conversation.
        for (int id = 0; id <= 273; ++id)
            rows.emplace_back(std::to_string(id), id == event ? "2,0" : "");
        events(rows);
        game().talkLines = Ary<String>(1);
        game().talkLines.set(0, new String("0\t-1\t<0>/<1>"));
    }
    // The page of the conversation on top; empty when there is none.
    std::string spoken() {
        SubForm* talk = topSubForm();
        // Mode 0 is the conversation. The mode is tested so that a confirm box or a card on top is
        // not taken for one.
        return talk != nullptr && talk->mode == 0 && !talk->pages.empty() ? talk->pages[0].text
                                                                          : std::string();
    }
    // The screen opened over a probe that keeps its result, after its
    // first update.
    SubForm* open(SubForm* screen) {
        opener(screen);
        return screen;
    }
};

// ----- The sponsor menu and cards

TEST_F(SponsorScreensTest, TheCandidatesKeepToTheSponsorLimit) {
    gameInt(GameInt::SPONSOR_LIMIT) = 2;
    sponsor(1)->setState(1);
    // Together with sponsor 0 this makes two contracts, which fills the limit of 2 set above.
    game().signSponsor(sponsor(2));
    eventSpeaks(118);
    auto* menu = open(new SubForm(26));
    EXPECT_EQ(runs(215), 1) << "the menu's help, the first time";
    press(KeyState::kDown);
    EXPECT_EQ(menu->cursor, 1);
    press(KeyState::kSelect);
    EXPECT_EQ(runs(116), 1);
    auto* candidates = dynamic_cast<SubForm*>(menu->childForm);
    ASSERT_NE(candidates, nullptr);
    EXPECT_EQ(candidates->mode, 27);
    EXPECT_EQ(candidates->values, std::vector<int>{1}) << "the sponsors available and not under contract";
    frame();

    press(KeyState::kSelect);
    EXPECT_EQ(runs(118), 1);
    EXPECT_EQ(spoken(), "2/Sponsor") << "the limit and the sponsor";
    EXPECT_EQ(candidates->childForm, nullptr) << "no confirm box";

    // One place more: the contract is offered and signed.
    forms()->closeForm(top());
    frame();
    gameInt(GameInt::SPONSOR_LIMIT) = 3;
    sponsor(1)->isNew = true;
    // The steps here do not paint, so the mark that painting would leave is set by hand. It is
    // indexed by sponsor id, not by page, and lets the card take the new flag off sponsor 1.
    candidates->values2.at(1) = 1; // its page was painted
    press(KeyState::kSelect);
    EXPECT_EQ(messageOnTop(), "Sponsorと\nｽﾎﾟﾝｻｰ契約を結びます");
    answer(0);
    frame();
    // The new contract goes to the end of the list, after 0 and 2.
    EXPECT_EQ(contracted(), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(sponsor(1)->state, SponsorData::UNDER_CONTRACT);
    EXPECT_EQ(runs(132), 1);
    EXPECT_EQ(gameInt(GameInt::EVENT_STAMP), 7) << "the sponsor's speaker";
    EXPECT_FALSE(sponsor(1)->isNew) << "its page was shown";
    EXPECT_EQ(top(), menu) << "the card closed, the menu stays";
}

TEST_F(SponsorScreensTest, ACancelledSponsorWaitsFourToEightWeeksBeforeItIsOfferedAgain) {
    // Fixes the random draw at 4, its upper end: the wait is 4 weeks plus the draw, so 8 is
    // expected below.
    drawValues({4});
    auto* menu = open(new SubForm(26));
    press(KeyState::kSelect); // row 0: the sponsors under contract
    auto* current = dynamic_cast<SubForm*>(menu->childForm);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->mode, 28);
    EXPECT_EQ(current->values, std::vector<int>{0});
    frame();
    press(KeyState::kLeft);
    EXPECT_EQ(current->tab, 0) << "a single page stays";
    press(KeyState::kSelect);
    EXPECT_EQ(topSubForm()->title.text, "Sponsorとの\nｽﾎﾟﾝｻｰ契約を解除します");
    answer(0);
    frame();
    EXPECT_TRUE(contracted().empty());
    // The sponsor is available again by its state; it is the waiting weeks alone that keep it out
    // of the candidates.
    EXPECT_EQ(sponsor(0)->state, 1);
    EXPECT_EQ(sponsor(0)->coolDownWeeks, 8);
    EXPECT_EQ(runs(115), 1);

    // Sponsor 2 is available; 0 waits.
    press(KeyState::kDown);
    press(KeyState::kSelect);
    auto* candidates = dynamic_cast<SubForm*>(menu->childForm);
    ASSERT_NE(candidates, nullptr);
    EXPECT_EQ(candidates->values, std::vector<int>{2});
    back();
    frame();
    // Only the wait is changed. The menu's cursor still stands on row 1, so the next select opens
    // the candidates again.
    sponsor(0)->coolDownWeeks = 0; // the weeks passed
    press(KeyState::kSelect);
    candidates = dynamic_cast<SubForm*>(menu->childForm);
    ASSERT_NE(candidates, nullptr);
    EXPECT_EQ(candidates->values, (std::vector<int>{0, 2}));

    // No sponsor under contract: a message, no card.
    back();
    frame();
    press(KeyState::kUp);
    press(KeyState::kSelect);
    EXPECT_EQ(messageOnTop(), "契約しているｽﾎﾟﾝｻｰ\nが一社もありません");
}

TEST_F(SponsorScreensTest, LeavingTheMenuNamesASponsorUnderContractOnlyOnce) {
    // Takes away the contract the new game starts with, so that the first leaving finds none.
    game().endSponsorContract(sponsor(0));
    opener(new SubForm(26));
    back();
    frames(2);
    EXPECT_EQ(runs(240), 0) << "no sponsor under contract yet";
    game().signSponsor(sponsor(2));
    // The first leaving ran no event and must not have used it up; of these two, only the first
    // may run it.
    for (int i = 0; i < 2; ++i) {
        opener(new SubForm(26));
        back();
        frames(2);
    }
    EXPECT_EQ(runs(240), 1);
    EXPECT_EQ(runs(215), 1) << "the help ran at the first opening only";
}

TEST_F(SponsorScreensTest, NoCandidatesRunsItsEventAndAnIntroductionUnlocksItsSponsor) {
    // With 1 and 2 locked and 0 under contract there is nobody left to offer.
    for (int id : {1, 2})
        sponsor(id)->setState(0);
    auto* menu = open(new SubForm(26));
    press(KeyState::kDown);
    press(KeyState::kSelect);
    EXPECT_EQ(runs(159), 1);
    EXPECT_EQ(menu->childForm, nullptr);

    auto* introduction = new SubForm(75);
    introduction->values = {1, 2};
    opener(introduction);
    back();
    EXPECT_EQ(top(), introduction) << "no way back";
    // Page 1 shows sponsor 2, the second id in values. Moving there first proves that the page
    // decides who is unlocked, not the first entry.
    press(KeyState::kRight);
    EXPECT_EQ(introduction->tab, 1);
    press(KeyState::kSelect);
    EXPECT_EQ(topSubForm()->title.text, "Sponsorを\n紹介してもらいます");
    answer(0);
    frames(2);
    EXPECT_EQ(sponsor(2)->state, 1) << "the sponsor on the page";
    EXPECT_EQ(sponsor(1)->state, 0);
}

// ----- The half-year payment

TEST_F(SponsorScreensTest, ThePaymentRevealsItsRowsBooksTheTotalAndPoursThePoints) {
    game().signSponsor(sponsor(2));
    sponsor(0)->periodPoints = 130;
    sponsor(0)->pointsTarget = 100;                 // a gauge of 150
    sponsor(2)->gauge = sponsor(2)->getRatingMax(); // already full
    // Worked out before the opening, from the state the statement itself will read.
    const int total = sponsor(0)->getTotalPayment() + sponsor(2)->getTotalPayment();
    EXPECT_EQ(sponsor(0)->getBonus(), 1300);
    auto* payment = new SubForm(66);
    payment->targetIndex = 0;
    opener(payment);
    EXPECT_EQ(payment->option, total);
    // Two sponsors and the total make three rows, and -1 stands for a column not shown yet.
    EXPECT_EQ(payment->rows, (std::vector<std::vector<int>>(3, {-1, -1, -1})));

    const long long money = game().gameRecord->longs.at(0);
    frames(9);
    EXPECT_EQ(payment->cursor, -1) << "the pause before the first row";
    frames(4);
    EXPECT_EQ(payment->rows[0], (std::vector<int>{1, 1000, 1300}));
    EXPECT_EQ(payment->rows[1][0], -1);
    // Select during the reveal must not book the payment early; it is pressed again once the
    // cursor has reached 3.
    press(KeyState::kSelect);
    EXPECT_EQ(game().gameRecord->longs.at(0), money) << "no money before the rows are shown";
    frames(40);
    EXPECT_EQ(payment->rows[2][0], total);
    EXPECT_EQ(payment->cursor, 3);

    press(KeyState::kSelect);
    EXPECT_EQ(game().gameRecord->longs.at(0), money + total);
    EXPECT_EQ(game().ledger[0][0][1], total) << "booked as sponsor income";
    EXPECT_EQ(payment->tab, 1);
    // On the rating page the same rows hold the points still to be poured, so the fee columns are
    // gone.
    EXPECT_EQ(payment->rows[0], std::vector<int>{130});
    EXPECT_EQ(payment->rows[1], std::vector<int>{0}) << "a full gauge takes nothing";
    EXPECT_EQ(payment->rows2[1][0], 100);

    frames(10);
    std::vector<int> poured;
    // The gauge's growth is noted frame by frame until sponsor 0 has no points left.
    for (int before = sponsor(0)->gauge; payment->rows[0][0] > 0; before = sponsor(0)->gauge) {
        frame();
        poured.push_back(sponsor(0)->gauge - before);
    }
    // The step shrinks with the points left: 20 at 130 and 110, 10 from 90 down to 50, 5 from 40
    // down to 10, then 1 for the last five. That is 40 + 50 + 35 + 5 = 130.
    EXPECT_EQ(poured, (std::vector<int>{20, 20, 10, 10, 10, 10, 10, 5, 5, 5, 5, 5, 5, 5, 1, 1, 1, 1, 1}));
    EXPECT_EQ(payment->cursor, 2) << "the counters of the emptied rows still run";
    frames(30);
    EXPECT_EQ(payment->cursor, 3);

    // Emptied so that the events counted afterwards come from this closing press alone.
    game().delayEvents.removeAllElements();
    press(KeyState::kSelect);
    EXPECT_EQ(sponsor(0)->periodPoints, 0);
    EXPECT_FALSE(sponsor(0)->rewardGiven) << "130 of 150";
    EXPECT_TRUE(sponsor(2)->rewardGiven);
    // Sponsor 2 is full and gets its reward event; sponsor 0 stays at 130 of 150 and gets none.
    ASSERT_EQ(game().delayEvents.size(), 1);
    EXPECT_EQ(game().delayEvents.elementAt(0)->delay, 20);
    EXPECT_EQ(results, std::vector<int>{-1}) << "closed, handing nothing back";
}

TEST_F(SponsorScreensTest, TwoFirstFullGaugesGetTheirRewardsSixtyApartAndAGivenOneNoneAgain) {
    game().signSponsor(sponsor(1));
    game().signSponsor(sponsor(2));
    for (int id : {0, 1, 2}) {
        sponsor(id)->periodPoints = 1000; // the rest is dropped at the maximum
    }
    // Sponsor 1 also ends up full, but its reward was given earlier.
    sponsor(1)->rewardGiven = true;
    opener(new SubForm(66));
    auto* payment = topSubForm();
    frames(60);
    press(KeyState::kSelect);
    frames(60);
    for (int id : {0, 1, 2})
        EXPECT_EQ(sponsor(id)->gauge, sponsor(id)->getRatingMax()) << id;
    game().delayEvents.removeAllElements();
    // The cursor ends at the number of sponsors plus one, 3 + 1. Short of that, select would not
    // close the page and no reward would be queued.
    ASSERT_EQ(payment->cursor, 4);
    press(KeyState::kSelect);
    ASSERT_EQ(game().delayEvents.size(), 2);
    EXPECT_EQ(game().delayEvents.elementAt(0)->delay, 20);
    // 20 + 60 = 80. Sponsor 1, between the two, takes no place in the spacing; otherwise sponsor 2
    // would wait until 140.
    EXPECT_EQ(game().delayEvents.elementAt(1)->delay, 80);
}

// ----- Team information

TEST_F(SponsorScreensTest, TheLineUpStandsTheMechanicsInPairsBeforeTheDriversAndIsEmptyWithoutStaff) {
    Group* group = game().groups.get(0);
    group->members.removeAllElements();
    for (int id : {2, 3, 4})
        group->members.addElement(new Integer(id));
    group->driverId = 0;
    auto* info = open(new SubForm(22));
    std::vector<std::vector<int>> figures;
    for (int i = 0; i < info->objects.size(); ++i)
        figures.push_back(dynamic_cast<NumArray<int>*>(info->objects.elementAt(i))->values);
    // A figure is its id, x and y. Mechanic 3 stands 12 to the right of 2 and 8 higher as the
    // second of the pair, 4 starts the next pair at 20, and the driver comes last at 60.
    EXPECT_EQ(figures, (std::vector<std::vector<int>>{{2, 0, 0}, {3, 12, -8}, {4, 20, 0}, {0, 60, 0}}));
    EXPECT_EQ(info->values, (std::vector<int>{-8, 68}));
    // There are two pages, and left from the first wraps round to the second.
    press(KeyState::kLeft);
    EXPECT_EQ(info->tab, 1);
    press(KeyState::kRight);
    EXPECT_EQ(info->tab, 0);
    back();
    frame();

    group->members.removeAllElements();
    // A driver id of -1 means that there is no driver, so nobody is left to line up.
    group->driverId = -1;
    auto* empty = shown(new SubForm(22));
    EXPECT_EQ(empty->objects.size(), 0);
    EXPECT_TRUE(empty->values.empty());
    EXPECT_FALSE(painted(empty).empty()) << "the page is drawn without a line-up";
}

// ----- The score sheet and the carry-over records

TEST_F(SponsorScreensTest, TheScoreSheetRatesAndCapsItsRows) {
    enginetest::LanguageScope japanese(true);
    game().settingsRecord.ints.at(17) = 0; // money in yen
    game().gameRecord->longs.at(0) = 500000;
    gameInt(GameInt::RACE_TOTAL50) = 50000;
    gameInt(GameInt::RESEARCH_DATA) = 10;
    game().entries.get(0)->bestResult = 0;
    game().carBodies.get(0)->upgradeLevels = {1, 2, 0, 0};
    auto* sheet = shown(new SubForm(14));
    // A reference to the sheet's own list, not a copy.
    const std::vector<long long>& points = sheet->amounts;
    ASSERT_EQ(points.size(), 11u);
    // Money counts 0.3 points a unit, so 500,000 would be 150,000; the caps bring that down to
    // 75,000.
    EXPECT_EQ(points[0], 75000) << "150,000 after the caps";
    EXPECT_EQ(points[1], 300);
    EXPECT_EQ(points[2], 2000) << "a single race won";
    // Row 4 is the subtotal of page A: 75,000 + 300 + 2,000 = 77,300, with row 3 adding nothing.
    EXPECT_EQ(points[4], 75000 + 300 + 2000);
    EXPECT_EQ(points[9], 62500);
    // The body's levels 1 and 2 add up to 3, at 320 points a level.
    EXPECT_EQ(points[7], 3 * 320);
    // The sum starts from the subtotal, which already contains rows 0 to 3, so only rows 5 to 9
    // are added.
    long long total = points[4];
    for (int r = 5; r < 10; ++r)
        total += points[static_cast<size_t>(r)];
    EXPECT_EQ(points[10], total);
    EXPECT_EQ(sheet->texts2[0].text, "最終資金  500,000万");
    EXPECT_EQ(sheet->texts2[4].text, "小計 77,300P");

    struct Case {
        long long money;
        long long points;
    };
    // 100,000 lies under the caps and gives the plain 0.3, or 30,000. Twice the earlier 500,000
    // gives 106,250 rather than 150,000, and a debt takes points away instead of stopping at 0.
    for (const Case& c : {Case{1000000, 106250}, Case{100000, 30000}, Case{-1000, -300}}) {
        game().gameRecord->longs.at(0) = c.money;
        // Set up again by hand so that the open sheet works out its points from the new money.
        sheet->init();
        EXPECT_EQ(sheet->amounts[0], c.points) << c.money;
    }
}

TEST_F(SponsorScreensTest, TheScoreSheetCountsUpRowByRowAndSelectCompletesOnlyTheRowCounting) {
    game().gameRecord->longs.at(0) = 10000; // 3,000 points
    gameInt(GameInt::RESEARCH_DATA) = 0;
    auto* sheet = open(new SubForm(14));
    frame();
    // The opening ran one update and the frame above a second, so 2 * 400 = 800.
    EXPECT_EQ(sheet->amounts2[0], 800) << "400 an update";
    press(KeyState::kSelect);
    EXPECT_EQ(sheet->amounts2[0], 3000);
    EXPECT_EQ(sheet->cursor, 1);
    EXPECT_EQ(sheet->amounts2[1], 0) << "the next row starts with the next update";
    // Rows 1 to 3 have no points here and pass in one update each, which brings the cursor to the
    // subtotal.
    frames(3);
    EXPECT_EQ(sheet->cursor, 4) << "rows of no points take an update each";
    frame();
    EXPECT_EQ(sheet->amounts2[4], sheet->amounts[4]) << "the subtotal counts by 1,000,000";
    EXPECT_EQ(sheet->cursor, 5);
    frames(3);
    EXPECT_EQ(sheet->tab, 0) << "the page waits for select";
    press(KeyState::kSelect);
    EXPECT_EQ(sheet->tab, 1);
    // Page B carries on with row 5; turning the page counts nothing yet.
    EXPECT_EQ(sheet->cursor, 5);
}

TEST_F(SponsorScreensTest, TheEndOfTheGameKeepsTheBestScoreAndRecordsWhatImproved) {
    CarData* body = game().carBodies.get(0);
    ASSERT_EQ(body->state, 1);
    Character* driver = game().characters.get(0);
    driver->setState(1);
    // The carry-over keeps whole tens of a skill's gain, so 25 above the base is stored as 2.
    driver->skills.at(0) = driver->baseSkills.at(0) + 25;
    sponsor(0)->level = 4;
    // Sets the best score to beat, then jumps to the end of page B instead of counting up. The
    // total is read before the press, because the press closes the sheet.
    auto endGame = [this](long long best) {
        game().setBestScore(best);
        auto* sheet = open(new SubForm(14));
        sheet->cursor = 11;
        sheet->tab = 1;
        const long long total = sheet->amounts[10];
        press(KeyState::kSelect);
        frame();
        return total;
    };
    const long long total = endGame(0);
    EXPECT_EQ(runs(102), 1);
    EXPECT_EQ(game().getBestScore(), total);
    EXPECT_EQ(game().settingsRecord.strings.at(0).text, "T");
    EXPECT_EQ(game().carryCars[0][0], 1);
    // Entry 0 marks the body as recorded; the four parameters follow in entries 1 to 4.
    EXPECT_EQ(std::vector<int>(game().carryCars[0].begin() + 1, game().carryCars[0].begin() + 5),
              std::vector<int>(body->params.begin(), body->params.begin() + 4));
    EXPECT_EQ(game().carryPeople[0][1], 2) << "25 above the base, in tens";
    EXPECT_EQ(game().settingsRecord.byteArrays.at(2).at(0), 4);
    EXPECT_EQ(runs(266), 1) << "body 0 recorded for the first time";
    EXPECT_EQ(runs(267), 1);
    EXPECT_EQ(runs(106), 1);
    // Other forms opened by the ending may lie over the list, so the open forms are searched for
    // mode 80.
    SubForm* list = nullptr;
    for (int i = 0; i < forms()->getFormCount(); ++i)
        if (auto* s = dynamic_cast<SubForm*>(forms()->getForm(i)); s != nullptr && s->mode == 80) list = s;
    ASSERT_NE(list, nullptr) << "the carry-over list";
    ASSERT_GE(list->objects.size(), 1);
    EXPECT_EQ(dynamic_cast<NumArray<int>*>(list->objects.elementAt(0))->values, (std::vector<int>{0, 0, 0}));
    forms()->closeForm(list);
    frame();

    // The same again: nothing better, no notice; an equal total is no best.
    driver->skills.at(0) = driver->baseSkills.at(0) - 30;
    sponsor(0)->level = 1;
    endGame(total);
    EXPECT_EQ(runs(103), 1);
    EXPECT_EQ(runs(268), 0);
    EXPECT_EQ(runs(106), 2);
    EXPECT_EQ(game().carryPeople[0][1], 2) << "a loss keeps the earlier bonus";
    EXPECT_EQ(game().settingsRecord.byteArrays.at(2).at(0), 4);
    for (int i = 0; i < forms()->getFormCount(); ++i)
        if (auto* s = dynamic_cast<SubForm*>(forms()->getForm(i))) EXPECT_NE(s->mode, 80);
}

// ----- The new-game window

TEST_F(SponsorScreensTest, ANewGameWithoutRecordsHasThreeRowsAndSetsTheUnitsByLanguage) {
    game().loadCarryOver();
    enginetest::LanguageScope english{false};
    auto* setup = new SubForm(18);
    setup->targetIndex = 0;
    setup->title = String("NEW");
    // One car for each colour; the ten entries are what the colour row steps through.
    for (int colour = 0; colour < 10; ++colour) {
        auto* car = new Human(1, 1000);
        car->colour = colour;
        setup->objects.addElement(car);
    }
    opener(setup);
    EXPECT_EQ(setup->state, 0);
    // Up from row 0 wraps to the last row, which shows how many there are; down then wraps back to
    // the team's name.
    press(KeyState::kUp);
    EXPECT_EQ(setup->cursor, 2) << "three rows";
    press(KeyState::kDown);
    press(KeyState::kSelect);
    IApplication* app = IApplication::getCurrentApp();
    ASSERT_TRUE(app->isTextInputRequested()) << "the team's name is asked for";
    EXPECT_EQ(app->textInputTitle, "チームの名前");
    EXPECT_EQ(app->textInputMaxLength, 7);
    // The text input writes straight into the window's title, which becomes the team's name when
    // the game starts.
    EXPECT_EQ(app->textInputTarget, &setup->title);
    press(KeyState::kDown);
    press(KeyState::kLeft);
    EXPECT_EQ(setup->subIndex, 9) << "the colours wrap";
    press(KeyState::kDown);
    press(KeyState::kSelect);
    frame();
    EXPECT_EQ(game().gameRecord->strings.at(0).text, "NEW");
    EXPECT_EQ(game().teams.get(0)->colour, 9);
    EXPECT_EQ(top(), form<FormBase>(game().roomForm));
    EXPECT_EQ(game().settingsRecord.ints.at(17), 1) << "dollars";
    EXPECT_EQ(game().settingsRecord.ints.at(20), 1) << "miles an hour";
    // A copy with the currency set back to 0, so the 1 read below can only come from the stored
    // record.
    Property saved = game().settingsRecord;
    saved.ints.at(17) = 0;
    saved.load(RecordStore::loadRecord(0, 0)); // the load lets go of the bytes
    EXPECT_EQ(saved.ints.at(17), 1) << "saved";
}

TEST_F(SponsorScreensTest, ANewGameWithRecordsCarriesTheChoicesOver) {
    game().loadCarryOver();
    // Laid out as a recorded mark, four parameters, four upgrade levels and the experience level;
    // the checks at the end look for them in that order.
    game().carryCars[1] = {1, 50, 60, 70, 80, 1, 2, 3, 4, 5};
    game().carryPeople[2] = {1, 3, 0, 0, 0, 0, 4};
    std::vector<char>& levels = game().settingsRecord.byteArrays.at(2);
    levels.assign(3, 0);
    // Level 14 comes back with a maximum of 15 and level 2 with a maximum of 5.
    levels[0] = 14;
    levels[1] = 2;
    // Read before the game starts, because the carried bonus of 3 is added on top of it.
    const int pedal = game().characters.get(2)->skills.at(0);
    auto* setup = new SubForm(18);
    setup->title = String("NEW");
    setup->objects.addElement(new Human(1, 1000));
    opener(setup);
    ASSERT_EQ(setup->state, 1);
    // Body 0 has no record, so the first one found is body 1; -1 stands for no choice.
    EXPECT_EQ(setup->values, (std::vector<int>{1, -1})) << "the first body recorded, no part";

    // The body picker: "解除" clears the choice, back keeps it.
    game().carBodies.get(1)->setState(1);
    setup->cursor = 2;
    press(KeyState::kSelect);
    auto* picker = topSubForm();
    ASSERT_EQ(picker->mode, 78);
    EXPECT_EQ(picker->tab, 1) << "on the body chosen";
    press(KeyState::kSoftKey1);
    frame();
    EXPECT_EQ(setup->values[0], -1);
    // The choice was cleared, so the picker starts at its first page and right is needed to reach
    // body 1.
    press(KeyState::kSelect);
    press(KeyState::kRight);
    press(KeyState::kSelect);
    frame();
    EXPECT_EQ(setup->values[0], 1);
    // The window was given a single figure; choosing a body replaces the list with ten.
    ASSERT_EQ(setup->objects.size(), 10) << "the figures of the body, one per colour";
    EXPECT_EQ(dynamic_cast<Human*>(setup->objects.elementAt(3))->id, 1001);

    // With records the window has five rows, and row 4 starts the game.
    setup->cursor = 4;
    press(KeyState::kSelect);
    frame();
    EXPECT_EQ(std::vector<int>(game().carBodies.get(1)->params.begin(),
                               game().carBodies.get(1)->params.begin() + 4),
              (std::vector<int>{50, 60, 70, 80}));
    EXPECT_EQ(game().carBodies.get(1)->upgradeLevels, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(game().carBodies.get(1)->expLevel, 5);
    EXPECT_EQ(sponsor(0)->level, 14);
    EXPECT_EQ(sponsor(0)->maxLevel, 15);
    EXPECT_EQ(sponsor(1)->maxLevel, 5);
    EXPECT_EQ(game().characters.get(2)->skills.at(0), pedal + 3);
    EXPECT_TRUE(game().isEventDone(213));
}

// ----- The pickers and the record list

TEST_F(SponsorScreensTest, PickersHandBackTheirValueClearOrNothingAndIgnoreAnEmptyList) {
    struct Case {
        int key;
        int result;
    };
    // Select hands back the value 1 and not the page number 0, while -99 for clearing and -1 for
    // leaving stay distinct, so the opener can tell the three apart.
    for (const Case& c :
         {Case{KeyState::kSelect, 1}, Case{KeyState::kSoftKey1, -99}, Case{KeyState::kSoftKey2, -1}}) {
        auto* picker = new SubForm(78);
        picker->values = {1};
        opener(picker);
        press(KeyState::kRight);
        EXPECT_EQ(picker->tab, 0);
        press(c.key);
        frame();
    }
    EXPECT_EQ(results, (std::vector<int>{1, -99, -1}));

    auto* empty = open(new SubForm(78));
    press(KeyState::kRight);
    press(KeyState::kSelect);
    EXPECT_EQ(top(), empty) << "nothing to hand back";
    back();
    frame();

    auto* list = open(new SubForm(79));
    // The lists are replaced after the opening, since the set-up would fill them from the game.
    list->rows = {{0, 0}, {}}; // a tab that the lists of the set-up leave empty
    list->values = {-1, 0};    // the tabs' part types
    list->tabCursors = {0, 0};
    list->tabScrollTops = {0, 0};
    list->tab = 0;
    press(KeyState::kDown);
    EXPECT_EQ(list->tabCursors[0], 1);
    press(KeyState::kRight);
    EXPECT_EQ(list->tab, 1);
    press(KeyState::kSelect);
    EXPECT_EQ(top(), list) << "an empty tab";
    press(KeyState::kLeft);
    press(KeyState::kSelect);
    frame();
    // The cursor stood on entry 1, whose value is 0, so the entry's value is handed back and not
    // its position.
    EXPECT_EQ(results.back(), 0);
}

TEST_F(SponsorScreensTest, TheRecordListScrollsOnlyPastSevenRecordsAndWraps) {
    auto list = [this](int records) {
        auto* screen = new SubForm(80);
        for (int i = 0; i < records; ++i)
            screen->objects.addElement(new NumArray<int>(3, 0, 0, 0));
        return open(screen);
    };
    auto* seven = list(7);
    press(KeyState::kDown);
    EXPECT_EQ(seven->scrollTop, 0);
    back();
    frame();
    auto* nine = list(9);
    press(KeyState::kUp);
    // Seven records fit, so nine have the scroll positions 0 to 2, and up from 0 wraps to 9 - 7 =
    // 2.
    EXPECT_EQ(nine->scrollTop, 2);
    press(KeyState::kDown);
    press(KeyState::kDown);
    // The first press wraps from 2 to 0 and the second moves on to 1.
    EXPECT_EQ(nine->scrollTop, 1);
}

} // namespace
