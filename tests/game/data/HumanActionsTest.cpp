/*
 * Checks the rows makeActionList builds from a figure's state. A row starts with a number for the
 * sprite pack and goes on, from its third field, with depth, bank, frame, x and y. Tests set
 * fields of a Human, call makeActionList with the shift of the view and compare the rows up to
 * actionCount. Bank sizes, head parts and frame bounds come from tables in the hooks, so no real
 * sprite data is loaded. People at work and cars handed over also read their group, which they
 * find by its index.
 */
#include "TeamFixture.h"

#include "game/data/Human.h"

#include <memory>
#include <vector>

// The action lists over sprite banks the recording hooks answer for: the
// common pack's explosion of eight frames, the person pack's standing bank
// of two frames with its head part, the bounds of the car body's frames.
class HumanActionsTest : public TeamFixture {
  protected:
    // Made-up addresses that serve only as keys for the hooks' tables. Nothing may dereference
    // them, which is why TearDown clears the three pack pointers before the base fixture takes the
    // game state apart.
    ResourceManager* com = reinterpret_cast<ResourceManager*>(0x1000);
    ResourceManager* body = reinterpret_cast<ResourceManager*>(0x2000);
    ResourceManager* vehicle = reinterpret_cast<ResourceManager*>(0x3000);

    void SetUp() override {
        TeamFixture::SetUp();
        load("carBodies.txt", {CarBodyRow{}.line()});
        load("charas.txt", {PersonRow{.name = "A"}.line(), PersonRow{.name = "M", .flags = 8}.line()});
        g().comPack = com;
        g().bodyPack = body;
        g().vehiclePack = vehicle;
        hooks.banks[{com, 54}] = std::vector<std::vector<SebTrackState>>(8);
        SebTrackState head;
        head.kind = 0;
        head.width = 10;
        head.height = 12;
        head.offsetX = -5;
        head.offsetY = -20;
        hooks.banks[{body, 1}] = {{head}, {head}};
        hooks.banks[{body, 14}] = std::vector<std::vector<SebTrackState>>(8);
        // Three frames, against eight in bank 14: a work stage beyond 2 has to wrap round in this
        // bank.
        hooks.banks[{body, 15}] = std::vector<std::vector<SebTrackState>>(3);
        hooks.frameBounds[{vehicle, 0}] = std::vector<std::array<int, 4>>(8, {-16, -12, 32, 20});
    }

    void TearDown() override {
        g().comPack = g().bodyPack = g().vehiclePack = nullptr;
        TeamFixture::TearDown();
    }

    // A car of body 0 at (100.6, 50.2) facing 3, no driver.
    std::unique_ptr<Human> car() {
        auto c = std::make_unique<Human>(1, 1000);
        c->setPosition(100.6f, 50.2f, 3);
        c->driver = -1;
        return c;
    }

    // The row array keeps a fixed size and may hold rows of an earlier call, so only the first
    // actionCount rows count.
    static std::vector<std::vector<int>> rows(const Human& h) {
        std::vector<std::vector<int>> out;
        for (int i = 0; i < h.actionCount; ++i)
            out.emplace_back(h.actionRows[static_cast<size_t>(i)].begin(),
                             h.actionRows[static_cast<size_t>(i)].end());
        return out;
    }
};

TEST_F(HumanActionsTest, ACarIsItsBodyWheelsAndShadowWithTheDriverAboveAndTheFlameBehind) {
    g();
    const auto owned = car();
    Human& c = *owned;
    c.makeActionList(10, 20);
    // The position is cut to whole numbers and the shift added: 100 + 10 = 110 and 50 + 20 = 70.
    // Depth is 100 times the shifted y, so figures lower on the screen come out in front; the
    // wheels lie 1 behind the body and the shadow at depth 0.
    EXPECT_EQ(rows(c), (std::vector<std::vector<int>>{{2, -1, 7000, 0, 3, 110, 70, 0, -1},
                                                      {2, -1, 6999, 1, 3, 110, 70, 0, -1},
                                                      {2, -1, 0, 2, 3, 110, 70, 0, -1}}));
    const std::array<int, 4>* rect = c.getSpriteRect();
    ASSERT_NE(rect, nullptr);
    // The bounds set for the body's frames, moved to the drawn position: 110 - 16 = 94 and 70 - 12
    // = 58, with width and height unchanged.
    EXPECT_EQ(*rect, (std::array<int, 4>{94, 58, 32, 20}));

    // A driver sits in it (depth + 3, the person pack's seat bank); a boost
    // adds the flame of the direction behind it (depth - 2 facing 2 to 4).
    c.driver = 0;
    c.boostCount = 4;
    c.boostValue = 10;
    c.makeActionList(10, 20);
    // Three rows for the car, then one for the driver and one for the flame; the checks below rely
    // on that order.
    ASSERT_EQ(c.actionCount, 5);
    EXPECT_EQ(c.actionRows[3][0], 1);
    EXPECT_EQ(c.actionRows[3][2], 7003);
    EXPECT_EQ(c.actionRows[3][3], 2);
    EXPECT_EQ(c.actionRows[4][0], 4);
    EXPECT_EQ(c.actionRows[4][3], 10);
    EXPECT_EQ(c.actionRows[4][2], 6998);
    // A count of 4 gives u = 3, which is odd, so the frame is 12 + 3 = 15.
    EXPECT_EQ(c.actionRows[4][4], 12 + 3 * (3 % 2)) << "u = 3 below a boost of 30";
}

