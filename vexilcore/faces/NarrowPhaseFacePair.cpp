#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "engine/OBBTree.h"
#include "engine/PairFrame.h"
#include "engine/Vexil_Face.h"
#include "engine/Vexil_wrapper.h"
#include "faces/CylinderUnwrap.h"
#include "faces/EdgeContact.h"
#include "faces/FaceBounds.h"
#include "faces/FaceFactory.h"
#include "faces/InstSetFace.h"
#include "faces/PlacedFaceCache.h"
#include "faces/PlaneFace.h"
#include "faces/RegionOverlap2d.h"
#include "faces/SideEvents.h"
#include "faces/TorusFace.h"
#include "geometry/Angles.h"
#include "geometry/BSplineCurve3d.h"
#include "geometry/Circle3d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/Globals.h"
#include "geometry/Hyperbola3d.h"
#include "geometry/Line3d.h"
#include "geometry/Polyline3d.h"
#include "geometry/Surface3d.h"
#include "intersect/QuadricVec.h"
#include "intersect/SurfaceFoot.h"
#include "intersect/SurfaceSurfaceIntersector.h"
#include "intersect/ZeroCurves.h"

namespace {
// A curve that only touches one face's boundary at a point (a vertex of
// that face resting on the other) gives no interval to either face; with
// touching counted such a point in or on the other face is contact.
bool TouchPointOnOther(InstSetFace& l, const std::vector<ParamInterval>& insL, InstSetFace& h,
                       const std::vector<ParamInterval>& insH, Curve3d& curve, Surface3d* ls,
                       Surface3d* hs) {
    if (curve.GetKind() > CurveEllipse) return false;
    EventMap events[2];
    l.CollectEvents(curve, hs, events[0]);
    h.CollectEvents(curve, ls, events[1]);
    const std::vector<ParamInterval>* ins[2] = {&insL, &insH};
    for (int x = 0; x < 2; ++x)
        for (const auto& [t, code] : events[x]) {
            if (code != 2) continue;
            // The tolerance as a parameter step at t (lines and circles
            // have a constant speed).
            Vector3d speed{};
            curve.Derivatives(t, nullptr, &speed, nullptr);
            const double v = std::sqrt(Dot(speed, speed));
            const double slack = v > 0.0 ? l.tolerance3d.linear / v : 0.0;
            for (const ParamInterval& i : *ins[1 - x])
                if (t >= i.lo - slack && t <= i.hi + slack) return true;
            for (const auto& [u, other] : events[1 - x])
                if (other == 2 && std::fabs(u - t) <= slack) return true;
        }
    return false;
}

// The points of the curve at the finite ends of the intervals.
std::vector<Point3d> IntervalEnds(const std::vector<ParamInterval>& list, const Curve3d& curve) {
    std::vector<Point3d> out;
    for (const ParamInterval& i : list)
        for (double t : {i.lo, i.hi}) {
            if (!std::isfinite(t) || std::fabs(t) > 1e300) continue;
            Point3d p;
            curve.Evaluate(p, t);
            out.push_back(p);
        }
    return out;
}

// Inside intervals of the two faces that only meet end to end (an edge of
// one face crossing an edge of the other on the curve) share that point:
// contact when touching counts. Ends are compared in space, which also
// joins the two ends of a closed curve's period.
bool IntervalEndsMeet(const std::vector<ParamInterval>& insL,
                      const std::vector<ParamInterval>& insH, const Curve3d& curve,
                      double tolerance) {
    const std::vector<Point3d> l = IntervalEnds(insL, curve), h = IntervalEnds(insH, curve);
    for (const Point3d& p : l)
        for (const Point3d& q : h)
            if (DistanceSquared(p, q) <= tolerance * tolerance) return true;
    return false;
}

// Length of the curve over the interval: exact for lines and circles, else
// by four chords (below the arc by a relative 1e-2 at most over a quarter
// turn).
double PieceLength(const Curve3d& curve, const ParamInterval& i) {
    if (!std::isfinite(i.lo) || !std::isfinite(i.hi)) return HUGE_VAL;
    // Lines and circles run at a constant speed.
    if (curve.GetKind() == CurveLine) {
        const Vector3d& d = static_cast<const Line3d&>(curve).direction;
        return (i.hi - i.lo) * std::sqrt(Dot(d, d));
    }
    if (curve.GetKind() == CurveCircle)
        return (i.hi - i.lo) * static_cast<const Circle3d&>(curve).radius;
    constexpr int kChords = 4;
    double length = 0.0;
    Point3d p;
    curve.Evaluate(p, i.lo);
    for (int k = 1; k <= kChords; ++k) {
        Point3d q;
        curve.Evaluate(q, i.lo + (i.hi - i.lo) * k / kChords);
        length += std::sqrt(DistanceSquared(p, q));
        p = q;
    }
    return length;
}

// The least overlap of two faces' inside intervals on the curve that the
// test looks at: the lists' own margin on a parameter, and on a curve of
// constant or bounded speed no longer than the tolerance in space (a corner
// a few tolerances into the other part leaves overlaps far shorter than
// that margin on a curve of unit size).
double OverlapMargin(const Curve3d& curve, double tol) {
    constexpr double kListMargin = 1e-8;
    double speed = 0.0;
    if (curve.GetKind() == CurveLine) {
        const Vector3d& d = static_cast<const Line3d&>(curve).direction;
        speed = std::sqrt(Dot(d, d));
    } else if (curve.GetKind() == CurveCircle) {
        speed = static_cast<const Circle3d&>(curve).radius;
    } else if (curve.GetKind() == CurveEllipse) {
        speed = static_cast<const Ellipse3d&>(curve).semiMajor;
    }
    return speed > 0.0 ? std::min(kListMargin, tol / speed) : kListMargin;
}

// How far the sampled curve's chords may pass from the curve: the largest
// distance of a vertex from the chord of its two neighbours (four times a
// segment's sag on a smooth curve, so a safe bound).
double ChordSag(const Polyline3d& poly) {
    const std::vector<Point3d>& p = poly.points;
    double sag = 0.0;
    for (size_t i = 1; i + 1 < p.size(); ++i) {
        using vexil::detail::Minus;
        const Vector3d ac = Minus(p[i + 1], p[i - 1]), ab = Minus(p[i], p[i - 1]);
        const double l2 = Dot(ac, ac);
        if (!(l2 > 0.0)) continue;
        const Vector3d off = Minus(ab, vexil::detail::Times(Dot(ab, ac) / l2, ac));
        sag = std::max(sag, std::sqrt(Dot(off, off)));
    }
    return sag;
}

// The longest overlap, in a curve's parameter, that the face-pair test looks
// at again near it: a hundredth, and on a torus pair's sampled curve also
// two of its segments, since its chords pass a face's boundary by more
// than the tolerance.
double ShortOverlap(const Curve3d& curve, const Surface3d& a, const Surface3d& b) {
    if (curve.GetKind() != CurvePolyline ||
        (a.GetType() != SurfaceTorus && b.GetType() != SurfaceTorus))
        return 0.01;
    const int m = static_cast<const Polyline3d&>(curve).SegmentCount();
    return m > 0 ? std::max(0.01, 2.0 / m) : 0.01;
}

double NearestOnBoundary(InstSetFace& f, const Point3d& q, double reach, Point3d& nearest);

// Whether a boundary edge of x comes within tolerance of y's surface at a
// point inside y: an edge resting on the other face, tangent to it or
// ending on it. The intersection curve then only grazes x's boundary, and
// a sampled curve passes it by its chord error, so the classification
// sees no contact; the edge is searched directly instead. A cap's rim drawn
// by chords of a band's profile is searched on the profile: the chords
// stray from it by more than the tolerance.
bool EdgeRestsOnFace(InstSetFace& x, InstSetFace& y) {
    constexpr int kSteps = 64;
    const Surface3d* s = y.GetSurface();
    if (!s) return false;
    const double tol = x.tolerance3d.linear;
    x.BuildEdges();
    auto* cap = dynamic_cast<PlaneFace*>(&x);
    for (size_t k = 0; k < x.edges.size(); ++k) {
        const auto& e = x.edges[k];
        if (!e) continue;
        const Curve3d* rim = cap ? cap->ClosedExactRim(k) : nullptr;
        const auto* spline = rim && rim->GetKind() == CurveBSpline
                                 ? static_cast<const BSplineCurve3d*>(rim)
                                 : nullptr;
        const double a = spline ? spline->rangeStart : e->StartParam();
        const double b = spline ? spline->rangeEnd : e->EndParam();
        if (!std::isfinite(a) || !std::isfinite(b) || !(b > a)) continue;
        const auto gap = [&](double t, Point3d* foot) {
            Point3d p, f;
            if (spline)
                spline->Evaluate(p, std::clamp(t, a, b));
            else
                e->Evaluate(p, std::clamp(t, a, b));
            if (!SurfaceFoot(*s, p, f)) return HUGE_VAL;
            if (foot) *foot = f;
            return std::sqrt(DistanceSquared(p, f));
        };
        double g[kSteps + 1];
        const double step = (b - a) / kSteps;
        for (int i = 0; i <= kSteps; ++i) g[i] = gap(a + i * step, nullptr);
        for (int i = 0; i <= kSteps; ++i) {
            if ((i > 0 && !(g[i] < g[i - 1])) || (i < kSteps && !(g[i] <= g[i + 1]))) continue;
            // Between the neighbours held in the range: past an end the gap
            // is flat, and the search would settle there.
            const double t =
                MinimumBetween(std::max(a, a + (i - 1) * step), std::min(b, a + (i + 1) * step),
                               [&gap](double u) { return gap(u, nullptr); });
            Point3d foot;
            // A foot on y's boundary is an edge meeting an edge: within the
            // tolerance of y's face, which its own test may leave out.
            Point3d near;
            if (gap(t, &foot) <= tol &&
                (y.ContainsPoint(foot) || NearestOnBoundary(y, foot, tol, near) <= tol))
                return true;
        }
    }
    return false;
}

// A sampled curve with points of the true curve put in near the edges of
// both faces, for both to classify. Each face refines only near its own
// edges, so where the two faces' edges pass close to each other an end
// found on one face's refined curve meets an end found on the other's
// chord: they differ by the chord's error, far more than the tolerance, and
// a clear gap reads as an overlap. params receives, for each vertex of the
// result, its parameter on poly; null when nothing was put in.
std::unique_ptr<Polyline3d> RefineForBoth(const Polyline3d& poly, InstSetFace& l, InstSetFace& h,
                                          std::vector<double>& params) {
    const Surface3d* ls = l.GetSurface();
    const Surface3d* hs = h.GetSurface();
    if (!ls || !hs) return nullptr;
    l.BuildEdges();
    h.BuildEdges();
    auto fine = std::make_unique<Polyline3d>();
    if (!vexil::detail::RefineNearEdges(poly, *ls, hs, l.edges, l.tolerance3d.linear, *fine,
                                        params, &h.edges))
        return nullptr;
    return fine;
}

// The parameters of params, one per vertex of before, carried to after,
// which holds before's vertices in order with others put between them: a
// vertex put in takes its share of the chord lengths between its two
// neighbours of before.
void FollowInsertedPoints(const std::vector<Point3d>& before, const Polyline3d& after,
                          std::vector<double>& params) {
    const std::vector<Point3d>& p = after.points;
    std::vector<double> out;
    out.reserve(p.size() + 1);
    size_t j = 0;  // the next vertex of before to meet in after
    size_t run = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const bool old = j < before.size() && p[i].x == before[j].x && p[i].y == before[j].y &&
                         p[i].z == before[j].z;
        if (!old) {
            ++run;
            continue;
        }
        if (run > 0 && j > 0) {
            // The run between before[j - 1] and before[j], by chord length.
            std::vector<double> at(run + 1, 0.0);
            for (size_t k = 0; k < run; ++k)
                at[k + 1] = at[k] + std::sqrt(DistanceSquared(p[i - run + k - 1], p[i - run + k]));
            const double total = at[run] + std::sqrt(DistanceSquared(p[i - 1], p[i]));
            for (size_t k = 0; k < run; ++k) {
                const double w = total > 0.0 ? at[k + 1] / total : 0.0;
                out.push_back(params[j - 1] + w * (params[j] - params[j - 1]));
            }
        }
        run = 0;
        out.push_back(params[j]);
        ++j;
    }
    // Points put in after the last vertex of before close a closed curve.
    if (run > 0 && j == before.size() && after.closed && params.size() > before.size()) {
        const size_t i = p.size();
        std::vector<double> at(run + 1, 0.0);
        for (size_t k = 0; k < run; ++k)
            at[k + 1] = at[k] + std::sqrt(DistanceSquared(p[i - run + k - 1], p[i - run + k]));
        const double total = at[run] + std::sqrt(DistanceSquared(p[i - 1], p[0]));
        for (size_t k = 0; k < run; ++k) {
            const double w = total > 0.0 ? at[k + 1] / total : 0.0;
            out.push_back(params[j - 1] + w * (params[j] - params[j - 1]));
        }
        run = 0;
    }
    if (j != before.size() || run > 0) return;  // not a refinement of before: left as it was
    for (size_t k = before.size(); k < params.size(); ++k) out.push_back(params[k]);
    params = std::move(out);
}

