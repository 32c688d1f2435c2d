#pragma once
// The curve/curve intersector of two B-splines in a parameter plane. Hit
// parameters are not computed: every hit is (0, 0, kind 0) and its point is
// kept in points, in hit order.
#include <vector>

#include "geometry/BSplineCurve2d.h"
#include "intersect/CurveCurveIntersector.h"

struct Tolerance;

class BSplineBSpline2d : public CurveCurveIntersector {
public:
    BSplineBSpline2d(BSplineCurve2d& a, BSplineCurve2d& b, const Tolerance* tol);

    BSplineCurve2d* curveA;
    BSplineCurve2d* curveB;
    std::vector<Point2d> points;
};
