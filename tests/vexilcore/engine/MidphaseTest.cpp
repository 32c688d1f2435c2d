// The midphase end to end on tessellated solids: per mode, the containment
// test, serial against parallel, cancels, and the instance distance against a
// brute-force mesh distance.
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "MeshFixtures.h"
#include "MeshHost.h"
#include "MeshScene.h"
#include "engine/Midphase.h"
#include "engine/Vexil_Face.h"
#include "engine/Vexil_Instance.h"
#include "engine/Vexil_Set.h"
#include "engine/Vexil_wrapper.h"

namespace {

using meshhost::Part;
using meshhost::Placement;

using Scene = enginetest::MeshScene;

// A small sheet of two triangles whose probe point (the midpoint of the
// second triangle's first two corners) is (0.5, 0.3, 0.3).
Part Sheet() {
    Part part;
    meshhost::Face f;
    f.vertices = {0.5, 0.2, 0.2, 0.5, 0.4, 0.2, 0.5, 0.4, 0.4, 0.5, 0.2, 0.4};
    f.triangles = {0, 1, 2, 0, 2, 3};
    part.faces = {f};
    meshhost::Finish(part);
    return part;
}

struct SceneCase {
    const char* name;
    int build;  // index into the builders below
    bool colliding;
    bool facePairs;  // colliding face pairs exist in the face modes
};

void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.name; }

void Build(Scene& s, int which) {
    switch (which) {
        case 0:  // overlapping boxes
            s.Add(meshhost::Box(0, 0, 0, 1, 1, 1));
            s.Add(meshhost::Box(0, 0, 0, 1, 1, 1), Placement(1.2, 0.5, 0.3, 0.4));
            break;
        case 1:  // boxes apart
            s.Add(meshhost::Box(0, 0, 0, 1, 1, 1));
            s.Add(meshhost::Box(0, 0, 0, 1, 1, 1), Placement(2.5, 0, 0, 0.3));
            break;
        case 2:  // a sphere inside a closed box
            s.Add(meshhost::Box(0, 0, 0, 3, 3, 3));
            s.Add(meshhost::Sphere(0, 0, 0, 1, 16, 8), Placement(0.5, -0.4, 0.2, 0.2));
            break;
        case 3:  // a sphere inside an open box
            s.Add(meshhost::OpenBox(0, 0, 0, 3));
            s.Add(meshhost::Sphere(0, 0, 0, 1, 16, 8), Placement(0.5, -0.4, 0.2, 0.2));
            break;
        case 4:  // boxes touching face to face: triangles report crossings only
            s.Add(meshhost::Box(0, 0, 0, 1, 1, 1));
            s.Add(meshhost::Box(0, 0, 0, 1, 1, 1), Placement(2, 0, 0));
            break;
        case 5:  // a cylinder through a torus's hole, crossing nothing
            s.Add(meshhost::Torus(3, 1, 24, 12));
            s.Add(meshhost::Cylinder(1, -4, 4, 16));
            break;
        default:  // a cylinder crossing a torus's tube
            s.Add(meshhost::Torus(3, 1, 24, 12));
            s.Add(meshhost::Cylinder(0.5, -4, 4, 16), Placement(3, 0, 0));
            break;
    }
}

class Modes : public ::testing::TestWithParam<std::tuple<SceneCase, int>> {};

TEST_P(Modes, CollisionAnswerAndFacePairsPerMode) {
    const auto& [c, mode] = GetParam();
    for (bool parallel : {false, true}) {
        Scene s;
        s.engine.setParallelMidphase(parallel);
        Build(s, c.build);
        EXPECT_EQ(s.Compute(mode), c.colliding) << c.name << " parallel " << parallel;
        EXPECT_EQ(s.engine.instancePairResults.size(), c.colliding ? 1u : 0u);
        const bool expectFaces = c.facePairs && mode != CollisionInstancePairs;
        EXPECT_EQ(!s.engine.facePairResults.empty(), expectFaces) << c.name;
        for (const FacePair& fp : s.engine.facePairResults) {
            EXPECT_NE(fp.instanceA, fp.instanceB);
            EXPECT_EQ(fp.faceA->engine, &s.engine);
        }
    }
}