// How deep an overlap piece takes the two faces into each other's solid.
// A crossing whose depth stays below the tolerance only touches, however
// long it is: two surfaces meeting at a small angle, or a rim grazing the
// other surface, overlap along a piece far longer than it is deep (the
// rounding of placements far from the origin makes such pieces of exact
// touches). Each face walks from points of the piece across it, on its own
// surface, into the other part's solid; the walk ends where it is deeper
// there than the tolerance, where it leaves the face, or where it comes back
// out of the other solid.
enum class Reach {
    kNone,       // the face does not enter the other solid here
    kReturns,    // comes back out of it shallower than the tolerance
    kBounded,    // its boundary ends it shallower than the tolerance
    kDeep,       // deeper than the tolerance
    kUnsettled,  // the tools cannot tell: the length rule decides
};

// Where a part's solid lies beside one of its faces: depth(q) is the
// distance of q from the face's surface, positive on the solid's side.
struct SolidSide {
    vexil::detail::Field field;
    double sign = 0.0;
    InstSetFace* face = nullptr;  // whose surface the field is
    double Depth(const Point3d& q) const { return sign * field(q); }
};

// The five analytic face kinds, each with its signed field, its nearest
// points and its own point-in-face test; other kinds keep the length rule.
bool HasDepthTools(InstSetFace& f) {
    const int kind = f.record->GetSurfaceType();
    return kind >= SurfacePlane && kind <= SurfaceTorus && f.GetSurface() &&
           f.GetSurface()->GetType() == kind;
}

// The solid of f's part beside f's surface near p: from the surface normal
// and the face's sense (an open shell has no solid).
bool SolidBeside(InstSetFace& f, const Point3d& p, double tol, SolidSide& out) {
    const Surface3d* s = f.GetSurface();
    if (!s || f.record->openBoundary || !vexil::detail::SurfaceSignedField(*s, out.field))
        return false;
    const int sense = f.record->GetSense();
    if (sense != 1 && sense != 2) return false;
    Point3d foot;
    Vector3d n;
    if (!SurfaceFoot(*s, p, foot) || !s->NormalAt(foot, n)) return false;
    // A step outwards, well within any curvature of the parts the tolerance
    // is meant for, tells the field's sign outside.
    const double h = (sense == 2 ? -64.0 : 64.0) * tol;
    const double outside = out.field({foot.x + h * n.x, foot.y + h * n.y, foot.z + h * n.z});
    if (!(std::fabs(outside) > 0.5 * std::fabs(h))) return false;
    out.sign = outside > 0.0 ? -1.0 : 1.0;
    out.face = &f;
    return true;
}

