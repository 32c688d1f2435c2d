/*
 * Implements an ellipse and its arc in the plane: evaluation, inversion, boxes and the hits of an
 * ellipse with other edges. IntersectEdge picks a route by GetKind, and hits are expressed as a
 * parameter of this ellipse with a side code; where a segment ends on the ellipse, a sample beside
 * the hit finds the side. Arcs leave the curve mathematics to their full ellipse and add a range
 * of eccentric angles. Boxes are cached, so code that changes the shape has to move or drop them.
 * The two axes are taken to be unit vectors at right angles.
 */
#include "geometry/Ellipse2d.h"
#include "geometry/Angles.h"

#include <algorithm>
#include <cmath>

#include "geometry/BSplineCurve2d.h"
#include "geometry/ConicHits2d.h"
#include "geometry/Circle2d.h"
#include "geometry/Line2d.h"
#include "geometry/Polyline2d.h"
#include "intersect/IntsEllipse2d.h"
#include "intersect/IntsLine2d.h"

using vexil::detail::BoxesApart;
using vexil::detail::CachedBox;
using vexil::detail::IsFullTurn;
using vexil::detail::SamePoint2d;
using vexil::detail::Dot2;
using vexil::detail::Minus;

namespace {
using vexil::detail::kPi;
using vexil::detail::kTwoPi;
using vexil::detail::kHalfPi;
// Clamp of arccos arguments, and the axis-aligned test of the box.
constexpr double kAcosClamp = 0.999999999;
constexpr double kAxisAligned = 0.999999999;
constexpr double kAxisAcross = 1e-9;
// Band of the implicit value N(S) for the side of a sample.
constexpr double kImplicitBand = 1e-9;
// Parameter band of segment ends and angle band of arc ends.
constexpr double kEndBand = 1e-9;
constexpr double kEndPointTolerance = 1e-9;
// The B-spline subdivision search: its tolerance and depth.
constexpr double kBSplineSearch = 1e-6;
constexpr int kBSplineDepth = 8;
// Sampling offset beside a hit on an arc: a hundredth of a degree.
constexpr double kSampleOffset = 0.00017453292519943296;
// Tangents shorter than this are zero.
constexpr double kZeroTangent = 1e-9;
// Growth of an arc's box and bands of Locate.
constexpr double kLocateBoxGrowth = 1e-6;
constexpr double kLocateAngleBand = 1e-6;
constexpr double kLocatePointBand = 1e-8;
// Margin of the box extremes' angles.
constexpr double kBoxAngleMargin = 1e-9;

void MoveBox(Box2d& b, const Point2d& v) {
    b.xmin += v.x;
    b.xmax += v.x;
    b.ymin += v.y;
    b.ymax += v.y;
}

// N(S): negative inside, zero on, positive outside.
double Implicit(const Ellipse2d& e, const Point2d& s) {
    // Coordinates in the ellipse's own frame, scaled by the semi-axes, which must not be zero.
    // With a = 2 and b = 1 the point (2, 1) gives 1 + 1 - 1 = 1, outside; the value is not a
    // distance.
    const Point2d w = Minus(s, e.centre);
    const double x = Dot2(w, e.xAxis) / e.semiMajor, y = Dot2(w, e.yAxis) / e.semiMinor;
    return x * x + y * y - 1.0;
}

int32_t SideOfEllipse(const Ellipse2d& e, const Point2d& s) {
    return Implicit(e, s) > kImplicitBand ? SideTouchPositive : SideTouchNegative;
}

// No band around the ellipse: only exactly 1e-9 is classed 0.
int ClassOfEllipse(const Ellipse2d& e, const Point2d& s) {
    const double n = Implicit(e, s);
    if (n > kImplicitBand) return 1;
    if (n < kImplicitBand) return -1;
    return 0;
}

// Middle of the stretch from a hit at one end to the other hit, or to the far end when that hit
// lies outside. No crossing falls between, so one sample speaks for the stretch. For lo = -2, hi =
// 2, value = -2: other = 1 gives -0.5, other = 5 gives 0.
double SampleBetween(double value, double other, double lo, double hi) {
    const bool atLo = std::fabs(value - lo) < kEndBand;
    const double end = atLo ? lo : hi;
    const double neighbour = (lo < other && other < hi) ? other : (atLo ? hi : lo);
    return (end + neighbour) / 2.0;
}

// Half extents of the full ellipse in x and y.
double HalfExtent(double uc, double vc, double a, double b) {
    // Amplitude of a * uc * cos t + b * vc * sin t. At 45 degrees with a = 2, b = 1 it is sqrt(0.5
    // + 2) = 1.58.
    return std::sqrt(vc * vc * b * b + uc * uc * a * a);
}
}  // namespace

