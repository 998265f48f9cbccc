#include "core/Easing.h"

#include "core/DegreeMath.h"

#include <algorithm>

int ease(int a, int b, int n, int t, int k)
{
    if (t < 0) {
        return a;
    }
    if (t >= n) {
        return b;
    }
    const float pi = 3.1415927f;
    const float p = static_cast<float>(t) / static_cast<float>(n);
    const float s = sinDeg(p * pi * 180.0f / pi);
    // The span in 64 bits: b - a of two ints can leave the int range.
    const float span = static_cast<float>(static_cast<long long>(b) - a);
    const float v = static_cast<float>(a) + span * (s * (static_cast<float>(k) / 314.15927f) + p);
    const int lo = std::min(a, b);
    const int hi = std::max(a, b);
    // Held inside the two ends before the conversion, so it always fits.
    const float kept = std::clamp(v, static_cast<float>(lo), static_cast<float>(hi));
    return std::clamp(static_cast<int>(kept), lo, hi);
}
