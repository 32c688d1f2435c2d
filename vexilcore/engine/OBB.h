#pragma once
// Float bounding volumes of the engine: the oriented box of every box-tree
// node and leaf, the axis-aligned float box of face records, the separating
// axis test (decided in double), distance bounds between boxes and the merge
// of two boxes. Boxes are float to keep trees small.
#include <memory>

#include "geometry/Box3d.h"
#include "geometry/Transform3d.h"
#include "geometry/Vector3d.h"

struct AABB {
    Vector3f min{1.0f, 1.0f, 1.0f};
    Vector3f max{-1.0f, -1.0f, -1.0f};

    bool IsEmpty() const { return !(min.x <= max.x && max.y >= min.y && max.z >= min.z); }
    AABB& Extend(const Vector3f& p);
    // Largest and smallest projection of the eight corners on axis.
    void ProjectOnAxis(const Vector3f& axis, float& outMax, float& outMin) const;
};

// Corner k's signs along axes 0, 1, 2: 0 +++, 1 -++, 2 --+, 3 +-+, 4 ++-,
// 5 -+-, 6 ---, 7 +--.
struct OBB {
    Vector3f center{};
    Vector3f axes[3]{};
    Vector3f halfExtents{};

    // All three half extents below 1e-6: such a box overlaps nothing.
    bool IsDegenerate() const;

    // The half extents are the lengths of a0, a1, a2.
    static OBB& FromAxes(OBB& out, const Vector3f& centre, const Vector3f& a0, const Vector3f& a1,
                         const Vector3f& a2);
    static OBB& FromAABB(OBB& out, const AABB& box);
    // The image of box; a scale other than one scales the half extents and
    // leaves the axes unit.
    static OBB& Transformed(OBB& out, const Transform3f& transform, const OBB& box);
    static void CornersUnder(const OBB& box, Vector3f out[8], const Transform3f& transform);
    static void GetCorners(const OBB& box, Point3d out[8]);
    static Box3d& ToBox3d(const OBB& box, Box3d& out);
    // Null transforms leave a box where it is.
    static bool Overlaps(const OBB& a, const Transform3f* ta, const OBB& b, const Transform3f* tb);
    // The separating-axis step of Overlaps on boxes already placed; the
    // degeneracy of the boxes before placement is the caller's to test.
    static bool PlacedBoxesOverlap(const OBB& a, const OBB& b);
    // Lower and upper bounds on the distance between the boxes; lower is
    // computed only when asked for.
    static void Distance(const OBB& a, const Transform3f* ta, const OBB& b, const Transform3f* tb,
                         float* lower, float& upper);
    // A box enclosing a and b.
    static OBB& Merge(const OBB& a, OBB& out, const OBB& b);
};

// The 15-axis separating-axis test; axes are the rows of each 3x3 array.
bool OrientedBoxesOverlap(const double centreA[3], const double halfA[3], const double axesA[3][3],
                          const double centreB[3], const double halfB[3], const double axesB[3][3]);

// A convex polygon in a plane, counter-clockwise about its normal; used by
// OBB::Merge.
class PlanarHull {
public:
    static constexpr int kCapacity = 16;

    PlanarHull(const Vector3f& normal, const Vector3f& planePoint);

    int Count() const { return count_; }
    const Vector3f& Vertex(int i) const { return V(i); }
    void Append(const Vector3f& p);
    void SwapVertices(int i, int j);

    bool IsOutsideEdge(const Vector3f& p, int i) const;
    void AddPoint(const Vector3f& p);
    int ExtremeVertex(const Vector3f& d, int start) const;
    // A rectangle about the hull, aligned with one of its edges, as a box
    // with axes (normal, edge, normal x edge). Returns false when no edge
    // gives a positive area (out then carries the fallback axes).
    bool BoundingRect(OBB& out) const;

private:
    Vector3f& V(int i) { return vertices_[static_cast<size_t>(i)]; }
    const Vector3f& V(int i) const { return vertices_[static_cast<size_t>(i)]; }

    Vector3f normal_;
    Vector3f planePoint_;
    int count_ = 0;
    std::unique_ptr<Vector3f[]> vertices_;
};
