/*
 * Pins down when two directions or two surfaces count as the same, mostly with pairs placed just
 * inside and just outside a tolerance. The first test covers the linear tolerance in force on a
 * thread, while the coincidence tests pass a Tolerance explicitly. Reversed normals and axes recur
 * throughout, because they leave some shapes unchanged and alter others.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "geometry/Circle3d.h"
#include "geometry/Cone3d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/Globals.h"
#include "geometry/Line3d.h"
#include "geometry/Plane3d.h"
#include "geometry/Sphere3d.h"
#include "geometry/Tolerance.h"
#include "geometry/Torus3d.h"

namespace {

// Linear tolerance first, then the angular one. The offsets below, such as 5e-7 against 2e-6 for
// lengths and 5e-8 against 2e-7 for angles, are chosen to fall on either side of these.
const Tolerance kTol{1e-6, 1e-7};

// An engine's tolerance holds on its own thread for the span of its scope,
// nested scopes restore the outer one, and other threads keep the
// process-wide value.
TEST(ActiveTolerance, ScopesNestPerThread) {
    // Read before any scope opens, so it is the value that other threads must see and that must
    // return at the end.
    const double global = LinearTolerance;
    EXPECT_EQ(ActiveLinearTolerance(), global);
    {
        const ActiveToleranceScope outer(1e-6);
        EXPECT_EQ(ActiveLinearTolerance(), 1e-6);
        {
            const ActiveToleranceScope inner(1e-12);
            EXPECT_EQ(ActiveLinearTolerance(), 1e-12);
            double seen = 0.0;
            // The thread runs while both scopes are open here, and join makes its write to seen
            // visible before the comparison.
            std::thread([&seen] { seen = ActiveLinearTolerance(); }).join();
            EXPECT_EQ(seen, global);
        }
        EXPECT_EQ(ActiveLinearTolerance(), 1e-6);
    }
    EXPECT_EQ(ActiveLinearTolerance(), global);
}

TEST(DirectionPredicates, Table) {
    struct Row {
        Vector3d a, b;
        bool parallel, perpendicular;
    };
    // The deviation is 1 minus the cosine, about half the squared angle: an angle of 1e-4 gives
    // 5e-9, and 1e-7 gives 5e-15. Opposite directions count as parallel, and a zero vector is
    // neither parallel nor perpendicular to anything.
    const Row rows[] = {
        {{1, 0, 0}, {3, 0, 0}, true, false},
        {{1, 0, 0}, {-2, 0, 0}, true, false},
        {{1, 0, 0}, {0, 5, 0}, false, true},
        {{0, 0, 0}, {1, 0, 0}, false, false},  // zero: nothing
        {{0, 0, 0}, {0, 0, 0}, false, false},
        {{1e3, 0, 0}, {1e3, 1e-4, 0}, true, false},  // relative: 5e-15 off
        {{1, 0, 0}, {1, 1e-4, 0}, false, false},      // 5e-9 off, beyond 1e-9
        {{1, 1e-10, 0}, {0, 1, 0}, false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.b.x << " " << r.b.y);
        EXPECT_EQ(IsParallel(r.a, r.b), r.parallel);
        EXPECT_EQ(IsPerpendicular(r.a, r.b), r.perpendicular);
    }
    // The dot product is 5e-10 and passes. The pair below is closer to a right angle, with a
    // cosine of 1e-11, but its raw dot product of 1e-9 is refused, so callers must pass unit
    // vectors.
    EXPECT_TRUE(IsPerpendicularUnit(UnitX, Vector3d{5e-10, 1, 0}));
    // Absolute: scaling the vectors changes the answer.
    EXPECT_FALSE(IsPerpendicularUnit(Vector3d{10, 0, 0}, Vector3d{1e-10, 10, 0}));
}

TEST(LinesCoincident, Table) {
    struct Row {
        Line3d b;
        bool coincident;
    };
    const Line3d a(Point3d{0, 0, 0}, UnitX);
    // Origins 5 apart along x describe the same line, so only the offset across it and the
    // direction matter.
    const Row rows[] = {
        {Line3d(Point3d{5, 0, 0}, Vector3d{-1, 0, 0}), true},  // opposite direction
        {Line3d(Point3d{5, 9e-7, 0}, UnitX), true},
        {Line3d(Point3d{5, 1e-6, 0}, UnitX), false},  // strict
        // Per coordinate: length 1.27e-6 but each coordinate below 1e-6.
        {Line3d(Point3d{5, 9e-7, 9e-7}, UnitX), true},
        {Line3d(Point3d{0, 0, 0}, Vector3d{std::cos(1e-4), std::sin(1e-4), 0}), false},
    };
    for (const Row& r : rows) EXPECT_EQ(AreLinesCoincident(&kTol, a, r.b), r.coincident);
}

TEST(CirclesAndEllipsesCoincident, Table) {
    const Circle3d a(ZeroPoint, UnitZ, 2.0);
    // Centre and radius are both off by 5e-7, and each is within the tolerance by itself.
    EXPECT_TRUE(AreCirclesCoincident(&kTol, a, Circle3d(Point3d{5e-7, 0, 0}, UnitZ, 2.0 + 5e-7)));
    EXPECT_TRUE(AreCirclesCoincident(&kTol, a, Circle3d(ZeroPoint, Vector3d{0, 0, -1}, 2.0)));
    // Radii apart by exactly the tolerance (exactly representable steps).
    const Tolerance quarter{0.25, 0.0};
    EXPECT_FALSE(AreCirclesCoincident(&quarter, a, Circle3d(ZeroPoint, UnitZ, 2.25)));
    EXPECT_TRUE(AreCirclesCoincident(&quarter, a, Circle3d(ZeroPoint, UnitZ, 2.125)));
    EXPECT_FALSE(AreCirclesCoincident(&kTol, a, Circle3d(Point3d{2e-6, 0, 0}, UnitZ, 2.0)));
    EXPECT_FALSE(AreCirclesCoincident(&kTol, a, Circle3d(ZeroPoint, UnitX, 2.0)));

    const Ellipse3d e(ZeroPoint, UnitZ, UnitX, 3.0, 1.0);
    // Turning both the normal and the major axis around leaves the same set of points, so the
    // ellipses still coincide.
    EXPECT_TRUE(AreEllipsesCoincident(&kTol, e,
                                      Ellipse3d(ZeroPoint, Vector3d{0, 0, -1}, Vector3d{-1, 0, 0},
                                                3.0, 1.0)));
    EXPECT_FALSE(AreEllipsesCoincident(&kTol, e, Ellipse3d(ZeroPoint, UnitZ, UnitY, 3.0, 1.0)));
    EXPECT_FALSE(AreEllipsesCoincident(&kTol, e, Ellipse3d(ZeroPoint, UnitZ, UnitX, 3.0, 1.1)));
    EXPECT_FALSE(AreEllipsesCoincident(&kTol, e, Ellipse3d(ZeroPoint, UnitZ, UnitX, 3.1, 1.0)));
}

TEST(PlanesCoplanar, Table) {
    const Vector3d n{0, 0, 1}, m{0, 0, -1};
    // A plane holds the points whose dot product with the normal is d. Normal +z with 2 and normal
    // -z with -2 both mean z = 2, whereas -z with 2 means z = -2, so d must change sign together
    // with the normal.
    EXPECT_TRUE(ArePlanesCoplanar(&kTol, Plane3d(n, 2.0), Plane3d(m, -2.0)));
    EXPECT_FALSE(ArePlanesCoplanar(&kTol, Plane3d(n, 2.0), Plane3d(m, 2.0)));
    EXPECT_TRUE(ArePlanesCoplanar(&kTol, Plane3d(n, 0.0), Plane3d(m, 0.0)));
    EXPECT_TRUE(ArePlanesCoplanar(&kTol, Plane3d(n, 2.0), Plane3d(n, 2.0 + 5e-7)));
    EXPECT_FALSE(ArePlanesCoplanar(&kTol, Plane3d(n, 2.0), Plane3d(n, 2.0 + 2e-6)));
    EXPECT_FALSE(ArePlanesCoplanar(&kTol, Plane3d(n, 2.0), Plane3d(UnitX, 2.0)));
}

TEST(ConesSpheresToriCoincident, Table) {
    const Cone3d cone(Point3d{1, 2, 3}, UnitZ, 0.4);
    EXPECT_TRUE(AreConesCoincident(&kTol, cone, Cone3d(Point3d{1, 2, 3 + 5e-7}, UnitZ, 0.4 + 5e-8)));
    // A cone opens to one side of its apex only, so reversing the axis gives a different surface,
    // unlike the circles, planes and tori here.
    EXPECT_FALSE(AreConesCoincident(&kTol, cone, Cone3d(Point3d{1, 2, 3}, Vector3d{0, 0, -1}, 0.4)));
    EXPECT_FALSE(AreConesCoincident(&kTol, cone, Cone3d(Point3d{1, 2, 3}, UnitZ, 0.4 + 2e-7)));
    // The angle comparison is strict: a difference of 0 is not below a tolerance of 0, so even a
    // cone compared with itself is refused.
    const Tolerance noAngle{1e-6, 0.0};
    EXPECT_FALSE(AreConesCoincident(&noAngle, cone, cone));

    const Sphere3d s(ZeroPoint, 1.0);
    EXPECT_TRUE(AreSpheresCoincident(&kTol, s, Sphere3d(Point3d{5e-7, 0, 0}, 1.0 + 5e-7)));
    EXPECT_FALSE(AreSpheresCoincident(&kTol, s, Sphere3d(ZeroPoint, 1.0 + 2e-6)));
    EXPECT_FALSE(AreSpheresCoincident(&kTol, s, Sphere3d(Point3d{0, 2e-6, 0}, 1.0)));

    const Torus3d t(ZeroPoint, UnitZ, 3.0, 1.0);
    EXPECT_TRUE(AreToriCoincident(&kTol, t, Torus3d(ZeroPoint, Vector3d{0, 0, -1}, 3.0, 1.0)));
    // The sign of the major radius counts: -3 does not match 3, though two tori that both have -3
    // coincide.
    EXPECT_FALSE(AreToriCoincident(&kTol, t, Torus3d(ZeroPoint, UnitZ, -3.0, 1.0)));
    EXPECT_TRUE(AreToriCoincident(&kTol, Torus3d(ZeroPoint, UnitZ, -3.0, 1.0),
                                  Torus3d(ZeroPoint, UnitZ, -3.0, 1.0)));
    EXPECT_FALSE(AreToriCoincident(&kTol, t, Torus3d(ZeroPoint, UnitZ, 3.0, 1.0 + 2e-6)));
    EXPECT_FALSE(AreToriCoincident(&kTol, t, Torus3d(ZeroPoint, UnitX, 3.0, 1.0)));
}

TEST(CrossWithin, AbsoluteComponents) {
    // The cross product is (0, 5e-7, 0). That is above the angular tolerance of 1e-7 but below the
    // linear 1e-6, so the linear one is the bound applied to the components.
    EXPECT_TRUE(IsCrossWithin(&kTol, UnitZ, Vector3d{5e-7, 0, 1}));
    EXPECT_TRUE(IsCrossWithin(&kTol, UnitZ, Vector3d{0, 0, -1}));
    EXPECT_FALSE(IsCrossWithin(&kTol, UnitZ, Vector3d{2e-6, 0, 1}));
    EXPECT_FALSE(IsCrossWithin(&kTol, UnitZ, UnitX));
}

}  // namespace
