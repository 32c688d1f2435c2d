#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <vector>

#include "SurfaceSampling.h"
#include "geometry/BSplineCurve3d.h"
#include "geometry/Circle3d.h"
#include "geometry/Cone3d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/Globals.h"
#include "geometry/Polyline3d.h"
#include "geometry/Transform3d.h"

namespace {

using sampling::kPi;

// Apex at the origin, axis +z, 45 degrees: the surface is z = sqrt(x^2 + y^2).
const Cone3d kRight(ZeroPoint, UnitZ, kPi / 4);

Cone3d Tilted() {
    Vector3d a{-1, 2, 1};
    Normalize(a);
    return Cone3d(Point3d{0.2, 0.1, -1.5}, a, 0.5);
}

TEST(Cone3d, PointClassesAndOnTest) {
    EXPECT_EQ(kRight.GetType(), 4);
    struct Row {
        Point3d p;
        int where;
    };
    const Row rows[] = {
        {{0, 0, 0}, Cone3d::kOn},
        {{0, 0, 5e-10}, Cone3d::kOn},  // within LinearTolerance of
                                       // the apex
        {{0, 0, -1}, Cone3d::kBehind},
        {{1, 0, -1}, Cone3d::kBehind},  // on the mirrored nappe
        {{0, 0, 1}, Cone3d::kInside},
        {{0.5, 0, 1}, Cone3d::kInside},
        {{1, 0, 1}, Cone3d::kOn},
        {{2, 0, 1}, Cone3d::kOutside},
        {{0, 1, 0}, Cone3d::kOutside},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(kRight.ClassifyPoint(r.p), r.where) << r.p.x << " " << r.p.y << " " << r.p.z;
        EXPECT_EQ(kRight.IsPointOn(r.p), r.where == Cone3d::kOn);
    }
}

// A cone of the given size and place, with the point of its surface at
// distance size along a generator, and that point's outward normal.
struct ConeAtScale {
    explicit ConeAtScale(double size, const Point3d& origin) {
        Vector3d a{-1, 2, 1};
        Normalize(a);
        cone = Cone3d(origin, a, 0.5);
        Vector3d v;
        PerpendicularFrame(a, q, v);
        across = v;
        const double ca = std::cos(cone.halfAngle), sa = std::sin(cone.halfAngle);
        const Vector3d g{ca * a.x + sa * q.x, ca * a.y + sa * q.y, ca * a.z + sa * q.z};
        on = sampling::Offset(origin, size, g);
        normal = Vector3d{ca * q.x - sa * a.x, ca * q.y - sa * a.y, ca * q.z - sa * a.z};
    }
    Cone3d cone;
    Vector3d q{}, across{}, normal{};
    Point3d on{};
};

struct ScaleRow {
    double size;
    Point3d origin;
};
// The default tolerance, and a coarser one an engine may set.
const double kTolerances[] = {1e-9, 1e-6};
const ScaleRow kScales[] = {
    {1e-3, {0.2, 0.1, -1.5}},
    {1.0, {0.2, 0.1, -1.5}},
    {1e4, {0.2, 0.1, -1.5}},
    {1.0, {1e6, -1e6, 1e6}},
};

// The on band is the linear tolerance in distance from the surface, at any
// size and far from the origin.
TEST(Cone3d, PointsAFewTolerancesOffTheSurface) {
    for (const double tol : kTolerances) {
        const ActiveToleranceScope scope(tol);
        for (const ScaleRow& s : kScales) {
            const ConeAtScale c(s.size, s.origin);
            struct Offset {
                double by;
                int where;
            };
            for (const Offset& o :
                 {Offset{3 * tol, Cone3d::kOutside}, Offset{0.5 * tol, Cone3d::kOn},
                  Offset{-0.5 * tol, Cone3d::kOn}, Offset{-3 * tol, Cone3d::kInside}}) {
                const Point3d p = sampling::Offset(c.on, o.by, c.normal);
                EXPECT_EQ(c.cone.ClassifyPoint(p), o.where)
                    << "size " << s.size << " at " << s.origin.x << ", offset " << o.by / tol;
            }
        }
    }
}

// A segment across a generator, tangent to the circle of the cone there and
// moved off it along the normal: it misses the cone, touches it or cuts in
// by the offset (the depth, not its sine-scaled margin, against the
// tolerance).
TEST(Cone3d, SegmentsAFewTolerancesOffTheSurface) {
    for (const double tol : kTolerances) {
        const ActiveToleranceScope scope(tol);
        for (const ScaleRow& s : kScales) {
            const ConeAtScale c(s.size, s.origin);
            struct Offset {
                double by;
                int code;
            };
            for (const Offset& o :
                 {Offset{2 * tol, SidePositive}, Offset{0.5 * tol, SideTouchPositive},
                  Offset{-2 * tol, SideBoth}}) {
                const Point3d mid = sampling::Offset(c.on, o.by, c.normal);
                const Segment3d seg(sampling::Offset(mid, -0.5 * s.size, c.across),
                                    sampling::Offset(mid, 0.5 * s.size, c.across));
                EXPECT_EQ(c.cone.ClassifySegment(seg), o.code)
                    << "size " << s.size << " at " << s.origin.x << ", offset " << o.by / tol;
            }
        }
    }
}

// A full circle beside the cone, in the plane of the axis and its centre, a
// gap from the nearest generator: the centre's side when the gap is past the
// tolerance, else undetermined.
TEST(Cone3d, CirclesAFewTolerancesFromAGenerator) {
    for (const double tol : kTolerances) {
        const ActiveToleranceScope scope(tol);
        for (const ScaleRow& s : kScales) {
            const ConeAtScale c(s.size, s.origin);
            const double r = 0.1 * s.size;
            struct Gap {
                double by;  // tolerances; negative puts the centre inside
                int code;
            };
            for (const Gap& g : {Gap{3, SidePositive}, Gap{0.5, SideUndetermined},
                                 Gap{-0.5, SideUndetermined}, Gap{-3, SideNegative}}) {
                const double side = g.by > 0 ? 1.0 : -1.0;
                const Point3d centre = sampling::Offset(c.on, side * r + g.by * tol, c.normal);
                CircularArc3d arc(Circle3d(centre, c.across, r), ParamInterval{0, 2 * kPi});
                EXPECT_EQ(c.cone.ClassifyEdge(arc), g.code)
                    << "size " << s.size << " at " << s.origin.x << ", gap " << g.by
                    << " tolerances of " << tol;
            }
        }
    }
}

TEST(Cone3d, NormalMatchesTheDistanceGradient) {
    const Cone3d c = Tilted();
    const auto sd = sampling::Of(c);
    std::mt19937 rng(2);
    int tested = 0;
    std::uniform_real_distribution<double> dist(0.2, 3.0);
    for (int i = 0; i < 100; ++i) {
        // A point of the surface: along a generator from the apex.
        const Vector3d q = sampling::RandomPerpendicular(rng, c.axis);
        const double ca = std::cos(c.halfAngle), sa = std::sin(c.halfAngle);
        const Vector3d g{ca * c.axis.x + sa * q.x, ca * c.axis.y + sa * q.y,
                         ca * c.axis.z + sa * q.z};
        const Point3d p = sampling::Offset(c.apex, dist(rng), g);
        ASSERT_TRUE(c.IsPointOn(p));
        ++tested;
        Vector3d n;
        ASSERT_TRUE(c.NormalAt(p, n));
        const double e = 1e-6;
        const Vector3d grad{(sd(Point3d{p.x + e, p.y, p.z}) - sd(Point3d{p.x - e, p.y, p.z})) / (2 * e),
                            (sd(Point3d{p.x, p.y + e, p.z}) - sd(Point3d{p.x, p.y - e, p.z})) / (2 * e),
                            (sd(Point3d{p.x, p.y, p.z + e}) - sd(Point3d{p.x, p.y, p.z - e})) / (2 * e)};
        EXPECT_NEAR(Dot(grad, n), 1.0, 1e-6);
    }
    EXPECT_GT(tested, 20);
    Vector3d n;
    c.NormalAt(c.apex, n);
    EXPECT_NEAR(Dot(n, c.axis), -1.0, 1e-15);
    kRight.NormalAt(Point3d{0, 0, 2}, n);  // on the axis: no direction
    EXPECT_EQ(Length(n), 0.0);
}

TEST(Cone3d, SegmentTable) {
    const Point3d behind{0, 0, -1}, behind2{1, 0, -2};
    const Point3d inside{0, 0, 1}, inside2{0.2, 0, 2};
    const Point3d on{1, 0, 1}, onFar{2, 0, 2}, onOther{-1, 0, 1};
    const Point3d outside{2, 0, 1};
    struct Row {
        const char* name;
        Point3d p0, p1;
        int expected;
    };
    const Row rows[] = {
        {"behind, behind", behind, behind2, 1},
        {"behind, inside", behind, inside, 3},
        {"inside, behind", inside, behind, 3},
        {"inside, inside", inside, inside2, 2},
        {"inside, outside", inside, outside, 3},
        {"outside, inside", outside, inside, 3},
        {"inside, on", inside, on, 18},
        {"on, inside", on, inside, 18},
        {"along a generator", on, onFar, 16},
        {"chord", on, onOther, 18},
        // General test: both ends outside or on, the segment passing through.
        {"outside through the cone", Point3d{-2, 0, 1}, Point3d{2, 0, 1}, 3},
        {"outside past the cone", Point3d{2, -3, 1}, Point3d{2, 3, 1}, 1},
        {"tangent line", Point3d{1, -3, 1}, Point3d{1, 3, 1}, 17},
        {"behind to outside", behind, outside, 1},
        // The line's closest approach to the axis (z = 1, distance 1.1) is
        // outside the cone and outside the segment, yet the segment runs
        // through the wider part of the cone above it (z = 1.5: distance
        // 1.4 < 1.5). Judged by the closest approach alone it would be 1.
        {"crossing away from the closest approach", Point3d{0.2 * std::sin(kPi / 3), 1.1, 1.1},
         Point3d{1.9 * std::sin(kPi / 3), 1.1, 1.95}, 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(kRight.ClassifySegment(Segment3d(r.p0, r.p1)), r.expected);
    }
}

TEST(Cone3d, RandomEdgesAgreeWithSampling) {
    const Cone3d c = Tilted();
    const auto sd = sampling::Of(c);
    std::mt19937 rng(31);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::map<int, int> seen;
    for (int i = 0; i < 300; ++i) {
        Segment3d seg(sampling::RandomPoint(rng, 2.5), sampling::RandomPoint(rng, 2.5));
        const int s = c.ClassifyEdge(seg);
        sampling::ExpectConsistent(s, sampling::SampleEdge(seg, sd, 1e-7));
        ++seen[s];

        const double start = 2 * kPi * u(rng);
        CircularArc3d arc(Circle3d(sampling::RandomPoint(rng, 2.5), sampling::RandomUnit(rng),
                                   0.05 + 0.8 * u(rng)),
                          ParamInterval{start, start + 2 * kPi * u(rng) + 1e-3});
        const int a = c.ClassifyEdge(arc);
        sampling::ExpectConsistent(a, sampling::SampleEdge(arc, sd, 1e-7));
        ++seen[a];

        EllipticArc3d ell = sampling::RandomEllipticArc(rng);
        const int e = c.ClassifyEdge(ell);
        sampling::ExpectConsistent(e, sampling::SampleEdge(ell, sd, 1e-7));
        ++seen[e];

        std::vector<Point3d> pts;
        Point3d p = sampling::RandomPoint(rng, 2.0);
        for (int k = 0; k < 5; ++k) {
            pts.push_back(p);
            p = sampling::Offset(p, 0.4, sampling::RandomUnit(rng));
        }
        Polyline3d poly(pts, u(rng) < 0.5);
        const int pc = c.ClassifyEdge(poly);
        sampling::ExpectConsistent(pc, sampling::SampleEdge(poly, sd, 1e-7));
        ++seen[pc];
    }
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
    EXPECT_GT(seen[3], 0);
    EXPECT_GT(seen[255], 0);
}

TEST(Cone3d, ArcRuleAndOtherKinds) {
    // A circle around the axis inside the cone, one outside beside it, one
    // whose centre is on the surface.
    CircularArc3d inner(Circle3d(Point3d{0, 0, 3}, UnitZ, 1.0), ParamInterval{0, 2 * kPi});
    CircularArc3d beside(Circle3d(Point3d{5, 0, 1}, UnitZ, 1.0), ParamInterval{0, 2 * kPi});
    CircularArc3d onIt(Circle3d(Point3d{1, 0, 1}, UnitZ, 0.1), ParamInterval{0, 2 * kPi});
    CircularArc3d reaching(Circle3d(Point3d{0, 0, 3}, UnitZ, 2.99), ParamInterval{0, 1});
    EXPECT_EQ(kRight.ClassifyEdge(inner), 2);
    EXPECT_EQ(kRight.ClassifyEdge(beside), 1);
    EXPECT_EQ(kRight.ClassifyEdge(onIt), 255);
    EXPECT_EQ(kRight.ClassifyEdge(reaching), 255);
    BSplineEdge3d spline;
    ASSERT_TRUE(spline.curve.Init(1, {{0, 0, 1}, {0, 0, 2}}, {0, 0, 1, 1}));
    EXPECT_EQ(kRight.ClassifyEdge(spline), 255);
}

TEST(Cone3d, NappeThroughTheCornerRectangleOfAnEllipse) {
    // A thin cone standing under the plane z = 0 cuts it in a circle of
    // radius 0.39 about (2.6, 1.5): clear of every side of the rectangle
    // [-3, 3] x [-2, 2] around the ellipse, yet the ellipse runs through the
    // circle (at angle 0.7 it is 0.37 from the centre).
    const Cone3d thin(Point3d{2.6, 1.5, -1.0}, UnitZ, std::atan(0.39));
    EllipticArc3d ell(Ellipse3d(ZeroPoint, UnitZ, UnitX, 3.0, 2.0), ParamInterval{0, 2 * kPi});
    const auto sides = sampling::SampleEdge(ell, sampling::Of(thin), 1e-7, 2000);
    ASSERT_GT(sides.minus, 0);
    ASSERT_GT(sides.plus, 0);
    EXPECT_EQ(thin.ClassifyEdge(ell), 255);
    // Moved aside, clear of the rectangle: outside.
    const Cone3d aside(Point3d{5, 1.5, -1.0}, UnitZ, std::atan(0.39));
    EXPECT_EQ(aside.ClassifyEdge(ell), 1);
}

TEST(Cone3d, WorldToLocalIsTheMirroredFrame) {
    const Cone3d c = Tilted();
    Transform3d t;
    c.WorldToLocal(t);
    const double* R = t.R;
    const double det = R[0] * (R[4] * R[8] - R[5] * R[7]) - R[1] * (R[3] * R[8] - R[5] * R[6]) +
                       R[2] * (R[3] * R[7] - R[4] * R[6]);
    EXPECT_NEAR(det, -1.0, 1e-12);
    EXPECT_EQ(t.s, 1.0);
    Point3d a;
    t.ApplyToPoint(a, c.apex);
    EXPECT_NEAR(Length(a), 0.0, 1e-12);
    Vector3d z;
    t.ApplyToVector(z, c.axis);
    EXPECT_NEAR(z.z, 1.0, 1e-12);
    // The first two rows are the frame of -axis.
    Vector3d minus, u, v;
    PerpendicularFrame(Negate(c.axis, minus), u, v);
    EXPECT_NEAR(R[0], u.x, 0.0);
    EXPECT_NEAR(R[4], v.y, 0.0);
    // A point on the axis lands on the local z axis.
    const Point3d p = sampling::Offset(c.apex, 2.0, c.axis);
    Point3d l;
    t.ApplyToPoint(l, p);
    EXPECT_NEAR(l.z, 2.0, 1e-12);
}

}  // namespace