TEST_F(HumanActionsTest, TheWheelsTurnFasterTheFasterTheCarGoes) {
    g();
    struct Case {
        float speed;
        std::vector<bool> flipped; // motion frames 0 to 7
    };
    // The wheels change over every 1, 2, 3 or 4 motion frames, from the fastest case to the
    // slowest. At 3.0 frames 3 to 5 are flipped, while 2.9 already needs four frames for a change,
    // so the last two cases pin the limit at 3.
    const Case cases[] = {{8.0f, {false, true, false, true, false, true, false, true}},
                          {6.0f, {false, false, true, true, false, false, true, true}},
                          {3.0f, {false, false, false, true, true, true, false, false}},
                          {2.9f, {false, false, false, false, true, true, true, true}}};
    for (const Case& k : cases) {
        const auto owned = car();
        Human& c = *owned;
        c.speed = k.speed;
        for (int f = 0; f < 8; ++f) {
            c.motionFrame = f;
            c.makeActionList(0, 0);
            // Row 1 is the wheels. Frame 3 is the facing, and the turned picture lies 8 frames
            // further on, at 11.
            EXPECT_EQ(c.actionRows[1][4] == 3 + 8, k.flipped[static_cast<size_t>(f)])
                << "speed " << k.speed << " frame " << f;
        }
    }
}

TEST_F(HumanActionsTest, AWreckExplodesThenBurnsOutAndAGoneCarShowsNothing) {
    g();
    const auto owned = car();
    Human& c = *owned;
    c.wrecked = true;
    for (int w = 0; w < 20; ++w) {
        c.wreckFrames = w;
        c.makeActionList(0, 0);
        std::vector<std::vector<int>> want;
        // The burnt car joins at frame 8, while the explosion shows each of its eight pictures for
        // two frames and ends after frame 15. Frames 8 to 15 therefore have both rows, burnt car
        // first: frame 9 gives bank 55 and then bank 54 at picture 4.
        if (w > 7) want.push_back({6, 55, 0});
        if (w / 2 < 8) want.push_back({6, 54, w / 2});
        std::vector<std::vector<int>> got;
        for (const auto& r : rows(c))
            got.push_back({r[0], r[3], r[4]});
        EXPECT_EQ(got, want) << "wreck frame " << w;
        if (w == 9) {
            EXPECT_EQ(c.actionRows[1][2], c.actionRows[0][2] + 100) << "the explosion over the burnt car";
            EXPECT_EQ(c.actionRows[1][6], c.actionRows[0][6] - 12);
        }
    }
    // The figure is still marked as wrecked here, so being gone must win over the wreck rows.
    c.motion = Human::MOTION_GONE;
    c.makeActionList(0, 0);
    EXPECT_EQ(c.actionCount, 0);
    EXPECT_EQ(c.getSpriteRect(), nullptr);
}

TEST_F(HumanActionsTest, AStandingPersonIsOneRowAnchoredAtItsHead) {
    g();
    Human p(0, 0);
    p.setPosition(40.0f, 30.0f, 1);
    p.makeActionList(5, 7);
    EXPECT_EQ(rows(p), (std::vector<std::vector<int>>{{1, -1, 3700, 1, 0, 45, 37, 0, -1}}));
    // The anchor is the middle of the head part, without the view shift of (5, 7): x is 40 - 5 + 5
    // = 40, and y is 30 - 20 = 10, as the head's half height of 6 cancels out.
    EXPECT_EQ(p.anchorX, 40 - 5 + 5);
    EXPECT_EQ(p.anchorY, 37 - 20 - 6 + 6 - 7);
    EXPECT_EQ(p.getSpriteRect(), nullptr) << "the person pack gives no bounds here";
}

// A worker of group 0 at (40, 30): person 0 is a driver, person 1 a mechanic.
// Part 0 is of a type whose icon sits 16 lower; item 0 has icon 5.
class WorkingPersonTest : public HumanActionsTest {
  protected:
    Group* crew = nullptr;

    void SetUp() override {
        HumanActionsTest::SetUp();
        load("partsType.txt", {PartTypeRow{.icon = 4}.line()});
        load("parts.txt", {PartRow{}.line()});
        load("items.txt", {ItemRow{}.line()});
        crew = addGroups();
        crew->partIndex = 0;
        crew->itemIndex = 0;
    }

    // Builds a throwaway figure in group 0 and returns copies of its rows, so each case starts
    // with motion frame 0 and nothing left from the case before.
    std::vector<std::vector<int>> work(int person, int direction) {
        Human p(0, person);
        p.setPosition(40.0f, 30.0f, direction);
        p.group = 0;
        p.motion = Human::MOTION_WORKING;
        p.makeActionList(0, 0);
        return rows(p);
    }
};

