#pragma once
// The float mesh triangle a face's tessellation is turned into: a leaf of the
// face's triangle tree, with its box, projection, overlap test and distance.
#include <vector>

#include "engine/OBBTree.h"

class Triangle final : public LeafGeometry {
public:
    Triangle() = default;
    Triangle(const Vector3f& a, const Vector3f& b, const Vector3f& c) : vertices{a, b, c} {}

    bool GetOBB(OBB* out, int leafIndex) const override;
    void ProjectOnAxis(const Vector3f& axis, float& outMax, float& outMin) const override;
    // other must be a Triangle; instances and boxes are not read.
    bool Collide(const Transform3f* myTransform, Vexil_Instance* myInstance, LeafGeometry* other,
                 const Transform3f* otherTransform, Vexil_Instance* otherInstance,
                 const OBB& myBox, const OBB& otherBox, std::vector<FacePair>* results) override;
    // other must be a Triangle; always 0.
    int Distance(const Transform3d* myTransform, LeafGeometry* other,
                 const Transform3d* otherTransform, double bestDistance,
                 DistanceResult* out) override;

    // Appends the crossing of the ray origin + t direction, t > 0, and
    // returns 1; 0 for a miss or a degenerate triangle.
    int AxisRayHit(const Point3d& origin, const Vector3d& direction,
                   std::vector<::AxisRayHit>& hits) const;

    Vector3f vertices[3]{};  // in the set's coordinates
    Vector3f normals[3]{};   // per corner
};
