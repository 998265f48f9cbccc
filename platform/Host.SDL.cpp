/*
 * Runs the game in a desktop window: the game draws into an offscreen texture, and a swap copies
 * that texture to the window, letterboxed. Two GL contexts share the texture; once open, the
 * game's stays current except while swapBuffers presents through the other. SDL events become key,
 * text and touch calls on the listener, with pending finger records flushed before another kind of
 * event. Opening has a fixed order: SDL video, window, both contexts, extension functions, frame
 * target. A failure on the way gives a message and no host.
 */
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GL.h"
#include "platform/Host.h"
#include "platform/SdlLibrary.h"
#include "platform/TouchTranslator.h"

namespace platform {
namespace {

// Turns the device between portrait and landscape.
constexpr SDL_Keycode kRotateKey = SDLK_F9;

// Maps the named keys first, then two ranges by arithmetic; the rest gives kKeyUnknown, which
// handle drops. Both Enter keys become kKeyReturn.
int toKeyCode(SDL_Keycode key) {
    switch (key) {
    case SDLK_LEFT:
        return kKeyLeft;
    case SDLK_RIGHT:
        return kKeyRight;
    case SDLK_UP:
        return kKeyUp;
    case SDLK_DOWN:
        return kKeyDown;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return kKeyReturn;
    case SDLK_ESCAPE:
        return kKeyEscape;
    case SDLK_BACKSPACE:
        return kKeyBackspace;
    case SDLK_TAB:
        return kKeyTab;
    case SDLK_DELETE:
        return kKeyDelete;
    case SDLK_HOME:
        return kKeyHome;
    case SDLK_END:
        return kKeyEnd;
    case SDLK_PAGEUP:
        return kKeyPageUp;
    case SDLK_PAGEDOWN:
        return kKeyPageDown;
    default:
        break;
    }
    // Relies on the function key codes being consecutive: F3 gives kKeyF1 + 2. F9 is taken by
    // handle before it gets here.
    if (key >= SDLK_F1 && key <= SDLK_F12) return kKeyF1 + (key - SDLK_F1);
    // Printable ASCII passes as itself with capitals folded, so 'A' (65) gives 'a' (97). Typed
    // text comes through the text events instead.
    if (key >= ' ' && key < 0x7f) return key >= 'A' && key <= 'Z' ? key - 'A' + 'a' : key;
    return kKeyUnknown;
}

int toModifiers(Uint16 mod) {
    int result = 0;
    if (mod & KMOD_SHIFT) result |= kModShift;
    if (mod & KMOD_CTRL) result |= kModCtrl;
    if (mod & KMOD_ALT) result |= kModAlt;
    return result;
}

// Textures of a size that is not a power of two need GL_OES_texture_npot.
int textureSide(int size, bool npot) {
    // Otherwise the smallest power of two that holds the size: 480 gives 512, and 256 stays 256.
    if (npot) return size;
    int side = 1;
    while (side < size)
        side *= 2;
    return side;
}

bool hasEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// SDL's video and its GL library come up with the first window host and stay up for
// the rest of the process: taking them down and up again loses the GL driver's state
// (a second window then gets no surface), and while the driver stays loaded its own
// allocations stay attributable for the leak checker at exit.
bool startVideo(std::string& error) {
    // One attempt is made per process. Its outcome stays in failure, where empty means success, so
    // a later host gets the same message again instead of a retry.
    static bool started = false;
    static std::string failure;
    if (!started) {
        started = true;
        if (loadSdl(&failure) == nullptr) {
            error = failure;
            return false;
        }
        sdl().SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
        sdl().SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1"); // the game decides (setScreenSaverEnabled)
        sdl().SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        sdl().SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1"); // made, then ignored by their mouse id
        // Compositions longer than an editing event's 32 bytes arrive whole.
        sdl().SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
        // Without a Wayland display SDL would still try Wayland, and libwayland writes
        // "XDG_RUNTIME_DIR is invalid or not set" when there is none: X11 then, or no
        // display at all. SDL_VIDEODRIVER in the environment still wins.
        if (!hasEnvironment("WAYLAND_DISPLAY"))
            sdl().SDL_SetHint(SDL_HINT_VIDEODRIVER, hasEnvironment("DISPLAY") ? "x11" : "offscreen");
        // The hints above have to be set by now, since SDL picks its video driver here.
        if (sdl().SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            failure = std::string("SDL video: ") + sdl().SDL_GetError();
            error = failure;
            return false;
        }
        // OpenGL ES 1.1, RGBA8, no depth buffer.
        sdl().SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        // These must precede SDL_CreateWindow, which chooses the window's pixel format from them;
        // they also apply to both contexts.
        sdl().SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
        sdl().SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        sdl().SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        sdl().SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        sdl().SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        sdl().SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        sdl().SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        if (sdl().SDL_GL_LoadLibrary(nullptr) != 0) {
            failure = std::string("SDL's GL library: ") + sdl().SDL_GetError();
        }
    }
    error = failure;
    return failure.empty();
}

class WindowHost final : public Host {
  public:
    explicit WindowHost(const HostConfig& config) : Host(config, std::make_shared<SpawnUrlOpener>()) {}