// Within this many tolerances of its boundary a point is not taken for the
// face's own by the depth rule; the depth, in tolerances, at which a walk
// that got deeper than the tolerance must still be on its face.
constexpr double kBoundaryBand = 1.0;
constexpr double kHeldLevel = 0.75;

// Hands consider the nearest parameter of each stretch of the curve on
// [lo, hi] whose chord could bring it within reach of q (the curve's point t
// by at, its distance from q by gap).
template <class At, class Gap, class Consider>
void SearchWithinReach(const At& at, const Gap& gap, double lo, double hi, const Point3d& q,
                       double reach, const Consider& consider) {
    constexpr int kSteps = 32;
    const double step = (hi - lo) / kSteps;
    Point3d x0;
    at(lo, x0);
    for (int i = 0; i < kSteps; ++i) {
        Point3d x1;
        at(lo + (i + 1) * step, x1);
        const double chord = std::sqrt(DistanceSquared(x0, x1));
        const double near =
            std::min(std::sqrt(DistanceSquared(q, x0)), std::sqrt(DistanceSquared(q, x1)));
        if (near - chord <= reach)
            consider(MinimumBetween(lo + i * step, lo + (i + 1) * step, gap));
        x0 = x1;
    }
}

// The nearest point to q of the edge's curve between its ends, and its
// distance: the curve's own nearest parameter for the kinds that have one,
// else the least of a sampling refined by a golden-section search where it
// may come within reach.
double NearestOnEdge(const Edge3d& e, const Point3d& q, double reach, Point3d& nearest) {
    const double a = e.StartParam(), b = e.EndParam();
    if (!std::isfinite(a) || !std::isfinite(b)) return HUGE_VAL;
    const Curve3d& c = e.GetCurve();
    const double lo = std::min(a, b), hi = std::max(a, b);
    const auto gap = [&](double t) {
        Point3d x;
        e.Evaluate(x, std::clamp(t, lo, hi));
        return std::sqrt(DistanceSquared(q, x));
    };
    double best = HUGE_VAL, at = lo;
    const auto consider = [&](double t) {
        const double g = gap(t);
        if (g < best) best = g, at = t;
    };
    consider(lo);
    consider(hi);
    const int kind = c.GetKind();
    if (kind == CurveLine) {
        consider(c.ParamOfPoint(q));
    } else if (kind == CurveCircle || kind == CurveEllipse) {
        // The angle by both axes (an arc cosine loses it near the ends of
        // the x axis), then the nearest point beside it.
        const auto& round = static_cast<const Round3d&>(c);
        const Vector3d w = vexil::detail::Minus(q, round.centre);
        const double rx = kind == CurveCircle ? static_cast<const Circle3d&>(c).radius
                                              : static_cast<const Ellipse3d&>(c).semiMajor;
        const double ry = kind == CurveCircle ? rx : static_cast<const Ellipse3d&>(c).semiMinor;
        constexpr double kBeside = 0.01;
        double t = std::atan2(Dot(w, round.yAxis) * rx, Dot(w, round.xAxis) * ry);
        t = MinimumBetween(t - kBeside, t + kBeside, [&](double u) {
            Point3d x;
            c.Evaluate(x, u);
            return DistanceSquared(q, x);
        });
        t -= vexil::detail::kTwoPi * std::floor((t - lo) / vexil::detail::kTwoPi);
        consider(t);
    } else if (kind == CurvePolyline) {
        const auto& poly = static_cast<const Polyline3d&>(c);
        consider(poly.ParamOfPoint(q));
    } else {
        SearchWithinReach([&e](double t, Point3d& x) { e.Evaluate(x, t); }, gap, lo, hi, q, reach,
                          consider);
    }
    e.Evaluate(nearest, std::clamp(at, lo, hi));
    return best;
}

// The nearest point to q of a cap's exact rim and its distance, as for an
// edge of a kind without a nearest parameter of its own.
double NearestOnRim(const BSplineCurve3d& rim, const Point3d& q, double reach, Point3d& nearest) {
    const double lo = rim.rangeStart, hi = rim.rangeEnd;
    const auto gap = [&](double t) {
        Point3d x;
        rim.Evaluate(x, std::clamp(t, lo, hi));
        return std::sqrt(DistanceSquared(q, x));
    };
    double best = HUGE_VAL, at = lo;
    SearchWithinReach([&rim](double t, Point3d& x) { rim.Evaluate(x, t); }, gap, lo, hi, q, reach,
                      [&](double t) {
                          const double g = gap(t);
                          if (g < best) best = g, at = t;
                      });
    rim.Evaluate(nearest, std::clamp(at, lo, hi));
    return best;
}

// The distance of q from f's boundary (infinite for a face without one)
// and its nearest point there, looked for within reach.
double NearestOnBoundary(InstSetFace& f, const Point3d& q, double reach, Point3d& nearest) {
    f.BuildEdges();
    // A cap's rim drawn by chords of a band's profile is measured on the
    // profile: the chords stray from it by more than the tolerance.
    auto* cap = dynamic_cast<PlaneFace*>(&f);
    double best = HUGE_VAL;
    for (size_t k = 0; k < f.edges.size(); ++k) {
        const auto& e = f.edges[k];
        if (!e) continue;
        const Curve3d* rim = cap ? cap->ClosedExactRim(k) : nullptr;
        Point3d x;
        const double d = rim && rim->GetKind() == CurveBSpline
                             ? NearestOnRim(static_cast<const BSplineCurve3d&>(*rim), q, reach, x)
                             : NearestOnEdge(*e, q, reach, x);
        if (d < best) best = d, nearest = x;
    }
    return best;
}

// The parameter of edge e nearest to p: the least of a sampling, closed on
// between its neighbours.
double NearestParamOnEdge(const Edge3d& e, const Point3d& p) {
    constexpr int kSamples = 64;
    const double lo = std::min(e.StartParam(), e.EndParam());
    const double hi = std::max(e.StartParam(), e.EndParam());
    const double step = (hi - lo) / kSamples;
    const auto gap = [&](double t) {
        Point3d x;
        e.Evaluate(x, std::clamp(t, lo, hi));
        return DistanceSquared(p, x);
    };
    int best = 0;
    double least = HUGE_VAL;
    for (int i = 0; i <= kSamples; ++i) {
        const double g = gap(lo + i * step);
        if (g < least) least = g, best = i;
    }
    return MinimumBetween(std::max(lo, lo + (best - 1) * step),
                          std::min(hi, lo + (best + 1) * step), gap);
}

// Within this many tolerances of each other, the ends of the two faces'
// inside stretches of an intersection curve may stand for rims that come
// closer still: rims crossing the curve at a shallow angle meet it apart
// although they touch each other.
constexpr double kRimEndsReach = 64.0;

// With touching counted: whether a rim of l and a rim of h come within the
// tolerance of each other next to ends of their inside stretches that lie
// close together (the nearest pair of the two rims, searched along l's rim
// about the end).
bool RimsMeetNearEnds(InstSetFace& l, const std::vector<ParamInterval>& insL, InstSetFace& h,
                      const std::vector<ParamInterval>& insH, const Curve3d& curve,
                      double tol) {
    if (insL.empty() || insH.empty()) return false;
    const double reach = kRimEndsReach * tol;
    const std::vector<Point3d> el = IntervalEnds(insL, curve), eh = IntervalEnds(insH, curve);
    l.BuildEdges();
    h.BuildEdges();
    for (const Point3d& p : el)
        for (const Point3d& q : eh) {
            if (DistanceSquared(p, q) > reach * reach) continue;
            for (const auto& a : l.edges) {
                Point3d x;
                if (!a || NearestOnEdge(*a, p, reach, x) > reach) continue;
                for (const auto& b : h.edges) {
                    if (!b || NearestOnEdge(*b, q, reach, x) > reach) continue;
                    const double s0 = NearestParamOnEdge(*a, p);
                    Vector3d speed{};
                    a->Derivatives(s0, nullptr, &speed, nullptr);
                    const double v = std::sqrt(Dot(speed, speed));
                    if (!(v > 0.0)) continue;
                    const double lo = std::min(a->StartParam(), a->EndParam());
                    const double hi = std::max(a->StartParam(), a->EndParam());
                    const double w = 2.0 * reach / v;
                    const auto gap = [&](double s) {
                        Point3d on, y;
                        a->Evaluate(on, std::clamp(s, lo, hi));
                        return NearestOnEdge(*b, on, reach, y);
                    };
                    const double s =
                        MinimumBetween(std::max(lo, s0 - w), std::min(hi, s0 + w), gap);
                    if (gap(s) <= tol) return true;
                }
            }
        }
    return false;
}

