// Bad host data where it enters the engine: every case ends in a documented
// status, a refused record or a named fallback, and never in a crash.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "AnalyticPair.h"
#include "AnalyticParts.h"
#include "engine/Vexil_Instance.h"
#include "engine/Vexil_Set.h"
#include "engine/vexilcore.h"

namespace {
using analytic::Part;
using analytic::Pose;
using analytictest::PlacedPair;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// How the tessellation answer is spoiled after the host filled it.
enum class MeshFault { None, IndexAtCount, NegativeIndex, NaNVertex };
MeshFault meshFault = MeshFault::None;

int SpoiledTessellation(void* h, int* vertexCount, double** vertices, int* normalCount,
                        double** normals, int* triangleCount, int** vertexIndices,
                        int** normalIndices) {
    const int rc = analytic::TessellationOf(h, vertexCount, vertices, normalCount, normals,
                                            triangleCount, vertexIndices, normalIndices);
    if (*triangleCount > 0) {
        switch (meshFault) {
            case MeshFault::IndexAtCount:
                (*vertexIndices)[*triangleCount * 3 - 1] = *vertexCount;
                break;
            case MeshFault::NegativeIndex:
                (*vertexIndices)[0] = -1;
                break;
            case MeshFault::NaNVertex:
                (*vertices)[0] = kNaN;
                break;
            case MeshFault::None:
                break;
        }
    }
    return rc;
}

// Free-form edges whose evaluation gives no curve: NaN, or a wave so fine
// (period 6e-6) that the sampling does not settle above its parameter step.
void EvaluateNaN(void*, double, int, double p[3], double*, double*) { p[0] = p[1] = p[2] = kNaN; }
void EvaluateJumping(void*, double t, int, double p[3], double*, double*) {
    p[0] = std::sin(1e6 * t);
    p[1] = p[2] = 0.0;
}
void MakeFreeForm(Part& a, Part&) {
    for (auto& c : a.edges) c.code = EdgeCurveTessellated;
}

int AnswerUnknownKind(void*, int* kind) {
    *kind = 42;
    return 0;
}

struct FaceDataCase {
    const char* name;
    bool meshBox;                          // part A as a mesh-only box
    std::function<void(Part& a, Part& b)> spoil;
    std::function<void(Vexil_Engine&)> callbacks;  // after the host's own
    MeshFault meshFault;
    int statusA, statusB;                  // of every face of the part
    bool measured;                         // a fallback measures the spoiled faces
};

void PrintTo(const FaceDataCase& c, std::ostream* os) { *os << c.name; }

void SetSphereRadius(Part& p, double r) {
    for (auto& f : p.faces) f.surface.a = r;
}

const FaceDataCase kFaceDataCases[] = {
    {"SphereRadiusNaN", false, [](Part&, Part& b) { SetSphereRadius(b, kNaN); }, nullptr,
     MeshFault::None, FaceValid, FaceSurfaceRefused, true},
    {"SphereRadiusInfinite", false, [](Part&, Part& b) { SetSphereRadius(b, kInf); }, nullptr,
     MeshFault::None, FaceValid, FaceSurfaceRefused, true},
    {"SphereRadiusZero", false, [](Part&, Part& b) { SetSphereRadius(b, 0.0); }, nullptr,
     MeshFault::None, FaceValid, FaceSurfaceRefused, true},
    {"SphereRadiusNegative", false, [](Part&, Part& b) { SetSphereRadius(b, -0.5); }, nullptr,
     MeshFault::None, FaceValid, FaceSurfaceRefused, true},
    // Finite, but beyond the float range of the engine's boxes.
    {"SphereCentreBeyondFloatRange", false,
     [](Part&, Part& b) {
         for (auto& f : b.faces) f.surface.p = {1e300, 0, 0};
     },
     nullptr, MeshFault::None, FaceValid, FaceSurfaceRefused, true},
    {"EdgePointBeyondFloatRange", false,
     [](Part& a, Part&) {
         for (auto& c : a.edges) c.p = {0, 1e300, 0};
     },
     nullptr, MeshFault::None, FaceEdgeRefused, FaceValid, true},
    {"PlaneNormalNaN", false,
     [](Part& a, Part&) {
         for (auto& f : a.faces) f.surface.q = {kNaN, 0, 0};
     },
     nullptr, MeshFault::None, FaceSurfaceRefused, FaceValid, true},
    {"PlaneCallbackMissing", false, nullptr,
     [](Vexil_Engine& e) { e.setPlaneCallback(nullptr); }, MeshFault::None, FaceSurfaceRefused,
     FaceValid, true},
    {"EdgeRangeNaN", false,
     [](Part& a, Part&) {
         for (auto& c : a.edges) c.t0 = kNaN;
     },
     nullptr, MeshFault::None, FaceEdgeRefused, FaceValid, true},
    {"EdgeDirectionZero", false,
     [](Part& a, Part&) {
         for (auto& c : a.edges) c.d = {0, 0, 0};
     },
     nullptr, MeshFault::None, FaceEdgeRefused, FaceValid, true},
    {"LineCallbackMissing", false, nullptr, [](Vexil_Engine& e) { e.setLineCallback(nullptr); },
     MeshFault::None, FaceEdgeRefused, FaceValid, true},
    {"RangeCallbackMissing", false, nullptr,
     [](Vexil_Engine& e) { e.setEdgeParamRangeCallback(nullptr); }, MeshFault::None,
     FaceEdgeRefused, FaceValid, true},
    {"FreeFormEdgeEvaluatedNaN", false, MakeFreeForm,
     [](Vexil_Engine& e) { e.setEvaluateCurveCallback(EvaluateNaN); }, MeshFault::None,
     FaceEdgeRefused, FaceValid, true},
    {"FreeFormEdgeThatNeverSettles", false, MakeFreeForm,
     [](Vexil_Engine& e) { e.setEvaluateCurveCallback(EvaluateJumping); }, MeshFault::None,
     FaceEdgeRefused, FaceValid, true},
    {"FreeFormEdgeWithoutEvaluation", false, MakeFreeForm,
     [](Vexil_Engine& e) { e.setEvaluateCurveCallback(nullptr); }, MeshFault::None,
     FaceEdgeRefused, FaceValid, true},
    {"MeshIndexAtCount", true, nullptr, nullptr, MeshFault::IndexAtCount,
     FaceTessellationRefused | FaceNotMeasured, FaceValid, false},
    {"MeshIndexNegative", true, nullptr, nullptr, MeshFault::NegativeIndex,
     FaceTessellationRefused | FaceNotMeasured, FaceValid, false},
    {"MeshVertexNaN", true, nullptr, nullptr, MeshFault::NaNVertex,
     FaceTessellationRefused | FaceNotMeasured, FaceValid, false},
    {"SphereRadiusNaNAndMeshRefused", false, [](Part&, Part& b) { SetSphereRadius(b, kNaN); },
     nullptr, MeshFault::IndexAtCount, FaceValid,
     FaceSurfaceRefused | FaceTessellationRefused | FaceNotMeasured, false},
    {"KindAnswerUnknown", false, nullptr,
     [](Vexil_Engine& e) { e.setFaceSurfaceTypeCallback(AnswerUnknownKind); }, MeshFault::None,
     FaceSurfaceRefused | FaceNotMeasured, FaceSurfaceRefused | FaceNotMeasured, false},
};

class FaceData : public ::testing::TestWithParam<FaceDataCase> {
protected:
    void TearDown() override { meshFault = MeshFault::None; }
};

// A box [-1, 1]^3 and a sphere of radius 1/2 placed at x, both spoiled as
// the case says.
std::unique_ptr<PlacedPair> Scene(const FaceDataCase& c, double x) {
    Part a = c.meshBox ? analytic::MeshBox(1, 1, 1) : analytic::Box(1, 1, 1);
    Part b = analytic::WholeSphere(0.5);
    if (c.spoil) c.spoil(a, b);
    auto pair = std::make_unique<PlacedPair>(std::move(a), Pose{}, std::move(b),
                                             Pose::Make({0, 0, 1}, 0, {x, 0, 0}));
    pair->engine->setFaceTessellationCallback(SpoiledTessellation);
    if (c.callbacks) c.callbacks(*pair->engine);
    meshFault = c.meshFault;
    return pair;
}

void ExpectStatus(Vexil_Engine& engine, const std::vector<Vexil_Face*>& faces, int want) {
    for (Vexil_Face* f : faces) {
        int status = -1;
        ASSERT_EQ(engine.getFaceStatus(f, &status), 0);
        EXPECT_EQ(status, want);
    }
}

TEST_P(FaceData, StatusAndAnswersOfACrossingPair) {
    const FaceDataCase& c = GetParam();
    // The sphere crosses the box's +x wall.
    auto pair = Scene(c, 1.0);
    ExpectStatus(*pair->engine, pair->sa->faceRecords, c.statusA);
    ExpectStatus(*pair->engine, pair->sb->faceRecords, c.statusB);
    bool colliding = false;
    EXPECT_EQ(pair->engine->ComputeCollision(CollisionInstancePairs, &colliding), 0);
    double d = -1;
    double pa[3], pb[3];
    const int rc = pair->engine->computeDistance(pair->xa, pair->xb, 0.0, &d, pa, pb);
    if (c.measured) {
        EXPECT_TRUE(colliding);
        EXPECT_EQ(rc, DistanceColliding);
    } else {
        EXPECT_EQ(rc, DistanceUnmeasuredFace);
        EXPECT_EQ(d, -1);  // nothing written
    }
}

TEST_P(FaceData, TheFallbackMeasuresAnApartPair) {
    const FaceDataCase& c = GetParam();
    auto pair = Scene(c, 3.0);
    bool colliding = true;
    EXPECT_EQ(pair->engine->ComputeCollision(CollisionInstancePairs, &colliding), 0);
    EXPECT_FALSE(colliding);
    double d = -1;
    double pa[3], pb[3];
    const int rc = pair->engine->computeDistance(pair->xa, pair->xb, 0.0, &d, pa, pb);
    if (!c.measured) {
        EXPECT_EQ(rc, DistanceUnmeasuredFace);
        return;
    }
    ASSERT_EQ(rc, DistanceFound);
    // Wall at x = 1, sphere surface at x = 2.5; a mesh at chord error 1e-3
    // lies inside its surface by at most that much on either side.
    const double chord = analytic::TheHost().chordError;
    EXPECT_GE(d, 1.5 - 1e-6);
    EXPECT_LE(d, 1.5 + 2 * chord);
}

INSTANTIATE_TEST_SUITE_P(Table, FaceData, ::testing::ValuesIn(kFaceDataCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ placements

using M = std::array<double, 16>;
constexpr M kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

M With(std::initializer_list<std::pair<int, double>> changes) {
    M m = kIdentity;
    for (const auto& [i, v] : changes) m[size_t(i)] = v;
    return m;
}

struct PlacementCase {
    const char* name;
    M matrix;
    bool accepted;
};

void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

const float kCos = std::cos(0.3f), kSin = std::sin(0.3f);
const PlacementCase kPlacements[] = {
    {"Identity", kIdentity, true},
    {"ScaleTwo", With({{15, 2.0}}), true},
    {"RotationRoundedToFloat",
     With({{0, double(kCos)}, {1, -double(kSin)}, {4, double(kSin)}, {5, double(kCos)}}), true},
    {"IgnoredElementNaN", With({{12, kNaN}, {13, kInf}}), true},
    {"TranslationNaN", With({{7, kNaN}}), false},
    {"TranslationInfinite", With({{3, kInf}}), false},
    {"RotationNaN", With({{5, kNaN}}), false},
    {"ScaleNaN", With({{15, kNaN}}), false},
    {"ScaleInfinite", With({{15, kInf}}), false},
    {"ScaleMinusOne", With({{15, -1.0}}), false},
    {"ScaleZero", With({{15, 0.0}}), false},
    {"Mirror", With({{0, -1.0}}), false},
    {"Shear", With({{1, 0.5}}), false},
    {"Stretch", With({{0, 2.0}}), false},
};

class Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, CreateInstanceAcceptsOnlyPlacements) {
    const PlacementCase& c = GetParam();
    Part box = analytic::Box(1, 1, 1);
    Vexil_Engine* engine = vexilCreateEngine();
    analytic::Install(engine);
    auto set = analytic::CreateSet(engine, box);
    int host = 1;
    Vexil_Instance* x = reinterpret_cast<Vexil_Instance*>(&host);  // must be overwritten
    EXPECT_EQ(engine->createInstance(&host, set->set, &x, c.matrix.data()), c.accepted ? 0 : 1);
    EXPECT_EQ(x != nullptr, c.accepted);
    // The same matrix through SetTransform and transformInstance of a valid
    // instance: refused ones leave its placement as it was.
    const M start = With({{3, 5.0}});
    Vexil_Instance* y = nullptr;
    ASSERT_EQ(engine->createInstance(&host, set->set, &y, start.data()), 0);
    y->moved = false;
    EXPECT_EQ(engine->SetTransform(y, c.matrix.data()), c.accepted ? 0 : 1);
    EXPECT_EQ(engine->transformInstance(y, c.matrix.data()), c.accepted ? 0 : 1);
    if (!c.accepted) {
        EXPECT_EQ(y->transform.t.x, 5.0);
        EXPECT_EQ(y->transform.s, 1.0);
        EXPECT_FALSE(y->moved);
    }
    bool colliding = false;
    EXPECT_EQ(engine->ComputeCollision(CollisionFacePairs, &colliding), 0);
    vexilDeleteEngine(engine);
}

INSTANTIATE_TEST_SUITE_P(Table, Placement, ::testing::ValuesIn(kPlacements),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EntryChecks, CreateInstanceRefusesASetOfAnotherEngine) {
    Vexil_Engine* mine = vexilCreateEngine();
    Vexil_Engine* other = vexilCreateEngine();
    Vexil_Set* foreign = nullptr;
    other->createSet(nullptr, &foreign);
    Vexil_Instance* x = nullptr;
    EXPECT_EQ(mine->createInstance(nullptr, foreign, &x, kIdentity.data()), 1);
    EXPECT_EQ(x, nullptr);
    EXPECT_EQ(mine->createInstance(nullptr, nullptr, &x, kIdentity.data()), 1);
    vexilDeleteEngine(other);
    vexilDeleteEngine(mine);
}

TEST(EntryChecks, CreateFaceRefusesUnknownKindsAndForeignSets) {
    Vexil_Engine* engine = vexilCreateEngine();
    Vexil_Engine* other = vexilCreateEngine();
    Vexil_Set* set = nullptr;
    Vexil_Set* foreign = nullptr;
    engine->createSet(nullptr, &set);
    other->createSet(nullptr, &foreign);
    struct Row {
        Vexil_Set* set;
        int kind;
        int result;
    };
    for (const Row& r : {Row{set, 0, 0}, Row{set, 1, 0}, Row{set, 9, 0}, Row{set, -1, 1},
                         Row{set, 10, 1}, Row{nullptr, 1, 1}, Row{foreign, 1, 1}}) {
        Vexil_Face* f = nullptr;
        EXPECT_EQ(engine->createFace(r.set, nullptr, r.kind, &f), r.result) << r.kind;
        EXPECT_EQ(f != nullptr, r.result == 0) << r.kind;
    }
    EXPECT_EQ(set->faceCount, 3);
    int status = 0;
    EXPECT_EQ(engine->getFaceStatus(nullptr, &status), 1);
    vexilDeleteEngine(other);
    vexilDeleteEngine(engine);
}

// A face of kind 0 whose kind cannot be asked takes part in no test, and
// says so.
TEST(EntryChecks, AFaceWhoseKindCannotBeAskedIsNotMeasured) {
    Vexil_Engine* engine = vexilCreateEngine();
    Vexil_Set* set = nullptr;
    engine->createSet(nullptr, &set);
    Vexil_Face* f = nullptr;
    ASSERT_EQ(engine->createFace(set, nullptr, 0, &f), 0);
    int status = 0;
    EXPECT_EQ(engine->getFaceStatus(f, &status), 0);
    EXPECT_EQ(status, FaceSurfaceRefused | FaceNotMeasured);
    vexilDeleteEngine(engine);
}

}  // namespace

namespace {
// A torus whose major radius is not finite is no torus: the face is
// refused and measured by its mesh, crossing or apart. A negative major
// radius is a torus of core radius |R| turned inside out, and stays exact.
TEST(TorusEntry, MajorRadiusNotFiniteRefused) {
    struct Row {
        double major;
        int status;
        double tolerance;  // of the distance: the mesh's chord, or exact
    } rows[] = {{kNaN, FaceSurfaceRefused, 2e-2}, {kInf, FaceSurfaceRefused, 2e-2},
                {-2.0, FaceValid, 1e-9}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.major);
        for (const double x : {2.0, 4.0}) {
            Part a = analytic::Box(1, 1, 1);
            Part b = analytic::TorusRing(2, 0.5);
            // The mesh stays that of the ring of radius 2.
            for (auto& f : b.faces) f.surface.a = row.major;
            PlacedPair pair(std::move(a), Pose{}, std::move(b), Pose::Make({0, 0, 1}, 0, {x, 0, 0}));
            ExpectStatus(*pair.engine, pair.sb->faceRecords, row.status);
            bool colliding = false;
            pair.engine->ComputeCollision(CollisionInstancePairs, &colliding);
            double d = -1, p[3], q[3];
            const int rc = pair.engine->computeDistance(pair.xa, pair.xb, 0.0, &d, p, q);
            if (x == 2.0) {
                // The ring's tube runs through the box's walls.
                EXPECT_TRUE(colliding);
                EXPECT_EQ(rc, DistanceColliding);
            } else {
                // The tube's inner side 4 - 2.5 = 1.5 from the origin, the
                // wall at 1.
                EXPECT_FALSE(colliding);
                ASSERT_EQ(rc, DistanceFound);
                EXPECT_NEAR(d, 0.5, row.tolerance);
            }
        }
    }
}

// Face boxes that are not finite or inside out refuse their face, whatever
// the rest of its data: no crash, the status says so, and a distance query
// says it cannot be measured.
TEST(FaceBoxEntry, RefusedWhenNotABox) {
    const std::function<void(double*)> spoils[] = {
        [](double* b) { b[0] = kNaN; },
        [](double* b) { b[4] = kInf; },
        [](double* b) { std::swap(b[2], b[5]); },
        [](double* b) { b[1] = 1e300; },
    };
    for (size_t k = 0; k < std::size(spoils); ++k) {
        SCOPED_TRACE(k);
        Part a = analytic::Box(1, 1, 1);
        Part b = analytic::WholeSphere(0.5);
        for (auto& f : b.faces) spoils[k](f.box);
        // The sphere crosses the box's +x wall.
        PlacedPair pair(std::move(a), Pose{}, std::move(b), Pose::Make({0, 0, 1}, 0, {1, 0, 0}));
        bool colliding = true;
        EXPECT_EQ(pair.engine->ComputeCollision(CollisionFacePairs, &colliding), 0);
        ExpectStatus(*pair.engine, pair.sb->faceRecords, FaceBoxRefused | FaceNotMeasured);
        ExpectStatus(*pair.engine, pair.sa->faceRecords, FaceValid);
        double d = -1, p[3], q[3];
        EXPECT_EQ(pair.engine->computeDistance(pair.xa, pair.xb, 0.0, &d, p, q),
                  DistanceUnmeasuredFace);
        EXPECT_EQ(d, -1);
    }
}
}  // namespace
