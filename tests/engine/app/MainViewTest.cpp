/*
 * These tests drive a MainView by hand against a recording frame target and compare what it logs
 * with an expected sequence of calls. The fixture shares one log between the target and the tests,
 * a second one in the hooks for what the forms do, and a list of the touch records that reach the
 * Canvas. A test usually calls start() first, which spends the tick that brings the game up and
 * empties the call log, so that later expectations begin with an ordinary frame.
 */
#include <gtest/gtest.h>

#include "core/BundleFiles.h"
#include "core/PackBuilder.h"
#include "core/Probe.h"
#include "core/TempDir.h"
#include "engine/EngineFakes.h"
#include "engine/app/Canvas.h"
#include "engine/app/Main.h"
#include "engine/app/MainView.h"

namespace enginetest {
namespace {

class MainViewTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The bundle is written and made the root before the view is built, so that the start
        // files are in place by the time the game comes up.
        writeStartBundle(bundle);
        setBundleRoot(bundle.path());
        target.onResize = [this] {
            // The target can report a resize while the MainView constructor is still running, when
            // `view` is still null; the check skips the layout then.
            if (view) view->layoutSubviews();
        };
        view = std::make_unique<MainView>(target);
        Canvas::getInstance()->setTouchTap([this](const TouchRecord& r) { touches.push_back(r); });
    }
    void TearDown() override {
        setBundleRoot("");
        EngineTest::TearDown();
    }
    // The first tick: the game comes up.
    void start() {
        view->mainLoop();
        log.clear();
    }

    TempDir bundle;
    FakeHooks hooks;
    // The order of these members matters: `target` takes a reference to `log`, and `view` is built
    // on `target`, so reverse destruction removes the view first, then the target, then the log.
    Log log;
    RecordingTarget target{log};
    std::unique_ptr<MainView> view;
    std::vector<TouchRecord> touches;
};

TEST_F(MainViewTest, TheViewIsSetUpForTheScreenOfItsOrientation) {
    EXPECT_EQ(joined(log), "setViewSize 320x480, initView, layout");
    EXPECT_EQ(getScreenWidth(), 320);
    EXPECT_EQ(getScreenHeight(), 480);
    // The target now offers 480x320 but reports itself incomplete, so createFramebuffer() must
    // fail before it takes over the new size.
    target.complete = false;
    target.w = 480;
    target.h = 320;
    EXPECT_FALSE(view->createFramebuffer());
    EXPECT_EQ(getScreenWidth(), 320) << "an incomplete frame target keeps the old screen size";
}

TEST_F(MainViewTest, ATickClearsRunsTheFrameAndPresents) {
    view->mainLoop();
    EXPECT_EQ(Main::getInstance()->initState, 1);
    EXPECT_EQ(joined(log), "setViewSize 320x480, initView, layout, beginFrame 320x480, present");
    EXPECT_EQ(facts->systemStatusBarHidden(), false);
    log.clear();
    view->mainLoop();
    EXPECT_EQ(joined(log), "beginFrame 320x480, present");
    // Two ticks give one init, one update and one paint: the first tick brings the game up without
    // running the form, and the second does all three steps.
    EXPECT_EQ(joined(hooks.formLog), "boot init, boot update, boot paint");
}

TEST_F(MainViewTest, ATickWhileSuspendedIssuesNoGlCallAndNoPresent) {
    start();
    Main::getInstance()->suspended = true;
    view->mainLoop();
    view->mainLoop();
    EXPECT_TRUE(log.empty()) << joined(log);
    EXPECT_TRUE(hooks.formLog.empty());
}