Ellipse2d::Ellipse2d(const Ellipse2d& other)
    : Curve2d(other),
      centre(other.centre),
      semiMajor(other.semiMajor),
      semiMinor(other.semiMinor),
      xAxis(other.xAxis),
      yAxis(other.yAxis) {}

Ellipse2d& Ellipse2d::operator=(const Ellipse2d& other) {
    if (this != &other) {
        centre = other.centre;
        semiMajor = other.semiMajor;
        semiMinor = other.semiMinor;
        xAxis = other.xAxis;
        yAxis = other.yAxis;
        // The cached box belongs to the old shape and must not outlive it.
        box.reset();
    }
    return *this;
}

int Ellipse2d::GetKind() const { return CurveEllipse; }

void Ellipse2d::Translate(const Point2d& v) {
    centre.x += v.x;
    centre.y += v.y;
    if (box && !box->IsEmpty()) MoveBox(*box, v);
}

// The point at t moves to -t, while the set of points, and with it the cached box, stays the same.
void Ellipse2d::Reverse() { yAxis = Point2d{-yAxis.x, -yAxis.y}; }

Point2d& Ellipse2d::Evaluate(Point2d& out, double t) const {
    const double c = semiMajor * std::cos(t), s = semiMinor * std::sin(t);
    out = Point2d{centre.x + c * xAxis.x + s * yAxis.x, centre.y + c * xAxis.y + s * yAxis.y};
    return out;
}

Box2d* Ellipse2d::ComputeBox() {
    const double a = semiMajor, b = semiMinor;
    double hx, hy;
    if (std::fabs(xAxis.x) > kAxisAligned) {
        hx = a;
        hy = b;
    } else if (std::fabs(xAxis.x) < kAxisAcross) {
        hx = b;
        hy = a;
    } else {
        hx = HalfExtent(xAxis.x, yAxis.x, a, b);
        hy = HalfExtent(xAxis.y, yAxis.y, a, b);
    }
    box = Box2d{std::min(centre.x - hx, centre.x + hx), std::min(centre.y - hy, centre.y + hy),
                std::max(centre.x - hx, centre.x + hx), std::max(centre.y - hy, centre.y + hy)};
    return box.get();
}

// Gives the eccentric angle, not the polar one, in [0, 2 pi]. Away from the major ends its size
// rests on the coordinate along xAxis alone, so a point off the curve gets an answer too, and that
// need not be its nearest point.
double Ellipse2d::ParamOfPoint(const Point2d& p) const {
    const Point2d w = Minus(p, centre);
    const double x = Dot2(w, xAxis) / semiMajor;
    double angle;
    if (std::fabs(x) >= kAcosClamp) {
        // Near the ends of the major axis the arc cosine of x alone loses
        // the angle (a clamp there takes every point within 4.5e-5 of the
        // end for the end itself, far off on a slender ellipse): the
        // coordinate along the minor axis tells it (a flat ellipse keeps
        // the end).
        const double y = std::fabs(Dot2(w, yAxis));
        angle = semiMinor > 0.0 ? std::atan2(y / semiMinor, x) : (x < 0.0 ? kPi : 0.0);
    } else {
        angle = std::acos(x);
    }
    // The angle so far is that of the upper half; below the major axis it is mirrored. With b = 1
    // the point (0, -1) gives 2 pi - pi / 2 = 3 pi / 2.
    return Dot2(w, yAxis) < 0.0 ? kTwoPi - angle : angle;
}

