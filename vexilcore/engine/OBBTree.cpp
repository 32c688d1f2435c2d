/*
 * Builds a tree of boxes over a list of leaves, copies it into flat arrays, and answers collision
 * and axis-ray queries on it. The root orders one shared leaf array by splitting it recursively,
 * and each subtree covers a contiguous range of that array. The flat layout is made after the
 * splitting, because its nodes and leaves refer to the final leaf positions. Collision queries
 * walk the flat arrays of two trees in pairs, in the frame of the first tree, and keep the second
 * tree's carried boxes in a per-thread cache. Ray queries walk the linked nodes instead.
 */
#include "engine/OBBTree.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

#include "engine/EnclosingBall.h"
#include "engine/PairFrame.h"
#include "engine/Triangle.h"
#include "geometry/Globals.h"

namespace {
// Padding of a node box around its leaves' projections.
constexpr float kNodePadding = 1e-4f;
// Relative margin of the split classification and of the descent rule.
constexpr double kRelativeMargin = 1e-6;
// Room around a box for the ray cull: the boxes' own padding is already in
// them, this covers the float rounding of their centres and half extents.
constexpr double kRayCullMargin = 1e-6;
constexpr double kRayCullRounding = 8.0 * double(FLT_EPSILON);

float At(const Vector3f& v, int k) { return k == 0 ? v.x : (k == 1 ? v.y : v.z); }
double At(const Point3d& v, int k) { return k == 0 ? v.x : (k == 1 ? v.y : v.z); }

enum SplitClass { kAbove = 0, kStraddling = 1, kBelow = 2 };

// The leaf's whole interval must clear the median by a margin relative to its half extent, so a
// box that touches the median counts as straddling. With median 5 and half extent 1, centre 7
// leaves a gap of 1 and is above, while centre 5.5 gives -0.5 on that side and is straddling. The
// class only decides how leaves are grouped; node boxes come from the geometry's own projections.
SplitClass Classify(const OBBLeaf& leaf, int axis, double median) {
    const double c = At(leaf.box.center, axis);
    const double h = At(leaf.box.halfExtents, axis);
    if ((c - h) - median > h * kRelativeMargin) return kAbove;
    if (median - (c + h) > h * kRelativeMargin) return kBelow;
    return kStraddling;
}

// The comparison is exact: a box whose axes are permuted, flipped or slightly turned does not
// pass. Leaves that pass can be tested from centre and half extents alone, since these then lie
// along the tree's own axes.
bool IsAxisAligned(const OBB& box) {
    return box.axes[0].x == 1.0f && box.axes[0].y == 0.0f && box.axes[0].z == 0.0f &&
           box.axes[1].x == 0.0f && box.axes[1].y == 1.0f && box.axes[1].z == 0.0f &&
           box.axes[2].x == 0.0f && box.axes[2].y == 0.0f && box.axes[2].z == 1.0f;
}

// Triangles of a bottom node of a leaf node's hierarchy, at most.
constexpr int32_t kInnerBottom = 4;

float Corner(const Triangle& t, int k, int axis) { return At(t.vertices[k], axis); }

// The hierarchy over order[first, first + count) of the leaf node's
// triangles; returns the index of its root.
int32_t BuildInner(vexil::detail::FlatLayout& layout, const OBBLeaf* leaves, int32_t first,
                   int32_t count) {
    // lo and hi bound the corners and become the node's box. clo and chi bound the sums of three
    // corners, which are three times the centroids, and serve only to choose the split axis. All
    // start inverted, so an axis without a usable value can be told by lo > hi.
    float lo[3] = {FLT_MAX, FLT_MAX, FLT_MAX}, hi[3] = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
    float clo[3] = {FLT_MAX, FLT_MAX, FLT_MAX}, chi[3] = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
    for (int32_t i = first; i < first + count; ++i) {
        const auto& t = *static_cast<const Triangle*>(leaves[layout.innerOrder[size_t(i)]].geometry);
        for (int a = 0; a < 3; ++a) {
            float sum = 0.0f;
            for (int k = 0; k < 3; ++k) {
                const float v = Corner(t, k, a);
                // NaN corners never move a bound: whatever such a triangle's
                // distance finds lies among its other corners.
                if (v < lo[a]) lo[a] = v;
                if (v > hi[a]) hi[a] = v;
                sum += v;
            }
            // The argument order matters: when sum is NaN the comparison inside std::min and
            // std::max is false and the first argument, the bound so far, is kept. Swapped
            // arguments would let the NaN into the bound.
            clo[a] = std::min(clo[a], sum);
            chi[a] = std::max(chi[a], sum);
        }
    }
    vexil::detail::InnerNode node{};
    for (int a = 0; a < 3; ++a) {
        // Still inverted means that no corner had a usable value on this axis; the interval
        // collapses to zero so that centre and half extent stay finite.
        if (!(lo[a] <= hi[a])) lo[a] = hi[a] = 0.0f;
        // Halving before adding avoids overflow: with lo and hi both at 3e38 the sum would exceed
        // the float range, but the halves add up to 3e38.
        node.centre[a] = lo[a] / 2.0f + hi[a] / 2.0f;
        // Room for the rounding of the centre and half extent.
        const float reach = std::max(std::fabs(lo[a]), std::fabs(hi[a]));
        // For lo = 1 and hi = 3 the half extent is 1 plus about 1.4e-6. FLT_MIN keeps it above
        // zero even when every corner lies at the origin.
        node.half[a] = hi[a] / 2.0f - lo[a] / 2.0f + 4.0f * FLT_EPSILON * reach + FLT_MIN;
    }
    node.first = first;
    node.count = count;
    node.child[0] = node.child[1] = -1;
    const auto index = int32_t(layout.inner.size());
    layout.inner.push_back(node);
    if (count <= kInnerBottom) return index;
    int axis = 0;
    for (int a = 1; a < 3; ++a)
        if (chi[a] - clo[a] > chi[axis] - clo[axis]) axis = a;
    const auto begin = layout.innerOrder.begin() + first;
    // NaN corners sort last, so the order stays a strict weak one.
    const auto centreOf = [&](int32_t leaf) {
        const auto& t = *static_cast<const Triangle*>(leaves[leaf].geometry);
        const float c = Corner(t, 0, axis) + Corner(t, 1, axis) + Corner(t, 2, axis);
        return std::isnan(c) ? FLT_MAX : c;
    };
    // Only innerOrder is rearranged; the leaves stay where they are. Cutting at count / 2 rather
    // than at a coordinate gives two non-empty parts even when all centres coincide, so the
    // recursion ends: 5 triangles become 2 and 3, both small enough for bottom nodes.
    std::nth_element(begin, begin + count / 2, begin + count,
                     [&](int32_t x, int32_t y) { return centreOf(x) < centreOf(y); });
    const int32_t below = BuildInner(layout, leaves, first, count / 2);
    const int32_t above = BuildInner(layout, leaves, first + count / 2, count - count / 2);
    // The node is reached again by index because the recursive calls push into the same vector,
    // which may move its elements.
    layout.inner[size_t(index)].child[0] = below;
    layout.inner[size_t(index)].child[1] = above;
    return index;
}

// The axes are dropped, so the copy describes the box fully only when it is axis-aligned. Node
// boxes are built that way; the copies of leaf boxes are used for overlap tests only when
// alignedLeaves holds.
void CopyBox(const OBB& box, float centre[3], float half[3]) {
    centre[0] = box.center.x;
    centre[1] = box.center.y;
    centre[2] = box.center.z;
    half[0] = box.halfExtents.x;
    half[1] = box.halfExtents.y;
    half[2] = box.halfExtents.z;
}
}  // namespace

