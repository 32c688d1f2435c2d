// The tessellated face: small hand-made meshes against the fixture's plate,
// ball, cap and cylinder faces, each answer known by construction, under
// rigid placements and scale 2; the cheap rejects on their own; and the
// partners whose pairs the triangle trees decide or another face runs.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "AnalyticParts.h"
#include "engine/Triangle.h"
#include "engine/Vexil_Face.h"
#include "engine/Vexil_Set.h"
#include "engine/Vexil_wrapper.h"
#include "faces/CylinderFace.h"
#include "faces/PlaneFace.h"
#include "faces/TessFace.h"
#include "geometry/Curve3d.h"

namespace {

using analytic::Pose;
using analytic::V3;

// A mesh face of the test's own: triangles as corner triples.
struct MeshHandle {
    std::vector<std::array<V3, 3>> triangles;
    int kind = 6;
    bool noMesh = false;  // the host answers that there is no tessellation
};

std::set<void*>& Meshes() {
    static std::set<void*> meshes;
    return meshes;
}
MeshHandle& M(void* h) { return *static_cast<MeshHandle*>(h); }

// The fixture's callbacks, with the test's mesh handles answered here.
int KindOf(void* h, int* kind) {
    if (!Meshes().count(h)) return analytic::FaceKind(h, kind);
    *kind = M(h).kind;
    return 0;
}
int SenseOf(void* h, int* sense) {
    if (!Meshes().count(h)) return analytic::FaceSense(h, sense);
    *sense = 1;
    return 0;
}
void BoxOf(void* h, double box[6]) {
    if (!Meshes().count(h)) return analytic::FaceBox(h, box);
    for (int k = 0; k < 3; ++k) box[k] = 1e300, box[k + 3] = -1e300;
    for (const auto& t : M(h).triangles)
        for (const V3& c : t)
            for (int k = 0; k < 3; ++k) {
                box[k] = std::min(box[k], c[size_t(k)]);
                box[k + 3] = std::max(box[k + 3], c[size_t(k)]);
            }
}
int TessellationOf(void* h, int* vertexCount, double** vertices, int* normalCount, double** normals,
                   int* triangleCount, int** vertexIndices, int** normalIndices) {
    if (!Meshes().count(h))
        return analytic::TessellationOf(h, vertexCount, vertices, normalCount, normals,
                                        triangleCount, vertexIndices, normalIndices);
    if (M(h).noMesh) return 1;
    std::vector<double> flat;
    std::vector<int> idx;
    for (const auto& t : M(h).triangles)
        for (const V3& c : t) {
            idx.push_back(int(flat.size() / 3));
            flat.insert(flat.end(), c.begin(), c.end());
        }
    *vertexCount = int(flat.size() / 3);
    *vertices = analytic::Give(flat);
    *triangleCount = int(idx.size() / 3);
    *vertexIndices = analytic::Give(idx);
    return 0;
}

Transform3d ToTransform(const Pose& p) {
    Transform3d t;
    t.Set(p.R, Vector3d{p.t[0], p.t[1], p.t[2]}, p.s);
    return t;
}

// An engine over the fixture's parts and the test's meshes.
class Host {
public:
    Host() {
        analytic::Install(&engine);
        engine.setFaceSurfaceTypeCallback(KindOf);
        engine.setFaceSenseCallback(SenseOf);
        engine.setFaceBoxCallback(BoxOf);
        engine.setFaceTessellationCallback(TessellationOf);
    }
    ~Host() {
        for (auto& m : meshes) Meshes().erase(m.get());
    }
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // The record of the part's face at index.
    Vexil_Face* PartFace(const analytic::Part& part, size_t index) {
        parts.push_back(std::make_unique<analytic::Part>(part));
        sets.push_back(analytic::CreateSet(&engine, *parts.back()));
        sets.back()->set->LoadFaceBoxes();
        return sets.back()->faceRecords[index];
    }
    Vexil_Face* MeshFace(MeshHandle mesh) {
        meshes.push_back(std::make_unique<MeshHandle>(std::move(mesh)));
        Meshes().insert(meshes.back().get());
        parts.push_back(std::make_unique<analytic::Part>());
        Vexil_Set* set = nullptr;
        engine.createSet(parts.back().get(), &set);
        Vexil_Face* record = nullptr;
        engine.createFace(set, meshes.back().get(), 0, &record);
        set->LoadFaceBoxes();
        return record;
    }

