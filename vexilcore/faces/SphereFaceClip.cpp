// Curves on the sphere cut into the stretches that lie in the face region,
// in the longitude-latitude plane of the face's loops.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/Vexil_Face.h"
#include "faces/CylinderUnwrap.h"
#include "faces/SphereFace.h"
#include "geometry/Circle3d.h"
#include "geometry/Cone3d.h"
#include "geometry/Cylinder3d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/Globals.h"
#include "geometry/Line3d.h"
#include "geometry/PointCrv3d.h"
#include "geometry/Polyline3d.h"
#include "geometry/Tolerance.h"

namespace {
constexpr double kTwoPi = 6.283185307179586;

using Edges2d = std::vector<std::unique_ptr<Edge2d>>;
using vexil::detail::Minus;

double Angle(const Point2d& d) { return std::atan2(d.y, d.x); }

// Whether direction angle t lies strictly inside the counter-clockwise sector
// from `from` to `to`.
bool InSector(double t, double from, double to) {
    const auto wrap = [](double x) {
        x = std::fmod(x, kTwoPi);
        return x < 0 ? x + kTwoPi : x;
    };
    const double d = wrap(t - from), w = wrap(to - from);
    return d > 1e-9 && d < w - 1e-9;
}

// The directions into and out of p along a polyline through p; a missing
// neighbour at an open end is the other one reflected through p.
bool DirectionsAt(const Polyline2d& l, const Point2d& p, Point2d& in, Point2d& out,
                  const vexil::detail::ChartSteps& steps) {
    const double onIt = steps.Lat(1e-7), same = steps.Lat(1e-9);
    const auto& P = l.points;
    for (size_t i = 0; i + 1 < P.size(); ++i) {
        const Point2d a = P[i], b = P[i + 1];
        const Point2d ab = Minus(b, a), ap = Minus(p, a);
        const double len2 = vexil::detail::Dot2(ab, ab);
        if (len2 <= 0.0) continue;
        const double s = vexil::detail::Dot2(ap, ab) / len2;
        if (s < -1e-9 || s > 1 + 1e-9) continue;
        const Point2d foot{a.x + s * ab.x, a.y + s * ab.y};
        if (std::hypot(foot.x - p.x, foot.y - p.y) > onIt) continue;
        in = out = ab;
        const bool atEnd = std::hypot(b.x - p.x, b.y - p.y) < same;
        const bool atStart = std::hypot(a.x - p.x, a.y - p.y) < same;
        if (atEnd) {
            if (i + 2 < P.size()) out = Minus(P[i + 2], b);
        } else if (atStart && i > 0) {
            in = Minus(a, P[i - 1]);
        }
        return true;
    }
    return false;
}

// Within this fraction of a piece of its end, a polyline parameter is
// taken at the vertex there.
constexpr double kAtVertex = 1e-9;

// The piece of l that holds parameter t, the one starting there at a vertex
// (SegmentCount() past the end).
int PieceAt(const Polyline2d& l, double t) {
    const double u = t * l.SegmentCount();
    const double r = std::round(u);
    return static_cast<int>(std::fabs(u - r) <= kAtVertex ? r : std::floor(u));
}

// The unit direction of piece i of l, false for a piece without length.
// Taken from its points: a curve refined near a rim has pieces shorter than
// the length below which a Segment2d keeps no direction of its own.
bool PieceDirection(const Polyline2d& l, int i, Point2d& out) {
    const auto& P = l.points;
    const Point2d d = Minus(P[(static_cast<size_t>(i) + 1) % P.size()], P[static_cast<size_t>(i)]);
    const double length = std::hypot(d.x, d.y);
    if (!(length > 0.0)) return false;
    out = {d.x / length, d.y / length};
    return true;
}

// The directions in which l arrives at its point of parameter t and leaves
// it, from the pieces about t with a length, found by the parameter: a
// curve far smaller than the chart's steps (a loop a few tolerances across)
// has many pieces within a step of any of its points. Off a vertex both are
// the piece's own; an open end takes the piece before or after it for both.
bool DirectionsAtParam(const Polyline2d& l, double t, Point2d& in, Point2d& out) {
    const int J = l.SegmentCount();
    if (J <= 0 || l.points.size() < 2) return false;
    const int at = PieceAt(l, t);
    const double u = t * J;
    const bool atVertex = std::fabs(u - std::round(u)) <= kAtVertex;
    const auto piece = [&](int j) { return l.closed ? ((j % J) + J) % J : j; };
    bool hasIn = false, hasOut = false;
    for (int k = 0; k < J && !hasOut; ++k) {
        const int j = piece(at + k);
        if (j < 0 || j >= J) break;
        hasOut = PieceDirection(l, j, out);
    }
    for (int k = atVertex ? 1 : 0; k <= J && !hasIn; ++k) {
        const int j = piece(at - k);
        if (j < 0 || j >= J) break;
        hasIn = PieceDirection(l, j, in);
    }
    if (!hasIn && !hasOut) return false;
    if (!hasIn) in = out;
    if (!hasOut) out = in;
    return true;
}

// The sine of the angle below which a piece runs along a boundary piece
// rather than across it.
constexpr double kAlong = 1e-9;

// Whether direction d runs along a line of unit tangent tb.
bool RunsAlong(const Point2d& tb, const Point2d& d) {
    return std::fabs(vexil::detail::Cross2(tb, d)) <= kAlong;
}

// Whether piece i of l lies on b: it runs along b's tangent tb, or both its
// ends lie on b (a vertex a hair off a rim, within the band in which b's
// crossings are found, ends a run along it as one put on it does).
bool LiesOn(const Polyline2d& l, int i, Polyline2d& b, const Point2d& tb) {
    Point2d d;
    if (!PieceDirection(l, i, d) || RunsAlong(tb, d)) return true;
    const auto& P = l.points;
    return b.Locate(P[static_cast<size_t>(i)]) != -1 &&
           b.Locate(P[(static_cast<size_t>(i) + 1) % P.size()]) != -1;
}

// The direction in which l came to its point of parameter t, passing over
// the pieces before it that lie on b (of unit tangent tb there); false when
// l starts on b.
bool ArrivalPast(const Polyline2d& l, double t, Polyline2d& b, const Point2d& tb, Point2d& dir) {
    const int J = l.SegmentCount();
    const double u = t * J;
    int j = PieceAt(l, t) - (std::fabs(u - std::round(u)) <= kAtVertex ? 1 : 0);
    for (int k = 0; k < J; ++k, --j) {
        if (l.closed) j = ((j % J) + J) % J;
        if (j < 0 || j >= J) return false;
        if (!LiesOn(l, j, b, tb)) return PieceDirection(l, j, dir);
    }
    return false;
}

// Whether l goes on along b from its point of parameter t: the first piece
// with a length from there lies on b.
bool RunStartsOn(const Polyline2d& l, double t, Polyline2d& b, const Point2d& tb) {
    Point2d d;
    for (int i = PieceAt(l, t); i >= 0 && i < l.SegmentCount(); ++i)
        if (PieceDirection(l, i, d)) return LiesOn(l, i, b, tb);
    return false;
}

// The piece by which l, from its point of parameter t, goes off b (of unit
// tangent tb there): the first that does not lie on b; -1 when l runs on b
// to its last piece.
int Departure(const Polyline2d& l, double t, Polyline2d& b, const Point2d& tb) {
    const int J = l.SegmentCount();
    for (int j = PieceAt(l, t); j >= 0 && j < J; ++j)
        if (!LiesOn(l, j, b, tb)) return j;
    return -1;
}

void Push(ClipRecord& r, int code, double t, const Point2d& p) {
    r.params.push_back(t);
    r.codes.push_back(code);
    r.points2d.push_back(p);
}
}  // namespace

