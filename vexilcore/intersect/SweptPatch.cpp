#include "intersect/SweptPatch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "geometry/Angles.h"
#include "geometry/BSplineCurve3d.h"
#include "geometry/Box3d.h"
#include "geometry/Circle3d.h"
#include "geometry/Cone3d.h"
#include "geometry/Curve3d.h"
#include "geometry/Cylinder3d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/ExtrudeSurf3d.h"
#include "geometry/Globals.h"
#include "geometry/Polyline3d.h"
#include "geometry/RevolveSurf3d.h"
#include "geometry/Surface3d.h"
#include "geometry/ThreadMemory.h"
#include "geometry/Torus3d.h"
#include "intersect/RevolutionPatch.h"

namespace vexil::detail {
namespace {
// Cells per feature length and the bounds of the counts, as the other
// patches have them; an extrusion's out-and-back runs take twice the cells.
constexpr double kCellsPerFeature = 4.0;
constexpr int kMinAround = 64, kMaxAround = 1024;
constexpr int kMinAlong = 32, kMaxAlong = 1024;
// Samples of the profile that tell which stretch of it comes near the region.
constexpr int kRegionSamples = 512;
// Samples of the profile the field's nearest point starts from, per B-spline
// span and at least in all; an ellipse takes the least.
constexpr int kSamplesPerSpan = 8;
constexpr int kMinFieldSamples = 128;
// Chords searched from: the nearest few, since the curve bows off its chords.
constexpr int kCandidates = 3;
constexpr int kNewtonSteps = 12;
// A Newton step this small (over the profile's size) has settled.
constexpr double kSettled = 1e-15;
// Chords of a block of the nearest-chord search.
constexpr size_t kChordsPerBlock = 16;
// Steps of the ellipse's root (each at least halves its bracket).
constexpr int kEllipseSteps = 80;
// An ellipse seen with its minor axis below this much of its major one is
// met by its chords.
constexpr double kEdgeOn = 1e-6;
// The least node counts of the zero-curve grid.
constexpr int kMinNodeCount = 4;
// A profile whose ends lie this close (over its size) is closed.
constexpr double kClosedRatio = 1e-9;

double Dist(const Point3d& a, const Point3d& b) { return std::sqrt(DistanceSquared(a, b)); }

int Count(double length, double feature, int lo, int hi) {
    const double n = feature > 0.0 ? std::ceil(kCellsPerFeature * length / feature) : lo;
    if (!(n < hi)) return hi;  // NaN included
    return std::max(lo, static_cast<int>(n));
}

// The parameter range of a profile and whether it closes on itself.
struct Domain {
    double t0 = 0.0, t1 = 0.0;
    bool closed = false;
    double Wrap(double t) const {
        if (!closed) return std::clamp(t, t0, t1);
        const double p = t1 - t0;
        double w = std::fmod(t - t0, p);
        if (w < 0.0) w += p;
        return t0 + w;
    }
};

bool DomainOf(const Curve3d& c, Domain& out) {
    switch (c.GetKind()) {
        case CurveCircle:
        case CurveEllipse:
            out = {0.0, kTwoPi, true};
            return true;
        case CurveBSpline: {
            const auto& b = static_cast<const BSplineCurve3d&>(c);
            if (!(b.rangeStart < b.rangeEnd)) return false;
            out = {b.rangeStart, b.rangeEnd, false};
            break;
        }
        case CurvePolyline: {
            const auto& p = static_cast<const Polyline3d&>(c);
            if (p.points.size() < 2) return false;
            out = {0.0, 1.0, p.closed};
            if (p.closed) return true;
            break;
        }
        default:
            return false;
    }
    // Ends that meet close the profile.
    Point3d a, b, m;
    c.Evaluate(a, out.t0);
    c.Evaluate(b, out.t1);
    c.Evaluate(m, 0.5 * (out.t0 + out.t1));
    const double size = Dist(a, m) + Dist(m, b);
    out.closed = Dist(a, b) <= kClosedRatio * size;
    return true;
}

// p with its height along the unit d taken away.
Point3d Across(const Point3d& p, const Vector3d& d) {
    const double h = Dot(p, d);
    return {p.x - h * d.x, p.y - h * d.y, p.z - h * d.z};
}

// A point or direction in the plane across d, in the frame (e1, e2).
struct Flat {
    double x = 0.0, y = 0.0;
};

// The distance of (y0, y1) from the ellipse of semi-axes e0 >= e1 > 0 along
// the frame's axes, by the root of the foot's Lagrange condition: no angle,
// no trigonometry (the bracket's ends are the known bounds of the root).
double EllipseDistance(double e0, double e1, double y0, double y1) {
    y0 = std::fabs(y0);
    y1 = std::fabs(y1);
    if (y1 > 0.0) {
        if (y0 > 0.0) {
            const double z0 = y0 / e0, z1 = y1 / e1;
            const double g = z0 * z0 + z1 * z1 - 1.0;
            if (g == 0.0) return 0.0;
            // In w = s + 1 of the foot's Lagrange multiplier s (w keeps its
            // digits where the foot is near the minor axis' end, s ~ -1):
            // F(w) = (n0 / (w + k))^2 + (z1 / w)^2 - 1 falls and is convex
            // on w > 0, so Newton from the left stays left of the root; the
            // bracket is halved with it so that it always closes.
            const double r0 = (e0 / e1) * (e0 / e1), n0 = r0 * z0;
            const double k = (e0 - e1) * (e0 + e1) / (e1 * e1);
            const auto F = [&](double w) {
                const double a = n0 / (w + k), b = z1 / w;
                return a * a + b * b - 1.0;
            };
            double lo = z1, hi = g < 0.0 ? 1.0 : std::hypot(n0, z1);
            double flo = F(lo);
            for (int it = 0; it < kEllipseSteps && hi > lo && flo > 0.0; ++it) {
                const double a = n0 / (lo + k), b = z1 / lo;
                const double slope = -2.0 * (a * a / (lo + k) + b * b / lo);
                double next = slope < 0.0 ? lo - flo / slope : lo;
                if (!(next > lo)) break;
                if (!(next < hi)) next = hi;
                const double mid = 0.5 * (lo + hi);
                if (next < mid) {
                    if (F(mid) > 0.0)
                        next = mid;
                    else
                        hi = mid;
                }
                lo = next;
                flo = F(lo);
            }
            const double x0 = r0 * y0 / (lo + k), x1 = y1 / lo;
            return std::hypot(x0 - y0, x1 - y1);
        }
        return std::fabs(y1 - e1);
    }
    // On the major axis: inside, nearer the focal stretch, the foot lies off it.
    const double numer = e0 * y0, denom = e0 * e0 - e1 * e1;
    if (numer < denom) {
        const double xd = numer / denom;
        const double x0 = e0 * xd, x1 = e1 * std::sqrt(std::max(0.0, 1.0 - xd * xd));
        return std::hypot(x0 - y0, x1);
    }
    return std::fabs(y0 - e0);
}

// The profile carried into the plane through the origin across d, in 2-D
// coordinates there. An ellipse or circle is met in closed form; other
// profiles by their chords (in blocks, each with its box, so that a value
// visits only the blocks that may hold the nearest chord) and Newton steps
// on the curve from the nearest.
struct FlatProfile {
    std::unique_ptr<Curve3d> curve;  // the profile's own copy: evaluation writes scratch
    Vector3d d{}, e1{}, e2{};        // e1 x e2 = d
    Domain domain;
    // +1 when tangent x d points out of a closed profile (it turns
    // counter-clockwise about d), -1 when it points in; +1 for open ones.
    double outward = 1.0;

