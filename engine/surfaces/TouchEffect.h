#pragma once

#include <cstdint>

#include "core/Object.h"

class Graphics;
class SurfaceBase;
class TouchComponent;

// The short answer to a tap: a copy of the tapped button's picture that grows
// around the button and fades out within 400 ms (one frame every 50 ms,
// alpha 160 - 18 per frame). It follows its owner surface's position and
// scale.
//
// Type 0 draws a region of an image, data an Ary<Object> of the Image and a
// NumArray<float> of six values (drawn width and height in surface units,
// then the source rectangle in the image's logical units); type 4 draws the
// game's effect sprite bank, data a NumArray<int> of seven values of which
// [1], [2] are the offset and [5] the width limit; other types draw nothing.
// The effect owns data that no one else holds.
class TouchEffect : public virtual Object {
  public:
    static constexpr int kLifeFrames = 7;
    static constexpr int kFrameMillis = 50;

    TouchEffect(SurfaceBase* owner, int type, float x, float y, TouchComponent* component, Object* data);
    TouchEffect(const TouchEffect&) = delete;
    TouchEffect& operator=(const TouchEffect&) = delete;
    ~TouchEffect() override;

    // Every field 0 or null.
    void reset();
    // Ages and moves the effect; true once it has finished.
    bool step();
    void draw(Graphics* g);

    // The frame number now: (now - startTime) / 50.
    int frame() const;
    // 160 - 18 per frame; nothing is drawn at 0 or below.
    int alpha() const { return 160 - 18 * frame(); }

    SurfaceBase* owner = nullptr;
    float x = 0;
    float y = 0;
    // Surface units per second.
    float vx = 0;
    float vy = 0;
    int64_t startTime = 0;
    int64_t componentKey = 0;
    int type = 0;
    Object* data = nullptr;
    int64_t lastStep = 0;
};
