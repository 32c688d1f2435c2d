#include "faces/RevolveFace.h"

#include <algorithm>
#include <cmath>

#include "engine/SurfacePolish.h"
#include "engine/Vexil_Face.h"
#include "faces/ConeFace.h"
#include "faces/CylinderFace.h"
#include "faces/EdgeContact.h"
#include "faces/ExtrudeFace.h"
#include "faces/FaceBounds.h"
#include "faces/FaceChartTools.h"
#include "faces/FaceFactory.h"
#include "faces/FacePlacement.h"
#include "faces/PlaneFace.h"
#include "faces/RegionClip2d.h"
#include "faces/SideEvents.h"
#include "faces/SphereFace.h"
#include "faces/SquarePieces.h"
#include "faces/TorusFace.h"
#include "geometry/Angles.h"
#include "geometry/BSplineCurve2d.h"
#include "geometry/BSplineCurve3d.h"
#include "geometry/Circle3d.h"
#include "geometry/Globals.h"
#include "geometry/Ellipse3d.h"
#include "geometry/Line2d.h"
#include "geometry/Line3d.h"
#include "geometry/Plane3d.h"
#include "geometry/Polyline2d.h"
#include "geometry/Polyline3d.h"
#include "geometry/Tolerance.h"
#include "intersect/BSplineBSpline2d.h"
#include "intersect/CircleBSpline3d.h"
#include "intersect/IntsPlanePlane3d.h"
#include "intersect/IntsPlaneCylinder3d.h"
#include "intersect/IntsPlaneSphere3d.h"
#include "intersect/IntsPlaneTorus3d.h"
#include "intersect/LineLine3d.h"
#include "intersect/LinePolyline2d.h"
#include "intersect/LineRound3d.h"
#include "intersect/RoundRound3d.h"
#include "intersect/SurfaceFoot.h"
#include "intersect/ZeroCurves.h"

namespace {
using vexil::detail::kPi;
using vexil::detail::kTwoPi;
using vexil::detail::RawPieces;
using Edges2d = std::vector<std::unique_ptr<Edge2d>>;

// Parallel or opposite unit directions.
constexpr double kDirectionBand = 1e-9;
// A point off a plane, and the B-spline profile's flatness.
constexpr double kOnPlane = 1e-9;
constexpr double kProfileFlatness = 1e-6;
// Intervals of a parallel wrap at 2 pi with this slack.
constexpr double kWrapSlack = 1e-8;
// The values a revolution's field may give in one face pair's field test:
// some four times what the pairs of models take (about 7e4 at most), so
// that contrived host data keeps one pair within seconds.
constexpr long kFieldValues = 1L << 18;
// The part of the chords' reach (a fiftieth of the faces' size) within
// which meshes apart send an extrusion partner to the exact test: the
// tessellations' chords stay well within it.
constexpr double kNearReach = 0.1;

Point3d Along(const Point3d& o, double t, const Vector3d& d) {
    return {o.x + t * d.x, o.y + t * d.y, o.z + t * d.z};
}

Point3d FootOnAxis(const Line3d& axis, const Point3d& p) {
    const Vector3d& a = axis.direction;
    const Vector3d w = vexil::detail::Sub3(p, axis.origin);
    return Along(axis.origin, Dot(w, a), a);
}

// The polyline's [0, 1] parameter of p by the segment truly nearest it (the
// projection clamped to each segment), at the distance from that segment's
// start, as the polyline's own parameter reads it.
double NearestSegmentParam(const Polyline3d& samples, const Point3d& p) {
    const std::vector<Point3d>& pts = samples.points;
    size_t k = 0;
    double nearest = HUGE_VAL;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const Vector3d d = vexil::detail::Sub3(pts[i + 1], pts[i]);
        const Vector3d w = vexil::detail::Sub3(p, pts[i]);
        const double dd = Dot(d, d);
        const double s = dd > 0.0 ? std::clamp(Dot(w, d) / dd, 0.0, 1.0) : 0.0;
        const double gap = DistanceSquared(Along(pts[i], s, d), p);
        if (gap < nearest) nearest = gap, k = i;
    }
    const double length = std::sqrt(DistanceSquared(pts[k + 1], pts[k]));
    const double segments = samples.SegmentCount();
    if (length < 1e-8) return double(k) / segments;
    return (std::sqrt(DistanceSquared(p, pts[k])) / length + double(k)) / segments;
}

// A contact of the profile with the partner's meridian trace.
struct Contact {
    Point3d point;
    bool tangent = false;
};

// The points of m at the first parameters of the hits.
void HitsOnFirst(const CurveCurveIntersector& ints, const Curve3d& m, std::vector<Contact>& out) {
    for (int i = 0; i < ints.count; ++i) {
        Contact c;
        m.Evaluate(c.point, ints.paramsA[size_t(i)]);
        c.tangent = ints.kinds[size_t(i)] == CurveHitTouching;
        out.push_back(c);
    }
}

// The frame of the meridian plane: x along the line, z the plane's normal.
Transform3d MeridianFrame(const Line3d& line, const Plane3d& plane) {
    Transform3d t;
    t.SetWorldToFrame(line, plane.normal);
    return t;
}

// The contacts of two coplanar curves of the meridian plane, in hit order;
// false for a pair of kinds without an intersector. m is the curve of the
// lower kind (the first on a tie); points lie on it.
bool CoplanarContacts(const Curve3d& first, const Curve3d& second, const Plane3d& plane,
                      const Line3d& axis, const Tolerance* tol3d, const Tolerance* tol2d,
                      std::vector<Contact>& out) {
    const bool swap = second.GetKind() < first.GetKind();
    const Curve3d& m = swap ? second : first;
    const Curve3d& g = swap ? first : second;
    const int km = m.GetKind(), kg = g.GetKind();
    if (km == CurveLine) {
        const auto& line = static_cast<const Line3d&>(m);
        switch (kg) {
            case CurveLine:
                HitsOnFirst(LineLine3d(line, static_cast<const Line3d&>(g), tol3d), m, out);
                return true;
            case CurveCircle:
                HitsOnFirst(
                    LineCircle3d(line, static_cast<const Circle3d&>(g), SurfacePlane, tol3d), m,
                    out);
                return true;
            case CurveEllipse:
                HitsOnFirst(
                    LineEllipse3d(line, static_cast<const Ellipse3d&>(g), SurfacePlane, tol3d), m,
                    out);
                return true;
            case CurveBSpline:
                HitsOnFirst(LineBspline3d(line, static_cast<const BSplineCurve3d&>(g), plane), m,
                            out);
                return true;
            case CurvePolyline: {
                // Met in the frame of the line, where it is the x axis.
                const Transform3d frame = MeridianFrame(line, plane);
                auto flat = MapEdgeTo2d(static_cast<const Polyline3d&>(g), frame);
                if (!flat) return true;
                Line2d x;
                x.origin = {0.0, 0.0};
                x.direction = {1.0, 0.0};
                HitsOnFirst(LinePolyline2d(x, static_cast<Polyline2d&>(*flat), tol2d), m, out);
                return true;
            }
            default:
                return false;
        }
    }
    if (km == CurveCircle) {
        const auto& circle = static_cast<const Circle3d&>(m);
        switch (kg) {
            case CurveCircle: {
                CircleCircle3d ints(circle, static_cast<const Circle3d&>(g));
                ints.IntersectCoplanar();
                HitsOnFirst(ints, m, out);
                return true;
            }
            case CurveEllipse: {
                CircleEllipse3d ints(circle, static_cast<const Ellipse3d&>(g));
                ints.IntersectCoplanar();
                HitsOnFirst(ints, m, out);
                return true;
            }
            case CurveBSpline:
                HitsOnFirst(CircleBSpline3d(circle, static_cast<const BSplineCurve3d&>(g)), m,
                            out);
                return true;
            default:
                return false;
        }
    }
    if (km == CurveEllipse && kg == CurveEllipse) {
        EllipseEllipse3d ints(static_cast<const Ellipse3d&>(m), static_cast<const Ellipse3d&>(g));
        ints.IntersectCoplanar();
        HitsOnFirst(ints, m, out);
        return true;
    }
    if (km == CurveBSpline && kg == CurveBSpline) {
        // The 2D intersector gives points, not parameters: the contacts are
        // its points carried back into the meridian plane.
        const Transform3d frame = MeridianFrame(axis, plane);
        Transform3d back = frame;
        back.Invert();
        const auto edgeOf = [](const Curve3d& c) {
            auto e = std::make_unique<BSplineEdge3d>();
            e->curve.Assign(static_cast<const BSplineCurve3d&>(c));
            return e;
        };
        const auto em = edgeOf(m), eg = edgeOf(g);
        auto fm = MapEdgeTo2d(*em, frame), fg = MapEdgeTo2d(*eg, frame);
        if (!fm || !fg) return true;
        BSplineBSpline2d ints(static_cast<BSplineCurve2d&>(*fm), static_cast<BSplineCurve2d&>(*fg),
                              tol2d);
        for (size_t i = 0; i < ints.points.size(); ++i) {
            Contact c;
            back.ApplyToPoint(c.point, {ints.points[i].x, ints.points[i].y, 0.0});
            c.tangent = i < size_t(ints.count) && ints.kinds[i] == CurveHitTouching;
            out.push_back(c);
        }
        return true;
    }
    return false;
}

