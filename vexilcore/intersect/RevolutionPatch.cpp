#include "intersect/RevolutionPatch.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "geometry/Angles.h"
#include "geometry/BSplineCurve3d.h"
#include "geometry/Box3d.h"
#include "geometry/Circle3d.h"
#include "geometry/Curve3d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/Line3d.h"
#include "geometry/Polyline3d.h"
#include "geometry/RevolveSurf3d.h"
#include "geometry/ThreadMemory.h"
#include "intersect/BracketedRoot.h"

namespace vexil::detail {
namespace {
// Profile samples: enough that the nearest chord holds the nearest point
// on the profiles of models, more for B-splines with many spans.
constexpr int kMinSamples = 128;
constexpr int kSamplesPerControl = 8;
constexpr int kMaxSamples = 2048;
// Steps outward bracketing a minimum, and the root finder's steps.
constexpr int kExpansions = 60;
constexpr int kRootSteps = 200;
// Samples of the profile when the patch looks for its stretch near the region.
constexpr int kRangeSamples = 512;
// Cells per feature length and the bounds of the grid counts (as the
// other patches of the zero-curve grids).
constexpr double kCellsPerFeature = 4.0;
constexpr int kMinAround = 64, kMaxAround = 1024;
constexpr int kMinAlong = 32, kMaxAlong = 1024;
// A region whose ball reaches less than this share of its distance from
// the axis gets a grid over its sector of the turn (about 88 degrees at
// most).
constexpr double kSectorReach = 0.7;
// A circle or an ellipse whose plane holds the axis to within this share
// of its size is read in that plane (as a line's test of the same).
constexpr double kPlanarSlack = 1e-12;
// Semi-axes nearer equal than this share: a circle, met along its radius.
constexpr double kRoundSlack = 1e-13;
// The flattest ellipse the foot's root is scaled for (minor over major).
constexpr double kFlattest = 1e-6;
// Steps of the ellipse foot's root: what halving a double's bracket needs
// at most (it stops once no double lies inside), twice over for the
// Newton steps between halvings; and the share of the root (two of its
// rounding units) below which a step has settled.
constexpr int kEllipseSteps = 2200;
constexpr double kSettledStep = 0x1p-51;

Vector3d Sub(const Vector3d& a, const Vector3d& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vector3d Scaled(double s, const Vector3d& a) { return {s * a.x, s * a.y, s * a.z}; }
Vector3d CrossOf(const Vector3d& a, const Vector3d& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Len(const Vector3d& v) { return std::sqrt(Dot(v, v)); }
// Unit, or false for a zero or non-finite vector (no length floor: the
// surfaces may be of any size).
bool Unit(const Vector3d& v, Vector3d& out) {
    const double l = Len(v);
    if (!(l > 0.0) || !std::isfinite(l)) return false;
    out = Scaled(1.0 / l, v);
    return true;
}

int Count(double length, double feature, int lo, int hi) {
    const double n = feature > 0.0 ? std::ceil(kCellsPerFeature * length / feature) : lo;
    if (!(n < hi)) return hi;  // NaN included
    return std::max(lo, static_cast<int>(n));
}

// Squared distance of (x, y) from the segment (a, b) and the fraction along it.
double SegmentDistance2(double x, double y, double ax, double ay, double bx, double by, double& s) {
    const double dx = bx - ax, dy = by - ay;
    const double l2 = dx * dx + dy * dy;
    s = l2 > 0.0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / l2, 0.0, 1.0) : 0.0;
    const double px = ax + s * dx - x, py = ay + s * dy - y;
    return px * px + py * py;
}

// A point of a curve in the meridian half plane and its derivative.
struct MeridianPoint {
    double rho = 0.0, h = 0.0, drho = 0.0, dh = 0.0;
};

// The parameter of the local minimum of the distance from (rho, h) to the
// curve m near s0: the derivative of the squared distance bracketed by
// steps outward from s0 (within [lo, hi]), then its zero by regula falsi
// with the Illinois halving. An end of [lo, hi] where the distance still
// falls outward is the answer there.
template <class M>
double LocalMinimum(const M& m, double rho, double h, double s0, double step, double lo,
                    double hi) {
    const auto slope = [&](double s) {
        const MeridianPoint q = m(s);
        return (q.rho - rho) * q.drho + (q.h - h) * q.dh;
    };
    double a = std::max(lo, s0 - step), b = std::min(hi, s0 + step);
    double ga = slope(a), gb = slope(b);
    for (int k = 0; k < kExpansions && ga > 0.0 && a > lo; ++k, step *= 2.0) {
        a = std::max(lo, a - step);
        ga = slope(a);
    }
    for (int k = 0; k < kExpansions && gb < 0.0 && b < hi; ++k, step *= 2.0) {
        b = std::min(hi, b + step);
        gb = slope(b);
    }
    if (ga > 0.0) return a;  // still falling towards lo: the end
    if (gb < 0.0) return b;
    if (ga == 0.0) return a;
    if (gb == 0.0) return b;
    return BracketedRoot(slope, a, b, ga, gb, kRootSteps, 0.0);
}
}  // namespace

MeridianProfile::MeridianProfile(const RevolveSurf3d& surface) {
    profile = surface.profile.get();
    if (!profile) return;
    origin = surface.axis.origin;
    if (!Unit(surface.axis.direction, axis)) return;
    // The radial direction of the profile's point at 0 (its start), or any
    // direction across the axis when that point lies on it.
    Point3d start;
    profile->Evaluate(start, 0.0);
    const Vector3d w = Sub(start, origin);
    if (!Unit(Sub(w, Scaled(Dot(w, axis), axis)), radial)) {
        Vector3d u, v;
        PerpendicularFrame(axis, u, v);
        radial = u;
    }
    across = CrossOf(axis, radial);
    const int kind = profile->GetKind();
    if (kind == CurveLine) {
        line = true;
        const auto& l = static_cast<const Line3d&>(*profile);
        Vector3d d;
        if (!Unit(l.direction, d)) return;
        // Inside on the axis side: the left of a line running up the axis.
        const double up = Dot(d, axis);
        orientation = up < 0.0 ? -1.0 : 1.0;
        const Vector3d p0 = Sub(l.origin, origin);
        const Vector3d r0 = Sub(p0, Scaled(Dot(p0, axis), axis));
        const Vector3d dr = Sub(d, Scaled(up, axis));
        // In a plane through the axis when the two radial parts are parallel.
        const Vector3d c = CrossOf(r0, dr);
        planarLine = Len(c) <= 1e-12 * (Len(r0) * Len(dr)) || Len(dr) <= 1e-12 || Len(r0) == 0.0;
        valid = true;
        return;
    }
    periodic = profile->IsPeriodic();
    int n = kMinSamples;
    if (kind == CurveBSpline) {
        const auto& b = static_cast<const BSplineCurve3d&>(*profile);
        lo = b.rangeStart;
        hi = b.rangeEnd;
        n = std::clamp(kSamplesPerControl * static_cast<int>(b.controlPoints.size()), kMinSamples,
                       kMaxSamples);
    } else if (kind == CurvePolyline) {
        const auto& p = static_cast<const Polyline3d&>(*profile);
        lo = 0.0;
        hi = 1.0;
        n = std::max(1, p.SegmentCount());
    } else if (periodic) {
        lo = 0.0;
        hi = profile->Period();
    } else {
        return;
    }
    if (!(hi > lo) || !std::isfinite(lo) || !std::isfinite(hi)) return;
    samples.reserve(static_cast<size_t>(n + 1));
    for (int k = 0; k <= n; ++k) {
        const double t = k == n ? hi : lo + (hi - lo) * k / n;
        double r, h, dr, dh;
        At(t, r, h, dr, dh);
        if (!std::isfinite(r) || !std::isfinite(h)) return;
        samples.push_back({r, h, t});
    }
    for (size_t k = 0; k + 1 < samples.size(); ++k)
        longestChord = std::max(longestChord, std::hypot(samples[k + 1].rho - samples[k].rho,
                                                         samples[k + 1].h - samples[k].h));
    // The inside's side from the signed area of the profile, closed by
    // itself or, when open, along the axis: counter-clockwise in (rho, h)
    // puts it on the left.
    double area = 0.0;
    const auto add = [&area](double x0, double y0, double x1, double y1) {
        area += x0 * y1 - x1 * y0;
    };
    for (size_t k = 0; k + 1 < samples.size(); ++k)
        add(samples[k].rho, samples[k].h, samples[k + 1].rho, samples[k + 1].h);
    if (!periodic) {
        const Sample& a = samples.back();
        const Sample& b = samples.front();
        add(a.rho, a.h, 0.0, a.h);
        add(0.0, a.h, 0.0, b.h);
        add(0.0, b.h, b.rho, b.h);
    }
    orientation = area < 0.0 ? -1.0 : 1.0;
    valid = true;
    if (kind == CurveCircle || kind == CurveEllipse) planarRound = ReadPlanarRound();
}

bool MeridianProfile::ReadPlanarRound() {
    const auto& r = static_cast<const Round3d&>(*profile);
    double ra = 0.0, rb = 0.0;
    if (profile->GetKind() == CurveCircle) {
        ra = rb = static_cast<const Circle3d&>(*profile).radius;
    } else {
        const auto& e = static_cast<const Ellipse3d&>(*profile);
        ra = e.semiMajor;
        rb = e.semiMinor;
    }
    // The profile is centre + X cos t + Y sin t whatever its axes' lengths.
    const Vector3d X = Scaled(ra, r.xAxis), Y = Scaled(rb, r.yAxis);
    const Vector3d w = Sub(r.centre, origin);
    Vector3d m;
    if (!Unit(CrossOf(X, Y), m)) return false;
    const double size = Len(w) + Len(X) + Len(Y);
    if (!std::isfinite(size) || std::fabs(Dot(m, axis)) > kPlanarSlack ||
        std::fabs(Dot(w, m)) > kPlanarSlack * size)
        return false;
    // The plane's radial direction, turned towards the centre.
    Vector3d e;
    if (!Unit(CrossOf(axis, m), e)) return false;
    if (Dot(w, e) < 0.0) e = Scaled(-1.0, e);
    PlanarRound q;
    q.cs = Dot(w, e);
    q.ch = Dot(w, axis);
    // The 2 x 2 map of (cos t, sin t) into (s, h), split as a turn by phi,
    // the semi-axes, and a turn by theta: the part commuting with turns
    // and the part reversing them give the angles and the lengths.
    const double m00 = Dot(X, e), m01 = Dot(Y, e), m10 = Dot(X, axis), m11 = Dot(Y, axis);
    const double E = 0.5 * (m00 + m11), H = 0.5 * (m10 - m01);
    const double F = 0.5 * (m00 - m11), G = 0.5 * (m01 + m10);
    const double Q = std::hypot(E, H), R = std::hypot(F, G);
    const double a2 = std::atan2(H, E), a1 = std::atan2(G, F);
    const double phi = 0.5 * (a2 + a1);
    q.theta = 0.5 * (a2 - a1);
    q.cphi = std::cos(phi);
    q.sphi = std::sin(phi);
    q.sx = Q + R;
    q.sy = Q - R;
    // Too flat a conic for the root's scaling: the chords meet it.
    if (!(std::fabs(q.sy) >= kFlattest * q.sx) || !std::isfinite(q.sx)) return false;
    q.circle = q.sx - std::fabs(q.sy) <= kRoundSlack * q.sx;
    if (q.circle) q.sy = std::copysign(q.sx, q.sy);
    // The conic's reach in s about its centre.
    q.crossesAxis = q.cs <= std::hypot(m00, m01) * (1.0 + kPlanarSlack);
    round = q;
    return true;
}

void MeridianProfile::Meridian(const Point3d& p, double& rho, double& h) const {
    const Vector3d w = Sub(p, origin);
    h = Dot(w, axis);
    rho = Len(Sub(w, Scaled(h, axis)));
}

double MeridianProfile::Angle(const Point3d& p) const {
    const Vector3d w = Sub(p, origin);
    double a = std::atan2(Dot(w, across), Dot(w, radial));
    if (a < 0.0) a += kTwoPi;
    if (a >= kTwoPi) a -= kTwoPi;
    return a;
}

void MeridianProfile::At(double t, double& rho, double& h, double& drho, double& dh) const {
    Point3d p;
    Vector3d d{};
    profile->Derivatives(t, &p, &d, nullptr);
    if (profile->GetKind() == CurvePolyline) {
        // A polyline's derivative is its segment's chord; per unit of its
        // [0, 1] parameter that is the chord times the segment count.
        d = Scaled(static_cast<double>(
                       std::max(1, static_cast<const Polyline3d&>(*profile).SegmentCount())),
                   d);
    }
    const Vector3d w = Sub(p, origin);
    h = Dot(w, axis);
    const Vector3d r = Sub(w, Scaled(h, axis));
    rho = Len(r);
    dh = Dot(d, axis);
    const Vector3d dr = Sub(d, Scaled(dh, axis));
    drho = rho > 0.0 ? Dot(r, dr) / rho : Len(dr);
}

MeridianProfile::Foot MeridianProfile::Signed(double t, double crho, double ch, double trho,
                                              double th, double rho, double h) const {
    Foot f;
    f.t = t;
    f.rho = crho;
    f.h = ch;
    const double wr = rho - crho, wh = h - ch;
    f.distance = std::sqrt(wr * wr + wh * wh);
    const double side = trho * wh - th * wr;  // > 0: on the left of the tangent
    f.signedDistance = (side > 0.0 ? -orientation : orientation) * f.distance;
    return f;
}

MeridianProfile::Foot MeridianProfile::LineFoot(double rho, double h) const {
    const auto& l = static_cast<const Line3d&>(*profile);
    Vector3d d;
    Unit(l.direction, d);
    const double speed = Len(l.direction);
    const Vector3d p0 = Sub(l.origin, origin);
    const double h0 = Dot(p0, axis), up = Dot(d, axis);
    const Vector3d r0 = Sub(p0, Scaled(h0, axis));
    const Vector3d dr = Sub(d, Scaled(up, axis));
    if (planarLine) {
        // In the plane through the axis: the line (s, h) with s the signed
        // distance along one radial direction, and its mirror across the
        // axis; the nearer of the two.
        Vector3d e;
        if (!Unit(r0, e) && !Unit(dr, e)) e = radial;
        const double s0 = Dot(r0, e), ds = Dot(dr, e);
        Foot best;
        bool have = false;
        for (const double mirror : {1.0, -1.0}) {
            // Distance along the line (d is unit) of the foot of (mirror rho, h).
            const double u = (mirror * rho - s0) * ds + (h - h0) * up;
            const double cs = s0 + u * ds, ch = h0 + u * up;
            // Folded back into the half plane, with the tangent folded too.
            const double fold = cs < 0.0 ? -1.0 : 1.0;
            const Foot f = Signed(u / speed, fold * cs, ch, fold * ds, up, rho, h);
            if (!have || f.distance < best.distance) {
                best = f;
                have = true;
            }
        }
        return best;
    }
    // A skew line: its meridian picture is one branch of a hyperbola. From
    // its waist s along the unit direction, rho(s)^2 = dd s^2 + rw^2 and
    // h(s) = hw + up s, and (as dd + up^2 = 1) the squared distance's
    // derivative is F(s) = s - up (h - hw) - rho dd s / rho(s): a line less
    // an odd sigmoid bounded by rho sqrt(dd), whose slope peaks at the
    // waist. F has one zero, or three when that slope exceeds one, and its
    // rising zeros are the minima; each is bracketed in closed form.
    const double dd = Dot(dr, dr);
    const double waist = -Dot(r0, dr) / dd;
    const double rw = Len(CrossOf(r0, dr)) / std::sqrt(dd);
    const double shift = up * (h - (h0 + up * waist));
    const double bound = rho * std::sqrt(dd);
    const auto F = [&](double s) { return s - shift - rho * dd * s / std::sqrt(dd * s * s + rw * rw); };
    const auto rootIn = [&F](double a, double b) {
        const double fa = F(a), fb = F(b);
        if (fa >= 0.0) return a;
        if (fb <= 0.0) return b;
        return BracketedRoot(F, a, b, fa, fb, kRootSteps, 0.0);
    };
    double roots[2];
    int count = 0;
    const double below = shift - bound, above = shift + bound;
    if (rho * dd > rw) {
        // The slope of F is zero where rho(s)^3 = rho dd rw^2.
        const double at = std::cbrt(rho * dd) * std::cbrt(rw) * std::cbrt(rw);
        const double turn = std::sqrt(std::max(0.0, (at * at - rw * rw) / dd));
        if (F(-turn) >= 0.0) roots[count++] = rootIn(std::min(below, -turn), -turn);
        if (F(turn) <= 0.0) roots[count++] = rootIn(turn, std::max(above, turn));
    }
    if (count == 0) roots[count++] = rootIn(below, above);
    Foot best;
    for (int k = 0; k < count; ++k) {
        const double u = waist + roots[k];
        const Vector3d r = {r0.x + u * dr.x, r0.y + u * dr.y, r0.z + u * dr.z};
        const double cr = Len(r);
        const double drho = cr > 0.0 ? Dot(r, dr) / cr : std::sqrt(dd);
        const Foot foot = Signed(u / speed, cr, h0 + u * up, drho, up, rho, h);
        if (k == 0 || foot.distance < best.distance) best = foot;
    }
    return best;
}

namespace {
// The nearest point of the ellipse (x/e0)^2 + (y/e1)^2 = 1, e0 >= e1 > 0,
// to (y0, y1) in the first quadrant: the root of the monotone function of
// the foot's Lagrange multiplier, kept bracketed (robust near the centre
// and the axes).
void EllipseFootFirstQuadrant(double e0, double e1, double y0, double y1, double& x0,
                              double& x1) {
    if (y1 > 0.0) {
        if (y0 > 0.0) {
            const double z0 = y0 / e0, z1 = y1 / e1;
            double g = z0 * z0 + z1 * z1 - 1.0;
            if (g == 0.0) {
                x0 = y0;
                x1 = y1;
                return;
            }
            // The multiplier's root as u = s + 1, where G(u) = (n0 / (u +
            // r0 - 1))^2 + (z1 / u)^2 - 1 falls (convex) through zero:
            // within [z1, 1] inside the ellipse, [1, |(n0, z1)|] outside.
            // In u there is no cancellation where the root nears z1 (a
            // point just off the major axis), so x1 = y1 / u keeps its
            // digits. Newton's steps from u = 1 (the root of a point on the
            // ellipse), halving the bracket where a step leaves it or
            // shrinks too slowly.
            const double r0 = (e0 / e1) * (e0 / e1), r1 = r0 - 1.0;
            const double n0 = r0 * z0;
            double lo = g < 0.0 ? z1 : 1.0, hi = g < 0.0 ? 1.0 : std::hypot(n0, z1);
            double u = 1.0, last = hi - lo, step = last;
            for (int k = 0; k < kEllipseSteps; ++k) {
                const double a = n0 / (u + r1), b = z1 / u;
                const double G = a * a + b * b - 1.0;
                if (G == 0.0) break;
                (G > 0.0 ? lo : hi) = u;
                const double slope = -2.0 * (a * a / (u + r1) + b * b / u);
                double next = u - G / slope;
                if (!(next > lo && next < hi) || !(2.0 * std::fabs(next - u) <= last))
                    next = 0.5 * (lo + hi);
                // No double left inside the bracket, or the step below
                // the rounding of u: settled.
                if (!(next > lo && next < hi)) break;
                last = step;
                step = std::fabs(next - u);
                u = next;
                if (step <= kSettledStep * u) break;
            }
            x0 = r0 * y0 / (u + r1);
            x1 = y1 / u;
            return;
        }
        x0 = 0.0;
        x1 = e1;
        return;
    }
    // On the major axis: inside the evolute's reach two feet off the axis
    // (either), beyond it the vertex.
    const double numer = e0 * y0, denom = e0 * e0 - e1 * e1;
    if (numer < denom) {
        const double xe = numer / denom;
        x0 = e0 * xe;
        x1 = e1 * std::sqrt(std::max(0.0, 1.0 - xe * xe));
    } else {
        x0 = e0;
        x1 = 0.0;
    }
}
}  // namespace

MeridianProfile::Foot MeridianProfile::RoundFoot(double rho, double h) const {
    const PlanarRound& q = round;
    Foot best;
    bool have = false;
    for (const double mirror : {1.0, -1.0}) {
        if (mirror < 0.0 && !q.crossesAxis) break;
        // Into the conic's principal frame.
        const double ds = mirror * rho - q.cs, dh = h - q.ch;
        const double ux = q.cphi * ds + q.sphi * dh, uy = -q.sphi * ds + q.cphi * dh;
        double x0, x1;
        if (q.circle) {
            // Along the ray from the centre; any point from the centre itself.
            const double l = std::hypot(ux, uy);
            x0 = l > 0.0 ? q.sx * (ux / l) : q.sx;
            x1 = l > 0.0 ? q.sx * (uy / l) : 0.0;
        } else {
            EllipseFootFirstQuadrant(q.sx, std::fabs(q.sy), std::fabs(ux), std::fabs(uy), x0, x1);
            x0 = std::copysign(x0, ux);
            x1 = std::copysign(x1, uy);
        }
        // The frame's angle of the foot, (sx cos tau, sy sin tau).
        const double c = x0 / q.sx, s = x1 / q.sy;
        const double tau = std::atan2(s, c);
        // The foot and the tangent back in (s, h).
        const double tx = -q.sx * s, ty = q.sy * c;
        const double fs = q.cs + q.cphi * x0 - q.sphi * x1;
        const double fh = q.ch + q.sphi * x0 + q.cphi * x1;
        const double ts = q.cphi * tx - q.sphi * ty, th = q.sphi * tx + q.cphi * ty;
        double t = std::fmod(tau - q.theta, kTwoPi);
        if (t < 0.0) t += kTwoPi;
        if (!(t < kTwoPi)) t = 0.0;
        // Folded back into the half plane, with the tangent folded too.
        const double fold = fs < 0.0 ? -1.0 : 1.0;
        const Foot f = Signed(t, fold * fs, fh, fold * ts, th, rho, h);
        if (!have || f.distance < best.distance) {
            best = f;
            have = true;
        }
    }
    return best;
}

MeridianProfile::Foot MeridianProfile::Polish(double t, double step, double rho, double h) const {
    const auto m = [this](double s) {
        MeridianPoint q;
        At(s, q.rho, q.h, q.drho, q.dh);
        return q;
    };
    if (profile->GetKind() != CurvePolyline) {
        t = periodic ? LocalMinimum(m, rho, h, t, step, -HUGE_VAL, HUGE_VAL)
                     : LocalMinimum(m, rho, h, t, step, lo, hi);
        if (periodic) {
            const double span = hi - lo;
            t = std::fmod(t - lo, span);
            if (t < 0.0) t += span;
            t += lo;
        }
    }
    double cr, ch, tr, th;
    At(t, cr, ch, tr, th);
    if (!periodic && (t <= lo || t >= hi)) {
        // Beyond an end the profile runs on along its end tangent.
        const double speed2 = tr * tr + th * th;
        if (speed2 > 0.0) {
            const double along = ((rho - cr) * tr + (h - ch) * th) / speed2;
            if ((t <= lo && along < 0.0) || (t >= hi && along > 0.0)) {
                const double er = cr + along * tr, eh = ch + along * th;
                return Signed(t + along, er, eh, tr, th, rho, h);
            }
        }
    }
    return Signed(t, cr, ch, tr, th, rho, h);
}

MeridianProfile::Foot MeridianProfile::Nearest(double rho, double h) const {
    if (line) return LineFoot(rho, h);
    if (planarRound) return RoundFoot(rho, h);
    if (samples.size() < 2) return Foot{};
    // The two nearest chords, then the exact profile from each.
    double d1 = HUGE_VAL, d2 = HUGE_VAL, t1 = lo, t2 = lo;
    size_t k1 = 0;
    for (size_t k = 0; k + 1 < samples.size(); ++k) {
        const Sample& a = samples[k];
        const Sample& b = samples[k + 1];
        double s;
        const double d = SegmentDistance2(rho, h, a.rho, a.h, b.rho, b.h, s);
        const double t = a.t + s * (b.t - a.t);
        if (d < d1) {
            if (k1 + 1 != k) d2 = d1, t2 = t1;
            d1 = d, t1 = t, k1 = k;
        } else if (d < d2 && k != k1 + 1) {
            d2 = d, t2 = t;
        }
    }
    const double step = (hi - lo) / static_cast<double>(samples.size() - 1);
    Foot best = Polish(t1, step, rho, h);
    // A chord no nearer than the nearest by more than a chord's length
    // cannot hold a nearer point of the profile.
    if (d2 < HUGE_VAL && std::sqrt(d2) <= std::sqrt(d1) + longestChord) {
        const Foot other = Polish(t2, step, rho, h);
        if (other.distance < best.distance) best = other;
    }
    return best;
}

double MeridianProfile::SignedDistance(const Point3d& p) const {
    double rho, h;
    Meridian(p, rho, h);
    return Nearest(rho, h).signedDistance;
}

bool RevolutionFoot(const RevolveSurf3d& surface, const Point3d& p, Point3d& foot) {
    const MeridianProfile picture(surface);
    if (!picture.Valid()) return false;
    Vector3d a;
    if (!Unit(surface.axis.direction, a)) return false;
    const Vector3d w = Sub(p, surface.axis.origin);
    const double h = Dot(w, a);
    Vector3d e;
    if (!Unit(Sub(w, Scaled(h, a)), e)) return false;
    const double rho = Len(Sub(w, Scaled(h, a)));
    if (!(rho > 1e-14 * (Len(w) + 1e-300))) return false;
    const MeridianProfile::Foot f = picture.Nearest(rho, h);
    const Point3d& o = surface.axis.origin;
    foot = {o.x + f.h * a.x + f.rho * e.x, o.y + f.h * a.y + f.rho * e.y,
            o.z + f.h * a.z + f.rho * e.z};
    return std::isfinite(foot.x) && std::isfinite(foot.y) && std::isfinite(foot.z);
}

namespace {
struct FieldBudget {
    long left = 0;
    bool active = false;
    bool spent = false;
};
thread_local FieldBudget tBudget;

// The field's callable: std::function keeps it, and the profile it shares,
// in the thread's pool, as a field is made for every face pair.
struct RevolutionFieldCall : PooledObject {
    std::shared_ptr<const MeridianProfile> picture;
    double operator()(const Point3d& q) const {
        FieldBudget& b = tBudget;
        if (b.active && --b.left < 0) {
            b.spent = true;
            return std::numeric_limits<double>::quiet_NaN();
        }
        return picture->SignedDistance(q);
    }
};
}  // namespace

RevolutionFieldBudget::RevolutionFieldBudget(long values)
    : start(tBudget.active ? std::min(values, tBudget.left) : values),
      savedLeft(tBudget.left),
      savedActive(tBudget.active),
      savedSpent(tBudget.spent) {
    tBudget = {start, true, false};
}

RevolutionFieldBudget::~RevolutionFieldBudget() {
    // An enclosing scope pays for the values given inside this one, and is
    // spent with it when its own bound was the nearer.
    const long used = tBudget.spent ? start : start - tBudget.left;
    const bool spent = savedSpent || (savedActive && tBudget.spent && start == savedLeft);
    tBudget = {savedLeft - used, savedActive, spent};
}

bool RevolutionFieldBudget::Spent() const { return tBudget.spent; }

bool RevolutionSignedField(const RevolveSurf3d& surface, Field& out) {
    std::shared_ptr<const MeridianProfile> picture =
        std::allocate_shared<MeridianProfile>(PoolAllocator<MeridianProfile>(), surface);
    if (!picture->Valid()) return false;
    out = RevolutionFieldCall{{}, std::move(picture)};
    return true;
}

bool RevolutionPatch(const RevolveSurf3d& surface, const Box3d& region, double feature,
                     ParamPatch& out) {
    const MeridianProfile picture(surface);
    if (!picture.Valid() || region.IsEmpty()) return false;
    // A surface clear of the region: an empty patch.
    const auto clear = [&out]() {
        out = ParamPatch{};
        out.v0 = out.v1 = 0.0;
        return true;
    };
    const Curve3d& profile = *surface.profile;
    // The region's reach about the axis: its heights, and the distances
    // from the axis of its points (the least bounded from below).
    double h0 = HUGE_VAL, h1 = -HUGE_VAL, r1 = 0.0;
    Point3d centre{0.5 * (region.xmin + region.xmax), 0.5 * (region.ymin + region.ymax),
                   0.5 * (region.zmin + region.zmax)};
    for (int c = 0; c < 8; ++c) {
        const Point3d p{c & 1 ? region.xmax : region.xmin, c & 2 ? region.ymax : region.ymin,
                        c & 4 ? region.zmax : region.zmin};
        double rho, h;
        picture.Meridian(p, rho, h);
        h0 = std::min(h0, h);
        h1 = std::max(h1, h);
        r1 = std::max(r1, rho);
    }
    const double half = 0.5 * std::sqrt((region.xmax - region.xmin) * (region.xmax - region.xmin) +
                                        (region.ymax - region.ymin) * (region.ymax - region.ymin) +
                                        (region.zmax - region.zmin) * (region.zmax - region.zmin));
    double rc, hc;
    picture.Meridian(centre, rc, hc);
    const double r0 = std::max(0.0, rc - half);
    // A cell of slack all round, so a curve leaving the region leaves the
    // patch beyond it.
    const double margin = std::max(0.25 * feature, 1e-9 * (half + r1));
    double v0 = 0.0, v1 = 0.0;
    bool wholeTurn = false;
    if (profile.GetKind() == CurveLine) {
        // The stretch of the line whose meridian points lie in the reach:
        // its heights and its distances from the axis bound it.
        const auto& l = static_cast<const Line3d&>(profile);
        const double speed = std::sqrt(Dot(l.direction, l.direction));
        if (!(speed > 0.0)) return false;
        const Vector3d d = Scaled(1.0 / speed, l.direction);
        const Vector3d p0 = Sub(l.origin, surface.axis.origin);
        Vector3d a;
        if (!Unit(surface.axis.direction, a)) return false;
        const double hp = Dot(p0, a), up = Dot(d, a);
        const Vector3d rp = Sub(p0, Scaled(hp, a)), dr = Sub(d, Scaled(up, a));
        // |rp + s dr|^2 <= R^2.
        const double A = Dot(dr, dr), B = Dot(rp, dr), C = Dot(rp, rp);
        const double R = r1 + margin;
        double s0 = -HUGE_VAL, s1 = HUGE_VAL;
        if (A > 0.0) {
            const double disc = B * B - A * (C - R * R);
            if (disc < 0.0) return clear();
            const double q = std::sqrt(disc);
            s0 = (-B - q) / A;
            s1 = (-B + q) / A;
        } else if (C > R * R) {
            return clear();
        }
        if (std::fabs(up) > 0.0) {
            double a0 = (h0 - margin - hp) / up, a1 = (h1 + margin - hp) / up;
            if (a0 > a1) std::swap(a0, a1);
            s0 = std::max(s0, a0);
            s1 = std::min(s1, a1);
        } else if (hp < h0 - margin || hp > h1 + margin) {
            return clear();
        }
        if (!std::isfinite(s0) || !std::isfinite(s1)) return false;
        if (!(s1 > s0)) return clear();
        v0 = s0 / speed;
        v1 = s1 / speed;
    } else {
        const double lo = picture.Lo(), hi = picture.Hi();
        std::vector<char> in(kRangeSamples + 1, 0);
        std::vector<double> rs(kRangeSamples + 1), hs(kRangeSamples + 1);
        double step = 0.0;
        for (int k = 0; k <= kRangeSamples; ++k) {
            Point3d p;
            profile.Evaluate(p, lo + (hi - lo) * k / kRangeSamples);
            picture.Meridian(p, rs[size_t(k)], hs[size_t(k)]);
            if (k > 0)
                step = std::max(step, std::hypot(rs[size_t(k)] - rs[size_t(k - 1)],
                                                 hs[size_t(k)] - hs[size_t(k - 1)]));
        }
        // A chord's length of slack: the profile may enter the reach
        // between two samples.
        const auto inWide = [&](double rho, double h) {
            return h >= h0 - margin - step && h <= h1 + margin + step &&
                   rho >= r0 - margin - step && rho <= r1 + margin + step;
        };
        int count = 0;
        for (int k = 0; k <= kRangeSamples; ++k) {
            in[size_t(k)] = inWide(rs[size_t(k)], hs[size_t(k)]) ? 1 : 0;
            count += in[size_t(k)];
        }
        if (count == 0) return clear();
        const double dt = (hi - lo) / kRangeSamples;
        if (picture.Periodic()) {
            if (count >= kRangeSamples) {
                wholeTurn = true;
                v0 = lo;
                v1 = hi;
            } else {
                // The complement of the longest run of samples outside,
                // taken round the period.
                int bestStart = 0, bestLength = 0;
                for (int k = 0; k < kRangeSamples; ++k) {
                    if (in[size_t(k)] || in[size_t((k + kRangeSamples - 1) % kRangeSamples)] == 0)
                        continue;
                    int n = 0;
                    while (n < kRangeSamples && !in[size_t((k + n) % kRangeSamples)]) ++n;
                    if (n > bestLength) bestLength = n, bestStart = k;
                }
                if (bestLength == 0) {
                    wholeTurn = true;
                    v0 = lo;
                    v1 = hi;
                } else {
                    // From the first sample inside after the gap to the last
                    // before it, a sample beyond at each end.
                    v0 = lo + dt * (bestStart + bestLength - 1);
                    v1 = lo + dt * (bestStart + kRangeSamples);
                }
            }
        } else {
            int first = -1, last = -1;
            for (int k = 0; k <= kRangeSamples; ++k)
                if (in[size_t(k)]) {
                    if (first < 0) first = k;
                    last = k;
                }
            v0 = std::max(lo, lo + dt * (first - 1));
            v1 = std::min(hi, lo + dt * (last + 1));
            if (!(v1 > v0)) return clear();
        }
    }
    // The rows of the grid: the profile's points, their feet on the axis and
    // their radial arms turned a quarter about it.
    ParamPatch p;
    Vector3d a;
    if (!Unit(surface.axis.direction, a)) return false;
    const Point3d o = surface.axis.origin;
    struct Row {
        Point3d foot;
        Vector3d arm, quarter;
    };
    // A region well beside the axis sees the surface over a sector of the
    // turn only (the disc its ball casts across the axis): the grid runs out
    // across that sector and back, periodic as the grid needs, with every
    // row's arm turned to the sector's start.
    Vector3d e1{}, e2{};
    double sector = 0.0;  // the sector's angle; 0: the whole turn
    {
        const Vector3d w = Sub(centre, o);
        const Vector3d across = Sub(w, Scaled(Dot(w, a), a));
        const double reach = half + margin;
        if (Unit(across, e1) && reach < kSectorReach * Len(across)) {
            const double beside = std::asin(reach / Len(across));
            sector = 2.0 * beside;
            const Vector3d side = CrossOf(a, e1);
            const double c = std::cos(beside), s = std::sin(beside);
            // e1 at the sector's start, e2 a quarter on.
            const Vector3d start = {c * e1.x - s * side.x, c * e1.y - s * side.y,
                                    c * e1.z - s * side.z};
            e1 = start;
            e2 = CrossOf(a, e1);
        }
    }
    const auto rowAt = [&profile, o, a, sector, e1, e2](double v) {
        Point3d q;
        profile.Evaluate(q, v);
        const Vector3d w = Sub(q, o);
        const double h = Dot(w, a);
        Row r;
        r.foot = {o.x + h * a.x, o.y + h * a.y, o.z + h * a.z};
        r.arm = Sub(w, Scaled(h, a));
        if (sector > 0.0) {
            const double rho = Len(r.arm);
            r.arm = Scaled(rho, e1);
            r.quarter = Scaled(rho, e2);
        } else {
            r.quarter = CrossOf(a, r.arm);
        }
        return r;
    };
    // The angle from the row's arm of the grid's column at u.
    const auto turn = [sector](double u) {
        if (sector == 0.0) return u;
        const double x = u / kPi;
        return sector * (x <= 1.0 ? x : 2.0 - x);
    };
    // Lengths for the counts: the widest circle and the profile's length
    // over the stretch.
    double around = 0.0, along = 0.0;
    {
        constexpr int kLengthSamples = 64;
        Row prev = rowAt(v0);
        around = Len(prev.arm);
        for (int k = 1; k <= kLengthSamples; ++k) {
            const Row r = rowAt(v0 + (v1 - v0) * k / kLengthSamples);
            around = std::max(around, Len(r.arm));
            const Point3d a0{prev.foot.x + prev.arm.x, prev.foot.y + prev.arm.y,
                             prev.foot.z + prev.arm.z};
            const Point3d a1{r.foot.x + r.arm.x, r.foot.y + r.arm.y, r.foot.z + r.arm.z};
            along += Len(Sub(a1, a0));
            prev = r;
        }
    }
    p.nu = sector > 0.0 ? 2 * Count(sector * around, feature, kMinAround / 2, kMaxAround / 2)
                        : Count(kTwoPi * around, feature, kMinAround, kMaxAround);
    p.nv = Count(along, feature, kMinAlong, kMaxAlong);
    p.v0 = v0;
    p.v1 = v1;
    p.vPeriodic = wholeTurn;
    // The zero searches along grid edges hold one of the two parameters:
    // the last row and the last angle's cosine and sine are kept (keyed by
    // the parameters' bits, so that a signed zero is not taken for the other).
    p.at = [rowAt, turn, haveV = false, lastV = uint64_t{0}, r = Row{}, haveU = false,
            lastU = uint64_t{0}, c = 0.0, s = 0.0](double u, double v) mutable {
        if (!haveV || std::bit_cast<uint64_t>(v) != lastV) {
            r = rowAt(v);
            lastV = std::bit_cast<uint64_t>(v);
            haveV = true;
        }
        if (!haveU || std::bit_cast<uint64_t>(u) != lastU) {
            c = std::cos(turn(u));
            s = std::sin(turn(u));
            lastU = std::bit_cast<uint64_t>(u);
            haveU = true;
        }
        return Point3d{r.foot.x + c * r.arm.x + s * r.quarter.x,
                       r.foot.y + c * r.arm.y + s * r.quarter.y,
                       r.foot.z + c * r.arm.z + s * r.quarter.z};
    };
    // The nodes from tables: one profile evaluation per row.
    const int nu = p.nu, nv = p.nv;
    const int rows = wholeTurn ? nv : nv + 1;
    auto table = TakeShelved<std::vector<Row>>();
    auto angles = TakeShelved<std::vector<double>>();
    table->reserve(static_cast<size_t>(rows));
    const double dv = (v1 - v0) / nv;
    for (int j = 0; j < rows; ++j) table->push_back(rowAt(v0 + j * dv));
    angles->reserve(static_cast<size_t>(2 * nu));
    const double du = kTwoPi / nu;
    for (int i = 0; i < nu; ++i) angles->push_back(std::cos(turn(i * du)));
    for (int i = 0; i < nu; ++i) angles->push_back(std::sin(turn(i * du)));
    p.node = [table = std::move(table), angles = std::move(angles), nu, rows](int i, int j) {
        const Row& r = (*table)[static_cast<size_t>(j % rows)];
        const size_t iu = static_cast<size_t>(i % nu);
        const double c = (*angles)[iu], s = (*angles)[static_cast<size_t>(nu) + iu];
        return Point3d{r.foot.x + c * r.arm.x + s * r.quarter.x,
                       r.foot.y + c * r.arm.y + s * r.quarter.y,
                       r.foot.z + c * r.arm.z + s * r.quarter.z};
    };
    out = std::move(p);
    return true;
}

}  // namespace vexil::detail
