/*
 * Checks a sphere's on-surface test, its longitude and latitude parametrisation with outward
 * normals, and its intersection with rays along the coordinate axes. Random parameters go through
 * Evaluate and back, and the normals are compared with the radial direction and with finite
 * differences. The ray cases reuse one hit vector, so they also show that each call replaces the
 * earlier contents.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "SurfaceSampling.h"
#include "geometry/Globals.h"
#include "geometry/Sphere3d.h"

namespace {

using sampling::kPi;

TEST(Sphere3d, OnTestAndType) {
    // The points are off by 5e-10 or 2e-9 along a radius, which brackets the accepted deviation.
    // The centre fails because only the surface counts, not the interior.
    const Sphere3d s(Point3d{1, 2, 3}, 2.0);
    EXPECT_EQ(s.GetType(), 2);
    EXPECT_TRUE(s.IsPointOn(Point3d{3 + 5e-10, 2, 3}));
    EXPECT_TRUE(s.IsPointOn(Point3d{1, 2, 1 - 5e-10}));
    EXPECT_FALSE(s.IsPointOn(Point3d{1, 2, 1 - 2e-9}));
    EXPECT_FALSE(s.IsPointOn(Point3d{1, 2, 3}));
}

TEST(Sphere3d, ParametrisationRoundTripsAndNormals) {
    std::mt19937 rng(5);
    // Latitudes stop at 1.5, short of pi / 2, because at a pole every longitude gives the same
    // point and u could not be recovered.
    std::uniform_real_distribution<double> uu(0.0, 2 * kPi), vv(-1.5, 1.5);
    const Sphere3d s(Point3d{0.5, -1.0, 2.0}, 1.7);
    for (int i = 0; i < 200; ++i) {
        const double u = uu(rng), v = vv(rng);
        Point3d p;
        ASSERT_TRUE(s.Evaluate(u, v, p));
        double pu = 0, pv = 0;
        ASSERT_TRUE(s.ParamsOfPoint(p, pu, pv));
        EXPECT_NEAR(pu, u, 1e-9);
        EXPECT_NEAR(pv, v, 1e-9);

        Vector3d n, m;
        s.NormalAtParams(u, v, n);
        s.NormalAt(p, m);
        // (Evaluate - centre) / radius, and the cross of the finite
        // differences of Evaluate (outward).
        EXPECT_NEAR(n.x, (p.x - s.centre.x) / s.radius, 1e-12);
        EXPECT_NEAR(n.y, (p.y - s.centre.y) / s.radius, 1e-12);
        EXPECT_NEAR(n.z, (p.z - s.centre.z) / s.radius, 1e-12);
        EXPECT_NEAR(Dot(n, m), 1.0, 1e-12);
        const double h = 1e-6;
        Point3d a, b, c, d;
        s.Evaluate(u + h, v, a);
        s.Evaluate(u - h, v, b);
        s.Evaluate(u, v + h, c);
        s.Evaluate(u, v - h, d);
        Vector3d du, dv, fd;
        Subtract(a, b, du);
        Subtract(c, d, dv);
        // Scale works in place and hands back its output. The order du, dv makes the cross product
        // point outward; swapping them would flip the sign of the last check.
        Cross(Scale(1.0 / (2 * h), du, du), Scale(1.0 / (2 * h), dv, dv), fd);
        Normalize(fd);
        EXPECT_NEAR(Dot(fd, n), 1.0, 1e-6);
    }
}

TEST(Sphere3d, LongitudeAndLatitudeSpecialPoints) {
    const Sphere3d s(Point3d{1, 1, 1}, 1.0);
    struct Row {
        Point3d p;
        double lon, lat;
    };
    // The points need not lie on the sphere, since only the direction from the centre counts: the
    // first is 2 away with a radius of 1. The last has offset (1, -1, 1), hence longitude 1.75 pi
    // and a latitude of atan(1 / sqrt(2)).
    const Row rows[] = {
        {{1, 1, 3}, 1.5 * kPi, 0.5 * kPi},   // on the axis above: 3 pi / 2
        {{1, 1, -1}, 1.5 * kPi, -0.5 * kPi},
        {{1, 2, 1}, 0.5 * kPi, 0.0},
        {{0, 1, 1}, kPi, 0.0},
        {{1, 0, 1}, 1.5 * kPi, 0.0},
        {{2, 0, 2}, 1.75 * kPi, std::atan(1.0 / std::sqrt(2.0))},
    };
    for (const Row& r : rows) {
        double lon = 0, lat = 0;
        s.LonLatOfPoint(r.p.x, r.p.y, r.p.z, lon, lat);
        EXPECT_NEAR(lon, r.lon, 1e-12);
        EXPECT_NEAR(lat, r.lat, 1e-12);
    }
}

TEST(Sphere3d, AxisRays) {
    const Sphere3d s(Point3d{0, 0, 0}, 2.0);
    std::vector<Point3d> hits;
    // From inside along each axis: one point at distance 2 from the centre.
    for (int k = 0; k < 6; ++k) {
        EXPECT_TRUE(s.AxisRayHits(Point3d{0.1, 0.2, 0.3}, k, hits));
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_NEAR(Length(hits[0]), 2.0, 1e-12);
        Vector3d w;
        EXPECT_GT(Dot(Subtract(hits[0], Point3d{0.1, 0.2, 0.3}, w), AxisDirections[k]), 0.0);
    }
    // From outside, towards the sphere: far point first.
    EXPECT_TRUE(s.AxisRayHits(Point3d{-5, 1, 0}, 0, hits));
    ASSERT_EQ(hits.size(), 2u);
    // At y = 1 the line meets the sphere where x * x = 4 - 1.
    EXPECT_NEAR(hits[0].x, std::sqrt(3.0), 1e-12);
    EXPECT_NEAR(hits[1].x, -std::sqrt(3.0), 1e-12);
    // The sphere behind the ray.
    EXPECT_FALSE(s.AxisRayHits(Point3d{-5, 1, 0}, 3, hits));
    // The two points of the previous call must be gone, even though this one finds nothing.
    EXPECT_TRUE(hits.empty());
    // Grazing: one touching point ahead, answer false.
    EXPECT_FALSE(s.AxisRayHits(Point3d{-5, 2 + 5e-9, 0}, 0, hits));
    // The line passes 5e-9 outside the radius and still counts as touching. A false answer
    // therefore does not imply an empty vector.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].x, 0.0, 1e-12);
    // Here the touching point lies behind the origin, so it is dropped.
    EXPECT_FALSE(s.AxisRayHits(Point3d{5, 2, 0}, 0, hits));
    EXPECT_TRUE(hits.empty());
    // Missing entirely.
    EXPECT_FALSE(s.AxisRayHits(Point3d{-5, 3, 0}, 0, hits));
    EXPECT_TRUE(hits.empty());
    // A direction index outside the table is refused.
    EXPECT_FALSE(s.AxisRayHits(Point3d{0, 0, 0}, 6, hits));
    EXPECT_TRUE(hits.empty());
}

}  // namespace
