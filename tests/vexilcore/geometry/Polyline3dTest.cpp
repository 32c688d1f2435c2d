/*
 * Pins down how a polyline behaves both as a curve and as an edge: evaluation, derivatives, point
 * projection, construction, simplification, cutting, transforming and distance. Most cases build
 * on three collinear points whose segments have lengths 1 and 2, so a parameter spread by segment
 * count gives other results than one spread by length. Seeded random polylines, open and closed,
 * are then checked against finite differences, round trips or dense sampling. A zero tolerance
 * marks results that must match exactly, such as copied vertices.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <random>

#include "CurveTestSupport.h"
#include "geometry/Globals.h"
#include "geometry/Polyline3d.h"

namespace {
using namespace curvetest;

// The unequal segment lengths matter: at parameter 0.5 an open polyline is at vertex 1, x = 1,
// while arc length would put it at x = 1.5.
const std::vector<Point3d> kThree = {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}};

// The cast is unchecked, so the edge must really be a Polyline3d. The reference is valid only
// while the unique_ptr keeps the edge alive.
const Polyline3d& AsPoly(const std::unique_ptr<Edge3d>& e) {
    return static_cast<const Polyline3d&>(*e);
}

std::vector<Point3d> RandomVertices(std::mt19937& rng, int n) {
    std::vector<Point3d> v;
    for (int i = 0; i < n; ++i) v.push_back(RandomPoint(rng, 4.0));
    return v;
}

TEST(Polyline3d, EvaluateSpreadsTheParameterEvenly) {
    // Each segment takes 1/S of [0, 1]. With S = 2, 0.25 scales to 0.5, halfway along segment 0,
    // and 0.75 scales to 1.5, halfway along segment 1: 1 + 0.5 * 2 = 2. Parameters outside the
    // range are clamped to the end points.
    const Polyline3d open(kThree, false);
    ExpectPointNear(At(static_cast<const Curve3d&>(open), 0.25), Point3d{0.5, 0, 0}, 1e-15);
    ExpectPointNear(At(static_cast<const Edge3d&>(open), 0.75), Point3d{2, 0, 0}, 1e-15);
    ExpectPointNear(At(static_cast<const Curve3d&>(open), 2.0), Point3d{3, 0, 0}, 0.0);
    ExpectPointNear(At(static_cast<const Curve3d&>(open), -1.0), Point3d{0, 0, 0}, 0.0);
    const Polyline3d closed(kThree, true);
    EXPECT_EQ(closed.SegmentCount(), 3);
    EXPECT_EQ(open.SegmentCount(), 2);
    // With the closing segment S is 3: 0.9 * 3 = 2.7, so the point is 0.7 of the way from x = 3
    // back to x = 0, at 3 - 2.1 = 0.9.
    ExpectPointNear(At(static_cast<const Curve3d&>(closed), 0.9), Point3d{0.9, 0, 0}, 1e-14);
    ExpectPointNear(At(static_cast<const Curve3d&>(closed), 1.0), Point3d{0, 0, 0}, 0.0);
}

TEST(Polyline3d, DerivativesAreSegmentChords) {
    const Polyline3d open(kThree, false);
    // d2 starts with a marker value so that the check below can tell that Derivatives leaves the
    // second derivative untouched, even when a pointer for it is passed.
    Vector3d d1, d2{5, 5, 5};
    Point3d p;
    ASSERT_TRUE(open.Derivatives(1.0, &p, &d1, &d2));
    ExpectPointNear(d1, Vector3d{2, 0, 0}, 0.0);
    ExpectPointNear(d2, Vector3d{5, 5, 5}, 0.0);
    ExpectPointNear(p, Point3d{3, 0, 0}, 0.0);
    // Against finite differences: chord = dC/dt / S inside each segment.
    std::mt19937 rng(3);
    for (bool closedFlag : {false, true}) {
        const Polyline3d poly(RandomVertices(rng, 6), closedFlag);
        const int S = poly.SegmentCount();
        for (int k = 0; k < S; ++k) {
            // The offset 0.37 keeps t well inside segment k. At a joint the chord jumps, and a
            // difference taken across it would mix two segments.
            const double t = (k + 0.37) / S;
            ASSERT_TRUE(poly.Derivatives(t, nullptr, &d1, nullptr));
            const Vector3d fd = FiniteFirst(static_cast<const Curve3d&>(poly), t, 1e-6);
            // Derivatives returns the bare chord, which is covered in 1/S of the parameter range,
            // so the true derivative is the chord times S.
            ExpectPointNear(Vector3d{d1.x * S, d1.y * S, d1.z * S}, fd, 1e-6);
        }
    }
    // Parameters outside [0, 1] use the end segments.
    ASSERT_TRUE(open.Derivatives(-3.0, nullptr, &d1, nullptr));
    ExpectPointNear(d1, Vector3d{1, 0, 0}, 0.0);
    ASSERT_TRUE(open.Derivatives(7.0, nullptr, &d1, nullptr));
    ExpectPointNear(d1, Vector3d{2, 0, 0}, 0.0);
}

TEST(Polyline3d, ParamOfPointRoundTrip) {
    std::mt19937 rng(9);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (bool closedFlag : {false, true}) {
        for (int i = 0; i < 10; ++i) {
            const Polyline3d poly(RandomVertices(rng, 7), closedFlag);
            const int S = poly.SegmentCount();
            // Points on the open segments (the closing one is never nearest).
            for (int k = 0; k < 6; ++k) {
                // The fraction runs from 0.05 to 0.95, which keeps p off the vertices, where two
                // segments are equally near and the expected index k would not be unique.
                const double t = (k + 0.05 + 0.9 * u(rng)) / S;
                const Point3d p = At(static_cast<const Curve3d&>(poly), t);
                EXPECT_NEAR(poly.ParamOfPoint(p), t, 1e-12);
                EXPECT_EQ(poly.NearestSegment(p), k);
            }
        }
    }
    // A vertex gets its own parameter.
    const Polyline3d open(kThree, false);
    // Vertex k has parameter k / S, here 1 / 2. The comparison is exact, so no projection rounding
    // may creep in.
    EXPECT_EQ(open.ParamOfPoint(Point3d{1, 0, 0}), 0.5);
    // The nearest segment is shorter than 1e-8: k / S.
    const Polyline3d shortSeg(
        std::vector<Point3d>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0, 0}, {3, 1, 0}}, false);
    // Segment 2 has zero length, so no fraction along it can be computed; the answer falls back to
    // its start, 2 / 4 = 0.5.
    EXPECT_EQ(shortSeg.ParamOfPoint(Point3d{2, 0, 0}), 0.5);
}

TEST(Polyline3d, NearestSegmentRules) {
    const Polyline3d zigzag(
        std::vector<Point3d>{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}}, false);
    // P[3] answers 3 at once (segment 2 ends there too); the last vertex
    // scans all segments and keeps the nearest.
    EXPECT_EQ(zigzag.NearestSegment(Point3d{3, 1, 0}), 3);
    // Vertex 4 starts no segment on an open polyline, so its index cannot be the answer; segment
    // 3, which ends there, is.
    EXPECT_EQ(zigzag.NearestSegment(Point3d{4, 0, 0}), 3);
    const Polyline3d poly(
        std::vector<Point3d>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}, false);
    // On a line of constant y and z the feet beyond their segments are
    // pushed back too: the segment under the point wins.
    EXPECT_EQ(poly.NearestSegment(Point3d{2.5, 0.1, 0}), 2);
    // Segment 2 plus the fraction 0.5 along it, divided by the 4 segments, gives 0.625.
    EXPECT_NEAR(poly.ParamOfPoint(Point3d{2.5, 0, 0}), 2.5 / 4, 1e-15);
    const Polyline3d upright(
        std::vector<Point3d>{{1, 0, 0}, {1, 0, 1}, {1, 0, 2}, {1, 0, 3}}, false);
    EXPECT_EQ(upright.NearestSegment(Point3d{1.4, 0, 2.5}), 2);
    // Off the line in both x and y, the far segments are pushed back.
    const Polyline3d diag(std::vector<Point3d>{{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 3, 0}}, false);
    EXPECT_EQ(diag.NearestSegment(Point3d{2.5, 2.5, 0.1}), 2);
    // Farther off, the raised measure of segment 1 ties with segment 2.
    EXPECT_EQ(diag.NearestSegment(Point3d{2.5, 2.5, 1}), 1);
    Vector3d tangent;
    // TangentAt gives a unit vector, unlike Derivatives: the chord (1, 1, 0) is divided by its
    // length, the square root of 2.
    diag.TangentAt(Point3d{2.5, 2.5, 0}, tangent);
    ExpectPointNear(tangent, Vector3d{std::sqrt(0.5), std::sqrt(0.5), 0}, 1e-15);
}

TEST(Polyline3d, ConstructorsAndDefaultPoint) {
    // Empty input still yields one vertex at the origin, and closed becomes true although false is
    // passed. The single segment counted then runs from that vertex to itself.
    const Polyline3d fromEmpty(std::vector<Point3d>{}, false);
    ASSERT_EQ(fromEmpty.points.size(), 1u);
    EXPECT_TRUE(fromEmpty.closed);
    EXPECT_EQ(fromEmpty.SegmentCount(), 1);
    ExpectPointNear(fromEmpty.points[0], ZeroPoint, 0.0);
    const Polyline3d fromNothing(nullptr, 0, false);
    EXPECT_TRUE(fromNothing.closed);
    const Polyline3d fromArray(kThree.data(), 3, false);
    const Polyline3d fromList(std::list<Point3d>(kThree.begin(), kThree.end()), true);
    EXPECT_EQ(fromArray.points.size(), 3u);
    EXPECT_TRUE(fromList.closed);
    ExpectPointNear(fromList.points[2], kThree[2], 0.0);
    // Default construction differs from construction with an empty vector: no vertex is added and
    // closed stays false.
    const Polyline3d none;
    EXPECT_TRUE(none.points.empty());
    EXPECT_EQ(none.SegmentCount(), 0);
    EXPECT_FALSE(none.closed);
    // A single vertex: no segment, everything answers that vertex or zero.
    const Polyline3d single(kThree.data(), 1, false);
    ExpectPointNear(At(static_cast<const Curve3d&>(single), 0.5), kThree[0], 0.0);
    // Starting from ones shows that TangentAt really writes the zero vector rather than leaving
    // its output alone.
    Vector3d t{1, 1, 1};
    single.TangentAt(kThree[0], t);
    ExpectPointNear(t, ZeroVector, 0.0);
    EXPECT_EQ(single.ParamOfPoint(kThree[0]), 0.0);
    EXPECT_EQ(single.DistanceToPoint(Point3d{0, 3, 4}), 5.0);
}

TEST(Polyline3d, ConstantAnswersOfBothSides) {
    const Polyline3d poly(kThree, false);
    const Curve3d& curve = poly;
    const Edge3d& edge = poly;
    EXPECT_EQ(curve.GetKind(), CurvePolyline);
    EXPECT_EQ(edge.GetKind(), CurvePolyline);
    EXPECT_EQ(edge.StartParam(), 0.0);
    EXPECT_EQ(edge.EndParam(), 1.0);
    // The two bases answer the same call differently: through Curve3d there is no transformed
    // copy, while through Edge3d even a null transform yields an edge. The static type of the
    // reference decides which one a caller gets.
    EXPECT_EQ(curve.Transformed(nullptr), nullptr);
    EXPECT_NE(edge.Transformed(nullptr), nullptr);
    EXPECT_EQ(curve.Reversed(), nullptr);
    // The answer is false even for a vertex of the polyline, so this call cannot serve as a
    // membership test here; DistanceToPoint can.
    EXPECT_FALSE(curve.IsPointOn(kThree[1], nullptr));
    EXPECT_FALSE(curve.IsPeriodic());
    EXPECT_EQ(curve.Radius(), 0.0);
    ExpectPointNear(curve.RefAxis(), UnitX, 0.0);
    const double tol = 1e-9;
    EXPECT_EQ(edge.ClassifyParam(1.0, &tol), AtEnd);
    EXPECT_EQ(edge.ClassifyParam(0.5, &tol), Inside);
}

TEST(Polyline3d, SimplifyKeepsTheFarthestVertexAndItsSuccessor) {
    std::vector<Point3d> roof;
    // Heights rise to 5 at vertex 5 and fall again, so vertex 5 is farthest from the chord between
    // the ends. The split there leaves two straight runs, 0 to 5 and 6 to 10, which need no
    // further vertices.
    for (int i = 0; i <= 10; ++i) roof.push_back(Point3d{double(i), double(i <= 5 ? i : 10 - i), 0});
    Polyline3d poly(roof, false);
    poly.Simplify(1e-7);
    ASSERT_EQ(poly.points.size(), 4u);
    ExpectPointNear(poly.points[0], roof[0], 0.0);
    ExpectPointNear(poly.points[1], roof[5], 0.0);
    ExpectPointNear(poly.points[2], roof[6], 0.0);
    ExpectPointNear(poly.points[3], roof[10], 0.0);

    std::vector<Point3d> line;
    for (int i = 0; i <= 10; ++i) line.push_back(Point3d{double(i), 2.0 * i, -1.0 * i});
    Polyline3d straight(line, false);
    straight.Simplify(1e-7);
    ASSERT_EQ(straight.points.size(), 2u);
    ExpectPointNear(straight.points[1], line[10], 0.0);

    // Ten vertices are left alone although they are collinear, whereas the eleven above shrink to
    // two. The closed polyline below also keeps all its vertices.
    Polyline3d ten(std::vector<Point3d>(line.begin(), line.begin() + 10), false);
    ten.Simplify(1e-7);
    EXPECT_EQ(ten.points.size(), 10u);
    Polyline3d closed(line, true);
    closed.Simplify(1e-7);
    EXPECT_EQ(closed.points.size(), 11u);
}

// Every dropped vertex lies within tol of the kept polyline.
TEST(Polyline3d, SimplifyStaysWithinTolerance) {
    std::vector<Point3d> wave;
    for (int i = 0; i < 400; ++i) {
        const double x = i * 0.01;
        wave.push_back(Point3d{x, std::sin(3 * x), 0.1 * std::cos(5 * x)});
    }
    const double tol = 1e-3;
    Polyline3d poly(wave, false);
    poly.Simplify(tol);
    // Each split keeps the farthest vertex and its successor.
    EXPECT_LT(poly.points.size(), wave.size() * 3 / 5);
    // The factor just above 1 leaves room for rounding when a dropped vertex lies almost exactly
    // at the tolerance.
    for (const Point3d& p : wave) EXPECT_LT(poly.DistanceToPoint(p), tol * 1.0000001);
}

TEST(Polyline3d, MakeEdgePieces) {
    const Polyline3d closed(kThree, true);
    // The full range keeps the closed flag and does not repeat vertex 0 at the end.
    const auto whole = closed.MakeEdge(ParamInterval{0.0, 1.0});
    EXPECT_TRUE(AsPoly(whole).closed);
    EXPECT_EQ(AsPoly(whole).points.size(), 3u);

    const Polyline3d open(kThree, false);
    // The cut points are evaluated at x = 0.5 and x = 2, and vertex 1, strictly between them, is
    // copied unchanged.
    const auto mid = open.MakeEdge(ParamInterval{0.25, 0.75});
    ASSERT_EQ(AsPoly(mid).points.size(), 3u);
    ExpectPointNear(AsPoly(mid).points[0], Point3d{0.5, 0, 0}, 1e-15);
    ExpectPointNear(AsPoly(mid).points[1], Point3d{1, 0, 0}, 0.0);
    ExpectPointNear(AsPoly(mid).points[2], Point3d{2, 0, 0}, 1e-15);
    EXPECT_FALSE(AsPoly(mid).closed);

    // The end parameter falls exactly on vertex 1, which must appear once, not as both an inner
    // vertex and the end point.
    const auto toVertex = open.MakeEdge(ParamInterval{0.25, 0.5});
    ASSERT_EQ(AsPoly(toVertex).points.size(), 2u);
    ExpectPointNear(AsPoly(toVertex).points[1], Point3d{1, 0, 0}, 0.0);

    // A piece over the closing segment ends on vertex 0.
    const auto wrap = closed.MakeEdge(ParamInterval{0.5, 1.0});
    const auto& w = AsPoly(wrap);
    ASSERT_EQ(w.points.size(), 3u);
    ExpectPointNear(w.points[0], Point3d{2, 0, 0}, 1e-15);
    ExpectPointNear(w.points[1], Point3d{3, 0, 0}, 0.0);
    ExpectPointNear(w.points[2], Point3d{0, 0, 0}, 0.0);
    EXPECT_FALSE(w.closed);

    std::vector<std::unique_ptr<Edge3d>> out;
    open.MakeEdges({{0, 0.5}, {0.5, 1}}, out);
    ASSERT_EQ(out.size(), 2u);
    ExpectPointNear(AsPoly(out[1]).points.back(), Point3d{3, 0, 0}, 0.0);
}

TEST(Polyline3d, TransformedCopiesAndBoxRecord) {
    std::mt19937 rng(4);
    const Polyline3d closed(kThree, true);
    for (double scale : {1.0, 2.5}) {
        const Transform3d t = RandomPlacement(rng, scale);
        const auto moved = static_cast<const Edge3d&>(closed).Transformed(&t);
        const auto& m = AsPoly(moved);
        EXPECT_TRUE(m.closed);
        EXPECT_EQ(m.box, nullptr);
        for (size_t k = 0; k < 3; ++k) ExpectPointNear(m.points[k], Apply(t, kThree[k]), 0.0);
    }
    Polyline3d withBox(kThree, false);
    EXPECT_EQ(withBox.box, nullptr);
    withBox.box = std::make_unique<Box3d>();
    // This box deliberately does not fit the vertices, which reach x = 3. An xmax of 1 in the copy
    // therefore shows that the record was duplicated, not recomputed, and the differing pointers
    // show that each polyline owns its own.
    withBox.box->Extend(Point3d{1, 2, 3});
    const Polyline3d copy(withBox);
    ASSERT_NE(copy.box, nullptr);
    EXPECT_NE(copy.box.get(), withBox.box.get());
    EXPECT_EQ(copy.box->xmax, 1.0);
    const auto clone = withBox.Clone();
    EXPECT_NE(static_cast<const Polyline3d&>(*clone).box, nullptr);
}

// Brute force: dense samples along every segment, the closing one included.
double SampledDistance(const std::vector<Point3d>& v, bool closedFlag, const Point3d& p) {
    double best = 1e300;
    const size_t n = v.size();
    const size_t segments = closedFlag ? n : n - 1;
    for (size_t k = 0; k < segments; ++k) {
        const Point3d& a = v[k];
        // The modulo matters only for the closing segment, where k + 1 equals n and wraps to
        // vertex 0.
        const Point3d& b = v[(k + 1) % n];
        for (int i = 0; i <= 4000; ++i) {
            const double f = i / 4000.0;
            const Point3d q{a.x + f * (b.x - a.x), a.y + f * (b.y - a.y), a.z + f * (b.z - a.z)};
            best = std::fmin(best, Dist(p, q));
        }
    }
    return best;
}

TEST(Polyline3d, DistanceToPointAgainstSampling) {
    const Polyline3d open(kThree, false);
    EXPECT_NEAR(open.DistanceToPoint(Point3d{0.5, 0, 2}), 2.0, 1e-15);
    // The foot on the line would lie before the first vertex, so the distance is measured to that
    // vertex: 3, 4, 5.
    EXPECT_NEAR(open.DistanceToPoint(Point3d{-3, 4, 0}), 5.0, 1e-15);
    // The closing segment counts on a closed polyline.
    const Polyline3d tri(std::vector<Point3d>{{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}, true);
    // Without the closing segment along x = 0 the nearest points would be the vertices (0, 0, 0)
    // and (0, 4, 0), at about 2.24.
    EXPECT_NEAR(tri.DistanceToPoint(Point3d{-1, 2, 0}), 1.0, 1e-15);
    std::mt19937 rng(8);
    for (bool closedFlag : {false, true}) {
        for (int i = 0; i < 6; ++i) {
            const auto v = RandomVertices(rng, 5);
            const Polyline3d poly(v, closedFlag);
            for (int j = 0; j < 5; ++j) {
                const Point3d p = RandomPoint(rng, 6.0);
                const double d = poly.DistanceToPoint(p);
                const double brute = SampledDistance(v, closedFlag, p);
                // Samples lie on the polyline, so the exact distance cannot exceed the sampled one
                // beyond rounding. The sampled one is too large by at most half a sample step,
                // length / 8000, which stays within 5e-3 for segments up to 40 long.
                EXPECT_LE(d, brute + 1e-12);
                EXPECT_GT(d, brute - 5e-3);
            }
        }
    }
}

}  // namespace
