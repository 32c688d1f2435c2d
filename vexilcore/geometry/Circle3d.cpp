/*
 * Maps angles to points on a circle in space and back, and builds, moves and copies circles and
 * the arcs cut from them. The point at angle t is centre + radius (cos t xAxis + sin t yAxis), so
 * the axes must be perpendicular unit vectors. An arc holds its own circle by value and adds an
 * angle range and a corner cache.
 */
#include "geometry/Circle3d.h"

#include <cmath>

#include "geometry/Globals.h"
#include "geometry/Transform3d.h"

namespace {
// An arc spanning more than this is enclosed by the square about its circle.
constexpr double kHalfTurnSpan = 3.141592654589793;

Point3d Combine(const Point3d& o, double a, const Vector3d& x, double b, const Vector3d& y) {
    return Point3d{o.x + a * x.x + b * y.x, o.y + a * x.y + b * y.y, o.z + a * x.z + b * y.z};
}
}  // namespace

Circle3d::Circle3d(const Point3d& c, const Vector3d& n, double r) : radius(r) {
    centre = c;
    normal = n;
    PerpendicularFrame(n, xAxis, yAxis);
}

Circle3d::Circle3d(const Point3d& c, const Vector3d& n, const Vector3d& x, double r)
    : Round3d(c, n, x), radius(r) {}

Point3d& Circle3d::Evaluate(Point3d& out, double t) const {
    const Point3d& o = Origin();
    const Vector3d& x = RefAxis();
    const double c = radius * std::cos(t);
    const double s = radius * std::sin(t);
    out = Point3d{o.x + c * x.x + s * yAxis.x, o.y + c * x.y + s * yAxis.y,
                  o.z + c * x.z + s * yAxis.z};
    return out;
}

// A null output is skipped. Both derivatives are by angle, so the first has length radius, not 1.
bool Circle3d::Derivatives(double t, Point3d* point, Vector3d* first, Vector3d* second) const {
    if (point) Evaluate(*point, t);
    const double c = std::cos(t);
    const double s = std::sin(t);
    if (first) *first = Combine(ZeroVector, -radius * s, xAxis, radius * c, yAxis);
    if (second) *second = Combine(ZeroVector, -radius * c, xAxis, -radius * s, yAxis);
    return true;
}

double Circle3d::ParamOfPoint(const Point3d& p) const { return AngleOfPoint(p, radius); }

std::unique_ptr<Edge3d> Circle3d::MakeEdge(const ParamInterval& interval) const {
    // Swapping does not wrap: {5, 1} gives the arc from 1 to 5, not the one from 5 through 2 pi to
    // 1.
    const ParamInterval ordered =
        interval.lo <= interval.hi ? interval : ParamInterval{interval.hi, interval.lo};
    return std::make_unique<CircularArc3d>(*this, ordered);
}

void Circle3d::MakeEdges(const std::vector<ParamInterval>& intervals,
                         std::vector<std::unique_ptr<Edge3d>>& out) const {
    for (const ParamInterval& interval : intervals) out.push_back(MakeEdge(interval));
}

std::unique_ptr<Curve3d> Circle3d::Clone() const { return std::make_unique<Circle3d>(*this); }

std::unique_ptr<Curve3d> Circle3d::Transformed(const Transform3d* transform) const {
    if (!transform) return Clone();
    Point3d c;
    Vector3d n, x;
    MapFrame(*transform, c, n, x);
    return std::make_unique<Circle3d>(c, n, x, vexil::detail::MapLength(*transform, radius));
}

std::unique_ptr<Curve3d> Circle3d::Reversed() const {
    Vector3d n;
    return std::make_unique<Circle3d>(centre, Negate(normal, n), xAxis, radius);
}

bool Circle3d::IsPointOn(const Point3d& p, double* t) const {
    return IsOnConic(p, radius, radius, t, false);
}

bool Circle3d::IsValid() const { return Round3d::IsValid() && radius >= 0.0; }

