/*
 * Turns boundary edges into pieces of a square chart that repeats every 2 pi in both coordinates,
 * and finds where those pieces cross a region's boundary. An edge goes through in three steps:
 * SquareSamples gives its 3D points, SquarePolylinePieces maps them with the caller's chart
 * function and cuts them at the seams, and SquarePieceEvents intersects the pieces and puts the
 * hits back on one [0, 1] range. The last step relies on the order and the overlap of the pieces
 * that the middle step leaves. SquareRun, Beside and NearRegion work on chart coordinates
 * directly, without samples.
 */
#include "faces/SquarePieces.h"

#include <cmath>

#include "geometry/Angles.h"
#include "geometry/Curve3d.h"
#include "geometry/Line2d.h"
#include "geometry/Line3d.h"
#include "geometry/Polyline2d.h"
#include "geometry/Polyline3d.h"

namespace vexil::detail {
namespace {
// A coordinate on a side of the square is pushed just beyond it.
double OffSide(double x, double t) {
    if (std::fabs(x - kTwoPi) < t) return x + kSquareMargin;
    if (std::fabs(x) < t) return x - kSquareMargin;
    return x;
}
}  // namespace

// The vector owns the piece; the returned pointer stays good while out grows, since only the
// unique_ptr moves and not the polyline it holds.
Polyline2d* NewSquarePiece(std::vector<std::unique_ptr<Edge2d>>& out) {
    out.push_back(std::make_unique<Polyline2d>(std::vector<Point2d>{}, false));
    return static_cast<Polyline2d*>(out.back().get());
}

void SquareRun(double a, double span, double fixed, bool alongFirst,
               std::vector<std::unique_ptr<Edge2d>>& out) {
    const auto seg = [&](double from, double to) {
        const Point2d p = alongFirst ? Point2d{from, fixed} : Point2d{fixed, from};
        const Point2d q = alongFirst ? Point2d{to, fixed} : Point2d{fixed, to};
        out.push_back(std::make_unique<Segment2d>(p, q));
    };
    const double w = a + span;
    // The run wraps at most once, so a should lie in the square and span be no longer than a turn.
    // With a = 6 and span = 1, w is 7 and the pieces run 6 to 6.2832 and 0 to 0.7168; direction is
    // kept in both.
    if (w > kTwoPi) {
        if (a < kTwoPi - kSquareMargin) seg(a, kTwoPi);
        if (w > kTwoPi + kSquareMargin) seg(0.0, w - kTwoPi);
    } else if (w < 0.0) {
        if (a > kSquareMargin) seg(a, 0.0);
        if (w < -kSquareMargin) seg(kTwoPi, w + kTwoPi);
    } else {
        seg(a, w);
    }
}

bool SquareSamples(const Edge3d& edge, bool ellipses, std::vector<Point3d>& points) {
    const int kind = edge.GetKind();
    if (kind == CurveLine) {
        const auto& s = static_cast<const Segment3d&>(edge);
        const Vector3d& d = s.line.direction;
        const Point3d& m = s.line.origin;
        const double h = s.halfLength;
        points = {{m.x - h * d.x, m.y - h * d.y, m.z - h * d.z},
                  {m.x + h * d.x, m.y + h * d.y, m.z + h * d.z}};
        return true;
    }
    // Samples are appended here, while the other kinds overwrite points, so the caller should hand
    // in an empty vector.
    if (kind == CurveBSpline || (ellipses && kind == CurveEllipse)) {
        const double t0 = edge.StartParam(), t1 = edge.EndParam();
        for (int i = 0; i <= kSquareChords; ++i) {
            Point3d p;
            edge.GetCurve().Evaluate(p, t0 + i * (t1 - t0) / kSquareChords);
            points.push_back(p);
        }
        return true;
    }
    if (kind == CurvePolyline) {
        const auto& p = static_cast<const Polyline3d&>(edge.GetCurve());
        points = p.points;
        if (p.closed && !points.empty()) points.push_back(points.front());
        return true;
    }
    return false;
}

// For x = 6.2 and near = 0.1 the quotient is about -0.97, rounds to -1, and the result is about
// -0.083.
double Beside(double x, double near) { return x + kTwoPi * std::round((near - x) / kTwoPi); }

bool NearRegion(const Box2d& b, double mu, double mv, const std::vector<Edge2d*>& region) {
    // Pieces on the square's sides stand this far off them.
    constexpr double kOnSquareSide = 1e-6;
    const auto misses = [](double lo, double hi, double shift, double margin) {
        return lo + shift > kTwoPi + margin + kOnSquareSide || hi + shift < -margin - kOnSquareSide;
    };
    for (const double su : {-kTwoPi, 0.0, kTwoPi})
        for (const double sv : {-kTwoPi, 0.0, kTwoPi}) {
            // The region lies in the square, so a copy of the box that falls outside it in either
            // coordinate can skip the walk over the edges.
            if (misses(b.xmin, b.xmax, su, mu) || misses(b.ymin, b.ymax, sv, mv)) continue;
            for (Edge2d* e : region) {
                const Box2d* r = e ? e->GetBox() : nullptr;
                // Only bounding boxes are compared, so true means a piece may be near, not that it
                // is.
                if (r && b.xmin + su - mu <= r->xmax && r->xmin <= b.xmax + su + mu &&
                    b.ymin + sv - mv <= r->ymax && r->ymin <= b.ymax + sv + mv)
                    return true;
            }
        }
    return false;
}

void SquarePolylinePieces(const std::vector<Point3d>& points,
                          const std::function<Point2d(const Point3d&)>& square, double t,
                          std::vector<std::unique_ptr<Edge2d>>& out) {
    if (points.empty()) return;
    Polyline2d* current = NewSquarePiece(out);
    current->points.reserve(points.size());
    Point2d prev = square(points.front());
    current->points.push_back(prev);
    for (size_t i = 1; i < points.size(); ++i) {
        const Point2d q = square(points[i]);
        // c is the copy of q next to prev, and p the copy of prev next to q. From prev.x = 0.1 to
        // q.x = 6.2, c.x is about -0.083 and p.x about 6.383, so the old piece runs out past 0 and
        // the new one comes in from past 2 pi.
        Point2d p = prev, c = q;
        bool crossed = false;
        // A step over half a turn is read as a seam crossing, so the points must be dense enough
        // that no real step is that long.
        if (std::fabs(q.x - prev.x) > kPi) {
            crossed = true;
            if (q.x > prev.x) {
                c.x = q.x - kTwoPi;
                p.x = prev.x + kTwoPi;
            } else {
                c.x = q.x + kTwoPi;
                p.x = prev.x - kTwoPi;
            }
        }
        if (std::fabs(q.y - prev.y) > kPi) {
            crossed = true;
            if (q.y > prev.y) {
                c.y -= kTwoPi;
                p.y += kTwoPi;
            } else {
                c.y += kTwoPi;
                p.y -= kTwoPi;
            }
        }
        if (crossed) {
            // A step across both seams passes through a third copy of the
            // square between its two seam points: drawn as a piece of its
            // own, or a boundary crossed there is lost.
            Point2d m0 = prev, m1 = c;
            // c differs from q only in a coordinate that jumped, which holds only until OffSide
            // moves c below.
            const bool both = c.x != q.x && c.y != q.y;
            if (both) {
                // Fraction of the step at which a coordinate meets its seam; the smaller one is
                // crossed first, and the middle piece is shifted in that coordinate alone. From
                // (6.2, 6.0) to (6.4, 6.5), x meets 2 pi at about 0.42 and y at 0.57, so the
                // middle piece runs from (-0.083, 6.0) to (0.117, 6.5).
                const auto at = [](double from, double to) {
                    return ((to > from ? kTwoPi : 0.0) - from) / (to - from);
                };
                if (at(prev.x, c.x) < at(prev.y, c.y)) {
                    m0.x = p.x;
                    m1.x = q.x;
                } else {
                    m0.y = p.y;
                    m1.y = q.y;
                }
            }
            p = {OffSide(p.x, t), OffSide(p.y, t)};
            c = {OffSide(c.x, t), OffSide(c.y, t)};
            current->points.push_back(c);
            if (both) {
                current = NewSquarePiece(out);
                current->points = {{OffSide(m0.x, t), OffSide(m0.y, t)},
                                   {OffSide(m1.x, t), OffSide(m1.y, t)}};
            }
            current = NewSquarePiece(out);
            current->points.reserve(points.size() - i + 1);
            current->points.push_back(p);
        }
        current->points.push_back(q);
        prev = q;
    }
}
// The pieces must be polylines in the order SquarePolylinePieces made them: each is cast to
// Polyline2d, and its place in the order sets its parameter range.
bool SquarePieceEvents(const std::vector<std::unique_ptr<Edge2d>>& pieces,
                       const std::vector<Edge2d*>& boundary, EventMap& events) {
    if (pieces.empty()) return false;
    const auto segments = [](const Edge2d& e) {
        const auto& p = static_cast<const Polyline2d&>(e);
        if (p.points.empty()) return 0;
        return int(p.points.size()) - (p.closed ? 0 : 1);
    };
    int total = 0;
    for (const auto& p : pieces) total += segments(*p);
    // Each cut puts the step it splits into one more piece, so taking off one per extra piece
    // gives the segment count of the uncut polyline.
    const double S = double(total - int(pieces.size() - 1));
    if (S <= 0.0) return false;
    double o = 0.0;
    for (const auto& piece : pieces) {
        auto& p = static_cast<Polyline2d&>(*piece);
        const int sj = segments(p);
        for (Edge2d* b : boundary) {
            const vexil::detail::Lent<std::vector<EdgeHit2d>> hits;
            if (p.points.size() >= 2) p.IntersectEdge(*b, *hits);
            // Four segments cut in the third give pieces of 3 and 2 segments, S = 4, and o = 2 for
            // the second. Its middle vertex, at 0.5, maps to 2/4 * 0.5 + 2/4 = 0.75, the fourth of
            // the five original points.
            for (EdgeHit2d& h : *hits) h.param = (double(sj) / S) * h.param + o / S;
            MergeSideEvents(events, *hits);
        }
        // The next piece starts on the segment this one ended with, hence one less. A one-segment
        // middle piece adds nothing, so all three pieces of a double crossing share that step's
        // range.
        o += double(sj - 1);
    }
    return true;
}

}  // namespace vexil::detail
