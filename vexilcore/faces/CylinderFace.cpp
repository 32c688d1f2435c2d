/*
 * Answers geometric questions about a bounded face on a cylinder: whether another face can meet
 * it, where a ray hits it, whether a point lies in it and which stretches of a curve run inside
 * it. One route unrolls the surface into a strip, arc length across and axis distance along, so
 * that edges become 2D pieces and the tests are planar. The other cuts the edges with a plane and
 * reads the result along an axis-parallel line or a circle. Polyline and circle clipping collect
 * crossings as side events keyed by parameter, which SideEventsToIntervals turns into intervals.
 * Points and pieces compare only when unrolled with the same frame.
 */
#include "faces/CylinderFace.h"

#include <cmath>

#include "engine/Vexil_Edge.h"
#include "engine/Vexil_Face.h"
#include "faces/ConeFace.h"
#include "faces/EdgeContact.h"
#include "faces/FaceFactory.h"
#include "faces/FaceChartTools.h"
#include "faces/FacePlacement.h"
#include "faces/RegionOverlap2d.h"
#include "faces/SideEvents.h"
#include "geometry/Circle3d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/Globals.h"
#include "geometry/Line2d.h"
#include "geometry/Plane3d.h"
#include "geometry/Polyline2d.h"
#include "geometry/Polyline3d.h"
#include "geometry/SideCode.h"
#include "geometry/ThreadMemory.h"
#include "intersect/LineSurface3d.h"

namespace {
using namespace vexil::detail;
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

using Edges2d = std::vector<std::unique_ptr<Edge2d>>;



// A face without a record gives 0, which the switches and kind checks below treat as a kind they
// do not serve.
int KindOf(const InstSetFace* f) { return f->record ? f->record->GetSurfaceType() : 0; }

// Box corners against the plane touching the cylinder (axis, radius) on the
// side of the box centre: whether every corner lies strictly beyond it.
bool BoxBeyondTangentPlane(const OBB& box, const Line3d& axis, double r, bool& onAxis) {
    const Point3d c{double(box.center.x), double(box.center.y), double(box.center.z)};
    const Vector3d w = Sub3(c, axis.origin);
    const double l = Dot(w, axis.direction);
    const Point3d f{axis.origin.x + l * axis.direction.x, axis.origin.y + l * axis.direction.y,
                    axis.origin.z + l * axis.direction.z};
    // The vector from the axis to the box centre picks the tangent plane. With the centre on the
    // axis there is no such direction, so onAxis is reported and the false result then says
    // nothing about the box.
    Vector3d v = Sub3(c, f);
    onAxis = std::fabs(v.x) < 1e-9 && std::fabs(v.y) < 1e-9 && std::fabs(v.z) < 1e-9;
    if (onAxis) return false;
    Normalize(v);
    const Point3d Q{f.x + r * v.x, f.y + r * v.y, f.z + r * v.z};
    const double vq = Dot(v, Q);
    Point3d corners[8];
    OBB::GetCorners(box, corners);
    int codes = 0;
    for (const Point3d& k : corners) {
        const double s = Dot(v, k) - vq;
        // Bit 1 marks a corner beyond the plane, bit 2 one on the axis side, 16 one within 1e-6 of
        // it. With radius 5 and corners 8 and 12 out along v, the offsets are 3 and 7 and the
        // codes stay 1. A corner at 4 adds bit 2, and a mixed box ends the loop early.
        codes |= s < -1e-6 ? 2 : (s > 1e-6 ? 1 : 16);
        if ((codes & 3) == 3) break;
    }
    // Equality rather than a bit test: a single corner resting on the plane adds 16 and makes the
    // answer false.
    return codes == 1;
}

// Whether the axis line's intervals hold its origin farther than the
// tolerance from their ends (the line's parameter is a length).
bool HoldsZero(const std::vector<ParamInterval>& intervals, double margin) {
    for (const ParamInterval& i : intervals)
        if (i.lo + margin < 0.0 && i.hi - margin > 0.0) return true;
    return false;
}
}  // namespace

// The record must not be null, as its surface is read here. The cylinder is filled, with the
// placement applied, only when that surface is a cylinder; otherwise the member keeps its default
// state.
CylinderFace::CylinderFace(Vexil_Face* r, const Transform3d* p, const OBB* b)
    : InstSetFace(r, p, b) {
    if (Surface3d* s = r->GetSurface(); s && s->GetType() == SurfaceCylinder)
        cylinder = vexil::detail::PlacedCylinder(*static_cast<Cylinder3d*>(s), p);
}

