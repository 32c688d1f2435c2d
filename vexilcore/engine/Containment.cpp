// Whether one placed closed set lies inside the other: a probe point of the
// smaller set, away from the larger set's face boxes, and the parity of an
// axis ray's crossings with the larger set's faces.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <mutex>
#include <numeric>
#include <optional>
#include <vector>

#include "engine/OBBTree.h"
#include "engine/PairFrame.h"
#include "engine/Vexil_Edge.h"
#include "engine/Vexil_Face.h"
#include "engine/Vexil_Instance.h"
#include "engine/Vexil_Set.h"
#include "engine/Vexil_wrapper.h"
#include "faces/InstSetFace.h"
#include "geometry/Globals.h"
#include "geometry/Plane3d.h"
#include "geometry/RevolveSurf3d.h"
#include "geometry/Sphere3d.h"
#include "geometry/Surface3d.h"
#include "geometry/Torus3d.h"

namespace {
// A probe this close to a leaf box (the double just below 1e-5) counts as
// near it.
constexpr double kProbeBoxMargin = 9.999999999999999e-6;
constexpr int kAxisDirectionCount = 6;

bool HasLeaves(const OBBTree* tree) { return tree && tree->count > 0; }

double HalfExtentSum(const OBBTree* tree) {
    if (!tree) return 0.0;
    const Vector3f& h = tree->box.halfExtents;
    return double(h.x) + double(h.y) + double(h.z);
}

bool WithinBox(const Point3d& p, const OBB& box) {
    const double c[3] = {box.center.x, box.center.y, box.center.z};
    const double h[3] = {box.halfExtents.x, box.halfExtents.y, box.halfExtents.z};
    const double q[3] = {p.x, p.y, p.z};
    for (int k = 0; k < 3; ++k) {
        if (q[k] < c[k] - (h[k] + kProbeBoxMargin) || q[k] > c[k] + (h[k] + kProbeBoxMargin)) {
            return false;
        }
    }
    return true;
}

Vexil_Face* FaceOf(const OBBLeaf& leaf) { return dynamic_cast<Vexil_Face*>(leaf.geometry); }

// A set counts as clearly larger than the other when its world size exceeds
// the other's by more than this fraction; otherwise both directions are tried.
constexpr double kClearlyLarger = 1e-6;

// Working lists of one thread's ray casts, kept so that a warm computation
// allocates nothing here.
struct RayScratch {
    std::array<std::vector<const OBBLeaf*>, kAxisDirectionCount> candidates;
    std::vector<AxisRayHit> hits;
    std::vector<AxisRayHit> firstHits;
    std::vector<Point3d> kept;
};

RayScratch& Scratch() {
    thread_local RayScratch scratch;
    return scratch;
}

// The crossings of the ray from r along direction d with the candidate faces.
void CastRay(const Point3d& r, int d, const std::vector<const OBBLeaf*>& candidates,
             std::vector<AxisRayHit>& hits) {
    hits.clear();
    for (const OBBLeaf* leaf : candidates) {
        Vexil_Face* face = FaceOf(*leaf);
        if (!face) continue;
        OBB box;
        face->GetOBB(&box, 0);
        const std::unique_ptr<InstSetFace> exact(InstSetFace::Create(face, nullptr, &box));
        if (exact) {
            exact->CastAxisRay(r, d, hits);
        } else {
            OBBTree::CountAxisRayHits(r, d, face->GetTriangleTree(), hits);
        }
    }
}

double SquaredGap(const Point3d& a, const Point3d& b) {
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// Two hits at one point: the ray went through an edge or a vertex shared by
// faces, and the raw count says nothing about the parity.
bool HasCoincidentHits(const std::vector<AxisRayHit>& hits) {
    const double tol = ActiveLinearTolerance(), tol2 = tol * tol;
    for (size_t i = 0; i < hits.size(); ++i)
        for (size_t j = i + 1; j < hits.size(); ++j)
            if (SquaredGap(hits[i].point, hits[j].point) <= tol2) return true;
    return false;
}

size_t DistinctHitCount(const std::vector<AxisRayHit>& hits, std::vector<Point3d>& kept) {
    const double tol = ActiveLinearTolerance(), tol2 = tol * tol;
    kept.clear();
    for (const AxisRayHit& h : hits) {
        const bool seen = std::any_of(kept.begin(), kept.end(), [&](const Point3d& k) {
            return SquaredGap(k, h.point) <= tol2;
        });
        if (!seen) kept.push_back(h.point);
    }
    return kept.size();
}

// World size of a placed tree: the root's half extents summed, times |scale|.
double WorldSize(const OBBTree* tree, const Transform3d& t) {
    return HalfExtentSum(tree) * std::fabs(t.s);
}

// Whether the point, in l's coordinates, lies inside l's faces: the parity
// of an axis ray's crossings.
bool PointInside(const Point3d& r, const OBBTree* l) {
    RayScratch& scratch = Scratch();
    auto& candidates = scratch.candidates;
    for (int d = 0; d < kAxisDirectionCount; ++d) {
        candidates[size_t(d)].clear();
        OBBTree::CollectRayCandidates(r, d, l, candidates[size_t(d)]);
        // A free direction means the probe is outside.
        if (candidates[size_t(d)].empty()) return false;
    }
    std::array<int, kAxisDirectionCount> order;
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
        return candidates[size_t(x)].size() < candidates[size_t(y)].size();
    });
    // Fewest candidates first; a ray through a shared edge or vertex is cast
    // again along the next direction.
    for (size_t k = 0; k < order.size(); ++k) {
        std::vector<AxisRayHit>& hits = k == 0 ? scratch.firstHits : scratch.hits;
        CastRay(r, order[k], candidates[size_t(order[k])], hits);
        if (!HasCoincidentHits(hits)) return hits.size() % 2 == 1;
    }
    return DistinctHitCount(scratch.firstHits, scratch.kept) % 2 == 1;
}

