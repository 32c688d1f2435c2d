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

}  // namespace