// Whether q, a point of f's surface, lies on f farther than band from its
// boundary. A face's own test may leave out points within a few tolerances
// of its boundary, or take in points just past it: there the side of the
// boundary is asked a few tolerances farther away from it.
bool HeldOffBoundary(InstSetFace& f, const Point3d& q, double band) {
    constexpr double kUnsure = 3.0;  // the test's own margin, in bands at most
    Point3d e;
    const double delta = NearestOnBoundary(f, q, kUnsure * band, e);
    if (delta <= band) return false;
    if (f.ContainsPoint(q)) return true;
    if (delta > kUnsure * band) return false;
    const double k = kUnsure * band / delta;
    Point3d away;
    if (!SurfaceFoot(*f.GetSurface(),
                     {q.x + k * (q.x - e.x), q.y + k * (q.y - e.y), q.z + k * (q.z - e.z)}, away))
        return false;
    return f.ContainsPoint(away);
}

// Whether the other face holds the foot of a point below its surface. The
// field is that face's surface: past the face's boundary the depth is none in
// the other part's solid (its other faces bound that, and are paired with f
// themselves). A foot that the face's own test leaves out, within the band
// of its boundary, is not told.
enum class Held { kYes, kNo, kUntold };
Held HeldByOther(const SolidSide& other, const Point3d& q, double tol) {
    Point3d foot, e;
    if (!other.face || !SurfaceFoot(*other.face->GetSurface(), q, foot) ||
        other.face->ContainsPoint(foot))
        return Held::kYes;
    return NearestOnBoundary(*other.face, foot, 3.0 * kBoundaryBand * tol, e) >
                   kBoundaryBand * tol
               ? Held::kNo
               : Held::kUntold;
}

// The walk on f from start along the unit tangent dir into other's solid,
// in steps doubling from a quarter of the tolerance.
Reach WalkInto(InstSetFace& f, const SolidSide& other, const Point3d& start, const Vector3d& dir,
               double tol) {
    const Surface3d& s = *f.GetSurface();
    const auto at = [&](double d, Point3d& q) {
        return SurfaceFoot(s, {start.x + d * dir.x, start.y + d * dir.y, start.z + d * dir.z}, q);
    };
    // Next to the other face's rim its part's solid is the wedge between
    // that face and the face across the rim, thinner than the surface's own
    // depth says (a face resting on a rim edge does not enter it).
    const auto depthOf = [&](const Point3d& q) {
        const double depth = other.Depth(q);
        if (!(depth > kHeldLevel * tol) || !other.face) return depth;
        const double wedge = DepthInSolid(*other.face, q);
        return wedge == -HUGE_VAL ? depth : std::min(depth, wedge);
    };
    constexpr int kSteps = 64;
    bool entered = false, pending = false;
    double last = 0.0, below = 0.0;
    Point3d lastPoint = start;
    for (int k = 0; k < kSteps; ++k) {
        const double d = std::ldexp(0.25 * tol, k);
        Point3d q;
        if (!at(d, q)) return Reach::kUnsettled;
        // The nearest points stop moving where the surface turns away from
        // the walk's line (past a quarter of a sphere).
        if (std::sqrt(DistanceSquared(q, lastPoint)) < 0.1 * (d - last)) return Reach::kUnsettled;
        const double depth = depthOf(q);
        if (depth > tol && pending) {
            // Past the first deep point, whose foot on the other face was
            // too near that face's boundary to tell: the walk goes on until
            // it is clear on which side of that boundary it dives.
            if (!HeldOffBoundary(f, q, kBoundaryBand * tol)) return Reach::kBounded;
            const Held held = HeldByOther(other, q, tol);
            if (held == Held::kYes) return Reach::kDeep;
            if (held == Held::kNo) return Reach::kBounded;
        } else if (depth > tol) {
            // Deeper than the tolerance here: it counts when the face holds
            // the point where the walk first gets kHeldLevel deep, farther
            // than the band from its boundary (faces count points within
            // about a tolerance of their boundary as theirs, or not, by their
            // kind). A face bounded there is then taken as deep from between
            // 3/4 and 7/4 of the tolerance on, by the angle of the surfaces.
            double lo = below, hi = d;
            for (int i = 0; i < 8; ++i) {
                const double mid = 0.5 * (lo + hi);
                Point3d m;
                if (!at(mid, m)) return Reach::kUnsettled;
                (depthOf(m) >= kHeldLevel * tol ? hi : lo) = mid;
            }
            Point3d h;
            if (!at(hi, h)) return Reach::kUnsettled;
            if (!HeldOffBoundary(f, h, kBoundaryBand * tol)) return Reach::kBounded;
            const Held held = HeldByOther(other, h, tol);
            if (held == Held::kYes) return Reach::kDeep;
            if (held == Held::kNo) return Reach::kBounded;
            pending = true;
        }
        if (depth < kHeldLevel * tol) below = d;
        if (depth > 0.0) {
            entered = true;
        } else if (entered) {
            return Reach::kReturns;
        } else if (depth < -tol) {
            return Reach::kNone;
        }
        last = d;
        lastPoint = q;
    }
    return Reach::kUnsettled;
}

// p moved onto both surfaces by Newton steps along their normals at the
// nearest points; false where it does not settle well within the tolerance
// (surfaces too near tangency there).
bool OntoBoth(const Surface3d& a, const Surface3d& b, Point3d& p, double tol) {
    constexpr int kSteps = 12;
    for (int k = 0; k < kSteps; ++k) {
        Point3d fa, fb;
        Vector3d na, nb;
        if (!SurfaceFoot(a, p, fa) || !SurfaceFoot(b, p, fb) || !a.NormalAt(fa, na) ||
            !b.NormalAt(fb, nb))
            return false;
        const Vector3d ra = vexil::detail::Minus(fa, p), rb = vexil::detail::Minus(fb, p);
        if (Dot(ra, ra) <= 1e-6 * tol * tol && Dot(rb, rb) <= 1e-6 * tol * tol) return true;
        const double ea = Dot(na, ra), eb = Dot(nb, rb), c = Dot(na, nb);
        const double det = 1.0 - c * c;
        if (!(det > 1e-12)) return false;
        const double alpha = (ea - c * eb) / det, beta = (eb - c * ea) / det;
        p = {p.x + alpha * na.x + beta * nb.x, p.y + alpha * na.y + beta * nb.y,
             p.z + alpha * na.z + beta * nb.z};
    }
    Point3d fa, fb;
    return SurfaceFoot(a, p, fa) && SurfaceFoot(b, p, fb) &&
           DistanceSquared(fa, p) <= 1e-2 * tol * tol && DistanceSquared(fb, p) <= 1e-2 * tol * tol;
}

