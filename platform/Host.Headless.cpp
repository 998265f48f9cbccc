/*
 * Provides a host without a window or display: EGL on the surfaceless platform, with a pbuffer as
 * the default framebuffer the game draws into. Opening builds the display, configuration, context
 * and surface in that order, since the later ones need the earlier, and then loads the framebuffer
 * functions. A resize goes through the same makeSurface, which exchanges the pbuffer under the
 * living context. No events arrive, so waiting is plain sleeping.
 */
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/GL.h"
#include "platform/Host.h"

namespace platform {
namespace {

// eglGetError also resets the error, so this must run straight after the failed call, before
// another EGL call replaces the code.
std::string eglFailure(const char* what) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
    return std::string(what) + " failed (EGL error " + code + ")";
}

class HeadlessHost final : public Host {
  public:
    explicit HeadlessHost(const HostConfig& config) : Host(config, std::make_shared<RecordingUrlOpener>()) {}

    ~HeadlessHost() override {
        // Done here because Host's destructor could no longer reach this class's override.
        if (!screenSaverEnabled()) applyScreenSaver(true);
        if (display_ == EGL_NO_DISPLAY) return;
        // EGL defers the destruction of a surface or context that is still current, so both are
        // unbound first.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
        if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
        // The display stays initialised for the rest of the process: terminating it unloads
        // the driver, and the next host would load it again. (It also keeps the driver's own
        // allocations attributable for the leak checker.)
    }

    bool open(std::string& error) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay == nullptr) {
            error = "EGL has no eglGetPlatformDisplayEXT";
            return false;
        }
        display_ = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display_ == EGL_NO_DISPLAY) {
            error = eglFailure("the surfaceless EGL display");
            return false;
        }
        EGLint major = 0, minor = 0;
        if (!eglInitialize(display_, &major, &minor)) {
            error = eglFailure("eglInitialize");
            // Marks the display as unusable, so the destructor makes no EGL calls on it.
            display_ = EGL_NO_DISPLAY;
            return false;
        }
        if (!eglBindAPI(EGL_OPENGL_ES_API)) {
            error = eglFailure("eglBindAPI");
            return false;
        }
        const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                           EGL_PBUFFER_BIT,
                                           EGL_RENDERABLE_TYPE,
                                           EGL_OPENGL_ES_BIT,
                                           EGL_RED_SIZE,
                                           8,
                                           EGL_GREEN_SIZE,
                                           8,
                                           EGL_BLUE_SIZE,
                                           8,
                                           EGL_ALPHA_SIZE,
                                           8,
                                           EGL_NONE};
        EGLint count = 0;
        // Finding no match is a success with count 0 and sets no EGL error, hence the second test
        // and the fixed message.
        if (!eglChooseConfig(display_, configAttributes, &config_, 1, &count) || count < 1) {
            error = "EGL has no RGBA8 pbuffer configuration for OpenGL ES 1";
            return false;
        }
        const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
        context_ = eglCreateContext(display_, config_, EGL_NO_CONTEXT, contextAttributes);
        if (context_ == EGL_NO_CONTEXT) {
            error = eglFailure("eglCreateContext (OpenGL ES 1.1)");
            return false;
        }
        // Also makes the context current. config_ and context_ must be set by now, as makeSurface
        // uses both.
        if (!makeSurface(width(), height(), error)) return false;
        std::string missing;
        if (!gl::loadFramebufferFunctions(
                [](const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); },
                &missing)) {
            error = "the GL ES library lacks " + missing;
            return false;
        }
        return true;
    }

    const char* backendName() const override { return "headless"; }
    bool isHeadless() const override { return true; }

    void makeCurrent() override { eglMakeCurrent(display_, surface_, surface_, context_); }
    // Framebuffer 0 is whichever pbuffer is current, so a resize doesn't change the number.
    unsigned frameFramebuffer() const override { return 0; }

    void pollEvents() override {}
    void waitEvents(int64_t microseconds) override {
        // No event can end the sleep early; zero or a negative time returns at once.
        if (microseconds > 0) std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
    }

    void* procAddress(const char* name) override { return reinterpret_cast<void*>(eglGetProcAddress(name)); }

  protected:
    // The caller learns of a failure through the result alone: the message is dropped, and the
    // previous surface stays in surface_.
    bool resizeFrame(int w, int h) override {
        std::string error;
        return makeSurface(w, h, error);
    }

    // Nothing shows the frame and nothing paces the next one: a run with the virtual clock
    // records frames as fast as its main thread goes, and the software renderer would queue
    // their scenes (tens of megabytes in a race) while its threads fall behind. Each frame is
    // drawn before the next one starts, as a display's swap would hold it.
    void swapBuffers() override {
        eglSwapBuffers(display_, surface_);
        glFinish();
    }
    void applyScreenSaver(bool) override {}
    // Swapping has no effect on a pbuffer, so its pixels are still there afterwards.
    bool keepsFrameAfterSwap() const override { return true; }

  private:
    // Makes the new pbuffer current before the old one is destroyed, so a failure at either step
    // leaves surface_ as it was. The first call, from open, finds no old surface to destroy.
    bool makeSurface(int w, int h, std::string& error) {
        const EGLint attributes[] = {EGL_WIDTH, w, EGL_HEIGHT, h, EGL_NONE};
        EGLSurface surface = eglCreatePbufferSurface(display_, config_, attributes);
        if (surface == EGL_NO_SURFACE) {
            error = eglFailure("eglCreatePbufferSurface");
            return false;
        }
        if (!eglMakeCurrent(display_, surface, surface, context_)) {
            error = eglFailure("eglMakeCurrent");
            eglDestroySurface(display_, surface);
            return false;
        }
        if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_, surface_);
        surface_ = surface;
        return true;
    }

    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLConfig config_ = nullptr;
    EGLContext context_ = EGL_NO_CONTEXT;
    EGLSurface surface_ = EGL_NO_SURFACE;
};

} // namespace

// On failure the unfinished host is destroyed here, and its destructor releases what open had made
// so far.
std::unique_ptr<Host> createHeadlessHost(const HostConfig& config, std::string& error) {
    auto host = std::make_unique<HeadlessHost>(config);
    if (!host->open(error)) return nullptr;
    return host;
}

} // namespace platform
