// The tree distance on fine meshes: against an all-pairs search, against
// closed forms, against the collect-and-sort rule it answers to, and on a
// mesh pair whose leaf pairs are far too many to gather.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "MeshFixtures.h"
#include "engine/OBBTree.h"
#include "engine/Triangle.h"

namespace {
using namespace meshfix;

// A triangle as the leaves see it: corners moved in double and rounded to
// float, with a ball around them for the all-pairs search's cull.
struct PlacedTriangle {
    P c[3];
    P centre;
    Real radius;
};

std::vector<PlacedTriangle> PlaceMesh(const std::vector<Triangle>& mesh, const Transform3d& t) {
    std::vector<PlacedTriangle> out;
    out.reserve(mesh.size());
    for (const Triangle& tri : mesh) {
        PlacedTriangle p{};
        for (int i = 0; i < 3; ++i) {
            Point3d w;
            t.ApplyToPoint(w, {tri.vertices[i].x, tri.vertices[i].y, tri.vertices[i].z});
            p.c[i] = {static_cast<float>(w.x), static_cast<float>(w.y), static_cast<float>(w.z)};
        }
        p.centre = Real(1) / 3 * (p.c[0] + p.c[1] + p.c[2]);
        for (const P& v : p.c) p.radius = std::max(p.radius, len(v - p.centre));
        out.push_back(p);
    }
    return out;
}

// Every pair, skipping only those whose balls are already farther apart
// than the best so far.
Real AllPairsDistance(const std::vector<PlacedTriangle>& a, const std::vector<PlacedTriangle>& b) {
    Real best = std::numeric_limits<Real>::max();
    for (const PlacedTriangle& x : a)
        for (const PlacedTriangle& y : b) {
            if (len(x.centre - y.centre) - x.radius - y.radius > best) continue;
            best = std::min(best, TriangleDistance(x.c, y.c));
        }
    return best;
}

Real NearestOnMesh(const std::vector<PlacedTriangle>& mesh, const double p[3]) {
    Real best = std::numeric_limits<Real>::max();
    for (const PlacedTriangle& t : mesh)
        best = std::min(best, PointTriangleDistance({p[0], p[1], p[2]}, t.c));
    return best;
}

// Two triangles on each cell of a grid of corners at(i, j), i < columns,
// j < rows.
template <typename Corner>
std::vector<Triangle> Cells(int columns, int rows, Corner at) {
    std::vector<Triangle> out;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            out.emplace_back(at(i, j), at(i + 1, j), at(i + 1, j + 1));
            out.emplace_back(at(i, j), at(i + 1, j + 1), at(i, j + 1));
        }
    return out;
}

// Open tube of radius r about z from z0 to z1: one row of slices cells, so
// every triangle is as tall as the tube (a revolved line as the engine's
// host meshes it).
std::vector<Triangle> TubeMesh(int slices, float r, float z0, float z1) {
    return Cells(slices, 1, [&](int i, int j) {
        const double ph = 2 * M_PI * i / slices;
        return Vector3f{r * float(std::cos(ph)), r * float(std::sin(ph)), j == 0 ? z0 : z1};
    });
}

// Sphere zone of radius r about the origin between latitudes -lat and lat,
// rows (even, so the equator is a ring of vertices) by slices.
std::vector<Triangle> BandMesh(int slices, int rows, float r, double lat) {
    return Cells(slices, rows, [&](int i, int j) {
        const double th = -lat + 2 * lat * j / rows, ph = 2 * M_PI * i / slices;
        return Vector3f{r * float(std::cos(th) * std::cos(ph)),
                        r * float(std::cos(th) * std::sin(ph)), r * float(std::sin(th))};
    });
}

// Flat square grid in the plane z = h, n by n cells over [-s, s]^2.
std::vector<Triangle> GridMesh(int n, float s, float h) {
    return Cells(n, n, [&](int i, int j) {
        return Vector3f{-s + 2 * s * float(i) / float(n), -s + 2 * s * float(j) / float(n), h};
    });
}

// The placement common to both meshes, then B moved by shift along x.
Transform3d ShiftedX(const Transform3d& common, double shift) {
    Transform3d out = common;
    Vector3d x;
    common.ApplyToVector(x, Vector3d{1, 0, 0});
    out.t.x += shift * x.x;
    out.t.y += shift * x.y;
    out.t.z += shift * x.z;
    return out;
}

