#include "TeamFixture.h"

#include "game/data/Human.h"

#include <memory>
#include <vector>

// The action lists over sprite banks the recording hooks answer for: the
// common pack's explosion of eight frames, the person pack's standing bank
// of two frames with its head part, the bounds of the car body's frames.
class HumanActionsTest : public TeamFixture {
  protected:
    ResourceManager* com = reinterpret_cast<ResourceManager*>(0x1000);
    ResourceManager* body = reinterpret_cast<ResourceManager*>(0x2000);
    ResourceManager* vehicle = reinterpret_cast<ResourceManager*>(0x3000);

    void SetUp() override {
        TeamFixture::SetUp();
        load("carBodies.txt", {CarBodyRow{}.line()});
        load("charas.txt", {PersonRow{.name = "A"}.line()});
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
    EXPECT_EQ(rows(c), (std::vector<std::vector<int>>{{2, -1, 7000, 0, 3, 110, 70, 0, -1},
                                                      {2, -1, 6999, 1, 3, 110, 70, 0, -1},
                                                      {2, -1, 0, 2, 3, 110, 70, 0, -1}}));
    const std::array<int, 4>* rect = c.getSpriteRect();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(*rect, (std::array<int, 4>{94, 58, 32, 20}));

    // A driver sits in it (depth + 3, the person pack's seat bank); a boost
    // adds the flame of the direction behind it (depth - 2 facing 2 to 4).
    c.driver = 0;
    c.boostCount = 4;
    c.boostValue = 10;
    c.makeActionList(10, 20);
    ASSERT_EQ(c.actionCount, 5);
    EXPECT_EQ(c.actionRows[3][0], 1);
    EXPECT_EQ(c.actionRows[3][2], 7003);
    EXPECT_EQ(c.actionRows[3][3], 2);
    EXPECT_EQ(c.actionRows[4][0], 4);
    EXPECT_EQ(c.actionRows[4][3], 10);
    EXPECT_EQ(c.actionRows[4][2], 6998);
    EXPECT_EQ(c.actionRows[4][4], 12 + 3 * (3 % 2)) << "u = 3 below a boost of 30";
}

TEST_F(HumanActionsTest, TheWheelsTurnFasterTheFasterTheCarGoes) {
    g();
    struct Case {
        float speed;
        std::vector<bool> flipped; // motion frames 0 to 7
    };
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
    EXPECT_EQ(p.anchorX, 40 - 5 + 5);
    EXPECT_EQ(p.anchorY, 37 - 20 - 6 + 6 - 7);
    EXPECT_EQ(p.getSpriteRect(), nullptr) << "the person pack gives no bounds here";
}
