#include "engine/SurfacePolish.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/OBB.h"
#include "faces/ExtrudeFace.h"
#include "faces/InstSetFace.h"
#include "faces/RevolveFace.h"
#include "geometry/BSplineCurve3d.h"
#include "geometry/Box3d.h"
#include "geometry/Circle3d.h"
#include "geometry/Cone3d.h"
#include "geometry/Curve3d.h"
#include "geometry/Cylinder3d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/ExtrudeSurf3d.h"
#include "geometry/Globals.h"
#include "geometry/Line3d.h"
#include "geometry/Plane3d.h"
#include "geometry/Polyline3d.h"
#include "geometry/RevolveSurf3d.h"
#include "geometry/Sphere3d.h"
#include "geometry/ThreadMemory.h"
#include "geometry/Torus3d.h"
#include "intersect/QuadricVec.h"

namespace vexil::detail {
namespace {

double Norm(const Vector3d& v) { return std::sqrt(Dot(v, v)); }

// Unit, or false for a vector too short to carry a direction.
bool UnitIn(Vector3d v, double scale, Vector3d& out) {
    const double n = Norm(v);
    if (!(n > 1e-300 && n > 1e-15 * scale)) return false;
    out = Times(1.0 / n, v);
    return true;
}

// Some unit vector across the unit vector a.
Vector3d Across(const Vector3d& a) {
    Vector3d u, v;
    PerpendicularFrame(a, u, v);
    return u;
}

// The profile's parameter range: periodic, clamped to a B-spline's range, or
// open (a line).
struct ProfileRange {
    bool periodic = false;
    bool bounded = false;
    double lo = 0.0, hi = 0.0;
    // An elliptic profile, whose point and tangent share one sine and cosine.
    const Ellipse3d* ellipse = nullptr;
    // Past the ends of a bounded open profile, its end tangents run on
    // instead of the clamp.
    bool runsOn = false;
};

ProfileRange RangeOf(const Curve3d& c) {
    ProfileRange r;
    r.ellipse = dynamic_cast<const Ellipse3d*>(&c);
    if (c.IsPeriodic()) {
        r.periodic = r.bounded = true;
        r.hi = c.Period();
    } else if (const auto* b = dynamic_cast<const BSplineCurve3d*>(&c)) {
        r.bounded = b->rangeStart <= b->rangeEnd;
        r.lo = b->rangeStart;
        r.hi = b->rangeEnd;
        // A closed profile wraps round its seam: clamped there, a search
        // from one side stalls on the seam and takes it for an edge.
        if (r.bounded && r.hi > r.lo) {
            Point3d p0, p1, mid;
            b->Evaluate(p0, r.lo);
            b->Evaluate(p1, r.hi);
            b->Evaluate(mid, 0.5 * (r.lo + r.hi));
            r.periodic = DistanceSquared(p0, p1) <= 1e-18 * DistanceSquared(p0, mid);
        }
    }
    return r;
}

double Wrapped(const ProfileRange& r, double t) {
    if (r.periodic) {
        t = std::fmod(t - r.lo, r.hi - r.lo);
        if (t < 0.0) t += r.hi - r.lo;
        return r.lo + t;
    }
    if (r.bounded && !r.runsOn) return std::clamp(t, r.lo, r.hi);
    return t;
}

// The profile's point and tangent at t.
void ProfileAt(const Curve3d& profile, const ProfileRange& range, double t, Point3d& p,
               Vector3d& d) {
    const Ellipse3d* e = range.ellipse;
    if (range.runsOn && range.bounded && !range.periodic && (t < range.lo || t > range.hi)) {
        const double end = t < range.lo ? range.lo : range.hi;
        profile.Derivatives(end, &p, &d, nullptr);
        p = Plus(p, Times(t - end, d));
        return;
    }
    if (!e) {
        profile.Derivatives(t, &p, &d, nullptr);
        return;
    }
    const double c = std::cos(t), sn = std::sin(t);
    const double a = e->semiMajor * c, b = e->semiMinor * sn;
    const double da = -e->semiMajor * sn, db = e->semiMinor * c;
    p = Point3d{e->centre.x + a * e->xAxis.x + b * e->yAxis.x,
                e->centre.y + a * e->xAxis.y + b * e->yAxis.y,
                e->centre.z + a * e->xAxis.z + b * e->yAxis.z};
    d = Vector3d{da * e->xAxis.x + db * e->yAxis.x, da * e->xAxis.y + db * e->yAxis.y,
                 da * e->xAxis.z + db * e->yAxis.z};
}

// The point of the profile nearest to q under a measure given by the
// residual of a profile point and its derivative: Gauss-Newton in the
// profile parameter from t (sampled first when t is not yet known).
template <class Residual>
bool NearestOnProfile(const Curve3d& profile, const ProfileRange& range, Residual residual,
                      double& t, bool& known, Point3d& at, Vector3d& tangent) {
    const auto cost = [&](double s) {
        Point3d p;
        Vector3d d;
        ProfileAt(profile, range, s, p, d);
        Vector3d r, j;
        residual(p, d, r, j);
        return Dot(r, r);
    };
    if (!known) {
        if (!range.bounded) {
            t = 0.0;
        } else {
            constexpr int kSamples = 96;
            double best = HUGE_VAL;
            for (int k = 0; k <= kSamples; ++k) {
                const double s = range.lo + (range.hi - range.lo) * k / kSamples;
                const double c = cost(s);
                if (c < best) best = c, t = s;
            }
        }
        known = true;
    }
    // The residual and its derivative at the current parameter, carried
    // from the step that reached it.
    Vector3d r, j;
    ProfileAt(profile, range, t, at, tangent);
    residual(at, tangent, r, j);
    double f = Dot(r, r);
    for (int it = 0; it < 60; ++it) {
        const double jj = Dot(j, j);
        if (!(jj > 0.0)) break;
        double step = -Dot(j, r) / jj;
        bool moved = false;
        for (int h = 0; h < 40; ++h, step *= 0.5) {
            // Converged: a step this short moves nothing worth a test.
            if (!(std::fabs(step) > 1e-15 * (1.0 + std::fabs(t)))) break;
            const double s = Wrapped(range, t + step);
            Point3d p;
            Vector3d d, rs, js;
            ProfileAt(profile, range, s, p, d);
            residual(p, d, rs, js);
            const double g = Dot(rs, rs);
            if (g < f) {
                moved = std::fabs(s - t) > 1e-15 * (1.0 + std::fabs(t));
                t = s;
                f = g;
                r = rs;
                j = js;
                at = p;
                tangent = d;
                break;
            }
        }
        if (!moved) break;
    }
    return std::isfinite(f);
}

// One side of the search: a face's surface (two offsets in the tangent
// plane at the current point, pulled back onto the surface) or one of its
// boundary edges (its parameter, within its range).
struct Carrier {
    InstSetFace* face = nullptr;
    const Surface3d* surface = nullptr;
    const Edge3d* edge = nullptr;
    double scale = 1.0;  // the face's size, for what counts as short
    // Current point, its tangent basis (surface) or parameter (edge).
    Point3d here{};
    Vector3d t1{}, t2{};
    double t = 0.0;
    double speed = 0.0;  // an edge's, at t
    // The profile parameter of extrusions and revolutions near p.
    double profileT = 0.0;
    bool profileKnown = false;
    // A revolution's profile runs on past its ends (a descent's chart).
    bool runsOn = false;
    // An extrusion's boundary edge held as a polyline of the profile at one
    // height: searched on the exact profile shifted there instead, so its
    // pair is not off by the polyline's chords.
    const Curve3d* rim = nullptr;
    Vector3d rimShift{};
    double rimLo = 0.0, rimHi = 0.0;
    bool rimLoop = false;
    // An end point of a boundary edge, held fixed: a minimum at an edge's
    // end, where the edge's clamped parameter stalls the search.
    bool fixed = false;

