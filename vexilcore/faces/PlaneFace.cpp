#include "faces/PlaneFace.h"

#include <algorithm>
#include <cmath>

#include "engine/Triangle3d.h"
#include "engine/Vexil_Edge.h"
#include "engine/Vexil_Face.h"
#include "faces/CylinderUnwrap.h"
#include "faces/ExtrudeFace.h"
#include "faces/FaceFactory.h"
#include "faces/FacePlacement.h"
#include "faces/RegionClip2d.h"
#include "faces/RegionOverlap2d.h"
#include "faces/SideEvents.h"
#include "geometry/BSplineCurve2d.h"
#include "geometry/BSplineCurve3d.h"
#include "geometry/Circle2d.h"
#include "geometry/Circle3d.h"
#include "geometry/Cylinder3d.h"
#include "geometry/Ellipse2d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/ExtrudeSurf3d.h"
#include "geometry/Globals.h"
#include "geometry/GoldenSection.h"
#include "geometry/Line2d.h"
#include "geometry/Line3d.h"
#include "geometry/Polyline2d.h"
#include "geometry/Polyline3d.h"
#include "geometry/SideCode.h"
#include "geometry/Tolerance.h"
#include "intersect/CurveCurveIntersector.h"
#include "intersect/IntsPlane3d.h"

namespace {
constexpr double kTwoPi = 6.283185307179586;

Point2d Flat(const Transform3d& t, const Point3d& p) {
    Point3d q;
    t.ApplyToPoint(q, p);
    return {q.x, q.y};
}
Point2d FlatDirection(const Transform3d& t, const Vector3d& v) {
    Vector3d w;
    t.ApplyToVector(w, v);
    Point2d d{w.x, w.y};
    const double l = std::sqrt(d.x * d.x + d.y * d.y);
    if (l <= 1e-9) return {0.0, 0.0};
    return {d.x / l, d.y / l};
}

using Edges2d = std::vector<std::unique_ptr<Edge2d>>;
std::vector<Edge2d*> Raw(const Edges2d& edges) {
    std::vector<Edge2d*> out;
    out.reserve(edges.size());
    for (const auto& e : edges)
        if (e) out.push_back(e.get());
    return out;
}

void MapAll(const std::vector<std::unique_ptr<Edge3d>>& edges, const Transform3d& t, Edges2d& out) {
    for (const auto& e : edges) {
        if (!e) continue;
        if (auto m = MapEdgeTo2d(*e, t)) out.push_back(std::move(m));
    }
}
}  // namespace

std::unique_ptr<Edge2d> MapEdgeTo2d(const Edge3d& edge, const Transform3d& t) {
    switch (edge.GetKind()) {
        case CurveLine: {
            const auto& s = static_cast<const Segment3d&>(edge);
            auto out = std::make_unique<Segment2d>();
            out->line.origin = Flat(t, s.line.origin);
            out->line.direction = FlatDirection(t, s.line.direction);
            out->halfLength = s.halfLength;
            return out;
        }
        case CurveCircle: {
            const auto& a = static_cast<const CircularArc3d&>(edge);
            auto out = std::make_unique<CircularArc2d>();
            out->circle.centre = Flat(t, a.circle.centre);
            out->circle.radius = a.circle.radius;
            out->circle.xAxis = FlatDirection(t, a.circle.xAxis);
            out->circle.yAxis = FlatDirection(t, a.circle.yAxis);
            out->startAngle = a.startAngle;
            out->endAngle = a.endAngle;
            return out;
        }
        case CurveEllipse: {
            const auto& a = static_cast<const EllipticArc3d&>(edge);
            auto out = std::make_unique<EllipticArc2d>();
            out->ellipse.centre = Flat(t, a.ellipse.centre);
            out->ellipse.semiMajor = a.ellipse.semiMajor;
            out->ellipse.semiMinor = a.ellipse.semiMinor;
            out->ellipse.xAxis = FlatDirection(t, a.ellipse.xAxis);
            out->ellipse.yAxis = FlatDirection(t, a.ellipse.yAxis);
            out->startAngle = a.startAngle;
            out->endAngle = a.endAngle;
            return out;
        }
        case CurveBSpline: {
            const auto& b = static_cast<const BSplineEdge3d&>(edge);
            std::vector<Point2d> points;
            points.reserve(b.curve.controlPoints.size());
            for (const Point3d& p : b.curve.controlPoints) points.push_back(Flat(t, p));
            auto out = std::make_unique<BSplineCurve2d>();
            if (!out->Init(b.curve.degree, points, b.curve.knots)) return nullptr;
            return out;
        }
        case CurvePolyline: {
            const auto& p = static_cast<const Polyline3d&>(edge.GetCurve());
            const vexil::detail::Lent<std::vector<Point2d>> pointList;
            std::vector<Point2d>& points = *pointList;
            points.reserve(p.points.size());
            for (const Point3d& q : p.points) points.push_back(Flat(t, q));
            return std::make_unique<Polyline2d>(points, p.closed);
        }
        default:
            return nullptr;
    }
}

