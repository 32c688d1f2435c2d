/*
 * Maps the boundary of a spherical face into a square of longitude and latitude and answers point,
 * ray and coincidence questions there. Edges are sampled, cut at the seam meridian, turned so that
 * the region lies on their left, and joined into closed loops; a loop's turning sense then tells
 * whether the region is its inside or its outside. The polar axis is picked once from the face's
 * circles, and a point must be read in the same chart as the loops it is tested against.
 * Intersection with another face is handed over to that face.
 */
#include "faces/SphereFace.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Vexil_Edge.h"
#include "engine/Vexil_Face.h"
#include "faces/FaceFactory.h"
#include "faces/FacePlacement.h"
#include "geometry/Circle3d.h"
#include "geometry/Globals.h"
#include "geometry/Line2d.h"
#include "geometry/Polyline3d.h"
#include "geometry/ThreadMemory.h"
#include "geometry/Tolerance.h"
#include "intersect/IntsLine2d.h"

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kHalfPi = 1.5707963267948966;

using Edges2d = std::vector<std::unique_ptr<Edge2d>>;
using vexil::detail::ToleranceRatio;
using vexil::detail::UnitOfSize;

Polyline2d& Poly(Edge2d& e) { return static_cast<Polyline2d&>(e); }

bool Near(double a, double b, double tol) { return std::fabs(a - b) < tol; }

// Where a parallel runs within this share of the radius of a pole, its
// longitude steps are measured as there.
constexpr double kPoleGuard = 0x1p-10;

// Appends p to the current piece, first cutting the step from prev at the
// seam meridian when it crosses it.
void SeamStep(Edges2d& out, Polyline2d*& current, const Point2d& prev, const Point2d& p,
              bool arc, const vexil::detail::ChartSteps& steps) {
    const double jump = std::fabs(p.x - prev.x);
    const double apart = steps.Lon(1e-9, p.y);
    // A jump of more than pi means that the short way runs over the seam. From longitude 6.2 to
    // 0.1 the step goes east, leaving at 2 pi and coming in again at 0.
    const bool east = jump > kPi && (arc ? p.x < prev.x - apart : prev.x > p.x);
    const bool west = jump > kPi && (arc ? p.x > prev.x + apart : prev.x < p.x);
    if (east || west) {
        const double dy = p.y - prev.y;
        // prev is shifted by a full turn so that both ends lie on one straight run. From (6.2, 0)
        // to (0.1, 0.2) den is 0.1832 and the cut falls at latitude 0.0908.
        const double den = east ? p.x - (prev.x - kTwoPi) : p.x - (prev.x + kTwoPi);
        double ys = p.y + ((east ? 0.0 : kTwoPi) - p.x) * dy / den;
        const double flat = steps.Lat(1e-8);
        // A nearly level step takes p's latitude as it is, so a parallel stays level at the cut.
        // For an arc the same is done where den is too small to divide by.
        if (arc ? !(std::fabs(den) > steps.Lon(1e-8, p.y) && std::fabs(dy) > flat)
                : std::fabs(dy) <= flat)
            ys = p.y;
        current->points.push_back({east ? kTwoPi : 0.0, ys});
        out.push_back(std::make_unique<Polyline2d>(std::vector<Point2d>{}, false));
        // The pieces are held by unique_ptr, so current stays valid while out grows.
        current = &Poly(*out.back());
        current->points.push_back({east ? 0.0 : kTwoPi, ys});
    }
    current->points.push_back(p);
}

bool AtPole(const Point2d& p, const vexil::detail::ChartSteps& steps) {
    return std::fabs(std::fabs(p.y) - kHalfPi) < steps.Lat(1e-9);
}
}  // namespace

namespace vexil::detail {
ChartSteps::ChartSteps(double r)
    : ratio(ToleranceRatio()), meridian(UnitOfSize(r)), radius(r) {}

double ChartSteps::Lat(double unitStep) const { return unitStep * ratio / meridian; }

// A parallel's radius shrinks with the cosine of its latitude, so one length spans more longitude
// near a pole. The guard holds the cosine at 1/1024 or more, which keeps the size from falling to
// zero at the pole itself.
double ChartSteps::Lon(double unitStep, double lat) const {
    const double c = std::fmax(std::fabs(std::cos(lat)), kPoleGuard);
    return unitStep * ratio / UnitOfSize(radius * c);
}
}  // namespace vexil::detail

