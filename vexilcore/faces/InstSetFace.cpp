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

bool InstSetFace::CountsEdgeHit(const Vector3d& dir, const Point3d& q, Vexil_Edge* edge) {
    if (!edge) return false;
    const auto& list = record->boundaryEdges;
    const auto at = std::find(list.begin(), list.end(), edge);
    const size_t index = at == list.end() ? 0 : size_t(at - list.begin());
    edge->LoadCurve();
    if (!edge->curve) return false;
    Vector3d t, n, w, across;
    edge->curve->TangentAt(q, t);
    if (!record->SurfaceNormal(q, n)) return false;
    Cross(n, t, w);
    if (EdgeSense(index) == 1) Negate(w, w);
    return Dot(Cross(dir, t, across), w) >= 0.0;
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
        if (std::fabs(q.x - p.x) < LinearTolerance && std::fabs(q.y - p.y) < LinearTolerance &&
            std::fabs(q.z - p.z) < LinearTolerance) {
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
