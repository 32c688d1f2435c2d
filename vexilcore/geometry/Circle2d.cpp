/*
 * Implements circles and circular arcs as curves over an angle in radians, measured from xAxis
 * towards yAxis. IntersectEdge picks a routine by the other edge's kind; it obtains the common
 * points, keeps those within the edge's extent, and appends the angle on this circle together with
 * a side code. Where an edge merely ends on the circle, a second point of that edge decides the
 * side. An arc is a circle plus an angle range that may run past a full turn, so angles from
 * ParamOfPoint, which lie between 0 and two pi, are shifted up by a turn before being compared
 * with it. Circle and arc cache separate boxes, and Translate moves both along.
 */
#include "geometry/Circle2d.h"
#include "geometry/Angles.h"

#include <algorithm>
#include <cmath>

#include "geometry/BSplineCurve2d.h"
#include "geometry/ConicHits2d.h"
#include "geometry/Ellipse2d.h"
#include "geometry/Line2d.h"
#include "geometry/Polyline2d.h"
#include "intersect/IntsCircle2d.h"
#include "intersect/IntsEllipse2d.h"
#include "intersect/IntsLine2d.h"

using vexil::detail::BoxesApart;
using vexil::detail::CachedBox;
using vexil::detail::IsFullTurn;
using vexil::detail::SamePoint2d;
using vexil::detail::WrapToStart;
using vexil::detail::Dot2;
using vexil::detail::Minus;

namespace {
using vexil::detail::kPi;
using vexil::detail::kTwoPi;
using vexil::detail::kHalfPi;
// Clamp of arccos arguments.
constexpr double kAcosClamp = 0.999999999;
// Radial band of the inside/outside classing of samples.
constexpr double kRadialBand = 1e-9;
// Parameter band of segment ends and angle band of arc ends.
constexpr double kEndBand = 1e-9;
// Points this close in x and y are the same end point.
constexpr double kEndPointTolerance = 1e-9;
// The B-spline subdivision search: its tolerance.
constexpr double kBSplineSearch = 1e-6;
// Sampling offset beside a hit on an elliptic arc: a hundredth of a degree.
constexpr double kSampleOffset = 0.00017453292519943296;
// Growth of an arc's box when locating points.
constexpr double kLocateBoxGrowth = 1e-6;
// Relative band of |P - C|^2 - r^2 for a point on the circle.
constexpr double kOnCircleBand = 1e-8;
// Angle band of Locate at the arc's ends.
constexpr double kLocateAngleBand = 1e-6;
// Margin of the box extremes' angles.
constexpr double kBoxAngleMargin = 1e-9;

// The cosine alone cannot tell the upper half from the lower, so the sign of vComponent decides: c
// = 0.5 gives pi / 3, or 5 pi / 3 when vComponent is negative. Cosines beyond the clamp, including
// those rounded past 1, snap to 0 or pi, which covers about 4.5e-5 radians around the axis. Just
// below the positive axis the result is two pi, not 0.
double AngleFromCosine(double c, double vComponent) {
    double angle;
    if (c <= -kAcosClamp) {
        angle = kPi;
    } else if (c >= kAcosClamp) {
        angle = 0.0;
    } else {
        angle = std::acos(c);
    }
    return vComponent < 0.0 ? kTwoPi - angle : angle;
}

// 17 outside the circle beyond the band, else 18.
int32_t SideOfCircle(const Circle2d& c, const Point2d& s) {
    const Point2d w = Minus(s, c.centre);
    const double outer = c.radius + kRadialBand;
    return Dot2(w, w) > outer * outer ? SideTouchPositive : SideTouchNegative;
}

// +1 outside, -1 inside, 0 within the band.
int ClassOfCircle(const Circle2d& c, const Point2d& s) {
    const Point2d w = Minus(s, c.centre);
    const double d2 = Dot2(w, w);
    const double outer = c.radius + kRadialBand, inner = c.radius - kRadialBand;
    if (d2 > outer * outer) return 1;
    if (d2 < inner * inner) return -1;
    return 0;
}

void MoveBox(Box2d& b, const Point2d& v) {
    b.xmin += v.x;
    b.xmax += v.x;
    b.ymin += v.y;
    b.ymax += v.y;
}

// End-contact sampling: the middle between an end and its neighbour, which
// is the other hit when that lies strictly inside the range, else the other end.
double SampleBetween(double value, double other, double lo, double hi) {
    // The midpoint lies on a stretch with no other crossing inside it, so its side holds for the
    // whole stretch. For the range -5 to 5 and a hit at -5, another hit at 3 gives the sample -1,
    // while one at -9 is out of range and gives 0.
    const bool atLo = std::fabs(value - lo) < kEndBand;
    const double end = atLo ? lo : hi;
    const double neighbour = (lo < other && other < hi) ? other : (atLo ? hi : lo);
    return (end + neighbour) / 2.0;
}
}  // namespace

