/*
 * Intersects an unbounded line with the edges of a plane and defines the segment built on such a
 * line. Each hit is a parameter on the line with a side: SideBoth where the edge crosses, or the
 * side the edge lies on where it only touches with an end. Segments and circular arcs are solved
 * through IntsLine2d, elliptic arcs are reduced to the circle, polylines to their segments, and
 * B-splines are searched in the line's frame. Parameters and side tests are lengths, so the line's
 * direction must be a unit vector.
 */
#include "geometry/Line2d.h"
#include "geometry/Angles.h"

#include <algorithm>
#include <cmath>

#include "geometry/BSplineCurve2d.h"
#include "geometry/Circle2d.h"
#include "geometry/Ellipse2d.h"
#include "geometry/Polyline2d.h"
#include "intersect/IntsLine2d.h"

using vexil::detail::SamePoint2d;

namespace {
using vexil::detail::kPi;
using vexil::detail::kTwoPi;
// Two defining points closer than this make a degenerate segment.
constexpr double kDegenerateLength = 1e-9;
// Growth of a segment's box when locating points.
constexpr double kLocateBoxGrowth = 1e-6;
// Distance from the line and end-parameter band of Segment2d::Locate.
constexpr double kLocateTolerance = 1e-9;
// Points this close in x and y are the same end point.
constexpr double kEndPointTolerance = 1e-9;
// Signed distances within this band count as on the line.
constexpr double kSideBand = 1e-9;
// Angle band of an arc's range and of its end contacts.
constexpr double kAngleBand = 1e-9;
// Clamp of arccos arguments.
constexpr double kAcosClamp = 0.999999999;
// Tolerance of the B-spline axis-crossing search, and the parameter band
// within which two of its crossings (or a crossing and a curve end) are one:
// the search's pieces are narrower than that.
constexpr double kBSplineSearch = 1e-6;
constexpr double kSameCrossing = 1e-8;

// The cross product of the direction with the vector from the origin to p, positive on the left.
// For origin (0, 0), direction (1, 0) and p = (3, 2) it is 1 * 2 - 0 * 3 = 2.
double SignedDistance(const Line2d& line, const Point2d& p) {
    const Point2d& o = line.origin;
    const Point2d& d = line.direction;
    return d.x * (p.y - o.y) - d.y * (p.x - o.x);
}

// 17 when p lies left of the line, else 18 (right or on it).
int32_t SideOf(const Line2d& line, const Point2d& p) {
    return SignedDistance(line, p) > kSideBand ? SideTouchPositive : SideTouchNegative;
}

// Angle of a point about an arc's circle, lifted above the arc's start.
double ArcAngle(const CircularArc2d& arc, const Point2d& p) {
    const Circle2d& c = arc.circle;
    const double dx = p.x - c.centre.x, dy = p.y - c.centre.y;
    const double cu = (dx * c.xAxis.x + dy * c.xAxis.y) / c.radius;
    double angle;
    // Rounding can push the cosine slightly past 1, where acos returns NaN. The clamp avoids that
    // and snaps angles within about 4.5e-5 of the x axis to 0 or pi.
    if (cu >= kAcosClamp) {
        angle = 0.0;
    } else if (cu <= -kAcosClamp) {
        angle = kPi;
    } else {
        angle = std::acos(cu);
    }
    // acos covers only the upper half of the circle, so a point below the x axis takes the
    // mirrored angle.
    if (dx * c.yAxis.x + dy * c.yAxis.y < 0.0) angle = kTwoPi - angle;
    // An arc from 3 pi/2 to 5 pi/2 sees a point at pi/4 as 9 pi/4, which can then be compared with
    // its range.
    if (angle < arc.startAngle - kAngleBand) angle += kTwoPi;
    return vexil::detail::WrapToStart(angle, arc.startAngle, arc.endAngle);
}
}  // namespace

int Line2d::GetKind() const { return CurveLine; }

void Line2d::Translate(const Point2d& v) {
    origin.x += v.x;
    origin.y += v.y;
}

