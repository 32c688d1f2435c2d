#include "faces/RegionClip2d.h"

#include <cmath>
#include <span>

#include "faces/RegionOverlap2d.h"
#include "faces/SideEvents.h"
#include "geometry/Angles.h"
#include "geometry/BSplineCurve2d.h"
#include "geometry/Circle2d.h"
#include "geometry/Ellipse2d.h"
#include "geometry/Line2d.h"
#include "geometry/Polyline2d.h"
#include "geometry/ThreadMemory.h"

using vexil::detail::Cross2;
using vexil::detail::Dot2;

using vexil::detail::kTwoPi;

namespace {
// Event keys, seam images and heading tests within this.
constexpr double kNear = 1e-9;
// A chosen edge must not run along the ray: |tangent . direction| at most this.
constexpr double kAlongRay = 0.999999999;

enum EdgeKind2d { kSegment = 0, kArc = 1, kEllipticArc = 2, kBSpline = 3, kPolyline = 4 };
enum Side { kRegionLeft = 0, kRegionRight = 1 };

// The hits of a straight line with an edge, by the edge's kind.
void LineHits(Line2d& line, Edge2d& edge, std::vector<EdgeHit2d>& hits) {
    switch (edge.GetKind()) {
        case kSegment:
            line.IntersectSegment(static_cast<Segment2d&>(edge), hits);
            break;
        case kArc:
            line.IntersectArc(static_cast<CircularArc2d&>(edge), hits);
            break;
        case kEllipticArc:
            line.IntersectEllipticArc(static_cast<EllipticArc2d&>(edge), hits);
            break;
        case kBSpline:
            line.IntersectBSpline(static_cast<BSplineCurve2d&>(edge), hits);
            break;
        case kPolyline:
            line.IntersectPolyline(static_cast<Polyline2d&>(edge), hits);
            break;
        default:
            break;
    }
}

void CurveHits(Curve2d& curve, const std::vector<Edge2d*>& edges, EventMap& events) {
    const vexil::detail::Lent<std::vector<EdgeHit2d>> hits;
    for (Edge2d* edge : edges) {
        hits->clear();
        curve.IntersectEdge(*edge, *hits);
        MergeSideEvents(events, *hits);
    }
}

// Whether a direction whose cross product with an edge's tangent is given
// points to the side of the edge that holds the region, beyond a margin.
bool HeadsIntoRegion(double crossTangentDirection, int side, double margin) {
    return (crossTangentDirection < -margin && side == kRegionRight) ||
           (crossTangentDirection > margin && side == kRegionLeft);
}

// Seam shift of one coordinate of the periodic square.
double SeamShift(double v) {
    if (v > kTwoPi - kNear) return -kTwoPi;
    if (v < kNear) return kTwoPi;
    return 0.0;
}

Point2d ReferencePoint(Edge2d& edge) {
    if (edge.GetKind() == kPolyline) {
        const auto& p = static_cast<Polyline2d&>(edge).points;
        if (p.size() >= 2) return Point2d{(p[0].x + p[1].x) / 2, (p[0].y + p[1].y) / 2};
        if (!p.empty()) return p[0];
    }
    Point2d s, e;
    edge.StartPoint(s);
    edge.EndPoint(e);
    return Point2d{(s.x + e.x) / 2, (s.y + e.y) / 2};
}

// The unit direction of the chosen edge at its reference point.
Point2d DirectionAtReference(Edge2d& edge, const Point2d& m) {
    if (edge.GetKind() == kPolyline) {
        const auto& p = static_cast<Polyline2d&>(edge).points;
        if (p.size() >= 2) {
            Point2d d{p[1].x - p[0].x, p[1].y - p[0].y};
            Normalize2d(d);
            return d;
        }
    }
    Point2d t;
    return edge.TangentAt(m, t);
}
}  // namespace

bool ClipXAxisToRegion(const std::vector<Edge2d*>& edges, std::vector<ParamInterval>& out) {
    out.clear();
    Line2d axis;
    axis.origin = Point2d{0.0, 0.0};
    axis.direction = Point2d{1.0, 0.0};
    EventMap events;
    const vexil::detail::Lent<std::vector<EdgeHit2d>> hits;
    for (Edge2d* edge : edges) {
        hits->clear();
        LineHits(axis, *edge, *hits);
        MergeSideEvents(events, *hits);
    }
    if (events.empty()) return false;
    return SideEventsToIntervals(events, out);
}

