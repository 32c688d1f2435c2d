/*
 * Tests triangle-level geometry: overlap, orientation, bounding boxes, axis projection, ray hits,
 * containment and pair distance. Hand-picked configurations fix the boundary rules, and random
 * pairs are compared with a higher-precision reference from the shared fixtures. Pair distance is
 * exercised through two entry points, one taking separate corners and one taking an array of six,
 * and the returned points are checked along with the number. The leaf tests repeat the overlap and
 * distance checks through the interface that takes placements.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "MeshFixtures.h"
#include "engine/Triangle.h"
#include "engine/Triangle3d.h"
#include "engine/TrianglePairDistance.h"
#include "engine/TrianglesOverlap.h"
#include "geometry/Plane3d.h"

namespace {
using namespace meshfix;

// Taking the points by value gives the overlap routine its own copies, so the table's corners stay
// intact while they are passed again in other orders.
bool Overlap(Point3d p1, Point3d q1, Point3d r1, Point3d p2, Point3d q2, Point3d r2) {
    return TrianglesOverlap(p1, q1, r1, p2, q2, r2);
}

Point3d Lift(const Point3d& p, double dz) { return {p.x, p.y, p.z + dz}; }

TEST(TrianglesOverlap, NamedConfigurations) {
    // A triangle in z = 0 and a vertical one through its middle.
    const Point3d a{0, 0, 0}, b{2, 0, 0}, c{0, 2, 0};
    // The edge from u to v runs straight up at (0.5, 0.5) and pierces the flat triangle, since 0.5
    // + 0.5 is below the hypotenuse's 2.
    const Point3d u{0.5, 0.5, -1}, v{0.5, 0.5, 1}, w{1.5, -0.5, 0.5};
    struct Case {
        const char* name;
        Point3d t[6];
        // Only a true crossing counts as overlap. Coplanar overlap, a shared edge or vertex and a
        // vertex resting on the interior are all expected to be false.
        bool overlap;
    } cases[] = {
        {"transversal crossing", {a, b, c, u, v, w}, true},
        {"crossing pair moved apart by 1e-3 along z", {a, b, c, Lift(u, 1.001), Lift(v, 1.001), Lift(w, 1.001)}, false},
        {"coplanar overlapping", {a, b, c, {0.2, 0.2, 0}, {3, 0.2, 0}, {0.2, 3, 0}}, false},
        {"sharing an edge", {a, b, c, a, b, {1, -1, 1}}, false},
        {"sharing a vertex", {a, b, c, a, {-1, -1, 1}, {-1, 1, 1}}, false},
        {"vertex touching the interior", {a, b, c, {0.5, 0.5, 0}, {0.5, 0.5, 1}, {1, 0.5, 1}}, false},
        {"far apart", {a, b, c, {10, 10, 10}, {11, 10, 10}, {10, 11, 10}}, false},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(Overlap(k.t[0], k.t[1], k.t[2], k.t[3], k.t[4], k.t[5]), k.overlap) << k.name;
        // The answer must not depend on which triangle comes first or, in the next check, on the
        // winding of either one.
        EXPECT_EQ(Overlap(k.t[3], k.t[4], k.t[5], k.t[0], k.t[1], k.t[2]), k.overlap)
            << k.name << " (swapped)";
        EXPECT_EQ(Overlap(k.t[0], k.t[2], k.t[1], k.t[4], k.t[3], k.t[5]), k.overlap)
            << k.name << " (both reversed)";
    }
}

// Agrees with the long-double reference on random pairs away from the bands.
TEST(TrianglesOverlap, AgreesWithExactReference) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> coord(-1, 1);
    int crossings = 0, compared = 0;
    for (int n = 0; n < 20000; ++n) {
        Point3d t[6];
        for (Point3d& p : t) p = {coord(rng), coord(rng), coord(rng)};
        P a[3] = {ToP(t[0]), ToP(t[1]), ToP(t[2])}, b[3] = {ToP(t[3]), ToP(t[4]), ToP(t[5])};
        Real minAbs = 1;
        const bool expected = TrianglesCross(a, b, minAbs);
        for (int i = 0; i < 3; ++i) {
            // Folds in the six determinants of each corner against the other triangle's plane. A
            // value near zero means that a corner lies almost in that plane.
            minAbs = std::min(minAbs, std::fabs(Orient(a[0], a[1], a[2], b[i])));
            minAbs = std::min(minAbs, std::fabs(Orient(b[0], b[1], b[2], a[i])));
        }
        // Near-degenerate pairs are left out, because there the tolerance bands of the tested code
        // may rightly give another answer than the reference.
        if (minAbs < 1e-6L) continue;
        ++compared;
        crossings += expected ? 1 : 0;
        ASSERT_EQ(Overlap(t[0], t[1], t[2], t[3], t[4], t[5]), expected) << "sample " << n;
    }
    // At least 95% of the samples must survive the skip, or the comparison would prove little. The
    // count is a lower bound because the standard does not fix the values that
    // uniform_real_distribution draws.
    EXPECT_GT(compared, 19000);
    EXPECT_GT(crossings, 1000);  // both answers are well represented
}

TEST(TrianglesOverlap, Orient3dBandsAndNormalisation) {
    bool zero = false;
    const Point3d o{0, 0, 0}, x{1, 0, 0}, y{0, 1, 0};
    EXPECT_TRUE(Orient3d(x, y, {0, 0, 1}, o, zero, false));  // det = 1
    EXPECT_FALSE(zero);
    // Swapping two corners flips the determinant to -1, so the result is false while the zero flag
    // stays clear.
    EXPECT_FALSE(Orient3d(y, x, {0, 0, 1}, o, zero, false));
    EXPECT_FALSE(zero);
    EXPECT_TRUE(Orient3d(x, y, {0, 0, 1e-10}, o, zero, false));  // inside the band
    // Inside the band the return value is still true, so a caller has to look at the flag before
    // trusting the sign.
    EXPECT_TRUE(zero);
    // Normalised, a tiny but well-shaped tetrahedron is decided by its shape.
    EXPECT_TRUE(Orient3d({1e-4, 0, 0}, {0, 1e-4, 0}, {0, 0, 1e-4}, o, zero, true));
    // Without normalisation the determinant would be 1e-4 cubed, or 1e-12, smaller than the 1e-10
    // that counted as zero above. The flag was left true by that call, so this also shows that it
    // is reset.
    EXPECT_FALSE(zero);
    // A difference vector too short to normalise counts as zero.
    EXPECT_TRUE(Orient3d(o, x, y, o, zero, true));
    // The first and last corners are both o, so one of the difference vectors has length zero.
    EXPECT_TRUE(zero);
}

TEST(Triangle, BoxSkipsNaNVertex) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Vector3f p{0, 0, 0}, q{2, 4, 0}, bad{nan, 0, 0};
    for (int slot = 0; slot < 3; ++slot) {
        Triangle t(p, q, Vector3f{1, 1, 1});
        // Only x is NaN, yet the whole vertex must be dropped. In slot 0 the other corners have y
        // = 4 and 1, a half-extent of 1.5; letting in the bad vertex's y = 0 would give 2.
        t.vertices[slot] = bad;
        const Vector3f& a = t.vertices[(slot + 1) % 3];
        const Vector3f& b = t.vertices[(slot + 2) % 3];
        OBB box;
        ASSERT_TRUE(t.GetOBB(&box, 0));
        EXPECT_FLOAT_EQ(box.center.x, (std::min(a.x, b.x) + std::max(a.x, b.x)) / 2) << slot;
        // The box is padded by 1e-4 on each side, so it keeps some thickness even where the
        // remaining corners share a coordinate.
        EXPECT_FLOAT_EQ(box.halfExtents.x, std::fabs(a.x - b.x) / 2 + 1e-4f) << slot;
        EXPECT_FLOAT_EQ(box.halfExtents.y, std::fabs(a.y - b.y) / 2 + 1e-4f) << slot;
        EXPECT_FLOAT_EQ(box.halfExtents.z, std::fabs(a.z - b.z) / 2 + 1e-4f) << slot;
    }
    Triangle t;
    // A null output box is refused with false.
    EXPECT_FALSE(t.GetOBB(nullptr, 0));
}

TEST(Triangle, ProjectionIsVertexInterval) {
    const Triangle t({1, 0, 0}, {0, 2, 0}, {0, 0, -3});
    float mx = 0, mn = 0;
    t.ProjectOnAxis({0.6f, 0.8f, 0}, mx, mn);
    // The corners project to 0.6, 1.6 and 0, and the maximum is the first output.
    EXPECT_FLOAT_EQ(mx, 1.6f);
    EXPECT_FLOAT_EQ(mn, 0.0f);
}

TEST(Triangle3d, RayThrough) {
    const Triangle3d tri({0, 0, 0}, {2, 0, 0}, {0, 2, 0});
    struct Case {
        const char* name;
        Point3d origin;
        Vector3d direction;
        double maxT;
        bool closed;
        bool hit;
        // The accepted range excludes t = 0 and includes maxT. The closed flag decides whether the
        // border belongs to the triangle. t counts multiples of the direction, which need not be a
        // unit vector: the slanted ray reaches (0.5, 0.5, 0) at t = 2, though it has travelled
        // about 2.12.
        double t;
    } cases[] = {
        {"straight down", {0.5, 0.5, 3}, {0, 0, -1}, 10, true, true, 3},
        {"hit at exactly maxT", {0.5, 0.5, 3}, {0, 0, -1}, 3, true, true, 3},
        {"beyond maxT", {0.5, 0.5, 3}, {0, 0, -1}, 2.999, true, false, 0},
        {"plane behind the origin", {0.5, 0.5, 3}, {0, 0, 1}, 10, true, false, 0},
        {"origin in the plane", {0.5, 0.5, 0}, {0, 0, -1}, 10, true, false, 0},
        {"parallel to the plane", {0.5, 0.5, 1}, {1, 0, 5e-8}, 1e9, true, false, 0},
        {"through a vertex, closed", {2, 0, 1}, {0, 0, -1}, 10, true, true, 1},
        {"through a vertex, open", {2, 0, 1}, {0, 0, -1}, 10, false, false, 0},
        {"outside the triangle", {1.5, 1.5, 1}, {0, 0, -1}, 10, true, false, 0},
        {"slanted", {0, 0, 2}, {0.25, 0.25, -1}, 10, false, true, 2},
    };
    for (const Case& k : cases) {
        // No case expects -7, so a miss that wrote to t would show up.
        double t = -7;
        ASSERT_EQ(tri.IsRayThrough2(k.origin, k.direction, k.maxT, &t, k.closed), k.hit) << k.name;
        EXPECT_DOUBLE_EQ(t, k.hit ? k.t : -7.0) << k.name;  // written only on a hit
    }
    std::vector<Point3d> hits;
    EXPECT_TRUE(tri.AxisRayHits({2, 0, 1}, {0, 0, -1}, hits));  // closed: a vertex counts
    // Two edges meet at this vertex, but the hit must be reported once.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_DOUBLE_EQ(hits[0].x, 2.0);
    EXPECT_DOUBLE_EQ(hits[0].z, 0.0);
}

TEST(Triangle3d, PlaneFollowsTheVertexOrder) {
    Plane3d plane;
    Triangle3d({0, 0, 2}, {1, 0, 2}, {0, 1, 2}).GetPlane(plane);
    EXPECT_EQ(plane.normal.z, 1.0);
    // d is the normal's dot product with a point of the plane. Reversing the winding negates both
    // the normal and d, and the plane itself stays the same.
    EXPECT_EQ(plane.d, 2.0);
    Triangle3d({0, 0, 2}, {0, 1, 2}, {1, 0, 2}).GetPlane(plane);
    EXPECT_EQ(plane.normal.z, -1.0);
    EXPECT_EQ(plane.d, -2.0);
}

TEST(Triangle3d, ContainsPointOpenAndClosed) {
    // Seen along x, the hypotenuse is y + z = 8. The points tested have sums of 7 (inside), 8 (on
    // the border) and 9 (outside). Projecting onto the xy plane would flatten this triangle to a
    // segment.
    const Triangle3d tri({0, 0, 5}, {0, 3, 5}, {0, 0, 8});  // in the plane x = 0
    EXPECT_TRUE(tri.ContainsPoint({0, 1, 6}, false));
    EXPECT_TRUE(tri.ContainsPoint({0, 1.5, 6.5}, true));  // on the hypotenuse
    EXPECT_FALSE(tri.ContainsPoint({0, 1.5, 6.5}, false));
    EXPECT_FALSE(tri.ContainsPoint({0, 2, 7}, true));
    // A triangle with collinear corners contains nothing, not even its own vertex in closed mode.
    EXPECT_FALSE(Triangle3d({0, 0, 0}, {1, 1, 1}, {2, 2, 2}).ContainsPoint({1, 1, 1}, true));
}

// Distance of the engine's result points to their triangles and to each other.
void ExpectConsistent(const P a[3], const P b[3], const Point3d& onA, const Point3d& onB,
                      double distance, double tol, const char* what) {
    EXPECT_LT(PointTriangleDistance(ToP(onA), a), tol) << what;
    EXPECT_LT(PointTriangleDistance(ToP(onB), b), tol) << what;
    // A correct distance can come with wrong points, so both points must lie on their triangles
    // and also be that distance apart.
    EXPECT_NEAR(static_cast<double>(len(ToP(onA) - ToP(onB))), distance, tol) << what;
}

// Distance is convex, so its maximum over two triangles is reached at a pair of corners and nine
// comparisons are enough.
Real LargestVertexDistance(const P a[3], const P b[3]) {
    Real m = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m = std::max(m, len(a[i] - b[j]));
    return m;
}

TEST(TriangleDistance, ParallelTrianglesTwoApart) {
    const Point3d t[6] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.1, 0.1, 2}, {0.6, 0.1, 2}, {0.1, 0.6, 2}};
    double distance = 0, maxDistance = 0, pa[3], pb[3];
    Triangle3d::TriTriDistance(t, distance, maxDistance, pa, pb);
    EXPECT_NEAR(distance, 2.0, 1e-12);
    // Farthest corners: (1,0,0) to (0.1,0.6,2) and (0,1,0) to (0.6,0.1,2).
    EXPECT_NEAR(maxDistance, std::sqrt(0.81 + 0.36 + 4), 1e-12);
    // The second triangle lies wholly above the first, so many point pairs are equally close. Only
    // their height difference is determined, not their x and y.
    EXPECT_NEAR(pb[2] - pa[2], 2.0, 1e-12);

    Point3d onA, onB;
    TrianglePairDistance(t[0], t[1], t[2], t[3], t[4], t[5], distance, maxDistance, onA, onB);
    EXPECT_NEAR(distance, 2.0, 1e-12);
    EXPECT_NEAR(onB.z - onA.z, 2.0, 1e-12);
}

TEST(TriangleDistance, TouchingAndCrossing) {
    const Point3d a{0, 0, 0}, b{1, 0, 0}, c{0, 1, 0};
    struct Case {
        const char* name;
        Point3d t[6];
    } cases[] = {
        {"touching at a vertex", {a, b, c, b, {2, 0, 1}, {2, 1, 0}}},
        {"vertex on the interior", {a, b, c, {0.25, 0.25, 0}, {0.3, 0.2, 1}, {0.2, 0.3, 1}}},
        // The long edges pass far from each other; only the piercing counts.
        {"crossing through the middle", {{-5, -5, 0}, {5, -5, 0}, {0, 5, 0}, {0, 0, -5}, {0.5, 0, 5}, {0, 0.5, 5}}},
        {"crossing edge to edge", {a, b, c, {0.2, 0.2, -1}, {0.2, 0.2, 1}, {-1, -1, 0.3}}},
    };
    for (const Case& k : cases) {
        const P pa[3] = {ToP(k.t[0]), ToP(k.t[1]), ToP(k.t[2])};
        const P pb[3] = {ToP(k.t[3]), ToP(k.t[4]), ToP(k.t[5])};
        const double largest = static_cast<double>(LargestVertexDistance(pa, pb));
        // Negative values cannot be real distances, so outputs left unwritten would fail the
        // checks.
        double distance = -1, maxDistance = -1;
        Point3d onA, onB;
        TrianglePairDistance(k.t[0], k.t[1], k.t[2], k.t[3], k.t[4], k.t[5], distance, maxDistance,
                             onA, onB);
        EXPECT_NEAR(distance, 0.0, 1e-9) << k.name;
        EXPECT_NEAR(maxDistance, largest, 1e-12) << k.name;
        ExpectConsistent(pa, pb, onA, onB, 0.0, 1e-9, k.name);

        double qa[3], qb[3];
        Triangle3d::TriTriDistance(k.t, distance, maxDistance, qa, qb);
        EXPECT_NEAR(distance, 0.0, 1e-9) << k.name << " (exported)";
        EXPECT_NEAR(maxDistance, largest, 1e-12) << k.name << " (exported)";
        ExpectConsistent(pa, pb, {qa[0], qa[1], qa[2]}, {qb[0], qb[1], qb[2]}, 0.0, 1e-9, k.name);
    }
}

// Two triangles of corners in [-1, 1]^3, the second moved by up to 1.5
// along each axis.
void RandomTrianglePair(std::mt19937& rng, Point3d t[6]) {
    std::uniform_real_distribution<double> coord(-1, 1), shift(-1.5, 1.5);
    // Braced initialisers are evaluated left to right, which keeps the order of random draws
    // fixed. Plain function arguments would not guarantee that.
    const Vector3d offset{shift(rng), shift(rng), shift(rng)};
    for (int i = 0; i < 6; ++i) {
        t[i] = {coord(rng), coord(rng), coord(rng)};
        // One offset moves all three corners, so the second triangle shifts without changing
        // shape.
        if (i >= 3) t[i] = {t[i].x + offset.x, t[i].y + offset.y, t[i].z + offset.z};
    }
}

// Both forms agree with the exact reference on random pairs, crossing or not.
TEST(TriangleDistance, AgreesWithExactReference) {
    std::mt19937 rng(5);
    int crossing = 0;
    for (int n = 0; n < 4000; ++n) {
        Point3d t[6];
        RandomTrianglePair(rng, t);
        // Every fourth sample puts the last corner above or below the middle of the edge from t[3]
        // to t[4], keeping its own z. The second triangle is then vertical and projects to a mere
        // segment in the xy plane.
        if (n % 4 == 0) t[5] = {t[3].x + 0.5 * (t[4].x - t[3].x), t[3].y + 0.5 * (t[4].y - t[3].y), t[5].z};
        const P pa[3] = {ToP(t[0]), ToP(t[1]), ToP(t[2])};
        const P pb[3] = {ToP(t[3]), ToP(t[4]), ToP(t[5])};
        const double expected = static_cast<double>(TriangleDistance(pa, pb));
        const double largest = static_cast<double>(LargestVertexDistance(pa, pb));
        // Crossing pairs are recognised by an exact zero from the reference, so a tiny positive
        // result there would starve the count checked at the end.
        crossing += expected == 0.0 ? 1 : 0;

        double distance = -1, maxDistance = -1;
        Point3d onA, onB;
        TrianglePairDistance(t[0], t[1], t[2], t[3], t[4], t[5], distance, maxDistance, onA, onB);
        ASSERT_NEAR(distance, expected, 1e-9) << "sample " << n;
        EXPECT_NEAR(maxDistance, largest, 1e-12);
        ExpectConsistent(pa, pb, onA, onB, distance, 1e-9, "pair distance");

        double qa[3], qb[3];
        Triangle3d::TriTriDistance(t, distance, maxDistance, qa, qb);
        ASSERT_NEAR(distance, expected, 1e-9) << "sample " << n << " (exported)";
        ExpectConsistent(pa, pb, {qa[0], qa[1], qa[2]}, {qb[0], qb[1], qb[2]}, distance, 1e-9,
                         "exported");
    }
    EXPECT_GT(crossing, 100);
}

TEST(Triangle, LeafDistanceRoundsPlacedVerticesToFloat) {
    Triangle a({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    Triangle b({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    Transform3d lift;
    lift.SetTranslation({0.1, 0.2, 3.0});
    DistanceResult r;
    // Starts from a stale status to show that a successful call overwrites it with 0.
    r.status = 2;
    // A null transform leaves the triangle where its own coordinates put it. Both triangles have
    // the same corners, so the whole separation comes from the lift.
    EXPECT_EQ(a.Distance(nullptr, &b, &lift, 0.0, &r), 0);
    EXPECT_EQ(r.status, 0);
    EXPECT_FLOAT_EQ(r.distance, 3.0f);
    EXPECT_NEAR(r.pointB[2] - r.pointA[2], 3.0, 1e-6);
    // Farthest corners: (1, 0, 0) and the lifted (0, 1, 0) at (0.1, 1.2, 3).
    EXPECT_FLOAT_EQ(r.maxDistance, static_cast<float>(std::sqrt(0.9 * 0.9 + 1.2 * 1.2 + 9)));
}

TEST(Triangle, LeafCollideUsesPlacements) {
    Triangle a({0, 0, 0}, {2, 0, 0}, {0, 2, 0});
    Triangle b({0.5f, 0.5f, -1}, {0.5f, 0.5f, 1}, {1.5f, -0.5f, 0.5f});
    // The same default box goes into each call, so the differing answers can only come from the
    // placements.
    const OBB box{};
    EXPECT_TRUE(a.Collide(nullptr, nullptr, &b, nullptr, nullptr, box, box, nullptr));
    Transform3d lift;
    lift.SetTranslation({0, 0, 5});
    Transform3f liftF;
    // Leaf collision takes single-precision placements while leaf distance takes double ones,
    // hence the conversion.
    liftF.SetFrom(lift);
    EXPECT_FALSE(a.Collide(nullptr, nullptr, &b, &liftF, nullptr, box, box, nullptr));
    // Lifting both triangles by 5 restores their relative position, and with it the crossing.
    EXPECT_TRUE(a.Collide(&liftF, nullptr, &b, &liftF, nullptr, box, box, nullptr));
}
}  // namespace

// Small and thin triangles, whose cross products fall below the length a
// plain normalisation accepts, still measure their distance: a vertex over
// a small triangle is its height away, not in contact.
TEST(TriangleDistance, SmallAndSliverTrianglesAgreeWithExactReference) {
    struct Shape {
        const char* name;
        // Cross products shrink with size squared times thinness: about 1e-10 for "small" and
        // 1e-11 for both slivers.
        double size, thinness;  // thinness: the third corner's lift off the base
    } const shapes[] = {{"small", 1e-5, 1.0}, {"sliver", 1e-3, 1e-5}, {"tiny sliver", 1e-4, 1e-3}};
    for (const Shape& shape : shapes) {
        // Reseeding for each shape gives all of them the same base pairs, so only size and
        // thinness differ.
        std::mt19937 rng(11);
        int apart = 0;
        for (int n = 0; n < 2000; ++n) {
            Point3d t[6];
            RandomTrianglePair(rng, t);
            // The second triangle's third corner next to its base's middle.
            const Point3d mid{0.5 * (t[3].x + t[4].x), 0.5 * (t[3].y + t[4].y),
                              0.5 * (t[3].z + t[4].z)};
            // Pulls the corner towards the middle of the base. Thinness 1 leaves it in place,
            // while with 1e-3 a corner at 0.7 over a middle of 0.2 ends at 0.2005.
            t[5] = {mid.x + shape.thinness * (t[5].x - mid.x), mid.y + shape.thinness * (t[5].y - mid.y),
                    mid.z + shape.thinness * (t[5].z - mid.z)};
            // Both triangles are scaled about the origin, so the gap between them shrinks in
            // proportion and the tolerances below can scale with size.
            for (Point3d& p : t) p = {shape.size * p.x, shape.size * p.y, shape.size * p.z};
            // This test stands outside the anonymous namespace, but the fixture names still
            // resolve because that namespace's using directive carries over to the enclosing
            // scope.
            const P pa[3] = {ToP(t[0]), ToP(t[1]), ToP(t[2])};
            const P pb[3] = {ToP(t[3]), ToP(t[4]), ToP(t[5])};
            const double expected = static_cast<double>(TriangleDistance(pa, pb));
            apart += expected > 0.0 ? 1 : 0;
            double distance = -1, maxDistance = -1;
            Point3d onA, onB;
            TrianglePairDistance(t[0], t[1], t[2], t[3], t[4], t[5], distance, maxDistance, onA, onB);
            // The tolerance is relative to the shape, 1e-14 for "small", because a fixed 1e-9
            // would accept a large relative error at that scale.
            ASSERT_NEAR(distance, expected, 1e-9 * shape.size) << shape.name << " sample " << n;
            // Points on thin triangles round by more than their distance
            // does; a contact's two points lie within the contact band.
            ExpectConsistent(pa, pb, onA, onB, distance,
                             std::max(1e-7 * shape.size, std::sqrt(vexil::detail::kTriangleContactSq)),
                             shape.name);
        }
        // More than half of the pairs must be truly apart, since only those can reveal a small gap
        // mistaken for contact.
        EXPECT_GT(apart, 1000) << shape.name;
    }
}