// The order of steps is fixed: leaf boxes must be filled before Split classifies them, Split must
// finish moving leaves before their positions are copied, and the inner hierarchies need the nodes
// that BuildLayout appends. An empty list returns before any of this and gets no layout.
OBBTree::OBBTree(const std::vector<LeafGeometry*>& list) {
    if (list.empty()) return;
    leafStorage_ = std::make_unique<OBBLeaf[]>(list.size());
    leaves = leafStorage_.get();
    count = static_cast<int32_t>(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        leaves[i].geometry = list[i];
        if (list[i]) list[i]->GetOBB(&leaves[i].box, static_cast<int>(i));
    }
    Split();
    layoutStorage_ = std::make_unique<vexil::detail::FlatLayout>();
    vexil::detail::FlatLayout& layout = *layoutStorage_;
    layout.leafEntries = leaves;
    layout.leaves.resize(list.size());
    layout.triangleLeaves = true;
    for (size_t i = 0; i < list.size(); ++i) {
        const OBBLeaf& entry = leaves[i];
        vexil::detail::FlatLeaf& flat = layout.leaves[i];
        CopyBox(entry.box, flat.centre, flat.half);
        flat.geometry = entry.geometry;
        if (entry.geometry) layout.alignedLeaves = layout.alignedLeaves && IsAxisAligned(entry.box);
        // One leaf of another type turns the flag off for the whole tree. The static_casts to
        // Triangle in the collision descent and the inner hierarchies rely on this check.
        layout.triangleLeaves =
            layout.triangleLeaves && dynamic_cast<const Triangle*>(entry.geometry) != nullptr;
    }
    layout.nodes.reserve(list.size());
    BuildLayout(layout);
    // The sum is at least as large as the magnitude of any coordinate inside the root box. A
    // centre of (1, -2, 0) with half extents of 1 gives 1 + 2 + 0 + 6 = 9. It goes to
    // PairFrame::Set along with the tree's transform.
    layout.extent = 0.0;
    for (int k = 0; k < 3; ++k)
        layout.extent += std::fabs(double(At(box.center, k))) + 2.0 * double(At(box.halfExtents, k));
    if (layout.triangleLeaves) {
        std::vector<Point3d> points;
        points.reserve(3 * list.size());
        for (const LeafGeometry* leaf : list)
            for (const Vector3f& v : static_cast<const Triangle*>(leaf)->vertices)
                points.push_back({v.x, v.y, v.z});
        const vexil::detail::EnclosingBall ball = vexil::detail::SmallestEnclosingBall(std::move(points));
        layout.ballCentre = ball.centre;
        layout.ballRadius = ball.radius;
        BuildInnerHierarchies(layout);
    }
}

