#include "engine/OBBTreeDistance.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/Triangle.h"
#include "engine/TrianglePairDistance.h"

namespace {
using vexil::detail::MappedBox;

// Marks the search record before anything is found; never reported.
constexpr double kUnsetDistance = -2.0;

bool IsSearchable(const OBBTree* node) { return node && node->count > 0; }

// A lower bound of the distance between two node boxes (both axis-aligned
// in their trees' coordinates) that costs a handful of products: each box
// lies inside the other's frame-aligned hull, so the gaps between a box and
// the other's hull along its axes bound the distance from below. Less the
// frame's rounding slack, it never exceeds the distance of any leaf pair
// inside the two boxes.
double BoxLowerBound(const vexil::detail::PairFrame& f, const float* ca, const float* ha,
                     const float* cb, const float* hb) {
    MappedBox m;
    f.Map(cb, hb, m);
    const double a[3] = {f.absSA * ha[0], f.absSA * ha[1], f.absSA * ha[2]};
    double T[3], inA = 0.0, inB = 0.0;
    for (int i = 0; i < 3; ++i) {
        T[i] = m.centre[i] - f.sA * ca[i];
        const double gap = std::fabs(T[i]) - (a[i] + m.reach[i]);
        if (gap > 0.0) inA += gap * gap;
    }
    for (int j = 0; j < 3; ++j) {
        const double tj = T[0] * f.R[0][j] + T[1] * f.R[1][j] + T[2] * f.R[2][j];
        const double reach = a[0] * f.absR[0][j] + a[1] * f.absR[1][j] + a[2] * f.absR[2][j];
        const double gap = std::fabs(tj) - (m.half[j] + reach);
        if (gap > 0.0) inB += gap * gap;
    }
    return std::sqrt(std::max(inA, inB)) - f.slack;
}

double LowerBound(const DistanceQuery& query, const OBBTree* p, const OBBTree* q) {
    // The flat layout holds each node's box as float arrays.
    const vexil::detail::FlatNode& np = p->Layout()->nodes[size_t(p->LayoutIndex())];
    const vexil::detail::FlatNode& nq = q->Layout()->nodes[size_t(q->LayoutIndex())];
    return BoxLowerBound(query.frame, np.centre, np.half, nq.centre, nq.half);
}

// The gap between the projections of the corners t and u on the axis d
// (any length; zero when they overlap or d vanishes): no point of one
// triangle is nearer the other than that.
double AxisGap(const double d[3], const Point3d t[3], const Point3d u[3]) {
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (!(length > 0.0)) return 0.0;
    double tlo = DBL_MAX, thi = -DBL_MAX, ulo = DBL_MAX, uhi = -DBL_MAX;
    for (int k = 0; k < 3; ++k) {
        const double s = d[0] * t[k].x + d[1] * t[k].y + d[2] * t[k].z;
        const double r = d[0] * u[k].x + d[1] * u[k].y + d[2] * u[k].z;
        tlo = std::min(tlo, s);
        thi = std::max(thi, s);
        ulo = std::min(ulo, r);
        uhi = std::max(uhi, r);
    }
    const double gap = std::max(ulo - thi, tlo - uhi);
    return gap > 0.0 ? gap / length : 0.0;
}

void Edge(const Point3d& p, const Point3d& q, double out[3]) {
    out[0] = q.x - p.x;
    out[1] = q.y - p.y;
    out[2] = q.z - p.z;
}

void CrossOf(const double x[3], const double y[3], double out[3]) {
    out[0] = x[1] * y[2] - x[2] * y[1];
    out[1] = x[2] * y[0] - x[0] * y[2];
    out[2] = x[0] * y[1] - x[1] * y[0];
}

double SquaredLength(const double x[3]) { return x[0] * x[0] + x[1] * x[1] + x[2] * x[2]; }

// A triangle's normal and the direction across its longest edge within its
// plane; the longest edge itself.
void TriangleAxes(const Point3d t[3], double normal[3], double across[3], double longest[3]) {
    double e[3][3];
    Edge(t[0], t[1], e[0]);
    Edge(t[1], t[2], e[1]);
    Edge(t[2], t[0], e[2]);
    CrossOf(e[0], e[1], normal);
    int k = 0;
    for (int i = 1; i < 3; ++i)
        if (SquaredLength(e[i]) > SquaredLength(e[k])) k = i;
    std::copy(e[k], e[k] + 3, longest);
    CrossOf(normal, longest, across);
}

// The corners of a triangle where its distance call places them: moved in
// double, then rounded to float as the mesh would hold them.
void PlacedCorners(const Triangle& t, const Transform3d& placement, Point3d out[3]) {
    for (int k = 0; k < 3; ++k) {
        Point3d moved;
        placement.ApplyToPoint(moved, Point3d{t.vertices[k].x, t.vertices[k].y, t.vertices[k].z});
        out[k] = {static_cast<float>(moved.x), static_cast<float>(moved.y), static_cast<float>(moved.z)};
    }
}

// Whether the distance call of two triangle leaves must answer above the
// bound, told far cheaper than the distance from the very corners that call
// reads (so only the rounding of double arithmetic stands between the two):
// the corners' separation along the line through their nearest corners
// (for long slanted triangles side by side close to the line through the
// nearest points), then along the triangles' normals, across their longest
// edges within their planes and across both longest edges. The call rounds
// its distance to float, so only a bound its rounding cannot reach counts,
// and below the contact distance (reported as zero) nothing is told.
bool TrianglesApart(const DistanceQuery& query, const Point3d placedA[3], const Point3d placedB[3]) {
    // No float distance is told apart from a bound beyond the float range.
    // Once a contact is found the remaining pairs only contend for the
    // first contact in the search order, and the distance call reports
    // contact for some pairs of nearly degenerate triangles whose corners
    // are apart: they are all left to it.
    if (!(query.bound > 0.0 && query.bound < 1e38)) return false;
    Point3d t[3] = {placedA[0], placedA[1], placedA[2]}, u[3] = {placedB[0], placedB[1], placedB[2]};
    double reach = 0.0;
    for (int k = 0; k < 3; ++k)
        reach = std::max({reach, std::fabs(t[k].x), std::fabs(t[k].y), std::fabs(t[k].z),
                          std::fabs(u[k].x), std::fabs(u[k].y), std::fabs(u[k].z)});
    // Room for the rounding of the projections and of the distance call's
    // own arithmetic on coordinates as far out as the corners.
    const double room = 256.0 * DBL_EPSILON * reach;
    const double beyond = std::max(vexil::detail::kTriangleContactDistance, query.bound * (1.0 + 0x1p-20));
    double nearest = DBL_MAX;
    int ti = 0, uj = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const double dx = u[j].x - t[i].x, dy = u[j].y - t[i].y, dz = u[j].z - t[i].z;
            const double d2 = dx * dx + dy * dy + dz * dz;
            if (d2 < nearest) {
                nearest = d2;
                ti = i;
                uj = j;
            }
        }
    if (!(nearest > 0.0)) return false;
    // Differences of float corners are exact in double: the corners are
    // taken from the first triangle's nearest one.
    const Point3d o = t[ti];
    for (int k = 0; k < 3; ++k) {
        t[k] = {t[k].x - o.x, t[k].y - o.y, t[k].z - o.z};
        u[k] = {u[k].x - o.x, u[k].y - o.y, u[k].z - o.z};
    }
    // Where the float step of the coordinates is not far below the
    // triangles' size their corners collapse towards lines and points, on
    // which the distance call may report contact for corners apart: such
    // pairs are all left to it.
    double span = 0.0;
    for (int k = 0; k < 3; ++k)
        span = std::max({span, std::fabs(t[k].x), std::fabs(t[k].y), std::fabs(t[k].z),
                         std::fabs(u[k].x), std::fabs(u[k].y), std::fabs(u[k].z)});
    if (!(span > 1024.0 * FLT_EPSILON * reach)) return false;
    const double d[3] = {u[uj].x, u[uj].y, u[uj].z};
    if (AxisGap(d, t, u) - room > beyond) return true;
    double nt[3], mt[3], et[3], nu[3], mu[3], eu[3], both[3];
    TriangleAxes(t, nt, mt, et);
    TriangleAxes(u, nu, mu, eu);
    CrossOf(et, eu, both);
    double gap = std::max(AxisGap(nt, t, u), AxisGap(nu, t, u));
    gap = std::max(gap, std::max(AxisGap(mt, t, u), AxisGap(mu, t, u)));
    gap = std::max(gap, AxisGap(both, t, u));
    return gap - room > beyond;
}

