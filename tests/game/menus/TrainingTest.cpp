// Driver training, a mechanic's level-up and the repair order, over the
// staff screens' new game, with the random draws under the test's control.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "StaffFixture.h"
#include "core/Easing.h"
#include "game/data/Car.h"
#include "game/data/TrainingData.h"

namespace {

// Index into the driver's skills, where values and ceilings alternate: slot 0 holds this value and
// slot 1 its ceiling.
constexpr int kPedal = 0;

class TrainingTest : public StaffScreensTest {
  protected:
    // The base set-up runs first, because group(0) and the game's tables come from it. Every
    // training is put to state 0, so a test lists just the ones it opens itself. With full stamina
    // and no aura, neither affects a gain unless a test asks for it.
    void SetUp() override {
        StaffScreensTest::SetUp();
        driver = person(group(0)->getDriverId());
        driver->stamina = 100;
        driver->aura = -1;
        driver->activeAuraKind = -1;
        setSkill(kPedal, 10, 100);
        for (TrainingData* t : game().trainings.data)
            t->state = 0;
    }
    // The random source is set on AppData itself, not on this object, so the test's lambda would
    // outlast the test if it were not taken out here.
    void TearDown() override {
        AppData::setRandomSource({});
        StaffScreensTest::TearDown();
    }
    // The next draws of AppData::random(n) give these values, then 0.
    void drawValues(const std::vector<int>& values) {
        // The queue is shared because a std::function may be copied: every copy must take numbers
        // off the same queue. The pointer also lets the lambda pop without being mutable.
        auto queue = std::make_shared<std::deque<int>>();
        for (int v : values) {
            // One draw takes two raw numbers, so each value queues a pair. Pushing one alone would
            // shift all later draws by half a pair.
            queue->push_back(kHalf + 1);
            queue->push_back(kHalf + v);
        }
        AppData::setRandomSource([queue] {
            // A source that has run dry keeps answering, so a test lists just the draws it cares
            // about and the rest come out as 0.
            if (queue->empty()) return kHalf;
            const int v = queue->front();
            queue->pop_front();
            return v;
        });
    }
    void setSkill(int slot, int value, int ceiling) {
        driver->skills.at(static_cast<size_t>(slot)) = value;
        driver->skills.at(static_cast<size_t>(slot) + 1) = ceiling;
    }
    // The first training, available, with these effect rows.
    TrainingData* training(int cost, std::vector<std::vector<int>> effects, int strain = 10) {
        // This changes the game's own record in place. A negative cost is a training that pays the
        // team, and cost 0 is a free one. The strain is the stamina it takes from the driver.
        TrainingData* t = game().trainings.get(0);
        t->state = 1;
        t->cost = cost;
        t->effects = std::move(effects);
        t->strain = strain;
        t->value3 = 0;
        t->kind = 0;
        return t;
    }
    SubForm* openTraining() {
        auto* screen = new SubForm(41);
        screen->subIndex = 0;
        return open(screen);
    }
    int& gameInt(int slot) { return game().gameRecord->ints.at(static_cast<size_t>(slot)); }
    // The growth runs out; the result waits for select.
    void runToTheResult(SubForm* screen) {
        // The limit of 200 frames makes a screen that never reaches its result fail the check
        // below instead of hanging the test.
        for (int i = 0; i < 200 && !(screen->state == 2 && screen->animStep > 69); ++i)
            frame();
        ASSERT_EQ(screen->state, 2);
    }

