#include "faces/TorusFace.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/Vexil_Edge.h"
#include "engine/Vexil_Face.h"
#include "faces/CylinderUnwrap.h"
#include "faces/FaceFactory.h"
#include "faces/FacePlacement.h"
#include "faces/RegionClip2d.h"
#include "faces/SideEvents.h"
#include "faces/SquarePieces.h"
#include "geometry/BSplineCurve3d.h"
#include "geometry/Box3d.h"
#include "geometry/Circle3d.h"
#include "geometry/Globals.h"
#include "geometry/Line2d.h"
#include "geometry/Line3d.h"
#include "geometry/Polyline2d.h"
#include "geometry/Polyline3d.h"
#include "geometry/ThreadMemory.h"
#include "geometry/Tolerance.h"
#include "intersect/LineSurface3d.h"
#include "intersect/QuadricVec.h"
#include "intersect/SurfaceFoot.h"
#include "intersect/ZeroCurves.h"

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kStep = 1e-7;

using Edges2d = std::vector<std::unique_ptr<Edge2d>>;

std::vector<Edge2d*> Raw(const Edges2d& edges) {
    std::vector<Edge2d*> out;
    for (const auto& e : edges)
        if (e) out.push_back(e.get());
    return out;
}

// A piece end this near a side of the square lies on it (seam values may be
// pushed kStep outside).
constexpr double kOnSquareSide = 1e-6;

// Where a point on the square's border lies along it, counter-clockwise
// from (0, 0): the bottom, the side u = 2 pi, the top, the side u = 0; -1
// for a point inside.
double BorderPosition(const Point2d& p) {
    const auto clamp = [](double x) { return std::min(std::max(x, 0.0), kTwoPi); };
    if (std::fabs(p.y) < kOnSquareSide) return clamp(p.x);
    if (std::fabs(p.x - kTwoPi) < kOnSquareSide) return kTwoPi + clamp(p.y);
    if (std::fabs(p.y - kTwoPi) < kOnSquareSide) return 2 * kTwoPi + kTwoPi - clamp(p.x);
    if (std::fabs(p.x) < kOnSquareSide) return 3 * kTwoPi + kTwoPi - clamp(p.y);
    return -1.0;
}

// The square's corner at the end of side k (counted as above, modulo 4).
Point2d SquareCorner(int k) {
    switch (k % 4) {
        case 1:
            return {kTwoPi, 0.0};
        case 2:
            return {kTwoPi, kTwoPi};
        case 3:
            return {0.0, kTwoPi};
        default:
            return {0.0, 0.0};
    }
}

// The border's direction on side k (counter-clockwise, the square on its
// left) and the angle of w from it towards the inside.
double AngleFromSide(int side, const Point2d& w) {
    static const Point2d kAlong[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    const Point2d& t = kAlong[side % 4];
    return std::atan2(t.x * w.y - t.y * w.x, t.x * w.x + t.y * w.y);
}

// A piece end on the square's border: where along it, and whether a piece
// leaves the square there (it ends there) or enters it (it starts there).
struct BorderEnd {
    double at;
    bool leaving;
    Point2d point;
    double angle;  // the piece's direction into the square, from the border
};

// Closes the loops that the seams cut open: from each piece that leaves the
// square, along its border counter-clockwise (the region stays on the left)
// to the next piece that enters it. The region tests of a coincident pair
// need closed loops, or a region inside another across a seam is missed.
void CloseAlongSquareSides(Edges2d& pieces) {
    constexpr double kBorder = 4 * kTwoPi;
    std::vector<BorderEnd> ends;
    for (const auto& e : pieces) {
        Point2d a, b, tangent;
        e->StartPoint(a);
        e->EndPoint(b);
        if (const double at = BorderPosition(a); at >= 0.0) {
            e->TangentAt(a, tangent);
            ends.push_back({at, false, a, AngleFromSide(int(at / kTwoPi), tangent)});
        }
        if (const double at = BorderPosition(b); at >= 0.0) {
            e->TangentAt(b, tangent);
            const Point2d back{-tangent.x, -tangent.y};
            ends.push_back({at, true, b, AngleFromSide(int(at / kTwoPi), back)});
        }
    }
    if (ends.empty()) return;
    std::sort(ends.begin(), ends.end(),
              [](const BorderEnd& x, const BorderEnd& y) { return x.at < y.at; });
    // A piece leaving and one entering at one point: the walk along the
    // border stops there first (entering first) unless the region between
    // the two lies wholly inside the square, which the two then close alone.
    for (size_t k = 0; k + 1 < ends.size(); ++k) {
        BorderEnd& x = ends[k];
        BorderEnd& y = ends[k + 1];
        if (y.at - x.at > kOnSquareSide || x.leaving == y.leaving) continue;
        const BorderEnd& leave = x.leaving ? x : y;
        const BorderEnd& enter = x.leaving ? y : x;
        const bool closedAlone = enter.angle < leave.angle - 1e-12;
        if (closedAlone != x.leaving) std::swap(x, y);
    }
    // Along the border the ends alternate, each leaving one followed by the
    // entering one its walk reaches; anything else is left open.
    const size_t n = ends.size();
    for (size_t k = 0; k < n; ++k)
        if (ends[k].leaving && ends[(k + 1) % n].leaving) return;
    if (n % 2 != 0) return;
    Edges2d added;
    const auto seg = [&added](const Point2d& p, const Point2d& q) {
        if (std::fabs(p.x - q.x) + std::fabs(p.y - q.y) < 1e-12) return;
        added.push_back(std::make_unique<Segment2d>(p, q));
        added.back()->id = 0;
    };
    for (size_t k = 0; k < n; ++k) {
        if (!ends[k].leaving) continue;
        const BorderEnd& from = ends[k];
        const BorderEnd& to = ends[(k + 1) % n];
        double ahead = to.at - from.at;
        if (ahead < -kOnSquareSide) ahead += kBorder;
        Point2d at = from.point;
        for (int c = int(std::floor(from.at / kTwoPi)) + 1;
             c * kTwoPi < from.at + ahead - kOnSquareSide; ++c) {
            const Point2d corner = SquareCorner(c);
            seg(at, corner);
            at = corner;
        }
        seg(at, to.point);
    }
    for (auto& e : added) pieces.push_back(std::move(e));
}
}  // namespace

