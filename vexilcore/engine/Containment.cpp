// Whether one placed closed set lies inside the other: a probe point of the
// smaller set, away from the larger set's face boxes, and the parity of an
// axis ray's crossings with the larger set's faces.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

#include "engine/OBBTree.h"
#include "engine/Vexil_Edge.h"
#include "engine/Vexil_Face.h"
#include "engine/Vexil_Instance.h"
#include "engine/Vexil_Set.h"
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

// The crossings of the ray from r along direction d with the candidate faces.
std::vector<AxisRayHit> CastRay(const Point3d& r, int d,
                                const std::vector<const OBBLeaf*>& candidates) {
    std::vector<AxisRayHit> hits;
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
    return hits;
}

double SquaredGap(const Point3d& a, const Point3d& b) {
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// Two hits at one point: the ray went through an edge or a vertex shared by
// faces, and the raw count says nothing about the parity.
bool HasCoincidentHits(const std::vector<AxisRayHit>& hits) {
    const double tol2 = LinearTolerance * LinearTolerance;
    for (size_t i = 0; i < hits.size(); ++i)
        for (size_t j = i + 1; j < hits.size(); ++j)
            if (SquaredGap(hits[i].point, hits[j].point) <= tol2) return true;
    return false;
}

size_t DistinctHitCount(const std::vector<AxisRayHit>& hits) {
    const double tol2 = LinearTolerance * LinearTolerance;
    std::vector<Point3d> kept;
    for (const AxisRayHit& h : hits) {
        const bool seen = std::any_of(kept.begin(), kept.end(), [&](const Point3d& k) {
            return SquaredGap(k, h.point) <= tol2;
        });
        if (!seen) kept.push_back(h.point);
    }
    return kept.size();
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
    if (!HasLeaves(s)) return ZeroPoint;
    Transform3f m = tl;
    m.Invert();
    m.Compose(ts);
    const auto mapped = [&m](const Point3d& p) {
        Vector3f q{float(p.x), float(p.y), float(p.z)};
        m.ApplyToPoint(q, q);
        return Point3d{q.x, q.y, q.z};
    };
    Point3d first = ZeroPoint;
    for (int32_t i = 0; i < s->count; ++i) {
        Vexil_Face* face = FaceOf(s->leaves[i]);
        if (!face) continue;
        const Point3d p = mapped(face->ReferencePoint());
        if (i == 0) first = p;
        if (!ProbeNearBoxes(p, l)) return p;
    }
    return first;
}

bool OBBTree::Containment(const OBBTree* a, const Transform3f& ta, Vexil_Instance* ia,
                          const OBBTree* b, const Transform3f& tb, Vexil_Instance* ib) {
    if (!ia->set->IsClosed() && !ib->set->IsClosed()) return false;
    const bool bLarger = 2.0 * HalfExtentSum(b) > 2.0 * HalfExtentSum(a);
    const OBBTree* l = bLarger ? b : a;
    const OBBTree* s = bLarger ? a : b;
    Vexil_Instance* il = bLarger ? ib : ia;
    if (!il->set->IsClosed() || !HasLeaves(l)) return false;
    const Point3d r = ProbePoint(s, bLarger ? ta : tb, l, bLarger ? tb : ta);

    std::array<std::vector<const OBBLeaf*>, kAxisDirectionCount> candidates;
    for (int d = 0; d < kAxisDirectionCount; ++d) {
        CollectRayCandidates(r, d, l, candidates[size_t(d)]);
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
    std::vector<AxisRayHit> firstHits;
    for (size_t k = 0; k < order.size(); ++k) {
        std::vector<AxisRayHit> hits = CastRay(r, order[k], candidates[size_t(order[k])]);
        if (!HasCoincidentHits(hits)) return hits.size() % 2 == 1;
        if (k == 0) firstHits = std::move(hits);
    }
    return DistinctHitCount(firstHits) % 2 == 1;
}

Point3d Vexil_Face::ReferencePoint() {
    Point3d out = ZeroPoint;
    if (!boundaryEdges.empty()) {
        Vexil_Edge* edge = boundaryEdges.back();
        edge->LoadCurve();
        if (edge->curve) {
            const Edge3d& e = *edge->curve;
            return e.Evaluate(out, (e.StartParam() + e.EndParam()) / 2.0);
        }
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
