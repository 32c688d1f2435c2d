// Extrude faces of the fixture's extruded parts against plane, cylinder and
// extrude faces, through the narrow phase in both orders, under a rigid
// placement with scale 2; the expected answers come from the analytic
// profiles sampled densely, not from the face code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "AnalyticParts.h"
#include "engine/OBB.h"
#include "engine/Vexil_Face.h"
#include "engine/Vexil_wrapper.h"
#include "faces/ExtrudeFace.h"
#include "faces/PlaneFace.h"
#include "geometry/Circle3d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/Line3d.h"
#include "geometry/Polyline2d.h"
#include "geometry/Polyline3d.h"

namespace {

using namespace analytic;

// Samples of the profiles for the oracles: dense enough that a crossing
// lies within 1e-4 of a sample chord.
constexpr int kOracleSamples = 20000;

std::vector<V3> Sample(const Curve& c) {
    std::vector<V3> out;
    for (int i = 0; i <= kOracleSamples; ++i)
        out.push_back(c.At(c.t0 + (c.t1 - c.t0) * double(i) / kOracleSamples));
    return out;
}

// The y values where the closed profile crosses the line x = c.
std::vector<double> CrossingsOfX(const std::vector<V3>& s, double c) {
    std::vector<double> ys;
    for (size_t i = 1; i < s.size(); ++i) {
        const double f0 = s[i - 1][0] - c, f1 = s[i][0] - c;
        if ((f0 < 0) != (f1 < 0)) ys.push_back(s[i - 1][1] + (s[i][1] - s[i - 1][1]) * f0 / (f0 - f1));
    }
    return ys;
}

bool CrossesCircle(const std::vector<V3>& s, double cx, double cy, double r) {
    const auto f = [&](const V3& p) { return std::hypot(p[0] - cx, p[1] - cy) - r; };
    for (size_t i = 1; i < s.size(); ++i)
        if ((f(s[i - 1]) < 0) != (f(s[i]) < 0)) return true;
    return false;
}

bool SegmentsCross(const V3& a, const V3& b, const V3& c, const V3& d) {
    const auto side = [](const V3& p, const V3& q, const V3& r) {
        return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0]);
    };
    const double s1 = side(a, b, c), s2 = side(a, b, d), s3 = side(c, d, a), s4 = side(c, d, b);
    return ((s1 < 0) != (s2 < 0)) && ((s3 < 0) != (s4 < 0));
}

// Whether two closed sampled profiles cross (coarser: the pair test is
// quadratic).
bool ProfilesCross(const Curve& a, const V3& shiftB, const Curve& b) {
    const int n = 600;
    std::vector<V3> pa, pb;
    for (int i = 0; i <= n; ++i) {
        pa.push_back(a.At(a.t0 + (a.t1 - a.t0) * i / n));
        pb.push_back(b.At(b.t0 + (b.t1 - b.t0) * i / n) + shiftB);
    }
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            if (SegmentsCross(pa[size_t(i - 1)], pa[size_t(i)], pb[size_t(j - 1)], pb[size_t(j)]))
                return true;
    return false;
}

Transform3d ToTransform(const Pose& p) {
    Transform3d t;
    t.Set(p.R, Vector3d{p.t[0], p.t[1], p.t[2]}, p.s);
    return t;
}

// The placement shared by both parts, and the second part moved within
// the first one's frame.
const Pose kTurn = Pose::Make({1, 2, 3}, 0.7, {0.5, -1.25, 2}, 2.0);
Pose Shifted(const V3& shift) { return kTurn.After(Pose::Make({0, 0, 1}, 0, shift)); }

// An engine with the fixture's host, holding parts for face-level tests.
struct PairHost {
    explicit PairHost(bool touching) {
        Install(engine);
        engine->setReportTouching(touching);
    }
    ~PairHost() { vexilDeleteEngine(engine); }
    PairHost(const PairHost&) = delete;
    PairHost& operator=(const PairHost&) = delete;

    Vexil_Face* Record(const Part& p, size_t face) {
        parts.push_back(p);
        sets.push_back(CreateSet(engine, parts.back()));
        return static_cast<Vexil_Face*>(sets.back()->faceRecords[face]);
    }
    // The narrow phase on the two records, asked in both orders; both must
    // agree.
    int Pair(Vexil_Face* a, const Pose& pa, Vexil_Face* b, const Pose& pb) {
        const Transform3d ta = ToTransform(pa), tb = ToTransform(pb);
        auto* w = static_cast<Vexil_wrapper*>(engine);
        const int ab = Vexil_wrapper::NarrowPhaseFacePair(w, a, ta, b, tb, OBB{}, OBB{});
        const int ba = Vexil_wrapper::NarrowPhaseFacePair(w, b, tb, a, ta, OBB{}, OBB{});
        EXPECT_EQ(ab, ba) << "the two orders disagree";
        return ab;
    }

    Vexil_Engine* engine = vexilCreateEngine();
    std::deque<Part> parts;
    std::vector<std::unique_ptr<SetHandles>> sets;
};

// Box faces: 1 is x = +hx (holding z), 5 is z = +hz (across z).
constexpr size_t kBoxPlusX = 1;
constexpr size_t kBoxPlusZ = 5;
// The side face of an extruded part and of a capped cylinder.
constexpr size_t kSide = 0;

constexpr double kHeight = 1.0;

// Whether the plate's +x face (x = c, y and z about the shift) meets the
// side of the extruded profile crossing it, by the sampled crossings.
bool PlateFaceMeetsSide(const Curve& profile, double c, const V3& shift, double hy, double hz) {
    const bool heights = shift[2] - hz < kHeight && shift[2] + hz > 0.0;
    if (!heights) return false;
    for (double y : CrossingsOfX(Sample(profile), c))
        if (y > shift[1] - hy && y < shift[1] + hy) return true;
    return false;
}

struct PlaneRow {
    std::string name;
    bool ellipse;
    double c;   // the plane x = c in the extruded part's frame
    double dy;  // the plate face's centre in y and z
    double dz;
    double hy;  // its half sizes
    double hz;
};

class PlaneHoldingDirection : public ::testing::TestWithParam<PlaneRow> {};

