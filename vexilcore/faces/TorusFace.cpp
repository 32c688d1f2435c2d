#include "faces/TorusFace.h"

#include <algorithm>
#include <cmath>

#include "engine/Vexil_Edge.h"
#include "engine/Vexil_Face.h"
#include "faces/FaceFactory.h"
#include "faces/FacePlacement.h"
#include "faces/RegionClip2d.h"
#include "faces/SideEvents.h"
#include "faces/SquarePieces.h"
#include "geometry/BSplineCurve3d.h"
#include "geometry/Circle3d.h"
#include "geometry/Globals.h"
#include "geometry/Line2d.h"
#include "geometry/Line3d.h"
#include "geometry/Polyline2d.h"
#include "geometry/Polyline3d.h"
#include "geometry/Tolerance.h"
#include "intersect/LineSurface3d.h"

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kStep = 1e-7;

using Edges2d = std::vector<std::unique_ptr<Edge2d>>;

std::vector<Edge2d*> Raw(const Edges2d& edges) {
    std::vector<Edge2d*> out;
    for (const auto& e : edges)
        if (e) out.push_back(e.get());
    return out;
}
}  // namespace

TorusFace::TorusFace(Vexil_Face* r, const Transform3d* p, const OBB* b) : InstSetFace(r, p, b) {
    if (Surface3d* s = r->GetSurface(); s && s->GetType() == SurfaceTorus)
        torus = vexil::detail::PlacedTorus(*static_cast<Torus3d*>(s), p);
}

TorusFace::~TorusFace() {
    torus.worldToLocal.reset();
    torus.localToWorld.reset();
}

int TorusFace::FlippedSense(size_t i) const {
    const int s = EdgeSense(i);
    if (torus.majorRadius < 0.0) return s == 0 ? 1 : 0;
    return s;
}

void TorusFace::MapEdgeToSquare(const Edge3d& edge, int sense, Edges2d& out,
                                const Tolerance* tolerance) const {
    const double t = tolerance ? tolerance->linear : tolerance3d.linear;
    const auto square = [this](const Point3d& p, const Point3d* hint) {
        Point2d q;
        torus.AnglesOfPoint(p, q.x, q.y, hint);
        return q;
    };
    if (edge.GetKind() != CurveCircle) {
        std::vector<Point3d> points;
        if (vexil::detail::SquareSamples(edge, false, points))
            vexil::detail::SquarePolylinePieces(
                points, [&square](const Point3d& p) { return square(p, nullptr); }, t, out);
        return;
    }
    const auto& arc = static_cast<const CircularArc3d&>(edge);
    const Circle3d& c = arc.circle;
    const double sigma = arc.endAngle - arc.startAngle;
    const bool full = std::fabs(sigma - kTwoPi) < 1e-9;
    const double l = Dot(c.normal, torus.axis);
    Point3d start;
    edge.Evaluate(start, arc.startAngle);
    const double lo = sense >= 0 ? -kStep : 0.0, hi = sense >= 0 ? kTwoPi + kStep : kTwoPi;
    if (std::fabs(std::fabs(l) - 1.0) < 1e-9) {
        const double f = l > 0 ? 1.0 : -1.0;
        Point2d q = square(start, nullptr);
        if (sense >= 0 && (std::fabs(q.y) < t || std::fabs(q.y - kTwoPi) < t))
            q.y = (f > 0 ? sense == 0 : sense == 1) ? 0.0 : kTwoPi;
        if (full) {
            auto& p = *vexil::detail::NewSquarePiece(out);
            p.points = {{lo, q.y}, {hi, q.y}};
            if (f < 0) p.Reverse();
        } else {
            vexil::detail::SquareRun(q.x, f * sigma, q.y, true, out);
        }
        return;
    }
    Vector3d w, cr;
    Subtract(c.centre, torus.centre, w);
    const double f = Dot(Cross(w, c.normal, cr), torus.axis) > 0 ? -1.0 : 1.0;
    Point3d hint;
    edge.Evaluate(hint, edge.EndParam() + kPi);
    Point2d q = square(start, &hint);
    if (sense >= 0 && (std::fabs(q.x) < t || std::fabs(q.x - kTwoPi) < t))
        q.x = (f > 0 ? sense == 0 : sense == 1) ? kTwoPi : 0.0;
    if (full) {
        auto& p = *vexil::detail::NewSquarePiece(out);
        p.points = {{q.x, lo}, {q.x, hi}};
        if (f < 0) p.Reverse();
    } else {
        vexil::detail::SquareRun(q.y, f * sigma, q.x, false, out);
    }
}