    ~WindowHost() override {
        if (!screenSaverEnabled()) applyScreenSaver(true);
        if (context_) {
            // Deleting GL objects needs their context current. framebuffer_ is nonzero only after
            // the OES functions were loaded, so a half-opened host never calls a null pointer
            // here.
            sdl().SDL_GL_MakeCurrent(window_, context_);
            if (framebuffer_) gl::glDeleteFramebuffersOES(1, &framebuffer_);
            if (texture_) glDeleteTextures(1, &texture_);
        }
        if (presentContext_) sdl().SDL_GL_DeleteContext(presentContext_);
        if (context_) sdl().SDL_GL_DeleteContext(context_);
        if (window_) sdl().SDL_DestroyWindow(window_);
    }

    bool open(const HostConfig& config, std::string& error) {
        if (!startVideo(error)) return false;
        std::string_view driver = sdl().SDL_GetCurrentVideoDriver() ? sdl().SDL_GetCurrentVideoDriver() : "";
        // These drivers start without a display but show nothing. startVideo itself asks for
        // offscreen when neither WAYLAND_DISPLAY nor DISPLAY is set, and this test turns that into
        // an error.
        if (driver == "offscreen" || driver == "dummy") {
            error = "no display (SDL chose its " + std::string(driver) + " driver)";
            return false;
        }

        int windowWidth = config.windowWidth;
        int windowHeight = config.windowHeight;
        // Without a full size in the configuration, the window gets the largest whole multiple of
        // the frame that fits the display: a 480 by 320 frame in 1920 by 1040 gives min(4, 3) = 3,
        // so 1440 by 960. A smaller display or a failed query gives scale 1.
        if (windowWidth <= 0 || windowHeight <= 0) {
            int scale = 1;
            SDL_Rect usable;
            if (sdl().SDL_GetDisplayUsableBounds(0, &usable) == 0) {
                scale = std::max(1, std::min(usable.w / width(), usable.h / height()));
            }
            windowWidth = width() * scale;
            windowHeight = height() * scale;
        }
        window_ = sdl().SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                         windowWidth, windowHeight,
                                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            error = std::string("SDL window: ") + sdl().SDL_GetError();
            return false;
        }
        context_ = sdl().SDL_GL_CreateContext(window_);
        if (!context_) {
            error = std::string("OpenGL ES 1.1 context: ") + sdl().SDL_GetError();
            return false;
        }
        // A second context that shares the frame's texture draws it into the window, so
        // that presenting changes none of the game's GL state.
        sdl().SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
        presentContext_ = sdl().SDL_GL_CreateContext(window_);
        // The attribute is global to SDL, so left on it would make a later window's context share
        // as well.
        sdl().SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
        if (!presentContext_) {
            error = std::string("second OpenGL ES context: ") + sdl().SDL_GetError();
            return false;
        }
        // Acts on the context current now, presentContext_, which is the one that swaps.
        sdl().SDL_GL_SetSwapInterval(0); // the frame timer paces the frames
        preparePresentContext();
        sdl().SDL_GL_MakeCurrent(window_, context_);
        std::string missing;
        if (!gl::loadFramebufferFunctions([](const char* name) { return sdl().SDL_GL_GetProcAddress(name); },
                                          &missing)) {
            error = "the GL ES library lacks " + missing;
            return false;
        }
        // Needs the game's context current, and must come before makeFrameTarget, which sizes the
        // texture by it.
        npot_ = gl::hasExtension("GL_OES_texture_npot");
        if (!makeFrameTarget(width(), height(), error)) return false;
        // SDL can begin with text input on; text events should wait for startTextInput.
        sdl().SDL_StopTextInput();
        return true;
    }