bool ClipCurveToRegion(const std::vector<Edge2d*>& edges, Curve2d& curve, bool periodic,
                       std::vector<ParamInterval>& out) {
    out.clear();
    EventMap events;
    CurveHits(curve, edges, events);
    if (events.empty()) return false;
    if (periodic) {
        // The first event moves one period on, so that pairing starts inside.
        const auto first = events.begin();
        const double k = first->first + kTwoPi;
        const int c = first->second;
        events.erase(first);
        if (events.find(k) == events.end()) events.emplace(k, c);
    }
    return SideEventsToIntervals(events, out);
}

void ClipPolylineToRegion(const std::vector<Edge2d*>& edges, Polyline2d& polyline,
                          bool startsInside, std::vector<ParamInterval>& out) {
    out.clear();
    EventMap events;
    CurveHits(polyline, edges, events);
    // A start on the boundary says nothing of the stretch that follows it (a
    // curve leaving a corner runs outside): that stretch is decided by its
    // middle instead, and the start's hit dropped.
    if (!events.empty() && events.begin()->first < kNear) {
        events.erase(events.begin());
        const double next = events.empty() ? 1.0 : events.begin()->first;
        Point2d probe;
        polyline.Evaluate(probe, 0.5 * next);
        startsInside = PointInRegion2d(probe, edges, nullptr);
    }
    if (events.empty()) {
        if (startsInside) out.push_back({0.0, 1.0});
        return;
    }
    if (startsInside) events[0.0] = SideBoth;
    // A touch of the boundary changes no side: only the other events count
    // toward a curve that ends inside.
    int seen = 0;
    size_t changes = 0;
    for (const auto& [t, code] : events) {
        seen |= code;
        if ((code & SideOn) == 0) ++changes;
    }
    if (seen != SideUndetermined && (seen & SideBoth) == SideBoth && changes % 2 == 1)
        events[1.0] = SideBoth;
    SideEventsToIntervals(events, out);
}

bool PointInRegionBySide(Edge2d* edge, const Point2d& point, const std::vector<Edge2d*>& edges) {
    Point2d p = point;
    if (edge) edge->StartPoint(p);
    const double su = SeamShift(p.x), sv = SeamShift(p.y);
    Point2d candidates[4] = {p};
    size_t count = 1;
    if (su != 0.0) candidates[count++] = {p.x + su, p.y};
    if (sv != 0.0) candidates[count++] = {p.x, p.y + sv};
    if (su != 0.0 && sv != 0.0) candidates[count++] = {p.x + su, p.y + sv};

    for (const Point2d& c : std::span(candidates, count)) {
        for (Edge2d* b : edges) {
            if (b->Locate(c) == -1) continue;
            if (!edge) return false;
            Point2d tb, te;
            b->TangentAt(c, tb);
            edge->TangentAt(p, te);
            return HeadsIntoRegion(tb.x * te.y - te.x * tb.y, b->id, kNear);
        }
    }

    // A ray from the point that no chosen edge runs along.
    Edge2d* chosen = nullptr;
    Point2d m{}, d{};
    for (Edge2d* b : edges) {
        const Point2d ref = ReferencePoint(*b);
        Point2d tangent;
        b->TangentAt(ref, tangent);
        Point2d dir{p.x - ref.x, p.y - ref.y};
        if (std::hypot(dir.x, dir.y) <= kNear)
            dir = Point2d{0.0, 0.0};
        else
            Normalize2d(dir);
        if (std::fabs(Dot2(tangent, dir)) > kAlongRay) continue;
        chosen = b;
        m = ref;
        d = dir;
        break;
    }
    if (!chosen) return false;
    const bool skipChosen = chosen->GetKind() == kSegment;

    Line2d ray;
    ray.origin = p;
    ray.direction = d;
    EventMap events;
    const vexil::detail::Lent<std::vector<EdgeHit2d>> hits;
    for (Edge2d* b : edges) {
        if (skipChosen && b == chosen) continue;
        hits->clear();
        LineHits(ray, *b, *hits);
        MergeSideEvents(events, *hits);
    }
    const double t0 = Dot2(Point2d{m.x - p.x, m.y - p.y}, d);
    auto at = events.find(t0);
    if (at == events.end()) at = events.emplace(t0, SideBoth).first;
    double last = at->first;
    for (auto it = std::next(at); it != events.end() && it->first < kNear; ++it) last = it->first;

    // The nearest boundary crossing behind the point decides by its side.
    Edge2d* decider = chosen;
    Point2d tangent;
    if (last != at->first) {
        const Point2d q{p.x + last * d.x, p.y + last * d.y};
        for (Edge2d* b : edges) {
            if (skipChosen && b == chosen) continue;
            if (b->Locate(q) != -1) {
                decider = b;
                break;
            }
        }
        decider->TangentAt(q, tangent);
    } else {
        tangent = DirectionAtReference(*chosen, m);
    }
    return HeadsIntoRegion(Cross2(tangent, d), decider->id, 0.0);
}