bool IsBSpline(const Curve3d& c) { return c.GetKind() == CurveBSpline; }

// The parallel through p: centre its foot on the axis, normal the axis.
Circle3d ParallelThrough(const Line3d& axis, const Point3d& p) {
    const Point3d f = FootOnAxis(axis, p);
    return Circle3d(f, axis.direction, std::sqrt(DistanceSquared(p, f)));
}

// Intervals of a parallel's polyline image ([0, 1] over the square's angle)
// as angles of the circle, w the circle's angle of the square's angle 0.
void PolylineToCircleAngles(std::vector<ParamInterval>& out, double w) {
    const size_t n = out.size();
    for (size_t i = 0; i < n; ++i) {
        double s = kTwoPi * out[i].lo + w, e = kTwoPi * out[i].hi + w;
        if (s >= kTwoPi - kWrapSlack) {
            s -= kTwoPi;
            e -= kTwoPi;
        } else if (e > kTwoPi + kWrapSlack) {
            out.push_back({0.0, e - kTwoPi});
            e = kTwoPi;
        }
        out[i] = {s, e};
    }
}
}  // namespace

RevolveFace::RevolveFace(Vexil_Face* r, const Transform3d* p, const OBB* b) : InstSetFace(r, p, b) {
    if (Surface3d* s = r->GetSurface(); s && s->GetType() == SurfaceRevolution)
        surface = vexil::detail::PlacedRevolution(*static_cast<RevolveSurf3d*>(s), p);
}

RevolveFace::~RevolveFace() = default;

namespace {
// Samples along an edge for the crossing search below.
constexpr int kEdgeSteps = 128;
constexpr int kBisections = 80;

// Whether a boundary edge of x passes through y's surface inside y, clear
// of y's rim, the edge beyond the tolerance on both sides of it, its deep
// side beneath y's region too (beyond y's rim the field measures a surface
// y's solid does not reach there): the edge's field sampled, every local
// extreme polished, and a root between two extremes of opposite sides.
bool EdgeCrossesFace(InstSetFace& x, InstSetFace& y) {
    const Surface3d* s = y.GetSurface();
    vexil::detail::Field field;
    if (!s || !x.GetSurface() || !vexil::detail::SurfaceSignedField(*s, field)) return false;
    const double tol = x.tolerance3d.linear;
    const bool whole = y.record && y.record->boundaryEdges.empty();
    // An extrusion face classifies any point by its ruling line.
    const bool ruled = s->GetType() == SurfaceExtrusion;
    const auto holds = [&](const Point3d& p) {
        if (whole) return true;
        if (ruled) return vexil::detail::FaceHoldsPoint(y, p, 0.0);
        Point3d foot;
        if (!SurfaceFoot(*s, p, foot)) foot = p;
        return y.ContainsPoint(foot);
    };
    x.BuildEdges();
    for (const auto& e : x.edges) {
        if (!e) continue;
        const double a = e->StartParam(), b = e->EndParam();
        if (!std::isfinite(a) || !std::isfinite(b) || !(b > a)) continue;
        const auto at = [&](double t) { return EdgePointAt(*e, t); };
        const auto f = [&](double t) { return field(at(t)); };
        const double step = (b - a) / kEdgeSteps;
        const vexil::detail::Lent<std::vector<double>> samples;
        std::vector<double>& g = *samples;
        g.resize(kEdgeSteps + 1);
        for (int i = 0; i <= kEdgeSteps; ++i) g[size_t(i)] = f(a + i * step);
        const vexil::detail::Lent<std::vector<std::pair<double, double>>> extremes;
        std::vector<std::pair<double, double>>& ext = *extremes;
        ext.push_back({a, g[0]});
        for (int i = 1; i < kEdgeSteps; ++i) {
            const bool low = g[size_t(i)] <= g[size_t(i - 1)] && g[size_t(i)] <= g[size_t(i + 1)];
            const bool high = g[size_t(i)] >= g[size_t(i - 1)] && g[size_t(i)] >= g[size_t(i + 1)];
            if (!low && !high) continue;
            const double sign = low ? 1.0 : -1.0;
            const double t = MinimumBetween(a + (i - 1) * step, a + (i + 1) * step,
                                            [&](double u) { return sign * f(u); });
            ext.push_back({t, f(t)});
        }
        ext.push_back({b, g[kEdgeSteps]});
        for (size_t k = 0; k + 1 < ext.size(); ++k) {
            double lo = ext[k].first, hi = ext[k + 1].first;
            const double flo = ext[k].second, fhi = ext[k + 1].second;
            if (!((flo < -tol && fhi > tol) || (flo > tol && fhi < -tol))) continue;
            const double deep = flo < 0.0 ? lo : hi;
            const bool rising = flo < 0.0;
            for (int it = 0; it < kBisections && hi - lo > 0.0; ++it) {
                const double mid = 0.5 * (lo + hi);
                if (mid <= lo || mid >= hi) break;
                ((f(mid) < 0.0) == rising ? lo : hi) = mid;
            }
            // A field that jumps across zero off its surface (two stretches
            // of a profile equally near) has no crossing there.
            const Point3d root = at(0.5 * (lo + hi));
            if (ruled && !(std::fabs(field(root)) <= tol)) continue;
            // Through y's rim the edge meets y's boundary, which settles
            // no crossing: there the other solid may end at another face.
            if (holds(root) && holds(at(deep)) && vexil::detail::BoundaryGap(y, root) > tol)
                return true;
        }
    }
    return false;
}
}  // namespace