    const char* backendName() const override { return "window"; }
    bool isHeadless() const override { return false; }

    void makeCurrent() override { sdl().SDL_GL_MakeCurrent(window_, context_); }
    unsigned frameFramebuffer() const override { return framebuffer_; }

    void pollEvents() override {
        SDL_Event event;
        while (sdl().SDL_PollEvent(&event))
            handle(event);
        flushFingers();
    }

    void waitEvents(int64_t microseconds) override {
        SDL_Event event;
        // Rounds up to whole milliseconds, so 1500 gives 2, and 400 gives 1 rather than a zero
        // wait that would spin. Negative times become 0, and one wait lasts at most a second.
        int timeout = static_cast<int>(std::clamp<int64_t>((microseconds + 999) / 1000, 0, 1000));
        if (sdl().SDL_WaitEventTimeout(&event, timeout)) {
            handle(event);
            // The wait took one event off the queue; this handles the rest and flushes the
            // fingers.
            pollEvents();
        }
    }

    void startTextInput() override { sdl().SDL_StartTextInput(); }
    void stopTextInput() override { sdl().SDL_StopTextInput(); }

    void setTextInputArea(int x, int y, int w, int h) override {
        // Frame points to window points, through the letterbox.
        Letterbox box = windowLetterbox();
        // Scale from frame to window: with a box 960 wide at x 40 and a frame 480 wide, sx is 2
        // and x 10 lands at 60.
        const float sx = box.width / static_cast<float>(width());
        const float sy = box.height / static_cast<float>(height());
        SDL_Rect rect{static_cast<int>(box.x + static_cast<float>(x) * sx),
                      static_cast<int>(box.y + static_cast<float>(y) * sy),
                      static_cast<int>(static_cast<float>(w) * sx),
                      static_cast<int>(static_cast<float>(h) * sy)};
        sdl().SDL_SetTextInputRect(&rect);
    }

    void* procAddress(const char* name) override { return sdl().SDL_GL_GetProcAddress(name); }

  protected:
    bool resizeFrame(int w, int h) override {
        std::string error;
        // makeFrameTarget works on whichever context is current, and framebuffer_ belongs to the
        // game's.
        makeCurrent();
        if (!makeFrameTarget(w, h, error)) {
            sdl().SDL_Log("%s", error.c_str());
            return false;
        }
        // The window turns with the frame: portrait stays taller than wide, landscape wider.
        int ww = 0, wh = 0;
        sdl().SDL_GetWindowSize(window_, &ww, &wh);
        // Differing orientations swap the window's sides: a 960 by 640 window becomes 640 by 960
        // for a 320 by 480 frame. A square counts as portrait.
        if ((w > h) != (ww > wh)) sdl().SDL_SetWindowSize(window_, wh, ww);
        return true;
    }

