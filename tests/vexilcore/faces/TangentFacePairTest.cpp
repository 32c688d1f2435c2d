// The face-pair test on faces placed tangent by construction: a point or a
// line of contact, an edge resting on the other face, an edge meeting the
// other face's edge. Exactly tangent, the pair collides only when touching
// counts; pushed into each other it always collides; lifted apart it never
// does. Every row under rigid motions and scale 2, at engine tolerance
// 1e-6, the gaps checked first with the fixture's dense sampler.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AnalyticParts.h"
#include "FixtureScenes.h"
#include "engine/Midphase.h"
#include "engine/OBB.h"
#include "engine/Vexil_Face.h"
#include "engine/Vexil_Instance.h"
#include "engine/Vexil_wrapper.h"

namespace {

using namespace analytic;

constexpr double kEngineTolerance = 1e-6;
// How far a row is pushed in or lifted off along its contact normal.
constexpr double kShift = 0.01;

// Two parts in one engine; the answer of the face-pair test on one face of
// each, placed as the engine places them.
class FacePairProbe {
public:
    FacePairProbe(Part& a, Part& b, bool touching)
        : engine_(static_cast<Vexil_wrapper*>(vexilCreateEngine())) {
        Install(engine_);
        engine_->setReportTouching(touching);
        engine_->setTolerance(kEngineTolerance);
        sa_ = CreateSet(engine_, a);
        sb_ = CreateSet(engine_, b);
        const auto m = Pose{}.Matrix();
        engine_->createInstance(&ids_[0], sa_->set, &a_, m.data());
        engine_->createInstance(&ids_[1], sb_->set, &b_, m.data());
        vexil::detail::PrepareSet(*a_->set);
        vexil::detail::PrepareSet(*b_->set);
    }
    ~FacePairProbe() { vexilDeleteEngine(engine_); }
    FacePairProbe(const FacePairProbe&) = delete;
    FacePairProbe& operator=(const FacePairProbe&) = delete;

