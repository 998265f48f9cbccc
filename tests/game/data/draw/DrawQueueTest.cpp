/*
 * Checks the queue that drawing passes through and the effects that feed it. Commands are added to
 * one of four layers, sorted by depth and drawn for the kinds in a mask; drawing leaves them
 * queued until clearDrawQueue(). Particles are stepped first and then turned into commands for the
 * part of the floor in view. The last test draws composite kinds, namely panels, balloons and map
 * objects, and reads the quads back from the renderer.
 */
#include "DrawFixture.h"

#include "game/data/RoomScreen.h"
#include "game/data/TableLines.h"
#include "game/data/TableRows.h"

namespace drawtest {
namespace {

// Packs whose banks show 8 x 8 cells of one picture each, a cell per
// frame, drawn around (4, 8) above the point: the race pack (6 with 4
// frames, 19 with 3), the common pack (47 with 4, 55 with 13, 6, the balloon
// parts 53, 45 and 52, digits 44, 24 and 57) and the room pack (32 with 3,
// the panel 34, a 20 x 10 bar 7). Chip pack 1 has bank 5 of four tracks.
class DrawQueueTest : public DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        const platform::RgbaImage sheet = solid(128, 128, 0xFFFFFFFF);
        // The offset puts a cell's bottom centre on the point: a command at (10, 20) is drawn from
        // (6, 12).
        auto cells = [](int frames) { return strip(0, 8, 8, frames, -4, -8); };
        app().racePack = openPack("race", {{0, "race.png", sheet}}, {{6, cells(4)}, {19, cells(3)}});
        app().comPack = openPack("com", {{0, "com.png", sheet}},
            {{47, cells(4)}, {55, cells(13)}, {6, cells(1)}, {53, cells(1)}, {45, cells(1)}, {52, cells(1)},
                {44, strip(0, 8, 12, 12)}, {24, strip(0, 8, 12, 46)}, {57, strip(0, 8, 12, 12)},
                {31, bankOf({{part(0, 0, 0, 2, 16, 0, -16)}, {part(0, 2, 0, 2, 16, 0, -16)},
                         {part(0, 4, 0, 8, 16, 0, -16)}, {part(0, 12, 0, 4, 4, -2, -20)}})}});
        app().roomPack = openPack("room", {{0, "room.png", sheet}},
            {{32, cells(3)}, {34, cells(1)}, {7, still({part(0, 0, 0, 20, 10, 0, 0)})}});
        // Each of the four tracks takes a different source column, so the source x of a drawn quad
        // tells which track it came from.
        app().chipPacks[1] = openPack("chip", {{0, "chip.png", sheet}},
            {{5, still({part(0, 0, 0, 1, 1, 0, 0), part(0, 1, 0, 1, 1, 0, 0), part(0, 2, 0, 1, 1, 0, 0),
                     part(0, 3, 0, 1, 1, 0, 0)})}});
    }

    // The subjects of the valid commands of a layer, in order.
    std::vector<int> subjects(int layer)
    {
        // The count sets the limit, not the size of the layer: storage grows in blocks and keeps
        // unused entries behind the valid ones.
        std::vector<int> out;
        for (int i = 0; i < app().drawQueueCounts[static_cast<size_t>(layer)]; ++i) {
            out.push_back(app().drawLayers[static_cast<size_t>(layer)][static_cast<size_t>(i)][1]);
        }
        return out;
    }

    std::vector<int>& particle(int i) { return app().particles.elementAt(i)->values; }
};