    Vexil_wrapper engine;
    std::vector<std::unique_ptr<analytic::Part>> parts;
    std::vector<std::unique_ptr<analytic::SetHandles>> sets;
    std::vector<std::unique_ptr<MeshHandle>> meshes;
};

std::unique_ptr<InstSetFace> Make(Vexil_Face* record, const Transform3d* placement) {
    return std::unique_ptr<InstSetFace>(InstSetFace::Create(record, placement, nullptr));
}

// The same rigid motion for both faces keeps every answer.
const Pose kPoses[] = {Pose{}, Pose::Make({1, 2, 3}, 0.7, {0.5, -1.25, 2}),
                       Pose::Make({0, 1, 1}, -1.1, {3, 0, -1}, 2.0)};

enum class Partner { kPlateTop, kBall, kCap, kCylinderSide };

// The plate's top is z = 0.25 over [-2, 2]^2; the ball has radius 1; the
// cap is the unit sphere above latitude 0.3 (z > 0.2955); the cylinder side
// has radius 0.5 over -1 <= z <= 1. All about the origin.
Vexil_Face* PartnerFace(Host& host, Partner p) {
    switch (p) {
        case Partner::kPlateTop:
            return host.PartFace(analytic::Box(2, 2, 0.25), 5);
        case Partner::kBall:
            return host.PartFace(analytic::WholeSphere(1), 0);
        case Partner::kCap:
            return host.PartFace(analytic::SphereZone(1, 0.3, analytic::kPi / 2), 0);
        case Partner::kCylinderSide:
            return host.PartFace(analytic::CappedCylinder(0.5, -1, 1), 0);
    }
    return nullptr;
}

struct TriangleCase {
    const char* name;
    Partner partner;
    std::array<V3, 3> triangle;
    bool withoutTouching, withTouching;
    // Corners exactly on the partner surface: float placement moves them
    // off it, so only the unplaced pair is asked.
    bool unplacedOnly = false;
};

void PrintTo(const TriangleCase& c, std::ostream* os) { *os << c.name; }

class OneTriangle : public ::testing::TestWithParam<TriangleCase> {};

TEST_P(OneTriangle, AgainstTheExactFaceAsBuilt) {
    const TriangleCase& c = GetParam();
    for (const Pose& pose : kPoses) {
        if (c.unplacedOnly && &pose != &kPoses[0]) continue;
        for (const bool touching : {false, true}) {
            Host host;
            Vexil_Face* mesh = host.MeshFace({{c.triangle}});
            Vexil_Face* other = PartnerFace(host, c.partner);
            const Transform3d t = ToTransform(pose);
            auto a = Make(mesh, &t), b = Make(other, &t);
            ASSERT_TRUE(a && b);
            EXPECT_EQ(a->IntersectFace(b.get(), touching, false, nullptr),
                      touching ? c.withTouching : c.withoutTouching)
                << "scale " << pose.s << ", touching " << touching;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, OneTriangle,
    ::testing::Values(
        TriangleCase{"CrossesThePlate",
                     Partner::kPlateTop,
                     {{{0, 0, 0}, {1, 0, 0.5}, {0, 1, 0.5}}},
                     true,
                     true},
        TriangleCase{"AboveThePlate",
                     Partner::kPlateTop,
                     {{{0, 0, 0.3}, {1, 0, 0.5}, {0, 1, 0.5}}},
                     false,
                     false},
        TriangleCase{"CrossesThePlaneBeyondThePlate",
                     Partner::kPlateTop,
                     {{{3, 0, 0}, {4, 0, 0.5}, {3, 1, 0.5}}},
                     false,
                     false},
        // A corner cuts no length out of the face: a mesh reports no
        // touching at a point.
        TriangleCase{"RestsOnThePlateAtACorner",
                     Partner::kPlateTop,
                     {{{0, 0, 0.25}, {1, 0, 0.5}, {0, 1, 0.5}}},
                     false,
                     false,
                     true},
        TriangleCase{"RestsOnThePlateAlongASide",
                     Partner::kPlateTop,
                     {{{-0.5, 0, 0.25}, {0.5, 0, 0.25}, {0, 1, 0.5}}},
                     false,
                     true,
                     true},
        // Collinear corners through the plate: never tested.
        TriangleCase{"DegenerateAcrossThePlate",
                     Partner::kPlateTop,
                     {{{0, 0, 0}, {0.5, 0, 0.25}, {1, 0, 0.5}}},
                     false,
                     false},
        TriangleCase{
            "CrossesTheBall", Partner::kBall, {{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}}, true, true},
        TriangleCase{"InsideTheBall",
                     Partner::kBall,
                     {{{0.1, 0, 0}, {0, 0.5, 0}, {0, 0, 0.5}}},
                     false,
                     false},
        // The ball rule skips it although it touches the sphere at (1, 0, 0).
        TriangleCase{"InsideTheBallWithACornerOnTheSphere",
                     Partner::kBall,
                     {{{1, 0, 0}, {0, 0.5, 0}, {0, 0, 0.5}}},
                     false,
                     false,
                     true},
        // In the sphere's box but 1.39 from the centre.
        TriangleCase{"InTheBallsBoxCornerOutsideIt",
                     Partner::kBall,
                     {{{0.8, 0.8, 0.8}, {0.9, 0.8, 0.8}, {0.8, 0.9, 0.8}}},
                     false,
                     false},
        TriangleCase{"BeyondTheBallsBox",
                     Partner::kBall,
                     {{{1.5, 0, 0}, {2, 0, 0}, {1.5, 0.5, 0}}},
                     false,
                     false},
        // In the plane x = 1 around the point (1, 0, 0).
        TriangleCase{"TangentToTheBall",
                     Partner::kBall,
                     {{{1, -0.5, -0.5}, {1, 0.5, -0.5}, {1, 0, 0.5}}},
                     false,
                     true,
                     true},
        // In y = 0: the unit circle runs inside it from z = 0 to z = 0.2585,
        // all below the cap's rim at z = sin 0.3, though the boxes overlap.
        TriangleCase{"CrossesTheSphereBelowTheCap",
                     Partner::kCap,
                     {{{0, 0, 0.5}, {0, 0, 0}, {2, 0, 0}}},
                     false,
                     false},
        TriangleCase{
            "CrossesTheCap", Partner::kCap, {{{0, 0, 0.5}, {2, 0, 0.5}, {0, 0, 1.5}}}, true, true},
        TriangleCase{"CrossesTheCylinder",
                     Partner::kCylinderSide,
                     {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
                     true,
                     true},
        TriangleCase{"InsideTheCylinder",
                     Partner::kCylinderSide,
                     {{{0.1, 0, 0}, {0, 0.1, 0}, {0, 0, 0.5}}},
                     false,
                     false},
        TriangleCase{"OutsideTheCylinder",
                     Partner::kCylinderSide,
                     {{{1, 0, 0}, {2, 0, 0}, {1, 1, 0}}},
                     false,
                     false},
        TriangleCase{"CrossesTheCylinderBeyondItsEnd",
                     Partner::kCylinderSide,
                     {{{0, 0, 1.2}, {1, 0, 1.2}, {0, 1, 1.5}}},
                     false,
                     false},
        // In the plane x = 0.5, along the ruling through (0.5, 0, z).
        TriangleCase{"TangentToTheCylinder",
                     Partner::kCylinderSide,
                     {{{0.5, -0.5, -0.5}, {0.5, 0.5, -0.5}, {0.5, 0, 0.5}}},
                     false,
                     true,
                     true}),
    [](const auto& row) { return std::string(row.param.name); });

// A host without a mesh for the face, and a mesh of degenerate triangles
// only, against faces they would visibly cross.
TEST(TessFace, NoMeshOrOnlyDegenerateTrianglesNeverCollides) {
    const std::array<V3, 3> across{{{0, 0, 0}, {1, 0, 0.5}, {0, 1, 0.5}}};
    MeshHandle none{{across}, 6, true};
    MeshHandle flat{
        {{{{-1, 0, 0}, {0, 0, 0.25}, {1, 0, 0.5}}}, {{{0, 0, 0}, {0, 0, 0}, {1, 1, 1}}}}, 6, false};
    for (const MeshHandle& mesh : {none, flat})
        for (const Partner p : {Partner::kPlateTop, Partner::kBall, Partner::kCylinderSide}) {
            Host host;
            auto a = Make(host.MeshFace(mesh), nullptr), b = Make(PartnerFace(host, p), nullptr);
            ASSERT_TRUE(a && b);
            EXPECT_EQ(a->IntersectFace(b.get(), true, false, nullptr), 0) << int(p);
        }
}

// Two triangles of a square across the unit ball's equator: with a pieces
// list each gives its half of the circle, so nothing stops at the first.
TEST(TessFace, APiecesListGathersTheCurveOfEveryTriangle) {
    Host host;
    const V3 a{-2, -2, 0}, b{2, -2, 0}, c{2, 2, 0}, d{-2, 2, 0};
    auto mesh = Make(host.MeshFace({{{{a, b, c}}, {{a, c, d}}}}), nullptr);
    auto ball = Make(PartnerFace(host, Partner::kBall), nullptr);
    std::vector<Edge3d*> pieces;
    EXPECT_EQ(mesh->IntersectFace(ball.get(), false, false, &pieces), 1);
    double turned = 0;
    for (Edge3d* e : pieces) {
        turned += std::fabs(e->EndParam() - e->StartParam());
        for (const double s : {0.0, 0.5, 1.0}) {
            Point3d p;
            e->Evaluate(p, e->StartParam() + s * (e->EndParam() - e->StartParam()));
            EXPECT_NEAR(std::hypot(p.x, p.y), 1.0, 1e-9);
            EXPECT_NEAR(p.z, 0.0, 1e-9);
        }
        delete e;
    }
    EXPECT_GE(pieces.size(), 2u);
    EXPECT_NEAR(turned, 2 * analytic::kPi, 1e-6);
}

TEST(TessFace, KindsSixAndNineAreMeshFacesWithoutSurface) {
    for (const int kind : {6, 9}) {
        Host host;
        MeshHandle m{{{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}}, kind, false};
        auto face = Make(host.MeshFace(m), nullptr);
        ASSERT_NE(dynamic_cast<TessFace*>(face.get()), nullptr) << kind;
        EXPECT_EQ(face->GetSurface(), nullptr);
        Vector3d n;
        EXPECT_FALSE(face->NormalAt({0.2, 0.2, 0}, n));
        EXPECT_FALSE(face->ContainsPoint({0.2, 0.2, 0}));
        EXPECT_FALSE(face->IsCoincident(face.get(), nullptr));
        std::vector<std::unique_ptr<Edge2d>> out;
        face->MapBoundaryTo2d(face.get(), out);
        EXPECT_TRUE(out.empty());
        // The tree ray: one crossing from below, none from above.
        std::vector<AxisRayHit> hits;
        face->CastAxisRay({0.2, 0.2, -1}, 2, hits);
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_NEAR(hits[0].point.z, 0.0, 1e-7);
        hits.clear();
        face->CastAxisRay({0.2, 0.2, 1}, 2, hits);
        EXPECT_TRUE(hits.empty());
    }
}

// The rejects against hand-placed triangles: the box of the partner's
// record, the closed ball, and the side of the cylinder.
struct RejectCase {
    const char* name;
    Partner partner;
    std::array<V3, 3> triangle;
    bool boxApart, misses;
};

void PrintTo(const RejectCase& c, std::ostream* os) { *os << c.name; }

class Rejects : public ::testing::TestWithParam<RejectCase> {};

TEST_P(Rejects, SayWhatCannotMeet) {
    const RejectCase& c = GetParam();
    for (const Pose& pose : kPoses) {
        Host host;
        const Transform3d t = ToTransform(pose);
        auto f = Make(PartnerFace(host, c.partner), &t);
        PlacedTriangle tri;
        for (int i = 0; i < 3; ++i) {
            const V3 q = pose(c.triangle[size_t(i)]);
            tri.corners[i] = Point3d{q[0], q[1], q[2]};
        }
        EXPECT_EQ(TessFace::TriangleBoxApart(tri, *f), c.boxApart) << pose.s;
        const bool misses = c.partner == Partner::kCylinderSide
                                ? TessFace::TriangleMissesCylinderFace(tri, *f)
                                : TessFace::TriangleMissesSphereFace(tri, *f);
        EXPECT_EQ(misses, c.misses) << pose.s;
    }
}

// The ball's record box is [-1, 1]^3 grown by 2e-3; the cylinder side's
// [-0.5, 0.5]^2 x [-1, 1] grown by 2e-3.
INSTANTIATE_TEST_SUITE_P(
    Table, Rejects,
    ::testing::Values(RejectCase{"BeyondTheBallOnX",
                                 Partner::kBall,
                                 {{{1.01, -2, -2}, {3, 2, 2}, {1.5, 2, -2}}},
                                 true,
                                 true},
                      RejectCase{"InsideTheBall",
                                 Partner::kBall,
                                 {{{0.5, 0, 0}, {0, 0.5, 0}, {0, 0, 0.5}}},
                                 false,
                                 true},
                      RejectCase{"CornerOutsideTheBall",
                                 Partner::kBall,
                                 {{{0.5, 0, 0}, {0, 0.5, 0}, {0.8, 0.8, 0}}},
                                 false,
                                 false},
                      RejectCase{"BelowTheCylinder",
                                 Partner::kCylinderSide,
                                 {{{0, 0, -1.01}, {1, 0, -3}, {0, 1, -3}}},
                                 true,
                                 true},
                      RejectCase{"InsideTheCylinder",
                                 Partner::kCylinderSide,
                                 {{{0.1, 0, 0}, {0, 0.1, 0}, {0, 0, 0.5}}},
                                 false,
                                 true},
                      RejectCase{"OutsideTheCylinderInItsBox",
                                 Partner::kCylinderSide,
                                 {{{0.45, 0.45, 0}, {0.5, 0.45, 0}, {0.45, 0.5, 0}}},
                                 false,
                                 true},
                      RejectCase{"AcrossTheCylinder",
                                 Partner::kCylinderSide,
                                 {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
                                 false,
                                 false},
                      // Across the infinite cylinder, but wholly above the face's end.
                      RejectCase{"AcrossTheCylinderAboveIt",
                                 Partner::kCylinderSide,
                                 {{{0, 0, 1.1}, {1, 0, 1.1}, {0, 1, 1.1}}},
                                 true,
                                 true}),
    [](const auto& row) { return std::string(row.param.name); });

struct DegenerateCase {
    const char* name;
    std::array<Vector3f, 3> corners;
    bool nonDegenerate;
};

TEST(TessFace, DegenerateTrianglesHaveNoCrossProductComponentOfOneE9) {
    // Sides of 1e-5 span a cross product of 1e-10; of 1e-4, 1e-8.
    const DegenerateCase cases[] = {
        {"collinear", {{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}}, false},
        {"two corners alike", {{{0, 0, 0}, {1, 2, 3}, {0, 0, 0}}}, false},
        {"tiny", {{{0, 0, 0}, {1e-5f, 0, 0}, {0, 1e-5f, 0}}}, false},
        {"small", {{{0, 0, 0}, {1e-4f, 0, 0}, {0, 1e-4f, 0}}}, true},
        {"sliver", {{{0, 0, 0}, {1000, 0, 0}, {1000, 1e-3f, 0}}}, true},
        {"unit", {{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}}, true},
    };
    for (const DegenerateCase& c : cases) {
        const Triangle t(c.corners[0], c.corners[1], c.corners[2]);
        EXPECT_EQ(TessFace::IsTriangleNonDegenerate(t), c.nonDegenerate) << c.name;
    }
}

// Cone, torus and mesh partners: the two meshes answer. The torus is
// tessellated coarsely, so a triangle in the gap between the ring's outer
// equator and the chords of its mesh crosses the exact surface and still
// does not collide, with or without touching.
class ChordError {
public:
    explicit ChordError(double c) : old_(analytic::TheHost().chordError) {
        analytic::TheHost().chordError = c;
    }
    ~ChordError() { analytic::TheHost().chordError = old_; }
    ChordError(const ChordError&) = delete;
    ChordError& operator=(const ChordError&) = delete;

private:
    double old_;
};

// In the plane at height z, from radius r0 to r1 about the angle.
std::array<V3, 3> RadialTriangle(double angle, double r0, double r1, double halfWidth,
                                 double z = 0) {
    const auto at = [angle, z](double r, double da) {
        return V3{r * std::cos(angle + da), r * std::sin(angle + da), z};
    };
    return {at(r0, -halfWidth), at(r0, halfWidth), at(r1, 0)};
}

TEST(TessFace, ConeTorusAndMeshPartnersAreDecidedByTheTrees) {
    const ChordError coarse(0.2);
    const analytic::Part ring = analytic::TorusRing(2, 0.5);
    // The u steps of the ring's mesh at this chord error; half way between
    // two of them its chords reach only 2.5 cos(pi / n) from the axis. The
    // mesh has vertices all round z = 0, so the ring's rows sit at z = 0.1,
    // where the tube spans radii 2 -+ sqrt(0.24) and its mesh less.
    const analytic::Face& tube = ring.faces[0];
    const int n = analytic::SampleCount(tube.ru, tube.spanU, 0.2, tube.multipleU);
    const double between = analytic::kPi / n;
    ASSERT_LT(2.5 * std::cos(between), 2.4);
    struct Row {
        const char* name;
        analytic::Part part;
        std::array<V3, 3> triangle;
        bool collides;
    };
    const Row rows[] = {
        {"through the frustum", analytic::ConeFrustum(0.4, 1.2, -0.5, 0.5),
         RadialTriangle(0.3, 0.2, 1.6, 0.05), true},
        {"beside the frustum", analytic::ConeFrustum(0.4, 1.2, -0.5, 0.5),
         RadialTriangle(0.3, 1.4, 1.6, 0.05), false},
        {"through the ring's tube", ring, RadialTriangle(between, 1.0, 2.2, 0.01, 0.1), true},
        {"between the ring and its chords", ring, RadialTriangle(between, 2.42, 2.6, 0.005, 0.1),
         false},
        {"through a mesh box", analytic::MeshBox(0.5, 0.5, 0.5),
         RadialTriangle(0.3, 0.2, 1.6, 0.05), true},
        {"beside a mesh box", analytic::MeshBox(0.5, 0.5, 0.5), RadialTriangle(0.3, 0.8, 1.6, 0.05),
         false},
    };
    for (const Row& row : rows)
        for (const bool touching : {false, true}) {
            Host host;
            auto mesh = Make(host.MeshFace({{row.triangle}}), nullptr);
            // The frustum's and the ring's first face is their curved side;
            // the box's is x = -0.5, so take the face the triangle meets.
            const size_t index = row.part.faces[0].meshOnly ? 1 : 0;
            auto other = Make(host.PartFace(row.part, index), nullptr);
            ASSERT_TRUE(mesh && other) << row.name;
            EXPECT_EQ(mesh->IntersectFace(other.get(), touching, false, nullptr),
                      row.collides ? 1 : 0)
                << row.name << ", touching " << touching;
        }
}

// Stands for a swept face: records the call it gets.
class SweptStandIn final : public InstSetFace {
public:
    explicit SweptStandIn(Vexil_Face* r) : InstSetFace(r, nullptr, nullptr) {}
    uint8_t IntersectFace(InstSetFace* other, bool rt, bool ec, std::vector<Edge3d*>* p) override {
        seen = other;
        touching = rt;
        edgeContact = ec;
        pieces = p;
        return 1;
    }
    bool IsCoincident(InstSetFace*, bool*) override { return false; }
    void MapBoundaryTo2d(InstSetFace*, std::vector<std::unique_ptr<Edge2d>>&) override {}
    bool CastAxisRay(const Point3d&, int, std::vector<AxisRayHit>&) override { return false; }

    InstSetFace* seen = nullptr;
    bool touching = false, edgeContact = false;
    std::vector<Edge3d*>* pieces = nullptr;
};

TEST(TessFace, SweptPartnersRunTheirOwnPairTestWithTheSameOptions) {
    Host host;
    auto mesh = Make(host.MeshFace({{{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}}}), nullptr);
    const analytic::Part swept[] = {
        analytic::Extruded(analytic::EllipseProfile(1.5, 0.75), 2, 1.5),
        analytic::Revolved(analytic::LineEdge({0.5, 0, -1}, {1.5, 0, 1}), 1.5)};
    for (const analytic::Part& part : swept) {
        SweptStandIn other(host.PartFace(part, 0));
        std::vector<Edge3d*> list;
        EXPECT_EQ(mesh->IntersectFace(&other, true, true, &list), 1) << part.name;
        EXPECT_EQ(other.seen, mesh.get());
        EXPECT_TRUE(other.touching);
        EXPECT_TRUE(other.edgeContact);
        EXPECT_EQ(other.pieces, &list);
    }
}

// A cylinder that cannot be tested exactly leaves the pair to the meshes,
// instead of letting every triangle miss it.
TEST(TessFace, AnUnusableCylinderGoesToTheTrees) {
    for (const bool crossing : {true, false}) {
        Host host;
        const auto tri = crossing ? std::array<V3, 3>{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}
                                  : std::array<V3, 3>{{{1, 0, 0}, {2, 0, 0}, {1, 1, 0}}};
        auto mesh = Make(host.MeshFace({{tri}}), nullptr);
        CylinderFace side(PartnerFace(host, Partner::kCylinderSide), nullptr, nullptr);
        side.cylinder.radius = -0.5;
        EXPECT_FALSE(TessFace::IsUsableCylinder(side));
        EXPECT_EQ(mesh->IntersectFace(&side, false, false, nullptr), crossing ? 1 : 0);
        side.cylinder.radius = 0.5;
        side.cylinder.axis.direction = {0, 0, 1.0 + 3e-9};
        EXPECT_FALSE(TessFace::IsUsableCylinder(side));
        EXPECT_EQ(mesh->IntersectFace(&side, false, false, nullptr), crossing ? 1 : 0);
    }
}

}  // namespace
