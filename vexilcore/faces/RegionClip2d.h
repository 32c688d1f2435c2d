#pragma once
// Pieces of a chart curve inside a face region: the curve is met with every
// boundary edge, the hits merged into a side-code event map and paired into
// parameter intervals. Each clipping empties its output first.
#include <vector>

#include "geometry/ParamInterval.h"
#include "geometry/Vector3d.h"

class Edge2d;
class Curve2d;
class Polyline2d;

// Intervals of the polyline's [0, 1] inside the region; startsInside says
// whether its start point is.
void ClipPolylineToRegion(const std::vector<Edge2d*>& edges, Polyline2d& polyline,
                          bool startsInside, std::vector<ParamInterval>& out);
// True when the curve meets the boundary. periodic: a closed curve of period
// 2 pi taken to start inside the region.
bool ClipCurveToRegion(const std::vector<Edge2d*>& edges, Curve2d& curve, bool periodic,
                       std::vector<ParamInterval>& out);
// The same for the chart's x axis; parameters are x coordinates.
bool ClipXAxisToRegion(const std::vector<Edge2d*>& edges, std::vector<ParamInterval>& out);
// On a sided boundary (each edge's id: 0 region on its left, 1 on its right)
// in a parameter square of period 2 pi. With an edge: whether it starts into
// the region; without: whether the point lies strictly inside.
bool PointInRegionBySide(Edge2d* edge, const Point2d& point, const std::vector<Edge2d*>& edges);
