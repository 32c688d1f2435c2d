/*
 * Meets a fixed line with a segment, circle, ellipse, arc or polyline and reports the hits as
 * parameters along that line; the second class meets a fixed segment with another edge and reports
 * points. Curved cases come down to one line-circle solver: an ellipse is first squeezed into a
 * circle, and arcs filter the full curve's hits by angle. Polylines run the segment test piece by
 * piece and merge the results. Status and the result list belong to the object and are overwritten
 * by the next call, so read them before intersecting again.
 */
#include "intersect/IntsLine2d.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "geometry/Angles.h"
#include "geometry/Circle2d.h"
#include "geometry/Ellipse2d.h"
#include "geometry/Globals.h"
#include "geometry/Polyline2d.h"
#include "geometry/ThreadMemory.h"
#include "intersect/IntsCircle2d.h"
#include "intersect/IntsEllipse2d.h"

using vexil::detail::BoxesApart;
using vexil::detail::CachedBox;
using vexil::detail::IsFullTurn;
using vexil::detail::WrapToStart;

namespace {
// Intersectors are made per pair of edges: their points take the room that
// dropped ones left on the thread.
template <class Owner>
using PointRoom2d = vexil::detail::KeptRoom<std::vector<Point2d>, Owner>;
using vexil::detail::kTwoPi;
// Below this |cross| of the two directions the line and segment are parallel.
constexpr double kParallel = 1e-9;
// Band of the segment's parameter range.
constexpr double kRangeBand = 1e-9;
// Distance of a parallel segment's line from the line for it to lie on it.
constexpr double kOnLine = 1e-9;
// Band of an arc's angle range.
constexpr double kAngleBand = 1e-9;
// |x^2 + y^2 - 1| below this: the point lies on the ellipse.
constexpr double kOnEllipse = 1e-9;
// Polyline crossings within this of a stored one are the same; vertex pairs
// this close in x and y make no piece.
constexpr double kSameParameter = 1e-9;
constexpr double kDegeneratePiece = 1e-9;
// Collinear overlaps no longer than this are only touches.
constexpr double kMinOverlap = 1e-9;

// Parameters of the line (o, d) against the circle (c, r), in line order:
// out[0 .. n).
int32_t LineCircle(const Point2d& o, const Point2d& d, const Point2d& c, double r, double out[2],
                   int& n) {
    // The formulas hold only for a unit d, since the quadratic's leading coefficient is taken as
    // 1. The foot of the perpendicular from the centre lies at -b, and the crossings lie s to
    // either side of it. With o = (-5, 3), d = (1, 0), the centre at the origin and r = 5: b = -5,
    // D = 25 - 9 = 16, s = 4, dist = 3, so out holds 1 and 9.
    const Point2d p{o.x - c.x, o.y - c.y};
    const double b = p.x * d.x + p.y * d.y;
    const double D = b * b - (p.x * p.x + p.y * p.y - r * r);
    // Tangent when the line passes within the tolerance of the circle: told
    // on the distance of the centre, not on the discriminant (about 2 r
    // times that gap).
    const double tol = ActiveLinearTolerance();
    const double dist = std::sqrt(std::fmax(0.0, p.x * p.x + p.y * p.y - b * b));
    n = 0;
    if (dist < r - tol) {
        const double s = std::sqrt(std::fmax(0.0, D));
        out[n++] = -b - s;
        out[n++] = s - b;
        return IntsMany;
    }
    // Anything within the tolerance of touching, just inside or just outside, becomes the single
    // foot point. A near miss therefore yields a point that is not exactly on the circle.
    if (dist <= r + tol) {
        out[n++] = -b;
        return IntsOne;
    }
    return IntsNothing;
}

// Used after hits have been filtered or merged, so that the status describes what was kept rather
// than what the full curve gave.
int32_t StatusOfCount(size_t n) {
    if (n >= 2) return IntsMany;
    return n == 1 ? IntsOne : IntsNothing;
}
}  // namespace

// Only the address is kept: the line must outlive this object, and later changes to it show in the
// next call.
IntsLine2d::IntsLine2d(Line2d& fixed) : line(&fixed) {}

