/*
 * Checks how touch effects age, move, draw and end, without running the application's frames. The
 * fixture replaces the clock with its own count of milliseconds, so a test ages an effect by
 * adding to it. drawn() records one draw into the fixture's renderer and returns the quads, while
 * step() and the manager's update() tell when an effect is over. Expected positions start from the
 * surface's place, (10, 20).
 */
#include <gtest/gtest.h>

#include "core/ByteArrayInputStream.h"
#include "engine/gl/GLRender.h"
#include "engine/graphics/Seb.h"
#include "engine/resources/ResourceManager.h"
#include "engine/surfaces/SurfacesFixture.h"

namespace enginetest {
namespace {

class TouchEffectTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // An effect's age is measured on this clock, so it is set before the first effect is made.
        setClock([this] { return now; });
        std::unique_ptr<ByteArray> bytes(byteArray(pngBytes(picture(64, 64, 0xFFFFFFFFu))));
        image = Image::createImage(bytes.get(), String("fx"));
        images.set(0, image);
        surface.setPosition(10, 20);
    }
    void TearDown() override {
        // The clock function holds a pointer to this fixture, so it is taken out before the
        // fixture goes away.
        setClock({});
        EngineTest::TearDown();
    }
    // A picture effect of 8 x 4 units from the source (1, 2, 8, 4).
    TouchEffect* pictureEffect(float x, float y) {
        auto* data = new Ary<Object>(2);
        data->set(0, image);
        // After the count of 6 come the drawn width and height, then the source's x, y, width and
        // height.
        data->set(1, new NumArray<float>(6, 8.0, 4.0, 1.0, 2.0, 8.0, 4.0));
        return new TouchEffect(&surface, 0, x, y, nullptr, data);
    }
    // What one draw records: the quads of a fresh screen context.
    std::vector<RenderObj> drawn(TouchEffect* effect) {
        // Empties what an earlier call recorded, so the result belongs to this draw alone. The
        // quads are copied out because the next call empties the renderer again.
        render.clear();
        Graphics g(&render);
        g.reset();
        effect->draw(&g);
        std::vector<RenderObj> out;
        for (int i = 0; i < render.getCommandCount(0); ++i)
            out.push_back(*render.getCommand(0, i));
        return out;
    }

    long long now = 1000000;
    Image* image = nullptr;
    Ary<Image> images{1}; // the picture's own holder
    SurfaceBase surface;
    GLRender render;
};

TEST_F(TouchEffectTest, TheAlphaFallsBy18EveryFiftyMillisecondsAndTheEffectEndsAfter400) {
    std::unique_ptr<TouchEffect> effect(pictureEffect(0, 0));
    const long long start = now;
    std::vector<int> alphas;
    // The frame is the age divided by 50 and the alpha is 160 - 18 * f: 142 at 50 ms, 16 at 400
    // ms. Frame 8 is still drawn although step() reports the end there.
    for (int f = 0; f <= 8; ++f) {
        now = start + 50 * f;
        std::vector<RenderObj> quads = drawn(effect.get());
        ASSERT_EQ(quads.size(), 1u) << f;
        alphas.push_back(quads[0].alpha);
        EXPECT_EQ(effect->step(), f == 8) << f;
    }
    EXPECT_EQ(alphas, (std::vector<int>{160, 142, 124, 106, 88, 70, 52, 34, 16}));
    now = start + 450;
    EXPECT_TRUE(drawn(effect.get()).empty()) << "from frame 9 on nothing is drawn";
}

TEST_F(TouchEffectTest, ItGrowsAroundItsPlaceAndFollowsItsSurfacesScale) {
    for (float scale : {100.0f, 200.0f}) {
        surface.setScale(scale);
        // Made anew for both scales; its age counts from here, so the 100 ms of the round before
        // do not add to it.
        std::unique_ptr<TouchEffect> effect(pictureEffect(5, 6));
        const float s = scale / 100;
        now += 100; // frame 2: 5 units larger, 2.5 on each side
        const RenderObj q = drawn(effect.get()).at(0);
        // At 200 percent s is 2: x is 10 + 10 - 5 = 15 and the width 16 + 10 = 26. The surface's
        // own position is not scaled, nor is the source rectangle.
        EXPECT_FLOAT_EQ(q.x, 10 + s * 5 - 2.5f * s) << scale;
        EXPECT_FLOAT_EQ(q.y, 20 + s * 6 - 2.5f * s);
        EXPECT_FLOAT_EQ(q.w, s * 8 + 5 * s);
        EXPECT_FLOAT_EQ(q.h, s * 4 + 5 * s);
        EXPECT_EQ(q.srcX, 1);
        EXPECT_EQ(q.srcW, 8);
    }
}

