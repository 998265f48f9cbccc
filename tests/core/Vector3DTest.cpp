/*
 * Checks how a vector is normalised and that NaN raises an exception in the setter, the pointer
 * copy and the component constructor.
 */
#include "TestSupport.h"
#include "core/Vector3D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();

} // namespace

TEST(Vector3D, Normalize)
{
    // The length is 5, so the results are 3/5 and 4/5.
    Vector3D v(3, 0, 4);
    v.normalize();
    EXPECT_FLOAT_EQ(v.getX(), 0.6f);
    EXPECT_EQ(v.getY(), 0);
    EXPECT_FLOAT_EQ(v.getZ(), 0.8f);

    Vector3D zero(0, -0.0f, 0);
    expectPlainText([&] { zero.normalize(); }, "ArithmeticException()");
    // The square, 1e-60, lies below the float range; no exception is expected.
    Vector3D tiny(1e-30f, 0, 0);
    tiny.normalize();
    EXPECT_EQ(tiny.getX(), 1e-30f);
}

TEST(Vector3D, NaNIsRefusedBySettersOnly)
{
    Vector3D v;
    expectPlainText([&] { v.set(1, kNaN, 2); }, "ArithmeticException");
    // The setter has stored its values although it threw.
    EXPECT_EQ(v.getX(), 1);
    EXPECT_TRUE(std::isnan(v.getY()));
    EXPECT_EQ(v.getZ(), 2);

    Vector3D plain(v); // the plain copy tests nothing
    EXPECT_TRUE(std::isnan(plain.getY()));
    expectPlainText([&] { Vector3D checked(&v); }, "ArithmeticException");
    expectPlainText([] { Vector3D(kNaN, 0, 0); }, "ArithmeticException");
}