bool ClipCircleToRegion(const Circle3d& circle, const std::vector<Edge3d*>& edges,
                        std::vector<ParamInterval>& out) {
    double columns[9];
    Transform3d local;
    local.Set(MatrixFromAxes(columns, circle.xAxis, circle.yAxis, circle.normal, true),
              circle.centre, 1.0);
    local.Invert();
    Edges2d mapped;
    for (const Edge3d* e : edges)
        if (e)
            if (auto m = MapEdgeTo2d(*e, local)) mapped.push_back(std::move(m));
    const std::vector<Edge2d*> region = Raw(mapped);
    Circle2d flat;
    flat.radius = circle.radius;
    ClipCurveToRegion(region, flat, true, out);
    const auto onBoundary = [&](const Point2d& p) {
        for (Edge2d* e : region)
            if (e->Locate(p) != -1) return true;
        return false;
    };
    if (out.empty()) {
        // No crossing: the circle is wholly in or out; ask at a point off
        // the boundary.
        Point2d p;
        flat.Evaluate(p, 0.0);
        if (onBoundary(p)) {
            flat.Evaluate(p, 0.28559933214452665);
            if (onBoundary(p)) return false;
        }
        if (PointInRegion2d(p, region, nullptr)) out.push_back({0.0, kTwoPi});
    } else {
        Point2d p;
        flat.Evaluate(p, 0.5 * (out.front().lo + out.front().hi));
        if (!PointInRegion2d(p, region, nullptr)) {
            out.clear();
            EventMap events;
            for (Edge2d* e : region) {
                const vexil::detail::Lent<std::vector<EdgeHit2d>> hits;
                flat.IntersectEdge(*e, *hits);
                MergeSideEvents(events, *hits);
            }
            if (!events.empty()) SideEventsToIntervals(events, out);
        }
    }
    return !out.empty();
}

namespace {
// Samples of an exact rim per control point, where a point's nearest
// parameter is bracketed before the golden sections close on it.
constexpr int kRimSamplesPerControl = 64;
constexpr int kRimGoldenSteps = 60;
// The exact rim decides for points closer to it than this share of the
// nearest chord: the chords' sag lies far inside it.
constexpr double kRimReach = 0.25;
// A band's direction along the plane's normal.
constexpr double kRimParallel = 1e-9;
// Newton steps that move a chord's crossing onto the exact rim, and how
// near it (a share of the tolerance) they must come.
constexpr int kRimCrossingSteps = 12;
constexpr double kRimCrossingClose = 1e-3;
// Halvings that close on the ends of a curve's dip across the exact rim.
constexpr int kRimDipHalvings = 50;

// The band beside the plane face along its edge: the other face of the
// edge record.
Vexil_Face* OtherFaceOf(const Vexil_Edge& edge, const Vexil_Face* face) {
    return edge.face1 == face ? edge.face2 : edge.face1;
}

// The ends of the polyline's segment nearest to p; false for no segment.
bool NearestChord(const Polyline3d& poly, const Point3d& p, Point3d& a, Point3d& b) {
    double best = -1.0;
    const size_t n = poly.points.size();
    for (size_t k = 0; k + 1 < n; ++k) {
        Vector3d ab, ap, foot;
        Subtract(poly.points[k + 1], poly.points[k], ab);
        Subtract(p, poly.points[k], ap);
        const double len2 = Dot(ab, ab);
        const double f = len2 > 0.0 ? std::clamp(Dot(ap, ab) / len2, 0.0, 1.0) : 0.0;
        Subtract(ap, Scale(f, ab, foot), foot);
        const double d = Dot(foot, foot);
        if (best < 0.0 || d < best) {
            best = d;
            a = poly.points[k];
            b = poly.points[k + 1];
        }
    }
    return best >= 0.0;
}

// Makes [lo, hi] of the sorted list all in or all out.
void SetStretch(std::vector<ParamInterval>& list, double lo, double hi, bool in) {
    std::vector<ParamInterval> out;
    for (const ParamInterval& i : list) {
        if (i.hi <= lo || i.lo >= hi) {
            out.push_back(i);
            continue;
        }
        if (i.lo < lo) out.push_back({i.lo, lo});
        if (i.hi > hi) out.push_back({hi, i.hi});
    }
    if (in) out.push_back({lo, hi});
    std::sort(out.begin(), out.end(),
              [](const ParamInterval& x, const ParamInterval& y) { return x.lo < y.lo; });
    list.clear();
    for (const ParamInterval& i : out) {
        if (!list.empty() && i.lo <= list.back().hi)
            list.back().hi = std::max(list.back().hi, i.hi);
        else
            list.push_back(i);
    }
}

bool InList(const std::vector<ParamInterval>& list, double t) {
    return std::any_of(list.begin(), list.end(),
                       [t](const ParamInterval& i) { return i.lo <= t && t <= i.hi; });
}
}  // namespace

