#include "geometry/Polyline3d.h"

#include <cmath>
#include <utility>

#include "geometry/Globals.h"
#include "geometry/ThreadMemory.h"
#include "geometry/Transform3d.h"

namespace {
// A segment shorter than this maps every point to its first vertex's parameter.
constexpr double kShortSegment = 1e-8;
// MakeEdge: ends this close to 0, 1 or a vertex's parameter count as there.
constexpr double kEdgeEndTolerance = 1e-7;
// Simplify leaves polylines of this many vertices or fewer alone.
constexpr size_t kSimplifyMinVertices = 10;

bool Coincide(const Point3d& a, const Point3d& b) {
    const double t = ActiveLinearTolerance();
    return std::fabs(a.x - b.x) < t && std::fabs(a.y - b.y) < t && std::fabs(a.z - b.z) < t;
}

Point3d Lerp(const Point3d& a, const Point3d& b, double f) {
    return Point3d{(1.0 - f) * a.x + f * b.x, (1.0 - f) * a.y + f * b.y,
                   (1.0 - f) * a.z + f * b.z};
}

// The nearest-segment measure: squared distance from p to the foot on the
// segment's line, raised to the nearer end's squared distance from the foot
// when the foot lies beyond the segment in both x and y.
double SegmentMeasure(const Point3d& p, const Point3d& a, const Point3d& b) {
    Vector3d d, w;
    Subtract(b, a, d);
    Normalize(d);
    const double s = Dot(Subtract(p, a, w), d);
    const Point3d foot{a.x + s * d.x, a.y + s * d.y, a.z + s * d.z};
    double measure = DistanceSquared(foot, p);
    // Beyond an end the foot sees both ends on one side (a test on x and y
    // alone misses a segment of constant x or y, common in a part's frame).
    Vector3d toA, toB;
    if (Dot(Subtract(a, foot, toA), Subtract(b, foot, toB)) > 0.0) {
        measure = std::fmax(measure, std::fmin(DistanceSquared(foot, a), DistanceSquared(foot, b)));
    }
    return measure;
}

// Squared distance from p to the segment a-b, the projection clamped to it.
double ClampedDistanceSquared(const Point3d& p, const Point3d& a, const Point3d& b) {
    Vector3d d, w;
    Subtract(b, a, d);
    Subtract(p, a, w);
    const double dd = Dot(d, d);
    double f = dd > 0.0 ? Dot(w, d) / dd : 0.0;
    f = std::fmin(1.0, std::fmax(0.0, f));
    return DistanceSquared(Point3d{a.x + f * d.x, a.y + f * d.y, a.z + f * d.z}, p);
}

double LineDistanceSquared(const Point3d& p, const Point3d& origin, const Vector3d& unit) {
    Vector3d w;
    const double s = Dot(Subtract(p, origin, w), unit);
    return DistanceSquared(Point3d{origin.x + s * unit.x, origin.y + s * unit.y,
                                   origin.z + s * unit.z},
                           p);
}
}  // namespace

// Result curves of intersectors are made and dropped many times per face
// pair: a dropped one's points leave their room to the next list of points.
using PointRoom = vexil::detail::KeptRoom<std::vector<Point3d>>;

Polyline3d::Polyline3d(const Point3d* vertices, int count, bool isClosed) : closed(isClosed) {
    PointRoom::Lend(points);
    if (vertices && count > 0) points.assign(vertices, vertices + count);
    if (points.empty()) AddDefaultPoint();
}

Polyline3d::Polyline3d(std::vector<Point3d> vertices, bool isClosed)
    : points(std::move(vertices)), closed(isClosed) {
    if (points.empty()) AddDefaultPoint();
}

Polyline3d::Polyline3d(const std::list<Point3d>& vertices, bool isClosed) : closed(isClosed) {
    PointRoom::Lend(points);
    points.assign(vertices.begin(), vertices.end());
    if (points.empty()) AddDefaultPoint();
}

