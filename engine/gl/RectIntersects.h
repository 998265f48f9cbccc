#pragma once

// Closed-interval rectangle test: true when bx + bw >= ax, by + bh >= ay, ax + aw >= bx and
// ay + ah >= by, so rectangles whose edges only touch, and zero-size rectangles on an edge,
// intersect. Any NaN makes it false.
inline bool rectIntersects(float ax, float ay, float aw, float ah, float bx, float by, float bw, float bh) {
    return bx + bw >= ax && by + bh >= ay && ax + aw >= bx && ay + ah >= by;
}
