/*
 * Adds a weighted half sine to a linear fraction, then truncates and clamps the result.
 */
#include "engine/forms/Easing.h"

#include "core/DegreeMath.h"

int ease(int a, int b, int n, int t, int k) {
    if (t < 0) return a;
    // With n of 0 one of these two returns applies, so the division below is never reached.
    if (t >= n) return b;
    const float pi = 3.1415927f;
    const float p = static_cast<float>(t) / static_cast<float>(n);
    const float s = sinDeg(p * pi * 180.0f / pi);
    // ease(0, 100, 10, 5, 100) gives 100 * (1 * 0.318 + 0.5) = 81.8, returned as 81.
    const float v =
        static_cast<float>(a) + static_cast<float>(b - a) * (s * (static_cast<float>(k) / 314.15927f) + p);
    int r = static_cast<int>(v);
    if (a < b) {
        if (r < a) r = a;
        if (r > b) r = b;
    } else {
        if (r > a) r = a;
        if (r < b) r = b;
    }
    return r;
}