TEST_F(MainViewTest, TheTextEntryHandshakeTakesOneStepPerFrame) {
    start();
    int opened = 0;
    int closed = 0;
    view->setKeyboardHandlers([&] { ++opened; }, [&] { ++closed; });
    // The request keeps a pointer to `name` and the result is written through it frames later, so
    // the string has to outlive the whole handshake.
    String name("old");
    Main* app = Main::getInstance();
    hooks.boot->onUpdate = [&] {
        // The `opened == 0` part keeps the form from asking again once the entry has closed and
        // the request is gone.
        if (!app->isTextInputRequested() && opened == 0) {
            String text("ABC\b");
            app->requestTextInput(String("マシンの名前"), text, 7, &name);
        }
    };
    view->mainLoop(); // the request is made during this frame
    EXPECT_EQ(app->textInputState, 0);
    view->mainLoop();
    EXPECT_EQ(app->textInputState, 1);
    EXPECT_EQ(opened, 0);
    hooks.formLog.clear();
    view->mainLoop();
    EXPECT_EQ(app->textInputState, 2);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(joined(hooks.formLog), "boot paint") << "the top form waits while the entry is open";
    // The test plays the keyboard's part here: it stores the result and sets state 3, and the next
    // tick calls the close handler, copies the text to `name` and returns to state 0.
    app->textInputResult = "XYZ\b";
    app->textInputState = 3;
    view->mainLoop();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(app->textInputState, 0);
    EXPECT_EQ(name.text, "XYZ\b");
    EXPECT_FALSE(app->isTextInputRequested());

    // Back leaves the target as it was.
    String kept("kept");
    String text("t");
    app->requestTextInput(String("t"), text, 7, &kept);
    // State 3 is set without a new result, which stands for Back; the steps through states 1 and 2
    // are skipped, and the close handler still runs.
    app->textInputState = 3;
    view->mainLoop();
    EXPECT_EQ(kept.text, "kept");
    EXPECT_EQ(closed, 2);
}

TEST_F(MainViewTest, TouchesBecomeRecordsOfAtMostFivePoints) {
    // Point i is (10i, 20i + 0.5), so the fifth is (40, 80.5) and the sixth, (50, 100.5), must be
    // dropped. The half also shows that positions are not rounded.
    std::vector<MainView::Point> six;
    for (int i = 0; i < 6; ++i)
        six.push_back({10.0f * i, 20.0f * i + 0.5f});
    view->touchesBegan(six);
    ASSERT_EQ(touches.size(), 1u);
    // `r` refers into `touches`, so it may be read only until the next touch call, whose push_back
    // can move the elements.
    const TouchRecord& r = touches[0];
    EXPECT_EQ(r.count, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(r.actions[i], 0);
        EXPECT_EQ(r.indexes[i], i);
        EXPECT_EQ(r.xPositions[i], 10.0f * i);
        EXPECT_EQ(r.yPositions[i], 20.0f * i + 0.5f);
    }
    view->touchesMoved({{1, 2}});
    view->touchesEnded({{3, 4}});
    view->touchesCancelled();
    platform::TouchRecord fromPlatform;
    fromPlatform.add(2, 50, 60);
    view->touch(fromPlatform);
    ASSERT_EQ(touches.size(), 5u);
    // The action codes seen here are 0 for began, 1 for ended, 2 for cancelled and 3 for moved.
    EXPECT_EQ(touches[1].actions[0], 3);
    EXPECT_EQ(touches[2].actions[0], 1);
    // Records 3 and 4 are the view's own cancel and the platform's; a cancel carries no position,
    // so the platform's (50, 60) arrives as (0, 0).
    for (int i : {3, 4}) {
        EXPECT_EQ(touches[i].count, 1);
        EXPECT_EQ(touches[i].actions[0], 2);
        EXPECT_EQ(touches[i].xPositions[0], 0.0f);
        EXPECT_EQ(touches[i].yPositions[0], 0.0f);
    }
}

TEST_F(MainViewTest, NoTouchReachesTheGameDuringARotation) {
    start();
    // The value -1 lifts the fixed orientation; without it shouldAutorotate() would refuse.
    IApplication::setFixedOrientation(-1);
    ASSERT_TRUE(view->shouldAutorotate(1));
    view->willRotate();
    view->touchesBegan({{1, 1}});
    view->touchesCancelled();
    EXPECT_TRUE(touches.empty());
    view->didRotate();
    view->touchesBegan({{1, 1}});
    EXPECT_EQ(touches.size(), 1u);
}

