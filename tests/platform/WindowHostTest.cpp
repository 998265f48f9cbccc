/*
 * Tests the real window host on a virtual X screen, in two stages. The WindowHost test starts this
 * same program again under xvfb-run, limited to the WindowHostInXvfb tests, and passes the path of
 * a marker file in an environment variable. Those inner tests paint a known picture, present it
 * and compare screenshots pixel by pixel; each that does not fail writes the marker. The outer
 * test then checks both the exit status and the marker. In an ordinary run the variable is unset
 * and the inner tests skip themselves.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "RecordingListener.h"
#include "platform/GL.h"
#include "platform/Host.h"
#include "platform/Png.h"
#include "platform/UrlOpener.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using namespace platform::gl;

// Its presence tells the inner tests that they run on the virtual display; its value is the path
// of the marker file.
constexpr const char* kInsideVariable = "PITWALL_WINDOW_TEST_MARKER";

// Runs a program found on PATH and waits for it; its exit status, or -1.
int run(const std::vector<std::string>& argv) {
    pid_t pid = 0;
    if (posixSpawnp(argv, &pid) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    // A child killed by a signal has no exit status and gives -1, so it can't pass for a success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Tries each folder of PATH for an executable of that name. For "/a:/b" the start moves from 0 to
// 3 and then to 6, past the length of 5, which ends the loop.
bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    size_t at = 0;
    // "Less or equal" also lets an empty last entry through, as in "/a:"; the candidate is then
    // relative to the working directory, which is what an empty PATH entry means.
    while (at <= dirs.size()) {
        size_t end = dirs.find(':', at);
        if (end == std::string::npos) end = dirs.size();
        fs::path candidate = fs::path(dirs.substr(at, end - at)) / program;
        if (::access(candidate.c_str(), X_OK) == 0) return true;
        at = end + 1;
    }
    return false;
}

TEST(WindowHost, OpensUnderAVirtualDisplayAndShowsTheFrame) {
    if (!onPath("xvfb-run"))
        GTEST_SKIP() << "xvfb-run is not installed: the window test needs a virtual X server";
    if (!onPath("import"))
        GTEST_SKIP() << "ImageMagick's import is not installed: the window test cannot take screenshots";
    fs::path marker = fs::temp_directory_path() / ("pw-window-" + std::to_string(::getpid()));
    // A file left by an earlier process with the same id would otherwise count as this run's
    // result.
    fs::remove(marker);
    ::setenv(kInsideVariable, marker.c_str(), 1);
    // The option -a picks a free display number. The screen size must stay 640x480, since the
    // pixel positions in the tests below are worked out for it.
    int status = run({"xvfb-run", "-a", "-s", "-screen 0 640x480x24",
                      fs::read_symlink("/proc/self/exe").string(), "--gtest_filter=WindowHostInXvfb.*"});
    ::unsetenv(kInsideVariable);
    EXPECT_EQ(status, 0);
    std::ifstream in(marker);
    std::string passed;
    std::getline(in, passed);
    // The exit status alone is not enough: GoogleTest also returns 0 when the filter matches
    // nothing or when every test was skipped.
    EXPECT_EQ(passed, "passed") << "the tests inside the virtual display did not run to the end";
    fs::remove(marker);
}

// The tests below run inside xvfb-run, started by the test above.
class WindowHostInXvfb : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* marker = std::getenv(kInsideVariable);
        // Skipping leaves SetUp at once, but TearDown still runs, with host_ null and marker_
        // empty.
        if (marker == nullptr)
            GTEST_SKIP() << "runs inside xvfb-run, from WindowHost.OpensUnderAVirtualDisplayAndShowsTheFrame";
        marker_ = marker;
        shot_ = marker_ + ".png";
        HostConfig config;
        config.windowWidth = 640; // the whole screen, so that the window sits at (0, 0)
        config.windowHeight = 480;
        std::string error;
        host_ = createWindowHost(config, error);
        ASSERT_NE(host_, nullptr) << error;
        host_->setListener(&listener_);
    }

    void TearDown() override {
        // The host goes first because it was given the address of listener_, a member declared
        // later and therefore destroyed earlier than host_.
        host_.reset();
        fs::remove(shot_);
        // One test that gets through is enough to write the marker; a failure in another shows in
        // the exit status.
        if (!marker_.empty() && !HasFailure()) std::ofstream(marker_) << "passed\n";
    }

    // Red frame with its top ten rows green.
    void paint() {
        host_->makeCurrent();
        glBindFramebufferOES(GL_FRAMEBUFFER_OES, host_->frameFramebuffer());
        glViewport(0, 0, host_->width(), host_->height());
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        // GL counts rows from the bottom, so the top ten rows of a 480-high frame start at y 470.
        glScissor(0, host_->height() - 10, host_->width(), 10);
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // Left on, the scissor would confine the next red clear to the strip.
        glDisable(GL_SCISSOR_TEST);
    }

    // Presents until a screenshot of the screen shows `colour` at (x, y); the window may
    // take a moment to be mapped. Returns the last screenshot.
    RgbaImage showAndCapture(int x, int y, uint32_t colour) {
        RgbaImage screen;
        // Fifty rounds with 100 ms pauses give the window at least five seconds. When they run
        // out, the last screenshot is returned all the same and the caller's checks fail on it.
        for (int attempt = 0; attempt < 50; ++attempt) {
            paint();
            host_->present();
            host_->pollEvents();
            std::string error;
            // PNG32 makes ImageMagick write plain RGBA, where a picture of few colours could
            // otherwise become a palette image. The size is compared before the pixel is read, so
            // the position lies inside the image.
            if (run({"import", "-window", "root", "PNG32:" + shot_}) == 0 && readPng(shot_, screen, error) &&
                screen.width == 640 && screen.height == 480 && screen.rgba(x, y) == colour) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return screen;
    }

    std::string marker_;
    std::string shot_;
    std::unique_ptr<Host> host_;
    testing::RecordingListener listener_;
};

TEST_F(WindowHostInXvfb, ShowsTheLogicalFrameLetterboxedAndReadsItBack) {
    EXPECT_FALSE(host_->isHeadless());
    EXPECT_NE(host_->frameFramebuffer(), 0u);
    std::string version(reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    EXPECT_TRUE(version.starts_with("OpenGL ES-CM 1.1")) << version;

    paint();
    RgbaImage frame = host_->readFrame();
    ASSERT_EQ(frame.width, 320);
    ASSERT_EQ(frame.height, 480);
    // Row 0 of the image is the top of the frame, though GL has the strip at y 470 to 479. Colours
    // read as red, green, blue, alpha from the highest byte down.
    EXPECT_EQ(frame.rgba(0, 0), 0x00ff00ffu);
    EXPECT_EQ(frame.rgba(160, 240), 0xff0000ffu);

    // 320x480 in 640x480: scale 1, bars of 160 on the left and right.
    RgbaImage screen = showAndCapture(320, 240, 0xff0000ffu);
    ASSERT_EQ(screen.width, 640);
    EXPECT_EQ(screen.rgba(320, 240), 0xff0000ffu);
    // The frame covers x 160 to 479, so 161 and 478 lie one pixel inside its edges.
    EXPECT_EQ(screen.rgba(161, 240), 0xff0000ffu);
    EXPECT_EQ(screen.rgba(478, 240), 0xff0000ffu);
    EXPECT_EQ(screen.rgba(320, 2), 0x00ff00ffu); // the frame's top is at the window's top
    EXPECT_EQ(screen.rgba(50, 240), 0x000000ffu);
    EXPECT_EQ(screen.rgba(600, 240), 0x000000ffu);
}

TEST_F(WindowHostInXvfb, RotationTurnsTheFrameTarget) {
    host_->rotateDevice(1);
    // The listener is asked first, and it learns the new size before it is told that the turn is
    // done.
    EXPECT_EQ(listener_.calls, (std::vector<std::string>{"should 1", "will 1", "resize 480x320", "did 1"}));
    ASSERT_EQ(host_->width(), 480);
    paint();
    RgbaImage frame = host_->readFrame();
    EXPECT_EQ(frame.width, 480);
    // The last pixel of a 480x320 frame; an upright frame has no column 479.
    EXPECT_EQ(frame.rgba(479, 319), 0xff0000ffu);
    // 480x320 in 640x480: scale 4/3, 640x427 with bars of 27 above and below.
    RgbaImage screen = showAndCapture(320, 240, 0xff0000ffu);
    ASSERT_EQ(screen.width, 640);
    EXPECT_EQ(screen.rgba(320, 240), 0xff0000ffu);
    // The ten green rows grow to about 13 and fill y 27 to 40, just below the upper bar.
    EXPECT_EQ(screen.rgba(320, 30), 0x00ff00ffu);
    EXPECT_EQ(screen.rgba(320, 10), 0x000000ffu);
    EXPECT_EQ(screen.rgba(320, 470), 0x000000ffu);
}

TEST_F(WindowHostInXvfb, TheWindowTurnsWithTheFrame) {
    host_.reset();
    std::string error;
    host_ = createWindowHost({}, error); // fitted to the 640x480 screen: 320x480, centred
    ASSERT_NE(host_, nullptr) << error;
    host_->setListener(&listener_);
    // Waits until the upright window is on screen, so that the turn happens to a visible window.
    showAndCapture(320, 240, 0xff0000ffu);
    host_->rotateDevice(1);
    // Now 480x320 with the same top-left corner (160, 0): red reaches x 600 and ends at y 320.
    RgbaImage screen = showAndCapture(600, 100, 0xff0000ffu);
    ASSERT_EQ(screen.width, 640);
    EXPECT_EQ(screen.rgba(600, 100), 0xff0000ffu);
    // Before the turn the window reached down to y 480 and this point was red.
    EXPECT_NE(screen.rgba(320, 400), 0xff0000ffu);
}

TEST_F(WindowHostInXvfb, AMouseClickBecomesATouchAtTheViewPoint) {
    // The click goes to whatever is on screen at that point, so the window has to be showing
    // first.
    showAndCapture(320, 240, 0xff0000ffu);
    ASSERT_EQ(run({"xdotool", "mousemove", "400", "100", "click", "1"}), 0);
    // Press and release may arrive in different rounds; the limit ends the wait if one never
    // comes.
    for (int attempt = 0; attempt < 100 && listener_.touches.size() < 2; ++attempt) {
        host_->waitEvents(20000);
    }
    ASSERT_EQ(listener_.touches.size(), 2u);
    EXPECT_EQ(listener_.touches[0].actions[0], kTouchBegan);
    EXPECT_EQ(listener_.touches[0].xPositions[0], 240); // (400 - 160) / 1
    EXPECT_EQ(listener_.touches[0].yPositions[0], 100);
    EXPECT_EQ(listener_.touches[1].actions[0], kTouchEnded);
}

} // namespace
} // namespace platform