// Points of an overlap piece put on both surfaces, with the curve's unit
// tangent there, made when first asked for: the middle one first, then
// towards the ends (a sampled curve's chords stray from the surfaces, its
// vertices do not: a vertex is taken where the piece holds one).
class PieceSamples {
public:
    static constexpr int kCount = 5;
    PieceSamples(const Curve3d& curve, const ParamInterval& piece, const Surface3d& a,
                 const Surface3d& b, double tol)
        : curve_(curve), piece_(piece), a_(a), b_(b), tol_(tol) {}
    bool Get(int k, Point3d& p, Vector3d& tangent) {
        if (state_[k] == 0) {
            static constexpr int kOrder[kCount] = {3, 1, 5, 2, 4};
            double t = piece_.lo + (piece_.hi - piece_.lo) * kOrder[k] / (kCount + 1);
            if (curve_.GetKind() == CurvePolyline) {
                const int m = static_cast<const Polyline3d&>(curve_).SegmentCount();
                const double v = m > 0 ? std::round(t * m) / m : t;
                if (v > piece_.lo && v < piece_.hi) t = v;
            }
            curve_.Evaluate(points_[k], t);
            // The tangent of a loop smaller than the tolerance (a slender
            // tip's) is as short as its radius, below Normalize's floor: it
            // is made unit by its own length.
            Vector3d& d = tangents_[k];
            bool ok = curve_.Derivatives(t, nullptr, &d, nullptr);
            const double speed = ok ? Length(d) : 0.0;
            ok = speed > 0.0 && std::isfinite(speed);
            if (ok) d = vexil::detail::Times(1.0 / speed, d);
            ok = ok && OntoBoth(a_, b_, points_[k], tol_);
            state_[k] = ok ? 1 : 2;
        }
        p = points_[k];
        tangent = tangents_[k];
        return state_[k] == 1;
    }

private:
    const Curve3d& curve_;
    ParamInterval piece_;
    const Surface3d& a_;
    const Surface3d& b_;
    double tol_;
    int state_[kCount] = {};
    Point3d points_[kCount];
    Vector3d tangents_[kCount];
};

// The deepest reach of f into other's solid from the sampled points of the
// piece: deep at any point, else bounded at any, else returning. A walk
// ended by the boundary from a point that the face's own test does not
// hold, far from that boundary, leaves it unsettled (the classification
// and the test disagree there).
Reach FaceReach(InstSetFace& f, const SolidSide& other, PieceSamples& samples, double tol) {
    constexpr double kFar = 3.0;  // in bands
    Reach worst = Reach::kNone;
    for (int k = 0; k < PieceSamples::kCount; ++k) {
        Point3d q, p;
        Vector3d t, n, u;
        if (!samples.Get(k, q, t)) return Reach::kUnsettled;
        if (!SurfaceFoot(*f.GetSurface(), q, p) || !f.GetSurface()->NormalAt(p, n))
            return Reach::kUnsettled;
        Cross(n, t, u);
        if (Normalize(u) == 0.0) return Reach::kUnsettled;
        for (double side : {1.0, -1.0}) {
            const Reach r = WalkInto(f, other, p, vexil::detail::Times(side, u), tol);
            if (r == Reach::kBounded) {
                Point3d e;
                if (!f.ContainsPoint(p) &&
                    NearestOnBoundary(f, p, kFar * kBoundaryBand * tol, e) >
                        kFar * kBoundaryBand * tol)
                    return Reach::kUnsettled;
            }
            if (r == Reach::kDeep || r == Reach::kUnsettled) return r;
            worst = std::max(worst, r);
        }
    }
    return worst;
}

// Whether the open face f passes through the surface of other along the
// piece: deep where, from one of the piece's points, its walks across the
// curve get farther than the tolerance from that surface on both sides,
// held off its boundary; bounded where its boundary ends a walk short of
// that (a rim of f resting on other).
Reach SheetThrough(InstSetFace& f, InstSetFace& other, PieceSamples& samples, double tol) {
    SolidSide sides[2];
    if (!vexil::detail::SurfaceSignedField(*other.GetSurface(), sides[0].field))
        return Reach::kUnsettled;
    sides[1].field = sides[0].field;
    sides[0].sign = 1.0;
    sides[1].sign = -1.0;
    Reach worst = Reach::kNone;
    for (int k = 0; k < PieceSamples::kCount; ++k) {
        Point3d q, p;
        Vector3d t, n, u;
        if (!samples.Get(k, q, t)) return Reach::kUnsettled;
        if (!SurfaceFoot(*f.GetSurface(), q, p) || !f.GetSurface()->NormalAt(p, n))
            return Reach::kUnsettled;
        Cross(n, t, u);
        if (Normalize(u) == 0.0) return Reach::kUnsettled;
        bool through = true;
        for (double side : {1.0, -1.0}) {
            const Vector3d dir = vexil::detail::Times(side, u);
            Reach r = WalkInto(f, sides[0], p, dir, tol);
            if (r == Reach::kNone) r = WalkInto(f, sides[1], p, dir, tol);
            if (r == Reach::kUnsettled) return r;
            if (r != Reach::kDeep) {
                through = false;
                worst = std::max(worst, r);
            }
        }
        if (through) return Reach::kDeep;
    }
    return worst;
}

enum class Verdict { kShallow, kDeep, kUnsettled };

// Whether a sampled curve's overlap piece, put on both surfaces, lies
// clearly off one of the two faces at every probe: off that face and
// farther than the band from its boundary. Where a face's sampled curve
// crosses its rim at a small angle (two rims meeting at a point of the
// curve), its chords misplace the crossing along the rim by far more than
// the tolerance, and the clipping lends the face a piece of the curve it
// does not hold: that piece is in neither face at once. A probe within the
// band of both boundaries is the point where the rims meet, the touch
// itself, and tells neither way.
bool OffOneFace(InstSetFace& l, InstSetFace& h, const Curve3d& curve, const ParamInterval& piece,
                double tol) {
    constexpr int kProbes = 64;
    constexpr double kClear = 3.0;  // in bands
    const double band = kClear * kBoundaryBand * tol;
    const Surface3d& a = *l.GetSurface();
    const Surface3d& b = *h.GetSurface();
    bool off = false;
    for (int k = 0; k <= kProbes; ++k) {
        Point3d q, e;
        curve.Evaluate(q, piece.lo + (piece.hi - piece.lo) * k / kProbes);
        if (!OntoBoth(a, b, q, tol)) return false;
        const double toL = NearestOnBoundary(l, q, band, e);
        const double toH = NearestOnBoundary(h, q, band, e);
        const bool offL = !l.ContainsPoint(q) && toL > band;
        const bool offH = !h.ContainsPoint(q) && toH > band;
        if (!offL && !offH && (toL > band || toH > band)) return false;
        off = off || offL || offH;
    }
    return off;
}

// Whether a sampled curve's overlap piece is two faces' runs past their
// boundaries meeting: its chords stray from the surfaces, so each face's
// clipping may run on past where the curve leaves the face, and two such
// runs from either side make a piece that, put on both surfaces, lies in
// one face at one end and in the other at the other, in both nowhere (a
// touch where two rims meet).
bool RunsPastRimsMeet(InstSetFace& l, InstSetFace& h, const Curve3d& curve,
                      const ParamInterval& piece, double tol) {
    constexpr int kProbes = 64;
    const Surface3d& a = *l.GetSurface();
    const Surface3d& b = *h.GetSurface();
    bool inL = false, inH = false;
    for (int k = 1; k < kProbes; ++k) {
        Point3d q;
        curve.Evaluate(q, piece.lo + (piece.hi - piece.lo) * k / kProbes);
        if (!OntoBoth(a, b, q, tol)) return false;
        const bool heldL = l.ContainsPoint(q), heldH = h.ContainsPoint(q);
        if (heldL && heldH) return false;
        inL = inL || heldL;
        inH = inH || heldH;
    }
    return inL && inH;
}

// Whether no point of a sampled curve's overlap piece, put on both
// surfaces, lies on both faces farther than the band from both boundaries.
// Each face clips the curve on its own drawing of it (a chord in space, or
// straight in a chart), so where two rims meet on the curve their crossings
// land apart by the drawings' difference over the sine of the angle: both
// faces asked about the same points tell a touch from a crossing.
bool HeldByBothNowhere(InstSetFace& l, InstSetFace& h, const Curve3d& curve,
                       const ParamInterval& piece, double tol) {
    constexpr int kProbes = 64;
    const double band = kBoundaryBand * tol;
    const Surface3d& a = *l.GetSurface();
    const Surface3d& b = *h.GetSurface();
    for (int k = 0; k <= kProbes; ++k) {
        Point3d q, e;
        curve.Evaluate(q, piece.lo + (piece.hi - piece.lo) * k / kProbes);
        if (!OntoBoth(a, b, q, tol)) return false;
        if (l.ContainsPoint(q) && h.ContainsPoint(q) && NearestOnBoundary(l, q, band, e) > band &&
            NearestOnBoundary(h, q, band, e) > band)
            return false;
    }
    return true;
}

