// The sampled curves of two crossing cones stay on both cones between
// their points: a root of the sweep that falls behind an apex for a
// stretch of rulings leaves the curve there, and the run must break
// instead of bridging the stretch with a chord. Checked against the
// distance to a single-nappe cone in closed form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "geometry/Cone3d.h"
#include "geometry/Polyline3d.h"
#include "geometry/Tolerance.h"
#include "intersect/IntsConeCone3d.h"

namespace {

const Tolerance kTol{1e-9, 1e-9};
constexpr double kSlack = 0.05;

// Distance from x to the nappe ahead of the apex: in the half plane of
// the axis the generator is the ray at the half angle; behind its foot the
// apex is nearest.
double ConeDistance(const Cone3d& c, const Point3d& x) {
    const double w[3] = {x.x - c.apex.x, x.y - c.apex.y, x.z - c.apex.z};
    const double h = w[0] * c.axis.x + w[1] * c.axis.y + w[2] * c.axis.z;
    const double r2 = w[0] * w[0] + w[1] * w[1] + w[2] * w[2];
    const double rho = std::sqrt(std::max(0.0, r2 - h * h));
    const double s = std::sin(c.halfAngle), k = std::cos(c.halfAngle);
    if (rho * s + h * k < 0.0) return std::sqrt(r2);
    return std::fabs(rho * k - h * s);
}

struct Crossing {
    double a1, a2;   // half angles
    double dx, dz;   // second apex
    double tilt;     // second axis turned from z about y
};

TEST(IntsConeCone3dRuns, ChordsStayOnBothCones) {
    std::vector<Crossing> cases;
    for (double a1 : {0.35, 0.6})
        for (double a2 : {0.3, 0.55, 0.8})
            for (double dx : {0.7, 1.6, 3.0})
                for (double dz : {-1.5, 0.5, 2.5})
                    for (double tilt : {0.6, 1.4, 2.2, 2.9}) cases.push_back({a1, a2, dx, dz, tilt});
    int checked = 0;
    for (const Crossing& c : cases) {
        const Cone3d first(Point3d{0, 0, 0}, Vector3d{0, 0, 1}, c.a1);
        const Cone3d second(Point3d{c.dx, 0.3, c.dz},
                            Vector3d{std::sin(c.tilt), 0, std::cos(c.tilt)}, c.a2);
        IntsConeCone3d ints(&first, &second, &kTol);
        ints.Compute();
        char what[128];
        std::snprintf(what, sizeof what, "a1 %g a2 %g apex (%g, 0.3, %g) tilt %g", c.a1, c.a2,
                      c.dx, c.dz, c.tilt);
        for (const auto& curve : ints.curves) {
            if (curve->GetKind() != CurvePolyline) continue;
            const auto& poly = static_cast<const Polyline3d&>(*curve);
            const auto& p = poly.points;
            const size_t n = p.size();
            const size_t segments = poly.closed ? n : n - 1;
            for (size_t i = 0; i < segments && n > 1; ++i) {
                const Point3d& a = p[i];
                const Point3d& b = p[(i + 1) % n];
                const double len = std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                                             (a.z - b.z) * (a.z - b.z));
                const Point3d m{0.5 * (a.x + b.x), 0.5 * (a.y + b.y), 0.5 * (a.z + b.z)};
                // A chord of a curve on a cone passes the cone by a small
                // part of its length (the turn of a sweep step), or by a
                // little more on the small loops round an apex (kSlack); a
                // bridge between branches by about its length, and those
                // run from one part of the pair to another (lengths 3 and
                // more here).
                const double off = std::max(ConeDistance(first, m), ConeDistance(second, m));
                EXPECT_LE(off, 0.2 * len + kSlack) << what << ", segment " << i << " of " << n;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 1000);
}

// A slender tip (half angle atan 0.01) along the outward normal of a wide
// cone's side, its apex d inside the side or resting on it. Pushed in, the
// curve is one loop round the tip's axis, a hundredth of d across: every
// point on both cones, the loop's angles round the tip's axis closing the
// turn. Resting on the side, no curve leaves the apex by more than a
// tolerance (the near-double roots there would carry the square root of
// the rounding).
TEST(IntsConeCone3dRuns, SlenderTipThroughTheSide) {
    const double k = std::sqrt(1.64);
    const Vector3d n{1 / k, 0, -0.8 / k};  // outward at (0.8, 0, 0)
    const Vector3d across{0, 1, 0}, third{0.8 / k, 0, 1 / k};
    const Cone3d wide(Point3d{0, 0, -1}, Vector3d{0, 0, 1}, std::atan(0.8));
    for (double d : {0.0, 3e-9, 1e-8, 1e-7, 1e-6}) {
        const Point3d apex{0.8 - d * n.x, 0, -d * n.z};
        const Cone3d tip(apex, n, std::atan(0.01));
        for (int order = 0; order < 2; ++order) {
            IntsConeCone3d ints(order ? &wide : &tip, order ? &tip : &wide, &kTol);
            ints.Compute();
            std::vector<double> angles;
            for (const auto& curve : ints.curves) {
                if (curve->GetKind() != CurvePolyline) continue;
                for (const Point3d& p : static_cast<const Polyline3d&>(*curve).points) {
                    const Vector3d w{p.x - apex.x, p.y - apex.y, p.z - apex.z};
                    if (d == 0.0) {
                        EXPECT_LE(std::sqrt(Dot(w, w)), kTol.linear) << "resting, order " << order;
                        continue;
                    }
                    EXPECT_LE(ConeDistance(wide, p), 1e-3 * kTol.linear) << "d " << d;
                    EXPECT_LE(ConeDistance(tip, p), 1e-3 * kTol.linear) << "d " << d;
                    angles.push_back(std::atan2(Dot(w, across), Dot(w, third)));
                }
            }
            if (d == 0.0) continue;
            ASSERT_GE(angles.size(), 8u) << "d " << d << ", order " << order;
            std::sort(angles.begin(), angles.end());
            double gap = angles.front() + 2 * M_PI - angles.back();
            for (size_t i = 1; i < angles.size(); ++i) gap = std::max(gap, angles[i] - angles[i - 1]);
            EXPECT_LT(gap, 0.3) << "d " << d << ", order " << order;
        }
    }
}

// The first cone's signed distance along the second cone's ruling at phi,
// t from the second apex: negative inside the first cone's nappe.
double SignedAlongRuling(const Cone3d& first, const Cone3d& second, double phi, double t,
                         Point3d& at) {
    const Vector3d u = second.axis;
    Vector3d v = std::fabs(u.x) < 0.9 ? Vector3d{1, 0, 0} : Vector3d{0, 1, 0};
    Vector3d w;
    Cross(u, v, w);
    Normalize(w);
    Cross(w, u, v);
    const double r = std::tan(second.halfAngle);
    const Vector3d d{u.x + r * (std::cos(phi) * v.x + std::sin(phi) * w.x),
                     u.y + r * (std::cos(phi) * v.y + std::sin(phi) * w.y),
                     u.z + r * (std::cos(phi) * v.z + std::sin(phi) * w.z)};
    at = Point3d{second.apex.x + t * d.x, second.apex.y + t * d.y, second.apex.z + t * d.z};
    const double x[3] = {at.x - first.apex.x, at.y - first.apex.y, at.z - first.apex.z};
    const double h = x[0] * first.axis.x + x[1] * first.axis.y + x[2] * first.axis.z;
    const double rho = std::sqrt(std::max(0.0, x[0] * x[0] + x[1] * x[1] + x[2] * x[2] - h * h));
    return rho * std::cos(first.halfAngle) - h * std::sin(first.halfAngle);
}

double SegmentDistance(const Point3d& p, const Point3d& a, const Point3d& b) {
    const double ab[3] = {b.x - a.x, b.y - a.y, b.z - a.z},
                 ap[3] = {p.x - a.x, p.y - a.y, p.z - a.z};
    const double l2 = ab[0] * ab[0] + ab[1] * ab[1] + ab[2] * ab[2];
    const double t =
        l2 > 0 ? std::clamp((ap[0] * ab[0] + ap[1] * ab[1] + ap[2] * ab[2]) / l2, 0.0, 1.0) : 0.0;
    const double d[3] = {ap[0] - t * ab[0], ap[1] - t * ab[1], ap[2] - t * ab[2]};
    return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

// The wider cone's apex resting on the narrower cone's side, its nappe
// cutting through that side: every ruling meets the narrower cone at the
// apex, and the curve is the loop of the rulings' other roots, leaving the
// apex and coming back to it. No chord may bridge the loop through the
// apex's own roots, and every root of an independent sweep of the rulings
// lies on the curves.
TEST(IntsConeCone3dRuns, ApexRestingOnTheOtherCone) {
    const double a1 = 0.33, a2 = 0.62;
    const Vector3d out{std::cos(a1), 0, -std::sin(a1)}, up{std::sin(a1), 0, std::cos(a1)};
    // The second axis by its parts along the outward normal, up the side
    // and across it; wider from the normal than the tangent plane's cut.
    const double leans[][3] = {{0.466, 0.615, 0.636}, {0.5, 0.5, 0.7}, {0.45, 0.7, -0.55}};
    // At unit size at the origin, and 20 times larger away from it, where
    // the apex's own roots fall on either side of it by rounding.
    struct Frame {
        double k;
        Point3d c;
    };
    for (const Frame& f : {Frame{1, {0, 0, 0}}, Frame{20, {-3.6, 14.1, 13.3}}})
        for (const auto& l : leans)
            for (double d : {0.0, 4e-10, -4e-10}) {
                const Point3d apex{f.c.x + f.k * std::tan(a1), f.c.y, f.c.z + f.k};
                const Cone3d first(f.c, Vector3d{0, 0, 1}, a1);
                Vector3d axis{l[0] * out.x + l[1] * up.x, l[2], l[0] * out.z + l[1] * up.z};
                Normalize(axis);
                const double lean = l[2];
                const Cone3d second(Point3d{apex.x + d * out.x, apex.y, apex.z + d * out.z}, axis,
                                    a2);
                IntsConeCone3d ints(&first, &second, &kTol);
                ints.Compute();
                std::vector<const Polyline3d*> polys;
                for (const auto& curve : ints.curves)
                    if (curve->GetKind() == CurvePolyline)
                        polys.push_back(static_cast<const Polyline3d*>(curve.get()));
                ASSERT_FALSE(polys.empty()) << "lean " << lean << " d " << d;
                double longest = 0.0;
                for (const Polyline3d* poly : polys) {
                    const auto& p = poly->points;
                    const size_t n = p.size(), segments = poly->closed ? n : n - 1;
                    for (size_t i = 0; i < segments && n > 1; ++i) {
                        const Point3d& a = p[i];
                        const Point3d& b = p[(i + 1) % n];
                        const Point3d m{0.5 * (a.x + b.x), 0.5 * (a.y + b.y), 0.5 * (a.z + b.z)};
                        const double len = SegmentDistance(a, b, b);
                        longest = std::max(longest, len);
                        EXPECT_LE(std::max(ConeDistance(first, m), ConeDistance(second, m)),
                                  0.2 * len + f.k * kSlack)
                            << "k " << f.k << " lean " << lean << " d " << d << ", segment " << i
                            << " of " << n;
                    }
                }
                int roots = 0;
                for (int k = 0; k < 720; ++k) {
                    const double phi = 2 * M_PI * k / 720;
                    Point3d at;
                    double lo = 0.05 * f.k, flo = SignedAlongRuling(first, second, phi, lo, at);
                    for (double hi = 0.1 * f.k; hi <= 20.0 * f.k; hi += 0.05 * f.k) {
                        const double fhi = SignedAlongRuling(first, second, phi, hi, at);
                        if ((flo < 0) != (fhi < 0)) {
                            double a = lo, b = hi;
                            for (int it = 0; it < 60; ++it) {
                                const double mid = 0.5 * (a + b);
                                ((SignedAlongRuling(first, second, phi, mid, at) < 0) == (flo < 0)
                                     ? a
                                     : b) = mid;
                            }
                            SignedAlongRuling(first, second, phi, a, at);
                            double nearest = 1e300;
                            for (const Polyline3d* poly : polys) {
                                const auto& p = poly->points;
                                const size_t n = p.size(), segments = poly->closed ? n : n - 1;
                                for (size_t i = 0; i < segments && n > 1; ++i)
                                    nearest = std::min(nearest,
                                                       SegmentDistance(at, p[i], p[(i + 1) % n]));
                            }
                            EXPECT_LE(nearest, 0.05 * longest + 1e-6 * f.k)
                                << "k " << f.k << " lean " << lean << " d " << d << ", ruling "
                                << phi << ", t " << a;
                            ++roots;
                        }
                        lo = hi, flo = fhi;
                    }
                }
                EXPECT_GT(roots, 30) << "k " << f.k << " lean " << lean << " d " << d;
            }
}

}  // namespace