// Fills k for k0 + k1 x + k2 y + k3 x^2 + k4 xy + k5 y^2 = 0, the expanded implicit equation, and
// returns the caller's array of six.
double* Ellipse2d::ConicCoefficients(double k[6]) const {
    const Point2d& u = xAxis;
    const Point2d& v = yAxis;
    const double a2 = semiMajor * semiMajor, b2 = semiMinor * semiMinor;
    const double m00 = u.x * u.x / a2 + v.x * v.x / b2;
    const double m01 = u.x * u.y / a2 + v.x * v.y / b2;
    const double m11 = u.y * u.y / a2 + v.y * v.y / b2;
    const double cx = centre.x, cy = centre.y;
    k[0] = m00 * cx * cx + 2.0 * m01 * cx * cy + m11 * cy * cy - 1.0;
    k[1] = -2.0 * (m00 * cx + m01 * cy);
    k[2] = -2.0 * (m01 * cx + m11 * cy);
    k[3] = m00;
    k[4] = 2.0 * m01;
    k[5] = m11;
    // Dividing by the larger square term makes that one 1. A circle of radius 2 about the origin
    // goes from -1, 0, 0, 0.25, 0, 0.25 to -4, 0, 0, 1, 0, 1.
    const bool xLeads = std::fabs(k[3]) >= std::fabs(k[5]);
    const double scale = xLeads ? std::fabs(k[3]) : std::fabs(k[5]);
    for (int i = 0; i < 6; ++i) k[i] /= scale;
    k[xLeads ? 3 : 5] = 1.0;
    return k;
}