TEST_F(MainViewTest, AForcedOrientationTurnsTheViewAfterTheFrame) {
    start();
    forcedOrientation = 1;
    view->mainLoop();
    // The frame is still drawn and presented at 320x480; the resize follows it, so a frame never
    // changes size halfway.
    EXPECT_EQ(joined(log), "beginFrame 320x480, present, setViewSize 480x320, layout");
    EXPECT_EQ(getOrientation(), 1);
    EXPECT_EQ(getStatusBarMode(), 2) << "landscape hides the status bar";
    EXPECT_TRUE(facts->systemStatusBarHidden());
    EXPECT_EQ(forcedOrientation, -1);
    EXPECT_EQ(getScreenWidth(), 480);
    log.clear();
    view->mainLoop();
    EXPECT_EQ(joined(log), "beginFrame 480x320, present");
}

TEST_F(MainViewTest, TheStatusBarRuleFollowsOrientationAndPadMode) {
    EXPECT_EQ(statusBarModeFor(0, 1), 1);
    EXPECT_EQ(statusBarModeFor(2, 1), 1);
    EXPECT_EQ(statusBarModeFor(0, 0), 2);
    EXPECT_EQ(statusBarModeFor(1, 1), 2);
    EXPECT_EQ(statusBarModeFor(3, 0), 2);
    // 7 is no orientation at all and falls back to mode 1, even with pad mode 0, which hides the
    // bar in portrait.
    EXPECT_EQ(statusBarModeFor(7, 0), 1);
    view->rotate(90);
    view->rotate(180);
    view->rotate(270);
    EXPECT_EQ(joined(log), "setViewSize 320x480, initView, layout, setViewSize 480x320, layout, "
                           "setViewSize 320x480, layout, setViewSize 480x320, layout");
}

TEST_F(MainViewTest, TheDeviceTurnsTheGameOnlyWhenItMay) {
    EXPECT_FALSE(view->shouldAutorotate(1)) << "before the first frame";
    start();
    EXPECT_FALSE(view->shouldAutorotate(1)) << "automatic rotation is off";
    IApplication::setFixedOrientation(-1);
    newerDevice = false;
    EXPECT_FALSE(view->shouldAutorotate(1)) << "a first-generation device";
    newerDevice = true;
    EXPECT_TRUE(view->shouldAutorotate(3));
    EXPECT_EQ(getOrientation(), 3);
    // Agreeing to turn changes the orientation but does not touch the view's size, hence the empty
    // log.
    EXPECT_TRUE(log.empty());

    // While an orientation is pending, the answer for another one is still true but leaves it
    // pending; the matching one clears it and resizes the view.
    pendingAutoOrientation = 1;
    EXPECT_TRUE(view->shouldAutorotate(2));
    EXPECT_EQ(pendingAutoOrientation, 1);
    EXPECT_TRUE(view->shouldAutorotate(1));
    EXPECT_EQ(pendingAutoOrientation, -1);
    EXPECT_EQ(joined(log), "setViewSize 480x320, layout");
    EXPECT_EQ(getOrientation(), 1);

    view->willRotate();
    EXPECT_EQ(getStatusBarMode(), 2);
    // The orientation changes between the two calls, so mode 1 afterwards shows that didRotate()
    // works the mode out afresh.
    facts->setOrientation(0);
    view->didRotate();
    EXPECT_EQ(getStatusBarMode(), 1) << "portrait with the compact pad shows the bar";
}

TEST_F(MainViewTest, TheSingletonsGoWhileTheContextIsCurrent) {
    start();
    ProbeLog probes;
    // The witness writes to the same log as the target, which puts its deletion in order with
    // makeCurrent.
    struct Witness : Probe {
        Witness(ProbeLog& l, Log& calls) : Probe(l, 1), calls(calls) {}
        ~Witness() override { calls.push_back("singleton deleted"); }
        Log& calls;
    };
    instancePool.addElement(new Witness(probes, log));
    view->dealloc();
    EXPECT_EQ(joined(log), "makeCurrent, singleton deleted");
    EXPECT_EQ(instancePool.size(), 0);
    // Passing false asks for the instance without creating one, so null proves that it is gone.
    EXPECT_EQ(Main::getInstance(false), nullptr);
    EXPECT_EQ(Canvas::getInstance(false), nullptr);
}

} // namespace
} // namespace enginetest