// A subtree borrows a range of the root's leaf array and does not own it, so it must not outlive
// the root. tried carries the axes that need not be tested again for this range.
OBBTree::OBBTree(OBBLeaf* first, int32_t n, int32_t tried)
    : leaves(first), count(n), triedAxes(tried) {
    Split();
}

OBBTree::~OBBTree() = default;

// Projects each leaf's geometry on the world axes, seeding the interval with leaf 0, which is why
// an empty node has to return first. The padding gives even a single point half extents of 1e-4,
// above the 1e-6 limit of IsDegenerate, so Split does not compute the box again on its next pass.
bool OBBTree::ComputeNodeBox() {
    if (count < 1) return false;
    static constexpr Vector3f kAxes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    float lo[3], hi[3];
    for (int k = 0; k < 3; ++k) {
        box.axes[k] = kAxes[k];
        leaves[0].geometry->ProjectOnAxis(kAxes[k], hi[k], lo[k]);
        for (int32_t i = 1; i < count; ++i) {
            float mx, mn;
            leaves[i].geometry->ProjectOnAxis(kAxes[k], mx, mn);
            lo[k] = std::min(lo[k], mn);
            hi[k] = std::max(hi[k], mx);
        }
    }
    // The axes are the world axes, so the centre is the interval middles.
    box.center = {(lo[0] + hi[0]) / 2.0f, (lo[1] + hi[1]) / 2.0f, (lo[2] + hi[2]) / 2.0f};
    box.halfExtents = {(hi[0] - lo[0]) / 2.0f + kNodePadding, (hi[1] - lo[1]) / 2.0f + kNodePadding,
                       (hi[2] - lo[2]) / 2.0f + kNodePadding};
    return !box.IsDegenerate();
}

// Works on a copy of the centres, so the leaves keep their order. For an even count it takes the
// upper of the two middle values: centres 1, 2, 5, 9 give index 2 and the value 5.
float OBBTree::MedianCentre(int axis) const {
    if (count < 1) return -1.0f;
    if (count == 1) return At(leaves[0].box.center, axis);
    std::vector<float> centres(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) centres[static_cast<size_t>(i)] = At(leaves[i].box.center, axis);
    const auto mid = centres.begin() + count / 2;
    std::nth_element(centres.begin(), mid, centres.end());
    return *mid;
}

