/*
 * Runs the on-screen pad through whole frames and checks which keys it registers, what it draws
 * and which key bits reach the canvas. A test sets settings, captions or screen facts and then
 * needs a frame(), because the pad takes them up and registers its keys anew while a frame runs.
 * Settings index 18 holds the chosen layout, 0 for the full pad and 1 for the compact strip; mode
 * 2 is the side layout of a wide screen. Results are read from the pad's components, the canvas's
 * key state and the quads in the screen renderer.
 */
#include <gtest/gtest.h>

#include "core/JarInflater.h"
#include "engine/gl/GLRender.h"
#include "engine/gl/GLTexture.h"
#include "engine/surfaces/SurfacesFixture.h"

namespace enginetest {
namespace {

class GamePadTest : public SurfacesTest {
  protected:
    // The pad's registered keys as "key:mask".
    std::string keys() {
        std::string s;
        for (int i = 0; i < pad()->getComponentCount(); ++i) {
            TouchComponent* c = pad()->getComponent(i);
            s += (s.empty() ? "" : " ") + std::to_string(c->id) + ":" + std::to_string(c->sub);
        }
        return s;
    }
    // Frames with the full pad below a 320 x 320 view.
    void startFullPad() {
        hooks.systemLoaded = true;
        // 19 values are the fewest that contain index 18, and its 0 stands for the full pad. They
        // are set before start() so that the first frame already finds them.
        hooks.settings = std::vector<int>(19, 0);
        start();
        frame();
    }
    // The source rectangles of the quads the screen renderer recorded.
    std::vector<std::array<int, 4>> quads() {
        // Sorted by layer first and by time within a layer, so the last element is the last quad
        // of the highest layer in use. Fractions of the source rectangle are cut off.
        std::vector<std::array<int, 4>> out;
        GLRender* r = canvas()->getScreenRender();
        for (int layer = 0; layer < GLRender::kLayers; ++layer)
            for (int i = 0; i < r->getCommandCount(layer); ++i) {
                RenderObj* c = r->getCommand(layer, i);
                if (c->kind == RenderObj::kQuad)
                    out.push_back({static_cast<int>(c->srcX), static_cast<int>(c->srcY),
                                   static_cast<int>(c->srcW), static_cast<int>(c->srcH)});
            }
        return out;
    }
    bool drew(const std::array<int, 4>& source) {
        for (const auto& q : quads())
            if (q == source) return true;
        return false;
    }
};

constexpr int kSoft1 = 1 << 21, kSoft2 = 1 << 22;

TEST_F(GamePadTest, EachLayoutRegistersItsKeys) {
    startFullPad();
    EXPECT_EQ(pad()->getMode(), 0);
    EXPECT_EQ(keys(), "3:131072 4:524288 5:65536 6:262144 7:1048576 13:0") << "no soft keys without captions";
    EXPECT_TRUE(drew({237, 161, 73, 34})) << "the soft keys' disabled picture";
    hooks.formManager()->getCurrentForm()->setSoftLabels(String("戻る"), String("OK"));
    frame();
    EXPECT_EQ(keys(), "3:131072 4:524288 5:65536 6:262144 7:1048576 0:" + std::to_string(kSoft1) +
                          " 1:" + std::to_string(kSoft2) + " 13:0");
    // The saved choice is read again in a running frame, without a new start: keys 3 to 7
    // disappear, and key 12 takes the place of key 13.
    hooks.settings[18] = 1;
    frame();
    EXPECT_EQ(pad()->getMode(), 1);
    EXPECT_EQ(keys(), "0:" + std::to_string(kSoft1) + " 1:" + std::to_string(kSoft2) + " 12:0");
    pad()->setMode(2);
    // With the settings gone, the saved 1 cannot pull the pad back to the strip. The wide screen
    // is then set up to match mode 2, whose keys are the two soft keys alone.
    hooks.settings.clear();
    facts->setScreenSize(480, 320);
    facts->setOrientation(1);
    frame();
    EXPECT_EQ(pad()->getMode(), 2);
    EXPECT_EQ(keys(), "0:" + std::to_string(kSoft1) + " 1:" + std::to_string(kSoft2));
}

TEST_F(GamePadTest, ALinkCaptionTurnsTheFirstSoftKeyIntoTheLinkKey) {
    startFullPad();
    // The link key has id 2 but the mask of the first soft key, and it replaces key 0 instead of
    // joining it. The third caption is in half-width katakana and has to match as it stands.
    for (const char* caption : {"site", "web", "ｻｲﾄ"}) {
        hooks.formManager()->getCurrentForm()->setSoftLabels(String(caption), String(""));
        frame();
        EXPECT_NE(pad()->findComponent(2, kSoft1), nullptr) << caption;
        EXPECT_EQ(pad()->findComponent(0), nullptr) << caption;
        EXPECT_TRUE(drew({432, 53, 52, 12})) << "the link label outside Japanese";
    }
    hooks.formManager()->getCurrentForm()->setSoftLabels(String("sites"), String(""));
    frame();
    EXPECT_EQ(pad()->findComponent(2), nullptr) << "only exact captions";
}

TEST_F(GamePadTest, ArrowKeysStayDownWhileTouchedAndSoftKeysTapOnceOnRelease) {
    startFullPad();
    hooks.formManager()->getCurrentForm()->setSoftLabels(String("a"), String("b"));
    frame();
    // The up key's picture is at (104, 320): the keypad starts below the view.
    touch(0, 160, 340);
    frame();
    EXPECT_EQ(canvas()->getHeldKeys(), 1 << 17);
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_TRUE(canvas()->isKeyDown(1 << 17));
    touch(3, 160, 300); // off the key, into the view
    frame();
    EXPECT_EQ(canvas()->getHeldKeys(), 0) << "leaving the key ends the press";
    touch(1, 160, 300);
    frame();

    touch(0, 160, 340);
    frame();
    ASSERT_EQ(canvas()->getHeldKeys(), 1 << 17);
    // The layout changes while the finger is still down, so no release ever reaches the arrow key.
    // Its bit has to be cleared because the key is no longer there, or it would stay held.
    hooks.settings[18] = 1; // the compact strip has no arrow keys
    frame();
    frame();
    EXPECT_EQ(pad()->getMode(), 1);
    EXPECT_EQ(canvas()->getHeldKeys(), 0) << "a key that is no longer painted is let go";
    touch(1, 160, 340);
    frame();
    // Back to the full pad for the soft keys. The finger was lifted before this, so the next press
    // starts afresh.
    hooks.settings[18] = 0;
    frame();

    // The first soft key at (5, 327).
    touch(0, 40, 340);
    frame();
    for (int i = 0; i < 4; ++i)
        frame();
    EXPECT_FALSE(canvas()->isKeyDown(kSoft1)) << "nothing while the finger is down";
    touch(1, 40, 340);
    frame();
    // The tap appears in the frame that handles the release and is gone in the next one, unlike an
    // arrow key, which is held from press to release.
    EXPECT_TRUE(canvas()->isKeyPressed(kSoft1));
    EXPECT_EQ(TouchEffectManager::getInstance()->size(), 1) << "the click starts an effect over the key";
    frame();
    EXPECT_FALSE(canvas()->isKeyDown(kSoft1)) << "down for one latch";

    // Press, slide off and release, with a frame after each step so that the pad sees the slide
    // before the finger goes up.
    touch(0, 40, 340);
    frame();
    touch(3, 160, 200);
    frame();
    touch(1, 160, 200);
    frame();
    frame();
    EXPECT_FALSE(canvas()->isKeyDown(kSoft1)) << "a finger that slides off produces nothing";
}

TEST_F(GamePadTest, TheFullPadHasNoKeyOfIndexesEightToElevenNorOfCodeTwo) {
    startFullPad();
    for (int i = 0; i < pad()->getComponentCount(); ++i) {
        const TouchComponent* key = pad()->getComponent(i);
        EXPECT_TRUE(key->id < 8 || key->id > 11) << key->id;
        EXPECT_NE(key->sub, 1 << 2) << key->id;
    }
    // Where the round key of other pads sits, right of the arrows.
    touch(0, 297, 397);
    frame();
    touch(1, 297, 397);
    frame();
    EXPECT_FALSE(canvas()->isKeyPressed(1 << 2));
    EXPECT_FALSE(drew({440, 82, 38, 38}));
}

TEST_F(GamePadTest, TheModeKeysSaveTheChoiceOnlyWhereTheSettingsHaveItsSlot) {
    for (bool withSlot : {false, true}) {
        // The second round needs a pad of its own: the shared instances are dropped and the
        // pointers to the old objects cleared before start() builds them again.
        instancePool.removeAllElements();
        hooks.boot = nullptr;
        hooks.forms = nullptr;
        hooks.systemLoaded = withSlot;
        hooks.settings = withSlot ? std::vector<int>(19, 0) : std::vector<int>{};
        setStatusBarMode(0);
        start();
        frame();
        ASSERT_EQ(pad()->getMode(), 0) << "nothing saved: the layout takes the full pad";
        TouchComponent* key = pad()->findComponent(13);
        ASSERT_NE(key, nullptr) << withSlot;
        // Starting up may log as well, and only what the click causes is to be compared. With a
        // slot the value is written first and saved after it; with empty settings the mode still
        // changes, but nothing is logged.
        hooks.log.clear();
        TouchEvent click(5, key);
        pad()->handleEvent(click);
        EXPECT_EQ(pad()->getMode(), 1);
        EXPECT_EQ(joined(hooks.log), withSlot ? "setting 18=1, saveSystem" : "") << withSlot;
    }
}

TEST_F(GamePadTest, TheBatteryIconAndTheClockPickTheirRegions) {
    // The numbers fit 36 + percent * 14 / 100 in whole numbers: 50 gives 36 + 7 = 43, and 99 gives
    // 36 + 13 = 49, so the last picture is kept for a full 100.
    for (auto [percent, region] : {std::pair{100, 50}, {99, 49}, {50, 43}, {0, 36}})
        EXPECT_EQ(GamePad::batteryRegion(percent), region) << percent;
    start();
    frame();
    struct Case {
        long long millis;
        // A digit d lies at x = 2 + 10 * d in the picture. In each pair the units come before the
        // tens, so 23:59 is drawn as 3, 2, 9, 5. The hour drops a leading zero and the minutes
        // keep theirs, so 9:05 is 9, 5, 0.
        std::vector<int> digits; // the source x of each digit drawn, in order
    };
    const Case cases[] = {
        {(9 * 60 + 5) * 60000LL, {2 + 90, 2 + 50, 2 + 0}},            // 9:05: no tens digit
        {(23 * 60 + 59) * 60000LL, {2 + 30, 2 + 20, 2 + 90, 2 + 50}}, // 23:59
    };
    for (const Case& c : cases) {
        setClock([&] { return c.millis; });
        // Each case needs an empty recording, or the digits of the case before would be counted
        // again.
        Graphics* g = canvas()->beginGraphics();
        pad()->drawClock(g, 100, 10);
        std::vector<int> digits;
        for (const auto& q : quads())
            if (q[1] == 1 && q[2] == 8) digits.push_back(q[0]);
        EXPECT_EQ(digits, c.digits);
        EXPECT_TRUE(drew({102, 1, 3, 10})) << "the colon";
    }
    // The clock in use refers to an element of cases, which ends with this test, so it must not
    // stay installed.
    setClock({});
}

TEST_F(GamePadTest, PicturesOfAnotherSizeAreCutInTheirOwnPixels) {
    // The scale is stored doubled so that 1.5 fits in an int: 4 makes a picture 1024 wide and 3
    // one of 768, against the plain 512. Region 4 is 1, 161, 73, 37 at scale 1. Twice that is 2,
    // 322, 146, 74, and at 1.5 the halves round up: 241.5 becomes 242 and 55.5 becomes 56.
    for (auto [scaleTimesTwo, expected] :
         {std::pair{4, std::array<int, 4>{2, 322, 146, 74}}, {3, std::array<int, 4>{2, 242, 110, 56}}}) {
        auto pictures = systemPictures();
        pictures[0] = {"keypad01.png", pngBytes(picture(512 * scaleTimesTwo / 2, 512, 0x808080FFu))};
        std::unique_ptr<JarInflater> pack(new JarInflater(byteArray(buildPack(pictures))));
        GamePad::loadImages(pack.get());
        Graphics* g = canvas()->beginGraphics();
        pad()->drawRegion(g, 0, 0, 4);
        ASSERT_FALSE(quads().empty());
        EXPECT_EQ(quads().back(), expected) << "k = " << scaleTimesTwo / 2.0;
    }
}

// The side layout's corners and soft keys keep within the margins the forms
// leave the pad at each side (GameView::getPadMargin, 82 units): no panel a
// form draws within the narrowed view lies under them.
TEST_F(GamePadTest, TheSideLayoutKeepsWithinThePadMargins) {
    hooks.systemLoaded = true;
    // Index 18 holds 0 here, and the wide screen still leads to mode 2, so the saved full pad
    // gives way to the side layout.
    hooks.settings = std::vector<int>(19, 0);
    facts->setScreenSize(480, 320);
    facts->setOrientation(1);
    start();
    hooks.formManager()->getCurrentForm()->setSoftLabels(String("戻る"), String("OK"));
    frame();
    ASSERT_EQ(pad()->getMode(), 2);
    GLRender* r = canvas()->getScreenRender();
    int keyPictures = 0;
    for (int layer = 0; layer < GLRender::kLayers; ++layer)
        for (int i = 0; i < r->getCommandCount(layer); ++i) {
            RenderObj* c = r->getCommand(layer, i);
            // Only textures whose name starts with "keypad" count, since rfind() with position 0
            // looks nowhere but at the start. Whatever else the frame draws may lie anywhere.
            if (c->kind != RenderObj::kQuad || c->texture == nullptr ||
                c->texture->getName().text.rfind("keypad", 0) != 0)
                continue;
            ++keyPictures;
            EXPECT_TRUE(c->x + c->w <= 82 || c->x >= 480 - 82) << c->x << " + " << c->w;
        }
    // Without a least number the loop would also pass when no key is drawn at all.
    EXPECT_GE(keyPictures, 4) << "both corners and both soft keys";
}

} // namespace
} // namespace enginetest