CylinderFace::~CylinderFace() = default;

uint8_t CylinderFace::IntersectFace(InstSetFace* other, bool reportTouching, bool edgeContact,
                                    std::vector<Edge3d*>* pieces) {
    const int kind = KindOf(other);
    // Planes, other cylinders and kinds outside 1 to 9 end here with 0 and leave pieces untouched.
    // For the remaining kinds the other face does the work with this one as its argument.
    if (kind == SurfacePlane || kind == SurfaceCylinder || kind < 1 || kind > 9) return 0;
    return other->IntersectFace(this, reportTouching, edgeContact, pieces);
}

bool CylinderFace::IsCoincident(InstSetFace* other, bool* sameOrientation) {
    if (KindOf(other) != SurfaceCylinder) return false;
    const auto& o = static_cast<const CylinderFace&>(*other).cylinder;
    // The radii must differ by strictly less than the linear tolerance, and the axes must then
    // coincide as lines. sameOrientation is written only when the faces do coincide, so a caller
    // must not read it after false.
    if (!(tolerance3d.linear > std::fabs(cylinder.radius - o.radius))) return false;
    if (!AreLinesCoincident(&tolerance3d, cylinder.axis, o.axis)) return false;
    // The outward normal does not depend on the axis direction: senses alone.
    if (sameOrientation) *sameOrientation = record->GetSense() == other->record->GetSense();
    return true;
}

bool CylinderFace::UnwrapEdge(const Edge3d& edge, const Transform3d& frame, Edges2d& out) {
    // The list is emptied first, so a caller gathering several edges needs a scratch list and has
    // to move the pieces out after each call, as UnwrappedBoundary does.
    out.clear();
    vexil::detail::UnwrapEdgeInStrip(edge, frame, cylinder.radius, out);
    return true;
}

void CylinderFace::UnwrapPolylineContinuous(const Polyline3d& polyline, const Transform3d& frame,
                                            double r, Polyline2d& out) {
    vexil::detail::UnwrapPolylineContinuous(cylinder, polyline, frame, r, out);
}

std::unique_ptr<Polyline2d> CylinderFace::UnwrapEllipse(const Ellipse3d& ellipse) {
    return vexil::detail::UnwrapEllipse(cylinder, ellipse);
}

// Unrolls the whole boundary and closes it along both seams, so that it can serve as a planar
// region. When from is given it runs parallel to out: the source edge for a piece of a real edge,
// null for a closing piece. Both lists should start empty, or equal indices no longer match.
void CylinderFace::UnwrappedBoundary(const Transform3d& frame, Edges2d& out,
                                     std::vector<Vexil_Edge*>* from) {
    BuildEdges();
    Edges2d pieces;
    for (size_t i = 0; i < edges.size(); ++i) {
        // Null edges are skipped but keep their slot, because the same index also selects the
        // sense and the record's boundary edge.
        if (!edges[i]) continue;
        UnwrapEdge(*edges[i], frame, pieces);
        const bool reverse = EdgeSense(i) == 1;
        for (auto& p : pieces) {
            // Pieces of an edge with sense 1 are turned round, so that they follow the direction
            // in which the face uses the edge.
            if (reverse) p->Reverse();
            p->id = 0;
            if (from) from->push_back(record->boundaryEdges[i]);
            out.push_back(std::move(p));
        }
    }
    const double r = cylinder.radius;
    // The strip runs from -pi*r to pi*r; for radius 2 the seams stand at about -6.283 and 6.283.
    // The second pass already sees the closing pieces of the first.
    for (double xs : {-kPi * r, kPi * r}) {
        Line2d seam = vexil::detail::SeamLine(xs);
        const size_t before = out.size();
        CloseAlongSeam(seam, out);
        // CloseAlongSeam does not report what it adds, so the growth of out gives the number of
        // null entries that keep from in step.
        if (from) from->resize(from->size() + (out.size() - before), nullptr);
    }
}