// The box lower bound of the leaf-node pair, as the search order reads it.
void OrderBound(const DistanceQuery& query, DistanceCandidate& c) {
    if (c.hasLower) return;
    float upper = 0.0f;
    OBB::Distance(c.nodeA->box, &query.floatA, c.nodeB->box, &query.floatB, &c.lower, upper);
    c.hasLower = true;
}

// A node pair waiting on the descent's stack with its lower bound.
struct PendingPair {
    const OBBTree* p;
    const OBBTree* q;
    double lower;
};

// One stack per thread, shared by nested searches (a face distance may run
// a mesh distance inside a set distance): each search works above the part
// it found in use and gives its part back, so after the first calls no
// search allocates. Only indices are kept across leaf calls, which may grow
// the stack.
template <class Pending>
class PairStack {
  public:
    PairStack() : stack_(Storage()), base_(stack_.size()) {}
    ~PairStack() { stack_.resize(base_); }
    PairStack(const PairStack&) = delete;
    PairStack& operator=(const PairStack&) = delete;

    bool Empty() const { return stack_.size() == base_; }
    void Push(const Pending& pair) { stack_.push_back(pair); }
    Pending Pop() {
        const Pending top = stack_.back();
        stack_.pop_back();
        return top;
    }

  private:
    static std::vector<Pending>& Storage() {
        thread_local std::vector<Pending> storage;
        return storage;
    }
    std::vector<Pending>& stack_;
    size_t base_;
};