void TorusFace::CloseHornSeam(Edges2d& pieces) const {
    const double R = torus.majorRadius, r = torus.minorRadius;
    if (!(tolerance3d.linear > std::fabs(R - r))) return;
    Point2d ends[2];
    Edge2d* from[2] = {nullptr, nullptr};
    int found = 0;
    for (const auto& e : pieces) {
        if (found == 2) break;
        Point2d s, en;
        e->StartPoint(s);
        e->EndPoint(en);
        if (s.y == kPi) {
            ends[found] = s, from[found++] = e.get();
        } else if (en.y == kPi) {
            ends[found] = en, from[found++] = e.get();
        }
    }
    if (found < 2) return;
    const Point2d A = ends[0], B = ends[1];
    Point2d tau;
    from[0]->TangentAt(A, tau);
    const double c = from[0]->id != 0 ? -tau.x : tau.x;
    const double b = from[0]->id != 0 ? tau.y : -tau.y;
    Edges2d added;
    const auto seg = [&](Point2d p, Point2d q) { added.push_back(std::make_unique<Segment2d>(p, q)); };
    if (b > 0) {
        if (B.x > A.x) {
            seg(A, B);
        } else {
            if (A.x < kTwoPi - kStep) seg(A, {kTwoPi + kStep, kPi});
            if (B.x > kStep) seg({-kStep, kPi}, B);
        }
    } else {
        if (A.x > B.x) {
            seg(A, B);
        } else {
            if (A.x > kStep) seg(A, {-kStep, kPi});
            if (B.x < kTwoPi - kStep) seg({kTwoPi + kStep, kPi}, B);
        }
    }
    const int id = b * tau.y - c * tau.x <= 0 ? 1 : 0;
    for (auto& e : added) {
        e->id = id;
        pieces.push_back(std::move(e));
    }
}

size_t TorusFace::MapBoundaryEdge(size_t i, int& sense, Edges2d& out) {
    const size_t first = out.size();
    sense = FlippedSense(i);
    if (edges[i]) MapEdgeToSquare(*edges[i], sense, out, &tolerance3d);
    return first;
}

void TorusFace::SidedBoundary(Edges2d& out, bool withHorn) {
    BuildEdges();
    for (size_t i = 0; i < edges.size(); ++i) {
        int s = 0;
        for (size_t k = MapBoundaryEdge(i, s, out); k < out.size(); ++k) out[k]->id = s;
    }
    if (withHorn) CloseHornSeam(out);
}

void ClipSquarePieces(const Edges2d& pieces, const std::vector<Edge2d*>& boundary,
                      std::vector<ParamInterval>& out) {
    out.clear();
    if (pieces.empty()) return;
    const bool startsInside = PointInRegionBySide(pieces.front().get(), {0, 0}, boundary);
    const auto segments = [](const Edge2d& e) {
        const auto& p = static_cast<const Polyline2d&>(e);
        if (p.points.empty()) return 0;
        return int(p.points.size()) - (p.closed ? 0 : 1);
    };
    int total = 0;
    for (const auto& p : pieces) total += segments(*p);
    const double S = double(total - int(pieces.size() - 1));
    if (S <= 0.0) return;
    EventMap events;
    double o = 0.0;
    for (const auto& piece : pieces) {
        auto& p = static_cast<Polyline2d&>(*piece);
        const int sj = segments(p);
        for (Edge2d* b : boundary) {
            std::vector<EdgeHit2d> hits;
            if (p.points.size() >= 2) p.IntersectEdge(*b, hits);
            for (EdgeHit2d& h : hits) h.param = (double(sj) / S) * h.param + o / S;
            MergeSideEvents(events, hits);
        }
        o += double(sj - 1);
    }
    if (!events.empty() && events.begin()->first < 1e-9) events.erase(events.begin());
    if (events.empty()) {
        if (startsInside) out.push_back({0.0, 1.0});
        return;
    }
    if (startsInside) {
        events[0.0] = 3;
        int seen = 0;
        for (const auto& [t, code] : events) {
            seen |= code;
            if ((seen & 1) && (seen & 2)) {
                if (events.size() % 2 == 1) events[1.0] = 3;
                break;
            }
        }
    }
    SideEventsToIntervals(events, out);
}