void SphereFace::LonLatCrossings(Polyline2d& a, Polyline2d& b, ClipRecord& record, double radius) {
    const vexil::detail::ChartSteps steps(radius);
    const double same = steps.Lat(1e-9);
    const vexil::detail::Lent<std::vector<EdgeHit2d>> hitList;
    std::vector<EdgeHit2d>& hits = *hitList;
    a.IntersectEdge(b, hits);
    std::sort(hits.begin(), hits.end(),
              [](const EdgeHit2d& x, const EdgeHit2d& y) { return x.param < y.param; });
    Point2d first, last;
    a.StartPoint(first);
    a.EndPoint(last);
    // An end of a cut at the seam meridian meets the loops' seam closing
    // lines there, which bound nothing: a stretch starting inside is opened
    // by the caller.
    const auto seamCut = [&](const Point2d& p) {
        const double beside = steps.Lon(1e-9, p.y);
        const bool onSeam = std::fabs(p.x) < beside || std::fabs(p.x - kTwoPi) < beside;
        return onSeam && (std::hypot(p.x - first.x, p.y - first.y) < same ||
                          std::hypot(p.x - last.x, p.y - last.y) < same);
    };
    // A run along b that ends at a vertex within the band of b's crossings,
    // yet off b, ends where the intersector finds nothing: such a run is
    // judged where it starts, by the piece that goes off b after it.
    const auto endUnseen = [&](size_t i, const Point2d& tb, Point2d& leave) {
        const int j = Departure(a, hits[i].param, b, tb);
        if (j < 0 || !PieceDirection(a, j, leave)) return false;
        const double end = static_cast<double>(j + 1) / a.SegmentCount();
        for (size_t k = i + 1; k < hits.size(); ++k)
            if (hits[k].param - hits[i].param >= 1e-8 && hits[k].param <= end) return false;
        return true;
    };
    for (size_t i = 0; i < hits.size(); ++i) {
        const double t = hits[i].param;
        Point2d p;
        a.Evaluate(p, t);
        if (seamCut(p)) continue;
        if (i + 1 < hits.size() && hits[i + 1].param - t < 1e-8) {
            // Through a vertex: the sides of b that a comes from and goes to.
            Point2d aIn, aOut, bIn, bOut;
            // A run along b that starts here touches, and one that ends here
            // is judged by where a came from before it.
            const bool found =
                DirectionsAtParam(a, t, aIn, aOut) && DirectionsAt(b, p, bIn, bOut, steps);
            bool runStarts = found && (RunsAlong(bIn, aOut) || RunStartsOn(a, t, b, bOut));
            // A run whose end goes unseen is judged here instead: a goes on
            // by the piece that takes it off b.
            Point2d leave;
            if (runStarts && endUnseen(i, bOut, leave)) {
                runStarts = false;
                aOut = leave;
            }
            if (found && !runStarts) ArrivalPast(a, t, b, bIn, aIn);
            if (found && !runStarts) {
                const double from = Angle(bOut), to = Angle({-bIn.x, -bIn.y});
                const bool before = InSector(Angle({-aIn.x, -aIn.y}), from, to);
                const bool after = InSector(Angle(aOut), from, to);
                const bool beforeRight = InSector(Angle({-aIn.x, -aIn.y}), to, from);
                const bool afterRight = InSector(Angle(aOut), to, from);
                if (beforeRight && after)
                    Push(record, 1, t, p);
                else if (before && afterRight)
                    Push(record, -1, t, p);
            }
            while (i + 1 < hits.size() && hits[i + 1].param - hits[i].param < 1e-8) ++i;
            continue;
        }
        Point2d aIn, ta, tb;
        if (!DirectionsAtParam(a, t, aIn, ta)) a.TangentAt(p, ta);
        b.TangentAt(p, tb);
        double s = vexil::detail::Cross2(tb, ta);
        int code = s > kAlong ? 1 : (s < -kAlong ? -1 : 0);
        // A run along b that starts here touches, unless its end goes unseen.
        // Leaving b where a ran along it: a crossing only when a came onto b
        // from the side it does not leave to, else a touch.
        Point2d came, leave;
        if (code != 0 && RunStartsOn(a, t, b, tb)) {
            s = endUnseen(i, tb, leave) ? vexil::detail::Cross2(tb, leave) : 0.0;
            code = s > 0.0 ? 1 : (s < 0.0 ? -1 : 0);
        }
        if (code != 0 && ArrivalPast(a, t, b, tb, came) &&
            (vexil::detail::Cross2(tb, came) > 0.0) != (s > 0.0))
            code = 0;
        Push(record, code, t, p);
    }
}