    static constexpr int kHalf = 1073741823;
    Character* driver = nullptr;
};

// Three selects on one screen walk through the checks: 29 of 30 money is refused, then 19 of 20
// stamina, then the exact amounts pass. A refusal must leave cash, ledger and state as they were.
TEST_F(TrainingTest, APaidTrainingNeedsTheMoneyAndTheStamina) {
    training(30, {{4, 100}}, 20);
    SubForm* screen = openTraining();
    cash() = 29;
    press(KeyState::kSelect);
    EXPECT_EQ(messageOnTop(), "お金が足りません");
    answer(0);
    EXPECT_EQ(screen->state, 0);
    EXPECT_EQ(game().ledger[0][1][2], 0);

    // The money is now enough, so the refusal that follows can come from the stamina alone.
    cash() = 30;
    driver->stamina = 19;
    press(KeyState::kSelect);
    EXPECT_EQ(runs(140), 1) << "too tired";
    EXPECT_EQ(speakerStamp(), driver->id);
    EXPECT_EQ(cash(), 30) << "nothing paid";
    EXPECT_EQ(screen->state, 0);

    driver->stamina = 20;
    press(KeyState::kSelect);
    EXPECT_EQ(screen->state, 1);
    EXPECT_EQ(cash(), 0);
    // Costs are booked under index 1 of the ledger's middle dimension, earnings under index 0.
    EXPECT_EQ(game().ledger[0][1][2], 30);
    EXPECT_EQ(gameInt(GameInt::TRAININGS_PAID), 1);
}

TEST_F(TrainingTest, AGreatSuccessGetsLikelierWithEveryTrainingWithoutOne) {
    struct Case {
        int sinceLast;
        int paid;
        bool aura;
        int draw;
        bool great;
    };
    // The chance is 10 % for each training since the last great success, from two on and at most
    // 50 %: after 4, a draw of 39 wins and 40 loses; after 7, 50 still loses. With two paid before
    // it, the third paid training is great even on a draw of 99. A driver with an aura gets no
    // great success, not even on a draw of 0.
    const Case cases[] = {
        {5, 0, false, 49, true}, {7, 0, false, 50, false}, {4, 0, false, 39, true},  {4, 0, false, 40, false},
        {3, 0, false, 29, true}, {2, 0, false, 19, true},  {2, 0, false, 20, false}, {1, 0, false, 0, false},
        {0, 2, false, 99, true}, {5, 2, true, 0, false},
    };
    training(30, {{4, 100}});
    for (const Case& c : cases) {
        SCOPED_TRACE("since " + std::to_string(c.sinceLast) + " paid " + std::to_string(c.paid) + " draw " +
                     std::to_string(c.draw));
        gameInt(GameInt::TRAININGS_SINCE_GREAT) = c.sinceLast;
        gameInt(GameInt::TRAININGS_PAID) = c.paid;
        driver->aura = c.aura ? 0 : -1;
        driver->activeAuraKind = -1;
        SubForm* screen = openTraining();
        // The first value decides the success; the zeros keep the gain's own draw from adding to
        // the amount.
        drawValues({c.draw, 0, 0});
        press(KeyState::kSelect);
        ASSERT_EQ(screen->state, 1);
        // Amount 4 gives 4 and a draw; an aura of level 0 makes it 240 %.
        const int gain = c.aura ? 9 : 4;
        // With the aura, 4 at 240 % is 9.6, cut to 9. A great success doubles the plain 4 to 8.
        EXPECT_EQ(screen->values2.at(kPedal), c.great ? 2 * gain : gain);
        // A training under an aura counts as one without a great success, so 5 becomes 6.
        EXPECT_EQ(gameInt(GameInt::TRAININGS_SINCE_GREAT), c.great ? 0 : c.sinceLast + 1);
        EXPECT_EQ(screen->flag2, c.great || c.aura);
        EXPECT_EQ(driver->activeAuraKind, c.aura ? 0 : -1);
        // Closed before the result is acknowledged, the training books no gain, so the skill is
        // still 10 for the next case.
        screen->close();
        frame();
    }
}

TEST_F(TrainingTest, GainsShrinkNearTheCapAndNothingTrainsWithoutOne) {
    struct Case {
        const char* name;
        int value;
        int ceiling;
        int limit;
        std::vector<int> draws;
        int gain;
    };
    // The cap acts as the lower of the skill's ceiling and the row's limit, so 60 under a limit of
    // 80 is already three quarters. From there a gain of 4 is halved to 2; between half and three
    // quarters a coin decides. A cap of 0 on either side gives nothing. The first draw is the
    // amount's, the second the coin's.
    const Case cases[] = {
        {"far below", 10, 100, 100, {0}, 4},
        {"past half, the coin halves", 60, 100, 100, {0, 0}, 2},
        {"past half, the coin spares", 60, 100, 100, {0, 1}, 4},
        {"three quarters", 75, 100, 100, {0}, 2},
        {"three quarters of the row's limit", 60, 100, 80, {0}, 2},
        {"at the cap", 80, 100, 80, {0}, 0},
        {"a row without a limit", 10, 100, 0, {0}, 0},
        {"a skill without a ceiling", 0, 0, 100, {0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        training(0, {{4, c.limit}});
        setSkill(kPedal, c.value, c.ceiling);
        SubForm* screen = openTraining();
        drawValues(c.draws);
        press(KeyState::kSelect);
        ASSERT_EQ(screen->state, 1);
        EXPECT_EQ(screen->values2.at(kPedal), c.gain);
        // The counter starts at 1 when there is something to gain and at 0 when there is not.
        EXPECT_EQ(screen->counter, c.gain != 0 ? 1 : 0);
        screen->close();
        frame();
    }
    EXPECT_EQ(gameInt(GameInt::TRAININGS_PAID), 0) << "free trainings do not count";
}

TEST_F(TrainingTest, EarningsStaminaAndGainsAreBookedWhenTheResultIsAcknowledged) {
    TrainingData* t = training(-10, {{4, 100}}, 15);
    SubForm* screen = openTraining();
    const long long before = cash();
    // Select only works out the result and keeps it on the screen; the second select books cash,
    // ledger, stamina and skill together.
    drawValues({0, 0});
    press(KeyState::kSelect);
    EXPECT_EQ(screen->option, 10);
    runToTheResult(screen);
    EXPECT_EQ(cash(), before) << "not yet";
    EXPECT_EQ(driver->skills.at(kPedal), 10);
    press(KeyState::kSelect);
    EXPECT_EQ(cash(), before + 10);
    EXPECT_EQ(game().ledger[0][0][2], 10);
    EXPECT_EQ(driver->stamina, 85);
    EXPECT_EQ(driver->skills.at(kPedal), 14);
    EXPECT_EQ(screen->state, 0) << "the list again";
    EXPECT_FALSE(screen->flag2);

    // Nothing to gain: the result starts late.
    t->effects = {{4, 0}};
    // The open screen reads the effect rows at select, so the change made through t counts without
    // opening it again.
    press(KeyState::kSelect);
    EXPECT_EQ(screen->counter, 0);
    for (int i = 0; i < 58; ++i)
        frame();
    EXPECT_EQ(screen->state, 2);
    EXPECT_EQ(screen->animStep, 52);
}

TEST_F(TrainingTest, TheCursorWrapsInsideItsPageAndPagesByFive) {
    // Loading replaces the records SetUp closed, so the new ones are opened after it and before
    // the screen builds its list.
    load("trainings.txt", std::vector<std::string>(7, TrainingRow{.flags = 1}.line()));
    for (TrainingData* t : game().trainings.data)
        t->state = 1;
    SubForm* screen = openTraining();
    // Seven trainings are filled up with -1 to ten rows, two full pages of five.
    EXPECT_EQ(screen->values, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, -1, -1, -1}));
    EXPECT_EQ(screen->tabCount, 2);
    struct Step {
        int key;
        int cursor;
    };
    // Up and down stay on the page: up from 0 gives 4, and up from 5 gives 9, a filler row. Left
    // and right keep the row and wrap over the pages: right from 9 gives 4, left from 4 gives 9.
    const Step steps[] = {{KeyState::kUp, 4},  {KeyState::kDown, 0},  {KeyState::kRight, 5},
                          {KeyState::kUp, 9},  {KeyState::kRight, 4}, {KeyState::kLeft, 9},
                          {KeyState::kDown, 5}};
    for (const Step& s : steps) {
        press(s.key);
        EXPECT_EQ(screen->cursor, s.cursor) << s.key;
    }
    press(KeyState::kDown);
    press(KeyState::kDown);
    EXPECT_EQ(screen->cursor, 7);
    press(KeyState::kSelect);
    EXPECT_EQ(screen->state, 0) << "a filler row trains nothing";
}

// An empty list gets no filler rows, so there is no valid index at all and the cursor must not
// move from 0.
TEST_F(TrainingTest, WithoutTrainingsTheArrowsAndSelectDoNothingAndBackCloses) {
    SubForm* screen = openTraining();
    EXPECT_TRUE(screen->values.empty());
    EXPECT_EQ(screen->tabCount, 0);
    for (int key : {KeyState::kDown, KeyState::kRight, KeyState::kLeft, KeyState::kUp, KeyState::kSelect})
        press(key);
    EXPECT_EQ(screen->cursor, 0);
    EXPECT_EQ(screen->state, 0);
    back();
    EXPECT_EQ(results, std::vector<int>{-1});
}

TEST_F(TrainingTest, AMechanicsLevelUpAimsAtEightyPercentBelowTheLastLevel) {
    Character* m = person(group(0)->members.elementAt(0)->value);
    m->baseSkills.assign(13, 0);
    // Each skill is a value with its ceiling in the next slot, so these three fill slots 6 to 11
    // of the 13.
    for (int k : {6, 8, 10}) {
        m->baseSkills.at(static_cast<size_t>(k)) = 20;
        m->baseSkills.at(static_cast<size_t>(k) + 1) = 100;
    }
    m->value9 = 0;
    struct Case {
        int level;
        int gain;
    };
    // Level 1 goes from step 0 to step 1 of the curve towards 80, which is 80 % of the ceiling of
    // 100. Level 4 goes from step 3 of that curve to step 4 of one that aims at the full 100.
    for (const Case& c : {Case{1, ease(20, 80, 4, 1, 0) - ease(20, 80, 4, 0, 0)},
                          Case{4, ease(20, 100, 4, 4, 0) - ease(20, 80, 4, 3, 0)}}) {
        SCOPED_TRACE(c.level);
        m->level = c.level;
        // The level-up overwrites the fee, so each case starts again from 40.
        m->fee = 40;
        const std::vector<int> before = m->skills;
        auto* screen = new SubForm(42);
        screen->target = m;
        // The draws go to slots 6, 8 and 10 in that order and are added to the gain. They are
        // queued before open() so that they are there when the screen works out its gains.
        drawValues({1, 0, 2});
        open(screen);
        frame();
        EXPECT_EQ(screen->values2.at(6), c.gain + 1);
        EXPECT_EQ(screen->values2.at(8), c.gain);
        EXPECT_EQ(screen->values2.at(10), c.gain + 2);
        EXPECT_EQ(screen->option, m->baseFee / 2 + 40);
        runToTheResult(screen);
        press(KeyState::kSelect);
        frame();
        EXPECT_EQ(m->level, c.level + 1);
        EXPECT_EQ(m->fee, m->baseFee / 2 + 40);
        EXPECT_EQ(m->skills.at(8), before.at(8) + c.gain);
        EXPECT_EQ(results.back(), -1) << "closed";
    }
}

// ----- The repair order

class RepairTest : public StaffScreensTest {
  protected:
    Car* wornCar(int slot) {
        auto* car = new Car(10 + slot, 0, 0);
        for (int d = 0; d < Car::PARAM_COUNT; ++d)
            car->params.at(static_cast<size_t>(d)) = game().carBodies.get(0)->getParam(0, d);
        // One point below full is enough to be offered for repair. The full value is parameter 3,
        // so the loop above has to fill the parameters first.
        car->durability = car->getParam(3) - 1;
        car->parts.assign(2, {-1, 0, 0, 0, 0});
        car->name = String("CAR" + std::to_string(slot));
        game().cars.set(slot, car);
        return car;
    }
    SubForm* repairOrder(int g) {
        auto* screen = new SubForm(77);
        screen->targetIndex = g;
        return open(screen);
    }
};

TEST_F(RepairTest, AnOrderTakesTheCarFromTheGroupRepairingItAndRestartsTheRepair) {
    groupsAfterTheFirst(2);
    group(1)->addMember(candidate(kDot, Character::FLAG_MECHANIC, 10));
    Car* first = wornCar(0);
    Car* second = wornCar(1);
    second->durability = second->getParam(3);
    EXPECT_EQ(repairOrder(0)->values, std::vector<int>{0}) << "a car at full durability is not offered";
    back();
    second->durability = 0;
    // Group 1 is put in the middle of repairing the first car, so that the order for group 0 has
    // something to take away.
    group(1)->setCar(first);
    group(1)->startTask(Group::REPAIR, 0);
    group(1)->repairCar = first;
    group(1)->progress = 30;

    SubForm* screen = repairOrder(0);
    EXPECT_EQ(screen->values, (std::vector<int>{0, 1}));
    press(KeyState::kSelect);
    EXPECT_EQ(results.back(), 0);
    EXPECT_EQ(group(0)->task, Group::REPAIR);
    EXPECT_EQ(group(0)->car, first);
    EXPECT_EQ(group(0)->repairCar, first);
    EXPECT_EQ(group(1)->task, Group::IDLE) << "the other group stopped";
    EXPECT_EQ(group(1)->car, nullptr);
    EXPECT_EQ(group(1)->repairCar, nullptr);
    ASSERT_EQ(game().notices.size(), 1);
    EXPECT_EQ(dynamic_cast<String*>(game().notices.elementAt(0)->elementAt(0))->text,
              "<co=000080>CAR0</co>の修理を指示しました");

    // Progress is set by hand so that the reset to 0 shows, although group and car stay the same.
    group(0)->progress = 50;
    screen = repairOrder(0);
    press(KeyState::kSelect);
    EXPECT_EQ(group(0)->progress, 0) << "ordered again, the repair starts over";
    EXPECT_EQ(game().notices.size(), 1) << "the old notice replaced";

    screen = repairOrder(0);
    press(KeyState::kRight);
    EXPECT_EQ(screen->tab, 1);
    // Releasing the order answers -99, which differs from a car's slot and from the -1 of going
    // back. It clears repairCar only; the task and the car in work stay.
    press(KeyState::kSoftKey1); // "解除"
    EXPECT_EQ(results.back(), -99);
    EXPECT_EQ(group(0)->repairCar, nullptr);
    EXPECT_EQ(group(0)->task, Group::REPAIR) << "the repair under way goes on";
    EXPECT_EQ(group(0)->car, first);
}

} // namespace