const SceneCase kScenes[] = {
    {"Overlapping", 0, true, true},  {"Apart", 1, false, false},
    {"InsideClosed", 2, true, false}, {"InsideOpen", 3, false, false},
    {"Touching", 4, false, false},   {"ThroughTorusHole", 5, false, false},
    {"CrossingTorusTube", 6, true, true},
};

INSTANTIATE_TEST_SUITE_P(Scenes, Modes,
                         ::testing::Combine(::testing::ValuesIn(kScenes),
                                            ::testing::Values(0, 2, 3, 4)),
                         [](const auto& row) {
                             return std::string(std::get<0>(row.param).name) + "Mode" +
                                    std::to_string(std::get<1>(row.param));
                         });

TEST(Containment, ARayThroughASharedDiagonalIsCastAgain) {
    // Along +x the probe's ray meets the big box's face exactly on the
    // diagonal its two triangles share: two hits at one point.
    Scene s;
    s.Add(meshhost::Box(0, 0, 0, 2, 2, 2));
    s.Add(Sheet());
    EXPECT_TRUE(s.Compute(CollisionFacePairs));
    EXPECT_TRUE(s.engine.facePairResults.empty());
}

TEST(Containment, ProbeInATorusHoleIsNotInside) {
    // Rays from the hole cross the tube twice, or meet no face at all.
    Scene s;
    s.Add(meshhost::Torus(3, 1, 24, 12));
    s.Add(Sheet());
    EXPECT_FALSE(s.Compute(CollisionFacePairs));
}

// A random scene of boxes and spheres, several of them overlapping.
void RandomScene(Scene& s, unsigned seed, int n) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> pos(-4, 4), angle(0, 6.28), size(0.5, 1.5);
    // Braces and one draw a statement: the same scene from every compiler.
    for (int i = 0; i < n; ++i) {
        const Placement at{pos(rng), pos(rng), pos(rng) / 2, angle(rng)};
        if (i % 3 == 2) {
            s.Add(meshhost::Sphere(0, 0, 0, size(rng), 12, 6), at);
        } else {
            const double hx = size(rng), hy = size(rng), hz = size(rng);
            s.Add(meshhost::Box(0, 0, 0, hx, hy, hz), at);
        }
    }
}

struct ListImage {
    std::vector<std::pair<int, int>> pairs;
    std::vector<std::array<int, 4>> faces;  // instance, face in its part, twice
};

ListImage Image(const Scene& s) {
    ListImage out;
    for (const InstancePair& p : s.engine.instancePairResults)
        out.pairs.push_back({s.Index(p.first), s.Index(p.second)});
    const auto faceIndex = [&s](const Vexil_Instance* i, const Vexil_Face* f) {
        const auto& faces = s.parts[size_t(s.Index(i))]->faces;
        return int(static_cast<const meshhost::Face*>(f->hostFace) - faces.data());
    };
    for (const FacePair& f : s.engine.facePairResults)
        out.faces.push_back({s.Index(f.instanceA), faceIndex(f.instanceA, f.faceA),
                             s.Index(f.instanceB), faceIndex(f.instanceB, f.faceB)});
    return out;
}

// The broadphase's candidates of a fresh scene, in its order.
std::vector<InstancePair> Candidates(Scene& s, int mode) {
    s.engine.mode = mode;
    s.engine.RefreshSetBoxes();
    std::vector<InstancePair> out;
    s.engine.Broadphase(out);
    return out;
}

void ClearLists(Scene& s) {
    s.engine.instancePairResults.clear();
    s.engine.facePairResults.clear();
}

TEST(ParallelMidphase, SameListsInTheSameOrderAsTheSerialOne) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        for (int mode : {0, 2}) {
            Scene s;
            RandomScene(s, seed, 14);
            const std::vector<InstancePair> candidates = Candidates(s, mode);
            meshhost::TheProbe().overlapped = false;
            s.engine.SerialMidphase(candidates);
            const ListImage serial = Image(s);
            ClearLists(s);
            s.engine.ParallelMidphase(candidates);
            const ListImage parallel = Image(s);
            EXPECT_FALSE(serial.pairs.empty()) << "seed " << seed;
            EXPECT_EQ(serial.pairs, parallel.pairs) << "seed " << seed;
            EXPECT_EQ(serial.faces, parallel.faces) << "seed " << seed;
            EXPECT_FALSE(meshhost::TheProbe().overlapped) << "a callback ran concurrently";
        }
    }
}

