// A plane cutting a large ring's tube near the tube's highest point, so
// shallowly that the loop is far narrower than a cell of the torus's grid.
// The loop is checked against closed forms: its points lie on both
// surfaces, it winds once about the highest point, and a dense sampler of
// the tube finds no point beyond the plane outside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "geometry/Plane3d.h"
#include "geometry/Polyline3d.h"
#include "geometry/Tolerance.h"
#include "geometry/Torus3d.h"
#include "intersect/IntsPlaneTorus3d.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

Vector3d V(double x, double y, double z) { return Vector3d{x, y, z}; }
Vector3d Plus(const Vector3d& a, const Vector3d& b) { return V(a.x + b.x, a.y + b.y, a.z + b.z); }
Vector3d Times(double s, const Vector3d& a) { return V(s * a.x, s * a.y, s * a.z); }
Vector3d Unit(const Vector3d& a) { return Times(1.0 / Length(a), a); }
Vector3d CrossOf(const Vector3d& a, const Vector3d& b) {
    return V(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// The ring of the plate and torus pair, in the plate's frame: its top
// face's plane is z = const.
const Point3d kCentre{883.1527, 215.5886, -769.8794};
const Vector3d kAxis{0.0234567, 0.0481898, 0.998563};
constexpr double kR = 2119.170, kr = 511.772;

struct Row {
    const char* name;
    double scale;       // all lengths
    double shift;       // the whole scene moved along (1, -1, 1) by this
    double depth;       // of the plane below the tube's top, in tolerances
    double depthShare;  // or as a share of r, when not zero
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

const Row kRows[] = {
    {"the pair", 1.0, 0.0, 0.0, 0.559 / kr},
    {"unit size", 1.0 / (kR + kr), 0.0, 0.0, 0.559 / kr},
    {"a few tolerances", 1.0, 0.0, 4.0, 0.0},
    {"1e-6 r", 1.0, 0.0, 0.0, 1e-6},
    {"1e-3 r", 1.0, 0.0, 0.0, 1e-3},
    {"unit size, 1e-3 r", 1.0 / (kR + kr), 0.0, 0.0, 1e-3},
    {"1e6 from the origin", 1.0, 1e6, 0.0, 0.559 / kr},
};

struct Scene {
    Torus3d torus;
    Vector3d e1, e2;  // across the axis
    double R, r, tol;
    double top;  // the tube's highest z
    Point3d topPoint;
    double thetaTop, phiTop;
};

Scene SceneOf(const Row& row) {
    Scene s;
    const double k = row.scale;
    const Vector3d shift = Times(row.shift, V(1, -1, 1));
    const Vector3d axis = Unit(kAxis);
    s.R = kR * k;
    s.r = kr * k;
    s.tol = 1e-7 * s.r;
    s.torus = Torus3d(Plus(Times(k, kCentre), shift), axis, s.R, s.r);
    s.e1 = Unit(CrossOf(axis, V(1, 0, 0)));
    s.e2 = CrossOf(axis, s.e1);
    // z's part across the axis picks the core circle's highest point; the
    // tube then reaches r further along z itself.
    const double across = std::sqrt(1.0 - axis.z * axis.z);
    s.top = s.torus.centre.z + s.R * across + s.r;
    const Vector3d flat = Unit(Plus(V(0, 0, 1), Times(-axis.z, axis)));
    s.topPoint = Plus(Plus(s.torus.centre, Times(s.R, flat)), V(0, 0, s.r));
    s.thetaTop = std::atan2(Dot(flat, s.e2), Dot(flat, s.e1));
    s.phiTop = std::atan2(axis.z, across);
    return s;
}

Point3d TorusAt(const Scene& s, double theta, double phi) {
    const Vector3d radial = Plus(Times(std::cos(theta), s.e1), Times(std::sin(theta), s.e2));
    return Plus(Plus(s.torus.centre, Times(s.R + s.r * std::cos(phi), radial)),
                Times(s.r * std::sin(phi), s.torus.axis));
}

double TorusDistance(const Scene& s, const Point3d& p) {
    const Vector3d off = Plus(p, Times(-1.0, s.torus.centre));
    const double z = Dot(off, s.torus.axis);
    const double rho = Length(Plus(off, Times(-z, s.torus.axis)));
    return std::fabs(std::hypot(rho - s.R, z) - s.r);
}

// Winding number of the polygon's xy shadow about (x, y).
int Winding(const std::vector<Point3d>& poly, double x, double y) {
    double turn = 0.0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Point3d& a = poly[i];
        const Point3d& b = poly[(i + 1) % poly.size()];
        turn += std::atan2((a.x - x) * (b.y - y) - (a.y - y) * (b.x - x),
                           (a.x - x) * (b.x - x) + (a.y - y) * (b.y - y));
    }
    return static_cast<int>(std::lround(turn / (2.0 * kPi)));
}

double ShadowGap(const std::vector<Point3d>& poly, double x, double y) {
    double best = HUGE_VAL;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Point3d& a = poly[i];
        const Point3d& b = poly[(i + 1) % poly.size()];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double len2 = dx * dx + dy * dy;
        const double t =
            len2 > 0.0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(a.x + t * dx - x, a.y + t * dy - y));
    }
    return best;
}