    // The profile's range, found once.
    mutable ProfileRange range{};
    mutable bool rangeKnown = false;

    int Dof() const { return fixed ? 0 : edge ? 1 : 2; }

    const ProfileRange& Range(const Curve3d& profile) const {
        if (!rangeKnown) range = RangeOf(profile), rangeKnown = true;
        return range;
    }

    void EdgeDerivatives(double s, Point3d& p, Vector3d& d) const {
        if (!rim) {
            edge->Derivatives(s, &p, &d, nullptr);
            return;
        }
        rim->Derivatives(s, &p, &d, nullptr);
        p = Plus(p, rimShift);
    }

    void EdgePoint(double s, Point3d& p) const {
        Vector3d d;
        EdgeDerivatives(s, p, d);
    }

    // The point of the surface nearest to q, near the current point, and
    // the surface normal there.
    bool Foot(const Point3d& q, Point3d& out, Vector3d& n, double& hint, bool& known) const {
        switch (surface->GetType()) {
            case SurfacePlane: {
                const auto& s = static_cast<const Plane3d&>(*surface);
                out = Along(q, -(Dot(s.normal, q) - s.d), s.normal);
                n = s.normal;
                return true;
            }
            case SurfaceSphere: {
                const auto& s = static_cast<const Sphere3d&>(*surface);
                if (!UnitIn(Minus(q, s.centre), scale, n)) return false;
                out = Along(s.centre, s.radius, n);
                return true;
            }
            case SurfaceCylinder: {
                const auto& s = static_cast<const Cylinder3d&>(*surface);
                Vector3d a;
                if (!UnitIn(s.axis.direction, 1.0, a)) return false;
                const Vector3d w = Minus(q, s.axis.origin);
                const double h = Dot(w, a);
                if (!UnitIn(Minus(w, Times(h, a)), scale, n)) return false;
                out = Plus(Along(s.axis.origin, h, a), Times(s.radius, n));
                return true;
            }
            case SurfaceCone: {
                const auto& s = static_cast<const Cone3d&>(*surface);
                const Vector3d w = Minus(q, s.apex);
                const double h = Dot(w, s.axis);
                Vector3d e;
                if (!UnitIn(Minus(w, Times(h, s.axis)), scale, e)) e = Across(s.axis);
                const double c = std::cos(s.halfAngle), sn = std::sin(s.halfAngle);
                const Vector3d g = Plus(Times(c, s.axis), Times(sn, e));
                // One nappe: the apex is the nearest point behind it.
                out = Along(s.apex, std::max(0.0, Dot(w, g)), g);
                n = Plus(Times(-sn, s.axis), Times(c, e));
                return true;
            }
            case SurfaceTorus: {
                const auto& s = static_cast<const Torus3d&>(*surface);
                const Vector3d w = Minus(q, s.centre);
                const double h = Dot(w, s.axis);
                Vector3d e;
                if (!UnitIn(Minus(w, Times(h, s.axis)), scale, e)) return false;
                const Point3d core = Along(s.centre, std::fabs(s.majorRadius), e);
                if (!UnitIn(Minus(q, core), scale, n)) return false;
                out = Along(core, s.minorRadius, n);
                return true;
            }
            case SurfaceExtrusion: {
                const auto& s = static_cast<const ExtrudeSurf3d&>(*surface);
                Vector3d d;
                if (!UnitIn(s.direction, 1.0, d)) return false;
                const auto across = [&d](const Vector3d& v) {
                    return Minus(v, Times(Dot(v, d), d));
                };
                const auto residual = [&](const Point3d& p, const Vector3d& dp, Vector3d& r,
                                          Vector3d& j) {
                    r = across(Minus(p, q));
                    j = across(dp);
                };
                Point3d p;
                Vector3d dp;
                if (!NearestOnProfile(*s.profile, Range(*s.profile), residual, hint, known, p, dp))
                    return false;
                out = Along(p, Dot(Minus(q, p), d), d);
                Vector3d c;
                Cross(across(dp), d, c);
                return UnitIn(c, 1e-300, n);
            }
            case SurfaceRevolution: {
                const auto& s = static_cast<const RevolveSurf3d&>(*surface);
                Vector3d a;
                if (!UnitIn(s.axis.direction, 1.0, a)) return false;
                const Point3d& o = s.axis.origin;
                const Vector3d w = Minus(q, o);
                const double hq = Dot(w, a);
                Vector3d e;
                const bool offAxis = UnitIn(Minus(w, Times(hq, a)), scale, e);
                const double rq = offAxis ? Norm(Minus(w, Times(hq, a))) : 0.0;
                // (distance from the axis, height) of a profile point against q's.
                const auto residual = [&](const Point3d& p, const Vector3d& dp, Vector3d& r,
                                          Vector3d& j) {
                    const Vector3d v = Minus(p, o);
                    const double h = Dot(v, a);
                    const Vector3d radial = Minus(v, Times(h, a));
                    const double rho = Norm(radial);
                    const double drho =
                        rho > 0.0 ? Dot(radial, dp) / rho : Norm(Minus(dp, Times(Dot(dp, a), a)));
                    r = {rho - rq, h - hq, 0.0};
                    j = {drho, Dot(dp, a), 0.0};
                };
                ProfileRange profileRange = Range(*s.profile);
                profileRange.runsOn = runsOn;
                Point3d p;
                Vector3d dp;
                if (!NearestOnProfile(*s.profile, profileRange, residual, hint, known, p, dp))
                    return false;
                const Vector3d v = Minus(p, o);
                const double h = Dot(v, a);
                const Vector3d radial = Minus(v, Times(h, a));
                const double rho = Norm(radial);
                if (!offAxis) {
                    // q on the axis: every direction is as near; keep the current one.
                    Vector3d cur = Minus(Minus(here, o), Times(Dot(Minus(here, o), a), a));
                    if (!UnitIn(cur, scale, e)) e = Across(a);
                }
                out = Plus(Along(o, h, a), Times(rho, e));
                const double drho = rho > 0.0 ? Dot(radial, dp) / rho : 0.0;
                const double dh = Dot(dp, a);
                return UnitIn(Plus(Times(dh, e), Times(-drho, a)), 1e-300, n);
            }
            default:
                return false;
        }
    }