TorusFace::TorusFace(Vexil_Face* r, const Transform3d* p, const OBB* b) : InstSetFace(r, p, b) {
    if (Surface3d* s = r->GetSurface(); s && s->GetType() == SurfaceTorus)
        torus = vexil::detail::PlacedTorus(*static_cast<Torus3d*>(s), p);
}

TorusFace::~TorusFace() {
    torus.worldToLocal.reset();
    torus.localToWorld.reset();
}

int TorusFace::FlippedSense(size_t i) const {
    const int s = EdgeSense(i);
    if (torus.majorRadius < 0.0) return s == 0 ? 1 : 0;
    return s;
}

void TorusFace::MapEdgeToSquare(const Edge3d& edge, int sense, Edges2d& out,
                                const Tolerance* tolerance) const {
    const double t = tolerance ? tolerance->linear : tolerance3d.linear;
    const auto square = [this](const Point3d& p, const Point3d* hint) {
        Point2d q;
        torus.AnglesOfPoint(p, q.x, q.y, hint);
        return q;
    };
    if (edge.GetKind() != CurveCircle) {
        std::vector<Point3d> points;
        if (vexil::detail::SquareSamples(edge, false, points))
            vexil::detail::SquarePolylinePieces(
                points, [&square](const Point3d& p) { return square(p, nullptr); }, t, out);
        return;
    }
    const auto& arc = static_cast<const CircularArc3d&>(edge);
    const Circle3d& c = arc.circle;
    const double sigma = arc.endAngle - arc.startAngle;
    const bool full = std::fabs(sigma - kTwoPi) < 1e-9;
    const double l = Dot(c.normal, torus.axis);
    Point3d start;
    edge.Evaluate(start, arc.startAngle);
    const double lo = sense >= 0 ? -kStep : 0.0, hi = sense >= 0 ? kTwoPi + kStep : kTwoPi;
    if (std::fabs(std::fabs(l) - 1.0) < 1e-9) {
        const double f = l > 0 ? 1.0 : -1.0;
        Point2d q = square(start, nullptr);
        if (sense >= 0 && (std::fabs(q.y) < t || std::fabs(q.y - kTwoPi) < t))
            q.y = (f > 0 ? sense == 0 : sense == 1) ? 0.0 : kTwoPi;
        if (full) {
            auto& p = *vexil::detail::NewSquarePiece(out);
            p.points = {{lo, q.y}, {hi, q.y}};
            if (f < 0) p.Reverse();
        } else {
            vexil::detail::SquareRun(q.x, f * sigma, q.y, true, out);
        }
        return;
    }
    Vector3d w, cr;
    Subtract(c.centre, torus.centre, w);
    const double f = Dot(Cross(w, c.normal, cr), torus.axis) > 0 ? -1.0 : 1.0;
    Point3d hint;
    edge.Evaluate(hint, edge.EndParam() + kPi);
    Point2d q = square(start, &hint);
    if (sense >= 0 && (std::fabs(q.x) < t || std::fabs(q.x - kTwoPi) < t))
        q.x = (f > 0 ? sense == 0 : sense == 1) ? kTwoPi : 0.0;
    if (full) {
        auto& p = *vexil::detail::NewSquarePiece(out);
        p.points = {{q.x, lo}, {q.x, hi}};
        if (f < 0) p.Reverse();
    } else {
        vexil::detail::SquareRun(q.y, f * sigma, q.x, false, out);
    }
}

void TorusFace::CloseHornSeam(Edges2d& pieces) const {
    const double R = torus.majorRadius, r = torus.minorRadius;
    if (!(tolerance3d.linear > std::fabs(R - r))) return;
    Point2d ends[2];
    Edge2d* from[2] = {nullptr, nullptr};
    int found = 0;
    for (const auto& e : pieces) {
        if (found == 2) break;
        Point2d s, en;
        e->StartPoint(s);
        e->EndPoint(en);
        if (s.y == kPi) {
            ends[found] = s, from[found++] = e.get();
        } else if (en.y == kPi) {
            ends[found] = en, from[found++] = e.get();
        }
    }
    if (found < 2) return;
    const Point2d A = ends[0], B = ends[1];
    Point2d tau;
    from[0]->TangentAt(A, tau);
    const double c = from[0]->id != 0 ? -tau.x : tau.x;
    const double b = from[0]->id != 0 ? tau.y : -tau.y;
    Edges2d added;
    const auto seg = [&](Point2d p, Point2d q) { added.push_back(std::make_unique<Segment2d>(p, q)); };
    if (b > 0) {
        if (B.x > A.x) {
            seg(A, B);
        } else {
            if (A.x < kTwoPi - kStep) seg(A, {kTwoPi + kStep, kPi});
            if (B.x > kStep) seg({-kStep, kPi}, B);
        }
    } else {
        if (A.x > B.x) {
            seg(A, B);
        } else {
            if (A.x > kStep) seg(A, {-kStep, kPi});
            if (B.x < kTwoPi - kStep) seg({kTwoPi + kStep, kPi}, B);
        }
    }
    const int id = b * tau.y - c * tau.x <= 0 ? 1 : 0;
    for (auto& e : added) {
        e->id = id;
        pieces.push_back(std::move(e));
    }
}