    // The conic: centre, principal axes (unit, the first along the major
    // semi-axis e0) in the plane.
    bool conic = false;
    Flat centre, major, minor;
    double e0 = 0.0, e1len = 0.0;

    // The chords: from samples[k] to samples[k + 1] (the last to the first
    // for a closed profile), their parameters, and blocks of them.
    std::vector<double> params;
    std::vector<Flat> samples;
    struct Block {
        size_t first = 0, last = 0;  // chords [first, last)
        double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    };
    std::vector<Block> blocks;
    bool polyline = false;  // the samples are the profile itself
    // How far the profile strays from its sample polygon, at most: a chord
    // farther than this beyond the nearest one holds no nearer point.
    double sag = 0.0;
    double extent = 0.0;

    Flat ToFlat(const Point3d& p) const { return {Dot(p, e1), Dot(p, e2)}; }
    Flat ToFlatDir(const Vector3d& v) const { return {Dot(v, e1), Dot(v, e2)}; }

    void Point(double t, Flat& p, Flat& tangent) const {
        Point3d q;
        Vector3d first{};
        curve->Derivatives(domain.Wrap(t), &q, &first, nullptr);
        p = ToFlat(q);
        tangent = ToFlatDir(first);
    }

    size_t Chords() const { return domain.closed ? samples.size() : samples.size() - 1; }