// One leaf pair of two leaf nodes: its distance, taken when it beats the
// best so far or ties it earlier in the search order. Triangle leaves may
// come with their corners already placed (PlacedCorners).
void EvaluateLeafPair(DistanceQuery& query, DistanceCandidate& place, int32_t i, int32_t j,
                      const Point3d* placedA = nullptr, const Point3d* placedB = nullptr) {
    LeafGeometry* a = place.nodeA->leaves[i].geometry;
    LeafGeometry* b = place.nodeB->leaves[j].geometry;
    if (!a || !b) return;
    if (query.triangles) {
        Point3d t[3], u[3];
        if (!placedA) {
            PlacedCorners(*static_cast<const Triangle*>(a), query.placementA, t);
            placedA = t;
        }
        if (!placedB) {
            PlacedCorners(*static_cast<const Triangle*>(b), query.placementB, u);
            placedB = u;
        }
        if (TrianglesApart(query, placedA, placedB)) return;
    }
    place.leafA = i;
    place.leafB = j;
    // Once something is found the leaf is asked with room for a pair
    // level with it, which may come earlier in the search order.
    const double limit = query.found() ? std::nextafter(query.bound, DBL_MAX) : query.bound;
    DistanceResult scratch;
    scratch.status = vexil::kDistanceNoneBelowLimit;
    a->Distance(&query.placementA, b, &query.placementB, limit, &scratch);
    if (scratch.status != vexil::kDistanceFound) return;
    bool take = scratch.distance < query.bound;
    if (!take && query.found() && scratch.distance == query.best.distance &&
        query.bound == query.best.distance) {
        OrderBound(query, place);
        OrderBound(query, query.bestPlace);
        take = DistanceCandidate::Before(place, query.bestPlace);
    }
    if (!take) return;
    query.bound = scratch.distance;
    query.best = scratch;
    query.bestPlace = place;
}

// Triangles of two bottom nodes whose corners are placed once for all their
// pairs, at most (the hierarchies' bottom nodes hold no more).
constexpr int32_t kPlacedAtOnce = 8;

// A pair of nodes of two leaf nodes' hierarchies waiting with its bound.
struct PendingInner {
    int32_t a, b;
    double lower;
};