// Takes the first circular edge with a usable normal as the polar axis, so that circles about it
// become level lines. The choice is made once; a face without such a circle keeps the world chart.
const SphereFace::Chart& SphereFace::GetChart() {
    if (chartReady) return chart;
    chartReady = true;
    BuildEdges();
    for (const auto& e : edges) {
        if (!e || e->GetKind() != CurveCircle) continue;
        Vector3d n = static_cast<const CircularArc3d&>(*e).circle.normal;
        if (!(Normalize(n) > 0.0)) continue;
        // A circle and its reverse thus give the same pole, except where n.z is 0 and the normal
        // stays as found.
        if (n.z < 0.0) n = {-n.x, -n.y, -n.z};
        // Already the world pole: keep the world chart as it is.
        if (n.x == 0.0 && n.y == 0.0) break;
        chart.z = n;
        PerpendicularFrame(n, chart.x, chart.y);
        chart.turned = true;
        break;
    }
    return chart;
}

// The latitude comes from the circle's own height and radius: height 3 and radius 4 give atan2(3,
// 4), about 0.6435. On failure lat is left untouched.
bool SphereFace::ParallelLatitude(const Edge3d& edge, const Chart& c, double& lat) const {
    if (edge.GetKind() != CurveCircle) return false;
    const Circle3d& circle = static_cast<const CircularArc3d&>(edge).circle;
    Vector3d off, tilt;
    Subtract(circle.centre, sphere.centre, off);
    Cross(circle.normal, c.z, tilt);
    // Tilted by less than the tolerance over its radius, and centred on the
    // polar axis as closely.
    Vector3d side;
    // The length of this product is the distance of the circle's centre from the polar axis;
    // height along the axis does not count.
    Cross(off, c.z, side);
    if (!(circle.radius > 0.0) || Length(tilt) * circle.radius > tolerance3d.linear ||
        Length(side) > tolerance3d.linear)
        return false;
    lat = std::atan2(Dot(off, c.z), circle.radius);
    return true;
}

// The inverse of LonLat: sets up the point along the chart's axes, then expresses it in world axes
// if the chart is turned.
Point3d SphereFace::OnChart(const Point2d& p) {
    const Chart& c = GetChart();
    const double r = sphere.radius;
    const double u = r * std::cos(p.y) * std::cos(p.x), v = r * std::cos(p.y) * std::sin(p.x),
                 w = r * std::sin(p.y);
    const Point3d& m = sphere.centre;
    if (!c.turned) return {m.x + u, m.y + v, m.z + w};
    return {m.x + u * c.x.x + v * c.y.x + w * c.z.x, m.y + u * c.x.y + v * c.y.y + w * c.z.y,
            m.z + u * c.x.z + v * c.y.z + w * c.z.z};
}

// For a turned chart the point is projected on the three axes and those lengths are set off from
// the same centre, so the sphere's world formula serves both cases.
Point2d SphereFace::LonLat(const Point3d& q, const Chart& c) const {
    Point2d r;
    if (!c.turned) {
        sphere.LonLatOfPoint(q.x, q.y, q.z, r.x, r.y);
        return r;
    }
    Vector3d d;
    Subtract(q, sphere.centre, d);
    const Point3d& m = sphere.centre;
    sphere.LonLatOfPoint(m.x + Dot(d, c.x), m.y + Dot(d, c.y), m.z + Dot(d, c.z), r.x, r.y);
    return r;
}

SphereFace::SphereFace(Vexil_Face* r, const Transform3d* p, const OBB* b) : InstSetFace(r, p, b) {
    if (Surface3d* s = r->GetSurface(); s && s->GetType() == SurfaceSphere)
        sphere = vexil::detail::PlacedSphere(*static_cast<Sphere3d*>(s), p);
}

SphereFace::~SphereFace() = default;

// Draws in the world chart. Points meant for another frame have to be turned beforehand, as
// MapEdgeToFrame2d does.
void SphereFace::EdgeToLonLat(const Edge3d* edge, Edges2d& out) const {
    EdgeToChart(edge, Chart{}, out);
}

