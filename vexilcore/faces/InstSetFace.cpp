#include "faces/InstSetFace.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/Vexil_Edge.h"
#include "engine/Vexil_Face.h"
#include "geometry/Curve2d.h"
#include "geometry/Curve3d.h"
#include "geometry/Globals.h"
#include "geometry/PointCrv3d.h"
#include "geometry/Polyline3d.h"
#include "geometry/Surface3d.h"
#include "intersect/CurveCurveIntersector.h"

InstSetFace::~InstSetFace() = default;

bool InstSetFace::MayIntersect(InstSetFace*, bool) { return true; }
Surface3d* InstSetFace::GetSurface() { return nullptr; }

bool InstSetFace::NormalAt(const Point3d& p, Vector3d& n) {
    Surface3d* surface = GetSurface();
    return surface && surface->NormalAt(p, n);
}

std::unique_ptr<Curve2d> InstSetFace::MapCurveTo2d(const Curve3d&, bool, const void*, const void*,
                                                   double&, double&) {
    return nullptr;
}

void InstSetFace::MapEdgeToFrame2d(const Edge3d&, const void*, const Point3d&, const Vector3d&,
                                   double, std::vector<std::unique_ptr<Edge2d>>&) {}

bool InstSetFace::ClassifyPoint(const Curve3d& pointCurve, std::vector<ParamInterval>& inside,
                                std::vector<ParamInterval>& boundary) {
    Point3d p;
    pointCurve.Evaluate(p, 0.0);
    if (IsOnBoundary(p))
        boundary.push_back({0.0, 1.0});
    else if (ContainsPoint(p))
        inside.push_back({0.0, 1.0});
    return true;
}

bool InstSetFace::ContainsPoint(const Point3d&) { return false; }
bool InstSetFace::IsOnBoundary(const Point3d&) { return false; }

std::unique_ptr<CurveCurveIntersector> InstSetFace::IntersectPolylines(const Polyline3d&,
                                                                       const Polyline3d&) {
    return nullptr;
}
void InstSetFace::ClipPolyline(Polyline3d&, Surface3d*, std::vector<ParamInterval>&) {}

void InstSetFace::BuildEdges() {
    if (edgesBuilt) return;
    {
        std::lock_guard<std::recursive_mutex> lock(record->faceLock);
        if (!edgesBuilt) {
            edges.reserve(record->boundaryEdges.size());
            for (Vexil_Edge* e : record->boundaryEdges) {
                // LoadCurve returns at once under the engine lock when the
                // curve is there, so reading it afterwards is ordered after
                // whichever thread built it.
                e->LoadCurve();
                edges.push_back(e->curve ? e->curve->Transformed(placement) : nullptr);
            }
        }
    }
    edgesBuilt = true;
}

int InstSetFace::EdgeSense(size_t i) const {
    return i < record->edgeSenses.size() ? int(record->edgeSenses[i]) : 0;
}

namespace {
// The engine's angular tolerance per linear one (its setTolerance).
constexpr double kAngularPerLinear = 10.0;
}  // namespace

Tolerance InstSetFace::ActiveFaceTolerance() {
    if (!HasActiveToleranceScope()) return Tolerance{kFaceLinearTolerance, kFaceAngularTolerance};
    const double linear = ActiveLinearTolerance();
    return Tolerance{linear, linear / kAngularPerLinear};
}

namespace {
// Below this |N . dir| the ray runs along the face at the hit: the nudged
// ray misses the face there.
constexpr double kGrazingCosine = 1e-7;
// A nudge component this small (relative) is taken as zero, so the second
// nudge decides; axis-aligned faces give exact zeros here.
constexpr double kNudgeTolerance = 1e-12;

Vector3d Unit(Vector3d v) {
    Normalize(v);
    return v;
}

// The edge hit is decided as if the ray were moved off the edge by eps * p1
// + eps^2 * p2, two directions across the ray fixed by the ray alone: every
// face meeting at the hit then sees the same ray, whichever way its edges
// run, so exactly the faces that this moved ray crosses count.
struct Nudge {
    Vector3d p1, p2;
    explicit Nudge(const Vector3d& dir) {
        const double a[3] = {std::fabs(dir.x), std::fabs(dir.y), std::fabs(dir.z)};
        const int k = a[1] > a[0] ? (a[2] > a[1] ? 2 : 1) : (a[2] > a[0] ? 2 : 0);
        const Vector3d e1 = AxisDirections[(k + 1) % 3], e2 = AxisDirections[(k + 2) % 3];
        Vector3d t;
        p1 = Unit(Subtract(e1, Scale(Dot(e1, dir), dir, t), p1));
        Subtract(e2, Scale(Dot(e2, dir), dir, t), p2);
        p2 = Unit(Subtract(p2, Scale(Dot(p2, p1), p1, t), p2));
    }
    // The nudge carried along the ray onto the face's tangent plane.
    static Vector3d OnPlane(const Vector3d& p, const Vector3d& dir, const Vector3d& n, double dn) {
        Vector3d t, out;
        return Subtract(p, Scale(Dot(n, p) / dn, dir, t), out);
    }
};

// Whether the nudged hit point lies on the side of w (the inward direction
// across one boundary edge).
bool OnInnerSide(const Vector3d& v1, const Vector3d& v2, const Vector3d& w) {
    const double first = Dot(v1, w);
    if (std::fabs(first) > kNudgeTolerance * std::max(1.0, Length(v1))) return first > 0.0;
    return Dot(v2, w) > 0.0;
}

// One boundary edge leaving the hit point: its direction away from the point
// and the inward direction across it, both in the tangent plane.
struct EdgeEnd {
    Vector3d away, inward;
};

Vector3d Inward(const Vector3d& n, const Vector3d& tangent, int sense) {
    Vector3d w;
    Cross(n, tangent, w);
    if (sense == 1) Negate(w, w);
    return Unit(w);
}
}  // namespace