    // Sets the current point to the foot of q and its tangent basis.
    bool Centre(const Point3d& q) {
        if (edge) return false;
        Point3d f;
        Vector3d n;
        if (!Foot(q, f, n, profileT, profileKnown)) return false;
        here = f;
        PerpendicularFrame(n, t1, t2);
        return true;
    }

    // The edge's parameter at s: clamped to its range, or wrapped round
    // an edge that closes on itself (a whole circle or ellipse).
    double OnEdge(double s) const {
        if (rim) {
            if (!rimLoop) return std::clamp(s, rimLo, rimHi);
            const double span = rimHi - rimLo;
            double w = std::fmod(s - rimLo, span);
            if (w < 0.0) w += span;
            return rimLo + w;
        }
        const double lo = std::min(edge->StartParam(), edge->EndParam());
        const double hi = std::max(edge->StartParam(), edge->EndParam());
        const Curve3d& c = edge->GetCurve();
        if (c.IsPeriodic() && std::fabs(hi - lo - c.Period()) <= 1e-12 * c.Period()) {
            const double span = hi - lo;
            double w = std::fmod(s - lo, span);
            if (w < 0.0) w += span;
            return lo + w;
        }
        return std::clamp(s, lo, hi);
    }

    bool CentreOnEdge(double s) {
        t = OnEdge(s);
        Vector3d d;
        EdgeDerivatives(t, here, d);
        speed = Norm(d);
        return true;
    }

    // The point at offsets x (lengths) from the current one.
    bool At(const double* x, Point3d& out, double& edgeT) const {
        if (fixed) {
            out = here;
            edgeT = t;
            return true;
        }
        if (edge) {
            edgeT = OnEdge(t + (speed > 0.0 ? x[0] / speed : 0.0));
            EdgePoint(edgeT, out);
            return true;
        }
        Vector3d n;
        double hint = profileT;
        bool known = profileKnown;
        return Foot(Plus(here, Plus(Times(x[0], t1), Times(x[1], t2))), out, n, hint, known);
    }
};

// Half the squared distance of the two carriers at offsets x (A's first).
double Cost(const Carrier& a, const Carrier& b, const double* x, Point3d* pa = nullptr,
            Point3d* pb = nullptr, double* ta = nullptr, double* tb = nullptr) {
    Point3d qa, qb;
    double sa = 0.0, sb = 0.0;
    if (!a.At(x, qa, sa) || !b.At(x + a.Dof(), qb, sb)) return HUGE_VAL;
    if (pa) *pa = qa;
    if (pb) *pb = qb;
    if (ta) *ta = sa;
    if (tb) *tb = sb;
    const Vector3d r = Minus(qa, qb);
    return 0.5 * Dot(r, r);
}

// Solves (H + lambda diag) x = -g for n <= 4 by elimination; false when
// singular.
bool SolveDamped(int n, const double H[4][4], const double* g, double lambda, double* x) {
    double M[4][5];
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) M[i][j] = H[i][j];
        M[i][i] += lambda * (std::fabs(H[i][i]) + 1e-12);
        M[i][n] = -g[i];
    }
    for (int c = 0; c < n; ++c) {
        int piv = c;
        for (int i = c + 1; i < n; ++i)
            if (std::fabs(M[i][c]) > std::fabs(M[piv][c])) piv = i;
        if (!(std::fabs(M[piv][c]) > 1e-300)) return false;
        for (int j = 0; j <= n; ++j) std::swap(M[c][j], M[piv][j]);
        for (int i = c + 1; i < n; ++i) {
            const double f = M[i][c] / M[c][c];
            for (int j = c; j <= n; ++j) M[i][j] -= f * M[c][j];
        }
    }
    for (int i = n - 1; i >= 0; --i) {
        double v = M[i][n];
        for (int j = i + 1; j < n; ++j) v -= M[i][j] * x[j];
        x[i] = v / M[i][i];
    }
    return true;
}

struct Polished {
    bool settled = false;
    double distance = HUGE_VAL;
    Point3d a{}, b{};
};

// A carrier's points at the central-difference offsets of one Newton
// step: its current point, +h and -h along each of its offsets, and the
// four (+-h, +-h) pairs of its two offsets.
struct Probes {
    Point3d p[9];
    bool ok[9] = {};
    static int Plus(int l) { return 1 + 2 * l; }
    static int Minus(int l) { return 2 + 2 * l; }
    static int Both(int k) { return 5 + k; }