// Each pass takes the longest axis not yet tried, the lower index on a tie, and records it as a
// bit in triedAxes. If all leaves fall in one class the axis cannot separate them and the next is
// tried. At 7 all three axes are used up and the node stays a leaf node, possibly with many
// leaves.
void OBBTree::Split() {
    int axis = -1;
    double median = 0.0;
    for (;;) {
        if (box.IsDegenerate() && (!ComputeNodeBox() || count == 1)) return;
        if (triedAxes == 7) return;
        axis = -1;
        for (int k = 0; k < 3; ++k) {
            if (triedAxes & (1 << k)) continue;
            if (axis < 0 || At(box.halfExtents, k) > At(box.halfExtents, axis)) axis = k;
        }
        median = MedianCentre(axis);
        triedAxes |= 1 << axis;
        const SplitClass first = Classify(leaves[0], axis, median);
        bool mixed = false;
        for (int32_t i = 1; i < count && !mixed; ++i) mixed = Classify(leaves[i], axis, median) != first;
        if (mixed) break;
    }
    // Three-way partition in place: above | straddling | below.
    int32_t lo = 0, mid = 0, hi = count;
    // Leaves before lo are above, lo to mid straddle, mid to hi are unclassified, and from hi on
    // they are below. The below case does not advance mid, because the leaf swapped in has not
    // been classified yet. Classes straddling, below, above end as above, straddling, below with
    // lo = 1 and hi = 2.
    while (mid < hi) {
        switch (Classify(leaves[mid], axis, median)) {
            case kAbove: std::swap(leaves[lo++], leaves[mid++]); break;
            case kStraddling: ++mid; break;
            case kBelow: std::swap(leaves[mid], leaves[--hi]); break;
        }
    }
    if (lo > 0) above.reset(new OBBTree(leaves, lo, 0));
    // The straddling part keeps the record of tried axes, while the other two start afresh. Since
    // the classes were mixed, every child has fewer leaves than this node, which bounds the
    // recursion.
    if (hi > lo) straddling.reset(new OBBTree(leaves + lo, hi - lo, triedAxes));
    if (count > hi) below.reset(new OBBTree(leaves + hi, count - hi, 0));
}

namespace {
using vexil::detail::FlatLayout;
using vexil::detail::FlatLeaf;
using vexil::detail::FlatNode;
using vexil::detail::PairFrame;

bool HasChildNodes(const FlatNode& n) { return n.child[0] >= 0 || n.child[1] >= 0 || n.child[2] >= 0; }

// Boxes of tree B already carried into the frame of the running descent,
// one set per nesting level (a face pair's descent runs inside its set
// pair's), valid while their stamp is the descent's.
struct MappedBoxes {
    std::vector<vexil::detail::MappedBox> nodes, leaves;
    std::vector<uint64_t> nodeStamp, leafStamp;
    uint64_t stamp = 0;

    // Raising the stamp makes all earlier boxes stale without clearing them, including those of
    // another tree. New entries carry stamp 0, which never matches because the first descent
    // already uses 1. The arrays only grow.
    void Prepare(const FlatLayout& b) {
        ++stamp;
        if (nodes.size() < b.nodes.size()) {
            nodes.resize(b.nodes.size());
            nodeStamp.resize(b.nodes.size(), 0);
        }
        if (leaves.size() < b.leaves.size()) {
            leaves.resize(b.leaves.size());
            leafStamp.resize(b.leaves.size(), 0);
        }
    }
};

struct MappedBoxStack {
    // Held by pointer because a nested descent may enlarge this vector while the outer one still
    // uses its own level; the MappedBoxes objects themselves must not move.
    std::vector<std::unique_ptr<MappedBoxes>> levels;
    size_t depth = 0;
};

MappedBoxStack& Mapped() {
    thread_local MappedBoxStack stack;
    return stack;
}

// Takes the next level of the stack for one descent and gives it back.
class MappedLevel {
public:
    explicit MappedLevel(const FlatLayout& b) : stack_(Mapped()) {
        if (stack_.levels.size() <= stack_.depth)
            stack_.levels.push_back(std::make_unique<MappedBoxes>());
        boxes_ = stack_.levels[stack_.depth++].get();
        boxes_->Prepare(b);
    }
    // Levels must be given back in reverse order of taking, which scoped objects ensure. The
    // arrays stay allocated for the next descent, and copying is deleted because a second
    // destructor would lower the depth twice.
    ~MappedLevel() { --stack_.depth; }
    MappedLevel(const MappedLevel&) = delete;
    MappedLevel& operator=(const MappedLevel&) = delete;
    MappedBoxes* boxes() const { return boxes_; }

private:
    MappedBoxStack& stack_;
    MappedBoxes* boxes_;
};

// One descent of two placed trees. Tree A's frame is the frame of every
// test; the operands p and q of the descent rule may be either tree.
struct Descent {
    const FlatLayout* trees[2];  // A, B
    PairFrame frame;
    const Transform3f* transforms[2];  // what the leaves are handed
    Vexil_Instance* instances[2];
    // Null asks only whether the trees meet, and the descent stops at the first hit. Otherwise it
    // goes on through all overlapping pairs.
    std::vector<FacePair>* results;
    bool triangles;  // both trees hold Triangle leaves
    bool aligned;    // every leaf box of both trees is axis-aligned
    bool coplanarMeets;
    MappedBoxes* mapped;