bool SphereFace::CurvesCoincide(const Curve3d& a, const Curve3d& b) const {
    if (a.GetKind() != b.GetKind()) return false;
    switch (a.GetKind()) {
        case CurveLine:
            return AreLinesCoincident(&tolerance3d, static_cast<const Line3d&>(a),
                                      static_cast<const Line3d&>(b));
        case CurveCircle:
            return AreCirclesCoincident(&tolerance3d, static_cast<const Circle3d&>(a),
                                        static_cast<const Circle3d&>(b));
        case CurveEllipse:
            return AreEllipsesCoincident(&tolerance3d, static_cast<const Ellipse3d&>(a),
                                         static_cast<const Ellipse3d&>(b));
        case CurvePoint:
            return std::sqrt(DistanceSquared(static_cast<const PointCrv3d&>(a).point,
                                             static_cast<const PointCrv3d&>(b).point)) <
                   tolerance3d.linear;
        default:
            return false;
    }
}

void SphereFace::ClipCurve(const Edge3d* curve, std::vector<std::unique_ptr<ClipRecord>>& records,
                           bool& wholeInside) {
    wholeInside = false;
    if (!curve) return;
    const double radius = sphere.radius;
    const Chart& in = GetChart();
    Edges2d& loops = KeptLoops();
    Edges2d pieces;
    EdgeToChart(curve, in, pieces);
    // A vertex within the tolerance of a rim drawn as a parallel lies on
    // it: a curve touching the rim there touches, and crosses only where
    // it passes the rim by more.
    const vexil::detail::Lent<std::vector<double>> rimList;
    std::vector<double>& rims = *rimList;
    for (const auto& e : edges) {
        double lat;
        if (e && ParallelLatitude(*e, in, lat)) rims.push_back(lat);
    }
    const double onRim = tolerance3d.linear / radius;
    for (auto& piece : pieces)
        for (Point2d& q : static_cast<Polyline2d&>(*piece).points)
            for (double lat : rims)
                if (std::fabs(q.y - lat) <= onRim) q.y = lat;
    // The clipped curve keeps its shape within a tenth of the tolerance: a
    // stretch beyond a rim may be that shallow.
    CloseLonLatLoops(pieces, false, radius, 0.1 * onRim);
    const Curve3d& k = curve->GetCurve();
    const auto skips = [&](const Edge2d& b) {
        return b.sourceEdge && CurvesCoincide(k, b.sourceEdge->GetCurve());
    };
    // Judged by a vertex off the boundary against every loop: the middle
    // one, or the nearest to it that lies on no rim and no loop (a curve
    // touching the boundary at its middle vertex is judged beside it).
    const auto judge = [&](const Polyline2d& a) -> const Point2d& {
        const size_t n = a.points.size(), m = n / 2;
        for (size_t step = 0; step < n; ++step) {
            const size_t i = step % 2 ? m + (step + 1) / 2 : m - std::min(m, step / 2);
            if (i >= n) continue;
            const Point2d& q = a.points[i];
            bool on = false;
            for (double lat : rims) on = on || q.y == lat;
            for (const auto& b : loops) on = on || b->Locate(q) != -1;
            if (!on) return q;
        }
        return a.points[m];
    };
    const auto inside = [&](const Polyline2d& a) {
        const Point2d& p = judge(a);
        for (const auto& b : loops)
            if (skips(*b) || IsCounterClockwise2d(static_cast<Polyline2d&>(*b), radius) !=
                                 PointInLoop2d(p, static_cast<Polyline2d*>(b.get()), radius))
                return false;
        return true;
    };
    const vexil::detail::Lent<std::vector<Polyline2d*>> untouchedList;
    std::vector<Polyline2d*>& untouched = *untouchedList;
    const size_t before = records.size();
    for (auto& piece : pieces) {
        auto& a = static_cast<Polyline2d&>(*piece);
        auto r = std::make_unique<ClipRecord>();
        for (auto& b : loops)
            if (!skips(*b)) LonLatCrossings(a, static_cast<Polyline2d&>(*b), *r, radius);
        // A piece that only touches the boundary (a run along a rim it comes
        // back from) lies on one side of it, as one that meets it nowhere.
        const auto crossing = [](int code) { return code != 0; };
        if (std::none_of(r->codes.begin(), r->codes.end(), crossing)) {
            untouched.push_back(&a);
            continue;
        }
        const vexil::detail::Lent<std::vector<size_t>> orderList;
        std::vector<size_t>& order = *orderList;
        order.resize(r->codes.size());
        std::iota(order.begin(), order.end(), size_t(0));
        // Equal parameters keep their order of finding, without the
        // buffer a stable sort takes.
        std::sort(order.begin(), order.end(), [&](size_t x, size_t y) {
            return r->params[x] < r->params[y] || (r->params[x] == r->params[y] && x < y);
        });
        ClipRecord sorted;
        for (size_t i : order) Push(sorted, r->codes[i], r->params[i], r->points2d[i]);
        // A piece that leaves first starts inside, and one that enters last
        // ends inside; touches before or after change neither.
        const auto first = std::find_if(sorted.codes.begin(), sorted.codes.end(), crossing);
        const auto last = std::find_if(sorted.codes.rbegin(), sorted.codes.rend(), crossing);
        const bool startsInside = first != sorted.codes.end() && *first == -1;
        const bool endsInside = last != sorted.codes.rend() && *last == 1;
        Point2d end;
        if (startsInside) {
            a.StartPoint(end);
            sorted.codes.insert(sorted.codes.begin(), 1);
            sorted.params.insert(sorted.params.begin(), 0.0);
            sorted.points2d.insert(sorted.points2d.begin(), end);
        }
        if (endsInside) Push(sorted, -1, 1.0, a.EndPoint(end));
        for (const Point2d& p : sorted.points2d) sorted.points3d.push_back(OnChart(p));
        records.push_back(std::make_unique<ClipRecord>(std::move(sorted)));
    }
    if (records.size() > before) {
        // A piece cut off at the seam that meets no boundary still counts
        // when it lies inside: its whole range is one stretch.
        for (Polyline2d* a : untouched) {
            if (!inside(*a)) continue;
            auto r = std::make_unique<ClipRecord>();
            Point2d p;
            Push(*r, 1, 0.0, a->StartPoint(p));
            Push(*r, -1, 1.0, a->EndPoint(p));
            for (const Point2d& q : r->points2d) r->points3d.push_back(OnChart(q));
            records.push_back(std::move(r));
        }
        return;
    }
    if (!pieces.empty() && !loops.empty())
        wholeInside = inside(static_cast<Polyline2d&>(*pieces[0]));
}

