#include "intersect/SweptPatch.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "geometry/Angles.h"
#include "geometry/BSplineCurve3d.h"
#include "geometry/Box3d.h"
#include "geometry/Cone3d.h"
#include "geometry/Curve3d.h"
#include "geometry/Cylinder3d.h"
#include "geometry/ExtrudeSurf3d.h"
#include "geometry/Globals.h"
#include "geometry/Polyline3d.h"
#include "geometry/RevolveSurf3d.h"
#include "geometry/Surface3d.h"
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
constexpr int kNewtonSteps = 8;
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

// The profile carried into the plane through the origin across d, with a
// polygon of samples to start nearest-point searches from.
struct FlatProfile {
    std::unique_ptr<Curve3d> curve;  // the profile's own copy: evaluation writes scratch
    Vector3d d{};
    Domain domain;
    std::vector<double> params;
    std::vector<Point3d> samples;  // across d
    bool polyline = false;         // the samples are the profile itself
    // +1 when tangent x d points out of a closed profile (it turns
    // counter-clockwise about d), -1 when it points in; +1 for open ones.
    double outward = 1.0;

    void Point(double t, Point3d& p, Vector3d& tangent) const {
        Point3d q;
        Vector3d first{};
        curve->Derivatives(domain.Wrap(t), &q, &first, nullptr);
        p = Across(q, d);
        const double h = Dot(first, d);
        tangent = {first.x - h * d.x, first.y - h * d.y, first.z - h * d.z};
    }

    // The signed distance of p across d.
    double operator()(const Point3d& x) const {
        const Point3d q = Across(x, d);
        const size_t n = samples.size();
        const size_t segments = domain.closed ? n : n - 1;
        // The nearest chords.
        double bestD[kCandidates];
        double bestT[kCandidates];
        std::fill(bestD, bestD + kCandidates, HUGE_VAL);
        std::fill(bestT, bestT + kCandidates, 0.0);
        for (size_t k = 0; k < segments; ++k) {
            const Point3d& a = samples[k];
            const Point3d& b = samples[(k + 1) % n];
            const Vector3d ab{b.x - a.x, b.y - a.y, b.z - a.z};
            const Vector3d aq{q.x - a.x, q.y - a.y, q.z - a.z};
            const double len2 = Dot(ab, ab);
            const double s = len2 > 0.0 ? std::clamp(Dot(aq, ab) / len2, 0.0, 1.0) : 0.0;
            const Vector3d off{aq.x - s * ab.x, aq.y - s * ab.y, aq.z - s * ab.z};
            const double dd = Dot(off, off);
            if (!(dd < bestD[kCandidates - 1])) continue;
            const double tb = k + 1 < n ? params[k + 1] : domain.t1;
            double t = params[k] + s * (tb - params[k]);
            double dcur = dd;
            for (int c = 0; c < kCandidates; ++c)
                if (dcur < bestD[c]) {
                    std::swap(dcur, bestD[c]);
                    std::swap(t, bestT[c]);
                }
        }
        double best = HUGE_VAL, sign = 1.0;
        for (int c = 0; c < kCandidates; ++c) {
            if (!std::isfinite(bestD[c])) continue;
            double t = bestT[c];
            Point3d p;
            Vector3d tan;
            Point(t, p, tan);
            if (!polyline)
                for (int it = 0; it < kNewtonSteps; ++it) {
                    const double tt = Dot(tan, tan);
                    if (!(tt > 0.0)) break;
                    const Vector3d w{q.x - p.x, q.y - p.y, q.z - p.z};
                    double next = t + Dot(w, tan) / tt;
                    if (!domain.closed) next = std::clamp(next, domain.t0, domain.t1);
                    if (next == t) break;
                    t = next;
                    Point(t, p, tan);
                }
            Vector3d w{q.x - p.x, q.y - p.y, q.z - p.z};
            double dist = std::sqrt(Dot(w, w));
            const double tl = std::sqrt(Dot(tan, tan));
            Vector3d unitTan{};
            if (tl > 0.0) unitTan = {tan.x / tl, tan.y / tl, tan.z / tl};
            // Beyond an open end, the profile goes on along its tangent there.
            if (!domain.closed && tl > 0.0 &&
                ((t <= domain.t0 && Dot(w, unitTan) < 0.0) ||
                 (t >= domain.t1 && Dot(w, unitTan) > 0.0))) {
                const double a = Dot(w, unitTan);
                w = {w.x - a * unitTan.x, w.y - a * unitTan.y, w.z - a * unitTan.z};
                dist = std::sqrt(Dot(w, w));
            }
            if (!(dist < best)) continue;
            best = dist;
            Vector3d normal;
            Cross(unitTan, d, normal);
            double side = Dot(w, normal);
            // At a corner of a polyline the foot is its vertex: the two
            // chords' normals together tell the side.
            if (std::fabs(side) <= 1e-9 * dist && polyline) {
                Point3d p0, p1;
                Vector3d t0, t1, n0, n1;
                const double h = 1e-6 * (domain.t1 - domain.t0);
                Point(t - h, p0, t0);
                Point(t + h, p1, t1);
                Cross(t0, d, n0);
                Cross(t1, d, n1);
                side = Dot(w, n0) / std::max(Length(n0), 1e-300) +
                       Dot(w, n1) / std::max(Length(n1), 1e-300);
            }
            sign = side < 0.0 ? -1.0 : 1.0;
        }
        return outward * sign * best;
    }
};

