#pragma once
// The curves in which a field crosses zero on a surface, followed on a grid
// of the surface's parameters: the angles of a torus, or the angle and the
// axial parameter of a cylinder or cone. Every grid line of constant second
// parameter is one of the surface's circles, so the grid holds the sample
// circles (or rulings) of a sweep and the cells between them: where a curve
// turns back between two samples, the cells still join its two sides, and a
// curve is returned whole.
#include <functional>
#include <memory>
#include <vector>

#include "geometry/InlineFunction.h"
#include "geometry/Vector3d.h"

class Cone3d;
class Cylinder3d;
class Sphere3d;
class Torus3d;

class Curve3d;
class Surface3d;
class SurfaceSurfaceIntersector;
struct Box3d;

namespace vexil::detail {

using Field = std::function<double(const Point3d&)>;

// A rectangle of parameters, periodic in u (over [0, 2 pi)) and, when
// vPeriodic, in v; at(u, v) is the surface point. The maps are held in
// place: a patch is made per face pair.
struct ParamPatch {
    int nu = 128, nv = 64;
    double v0 = 0.0, v1 = 0.0;
    bool vPeriodic = false;
    InlineFunction<Point3d(double, double), 256> at;
    // The grid node (i, j), the same point as at(i du, v0 + j dv); when
    // set, it reads the angles from tables instead of evaluating them.
    InlineFunction<Point3d(int, int), 128> node;
    // The field is a distance (it changes no faster than the point moves):
    // blocks of cells far from its zero set need no evaluation inside.
    bool distanceField = false;
    // For a distance field: loops deeper than this (a length; negative:
    // none) that lie between the grid's nodes are looked for in every cell
    // whose nodes come within the cell's size of the zero set.
    double loopDepth = -1.0;
};

struct ZeroCurve {
    std::vector<Point3d> points;
    bool closed = false;
};

// The curves where field changes sign on the patch, each point found on
// the zero of field along its grid edge. A curve meets the patch's border
// only where it leaves the patch (then it is open); closed curves of fewer
// than three distinct points are not returned. same: the distance below
// which two points are one.
std::vector<ZeroCurve> ZeroCurves(const ParamPatch& patch, const Field& field, double same);

// Grids whose cells stay below a quarter of feature (a length) and within
// the given counts.
ParamPatch TorusPatch(const Torus3d& torus, double feature);
// The part of a cylinder or cone within the ball (centre, reach).
ParamPatch CylinderPatch(const Cylinder3d& cylinder, const Point3d& centre, double reach,
                         double feature);
ParamPatch ConePatch(const Cone3d& cone, const Point3d& centre, double reach, double feature);

// Signed fields, negative inside, zero on the surface, and distances from it
// (near it, for the torus's and the cone's). A spindle's is that of the sheet
// of its major radius's sign; a cone's only its nappe (behind the apex the
// distance from the apex).
double TorusField(const Torus3d& torus, const Point3d& p);
double SphereField(const Sphere3d& sphere, const Point3d& p);
double CylinderField(const Cylinder3d& cylinder, const Point3d& p);
double ConeField(const Cone3d& cone, const Point3d& p);

// A signed distance from a plane, sphere, cylinder, cone or torus near it
// (the fields above); false for other kinds.
bool SurfaceSignedField(const Surface3d& surface, Field& out);

// The sampled curves of a torus pair within its region boxes made as exact
// as the tolerance: every chord there that passes farther than half the
// tolerance from the curve is split at a point put on both surfaces. The
// face classification decides sides on chords, which near a face's
// boundary must not stray across it.
void RefineCurvesInBoxes(SurfaceSurfaceIntersector& ints);

// The intersection curves of a torus (not a spindle) with the zero set of
// field, from the torus's grid with cells below a quarter of feature, as
// polylines ready for AddCurve.
// loopDepth as in ParamPatch: crossings shallower than it are left to the
// tangent-point search.
std::vector<std::unique_ptr<Curve3d>> TorusZeroPolylines(const Torus3d& torus, const Field& field,
                                                         double feature, bool distanceField,
                                                         double loopDepth = -1.0);

}  // namespace vexil::detail
