// Pi and the angle constants that go with it, the one definition every module uses.
//
// The values are the doubles nearest the exact figures: kPi is pi rounded to double, and the
// halves, doubles and degree factors are computed from it once here, so an angle converted in
// one module equals the same angle converted in another bit for bit.
#pragma once

namespace baselib {

constexpr double kPi = 3.141592653589793; // nearest double to pi (error 1.2e-16)
constexpr double kHalfPi = kPi / 2;       // exact halving of kPi
constexpr double kTwoPi = kPi * 2;        // exact doubling of kPi
constexpr double kRadiansPerDegree = kPi / 180;
constexpr double kDegreesPerRadian = 180 / kPi;

} // namespace baselib