// Whether the overlap o on the curve is a crossing by its depth: deep when
// a piece takes one face deeper than the tolerance into the other's solid
// and neither face's boundary ends it shallower; shallow when every piece
// is; unsettled for faces without the means to tell (other kinds, open
// shells, unknown senses) and pieces without finite ends.
Verdict OverlapDepth(InstSetFace& l, InstSetFace& h, const Curve3d& curve,
                     const std::vector<ParamInterval>& o) {
    if (!HasDepthTools(l) || !HasDepthTools(h)) return Verdict::kUnsettled;
    const double tol = l.tolerance3d.linear;
    bool unsettled = false;
    for (const ParamInterval& i : o) {
        if (!std::isfinite(i.lo) || !std::isfinite(i.hi) || !(i.hi > i.lo)) {
            unsettled = true;
            continue;
        }
        PieceSamples samples(curve, i, *l.GetSurface(), *h.GetSurface(), tol);
        Point3d mid;
        Vector3d t;
        SolidSide intoL, intoH;
        if (!samples.Get(0, mid, t)) {
            unsettled = true;
            continue;
        }
        const bool solidL = SolidBeside(l, mid, tol, intoL);
        const bool solidH = SolidBeside(h, mid, tol, intoH);
        if (!solidL || !solidH) {
            // A face of an open shell has no solid: it crosses a solid by
            // its walk into it, and another open face by passing through
            // its surface.
            const bool sheetL = !solidL && l.record->openBoundary;
            const bool sheetH = !solidH && h.record->openBoundary;
            Reach r = Reach::kUnsettled;
            if (sheetL && solidH) {
                r = FaceReach(l, intoH, samples, tol);
            } else if (sheetH && solidL) {
                r = FaceReach(h, intoL, samples, tol);
            } else if (sheetL && sheetH) {
                const Reach a = SheetThrough(l, h, samples, tol);
                const Reach b = a == Reach::kBounded ? a : SheetThrough(h, l, samples, tol);
                r = a == Reach::kBounded || b == Reach::kBounded       ? Reach::kBounded
                    : a == Reach::kUnsettled || b == Reach::kUnsettled ? Reach::kUnsettled
                    : a == Reach::kDeep && b == Reach::kDeep           ? Reach::kDeep
                                                                       : Reach::kNone;
            }
            if (r == Reach::kDeep) return Verdict::kDeep;
            if (r == Reach::kUnsettled &&
                !(curve.GetKind() == CurvePolyline &&
                  (OffOneFace(l, h, curve, i, tol) || HeldByBothNowhere(l, h, curve, i, tol))))
                unsettled = true;
            continue;
        }
        const bool sampled = curve.GetKind() == CurvePolyline;
        const Reach a = FaceReach(l, intoH, samples, tol);
        if (a == Reach::kUnsettled) {
            if (!sampled ||
                !(RunsPastRimsMeet(l, h, curve, i, tol) || OffOneFace(l, h, curve, i, tol) ||
                  HeldByBothNowhere(l, h, curve, i, tol)))
                unsettled = true;
            continue;
        }
        if (a == Reach::kBounded) continue;
        const Reach b = FaceReach(h, intoL, samples, tol);
        if (b == Reach::kUnsettled) {
            if (!sampled ||
                !(RunsPastRimsMeet(l, h, curve, i, tol) || OffOneFace(l, h, curve, i, tol) ||
                  HeldByBothNowhere(l, h, curve, i, tol)))
                unsettled = true;
            continue;
        }
        if (b == Reach::kBounded) continue;
        if (a == Reach::kDeep || b == Reach::kDeep) return Verdict::kDeep;
    }
    return unsettled ? Verdict::kUnsettled : Verdict::kShallow;
}

// A record of a known kind whose surface is missing or unusable gets no
// exact face: its pairs are answered on the records' meshes, through the
// base face of the fallback.
class MeshOnlyFace final : public InstSetFace {
public:
    MeshOnlyFace(Vexil_Face* r, const Transform3d* p) : InstSetFace(r, p, nullptr) {}
    uint8_t IntersectFace(InstSetFace* o, bool, bool, std::vector<Edge3d*>*) override {
        return CollideTriangleTrees(o) ? 1 : 0;
    }
    bool IsCoincident(InstSetFace*, bool*) override { return false; }
    void MapBoundaryTo2d(InstSetFace*, std::vector<std::unique_ptr<Edge2d>>&) override {}
    bool CastAxisRay(const Point3d& o, int d, std::vector<AxisRayHit>& hits) override {
        return CastAxisRayOnTree(o, d, hits);
    }
};

bool MeshFacesCollide(const Vexil_wrapper* engine, Vexil_Face* a, const Transform3d& ta,
                      Vexil_Face* b, const Transform3d& tb) {
    MeshOnlyFace fa(a, &ta), fb(b, &tb);
    fa.meshTouching = engine && engine->ReportsTouching();
    return fa.CollideTriangleTrees(&fb);
}

// The box a face is tested with, in the frame of the pair: the record's own
// box placed there in double, or, for a record without one, the box the
// caller handed over carried from world space into the frame.
const OBB* BoxInPairFrame(const Vexil_Face& record, const Transform3d& placement,
                          const OBB& world, const vexil::detail::RecordFrame& frame,
                          vexil::detail::FrameBox& out) {
    double box[6];
    if (record.BoxInSet(box)) {
        vexil::detail::BoxInFrame(box, placement, out);
        return &out.oriented;
    }
    Transform3d back = frame.toWorld;
    back.Invert();
    Transform3d turn = back;
    turn.s = 1.0;  // the axes stay unit; the half extents take the unit
    OBB& o = out.oriented;
    Point3d c;
    back.ApplyToPoint(c, Point3d{world.center.x, world.center.y, world.center.z});
    o.center = {float(c.x), float(c.y), float(c.z)};
    for (int k = 0; k < 3; ++k) {
        Vector3d a;
        turn.ApplyToVector(a, Vector3d{world.axes[k].x, world.axes[k].y, world.axes[k].z});
        o.axes[k] = {float(a.x), float(a.y), float(a.z)};
    }
    const float unit = float(frame.unit);
    o.halfExtents = {world.halfExtents.x * unit, world.halfExtents.y * unit,
                     world.halfExtents.z * unit};
    return &out.oriented;
}

// A torus pair of analytic faces clearly apart needs none of the torus
// grids, nor the search for an edge resting on the other face. (Partners
// answered by their meshes keep the meshes' answer.)
bool TorusPairApart(InstSetFace& a, InstSetFace& b) {
    const Surface3d* sa = a.GetSurface();
    const Surface3d* sb = b.GetSurface();
    if (!sa || !sb) return false;
    const int ka = sa->GetType(), kb = sb->GetType();
    return (ka == SurfaceTorus || kb == SurfaceTorus) && ka <= SurfaceTorus &&
           kb <= SurfaceTorus && vexil::detail::FacesApart(a, b);
}

bool HasFaceKind(Vexil_Face* f) {
    const int kind = f->GetSurfaceType();
    return kind >= 1 && kind <= 9;
}
}  // namespace