namespace {
// One face pair's field test under the bound on the revolution's field
// values: contrived faces whose curves and walks ran past it drop the
// answer made of the fields' last values (and its pieces) for the meshes'.
// hit is the answer; false when the meshes gave it.
template <class Test>
bool WithinFieldBudget(InstSetFace& self, InstSetFace& other, std::vector<Edge3d*>* pieces,
                       Test&& test, bool& hit) {
    const size_t had = pieces ? pieces->size() : 0;
    uint8_t met = 0;
    bool spent = false;
    {
        vexil::detail::RevolutionFieldBudget budget(kFieldValues);
        met = test();
        spent = budget.Spent();
    }
    hit = met != 0;
    if (!spent) return true;
    if (pieces) {
        for (size_t k = had; k < pieces->size(); ++k) delete (*pieces)[k];
        pieces->resize(had);
    }
    hit = self.CollideTriangleTrees(&other);
    return false;
}
}  // namespace

bool RevolveFace::ByField(InstSetFace* other, bool reportTouching, std::vector<Edge3d*>* pieces) {
    // Faces clearly apart need neither the grid nor the edge walks.
    if (vexil::detail::FacesApart(*this, *other)) return false;
    bool hit = false;
    if (!WithinFieldBudget(
            *this, *other, pieces,
            [&] { return IntersectNearByField(other, reportTouching, pieces); }, hit) ||
        hit)
        return hit;
    // A crossing shallower than the chords of the zero curves near a
    // boundary is missed there; an edge piercing the other face shows it.
    if (pieces) return false;
    return EdgeCrossesFace(*this, *other) || EdgeCrossesFace(*other, *this) || ApexInside(*other);
}

bool RevolveFace::ExtrusionByField(ExtrudeFace& band, bool reportTouching,
                                   std::vector<Edge3d*>* pieces) {
    if (vexil::detail::FacesApart(band, *this)) return false;
    bool hit = false;
    WithinFieldBudget(
        *this, band, pieces,
        [&]() -> uint8_t {
            // Meshes that meet put the faces within their chords; most such
            // pairs of a scene cross plainly, an edge of one face through
            // the other, which shows before any grid. Meshes apart beyond
            // a part of the chords' reach keep their answer: the field's
            // grid on every pair that near costs a scene's test a third
            // as much time again.
            if (CollideTriangleTrees(&band)) {
                if (!pieces && (EdgeCrossesFace(band, *this) || EdgeCrossesFace(*this, band)))
                    return 1;
            } else if (MeshesApartBeyondReach(band)) {
                return 0;
            }
            // The grid on the band against this surface's field: a
            // revolution's field value is a meridian foot, far cheaper than
            // a foot on the band's profile.
            if (band.IntersectNearByField(this, reportTouching, pieces) != 0) return 1;
            // A crossing shallower than the zero curves' chords next to a
            // boundary shows as an edge of one face piercing the other.
            if (pieces) return 0;
            return EdgeCrossesFace(band, *this) || EdgeCrossesFace(*this, band) ? 1 : 0;
        },
        hit);
    return hit;
}

bool RevolveFace::MeshesApartBeyondReach(InstSetFace& other) {
    if (!record || !other.record) return false;
    DistanceResult r;
    r.status = vexil::kDistanceNoneBelowLimit;
    const double limit =
        tolerance3d.linear + 2.0 * kNearReach * vexil::detail::PolishReach(*this, other);
    record->MeshDistance(placement, other.record, other.placement, limit, r);
    return r.status == vexil::kDistanceNoneBelowLimit;
}

bool RevolveFace::ApexInside(InstSetFace& other) {
    // A cone face reaching its apex has a point no edge ends at and where
    // its field has no smooth zero set: an apex within this face's solid,
    // beyond the tolerance and beneath its region, puts the cone's solid
    // into it.
    if (!other.record || other.record->GetSurfaceType() != SurfaceCone || !surface) return false;
    auto& cone = static_cast<ConeFace&>(other);
    const Point3d apex = cone.cone.apex;
    if (!cone.ContainsPoint(apex)) return false;
    Point3d foot;
    if (!vexil::detail::RevolutionFoot(*surface, apex, foot)) return false;
    const Vector3d w = vexil::detail::Sub3(apex, foot);
    if (!(std::sqrt(Dot(w, w)) > tolerance3d.linear) || !ContainsPoint(foot)) return false;
    Vector3d n;
    if (!surface->NormalAt(foot, n)) return false;
    // The face's normal points out of its solid.
    const double out = record->GetSense() == 2 ? -Dot(w, n) : Dot(w, n);
    if (!(out < -tolerance3d.linear)) return false;
    // Beneath the face by its normal there is not yet in its solid: past a
    // rim the solid ends at another face (a cap), and the apex may stand
    // clear above it. The cone's solid enters this one where a ruling from
    // the apex passes through this face.
    const OBB* b = cone.box && !cone.box->IsDegenerate() ? cone.box : box;
    if (!b) return false;
    const Vector3f& e = b->halfExtents;
    const double reach = 2.0 * std::sqrt(double(e.x) * e.x + double(e.y) * e.y + double(e.z) * e.z);
    return vexil::detail::ConeApexPassesThrough(cone, *this, reach);
}

uint8_t RevolveFace::IntersectFace(InstSetFace* other, bool reportTouching, bool,
                                   std::vector<Edge3d*>* pieces) {
    const int kind = other->record ? other->record->GetSurfaceType() : 0;
    bool hit = false;
    switch (kind) {
        case SurfacePlane:
            hit = IntersectPlaneFace(static_cast<PlaneFace*>(other), reportTouching, pieces);
            break;
        case SurfaceSphere:
            hit = IntersectSphereFace(static_cast<SphereFace*>(other), reportTouching, pieces);
            break;
        case SurfaceCylinder:
            hit = IntersectCylinderFace(static_cast<CylinderFace*>(other), reportTouching, pieces);
            break;
        case SurfaceCone:
            hit = IntersectConeFace(static_cast<ConeFace*>(other), reportTouching, pieces);
            break;
        case SurfaceTorus:
            hit = IntersectTorusFace(static_cast<TorusFace*>(other), reportTouching, pieces);
            break;
        case SurfaceRevolution:
            hit = IntersectRevolveFace(static_cast<RevolveFace*>(other), reportTouching, pieces);
            break;
        case SurfaceExtrusion:
            if (auto* band = dynamic_cast<ExtrudeFace*>(other)) {
                hit = ExtrusionByField(*band, reportTouching, pieces);
                break;
            }
            hit = CollideTriangleTrees(other);
            break;
        case vexil::detail::kMeshKind:
        case vexil::detail::kMeshKindToo:
            hit = CollideTriangleTrees(other);
            break;
        default:
            break;
    }
    return hit ? 1 : 0;
}

bool RevolveFace::IsCoincident(InstSetFace*, bool*) { return false; }

void RevolveFace::MapBoundaryTo2d(InstSetFace*, Edges2d&) {}