Polyline3d::Polyline3d(const Polyline3d& other)
    : PolylineEdgeSide(other),
      Curve3d(other),
      closed(other.closed),
      box(other.box ? std::make_unique<Box3d>(*other.box) : nullptr) {
    PointRoom::Lend(points);
    points.assign(other.points.begin(), other.points.end());
}

Polyline3d::~Polyline3d() { PointRoom::Keep(points); }

Polyline3d& Polyline3d::operator=(const Polyline3d& other) {
    if (this == &other) return *this;
    points = other.points;
    closed = other.closed;
    box = other.box ? std::make_unique<Box3d>(*other.box) : nullptr;
    return *this;
}

void Polyline3d::AddDefaultPoint() {
    points.push_back(ZeroPoint);
    closed = true;
}

int Polyline3d::SegmentCount() const {
    const int n = static_cast<int>(points.size());
    if (n == 0) return 0;
    return closed ? n : n - 1;
}

size_t Polyline3d::Next(size_t k) const { return closed && k + 1 == points.size() ? 0 : k + 1; }

Point3d& Polyline3d::Evaluate(Point3d& out, double t) const {
    const size_t n = points.size();
    if (n == 0) {
        out = ZeroPoint;
        return out;
    }
    if (t <= 0.0 || n == 1) {
        out = points[0];
        return out;
    }
    if (t >= 1.0) {
        out = closed ? points[0] : points[n - 1];
        return out;
    }
    const int segments = SegmentCount();
    const double s = segments * t;
    // Rounding may bring s up to the segment count just below t = 1.
    const double k = std::fmin(std::floor(s), segments - 1.0);
    const auto index = static_cast<size_t>(k);
    out = Lerp(points[index], points[Next(index)], s - k);
    return out;
}

bool Polyline3d::Derivatives(double t, Point3d* point, Vector3d* first, Vector3d*) const {
    if (point) Evaluate(*point, t);
    if (!first) return true;
    const int segments = SegmentCount();
    if (points.size() < 2 || segments < 1) {
        *first = ZeroVector;
        return true;
    }
    // Parameters outside [0, 1] use the end segments.
    const double k = std::fmin(std::fmax(std::floor(segments * t), 0.0), segments - 1.0);
    const auto index = static_cast<size_t>(k);
    Subtract(points[Next(index)], points[index], *first);
    return true;
}

int Polyline3d::NearestSegment(const Point3d& p) const {
    const size_t n = points.size();
    if (n < 2) return 0;
    int best = 0;
    double bestMeasure = 0.0;
    for (size_t k = 0; k + 1 < n; ++k) {
        if (Coincide(p, points[k])) return static_cast<int>(k);
        const double measure = SegmentMeasure(p, points[k], points[k + 1]);
        if (k == 0 || measure < bestMeasure) {
            best = static_cast<int>(k);
            bestMeasure = measure;
        }
    }
    return best;
}

double Polyline3d::ParamOfPoint(const Point3d& p) const {
    if (points.size() < 2) return 0.0;
    const int k = NearestSegment(p);
    const auto index = static_cast<size_t>(k);
    const double segments = SegmentCount();
    const double length = std::sqrt(DistanceSquared(points[index + 1], points[index]));
    if (length < kShortSegment) return k / segments;
    return (std::sqrt(DistanceSquared(p, points[index])) / length + k) / segments;
}

void Polyline3d::TangentAt(const Point3d& p, Vector3d& out) const {
    if (points.size() < 2) {
        out = ZeroVector;
        return;
    }
    const auto k = static_cast<size_t>(NearestSegment(p));
    Subtract(points[k + 1], points[k], out);
    Normalize(out);
}