// Appends the edge's pieces, a new one starting at each seam crossing. A circular edge is drawn
// with 33 samples, a polyline with its own points; other kinds add nothing. Setting sourceEdge and
// reversing for the edge's sense are left to the caller.
void SphereFace::EdgeToChart(const Edge3d* edge, const Chart& in, Edges2d& out) const {
    if (!edge) return;
    const auto lonLat = [this, &in](const Point3d& q) { return LonLat(q, in); };
    const vexil::detail::ChartSteps steps(sphere.radius);
    if (edge->GetKind() == CurveCircle) {
        vexil::detail::ReserveMore(out, 34);
        out.push_back(std::make_unique<Polyline2d>(std::vector<Point2d>{}, false));
        Polyline2d* current = &Poly(*out.back());
        current->points.reserve(34);
        const double a = edge->StartParam(), b = edge->EndParam();
        Point2d s[33];
        if (double lat; ParallelLatitude(*edge, in, lat)) {
            // A circle about the chart's pole is a parallel, drawn exactly:
            // every sample at its latitude, the longitude turning with the
            // circle's angle (the same way when its normal points along the
            // pole).
            Point3d q;
            edge->Evaluate(q, a);
            const double lon = lonLat(q).x;
            const double turn =
                Dot(static_cast<const CircularArc3d&>(*edge).circle.normal, in.z) > 0.0 ? 1.0
                                                                                         : -1.0;
            for (int i = 0; i <= 32; ++i) {
                // fmod keeps the sign, hence the turn added below. A full circle from longitude 0
                // ends at 0 again, not at 2 pi, so SeamStep cuts it there and leaves a last piece
                // of two equal points, which CloseLonLatLoops drops.
                double x = std::fmod(lon + turn * (i * (b - a) / 32), kTwoPi);
                if (x < 0.0) x += kTwoPi;
                s[i] = {x, lat};
            }
        } else {
            for (int i = 0; i <= 32; ++i) {
                Point3d q;
                edge->Evaluate(q, a + i * (b - a) / 32);
                s[i] = lonLat(q);
            }
        }
        // A pole has no longitude of its own: an end sample there borrows
        // its neighbour's, so a meridian stays one vertical run.
        if (AtPole(s[32], steps)) s[32].x = s[31].x;
        if (AtPole(s[0], steps)) {
            current->points.push_back({s[1].x, s[0].y});
            current->points.push_back(s[1]);
        } else {
            current->points.push_back(s[0]);
            SeamStep(out, current, s[0], s[1], true, steps);
        }
        for (int i = 2; i <= 32; ++i) SeamStep(out, current, s[i - 1], s[i], true, steps);
        return;
    }
    if (edge->GetKind() == CurvePolyline) {
        const auto& poly = static_cast<const Polyline3d&>(edge->GetCurve());
        if (poly.points.empty()) return;
        vexil::detail::ReserveMore(out, poly.points.size() + 2);
        out.push_back(std::make_unique<Polyline2d>(std::vector<Point2d>{}, false));
        Polyline2d* current = &Poly(*out.back());
        current->points.reserve(poly.points.size() + 2);
        Point2d prev = lonLat(poly.points.front());
        current->points.push_back(prev);
        // A closed polyline gets one step more, back to its first point, which the index modulo
        // the size reaches.
        const size_t n = poly.points.size() + (poly.closed ? 1 : 0);
        for (size_t i = 1; i < n; ++i) {
            const Point2d p = lonLat(poly.points[i % poly.points.size()]);
            SeamStep(out, current, prev, p, false, steps);
            prev = p;
        }
    }
}