    // Box i of tree B (a node or a leaf, both with centre and half extents),
    // carried into the frame on its first use in this descent.
    template <typename Box>
    const vexil::detail::MappedBox& MappedOf(const std::vector<Box>& source,
                                             std::vector<vexil::detail::MappedBox>& boxes,
                                             std::vector<uint64_t>& stamps, int32_t i) const {
        const auto k = size_t(i);
        if (stamps[k] != mapped->stamp) {
            frame.Map(source[k].centre, source[k].half, boxes[k]);
            stamps[k] = mapped->stamp;
        }
        return boxes[k];
    }
    const vexil::detail::MappedBox& NodeOfB(int32_t i) const {
        return MappedOf(trees[1]->nodes, mapped->nodes, mapped->nodeStamp, i);
    }
    const vexil::detail::MappedBox& LeafOfB(int32_t i) const {
        return MappedOf(trees[1]->leaves, mapped->leaves, mapped->leafStamp, i);
    }

    // Leaf i of tree `first` (0 A, 1 B) against leaf j of the other tree,
    // first as the leaf call of the descent has it.
    bool Leaves(int first, int32_t i, int32_t j) const {
        const int second = 1 - first;
        const FlatLeaf& f = trees[first]->leaves[size_t(i)];
        const FlatLeaf& g = trees[second]->leaves[size_t(j)];
        if (!f.geometry || !g.geometry) return false;
        const FlatLeaf& inA = first == 0 ? f : g;
        const OBBLeaf& ef = trees[first]->leafEntries[i];
        const OBBLeaf& eg = trees[second]->leafEntries[j];
        // The frame test takes A's box as stored and B's box carried over, whichever tree comes
        // first in this call, so the index for B is j or i accordingly. Boxes with other axes need
        // the full test with both transforms.
        if (aligned) {
            if (!frame.BoxesOverlap(inA.centre, inA.half, LeafOfB(first == 0 ? j : i))) return false;
        } else if (!OBB::Overlaps(ef.box, transforms[first], eg.box, transforms[second])) {
            return false;
        }
        if (triangles) {
            return vexil::detail::TrianglesMeet(frame, *static_cast<const Triangle*>(f.geometry),
                                                first == 0,
                                                *static_cast<const Triangle*>(g.geometry),
                                                coplanarMeets);
        }
        if (f.geometry->MissesUnboxed(instances[first], g.geometry, instances[second]))
            return false;
        OBB movedF = ef.box, movedG = eg.box;
        if (transforms[first]) OBB::Transformed(movedF, *transforms[first], ef.box);
        if (transforms[second]) OBB::Transformed(movedG, *transforms[second], eg.box);
        return f.geometry->Collide(transforms[first], instances[first], g.geometry,
                                   transforms[second], instances[second], movedF, movedG, results);
    }