void Ellipse2d::IntersectEdge(Edge2d& edge, std::vector<EdgeHit2d>& hits,
                              std::vector<ParamInterval>* /*overlaps*/) {
    switch (edge.GetKind()) {
        case CurveLine:
            IntersectSegment(static_cast<Segment2d&>(edge), hits);
            break;
        case CurveCircle: {
            const CircularArc2d& arc = static_cast<CircularArc2d&>(edge);
            // A circular arc is an elliptic one with equal semi-axes. Both axes are copied, so the
            // turning direction survives and the angles carry over unchanged.
            EllipticArc2d asElliptic;
            asElliptic.ellipse.centre = arc.circle.centre;
            asElliptic.ellipse.semiMajor = arc.circle.radius;
            asElliptic.ellipse.semiMinor = arc.circle.radius;
            asElliptic.ellipse.xAxis = arc.circle.xAxis;
            asElliptic.ellipse.yAxis = arc.circle.yAxis;
            asElliptic.startAngle = arc.startAngle;
            asElliptic.endAngle = arc.endAngle;
            asElliptic.id = arc.id;
            IntersectArc(asElliptic, hits);
            break;
        }
        case CurveEllipse:
            IntersectArc(static_cast<EllipticArc2d&>(edge), hits);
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

void Ellipse2d::IntersectSegment(Segment2d& segment, std::vector<EdgeHit2d>& hits) {
    IntsLine2d ints(segment.line);
    ints.IntersectEllipse2d(*this);
    if (ints.status != IntsMany) return;
    const double h = segment.halfLength;
    for (size_t i = 0; i < 2; ++i) {
        const double t = ints.parameters[i], other = ints.parameters[1 - i];
        if (!(-h - kEndBand < t && t < h + kEndBand)) continue;
        // Within the segment the line passes from one side to the other; at an end the segment
        // stays on one side, which the sample finds.
        int32_t side = SideBoth;
        if (std::fabs(t + h) < kEndBand || std::fabs(t - h) < kEndBand) {
            Point2d sample;
            segment.line.Evaluate(sample, SampleBetween(t, other, -h, h));
            side = SideOfEllipse(*this, sample);
        }
        Point2d p;
        hits.push_back({ParamOfPoint(segment.line.Evaluate(p, t)), side});
    }
}

void Ellipse2d::IntersectArc(EllipticArc2d& arc, std::vector<EdgeHit2d>& hits) {
    IntsEllipse2d ints(*this);
    // The full ellipses are intersected first; the arc's angle range comes in with the helper,
    // which sees this ellipse through the three callbacks.
    ints.IntersectEllipse2d(arc.ellipse);
    vexil::detail::EllipticArcHits(ints, arc, kEndBand, kEndPointTolerance, kSampleOffset,
                                   [this](const Point2d& q) { return ParamOfPoint(q); },
                                   [this](const Point2d& q) { return SideOfEllipse(*this, q); },
                                   [this](const Point2d& q) { return ClassOfEllipse(*this, q); }, hits);
}

void Ellipse2d::IntersectPolyline(Polyline2d& polyline, std::vector<EdgeHit2d>& hits) {
    if (polyline.points.size() < 2) return;
    if (BoxesApart(*CachedBox(*this), *polyline.GetBox())) return;
    // Put off until the boxes meet, so a distant polyline costs no segments.
    polyline.BuildSegments();
    vexil::detail::ForEachPolylineSegment(polyline, kEndPointTolerance,
                                          [&](Segment2d& piece) { IntersectSegment(piece, hits); });
}

void Ellipse2d::IntersectBSpline(BSplineCurve2d& curve, std::vector<EdgeHit2d>& hits) {
    std::vector<Point2d> points;
    std::vector<double> params;
    curve.IntersectEllipse(*this, kBSplineSearch, kBSplineDepth, points, params);
    vexil::detail::BSplineHits(curve, points, params, kEndBand,
                               [this](const Point2d& q) { return ParamOfPoint(q); },
                               [this](const Point2d& q) { return SideOfEllipse(*this, q); },
                               [this](const Point2d& q) { return ClassOfEllipse(*this, q); }, hits);
}

// ---------------------------------------------------------------------------

int EllipticArc2d::GetKind() const { return CurveEllipse; }

void EllipticArc2d::Translate(const Point2d& v) {
    // Two boxes are kept in step: the ellipse moves its own, the arc's is moved here.
    ellipse.Translate(v);
    if (box && !box->IsEmpty()) MoveBox(*box, v);
}

// Derivative at p's eccentric angle, pointing the way the angle grows: a = 2, b = 1 at (2, 0)
// gives (0, 1) in the ellipse's frame. A vanishing tangent becomes the zero vector.
Point2d& EllipticArc2d::TangentAt(const Point2d& p, Point2d& out) {
    const double theta = ellipse.ParamOfPoint(p);
    const double s = -ellipse.semiMajor * std::sin(theta), c = ellipse.semiMinor * std::cos(theta);
    out = Point2d{s * ellipse.xAxis.x + c * ellipse.yAxis.x, s * ellipse.xAxis.y + c * ellipse.yAxis.y};
    if (Normalize2d(out) <= kZeroTangent) out = Point2d{};
    return out;
}

// Returns 1 for a point within the arc, 0 at an end and -1 off it. The box test comes first
// because it is cheap and spares the inversion for distant points.
int EllipticArc2d::Locate(const Point2d& p) {
    const Box2d& b = *GetBox();
    if (b.xmin > p.x + kLocateBoxGrowth || b.ymin > p.y + kLocateBoxGrowth ||
        p.x - kLocateBoxGrowth > b.xmax || p.y - kLocateBoxGrowth > b.ymax)
        return -1;
    Point2d start, end;
    if (SamePoint2d(p, StartPoint(start), kEndPointTolerance) ||
        SamePoint2d(p, EndPoint(end), kEndPointTolerance))
        return 0;
    double theta = ellipse.ParamOfPoint(p);
    // The range may run past 2 pi, which ParamOfPoint does not: for a range of 5 to 7 an angle of
    // 0.5 becomes 6.78 and falls inside.
    if (theta < startAngle) theta += kTwoPi;
    if (std::fabs(theta - startAngle) < kLocateAngleBand ||
        std::fabs(theta - endAngle) < kLocateAngleBand)
        return 0;
    if (theta < startAngle || theta > endAngle) return -1;
    Point2d on;
    // ParamOfPoint answers for points off the curve as well, so the position itself has to be
    // compared.
    ellipse.Evaluate(on, theta);
    return SamePoint2d(on, p, kLocatePointBand) ? 1 : -1;
}

Point2d& EllipticArc2d::StartPoint(Point2d& out) const { return ellipse.Evaluate(out, startAngle); }

Point2d& EllipticArc2d::EndPoint(Point2d& out) const { return ellipse.Evaluate(out, endAngle); }

void EllipticArc2d::Reverse() {
    ellipse.Reverse();
    // With yAxis flipped the ends swap and change sign, and whole turns lift the range from the
    // negative side. 0 to pi / 2 becomes -pi / 2 to 0, then 3 pi / 2 to 2 pi: the same points run
    // the other way.
    double b = -endAngle, c = -startAngle;
    if (b < -kTwoPi) {
        b += 2.0 * kTwoPi;
        c += 2.0 * kTwoPi;
    } else if (b < 0.0) {
        b += kTwoPi;
        c += kTwoPi;
    }
    if (c > 2.0 * kTwoPi) {
        b -= kTwoPi;
        c -= kTwoPi;
    }
    startAngle = std::min(b, c);
    endAngle = std::max(b, c);
}

std::unique_ptr<Edge2d> EllipticArc2d::Clone() const {
    return std::make_unique<EllipticArc2d>(*this);
}

// Takes a side from the full box where that extreme lies on the arc, and otherwise from the arc's
// ends, where the coordinate must then be largest or smallest. Unit circle from 0 to pi / 2: right
// and top are 1 from the full box, left and bottom 0 from the ends.
Box2d* EllipticArc2d::ComputeBox() {
    const Box2d full = *vexil::detail::CachedBox(ellipse);
    if (IsFullTurn(startAngle, endAngle)) {
        box = full;
        return box.get();
    }
    const Point2d& u = ellipse.xAxis;
    const Point2d& v = ellipse.yAxis;
    const double a = ellipse.semiMajor, b = ellipse.semiMinor;
    // Eccentric angles of the largest x and the largest y.
    double thetaX, thetaY;
    if (std::fabs(u.x) > kAxisAligned) {
        thetaX = u.x > 0.0 ? 0.0 : kPi;
        thetaY = v.y > 0.0 ? kHalfPi : 3.0 * kHalfPi;
    } else if (std::fabs(u.x) < kAxisAcross) {
        thetaY = u.y > 0.0 ? 0.0 : kPi;
        thetaX = v.x > 0.0 ? kHalfPi : 3.0 * kHalfPi;
    } else {
        // x(t) = a u.x cos t + b v.x sin t peaks at the angle whose tangent is b v.x / (a u.x).
        // With a = 2, b = 1 turned by 45 degrees thetaX is -0.46, lifted below to 5.82.
        const double hx = HalfExtent(u.x, v.x, a, b), hy = HalfExtent(u.y, v.y, a, b);
        thetaX = kHalfPi - std::atan2(a * u.x / hx, b * v.x / hx);
        thetaY = kHalfPi - std::atan2(a * u.y / hy, b * v.y / hy);
        if (thetaX < 0.0) thetaX += kTwoPi;
        if (thetaY < 0.0) thetaY += kTwoPi;
    }
    const double lo = startAngle - kBoxAngleMargin, hi = endAngle + kBoxAngleMargin;
    auto inRange = [&](double t) { return lo < t && t < hi; };
    auto maximumOnArc = [&](double t) { return inRange(t) || inRange(t + kTwoPi); };
    // The minimum lies half a turn from the maximum, and again both turns the range can reach are
    // tried: t = pi / 2 tries 3 pi / 2 and 7 pi / 2, t = 3 pi / 2 tries 5 pi / 2 and pi / 2.
    auto minimumOnArc = [&](double t) {
        return inRange(t + kPi) || inRange(t > kPi ? t + kPi - kTwoPi : t + kPi + kTwoPi);
    };
    Point2d S, E;
    StartPoint(S);
    EndPoint(E);
    const double right = maximumOnArc(thetaX) ? full.xmax : std::max(S.x, E.x);
    const double top = maximumOnArc(thetaY) ? full.ymax : std::max(S.y, E.y);
    const double left = minimumOnArc(thetaX) ? full.xmin : std::min(S.x, E.x);
    const double bottom = minimumOnArc(thetaY) ? full.ymin : std::min(S.y, E.y);
    box = Box2d{std::min(left, right), std::min(bottom, top),
                std::max(left, right), std::max(bottom, top)};
    return box.get();
}