// A band's profile moved into the cap plane, with samples that bracket the
// nearest parameter of a point; the edge it follows, and that edge's sense.
struct PlaneFace::ExactRim {
    size_t edge = 0;
    int sense = 0;
    std::unique_ptr<Curve3d> curve;
    std::vector<double> params;
    std::vector<Point3d> points;

    // The parameter of the curve's point nearest to p. A closed profile's
    // first and last samples are one point: a tie between them brackets
    // both ends, as p may lie on either side of the seam.
    double NearestParam(const Point3d& p) const {
        size_t first = 0, last = 0;
        for (size_t i = 1; i < points.size(); ++i) {
            const double d = DistanceSquared(points[i], p);
            if (d < DistanceSquared(points[first], p)) first = i;
            if (d <= DistanceSquared(points[last], p)) last = i;
        }
        const auto f = [this, &p](double t) {
            Point3d q;
            return DistanceSquared(curve->Evaluate(q, t), p);
        };
        double best = HUGE_VAL, at = params[first];
        for (const size_t k : {first, last}) {
            const double lo = params[k > 0 ? k - 1 : 0];
            const double hi = params[std::min(k + 1, params.size() - 1)];
            const vexil::detail::GoldenBracket s = vexil::detail::GoldenSections(
                f, lo, hi, std::less_equal<double>(), kRimGoldenSteps);
            const double t = s.f1 <= s.f2 ? s.x1 : s.x2;
            if (const double d = std::min(s.f1, s.f2); d < best) best = d, at = t;
            if (last == first) break;
        }
        return at;
    }

    // How far p lies across the rim in the plane of normal n, signed by
    // the side of the curve's own sense, and that side's direction; false
    // where the rim has no tangent.
    bool Gap(const Point3d& p, const Vector3d& n, double& gap, Vector3d& across) const {
        Point3d c;
        Vector3d tangent, off;
        curve->Derivatives(NearestParam(p), &c, &tangent, nullptr);
        Cross(n, tangent, across);
        if (Normalize(across) == 0.0) return false;
        gap = Dot(Subtract(p, c, off), across);
        return true;
    }

    // The curve's parameter where it crosses the rim exactly, from t
    // where it crosses the chords: Newton steps on its signed distance
    // across the rim in the plane of normal n. False where they do not
    // settle within reach of the start.
    bool Crossing(const Curve3d& crossing, const Vector3d& n, double tol, double reach,
                  double& t) const {
        Point3d start;
        crossing.Evaluate(start, t);
        double u = t;
        for (int k = 0; k < kRimCrossingSteps; ++k) {
            Point3d p;
            Vector3d speed, across;
            double gap = 0.0;
            if (!crossing.Derivatives(u, &p, &speed, nullptr) || !Gap(p, n, gap, across))
                return false;
            if (std::fabs(gap) <= kRimCrossingClose * tol) {
                if (!(std::sqrt(DistanceSquared(p, start)) <= reach)) return false;
                t = u;
                return true;
            }
            const double slope = Dot(speed, across);
            if (!(std::fabs(slope) > 0.0)) return false;
            u -= gap / slope;
            if (!std::isfinite(u)) return false;
        }
        return false;
    }

    // The stretch [lo, hi] of the closed curve that dips across the rim
    // into the sliver beside the chord ab and comes back without crossing
    // the chord: about where the curve runs nearest to the chord's middle,
    // its deepest point towards the chord, then the two ends by halving.
    // False where the curve does not pass by the chord or stays beyond
    // the rim.
    bool Dip(const Curve3d& crossing, const Vector3d& n, double tol, const Point3d& a,
             const Point3d& b, double& lo, double& hi) const {
        Point3d m, p;
        Vector3d across, speed;
        Add(a, b, m);
        Scale(0.5, m, m);
        const double chord = std::sqrt(DistanceSquared(a, b));
        const double t0 = crossing.ParamOfPoint(m);
        double sag = 0.0;
        if (!crossing.Derivatives(t0, &p, &speed, nullptr) ||
            !(std::sqrt(DistanceSquared(p, m)) <= 0.5 * chord) || !Gap(m, n, sag, across))
            return false;
        // Positive on the far side of the rim from the chord.
        const double sign = sag < 0.0 ? 1.0 : -1.0;
        const auto f = [&](double t) {
            Point3d q;
            double g = 0.0;
            return Gap(crossing.Evaluate(q, t), n, g, across) ? sign * g : HUGE_VAL;
        };
        const double w = chord / std::max(Length(speed), 1e-300);
        const double t1 = t0 - w, t2 = t0 + w;
        const vexil::detail::GoldenBracket s =
            vexil::detail::GoldenSections(f, t1, t2, std::less_equal<double>(), kRimGoldenSteps);
        const double tm = s.f1 <= s.f2 ? s.x1 : s.x2;
        if (!(std::min(s.f1, s.f2) < -kRimCrossingClose * tol) || !(f(t1) > 0.0) || !(f(t2) > 0.0))
            return false;
        const auto root = [&](double out, double in) {
            for (int k = 0; k < kRimDipHalvings; ++k) {
                const double c = 0.5 * (out + in);
                (f(c) > 0.0 ? out : in) = c;
            }
            return 0.5 * (out + in);
        };
        lo = root(t1, tm);
        hi = root(t2, tm);
        return true;
    }
};

