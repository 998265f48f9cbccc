// The steps of the race screens over a new game of the data tests' whole
// game: entering a race from the entry lists, the course pages they open,
// the race line-up (its places, pickers, start and withdrawal), the team
// standings' keys and the practice run's roll and phases.
#include <memory>
#include <string>
#include <vector>

#include "SubFormFixture.h"
#include "game/data/EntryRecord.h"
#include "game/data/Human.h"
#include "game/data/TableRows.h"
#include "game/menus/RaceScreens.h"
#include "game/race/RacerCourse.h"
#include "tests/game/race/RaceField.h"

namespace {

// These ids are the row order of the entries.txt that SetUp writes, so a row moved there changes
// what every test means by them. Series alone is given kind 1; Series and Double each hold two
// races, on circuits 0 and 1.
constexpr int kSingle = 0;
constexpr int kSeries = 1;
constexpr int kTwoRounds = 2;

// Each test opens a real screen through the fixture, drives it with keys or by setting its cursor
// fields, then checks the screen's fields, the game's ints and the codes gathered in results.
class RaceScreensTest : public SubFormTest {
  protected:
    // As a member this is in force before SetUp runs, and the Japanese messages compared below
    // depend on it.
    enginetest::LanguageScope japanese{true};
    // The small circuit and entry tables are loaded after the game has started, so the tests work
    // on these rows and not on those of the started game.
    void SetUp() override {
        SubFormTest::SetUp();
        startGame();
        emptyEvents();
        load("circuits.txt", {CircuitRow{.id = "0"}.line(), CircuitRow{.id = "1"}.line()});
        load("entries.txt", {EntryRow{.name = "Cup", .races = "0,2,3,0,0"}.line(),
                             EntryRow{.name = "Series", .kind = 1, .races = "0,2,3,100,0&1,5,3,100,0"}.line(),
                             EntryRow{.name = "Double", .races = "0,2,3,0,0&1,3,3,0,0"}.line()});
        // This has to follow the load of entries.txt, since it changes the rows just read.
        for (EntryData* entry : game().entries.data)
            entry->state = 1;
    }

    // Returns a reference, so the tests both read and set the slot through it; a slot out of range
    // throws instead of touching other memory.
    int& gameInt(int slot) { return game().gameRecord->ints.at(static_cast<size_t>(slot)); }
    EntryData* entry(int id) { return game().entries.get(id); }

    SubForm* open(SubForm* screen) {
        opener(screen);
        return screen;
    }
    // Mode 39 is the list of single races and 40 that of series; the entries given become the
    // list's pages, in their order.
    SubForm* list(int mode, std::vector<int> entries) {
        auto* screen = new SubForm(mode);
        screen->values = std::move(entries);
        return open(screen);
    }
    // Event message 0 shows the text an event was run with, pieces apart.
    void showEventTexts(int event) {
        events({{std::to_string(event), "4,0"}});
        game().eventMessages = Ary<String>(1);
        // With the pieces kept apart by bars a wrong one shows at once: entering Cup gives
        // "Cup|2|Ring", the entry's name, the week and the circuit.
        game().eventMessages.set(0, new String("1&<0>|<1>|<2>"));
    }
    // Gives an empty string when no scene is on top or it has no text, so a missing scene fails
    // the comparison instead of reading through a null pointer.
    std::string sceneCaption() {
        SubForm* scene = topSubForm();
        return scene != nullptr && scene->mode == 8 && !scene->tabTexts.empty() ? scene->tabTexts[0].text
                                                                                : std::string();
    }