namespace {
// The ray's stretch through the face's box grown by this part of its size
// and the tolerance: the exact surface stands off the mesh by the chords'
// sag, far less.
constexpr double kRayBoxMargin = 1e-2;
// The shortest march step along the ray, as a part of its stretch: two
// crossings nearer than this are a graze, which leaves the parity as it is.
constexpr double kRayMinStep = 1.0 / 512.0;
// The march steps this part of the distance to the surface, a lower bound
// on the way to the nearest crossing.
constexpr double kRayStepShare = 0.9;
// Halvings of a bracketed crossing, down to far below the tolerance.
constexpr int kRayHalvings = 60;
// A bracket whose field stays beyond this (as a part of the stretch) is a
// jump of the nearest point's side, no crossing.
constexpr double kRayJump = 1e-9;

// The ray's parameters [t0, t1] inside the box grown by margin; false when
// it misses the box.
bool RayThroughBox(const OBB& b, const Point3d& o, const Vector3d& e, double margin, double& t0,
                   double& t1) {
    t0 = 0.0;
    t1 = HUGE_VAL;
    const Vector3d w{o.x - double(b.center.x), o.y - double(b.center.y),
                     o.z - double(b.center.z)};
    const float* half = &b.halfExtents.x;
    for (int i = 0; i < 3; ++i) {
        const Vector3d a{double(b.axes[i].x), double(b.axes[i].y), double(b.axes[i].z)};
        const double at = Dot(w, a), speed = Dot(e, a), reach = double(half[i]) + margin;
        if (std::fabs(speed) < 1e-300) {
            if (std::fabs(at) > reach) return false;
            continue;
        }
        double lo = (-reach - at) / speed, hi = (reach - at) / speed;
        if (lo > hi) std::swap(lo, hi);
        t0 = std::max(t0, lo);
        t1 = std::min(t1, hi);
    }
    return t1 > t0;
}
}  // namespace

bool RevolveFace::CastAxisRay(const Point3d& origin, int direction, std::vector<AxisRayHit>& hits) {
    // The mesh's chords cut inside the surface: a point between them and
    // the surface, as near a wall as a part resting on it puts it, would be
    // taken for outside. The ray is marched on the exact surface's signed
    // distance instead, each change of sign polished to its crossing.
    const vexil::detail::MeridianProfile* m = Picture();
    if (!m || !box || (!record->boundaryEdges.empty() && !PrepareChart()))
        return CastAxisRayOnTree(origin, direction, hits);
    const Vector3d& e = AxisDirections[direction];
    const double size = double(box->halfExtents.x) + double(box->halfExtents.y) +
                        double(box->halfExtents.z);
    double t0, t1;
    if (!RayThroughBox(*box, origin, e, kRayBoxMargin * size + tolerance3d.linear, t0, t1))
        return false;
    const double span = t1 - t0, minStep = kRayMinStep * span;
    const auto field = [&](double t) { return m->SignedDistance(Along(origin, t, e)); };
    const bool bounded = !m->Periodic() && m->Hi() > m->Lo();
    std::vector<double> crossings;
    double ta = t0, fa = field(ta);
    while (ta < t1) {
        if (!std::isfinite(fa)) return CastAxisRayOnTree(origin, direction, hits);
        const double tb = std::min(t1, ta + std::max(kRayStepShare * std::fabs(fa), minStep));
        const double fb = field(tb);
        if ((fa < 0.0) != (fb < 0.0)) {
            double lo = ta, hi = tb, flo = fa;
            for (int k = 0; k < kRayHalvings && hi - lo > 0.0; ++k) {
                const double mid = 0.5 * (lo + hi), fm = field(mid);
                if ((fm < 0.0) == (flo < 0.0))
                    lo = mid, flo = fm;
                else
                    hi = mid;
            }
            const double t = 0.5 * (lo + hi);
            if (t > 0.0 && std::fabs(field(t)) <= kRayJump * span + tolerance3d.linear)
                crossings.push_back(t);
        }
        ta = tb;
        fa = fb;
    }
    // Two crossings within the tolerance are a tangent graze.
    std::vector<double> kept;
    for (const double t : crossings) {
        if (!kept.empty() && t - kept.back() <= tolerance3d.linear)
            kept.pop_back();
        else
            kept.push_back(t);
    }
    const size_t before = hits.size();
    for (const double t : kept) {
        const Point3d at = Along(origin, t, e);
        // Off an open profile's ends the field runs on along the end
        // tangents, where no face lies.
        if (bounded) {
            double rho, h;
            m->Meridian(at, rho, h);
            const double u = m->Nearest(rho, h).t;
            if (u < m->Lo() || u > m->Hi()) continue;
        }
        if (!record->boundaryEdges.empty() && !ContainsPoint(at)) continue;
        hits.push_back({at, nullptr});
    }
    return hits.size() > before;
}

bool RevolveFace::MeridianPlane(const Curve3d& profile, const Line3d& axis, Plane3d& plane) {
    const Point3d& O = axis.origin;
    const Vector3d& a = axis.direction;
    const auto throughPoints = [&](const std::vector<Point3d>& points) {
        if (points.size() < 2) return false;
        plane.SetThroughLineAndPoint(axis, points.front());
        for (size_t i = 1; i < points.size(); ++i)
            if (std::fabs(plane.SignedDistance(points[i])) > kProfileFlatness) return false;
        return true;
    };
    switch (profile.GetKind()) {
        case CurveLine: {
            const auto& l = static_cast<const Line3d&>(profile);
            Vector3d n;
            Cross(a, vexil::detail::Sub3(l.origin, O), n);
            // A line through the axis point: its direction spans the plane.
            if (Normalize(n) == 0.0) {
                Cross(a, l.direction, n);
                if (Normalize(n) == 0.0) return false;
            }
            plane = Plane3d(n, Dot(n, l.origin));
            return std::fabs(Dot(l.direction, n)) < kDirectionBand;
        }
        case CurveCircle:
        case CurveEllipse: {
            const auto& round = static_cast<const Round3d&>(profile);
            plane = Plane3d(round.normal, Dot(round.normal, round.centre));
            return std::fabs(Dot(a, round.normal)) < kDirectionBand;
        }
        case CurveBSpline:
            return throughPoints(static_cast<const BSplineCurve3d&>(profile).GetPolyline().points);
        case CurvePolyline:
            return throughPoints(static_cast<const Polyline3d&>(profile).points);
        default:
            return false;
    }
}

bool RevolveFace::ExactMeridian(Plane3d& plane) const {
    if (!surface || !surface->profile) return false;
    if (!MeridianPlane(*surface->profile, surface->axis, plane)) return false;
    return std::fabs(plane.SignedDistance(surface->axis.origin)) < kOnPlane;
}

