#pragma once
// Curve/curve intersectors of a 3D line with a circle or an ellipse. The
// common surface kind picks the case: a line on a common plane lies in the
// round's plane (case 0); on a cylinder or a cone it is a ruling that
// crosses the round's plane (case 2); otherwise the geometry decides, a
// line parallel to the plane and off it giving nothing (case 1). Hits store
// the line parameter first.
#include "geometry/Circle3d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/Line3d.h"
#include "intersect/CurveCurveIntersector.h"

struct Tolerance;

// The round's angle parameter of a point in its plane.
double RoundAngleOfPoint(const Round3d& round, const Point3d& p);

class LineRound3d : public CurveCurveIntersector {
public:
    // The crossing of the line with the round's plane, stored without
    // testing that it lies on the round; nothing when the line's angle with
    // the plane has a sine below the tolerance.
    void IntersectPlaneCrossing();

    const Line3d* line;
    const Round3d* round;
    const Tolerance* tolerance;
    int32_t caseKind = 1;

protected:
    LineRound3d(const Line3d& l, const Round3d& r, int32_t surfaceKind, const Tolerance* tol);
    // The hit at line parameter t with the round's parameter of its point.
    void AddLineHit(double t, uint8_t kind);
};

class LineCircle3d : public LineRound3d {
public:
    LineCircle3d(const Line3d& line, const Circle3d& circle, int32_t surfaceKind,
                 const Tolerance* tol);
    // The line in the circle's plane: one touching hit when its distance
    // from the centre is the radius within the tolerance (the engine's
    // while one computes), else up to two crossings. Replaces any hits
    // stored before.
    void Compute();
};

class LineEllipse3d : public LineRound3d {
public:
    LineEllipse3d(const Line3d& line, const Ellipse3d& ellipse, int32_t surfaceKind,
                  const Tolerance* tol);
    // The line in the ellipse's plane: one touching hit at the foot of the
    // point of tangency when the line passes within the tolerance (the
    // engine's while one computes) of its tangent parallel, else up to two
    // crossings. Replaces any hits stored before.
    void Compute();
};