TEST_F(DrawQueueTest, EachLayerSortsByDepthKeepingTheQueuedOrderOfEqualDepths)
{
    // Three commands share depth 5 and two share depth 3. An unstable sort could swap them, and
    // overlapping pictures would then change places between frames.
    const int depths[] = {5, 3, 5, 1, 3, 5};
    for (int i = 0; i < 6; ++i) {
        app().addDrawCommand(1, 8, i, depths[i], 0, 0, 0, 0);
    }
    app().addDrawCommand(2, 8, 9, 0, 0, 0, 0, 0);
    app().sortDrawQueue(1);
    EXPECT_EQ(subjects(1), (std::vector<int>{3, 1, 4, 0, 2, 5}));
    // Sorting layer 1 leaves the other layer's command alone.
    EXPECT_EQ(subjects(2), std::vector<int>{9});
    // The fields are kind, subject, depth, bank, frame, x, y, flags and track. The last two were
    // not passed and show their defaults.
    EXPECT_EQ(app().drawLayers[1][0], (AppData::DrawCommand{8, 3, 1, 0, 0, 0, 0, 0, -1})) << "flags 0, every track";
}

TEST_F(DrawQueueTest, TheHundredAndFirstCommandGrowsTheLayerByAHundred)
{
    for (int i = 0; i < 101; ++i) {
        app().addDrawCommand(2, 8, i, 0, 0, 0, 0, 0, 1, 2);
    }
    // A hundred entries are there at first; command 101 makes it two hundred, with the earlier
    // ones kept and the new tail blank.
    ASSERT_EQ(app().drawLayers[2].size(), 200u);
    EXPECT_EQ(app().drawQueueCounts[2], 101);
    EXPECT_EQ(app().drawLayers[2][0], (AppData::DrawCommand{8, 0, 0, 0, 0, 0, 0, 1, 2}));
    EXPECT_EQ(app().drawLayers[2][100][1], 100);
    EXPECT_EQ(app().drawLayers[2][101], AppData::DrawCommand{});
    // Clearing sets the four counts to 0 and frees nothing, so a layer that has grown need not
    // grow again for the next frame.
    app().clearDrawQueue();
    EXPECT_EQ(app().drawQueueCounts, std::vector<int>(4, 0));
    EXPECT_EQ(app().drawLayers[2].size(), 200u) << "the storage stays";
}

TEST_F(DrawQueueTest, OnlyTheKindsOfTheMaskAreDrawnAndDimmedOnesOnlyOnAPlainGraphics)
{
    app().addDrawCommand(0, AppData::DRAW_COMMON_BANK, 0, 0, 6, 0, 10, 20);
    // Flag 1 marks a dimmed command, drawn with alpha 96.
    app().addDrawCommand(0, AppData::DRAW_COMMON_BANK, 0, 0, 6, 0, 30, 20, 1);
    app().addDrawCommand(0, AppData::DRAW_ROOM_BANK, 0, 0, 34, 0, 50, 20);
    // The mask has one bit for each kind, so the room command stays out here; -1 below sets all
    // the bits.
    app().drawQueue(&g, 0, 1 << AppData::DRAW_COMMON_BANK);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"quad com.png 6,12 8x8 <- 0,0 8x8",
                           "quad com.png 26,12 8x8 <- 0,0 8x8 alpha 96"}));
    // Dimming changes the mode of the Graphics, which has to be put back or later drawing would be
    // dimmed too.
    EXPECT_EQ(g.getRenderMode(), 0);
    EXPECT_EQ(g.getRenderSrc(), 255);

    g.setRenderMode(1, 128, 127);
    app().drawQueue(&g, 0, -1);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"quad com.png 6,12 8x8 <- 0,0 8x8 alpha 128",
                           "quad room.png 46,12 8x8 <- 0,0 8x8 alpha 128"}))
        << "a dimmed command is left out when the Graphics is blended already";
}