void IntervalsFromRecords(const Curve3d& curve, std::vector<std::unique_ptr<ClipRecord>>& records,
                          double q, std::vector<ParamInterval>& out) {
    // A stretch runs through the parameter origin only on a closed curve,
    // and only when it is longer than the tolerance: an entering and a
    // leaving event at one point (a curve starting on the boundary) may
    // come back in either order.
    bool closed = curve.IsPeriodic();
    double length = 0.0;
    if (curve.GetKind() == CurvePolyline) {
        const auto& poly = static_cast<const Polyline3d&>(curve);
        // A sampled loop may come as an open polyline ending where it
        // starts: an event there is found at the parameter 0, also when it
        // ends the last stretch, which then runs through the origin.
        const double same = ActiveLinearTolerance();
        closed = poly.closed ||
                 (poly.points.size() > 2 &&
                  DistanceSquared(poly.points.front(), poly.points.back()) <= same * same);
        for (size_t i = 1; i < poly.points.size(); ++i)
            length += std::sqrt(DistanceSquared(poly.points[i - 1], poly.points[i]));
    } else {
        length = q * curve.Radius();
    }
    const double instant = length > 0.0 ? ActiveLinearTolerance() * q / length : 0.0;
    for (const auto& r : records) {
        // Touching events start or end nothing, so the pairs are taken
        // between the crossings alone.
        const vexil::detail::Lent<std::vector<std::pair<int, double>>> crossingList;
        std::vector<std::pair<int, double>>& crossings = *crossingList;
        for (size_t j = 0; j < r->codes.size(); ++j)
            if (r->codes[j] != 0)
                crossings.push_back({r->codes[j], curve.ParamOfPoint(r->points3d[j])});
        for (size_t j = 0; j + 1 < crossings.size(); ++j) {
            if (crossings[j].first != 1 || crossings[j + 1].first != -1) continue;
            const double t0 = crossings[j].second, t1 = crossings[j + 1].second;
            if (t0 < t1) {
                out.push_back({t0, t1});
            } else if (!closed || t0 - t1 <= instant) {
                out.push_back({t1, t0});
            } else {
                out.push_back({std::min(t0, q), std::max(t0, q)});
                out.push_back({std::min(0.0, t1), std::max(0.0, t1)});
            }
        }
    }
    records.clear();
}