size_t TorusFace::MapBoundaryEdge(size_t i, int& sense, Edges2d& out) {
    const size_t first = out.size();
    sense = FlippedSense(i);
    if (edges[i]) MapEdgeToSquare(*edges[i], sense, out, &tolerance3d);
    return first;
}

void TorusFace::SidedBoundary(Edges2d& out, bool withHorn) {
    BuildEdges();
    for (size_t i = 0; i < edges.size(); ++i) {
        int s = 0;
        for (size_t k = MapBoundaryEdge(i, s, out); k < out.size(); ++k) out[k]->id = s;
    }
    if (withHorn) CloseHornSeam(out);
}

namespace {

// Points along the pieces of a boundary in the square, no farther apart
// than step, each with the unit tangent of its piece.
template <typename Visit>
void WalkPieces(const Edges2d& pieces, double step, Visit&& visit) {
    for (const auto& e : pieces) {
        std::vector<Point2d> pts;
        if (e->GetKind() == 4) {
            const auto& pl = static_cast<const Polyline2d&>(*e);
            pts = pl.points;
            if (pl.closed && !pts.empty()) pts.push_back(pts.front());
        } else {
            Point2d a, b;
            pts = {e->StartPoint(a), e->EndPoint(b)};
        }
        for (size_t k = 0; k + 1 < pts.size(); ++k) {
            const Point2d& a = pts[k];
            const Point2d& b = pts[k + 1];
            const double len = std::hypot(b.x - a.x, b.y - a.y);
            if (!(len > 0.0)) continue;
            const Point2d t{(b.x - a.x) / len, (b.y - a.y) / len};
            const int n = std::max(1, int(std::ceil(len / step)));
            for (int i = 0; i <= n; ++i) {
                const double f = double(i) / n;
                visit(Point2d{a.x + f * (b.x - a.x), a.y + f * (b.y - a.y)}, t);
            }
        }
    }
}

double Wrapped(double x) {
    double w = std::fmod(x, kTwoPi);
    if (w < 0.0) w += kTwoPi;
    return w;
}

// Pieces that another piece of the same boundary runs back along with the
// same side (a seam edge of the face, the region on both of its sides) bound
// nothing; the point tests must not see them.
void DropSeamPairs(Edges2d& pieces) {
    const auto same = [](const Point2d& a, const Point2d& b) {
        return std::fabs(a.x - b.x) + std::fabs(a.y - b.y) < 1e-9;
    };
    std::vector<bool> drop(pieces.size(), false);
    for (size_t i = 0; i < pieces.size(); ++i)
        for (size_t j = i + 1; j < pieces.size() && !drop[i]; ++j) {
            if (drop[j]) continue;
            Point2d si, ei, sj, ej;
            pieces[i]->StartPoint(si);
            pieces[i]->EndPoint(ei);
            pieces[j]->StartPoint(sj);
            pieces[j]->EndPoint(ej);
            // Run back with the same side, or along with the other side.
            const bool back = same(si, ej) && same(ei, sj);
            const bool along = same(si, sj) && same(ei, ej);
            if (!(back && pieces[i]->id == pieces[j]->id) &&
                !(along && pieces[i]->id != pieces[j]->id))
                continue;
            // And one's midpoint lies on the other.
            const Point2d mid{(si.x + ei.x) / 2, (si.y + ei.y) / 2};
            if (pieces[i]->Locate(mid) == -1 || pieces[j]->Locate(mid) == -1) continue;
            drop[i] = drop[j] = true;
        }
    size_t k = 0;
    for (size_t i = 0; i < pieces.size(); ++i)
        if (!drop[i]) pieces[k++] = std::move(pieces[i]);
    pieces.resize(k);
}

bool InSquareRegion(const Point2d& p, const std::vector<Edge2d*>& boundary) {
    return PointInRegionBySide(nullptr, {Wrapped(p.x), Wrapped(p.y)}, boundary);
}

}  // namespace

bool TorusFace::CoincidentRegionsMeet(TorusFace& other, bool touching) {
    if (record->boundaryEdges.empty() || other.record->boundaryEdges.empty()) return true;
    torus.BuildWorldToLocal();
    // Both boundaries in this torus's square: the other's edges are already
    // in this face's frame, their senses read against this torus's normal.
    Edges2d mine, theirs;
    SidedBoundary(mine, true);
    other.BuildEdges();
    for (size_t i = 0; i < other.edges.size(); ++i) {
        if (!other.edges[i]) continue;
        int s = other.EdgeSense(i);
        if (torus.majorRadius < 0.0) s = s == 0 ? 1 : 0;
        const size_t first = theirs.size();
        MapEdgeToSquare(*other.edges[i], s, theirs, &tolerance3d);
        for (size_t k = first; k < theirs.size(); ++k) theirs[k]->id = s;
    }
    CloseHornSeam(theirs);
    DropSeamPairs(mine);
    DropSeamPairs(theirs);
    // A face bounded by seam edges only covers the whole torus.
    if (mine.empty() || theirs.empty()) return true;
    const std::vector<Edge2d*> a = Raw(mine), b = Raw(theirs);
    // Off a boundary by a few tolerances (and clear of the 2D tests' own
    // bands on angles); along it at most 1/256 of a turn between samples.
    const double off = std::max(2.0 * tolerance3d.linear /
                                    (std::fabs(torus.majorRadius) + torus.minorRadius),
                                4e-9);
    double step = kTwoPi / 16;
    // A region's boundary point beside which both regions hold area, or,
    // with touching, a boundary point in the other's region or within off
    // of it. Every area the two share borders on one of the two boundaries.
    const auto meets = [&](const Edges2d& pieces, const std::vector<Edge2d*>& own,
                           const std::vector<Edge2d*>& far) {
        bool found = false;
        WalkPieces(pieces, step, [&](const Point2d& p, const Point2d& t) {
            if (found) return;
            for (const double side : {1.0, -1.0}) {
                const Point2d q{p.x - side * off * t.y, p.y + side * off * t.x};
                if (InSquareRegion(q, far) && InSquareRegion(q, own)) {
                    found = true;
                    return;
                }
            }
            if (!touching) return;
            // The point and its neighbours all round (a corner meeting a
            // corner has the other's region only on a diagonal).
            for (int du = -1; du <= 1; ++du)
                for (int dv = -1; dv <= 1; ++dv)
                    if (InSquareRegion({p.x + du * off, p.y + dv * off}, far)) {
                        found = true;
                        return;
                    }
        });
        return found;
    };
    // A coarse walk first, which finds a broad overlap at little cost.
    if (meets(mine, a, b) || meets(theirs, b, a)) return true;
    step = kTwoPi / 256;
    return meets(mine, a, b) || meets(theirs, b, a);
}