bool InstSetFace::CountsEdgeHit(const Vector3d& dir, const Point3d& q, Vexil_Edge* edge) {
    if (!edge) return false;
    const auto& list = record->boundaryEdges;
    const auto at = std::find(list.begin(), list.end(), edge);
    const size_t index = at == list.end() ? 0 : size_t(at - list.begin());
    edge->LoadCurve();
    if (!edge->curve) return false;
    Vector3d t, n;
    edge->curve->TangentAt(q, t);
    if (!record->SurfaceNormal(q, n)) return false;
    Normalize(t);
    const double dn = Dot(n, dir);
    if (std::fabs(dn) < kGrazingCosine) return false;
    const Nudge nudge(dir);
    const Vector3d v1 = Nudge::OnPlane(nudge.p1, dir, n, dn);
    const Vector3d v2 = Nudge::OnPlane(nudge.p2, dir, n, dn);

    // At a vertex the face is the wedge between the two edges that meet
    // there, not the half plane of one of them.
    std::vector<EdgeEnd> ends;
    const double tol = tolerance3d.linear;
    const auto nearQ = [&](const Point3d& p) { return DistanceSquared(p, q) <= tol * tol; };
    const auto endsOf = [&](const Edge3d& e, int sense) {
        Point3d p;
        Vector3d tangent;
        if (nearQ(e.Evaluate(p, e.StartParam()))) {
            e.TangentAt(p, tangent);
            ends.push_back({Unit(tangent), Inward(n, Unit(tangent), sense)});
        }
        if (nearQ(e.Evaluate(p, e.EndParam()))) {
            e.TangentAt(p, tangent);
            Vector3d back;
            ends.push_back({Unit(Negate(tangent, back)), Inward(n, Unit(tangent), sense)});
        }
    };
    endsOf(*edge->curve, EdgeSense(index));
    if (!ends.empty()) {
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i] == edge || !list[i]) continue;
            list[i]->LoadCurve();
            if (list[i]->curve) endsOf(*list[i]->curve, EdgeSense(i));
        }
    }
    if (ends.size() == 2) {
        const bool in0 = OnInnerSide(v1, v2, ends[0].inward);
        const bool in1 = OnInnerSide(v1, v2, ends[1].inward);
        const bool convex = Dot(ends[1].away, ends[0].inward) > 0.0;
        return convex ? in0 && in1 : in0 || in1;
    }
    return OnInnerSide(v1, v2, Inward(n, t, EdgeSense(index)));
}

namespace {
const Edge3d* Raw(const Edge3d* e) { return e; }
const Edge3d* Raw(const std::unique_ptr<Edge3d>& e) { return e.get(); }

template <class EdgeList>
bool FindEdgeIn(const Point3d& p, const EdgeList& edges, int& index) {
    for (size_t i = 0; i < edges.size(); ++i) {
        const Edge3d* e = Raw(edges[i]);
        if (!e) continue;
        const double t = e->GetCurve().ParamOfPoint(p);
        if (!(t > e->StartParam() && t < e->EndParam())) continue;
        Point3d q;
        e->Evaluate(q, t);
        const double tol = ActiveLinearTolerance();
        if (std::fabs(q.x - p.x) < tol && std::fabs(q.y - p.y) < tol &&
            std::fabs(q.z - p.z) < tol) {
            index = int(i);
            return true;
        }
    }
    return false;
}
}  // namespace

bool FindEdgeThroughPoint(const Point3d& p, const std::vector<Edge3d*>& edges, int& index) {
    return FindEdgeIn(p, edges, index);
}
bool FindEdgeThroughPoint(const Point3d& p, const std::vector<std::unique_ptr<Edge3d>>& edges,
                          int& index) {
    return FindEdgeIn(p, edges, index);
}