    void swapBuffers() override {
        // The frame's commands must be submitted before the other context samples its texture.
        glFlush();
        sdl().SDL_GL_MakeCurrent(window_, presentContext_);
        int dw = 0, dh = 0;
        // The drawable size is in pixels and can exceed the window size on a high-density display,
        // so input goes through windowLetterbox instead.
        sdl().SDL_GL_GetDrawableSize(window_, &dw, &dh);
        Letterbox box = fitLetterbox(dw, dh, width(), height());
        glViewport(0, 0, dw, dh);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // The picture's rectangle in whole pixels; GL's y runs upwards.
        auto x = static_cast<GLint>(box.x + 0.5f), y = static_cast<GLint>(box.y + 0.5f);
        auto w = static_cast<GLsizei>(box.width + 0.5f), h = static_cast<GLsizei>(box.height + 0.5f);
        // The letterbox measures y from the top, GL from the bottom: dh 700, y 20 and h 600 give
        // 80.
        glViewport(x, dh - y - h, w, h);
        glBindTexture(GL_TEXTURE_2D, texture_);
        // Share of the texture that the frame fills: 480 of 512 gives 0.9375, which leaves the
        // padding out.
        float u = static_cast<float>(width()) / textureWidth_;
        float v = static_cast<float>(height()) / textureHeight_;
        // The matrices are identity, so -1 to 1 spans the viewport. Texture and window both run
        // bottom up, so v needs no flip.
        const GLfloat vertices[] = {-1, -1, 1, -1, -1, 1, 1, 1};
        const GLfloat coords[] = {0, 0, u, 0, 0, v, u, v};
        glVertexPointer(2, GL_FLOAT, 0, vertices);
        glTexCoordPointer(2, GL_FLOAT, 0, coords);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        sdl().SDL_GL_SwapWindow(window_);
        // The game's bindings belong to context_ and were not touched; it just has to be current
        // again.
        sdl().SDL_GL_MakeCurrent(window_, context_);
    }

    void applyScreenSaver(bool enabled) override {
        if (enabled) {
            sdl().SDL_EnableScreenSaver();
        } else {
            sdl().SDL_DisableScreenSaver();
        }
    }

  private:
    // Runs once, with presentContext_ current, because state set in a context stays there.
    // swapBuffers counts on all of it and sets just the viewport, clear colour, texture and
    // arrays.
    void preparePresentContext() {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_TEXTURE_2D);
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    }