bool SphereFace::CircleInsideIntervals(const Circle3d& circle, std::vector<ParamInterval>& out) {
    if (record->boundaryEdges.empty()) {
        out.push_back({0.0, kTwoPi});
        return true;
    }
    const CircularArc3d whole(circle, {0.0, kTwoPi});
    const vexil::detail::Lent<std::vector<std::unique_ptr<ClipRecord>>> recordList;
    std::vector<std::unique_ptr<ClipRecord>>& records = *recordList;
    bool wholeInside = false;
    ClipCurve(&whole, records, wholeInside);
    if (!records.empty() || !wholeInside) {
        IntervalsFromRecords(circle, records, kTwoPi, out);
        return !out.empty();
    }
    out.push_back({0.0, kTwoPi});
    return true;
}

namespace {
// The foot of p on a cylinder or cone and the unit normal there pointing
// to p's side of the axis (away from it); false for other kinds or on the
// axis.
bool FootOnOther(const Surface3d& other, const Point3d& p, Point3d& out, Vector3d& normal) {
    Vector3d w, radial;
    if (other.GetType() == SurfaceCylinder) {
        const auto& c = static_cast<const Cylinder3d&>(other);
        const Vector3d& u = c.axis.direction;
        Subtract(p, c.axis.origin, w);
        const double h = Dot(w, u);
        radial = {w.x - h * u.x, w.y - h * u.y, w.z - h * u.z};
        const double rho = Length(radial);
        if (!(rho > 0.0)) return false;
        const double k = c.radius / rho;
        out = {c.axis.origin.x + h * u.x + k * radial.x, c.axis.origin.y + h * u.y + k * radial.y,
               c.axis.origin.z + h * u.z + k * radial.z};
        normal = {radial.x / rho, radial.y / rho, radial.z / rho};
        return true;
    }
    if (other.GetType() == SurfaceCone) {
        const auto& c = static_cast<const Cone3d&>(other);
        const Vector3d& u = c.axis;
        Subtract(p, c.apex, w);
        const double h = Dot(w, u);
        radial = {w.x - h * u.x, w.y - h * u.y, w.z - h * u.z};
        const double rho = Length(radial);
        if (!(rho > 0.0)) return false;
        const double ca = std::cos(c.halfAngle), sa = std::sin(c.halfAngle);
        // The generator in p's half-plane, and p's foot on it.
        const Vector3d e{radial.x / rho, radial.y / rho, radial.z / rho};
        const Vector3d g{ca * u.x + sa * e.x, ca * u.y + sa * e.y, ca * u.z + sa * e.z};
        const double along = std::fmax(0.0, Dot(w, g));
        out = {c.apex.x + along * g.x, c.apex.y + along * g.y, c.apex.z + along * g.z};
        normal = {ca * e.x - sa * u.x, ca * e.y - sa * u.y, ca * e.z - sa * u.z};
        return true;
    }
    return false;
}

// Newton steps onto the curve of two surfaces, and the least 1 - cos^2 of
// their angle at which the step is trusted.
constexpr int kOntoSteps = 40;
constexpr double kTangentDeterminant = 1e-12;

// Refines a sampled curve of the sphere and other where it runs close to
// a rim (a parallel of the face's chart): a chord between two samples on
// one side may hide a stretch of the curve on the other. Points are put
// on the true curve (Newton steps onto both surfaces) until
// each chord's sag, bounded by the curvature of the tighter surface, is
// smaller than its ends' distance from the rim, or smaller than the
// tolerance.

class RimRefiner {
  public:
    RimRefiner(const SphereFace& f, const Surface3d& s, const std::vector<double>& lats,
               const SphereFace::Chart& c, double tol)
        : face(f), other(s), rims(lats), chart(c), tolerance(tol) {
        bend = face.sphere.radius;
        if (other.GetType() == SurfaceCylinder)
            bend = std::fmin(bend, static_cast<const Cylinder3d&>(other).radius);
    }

