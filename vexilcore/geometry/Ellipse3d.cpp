/*
 * Evaluates ellipses and elliptic arcs in space by the eccentric angle t, as centre + a cos t
 * along xAxis + b sin t along yAxis. An arc owns a copy of its ellipse and two angles, and hands
 * evaluation, the search for a point's angle and the mapping by a transform to that copy. Points,
 * derivatives and corners are all put together by one helper, so they share the same frame.
 */
#include "geometry/Ellipse3d.h"
#include "geometry/Angles.h"

#include <cmath>

#include "geometry/Globals.h"
#include "geometry/Transform3d.h"

namespace {
using vexil::detail::kPi;
using vexil::detail::kTwoPi;
using vexil::detail::kHalfPi;
// Slack of the extreme-angle containment test of ComputeCorners.
constexpr double kContainsSlack = 1e-9;

// Returns o + a x + b y. With ZeroVector as o the result is a free vector, which is how the
// derivatives and the tangent use it.
Point3d Combine(const Point3d& o, double a, const Vector3d& x, double b, const Vector3d& y) {
    return Point3d{o.x + a * x.x + b * y.x, o.y + a * x.y + b * y.y, o.z + a * x.z + b * y.z};
}
}  // namespace

Ellipse3d::Ellipse3d(const Point3d& c, const Vector3d& n, const Vector3d& x, double a, double b)
    : Round3d(c, n, x), semiMajor(a), semiMinor(b) {}

Point3d& Ellipse3d::Evaluate(Point3d& out, double t) const {
    out = Combine(centre, semiMajor * std::cos(t), xAxis, semiMinor * std::sin(t), yAxis);
    return out;
}

// Each output is optional and a null pointer skips it. The second derivative is the negated offset
// from the centre, so at t = 0 it is -a along xAxis.
bool Ellipse3d::Derivatives(double t, Point3d* point, Vector3d* first, Vector3d* second) const {
    if (point) Evaluate(*point, t);
    const double c = std::cos(t);
    const double s = std::sin(t);
    if (first) *first = Combine(ZeroVector, -semiMajor * s, xAxis, semiMinor * c, yAxis);
    if (second) *second = Combine(ZeroVector, -semiMajor * c, xAxis, -semiMinor * s, yAxis);
    return true;
}

double Ellipse3d::ParamOfPoint(const Point3d& p) const {
    return AngleOfPoint(p, semiMajor, semiMinor);
}

std::unique_ptr<Edge3d> Ellipse3d::MakeEdge(const ParamInterval& interval) const {
    return std::make_unique<EllipticArc3d>(*this, interval);
}

void Ellipse3d::MakeEdges(const std::vector<ParamInterval>& intervals,
                          std::vector<std::unique_ptr<Edge3d>>& out) const {
    for (const ParamInterval& interval : intervals) out.push_back(MakeEdge(interval));
}

std::unique_ptr<Curve3d> Ellipse3d::Clone() const { return std::make_unique<Ellipse3d>(*this); }

// A null transform stands for no change and gives a plain copy. Otherwise only the centre, normal
// and xAxis are mapped as a frame, and each semi-axis is mapped as a length of its own.
std::unique_ptr<Curve3d> Ellipse3d::Transformed(const Transform3d* transform) const {
    if (!transform) return Clone();
    Point3d c;
    Vector3d n, x;
    MapFrame(*transform, c, n, x);
    return std::make_unique<Ellipse3d>(c, n, x, vexil::detail::MapLength(*transform, semiMajor),
                                       vexil::detail::MapLength(*transform, semiMinor));
}

// Negating the normal while handing on the same xAxis turns the sense of travel and keeps angle 0
// on the same axis.
std::unique_ptr<Curve3d> Ellipse3d::Reversed() const {
    Vector3d n;
    return std::make_unique<Ellipse3d>(centre, Negate(normal, n), xAxis, semiMajor, semiMinor);
}

bool Ellipse3d::IsPointOn(const Point3d& p, double* t) const {
    return IsOnConic(p, semiMajor, semiMinor, t, true);
}

// A NaN semi-axis fails these comparisons and so makes the ellipse invalid, while zero passes
// them. Semi-axes 2 and 3 in that order are refused, because the larger must lie along xAxis.
bool Ellipse3d::IsValid() const {
    return Round3d::IsValid() && semiMajor >= 0.0 && semiMinor >= 0.0 && semiMajor >= semiMinor;
}

