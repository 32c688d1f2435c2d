/*
 * Implements a trimmed face on one nappe of a cone by working in a flat chart, the plane across
 * the axis with the apex at its origin. Edges and curves are flattened into that chart through
 * Frame(), and polylines are clipped there against the kept boundary. Point tests instead stay in
 * space: a point is judged along the ruling from the apex through it, using the inherited curve
 * classifier. The apex has no single ruling, so ContainsPoint sends it to ApexInside, whose answer
 * is stored. The inherited polyline intersection relies on MapCurveTo2d and MapEdgeToFrame2d
 * drawing in the same frame.
 */
#include "faces/ConeFace.h"

#include "faces/CylinderUnwrap.h"

#include <cmath>

#include "engine/Vexil_Edge.h"
#include "engine/Vexil_Face.h"
#include "faces/CurveClassify.h"
#include "faces/CylinderFace.h"
#include "faces/FaceChartTools.h"
#include "faces/FaceFactory.h"
#include "faces/FacePlacement.h"
#include "faces/PlaneFace.h"
#include "faces/RegionClip2d.h"
#include "faces/RegionOverlap2d.h"
#include "geometry/Circle2d.h"
#include "geometry/Circle3d.h"
#include "geometry/Ellipse2d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/Globals.h"
#include "geometry/Line2d.h"
#include "geometry/Line3d.h"
#include "geometry/Polyline2d.h"
#include "geometry/Polyline3d.h"
#include "intersect/LineSurface3d.h"

namespace {
using namespace vexil::detail;
using Edges2d = std::vector<std::unique_ptr<Edge2d>>;




// The 2D image of a plane section of the cone: the minor axis lies across
// the axis and keeps its length, the major one shortens by |axis . normal|.
void FlatSection(const Transform3d& t, const Ellipse3d& e, const Vector3d& axis, Ellipse2d& out) {
    out.centre = ChartPoint(t, e.centre);
    out.xAxis = ChartUnit(t, e.xAxis);
    out.yAxis = ChartUnit(t, e.yAxis);
    // For a plane whose normal is 60 degrees off the axis the factor is 0.5, so a semi-major axis
    // of 4 is drawn as 2.
    out.semiMajor = e.semiMajor * std::fabs(Dot(axis, e.normal));
    out.semiMinor = e.semiMinor;
}

// A face without a record answers 0, so callers can test the kind without checking the record
// first.
int KindOf(const InstSetFace* f) { return f->record ? f->record->GetSurfaceType() : 0; }
}  // namespace

ConeFace::ConeFace(Vexil_Face* r, const Transform3d* p, const OBB* b) : InstSetFace(r, p, b) {
    // With no surface, or one of another type, the cone stays as default-constructed. Otherwise
    // the placement is applied here once, and the other methods work on the placed cone.
    if (Surface3d* s = r->GetSurface(); s && s->GetType() == SurfaceCone)
        cone = vexil::detail::PlacedCone(*static_cast<Cone3d*>(s), p);
}

ConeFace::~ConeFace() = default;

Transform3d ConeFace::Frame() const {
    Transform3d f;
    cone.WorldToLocal(f);
    return f;
}

// Pairs with kinds 5 to 9 are worked out by the other face, with this one as its argument. For the
// remaining kinds the result is 0 and pieces is left untouched.
uint8_t ConeFace::IntersectFace(InstSetFace* other, bool reportTouching, bool edgeContact,
                                std::vector<Edge3d*>* pieces) {
    const int kind = KindOf(other);
    if (kind >= 5 && kind <= 9) return other->IntersectFace(this, reportTouching, edgeContact, pieces);
    return 0;
}

bool ConeFace::IsCoincident(InstSetFace* other, bool* sameOrientation) {
    if (KindOf(other) != SurfaceCone) return false;
    // The cast is valid only because the kind was checked just above.
    const Cone3d& o = static_cast<const ConeFace&>(*other).cone;
    if (!AreConesCoincident(&tolerance3d, cone, o)) return false;
    // Written only when the cones coincide; after a false result the caller's variable still holds
    // its old value. A null pointer skips the comparison.
    if (sameOrientation) *sameOrientation = record->GetSense() == other->record->GetSense();
    return true;
}

