#pragma once
// The record's surface of each kind carried into the face's placed
// coordinates. A placement of scale s maps the surface to its geometric
// image: radii times s, axes unit, the half angle kept; swept surfaces keep
// the record's length of their direction. Without a placement the record's
// values are copied as they are.
#include <memory>

#include "geometry/Cone3d.h"
#include "geometry/Cylinder3d.h"
#include "geometry/ExtrudeSurf3d.h"
#include "geometry/Plane3d.h"
#include "geometry/RevolveSurf3d.h"
#include "geometry/Sphere3d.h"
#include "geometry/Torus3d.h"
#include "geometry/Transform3d.h"

class Surface3d;

namespace vexil::detail {
Plane3d PlacedPlane(const Plane3d& plane, const Transform3d* placement);
Sphere3d PlacedSphere(const Sphere3d& sphere, const Transform3d* placement);
Cylinder3d PlacedCylinder(const Cylinder3d& cylinder, const Transform3d* placement);
Cone3d PlacedCone(const Cone3d& cone, const Transform3d* placement);
// The placed torus starts without its cached frames.
Torus3d PlacedTorus(const Torus3d& torus, const Transform3d* placement);
std::unique_ptr<ExtrudeSurf3d> PlacedExtrusion(const ExtrudeSurf3d& surface,
                                               const Transform3d* placement);
std::unique_ptr<RevolveSurf3d> PlacedRevolution(const RevolveSurf3d& surface,
                                                const Transform3d* placement);

// Whether a record's surface can carry a face: unit-able directions, positive
// radii (a negative torus major radius is valid), a cone half angle in
// (0, pi/2), finite values throughout.
bool IsUsableSurface(const Surface3d& surface);
}  // namespace vexil::detail