double Circle3d::DistanceSquared(const Point3d& p) const {
    const double t = ActiveLinearTolerance();
    // This close to the centre the direction to p means little, and the whole circle is about
    // radius away.
    if (std::fabs(p.x - centre.x) < t && std::fabs(p.y - centre.y) < t &&
        std::fabs(p.z - centre.z) < t) {
        return radius * radius;
    }
    // Drops p into the circle's plane, takes the circle point at that angle, then measures from p
    // itself so the height counts. With radius 5 about the origin in the xy plane, (8, 0, 4) meets
    // (5, 0, 0) and gives 9 + 16 = 25.
    const double h = Dot(normal, p) - Dot(normal, centre);
    const Point3d q{p.x - normal.x * h, p.y - normal.y * h, p.z - normal.z * h};
    Vector3d d;
    const double angle = SignedAngleAbout(xAxis, Subtract(q, centre, d), normal);
    Point3d on;
    return ::DistanceSquared(Evaluate(on, angle), p);
}

CircularArc3d::CircularArc3d(const Circle3d& c, const ParamInterval& angles)
    : circle(c), startAngle(angles.lo), endAngle(angles.hi) {}

CircularArc3d::CircularArc3d(const CircularArc3d& other)
    : Edge3d(other), circle(other.circle), startAngle(other.startAngle), endAngle(other.endAngle) {}

CircularArc3d& CircularArc3d::operator=(const CircularArc3d& other) {
    circle = other.circle;
    startAngle = other.startAngle;
    endAngle = other.endAngle;
    // The old corners enclose the replaced arc; a flag left set would keep them in use.
    for (Point3d& corner : corners) corner = ZeroPoint;
    cornersValid = false;
    return *this;
}

void CircularArc3d::TangentAt(const Point3d& p, Vector3d& out) const {
    const double t = circle.ParamOfPoint(p);
    // The first derivative without its radius factor, hence unit length; it points towards rising
    // angles.
    out = Combine(ZeroVector, -std::sin(t), circle.xAxis, std::cos(t), circle.yAxis);
}

std::unique_ptr<Edge3d> CircularArc3d::Transformed(const Transform3d* transform) const {
    if (!transform) return std::make_unique<CircularArc3d>(*this);
    Point3d c;
    Vector3d n, x;
    transform->ApplyToPoint(c, circle.centre);
    transform->ApplyToVector(n, circle.normal);
    transform->ApplyToVector(x, circle.xAxis);
    // Evaluate multiplies the axes by the mapped radius, so axes of another length would scale the
    // arc twice. The angles carry over because the x axis is mapped too.
    Normalize(n);
    Normalize(x);
    const Circle3d moved(c, n, x, vexil::detail::MapLength(*transform, circle.radius));
    return std::make_unique<CircularArc3d>(moved, ParamInterval{startAngle, endAngle});
}

Point3d& CircularArc3d::Evaluate(Point3d& out, double t) const { return circle.Evaluate(out, t); }

void CircularArc3d::ComputeCorners(Point3d out[4]) const {
    const Point3d& o = circle.centre;
    const double r = circle.radius;
    const Vector3d& x = circle.xAxis;
    const Vector3d& y = circle.yAxis;
    // Beyond a half turn the arc bulges past its chord's ends and leaves the chord's
    // parallelogram. Exactly pi still takes the chord branch.
    if (endAngle - startAngle > kHalfTurnSpan) {
        out[0] = Combine(o, r, x, r, y);
        out[1] = Combine(o, -r, x, r, y);
        out[2] = Combine(o, -r, x, -r, y);
        out[3] = Combine(o, r, x, -r, y);
        return;
    }
    Point3d s, e, m;
    circle.Evaluate(s, startAngle);
    circle.Evaluate(e, endAngle);
    circle.Evaluate(m, (startAngle + endAngle) / 2.0);
    const Vector3d bulge{m.x - (s.x + e.x) / 2.0, m.y - (s.y + e.y) / 2.0, m.z - (s.z + e.z) / 2.0};
    // Unlike the square's, these corners do not run round the outline: 1 to 2 is a diagonal. For
    // radius 2 from 0 to pi they are (2, 0), (-2, 0), (2, 2), (-2, 2).
    out[0] = s;
    out[1] = e;
    Add(s, bulge, out[2]);
    Add(e, bulge, out[3]);
}
