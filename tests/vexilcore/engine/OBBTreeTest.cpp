/*
 * Checks the box tree against slower reference answers: a sweep over sorted world boxes for
 * triangle pairs, and a ray test on each triangle for axis rays. Meshes are wrapped in leaves that
 * forward to a real triangle and log each hit, so the pairs the tree reaches can be compared as
 * sets with the reference. The trees hold pointers into the leaf vectors, so a test builds its
 * leaves first, then the pointer list, then the tree, and keeps the leaves alive and in place
 * throughout. Leaves with a chosen cube and a fixed yes expose the order and number of leaf calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "MeshFixtures.h"
#include "engine/OBBTree.h"
#include "engine/Triangle.h"
#include "engine/TrianglesOverlap.h"
#include "geometry/Globals.h"

#include "engine/vexilcore.h"

namespace {
using namespace meshfix;

using LeafPair = std::pair<const LeafGeometry*, const LeafGeometry*>;

// A triangle leaf that logs every colliding pair it is asked about, the pair
// ordered so that logs of the two trees compare.
class LoggedTriangle final : public LeafGeometry {
public:
    explicit LoggedTriangle(const Triangle& t) : tri(t) {}
    bool GetOBB(OBB* out, int leafIndex) const override { return tri.GetOBB(out, leafIndex); }
    void ProjectOnAxis(const Vector3f& axis, float& mx, float& mn) const override {
        tri.ProjectOnAxis(axis, mx, mn);
    }
    bool Collide(const Transform3f* myTransform, Vexil_Instance* myInstance, LeafGeometry* other,
                 const Transform3f* otherTransform, Vexil_Instance* otherInstance,
                 const OBB& myBox, const OBB& otherBox, std::vector<FacePair>* results) override {
        // The cast is unchecked, so both trees must hold only LoggedTriangle leaves. The inner
        // triangle is passed on, so the real test sees two plain triangles.
        auto* that = static_cast<LoggedTriangle*>(other);
        const bool hit = tri.Collide(myTransform, myInstance, &that->tri, otherTransform,
                                     otherInstance, myBox, otherBox, results);
        // The tree may call either side's leaf as the receiver. Putting the leaf of mesh A first
        // gives one crossing one key, whichever side was asked.
        if (hit) log->push_back(inA ? LeafPair{this, other} : LeafPair{other, this});
        return hit;
    }
    int Distance(const Transform3d*, LeafGeometry*, const Transform3d*, double,
                 DistanceResult*) override {
        // A fixed answer with no work behind it; the tests here only collide trees and cast rays.
        return 2;
    }
    Triangle tri;
    bool inA = true;
    // Shared by the leaves of both meshes and not owned. It must be set before the first hit,
    // since Collide writes through it without a check.
    std::vector<LeafPair>* log = nullptr;
};

// Wraps each triangle and marks its side. The leaf addresses serve as identities in the logs and
// sets, so the returned vector must not grow once LeafList has taken pointers from it.
std::vector<LoggedTriangle> Logged(const std::vector<Triangle>& mesh, bool inA,
                                   std::vector<LeafPair>* log) {
    std::vector<LoggedTriangle> out;
    for (const Triangle& t : mesh) {
        out.emplace_back(t);
        out.back().inA = inA;
        out.back().log = log;
    }
    return out;
}

// Points at the elements themselves and copies nothing, so the list is valid only while the vector
// lives and is not reallocated.
template <class T>
std::vector<LeafGeometry*> LeafList(std::vector<T>& leaves) {
    std::vector<LeafGeometry*> out;
    for (T& t : leaves) out.push_back(&t);
    return out;
}

struct WorldBox {
    float lo[3], hi[3];
};

WorldBox BoxOf(const Triangle& t, const Transform3f& placement) {
    // Starts inside out, so the first vertex sets both ends on each axis and later ones only widen
    // the box.
    WorldBox b{{1e30f, 1e30f, 1e30f}, {-1e30f, -1e30f, -1e30f}};
    for (const Vector3f& v : t.vertices) {
        const Vector3f w = Moved(placement, v);
        const float c[3] = {w.x, w.y, w.z};
        for (int k = 0; k < 3; ++k) {
            b.lo[k] = std::min(b.lo[k], c[k]);
            b.hi[k] = std::max(b.hi[k], c[k]);
        }
    }
    return b;
}

// Every pair of crossing triangles, by a sweep over world boxes along x and
// the leaf overlap test on each box-overlapping pair.
std::set<LeafPair> AllCrossingPairs(std::vector<LoggedTriangle>& a, const Transform3f& ta,
                                    std::vector<LoggedTriangle>& b, const Transform3f& tb) {
    struct Item {
        WorldBox box;
        LoggedTriangle* t;
        // Tells the two meshes apart after the sort has mixed them.
        bool fromA;
    };
    std::vector<Item> items;
    for (auto& t : a) items.push_back({BoxOf(t.tri, ta), &t, true});
    for (auto& t : b) items.push_back({BoxOf(t.tri, tb), &t, false});
    std::sort(items.begin(), items.end(),
              [](const Item& x, const Item& y) { return x.box.lo[0] < y.box.lo[0]; });
    std::set<LeafPair> out;
    // Passed where the tree would pass leaf boxes; the sweep does its own culling with world boxes
    // instead.
    const OBB unused{};
    for (size_t i = 0; i < items.size(); ++i) {
        // Items are sorted by low x, so the first one that starts beyond the current high x ends
        // the scan: those after it start no earlier. With x ranges 0 to 2, 1 to 3 and 2.5 to 4,
        // the first item is paired with the second only, and the second with the third. Starting
        // at i + 1 visits a pair once.
        for (size_t j = i + 1; j < items.size() && items[j].box.lo[0] <= items[i].box.hi[0]; ++j) {
            const Item& x = items[i];
            const Item& y = items[j];
            if (x.fromA == y.fromA) continue;
            // The sweep has already settled x, leaving y and z. The comparisons are strict, so
            // boxes that just touch still go to the triangle test.
            const bool apart = x.box.lo[1] > y.box.hi[1] || y.box.lo[1] > x.box.hi[1] ||
                               x.box.lo[2] > y.box.hi[2] || y.box.lo[2] > x.box.hi[2];
            if (apart) continue;
            // Restores the order mesh a, then mesh b, which the sort lost, to match the order used
            // in the log.
            const Item& ia = x.fromA ? x : y;
            const Item& ib = x.fromA ? y : x;
            // Calls the inner triangles directly and not the logging leaves, so building the
            // expected set leaves the log untouched.
            if (ia.t->tri.Collide(&ta, nullptr, &ib.t->tri, &tb, nullptr, unused, unused, nullptr))
                out.insert({ia.t, ib.t});
        }
    }
    return out;
}

// Compares centre plus and minus half extent on each axis and ignores the box axes, so the answer
// holds only for world-aligned boxes. The slack absorbs float rounding of the box ends.
bool Inside(const OBB& inner, const OBB& outer, float slack) {
    const float ic[3] = {inner.center.x, inner.center.y, inner.center.z};
    const float ih[3] = {inner.halfExtents.x, inner.halfExtents.y, inner.halfExtents.z};
    const float oc[3] = {outer.center.x, outer.center.y, outer.center.z};
    const float oh[3] = {outer.halfExtents.x, outer.halfExtents.y, outer.halfExtents.z};
    for (int k = 0; k < 3; ++k)
        if (ic[k] - ih[k] < oc[k] - oh[k] - slack || ic[k] + ih[k] > oc[k] + oh[k] + slack)
            return false;
    return true;
}

bool IsWorldAligned(const OBB& b) {
    return b.axes[0].x == 1 && b.axes[0].y == 0 && b.axes[0].z == 0 && b.axes[1].x == 0 &&
           b.axes[1].y == 1 && b.axes[1].z == 0 && b.axes[2].x == 0 && b.axes[2].y == 0 &&
           b.axes[2].z == 1;
}

// Structure of a subtree: ranges, counts, boxes; returns the number of nodes.
int CheckNode(const OBBTree& node, const OBB* parentBox) {
    EXPECT_TRUE(IsWorldAligned(node.box));
    // The root is passed no parent box and skips this check.
    if (parentBox) { EXPECT_TRUE(Inside(node.box, *parentBox, 1e-5f)); }
    for (int i = 0; i < node.count; ++i) EXPECT_TRUE(Inside(node.leaves[i].box, node.box, 1e-5f));
    if (!node.HasChildren()) return 1;
    int nodes = 1, covered = 0;
    // The order above, straddling, below is also the order of the children's runs in the shared
    // leaf array, which the running total relies on. With runs of 19, 1 and 20 leaves, they must
    // start at offsets 0, 19 and 39.
    for (const OBBTree* child : {node.above.get(), node.straddling.get(), node.below.get()}) {
        if (!child) continue;
        EXPECT_EQ(child->leaves, node.leaves + covered);  // contiguous, in child order
        EXPECT_GT(child->count, 0);
        // A child as large as its parent would mean a split that separated nothing, and splitting
        // could then go on without end.
        EXPECT_LT(child->count, node.count);
        covered += child->count;
        nodes += CheckNode(*child, &node.box);
    }
    // Together with the contiguous starts, this shows that the children cover the node's leaves
    // with no gap and no overlap.
    EXPECT_EQ(covered, node.count);
    return nodes;
}

void CheckTree(const OBBTree& tree, const std::vector<LeafGeometry*>& list) {
    // A fatal failure leaves only this function; the calling test carries on.
    ASSERT_EQ(tree.count, static_cast<int>(list.size()));
    CheckNode(tree, nullptr);
    // Multisets, so a leaf held twice in place of a lost one shows up even though the totals
    // agree.
    std::multiset<const LeafGeometry*> held, given(list.begin(), list.end());
    for (int i = 0; i < tree.count; ++i) {
        held.insert(tree.leaves[i].geometry);
        OBB own;
        tree.leaves[i].geometry->GetOBB(&own, 0);
        EXPECT_EQ(own.center.x, tree.leaves[i].box.center.x);
    }
    EXPECT_EQ(held, given);  // the leaf array is a permutation of the list
}

struct MeshCase {
    const char* name;
    int kindA;  // 0 soup, 1 sphere
    int countA;
    int kindB;
    int countB;
    double shift;
    // Applied to each placement separately: a positive value is a minimum, 0 demands that nothing
    // crosses, and a negative value, as for the single triangles, checks nothing.
    int fewestCrossings;  // over the placements, to keep the case meaningful
};

std::vector<Triangle> MakeMesh(std::mt19937& rng, int kind, int count) {
    if (kind == 0) return Soup(rng, count, 1.0f, 0.08f);
    // For a sphere the count only sets the fineness: 800 gives 20 slices and 1200 gives 24, since
    // the root 24.49 is cut down, with 4 as the floor. The soup takes the count as it is.
    const int slices = std::max(4, static_cast<int>(std::sqrt(count / 2.0)));
    return SphereMesh(slices, slices + 1, 0.8f, {0, 0, 0});
}

class TreeCollide : public ::testing::TestWithParam<MeshCase> {};

TEST_P(TreeCollide, ReportsExactlyTheCrossingPairs) {
    const MeshCase& k = GetParam();
    std::mt19937 rng(97);
    // Declared before the meshes because their leaves keep its address; both sides append to this
    // one log.
    std::vector<LeafPair> log;
    auto meshA = Logged(MakeMesh(rng, k.kindA, k.countA), true, &log);
    auto meshB = Logged(MakeMesh(rng, k.kindB, k.countB), false, &log);
    auto listA = LeafList(meshA), listB = LeafList(meshB);
    const OBBTree treeA(listA), treeB(listB);
    CheckTree(treeA, listA);
    CheckTree(treeB, listB);

    for (int placement = 0; placement < 3; ++placement) {
        Transform3f ta, tb;
        ta.SetFrom(RandomPlacement(rng, k.shift));
        tb.SetFrom(RandomPlacement(rng, k.shift));
        const std::set<LeafPair> expected = AllCrossingPairs(meshA, ta, meshB, tb);
        if (k.fewestCrossings > 0) {
            EXPECT_GE(static_cast<int>(expected.size()), k.fewestCrossings);
        }
        if (k.fewestCrossings == 0) { EXPECT_TRUE(expected.empty()); }

        // Drops the entry left by the first-hit run of the previous placement.
        log.clear();
        std::vector<FacePair> results;
        const bool any = OBBTree::Collide(&treeA, &ta, nullptr, &treeB, &tb, nullptr, &results);
        const std::set<LeafPair> found(log.begin(), log.end());
        // The set merges repeats while the log keeps them, so unequal sizes mean that a pair was
        // reached twice.
        EXPECT_EQ(found.size(), log.size()) << k.name << ": a pair was reported twice";
        EXPECT_EQ(found, expected) << k.name << " placement " << placement;
        EXPECT_EQ(any, !expected.empty());

        log.clear();
        // With no result list the query may stop at its first hit. Which pair that is depends on
        // the descent, so the test asks only that it be one of the expected pairs.
        EXPECT_EQ(OBBTree::Collide(&treeA, &ta, nullptr, &treeB, &tb, nullptr, nullptr), any);
        EXPECT_EQ(log.size(), any ? 1u : 0u) << k.name << ": first-hit mode stops at one";
        if (any) { EXPECT_EQ(expected.count(log[0]), 1u); }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Meshes, TreeCollide,
    ::testing::Values(MeshCase{"soup 10000 against soup 2000", 0, 10000, 0, 2000, 0.3, 100},
                      MeshCase{"soup 3000 against sphere", 0, 3000, 1, 800, 0.5, 20},
                      MeshCase{"sphere against sphere", 1, 1200, 1, 1200, 0.4, 20},
                      MeshCase{"single triangles", 0, 1, 0, 1, 0.02, -1},
                      MeshCase{"far apart", 0, 500, 0, 500, 20.0, 0}),
    [](const ::testing::TestParamInfo<MeshCase>& row) { return std::to_string(row.index); });

TEST(OBBTree, EmptyAndSingleLeafTrees) {
    const OBBTree empty(std::vector<LeafGeometry*>{});
    EXPECT_EQ(empty.count, 0);
    EXPECT_EQ(empty.leaves, nullptr);
    EXPECT_FALSE(empty.HasChildren());

    // The vertices span 0 to 1, 0 to 2 and 0 to 4, so before the margin the box has centre (0.5,
    // 1, 2) and half extents of the same values.
    Triangle t({0, 0, 0}, {1, 2, 0}, {0.5f, 0, 4});
    std::vector<LeafGeometry*> one{&t};
    const OBBTree single(one);
    EXPECT_FALSE(single.HasChildren());
    ASSERT_EQ(single.count, 1);
    // The node box is the projection interval plus 1e-4.
    EXPECT_FLOAT_EQ(single.box.center.x, 0.5f);
    EXPECT_FLOAT_EQ(single.box.center.z, 2.0f);
    EXPECT_FLOAT_EQ(single.box.halfExtents.x, 0.5f + 1e-4f);
    EXPECT_FLOAT_EQ(single.box.halfExtents.y, 1.0f + 1e-4f);
    EXPECT_FLOAT_EQ(single.box.halfExtents.z, 2.0f + 1e-4f);

    // An empty or null tree collides with nothing, on either side of the call.
    EXPECT_FALSE(OBBTree::Collide(&empty, nullptr, nullptr, &single, nullptr, nullptr, nullptr));
    EXPECT_FALSE(OBBTree::Collide(&single, nullptr, nullptr, &empty, nullptr, nullptr, nullptr));
    EXPECT_FALSE(OBBTree::Collide(nullptr, nullptr, nullptr, &single, nullptr, nullptr, nullptr));
}

TEST(OBBTree, LeavesStraddlingEveryMedianStayTogether) {
    // Nested triangles about one centre: every one straddles every median.
    std::vector<Triangle> nested;
    for (int i = 1; i <= 6; ++i) {
        const float r = static_cast<float>(i);
        // The corners reach from -r to r on all three axes, so the six boxes share the centre 0
        // and the median is 0 on each axis.
        nested.emplace_back(Vector3f{-r, -r, -r}, Vector3f{r, r, r}, Vector3f{r, -r, r});
    }
    auto list = Leaves(nested);
    const OBBTree tree(list);
    EXPECT_FALSE(tree.HasChildren());
    EXPECT_EQ(tree.count, 6);
    // Bits 1, 2 and 4 together: each of the three axes was tried and none separated the leaves, so
    // the node stays whole.
    EXPECT_EQ(tree.triedAxes, 7);
}

TEST(OBBTree, SplitsSeparatedClusters) {
    std::mt19937 rng(3);
    std::vector<Triangle> mesh = Soup(rng, 40, 0.2f, 0.05f);
    // Moves half of the soup 10 along x, which makes x by far the widest axis and leaves a wide
    // gap between the clusters.
    for (size_t i = 0; i < 20; ++i)
        for (Vector3f& v : mesh[i].vertices) v.x += 10.0f;
    auto list = Leaves(mesh);
    std::vector<float> centres;
    for (LeafGeometry* leaf : list) {
        OBB b;
        leaf->GetOBB(&b, 0);
        centres.push_back(b.center.x);
    }
    std::sort(centres.begin(), centres.end());
    const float median = centres[20];  // rank n / 2: the lowest of the far cluster
    const OBBTree tree(list);
    // The first split is along x, the widest axis, at the median.
    ASSERT_TRUE(tree.above && tree.straddling && tree.below);
    EXPECT_EQ(tree.above->count + tree.straddling->count + tree.below->count, 40);
    for (int i = 0; i < tree.above->count; ++i) {
        const OBB& b = tree.above->leaves[i].box;
        // Strict here and inclusive for the straddling run, so a box that only touches the median
        // counts as straddling.
        EXPECT_GT(b.center.x - b.halfExtents.x, median);
    }
    for (int i = 0; i < tree.straddling->count; ++i) {
        const OBB& b = tree.straddling->leaves[i].box;
        EXPECT_LE(b.center.x - b.halfExtents.x, median);
        EXPECT_GE(b.center.x + b.halfExtents.x, median);
    }
    // 5 lies in the gap between the clusters, so this run holds only triangles that were not
    // moved.
    for (int i = 0; i < tree.below->count; ++i) EXPECT_LT(tree.below->leaves[i].box.center.x, 5.0f);
    EXPECT_EQ(tree.below->count, 20);
    EXPECT_EQ(tree.straddling->triedAxes & 1, 1);  // the straddling run keeps the tried axis
    EXPECT_EQ(tree.above->triedAxes & 1, 0);  // the outer runs start afresh
}

// A leaf with a given box that records which side is asked first.
class BoxLeaf final : public LeafGeometry {
public:
    // The cube is centred on the origin. The order list is shared between leaves and must outlive
    // them.
    BoxLeaf(float half, std::vector<const BoxLeaf*>* order) : half_(half), order_(order) {}
    bool GetOBB(OBB* out, int) const override {
        if (!out) return false;
        const AABB b{{-half_, -half_, -half_}, {half_, half_, half_}};
        OBB::FromAABB(*out, b);
        return true;
    }
    void ProjectOnAxis(const Vector3f& axis, float& mx, float& mn) const override {
        // The reach of a centred cube along an axis is its half size times the sum of the absolute
        // components: half 0.5 on axis (1, 1, 0) gives 1. Symmetry makes the low end the negative
        // of it.
        const float r = half_ * (std::fabs(axis.x) + std::fabs(axis.y) + std::fabs(axis.z));
        mx = r;
        mn = -r;
    }
    bool Collide(const Transform3f*, Vexil_Instance*, LeafGeometry*, const Transform3f*,
                 Vexil_Instance*, const OBB&, const OBB&, std::vector<FacePair>*) override {
        // Records the receiver and then always reports a hit, so the list's length counts the leaf
        // calls and the tree's own box tests alone decide which pairs get here.
        order_->push_back(this);
        return true;
    }
    int Distance(const Transform3d*, LeafGeometry*, const Transform3d*, double,
                 DistanceResult*) override {
        return 2;
    }

private:
    float half_;
    std::vector<const BoxLeaf*>* order_;
};

TEST(OBBTree, DescentRuleFavoursTheFirstOperandWithinOnePartInAMillion) {
    struct Case {
        const char* name;
        float halfP, halfQ;
        bool qLeafFirst;  // the leaf call starts with q's leaf unless the roles changed
    } cases[] = {
        {"equal", 1.0f, 1.0f, true},
        {"q larger by less than 1e-6", 1.0f, 1.0000005f, true},
        {"q larger by 1e-3", 1.0f, 1.001f, false},
        {"p larger", 1.001f, 1.0f, true},
    };
    for (const Case& k : cases) {
        std::vector<const BoxLeaf*> order;
        BoxLeaf p(k.halfP, &order), q(k.halfQ, &order);
        std::vector<LeafGeometry*> lp{&p}, lq{&q};
        // Each tree is a single leaf, so there is one leaf call, and its receiver shows which
        // operand was descended first.
        const OBBTree tp(lp), tq(lq);
        EXPECT_TRUE(OBBTree::Collide(&tp, nullptr, nullptr, &tq, nullptr, nullptr, nullptr));
        ASSERT_EQ(order.size(), 1u);
        EXPECT_EQ(order[0], k.qLeafFirst ? &q : &p) << k.name;
    }
}

TEST(OBBTree, ResultListVisitsEveryCollidingPair) {
    std::vector<const BoxLeaf*> order;
    // Equal cubes at one place cannot be split apart and all overlap b1, so the number of calls
    // depends only on whether the search goes on after a hit.
    BoxLeaf a1(0.5f, &order), a2(0.5f, &order), a3(0.5f, &order), b1(0.5f, &order);
    std::vector<LeafGeometry*> la{&a1, &a2, &a3}, lb{&b1};
    const OBBTree ta(la), tb(lb);
    std::vector<FacePair> results;
    // BoxLeaf adds nothing to the results, so it is the presence of a list, not its contents, that
    // keeps the search going through all three pairs.
    EXPECT_TRUE(OBBTree::Collide(&ta, nullptr, nullptr, &tb, nullptr, nullptr, &results));
    EXPECT_EQ(order.size(), 3u);
    order.clear();
    EXPECT_TRUE(OBBTree::Collide(&ta, nullptr, nullptr, &tb, nullptr, nullptr, nullptr));
    EXPECT_EQ(order.size(), 1u);
}

TEST(OBBTree, NullLeavesKeepAZeroBoxAndAreSkipped) {
    std::vector<const BoxLeaf*> order;
    BoxLeaf a(0.5f, &order);
    // The first has a leaf but a default box; the second has no leaf at all. Either is enough for
    // the pair to be skipped.
    const OBBLeaf present{OBB{}, &a}, absent{};
    OBB box;
    a.GetOBB(&box, 0);
    const OBBLeaf boxed{box, &a};
    EXPECT_FALSE(OBBTree::CollideLeaves(&boxed, nullptr, nullptr, &absent, nullptr, nullptr, nullptr));
    EXPECT_FALSE(OBBTree::CollideLeaves(nullptr, nullptr, nullptr, &boxed, nullptr, nullptr, nullptr));
    EXPECT_FALSE(OBBTree::CollideLeaves(&present, nullptr, nullptr, &boxed, nullptr, nullptr, nullptr));  // zero box
    EXPECT_TRUE(OBBTree::CollideLeaves(&boxed, nullptr, nullptr, &boxed, nullptr, nullptr, nullptr));
    // Only the last call reached the leaf; the three skipped pairs were turned away before it was
    // asked.
    EXPECT_TRUE(order.size() == 1u);
}

// Crossings of a ray with a closed mesh, counted by brute force with the
// textbook ray/triangle test (t > 0, closed triangle).
int BruteForceHits(const std::vector<Triangle>& mesh, const Point3d& o, const Vector3d& d) {
    int n = 0;
    const P po = ToP(o), pd = ToP(d);
    for (const Triangle& t : mesh) {
        const P a = ToP(t.vertices[0]), b = ToP(t.vertices[1]), c = ToP(t.vertices[2]);
        // Solves o + t d = a + u e1 + v e2 by Cramer's rule. For the triangle (0,0,0), (1,0,0),
        // (0,1,0) and a ray from (0.25, 0.25, -1) along +z, det is -1 and u = 0.25, v = 0.25, t =
        // 1: a hit.
        const P e1 = b - a, e2 = c - a, h = cross(pd, e2);
        const Real det = dot(e1, h);
        // A ray parallel to the triangle's plane has no single crossing point, and dividing by so
        // small a determinant would give meaningless values.
        if (std::fabs(det) < 1e-12L) continue;
        const P s = po - a;
        const Real u = dot(s, h) / det;
        const P q = cross(s, e1);
        const Real v = dot(pd, q) / det;
        const Real tt = dot(e2, q) / det;
        if (u >= 0 && v >= 0 && u + v <= 1 && tt > 0) ++n;
    }
    return n;
}

TEST(OBBTree, AxisRayHitsMatchBruteForce) {
    std::vector<Triangle> sphere = SphereMesh(24, 17, 1.0f, {0.1f, -0.2f, 0.3f});
    auto list = Leaves(sphere);
    const OBBTree tree(list);
    std::mt19937 rng(8);
    std::uniform_real_distribution<double> u(-1.6, 1.6);
    int inside = 0;
    for (int n = 0; n < 200; ++n) {
        // Braces fix the order of the three draws from left to right, so a given generator yields
        // the same origins whatever the compiler.
        const Point3d o{u(rng), u(rng), u(rng)};
        for (int d = 0; d < 6; ++d) {
            std::vector<AxisRayHit> hits;
            const int count = OBBTree::CountAxisRayHits(o, d, &tree, hits);
            ASSERT_EQ(count, BruteForceHits(sphere, o, AxisDirections[d])) << n << " " << d;
            ASSERT_EQ(hits.size(), static_cast<size_t>(count));
            for (const AxisRayHit& h : hits) {
                EXPECT_EQ(h.edge, nullptr);
                // On the ray, ahead of the origin.
                const Vector3d off{h.point.x - o.x, h.point.y - o.y, h.point.z - o.z};
                EXPECT_GT(Dot(off, AxisDirections[d]), 0.0);
                // The offset is as long as its component along the ray, so it has no sideways
                // part.
                EXPECT_NEAR(Length(off), std::fabs(Dot(off, AxisDirections[d])), 1e-9);
            }
            std::vector<const OBBLeaf*> candidates;
            // Candidates may include leaves the ray misses, but a leaf whose triangle is hit must
            // be among them.
            OBBTree::CollectRayCandidates(o, d, &tree, candidates);
            for (int i = 0; i < tree.count; ++i) {
                std::vector<AxisRayHit> own;
                if (static_cast<const Triangle*>(tree.leaves[i].geometry)->AxisRayHit(o, AxisDirections[d], own)) {
                    EXPECT_NE(std::find(candidates.begin(), candidates.end(), &tree.leaves[i]),
                              candidates.end());
                }
            }
            // An odd number of crossings with a closed mesh puts the origin inside; one direction
            // is enough to tell.
            if (d == 0) inside += count % 2;
        }
    }
    EXPECT_GT(inside, 10);  // some origins were inside the closed mesh
    std::vector<AxisRayHit> hits;
    EXPECT_EQ(OBBTree::CountAxisRayHits({0, 0, 0}, 0, nullptr, hits), 0);
}

TEST(OBBTree, AxisRayBoxSlab) {
    OBB box;
    // Built from exact half axes of length 1, so 0.999 lies inside and 1.001 outside.
    OBB::FromAxes(box, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    struct Case {
        Point3d origin;
        int direction;
        bool hit;
    } cases[] = {
        {{-5, 0, 0}, 0, true},   {{0.999, 0, 0}, 0, true},  {{1, 0, 0}, 0, false},
        {{5, 0, 0}, 0, false},   {{5, 0, 0}, 3, true},      {{-1, 0, 0}, 3, true},
        {{-1.001, 0, 0}, 3, false}, {{-5, 1, 1}, 0, true}, {{-5, 1.001, 0}, 0, false},
        {{0, 0, -3}, 2, true},   {{0, 0, -3}, 5, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(OBBTree::AxisRayMayHitBox(k.origin, k.direction, box), k.hit)
            << k.origin.x << " " << k.origin.y << " " << k.origin.z << " d" << k.direction;
}
}  // namespace
