/*
 * Meets two plane B-splines in two stages: a direct coincidence test runs first, and the
 * subdivision search, which can itself report coincidence, runs only when that fails.
 */
#include "intersect/BSplineBSpline2d.h"

#include "intersect/IntsBSplineCurve2d.h"

BSplineBSpline2d::BSplineBSpline2d(BSplineCurve2d& a, BSplineCurve2d& b, const Tolerance* tol)
    : curveA(&a), curveB(&b) {
    if (a.IsCoincident(b, tol)) {
        coincident = true;
        return;
    }
    IntsBSplineCurve2d ints(a);
    ints.IntersectBSplineCurve2d(b);
    if (ints.coincident) {
        coincident = true;
        return;
    }
    for (const Point2d& p : ints.points) {
        points.push_back(p);
        AddHit(0.0, 0.0, CurveHitCrossing);
    }
}
