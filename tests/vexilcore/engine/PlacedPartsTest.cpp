// Placed parts whose answer once depended on things it must not: which
// instance of a pair has the lower address (containment within one set),
// faces that coincide (a part placed twice), the distance from the origin
// (float rounding), and a grid sized for the first few instances.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <set>
#include <utility>
#include <vector>

#include "EngineScene.h"
#include "MeshHost.h"
#include "MeshScene.h"
#include "engine/BroadphaseGrid.h"
#include "engine/Vexil_Face.h"
#include "engine/Vexil_Instance.h"
#include "engine/Vexil_Set.h"
#include "engine/Vexil_wrapper.h"

namespace {

using meshhost::Part;

using enginetest::Matrix;
using PartScene = enginetest::MeshScene;

// Rotation about a unit axis, then translation, with a uniform scale.
Matrix Placed(const double axis[3], double angle, double x, double y, double z,
              double scale = 1.0) {
    Matrix m = Matrix::Rotation(axis, angle, x, y, z);
    m.m[15] = scale;
    return m;
}
Matrix At(double x, double y, double z, double scale = 1.0) {
    Matrix m = Matrix::Translation(x, y, z);
    m.m[15] = scale;
    return m;
}

int IndexIn(const Vexil_Instance* instance, const Vexil_Face* face) {
    const auto& faces = instance->set->faces;
    for (size_t i = 0; i < faces.size(); ++i)
        if (faces[i].get() == face) return int(i);
    return -1;
}

// Face pairs as (face index in instance 0's set, face index in instance 1's set).
std::set<std::pair<int, int>> FacePairs(const PartScene& s) {
    std::set<std::pair<int, int>> out;
    for (const FacePair& f : s.engine.facePairResults) {
        const bool straight = f.instanceA == s.instances[0];
        const Vexil_Face* first = straight ? f.faceA : f.faceB;
        const Vexil_Face* second = straight ? f.faceB : f.faceA;
        out.insert({IndexIn(s.instances[0], first), IndexIn(s.instances[1], second)});
    }
    return out;
}

// --- containment within one set, or between sets of very different size

struct ContainmentCase {
    const char* name;
    Part (*inner)();
    Part (*outer)();  // null: the outer instance places the inner's set
    double outerScale;
    bool inside;
};
void PrintTo(const ContainmentCase& c, std::ostream* os) { *os << c.name; }

Part UnitCube() { return meshhost::Box(0, 0, 0, 1, 1, 1); }
Part UnitSphere() { return meshhost::Sphere(0, 0, 0, 1, 24, 12); }
Part ShortCylinder() { return meshhost::Cylinder(1, -1, 1, 32); }
Part Ring() { return meshhost::Torus(1.2, 0.3, 32, 12); }

class SameAnswer : public ::testing::TestWithParam<ContainmentCase> {};

// Fresh engines and both creation orders; every other engine lets the second
// instance take the memory of a deleted one, so that either of the pair ends
// up with the lower address. The loop runs until both orders were met often.
TEST_P(SameAnswer, WhateverTheOrderAndTheAddresses) {
    const ContainmentCase& c = GetParam();
    int innerLower = 0, outerLower = 0;
    for (int engine = 0; engine < 400 && (innerLower < 10 || outerLower < 10); ++engine) {
        const bool innerFirst = engine % 2 == 0;
        const bool reuse = engine % 4 >= 2;
        PartScene s;
        Vexil_Set* inner = s.AddSet(c.inner());
        Vexil_Set* outer = c.outer ? s.AddSet(c.outer()) : inner;
        const Matrix innerAt = At(0.05, -0.03, 0.02);
        const Matrix outerAt = At(0, 0, 0, c.outerScale);
        Vexil_Instance* spare = reuse ? s.Place(inner, At(1e3, 0, 0).m) : nullptr;
        Vexil_Instance* a = innerFirst ? s.Place(inner, innerAt.m) : s.Place(outer, outerAt.m);
        if (spare) s.engine.deleteInstance(spare);
        Vexil_Instance* b = innerFirst ? s.Place(outer, outerAt.m) : s.Place(inner, innerAt.m);
        if (!innerFirst) std::swap(a, b);  // a: the inner instance
        (std::less<Vexil_Instance*>()(a, b) ? innerLower : outerLower)++;
        EXPECT_EQ(s.Compute(0), c.inside) << c.name << ", engine " << engine;
        EXPECT_TRUE(s.engine.facePairResults.empty());
    }
    // Both address orders were met, or the loop tested only one of them.
    EXPECT_GE(innerLower, 10);
    EXPECT_GE(outerLower, 10);
}

INSTANTIATE_TEST_SUITE_P(
    Sets, SameAnswer,
    ::testing::Values(ContainmentCase{"cube inside its own set scaled 3", UnitCube, nullptr, 3.0, true},
                      ContainmentCase{"unit sphere inside a cylinder set scaled 4", UnitSphere,
                                      ShortCylinder, 4.0, true},
                      ContainmentCase{"unit sphere in the hole of a ring scaled 5/3", UnitSphere, Ring,
                                      1.0 / 0.6, false}),
    [](const auto& row) { return std::to_string(row.index); });

// --- parts whose faces coincide

struct CoincidentCase {
    const char* name;
    Part (*second)();
    Matrix first, other;
    bool colliding;
    std::vector<std::pair<int, int>> mustHave;  // face pairs that must be reported
    bool exactly;                                // and no others
};
void PrintTo(const CoincidentCase& c, std::ostream* os) { *os << c.name; }

Part SmallBoxOnTheFace() { return meshhost::Box(0.5, 0, 0, 0.5, 0.5, 0.5); }

const double kTilt[3] = {0.48, 0.6, 0.64};

std::vector<std::pair<int, int>> SameFaces() { return {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}; }

class Coincident : public ::testing::TestWithParam<CoincidentCase> {};

TEST_P(Coincident, VolumesThatOverlapCollideWhateverTheirFacesShare) {
    const CoincidentCase& c = GetParam();
    for (const int mode : {0, 2}) {
        PartScene s;
        s.Place(s.AddSet(UnitCube()), c.first.m);
        s.Place(s.AddSet(c.second()), c.other.m);
        EXPECT_EQ(s.Compute(mode), c.colliding) << c.name << ", mode " << mode;
        if (mode == 0) continue;
        const auto found = FacePairs(s);
        for (const auto& pair : c.mustHave)
            EXPECT_EQ(found.count(pair), 1u) << c.name << ": faces " << pair.first << ", " << pair.second;
        if (c.exactly) { EXPECT_EQ(found.size(), c.mustHave.size()) << c.name; }
    }
}

// Box faces in order: -x, +x, -y, +y, -z, +z. Same-facing coplanar faces
// whose interiors overlap are the volume overlap; faces meeting along an
// edge, or facing each other, only touch.
INSTANTIATE_TEST_SUITE_P(
    Cases, Coincident,
    ::testing::Values(
        CoincidentCase{"a box placed twice at the origin", UnitCube, Matrix(), Matrix(), true,
                       SameFaces(), true},
        CoincidentCase{"a box placed twice, turned and far out", UnitCube,
                       Placed(kTilt, 0.7, 40, -25, 12), Placed(kTilt, 0.7, 40, -25, 12), true,
                       SameFaces(), true},
        CoincidentCase{"a box shifted by 1e-6 along x", UnitCube, Matrix(), At(1e-6, 0, 0),
                       true, {{2, 2}, {3, 3}, {4, 4}, {5, 5}}, false},
        CoincidentCase{"a box inside another, sharing the +x face", SmallBoxOnTheFace, Matrix(),
                       Matrix(), true, {{1, 1}}, false},
        CoincidentCase{"boxes face to face", UnitCube, Matrix(), At(2, 0, 0), false, {}, true},
        CoincidentCase{"boxes side by side on one floor, sharing an edge of the top faces",
                       UnitCube, Matrix(), At(2, 0.5, 0), false, {}, true}),
    [](const auto& row) { return std::to_string(row.index); });

// Open shells hold no volume: their coinciding faces only touch, and count
// only when touching is reported.
TEST(Coincident, OpenShellsPlacedTwiceCollideOnlyWhenTouchingIsReported) {
    for (const bool touching : {false, true}) {
        PartScene s;
        Vexil_Set* shell = s.AddSet(meshhost::OpenBox(0, 0, 0, 1));
        s.Place(shell, Matrix().m);
        s.Place(shell, Matrix().m);
        s.engine.setReportTouching(touching);
        EXPECT_EQ(s.Compute(2), touching);
    }
}

// --- far from the origin

struct FarCase {
    double offset;       // along (1, -0.7, 0.4)
    double penetration;  // negative: a gap
    bool colliding;
};
void PrintTo(const FarCase& c, std::ostream* os) { *os << c.offset << " / " << c.penetration; }

class FarFromTheOrigin : public ::testing::TestWithParam<FarCase> {};

// Two unit boxes, the second turned by 0.3 about the first's x axis and moved
// along it so that the slab between the end faces is the penetration (or the
// gap): the same scene at every offset, only its distance from the origin
// changes.
TEST_P(FarFromTheOrigin, PenetrationsAreFoundAndGapsStayGaps) {
    const FarCase& c = GetParam();
    const double axis[3] = {0.6, 0.0, 0.8};
    const Matrix a = Placed(axis, 1.1, c.offset, -0.7 * c.offset, 0.4 * c.offset);
    Matrix b = a;
    const double co = std::cos(0.3), sn = std::sin(0.3);
    const double twist[9] = {1, 0, 0, 0, co, -sn, 0, sn, co};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            double v = 0;
            for (int k = 0; k < 3; ++k) v += a.m[4 * row + k] * twist[3 * k + col];
            b.m[4 * row + col] = v;
        }
    const double d = 2.0 - c.penetration;
    for (int k = 0; k < 3; ++k) b.m[4 * k + 3] = a.m[4 * k + 3] + a.m[4 * k] * d;
    for (const int mode : {0, 2}) {
        PartScene s;
        Vexil_Set* cube = s.AddSet(UnitCube());
        s.Place(cube, a.m);
        s.Place(cube, b.m);
        EXPECT_EQ(s.Compute(mode), c.colliding) << "mode " << mode;
    }
}

