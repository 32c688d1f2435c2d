#include "engine/OBBTree.h"

#include <algorithm>
#include <utility>

#include "engine/Triangle.h"
#include "geometry/Globals.h"

namespace {
// Padding of a node box around its leaves' projections.
constexpr float kNodePadding = 1e-4f;
// Relative margin of the split classification and of the descent rule.
constexpr double kRelativeMargin = 1e-6;

float At(const Vector3f& v, int k) { return k == 0 ? v.x : (k == 1 ? v.y : v.z); }
double At(const Point3d& v, int k) { return k == 0 ? v.x : (k == 1 ? v.y : v.z); }

enum SplitClass { kAbove = 0, kStraddling = 1, kBelow = 2 };

SplitClass Classify(const OBBLeaf& leaf, int axis, double median) {
    const double c = At(leaf.box.center, axis);
    const double h = At(leaf.box.halfExtents, axis);
    if ((c - h) - median > h * kRelativeMargin) return kAbove;
    if (median - (c + h) > h * kRelativeMargin) return kBelow;
    return kStraddling;
}

double HalfExtentSum(const OBBTree& node) {
    const Vector3f& h = node.box.halfExtents;
    return static_cast<double>(2.0f * (h.x + h.y + h.z));
}
}  // namespace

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
}

OBBTree::OBBTree(OBBLeaf* first, int32_t n, int32_t tried)
    : leaves(first), count(n), triedAxes(tried) {
    Split();
}

OBBTree::~OBBTree() = default;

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

float OBBTree::MedianCentre(int axis) const {
    if (count < 1) return -1.0f;
    if (count == 1) return At(leaves[0].box.center, axis);
    std::vector<float> centres(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) centres[static_cast<size_t>(i)] = At(leaves[i].box.center, axis);
    const auto mid = centres.begin() + count / 2;
    std::nth_element(centres.begin(), mid, centres.end());
    return *mid;
}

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
    while (mid < hi) {
        switch (Classify(leaves[mid], axis, median)) {
            case kAbove: std::swap(leaves[lo++], leaves[mid++]); break;
            case kStraddling: ++mid; break;
            case kBelow: std::swap(leaves[mid], leaves[--hi]); break;
        }
    }
    if (lo > 0) above.reset(new OBBTree(leaves, lo, 0));
    if (hi > lo) straddling.reset(new OBBTree(leaves + lo, hi - lo, triedAxes));
    if (count > hi) below.reset(new OBBTree(leaves + hi, count - hi, 0));
}

bool OBBTree::Collide(const OBBTree* p, const Transform3f* tp, Vexil_Instance* ip,
                      const OBBTree* q, const Transform3f* tq, Vexil_Instance* iq,
                      std::vector<FacePair>* results) {
    if (!p || !q || p->count < 1 || q->count < 1) return false;
    const double sp = HalfExtentSum(*p), sq = HalfExtentSum(*q);
    if (sq - sp > sp * kRelativeMargin) {
        std::swap(p, q);
        std::swap(tp, tq);
        std::swap(ip, iq);
    }
    if (!OBB::Overlaps(p->box, tp, q->box, tq)) return false;
    bool hit = false;
    if (p->HasChildren()) {
        for (const OBBTree* child : {p->above.get(), p->straddling.get(), p->below.get()}) {
            if (Collide(q, tq, iq, child, tp, ip, results)) {
                hit = true;
                if (!results) return true;
            }
        }
        return hit;
    }
    if (q->HasChildren()) {
        for (const OBBTree* child : {q->above.get(), q->straddling.get(), q->below.get()}) {
            if (Collide(p, tp, ip, child, tq, iq, results)) {
                hit = true;
                if (!results) return true;
            }
        }
        return hit;
    }
    for (int32_t i = 0; i < q->count; ++i) {
        for (int32_t j = 0; j < p->count; ++j) {
            if (CollideLeaves(&q->leaves[i], tq, iq, &p->leaves[j], tp, ip, results)) {
                hit = true;
                if (!results) return true;
            }
        }
    }
    return hit;
}

bool OBBTree::CollideLeaves(const OBBLeaf* a, const Transform3f* ta, Vexil_Instance* ia,
                            const OBBLeaf* b, const Transform3f* tb, Vexil_Instance* ib,
                            std::vector<FacePair>* results) {
    if (!a || !b || !a->geometry || !b->geometry) return false;
    if (!OBB::Overlaps(a->box, ta, b->box, tb)) return false;
    OBB movedA = a->box, movedB = b->box;
    if (ta) OBB::Transformed(movedA, *ta, a->box);
    if (tb) OBB::Transformed(movedB, *tb, b->box);
    return a->geometry->Collide(ta, ia, b->geometry, tb, ib, movedA, movedB, results);
}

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

int OBBTree::CountAxisRayHits(const Point3d& origin, int direction, const OBBTree* node,
                              std::vector<AxisRayHit>& hits) {
    if (!node || node->count < 1) return 0;
    int n = 0;
    if (node->HasChildren()) {
        for (const OBBTree* child : {node->above.get(), node->straddling.get(), node->below.get()})
            n += CountAxisRayHits(origin, direction, child, hits);
        return n;
    }
    const Vector3d& d = AxisDirections[direction];
    for (int32_t i = 0; i < node->count; ++i)
        if (const LeafGeometry* leaf = node->leaves[i].geometry)
            n += static_cast<const Triangle*>(leaf)->AxisRayHit(origin, d, hits);
    return n;
}
