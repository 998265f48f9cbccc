/*
 * Checks the headless host through real GL calls and a recording listener: its context, reading
 * frames back, rotation, the active state, URLs, screenshots and the choice made by createHost.
 * Most tests make their own host, paint its frame in flat colours and compare single pixels. GL
 * calls act on the current context, and several tests rely on a new host leaving its own current.
 * Pixel values read as red, green, blue, alpha from the highest byte down, so 0xff0000ff is opaque
 * red.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "RecordingListener.h"
#include "platform/GL.h"
#include "platform/Host.h"
#include "platform/Png.h"
#include "platform/Screenshots.h"

namespace platform {
namespace {

using namespace platform::gl;

// Returns null after recording the failure, since ASSERT cannot be used in a function with a
// result; callers must check before using the host. The default config gives a frame of 320 by
// 480.
std::unique_ptr<Host> makeHost(HostConfig config = {}) {
    std::string error;
    auto host = createHeadlessHost(config, error);
    EXPECT_NE(host, nullptr) << error;
    return host;
}

// Clears the frame to one colour and paints the top `rows` rows (in view terms, y down)
// in another, through a scissor box.
void paint(Host& host, float r, float g, float b, int rows, float tr, float tg, float tb) {
    // A test may have left another framebuffer bound, so the context and the frame's own target
    // are chosen afresh before anything is cleared.
    host.makeCurrent();
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, host.frameFramebuffer());
    glViewport(0, 0, host.width(), host.height());
    // The scissor box limits glClear too, so it must be off for the first clear to reach the whole
    // frame.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    // GL counts y from the bottom, so the top rows start at height - rows: 10 rows of 480 start at
    // y 470. With rows 0 the box is empty and the second clear changes nothing, which gives a
    // frame of one colour.
    glScissor(0, host.height() - rows, host.width(), rows);
    glClearColor(tr, tg, tb, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The scissor test stays on in the context until turned off and would clip later clears.
    glDisable(GL_SCISSOR_TEST);
}

TEST(HeadlessHost, GivesAnEs11ContextWithTheFramebufferExtension) {
    auto host = makeHost();
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(host->isHeadless());
    std::string version(reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    EXPECT_TRUE(version.starts_with("OpenGL ES-CM 1.1")) << version;
    EXPECT_TRUE(hasExtension("GL_OES_framebuffer_object"));
    // This name is the start of the one above, so a plain substring search would wrongly find it.
    EXPECT_FALSE(hasExtension("GL_OES_framebuffer")); // only whole names match
    EXPECT_TRUE(framebufferFunctionsLoaded());
    for (void* fn :
         {reinterpret_cast<void*>(glGenFramebuffersOES), reinterpret_cast<void*>(glBindFramebufferOES),
          reinterpret_cast<void*>(glFramebufferTexture2DOES),
          reinterpret_cast<void*>(glCheckFramebufferStatusOES),
          reinterpret_cast<void*>(glDeleteFramebuffersOES), reinterpret_cast<void*>(glGenRenderbuffersOES),
          reinterpret_cast<void*>(glRenderbufferStorageOES)}) {
        EXPECT_NE(fn, nullptr);
    }
}

TEST(HeadlessHost, ReadsTheFrameTopRowFirst) {
    auto host = makeHost();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->frameFramebuffer(), 0u);
    // Ten red rows over blue put the edge between rows 9 and 10, so a frame read bottom row first
    // would show blue at the top.
    paint(*host, 0, 0, 1, 10, 1, 0, 0);
    RgbaImage frame = host->readFrame();
    ASSERT_EQ(frame.width, 320);
    ASSERT_EQ(frame.height, 480);
    EXPECT_EQ(frame.rgba(0, 0), 0xff0000ffu); // the top rows: red
    EXPECT_EQ(frame.rgba(319, 9), 0xff0000ffu);
    EXPECT_EQ(frame.rgba(0, 10), 0x0000ffffu); // the rest: blue
    EXPECT_EQ(frame.rgba(319, 479), 0x0000ffffu);

    // Read again over a frame kept from before (the screenshot of the last frame): the same
    // pixels, in the memory the kept frame already had.
    RgbaImage kept(320, 480);
    // The kept image already has the frame's size, so reading must fill its storage rather than
    // replace it; the address shows which happened.
    const uint8_t* memory = kept.pixels.data();
    host->readFrame(kept);
    EXPECT_EQ(kept.pixels.data(), memory);
    EXPECT_EQ(kept.pixels, frame.pixels);
}

TEST(HeadlessHost, FramebufferObjectsWorkThroughTheLoadedFunctions) {
    auto host = makeHost();
    ASSERT_NE(host, nullptr);
    GLuint texture = 0, framebuffer = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The null pointer reserves storage without filling it; the clear below gives the texture its
    // first defined pixels.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 32, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffersOES(1, &framebuffer);
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer);
    glFramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, texture, 0);
    ASSERT_EQ(glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES),
              static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE_OES));
    glViewport(0, 0, 64, 32);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    uint8_t pixel[4] = {};
    glReadPixels(5, 5, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(pixel[1], 255);
    // Reading the frame goes back to the frame target and restores the binding.
    paint(*host, 1, 1, 0, 0, 0, 0, 0);
    // paint left the frame target bound, so the texture's framebuffer is bound again to give
    // readFrame something to restore. The pixel at 100, 100 lies outside the 64 by 32 texture, and
    // yellow can only come from the frame.
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer);
    EXPECT_EQ(host->readFrame().rgba(100, 100), 0xffff00ffu);
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), framebuffer);
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
    glDeleteFramebuffersOES(1, &framebuffer);
    glDeleteTextures(1, &texture);
}

TEST(HeadlessHost, RotationAsksThenTurnsTheSurfaceAndKeepsTheContext) {
    auto host = makeHost();
    ASSERT_NE(host, nullptr);
    testing::RecordingListener listener;
    host->setListener(&listener);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);

    host->rotateDevice(1);
    // The listener is asked first, and the new size reaches it between will and did.
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"should 1", "will 1", "resize 480x320", "did 1"}));
    EXPECT_EQ(host->width(), 480);
    EXPECT_EQ(host->height(), 320);
    EXPECT_TRUE(glIsTexture(texture)); // the same context: textures survive
    paint(*host, 0, 1, 0, 0, 0, 0, 0);
    RgbaImage frame(320, 480); // a frame kept from before the turn takes the new size
    host->readFrame(frame);
    EXPECT_EQ(frame.width, 480);
    EXPECT_EQ(frame.height, 320);
    // Column 479 exists only in the turned frame, so this also shows that painting reached the new
    // width.
    EXPECT_EQ(frame.rgba(479, 319), 0x00ff00ffu);

    listener.calls.clear();
    host->rotateDevice(3); // landscape to landscape: no new size
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"should 3", "will 3", "did 3"}));

    listener.calls.clear();
    listener.autorotate = false;
    // A refusal ends the turn after the question: no will, resize or did follows, and the surface
    // stays 480 wide.
    host->rotateDevice(0);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"should 0"}));
    EXPECT_EQ(host->width(), 480);

    listener.autorotate = true;
    host->rotateDevice(7); // not an orientation
    // The list was not cleared, so its single entry is from the refused turn: 7 is dropped before
    // the listener is even asked.
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"should 0"}));
    glDeleteTextures(1, &texture);
}

TEST(HeadlessHost, OnlyChangesOfTheActiveStateAreTold) {
    auto host = makeHost();
    ASSERT_NE(host, nullptr);
    testing::RecordingListener listener;
    host->setListener(&listener);
    host->setActive(true);
    host->setActive(true);
    host->setActive(false);
    host->setActive(false);
    host->setActive(true);
    // A new host counts as inactive, so the first setActive(true) is told; the repeats are not.
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"active", "resign", "active"}));
}

TEST(HeadlessHost, RecordsUrlsInsteadOfOpeningThem) {
    auto opener = std::make_shared<RecordingUrlOpener>(false);
    HostConfig config;
    // The opener is shared with the config so that the test can still read its list after the host
    // has used it.
    config.urlOpener = opener;
    auto host = makeHost(config);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->openUrl("https://example.org/a?b=1"), UrlOpenResult::Opened);
    EXPECT_EQ(host->openUrl("file:///etc/passwd"), UrlOpenResult::Rejected);
    // The file URL is refused and also leaves no entry in the list.
    EXPECT_EQ(opener->urls(), (std::vector<std::string>{"https://example.org/a?b=1"}));
}

TEST(HeadlessHost, PresentHandsTheFrameToTheScreenshotWriterBeforeTheSwap) {
    // The process id keeps test processes running at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("pw-present-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto host = makeHost();
    ASSERT_NE(host, nullptr);
    ScreenshotWriter writer((dir / "shot-%d.png").string(), 2);
    host->setScreenshotWriter(&writer);
    for (int frame = 1; frame <= 4; ++frame) {
        // The number must be set before present, because the writer chooses frames and names files
        // by it: with an interval of 2 it takes 2 and 4.
        host->setFrameNumber(frame);
        // Frame 2 is green, frame 4 blue and the others black, so a shot taken from a neighbouring
        // frame would show as black.
        paint(*host, 0, frame == 2 ? 1.0f : 0.0f, frame == 4 ? 1.0f : 0.0f, 0, 0, 0, 0);
        host->present();
    }
    EXPECT_EQ(writer.written(),
              (std::vector<std::string>{(dir / "shot-2.png").string(), (dir / "shot-4.png").string()}));
    RgbaImage shot;
    std::string error;
    ASSERT_TRUE(readPng((dir / "shot-2.png").string(), shot, error)) << error;
    EXPECT_EQ(shot.rgba(10, 10), 0x00ff00ffu);
    ASSERT_TRUE(readPng((dir / "shot-4.png").string(), shot, error)) << error;
    EXPECT_EQ(shot.rgba(10, 10), 0x0000ffffu);
    EXPECT_FALSE(std::filesystem::exists(dir / "shot-1.png"));
    std::filesystem::remove_all(dir);
}

TEST(CreateHost, FallsBackToHeadlessWithoutADisplay) {
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    std::string note, error;
    // A window is asked for here, but with both display variables gone the host is headless and
    // the note says why.
    auto host = createHost(false, {}, note, error);
    ASSERT_NE(host, nullptr) << error;
    EXPECT_TRUE(host->isHeadless());
    EXPECT_TRUE(note.starts_with("no window (")) << note;
    host = createHost(true, {}, note, error);
    ASSERT_NE(host, nullptr) << error;
    // The note still held the text of the first call, so createHost must empty it when headless
    // was asked for.
    EXPECT_EQ(note, "");
}

} // namespace
} // namespace platform
