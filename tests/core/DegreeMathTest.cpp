/*
 * Pins down the degree-based math functions to exact results, because callers see table values
 * rather than true trigonometry. The arctangent cases check single entries first and then the
 * folding of signs and ratios onto them; the arcsine cases do the same around the sine table and
 * its error texts. The rest fixes how signed zeros, NaN and reversed bounds come out.
 */
#include "TestSupport.h"
#include "core/DegreeMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

} // namespace

TEST(DegreeMath, ArctangentTable)
{
    // atan2Deg(256, i) reads table entry i directly.
    struct Row {
        int entry;
        float value;
    };
    // The expected values are multiples of 1/4096, which float holds exactly, so equality needs no
    // tolerance.
    for (const Row& r : std::vector<Row> {{1, 0.2236328125f}, {64, 14.0361328125f}, {125, 26.025390625f},
             {128, 26.56494140625f}, {192, 36.869873046875f}, {255, 44.8876953125f}}) {
        EXPECT_EQ(atan2Deg(256, static_cast<float>(r.entry)), r.value) << "entry " << r.entry;
    }
}

TEST(DegreeMath, Atan2Deg)
{
    struct Case {
        float a;
        float b;
        float expected;
    };
    // The second argument is the opposite side, so (2, 1) uses entry 256 * 1 / 2 = 128, and (1, 2)
    // is 90 minus that. Equal sides give 44.8877, the value of entry 255, not 45. Differing signs
    // give 180 minus the angle; equal signs cancel out.
    for (const Case& c : std::vector<Case> {{0, 0, 90}, {0, 5, 90}, {5, 0, 0}, {2, 1, 26.56494140625f},
             {1, 2, 63.43505859375f}, {1, 1, 44.8876953125f}, {-1, 1, 135.1123046875f}, {1, -1, 135.1123046875f},
             {-1, -1, 44.8876953125f}, {kInf, 1, 0}}) {
        EXPECT_EQ(atan2Deg(c.a, c.b), c.expected) << c.a << ", " << c.b;
    }
    EXPECT_EQ(atan2Deg(kNaN, kNaN), 0); // no undefined conversion of NaN
}

TEST(DegreeMath, AsinAndAcos)
{
    EXPECT_EQ(asinDeg(1), 90);
    EXPECT_EQ(asinDeg(-1), -90);
    EXPECT_EQ(asinDeg(0), 0);
    // 0.5 is 2048/4096, slightly above the 2046 stored for 30 degrees, so the result lies 1/30 of
    // a degree past 30.
    EXPECT_FLOAT_EQ(asinDeg(0.5f), 30 + 1.0f / 30);
    EXPECT_EQ(asinDeg(2046 / 4096.0f), 30); // the sine table's entry 30
    EXPECT_EQ(asinDeg(2896 / 4096.0f), 45);
    EXPECT_EQ(acosDeg(1), 0);
    EXPECT_EQ(acosDeg(-1), 180);
    expectPlainText([] { asinDeg(1.5f); }, "ArithmeticException( asin OutOfRange:1.5 / [-1, 1]");
    expectPlainText([] { asinDeg(-1.1f); }, "ArithmeticException( asin OutOfRange:-1.10000002 / [-1, 1]");
    // The text names asin because acosDeg gets its result, and its range check, from asinDeg.
    expectPlainText([] { acosDeg(2); }, "ArithmeticException( asin OutOfRange:2 / [-1, 1]");
    expectPlainText([] { asinDeg(kNaN); }, "IllegalArgumentException()");
}

TEST(DegreeMath, BasicFunctions)
{
    // Zeros of either sign compare equal, so the sign bit is tested: absFloat keeps the minus,
    // sqrtFloat drops it.
    EXPECT_TRUE(std::signbit(absFloat(-0.0f)));
    EXPECT_EQ(absFloat(-2.5f), 2.5f);
    EXPECT_FALSE(std::signbit(sqrtFloat(-0.0f)));
    EXPECT_TRUE(std::isnan(sqrtFloat(-4)));
    EXPECT_EQ(sqrtFloat(16), 4);
    EXPECT_FLOAT_EQ(sinDeg(90), 1);
    EXPECT_NEAR(cosDeg(90), 0, 1e-6);
    EXPECT_EQ(toRadians(180), 3.14159274f);
    EXPECT_EQ(floatToIntBits(1.0f), 0x3F800000);
    EXPECT_EQ(intBitsToFloat(0x3F800000), 1.0f);
    EXPECT_TRUE(isNaN(kNaN));
    EXPECT_FALSE(isNaN(1));
    EXPECT_TRUE(isNotFinite(kInf));
    EXPECT_TRUE(isNotFinite(-kInf));
    EXPECT_TRUE(isNotFinite(kNaN));
    EXPECT_FALSE(isNotFinite(std::numeric_limits<float>::max()));
}

TEST(DegreeMath, ClampsMinimaAndMaxima)
{
    // With reversed bounds the lower one wins: 5 is below 10, so 10 is returned although the upper
    // bound is 0.
    EXPECT_EQ(clampInt(5, 10, 0), 10);
    EXPECT_EQ(clampInt(5, 0, 10), 5);
    EXPECT_EQ(clampInt(-5, 0, 10), 0);
    EXPECT_EQ(clampLong(1LL << 40, 0, 1LL << 35), 1LL << 35);
    EXPECT_TRUE(std::isnan(clampFloat(kNaN, 0, 1)));
    EXPECT_EQ(clampFloat(2, 0, 1), 1);
    EXPECT_EQ(maxInt(3, 4), 4);
    EXPECT_EQ(minInt(3, 4), 3);
    EXPECT_EQ(minLong(-1, 1), -1);
    // A comparison with NaN is false, so the first argument is returned; swapping the arguments
    // changes the result.
    EXPECT_TRUE(std::isnan(maxFloat(kNaN, 1)));
    EXPECT_EQ(maxFloat(1, kNaN), 1);
    EXPECT_EQ(minFloat(1, kNaN), 1);
    EXPECT_EQ(minFloat(2, 1), 1);
}
