/*
 * Implements the part of a host that is the same for every backend: frame size, reading the frame
 * back from GL, presenting, focus and rotation. State is updated here and the listener told, while
 * the context, the swap and the frame target are left to the backend's virtual methods. A
 * presented frame may stay unread across the swap; frameUnread_ records that until readUnreadFrame
 * hands it to the screenshot writer.
 */
#include "platform/Host.h"

#include <algorithm>

#include "platform/GL.h"
#include "platform/RendererMemory.h"
#include "platform/Screenshots.h"

namespace platform {

Host::Host(const HostConfig& config, std::shared_ptr<UrlOpener> defaultOpener)
    : width_(config.width), height_(config.height),
      urlOpener_(config.urlOpener ? config.urlOpener : std::move(defaultOpener)) {
    keepRendererMemory();
}

Host::~Host() = default;

bool Host::setSize(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    if (width == width_ && height == height_) return true;
    // Has to come before resizeFrame: the unread picture is in the old target, and readFrame still
    // measures it by the old width_ and height_.
    readUnreadFrame();
    if (!resizeFrame(width, height)) return false;
    width_ = width;
    height_ = height;
    listener_->onResize(width, height);
    return true;
}

RgbaImage Host::readFrame() {
    RgbaImage image;
    readFrame(image);
    return image;
}

void Host::readFrame(RgbaImage& image) {
    makeCurrent();
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &previous);
    if (gl::glBindFramebufferOES) gl::glBindFramebufferOES(GL_FRAMEBUFFER_OES, frameFramebuffer());
    image.width = width_;
    image.height = height_;
    image.pixels.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    if (gl::glBindFramebufferOES) gl::glBindFramebufferOES(GL_FRAMEBUFFER_OES, static_cast<GLuint>(previous));
    // GL rows run from the bottom up; the picture's rows from the top down.
    size_t row = static_cast<size_t>(width_) * 4;
    // Swaps rows in place up to the middle: with a height of 5, rows 0 and 1 trade places with 4
    // and 3, and row 2 stays.
    for (int y = 0; y < height_ / 2; ++y) {
        std::swap_ranges(image.pixels.begin() + y * row, image.pixels.begin() + (y + 1) * row,
                         image.pixels.begin() + (height_ - 1 - y) * row);
    }
}

void Host::present() {
    if (screenshots_) {
        frameUnread_ = true;
        // Waiting is possible only if the writer wants just the last frame and the swap leaves the
        // pixels intact; otherwise they are read before swapBuffers.
        if (!(screenshots_->keepsLastOnly() && keepsFrameAfterSwap())) readUnreadFrame();
    }
    swapBuffers();
}

void Host::readUnreadFrame() {
    if (!frameUnread_) return;
    frameUnread_ = false;
    if (screenshots_) screenshots_->framePresented(frame_, [this](RgbaImage& image) { readFrame(image); });
}

bool Host::screenshotWanted(int64_t frame) const {
    return screenshots_ != nullptr && screenshots_->wants(frame);
}

void Host::setListener(HostListener* listener) {
    // Null selects the idle listener, so listener_ can be called everywhere without a check.
    listener_ = listener ? listener : &idle_;
}

void Host::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    if (active) {
        listener_->onBecomeActive();
    } else {
        listener_->onResignActive();
    }
}

void Host::rotateDevice(int orientation) {
    if (orientation < 0 || orientation > 3) return;
    deviceOrientation_ = orientation;
    if (!listener_->shouldAutorotate(orientation)) return;
    listener_->willRotate(orientation);
    int shortSide = std::min(width_, height_);
    int longSide = std::max(width_, height_);
    bool landscape = orientation % 2 == 1;
    // From 320x480, orientation 1 gives 480x320 and orientation 2 gives 320x480 again.
    setSize(landscape ? longSide : shortSide, landscape ? shortSide : longSide);
    listener_->didRotate(orientation);
}

std::unique_ptr<Host> createHost(bool headless, const HostConfig& config, std::string& note,
                                 std::string& error) {
    note.clear();
    if (!headless) {
        std::string why;
        if (auto host = createWindowHost(config, why)) return host;
        note = "no window (" + why + "): running headless";
    }
    return createHeadlessHost(config, error);
}

void Host::setScreenSaverEnabled(bool enabled) {
    screenSaverEnabled_ = enabled;
    applyScreenSaver(enabled);
}

} // namespace platform
