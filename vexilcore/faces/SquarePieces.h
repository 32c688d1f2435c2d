#pragma once
// Boundary pieces in a periodic parameter square of period 2 pi (the torus
// and revolve faces' charts): straight runs cut where they leave the square,
// and sampled edges cut where they jump across a seam.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "faces/SideEvents.h"
#include "geometry/Box3d.h"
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

// Cuts the chord from a to b along itself where its run in the chart, from
// qa to qb side by side, passes near the region's boundary and strays from
// the chord's image by more than the bend: the image of a run's middle
// strays from the middle of the straight run by a length on the surface
// that falls with the square of the run, so each half is looked at again.
// Appends the cut points strictly between a and b with their parameters
// between ta and tb. The chart gives Image(p, near), the image of p beside
// near; Near(box, reach, a, b), whether the box comes within a length reach
// on the surface of the boundary; and Bend(mid, qm, du, dv), the length on
// the surface of the step (du, dv) at qm, the image of mid.
template <class Chart>
void CutChord(const Chart& chart, double tol, const Point3d& a, const Point2d& qa, double ta,
              const Point3d& b, const Point2d& qb, double tb, int depth,
              std::vector<Point3d>& points, std::vector<double>& params) {
    if (depth >= kChartHalvings) return;
    // The image strays from the run by less than the chord's length: a run
    // that far from the boundary needs no look at its middle.
    Box2d box;
    box.xmin = std::min(qa.x, qb.x);
    box.xmax = std::max(qa.x, qb.x);
    box.ymin = std::min(qa.y, qb.y);
    box.ymax = std::max(qa.y, qb.y);
    if (!chart.Near(box, std::sqrt(DistanceSquared(a, b)) + tol, a, b)) return;
    const Point3d mid{0.5 * (a.x + b.x), 0.5 * (a.y + b.y), 0.5 * (a.z + b.z)};
    const Point2d qm = chart.Image(mid, qa);
    const double bend = chart.Bend(mid, qm, qm.x - 0.5 * (qa.x + qb.x), qm.y - 0.5 * (qa.y + qb.y));
    if (!(bend > kChartBend * tol)) return;
    box.xmin = std::min(box.xmin, qm.x);
    box.xmax = std::max(box.xmax, qm.x);
    box.ymin = std::min(box.ymin, qm.y);
    box.ymax = std::max(box.ymax, qm.y);
    if (!chart.Near(box, 2.0 * bend + tol, a, b)) return;
    const double tm = 0.5 * (ta + tb);
    CutChord(chart, tol, a, qa, ta, mid, qm, tm, depth + 1, points, params);
    points.push_back(mid);
    params.push_back(tm);
    CutChord(chart, tol, mid, qm, tm, b, qb, tb, depth + 1, points, params);
}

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
