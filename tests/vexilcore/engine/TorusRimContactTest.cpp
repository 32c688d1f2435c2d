// A torus patch's rim (the parallel v = 0, the circle of radius R + r about
// the axis) against other parts where the contact lies near one end of the
// rim's arc, within a step of any sampling of the arc.
//
// In a bore: the rim inside the bore's wall, tangent to it at angle u* of
// the torus: the bore's axis at -(bore radius - R - r - s) along the
// direction of u*, so that the clearance is s (every other point of the
// patch lies nearer the axis).
//
// By a box's edge: the box's vertical edge at (R + r + g) along angle
// U + e, just past the rim's end at U, the box's two faces there at 45
// degrees either side of that direction: the nearest pair is the rim's end
// and the edge, sqrt((R + r + g)^2 + (R + r)^2 - 2 (R + r)(R + r + g) cos e)
// apart (or, once (R + r) e exceeds g, (g + (R + r) e) / sqrt 2 from the
// face on the end's side), while the whole circle comes g close at U + e,
// off the patch.
//
// Apart by 3 to 1000 tolerances, crossing by as much and touching exactly,
// at scales 1e-3, 1 and 1e4 and offsets 0 and 1e6, in both touching modes;
// the distance's points checked on their parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "AnalyticParts.h"
#include "TolerancedPair.h"