TEST(ParallelMidphase, ThousandsOfCandidatesGiveTheSerialListsInTheSameOrder) {
    // Enough candidates that the parallel midphase orders them by cost in
    // parallel.
    Scene s;
    RandomScene(s, 9, 400);
    const std::vector<InstancePair> candidates = Candidates(s, CollisionFacePairs);
    ASSERT_GT(candidates.size(), 8000u);
    s.engine.SerialMidphase(candidates);
    const ListImage serial = Image(s);
    ClearLists(s);
    s.engine.ParallelMidphase(candidates);
    const ListImage parallel = Image(s);
    EXPECT_FALSE(serial.pairs.empty());
    EXPECT_EQ(serial.pairs, parallel.pairs);
    EXPECT_EQ(serial.faces, parallel.faces);
}

TEST(ParallelMidphase, FreshSetsLoadTheirFacesOnceWithoutOverlappingCallbacks) {
    // Here the workers meet face records whose meshes nobody loaded yet.
    Scene s;
    RandomScene(s, 5, 14);
    s.engine.setParallelMidphase(true);
    meshhost::TheProbe().overlapped = false;
    EXPECT_TRUE(s.Compute(CollisionFacePairs));
    EXPECT_FALSE(meshhost::TheProbe().overlapped);
}

TEST(Midphase, ModeZeroAndModeTwoAgreeOnInstancePairs) {
    for (unsigned seed = 11; seed <= 14; ++seed) {
        Scene s;
        RandomScene(s, seed, 12);
        const std::vector<InstancePair> candidates = Candidates(s, CollisionInstancePairs);
        s.engine.SerialMidphase(candidates);
        const ListImage zero = Image(s);
        ClearLists(s);
        s.engine.mode = CollisionFacePairs;
        s.engine.SerialMidphase(candidates);
        EXPECT_EQ(zero.pairs, Image(s).pairs);
        EXPECT_TRUE(zero.faces.empty());
        EXPECT_FALSE(Image(s).faces.empty());
    }
}