namespace {
// The parallel test of one contact list: other's angle intervals of each
// parallel by the handler's rule, this face's by its own.
template <class OtherIntervals>
bool TestParallels(RevolveFace& self, InstSetFace& other, const std::vector<Contact>& contacts,
                   bool skipTangent, bool reportTouching, std::vector<Edge3d*>* pieces,
                   OtherIntervals&& otherIntervals) {
    bool any = false;
    for (const Contact& c : contacts) {
        if (c.tangent && !reportTouching && skipTangent) continue;
        const Circle3d parallel = ParallelThrough(self.surface->axis, c.point);
        std::vector<ParamInterval> theirs, mine, common;
        otherIntervals(parallel, theirs);
        self.CoaxialCircleIntervals(parallel, mine);
        bool overlap = false;
        if ((!c.tangent || reportTouching) && !theirs.empty() && !mine.empty()) {
            overlap = IntersectIntervalLists(theirs, mine, &common, true);
            if (pieces && overlap) {
                std::vector<std::unique_ptr<Edge3d>> made;
                parallel.MakeEdges(common, made);
                for (auto& e : made) pieces->push_back(e.release());
            }
        }
        if (!overlap) overlap = EdgeContact(self, mine, other, theirs, parallel, &reportTouching);
        if (overlap) {
            any = true;
            if (!pieces) return true;
        }
    }
    return any;
}

std::vector<Edge3d*> RawEdges(InstSetFace& face) {
    face.BuildEdges();
    std::vector<Edge3d*> out;
    for (const auto& e : face.edges)
        if (e) out.push_back(e.get());
    return out;
}
}  // namespace

bool RevolveFace::IntersectPlaneFace(PlaneFace* other, bool reportTouching,
                                     std::vector<Edge3d*>* pieces) {
    Plane3d meridian;
    const Vector3d& a = surface->axis.direction;
    if (!(std::fabs(std::fabs(Dot(other->plane.normal, a)) - 1.0) < kDirectionBand) ||
        !ExactMeridian(meridian))
        return ByField(other, reportTouching, pieces);
    IntsPlanePlane3d trace(&meridian, &other->plane, &tolerance3d);
    trace.Intersect(meridian, other->plane, &tolerance3d);
    if (trace.curves.size() != 1 || trace.curves.front()->GetKind() != CurveLine) return false;
    const auto& line = static_cast<const Line3d&>(*trace.curves.front());
    std::vector<Contact> contacts;
    CoplanarContacts(line, *surface->profile, meridian, surface->axis, &tolerance3d, &tolerance2d,
                     contacts);
    const std::vector<Edge3d*> otherEdges = RawEdges(*other);
    return TestParallels(*this, *other, contacts, IsBSpline(*surface->profile), reportTouching,
                         pieces, [&otherEdges](const Circle3d& c, std::vector<ParamInterval>& out) {
                             // A plane face without edges is its whole plane.
                             if (otherEdges.empty())
                                 out.push_back({0.0, kTwoPi});
                             else
                                 ClipCircleToRegion(c, otherEdges, out);
                         });
}

bool RevolveFace::IntersectCylinderFace(CylinderFace* other, bool reportTouching,
                                        std::vector<Edge3d*>* pieces) {
    Plane3d meridian;
    if (!AreLinesCoincident(&tolerance3d, surface->axis, other->cylinder.axis) ||
        !ExactMeridian(meridian))
        return ByField(other, reportTouching, pieces);
    IntsPlaneCylinder3d rulings(&meridian, &other->cylinder, &tolerance3d);
    rulings.IntersectAxisParallel(meridian, other->cylinder, &tolerance3d);
    if (rulings.curves.empty()) return false;
    const std::vector<Edge3d*> otherEdges = RawEdges(*other);
    bool any = false;
    for (const auto& curve : rulings.curves) {
        if (!curve || curve->GetKind() != CurveLine) continue;
        std::vector<Contact> contacts;
        CoplanarContacts(*curve, *surface->profile, meridian, surface->axis, &tolerance3d,
                         &tolerance2d, contacts);
        const bool hit =
            TestParallels(*this, *other, contacts, IsBSpline(*surface->profile), reportTouching,
                          pieces, [&](const Circle3d& c, std::vector<ParamInterval>& out) {
                              other->CoaxialCircleIntervals(otherEdges, c, out);
                          });
        any = any || hit;
        if (any && !pieces) return true;
    }
    return any;
}

bool RevolveFace::IntersectSphereFace(SphereFace* other, bool reportTouching,
                                      std::vector<Edge3d*>* pieces) {
    Plane3d meridian;
    const double off = std::sqrt(surface->axis.DistanceSquared(other->sphere.centre));
    if (!(off < tolerance3d.linear) || !ExactMeridian(meridian))
        return ByField(other, reportTouching, pieces);
    IntsPlaneSphere3d cut(&meridian, &other->sphere, &tolerance3d);
    cut.Intersect(meridian, other->sphere, &tolerance3d);
    if (cut.curves.empty() || cut.curves.front()->GetKind() != CurveCircle) return false;
    const Curve3d& great = *cut.curves.front();
    std::vector<Contact> contacts;
    if (!CoplanarContacts(great, *surface->profile, meridian, surface->axis, &tolerance3d,
                          &tolerance2d, contacts))
        return false;
    return TestParallels(*this, *other, contacts, IsBSpline(*surface->profile), reportTouching,
                         pieces, [other](const Circle3d& c, std::vector<ParamInterval>& out) {
                             other->CircleInsideIntervals(c, out);
                         });
}

bool RevolveFace::IntersectConeFace(ConeFace* other, bool reportTouching,
                                    std::vector<Edge3d*>* pieces) {
    return ByField(other, reportTouching, pieces);
}

bool RevolveFace::IntersectTorusFace(TorusFace* other, bool reportTouching,
                                     std::vector<Edge3d*>* pieces) {
    Plane3d meridian;
    const Line3d torusAxis(other->torus.centre, other->torus.axis);
    if (!AreLinesCoincident(&tolerance3d, surface->axis, torusAxis) || !ExactMeridian(meridian))
        return ByField(other, reportTouching, pieces);
    IntsPlaneTorus3d cut(&meridian, &other->torus, &tolerance3d);
    cut.Intersect(meridian, other->torus, &tolerance3d);
    bool any = false;
    for (size_t k = 0; k < cut.curves.size() && k < 2; ++k) {
        const Curve3d* section = cut.curves[k].get();
        if (!section || section->GetKind() != CurveCircle) continue;
        std::vector<Contact> contacts;
        if (!CoplanarContacts(*section, *surface->profile, meridian, surface->axis, &tolerance3d,
                              &tolerance2d, contacts))
            continue;
        const bool hit =
            TestParallels(*this, *other, contacts, IsBSpline(*surface->profile), reportTouching,
                          pieces, [other](const Circle3d& c, std::vector<ParamInterval>& out) {
                              other->CoaxialCircleIntervals(c, out);
                          });
        any = any || hit;
        if (any && !pieces) return true;
    }
    return any;
}

