// Configurations that once broke a surface pair: each with the answer
// derived here by hand, and the coverage oracle where the curves are sampled.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "CoverageOracle.h"
#include "geometry/Tolerance.h"
#include "intersect/IntsConeCone3d.h"
#include "intersect/IntsTorusCone3d.h"
#include "intersect/IntsTorusCylinder3d.h"
#include "intersect/IntsTorusTorus.h"

namespace {

using coverage::Shape;
const Tolerance kTol{1e-6, 1e-7};

Vector3d V(double x, double y, double z) { return Vector3d{x, y, z}; }

// Each centre on the other's axis within the parallel bound, the axes
// themselves 6e-5 apart: nearly coaxial tori that were handed back and
// forth for ever. Both orders, and the factory; every loop is found.
TEST(SurfacePairProbes, TorusCentresOnEachOthersAxes) {
    const double tilt = 3e-5;
    const Torus3d a(V(0, 0, 0), V(std::sin(tilt), 0, std::cos(tilt)), 2.0, 0.7);
    const Torus3d b(V(0, 0, 0.5), V(-std::sin(tilt), 0, std::cos(tilt)), 2.3, 0.5);
    ASSERT_TRUE(IsParallel(a.axis, V(0, 0, 1)));
    ASSERT_FALSE(IsParallel(a.axis, b.axis));
    for (int order = 0; order < 2; ++order) {
        const Torus3d& first = order == 0 ? a : b;
        const Torus3d& second = order == 0 ? b : a;
        IntsTorusTorus ints(&first, &second, &kTol);
        const coverage::Report rep =
            coverage::Check(ints, Shape::Of(first), Shape::Of(second), V(0, 0, 0), 4.0, {},
                            "order " + std::to_string(order));
        // Nearly the two circles of the coaxial pair: two loops.
        EXPECT_EQ(rep.curves, 2u);
        EXPECT_GT(rep.sampled, 100u);
    }
    auto made = SurfaceSurfaceIntersector::Create(a, b, &kTol);
    ASSERT_TRUE(made);
    coverage::Check(*made, Shape::Of(a), Shape::Of(b), V(0, 0, 0), 4.0, {}, "factory");
}

// A cylinder or cone coaxial with the torus whose axis origin (apex) is the
// torus centre: a zero offset is on the axis, and the answer is exact
// circles. Heights and radii from the meridian section: the tube circle
// (x - 3)^2 + z^2 = 1 against x = 3.5 (cylinder), and against the ray
// t (sin 1.3, cos 1.3) (cone): t^2 - 6 t sin 1.3 + 8 = 0.
TEST(SurfacePairProbes, CoaxialThroughTheTorusCentreGivesCircles) {
    const Torus3d torus(V(0, 0, 0), V(0, 0, 1), 3.0, 1.0);
    struct Circle {
        double height, radius;
    };
    const double h = std::sqrt(1.0 - 0.25);
    const double s = std::sin(1.3), c = std::cos(1.3);
    const double t1 = 3 * s + std::sqrt(9 * s * s - 8), t2 = 3 * s - std::sqrt(9 * s * s - 8);
    const Cylinder3d cylinder(Line3d(V(0, 0, 0), V(0, 0, 1)), 3.5);
    const Cone3d cone(V(0, 0, 0), V(0, 0, 1), 1.3);
    IntsTorusCylinder3d withCylinder(&torus, &cylinder, &kTol);
    IntsTorusCone3d withCone(&torus, &cone, &kTol);
    const struct {
        const char* name;
        SurfaceSurfaceIntersector* ints;
        std::vector<Circle> want;
    } rows[] = {
        {"cylinder", &withCylinder, {{h, 3.5}, {-h, 3.5}}},
        {"cone", &withCone, {{t1 * c, t1 * s}, {t2 * c, t2 * s}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(row.ints->Compute());
        ASSERT_EQ(row.ints->curves.size(), row.want.size());
        for (const Circle& w : row.want) {
            int matched = 0;
            for (const auto& curve : row.ints->curves) {
                ASSERT_EQ(curve->GetKind(), CurveCircle);
                const auto& circle = static_cast<const Circle3d&>(*curve);
                EXPECT_NEAR(std::fabs(Dot(circle.normal, torus.axis)), 1.0, 1e-12);
                if (std::fabs(circle.centre.z - w.height) < 1e-9 &&
                    std::fabs(circle.radius - w.radius) < 1e-9)
                    ++matched;
            }
            EXPECT_EQ(matched, 1) << "height " << w.height;
        }
    }
}

// Cones whose apexes are a thousandth apart, at a tolerance of 1e-6: two
// apexes, so no pair of lines through one of them; within the tolerance
// they are one apex and the two common rulings are the answer.
TEST(SurfacePairProbes, ConeApexesCompareADistance) {
    const double turn = 0.2;
    const Vector3d axis2{std::sin(turn), 0, std::cos(turn)};
    for (double gap : {1e-3, 1e-7}) {
        SCOPED_TRACE(gap);
        const Cone3d a(V(0, 0, -1), V(0, 0, 1), 0.5);
        const Cone3d b(V(gap, 0, -1), axis2, 0.5);
        IntsConeCone3d ints(&a, &b, &kTol);
        ints.Compute();
        size_t lines = 0;
        for (const auto& c : ints.curves) lines += c->GetKind() == CurveLine ? 1 : 0;
        if (gap < kTol.linear) {
            // The rulings shared by cones of one apex and equal half angles
            // (within the apex gap over the ruling's unit length).
            EXPECT_EQ(lines, 2u);
            for (const auto& c : ints.curves) {
                if (c->GetKind() != CurveLine) continue;
                const auto& l = static_cast<const Line3d&>(*c);
                EXPECT_NEAR(std::acos(Dot(l.direction, a.axis)), 0.5, 1e-6);
                EXPECT_NEAR(std::acos(Dot(l.direction, axis2)), 0.5, 1e-6);
            }
        } else {
            EXPECT_EQ(lines, 0u);
            EXPECT_FALSE(ints.curves.empty());
            for (const auto& c : ints.curves)
                for (const Point3d& p : coverage::ChainOf(*c, V(0, 0, 0), 4).points) {
                    if (coverage::Len(p) > 8) continue;
                    EXPECT_LT(std::fabs(Shape::Of(a).Signed(p)), 1e-6);
                    EXPECT_LT(std::fabs(Shape::Of(b).Signed(p)), 1e-6);
                }
        }
    }
}

// Twelve random crossing pairs of tori about four units across: every
// point of the true intersection lies near a returned loop, every loop is
// closed with at least three points, and no two loops are pieces of one.
TEST(SurfacePairProbes, RandomCrossingToriAreFoundWhole) {
    std::mt19937 gen(7);
    auto U = [&gen](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(gen);
    };
    auto dir = [&U] {
        for (;;) {
            const Vector3d v = V(U(-1, 1), U(-1, 1), U(-1, 1));
            const double l = coverage::Len(v);
            if (l > 0.1 && l <= 1) return coverage::Mul(1 / l, v);
        }
    };
    int crossing = 0;
    for (int i = 0; i < 12; ++i) {
        const Torus3d a(V(0, 0, 0), dir(), 1.5, 0.5);
        const Torus3d b(V(U(-1, 1), U(-1, 1), U(-1, 1)), dir(), U(1.2, 1.6), U(0.3, 0.6));
        IntsTorusTorus ints(&a, &b, &kTol);
        const coverage::Report rep = coverage::Check(ints, Shape::Of(a), Shape::Of(b), V(0, 0, 0),
                                                     4.0, {}, "pair " + std::to_string(i));
        for (const auto& c : ints.curves) {
            ASSERT_EQ(c->GetKind(), CurvePolyline);
            EXPECT_TRUE(static_cast<const Polyline3d&>(*c).closed);
        }
        crossing += rep.sampled > 0 ? 1 : 0;
    }
    EXPECT_GE(crossing, 8);
}

}  // namespace