// Unrolls this face's boundary in a frame built from the other face's cylinder axis, so that
// pieces of both faces can share one chart. Nothing is added to out unless that face is a
// cylinder.
void CylinderFace::MapBoundaryTo2d(InstSetFace* frameFace, Edges2d& out) {
    if (KindOf(frameFace) != SurfaceCylinder) return;
    const auto& fc = static_cast<const CylinderFace&>(*frameFace).cylinder;
    Vector3d U, V;
    PerpendicularFrame(fc.axis.direction, U, V);
    double rows[9];
    Transform3d frame;
    frame.Set(MatrixFromAxes(rows, U, V, fc.axis.direction, false), fc.axis.origin, 1.0);
    std::vector<Vexil_Edge*> from;
    Edges2d pieces;
    UnwrappedBoundary(frame, pieces, &from);
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (Vexil_Edge* rec = from[i]) {
            // The curve is loaded before its pointer is taken. The piece only borrows that
            // pointer, so the edge record has to outlive it. Closing pieces have no record and get
            // no source edge here.
            rec->LoadCurve();
            pieces[i]->sourceEdge = rec->curve.get();
        }
        out.push_back(std::move(pieces[i]));
    }
}

bool CylinderFace::MayIntersect(InstSetFace* other, bool reportTouching) {
    switch (KindOf(other)) {
        case SurfacePlane: return other->MayIntersect(this, reportTouching);
        case SurfaceCylinder: return MayIntersectCylinder(other, reportTouching);
        case SurfaceCone: {
            auto& cone = static_cast<ConeFace&>(*other);
            cone.BuildEdges();
            for (const auto& e : cone.edges)
                if (e && cylinder.ClassifyEdge(*e) != SideNegative) return true;
            // Every edge inside the cylinder: only an apex of the face lying
            // outside it can still reach the surface.
            if (!cone.ApexInside()) return false;
            const double d2 = cylinder.axis.DistanceSquared(cone.cone.apex);
            // The radius is reduced by 1e-8 so that an apex lying on the surface itself counts as
            // reaching it: with radius 5 an apex 5 from the axis gives true.
            const double r = cylinder.radius - 1e-8;
            return r * r <= d2;
        }
        // Without a test for the kind the answer has to be true, since false would rule out a pair
        // that may well meet.
        default: return true;
    }
}

// Rules out pairs of cylinder faces from cheap to costly: first the unbounded cylinders by axis
// distance and radii, then the boxes. False means that no intersection is to be looked for; true
// only means that none of the tests excluded one.
bool CylinderFace::MayIntersectCylinder(InstSetFace* other, bool reportTouching) {
    const Cylinder3d& a = cylinder;
    const Cylinder3d& b = static_cast<const CylinderFace&>(*other).cylinder;
    const double rA = a.radius, rB = b.radius, t = tolerance3d.linear;
    if (std::fabs(Dot(a.axis.direction, b.axis.direction)) > CosAngularTolerance) {
        const Vector3d w = Sub3(b.axis.origin, a.axis.origin);
        const double along = Dot(w, a.axis.direction);
        const Vector3d across{w.x - along * a.axis.direction.x, w.y - along * a.axis.direction.y,
                              w.z - along * a.axis.direction.z};
        // The distance between the parallel axes, with the part along the axis removed. For radii
        // 5 and 2, a distance of 8 exceeds 7 and the cylinders are apart; a distance of 2 is less
        // than the difference 3, so one runs inside the other without contact.
        const double l = Length(across);
        if (l > rA + rB + t) return false;
        if (std::fabs(rA - rB) > l + t) return false;
        if (!reportTouching) {
            const int sA = record->GetSense(), sB = other->record->GetSense();
            // Contact from outside along one line, dropped when touching is not asked for and both
            // senses are 1.
            if (std::fabs(l - rA - rB) < t && sA == 1 && sB == 1) return false;
            // Contact from inside, such as radii 5 and 2 with axes 3 apart. The pair goes on only
            // if the clearly larger cylinder has sense 1. Equal radii on a common axis also land
            // here and are dropped, as neither radius exceeds the other by more than the
            // tolerance.
            if (std::fabs(l - std::fabs(rA - rB)) < t) {
                const bool goesOn = (rA > rB + t && sA == 1) || (rB - t > rA && sB == 1);
                if (!goesOn) return false;
            }
        }
    } else if (LineLineDistanceSquared(a.axis, b.axis) > (rA + rB + t) * (rA + rB + t)) {
        return false;
    }
    // The remaining tests need both boxes; without them the pair cannot be excluded.
    if (!box || !other->box) return true;
    const auto straddles = [](int code) { return code == SideBoth || code == SideUndetermined; };
    // A box wholly on one side of the other cylinder holds no point of that surface. An
    // undetermined code is let through, as it proves nothing.
    if (!straddles(a.ClassifyObb(*other->box))) return false;
    if (!straddles(b.ClassifyObb(*box))) return false;
    bool onAxis = false;
    // A cylinder lies entirely on the axis side of its tangent planes, so a box strictly beyond
    // one cannot meet it. This can still exclude boxes whose classification was undetermined.
    if (BoxBeyondTangentPlane(*box, b.axis, rB, onAxis)) return false;
    if (onAxis) return true;
    if (BoxBeyondTangentPlane(*other->box, a.axis, rA, onAxis)) return false;
    return true;
}