    void Take(const Carrier& c, double h) {
        double t = 0.0;
        const double x0[2] = {0, 0};
        ok[0] = c.At(x0, p[0], t);
        const int dof = c.Dof();
        for (int l = 0; l < dof; ++l) {
            double xp[2] = {0, 0}, xm[2] = {0, 0};
            xp[l] = h;
            xm[l] = -h;
            ok[Plus(l)] = c.At(xp, p[Plus(l)], t);
            ok[Minus(l)] = c.At(xm, p[Minus(l)], t);
        }
        if (dof < 2) return;
        // The second offset's sign first, as the pairs (i, j) = (1, 0) run.
        const double sign[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
        for (int k = 0; k < 4; ++k) {
            const double x[2] = {sign[k][1] * h, sign[k][0] * h};
            ok[Both(k)] = c.At(x, p[Both(k)], t);
        }
    }
};

// Whether the carrier's point lies on its surface run on past a profile's
// end, off the surface itself by more than the tolerance.
bool PastProfileEnd(const Carrier& c, double tolerance) {
    if (!c.runsOn || c.edge || c.fixed) return false;
    Carrier clamped = c;
    clamped.runsOn = false;
    Point3d foot;
    Vector3d n;
    double hint = c.profileT;
    bool known = c.profileKnown;
    if (!clamped.Foot(c.here, foot, n, hint, known)) return false;
    return DistanceSquared(foot, c.here) > tolerance * tolerance;
}

// Damped Newton steps on half the squared distance, the derivatives by
// central differences in the charts of the current points; settled once a
// step changes the distance by less than a small part of the tolerance.
Polished Descend(Carrier a, Carrier b, double tolerance) {
    Polished out;
    // Clamped at a profile's end, the probes beside a rim would stop on it
    // and fake a steep wall there: the surfaces run on instead.
    a.runsOn = b.runsOn = true;
    const int n = a.Dof() + b.Dof();
    const double h = 1e-4 * std::sqrt(tolerance * std::max(a.scale, b.scale)) +
                     1e-7 * std::min(a.scale, b.scale);
    double lambda = 1e-8;
    double x0[4] = {0, 0, 0, 0};
    double f = Cost(a, b, x0);
    if (!std::isfinite(f)) return out;
    for (int it = 0; it < 80; ++it) {
        // Each side's points at the difference offsets, found once: the
        // cost of any offset pair is the two points' separation.
        Probes sideA, sideB;
        sideA.Take(a, h);
        sideB.Take(b, h);
        const auto cost = [&](int ia, int ib) {
            if (!sideA.ok[ia] || !sideB.ok[ib]) return HUGE_VAL;
            const Vector3d r = Minus(sideA.p[ia], sideB.p[ib]);
            return 0.5 * Dot(r, r);
        };
        const int na = a.Dof();
        double g[4], H[4][4];
        for (int i = 0; i < n; ++i) {
            const bool onA = i < na;
            const int l = onA ? i : i - na;
            const double fp = onA ? cost(Probes::Plus(l), 0) : cost(0, Probes::Plus(l));
            const double fm = onA ? cost(Probes::Minus(l), 0) : cost(0, Probes::Minus(l));
            g[i] = (fp - fm) / (2 * h);
            H[i][i] = (fp - 2 * f + fm) / (h * h);
            for (int j = 0; j < i; ++j) {
                // Offsets (+,+), (+,-), (-,+), (-,-) on i and j.
                double v[4];
                for (int k = 0; k < 4; ++k) {
                    if (j >= na) {
                        v[k] = cost(0, Probes::Both(k));
                    } else if (onA) {
                        v[k] = cost(Probes::Both(k), 0);
                    } else {
                        const int si = k < 2 ? 0 : 1, sj = k % 2;
                        v[k] = cost(sj ? Probes::Minus(j) : Probes::Plus(j),
                                    si ? Probes::Minus(l) : Probes::Plus(l));
                    }
                }
                H[i][j] = H[j][i] = (v[0] - v[1] - v[2] + v[3]) / (4 * h * h);
            }
        }
        bool accepted = false;
        for (int tries = 0; tries < 16 && !accepted; ++tries, lambda *= 10) {
            double step[4];
            if (!SolveDamped(n, H, g, lambda, step)) continue;
            Point3d pa, pb;
            double ta = 0.0, tb = 0.0;
            const double fn = Cost(a, b, step, &pa, &pb, &ta, &tb);
            if (!(fn <= f)) continue;
            accepted = true;
            lambda = std::max(lambda * 1e-3, 1e-12);
            const double gain = std::sqrt(2 * f) - std::sqrt(2 * fn);
            // Move the charts to the new points.
            const bool okA = a.fixed || (a.edge ? a.CentreOnEdge(ta) : a.Centre(pa));
            const bool okB = b.fixed || (b.edge ? b.CentreOnEdge(tb) : b.Centre(pb));
            if (!okA || !okB) return out;
            f = Cost(a, b, x0);
            if (gain <= 1e-3 * tolerance) out.settled = true;
        }
        if (!accepted) {
            // No step lowers the distance: a minimum within rounding.
            out.settled = true;
        }
        if (out.settled) break;
    }
    // A pair past a profile's end lies off its face: the rims measure it.
    if (PastProfileEnd(a, tolerance) || PastProfileEnd(b, tolerance)) return Polished{};
    out.distance = std::sqrt(2 * f);
    out.a = a.here;
    out.b = b.here;
    return out;
}

double LargestSide(InstSetFace& face) {
    if (!face.box) return 1.0;
    const auto& h = face.box->halfExtents;
    return std::max(2.0 * std::max({double(h.x), double(h.y), double(h.z)}), 1e-300);
}

// A cone face reaching its apex holds a corner no edge ends at, where the
// surface has no normal to descend by: a fixed point of its own.
bool ApexOf(InstSetFace& face, Carrier& out) {
    Surface3d* s = face.GetSurface();
    if (!s || s->GetType() != SurfaceCone) return false;
    const Point3d& apex = static_cast<const Cone3d*>(s)->apex;
    if (!face.ContainsPoint(apex)) return false;
    out.face = &face;
    out.surface = s;
    out.scale = LargestSide(face);
    out.fixed = true;
    out.here = apex;
    return true;
}

// Whether a descent on the carrier's cone surface ended at the apex, where
// the surface has no normal: there it has not settled, and the apex is met
// as the corner it is.
bool EndsAtApex(const Carrier& c, const Point3d& p, double tolerance) {
    if (c.edge || c.fixed || !c.surface || c.surface->GetType() != SurfaceCone) return false;
    const Point3d& apex = static_cast<const Cone3d*>(c.surface)->apex;
    return DistanceSquared(apex, p) <= tolerance * tolerance;
}

// The edge's sample nearest to q: its parameter, its squared distance, and
// a bound on how much nearer the edge can come within the samples beside
// it (twice the chords to its neighbours, a generous arc length).
struct EdgeSample {
    double u = 0.0, d2 = HUGE_VAL, reach = HUGE_VAL;
};
EdgeSample SampleEdge(const Edge3d& e, const Point3d& q) {
    constexpr int kSamples = 32;
    const double s = e.StartParam(), t = e.EndParam();
    EdgeSample out;
    out.u = s;
    Point3d prev{}, at{};
    int bestK = -1;
    double chordIn = 0.0, chordOut = 0.0;
    for (int k = 0; k <= kSamples; ++k) {
        const double u = s + (t - s) * k / kSamples;
        Point3d p;
        e.Evaluate(p, u);
        if (k > 0 && bestK == k - 1) chordOut = std::sqrt(DistanceSquared(p, at));
        const double d = DistanceSquared(p, q);
        if (d < out.d2) {
            out.d2 = d, out.u = u, bestK = k, at = p;
            chordIn = k > 0 ? std::sqrt(DistanceSquared(p, prev)) : 0.0;
            chordOut = 0.0;
        }
        prev = p;
    }
    out.reach = 2.0 * (chordIn + chordOut);
    return out;
}

// The edge parameter nearest to q, sampled and then refined by the search.
double NearestParam(const Edge3d& e, const Point3d& q) { return SampleEdge(e, q).u; }

// The exact profile behind an extrusion's polyline edge: every sample of
// the edge at one height along the direction, on the surface within the
// polyline's chords. False (the edge kept) otherwise.
bool ExactRim(Carrier& c) {
    if (!c.surface || c.surface->GetType() != SurfaceExtrusion) return false;
    if (!dynamic_cast<const Polyline3d*>(&c.edge->GetCurve())) return false;
    const auto& ex = static_cast<const ExtrudeSurf3d&>(*c.surface);
    Vector3d d;
    if (!ex.profile || !UnitIn(ex.direction, 1.0, d)) return false;
    const ProfileRange range = RangeOf(*ex.profile);
    if (!range.bounded) return false;
    const auto across = [&d](const Vector3d& v) { return Minus(v, Times(Dot(v, d), d)); };
    constexpr int kSamples = 16;
    const double s = c.edge->StartParam(), e = c.edge->EndParam();
    double hint = 0.0, first = 0.0, last = 0.0, height = 0.0;
    bool known = false;
    for (int k = 0; k <= kSamples; ++k) {
        Point3d q;
        c.edge->Evaluate(q, s + (e - s) * k / kSamples);
        const auto residual = [&](const Point3d& p, const Vector3d& dp, Vector3d& r, Vector3d& j) {
            r = across(Minus(p, q));
            j = across(dp);
        };
        known = false;
        Point3d p;
        Vector3d dp;
        if (!NearestOnProfile(*ex.profile, range, residual, hint, known, p, dp)) return false;
        if (Norm(across(Minus(p, q))) > 1e-2 * c.scale) return false;
        const double h = Dot(Minus(q, p), d);
        if (k == 0) height = h, first = hint;
        if (std::fabs(h - height) > 1e-9 * c.scale) return false;
        last = hint;
    }
    Point3d a, b;
    c.edge->Evaluate(a, s);
    c.edge->Evaluate(b, e);
    c.rim = ex.profile.get();
    c.rimShift = Times(height, d);
    // A loop only where the edge closes (a closed B-spline profile wraps,
    // but an edge along part of it ends).
    c.rimLoop = ex.profile->IsPeriodic() || DistanceSquared(a, b) <= 1e-24 * c.scale * c.scale;
    if (c.rimLoop) {
        c.rimLo = range.lo, c.rimHi = range.hi;
        c.rimLoop = c.rimHi > c.rimLo;
    } else {
        c.rimLo = std::min(first, last), c.rimHi = std::max(first, last);
    }
    return c.rimHi > c.rimLo;
}

// The carrier's edge parameter nearest to q, sampled.
double NearestOnCarrier(const Carrier& c, const Point3d& q) {
    if (!c.rim) return NearestParam(*c.edge, q);
    constexpr int kSamples = 128;
    double best = HUGE_VAL, at = c.rimLo;
    for (int k = 0; k <= kSamples; ++k) {
        const double u = c.rimLo + (c.rimHi - c.rimLo) * k / kSamples;
        Point3d p;
        c.EdgePoint(u, p);
        const double dd = DistanceSquared(p, q);
        if (dd < best) best = dd, at = u;
    }
    return at;
}
}  // namespace