// Simplifies the pieces and drops empty ones, moves seam edges, joins ends to starts, then closes
// what is still open; without close, only the simplifying and joining are done. The order matters:
// a seam edge is recognised by having two points, and closing looks at the ends that joining has
// left.
void SphereFace::CloseLonLatLoops(Edges2d& pieces, bool close, double radius, double flatness) {
    const vexil::detail::ChartSteps steps(radius);
    const double same = steps.Lat(1e-9), meet = steps.Lat(1e-5);
    for (size_t i = 0; i < pieces.size();) {
        Polyline2d& p = Poly(*pieces[i]);
        p.Simplify(flatness > 0.0 ? flatness : steps.Lat(1e-7));
        const bool degenerate =
            p.points.size() <= 1 ||
            (p.points.size() == 2 && vexil::detail::SamePoint2d(p.points[0], p.points[1], same));
        if (degenerate)
            pieces.erase(pieces.begin() + std::ptrdiff_t(i));
        else
            ++i;
    }
    if (close) {
        // A seam edge is drawn on the side that puts the region on its left.
        for (auto& piece : pieces) {
            Polyline2d& p = Poly(*piece);
            if (p.points.size() != 2) continue;
            const Point2d a = p.points[0], b = p.points[1];
            const double ta = steps.Lon(1e-9, a.y), tb = steps.Lon(1e-9, b.y);
            if (!Near(a.x, b.x, std::fmax(ta, tb))) continue;
            double x;
            // Going up, the left side is towards smaller longitude. On longitude 0 that is outside
            // the square, so the edge moves to 2 pi; one going down on 2 pi moves to 0.
            if (Near(a.x, 0.0, ta) && Near(b.x, 0.0, tb) && a.y < b.y)
                x = kTwoPi;
            else if (Near(a.x, kTwoPi, ta) && Near(b.x, kTwoPi, tb) && a.y > b.y)
                x = 0.0;
            else
                continue;
            auto moved = std::make_unique<Polyline2d>(
                std::vector<Point2d>{{x, a.y}, {x, b.y}}, false);
            moved->sourceEdge = piece->sourceEdge;
            moved->id = -1;
            piece = std::move(moved);
        }
    }
    // A join removes a piece and shifts the indices, so the search starts afresh after it. With
    // one piece fewer each time, the loop ends.
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < pieces.size() && !joined; ++i) {
            Polyline2d& p = Poly(*pieces[i]);
            if (p.closed || vexil::detail::SamePoint2d(p.points.front(), p.points.back(), same))
                continue;
            double best = std::numeric_limits<double>::max();
            size_t pick = pieces.size();
            for (size_t j = 0; j < pieces.size(); ++j) {
                if (j == i) continue;
                const Point2d d = vexil::detail::Minus(Poly(*pieces[j]).points.front(),
                                                       p.points.back());
                const double dist = std::sqrt(d.x * d.x + d.y * d.y);
                if (dist < best) best = dist, pick = j;
            }
            // Pieces cut at the seam stay apart here, because 0 and 2 pi are far from each other
            // in the chart; the closing below deals with them.
            if (pick == pieces.size() || best > meet) continue;
            const auto& more = Poly(*pieces[pick]).points;
            vexil::detail::ReserveMore(p.points, more.size() + 2);
            // The first point of the appended piece is the meeting point and is left out. The
            // joined piece keeps the id and source edge of its first part.
            p.points.insert(p.points.end(), more.begin() + 1, more.end());
            // What was derived from the shorter point list no longer fits and has to go whenever
            // points are added.
            p.pieces.reset();
            p.box.reset();
            pieces.erase(pieces.begin() + std::ptrdiff_t(pick));
            joined = true;
        }
    }
    if (!close) return;
    for (auto& piece : pieces) {
        Polyline2d& p = Poly(*piece);
        const Point2d s = p.points.front(), e = p.points.back();
        const Point2d d = vexil::detail::Minus(s, e);
        const double ts = steps.Lon(1e-6, s.y), te = steps.Lon(1e-6, e.y);
        const bool s0 = Near(s.x, 0.0, ts), s2 = Near(s.x, kTwoPi, ts);
        const bool e0 = Near(e.x, 0.0, te), e2 = Near(e.x, kTwoPi, te);
        const size_t n = p.points.size();
        std::vector<Point2d> add;
        // A piece from 0 to 2 pi runs east with the region to its north, so it is closed over the
        // north pole line; one from 2 pi to 0 is closed over the south. The equator drawn east
        // becomes (0, 0), (2 pi, 0), (2 pi, pi/2), (0, pi/2), (0, 0), the northern half. Ends on
        // the same seam side or pole line need just the first point again; other open pieces stay
        // open.
        if (std::sqrt(d.x * d.x + d.y * d.y) < meet)
            continue;
        else if (n >= 3 && s0 && e0)
            add = {s};
        else if (s0 && e2)
            add = {{kTwoPi, kHalfPi}, {0.0, kHalfPi}, s};
        else if (n >= 3 && s2 && e2)
            add = {s};
        else if (s2 && e0)
            add = {{0.0, -kHalfPi}, {kTwoPi, -kHalfPi}, s};
        else if ((Near(s.y, kHalfPi, same) && Near(e.y, kHalfPi, same)) ||
                 (Near(s.y, -kHalfPi, same) && Near(e.y, -kHalfPi, same)))
            add = {s};
        p.points.insert(p.points.end(), add.begin(), add.end());
        p.pieces.reset();
        p.box.reset();
    }
}