TEST_F(DrawQueueTest, ParticlesMoveAndLeaveWhenTheirAnimationEnds)
{
    // The last argument is a wait of three steps. Until it has run out the counter stays at 0 and
    // the particle does not move.
    app().addParticle4(10, 20, 5, 0, 3);
    app().addParticle3(0, 0, 0, 2, 1.0f, 0.0f, 3.0f);
    app().addParticle(0, 0, 0, 4.0f, -8.0f, 1.0f);
    for (int step = 1; step <= 3; ++step) {
        app().stepEffects();
        EXPECT_EQ(particle(0), (std::vector<int>{4, 10, 20, 5, 0, 3 - step})) << "waiting, unchanged: " << step;
    }
    // Positions and speeds are kept in hundredths. The upward speed 300 is added to the height and
    // then drops by 200 a step: heights 300, 400, 300, with -300 left as the speed.
    EXPECT_EQ(particle(1), (std::vector<int>{3, 300, 0, 300, 3, 2, 100, 0, -300})) << "falling";
    // The floor speed is cut to three quarters after each move: 400, 300 and 225 add up to 925,
    // and 168.75 is stored as 168. The upward speed of 100 is not slowed.
    EXPECT_EQ(particle(2), (std::vector<int>{1, 925, -1850, 300, 3, 168, -337, 100})) << "slowing to 75 %";

    // The first entry is the count after step 4. The drops come at step 8, at step 9 (3 of waiting
    // and 6 of animation) and at step 12.
    std::vector<int> left;
    for (int step = 4; step <= 12; ++step) {
        app().stepEffects();
        left.push_back(app().particles.size());
    }
    // Kind 1 ends at counter 8 (its bank's 4 frames), kind 4 at 6 after its
    // wait (3 frames), kind 3 after twelve steps.
    EXPECT_EQ(left, (std::vector<int>{3, 3, 3, 3, 2, 1, 1, 1, 0}));
}

TEST_F(DrawQueueTest, VisibleParticlesAreQueuedByTheFloorPointTheyStandOver)
{
    app().addParticle4(100, 100, 30, 0, 2);
    app().addParticle4(100, 100, 30, 4);
    app().addParticle(50, 60, 20, 0.0f, 0.0f, 0.0f);
    app().addParticle0(500, 500);
    app().addParticle5(20, 30, 0, 0.0f, 0.0f, 0.0f);
    app().addParticle3(40, 40, 0, 6, 0.0f, 0.0f, 0.0f);
    // The offset (5, 10) is added to the floor position before the view is tested.
    app().queueEffects(5, 10, {0, 0, 240, 240});
    // The commands stand in the order of the particles, not yet by depth. Depth is 100 times the
    // floor y plus 600 or 700, so height does not count: the first stands at 100 + 10 = 110, is
    // drawn at 110 - 30 = 80 and still sorts as 110.
    const std::vector<AppData::DrawCommand> expected = {
        // kind 4: frame counter / 2 of room bank 32, lifted by z, sorted by the floor y.
        {AppData::DRAW_ROOM_BANK, 0, 100 * 110 + 700, 32, 2, 105, 80, 0, -1},
        {AppData::DRAW_COMMON_BANK, 0, 100 * 70 + 600, 47, 0, 55, 50, 0, -1},
        {AppData::DRAW_RACE_BANK, 0, 100 * 40 + 600, 19, 0, 25, 40, 0, -1},
        {AppData::DRAW_COMMON_BANK, 0, 100 * 50 + 700, 55, 7, 45, 50, 0, -1},
    };
    ASSERT_EQ(app().drawQueueCounts[0], 4) << "the waiting particle and the one outside the view are left out";
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(app().drawLayers[0][i], expected[i]) << i;
    }

    // A frame that only touches the view's edge counts.
    app().clearDrawQueue();
    app().particles.removeAllElements();
    // The cell reaches from x - 4 to x + 4, so -4 ends exactly at 0 and -5 ends at -1. A view
    // starting at 1 misses both.
    app().addParticle0(-4, 0);
    app().addParticle0(-5, 0);
    app().queueEffects(0, 0, {1, 0, 100, 100});
    EXPECT_EQ(app().drawQueueCounts[0], 0);
    app().queueEffects(0, 0, {0, 0, 100, 100});
    EXPECT_EQ(app().drawQueueCounts[0], 1) << "the frame that ends at x 0";
}

