/*
 * Evaluates, projects onto and measures against straight lines, either unbounded or cut to a
 * segment. A line parameter is a signed length from the origin, because the direction is taken as
 * unit. Projection feeds both the distance and the on-line test, and a segment keeps its line's
 * origin at the midpoint, so its parameters reach equally far to both sides. Line constructors
 * store the direction as given, so callers supply unit vectors, while a segment built from two
 * points normalises its own.
 */
#include "geometry/Line3d.h"

#include <cmath>

#include "geometry/Globals.h"
#include "geometry/Transform3d.h"

namespace {
// Squared distance at which a point still lies on a line.
constexpr double kOnLineDistanceSquared = 1e-16;
// Per-component bound of (p - origin) x direction in ContainsPoint.
constexpr double kContainsCross = 5e-6;
// 1 - (dA.dB)^2 below this: the lines are parallel.
constexpr double kParallelLines = 1e-9;
}  // namespace

Point3d& Line3d::Evaluate(Point3d& out, double t) const {
    out = Point3d{origin.x + t * direction.x, origin.y + t * direction.y,
                  origin.z + t * direction.z};
    return out;
}

bool Line3d::Derivatives(double t, Point3d* point, Vector3d* first, Vector3d* second) const {
    if (point) Evaluate(*point, t);
    if (first) *first = direction;
    if (second) *second = ZeroVector;
    return true;
}

// Relies on the unit direction: with origin (1, 0, 0), direction (1, 0, 0) and p (4, 3, 0), d is
// (3, 3, 0) and the result 3.
double Line3d::ParamOfPoint(const Point3d& p) const {
    Vector3d d;
    return Dot(Subtract(p, origin, d), direction);
}

// The edge gets its own origin at the interval's middle, so parameters shift: {2, 6} becomes a
// segment centred on t = 4 that runs from -2 to 2. hi must not lie below lo, or the half length
// turns negative.
std::unique_ptr<Edge3d> Line3d::MakeEdge(const ParamInterval& interval) const {
    Point3d mid;
    Evaluate(mid, (interval.lo + interval.hi) / 2.0);
    return std::make_unique<Segment3d>(Line3d(mid, direction), (interval.hi - interval.lo) / 2.0);
}

void Line3d::MakeEdges(const std::vector<ParamInterval>& intervals,
                       std::vector<std::unique_ptr<Edge3d>>& out) const {
    vexil::detail::ReserveMore(out, intervals.size());
    for (const ParamInterval& interval : intervals) out.push_back(MakeEdge(interval));
}

std::unique_ptr<Curve3d> Line3d::Clone() const { return std::make_unique<Line3d>(*this); }

std::unique_ptr<Curve3d> Line3d::Transformed(const Transform3d* transform) const {
    if (!transform) return Clone();
    auto out = std::make_unique<Line3d>();
    transform->ApplyToPoint(out->origin, origin);
    vexil::detail::MapDirection(*transform, out->direction, direction);
    return out;
}

std::unique_ptr<Curve3d> Line3d::Reversed() const {
    Vector3d back;
    return std::make_unique<Line3d>(origin, Negate(direction, back));
}

bool Line3d::IsPointOn(const Point3d& p, double* t) const {
    if (DistanceSquared(p) > kOnLineDistanceSquared) return false;
    if (t) *t = ParamOfPoint(p);
    return true;
}

double Line3d::DistanceSquared(const Point3d& p) const {
    Point3d foot;
    Evaluate(foot, ParamOfPoint(p));
    return ::DistanceSquared(foot, p);
}

bool Line3d::ContainsPoint(const Point3d& p) const {
    Vector3d d, c;
    Cross(Subtract(p, origin, d), direction, c);
    return std::fabs(c.x) < kContainsCross && std::fabs(c.y) < kContainsCross &&
           std::fabs(c.z) < kContainsCross;
}

// Zeroes both derivatives of the squared gap, which gives tA - k * tB = -a1 and tB - k * tA = b1;
// u is the determinant of that pair.
double LineLineClosestParams(const Line3d& a, const Line3d& b, double& tA, double& tB) {
    Vector3d w;
    Subtract(a.origin, b.origin, w);
    const double k = Dot(a.direction, b.direction);
    const double a1 = Dot(a.direction, w);
    const double b1 = Dot(b.direction, w);
    const double u = std::fabs(1.0 - k * k);
    const double ww = Dot(w, w);
    // u is the squared sine of the angle between the lines, so angles below about 3.2e-5 radians
    // skip the division. Opposite directions, k = -1, count as parallel too.
    if (u >= kParallelLines) {
        tA = (k * b1 - a1) / u;
        tB = (b1 - k * a1) / u;
        return std::fabs(ww + tA * tA + tB * tB - 2.0 * k * tA * tB + 2.0 * a1 * tA -
                         2.0 * b1 * tB);
    }
    tA = -a1;
    tB = 0.0;
    return std::fabs(ww - a1 * a1);
}

double LineLineDistanceSquared(const Line3d& a, const Line3d& b) {
    double tA = 0.0, tB = 0.0;
    return LineLineClosestParams(a, b, tA, tB);
}

Segment3d::Segment3d(const Point3d& p, const Point3d& q) { Set(p, q); }

void Segment3d::Set(const Point3d& p, const Point3d& q) {
    line.origin = Point3d{(p.x + q.x) / 2.0, (p.y + q.y) / 2.0, (p.z + q.z) / 2.0};
    Vector3d v;
    Subtract(q, p, v);
    halfLength = Normalize(v) / 2.0;
    line.direction = halfLength == 0.0 ? UnitX : v;
}

void Segment3d::TangentAt(const Point3d&, Vector3d& out) const { out = line.direction; }

std::unique_ptr<Edge3d> Segment3d::Transformed(const Transform3d* transform) const {
    if (!transform) return std::make_unique<Segment3d>(*this);
    auto out = std::make_unique<Segment3d>(*this);
    transform->ApplyToPoint(out->line.origin, line.origin);
    vexil::detail::MapDirection(*transform, out->line.direction, line.direction);
    out->halfLength = vexil::detail::MapLength(*transform, halfLength);
    return out;
}

// With halfLength 2, t = 5 gives the end at 2 and t = -3 the start at -2.
Point3d& Segment3d::Evaluate(Point3d& out, double t) const {
    const double h = halfLength;
    const double c = t > h ? h : std::fmax(-h, t);
    return line.Evaluate(out, c);
}