bool RevolveFace::IntersectRevolveFace(RevolveFace* other, bool reportTouching,
                                       std::vector<Edge3d*>* pieces) {
    if (!other->surface) return false;
    const Curve3d& mine = *surface->profile;
    const Curve3d& theirs = *other->surface->profile;
    const auto bsplineAndEllipse = [](int p, int q) {
        return (p == CurveBSpline && q == CurveEllipse) || (p == CurveEllipse && q == CurveBSpline);
    };
    Plane3d m1, m2;
    if (!AreLinesCoincident(&tolerance3d, surface->axis, other->surface->axis) ||
        bsplineAndEllipse(mine.GetKind(), theirs.GetKind()) || !ExactMeridian(m1) ||
        !other->ExactMeridian(m2))
        return ByField(other, reportTouching, pieces);
    const Vector3d& a = surface->axis.direction;
    // The signed turn that brings the other meridian plane onto this one; the
    // second pass brings the other half of it.
    const double beta = SignedAngleAbout(m2.normal, m1.normal, a);
    Vector3d u, v;
    PerpendicularFrame(a, u, v);
    Transform3d toFrame;
    toFrame.SetWorldToFrame(Line3d(surface->axis.origin, u), a);
    Transform3d fromFrame = toFrame;
    fromFrame.Invert();
    const bool skipTangent = IsBSpline(mine) || IsBSpline(theirs);
    bool any = false;
    for (const double turn : {beta, beta + kPi}) {
        const double c = std::cos(turn), s = std::sin(turn);
        const double rows[9] = {c, -s, 0.0, s, c, 0.0, 0.0, 0.0, 1.0};
        Transform3d rotation;
        rotation.Set(rows, {0.0, 0.0, 0.0}, 1.0);
        const std::unique_ptr<Curve3d> inFrame = theirs.Transformed(&toFrame);
        const std::unique_ptr<Curve3d> turned = inFrame->Transformed(&rotation);
        const std::unique_ptr<Curve3d> q = turned->Transformed(&fromFrame);
        std::vector<Contact> contacts;
        if (!CoplanarContacts(mine, *q, m1, surface->axis, &tolerance3d, &tolerance2d, contacts))
            return any;
        const bool hit =
            TestParallels(*this, *other, contacts, skipTangent, reportTouching, pieces,
                          [other](const Circle3d& circle, std::vector<ParamInterval>& out) {
                              other->CoaxialCircleIntervals(circle, out);
                          });
        any = any || hit;
        if (any && !pieces) return true;
    }
    return any;
}

bool RevolveFace::CoaxialCircleIntervals(const Circle3d& circle, std::vector<ParamInterval>& out) {
    if (!OnBoundedSurface(circle)) return false;
    if (record->boundaryEdges.empty()) {
        out.push_back({0.0, kTwoPi});
        return true;
    }
    const Line3d& axis = surface->axis;
    const Vector3d& a = axis.direction;
    Point3d E;
    surface->profile->Evaluate(E, 0.0);
    // Angles are measured about the axis, from the radial direction of the
    // profile's start, so the frame sits on the axis.
    const Point3d foot = FootOnAxis(axis, E);
    Vector3d r = vexil::detail::Sub3(E, foot);
    Normalize(r);
    Transform3d frame;
    frame.SetWorldToFrame(Line3d(foot, r), a);
    // A sampled profile's parameter by the segment truly nearest: the
    // polyline's own choice skips the segment-end test for a profile lying in
    // a plane of constant x or y (the part's own frame), where a far segment
    // whose line passes near the point wins and the parameter leaves [0, 1].
    const Polyline3d* samples = nullptr;
    if (surface->profile->GetKind() == CurveBSpline)
        samples = &static_cast<const BSplineCurve3d&>(*surface->profile).GetPolyline();
    else if (surface->profile->GetKind() == CurvePolyline)
        samples = &static_cast<const Polyline3d&>(*surface->profile);
    const Vector3d frameX{frame.R[0], frame.R[1], frame.R[2]};
    const auto map = [&](const Point3d& p) {
        Point2d q;
        surface->AngleAndProfileParam(p, q.x, q.y, frame, &tolerance3d);
        if (!samples || samples->points.size() < 2) return q;
        const Point3d f = FootOnAxis(axis, p);
        q.y = kTwoPi * NearestSegmentParam(*samples,
                                           Along(f, std::sqrt(DistanceSquared(p, f)), frameX));
        return q;
    };
    // Held by reference, so that the function needs no room of its own.
    const SquareMap square = std::cref(map);
    const auto arc = circle.MakeEdge({0.0, kTwoPi});
    const vexil::detail::Lent<Edges2d> imageList;
    Edges2d& image = *imageList;
    MapEdgeToSquareBy(*arc, -1, image, tolerance3d.linear, square);
    // The frame and the map are the face's own: its boundary there is kept.
    coaxialBoundary.Get(tolerance3d, [&](Edges2d& boundary) {
        BuildEdges();
        for (size_t i = 0; i < edges.size(); ++i) {
            if (!edges[i]) continue;
            const size_t first = boundary.size();
            const int sense = EdgeSense(i);
            MapEdgeToSquareBy(*edges[i], sense, boundary, tolerance3d.linear, square);
            for (size_t k = first; k < boundary.size(); ++k) boundary[k]->id = sense;
        }
    });
    const size_t before = out.size();
    if (!image.empty() && image.front()->GetKind() == CurvePolyline) {
        auto& polyline = static_cast<Polyline2d&>(*image.front());
        const std::vector<Edge2d*>& region = coaxialBoundary.Raw();
        const bool startsInside = PointInRegionBySide(&polyline, {0.0, 0.0}, region);
        const vexil::detail::Lent<std::vector<ParamInterval>> found;
        ClipPolylineToRegion(region, polyline, startsInside, *found);
        PolylineToCircleAngles(*found, SignedAngleAbout(circle.xAxis, r, circle.normal));
        SnapToEllipticEdges(circle, *found);
        out.insert(out.end(), found->begin(), found->end());
    }
    return out.size() > before;
}

void RevolveFace::SnapToEllipticEdges(const Circle3d& circle, std::vector<ParamInterval>& angles) {
    // An elliptic edge goes into the square as samples: the ends of the
    // circle's intervals on it are off by the chords' sag. The circle meets
    // the edge's plane at no more than two angles; an end within a sample
    // step of one on the edge is moved there.
    std::vector<double> exact;
    const double step = kTwoPi / double(vexil::detail::kSquareChords);
    for (const auto& e : edges) {
        if (!e || e->GetKind() != CurveEllipse) continue;
        const auto& round = static_cast<const Round3d&>(e->GetCurve());
        const double A = circle.radius * Dot(round.normal, circle.xAxis);
        const double B = circle.radius * Dot(round.normal, circle.yAxis);
        const double D = Dot(round.normal, vexil::detail::Sub3(circle.centre, round.centre));
        const double R = std::hypot(A, B);
        if (!(R > 0.0) || std::fabs(D) > R) continue;
        const double base = std::atan2(B, A);
        const double spread = std::acos(std::clamp(-D / R, -1.0, 1.0));
        const double reach = std::fabs(round.Radius()) * step;
        for (const double theta : {base + spread, base - spread}) {
            Point3d x;
            circle.Evaluate(x, theta);
            if (vexil::detail::OnRoundEdge(*e, x, step, reach)) exact.push_back(theta);
        }
    }
    if (exact.empty()) return;
    const double reach = step;  // in the circle's angle: a sample step of the square
    for (ParamInterval& i : angles)
        for (double* end : {&i.lo, &i.hi}) {
            // The square's seam splits an interval at 0 and 2 pi exactly.
            if (*end == 0.0 || *end == kTwoPi) continue;
            for (const double theta : exact) {
                const double off = std::remainder(*end - theta, kTwoPi);
                if (std::fabs(off) < reach) {
                    *end -= off;
                    break;
                }
            }
        }
}