TEST_F(WorkingPersonTest, TheWorkRowFinishesInItsOwnBankAndHoldsWhatTheTaskWorksOn) {
    struct Case {
        int task;
        int stage;
        bool givesPart; // the item's result gives part 0
        int bank;
        int frame;
        int icon; // -1: nothing in hand
        int iconY;
    };
    // y 30 - 16, then the type's 16, or 2 for the body design, then 2 for a
    // person who is no mechanic.
    const Case cases[] = {
        {Group::DEVELOP_PART, -1, false, 14, 0, 4, 32}, {Group::DEVELOP_PART, 2, false, 15, 2, 4, 32},
        {Group::DESIGN_BODY, -1, false, 14, 0, 31, 18}, {Group::RESEARCH, -1, false, 14, 0, 5, 16},
        {Group::RESEARCH, 4, true, 15, 1, 4, 32},       {Group::DEVELOP_CAR, 0, false, 15, 0, -1, 0},
        {Group::SET_UP_PARTS, -1, false, 14, 0, -1, 0}, {Group::REPAIR, 1, false, 14, 0, -1, 0},
        {Group::IDLE, 1, false, 14, 0, -1, 0},
    };
    // In developing and researching, a stage of 0 or more selects bank 15 at the stage modulo its
    // three frames, so stage 4 gives frame 1. Repairing and idling stay in bank 14 even with stage
    // 1.
    for (const Case& k : cases) {
        crew->task = k.task;
        crew->taskStage = k.stage;
        // The script row {9, 0} makes the result of the research part 0. The icon then changes
        // from the item's 5 to the part type's 4 and drops by that type's 16, from y 16 to 32.
        g().items.get(0)->resultScript =
            k.givesPart ? std::vector<std::vector<int>>{{9, 0}} : std::vector<std::vector<int>>{};
        const auto got = work(0, 0);
        ASSERT_EQ(got.size(), k.icon < 0 ? 1u : 2u) << "task " << k.task;
        EXPECT_EQ(got[0], (std::vector<int>{1, -1, 3000, k.bank, k.frame, 40, 30, 0, -1}))
            << "task " << k.task;
        if (k.icon >= 0)
            EXPECT_EQ(got[1], (std::vector<int>{6, 0, 5000, 8, k.icon, 43, k.iconY, 0, 1}))
                << "task " << k.task;
    }
}

TEST_F(WorkingPersonTest, AMechanicHoldsItBehindOrInFrontByFacingAndAnyoneElseBeside) {
    crew->task = Group::DESIGN_BODY;
    crew->taskStage = -1;
    struct Case {
        int person;
        int direction;
        int x, y, depth;
    };
    // From (32, 16), the design's icon 2 lower; facing 0 and 1 to the
    // right, 2 and 3 to the left.
    const Case cases[] = {
        {0, 0, 43, 18, 5000}, {0, 1, 43, 18, 5000}, {0, 2, 21, 18, 5000}, {0, 3, 21, 18, 5000},
        {1, 3, 21, 10, 2999}, {1, 1, 43, 14, 5000}, {1, 0, 32, 16, 3000}, {1, 2, 32, 16, 3000},
    };
    // The person's own row has depth 3000, so 5000 puts the design in front and 2999 just behind.
    // The x values 43 and 21 are 11 to either side of 32.
    for (const Case& k : cases) {
        const auto got = work(k.person, k.direction);
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ((std::vector<int>{got[1][5], got[1][6], got[1][2]}), (std::vector<int>{k.x, k.y, k.depth}))
            << "person " << k.person << " facing " << k.direction;
        EXPECT_EQ(got[0][4], 2 * k.direction) << "the working bank's frame by facing";
    }
}

TEST_F(HumanActionsTest, ACarHandedToAGroupSettlesOnTheFloorOutsideARace) {
    Group* crew = addGroups();
    const auto owned = car();
    Human& c = *owned;
    c.group = 0;
    // Assignment counter -> how far the body and wheels sit higher.
    const std::vector<std::pair<int, int>> cases = {{-1, 0}, {0, 5}, {1, 6}, {2, 5}, {3, 4}, {4, 2}, {5, 0}};
    for (const auto& [counter, lift] : cases) {
        // For a car in a group this field serves as the counter that the lift is looked up by; -1
        // and 5 both mean no lift.
        crew->showPercent = counter;
        c.makeActionList(10, 20);
        ASSERT_EQ(c.actionCount, 3);
        EXPECT_EQ(c.actionRows[0][6], 70 - lift) << "counter " << counter;
        EXPECT_EQ(c.actionRows[1][6], 70 - lift) << "counter " << counter;
        EXPECT_EQ(c.actionRows[2][6], 70) << "the shadow stays";
    }
    crew->showPercent = 1;
    // Only whether a map is set matters, so the car's own address stands in for one. It is taken
    // back right after the call, before anything could use it as a Map. Counter 1 would otherwise
    // lift the car by 6.
    g().map = reinterpret_cast<Map*>(&c);
    c.makeActionList(10, 20);
    g().map = nullptr;
    EXPECT_EQ(c.actionRows[0][6], 70) << "a racing car does not settle";
}
