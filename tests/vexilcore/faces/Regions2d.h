#pragma once
// Hand-drawn boundary lists for the region tests, and the brute-force
// oracles they are checked against: a winding number over a dense sampling
// of every edge, and exact segment crossings.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "geometry/BSplineCurve2d.h"
#include "geometry/Circle2d.h"
#include "geometry/Line2d.h"
#include "geometry/Polyline2d.h"

namespace regions2d {

// Interval lists equal in order, each end within tol.
inline void ExpectIntervals(const std::vector<ParamInterval>& got,
                            const std::vector<ParamInterval>& want, double tol) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].lo, want[i].lo, tol) << i;
        EXPECT_NEAR(got[i].hi, want[i].hi, tol) << i;
    }
}

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kTwoPi = 2.0 * kPi;

// A rigid motion of the plane: rotation by angle, then translation.
struct Motion {
    double angle = 0.0, dx = 0.0, dy = 0.0;
    Point2d operator()(const Point2d& p) const {
        const double c = std::cos(angle), s = std::sin(angle);
        return {c * p.x - s * p.y + dx, s * p.x + c * p.y + dy};
    }
    Point2d Turn(const Point2d& v) const {
        const double c = std::cos(angle), s = std::sin(angle);
        return {c * v.x - s * v.y, s * v.x + c * v.y};
    }
};

// Owns its edges; View() is the boundary list the region code reads.
struct Region {
    std::vector<std::unique_ptr<Edge2d>> owned;

    std::vector<Edge2d*> View() const {
        std::vector<Edge2d*> out;
        for (const auto& e : owned) out.push_back(e.get());
        return out;
    }
    // A closed loop of segments through the points, in order.
    Region& Loop(const std::vector<Point2d>& points, const Motion& m = {}, int id = -1) {
        for (size_t i = 0; i < points.size(); ++i) {
            auto s = std::make_unique<Segment2d>(m(points[i]), m(points[(i + 1) % points.size()]));
            s->id = id;
            owned.push_back(std::move(s));
        }
        return *this;
    }
    Region& Segment(Point2d a, Point2d b, int id = -1, const Motion& m = {}) {
        auto s = std::make_unique<Segment2d>(m(a), m(b));
        s->id = id;
        owned.push_back(std::move(s));
        return *this;
    }
    // The whole loop as one closed polyline edge.
    Region& PolylineLoop(const std::vector<Point2d>& points, const Motion& m = {}) {
        std::vector<Point2d> moved;
        for (const Point2d& p : points) moved.push_back(m(p));
        owned.push_back(std::make_unique<Polyline2d>(moved, true));
        return *this;
    }
    // A clamped B-spline of the given degree through uniform knots.
    Region& Spline(const std::vector<Point2d>& control, int degree, const Motion& m = {}) {
        std::vector<Point2d> moved;
        for (const Point2d& p : control) moved.push_back(m(p));
        std::vector<double> knots(size_t(degree + 1), 0.0);
        const int inner = int(control.size()) - degree - 1;
        for (int i = 1; i <= inner; ++i) knots.push_back(double(i) / (inner + 1));
        knots.insert(knots.end(), size_t(degree + 1), 1.0);
        auto spline = std::make_unique<BSplineCurve2d>();
        EXPECT_TRUE(spline->Init(degree, moved, knots));
        owned.push_back(std::move(spline));
        return *this;
    }
    // Counter-clockwise arc from angle a0 to a1 > a0.
    Region& Arc(Point2d centre, double r, double a0, double a1, const Motion& m = {}) {
        auto arc = std::make_unique<CircularArc2d>();
        arc->circle.centre = m(centre);
        arc->circle.radius = r;
        arc->circle.xAxis = m.Turn({1, 0});
        arc->circle.yAxis = m.Turn({0, 1});
        arc->startAngle = a0;
        arc->endAngle = a1;
        owned.push_back(std::move(arc));
        return *this;
    }
};

inline std::vector<Point2d> Rect(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}
inline std::vector<Point2d> Reversed(std::vector<Point2d> p) { return {p.rbegin(), p.rend()}; }

// Dense samples of an edge from its start to its end.
inline std::vector<Point2d> Samples(Edge2d& e, int n = 2000) {
    std::vector<Point2d> out;
    if (e.GetKind() == 1) {
        const auto& a = static_cast<CircularArc2d&>(e);
        for (int i = 0; i <= n; ++i) {
            const double t = a.startAngle + (a.endAngle - a.startAngle) * i / n;
            const Circle2d& c = a.circle;
            out.push_back({c.centre.x + c.radius * (std::cos(t) * c.xAxis.x + std::sin(t) * c.yAxis.x),
                           c.centre.y + c.radius * (std::cos(t) * c.xAxis.y + std::sin(t) * c.yAxis.y)});
        }
        return out;
    }
    if (e.GetKind() == 3) {
        const auto& b = static_cast<BSplineCurve2d&>(e);
        for (int i = 0; i <= n; ++i) {
            Point2d p;
            out.push_back(b.Evaluate(p, double(i) / n));
        }
        return out;
    }
    if (e.GetKind() == 4) {
        auto& p = static_cast<Polyline2d&>(e);
        out = p.points;
        if (p.closed) out.push_back(p.points.front());
        return out;
    }
    Point2d s, t;
    e.StartPoint(s);
    e.EndPoint(t);
    return {s, t};
}

// Sum of the turning angles of every edge seen from p, over 2 pi.
inline int WindingNumber(const std::vector<Edge2d*>& edges, const Point2d& p) {
    double total = 0.0;
    for (Edge2d* e : edges) {
        const auto s = Samples(*e);
        for (size_t i = 0; i + 1 < s.size(); ++i) {
            const double a0 = std::atan2(s[i].y - p.y, s[i].x - p.x);
            const double a1 = std::atan2(s[i + 1].y - p.y, s[i + 1].x - p.x);
            double d = a1 - a0;
            while (d > kPi) d -= kTwoPi;
            while (d < -kPi) d += kTwoPi;
            total += d;
        }
    }
    return int(std::lround(total / kTwoPi));
}

inline double SegmentDistance(const Point2d& p, const Point2d& a, const Point2d& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    t = std::fmin(1.0, std::fmax(0.0, t));
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// A star-shaped loop about c with n vertices at radii in [r0, r1],
// counter-clockwise, or clockwise for a hole.
inline std::vector<Point2d> Star(std::mt19937& rng, Point2d c, int n, double r0, double r1,
                                 bool clockwise) {
    std::uniform_real_distribution<double> radius(r0, r1), jitter(-0.3, 0.3);
    std::vector<Point2d> out;
    for (int i = 0; i < n; ++i) {
        const double a = kTwoPi * (i + 0.5 + jitter(rng)) / n;
        const double r = radius(rng);
        out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return clockwise ? Reversed(out) : out;
}

// Whether the closed segments ab and cd cross at a point interior to both.
inline bool ProperCrossing(const Point2d& a, const Point2d& b, const Point2d& c, const Point2d& d) {
    const auto orient = [](const Point2d& p, const Point2d& q, const Point2d& r) {
        return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    };
    const double o1 = orient(a, b, c), o2 = orient(a, b, d), o3 = orient(c, d, a),
                 o4 = orient(c, d, b);
    return ((o1 > 0) != (o2 > 0)) && ((o3 > 0) != (o4 > 0)) && o1 != 0 && o2 != 0 && o3 != 0 &&
           o4 != 0;
}

}  // namespace regions2d
