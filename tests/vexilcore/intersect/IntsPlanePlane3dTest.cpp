// Plane/plane: the line of two crossing planes and the parallel cases.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/Line3d.h"
#include "geometry/Plane3d.h"
#include "geometry/Tolerance.h"
#include "intersect/IntsPlanePlane3d.h"

namespace {
// Planes here satisfy normal · p = d, which is how the table's opposite-normal rows turn out
// coincident or mirrored. One table fixes the answer when there is no line, a seeded random run
// judges the line by its geometry instead of stored values, and the last test reaches the
// computation through the factory. Where a line is read, Compute is asserted first, because the
// cast of curves[0] is unchecked.
const Tolerance kTol{1e-6, 1e-7};

TEST(IntsPlanePlane3d, ParallelPlanes) {
    struct Case {
        Vector3d nB;
        double dB;
        bool answer;
    } cases[] = {
        {{0, 0, 1}, 1.0 + 1e-10, true},    // coincident within 1e-9
        {{0, 0, 1}, 1.0 + 1e-6, false},    // parallel, apart
        {{0, 0, -1}, -1.0 - 1e-10, true},  // opposite normals, same plane
        {{0, 0, -1}, 1.0, false},          // opposite normals, mirrored plane
    };
    const Plane3d a(Vector3d{0, 0, 1}, 1.0);
    for (const Case& c : cases) {
        const Plane3d b(c.nB, c.dB);
        IntsPlanePlane3d ints(&a, &b, &kTol);
        EXPECT_EQ(ints.Compute(), c.answer);
        // Coincident planes answer true yet store no curve, so a true result alone does not
        // promise a curves[0].
        EXPECT_TRUE(ints.curves.empty());
    }
}

TEST(IntsPlanePlane3d, RandomCrossingPlanesGiveTheNearestPointOfTheirLine) {
    unsigned seed = 7;
    auto rnd = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<double>((seed >> 8) & 0xffff) / 32768.0 - 1.0;
    };
    for (int i = 0; i < 200; ++i) {
        Vector3d na{rnd(), rnd(), rnd()}, nb{rnd(), rnd(), rnd()};
        if (Normalize(na) < 0.1 || Normalize(nb) < 0.1) continue;
        Vector3d c;
        // The normals are unit vectors by now, so this length is the sine of the angle between the
        // planes. Rounding errors in the line grow as it shrinks; 0.05 is about 3 degrees.
        if (Length(Cross(na, nb, c)) < 0.05) continue;
        const Plane3d a(na, 3 * rnd()), b(nb, 3 * rnd());
        IntsPlanePlane3d ints(&a, &b, &kTol);
        ASSERT_TRUE(ints.Compute());
        ASSERT_EQ(ints.curves.size(), 1u);
        EXPECT_FALSE(ints.touching[0]);
        const auto& line = static_cast<const Line3d&>(*ints.curves[0]);
        EXPECT_NEAR(Length(line.direction), 1.0, 1e-12);
        EXPECT_NEAR(Dot(line.direction, na), 0.0, 1e-12);
        EXPECT_NEAR(Dot(line.direction, nb), 0.0, 1e-12);
        for (double t : {-5.0, 0.0, 7.0}) {
            Point3d p;
            line.Evaluate(p, t);
            EXPECT_NEAR(a.SignedDistance(p), 0.0, 1e-9);
            EXPECT_NEAR(b.SignedDistance(p), 0.0, 1e-9);
        }
        // A position vector perpendicular to the line marks its nearest point to the world origin.
        EXPECT_NEAR(Dot(line.origin, line.direction), 0.0, 1e-9);
    }
}

TEST(IntsPlanePlane3d, FactoryObjectComputesTheLine) {
    const Plane3d a(Vector3d{1, 0, 0}, 2.0), b(Vector3d{0, 1, 0}, 3.0);
    auto ints = SurfaceSurfaceIntersector::Create(a, b, &kTol);
    ASSERT_TRUE(ints);
    ASSERT_TRUE(ints->Compute());
    const auto& line = static_cast<const Line3d&>(*ints->curves[0]);
    EXPECT_NEAR(line.origin.x, 2.0, 1e-15);
    EXPECT_NEAR(line.origin.y, 3.0, 1e-15);
    EXPECT_NEAR(line.origin.z, 0.0, 1e-15);
    // The line may run either way along z, so only the size is compared.
    EXPECT_NEAR(std::fabs(line.direction.z), 1.0, 1e-15);
}
}  // namespace