// Status, distance and points of one answer, checked on the placed meshes.
void ExpectOnMeshes(const DistanceResult& out, const std::vector<PlacedTriangle>& a,
                    const std::vector<PlacedTriangle>& b, Real expected, double tolerance) {
    ASSERT_EQ(out.status, 0);
    EXPECT_NEAR(out.distance, static_cast<double>(expected), tolerance);
    EXPECT_LT(static_cast<double>(NearestOnMesh(a, out.pointA)), 1e-6);
    EXPECT_LT(static_cast<double>(NearestOnMesh(b, out.pointB)), 1e-6);
    const P gap = P{out.pointA[0], out.pointA[1], out.pointA[2]} -
                  P{out.pointB[0], out.pointB[1], out.pointB[2]};
    EXPECT_NEAR(static_cast<double>(len(gap)), out.distance, 1e-6);
}

struct FineCase {
    const char* name;
    std::vector<Triangle> (*a)();
    std::vector<Triangle> (*b)();
    double shift;  // of B along the common placement's x axis
};

const FineCase kFineCases[] = {
    {"spheres apart",
     [] {
         return SphereMesh(64, 32, 0.5f, {0, 0, 0});
     },
     [] {
         return SphereMesh(60, 30, 0.4f, {0, 0, 0});
     },
     0.97},
    {"band in a coaxial tube", [] { return BandMesh(160, 14, 0.5f, 0.4); },
     [] { return TubeMesh(64, 0.55f, -0.5f, 0.5f); }, 0.0},
    {"band beside a tube", [] { return BandMesh(150, 14, 0.5f, 0.4); },
     [] { return TubeMesh(48, 0.3f, -0.5f, 0.5f); }, 0.87},
    {"soup against a sphere",
     [] {
         std::mt19937 rng(7);
         return Soup(rng, 3000, 0.6f, 0.05f);
     },
     [] {
         return SphereMesh(56, 28, 0.45f, {0, 0, 0});
     },
     1.1},
    {"sphere over a grid", [] { return GridMesh(40, 1.0f, 0.0f); },
     [] {
         return SphereMesh(60, 30, 0.5f, {0.13f, -0.21f, 0.531f});
     },
     0.0},
};

class FineMeshes : public ::testing::TestWithParam<FineCase> {};