std::shared_ptr<FlatProfile> MakeFlatProfile(const ExtrudeSurf3d& s) {
    if (!s.profile) return nullptr;
    auto f = std::make_shared<FlatProfile>();
    f->d = s.direction;
    if (!(Normalize(f->d) > 0.0)) return nullptr;
    if (!DomainOf(*s.profile, f->domain)) return nullptr;
    f->curve = s.profile->Clone();
    if (!f->curve) return nullptr;
    const Domain& dom = f->domain;
    if (f->curve->GetKind() == CurvePolyline) {
        const auto& poly = static_cast<const Polyline3d&>(*f->curve);
        const size_t n = poly.points.size();
        const size_t segments = poly.closed ? n : n - 1;
        for (size_t i = 0; i < n; ++i) {
            f->params.push_back(double(i) / double(segments));
            f->samples.push_back(Across(poly.points[i], f->d));
        }
        f->polyline = true;
    } else {
        int count = kMinFieldSamples;
        if (f->curve->GetKind() == CurveBSpline)
            count = std::max(count, kSamplesPerSpan * int(static_cast<const BSplineCurve3d&>(*f->curve)
                                                              .knots.size()));
        // A closed profile's last sample would repeat its first.
        const int last = dom.closed ? count - 1 : count;
        for (int i = 0; i <= last; ++i) {
            const double t = dom.t0 + (dom.t1 - dom.t0) * double(i) / double(count);
            Point3d p;
            f->curve->Evaluate(p, t);
            f->params.push_back(t);
            f->samples.push_back(Across(p, f->d));
        }
    }
    if (f->samples.size() < 2) return nullptr;
    if (dom.closed) {
        // The turning about d from the polygon's area.
        double area = 0.0;
        const size_t n = f->samples.size();
        for (size_t i = 0; i < n; ++i) {
            Vector3d c;
            Cross(f->samples[i], f->samples[(i + 1) % n], c);
            area += Dot(c, f->d);
        }
        f->outward = area < 0.0 ? -1.0 : 1.0;
    }
    return f;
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
        out.at = [flat, d, t0, span, wrap](double u, double v) {
            Point3d p;
            flat->curve->Evaluate(p, wrap.Wrap(t0 + span * u / kTwoPi));
            const double lift = v - Dot(p, d);
            return Point3d{p.x + lift * d.x, p.y + lift * d.y, p.z + lift * d.z};
        };
        return true;
    }
    // Out along the stretch over [0, pi] and back over [pi, 2 pi].
    const int half = Count(length, feature, kMinAround / 2, kMaxAround);
    out.nu = 2 * half;
    out.at = [flat, d, sa, sb, wrap](double u, double v) {
        const double x = u / kPi;
        const double w = x <= 1.0 ? x : 2.0 - x;
        Point3d p;
        flat->curve->Evaluate(p, wrap.Wrap(sa + (sb - sa) * std::clamp(w, 0.0, 1.0)));
        const double lift = v - Dot(p, d);
        return Point3d{p.x + lift * d.x, p.y + lift * d.y, p.z + lift * d.z};
    };
    return true;
}

}  // namespace

bool ExtrusionField(const ExtrudeSurf3d& s, Field& out) {
    std::shared_ptr<FlatProfile> flat = MakeFlatProfile(s);
    if (!flat) return false;
    out = [flat](const Point3d& p) { return (*flat)(p); };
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