// The leaf pairs of two triangle leaf nodes through their hierarchies,
// nearer pairs of boxes first. The answer is the least distance, a tie
// going to the first pair in the search order (the leaf indices within the
// nodes), so the order of the visits changes nothing but the time.
void EvaluateTriangleLeaves(DistanceQuery& query, const PendingPair& pair) {
    using vexil::detail::InnerNode;
    const vexil::detail::FlatLayout& la = *pair.p->Layout();
    const vexil::detail::FlatLayout& lb = *pair.q->Layout();
    const std::vector<InnerNode>& na = la.inner;
    const std::vector<InnerNode>& nb = lb.inner;
    DistanceCandidate place{pair.p, pair.q, 0, 0, 0.0f, false};
    PairStack<PendingInner> stack;
    stack.Push({la.innerRoot[size_t(pair.p->LayoutIndex())], lb.innerRoot[size_t(pair.q->LayoutIndex())],
                pair.lower});
    while (!stack.Empty()) {
        const PendingInner top = stack.Pop();
        if (!query.Open(top.lower)) continue;
        const InnerNode& x = na[size_t(top.a)];
        const InnerNode& y = nb[size_t(top.b)];
        const bool bottomA = x.child[0] < 0, bottomB = y.child[0] < 0;
        if (bottomA && bottomB) {
            // Each triangle of the two bottom nodes placed once for all
            // its pairs there.
            if (x.count <= kPlacedAtOnce && y.count <= kPlacedAtOnce) {
                Point3d cornersA[kPlacedAtOnce][3], cornersB[kPlacedAtOnce][3];
                for (int32_t k = 0; k < x.count; ++k)
                    if (const LeafGeometry* g = pair.p->leaves[la.innerOrder[size_t(x.first + k)]].geometry)
                        PlacedCorners(*static_cast<const Triangle*>(g), query.placementA, cornersA[k]);
                for (int32_t k = 0; k < y.count; ++k)
                    if (const LeafGeometry* g = pair.q->leaves[lb.innerOrder[size_t(y.first + k)]].geometry)
                        PlacedCorners(*static_cast<const Triangle*>(g), query.placementB, cornersB[k]);
                for (int32_t u = 0; u < x.count; ++u)
                    for (int32_t v = 0; v < y.count; ++v) {
                        if (!query.Open(top.lower)) break;
                        EvaluateLeafPair(query, place, la.innerOrder[size_t(x.first + u)],
                                         lb.innerOrder[size_t(y.first + v)], cornersA[u], cornersB[v]);
                    }
                continue;
            }
            for (int32_t u = x.first; u < x.first + x.count; ++u)
                for (int32_t v = y.first; v < y.first + y.count; ++v) {
                    if (!query.Open(top.lower)) break;
                    EvaluateLeafPair(query, place, la.innerOrder[size_t(u)], lb.innerOrder[size_t(v)]);
                }
            continue;
        }
        // The larger box is split.
        const bool splitA =
            !bottomA && (bottomB || x.half[0] + x.half[1] + x.half[2] >= y.half[0] + y.half[1] + y.half[2]);
        PendingInner children[2];
        for (int k = 0; k < 2; ++k) {
            PendingInner& c = children[k];
            c.a = splitA ? x.child[k] : top.a;
            c.b = splitA ? top.b : y.child[k];
            const InnerNode& cx = na[size_t(c.a)];
            const InnerNode& cy = nb[size_t(c.b)];
            c.lower = std::max(top.lower, BoxLowerBound(query.frame, cx.centre, cx.half, cy.centre, cy.half));
        }
        if (children[0].lower < children[1].lower) std::swap(children[0], children[1]);
        for (const PendingInner& c : children)
            if (query.Open(c.lower)) stack.Push(c);
    }
}