// The origin stays, so the point that had parameter t now has -t.
void Line2d::Reverse() {
    direction.x = -direction.x;
    direction.y = -direction.y;
}

Point2d& Line2d::Evaluate(Point2d& out, double t) const {
    out = Point2d{origin.x + t * direction.x, origin.y + t * direction.y};
    return out;
}

void Line2d::IntersectEdge(Edge2d& edge, std::vector<EdgeHit2d>& hits,
                           std::vector<ParamInterval>* /*overlaps*/) {
    // The casts rely on each edge class returning its own kind. An unlisted kind adds no hits, and
    // overlaps is not written for any kind.
    switch (edge.GetKind()) {
        case CurveLine:
            IntersectSegment(static_cast<Segment2d&>(edge), hits);
            break;
        case CurveCircle:
            IntersectArc(static_cast<CircularArc2d&>(edge), hits);
            break;
        case CurveEllipse:
            IntersectEllipticArc(static_cast<EllipticArc2d&>(edge), hits);
            break;
        case CurveBSpline:
            IntersectBSpline(static_cast<BSplineCurve2d&>(edge), hits);
            break;
        case CurvePolyline:
            IntersectPolyline(static_cast<Polyline2d&>(edge), hits);
            break;
        default:
            break;
    }
}

// A quick rejection before the costlier intersections. The line misses the box only if all four
// corners lie strictly on one side: for the unit box and the line y = 2 all corners are below, so
// the answer is false. A null box also gives false, and a corner within the band counts as
// contact.
bool Line2d::CrossesBox(const Box2d* box) const {
    if (box == nullptr) return false;
    const Point2d corners[4] = {{box->xmax, box->ymax},
                                {box->xmin, box->ymax},
                                {box->xmin, box->ymin},
                                {box->xmax, box->ymin}};
    int above = 0, below = 0;
    for (const Point2d& corner : corners) {
        const double s = SignedDistance(*this, corner);
        if (s > kSideBand) {
            ++above;
        } else if (s < -kSideBand) {
            ++below;
        } else {
            return true;
        }
    }
    return above != 4 && below != 4;
}

void Line2d::IntersectSegment(Segment2d& segment, std::vector<EdgeHit2d>& hits) {
    if (!CrossesBox(segment.GetBox())) return;
    IntsLine2d ints(*this);
    ints.IntersectSegment2d(segment);
    // Any outcome other than a single common point adds nothing.
    if (ints.status != IntsOne) return;
    const double t = ints.parameters[0];
    Point2d p, start, end;
    Evaluate(p, t);
    segment.StartPoint(start);
    segment.EndPoint(end);
    // When the line meets an end point, the rest of the segment lies towards the other end, whose
    // side is reported. For the x axis and the segment from (0, 0) to (1, 1), the hit is at the
    // start and (1, 1) makes it SideTouchPositive.
    int32_t side = SideBoth;
    if (SamePoint2d(p, start, kEndPointTolerance)) {
        side = SideOf(*this, end);
    } else if (SamePoint2d(p, end, kEndPointTolerance)) {
        side = SideOf(*this, start);
    }
    hits.push_back({t, side});
}