    // ----- The line-up's team.
    Car* car(int slot, int state = Car::READY) {
        // The car's serial is 10 + slot, which is how the last line-up names it: serial 10 is the
        // car in slot 0.
        auto* c = new Car(10 + slot, 0, 0);
        c->name = String("Car" + std::to_string(slot));
        // Every value starts as body 0's own, so two cars are equal until a test changes one. The
        // three road values are overwritten afterwards and must stay below this loop.
        for (int d = 0; d < Car::PARAM_COUNT; ++d)
            c->params.at(static_cast<size_t>(d)) = game().carBodies.get(0)->getParam(0, d);
        for (int road : {11, 12, 13})
            c->params.at(static_cast<size_t>(road)) = 100;
        // Durability is taken from value 3 and so has to come after the copy above.
        c->durability = c->params.at(3);
        c->parts.assign(2, {-1, 0, 0, 0, 0});
        c->state = state;
        // A garage of fewer than four slots is replaced by an empty one, dropping the cars in it.
        // From then on the length is four and further calls keep the cars already placed, so slots
        // 0 to 3 can be used.
        if (game().cars.length < 4) garage();
        game().cars.set(slot, c);
        return c;
    }
    // n groups, group g led by person g; four garage slots.
    void garage() { game().cars = Ary<Car>(4); }
    void groups(int n) {
        Ary<Group> list(n);
        for (int g = 0; g < n; ++g) {
            auto* group = new Group(g);
            group->driverId = g;
            list.set(g, group);
        }
        // The whole list is replaced, so a test that changes a group, such as taking its driver
        // away, must do it after this call.
        game().groups = list;
    }
    SubForm* lineUp(int entryId = kSingle) {
        // The line-up gets its entry through this int alone, so it is set before the screen opens.
        gameInt(GameInt::RACE_ENTRY_INDEX) = entryId;
        auto* screen = new SubForm(20);
        screen->exitCode = 100;
        return open(screen);
    }
    // The cursor put on row, column, then select.
    void selectAt(SubForm* screen, int row, int column) {
        // The screen keeps the column first and the row second, the other way round from the
        // parameters. Place p has its car on row 2p and its racer on row 2p + 1; the start comes
        // after the last place, on row 4 with two places and row 2 with one.
        screen->values = {column, row};
        press(KeyState::kSelect);
    }
};

// ----- Entry lists

TEST_F(RaceScreensTest, EnteringRunsItsEventWithTheWeekAndTheCircuitAndBooksTheEntry) {
    struct Case {
        int mode;
        int entry;
        int event;
        int slot;
    };
    for (const Case& c : {Case{39, kSingle, 135, GameInt::SINGLE_ENTRY_ID},
                          Case{40, kSeries, 136, GameInt::DOZAD_DOVU_ENTRY_ID}}) {
        SCOPED_TRACE(c.mode);
        results.clear();
        // The event's text must be in place before the entry is confirmed, as the event runs on
        // that answer.
        showEventTexts(c.event);
        SubForm* screen = list(c.mode, {c.entry});
        press(KeyState::kSelect);
        EXPECT_EQ(messageOnTop(), entry(c.entry)->name.text + "に\nエントリーします");
        answer(0);
        EXPECT_EQ(runs(c.event), 1);
        EXPECT_EQ(sceneCaption(), entry(c.entry)->name.text + "|2|Ring");
        EXPECT_EQ(entry(c.entry)->entryCount, 1);
        EXPECT_EQ(gameInt(c.slot), c.entry);
        // The message answered, the list has gone.
        for (int i = 0; i < 200 && results.empty(); ++i) {
            // Select is tapped on every twentieth frame only, leaving the message time between
            // taps. The loop ends once the list has reported its result, or after 200 frames, when
            // the check below fails instead of the test hanging.
            if (i % 20 == 19) canvas()->tapKey(KeyState::kSelect);
            frame();
        }
        EXPECT_EQ(results, std::vector<int>{0});
    }
}

TEST_F(RaceScreensTest, NoKeepsTheListAndOnlyTheEntriesShownLoseTheirMark) {
    entry(kSingle)->isNew = true;
    entry(kTwoRounds)->isNew = true;
    SubForm* screen = list(39, {kSingle, kTwoRounds});
    frames(2);
    // values2 is read by entry id, not by page: the list's second page is entry 2.
    EXPECT_GT(screen->values2.at(kSingle), 0) << "painted with its mark";
    EXPECT_EQ(screen->values2.at(kTwoRounds), 0);
    press(KeyState::kSelect);
    answer(1);
    EXPECT_EQ(top(), screen);
    EXPECT_EQ(screen->tab, 0);
    EXPECT_EQ(entry(kSingle)->entryCount, 0);
    // Back: the second page was never shown.
    press(KeyState::kSoftKey2);
    frames(2);
    EXPECT_EQ(results, std::vector<int>{-1});
    EXPECT_FALSE(entry(kSingle)->isNew);
    EXPECT_TRUE(entry(kTwoRounds)->isNew);
    EXPECT_EQ(runs(207), 1);
    // The help runs with the first list only.
    list(40, {kSeries});
    // The series list shares event 207 with the single-race list, so the count stays at 1 although
    // this is another mode.
    EXPECT_EQ(runs(207), 1);
}

TEST_F(RaceScreensTest, TheDetailsShowTheCoursePagesWithAPictureSlotForEveryRace) {
    for (int mode : {39, 40}) {
        SCOPED_TRACE(mode);
        // Both entries chosen have two races, so the same two pages and two picture slots are
        // expected from either list.
        const int id = mode == 39 ? kTwoRounds : kSeries;
        SubForm* screen = list(mode, {id});
        press(KeyState::kSoftKey1);
        SubForm* pages = topSubForm();
        ASSERT_NE(pages, nullptr);
        ASSERT_EQ(pages->mode, 19);
        EXPECT_EQ(pages->targetIndex, id);
        EXPECT_EQ(pages->values, (std::vector<int>{0, 1}));
        EXPECT_EQ(pages->flag1, mode == 39) << "the list's picture handed over";
        EXPECT_EQ(pages->images.length, 2);
        // Paging past the first page and closing leave the list on top.
        canvas()->tapKey(KeyState::kRight);
        frames(3);
        EXPECT_EQ(pages->tab, 1);
        press(KeyState::kSelect);
        frames(2);
        EXPECT_EQ(top(), screen);
        press(KeyState::kSoftKey2);
        frames(2);
    }
}

// ----- Race line-up

TEST_F(RaceScreensTest, TheSetUpTakesTheLastLineUpOverOrPicksTheBestPair) {
    groups(2);
    // Makes person 1, who leads group 1, the better driver, so the expected choice differs from
    // simply taking the first group.
    game().characters.get(1)->skills.at(0) = 200;
    car(0);
    car(1, Car::UNDER_DEVELOPMENT);
    car(2)->params.at(0) += 50;
    // No last line-up: the group of the best driver, the best car ready.
    SubForm* screen = lineUp();
    // A row is {car slot, group}. Car 1 is still under development and car 2 is 50 better in value
    // 0, so slot 2 goes with group 1; -1 marks what is not set.
    EXPECT_EQ(screen->rows, (std::vector<std::vector<int>>{{2, 1}, {-1, -1}}));
    EXPECT_EQ(screen->values, (std::vector<int>{1, 4}));
    // The last line-up's second place still stands, its first does not.
    gameInt(GameInt::RACE_DRIVER1) = 7;
    // No group is led by person 7, so the first place falls although serial 10 exists. The second,
    // person 0 with serial 10, gives {0, 0}, moves up to the first place and wins over the best
    // pair.
    gameInt(GameInt::RACE_CAR1_SERIAL) = 10;
    gameInt(GameInt::RACE_DRIVER2) = 0;
    gameInt(GameInt::RACE_CAR2_SERIAL) = 10;
    screen = lineUp();
    EXPECT_EQ(screen->rows, (std::vector<std::vector<int>>{{0, 0}, {-1, -1}}));
    // One group: one place.
    groups(1);
    screen = lineUp();
    EXPECT_EQ(screen->rows.size(), 1u);
    EXPECT_EQ(screen->values, (std::vector<int>{1, 2}));
}

TEST_F(RaceScreensTest, TheStartNeedsACarAndARacerInOnePlace) {
    groups(2);
    car(0);
    car(1);
    struct Case {
        std::vector<std::vector<int>> rows;
        std::string message;
    };
    // The message depends on the places taken together: cars only ask for a racer, racers only for
    // a car. In the last case both exist but in different places, so no place is complete and both
    // are asked for.
    for (const Case& c : {Case{{{-1, -1}, {-1, -1}}, "出場するﾏｼﾝとﾚｰｻｰを\n設定してください"},
                          Case{{{0, -1}, {1, -1}}, "出場するレーサーが\n設定されていません"},
                          Case{{{-1, 0}, {-1, -1}}, "出場するマシンが\n設定されていません"},
                          Case{{{0, -1}, {-1, 1}}, "出場するﾏｼﾝとﾚｰｻｰを\n設定してください"}}) {
        SubForm* screen = lineUp();
        screen->rows = c.rows;
        selectAt(screen, 4, 0);
        EXPECT_EQ(messageOnTop(), c.message);
        answer(0);
        EXPECT_EQ(top(), screen);
        // The back key asks whether to withdraw, and answer 1 is no, so no race is run between the
        // cases.
        press(KeyState::kSoftKey2);
        answer(1);
    }
    // A complete first place beside a half second one starts alone.
    results.clear();
    SubForm* screen = lineUp();
    screen->rows = {{1, 0}, {0, -1}};
    selectAt(screen, 4, 0);
    frames(2);
    EXPECT_EQ(results, std::vector<int>{1});
    // These ints take the group and the garage slot, not the car's serial, which would be 11 here.
    // The second place's lone car is dropped with its place, both of its ints being -1.
    EXPECT_EQ(gameInt(GameInt::RACER1_GROUP), 0);
    EXPECT_EQ(gameInt(GameInt::RACER1_CAR), 1);
    EXPECT_EQ(gameInt(GameInt::RACER2_GROUP), -1);
    EXPECT_EQ(gameInt(GameInt::RACER2_CAR), -1);
}

TEST_F(RaceScreensTest, PickersOfferWhatCanRaceAndNotThePartnersChoice) {
    groups(2);
    game().groups.get(1)->driverId = -1;
    car(0);
    car(1, Car::UNDER_DEVELOPMENT);
    car(2);
    SubForm* screen = lineUp();
    EXPECT_EQ(runs(257), 1) << "two cars can race: the hint";
    screen->rows = {{0, 0}, {-1, -1}};
    // The second place's car: not the first place's, not the one at work.
    selectAt(screen, 2, 0);
    SubForm* picker = topSubForm();
    ASSERT_NE(picker, nullptr);
    ASSERT_EQ(picker->mode, 52);
    // Of the three cars, slot 0 is the first place's and slot 1 is under development, which leaves
    // slot 2.
    EXPECT_EQ(picker->values, std::vector<int>{2});
    press(KeyState::kSoftKey2);
    frame();
    EXPECT_EQ(screen->rows[1][0], -1) << "backed out: unchanged";
    selectAt(screen, 2, 0);
    press(KeyState::kSelect);
    frame();
    EXPECT_EQ(screen->rows[1][0], 2);
    // The only driver's group is the first place's: no driver is left.
    selectAt(screen, 3, 0);
    EXPECT_EQ(messageOnTop(), "ドライバーがいません");
    answer(0);
    // "外す" takes the first place's racer off.
    selectAt(screen, 1, 1);
    // Column 1 clears the racer's half of the place at once; the car beside it stays.
    EXPECT_EQ(screen->rows[0], (std::vector<int>{0, -1}));
}

TEST_F(RaceScreensTest, AWithdrawalAsksWithNoPreselectedAndRunsTheRaceWithoutTheTeam) {
    groups(1);
    car(0);
    struct Case {
        int entry;
        int raceIndex;
        int event;
    };
    // The event depends on how far the series is: 139 before its first race, 138 from a later one
    // and for a single race.
    for (const Case& c : {Case{kSeries, 0, 139}, Case{kSeries, 1, 138}, Case{kSingle, 0, 138}}) {
        SCOPED_TRACE(c.event);
        results.clear();
        // Entering comes first: it sets up the standings read below, and the race index is then
        // put on top of the fresh entry.
        entry(c.entry)->enter();
        entry(c.entry)->raceIndex = c.raceIndex;
        // Event 138 belongs to two of the cases and its runs add up, so the check counts from
        // here.
        const int before = runs(c.event);
        SubForm* screen = lineUp(c.entry);
        press(KeyState::kSoftKey2);
        EXPECT_EQ(messageOnTop(), "Ringへの出場\nを棄権しますか");
        EXPECT_EQ(topSubForm()->cursor, 1) << "いいえ";
        answer(0);
        frames(2);
        EXPECT_EQ(runs(c.event), before + 1);
        EXPECT_NE(gameInt(GameInt::LAST_RACE_RESULT), -1) << "the race was run";
        // The race counts as run in the standings even though the team stayed away.
        EXPECT_EQ(entry(c.entry)->standings->racesRun, 1);
        EXPECT_EQ(results, std::vector<int>{-1});
        // Put back to -1, or the next case would find this race's result and pass without running
        // its own.
        gameInt(GameInt::LAST_RACE_RESULT) = -1;
    }
}

TEST_F(RaceScreensTest, TheCircuitKeyShowsTheCurrentRacesPage) {
    groups(1);
    entry(kSeries)->enter();
    entry(kSeries)->raceIndex = 1;
    SubForm* screen = lineUp(kSeries);
    screen->subIndex = 3;
    press(KeyState::kSoftKey1);
    SubForm* pages = topSubForm();
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->mode, 19);
    EXPECT_EQ(pages->targetIndex, kSeries);
    // The value is the race's index within the entry. Only the race about to be run gets a page,
    // unlike the entry lists, which open one for each race.
    EXPECT_EQ(pages->values, std::vector<int>{1});
    EXPECT_EQ(pages->subIndex, 3);
    EXPECT_EQ(pages->images.length, 1);
}

