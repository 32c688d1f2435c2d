/*
 * Turns a successful on-curve test into a single hit, using the curve parameter that the test
 * writes; a point off the curve leaves the result without a hit.
 */
#include "intersect/LinePoint3d.h"

namespace {
void AddIfOn(CurveCurveIntersector& ints, const Curve3d& curve, const PointCrv3d& point) {
    double t = 0.0;
    if (curve.IsPointOn(point.point, &t)) ints.AddHit(t, 0.0, CurveHitTouching);
}
}  // namespace

LinePoint3d::LinePoint3d(const Line3d& line, const PointCrv3d& point) {
    AddIfOn(*this, line, point);
}

CirclePoint3d::CirclePoint3d(const Circle3d& circle, const PointCrv3d& point) {
    AddIfOn(*this, circle, point);
}

EllipsePoint3d::EllipsePoint3d(const Ellipse3d& ellipse, const PointCrv3d& point) {
    AddIfOn(*this, ellipse, point);
}
