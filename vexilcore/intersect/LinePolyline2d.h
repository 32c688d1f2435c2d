#pragma once
// Curve/curve intersectors of a line, a circle or a polyline with a
// polyline in a parameter plane: the first curve against each polyline
// segment in turn. Polyline parameters run over [0, 1], each segment taking
// an equal share; the first curve's parameter comes first.
#include "geometry/Circle2d.h"
#include "geometry/Line2d.h"
#include "geometry/Polyline2d.h"
#include "intersect/CurveCurveIntersector.h"

struct Tolerance;

class LinePolyline2d : public CurveCurveIntersector {
public:
    LinePolyline2d(const Line2d& line, Polyline2d& polyline, const Tolerance* tol);

    const Line2d* line;
    Polyline2d* polyline;
};

class CirclePolyline2d : public CurveCurveIntersector {
public:
    // Every hit has kind 0; the circle's angle comes first.
    CirclePolyline2d(const Circle2d& circle, Polyline2d& polyline, const Tolerance* tol);

    const Circle2d* circle;
    Polyline2d* polyline;
};

class PolylinePolyline2d : public CurveCurveIntersector {
public:
    // Crossings of segment pairs in the order of A's segments, then B's;
    // parallel and coincident pairs store nothing.
    PolylinePolyline2d(Polyline2d& a, Polyline2d& b, const Tolerance* tol);

    Polyline2d* polylineA;
    Polyline2d* polylineB;
};
