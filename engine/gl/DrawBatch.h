#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class GLTexture;

// Gathers the quads of draws that share their GL state (textured or not, the texture, its
// filter, the colour and whether every pixel they draw is opaque, which draws them without
// blending) into lists of triangles, and hands each list to GL in one draw when the renderer
// asks. A quad joins the latest list of its state unless a list after that one reaches its
// rectangle (touching counts): draws that share no pixel give the same pixels in either order,
// so the picture is the one the quads give in the order they came, with far fewer draws (each
// change of texture costs the software renderer a copy of its whole state). Each quad becomes
// the two triangles that its four-corner strip makes, with their corners in the order GL takes
// a strip's (0 1 2, then 2 1 3), so that a quad comes out of a list exactly as it did on its
// own.
class DrawBatch {
  public:
    struct State {
        bool textured = false;
        unsigned texture = 0;
        int filter = 0;
        uint32_t colour = 0; // 0xAARRGGBB, as glStateSetColor takes it
        bool opaque = false;
        bool operator==(const State&) const = default;
    };

    // The corners of a picture's quad: four (x, y) and four (u, v) in strip order. False when
    // it draws nothing (no size, a picture without a texture or without pixels).
    static bool quadCorners(GLTexture* tex, float x, float y, float w, float h, float sx, float sy, float sw,
                            float sh, int flip, float xy[8], float uv[8]);

    // A textured quad of corners xy, uv, or (uv null) an untextured one in state's colour.
    void add(const State& state, const float xy[8], const float* uv) {
        Run& run = runFor(state, xy);
        const std::size_t at = run.quads * 12;
        if (at + 12 > run.xy.size()) grow(run);
        writeTriangles(run.xy.data() + at, xy);
        if (state.textured) writeTriangles(run.uv.data() + at, uv);
        ++run.quads;
    }
    // Draws what was gathered, list by list in the order the lists were begun.
    void draw();
    bool empty() const { return open_ == 0; }

  private:
    // One list of triangles of one state, and the rectangle its quads cover.
    struct Run {
        State state;
        std::size_t quads = 0;
        // Room for quads and more: the lists keep their size from frame to frame, and only
        // the first quads * 12 values of each are in use.
        std::vector<float> xy;
        std::vector<float> uv;
        float left = 0, top = 0, right = 0, bottom = 0;
    };
    // At most this many lists wait at once; one more draws them all first.
    static constexpr std::size_t kOpenRuns = 64;

    // The corners of a strip's two triangles, in the order GL takes them.
    static void writeTriangles(float* out, const float corners[8]) {
        constexpr int kCorners[6] = {0, 1, 2, 2, 1, 3};
        for (int c : kCorners) {
            *out++ = corners[2 * c];
            *out++ = corners[2 * c + 1];
        }
    }
    // The list a quad of corners xy joins: the latest of its state that no later list's
    // rectangle keeps it from, else a new one.
    Run& runFor(const State& state, const float xy[8]);
    static void grow(Run& run);

    // The first open_ runs are open; the others keep their room for later frames.
    std::vector<Run> runs_;
    std::size_t open_ = 0;
};