// ----- Team standings

TEST_F(RaceScreensTest, TheStandingsSwitchPagesAndMoveOverTheTeams) {
    entry(kSeries)->enter();
    // The standings screen is given no entry of its own and finds the series through this int;
    // enter() above has made the standings it shows.
    gameInt(GameInt::DOZAD_DOVU_ENTRY_ID) = kSeries;
    const int teams = static_cast<int>(entry(kSeries)->standings->teamRows.size());
    // With a single team the last row would also be the first, and the wrap checked below would
    // prove nothing.
    ASSERT_GE(teams, 2);
    SubForm* screen = open(new SubForm(21));
    // There are two pages, so the same key goes to the second, back to the first and on again.
    for (int expected : {1, 0, 1}) {
        canvas()->tapKey(KeyState::kLeft);
        frames(2);
        EXPECT_EQ(screen->tab, expected);
    }
    canvas()->tapKey(KeyState::kUp);
    frames(2);
    EXPECT_EQ(screen->cursor, teams - 1) << "up wraps";
    press(KeyState::kSelect);
    EXPECT_EQ(top(), screen);
    press(KeyState::kSoftKey2);
    frames(2);
    EXPECT_EQ(results, std::vector<int>{-1});
}

// ----- Practice run

class PracticeRunTest : public RaceScreensTest {
  protected:
    void SetUp() override {
        RaceScreensTest::SetUp();
        groups(1);
        gameInt(GameInt::RACE_ENTRY_INDEX) = kSingle;
        driver = game().characters.get(0);
        Car* c = car(0);
        racer = new Human();
        racer->driver = 0;
        racer->team = 0;
        racer->setCar(c);
        // The racer ends up with the garage's own car object, so values set through racer->car are
        // that car's, and the rolled bonuses are read back the same way.
        racer->car = c;
        game().humans.addElement(racer);
    }
    // The screen as the race opens it, set up.
    SubForm* practice() {
        // The first value is the racer's index in humans, the last one added. The values are
        // rolled while the screen is set up, so skills, stamina, streak and prepared draws must be
        // in place before this call.
        auto* screen = new SubForm(65);
        screen->values = {game().humans.size() - 1, 0, -1};
        return shown(screen);
    }
    // n updates of the screen, the first with key tapped.
    void steps(SubForm* screen, int n, int key = 0) {
        // Updates the screen directly, with the key and soft label work a frame would do around
        // it, so that n is an exact count of updates. A key given is tapped before each of the n
        // updates.
        for (int i = 0; i < n; ++i) {
            if (key != 0) canvas()->tapKey(key);
            canvas()->updateKeys();
            canvas()->setSoftLabels(screen->softLabel1, screen->softLabel2);
            canvas()->applySoftLabels();
            RaceScreens::updatePracticeRun(*screen);
        }
    }
    // The three slots feed the three rolled values, so one skill gives all three the same range.
    void skills(int value) {
        for (int slot : {0, 2, 4})
            driver->skills.at(static_cast<size_t>(slot)) = value;
    }

