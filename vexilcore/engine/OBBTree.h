#pragma once
// The bounding-volume tree of the midphase: one over a set's faces, one over
// each face's mesh triangles. Nodes keep axis-aligned boxes in the tree's own
// coordinates; placements are applied at query time. A built tree is
// read-only and may be queried from several threads at once.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/DistanceResult.h"
#include "engine/OBB.h"
#include "geometry/Transform3d.h"
#include "geometry/Vector3d.h"

class Vexil_Instance;
class Vexil_Edge;
struct FacePair;

// What every leaf of a tree answers. Leaves are owned and destroyed by their
// owners (a set's faces, a face's triangles), never through this base.
class LeafGeometry {
public:
    // The leaf index is not used by the leaves of this engine.
    virtual bool GetOBB(OBB* out, int leafIndex) const = 0;
    virtual void ProjectOnAxis(const Vector3f& axis, float& outMax, float& outMin) const = 0;
    // myBox and otherBox are the leaf boxes already moved by their transforms.
    virtual bool Collide(const Transform3f* myTransform, Vexil_Instance* myInstance,
                         LeafGeometry* other, const Transform3f* otherTransform,
                         Vexil_Instance* otherInstance, const OBB& myBox, const OBB& otherBox,
                         std::vector<FacePair>* results) = 0;
    // True when Collide with these leaves and instances must answer false,
    // told before their boxes are moved; such a pair counts as tested. False
    // says nothing.
    virtual bool MissesUnboxed(Vexil_Instance* /*myInstance*/, LeafGeometry* /*other*/,
                               Vexil_Instance* /*otherInstance*/) {
        return false;
    }
    // Returns the result's status (0: a valid distance).
    virtual int Distance(const Transform3d* myTransform, LeafGeometry* other,
                         const Transform3d* otherTransform, double bestDistance,
                         DistanceResult* out) = 0;

protected:
    LeafGeometry() = default;
    LeafGeometry(const LeafGeometry&) = default;
    LeafGeometry& operator=(const LeafGeometry&) = default;
    ~LeafGeometry() = default;
};

struct OBBLeaf {
    OBB box{};
    LeafGeometry* geometry = nullptr;  // not owned; null leaves keep a zero box
};

// One crossing of an axis ray with a face: the point and the boundary edge
// met there (null inside a face or on a mesh triangle).
struct AxisRayHit {
    Point3d point{};
    Vexil_Edge* edge = nullptr;
};
using RayHit = AxisRayHit;

struct DistanceQuery;

namespace vexil::detail {
// The descent's view of a built tree: every node in one array in depth-first
// order (a node, then its above, straddling and below subtrees) with child
// indices, and beside it the leaf boxes with their geometry in leaf order.
struct FlatNode {
    float centre[3];
    float half[3];
    float extentSum;  // twice the sum of the half extents, as the descent rule reads it
    int32_t first;    // first leaf of the range, counted from the root's first
    int32_t count;
    int32_t child[3];  // above, straddling, below; -1 when absent
};
struct FlatLeaf {
    float centre[3];
    float half[3];
    LeafGeometry* geometry;
};
// Inside a leaf node of a triangle tree, a binary hierarchy over its
// triangles split at their centres, with the boxes of their corners: long
// slanted triangles straddle every split of the tree and pile up in a few
// large leaf nodes, which the distance search would otherwise compare pair
// by pair.
struct InnerNode {
    float centre[3];
    float half[3];
    int32_t first;  // into FlatLayout::innerOrder
    int32_t count;
    int32_t child[2];  // -1 at a bottom node
};
struct FlatLayout {
    std::vector<FlatNode> nodes;
    std::vector<FlatLeaf> leaves;
    const OBBLeaf* leafEntries = nullptr;  // the root's leaf array
    bool alignedLeaves = true;    // every leaf box has the axes x, y, z
    bool triangleLeaves = false;  // every leaf is a Triangle
    double extent = 0.0;          // |centre| + 2 |half extents| of the root box (1-norms)
    // Around every vertex of a tree of triangles (radius negative otherwise).
    Point3d ballCentre{};
    double ballRadius = -1.0;
    // Trees of triangles only: innerRoot[node] is the root of a leaf node's
    // hierarchy (-1 for the other nodes), innerOrder the leaf indices within
    // each leaf node in hierarchy order.
    std::vector<InnerNode> inner;
    std::vector<int32_t> innerOrder;
    std::vector<int32_t> innerRoot;
};
}  // namespace vexil::detail

class OBBTree {
public:
    // An empty list gives a root with no leaves.
    explicit OBBTree(const std::vector<LeafGeometry*>& list);
    ~OBBTree();
    OBBTree(const OBBTree&) = delete;
    OBBTree& operator=(const OBBTree&) = delete;

