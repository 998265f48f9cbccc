#include "engine/EngineTestSupport.h"

#include "engine/gl/GLFont.h"
#include "engine/gl/GLRender.h"
#include "engine/gl/GLTexture.h"

#include <array>
#include <memory>
#include <vector>

namespace {

using namespace enginetest;

struct Rect {
    float x, y, w, h;
    bool operator==(const Rect&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}

Rect dest(const RenderObj* c) {
    return {c->x, c->y, c->w, c->h};
}
Rect source(const RenderObj* c) {
    return {c->srcX, c->srcY, c->srcW, c->srcH};
}

class GLRenderTest : public ::testing::Test {
  protected:
    void SetUp() override { beginFrame(); }
    FakeTextEngine text;
};

TEST(GLRenderRecording, DrawRectIsFourOnePixelFills) {
    GLRender r;
    r.drawRect(10, 10, 5, 5);
    ASSERT_EQ(r.getCommandCount(0), 4);
    const Rect expected[] = {{10, 10, 5, 1}, {10, 10, 1, 5}, {10, 15, 5, 1}, {15, 10, 1, 5}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(r.getCommand(0, i)->kind, RenderObj::kFill);
        EXPECT_EQ(dest(r.getCommand(0, i)), expected[i]) << i;
    }
}

TEST(GLRenderRecording, FillsAreTrimmedByTheClip) {
    struct Case {
        bool clip;
        Rect given;
        Rect recorded;
        bool visible;
    } cases[] = {
        {true, {0, 0, 10, 10}, {50, 0, -40, 10}, false}, // wholly outside: nothing is drawn
        {true, {40, 0, 20, 10}, {50, 0, 10, 10}, true},
        {true, {140, 90, 20, 20}, {140, 90, 10, 10}, true},
        {false, {20, 0, -10, 10}, {20, 0, -10, 10}, true}, // drawn over x 10 to 20
    };
    for (const Case& c : cases) {
        GLRender r;
        if (c.clip) r.setClip(50, 0, 100, 100);
        r.fillRect(c.given.x, c.given.y, c.given.w, c.given.h);
        EXPECT_EQ(dest(r.getCommand(0, 0)), c.recorded) << c.given;
        EXPECT_EQ(r.getCommand(0, 0)->visible, c.visible) << c.given;
    }
}

TEST(GLRenderRecording, ClipAndScaleRules) {
    GLRender r;
    r.setClip(10, 10, 0, 50);
    EXPECT_FALSE(r.isClipOn());
    r.setClip(10, 10, 30, 30);
    r.setClip(0, 0, 20, -1); // a non-positive side changes nothing
    EXPECT_EQ(r.getClipX(), 10);
    EXPECT_EQ(r.getClipW(), 30);

    GLRender scaled;
    scaled.setScale(2, 2);
    scaled.setClip(0, 0, 100, 100);
    EXPECT_EQ(scaled.getClipW(), 200);
    EXPECT_EQ(scaled.getClipH(), 200);
    // Positions are compared with the clip before they are scaled.
    scaled.fillRect(150, 0, 10, 10);
    EXPECT_EQ(dest(scaled.getCommand(0, 0)), (Rect{300, 0, 20, 20}));

    // clear forgets the commands only.
    scaled.setColor(0x123456);
    scaled.setRenderMode(1, 100, 155);
    scaled.setTranslate(3, 4);
    scaled.setFlip(1);
    scaled.setLayer(4, false);
    scaled.clear();
    EXPECT_EQ(scaled.getCommandCount(0), 0);
    EXPECT_EQ(scaled.getLayer(), 0);
    EXPECT_EQ(scaled.getColor(), 0x123456);
    EXPECT_EQ(scaled.getAlpha(), 100);
    EXPECT_TRUE(scaled.isClipOn());
    EXPECT_EQ(scaled.getScaleX(), 2);
    EXPECT_EQ(scaled.getTranslateX(), 3);
    EXPECT_EQ(scaled.getFlip(), 1);
}

TEST(GLRenderRecording, QuadClipMovesTheSourceByTheDestinationAmount) {
    GLRender r;
    r.setClip(5, 0, 100, 100);
    r.drawTexture(nullptr, 0, 0, 20, 10, 0, 0, 40, 20); // stretched twice
    const RenderObj* c = r.getCommand(0, 0);
    EXPECT_EQ(dest(c), (Rect{5, 0, 15, 10}));
    EXPECT_EQ(source(c), (Rect{5, 0, 35, 20}));
    EXPECT_EQ(c->colour, 0xFFFFFF);
}

TEST(GLRenderRecording, LineEndsMoveAwayFromZeroBySign) {
    struct Case {
        Rect given, recorded;
    } cases[] = {
        {{0, 0, 10, 10}, {0, 0, 11, 11}},
        {{10, 10, 0, 0}, {10, 10, 1, 1}},
        {{5, 5, -4, 2}, {5, 5, -5, 3}},
    };
    for (const Case& c : cases) {
        GLRender r;
        r.drawLine(c.given.x, c.given.y, c.given.w, c.given.h);
        EXPECT_EQ(dest(r.getCommand(0, 0)), c.recorded) << c.given;
    }
}

TEST(GLRenderRecording, RenderModeGivesTheAlpha) {
    struct Case {
        int mode, src, dst, alpha;
    } cases[] = {
        {1, 128, 127, 128}, {1, 128, 128, 128}, {1, 128, 100, 255}, {2, 128, 127, 255}, {0, 255, 0, 255}};
    for (const Case& c : cases) {
        GLRender r;
        r.setRenderMode(c.mode, c.src, c.dst);
        EXPECT_EQ(r.getAlpha(), c.alpha) << c.mode << " " << c.src << " " << c.dst;
    }
}

TEST(GLRenderRecording, LayersOutsideTheTenAreClampedAndToldOnce) {
    ConsoleCapture console;
    GLRender r;
    r.setLayer(12, true);
    EXPECT_EQ(r.getLayer(), 9);
    EXPECT_TRUE(r.isRetained(9));
    r.fillRect(0, 0, 1, 1);
    EXPECT_EQ(r.getCommandCount(9), 1);
    r.setLayer(-3, false);
    EXPECT_EQ(r.getLayer(), 0);
    r.setLayer(40, false);
    EXPECT_EQ(console.countStartingWith("GLRender: layer"), 1);
}

// The parts of a target a recording paints: the 8-pixel cells each drawing reaches with a
// margin of 2, as runs along the rows, cut at the target's size; texts paint nothing there.
TEST(GLRenderRecording, ThePaintedCellsAreTheRunsOfCellsTheDrawingsReach) {
    std::unique_ptr<GLTexture> picture(GLTexture::createRenderTarget(16, 16, "picture"));
    GLRender r;
    r.fillRect(10, 10, 4, 4);
    r.drawLine(40, 0, 47, 0);
    r.fillRect(30, 30, -6, 3); // drawn over x 24 to 30
    r.drawTexture(picture.get(), 55, 35, 10, 10, 0, 0, 10, 10);
    r.setColor(0);
    r.fillRect(200, 200, 0, 5); // no size: nothing
    using Run = std::array<int, 4>;
    const std::vector<Run> expected = {{32, 0, 24, 8}, {8, 8, 8, 8}, {16, 24, 16, 8}, {16, 32, 16, 8}, {48, 32, 12, 8}};
    EXPECT_EQ(r.paintedCells(8, 2, 60, 40), expected);
}

TEST_F(GLRenderTest, TextIsAnchoredOnItsBaseSize) {
    text.widths[{"anchored", 12}] = 50;
    GLFont font;
    font.setSizeClass(0); // 12 px, no explicit size
    for (bool japanese : {true, false}) {
        LanguageScope language(japanese);
        GLRender r;
        r.drawString(&font, "anchored", 100, 100, 2 | 32);
        const RenderObj* c = r.getCommand(0, 0);
        EXPECT_EQ(dest(c), (Rect{75, japanese ? 94.0f : 92.5f, 50, 16})) << japanese;
        EXPECT_EQ(source(c), (Rect{0, 0, 50, 16}));
        EXPECT_EQ(c->filter, kFilterNearest);
        EXPECT_EQ(c->texture->getWidth(), 64);
    }
    // Right and bottom, with a translation; empty text records nothing.
    LanguageScope language(true);
    GLRender r;
    r.setTranslate(10, 20);
    r.drawString(&font, "anchored", 100, 100, 4 | 64);
    r.drawString(&font, "", 0, 0, 17);
    ASSERT_EQ(r.getCommandCount(0), 1);
    EXPECT_EQ(dest(r.getCommand(0, 0)), (Rect{60, 108, 50, 16}));
}

TEST_F(GLRenderTest, TextAndTheClip) {
    LanguageScope language(true);
    GLFont font; // 16 px: a 20-pixel-high quad
    GLRender r;
    r.setClip(0, 0, 100, 50);
    r.drawString(&font, "below", 0, 60, 17); // starts below the clip: not drawn at all
    r.drawString(&font, "above", 0, 40, 17); // cut at the clip's bottom edge
    EXPECT_FALSE(r.getCommand(0, 0)->visible);
    const RenderObj* cut = r.getCommand(0, 1);
    EXPECT_TRUE(cut->visible);
    EXPECT_EQ(dest(cut), (Rect{0, 40, 40, 10}));
    EXPECT_EQ(source(cut), (Rect{0, 0, 40, 10}));
}

TEST_F(GLRenderTest, TextTexturesAreCachedPerLayerAndPosition) {
    LanguageScope language(true);
    GLFont font;
    GLRender r;
    auto frame = [&](std::initializer_list<const char*> texts) {
        r.clear();
        for (const char* t : texts)
            r.drawString(&font, t, 0, 0, 17);
        r.flush(true);
    };
    frame({"lap"});
    frame({"lap"});
    EXPECT_EQ(text.rasterised, 1); // the same first text of layer 0: made once
    GLTexture* first = r.getTextCache(0)->elementAt(0);
    frame({"pit"});
    EXPECT_EQ(text.rasterised, 2);
    EXPECT_NE(r.getTextCache(0)->elementAt(0), nullptr);
    EXPECT_EQ(r.getTextCache(0)->elementAt(0)->getName().text, "pit");
    (void)first;

    frame({"a", "b", "c", "d", "e", "f"});
    EXPECT_EQ(r.getTextCache(0)->size(), 6);
    frame({"a", "b", "c"});
    EXPECT_EQ(r.getTextCache(0)->size(), 4); // the three used and one more
    frame({});
    EXPECT_EQ(r.getTextCache(0)->size(), 4); // a layer without texts keeps its cache
}

TEST_F(GLRenderTest, APooledTextKeepsTheSizeItWasFirstMeasuredAt) {
    LanguageScope language(true);
    GLFont font;
    GLRender r;
    r.drawString(&font, "same", 0, 0, 17);
    font.setSizeClass(30);
    r.clear();
    r.drawString(&font, "same", 0, 0, 17);
    EXPECT_EQ(r.getCommand(0, 0)->baseHeight, 16);
    EXPECT_EQ(r.getCommand(0, 0)->texture->getHeight(), 32); // nextPowerOfTwo(16 + 4)
}

TEST_F(GLRenderTest, FlushDrawsLayersInOrderWithPremultipliedBlending) {
    GLRender r;
    r.setLayer(1, false);
    r.setColor(0x0000FF);
    r.fillRect(0, 0, 10, 10);
    r.setLayer(0, false);
    r.setColor(0xFF0000);
    r.fillRect(0, 0, 20, 10);
    r.setLayer(2, false);
    r.setRenderMode(1, 128, 127);
    r.setColor(0xFFFFFF);
    r.fillRect(5, 0, 10, 10);
    r.setRenderMode(0, 255, 0);
    r.setColor(0x00FF00);
    r.fillRect(20, 0, -10, 10); // a negative width draws over x 10 to 20
    r.flush(true);
    platform::RgbaImage frame = readFrame();
    EXPECT_EQ(rgbAt(frame, 2, 2), 0x0000FFu); // layer 1 over layer 0
    EXPECT_EQ(rgbAt(frame, 7, 2), 0x8080FFu); // half white over blue: 128 + 127 * 0
    EXPECT_EQ(rgbAt(frame, 12, 2), 0x00FF00u);
    EXPECT_EQ(rgbAt(frame, 20, 2), 0x000000u);
}

TEST_F(GLRenderTest, QuadsMapTheSourceAndMirror) {
    // A 4x2 picture: left half red, right half blue.
    platform::RgbaImage image = picture(4, 2, 0xFF0000FF);
    for (int y = 0; y < 2; ++y) {
        for (int x = 2; x < 4; ++x) {
            uint8_t* p = image.pixel(x, y);
            p[0] = 0, p[2] = 255;
        }
    }
    std::unique_ptr<ByteArray> bytes(byteArray(pngBytes(image)));
    std::unique_ptr<GLTexture> t(GLTexture::createFromBytes(bytes.get(), "halves"));
    GLRender r;
    r.drawTexture(t.get(), 0, 0, 40, 20, 0, 0, 0, 0); // source 0 x 0: the whole texture
    r.setFlip(1);
    r.drawTexture(t.get(), 0, 30, 40, 20, 0, 0, 4, 2);
    r.setFlip(0);
    r.drawTexture(t.get(), 50, 0, 20, 20, 2, 0, 2, 2); // the right half only
    r.flush(true);
    platform::RgbaImage frame = readFrame();
    EXPECT_EQ(rgbAt(frame, 5, 10), 0xFF0000u);
    EXPECT_EQ(rgbAt(frame, 35, 10), 0x0000FFu);
    EXPECT_EQ(rgbAt(frame, 5, 40), 0x0000FFu); // mirrored
    EXPECT_EQ(rgbAt(frame, 35, 40), 0xFF0000u);
    EXPECT_EQ(rgbAt(frame, 55, 10), 0x0000FFu);
    EXPECT_EQ(rgbAt(frame, 65, 10), 0x0000FFu);
}

// A scene of pictures, fills, lines and texts, drawn as one flush (which hands GL its 150
// commands in parts) and drawn command by command (each picture as its own four-corner
// strip): the two frames are the same, byte for byte, whatever the batches gathered.
TEST_F(GLRenderTest, AFlushDrawsWhatItsCommandsDrawOneByOne) {
    platform::RgbaImage image = picture(8, 8, 0xFF000080);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            image.pixel(x, y)[1] = static_cast<uint8_t>(x * 30 + y * 3);
    std::unique_ptr<ByteArray> redBytes(byteArray(pngBytes(image)));
    std::unique_ptr<ByteArray> blueBytes(byteArray(pngBytes(picture(8, 8, 0x0000FFFF))));
    std::unique_ptr<GLTexture> red(GLTexture::createFromBytes(redBytes.get(), "red"));
    std::unique_ptr<GLTexture> blue(GLTexture::createFromBytes(blueBytes.get(), "blue"));
    GLFont font;
    font.setSizeClass(0);
    GLRender r;
    for (int i = 0; i < 150; ++i) {
        const float x = static_cast<float>((i * 37) % 90), y = static_cast<float>((i * 23) % 70);
        r.setAlpha(static_cast<uint8_t>(i % 5 == 0 ? 128 : 255));
        r.setFlip(i % 7 == 0 ? 1 : 0);
        switch (i % 6) {
        case 0:
        case 1:
        case 2: // runs of one picture, which the batch gathers
            r.drawTexture(red.get(), x, y, 20.5f, 13, static_cast<float>(i % 3), 1, 5, 6);
            break;
        case 3:
            r.drawTexture(i / 6 % 2 == 0 ? blue.get() : red.get(), x, y, 16, 16, 0, 0, 0, 0);
            break;
        case 4:
            r.setColor(i * 0x030507);
            r.fillRect(x, y, 11, 9);
            if (i % 12 == 4) r.drawLine(x, y, x + 30, y + 5);
            break;
        default:
            r.setColor(0xFFFFFF);
            r.drawString(&font, "Ab" + std::to_string(i), x, y, 0);
            break;
        }
    }
    r.flush(true);
    const platform::RgbaImage batched = readFrame();

    beginFrame();
    for (int l = 0; l < GLRender::kLayers; ++l) {
        for (int i = 0; i < r.getCommandCount(l); ++i) {
            RenderObj* c = r.getCommand(l, i);
            if (c->kind == RenderObj::kFill || c->kind == RenderObj::kLine) {
                r.drawCommand(c);
                continue;
            }
            if (c->kind == RenderObj::kText && !c->visible) continue;
            glStateEnableBlend();
            glStateSetColor(static_cast<uint32_t>(c->alpha) << 24 |
                            (static_cast<uint32_t>(c->colour) & 0xFFFFFF));
            GLRender::drawQuad(c->texture, c->x, c->y, c->w, c->h, c->srcX, c->srcY, c->srcW, c->srcH,
                               c->filter, c->flip);
        }
    }
    const platform::RgbaImage oneByOne = readFrame();
    ASSERT_EQ(batched.pixels.size(), oneByOne.pixels.size());
    EXPECT_TRUE(batched.pixels == oneByOne.pixels);
    // The scene did draw: the blue picture shows.
    bool blueShows = false;
    for (int y = 0; y < 90 && !blueShows; ++y)
        for (int x = 0; x < 110 && !blueShows; ++x)
            blueShows = rgbAt(batched, x, y) == 0x0000FFu;
    EXPECT_TRUE(blueShows);
}

// Opaque draws reach GL without blending, which would give the same pixels: a fill at full
// alpha, and a picture without a translucent pixel (known once decoded) at full alpha.
TEST_F(GLRenderTest, OnlyDrawsThatLetSomethingThroughAreBlended) {
    platform::RgbaImage holed = picture(4, 4, 0x336699FF);
    holed.pixel(1, 2)[3] = 254;
    std::unique_ptr<ByteArray> solidBytes(byteArray(pngBytes(picture(4, 4, 0x336699FF))));
    std::unique_ptr<ByteArray> holedBytes(byteArray(pngBytes(holed)));
    std::unique_ptr<GLTexture> solid(GLTexture::createFromBytes(solidBytes.get(), "solid"));
    std::unique_ptr<GLTexture> withHole(GLTexture::createFromBytes(holedBytes.get(), "holed"));
    EXPECT_FALSE(solid->isOpaque()) << "not decoded yet";
    struct Case {
        const char* what;
        GLTexture* texture; // null: a fill
        uint8_t alpha;
        bool blended;
    } cases[] = {
        {"an opaque fill", nullptr, 255, false},
        {"a translucent fill", nullptr, 254, true},
        {"an opaque picture", solid.get(), 255, false},
        {"an opaque picture at less than full alpha", solid.get(), 128, true},
        {"a picture with a translucent pixel", withHole.get(), 255, true},
    };
    for (const Case& c : cases) {
        GLRender r;
        r.setAlpha(c.alpha);
        if (c.texture != nullptr) {
            r.drawTexture(c.texture, 0, 0, 8, 8, 0, 0, 4, 4);
        } else {
            r.fillRect(0, 0, 8, 8);
        }
        r.flush(true);
        EXPECT_EQ(glStateSnapshot().blendOn, c.blended) << c.what;
        EXPECT_EQ(glIsEnabled(GL_BLEND) == GL_TRUE, c.blended) << c.what;
    }
    EXPECT_TRUE(solid->isOpaque());
}

// A render target's recording that waits for the frame is drawn straight into it, as the
// target's region drawn over the rectangle would show it (scaled, cut at the rectangle; over
// black the black fills that come first are left out); the target keeps what it held. One
// that nothing showed goes into the target when the recording is cleared.
TEST_F(GLRenderTest, AWaitingRecordingGoesIntoTheFrameOrIntoItsTarget) {
    GLRender screen;
    screen.setColor(0x0000FF);
    screen.fillRect(0, 0, 200, 200);
    screen.flush(true);
    std::unique_ptr<GLTexture> target(GLTexture::createRenderTarget(64, 64, "target"));
    GLRender* r = target->getRenderer();
    r->setColor(0);
    r->fillRect(0, 0, 64, 64);
    r->setColor(0xFF0000);
    r->fillRect(4, 4, 8, 8);
    r->setColor(0x00FF00);
    r->fillRect(30, 4, 30, 8);
    r->deferFlush();
    EXPECT_TRUE(r->isFlushDeferred());
    r->drawDeferred(10, 20, 64, 64, 32, 32, true); // twice the size: target x 30 is frame x 70
    EXPECT_FALSE(r->isFlushDeferred());
    const platform::RgbaImage frame = readFrame();
    EXPECT_EQ(rgbAt(frame, 19, 29), 0xFF0000u);
    EXPECT_EQ(rgbAt(frame, 12, 22), 0x0000FFu) << "the black backdrop left out";
    EXPECT_EQ(rgbAt(frame, 72, 30), 0x00FF00u);
    EXPECT_EQ(rgbAt(frame, 74, 30), 0x0000FFu) << "cut at the rectangle";
    const auto targetAt = [&](int x, int y) {
        return rgbAt(readTexture(target->getTextureId(), 64, 64), x, 63 - y);
    };
    EXPECT_EQ(targetAt(6, 6), 0u) << "the target as it was";

    r->clear();
    r->setColor(0xFFFFFF);
    r->fillRect(0, 0, 8, 8);
    r->deferFlush();
    r->clear();
    EXPECT_FALSE(r->isFlushDeferred());
    EXPECT_EQ(targetAt(2, 2), 0xFFFFFFu);
}

// A retained recording is drawn straight as often as frames show it, and never goes into its
// target, which stays unmade: not at the frame's end nor when the next recording replaces it.
TEST_F(GLRenderTest, ARetainedRecordingIsDrawnEveryTimeAndNeverMakesItsTarget) {
    std::unique_ptr<GLTexture> target(GLTexture::createRenderTarget(64, 64, "target"));
    GLRender* r = target->getRenderer();
    r->setColor(0xFF0000);
    r->fillRect(4, 4, 8, 8);
    r->drawLine(0, 30.5f, 60, 30.5f); // not a fill: the target would be made for it
    r->retainFlush();
    for (int frame = 0; frame < 2; ++frame) {
        beginFrame();
        r->drawDeferred(10, 20, 64, 64, 64, 64, true);
        EXPECT_TRUE(r->isFlushDeferred() && r->isFlushRetained());
        r->flushDeferred(); // the end of a frame that showed it
        EXPECT_EQ(rgbAt(readFrame(), 16, 26), 0xFF0000u) << frame;
    }
    r->clear();
    EXPECT_FALSE(r->isFlushDeferred());
    EXPECT_FALSE(target->isMade());
    // Deferred again only for one frame: drawn once, then the recording waits no more.
    r->setColor(0x00FF00);
    r->fillRect(0, 0, 4, 4);
    r->drawLine(0, 30.5f, 60, 30.5f);
    r->deferFlush();
    r->drawDeferred(10, 20, 64, 64, 64, 64, true);
    EXPECT_FALSE(r->isFlushDeferred());
}

// A frame of many quads, then one of two: the second shows its two and nothing of the
// quads the batch held room for.
TEST_F(GLRenderTest, AFrameDrawsOnlyItsOwnQuads) {
    GLRender r;
    r.setColor(0x00FF00);
    for (int i = 0; i < 150; ++i)
        r.fillRect(static_cast<float>(i % 15 * 7), static_cast<float>(i / 15 * 7), 6, 6);
    r.flush(true);
    EXPECT_EQ(rgbAt(readFrame(), 99, 64), 0x00FF00u);

    beginFrame();
    r.clear();
    r.setColor(0xFF0000);
    r.fillRect(0, 0, 6, 6);
    r.fillRect(7, 0, 6, 6);
    r.flush(true);
    const platform::RgbaImage frame = readFrame();
    EXPECT_EQ(rgbAt(frame, 2, 2), 0xFF0000u);
    EXPECT_EQ(rgbAt(frame, 9, 2), 0xFF0000u);
    EXPECT_EQ(rgbAt(frame, 16, 2), 0u);
    EXPECT_EQ(rgbAt(frame, 99, 64), 0u);
}

} // namespace
