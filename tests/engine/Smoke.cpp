/*
 * Checks that nextPowerOfTwo() rounds 3 up to 4.
 */
#include <gtest/gtest.h>
#include "engine/gl/GLTexture.h"
TEST(Smoke, P) { EXPECT_EQ(nextPowerOfTwo(3), 4); }
