#pragma once
// Regions of a face chart given by their boundary lists: 2D edges in no
// particular order, each running with its region on its left (outer loops
// counter-clockwise, holes clockwise). Whether two such regions share area,
// and whether a point lies inside one.
#include <vector>

#include "geometry/Box3d.h"
#include "geometry/Vector3d.h"

class Edge2d;

// Whether the two regions share area; with touching, also when their
// boundaries merely meet. An empty list overlaps nothing.
bool RegionsOverlap2d(const std::vector<Edge2d*>& a, const std::vector<Edge2d*>& b,
                      bool touching);

// Parity of the crossings of the upward ray from the point; a point on the
// boundary may come out either way. box: the list's box, or null. An empty
// list holds no point.
bool PointInRegion2d(const Point2d& point, const std::vector<Edge2d*>& edges, const Box2d* box);

// Whether the sectors of the two regions at a contact point overlap; the
// indices name the edges of a and b on which the point lies.
bool RegionSectorsOverlap(const std::vector<Edge2d*>& a, const std::vector<Edge2d*>& b,
                          const Point2d& point, int indexA, int indexB);

// The edges that end and start at the point, the search starting from the
// edge at index, on which the point lies.
void EdgesAroundPoint(const std::vector<Edge2d*>& edges, const Point2d& point, int index,
                      int& incoming, int& outgoing);

// For boundaries that do not meet: whether one region lies inside the other.
bool RegionNestedInRegion(const std::vector<Edge2d*>& a, const std::vector<Edge2d*>& b);

namespace vexil::detail {
// The edge a region test works on: a B-spline takes part through its cached
// polyline.
Edge2d* RegionTestEdge(Edge2d* edge);
}  // namespace vexil::detail