PlaneFace::PlaneFace(Vexil_Face* r, const Transform3d* p, const OBB* b) : InstSetFace(r, p, b) {
    if (Surface3d* s = r->GetSurface(); s && s->GetType() == SurfacePlane)
        plane = vexil::detail::PlacedPlane(*static_cast<Plane3d*>(s), p);
}

PlaneFace::~PlaneFace() = default;

Transform3d PlaneFace::Frame() const {
    Vector3d u, v;
    PerpendicularFrame(plane.normal, u, v);
    double rows[9];
    Transform3d f;
    f.SetRotation(MatrixFromAxes(rows, u, v, plane.normal, false));
    return f;
}

uint8_t PlaneFace::IntersectFace(InstSetFace* other, bool reportTouching, bool edgeContact,
                                 std::vector<Edge3d*>* pieces) {
    const int kind = other->record ? other->record->GetSurfaceType() : 0;
    if (kind == SurfacePlane || kind == SurfaceCylinder || kind < 1 || kind > 9) return 0;
    return other->IntersectFace(this, reportTouching, edgeContact, pieces);
}

bool PlaneFace::IsCoincident(InstSetFace* other, bool* sameOrientation) {
    if (!other->record || other->record->GetSurfaceType() != SurfacePlane) return false;
    const auto* o = static_cast<const Plane3d*>(other->GetSurface());
    if (!o) return false;
    const double c = Dot(plane.normal, o->normal);
    if (std::fabs(std::fabs(c) - 1.0) >= 1e-9) return false;
    const double mine = c > 0.0 ? plane.d : -plane.d;
    if (!(std::fabs(mine - o->d) < tolerance3d.linear)) return false;
    if (sameOrientation) {
        bool same = c > 0.0;
        if (record->GetSense() != other->record->GetSense()) same = !same;
        *sameOrientation = same;
    }
    return true;
}

void PlaneFace::MapBoundaryTo2d(InstSetFace* frameFace, std::vector<std::unique_ptr<Edge2d>>& out) {
    if (!frameFace->record || frameFace->record->GetSurfaceType() != SurfacePlane) return;
    const auto* fp = static_cast<const Plane3d*>(frameFace->GetSurface());
    if (!fp) return;
    Vector3d m = fp->normal;
    if (frameFace->record->GetSense() == 2) Negate(m, m);
    Vector3d u, v;
    PerpendicularFrame(m, u, v);
    double rows[9];
    Transform3d f;
    f.SetRotation(MatrixFromAxes(rows, u, v, m, false));
    BuildEdges();
    const bool reversedFace = record->GetSense() == 2;
    for (size_t i = 0; i < edges.size(); ++i) {
        if (!edges[i]) continue;
        auto e = MapEdgeTo2d(*edges[i], f);
        if (!e) continue;
        const int sense = EdgeSense(i);
        if ((reversedFace && sense == 0) || (!reversedFace && sense == 1)) e->Reverse();
        e->id = 0;
        Vexil_Edge* rec = record->boundaryEdges[i];
        rec->LoadCurve();
        e->sourceEdge = rec->curve.get();
        out.push_back(std::move(e));
    }
}

bool PlaneFace::MayIntersect(InstSetFace* other, bool reportTouching) {
    const int kind = other->record ? other->record->GetSurfaceType() : 0;
    if (kind == SurfacePlane) {
        const auto* o = static_cast<const Plane3d*>(other->GetSurface());
        if (!o) return true;
        if (IsCrossWithin(&tolerance3d, plane.normal, o->normal)) return false;
        if (other->box) {
            const int side = plane.ClassifyObb(*other->box);
            if (side == SidePositive || side == SideNegative) return false;
        }
        if (box) {
            const int side = o->ClassifyObb(*box);
            if (side == SidePositive || side == SideNegative) return false;
        }
        return true;
    }
    if (kind == SurfaceCylinder) return MayIntersectCylinder(other, reportTouching);
    return true;
}