// Two unit mesh spheres (vertices on the sphere, so nothing of either mesh
// lies outside its unit ball) with centres d apart: the meshes meet for d
// below about 1.91 (the 24 x 12 mesh's inner radius is cos 15 deg cos 7.5
// deg) and never past 2. The skip of mesh face pairs whose trees cannot meet
// must fire past 2, never answer for a pair the full test finds, and count
// the pairs it skips as compared.
TEST(Midphase, MeshFacePairsWhoseBallsAreApartAreSkippedAsTheFullTestAnswers) {
    struct Case {
        double d;
        bool meet;
    };
    const Case cases[] = {{1.0, true}, {1.8, true}, {2.001, false}, {2.05, false}, {2.3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        Scene s;
        Vexil_Set* set = s.AddSet(meshhost::Sphere(0, 0, 0, 1.0, 24, 12));
        Vexil_Instance* a = s.Place(set, Placement().m);
        Vexil_Instance* b = s.Place(set, Placement(c.d, 0, 0, 0.3).m);
        EXPECT_EQ(c.meet, s.Compute(CollisionFacePairs));
        const int compared = s.engine.faceTestsCompared;
        vexil::detail::PrepareSet(*set);  // far apart, the broadphase loaded nothing
        for (const auto& fa : set->faces) {
            for (const auto& fb : set->faces) {
                OBB boxA, boxB;
                ASSERT_TRUE(fa->GetOBB(&boxA, 0) && fb->GetOBB(&boxB, 0));
                const bool skipped = fa->MissesUnboxed(a, fb.get(), b);
                EXPECT_EQ(c.d > 2.0, skipped);
                const int full = Vexil_wrapper::NarrowPhaseFacePair(
                    nullptr, fa.get(), a->transform, fb.get(), b->transform, boxA, boxB);
                if (skipped) {
                    EXPECT_EQ(0, full);
                }
            }
        }
        // The hemispheres' boxes overlap across the gap, so skipped pairs
        // were reached and are counted as compared.
        if (c.d < 2.1) {
            EXPECT_GT(compared, 0);
        }
    }
}

TEST(Midphase, FirstHitModeKeepsTheFirstCollidingPairWithAllItsFaces) {
    // Three overlapping pairs far apart from each other.
    Scene s;
    for (int k = 0; k < 3; ++k) {
        s.Add(meshhost::Box(0, 0, 0, 1, 1, 1), Placement(10.0 * k, 0, 0));
        s.Add(meshhost::Box(0, 0, 0, 1, 1, 1), Placement(10.0 * k + 1, 0.5, 0.5, 0.3));
    }
    const std::vector<InstancePair> candidates = Candidates(s, CollisionFacePairs);
    ASSERT_EQ(candidates.size(), 3u);
    s.engine.SerialMidphase(candidates);
    const ListImage all = Image(s);
    ClearLists(s);
    s.engine.mode = CollisionFirstInstancePair;
    s.engine.SerialMidphase(candidates);
    const ListImage first = Image(s);
    ASSERT_EQ(all.pairs.size(), 3u);
    ASSERT_EQ(first.pairs.size(), 1u);
    EXPECT_EQ(first.pairs.front(), all.pairs.front());
    std::vector<std::array<int, 4>> facesOfFirst;
    for (const auto& f : all.faces) {
        if (std::minmax(f[0], f[2]) == std::minmax(first.pairs[0].first, first.pairs[0].second))
            facesOfFirst.push_back(f);
    }
    EXPECT_FALSE(facesOfFirst.empty());
    EXPECT_EQ(first.faces, facesOfFirst);
}

TEST(Midphase, FirstHitComputationIgnoresTheParallelOption) {
    Scene s;
    for (int k = 0; k < 3; ++k) {
        s.Add(meshhost::Box(0, 0, 0, 1, 1, 1), Placement(10.0 * k, 0, 0));
        s.Add(meshhost::Box(0, 0, 0, 1, 1, 1), Placement(10.0 * k + 1, 0.5, 0.5, 0.3));
    }
    s.engine.setParallelMidphase(true);
    EXPECT_TRUE(s.Compute(CollisionFirstInstancePair));
    EXPECT_EQ(s.engine.instancePairResults.size(), 1u);
}

class ParallelCancel : public ::testing::TestWithParam<int> {};

TEST_P(ParallelCancel, LeavesNoNewResultsAndReportsNoCollision) {
    Scene s;
    RandomScene(s, 3, 12);
    s.engine.setParallelMidphase(true);
    const int at = GetParam();
    ProgressCallback progress = [at](int& done, int&) { return done == at; };
    s.engine.setProgressCallback(&progress);
    EXPECT_FALSE(s.Compute(CollisionFacePairs));
    EXPECT_TRUE(s.engine.instancePairResults.empty());
    EXPECT_TRUE(s.engine.facePairResults.empty());
    // Without the cancel the same scene collides, so the cancel took
    // something away.
    s.engine.setProgressCallback(nullptr);
    s.engine.clearMovedFlags();
    Scene again;
    RandomScene(again, 3, 12);
    EXPECT_TRUE(again.Compute(CollisionFacePairs));
    // After 70 the candidate sets' trees exist; before it none does.
    bool anyTree = false;
    for (const auto& set : s.engine.sets) anyTree = anyTree || set->faceTree != nullptr;
    EXPECT_EQ(anyTree, at != 60);
}

INSTANTIATE_TEST_SUITE_P(Points, ParallelCancel, ::testing::Values(60, 70, 90));

// Smallest distance between the two placed parts' triangles, in long double.
double BruteDistance(const Part& a, const Placement& pa, const Part& b, const Placement& pb) {
    using meshfix::P;
    const auto triangles = [](const Part& part, const Placement& at) {
        std::vector<std::array<P, 3>> out;
        for (const auto& f : part.faces)
            for (size_t t = 0; t + 2 < f.triangles.size(); t += 3) {
                std::array<P, 3> tri;
                for (int c = 0; c < 3; ++c) {
                    const auto w = at.Apply(&f.vertices[3 * size_t(f.triangles[t + size_t(c)])]);
                    tri[size_t(c)] = {w[0], w[1], w[2]};
                }
                out.push_back(tri);
            }
        return out;
    };
    const auto ta = triangles(a, pa), tb = triangles(b, pb);
    meshfix::Real best = 1e300;
    for (const auto& x : ta)
        for (const auto& y : tb) best = std::min(best, meshfix::TriangleDistance(x.data(), y.data()));
    return double(best);
}

TEST(InstanceDistance, AgreesWithABruteForceMeshDistance) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> angle(0, 6.28), gap(0.1, 2.0);
    for (int k = 0; k < 6; ++k) {
        Scene s;
        const Placement at(0, 0, 0, angle(rng));
        const Placement bt{2.0 + gap(rng), gap(rng) - 1, 0.2, angle(rng)};
        Vexil_Instance* a = s.Add(meshhost::Box(0, 0, 0, 1, 0.7, 0.5), at);
        Vexil_Instance* b = s.Add(k % 2 ? meshhost::Sphere(0, 0, 0, 0.8, 12, 6)
                                         : meshhost::Cylinder(0.6, -0.5, 0.5, 12),
                                  bt);
        double d = -1, pa[3], pb[3];
        ASSERT_EQ(s.engine.computeDistance(a, b, 0.0, &d, pa, pb), 0);
        const double expected = BruteDistance(*s.parts[0], at, *s.parts[1], bt);
        EXPECT_NEAR(d, expected, 1e-4 * (1 + expected)) << k;
        EXPECT_NEAR(std::sqrt((pa[0] - pb[0]) * (pa[0] - pb[0]) + (pa[1] - pb[1]) * (pa[1] - pb[1]) +
                              (pa[2] - pb[2]) * (pa[2] - pb[2])),
                    d, 1e-4 * (1 + d));
        // Null distance pointer: the points are still written.
        double qa[3] = {0, 0, 0}, qb[3] = {0, 0, 0};
        ASSERT_EQ(s.engine.computeDistance(a, b, 0.0, nullptr, qa, qb), 0);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(qa[i], pa[i]);
            EXPECT_EQ(qb[i], pb[i]);
        }
    }
}