// Reads the turn at the highest vertex, which is convex in a simple loop, so the sign of the cross
// product there gives the sense of the whole. The last vertex must repeat the first; two points or
// fewer give false.
bool IsCounterClockwise2d(const Polyline2d& loop, double radius) {
    const auto& P = loop.points;
    const size_t n = P.size();
    if (n <= 2) return false;
    const double level = vexil::detail::ChartSteps(radius).Lat(1e-8);
    size_t a = 0;
    double b = P[0].y;
    // On a level top run the vertex entered from below is taken, since in the middle of the run
    // the product would be zero. For WholeSphereRectangle that is (2 pi, pi/2), where the product
    // is 2 pi squared, so the loop is counterclockwise.
    for (size_t i = 1; i < n; ++i)
        if (P[i].y > b || (P[i].y > b - level && std::fabs(P[i - 1].y - P[i].y) > level))
            a = i, b = P[i].y;
    // The neighbours that differ from the top vertex (a parallel drawn
    // exactly repeats the point where it is cut at the seam); the last
    // vertex repeats the first.
    const size_t m = n - 1;
    const size_t top = a % m;
    size_t prev = (top + m - 1) % m, next = (top + 1) % m;
    for (size_t k = 0; k < m && P[prev].x == P[top].x && P[prev].y == P[top].y; ++k)
        prev = (prev + m - 1) % m;
    for (size_t k = 0; k < m && P[next].x == P[top].x && P[next].y == P[top].y; ++k)
        next = (next + 1) % m;
    return vexil::detail::Cross2(vexil::detail::Minus(P[top], P[prev]),
                                 vexil::detail::Minus(P[next], P[top])) > 0.0;
}

namespace {
// Whether p lies within the tolerance of the loop, taken as an angle of the
// sphere of the radius (the chart's own point test holds a fixed step of
// the chart, a length only on a sphere of unit radius). The chart distance
// times the radius is at least the length on the sphere.
bool OnLoop2d(const Point2d& p, const Polyline2d& loop, double radius) {
    const double near = ActiveLinearTolerance() / radius;
    const auto& P = loop.points;
    for (size_t i = 0; i + 1 < P.size(); ++i) {
        const Point2d ab = vexil::detail::Minus(P[i + 1], P[i]);
        const Point2d ap = vexil::detail::Minus(p, P[i]);
        const double len2 = vexil::detail::Dot2(ab, ab);
        // Gives the nearest point of the segment, held between its ends; a segment of no length is
        // measured from its first point.
        const double s =
            len2 > 0.0 ? std::clamp(vexil::detail::Dot2(ap, ab) / len2, 0.0, 1.0) : 0.0;
        if (std::hypot(ap.x - s * ab.x, ap.y - s * ab.y) <= near) return true;
    }
    return false;
}
}  // namespace

// A point on the loop counts as inside. Two tests for that come first, and only then are the
// crossings of a ray towards larger longitude counted.
bool PointInLoop2d(const Point2d& p, const Polyline2d* loop, double radius) {
    if (!loop || loop->points.size() < 2) return false;
    // The ray ends beyond the square's far side at 2 pi, so it meets whatever part of the loop
    // lies to the right of p.
    Segment2d ray(p, {3.0 * kPi, p.y});
    const vexil::detail::Lent<std::vector<EdgeHit2d>> hits;
    auto* l = const_cast<Polyline2d*>(loop);
    if (OnLoop2d(p, *loop, radius)) return true;
    l->IntersectEdge(ray, *hits);
    for (const EdgeHit2d& h : *hits) {
        Point2d q;
        loop->Evaluate(q, h.param);
        const Point2d d = vexil::detail::Minus(q, p);
        // Within about 3.2e-5 of the loop at unit size: the bound on a
        // square, scaled as one.
        const double on = vexil::detail::ChartSteps(radius).Lat(1.0);
        if (d.x * d.x + d.y * d.y < 1e-9 * on * on) return true;
    }
    // Parity by the half-open rule: a ray through a vertex of the loop is
    // reported once per segment there, which would miscount the crossing.
    bool inside = false;
    const auto& P = loop->points;
    for (size_t i = 0; i + 1 < P.size(); ++i) {
        const Point2d& a = P[i];
        const Point2d& b = P[i + 1];
        // Level segments are skipped here too, so the divisor below is not zero.
        if ((a.y > p.y) == (b.y > p.y)) continue;
        const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
        if (x > p.x && x <= 3.0 * kPi) inside = !inside;
    }
    return inside;
}