bool PlaneFace::MayIntersectCylinder(InstSetFace* cylinderFace, bool reportTouching) {
    const Surface3d* s = cylinderFace->GetSurface();
    if (!s || s->GetType() != SurfaceCylinder) return true;
    const auto& cyl = static_cast<const Cylinder3d&>(*s);
    const Point3d& o = cyl.axis.origin;
    const Vector3d& a = cyl.axis.direction;
    const double r = cyl.radius;
    const double dist = plane.SignedDistance(o);
    const double k = std::fabs(Dot(plane.normal, a));
    if (k < AngularTolerance) {
        if (std::fabs(dist) > r + tolerance3d.linear) return false;
        if (!reportTouching) {
            const double outer = record->GetSense() == 2 ? -dist : dist;
            if (outer > r - tolerance3d.linear) return false;
        }
    }
    if (cylinderFace->box && plane.ClassifyObb(*cylinderFace->box) == SideBoth) return true;
    if (!box) return true;
    const int inCylinder = cyl.ClassifyObb(*box);
    if (inCylinder != SideUndetermined && inCylinder != SideBoth) return false;
    Point3d c;
    c = Point3d{double(box->center.x), double(box->center.y), double(box->center.z)};
    Vector3d w, along;
    Subtract(c, o, w);
    Point3d foot;
    Add(o, Scale(Dot(w, a), a, along), foot);
    Subtract(c, foot, w);
    if (std::fabs(w.x) < 1e-9 && std::fabs(w.y) < 1e-9 && std::fabs(w.z) < 1e-9) return true;
    Normalize(w);
    Point3d touch;
    Add(foot, Scale(r, w, along), touch);
    const Plane3d tangent(w, touch);
    return tangent.ClassifyObb(*box) != SidePositive;
}

bool PlaneFace::CastAxisRay(const Point3d& origin, int direction, std::vector<AxisRayHit>& hits) {
    const int axis = direction % 3;
    const double comps[3] = {plane.normal.x, plane.normal.y, plane.normal.z};
    const double b = direction > 2 ? -comps[axis] : comps[axis];
    if (std::fabs(b) < 1e-7) return false;
    const double t = -plane.SignedDistance(origin) / b;
    if (t <= 0.0) return false;
    Point3d q = origin;
    double* qc[3] = {&q.x, &q.y, &q.z};
    *qc[axis] += direction > 2 ? -t : t;
    BuildEdges();
    const Transform3d f = Frame();
    Edges2d mapped;
    std::vector<Vexil_Edge*> from;
    for (size_t i = 0; i < edges.size(); ++i) {
        if (!edges[i]) continue;
        if (auto m = MapEdgeTo2d(*edges[i], f)) {
            mapped.push_back(std::move(m));
            from.push_back(record->boundaryEdges[i]);
        }
    }
    const Point2d p = Flat(f, q);
    for (size_t i = 0; i < mapped.size(); ++i) {
        if (mapped[i]->Locate(p) == -1) continue;
        if (!CountsEdgeHit(AxisDirections[direction], q, from[i])) return false;
        hits.push_back({q, from[i]});
        return true;
    }
    if (!PointInRegion2d(p, Raw(mapped), nullptr)) return false;
    hits.push_back({q, nullptr});
    return true;
}

std::unique_ptr<Curve2d> PlaneFace::MapCurveTo2d(const Curve3d& curve, bool flag, const void* a,
                                                 const void* b, double& paramScale, double&) {
    if (flag || a || b) return nullptr;
    paramScale = 1.0;
    // The chart's y axis is n x (the curve's x axis); a round whose normal
    // opposes the plane's runs the other way round in it.
    const auto turn = [this](const Vector3d& normal) {
        return Dot(normal, plane.normal) < 0 ? -1.0 : 1.0;
    };
    switch (curve.GetKind()) {
        case CurveLine:
            return std::make_unique<Line2d>();
        case CurveCircle: {
            const auto& c = static_cast<const Circle3d&>(curve);
            auto out = std::make_unique<Circle2d>();
            out->radius = c.radius;
            out->yAxis = {0.0, turn(c.normal)};
            return out;
        }
        case CurveEllipse: {
            const auto& e = static_cast<const Ellipse3d&>(curve);
            auto out = std::make_unique<Ellipse2d>();
            out->semiMajor = e.semiMajor;
            out->semiMinor = e.semiMinor;
            out->yAxis = {0.0, turn(e.normal)};
            return out;
        }
        default:
            return nullptr;
    }
}

void PlaneFace::MapEdgeToFrame2d(const Edge3d& edge, const void*, const Point3d& origin,
                                 const Vector3d& direction, double,
                                 std::vector<std::unique_ptr<Edge2d>>& out) {
    Transform3d f;
    f.SetWorldToFrame(origin, direction, plane.normal);
    if (auto e = MapEdgeTo2d(edge, f)) out.push_back(std::move(e));
}

