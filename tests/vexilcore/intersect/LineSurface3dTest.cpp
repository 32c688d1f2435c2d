// Crossings of an axis ray with the whole cylinder, cone and torus, against
// closed forms and a dense sign-change sampler of each surface's implicit
// equation.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "geometry/Cone3d.h"
#include "geometry/Cylinder3d.h"
#include "geometry/Torus3d.h"
#include "intersect/LineSurface3d.h"

namespace {

// Tests the ray parameters that LineSurface3d stores in two independent ways. The tables give
// hand-computed roots for simple placements and compare them in stored order, together with the
// returned flag and the status. The last test uses tilted surfaces and has no closed form to hand:
// it walks along each ray, looks for sign changes of an implicit function and compares the two
// lists after sorting. The implicit functions share nothing with the intersector but the surface's
// own fields, so a slip in one does not hide in the other.
constexpr double kPi = 3.141592653589793;

Vector3d Unit(Vector3d v) {
    const double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / l, v.y / l, v.z / l};
}
Point3d At(const Line3d& l, double t) {
    return {l.origin.x + t * l.direction.x, l.origin.y + t * l.direction.y,
            l.origin.z + t * l.direction.z};
}
double Dot3(const Vector3d& a, const Vector3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector3d Sub(const Point3d& a, const Point3d& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// Implicit equations, zero on the surface.
double CylinderF(const Cylinder3d& c, const Point3d& p) {
    // Squared distance from the axis minus the squared radius, by Pythagoras, which needs a unit
    // axis direction. For radius 2 about z, the point (3, 0, 7) gives 58 - 49 - 4 = 5, outside.
    const Vector3d w = Sub(p, c.axis.origin);
    const double along = Dot3(w, c.axis.direction);
    return Dot3(w, w) - along * along - c.radius * c.radius;
}
// Positive exactly inside the nappe the axis opens into, so zero on it and
// negative everywhere behind the apex.
double ConeF(const Cone3d& c, const Point3d& p) {
    const Vector3d w = Sub(p, c.apex);
    // With a 45 degree half angle about z, (1, 0, 1) gives 1 - 0.707 * 1.414 = 0, while its mirror
    // (1, 0, -1) gives -2. Squaring both sides would lose that difference and let the mirror nappe
    // in.
    return Dot3(w, c.axis) - std::cos(c.halfAngle) * std::sqrt(Dot3(w, w));
}
double TorusF(const Torus3d& t, const Point3d& p) {
    const Vector3d w = Sub(p, t.centre);
    const double h = Dot3(w, t.axis);
    // Rounding can push the difference slightly below zero for points near the axis; without the
    // clamp the root would be NaN and the sign test meaningless.
    const double rho = std::sqrt(std::fmax(Dot3(w, w) - h * h, 0.0));
    const double R = std::fabs(t.majorRadius);
    return std::hypot(rho - R, h) - t.minorRadius;
}

// Where f changes sign along the ray over (0, far], refined by bisection.
std::vector<double> SampledRoots(const std::function<double(double)>& f, double far) {
    std::vector<double> out;
    // Over a range of 40 the step is 2e-4. Two roots inside one step cancel out, and a tangency
    // that does not change the sign is not seen.
    const int n = 200000;
    double a = 1e-12, fa = f(a);
    for (int i = 1; i <= n; ++i) {
        const double b = far * i / n, fb = f(b);
        // Zero counts as not negative, so a root falling exactly on a sample is found once, not in
        // both neighbouring steps.
        if ((fa < 0) != (fb < 0)) {
            double lo = a, hi = b;
            // Each halving keeps the half whose ends differ in sign; sixty of them shrink the
            // bracket to the spacing of doubles.
            for (int k = 0; k < 60; ++k) {
                const double mid = (lo + hi) / 2;
                ((f(lo) < 0) != (f(mid) < 0) ? hi : lo) = mid;
            }
            out.push_back((lo + hi) / 2);
        }
        a = b;
        fa = fb;
    }
    return out;
}

// The lists are taken by value so that sorting leaves the caller's order alone. A failed size
// check leaves only this helper, and the calling test goes on.
void ExpectSameRoots(std::vector<double> got, std::vector<double> want, double tol,
                     const std::string& what) {
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], tol) << what << " " << i;
}

struct RayCase {
    const char* name;
    Point3d origin;
    Vector3d direction;
    std::vector<double> roots;  // in the order stored
};