void RevolveFace::MapEdgeToSquare(const Edge3d& edge, int sense, Edges2d& out,
                                  const Transform3d& frame, const Tolerance* tolerance) const {
    const Tolerance& tol = tolerance ? *tolerance : tolerance3d;
    const auto square = [&](const Point3d& p) {
        Point2d q;
        surface->AngleAndProfileParam(p, q.x, q.y, frame, &tol);
        return q;
    };
    MapEdgeToSquareBy(edge, sense, out, tol.linear, std::cref(square));
}

void RevolveFace::MapEdgeToSquareBy(const Edge3d& edge, int sense, Edges2d& out, double t,
                                    const SquareMap& square) const {
    const Vector3d& a = surface->axis.direction;
    const bool boundaryEdge = sense != -1;
    const double lo = boundaryEdge ? -vexil::detail::kSquareMargin : 0.0;
    const double hi = boundaryEdge ? kTwoPi + vexil::detail::kSquareMargin : kTwoPi;
    switch (edge.GetKind()) {
        case CurveCircle: {
            const auto& arc = static_cast<const CircularArc3d&>(edge);
            const Circle3d& c = arc.circle;
            const double d = arc.endAngle - arc.startAngle;
            const bool full = std::fabs(d - kTwoPi) < kDirectionBand;
            Point3d start;
            edge.Evaluate(start, arc.startAngle);
            Point2d q = square(start);
            const double l = Dot(c.normal, a);
            if (std::fabs(std::fabs(l) - 1.0) < kDirectionBand) {
                // A parallel: along the angle.
                const double sigma = l > 0.0 ? 1.0 : -1.0;
                if (boundaryEdge && (std::fabs(q.y) < t || std::fabs(q.y - kTwoPi) < t))
                    q.y = (sigma > 0 ? sense == 0 : sense == 1) ? 0.0 : kTwoPi;
                if (full) {
                    auto& p = *vexil::detail::NewSquarePiece(out);
                    p.points = {{lo, q.y}, {hi, q.y}};
                    if (sigma < 0) p.Reverse();
                } else {
                    vexil::detail::SquareRun(q.x, sigma * d, q.y, true, out);
                }
                return;
            }
            // A meridian arc: along the profile parameter, forwards where it
            // turns as the profile circle does.
            const auto turnSign = [&](const Point3d& centre, const Vector3d& normal) {
                Vector3d radial = vexil::detail::Sub3(centre, FootOnAxis(surface->axis, centre));
                Vector3d along;
                Cross(a, radial, along);
                return Dot(normal, along) > 0.0 ? 1.0 : -1.0;
            };
            const Curve3d& profile = *surface->profile;
            double sigma = -turnSign(c.centre, c.normal);
            if (profile.GetKind() == CurveCircle) {
                const auto& pc = static_cast<const Circle3d&>(profile);
                sigma = turnSign(c.centre, c.normal) == turnSign(pc.centre, pc.normal) ? 1.0 : -1.0;
            }
            if (boundaryEdge && (std::fabs(q.x) < t || std::fabs(q.x - kTwoPi) < t))
                q.x = (sigma > 0 ? sense == 0 : sense == 1) ? kTwoPi : 0.0;
            if (full) {
                auto& p = *vexil::detail::NewSquarePiece(out);
                p.points = {{q.x, lo}, {q.x, hi}};
                if (sigma < 0) p.Reverse();
            } else {
                vexil::detail::SquareRun(q.y, sigma * d, q.x, false, out);
            }
            return;
        }
        default: {
            // Elliptic arcs are sampled as B-spline edges are.
            std::vector<Point3d> points;
            if (vexil::detail::SquareSamples(edge, true, points))
                vexil::detail::SquarePolylinePieces(points, square, t, out);
            return;
        }
    }
}

namespace {
// An open profile's stretch spanned by the boundary fills the middle half
// of the chart's profile side; what lies beyond is pressed in before the
// square's sides, so no polyline seems to jump across them.
constexpr double kChartMiddle = 0.5 * kPi;
constexpr double kChartSpan = kPi;
constexpr double kChartEdge = 0.125 * kPi;
// A crossing this near an end of a clipped polyline's [0, 1] is that end.
constexpr double kEndBand = 1e-9;

// The least speed of the profile over its range (at 0 for a line's), sampled.
double LeastProfileSpeed(const Curve3d& profile, const vexil::detail::MeridianProfile& m) {
    constexpr int kSpeedSamples = 32;
    const bool bounded = m.Hi() > m.Lo();
    double least = HUGE_VAL;
    for (int k = 0; k <= (bounded ? kSpeedSamples : 0); ++k) {
        Vector3d d;
        profile.Derivatives(bounded ? m.Lo() + (m.Hi() - m.Lo()) * k / kSpeedSamples : 0.0, nullptr,
                            &d, nullptr);
        least = std::min(least, std::sqrt(Dot(d, d)));
    }
    return least;
}
}  // namespace

const vexil::detail::MeridianProfile* RevolveFace::Picture() {
    if (!picture && surface && surface->profile)
        picture = std::make_unique<vexil::detail::MeridianProfile>(*surface);
    return picture && picture->Valid() ? picture.get() : nullptr;
}

bool RevolveFace::OnBoundedSurface(const Circle3d& circle) {
    // The field and the square both run an open profile on past its ends;
    // a circle out there lies on no part of the face.
    const vexil::detail::MeridianProfile* m = Picture();
    if (!m || m->Periodic() || !(m->Hi() > m->Lo()) || m->Samples().empty()) return true;
    Point3d p;
    circle.Evaluate(p, 0.0);
    double rho, h;
    m->Meridian(p, rho, h);
    const double t = m->Nearest(rho, h).t;
    if (t >= m->Lo() && t <= m->Hi()) return true;
    const auto& end = t < m->Lo() ? m->Samples().front() : m->Samples().back();
    return std::hypot(rho - end.rho, h - end.h) <= tolerance3d.linear;
}

bool RevolveFace::PrepareChart() {
    if (chartTried) return chartReady;
    chartTried = true;
    if (!Picture()) return false;
    BuildEdges();
    if (!picture->Periodic()) {
        // The profile parameters the boundary spans.
        double lo = HUGE_VAL, hi = -HUGE_VAL;
        for (const auto& e : edges) {
            if (!e) continue;
            std::vector<Point3d> points;
            if (e->GetKind() == CurveCircle) {
                for (const double u :
                     {e->StartParam(), 0.5 * (e->StartParam() + e->EndParam()), e->EndParam()}) {
                    Point3d p;
                    e->Evaluate(p, u);
                    points.push_back(p);
                }
            } else {
                vexil::detail::SquareSamples(*e, true, points);
            }
            for (const Point3d& p : points) {
                double rho, h;
                picture->Meridian(p, rho, h);
                const double t = picture->Nearest(rho, h).t;
                if (!std::isfinite(t)) continue;
                lo = std::min(lo, t);
                hi = std::max(hi, t);
            }
        }
        if (!(hi >= lo)) return false;
        double span = hi - lo;
        if (!(span > 0.0))
            span = picture->Hi() > picture->Lo() ? picture->Hi() - picture->Lo() : 1.0;
        chartStart = lo;
        chartScale = kChartSpan / span;
    }
    const SquareMap square = [this](const Point3d& p) { return ChartPoint(p); };
    for (size_t i = 0; i < edges.size(); ++i) {
        if (!edges[i]) continue;
        const size_t first = chartBoundary.size();
        const int sense = EdgeSense(i);
        MapEdgeToSquareBy(*edges[i], sense, chartBoundary, tolerance3d.linear, square);
        for (size_t k = first; k < chartBoundary.size(); ++k) chartBoundary[k]->id = sense;
    }
    chartRegion = RawPieces(chartBoundary);
    chartLeastSpeed = LeastProfileSpeed(*surface->profile, *picture);
    chartReady = !chartBoundary.empty();
    return chartReady;
}