TEST_P(FineMeshes, AgreeWithAllPairs) {
    const FineCase& k = GetParam();
    std::vector<Triangle> a = k.a();
    std::vector<Triangle> b = k.b();
    ASSERT_GT(a.size(), 2000u);
    ASSERT_GT(a.size() + b.size(), 4000u);
    auto la = Leaves(a), lb = Leaves(b);
    const OBBTree ta(la), tb(lb);
    std::mt19937 rng(2027);
    for (int placement = 0; placement < 2; ++placement) {
        SCOPED_TRACE(placement);
        const Transform3d pa = RandomPlacement(rng, 0.3);
        const Transform3d pb = ShiftedX(pa, k.shift);
        const auto placedA = PlaceMesh(a, pa), placedB = PlaceMesh(b, pb);
        const Real expected = AllPairsDistance(placedA, placedB);
        DistanceResult out;
        OBBTree::Distance(&ta, pa, &tb, pb, 0.0, out);
        ExpectOnMeshes(out, placedA, placedB, expected, 1e-6);

        DistanceResult limited;
        OBBTree::Distance(&ta, pa, &tb, pb, out.distance * 1.01 + 1e-6, limited);
        EXPECT_EQ(limited.status, 0);
        EXPECT_EQ(limited.distance, out.distance);
        if (out.distance > 1e-3f) {
            OBBTree::Distance(&ta, pa, &tb, pb, out.distance * 0.99, limited);
            EXPECT_EQ(limited.status, 2);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Meshes, FineMeshes, ::testing::ValuesIn(kFineCases),
                         [](const ::testing::TestParamInfo<FineCase>& row) {
                             return std::to_string(row.index);
                         });

// The placement both meshes share: none, then two random ones.
std::vector<Transform3d> CommonPlacements(unsigned seed, double shift) {
    std::mt19937 rng(seed);
    return {Transform3d{}, RandomPlacement(rng, shift), RandomPlacement(rng, shift)};
}

// The answer's points carried back into the meshes' own coordinates.
void Unplaced(const Transform3d& placement, const DistanceResult& out, Point3d& a, Point3d& b) {
    Transform3d back = placement;
    back.Invert();
    back.ApplyToPoint(a, {out.pointA[0], out.pointA[1], out.pointA[2]});
    back.ApplyToPoint(b, {out.pointB[0], out.pointB[1], out.pointB[2]});
}

// Closed forms on meshes of tens of thousands of triangles.
// A band inside a coaxial tube of 2n faces with twice as many slices: every
// second equator vertex faces the middle of a tube face, and no point of the
// band lies farther from the axis than r, so the distance is the tube's
// inner radius R cos(pi / n) less r.
TEST(TreeDistanceClosedForm, BandInsideACoaxialTube) {
    constexpr int kTubeSlices = 400;
    constexpr float kR = 0.55f, kr = 0.5f;
    std::vector<Triangle> band = BandMesh(2 * kTubeSlices, 40, kr, 0.4);
    std::vector<Triangle> tube = TubeMesh(kTubeSlices, kR, -0.5f, 0.5f);
    auto lb = Leaves(band), lt = Leaves(tube);
    const OBBTree tb(lb), tt(lt);
    const double inner = double(kR) * std::cos(M_PI / kTubeSlices);
    for (const Transform3d& common : CommonPlacements(11, 0.5)) {
        DistanceResult out;
        OBBTree::Distance(&tb, common, &tt, common, 0.0, out);
        ASSERT_EQ(out.status, 0);
        // Float corners: both radii hold to a few parts in 1e8.
        EXPECT_NEAR(out.distance, inner - double(kr), 2e-7);
        Point3d a, b;
        Unplaced(common, out, a, b);
        EXPECT_NEAR(std::hypot(a.x, a.y), double(kr), 2e-7);
        EXPECT_NEAR(a.z, 0.0, 2e-7);
        EXPECT_NEAR(std::hypot(b.x, b.y), inner, 2e-7);
        EXPECT_NEAR(b.x * a.y - b.y * a.x, 0.0, 1e-6);  // straight out from the axis

        DistanceResult limited;
        OBBTree::Distance(&tb, common, &tt, common, inner - double(kr) - 1e-4, limited);
        EXPECT_EQ(limited.status, 2);
        OBBTree::Distance(&tb, common, &tt, common, inner - double(kr) + 1e-4, limited);
        EXPECT_EQ(limited.status, 0);
        EXPECT_EQ(limited.distance, out.distance);
    }
}

// A sphere's pole vertex over the interior of a grid cell: the distance is
// the pole's height over the plane, and every other point is higher.
TEST(TreeDistanceClosedForm, SphereOverAPlane) {
    constexpr float kRadius = 0.5f, kHeight = 0.0375f;
    std::vector<Triangle> grid = GridMesh(150, 1.5f, 0.0f);
    std::vector<Triangle> sphere =
        SphereMesh(160, 80, kRadius, {0.0031f, -0.0017f, kRadius + kHeight});
    ASSERT_GT(grid.size(), 40000u);
    ASSERT_GT(sphere.size(), 25000u);
    auto lg = Leaves(grid), ls = Leaves(sphere);
    const OBBTree tg(lg), ts(ls);
    for (const Transform3d& common : CommonPlacements(5, 2.0)) {
        DistanceResult out;
        OBBTree::Distance(&tg, common, &ts, common, 0.0, out);
        ASSERT_EQ(out.status, 0);
        EXPECT_NEAR(out.distance, double(kHeight), 1e-6);
        Point3d a, b;
        Unplaced(common, out, a, b);
        EXPECT_NEAR(a.z, 0.0, 1e-6);
        EXPECT_NEAR(b.x, 0.0031, 1e-6);
        EXPECT_NEAR(b.y, -0.0017, 1e-6);
        EXPECT_NEAR(a.x, 0.0031, 1e-6);
        EXPECT_NEAR(a.y, -0.0017, 1e-6);
    }
}

// The tall faces of a revolved line against a fine band meet almost every
// band triangle within their boxes' reach: gathering those pairs once took
// more memory than the machine had. The search now answers with the
// closed form of the coaxial case.
TEST(TreeDistanceClosedForm, FineBandAgainstTallTubeFacesAnswers) {
    constexpr int kTubeSlices = 1600;
    constexpr float kR = 0.55f, kr = 0.5f;
    std::vector<Triangle> band = BandMesh(2 * kTubeSlices, 50, kr, 0.4);
    std::vector<Triangle> tube = TubeMesh(kTubeSlices, kR, -0.5f, 0.5f);
    ASSERT_GT(band.size() * tube.size(), size_t(5e8));
    auto lb = Leaves(band), lt = Leaves(tube);
    const OBBTree tb(lb), tt(lt);
    const double inner = double(kR) * std::cos(M_PI / kTubeSlices);
    std::mt19937 rng(3);
    const Transform3d common = RandomPlacement(rng, 0.5);
    DistanceResult out;
    OBBTree::Distance(&tb, common, &tt, common, 0.0, out);
    ASSERT_EQ(out.status, 0);
    EXPECT_NEAR(out.distance, inner - double(kr), 2e-7);
}

// ---------------------------------------------------------- the sorted rule

// The rule the search answers to, written out: gather every leaf pair of the
// pruned descent with its node pair's lower bound, sort stably, evaluate in
// order while the bound allows.
struct Gathered {
    LeafGeometry* a;
    LeafGeometry* b;
    float lower;
};

void Gather(const OBBTree* p, const Transform3f& fa, const OBBTree* q, const Transform3f& fb,
            float& bound, std::vector<Gathered>& out) {
    while (p && q && p->count > 0 && q->count > 0) {
        float lower = 0.0f, upper = 0.0f;
        OBB::Distance(p->box, &fa, q->box, &fb, &lower, upper);
        if (bound < lower) return;
        if (upper < bound) bound = upper;
        if (p->HasChildren()) {
            Gather(p->below.get(), fa, q, fb, bound, out);
            Gather(p->straddling.get(), fa, q, fb, bound, out);
            p = p->above.get();
        } else if (q->HasChildren()) {
            Gather(p, fa, q->below.get(), fb, bound, out);
            Gather(p, fa, q->straddling.get(), fb, bound, out);
            q = q->above.get();
        } else {
            for (int32_t i = 0; i < p->count; ++i)
                for (int32_t j = 0; j < q->count; ++j)
                    out.push_back({p->leaves[i].geometry, q->leaves[j].geometry, lower});
            return;
        }
    }
}

DistanceResult SortedRule(const OBBTree* a, const Transform3d& ta, const OBBTree* b,
                          const Transform3d& tb, double maxDistance) {
    Transform3f fa, fb;
    fa.SetFrom(ta);
    fb.SetFrom(tb);
    DistanceResult best;
    best.status = 3;
    float bound = 0.0f;
    if (maxDistance > 0.0) {
        bound = float(maxDistance);
        best.status = 2;
    } else {
        float lower = 0.0f;
        OBB::Distance(a->box, &fa, b->box, &fb, &lower, bound);
    }
    std::vector<Gathered> list;
    Gather(a, fa, b, fb, bound, list);
    std::stable_sort(list.begin(), list.end(),
                     [](const Gathered& x, const Gathered& y) { return x.lower < y.lower; });
    for (const Gathered& c : list) {
        if (!(bound > c.lower)) break;
        DistanceResult r;
        r.status = 2;
        c.a->Distance(&ta, c.b, &tb, double(bound), &r);
        if (r.status == 0 && r.distance < bound) {
            bound = r.distance;
            best = r;
        }
    }
    return best;
}

void ExpectSameAnswer(const DistanceResult& got, const DistanceResult& rule) {
    ASSERT_EQ(got.status, rule.status);
    if (rule.status != 0) return;
    EXPECT_EQ(got.distance, rule.distance);
    EXPECT_EQ(got.maxDistance, rule.maxDistance);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(got.pointA[i], rule.pointA[i]);
        EXPECT_EQ(got.pointB[i], rule.pointB[i]);
    }
}

TEST(TreeDistanceRule, SameAnswerBitForBitOnSoupsAndMeshes) {
    std::mt19937 rng(99);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        std::vector<Triangle> a = round % 3 == 0 ? SphereMesh(16, 8, 0.4f, {0, 0, 0})
                                                 : Soup(rng, 80 + 20 * round, 0.5f, 0.15f);
        std::vector<Triangle> b =
            round % 4 == 1 ? TubeMesh(24, 0.5f, -0.4f, 0.4f) : Soup(rng, 100, 0.5f, 0.2f);
        auto la = Leaves(a), lb = Leaves(b);
        const OBBTree ta(la), tb(lb);
        Transform3d pa = RandomPlacement(rng, 0.2);
        Transform3d pb = ShiftedX(RandomPlacement(rng, 0.2), 0.3 * (round % 5));
        // Some rounds far from the origin, some scaled.
        if (round % 4 == 2) {
            for (Transform3d* t : {&pa, &pb}) t->t = {t->t.x + 2e3, t->t.y - 1e3, t->t.z + 5e2};
        } else if (round % 4 == 3) {
            pa.Set(pa.R, pa.t, 1.5);
            pb.Set(pb.R, pb.t, 0.75);
        }
        for (const double limit : {0.0, 0.05, 0.3, 2.0}) {
            DistanceResult got;
            OBBTree::Distance(&ta, pa, &tb, pb, limit, got);
            ExpectSameAnswer(got, SortedRule(&ta, pa, &tb, pb, limit));
        }
    }
}