// The reference point of s's first face away from l's leaf boxes, mapped into
// l's coordinates; false when every face's point lies near them.
bool ProbeAwayFromBoxes(const OBBTree* s, const Transform3d& sToL, const OBBTree* l,
                        Point3d& out) {
    for (int32_t i = 0; i < s->count; ++i) {
        Vexil_Face* face = FaceOf(s->leaves[i]);
        if (!face) continue;
        sToL.ApplyToPoint(out, face->ReferencePoint());
        if (!OBBTree::ProbeNearBoxes(out, l)) return true;
    }
    return false;
}

// Depths, as fractions of the set's size, at which a point is pushed from a
// face into its set; the deepest that stays inside is taken.
constexpr double kInteriorDepths[] = {1e-2, 1e-4, 1e-6};
// Faces of the set tried for a pushed point.
constexpr int32_t kInteriorFaceTries = 8;

// A point strictly inside the closed set of tree s, in its coordinates: the
// centre of its box when that lies inside, or a face's reference point pushed
// inwards along the face normal. A part that only touches another (touching
// off) meets it on its surface, never in its interior, so such a point is
// inside the other part exactly when the whole part is.
bool InteriorPoint(const OBBTree* s, Vexil_Instance* is, Point3d& out) {
    if (!is->set->IsClosed() || !HasLeaves(s)) return false;
    const Point3d centre{s->box.center.x, s->box.center.y, s->box.center.z};
    if (PointInside(centre, s)) {
        out = centre;
        return true;
    }
    const double size = HalfExtentSum(s);
    for (int32_t i = 0; i < s->count && i < kInteriorFaceTries; ++i) {
        Vexil_Face* face = FaceOf(s->leaves[i]);
        if (!face) continue;
        const Point3d p = face->ReferencePoint();
        Vector3d n;
        if (!face->SurfaceNormal(p, n)) continue;
        // The face normal points out of the set.
        const double outward = face->GetSense() == 2 ? -1.0 : 1.0;
        for (const double depth : kInteriorDepths) {
            const double step = outward * depth * size;
            const Point3d q{p.x - step * n.x, p.y - step * n.y, p.z - step * n.z};
            if (PointInside(q, s)) {
                out = q;
                return true;
            }
        }
    }
    return false;
}

// Whether the placed set s lies inside the placed closed set l. The probe is
// a face point of s away from l's faces, or failing that a point inside s:
// a face point near l's faces may lie on them, where the ray's parity says
// nothing.
bool InsideOf(const OBBTree* s, const Transform3d& ts, Vexil_Instance* is, const OBBTree* l,
              const Transform3d& tl, const Vexil_Instance* il) {
    if (!il->set->IsClosed() || !HasLeaves(l)) return false;
    Transform3d sToL = tl;
    sToL.Invert();
    sToL.Compose(ts);
    Point3d r;
    if (!ProbeAwayFromBoxes(s, sToL, l, r)) {
        Point3d inside;
        if (InteriorPoint(s, is, inside))
            sToL.ApplyToPoint(r, inside);
        else
            r = OBBTree::ProbePoint(s, sToL, l);
    }
    return PointInside(r, l);
}
}  // namespace

bool OBBTree::ProbeNearBoxes(const Point3d& p, const OBBTree* tree) {
    if (!HasLeaves(tree)) return false;
    if (!tree->HasChildren()) return WithinBox(p, tree->box);
    for (int32_t i = 0; i < tree->count; ++i)
        if (WithinBox(p, tree->leaves[i].box)) return true;
    return false;
}

