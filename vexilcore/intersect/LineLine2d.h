#pragma once
// Curve/curve intersectors of straight and circular curves in a parameter
// plane: two lines, and a line with a circle.
#include "geometry/Circle2d.h"
#include "geometry/Line2d.h"
#include "intersect/CurveCurveIntersector.h"

struct Tolerance;

class LineLine2d : public CurveCurveIntersector {
public:
    // One crossing (signed distances on both lines), or for coincident lines
    // the record with reversed = the directions oppose.
    LineLine2d(const Line2d& a, const Line2d& b, const Tolerance* tol);
};

class LineCircle2d : public CurveCurveIntersector {
public:
    // A touch within the tolerance gives one hit of kind 1; line parameter
    // first, the circle's angle second.
    LineCircle2d(const Line2d& line, const Circle2d& circle, const Tolerance* tol);

    const Line2d* line;
    const Circle2d* circle;

private:
    void AddLineHit(double t, uint8_t kind);
};