// Leaves coincidentSegment as it was, so that member has meaning only while the status is
// IntsOverlap.
void IntsLine2d::Reset() {
    status = IntsNothing;
    parameters.clear();
}

bool IntsLine2d::IntersectSegment2d(Segment2d& segment) {
    Reset();
    if (!line->CrossesBox(segment.GetBox())) return false;
    const Point2d& o = line->origin;
    const Point2d& d = line->direction;
    const Point2d& e = segment.line.direction;
    const double h = segment.halfLength;
    const double c = d.x * e.y - e.x * d.y;
    const Point2d w{segment.line.origin.x - o.x, segment.line.origin.y - o.y};
    // With unit directions c is the sine of the angle between them. Solving o + t d = segment
    // origin + s e by cross products gives both parameters over the same c, so the parallel case
    // has to be kept out of the divisions.
    if (std::fabs(c) > kParallel) {
        // s runs from the segment's origin, with its ends at -h and h. For a line from (0, 0)
        // along (1, 0) and a segment centred at (3, 1) along (0, 1) with h = 2: c = 1, s = -1 is
        // in range, and the line parameter is 3.
        const double s = (w.x * d.y - w.y * d.x) / c;
        if (s < -h - kRangeBand || s > h + kRangeBand) return false;
        status = IntsOne;
        parameters.push_back((w.x * e.y - w.y * e.x) / c);
        return true;
    }
    // Parallel: the distance between the two lines decides, as in Locate.
    if (std::fabs(e.y * w.x - e.x * w.y) <= kOnLine) {
        // An overlap leaves parameters empty, so callers must check for IntsOne before reading
        // parameters[0].
        status = IntsOverlap;
        coincidentSegment.line = segment.line;
        coincidentSegment.halfLength = segment.halfLength;
        coincidentSegment.id = segment.id;
        return true;
    }
    return false;
}

bool IntsLine2d::IntersectCircle2d(const Circle2d& circle) {
    Reset();
    double s[2];
    int n;
    status = LineCircle(line->origin, line->direction, circle.centre, circle.radius, s, n);
    parameters.assign(s, s + n);
    return status != IntsNothing;
}

bool IntsLine2d::IntersectEllipse2d(Ellipse2d& ellipse) {
    Reset();
    if (!line->CrossesBox(CachedBox(ellipse))) return false;
    // Both semi-axes must be nonzero: k is divided by semiMajor here, and the way back from the
    // squeezed frame divides by k.
    const double k = ellipse.semiMinor / ellipse.semiMajor;
    const Point2d& u = ellipse.xAxis;
    const Point2d& v = ellipse.yAxis;
    const Point2d& o = line->origin;
    const Point2d& d = line->direction;
    const Point2d w{o.x - ellipse.centre.x, o.y - ellipse.centre.y};
    const Point2d frameOrigin{w.x * u.x + w.y * u.y, w.x * v.x + w.y * v.y};
    Point2d frameDir{d.x * u.x + d.y * u.y, d.x * v.x + d.y * v.y};
    // Squeezed along u by k the ellipse is a circle of radius b.
    const Point2d squeezedOrigin{frameOrigin.x * k, frameOrigin.y};
    Point2d squeezedDir{frameDir.x * k, frameDir.y};
    // Squeezing changes the direction's length, and the circle solver needs a unit vector. The
    // unsqueezed direction is normalised too, because the hits are projected onto it below.
    Normalize2d(squeezedDir);
    Normalize2d(frameDir);
    double circleParams[2];
    int n;
    status = LineCircle(squeezedOrigin, squeezedDir, Point2d{}, ellipse.semiMinor, circleParams, n);
    if (status == IntsNothing) return false;
    for (const double s : std::span(circleParams, size_t(n))) {
        // Distances in the squeezed frame are not distances on the line, so each hit is stretched
        // back and projected onto the true direction. With semi-axes 4 and 2, k = 0.5, and a line
        // from (-6, 0) along (1, 0): the circle gives 1 and 5, px becomes -4 and 4, and the
        // parameters are 2 and 10.
        const double px = (squeezedOrigin.x + s * squeezedDir.x) / k;
        const double py = squeezedOrigin.y + s * squeezedDir.y;
        parameters.push_back(frameDir.x * (px - frameOrigin.x) + frameDir.y * (py - frameOrigin.y));
    }
    return true;
}