namespace {
// The middle of the pieces' stretch from their start to the parameter next
// (of the whole chain, as the square's events give it), or of the first
// piece where the stretch runs past it.
Point2d FirstStretchMiddle(const Edges2d& pieces, double next) {
    int total = 0;
    for (const auto& p : pieces) {
        const auto& poly = static_cast<const Polyline2d&>(*p);
        total += int(poly.points.size()) - (poly.closed ? 0 : 1);
    }
    const auto& first = static_cast<const Polyline2d&>(*pieces.front());
    const int own = int(first.points.size()) - (first.closed ? 0 : 1);
    const double whole = double(total - int(pieces.size() - 1));
    Point2d mid;
    if (own < 1 || first.points.size() < 2) return first.StartPoint(mid);
    first.Evaluate(mid, std::min(0.5 * next * whole / double(own), 0.5));
    return mid;
}

bool StartsOnBoundary(const Edge2d& piece, const std::vector<Edge2d*>& boundary) {
    Point2d start;
    piece.StartPoint(start);
    return std::any_of(boundary.begin(), boundary.end(),
                       [&](Edge2d* b) { return b->Locate(start) != -1; });
}
}  // namespace

void ClipSquarePieces(const Edges2d& pieces, const std::vector<Edge2d*>& boundary,
                      std::vector<ParamInterval>& out) {
    out.clear();
    if (pieces.empty()) return;
    bool startsInside = PointInRegionBySide(pieces.front().get(), {0, 0}, boundary);
    EventMap events;
    if (!vexil::detail::SquarePieceEvents(pieces, boundary, events)) return;
    const bool startHit = !events.empty() && events.begin()->first < 1e-9;
    if (startHit) events.erase(events.begin());
    // A start on the boundary says nothing of the stretch that follows it
    // (a loop through a corner of the face may leave it there): that
    // stretch's middle decides.
    if (startHit || StartsOnBoundary(*pieces.front(), boundary)) {
        const double next = events.empty() ? 1.0 : events.begin()->first;
        startsInside = PointInRegionBySide(nullptr, FirstStretchMiddle(pieces, next), boundary);
    }
    if (events.empty()) {
        if (startsInside) out.push_back({0.0, 1.0});
        return;
    }
    if (startsInside) {
        events[0.0] = 3;
        int seen = 0;
        for (const auto& [t, code] : events) {
            seen |= code;
            if ((seen & 1) && (seen & 2)) {
                if (events.size() % 2 == 1) events[1.0] = 3;
                break;
            }
        }
    } else if (std::prev(events.end())->first < 1.0 - 1e-9) {
        // Entered and never left: the stretch runs to the end.
        const auto& last = static_cast<const Polyline2d&>(*pieces.back());
        const Point2d end = last.closed ? last.points.front() : last.points.back();
        if (PointInRegionBySide(nullptr, end, boundary)) events[1.0] = 3;
    }
    SideEventsToIntervals(events, out);
}

uint8_t TorusFace::IntersectFace(InstSetFace* other, bool reportTouching, bool edgeContact,
                                 std::vector<Edge3d*>* pieces) {
    const int kind = other->record ? other->record->GetSurfaceType() : 0;
    if (kind < 6 || kind > 9) return 0;
    return other->IntersectFace(this, reportTouching, edgeContact, pieces);
}

bool TorusFace::IsCoincident(InstSetFace* other, bool* sameOrientation) {
    if (!other->record || other->record->GetSurfaceType() != SurfaceTorus) return false;
    const auto* o = static_cast<const Torus3d*>(other->GetSurface());
    if (!o || !AreToriCoincident(&tolerance3d, torus, *o)) return false;
    if (sameOrientation) *sameOrientation = record->GetSense() == other->record->GetSense();
    return true;
}

void TorusFace::MapBoundaryTo2d(InstSetFace* frameFace, Edges2d& out) {
    if (!frameFace->record || frameFace->record->GetSurfaceType() != SurfaceTorus) return;
    torus.BuildWorldToLocal();
    BuildEdges();
    for (size_t i = 0; i < edges.size(); ++i) {
        int s = 0;
        const size_t first = MapBoundaryEdge(i, s, out);
        if (first == out.size()) continue;
        Vexil_Edge* rec = record->boundaryEdges[i];
        rec->LoadCurve();
        for (size_t k = first; k < out.size(); ++k) {
            if (s == 1) out[k]->Reverse();
            out[k]->id = 0;
            out[k]->sourceEdge = rec->curve.get();
        }
    }
    CloseHornSeam(out);
    CloseAlongSquareSides(out);
}

