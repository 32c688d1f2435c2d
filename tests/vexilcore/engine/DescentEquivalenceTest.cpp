// The midphase's descent against the descent it replaced, kept here as the
// reference: both boxes of every visited node pair carried to world
// coordinates in float, triangles compared in world floats. On random
// assemblies the result lists must be identical, order included, in every
// mode, serially and in parallel; near touching no reference pair may be lost.
// Also the one-frame box test against the world-coordinate test it stands
// for: never rejecting what that test accepts, and never accepting boxes that
// are clearly apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <tuple>
#include <vector>

#include "EngineScene.h"
#include "MeshHost.h"
#include "MeshScene.h"
#include "engine/Midphase.h"
#include "engine/OBBTree.h"
#include "engine/PairFrame.h"
#include "engine/Vexil_Face.h"
#include "engine/Vexil_Instance.h"
#include "engine/Vexil_Set.h"
#include "engine/Vexil_wrapper.h"

namespace {

namespace reference {

double HalfExtentSum(const OBBTree& node) {
    const Vector3f& h = node.box.halfExtents;
    return static_cast<double>(2.0f * (h.x + h.y + h.z));
}

bool Collide(const OBBTree* p, const Transform3f* tp, Vexil_Instance* ip, const OBBTree* q,
             const Transform3f* tq, Vexil_Instance* iq, std::vector<FacePair>* results);

// The face test as it stood: both triangle trees placed in world floats.
bool FacesMeet(Vexil_Face* a, const Transform3d& ta, Vexil_Face* b, const Transform3d& tb) {
    Transform3f fa, fb;
    fa.SetFrom(ta);
    fb.SetFrom(tb);
    return Collide(a->GetTriangleTree(), &fa, nullptr, b->GetTriangleTree(), &fb, nullptr, nullptr);
}

bool Leaves(const OBBLeaf* a, const Transform3f* ta, Vexil_Instance* ia, const OBBLeaf* b,
            const Transform3f* tb, Vexil_Instance* ib, std::vector<FacePair>* results) {
    if (!a || !b || !a->geometry || !b->geometry) return false;
    if (!OBB::Overlaps(a->box, ta, b->box, tb)) return false;
    if (auto* fa = dynamic_cast<Vexil_Face*>(a->geometry)) {
        auto* fb = static_cast<Vexil_Face*>(b->geometry);
        if (!FacesMeet(fa, ia->transform, fb, ib->transform)) return false;
        if (results) results->push_back({ia, fa, ib, fb});
        return true;
    }
    OBB ma = a->box, mb = b->box;
    if (ta) OBB::Transformed(ma, *ta, a->box);
    if (tb) OBB::Transformed(mb, *tb, b->box);
    return a->geometry->Collide(ta, ia, b->geometry, tb, ib, ma, mb, results);
}

bool Collide(const OBBTree* p, const Transform3f* tp, Vexil_Instance* ip, const OBBTree* q,
             const Transform3f* tq, Vexil_Instance* iq, std::vector<FacePair>* results) {
    if (!p || !q || p->count < 1 || q->count < 1) return false;
    const double sp = HalfExtentSum(*p), sq = HalfExtentSum(*q);
    if (sq - sp > sp * 1e-6) {
        std::swap(p, q);
        std::swap(tp, tq);
        std::swap(ip, iq);
    }
    if (!OBB::Overlaps(p->box, tp, q->box, tq)) return false;
    bool hit = false;
    const auto visit = [&](const OBBTree* first, const Transform3f* tf, Vexil_Instance* fi,
                           const OBBTree* node, const Transform3f* tn, Vexil_Instance* ni) {
        for (const OBBTree* child : {node->above.get(), node->straddling.get(), node->below.get()}) {
            if (!Collide(first, tf, fi, child, tn, ni, results)) continue;
            hit = true;
            if (!results) return true;
        }
        return hit;
    };
    if (p->HasChildren()) return visit(q, tq, iq, p, tp, ip);
    if (q->HasChildren()) return visit(p, tp, ip, q, tq, iq);
    for (int32_t i = 0; i < q->count; ++i)
        for (int32_t j = 0; j < p->count; ++j) {
            if (!Leaves(&q->leaves[i], tq, iq, &p->leaves[j], tp, ip, results)) continue;
            hit = true;
            if (!results) return true;
        }
    return hit;
}

InstancePair Ordered(Vexil_Instance* a, Vexil_Instance* b) {
    return std::less<Vexil_Instance*>()(b, a) ? InstancePair{b, a} : InstancePair{a, b};
}

// The serial midphase over the engine's own candidates, with the engine's
// containment test (not what this comparison is about).
void Midphase(const std::vector<InstancePair>& candidates, int mode,
              std::vector<InstancePair>& pairs, std::vector<FacePair>& faces) {
    for (const InstancePair& c : candidates) {
        Vexil_Instance* a = c.first;
        Vexil_Instance* b = c.second;
        vexil::detail::PrepareSet(*a->set);
        vexil::detail::PrepareSet(*b->set);
        Transform3f ta, tb;
        ta.SetFrom(a->transform);
        tb.SetFrom(b->transform);
        const OBBTree* treeA = a->set->faceTree.get();
        const OBBTree* treeB = b->set->faceTree.get();
        bool hit = treeA->count > 0 && treeB->count > 0 &&
                   Collide(treeA, &ta, a, treeB, &tb, b, mode == 0 ? nullptr : &faces);
        if (!hit) hit = OBBTree::Containment(treeA, a->transform, a, treeB, b->transform, b);
        if (!hit) continue;
        pairs.push_back(Ordered(a, b));
        if (mode == 4) return;
    }
}
}  // namespace reference

using enginetest::Matrix;
using meshhost::Part;

// A rotation about a random axis, a translation within spread and a scale.
Matrix RandomPlacement(std::mt19937& rng, double spread, double minScale, double maxScale) {
    std::uniform_real_distribution<double> unit(-1.0, 1.0), angle(0.0, 6.283185307179586),
        scale(minScale, maxScale);
    double axis[3] = {unit(rng), unit(rng), unit(rng)};
    const double n = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    for (double& a : axis) a /= n;
    const double x = spread * unit(rng), y = spread * unit(rng), z = spread * unit(rng);
    Matrix m = Matrix::Rotation(axis, angle(rng), x, y, z);
    m.m[15] = scale(rng);
    return m;
}

// Six parts, the last a large box that can hold the others.
struct Assembly : enginetest::MeshScene {
    Assembly() {
        for (Part p : {meshhost::Box(0, 0, 0, 1, 0.6, 0.4), meshhost::Cylinder(0.35, -1.2, 1.2, 24),
                       meshhost::Sphere(0, 0, 0, 0.7, 24, 12), meshhost::Torus(1.2, 0.3, 32, 12),
                       meshhost::OpenBox(0, 0, 0, 0.5), meshhost::Box(0.2, 0, 0, 3, 3, 3)})
            AddSet(std::move(p));
    }
    void Add(size_t part, const Matrix& at) { Place(sets[part], at.m); }
};

struct Lists {
    std::vector<InstancePair> pairs;
    std::vector<FacePair> faces;
};

Lists EngineLists(Assembly& s, int mode, bool parallel) {
    s.engine.clearResults();
    s.engine.setParallelMidphase(parallel);
    bool colliding = false;
    s.engine.ComputeCollision(mode, &colliding);
    return {s.engine.instancePairResults, s.engine.facePairResults};
}

Lists ReferenceLists(Assembly& s, int mode) {
    s.engine.clearResults();
    s.engine.mode = mode;
    s.engine.RefreshSetBoxes();
    std::vector<InstancePair> candidates;
    s.engine.Broadphase(candidates);
    Lists out;
    if (mode == 1) {
        out.pairs = candidates;
    } else {
        reference::Midphase(candidates, mode, out.pairs, out.faces);
    }
    return out;
}

bool Same(const InstancePair& a, const InstancePair& b) {
    return a.first == b.first && a.second == b.second;
}
bool Same(const FacePair& a, const FacePair& b) {
    return a.instanceA == b.instanceA && a.faceA == b.faceA && a.instanceB == b.instanceB &&
           a.faceB == b.faceB;
}

template <typename T>
bool Contains(const std::vector<T>& list, const T& item) {
    return std::any_of(list.begin(), list.end(), [&](const T& x) { return Same(x, item); });
}

template <typename T>
void ExpectIdentical(const std::vector<T>& expected, const std::vector<T>& found, const char* what) {
    ASSERT_EQ(expected.size(), found.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(Same(expected[i], found[i])) << what << " " << i;
}

class RandomAssembly : public ::testing::TestWithParam<std::tuple<unsigned, int>> {};

TEST_P(RandomAssembly, ListsMatchTheReferenceDescentInOrder) {
    const auto [seed, mode] = GetParam();
    std::mt19937 rng(seed);
    Assembly s;
    std::uniform_int_distribution<size_t> part(0, 4);
    for (int i = 0; i < 70; ++i) s.Add(part(rng), RandomPlacement(rng, 3.5, 0.6, 1.6));
    // A few containers, so containment answers are part of the lists.
    for (int i = 0; i < 2; ++i) s.Add(5, RandomPlacement(rng, 2.0, 0.9, 1.1));

    const Lists expected = ReferenceLists(s, mode);
    ASSERT_GE(expected.pairs.size(), mode == 4 ? 1u : 10u) << "scene too sparse to mean anything";
    for (const bool parallel : {false, true}) {
        const Lists found = EngineLists(s, mode, parallel);
        SCOPED_TRACE(parallel ? "parallel" : "serial");
        ExpectIdentical(expected.pairs, found.pairs, "instance pairs");
        ExpectIdentical(expected.faces, found.faces, "face pairs");
    }
}

INSTANTIATE_TEST_SUITE_P(SeedsAndModes, RandomAssembly,
                         ::testing::Combine(::testing::Values(11u, 23u, 37u),
                                            ::testing::Values(0, 1, 2, 3, 4)));

// Pairs placed within a hair of touching: the reference's float rounding may
// go either way there, but nothing it finds may be lost.
long double World(const Transform3d& t, const Vector3f& v, int k) {
    const long double p[3] = {v.x, v.y, v.z};
    long double out = k == 0 ? t.t.x : (k == 1 ? t.t.y : t.t.z);
    for (int j = 0; j < 3; ++j) out += (long double)t.R[3 * k + j] * t.s * p[j];
    return out;
}

// Every vertex of faceB strictly on one side of faceA's plane (a planar
// face), in long double from the stored floats and the placements.
bool OnOneSide(const FacePair& f) {
    const Triangle& t = f.faceA->triangles.at(0);
    long double p[3][3];
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 3; ++k) p[c][k] = World(f.instanceA->transform, t.vertices[c], k);
    long double u[3], v[3], n[3];
    for (int k = 0; k < 3; ++k) {
        u[k] = p[1][k] - p[0][k];
        v[k] = p[2][k] - p[0][k];
    }
    n[0] = u[1] * v[2] - u[2] * v[1];
    n[1] = u[2] * v[0] - u[0] * v[2];
    n[2] = u[0] * v[1] - u[1] * v[0];
    int above = 0, below = 0;
    for (const Triangle& tri : f.faceB->triangles)
        for (const Vector3f& vertex : tri.vertices) {
            long double d = 0;
            for (int k = 0; k < 3; ++k) d += n[k] * (World(f.instanceB->transform, vertex, k) - p[0][k]);
            (d > 0 ? above : below) += d == 0 ? 0 : 1;
            if (d == 0) return false;
        }
    return above == 0 || below == 0;
}

TEST(NearTouching, NoReferencePairIsLost) {
    std::mt19937 rng(5);
    Assembly s;
    std::uniform_real_distribution<double> gap(-2e-5, 2e-5);
    for (int i = 0; i < 24; ++i) {
        const Matrix a = RandomPlacement(rng, 0.0, 1.0, 1.0);
        // The second box is the first turned by 0.3 about its own first axis
        // and moved along that axis until the two end faces nearly meet, so
        // that their side faces cross the other's end face when they do.
        const double c = std::cos(0.3), sn = std::sin(0.3);
        const double twist[9] = {1, 0, 0, 0, c, -sn, 0, sn, c};
        Matrix b = a;
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                double v = 0;
                for (int k = 0; k < 3; ++k) v += a.m[4 * row + k] * twist[3 * k + col];
                b.m[4 * row + col] = v;
            }
        const double d = 2.0 + gap(rng);
        for (int k = 0; k < 3; ++k) b.m[4 * k + 3] = a.m[4 * k] * d;
        Matrix at = a;
        at.m[3] += 6.0 * i;
        b.m[3] += 6.0 * i;
        s.Add(0, at);
        s.Add(0, b);
    }
    for (const int mode : {0, 2}) {
        const Lists expected = ReferenceLists(s, mode);
        const Lists found = EngineLists(s, mode, false);
        for (const InstancePair& p : expected.pairs) EXPECT_TRUE(Contains(found.pairs, p));
        // A face pair may only go missing when the reference saw it through
        // float rounding: the two faces lie in parallel planes apart.
        for (const FacePair& f : expected.faces)
            if (!Contains(found.faces, f)) { EXPECT_TRUE(OnOneSide(f)) << "mode " << mode; }
    }
}

