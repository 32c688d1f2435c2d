/*
 * Checks the surfaces swept from a profile curve, revolved or extruded, against geometry worked
 * out separately from them. One half-plane of a slanted axis supplies line, circle and ellipse
 * profiles, which are revolved and sampled with fixed random seeds. Evaluate is tested first
 * against distances and heights, and its points then serve to test the way back to parameters and
 * the normals. The later tests use the z axis, where angles, normals and the profile's sense can
 * be worked out by hand, and the last one covers ownership of the profile and the answers of
 * operations the surfaces do not take on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

#include "SurfaceSampling.h"
#include "geometry/BSplineCurve3d.h"
#include "geometry/Circle3d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/ExtrudeSurf3d.h"
#include "geometry/Globals.h"
#include "geometry/Line3d.h"
#include "geometry/RevolveSurf3d.h"
#include "geometry/Round3d.h"
#include "geometry/Tolerance.h"
#include "geometry/Transform3d.h"

namespace {

using sampling::kPi;

// Distance between two angles around the circle, so values on either side of the seam count as
// close. For 0.1 and 6.2 the plain difference is 6.1, and the result is 2 pi - 6.1, about 0.18.
double AngleGap(double a, double b) {
    double d = std::fmod(std::fabs(a - b), 2 * kPi);
    return std::min(d, 2 * kPi - d);
}

// A general axis, and profiles lying in one half-plane of it.
struct AxisScene {
    Line3d axis;
    Vector3d out;  // unit, across the axis: the profiles' half-plane
    Vector3d up;   // the axis direction
    AxisScene() {
        Vector3d d{1, 1, 3};
        Normalize(d);
        axis = Line3d(Point3d{0.5, -1, 2}, d);
        up = d;
        // The fixed seed gives the same half-plane on each construction, so a failure can be
        // repeated.
        std::mt19937 rng(6);
        out = sampling::RandomPerpendicular(rng, d);
    }
    // Point at distance r from the axis, height z along it.
    Point3d At(double r, double z) const {
        return sampling::Offset(sampling::Offset(axis.origin, z, up), r, out);
    }
    // The half-plane's normal.
    Vector3d Across() const {
        // The inputs are perpendicular unit vectors, so the product is already of unit length.
        Vector3d n;
        Cross(out, up, n);
        return n;
    }
};

// A profile is built through a function because each curve depends on the scene's axis, and each
// call hands the caller a new curve.
struct ProfileCase {
    const char* name;
    std::unique_ptr<Curve3d> (*make)(const AxisScene&);
    double lo, hi;  // parameter range of the profile used
};

std::unique_ptr<Curve3d> LineProfile(const AxisScene& s) {
    Vector3d dir{0, 0, 0};
    // The points are about 1.80 apart, so with a unit direction the table's range of 0 to 1.5 ends
    // before b. The radius grows from 1 to about 1.83 over that range, which makes the surface a
    // cone frustum.
    const Point3d a = s.At(1.0, 0.0), b = s.At(2.0, 1.5);
    Subtract(b, a, dir);
    Normalize(dir);
    return std::make_unique<Line3d>(a, dir);
}

std::unique_ptr<Curve3d> CircleProfile(const AxisScene& s) {
    // A torus-like tube: the circle stays clear of the axis.
    return std::make_unique<Circle3d>(s.At(2.0, 0.5), s.Across(), s.out, 0.8);
}

std::unique_ptr<Curve3d> EllipseProfile(const AxisScene& s) {
    // The long half-axis runs along the axis and the short one across it, so radii stay between
    // 1.9 and 3.1 and the profile never touches the axis.
    return std::make_unique<Ellipse3d>(s.At(2.5, -0.5), s.Across(), s.up, 1.2, 0.6);
}

const ProfileCase kProfiles[] = {
    {"line", LineProfile, 0.0, 1.5},
    {"circle", CircleProfile, 0.0, 2 * kPi},
    {"ellipse", EllipseProfile, 0.0, 2 * kPi},
};

TEST(RevolveSurf3d, ParamsOfEvaluateGiveTheParametersBack) {
    const AxisScene s;
    std::mt19937 rng(12);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (const ProfileCase& pc : kProfiles) {
        SCOPED_TRACE(pc.name);
        // The curve returned by make dies at the end of this statement, so the surface must hold
        // its own copy for the calls below to work.
        const RevolveSurf3d surf(s.axis, *pc.make(s));
        EXPECT_EQ(surf.GetType(), 8);
        for (int i = 0; i < 100; ++i) {
            const double u = pc.lo + (pc.hi - pc.lo) * unit(rng), v = 2 * kPi * unit(rng);
            Point3d p;
            ASSERT_TRUE(surf.Evaluate(u, v, p));
            // Independently: the profile point turned about the axis keeps
            // its distance from the axis and its height.
            Point3d q;
            surf.profile->Evaluate(q, u);
            EXPECT_NEAR(surf.axis.DistanceSquared(p), surf.axis.DistanceSquared(q), 1e-9);
            EXPECT_NEAR(surf.axis.ParamOfPoint(p), surf.axis.ParamOfPoint(q), 1e-9);
            double pu = 0, pv = 0;
            ASSERT_TRUE(surf.ParamsOfPoint(p, pu, pv));
            EXPECT_NEAR(AngleGap(pv, v), 0.0, 1e-9);
            // A width above 6 picks out the closed profiles, whose range is 2 pi. There a
            // parameter just above 0 may come back just below 2 pi, so they are compared as
            // angles; the line's parameter must match directly.
            if (pc.hi - pc.lo > 6)
                EXPECT_NEAR(AngleGap(pu, u), 0.0, 1e-7);
            else
                EXPECT_NEAR(pu, u, 1e-9);
        }
    }
}

TEST(RevolveSurf3d, NormalsAgreeWithFiniteDifferences) {
    const AxisScene s;
    std::mt19937 rng(13);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (const ProfileCase& pc : kProfiles) {
        SCOPED_TRACE(pc.name);
        const RevolveSurf3d surf(s.axis, *pc.make(s));
        for (int i = 0; i < 60; ++i) {
            // Keeping to the middle nine tenths of the range leaves room for the steps u - h and u
            // + h on both sides.
            const double u = pc.lo + (pc.hi - pc.lo) * (0.05 + 0.9 * unit(rng));
            const double v = 2 * kPi * unit(rng);
            const double h = 1e-6;
            Point3d a, b, c, d, p;
            surf.Evaluate(u + h, v, a);
            surf.Evaluate(u - h, v, b);
            surf.Evaluate(u, v + h, c);
            surf.Evaluate(u, v - h, d);
            surf.Evaluate(u, v, p);
            const Vector3d du{(a.x - b.x) / (2 * h), (a.y - b.y) / (2 * h), (a.z - b.z) / (2 * h)};
            const Vector3d dv{(c.x - d.x) / (2 * h), (c.y - d.y) / (2 * h), (c.z - d.z) / (2 * h)};
            Vector3d fd, n, m;
            // The order sets the expected side: the derivative by angle comes first, then the one
            // along the profile. Swapping them would turn the dot product below from 1 to -1.
            Cross(dv, du, fd);
            Normalize(fd);
            ASSERT_TRUE(surf.NormalAtParams(u, v, n));
            EXPECT_NEAR(Length(n), 1.0, 1e-12);
            EXPECT_NEAR(Dot(n, fd), 1.0, 1e-6);
            // The normal found from the point alone must agree with the one found from its
            // parameters, side included.
            ASSERT_TRUE(surf.NormalAt(p, m));
            EXPECT_NEAR(Dot(n, m), 1.0, 1e-7);
        }
    }
}

TEST(RevolveSurf3d, LineProfileNormals) {
    const Line3d axis(ZeroPoint, UnitZ);
    for (double a : {0.25, 1.0, 7.0}) {
        const RevolveSurf3d parallel(axis, Line3d(Point3d{a, 0, 0}, UnitZ));
        const RevolveSurf3d slanted(axis, Line3d(Point3d{a, 0, 0}, Vector3d{Sqrt2 / 2, 0, Sqrt2 / 2}));
        for (double v : {0.0, 1.0, 4.0}) {
            Vector3d n;
            parallel.NormalAtParams(0.5, v, n);
            EXPECT_NEAR(n.x, std::cos(v), 1e-12);
            EXPECT_NEAR(n.y, std::sin(v), 1e-12);
            EXPECT_NEAR(n.z, 0.0, 1e-12);
            // Only the size of the z component is checked, so this case does not fix which side
            // the slanted normal points to.
            slanted.NormalAtParams(0.5, v, n);
            EXPECT_NEAR(Length(n), 1.0, 1e-12);
            EXPECT_NEAR(std::fabs(n.z), Sqrt2 / 2, 1e-12);  // 45 degrees to the axis
        }
    }
}

TEST(RevolveSurf3d, ProfileSense) {
    const Line3d axis(ZeroPoint, UnitZ);
    struct Row {
        const char* name;
        std::unique_ptr<Curve3d> profile;
        bool reversed;
    };
    // For a line the sense follows its direction along the axis, and a line square to it counts as
    // not reversed. For a closed curve its normal is compared with the turning direction: at (0,
    // 3, 0) the revolution moves towards -x, so the ellipse's normal +x is against it.
    Row rows[] = {
        {"line along the axis", std::make_unique<Line3d>(Point3d{1, 0, 0}, UnitZ), true},
        {"line against the axis", std::make_unique<Line3d>(Point3d{1, 0, 0}, Vector3d{0, 0, -1}),
         false},
        {"line across the axis", std::make_unique<Line3d>(Point3d{1, 0, 0}, UnitX), false},
        // The revolution turns +y at (3, 0, 0).
        {"circle with the turning sense",
         std::make_unique<Circle3d>(Point3d{3, 0, 0}, UnitY, UnitX, 1.0), false},
        {"circle against it",
         std::make_unique<Circle3d>(Point3d{3, 0, 0}, Vector3d{0, -1, 0}, UnitX, 1.0), true},
        {"ellipse against it",
         std::make_unique<Ellipse3d>(Point3d{0, 3, 0}, UnitX, UnitZ, 1.0, 0.5), true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(RevolveSurf3d(axis, *r.profile).IsProfileReversed(), r.reversed);
    }
}

TEST(RevolveSurf3d, AngleAndProfileParam) {
    const Line3d axis(ZeroPoint, UnitZ);
    const Transform3d frame;  // the identity: z is the axis
    const Tolerance tol{1e-6, 1e-7};
    const RevolveSurf3d lineSurf(axis, Line3d(Point3d{2, 0, 0}, UnitZ));
    // Starting at -1, which no expected result equals, shows up an output that was left unwritten.
    double angle = -1, t = -1;
    EXPECT_EQ(lineSurf.AngleAndProfileParam(Point3d{0, 2, 1.5}, angle, t, frame, &tol), 0.0);
    EXPECT_NEAR(angle, kPi / 2, 1e-15);
    EXPECT_NEAR(t, 1.5, 1e-12);
    lineSurf.AngleAndProfileParam(Point3d{-1, -1, 0.5}, angle, t, frame, &tol);
    EXPECT_NEAR(angle, 1.25 * kPi, 1e-12);
    // The exact angle would be 1.5 pi + 2.5e-7. The x of 5e-7 lies below the linear tolerance of
    // 1e-6 and must count as zero, giving 1.5 pi itself.
    lineSurf.AngleAndProfileParam(Point3d{5e-7, -2, 0.5}, angle, t, frame, &tol);
    EXPECT_NEAR(angle, 1.5 * kPi, 1e-15);

    // A B-spline profile answers its polyline's parameter times 2 pi.
    BSplineCurve3d spline;
    // Degree 1 with two points is a straight segment from z = 0 to z = 4, so the query at z = 1
    // lies a quarter of the way along.
    ASSERT_TRUE(spline.Init(1, {{2, 0, 0}, {2, 0, 4}}, {0, 0, 1, 1}));
    const RevolveSurf3d splineSurf(axis, spline);
    const double back = splineSurf.AngleAndProfileParam(Point3d{0, -2, 1}, angle, t, frame, &tol);
    EXPECT_NEAR(t, 2 * kPi * 0.25, 1e-9);
    EXPECT_EQ(back, t);
    EXPECT_NEAR(angle, 1.5 * kPi, 1e-15);
}

TEST(SweptSurfaces, CopiesOwnTheirProfiles) {
    const Line3d axis(ZeroPoint, UnitZ);
    const Circle3d circle(Point3d{3, 0, 0}, UnitY, UnitX, 1.0);
    RevolveSurf3d a(axis, circle);
    // The constructor takes the curve by reference and must clone it; the copy below must clone
    // again and keep the curve's kind.
    EXPECT_NE(a.profile.get(), static_cast<const Curve3d*>(&circle));
    RevolveSurf3d b(a);
    EXPECT_NE(b.profile.get(), a.profile.get());
    EXPECT_EQ(b.profile->GetKind(), CurveCircle);

    // Here the surface is handed the curve itself through a unique_ptr, yet copying the surface
    // must still produce a second curve.
    ExtrudeSurf3d e(UnitZ, std::make_unique<Ellipse3d>(ZeroPoint, UnitZ, UnitX, 2.0, 1.0));
    EXPECT_EQ(e.GetType(), 7);
    ExtrudeSurf3d f(e);
    EXPECT_NE(f.profile.get(), e.profile.get());
    EXPECT_EQ(f.profile->GetKind(), CurveEllipse);
    // Nothing but the fields: every operation keeps the base answer.
    Vector3d n;
    double u = 0, v = 0;
    Point3d p;
    EXPECT_FALSE(e.NormalAt(ZeroPoint, n));
    EXPECT_FALSE(e.ParamsOfPoint(ZeroPoint, u, v));
    EXPECT_FALSE(e.Evaluate(0, 0, p));
    EXPECT_FALSE(e.NormalAtParams(0, 0, n));
    EXPECT_FALSE(e.IsPointOn(ZeroPoint));
    Segment3d seg(Point3d{0, 0, 0}, Point3d{1, 0, 0});
    EXPECT_EQ(e.ClassifyEdge(seg), 255);
    // The revolved surface answers Evaluate and the normals, but point membership and edge
    // classification still give false and 255 here.
    EXPECT_FALSE(a.IsPointOn(ZeroPoint));
    EXPECT_EQ(a.ClassifyEdge(seg), 255);
}

}  // namespace