    // The texture the game's frame is drawn into, in a framebuffer of its own.
    bool makeFrameTarget(int w, int h, std::string& error) {
        // A resize can come while the game has its own texture and framebuffer bound, so both are
        // put back below, ahead of the status test, even when the target is incomplete.
        GLint previousTexture = 0, previousFramebuffer = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
        glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &previousFramebuffer);
        // Both names are made once and reused, so frameFramebuffer returns the same number after a
        // resize.
        if (!texture_) glGenTextures(1, &texture_);
        if (!framebuffer_) gl::glGenFramebuffersOES(1, &framebuffer_);
        textureWidth_ = textureSide(w, npot_);
        textureHeight_ = textureSide(h, npot_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, textureWidth_, textureHeight_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        gl::glBindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer_);
        gl::glFramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, texture_,
                                      0);
        GLenum status = gl::glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
        gl::glBindFramebufferOES(GL_FRAMEBUFFER_OES, static_cast<GLuint>(previousFramebuffer));
        if (status != GL_FRAMEBUFFER_COMPLETE_OES) {
            char code[16];
            sdl().SDL_snprintf(code, sizeof code, "%x", status);
            error = std::string("the window's frame target is incomplete: ") + code;
            return false;
        }
        return true;
    }

    Letterbox windowLetterbox() const {
        int ww = 0, wh = 0;
        sdl().SDL_GetWindowSize(window_, &ww, &wh);
        return fitLetterbox(ww, wh, width(), height());
    }

    void deliver(const std::optional<TouchRecord>& record) {
        if (record) listener().onTouch(*record);
    }

    void flushFingers() {
        fingerRecords_.clear();
        touches_.flush(fingerRecords_);
        for (const TouchRecord& record : fingerRecords_)
            listener().onTouch(record);
    }

    void handle(const SDL_Event& event) {
        bool isFinger =
            event.type == SDL_FINGERDOWN || event.type == SDL_FINGERUP || event.type == SDL_FINGERMOTION;
        // Pending finger records go out before a key, mouse or window event that came after them,
        // so the listener gets input in order.
        if (!isFinger) flushFingers();
        switch (event.type) {
        case SDL_QUIT:
            requestQuit();
            break;
        case SDL_WINDOWEVENT:
            handleWindow(event.window);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool pressed = event.type == SDL_KEYDOWN;
            if (event.key.keysym.sym == kRotateKey) {
                // Even orientations go to 1 and odd ones to 0, so the key toggles between two of
                // them, and holding it doesn't repeat the turn. The break below keeps the key from
                // the listener, on release too.
                if (pressed && !event.key.repeat) rotateDevice(deviceOrientation() % 2 == 0 ? 1 : 0);
                break;
            }
            int code = toKeyCode(event.key.keysym.sym);
            if (code != kKeyUnknown) {
                listener().onKey(
                    KeyEvent{pressed, event.key.repeat != 0, code, toModifiers(event.key.keysym.mod)});
            }
            break;
        }
        case SDL_TEXTINPUT:
            listener().onText(event.text.text);
            break;
        case SDL_TEXTEDITING:
            listener().onTextEditing(event.edit.text, event.edit.start);
            break;
        case SDL_TEXTEDITING_EXT: {
            // The long form's text belongs to the event's receiver.
            std::string text = event.editExt.text != nullptr ? event.editExt.text : "";
            sdl().SDL_free(event.editExt.text);
            listener().onTextEditing(text, event.editExt.start);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) {
                deliver(touches_.mouseButton(event.type == SDL_MOUSEBUTTONDOWN,
                                             static_cast<float>(event.button.x),
                                             static_cast<float>(event.button.y),
                                             event.button.which == SDL_TOUCH_MOUSEID, windowLetterbox()));
            }
            break;
        case SDL_MOUSEMOTION:
            deliver(touches_.mouseMotion(static_cast<float>(event.motion.x),
                                         static_cast<float>(event.motion.y),
                                         event.motion.which == SDL_TOUCH_MOUSEID, windowLetterbox()));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            auto phase = event.type == SDL_FINGERDOWN ? TouchTranslator::FingerPhase::Down
                         : event.type == SDL_FINGERUP ? TouchTranslator::FingerPhase::Up
                                                      : TouchTranslator::FingerPhase::Motion;
            int ww = 0, wh = 0;
            // SDL gives finger positions from 0 to 1, so they are scaled to window points: 0.5
            // across 960 is 480. One size serves both the scaling and the letterbox.
            sdl().SDL_GetWindowSize(window_, &ww, &wh);
            fingerRecords_.clear();
            touches_.finger(phase, event.tfinger.fingerId, event.tfinger.x * ww, event.tfinger.y * wh,
                            event.tfinger.touchId == SDL_MOUSE_TOUCHID,
                            fitLetterbox(ww, wh, width(), height()), fingerRecords_);
            for (const TouchRecord& record : fingerRecords_)
                listener().onTouch(record);
            break;
        }
        default:
            break;
        }
    }

    void handleWindow(const SDL_WindowEvent& event) {
        switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Delivered before the host goes inactive, so a touch record caused by the focus loss
            // reaches the listener first.
            deliver(touches_.focusLost());
            setActive(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            setActive(true);
            break;
        // Closing the last window also makes SDL send SDL_QUIT, so requestQuit can run twice for
        // one close.
        case SDL_WINDOWEVENT_CLOSE:
            requestQuit();
            break;
        default:
            break;
        }
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    SDL_GLContext presentContext_ = nullptr;
    GLuint texture_ = 0;
    GLuint framebuffer_ = 0;
    // Size of the texture, which exceeds the frame's when its sides are rounded up to powers of
    // two.
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    bool npot_ = false;
    TouchTranslator touches_;
    // Kept between events to reuse its storage; emptied before each fill.
    std::vector<TouchRecord> fingerRecords_;
};

} // namespace

// When open fails, returning null destroys the host, which releases what had been made; SDL's
// video stays up.
std::unique_ptr<Host> createWindowHost(const HostConfig& config, std::string& error) {
    auto host = std::make_unique<WindowHost>(config);
    if (!host->open(config, error)) return nullptr;
    return host;
}

} // namespace platform