// Intersects the whole circle first and then keeps the points within the arc's angles.
void Line2d::IntersectArc(CircularArc2d& arc, std::vector<EdgeHit2d>& hits) {
    IntsLine2d ints(*this);
    ints.IntersectCircle2d(arc.circle);
    const double a0 = arc.startAngle, a1 = arc.endAngle;
    const bool full = vexil::detail::IsFullTurn(a0, a1);
    Point2d start, end;
    arc.StartPoint(start);
    arc.EndPoint(end);
    if (ints.status == IntsOne) {
        // A tangent does not pass to the other side of the circle, so it counts only where it
        // touches an end of an open arc. The arc then lies wholly on one side, and its other end
        // tells which.
        if (full) return;
        const double t = ints.parameters[0];
        Point2d p;
        Evaluate(p, t);
        if (SamePoint2d(p, start, kEndPointTolerance)) {
            hits.push_back({t, SideOf(*this, end)});
        } else if (SamePoint2d(p, end, kEndPointTolerance)) {
            hits.push_back({t, SideOf(*this, start)});
        }
        return;
    }
    if (ints.status != IntsMany) return;
    if (full) {
        hits.push_back({ints.parameters[0], SideBoth});
        hits.push_back({ints.parameters[1], SideBoth});
        return;
    }
    double angles[2];
    for (int i = 0; i < 2; ++i) {
        Point2d p;
        // Both angles are needed before either hit is judged, because an end contact looks at the
        // other crossing too.
        angles[i] = ArcAngle(arc, Evaluate(p, ints.parameters[static_cast<size_t>(i)]));
    }
    for (int i = 0; i < 2; ++i) {
        const double alpha = angles[i], beta = angles[1 - i];
        if (!(a0 - kAngleBand < alpha && alpha < a1 + kAngleBand)) continue;
        int32_t side = SideBoth;
        const bool atStart = std::fabs(alpha - a0) < kAngleBand;
        if (atStart || std::fabs(alpha - a1) < kAngleBand) {
            const double endAngle = atStart ? a0 : a1;
            // From this end the arc keeps to one side until the other crossing, or to its far end
            // if that crossing is outside the range. The point halfway there gives the side. For
            // the x axis and a unit arc from 0 to 3 pi/2, the contact at 0 has its neighbour at
            // pi, so the sample is at pi/2, on the positive side.
            const double neighbour = (a0 < beta && beta < a1) ? beta : (atStart ? a1 : a0);
            Point2d sample;
            arc.circle.Evaluate(sample, (endAngle + neighbour) / 2.0);
            side = SideOf(*this, sample);
        }
        hits.push_back({ints.parameters[static_cast<size_t>(i)], side});
    }
}

void Line2d::IntersectEllipticArc(EllipticArc2d& arc, std::vector<EdgeHit2d>& hits) {
    const Ellipse2d& e = arc.ellipse;
    const double a = e.semiMajor, b = e.semiMinor, k = b / a;
    const Point2d& u = e.xAxis;
    const Point2d& v = e.yAxis;
    const Point2d w{origin.x - e.centre.x, origin.y - e.centre.y};
    // The line is expressed in the ellipse's own axes, relative to its centre.
    const Point2d frameOrigin{w.x * u.x + w.y * u.y, w.x * v.x + w.y * v.y};
    Point2d frameDir{direction.x * u.x + direction.y * u.y, direction.x * v.x + direction.y * v.y};
    Normalize2d(frameDir);

    // In the ellipse's frame squeezed along u the ellipse is a circle of radius b.
    Line2d squeezed;
    // Scaling x by k = b / a takes the ellipse to the circle: with a = 2 and b = 1, the point (2,
    // 0) goes to (1, 0). The direction needs normalising again because the scaling changes its
    // length.
    squeezed.origin = Point2d{k * frameOrigin.x, frameOrigin.y};
    squeezed.direction = Point2d{k * frameDir.x, frameDir.y};
    Normalize2d(squeezed.direction);
    CircularArc2d circle;
    circle.circle.radius = b;
    circle.startAngle = 0.0;
    // A full turn is used because the arc's own range is tested below on eccentric angles. It also
    // means that tangent contacts give no hit.
    circle.endAngle = kTwoPi;
    const vexil::detail::Lent<std::vector<EdgeHit2d>> crossings;
    squeezed.IntersectArc(circle, *crossings);

    Ellipse2d frameEllipse;
    frameEllipse.semiMajor = a;
    frameEllipse.semiMinor = b;
    for (const EdgeHit2d& hit : *crossings) {
        Point2d q;
        squeezed.Evaluate(q, hit.param);
        // Undoes the squeeze, so f lies on the ellipse in its own frame.
        const Point2d f{q.x / k, q.y};
        double gamma = frameEllipse.ParamOfPoint(f);
        if (gamma < arc.startAngle) gamma += kTwoPi;
        gamma = vexil::detail::WrapToStart(gamma, arc.startAngle, arc.endAngle);
        if (!(arc.startAngle - kAngleBand < gamma && gamma < arc.endAngle + kAngleBand)) continue;
        // The parameter on the squeezed line is not a length on this one, so it is measured again
        // by projection. For a = 2, b = 1 and a line along the major axis from the centre, the
        // squeezed hit at 1 becomes t = 2.
        const double t = (f.x - frameOrigin.x) * frameDir.x + (f.y - frameOrigin.y) * frameDir.y;
        hits.push_back({t, hit.side});
    }
}