std::unique_ptr<Polyline2d> WholeSphereRectangle() {
    auto r = std::make_unique<Polyline2d>(
        std::vector<Point2d>{
            {0.0, -kHalfPi}, {kTwoPi, -kHalfPi}, {kTwoPi, kHalfPi}, {0.0, kHalfPi}, {0.0, -kHalfPi}},
        false);
    r->id = 0;
    return r;
}

void SphereFace::BuildLoops(Edges2d& out) { BuildLoopsIn(GetChart(), out); }

// The loops depend on the tolerance, against which ParallelLatitude tests the circles, so it is
// handed over along with the builder.
Edges2d& SphereFace::KeptLoops() {
    return keptLoops.Get(tolerance3d, [this](Edges2d& out) { BuildLoops(out); });
}

void SphereFace::BuildLoopsIn(const Chart& in, Edges2d& out) {
    BuildEdges();
    for (size_t i = 0; i < edges.size(); ++i) {
        const size_t first = out.size();
        EdgeToChart(edges[i].get(), in, out);
        for (size_t k = first; k < out.size(); ++k) {
            out[k]->sourceEdge = edges[i].get();
            // Reversing has to come before the closing, which reads the region's side from the
            // direction of the pieces.
            if (EdgeSense(i) == 1) out[k]->Reverse();
        }
    }
    CloseLonLatLoops(out, true, sphere.radius);
}

// Tests the distance from the sphere first, then the loops in the chart. A face without boundary
// edges is the whole sphere; one whose edges left no loop holds no point.
bool SphereFace::ContainsPoint(const Point3d& q) {
    if (!(std::fabs(std::sqrt(DistanceSquared(q, sphere.centre)) - sphere.radius) <
          tolerance3d.linear))
        return false;
    if (record->boundaryEdges.empty()) return true;
    Edges2d& loops = KeptLoops();
    Point2d p = LonLat(q, GetChart());
    const vexil::detail::ChartSteps steps(sphere.radius);
    const double r = sphere.radius;
    // A pole lies on the pole line of every loop closed over it, which is
    // no boundary of the face: ask just beside the pole instead.
    if (AtPole(p, steps)) p.y -= std::copysign(steps.Lat(1e-7), p.y);
    if (loops.empty()) return false;
    // Within the tolerance of a loop, as an angle on this sphere (the
    // tolerance the chart's steps are scaled by).
    const double near = ActiveLinearTolerance() / r;
    const auto inLoops = [&loops, r, near](const Point2d& at) {
        // A counterclockwise loop has the region inside it and a clockwise one outside, so the two
        // answers are compared for equality.
        if (loops.size() == 1) {
            const Polyline2d& l = Poly(*loops.front());
            return PointInLoop2d(at, &l, r) == IsCounterClockwise2d(l, r);
        }
        // The nearest loop along a ray towards the first loop decides.
        const auto& first = Poly(*loops.front()).points;
        // The line aims at the middle of the first loop's first segment, so there is a loop for it
        // to meet. That segment exists because pieces of a single point were dropped.
        Line2d line;
        line.origin = at;
        line.direction = {0.5 * (first[0].x + first[1].x) - at.x,
                          0.5 * (first[0].y + first[1].y) - at.y};
        Normalize2d(line.direction);
        IntsLine2d cut(line);
        double best = std::numeric_limits<double>::max();
        const Polyline2d* nearest = nullptr;
        for (auto& l : loops) {
            cut.parameters.clear();
            cut.IntersectPolyline2d(Poly(*l));
            // Hits slightly behind the point are let in, so that a point lying on a loop reaches
            // the test for it below.
            for (double t : cut.parameters)
                if (t > -near && t < best) best = t, nearest = &Poly(*l);
        }
        if (!nearest) return false;
        if (std::fabs(best) < near) return true;
        return PointInLoop2d(at, nearest, r) == IsCounterClockwise2d(*nearest, r);
    };
    // The seam meridian closes the loops but bounds nothing: a point on it
    // is asked just beside it, on both sides (a boundary edge along the
    // seam leaves the region on one of them).
    const double beside = steps.Lon(1e-7, p.y);
    if (p.x < beside || p.x > kTwoPi - beside)
        return inLoops({beside, p.y}) || inLoops({kTwoPi - beside, p.y});
    return inLoops(p);
}

