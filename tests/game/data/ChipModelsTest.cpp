/*
 * Checks how rows of chips.txt become chips, and how a reset turns the frames of a chip's sprite
 * bank into layers and flags. The fake hooks look the bank up by pack and bank number, so a test
 * fills it before it calls load and reset.
 */
#include "TeamFixture.h"

class ChipModelsTest : public TeamFixture {
protected:
    ResourceManager* pack = reinterpret_cast<ResourceManager*>(0x1000);

    void TearDown() override
    {
        // The pack pointer is a bare number, not an object, so it leaves the list before the base
        // class tears down.
        g().chipPacks.assign(3, nullptr);
        TeamFixture::TearDown();
    }

    // Bank 5 of chip pack 1: frames of tracks {kind, width, height, y}.
    void bank(std::vector<std::vector<SebTrackState>> frames)
    {
        g().chipPacks[1] = pack;
        hooks.banks[{pack, 5}] = frames;
    }
};

TEST_F(ChipModelsTest, EveryModelIsOneChip)
{
    load("chips.txt", {ChipRow{.id = "2", .value6 = "-5,7"}.line()});
    ChipModel* chip = g().chips.get(2);
    EXPECT_EQ(chip->width, 1);
    EXPECT_EQ(chip->height, 1);
    EXPECT_EQ(chip->value6, 0);
    EXPECT_EQ(chip->lineIndex, 0);
    EXPECT_EQ(chip->getSebPack(), nullptr);
    EXPECT_EQ(chip->getSebBank(), 5);

    // Without its bank the reset only sets the state.
    load("chips.txt", {ChipRow{.flaggedFrames = "9", .flags = 1}.line()});
    chip = g().chips.get(0);
    chip->isNew = true;
    chip->reset();
    EXPECT_EQ(chip->state, 1);
    EXPECT_FALSE(chip->isNew);
    EXPECT_TRUE(chip->frameLayers.empty());
    const std::vector<char> bytes = blockOf(*chip);
    EXPECT_EQ(bytes, (std::vector<char>{0, 0, 0, 1, 0}));
    chip->state = 0;
    EXPECT_EQ(loadBlock(*chip, bytes), 0);
    EXPECT_EQ(chip->state, 1);
}

TEST_F(ChipModelsTest, LayersComeFromTheMarkersOfTheBank)
{
    const SebTrackState marker{-9, 0, 0, 6};
    const SebTrackState shown{0, 10, 8, 0};
    const SebTrackState hidden{-1, 10, 8, 0};
    const SebTrackState flat{0, 10, 0, 0};
    // A marker (kind -9) applies to the track after it, and its y times 100 becomes the layer's
    // second value. In frame 1 the marker with y 6 gives {1, 600} and the one with y 1 gives {7,
    // 100}; the hidden track (kind -1) and the flat one (height 0) yield no layer.
    bank({{shown}, {marker, shown, {-9, 0, 0, -2}, hidden, {-9, 0, 0, 3}, flat, {-9, 0, 0, 1}, shown}, {}, {shown}});
    load("chips.txt", {ChipRow{.sebId = 1005, .flaggedFrames = "1,3"}.line()});
    ChipModel* chip = g().chips.get(0);
    chip->reset();
    ASSERT_EQ(chip->frameLayers.size(), 4u);
    const std::vector<std::vector<int>> unmarked = {{-1, 1500}};
    EXPECT_EQ(chip->frameLayers[0], unmarked);
    EXPECT_EQ(chip->frameLayers[1], (std::vector<std::vector<int>>{{1, 600}, {7, 100}}));
    EXPECT_EQ(chip->frameLayers[2], unmarked);
    EXPECT_EQ(chip->frameLayers[3], unmarked);
    EXPECT_EQ(chip->frameFlags.values, (std::vector<unsigned char>{0, 1, 0, 1}));

    try {
        // Frames count from 0, so 4 is the first number past the end.
        load("chips.txt", {ChipRow{.sebId = 1005, .flaggedFrames = "1,4"}.line()});
        FAIL() << "frame 4 of four was taken";
    } catch (const std::string& what) {
        EXPECT_EQ(what, "chips.txt line 1: the flagged frame 4 is outside the 4 frames of bank 1005");
    }
}