const std::vector<std::unique_ptr<PlaneFace::ExactRim>>& PlaneFace::PrepareRims() {
    if (rimsTried) return rims;
    rimsTried = true;
    BuildEdges();
    for (size_t i = 0; i < edges.size() && i < record->boundaryEdges.size(); ++i) {
        if (!edges[i] || edges[i]->GetKind() != CurvePolyline) continue;
        Vexil_Face* band = OtherFaceOf(*record->boundaryEdges[i], record);
        if (!band || band->GetSurfaceType() != SurfaceExtrusion) continue;
        const Surface3d* s = band->LoadSurface();
        if (!s || s->GetType() != SurfaceExtrusion) continue;
        const auto placed =
            vexil::detail::PlacedExtrusion(*static_cast<const ExtrudeSurf3d*>(s), placement);
        if (!placed || !placed->profile || placed->profile->GetKind() != CurveBSpline) continue;
        Vector3d d = placed->direction;
        Normalize(d);
        Plane3d q;
        const double along = Dot(d, plane.normal);
        if (std::fabs(std::fabs(along) - 1.0) >= kRimParallel ||
            !ExtrudeFace::ProfilePlane(*placed->profile, q, d))
            continue;
        Transform3d shift;
        Scale((along > 0.0 ? plane.d : -plane.d) - q.d, d, shift.t);
        auto rim = std::make_unique<ExactRim>();
        rim->edge = i;
        rim->sense = EdgeSense(i);
        rim->curve = placed->profile->Transformed(&shift);
        if (!rim->curve) continue;
        const auto& spline = static_cast<const BSplineCurve3d&>(*rim->curve);
        const int n = kRimSamplesPerControl * int(spline.controlPoints.size());
        for (int k = 0; k <= n; ++k) {
            const double t =
                spline.rangeStart + (spline.rangeEnd - spline.rangeStart) * double(k) / double(n);
            Point3d x;
            rim->params.push_back(t);
            rim->points.push_back(spline.Evaluate(x, t));
        }
        // The edge must run on the profile: its vertices lie on it.
        const auto& poly = static_cast<const Polyline3d&>(*edges[i]);
        const bool onRim =
            std::all_of(poly.points.begin(), poly.points.end(), [&](const Point3d& v) {
                Point3d x;
                return DistanceSquared(rim->curve->Evaluate(x, rim->NearestParam(v)), v) <=
                       tolerance3d.linear * tolerance3d.linear;
            });
        if (onRim) rims.push_back(std::move(rim));
    }
    return rims;
}

const Curve3d* PlaneFace::ClosedExactRim(size_t edge) {
    for (const auto& rim : PrepareRims()) {
        if (rim->edge != edge) continue;
        // Closed by its flag or by its last point back on its first.
        const auto& poly = static_cast<const Polyline3d&>(*edges[edge]);
        const bool loop =
            poly.closed ||
            (poly.points.size() > 2 && DistanceSquared(poly.points.front(), poly.points.back()) <=
                                           tolerance3d.linear * tolerance3d.linear);
        return loop ? rim->curve.get() : nullptr;
    }
    return nullptr;
}

bool PlaneFace::InsideByExactRim(const Point3d& p, double margin, bool& inside) {
    for (const auto& rim : PrepareRims()) {
        Point3d a, b;
        if (!NearestChord(static_cast<const Polyline3d&>(*edges[rim->edge]), p, a, b)) continue;
        const double t = rim->NearestParam(p);
        Point3d c;
        Vector3d tangent, chord, off, side;
        rim->curve->Derivatives(t, &c, &tangent, nullptr);
        Subtract(b, a, chord);
        if (std::sqrt(DistanceSquared(c, p)) > kRimReach * std::sqrt(Dot(chord, chord))) continue;
        // The tangent runs as the edge's vertices do; the face lies on the
        // left of the edge taken in its sense about the plane's normal.
        if (Dot(tangent, chord) < 0.0) Negate(tangent, tangent);
        if (rim->sense == 1) Negate(tangent, tangent);
        Normalize(tangent);
        Cross(tangent, Subtract(p, c, off), side);
        inside = Dot(side, plane.normal) > margin;
        return true;
    }
    return false;
}

std::unique_ptr<CurveCurveIntersector> PlaneFace::IntersectCurvePolyline(
    const Curve3d& curve, const Polyline3d& polyline) {
    auto out = InstSetFace::IntersectCurvePolyline(curve, polyline);
    // A band's sampled rim meets the curve where its chords do, off the
    // exact rim by the chords' sag over the angle of the crossing: each hit
    // is moved onto the exact rim, within a chord of where it was found.
    // A line is where another flat face meets the plane; its hits stay on
    // the chords, since a flat corner grazing the exact rim leaves a sliver
    // whose depth the two planes cannot tell and its length would count.
    if (curve.GetKind() == CurveLine) return out;
    for (const auto& rim : PrepareRims()) {
        if (static_cast<const Polyline3d*>(edges[rim->edge].get()) != &polyline) continue;
        for (size_t h = 0; h < size_t(out->count); ++h) {
            Point3d q, a, b;
            curve.Evaluate(q, out->paramsA[h]);
            if (!NearestChord(polyline, q, a, b)) continue;
            double t = out->paramsA[h];
            if (rim->Crossing(curve, plane.normal, tolerance3d.linear,
                              std::sqrt(DistanceSquared(a, b)), t))
                out->paramsA[h] = t;
        }
    }
    return out;
}

