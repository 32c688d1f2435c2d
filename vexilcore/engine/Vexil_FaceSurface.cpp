// The face record's exact surface: built from the caller's answer for the
// face's kind, and the surface normal and normal curvature that the face-pair
// test reads.
#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/Vexil_Edge.h"
#include "engine/Vexil_Face.h"
#include "engine/Vexil_wrapper.h"
#include "faces/FaceFactory.h"
#include "faces/FacePlacement.h"
#include "geometry/BSplineCurve3d.h"
#include "geometry/Circle3d.h"
#include "geometry/Cone3d.h"
#include "geometry/Cylinder3d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/ExtrudeSurf3d.h"
#include "geometry/Globals.h"
#include "geometry/Line3d.h"
#include "geometry/Plane3d.h"
#include "geometry/RevolveSurf3d.h"
#include "geometry/Sphere3d.h"
#include "geometry/Torus3d.h"

namespace {
// A point whose every coordinate is this close to the cone apex is at it
// (at the default tolerance; the length follows the engine's).
constexpr double kAtApex = 1e-9;
// Revolution profile codes of the caller.
constexpr int kProfileLine = 1;
constexpr int kProfileCircle = 2;
constexpr int kProfileEllipse = 3;

// Reads exactly three doubles, so v has to point at a full coordinate triple.
Vector3d V(const double* v) { return {v[0], v[1], v[2]}; }

// Within float range: the engine boxes every face in float.
bool InRange(double x) { return std::fabs(x) <= double(FLT_MAX); }
// Infinity exceeds FLT_MAX and NaN fails the comparison, so the one test per coordinate refuses
// both along with values that are too large.
bool InRange(const double* v) { return InRange(v[0]) && InRange(v[1]) && InRange(v[2]); }
// A length the caller gives for a radius or semi-axis.
bool Positive(double x) { return InRange(x) && x > 0.0; }
// Compares with zero exactly: a very short vector still passes, and only (0, 0, 0) or an
// out-of-range one is refused.
bool NonZero(const double* v) { return InRange(v) && (v[0] != 0.0 || v[1] != 0.0 || v[2] != 0.0); }

// The arrays of a B-spline answer; each is handed back to the caller once.
struct SplineAnswer {
    // The zero counts and null pointers matter: when a callback answers without a spline and
    // leaves them alone, Build returns null and Release has nothing to hand back.
    int degree = 0, controlCount = 0, knotCount = 0;
    double* controlPoints = nullptr;
    int* multiplicities = nullptr;
    double* knots = nullptr;

