/*
 * Meets a fixed circle, or an arc of one, with segments, circles and arcs in the plane. Arcs are
 * solved on their whole circles first, and only points within the angle range of each arc involved
 * are kept. Two arcs of the same circle have no separate crossings, so they are compared as angle
 * ranges and give the ends of their common piece. Status and points belong to the last operation,
 * and the storage of the points goes back to the thread when the intersector is destroyed, so
 * callers copy what they need before that.
 */
#include "intersect/IntsCircle2d.h"
#include "geometry/Angles.h"

#include <algorithm>
#include <cmath>

#include "geometry/Globals.h"
#include "geometry/Line2d.h"
#include "geometry/ThreadMemory.h"
#include "intersect/IntsEllipse2d.h"
#include "intersect/IntsLine2d.h"

using vexil::detail::BoxesApart;
using vexil::detail::CachedBox;

namespace {
// Intersectors are made per pair of edges: their points take the room that
// dropped ones left on the thread.
template <class Owner>
using PointRoom2d = vexil::detail::KeptRoom<std::vector<Point2d>, Owner>;
using vexil::detail::kTwoPi;
// Band of a segment's parameter range and of the angle ranges.
constexpr double kRangeBand = 1e-9;
// Overlaps of one circle's arcs must exceed this in angle.
constexpr double kOverlapBand = 1e-9;

int32_t StatusOfCount(size_t n) {
    if (n >= 2) return IntsMany;
    return n == 1 ? IntsOne : IntsNothing;
}

bool OnArc(const CircularArc2d& arc, const Point2d& p) {
    double theta = arc.circle.ParamOfPoint(p);
    // An arc may run past a full turn: for one from 6.0 to 7.0, a point at 0.5 is tested as about
    // 6.78.
    if (theta < arc.startAngle) theta += kTwoPi;
    theta = vexil::detail::WrapToStart(theta, arc.startAngle, arc.endAngle);
    return arc.startAngle - kRangeBand < theta && theta < arc.endAngle + kRangeBand;
}

// Positive when the circle's angle grows counterclockwise, negative when clockwise: axes (1,0) and
// (0,1) give 1, while (1,0) and (0,-1) give -1.
double Orientation(const Circle2d& c) { return c.xAxis.x * c.yAxis.y - c.xAxis.y * c.yAxis.x; }

// Points of the segment's line on the circle within the segment's range.
void SegmentOnCircle(Segment2d& segment, const Circle2d& circle, std::vector<Point2d>& out) {
    IntsLine2d ints(segment.line);
    if (!ints.IntersectCircle2d(circle)) return;
    const double h = segment.halfLength;
    for (double t : ints.parameters) {
        Point2d p;
        // The line's parameter is 0 at the middle of the segment, so one comparison covers both
        // ends: with h = 2, t = -1.5 is kept and t = 2.5 dropped.
        if (std::fabs(t) < h + kRangeBand) out.push_back(segment.line.Evaluate(p, t));
    }
}
}  // namespace

IntsCircle2d::IntsCircle2d(Circle2d& fixed) : circle(&fixed) {
    PointRoom2d<IntsCircle2d>::Lend(points);
}

IntsCircle2d::~IntsCircle2d() { PointRoom2d<IntsCircle2d>::Keep(points); }

void IntsCircle2d::Reset() {
    status = IntsNothing;
    points.clear();
}

bool IntsCircle2d::IntersectSegment2d(Segment2d& segment) {
    Reset();
    if (BoxesApart(*CachedBox(*circle), *segment.GetBox())) return false;
    SegmentOnCircle(segment, *circle, points);
    status = StatusOfCount(points.size());
    return status != IntsNothing;
}

bool IntsCircle2d::IntersectCircle2d(const Circle2d& other) {
    Reset();
    const Point2d& c1 = circle->centre;
    const double r1 = circle->radius, r2 = other.radius;
    const Point2d w{other.centre.x - c1.x, other.centre.y - c1.y};
    const double e = w.x * w.x + w.y * w.y;
    // Concentric, tangent and apart are told on lengths against the one
    // tolerance: circles a few tolerances apart, inside or outside, do not
    // meet.
    const double tol = ActiveLinearTolerance();
    const double d = std::sqrt(e);
    // This has to come first: equal concentric circles would otherwise reach the inner tangency at
    // the end, which divides by r1 - r2.
    if (d < tol && std::fabs(r1 - r2) < tol) {
        status = IntsCoincidentCircles;
        return true;
    }
    const double inner = std::fabs(r1 - r2), outer = r1 + r2;
    // Either one circle lies inside the other without contact, or the two are too far apart.
    if (d < inner - tol || d > outer + tol) return false;
    if (d > outer - tol) {
        // Outer tangency: the point lies r1 from this centre towards the other. Radii 1 and 3 at
        // distance 4 give f = 0.25, one unit along.
        const double f = r1 / (r1 + r2);
        points.push_back(Point2d{c1.x + w.x * f, c1.y + w.y * f});
        status = IntsOne;
        return true;
    }
    if (d > inner + tol) {
        // Lambda is the foot of the common chord along w, and s the half chord, both as fractions
        // of d. Radii 5 and 5 with w = (6,0) give lambda = 0.5 and s = 2/3, hence (3,4) and (3,-4)
        // from the centre. The clamp keeps rounding from passing a negative value to the square
        // root.
        const double lambda = ((r1 * r1 - r2 * r2) / e + 1.0) / 2.0;
        const double mu = std::max(0.0, r1 * r1 / e - lambda * lambda);
        const Point2d m{c1.x + lambda * w.x, c1.y + lambda * w.y};
        const double s = std::sqrt(mu);
        points.push_back(Point2d{m.x - s * w.y, m.y + s * w.x});
        points.push_back(Point2d{m.x + s * w.y, m.y - s * w.x});
        status = IntsMany;
        return true;
    }
    // Inner tangency; the sign of r1 - r2 picks the side. From a centre at 0 with w = (3,0), radii
    // 5 and 2 give (5,0), while radii 2 and 5 give (-2,0).
    const double f = r1 / (r1 - r2);
    points.push_back(Point2d{c1.x + w.x * f, c1.y + w.y * f});
    status = IntsOne;
    return true;
}

