#pragma once
// Parameter patches of surfaces near a region, on which the zero curves of a
// partner's field are followed, and the signed field of an extrusion.
#include <memory>

#include "intersect/ZeroCurves.h"

class Curve3d;
class ExtrudeSurf3d;
class Polyline3d;

namespace vexil::detail {

// The part of the surface near region (a box in the surface's coordinates)
// as a patch whose cells stay below a quarter of feature: a torus whole, a
// cylinder or cone within the region's ball, an extrusion over (profile
// parameter, height) limited to the stretch of its profile that comes near
// the region and the heights the region spans. An open stretch of profile
// runs out and back over u (the patch is periodic in u), so each curve on it
// is found twice, once on each run. False for kinds without a patch; an
// extrusion clear of the region gives an empty patch (v1 <= v0).
bool SurfacePatchNear(const Surface3d& s, const Box3d& region, double feature, ParamPatch& out);

// The signed distance from the extrusion across its direction: the distance
// in that plane from the profile (an open profile carried on along its end
// tangents), negative inside a closed profile, and for an open one on the
// side against profile tangent x direction. False for a profile kind it
// cannot measure.
bool ExtrusionField(const ExtrudeSurf3d& s, Field& out);

// The exact rim of an extrusion where a boundary polyline of its face runs
// at one height along the direction: the profile lifted to that height, over
// the profile's parameters (periodic where the profile closes on itself).
struct ExtrusionRim {
    std::shared_ptr<const Curve3d> profile;  // the rim's own copy
    Vector3d d{};                            // unit direction
    double height = 0.0;
    double t0 = 0.0, t1 = 0.0;
    bool closed = false;

    Point3d At(double t) const;
    // The parameter of the rim's point nearest x.
    double Nearest(const Point3d& x) const;
};

// False where the polyline leaves its height by more than tol (a seam, or a
// rim that is not a lifted profile) or the profile has no parameter range.
bool ExtrusionRimAlong(const ExtrudeSurf3d& s, const Polyline3d& edge, double tol,
                       ExtrusionRim& out);

}  // namespace vexil::detail
