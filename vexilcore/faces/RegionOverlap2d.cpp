/*
 * Decides whether two regions of a 2D frame, each given as a list of boundary edges, overlap, and
 * whether a point lies in one such region. RegionsOverlap2d meets the edges pair by pair; a pair
 * either settles the answer or leaves contact points, which are then judged by the angular sectors
 * the two regions fill around them. Only when the boundaries share nothing does a nesting test
 * follow, and it rests on the point test, which counts crossings of an upward ray. The sector and
 * common-piece tests need both boundaries directed with the region on the left of each edge.
 * B-splines are met through their polylines.
 */
#include "faces/RegionOverlap2d.h"

#include <algorithm>
#include <cmath>

#include "geometry/Angles.h"
#include "geometry/BSplineCurve2d.h"
#include "geometry/Circle2d.h"
#include "geometry/Ellipse2d.h"
#include "geometry/Globals.h"
#include "geometry/Line2d.h"
#include "geometry/Polyline2d.h"
#include "intersect/IntsCircle2d.h"
#include "intersect/IntsEllipse2d.h"
#include "intersect/IntsLine2d.h"

using vexil::detail::Dot2;
using vexil::detail::kHalfPi;
using vexil::detail::kTwoPi;
using vexil::detail::Minus;

namespace {
// Margin of the box tests between two edges, of the contact merging, of the
// sector bounds and of the nearly vertical direction.
constexpr double kPairMargin = 1e-9;
// End points of neighbouring edges meet within this.
constexpr double kJoinTolerance = 1e-5;
// The least horizontal tangent of a counted crossing of a curved edge: a
// tangency found by a double root is off by about the root of the rounding.
constexpr double kCrossingSlope = 1e-6;

// The order of the values matters: RegionsOverlap2d passes the edge of lower kind as fixed, so a
// polyline, having the highest value, is the moving edge of its pair, where TestPair looks for it
// first.
enum EdgeKind2d { kSegment = 0, kArc = 1, kEllipticArc = 2, kBSpline = 3, kPolyline = 4 };

// Boxes that merely touch are not apart: with a.xmax = 1 and b.xmin = 1 the pair is still tested,
// so a contact along a shared side is not lost to rounding.
bool BoxesApart(const Box2d& a, const Box2d& b) {
    return b.xmin > a.xmax + kPairMargin || a.xmin - kPairMargin > b.xmax ||
           b.ymin > a.ymax + kPairMargin || a.ymin - kPairMargin > b.ymax;
}

double Distance2d(const Point2d& a, const Point2d& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The indices refer to the lists a and b of RegionsOverlap2d, not to the fixed and moving roles,
// which may swap from pair to pair. The sector test relies on this to look up the neighbours of
// the contact in the right list.
struct Contact {
    Point2d point;
    int indexA;
    int indexB;
};

// What one pair of edges says: a decided overlap, or contacts to look at.
enum class PairVerdict { kOverlap, kGoOn };

// The regions lie on one side of a common piece when the two edges run the
// same way along it.
bool SameWayAt(Edge2d& fixed, Edge2d& moving, const Point2d& p) {
    Point2d tf, tm;
    fixed.TangentAt(p, tf);
    moving.TangentAt(p, tm);
    return Dot2(tf, tm) > 0.0;
}

// Points where two edges cross or touch: an overlap at once when touching
// counts, else contacts (one for status 1, all of them for status 2).
PairVerdict PointContacts(const Intersector& ints, const std::vector<Point2d>& points,
                          bool touching, int ia, int ib, std::vector<Contact>& contacts) {
    // Any other status adds no contact. The touching answer comes before the points are read, so
    // it does not depend on how many the intersector stored.
    if (ints.status != IntsOne && ints.status != IntsMany) return PairVerdict::kGoOn;
    if (touching) return PairVerdict::kOverlap;
    const size_t count = ints.status == IntsOne ? std::min<size_t>(1, points.size()) : points.size();
    for (size_t k = 0; k < count; ++k) contacts.push_back({points[k], ia, ib});
    return PairVerdict::kGoOn;
}

// Meets one pair of edges. It sets commonPiece but never clears it, so the flag gathers over all
// pairs, and it stays set when a shared piece runs opposite ways: the regions then lie on either
// side of that piece, and a nesting test on a boundary point would be meaningless.
PairVerdict TestPair(Edge2d& fixed, Edge2d& moving, bool touching, int ia, int ib,
                     std::vector<Contact>& contacts, bool& commonPiece) {
    if (moving.GetKind() == kPolyline) {
        auto& polyline = static_cast<Polyline2d&>(moving);
        std::vector<EdgeHit2d> hits;
        std::vector<ParamInterval> overlaps;
        polyline.IntersectEdge(fixed, hits, &overlaps);
        if (touching && (!hits.empty() || !overlaps.empty())) return PairVerdict::kOverlap;
        // A piece the two boundaries share decides as a segment's does: the
        // regions overlap only when both run the same way along it, and
        // otherwise the pair is no case for the nesting test.
        for (const ParamInterval& o : overlaps) {
            commonPiece = true;
            Point2d mid;
            polyline.Evaluate(mid, (o.lo + o.hi) / 2);
            if (SameWayAt(fixed, moving, mid)) return PairVerdict::kOverlap;
        }
        // Isolated hits come as parameters of the moving polyline, so they are turned into points
        // on it before they are stored as contacts.
        for (const EdgeHit2d& h : hits) {
            Point2d p;
            contacts.push_back({polyline.Evaluate(p, h.param), ia, ib});
        }
        return PairVerdict::kGoOn;
    }
    switch (fixed.GetKind()) {
        case kSegment: {
            IntsSegment2d ints(static_cast<Segment2d&>(fixed));
            if (!ints.IntersectEdge2d(moving)) return PairVerdict::kGoOn;
            if (ints.status == IntsOverlap) {
                commonPiece = true;
                // Without two end points the shared piece has no middle to compare directions at,
                // so the pair decides nothing beyond having set commonPiece.
                if (ints.points.size() < 2) return PairVerdict::kGoOn;
                const Point2d mid{(ints.points[0].x + ints.points[1].x) / 2,
                                  (ints.points[0].y + ints.points[1].y) / 2};
                return SameWayAt(fixed, moving, mid) ? PairVerdict::kOverlap : PairVerdict::kGoOn;
            }
            return PointContacts(ints, ints.points, touching, ia, ib, contacts);
        }
        case kArc: {
            auto& arc = static_cast<CircularArc2d&>(fixed);
            IntsCircularArc2d ints(arc);
            if (!ints.IntersectEdge2d(moving)) return PairVerdict::kGoOn;
            if (ints.status == IntsCoincidentCircles) {
                if (touching) return PairVerdict::kOverlap;
                commonPiece = true;
                if (ints.points.size() < 2) return PairVerdict::kGoOn;
                double t0 = arc.circle.ParamOfPoint(ints.points[0]);
                double t1 = arc.circle.ParamOfPoint(ints.points[1]);
                // Both angles are lifted to lie at or past the arc's start, so that their mean
                // falls on the shared piece. With a start at 270 degrees and ends at 300 and 30,
                // the second becomes 390 and the mean 345; without the lift the mean would be 165,
                // on the far side of the circle.
                if (t0 < arc.startAngle) t0 += kTwoPi;
                if (t1 < arc.startAngle) t1 += kTwoPi;
                const double mean = (std::fmin(t0, t1) + std::fmax(t0, t1)) / 2;
                const Circle2d& c = arc.circle;
                const Point2d p{c.centre.x + c.radius * (std::cos(mean) * c.xAxis.x +
                                                         std::sin(mean) * c.yAxis.x),
                                c.centre.y + c.radius * (std::cos(mean) * c.xAxis.y +
                                                         std::sin(mean) * c.yAxis.y)};
                return SameWayAt(fixed, moving, p) ? PairVerdict::kOverlap : PairVerdict::kGoOn;
            }
            return PointContacts(ints, ints.points, touching, ia, ib, contacts);
        }
        case kEllipticArc: {
            // The kinds are ordered and a polyline was dealt with above, so the remaining partner
            // of an elliptic arc is another elliptic arc; segments and circular arcs meet it from
            // their own cases as the fixed edge.
            if (moving.GetKind() != kEllipticArc) return PairVerdict::kGoOn;
            IntsEllipticArc2d ints(static_cast<EllipticArc2d&>(fixed));
            if (!ints.IntersectEllipticArc2d(static_cast<EllipticArc2d&>(moving)))
                return PairVerdict::kGoOn;
            return PointContacts(ints, ints.points, touching, ia, ib, contacts);
        }
        default:
            return PairVerdict::kGoOn;
    }
}

// Angle of a direction, kept from about 0 to just under 2 pi. A direction a hair below the x axis
// must not land at the far end of the range: (1, -1e-12) gives -1e-12, is raised to nearly 2 pi
// and brought back to -1e-12, so it compares as equal to 0.
double DirectionAngle(const Point2d& v) {
    if (std::fabs(v.x) < kPairMargin) return v.y > 0.0 ? kHalfPi : 3.0 * kHalfPi;
    double a = std::atan2(v.y, v.x);
    if (a < 0.0) a += kTwoPi;
    if (a > kTwoPi - kPairMargin) a -= kTwoPi;
    return a;
}

// The sector [start, end] of the region next to the point.
void SectorAt(const std::vector<Edge2d*>& edges, const Point2d& p, int index, double& start,
              double& end) {
    int in = index, out = index;
    EdgesAroundPoint(edges, p, index, in, out);
    Edge2d* inEdge = edges[size_t(in)];
    Edge2d* outEdge = edges[size_t(out)];
    Point2d din, dout;
    bool found = false;
    // The point lies on a single polyline, perhaps at one of its inner vertices, where the
    // directions before and after differ. The pieces on both sides of the vertex supply them; the
    // modulo wraps a closed polyline, so that with four pieces vertex 4 joins pieces 3 and 0.
    if (in == out && inEdge->GetKind() == kPolyline) {
        auto& polyline = static_cast<Polyline2d&>(*inEdge);
        polyline.BuildSegments();
        const int n = int(polyline.points.size());
        const int last = polyline.closed ? n - 1 : n - 2;
        for (int k = 1; k <= last && polyline.pieces; ++k) {
            if (Distance2d(polyline.points[size_t(k)], p) > kPairMargin) continue;
            const std::vector<Segment2d>& pieces = *polyline.pieces;
            din = pieces[size_t(k - 1)].line.direction;
            dout = pieces[size_t(k) % pieces.size()].line.direction;
            found = true;
            break;
        }
    }
    if (!found) {
        inEdge->TangentAt(p, din);
        outEdge->TangentAt(p, dout);
    }
    // The sector runs counterclockwise from the outgoing edge to the incoming edge reversed, which
    // is the region's side when it lies on the left. At the corner of a counterclockwise square
    // with incoming direction (0, -1) and outgoing (1, 0) it is 0 to pi/2; inside a straight edge
    // along (1, 0) it is 0 to pi. The end is raised by a turn where needed so that it does not
    // precede the start.
    start = DirectionAngle(dout);
    end = DirectionAngle(Point2d{-din.x, -din.y});
    if (start > end) end += kTwoPi;
    if (start > kTwoPi - kPairMargin) {
        start -= kTwoPi;
        end -= kTwoPi;
    }
}

// Scans the edges from index on for the end (or start) point nearest to p
// within the join tolerance; index when none is.
int NearestJoin(const std::vector<Edge2d*>& edges, const Point2d& p, int index, bool ends) {
    // The scan begins at index and replaces the best only by a strictly nearer point, so of
    // equally near ends the first one met from index on wins.
    const int n = int(edges.size());
    int best = index;
    double bestDistance = kJoinTolerance;
    bool any = false;
    for (int k = 0; k < n; ++k) {
        const int i = (index + k) % n;
        Point2d q;
        if (ends)
            edges[size_t(i)]->EndPoint(q);
        else
            edges[size_t(i)]->StartPoint(q);
        const double d = Distance2d(q, p);
        if (d > kJoinTolerance) continue;
        if (!any || d < bestDistance) {
            best = i;
            bestDistance = d;
            any = true;
        }
    }
    return best;
}
}  // namespace

Edge2d* vexil::detail::RegionTestEdge(Edge2d* edge) {
    if (edge->GetKind() == kBSpline) return &static_cast<BSplineCurve2d*>(edge)->GetPolyline();
    return edge;
}

// Finds the edge arriving at the point and the edge leaving it, given that edge index passes
// through it. List neighbours are tried first, cyclically; if the neighbour does not join there,
// as when the list holds several loops, the whole list is searched. A point away from both ends of
// the edge gets that edge for both.
void EdgesAroundPoint(const std::vector<Edge2d*>& edges, const Point2d& point, int index,
                      int& incoming, int& outgoing) {
    const int n = int(edges.size());
    Edge2d* e = edges[size_t(index)];
    Point2d start, end;
    if (Distance2d(e->StartPoint(start), point) <= kJoinTolerance) {
        outgoing = index;
        incoming = (index + n - 1) % n;
        Point2d q;
        if (Distance2d(edges[size_t(incoming)]->EndPoint(q), point) > kJoinTolerance)
            incoming = NearestJoin(edges, point, index, true);
    } else if (Distance2d(e->EndPoint(end), point) <= kJoinTolerance) {
        incoming = index;
        outgoing = (index + 1) % n;
        Point2d q;
        if (Distance2d(edges[size_t(outgoing)]->StartPoint(q), point) > kJoinTolerance)
            outgoing = NearestJoin(edges, point, index, false);
    } else {
        incoming = outgoing = index;
    }
}

bool RegionSectorsOverlap(const std::vector<Edge2d*>& a, const std::vector<Edge2d*>& b,
                          const Point2d& point, int indexA, int indexB) {
    double a1 = 0, a2 = 0, b1 = 0, b2 = 0;
    SectorAt(a, point, indexA, a1, a2);
    SectorAt(b, point, indexB, b1, b2);
    // The sectors are disjoint when each starts no earlier than the other ends, one of the two
    // comparisons being taken a full turn back. Sectors 0 to pi/2 and pi/2 to pi share only a ray:
    // pi/2 reaches the first end, and 0 lies past pi - 2 pi, so they do not overlap. For pi/4 to 3
    // pi/4 against 0 to pi/2 neither pair of conditions holds, so they do.
    const bool disjoint =
        (b1 > a2 - kPairMargin && a1 + kPairMargin > b2 - kTwoPi) ||
        (a1 > b2 - kPairMargin && b1 + kPairMargin > a2 - kTwoPi);
    return !disjoint;
}

// Assumes the boundaries do not meet, so that one point of the inner boundary speaks for all of
// it. The region whose box reaches less high is the only one that can lie inside the other: with
// tops at 3 and 5 the first is tested in the second. On equal tops b is taken as the inner one.
bool RegionNestedInRegion(const std::vector<Edge2d*>& a, const std::vector<Edge2d*>& b) {
    if (a.empty() || b.empty()) return false;
    Box2d boxA, boxB;
    Box2d::OfEdges(boxA, a);
    Box2d::OfEdges(boxB, b);
    if (BoxesApart(boxA, boxB)) return false;
    const bool bInner = boxB.ymax <= boxA.ymax;
    const std::vector<Edge2d*>& inner = bInner ? b : a;
    const std::vector<Edge2d*>& container = bInner ? a : b;
    const Box2d& containerBox = bInner ? boxA : boxB;
    size_t top = 0;
    for (size_t i = 1; i < inner.size(); ++i)
        if (inner[i]->GetBox()->ymax > inner[top]->GetBox()->ymax) top = i;
    Point2d start;
    inner[top]->StartPoint(start);
    return PointInRegion2d(start, container, &containerBox);
}

bool RegionsOverlap2d(const std::vector<Edge2d*>& a, const std::vector<Edge2d*>& b,
                      bool touching) {
    if (a.empty() || b.empty()) return false;
    std::vector<Contact> contacts;
    bool commonPiece = false;
    for (size_t i = 0; i < a.size(); ++i) {
        Edge2d* ea = vexil::detail::RegionTestEdge(a[i]);
        for (size_t j = 0; j < b.size(); ++j) {
            Edge2d* eb = vexil::detail::RegionTestEdge(b[j]);
            if (BoxesApart(*ea->GetBox(), *eb->GetBox())) continue;
            const bool aFixed = ea->GetKind() <= eb->GetKind();
            Edge2d& fixed = aFixed ? *ea : *eb;
            Edge2d& moving = aFixed ? *eb : *ea;
            if (TestPair(fixed, moving, touching, int(i), int(j), contacts, commonPiece) ==
                PairVerdict::kOverlap)
                return true;
        }
    }
    // Contacts found twice (at a shared vertex, or by two pieces) count once.
    std::vector<bool> dropped(contacts.size(), false), retained(contacts.size(), false);
    bool anyRetained = false;
    // The first contact of a cluster stays and later ones within the margin are dropped. Which
    // edge index survives matters little, since EdgesAroundPoint finds both edges at a vertex from
    // either of them.
    for (size_t k = 0; k < contacts.size(); ++k) {
        if (dropped[k]) continue;
        retained[k] = anyRetained = true;
        for (size_t m = 0; m < contacts.size(); ++m)
            if (m != k && !retained[m] && !dropped[m] &&
                Distance2d(contacts[k].point, contacts[m].point) <= kPairMargin)
                dropped[m] = true;
    }
    for (size_t k = 0; k < contacts.size(); ++k)
        if (retained[k] && RegionSectorsOverlap(a, b, contacts[k].point, contacts[k].indexA,
                                                contacts[k].indexB))
            return true;
    // Once the boundaries share a point or a piece, the sector and direction tests have had their
    // say, and regions that got past them lie side by side.
    if (!anyRetained && !commonPiece) return RegionNestedInRegion(a, b);
    return false;
}

// Even-odd test with a ray going up from the point. A box passed in must enclose all the edges,
// since a point outside it by more than the tolerance is rejected unseen; with null the box is
// computed here.
bool PointInRegion2d(const Point2d& point, const std::vector<Edge2d*>& edges, const Box2d* box) {
    if (edges.empty()) return false;
    Box2d own;
    if (!box) box = &Box2d::OfEdges(own, edges);
    const double x = point.x, y = point.y;
    // The box margin and the ray's start are the tolerance: a point farther
    // from the boundary is told by its own side at any size.
    const double tol = ActiveLinearTolerance();
    if (box->xmin > x + tol || box->ymin > y + tol || x - tol > box->xmax || y - tol > box->ymax)
        return false;
    Line2d ray;
    ray.origin = point;
    ray.direction = UnitY2d;
    IntsLine2d ints(ray);
    int crossings = 0;
    for (Edge2d* listed : edges) {
        Edge2d* edge = vexil::detail::RegionTestEdge(listed);
        if (const Box2d* b = edge->GetBox()) {
            // Only edges wholly below the point or beside the ray are skipped. An edge above it
            // must stay, as the ray has no upper end.
            if (y > b->ymax || x < b->xmin - kPairMargin || x > b->xmax + kPairMargin) continue;
        }
        bool met = false;
        switch (edge->GetKind()) {
            case kSegment:
                met = ints.IntersectSegment2d(static_cast<Segment2d&>(*edge));
                break;
            case kArc:
                met = ints.IntersectCircularArc2d(static_cast<CircularArc2d&>(*edge));
                break;
            case kEllipticArc:
                met = ints.IntersectEllipticArc2d(static_cast<EllipticArc2d&>(*edge));
                break;
            case kPolyline:
                met = ints.IntersectPolyline2d(static_cast<Polyline2d&>(*edge));
                break;
            default:
                break;
        }
        if (!met) continue;
        double t = 0.0;
        if (ints.status == IntsOne && !ints.parameters.empty()) {
            t = ints.parameters[0];
            if (t < tol) continue;
        } else if (ints.status == IntsMany) {
            // An edge met several times counts by parity: two hits ahead enter and leave again and
            // change nothing, while parameters -1 and 3 leave one ahead, at t = 3, which is then
            // examined like a single hit.
            int ahead = 0;
            for (const double s : ints.parameters)
                if (s > tol) {
                    ++ahead;
                    t = s;
                }
            if (ahead % 2 == 0) continue;
        } else {
            continue;
        }
        const Point2d hit{x, y + t};
        Point2d tangent;
        // The hit may come from a B-spline's polyline, but its tangent and its place on the edge
        // are asked of the listed edge itself.
        listed->TangentAt(hit, tangent);
        const int where = listed->Locate(hit);
        if (where == 1) {
            // A straight side crosses once it runs past the ray by more than
            // the tolerance, however steep.
            const Box2d* b = listed->GetBox();
            const bool straightAcross =
                listed->GetKind() == kSegment && b && b->xmax - b->xmin > tol;
            if (straightAcross || std::fabs(tangent.x) > kCrossingSlope) ++crossings;
        } else if (where == 0) {
            // At a vertex an edge counts only if it leaves the hit toward smaller x, so that the
            // two edges together give the right parity: one going left and one right count once,
            // both left twice, both right not at all.
            Point2d start, end;
            listed->StartPoint(start);
            listed->EndPoint(end);
            const bool atEnd = vexil::detail::SamePoint2d(hit, end, kPairMargin);
            // d points from the hit end into the edge.
            const Point2d d = atEnd ? Point2d{-tangent.x, -tangent.y} : tangent;
            double s = -d.x;
            // Where the tangent is nearly vertical, the chord to the edge's other end tells which
            // way it goes. A vertical segment has a chord with no x extent and is not counted,
            // leaving the decision to its neighbours.
            if (std::fabs(s) < kCrossingSlope) s = -(atEnd ? Minus(start, end) : Minus(end, start)).x;
            if (s > 0.0) ++crossings;
        }
    }
    return crossings % 2 == 1;
}