    // The descent proper: p of tree pt against q of the other tree, the larger
    // node descended first, children in the order above, straddling, below.
    bool Run(int pt, int32_t p, int32_t q) const {
        int qt = 1 - pt;
        const FlatNode* np = &trees[pt]->nodes[size_t(p)];
        const FlatNode* nq = &trees[qt]->nodes[size_t(q)];
        if (np->count < 1 || nq->count < 1) return false;
        const double sp = double(np->extentSum), sq = double(nq->extentSum);
        // After this step np is the larger node, unless the two sums agree within the margin. Sums
        // of 2 and 6 differ by 4, far above 2e-6, and are swapped. The tree index pt must move
        // with its node, or p would be looked up in the wrong tree.
        if (sq - sp > sp * kRelativeMargin) {
            std::swap(np, nq);
            std::swap(p, q);
            std::swap(pt, qt);
        }
        const bool overlap = pt == 0 ? frame.BoxesOverlap(np->centre, np->half, NodeOfB(q))
                                     : frame.BoxesOverlap(nq->centre, nq->half, NodeOfB(p));
        if (!overlap) return false;
        bool hit = false;
        if (HasChildNodes(*np)) {
            for (const int32_t child : np->child) {
                // The child goes in as the second operand and the other node as the first, so on
                // equal sizes the next call descends the other tree.
                if (child < 0 || !Run(qt, q, child)) continue;
                hit = true;
                if (!results) return true;
            }
            return hit;
        }
        if (HasChildNodes(*nq)) {
            for (const int32_t child : nq->child) {
                if (child < 0 || !Run(pt, p, child)) continue;
                hit = true;
                if (!results) return true;
            }
            return hit;
        }
        // Both nodes are leaf nodes here, so every leaf pair is tried. The leaf of nq is handed
        // over as the first one, which sets the order of the operands in the geometry's Collide.
        for (int32_t i = nq->first; i < nq->first + nq->count; ++i) {
            for (int32_t j = np->first; j < np->first + np->count; ++j) {
                if (!Leaves(qt, i, j)) continue;
                hit = true;
                if (!results) return true;
            }
        }
        return hit;
    }
};

// Two meshes whose enclosing balls are apart meet nowhere.
bool BallsApart(const PairFrame& frame, const FlatLayout& a, const FlatLayout& b) {
    // A negative radius marks a tree without a ball, about which nothing can be concluded.
    if (a.ballRadius < 0.0 || b.ballRadius < 0.0) return false;
    const Point3d ca{frame.sA * a.ballCentre.x, frame.sA * a.ballCentre.y, frame.sA * a.ballCentre.z};
    const double x = frame.sB * b.ballCentre.x, y = frame.sB * b.ballCentre.y,
                 z = frame.sB * b.ballCentre.z;
    double gap2 = 0.0;
    const double cb[3] = {frame.R[0][0] * x + frame.R[0][1] * y + frame.R[0][2] * z + frame.t[0],
                          frame.R[1][0] * x + frame.R[1][1] * y + frame.R[1][2] * z + frame.t[1],
                          frame.R[2][0] * x + frame.R[2][1] * y + frame.R[2][2] * z + frame.t[2]};
    const double d[3] = {cb[0] - ca.x, cb[1] - ca.y, cb[2] - ca.z};
    for (const double v : d) gap2 += v * v;
    // Radii are scaled by absolute values, so a negative scale cannot shrink the reach. Leaving
    // slack aside, centres 5 apart with radii 2 and 2.5 compare 25 with 20.25 and are apart.
    // Touching balls are not, and a NaN also gives false, which leaves the decision to the
    // descent.
    const double reach = frame.absSA * a.ballRadius + frame.absSB * b.ballRadius + frame.slack;
    return gap2 > reach * reach;
}

bool Descendable(const OBBTree* p, const OBBTree* q) {
    return p && q && p->count >= 1 && q->count >= 1 && p->Layout() && q->Layout();
}

bool Descend(const OBBTree* p, const Transform3d& dp, const Transform3f* tp, Vexil_Instance* ip,
             const OBBTree* q, const Transform3d& dq, const Transform3f* tq, Vexil_Instance* iq,
             std::vector<FacePair>* results, bool coplanarMeets) {
    if (!Descendable(p, q)) return false;
    // The level must stay in scope until Run returns, because the descent writes its carried boxes
    // into it.
    const MappedLevel level(*q->Layout());
    Descent d{{p->Layout(), q->Layout()}, PairFrame{}, {tp, tq}, {ip, iq}, results, false, false,
              coplanarMeets, level.boxes()};
    d.frame.Set(dp, p->Layout()->extent, dq, q->Layout()->extent);
    d.triangles = p->Layout()->triangleLeaves && q->Layout()->triangleLeaves;
    if (d.triangles && BallsApart(d.frame, *p->Layout(), *q->Layout())) return false;
    d.aligned = p->Layout()->alignedLeaves && q->Layout()->alignedLeaves;
    // The descent starts at the nodes p and q stand for, not necessarily at the roots, since
    // BuildLayout gives every subtree its own index.
    return d.Run(0, p->LayoutIndex(), q->LayoutIndex());
}

}  // namespace

