// The revolve face's region in its exact chart: polylines on the surface
// cut at the boundary parallels, and points inside or out, on a revolved
// line band and on a B-spline barrel whose parallels are its profile's ends.
// Each polyline's vertices are placed so that the crossings fall on
// vertices, or the crossing of the one chord that meets a rim follows in
// closed form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AnalyticParts.h"
#include "StandingFace.h"
#include "engine/Vexil_Face.h"
#include "engine/Vexil_wrapper.h"
#include "faces/RevolveFace.h"
#include "geometry/Globals.h"
#include "geometry/Polyline3d.h"

namespace {

using namespace analytic;

// A surface point from (profile parameter, angle about z); the profile is
// in the xz half plane.
Point3d Turned(const Curve& profile, double t, double angle) {
    const V3 q = profile.At(t);
    return {q[0] * std::cos(angle), q[0] * std::sin(angle), q[2]};
}

// Beyond an open profile's end along its end tangent (off the surface).
Point3d BeyondEnd(const Curve& profile, bool start, double s, double angle) {
    const double t = start ? 0.0 : 1.0, h = 1e-6;
    const V3 a = profile.At(t), b = profile.At(start ? t + h : t - h);
    const V3 d = Unit(a - b);
    const V3 q = a + s * d;
    return {q[0] * std::cos(angle), q[0] * std::sin(angle), q[2]};
}

struct ClipCase {
    const char* name;
    bool barrel;
    // The polyline's vertices, and the intervals of its [0, 1] expected inside.
    std::function<std::vector<Point3d>(const Curve&)> vertices;
    std::vector<ParamInterval> inside;
};

// The band is the revolved line from (0.5, -1) to (0.8, 1) between its two
// end parallels; the barrel the open B-spline from the bottom to the top.
Curve BandProfile() { return LineEdge({0.5, 0, -1}, {0.8, 0, 1}); }

// A point off the band belongs to the profile point nearest it in its
// meridian plane, at arc length s = (0.3 (rho - 0.5) + 2 (z + 1)) / N,
// N = |(0.3, 2)|: a chord crosses a rim where 0.3 rho + 2 z equals the rim's
// level c, i.e. where 0.09 rho^2 = (c - 2 z)^2 with c - 2 z >= 0, a
// quadratic along the chord.
const double kBandN = std::hypot(0.3, 2.0);
constexpr double kTopRim = 0.3 * 0.8 + 2 * 1, kBottomRim = 0.3 * 0.5 - 2 * 1;

double Level(const Point3d& p) { return 0.3 * std::hypot(p.x, p.y) + 2 * p.z; }

Point3d Along(const Point3d& a, const Point3d& b, double w) {
    return {a.x + w * (b.x - a.x), a.y + w * (b.y - a.y), a.z + w * (b.z - a.z)};
}

// The parameters in (0, 1) where the chord from a to b reaches the level c.
void Crossings(const Point3d& a, const Point3d& b, double c, std::vector<double>& out) {
    const double px = a.x, py = a.y, qx = b.x - a.x, qy = b.y - a.y, dz = b.z - a.z;
    const double e = c - 2 * a.z;
    const double qa = 0.09 * (qx * qx + qy * qy) - 4 * dz * dz;
    const double qb = 0.18 * (px * qx + py * qy) + 4 * e * dz;
    const double qc = 0.09 * (px * px + py * py) - e * e;
    const double disc = qb * qb - 4 * qa * qc;
    if (!(disc >= 0) || qa == 0) return;
    for (const double sign : {-1.0, 1.0}) {
        const double w = (-qb + sign * std::sqrt(disc)) / (2 * qa);
        if (w > 0 && w < 1 && c - 2 * Along(a, b, w).z >= 0) out.push_back(w);
    }
}

// The band helix's vertex k: it turns twice round the axis while it rises
// from mid height to a quarter of the length above the top rim.
Point3d HelixVertex(const Curve& p, int k) {
    return Turned(p, p.t1 * (0.5 + 0.75 * k / 40), 0.3 + 4 * kPi * k / 40);
}

// Where the helix leaves the band: the profile parameter reaches the rim
// at k = 40 * (0.5 / 0.75) = 26.67, on the chord from vertex 26 to 27,
// which crosses the rim where the closed form says.
double HelixExit() {
    const Curve p = BandProfile();
    std::vector<double> w;
    Crossings(HelixVertex(p, 26), HelixVertex(p, 27), kTopRim, w);
    return w.size() == 1 ? (26 + w[0]) / 40 : -1.0;
}

// Where the barrel polyline from beyond its bottom end (vertex 4, s = 0.01
// out along the end tangent) to the surface point at t = 0.125 (vertex 5)
// crosses the rim: the chart's boundary there is the profile's normal at
// its end, which the chord meets a fraction s / (s + (P(0.125) - P(0)) . T)
// along, T the unit end tangent into the profile.
double BarrelEntry() {
    const Curve p = OpenSplineProfile();
    const double s = 0.01;
    const V3 a = p.At(0.0), t = Unit(p.At(1e-6) - a), q = p.At(0.125) - a;
    return (4 + s / (s + q[0] * t[0] + q[1] * t[1] + q[2] * t[2])) / 8;
}

const std::vector<ClipCase>& Cases() {
    static const std::vector<ClipCase> cases = {
        // Up a meridian from half the length below the band to half above
        // it in 24 segments: vertices 6 and 18 lie on the two parallels.
        {"band meridian through both parallels",
         false,
         [](const Curve& p) {
             std::vector<Point3d> v;
             const double L = p.t1;
             for (int k = 0; k <= 24; ++k) v.push_back(Turned(p, L * (-0.5 + 2.0 * k / 24), 0.4));
             return v;
         },
         {{0.25, 0.75}}},
        // A helix turning twice round the axis (across the angle seam)
        // while it rises from inside the band out through the top parallel.
        {"band helix across the seam and out of the top",
         false,
         [](const Curve& p) {
             std::vector<Point3d> v;
             for (int k = 0; k <= 40; ++k) v.push_back(HelixVertex(p, k));
             return v;
         },
         {{0.0, HelixExit()}}},
        // Wholly below the band.
        {"band stretch below the bottom parallel",
         false,
         [](const Curve& p) {
             std::vector<Point3d> v;
             for (int k = 0; k <= 8; ++k) v.push_back(Turned(p, p.t1 * (-0.5 + 0.05 * k), 2.0));
             return v;
         },
         {}},
        // Up the barrel's meridian from beyond its bottom end (along the
        // end tangent, off the surface) to mid height: inside from the end.
        {"barrel from beyond the bottom rim",
         true,
         [](const Curve& p) {
             std::vector<Point3d> v;
             for (int k = 0; k <= 4; ++k)
                 v.push_back(BeyondEnd(p, true, 0.05 * (4 - k) + 0.01, 1.0));
             for (int k = 1; k <= 4; ++k) v.push_back(Turned(p, 0.125 * k, 1.0));
             return v;
         },
         {{BarrelEntry(), 1.0}}},
        // Along a parallel of the barrel, whole and closed: all inside.
        {"barrel parallel",
         true,
         [](const Curve& p) {
             std::vector<Point3d> v;
             for (int k = 0; k < 64; ++k) v.push_back(Turned(p, 0.37, kTwoPi * k / 64));
             return v;
         },
         {{0.0, 1.0}}},
    };
    return cases;
}

class RevolveClip : public ::testing::TestWithParam<size_t> {};

TEST_P(RevolveClip, IntervalsAtTheBoundaryParallels) {
    const ClipCase& c = Cases()[GetParam()];
    const Curve profile = c.barrel ? OpenSplineProfile() : BandProfile();
    const facetest::StandingFace face(Revolved(profile, 1.2));
    auto* revolve = face.As<RevolveFace>();
    ASSERT_NE(revolve, nullptr);
    const bool closed = std::string(c.name) == "barrel parallel";
    Polyline3d poly(c.vertices(profile), closed);
    std::vector<ParamInterval> inside;
    revolve->ClipPolyline(poly, nullptr, inside);
    ASSERT_EQ(inside.size(), c.inside.size()) << c.name;
    for (size_t k = 0; k < inside.size(); ++k) {
        EXPECT_NEAR(inside[k].lo, c.inside[k].lo, 1e-9) << c.name;
        EXPECT_NEAR(inside[k].hi, c.inside[k].hi, 1e-9) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RevolveClip, ::testing::Range<size_t>(0, Cases().size()));

// Points of the surface a hair inside and outside each boundary parallel,
// all round, and points off the face beyond the barrel's rims.
TEST(RevolveClip, PointsInsideTheBandAndBeyondIt) {
    for (const bool barrel : {false, true}) {
        const Curve profile = barrel ? OpenSplineProfile() : BandProfile();
        const facetest::StandingFace standing(Revolved(profile, 1.2));
        InstSetFace* face = standing.get();
        ASSERT_NE(face, nullptr);
        const double L = profile.t1 - profile.t0;
        for (int k = 0; k < 12; ++k) {
            const double angle = kTwoPi * (k + 0.25) / 12;
            for (const double e : {1e-7, 1e-3, 0.3}) {
                EXPECT_TRUE(face->ContainsPoint(Turned(profile, profile.t0 + e * L, angle)));
                EXPECT_TRUE(face->ContainsPoint(Turned(profile, profile.t1 - e * L, angle)));
                if (barrel) {
                    EXPECT_FALSE(face->ContainsPoint(BeyondEnd(profile, true, e, angle)));
                    EXPECT_FALSE(face->ContainsPoint(BeyondEnd(profile, false, e, angle)));
                } else {
                    EXPECT_FALSE(face->ContainsPoint(Turned(profile, profile.t0 - e * L, angle)));
                    EXPECT_FALSE(face->ContainsPoint(Turned(profile, profile.t1 + e * L, angle)));
                }
            }
        }
    }
}

// The polyline's point at a parameter of its [0, 1].
Point3d PolylineAt(const Polyline3d& poly, double s) {
    const int m = poly.SegmentCount();
    const int k = std::min(int(s * m), m - 1);
    const size_t n = poly.points.size();
    return Along(poly.points[size_t(k)], poly.points[size_t(k + 1) % n], s * m - k);
}

// The polyline's stretches between the rims, from the closed form on each
// of its chords.
std::vector<ParamInterval> Expected(const Polyline3d& poly) {
    const int m = poly.SegmentCount();
    const size_t n = poly.points.size();
    std::vector<double> cuts{0.0, 1.0};
    for (int k = 0; k < m; ++k) {
        std::vector<double> w;
        for (const double c : {kTopRim, kBottomRim})
            Crossings(poly.points[size_t(k)], poly.points[size_t(k + 1) % n], c, w);
        for (const double x : w) cuts.push_back((k + x) / m);
    }
    std::sort(cuts.begin(), cuts.end());
    std::vector<ParamInterval> out;
    for (size_t k = 0; k + 1 < cuts.size(); ++k) {
        const double l = Level(PolylineAt(poly, 0.5 * (cuts[k] + cuts[k + 1])));
        if (!(l > kBottomRim && l < kTopRim)) continue;
        if (!out.empty() && out.back().hi == cuts[k])
            out.back().hi = cuts[k + 1];
        else
            out.push_back({cuts[k], cuts[k + 1]});
    }
    return out;
}

// Clips the polyline on the band and checks the stretches against the
// closed form: ended within the tolerance of a rim, at the right crossing.
// Gives the number of stretches expected.
size_t ExpectClippedAtTheRims(RevolveFace& band, Polyline3d& poly) {
    const double tol = facetest::StandingFace::kTolerance;
    const std::vector<ParamInterval> expected = Expected(poly);
    std::vector<ParamInterval> inside;
    band.ClipPolyline(poly, nullptr, inside);
    EXPECT_EQ(inside.size(), expected.size());
    if (inside.size() != expected.size()) return expected.size();
    for (size_t i = 0; i < inside.size(); ++i)
        for (const auto& [found, truth] :
             {std::pair{inside[i].lo, expected[i].lo}, {inside[i].hi, expected[i].hi}}) {
            if (truth == 0.0 || truth == 1.0) {
                EXPECT_NEAR(found, truth, 1e-12);
                continue;
            }
            const double l = Level(PolylineAt(poly, found));
            EXPECT_LE(std::min(std::fabs(l - kTopRim), std::fabs(l - kBottomRim)) / kBandN,
                      2 * tol);
            EXPECT_NEAR(found, truth, 0.05 / poly.SegmentCount());
        }
    return expected.size();
}

// A chord meeting a rim of the band at a small angle: its straight run in
// the chart between its ends' images strays from its own image. It runs
// through the rim point at angle u, offset by e along the profile, along
// cos(beta) t + sin(beta) o (t the parallel's direction, o the band's
// outward conormal), from f L before the point to (1 - f) L after it.
struct ChordCase {
    const char* name;
    bool top;
    double u, beta, length, f, e;
    size_t stretches;  // of the closed form, a check on the case itself
};

const ChordCase kCases[] = {
    {"top at 15 degrees", true, 1.0, 0.26, 0.01, 0.3, 0.0, 1},
    {"top at 2 degrees, long", true, 4.0, 0.035, 0.05, 0.5, 0.0, 1},
    {"bottom at 6 degrees", false, 2.5, 0.1, 0.02, 0.6, 0.0, 1},
    {"bottom at 2 degrees, long", false, 5.5, 0.035, 0.05, 0.4, 0.0, 1},
    // Along the parallel's direction, its ends beyond the top rim and its
    // middle dipping into the band.
    {"dips under the top rim", true, 0.5, 0.0, 0.05, 0.5, -2e-5, 1},
    // Its ends in the band and its middle out below the bottom rim.
    {"dips out of the bottom rim", false, 3.0, 0.0, 0.05, 0.5, -2e-5, 2},
};

TEST(RevolveClip, ChordsMeetingARimAtASmallAngleEndWhereTheyCrossIt) {
    const facetest::StandingFace face(Revolved(BandProfile(), 1.2));
    auto* band = face.As<RevolveFace>();
    ASSERT_NE(band, nullptr);
    for (const ChordCase& k : kCases) {
        SCOPED_TRACE(k.name);
        const double cu = std::cos(k.u), su = std::sin(k.u);
        const double rho = k.top ? 0.8 : 0.5, z = k.top ? 1.0 : -1.0, out = k.top ? 1.0 : -1.0;
        const Vector3d t{-su, cu, 0}, p{0.3 * cu / kBandN, 0.3 * su / kBandN, 2 / kBandN};
        const Point3d x{rho * cu + k.e * p.x, rho * su + k.e * p.y, z + k.e * p.z};
        const double cb = std::cos(k.beta), sb = out * std::sin(k.beta);
        const Vector3d d{cb * t.x + sb * p.x, cb * t.y + sb * p.y, cb * t.z + sb * p.z};
        const auto at = [&](double w) {
            return Point3d{x.x + w * k.length * d.x, x.y + w * k.length * d.y,
                           x.z + w * k.length * d.z};
        };
        for (const bool reversed : {false, true}) {
            SCOPED_TRACE(reversed ? "reversed" : "forwards");
            const Point3d a = at(reversed ? 1 - k.f : -k.f), b = at(reversed ? -k.f : 1 - k.f);
            Polyline3d chord(std::vector<Point3d>{a, b}, false);
            EXPECT_EQ(ExpectClippedAtTheRims(*band, chord), k.stretches);
        }
    }
}

// A closed loop round the axis on the band, its height swinging so that it
// rises through the top rim and falls back at a small angle in the chart,
// across the angle seam in some turns; 48 chords, each spanning 7.5 degrees.
TEST(RevolveClip, AClosedLoopLeavesAndReentersAtTheTopRim) {
    const facetest::StandingFace face(Revolved(BandProfile(), 1.2));
    auto* band = face.As<RevolveFace>();
    ASSERT_NE(band, nullptr);
    const Curve profile = BandProfile();
    // The loop is out beyond the rim where sin(angle + phase) > 1 / 2: in
    // one stretch about the seam, or in two on either side of it.
    const struct {
        double phase;
        size_t stretches;
    } loops[] = {{0.0, 2}, {1.3, 1}, {3.0, 2}};
    for (const auto& [phase, stretches] : loops) {
        SCOPED_TRACE(phase);
        std::vector<Point3d> v;
        for (int k = 0; k < 48; ++k) {
            const double angle = kTwoPi * k / 48;
            v.push_back(
                Turned(profile, profile.t1 * (1 - 0.01 + 0.02 * std::sin(angle + phase)), angle));
        }
        Polyline3d loop(v, true);
        EXPECT_EQ(ExpectClippedAtTheRims(*band, loop), stretches);
    }
}

}  // namespace