Circle2d::Circle2d(const Circle2d& other)
    : Curve2d(other),
      centre(other.centre),
      radius(other.radius),
      xAxis(other.xAxis),
      yAxis(other.yAxis) {}

Circle2d& Circle2d::operator=(const Circle2d& other) {
    if (this != &other) {
        centre = other.centre;
        radius = other.radius;
        xAxis = other.xAxis;
        yAxis = other.yAxis;
        // The cached box describes the old centre and radius.
        box.reset();
    }
    return *this;
}

int Circle2d::GetKind() const { return CurveCircle; }

void Circle2d::Translate(const Point2d& v) {
    centre.x += v.x;
    centre.y += v.y;
    // Shifting a box that is already built saves recomputing it; an unset one stays unset.
    if (box && !box->IsEmpty()) MoveBox(*box, v);
}

// The point formerly at angle t is now at two pi - t. The set of points is the same, so the cached
// box stays valid.
void Circle2d::Reverse() { yAxis = Point2d{-yAxis.x, -yAxis.y}; }

Point2d& Circle2d::Evaluate(Point2d& out, double t) const {
    const double c = std::cos(t), s = std::sin(t);
    out = Point2d{centre.x + radius * (c * xAxis.x + s * yAxis.x),
                  centre.y + radius * (c * xAxis.y + s * yAxis.y)};
    return out;
}

Box2d* Circle2d::ComputeBox() {
    box = Box2d{centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius};
    return box.get();
}

double Circle2d::ParamOfPoint(const Point2d& p) const {
    // Expects p on the circle and unit axes, as the distance to the centre is taken to be the
    // radius. A point at twice the radius and 60 degrees would give the cosine 1 and thus the
    // angle 0.
    const Point2d w = Minus(p, centre);
    return AngleFromCosine(Dot2(w, xAxis) / radius, Dot2(w, yAxis));
}

// Returns 2 when the whole box is inside the circle, 3 when the circle meets the box's border, 1
// when the centre is in the box with all corners outside the circle, and 0 when the two are apart.
int Circle2d::ClassifyBox(const Box2d& b) const {
    const double r2 = radius * radius;
    auto F = [&](double x, double y) {
        const double dx = x - centre.x, dy = y - centre.y;
        return dx * dx + dy * dy - r2;
    };
    const double f00 = F(b.xmin, b.ymin), f10 = F(b.xmax, b.ymin);
    const double f01 = F(b.xmin, b.ymax), f11 = F(b.xmax, b.ymax);
    if (f00 < 0.0 && f10 < 0.0 && f01 < 0.0 && f11 < 0.0) return 2;
    // Each product compares two neighbouring corners; a sign change, or a corner exactly on the
    // circle, means contact. Past this test all four corners are strictly outside.
    if (f10 * f00 <= 0.0 || f01 * f00 <= 0.0 || f10 * f11 <= 0.0 || f01 * f11 <= 0.0) return 3;
    const bool inX = (centre.x - b.xmin) * (centre.x - b.xmax) <= 0.0;
    const bool inY = (centre.y - b.ymin) * (centre.y - b.ymax) <= 0.0;
    if (inX && inY) return 1;
    if (inX) {
        // With the corners outside, the circle can still bulge through a side. For centre (0, 0),
        // radius 2 and a box with x from -1 to 1 and y from 1.9 to 5, the side at distance 1.9 is
        // reached.
        return (radius >= std::fabs(centre.y - b.ymax) || radius >= std::fabs(centre.y - b.ymin))
                   ? 3
                   : 0;
    }
    if (inY) {
        return (radius >= std::fabs(centre.x - b.xmax) || radius >= std::fabs(centre.x - b.xmin))
                   ? 3
                   : 0;
    }
    // The nearest point of the box is now a corner, and the corners are outside.
    return 0;
}

