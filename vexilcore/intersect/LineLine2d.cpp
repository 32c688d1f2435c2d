/*
 * Intersects a line with a line or a circle inside the constructors, leaving hits or a coincidence
 * record in the base class. Directions must be unit vectors, which makes line parameters signed
 * distances. For a circle, line parameters are solved first and AddLineHit derives each angle from
 * the point reached.
 */
#include "intersect/LineLine2d.h"

#include <algorithm>
#include <cmath>

#include "geometry/Angles.h"
#include "geometry/Tolerance.h"

using vexil::detail::Dot2;
using vexil::detail::Cross2;

namespace {
// ||dA . dB| - 1| below this: parallel lines.
constexpr double kParallel = 1e-9;
}  // namespace

LineLine2d::LineLine2d(const Line2d& a, const Line2d& b, const Tolerance* tol) {
    const Point2d& dA = a.direction;
    const Point2d& dB = b.direction;
    const double k = Dot2(dA, dB);
    if (std::fabs(std::fabs(k) - 1.0) < kParallel) {
        const Point2d w{a.origin.x - b.origin.x, a.origin.y - b.origin.y};
        const double h = Dot2(dA, w);
        if (std::fabs(w.x - h * dA.x) < tol->linear && std::fabs(w.y - h * dA.y) < tol->linear) {
            coincident = true;
            // Position of B's origin along A: origins (0, 0) and (3, 0) with dA = (1, 0) give h =
            // -3, offset 3.
            offset = -h;
            reversed = k < 0.0;
        }
        return;
    }
    const Point2d w{b.origin.x - a.origin.x, b.origin.y - a.origin.y};
    const double c = Cross2(dA, dB);
    AddHit(Cross2(w, dB) / c, Cross2(w, dA) / c, CurveHitCrossing);
}

LineCircle2d::LineCircle2d(const Line2d& l, const Circle2d& c, const Tolerance* tol)
    : line(&l), circle(&c) {
    const Point2d& O = l.origin;
    const Point2d& d = l.direction;
    const Point2d& C = c.centre;
    const double r = c.radius;
    const double along = (C.x - O.x) * d.x + (C.y - O.y) * d.y;
    const double delta = std::hypot(O.x + along * d.x - C.x, O.y + along * d.y - C.y);
    if (delta > r && std::fabs(delta - r) >= tol->linear) return;
    const Point2d w{O.x - C.x, O.y - C.y};
    const double h = Dot2(w, d);
    // Tested before the root is taken, since near tangency that would yield two almost equal hits
    // instead of one.
    if (tol->linear > std::fabs(delta - r)) {
        AddLineHit(-h, CurveHitTouching);
        return;
    }
    // With radius 5, distance 3 and the line's origin at the foot, h = 0 and root = 4: hits at 4,
    // then -4.
    const double root = std::sqrt(std::max(0.0, h * h - (Dot2(w, w) - r * r)));
    AddLineHit(root - h, CurveHitCrossing);
    AddLineHit(-h - root, CurveHitCrossing);
}

void LineCircle2d::AddLineHit(double t, uint8_t kind) {
    using vexil::detail::kAngleClamp;
    Point2d p;
    line->Evaluate(p, t);
    const Point2d w{p.x - circle->centre.x, p.y - circle->centre.y};
    const double c = Dot2(w, circle->xAxis) / circle->radius;
    double theta;
    if (c <= -kAngleClamp) {
        theta = vexil::detail::kPi;
    } else if (c >= kAngleClamp) {
        theta = 0.0;
    } else {
        theta = std::acos(c);
    }
    // acos covers only [0, pi], so the sign along yAxis selects the other half: pi/2 becomes
    // 3*pi/2.
    if (Dot2(w, circle->yAxis) < 0.0) theta = vexil::detail::kTwoPi - theta;
    AddHit(t, theta, kind);
}
