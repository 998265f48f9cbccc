/*
 * Checks plane geometry helpers against values worked out by hand: overlaps, products, areas,
 * angles, line intersections, projections and the circles of a triangle. Many cases sit on a
 * boundary, such as a shared corner, a zero length or a NaN, where a rewritten comparison would
 * change the answer first. Numeric results are largely compared without tolerance, so rounding
 * counts as behaviour too. Points given as Vector3D lie in the x-z plane, and the ground function
 * builds them.
 */
#include "game/race/PlaneGeometry.h"
#include "core/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Ordered comparisons with NaN are false, so "a <= b" and "not a > b" part ways on it. The cases
// below fix which way a helper goes: rectIntersects answers false, boundsOverlap true.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// The second coordinate goes into z and y stays 0, so the same numbers can feed the float and the
// Vector3D overloads.
Vector3D ground(float x, float z) {
    return Vector3D(x, 0, z);
}

} // namespace

TEST(PlaneGeometry, RectanglesMeetWhenTheyOverlapOrTouch) {
    struct Case {
        int r[8];
        bool meet;
    };
    // Each rectangle is a corner, a width and a height, with the edges included. The first pair
    // shares only the point (10, 10) and meets; at x = 11 there is a gap of 1, and -6 + 5 = -1
    // ends left of 0.
    for (const Case& c : std::vector<Case>{{{0, 0, 10, 10, 10, 10, 5, 5}, true},
                                           {{0, 0, 10, 10, 11, 0, 5, 5}, false},
                                           {{0, 0, 10, 10, 0, 11, 5, 5}, false},
                                           {{0, 0, 10, 10, -6, 0, 5, 5}, false},
                                           {{0, 0, 10, 10, 2, 2, 1, 1}, true},
                                           {{0, 0, 0, 0, 0, 0, 0, 0}, true}}) {
        const int* r = c.r;
        EXPECT_EQ(rectIntersects(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7]), c.meet)
            << r[4] << "," << r[5];
        // The casts select the float overload, which has to agree with the int one on the same
        // rows.
        EXPECT_EQ(rectIntersects(static_cast<float>(r[0]), static_cast<float>(r[1]), static_cast<float>(r[2]),
                                 static_cast<float>(r[3]), static_cast<float>(r[4]), static_cast<float>(r[5]),
                                 static_cast<float>(r[6]), static_cast<float>(r[7])),
                  c.meet);
    }
    // The int sums wrap: a width that runs past the largest int starts again below.
    EXPECT_FALSE(rectIntersects(0, 0, 10, 10, 5, 0, 2147483647, 5));
    for (int i = 0; i < 8; ++i) {
        // Without the NaN these squares overlap from 5 to 10 on both axes, so a false answer can
        // only come from the NaN.
        float r[8] = {0, 0, 10, 10, 5, 5, 10, 10};
        r[i] = kNaN;
        EXPECT_FALSE(rectIntersects(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7])) << "NaN at " << i;
    }
}

TEST(PlaneGeometry, SegmentsIntersectWhenTheyCrossTouchOrOverlap) {
    struct Case {
        float s[8];
        bool meet;
    };
    // Each row holds the two end points of both segments. In the last one the bounding boxes
    // overlap (x 3 to 4, y 0 to 1), yet (3, 0) and (5, 1) lie on the same side of the diagonal, so
    // a box test alone would wrongly report a meeting.
    for (const Case& c : std::vector<Case>{{{0, 0, 2, 2, 0, 2, 2, 0}, true},
                                           {{0, 0, 1, 0, 1, 0, 2, 0}, true},
                                           {{0, 0, 1, 0, 2, 0, 3, 0}, false},
                                           {{0, 0, 2, 0, 1, 1, 3, 1}, false},
                                           {{0, 0, 3, 0, 1, 0, 2, 0}, true},
                                           {{2, 2, 0, 0, 0, 2, 2, 0}, true},
                                           {{0, 0, 4, 4, 3, 0, 5, 1}, false}}) {
        const float* s = c.s;
        EXPECT_EQ(segmentsIntersect(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7]), c.meet)
            << s[4] << "," << s[5] << " " << s[6] << "," << s[7];
        EXPECT_EQ(
            segmentsIntersect(ground(s[0], s[1]), ground(s[2], s[3]), ground(s[4], s[5]), ground(s[6], s[7])),
            c.meet);
    }
    // A NaN never rejects: boxes apart along x overlap when the NaN hides it.
    EXPECT_FALSE(boundsOverlap(0, 0, 1, 1, 5, 0, 6, 1));
    EXPECT_TRUE(boundsOverlap(0, 0, 1, 1, kNaN, 0, 6, 1));
    EXPECT_FALSE(boundsOverlap(ground(0, 0), ground(1, 1), ground(5, 5), ground(6, 6)));
    EXPECT_TRUE(segmentsStraddle(0, 0, 4, 0, 2, 0, 2, 5)) << "an end point on the other's line";
}