namespace {
// The face's own test of a point on its surface.
bool FaceTest(InstSetFace& face, const Point3d& p, double tolerance) {
    Surface3d* s = face.GetSurface();
    if (!s) return false;
    if (s->GetType() == SurfaceExtrusion) {
        auto& ex = static_cast<ExtrudeFace&>(face);
        const Lent<std::vector<ParamInterval>> insideList;
        std::vector<ParamInterval>& inside = *insideList;
        if (!ex.ClassifyRulingLine(Line3d(p, ex.Direction()), inside)) return false;
        for (const ParamInterval& i : inside)
            if (i.lo - tolerance <= 0.0 && 0.0 <= i.hi + tolerance) return true;
        return false;
    }
    if (s->GetType() == SurfaceRevolution) {
        auto& rev = static_cast<RevolveFace&>(face);
        const Line3d& axis = rev.surface->axis;
        Vector3d a;
        if (!UnitIn(axis.direction, 1.0, a)) return false;
        const Vector3d w = Minus(p, axis.origin);
        const double h = Dot(w, a);
        const double rho = Norm(Minus(w, Times(h, a)));
        if (!(rho > tolerance)) return true;  // on the axis: a pole of the face
        Circle3d parallel(Along(axis.origin, h, a), a, rho);
        const Lent<std::vector<ParamInterval>> insideList;
        std::vector<ParamInterval>& inside = *insideList;
        if (!rev.CoaxialCircleIntervals(parallel, inside)) return false;
        const double t = parallel.ParamOfPoint(p);
        const double slack = tolerance / rho;
        for (const ParamInterval& i : inside)
            for (const double u : {t, t + parallel.Period(), t - parallel.Period()})
                if (i.lo - slack <= u && u <= i.hi + slack) return true;
        return false;
    }
    return face.ContainsPoint(p);
}

}  // namespace

namespace {
// A span of this share of the period or more is a whole turn.
constexpr double kWholeTurn = 1.0 - 1e-12;

// Whether the edge runs a whole turn of a periodic curve: its seam is no end.
bool ClosesRound(const Edge3d& e) {
    const Curve3d& c = e.GetCurve();
    return c.IsPeriodic() && std::fabs(e.EndParam() - e.StartParam()) >= c.Period() * kWholeTurn;
}

// The refinement of NearestOnEdge from its sample at u0. On a closed round
// edge the bracket runs across the seam: a sample at one end stands for the
// points on both sides of it.
double RefineBeside(const Edge3d& e, const Point3d& q, double u0, Point3d& at) {
    const double s = e.StartParam(), t = e.EndParam();
    const double step = (t - s) / 32;
    const double first = std::min(s, t), last = std::max(s, t);
    const bool wraps = ClosesRound(e);
    double lo = u0 - std::fabs(step), hi = u0 + std::fabs(step);
    if (!wraps) lo = std::max(first, lo), hi = std::min(last, hi);
    const auto gap = [&](double u) {
        Point3d p;
        e.Evaluate(p, u);
        return DistanceSquared(p, q);
    };
    const double g = 0.5 * (std::sqrt(5.0) - 1);
    double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo), f1 = gap(x1), f2 = gap(x2);
    for (int it = 0; it < 60; ++it) {
        if (f1 < f2) {
            hi = x2, x2 = x1, f2 = f1, x1 = hi - g * (hi - lo), f1 = gap(x1);
        } else {
            lo = x1, x1 = x2, f1 = f2, x2 = lo + g * (hi - lo), f2 = gap(x2);
        }
    }
    double u = f1 < f2 ? x1 : x2;
    if (wraps && u < first) u += e.GetCurve().Period();
    if (wraps && u > last) u -= e.GetCurve().Period();
    e.Evaluate(at, u);
    return u;
}

