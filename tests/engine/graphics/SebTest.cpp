/*
 * Builds banks of animated tracks byte by byte and checks how they are parsed, interpolated,
 * measured and drawn. Each track is a list of keys, and a key's kind makes it an image part (0 and
 * up, the slot in the image list), a shape or a marker that is not drawn. evaluateTrack works out
 * a track's state at a frame; the bounds and drawing tests check what comes of those states.
 * Version 0 and version 1 banks lay out their keys differently, so each has its own tests.
 */
#include "engine/EngineTestSupport.h"

#include "core/ByteArrayInputStream.h"
#include "engine/gl/GLRender.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Seb.h"

#include <memory>

namespace {

using namespace enginetest;

// The stream takes the raw pointer and lives only in this function, so Seb has to read everything
// it needs in its constructor.
std::unique_ptr<Seb> bank(const Bytes& bytes) {
    std::unique_ptr<ByteArray> data(byteArray(bytes.data));
    ByteArrayInputStream in(data.release());
    return std::make_unique<Seb>(&in);
}

// A version-1 key: frame, kind, offX, offY, blend, colour when it has one, sx and sy for an
// image part, w, h, flip bits for an image part.
void key1(Bytes& b, int frame, int kind, int offX, int offY, int blend, uint32_t argb, int sx, int sy, int w,
          int h, int flips) {
    b.s16(frame).s16(kind).s16(offX).s16(offY).u8(blend);
    // The writer must follow the reader's rule here, or all later values shift by four bytes.
    // Image parts carry a colour only when blend is not 0; kinds -2 to -6 carry one in any case;
    // -1 and kinds below -6 have none.
    if ((kind >= 0 && blend != 0) || (kind <= -2 && kind >= -6)) {
        // Highest byte first, so 0xFF102030 goes out as FF, 10, 20, 30. The shifts leave higher
        // bits standing, and u8 has to keep just the low eight.
        b.u8(static_cast<int>(argb >> 24))
            .u8(static_cast<int>(argb >> 16))
            .u8(static_cast<int>(argb >> 8))
            .u8(static_cast<int>(argb));
    }
    if (kind >= 0) b.s16(sx).s16(sy);
    b.s16(w).s16(h);
    if (kind >= 0) b.u8(flips);
}

// Version 1, one track of keys at frames 0 and `last` moving offX from 0 to `to`.
std::unique_ptr<Seb> mover(int last, int to, int kind = -2) {
    Bytes b;
    // Header of a version 1 bank: the mark 0xFF, the number of tracks, the number of frames and
    // then, for each track, its key count. Frames 0 to `last` make last + 1 of them.
    b.u8(0xFF).s16(1).s16(last + 1).s16(2);
    key1(b, 0, kind, 0, 0, 0, 0xFF000000, 0, 0, 10, 10, 0);
    // The width grows from 10 to 20 along with the move, which lets a test see whether a kind
    // interpolates its size.
    key1(b, last, kind, to, 0, 0, 0xFF000000, 0, 0, 20, 10, 0);
    return bank(b);
}

TEST(SebTest, TheFirstByteSaysTheVersion) {
    Bytes v1;
    v1.u8(0xFF).s16(2).s16(5).s16(0).s16(0);
    auto a = bank(v1);
    EXPECT_EQ(a->getVersion(), 1);
    EXPECT_EQ(a->getTrackCount(), 2);
    EXPECT_EQ(a->getFrameCount(), 5);
    Bytes v0;
    v0.u8(0x00).u8(0x03).s16(4);
    // A version 0 track has two values ahead of its keys, where version 1 has only the key count.
    for (int t = 0; t < 3; ++t)
        v0.s16(0).s16(0);
    auto b = bank(v0);
    EXPECT_EQ(b->getVersion(), 0);
    EXPECT_EQ(b->getTrackCount(), 3);
    EXPECT_EQ(b->getFrameCount(), 4);
}

TEST(SebTest, VersionZeroShapeColours) {
    struct Case {
        int flags, value, blend;
        uint32_t colour;
    } cases[] = {
        {0x20FF, 0x1234, 1, 0x80FF1234}, {0x0012, 0x1234, 0, 0xFF121234}, {0x80AB, 0x0001, 3, 0x80AB0001}};
    for (const Case& c : cases) {
        Bytes b;
        b.u8(0).u8(1).s16(1).s16(1).s16(0);
        b.s16(0).s16(-2).s16(0).s16(0).s16(4).s16(4).s16(0).s16(0).s16(c.flags).s16(c.value);
        auto s = bank(b);
        const Seb::Record& k = s->getKeys(0).at(0);
        EXPECT_EQ(k[Seb::kBlend], c.blend) << std::hex << c.flags;
        EXPECT_EQ(static_cast<uint32_t>(k[Seb::kColour]), c.colour) << std::hex << c.flags;
    }
}

TEST(SebTest, VersionOneImageKeys) {
    Bytes b;
    b.u8(0xFF).s16(2).s16(1);
    b.s16(1);
    key1(b, 0, 3, 5, 6, 0, 0, 7, 8, 9, 10, 3); // blend 0: no colour bytes
    b.s16(1);
    key1(b, 0, 2, 0, 0, 1, 0xFF336699, 0, 0, 4, 4, 1); // alpha 0xFF: blend becomes 0
    auto s = bank(b);
    const Seb::Record& k = s->getKeys(0).at(0);
    EXPECT_EQ(k[Seb::kColour], 0);
    EXPECT_EQ(k[Seb::kSrcX], 7);
    EXPECT_EQ(k[Seb::kHeight], 10);
    // Flip bits 3 set both directions; the second key's 1 sets the horizontal one alone.
    EXPECT_EQ(k[Seb::kFlipH], 1);
    EXPECT_EQ(k[Seb::kFlipV], 1);
    const Seb::Record& blended = s->getKeys(1).at(0);
    EXPECT_EQ(blended[Seb::kBlend], 0);
    EXPECT_EQ(static_cast<uint32_t>(blended[Seb::kColour]), 0xFF336699u);
    EXPECT_EQ(blended[Seb::kFlipV], 0);
}

TEST(SebTest, KeysInterpolateInFixedPoint) {
    auto s = mover(10, 100);
    // Frames 5 and 3 lie between the keys at 0 and 10 and move 10 per frame. Frame 12 is past the
    // last key and stays at 100.
    const std::pair<int, int> frames[] = {{5, 50}, {3, 30}, {10, 100}, {12, 100}};
    for (auto [frame, offX] : frames)
        EXPECT_EQ(s->evaluateTrack(frame, 0)[Seb::kOffX], offX) << frame;
    EXPECT_EQ(s->evaluateTrack(5, 0)[Seb::kWidth], 15); // shapes move their size too

    auto t = mover(3, 10);
    // The step is 10 * 4096 / 3 = 13653 after truncation. Two steps are 27306, and 27306 / 4096 is
    // 6.67, cut to 6 and not rounded to 7.
    EXPECT_EQ(t->evaluateTrack(1, 0)[Seb::kOffX], 3); // 13653 / 4096
    EXPECT_EQ(t->evaluateTrack(2, 0)[Seb::kOffX], 6);
    // The bank has only track 0; a track that doesn't exist gives an empty record instead of an
    // error.
    EXPECT_TRUE(t->evaluateTrack(0, 5).empty());

    auto image = mover(10, 100, 0);
    EXPECT_EQ(image->evaluateTrack(5, 0)[Seb::kWidth], 10); // an image part keeps its source size
}

// A new bank's tracks stand at the last of its frames that lies within their keys, and
// asking for the bounds moves no track.
TEST(SebTest, ANewBankStandsAtItsLastFrame) {
    Bytes b;
    b.u8(0xFF).s16(1).s16(6).s16(2); // six frames, keys at 0 and 10
    key1(b, 0, -2, 0, 0, 0, 0xFF000000, 0, 0, 10, 10, 0);
    key1(b, 10, -2, 100, 0, 0, 0xFF000000, 0, 0, 20, 10, 0);
    auto s = bank(b);
    // The last of the six frames is 5, halfway between the keys: offset 50 and width 15.
    EXPECT_EQ(s->evaluateTrack(12, 0)[Seb::kOffX], 50); // past the keys: the state stays
    // The right edge is farthest out at frame 5, at 50 + 15 = 65. The key at frame 10 is never
    // reached by the bank's frames and must not widen this.
    EXPECT_EQ(s->getBounds(), (std::array<int, 4>{0, 0, 65, 10}));
    EXPECT_EQ(s->getFrameBounds(5), (std::array<int16_t, 4>{50, 0, 15, 10}));
    EXPECT_EQ(s->evaluateTrack(12, 0)[Seb::kOffX], 50);

    auto before = mover(10, 100); // keys from frame 0 to its last frame
    // Frame -1 lies before the first key, so the answer is the state the new bank stands at: its
    // last frame, 10, with offset 100.
    EXPECT_EQ(before->evaluateTrack(-1, 0)[Seb::kOffX], 100);
}

TEST(SebTest, BoundsSkipMarkers) {
    Bytes b;
    b.u8(0xFF).s16(2).s16(2);
    b.s16(2);
    // Kinds -1 and -9 are markers. Their 10 x 10 sizes would show up in the rectangles below if
    // they were counted.
    key1(b, 0, -1, 5, 5, 0, 0, 0, 0, 10, 10, 0);
    key1(b, 1, -2, -4, 2, 0, 0xFF000000, 0, 0, 10, 3, 0);
    b.s16(1);
    key1(b, 0, -9, 50, 50, 0, 0, 0, 0, 10, 10, 0);
    auto s = bank(b);
    EXPECT_EQ(s->getFrameBounds(0), (std::array<int16_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(s->getFrameBounds(1), (std::array<int16_t, 4>{-4, 2, 10, 3}));
    // Position and size of the union. The shape spans -4 to 6 across, so 10 wide; down it reaches
    // from 2 to 5, but the point (0, 0) counts too, which makes the top 0 and the height 5.
    EXPECT_EQ(s->getBounds(), (std::array<int, 4>{-4, 0, 10, 5}));
    // A frame past the bank's two gives an empty rectangle.
    EXPECT_EQ(s->getFrameBounds(7), (std::array<int16_t, 4>{0, 0, 0, 0}));
}

TEST(SebTest, DamagedBanksRaise) {
    Bytes cut;
    // Two keys are announced and only one follows, so the reader runs out of bytes.
    cut.u8(0xFF).s16(1).s16(3).s16(2);
    key1(cut, 0, -2, 0, 0, 0, 0xFF000000, 0, 0, 1, 1, 0);
    std::unique_ptr<ByteArray> data(byteArray(cut.data));
    ByteArrayInputStream in(data.release());
    EXPECT_THROW(Seb s(&in), std::string);
    Bytes version;
    version.u8(0xFD).s16(0).s16(0);
    EXPECT_THROW(bank(version), std::string);
    Bytes negative;
    // A negative track count has to be refused before it is used as a size.
    negative.u8(0xFF).s16(-2).s16(1);
    EXPECT_THROW(bank(negative), std::string);
}

class SebDrawing : public ::testing::Test {
  protected:
    void SetUp() override {
        beginFrame();
        g.reset();
        std::unique_ptr<ByteArray> png(byteArray(pngBytes(picture(16, 16, 0xFFFFFFFF))));
        images.set(0, Image::createImage(png.get(), "p"));
    }
    GLRender r;
    Graphics g{&r};
    // Slot 1 stays empty, standing in for an image that could not be loaded.
    Ary<Image> images{2};
};

TEST_F(SebDrawing, StatesDrawShapesAndImageParts) {
    Bytes b;
    b.u8(0xFF).s16(4).s16(3);
    b.s16(1);
    key1(b, 0, -2, 1, 2, 0, 0xFF102030, 0, 0, 3, 4, 0);
    b.s16(1);
    key1(b, 0, 0, 5, 5, 0, 0, 2, 2, 8, 8, 1);
    b.s16(1);
    key1(b, 0, 1, 0, 0, 0, 0, 0, 0, 8, 8, 0); // slot 1 failed to load: left out
    b.s16(0);                                 // a track without keys
    auto s = bank(b);
    // Without opaque parts, even an image key with blend 0 is drawn at alpha 254 instead of 255.
    s->opaqueParts = false;
    // Drawn at frame 2, although each key lies at frame 0: a single key holds for the frames after
    // it. Of four tracks only the shape and the part from slot 0 leave a command.
    s->draw(&g, 100, 200, &images, 2);
    EXPECT_EQ(s->getCurrentFrame(), 0); // drawing at a frame leaves the current frame
    ASSERT_EQ(r.getCommandCount(0), 2);
    const RenderObj* fill = r.getCommand(0, 0);
    EXPECT_EQ(fill->kind, RenderObj::kFill);
    EXPECT_EQ(fill->colour, 0x102030);
    EXPECT_EQ(fill->x, 101);
    const RenderObj* part = r.getCommand(0, 1);
    EXPECT_EQ(part->kind, RenderObj::kQuad);
    EXPECT_EQ(part->flip, 1);
    EXPECT_EQ(part->alpha, 254); // (1, 254, 1) for a bank without opaque parts
    EXPECT_EQ(part->x, 105);
    EXPECT_EQ(part->srcX, 2);
    // The flip and render mode set for the image part must be put back, or they would carry over
    // into the caller's next draws.
    EXPECT_EQ(g.getFlipMode(), 0);
    EXPECT_EQ(g.getRenderMode(), 0);
    EXPECT_EQ(g.getColor(), 0x102030); // shapes leave their colour

    r.clear();
    s->drawTrack(&g, 0, 0, &images, 0, 1);
    EXPECT_EQ(r.getCommandCount(0), 1);
}

TEST_F(SebDrawing, ABankWithoutFramesDrawsNothing) {
    Bytes b;
    b.u8(0xFF).s16(1).s16(0).s16(1);
    key1(b, 0, -2, 0, 0, 0, 0xFF000000, 0, 0, 3, 3, 0);
    auto s = bank(b);
    // The track has a key, but with 0 frames there is nothing to step or wrap to, so the frame
    // stays 0.
    EXPECT_EQ(s->nextFrame(), 0);
    s->draw(&g, 0, 0, &images);
    s->drawTrack(&g, 0, 0, &images, 0);
    EXPECT_EQ(r.getCommandCount(0), 0);
}

TEST(SebRect, KeptAndCleared) {
    setSebRect(1, 2, 3, 4);
    ASSERT_NE(getSebRect(), nullptr);
    EXPECT_EQ((*getSebRect())[2], 3);
    // The rectangle is shared by the whole program, so it is cleared before other tests can see
    // it.
    clearSebRect();
    EXPECT_EQ(getSebRect(), nullptr);
}

} // namespace
