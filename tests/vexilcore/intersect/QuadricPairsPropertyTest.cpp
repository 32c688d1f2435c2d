// Random configurations of every quadric pair: every result lies on both
// surfaces, and the sampled branches follow the true intersection, found by
// a brute-force trace along the rulings of a cylinder or cone operand.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "QuadricCheck.h"
#include "geometry/Tolerance.h"
#include "intersect/IntsConeCone3d.h"
#include "intersect/IntsConePlane3d.h"
#include "intersect/IntsConeSphere3d.h"
#include "intersect/IntsCylinderCone3d.h"
#include "intersect/IntsCylinderCylinder3d.h"
#include "intersect/IntsCylinderSphere3d.h"
#include "intersect/IntsPlaneCylinder3d.h"
#include "intersect/IntsPlanePlane3d.h"
#include "intersect/IntsPlaneSphere3d.h"
#include "intersect/IntsSphereSphere3d.h"

using namespace qcheck;

namespace {
const Tolerance kTol{1e-6, 1e-7};
// The floor in the plane/cone test scales with this, but the floors of 5 on sampled results are
// fixed, so a much smaller count could leave those tests without enough sampled scenes to pass.
constexpr int kTrials = 60;
// Exact curves: relative to the point's size.
constexpr double kExactRel = 1e-9;
// The touching shortcuts accept configurations within this of tangency.
constexpr double kTouchBand = 1e-6;

// Each test builds its own generator with a fixed seed, so its scenes don't depend on which other
// tests ran. Every draw advances the same state: adding, dropping or reordering one changes all
// the scenes after it. The standard distributions may also differ between library implementations,
// so the checks must hold for scenes in general and not for one known list.
struct Rng {
    std::mt19937 gen;
    explicit Rng(unsigned seed) : gen(seed) {}
    double Uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(gen); }
    Vector3d Unit() { return RandomUnit(gen); }
    Point3d Point(double r) { return RandomPoint(gen, r); }
};

Plane3d RandomPlane(Rng& r) { return Plane3d(r.Unit(), r.Uniform(-1.5, 1.5)); }
Sphere3d RandomSphere(Rng& r) { return Sphere3d(r.Point(1.5), r.Uniform(0.5, 2.0)); }
Cylinder3d RandomCylinder(Rng& r) { return Cylinder3d(Line3d(r.Point(1.5), r.Unit()), r.Uniform(0.5, 1.5)); }
// The half angle is in radians, about 11 to 63 degrees. That keeps the cone clear of a bare line
// and of a flat plane, where the tangent used for its rulings would blow up.
Cone3d RandomCone(Rng& r) { return Cone3d(r.Point(1.5), r.Unit(), r.Uniform(0.2, 1.1)); }

// Every curve on both surfaces; touching results within the tangency band.
void CheckOnBoth(const SurfaceSurfaceIntersector& ints, const Field& fa, const Field& fb,
                 const char* what) {
    // The flags are read by curve index below, so the two lists must match in length before the
    // loop starts.
    ASSERT_EQ(ints.curves.size(), ints.touching.size());
    for (size_t i = 0; i < ints.curves.size(); ++i) {
        const double rel = ints.touching[i] ? kTouchBand : kExactRel;
        for (const Point3d& p : Samples(*ints.curves[i])) {
            // The limit is absolute within distance 1 of the origin and grows with distance beyond
            // it. An exact sample 3 away may be off by 3e-9, a touching one by 3e-6.
            const double scale = std::fmax(1.0, Len(p));
            ASSERT_LE(std::fabs(fa(p)), rel * scale) << what << " curve " << i;
            ASSERT_LE(std::fabs(fb(p)), rel * scale) << what << " curve " << i;
        }
    }
}

double LongestSegment(const SurfaceSurfaceIntersector& ints) {
    double longest = 0.0;
    for (const auto& c : ints.curves) {
        if (c->GetKind() != CurvePolyline) continue;
        const auto& pl = static_cast<const Polyline3d&>(*c);
        for (size_t i = 0; i + 1 < pl.points.size(); ++i)
            longest = std::fmax(longest, Len(Sub(pl.points[i + 1], pl.points[i])));
        // With only two points the closing segment is the one already measured.
        if (pl.closed && pl.points.size() > 2)
            longest = std::fmax(longest, Len(Sub(pl.points.back(), pl.points.front())));
    }
    return longest;
}