// Whether the edge's two ends are one point within the tolerance: a loop
// whose curve has no period (a closed rim drawn as a polyline), its last
// vertex perhaps the first one recomputed.
bool EndsMeet(const Edge3d& e) {
    Point3d a, b;
    e.Evaluate(a, e.StartParam());
    e.Evaluate(b, e.EndParam());
    const double t = ActiveLinearTolerance();
    return DistanceSquared(a, b) <= t * t;
}

// As RefineBeside; a sample at an end of a loop without a period stands for
// the points beside both ends, and the nearer refinement is kept.
double RefineOnEdge(const Edge3d& e, const Point3d& q, double u0, Point3d& at) {
    const double s = e.StartParam(), t = e.EndParam();
    const double u = RefineBeside(e, q, u0, at);
    if ((u0 != s && u0 != t) || ClosesRound(e) || !EndsMeet(e)) return u;
    Point3d other;
    const double v = RefineBeside(e, q, u0 == s ? t : s, other);
    if (!(DistanceSquared(other, q) < DistanceSquared(at, q))) return u;
    at = other;
    return v;
}
}  // namespace

double NearestOnEdge(const Edge3d& e, const Point3d& q, Point3d& at) {
    return RefineOnEdge(e, q, NearestParam(e, q), at);
}

namespace {
// The boundary point of the face nearest to q: sampled along each edge,
// refined by golden sections.
bool NearestBoundaryPoint(InstSetFace& face, const Point3d& q, Point3d& out) {
    face.BuildEdges();
    // Every edge sampled first: an edge whose samples stay farther than
    // the nearest sample of all, by more than its chords allow, is not
    // refined (it cannot hold the nearest point).
    constexpr size_t kScreened = 16;
    EdgeSample samples[kScreened];
    const size_t count = face.edges.size();
    const bool screen = count <= kScreened;
    double bound = HUGE_VAL;
    if (screen) {
        for (size_t i = 0; i < count; ++i) {
            if (!face.edges[i]) continue;
            samples[i] = SampleEdge(*face.edges[i], q);
            bound = std::min(bound, samples[i].d2);
        }
        bound = std::sqrt(bound);
    }
    double best = HUGE_VAL;
    for (size_t i = 0; i < count; ++i) {
        const auto& e = face.edges[i];
        if (!e) continue;
        Point3d p;
        if (screen) {
            if (std::sqrt(samples[i].d2) - samples[i].reach > bound) continue;
            RefineOnEdge(*e, q, samples[i].u, p);
        } else {
            NearestOnEdge(*e, q, p);
        }
        const double d = DistanceSquared(p, q);
        if (d < best) {
            best = d;
            out = p;
        }
    }
    return std::isfinite(best);
}

// How far from its boundary a face's own test is trusted, as a part of the
// face's size: the faces decide points near their boundary on sampled
// boundary curves (a sphere's rims in its chart), whose chords stray from
// the edge by far less.
constexpr double kTrustedBoundaryGap = 2e-2;

// The most a face's mesh strays from its surface, as a part of the face's
// size: the tessellations' chords stay well within it.
constexpr double kMeshChordReach = 2e-2;
}  // namespace

namespace {
// A B-spline's derivative is a B-spline of one degree less with control
// points p (P[i+1] - P[i]) / (u[i+p+1] - u[i+1]), and lies in their hull.
double SplineSpeed(const BSplineCurve3d& c) {
    const int p = c.degree;
    const auto& P = c.controlPoints;
    const auto& u = c.knots;
    if (p < 1 || P.size() < 2 || u.size() != P.size() + size_t(p) + 1) return 0.0;
    double most = 0.0;
    for (size_t i = 0; i + 1 < P.size(); ++i) {
        const double span = u[i + size_t(p) + 1] - u[i + 1];
        if (span > 0.0) most = std::max(most, p * Norm(Minus(P[i + 1], P[i])) / span);
    }
    return most;
}

// The most an edge's point moves per unit of its parameter: a line's
// direction, a circle's radius, an ellipse's larger semi-axis, a B-spline's
// largest control point of its derivative; zero for other curves.
double EdgeSpeed(const Curve3d& c) {
    if (const auto* k = dynamic_cast<const Line3d*>(&c)) return Norm(k->direction);
    if (const auto* k = dynamic_cast<const Circle3d*>(&c)) return std::fabs(k->radius);
    if (const auto* k = dynamic_cast<const Ellipse3d*>(&c))
        return std::max(std::fabs(k->semiMajor), std::fabs(k->semiMinor));
    if (const auto* k = dynamic_cast<const BSplineCurve3d*>(&c)) return SplineSpeed(*k);
    return 0.0;
}

// Stretches a round edge is sampled in first: it may turn towards the
// other surface anywhere. A line or a B-spline is first bounded whole, and
// halved only where the bound may beat.
int CoarseStretches(const Curve3d& c) {
    return dynamic_cast<const Circle3d*>(&c) || dynamic_cast<const Ellipse3d*>(&c) ? 8 : 1;
}

// How far p lies at least from the face, by its box: the box's rounding to
// floats and its mesh's chords allowed for; zero without a usable box.
double GapToBox(InstSetFace& face, const Point3d& p) {
    if (!face.box || face.box->IsDegenerate()) return 0.0;
    Box3d b;
    OBB::ToBox3d(*face.box, b);
    const double lo[3] = {b.xmin, b.ymin, b.zmin}, hi[3] = {b.xmax, b.ymax, b.zmax};
    const double q[3] = {p.x, p.y, p.z};
    double outside = 0.0, size = 0.0;
    for (int k = 0; k < 3; ++k) {
        const double d = std::max({lo[k] - q[k], q[k] - hi[k], 0.0});
        outside += d * d;
        size = std::max({size, std::fabs(lo[k]), std::fabs(hi[k])});
    }
    const double slack = kMeshChordReach * LargestSide(face) + 1e-6 * size;
    return std::max(0.0, std::sqrt(outside) - slack);
}

// An edge's point at u against the other face's surface: the gap to
// its foot there, and how fast the gap changes along u.
struct GapSample {
    double u = 0.0, gap = HUGE_VAL, slope = 0.0;
    Carrier foot;
};

// Stretches of an edge are halved down to this part of the edge's range at
// the most.
constexpr int kFinestStretches = 64;

// The dips of an edge's gap to a surface that may lie below beat():
// the gap changes no faster than the edge's point moves, so a stretch of
// parameter length h between gaps g0 and g1 stays above
// (g0 + g1 - speed h) / 2. Stretches are halved only while that bound may
// beat; across a finest stretch where the gap turns upwards, false position
// on its slope closes in on the dip until the dip cannot beat, and found()
// gets the dip's point when it beats. sample(u, warm, out) fills out (warm:
// a nearby sample's foot to start from, or null); coarse stretches are
// sampled first.
template <class Sample, class Beat, class Found>
void LowerDips(double lo, double hi, double speed, int coarse, Sample sample, Beat beat,
               Found found) {
    // Every coarse stretch halved down to the finest.
    constexpr int kPool = kFinestStretches + 1;
    GapSample pool[kPool];
    int used = 0;
    struct Stretch {
        int a, b;
    };
    Stretch stack[kPool];
    int top = 0;
    for (int k = 0; k <= coarse; ++k) sample(lo + (hi - lo) * k / coarse, nullptr, pool[used++]);
    for (int k = coarse; k > 0; --k) stack[top++] = {k - 1, k};
    // A minimum at an end of the edge: no turn of the gap across a stretch.
    for (const int k : {0, coarse})
        if (pool[k].gap < beat()) found(pool[k]);
    const double finest = (hi - lo) / kFinestStretches * (1.0 + 1e-9);
    while (top > 0) {
        const Stretch s = stack[--top];
        const GapSample& a = pool[s.a];
        const GapSample& b = pool[s.b];
        const double h = b.u - a.u;
        if (!(0.5 * (a.gap + b.gap - speed * h) < beat())) continue;
        if (h > finest && used < kPool && top + 2 <= kPool) {
            const int m = used++;
            sample(0.5 * (a.u + b.u), a.gap <= b.gap ? &a.foot : &b.foot, pool[m]);
            stack[top++] = {m, s.b};
            stack[top++] = {s.a, m};
            continue;
        }
        if (!(a.slope < 0.0 && b.slope > 0.0)) continue;
        GapSample left = a, right = b, mid;
        for (int it = 0; it < 60; ++it) {
            const double span = right.u - left.u;
            if (!(0.5 * (left.gap + right.gap - speed * span) < beat())) break;
            // Where the slope's chord turns, kept off the ends.
            const double f = std::clamp(left.slope / (left.slope - right.slope), 0.1, 0.9);
            sample(left.u + f * span, f <= 0.5 ? &left.foot : &right.foot, mid);
            if (mid.gap < beat()) break;
            // Convex about its dip, the gap stays above its tangent there.
            if (!(mid.gap - std::fabs(mid.slope) * span < beat())) break;
            (mid.slope < 0.0 ? left : right) = mid;
        }
        const GapSample& low = mid.gap <= std::min(left.gap, right.gap) ? mid
                               : left.gap <= right.gap                  ? left
                                                                        : right;
        if (low.gap < beat()) found(low);
    }
}
}  // namespace

