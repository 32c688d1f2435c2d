#pragma once
// Edge hits shared by the circle and the ellipse: both class their samples
// with their own side/class functions and report hits by their own angle.
#include <cmath>
#include <vector>

#include "geometry/BSplineCurve2d.h"
#include "geometry/Curve2d.h"
#include "geometry/Ellipse2d.h"
#include "geometry/Polyline2d.h"
#include "intersect/IntsEllipse2d.h"

namespace vexil::detail {

// Hits of an elliptic arc whose points with the conic are in ints.
// sideOf(sample) gives the side code, classOf(sample) +1/-1/0.
template <class ParamOf, class SideOf, class ClassOf>
void EllipticArcHits(const IntsEllipse2d& ints, const EllipticArc2d& arc, double endBand,
                     double endPointTolerance, double sampleOffset, ParamOf paramOf,
                     SideOf sideOf, ClassOf classOf, std::vector<EdgeHit2d>& hits) {
    const double e0 = arc.startAngle, e1 = arc.endAngle;
    const bool full = IsFullTurn(e0, e1);
    if (ints.status == IntsOne) {
        if (full) return;
        Point2d start, end;
        arc.StartPoint(start);
        arc.EndPoint(end);
        const Point2d& p = ints.points[0];
        if (SamePoint2d(p, start, endPointTolerance)) {
            hits.push_back({paramOf(p), sideOf(end)});
        } else if (SamePoint2d(p, end, endPointTolerance)) {
            hits.push_back({paramOf(p), sideOf(start)});
        }
        return;
    }
    if (ints.status != IntsMany) return;
    const Ellipse2d& e = arc.ellipse;
    for (const Point2d& p : ints.points) {
        double gamma = e.ParamOfPoint(p);
        Point2d ahead, behind;
        e.Evaluate(ahead, gamma + sampleOffset);
        e.Evaluate(behind, gamma - sampleOffset);
        const bool crosses = classOf(ahead) * classOf(behind) < 0;
        if (full) {
            if (crosses) hits.push_back({paramOf(p), SideBoth});
            continue;
        }
        if (gamma < e0 - endBand) gamma += kTwoPi;
        gamma = WrapToStart(gamma, e0, e1);
        if (!(e0 - endBand < gamma && gamma < e1 + endBand)) continue;
        if (std::fabs(gamma - e0) < endBand) {
            hits.push_back({paramOf(p), sideOf(ahead)});
        } else if (std::fabs(gamma - e1) < endBand) {
            hits.push_back({paramOf(p), sideOf(behind)});
        } else if (crosses) {
            hits.push_back({paramOf(p), SideBoth});
        }
    }
}

// Hits of a B-spline from its points with the conic at params: an end hit
// takes the side of the middle sample, an inner one counts when it crosses.
template <class ParamOf, class SideOf, class ClassOf>
void BSplineHits(const BSplineCurve2d& curve, const std::vector<Point2d>& points,
                 const std::vector<double>& params, double endBand, ParamOf paramOf,
                 SideOf sideOf, ClassOf classOf, std::vector<EdgeHit2d>& hits) {
    const double start = curve.rangeStart, end = curve.rangeEnd;
    for (size_t j = 0; j < params.size(); ++j) {
        const double u = params[j];
        const double prev = j == 0 ? start : params[j - 1];
        const double next = j + 1 == params.size() ? end : params[j + 1];
        Point2d a, b;
        if (std::fabs(u - start) < endBand || std::fabs(u - end) < endBand) {
            hits.push_back({paramOf(points[j]), sideOf(curve.Evaluate(a, (prev + next) / 2.0))});
        } else if (classOf(curve.Evaluate(a, (prev + u) / 2.0)) *
                       classOf(curve.Evaluate(b, (u + next) / 2.0)) <
                   0) {
            hits.push_back({paramOf(points[j]), SideBoth});
        }
    }
}

// The segments of a polyline that are not degenerate, one by one.
template <class OnSegment>
void ForEachPolylineSegment(Polyline2d& polyline, double endPointTolerance, OnSegment onSegment) {
    const std::vector<Point2d>& p = polyline.points;
    const size_t n = p.size();
    std::vector<Segment2d>& pieces = *polyline.pieces;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (SamePoint2d(p[i], p[(i + 1) % n], endPointTolerance)) continue;
        onSegment(pieces[i]);
    }
}

}  // namespace vexil::detail
