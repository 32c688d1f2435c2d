#pragma once
// Placements: rotation, translation and uniform scale, p -> R (s p) + t, in
// double for exact geometry and in float for boxes, trees and meshes. The
// identity shortcuts (identity rotation, scale one, a translation within a
// small threshold of zero) are part of the arithmetic and skip work exactly.
#include "geometry/Vector3d.h"

class Line3d;

struct Transform3d {
    double R[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};  // row-major
    Vector3d t{};
    double s = 1.0;

    bool RotationIsIdentity() const;
    bool ScaleIsOne() const { return s == 1.0; }

    Transform3d& SetIdentity();
    Transform3d& Set(const double rotation[9], const Vector3d& translation, double scale);
    Transform3d& SetTranslation(const Vector3d& translation);
    Transform3d& SetRotation(const double rotation[9]);
    // The map into the frame with origin o, x axis d, z axis w and y axis w x d.
    Transform3d& SetWorldToFrame(const Point3d& origin, const Vector3d& d, const Vector3d& w);
    // The same frame with x axis along the line and z axis v (unit, across it).
    Transform3d& SetWorldToFrame(const Line3d& axis, const Vector3d& v);
    static void Copy(Transform3d& destination, const Transform3d& source);
    Transform3d& Invert();
    // this becomes this after other (other is applied first).
    Transform3d& Compose(const Transform3d& other);
    Transform3d& Product(Transform3d& out, const Transform3d& other) const;
    Point3d& ApplyToPoint(Point3d& out, const Point3d& p) const;
    Vector3d& ApplyToVector(Vector3d& out, const Vector3d& v) const;
};

struct Transform3f {
    float R[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    Vector3f t{};
    float s = 1.0f;

    bool RotationIsIdentity() const;
    bool ScaleIsOne() const { return s == 1.0f; }

    Transform3f& SetFrom(const Transform3d& d);
    Transform3f& Invert();
    Transform3f& Compose(const Transform3f& other);
    Vector3f& ApplyToPoint(Vector3f& out, const Vector3f& p) const;
    Vector3f& ApplyToVector(Vector3f& out, const Vector3f& v) const;
};

// Built at load from the identity matrix, the zero vector and scale one.
extern const Transform3f IdentityTransform3f;