// Draws this face's loops in the chart of frameFace, so that two regions can be compared in one
// square. A frame face that is not a sphere adds nothing.
void SphereFace::MapBoundaryTo2d(InstSetFace* frameFace, Edges2d& out) {
    if (!frameFace->record || frameFace->record->GetSurfaceType() != SurfaceSphere) return;
    const size_t first = out.size();
    // Both faces' boundaries in the frame face's chart.
    BuildLoopsIn(static_cast<SphereFace*>(frameFace)->GetChart(), out);
    const double r = sphere.radius;
    const Polyline2d* outer = out.size() > first ? &Poly(*out[first]) : nullptr;
    // outer moves on to a later loop that holds its first point, and so works outward to an
    // enclosing one.
    for (size_t k = first + 1; k < out.size(); ++k)
        if (PointInLoop2d(outer->points.front(), &Poly(*out[k]), r)) outer = &Poly(*out[k]);
    // A clockwise outer loop bounds a hole: the region is the rest of the sphere around it, and
    // the full square serves as its rim, as it does for a face without edges.
    if (record->boundaryEdges.empty() || (outer && !IsCounterClockwise2d(*outer, r)))
        out.push_back(WholeSphereRectangle());
}

// The flag compares the senses of the two records whether or not the spheres agree, so it has a
// meaning only together with a true answer.
bool SphereFace::IsCoincident(InstSetFace* other, bool* sameOrientation) {
    // Callers may pass no flag: then only the answer is given.
    if (sameOrientation) *sameOrientation = false;
    if (!other->record || other->record->GetSurfaceType() != SurfaceSphere) return false;
    const auto* o = static_cast<const Sphere3d*>(other->GetSurface());
    const bool same = o && AreSpheresCoincident(&tolerance3d, sphere, *o);
    if (sameOrientation && record->GetSense() == other->record->GetSense()) *sameOrientation = true;
    return same;
}

// No pair is worked out here: the partner is called with this face as its argument. A partner
// without a record counts as kind 0 and, like kinds outside 4 to 9, gives 0.
uint8_t SphereFace::IntersectFace(InstSetFace* other, bool reportTouching, bool edgeContact,
                                  std::vector<Edge3d*>* pieces) {
    const int kind = other->record ? other->record->GetSurfaceType() : 0;
    if (kind < 4 || kind > 9) return 0;
    return other->IntersectFace(this, reportTouching, edgeContact, pieces);
}

// Returns whether this call added a hit. A hit on a boundary edge carries that edge and is left to
// CountsEdgeHit; one within the region carries null. Where the sphere reports no crossing, just
// the first point is looked at, and it can count only on an edge.
bool SphereFace::CastAxisRay(const Point3d& origin, int direction, std::vector<AxisRayHit>& hits) {
    std::vector<Point3d> points;
    const bool crossing = sphere.AxisRayHits(origin, direction, points);
    if (points.empty()) return false;
    BuildEdges();
    const Chart& in = GetChart();
    // The edges are drawn anew and not closed. In the kept loops they are joined and completed
    // along the seam or a pole line, so a piece there need not stand for one edge.
    Edges2d pieces;
    std::vector<Vexil_Edge*> from;
    for (size_t i = 0; i < edges.size(); ++i) {
        EdgeToChart(edges[i].get(), in, pieces);
        // resize fills only the new places, so from[k] names the edge behind pieces[k]: an edge
        // drawn in two pieces fills two places.
        from.resize(pieces.size(), record->boundaryEdges[i]);
    }
    const size_t before = hits.size();
    const auto onPiece = [&](const Point3d& h) -> int {
        const Point2d p = LonLat(h, in);
        for (size_t k = 0; k < pieces.size(); ++k)
            if (pieces[k]->Locate(p) != -1) return int(k);
        return -1;
    };
    const Vector3d& dir = AxisDirections[direction];
    for (const Point3d& h : points) {
        const int k = onPiece(h);
        if (k >= 0) {
            if (CountsEdgeHit(dir, h, from[size_t(k)])) hits.push_back({h, from[size_t(k)]});
        } else if (crossing && ContainsPoint(h)) {
            hits.push_back({h, nullptr});
        }
        if (!crossing) break;
    }
    return hits.size() > before;
}

