/*
 * Finds the closest points of two triangles in two stages. TrianglePairDistance first measures
 * each triangle's corners against the other's plane and returns at once when the corner nearest
 * that plane projects inside the other triangle. Otherwise a ClosestPairSearch passes through
 * edge/edge, vertex/edge and vertex/vertex candidates and keeps the smallest squared distance. The
 * crossing test comes last, because crossing triangles can have all those candidates well apart.
 * Once a step sets done, the later ones add nothing, and the root is taken only at the end.
 */
#include "engine/TrianglePairDistance.h"

#include <cmath>

#include "engine/Triangle3d.h"
#include "geometry/Line3d.h"
#include "geometry/Plane3d.h"

namespace vexil::detail {
namespace {
constexpr double kContactSq = kTriangleContactSq;

void EdgesOf(const Point3d t[3], Segment3d out[3]) {
    for (int i = 0; i < 3; ++i) out[i].Set(t[i], t[(i + 1) % 3]);
}

// The foot of v on the segment when it falls within it.
bool FootOnSegment(const Segment3d& e, const Point3d& v, Point3d& foot) {
    Vector3d w;
    const double t = Dot(Subtract(v, e.line.origin, w), e.line.direction);
    // The line's origin is the middle of the segment, so the foot is inside while t stays within
    // half the length on either side. The negated test also turns away a NaN.
    if (!(std::fabs(t) <= e.halfLength)) return false;
    e.line.Evaluate(foot, t);
    return true;
}

double SignedDistance(const Vector3d& n, double d, const Point3d& p) { return Dot(n, p) - d; }

// The triangle's plane, its normal of unit length however small the
// triangle: the plane's own normalisation refuses the short cross products
// of small or thin triangles and leaves a zero normal, which puts every
// point of space on the plane. Zero only for collinear corners.
Plane3d TrianglePlane(const Point3d& p1, const Point3d& p2, const Point3d& p3) {
    Vector3d a, b;
    Plane3d plane;
    Cross(Subtract(p2, p1, a), Subtract(p3, p1, b), plane.normal);
    const double length = std::sqrt(Dot(plane.normal, plane.normal));
    // With collinear corners the normal stays zero and d becomes 0, so every signed distance is 0
    // and EdgePierces skips each edge.
    if (length > 0.0) {
        const double inv = 1.0 / length;
        plane.normal = {plane.normal.x * inv, plane.normal.y * inv, plane.normal.z * inv};
    }
    plane.d = Dot(plane.normal, p1);
    return plane;
}

// A point where an edge of t crosses or meets the plane of u inside u.
bool EdgePierces(const Point3d t[3], const Point3d u[3], Point3d& at) {
    const Plane3d plane = TrianglePlane(u[0], u[1], u[2]);
    const Vector3d& n = plane.normal;
    const double d = plane.d;
    const Triangle3d target(u[0], u[1], u[2]);
    for (int i = 0; i < 3; ++i) {
        const Point3d& p = t[i];
        const Point3d& q = t[(i + 1) % 3];
        const double sp = SignedDistance(n, d, p), sq = SignedDistance(n, d, q);
        // Skips edges parallel to the plane or strictly on one side of it, which also keeps the
        // divisor below non-zero. An end exactly on the plane still counts as meeting it.
        if (sp == sq || (sp > 0.0 && sq > 0.0) || (sp < 0.0 && sq < 0.0)) continue;
        // With sp = 3 and sq = -1, f is 0.75: the crossing lies three quarters of the way from p
        // to q.
        const double f = sp / (sp - sq);
        const Point3d x{p.x + f * (q.x - p.x), p.y + f * (q.y - p.y), p.z + f * (q.z - p.z)};
        if (target.ContainsPoint(x, true)) {
            at = x;
            return true;
        }
    }
    return false;
}
}  // namespace

void ClosestPairSearch::Offer(const Point3d& first, const Point3d& second) {
    if (done) return;
    const double d2 = DistanceSquared(first, second);
    // Strictly less, so the earlier of two equal candidates stays.
    if (!(d2 < best)) return;
    onFirst = first;
    onSecond = second;
    best = d2;
    // Contact means closer than about 3.2e-8. The two points are kept as offered, so they may
    // still differ slightly although the distance becomes zero.
    if (d2 < kContactSq) {
        best = 0.0;
        done = true;
    }
}

void OfferEdgeEdge(ClosestPairSearch& s, const Point3d first[3], const Point3d second[3]) {
    Segment3d e1[3], e2[3];
    EdgesOf(first, e1);
    EdgesOf(second, e2);
    for (int i = 0; i < 3 && !s.done; ++i) {
        for (int j = 0; j < 3 && !s.done; ++j) {
            double t1 = 0.0, t2 = 0.0;
            LineLineClosestParams(e1[i].line, e2[j].line, t1, t2);
            // A closest point beyond an edge's end is dropped here, since the vertex passes cover
            // the cases where a corner is nearest.
            if (!(std::fabs(t1) <= e1[i].halfLength && std::fabs(t2) <= e2[j].halfLength)) continue;
            Point3d a, b;
            s.Offer(e1[i].line.Evaluate(a, t1), e2[j].line.Evaluate(b, t2));
        }
    }
}

void OfferVertexEdge(ClosestPairSearch& s, const Point3d first[3], const Point3d second[3]) {
    Segment3d e1[3], e2[3];
    EdgesOf(first, e1);
    EdgesOf(second, e2);
    Point3d foot;
    for (int i = 0; i < 3 && !s.done; ++i)
        for (int j = 0; j < 3 && !s.done; ++j)
            if (FootOnSegment(e2[j], first[i], foot)) s.Offer(first[i], foot);
    // The roles are exchanged but the argument order is not: the point on the first triangle is
    // still passed first.
    for (int i = 0; i < 3 && !s.done; ++i)
        for (int j = 0; j < 3 && !s.done; ++j)
            if (FootOnSegment(e1[j], second[i], foot)) s.Offer(foot, second[i]);
}

void OfferVertexVertex(ClosestPairSearch& s, const Point3d first[3], const Point3d second[3]) {
    // Needs no foot inside an edge, so this pass has candidates even when the two before it
    // offered none.
    for (int i = 0; i < 3 && !s.done; ++i)
        for (int j = 0; j < 3 && !s.done; ++j) s.Offer(first[i], second[j]);
}

void SettleCrossing(ClosestPairSearch& s, const Point3d first[3], const Point3d second[3]) {
    if (s.done) return;
    Point3d at;
    // Both directions are needed: a narrow triangle poking through the middle of a large one
    // pierces it with its own edges, while no edge of the large one meets the narrow one.
    if (!EdgePierces(first, second, at) && !EdgePierces(second, first, at)) return;
    s.best = 0.0;
    s.onFirst = s.onSecond = at;
    s.done = true;
}

// Corners suffice because the greatest distance between two triangles is reached at a pair of
// corners.
double LargestVertexDistance(const Point3d first[3], const Point3d second[3]) {
    double largest = 0.0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const double d2 = DistanceSquared(first[i], second[j]);
            if (d2 > largest) largest = d2;
        }
    return std::sqrt(largest);
}

}  // namespace vexil::detail

