#include "intersect/IntsSphereSphere3d.h"

#include <cmath>
#include <memory>

#include "geometry/Circle3d.h"
#include "geometry/Globals.h"
#include "geometry/PointCrv3d.h"
#include "geometry/Sphere3d.h"
#include "geometry/Globals.h"
#include "geometry/Tolerance.h"
#include "intersect/QuadricVec.h"

using namespace vexil::detail;


bool IntsSphereSphere3d::Compute() {
    return Intersect(static_cast<const Sphere3d&>(*surfaceA),
                     static_cast<const Sphere3d&>(*surfaceB));
}

bool IntsSphereSphere3d::Intersect(const Sphere3d& a, const Sphere3d& b) {
    const double ra = a.radius, rb = b.radius;
    const Vector3d between = Minus(b.centre, a.centre);
    const double m = Length(between);
    // The band around the tangent distances, and the distance under which
    // centres have no direction between them: the one tolerance.
    const double touchBand = tolerance ? tolerance->linear : ActiveLinearTolerance();
    const double sameCentre = touchBand;
    if (m > ra + rb + touchBand) return false;
    const Vector3d w = m <= sameCentre ? ZeroVector : Times(1.0 / m, between);
    const bool outerTouch = Abs(m - ra - rb) < touchBand;
    const bool innerTouch = Abs(m - Abs(ra - rb)) < touchBand;
    if (outerTouch || innerTouch) {
        // One sphere, twice: no curve of its own, as for coincident planes.
        if (m <= sameCentre) return true;
        // Inside tangency touches on the side of the inner sphere facing away
        // from the outer centre when A is the inner one.
        const double side = (!outerTouch && ra < rb) ? -ra : ra;
        AddCurve(std::make_unique<PointCrv3d>(Along(a.centre, side, w)), true);
        return true;
    }
    if (m - Abs(ra - rb) < -touchBand) return false;
    const double t = (m * m + ra * ra - rb * rb) / (2.0 * m);
    AddCurve(std::make_unique<Circle3d>(Along(a.centre, t, w), w, std::sqrt(ra * ra - t * t)), false);
    return true;
}