int Vexil_wrapper::NarrowPhaseFacePair(Vexil_wrapper* engine, Vexil_Face* a, const Transform3d& ta,
                                       Vexil_Face* b, const Transform3d& tb, const OBB& boxA,
                                       const OBB& boxB) {
    // Both faces are placed in a frame that moves with a's instance, with
    // their boxes built there: the test sees the pair as it would at the
    // origin, wherever it stands, and at one size for a tolerance scaled
    // along with the parts.
    vexil::detail::RecordFrame frame;
    frame.Set(ta, tb, engine ? vexil::detail::FrameUnit(engine->faceTolerance.linear) : 1.0);
    // Everything below compares with this engine's tolerance, also the
    // geometry that is handed no tolerance record.
    std::optional<ActiveToleranceScope> scope;
    if (engine) scope.emplace(frame.unit * engine->faceTolerance.linear);
    // Two meshes meet only on their triangles: no exact faces are built (a
    // warm computation over meshes allocates nothing).
    const bool meshes = vexil::detail::IsMeshKind(a->GetSurfaceType()) &&
                        vexil::detail::IsMeshKind(b->GetSurfaceType());
    InstSetFace* fa = nullptr;
    InstSetFace* fb = nullptr;
    const Tolerance pair = engine ? Tolerance{frame.unit * engine->faceTolerance.linear,
                                              frame.unit * engine->faceTolerance.angular}
                                  : InstSetFace::ActiveFaceTolerance();
    if (!meshes) {
        vexil::detail::FrameBox frameA, frameB;
        vexil::detail::PlacedFacePair(
            {a, &frame.first, BoxInPairFrame(*a, frame.first, boxA, frame, frameA)},
            {b, &frame.second, BoxInPairFrame(*b, frame.second, boxB, frame, frameB)},
            pair.linear, fa, fb);
    }
    const bool touching = engine && engine->ReportsTouching();
    int result = 0;
    if (fa && fb) {
        for (InstSetFace* f : {fa, fb}) {
            f->tolerance3d = f->tolerance2d = pair;
            f->meshTouching = touching;
        }
        InstSetFace* lower = fa;
        InstSetFace* higher = fb;
        if (a->GetSurfaceType() > b->GetSurfaceType()) std::swap(lower, higher);
        bool same = false;
        if (lower->IsCoincident(higher, &same)) {
            // Faces of an open shell, or of opposite orientation, on one
            // surface only touch.
            if (!touching && (a->openBoundary || b->openBoundary))
                result = 0;
            else if (!same && !touching)
                result = 0;
            else
                result = lower->CoincidentOverlap(higher, touching) ? 1 : 0;
        } else if (lower->MayIntersect(higher, touching) && !TorusPairApart(*lower, *higher)) {
            result = lower->IntersectGeneral(higher, touching, true, nullptr, nullptr);
            if (result == 0 && touching)
                result = EdgeRestsOnFace(*lower, *higher) || EdgeRestsOnFace(*higher, *lower);
        }
    } else if (HasFaceKind(a) && HasFaceKind(b)) {
        // Two meshes, or a face without a usable surface: the meshes answer.
        result = MeshFacesCollide(engine, a, frame.first, b, frame.second) ? 1 : 0;
    }
    if (engine) {
        engine->faceTestsCompared.fetch_add(1);
        if (result == 1) engine->faceTestsColliding.fetch_add(1);
    }
    return result;
}

// Coplanar triangles of the same facing meet (the volumes behind them
// overlap) between closed shells, or when touching is reported; faces that
// only touch otherwise do not count.
bool InstSetFace::CollideTriangleTrees(InstSetFace* other) {
    const OBBTree* mine = record->GetTriangleTree();
    const OBBTree* theirs = other->record->GetTriangleTree();
    if (!mine || !theirs) return false;
    const bool coplanarMeets =
        meshTouching || other->meshTouching ||
        (!record->openBoundary && !other->record->openBoundary);
    const Transform3d identity;
    return OBBTree::CollidePlaced(mine, placement ? *placement : identity, nullptr, theirs,
                                  other->placement ? *other->placement : identity, nullptr,
                                  nullptr, coplanarMeets);
}

bool InstSetFace::CastAxisRayOnTree(const Point3d& origin, int direction,
                                    std::vector<AxisRayHit>& hits) {
    return OBBTree::CountAxisRayHits(origin, direction, record->GetTriangleTree(), hits) > 0;
}

bool InstSetFace::CoincidentOverlap(InstSetFace* other, bool reportTouching) {
    InstSetFace* m = this;
    InstSetFace* f = other;
    if (other->record->boundaryEdges.size() > record->boundaryEdges.size()) std::swap(m, f);
    // A face without boundary edges covers its whole surface.
    if (m->record->boundaryEdges.empty() || f->record->boundaryEdges.empty()) return true;
    Transform3d toM;
    if (m->placement) {
        toM = *m->placement;
        toM.Invert();
    }
    if (f->placement) toM.Compose(*f->placement);
    std::unique_ptr<InstSetFace> mm(Create(m->record, nullptr, nullptr));
    std::unique_ptr<InstSetFace> ff(Create(f->record, &toM, nullptr));
    if (!mm || !ff) return false;
    // The mapped boundaries meet within the pair's tolerance.
    for (InstSetFace* x : {mm.get(), ff.get()}) {
        x->tolerance3d = tolerance3d;
        x->tolerance2d = tolerance2d;
    }
    if (auto* t = dynamic_cast<TorusFace*>(mm.get()); t && dynamic_cast<TorusFace*>(ff.get()))
        return t->CoincidentRegionsMeet(static_cast<TorusFace&>(*ff), reportTouching);
    std::vector<std::unique_ptr<Edge2d>> l1, l2;
    mm->MapBoundaryTo2d(mm.get(), l1);
    ff->MapBoundaryTo2d(mm.get(), l2);
    std::vector<Edge2d*> r1, r2;
    for (auto& e : l1) r1.push_back(e.get());
    for (auto& e : l2) r2.push_back(e.get());
    return RegionsOverlap2d(r1, r2, reportTouching);
}

bool InstSetFace::BoundaryPolylinesOnOther(InstSetFace* other,
                                           std::vector<std::unique_ptr<Polyline3d>>& out) {
    const auto gather = [&out](InstSetFace* p, InstSetFace* q) {
        p->BuildEdges();
        const Surface3d* s = q->GetSurface();
        if (!s) return;
        for (const auto& e : p->edges) {
            if (!e || e->GetKind() != CurvePolyline) continue;
            const auto& poly = static_cast<const Polyline3d&>(e->GetCurve());
            bool on = true;
            for (const Point3d& v : poly.points) on = on && s->IsPointOn(v);
            if (on) out.push_back(std::make_unique<Polyline3d>(poly));
        }
    };
    gather(this, other);
    gather(other, this);
    return !out.empty();
}