namespace {
std::unique_ptr<Edge2d> ProjectEdge(const Edge3d& e, const Transform3d& t, const Vector3d& axis) {
    switch (e.GetKind()) {
        case CurveLine: {
            const auto& s = static_cast<const Segment3d&>(e);
            const Line3d& l = s.line;
            const double h = s.halfLength;
            // A segment is stored by its middle and half length. Flattening shortens it by an
            // amount that depends on its slope, so both ends are mapped instead of carrying the
            // half length over.
            const Point3d a{l.origin.x - h * l.direction.x, l.origin.y - h * l.direction.y,
                            l.origin.z - h * l.direction.z};
            const Point3d b{l.origin.x + h * l.direction.x, l.origin.y + h * l.direction.y,
                            l.origin.z + h * l.direction.z};
            return std::make_unique<Segment2d>(ChartPoint(t, a), ChartPoint(t, b));
        }
        case CurveEllipse: {
            const auto& a = static_cast<const EllipticArc3d&>(e);
            auto m = std::make_unique<EllipticArc2d>();
            FlatSection(t, a.ellipse, axis, m->ellipse);
            // Flattening is an affine map, so the point at a given angle on the ellipse lands at
            // the same angle on its image and the arc's limits carry over unchanged.
            m->startAngle = a.startAngle;
            m->endAngle = a.endAngle;
            return m;
        }
        default:
            // A circle on the cone lies across the axis and keeps its radius when flattened, so it
            // needs no case of its own.
            return MapEdgeTo2d(e, t);
    }
}
}  // namespace

void ConeFace::ProjectEdgesTo2d(const Transform3d& t, Edges2d& out) {
    BuildEdges();
    // Null edges and edges without an image are skipped, so positions in out need not match those
    // in edges. Directions are left as stored, whereas MapBoundaryTo2d turns them by sense.
    for (const auto& e : edges)
        if (e)
            if (auto m = ProjectEdge(*e, t, cone.axis)) out.push_back(std::move(m));
}

const std::vector<Edge2d*>& ConeFace::KeptRegion() {
    keptBoundary.Get(tolerance3d, [this](Edges2d& out) { ProjectEdgesTo2d(Frame(), out); });
    return keptBoundary.Raw();
}

void ConeFace::MapBoundaryTo2d(InstSetFace* frameFace, Edges2d& out) {
    if (KindOf(frameFace) != SurfaceCone) return;
    BuildEdges();
    vexil::detail::ReserveMore(out, edges.size());
    const Transform3d f = Frame();
    for (size_t i = 0; i < edges.size(); ++i) {
        if (!edges[i]) continue;
        auto m = ProjectEdge(*edges[i], f, cone.axis);
        if (!m) continue;
        if (EdgeSense(i) == 1) m->Reverse();
        m->id = 0;
        // edges and the record's boundaryEdges run in parallel, so the index must be that of the
        // source edge, not the position in out.
        Vexil_Edge* rec = record->boundaryEdges[i];
        rec->LoadCurve();
        // A borrowed pointer: the curve stays owned by the edge record, which has to outlive the
        // 2D edge's use of it.
        m->sourceEdge = rec->curve.get();
        out.push_back(std::move(m));
    }
}

std::unique_ptr<Curve3d> ConeFace::ProjectCurveToApexPlane(const Curve3d& c) {
    const auto move = [this](const Point3d& p) {
        // h is the height above the apex along the axis. With the apex at the origin and the axis
        // along z, (3, 4, 5) has h = 5 and moves to (3, 4, 0).
        const double h = Dot(Sub3(p, cone.apex), cone.axis);
        return Point3d{p.x - h * cone.axis.x, p.y - h * cone.axis.y, p.z - h * cone.axis.z};
    };
    switch (c.GetKind()) {
        case CurveLine: {
            const auto& l = static_cast<const Line3d&>(c);
            Point3d one;
            l.Evaluate(one, 1.0);
            const Point3d o = move(l.origin);
            Vector3d d = Sub3(move(one), o);
            // The direction is made unit again, so parameters on the image differ from those on
            // the input: one unit along a generator with a half angle of 30 degrees covers only
            // 0.5 here.
            Normalize(d);
            return std::make_unique<Line3d>(o, d);
        }
        case CurveCircle: {
            const auto& ci = static_cast<const Circle3d&>(c);
            auto out = std::make_unique<Circle3d>(ci);
            // Moving the centre alone is enough for a circle lying across the axis, whose radius
            // and axes do not change.
            out->centre = move(ci.centre);
            return out;
        }
        case CurveEllipse: {
            const auto& e = static_cast<const Ellipse3d&>(c);
            Point3d p0, p1;
            // The points at angles 0 and a quarter turn are the ends of the two semi-axes; moved,
            // they give the image's axis directions. The semi-minor length comes with the copy.
            e.Evaluate(p0, 0.0);
            e.Evaluate(p1, 1.5707963267948966);
            const Point3d centre = move(e.centre);
            Vector3d x = Sub3(move(p0), centre), y = Sub3(move(p1), centre), n;
            Normalize(x);
            Normalize(y);
            Cross(x, y, n);
            auto out = std::make_unique<Ellipse3d>(e);
            out->centre = centre;
            out->xAxis = x;
            out->yAxis = y;
            out->normal = n;
            out->semiMajor = e.semiMajor * std::fabs(Dot(cone.axis, e.normal));
            return out;
        }
        case CurvePolyline: {
            // Copied first, so that the points take room the thread kept.
            const auto& p = static_cast<const Polyline3d&>(c);
            auto out =
                std::make_unique<Polyline3d>(p.points.data(), int(p.points.size()), p.closed);
            // One point in, one point out: the segment count stays the same, so a polyline
            // parameter means the same place on the curve and on its image.
            for (size_t i = 0; i < p.points.size(); ++i) out->points[i] = move(p.points[i]);
            return out;
        }
        default:
            return nullptr;
    }
}