void Line2d::IntersectPolyline(Polyline2d& polyline, std::vector<EdgeHit2d>& hits) {
    if (!CrossesBox(polyline.GetBox())) return;
    // Must come before pieces is read; if there are still none, no hits are added.
    polyline.BuildSegments();
    if (!polyline.pieces) return;
    const std::vector<Point2d>& p = polyline.points;
    const size_t n = p.size();
    std::vector<Segment2d>& pieces = *polyline.pieces;
    for (size_t i = 0; i < pieces.size(); ++i) {
        // Piece i runs from point i to the next one, and the modulo brings the last piece of a
        // closed polyline back to point 0. A piece without length has no meaningful direction and
        // is skipped. A vertex on the line can be reported by both pieces that meet there, as the
        // hits are not merged here.
        if (SamePoint2d(p[i], p[(i + 1) % n], kEndPointTolerance)) continue;
        IntersectSegment(pieces[i], hits);
    }
}

void Line2d::IntersectBSpline(BSplineCurve2d& curve, std::vector<EdgeHit2d>& hits) {
    if (!CrossesBox(curve.GetBox())) return;
    // The curve in the line's frame: the line is the x axis there.
    BSplineCurve2d framed(curve);
    for (Point2d& q : framed.controlPoints) {
        const Point2d w{q.x - origin.x, q.y - origin.y};
        // Moving the control points moves the whole curve with them. In the new frame x is the
        // parameter on the line and y the signed distance from it, so crossings of the x axis are
        // the wanted hits.
        q = Point2d{w.x * direction.x + w.y * direction.y, SignedDistance(*this, q)};
    }
    // A box carried over by the copy would describe the control points before the change of frame.
    framed.box.reset();
    std::vector<Point2d> points;
    std::vector<bool> flags;
    std::vector<double> found;
    framed.CrossingsWithXAxis(kBSplineSearch, 0, points, flags, &found);
    // Neighbouring pieces may both report a crossing at their common end.
    std::vector<size_t> kept;
    for (size_t j = 0; j < found.size(); ++j) {
        // Each crossing is compared only with the last one kept, which relies on the parameters
        // coming in ascending order.
        if (kept.empty() || std::fabs(found[j] - found[kept.back()]) >= kSameCrossing)
            kept.push_back(j);
    }
    const double start = curve.rangeStart, end = curve.rangeEnd;
    auto sideClass = [&](double u) {
        Point2d q;
        const double s = SignedDistance(*this, curve.Evaluate(q, u));
        return s > kSideBand ? 1 : (s < -kSideBand ? -1 : 0);
    };
    for (size_t k = 0; k < kept.size(); ++k) {
        const double u = found[kept[k]];
        // Between neighbouring crossings the curve stays on one side, so parameters halfway to the
        // neighbours are used to sample the sides. The curve's ends stand in where there is no
        // neighbour.
        const double prev = k == 0 ? start : found[kept[k - 1]];
        const double next = k + 1 == kept.size() ? end : found[kept[k + 1]];
        const double t = points[kept[k]].x;
        if (std::fabs(u - start) < kSameCrossing || std::fabs(u - end) < kSameCrossing) {
            Point2d sample;
            hits.push_back({t, SideOf(*this, curve.Evaluate(sample, (prev + next) / 2.0))});
        } else if (sideClass((prev + u) / 2.0) * sideClass((u + next) / 2.0) < 0) {
            hits.push_back({t, SideBoth});
        }
    }
}

// ---------------------------------------------------------------------------

Segment2d::Segment2d() : halfLength(-2.0) {}

Segment2d::Segment2d(const Point2d& p, const Point2d& q) { Set(p, q); }