bool HasPolyline(const SurfaceSurfaceIntersector& ints) {
    for (const auto& c : ints.curves)
        if (c->GetKind() == CurvePolyline) return true;
    return false;
}

// Each traced point of the true intersection lies within one sample
// spacing of the result polylines.
void CheckCoverage(const SurfaceSurfaceIntersector& ints, const std::vector<Point3d>& traced,
                   const char* what) {
    // With no polyline the distance would come back as 1e300 against a bound of 0, so any traced
    // point would fail. Exact kinds such as lines and circles are left to the on-both check.
    if (!HasPolyline(ints)) return;
    // One bound serves all the polylines of a result, set by the longest segment among them, so a
    // finely sampled loop is held only to the spacing of the coarsest one.
    const double bound = LongestSegment(ints);
    for (const Point3d& p : traced) ASSERT_LE(DistanceToPolylines(ints, p), bound) << what;
}

TEST(QuadricPairsProperty, PlanePlane) {
    Rng r(11);
    for (int i = 0; i < kTrials; ++i) {
        const Plane3d a = RandomPlane(r), b = RandomPlane(r);
        IntsPlanePlane3d ints(&a, &b, &kTol);
        ints.Compute();
        CheckOnBoth(ints, Of(a), Of(b), "plane/plane");
    }
}

TEST(QuadricPairsProperty, PlaneSphereAndSphereSphere) {
    Rng r(12);
    for (int i = 0; i < kTrials; ++i) {
        const Plane3d p = RandomPlane(r);
        const Sphere3d s = RandomSphere(r), t = RandomSphere(r);
        IntsPlaneSphere3d ps(&p, &s, &kTol);
        ps.Compute();
        CheckOnBoth(ps, Of(p), Of(s), "plane/sphere");
        IntsSphereSphere3d ss(&s, &t, &kTol);
        ss.Compute();
        CheckOnBoth(ss, Of(s), Of(t), "sphere/sphere");
    }
}

TEST(QuadricPairsProperty, PlaneCylinderAndConePlane) {
    Rng r(13);
    int conics = 0;
    for (int i = 0; i < kTrials; ++i) {
        const Plane3d p = RandomPlane(r);
        const Cylinder3d c = RandomCylinder(r);
        const Cone3d k = RandomCone(r);
        IntsPlaneCylinder3d pc(&p, &c, &kTol);
        // These curves are checked here and not by CheckOnBoth because the cylinder's limit needs
        // the linear tolerance added, while the plane's stays at the exact one.
        pc.Compute();
        // The circle shortcut of a nearly perpendicular axis lies within linear.
        for (size_t j = 0; j < pc.curves.size(); ++j)
            for (const Point3d& q : Samples(*pc.curves[j])) {
                ASSERT_LE(std::fabs(Of(p)(q)), kExactRel * std::fmax(1.0, Len(q)));
                ASSERT_LE(std::fabs(Of(c)(q)), kTol.linear + kExactRel * std::fmax(1.0, Len(q)));
            }
        IntsConePlane3d kp(&k, &p, &kTol);
        kp.Compute();
        // Counts curves, not trials, so a scene that gives two curves adds two.
        conics += static_cast<int>(kp.curves.size());
        CheckOnBoth(kp, Of(k), Of(p), "cone/plane");
    }
    // A scene without curves passes the checks above with nothing tested. With 60 trials at least
    // 21 curves are needed, which shows the checks had something to work on.
    EXPECT_GT(conics, kTrials / 3);
}

TEST(QuadricPairsProperty, CylinderSphere) {
    Rng r(14);
    int sampled = 0;
    for (int i = 0; i < kTrials; ++i) {
        const Cylinder3d c = RandomCylinder(r);
        const Sphere3d s = RandomSphere(r);
        IntsCylinderSphere3d ints(&c, &s, &kTol);
        ints.Compute();
        CheckOnBoth(ints, Of(c), Of(s), "cylinder/sphere");
        if (HasPolyline(ints)) ++sampled;
        // The reach covers every possible crossing. The axis origin and the sphere's centre each
        // lie within 1.5 * sqrt(3), about 2.6, of the origin, and the radius is at most 2, so a
        // common point is at most 2.6 + 2.6 + 2 = 7.2 along the axis, inside 8. Enlarging the
        // random ranges means enlarging this too.
        CheckCoverage(ints, TraceAlongRulings(RulingsOf(c), -8.0, 8.0, Of(s)), "cylinder/sphere");
    }
    // At least six of the trials must have given a polyline, since the coverage check returns at
    // once for the others.
    EXPECT_GT(sampled, 5);
}