uint8_t InstSetFace::IntersectGeneral(InstSetFace* other, bool rt, bool ec,
                                      std::vector<Edge3d*>* pieces, std::vector<Box3d*>* boxes) {
    InstSetFace* l = this;
    InstSetFace* h = other;
    Surface3d* ls = l->GetSurface();
    Surface3d* hs = h->GetSurface();
    std::unique_ptr<SurfaceSurfaceIntersector> ints;
    if (ls && hs) ints = SurfaceSurfaceIntersector::Create(*ls, *hs, &l->tolerance3d);
    if (!ints) return l->IntersectFace(h, rt, true, pieces);
    if (boxes)
        for (Box3d* b : *boxes) ints->regionBoxes.push_back(b);
    ints->Compute();
    bool any = false;
    const vexil::detail::Lent<std::vector<Box3d>> refined;
    bool refine = false;
    for (size_t k = 0; k < ints->curves.size(); ++k) {
        Curve3d* curve = ints->curves[k].get();
        // The lists are the thread's, kept from curve to curve.
        struct Lists {
            std::vector<ParamInterval> ins[2], bnd[2], o;
            void clear() {
                for (auto* v : {&ins[0], &ins[1], &bnd[0], &bnd[1], &o}) v->clear();
            }
        };
        const vexil::detail::Lent<Lists> lists;
        auto &ins = lists->ins, &bnd = lists->bnd;
        auto& o = lists->o;
        std::unique_ptr<Polyline3d> sampled;
        // The curve refined near both faces' edges, with the inside
        // intervals on it, kept for the depth rule.
        std::unique_ptr<Polyline3d> refinedCurve;
        std::vector<ParamInterval> refinedIns[2];
        const int kind = curve->GetKind();
        if (kind == CurveHyperbola || kind == CurveParabola) {
            OBB merged{};
            const OBB* region = l->box ? l->box : h->box;
            if (l->box && h->box) region = &OBB::Merge(*l->box, merged, *h->box);
            if (region)
                sampled = kind == CurveHyperbola
                              ? static_cast<Hyperbola3d*>(curve)->ToPolyline(*region, boxes)
                              : static_cast<Parabola3d*>(curve)->ToPolyline(*region, boxes);
            curve = sampled.get();
        }
        bool collide = false;
        bool allShort = false;
        if (curve) {
            l->ClassifyCurve(*curve, hs, ins[0], bnd[0]);
            if (!ins[0].empty() || !bnd[0].empty() || rt)
                h->ClassifyCurve(*curve, ls, ins[1], bnd[1]);
            std::vector<ParamInterval> common;
            if (curve->GetKind() == CurvePolyline && !ins[0].empty() && !ins[1].empty() &&
                IntersectIntervalLists(ins[0], ins[1], &common, false)) {
                // An overlap of a sampled curve is confirmed on the curve
                // refined near the edges of both faces.
                std::vector<double> fineParams;
                if (auto fine = RefineForBoth(static_cast<const Polyline3d&>(*curve), *l, *h,
                                              fineParams)) {
                    for (int x = 0; x < 2; ++x) {
                        ins[x].clear();
                        bnd[x].clear();
                    }
                    const std::vector<Point3d> before = fine->points;
                    l->ClassifyCurve(*fine, hs, ins[0], bnd[0]);
                    // A face may refine the curve in place for the other to
                    // classify the same vertices: the parameters follow.
                    if (fine->points.size() != before.size())
                        FollowInsertedPoints(before, *fine, fineParams);
                    const size_t classified = fine->points.size();
                    h->ClassifyCurve(*fine, ls, ins[1], bnd[1]);
                    // Both lists hold on the refined curve unless the second
                    // face refined it again.
                    if (fine->points.size() == classified) {
                        refinedIns[0] = ins[0];
                        refinedIns[1] = ins[1];
                    }
                    for (auto* list : {&ins[0], &ins[1], &bnd[0], &bnd[1]})
                        vexil::detail::IntervalsOnOriginal(*fine, fineParams, *list);
                    if (fine->points.size() == classified) refinedCurve = std::move(fine);
                }
            }
            if (rt) {
                ins[0].insert(ins[0].end(), bnd[0].begin(), bnd[0].end());
                ins[1].insert(ins[1].end(), bnd[1].begin(), bnd[1].end());
            }
            const bool onlyTouching = k < ints->touching.size() && ints->touching[k];
            if (!(onlyTouching && !rt) && !ins[0].empty() && !ins[1].empty()) {
                const bool periodic = kind == CurveCircle || kind == CurveEllipse;
                collide = IntersectIntervalLists(ins[0], ins[1], &o, periodic,
                                                 OverlapMargin(*curve, l->tolerance3d.linear));
                // The overlap on the refined curve, for the depth rule. One
                // too short for the coarse curve's parameter (two edges
                // crossing the curve close together) is there only.
                std::vector<ParamInterval> fo;
                const bool onRefined = !rt && refinedCurve &&
                                       IntersectIntervalLists(refinedIns[0], refinedIns[1], &fo,
                                                              false);
                const bool refinedOnly = !collide && onRefined && !pieces;
                collide = collide || refinedOnly;
                if (collide && rt && !o.empty() && curve->GetKind() == CurvePolyline) {
                    // Pieces that, put on both surfaces, lie clearly off one
                    // face throughout are the chords straying past a rim,
                    // not a touch.
                    bool off = true;
                    for (const ParamInterval& i : o)
                        off = off && OffOneFace(*l, *h, *curve, i, l->tolerance3d.linear);
                    collide = !off;
                }
                std::vector<std::unique_ptr<Edge3d>> made;
                if (pieces && collide) curve->MakeEdges(o, made);
                if (!rt && collide && curve->GetKind() == CurvePolyline && o.size() >= 2) {
                    // An intersection polyline along a polyline edge of either
                    // face is that edge, not a crossing: every vertex of the
                    // edge lies on the sampled curve within the tolerance and
                    // the curve's own chord sag.
                    const auto& poly = static_cast<const Polyline3d&>(*curve);
                    const double near = l->tolerance3d.linear + ChordSag(poly);
                    std::vector<std::unique_ptr<Polyline3d>> shared;
                    l->BoundaryPolylinesOnOther(h, shared);
                    for (const auto& g : shared) {
                        if (g->points.empty() || poly.points.empty()) continue;
                        bool along = true;
                        for (const Point3d& v : g->points)
                            along = along && poly.DistanceToPoint(v) <= near;
                        if (along) {
                            collide = false;
                            made.clear();
                            o.clear();
                        }
                    }
                }
                if (pieces)
                    for (auto& e : made) pieces->push_back(e.release());
                if (collide) {
                    // By length, a crossing is an overlap longer in space
                    // than the tolerance; shorter ones only touch.
                    allShort = true;
                    bool longer = false;
                    for (const ParamInterval& i : o) {
                        allShort = allShort && i.hi - i.lo <= ShortOverlap(*curve, *ls, *hs);
                        if (PieceLength(*curve, i) > l->tolerance3d.linear) {
                            longer = true;
                            break;
                        }
                    }
                    // Without touching, the overlap's depth decides instead: a
                    // long sliver shallower than the tolerance only touches, a
                    // short piece of a deep crossing (a tip through a face)
                    // crosses. The length decides where depth cannot be told.
                    if (!rt) {
                        // Short of a deep crossing, asked again on the refined
                        // curve when there is one: a point of the coarse
                        // curve's chord put on both surfaces lands off a short
                        // piece, by as much as the chord strays.
                        if (refinedOnly)
                            for (const ParamInterval& i : fo)
                                longer = longer ||
                                         PieceLength(*refinedCurve, i) > l->tolerance3d.linear;
                        Verdict v = refinedOnly ? Verdict::kUnsettled
                                                : OverlapDepth(*l, *h, *curve, o);
                        if (v != Verdict::kDeep && onRefined)
                            v = OverlapDepth(*l, *h, *refinedCurve, fo);
                        collide = v == Verdict::kUnsettled ? longer : v == Verdict::kDeep;
                    }
                }
            }
            if (!collide && ec) collide = EdgeContact(*l, ins[0], *h, ins[1], *curve, &rt);
            if (!collide && rt)
                collide = TouchPointOnOther(*l, ins[0], *h, ins[1], *curve, ls, hs) ||
                          IntervalEndsMeet(ins[0], ins[1], *curve, l->tolerance3d.linear) ||
                          RimsMeetNearEnds(*l, ins[0], *h, ins[1], *curve,
                                           l->tolerance3d.linear);
        }
        const int ck = curve ? curve->GetKind() : kind;
        if (!boxes && allShort && !o.empty() &&
            (ck == CurvePolyline || kind == CurveHyperbola || kind == CurveParabola)) {
            // Short overlaps of a sampled curve: look again near them.
            const auto& poly = static_cast<const Polyline3d&>(*curve);
            const int m = poly.SegmentCount();
            for (const ParamInterval& i : o) {
                int i0 = int(m * i.lo), i1 = int(m * i.hi) + 1;
                if (m != 0) {
                    i0 %= m;
                    i1 %= m;
                }
                Box3d& b = refined->emplace_back();
                for (int v = i0; v <= i1 && size_t(v) < poly.points.size(); ++v)
                    b.Extend(poly.points[size_t(v)]);
            }
            refine = true;
            continue;
        }
        if (any || collide) {
            any = true;
            if (!pieces) break;
        } else {
            any = false;
        }
    }
    ints.reset();
    if (!boxes && refine && !refined->empty()) {
        if (pieces) {
            for (Edge3d* e : *pieces) delete e;
            pieces->clear();
        }
        const vexil::detail::Lent<std::vector<Box3d*>> list;
        for (Box3d& b : *refined) list->push_back(&b);
        any = l->IntersectGeneral(h, rt, ec, pieces, &*list) == 1;
    }
    if (!any && !pieces && !boxes) any = EdgePiercesTorusPair(*l, *h);
    return any ? 1 : 0;
}
