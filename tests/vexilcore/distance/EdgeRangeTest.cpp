// The edge tests of the face-pair distance: a closest point within an edge's
// range, the bounding-sphere and carrier rejects of edges, points and
// surfaces, and one closest pair of two edges that are equally near
// everywhere.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "distance/FacePairDistance.h"
#include "geometry/BSplineCurve3d.h"
#include "geometry/Circle3d.h"
#include "geometry/Cylinder3d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/Line3d.h"
#include "geometry/Plane3d.h"
#include "geometry/Polyline3d.h"
#include "geometry/Sphere3d.h"
#include "geometry/Torus3d.h"

namespace {

constexpr double kPi = 3.141592653589793;

Point3d OnCircle(double angle, double r = 1.0, double z = 0.0) {
    return {r * std::cos(angle), r * std::sin(angle), z};
}
std::unique_ptr<Edge3d> Arc(double lo, double hi, double r = 1.0, double z = 0.0,
                            const Vector3d& n = {0, 0, 1}) {
    return std::make_unique<CircularArc3d>(Circle3d({0, 0, z}, n, {1, 0, 0}, r),
                                           ParamInterval{lo, hi});
}

struct RangeCase {
    const char* name;
    std::unique_ptr<Edge3d> (*edge)();
    Point3d p;
    bool inside;
};
void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

const RangeCase kRangeCases[] = {
    // A segment from (0,0,0) to (2,0,0): parameters [-1, 1] about its middle.
    {"SegmentInside",
     [] {
         return std::unique_ptr<Edge3d>(new Segment3d({0, 0, 0}, {2, 0, 0}));
     },
     {1.5, 0, 0},
     true},
    {"SegmentEndWithinSlack",
     [] {
         return std::unique_ptr<Edge3d>(new Segment3d({0, 0, 0}, {2, 0, 0}));
     },
     {2 + 0.5e-9, 0, 0},
     true},
    {"SegmentBeyondSlack",
     [] {
         return std::unique_ptr<Edge3d>(new Segment3d({0, 0, 0}, {2, 0, 0}));
     },
     {2 + 4e-9, 0, 0},
     false},
    {"ArcInside", [] { return Arc(0.5, 2.0); }, OnCircle(1.0), true},
    {"ArcOutside", [] { return Arc(0.5, 2.0); }, OnCircle(3.0), false},
    // A range past the period: the point's angle 0.5 is 0.5 + 2 pi there.
    {"ArcPastThePeriod", [] { return Arc(5.0, 7.0); }, OnCircle(0.5), true},
    // A range starting below zero: the point's angle 2 pi - 0.9 is -0.9 there.
    {"ArcBelowZero", [] { return Arc(-1.0, 2.0); }, OnCircle(-0.9), true},
    {"ArcBelowZeroOutside", [] { return Arc(-1.0, 2.0); }, OnCircle(-1.5), false},
    {"BSplineAlwaysPasses",
     [] { return std::unique_ptr<Edge3d>(new BSplineEdge3d()); },
     {100, 100, 100},
     true},
};

class EdgeRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(EdgeRange, PointsOnTheCurveInsideTheRange) {
    const RangeCase& c = GetParam();
    EXPECT_EQ(IsPointInEdgeRange(*c.edge(), c.p), c.inside);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EdgeRange, ::testing::ValuesIn(kRangeCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Bounding spheres: a segment (midpoint, half length), an arc of more than
// half a turn (centre, radius), a polyline (box centre, largest side).
TEST(EdgesFartherThan, SpheresApartByMoreThanTheDistance) {
    Segment3d a({0, 0, 0}, {2, 0, 0});  // ball (1,0,0), 1
    Segment3d b({5, 0, 0}, {7, 0, 0});  // ball (6,0,0), 1: centres 5 apart, 3 between
    EXPECT_TRUE(EdgesFartherThan(a, b, 2.9));
    EXPECT_FALSE(EdgesFartherThan(a, b, 3.1));
    auto arc = Arc(0, 4, 1.0, 0.0);  // ball (0,0,0), 1
    Polyline3d poly(std::vector<Point3d>{{4, 0, 0}, {6, 0, 0}, {6, 1, 0}}, false);
    // box [4,6]x[0,1]: centre (5, 0.5, 0), largest side 2; centres sqrt(25.25) apart.
    ASSERT_EQ(poly.box, nullptr);
    const double between = std::sqrt(25.25);
    EXPECT_TRUE(EdgesFartherThan(*arc, poly, between - 3 - 1e-3));
    ASSERT_NE(poly.box, nullptr) << "the box is kept in the polyline";
    EXPECT_EQ(poly.box->xmin, 4.0);
    EXPECT_EQ(poly.box->ymax, 1.0);
    EXPECT_FALSE(EdgesFartherThan(*arc, poly, between - 3 + 1e-3));
    // Pairs without the test never reject.
    Polyline3d far(std::vector<Point3d>{{100, 0, 0}, {101, 0, 0}}, false);
    EXPECT_FALSE(EdgesFartherThan(a, far, 0.0));
}

// Balls against the other edge's line or circle, and the ball on a short
// arc's chord. Each pair's distance is worked by hand: the test must say
// "farther" below it where its bound reaches, and never at or above it.
struct FartherCase {
    const char* name;
    std::unique_ptr<Edge3d> (*lower)();
    std::unique_ptr<Edge3d> (*upper)();
    double distance;  // asked
    bool farther;
};
void PrintTo(const FartherCase& c, std::ostream* os) { *os << c.name; }

std::unique_ptr<Edge3d> Seg(const Point3d& p, const Point3d& q) {
    return std::unique_ptr<Edge3d>(new Segment3d(p, q));
}
// A unit circle in z = 0 and a circle of radius 0.1 in z = 3 on its axis:
// sqrt(0.9^2 + 3^2) = 3.1321 apart. Their balls are only 1.9 apart; the
// small ball is sqrt(10) - 0.1 = 3.0623 from the unit circle.
std::unique_ptr<Edge3d> UnitCircle() { return Arc(0, 2 * kPi); }
std::unique_ptr<Edge3d> SmallCircleAbove() { return Arc(0, 2 * kPi, 0.1, 3.0); }
// A segment of length 0.2 about the centre of a quarter of the unit
// circle: 0.9 from it, all of it 0.9 from the whole circle.
std::unique_ptr<Edge3d> QuarterArc() { return Arc(0, kPi / 2); }
std::unique_ptr<Edge3d> CentreSegment() { return Seg({-0.1, 0, 0}, {0.1, 0, 0}); }
// A short upright segment at (-1, 0, 0): sqrt 2 from the quarter arc's end
// (0, 1, 0). The arc's chord ball, centre (0.5, 0.5, 0) and radius
// sqrt(0.5), lies 1.5811 - 0.7071 - 0.0005 = 0.8735 from the segment's;
// the unit circle passes through the segment.
std::unique_ptr<Edge3d> SegmentOnTheCircle() { return Seg({-1, 0, 0}, {-1, 0, 1e-3}); }
// An arc of more than half a turn through (-1, 0, 0): touching the segment.
std::unique_ptr<Edge3d> LongArc() { return Arc(0, 4); }
// An ellipse given with its first semi-axis the shorter, 1 along x and 3
// along y, as a host may give it; a short segment at y = 3.5 across its
// axis is 0.5 from its vertex (0, 3, 0). Its ball of radius 3 lies 0.5 from
// the segment's line.
std::unique_ptr<Edge3d> TallEllipse() {
    return std::make_unique<EllipticArc3d>(Ellipse3d({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1, 3),
                                           ParamInterval{0, 2 * kPi});
}
std::unique_ptr<Edge3d> SegmentOverTheTallEllipse() { return Seg({-0.1, 3.5, 0}, {0.1, 3.5, 0}); }

const FartherCase kFartherCases[] = {
    {"SmallBallFarFromTheCircle", UnitCircle, SmallCircleAbove, 3.0, true},
    {"SmallBallFarFromTheCircleNotPast", UnitCircle, SmallCircleAbove, 3.14, false},
    {"SegmentFarFromTheCircle", CentreSegment, QuarterArc, 0.89, true},
    {"SegmentFarFromTheCircleNotPast", CentreSegment, QuarterArc, 0.91, false},
    {"ChordBallOfAQuarterArc", SegmentOnTheCircle, QuarterArc, 0.8, true},
    {"ChordBallOfAQuarterArcNotPast", SegmentOnTheCircle, QuarterArc, 1.42, false},
    {"LongArcTouching", SegmentOnTheCircle, LongArc, 0.1, false},
    {"EllipseLongerAcrossItsXAxis", SegmentOverTheTallEllipse, TallEllipse, 0.45, true},
    {"EllipseLongerAcrossItsXAxisNotPast", SegmentOverTheTallEllipse, TallEllipse, 0.55, false},
};

class EdgesFartherThanBound : public ::testing::TestWithParam<FartherCase> {};

TEST_P(EdgesFartherThanBound, FartherOnlyBelowTheEdgesDistance) {
    const FartherCase& c = GetParam();
    auto lower = c.lower();
    auto upper = c.upper();
    EXPECT_EQ(EdgesFartherThan(*lower, *upper, c.distance), c.farther);
}

INSTANTIATE_TEST_SUITE_P(Carriers, EdgesFartherThanBound, ::testing::ValuesIn(kFartherCases),
                         [](const auto& row) { return std::string(row.param.name); });

// A point against an edge's ball and whole line or circle; distances by
// hand, as above.
struct PointFartherCase {
    const char* name;
    Point3d p;
    std::unique_ptr<Edge3d> (*edge)();
    double distance;  // asked
    bool farther;
};
void PrintTo(const PointFartherCase& c, std::ostream* os) { *os << c.name; }

// 1 from the origin; its ball holds the origin.
std::unique_ptr<Edge3d> SegmentAbove() { return Seg({-1, 1, 0}, {1, 1, 0}); }
std::unique_ptr<Edge3d> Spline() { return std::unique_ptr<Edge3d>(new BSplineEdge3d()); }

const PointFartherCase kPointFartherCases[] = {
    // sqrt(10) = 3.1623 from the unit circle, 2 from its ball.
    {"OnTheAxisAboveTheCircle", {0, 0, 3}, UnitCircle, 3.1, true},
    {"OnTheAxisAboveTheCircleNotPast", {0, 0, 3}, UnitCircle, 3.17, false},
    {"InsideTheSegmentsBall", {0, 0, 0}, SegmentAbove, 0.99, true},
    {"InsideTheSegmentsBallNotPast", {0, 0, 0}, SegmentAbove, 1.01, false},
    // sqrt 2 from the quarter arc, 0.8740 from its chord ball, on its circle.
    {"OnTheCircleAwayFromTheArc", {-1, 0, 0}, QuarterArc, 0.8, true},
    {"OnTheCircleAwayFromTheArcNotPast", {-1, 0, 0}, QuarterArc, 1.42, false},
    // 0.5 from the tall ellipse's vertex (0, 3, 0), on its longer axis.
    {"BeyondTheTallEllipsesVertex", {0, 3.5, 0}, TallEllipse, 0.45, true},
    {"BeyondTheTallEllipsesVertexNotPast", {0, 3.5, 0}, TallEllipse, 0.55, false},
    {"SplinesUntested", {100, 100, 100}, Spline, 0.0, false},
};

class PointFartherThanBound : public ::testing::TestWithParam<PointFartherCase> {};

TEST_P(PointFartherThanBound, FartherOnlyBelowThePointsDistance) {
    const PointFartherCase& c = GetParam();
    auto edge = c.edge();
    EXPECT_EQ(PointFartherThan(c.p, *edge, c.distance), c.farther);
}

INSTANTIATE_TEST_SUITE_P(Carriers, PointFartherThanBound, ::testing::ValuesIn(kPointFartherCases),
                         [](const auto& row) { return std::string(row.param.name); });

// A point or an edge's ball against a whole surface; distances by hand.
struct SurfaceFartherCase {
    const char* name;
    std::unique_ptr<Surface3d> (*surface)();
    Point3d p;                          // when no edge
    std::unique_ptr<Edge3d> (*edge)();  // null: the point
    double distance;                    // asked
    bool farther;
};
void PrintTo(const SurfaceFartherCase& c, std::ostream* os) { *os << c.name; }

std::unique_ptr<Surface3d> GroundPlane() {
    return std::make_unique<Plane3d>(Vector3d{0, 0, 1}, 0.0);
}
std::unique_ptr<Surface3d> UnitSphere() {
    return std::make_unique<Sphere3d>(Point3d{0, 0, 0}, 1.0);
}
std::unique_ptr<Surface3d> SphereAside() {
    return std::make_unique<Sphere3d>(Point3d{-3, 0, 0}, 1.0);
}
std::unique_ptr<Surface3d> UnitCylinder() {
    return std::make_unique<Cylinder3d>(Line3d({0, 0, 0}, {0, 0, 1}), 1.0);
}
// Spine radius 2, tube 0.5, about z.
std::unique_ptr<Surface3d> Ring() {
    return std::make_unique<Torus3d>(Point3d{0, 0, 0}, Vector3d{0, 0, 1}, 2.0, 0.5);
}
// 2 above the ground plane; its ball reaches down to 1.
std::unique_ptr<Edge3d> SegmentAloft() { return Seg({-1, 0, 2}, {1, 0, 2}); }

const SurfaceFartherCase kSurfaceFartherCases[] = {
    {"PointAbovePlane", GroundPlane, {0, 0, 2}, nullptr, 1.9, true},
    {"PointAbovePlaneNotPast", GroundPlane, {0, 0, 2}, nullptr, 2.1, false},
    // 0.75 inside the sphere.
    {"PointInsideSphere", UnitSphere, {0, 0, 0.25}, nullptr, 0.7, true},
    {"PointInsideSphereNotPast", UnitSphere, {0, 0, 0.25}, nullptr, 0.8, false},
    // 5 from the axis: 4 from the cylinder.
    {"PointOutsideCylinder", UnitCylinder, {3, 4, 7}, nullptr, 3.9, true},
    {"PointOutsideCylinderNotPast", UnitCylinder, {3, 4, 7}, nullptr, 4.1, false},
    // The torus's centre: 2 from the spine, 1.5 from the tube.
    {"PointAtTheRingsCentre", Ring, {0, 0, 0}, nullptr, 1.4, true},
    {"PointAtTheRingsCentreNotPast", Ring, {0, 0, 0}, nullptr, 1.6, false},
    {"SegmentAbovePlane", GroundPlane, {}, SegmentAloft, 0.9, true},
    {"SegmentAbovePlaneNotPast", GroundPlane, {}, SegmentAloft, 2.1, false},
    // The unit circle inside the ring: 1 from the spine, 0.5 from the tube.
    {"CircleInsideTheRing", Ring, {}, UnitCircle, 0.45, true},
    {"CircleInsideTheRingNotPast", Ring, {}, UnitCircle, 0.55, false},
    // The quarter arc's end (0, 1, 0) is sqrt(10) - 1 = 2.1623 from the
    // sphere; its chord ball sqrt(12.5) - 1 - sqrt(0.5) = 1.8284.
    {"QuarterArcBesideSphere", SphereAside, {}, QuarterArc, 1.8, true},
    {"QuarterArcBesideSphereNotPast", SphereAside, {}, QuarterArc, 2.17, false},
    {"SplinesUntested", GroundPlane, {}, Spline, 0.0, false},
};

class SurfaceFartherThanBound : public ::testing::TestWithParam<SurfaceFartherCase> {};

TEST_P(SurfaceFartherThanBound, FartherOnlyBelowTheSurfacesDistance) {
    const SurfaceFartherCase& c = GetParam();
    auto surface = c.surface();
    if (!c.edge) {
        EXPECT_EQ(PointFartherThan(c.p, *surface, c.distance), c.farther);
        return;
    }
    auto edge = c.edge();
    EXPECT_EQ(EdgeFartherThan(*edge, *surface, c.distance), c.farther);
}

INSTANTIATE_TEST_SUITE_P(Surfaces, SurfaceFartherThanBound,
                         ::testing::ValuesIn(kSurfaceFartherCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Parallel segments: the middle of the common stretch and its foot.
TEST(EdgeOverlapClosestPair, ParallelSegmentsShareAStretch) {
    Segment3d a({0, 0, 0}, {4, 0, 0});
    Segment3d b({3, 1, 0}, {6, 1, 0});
    Point3d p, q;
    ASSERT_TRUE(EdgeOverlapClosestPair(a, b, p, q));
    EXPECT_NEAR(p.x, 3.5, 1e-12);
    EXPECT_NEAR(p.y, 0.0, 1e-12);
    EXPECT_NEAR(q.x, 3.5, 1e-12);
    EXPECT_NEAR(q.y, 1.0, 1e-12);
    Segment3d c({5, 1, 0}, {6, 1, 0});
    EXPECT_FALSE(EdgeOverlapClosestPair(a, c, p, q));
}

// Coaxial arcs: the middle of the common angles, radially across.
struct ArcPairCase {
    const char* name;
    double lo1, hi1, lo2, hi2;
    bool flipped;  // the second arc's normal opposite
    bool found;
    double angle;  // of the pair, when found
};
void PrintTo(const ArcPairCase& c, std::ostream* os) { *os << c.name; }

const ArcPairCase kArcPairs[] = {
    {"Overlapping", 0.0, 2.0, 1.0, 3.0, false, true, 1.5},
    {"Apart", 0.0, 1.0, 2.0, 3.0, false, false, 0.0},
    // Seen from below, the second arc covers angles -2.5 to -1 of the first.
    {"OppositeNormals", 3.5, 5.5, 1.0, 2.5, true, true, 2 * kPi - 1.75},
};

class ArcPairs : public ::testing::TestWithParam<ArcPairCase> {};

TEST_P(ArcPairs, CommonAnglesGiveThePair) {
    const ArcPairCase& c = GetParam();
    auto a = Arc(c.lo1, c.hi1, 1.0, 0.0);
    auto b = c.flipped ? std::unique_ptr<Edge3d>(new CircularArc3d(
                             Circle3d({0, 0, 1}, {0, 0, -1}, {1, 0, 0}, 2.0), {c.lo2, c.hi2}))
                       : Arc(c.lo2, c.hi2, 2.0, 1.0);
    Point3d p, q;
    ASSERT_EQ(EdgeOverlapClosestPair(*a, *b, p, q), c.found);
    if (!c.found) return;
    const Point3d wantP = OnCircle(c.angle), wantQ = OnCircle(c.angle, 2.0, 1.0);
    EXPECT_NEAR(p.x, wantP.x, 1e-9);
    EXPECT_NEAR(p.y, wantP.y, 1e-9);
    EXPECT_NEAR(q.x, wantQ.x, 1e-9);
    EXPECT_NEAR(q.y, wantQ.y, 1e-9);
    EXPECT_NEAR(q.z, 1.0, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Coaxial, ArcPairs, ::testing::ValuesIn(kArcPairs),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
