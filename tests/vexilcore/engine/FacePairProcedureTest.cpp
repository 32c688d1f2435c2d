// The face-pair distance procedure on single faces of the analytic host:
// which step settles a pair, how strictly each step compares with the best
// so far, the face-box margin, the cone-apex continuation and the order of
// the points.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AnalyticPair.h"
#include "AnalyticParts.h"
#include "engine/DistanceResult.h"
#include "engine/Midphase.h"
#include "engine/OBB.h"
#include "engine/Vexil_Face.h"
#include "engine/Vexil_Instance.h"
#include "engine/Vexil_Set.h"
#include "engine/Vexil_wrapper.h"
#include "faces/InstSetFace.h"
#include "geometry/Curve3d.h"

namespace {

using namespace analytic;

// One plane face over corner + u du + v dv, its four sides as line edges.
Part Quad(const V3& c, const V3& du, const V3& dv) {
    Part p;
    const int e0 = AddEdge(p, LineEdge(c, c + du));
    const int e1 = AddEdge(p, LineEdge(c + du, c + du + dv));
    const int e2 = AddEdge(p, LineEdge(c + dv, c + du + dv));
    const int e3 = AddEdge(p, LineEdge(c, c + dv));
    p.faces.push_back(PlaneQuad(c, du, dv, Cross(du, dv),
                                {Side(e0, true), Side(e1, true), Side(e2, true), Side(e3, true)}));
    Finish(p);
    return p;
}

// The part reduced to one of its faces (its edges stay).
Part OnlyFace(Part p, size_t k) {
    p.faces = {p.faces[k]};
    return p;
}

// Two single-face parts placed as instances of one engine, prepared.
struct FacePair : analytictest::PlacedPair {
    FacePair(Part a_, const Pose& pa, Part b_, const Pose& pb)
        : PlacedPair(std::move(a_), pa, std::move(b_), pb) {
        vexil::detail::PrepareSet(*sa->set);
        vexil::detail::PrepareSet(*sb->set);
    }