    int Answer(int faceA, const Pose& pa, int faceB, const Pose& pb) {
        const auto ma = pa.Matrix(), mb = pb.Matrix();
        engine_->SetTransform(a_, ma.data());
        engine_->SetTransform(b_, mb.data());
        Vexil_Face* fa = sa_->faceRecords[size_t(faceA)];
        Vexil_Face* fb = sb_->faceRecords[size_t(faceB)];
        OBB la, lb, wa, wb;
        fa->GetOBB(&la, 0);
        fb->GetOBB(&lb, 0);
        Transform3f ta, tb;
        ta.SetFrom(a_->transform);
        tb.SetFrom(b_->transform);
        return Vexil_wrapper::NarrowPhaseFacePair(engine_, fa, a_->transform, fb, b_->transform,
                                                  OBB::Transformed(wa, ta, la),
                                                  OBB::Transformed(wb, tb, lb));
    }

private:
    Vexil_wrapper* engine_ = nullptr;
    std::unique_ptr<SetHandles> sa_, sb_;
    Vexil_Instance* a_ = nullptr;
    Vexil_Instance* b_ = nullptr;
    int ids_[2] = {0, 1};
};

// B placed against A (A unmoved): tangent at B's pose, with the unit
// direction that lifts B off A.
struct TangentRow {
    std::string name;
    Part a;
    int faceA;
    Part b;
    int faceB;
    Pose bInA;
    V3 away;
    V3 contact;  // a point of both faces, in A's frame
};

Pose Shifted(const Pose& p, const V3& by) {
    Pose out = p;
    out.t = p.t + by;
    return out;
}

Part Plate() { return Box(0.5, 0.5, 0.5); }  // face 5: the top, z = 0.5, |x|, |y| <= 0.5
Part Frustum() { return ConeFrustum(0.25, 0.5, -0.5, 0.5); }
Part Patch() { return TorusPatch(0.4, 0.15, 0, kPi / 2, -kPi / 2, kPi / 2); }

std::vector<TangentRow> Rows() {
    std::vector<TangentRow> rows;
    // The torus patch's outer equator at u = 0.7, inside the patch.
    const double c = std::cos(0.7), s = std::sin(0.7);
    const V3 n{c, s, 0};
    const double outer = 0.4 + 0.15;
    const V3 P = outer * n;

    // A cylinder lying on the plate along a turned line: line contact.
    rows.push_back({"cylinder lying on a plate", Plate(), 5, CappedCylinder(0.5, -0.5, 0.5), 0,
                    Pose::Make({0, 0, 1}, 0.3, {0, 0, 1.0})
                        .After(Pose::Make({0, 1, 0}, kPi / 2, {0, 0, 0})),
                    {0, 0, 1}, {0, 0, 0.5}});
    // A cylinder tilted by phi about y, its lower rim's lowest point on the
    // plate at x = (cos phi - sin phi) / 2: an edge resting on a face.
    {
        const double phi = 0.4;
        rows.push_back({"cylinder rim resting on a plate", Plate(), 5,
                        CappedCylinder(0.5, -0.5, 0.5), 0,
                        Pose::Make({0, 1, 0}, phi,
                                   {0, 0, 0.5 + 0.5 * std::cos(phi) + 0.5 * std::sin(phi)}),
                        {0, 0, 1},
                        {0.5 * (std::cos(phi) - std::sin(phi)), 0, 0.5}});
    }
    // Two frustums, the second upside down at x = 0.75: one ruling in common.
    rows.push_back({"frustums along a ruling", Frustum(), 0, Frustum(), 0,
                    Pose::Make({1, 0, 0}, kPi, {0.75, 0, 0}), {1, 0, 0}, {0.375, 0, 0}});
    // The plate's top face tangent to the torus patch at tube angle 0.5
    // (off the equator), its normal N turned from z about z x N.
    {
        const double v = 0.5;
        const V3 N = std::cos(v) * n + V3{0, 0, std::sin(v)};
        const V3 at = (0.4 + 0.15 * std::cos(v)) * n + V3{0, 0, 0.15 * std::sin(v)};
        rows.push_back({"plate on a torus", Patch(), 0, Plate(), 5,
                        Pose::Make({-s, c, 0}, kPi / 2 - v, at - 0.5 * N), N, at});
    }
    // The same at the equator, where the sweep takes a sample at the
    // contact itself.
    rows.push_back({"plate on a torus at its equator", Patch(), 0, Plate(), 5,
                    Pose::Make({-s, c, 0}, kPi / 2, P - 0.5 * n), n, P});
    // An upright cylinder of radius 0.5 about P + 0.5 n.
    rows.push_back({"cylinder beside a torus", Patch(), 0, CappedCylinder(0.5, -0.5, 0.5), 0,
                    Pose::Make({0, 0, 1}, 0, P + 0.5 * n), n, P});
    // An upright frustum whose near ruling, in the meridian plane of n, lies
    // 0.15 from the tube's centre (0.4, 0): axis at D = 0.775 + 0.15 |(1, 1/4)|,
    // the contact 0.15 from the centre along (1, 1/4).
    {
        const double len = std::sqrt(1.0625);
        const V3 at = (0.4 + 0.15 / len) * n + V3{0, 0, 0.15 * 0.25 / len};
        rows.push_back({"frustum beside a torus", Patch(), 0, Frustum(), 0,
                        Pose::Make({0, 0, 1}, 0, (0.775 + 0.15 * len) * n), n, at});
    }
    // The patch mirrored through the tangent plane at P (half a turn about
    // z, then 2 P along n): outer equators touching at P.
    rows.push_back({"torus against a torus", Patch(), 0, Patch(), 0,
                    Pose::Make({0, 0, 1}, kPi, 2.0 * P), n, P});
    // An elliptic band (semi-axes 0.3, 0.2) tilted by 0.02 about y inside a
    // bore of radius 0.5 through a plate 0.2 thick: its horizontal sections
    // are ellipses of semi-axes 0.3 / cos and 0.2, their rightmost point at
    // x = cx + 0.3 / cos + (z - tz) tan, put on the bore's top rim. Every
    // section lies inside the bore's circle, touching it there only; past
    // the rim the band leaves the circle above the plate.
    {
        const double tilt = 0.02, R = 0.5, h = 0.1, tz = -0.5;
        const double cx = R - 0.3 / std::cos(tilt) - (h - tz) * std::tan(tilt);
        rows.push_back({"elliptic band aslant in a bore, at its rim",
                        PlateWithHole(1.0, R, -h, h),
                        0,
                        Extruded(EllipseProfile(0.3, 0.2), 1.0, 0.3),
                        0,
                        Pose::Make({0, 1, 0}, tilt, {cx, 0, tz}),
                        {-1, 0, 0},
                        {R, 0, h}});
    }
    // An elliptic band resting on the top rim of a revolved line from
    // (0.5, -1) to (1.5, 1) (a convex frustum) at P = (1.5, 0, 1): its
    // rulings along y, its profile's axis of 0.3 along n = (m + c) / |.|
    // from P (m the side's outward normal there, c the cap's), so the band
    // keeps to (p - P) . n >= 0 and the part to the other side, touching at
    // P. About P the band passes the side's surface only outside the part,
    // past its rim.
    {
        const V3 P{1.5, 0, 1};
        const V3 n = Unit(Unit(V3{1, 0, -0.5}) + V3{0, 0, 1});
        const V3 y{0, 1, 0};
        const V3 w = Cross(y, n);
        Pose onRim;
        const double columns[9] = {n[0], w[0], y[0], n[1], w[1], y[1], n[2], w[2], y[2]};
        std::copy(columns, columns + 9, onRim.R);
        onRim.t = P - onRim(V3{-0.3, 0, 0.5});
        rows.push_back({"elliptic band resting on a revolution's rim",
                        Revolved(LineEdge({0.5, 0, -1}, {1.5, 0, 1}), 1.5), 0,
                        Extruded(EllipseProfile(0.3, 0.2), 1.0, 0.3), 0, onRim, n, P});
    }
    // A B-spline band standing outside a revolved line from (0.5, -1) to
    // (1, 1), the flat of its rounded square (x = -0.1, |y| <= 0.05) on the
    // top rim at P = (1, 0, 1), its rulings leaning in by 1/8 going down,
    // half the side's lean: the band's rim 0.02 below P lies beneath the
    // cap, far past its plane, yet outside the part. Without its bottom the
    // part is a sheet, which the band passes only past the cap's rim. The
    // part is placed in the band's frame.
    {
        const double lean = std::atan(0.125);
        const V3 C{-0.1, 0, 0.02 / std::cos(lean)};
        Pose part = Pose::Make({0, 1, 0}, -lean, {0, 0, 0});
        const V3 inward = part(V3{-1, 0, 0});
        part.t = C - part(V3{1, 0, 1});
        const Part band = Extruded(BSplineProfile(0.1), 0.3, 0.3);
        const Part turned = Revolved(LineEdge({0.5, 0, -1}, {1, 0, 1}), 1.0);
        rows.push_back({"B-spline band beside a revolution's rim, its rim beneath the cap", band, 0,
                        turned, 2, part, inward, C});
        rows.push_back({"B-spline band beside an open revolution's rim, its rim beneath the cap",
                        band, 0, Opened(turned, 1), 1, part, inward, C});
    }
    // A torus patch over tube angles [0.3, 1.3] under the flat of a
    // B-spline band, the rim's outermost point P (u = 0, at rho = 0.4 +
    // 0.15 cos 0.3 from the axis, height h = 0.15 sin 0.3) on the flat. The
    // flat's plane holds the rim's tangent at P, its normal N = (cos a, 0,
    // sin a) turned a = -1.5 from the torus's x: every point of the patch
    // but P lies behind the plane, as N . (p - P) = cos a (rho(v) cos u -
    // rho) + sin a (0.15 sin v - h) < 0 there. The plane crosses the torus
    // along a curve that meets the rim at P from outside the patch, bending
    // the rim's way.
    {
        const double rim = 0.3, a = -1.5;
        const V3 P{0.4 + 0.15 * std::cos(rim), 0, 0.15 * std::sin(rim)};
        const V3 C{-0.1, 0, 0.15};
        Pose patch = Pose::Make({0, 1, 0}, a, {0, 0, 0});
        patch.t = C - patch(P);
        rows.push_back({"torus patch's rim under a B-spline band's flat",
                        Extruded(BSplineProfile(0.1), 0.3, 0.3),
                        0,
                        TorusPatch(0.4, 0.15, -0.5, 0.5, rim, rim + 1.0),
                        0,
                        patch,
                        {-1, 0, 0},
                        C});
    }
    return rows;
}

const std::vector<TangentRow>& TheRows() {
    static const std::vector<TangentRow> rows = Rows();
    return rows;
}

class TangentFacePair : public ::testing::TestWithParam<size_t> {};

// The construction holds: the contact point lies on both faces, and the
// dense sampler finds the lifted faces apart.
TEST_P(TangentFacePair, SamplerConfirmsTheConstruction) {
    const TangentRow& row = TheRows()[GetParam()];
    const Face& fa = row.a.faces[size_t(row.faceA)];
    const Face& fb = row.b.faces[size_t(row.faceB)];
    const Pose identity;
    EXPECT_LT(FacePoint(fa, identity, row.contact).distance, 1e-9) << row.name;
    EXPECT_LT(FacePoint(fb, row.bInA, row.contact).distance, 1e-9) << row.name;
    const double lifted = FaceFace(fa, identity, fb, Shifted(row.bInA, kShift * row.away), 96).distance;
    EXPECT_GT(lifted, 0.5 * kShift) << row.name;
}

TEST_P(TangentFacePair, TouchesOnlyWhenTouchingCounts) {
    TangentRow row = TheRows()[GetParam()];
    for (const Pose& motion : fixturescenes::Placements()) {
        const Pose pb = motion.After(row.bInA);
        const Pose in = motion.After(Shifted(row.bInA, -kShift * row.away));
        const Pose off = motion.After(Shifted(row.bInA, kShift * row.away));
        for (const bool touching : {false, true}) {
            FacePairProbe probe(row.a, row.b, touching);
            const std::string at = row.name + (touching ? ", touching counted" : "") +
                                   ", scale " + std::to_string(motion.s);
            EXPECT_EQ(probe.Answer(row.faceA, motion, row.faceB, pb), touching ? 1 : 0) << at;
            EXPECT_EQ(probe.Answer(row.faceA, motion, row.faceB, off), 0) << at << ", lifted";
            EXPECT_EQ(probe.Answer(row.faceA, motion, row.faceB, in), 1) << at << ", pushed in";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, TangentFacePair, ::testing::Range<size_t>(0, 13),
                         [](const ::testing::TestParamInfo<size_t>& row) {
                             std::string n = TheRows()[row.param].name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// A sphere band (|z| <= 0.195) beside a frustum whose cone meets the
// sphere on circles at z = 0.2445 and z = -0.4210, both off the band: the
// faces are 0.036 apart and never collide. A wider frustum crosses the
// band and always does.
struct BandRow {
    const char* name;
    double r0, r1;
    bool crossing;
};

TEST(SphereBandBesideFrustum, CircleOffTheBandIsNoContact) {
    const BandRow rows[] = {{"frustum beside the band", 0.25, 0.5, false},
                            {"frustum through the band", 0.35, 0.6, true}};
    for (const BandRow& row : rows) {
        Part band = SphereZone(0.5, -0.4, 0.4);
        Part frustum = ConeFrustum(row.r0, row.r1, -0.5, 0.5);
        const Pose identity;
        const double apart = FaceFace(band.faces[0], identity, frustum.faces[0], identity, 96).distance;
        if (row.crossing)
            EXPECT_LT(apart, 1e-7) << row.name;
        else
            EXPECT_NEAR(apart, 0.036, 0.002) << row.name;
        for (const Pose& motion : fixturescenes::Placements())
            for (const bool touching : {false, true}) {
                FacePairProbe probe(band, frustum, touching);
                EXPECT_EQ(probe.Answer(0, motion, 0, motion), row.crossing ? 1 : 0)
                    << row.name << (touching ? ", touching counted" : "");
                FacePairProbe reversed(frustum, band, touching);
                EXPECT_EQ(reversed.Answer(0, motion, 0, motion), row.crossing ? 1 : 0)
                    << row.name << ", frustum first";
            }
    }
}

}  // namespace
