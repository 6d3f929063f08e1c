// Pi and its companions against independent figures: the C library's M_PI and the decimal
// expansions of pi/180 and 180/pi rounded to double.
#define _USE_MATH_DEFINES // M_PI and M_PI_2 of the C library, the independent figures
#include "baselib/angles.h"

#include <gtest/gtest.h>
#include <math.h>

namespace {

using namespace baselib;

TEST(Angles, ConstantsAreTheNearestDoubles) {
    EXPECT_EQ(kPi, M_PI);
    EXPECT_EQ(kPi, 3.14159265358979323846264338327950288);
    EXPECT_EQ(kHalfPi, M_PI_2);
    EXPECT_EQ(kTwoPi, 6.28318530717958647692528676655900577);
    EXPECT_EQ(kRadiansPerDegree, 0.0174532925199432957692369076848861271);
    EXPECT_EQ(kDegreesPerRadian, 57.2957795130823208767981548141051703);
    EXPECT_EQ(acos(-1.0), kPi);
}

} // namespace