TEST_P(PlaneHoldingDirection, CollidesWhereTheSampledProfileCrossesTheFace) {
    const PlaneRow& row = GetParam();
    const Curve profile = row.ellipse ? EllipseProfile(0.8, 0.5) : BSplineProfile(0.6);
    const double hx = 0.1;
    const V3 shift{row.c - hx, row.dy, row.dz};
    const bool expected = PlateFaceMeetsSide(profile, row.c, shift, row.hy, row.hz);
    for (const bool touching : {false, true}) {
        PairHost host(touching);
        Vexil_Face* side = host.Record(Extruded(profile, kHeight, 0.8), kSide);
        Vexil_Face* plate = host.Record(Box(hx, row.hy, row.hz), kBoxPlusX);
        EXPECT_EQ(host.Pair(side, kTurn, plate, Shifted(shift)), expected ? 1 : 0)
            << row.name << (touching ? " touching" : "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlaneHoldingDirection,
    ::testing::Values(
        PlaneRow{"EllipseCrossedMidway", true, 0.3, 0, 0.5, 1, 1},
        PlaneRow{"EllipseFaceBetweenTheRulings", true, 0.3, 0, 0.5, 0.2, 1},
        PlaneRow{"EllipseFaceReachingOneRuling", true, 0.3, 0.4, 0.5, 0.2, 1},
        PlaneRow{"EllipseFaceAboveTheTop", true, 0.3, 0, 1.6, 0.5, 0.5},
        PlaneRow{"EllipseFaceOverlappingTheTop", true, 0.3, 0, 1.4, 0.5, 0.5},
        PlaneRow{"EllipsePlaneOutside", true, 0.9, 0, 0.5, 1, 1},
        PlaneRow{"EllipseNearTheSeam", true, 0.79, 0, 0.5, 1, 1},
        PlaneRow{"SplineCrossedMidway", false, 0.2, 0, 0.5, 1, 1},
        PlaneRow{"SplineFaceBetweenTheRulings", false, 0.2, 0, 0.5, 0.1, 1},
        PlaneRow{"SplineFaceOnOneRuling", false, 0.2, -0.5, 0.5, 0.2, 1},
        PlaneRow{"SplinePlaneOutside", false, 0.7, 0, 0.5, 1, 1}),
    [](const auto& row) { return row.param.name; });

// A plane along the direction tangent to the ellipse's side touches it
// along one ruling line: contact only when touching counts.
TEST(ExtrudeFacePlane, TangentPlaneTouchesAlongOneRuling) {
    const double a = 0.8, hx = 0.1;
    for (const bool touching : {false, true}) {
        PairHost host(touching);
        Vexil_Face* side = host.Record(Extruded(EllipseProfile(a, 0.5), kHeight, 0.8), kSide);
        Vexil_Face* plate = host.Record(Box(hx, 1, 1), kBoxPlusX);
        EXPECT_EQ(host.Pair(side, kTurn, plate, Shifted({a - hx, 0, 0.5})), touching ? 1 : 0)
            << touching;
    }
}

// A plane across the direction cuts the band along the profile's section,
// classified on the plate.
TEST(ExtrudeFacePlane, PlaneAcrossTheDirectionCutsAlongTheSection) {
    struct Row {
        const char* name;
        V3 plateCentre;
        double half;
        bool expected;
    };
    const Curve profile = BSplineProfile(0.6);
    const Row rows[] = {
        {"plate cutting the side", {0.6, 0, 0.4}, 0.3, true},
        {"plate inside the profile", {0, 0, 0.4}, 0.2, false},
        {"plate outside the profile", {1.5, 0, 0.4}, 0.3, false},
        {"plate above the top", {0.6, 0, 1.6}, 0.3, false},
    };
    for (const Row& r : rows) {
        PairHost host(false);
        Vexil_Face* side = host.Record(Extruded(profile, kHeight, 0.6), kSide);
        // The +z face of a thin plate lies at the row's height.
        const double hz = 0.05;
        Vexil_Face* plate = host.Record(Box(r.half, r.half, hz), kBoxPlusZ);
        const V3 shift = r.plateCentre - V3{0, 0, hz};
        EXPECT_EQ(host.Pair(side, kTurn, plate, Shifted(shift)), r.expected ? 1 : 0) << r.name;
    }
}

TEST(ExtrudeFacePlane, ProfileOffItsPlaneIsDecidedByTheMeshes) {
    Curve bent = BSplineProfile(0.6);
    bent.control[3][2] = 0.01;  // one control point lifted off the plane z = 0
    for (const auto& [c, expected] : {std::pair{0.0, true}, std::pair{2.0, false}}) {
        PairHost host(false);
        Vexil_Face* side = host.Record(Extruded(bent, kHeight, 0.6), kSide);
        Vexil_Face* plate = host.Record(Box(0.1, 1, 1), kBoxPlusX);
        auto face = std::unique_ptr<InstSetFace>(InstSetFace::Create(side, nullptr, nullptr));
        auto* extrude = dynamic_cast<ExtrudeFace*>(face.get());
        ASSERT_NE(extrude, nullptr);
        Plane3d q;
        EXPECT_FALSE(ExtrudeFace::ProfilePlane(*extrude->surface->profile, q,
                                               extrude->Direction()));
        EXPECT_EQ(host.Pair(side, kTurn, plate, Shifted({c - 0.1, 0, 0.5})), expected ? 1 : 0)
            << c;
    }
}

struct CylinderRow {
    std::string name;
    bool ellipse;
    double cx, cy, r;  // the cylinder's axis in the extruded part's frame, its radius
    double z0, z1;     // its height range
};

class ParallelCylinder : public ::testing::TestWithParam<CylinderRow> {};

TEST_P(ParallelCylinder, CollidesWhereTheSectionCrossesTheProfile) {
    const CylinderRow& row = GetParam();
    const Curve profile = row.ellipse ? EllipseProfile(0.8, 0.5) : BSplineProfile(0.6);
    const bool expected = row.z0 < kHeight && row.z1 > 0.0 &&
                          CrossesCircle(Sample(profile), row.cx, row.cy, row.r);
    PairHost host(false);
    Vexil_Face* side = host.Record(Extruded(profile, kHeight, 0.8), kSide);
    Vexil_Face* cylinder = host.Record(CappedCylinder(row.r, row.z0, row.z1), kSide);
    EXPECT_EQ(host.Pair(side, kTurn, cylinder, Shifted({row.cx, row.cy, 0})), expected ? 1 : 0)
        << row.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParallelCylinder,
    ::testing::Values(CylinderRow{"EllipseCrossed", true, 0.8, 0, 0.3, -1, 2},
                      CylinderRow{"EllipseInside", true, 0, 0, 0.3, -1, 2},
                      CylinderRow{"EllipseAround", true, 0, 0, 1.2, -1, 2},
                      CylinderRow{"EllipseCrossedBelow", true, 0.8, 0, 0.3, -2, -0.5},
                      CylinderRow{"EllipseCrossedFromAbove", true, 0, 0.5, 0.3, 0.5, 3},
                      CylinderRow{"SplineCrossed", false, 0.6, 0.3, 0.2, -1, 2},
                      CylinderRow{"SplineInside", false, 0.1, 0, 0.3, -1, 2},
                      CylinderRow{"SplineApart", false, 1.5, 0, 0.3, -1, 2}),
    [](const auto& row) { return row.param.name; });

struct ExtrusionRow {
    std::string name;
    bool ellipse;
    V3 shift;  // of the second part
    bool mixed = false;  // the second part has the other kind of profile
};

class ParallelExtrusions : public ::testing::TestWithParam<ExtrusionRow> {};

TEST_P(ParallelExtrusions, CollideWhereTheProfilesCross) {
    const ExtrusionRow& row = GetParam();
    const Curve profile = row.ellipse ? EllipseProfile(0.8, 0.5) : BSplineProfile(0.6);
    const Curve second = row.mixed != row.ellipse ? EllipseProfile(0.8, 0.5) : BSplineProfile(0.6);
    const bool expected = row.shift[2] < kHeight && row.shift[2] > -kHeight &&
                          ProfilesCross(profile, row.shift, second);
    PairHost host(false);
    Vexil_Face* a = host.Record(Extruded(profile, kHeight, 0.8), kSide);
    Vexil_Face* b = host.Record(Extruded(second, kHeight, 0.8), kSide);
    EXPECT_EQ(host.Pair(a, kTurn, b, Shifted(row.shift)), expected ? 1 : 0) << row.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParallelExtrusions,
    ::testing::Values(ExtrusionRow{"SplinesCrossing", false, {0.7, 0.2, 0.3}},
                      ExtrusionRow{"SplinesApart", false, {1.5, 0.1, 0}},
                      ExtrusionRow{"SplinesStackedApart", false, {0.7, 0.2, 1.2}},
                      ExtrusionRow{"EllipsesCrossing", true, {1.0, 0.3, 0.2}},
                      ExtrusionRow{"EllipsesApart", true, {2.0, 0, 0}},
                      ExtrusionRow{"EllipseAndSplineCrossing", true, {0.9, 0.2, 0.3}, true},
                      ExtrusionRow{"EllipseAndSplineApart", true, {1.8, 0.2, 0.3}, true},
                      ExtrusionRow{"EllipseAroundSpline", true, {0.05, 0, 0.3}, true}),
    [](const auto& row) { return row.param.name; });

// Two B-spline extrusions on one surface, the second profile running either
// way (its side then has sense 2, so that its normal still points out):
// overlapping heights share area; heights that only meet touch.
TEST(ExtrudeFaceCoincident, SplineSidesOnOneSurfaceEitherWay) {
    struct Row {
        const char* name;
        bool reversed;
        double dz;
        int plain, touching;
    };
    const Row rows[] = {
        {"same way overlapping", false, 0.5, 1, 1}, {"other way overlapping", true, 0.5, 1, 1},
        {"same way meeting", false, 1.0, 0, 1},     {"other way meeting", true, 1.0, 0, 1},
        {"same way apart", false, 1.5, 0, 0},       {"other way apart", true, 1.5, 0, 0},
    };
    const Curve profile = BSplineProfile(0.6);
    Curve back = profile;
    std::reverse(back.control.begin(), back.control.end());
    for (const Row& r : rows)
        for (const bool touching : {false, true}) {
            PairHost host(touching);
            Vexil_Face* a = host.Record(Extruded(profile, kHeight, 0.6), kSide);
            Part other = Extruded(r.reversed ? back : profile, kHeight, 0.6);
            if (r.reversed) other.faces[kSide].sense = 2;
            Vexil_Face* b = host.Record(other, kSide);
            std::unique_ptr<InstSetFace> fa(InstSetFace::Create(a, nullptr, nullptr));
            std::unique_ptr<InstSetFace> fb(InstSetFace::Create(b, nullptr, nullptr));
            bool same = false;
            ASSERT_TRUE(fa->IsCoincident(fb.get(), &same)) << r.name;
            EXPECT_TRUE(same) << r.name;
            EXPECT_EQ(host.Pair(a, kTurn, b, Shifted({0, 0, r.dz})), touching ? r.touching : r.plain)
                << r.name << (touching ? " touching" : "");
        }
}

// The ruling lines of an extruded side lie on it over its whole height,
// also next to the profile's seam.
TEST(ExtrudeFaceRuling, RulingLinesSpanTheSide) {
    for (const bool ellipse : {true, false}) {
        const Curve profile = ellipse ? EllipseProfile(0.8, 0.5) : BSplineProfile(0.6);
        PairHost host(false);
        Vexil_Face* side = host.Record(Extruded(profile, kHeight, 0.8), kSide);
        std::unique_ptr<InstSetFace> face(InstSetFace::Create(side, nullptr, nullptr));
        auto* extrude = dynamic_cast<ExtrudeFace*>(face.get());
        ASSERT_NE(extrude, nullptr);
        for (const double t : {0.0, 1e-4, 0.13, 0.5, 0.77, 0.9999}) {
            const V3 p = profile.At(profile.t0 + (profile.t1 - profile.t0) * t);
            // The line starts 0.25 below the bottom and runs up.
            const Line3d up(Point3d{p[0], p[1], -0.25}, Vector3d{0, 0, 1});
            std::vector<ParamInterval> out;
            ASSERT_TRUE(extrude->ClassifyRulingLine(up, out)) << ellipse << " " << t;
            ASSERT_EQ(out.size(), 1u) << ellipse << " " << t;
            EXPECT_NEAR(out[0].lo, 0.25, 1e-6) << ellipse << " " << t;
            EXPECT_NEAR(out[0].hi, 1.25, 1e-6) << ellipse << " " << t;
            const Line3d down(Point3d{p[0], p[1], 2.0}, Vector3d{0, 0, -1});
            ASSERT_TRUE(extrude->ClassifyRulingLine(down, out));
            ASSERT_EQ(out.size(), 1u);
            EXPECT_NEAR(out[0].lo, 1.0, 1e-6);
            EXPECT_NEAR(out[0].hi, 2.0, 1e-6);
        }
        std::vector<ParamInterval> untouched{{7, 8}};
        EXPECT_FALSE(extrude->ClassifyRulingLine(
            Line3d(Point3d{0.8, 0, 0}, Vector3d{0.6, 0, 0.8}), untouched));
        ASSERT_EQ(untouched.size(), 1u);
        EXPECT_EQ(untouched[0].lo, 7);
    }
}

// The seam cut of a closed profile's image: the height at the cut follows
// the chord across the seam, in both directions, and an open profile keeps
// one piece.
TEST(ExtrudeFaceSeam, ImagesAreCutAtTheSeam) {
    PairHost host(false);
    Vexil_Face* side = host.Record(Extruded(BSplineProfile(0.6), kHeight, 0.6), kSide);
    std::unique_ptr<InstSetFace> face(InstSetFace::Create(side, nullptr, nullptr));
    auto* extrude = dynamic_cast<ExtrudeFace*>(face.get());
    ASSERT_NE(extrude, nullptr);
    const Polyline3d closed(std::vector<Point3d>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}},
                            false);
    const Polyline3d open(std::vector<Point3d>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, false);
    const Ellipse3d ellipse({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 2, 1);
    struct Row {
        const char* name;
        const Curve3d* profile;
        std::vector<Point2d> points;
        bool cut;
        // Expected pieces: first and last point of each.
        std::vector<std::pair<Point2d, Point2d>> pieces;
    };
    const double tp = 2 * kPi;
    const Row rows[] = {
        {"forwards through 1", &closed, {{0.9, 0}, {0.95, 1}, {0.05, 2}, {0.1, 3}}, true,
         {{{0.9, 0}, {1, 1.5}}, {{0, 1.5}, {0.1, 3}}}},
        {"backwards through 0", &closed, {{0.1, 0}, {0.02, 1}, {0.98, 3}, {0.9, 4}}, true,
         {{{0.1, 0}, {0, 2}}, {{1, 2}, {0.9, 4}}}},
        {"no crossing", &closed, {{0.2, 0}, {0.6, 1}, {0.7, 2}}, true, {{{0.2, 0}, {0.7, 2}}}},
        {"ellipse forwards", &ellipse, {{tp - 0.1, 0}, {0.3, 4}}, true,
         {{{tp - 0.1, 0}, {tp, 1}}, {{0, 1}, {0.3, 4}}}},
        {"open profile", &open, {{0.9, 0}, {0.05, 2}}, false, {{{0.9, 0}, {0.05, 2}}}},
    };
    for (const Row& r : rows) {
        std::vector<std::unique_ptr<Edge2d>> out;
        EXPECT_EQ(extrude->SplitAtProfileSeam(r.profile, r.points, out), r.cut) << r.name;
        ASSERT_EQ(out.size(), r.pieces.size()) << r.name;
        for (size_t k = 0; k < out.size(); ++k) {
            const auto& poly = static_cast<const Polyline2d&>(*out[k]);
            ASSERT_GE(poly.points.size(), 2u);
            EXPECT_FALSE(poly.closed);
            EXPECT_NEAR(poly.points.front().x, r.pieces[k].first.x, 1e-12) << r.name << k;
            EXPECT_NEAR(poly.points.front().y, r.pieces[k].first.y, 1e-12) << r.name << k;
            EXPECT_NEAR(poly.points.back().x, r.pieces[k].second.x, 1e-12) << r.name << k;
            EXPECT_NEAR(poly.points.back().y, r.pieces[k].second.y, 1e-12) << r.name << k;
        }
    }
}


// The side of an extruded ellipse over the angles [t0, t1] as one face of
// height kHeight, its top cut into topPieces arcs. A whole turn closes the
// band along one seam edge, listed on both straight sides.
Part Band(double t0, double t1, int topPieces) {
    const Curve ellipse = EllipseProfile(0.8, 0.5);
    const V3 up{0, 0, kHeight};
    Part part;
    part.name = "ellipse band";
    part.closed = false;
    Curve bottom = ellipse;
    bottom.t0 = t0;
    bottom.t1 = t1;
    const int b = AddEdge(part, bottom);
    Side top;
    for (int k = 0; k < topPieces; ++k) {
        Curve piece = ellipse;
        piece.p = piece.p + up;
        piece.t0 = t0 + (t1 - t0) * k / topPieces;
        piece.t1 = t0 + (t1 - t0) * (k + 1) / topPieces;
        top.pieces.push_back({AddEdge(part, piece), true});
    }
    const bool whole = std::fabs(t1 - t0 - kTwoPi) < 1e-12;
    const int left = AddEdge(part, LineEdge(ellipse.At(t0), ellipse.At(t0) + up));
    const int right = whole ? left : AddEdge(part, LineEdge(ellipse.At(t1), ellipse.At(t1) + up));
    Face side;
    side.surface.code = kExtrusion;
    side.surface.direction = up;
    side.surface.profile = ellipse;
    side.at = [ellipse, up](double u, double v) { return ellipse.At(u) + v * up; };
    side.u0 = t0;
    side.u1 = t1;
    side.ru = 0.8;
    side.spanU = t1 - t0;
    side.sides[0] = {b, true};
    side.sides[1] = {right, true};
    side.sides[2] = top;
    side.sides[3] = {left, true};
    part.faces.push_back(side);
    Finish(part);
    return part;
}

// A parallel cylinder against bands of 2 (whole side), 4 (whole band with
// its seam edge, or a part of the side) and 5 edges (the general road): the
// answer is whether the cylinder's section crosses the profile within the
// band's angles, at overlapping heights.
TEST(ExtrudeFaceCylinder, BandsCollideWithinTheirAngles) {
    struct Row {
        const char* name;
        double t0, t1;
        int topPieces;
        double cx, cy;  // the cylinder's axis, radius 0.2
    };
    const Row rows[] = {
        {"whole band through its seam edge", 0, kTwoPi, 1, 0.8, 0},
        {"whole band crossed opposite the seam", 0, kTwoPi, 1, -0.8, 0},
        {"part band crossed inside", 0.5, 2.5, 1, 0, 0.5},
        {"part band crossed outside its angles", 0.5, 2.5, 1, 0, -0.5},
        {"part band with a cut top crossed inside", 0.5, 2.5, 2, 0, 0.5},
        {"part band with a cut top crossed outside", 0.5, 2.5, 2, 0, -0.5},
    };
    const Curve ellipse = EllipseProfile(0.8, 0.5);
    for (const Row& r : rows) {
        Curve arc = ellipse;
        arc.t0 = r.t0;
        arc.t1 = r.t1;
        const bool expected = CrossesCircle(Sample(arc), r.cx, r.cy, 0.2);
        PairHost host(false);
        Vexil_Face* band = host.Record(Band(r.t0, r.t1, r.topPieces), kSide);
        Vexil_Face* cylinder = host.Record(CappedCylinder(0.2, -1, 2), kSide);
        EXPECT_EQ(host.Pair(band, kTurn, cylinder, Shifted({r.cx, r.cy, 0})), expected ? 1 : 0)
            << r.name;
    }
}

// A plane holding the direction through the profile's seam point: the
// ruling there lies on the cut of the unrolled boundary.
TEST(ExtrudeFacePlane, RulingOnTheProfileSeam) {
    // Box face 3 is y = +hy: a plate moved down by hy has it in y = 0, which
    // meets both profiles on their seam at (x > 0, 0) and opposite it.
    struct Row {
        const char* name;
        double x0, x1;  // the plate face's extent in x
        bool expected;
    };
    const Row rows[] = {
        {"face over the seam side", 0.3, 1.2, true},
        {"face over the opposite side", -1.2, -0.3, true},
        {"face between the two", -0.3, 0.3, false},
    };
    for (const bool ellipse : {true, false}) {
        const Curve profile = ellipse ? EllipseProfile(0.8, 0.5) : BSplineProfile(0.6);
        for (const Row& r : rows)
            for (const bool touching : {false, true}) {
                PairHost host(touching);
                Vexil_Face* side = host.Record(Extruded(profile, kHeight, 0.8), kSide);
                const double hx = (r.x1 - r.x0) / 2, hy = 0.05;
                Vexil_Face* plate = host.Record(Box(hx, hy, 1), 3);
                EXPECT_EQ(host.Pair(side, kTurn, plate, Shifted({r.x0 + hx, -hy, 0.5})),
                          r.expected ? 1 : 0)
                    << r.name << (ellipse ? " ellipse" : " spline");
            }
    }
}

// With a pieces list the plane handler hands back the common pieces of
// both rulings: along the direction, from the face's bottom to the plate
// face's top.
TEST(ExtrudeFacePlane, PiecesAreTheCommonRulingParts) {
    PairHost host(false);
    const Curve profile = EllipseProfile(0.8, 0.5);
    Vexil_Face* side = host.Record(Extruded(profile, kHeight, 0.8), kSide);
    Vexil_Face* plate = host.Record(Box(0.1, 1, 0.3), kBoxPlusX);
    const Transform3d ta = ToTransform(kTurn), tb = ToTransform(Shifted({0.3, 0, 0}));
    std::unique_ptr<InstSetFace> fa(InstSetFace::Create(side, &ta, nullptr));
    std::unique_ptr<InstSetFace> fb(InstSetFace::Create(plate, &tb, nullptr));
    std::vector<Edge3d*> pieces;
    EXPECT_EQ(fa->IntersectFace(fb.get(), false, true, &pieces), 1);
    ASSERT_EQ(pieces.size(), 2u);
    const double c = 0.4, y = 0.5 * std::sqrt(1 - c * c / 0.64);
    std::vector<double> ys;
    for (Edge3d* e : pieces) {
        Point3d p, q;
        e->Evaluate(p, e->StartParam());
        e->Evaluate(q, e->EndParam());
        // Back into the part's frame: the pose is R (2 x) + t.
        const auto local = [](const Point3d& w) {
            const V3 d = V3{w.x, w.y, w.z} - kTurn.t;
            const double* R = kTurn.R;
            return (0.5) * V3{R[0] * d[0] + R[3] * d[1] + R[6] * d[2],
                              R[1] * d[0] + R[4] * d[1] + R[7] * d[2],
                              R[2] * d[0] + R[5] * d[1] + R[8] * d[2]};
        };
        const V3 a = local(p), b = local(q);
        EXPECT_NEAR(a[0], c, 1e-9);
        EXPECT_NEAR(b[0], c, 1e-9);
        EXPECT_NEAR(a[1], b[1], 1e-9);
        ys.push_back(a[1]);
        EXPECT_NEAR(std::min(a[2], b[2]), 0.0, 1e-9);
        EXPECT_NEAR(std::max(a[2], b[2]), 0.3, 1e-9);
        delete e;
    }
    std::sort(ys.begin(), ys.end());
    EXPECT_NEAR(ys[0], -y, 1e-9);
    EXPECT_NEAR(ys[1], y, 1e-9);
}

// The profile planes the handlers rest on, for every kind of profile.
TEST(ExtrudeFaceProfilePlane, KindsAndFlatness) {
    const Vector3d z{0, 0, 1};
    Plane3d q;
    EXPECT_TRUE(ExtrudeFace::ProfilePlane(Line3d({0, 0, 2}, {1, 0, 0}), q, z));
    EXPECT_NEAR(q.d, 2.0, 1e-15);
    EXPECT_FALSE(ExtrudeFace::ProfilePlane(Line3d({0, 0, 2}, {0.6, 0, 0.8}), q, z));
    EXPECT_TRUE(ExtrudeFace::ProfilePlane(Ellipse3d({0, 0, 3}, {0, 0, -1}, {1, 0, 0}, 2, 1), q, z));
    EXPECT_NEAR(std::fabs(q.d), 3.0, 1e-15);
    EXPECT_FALSE(ExtrudeFace::ProfilePlane(Ellipse3d({0, 0, 3}, {0, 1, 0}, {1, 0, 0}, 2, 1), q, z));
    const Polyline3d flat(std::vector<Point3d>{{0, 0, 1}, {1, 0, 1 + 9e-7}, {1, 1, 1}}, false);
    const Polyline3d bent(std::vector<Point3d>{{0, 0, 1}, {1, 0, 1 + 2e-6}, {1, 1, 1}}, false);
    const Polyline3d single(std::vector<Point3d>{{0, 0, 1}}, false);
    EXPECT_TRUE(ExtrudeFace::ProfilePlane(flat, q, z));
    EXPECT_NEAR(q.d, 1.0, 1e-15);
    EXPECT_FALSE(ExtrudeFace::ProfilePlane(bent, q, z));
    EXPECT_FALSE(ExtrudeFace::ProfilePlane(single, q, z));
}

// Two ellipse extrusions on one surface are not the coincident case (only
// B-spline profiles are compared); their pair goes to the meshes.
TEST(ExtrudeFaceCoincident, EllipseSidesAreNotComparedAsCoincident) {
    PairHost host(false);
    const Part part = Extruded(EllipseProfile(0.8, 0.5), kHeight, 0.8);
    Vexil_Face* a = host.Record(part, kSide);
    Vexil_Face* b = host.Record(part, kSide);
    std::unique_ptr<InstSetFace> fa(InstSetFace::Create(a, nullptr, nullptr));
    std::unique_ptr<InstSetFace> fb(InstSetFace::Create(b, nullptr, nullptr));
    bool same = false;
    EXPECT_FALSE(fa->IsCoincident(fb.get(), &same));
}

// Partners without a ruling-line road: sphere, cone and torus through the
// field pair test, mesh faces by the triangle trees; crossing where the
// parts' geometry says, apart where it is clear of the side. The harness
// hands the faces degenerate boxes: the field test then takes the other's.
TEST(ExtrudeFaceOthers, FieldOrMeshesDecideTheOtherKinds) {
    struct Row {
        const char* name;
        Part part;
        V3 shift;
        bool expected;
    };
    const Row rows[] = {
        {"sphere through the side", WholeSphere(0.3), {0.6, 0, 0.5}, true},
        {"sphere inside", WholeSphere(0.3), {0, 0, 0.5}, false},
        {"sphere beside", WholeSphere(0.3), {1.2, 0, 0.5}, false},
        {"cone through the side", ConeFrustum(0.1, 0.3, 0.2, 0.8), {0.6, 0, 0}, true},
        {"cone beside", ConeFrustum(0.1, 0.3, 0.2, 0.8), {1.3, 0, 0}, false},
        {"torus about the side", TorusRing(0.6, 0.1), {0, 0, 0.5}, true},
        {"torus inside", TorusRing(0.3, 0.1), {0, 0, 0.5}, false},
        {"mesh plate through the side", MeshBox(0.1, 1, 1), {0.5, 0, 0.5}, true},
        {"mesh plate beside", MeshBox(0.1, 1, 1), {1.0, 0, 0.5}, false},
    };
    const Curve profile = BSplineProfile(0.6);
    for (const Row& r : rows) {
        PairHost host(false);
        Vexil_Face* side = host.Record(Extruded(profile, kHeight, 0.6), kSide);
        // The first face of each part is its curved side (the mesh box: its
        // -x face, at x = shift - 0.1).
        Vexil_Face* other = host.Record(r.part, 0);
        EXPECT_EQ(host.Pair(side, kTurn, other, Shifted(r.shift)), r.expected ? 1 : 0) << r.name;
    }
}

// The sampled rims and the sampled profile lie on chords inside the band's
// exact profile, as far in as their sag: what lies between a chord and the
// profile is judged by the profile. Offsets in the extruded part's frame,
// far below the sag of any chord.
constexpr double kSliverTolerance = 1e-9;
constexpr size_t kBottomCap = 1;
constexpr size_t kTopCap = 2;
constexpr size_t kCylinderTop = 2;

// The unit normal of the counter-clockwise profile in its plane pointing
// out of the band at s, from a central difference.
V3 OutwardNormal(const Curve& c, double s) {
    const double h = 1e-6;
    const V3 t = c.At(s + h) - c.At(s - h);
    return Unit(V3{t[1], -t[0], 0});
}

struct CapSliverRow {
    const char* name;
    double inward;  // the apex off the exact rim, inward
    double depth;   // the apex past the cap, inside the band
    bool crosses;
};

// A cone's apex pokes through either cap of the band next to its rim,
// midway between two of the rim's samples: the cone crosses the cap where
// the apex lies inside the exact rim, and misses it outside.
TEST(ExtrudeFaceCap, ConeApexBesideTheSampledRimGoesByTheExactRim) {
    const Curve profile = BSplineProfile(0.6);
    // Midway between two of the rim's samples, where the chord sags most.
    const double s = 401.5 / 1024;
    const CapSliverRow rows[] = {
        {"apex inside the exact rim, outside its chord", 1e-7, 1e-7, true},
        {"apex just outside the exact rim", -1e-7, 1e-7, false},
        {"apex well inside", 1e-3, 1e-7, true},
    };
    for (const CapSliverRow& r : rows) {
        for (const bool top : {true, false}) {
            // The cone opens away from the band: its section by the cap
            // plane has radius depth / 2, inside or outside the rim by half
            // the apex's offset.
            const V3 apex = profile.At(s) - r.inward * OutwardNormal(profile, s) +
                            V3{0, 0, top ? kHeight - r.depth : r.depth};
            const Pose cone = kTurn.After(Pose::Make({1, 0, 0}, top ? 0 : kPi, apex));
            for (const bool touching : {false, true}) {
                PairHost host(touching);
                host.engine->setTolerance(kSliverTolerance);
                Vexil_Face* cap =
                    host.Record(Extruded(profile, kHeight, 0.8), top ? kTopCap : kBottomCap);
                Vexil_Face* side = host.Record(CappedCone(0.5, 0, 1), kSide);
                EXPECT_EQ(host.Pair(cap, kTurn, side, cone), r.crosses ? 1 : 0)
                    << r.name << (top ? ", top cap" : ", bottom cap")
                    << (touching ? ", touching" : "");
            }
        }
    }
}

struct CapRimTouchRow {
    const char* name;
    double inward;  // the apex off the exact rim, inward
    double above;   // the apex off the cap's plane, away from the band
    bool touches;
};

// A cone's apex rests on either cap's exact rim midway between two of the
// rim's samples, outside the chord by its sag, the cone opening away from
// the band: the apex is a point of the cap's boundary, so the pair touches
// (with touching reported only); a few tolerances off, it misses.
TEST(ExtrudeFaceCap, ConeApexOnTheExactRimTouches) {
    const Curve profile = BSplineProfile(0.6);
    const double s = 401.5 / 1024;
    const double tol = kSliverTolerance;
    const CapRimTouchRow rows[] = {
        {"apex on the exact rim", 0.0, 0.0, true},
        {"apex a third of the tolerance outside the rim", -tol / 3, 0.0, true},
        {"apex a third of the tolerance above the rim", 0.0, tol / 3, true},
        {"apex 3 tolerances inside the rim, on the cap", 3 * tol, 0.0, true},
        {"apex 3 tolerances outside the rim", -3 * tol, 0.0, false},
        {"apex 3 tolerances above the rim", 0.0, 3 * tol, false},
    };
    for (const CapRimTouchRow& r : rows) {
        for (const bool top : {true, false}) {
            const V3 apex = profile.At(s) - r.inward * OutwardNormal(profile, s) +
                            V3{0, 0, top ? kHeight + r.above : -r.above};
            const Pose cone = kTurn.After(Pose::Make({1, 0, 0}, top ? 0 : kPi, apex));
            for (const bool touching : {false, true}) {
                PairHost host(touching);
                host.engine->setTolerance(tol);
                Vexil_Face* cap =
                    host.Record(Extruded(profile, kHeight, 0.8), top ? kTopCap : kBottomCap);
                Vexil_Face* side = host.Record(CappedCone(0.5, 0, 1), kSide);
                EXPECT_EQ(host.Pair(cap, kTurn, side, cone), touching && r.touches ? 1 : 0)
                    << r.name << (top ? ", top cap" : ", bottom cap")
                    << (touching ? ", touching" : "");
            }
        }
    }
}

// The distance from the origin to the closed profile, star-shaped about
// it and running counter-clockwise from angle 0, in the direction at angle
// a in [0, 2 pi): the profile's parameter there found by halving.
double ProfileReachAt(const Curve& c, double a) {
    const auto angleAt = [&](double t) {
        const V3 p = c.At(t);
        const double b = std::atan2(p[1], p[0]);
        return b < 0.0 ? b + kTwoPi : b;
    };
    double lo = c.t0, hi = c.t1;
    for (int k = 0; k < 100; ++k) {
        const double m = 0.5 * (lo + hi);
        (angleAt(m) < a ? lo : hi) = m;
    }
    const V3 p = c.At(0.5 * (lo + hi));
    return std::hypot(p[0], p[1]);
}

struct CapCircleRow {
    const char* name;
    double radius;
    double inward;  // the circle's centre off the exact rim, inward
    size_t crossings;
};

// A circle in a cap's plane crossing the band's rim midway between two of
// its samples, straight across or at a shallow angle: the chords meet it
// off the exact rim by their sag over the angle, far more than the
// tolerance. Bulging in from outside by less than the sag, it dips past the
// exact rim and back without meeting the chord. The cap's inside stretches
// end where it crosses the exact rim, found here on the profile by halving.
TEST(ExtrudeFaceCap, CircleAcrossTheSampledRimEndsOnTheExactRim) {
    const Curve profile = BSplineProfile(0.6);
    const double s = 401.5 / 1024;
    const CapCircleRow rows[] = {
        {"straight across", 0.05, 0.0, 2},
        {"at a shallow angle", 0.05, 0.05 - 1e-4, 2},
        {"dipping past the exact rim inside the chord's sag", 0.05, 1e-7 - 0.05, 2},
        {"passing just outside the exact rim", 0.05, -1e-7 - 0.05, 0},
    };
    const V3 at = profile.At(s);
    const V3 in = -1.0 * OutwardNormal(profile, s);
    for (const CapCircleRow& r : rows) {
        PairHost host(false);
        Vexil_Face* cap = host.Record(Extruded(profile, kHeight, 0.8), kBottomCap);
        std::unique_ptr<InstSetFace> face(InstSetFace::Create(cap, nullptr, nullptr));
        face->tolerance3d = face->tolerance2d = {kSliverTolerance, 1e-7};
        const V3 c = at + r.inward * in;
        Circle3d circle({c[0], c[1], 0}, {0, 0, 1}, {1, 0, 0}, r.radius);
        // The crossings: where the circle's distance from the origin passes
        // the profile's reach in its direction.
        const auto outside = [&](double phi) {
            const double x = c[0] + r.radius * std::cos(phi), y = c[1] + r.radius * std::sin(phi);
            const double a = std::atan2(y, x);
            return std::hypot(x, y) > ProfileReachAt(profile, a < 0.0 ? a + kTwoPi : a);
        };
        std::vector<Point3d> expected;
        const int n = 1 << 13;
        for (int k = 0; k < n; ++k) {
            double lo = kTwoPi * k / n, hi = kTwoPi * (k + 1) / n;
            const bool start = outside(lo);
            if (outside(hi) == start) continue;
            for (int i = 0; i < 60; ++i) {
                const double m = 0.5 * (lo + hi);
                (outside(m) == start ? lo : hi) = m;
            }
            const double phi = 0.5 * (lo + hi);
            expected.push_back(
                {c[0] + r.radius * std::cos(phi), c[1] + r.radius * std::sin(phi), 0});
        }
        ASSERT_EQ(expected.size(), r.crossings) << r.name;
        std::vector<ParamInterval> inside, boundary;
        face->ClassifyCurve(circle, nullptr, inside, boundary);
        std::vector<Point3d> ends;
        for (const ParamInterval& i : inside)
            for (const double t : {i.lo, i.hi})
                if (t > 0.0 && t < kTwoPi) {
                    Point3d p;
                    ends.push_back(circle.Evaluate(p, t));
                }
        ASSERT_EQ(ends.size(), r.crossings) << r.name;
        for (const Point3d& e : expected) {
            double nearest = HUGE_VAL;
            for (const Point3d& q : ends)
                nearest = std::min(nearest, std::sqrt(DistanceSquared(e, q)));
            EXPECT_LT(nearest, kSliverTolerance) << r.name;
        }
    }
}

struct SectionGapRow {
    const char* name;
    double inward;  // how far the disc's rim reaches past the band's exact section
    bool crosses;
};

// A small disc tilted against the rulings, inside the band's solid next to
// its side: the band's exact section by the disc's plane passes the disc's
// rim by a few tolerances, while the section of the profile's chords,
// midway between two samples, runs far inside the disc.
TEST(ExtrudeFaceSection, DiscAslantTheSideGoesByTheExactSection) {
    const Curve profile = BSplineProfile(0.6);
    const double s = 12.5 / 31, tilt = 0.5, radius = 0.05, gap = 25 * kSliverTolerance;
    const V3 n{0, -std::sin(tilt), std::cos(tilt)};
    // Half of 50 tolerances in the part's frame, scaled by 2. The section
    // point over s at mid height, and the section's normal in
    // the plane pointing into the band: the profile's tangent carried into
    // the plane along the rulings.
    const V3 x = profile.At(s) + V3{0, 0, 0.5 * kHeight};
    const V3 p1 = profile.At(s + 1e-6) - profile.At(s - 1e-6);
    const V3 tangent = p1 - (Dot(n, p1) / n[2]) * V3{0, 0, 1};
    V3 into = Unit(Cross(n, tangent));
    if (Dot(into, OutwardNormal(profile, s)) > 0) into = -1.0 * into;
    const SectionGapRow rows[] = {
        {"rim 50 tolerances short of the section", -gap, false},
        {"rim 50 tolerances past the section", gap, true},
    };
    for (const SectionGapRow& r : rows) {
        const V3 centre = x + (radius - r.inward) * into;
        for (const bool touching : {false, true}) {
            PairHost host(touching);
            host.engine->setTolerance(kSliverTolerance);
            Vexil_Face* side = host.Record(Extruded(profile, kHeight, 0.8), kSide);
            Vexil_Face* disc = host.Record(CappedCylinder(radius, -0.5, 0), kCylinderTop);
            const Pose tilted = kTurn.After(Pose::Make({1, 0, 0}, tilt, centre));
            EXPECT_EQ(host.Pair(side, kTurn, disc, tilted), r.crosses ? 1 : 0)
                << r.name << (touching ? ", touching" : "");
        }
    }
}

struct SliverPlacement {
    const char* name;
    Pose pose;         // both parts
    double tolerance;  // in the world: half a kSliverTolerance of the parts' frame
    double tilt;       // of the disc against the band's caps
};

// A small disc tilted against the rulings, outside the band next to its
// side, its rim pushed past the band's exact section by a few tolerances:
// the disc reaches the side only in a sliver far thinner than the sag of the
// profile's chords, whose section by the disc's plane never meets the disc.
// The sliver's width is the rim's reach past the section along their common
// normal; the disc crosses the side there, and a rim short of the section
// keeps a gap. Placed as the shared frame, small far from the origin, and
// large off it with the disc nearly parallel to the caps.
TEST(ExtrudeFaceSection, DiscRimPastTheExactSectionOutsideTheChordsCrosses) {
    const Curve profile = BSplineProfile(0.6);
    const double s = 12.5 / 31, radius = 0.05, tol = 0.5 * kSliverTolerance;
    const SectionGapRow rows[] = {
        {"rim 50 tolerances short of the section", -50 * tol, false},
        {"rim 10 tolerances past the section", 10 * tol, true},
        {"rim 50 tolerances past the section", 50 * tol, true},
    };
    const double small = 0.025, large = 58.3;
    const SliverPlacement placements[] = {
        {"shared frame", kTurn, 2 * tol, 0.5},
        {"small, far out", Pose::Make({-2, 1, 5}, 2.3, {-89.3, 996.3, 3854.1}, small), small * tol,
         0.5},
        {"large, off the origin", Pose::Make({3, -1, 2}, 0.9, {-28.0, -69.5, 55.5}, large),
         large * tol, 0.085},
    };
    for (const SliverPlacement& at : placements) {
        const V3 n{0, -std::sin(at.tilt), std::cos(at.tilt)};
        // The section point over s at mid height and the section's normal in
        // the plane pointing into the band, as above.
        const V3 x = profile.At(s) + V3{0, 0, 0.5 * kHeight};
        const V3 p1 = profile.At(s + 1e-6) - profile.At(s - 1e-6);
        const V3 tangent = p1 - (Dot(n, p1) / n[2]) * V3{0, 0, 1};
        V3 into = Unit(Cross(n, tangent));
        if (Dot(into, OutwardNormal(profile, s)) > 0) into = -1.0 * into;
        // A step along `into` moves that far times this off the band's
        // surface: the rows' gap stays many tolerances wide in space.
        ASSERT_GT(-Dot(into, OutwardNormal(profile, s)), 0.2) << at.name;
        for (const SectionGapRow& r : rows) {
            const V3 centre = x - (radius - r.inward) * into;
            const Pose disc = at.pose.After(Pose::Make({1, 0, 0}, at.tilt, centre));
            for (const bool touching : {false, true}) {
                PairHost host(touching);
                host.engine->setTolerance(at.tolerance);
                Vexil_Face* side = host.Record(Extruded(profile, kHeight, 0.8), kSide);
                Vexil_Face* top = host.Record(CappedCylinder(radius, -0.5, 0), kCylinderTop);
                EXPECT_EQ(host.Pair(side, at.pose, top, disc), r.crosses ? 1 : 0)
                    << r.name << ", " << at.name << (touching ? ", touching" : "");
            }
        }
    }
}

struct RimOnSideRow {
    const char* name;
    double below;   // the contact under the band's top rim, in tolerances
    double inward;  // the disc's rim past the band's side, in tolerances
    bool crosses;
};

// A disc aslant the rulings outside the band, its rim on the band's side
// just under the top rim: the section of the chords by the disc's plane
// ends at the top's height on the disc's rim, only touching it, while the
// exact section bulges past the chords. Pushed into the side, the rim
// crosses it.
TEST(ExtrudeFaceSection, DiscRimOnTheSideUnderTheTopRimGoesByTheExactSection) {
    const Curve profile = BSplineProfile(0.6);
    const double s = 12.0 / 31, radius = 0.05, phi = 0.6, tol = 0.5 * kSliverTolerance;
    const RimOnSideRow rows[] = {
        {"rim on the side at the top rim", 0, 0, false},
        {"rim on the side two tolerances under the top rim", 2, 0, false},
        {"rim 50 tolerances into the side under the top rim", 2, 50, true},
    };
    // The band's tangent plane at the contact holds the profile's tangent
    // t and the rulings; the disc's plane holds the outward normal and w,
    // the side's direction phi up from t, so that the section by it is
    // tangent to the disc's rim there, bending away into the band.
    const V3 out = OutwardNormal(profile, s);
    const V3 t{-out[1], out[0], 0};
    const V3 w = std::cos(phi) * t + std::sin(phi) * V3{0, 0, 1};
    const V3 m = Unit(Cross(out, w));
    const V3 z{0, 0, 1};
    const Pose align = Pose::Make(Cross(z, m), std::acos(Dot(z, m)), {0, 0, 0});
    for (const RimOnSideRow& r : rows) {
        const V3 contact = profile.At(s) + V3{0, 0, kHeight - r.below * tol};
        const V3 centre = contact + (radius - r.inward * tol) * out;
        Pose disc = align;
        disc.t = centre;
        for (const bool touching : {false, true}) {
            PairHost host(touching);
            host.engine->setTolerance(kSliverTolerance);
            Vexil_Face* side = host.Record(Extruded(profile, kHeight, 0.8), kSide);
            Vexil_Face* top = host.Record(CappedCylinder(radius, -0.5, 0), kCylinderTop);
            EXPECT_EQ(host.Pair(side, kTurn, top, kTurn.After(disc)), r.crosses || touching ? 1 : 0)
                << r.name << (touching ? ", touching" : "");
        }
    }
}

// A cap's rim drawn by the host's chords is measured on the band's exact
// profile when every vertex lies on it; a vertex in the profile's last
// stretch, nearer its seam than the sample before, lies on it too. Sizes
// and chord radii vary where the host's vertices fall along the profile.
TEST(ExtrudeFaceCap, TheWholeSampledRimRunsOnTheExactProfile) {
    for (const double size : {0.3, 0.6, 1.1, 2.3, 5.0}) {
        for (const double chords : {0.05, 0.2, 0.8}) {
            for (const size_t capIndex : {kBottomCap, kTopCap}) {
                PairHost host(false);
                Vexil_Face* record =
                    host.Record(Extruded(BSplineProfile(size), kHeight, chords), capIndex);
                std::unique_ptr<InstSetFace> face(InstSetFace::Create(record, nullptr, nullptr));
                auto* cap = dynamic_cast<PlaneFace*>(face.get());
                ASSERT_NE(cap, nullptr);
                cap->BuildEdges();
                ASSERT_EQ(cap->edges.size(), 1u);
                EXPECT_NE(cap->ClosedExactRim(0), nullptr)
                    << "size " << size << ", chords " << chords
                    << (capIndex == kTopCap ? ", top" : ", bottom");
            }
        }
    }
}

struct CornerInWedgeRow {
    const char* name;
    double s;  // the corner's way out along n, in tolerances
};

// A box's corner at the elliptic band's bottom rim point P, turned so that
// the corner is the box's only point farthest along -n, n halfway between
// the side's outward normal and the cap's: at P + s n the parts lie s
// apart, touch at s = 0, and for s < 0 the corner lies |s| / sqrt 2 deep
// (at first order) inside the band's wedge between side and cap. Of the
// corner's three faces against the side and the bottom cap, some pair
// crosses where the corner is deeper than the tolerance, though each
// plane's section keeps within about the corner's depth of the rims; none
// does at a gap, nor at the touch with touching off.
TEST(ExtrudeFaceSection, BoxCornerInTheRimWedgeGoesByTheCornersDepth) {
    constexpr size_t kBoxPlusY = 3;
    const Curve profile = EllipseProfile(0.4, 0.25);
    const double hx = 0.3, hy = 0.2, hz = 0.25;
    const CornerInWedgeRow rows[] = {
        {"corner 2.5 tolerances off the rim", 2.5},
        {"corner touching the rim", 0.0},
        {"corner 1.8 tolerances into the wedge", -2.5},
        {"corner 2.8 tolerances into the wedge", -4.0},
    };
    for (const double u : {1.1, 4.0}) {
        const V3 p = profile.At(u);
        const V3 n = Unit(OutwardNormal(profile, u) + V3{0, 0, -1});
        const V3 k = Unit(V3{1, 0.6, 1.4});
        const Pose turn =
            Pose::Make(-1.0 * n, 0.4, {0, 0, 0})
                .After(Pose::Make(Cross(k, -1.0 * n), std::acos(-Dot(k, n)), {0, 0, 0}));
        for (const CornerInWedgeRow& r : rows) {
            // kTurn doubles the parts: the tolerance is half as long here.
            Pose box = turn;
            box.t = p + (0.5 * r.s * kSliverTolerance) * n - turn(V3{hx, hy, hz});
            for (const bool touching : {false, true}) {
                int crossing = 0;
                for (const size_t bandFace : {kSide, kBottomCap})
                    for (const size_t boxFace : {kBoxPlusX, kBoxPlusY, kBoxPlusZ}) {
                        PairHost host(touching);
                        host.engine->setTolerance(kSliverTolerance);
                        Vexil_Face* band = host.Record(Extruded(profile, kHeight, 0.4), bandFace);
                        Vexil_Face* plane = host.Record(Box(hx, hy, hz), boxFace);
                        const int answer = host.Pair(band, kTurn, plane, kTurn.After(box));
                        if (r.s > 0 || (r.s == 0 && !touching))
                            EXPECT_EQ(answer, 0)
                                << r.name << ", u " << u << ", band face " << bandFace
                                << ", box face " << boxFace << (touching ? ", touching" : "");
                        crossing += answer;
                    }
                if (r.s < 0 || (r.s == 0 && touching))
                    EXPECT_GT(crossing, 0)
                        << r.name << ", u " << u << (touching ? ", touching" : "");
            }
        }
    }
}

}  // namespace