// Appends the points where an axis-parallel ray meets the face and tells whether any were added.
// Candidates come from the unbounded cylinder; each is then unrolled with the frame of the
// boundary pieces and tested there. A ray parallel to the cylinder axis gives false at once.
bool CylinderFace::CastAxisRay(const Point3d& s, int direction, std::vector<AxisRayHit>& hits) {
    const Vector3d& dir = AxisDirections[direction];
    const Vector3d& D = cylinder.axis.direction;
    if (std::fabs(1.0 - std::fabs(Dot(D, dir))) < 1e-7) return false;
    Line3d ray(s, dir);
    LineSurface3d ints(ray);
    ints.IntersectCylinder(cylinder);
    if (ints.parameters.empty()) return false;
    const double r = cylinder.radius;
    Vector3d U, V;
    PerpendicularFrame(D, U, V);
    const Point3d& O = cylinder.axis.origin;
    Transform3d frame;
    MakeUnwrapFrame(frame, {O.x + r * U.x, O.y + r * U.y, O.z + r * U.z}, cylinder);
    Edges2d pieces;
    std::vector<Vexil_Edge*> from;
    UnwrappedBoundary(frame, pieces, &from);
    // These are plain pointers into pieces, which therefore has to stay alive and unchanged while
    // region is in use.
    const std::vector<Edge2d*> region = RawPieces(pieces);
    const size_t before = hits.size();
    for (double t : ints.parameters) {
        const Point3d H{s.x + t * dir.x, s.y + t * dir.y, s.z + t * dir.z};
        Point2d h;
        UnwrapPoint(h, H, frame, r);
        bool decided = false;
        // The first piece under the point settles it. Pieces of real edges precede the closing
        // pieces, so an edge wins where both meet. A hit on an edge that CountsEdgeHit declines is
        // still decided, which keeps the interior test from adding it again.
        for (size_t i = 0; i < pieces.size() && !decided; ++i) {
            if (pieces[i]->Locate(h) == -1) continue;
            decided = true;
            if (!from[i])
                hits.push_back({H, nullptr});  // a seam closing piece: the seam is inside
            else if (CountsEdgeHit(dir, H, from[i]))
                hits.push_back({H, from[i]});
        }
        // A face without a boundary is the whole cylinder.
        if (!decided && (region.empty() || PointInRegion2d(h, region, nullptr)))
            hits.push_back({H, nullptr});
    }
    return hits.size() > before;
}

// Maps a curve to the chart and sets the factor from chart parameter to curve parameter. It serves
// only calls with flag false and both pointers null. For lines and circles only the chart
// direction is set here, and the last argument is not written. A null result leaves paramScale
// untouched.
std::unique_ptr<Curve2d> CylinderFace::MapCurveTo2d(const Curve3d& curve, bool flag, const void* a,
                                                    const void* b, double& paramScale, double&) {
    if (flag || a || b != a) return nullptr;
    const Vector3d& D = cylinder.axis.direction;
    switch (curve.GetKind()) {
        case CurveLine: {
            paramScale = 1.0;
            auto out = std::make_unique<Line2d>();
            out->direction = {0.0, Dot(static_cast<const Line3d&>(curve).direction, D) <= 0.0 ? -1.0 : 1.0};
            return out;
        }
        case CurveCircle: {
            // A circle round the axis becomes a horizontal line measured in arc length, so
            // dividing by the radius gives the angle: with radius 2, a length of 6.283 is an angle
            // of about 3.1416.
            paramScale = 1.0 / cylinder.radius;
            auto out = std::make_unique<Line2d>();
            out->direction = {Dot(static_cast<const Circle3d&>(curve).normal, D) <= 0.0 ? -1.0 : 1.0, 0.0};
            return out;
        }
        case CurveEllipse: {
            // The unrolled ellipse is a polyline whose parameter runs from 0 to 1 over the full
            // turn of the ellipse.
            paramScale = 6.283185307179586;
            return UnwrapEllipse(static_cast<const Ellipse3d&>(curve));
        }
        default:
            return nullptr;
    }
}