// Every leaf pair of two leaf nodes, in array order, while the pair's bound
// still allows an answer.
void EvaluateLeaves(DistanceQuery& query, const PendingPair& pair) {
    if (query.triangles && !pair.p->Layout()->innerRoot.empty() && !pair.q->Layout()->innerRoot.empty()) {
        EvaluateTriangleLeaves(query, pair);
        return;
    }
    DistanceCandidate place{pair.p, pair.q, 0, 0, 0.0f, false};
    for (int32_t i = 0; i < pair.p->count; ++i) {
        for (int32_t j = 0; j < pair.q->count; ++j) {
            if (!query.Open(pair.lower)) return;
            EvaluateLeafPair(query, place, i, j);
        }
    }
}
}  // namespace

DistanceQuery::DistanceQuery(const OBBTree* a, const Transform3d& ta, const OBBTree* b,
                             const Transform3d& tb, double maxDistance)
    : treeA(a), treeB(b), placementA(ta), placementB(tb) {
    floatA.SetFrom(ta);
    floatB.SetFrom(tb);
    best.distance = best.maxDistance = kUnsetDistance;
    best.status = vexil::kDistanceNone;
    if (IsSearchable(a) && IsSearchable(b) && a->Layout() && b->Layout()) {
        frame.Set(ta, a->Layout()->extent, tb, b->Layout()->extent);
        triangles = a->Layout()->triangleLeaves && b->Layout()->triangleLeaves;
    }
    if (maxDistance > 0.0) {
        bound = maxDistance;
        best.status = vexil::kDistanceNoneBelowLimit;
    } else if (IsSearchable(a) && IsSearchable(b)) {
        // The farthest the root boxes can be apart is a limit nothing exceeds.
        float lower = 0.0f, upper = 0.0f;
        OBB::Distance(a->box, &floatA, b->box, &floatB, &lower, upper);
        bound = upper;
        best.distance = lower;
        best.maxDistance = upper;
    }
}

// The descent proper, depth first with the nearer node pair first: a leaf
// pair's exact distance tightens the bound the moment it is found, and a
// pair whose lower bound the bound has passed is dropped with everything
// below it. The stack holds at most the siblings along one path, so memory
// follows the depth of the trees, never the number of leaf pairs.
void OBBTree::CollectDistanceCandidates(DistanceQuery& query, const OBBTree* p, const OBBTree* q) {
    if (!IsSearchable(p) || !IsSearchable(q)) return;
    PairStack<PendingPair> stack;
    const double lower = LowerBound(query, p, q);
    if (query.Open(lower)) stack.Push({p, q, lower});
    while (!stack.Empty()) {
        const PendingPair pair = stack.Pop();
        if (!query.Open(pair.lower)) continue;
        // A's node is split down to its leaves before B's, as the order of
        // DistanceCandidate has it.
        const bool splitA = pair.p->HasChildren();
        if (!splitA && !pair.q->HasChildren()) {
            EvaluateLeaves(query, pair);
            continue;
        }
        const OBBTree* node = splitA ? pair.p : pair.q;
        PendingPair children[3];
        int n = 0;
        for (const OBBTree* child :
             {node->below.get(), node->straddling.get(), node->above.get()}) {
            if (!IsSearchable(child)) continue;
            PendingPair& c = children[n++];
            c.p = splitA ? child : pair.p;
            c.q = splitA ? pair.q : child;
            c.lower = LowerBound(query, c.p, c.q);
        }
        // The nearest child on top of the stack (three at most: insertion).
        for (int k = 1; k < n; ++k)
            for (int m = k; m > 0 && children[m - 1].lower < children[m].lower; --m)
                std::swap(children[m - 1], children[m]);
        for (int k = 0; k < n; ++k)
            if (query.Open(children[k].lower)) stack.Push(children[k]);
    }
}

void OBBTree::Distance(const OBBTree* a, const Transform3d& ta, const OBBTree* b,
                       const Transform3d& tb, double maxDistance, DistanceResult& out) {
    DistanceQuery query(a, ta, b, tb, maxDistance);
    CollectDistanceCandidates(query, a, b);
    if (query.found()) {
        out.distance = query.best.distance;
        out.maxDistance = query.best.maxDistance;
        out.estimate = query.best.estimate;
        std::copy(query.best.pointA, query.best.pointA + 3, out.pointA);
        std::copy(query.best.pointB, query.best.pointB + 3, out.pointB);
    }
    out.status = query.best.status;
}