    // Does not clear the pointers, so it may run only once per answer, and only after Build has
    // read the arrays. Without a freeArray callback the arrays stay with the caller.
    void Release(const HostCallbackTable& callbacks) {
        if (!callbacks.freeArray) return;
        for (void* array : {static_cast<void*>(controlPoints), static_cast<void*>(knots),
                            static_cast<void*>(multiplicities)})
            if (array) callbacks.freeArray(array);
    }
    // Null when the caller's data do not make a curve.
    std::unique_ptr<Curve3d> Build() const {
        // Checked before any array is read, since a missing array or an empty count leaves nothing
        // to index.
        if (controlCount <= 0 || knotCount <= 0 || !controlPoints || !knots || !multiplicities)
            return nullptr;
        std::vector<Point3d> points;
        for (int i = 0; i < controlCount; ++i) {
            // Control points are packed as x, y, z triples: point 2 is read from elements 6 to 8.
            // One bad coordinate refuses the whole curve.
            if (!InRange(controlPoints + 3 * i)) return nullptr;
            points.push_back(V(controlPoints + 3 * i));
        }
        // Knots {0, 1} with multiplicities {4, 4} become 0 0 0 0 1 1 1 1, the eight values that
        // degree 3 with four control points needs (4 + 3 + 1). A multiplicity of zero or less adds
        // nothing.
        std::vector<double> values;  // each knot repeated by its multiplicity
        for (int i = 0; i < knotCount; ++i)
            for (int m = 0; m < multiplicities[i]; ++m) values.push_back(knots[i]);
        auto curve = std::make_unique<BSplineCurve3d>();
        // Init has the last word on whether degree, points and knots belong together; on false the
        // unfinished curve is dropped here.
        if (!curve->Init(degree, points, values)) return nullptr;
        return curve;
    }
};

// The caller describes the swept profile either as an ellipse (centre, x axis, a, b) or as a
// spline, and isEllipse says which part of the answer counts. Returns null when neither makes a
// profile.
std::unique_ptr<Surface3d> AskExtrusion(const HostCallbackTable& c, void* hostFace) {
    double direction[3] = {}, centre[3] = {}, xAxis[3] = {}, a = 0, b = 0;
    bool isEllipse = false;
    SplineAnswer s;
    c.getExtrusion(hostFace, direction, &isEllipse, centre, xAxis, &a, &b, &s.degree,
                   &s.controlCount, &s.controlPoints, &s.knotCount, &s.multiplicities, &s.knots);
    std::unique_ptr<Curve3d> profile;
    if (!InRange(direction) || (isEllipse && !(Positive(a) && Positive(b) && InRange(centre) &&
                                                InRange(xAxis)))) {
        // Not a surface: no profile.
    } else if (isEllipse) {
        // The profile's frame needs a unit normal; the direction keeps the
        // caller's length for the surface.
        Vector3d normal = V(direction);
        Normalize(normal);
        profile = std::make_unique<Ellipse3d>(V(centre), normal, V(xAxis), a, b);
    } else {
        profile = s.Build();
    }
    // Runs after Build, which has copied the points and knots into its own vectors, and before the
    // null return, so that a refused answer gives its arrays back too.
    s.Release(c);
    if (!profile) return nullptr;
    return std::make_unique<ExtrudeSurf3d>(V(direction), std::move(profile));
}

// What p0, p1 and p2 mean depends on the kind: origin and direction for a line, centre, normal and
// x axis for round profiles. Any other kind is read as a spline.
std::unique_ptr<Surface3d> AskRevolution(const HostCallbackTable& c, void* hostFace) {
    double point[3] = {}, direction[3] = {}, p0[3] = {}, p1[3] = {}, p2[3] = {}, r1 = 0, r2 = 0;
    int kind = 0;
    SplineAnswer s;
    c.getRevolution(hostFace, point, direction, &kind, p0, p1, p2, &r1, &r2, &s.degree,
                    &s.controlCount, &s.controlPoints, &s.knotCount, &s.multiplicities, &s.knots);
    std::unique_ptr<Curve3d> profile;
    // Round profiles need their radii and frame; a line its direction.
    const bool round = kind == kProfileCircle || kind == kProfileEllipse;
    // p0 and p2 are tested for every kind, which costs nothing when the callback leaves them at
    // zero. p1, r1 and r2 are tested only for the kinds that use them, so a spline answer may
    // leave all three unset.
    if (!InRange(point) || !InRange(direction) || !InRange(p0) || !InRange(p2) ||
        (kind == kProfileLine && !NonZero(p1)) || (round && !(Positive(r1) && NonZero(p1))) ||
        (kind == kProfileEllipse && !Positive(r2)))
        profile = nullptr;
    else if (kind == kProfileLine)
        profile = std::make_unique<Line3d>(V(p0), V(p1));
    else if (kind == kProfileCircle)
        profile = std::make_unique<Circle3d>(V(p0), V(p1), V(p2), r1);
    else if (kind == kProfileEllipse)
        profile = std::make_unique<Ellipse3d>(V(p0), V(p1), V(p2), r1, r2);
    else
        profile = s.Build();
    // Reached for every profile kind and for refused answers alike, so spline arrays are handed
    // back on each path.
    s.Release(c);
    if (!profile) return nullptr;
    // The profile goes in by reference, and the local object ends with this function.
    return std::make_unique<RevolveSurf3d>(Line3d(V(point), V(direction)), *profile);
}

// The same seven kinds appear in AskSurface and HasSurfaceCallback; a new kind has to be added to
// all three, or LoadSurface returns null for it.
bool HasAnalyticSurface(int kind) {
    switch (kind) {
        case SurfacePlane:
        case SurfaceSphere:
        case SurfaceCylinder:
        case SurfaceCone:
        case SurfaceTorus:
        case SurfaceExtrusion:
        case SurfaceRevolution:
            return true;
        default:
            return false;
    }
}

// Asks one callback and builds the matching surface, or returns null when the callback is unset or
// a tested value is out of range. LoadSurface calls it with the callback lock held and tests the
// result further.
std::unique_ptr<Surface3d> AskSurface(const HostCallbackTable& c, void* hostFace, int kind) {
    // Shared by all the simple kinds: p takes a point and q a direction, while x and y take the
    // scalar values of the kind.
    double p[3] = {}, q[3] = {}, x = 0, y = 0;
    switch (kind) {
        case SurfacePlane:
            if (!c.getPlane) return nullptr;
            c.getPlane(hostFace, p, q);
            if (!InRange(p) || !InRange(q)) return nullptr;
            // The plane is kept as a normal and an offset, the offset being the normal times the
            // given point: q = (0, 0, 1) with p = (5, 5, 3) gives 3.
            return std::make_unique<Plane3d>(V(q), Dot(V(q), V(p)));
        case SurfaceSphere:
            if (!c.getSphere) return nullptr;
            c.getSphere(hostFace, p, &x);
            // Only the range of the radius is tested here; the finished sphere still has to pass
            // IsUsableSurface in LoadSurface.
            if (!InRange(p) || !InRange(x)) return nullptr;
            return std::make_unique<Sphere3d>(V(p), x);
        case SurfaceCylinder:
            if (!c.getCylinder) return nullptr;
            c.getCylinder(hostFace, p, q, &x);
            if (!InRange(p) || !InRange(q) || !InRange(x)) return nullptr;
            return std::make_unique<Cylinder3d>(Line3d(V(p), V(q)), x);
        case SurfaceCone:
            if (!c.getCone) return nullptr;
            c.getCone(hostFace, p, q, &x);
            if (!InRange(p) || !InRange(q)) return nullptr;
            return std::make_unique<Cone3d>(V(p), V(q), x);
        case SurfaceTorus:
            if (!c.getTorus) return nullptr;
            c.getTorus(hostFace, p, q, &x, &y);
            if (!InRange(p) || !InRange(q) || !InRange(x) || !InRange(y)) return nullptr;
            return std::make_unique<Torus3d>(V(p), V(q), x, y);
        case SurfaceExtrusion:
            // The helpers call the callback without testing it, so the test has to stand here.
            return c.getExtrusion ? AskExtrusion(c, hostFace) : nullptr;
        case SurfaceRevolution:
            return c.getRevolution ? AskRevolution(c, hostFace) : nullptr;
        default:
            return nullptr;
    }
}

Vector3d Minus(const Point3d& a, const Point3d& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

bool AtApex(const Vector3d& v) {
    // The limit applies to each coordinate and not to the distance. At ratio 1 an offset of 0.9e-9
    // on all three axes counts as the apex, although its length is about 1.56e-9.
    const double near = kAtApex * vexil::detail::ToleranceRatio();
    return std::fabs(v.x) < near && std::fabs(v.y) < near && std::fabs(v.z) < near;
}

// Unit direction from the torus axis towards p, across the axis.
Vector3d RadialOut(const Vector3d& axis, const Vector3d& fromCentre) {
    Vector3d t, r;
    // The double product removes the part along the axis: for axis (0, 0, 1) and fromCentre (3, 4,
    // 5) it leaves (3, 4, 0), normalised to (0.6, 0.8, 0). The point must lie off the axis, where
    // the product is zero.
    Cross(axis, Cross(fromCentre, axis, t), r);
    Normalize(r);
    return r;
}

// Curvature of the ellipse with semi-axes a, b at eccentric angle v.
double EllipseCurvature(double a, double b, double v) {
    const double s = std::sin(v), c = std::cos(v);
    // With a = 2 and b = 1 this gives 2 / 1 = 2 at v = 0, the sharp end, and 2 / 8 = 0.25 at v =
    // pi/2, the flat side.
    return a * b / std::pow(a * a * s * s + b * b * c * c, 1.5);
}

double RevolutionCurvature(const RevolveSurf3d& surface, const Point3d& p, const Vector3d& d) {
    const auto* ellipse = dynamic_cast<const Ellipse3d*>(surface.profile.get());
    // Only a profile held as an Ellipse3d is worked out; for any other profile the answer is 0.
    if (!ellipse) return 0.0;
    const Line3d& axis = surface.axis;
    Point3d foot;
    // foot is the point of the axis that belongs to p, so q runs from the axis to p and rho is the
    // radius of the circle p follows when revolved.
    axis.Evaluate(foot, axis.ParamOfPoint(p));
    const Vector3d q = Minus(p, foot);
    const double rho = Length(q);
    Vector3d t;
    // t is the tangent of that circle. Its product with d tells how much of d goes round the axis;
    // the rest runs along the profile.
    Cross(q, axis.direction, t);
    Normalize(t);
    const double along = Dot(t, d);
    double profileParam = 0.0, angle = 0.0;
    surface.ParamsOfPoint(p, profileParam, angle);
    const double k = EllipseCurvature(ellipse->semiMajor, ellipse->semiMinor, profileParam);
    // Uses along only squared, so reversing d changes nothing. d must have unit length for the two
    // shares, along squared and one minus it, to add up to one.
    return -along * along / rho - (1.0 - along * along) * k;
}
}  // namespace

// The callback a kind's surface is asked through.
bool HasSurfaceCallback(const HostCallbackTable& c, int kind) {
    // Asked by LoadSurface before it commits to an answer: a kind whose callback is unset is not
    // recorded as refused, so a callback set later is still used.
    switch (kind) {
        case SurfacePlane: return c.getPlane != nullptr;
        case SurfaceSphere: return c.getSphere != nullptr;
        case SurfaceCylinder: return c.getCylinder != nullptr;
        case SurfaceCone: return c.getCone != nullptr;
        case SurfaceTorus: return c.getTorus != nullptr;
        case SurfaceExtrusion: return c.getExtrusion != nullptr;
        case SurfaceRevolution: return c.getRevolution != nullptr;
        default: return false;
    }
}

// Asks the caller at most once for an answer and keeps the outcome, good or refused. The surface
// stays owned by the face. Null stands for a kind without a surface, an unset callback or a
// refused answer.
Surface3d* Vexil_Face::LoadSurface() {
    // The acquire pairs with the release store below: a thread that sees true also sees the
    // finished surface pointer and can skip the lock. After a refusal this returns null.
    if (surfaceReady_.load(std::memory_order_acquire)) return surface.get();
    const int kind = GetSurfaceType();
    // Mesh kinds and unknown codes have no surface: no callback to serialise.
    if (!HasAnalyticSurface(kind)) return nullptr;
    auto lock = LockForCallbacks();
    // Tested again under the lock, because another thread may have finished the load while this
    // one waited. With no callback set, nothing is recorded and the next call tries again.
    if (!surface && !surfaceRefused_ && engine && HasSurfaceCallback(engine->callbacks, kind)) {
        surface = AskSurface(engine->callbacks, hostFace, kind);
        // An answer that is not a surface is refused once and not asked again.
        if (!surface || surface->GetType() != kind || !vexil::detail::IsUsableSurface(*surface)) {
            // Drops an object of the wrong kind too, since SurfaceNormal and NormalCurvature cast
            // by kind without a check.
            surface.reset();
            surfaceRefused_ = true;
        }
        // Set last and for both outcomes, so that a reader without the lock cannot find the flag
        // up while the surface is still being replaced.
        surfaceReady_.store(true, std::memory_order_release);
    }
    return surface.get();
}

// Loads every boundary edge and returns false when at least one is refused. The verdict is cached
// only once no edge is merely missing.
bool Vexil_Face::BoundaryUsable() {
    if (boundaryChecked_.load(std::memory_order_acquire))
        return !boundaryRefused_.load(std::memory_order_relaxed);
    // Loaded here with no lock of this face held: an edge's load takes the
    // engine lock, and its recognition reads this face's surface.
    bool refused = false, settled = true;
    for (Vexil_Edge* edge : boundaryEdges) {
        // Has to come before Refused, which reports the outcome of the load.
        edge->LoadCurve();
        const Vexil_Edge::Refusal why = edge->Refused();
        if (why == Vexil_Edge::Refusal::None) continue;
        refused = true;
        // A missing curve may still arrive, so the verdict holds for this call only: with one such
        // edge among four the function returns false, and the next call goes through all four
        // again.
        if (why == Vexil_Edge::Refusal::Missing) settled = false;
    }
    // Written before the release store of boundaryChecked_, which is why a relaxed load is enough
    // for a reader that has seen that flag set.
    boundaryRefused_.store(refused, std::memory_order_relaxed);
    if (settled) boundaryChecked_.store(true, std::memory_order_release);
    return !refused;
}

// The gate for exact geometry: one refused edge withholds even a good surface. Status asks the two
// parts separately to tell which of them failed.
Surface3d* Vexil_Face::GetSurface() {
    Surface3d* s = LoadSurface();
    // The surface is tested first, so a face without one does not load its edges.
    if (!s || !BoundaryUsable()) return nullptr;
    return s;
}

// Builds the flags by trying what a measurement would use, so the call can load the surface, the
// edges and the mesh, and with them run the caller's callbacks.
int Vexil_Face::Status() {
    const int kind = GetSurfaceType();
    // No face class serves the kind, and the collision test skips it.
    if (kind < 1 || kind > vexil::detail::kFaceKindCount - 1)
        return FaceSurfaceRefused | FaceNotMeasured;
    int status = FaceValid;
    bool exact = false;
    // A mesh kind has no surface to refuse; it goes straight to its triangles with exact still
    // false.
    if (!vexil::detail::IsMeshKind(kind)) {
        if (!LoadSurface())
            status |= FaceSurfaceRefused;
        else if (!BoundaryUsable())
            status |= FaceEdgeRefused;
        else
            exact = true;
    }
    // The mesh is loaded only where it is what measures the face.
    const bool mesh = !exact && LoadTriangles() && !triangles.empty();
    // Kept apart from mesh: an exact face does not load its triangles here, but a refusal recorded
    // by another call is still reported. The flag is read only after the acquire shows the load
    // has finished.
    if (meshReady_.load(std::memory_order_acquire) && tessellationRefused_)
        status |= FaceTessellationRefused;
    if (!exact && !mesh) status |= FaceNotMeasured;
    if (boxRefused) status |= FaceBoxRefused | FaceNotMeasured;
    return status;
}

// Gives the unit normal at p, which is taken to lie on the surface. The face's sense plays no
// part. Returns false, with out untouched, when GetSurface refuses or the kind has no case here.
bool Vexil_Face::SurfaceNormal(const Point3d& p, Vector3d& out) {
    const int kind = GetSurfaceType();
    const Surface3d* s = GetSurface();
    if (!s) return false;
    switch (kind) {
        case SurfacePlane:
            out = static_cast<const Plane3d*>(s)->normal;
            return true;
        case SurfaceSphere:
            out = Minus(p, static_cast<const Sphere3d*>(s)->centre);
            Normalize(out);
            return true;
        case SurfaceCylinder: {
            const Line3d& axis = static_cast<const Cylinder3d*>(s)->axis;
            const Vector3d v = Minus(p, axis.origin);
            // Taking off the part along the axis leaves the radial part: with the axis on z
            // through the origin, p = (3, 4, 7) gives along = 7 and (3, 4, 0), then (0.6, 0.8, 0).
            // This relies on an axis direction of unit length.
            const double along = Dot(v, axis.direction);
            out = {v.x - along * axis.direction.x, v.y - along * axis.direction.y,
                   v.z - along * axis.direction.z};
            Normalize(out);
            return true;
        }
        case SurfaceCone: {
            const auto* cone = static_cast<const Cone3d*>(s);
            const Vector3d v = Minus(p, cone->apex);
            // At the apex v is too short to give a direction and the cone has no single normal, so
            // the reversed axis is returned.
            if (AtApex(v)) {
                Negate(cone->axis, out);
                return true;
            }
            Vector3d t;
            // The double product is perpendicular to v and lies in the plane of v and the axis.
            // For axis (0, 0, 1) and v = (1, 0, 1) it is (1, 0, -1), pointing away from the axis.
            Cross(v, Cross(v, cone->axis, t), out);
            Normalize(out);
            return true;
        }
        case SurfaceTorus: {
            const auto* torus = static_cast<const Torus3d*>(s);
            const Vector3d r = RadialOut(torus->axis, Minus(p, torus->centre));
            // The point on the tube's centre circle nearest to p. With the centre at the origin,
            // axis z and major radius 5, p = (6, 0, 1) gives (5, 0, 0), and the normal runs along
            // (1, 0, 1).
            const Point3d tube{torus->centre.x + torus->majorRadius * r.x,
                               torus->centre.y + torus->majorRadius * r.y,
                               torus->centre.z + torus->majorRadius * r.z};
            out = Minus(p, tube);
            Normalize(out);
            return true;
        }
        // Extrusions and revolutions end here, so their callers get no normal even though the
        // surface exists.
        default:
            return false;
    }
}

// Expects d as a unit tangent at p. A surface bending away from its outward normal gives a
// negative value. The result 0 also covers a missing surface, so it does not prove that the face
// is flat.
double Vexil_Face::NormalCurvature(const Point3d& p, const Vector3d& d) {
    const int kind = GetSurfaceType();
    const Surface3d* s = GetSurface();
    if (!s) return 0.0;
    switch (kind) {
        case SurfaceSphere:
            return -1.0 / static_cast<const Sphere3d*>(s)->radius;
        case SurfaceCylinder: {
            const auto* cylinder = static_cast<const Cylinder3d*>(s);
            const double along = Dot(cylinder->axis.direction, d);
            // Zero along the axis and -1 / radius across it. At 45 degrees on a radius of 2, along
            // squared is 0.5 and the result is -0.25.
            return -(1.0 - along * along) / cylinder->radius;
        }
        case SurfaceCone: {
            const auto* cone = static_cast<const Cone3d*>(s);
            const Vector3d v = Minus(p, cone->apex);
            // Keeps the normalising and the division below away from a vector that is practically
            // zero.
            if (AtApex(v)) return 0.0;
            Vector3d u = v;
            Normalize(u);
            // When d follows the straight line through the apex, along is 1 or -1 and the result
            // is 0.
            const double along = Dot(u, d);
            return -(1.0 - along * along) / std::fabs(Dot(v, cone->axis));
        }
        case SurfaceTorus: {
            const auto* torus = static_cast<const Torus3d*>(s);
            const Vector3d fromCentre = Minus(p, torus->centre);
            Vector3d w;
            // w points round the axis at p, so o is the share of d that goes round the torus and
            // not round its tube.
            Cross(fromCentre, torus->axis, w);
            Normalize(w);
            const Vector3d r = RadialOut(torus->axis, fromCentre);
            const double o = Dot(w, d);
            // r has unit length and is perpendicular to the axis, so this product is the distance
            // of p from the axis.
            const double rho = std::fabs(Dot(fromCentre, r));
            return -o * o / rho - (1.0 - o * o) / torus->minorRadius;
        }
        case SurfaceRevolution:
            return RevolutionCurvature(*static_cast<const RevolveSurf3d*>(s), p, d);
        // Planes and extrusions both end here.
        default:
            return 0.0;
    }
}
