#pragma once
// Closest points of two triangles given by their corners in double.
#include <cfloat>

#include "geometry/Vector3d.h"

// The leaf form used by the tree distance search: a vertex/plane shortcut,
// then edge/edge, vertex/edge and vertex/vertex candidates. Crossing
// triangles have distance 0 at a point where an edge of one pierces the
// other. maxDistance is the largest vertex/vertex distance.
void TrianglePairDistance(const Point3d& a1, const Point3d& b1, const Point3d& c1,
                          const Point3d& a2, const Point3d& b2, const Point3d& c2,
                          double& distance, double& maxDistance, Point3d& onFirst,
                          Point3d& onSecond);

namespace vexil::detail {

// A squared distance below this is contact: the search ends at zero.
inline constexpr double kTriangleContactSq = 1e-15;
// Above its square root (with room) a pair's reported distance is never
// snapped to zero.
inline constexpr double kTriangleContactDistance = 4e-8;
static_assert(kTriangleContactDistance * kTriangleContactDistance > kTriangleContactSq);

// The running minimum of the triangle distance searches, squared.
struct ClosestPairSearch {
    double best = DBL_MAX;
    Point3d onFirst{}, onSecond{};
    bool done = false;  // reached zero; nothing can do better

    void Offer(const Point3d& first, const Point3d& second);
};

void OfferEdgeEdge(ClosestPairSearch& s, const Point3d first[3], const Point3d second[3]);
void OfferVertexEdge(ClosestPairSearch& s, const Point3d first[3], const Point3d second[3]);
void OfferVertexVertex(ClosestPairSearch& s, const Point3d first[3], const Point3d second[3]);
// Ends the search at zero when an edge of either triangle pierces the other.
void SettleCrossing(ClosestPairSearch& s, const Point3d first[3], const Point3d second[3]);
double LargestVertexDistance(const Point3d first[3], const Point3d second[3]);

}  // namespace vexil::detail
