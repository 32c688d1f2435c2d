#pragma once
// Angle constants of the kernel. Angles are radians from a curve's x axis
// towards its y axis; the angle of a point is an arccos whose argument is
// clamped at +-kAngleClamp.
namespace vexil::detail {
inline constexpr double kPi = 3.141592653589793;
inline constexpr double kTwoPi = 6.283185307179586;
inline constexpr double kHalfPi = 1.5707963267948966;
inline constexpr double kAngleClamp = 0.999999999;
}  // namespace vexil::detail