void Circle2d::IntersectEdge(Edge2d& edge, std::vector<EdgeHit2d>& hits,
                             std::vector<ParamInterval>* /*overlaps*/) {
    // The casts rely on GetKind naming the concrete edge class. Other kinds add no hits.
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

void Circle2d::IntersectSegment(Segment2d& segment, std::vector<EdgeHit2d>& hits) {
    IntsLine2d ints(segment.line);
    ints.IntersectCircle2d(*this);
    // Line parameters are measured from the middle of the segment, which spans -h to h.
    const double h = segment.halfLength;
    Point2d p;
    if (ints.status == IntsOne) {
        const double t = ints.parameters[0];
        // A tangent line stays outside the circle, so a touch within the segment is no hit; only a
        // segment end at the touching point is recorded, with the outside code.
        if (std::fabs(t + h) < kEndBand || std::fabs(t - h) < kEndBand)
            hits.push_back({ParamOfPoint(segment.line.Evaluate(p, t)), SideTouchPositive});
        return;
    }
    if (ints.status != IntsMany) return;
    for (size_t i = 0; i < 2; ++i) {
        const double t = ints.parameters[i], other = ints.parameters[1 - i];
        if (!(-h - kEndBand < t && t < h + kEndBand)) continue;
        int32_t side = SideBoth;
        // A segment end on the circle does not pass through it, so the side comes from the
        // segment's own stretch next to that end.
        if (std::fabs(t + h) < kEndBand || std::fabs(t - h) < kEndBand) {
            Point2d sample;
            segment.line.Evaluate(sample, SampleBetween(t, other, -h, h));
            side = SideOfCircle(*this, sample);
        }
        hits.push_back({ParamOfPoint(segment.line.Evaluate(p, t)), side});
    }
}

void Circle2d::IntersectArc(CircularArc2d& arc, std::vector<EdgeHit2d>& hits) {
    IntsCircle2d ints(*this);
    ints.IntersectCircle2d(arc.circle);
    const double a0 = arc.startAngle, a1 = arc.endAngle;
    const bool full = IsFullTurn(a0, a1);
    Point2d start, end;
    arc.StartPoint(start);
    arc.EndPoint(end);
    if (ints.status == IntsOne) {
        if (full) return;
        const Point2d& p = ints.points[0];
        if (SamePoint2d(p, start, kEndPointTolerance)) {
            // Circles with a single common point do not cross, so the arc's other end shows which
            // side the rest of the arc is on.
            hits.push_back({ParamOfPoint(p), SideOfCircle(*this, end)});
        } else if (SamePoint2d(p, end, kEndPointTolerance)) {
            hits.push_back({ParamOfPoint(p), SideOfCircle(*this, start)});
        }
        return;
    }
    if (ints.status == IntsCoincidentCircles) {
        if (full) return;
        // On the same circle there are no separate crossings; the arc's two ends mark where the
        // shared stretch starts and stops. A full turn has no such ends and returned above.
        hits.push_back({ParamOfPoint(start), SideOn});
        hits.push_back({ParamOfPoint(end), SideOn});
        return;
    }
    if (ints.status != IntsMany) return;
    if (full) {
        hits.push_back({ParamOfPoint(ints.points[0]), SideBoth});
        hits.push_back({ParamOfPoint(ints.points[1]), SideBoth});
        return;
    }
    double angles[2];
    for (size_t i = 0; i < 2; ++i) {
        angles[i] = arc.circle.ParamOfPoint(ints.points[i]);
        // Brings the angle into the arc's range, which may pass two pi. On an arc from 350 to 390
        // degrees, a point at 10 degrees becomes 370. The band keeps a hit rounded just below the
        // start from moving a whole turn away.
        if (angles[i] < a0 - kEndBand) angles[i] += kTwoPi;
        angles[i] = WrapToStart(angles[i], a0, a1);
    }
    for (size_t i = 0; i < 2; ++i) {
        const double alpha = angles[i], beta = angles[1 - i];
        if (!(a0 - kEndBand < alpha && alpha < a1 + kEndBand)) continue;
        int32_t side = SideBoth;
        if (std::fabs(alpha - a0) < kEndBand || std::fabs(alpha - a1) < kEndBand) {
            Point2d sample;
            arc.circle.Evaluate(sample, SampleBetween(alpha, beta, a0, a1));
            side = SideOfCircle(*this, sample);
        }
        hits.push_back({ParamOfPoint(ints.points[i]), side});
    }
}

void Circle2d::IntersectEllipticArc(EllipticArc2d& arc, std::vector<EdgeHit2d>& hits) {
    // A circle is an ellipse with equal semi-axes, so the ellipse intersection can be reused.
    // Parameters, sides and classes are still computed on this circle through the callbacks.
    Ellipse2d asEllipse;
    asEllipse.centre = centre;
    asEllipse.semiMajor = radius;
    asEllipse.semiMinor = radius;
    asEllipse.xAxis = xAxis;
    asEllipse.yAxis = yAxis;
    IntsEllipse2d ints(arc.ellipse);
    ints.IntersectEllipse2d(asEllipse);
    vexil::detail::EllipticArcHits(ints, arc, kEndBand, kEndPointTolerance, kSampleOffset,
                                   [this](const Point2d& q) { return ParamOfPoint(q); },
                                   [this](const Point2d& q) { return SideOfCircle(*this, q); },
                                   [this](const Point2d& q) { return ClassOfCircle(*this, q); }, hits);
}

void Circle2d::IntersectPolyline(Polyline2d& polyline, std::vector<EdgeHit2d>& hits) {
    if (polyline.points.size() < 2) return;
    // Tested before BuildSegments, so a polyline out of reach does not have its segments built.
    if (BoxesApart(*CachedBox(*this), *polyline.GetBox())) return;
    polyline.BuildSegments();
    vexil::detail::ForEachPolylineSegment(polyline, kEndPointTolerance,
                                          [&](Segment2d& piece) { IntersectSegment(piece, hits); });
}

void Circle2d::IntersectBSpline(BSplineCurve2d& curve, std::vector<EdgeHit2d>& hits) {
    std::vector<Point2d> points, dirs;
    std::vector<double> params;
    // Fills points and params, which BSplineHits then turns into hits with this circle's angles
    // and side codes.
    curve.IntersectCircle(*this, kBSplineSearch, 0, points, params, dirs);
    vexil::detail::BSplineHits(curve, points, params, kEndBand,
                               [this](const Point2d& q) { return ParamOfPoint(q); },
                               [this](const Point2d& q) { return SideOfCircle(*this, q); },
                               [this](const Point2d& q) { return ClassOfCircle(*this, q); }, hits);
}

// ---------------------------------------------------------------------------

int CircularArc2d::GetKind() const { return CurveCircle; }

void CircularArc2d::Translate(const Point2d& v) {
    circle.Translate(v);
    // The arc's box is separate from the one circle.Translate has just moved.
    if (box && !box->IsEmpty()) MoveBox(*box, v);
}

Point2d& CircularArc2d::TangentAt(const Point2d& p, Point2d& out) {
    const double theta = circle.ParamOfPoint(p);
    const double s = std::sin(theta), c = std::cos(theta);
    // The derivative of Evaluate without the radius factor, so it has unit length for unit
    // perpendicular axes and points towards growing angles.
    out = Point2d{-s * circle.xAxis.x + c * circle.yAxis.x, -s * circle.xAxis.y + c * circle.yAxis.y};
    return out;
}

// Returns -1 off the arc, 0 at an end and 1 strictly between the ends. The cheap box test comes
// first, then the ends by distance, the distance to the circle, and finally the angle.
int CircularArc2d::Locate(const Point2d& p) {
    const Box2d& b = *GetBox();
    if (b.xmin > p.x + kLocateBoxGrowth || b.ymin > p.y + kLocateBoxGrowth ||
        p.x - kLocateBoxGrowth > b.xmax || p.y - kLocateBoxGrowth > b.ymax)
        return -1;
    Point2d start, end;
    if (SamePoint2d(p, StartPoint(start), kEndPointTolerance) ||
        SamePoint2d(p, EndPoint(end), kEndPointTolerance))
        return 0;
    const Point2d w = Minus(p, circle.centre);
    const double r = circle.radius;
    // The difference of squares is about 2r times the radial error, so scaling the band by r
    // accepts roughly 5e-9 of radial error at any radius.
    if (std::fabs(Dot2(w, w) - r * r) > r * kOnCircleBand) return -1;
    double theta = circle.ParamOfPoint(p);
    // After this shift the angle is compared on the same turn as an arc that passes two pi.
    if (theta < startAngle) theta += kTwoPi;
    if (std::fabs(theta - startAngle) < kLocateAngleBand ||
        std::fabs(theta - endAngle) < kLocateAngleBand)
        return 0;
    return theta > endAngle ? -1 : 1;
}

Point2d& CircularArc2d::StartPoint(Point2d& out) const { return circle.Evaluate(out, startAngle); }

Point2d& CircularArc2d::EndPoint(Point2d& out) const { return circle.Evaluate(out, endAngle); }

void CircularArc2d::Reverse() {
    circle.Reverse();
    // Reversing the circle maps angle a to two pi - a, so the ends swap roles: 30 to 120 degrees
    // becomes 240 to 330. An arc from 350 to 390 would give -30 to 10 and is lifted to 330 to 370,
    // keeping the start non-negative.
    double b = kTwoPi - endAngle, c = kTwoPi - startAngle;
    if (b < 0.0) {
        b += kTwoPi;
        c += kTwoPi;
    }
    startAngle = std::min(b, c);
    endAngle = std::max(b, c);
}

std::unique_ptr<Edge2d> CircularArc2d::Clone() const {
    auto copy = std::make_unique<CircularArc2d>(*this);
    // Copies the slot with its state, so a built box need not be computed again.
    copy->box = box;
    return copy;
}

Box2d* CircularArc2d::ComputeBox() {
    if (IsFullTurn(startAngle, endAngle)) {
        box = *vexil::detail::CachedBox(circle);
        return box.get();
    }
    const Point2d& C = circle.centre;
    const double r = circle.radius;
    const Point2d& u = circle.xAxis;
    const Point2d& v = circle.yAxis;
    Point2d S, E;
    StartPoint(S);
    EndPoint(E);
    // Angles in the plane's own frame, counter-clockwise from +x.
    const bool counterClockwise = u.x * v.y - u.y * v.x > 0.0;
    // With mirrored axes the arc runs clockwise in the plane, so its counter-clockwise sweep
    // begins at the end point.
    const Point2d& first = counterClockwise ? S : E;
    const double alpha0 = AngleFromCosine((first.x - C.x) / r, first.y - C.y);
    const double alpha1 = alpha0 + (endAngle - startAngle);
    const double lo = std::min(alpha0, alpha1) - kBoxAngleMargin;
    const double hi = std::max(alpha0, alpha1) + kBoxAngleMargin;
    // The sweep starts below or at two pi and may continue into the next turn, so each extreme is
    // tested at its angle and one turn later.
    auto reaches = [&](double a, double b) { return (lo < a && a < hi) || (lo < b && b < hi); };

    const double sx = S.x - C.x, sy = S.y - C.y, ex = E.x - C.x, ey = E.y - C.y;
    // Where the arc passes an extreme of the circle the radius bounds the box, otherwise the
    // farther end point does. A sweep from 300 to 420 degrees reaches only 360, so x runs from
    // 0.5r to r and y from -0.866r to 0.866r about the centre.
    const double right = reaches(0.0, kTwoPi) ? r : std::max(sx, ex);
    const double top = reaches(kHalfPi, kTwoPi + kHalfPi) ? r : std::max(sy, ey);
    const double left = reaches(kPi, 3.0 * kPi) ? -r : std::min(sx, ex);
    const double bottom = reaches(3.0 * kHalfPi, 7.0 * kHalfPi) ? -r : std::min(sy, ey);
    box = Box2d{C.x + std::min(left, right), C.y + std::min(bottom, top),
                C.x + std::max(left, right), C.y + std::max(bottom, top)};
    return box.get();
}