// Stores the midpoint, the unit direction and half the length, so parameters run from -halfLength
// at p to halfLength at q. From (0, 0) to (3, 4) this gives origin (1.5, 2), direction (0.6, 0.8)
// and halfLength 2.5.
void Segment2d::Set(const Point2d& p, const Point2d& q) {
    const double dx = q.x - p.x, dy = q.y - p.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length > kDegenerateLength) {
        halfLength = length / 2.0;
        line.direction = Point2d{dx / length, dy / length};
    } else {
        // Dividing by a length near zero would give a meaningless direction, so a fixed unit
        // vector stands in and both ends fall on the midpoint.
        halfLength = 0.0;
        line.direction = Point2d{1.0, 0.0};
    }
    line.origin = Point2d{(p.x + q.x) / 2.0, (p.y + q.y) / 2.0};
    box = Box2d{std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)};
}

int Segment2d::GetKind() const { return CurveLine; }

void Segment2d::Translate(const Point2d& v) {
    line.Translate(v);
    // Shifting the box saves building it again; an empty one has no bounds to move.
    if (box && !box->IsEmpty()) {
        box->xmin += v.x;
        box->xmax += v.x;
        box->ymin += v.y;
        box->ymax += v.y;
    }
}

Point2d& Segment2d::TangentAt(const Point2d& /*p*/, Point2d& out) {
    out = line.direction;
    return out;
}

// Answers -1 off the segment, 0 at an end and 1 in between. The box is grown by far more than the
// tolerance of the later tests, so it only discards points that they would refuse as well.
int Segment2d::Locate(const Point2d& x) {
    const Box2d& b = *GetBox();
    if (b.xmin > x.x + kLocateBoxGrowth || b.ymin > x.y + kLocateBoxGrowth ||
        x.x - kLocateBoxGrowth > b.xmax || x.y - kLocateBoxGrowth > b.ymax)
        return -1;
    const Point2d& d = line.direction;
    const Point2d w{x.x - line.origin.x, x.y - line.origin.y};
    if (std::fabs(d.y * w.x - d.x * w.y) >= kLocateTolerance) return -1;
    const double s = d.x * w.x + d.y * w.y;
    const double h = halfLength;
    // Tested before the range, so that a point just beyond an end, within the tolerance, still
    // counts as that end.
    if (std::fabs(s - h) < kLocateTolerance || std::fabs(s + h) < kLocateTolerance) return 0;
    if (s < -h || s > h) return -1;
    return 1;
}

Point2d& Segment2d::StartPoint(Point2d& out) const { return line.Evaluate(out, -halfLength); }

Point2d& Segment2d::EndPoint(Point2d& out) const { return line.Evaluate(out, halfLength); }

// Turning the direction about the midpoint swaps the start and end points; the half length and the
// box stay right.
void Segment2d::Reverse() { line.Reverse(); }

std::unique_ptr<Edge2d> Segment2d::Clone() const { return std::make_unique<Segment2d>(*this); }

// The segment keeps the box, and the returned pointer refers to that stored one.
Box2d* Segment2d::ComputeBox() {
    Point2d p, q;
    StartPoint(p);
    EndPoint(q);
    box = Box2d{std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)};
    return box.get();
}

double Segment2d::StartParam() const { return -halfLength; }

double Segment2d::EndParam() const { return halfLength; }

// Projects x on the line and clamps the result to the segment to find the nearest point. For the
// segment from (0, 0) to (4, 0) and x = (7, 4), the projection 5 from the midpoint is clamped to
// 2, the nearest point is (4, 0) and the result is 9 + 16 = 25.
double Segment2d::SquaredDistance(const Point2d& x) const {
    const Point2d& d = line.direction;
    const Point2d& o = line.origin;
    const double along = d.x * (x.x - o.x) + d.y * (x.y - o.y);
    const double s = std::max(-halfLength, std::min(halfLength, along));
    const double dx = x.x - (o.x + s * d.x), dy = x.y - (o.y + s * d.y);
    return dx * dx + dy * dy;
}
