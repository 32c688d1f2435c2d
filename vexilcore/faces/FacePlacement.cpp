/*
 * Carries a face's surface from its own coordinates into placed ones, and judges whether a surface
 * has numbers a face can be built on. Each placing function returns a new surface and leaves its
 * argument as it was; a null placement means the surface is taken as it stands. Positions go
 * through the point transform, directions through the vector transform, and radii through
 * MapLength, so the parts of one surface stay consistent. CreateFace runs the usability check on
 * the record's surface before it calls a maker, and the placing functions do not repeat it.
 */
#include "faces/FacePlacement.h"

#include <cmath>

#include "geometry/Angles.h"
#include "geometry/Curve3d.h"
#include "geometry/Vector3d.h"

namespace vexil::detail {
namespace {
using vexil::detail::kTwoPi;
// Below this length a direction is no direction (as Normalize has it).
constexpr double kZeroLength = 1e-9;

Point3d PlacedPoint(const Transform3d& t, const Point3d& p) {
    Point3d out;
    return t.ApplyToPoint(out, p);
}
Vector3d PlacedUnit(const Transform3d& t, const Vector3d& v) {
    Vector3d out;
    t.ApplyToVector(out, v);
    Normalize(out);
    return out;
}
// Rotated only: the scale of the placement does not stretch it.
Vector3d PlacedKeepingLength(const Transform3d& t, const Vector3d& v) {
    Vector3d out;
    t.ApplyToVector(out, v);
    // Dividing by the absolute scale undoes the stretch but keeps any reversal: a direction of
    // length 2 under scale 3 comes out of the transform at length 6 and returns to 2. The scale
    // must not be zero.
    if (!t.ScaleIsOne()) Scale(1.0 / std::fabs(t.s), out, out);
    return out;
}
double PlacedLength(const Transform3d& t, double length) { return MapLength(t, length); }

bool Finite(double v) { return std::isfinite(v); }
bool Finite(const Vector3d& v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }
// Finiteness is tested first because an infinite vector would pass the length test alone.
bool IsDirection(const Vector3d& v) { return Finite(v) && Length(v) > kZeroLength; }

// Samples over [0, 1] (a B-spline clamps to its range) and over a turn (a
// round profile): every one finite.
bool IsUsableProfile(const Curve3d* profile) {
    if (!profile) return false;
    constexpr int kSamples = 8;
    // Both ends are included, so i = 4 tests parameters 0.5 and pi. Only these samples are
    // checked, not the curve between them.
    for (int i = 0; i <= kSamples; ++i) {
        Point3d p, q;
        profile->Evaluate(p, double(i) / kSamples);
        profile->Evaluate(q, kTwoPi * i / kSamples);
        if (!Finite(p) || !Finite(q)) return false;
    }
    return true;
}
}  // namespace

Plane3d PlacedPlane(const Plane3d& plane, const Transform3d* placement) {
    if (!placement) return plane;
    Point3d onPlane;
    // The offset d alone cannot be mapped, so a point of the plane is moved and d is taken again
    // from it. With normal (0,0,1) and d = 5 the point is (0,0,5); a shift of 2 along z gives
    // (0,0,7) and d = 7. This relies on a unit normal.
    Scale(plane.d, plane.normal, onPlane);
    const Point3d point = PlacedPoint(*placement, onPlane);
    const Vector3d normal = PlacedUnit(*placement, plane.normal);
    return Plane3d(normal, Dot(normal, point));
}

Sphere3d PlacedSphere(const Sphere3d& sphere, const Transform3d* placement) {
    if (!placement) return sphere;
    return Sphere3d(PlacedPoint(*placement, sphere.centre),
                    PlacedLength(*placement, sphere.radius));
}

Cylinder3d PlacedCylinder(const Cylinder3d& cylinder, const Transform3d* placement) {
    if (!placement) return cylinder;
    const Line3d axis(PlacedPoint(*placement, cylinder.axis.origin),
                      PlacedUnit(*placement, cylinder.axis.direction));
    return Cylinder3d(axis, PlacedLength(*placement, cylinder.radius));
}

Cone3d PlacedCone(const Cone3d& cone, const Transform3d* placement) {
    if (!placement) return cone;
    // The half angle is passed on unchanged, since rotation, shift and uniform scale preserve
    // angles.
    return Cone3d(PlacedPoint(*placement, cone.apex), PlacedUnit(*placement, cone.axis),
                  cone.halfAngle);
}

Torus3d PlacedTorus(const Torus3d& torus, const Transform3d* placement) {
    if (!placement) return Torus3d(torus.centre, torus.axis, torus.majorRadius, torus.minorRadius);
    return Torus3d(PlacedPoint(*placement, torus.centre), PlacedUnit(*placement, torus.axis),
                   PlacedLength(*placement, torus.majorRadius),
                   PlacedLength(*placement, torus.minorRadius));
}

std::unique_ptr<ExtrudeSurf3d> PlacedExtrusion(const ExtrudeSurf3d& surface,
                                               const Transform3d* placement) {
    if (!placement) return std::make_unique<ExtrudeSurf3d>(surface);
    // The profile is dereferenced unchecked, so it must not be null; IsUsableProfile refuses that
    // case.
    return std::make_unique<ExtrudeSurf3d>(PlacedKeepingLength(*placement, surface.direction),
                                           surface.profile->Transformed(placement));
}

std::unique_ptr<RevolveSurf3d> PlacedRevolution(const RevolveSurf3d& surface,
                                                const Transform3d* placement) {
    if (!placement) return std::make_unique<RevolveSurf3d>(surface.axis, *surface.profile);
    const Line3d axis(PlacedPoint(*placement, surface.axis.origin),
                      PlacedKeepingLength(*placement, surface.axis.direction));
    return std::make_unique<RevolveSurf3d>(axis, *surface.profile->Transformed(placement));
}

bool IsUsableSurface(const Surface3d& surface) {
    // The casts below are unchecked, so the reported type must match the real class.
    switch (surface.GetType()) {
        case SurfacePlane: {
            const auto& s = static_cast<const Plane3d&>(surface);
            return IsDirection(s.normal) && Finite(s.d);
        }
        case SurfaceSphere: {
            const auto& s = static_cast<const Sphere3d&>(surface);
            return Finite(s.centre) && Finite(s.radius) && s.radius > 0.0;
        }
        case SurfaceCylinder: {
            const auto& s = static_cast<const Cylinder3d&>(surface);
            return Finite(s.axis.origin) && IsDirection(s.axis.direction) && Finite(s.radius) &&
                   s.radius > 0.0;
        }
        case SurfaceCone: {
            const auto& s = static_cast<const Cone3d&>(surface);
            // Both limits are excluded: at zero the cone shrinks to its axis, at a right angle it
            // flattens into a plane.
            return Finite(s.apex) && IsDirection(s.axis) && Finite(s.halfAngle) &&
                   s.halfAngle > 0.0 && s.halfAngle < kHalfPi;
        }
        case SurfaceTorus: {
            // The major radius need only be finite; its sign and its size against the minor radius
            // are not tested.
            const auto& s = static_cast<const Torus3d&>(surface);
            return Finite(s.centre) && IsDirection(s.axis) && Finite(s.majorRadius) &&
                   Finite(s.minorRadius) && s.minorRadius > 0.0;
        }
        case SurfaceExtrusion: {
            const auto& s = static_cast<const ExtrudeSurf3d&>(surface);
            return IsDirection(s.direction) && IsUsableProfile(s.profile.get());
        }
        case SurfaceRevolution: {
            const auto& s = static_cast<const RevolveSurf3d&>(surface);
            return Finite(s.axis.origin) && IsDirection(s.axis.direction) &&
                   IsUsableProfile(s.profile.get());
        }
        default:
            // Mesh kinds would end here too, which is why CreateFace skips this check for them.
            return false;
    }
}
}  // namespace vexil::detail