TEST(PlaneGeometry, ProductsAreasAndOrientation) {
    // Both arguments are taken relative to the first point: (2, 0) and (0, 3) give 0, then (2, 1)
    // and (3, 2) give 6 + 2 = 8.
    EXPECT_EQ(dotFrom(1, 1, 3, 1, 1, 4), 0);
    EXPECT_EQ(dotFrom(1, 1, 3, 2, 4, 3), 8);
    EXPECT_EQ(dot(2, 3, 4, -1), 5);
    EXPECT_EQ(triangleArea(0, 0, 4, 0, 0, 3), 6);
    EXPECT_EQ(triangleArea(0, 0, 0, 3, 4, 0), 6) << "unsigned";
    EXPECT_EQ(orientation(0, 0, 1, 0, 0, 1), 1);
    EXPECT_EQ(orientation(0, 0, 0, 1, 1, 0), -1);
    EXPECT_EQ(orientation(0, 0, 1, 1, 2, 2), 0);
    // A NaN gives the same 0 as three points in a line, so a caller can't tell the two apart by
    // the result.
    EXPECT_EQ(orientation(kNaN, 0, 1, 1, 2, 2), 0);
    EXPECT_EQ(cubeRoot(27), 3.0f);
    EXPECT_EQ(cubeRoot(8), 2.0f);
    // The root of 0 is a tiny positive number, not 0, so comparing the result with 0 would miss
    // it.
    EXPECT_GT(cubeRoot(0), 0.0f);
    EXPECT_LT(cubeRoot(0), 1e-10f);
}

TEST(PlaneGeometry, AnglesOfDirections) {
    struct Case {
        float x, y, angle;
    };
    // Angles start at +y and grow towards +x. The diagonals are not the exact 135, 225 and 315:
    // each is 45.1123 away from the x axis, and that deviation is part of the expected result.
    for (const Case& c : std::vector<Case>{{0, 0, 0},
                                           {0, 1, 0},
                                           {1, 0, 90},
                                           {0, -1, 180},
                                           {-1, 0, 270},
                                           {1, -1, 135.1123046875f},
                                           {-1, -1, 224.8876953125f},
                                           {-1, 1, 315.1123046875f}}) {
        EXPECT_EQ(angleOf(c.x, c.y), c.angle) << c.x << "," << c.y;
    }
    struct Distance {
        float a, b, d;
    };
    // The shorter way round counts: 350 to 10 is 20, not 340, and 180 is the largest distance
    // possible.
    for (const Distance& c :
         std::vector<Distance>{{350, 10, 20}, {10, 350, 20}, {90, 270, 180}, {30, 100, 70}}) {
        EXPECT_EQ(angleDistance(c.a, c.b), c.d) << c.a << " " << c.b;
    }
    // The result is directed, from the first vector to the second, and turns from +x towards +y,
    // the opposite sense to angleOf. Swapping the arguments would turn 90 into 270.
    EXPECT_EQ(angleBetween(1, 0, 0, 1), 90);
    EXPECT_EQ(angleBetween(1, 0, 0, -1), 270);
    EXPECT_EQ(angleBetween(2, 0, 0, 3), 90) << "both vectors are normalised first";
    EXPECT_EQ(angleBetween(1, 0, -1, 0), 180);
    expectPlainText([] { angleBetween(0, 0, 1, 0); }, "IllegalArgumentException()");
    // A vector within the length tolerance is left as it is; its cosine can pass 1.
    try {
        angleBetween(1.00004f, 0, 1.00004f, 0);
        ADD_FAILURE() << "a cosine above 1 is passed on";
    } catch (const std::string& e) {
        // Only the start of the message is compared, because the last digits of the cosine depend
        // on float rounding.
        EXPECT_EQ(e.rfind("ArithmeticException( asin OutOfRange:1.0000", 0), 0u) << e;
    }
}