    Character* driver = nullptr;
    Human* racer = nullptr;
};

TEST_F(PracticeRunTest, TheRangesComeFromTheSkillsTheAssistAndTheStamina) {
    struct Case {
        int skill;
        int assist;
        int stamina;
        std::vector<int> range;
    };
    // Stamina 60 and 59 lie on either side of a limit: the low end stays at 49 while the high end
    // goes from 74 to 81. An assist of 40 lifts skill 60 from {24, 36} to {55, 56}.
    for (const Case& c : {Case{200, 0, 60, {49, 74}}, Case{200, 0, 59, {49, 81}}, Case{60, 0, 80, {24, 36}},
                          Case{60, 0, 50, {24, 39}}, Case{100, 0, 80, {32, 48}}, Case{1, 0, 80, {-1, 0}},
                          Case{60, 40, 80, {55, 56}}}) {
        SCOPED_TRACE(c.skill * 1000 + c.assist * 10 + c.stamina);
        skills(c.skill);
        racer->car->params.at(9) = c.assist;
        driver->stamina = c.stamina;
        SubForm* screen = practice();
        ASSERT_EQ(screen->rows.size(), 3u);
        for (const std::vector<int>& range : screen->rows)
            EXPECT_EQ(range, c.range);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(screen->values[static_cast<size_t>(i)], c.range[0]);
            // The high end is exclusive, so {55, 56} can only give 55 and {-1, 0} only -1.
            EXPECT_LT(screen->values[static_cast<size_t>(i)], std::max(c.range[1], c.range[0] + 1));
            // The car carries the rolled values as its bonus from the set-up on, before the screen
            // has counted through its phases.
            EXPECT_EQ(racer->car->bonus.at(static_cast<size_t>(i)), screen->values[static_cast<size_t>(i)]);
        }
        EXPECT_GT(screen->result, 0) << "the estimated lap";
        EXPECT_FLOAT_EQ(racer->topSpeed, racer->getTopSpeed(false));
        forms()->closeForm(screen);
        frame();
    }
}

