// The pair test of two exact faces that no dedicated class covers: the
// zero curves of one surface's field on the other's parameter patch, cut to
// both faces, and a crossing told from a touch by how deep one face reaches
// into the other's solid.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/SurfacePolish.h"
#include "engine/Vexil_Face.h"
#include "faces/ConeFace.h"
#include "faces/EdgeContact.h"
#include "faces/ExtrudeFace.h"
#include "faces/FaceBounds.h"
#include "faces/InstSetFace.h"
#include "faces/RevolveFace.h"
#include "geometry/Angles.h"
#include "geometry/Box3d.h"
#include "geometry/Polyline3d.h"
#include "geometry/Surface3d.h"
#include "geometry/ThreadMemory.h"
#include "intersect/SweptPatch.h"
#include "intersect/ZeroCurves.h"

namespace {
using vexil::detail::Field;

// The region is the two boxes' overlap widened by this many tolerances.
constexpr double kRegionSlack = 4.0;
// Cells of the patch across the region, at the least.
constexpr double kCellsAcrossRegion = 16.0;
// Points sampled along a piece inside both faces for the depth walk.
constexpr int kDepthSamples = 9;
// The walk down a field: its steps, and the halvings of one step.
constexpr int kWalkSteps = 48;
constexpr int kHalvings = 30;
// Newton steps that put a point back on a surface, and on two at once.
constexpr int kOntoSteps = 4;
constexpr int kOntoBothSteps = 12;
// Seeds of the search for a touch, and the points of the same curve that are one.
constexpr int kTouchSeeds = 8;
constexpr double kSamePoint = 1e-12;
// A Newton step of the touch search that lowers its model by less than
// this many tolerances has settled.
constexpr double kSettledDrop = 1e-3;
// The depth, in tolerances, that makes a crossing of the faces' nearest pair.
constexpr double kSeedDepth = 2.0;
// How many such depths a point counted deep lies clear of the other face's rim.
constexpr double kRimMargin = 8.0;
// Rulings from a cone's apex tried for a way through the other surface.
constexpr int kApexRulings = 16;
// A nearest pair settled this many tolerances apart, at most, may lie short
// of a shallow crossing: walks from it decide.
constexpr double kShortOfCrossing = 8.0;
// The steps of the walk down along a rim.
constexpr int kRimSteps = 200;
// The depths past which a point reached along a rim is moved back.
constexpr double kRimDepths = 1.5;

Box3d BoxOf(const OBB& b) {
    Box3d out;
    OBB::ToBox3d(b, out);
    return out;
}

Box3d Widened(const Box3d& b, double by) {
    return {b.xmin - by, b.ymin - by, b.zmin - by, b.xmax + by, b.ymax + by, b.zmax + by};
}

Box3d Overlap(const Box3d& a, const Box3d& b) {
    return {std::max(a.xmin, b.xmin), std::max(a.ymin, b.ymin), std::max(a.zmin, b.zmin),
            std::min(a.xmax, b.xmax), std::min(a.ymax, b.ymax), std::min(a.zmax, b.zmax)};
}

double Diagonal(const Box3d& b) {
    const double x = b.xmax - b.xmin, y = b.ymax - b.ymin, z = b.zmax - b.zmin;
    return std::sqrt(x * x + y * y + z * z);
}

Vector3d Gradient(const Field& f, const Point3d& x, double h) {
    return {(f({x.x + h, x.y, x.z}) - f({x.x - h, x.y, x.z})) / (2 * h),
            (f({x.x, x.y + h, x.z}) - f({x.x, x.y - h, x.z})) / (2 * h),
            (f({x.x, x.y, x.z + h}) - f({x.x, x.y, x.z - h})) / (2 * h)};
}

// x moved onto the zero set of f along its gradient.
bool Onto(const Field& f, Point3d& x, double h) {
    for (int k = 0; k < kOntoSteps; ++k) {
        const double v = f(x);
        if (v == 0.0) return true;
        const Vector3d g = Gradient(f, x, h);
        const double gg = Dot(g, g);
        if (!(gg > 0.0)) return false;
        x = {x.x - v * g.x / gg, x.y - v * g.y / gg, x.z - v * g.z / gg};
    }
    return std::isfinite(x.x) && std::isfinite(x.y) && std::isfinite(x.z);
}

// From x on the face's surface (the zero set of own), a walk down target
// along that surface that stays on the face, each step aimed at the value
// aim: the least value reached (stopping once below stop), and where.
double WalkDown(const Field& own, const Field& target, InstSetFace& face, Point3d& x, double stop,
                double aim, double tol, double reach) {
    const double h = 0.25 * tol;
    double fx = target(x);
    for (int it = 0; it < kWalkSteps && !(fx < stop); ++it) {
        const Vector3d g = Gradient(target, x, h);
        Vector3d n = Gradient(own, x, h);
        if (!(Normalize(n) > 0.0)) break;
        const double gn = Dot(g, n);
        const Vector3d w{g.x - gn * n.x, g.y - gn * n.y, g.z - gn * n.z};
        const double slope = Length(w);
        if (!(slope > 1e-12)) break;
        const Vector3d dir{-w.x / slope, -w.y / slope, -w.z / slope};
        double s = std::clamp((fx - aim) / slope, 0.01 * tol, reach);
        bool moved = false;
        for (int k = 0; k < kHalvings; ++k, s *= 0.5) {
            Point3d y{x.x + s * dir.x, x.y + s * dir.y, x.z + s * dir.z};
            if (!Onto(own, y, h)) continue;
            const double fy = target(y);
            if (!(fy < fx)) continue;
            if (!vexil::detail::FaceHoldsPoint(face, y, tol)) continue;
            x = y;
            fx = fy;
            moved = true;
            break;
        }
        if (!moved) break;
    }
    return fx;
}

// From x on the face's surface (the zero set of own), a descent of target
// along that surface that stays on the face: Newton steps on the target's
// quadratic model in the tangent plane where it curves upward, else a step
// down its slope aimed at zero. Unlike the plain walk it settles where the
// target's bowl is long and narrow, as about the point where two ruled
// surfaces touch. Returns the least value reached; x is moved there.
double NewtonDown(const Field& own, const Field& target, InstSetFace& face, Point3d& x, double tol,
                  double reach) {
    const double onto = 0.25 * tol;
    double fx = target(x);
    double h = 1e-3 * reach;
    for (int it = 0; it < kWalkSteps && fx > 0.0; ++it) {
        Vector3d n = Gradient(own, x, onto);
        if (!(Normalize(n) > 0.0)) break;
        Vector3d e1, e2;
        PerpendicularFrame(n, e1, e2);
        // The target on the surface about x, over the tangent plane.
        const auto at = [&](double a, double b, Point3d& y) {
            y = {x.x + a * e1.x + b * e2.x, x.y + a * e1.y + b * e2.y, x.z + a * e1.z + b * e2.z};
            return Onto(own, y, onto) ? target(y) : HUGE_VAL;
        };
        Point3d y;
        const double fpa = at(h, 0, y), fma = at(-h, 0, y), fpb = at(0, h, y), fmb = at(0, -h, y);
        const double fpp = at(h, h, y), fpm = at(h, -h, y), fmp = at(-h, h, y), fmm = at(-h, -h, y);
        const double ga = (fpa - fma) / (2 * h), gb = (fpb - fmb) / (2 * h);
        const double haa = (fpa - 2 * fx + fma) / (h * h), hbb = (fpb - 2 * fx + fmb) / (h * h);
        const double hab = (fpp - fpm - fmp + fmm) / (4 * h * h);
        const double slope = std::sqrt(ga * ga + gb * gb);
        if (!std::isfinite(slope) || !(slope > 0.0)) break;
        // To the model's least value where it curves upward, else down the
        // slope towards zero.
        double da = -ga / slope, db = -gb / slope;
        double len = std::clamp(fx / slope, 0.01 * tol, reach);
        const double det = haa * hbb - hab * hab;
        if (haa > 0.0 && det > 0.0) {
            const double na = -(hbb * ga - hab * gb) / det, nb = -(haa * gb - hab * ga) / det;
            const double nl = std::sqrt(na * na + nb * nb);
            if (nl > 0.0 && nl < reach) {
                len = nl;
                da = na / nl;
                db = nb / nl;
                // The model's least value barely below this one: settled
                // (above zero, the surfaces keep apart here).
                if (0.5 * (ga * na + gb * nb) > -kSettledDrop * tol) break;
            }
        }
        bool moved = false;
        for (int k = 0; k < kHalvings && len > 0.0; ++k, len *= 0.5) {
            const double fy = at(len * da, len * db, y);
            if (!(fy < fx)) continue;
            if (!vexil::detail::FaceHoldsPoint(face, y, tol)) continue;
            x = y;
            fx = fy;
            moved = true;
            break;
        }
        if (!moved) break;
        // Differences over about the step's length, kept above the
        // rounding of the field's values.
        h = std::clamp(len, 1e-6 * reach, 1e-2 * reach);
    }
    return fx;
}

// Whether p lies outside the face's solid, or no deeper in it than the
// tolerance; false where the solid cannot tell.
bool OutsideSolid(InstSetFace& face, const Point3d& p, double tol) {
    const double d = DepthInSolid(face, p);
    return std::isfinite(d) && !(d > tol);
}

// Whether the face passes through the zero set of target at x (on both):
// target goes beyond the tolerance on both sides of it within the face. A
// face that only reaches the other surface, from either side, stays within
// the tolerance on one of them.
// Depth counts only where the target face lies across it: the point
// reached, put onto the target surface, must lie in the target face (beyond
// that face's rim the target's field measures a surface the solid does not
// reach there).
bool PassesThrough(const Field& own, const Field& target, InstSetFace& face, InstSetFace& across,
                   const Point3d& x, double tol, double reach) {
    const Field up = [&target](const Point3d& p) { return -target(p); };
    const auto reached = [&](const Field& f, Point3d& p) {
        if (!(WalkDown(own, f, face, p, -tol, -1.5 * tol, tol, reach) < -tol)) return false;
        Point3d foot = p;
        return Onto(target, foot, 0.25 * tol) && vexil::detail::FaceHoldsPoint(across, foot, tol);
    };
    // Next to the other face's rim the face may pass its surface on both
    // sides outside the other solid (the wedge there is another face's).
    Point3d a = x, b = x;
    return reached(target, a) && reached(up, b) &&
           !(OutsideSolid(across, a, tol) && OutsideSolid(across, b, tol));
}

// x (a point of a sampled curve, off it by the chords' sag) moved onto both
// zero sets: Newton steps by the least move that zeroes both linearised
// fields; false where the surfaces are too near tangent there for the
// steps to settle within a tolerance of both.
bool OntoBoth(const Field& f, const Field& g, Point3d& x, double tol) {
    const double h = 0.25 * tol;
    for (int k = 0; k < kOntoBothSteps; ++k) {
        const double a = f(x), b = g(x);
        if (std::fabs(a) <= 0.25 * tol && std::fabs(b) <= 0.25 * tol) return true;
        const Vector3d ga = Gradient(f, x, h), gb = Gradient(g, x, h);
        const double aa = Dot(ga, ga), ab = Dot(ga, gb), bb = Dot(gb, gb);
        const double det = aa * bb - ab * ab;
        if (!(det > 1e-12 * aa * bb)) return false;
        const double la = (bb * a - ab * b) / det, lb = (aa * b - ab * a) / det;
        x = {x.x - la * ga.x - lb * gb.x, x.y - la * ga.y - lb * gb.y, x.z - la * ga.z - lb * gb.z};
    }
    return std::fabs(f(x)) <= tol && std::fabs(g(x)) <= tol;
}

// The curves cut where the field only jumps across zero (a field that
// changes its sign across a line off its surface, where two stretches of a
// profile are equally near): their points there are no zeros. The runs go
// into out, the curves give up their points.
void AtZerosOnly(std::vector<vexil::detail::ZeroCurve>& curves, const Field& field, double tol,
                 std::vector<vexil::detail::ZeroCurve>& out) {
    const vexil::detail::Lent<std::vector<char>> zeroList;
    std::vector<char>& zero = *zeroList;
    for (auto& c : curves) {
        zero.assign(c.points.size(), 0);
        bool all = true;
        for (size_t k = 0; k < c.points.size(); ++k) {
            zero[k] = std::fabs(field(c.points[k])) <= tol;
            all = all && zero[k];
        }
        if (all) {
            out.push_back(std::move(c));
            continue;
        }
        // A closed curve is walked from a jump, so its runs come out whole.
        const size_t n = c.points.size();
        size_t start = 0;
        while (start < n && zero[start]) ++start;
        const size_t steps = c.closed ? n : n - start;
        vexil::detail::ZeroCurve run;
        for (size_t s = 0; s <= steps; ++s) {
            const size_t k = (start + s) % n;
            const bool keep = s < steps && zero[k] && (c.closed || start + s < n);
            if (keep) {
                run.points.push_back(c.points[k]);
                continue;
            }
            if (run.points.size() >= 2) out.push_back(std::move(run));
            run = {};
        }
    }
}

// The overlap of two sorted lists of intervals, appended to out.
void Common(const std::vector<ParamInterval>& a, const std::vector<ParamInterval>& b,
            std::vector<ParamInterval>& out) {
    for (const ParamInterval& i : a)
        for (const ParamInterval& j : b) {
            const double lo = std::max(i.lo, j.lo), hi = std::min(i.hi, j.hi);
            if (lo <= hi) out.push_back({lo, hi});
        }
}

// Whether a point p reached past a depth in the other part's solid, its
// foot on the other face across, crosses: clear of that face's rim by
// margin, or nearer, deeper than the tolerance in the wedge between that
// face and the one across its rim (a rim's own stray would count either
// way: the rim is measured where it lies).
bool ClearOrInWedge(InstSetFace& across, const Point3d& foot, const Point3d& p, double tol,
                    double margin) {
    return !(RimGap(across, foot) <= margin) || DepthInSolid(across, p) > tol;
}

// Whether p, off the target surface, lies over the face across it: past
// the face's rim the surface's field measures where the other part may not
// be.
bool OverFace(InstSetFace& across, const Field& target, const Point3d& p, double tol) {
    Point3d foot = p;
    return Onto(target, foot, 0.25 * tol) && vexil::detail::FaceHoldsPoint(across, foot, tol);
}

// Whether p, a point of the face's rim far past the face across, lies in
// that face's part: that far in, the part's far side may come nearer than
// the face, so only its solid tells. A sheet has none: the face crosses it
// only where its walk back up from p passes the sheet's face clear of its
// rim (it may as well come round past that rim).
bool FarInside(const Field& own, const Field& target, InstSetFace& face, InstSetFace& across,
               const Point3d& p, double tol, double depth, double margin, double reach) {
    if (!across.record || !across.record->openBoundary) return DepthInSolid(across, p) > tol;
    const Field up = [&target](const Point3d& q) { return -target(q); };
    Point3d q = p;
    if (!(WalkDown(own, up, face, q, 0.0, -depth, tol, reach) < 0.0)) return false;
    Point3d foot = q;
    return Onto(target, foot, 0.25 * tol) && vexil::detail::FaceHoldsPoint(across, foot, tol) &&
           !(RimGap(across, foot) <= margin);
}

// Down target along a rim curve at(u), u in [lo, hi] (wrapping round when
// periodic), from u: a step of about the tolerance, doubled while it lowers
// target and halved where neither way does, within reach of x. The first
// point past depth lies next to the contact; u is left there (or where the
// walk stopped), and the value there returned.
template <class At>
double RimWalkDown(const At& at, double lo, double hi, bool periodic, double& u,
                   const Field& target, const Point3d& x, double tol, double depth, double reach) {
    const auto keep = [lo, hi, periodic](double w) { return periodic ? w : std::clamp(w, lo, hi); };
    const double span = hi - lo;
    const double h = 1e-6 * span;
    const double speed =
        std::sqrt(DistanceSquared(at(keep(std::min(u + h, periodic ? u + h : hi))),
                                  at(keep(std::max(u - h, periodic ? u - h : lo))))) /
        (2.0 * h);
    if (!(speed > 0.0)) return HUGE_VAL;
    double fu = target(at(u)), step = tol / speed;
    for (int it = 0; it < kRimSteps && !(fu < -depth) && step > 1e-15 * span; ++it) {
        const double a = keep(u + step), b = keep(u - step);
        const double fa = target(at(a)), fb = target(at(b));
        const double w = fa < fu && !(fb < fa) ? a : fb < fu ? b : u;
        if (w == u || !(DistanceSquared(at(w), x) <= reach * reach)) {
            step *= 0.5;
            continue;
        }
        const double fw = w == a ? fa : fb;
        if (fw < -kRimDepths * depth) {
            // Past the depth by far: back to where the rim enters it.
            double in = w;
            for (int k = 0; k < kHalvings && fu >= -depth; ++k) {
                const double m = 0.5 * (u + in), fm = target(at(m));
                if (fm < -kRimDepths * depth)
                    in = m;
                else
                    u = m, fu = fm;
            }
            break;
        }
        fu = fw;
        u = w;
        step *= 2.0;
    }
    return fu;
}

// Whether the face's rim reaches depth into the zero set of target near x
// (a point of the face on it), where the walks stop at the rim: each
// boundary edge passing within reach of x is walked down target from its
// point nearest x, and the point reached must lie over the target face
// clear of its rim by margin. Exact edges are walked as they are; a
// polyline strays from the rim by its chords, so an extrusion's polyline
// rim is walked on the lifted profile it stands for, and others are passed.
bool RimReaches(const Field& own, InstSetFace& face, InstSetFace& across, const Field& target,
                const Point3d& x, double tol, double depth, double margin, double reach) {
    face.BuildEdges();
    const auto* band = dynamic_cast<const ExtrudeFace*>(&face);
    const auto overTarget = [&](const Point3d& p, double fu) {
        Point3d foot = p;
        return Onto(target, foot, 0.25 * tol) && vexil::detail::FaceHoldsPoint(across, foot, tol) &&
               ClearOrInWedge(across, foot, p, tol, margin) &&
               (fu >= -kRimDepths * depth ||
                FarInside(own, target, face, across, p, tol, depth, margin, reach));
    };
    for (const auto& e : face.edges) {
        if (!e) continue;
        if (const auto* poly = dynamic_cast<const Polyline3d*>(&e->GetCurve())) {
            vexil::detail::ExtrusionRim rim;
            if (!band || !band->surface ||
                !vexil::detail::ExtrusionRimAlong(*band->surface, *poly, tol, rim))
                continue;
            Point3d nearest;
            vexil::detail::NearestOnEdge(*e, x, nearest);
            if (!(DistanceSquared(nearest, x) <= reach * reach)) continue;
            double u = rim.Nearest(x);
            const auto at = [&rim](double t) { return rim.At(t); };
            const double fu =
                RimWalkDown(at, rim.t0, rim.t1, rim.closed, u, target, x, tol, depth, reach);
            // The lifted profile runs on past the ends of a partial rim.
            if (fu < -depth && vexil::detail::FaceHoldsPoint(face, at(u), tol) &&
                overTarget(at(u), fu))
                return true;
            continue;
        }
        const double s = e->StartParam(), t = e->EndParam();
        const auto at = [&e](double w) {
            Point3d p;
            e->Evaluate(p, w);
            return p;
        };
        Point3d nearest;
        double u = vexil::detail::NearestOnEdge(*e, x, nearest);
        if (!(DistanceSquared(nearest, x) <= reach * reach)) continue;
        const double fu =
            RimWalkDown(at, std::min(s, t), std::max(s, t), false, u, target, x, tol, depth, reach);
        if (fu < -depth && overTarget(at(u), fu)) return true;
    }
    return false;
}

// Whether the face passes through the zero set of target, as above, from
// a contact of the faces' nearest pair, which often lies at a rim: the face reaches into the
// target's zero set through the target face (by its walk, or along its rim where the walk stops
// there) clear of that face's rim by margin, and comes out beyond depth on the other side, wherever
// that side's foot lies (the target face may end there: the face then leaves the other solid
// through another of its faces).
bool PassesThroughFrom(const Field& own, const Field& target, InstSetFace& face,
                       InstSetFace& across, const Point3d& x, double tol, double reach,
                       double depth, double margin, double rimReach) {
    const Field up = [&target](const Point3d& p) { return -target(p); };
    Point3d a = x, b = x;
    // From a point at the face's rim the walk out may stall against the
    // rim: the rim itself may still come out beyond depth.
    if (!(WalkDown(own, up, face, b, -depth, -1.5 * depth, tol, reach) < -depth) &&
        !RimReaches(own, face, across, up, x, tol, depth, margin, rimReach))
        return false;
    if (WalkDown(own, target, face, a, -depth, -1.5 * depth, tol, reach) < -depth) {
        // The walk ends a few tolerances from x: a foot that near a band's
        // rim lies in the wedge of its solid there, however far the rim's
        // chords run.
        // Where that side is outside the other solid, the other side enters
        // it only over the face across (a touch at that face's rim leaves
        // the face past the rim there).
        Point3d foot = a;
        if (Onto(target, foot, 0.25 * tol) && vexil::detail::FaceHoldsPoint(across, foot, tol) &&
            ClearOrInWedge(across, foot, a, tol, margin) &&
            (!OutsideSolid(across, a, tol) || OverFace(across, target, b, tol)))
            return true;
    }
    return RimReaches(own, face, across, target, x, tol, depth, margin, rimReach);
}

// Whether either face passes through the other from a contact at p (on
// byField's surface at onF when given), judged as a contact at a rim is:
// from twice the tolerance deep (which also keeps a tangent contact's
// rounding a touch) and only where it lies across the other face clear of
// that face's rim by several depths (near a rim the other solid is a wedge,
// thinner than the depth there where it is sharp).
bool RimPointPassesThrough(InstSetFace& onPatch, InstSetFace& byField, const Field& own,
                           const Field& field, const Point3d& p, double tol, double size,
                           const Point3d* onF = nullptr) {
    const double depth = kSeedDepth * tol;
    const double margin = kRimMargin * depth;
    const double rimReach = vexil::detail::PolishReach(onPatch, byField);
    return PassesThroughFrom(own, field, onPatch, byField, p, tol, size, depth, margin, rimReach) ||
           PassesThroughFrom(field, own, byField, onPatch, onF ? *onF : p, tol, size, depth, margin,
                             rimReach);
}

// Whether the cone face passes through the other face about its apex, in a
// loop too small for the grid's cells, where the walks find no way (the
// cone's field has no normal at its apex): the apex lies beyond depth off
// the other surface over that face, clear of its rim by margin, and one of
// the face's rulings from the apex comes out beyond depth on the other
// side within reach, meeting the other surface inside the other face.
bool ApexPassesThrough(ConeFace& face, InstSetFace& across, const Field& field, double tol,
                       double depth, double margin, double reach) {
    if (!face.ApexInside()) return false;
    const Cone3d& cone = face.cone;
    // The apex is a point of the cone's solid: deeper than the tolerance in
    // the other solid it crosses, wherever it lies next to that face's rim.
    if (DepthInSolid(across, cone.apex) > tol) return true;
    const double at = field(cone.apex);
    if (!(std::fabs(at) > depth && std::fabs(at) < reach)) return false;
    Point3d foot = cone.apex;
    if (!Onto(field, foot, 0.25 * tol) || !vexil::detail::FaceHoldsPoint(across, foot, tol) ||
        RimGap(across, foot) <= margin)
        return false;
    const double side = at < 0.0 ? -1.0 : 1.0;
    Vector3d u, v;
    PerpendicularFrame(cone.axis, u, v);
    const double ca = std::cos(cone.halfAngle), sa = std::sin(cone.halfAngle);
    const auto along = [&cone](const Vector3d& r, double t) {
        return Point3d{cone.apex.x + t * r.x, cone.apex.y + t * r.y, cone.apex.z + t * r.z};
    };
    for (int k = 0; k < kApexRulings; ++k) {
        const double th = vexil::detail::kTwoPi * k / kApexRulings;
        const double cu = sa * std::cos(th), cv = sa * std::sin(th);
        const Vector3d r{ca * cone.axis.x + cu * u.x + cv * v.x,
                         ca * cone.axis.y + cu * u.y + cv * v.y,
                         ca * cone.axis.z + cu * u.z + cv * v.z};
        // The field is a distance: along the ruling it falls by no more than
        // the way, so no point nearer the apex than this gets through.
        for (double t = std::fabs(at) + depth; t <= reach; t *= 2.0) {
            const Point3d q = along(r, t);
            if (!vexil::detail::FaceHoldsPoint(face, q, tol)) break;
            if (!(side * field(q) < -depth)) continue;
            // Where the ruling meets the other surface.
            double lo = 0.0, hi = t;
            for (int h = 0; h < kHalvings; ++h) {
                const double m = 0.5 * (lo + hi);
                (side * field(along(r, m)) > 0.0 ? lo : hi) = m;
            }
            const Point3d z = along(r, 0.5 * (lo + hi));
            if (vexil::detail::FaceHoldsPoint(across, z, tol)) return true;
            break;
        }
    }
    return false;
}

// What the faces' nearest pair shows of a contact.
enum class Contact { kUnknown, kApart, kTouch, kCrossing };

// The faces' nearest pair, from their meshes (placed as the faces are)
// polished on the exact faces: a loop or a touch smaller than the grid's
// cells lies between its nodes, but the pair lands on it. A pair within the
// tolerance on both faces is a contact, a crossing where one face passes
// through the other there; one settled farther apart shows the faces apart.
// own and field are the fields of onPatch's and byField's surfaces. With
// touching reported, the polish also looks for lower dips along the
// edges, where a touch may lie away from the meshes' pair; a crossing is
// judged from the meshes' pair.
Contact NearestPairContact(InstSetFace& onPatch, InstSetFace& byField, const Field& own,
                           const Field& field, double tol, double size, bool touching) {
    if (!onPatch.record || !byField.record) return Contact::kUnknown;
    DistanceResult r;
    r.status = vexil::kDistanceNoneBelowLimit;
    const double limit = tol + vexil::detail::PolishReach(onPatch, byField);
    onPatch.record->MeshDistance(onPatch.placement, byField.record, byField.placement, limit, r);
    if (r.status != vexil::kDistanceFound) return Contact::kUnknown;
    const DistanceResult meshes = r;
    if (!vexil::detail::PolishOnFaces(onPatch, byField, tol, r, touching)) return Contact::kUnknown;
    if (!touching && r.distance > kShortOfCrossing * tol) {
        // Settled apart from the meshes' pair, which lies within their
        // chords of a contact: a round edge may still dip into the other
        // face away from it (a rim's stretch through the other solid).
        DistanceResult dips = meshes;
        if (vexil::detail::PolishOnFaces(onPatch, byField, tol, dips, true) &&
            dips.distance < r.distance)
            r = dips;
    }
    Point3d onP{r.pointA[0], r.pointA[1], r.pointA[2]};
    Point3d onF{r.pointB[0], r.pointB[1], r.pointB[2]};
    if (!(r.distance <= tol)) {
        // Settled on both faces beyond the tolerance: no contact near the
        // meshes' nearest pair, unless the polish stopped a few tolerances
        // short of a shallow crossing (where the faces' distance is flat):
        // walks from the pair that keep within the meshes' stray decide
        // (farther, the surfaces' fields measure stretches the faces do
        // not reach).
        if (r.distance <= kShortOfCrossing * tol &&
            RimPointPassesThrough(onPatch, byField, own, field, onP, tol, limit, &onF))
            return Contact::kCrossing;
        return Contact::kApart;
    }
    // Both walks start on their own surface; from one point on both where
    // the surfaces are not too near tangent for it.
    Point3d both{0.5 * (onP.x + onF.x), 0.5 * (onP.y + onF.y), 0.5 * (onP.z + onF.z)};
    if (OntoBoth(own, field, both, tol)) onP = onF = both;
    // A point found this way is often where a rim meets the other surface,
    // whose field past the rim measures a surface the face does not reach.
    return RimPointPassesThrough(onPatch, byField, own, field, onP, tol, size, &onF)
               ? Contact::kCrossing
               : Contact::kTouch;
}

// Whether a piece's samples, put onto both surfaces, lie in both faces only
// within the tolerance of a rim: a band's chords can carry a piece of the
// curve past a rim the curve itself only grazes.
bool HeldOnlyAtARim(const Polyline3d& curve, const ParamInterval& piece, const Field& own,
                    const Field& field, InstSetFace& a, InstSetFace& b, double tol) {
    bool held = false;
    for (int k = 1; k <= kDepthSamples; ++k) {
        Point3d x;
        curve.Evaluate(x, piece.lo + (piece.hi - piece.lo) * double(k) / double(kDepthSamples + 1));
        if (!OntoBoth(own, field, x, tol) || !vexil::detail::FaceHoldsPoint(a, x, tol) ||
            !vexil::detail::FaceHoldsPoint(b, x, tol))
            continue;
        held = true;
        if (std::min(vexil::detail::BoundaryGap(a, x), vexil::detail::BoundaryGap(b, x)) > tol)
            return false;
    }
    return held;
}
}  // namespace

