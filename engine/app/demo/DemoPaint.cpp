/*
 * Fills a rectangle by clearing the colour buffer inside a scissor box, then restores the clear
 * colour and whether the scissor test was on.
 */
#include "engine/app/demo/DemoPaint.h"

#include "engine/app/DeviceFacts.h"
#include "platform/GL.h"

void fillViewRect(int x, int y, int width, int height, unsigned rgb) {
    if (width <= 0 || height <= 0) return;
    GLfloat previous[4] = {0, 0, 0, 0};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, previous);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glEnable(GL_SCISSOR_TEST);
    // GL counts y from the bottom: on a 480 high screen, y 10 and height 20 give 450.
    glScissor(x, getScreenHeight() - y - height, width, height);
    glClearColor(static_cast<GLfloat>((rgb >> 16) & 0xFF) / 255.0f,
                 static_cast<GLfloat>((rgb >> 8) & 0xFF) / 255.0f, static_cast<GLfloat>(rgb & 0xFF) / 255.0f,
                 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(previous[0], previous[1], previous[2], previous[3]);
    glScissor(0, 0, getScreenWidth(), getScreenHeight());
    if (!scissor) glDisable(GL_SCISSOR_TEST);
}
