// The bounds that let a face pair skip the exact tests. Both ways, against
// an independent sampler: a surface called clear of a region keeps every
// point of the region (a dense grid of them) farther than the margin from
// it, by the point/surface distance in closed form; and a region whose
// sampled clearance is well beyond its own size is called clear.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "engine/OBB.h"
#include "faces/FaceBounds.h"
#include "geometry/BSplineCurve3d.h"
#include "geometry/Circle3d.h"
#include "geometry/Cone3d.h"
#include "geometry/Cylinder3d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/ExtrudeSurf3d.h"
#include "geometry/Line3d.h"
#include "geometry/Plane3d.h"
#include "geometry/Polyline3d.h"
#include "geometry/RevolveSurf3d.h"
#include "geometry/Sphere3d.h"
#include "geometry/Torus3d.h"

namespace {

using vexil::detail::BoundRegion;
using vexil::detail::SurfaceClearOfExtrusion;
using vexil::detail::SurfaceClearOfRegion;
using vexil::detail::SurfaceClearOfRegions;

Vector3d Unit(Vector3d v) {
    Normalize(v);
    return v;
}

Vector3d Minus(const Point3d& a, const Point3d& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// Height along and distance from the axis through o along the unit a.
void Meridian(const Point3d& p, const Point3d& o, const Vector3d& a, double& h, double& rho) {
    const Vector3d w = Minus(p, o);
    h = Dot(w, a);
    rho = std::sqrt(std::max(0.0, Dot(w, w) - h * h));
}

// The distance in the half plane from (h, rho) to the ray from the origin
// along (dh, drho).
double RayDistance(double h, double rho, double dh, double drho) {
    const double t = std::max(0.0, h * dh + rho * drho);
    return std::hypot(h - t * dh, rho - t * drho);
}

const Point3d kO{0.1, 0.2, -0.1};
const Vector3d kA = Unit({0.36, 0.48, 0.8});

// A surface, the distance from a point to it (closed form, or for a
// profile the least over a dense sampling of the profile, which is never
// below the truth), a point on it to place regions near, and how loose
// the bound may be: 0 when it is exact for a convex region, else the
// allowance in region sizes and in the surface's own size.
struct Kind {
    const char* name;
    std::function<std::unique_ptr<Surface3d>()> make;
    std::function<double(const Point3d&)> distance;
    std::function<Point3d(double, double)> on;  // a surface point for two numbers in [0, 1)
    double looseRegions;
    double looseSize;
    // How far the sampled distance may lie above the true one beyond the
    // region's grid: half the largest step between profile samples.
    double sampling = 0.0;
};

// Samples of a profile turned about (kO, kA) as (h, rho) pairs.
std::vector<std::pair<double, double>> ProfileSamples(const Curve3d& c, double t0, double t1) {
    std::vector<std::pair<double, double>> out;
    constexpr int kSamples = 3000;
    for (int i = 0; i <= kSamples; ++i) {
        Point3d p;
        c.Evaluate(p, t0 + (t1 - t0) * i / kSamples);
        double h, rho;
        Meridian(p, kO, kA, h, rho);
        out.push_back({h, rho});
    }
    return out;
}

double ProfileDistance(const std::vector<std::pair<double, double>>& samples, const Point3d& p) {
    double h, rho;
    Meridian(p, kO, kA, h, rho);
    double least = HUGE_VAL;
    for (const auto& [sh, sr] : samples) least = std::min(least, std::hypot(h - sh, rho - sr));
    return least;
}

// A point on the surface of revolution: the profile at u turned by v.
Point3d Turned(const Curve3d& c, double t, double angle) {
    Point3d p;
    c.Evaluate(p, t);
    const Vector3d w = Minus(p, kO);
    const double h = Dot(w, kA);
    const Vector3d r{w.x - h * kA.x, w.y - h * kA.y, w.z - h * kA.z};
    Vector3d s;
    Cross(kA, r, s);
    const double c0 = std::cos(angle), s0 = std::sin(angle);
    return {kO.x + h * kA.x + c0 * r.x + s0 * s.x, kO.y + h * kA.y + c0 * r.y + s0 * s.y,
            kO.z + h * kA.z + c0 * r.z + s0 * s.z};
}

Kind Revolution(const char* name, std::shared_ptr<Curve3d> profile, double t0, double t1) {
    auto samples = std::make_shared<std::vector<std::pair<double, double>>>(
        ProfileSamples(*profile, t0, t1));
    double step = 0.0;
    for (size_t i = 1; i < samples->size(); ++i)
        step = std::max(step, std::hypot((*samples)[i].first - (*samples)[i - 1].first,
                                         (*samples)[i].second - (*samples)[i - 1].second));
    return {name,
            [profile] { return std::make_unique<RevolveSurf3d>(Line3d(kO, kA), *profile); },
            [samples](const Point3d& p) { return ProfileDistance(*samples, p); },
            [profile, t0, t1](double u, double v) {
                return Turned(*profile, t0 + (t1 - t0) * u, 2 * M_PI * v);
            },
            2.0, 0.05, 0.5 * step};
}

std::vector<Kind> Kinds() {
    std::vector<Kind> k;
    const Vector3d n = Unit({1, 2, 2});
    Vector3d e1, e2;
    PerpendicularFrame(n, e1, e2);
    k.push_back({"plane", [n] { return std::make_unique<Plane3d>(n, 0.4); },
                 [n](const Point3d& p) { return std::fabs(Dot(n, p) - 0.4); },
                 [n, e1, e2](double u, double v) {
                     const double a = 2 * u - 1, b = 2 * v - 1;
                     return Point3d{0.4 * n.x + a * e1.x + b * e2.x, 0.4 * n.y + a * e1.y + b * e2.y,
                                    0.4 * n.z + a * e1.z + b * e2.z};
                 },
                 0.0, 0.0});
    const Point3d c{0.1, -0.2, 0.3};
    k.push_back({"sphere", [c] { return std::make_unique<Sphere3d>(c, 0.7); },
                 [c](const Point3d& p) { return std::fabs(Length(Minus(p, c)) - 0.7); },
                 [c](double u, double v) {
                     const double lon = 2 * M_PI * u, lat = M_PI * (v - 0.5);
                     return Point3d{c.x + 0.7 * std::cos(lat) * std::cos(lon),
                                    c.y + 0.7 * std::cos(lat) * std::sin(lon),
                                    c.z + 0.7 * std::sin(lat)};
                 },
                 2.0, 0.0});
    const auto turned = [](double h, double rho, double angle) {
        Vector3d x, y;
        PerpendicularFrame(kA, x, y);
        const double ca = std::cos(angle), sa = std::sin(angle);
        return Point3d{kO.x + h * kA.x + rho * (ca * x.x + sa * y.x),
                       kO.y + h * kA.y + rho * (ca * x.y + sa * y.y),
                       kO.z + h * kA.z + rho * (ca * x.z + sa * y.z)};
    };
    k.push_back({"cylinder", [] { return std::make_unique<Cylinder3d>(Line3d(kO, kA), 0.5); },
                 [](const Point3d& p) {
                     double h, rho;
                     Meridian(p, kO, kA, h, rho);
                     return std::fabs(rho - 0.5);
                 },
                 [turned](double u, double v) { return turned(2 * u - 1, 0.5, 2 * M_PI * v); },
                 0.0, 0.0});
    const double alpha = 0.5;
    k.push_back({"cone", [alpha] { return std::make_unique<Cone3d>(kO, kA, alpha); },
                 [alpha](const Point3d& p) {
                     double h, rho;
                     Meridian(p, kO, kA, h, rho);
                     // Both nappes: the bound holds for either.
                     return std::min(RayDistance(h, rho, std::cos(alpha), std::sin(alpha)),
                                     RayDistance(h, rho, -std::cos(alpha), std::sin(alpha)));
                 },
                 [turned, alpha](double u, double v) {
                     const double h = 2 * u - 1;
                     return turned(h, std::fabs(h) * std::tan(alpha), 2 * M_PI * v);
                 },
                 2.0, 0.0});
    for (const auto& [name, R, r] : {std::tuple{"ring torus", 0.6, 0.2},
                                     std::tuple{"spindle torus", 0.2, 0.4},
                                     std::tuple{"torus of negative R", -0.6, 0.2}}) {
        k.push_back({name, [R = R, r = r] { return std::make_unique<Torus3d>(kO, kA, R, r); },
                     [R = R, r = r](const Point3d& p) {
                         double h, rho;
                         Meridian(p, kO, kA, h, rho);
                         // A negative R draws the same surface as |R|.
                         const double a = std::fabs(R);
                         return std::min(std::fabs(std::hypot(rho - a, h) - r),
                                         std::fabs(std::hypot(rho + a, h) - r));
                     },
                     [turned, R = R, r = r](double u, double v) {
                         const double tube = 2 * M_PI * v;
                         return turned(r * std::sin(tube), std::fabs(R + r * std::cos(tube)),
                                       2 * M_PI * u);
                     },
                     2.0, 0.05});
    }
    Vector3d x, y;
    PerpendicularFrame(kA, x, y);
    const auto at = [x](double h, double rho) {
        return Point3d{kO.x + h * kA.x + rho * x.x, kO.y + h * kA.y + rho * x.y,
                       kO.z + h * kA.z + rho * x.z};
    };
    // A generator from (rho, h) = (0.25, -0.5) to (0.5, 0.5), in a plane
    // through the axis, and a skew one passing the axis at 0.3.
    const Point3d g0 = at(-0.5, 0.25), g1 = at(0.5, 0.5);
    k.push_back(Revolution("revolved line",
                           std::make_shared<Line3d>(g0, Unit(Minus(g1, g0))), -3.0, 3.0));
    const Vector3d skew = Unit({kA.x + 0.8 * y.x, kA.y + 0.8 * y.y, kA.z + 0.8 * y.z});
    k.push_back(
        Revolution("revolved skew line", std::make_shared<Line3d>(at(0.0, 0.3), skew), -3.0, 3.0));
    k.push_back(Revolution("revolved circle",
                           std::make_shared<Circle3d>(at(0.1, 0.6), y, x, 0.2), 0.0, 2 * M_PI));
    k.push_back(Revolution("revolved ellipse",
                           std::make_shared<Ellipse3d>(at(0.0, 0.7), y, x, 0.25, 0.1), 0.0,
                           2 * M_PI));
    auto spline = std::make_shared<BSplineCurve3d>();
    spline->Init(3, {at(-0.6, 0.5), at(-0.3, 0.9), at(0.3, 0.3), at(0.6, 0.6)}, {0, 0, 0, 0, 1, 1, 1, 1});
    k.push_back(Revolution("revolved B-spline", spline, 0.0, 1.0));
    k.push_back(Revolution(
        "revolved polyline",
        std::make_shared<Polyline3d>(std::vector<Point3d>{at(-0.6, 0.3), at(0, 0.8), at(0.6, 0.4)},
                                     false),
        0.0, 1.0));
    return k;
}

Vector3d RandomUnit(std::mt19937& rng) {
    std::normal_distribution<double> g;
    return Unit({g(rng), g(rng), g(rng)});
}

BoundRegion RandomRegion(std::mt19937& rng, const Point3d& near) {
    std::uniform_real_distribution<double> extent(0.005, 0.3), away(0.0, 0.8);
    BoundRegion r;
    const Vector3d a0 = RandomUnit(rng);
    Vector3d a1, a2;
    PerpendicularFrame(a0, a1, a2);
    r.axes[0] = a0;
    r.axes[1] = a1;
    r.axes[2] = a2;
    for (double& h : r.half) h = extent(rng);
    const Vector3d d = RandomUnit(rng);
    const double s = away(rng);
    r.centre = {near.x + s * d.x, near.y + s * d.y, near.z + s * d.z};
    return r;
}

// The least distance over a grid of the region, and how far a point of the
// region may lie from the grid's nearest point.
double SampledClearance(const Kind& kind, const BoundRegion& r, double& cell) {
    constexpr int kGrid = 6;
    double least = HUGE_VAL;
    for (int i = 0; i <= kGrid; ++i)
        for (int j = 0; j <= kGrid; ++j)
            for (int k = 0; k <= kGrid; ++k) {
                const double f[3] = {2.0 * i / kGrid - 1, 2.0 * j / kGrid - 1, 2.0 * k / kGrid - 1};
                Point3d p = r.centre;
                for (int m = 0; m < 3; ++m) {
                    p.x += f[m] * r.half[m] * r.axes[m].x;
                    p.y += f[m] * r.half[m] * r.axes[m].y;
                    p.z += f[m] * r.half[m] * r.axes[m].z;
                }
                least = std::min(least, kind.distance(p));
            }
    cell = std::sqrt(r.half[0] * r.half[0] + r.half[1] * r.half[1] + r.half[2] * r.half[2]) /
           kGrid;
    return least;
}

double Diagonal(const BoundRegion& r) {
    return 2 * std::sqrt(r.half[0] * r.half[0] + r.half[1] * r.half[1] + r.half[2] * r.half[2]);
}

class SurfaceBounds : public ::testing::TestWithParam<size_t> {};

TEST_P(SurfaceBounds, ClearOnlyWhenTheSamplerAgrees) {
    static const std::vector<Kind> kinds = Kinds();
    const Kind& kind = kinds[GetParam()];
    const auto surface = kind.make();
    std::mt19937 rng(0x5eedb0 + unsigned(GetParam()));
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int clear = 0, near = 0;
    for (int n = 0; n < 200; ++n) {
        const BoundRegion region = RandomRegion(rng, kind.on(unit(rng), unit(rng)));
        const double margin = n % 3 == 0 ? 0.0 : n % 3 == 1 ? 1e-3 : 0.05;
        double cell = 0.0;
        const double sampled = SampledClearance(kind, region, cell);
        const bool isClear = SurfaceClearOfRegion(*surface, region, margin);
        // The sampled clearance is never below the true one.
        if (isClear) {
            ++clear;
            EXPECT_GT(sampled, margin) << kind.name << " region " << n;
        } else {
            ++near;
        }
        // The true clearance is at least the sampled one less a cell.
        const double lower = sampled - cell - kind.sampling;
        const double allowance =
            margin + kind.looseRegions * Diagonal(region) + kind.looseSize + 1e-9;
        if (lower > allowance) EXPECT_TRUE(isClear) << kind.name << " region " << n;
    }
    // The draws place regions both clear of the surface and across it.
    EXPECT_GT(clear, 10) << kind.name;
    EXPECT_GT(near, 10) << kind.name;
}

INSTANTIATE_TEST_SUITE_P(Kinds, SurfaceBounds, ::testing::Range<size_t>(0, Kinds().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             std::string s = Kinds()[info.param].name;
                             for (char& ch : s)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return s;
                         });

// Several regions at once bound only their common part; the last one is
// split where the whole of it is not clear.
TEST(SurfaceBoundsTogether, CommonPartAndSplits) {
    const Sphere3d sphere({0, 0, 0}, 1.0);
    // Two slabs across the sphere, each meeting it, whose common part (a
    // bar along z at x = y = 0.6) lies outside it beyond |z| = 0.53.
    BoundRegion a, b;
    a.centre = {0.6, 0, 0};
    a.half[0] = 0.02;
    a.half[1] = a.half[2] = 2.0;
    b.centre = {0, 0.6, 0};
    b.half[1] = 0.02;
    b.half[0] = b.half[2] = 2.0;
    EXPECT_FALSE(SurfaceClearOfRegion(sphere, a, 0.0));
    EXPECT_FALSE(SurfaceClearOfRegion(sphere, b, 0.0));
    BoundRegion upper = a;
    upper.centre.z = 1.1;
    upper.half[2] = 0.4;  // z in [0.7, 1.5]: the bar there is outside
    const BoundRegion both[2] = {b, upper};
    EXPECT_TRUE(SurfaceClearOfRegions(sphere, both, 2, 0.0, 0, nullptr));
    const BoundRegion across[2] = {b, a};
    EXPECT_FALSE(SurfaceClearOfRegions(sphere, across, 2, 0.0, 6, nullptr));
    // A plate 0.2 off a generator of a cone of half angle 45 degrees and
    // parallel to it: its whole rectangle about the axis meets the cone's
    // lines, its halves' rectangles do not.
    const Cone3d cone({0, 0, 0}, {0, 0, 1}, M_PI / 4);
    BoundRegion plate;
    plate.centre = {0.7, 0, 0.7 - 0.2 * std::sqrt(2.0)};
    plate.axes[0] = Unit({1, 0, 1});
    plate.axes[1] = {0, 1, 0};
    plate.axes[2] = Unit({1, 0, -1});
    plate.half[0] = 0.5;
    plate.half[1] = 0.01;
    plate.half[2] = 0.01;
    EXPECT_FALSE(SurfaceClearOfRegions(cone, &plate, 1, 0.0, 0, nullptr));
    EXPECT_TRUE(SurfaceClearOfRegions(cone, &plate, 1, 0.0, 6, nullptr));
    EXPECT_FALSE(SurfaceClearOfRegions(cone, &plate, 1, 0.25, 6, nullptr));
    const Cylinder3d cylinder(Line3d({0, 0, 0}, {0, 0, 1}), 0.5);
    // Pieces outside the clip box are clear.
    const Box3d clip{0.0, 0.0, -1.0, 0.1, 0.1, 1.0};
    const BoundRegion whole = BoundRegion::Of(Box3d{-0.4, -0.4, -0.1, 0.4, 0.4, 0.1});
    EXPECT_FALSE(SurfaceClearOfRegions(cylinder, &whole, 1, 0.0, 6, nullptr));
    EXPECT_TRUE(SurfaceClearOfRegions(cylinder, &whole, 1, 0.0, 6, &clip));
}

// A float box carried into a region keeps its corners inside the region,
// grown by at least the reach.
TEST(SurfaceBoundsRegion, FromFloatBoxHoldsItsCorners) {
    OBB box;
    box.center = {0.5f, -0.25f, 2.0f};
    box.axes[0] = {0.6f, 0.8f, 0.0f};
    box.axes[1] = {-0.8f, 0.6f, 0.0f};
    box.axes[2] = {0.0f, 0.0f, 1.0f};
    box.halfExtents = {0.3f, 0.02f, 0.7f};
    const double reach = 0.01;
    const BoundRegion r = BoundRegion::Of(box, reach);
    Point3d corners[8];
    OBB::GetCorners(box, corners);
    for (const Point3d& p : corners) {
        const Vector3d w = Minus(p, r.centre);
        for (int k = 0; k < 3; ++k) EXPECT_LE(std::fabs(Dot(w, r.axes[k])), r.half[k] - reach + 1e-6);
    }
}

// ------------------------------------------------------- extrusion prisms

// A region far larger than every draw: the surface's face is all of it.
BoundRegion Everywhere(const Point3d& c) {
    BoundRegion r;
    r.centre = c;
    r.half[0] = r.half[1] = r.half[2] = 1e9;
    return r;
}

Point3d Along(const Point3d& p, double s, const Vector3d& d) {
    return {p.x + s * d.x, p.y + s * d.y, p.z + s * d.z};
}

bool Inside(const BoundRegion& r, const Point3d& p) {
    const Vector3d w = Minus(p, r.centre);
    for (int k = 0; k < 3; ++k)
        if (std::fabs(Dot(w, r.axes[k])) > r.half[k]) return false;
    return true;
}

bool Inside(const Box3d& b, const Point3d& p) {
    return p.x >= b.xmin && p.x <= b.xmax && p.y >= b.ymin && p.y <= b.ymax && p.z >= b.zmin &&
           p.z <= b.zmax;
}

class ExtrusionBounds : public ::testing::TestWithParam<size_t> {};

// Random ellipses swept along random directions near each kind of surface:
// called clear, every sampled point of the sweep inside both regions keeps
// farther than the margin from the surface (closed form); and a sweep whose
// sampled clearance beats the margin by well over its pieces' size is
// called clear.
TEST_P(ExtrusionBounds, ClearOnlyWhenTheSamplerAgrees) {
    static const std::vector<Kind> kinds = Kinds();
    const Kind& kind = kinds[GetParam()];
    const auto surface = kind.make();
    std::mt19937 rng(0x5eedc0 + unsigned(GetParam()));
    std::uniform_real_distribution<double> unit(0.0, 1.0), semi(0.05, 0.4), stretch(0.05, 0.6);
    int clear = 0, near = 0;
    for (int n = 0; n < 60; ++n) {
        const Point3d on = kind.on(unit(rng), unit(rng));
        const Vector3d normal = RandomUnit(rng);
        Vector3d x, y;
        PerpendicularFrame(normal, x, y);
        Vector3d d = RandomUnit(rng);
        if (std::fabs(Dot(d, normal)) < 0.3) d = normal;
        const double a = semi(rng), b = a * (0.3 + 0.7 * unit(rng)), length = stretch(rng);
        const double away = 1.5 * unit(rng);
        const Vector3d toward = RandomUnit(rng);
        const Point3d c = Along(on, away, toward);
        const ExtrudeSurf3d sweep(d, std::make_unique<Ellipse3d>(c, normal, x, a, b));
        // The swept region holds the sweep over heights [-length, length];
        // the clip cuts it where the draw says.
        BoundRegion swept;
        swept.centre = c;
        swept.axes[0] = x;
        swept.axes[1] = y;
        swept.axes[2] = normal;
        swept.half[0] = swept.half[1] = a + length;
        swept.half[2] = length * std::fabs(Dot(d, normal));
        const double cut = unit(rng);
        const Box3d clip{
            c.x - 2.0 * a * cut - 0.01, c.y - 2.0, c.z - 2.0, c.x + 2.0, c.y + 2.0, c.z + 2.0};
        const double margin = n % 3 == 0 ? 0.0 : n % 3 == 1 ? 1e-3 : 0.05;
        const bool isClear =
            SurfaceClearOfExtrusion(*surface, Everywhere(on), sweep, swept, clip, margin);
        // The sweep sampled over the heights the swept region holds.
        constexpr int kAround = 64, kAlong = 16;
        double sampled = HUGE_VAL;
        const double across = Dot(d, normal);
        for (int i = 0; i < kAround; ++i)
            for (int j = 0; j <= kAlong; ++j) {
                const double t = 2 * M_PI * i / kAround;
                const double h = swept.half[2] * (2.0 * j / kAlong - 1.0) / across;
                Point3d p{c.x + a * std::cos(t) * x.x + b * std::sin(t) * y.x,
                          c.y + a * std::cos(t) * x.y + b * std::sin(t) * y.y,
                          c.z + a * std::cos(t) * x.z + b * std::sin(t) * y.z};
                p = Along(p, h, d);
                if (Inside(swept, p) && Inside(clip, p))
                    sampled = std::min(sampled, kind.distance(p));
            }
        if (isClear) {
            ++clear;
            EXPECT_GT(sampled, margin) << kind.name << " draw " << n;
        } else {
            ++near;
        }
        // Clear of the whole tube by more than its size.
        const double cell = 2 * M_PI * a / kAround + 2.0 * length / kAlong;
        if (cut > 0.99 &&
            sampled - cell - kind.sampling > margin + 2.0 * a + length + kind.looseSize)
            EXPECT_TRUE(isClear) << kind.name << " draw " << n;
    }
    EXPECT_GT(clear, 5) << kind.name;
    EXPECT_GT(near, 5) << kind.name;
}

INSTANTIATE_TEST_SUITE_P(Kinds, ExtrusionBounds, ::testing::Range<size_t>(0, Kinds().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             std::string s = Kinds()[info.param].name;
                             for (char& ch : s)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return s;
                         });

// A tube of radius rho along x, its axis through c, with a swept region
// and clip holding it over x in [c.x - length, c.x + length].
// The circle's angles start at `turn` from y towards z.
struct TubeCase {
    Point3d c;
    double rho, length, turn = 0.0;
    ExtrudeSurf3d Surface() const {
        const Vector3d x{0, std::cos(turn), std::sin(turn)};
        return ExtrudeSurf3d({1, 0, 0}, std::make_unique<Circle3d>(c, Vector3d{1, 0, 0}, x, rho));
    }
    BoundRegion Swept() const {
        BoundRegion r;
        r.centre = c;
        r.half[0] = length;
        r.half[1] = r.half[2] = rho;
        return r;
    }
    Box3d Clip() const {
        return {c.x - length, c.y - rho, c.z - rho, c.x + length, c.y + rho, c.z + rho};
    }
};

// A plane under the tube, parallel to it, at gaps a few tolerances either
// side of the margin, and a sphere over it, at scales 1e-3 to 1e4 and 1e6
// from the origin. Where two arcs meet at the nearest points, the prisms
// keep to the tube's tangent there; turned a quarter arc, the nearest
// points lie inside an arc, where its prism stands off the tube. Far out
// the bound allows for the rounding of coordinates that large (1e-12 of
// them, summed over a few).
TEST(ExtrusionBoundsAtGaps, PlaneAndSphereEitherSideOfTheMargin) {
    struct Scale {
        double size;
        Point3d origin;
    };
    const Scale scales[] = {
        {1e-3, {0, 0, 0}}, {1.0, {0, 0, 0}}, {1e4, {0, 0, 0}}, {1.0, {1e6, -1e6, 1e6}}};
    for (const auto& [sc, turn] :
         {std::pair{scales[0], 0.0}, std::pair{scales[1], 0.0}, std::pair{scales[2], 0.0},
          std::pair{scales[3], 0.0}, std::pair{scales[1], M_PI / 32},
          std::pair{scales[3], M_PI / 32}}) {
        const double tol = 1e-6 * sc.size, margin = 8.0 * tol;
        const TubeCase tube{
            {sc.origin.x + 0.1 * sc.size, sc.origin.y - 0.2 * sc.size, sc.origin.z + 0.3 * sc.size},
            0.3 * sc.size,
            0.5 * sc.size,
            turn};
        const ExtrudeSurf3d sweep = tube.Surface();
        const double bottom = tube.c.z - tube.rho, top = tube.c.z + tube.rho;
        // Whether each is called clear: 1 yes, 0 no, -1 either (the sphere
        // is bounded within its pieces' looseness, not to a tolerance).
        struct Gap {
            double gap;
            int plane, sphere;
        };
        const double far = std::fabs(sc.origin.x) + std::fabs(sc.origin.y) + std::fabs(sc.origin.z);
        const Gap gaps[] = {{margin + 4.0 * tol + 2e-12 * far, turn == 0.0 ? 1 : -1, -1},
                            {margin - 4.0 * tol, 0, 0},
                            {0.0, 0, 0},
                            {-0.1 * sc.size, 0, 0},
                            {0.05 * sc.size, 1, 1}};
        for (const Gap& g : gaps) {
            const Plane3d plane(Vector3d{0, 0, 1}, bottom - g.gap);
            BoundRegion under;
            under.centre = {tube.c.x, tube.c.y, bottom - g.gap};
            under.half[0] = under.half[1] = sc.size;
            under.half[2] = tol;
            if (g.plane >= 0)
                EXPECT_EQ(
                    SurfaceClearOfExtrusion(plane, under, sweep, tube.Swept(), tube.Clip(), margin),
                    g.plane == 1)
                    << "plane, size " << sc.size << " turn " << turn << " gap " << g.gap;
            const double radius = 0.4 * sc.size;
            const Sphere3d sphere({tube.c.x, tube.c.y, top + g.gap + radius}, radius);
            const bool sphereClear = SurfaceClearOfExtrusion(
                sphere, Everywhere(sphere.centre), sweep, tube.Swept(), tube.Clip(), margin);
            if (g.sphere >= 0)
                EXPECT_EQ(sphereClear, g.sphere == 1)
                    << "sphere, size " << sc.size << " turn " << turn << " gap " << g.gap;
        }
    }
}

// A sphere cap over the tube, which crosses the sphere well below the cap:
// the cap's box keeps the cap clear, the whole sphere's box does not; and
// heights the swept region and the clip do not share hold nothing.
TEST(ExtrusionBoundsAtGaps, OwnBoxAndHeightsBoundTheFaces) {
    const Sphere3d sphere({0, 0, 0}, 0.5);
    const TubeCase tube{{0, 0.5, 0}, 0.1, 0.6};
    const ExtrudeSurf3d sweep = tube.Surface();
    // The cap above latitude 0.6: z in [0.5 sin 0.6, 0.5], 0.18 over the
    // tube's top at z = 0.1.
    const double low = 0.5 * std::sin(0.6), rim = 0.5 * std::cos(0.6);
    const BoundRegion cap = BoundRegion::Of(Box3d{-rim, -rim, low, rim, rim, 0.5});
    const BoundRegion whole = BoundRegion::Of(Box3d{-0.5, -0.5, -0.5, 0.5, 0.5, 0.5});
    EXPECT_TRUE(SurfaceClearOfExtrusion(sphere, cap, sweep, tube.Swept(), tube.Clip(), 0.1));
    EXPECT_FALSE(SurfaceClearOfExtrusion(sphere, cap, sweep, tube.Swept(), tube.Clip(), 0.2));
    EXPECT_FALSE(SurfaceClearOfExtrusion(sphere, whole, sweep, tube.Swept(), tube.Clip(), 0.0));
    // The swept region over x in [-0.6, 0.6], the clip over x in [1, 2].
    const Box3d beyond{1.0, 0.4, -0.1, 2.0, 0.6, 0.1};
    EXPECT_TRUE(SurfaceClearOfExtrusion(sphere, whole, sweep, tube.Swept(), beyond, 0.0));
}

}  // namespace