TEST_F(DrawQueueTest, GroupPanelsBalloonsAndMapObjects)
{
    // The body table has to be loaded before the car of that body is made.
    app().loadTable(String("carBodies.txt"), tableLines({CarBodyRow{}.line()}));
    app().groups = Ary<Group>(1);
    app().groups.set(0, new Group(0));
    app().cars = Ary<Car>(1);
    Car* car = new Car(0, 0, 0);
    car->params = {120, 95, 80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    app().cars.set(0, car);
    app().groups.get(0)->setCar(car);
    RoomScreen::GroupPanel& panel = app().roomForm->groupPanel(0);
    // A cached value other than 0 is kept: the panel shows 7 although the car has 120. The two
    // zeros are filled in as 95 and 80.
    panel.values = {7, 0, 0};
    panel.changes = {0, -3, 0};
    app().addDrawCommand(0, AppData::DRAW_GROUP_PANEL, 0, 0, 0, 0, 100, 100);
    app().drawQueue(&g, 0, -1);
    EXPECT_EQ(panel.values, (std::array<int, 3>{7, 95, 80})) << "a cached 0 is read again from the car";
    // Right-aligned at x + 13, a row of 12 each; the change's bank 25 is
    // not in this pack.
    EXPECT_EQ(drawn(), (std::vector<std::string>{"quad room.png 96,92 8x8 <- 0,0 8x8",
                           "quad com.png 105,46 8x12 <- 56,0 8x12", "quad com.png 97,58 8x12 <- 72,0 8x12",
                           "quad com.png 105,58 8x12 <- 40,0 8x12", "quad com.png 97,70 8x12 <- 64,0 8x12",
                           "quad com.png 105,70 8x12 <- 0,0 8x12"}));

    // Balloons: the mark, a pause, then the box with the figure's number.
    Human* h = app().createFigure(0, 0);
    h->balloon = {2, 12, 0, 0, 0};
    const struct {
        int kind, tick;
        size_t lines;
    } balloons[] = {{AppData::DRAW_NUMBER_BALLOON, 10, 1}, {AppData::DRAW_NUMBER_BALLOON, 22, 0},
        {AppData::DRAW_NUMBER_BALLOON, 30, 8 + 1 + 2 + 1}, {AppData::DRAW_LABEL_BALLOON, 30, 0 + 3}};
    for (const auto& c : balloons) {
        // Drawing does not empty the queue, so without this a case would also draw the balloons of
        // the cases before it.
        app().clearDrawQueue();
        app().addDrawCommand(0, c.kind, 0, 0, 0, c.tick, 100, 100);
        app().drawQueue(&g, 0, -1);
        EXPECT_EQ(drawn().size(), c.lines) << c.kind << " " << c.tick;
    }

    // A map object draws the tracks its model lists for the frame, unless
    // every track is asked for.
    app().loadTable(String("chips.txt"), tableLines({ChipRow{}.line()}));
    // For frame 0 the model lists tracks 1 and 3.
    app().chips.get(0)->frameLayers = {{{1, 100}, {3, 200}}};
    app().gameRecord->ints[9] = 0;
    app().clearDrawQueue();
    // Bank 1005 means bank 5 of chip pack 1. The first command leaves the track open and follows
    // the model's list; the second asks for track 2 and gets just that one.
    app().addDrawCommand(0, AppData::DRAW_MAP_OBJECT, 5, 0, 1005, 0, 10, 10);
    app().addDrawCommand(0, AppData::DRAW_MAP_OBJECT, -1, 0, 1005, 0, 10, 10, 0, 2);
    app().drawQueue(&g, 0, -1);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"quad chip.png 10,10 1x1 <- 1,0 1x1",
                           "quad chip.png 10,10 1x1 <- 3,0 1x1", "quad chip.png 10,10 1x1 <- 2,0 1x1"}));
    app().gameRecord->ints[9] = 1;
    app().drawQueue(&g, 0, -1);
    // With the setting on, the first command draws all four tracks, while the second keeps to its
    // single track.
    EXPECT_EQ(drawn().size(), 4u + 1);
}

} // namespace
} // namespace drawtest