std::unique_ptr<Edge3d> Polyline3d::MakeEdge(const ParamInterval& interval) const {
    const double a = interval.lo;
    const double b = interval.hi;
    if (a == 0.0 && b == 1.0) return std::make_unique<Polyline3d>(*this);
    const int segments = SegmentCount();
    const double h = segments == 0 ? 1.0 : 1.0 / segments;
    std::vector<Point3d> vertices;
    Point3d p;
    vertices.push_back(Evaluate(p, a));
    // Vertex indices strictly after a's segment up to b's; index N is vertex
    // 0 of a closed polyline. Indices beyond the polyline are not there.
    const double n = static_cast<double>(points.size());
    const double last = std::fmin(std::trunc(b / h), closed ? n : n - 1.0);
    for (double i = std::fmax(std::trunc(a / h) + 1.0, 0.0); i <= last; i += 1.0) {
        const auto index = static_cast<size_t>(i);
        vertices.push_back(index == points.size() ? points[0] : points[index]);
    }
    if (b - std::trunc(b / h) * h > kEdgeEndTolerance) vertices.push_back(Evaluate(p, b));
    const bool isClosed = std::fabs(a) < kEdgeEndTolerance &&
                          std::fabs(b - 1.0) < kEdgeEndTolerance && closed;
    return std::make_unique<Polyline3d>(std::move(vertices), isClosed);
}

void Polyline3d::MakeEdges(const std::vector<ParamInterval>& intervals,
                           std::vector<std::unique_ptr<Edge3d>>& out) const {
    for (const ParamInterval& interval : intervals) out.push_back(MakeEdge(interval));
}

std::unique_ptr<Curve3d> Polyline3d::Clone() const { return std::make_unique<Polyline3d>(*this); }

const Point3d& Polyline3d::Origin() const { return points.empty() ? ZeroPoint : points[0]; }

std::unique_ptr<Edge3d> Polyline3d::TransformedEdge(const Transform3d* transform) const {
    std::vector<Point3d> moved(points);
    if (transform) {
        for (size_t k = 0; k < points.size(); ++k) transform->ApplyToPoint(moved[k], points[k]);
    }
    auto out = std::make_unique<Polyline3d>();
    out->points = std::move(moved);
    out->closed = closed;
    return out;
}

void Polyline3d::Simplify(double tol) {
    if (closed || points.size() <= kSimplifyMinVertices) return;
    std::vector<Point3d> kept;
    SimplifyRange(0, points.size() - 1, tol, kept);
    points = std::move(kept);
}

// Ranges are worked from an explicit stack, in the order of a recursion
// that does the part before the split first.
void Polyline3d::SimplifyRange(size_t first, size_t last, double tol,
                               std::vector<Point3d>& out) const {
    std::vector<std::pair<size_t, size_t>> pending{{first, last}};
    while (!pending.empty()) {
        const auto [lo, hi] = pending.back();
        pending.pop_back();
        if (lo == hi) {
            out.push_back(points[lo]);
            continue;
        }
        if (hi == lo + 1) {
            out.push_back(points[lo]);
            out.push_back(points[hi]);
            continue;
        }
        Vector3d d;
        Subtract(points[hi], points[lo], d);
        Normalize(d);
        size_t farthest = lo + 1;
        double largest = -1.0;
        for (size_t i = lo + 1; i < hi; ++i) {
            const double dist = LineDistanceSquared(points[i], points[lo], d);
            if (dist > largest) {
                largest = dist;
                farthest = i;
            }
        }
        if (largest < tol * tol) {
            out.push_back(points[lo]);
            out.push_back(points[hi]);
            continue;
        }
        pending.emplace_back(farthest + 1, hi);
        pending.emplace_back(lo, farthest);
    }
}

double Polyline3d::DistanceToPoint(const Point3d& p) const {
    const size_t n = points.size();
    if (n == 0) return 0.0;
    if (n == 1) return std::sqrt(DistanceSquared(p, points[0]));
    double best = ClampedDistanceSquared(p, points[0], points[1]);
    for (size_t k = 1; k + 1 < n; ++k) {
        best = std::fmin(best, ClampedDistanceSquared(p, points[k], points[k + 1]));
    }
    if (closed) best = std::fmin(best, ClampedDistanceSquared(p, points[n - 1], points[0]));
    return std::sqrt(best);
}
