// An extruded ellipse resting with the rim of its top cap on a cylinder's
// side, a frustum's side or a bore's wall, tilted so that the cap's plane
// cuts the other surface in an ellipse tangent to the rim; or across a
// cone's base rim, the cap's plane cutting the cone in a hyperbola. The rim point's
// normal cone (spanned by the band's and the cap's normals) holds the
// contact normal, so a plane through the contact separates the two convex
// parts (and the extrusion stays within the bore's radius): the clearance
// is the offset along that normal, a crossing by as much for negative
// offsets. A dense sampling of the extrusion's surface checks the
// construction. Apart by 3 to 1000 tolerances, crossing by as much and
// touching exactly, at scales 1e-3, 1 and 1e4 and offsets 0 and 1e6, in
// both touching modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "AnalyticParts.h"
#include "TolerancedPair.h"

namespace {

using namespace analytic;
using analytictest::Built;
using analytictest::Facing;
using analytictest::Site;

// The extrusion of the ellipse (kA cos t, kB sin t) from z = 0 to kHeight;
// the point of its top rim at profile angle t, its normal the band's
// normal (kB cos t, kA sin t, 0) turned by tilt towards the cap's +z.
constexpr double kA = 0.4, kB = 0.25, kHeight = 0.7;
Part Extrusion() { return Extruded(EllipseProfile(kA, kB), kHeight, kA); }
Site RimSite(double t, double tilt) {
    const V3 band = Unit(V3{kB * std::cos(t), kA * std::sin(t), 0});
    return {{kA * std::cos(t), kB * std::sin(t), kHeight},
            std::cos(tilt) * band + std::sin(tilt) * V3{0, 0, 1}};
}

// The partners, each with its site and the signed clearance of a point
// (in the partner's frame) from its solid.
constexpr double kCylR = 0.3;
Part Cylinder() { return CappedCylinder(kCylR, -1, 1); }
const Site kCylinderSite{{kCylR * std::cos(0.4), kCylR * std::sin(0.4), 0.1},
                         {std::cos(0.4), std::sin(0.4), 0}};
double CylinderClearance(const V3& q) { return std::hypot(q[0], q[1]) - kCylR; }

// The frustum's side runs from radius 0.4 at z = -0.5 to 1.2 at z = 0.5:
// radius 0.8 + 0.8 z, slant normal (1, 0, -0.8) / |.|.
Part Frustum() { return ConeFrustum(0.4, 1.2, -0.5, 0.5); }
const Site kFrustumSite{{0.8, 0, 0}, Unit(V3{1, 0, -0.8})};
double FrustumClearance(const V3& q) {
    return (std::hypot(q[0], q[1]) - (0.8 + 0.8 * q[2])) / std::sqrt(1.64);
}

// A block with a bore of radius 1.5 along z through z in [-0.5, 0.5]; the
// wall's outward normal (out of the material) points to the axis.
constexpr double kBoreR = 1.5;
Part Bore() { return PlateWithHole(3, kBoreR, -0.5, 0.5); }
const Site kBoreSite{{kBoreR * std::cos(2.1), kBoreR * std::sin(2.1), 0.05},
                     {-std::cos(2.1), -std::sin(2.1), 0}};
double BoreClearance(const V3& q) { return kBoreR - std::hypot(q[0], q[1]); }

// A cone with its apex at z = -0.5 and radius 0.6 at z = 0.5: radius
// 0.6 (z + 0.5), slant normal (1, 0, -0.6) / |.|, half angle atan 0.6.
Part Cone() { return CappedCone(0.6, -0.5, 0.5); }
// Its base rim point (0.6, 0, 0.5), the normal halfway between the side's
// and the base's. The clearance is the signed distance, in the plane
// through the axis, from (rho, z) to the triangle the cone turns about it.
const Site kConeRimSite{{0.6, 0, 0.5}, Unit(Unit(V3{1, 0, -0.6}) + V3{0, 0, 1})};
double ConeClearance(const V3& q) {
    const double r = std::hypot(q[0], q[1]), z = q[2];
    const double corners[3][2] = {{0, -0.5}, {0.6, 0.5}, {0, 0.5}};
    double nearest = HUGE_VAL, inside = -HUGE_VAL;
    for (int i = 0; i < 3; ++i) {
        const double* a = corners[i];
        const double* b = corners[(i + 1) % 3];
        const double ex = b[0] - a[0], ez = b[1] - a[1], len = std::hypot(ex, ez);
        const double u = std::clamp(((r - a[0]) * ex + (z - a[1]) * ez) / (len * len), 0.0, 1.0);
        nearest = std::min(nearest, std::hypot(r - a[0] - u * ex, z - a[1] - u * ez));
        // The outward side of the counter-clockwise edge is its right.
        inside = std::max(inside, ((r - a[0]) * ez - (z - a[1]) * ex) / len);
    }
    return inside > 0 ? nearest : inside;
}

struct Row {
    const char* name;
    Built (*make)(double s);
    double (*clearance)(const V3& q);
    // The partner's half angle where the cap's plane must cut it in a
    // hyperbola (its axis nearer the plane than that), else 0.
    double hyperbolaBelow = 0.0;
};

const Row kRows[] = {
    {"rim_on_cylinder",
     [](double s) {
         return Built{Extrusion(), Cylinder(), Facing(kCylinderSite, RimSite(0.3, 0.7), s, 0.9)};
     },
     CylinderClearance},
    {"rim_on_frustum",
     [](double s) {
         return Built{Extrusion(), Frustum(), Facing(kFrustumSite, RimSite(2.2, 0.5), s, 0.4)};
     },
     FrustumClearance},
    {"rim_in_bore",
     [](double s) {
         return Built{Extrusion(), Bore(), Facing(kBoreSite, RimSite(0.1, 0.6), s, 1.1)};
     },
     BoreClearance},
    // Nearly along the band's normal: the cap's plane cuts the other
    // surface steeply.
    {"rim_on_cylinder_steep",
     [](double s) {
         return Built{Extrusion(), Cylinder(), Facing(kCylinderSite, RimSite(4.0, 0.15), s, 2.0)};
     },
     CylinderClearance},
};

// The cone's base rim across the cap's rim, skew: a plane through the
// contact separates them too (each normal lies in its rim's normal cone),
// and the cap's plane cuts the cone in a hyperbola (which the face test
// samples) passing where the two rims pass each other. Touching and apart
// (two rims' wedges moved into each other along the normal cross less
// deep than the move, by the wedges' angles).
constexpr double kRimAcrossAt = 0.3;  // the cap's rim point's profile angle
const Row kRimAcrossRows[] = {
    {"rim_across_cone_rim",
     [](double s) {
         return Built{Extrusion(), Cone(), Facing(kConeRimSite, RimSite(kRimAcrossAt, 0.4), s, 0.5)};
     },
     ConeClearance, std::atan(0.6)},
    {"rim_across_cone_rim_steep",
     [](double s) {
         return Built{Extrusion(), Cone(), Facing(kConeRimSite, RimSite(kRimAcrossAt, 0.8), s, 1.5)};
     },
     ConeClearance, std::atan(0.6)},
};

// x in the frame of the partner placed by p: R^T (x - t).
V3 InPartnerFrame(const Pose& p, const V3& x) {
    const V3 d = x - p.t;
    V3 q;
    for (int i = 0; i < 3; ++i)
        q[size_t(i)] = p.R[size_t(i)] * d[0] + p.R[size_t(3 + i)] * d[1] + p.R[size_t(6 + i)] * d[2];
    return q;
}

// The least clearance from the partner's solid over a dense sampling of
// the extrusion's band and top cap, the construction's pose of the partner
// inverted onto the samples.
double LeastClearance(const Row& row, double s) {
    const Built b = row.make(s);
    const Pose& p = b.local;
    double least = HUGE_VAL;
    const auto visit = [&](const V3& x) { least = std::min(least, row.clearance(InPartnerFrame(p, x))); };
    constexpr int kRound = 2000, kUp = 200, kIn = 100;
    for (int i = 0; i < kRound; ++i) {
        const double t = kTwoPi * i / kRound;
        const V3 rim{kA * std::cos(t), kB * std::sin(t), 0};
        for (int j = 0; j <= kUp; ++j) visit(rim + V3{0, 0, kHeight * j / kUp});
        for (int j = 0; j < kIn; ++j) visit((double(j) / kIn) * rim + V3{0, 0, kHeight});
    }
    return least;
}

TEST(CapRimContactConstruction, TheRimPointIsTheNearest) {
    for (const Row& row : kRows)
        for (double s : {0.0, 0.01, -0.01}) {
            // At unit size, by the sampling's spacing (2e-3 around the rim)
            // squared over the curvatures: the sampled least lies within
            // 1e-5 above the constructed clearance, never below it.
            const double least = LeastClearance(row, s);
            EXPECT_GE(least, s - 1e-12) << row.name << " at " << s;
            EXPECT_LE(least, s + 1e-5) << row.name << " at " << s;
        }
}

TEST(CapRimContactConstruction, RimsAcrossMeetAtTheirPointsAlone) {
    for (const Row& row : kRimAcrossRows) {
        // The cap's plane z = kHeight against the cone's axis, the third
        // column of its rotation: a plane at an angle to the axis below the
        // half angle cuts both nappes.
        const Built b = row.make(0.0);
        EXPECT_LT(std::fabs(b.local.R[8]), std::sin(row.hyperbolaBelow)) << row.name;
        for (double s : {0.0, 0.01}) {
            // No sample nearer than the offset; the rim point itself at it
            // (the samples' least lies above it by their spacing times the
            // rims' angle).
            EXPECT_GE(LeastClearance(row, s), s - 1e-12) << row.name << " at " << s;
            const Built at = row.make(s);
            const V3 p = InPartnerFrame(at.local, RimSite(kRimAcrossAt, 0.0).point);
            EXPECT_NEAR(row.clearance(p), s, 1e-12) << row.name << " at " << s;
        }
    }
}

using Case = analytictest::SeparationCase<Row>;

class CapRimContactTable : public ::testing::TestWithParam<Case> {};

TEST_P(CapRimContactTable, AnswersTheConstruction) {
    analytictest::ScaledCase c(GetParam());
    analytictest::ExpectSeparation(c.pair, GetParam().multiple, c.tolerance, c.at);
}

INSTANTIATE_TEST_SUITE_P(Pairs, CapRimContactTable,
                         ::testing::ValuesIn(analytictest::TableCases(kRows)),
                         analytictest::SeparationName<Row>);
INSTANTIATE_TEST_SUITE_P(RimsAcross, CapRimContactTable,
                         ::testing::ValuesIn(analytictest::TableCases(kRimAcrossRows,
                                                                      {0.0, 3.0, 10.0, 1000.0})),
                         analytictest::SeparationName<Row>);

}  // namespace