TEST_F(PracticeRunTest, TheGradeComesFromTheMeanPlaceAndABadStreakRollsAgainWhenFit) {
    skills(200); // ranges {49, 74}: a draw of d stands at 4 d per cent
    driver->stamina = 80;
    struct Case {
        std::vector<int> draws;
        int grade;
        int streakBefore;
        int streakAfter;
    };
    // Draws 7, 8, 7 stand at 28, 32 and 28 per cent, a mean of 29.3 and grade 0; 8, 7, 8 have a
    // mean of 30.7 and grade 1. Likewise 64 and 65.3 part grades 1 and 2, and 94.7 and 96 grades 2
    // and 3. A bad roll adds one to the streak and a better one clears it. In the last case the
    // streak is already 1, so the three zeros are thrown away and the next three draws count.
    for (const Case& c : {Case{{7, 8, 7}, 0, 0, 1}, Case{{8, 7, 8}, 1, 1, 0}, Case{{16, 16, 16}, 1, 0, 0},
                          Case{{17, 16, 16}, 2, 0, 0}, Case{{24, 23, 24}, 2, 0, 0},
                          Case{{24, 24, 24}, 3, 0, 0}, Case{{0, 0, 0, 8, 7, 8}, 1, 1, 0}}) {
        SCOPED_TRACE(testing::PrintToString(c.draws));
        gameInt(GameInt::BAD_ROLL_STREAK) = c.streakBefore;
        drawValues(c.draws);
        SubForm* screen = practice();
        EXPECT_EQ(screen->state, c.grade);
        EXPECT_EQ(gameInt(GameInt::BAD_ROLL_STREAK), c.streakAfter);
        forms()->closeForm(screen);
        frame();
    }
    // Tired: the bad roll stands.
    driver->stamina = 59;
    gameInt(GameInt::BAD_ROLL_STREAK) = 1;
    // The same draws as the last case, but at stamina 59 the second three are not used and the
    // streak goes from 1 to 2.
    drawValues({0, 0, 0, 8, 7, 8});
    SubForm* screen = practice();
    EXPECT_EQ(screen->state, 0);
    EXPECT_EQ(gameInt(GameInt::BAD_ROLL_STREAK), 2);
    // The help ran with the first practice screen and not with those opened after it.
    EXPECT_EQ(runs(208), 1);
}