// A point near the boundary is decided by a probe a safe distance from the
// boundary, on the surface, along the way from the nearest boundary point
// to the point: both lie on one side of the edge.
bool FaceHoldsPoint(InstSetFace& face, const Point3d& p, double tolerance) {
    Surface3d* s = face.GetSurface();
    if (!s) return false;
    Point3d c;
    if (face.edges.empty() && (face.BuildEdges(), face.edges.empty()))
        return FaceTest(face, p, tolerance);
    if (!NearestBoundaryPoint(face, p, c)) return FaceTest(face, p, tolerance);
    const double reach = kTrustedBoundaryGap * LargestSide(face);
    const double gap = std::sqrt(DistanceSquared(c, p));
    if (gap >= reach) return FaceTest(face, p, tolerance);
    if (gap <= tolerance) return true;
    Carrier carrier;
    carrier.face = &face;
    carrier.surface = s;
    carrier.scale = LargestSide(face);
    carrier.here = p;
    Point3d probe;
    Vector3d n;
    double hint = 0.0;
    bool known = false;
    if (!carrier.Foot(Along(c, reach / gap, Minus(p, c)), probe, n, hint, known))
        return FaceTest(face, p, tolerance);
    return FaceTest(face, probe, tolerance);
}

double BoundaryGap(InstSetFace& face, const Point3d& p) {
    Point3d c;
    return NearestBoundaryPoint(face, p, c) ? std::sqrt(DistanceSquared(c, p)) : HUGE_VAL;
}

double PolishReach(InstSetFace& f1, InstSetFace& f2) {
    return kMeshChordReach * std::max(LargestSide(f1), LargestSide(f2));
}