TEST(InstanceDistance, CollidingAndContainedPairsAnswerOneAndRestoreTheOption) {
    Scene s;
    Vexil_Instance* a = s.Add(meshhost::Box(0, 0, 0, 3, 3, 3));
    Vexil_Instance* b = s.Add(meshhost::Sphere(0, 0, 0, 1, 12, 6));
    Vexil_Instance* c = s.Add(meshhost::Box(0, 0, 0, 1, 1, 1), Placement(2.5, 0, 0, 0.5));
    double d = -1;
    EXPECT_EQ(s.engine.computeDistance(a, b, 0.0, &d, nullptr, nullptr), 1);
    EXPECT_EQ(s.engine.computeDistance(a, c, 0.0, &d, nullptr, nullptr), 1);
    EXPECT_EQ(d, -1);
    EXPECT_FALSE(s.engine.reportTouching);
    EXPECT_EQ(s.engine.computeDistance(nullptr, c, 0.0, &d, nullptr, nullptr), 1);
}

TEST(InstanceDistance, TouchingMeshBoxesAreAtDistanceZero) {
    // Tessellated faces are decided by their triangles, which report
    // crossings only: face-to-face contact of meshes is a distance of zero,
    // not a collision (exact plane faces answer 1, see the faces tests).
    Scene s;
    Vexil_Instance* a = s.Add(meshhost::Box(0, 0, 0, 1, 1, 1));
    Vexil_Instance* b = s.Add(meshhost::Box(0, 0, 0, 1, 1, 1), Placement(2, 0.5, 0));
    double d = -1, pa[3], pb[3];
    EXPECT_EQ(s.engine.computeDistance(a, b, 0.0, &d, pa, pb), 0);
    EXPECT_NEAR(d, 0.0, 1e-6);
}

TEST(InstanceDistance, ALimitBelowTheGapFindsNothing) {
    Scene s;
    Vexil_Instance* a = s.Add(meshhost::Box(0, 0, 0, 1, 1, 1));
    Vexil_Instance* b = s.Add(meshhost::Box(0, 0, 0, 1, 1, 1), Placement(5, 0, 0));
    double d = -1;
    EXPECT_NE(s.engine.computeDistance(a, b, 1.0, &d, nullptr, nullptr), 0);
    EXPECT_EQ(d, -1);
    EXPECT_EQ(s.engine.computeDistance(a, b, 10.0, &d, nullptr, nullptr), 0);
    EXPECT_NEAR(d, 3.0, 1e-5);
}

}  // namespace