TEST(QuadricPairsProperty, ConeSphere) {
    Rng r(15);
    int sampled = 0;
    for (int i = 0; i < kTrials; ++i) {
        const Cone3d k = RandomCone(r);
        const Sphere3d s = RandomSphere(r);
        IntsConeSphere3d ints(&k, &s, &kTol);
        ints.Compute();
        CheckOnBoth(ints, Of(k), Of(s), "cone/sphere");
        if (HasPolyline(ints)) ++sampled;
        // The rulings start at the apex, where s is 0, because the cone is a single nappe. The
        // same bound of 7.2 as for the cylinder and sphere keeps all crossings within 10.
        CheckCoverage(ints, TraceAlongRulings(RulingsOf(k), 0.0, 10.0, Of(s)), "cone/sphere");
    }
    EXPECT_GT(sampled, 5);
}

TEST(QuadricPairsProperty, CylinderCylinder) {
    Rng r(16);
    int sampled = 0;
    for (int i = 0; i < kTrials; ++i) {
        const Cylinder3d a = RandomCylinder(r), b = RandomCylinder(r);
        IntsCylinderCylinder3d ints(&a, &b, &kTol);
        ints.Compute();
        CheckOnBoth(ints, Of(a), Of(b), "cylinder/cylinder");
        if (HasPolyline(ints)) ++sampled;
        // Traced along the small cylinder, whose rulings the routine sweeps.
        const Cylinder3d& small = a.radius > b.radius ? b : a;
        // Both choices test the same condition, so with equal radii they still give two different
        // cylinders: small is a and big is b.
        const Cylinder3d& big = a.radius > b.radius ? a : b;
        // The trace steps 24 / 400 = 0.06 along each ruling. Two crossings inside one step leave
        // the sign unchanged and are passed over, which only drops points to check and can't cause
        // a false failure.
        CheckCoverage(ints, TraceAlongRulings(RulingsOf(small), -12.0, 12.0, Of(big)),
                      "cylinder/cylinder");
    }
    EXPECT_GT(sampled, 5);
}

TEST(QuadricPairsProperty, CylinderCone) {
    Rng r(17);
    int sampled = 0;
    for (int i = 0; i < kTrials; ++i) {
        const Cylinder3d c = RandomCylinder(r);
        const Cone3d k = RandomCone(r);
        IntsCylinderCone3d ints(&c, &k, &kTol);
        ints.Compute();
        CheckOnBoth(ints, Of(c), Of(k), "cylinder/cone");
        if (HasPolyline(ints)) ++sampled;
        // The cone's field is positive behind the apex, so a cylinder ruling that crosses the
        // mirrored nappe gives no sign change there and adds no point the result would lack.
        CheckCoverage(ints, TraceAlongRulings(RulingsOf(c), -12.0, 12.0, Of(k)), "cylinder/cone");
    }
    EXPECT_GT(sampled, 5);
}

TEST(QuadricPairsProperty, ConeCone) {
    Rng r(18);
    int sampled = 0;
    for (int i = 0; i < kTrials; ++i) {
        const Cone3d a = RandomCone(r), b = RandomCone(r);
        IntsConeCone3d ints(&a, &b, &kTol);
        ints.Compute();
        CheckOnBoth(ints, Of(a), Of(b), "cone/cone");
        if (HasPolyline(ints)) ++sampled;
        // Only the first cone's rulings are traced. The second enters through its field, so
        // crossings with its mirrored nappe don't count.
        CheckCoverage(ints, TraceAlongRulings(RulingsOf(a), 0.0, 10.0, Of(b)), "cone/cone");
    }
    EXPECT_GT(sampled, 5);
}
}  // namespace
