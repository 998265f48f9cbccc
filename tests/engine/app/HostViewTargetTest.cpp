/*
 * Runs the main view over a headless host and checks the result in GL state, in pixels read back
 * and in the screenshots written. A red fill marks the frame, so a later read shows whether a tick
 * redrew it, and the screenshot writer counts presents of one chosen frame number. The view drives
 * the target, which draws into the host's frame and resizes it when the view turns.
 */
#include <gtest/gtest.h>

#include <optional>

#include "core/BundleFiles.h"
#include "core/PackBuilder.h"
#include "core/TempDir.h"
#include "engine/EngineFakes.h"
#include "engine/app/Main.h"
#include "engine/app/MainView.h"
#include "platform/GL.h"
#include "platform/Host.h"
#include "platform/Screenshots.h"

namespace enginetest {
namespace {

using namespace platform::gl;

// The GL view over a real headless host.
class HostViewTargetTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        host = platform::createHeadlessHost({}, error);
        ASSERT_NE(host, nullptr) << error;
        shots.emplace(bundle.path() + "/shot-%d.png", 1000000);
        host->setScreenshotWriter(&*shots);
        host->setFrameNumber(1); // a frame the writer skips
        writeStartBundle(bundle);
        setBundleRoot(bundle.path());
    }
    void TearDown() override {
        // The host is null if SetUp stopped at its assertion. The writer is detached here because
        // `shots` is declared after `host` and so is destroyed before it.
        if (host) host->setScreenshotWriter(nullptr);
        setBundleRoot("");
        EngineTest::TearDown();
    }
    // Paints the whole frame red; the scissor test goes off first, since a clip rectangle left by
    // earlier drawing would limit the clear.
    void fillRed() {
        host->makeCurrent();
        glBindFramebufferOES(GL_FRAMEBUFFER_OES, host->frameFramebuffer());
        glDisable(GL_SCISSOR_TEST);
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    TempDir bundle;
    FakeHooks hooks;
    std::unique_ptr<platform::Host> host;
    // Keeps only the presents of frame 1000000.
    std::optional<platform::ScreenshotWriter> shots;
};

TEST_F(HostViewTargetTest, AFrameStartsOpaqueBlackWithYGrowingDownwards) {
    HostViewTarget target(*host);
    MainView view(target);
    fillRed();
    target.beginFrame(320, 480);
    // GL stores matrices by column, so item 5 scales y and item 13 shifts it: y = 0 maps to 1, the
    // top, and y = 480 to -480 * 2 / 480 + 1 = -1, the bottom.
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    EXPECT_FLOAT_EQ(projection[5], -2.0f / 480.0f) << "y grows downwards";
    EXPECT_FLOAT_EQ(projection[13], 1.0f);
    EXPECT_FLOAT_EQ(projection[0], 2.0f / 320.0f);
    platform::RgbaImage frame = host->readFrame();
    EXPECT_EQ(frame.rgba(0, 0), 0x000000FFu);
    EXPECT_EQ(frame.rgba(319, 479), 0x000000FFu);
}

TEST_F(HostViewTargetTest, ASuspendedTickLeavesTheFrameAloneAndPresentsNothing) {
    HostViewTarget target(*host);
    MainView view(target);
    // The first tick brings the game up, so the suspended tick below meets a running game; its
    // present falls in frame 1, which is not written.
    view.mainLoop();
    ASSERT_EQ(Main::getInstance()->initState, 1);
    Main::getInstance()->suspended = true;
    fillRed();
    host->setFrameNumber(1000000); // a frame the writer keeps
    view.mainLoop();
    EXPECT_EQ(host->readFrame().rgba(160, 240), 0xFF0000FFu);
    EXPECT_TRUE(shots->written().empty());
    Main::getInstance()->suspended = false;
    // The frame number is still 1000000, so this one tick must both turn the red pixel black and
    // write the single screenshot.
    view.mainLoop();
    EXPECT_EQ(host->readFrame().rgba(160, 240), 0x000000FFu);
    EXPECT_EQ(shots->written().size(), 1u);
}

TEST_F(HostViewTargetTest, TurningTheViewRemakesTheFrameTargetAtTheNewSize) {
    HostViewTarget target(*host);
    MainView view(target);
    view.rotate(90);
    EXPECT_EQ(host->width(), 480);
    EXPECT_EQ(host->height(), 320);
    // The host already has its new size after rotate(); the engine's screen size and the GL
    // viewport are checked after this call.
    view.layoutSubviews();
    EXPECT_EQ(getScreenWidth(), 480);
    EXPECT_EQ(getScreenHeight(), 320);
    // GL returns x, y, width and height in that order, so items 2 and 3 hold the size.
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 480);
    EXPECT_EQ(viewport[3], 320);
}

} // namespace
} // namespace enginetest