TEST_F(PracticeRunTest, TheValuesSettleOverFourPhasesAndSkipGoesToTheLast) {
    skills(100);
    SubForm* screen = practice();
    steps(screen, 30);
    EXPECT_EQ(screen->tab, 0);
    steps(screen, 1);
    EXPECT_EQ(screen->tab, 1);
    EXPECT_EQ(screen->animStep, 0);
    // The first phase lasts 31 updates and the next three 26 each, so phase 4 begins after 109.
    steps(screen, 26 * 3);
    EXPECT_EQ(screen->tab, 4);
    forms()->closeForm(screen);
    frame();
    // Without an aura select does nothing before phase 4; skip goes there.
    screen = practice();
    steps(screen, 1, KeyState::kSelect);
    EXPECT_EQ(screen->tab, 0);
    steps(screen, 1, KeyState::kSoftKey2);
    EXPECT_EQ(screen->tab, 4);
    EXPECT_EQ(screen->animStep, 0);
    // Until its 20th update phase 4 takes no confirmation.
    steps(screen, 20, KeyState::kSelect);
    // The form's state has to be named with its class, because SubForm has a state of its own,
    // which holds the grade on this screen.
    EXPECT_NE(screen->FormBase::state, FormBase::kClosing);
}

TEST_F(PracticeRunTest, ItsConfirmationSetsTheRacerUpForTheRace) {
    racefield::loadSampleChips(game());
    // The test owns the map while game().map points at it. release is declared later and so
    // destroyed first, and a shared_ptr made from nullptr with a deleter still calls that deleter.
    const std::unique_ptr<Map> map = racefield::useCourse(game(), racefield::sampleCourse(1));
    // Let go of the map before it goes, whatever happens below.
    const std::shared_ptr<void> release(nullptr, [this](void*) { game().map = nullptr; });
    skills(100);
    SubForm* screen = practice();
    steps(screen, 1, KeyState::kSoftKey2);
    // Brings phase 4 just past the updates in which select is ignored, so that the next one can
    // confirm.
    steps(screen, 20);
    EXPECT_TRUE(racer->cornerSpeeds.empty()) << "not before the confirmation";
    steps(screen, 1, KeyState::kSelect);
    EXPECT_EQ(screen->FormBase::state, FormBase::kClosing);
    EXPECT_FLOAT_EQ(racer->topSpeed, racer->getTopSpeed(false));
    EXPECT_EQ(racer->cornerSpeeds.size(), static_cast<size_t>(racer::nodeCount(map.get())));
    EXPECT_EQ(racer->courseNode, 1) << "the first target of the race";
    for (int i = 0; i < 3; ++i)
        EXPECT_GE(gameInt(GameInt::BEST_SETTING1 + i), screen->values[static_cast<size_t>(i)]);
}

