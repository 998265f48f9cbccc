/*
 * Carries the view's calls to a platform host and sets the GL state that drawing needs. initView
 * prepares the fresh context, layout then sets up the sized target, and a frame runs from
 * beginFrame to present. Sizes and the framebuffer are asked of the host each time, so a resize
 * leaves nothing stale here.
 */
#include "engine/app/ViewTarget.h"

#include "engine/gl/GLState.h"
#include "platform/GL.h"
#include "platform/Host.h"

using namespace platform::gl;

int HostViewTarget::width() const {
    return host_.width();
}

int HostViewTarget::height() const {
    return host_.height();
}

void HostViewTarget::initView() {
    // GL calls act on the current context, so this has to come first.
    host_.makeCurrent();
    glClearColor(0, 0, 0, 0);
    // The renderer's state cache starts in step with the fresh context.
    glStateInit();
    glStateEnableTexture();
    glStateEnableBlend();
    glStateEnableVertexArray();
}

void HostViewTarget::makeCurrent() {
    host_.makeCurrent();
    glBindFramebufferOES(GL_FRAMEBUFFER_OES, host_.frameFramebuffer());
}

bool HostViewTarget::layout() {
    makeCurrent();
    // An incomplete target is refused before any matrix, viewport or scissor call.
    if (glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES) != GL_FRAMEBUFFER_COMPLETE_OES) return false;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glViewport(0, 0, host_.width(), host_.height());
    glScissor(0, 0, host_.width(), host_.height());
    glStateEnableTexture();
    return true;
}

void HostViewTarget::beginFrame(int screenWidth, int screenHeight) {
    makeCurrent();
    // The window host draws its letterbox with its own viewport at present.
    glViewport(0, 0, host_.width(), host_.height());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom is screenHeight and top is 0, so y grows downwards from the top left corner.
    glOrthof(0, static_cast<GLfloat>(screenWidth), static_cast<GLfloat>(screenHeight), 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Opaque black over the whole screen; the view's own renderer takes this
    // over once the retained renderer exists.
    GLfloat previous[4] = {0, 0, 0, 0};
    // Saved and put back below, so that the opaque black does not leak into later clears.
    glGetFloatv(GL_COLOR_CLEAR_VALUE, previous);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    // glClear stays inside the scissor box while the test is on, which could leave part of the
    // screen uncleared.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(previous[0], previous[1], previous[2], previous[3]);
    if (scissor) glEnable(GL_SCISSOR_TEST);
}

void HostViewTarget::present() {
    host_.present();
}

bool HostViewTarget::frameDrawn() const {
    return host_.frameDrawn();
}

void HostViewTarget::setViewSize(int width, int height) {
    host_.setSize(width, height);
}

void HostViewTarget::setScreenSaverEnabled(bool enabled) {
    host_.setScreenSaverEnabled(enabled);
}

void HostViewTarget::startTextInput(int x, int y, int w, int h) {
    host_.setTextInputArea(x, y, w, h);
    host_.startTextInput();
}

void HostViewTarget::stopTextInput() {
    host_.stopTextInput();
}
