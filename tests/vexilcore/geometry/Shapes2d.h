#pragma once
// Builders of 2D curves for the tests, and rigid placements that move a whole
// configuration so that its results can be compared with the unmoved one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "geometry/Circle2d.h"
#include "geometry/Ellipse2d.h"
#include "geometry/Line2d.h"

namespace shapes2d {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kTwoPi = 2.0 * kPi;

// Angles compared modulo a full turn.
inline double AngleGap(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), kTwoPi);
    return std::min(d, kTwoPi - d);
}

// A row of an IntersectEdge table: the edge and the hits expected on it.
struct EdgeHitCase {
    const char* name;
    std::unique_ptr<Edge2d> (*make)();
    std::vector<EdgeHit2d> expected;
};

inline std::unique_ptr<Edge2d> Seg(double x0, double y0, double x1, double y1) {
    return std::make_unique<Segment2d>(Point2d{x0, y0}, Point2d{x1, y1});
}

// Hits equal to the expected ones as angles and sides, in any order.
inline void ExpectSameHits(const std::vector<EdgeHit2d>& hits, std::vector<EdgeHit2d> expected,
                           const std::string& what) {
    ASSERT_EQ(hits.size(), expected.size()) << what;
    for (const EdgeHit2d& h : hits) {
        auto match = std::find_if(expected.begin(), expected.end(), [&](const EdgeHit2d& e) {
            return AngleGap(e.param, h.param) < 1e-7 && e.side == h.side;
        });
        EXPECT_NE(match, expected.end()) << what << ": " << h.param << ", " << h.side;
        if (match != expected.end()) expected.erase(match);
    }
}

// Axes at angle phi; reversed negates the y axis.
inline void Axes(double phi, bool reversed, Point2d& u, Point2d& v) {
    u = Point2d{std::cos(phi), std::sin(phi)};
    v = reversed ? Point2d{u.y, -u.x} : Point2d{-u.y, u.x};
}

inline Line2d MakeLine(Point2d origin, Point2d direction) {
    Normalize2d(direction);
    Line2d line;
    line.origin = origin;
    line.direction = direction;
    return line;
}

inline void SetCircle(Circle2d& c, Point2d centre, double r, double phi = 0.0,
                      bool reversed = false) {
    c.centre = centre;
    c.radius = r;
    Axes(phi, reversed, c.xAxis, c.yAxis);
}

inline void SetEllipse(Ellipse2d& e, Point2d centre, double a, double b, double phi = 0.0,
                       bool reversed = false) {
    e.centre = centre;
    e.semiMajor = a;
    e.semiMinor = b;
    Axes(phi, reversed, e.xAxis, e.yAxis);
}

inline std::unique_ptr<CircularArc2d> MakeArc(Point2d centre, double r, double a0, double a1,
                                              double phi = 0.0, bool reversed = false) {
    auto arc = std::make_unique<CircularArc2d>();
    SetCircle(arc->circle, centre, r, phi, reversed);
    arc->startAngle = a0;
    arc->endAngle = a1;
    return arc;
}

inline std::unique_ptr<EllipticArc2d> MakeEllipticArc(Point2d centre, double a, double b,
                                                      double e0, double e1, double phi = 0.0,
                                                      bool reversed = false) {
    auto arc = std::make_unique<EllipticArc2d>();
    SetEllipse(arc->ellipse, centre, a, b, phi, reversed);
    arc->startAngle = e0;
    arc->endAngle = e1;
    return arc;
}

// A rotation by angle followed by a translation.
struct Placement {
    double angle = 0.0;
    Point2d shift;

    Point2d Rotate(const Point2d& v) const {
        const double c = std::cos(angle), s = std::sin(angle);
        return Point2d{c * v.x - s * v.y, s * v.x + c * v.y};
    }
    Point2d Apply(const Point2d& p) const {
        const Point2d r = Rotate(p);
        return Point2d{r.x + shift.x, r.y + shift.y};
    }
    Line2d Apply(const Line2d& l) const {
        Line2d out;
        out.origin = Apply(l.origin);
        out.direction = Rotate(l.direction);
        return out;
    }
    void ApplyTo(Circle2d& c) const {
        c.centre = Apply(c.centre);
        c.xAxis = Rotate(c.xAxis);
        c.yAxis = Rotate(c.yAxis);
        c.box.reset();
    }
    void ApplyTo(Ellipse2d& e) const {
        e.centre = Apply(e.centre);
        e.xAxis = Rotate(e.xAxis);
        e.yAxis = Rotate(e.yAxis);
        e.box.reset();
    }
    // A moved copy of an edge of kind 0 to 2, without a cached box.
    std::unique_ptr<Edge2d> Apply(const Edge2d& edge) const {
        switch (edge.GetKind()) {
            case 0: {
                Point2d p, q;
                edge.StartPoint(p);
                edge.EndPoint(q);
                return std::make_unique<Segment2d>(Apply(p), Apply(q));
            }
            case 1: {
                auto arc = std::make_unique<CircularArc2d>(static_cast<const CircularArc2d&>(edge));
                ApplyTo(arc->circle);
                return arc;
            }
            default: {
                auto arc = std::make_unique<EllipticArc2d>(static_cast<const EllipticArc2d&>(edge));
                ApplyTo(arc->ellipse);
                return arc;
            }
        }
    }
};

// A few fixed placements and some random ones from a seeded generator.
inline std::vector<Placement> Placements(unsigned seed = 7, int randomCount = 6) {
    std::vector<Placement> out{{0.0, {0.0, 0.0}}, {kPi / 2, {0.0, 0.0}}, {1.0, {3.0, -2.0}}};
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> angle(0.0, kTwoPi), shift(-20.0, 20.0);
    for (int i = 0; i < randomCount; ++i) out.push_back({angle(gen), {shift(gen), shift(gen)}});
    return out;
}

// An edge of a kind no curve handles.
class ForeignEdge : public Edge2d {
public:
    explicit ForeignEdge(int kind) : kind_(kind) {}
    int GetKind() const override { return kind_; }
    void Translate(const Point2d&) override {}
    Point2d& TangentAt(const Point2d&, Point2d& out) override { return out; }
    int Locate(const Point2d&) override { return -1; }
    Point2d& StartPoint(Point2d& out) const override { return out; }
    Point2d& EndPoint(Point2d& out) const override { return out; }
    void Reverse() override {}
    Box2d* ComputeBox() override {
        box = Box2d{-100, -100, 100, 100};
        return box.get();
    }

private:
    int kind_;
};

}  // namespace shapes2d
