/*
 * Answers ray, containment and distance questions for a triangle in double precision. The ray
 * tests share one path: intersect the ray with the triangle's plane, reject crossings by their
 * parameter, then check that the point lies inside. The distance routine uses the same containment
 * test for corners projected on the other triangle's plane, and collects candidates from edges and
 * corners in one search that keeps the best pair.
 */
#include "engine/Triangle3d.h"

#include <cmath>

#include "engine/TrianglePairDistance.h"
#include "geometry/Plane3d.h"

namespace {
// A ray this close to parallel with the plane (|direction . n|) misses.
constexpr double kParallelRay = 1e-7;

double At(const Vector3d& v, int k) { return k == 0 ? v.x : (k == 1 ? v.y : v.z); }

// Meets the whole plane and may return a negative t, so callers must check the range and
// containment. For the plane z = 2, an origin at z = 5 and direction (0, 0, -1), den is -1 and t
// is 3. The direction is not normalized: t counts in its lengths, and the parallel limit scales
// with it.
bool RayCrossing(const Triangle3d& tri, const Point3d& origin, const Vector3d& direction,
                 double& t, Point3d& at) {
    Plane3d plane;
    tri.GetPlane(plane);
    const double den = Dot(direction, plane.normal);
    if (std::fabs(den) < kParallelRay) return false;
    t = -(Dot(origin, plane.normal) - plane.d) / den;
    at = {origin.x + t * direction.x, origin.y + t * direction.y, origin.z + t * direction.z};
    return true;
}

void Store(const Point3d& p, double* out) {
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
}
}  // namespace

// The normal follows the order A, B, C by the right-hand rule, and points p on the plane satisfy
// normal . p = d.
Plane3d& Triangle3d::GetPlane(Plane3d& out) const {
    Vector3d u, v;
    Cross(Subtract(B, A, u), Subtract(C, B, v), out.normal);
    Normalize(out.normal);
    out.d = Dot(out.normal, A);
    return out;
}

// Solves p - A = s e1 + t e2 by cross products. With A at the origin, B = (4, 0, 0), C = (0, 4, 0)
// and p = (1, 2, 0), s is 4/16 and t is 8/16; their sum 0.75 puts p inside.
bool Triangle3d::ContainsPoint(const Point3d& p, bool closed) const {
    Vector3d e1, e2, w, n;
    Subtract(B, A, e1);
    Subtract(C, A, e2);
    Subtract(p, A, w);
    Cross(e1, e2, n);
    // Dividing by the normal's largest component is the most stable choice. Only the other two
    // coordinates enter, so a point off the plane is judged by its projection along axis k.
    int k = 0;
    if (std::fabs(n.y) > std::fabs(n.x)) k = 1;
    if (std::fabs(n.z) > std::fabs(At(n, k))) k = 2;
    const double nk = At(n, k);
    // The largest component is zero only when the whole normal is: the triangle has no area and
    // holds no point.
    if (nk == 0.0) return false;
    Vector3d c1, c2;
    const double s = At(Cross(w, e2, c2), k) / nk;
    const double t = -At(Cross(w, e1, c1), k) / nk;
    if (closed) return s >= 0.0 && s <= 1.0 && t >= 0.0 && t <= 1.0 && s + t <= 1.0;
    return s > 0.0 && s < 1.0 && t > 0.0 && t < 1.0 && s + t < 1.0;
}

bool Triangle3d::AxisRayHits(const Point3d& origin, const Vector3d& direction,
                             std::vector<Point3d>& out) const {
    Point3d at;
    if (!AxisRayHit(origin, direction, at)) return false;
    out.push_back(at);
    return true;
}

bool Triangle3d::AxisRayHit(const Point3d& origin, const Vector3d& direction, Point3d& at) const {
    double t;
    Point3d crossing;
    // A crossing at the origin itself is a miss, and at is written only on a hit.
    if (!RayCrossing(*this, origin, direction, t, crossing) || t <= 0.0) return false;
    if (!ContainsPoint(crossing, true)) return false;
    at = crossing;
    return true;
}

bool Triangle3d::IsRayThrough2(const Point3d& origin, const Vector3d& direction, double maxT,
                               double* t, bool closed) const {
    double crossing;
    Point3d at;
    if (!RayCrossing(*this, origin, direction, crossing, at)) return false;
    // maxT itself still counts as a hit.
    if (crossing <= 0.0 || crossing > maxT) return false;
    if (!ContainsPoint(at, closed)) return false;
    if (t) *t = crossing;
    return true;
}

void Triangle3d::TriTriDistance(const Point3d triangles[6], double& distance,
                                double& maxDistance, double* pointOnFirst,
                                double* pointOnSecond) {
    using namespace vexil::detail;
    const Point3d* first = triangles;
    const Point3d* second = triangles + 3;
    maxDistance = LargestVertexDistance(first, second);

    ClosestPairSearch search;
    OfferEdgeEdge(search, first, second);
    // Every vertex against the other's plane, counted when its foot lies inside.
    const Point3d* sides[2] = {first, second};
    for (int side = 0; side < 2 && !search.done; ++side) {
        const Point3d* own = sides[side];
        const Point3d* other = sides[1 - side];
        const Plane3d plane(other[0], other[1], other[2]);
        const Vector3d& n = plane.normal;
        const double d = plane.d;
        const Triangle3d target(other[0], other[1], other[2]);
        for (int i = 0; i < 3 && !search.done; ++i) {
            // The signed distance to the plane; stepping back by it along the unit normal gives
            // the foot.
            const double s = Dot(n, own[i]) - d;
            const Point3d foot{own[i].x - n.x * s, own[i].y - n.y * s, own[i].z - n.z * s};
            if (!target.ContainsPoint(foot, true)) continue;
            // Offer takes the point on the first triangle before the one on the second, so the
            // order flips with the side.
            if (side == 0)
                search.Offer(own[i], foot);
            else
                search.Offer(foot, own[i]);
        }
    }
    OfferVertexEdge(search, first, second);
    OfferVertexVertex(search, first, second);
    SettleCrossing(search, first, second);
    // The search compares squared distances, so the root is taken once, after the last candidate.
    distance = std::sqrt(search.best);
    if (pointOnFirst) Store(search.onFirst, pointOnFirst);
    if (pointOnSecond) Store(search.onSecond, pointOnSecond);
}