    // The squared distance of q from chord k and the parameter there.
    double ChordDistance2(const Flat& q, size_t k, double& t) const {
        const size_t n = samples.size();
        const Flat& a = samples[k];
        const Flat& b = samples[(k + 1) % n];
        const double abx = b.x - a.x, aby = b.y - a.y;
        const double aqx = q.x - a.x, aqy = q.y - a.y;
        const double len2 = abx * abx + aby * aby;
        const double s = len2 > 0.0 ? std::clamp((aqx * abx + aqy * aby) / len2, 0.0, 1.0) : 0.0;
        const double ox = aqx - s * abx, oy = aqy - s * aby;
        const double tb = k + 1 < n ? params[k + 1] : domain.t1;
        t = params[k] + s * (tb - params[k]);
        return ox * ox + oy * oy;
    }

    double ConicValue(const Flat& q) const {
        const double wx = q.x - centre.x, wy = q.y - centre.y;
        const double y0 = wx * major.x + wy * major.y, y1 = wx * minor.x + wy * minor.y;
        const double dist = EllipseDistance(e0, e1len, y0, y1);
        const double z0 = y0 / e0, z1 = y1 / e1len;
        return z0 * z0 + z1 * z1 < 1.0 ? -dist : dist;
    }

    // The signed distance of x across d.
    double operator()(const Point3d& x) const {
        const Flat q = ToFlat(x);
        if (conic) return ConicValue(q);
        // The nearest chords: the blocks by the distance of their boxes.
        double bestD[kCandidates];
        double bestT[kCandidates];
        std::fill(bestD, bestD + kCandidates, HUGE_VAL);
        std::fill(bestT, bestT + kCandidates, 0.0);
        const auto consider = [&](size_t k) {
            double t;
            double dd = ChordDistance2(q, k, t);
            if (!(dd < bestD[kCandidates - 1])) return;
            for (int c = 0; c < kCandidates; ++c)
                if (dd < bestD[c]) {
                    std::swap(dd, bestD[c]);
                    std::swap(t, bestT[c]);
                }
        };
        const auto boxDistance2 = [&q](const Block& b) {
            const double dx = std::max({b.x0 - q.x, 0.0, q.x - b.x1});
            const double dy = std::max({b.y0 - q.y, 0.0, q.y - b.y1});
            return dx * dx + dy * dy;
        };
        size_t nearestBlock = 0;
        double nearestBox = HUGE_VAL;
        for (size_t b = 0; b < blocks.size(); ++b) {
            const double bd = boxDistance2(blocks[b]);
            if (bd < nearestBox) {
                nearestBox = bd;
                nearestBlock = b;
            }
        }
        for (size_t k = blocks[nearestBlock].first; k < blocks[nearestBlock].last; ++k) consider(k);
        const double reach = std::sqrt(bestD[0]) + 2.0 * sag;
        for (size_t b = 0; b < blocks.size(); ++b) {
            if (b == nearestBlock || boxDistance2(blocks[b]) > reach * reach) continue;
            for (size_t k = blocks[b].first; k < blocks[b].last; ++k) consider(k);
        }
        double best = HUGE_VAL, sign = 1.0;
        for (int c = 0; c < kCandidates; ++c) {
            if (!std::isfinite(bestD[c])) continue;
            // Chords beyond the nearest by more than the stray hold no nearer point.
            if (c > 0 && std::sqrt(bestD[c]) > std::sqrt(bestD[0]) + 2.0 * sag) break;
            double t = bestT[c];
            Flat p, tan;
            Point(t, p, tan);
            if (!polyline)
                for (int it = 0; it < kNewtonSteps; ++it) {
                    // Gauss-Newton on (C - q) . C' = 0: near the curve, where
                    // the field's zeros lie, it settles in a few steps.
                    const double tt = tan.x * tan.x + tan.y * tan.y;
                    if (!(tt > 0.0)) break;
                    double next = t + ((q.x - p.x) * tan.x + (q.y - p.y) * tan.y) / tt;
                    if (!domain.closed) next = std::clamp(next, domain.t0, domain.t1);
                    if (next == t) break;
                    const bool settled = std::fabs(next - t) * std::sqrt(tt) <= kSettled * extent;
                    t = next;
                    Point(t, p, tan);
                    if (settled) break;
                }
            double wx = q.x - p.x, wy = q.y - p.y;
            double dist = std::hypot(wx, wy);
            const double tl = std::hypot(tan.x, tan.y);
            Flat unit{};
            if (tl > 0.0) unit = {tan.x / tl, tan.y / tl};
            // Beyond an open end, the profile goes on along its tangent there.
            const double along = wx * unit.x + wy * unit.y;
            if (!domain.closed && tl > 0.0 &&
                ((t <= domain.t0 && along < 0.0) || (t >= domain.t1 && along > 0.0))) {
                wx -= along * unit.x;
                wy -= along * unit.y;
                dist = std::hypot(wx, wy);
            }
            if (!(dist < best)) continue;
            best = dist;
            // tangent x d in the plane is (ty, -tx).
            double side = wx * unit.y - wy * unit.x;
            // At a corner of a polyline the foot is its vertex: the two
            // chords' normals together tell the side.
            if (std::fabs(side) <= 1e-9 * dist && polyline) {
                Flat p0, p1, t0, t1;
                const double h = 1e-6 * (domain.t1 - domain.t0);
                Point(t - h, p0, t0);
                Point(t + h, p1, t1);
                const double l0 = std::max(std::hypot(t0.x, t0.y), 1e-300);
                const double l1 = std::max(std::hypot(t1.x, t1.y), 1e-300);
                side = (wx * t0.y - wy * t0.x) / l0 + (wx * t1.y - wy * t1.x) / l1;
            }
            sign = side < 0.0 ? -1.0 : 1.0;
        }
        return outward * sign * best;
    }
};

// The ellipse or circle profile seen across d: its principal axes in the
// plane; false where it is seen nearly edge on (then its chords serve).
bool FlatConic(FlatProfile& f) {
    const auto& r = static_cast<const Round3d&>(*f.curve);
    double a = 0.0, b = 0.0;
    if (f.curve->GetKind() == CurveEllipse) {
        const auto& e = static_cast<const Ellipse3d&>(*f.curve);
        a = e.semiMajor;
        b = e.semiMinor;
    } else {
        a = b = static_cast<const Circle3d&>(*f.curve).radius;
    }
    if (!(a > 0.0) || !(b > 0.0) || !std::isfinite(a) || !std::isfinite(b)) return false;
    const Flat u0 = f.ToFlatDir(r.xAxis), v0 = f.ToFlatDir(r.yAxis);
    const Flat u{a * u0.x, a * u0.y}, v{b * v0.x, b * v0.y};
    // The conjugate semi-diameters u and v: the principal axes are the
    // eigenvectors of u u^T + v v^T.
    const double sxx = u.x * u.x + v.x * v.x, syy = u.y * u.y + v.y * v.y;
    const double sxy = u.x * u.y + v.x * v.y;
    const double mean = 0.5 * (sxx + syy), half = std::hypot(0.5 * (sxx - syy), sxy);
    const double big = mean + half;
    if (!(big > 0.0)) return false;
    f.e0 = std::sqrt(big);
    f.e1len = std::fabs(u.x * v.y - u.y * v.x) / f.e0;
    if (!(f.e1len > kEdgeOn * f.e0)) return false;
    const double angle = 0.5 * std::atan2(2.0 * sxy, sxx - syy);
    f.major = {std::cos(angle), std::sin(angle)};
    f.minor = {-f.major.y, f.major.x};
    f.centre = f.ToFlat(r.centre);
    f.conic = true;
    return true;
}

std::shared_ptr<FlatProfile> MakeFlatProfile(const ExtrudeSurf3d& s) {
    if (!s.profile) return nullptr;
    auto f = std::allocate_shared<FlatProfile>(PoolAllocator<FlatProfile>());
    f->d = s.direction;
    if (!(Normalize(f->d) > 0.0)) return nullptr;
    PerpendicularFrame(f->d, f->e1, f->e2);
    if (!DomainOf(*s.profile, f->domain)) return nullptr;
    f->curve = s.profile->Clone();
    if (!f->curve) return nullptr;
    const int kind = f->curve->GetKind();
    if ((kind == CurveEllipse || kind == CurveCircle) && FlatConic(*f)) return f;
    const Domain& dom = f->domain;
    if (kind == CurvePolyline) {
        const auto& poly = static_cast<const Polyline3d&>(*f->curve);
        const size_t n = poly.points.size();
        const size_t segments = poly.closed ? n : n - 1;
        for (size_t i = 0; i < n; ++i) {
            f->params.push_back(double(i) / double(segments));
            f->samples.push_back(f->ToFlat(poly.points[i]));
        }
        f->polyline = true;
    } else {
        int count = kMinFieldSamples;
        if (kind == CurveBSpline)
            count = std::max(count, kSamplesPerSpan * int(static_cast<const BSplineCurve3d&>(*f->curve)
                                                              .knots.size()));
        // A closed profile's last sample would repeat its first.
        const int last = dom.closed ? count - 1 : count;
        for (int i = 0; i <= last; ++i) {
            const double t = dom.t0 + (dom.t1 - dom.t0) * double(i) / double(count);
            Point3d p;
            f->curve->Evaluate(p, t);
            f->params.push_back(t);
            f->samples.push_back(f->ToFlat(p));
        }
    }
    if (f->samples.size() < 2) return nullptr;
    const size_t m = f->samples.size();
    const size_t chords = f->Chords();
    // The stray of the curve from each chord, at its middle, doubled for
    // what lies between.
    for (size_t k = 0; k < chords && !f->polyline; ++k) {
        const double ta = f->params[k], tb = k + 1 < m ? f->params[k + 1] : dom.t1;
        Point3d mid;
        f->curve->Evaluate(mid, 0.5 * (ta + tb));
        const Flat fm = f->ToFlat(mid);
        const Flat& a = f->samples[k];
        const Flat& b = f->samples[(k + 1) % m];
        f->sag =
            std::max(f->sag, 2.0 * std::hypot(fm.x - 0.5 * (a.x + b.x), fm.y - 0.5 * (a.y + b.y)));
    }
    for (size_t k = 0; k < m; ++k)
        f->extent = std::max(f->extent, std::hypot(f->samples[k].x - f->samples[0].x,
                                                   f->samples[k].y - f->samples[0].y));
    for (size_t first = 0; first < chords; first += kChordsPerBlock) {
        FlatProfile::Block b;
        b.first = first;
        b.last = std::min(chords, first + kChordsPerBlock);
        b.x0 = b.y0 = HUGE_VAL;
        b.x1 = b.y1 = -HUGE_VAL;
        for (size_t k = b.first; k <= b.last; ++k) {
            const Flat& p = f->samples[k % m];
            b.x0 = std::min(b.x0, p.x);
            b.x1 = std::max(b.x1, p.x);
            b.y0 = std::min(b.y0, p.y);
            b.y1 = std::max(b.y1, p.y);
        }
        f->blocks.push_back(b);
    }
    if (dom.closed) {
        // The turning about d from the polygon's area.
        double area = 0.0;
        for (size_t i = 0; i < m; ++i) {
            const Flat& a = f->samples[i];
            const Flat& b = f->samples[(i + 1) % m];
            area += a.x * b.y - a.y * b.x;
        }
        f->outward = area < 0.0 ? -1.0 : 1.0;
    }
    return f;
}

// The profile point of the last u a patch was asked for: the zero-curve
// search walks grid edges along v, at one u, many times over.
struct LastPoint {
    double u = std::numeric_limits<double>::quiet_NaN();
    Point3d p{};
    template <class Eval>
    const Point3d& At(double x, const Eval& eval) {
        if (!(x == u)) {
            eval(p);
            u = x;
        }
        return p;
    }
};

// The grid's nodes from one profile point per column: the rows only lift
// it along d (the same points as the patch's at, without evaluating the
// profile at every node).
void NodeTable(ParamPatch& out, const Vector3d& d) {
    const int nu = std::max(kMinNodeCount, out.nu), nv = std::max(kMinNodeCount, out.nv);
    const double du = kTwoPi / nu, dv = (out.v1 - out.v0) / nv;
    auto columns = TakeShelved<std::vector<Point3d>>();
    columns->resize(size_t(nu));
    for (int i = 0; i < nu; ++i) (*columns)[size_t(i)] = out.at(i * du, out.v0);
    const double v0 = out.v0;
    out.node = [columns = std::move(columns), d, v0, dv](int i, int j) {
        const Point3d& p = (*columns)[size_t(i)];
        const double lift = v0 + j * dv - Dot(p, d);
        return Point3d{p.x + lift * d.x, p.y + lift * d.y, p.z + lift * d.z};
    };
}

bool ExtrusionPatch(const ExtrudeSurf3d& s, const Box3d& region, double feature, ParamPatch& out) {
    std::shared_ptr<FlatProfile> flat = MakeFlatProfile(s);
    if (!flat) return false;
    const Vector3d d = flat->d;
    const Domain dom = flat->domain;
    // The region seen along d: its heights, and the ball about its centre.
    double h0 = HUGE_VAL, h1 = -HUGE_VAL;
    for (int k = 0; k < 8; ++k) {
        const Point3d c{(k & 1) ? region.xmax : region.xmin, (k & 2) ? region.ymax : region.ymin,
                        (k & 4) ? region.zmax : region.zmin};
        h0 = std::min(h0, Dot(c, d));
        h1 = std::max(h1, Dot(c, d));
    }
    const Point3d centre{0.5 * (region.xmin + region.xmax), 0.5 * (region.ymin + region.ymax),
                         0.5 * (region.zmin + region.zmax)};
    const double reach = 0.5 * std::sqrt((region.xmax - region.xmin) * (region.xmax - region.xmin) +
                                         (region.ymax - region.ymin) * (region.ymax - region.ymin) +
                                         (region.zmax - region.zmin) * (region.zmax - region.zmin));
    const Point3d c = Across(centre, d);
    out = ParamPatch{};
    out.v0 = h0;
    out.v1 = h1;
    // The samples of the profile near the region, one more on each side.
    const int n = kRegionSamples;
    std::vector<Point3d> pts(size_t(n) + 1);
    for (int i = 0; i <= n; ++i) {
        Point3d p;
        flat->curve->Evaluate(p, dom.t0 + (dom.t1 - dom.t0) * double(i) / double(n));
        pts[size_t(i)] = Across(p, d);
    }
    double chord = 0.0;
    for (int i = 0; i < n; ++i) chord = std::max(chord, Dist(pts[size_t(i)], pts[size_t(i) + 1]));
    std::vector<char> near(size_t(n), 0);  // sample i stands for [i, i + 1]
    int count = 0;
    for (int i = 0; i < n; ++i) {
        near[size_t(i)] = Dist(pts[size_t(i)], c) <= reach + chord ||
                          Dist(pts[size_t(i) + 1], c) <= reach + chord;
        count += near[size_t(i)];
    }
    if (count == 0 || !(h0 <= h1)) {
        out.v1 = out.v0 - 1.0;
        return true;
    }
    // The stretch of samples near the region: for a closed profile the
    // complement of its longest run of far ones.
    int first = 0, last = n - 1;
    bool whole = false;
    if (dom.closed) {
        if (count == n) {
            whole = true;
        } else {
            int runStart = -1, bestLen = 0, bestStart = 0;
            for (int k = 0; k < 2 * n; ++k) {
                const bool far = !near[size_t(k % n)];
                if (far && runStart < 0) runStart = k;
                if (!far && runStart >= 0) {
                    if (k - runStart > bestLen) {
                        bestLen = k - runStart;
                        bestStart = runStart;
                    }
                    runStart = -1;
                }
            }
            // The near stretch runs from the end of the far run round to its start.
            first = bestStart + bestLen;
            last = bestStart + n - 1;
        }
    } else {
        while (!near[size_t(first)]) ++first;
        while (!near[size_t(last)]) --last;
    }
    const double step = (dom.t1 - dom.t0) / double(n);
    double sa = dom.t0 + step * double(first - 1), sb = dom.t0 + step * double(last + 2);
    if (!dom.closed) {
        sa = std::max(sa, dom.t0);
        sb = std::min(sb, dom.t1);
    }
    double length = 0.0;
    for (int i = first; i <= last; ++i) length += Dist(pts[size_t(i % n)], pts[size_t(i % n) + 1]);
    out.nv = Count(h1 - h0, feature, kMinAlong, kMaxAlong);
    const Domain wrap = dom;
    if (whole) {
        out.nu = Count(length, feature, kMinAround, kMaxAround);
        const double t0 = dom.t0, span = dom.t1 - dom.t0;
        out.at = [flat, d, t0, span, wrap, recent = LastPoint{}](double u, double v) mutable {
            const Point3d& p = recent.At(u, [&](Point3d& q) {
                flat->curve->Evaluate(q, wrap.Wrap(t0 + span * u / kTwoPi));
            });
            const double lift = v - Dot(p, d);
            return Point3d{p.x + lift * d.x, p.y + lift * d.y, p.z + lift * d.z};
        };
        NodeTable(out, d);
        return true;
    }
    // Out along the stretch over [0, pi] and back over [pi, 2 pi].
    const int half = Count(length, feature, kMinAround / 2, kMaxAround);
    out.nu = 2 * half;
    out.at = [flat, d, sa, sb, wrap, recent = LastPoint{}](double u, double v) mutable {
        const Point3d& p = recent.At(u, [&](Point3d& q) {
            const double x = u / kPi;
            const double w = x <= 1.0 ? x : 2.0 - x;
            flat->curve->Evaluate(q, wrap.Wrap(sa + (sb - sa) * std::clamp(w, 0.0, 1.0)));
        });
        const double lift = v - Dot(p, d);
        return Point3d{p.x + lift * d.x, p.y + lift * d.y, p.z + lift * d.z};
    };
    NodeTable(out, d);
    return true;
}

// The field's callable, kept by std::function in the thread's pool.
struct ExtrusionFieldCall : PooledObject {
    std::shared_ptr<FlatProfile> flat;
    double operator()(const Point3d& p) const { return (*flat)(p); }
};

}  // namespace

bool ExtrusionField(const ExtrudeSurf3d& s, Field& out) {
    std::shared_ptr<FlatProfile> flat = MakeFlatProfile(s);
    if (!flat) return false;
    out = ExtrusionFieldCall{{}, std::move(flat)};
    return true;
}

Point3d ExtrusionRim::At(double t) const {
    if (closed) {
        const double period = t1 - t0;
        t = t0 + std::fmod(std::fmod(t - t0, period) + period, period);
    } else {
        t = std::clamp(t, t0, t1);
    }
    Point3d p;
    profile->Evaluate(p, t);
    const double lift = height - Dot(p, d);
    return {p.x + lift * d.x, p.y + lift * d.y, p.z + lift * d.z};
}

double ExtrusionRim::Nearest(const Point3d& x) const {
    // The nearest of a sampling fine for the profile's spans, then
    // Gauss-Newton steps on (C - x) . C' = 0 along the lifted profile.
    int count = kMinFieldSamples;
    if (profile->GetKind() == CurveBSpline)
        count = std::max(count, kSamplesPerSpan *
                                    int(static_cast<const BSplineCurve3d&>(*profile).knots.size()));
    double best = t0, bestD = HUGE_VAL;
    for (int i = 0; i <= count; ++i) {
        const double t = t0 + (t1 - t0) * double(i) / double(count);
        const double dd = DistanceSquared(At(t), x);
        if (dd < bestD) {
            bestD = dd;
            best = t;
        }
    }
    double t = best;
    for (int it = 0; it < kNewtonSteps; ++it) {
        Point3d p;
        Vector3d first{};
        if (!profile->Derivatives(t, &p, &first, nullptr)) break;
        // The lift keeps the profile's tangent across d.
        const double fd = Dot(first, d);
        const Vector3d tan{first.x - fd * d.x, first.y - fd * d.y, first.z - fd * d.z};
        const double tt = Dot(tan, tan);
        if (!(tt > 0.0)) break;
        const Point3d c = At(t);
        double next = t + ((x.x - c.x) * tan.x + (x.y - c.y) * tan.y + (x.z - c.z) * tan.z) / tt;
        if (!closed) next = std::clamp(next, t0, t1);
        if (!(DistanceSquared(At(next), x) < DistanceSquared(c, x))) break;
        t = next;
    }
    return t;
}

bool ExtrusionRimAlong(const ExtrudeSurf3d& s, const Polyline3d& edge, double tol,
                       ExtrusionRim& out) {
    if (!s.profile || edge.points.empty()) return false;
    out.d = s.direction;
    if (!(Normalize(out.d) > 0.0)) return false;
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (const Point3d& p : edge.points) {
        lo = std::min(lo, Dot(p, out.d));
        hi = std::max(hi, Dot(p, out.d));
    }
    if (!(hi - lo <= tol)) return false;
    Domain dom;
    if (!DomainOf(*s.profile, dom) || !(dom.t0 < dom.t1)) return false;
    auto copy = s.profile->Clone();
    if (!copy) return false;
    out.profile = std::shared_ptr<const Curve3d>(std::move(copy));
    out.height = 0.5 * (lo + hi);
    out.t0 = dom.t0;
    out.t1 = dom.t1;
    out.closed = dom.closed;
    return true;
}

bool SurfacePatchNear(const Surface3d& s, const Box3d& region, double feature, ParamPatch& out) {
    if (region.IsEmpty()) return false;
    const Point3d centre{0.5 * (region.xmin + region.xmax), 0.5 * (region.ymin + region.ymax),
                         0.5 * (region.zmin + region.zmax)};
    const double reach = 0.5 * std::sqrt((region.xmax - region.xmin) * (region.xmax - region.xmin) +
                                         (region.ymax - region.ymin) * (region.ymax - region.ymin) +
                                         (region.zmax - region.zmin) * (region.zmax - region.zmin));
    switch (s.GetType()) {
        case SurfaceTorus:
            out = TorusPatch(static_cast<const Torus3d&>(s), feature);
            return true;
        case SurfaceCylinder:
            out = CylinderPatch(static_cast<const Cylinder3d&>(s), centre, reach, feature);
            return true;
        case SurfaceCone:
            out = ConePatch(static_cast<const Cone3d&>(s), centre, reach, feature);
            return true;
        case SurfaceExtrusion:
            return ExtrusionPatch(static_cast<const ExtrudeSurf3d&>(s), region, feature, out);
        case SurfaceRevolution:
            return RevolutionPatch(static_cast<const RevolveSurf3d&>(s), region, feature, out);
        default:
            return false;
    }
}

}  // namespace vexil::detail
