// The floor the game's start and memory are held against: a bare program that
// opens the same headless GL ES 1.1 context as the game (surfaceless EGL, an
// RGBA8 pbuffer of 320x480), uploads one 256x256 texture, draws frames of 500
// textured quads and finishes each one. It links EGL and GL ES only.
//
//   bare_frame [FRAMES]
//
// writes "frame" on standard output once the first frame is finished.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES/gl.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

// Sets up in strict order, each step needing the one before: display, config, context with its
// surface, the current context, then the texture and the vertex arrays the frame loop reuses
// unchanged. A failed check on the EGL setup returns 1 before anything is written.
int main(int argc, char** argv) {
    // Text that isn't a number gives 0 frames: the loop is skipped, no line is written and the
    // exit status is still 0.
    const int frames = argc > 1 ? std::atoi(argv[1]) : 1;
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) return 1;
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) return 1;
    eglBindAPI(EGL_OPENGL_ES_API);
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
    EGLConfig config = nullptr;
    EGLint count = 0;
    // The call can succeed with no matching config, so the count is checked as well.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1) return 1;
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    const EGLint surfaceAttributes[] = {EGL_WIDTH, 320, EGL_HEIGHT, 480, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    if (context == EGL_NO_CONTEXT || surface == EGL_NO_SURFACE) return 1;
    if (!eglMakeCurrent(display, surface, surface, context)) return 1;

    std::vector<unsigned char> pixels(256 * 256 * 4);
    // The cast keeps the low byte, so the values wrap: byte 36 holds 252 and byte 37 holds 3 (259
    // - 256).
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<unsigned char>(i * 7);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // The default minifying filter needs mipmaps; with only level 0 uploaded, the texture would be
    // incomplete and not applied.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    std::vector<GLfloat> v;
    std::vector<GLfloat> t;
    for (int i = 0; i < 500; ++i) {
        // Quad 10 lands at 370 % 300 = 70 and 530 % 460 = 70. The largest corner, 299 + 16 by 459
        // + 16, stays inside 320x480.
        const GLfloat x = static_cast<GLfloat>((i * 37) % 300), y = static_cast<GLfloat>((i * 53) % 460);
        const GLfloat q[] = {x, y, x + 16, y, x, y + 16, x, y + 16, x + 16, y, x + 16, y + 16};
        const GLfloat s[] = {0, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 1};
        v.insert(v.end(), q, q + 12);
        t.insert(t.end(), s, s + 12);
    }
    for (int f = 0; f < frames; ++f) {
        glViewport(0, 0, 320, 480);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // One unit is one pixel, with y growing downwards from the top.
        glOrthof(0, 320, 480, 0, -1, 1);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        // GL reads these arrays from the vectors' own memory at the draw call, so they must not
        // grow or go away before it.
        glVertexPointer(2, GL_FLOAT, 0, v.data());
        glTexCoordPointer(2, GL_FLOAT, 0, t.data());
        // Two floats a vertex: 500 quads of 12 floats make 3000 vertices.
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size() / 2));
        eglSwapBuffers(display, surface);
        // Swapping has no effect on a pbuffer, so this call is what waits for the drawing.
        glFinish();
        if (f == 0) {
            std::puts("frame");
            // Standard output into a pipe is buffered; unflushed, the line could arrive only at
            // exit, after all the frames.
            std::fflush(stdout);
        }
    }
    // Released first, because a current surface or context is not really destroyed until it stops
    // being current.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroySurface(display, surface);
    eglDestroyContext(display, context);
    return 0;
}
