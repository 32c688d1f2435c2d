// Extruded bands (an ellipse of semi-axes 0.4 and 0.25, a rounded-square
// B-spline of size 0.5) met at a corner where a cap's rim joins the side:
// a cone's apex pushed into the corner, and a capped cylinder's rim crossing
// the band's rim skew to it (edge against edge). Apart by 3 to 1000
// tolerances, crossing by as much and touching exactly, at scales 1e-3, 1
// and 1e4 (tolerance 1e-9 times the scale), at the origin and far from it,
// in both touching modes. Where they cross only a small piece of each part
// lies in the other, inside the wedge between the band's side and its cap
// (and between the cylinder's side and its cap): next to both rims.
//
// Each construction takes the band's rim point P at profile parameter u,
// with the side's outward normal m and the cap's outward normal c there,
// and a direction n = cos(beta) m + sin(beta) c strictly between them: the
// band's only point farthest along n is P. The other part is placed with
// its only point farthest along -n (the apex, or a rim point of the
// cylinder whose own normals span -n) at P + s n: the parts lie s apart
// across the plane through P normal to n, touch at s = 0, and for s < 0
// that point lies inside the band, |s| min(cos beta, sin beta) deep at
// first order (the band's side curves away from its tangent plane by the
// square of the way).
#include <gtest/gtest.h>

#include <cmath>

#include "AnalyticParts.h"
#include "TolerancedPair.h"