class PlaneTorusDip : public ::testing::TestWithParam<Row> {};

TEST_P(PlaneTorusDip, LoopAboutTheTubesTopHoldsEveryPointBeyondThePlane) {
    const Row& row = GetParam();
    const Scene s = SceneOf(row);
    const double depth = row.depthShare > 0.0 ? row.depthShare * s.r : row.depth * s.tol;
    const double z = s.top - depth;
    const Tolerance tol{s.tol, 1e-9};
    // The torus's principal radii at its top: r along the tube circle, and
    // along the core circle (R + r cos phi) / cos phi; the loop's half-widths
    // follow from the depth.
    const double halfPhi = std::sqrt(2.0 * depth * s.r);
    const double halfTheta =
        std::sqrt(2.0 * depth * (s.R + s.r * std::cos(s.phiTop)) / std::cos(s.phiTop));
    for (const double sense : {1.0, -1.0}) {
        const Plane3d plane(V(0, 0, sense), sense * z);
        IntsPlaneTorus3d ints(&plane, &s.torus, &tol);
        ASSERT_TRUE(ints.Intersect(plane, s.torus, &tol)) << row.name << " " << sense;
        ASSERT_EQ(ints.curves.size(), 1u) << row.name << " " << sense;
        ASSERT_EQ(ints.curves[0]->GetKind(), CurvePolyline);
        const auto& loop = static_cast<const Polyline3d&>(*ints.curves[0]);
        ASSERT_TRUE(loop.closed);
        ASSERT_GE(loop.points.size(), 3u);
        for (const Point3d& p : loop.points) {
            EXPECT_LE(std::fabs(p.z - z), s.tol) << row.name;
            EXPECT_LE(TorusDistance(s, p), s.tol) << row.name;
        }
        EXPECT_EQ(std::abs(Winding(loop.points, s.topPoint.x, s.topPoint.y)), 1) << row.name;

        // Every tube point above the plane lies inside the loop's shadow, or
        // within a small share of the loop's length of it: the chords sag
        // most across the loop's ends. A window of three half-widths about
        // the top, sampled finely, and the whole tube coarsely outside it.
        const double sag = 0.05 * halfTheta;
        const double wTheta = 3.0 * halfTheta / (s.R + s.r * std::cos(s.phiTop));
        const double wPhi = 3.0 * halfPhi / s.r;
        constexpr int kFine = 400;
        int above = 0, stray = 0;
        for (int i = 0; i <= kFine; ++i)
            for (int j = 0; j <= kFine; ++j) {
                const double theta = s.thetaTop + wTheta * (2.0 * i / kFine - 1.0);
                const double phi = s.phiTop + wPhi * (2.0 * j / kFine - 1.0);
                const Point3d p = TorusAt(s, theta, phi);
                if (p.z <= z) continue;
                ++above;
                if (Winding(loop.points, p.x, p.y) == 0 && ShadowGap(loop.points, p.x, p.y) > sag)
                    ++stray;
            }
        EXPECT_GT(above, 100) << row.name;
        EXPECT_EQ(stray, 0) << row.name;
        constexpr int kCoarse = 512;
        int outside = 0;
        for (int i = 0; i < 2 * kCoarse; ++i)
            for (int j = 0; j < kCoarse; ++j) {
                const double theta = 2.0 * kPi * i / (2 * kCoarse);
                const double phi = 2.0 * kPi * j / kCoarse;
                const double dt = std::remainder(theta - s.thetaTop, 2.0 * kPi);
                const double dp = std::remainder(phi - s.phiTop, 2.0 * kPi);
                if (std::fabs(dt) <= wTheta && std::fabs(dp) <= wPhi) continue;
                if (TorusAt(s, theta, phi).z > z) ++outside;
            }
        EXPECT_EQ(outside, 0) << row.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, PlaneTorusDip, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

}  // namespace