TEST(PlaneGeometry, LinesMeetOrRefuse) {
    // The lines y = x and y = 2 - x cross at (1, 1); the second coordinate comes back in z.
    const Vector3D v = lineIntersection(0, 0, 2, 2, 0, 2, 2, 0);
    EXPECT_EQ(v.x, 1);
    EXPECT_EQ(v.y, 0);
    EXPECT_EQ(v.z, 1);
    const Vector3D g = lineIntersection(ground(0, 0), ground(2, 2), ground(0, 2), ground(2, 0));
    EXPECT_EQ(g.x, 1);
    EXPECT_EQ(g.z, 1);
    // Refused are two horizontal lines, two vertical ones, two on the same diagonal, a line given
    // by one point twice, and a NaN coordinate.
    for (const auto& lines : std::vector<std::array<float, 8>>{{0, 0, 1, 0, 0, 1, 1, 1},
                                                               {0, 0, 0, 1, 1, 0, 1, 1},
                                                               {0, 0, 1, 1, 2, 2, 3, 3},
                                                               {0, 0, 0, 0, 1, 0, 1, 1},
                                                               {kNaN, 0, 1, 1, 0, 2, 2, 0}}) {
        const float* l = lines.data();
        expectPlainText([l] { lineIntersection(l[0], l[1], l[2], l[3], l[4], l[5], l[6], l[7]); },
                        "ArithmeticException");
    }
    // Slope 1 with intercepts 0 and 1 gives infinite coordinates and no exception, so catching the
    // exception doesn't cover every parallel pair.
    const Vector3D parallel = lineIntersection(0, 0, 1, 1, 0, 1, 1, 2);
    EXPECT_TRUE(std::isinf(parallel.x));
    EXPECT_TRUE(std::isinf(parallel.z));
}

TEST(PlaneGeometry, ProjectionSharesOneResult) {
    const Vector3D* p = projectOntoLine(ground(0, 0), ground(2, 0), Vector3D(1, 0, 5));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->x, 1);
    EXPECT_EQ(p->y, 0);
    EXPECT_EQ(p->z, 0);
    EXPECT_EQ(projectOntoLine(ground(0, 0), ground(0, 0), ground(3, 3)), nullptr);
    EXPECT_EQ(p->x, 1) << "a refused projection leaves the shared vector";
    // (6, 4) along (2, 2) gives 20 / 8 = 2.5 times the segment, hence (5, 5). The call returns the
    // same address as before, so a caller that needs the earlier result must copy it first.
    const Vector3D* beyond = projectOntoLine(ground(0, 0), ground(2, 2), ground(6, 4));
    EXPECT_EQ(beyond, p);
    EXPECT_EQ(p->x, 5) << "not clamped to the segment";
    EXPECT_EQ(p->z, 5);
}

TEST(PlaneGeometry, IncircleAndExcircles) {
    NumArray<float> out(3);
    EXPECT_EQ(getIncircle(0, 0, 4, 0, 0, 3, &out), &out);
    // The array holds centre x, centre y and radius. For legs 4 and 3 and hypotenuse 5 the radius
    // is (4 + 3 - 5) / 2 = 1.
    EXPECT_EQ(out.values, (std::vector<float>{1, 1, 1}));
    NumArray<float> same(3);
    getExcircle(0, 0, 4, 0, 0, 3, 3, &same);
    EXPECT_EQ(same.values, out.values) << "which 3 is the incircle";
    // The excircle opposite the right angle at (0, 0) touches the hypotenuse
    // from outside: centre (6, 6), radius 6.
    getExcircle(0, 0, 4, 0, 0, 3, 1, &same);
    EXPECT_EQ(same.values, (std::vector<float>{6, 6, 6}));
    getExcircle(0, 0, 4, 0, 0, 3, 0, &same);
    // The radius is the area over the half perimeter less the touched side: 6 / (6 - 4) = 3, below
    // the side of length 4.
    EXPECT_EQ(same.values, (std::vector<float>{3, -3, 3})) << "opposite the third vertex";
    NumArray<float>* made = getIncircle(0, 0, 4, 0, 0, 3);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->values, out.values);
    NumArray<float> tooShort(2);
    expectStringFailure([&] { getIncircle(0, 0, 4, 0, 0, 3, &tooShort); }, "ArrayIndexOutOfBoundsException");
}