namespace {

using namespace analytic;
using analytictest::Built;
using analytictest::FromColumns;

constexpr double kA = 0.4, kB = 0.25, kEllipseHeight = 0.7;
constexpr double kSquare = 0.5, kSplineHeight = 0.6;

enum class Profile { kEllipse, kSpline };
enum class Cap { kBottom, kTop };

Curve ProfileCurve(Profile p) {
    return p == Profile::kEllipse ? EllipseProfile(kA, kB) : BSplineProfile(kSquare);
}
double Height(Profile p) { return p == Profile::kEllipse ? kEllipseHeight : kSplineHeight; }
Part Band(Profile p) {
    return Extruded(ProfileCurve(p), Height(p), p == Profile::kEllipse ? kA : kSquare);
}

// The rim point of the cap at profile parameter u, the side's outward unit
// normal and the cap's. Both profiles run counter-clockwise about z; the
// normal is the tangent (by a central difference of the profile, which
// only tilts the construction's n by its rounding) turned by -90 degrees.
struct Corner {
    V3 p, m, c;
};
Corner BandCorner(Profile prof, double u, Cap cap) {
    const Curve curve = ProfileCurve(prof);
    constexpr double h = 1e-6;
    const V3 tangent = Unit(curve.At(u + h) - curve.At(u - h));
    const V3 m = Unit(Cross(tangent, V3{0, 0, 1}));
    const double z = cap == Cap::kTop ? Height(prof) : 0.0;
    return {curve.At(u) + V3{0, 0, z}, m, V3{0, 0, cap == Cap::kTop ? 1.0 : -1.0}};
}

V3 Between(const Corner& k, double beta) { return std::cos(beta) * k.m + std::sin(beta) * k.c; }

// The pose with columns (x, y, x cross y) putting point q of its part at t.
Pose Placing(const V3& x, const V3& y, const V3& q, const V3& t) {
    Pose p = FromColumns(x, y, Cross(x, y), {0, 0, 0});
    p.t = t - p(q);
    return p;
}

// A cone of half angle atan 0.3, apex at its origin and axis along z, its
// axis along n (less than 90 degrees less the half angle from m and c, so
// that the cone keeps outside both the cap's plane and the side's tangent
// plane but for the apex).
Built ApexInCorner(Profile prof, double u, Cap cap, double beta, double s) {
    const Corner k = BandCorner(prof, u, cap);
    const V3 n = Between(k, beta);
    const V3 rim = Cross(k.c, k.m);  // the rim's tangent, normal to n
    // The cone's z onto n, its x onto the rim's tangent.
    Pose p = FromColumns(rim, Cross(n, rim), n, {0, 0, 0});
    p.t = k.p + s * n;
    return Built{Band(prof), CappedCone(0.3, 0.0, 1.0), p};
}

// A capped cylinder of radius 0.3 from z = -0.4 to 0, its top rim point
// (0.3, 0, 0) on the band's rim point: the cylinder's rim tangent turned
// by psi about n from the band's, its radial and axis directions spanning
// -n as cos(gamma) radial + sin(gamma) axis.
Built RimAcrossRim(Profile prof, double u, Cap cap, double beta, double psi, double gamma,
                   double s) {
    const Corner k = BandCorner(prof, u, cap);
    const V3 n = Between(k, beta);
    const V3 rim = Cross(k.c, k.m);
    const V3 tc = std::cos(psi) * rim + std::sin(psi) * Cross(n, rim);
    const V3 w = Cross(n, tc);
    const V3 radial = (-std::cos(gamma)) * n + std::sin(gamma) * w;
    return Built{Band(prof), CappedCylinder(0.3, -0.4, 0.0),
                 Placing(radial, tc, {0.3, 0, 0}, k.p + s * n)};
}

struct Row {
    const char* name;
    Built (*make)(double s);
};

const Row kRows[] = {
    {"ApexInEllipseCorner",
     [](double s) { return ApexInCorner(Profile::kEllipse, 1.1, Cap::kBottom, 0.785, s); }},
    {"SteepApexInEllipseCorner",
     [](double s) { return ApexInCorner(Profile::kEllipse, 3.5, Cap::kBottom, 1.0, s); }},
    {"ApexInSplineCorner",
     [](double s) { return ApexInCorner(Profile::kSpline, 0.0476, Cap::kTop, 1.0, s); }},
    {"CylinderRimAcrossSplineRim",
     [](double s) { return RimAcrossRim(Profile::kSpline, 0.32, Cap::kTop, 0.9, 1.0, 0.9, s); }},
    {"TurnedCylinderRimAcrossSplineRim",
     [](double s) { return RimAcrossRim(Profile::kSpline, 0.11, Cap::kTop, 0.9, -0.8, 0.9, s); }},
};

using Case = analytictest::SeparationCase<Row>;
class BandCornerCrossingTable : public ::testing::TestWithParam<Case> {};

// Collisions in both modes, and the distance within one tolerance of the
// construction's (an extrusion's distance is still polished from its mesh,
// and lands a tenth of a tolerance below the truth in some builds).
TEST_P(BandCornerCrossingTable, AnswersTheConstruction) {
    const double multiple = GetParam().multiple;
    analytictest::ScaledCase c(GetParam());
    analytictest::ExpectCollisions(c.pair, multiple);
    const double d = c.pair.Distance();
    if (multiple <= 0) {
        EXPECT_GE(d, 0.0);
        EXPECT_LE(d, multiple < 0 ? 0.0 : c.tolerance);
    } else {
        EXPECT_NEAR(d, multiple * c.tolerance, c.tolerance);
    }
}

INSTANTIATE_TEST_SUITE_P(Pairs, BandCornerCrossingTable,
                         ::testing::ValuesIn(analytictest::TableCases(kRows)),
                         analytictest::SeparationName<Row>);

// A box of half extents 0.3, 0.2 and 0.25 meeting a band (the elliptic one
// unless a row says) at one point of its own: a corner (the box's only point farthest along any
// direction k inside the corner's octant of normals), a point of an edge
// (k in the quarter of normals of the edge, the edge across n) or a point of
// a face (k its normal). The box is placed by turning k onto -n and spun
// about n by spin, its point at P + s n: for s < 0 that point lies inside
// the band, at a rim point P about |s| min(cos beta, sin beta) deep and on
// the side (beta 0, P at height z) |s| deep at first order; a face put on a
// rim point takes that point of the band |s| deep into the box.
constexpr double kBoxX = 0.3, kBoxY = 0.2, kBoxZ = 0.25;

Built BoxAt(const Corner& k, double beta, const V3& point, const V3& normal, double spin, double s,
            Profile prof = Profile::kEllipse) {
    const analytictest::Site box{point, Unit(normal)}, at{k.p, Between(k, beta)};
    return Built{Band(prof), Box(kBoxX, kBoxY, kBoxZ), analytictest::Facing(box, at, s, spin)};
}
Corner SideAt(double u, double z) {
    Corner k = BandCorner(Profile::kEllipse, u, Cap::kBottom);
    k.p = k.p + V3{0, 0, z};
    return k;
}
const V3 kBoxCorner{kBoxX, kBoxY, kBoxZ};
// A point of the edge along x at y = kBoxY, z = kBoxZ, off its middle, and
// one of the face z = kBoxZ, well inside it.
const V3 kOnBoxEdge{0.4 * kBoxX, kBoxY, kBoxZ};
const V3 kOnBoxFace{-0.3 * kBoxX, 0.2 * kBoxY, kBoxZ};

const Row kBoxRows[] = {
    {"BoxCornerInEllipseCorner",
     [](double s) {
         return BoxAt(BandCorner(Profile::kEllipse, 1.1, Cap::kBottom), 0.785, kBoxCorner,
                      {1, 0.6, 1.4}, 0.4, s);
     }},
    {"SteepBoxCornerInEllipseTopCorner",
     [](double s) {
         return BoxAt(BandCorner(Profile::kEllipse, 3.5, Cap::kTop), 1.0, kBoxCorner, {0.5, 1, 0.8},
                      2.0, s);
     }},
    {"BoxEdgeAcrossEllipseRim",
     [](double s) {
         return BoxAt(BandCorner(Profile::kEllipse, 4.4, Cap::kBottom), 0.6, kOnBoxEdge,
                      {0, std::cos(0.9), std::sin(0.9)}, 0.7, s);
     }},
    {"BoxFaceOnEllipseRim",
     [](double s) {
         return BoxAt(BandCorner(Profile::kEllipse, 2.2, Cap::kTop), 0.8, kOnBoxFace, {0, 0, 1},
                      0.3, s);
     }},
    {"BoxCornerInSplineCorner",
     [](double s) {
         return BoxAt(BandCorner(Profile::kSpline, 0.32, Cap::kTop), 0.9, kBoxCorner, {1, 0.6, 1.4},
                      0.4, s, Profile::kSpline);
     }},
    {"BoxCornerInSplineBottomCorner",
     [](double s) {
         return BoxAt(BandCorner(Profile::kSpline, 0.11, Cap::kBottom), 0.7, kBoxCorner,
                      {0.5, 1, 0.8}, 2.0, s, Profile::kSpline);
     }},
    {"BoxCornerIntoEllipseSide",
     [](double s) {
         return BoxAt(SideAt(0.5, 0.35), 0.0, kBoxCorner, {1.2, 0.8, 1}, 1.3, s);
     }},
    {"BoxEdgeIntoEllipseSide",
     [](double s) {
         return BoxAt(SideAt(5.5, 0.3), 0.0, kOnBoxEdge, {0, std::cos(0.5), std::sin(0.5)}, 0.9, s);
     }},
};

class BoxAtBandTable : public ::testing::TestWithParam<Case> {};

// Collisions in both modes, at gaps and depths of a few tolerances too.
TEST_P(BoxAtBandTable, CollidesAsTheConstruction) {
    analytictest::ScaledCase c(GetParam());
    analytictest::ExpectCollisions(c.pair, GetParam().multiple);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, BoxAtBandTable,
    ::testing::ValuesIn(analytictest::TableCases(kBoxRows, {0.0, 2.5, 3.0, 10.0, 1000.0, -2.5, -3.0,
                                                            -5.0, -10.0, -1000.0})),
    analytictest::SeparationName<Row>);

// A capped cylinder of radius 0.2 from z = -0.5 to 0.5 whose side touches
// the band's side at height z and profile parameter u, its axis in the
// side's tangent plane there, turned by theta from the band's rulings
// (nearly along them: too near to take each ruling's closed form). The
// tangent plane separates the two convex parts and each meets it only at
// the contact (the band curves away across its rulings, the cylinder
// across its axis), so they lie s apart when the cylinder moves by s along
// the side's normal, and cross |s| deep for s < 0.
Built TubeAlongSide(Profile prof, double u, double z, double theta, double s) {
    const Corner k = BandCorner(prof, u, Cap::kBottom);
    const V3 rim = Cross(k.c, k.m);
    const V3 axis = std::cos(theta) * V3{0, 0, 1} + std::sin(theta) * rim;
    return Built{Band(prof), CappedCylinder(0.2, -0.5, 0.5),
                 Placing((-1.0) * k.m, Cross(axis, (-1.0) * k.m), {0.2, 0, 0},
                         k.p + V3{0, 0, z} + s * k.m)};
}

const Row kTubeRows[] = {
    {"TubeAlongEllipseSide",
     [](double s) { return TubeAlongSide(Profile::kEllipse, 0.9, 0.35, 0.015, s); }},
    {"TubeAlongSplineSide",
     [](double s) { return TubeAlongSide(Profile::kSpline, 0.3, 0.3, 0.03, s); }},
};

class NearParallelTubeTable : public ::testing::TestWithParam<Case> {};

// Collisions only: the distance of such a pair is still measured on the
// meshes (and can land on another minimum).
TEST_P(NearParallelTubeTable, CollidesAsTheConstruction) {
    analytictest::ScaledCase c(GetParam());
    analytictest::ExpectCollisions(c.pair, GetParam().multiple);
}

INSTANTIATE_TEST_SUITE_P(Pairs, NearParallelTubeTable,
                         ::testing::ValuesIn(analytictest::TableCases(kTubeRows)),
                         analytictest::SeparationName<Row>);

// The constructions' claim: at s = 0 the parts meet across the plane normal
// to n without passing it, on their own patches densely sampled (the
// samples of both come within the sampling's spacing of the plane, none
// beyond it).
template <size_t N>
void ExpectMeetAcrossOnePlane(const Row (&rows)[N]) {
    for (const Row& row : rows) {
        const Built b = row.make(0.0);
        // n is the way the construction moves the other part per unit of s.
        const Built moved = row.make(1.0);
        const V3 n = moved.local.t - b.local.t;
        ASSERT_NEAR(Dot(n, n), 1.0, 1e-12) << row.name;
        double bandMax = -HUGE_VAL, otherMin = HUGE_VAL;
        for (const Part* part : {&b.a, &b.b})
            for (const Face& f : part->faces)
                for (int i = 0; i <= 300; ++i)
                    for (int j = 0; j <= 300; ++j) {
                        const V3 q = f.at(f.u0 + (f.u1 - f.u0) * i / 300.0,
                                          f.v0 + (f.v1 - f.v0) * j / 300.0);
                        if (part == &b.a)
                            bandMax = std::max(bandMax, Dot(q, n));
                        else
                            otherMin = std::min(otherMin, Dot(b.local(q), n));
                    }
        EXPECT_LE(bandMax, otherMin + 1e-12) << row.name;
        EXPECT_GE(bandMax, otherMin - 1e-3) << row.name;
    }
}

TEST(BandCornerCrossing, ConstructionsMeetAcrossOnePlane) {
    ExpectMeetAcrossOnePlane(kRows);
    ExpectMeetAcrossOnePlane(kTubeRows);
    ExpectMeetAcrossOnePlane(kBoxRows);
}

}  // namespace