// The world-coordinate box test the frame test stands for, as the tree
// descent used it: both boxes carried by float transforms.
bool WorldTest(const OBB& a, const Transform3d& ta, const OBB& b, const Transform3d& tb) {
    Transform3f fa, fb;
    fa.SetFrom(ta);
    fb.SetFrom(tb);
    return OBB::Overlaps(a, &fa, b, &fb);
}

Transform3d ToTransform(const Matrix& p) {
    Transform3d t;
    const double r[9] = {p.m[0], p.m[1], p.m[2], p.m[4], p.m[5], p.m[6], p.m[8], p.m[9], p.m[10]};
    t.Set(r, Vector3d{p.m[3], p.m[7], p.m[11]}, p.m[15]);
    return t;
}

// World centre, axes and half extents of an axis-aligned tree box, in long
// double, and the largest gap along the six face normals (negative when no
// face axis separates the boxes).
struct Exact {
    long double c[3], axes[3][3], h[3];
};
Exact Place(const OBB& box, const Transform3d& t) {
    Exact e{};
    const long double c[3] = {box.center.x, box.center.y, box.center.z};
    for (int i = 0; i < 3; ++i) {
        e.c[i] = (long double)(t.s) * (t.R[3 * i] * c[0] + t.R[3 * i + 1] * c[1] + t.R[3 * i + 2] * c[2]);
        e.c[i] += i == 0 ? t.t.x : (i == 1 ? t.t.y : t.t.z);
        for (int k = 0; k < 3; ++k) e.axes[i][k] = t.R[3 * k + i];  // axis i = column i
    }
    e.h[0] = std::fabs(t.s) * (long double)box.halfExtents.x;
    e.h[1] = std::fabs(t.s) * (long double)box.halfExtents.y;
    e.h[2] = std::fabs(t.s) * (long double)box.halfExtents.z;
    return e;
}
// The largest gap along the six face normals (negative when no face axis
// separates the boxes), and that normal.
long double FaceGap(const Exact& a, const Exact& b, long double axis[3] = nullptr) {
    long double gap = -1e30L;
    const Exact* boxes[2] = {&a, &b};
    for (const Exact* frame : boxes) {
        for (int i = 0; i < 3; ++i) {
            const long double* L = frame->axes[i];
            long double t = 0, ra = 0, rb = 0;
            for (int k = 0; k < 3; ++k) t += (b.c[k] - a.c[k]) * L[k];
            for (int j = 0; j < 3; ++j) {
                long double da = 0, db = 0;
                for (int k = 0; k < 3; ++k) {
                    da += a.axes[j][k] * L[k];
                    db += b.axes[j][k] * L[k];
                }
                ra += a.h[j] * std::fabs(da);
                rb += b.h[j] * std::fabs(db);
            }
            const long double g = std::fabs(t) - ra - rb;
            if (g <= gap) continue;
            gap = g;
            if (axis)
                for (int k = 0; k < 3; ++k) axis[k] = t < 0 ? -L[k] : L[k];
        }
    }
    return gap;
}

