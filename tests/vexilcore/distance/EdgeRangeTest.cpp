// The edge tests of the face-pair distance: a closest point within an edge's
// range, the bounding-sphere reject, and one closest pair of two edges that
// are equally near everywhere.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "distance/FacePairDistance.h"
#include "geometry/BSplineCurve3d.h"
#include "geometry/Circle3d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/Line3d.h"
#include "geometry/Polyline3d.h"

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

// Bounding spheres: a segment (midpoint, half length), an arc (centre,
// radius), a polyline (box centre, largest side).
TEST(EdgesFartherThan, SpheresApartByMoreThanTheDistance) {
    Segment3d a({0, 0, 0}, {2, 0, 0});  // ball (1,0,0), 1
    Segment3d b({0, 5, 0}, {2, 5, 0});  // ball (1,5,0), 1: centres 5 apart
    EXPECT_TRUE(EdgesFartherThan(a, b, 2.9));
    EXPECT_FALSE(EdgesFartherThan(a, b, 3.1));
    auto arc = Arc(0, 1, 1.0, 0.0);  // ball (0,0,0), 1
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
