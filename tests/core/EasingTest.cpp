/*
 * Checks integer easing from a to b over n steps, with k bending the path.
 */
#include <gtest/gtest.h>

#include "core/Easing.h"

namespace {

TEST(Easing, MovesFromAToBWithTheWeightedSineBulge)
{
    struct Case {
        int a, b, n, t, k, expected;
    };
    // Results are truncated (10 * 1 / 3 gives 3) and stay between a and b however large k is; n =
    // 0 gives b.
    const Case cases[] = {
        {0, 100, 10, 5, 0, 50},   {0, 100, 10, 5, 100, 81},   {0, 100, 10, 5, -100, 18},
        {0, 100, 10, -1, 100, 0}, {0, 100, 10, 10, -50, 100}, {100, 0, 10, 5, 0, 50},
        {0, 100, 0, 0, 100, 100}, {0, 100, 10, 5, 1000, 100}, {0, 100, 10, 5, -1000, 0},
        {100, 0, 10, 5, 1000, 0}, {0, 10, 3, 1, 0, 3},        {-50, 50, 4, 2, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ease(c.a, c.b, c.n, c.t, c.k), c.expected)
            << "ease(" << c.a << ", " << c.b << ", " << c.n << ", " << c.t << ", " << c.k << ")";
}

} // namespace