class CylinderRay : public ::testing::TestWithParam<RayCase> {};
class ConeRay : public ::testing::TestWithParam<RayCase> {};
class TorusRay : public ::testing::TestWithParam<RayCase> {};

// The status saturates at 2: a torus ray with four roots reports the same as a ray with two.
void ExpectStatus(const LineSurface3d& ints, bool found) {
    EXPECT_EQ(found, !ints.parameters.empty());
    const int32_t want = ints.parameters.empty() ? 0 : (ints.parameters.size() == 1 ? 1 : 2);
    EXPECT_EQ(ints.status, want);
}

void ExpectRoots(const LineSurface3d& ints, const std::vector<double>& roots) {
    ASSERT_EQ(ints.parameters.size(), roots.size());
    for (size_t i = 0; i < roots.size(); ++i) EXPECT_NEAR(ints.parameters[i], roots[i], 1e-9) << i;
}

// Radius 2 about the z axis.
const Cylinder3d kCylinder(Line3d({0, 0, 0}, {0, 0, 1}), 2.0);

TEST_P(CylinderRay, MatchesTheClosedForm) {
    Line3d ray(GetParam().origin, GetParam().direction);
    LineSurface3d ints(ray);
    ints.parameters = {42};  // reset first
    const bool found = ints.IntersectCylinder(kCylinder);
    ExpectStatus(ints, found);
    ExpectRoots(ints, GetParam().roots);
}

// The larger root comes first: Through meets x = 2 at 7, then x = -2 at 3. A tangency is stored as
// a double root, a root at 0 is kept and negative ones are dropped, so starting at (2, 0, 0) keeps
// 0 and loses -4.
INSTANTIATE_TEST_SUITE_P(
    Table, CylinderRay,
    ::testing::Values(RayCase{"Through", {-5, 0, 0}, {1, 0, 0}, {7, 3}},
                      RayCase{"FromInside", {0, 0, 5}, {0, 1, 0}, {2}},
                      RayCase{"TangentTwice", {-5, 2, 0}, {1, 0, 0}, {5, 5}},
                      RayCase{"StartingOnTheSurface", {2, 0, 0}, {1, 0, 0}, {0}},
                      RayCase{"StartingOnTheFarSide", {-2, 0, 0}, {1, 0, 0}, {4, 0}},
                      RayCase{"Behind", {5, 0, 0}, {1, 0, 0}, {}},
                      RayCase{"AlongTheAxis", {0, 0, -5}, {0, 0, 1}, {}},
                      RayCase{"ParallelOutside", {3, 0, -5}, {0, 0, -1}, {}}),
    [](const auto& row) { return std::string(row.param.name); });

// Half angle 45 degrees, apex at the origin, opening along +z.
const Cone3d kCone({0, 0, 0}, {0, 0, 1}, kPi / 4);

TEST_P(ConeRay, MatchesTheClosedForm) {
    Line3d ray(GetParam().origin, GetParam().direction);
    LineSurface3d ints(ray);
    const bool found = ints.IntersectCone(kCone);
    ExpectStatus(ints, found);
    ExpectRoots(ints, GetParam().roots);
}