bool PlaneFace::ClassifyCurve(Curve3d& curve, Surface3d* other, std::vector<ParamInterval>& inside,
                              std::vector<ParamInterval>& boundary) {
    const bool paired = InstSetFace::ClassifyCurve(curve, other, inside, boundary);
    const int kind = curve.GetKind();
    if ((kind == CurveCircle || kind == CurveEllipse) && curve.IsPeriodic())
        AddRimDips(curve, inside);
    return paired;
}

void PlaneFace::AddRimDips(const Curve3d& curve, std::vector<ParamInterval>& inside) {
    // A curve may dip into the sliver between a chord and the exact rim and
    // back out without meeting the chord: the chords see no crossing there.
    const double period = curve.Period();
    for (const auto& rim : PrepareRims()) {
        const auto& poly = static_cast<const Polyline3d&>(*edges[rim->edge]);
        for (size_t k = 0; k + 1 < poly.points.size(); ++k) {
            double lo = 0.0, hi = 0.0;
            if (!rim->Dip(curve, plane.normal, tolerance3d.linear, poly.points[k],
                          poly.points[k + 1], lo, hi))
                continue;
            const double shift = std::floor(0.5 * (lo + hi) / period) * period;
            lo -= shift;
            hi -= shift;
            Point3d mid;
            const bool in = ContainsPoint(curve.Evaluate(mid, 0.5 * (lo + hi)));
            if (in == InList(inside, 0.5 * (lo + hi))) continue;
            SetStretch(inside, std::max(lo, 0.0), std::min(hi, period), in);
            if (lo < 0.0) SetStretch(inside, lo + period, period, in);
            if (hi > period) SetStretch(inside, 0.0, hi - period, in);
        }
    }
}

bool PlaneFace::ContainsPoint(const Point3d& p) {
    // Held off the boundary by the tolerance (the line's parameter is its
    // length).
    const double margin = 1e-9 * vexil::detail::ToleranceRatio();
    // Next to a band's sampled rim the exact profile decides: its chords
    // cut off slivers that hold or leave points the face does not.
    if (bool inside = false; InsideByExactRim(p, margin, inside)) return inside;
    Vector3d u, v;
    PerpendicularFrame(plane.normal, u, v);
    Line3d line(p, u);
    const vexil::detail::Lent<std::vector<ParamInterval>> insideList, boundaryList;
    auto &inside = *insideList, &boundary = *boundaryList;
    ClassifyCurve(line, nullptr, inside, boundary);
    for (const ParamInterval& i : inside)
        if (i.lo + margin < 0.0 && i.hi - margin > 0.0) return true;
    return false;
}

Transform3d PlaneFace::InPlaneFrame() const {
    Transform3d shift, f;
    Vector3d back;
    shift.SetTranslation(Scale(-plane.d, plane.normal, back));
    Frame().Product(f, shift);
    return f;
}

const std::vector<Edge2d*>& PlaneFace::KeptRegion() {
    keptBoundary.Get(tolerance3d, [this](Edges2d& out) {
        BuildEdges();
        MapAll(edges, InPlaneFrame(), out);
    });
    return keptBoundary.Raw();
}

void PlaneFace::ClipPolyline(Polyline3d& original, Surface3d* other,
                             std::vector<ParamInterval>& inside) {
    // A chord of a cone's section passing over a sliver of the face beside
    // a round rim leaves it out: the section is refined there first. No
    // point is put onto the rim: one put there where the section only
    // touches it reads as a crossing.
    BuildEdges();
    Polyline3d fine;
    std::vector<double> params;
    const std::vector<std::unique_ptr<Edge3d>> none;
    const bool refined = other && other->GetType() == SurfaceCone &&
                         vexil::detail::RefineNearEdges(original, plane, other, none,
                                                        tolerance3d.linear, fine, params, &edges);
    Polyline3d& polyline = refined ? fine : original;
    const std::vector<Edge2d*>& region = KeptRegion();
    auto flat = MapEdgeTo2d(polyline, InPlaneFrame());
    if (!flat || polyline.points.empty()) return;
    auto& poly = static_cast<Polyline2d&>(*flat);
    const bool startsInside = PointInRegion2d(poly.points.front(), region, nullptr);
    ClipPolylineToRegion(region, poly, startsInside, inside);
    if (refined) vexil::detail::IntervalsOnOriginal(fine, params, inside);
}