namespace {

using namespace analytic;
using analytictest::Built;
using analytictest::FromColumns;

constexpr double kR = 1.2, kr = 0.3, kRim = kR + kr;
constexpr double kU = 2.0, kV = 1.2;
Part Patch() { return TorusPatch(kR, kr, 0, kU, 0, kV); }

constexpr double kBoreR = 2.2;
Part Bore() { return PlateWithHole(3, kBoreR, -0.5, 0.5); }

struct BoreRow {
    const char* name;
    double at;  // u* of the tangent point
    Built make(double s) const {
        const V3 n{std::cos(at), std::sin(at), 0};
        return Built{Patch(), Bore(),
                     FromColumns({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, (kRim + s - kBoreR) * n)};
    }
};

const BoreRow kBoreRows[] = {
    {"rim_mid_arc", 0.9},
    // Within a thirtieth of one of 64 steps of the arc's ends.
    {"rim_near_end", kU*(1 - 1.0 / 2000)},
    {"rim_near_start", kU / 2000},
};

class TorusRimInBore : public ::testing::TestWithParam<analytictest::SeparationCase<BoreRow>> {};

TEST_P(TorusRimInBore, AnswersTheConstruction) {
    analytictest::ScaledCase c(GetParam());
    analytictest::ExpectSeparation(c.pair, GetParam().multiple, c.tolerance, c.at);
}

std::string BoreName(const ::testing::TestParamInfo<analytictest::SeparationCase<BoreRow>>& info) {
    return analytictest::SeparationName<BoreRow>(info);
}

INSTANTIATE_TEST_SUITE_P(Pairs, TorusRimInBore,
                         ::testing::ValuesIn(analytictest::TableCases(kBoreRows)), BoreName);

// ------------------------------------------------- the rim's end by an edge

constexpr double kHalf = 0.3;  // the box's half sides
Part Block() { return analytic::Box(kHalf, kHalf, 0.5); }

struct EdgeRow {
    const char* name;
    double past;  // e, in tolerances of arc length on the rim
    // The box's pose: its corner edge (-h, -h, z) onto the vertical line at
    // (R + r + g) along U + e, its diagonal (1, 1) along that direction.
    Pose BoxPose(double g) const {
        const double e = past * analytictest::kUnitTolerance / kRim;
        const double turn = kU + e - kPi / 4;
        const V3 x{std::cos(turn), std::sin(turn), 0}, y{-std::sin(turn), std::cos(turn), 0};
        const V3 line = (kRim + g) * V3{std::cos(kU + e), std::sin(kU + e), 0};
        return FromColumns(x, y, {0, 0, 1}, line + kHalf * x + kHalf * y);
    }
    // The rim's end from the box: from its edge, or from the face on the
    // end's side once the end lies beyond that face's plane through the edge.
    double Truth(double g) const;
};

const EdgeRow kEdgeRows[] = {
    {"edge_at_rim_end", 0.0},
    // Past the end by more than the tolerance, but within the slack a
    // closest point of the whole circle is granted on its edge.
    {"edge_just_past_rim_end", 1.2},
    {"edge_past_rim_end", 40.0},
};

// How far q (in the patch's frame) lies from the patch: the point of the
// patch at q's torus angles held in their ranges.
double OffPatch(const V3& q) {
    const double u = std::atan2(q[1], q[0]);
    const double rho = std::hypot(q[0], q[1]);
    const double v = std::atan2(q[2], rho - kR);
    const double uc = std::clamp(u, 0.0, kU), vc = std::clamp(v, 0.0, kV);
    const double rc = kR + kr * std::cos(vc);
    return Norm(q - V3{rc * std::cos(uc), rc * std::sin(uc), kr * std::sin(vc)});
}

// How far q (in the box's frame) lies outside the box.
double OffBox(const V3& q) {
    const double dx = std::max(0.0, std::fabs(q[0]) - kHalf);
    const double dy = std::max(0.0, std::fabs(q[1]) - kHalf);
    const double dz = std::max(0.0, std::fabs(q[2]) - 0.5);
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// A world point back in a pose's frame (in its own units).
V3 Into(const Pose& p, const double w[3]) {
    const V3 d = V3{w[0], w[1], w[2]} - p.t;
    V3 q;
    for (int i = 0; i < 3; ++i)
        q[size_t(i)] =
            (p.R[size_t(i)] * d[0] + p.R[size_t(3 + i)] * d[1] + p.R[size_t(6 + i)] * d[2]) / p.s;
    return q;
}

double EdgeRow::Truth(double g) const {
    const double e[3] = {kRim * std::cos(kU), kRim * std::sin(kU), 0};
    return OffBox(Into(BoxPose(g), e));
}

TEST(TorusRimEndConstruction, TheRimEndIsTheNearest) {
    // A dense sampling of the patch against the box, at unit size: the
    // least lies within the sampling's reach above the closed form.
    for (const EdgeRow& row : kEdgeRows)
        for (const double g : {3e-9, 1e-3, 1e-2}) {
            const Pose box = row.BoxPose(g);
            double least = HUGE_VAL;
            constexpr int kN = 4000, kM = 400;
            for (int i = 0; i <= kN; ++i)
                for (int j = 0; j <= kM; ++j) {
                    const double u = kU * (1 - 0.05 * i / kN), v = kV * j / kM * 0.05;
                    const double rho = kR + kr * std::cos(v);
                    const V3 p{rho * std::cos(u), rho * std::sin(u), kr * std::sin(v)};
                    const double w[3] = {p[0], p[1], p[2]};
                    least = std::min(least, OffBox(Into(box, w)));
                }
            EXPECT_GE(least, row.Truth(g) - 1e-14) << row.name << " at " << g;
            EXPECT_LE(least, row.Truth(g) + 1e-12) << row.name << " at " << g;
            // And the end's distance by hand: from the edge while the end
            // lies in the edge's quarter, else from the face.
            const double e = row.past * analytictest::kUnitTolerance / kRim;
            const double alongFace = kRim * std::cos(e) - kRim - g + kRim * std::sin(e);
            const double s = std::sin(0.5 * e);
            const double hand = alongFace < 0
                                    ? std::sqrt(g * g + 4 * kRim * (kRim + g) * s * s)
                                    : (g + 2 * kRim * s * s + kRim * std::sin(e)) / std::sqrt(2.0);
            EXPECT_NEAR(row.Truth(g), hand, 1e-14) << row.name << " at " << g;
        }
}

class TorusRimEndByEdge : public ::testing::TestWithParam<analytictest::SeparationCase<EdgeRow>> {};

TEST_P(TorusRimEndByEdge, MeasuresTheEndOnTheParts) {
    const auto& c = GetParam();
    const double tolerance = analytictest::kUnitTolerance * c.scale;
    const double g = c.multiple * analytictest::kUnitTolerance;
    Part a = Patch(), b = Block();
    const analytictest::Placement at =
        analytictest::PlaceScaled(c.row->BoxPose(g), c.scale, c.offset);
    analytictest::TolerancedPair pair(a, at.a, b, at.b, tolerance);
    analytictest::ExpectCollisions(pair, c.multiple);
    double d = -1.0, p[3], q[3];
    ASSERT_EQ(pair.engine->computeDistance(pair.xa, pair.xb, 0.0, &d, p, q), DistanceFound);
    const double truth = c.row->Truth(g) * c.scale;
    const double spacing = 2.0 * (analytictest::Spacing(at.a.t) + analytictest::Spacing(at.b.t));
    EXPECT_NEAR(d, truth, tolerance);
    EXPECT_GE(d, truth - 1e-3 * tolerance - spacing);
    // Both points on their parts, and as far apart as the distance says.
    EXPECT_LE(OffPatch(Into(at.a, p)) * c.scale, tolerance + spacing);
    EXPECT_LE(OffBox(Into(at.b, q)) * c.scale, tolerance + spacing);
    EXPECT_NEAR(std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                          (p[2] - q[2]) * (p[2] - q[2])),
                d, tolerance + spacing);
}

std::string EdgeName(const ::testing::TestParamInfo<analytictest::SeparationCase<EdgeRow>>& info) {
    return analytictest::SeparationName<EdgeRow>(info);
}

INSTANTIATE_TEST_SUITE_P(Pairs, TorusRimEndByEdge,
                         ::testing::ValuesIn(analytictest::TableCases(kEdgeRows,
                                                                      {3.0, 10.0, 1000.0})),
                         EdgeName);

}  // namespace
