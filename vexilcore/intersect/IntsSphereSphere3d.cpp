#include "intersect/IntsSphereSphere3d.h"

#include <cmath>
#include <memory>

#include "geometry/Circle3d.h"
#include "geometry/Globals.h"
#include "geometry/PointCrv3d.h"
#include "geometry/Sphere3d.h"
#include "intersect/QuadricVec.h"

using namespace vexil::detail;

namespace {
// Band around the tangent distances of the centres.
constexpr double kTouchBand = 1e-8;
// Centres nearer than this have no direction between them.
constexpr double kSameCentre = 1e-9;
}  // namespace

bool IntsSphereSphere3d::Compute() {
    return Intersect(static_cast<const Sphere3d&>(*surfaceA),
                     static_cast<const Sphere3d&>(*surfaceB));
}

bool IntsSphereSphere3d::Intersect(const Sphere3d& a, const Sphere3d& b) {
    const double ra = a.radius, rb = b.radius;
    const Vector3d between = Minus(b.centre, a.centre);
    const double m = Length(between);
    if (m > ra + rb + kTouchBand) return false;
    const Vector3d w = m <= kSameCentre ? ZeroVector : Times(1.0 / m, between);
    const bool outerTouch = Abs(m - ra - rb) < kTouchBand;
    const bool innerTouch = Abs(m - Abs(ra - rb)) < kTouchBand;
    if (outerTouch || innerTouch) {
        // One sphere, twice: no curve of its own, as for coincident planes.
        if (m <= kSameCentre) return true;
        // Inside tangency touches on the side of the inner sphere facing away
        // from the outer centre when A is the inner one.
        const double side = (!outerTouch && ra < rb) ? -ra : ra;
        AddCurve(std::make_unique<PointCrv3d>(Along(a.centre, side, w)), true);
        return true;
    }
    if (m - Abs(ra - rb) < -kTouchBand) return false;
    const double t = (m * m + ra * ra - rb * rb) / (2.0 * m);
    AddCurve(std::make_unique<Circle3d>(Along(a.centre, t, w), w, std::sqrt(ra * ra - t * t)), false);
    return true;
}
