// The table of the curve/surface family: rows by curve kind, columns by
// surface type.
#include "distance/CircleSurfaceDist.h"
#include "distance/EllipseSurfaceDist.h"
#include "distance/LineSurfaceDist.h"
#include "distance/SplineSurfaceDist.h"
#include "geometry/Surface3d.h"

namespace {
// Builds one row of the table. The template arguments are matched to surface types by position
// alone: plane, sphere, cylinder, cone, torus. The classes share a base and take the same
// constructor arguments, so two swapped names would still compile and quietly pick the wrong
// class.
template <class Plane, class Sphere, class Cylinder, class Cone, class Torus>
std::unique_ptr<CurveSurfaceDist> MakeForSurface(const Curve3d* c, const Surface3d* s,
                                                 const Tolerance* tol) {
    switch (s->GetType()) {
        case SurfacePlane: return std::make_unique<Plane>(c, s, tol);
        case SurfaceSphere: return std::make_unique<Sphere>(c, s, tol);
        case SurfaceCylinder: return std::make_unique<Cylinder>(c, s, tol);
        case SurfaceCone: return std::make_unique<Cone>(c, s, tol);
        case SurfaceTorus: return std::make_unique<Torus>(c, s, tol);
        // Null here means that the curve kind has a row but the surface type has no column.
        default: return nullptr;
    }
}
}  // namespace

// Dispatches in two steps: the curve kind selects a MakeForSurface row, then the surface type
// selects the class within it. An ellipse with a cone, for example, takes the CurveEllipse row and
// its fourth argument, EllipseConeDist. The curve must not be null, and the object returned keeps
// the raw pointers, so curve, surface and tolerance have to stay alive as long as it does.
std::unique_ptr<CurveSurfaceDist> CurveSurfaceDist::Create(const Curve3d* curve,
                                                           const Surface3d* surface,
                                                           const Tolerance* tol) {
    switch (curve->GetKind()) {
        case CurveLine:
            return MakeForSurface<LinePlaneDist, LineSphereDist, LineCylinderDist, LineConeDist,
                                  LineTorusDist>(curve, surface, tol);
        case CurveCircle:
            return MakeForSurface<CirclePlaneDist, CircleSphereDist, CircleCylinderDist,
                                  CircleConeDist, CircleTorusDist>(curve, surface, tol);
        case CurveEllipse:
            return MakeForSurface<EllipsePlaneDist, EllipseSphereDist, EllipseCylinderDist,
                                  EllipseConeDist, EllipseTorusDist>(curve, surface, tol);
        case CurveBSpline:
            return MakeForSurface<BsplinePlaneDist, BsplineSphereDist, BsplineCylinderDist,
                                  BsplineConeDist, BsplineTorusDist>(curve, surface, tol);
        case CurvePolyline:
            return MakeForSurface<PolylinePlaneDist, PolylineSphereDist, PolylineCylinderDist,
                                  PolylineConeDist, PolylineTorusDist>(curve, surface, tol);
        default:
            // The surface is not asked for any other curve kind.
            return nullptr;
    }
}
