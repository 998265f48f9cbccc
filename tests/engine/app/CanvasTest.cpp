/*
 * Drives the canvas singleton and reads back what it did through its getters, the recorded render
 * commands and small recording helpers. Touches travel from the canvas to an attached manager and
 * on to its surfaces, while drawing goes through one screen context that is reused from frame to
 * frame. The canvas is reached through a shared getter, so a test that attaches an object of its
 * own detaches it before that object goes.
 */
#include <gtest/gtest.h>

#include "engine/EngineFakes.h"
#include "engine/app/Canvas.h"
#include "engine/gl/GLRender.h"
#include "engine/graphics/Graphics.h"
#include "engine/touch/TouchBench.h"
#include "platform/UrlOpener.h"

namespace enginetest {
namespace {

class CanvasTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        canvas = Canvas::getInstance();
    }
    Canvas* canvas = nullptr;
};

TEST_F(CanvasTest, TouchesReachTheSurfacesLastFirstOnlyOnceAManagerIsAttached) {
    TestManager manager;
    std::vector<std::string> order;
    // Logs its name with the record's touch count before passing the touch on; both surfaces write
    // to one list, so the list shows the order between them.
    struct Named : SurfaceBase {
        void handleMotion(const TouchRecord& r) override {
            order->push_back(name + " " + std::to_string(r.count));
            SurfaceBase::handleMotion(r);
        }
        std::vector<std::string>* order = nullptr;
        std::string name;
    };
    auto* view = new Named;
    auto* pad = new Named;
    view->order = pad->order = &order;
    view->name = "view";
    pad->name = "pad";
    manager.add(view);
    manager.add(pad);
    TouchRecord record;
    // Two touches go into one record, so a surface reached once logs the count 2 in a single
    // entry.
    record.add(0, 5, 6);
    record.add(0, 7, 8);
    canvas->dispatchTouch(record);
    EXPECT_TRUE(order.empty()) << "dropped without a manager";
    canvas->setSurfaceManager(&manager);
    canvas->dispatchTouch(record);
    EXPECT_EQ(order, (std::vector<std::string>{"pad 2", "view 2"}));
    // The manager lives on this test's stack, so the canvas has to let go of its pointer before
    // the test returns.
    canvas->setSurfaceManager(nullptr);
}

TEST_F(CanvasTest, TheScreenContextIsMadeOnceAndPreparedEveryFrame) {
    Graphics* g = canvas->beginGraphics();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->getRenderer(), canvas->getScreenRender());
    // The origin and the fill each leave a trace, an origin of 10 and one recorded command, which
    // tells a reset from a call that changed nothing.
    g->setOrigin(10, 10);
    g->fillRect(0, 0, 5, 5);
    EXPECT_EQ(canvas->beginGraphics(nullptr), nullptr) << "the screen context exists already";
    EXPECT_EQ(g->getOriginX(), 10) << "and nothing was reset";
    EXPECT_EQ(canvas->getScreenRender()->getCommandCount(0), 1);
    EXPECT_EQ(canvas->beginGraphics(), g);
    EXPECT_EQ(g->getOriginX(), 0);
    EXPECT_EQ(canvas->getScreenRender()->getCommandCount(0), 0);
}

TEST_F(CanvasTest, CaptionsAnnouncedInAFrameShowFromTheNextPaintPhase) {
    canvas->setSoftLabels(String("a"), String("b"));
    // This second pair replaces the first before it was applied, so "a" and "b" never show.
    canvas->setSoftLabels(String("戻る"), String(""));
    EXPECT_EQ(canvas->getSoftLabel1().text, "");
    canvas->applySoftLabels();
    EXPECT_EQ(canvas->getSoftLabel1().text, "戻る");
    EXPECT_EQ(canvas->getSoftLabel2().text, "");
}

TEST_F(CanvasTest, TheHeightLosesTheStatusBarOnlyWhileItShowsAndTheHostIsNotFullScreen) {
    // In mode 1 the bar takes 20 of the 480 rows, which leaves 460; going full screen switches to
    // mode 2 and gives the 20 rows back.
    setStatusBarMode(1);
    EXPECT_EQ(canvas->getWidth(), 320);
    EXPECT_EQ(canvas->getHeight(), 460);
    EXPECT_EQ(canvas->getStatusBarHeight(), 20);
    canvas->setFullScreen(true);
    EXPECT_EQ(getStatusBarMode(), 2);
    EXPECT_EQ(canvas->getHeight(), 480);
    canvas->setFullScreen(false);
    EXPECT_EQ(getStatusBarMode(), 1);
    EXPECT_EQ(canvas->getHeight(), 460);
}

TEST_F(CanvasTest, TheBackgroundColourFillsBackgrounds) {
    canvas->setBackgroundColor(0xFFFFFF);
    Graphics* g = canvas->beginGraphics();
    g->fillBackground(0, 0, 10, 10);
    EXPECT_EQ(canvas->getScreenRender()->getCommand(0, 0)->colour, 0xFFFFFF);
}

TEST_F(CanvasTest, UrlsGoToTheInstalledOpener) {
    openUrl(String("https://example.org/a")); // nothing without an opener
    platform::RecordingUrlOpener opener(false);
    setUrlOpener(&opener);
    openUrl(String("https://example.org/b"));
    // The opener is a local object, so it is uninstalled before it goes out of scope.
    setUrlOpener(nullptr);
    EXPECT_EQ(opener.urls(), (std::vector<std::string>{"https://example.org/b"}));
}

} // namespace
} // namespace enginetest
