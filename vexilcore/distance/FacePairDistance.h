#pragma once
// The edge tests of the face-pair distance steps (the steps themselves are
// InstSetFace's, in FacePairDistance.cpp): whether a closest point found on
// an edge's whole curve lies within the edge, whether two edges (or an edge
// or a point and a surface) are too far apart to matter, and one closest
// pair of two edges whose closest sets are whole curves.
#include "geometry/Vector3d.h"

class Edge3d;
class Surface3d;

// A B-spline edge always passes; a periodic curve may wrap by one period.
bool IsPointInEdgeRange(const Edge3d& edge, const Point3d& p);
// The same test; a point within the slack past an end is moved onto that end.
bool HoldInEdgeRange(const Edge3d& edge, Point3d& p);

// True when the bounding spheres of the two edges (lower CurveKind first) are
// farther apart than distance, or one edge's sphere is that far from the
// other's whole line or circle; only segment, arc and ellipse pairs and an
// arc against a polyline are tested, every other pair answers false. An arc
// of at most half a turn is bounded by the sphere on its chord. A
// polyline's box is built on first use and kept in the polyline.
bool EdgesFartherThan(Edge3d& lower, Edge3d& upper, double distance);
// True when the point is farther than distance from the edge's sphere or
// from its whole line or circle; segments, arcs, ellipses and polylines
// only, every other edge answers false.
bool PointFartherThan(const Point3d& p, Edge3d& edge, double distance);
// True when the point, or the sphere of the edge (segments, arcs, ellipses
// and polylines), is farther than distance from the whole plane, sphere,
// cylinder or torus; every other kind answers false.
bool PointFartherThan(const Point3d& p, const Surface3d& surface, double distance);
bool EdgeFartherThan(Edge3d& edge, const Surface3d& surface, double distance);

// For two edges (lower CurveKind first) whose closest sets are whole curves,
// one closest pair inside both; false when their ranges do not overlap or the
// kinds have no such rule.
bool EdgeOverlapClosestPair(const Edge3d& lower, const Edge3d& upper, Point3d& onLower,
                            Point3d& onUpper);