INSTANTIATE_TEST_SUITE_P(Offsets, FarFromTheOrigin,
                         ::testing::Values(FarCase{0, 2e-3, true}, FarCase{1e3, 2e-3, true},
                                           FarCase{1e5, 2e-3, true}, FarCase{1e6, 2e-3, true},
                                           FarCase{1e6, 1e-2, true}, FarCase{0, -2e-3, false},
                                           FarCase{1e5, -2e-3, false}, FarCase{1e6, -2e-3, false}));

TEST(FarFromTheOrigin, ContainmentIsDecidedAsNearTheOrigin) {
    for (const double offset : {0.0, 1e5, 1e6}) {
        PartScene s;
        s.Place(s.AddSet(meshhost::Box(0, 0, 0, 2, 2, 2)), At(offset, offset, -offset).m);
        // A sphere whose surface passes 4e-3 inside the box's +x face.
        s.Place(s.AddSet(UnitSphere()), At(offset + 0.997 - 1e-3, offset, -offset).m);
        EXPECT_TRUE(s.Compute(0)) << offset;
    }
}

// --- a grid laid out for the first few instances

void* firstUserData = reinterpret_cast<void*>(0x51);
int CountOtherFilter(void*, void*) {
    ++enginetest::Log()->faceCallbacks;  // counts calls of the later filter
    return 0;
}