bool IntsLine2d::IntersectCircularArc2d(CircularArc2d& arc) {
    Reset();
    if (!line->CrossesBox(arc.GetBox())) return false;
    const Circle2d& circle = arc.circle;
    double found[2];
    int n;
    // The returned status is ignored, because the angle filter may still drop hits; it is set from
    // the kept count at the end.
    LineCircle(line->origin, line->direction, circle.centre, circle.radius, found, n);
    const double a = arc.startAngle, b = arc.endAngle;
    const bool full = IsFullTurn(a, b);
    for (const double t : std::span(found, size_t(n))) {
        Point2d p;
        const double theta = circle.ParamOfPoint(line->Evaluate(p, t));
        const double wrapped = WrapToStart(theta, a, b);
        // The second test tries the angle one turn further on, for arcs that run past a full turn.
        // On an arc from 6.0 to 6.5 a point at 0.1 counts as 6.383 and is inside.
        const bool inRange = (a - kAngleBand < wrapped && wrapped < b + kAngleBand) ||
                             (a - kAngleBand < theta + kTwoPi && theta + kTwoPi < b + kAngleBand);
        if (full || inRange) parameters.push_back(t);
    }
    status = StatusOfCount(parameters.size());
    return status != IntsNothing;
}

bool IntsLine2d::IntersectEllipticArc2d(EllipticArc2d& arc) {
    Reset();
    if (!line->CrossesBox(arc.GetBox())) return false;
    Ellipse2d& e = arc.ellipse;
    IntersectEllipse2d(e);
    // The ellipse call wrote its hits into this object's own parameters. They must be copied
    // before the Reset, which makes room for the filtered ones.
    const auto found = parameters;
    Reset();
    const double a = arc.startAngle, b = arc.endAngle;
    const bool full = IsFullTurn(a, b);
    for (double t : found) {
        Point2d p;
        line->Evaluate(p, t);
        const Point2d w{p.x - e.centre.x, p.y - e.centre.y};
        const double x = (w.x * e.xAxis.x + w.y * e.xAxis.y) / e.semiMajor;
        const double y = (w.x * e.yAxis.x + w.y * e.yAxis.y) / e.semiMinor;
        // The solver accepts a tangent within the linear tolerance, while this asks for a point on
        // the ellipse itself, so a near miss can be dropped here. The negated test also drops a
        // NaN.
        if (!(std::fabs(x * x + y * y - 1.0) < kOnEllipse)) continue;
        double theta = e.ParamOfPoint(p);
        if (a > theta) theta += kTwoPi;
        theta = WrapToStart(theta, a, b);
        if (full || (a - kAngleBand < theta && theta < b + kAngleBand)) parameters.push_back(t);
    }
    status = StatusOfCount(parameters.size());
    return status != IntsNothing;
}

bool IntsLine2d::IntersectPolyline2d(Polyline2d& polyline) {
    Reset();
    if (!line->CrossesBox(polyline.GetBox())) return false;
    const std::vector<Point2d>& p = polyline.points;
    const size_t n = p.size();
    const vexil::detail::Lent<std::vector<double>> foundList;
    std::vector<double>& found = *foundList;
    auto add = [&](const Point2d& a, const Point2d& b) {
        Segment2d piece(a, b);
        // A separate intersector per piece keeps this object's status and parameters untouched
        // while the hits are gathered. Pieces lying along the line report an overlap and add
        // nothing themselves.
        IntsLine2d ints(*line);
        if (!ints.IntersectSegment2d(piece) || ints.status != IntsOne) return;
        const double t = ints.parameters[0];
        // A line through a shared vertex hits both neighbouring pieces; without this check one
        // crossing would count as two and turn IntsOne into IntsMany.
        const bool listed = std::any_of(found.begin(), found.end(), [t](double v) {
            return std::fabs(v - t) <= kSameParameter;
        });
        if (!listed) found.push_back(t);
    };
    for (size_t i = 0; i + 1 < n; ++i) {
        if (std::fabs(p[i + 1].x - p[i].x) < kDegeneratePiece &&
            std::fabs(p[i + 1].y - p[i].y) < kDegeneratePiece)
            continue;
        add(p[i], p[i + 1]);
    }
    // The test on n keeps n - 1 from wrapping round on an empty list.
    if (polyline.closed && n > 0) add(p[n - 1], p[0]);
    // Hits come in piece order, which need not be the order along the line.
    std::sort(found.begin(), found.end());
    parameters.assign(found.data(), found.data() + found.size());
    status = StatusOfCount(parameters.size());
    return status != IntsNothing;
}