// Coincident circles count as 1 although points is empty then, so this result must not be used to
// index points.
int IntsCircle2d::CountPoints() const {
    if (status == IntsNothing) return 0;
    if (status == IntsMany) return static_cast<int>(points.size());
    return 1;
}

// ---------------------------------------------------------------------------

IntsCircularArc2d::IntsCircularArc2d(CircularArc2d& fixed) : arc(&fixed) {
    PointRoom2d<IntsCircularArc2d>::Lend(points);
}

IntsCircularArc2d::~IntsCircularArc2d() { PointRoom2d<IntsCircularArc2d>::Keep(points); }

void IntsCircularArc2d::Reset() {
    status = IntsNothing;
    points.clear();
}

bool IntsCircularArc2d::IntersectEdge2d(Edge2d& edge) {
    switch (edge.GetKind()) {
        case CurveLine:
            return IntersectSegment2d(static_cast<Segment2d&>(edge));
        case CurveCircle:
            return IntersectCircularArc2d(static_cast<CircularArc2d&>(edge));
        case CurveEllipse: {
            // The ellipse's intersector does the work with the roles exchanged; its results are
            // copied because it ends with this block.
            IntsEllipticArc2d ints(static_cast<EllipticArc2d&>(edge));
            ints.IntersectCircularArc2d(*arc);
            status = ints.status;
            points = ints.points;
            return !points.empty();
        }
        default:
            return false;
    }
}

bool IntsCircularArc2d::IntersectSegment2d(Segment2d& segment) {
    Reset();
    if (BoxesApart(*arc->GetBox(), *segment.GetBox())) return false;
    std::vector<Point2d> found;
    SegmentOnCircle(segment, arc->circle, found);
    for (const Point2d& p : found)
        if (OnArc(*arc, p)) points.push_back(p);
    status = StatusOfCount(points.size());
    return status != IntsNothing;
}

bool IntsCircularArc2d::IntersectCircularArc2d(CircularArc2d& other) {
    Reset();
    if (BoxesApart(*arc->GetBox(), *other.GetBox())) return false;
    IntsCircle2d circles(arc->circle);
    if (!circles.IntersectCircle2d(other.circle)) return false;
    if (circles.status != IntsCoincidentCircles) {
        for (const Point2d& p : circles.points)
            if (OnArc(*arc, p) && OnArc(other, p)) points.push_back(p);
        status = StatusOfCount(points.size());
        return status != IntsNothing;
    }

    // One circle: express the other arc's range in this arc's angles.
    const Circle2d& c = arc->circle;
    const double alpha = arc->startAngle, beta = arc->endAngle;
    Point2d first, last;
    other.StartPoint(first);
    other.EndPoint(last);
    // If the other circle turns the opposite way, its arc runs backwards in this circle's angles,
    // and swapping the ends makes the range increase again.
    if (Orientation(c) * Orientation(other.circle) < 0.0) std::swap(first, last);
    double s = c.ParamOfPoint(first), e = c.ParamOfPoint(last);
    if (s < alpha) s += kTwoPi;
    if (e < alpha) e += kTwoPi;
    // The end must follow the start. An arc that closes on itself has equal ends here and so gets
    // a whole turn.
    if (s > e - kOverlapBand) e += kTwoPi;
    double lo, hi;
    bool overlap = true;
    if (alpha > e - kOverlapBand) {
        overlap = beta - kTwoPi > s + kOverlapBand;
        lo = s;
        hi = beta;
    } else if (s > beta - kOverlapBand) {
        // The other arc starts beyond this one's end and comes round past its start.
        overlap = e - kTwoPi > alpha + kOverlapBand;
        // For this arc from 0 to 2 and the other from 5 to 7, the other's end less one turn is
        // about 0.72, so the common piece is 0 to 0.72. Arcs that merely share an end fail the
        // overlap test and give no point.
        lo = alpha;
        hi = std::min(e - kTwoPi, beta);
    } else {
        lo = std::max(s, alpha);
        hi = std::min(e, beta);
    }
    if (!overlap || (lo < 0.0 && hi < 0.0)) return false;
    Point2d a, b;
    // These two points bound the common piece and are not crossings; the status tells callers
    // which meaning applies.
    points.push_back(c.Evaluate(a, lo));
    points.push_back(c.Evaluate(b, hi));
    status = IntsCoincidentCircles;
    return true;
}