// Places the unrolling frame at the point t along the given ray, so the pieces are comparable only
// with others made from that same point. Earlier contents of out are lost, as UnwrapEdge clears
// it.
void CylinderFace::MapEdgeToFrame2d(const Edge3d& edge, const void*, const Point3d& origin,
                                    const Vector3d& direction, double t, Edges2d& out) {
    Transform3d frame;
    MakeUnwrapFrame(frame,
                    {origin.x + t * direction.x, origin.y + t * direction.y,
                     origin.z + t * direction.z},
                    cylinder);
    UnwrapEdge(edge, frame, out);
}

// Classifies the axis-parallel line through p and asks whether an inside interval holds parameter
// 0, which is p itself. A point within the tolerance of an interval's end counts as not contained.
// That p lies on the cylinder is not checked.
bool CylinderFace::ContainsPoint(const Point3d& p) {
    Line3d line(p, cylinder.axis.direction);
    const vexil::detail::Lent<std::vector<ParamInterval>> insideList, boundaryList;
    auto &inside = *insideList, &boundary = *boundaryList;
    ClassifyCurve(line, nullptr, inside, boundary);
    return HoldsZero(inside, tolerance3d.linear);
}

// Answers the same question from the edges alone. The plane through the axis and p cuts them, and
// the cuts divide the axis-parallel line through p. For an axis along z and p = (5,0,3) the plane
// is y = 0; edges crossed at z = 1 and z = 7 bound the interval {-2, 4}, which holds 0.
bool CylinderFace::ContainsPointByAxisLine(const Point3d& p) {
    const Vector3d& D = cylinder.axis.direction;
    Vector3d n;
    Cross(D, Sub3(p, cylinder.axis.origin), n);
    Normalize(n);
    // A point on the axis defines no single plane through the axis, so it is answered with false.
    if (std::fabs(n.x) < 1e-9 && std::fabs(n.y) < 1e-9 && std::fabs(n.z) < 1e-9) return false;
    BuildEdges();
    const vexil::detail::Lent<std::vector<Edge3d*>> rawList;
    std::vector<Edge3d*>& raw = *rawList;
    for (const auto& e : edges)
        if (e) raw.push_back(e.get());
    const Plane3d plane(n, p);
    const Line3d line(p, D);
    const vexil::detail::Lent<std::vector<ParamInterval>> intervalList;
    std::vector<ParamInterval>& intervals = *intervalList;
    LineOnPlaneIntervals(raw, plane, line, intervals);
    return HoldsZero(intervals, tolerance3d.linear);
}

bool CylinderFace::CoaxialCircleIntervals(const std::vector<Edge3d*>& given, const Circle3d& circle,
                                          std::vector<ParamInterval>& out) {
    // With no edges to cross, the whole circle is reported as one full turn.
    if (given.empty()) {
        out.assign(1, {0.0, kTwoPi});
        return true;
    }
    const Vector3d& D = cylinder.axis.direction;
    // P is the circle's point at angle 0. Whether it lies in the face is found as in
    // ContainsPointByAxisLine, from the face's own edges, while the crossings come from the given
    // ones.
    const Point3d P{circle.centre.x + circle.radius * circle.xAxis.x,
                    circle.centre.y + circle.radius * circle.xAxis.y,
                    circle.centre.z + circle.radius * circle.xAxis.z};
    Vector3d n;
    Cross(D, Sub3(P, cylinder.axis.origin), n);
    Normalize(n);
    BuildEdges();
    std::vector<Edge3d*> own;
    for (const auto& e : edges)
        if (e) own.push_back(e.get());
    std::vector<ParamInterval> along;
    LineOnPlaneIntervals(own, Plane3d(n, P), Line3d(P, D), along);
    // The helper's result is not passed on: a circle wholly outside leaves out empty and this
    // method still returns true.
    CircleIntervalsFromCrossings(given, circle, HoldsZero(along, tolerance3d.linear), out);
    return true;
}

