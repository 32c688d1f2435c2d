#include "distance/DistanceGeometry.h"

#include <cmath>

#include "geometry/BSplineCurve3d.h"
#include "geometry/Round3d.h"
#include "geometry/Torus3d.h"
#include "intersect/QuadricVec.h"

namespace vexil::detail {

Vector3d TorusRadialDirection(const Torus3d& torus, const Point3d& p) {
    return UnitOf(CrossOf(torus.axis, CrossOf(Minus(p, torus.centre), torus.axis)));
}

Point3d NearerSpinePoint(const Torus3d& torus, const Point3d& p) {
    return Along(torus.centre, torus.majorRadius, TorusRadialDirection(torus, p));
}

Point3d OppositeSpinePoint(const Torus3d& torus, const Point3d& p) {
    return Along(torus.centre, -torus.majorRadius, TorusRadialDirection(torus, p));
}

Point3d TorusPointFacing(const Torus3d& torus, const Point3d& spine, const Point3d& p) {
    return Along(spine, torus.minorRadius, UnitOf(Minus(p, spine)));
}

Transform3d& RoundWorldToLocal(const Round3d& round, Transform3d& out) {
    out.SetIdentity();
    return out.SetWorldToFrame(round.centre, round.xAxis, round.normal);
}

double SplineParam(const BSplineCurve3d& curve, double u) {
    if (curve.rangeStart == 0.0 && curve.rangeEnd == 1.0) return u;
    return curve.rangeStart + u * (curve.rangeEnd - curve.rangeStart);
}

Point3d SplinePoint(const BSplineCurve3d& curve, double u) {
    Point3d p;
    return curve.Evaluate(p, SplineParam(curve, u));
}

Point3d NearestCirclePoint(const Point3d& centre, const Vector3d& normal, double radius,
                           const Point3d& p) {
    const Vector3d across = UnitOf(CrossOf(normal, CrossOf(Minus(p, centre), normal)));
    return Along(centre, radius, across);
}

bool IsFinitePoint(const Point3d& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

}  // namespace vexil::detail
