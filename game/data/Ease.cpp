/*
 * Blends two integers over n steps, with k adding a sine bulge that is largest midway. From 0 to
 * 100 at t = 2 of 4, k = 0 gives 50 and k = 100 gives 81.
 */
#include "game/data/Ease.h"

#include <algorithm>
#include <cmath>

int ease(int a, int b, int n, int t, int k)
{
    if (t < 0) {
        return a;
    }
    if (t >= n) {
        return b;
    }
    const float p = static_cast<float>(t) / static_cast<float>(n);
    const float pi = 3.14159265f;
    const float shaped = p + std::sin(p * pi) * static_cast<float>(k) / 314.159f;
    const float span = static_cast<float>(static_cast<long long>(b) - a);
    const float v = static_cast<float>(a) + span * shaped;
    const float lo = static_cast<float>(std::min(a, b));
    const float hi = static_cast<float>(std::max(a, b));
    // Kept inside the two ends before the conversion, so it always fits.
    const float kept = std::clamp(v, lo, hi);
    // Large integers can round when turned into floats, so the ends are enforced again as
    // integers.
    return std::clamp(static_cast<int>(kept), std::min(a, b), std::max(a, b));
}