TEST(GridRebuild, AGrownSceneGetsAGridOfItsSize) {
    enginetest::Scene grown;
    grown.engine->setPairFilterCallback(enginetest::RecordFilter);
    grown.engine->setGridUserData(firstUserData);
    Vexil_Set* unit = grown.AddSet(0, 0, 0, 1, 1, 1);
    grown.Place(unit, enginetest::Matrix::Translation(0, 0, 0));
    grown.Place(unit, enginetest::Matrix::Translation(0.5, 0, 0));
    bool colliding = false;
    grown.engine->ComputeCollision(1, &colliding);
    ASSERT_EQ(grown.engine->grid->nx, 1);

    // 298 more on a lattice of spacing 3, two of them overlapping a neighbour.
    const auto place = [](enginetest::Scene& s, Vexil_Set* set, int i) {
        const double x = 3.0 * (i % 7), y = 3.0 * ((i / 7) % 7), z = 3.0 * (i / 49) + 10.0;
        s.Place(set, enginetest::Matrix::Translation(x + (i % 100 == 1 ? -2.5 : 0), y, z));
    };
    for (int i = 0; i < 298; ++i) place(grown, unit, i);
    grown.engine->setPairFilterCallback(CountOtherFilter);
    grown.engine->setGridUserData(nullptr);
    grown.log.filterCalls.clear();
    grown.engine->ComputeCollision(1, &colliding);

    const BroadphaseGrid& grid = *grown.engine->grid;
    EXPECT_EQ(grid.nx, BroadphaseGrid::CellsPerAxis(300));
    EXPECT_EQ(grid.filterPair, &enginetest::RecordFilter);
    EXPECT_EQ(grid.gridUserData, firstUserData);
    EXPECT_EQ(grown.log.faceCallbacks, 0) << "the later filter is not seen";
    int calls = 0;
    for (const auto& entry : grown.log.filterCalls) calls += entry.second;
    EXPECT_LT(calls, 300 * 299 / 2 / 10) << "the pair walk stayed quadratic";

    // The same pairs as an engine that saw the whole scene at once.
    enginetest::Scene whole;
    Vexil_Set* same = whole.AddSet(0, 0, 0, 1, 1, 1);
    whole.Place(same, enginetest::Matrix::Translation(0, 0, 0));
    whole.Place(same, enginetest::Matrix::Translation(0.5, 0, 0));
    for (int i = 0; i < 298; ++i) place(whole, same, i);
    whole.engine->ComputeCollision(1, &colliding);
    const auto hostPairs = [](const Vexil_wrapper& e) {
        std::set<std::pair<void*, void*>> out;
        for (const InstancePair& p : e.instancePairResults)
            out.insert(std::minmax(p.first->hostInstance, p.second->hostInstance));
        return out;
    };
    EXPECT_EQ(hostPairs(*grown.engine), hostPairs(*whole.engine));
    EXPECT_EQ(hostPairs(*whole.engine).size(), 1u + 3u);
}

}  // namespace
