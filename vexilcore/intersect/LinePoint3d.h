#pragma once
// Curve/curve intersectors of a line, circle or ellipse with a point curve:
// one touching hit when the point lies on the curve (the curve's own
// on-curve test), with 0 as the point curve's parameter.
#include "geometry/Circle3d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/Line3d.h"
#include "geometry/PointCrv3d.h"
#include "intersect/CurveCurveIntersector.h"

class LinePoint3d : public CurveCurveIntersector {
public:
    LinePoint3d(const Line3d& line, const PointCrv3d& point);
};

class CirclePoint3d : public CurveCurveIntersector {
public:
    CirclePoint3d(const Circle3d& circle, const PointCrv3d& point);
};

class EllipsePoint3d : public CurveCurveIntersector {
public:
    EllipsePoint3d(const Ellipse3d& ellipse, const PointCrv3d& point);
};

// Always empty.
class PolylinePoint3d : public CurveCurveIntersector {
public:
    PolylinePoint3d() = default;
};