void ConeFace::ClipPolyline(Polyline3d& original, Surface3d* other,
                            std::vector<ParamInterval>& inside) {
    BuildEdges();
    Polyline3d fine;
    // The borrowed list must stay alive until the end, because params refers to it and is read
    // again in the last step.
    const vexil::detail::Lent<std::vector<double>> paramList;
    std::vector<double>& params = *paramList;
    const bool refined = vexil::detail::RefineNearEdges(original, cone, other, edges,
                                                        tolerance3d.linear, fine, params);
    Polyline3d& polyline = refined ? fine : original;
    auto moved = ProjectCurveToApexPlane(polyline);
    if (!moved || polyline.points.empty()) return;
    const Transform3d f = Frame();
    const std::vector<Edge2d*>& region = KeptRegion();
    auto flat = MapEdgeTo2d(static_cast<Polyline3d&>(*moved), f);
    if (!flat) return;
    auto& poly = static_cast<Polyline2d&>(*flat);
    // Where the curve starts is told by the ruling through it, on the exact
    // surface; the chart's ray test answers where the ruling leaves it open.
    const int side = RulingSide(polyline.points.front());
    bool startInside = side == 1;
    if (side < 0) {
        Point2d start;
        poly.StartPoint(start);
        startInside = PointInRegion2d(start, region, nullptr);
    }
    ClipPolylineToRegion(region, poly, startInside, inside);
    // The clip ran on the refined points, so its intervals are in that curve's parameters and have
    // to be carried back to those the caller knows.
    if (refined) vexil::detail::IntervalsOnOriginal(fine, params, inside);
}

// Walks one generator outward from the apex and looks at the first event that decides. Leaving
// there means the stretch from the apex was inside; entering means it was outside. With a lone
// leave at 5 the apex is inside; with an enter at 2 and a leave at 5 the walk stops at 2 and it is
// outside. Touches are passed over, and no deciding event means outside.
bool ConeFace::ApexInside() {
    if (apexChecked) return apexInside != 0;
    Vector3d u, v;
    PerpendicularFrame(cone.axis, u, v);
    const double k = std::tan(cone.halfAngle);
    // Stepping tan(halfAngle) sideways for each unit along the axis gives a direction on the
    // cone's surface.
    Vector3d d{cone.axis.x + k * u.x, cone.axis.y + k * u.y, cone.axis.z + k * u.z};
    Normalize(d);
    Line3d generator(cone.apex, d);
    BuildEdges();
    EventMap events;
    for (size_t i = 0; i < edges.size(); ++i) {
        if (!edges[i]) continue;
        const Edge3d* e = edges[i].get();
        // Declared outside the branch because e may point to it until AddEdgeEvents returns. A
        // two-point polyline is treated as a straight segment, as CollectEvents does.
        Segment3d chord;
        if (e->GetKind() == CurvePolyline) {
            const auto& p = static_cast<const Polyline3d&>(e->GetCurve());
            if (!p.closed && p.points.size() == 2) {
                chord.Set(p.points[0], p.points[1]);
                e = &chord;
            }
        }
        AddEdgeEvents(generator, *e, EdgeSense(i), events);
    }
    bool inside = false;
    for (const auto& [t, code] : events) {
        if (code == EventEnter || code == EventEndEnter || code == EventStartAtEnter ||
            code == EventEndAtEnter)
            break;
        if (code == EventLeave || code == EventEndLeave || code == EventStartAtLeave ||
            code == EventEndAtLeave) {
            inside = true;
            break;
        }
    }
    // Nothing here clears this flag, so the first answer is reused from then on.
    apexChecked = 1;
    apexInside = inside ? 1 : 0;
    return inside;
}