// ---------------------------------------------------------------------------

IntsSegment2d::IntsSegment2d(Segment2d& fixed) : segment(&fixed) {
    PointRoom2d<IntsSegment2d>::Lend(points);
}

IntsSegment2d::~IntsSegment2d() { PointRoom2d<IntsSegment2d>::Keep(points); }

void IntsSegment2d::Reset() {
    status = IntsNothing;
    points.clear();
}

bool IntsSegment2d::IntersectEdge2d(Edge2d& edge) {
    switch (edge.GetKind()) {
        case CurveLine:
            return IntersectSegment2d(static_cast<Segment2d&>(edge));
        case CurveCircle: {
            // The roles are swapped: the arc is the fixed curve and this segment the argument.
            // Taking over status and points replaces the earlier results, so no Reset is needed
            // here.
            IntsCircularArc2d ints(static_cast<CircularArc2d&>(edge));
            const bool found = ints.IntersectSegment2d(*segment);
            status = ints.status;
            points.swap(ints.points);  // each keeps room for the thread
            return found;
        }
        case CurveEllipse: {
            IntsEllipticArc2d ints(static_cast<EllipticArc2d&>(edge));
            const bool found = ints.IntersectSegment2d(*segment);
            status = ints.status;
            points.swap(ints.points);  // each keeps room for the thread
            return found;
        }
        default:
            return false;
    }
}

bool IntsSegment2d::IntersectSegment2d(Segment2d& other) {
    Reset();
    if (BoxesApart(*segment->GetBox(), *other.GetBox())) return false;
    Line2d carrier;
    // Starting the carrier at the segment's start point makes its parameters distances from there.
    segment->StartPoint(carrier.origin);
    Point2d end;
    segment->EndPoint(end);
    carrier.direction = Point2d{end.x - carrier.origin.x, end.y - carrier.origin.y};
    Normalize2d(carrier.direction);
    IntsLine2d ints(carrier);
    ints.IntersectSegment2d(other);
    if (ints.status == IntsOne) {
        Point2d x;
        carrier.Evaluate(x, ints.parameters[0]);
        // The carrier is unbounded, so a hit within the other segment may still lie beyond this
        // one's ends; the status then stays IntsNothing from the Reset.
        if (segment->Locate(x) == -1) return false;
        status = IntsOne;
        points.push_back(x);
        return true;
    }
    if (ints.status != IntsOverlap) return false;
    auto along = [&](const Point2d& p) {
        return (p.x - carrier.origin.x) * carrier.direction.x +
               (p.y - carrier.origin.y) * carrier.direction.y;
    };
    Point2d ps, pe, qs, qe;
    const double p0 = along(segment->StartPoint(ps)), p1 = along(segment->EndPoint(pe));
    const double q0 = along(other.StartPoint(qs)), q1 = along(other.EndPoint(qe));
    // The inner min and max allow for a segment running against the carrier. With this one over 0
    // to 10 and the other from 14 back to 6, lo = 6 and hi = 10.
    const double lo = std::max(std::min(p0, p1), std::min(q0, q1));
    const double hi = std::min(std::max(p0, p1), std::max(q0, q1));
    // Collinear segments that are apart or merely meet end to end give false and no points.
    if (!(hi > lo && std::fabs(hi - lo) > kMinOverlap)) return false;
    status = IntsOverlap;
    Point2d a, b;
    points.push_back(carrier.Evaluate(a, lo));
    points.push_back(carrier.Evaluate(b, hi));
    return true;
}
