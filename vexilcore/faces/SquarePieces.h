#pragma once
// Boundary pieces in a periodic parameter square of period 2 pi (the torus
// and revolve faces' charts): straight runs cut where they leave the square,
// and sampled edges cut where they jump across a seam.
#include <functional>
#include <memory>
#include <vector>

#include "faces/SideEvents.h"
#include "geometry/Curve2d.h"
#include "geometry/Vector3d.h"

class Edge3d;
class Polyline2d;

namespace vexil::detail {
// Pieces on a side of the square reach this far beyond it.
inline constexpr double kSquareMargin = 1e-7;
// Chords of a sampled edge over its range.
inline constexpr int kSquareChords = 32;

// A chord's image in the square may bend from the straight run between its
// ends' images by this share of the tolerance; runs are halved at most this
// many times.
inline constexpr double kChartBend = 0.25;
inline constexpr int kChartHalvings = 16;

// x shifted by whole turns to lie within half a turn of near.
double Beside(double x, double near);
// Whether the box, or a copy of it a turn over in either coordinate, comes
// within the margins (mu along the first, mv along the second) of a piece of
// the region, which lies in the square.
bool NearRegion(const Box2d& b, double mu, double mv, const std::vector<Edge2d*>& region);

// A new empty open polyline appended to out.
Polyline2d* NewSquarePiece(std::vector<std::unique_ptr<Edge2d>>& out);
// Straight pieces from a by the signed span along one coordinate (the first
// when alongFirst), the other fixed, cut at 2 pi or 0 where they leave the
// square; a stub shorter than the margin is dropped.
void SquareRun(double a, double span, double fixed, bool alongFirst,
               std::vector<std::unique_ptr<Edge2d>>& out);
// The points a straight, B-spline or polyline edge is drawn through (and an
// elliptic one, with ellipses set): its ends, kSquareChords + 1 even
// samples of its range, or its vertices with a closed polyline's first
// repeated; false for any other kind.
bool SquareSamples(const Edge3d& edge, bool ellipses, std::vector<Point3d>& points);
// The images of the points in order as open polylines, a new piece begun
// wherever a step jumps by more than pi in either coordinate: the piece
// ends at the image beyond the seam shifted by 2 pi and the next starts at
// the image before it shifted back, coordinates within t of a side pushed
// by the margin beyond it. A step across both seams at once also gets a
// one-segment piece between them, in the copy of the square it passes.
void SquarePolylinePieces(const std::vector<Point3d>& points,
                          const std::function<Point2d(const Point3d&)>& square, double t,
                          std::vector<std::unique_ptr<Edge2d>>& out);
// The crossings of a polyline cut into square pieces with a sided boundary,
// merged as side events keyed by the polyline's own [0, 1]: the pieces'
// parameters carried over, a piece cut at a seam sharing its cut segment
// with the next. False when there is no piece or no segment.
bool SquarePieceEvents(const std::vector<std::unique_ptr<Edge2d>>& pieces,
                       const std::vector<Edge2d*>& boundary, EventMap& events);
}  // namespace vexil::detail