TEST_F(PracticeRunTest, AHeldAuraRollsAgainWithItsBonusDealtOverTheValues) {
    skills(60);
    driver->stamina = 80;
    driver->aura = 2;
    SubForm* screen = practice();
    EXPECT_EQ(screen->option, 1);
    // Read after the set-up, whose own random roll may already have changed the streak.
    const int streak = gameInt(GameInt::BAD_ROLL_STREAK);
    // The shares 100, 65, 35 of 50 go to slots 1, 0, 2; then every draw 0.
    drawValues({1, 0, 2});
    steps(screen, 1, KeyState::kSelect);
    EXPECT_EQ(driver->aura, -1);
    EXPECT_EQ(driver->activeAuraKind, 4);
    // Of 50, the shares are 50, 32.5 and 17.5, cut to whole numbers and stored by slot, not in the
    // order they were dealt.
    EXPECT_EQ(screen->values3, (std::vector<int>{32, 50, 17}));
    EXPECT_EQ(screen->tab, 0);
    EXPECT_EQ(screen->animStep, 13);
    // Ranges with a third of the assist (0); 100 rolls at the low end.
    EXPECT_EQ(screen->rows[0], (std::vector<int>{24, 36}));
    // With every draw at 0 no roll can be better than bad. The streak grows by one for each, so
    // the increase shows that the repeated rolling ends at 100.
    EXPECT_EQ(gameInt(GameInt::BAD_ROLL_STREAK), streak + 100);
    // The low end 24 plus each slot's share: 24 + 32, 24 + 50 and 24 + 17. The car has the sums at
    // once, while the screen adds them later.
    EXPECT_EQ(std::vector<int>(racer->car->bonus.begin(), racer->car->bonus.begin() + 3),
              (std::vector<int>{56, 74, 41}));
    // At update 15 of the phase the bonus joins the values and the ranges.
    steps(screen, 2);
    EXPECT_EQ(screen->values, (std::vector<int>{56, 74, 41}));
    // Slot 1's share of 50 moves both ends of its range, from {24, 36} to {74, 86}.
    EXPECT_EQ(screen->rows[1], (std::vector<int>{74, 86}));
    // The aura is spent: select does nothing more before phase 4.
    steps(screen, 1, KeyState::kSelect);
    // One ordinary update on from 15; another roll would have set the step back to 13.
    EXPECT_EQ(screen->animStep, 16);
}

} // namespace