Point2d RevolveFace::ChartPoint(const Point3d& p) {
    double rho, h;
    picture->Meridian(p, rho, h);
    const double t = picture->Nearest(rho, h).t;
    if (picture->Periodic()) return {picture->Angle(p), t};
    const double phi = kChartMiddle + chartScale * (t - chartStart);
    return {picture->Angle(p), std::clamp(phi, kChartEdge, kTwoPi - kChartEdge)};
}

bool RevolveFace::ContainsPoint(const Point3d& p) {
    if (record->boundaryEdges.empty()) return true;
    if (!PrepareChart()) return false;
    return PointInRegionBySide(nullptr, ChartPoint(p), chartRegion);
}

namespace {
// Cuts a polyline's chords along themselves where their runs in the chart
// pass near the region's boundary and stray from the chords' images by more
// than the bend (CutChord, the revolution's chart its chart).
struct RevolveChordCutter {
    const std::function<Point2d(const Point3d&)>& chart;
    const vexil::detail::MeridianProfile& picture;
    const Curve3d& profile;
    const std::vector<Edge2d*>& region;
    // The profile parameter t of the chart's v: t = tAtZero + v / vPerT.
    double tAtZero, vPerT;
    bool periodic;
    // The least speed of the profile parameter over its range.
    double leastSpeed;
    double tol;
    std::vector<Point3d>& points;
    std::vector<double>& params;

    double Rho(const Point3d& p) const {
        double rho, h;
        picture.Meridian(p, rho, h);
        return rho;
    }
    // The length on the surface of a step of v at v.
    double LengthPerV(double v) const {
        double t = tAtZero + v / vPerT;
        if (picture.Hi() > picture.Lo()) t = std::clamp(t, picture.Lo(), picture.Hi());
        Vector3d d;
        profile.Derivatives(t, nullptr, &d, nullptr);
        return std::sqrt(Dot(d, d)) / vPerT;
    }
    // Whether the box comes within a length on the surface of the boundary,
    // the parallels beside the chord from a to b taken as short as its ends'
    // less its length; the profile's speed is halved against its swing
    // between the samples of the least.
    bool Near(const Box2d& box, double reach, const Point3d& a, const Point3d& b) const {
        const double rho = std::min(Rho(a), Rho(b)) - std::sqrt(DistanceSquared(a, b));
        const double perV = 0.5 * leastSpeed / vPerT;
        return vexil::detail::NearRegion(box, rho > reach ? reach / (rho - reach) : kPi,
                                         perV * kPi > reach ? reach / perV : kPi, region);
    }
    Point2d Image(const Point3d& p, const Point2d& near) const {
        const Point2d q = chart(p);
        return {vexil::detail::Beside(q.x, near.x),
                periodic ? vexil::detail::Beside(q.y, near.y) : q.y};
    }
    double Bend(const Point3d& mid, const Point2d& qm, double du, double dv) const {
        return std::hypot(Rho(mid) * du, LengthPerV(qm.y) * dv);
    }
    // The polyline's vertices, a closed one's first repeated, with the cut
    // points between them, and each one's parameter on the polyline; false
    // when nothing was cut.
    bool CutAll(const Polyline3d& polyline) const {
        const int m = polyline.SegmentCount();
        const size_t n = polyline.points.size();
        Point2d qa = chart(polyline.points.front());
        for (int i = 0; i <= m; ++i) {
            const Point3d& a = polyline.points[size_t(i) % n];
            points.push_back(a);
            params.push_back(double(i) / m);
            if (i == m) break;
            const Point3d& b = polyline.points[size_t(i + 1) % n];
            const Point2d qb = Image(b, qa);
            vexil::detail::CutChord(*this, tol, a, qa, double(i) / m, b, qb, double(i + 1) / m, 0,
                                    points, params);
            qa = qb;
        }
        return points.size() > size_t(m) + 1;
    }
};
}  // namespace

void RevolveFace::ClipPolyline(Polyline3d& polyline, Surface3d*,
                               std::vector<ParamInterval>& inside) {
    if (record->boundaryEdges.empty()) {
        inside.push_back({0.0, 1.0});
        return;
    }
    if (!PrepareChart() || polyline.points.size() < 2) return;
    // The chart's runs between the images of a chord's ends stray from the
    // chord's own image: a rim met at a small angle is crossed far from
    // where the chord crosses it.
    const SquareMap chart = [this](const Point3d& q) { return ChartPoint(q); };
    const bool periodic = picture->Periodic();
    const vexil::detail::Lent<std::vector<Point3d>> pointList;
    std::vector<Point3d>& points = *pointList;
    const vexil::detail::Lent<std::vector<double>> params;
    const RevolveChordCutter cutter{chart,
                                    *picture,
                                    *surface->profile,
                                    chartRegion,
                                    periodic ? 0.0 : chartStart - kChartMiddle / chartScale,
                                    periodic ? 1.0 : chartScale,
                                    periodic,
                                    chartLeastSpeed,
                                    tolerance3d.linear,
                                    points,
                                    *params};
    const bool cut = cutter.CutAll(polyline);
    const vexil::detail::Lent<Edges2d> pieceList;
    Edges2d& pieces = *pieceList;
    vexil::detail::SquarePolylinePieces(points, chart, tolerance3d.linear, pieces);
    // The crossings with the boundary; both ends, where inside, open or
    // close a stretch.
    const std::vector<Edge2d*>& boundary = chartRegion;
    EventMap events;
    if (!vexil::detail::SquarePieceEvents(pieces, boundary, events)) return;
    const auto& last = static_cast<Polyline2d&>(*pieces.back());
    const bool startsInside = PointInRegionBySide(pieces.front().get(), {0, 0}, boundary);
    const bool endsInside = PointInRegionBySide(nullptr, last.points.back(), boundary);
    if (startsInside && (events.empty() || events.begin()->first > kEndBand)) events[0.0] = 3;
    if (endsInside && (events.empty() || std::prev(events.end())->first < 1.0 - kEndBand))
        events[1.0] = 3;
    const vexil::detail::Lent<std::vector<ParamInterval>> found;
    if (!events.empty()) SideEventsToIntervals(events, *found);
    if (cut) vexil::detail::IntervalsOnOriginal(Polyline3d(points, false), *params, *found);
    inside.insert(inside.end(), found->begin(), found->end());
}

namespace vexil::detail {
bool EdgeCrossesFace(InstSetFace& x, InstSetFace& y) { return ::EdgeCrossesFace(x, y); }

InstSetFace* MakeRevolveFace(Vexil_Face* record, const Transform3d* placement, const OBB* box) {
    return new RevolveFace(record, placement, box);
}
}  // namespace vexil::detail