namespace {
using vexil::detail::ClosestPairSearch;

// The vertex of one triangle nearest the other's plane, projected onto it,
// when the whole triangle lies on one side and the projection falls inside.
bool VertexPlaneShortcut(const double s[3], const Point3d own[3], const Vector3d& otherNormal,
                         const Point3d other[3], Point3d& vertex, Point3d& projection) {
    // A corner on the plane counts for both sides, so a triangle that touches the plane without
    // crossing it still qualifies.
    const bool allAbove = s[0] >= 0.0 && s[1] >= 0.0 && s[2] >= 0.0;
    const bool allBelow = s[0] <= 0.0 && s[1] <= 0.0 && s[2] <= 0.0;
    if (!allAbove && !allBelow) return false;
    int k = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(s[i]) <= std::fabs(s[k])) k = i;  // ties: the later vertex
    vertex = own[k];
    // Relies on a unit normal. With normal (0, 0, 1), s[k] = 2 and a vertex at z = 5, the
    // projection lands at z = 3.
    projection = {vertex.x - otherNormal.x * s[k], vertex.y - otherNormal.y * s[k],
                  vertex.z - otherNormal.z * s[k]};
    return Triangle3d(other[0], other[1], other[2]).ContainsPoint(projection, true);
}
}  // namespace

void TrianglePairDistance(const Point3d& a1, const Point3d& b1, const Point3d& c1,
                          const Point3d& a2, const Point3d& b2, const Point3d& c2,
                          double& distance, double& maxDistance, Point3d& onFirst,
                          Point3d& onSecond) {
    using namespace vexil::detail;
    const Point3d first[3] = {a1, b1, c1};
    const Point3d second[3] = {a2, b2, c2};
    maxDistance = LargestVertexDistance(first, second);

    const Plane3d plane1 = TrianglePlane(a1, b1, c1), plane2 = TrianglePlane(a2, b2, c2);
    const Vector3d &n1 = plane1.normal, &n2 = plane2.normal;
    const double d1 = plane1.d, d2 = plane2.d;
    double s1[3], s2[3];  // first's vertices to the second plane, and back
    for (int i = 0; i < 3; ++i) {
        s1[i] = Dot(n2, first[i]) - d2;
        s2[i] = Dot(n1, second[i]) - d1;
    }
    const double min1 = std::fmin(s1[0], std::fmin(s1[1], s1[2]));
    const double min2 = std::fmin(s2[0], std::fmin(s2[1], s2[2]));
    // The order matters only when both shortcuts would succeed, as with parallel triangles: it
    // then decides which pair of points is reported. A tie starts with the first triangle's
    // corners.
    const bool secondGroupFirst = min2 < min1;
    for (int pass = 0; pass < 2; ++pass) {
        const bool firstGroup = (pass == 0) != secondGroupFirst;
        Point3d vertex, projection;
        // No point of the triangle is nearer the plane than this vertex, and the other triangle
        // lies in that plane, so a projection inside it gives the true minimum.
        if (firstGroup && VertexPlaneShortcut(s1, first, n2, second, vertex, projection)) {
            distance = std::fabs(Dot(n2, vertex) - d2);
            onFirst = vertex;
            onSecond = projection;
            return;
        }
        if (!firstGroup && VertexPlaneShortcut(s2, second, n1, first, vertex, projection)) {
            distance = std::fabs(Dot(n1, vertex) - d1);
            onFirst = projection;
            onSecond = vertex;
            return;
        }
    }

    ClosestPairSearch search;
    OfferEdgeEdge(search, first, second);
    OfferVertexEdge(search, first, second);
    OfferVertexVertex(search, first, second);
    SettleCrossing(search, first, second);
    distance = std::sqrt(search.best);
    onFirst = search.onFirst;
    onSecond = search.onSecond;
}