Point3d OBBTree::ProbePoint(const OBBTree* s, const Transform3f& ts, const OBBTree* l,
                            const Transform3f& tl) {
    Transform3f m = tl;
    m.Invert();
    m.Compose(ts);
    return ProbePoint(s, vexil::detail::Widened(m), l);
}

Point3d OBBTree::ProbePoint(const OBBTree* s, const Transform3d& sToL, const OBBTree* l) {
    if (!HasLeaves(s)) return ZeroPoint;
    Point3d first = ZeroPoint;
    for (int32_t i = 0; i < s->count; ++i) {
        Vexil_Face* face = FaceOf(s->leaves[i]);
        if (!face) continue;
        Point3d p;
        sToL.ApplyToPoint(p, face->ReferencePoint());
        if (i == 0) first = p;
        if (!ProbeNearBoxes(p, l)) return p;
    }
    return first;
}

bool OBBTree::Containment(const OBBTree* a, const Transform3f& ta, Vexil_Instance* ia,
                          const OBBTree* b, const Transform3f& tb, Vexil_Instance* ib) {
    return Containment(a, vexil::detail::Widened(ta), ia, b, vexil::detail::Widened(tb), ib);
}

// The larger set is picked by world size, so the answer no longer depends on
// which instance of the pair has the lower address; when neither is clearly
// larger, each is tried as the container (the first instance first).
bool OBBTree::Containment(const OBBTree* a, const Transform3d& ta, Vexil_Instance* ia,
                          const OBBTree* b, const Transform3d& tb, Vexil_Instance* ib) {
    if (!ia->set->IsClosed() && !ib->set->IsClosed()) return false;
    // Hits and probes compare with the engine's own tolerance.
    std::optional<ActiveToleranceScope> scope;
    if (ia->engine) scope.emplace(ia->engine->linearTolerance);
    const double sizeA = WorldSize(a, ta), sizeB = WorldSize(b, tb);
    if (sizeB > sizeA * (1.0 + kClearlyLarger)) return InsideOf(a, ta, ia, b, tb, ib);
    if (sizeA > sizeB * (1.0 + kClearlyLarger)) return InsideOf(b, tb, ib, a, ta, ia);
    return InsideOf(b, tb, ib, a, ta, ia) || InsideOf(a, ta, ia, b, tb, ib);
}

Point3d Vexil_Face::ReferencePoint() {
    Point3d out = ZeroPoint;
    if (!boundaryEdges.empty()) {
        Vexil_Edge* edge = boundaryEdges.back();
        edge->LoadCurve();
        // An edge without a curve is loaded again by every request, which
        // writes the field under the engine lock: read it there too. A curve
        // once built is never replaced.
        const Edge3d* curve = nullptr;
        {
            std::lock_guard<std::recursive_mutex> guard(edge->engine->engineLock);
            curve = edge->curve.get();
        }
        if (curve) return curve->Evaluate(out, (curve->StartParam() + curve->EndParam()) / 2.0);
    }
    const Surface3d* own = GetSurface();
    if (own) {
        switch (own->GetType()) {
            case SurfacePlane: {
                const auto& plane = static_cast<const Plane3d&>(*own);
                return Scale(plane.normal, plane.d, out);
            }
            case SurfaceSphere: {
                const auto& sphere = static_cast<const Sphere3d&>(*own);
                Vector3d offset;
                return Add(sphere.centre, Scale(UnitX, sphere.radius, offset), out);
            }
            case SurfaceTorus: {
                const auto& torus = static_cast<const Torus3d&>(*own);
                Vector3d u, v;
                PerpendicularFrame(torus.axis, u, v);
                Vector3d offset;
                return Add(torus.centre, Scale(u, torus.majorRadius + torus.minorRadius, offset),
                           out);
            }
            case SurfaceRevolution:
                if (own->Evaluate(0.0, 0.0, out)) return out;
                break;
            default:
                break;
        }
    }
    if (LoadTriangles() && !triangles.empty()) {
        const Triangle& t = triangles[triangles.size() / 2];
        const Vector3f& p = t.vertices[0];
        const Vector3f& q = t.vertices[1];
        return {double((p.x + q.x) / 2.0f), double((p.y + q.y) / 2.0f), double((p.z + q.z) / 2.0f)};
    }
    if (aabb) {
        const AABB& box = *aabb;
        return {double((box.min.x + box.max.x) / 2.0f), double((box.min.y + box.max.y) / 2.0f),
                double((box.min.z + box.max.z) / 2.0f)};
    }
    return out;
}
