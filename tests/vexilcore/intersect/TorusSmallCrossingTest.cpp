// Tori crossing another surface by a few tolerances: the loop is far
// smaller than a cell of the torus's grid, so its nodes all lie on one side.
// Each pair is built along the torus's normal at an angle off the grid's
// nodes; a dense sampler on a small ball around the contact checks the
// result both ways, and the same pair pulled apart or set exactly on the
// torus gives no crossing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "CoverageOracle.h"
#include "geometry/Tolerance.h"

namespace {

using coverage::Add;
using coverage::Mul;
using coverage::Shape;

enum class Other { Sphere, Cylinder, Torus, Cone, Plane, Spindle };

// The torus of every case, at size s: tilted, R 0.6 s and r 0.2 s, and the
// point at (phi, theta) with its outward normal. A spindle (|R| < r) is the
// sheet of its major radius's sign: with R > 0 the outer one, around the
// core circle at R on the point's side; with R < 0 the inner one, around
// the core circle on the far side.
struct Site {
    Point3d centre;
    Vector3d axis, e1, e2;
    double R, r;
    Point3d point;
    Vector3d normal, along;  // along: the tube's circle through the point
};

struct Ring {
    double R, r;  // at unit size
};
constexpr Ring kRing{0.6, 0.2};

Site SiteOf(double s, double phi, double theta, Ring ring = kRing) {
    Site t;
    t.centre = {0.3 * s, -0.7 * s, 0.2 * s};
    t.axis = coverage::UnitV({0.2, -0.3, 1.0});
    coverage::Across(t.axis, t.e1, t.e2);
    t.R = ring.R * s;
    t.r = ring.r * s;
    const Vector3d radial = Add(Mul(std::cos(phi), t.e1), Mul(std::sin(phi), t.e2));
    t.normal = Add(Mul(std::cos(theta), radial), Mul(std::sin(theta), t.axis));
    t.point = Add(Add(t.centre, Mul(t.R, radial)), Mul(t.r, t.normal));
    t.along = coverage::CrossV(t.axis, radial);
    return t;
}

// The other surface touches the torus at the site from outside, moved
// towards it by depth (negative: away).
Shape OtherAt(Other kind, const Site& t, double s, double depth) {
    const Vector3d n = t.normal;
    switch (kind) {
        case Other::Sphere: {
            const double rho = 0.3 * s;
            return Shape::Of(Sphere3d(Add(t.point, Mul(rho - depth, n)), rho));
        }
        case Other::Cylinder: {
            // Axis across the tube's circle, so the loop is no thin band.
            const double rho = 0.25 * s;
            const Vector3d d = coverage::UnitV(Add(t.along, Mul(0.4, coverage::CrossV(n, t.along))));
            return Shape::Of(Cylinder3d(Line3d(Add(t.point, Mul(rho - depth, n)), d), rho));
        }
        case Other::Torus: {
            // Its outer equator faces the site: centre beyond the point.
            const double R2 = 0.5 * s, r2 = 0.15 * s;
            const Point3d c = Add(t.point, Mul(R2 + r2 - depth, n));
            return Shape::Of(Torus3d(c, coverage::UnitV(t.along), R2, r2));
        }
        case Other::Cone: {
            // A cone whose side rests on the site: apex along a tangent.
            const double half = 0.35;
            const Vector3d w = coverage::UnitV(coverage::CrossV(n, t.along));
            const double lever = 0.8 * s;
            const Point3d touch = Add(t.point, Mul(-depth, n));
            // Apex at lever along w from the touching point, axis tilted by
            // the half angle from -w away from the torus.
            const Point3d apex = Add(touch, Mul(lever, w));
            const Vector3d axis = coverage::UnitV(
                Add(Mul(-std::cos(half), w), Mul(std::sin(half), n)));
            return Shape::Of(Cone3d(apex, axis, half));
        }
        case Other::Spindle: {
            // A spindle (R < r) whose outer equator faces the site, its
            // centre beyond the point as for the ring.
            const double R2 = 0.1 * s, r2 = 0.2 * s;
            const Point3d c = Add(t.point, Mul(R2 + r2 - depth, n));
            return Shape::Of(Torus3d(c, coverage::UnitV(t.along), R2, r2));
        }
        case Other::Plane:
            // The tangent plane, its normal towards the torus.
            return Shape::Of(Plane3d(Mul(-1.0, n), Add(t.point, Mul(-depth, n))));
    }
    return Shape::Of(Sphere3d(t.point, s));
}

const char* Name(Other k) {
    switch (k) {
        case Other::Sphere:
            return "sphere";
        case Other::Cylinder:
            return "cylinder";
        case Other::Torus:
            return "torus";
        case Other::Cone:
            return "cone";
        case Other::Plane:
            return "plane";
        case Other::Spindle:
            return "spindle";
    }
    return "?";
}

struct Counts {
    size_t crossing = 0, touching = 0;
};

Counts Intersect(const Shape& torus, const Shape& other, const Tolerance& tol,
              std::unique_ptr<SurfaceSurfaceIntersector>& ints) {
    // The factory takes the lower SurfaceType first.
    ints = other.kind <= torus.kind
               ? SurfaceSurfaceIntersector::Create(*other.surface, *torus.surface, &tol)
               : SurfaceSurfaceIntersector::Create(*torus.surface, *other.surface, &tol);
    Counts r;
    if (!ints) return r;
    ints->Compute();
    for (bool t : ints->touching) ++(t ? r.touching : r.crossing);
    return r;
}

// Depths in tolerances, the tolerance 1e-9 of the size.
constexpr double kDepths[] = {3.0, 10.0, 100.0, 1000.0};
constexpr double kScales[] = {1e-3, 1.0, 1e4};
constexpr Other kOthers[] = {Other::Sphere, Other::Cylinder, Other::Torus, Other::Cone,
                             Other::Plane};
// Sites between the grid's nodes, on the outer and the upper side of the
// tube.
constexpr double kSites[][2] = {{0.3171, 0.4113}, {2.0517, 1.1391}, {4.4012, -0.2377}};

TEST(TorusSmallCrossing, LoopsBetweenTheGridNodesAreFoundWhole) {
    for (Other kind : kOthers)
        for (double s : kScales)
            for (const auto& site : kSites)
                for (double k : kDepths) {
                    const Site t = SiteOf(s, site[0], site[1]);
                    const Tolerance tol{1e-9 * s, 1e-9};
                    const double depth = k * tol.linear;
                    const Shape torus = Shape::Of(Torus3d(t.centre, t.axis, t.R, t.r));
                    const Shape other = OtherAt(kind, t, s, depth);
                    const std::string what = std::string(Name(kind)) + " scale " +
                                             std::to_string(s) + " site " +
                                             std::to_string(site[0]) + " depth " +
                                             std::to_string(k) + " tol";
                    std::unique_ptr<SurfaceSurfaceIntersector> ints;
                    const Counts run = Intersect(torus, other, tol, ints);
                    ASSERT_TRUE(ints) << what;
                    EXPECT_GE(run.crossing, 1u) << what;
                    // Both ways on a ball a few loop radii wide: the loop's
                    // radius is about sqrt(2 depth / curvature), curvatures
                    // here at most 1 / (0.15 s).
                    const double W = 4.0 * std::sqrt(2.0 * depth * 0.6 * s);
                    coverage::Settings set;
                    set.scale = W;
                    set.gridStep = 1.0 / 60;
                    set.onSurface = 1e-3;
                    set.tolerance = tol.linear;
                    // Check computes a fresh intersector itself.
                    const bool otherFirst = other.kind <= torus.kind;
                    const Shape& a = otherFirst ? other : torus;
                    const Shape& b = otherFirst ? torus : other;
                    auto again = SurfaceSurfaceIntersector::Create(*a.surface, *b.surface, &tol);
                    const coverage::Report rep =
                        coverage::Check(*again, a, b, t.point, W, set, what);
                    EXPECT_GT(rep.sampled, 10u) << what << ": the sampler saw no loop";
                }
}

TEST(TorusSmallCrossing, ApartOrTouchingIsNoCrossing) {
    for (Other kind : kOthers)
        for (double s : kScales)
            for (const auto& site : kSites)
                for (double k : {-3.0, -10.0, 0.0}) {
                    const Site t = SiteOf(s, site[0], site[1]);
                    const Tolerance tol{1e-9 * s, 1e-9};
                    const Shape torus = Shape::Of(Torus3d(t.centre, t.axis, t.R, t.r));
                    const Shape other = OtherAt(kind, t, s, k * tol.linear);
                    std::unique_ptr<SurfaceSurfaceIntersector> ints;
                    const Counts run = Intersect(torus, other, tol, ints);
                    const std::string what = std::string(Name(kind)) + " scale " +
                                             std::to_string(s) + " site " +
                                             std::to_string(site[0]) + " gap " +
                                             std::to_string(-k);
                    EXPECT_EQ(run.crossing, 0u) << what;
                    if (k != 0.0) continue;
                    // The contact itself is found: a touching result passes
                    // within a few tolerances of the site.
                    double nearest = 1e300;
                    for (size_t i = 0; i < ints->curves.size(); ++i) {
                        if (!ints->touching[i]) continue;
                        const coverage::Chain ch = coverage::ChainOf(*ints->curves[i], t.point, s);
                        nearest = std::min(nearest, coverage::ChainDistance(ch, t.point));
                    }
                    EXPECT_LE(nearest, 1e-6 * s) << what << ": no touching result at the site";
                }
}

// Spindles: the outer sheet (R > 0) and the inner one (R < 0), sites on
// their convex parts between the grid's nodes (the inner sheet's only where
// its parallel's radius R + r cos theta is positive), touched from outside
// by the convex surfaces.
struct SpindleCase {
    Ring ring;
    double phi, theta;
};
constexpr SpindleCase kSpindles[] = {
    {{0.15, 0.25}, 0.3171, 0.4113},
    {{0.15, 0.25}, 2.0517, 1.1391},
    {{-0.15, 0.25}, 4.4012, -0.2377},
    {{-0.1, 0.3}, 2.0517, 0.6219},
};
constexpr Other kConvex[] = {Other::Sphere, Other::Cylinder, Other::Cone,
                              Other::Plane,  Other::Torus,    Other::Spindle};

TEST(TorusSmallCrossing, SpindlesBothWays) {
    for (const SpindleCase& sc : kSpindles)
        for (Other kind : kConvex)
            for (double s : kScales)
                for (double k : {-3.0, 0.0, 3.0, 1000.0}) {
                    const Site t = SiteOf(s, sc.phi, sc.theta, sc.ring);
                    const Tolerance tol{1e-9 * s, 1e-9};
                    const double depth = k * tol.linear;
                    const Shape torus = Shape::Of(Torus3d(t.centre, t.axis, t.R, t.r));
                    const Shape other = OtherAt(kind, t, s, depth);
                    const std::string what =
                        std::string(Name(kind)) + " on spindle " + std::to_string(sc.ring.R) +
                        "/" + std::to_string(sc.ring.r) + " scale " + std::to_string(s) +
                        " site " + std::to_string(sc.phi) + " depth " + std::to_string(k) + " tol";
                    std::unique_ptr<SurfaceSurfaceIntersector> ints;
                    const Counts run = Intersect(torus, other, tol, ints);
                    ASSERT_TRUE(ints) << what;
                    if (k <= 0.0) {
                        EXPECT_EQ(run.crossing, 0u) << what;
                        if (k == 0.0) {
                            double nearest = 1e300;
                            for (size_t i = 0; i < ints->curves.size(); ++i) {
                                if (!ints->touching[i]) continue;
                                const coverage::Chain ch =
                                    coverage::ChainOf(*ints->curves[i], t.point, s);
                                nearest = std::min(nearest, coverage::ChainDistance(ch, t.point));
                            }
                            EXPECT_LE(nearest, 1e-6 * s) << what << ": no touching result";
                        }
                        continue;
                    }
                    EXPECT_GE(run.crossing, 1u) << what;
                    const double W = 4.0 * std::sqrt(2.0 * depth * 0.6 * s);
                    coverage::Settings set;
                    set.scale = W;
                    set.gridStep = 1.0 / 60;
                    set.onSurface = 1e-3;
                    set.tolerance = tol.linear;
                    const bool otherFirst = other.kind <= torus.kind;
                    const Shape& a = otherFirst ? other : torus;
                    const Shape& b = otherFirst ? torus : other;
                    auto again = SurfaceSurfaceIntersector::Create(*a.surface, *b.surface, &tol);
                    const coverage::Report rep =
                        coverage::Check(*again, a, b, t.point, W, set, what);
                    EXPECT_GT(rep.sampled, 10u) << what << ": the sampler saw no loop";
                }
}

}  // namespace
