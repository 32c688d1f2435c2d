// A line in the plane of a circle or an ellipse, parallel to the tangent at
// a chosen point and moved off it by a multiple of the tolerance: within
// the tolerance the line touches once, near the point of tangency; deeper
// it crosses twice, on the curve, about the chord the curvature gives;
// farther out it misses. Sizes 1e-3, 1 and 1e4 with the tolerance 1e-9
// times the size, handed in the record or installed as the engine's.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "geometry/Globals.h"
#include "geometry/Surface3d.h"
#include "geometry/Tolerance.h"
#include "intersect/LineRound3d.h"
#include "vexilcore/geometry/CurveTestSupport.h"

namespace {
using namespace curvetest;

constexpr double kUnitTolerance = 1e-9;

struct Shape {
    const char* name;
    double a, b;  // semi axes at unit size; a == b: a circle
};

const Shape kShapes[] = {{"circle", 0.3, 0.3}, {"ellipse", 0.4, 0.25}};

// Where the line is tangent: the flattest and sharpest points of the
// ellipse and two oblique ones.
const double kAngles[] = {0.0, kPi / 2, 2.2, 4.0};

struct Case {
    const Shape* shape;
    double multiple;  // signed closest approach in tolerances; > 0 outside
    double scale;
    bool engineScope;  // the tolerance as the engine's, the record stale
};

std::vector<Case> Cases() {
    std::vector<Case> out;
    for (const Shape& shape : kShapes)
        for (double scale : {1e-3, 1.0, 1e4})
            for (double m : {0.0, 0.5, -0.5, 3.0, -3.0, 10.0, -10.0})
                for (bool scope : {false, true}) out.push_back({&shape, m, scale, scope});
    return out;
}

std::string Name(const ::testing::TestParamInfo<Case>& info) {
    const Case& c = info.param;
    char buf[128];
    std::snprintf(buf, sizeof buf, "%s_%s%g_scale%g_%s", c.shape->name,
                  c.multiple > 0 ? "out" : c.multiple < 0 ? "in" : "on", std::fabs(c.multiple),
                  c.scale, c.engineScope ? "engine" : "record");
    std::string s = buf;
    for (char& ch : s)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return s;
}

Vector3d Unit(Vector3d v) {
    Normalize(v);
    return v;
}

Point3d Along(const Point3d& p, const Vector3d& d, double s) {
    return Point3d{p.x + s * d.x, p.y + s * d.y, p.z + s * d.z};
}

// The round of the shape at the scale, in a tilted frame off the origin.
std::unique_ptr<Round3d> MakeRound(const Shape& shape, double scale) {
    const Point3d c{0.7 * scale, -0.2 * scale, 1.3 * scale};
    const Vector3d n = Unit({0.3, -0.5, 0.8});
    Vector3d x = Unit({1.0, 0.4, 0.0});
    const double k = Dot(x, n);
    x = Unit({x.x - k * n.x, x.y - k * n.y, x.z - k * n.z});
    if (shape.a == shape.b) return std::make_unique<Circle3d>(c, n, x, shape.a * scale);
    return std::make_unique<Ellipse3d>(c, n, x, shape.a * scale, shape.b * scale);
}

std::unique_ptr<CurveCurveIntersector> Meet(const Line3d& line, const Round3d& round,
                                            const Tolerance* tol) {
    if (round.GetKind() == CurveCircle)
        return std::make_unique<LineCircle3d>(line, static_cast<const Circle3d&>(round),
                                              SurfacePlane, tol);
    return std::make_unique<LineEllipse3d>(line, static_cast<const Ellipse3d&>(round),
                                           SurfacePlane, tol);
}

// Distance of p, in the round's plane, from the curve to first order:
// |g| / |grad g| of g = (x/a)^2 + (y/b)^2 - 1.
double OffCurve(const Round3d& round, double a, double b, const Point3d& p) {
    const Vector3d w = Diff(p, round.centre);
    const double x = Dot(w, round.xAxis), y = Dot(w, round.yAxis);
    const double g = (x / a) * (x / a) + (y / b) * (y / b) - 1.0;
    return std::fabs(g) / std::hypot(2.0 * x / (a * a), 2.0 * y / (b * b));
}

class LineRoundTouch : public ::testing::TestWithParam<Case> {};

TEST_P(LineRoundTouch, ClosestApproachDecides) {
    const Case& c = GetParam();
    const double tol = kUnitTolerance * c.scale;
    const double a = c.shape->a * c.scale, b = c.shape->b * c.scale;
    const std::unique_ptr<Round3d> round = MakeRound(*c.shape, c.scale);
    // A stale record, as of a face made outside any computation, loses to
    // the engine's tolerance.
    const Tolerance record{c.engineScope ? 1e-6 : tol, 0.0};
    std::unique_ptr<ActiveToleranceScope> scope;
    if (c.engineScope) scope = std::make_unique<ActiveToleranceScope>(tol);
    for (double theta : kAngles) {
        SCOPED_TRACE(theta);
        const double ct = std::cos(theta), st = std::sin(theta);
        Point3d p = round->centre;
        p = Along(p, round->xAxis, a * ct);
        p = Along(p, round->yAxis, b * st);
        const Vector3d t = Unit(Vector3d{-a * st * round->xAxis.x + b * ct * round->yAxis.x,
                          -a * st * round->xAxis.y + b * ct * round->yAxis.y,
                          -a * st * round->xAxis.z + b * ct * round->yAxis.z});
        Vector3d outward;
        Cross(t, round->normal, outward);
        // The line's origin off the point along the tangent, so that the
        // hits are not at parameter 0.
        const Point3d origin = Along(Along(p, outward, c.multiple * tol), t, -0.3 * a);
        const Line3d line(origin, t);
        const std::unique_ptr<CurveCurveIntersector> ints = Meet(line, *round, &record);
        // Radius of curvature at the point, for the chord of a shallow cut.
        const double R = std::pow(a * a * st * st + b * b * ct * ct, 1.5) / (a * b);
        if (std::fabs(c.multiple) <= 0.5) {
            ASSERT_EQ(ints->count, 1);
            EXPECT_EQ(ints->kinds[0], CurveHitTouching);
            Point3d q, r;
            line.Evaluate(q, ints->paramsA[0]);
            EXPECT_LE(Dist(q, p), (std::fabs(c.multiple) + 0.05) * tol);
            round->Evaluate(r, ints->paramsB[0]);
            EXPECT_LE(Dist(r, p), 2.0 * tol);
        } else if (c.multiple < 0) {
            ASSERT_EQ(ints->count, 2);
            const double half = std::sqrt(2.0 * R * std::fabs(c.multiple) * tol);
            double lo = 1e300, hi = -1e300;
            for (int k = 0; k < 2; ++k) {
                EXPECT_EQ(ints->kinds[k], CurveHitCrossing);
                Point3d q;
                line.Evaluate(q, ints->paramsA[k]);
                EXPECT_LE(OffCurve(*round, a, b, q), 0.1 * tol);
                lo = std::fmin(lo, ints->paramsA[k]);
                hi = std::fmax(hi, ints->paramsA[k]);
            }
            // About the foot of the point, the half chord sqrt(2 R depth).
            EXPECT_NEAR(0.5 * (lo + hi), 0.3 * a, 0.01 * half);
            EXPECT_NEAR(0.5 * (hi - lo), half, 0.01 * half);
        } else {
            EXPECT_EQ(ints->count, 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rounds, LineRoundTouch, ::testing::ValuesIn(Cases()), Name);

}  // namespace