EllipticArc3d::EllipticArc3d(const Ellipse3d& e, const ParamInterval& angles)
    : ellipse(e), startAngle(angles.lo), endAngle(angles.hi) {}

// The corners are left out of the list on purpose of their defaults: they start as zeros with
// cornersValid false.
EllipticArc3d::EllipticArc3d(const EllipticArc3d& other)
    : Edge3d(other),
      ellipse(other.ellipse),
      startAngle(other.startAngle),
      endAngle(other.endAngle) {}

EllipticArc3d& EllipticArc3d::operator=(const EllipticArc3d& other) {
    ellipse = other.ellipse;
    startAngle = other.startAngle;
    endAngle = other.endAngle;
    // Corners kept from before the assignment would describe the old ellipse and angles.
    for (Point3d& corner : corners) corner = ZeroPoint;
    cornersValid = false;
    return *this;
}

// The length of the result varies along the arc between the two semi-axes, so a caller that needs
// a direction must normalise it.
void EllipticArc3d::TangentAt(const Point3d& p, Vector3d& out) const {
    const double t = ellipse.ParamOfPoint(p);
    out = Combine(ZeroVector, -ellipse.semiMajor * std::sin(t), ellipse.xAxis,
                  ellipse.semiMinor * std::cos(t), ellipse.yAxis);
}

std::unique_ptr<Edge3d> EllipticArc3d::Transformed(const Transform3d* transform) const {
    if (!transform) return std::make_unique<EllipticArc3d>(*this);
    const auto moved = ellipse.Transformed(transform);
    // The downcast holds because Ellipse3d::Transformed builds an Ellipse3d on both of its paths.
    // The angles carry over unchanged, since they are measured in the ellipse's own frame.
    return std::make_unique<EllipticArc3d>(static_cast<const Ellipse3d&>(*moved),
                                           ParamInterval{startAngle, endAngle});
}

Point3d& EllipticArc3d::Evaluate(Point3d& out, double t) const { return ellipse.Evaluate(out, t); }

// Starts from the full ellipse's extents and pulls in each side whose extreme point the arc does
// not reach. For a = 2, b = 1 and angles 0 to pi/2, the extremes at 0 and pi/2 are reached, so the
// maxima stay 2 and 1, and both minima become 0 from the end points.
void EllipticArc3d::ComputeCorners(Point3d out[4]) const {
    const Point3d& o = ellipse.centre;
    const Vector3d& x = ellipse.xAxis;
    const Vector3d& y = ellipse.yAxis;
    const double a = ellipse.semiMajor;
    const double b = ellipse.semiMinor;
    double xMax = a, xMin = -a, yMax = b, yMin = -b;
    // Spans below half a turn get extents from their end points.
    if (endAngle - startAngle < kPi) {
        Point3d s, e;
        Vector3d ds, de;
        ellipse.Evaluate(s, startAngle);
        ellipse.Evaluate(e, endAngle);
        Subtract(s, o, ds);
        Subtract(e, o, de);
        const double xs = Dot(ds, x), xe = Dot(de, x), ys = Dot(ds, y), ye = Dot(de, y);
        const double lo = startAngle - kContainsSlack;
        const double hi = endAngle + kContainsSlack;
        const auto contains = [lo, hi](double w) { return lo < w && hi > w; };
        // Each extreme is tested at its angle and one turn later, because an arc may run past 2
        // pi: one from 3 pi/2 to 9 pi/4 meets the xAxis end at 2 pi, not at 0.
        if (!contains(0.0) && !contains(kTwoPi)) xMax = std::fmax(xs, xe);
        if (!contains(kHalfPi) && !contains(kTwoPi + kHalfPi)) yMax = std::fmax(ys, ye);
        if (!contains(kPi) && !contains(3.0 * kPi)) xMin = std::fmin(xs, xe);
        if (!contains(3.0 * kHalfPi) && !contains(kTwoPi + 3.0 * kHalfPi)) yMin = std::fmin(ys, ye);
    }
    // The corners go round the rectangle, so neighbouring entries share a side.
    out[0] = Combine(o, xMax, x, yMax, y);
    out[1] = Combine(o, xMin, x, yMax, y);
    out[2] = Combine(o, xMin, x, yMin, y);
    out[3] = Combine(o, xMax, x, yMin, y);
}