// Cuts a circle into the stretches inside a boundary, from the edges' crossings with the circle's
// plane and the state at angle 0. It returns false only when no event remains and the start is
// outside; out is then empty.
bool CircleIntervalsFromCrossings(const std::vector<Edge3d*>& edges, const Circle3d& circle,
                                  bool startsInside, std::vector<ParamInterval>& out) {
    out.clear();
    const vexil::detail::Lent<std::vector<PlaneEdgeHit>> hitList;
    std::vector<PlaneEdgeHit>& hits = *hitList;
    Plane3d(circle.normal, circle.centre).IntersectEdges(edges, hits);
    EventMap events;
    for (const PlaneEdgeHit& hit : hits) {
        const double k = circle.ParamOfPoint(hit.point);
        const int d = hit.code;
        const auto at = events.find(k);
        if (at == events.end()) {
            events.emplace(k, d);
            continue;
        }
        // Hits at one angle, as where two edges share a vertex, are merged. One-sided hits from
        // opposite sides make a real crossing, while two from the same side only touch and cancel,
        // as do two full crossings. A full crossing joined with a one-sided hit keeps the other
        // side and is marked as on the plane.
        int& e = at->second;
        if (d == SideBoth && e == SideBoth)
            events.erase(at);
        else if (d == SideBoth)
            e = (d & ~e) | SideOn;
        else if (e == SideBoth)
            e = (e & ~d) | SideOn;
        else if (d == SideOn)
            continue;
        else if (e == SideOn)
            e = d;
        else if (((d | e) & SideBoth) == SideBoth)
            e = SideBoth;
        else
            events.erase(at);
    }
    if (events.empty()) {
        if (!startsInside) return false;
        out.push_back({0.0, kTwoPi});
        return true;
    }
    if (startsInside) {
        // The stretch through angle 0 closes past the full turn.
        const auto first = *events.begin();
        // Moving the first event one turn on makes the list begin with an entry. With crossings at
        // 1 and 5 and the start inside, the events become 5 and 7.283, giving one interval instead
        // of two pieces split at 0.
        events.erase(events.begin());
        if (events.find(first.first + kTwoPi) == events.end())
            events.emplace(first.first + kTwoPi, first.second);
    }
    SideEventsToIntervals(events, out);
    return true;
}

// Finds the parameter stretches of a polyline on the cylinder that lie inside the face. The
// polyline is refined near the edges where needed, unrolled without a break and clipped against
// the unrolled edges. An empty polyline leaves inside untouched.
void CylinderFace::ClipPolyline(Polyline3d& original, Surface3d* other,
                                std::vector<ParamInterval>& inside) {
    if (original.points.empty()) return;
    BuildEdges();
    Polyline3d fine;
    // Work lists lent by the thread: a face pair's field test classifies
    // every zero curve here.
    const vexil::detail::Lent<std::vector<double>> paramList;
    const vexil::detail::Lent<Edges2d> pieceList, oneList;
    std::vector<double>& params = *paramList;
    const bool refined = vexil::detail::RefineNearEdges(original, cylinder, other, edges,
                                                        tolerance3d.linear, fine, params);
    Polyline3d& polyline = refined ? fine : original;
    Transform3d frame;
    // Frame, flat curve and start test all use the refined polyline when there is one, so that
    // their parameters agree.
    MakeUnwrapFrame(frame, polyline.points.front(), cylinder);
    Polyline2d flat(std::vector<Point2d>{}, false);
    UnwrapPolylineContinuous(polyline, frame, cylinder.radius, flat);
    BuildEdges();
    Edges2d &pieces = *pieceList, &one = *oneList;
    for (const auto& e : edges) {
        if (!e) continue;
        UnwrapEdge(*e, frame, one);
        for (auto& p : one) pieces.push_back(std::move(p));
    }
    const bool startsInside = ContainsPointByAxisLine(polyline.points.front());
    ClipUnwrappedPolyline(flat, pieces, startsInside, inside);
    // The intervals found refer to the refined polyline and have to be carried back to the
    // parameters of the one the caller passed.
    if (refined) vexil::detail::IntervalsOnOriginal(fine, params, inside);
}