int ConeFace::RulingSide(const Point3d& p) {
    const Vector3d w = Sub3(p, cone.apex);
    const double d = Length(w);
    if (d < tolerance3d.linear) return -1;
    Vector3d dir = w;
    Normalize(dir);
    Line3d line(cone.apex, dir);
    const vexil::detail::Lent<std::vector<ParamInterval>> insideList, boundaryList;
    auto &inside = *insideList, &boundary = *boundaryList;
    // A line's walk starts in the outside state, so classifying it never asks ContainsPoint; that
    // keeps ContainsPoint, which calls this method, from recursing.
    ClassifyCurve(line, nullptr, inside, boundary);
    // Farther than the tolerance from the ends of the ruling's stretch (its
    // parameter is a length).
    const double margin = tolerance3d.linear;
    for (const ParamInterval& i : inside) {
        // The ruling starts at the apex with unit direction, so d is also p's parameter. With a
        // tolerance of 0.01 and an inside stretch from 2 to 5, d = 3 gives 1, d = 5.005 gives -1
        // and d = 6 gives 0.
        if (i.lo + margin < d && d < i.hi - margin) return 1;
        if (i.lo - margin <= d && d <= i.hi + margin) return -1;
    }
    return 0;
}

bool ConeFace::ContainsPoint(const Point3d& p) {
    // This must come first: at the apex no ruling direction can be formed and RulingSide would
    // answer -1. That same -1 near an edge counts as not contained.
    if (Length(Sub3(p, cone.apex)) < tolerance3d.linear) return ApexInside();
    return RulingSide(p) == 1;
}

bool ConeFace::IsOnBoundary(const Point3d& p) {
    return NearBoundaryEdge(*this, p, tolerance3d.linear);
}

bool ConeFace::CastAxisRay(const Point3d& p, int direction, std::vector<AxisRayHit>& hits) {
    // direction indexes the table unchecked, so the caller must pass a valid axis index.
    const Vector3d& dir = AxisDirections[direction];
    Line3d ray(p, dir);
    LineSurface3d ints(ray);
    ints.IntersectCone(cone);
    BuildEdges();
    for (double t : ints.parameters) {
        // Drops hits at or behind the origin, and a parameter that is not a number as well.
        if (!(t > 0.0)) continue;
        const Point3d q{p.x + t * dir.x, p.y + t * dir.y, p.z + t * dir.z};
        int index = -1;
        // Edges are tried before the interior because ContainsPoint rejects points close to the
        // boundary. An edge hit that CountsEdgeHit refuses is dropped, not retried as an interior
        // hit.
        if (FindEdgeThroughPoint(q, edges, index) && index >= 0) {
            Vexil_Edge* rec = record->boundaryEdges[size_t(index)];
            if (CountsEdgeHit(dir, q, rec)) hits.push_back({q, rec});
        } else if (ContainsPoint(q)) {
            hits.push_back({q, nullptr});
        }
    }
    // Judges the whole list, so hits already in it on entry also make the result true.
    return !hits.empty();
}

// paramScale turns a chart parameter back into one on the curve. The offset is never written, so
// the caller must set it beforehand, as IntersectCurvePolyline does with 0. A null result leaves
// the scale untouched too.
std::unique_ptr<Curve2d> ConeFace::MapCurveTo2d(const Curve3d& curve, bool flag, const void* a,
                                                const void* b, double& paramScale, double&) {
    if (flag || a || b) return nullptr;
    const Transform3d f = Frame();
    switch (curve.GetKind()) {
        case CurveLine: {
            const auto& l = static_cast<const Line3d&>(curve);
            // Along a generator the distance from the axis grows by sin(alpha).
            paramScale = 1.0 / std::cos(1.5707963267948966 - cone.halfAngle);
            auto out = std::make_unique<Line2d>();
            out->origin = ChartPoint(f, l.origin);
            out->direction = ChartUnit(f, l.direction);
            return out;
        }
        case CurveCircle: {
            const auto& c = static_cast<const Circle3d&>(curve);
            paramScale = 1.0;
            auto out = std::make_unique<Circle2d>();
            // The centre is not set: a circle across the axis is centred on it, and the axis falls
            // on the chart's origin.
            out->radius = c.radius;
            out->xAxis = ChartUnit(f, c.xAxis);
            out->yAxis = ChartUnit(f, c.yAxis);
            return out;
        }
        case CurveEllipse: {
            paramScale = 1.0;
            auto out = std::make_unique<Ellipse2d>();
            FlatSection(f, static_cast<const Ellipse3d&>(curve), cone.axis, *out);
            return out;
        }
        default:
            return nullptr;
    }
}

// The arguments describing the other curve are ignored because this chart is fixed by the cone
// alone. At most one piece is added, in the frame MapCurveTo2d uses, so the two images can be
// intersected directly.
void ConeFace::MapEdgeToFrame2d(const Edge3d& edge, const void*, const Point3d&, const Vector3d&,
                                double, Edges2d& out) {
    if (auto e = MapEdgeTo2d(edge, Frame())) out.push_back(std::move(e));
}

namespace vexil::detail {
// The caller receives ownership of the new face.
InstSetFace* MakeConeFace(Vexil_Face* record, const Transform3d* placement, const OBB* box) {
    return new ConeFace(record, placement, box);
}
}  // namespace vexil::detail
