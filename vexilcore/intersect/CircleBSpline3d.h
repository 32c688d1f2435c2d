#pragma once
// Curve/curve intersectors of a circle or a line with a B-spline in space:
// both curves are mapped into a plane frame and met there by the 2D
// B-spline intersector. The B-spline's parameter of a hit is not computed
// (0); the hit kind is the 2D intersector's touching flag.
#include "geometry/BSplineCurve3d.h"
#include "geometry/Circle3d.h"
#include "geometry/Line3d.h"
#include "intersect/CurveCurveIntersector.h"

class Plane3d;

class CircleBSpline3d : public CurveCurveIntersector {
public:
    // Not computed: the caller runs IntersectInPlane.
    CircleBSpline3d() = default;
    CircleBSpline3d(const Circle3d& circle, const BSplineEdge3d& edge);
    CircleBSpline3d(const Circle3d& circle, const BSplineCurve3d& curve);
    // The control points in the circle's frame with the height dropped;
    // circle angle first. Replaces what was stored before.
    void IntersectInPlane(const Circle3d& circle, const BSplineCurve3d& curve);

    const Circle3d* circle = nullptr;
    const BSplineCurve3d* curve = nullptr;
};

class LineBspline3d : public CurveCurveIntersector {
public:
    // Both curves in the frame of the common face's plane; line parameter
    // first.
    LineBspline3d(const Line3d& line, const BSplineEdge3d& edge, const Plane3d& plane);
    LineBspline3d(const Line3d& line, const BSplineCurve3d& curve, const Plane3d& plane);

    const Line3d* line;
    const BSplineCurve3d* curve;
};
