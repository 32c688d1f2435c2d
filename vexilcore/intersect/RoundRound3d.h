#pragma once
// Curve/curve intersectors of two circles or ellipses in space. The common
// surface kind picks the case without computing: curves on a common plane
// are intersected in that plane (case 0), circles at different heights of a
// cylinder or cone and rounds in distinct parallel planes are disjoint
// (case 1), other pairs go through the line where their planes meet
// (case 2); a surface kind the class does not handle computes nothing (-1).
// The two-curve constructors set case 0 and compute nothing, for callers
// that run IntersectCoplanar themselves; every IntersectCoplanar replaces
// what was stored before.
#include "geometry/Circle3d.h"
#include "geometry/Ellipse3d.h"
#include "intersect/CurveCurveIntersector.h"

struct Tolerance;

class RoundRound3d : public CurveCurveIntersector {
public:
    RoundRound3d(const Round3d& a, const Round3d& b, const Tolerance* tol = nullptr);
    // General position: the two planes' line met with each round.
    virtual void Compute();

    const Round3d* roundA;
    const Round3d* roundB;
    const Tolerance* tolerance;
    int32_t caseKind = 0;

protected:
    // Both rounds lie on one sphere (case 2 then trusts the better told
    // round's hits).
    bool onSphere = false;
    // Parallel unit normals and, for those, the same plane within tol.
    bool Parallel() const;
    bool SamePlane() const;
    void ClearResults();
    void RunCase();
};

class CircleCircle3d : public RoundRound3d {
public:
    CircleCircle3d(const Circle3d& a, const Circle3d& b);
    CircleCircle3d(const Circle3d& a, const Circle3d& b, int32_t surfaceKind, const Tolerance* tol);
    // Touching circles give one hit of kind 1.
    void IntersectCoplanar();
    void IntersectCoplanar(const Circle3d& a, const Circle3d& b);
};

class CircleEllipse3d : public RoundRound3d {
public:
    CircleEllipse3d(const Circle3d& circle, const Ellipse3d& ellipse);
    CircleEllipse3d(const Circle3d& circle, const Ellipse3d& ellipse, int32_t surfaceKind,
                    const Tolerance* tol);
    // The circle projected into the ellipse's plane; circle angle first. A
    // circle that is the ellipse gives the coincidence record.
    void IntersectCoplanar();
    void IntersectCoplanar(const Circle3d& circle, const Ellipse3d& ellipse);
};

class EllipseEllipse3d : public RoundRound3d {
public:
    EllipseEllipse3d(const Ellipse3d& a, const Ellipse3d& b);
    EllipseEllipse3d(const Ellipse3d& a, const Ellipse3d& b, int32_t surfaceKind,
                     const Tolerance* tol);
    void IntersectCoplanar();
    void IntersectCoplanar(const Ellipse3d& a, const Ellipse3d& b);
};