namespace {
// A triangle lying in the face's plane: its region against the face's.
bool FlatTriangleMeetsFace(PlaneFace& face, const Point3d& v0, const Point3d& v1, const Point3d& v2,
                           bool reportTouching) {
    if (!reportTouching && face.record->openBoundary) return false;
    Vector3d outward = face.plane.normal;
    if (face.record->GetSense() == 2) Negate(outward, outward);
    Vector3d e1, e2, tn;
    Subtract(v1, v0, e1);
    Subtract(v2, v1, e2);
    Cross(e1, e2, tn);
    const bool same = Dot(tn, outward) > 0.0;
    if (!same && !reportTouching) return false;
    Edges2d faceEdges;
    face.MapBoundaryTo2d(&face, faceEdges);
    Vector3d u, v;
    PerpendicularFrame(outward, u, v);
    double rows[9];
    Transform3d f;
    f.SetRotation(MatrixFromAxes(rows, u, v, outward, false));
    Point2d p[3] = {Flat(f, v0), Flat(f, v1), Flat(f, v2)};
    if (!same) std::swap(p[1], p[2]);
    Edges2d tri;
    for (int k = 0; k < 3; ++k) tri.push_back(std::make_unique<Segment2d>(p[k], p[(k + 1) % 3]));
    return RegionsOverlap2d(Raw(tri), Raw(faceEdges), reportTouching);
}

int ClassifyEdgeAgainst(const Plane3d& plane, Edge3d& e) {
    switch (e.GetKind()) {
        case CurveLine: {
            Point3d ends[2];
            e.Evaluate(ends[0], e.StartParam());
            e.Evaluate(ends[1], e.EndParam());
            return plane.ClassifyPoints(ends, 2, 0.0);
        }
        case CurveCircle:
            return plane.ClassifyArc(static_cast<CircularArc3d&>(e));
        case CurveEllipse:
            return plane.ClassifyEllipticArc(static_cast<EllipticArc3d&>(e));
        case CurveBSpline: {
            const auto& c = static_cast<const BSplineEdge3d&>(e).curve.controlPoints;
            return plane.ClassifyPoints(c.data(), int(c.size()), 0.0);
        }
        case CurvePolyline: {
            const auto& p = static_cast<const Polyline3d&>(e.GetCurve()).points;
            return plane.ClassifyPoints(p.data(), int(p.size()), 1e-4);
        }
        default:
            return -1;
    }
}
}  // namespace

bool PlaneFace::TriangleIntersect(const Point3d& v0, const Point3d& v1, const Point3d& v2,
                                  bool reportTouching) {
    const double s[3] = {plane.SignedDistance(v0), plane.SignedDistance(v1),
                         plane.SignedDistance(v2)};
    // Rejected only when strictly on one side; a triangle touching from
    // either side is tested like its mirror image.
    if (s[0] > 1e-9 && s[1] > 1e-9 && s[2] > 1e-9) return false;
    if (s[0] < -1e-9 && s[1] < -1e-9 && s[2] < -1e-9) return false;
    if (record->aabb && !record->aabb->IsEmpty()) {
        Transform3d back;
        if (placement) {
            back = *placement;
            back.Invert();
        }
        AABB tb;
        for (const Point3d* v : {&v0, &v1, &v2}) {
            Point3d q;
            back.ApplyToPoint(q, *v);
            tb.Extend(Vector3f{float(q.x), float(q.y), float(q.z)});
        }
        const AABB& fb = *record->aabb;
        if (tb.min.x > fb.max.x || tb.max.x < fb.min.x || tb.min.y > fb.max.y ||
            tb.max.y < fb.min.y || tb.min.z > fb.max.z || tb.max.z < fb.min.z)
            return false;
    }
    if (std::fabs(s[0]) <= 1e-9 && std::fabs(s[1]) <= 1e-9 && std::fabs(s[2]) <= 1e-9)
        return FlatTriangleMeetsFace(*this, v0, v1, v2, reportTouching);
    IntsPlane3d cut(plane);
    if (!cut.IntersectTriangle(v0, v1, v2, reportTouching) || cut.cutSegments.empty()) return false;
    const Segment3d segment = cut.cutSegments.front();
    Plane3d triPlane;
    Triangle3d(v0, v1, v2).GetPlane(triPlane);
    BuildEdges();
    std::vector<Edge3d*> kept;
    int combined = 0;
    for (const auto& e : edges) {
        if (!e) continue;
        const int code = ClassifyEdgeAgainst(triPlane, *e);
        if (code < 0) continue;
        if (code == SideBoth || (code & SideOn)) kept.push_back(e.get());
        if (combined != SideBoth && code != SideUndetermined) {
            combined |= code;
            if ((combined & SidePositive) && (combined & SideNegative)) combined = SideBoth;
        }
    }
    if (combined != SideBoth || kept.empty()) return false;
    Transform3d f;
    f.SetWorldToFrame(segment.line, plane.normal);
    Edges2d mapped;
    for (Edge3d* e : kept)
        if (auto m = MapEdgeTo2d(*e, f)) mapped.push_back(std::move(m));
    std::vector<ParamInterval> pieces;
    ClipXAxisToRegion(Raw(mapped), pieces);
    const double h = std::fabs(segment.halfLength);
    for (const ParamInterval& i : pieces)
        if (h - 1e-8 >= i.lo && -h <= i.hi - 1e-8) return true;
    return false;
}

namespace vexil::detail {
InstSetFace* MakePlaneFace(Vexil_Face* record, const Transform3d* placement, const OBB* box) {
    return new PlaneFace(record, placement, box);
}
}  // namespace vexil::detail