uint8_t TorusFace::IntersectFace(InstSetFace* other, bool reportTouching, bool edgeContact,
                                 std::vector<Edge3d*>* pieces) {
    const int kind = other->record ? other->record->GetSurfaceType() : 0;
    if (kind < 6 || kind > 9) return 0;
    return other->IntersectFace(this, reportTouching, edgeContact, pieces);
}

bool TorusFace::IsCoincident(InstSetFace* other, bool* sameOrientation) {
    if (!other->record || other->record->GetSurfaceType() != SurfaceTorus) return false;
    const auto* o = static_cast<const Torus3d*>(other->GetSurface());
    if (!o || !AreToriCoincident(&tolerance3d, torus, *o)) return false;
    if (sameOrientation) *sameOrientation = record->GetSense() == other->record->GetSense();
    return true;
}

void TorusFace::MapBoundaryTo2d(InstSetFace* frameFace, Edges2d& out) {
    if (!frameFace->record || frameFace->record->GetSurfaceType() != SurfaceTorus) return;
    torus.BuildWorldToLocal();
    BuildEdges();
    for (size_t i = 0; i < edges.size(); ++i) {
        int s = 0;
        const size_t first = MapBoundaryEdge(i, s, out);
        if (first == out.size()) continue;
        Vexil_Edge* rec = record->boundaryEdges[i];
        rec->LoadCurve();
        for (size_t k = first; k < out.size(); ++k) {
            if (s == 1) out[k]->Reverse();
            out[k]->id = 0;
            out[k]->sourceEdge = rec->curve.get();
        }
    }
    CloseHornSeam(out);
}

bool TorusFace::CastAxisRay(const Point3d& origin, int direction, std::vector<AxisRayHit>& hits) {
    const Vector3d& dir = AxisDirections[direction];
    Line3d line(origin, dir);
    LineSurface3d cut(line);
    cut.IntersectTorus(torus);
    const size_t before = hits.size();
    BuildEdges();
    for (double t : cut.parameters) {
        // Only crossings ahead of the start count.
        if (!(t > 0.0)) continue;
        const Point3d h{origin.x + t * dir.x, origin.y + t * dir.y, origin.z + t * dir.z};
        if (record->boundaryEdges.empty()) {
            hits.push_back({h, nullptr});
            continue;
        }
        int index = -1;
        if (FindEdgeThroughPoint(h, edges, index)) {
            Vexil_Edge* e = record->boundaryEdges[size_t(index)];
            if (CountsEdgeHit(dir, h, e)) hits.push_back({h, e});
            continue;
        }
        Edges2d boundary;
        SidedBoundary(boundary, false);
        Point2d uv;
        torus.AnglesOfPoint(h, uv.x, uv.y, nullptr);
        if (PointInRegionBySide(nullptr, uv, Raw(boundary))) hits.push_back({h, nullptr});
    }
    return hits.size() > before;
}

bool TorusFace::ContainsPoint(const Point3d& p) {
    if (record->boundaryEdges.empty()) return true;
    Edges2d boundary;
    SidedBoundary(boundary, true);
    Point2d uv;
    torus.AnglesOfPoint(p, uv.x, uv.y, nullptr);
    return PointInRegionBySide(nullptr, uv, Raw(boundary));
}