void OBBTree::BuildInnerHierarchies(vexil::detail::FlatLayout& layout) {
    layout.innerRoot.assign(layout.nodes.size(), -1);
    layout.innerOrder.resize(layout.leaves.size());
    for (size_t n = 0; n < layout.nodes.size(); ++n) {
        const FlatNode& node = layout.nodes[n];
        if (HasChildNodes(node) || node.count < 1) continue;
        // Indices within the leaf node, as the distance search reports them.
        for (int32_t i = 0; i < node.count; ++i) layout.innerOrder[size_t(node.first + i)] = i;
        layout.innerRoot[n] = BuildInner(layout, layout.leafEntries + node.first, node.first, node.count);
    }
}

void OBBTree::BuildLayout(vexil::detail::FlatLayout& layout) {
    layout_ = &layout;
    layoutIndex_ = int32_t(layout.nodes.size());
    FlatNode node{};
    CopyBox(box, node.centre, node.half);
    node.extentSum = 2.0f * (box.halfExtents.x + box.halfExtents.y + box.halfExtents.z);
    node.first = int32_t(leaves - layout.leafEntries);
    node.count = count;
    node.child[0] = node.child[1] = node.child[2] = -1;
    layout.nodes.push_back(node);
    const std::unique_ptr<OBBTree>* children[3] = {&above, &straddling, &below};
    for (int k = 0; k < 3; ++k) {
        if (!*children[k]) continue;
        const auto index = int32_t(layout.nodes.size());
        (*children[k])->BuildLayout(layout);
        // The child's index was read before its call because the child appends itself first. The
        // parent is looked up anew, as the vector may have moved: n leaves can need up to 2n - 1
        // nodes, more than were reserved.
        layout.nodes[size_t(layoutIndex_)].child[k] = index;
    }
}

bool OBBTree::Collide(const OBBTree* p, const Transform3f* tp, Vexil_Instance* ip,
                      const OBBTree* q, const Transform3f* tq, Vexil_Instance* iq,
                      std::vector<FacePair>* results) {
    const Transform3d identity;
    return Descend(p, tp ? vexil::detail::Widened(*tp) : identity, tp, ip, q,
                   tq ? vexil::detail::Widened(*tq) : identity, tq, iq, results, true);
}

bool OBBTree::CollidePlaced(const OBBTree* p, const Transform3d& tp, Vexil_Instance* ip,
                            const OBBTree* q, const Transform3d& tq, Vexil_Instance* iq,
                            std::vector<FacePair>* results, bool coplanarMeets) {
    // The frame is set from the double transforms, while the leaves receive these float copies.
    Transform3f fp, fq;
    fp.SetFrom(tp);
    fq.SetFrom(tq);
    return Descend(p, tp, &fp, ip, q, tq, &fq, iq, results, coplanarMeets);
}

// True means that the descent would find nothing. False leaves the question open, as it also
// covers trees with other leaves than triangles.
bool OBBTree::PlacedMeshesMiss(const OBBTree* p, const Transform3d& tp, const OBBTree* q,
                               const Transform3d& tq) {
    if (!Descendable(p, q)) return true;
    if (!p->Layout()->triangleLeaves || !q->Layout()->triangleLeaves) return false;
    // The frame and the ball test exactly as the descent sets them up.
    PairFrame frame{};
    frame.Set(tp, p->Layout()->extent, tq, q->Layout()->extent);
    return BallsApart(frame, *p->Layout(), *q->Layout());
}