    // The band about the chord ab within which the curve may stray from
    // it: four times the sag of a chord of a circle of the tighter radius,
    // or, where the sampled curve turns faster (the surfaces meet at a
    // small angle, or the cone narrows), the chord times the turn of the
    // polyline at its ends (about four times a smooth curve's sag).
    double Band(const Point3d& a, const Point3d& b, double turn) const {
        const double len = std::sqrt(DistanceSquared(a, b));
        return std::fmax(0.5 * len * len / bend, len * turn);
    }

    // Appends the points put between a and b (not a and b themselves).
    // band bounds how far the curve strays from the chord; below the first
    // level it is twice the sag found at the parent chord's middle.
    void Segment(const Point3d& a, const Point3d& b, std::vector<Point3d>& out, int depth,
                 double band) const {
        const double len = std::sqrt(DistanceSquared(a, b));
        band = std::fmax(band, 0.5 * len * len / bend);
        if (depth > 0 && band > 0.25 * tolerance && NearRim(a, b, band)) {
            const Point3d mid{0.5 * (a.x + b.x), 0.5 * (a.y + b.y), 0.5 * (a.z + b.z)};
            Point3d m = mid;
            if (OntoBoth(m)) {
                const double sag = 2.0 * std::sqrt(DistanceSquared(m, mid));
                Segment(a, m, out, depth - 1, sag);
                out.push_back(m);
                Segment(m, b, out, depth - 1, sag);
                return;
            }
        }
    }