void TorusFace::ClipPolyline(Polyline3d& polyline, Surface3d*, std::vector<ParamInterval>& inside) {
    if (record->boundaryEdges.empty()) {
        inside.push_back({0.0, 1.0});
        return;
    }
    Edges2d pieces, boundary;
    MapEdgeToSquare(polyline, -1, pieces, &tolerance3d);
    SidedBoundary(boundary, true);
    ClipSquarePieces(pieces, Raw(boundary), inside);
}

void TorusFace::CoaxialCircleIntervals(const Circle3d& circle, std::vector<ParamInterval>& out) {
    if (record->boundaryEdges.empty()) {
        out.push_back({0.0, kTwoPi});
        return;
    }
    const Transform3d& local = torus.BuildWorldToLocal();
    auto edge = circle.MakeEdge({0.0, kTwoPi});
    Edges2d pieces, boundary;
    MapEdgeToSquare(*edge, -1, pieces, &tolerance3d);
    SidedBoundary(boundary, true);
    if (pieces.empty() || pieces.front()->GetKind() != CurvePolyline) return;
    auto& first = static_cast<Polyline2d&>(*pieces.front());
    const std::vector<Edge2d*> region = Raw(boundary);
    const bool startsInside = PointInRegionBySide(&first, {0, 0}, region);
    const size_t from = out.size();
    std::vector<ParamInterval> found;
    ClipPolylineToRegion(region, first, startsInside, found);
    out.insert(out.end(), found.begin(), found.end());
    const Vector3d xLocal{local.R[0], local.R[1], local.R[2]};
    const double b = SignedAngleAbout(circle.xAxis, xLocal, circle.normal);
    const size_t n = out.size();
    for (size_t i = from; i < n; ++i) {
        double t0 = kTwoPi * out[i].lo + b, t1 = kTwoPi * out[i].hi + b;
        if (t0 >= 6.283185297179586) {
            t0 -= kTwoPi;
            t1 -= kTwoPi;
        } else if (t1 > 6.283185317179586) {
            const double e = t1 - kTwoPi;
            out.push_back({std::min(0.0, e), std::max(0.0, e)});
            t1 = kTwoPi;
        }
        out[i] = {t0, t1};
    }
}

std::unique_ptr<Curve2d> TorusFace::MapCurveTo2d(const Curve3d& curve, bool, const void*,
                                                 const void*, double& paramScale,
                                                 double& paramOffset) {
    // Only a circle runs straight in the square.
    if (curve.GetKind() != CurveCircle) return nullptr;
    const auto& c = static_cast<const Circle3d&>(curve);
    Point3d start;
    c.Evaluate(start, 0.0);
    Point2d uv;
    torus.ParamsOfPoint(start, uv.x, uv.y);
    const double l = Dot(c.normal, torus.axis);
    Point2d d;
    if (std::fabs(std::fabs(l) - 1.0) < 1e-9) {
        d = {l > 0 ? 1.0 : -1.0, 0.0};
    } else {
        Vector3d w, cr;
        Subtract(c.centre, torus.centre, w);
        d = {0.0, Dot(Cross(w, c.normal, cr), torus.axis) > 0 ? -1.0 : 1.0};
    }
    auto line = std::make_unique<Line2d>();
    line->origin = uv;
    line->direction = d;
    paramScale = 1.0;
    paramOffset = 0.0;
    return line;
}

void TorusFace::MapEdgeToFrame2d(const Edge3d& edge, const void*, const Point3d&, const Vector3d&,
                                 double, Edges2d& out) {
    MapEdgeToSquare(edge, -1, out, &tolerance3d);
}

namespace vexil::detail {
InstSetFace* MakeTorusFace(Vexil_Face* record, const Transform3d* placement, const OBB* box) {
    return new TorusFace(record, placement, box);
}
}  // namespace vexil::detail
