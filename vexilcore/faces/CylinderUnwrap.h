#pragma once
// The unrolled strip of a cylinder face: x is the arc length about the axis,
// y the height along it. Edges are mapped into pieces cut at the seam, which
// lies opposite the frame's x direction on both sides x = -pi r and x = pi r.
#include <memory>
#include <vector>

#include "geometry/Curve2d.h"
#include "geometry/Line2d.h"
#include "geometry/Transform3d.h"

class Cylinder3d;
class Edge3d;
class Surface3d;
struct ParamInterval;
class Ellipse3d;
class Polyline2d;
class Polyline3d;

using UnwrapPieces = std::vector<std::unique_ptr<Edge2d>>;

// Rows X, Y, Z = axis, translation the foot of P on the axis, scale 1; the
// angle 0 lies on the generator through P.
void MakeUnwrapFrame(Transform3d& frame, const Point3d& P, const Cylinder3d& cylinder);
// The strip coordinates (r theta, height) of p in the frame.
Point2d& UnwrapPoint(Point2d& out, const Point3d& p, const Transform3d& frame, double r);

void UnwrapCircularArc(const Edge3d& edge, const Transform3d& frame, double r, UnwrapPieces& out);
// Elliptic arcs and B-spline edges, by 33 samples.
void UnwrapSampledEdge(const Edge3d& edge, const Transform3d& frame, double r, UnwrapPieces& out);
void UnwrapPolylineEdge(const Edge3d& edge, const Transform3d& frame, double r, UnwrapPieces& out);
// Two points: a segment; more: an open polyline; the run is left empty.
void EmitUnwrappedRun(std::vector<Point2d>& run, UnwrapPieces& out);
// Appends the pieces along the seam line that close the cut loops.
void CloseAlongSeam(Line2d& seam, UnwrapPieces& pieces);

namespace vexil::detail {
// The pieces of any boundary edge kind in the strip of radius r (appended).
void UnwrapEdgeInStrip(const Edge3d& edge, const Transform3d& frame, double r, UnwrapPieces& out);
// The polyline in the strip without cuts; the result may leave the strip.
void UnwrapPolylineContinuous(const Cylinder3d& cylinder, const Polyline3d& polyline,
                              const Transform3d& frame, double r, Polyline2d& out);
// A whole ellipse on the cylinder, from one seam side to the other.
std::unique_ptr<Polyline2d> UnwrapEllipse(const Cylinder3d& cylinder, const Ellipse3d& ellipse);
// The seam line at x = xs, its parameter the height.
Line2d SeamLine(double xs);

// The turn of the polyline at each vertex: the sine of the angle between
// its chords there (plus one past a right angle, at most 1); 1 at an open
// end, where it is not known.
void PolylineTurns(const Polyline3d& polyline, std::vector<double>& turn);
// A sampled intersection curve of the face's surface and other, with
// points of the true curve put in wherever a chord passes a circular or
// straight boundary edge closer than its own sag and the tolerance: a chord
// that cuts under a rim the curve only touches, or passes over a dip below
// it, decides the side wrongly. params receives, for each vertex of
// refined, its parameter on polyline. False (refined untouched) when
// nothing was put in. otherEdges, the other face's edges, are refined near
// as well: where the two faces' edges pass close to each other a crossing
// of either is then found on the curve, not on a chord.
bool RefineNearEdges(const Polyline3d& polyline, const Surface3d& surface,
                     const Surface3d* other, const std::vector<std::unique_ptr<Edge3d>>& edges,
                     double tolerance, Polyline3d& refined, std::vector<double>& params,
                     const std::vector<std::unique_ptr<Edge3d>>* otherEdges = nullptr);
// Intervals on refined back to the parameters of the polyline it was made
// from.
void IntervalsOnOriginal(const Polyline3d& refined, const std::vector<double>& params,
                         std::vector<ParamInterval>& intervals);
}  // namespace vexil::detail