// The circle becomes a level line in a frame whose pole points from the sphere's centre to the
// circle's, as in MapEdgeToFrame2d. Other curves, or a call with flag, a or b set, give null.
std::unique_ptr<Curve2d> SphereFace::MapCurveTo2d(const Curve3d& curve, bool flag, const void* a,
                                                  const void* b, double& paramScale,
                                                  double& paramOffset) {
    if (flag || a || b || curve.GetKind() != CurveCircle) return nullptr;
    const auto& c = static_cast<const Circle3d&>(curve);
    Vector3d w;
    Subtract(c.Origin(), sphere.centre, w);
    // This latitude is not negative, being measured towards the circle's own side: an offset of 3
    // and a radius of 4 give about 0.6435.
    const double beta = std::atan(Length(w) / c.radius);
    paramScale = 1.0;
    // The normal points away from the pole, so the circle's angle runs against the longitude.
    // Otherwise paramOffset is not written and keeps the caller's value.
    if (Dot(w, c.normal) < 0.0) {
        paramScale = -1.0;
        paramOffset = kTwoPi;
    }
    auto line = std::make_unique<Line2d>();
    line->origin = {0.0, beta};
    line->direction = {1.0, 0.0};
    return line;
}

// direction marks longitude 0. It has to be a unit vector at right angles to the pole, because
// points are projected on it without any scaling. Edges other than polylines add nothing.
void SphereFace::MapEdgeToFrame2d(const Edge3d& edge, const void* unused, const Point3d& origin,
                                  const Vector3d& direction, double,
                                  Edges2d& out) {
    if (edge.GetKind() != CurvePolyline) return;
    Vector3d w;
    Subtract(origin, sphere.centre, w);
    // An origin at the sphere's centre gives no direction for the pole. In that case unused is
    // read after all, and must point to a Curve3d.
    if (Length(w) < tolerance3d.linear && unused) {
        // A great circle: its own normal is the polar axis.
        const auto* curve = static_cast<const Curve3d*>(unused);
        if (curve->GetKind() == CurveCircle) w = static_cast<const Circle3d*>(curve)->normal;
    }
    Normalize(w);
    const Vector3d& u = direction;
    Vector3d v;
    Cross(w, u, v);
    const auto& poly = static_cast<const Polyline3d&>(edge.GetCurve());
    // With the world axes the points are copied unchanged, which spares them the rounding of the
    // projection.
    const bool identity = u.x == 1.0 && u.y == 0.0 && u.z == 0.0 && v.x == 0.0 && v.y == 1.0 &&
                          v.z == 0.0 && w.x == 0.0 && w.y == 0.0 && w.z == 1.0;
    Polyline3d moved;
    moved.closed = poly.closed;
    moved.points.reserve(poly.points.size());
    const Point3d& m = sphere.centre;
    for (const Point3d& q : poly.points) {
        if (identity) {
            moved.points.push_back(q);
            continue;
        }
        Vector3d d;
        Subtract(q, m, d);
        // The turned point is set about the same centre, so the world chart used by EdgeToLonLat
        // reads it in the angles of this frame.
        moved.points.push_back({m.x + Dot(u, d), m.y + Dot(v, d), m.z + Dot(w, d)});
    }
    EdgeToLonLat(&moved, out);
}

namespace vexil::detail {
// Nothing here keeps the new object, so its ownership passes to the caller.
InstSetFace* MakeSphereFace(Vexil_Face* record, const Transform3d* placement, const OBB* box) {
    return new SphereFace(record, placement, box);
}
}  // namespace vexil::detail