void CylinderFace::ClipUnwrappedPolyline(Polyline2d& Q, Edges2d& pieces, bool startsInside,
                                         std::vector<ParamInterval>& out) {
    EventMap events;
    // The smallest hit parameter beyond the start, or 1 if there is none; it bounds the first
    // stretch free of crossings.
    double m = 1.0;
    const auto meet = [&](Polyline2d& q) {
        for (auto& piece : pieces) {
            const vexil::detail::Lent<std::vector<EdgeHit2d>> hits;
            static_cast<Curve2d&>(q).IntersectEdge(*piece, *hits);
            for (const EdgeHit2d& h : *hits)
                if (h.param > 1e-9 && h.param < m) m = h.param;
            MergeSideEvents(events, *hits);
        }
    };
    meet(Q);
    const double width = 2.0 * kPi * cylinder.radius;
    if (const Box2d* b = Q.GetBox()) {
        double shift = 0.0;
        // The curve is unrolled continuously and may leave the strip that holds the edges, so a
        // copy moved by one full width is met as well. With radius 1, a curve from x = 2 to 4 is
        // also tried from -4.283 to -2.283. Moving it keeps the parameters, so both sets of hits
        // share one event map.
        if (b->xmax > kPi * cylinder.radius)
            shift = -width;
        else if (b->xmin < -kPi * cylinder.radius)
            shift = width;
        if (shift != 0.0) {
            Polyline2d copy(Q);
            static_cast<Edge2d&>(copy).Translate({shift, 0.0});
            meet(copy);
        }
    }
    if (events.empty()) {
        // Without a crossing the state at the start holds for the whole curve.
        if (startsInside) out.push_back({0.0, 1.0});
        return;
    }
    // When the curve starts on an edge, startsInside is not relied on. The middle of the first
    // stretch is tested instead: with the next hit at 0.4, the point at 0.2. Inside, the start
    // becomes an opening event; outside, it is dropped.
    if (events.begin()->first < 1e-9) {
        Point2d mid;
        Q.Evaluate(mid, m / 2.0);
        if (PointInRegion2d(mid, RawPieces(pieces), nullptr))
            events[0.0] = SideBoth;
        else
            events.erase(events.begin());
    } else if (startsInside) {
        events[0.0] = SideBoth;
    }
    int seen = 0;
    for (const auto& [t, code] : events) {
        seen |= code;
        if ((seen & 3) == 3) {
            // Once both sides have been seen, an odd count means the last stretch is still open at
            // the end of the curve. A start outside with one crossing at 0.3 needs an event at 1
            // to give {0.3, 1}. An event already within 1e-9 of the end is turned into the closing
            // one rather than doubled.
            if (events.size() % 2 == 1) {
                auto at = events.lower_bound(0.999999999);
                if (at != events.end() && at->first <= 1.0 + 1e-9)
                    at->second = SideBoth;
                else
                    events[1.0] = SideBoth;
            }
            break;
        }
    }
    SideEventsToIntervals(events, out);
}

// A point of the face's rim (a touch at an apex or a corner resting on it)
// lies neither inside the face nor outside it.
bool CylinderFace::IsOnBoundary(const Point3d& p) {
    return NearBoundaryEdge(*this, p, tolerance3d.linear);
}

namespace vexil::detail {
// Tells whether p lies within tol of an edge of the face. Edges of curve kinds other than the four
// tested here are passed over and cannot make the answer true.
bool NearBoundaryEdge(InstSetFace& face, const Point3d& p, double tol) {
    face.BuildEdges();
    for (const auto& e : face.edges) {
        if (!e) continue;
        const Curve3d& c = e->GetCurve();
        const int kind = c.GetKind();
        if (kind == CurveCircle || kind == CurveEllipse) {
            // The angle's slack: the tolerance as an angle on the smaller
            // axis, the distance then decides.
            const double r = kind == CurveCircle ? static_cast<const Circle3d&>(c).radius
                                                 : static_cast<const Ellipse3d&>(c).semiMinor;
            // With a tolerance of 0.01 and a smaller half axis of 2 the slack is 0.005 radians.
            // The check on r keeps a degenerate curve from dividing by zero.
            if (r > 0.0 && OnRoundEdge(*e, p, tol / r, tol)) return true;
        } else if (kind == CurveLine || kind == CurvePolyline) {
            // The point is projected to a parameter of the curve and compared with the edge's
            // point there; a distance equal to the tolerance still counts.
            if (DistanceSquared(p, EdgePointAt(*e, c.ParamOfPoint(p))) <= tol * tol) return true;
        }
    }
    return false;
}

// Returns a newly allocated face as a plain pointer, so the caller has to take ownership of it.
InstSetFace* MakeCylinderFace(Vexil_Face* record, const Transform3d* placement, const OBB* box) {
    return new CylinderFace(record, placement, box);
}
}  // namespace vexil::detail