// A leaf at a point that measures point to point; its box is that of a
// triangle across a cube of its own about a centre of its own.
class PointInBox final : public LeafGeometry {
  public:
    PointInBox(Vector3f at, float half) : PointInBox(at, half, at) {}
    PointInBox(Vector3f at, float half, Vector3f c)
        : at_(at),
          box_({c.x - half, c.y - half, c.z - half}, {c.x + half, c.y + half, c.z + half},
               {c.x + half, c.y - half, c.z - half}) {}
    bool GetOBB(OBB* out, int leafIndex) const override { return box_.GetOBB(out, leafIndex); }
    void ProjectOnAxis(const Vector3f& axis, float& mx, float& mn) const override {
        box_.ProjectOnAxis(axis, mx, mn);
    }
    bool Collide(const Transform3f*, Vexil_Instance*, LeafGeometry*, const Transform3f*,
                 Vexil_Instance*, const OBB&, const OBB&, std::vector<FacePair>*) override {
        return false;
    }
    int Distance(const Transform3d*, LeafGeometry* other, const Transform3d*, double,
                 DistanceResult* out) override {
        const Vector3f& p = at_;
        const Vector3f& q = static_cast<const PointInBox*>(other)->at_;
        const double pa[3] = {p.x, p.y, p.z}, pb[3] = {q.x, q.y, q.z};
        out->status = 0;
        out->distance = static_cast<float>(std::sqrt((pb[0] - pa[0]) * (pb[0] - pa[0]) +
                                                     (pb[1] - pa[1]) * (pb[1] - pa[1]) +
                                                     (pb[2] - pa[2]) * (pb[2] - pa[2])));
        std::copy(pa, pa + 3, out->pointA);
        std::copy(pb, pb + 3, out->pointB);
        return 0;
    }