TEST_F(TouchEffectTest, AVelocityMovesItInSurfaceUnitsPerSecond) {
    std::unique_ptr<TouchEffect> effect(pictureEffect(0, 0));
    // 10 units a second over 50 ms is 0.5 a step, so seven steps give 3.5.
    effect->vx = 10;
    for (int i = 0; i < 7; ++i) {
        now += 50;
        EXPECT_FALSE(effect->step());
    }
    EXPECT_FLOAT_EQ(effect->x, 3.5f);
    EXPECT_EQ(effect->y, 0.0f);
    now += 50;
    // The step that ends the effect no longer moves it, hence the same x below.
    EXPECT_TRUE(effect->step()) << "400 ms old";
    EXPECT_FLOAT_EQ(effect->x, 3.5f);
}

TEST_F(TouchEffectTest, TheManagerDrawsOldestFirstAndDropsFinishedOnesAndThoseOfASurface) {
    TouchEffectManager* effects = TouchEffectManager::getInstance();
    // An effect in the manager refers to this local, so that effect is removed before the test
    // returns.
    SurfaceBase other;
    effects->add(new TouchEffect(&surface, 2, 0, 0, nullptr, nullptr)); // draws nothing
    // Sets the ages apart: after the later 250 ms the first effect is 450 ms old and past its 400,
    // while the other two are 250 ms old and stay.
    now += 200;
    effects->add(pictureEffect(0, 0));
    effects->add(new TouchEffect(&other, 3, 0, 0, nullptr, nullptr));
    effects->removeEffectsOf(nullptr);
    EXPECT_EQ(effects->size(), 3) << "a surface without effects changes nothing";
    render.clear();
    Graphics g(&render);
    g.reset();
    effects->paint(&g);
    EXPECT_EQ(render.getCommandCount(0), 1) << "types 2 and 3 draw nothing";
    now += 250;
    effects->update();
    EXPECT_EQ(effects->size(), 2) << "the first is 450 ms old";
    effects->removeEffectsOf(&other);
    EXPECT_EQ(effects->size(), 1);
    EXPECT_EQ(effects->effectAt(0)->type, 0);
}

TEST_F(TouchEffectTest, TheRaceEffectShowsTheEffectBankCutToItsWidthLimit) {
    FakeHooks hooks;
    ResourceManager group{String("fx")};
    Bytes b;
    // One track, one frame, one image part of image 0: source (10, 20), 40 x 12.
    b.u8(0xFF).s16(1).s16(1).s16(1);
    b.s16(0).s16(0).s16(0).s16(0).u8(0).s16(10).s16(20).s16(40).s16(12).u8(0);
    std::unique_ptr<ByteArray> bank(byteArray(b.data));
    ByteArrayInputStream in(bank.release());
    group.sebs = Ary<Seb>(4);
    // The other slots stay empty, so the quad can come only from this bank.
    group.sebs.set(3, new Seb(&in));
    group.images = Ary<Image>(1);
    std::unique_ptr<ByteArray> bytes(byteArray(pngBytes(picture(64, 64, 0xFFFFFFFFu))));
    group.images.set(0, Image::createImage(bytes.get(), String("part")));
    hooks.effects = &group;
    for (int limit : {100, 25}) {
        // The leading 7 is the count. Of the values, counted from 0, numbers 1 and 2 shift the
        // quad by (3, 4) and number 5 limits its width: 40 stays 40 under 100 and becomes 25 under
        // 25. Source and drawn width shrink together, so the picture is cut and not squeezed.
        auto* data = new NumArray<int>(7, 0, 3, 4, 0, 0, limit, 0);
        std::unique_ptr<TouchEffect> effect(new TouchEffect(&surface, 4, 1, 2, nullptr, data));
        const RenderObj q = drawn(effect.get()).at(0);
        const int w = std::min(40, limit);
        EXPECT_EQ(q.srcX, 10);
        EXPECT_EQ(q.srcY, 20);
        EXPECT_EQ(q.srcW, w) << limit;
        EXPECT_FLOAT_EQ(q.w, static_cast<float>(w));
        EXPECT_FLOAT_EQ(q.x, 10 + 1 + 3);
        EXPECT_FLOAT_EQ(q.y, 20 + 2 + 4);
    }
}

} // namespace
} // namespace enginetest
