/*
 * Finds where one fixed plane B-spline meets lines, conics, arcs and other B-splines. An operation
 * clears the old results, searches, and derives the status from the points left at the end.
 * Segments and arcs are first met as whole lines, circles or ellipses, and points outside their
 * range are then filtered out. Where touching flags exist they run parallel to the points, so a
 * filter has to treat both lists alike or drop the flags.
 */
#include "intersect/IntsBSplineCurve2d.h"

#include <cmath>

#include "geometry/Angles.h"
#include "geometry/Circle2d.h"
#include "geometry/Ellipse2d.h"
#include "geometry/Line2d.h"

using vexil::detail::BoxesApart;
using vexil::detail::CachedBox;

namespace {
// Tolerances of the curve's subdivision searches, and the ellipse depth.
constexpr double kLineSearch = 1e-6;
constexpr double kCircleSearch = 1e-6;
constexpr double kEllipseSearch = 1e-6;
constexpr int kEllipseDepth = 8;
constexpr double kBSplineSearch = 1e-5;
// Band of an arc's angle range.
constexpr double kAngleBand = 1e-9;

int32_t StatusOfCount(size_t n) {
    if (n >= 2) return IntsMany;
    return n == 1 ? IntsOne : IntsNothing;
}

// Keeps the points (and their flags, when there are any) whose angle lies on
// the arc from start to end.
template <class Round>
void KeepOnArc(const Round& round, double start, double end, std::vector<Point2d>& points,
               std::vector<bool>& flags) {
    std::vector<Point2d> kept;
    std::vector<bool> keptFlags;
    for (size_t i = 0; i < points.size(); ++i) {
        double theta = round.ParamOfPoint(points[i]);
        // Brings the angle into a range that runs past a full turn: for an arc from 5.5 to 7.0, a
        // point at 0.5 becomes about 6.78 and is kept.
        if (theta < start) theta += vexil::detail::kTwoPi;
        if (!(start - kAngleBand < theta && theta < end + kAngleBand)) continue;
        kept.push_back(points[i]);
        // The ellipse search yields no flags, so the list may be empty here and then stays empty.
        if (i < flags.size()) keptFlags.push_back(flags[i]);
    }
    points = std::move(kept);
    flags = std::move(keptFlags);
}
}  // namespace

IntsBSplineCurve2d::IntsBSplineCurve2d(BSplineCurve2d& fixed) : curve(&fixed) {}

void IntsBSplineCurve2d::Reset() {
    status = IntsNothing;
    points.clear();
    touching.clear();
}

bool IntsBSplineCurve2d::Finish() {
    status = StatusOfCount(points.size());
    return status != IntsNothing;
}

// In the line's frame x runs along e and y is the signed distance from the line, which needs e of
// unit length. With o = (1,1) and e = (0,1), the control point (3,4) becomes (3,2); a crossing at
// x = 3 goes back to (1,4).
void IntsBSplineCurve2d::CrossLine(const Point2d& o, const Point2d& e) {
    BSplineCurve2d framed(*curve);
    for (Point2d& p : framed.controlPoints) {
        const Point2d w{p.x - o.x, p.y - o.y};
        p = Point2d{w.x * e.x + w.y * e.y, w.x * e.y - w.y * e.x};
    }
    // The box copied with the curve belongs to the control points before the move.
    framed.box.reset();
    std::vector<Point2d> crossings;
    framed.CrossingsWithXAxis(kLineSearch, 0, crossings, touching);
    for (const Point2d& c : crossings) points.push_back(Point2d{o.x + c.x * e.x, o.y + c.x * e.y});
}

bool IntsBSplineCurve2d::IntersectLine2d(Line2d& line) {
    Reset();
    curve->GetBox();
    CrossLine(line.origin, line.direction);
    return Finish();
}

bool IntsBSplineCurve2d::IntersectSegment2d(Segment2d& segment) {
    Reset();
    if (BoxesApart(*curve->GetBox(), *segment.GetBox())) return false;
    CrossLine(segment.line.origin, segment.line.direction);
    std::vector<Point2d> kept;
    for (const Point2d& p : points) {
        if (segment.Locate(p) != -1) kept.push_back(p);
    }
    points = std::move(kept);
    // The flags still match the unfiltered points, so they are dropped rather than left out of
    // step.
    touching.clear();
    return Finish();
}

bool IntsBSplineCurve2d::IntersectCircle2d(Circle2d& circle) {
    Reset();
    if (BoxesApart(*curve->GetBox(), *CachedBox(circle))) return false;
    std::vector<double> params;
    std::vector<Point2d> dirs;
    curve->IntersectCircle(circle, kCircleSearch, 0, points, params, dirs);
    for (size_t i = 0; i < points.size(); ++i) {
        const Point2d& p = points[i];
        // The radius at p turned by a quarter turn is the circle's tangent there; if the spline
        // runs parallel to it, the hit is a touch.
        Point2d tangent{p.y - circle.centre.y, -(p.x - circle.centre.x)};
        Normalize2d(tangent);
        Point2d own = dirs[i];
        Normalize2d(own);
        touching.push_back(AreParallel2d(tangent, own));
    }
    return Finish();
}

bool IntsBSplineCurve2d::IntersectEllipse2d(Ellipse2d& ellipse) {
    Reset();
    if (BoxesApart(*curve->GetBox(), *CachedBox(ellipse))) return false;
    std::vector<double> params;
    curve->IntersectEllipse(ellipse, kEllipseSearch, kEllipseDepth, points, params);
    return Finish();
}

bool IntsBSplineCurve2d::IntersectCircularArc2d(CircularArc2d& arc) {
    Reset();
    if (BoxesApart(*curve->GetBox(), *arc.GetBox())) return false;
    if (!IntersectCircle2d(arc.circle)) return false;
    KeepOnArc(arc.circle, arc.startAngle, arc.endAngle, points, touching);
    // Counts again after the filter: two points on the circle with one on the arc turn IntsMany
    // into IntsOne.
    return Finish();
}

bool IntsBSplineCurve2d::IntersectEllipticArc2d(EllipticArc2d& arc) {
    Reset();
    if (BoxesApart(*curve->GetBox(), *arc.GetBox())) return false;
    if (!IntersectEllipse2d(arc.ellipse)) return false;
    KeepOnArc(arc.ellipse, arc.startAngle, arc.endAngle, points, touching);
    return Finish();
}

bool IntsBSplineCurve2d::IntersectBSplineCurve2d(BSplineCurve2d& other) {
    Reset();
    if (BoxesApart(*curve->GetBox(), *other.GetBox())) return false;
    std::vector<double> params;
    bool stop = false;
    curve->IntersectBSpline(other, kBSplineSearch, 0, points, params, touching, &stop);
    // Points gathered before the search stopped are discarded. The flag outlives Reset, so use a
    // new intersector for each pair if the flag is to describe that pair.
    if (stop) {
        coincident = true;
        Reset();
        return true;
    }
    return Finish();
}
