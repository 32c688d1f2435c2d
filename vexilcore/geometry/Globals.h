#pragma once
// Process-wide constants of the kernel and the tolerance globals that every
// engine in the process shares (an engine rewrites them when it is created or
// re-toleranced).
#include "geometry/Vector3d.h"

inline constexpr Point3d ZeroPoint{0.0, 0.0, 0.0};
inline constexpr Vector3d ZeroVector{0.0, 0.0, 0.0};
inline constexpr Vector3f ZeroVector3f{0.0f, 0.0f, 0.0f};
inline constexpr Point2d ZeroPoint2d{0.0, 0.0};
inline constexpr Vector3d UnitX{1.0, 0.0, 0.0};
inline constexpr Vector3d UnitY{0.0, 1.0, 0.0};
inline constexpr Vector3d UnitZ{0.0, 0.0, 1.0};
inline constexpr Point2d UnitX2d{1.0, 0.0};
inline constexpr Point2d UnitY2d{0.0, 1.0};
inline constexpr double IdentityMatrix3d[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
inline constexpr float IdentityMatrix3f[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
// Direction codes of the axis-parallel ray queries: k < 3 is +axis k,
// k >= 3 is -axis (k - 3).
inline constexpr Vector3d AxisDirections[6] = {
    UnitX, UnitY, UnitZ, {-1.0, 0.0, 0.0}, {0.0, -1.0, 0.0}, {0.0, 0.0, -1.0}};
inline constexpr double Sqrt2 = 1.4142135623730951;

// Point-coincidence threshold of code that is handed no Tolerance record,
// outside any engine's computation.
extern double LinearTolerance;

// The point-coincidence threshold that code handed no Tolerance record
// compares with: the linear tolerance of the engine computing on this
// thread while an ActiveToleranceScope of it is open, else LinearTolerance.
// Two engines of different tolerances in one process thus answer each by
// its own, on any thread.
double ActiveLinearTolerance();
// Whether an ActiveToleranceScope is open on this thread.
bool HasActiveToleranceScope();

// Installs an engine's linear tolerance on this thread for the span of one
// question (a face pair, a distance); scopes nest.
class ActiveToleranceScope {
public:
    explicit ActiveToleranceScope(double linear);
    ~ActiveToleranceScope();
    ActiveToleranceScope(const ActiveToleranceScope&) = delete;
    ActiveToleranceScope& operator=(const ActiveToleranceScope&) = delete;

private:
    double saved;
};
// Angle threshold in radians, and its cosine for near-parallel unit vectors.
extern double AngularTolerance;
extern double CosAngularTolerance;

namespace vexil {
inline constexpr double kDefaultLinearTolerance = 1e-9;
inline constexpr double kDefaultAngularTolerance = 1e-4;
}  // namespace vexil

namespace vexil::detail {
// Thresholds stated at the default tolerance and unit size follow the active
// tolerance through this ratio, exactly 1 at the default.
double ToleranceRatio();
// A size as a power of two, so that scaling by it is exact; 1 for sizes in
// [2^-3, 2^3] (and for sizes that are not positive and finite), which keep
// their thresholds bit for bit.
double UnitOfSize(double size);
}  // namespace vexil::detail