bool OBBTree::CollideLeaves(const OBBLeaf* a, const Transform3f* ta, Vexil_Instance* ia,
                            const OBBLeaf* b, const Transform3f* tb, Vexil_Instance* ib,
                            std::vector<FacePair>* results) {
    if (!a || !b || !a->geometry || !b->geometry) return false;
    // Each box is carried once; the overlap test and the leaves share it.
    OBB movedA = a->box, movedB = b->box;
    if (ta) OBB::Transformed(movedA, *ta, a->box);
    if (tb) OBB::Transformed(movedB, *tb, b->box);
    // Tested on the boxes before placement, because a scale could lift a degenerate box over the
    // limit: a half extent of 5e-7 scaled by 10 becomes 5e-6.
    if (a->box.IsDegenerate() || b->box.IsDegenerate()) return false;
    if (!OBB::PlacedBoxesOverlap(movedA, movedB)) return false;
    if (a->geometry->MissesUnboxed(ia, b->geometry, ib)) return false;
    return a->geometry->Collide(ta, ia, b->geometry, tb, ib, movedA, movedB, results);
}

// Directions 0 to 2 run up the axes and 3 to 5 down them. Direction 4 from y = 3 misses a box
// spanning y from 4 to 5, because the origin already lies below it. The negated comparisons turn a
// NaN into a miss.
bool OBBTree::AxisRayMayHitBox(const Point3d& origin, int direction, const OBB& box) {
    const int k = direction % 3;
    for (int j = 0; j < 3; ++j) {
        const float c = At(box.center, j), h = At(box.halfExtents, j);
        const double lo = static_cast<double>(c - h), hi = static_cast<double>(c + h);
        const double o = At(origin, j);
        if (j == k) {
            if (direction < 3 ? !(o < hi) : !(o >= lo)) return false;
        } else if (!(lo <= o && o <= hi)) {
            return false;
        }
    }
    return true;
}

// Appends to out without clearing it. The pointers lead into the tree's leaf array and are valid
// only as long as the tree lives.
void OBBTree::CollectRayCandidates(const Point3d& origin, int direction, const OBBTree* node,
                                   std::vector<const OBBLeaf*>& out) {
    if (!node || node->count < 1 || !AxisRayMayHitBox(origin, direction, node->box)) return;
    if (node->HasChildren()) {
        for (const OBBTree* child : {node->above.get(), node->straddling.get(), node->below.get()})
            CollectRayCandidates(origin, direction, child, out);
        return;
    }
    for (int32_t i = 0; i < node->count; ++i)
        if (AxisRayMayHitBox(origin, direction, node->leaves[i].box)) out.push_back(&node->leaves[i]);
}

namespace {
// Whether the axis ray can reach a box at all, with room for the float
// rounding of the box itself: a triangle the ray crosses lies inside its own
// padded box and every box above it, so skipping the others changes no count.
bool RayMayReach(const Point3d& origin, int direction, const OBB& box) {
    const int k = direction % 3;
    for (int j = 0; j < 3; ++j) {
        const double c = At(box.center, j), h = At(box.halfExtents, j);
        // The margin grows with the size of the coordinates, as float rounding does: centre 1000
        // and half extent 1 give about 9.6e-4, while near the origin it is close to 1e-6.
        const double margin = kRayCullMargin + kRayCullRounding * (std::fabs(c) + h);
        const double lo = c - h - margin, hi = c + h + margin;
        const double o = At(origin, j);
        if (j == k) {
            if (direction < 3 ? !(o < hi) : !(o > lo)) return false;
        } else if (!(lo <= o && o <= hi)) {
            return false;
        }
    }
    return true;
}
}  // namespace

// The box of the starting node is not tested, only those of its children and leaves. Every leaf
// must hold a Triangle, because the cast is unchecked, and direction must be a valid index into
// AxisDirections. The result sums what AxisRayHit returns for the leaves that pass the cull.
int OBBTree::CountAxisRayHits(const Point3d& origin, int direction, const OBBTree* node,
                              std::vector<AxisRayHit>& hits) {
    if (!node || node->count < 1) return 0;
    int n = 0;
    if (node->HasChildren()) {
        for (const OBBTree* child : {node->above.get(), node->straddling.get(), node->below.get()})
            if (child && RayMayReach(origin, direction, child->box))
                n += CountAxisRayHits(origin, direction, child, hits);
        return n;
    }
    const Vector3d& d = AxisDirections[direction];
    for (int32_t i = 0; i < node->count; ++i) {
        const OBBLeaf& leaf = node->leaves[i];
        if (leaf.geometry && RayMayReach(origin, direction, leaf.box))
            n += static_cast<const Triangle*>(leaf.geometry)->AxisRayHit(origin, d, hits);
    }
    return n;
}