    Vexil_Face* A() { return sa->faceRecords[0]; }
    Vexil_Face* B() { return sb->faceRecords[0]; }
    const Transform3d* TA() { return &xa->transform; }
    const Transform3d* TB() { return &xb->transform; }
    // The face's world box as the procedure builds it.
    static OBB WorldBox(Vexil_Face* f, const Transform3d* t) {
        OBB local, out;
        OBB::FromAABB(local, *f->aabb);
        Transform3f tf;
        tf.SetFrom(*t);
        return OBB::Transformed(out, tf, local);
    }
};

// Both faces built as the procedure builds them, with their world boxes
// (the first box may be replaced).
struct BuiltFaces {
    explicit BuiltFaces(FacePair& f, const OBB* boxA = nullptr)
        : ba(boxA ? *boxA : FacePair::WorldBox(f.A(), f.TA())),
          bb(FacePair::WorldBox(f.B(), f.TB())),
          fa(InstSetFace::Create(f.A(), f.TA(), &ba)),
          fb(InstSetFace::Create(f.B(), f.TB(), &bb)) {}
    int SurfaceStep(double& best, DistanceResult& r) {
        Box3d a, b;
        return InstSetFace::SurfaceSurfaceDistance(fa.get(), fb.get(), OBB::ToBox3d(ba, a),
                                                   OBB::ToBox3d(bb, b), fa->tolerance3d, &best, &r);
    }
    OBB ba, bb;
    std::unique_ptr<InstSetFace> fa, fb;
};

V3 PointA(const DistanceResult& r) { return {r.pointA[0], r.pointA[1], r.pointA[2]}; }
V3 PointB(const DistanceResult& r) { return {r.pointB[0], r.pointB[1], r.pointB[2]}; }

const Pose kStay;

// --- which step settles a pair, and the order of the points

struct ProcedureCase {
    const char* name;
    std::function<Part()> a;
    Pose pa;
    std::function<Part()> b;
    Pose pb;
    double distance;  // by hand
    V3 onA, onB;      // the closest points by hand
    double pointTolerance;
};
void PrintTo(const ProcedureCase& c, std::ostream* os) { *os << c.name; }

const double kRoot3 = std::sqrt(3.0);
// A cone of half angle 45 degrees, apex at (0, 0, 1), its axis turned 60
// degrees from +z towards +x: the lowest point of its rim circle lies below
// the apex.
const Pose kTiltedCone = Pose::Make({0, 1, 0}, kPi / 3, {0, 0, 1});
const V3 kRimLow{kRoot3 / 2 + 0.5, 0, 1.5 - kRoot3 / 2};
const V3 kCorner{1.5, 0.5, 0.5};

const ProcedureCase kProcedureCases[] = {
    // The surface pair gives nothing for parallel planes; the facing edges do.
    {"ParallelPlanesByTheBoundary",
     [] {
         return Quad({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
     },
     kStay,
     [] {
         return Quad({2, 0.5, 1}, {1, 0, 0}, {0, 1, 0});
     },
     kStay,
     std::sqrt(2.0),
     {1, 0.75, 0},
     {2, 0.75, 1},
     0.25},
    // The apex-foot pair is accepted first; the rim circle comes closer.
    {"ConeApexContinuation",
     [] {
         return Quad({-5, -5, 0}, {10, 0, 0}, {0, 10, 0});
     },
     kStay,
     [] { return OnlyFace(CappedCone(1, 0, 1), 0); },
     kTiltedCone,
     1.5 - kRoot3 / 2,
     {kRimLow[0], 0, 0},
     kRimLow,
     1e-6},
    // Cylinder (3) before plane (1): the procedure works on (plane, cylinder)
    // but the cylinder's point comes first.
    {"SwappedOrderKeepsAFirst",
     [] { return OnlyFace(CappedCylinder(1, 0, 1), 0); },
     kStay,
     [] {
         return Quad({3, -1, 0}, {0, 2, 0}, {0, 0, 1});
     },
     kStay,
     2.0,
     {1, 0, 0.5},
     {3, 0, 0.5},
     0.5},
    // The nearest features: the second face's corner and the first's edge.
    {"VertexOfSecondAgainstEdgeOfFirst",
     [] {
         return Quad({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
     },
     kStay,
     [] {
         return Quad(kCorner, {0.7, 0, 0.7}, {0.3, 1, 0.6});
     },
     kStay,
     std::sqrt(0.5),
     {1, 0.5, 0},
     kCorner,
     1e-12},
};

class Procedure : public ::testing::TestWithParam<ProcedureCase> {};

TEST_P(Procedure, FindsTheHandDistanceWithAsPointFirst) {
    const ProcedureCase& c = GetParam();
    FacePair f(c.a(), c.pa, c.b(), c.pb);
    DistanceResult r;
    ASSERT_EQ(f.A()->Distance(f.TA(), f.B(), f.TB(), 100.0, &r), DistanceFound);
    EXPECT_NEAR(Norm(PointA(r) - PointB(r)), c.distance, 1e-12);
    EXPECT_NEAR(r.distance, c.distance, 1e-6);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(r.pointA[k], c.onA[size_t(k)], c.pointTolerance) << k;
        EXPECT_NEAR(r.pointB[k], c.onB[size_t(k)], c.pointTolerance) << k;
    }
    // Asked the other way round, the other face's point comes first.
    DistanceResult back;
    ASSERT_EQ(f.B()->Distance(f.TB(), f.A(), f.TA(), 100.0, &back), DistanceFound);
    EXPECT_NEAR(back.distance, c.distance, 1e-6);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(back.pointA[k], c.onB[size_t(k)], c.pointTolerance) << k;
        EXPECT_NEAR(back.pointB[k], c.onA[size_t(k)], c.pointTolerance) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(EdgeCases, Procedure, ::testing::ValuesIn(kProcedureCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The preconditions the rows above rest on: the surface step gives nothing
// for the parallel planes, and the apex-foot pair for the tilted cone.
TEST(ProcedureSteps, SurfaceStepOfTheTableRows) {
    {
        const ProcedureCase& c = kProcedureCases[0];
        FacePair f(c.a(), c.pa, c.b(), c.pb);
        BuiltFaces faces(f);
        double best = 100.0;
        DistanceResult r;
        r.status = DistanceNoneBelowMax;
        EXPECT_EQ(faces.SurfaceStep(best, r), 0);
        EXPECT_EQ(best, 100.0);
    }
    {
        const ProcedureCase& c = kProcedureCases[1];
        FacePair f(c.a(), c.pa, c.b(), c.pb);
        BuiltFaces faces(f);
        double best = 100.0;
        DistanceResult r;
        ASSERT_EQ(faces.SurfaceStep(best, r), 1);
        EXPECT_NEAR(best, 1.0, 1e-12);
        EXPECT_NEAR(Norm(PointB(r) - V3{0, 0, 1}), 0.0, 1e-12) << "the apex";
        EXPECT_NEAR(Norm(PointA(r) - V3{0, 0, 0}), 0.0, 1e-12) << "its foot";
    }
}

// A plane face of type 1 against an extruded face (7): the triangle trees
// answer, exactly as for those two records.
// The mesh query placed in world space gives its points with float
// precision; coordinates here are of a few units.
constexpr double kFrameRounding = 1e-6;

// No distance class serves a plane against an extrusion: the meshes' pair
// is polished on the exact surfaces, the same pair in either role, within
// the meshes' chord error of the meshes' distance.
TEST(ProcedureSteps, PlaneAgainstExtrusionIsPolishedFromTheMeshes) {
    FacePair f(OnlyFace(Box(1, 1, 1), 5), kStay,
               OnlyFace(Extruded(EllipseProfile(1.5, 0.75), 2, 1.5), 0),
               Pose::Make({1, 0, 0}, 0.3, {0.2, 0.1, 1.8}));
    ASSERT_EQ(f.B()->GetSurfaceType(), SurfaceExtrusion);
    DistanceResult first;
    for (const bool swapped : {false, true}) {
        Vexil_Face* one = swapped ? f.B() : f.A();
        Vexil_Face* other = swapped ? f.A() : f.B();
        const Transform3d* t1 = swapped ? f.TB() : f.TA();
        const Transform3d* t2 = swapped ? f.TA() : f.TB();
        DistanceResult r, mesh;
        ASSERT_EQ(one->Distance(t1, other, t2, 100.0, &r), DistanceFound);
        EXPECT_FALSE(r.estimate);
        one->MeshDistance(t1, other, t2, 100.0, mesh);
        ASSERT_EQ(mesh.status, DistanceFound);
        EXPECT_NEAR(r.distance, mesh.distance, 1e-2);
        EXPECT_NEAR(std::sqrt(DistanceSquared(Point3d{r.pointA[0], r.pointA[1], r.pointA[2]},
                                              Point3d{r.pointB[0], r.pointB[1], r.pointB[2]})),
                    r.distance, 1e-12);
        if (!swapped) {
            first = r;
            continue;
        }
        EXPECT_NEAR(r.distance, first.distance, 1e-12);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(r.pointA[k], first.pointB[k], kFrameRounding);
            EXPECT_NEAR(r.pointB[k], first.pointA[k], kFrameRounding);
        }
    }
}

// --- how strictly each step compares with the best so far

// A candidate at exactly 1 against best = 1 + margin: kept only when it
// beats best by more than 1e-15.
struct StrictnessCase {
    const char* name;
    double margin;
    int rc;
};
void PrintTo(const StrictnessCase& c, std::ostream* os) { *os << c.name; }

const StrictnessCase kStrictness[] = {
    {"HalfMarginSkipped", 0.5e-15, 0},
    {"FourMarginsKept", 4e-15, 1},
};

class Strictness : public ::testing::TestWithParam<StrictnessCase> {};

TEST_P(Strictness, SurfaceStepNeedsMoreThanTheMargin) {
    const StrictnessCase& c = GetParam();
    // Plane z = 0 and a unit sphere about (0, 0, 2): the pair (0,0,0), (0,0,1).
    FacePair f(Quad({-1, -1, 0}, {2, 0, 0}, {0, 2, 0}), kStay, WholeSphere(1),
               Pose::Make({0, 0, 1}, 0, {0, 0, 2}));
    BuiltFaces faces(f);
    const double start = 1.0 + c.margin;
    double best = start;
    DistanceResult r;
    r.status = DistanceNoneBelowMax;
    EXPECT_EQ(faces.SurfaceStep(best, r), c.rc);
    EXPECT_EQ(best, c.rc ? 1.0 : start);
    EXPECT_EQ(r.status, c.rc ? DistanceFound : DistanceNoneBelowMax);
}

TEST_P(Strictness, VertexEdgeStepNeedsMoreThanTheMargin) {
    const StrictnessCase& c = GetParam();
    // The corner (0.5, 0, 1) of the first face is 1 above the edge y = 0 of
    // the second; the other corners are farther from every edge.
    FacePair f(Quad({0.5, 0, 1}, {0, -1, 0}, {0, 0, 1}), kStay,
               Quad({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), kStay);
    BuiltFaces faces(f);
    const double start = 1.0 + c.margin;
    double best = start;
    DistanceResult r;
    r.status = DistanceNoneBelowMax;
    EXPECT_EQ(InstSetFace::VertexEdgeDistance(faces.fa.get(), faces.fb.get(), faces.fa->tolerance3d,
                                              &best, &r),
              c.rc);
    EXPECT_EQ(best, c.rc ? 1.0 : start);
    if (c.rc) {
        // The vertex face's point first.
        EXPECT_EQ(Norm(PointA(r) - V3{0.5, 0, 1}), 0.0);
        EXPECT_EQ(Norm(PointB(r) - V3{0.5, 0, 0}), 0.0);
    }
}

INSTANTIATE_TEST_SUITE_P(AgainstBest, Strictness, ::testing::ValuesIn(kStrictness),
                         [](const auto& row) { return std::string(row.param.name); });

// --- the face-box margin of closest points on a surface

struct BoxMarginCase {
    const char* name;
    float outside;  // how far the plane's closest point lies outside the box
    int rc;
};
void PrintTo(const BoxMarginCase& c, std::ostream* os) { *os << c.name; }

class BoxMargin : public ::testing::TestWithParam<BoxMarginCase> {};

TEST_P(BoxMargin, ClosestPointJustOutsideTheFaceBox) {
    const BoxMarginCase& c = GetParam();
    FacePair f(Quad({-1, -1, 0}, {2, 0, 0}, {0, 2, 0}), kStay, WholeSphere(1),
               Pose::Make({0, 0, 1}, 0, {0, 0, 2}));
    // The plane face's box starts at x = outside; the face itself holds the
    // closest point (0, 0, 0).
    OBB ba;
    ba.center = {c.outside, 0.0f, 0.0f};
    ba.axes[0] = {1, 0, 0};
    ba.axes[1] = {0, 1, 0};
    ba.axes[2] = {0, 0, 1};
    ba.halfExtents = {0.0f, 1.0f, 1.0f};
    BuiltFaces faces(f, &ba);
    double best = 100.0;
    DistanceResult r;
    EXPECT_EQ(faces.SurfaceStep(best, r), c.rc);
    if (c.rc) { EXPECT_EQ(best, 1.0); }
}

INSTANTIATE_TEST_SUITE_P(EdgeCases, BoxMargin,
                         ::testing::Values(BoxMarginCase{"TwoE8OutsideRejected", 2e-8f, 0},
                                           BoxMarginCase{"HalfE8OutsideKept", 0.5e-8f, 1}),
                         [](const auto& row) { return std::string(row.param.name); });

// --- the vertex/vertex step

TEST(ProcedureSteps, VertexVertexAnswersZeroWhenNothingBeatsTheLimit) {
    // Corners (1, 1, 0) and (2, 1, 1) are the nearest pair, sqrt(2) apart.
    FacePair f(Quad({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), kStay, Quad({2, 1, 1}, {1, 0, 0}, {0, 1, 0}),
               kStay);
    BuiltFaces faces(f);
    {
        double best = 1.0;
        DistanceResult r;
        r.distance = FLT_MAX;
        r.status = DistanceNoneBelowMax;
        EXPECT_EQ(InstSetFace::VertexVertexDistance(faces.fa.get(), faces.fb.get(), &best, &r), 0);
        EXPECT_EQ(r.status, DistanceNoneBelowMax);
        EXPECT_EQ(r.distance, 1.0f) << "the limit, not read with status 2";
    }
    {
        double best = 10.0;
        DistanceResult r;
        r.status = DistanceNoneBelowMax;
        EXPECT_EQ(InstSetFace::VertexVertexDistance(faces.fa.get(), faces.fb.get(), &best, &r), 1);
        EXPECT_EQ(r.status, DistanceFound);
        EXPECT_NEAR(best, std::sqrt(2.0), 1e-15);
        EXPECT_EQ(Norm(PointA(r) - V3{1, 1, 0}), 0.0);
        EXPECT_EQ(Norm(PointB(r) - V3{2, 1, 1}), 0.0);
    }
}

// --- a cap's rim drawn by chords

// The top cap of an extruded B-spline (the rounded square of half size 0.4,
// height 0.7) against the face of a box one of whose edges runs along the
// rim's tangent at the profile point P = At(t), s away along the direction
// n halfway between the profile's outward normal and the cap's. The band
// is convex, so it lies in n . (x - P) <= 0; the box, turned about the
// tangent so that its two faces along that edge are at 45 degrees to n,
// lies in n . (x - P) >= s. The pair is P and P + s n, s apart; the cap's
// chords stand inside the rim by far more than s.
struct RimGapCase {
    const char* name;
    double t, s;
};
void PrintTo(const RimGapCase& c, std::ostream* os) { *os << c.name; }

class CapRimSteps : public ::testing::TestWithParam<RimGapCase> {};

TEST_P(CapRimSteps, EdgeStepMeasuresTheExactRim) {
    const RimGapCase& c = GetParam();
    constexpr double kS = 0.4, kH = 0.7, kHalf = 0.2;
    const Curve profile = BSplineProfile(kS);
    // The profile runs anticlockwise about z; a quadratic span's tangent is
    // exact by central differences inside the span.
    const V3 d = profile.At(c.t + 1e-4) - profile.At(c.t - 1e-4);
    const V3 nb = Unit(V3{d[1], -d[0], 0});
    const V3 p = profile.At(c.t) + V3{0, 0, kH};
    const V3 n = Unit(nb + V3{0, 0, 1});
    const V3 t = Unit(Cross(V3{0, 0, 1}, nb));
    const V3 w = Cross(t, n);
    const V3 u = (1 / std::sqrt(2.0)) * (n + w), v = (1 / std::sqrt(2.0)) * (n - w);
    Pose box;
    for (int i = 0; i < 3; ++i) {
        box.R[3 * i + 0] = t[size_t(i)];
        box.R[3 * i + 1] = v[size_t(i)];
        box.R[3 * i + 2] = u[size_t(i)];
    }
    box.t = p + (c.s + std::sqrt(2.0) * kHalf) * n;
    Part band = Extruded(profile, kH, kS);
    std::swap(band.faces[0], band.faces[2]);  // the top cap first
    // The box's face y = -kHalf holds the edge along x at y = z = -kHalf.
    FacePair f(std::move(band), kStay, OnlyFace(Box(0.3, kHalf, kHalf), 2), box);
    BuiltFaces faces(f);
    double best = 1.0;
    DistanceResult r;
    r.status = DistanceNoneBelowMax;
    EXPECT_EQ(InstSetFace::EdgeEdgeDistance(faces.fa.get(), faces.fb.get(), faces.fa->tolerance3d,
                                            &best, &r),
              1);
    EXPECT_NEAR(best, c.s, 1e-9);
    EXPECT_LT(Norm(PointA(r) - p), 1e-6);
    EXPECT_LT(Norm(PointB(r) - (p + c.s * n)), 1e-6);
}

const RimGapCase kRimGaps[] = {
    {"corner_span_gap_1e_6", 2.2 / 7, 1e-6},
    {"corner_span_gap_1e_4", 2.2 / 7, 1e-4},
    {"other_corner_gap_1e_5", 4.83 / 7, 1e-5},
};
INSTANTIATE_TEST_SUITE_P(Gaps, CapRimSteps, ::testing::ValuesIn(kRimGaps),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