  private:
    // Whether the chord may hide a side of a rim: both ends on one side
    // within the band of it, or an end so close to it (two tolerances) that
    // the stretch beyond it that decides a crossing may be narrower than
    // the chord. A chord whose ends lie clearly on the two sides crosses
    // anyway.
    bool NearRim(const Point3d& a, const Point3d& b, double band) const {
        const double r = face.sphere.radius;
        const double ya = face.LonLat(a, chart).y, yb = face.LonLat(b, chart).y;
        for (double lat : rims) {
            const double ha = r * (ya - lat), hb = r * (yb - lat);
            const double nearer = std::fmin(std::fabs(ha), std::fabs(hb));
            if (ha * hb >= 0.0 ? nearer < band : nearer <= 2.0 * tolerance) return true;
        }
        return false;
    }
    // p moved onto the curve of the two surfaces: Newton steps of least
    // length on their two signed distances. Alternate projections onto the
    // two surfaces close in only by the square of the cosine of their angle
    // per step, and where they meet at a shallow angle never reach the
    // precision asked for.
    bool OntoBoth(Point3d& p) const {
        const Sphere3d& s = face.sphere;
        for (int i = 0; i < kOntoSteps; ++i) {
            Vector3d w;
            Subtract(p, s.centre, w);
            const double d = Length(w);
            if (!(d > 0.0)) return false;
            const Vector3d n1{w.x / d, w.y / d, w.z / d};
            const double f1 = d - s.radius;
            Point3d foot;
            Vector3d n2;
            if (!FootOnOther(other, p, foot, n2)) return false;
            Vector3d off;
            Subtract(p, foot, off);
            const double f2 = Dot(off, n2);
            if (std::fmax(std::fabs(f1), std::fabs(f2)) < 1e-3 * tolerance) return true;
            // p - l1 n1 - l2 n2 with [1 c; c 1] (l1, l2) = (f1, f2).
            const double c = Dot(n1, n2);
            const double det = 1.0 - c * c;
            if (!(det > kTangentDeterminant)) return false;
            const double l1 = (f1 - c * f2) / det, l2 = (f2 - c * f1) / det;
            p = {p.x - l1 * n1.x - l2 * n2.x, p.y - l1 * n1.y - l2 * n2.y,
                 p.z - l1 * n1.z - l2 * n2.z};
        }
        return false;
    }