bool PolishOnFaces(InstSetFace& f1, InstSetFace& f2, double tolerance, DistanceResult& r,
                   bool edgeDips) {
    if (r.status != kDistanceFound || !f1.GetSurface() || !f2.GetSurface()) return false;
    const Point3d m1{r.pointA[0], r.pointA[1], r.pointA[2]};
    const Point3d m2{r.pointB[0], r.pointB[1], r.pointB[2]};
    f1.BuildEdges();
    f2.BuildEdges();
    const auto surfaceOf = [](InstSetFace& f, const Point3d& seed, Carrier& c) {
        c.face = &f;
        c.surface = f.GetSurface();
        c.scale = LargestSide(f);
        return c.Centre(seed);
    };
    const auto edgeOf = [](InstSetFace& f, const Edge3d& e, const Point3d& seed, Carrier& c) {
        c.face = &f;
        c.surface = f.GetSurface();
        c.edge = &e;
        c.scale = LargestSide(f);
        ExactRim(c);
        return c.CentreOnEdge(NearestOnCarrier(c, seed));
    };
    // Kept per thread, so a warm computation allocates nothing here (a
    // nested call, should a face's test ever make one, has its own).
    thread_local std::vector<Carrier> keptFirst, keptSecond;
    thread_local bool inUse = false;
    std::vector<Carrier> ownFirst, ownSecond;
    const bool nested = inUse;
    std::vector<Carrier>& first = nested ? ownFirst : keptFirst;
    std::vector<Carrier>& second = nested ? ownSecond : keptSecond;
    first.clear();
    second.clear();
    inUse = true;
    struct Release {
        bool nested;
        bool& flag;
        ~Release() {
            if (!nested) flag = false;
        }
    } release{nested, inUse};
    for (int side = 0; side < 2; ++side) {
        InstSetFace& f = side ? f2 : f1;
        const Point3d& seed = side ? m2 : m1;
        std::vector<Carrier>& list = side ? second : first;
        Carrier c;
        if (surfaceOf(f, seed, c)) list.push_back(c);
        for (const auto& e : f.edges) {
            Carrier ce;
            if (e && edgeOf(f, *e, seed, ce)) list.push_back(ce);
        }
        // The edges' end points, each once.
        const size_t carriers = list.size();
        for (const auto& e : f.edges) {
            if (!e) continue;
            for (const double u : {e->StartParam(), e->EndParam()}) {
                Carrier cv;
                cv.face = &f;
                cv.surface = f.GetSurface();
                cv.edge = e.get();
                cv.scale = LargestSide(f);
                cv.fixed = true;
                cv.t = u;
                e->Evaluate(cv.here, u);
                bool known = false;
                for (size_t k = carriers; k < list.size() && !known; ++k)
                    known = DistanceSquared(list[k].here, cv.here) <= tolerance * tolerance;
                if (!known) list.push_back(cv);
            }
        }
        Carrier apex;
        if (ApexOf(f, apex)) list.push_back(apex);
    }
    bool settled = false;
    Polished best;
    best.distance = HUGE_VAL;
    const auto consider = [&](const Carrier& a, const Carrier& b) {
        Polished p = Descend(a, b, tolerance);
        if (!std::isfinite(p.distance)) return;
        if (EndsAtApex(a, p.a, tolerance) || EndsAtApex(b, p.b, tolerance)) p.settled = false;
        // Only a pair that would be kept is tested on the faces.
        const bool keep = p.settled ? !settled || p.distance < best.distance
                                    : !settled && p.distance < best.distance;
        if (!keep) return;
        // A point on a boundary edge lies on its face by construction.
        if ((!a.edge && !FaceHoldsPoint(f1, p.a, tolerance)) ||
            (!b.edge && !FaceHoldsPoint(f2, p.b, tolerance)))
            return;
        if (p.settled && (!settled || p.distance < best.distance)) {
            best = p;
            settled = true;
        } else if (!settled && p.distance < best.distance) {
            best = p;
        }
    };
    // The interior pair first; the edges only when it leaves a face.
    for (int pass = 0; pass < 2 && !settled; ++pass) {
        for (const Carrier& a : first) {
            for (const Carrier& b : second) {
                // A cone's apex is a corner of its face, met with the edges.
                const bool interior = !a.edge && !b.edge && !a.fixed && !b.fixed;
                if (interior != (pass == 0) || (a.fixed && b.fixed)) continue;
                consider(a, b);
            }
        }
    }
    // The interior descent cannot pass a cone's apex, where the surface has
    // no normal, and may settle a few tolerances short of it: the apex meets
    // the other surface even then, and replaces the settled pair when nearer
    // by more than the tolerance (a foot just past the other face's rim is
    // held within the tolerance, though the face comes no nearer).
    const auto apexOnSurface = [](const Carrier& x, const Carrier& y) {
        return x.fixed && !x.edge && !y.fixed && !y.edge;
    };
    if (settled) {
        const Polished interior = best;
        for (const Carrier& a : first)
            for (const Carrier& b : second)
                if (apexOnSurface(a, b) || apexOnSurface(b, a)) consider(a, b);
        if (!(best.distance < interior.distance - tolerance)) best = interior;
    }
    // Short of a contact, an edge may hold a nearer minimum against the
    // other surface than the one its point nearest the meshes' pair descends
    // to (a rim curving along a band's ruled surface, a straight edge beside
    // a bulge, dip towards it more than once): every dip of an edge that may
    // beat the best pair by more than the tolerance starts a descent of its
    // own.
    if (edgeDips && !(best.distance <= tolerance)) {
        for (int side = 0; side < 2; ++side) {
            InstSetFace& g = side ? f1 : f2;
            const std::vector<Carrier>& own = side ? second : first;
            const std::vector<Carrier>& other = side ? first : second;
            for (const Carrier& e : own) {
                // An extrusion's rim stands for its exact profile, each of
                // whose points would need a search of the profile of its own.
                if (!e.edge || e.fixed || e.rim) continue;
                const Curve3d& curve = e.edge->GetCurve();
                const double speed = EdgeSpeed(curve);
                const double lo = std::min(e.edge->StartParam(), e.edge->EndParam());
                const double hi = std::max(e.edge->StartParam(), e.edge->EndParam());
                if (!(speed > 0.0) || !(hi > lo) || !std::isfinite(speed * (hi - lo))) continue;
                // The whole edge within its reach of its middle point: an
                // edge that far from the other face's box cannot beat.
                Point3d middle;
                e.EdgePoint(0.5 * (lo + hi), middle);
                if (!(GapToBox(g, middle) - 0.5 * speed * (hi - lo) < best.distance - tolerance))
                    continue;
                const auto sample = [&](double u, const Carrier* warm, GapSample& out) {
                    out.u = u;
                    out.gap = HUGE_VAL;
                    out.slope = 0.0;
                    Point3d p;
                    Vector3d d;
                    e.EdgeDerivatives(u, p, d);
                    const bool ok =
                        warm ? (out.foot = *warm, out.foot.Centre(p)) : surfaceOf(g, p, out.foot);
                    if (!ok) return;
                    const Vector3d w = Minus(p, out.foot.here);
                    out.gap = Norm(w);
                    if (out.gap > 0.0) out.slope = Dot(w, d) / out.gap;
                };
                const auto beat = [&] { return best.distance - tolerance; };
                const auto found = [&](const GapSample& dip) {
                    Carrier start = e;
                    start.CentreOnEdge(dip.u);
                    // A foot past the other face's rim: from the point of the
                    // other face's boundary nearest it instead.
                    const Carrier* from = &dip.foot;
                    Carrier near;
                    if (!FaceHoldsPoint(g, dip.foot.here, tolerance)) {
                        double closest = HUGE_VAL;
                        for (const Carrier& o : other) {
                            if (!o.edge || o.fixed) continue;
                            Carrier c = o;
                            c.CentreOnEdge(NearestOnCarrier(o, dip.foot.here));
                            const double d = DistanceSquared(c.here, dip.foot.here);
                            if (d < closest) closest = d, near = c;
                        }
                        if (!std::isfinite(closest)) return;
                        from = &near;
                    }
                    if (side == 0)
                        consider(start, *from);
                    else
                        consider(*from, start);
                };
                LowerDips(lo, hi, speed, CoarseStretches(curve), sample, beat, found);
            }
        }
    }
    // A pair on both faces is never below the truth; the mesh's may be.
    if (settled || (std::isfinite(best.distance) && best.distance <= r.distance + tolerance)) {
        r.distance = best.distance;
        r.pointA[0] = best.a.x, r.pointA[1] = best.a.y, r.pointA[2] = best.a.z;
        r.pointB[0] = best.b.x, r.pointB[1] = best.b.y, r.pointB[2] = best.b.z;
    }
    return settled;
}

}  // namespace vexil::detail
