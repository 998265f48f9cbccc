#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class GLTexture;

// Gathers the quads of consecutive draws that share their GL state (textured or not, the
// texture, its filter, the colour and whether every pixel they draw is opaque, which draws
// them without blending) into one list of triangles, and hands it to GL in one
// draw when the state changes or the renderer asks. Each quad becomes the two triangles that
// its four-corner strip makes, with their corners in the order GL takes a strip's
// (0 1 2, then 2 1 3), so that a quad comes out of the batch exactly as it did on its own;
// the quads keep the order they came in.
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
        if (!(state == state_)) changeState(state);
        const std::size_t at = quads_ * 12;
        if (at + 12 > xy_.size()) grow();
        writeTriangles(xy_.data() + at, xy);
        if (state.textured) writeTriangles(uv_.data() + at, uv);
        ++quads_;
    }
    // Draws what was gathered.
    void draw();
    bool empty() const { return quads_ == 0; }

  private:
    // The corners of a strip's two triangles, in the order GL takes them.
    static void writeTriangles(float* out, const float corners[8]) {
        constexpr int kCorners[6] = {0, 1, 2, 2, 1, 3};
        for (int c : kCorners) {
            *out++ = corners[2 * c];
            *out++ = corners[2 * c + 1];
        }
    }
    void changeState(const State& state);
    void grow();

    State state_;
    // Room for quads_ and more: the lists keep their size from frame to frame, and only
    // the first quads_ * 12 values of each are in use.
    std::size_t quads_ = 0;
    std::vector<float> xy_;
    std::vector<float> uv_;
};