  private:
    Vector3f at_;
    Triangle box_;
};

// Leaf pairs at one distance: the one first in the sorted list gives the
// points, whether it comes first by its bound, by the descent or by the
// leaf order, and whichever the search reaches first.
struct TieCase {
    const char* name;
    std::vector<PointInBox> b;
    Vector3f expected;  // the point on B
};

TEST(TreeDistanceRule, EqualDistancesTakeThePointsOfTheFirstInSortedOrder) {
    const TieCase cases[] = {
        // Equal bounds: the below child (lower x) comes first in the descent.
        {"mirror images", {PointInBox({4, 0, 0}, 1), PointInBox({-4, 0, 0}, 1)}, {-4, 0, 0}},
        // The larger box has the smaller bound, though the descent meets it later.
        {"smaller bound first",
         {PointInBox({-4, 0, 0}, 0.5f), PointInBox({4, 0, 0}, 2)},
         {4, 0, 0}},
        {"smaller bound first, mirrored",
         {PointInBox({4, 0, 0}, 0.5f), PointInBox({-4, 0, 0}, 2)},
         {-4, 0, 0}},
        // One box for both: one leaf node, the leaf order decides.
        {"one leaf node",
         {PointInBox({0, 3, 0}, 0.5f, {0, 0, 2}), PointInBox({0, -3, 0}, 0.5f, {0, 0, 2})},
         {0, 3, 0}},
    };
    for (const TieCase& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<PointInBox> b = k.b;
        PointInBox origin({0, 0, 0}, 1);
        std::vector<LeafGeometry*> la{&origin}, lb;
        for (PointInBox& leaf : b) lb.push_back(&leaf);
        const OBBTree ta(la), tb(lb);
        const Transform3d identity;
        DistanceResult out;
        OBBTree::Distance(&ta, identity, &tb, identity, 0.0, out);
        ExpectSameAnswer(out, SortedRule(&ta, identity, &tb, identity, 0.0));
        ASSERT_EQ(out.status, 0);
        EXPECT_EQ(out.pointB[0], k.expected.x);
        EXPECT_EQ(out.pointB[1], k.expected.y);
        EXPECT_EQ(out.pointB[2], k.expected.z);
    }
}
}  // namespace