bool TorusFace::CastAxisRay(const Point3d& origin, int direction, std::vector<AxisRayHit>& hits) {
    const Vector3d& dir = AxisDirections[direction];
    Line3d line(origin, dir);
    LineSurface3d cut(line);
    cut.IntersectTorus(torus);
    const size_t before = hits.size();
    BuildEdges();
    for (double t : cut.parameters) {
        // Only crossings ahead of the start count.
        if (!(t > 0.0)) continue;
        const Point3d h{origin.x + t * dir.x, origin.y + t * dir.y, origin.z + t * dir.z};
        if (record->boundaryEdges.empty()) {
            hits.push_back({h, nullptr});
            continue;
        }
        int index = -1;
        if (FindEdgeThroughPoint(h, edges, index)) {
            Vexil_Edge* e = record->boundaryEdges[size_t(index)];
            if (CountsEdgeHit(dir, h, e)) hits.push_back({h, e});
            continue;
        }
        Edges2d boundary;
        SidedBoundary(boundary, false);
        Point2d uv;
        torus.AnglesOfPoint(h, uv.x, uv.y, nullptr);
        if (PointInRegionBySide(nullptr, uv, Raw(boundary))) hits.push_back({h, nullptr});
    }
    return hits.size() > before;
}

const std::vector<Edge2d*>& TorusFace::KeptRegion() {
    keptBoundary.Get(tolerance3d, [this](Edges2d& out) { SidedBoundary(out, true); });
    return keptBoundary.Raw();
}

bool TorusFace::ContainsPoint(const Point3d& p) {
    if (record->boundaryEdges.empty()) return true;
    const std::vector<Edge2d*>& region = KeptRegion();
    Point2d uv;
    torus.AnglesOfPoint(p, uv.x, uv.y, nullptr);
    return PointInRegionBySide(nullptr, uv, region);
}

namespace {
using vexil::detail::Beside;
using vexil::detail::kChartBend;
using vexil::detail::kChartHalvings;
using vexil::detail::NearRegion;

// Cuts a polyline's chords along themselves where their runs in the square
// pass near the region's boundary and stray from the chords' images by more
// than the bend (CutChord, the torus's square its chart).
struct ChordCutter {
    const Torus3d& torus;
    const std::vector<Edge2d*>& region;
    double tol;
    std::vector<Point3d>& points;
    std::vector<double>& params;

    // Whether the box comes within a length on the torus of the boundary,
    // measured about the axis where the parallels are shortest.
    bool Near(const Box2d& box, double reach, const Point3d&, const Point3d&) const {
        const double least = std::fabs(torus.majorRadius) - torus.minorRadius;
        return NearRegion(box, least > reach ? reach / least : kPi, reach / torus.minorRadius,
                          region);
    }
    Point2d Image(const Point3d& p, const Point2d& near) const {
        Point2d q;
        torus.AnglesOfPoint(p, q.x, q.y, nullptr);
        return {Beside(q.x, near.x), Beside(q.y, near.y)};
    }
    double Bend(const Point3d&, const Point2d& qm, double du, double dv) const {
        const double r = torus.minorRadius;
        return std::hypot(std::fabs(torus.majorRadius + r * std::cos(qm.y)) * du, r * dv);
    }
    // The polyline's vertices with the cut points between them, and each
    // one's parameter on the polyline; false when nothing was cut.
    bool CutAll(const Polyline3d& polyline) const {
        const int m = polyline.SegmentCount();
        const size_t n = polyline.points.size();
        Point2d qa = Image(polyline.points.front(), {kPi, kPi});
        for (size_t i = 0; i < n; ++i) {
            const Point3d& a = polyline.points[i];
            points.push_back(a);
            params.push_back(double(i) / m);
            if (int(i) >= m) continue;
            const Point3d& b = polyline.points[(i + 1) % n];
            const Point2d qb = Image(b, qa);
            vexil::detail::CutChord(*this, tol, a, qa, double(i) / m, b, qb, double(i + 1) / m, 0,
                                    points, params);
            qa = qb;
        }
        if (polyline.closed) params.push_back(1.0);
        return points.size() > n;
    }
};
}  // namespace

void TorusFace::ClipPolyline(Polyline3d& polyline, Surface3d*, std::vector<ParamInterval>& inside) {
    if (record->boundaryEdges.empty()) {
        inside.push_back({0.0, 1.0});
        return;
    }
    // The square's runs between the images of a chord's ends stray from the
    // chord's own image: a rim met at a small angle is crossed far from
    // where the chord crosses it.
    const std::vector<Edge2d*>& region = KeptRegion();
    const vexil::detail::Lent<std::vector<Point3d>> points;
    const vexil::detail::Lent<std::vector<double>> params;
    const bool cut =
        polyline.points.size() >= 2 &&
        ChordCutter{torus, region, tolerance3d.linear, *points, *params}.CutAll(polyline);
    // The cut vertices lent to a polyline for the clipping, and back.
    Polyline3d fine;
    fine.closed = polyline.closed;
    if (cut) fine.points.swap(*points);
    Edges2d pieces;
    MapEdgeToSquare(cut ? fine : polyline, -1, pieces, &tolerance3d);
    ClipSquarePieces(pieces, region, inside);
    if (!cut) return;
    vexil::detail::IntervalsOnOriginal(fine, *params, inside);
    fine.points.swap(*points);
}

