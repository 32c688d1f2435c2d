// The plane intersector: segments, lines, circles and triangles against the
// plane z = 1, the numbers worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/Globals.h"
#include "geometry/Plane3d.h"
#include "intersect/IntsPlane3d.h"

namespace {
const Plane3d kPlane(Vector3d{0, 0, 1}, 1.0);

TEST(IntsPlane3d, Segments) {
    struct Case {
        Point3d p, q;
        bool answer;
        int status;
        double z;  // of the point
    } cases[] = {
        {{0, 0, 0}, {0, 0, 2}, true, IntsOne, 1.0},
        // Ends 5e-9 short of the plane: still one point, the end itself.
        {{0, 0, -1}, {0, 0, 1.0 - 5e-9}, true, IntsOne, 1.0 - 5e-9},
        {{0, 0, -1}, {0, 0, 0.9}, false, IntsNothing, 0},
        {{0, 0, 1.0 + 5e-10}, {3, 0, 1.0 + 5e-10}, true, IntsOverlap, 0},
        {{0, 0, 1.5}, {3, 0, 1.5}, false, IntsNothing, 0},
    };
    for (const Case& c : cases) {
        IntsPlane3d ints(kPlane);
        const Segment3d seg(c.p, c.q);
        EXPECT_EQ(ints.IntersectSegment3d(seg), c.answer);
        EXPECT_EQ(ints.status, c.status);
        if (c.status == IntsOne) {
            ASSERT_EQ(ints.points.size(), 1u);
            EXPECT_NEAR(ints.points[0].z, c.z, 1e-15);
        } else {
            EXPECT_TRUE(ints.points.empty());
        }
        if (c.status == IntsOverlap) {
            EXPECT_EQ(ints.coincidentSegment.halfLength, seg.halfLength);
            EXPECT_EQ(ints.coincidentSegment.line.origin.x, seg.line.origin.x);
        }
    }
}

TEST(IntsPlane3d, Lines) {
    IntsPlane3d ints(kPlane);
    Vector3d d{1, 1, 1};
    Normalize(d);
    EXPECT_TRUE(ints.IntersectLine3d(Line3d(Point3d{0, 0, 0}, d)));
    EXPECT_EQ(ints.status, IntsOne);
    ASSERT_EQ(ints.points.size(), 1u);
    EXPECT_NEAR(ints.points[0].x, 1.0, 1e-15);
    EXPECT_NEAR(ints.points[0].z, 1.0, 1e-15);
    EXPECT_TRUE(ints.IntersectLine3d(Line3d(Point3d{0, 0, 1}, Vector3d{1, 0, 0})));
    EXPECT_EQ(ints.status, IntsLineInPlane);
    EXPECT_TRUE(ints.points.empty());
    EXPECT_FALSE(ints.IntersectLine3d(Line3d(Point3d{0, 0, 2}, Vector3d{1, 0, 0})));
    EXPECT_EQ(ints.status, IntsNothing);
}

TEST(IntsPlane3d, Circles) {
    const double s = std::sqrt(0.5);
    struct Case {
        Circle3d circle;
        bool answer;
        int status;
        size_t count;
    } cases[] = {
        {Circle3d(Point3d{0, 0, 1 + 5e-7}, Vector3d{0, 0, 1}, 2.0), true, IntsCoincidentCircles, 0},
        {Circle3d(Point3d{0, 0, 1 - 5e-7}, Vector3d{0, 0, -1}, 2.0), true, IntsCoincidentCircles, 0},
        {Circle3d(Point3d{0, 0, 1.1}, Vector3d{0, 0, 1}, 2.0), false, IntsNothing, 0},
        // Vertical circle of radius 2 centred 2 above the plane: touches.
        {Circle3d(Point3d{0, 0, 3}, Vector3d{0, 1, 0}, 2.0), true, IntsOne, 1},
        {Circle3d(Point3d{0, 0, 2}, Vector3d{0, 1, 0}, 2.0), true, IntsMany, 2},
        {Circle3d(Point3d{0, 0, 4}, Vector3d{s, s, 0}, 2.0), false, IntsNothing, 0},
    };
    for (const Case& c : cases) {
        IntsPlane3d ints(kPlane);
        EXPECT_EQ(ints.IntersectCircle3d(c.circle), c.answer);
        EXPECT_EQ(ints.status, c.status);
        ASSERT_EQ(ints.points.size(), c.count);
        for (const Point3d& p : ints.points) {
            EXPECT_NEAR(p.z, 1.0, 1e-12);
            EXPECT_NEAR(std::sqrt(c.circle.DistanceSquared(p)), 0.0, 1e-7);
        }
        if (c.status == IntsCoincidentCircles) { EXPECT_EQ(ints.coincidentCircle.radius, 2.0); }
    }
    // Two points: the one at -(f + g) along the trace line first.
    IntsPlane3d ints(kPlane);
    ints.IntersectCircle3d(Circle3d(Point3d{0, 0, 2}, Vector3d{0, 1, 0}, 2.0));
    ASSERT_EQ(ints.points.size(), 2u);
    EXPECT_NEAR(std::fabs(ints.points[0].x), std::sqrt(3.0), 1e-12);
    EXPECT_NEAR(ints.points[0].x, -ints.points[1].x, 1e-12);
}

// A circle standing on the plane z = 0, crossing it by m tolerances (m < 0
// apart): its half chord there is sqrt(2 r d - d^2) for the depth d, so a
// depth within the tolerance is one touching point and a few tolerances
// two points, at every size with the tolerance scaled along.
TEST(IntsPlane3d, CircleTouchFollowsTheTolerance) {
    const Plane3d ground(Vector3d{0, 0, 1}, 0.0);
    struct Case {
        double m;
        int status;
        size_t count;
    } cases[] = {{-3.0, IntsNothing, 0}, {0.3, IntsOne, 1}, {3.0, IntsMany, 2}};
    for (double scale : {1e-3, 1.0, 1e4}) {
        const ActiveToleranceScope scope(1e-9 * scale);
        const double r = 0.5 * scale;
        for (const Case& c : cases) {
            const double d = c.m * 1e-9 * scale;
            IntsPlane3d ints(ground);
            EXPECT_EQ(ints.IntersectCircle3d(Circle3d(Point3d{0, 0, r - d}, Vector3d{0, 1, 0}, r)),
                      c.count > 0)
                << "scale " << scale << " m " << c.m;
            EXPECT_EQ(ints.status, c.status) << "scale " << scale << " m " << c.m;
            ASSERT_EQ(ints.points.size(), c.count);
            if (c.count == 2) {
                const double half = std::sqrt(2 * r * d - d * d);
                EXPECT_NEAR(std::fabs(ints.points[0].x), half, 1e-6 * half);
                EXPECT_NEAR(ints.points[0].x, -ints.points[1].x, 1e-6 * half);
            }
        }
    }
}

TEST(IntsPlane3d, Triangles) {
    struct Case {
        const char* name;
        Point3d a, b, c;
        bool flag;
        bool answer;
        int status;
        size_t segments;
    } cases[] = {
        {"below", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, true, false, IntsNothing, 0},
        {"in the plane", {0, 0, 1 + 5e-7}, {1, 0, 1}, {0, 1, 1 - 5e-7}, false, true, IntsTriangleInPlane, 3},
        {"crossing", {0, 0, 0}, {1, 0, 2}, {0, 1, 2}, false, true, IntsOverlap, 1},
        {"edge in plane, no flag", {0, 0, 1}, {1, 0, 1}, {0, 1, 2}, false, false, IntsNothing, 0},
        {"edge in plane, flag", {0, 0, 1}, {1, 0, 1}, {0, 1, 2}, true, true, IntsOverlap, 1},
        {"corner in plane, across", {0, 0, 1}, {1, 0, 0}, {0, 1, 2}, false, true, IntsOverlap, 1},
        {"corner touch", {0, 0, 1}, {1, 0, 2}, {0, 1, 2}, true, false, IntsNothing, 0},
        // Crossings within LinearTolerance of each other: no segment.
        {"tiny cut", {0, 0, 0}, {1e-10, 0, 2}, {0, 1e-10, 2}, false, false, IntsOverlap, 0},
    };
    for (const Case& c : cases) {
        IntsPlane3d ints(kPlane);
        EXPECT_EQ(ints.IntersectTriangle(c.a, c.b, c.c, c.flag), c.answer) << c.name;
        EXPECT_EQ(ints.status, c.status) << c.name;
        ASSERT_EQ(ints.cutSegments.size(), c.segments) << c.name;
    }
    // One corner in the plane, the others across: from that corner to the
    // crossing of the opposite edge, (0.5, 0.5, 1).
    IntsPlane3d ints(kPlane);
    ints.IntersectTriangle({0, 0, 1}, {1, 0, 0}, {0, 1, 2}, false);
    Point3d p, q;
    const Segment3d& s = ints.cutSegments[0];
    s.Evaluate(p, -s.halfLength);
    s.Evaluate(q, s.halfLength);
    EXPECT_NEAR(p.x, 0.0, 1e-15);
    EXPECT_NEAR(q.x, 0.5, 1e-15);
    EXPECT_NEAR(q.y, 0.5, 1e-15);
    EXPECT_NEAR(q.z, 1.0, 1e-15);
    // Cut segments accumulate over calls; the points do not.
    ints.IntersectTriangle({0, 0, 0}, {1, 0, 2}, {0, 1, 2}, false);
    EXPECT_EQ(ints.cutSegments.size(), 2u);
}
}  // namespace
