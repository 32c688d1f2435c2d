#include "intersect/IntsPlaneSphere3d.h"

#include <cmath>
#include <memory>

#include "geometry/Circle3d.h"
#include "geometry/Plane3d.h"
#include "geometry/PointCrv3d.h"
#include "geometry/Sphere3d.h"
#include "intersect/QuadricVec.h"

using namespace vexil::detail;

namespace {
// Band around the radius in which the plane touches the sphere.
constexpr double kTouchBand = 1e-8;
}  // namespace

bool IntsPlaneSphere3d::Compute() {
    return Intersect(static_cast<const Plane3d&>(*surfaceA), static_cast<const Sphere3d&>(*surfaceB),
                     tolerance);
}

bool IntsPlaneSphere3d::Intersect(const Plane3d& plane, const Sphere3d& sphere, const Tolerance*) {
    const double r = sphere.radius;
    const double h = plane.SignedDistance(sphere.centre);
    if (Abs(h) >= r + kTouchBand) return false;
    const Point3d foot = Along(sphere.centre, -h, plane.normal);
    if (Abs(h) >= r - kTouchBand) {
        AddCurve(std::make_unique<PointCrv3d>(foot), true);
        return true;
    }
    AddCurve(std::make_unique<Circle3d>(foot, plane.normal, std::sqrt(r * r - h * h)), false);
    return true;
}