class FrameBoxTest : public ::testing::TestWithParam<double> {};

TEST_P(FrameBoxTest, KeepsEveryPairTheWorldTestAcceptsAndRejectsPairsClearlyApart) {
    const double far = GetParam();
    std::mt19937 rng(static_cast<unsigned>(far) + 3u);
    std::uniform_real_distribution<double> unit(-1.0, 1.0), half(0.05, 1.0), offset(-1.0, 1.0);
    int marginal = 0, apart = 0;
    const int trials = 20000;
    for (int trial = 0; trial < trials; ++trial) {
        OBB a, b;
        a.center = {float(unit(rng)), float(unit(rng)), float(unit(rng))};
        b.center = {float(unit(rng)), float(unit(rng)), float(unit(rng))};
        a.halfExtents = {float(half(rng)), float(half(rng)), float(half(rng))};
        b.halfExtents = {float(half(rng)), float(half(rng)), float(half(rng))};
        for (OBB* box : {&a, &b}) {
            box->axes[0] = {1, 0, 0};
            box->axes[1] = {0, 1, 0};
            box->axes[2] = {0, 0, 1};
        }
        Matrix pa = RandomPlacement(rng, 1.0, 0.5, 2.0);
        // Every fourth pair shares its rotation: the near-parallel shortcut.
        Matrix pb = trial % 4 == 0 ? pa : RandomPlacement(rng, 1.0, 0.5, 2.0);
        for (Matrix* p : {&pa, &pb}) {
            p->m[3] += far;
            p->m[7] -= far;
            p->m[11] += 0.5 * far;
        }
        const Transform3d ta = ToTransform(pa);
        Transform3d tb = ToTransform(pb);
        vexil::detail::PairFrame frame;
        const double extent = 8.0;  // bounds |c| + 2 |h| of both boxes
        frame.Set(ta, extent, tb, extent);
        // Slide b along the normal that separates it most: half the pairs to
        // within the world test's rounding of touching, the others to gaps of
        // up to three times the slack.
        long double axis[3];
        const long double g0 = FaceGap(Place(a, ta), Place(b, tb), axis);
        const double band = 1e-6 + 4e-7 * far;
        const double target =
            trial % 2 == 0 ? band * offset(rng) : 1.5 * frame.slack * (1 + offset(rng));
        const double step = double(g0) - target;
        tb.t.x -= double(axis[0]) * step;
        tb.t.y -= double(axis[1]) * step;
        tb.t.z -= double(axis[2]) * step;
        frame.Set(ta, extent, tb, extent);

        const float ca[3] = {a.center.x, a.center.y, a.center.z};
        const float ha[3] = {a.halfExtents.x, a.halfExtents.y, a.halfExtents.z};
        const float cb[3] = {b.center.x, b.center.y, b.center.z};
        const float hb[3] = {b.halfExtents.x, b.halfExtents.y, b.halfExtents.z};
        const bool mine = frame.BoxesOverlap(ca, ha, cb, hb);
        const bool world = WorldTest(a, ta, b, tb);
        const double gap = double(FaceGap(Place(a, ta), Place(b, tb)));
        if (world) { EXPECT_TRUE(mine) << "trial " << trial << " at " << far << " gap " << gap; }
        // Boxes apart along a face normal by more than the slack are
        // rejected; accepted ones never are.
        if (gap > frame.slack * (1 + 1e-6)) { EXPECT_FALSE(mine) << trial; }
        if (mine) { EXPECT_LE(gap, frame.slack * (1 + 1e-6)) << trial; }
        if (std::fabs(gap) < band) ++marginal;
        if (gap > frame.slack) ++apart;
    }
    EXPECT_GT(marginal, trials / 3) << "too few marginal pairs to test anything";
    EXPECT_GT(apart, trials / 5);
}

INSTANTIATE_TEST_SUITE_P(Translations, FrameBoxTest, ::testing::Values(0.0, 1e3, 1e5));

}  // namespace