// Unlike the cylinder, the cone stores its roots in ascending order here, and neither a tangency
// nor a pass through the apex gives one. UpThroughTheApexRegion meets z = -1 at 4 and z = 1 at 6,
// and keeps 6.
INSTANTIATE_TEST_SUITE_P(
    Table, ConeRay,
    ::testing::Values(RayCase{"Through", {-5, 0, 1}, {1, 0, 0}, {4, 6}},
                      RayCase{"FromInside", {0, 0, 3}, {0, -1, 0}, {3}},
                      RayCase{"MirrorNappeOnly", {-5, 0, -1}, {1, 0, 0}, {}},
                      RayCase{"Tangent", {1, -5, 1}, {0, 1, 0}, {}},
                      RayCase{"AlongTheAxis", {0, 0, -1}, {0, 0, 1}, {}},
                      // From below: the mirror crossing at z = -1 is dropped.
                      RayCase{"UpThroughTheApexRegion", {1, 0, -5}, {0, 0, 1}, {6}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_P(TorusRay, MatchesTheClosedForm) {
    // R = 3, r = 1 about z; the spindle (R = 1, r = 2) and the negative major
    // radius (R = -3) cases name themselves.
    const std::string name = GetParam().name;
    // This is a prefix test on the row's name, so renaming a row can silently give it another
    // torus.
    const double R = name.rfind("Spindle", 0) == 0 ? 1.0 : (name.rfind("Negative", 0) == 0 ? -3.0 : 3.0);
    const double r = R == 1.0 ? 2.0 : 1.0;
    const Torus3d torus({0, 0, 0}, {0, 0, 1}, R, r);
    Line3d ray(GetParam().origin, GetParam().direction);
    LineSurface3d ints(ray);
    const bool found = ints.IntersectTorus(torus);
    ExpectStatus(ints, found);
    ExpectRoots(ints, GetParam().roots);
}

// Through the middle of the ring the ray meets x = -4, -2, 2 and 4, ten less than the roots.
// RingThroughTheTube solves 9 + y * y = 16, hence 5 -+ sqrt(7). The spindle counts only its outer
// sheet, at x = -3 and 3.
INSTANTIATE_TEST_SUITE_P(
    Table, TorusRay,
    ::testing::Values(RayCase{"RingThroughTheMiddle", {-10, 0, 0}, {1, 0, 0}, {6, 8, 12, 14}},
                      RayCase{"RingFromTheCentre", {0, 0, 0}, {1, 0, 0}, {2, 4}},
                      RayCase{"RingAlongTheAxis", {0, 0, -5}, {0, 0, 1}, {}},
                      RayCase{"RingThroughTheTube", {3, -5, 0}, {0, 1, 0}, {5 - std::sqrt(7.0), 5 + std::sqrt(7.0)}},
                      RayCase{"RingMissing", {-10, 0, 2}, {1, 0, 0}, {}},
                      RayCase{"SpindleThroughTheMiddle", {-10, 0, 0}, {1, 0, 0}, {7, 13}},
                      RayCase{"NegativeMajorRadius", {-10, 0, 0}, {1, 0, 0}, {8, 12}}),
    [](const auto& row) { return std::string(row.param.name); });

// Placed surfaces against rays along every axis direction from scattered
// starts: every crossing the sampler finds is reported and nothing else.
TEST(AxisRays, FindEveryCrossingOfPlacedSurfaces) {
    const Vector3d axis = Unit({1, 2, 2});
    const Cylinder3d cylinder(Line3d({1, -1, 0.5}, axis), 1.5);
    const Cone3d cone({0.5, 0.2, -2}, axis, 0.5);
    const Torus3d torus({0.3, -0.4, 0.2}, axis, 2.5, 0.75);
    const Vector3d dirs[6] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
    int crossings = 0;
    for (int k = 0; k < 27; ++k) {
        // The base-three digits of k choose -4, 0 or 4 for each coordinate before the small shift:
        // k = 14 starts at (4.13, -0.07, 0.05).
        const Point3d start{-4.0 + 4.0 * (k % 3) + 0.13, -4.0 + 4.0 * ((k / 3) % 3) - 0.07,
                            -4.0 + 4.0 * (k / 9) + 0.05};
        for (const Vector3d& d : dirs) {
            Line3d ray(start, d);
            LineSurface3d ints(ray);
            ints.IntersectCylinder(cylinder);
            // Copied because the next call refills parameters. Reusing one object also checks that
            // each call drops the roots of the surface before it.
            auto cyl = ints.parameters;
            // The sampler stops at 40, so a crossing farther out would be reported without a
            // match; moved starts or surfaces must keep their crossings nearer.
            ExpectSameRoots(cyl, SampledRoots([&](double t) { return CylinderF(cylinder, At(ray, t)); }, 40),
                            1e-7, "cylinder");
            ints.IntersectCone(cone);
            ExpectSameRoots(ints.parameters,
                            SampledRoots([&](double t) { return ConeF(cone, At(ray, t)); }, 40), 1e-7,
                            "cone");
            crossings += int(cyl.size() + ints.parameters.size());
            ints.IntersectTorus(torus);
            ExpectSameRoots(ints.parameters,
                            SampledRoots([&](double t) { return TorusF(torus, At(ray, t)); }, 40),
                            1e-7, "torus");
            crossings += int(ints.parameters.size());
        }
    }
    // Two empty lists also agree, so this guards against a run in which the rays hardly meet
    // anything.
    EXPECT_GT(crossings, 80);
}

}  // namespace