    const SphereFace& face;
    const Surface3d& other;
    const std::vector<double>& rims;
    const SphereFace::Chart& chart;
    double tolerance, bend;
};

constexpr int kRefineDepth = 40;
}  // namespace

void SphereFace::ClipPolyline(Polyline3d& polyline, Surface3d* other,
                              std::vector<ParamInterval>& inside) {
    if (record->boundaryEdges.empty()) {
        inside.push_back({0.0, 1.0});
        return;
    }
    const Chart& in = GetChart();
    const vexil::detail::Lent<std::vector<double>> rimList;
    std::vector<double>& rims = *rimList;
    for (const auto& e : edges) {
        double lat;
        if (e && ParallelLatitude(*e, in, lat)) rims.push_back(lat);
    }
    // The curve is refined in place near the rims: the other face then
    // classifies the same vertices, and an inside stretch narrower than a
    // sampling step keeps its length in the curve's parameter.
    Polyline3d refined;
    if (other && !rims.empty() && polyline.points.size() >= 2 &&
        (other->GetType() == SurfaceCylinder || other->GetType() == SurfaceCone)) {
        const RimRefiner refiner(*this, *other, rims, in, tolerance3d.linear);
        const auto& P = polyline.points;
        refined.closed = polyline.closed;
        refined.points.reserve(P.size());
        const size_t n = P.size() + (polyline.closed ? 1 : 0);
        const vexil::detail::Lent<std::vector<double>> turnList;
        const std::vector<double>& turn = *turnList;
        vexil::detail::PolylineTurns(polyline, *turnList);
        for (size_t i = 0; i + 1 < n; ++i) {
            const size_t j = (i + 1) % P.size();
            refined.points.push_back(P[i]);
            refiner.Segment(P[i], P[j], refined.points, kRefineDepth,
                            refiner.Band(P[i], P[j], std::fmax(turn[i], turn[j])));
        }
        if (!polyline.closed) refined.points.push_back(P.back());
        if (refined.points.size() > P.size()) {
            polyline.points = std::move(refined.points);
            polyline.box.reset();
        }
    }
    const vexil::detail::Lent<std::vector<std::unique_ptr<ClipRecord>>> recordList;
    std::vector<std::unique_ptr<ClipRecord>>& records = *recordList;
    bool wholeInside = false;
    ClipCurve(&polyline, records, wholeInside);
    if (!records.empty() || !wholeInside)
        IntervalsFromRecords(polyline, records, 1.0, inside);
    else
        inside.push_back({0.0, 1.0});
}