void TorusFace::CoaxialCircleIntervals(const Circle3d& circle, std::vector<ParamInterval>& out) {
    if (record->boundaryEdges.empty()) {
        out.push_back({0.0, kTwoPi});
        return;
    }
    const Transform3d& local = torus.BuildWorldToLocal();
    auto edge = circle.MakeEdge({0.0, kTwoPi});
    Edges2d pieces;
    MapEdgeToSquare(*edge, -1, pieces, &tolerance3d);
    const std::vector<Edge2d*>& region = KeptRegion();
    if (pieces.empty() || pieces.front()->GetKind() != CurvePolyline) return;
    auto& first = static_cast<Polyline2d&>(*pieces.front());
    const bool startsInside = PointInRegionBySide(&first, {0, 0}, region);
    const size_t from = out.size();
    const vexil::detail::Lent<std::vector<ParamInterval>> found;
    ClipPolylineToRegion(region, first, startsInside, *found);
    out.insert(out.end(), found->begin(), found->end());
    const Vector3d xLocal{local.R[0], local.R[1], local.R[2]};
    const double b = SignedAngleAbout(circle.xAxis, xLocal, circle.normal);
    const size_t n = out.size();
    for (size_t i = from; i < n; ++i) {
        double t0 = kTwoPi * out[i].lo + b, t1 = kTwoPi * out[i].hi + b;
        if (t0 >= 6.283185297179586) {
            t0 -= kTwoPi;
            t1 -= kTwoPi;
        } else if (t1 > 6.283185317179586) {
            const double e = t1 - kTwoPi;
            out.push_back({std::min(0.0, e), std::max(0.0, e)});
            t1 = kTwoPi;
        }
        out[i] = {t0, t1};
    }
}

std::unique_ptr<Curve2d> TorusFace::MapCurveTo2d(const Curve3d& curve, bool, const void*,
                                                 const void*, double& paramScale,
                                                 double& paramOffset) {
    // Only a circle runs straight in the square.
    if (curve.GetKind() != CurveCircle) return nullptr;
    const auto& c = static_cast<const Circle3d&>(curve);
    Point3d start;
    c.Evaluate(start, 0.0);
    Point2d uv;
    torus.ParamsOfPoint(start, uv.x, uv.y);
    const double l = Dot(c.normal, torus.axis);
    Point2d d;
    if (std::fabs(std::fabs(l) - 1.0) < 1e-9) {
        d = {l > 0 ? 1.0 : -1.0, 0.0};
    } else {
        Vector3d w, cr;
        Subtract(c.centre, torus.centre, w);
        d = {0.0, Dot(Cross(w, c.normal, cr), torus.axis) > 0 ? -1.0 : 1.0};
    }
    auto line = std::make_unique<Line2d>();
    line->origin = uv;
    line->direction = d;
    paramScale = 1.0;
    paramOffset = 0.0;
    return line;
}

void TorusFace::MapEdgeToFrame2d(const Edge3d& edge, const void*, const Point3d&, const Vector3d&,
                                 double, Edges2d& out) {
    MapEdgeToSquare(edge, -1, out, &tolerance3d);
}