namespace vexil::detail {
bool ConeApexPassesThrough(ConeFace& cone, InstSetFace& across, double reach) {
    Field field;
    if (!across.GetSurface() || !SurfaceSignedField(*across.GetSurface(), field)) return false;
    const double tol = cone.tolerance3d.linear;
    const double depth = kSeedDepth * tol;
    return ApexPassesThrough(cone, across, field, tol, depth, kRimMargin * depth, reach);
}
}  // namespace vexil::detail

uint8_t InstSetFace::IntersectByField(InstSetFace* other, bool reportTouching,
                                      std::vector<Edge3d*>* pieces) {
    if (!other) return 0;
    // Faces clearly apart need no grid.
    if (vexil::detail::FacesApart(*this, *other)) return 0;
    return IntersectNearByField(other, reportTouching, pieces);
}

uint8_t InstSetFace::IntersectNearByField(InstSetFace* other, bool reportTouching,
                                          std::vector<Edge3d*>* pieces) {
    Surface3d* mine = GetSurface();
    Surface3d* theirs = other->GetSurface();
    const double tol = tolerance3d.linear;
    // The patch covers the part of the surface near the faces' boxes; a face
    // handed no box of its own (or a degenerate one) leaves it to the
    // other's, and without either the meshes answer.
    const OBB* ownBox = box && !box->IsDegenerate() ? box : nullptr;
    const OBB* otherBox = other->box && !other->box->IsDegenerate() ? other->box : nullptr;
    if (!mine || !theirs || (!ownBox && !otherBox)) return CollideTriangleTrees(other) ? 1 : 0;
    Box3d region;
    if (ownBox && otherBox)
        region = Overlap(BoxOf(*ownBox), BoxOf(*otherBox));
    else
        region = BoxOf(ownBox ? *ownBox : *otherBox);
    region = Widened(region, kRegionSlack * tol);
    if (region.IsEmpty()) return 0;
    const double size = Diagonal(region);
    const double feature = size / kCellsAcrossRegion;

    // The patch on this face's surface when it has one, else on the other's.
    InstSetFace* onPatch = this;
    InstSetFace* byField = other;
    vexil::detail::ParamPatch patch;
    Field field, own;
    bool ready = vexil::detail::SurfacePatchNear(*mine, region, feature, patch) &&
                 vexil::detail::SurfaceSignedField(*theirs, field);
    if (!ready) {
        std::swap(onPatch, byField);
        ready = vexil::detail::SurfacePatchNear(*theirs, region, feature, patch) &&
                vexil::detail::SurfaceSignedField(*mine, field);
    }
    // The depth walks need the patch surface's field too.
    if (!ready || !vexil::detail::SurfaceSignedField(*onPatch->GetSurface(), own))
        return CollideTriangleTrees(other) ? 1 : 0;
    if (!(patch.v1 > patch.v0)) return 0;
    patch.distanceField = true;
    patch.loopDepth = tol;
    Surface3d* patchSurface = onPatch->GetSurface();
    const bool extrusion = patchSurface->GetType() == SurfaceExtrusion ||
                           byField->GetSurface()->GetType() == SurfaceExtrusion;
    Surface3d* fieldSurface = byField->GetSurface();
    const bool revolution = patchSurface->GetType() == SurfaceRevolution ||
                            fieldSurface->GetType() == SurfaceRevolution;

    bool touches = false, crosses = false, onOneFace = false;
    std::vector<vexil::detail::ZeroCurve> found =
        vexil::detail::ZeroCurves(patch, field, kSamePoint * size);
    const vexil::detail::Lent<std::vector<vexil::detail::ZeroCurve>> atZeros;
    AtZerosOnly(found, field, tol, *atZeros);
    for (auto& c : *atZeros) {
        if (c.points.size() < 2) continue;
        Polyline3d curve(std::move(c.points), c.closed);
        const vexil::detail::Lent<std::vector<ParamInterval>> inPList, bndPList, inFList, bndFList;
        std::vector<ParamInterval>& inP = *inPList;
        std::vector<ParamInterval>& bndP = *bndPList;
        std::vector<ParamInterval>& inF = *inFList;
        std::vector<ParamInterval>& bndF = *bndFList;
        onPatch->ClassifyCurve(curve, fieldSurface, inP, bndP);
        if (inP.empty()) continue;
        onOneFace = true;
        byField->ClassifyCurve(curve, patchSurface, inF, bndF);
        const vexil::detail::Lent<std::vector<ParamInterval>> bothList;
        std::vector<ParamInterval>& both = *bothList;
        Common(inP, inF, both);
        if (both.empty()) continue;
        // An extrusion's chart draws round edges by chords, and a
        // revolution's square its boundary by samples, each crossing with
        // a zero curve's chord off by the chord's sag: a piece kept may lie
        // past a rim, even past the partner's rim a clear gap away, so its
        // touch is confirmed on the exact boundaries at the piece's points
        // (a revolution's once no crossing shows on the curve).
        bool confirmed = !extrusion && !revolution;
        touches = touches || confirmed;
        const auto heldByBoth = [&](const Point3d& at) {
            return vexil::detail::FaceHoldsPoint(*onPatch, at, tol) &&
                   vexil::detail::FaceHoldsPoint(*byField, at, tol);
        };
        bool deep = false;
        for (const ParamInterval& i : both) {
            // A piece no longer than the tolerance is where a rim meets the
            // other surface: its depth is judged as at the faces' nearest
            // pair, clear of the rims.
            Point3d lo, hi;
            curve.Evaluate(lo, i.lo);
            curve.Evaluate(hi, i.hi);
            // So is a band's piece that both faces hold only at a rim,
            // judged where they hold it.
            const bool atRim = extrusion && DistanceSquared(lo, hi) > tol * tol &&
                               HeldOnlyAtARim(curve, i, own, field, *onPatch, *byField, tol);
            const bool point = atRim || !(DistanceSquared(lo, hi) > tol * tol);
            bool held = false;
            Point3d first;
            for (int k = 1; k <= kDepthSamples && !deep; ++k) {
                Point3d x;
                curve.Evaluate(x, i.lo + (i.hi - i.lo) * double(k) / double(kDepthSamples + 1));
                Point3d y = x;
                const bool onBoth = OntoBoth(own, field, y, tol);
                if (!confirmed && !revolution) {
                    confirmed = heldByBoth(onBoth ? y : x);
                    touches = touches || confirmed;
                }
                x = y;
                // One face reaches into the other's solid beyond the tolerance.
                if (!onBoth || (atRim && !heldByBoth(x))) continue;
                if (!held) first = x;
                held = true;
                deep = point ? RimPointPassesThrough(*onPatch, *byField, own, field, x, tol, size)
                             : PassesThrough(own, field, *onPatch, *byField, x, tol, size) ||
                                   PassesThrough(field, own, *byField, *onPatch, x, tol, size);
            }
            // A band's rim drawn by chords cuts a curve's piece short where
            // the rim passes through the other face: the piece's walks stop
            // at the rim, and the rim itself shows the crossing.
            if (!deep && !point && held && extrusion)
                deep = RimPointPassesThrough(*onPatch, *byField, own, field, first, tol, size);
            if (deep) break;
        }
        for (size_t n = 0; n < both.size() && revolution && !deep && !touches; ++n) {
            const ParamInterval& i = both[n];
            for (int k = 1; k <= kDepthSamples && !touches; ++k) {
                Point3d x;
                curve.Evaluate(x, i.lo + (i.hi - i.lo) * double(k) / double(kDepthSamples + 1));
                Point3d y = x;
                touches = heldByBoth(OntoBoth(own, field, y, tol) ? y : x);
            }
        }
        if (deep) {
            crosses = true;
            if (!pieces) return 1;
        }
        if (pieces) {
            std::vector<std::unique_ptr<Edge3d>> made;
            curve.MakeEdges(both, made);
            for (auto& e : made) pieces->push_back(e.release());
        }
    }
    if (crosses) return 1;
    // A band's or a revolution's rim, or the other face's rim, through the
    // other solid next to that face's rim (edge against edge): the curves
    // there lie inside both faces only over the wedge's width, and every
    // depth judged on a face keeps clear of its rim.
    const auto edgeThrough = [&] {
        return (extrusion || revolution) && (EdgeRunsThroughSolid(*onPatch, *byField, tol) ||
                                             EdgeRunsThroughSolid(*byField, *onPatch, tol));
    };
    if (touches) return reportTouching || edgeThrough() ? 1 : 0;

    // No curve inside both faces. The surfaces may still cross, by a rim
    // next to where a curve leaves a face or in a loop between the grid's
    // nodes, or (with touching reported) touch there. The nodes nearest the
    // other surface tell whether they can; the faces' nearest pair settles
    // it, and with touching reported the walks from those nodes to the
    // least distance on this face look further for a touch.
    // A band and a cone cross in a loop about the apex smaller than the
    // grid's cells, where the cone's field has no normal: the apex's
    // rulings tell.
    const bool bandAndCone = extrusion && (patchSurface->GetType() == SurfaceCone ||
                                           fieldSurface->GetType() == SurfaceCone);
    if (bandAndCone) {
        auto* cone = dynamic_cast<ConeFace*>(onPatch);
        const bool onCone = cone != nullptr;
        if (!onCone) cone = dynamic_cast<ConeFace*>(byField);
        const double depth = kSeedDepth * tol;
        if (cone && ApexPassesThrough(*cone, onCone ? *byField : *onPatch, onCone ? field : own,
                                      tol, depth, kRimMargin * depth, feature))
            return 1;
    }
    if (edgeThrough()) return 1;
    const int rows = patch.vPeriodic ? patch.nv : patch.nv + 1;
    const double du = vexil::detail::kTwoPi / patch.nu;
    const double dv = (patch.v1 - patch.v0) / patch.nv;
    const auto nodeAt = [&patch, du, dv](int i, int j) {
        return patch.node && patch.nu >= 4 && patch.nv >= 4 ? patch.node(i, j)
                                                            : patch.at(i * du, patch.v0 + j * dv);
    };
    struct Seed {
        double v;
        Point3d p;
        int i, j;
    };
    std::vector<Seed> seeds;
    for (int i = 0; i < patch.nu; ++i)
        for (int j = 0; j < rows; ++j) {
            const Point3d p = nodeAt(i, j);
            const double v = std::fabs(field(p));
            if (seeds.size() < size_t(kTouchSeeds) || v < seeds.back().v) {
                if (seeds.size() == size_t(kTouchSeeds)) seeds.pop_back();
                seeds.push_back({v, p, i, j});
                std::sort(seeds.begin(), seeds.end(),
                          [](const Seed& a, const Seed& b) { return a.v < b.v; });
            }
        }
    // The field is a distance: about a node it falls by no more than the
    // way to the next nodes, so a node farther than that (and the
    // tolerance) from the other surface starts no walk to a touch; where
    // none of the closest comes that near (and no curve runs inside a
    // face), the faces' nearest pair is not asked for.
    const auto reachesTouch = [&](const Seed& s) {
        double across = 0.0;
        for (const int di : {-1, 1})
            for (const int dj : {-1, 0, 1}) {
                const int j = s.j + dj;
                if (!patch.vPeriodic && (j < 0 || j >= rows)) continue;
                const Point3d q = nodeAt((s.i + di + patch.nu) % patch.nu, (j + rows) % rows);
                across = std::max(across, std::sqrt(DistanceSquared(q, s.p)));
            }
        for (const int dj : {-1, 1}) {
            const int j = s.j + dj;
            if (!patch.vPeriodic && (j < 0 || j >= rows)) continue;
            across =
                std::max(across, std::sqrt(DistanceSquared(nodeAt(s.i, (j + rows) % rows), s.p)));
        }
        return s.v <= across + tol;
    };
    // Without touching reported, a loop between the nodes crosses: the
    // nearest pair is asked for where a node comes within reach of the
    // other surface, or (but for an extrusion) where a curve runs on one
    // face.
    if (!reportTouching)
        return ((onOneFace && !extrusion) ||
                std::any_of(seeds.begin(), seeds.end(), reachesTouch)) &&
                       NearestPairContact(*onPatch, *byField, own, field, tol, size, false) ==
                           Contact::kCrossing
                   ? 1
                   : 0;

    // With touching reported the surfaces may also touch, or cross in a
    // loop, between the grid's nodes. The nodes nearest the other surface
    // tell whether they can; the faces' nearest pair settles it, and the
    // walks from those nodes to the least distance on this face look
    // further for a touch.
    Contact seen = Contact::kUnknown;
    if (onOneFace || std::any_of(seeds.begin(), seeds.end(), reachesTouch)) {
        seen = NearestPairContact(*onPatch, *byField, own, field, tol, size, true);
        if (seen == Contact::kCrossing) return 1;
        if (seen == Contact::kTouch) return reportTouching ? 1 : 0;
    }
    if (!reportTouching) return 0;
    bool grazes = false;
    for (const Seed& s : seeds) {
        if (extrusion && !reachesTouch(s)) continue;
        Point3d x = s.p;
        // Down to the other surface from above, up to it from below.
        const double sign = field(x) < 0.0 ? -1.0 : 1.0;
        const Field toward = [&field, sign](const Point3d& p) { return sign * field(p); };
        if (!vexil::detail::FaceHoldsPoint(*onPatch, x, tol)) continue;
        double least = WalkDown(own, toward, *onPatch, x, 0.0, 0.0, tol, size);
        // A long narrow bowl (two ruled surfaces touching) stalls the plain
        // walk: Newton steps on its model finish it.
        if (!(std::fabs(least) <= tol) && extrusion)
            least = NewtonDown(own, toward, *onPatch, x, tol, size);
        if (!(std::fabs(least) <= tol)) continue;
        Point3d foot = x;
        if (!Onto(field, foot, 0.25 * tol)) continue;
        if (vexil::detail::FaceHoldsPoint(*byField, foot, tol)) return 1;
        grazes = true;
    }
    // An extrusion's face reaches the other surface only beyond the other
    // face: a contact where that face's boundary runs (an edge resting on
    // the surface), which neither the curves nor the walks settle, is left
    // to the meshes, unless the faces' nearest pair settled apart (the
    // meshes' chords may meet across a gap of a few tolerances).
    return extrusion && grazes && seen != Contact::kApart && CollideTriangleTrees(other) ? 1 : 0;
}