    bool HasChildren() const { return above || straddling || below; }

    // Without a result list the search stops at the first colliding leaf pair;
    // with one, every colliding pair is reported through its leaves.
    static bool Collide(const OBBTree* p, const Transform3f* tp, Vexil_Instance* ip,
                        const OBBTree* q, const Transform3f* tq, Vexil_Instance* iq,
                        std::vector<FacePair>* results);
    // The same descent with the placements in double: the relative placement
    // is formed before anything is rounded, so far from the origin nothing is
    // lost. The leaves are handed the placements rounded to float.
    // coplanarMeets: whether coplanar triangles of the same facing meet
    // (trees of triangles only; see TrianglesMeet).
    static bool CollidePlaced(const OBBTree* p, const Transform3d& tp, Vexil_Instance* ip,
                              const OBBTree* q, const Transform3d& tq, Vexil_Instance* iq,
                              std::vector<FacePair>* results, bool coplanarMeets = true);
    // True when CollidePlaced of the two trees must find nothing before any
    // node is visited: a tree without leaves, or triangle trees whose
    // enclosing balls are apart. False says nothing.
    static bool PlacedMeshesMiss(const OBBTree* p, const Transform3d& tp, const OBBTree* q,
                                 const Transform3d& tq);
    static bool CollideLeaves(const OBBLeaf* a, const Transform3f* ta, Vexil_Instance* ia,
                              const OBBLeaf* b, const Transform3f* tb, Vexil_Instance* ib,
                              std::vector<FacePair>* results);

    // Axis-parallel rays from origin along AxisDirections[direction].
    static bool AxisRayMayHitBox(const Point3d& origin, int direction, const OBB& box);
    static void CollectRayCandidates(const Point3d& origin, int direction, const OBBTree* node,
                                     std::vector<const OBBLeaf*>& out);
    // The leaves must be Triangle objects; no box is tested.
    static int CountAxisRayHits(const Point3d& origin, int direction, const OBBTree* node,
                                std::vector<AxisRayHit>& hits);

    // The smallest leaf-pair distance between the placed trees; maxDistance
    // <= 0 means no limit. Writes out's distance, maxDistance and points only
    // with status 0, and the status always.
    static void Distance(const OBBTree* a, const Transform3d& ta, const OBBTree* b,
                         const Transform3d& tb, double maxDistance, DistanceResult& out);
    static void CollectDistanceCandidates(DistanceQuery& query, const OBBTree* p,
                                          const OBBTree* q);

    // Whether one placed closed set lies inside the other, by the parity of
    // an axis ray's crossings from a probe point (Containment.cpp).
    static bool Containment(const OBBTree* a, const Transform3f& ta, Vexil_Instance* ia,
                            const OBBTree* b, const Transform3f& tb, Vexil_Instance* ib);
    // The same with the placements in double; the probe point is carried
    // into the larger set's coordinates by a map formed in double.
    static bool Containment(const OBBTree* a, const Transform3d& ta, Vexil_Instance* ia,
                            const OBBTree* b, const Transform3d& tb, Vexil_Instance* ib);
    // A point of s's faces, in l's coordinates, away from l's leaf boxes
    // when there is one.
    static Point3d ProbePoint(const OBBTree* s, const Transform3f& ts, const OBBTree* l,
                              const Transform3f& tl);
    // The probe with the map from s's coordinates into l's given directly.
    static Point3d ProbePoint(const OBBTree* s, const Transform3d& sToL, const OBBTree* l);
    static bool ProbeNearBoxes(const Point3d& p, const OBBTree* tree);

    OBBLeaf* leaves = nullptr;  // first leaf of this node's range
    int32_t count = 0;
    int32_t triedAxes = 0;  // bit k: axis k already tried for a split
    OBB box{};
    std::unique_ptr<OBBTree> above;
    std::unique_ptr<OBBTree> straddling;
    std::unique_ptr<OBBTree> below;

    const vexil::detail::FlatLayout* Layout() const { return layout_; }
    int32_t LayoutIndex() const { return layoutIndex_; }

private:
    OBBTree(OBBLeaf* first, int32_t n, int32_t tried);

    void Split();
    bool ComputeNodeBox();
    float MedianCentre(int axis) const;

    void BuildLayout(vexil::detail::FlatLayout& layout);
    static void BuildInnerHierarchies(vexil::detail::FlatLayout& layout);

    // Only the root holds the leaf array and the flat layout; children point
    // into them.
    std::unique_ptr<OBBLeaf[]> leafStorage_;
    std::unique_ptr<vexil::detail::FlatLayout> layoutStorage_;
    const vexil::detail::FlatLayout* layout_ = nullptr;
    int32_t layoutIndex_ = 0;
};