namespace {

// How far p lies from the nearest boundary edge of the face: each edge
// sampled, its nearest sample polished between the neighbours.
double GapToEdges(InstSetFace& y, const Point3d& p) {
    constexpr int kSteps = 64;
    y.BuildEdges();
    double best = HUGE_VAL;
    for (const auto& e : y.edges) {
        if (!e) continue;
        const double a = e->StartParam(), b = e->EndParam();
        if (!std::isfinite(a) || !std::isfinite(b) || !(b >= a)) continue;
        const auto gap = [&](double t) {
            Point3d q;
            e->Evaluate(q, std::clamp(t, a, b));
            return std::sqrt(DistanceSquared(p, q));
        };
        const double step = (b - a) / kSteps;
        int at = 0;
        double low = HUGE_VAL;
        for (int i = 0; i <= kSteps; ++i)
            if (const double g = gap(a + i * step); g < low) low = g, at = i;
        // Between the neighbours held in the range: past an end the gap is
        // flat, and the search would settle there.
        const double lo = std::max(a, a + (at - 1) * step), hi = std::min(b, a + (at + 1) * step);
        best = std::min({best, low, gap(MinimumBetween(lo, hi, gap))});
        // On a closed edge the two ends are one point: a nearest sample at
        // one end has its neighbour across the seam, at the other end.
        if (at == 0) best = std::min(best, gap(MinimumBetween(b - step, b, gap)));
        if (at == kSteps) best = std::min(best, gap(MinimumBetween(a, a + step, gap)));
    }
    return best;
}

// Whether an edge running from a crossing of y's surface at `root` to its
// extreme at `extreme` gets beyond the tolerance off the surface while its
// foot is still on y: an edge through y's surface just inside y's rim,
// whose depth lies past the rim, only grazes the face's edge.
template <class Field, class Eval>
bool ReachesOverFace(InstSetFace& y, const Surface3d& s, double root, double extreme,
                     const Field& f, const Eval& at, double tol) {
    const auto onFace = [&](double t) {
        Point3d p, foot;
        at(t, p);
        if (!SurfaceFoot(s, p, foot)) foot = p;
        return y.ContainsPoint(foot);
    };
    if (onFace(extreme)) return std::abs(f(extreme)) > tol;
    // The last point held by y, by bisection between the root (held) and
    // the extreme (not held); the field only grows in size towards it.
    double in = root, out = extreme;
    for (int it = 0; it < 60; ++it) {
        const double mid = 0.5 * (in + out);
        if (mid == in || mid == out) break;
        (onFace(mid) ? in : out) = mid;
    }
    return std::abs(f(in)) > tol;
}

// Whether an edge of x passes through y's surface inside y, beyond the
// tolerance on both sides: the edge's field sampled, every local extreme
// polished, and a root between two extremes of opposite sides.
bool EdgePierces(InstSetFace& x, InstSetFace& y) {
    constexpr int kSteps = 128;
    const Surface3d* s = y.GetSurface();
    vexil::detail::Field field;
    if (!s || !vexil::detail::SurfaceSignedField(*s, field)) return false;
    const double tol = x.tolerance3d.linear;
    const bool whole = y.record && y.record->boundaryEdges.empty();
    x.BuildEdges();
    for (const auto& e : x.edges) {
        if (!e) continue;
        const double a = e->StartParam(), b = e->EndParam();
        if (!std::isfinite(a) || !std::isfinite(b) || !(b > a)) continue;
        const auto f = [&](double t) {
            Point3d p;
            e->Evaluate(p, std::clamp(t, a, b));
            return field(p);
        };
        // The fields change no faster than the point moves: on a line or an
        // arc the field between two points is bounded by their values and
        // the arc between them (shorter than twice their chord for arcs of
        // a quarter turn or less). Halving where a bound cannot rule it
        // out, an edge that cannot reach beyond the tolerance on both sides
        // is passed at once.
        if (e->GetKind() == CurveLine || e->GetKind() == CurveCircle) {
            struct Piece {
                double t0, t1, f0, f1;
                Point3d p0, p1;
            };
            const auto reaches = [&](double sign) {
                const vexil::detail::Lent<std::vector<Piece>> stackList;
                std::vector<Piece>& stack = *stackList;
                const double quarter = (b - a) / 4;
                for (int i = 0; i < 4; ++i) {
                    Piece q{a + i * quarter, i == 3 ? b : a + (i + 1) * quarter, 0, 0, {}, {}};
                    e->Evaluate(q.p0, q.t0);
                    e->Evaluate(q.p1, q.t1);
                    q.f0 = sign * field(q.p0);
                    q.f1 = sign * field(q.p1);
                    stack.push_back(q);
                }
                for (int budget = 256; !stack.empty();) {
                    const Piece q = stack.back();
                    stack.pop_back();
                    const double chord = std::sqrt(DistanceSquared(q.p0, q.p1));
                    if (0.5 * (q.f0 + q.f1) - chord >= -tol) continue;
                    if (q.f0 < -tol || q.f1 < -tol || --budget <= 0) return true;
                    const double tm = 0.5 * (q.t0 + q.t1);
                    Point3d pm;
                    e->Evaluate(pm, tm);
                    const double fm = sign * field(pm);
                    stack.push_back({q.t0, tm, q.f0, fm, q.p0, pm});
                    stack.push_back({tm, q.t1, fm, q.f1, pm, q.p1});
                }
                return false;
            };
            if (!reaches(1.0) || !reaches(-1.0)) continue;
        }
        const double step = (b - a) / kSteps;
        double g[kSteps + 1];
        for (int i = 0; i <= kSteps; ++i) g[i] = f(a + i * step);
        // The ends and the polished extremes, in order along the edge.
        std::vector<std::pair<double, double>> ext{{a, g[0]}};
        const auto polish = [&](double lo, double hi, double sign) {
            const double t = MinimumBetween(lo, hi, [&](double u) { return sign * f(u); });
            ext.push_back({t, f(t)});
        };
        // An extreme within the first or the last step shows in no sample:
        // the field only rises (or falls) from the end's sample.
        if (g[0] != g[1]) polish(a, a + step, g[0] < g[1] ? 1.0 : -1.0);
        for (int i = 1; i < kSteps; ++i) {
            const bool low = g[i] <= g[i - 1] && g[i] <= g[i + 1];
            const bool high = g[i] >= g[i - 1] && g[i] >= g[i + 1];
            if (!low && !high) continue;
            polish(a + (i - 1) * step, a + (i + 1) * step, low ? 1.0 : -1.0);
        }
        if (g[kSteps] != g[kSteps - 1]) polish(b - step, b, g[kSteps] < g[kSteps - 1] ? 1.0 : -1.0);
        ext.push_back({b, g[kSteps]});
        std::sort(ext.begin(), ext.end());
        for (size_t k = 0; k + 1 < ext.size(); ++k) {
            double lo = ext[k].first, hi = ext[k + 1].first;
            const double flo = ext[k].second, fhi = ext[k + 1].second;
            if (!((flo < -tol && fhi > tol) || (flo > tol && fhi < -tol))) continue;
            // The root between them, by bisection on the sign.
            const double before = lo, after = hi;
            const bool rising = flo < 0.0;
            for (int it = 0; it < 80 && hi - lo > 0.0; ++it) {
                const double mid = 0.5 * (lo + hi);
                if (mid <= lo || mid >= hi) break;
                ((f(mid) < 0.0) == rising ? lo : hi) = mid;
            }
            const double root = 0.5 * (lo + hi);
            if (whole) return true;
            Point3d p, foot;
            e->Evaluate(p, root);
            if (!SurfaceFoot(*s, p, foot)) foot = p;
            // And on both sides far enough that the crossing is no graze:
            // the extremes beyond the tolerance settle it. A crossing on
            // y's own boundary (an edge through y's rim) is the two edges
            // meeting, no crossing of the faces.
            const auto at = [&](double t, Point3d& q) { e->Evaluate(q, std::clamp(t, a, b)); };
            if (y.ContainsPoint(foot) && GapToEdges(y, foot) > tol &&
                ReachesOverFace(y, *s, root, before, f, at, tol) &&
                ReachesOverFace(y, *s, root, after, f, at, tol))
                return true;
        }
    }
    return false;
}

// The closest pair of two edges near (s, t): Gauss-Newton steps on
// e(s) - f(t), each parameter held in its range (a held one is dropped
// from the step). Converges fast where the edges cross or touch, the
// pairs that matter here.
double PolishEdgePair(const Edge3d& e, const Edge3d& f, double s, double t) {
    using vexil::detail::Minus;
    const double s0 = e.StartParam(), s1 = e.EndParam();
    const double t0 = f.StartParam(), t1 = f.EndParam();
    Point3d p, q;
    e.Evaluate(p, s);
    f.Evaluate(q, t);
    double best = std::sqrt(DistanceSquared(p, q));
    for (int it = 0; it < 40 && best > 0.0; ++it) {
        Vector3d de{}, df{};
        e.Derivatives(s, nullptr, &de, nullptr);
        f.Derivatives(t, nullptr, &df, nullptr);
        const Vector3d r = Minus(p, q);
        // Normal equations of min |r + de ds - df dt|.
        const double a = Dot(de, de), b = -Dot(de, df), c = Dot(df, df);
        const double g0 = -Dot(de, r), g1 = Dot(df, r);
        double ds = 0.0, dt = 0.0;
        const double det = a * c - b * b;
        if (det > 1e-14 * a * c) {
            ds = (g0 * c - b * g1) / det;
            dt = (a * g1 - b * g0) / det;
        }
        const auto held = [](double x, double lo, double hi) { return x <= lo || x >= hi; };
        if (!(det > 1e-14 * a * c) || held(s + ds, s0, s1) || held(t + dt, t0, t1)) {
            // One parameter at a time, the other fixed.
            ds = a > 0.0 ? g0 / a : 0.0;
            const double sn = std::clamp(s + ds, s0, s1);
            Point3d pn;
            e.Evaluate(pn, sn);
            const Vector3d rn = Minus(pn, q);
            dt = c > 0.0 ? Dot(df, rn) / c : 0.0;
            ds = sn - s;
        }
        const double sn = std::clamp(s + ds, s0, s1), tn = std::clamp(t + dt, t0, t1);
        Point3d pn, qn;
        e.Evaluate(pn, sn);
        f.Evaluate(qn, tn);
        const double d = std::sqrt(DistanceSquared(pn, qn));
        if (!(d < best)) break;
        best = d;
        s = sn, t = tn, p = pn, q = qn;
    }
    return best;
}

// Whether an edge of x and an edge of y come within the tolerance of each
// other: two faces meeting only edge to edge, or a corner of one on an
// edge of the other. The point then lies on both boundaries, where neither
// face's region test holds it and a sampled curve's interval ends miss
// each other by its chord error.
bool EdgesMeet(InstSetFace& x, InstSetFace& y) {
    constexpr int kSteps = 48;
    constexpr int kPolishes = 8;
    const double tol = x.tolerance3d.linear;
    x.BuildEdges();
    y.BuildEdges();
    struct Samples {
        const Edge3d* edge;
        std::vector<double> t;
        std::vector<Point3d> p;
        double reach;  // no point of the edge is farther from the samples
        Box3d box;
    };
    const auto sample = [](const Edge3d& e, Samples& out) {
        const double a = e.StartParam(), b = e.EndParam();
        if (!std::isfinite(a) || !std::isfinite(b) || !(b >= a)) return false;
        out.edge = &e;
        out.reach = 0.0;
        for (int i = 0; i <= kSteps; ++i) {
            const double t = i == kSteps ? b : a + (b - a) * i / kSteps;
            Point3d p;
            e.Evaluate(p, t);
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
            if (i > 0) out.reach = std::max(out.reach, std::sqrt(DistanceSquared(p, out.p.back())));
            out.t.push_back(t);
            out.p.push_back(p);
            out.box.Extend(p);
        }
        // Half a chord, with room for the arc's bulge over a step.
        out.reach *= 0.55;
        return true;
    };
    std::vector<Samples> xs, ys;
    for (const auto& e : x.edges)
        if (e && !sample(*e, xs.emplace_back())) xs.pop_back();
    for (const auto& e : y.edges)
        if (e && !sample(*e, ys.emplace_back())) ys.pop_back();
    for (const Samples& a : xs)
        for (const Samples& b : ys) {
            const double near = a.reach + b.reach + tol;
            if (a.box.xmin - near > b.box.xmax || b.box.xmin - near > a.box.xmax ||
                a.box.ymin - near > b.box.ymax || b.box.ymin - near > a.box.ymax ||
                a.box.zmin - near > b.box.zmax || b.box.zmin - near > a.box.zmax)
                continue;
            const int n = kSteps + 1;
            std::vector<double> d(size_t(n * n));
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j)
                    d[size_t(i * n + j)] =
                        std::sqrt(DistanceSquared(a.p[size_t(i)], b.p[size_t(j)]));
            // Every pair closer than the tolerance lies within the reaches
            // of a sample pair; the grid's local minima there are polished.
            std::vector<std::pair<double, int>> starts;
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    const double v = d[size_t(i * n + j)];
                    if (v <= tol) return true;
                    if (v > near) continue;
                    bool low = true;
                    for (int di = -1; di <= 1 && low; ++di)
                        for (int dj = -1; dj <= 1 && low; ++dj) {
                            const int k = i + di, l = j + dj;
                            if ((di || dj) && k >= 0 && k < n && l >= 0 && l < n)
                                low = v <= d[size_t(k * n + l)];
                        }
                    if (low) starts.push_back({v, i * n + j});
                }
            std::sort(starts.begin(), starts.end());
            if (starts.size() > size_t(kPolishes)) starts.resize(size_t(kPolishes));
            for (const auto& [v, k] : starts)
                if (PolishEdgePair(*a.edge, *b.edge, a.t[size_t(k / n)], b.t[size_t(k % n)]) <= tol)
                    return true;
        }
    return false;
}

}  // namespace

bool EdgePiercesTorusPair(InstSetFace& a, InstSetFace& b) {
    const Surface3d* sa = a.GetSurface();
    const Surface3d* sb = b.GetSurface();
    if (!sa || !sb) return false;
    if (sa->GetType() != SurfaceTorus && sb->GetType() != SurfaceTorus) return false;
    if (EdgePierces(a, b) || EdgePierces(b, a)) return true;
    // With touching reported, faces that meet only on their edges touch.
    return (a.meshTouching || b.meshTouching) && EdgesMeet(a, b);
}

bool TorusFace::IsOnBoundary(const Point3d& p) {
    return !record->boundaryEdges.empty() && GapToEdges(*this, p) <= tolerance3d.linear;
}

namespace vexil::detail {
InstSetFace* MakeTorusFace(Vexil_Face* record, const Transform3d* placement, const OBB* box) {
    return new TorusFace(record, placement, box);
}
}  // namespace vexil::detail
