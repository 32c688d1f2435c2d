// Every distance class on finite input, degenerate shapes included (zero and
// negative radii, a torus without a spine circle or with a negative major
// radius, points and curves on axes and at centres, coincident axes): no
// entry holds a non-finite distance or point.
#include <gtest/gtest.h>

#include <cmath>

#include "DistanceOracle.h"
#include "geometry/Tolerance.h"

namespace {

using namespace oracle;

const Tolerance kTol{1e-6, 1e-7};

// Source of random shapes and points. The seed is fixed and one generator feeds every choice, so
// adding or removing a draw changes all the inputs that follow.
struct Draw {
    std::mt19937 rng{3};
    bool degenerate = false;
    double U(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }
    // On a plain draw this returns false before U is called, so no random number is used up and
    // the callers fall through to their ordinary ranges.
    bool Chance(double p) { return degenerate && U(0, 1) < p; }
    // A size from [lo, hi], or on a degenerate draw one of the awkward values.
    double Size(double lo, double hi) {
        // The cast truncates, so a draw of 5.4 picks index 5, the value 1e-12. The bound 5.99
        // keeps the index within the six entries and must grow if the list does.
        static const double kAwkward[] = {0.0, -1.0, 1.0, 3.0, -3.0, 1e-12};
        return Chance(0.4) ? kAwkward[static_cast<size_t>(U(0, 5.99))] : U(lo, hi);
    }
    // On a degenerate draw the origin comes up half the time, and so does the z axis below. One
    // shape has both with chance 1/4, and two shapes share centre and axis this way with chance
    // 1/16.
    Point3d Centre() { return Chance(0.5) ? Point3d{0, 0, 0} : curvetest::RandomPoint(rng, 3.0); }
    Vector3d Axis() { return Chance(0.5) ? UnitZ : curvetest::RandomUnit(rng); }

    std::unique_ptr<Surface3d> Surface(int type) {
        const Point3d c = Centre();
        const Vector3d n = Axis();
        switch (type) {
            case SurfacePlane: return std::make_unique<Plane3d>(n, Size(-2, 2));
            case SurfaceSphere: return std::make_unique<Sphere3d>(c, Size(0.2, 2));
            case SurfaceCylinder: return std::make_unique<Cylinder3d>(Line3d(c, n), Size(0.2, 2));
            case SurfaceCone: return std::make_unique<Cone3d>(c, n, Size(0.1, 1.2));
            // The first size is the spine radius and may be negative on plain draws too. The tube
            // can also be larger than the spine radius, so that it reaches across the axis.
            default: return std::make_unique<Torus3d>(c, n, Size(-4, 4), Size(0.1, 2));
        }
    }
    std::unique_ptr<Curve3d> Curve(int kind) {
        const Point3d c = Centre();
        const Vector3d n = Axis();
        switch (kind) {
            case CurveLine: return std::make_unique<Line3d>(c, n);
            case CurveCircle: return std::make_unique<Circle3d>(c, n, Chance(0.3) ? 0.0 : U(0.2, 3));
            case CurveEllipse: {
                const double a = U(0.5, 3);
                // The second semi-axis is taken from the first: equal to it, which makes a circle,
                // or 0.2 to 1 times it. With a = 2 it lies between 0.4 and 2.
                return std::make_unique<Ellipse3d>(c, n, Perp(n), a, Chance(0.3) ? a : U(0.2, 1) * a);
            }
            case CurveBSpline: {
                std::vector<Point3d> cps{c};
                // A zero step repeats the previous control point, so degenerate splines can have
                // coincident neighbours.
                for (int i = 0; i < 5; ++i)
                    cps.push_back(Add(cps.back(), Chance(0.3) ? 0.0 : 1.0, curvetest::RandomUnit(rng)));
                return Spline(3, cps);
            }
            default: {
                std::vector<Point3d> v{c};
                for (int i = 0; i < 4; ++i) v.push_back(Add(v.back(), 1.0, curvetest::RandomUnit(rng)));
                return std::make_unique<Polyline3d>(v, Chance(0.3));
            }
        }
    }
};

bool Finite(const Point3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The closest sets at a few parameters, and the stored distances.
template <class D>
void ExpectFinite(const D& d) {
    // closestA is read with the index of closestB, so the two lists must run in parallel.
    for (size_t i = 0; i < d.closestB.size(); ++i) {
        for (const double t : {0.0, 0.7}) {
            EXPECT_TRUE(Finite(At(*d.closestB[i], t))) << "entry " << i;
            // The point classes have no closestA. The requires test drops this branch at compile
            // time for them, so one template serves every distance class here.
            if constexpr (requires { d.closestA; }) {
                EXPECT_TRUE(Finite(At(*d.closestA[i], t))) << "entry " << i;
            }
        }
    }
    if constexpr (requires { d.distances; }) {
        for (const double v : d.distances) EXPECT_TRUE(std::isfinite(v));
    }
}

TEST(DistanceClasses, FiniteEntriesOnFiniteInput) {
    Draw draw;
    for (int it = 0; it < 600; ++it) {
        SCOPED_TRACE(testing::Message() << "draw " << it);
        // Set before the first shape is drawn, since Chance reads it. Even iterations are
        // degenerate, giving 300 of each sort.
        draw.degenerate = it % 2 == 0;
        for (int ta = SurfacePlane; ta <= SurfaceTorus; ++ta) {
            // Starting at ta takes each unordered pair of surface types once, 15 in all.
            for (int tb = ta; tb <= SurfaceTorus; ++tb) {
                const auto a = draw.Surface(ta), b = draw.Surface(tb);
                const auto d = SurfaceSurfaceDist::Create(a.get(), b.get(), &kTol);
                // The result is ignored on purpose: false is a valid answer, and only the entries
                // left behind are checked.
                d->Compute();
                ExpectFinite(*d);
            }
            const Point3d p = draw.Centre();
            const auto s = draw.Surface(ta);
            const auto d = PointSurfaceDist::Create(&p, s.get(), &kTol);
            d->Compute();
            ExpectFinite(*d);
        }
        for (int ka = CurveLine; ka <= CurvePolyline; ++ka) {
            for (int t = SurfacePlane; t <= SurfaceTorus; ++t) {
                const auto c = draw.Curve(ka);
                const auto s = draw.Surface(t);
                const auto d = CurveSurfaceDist::Create(c.get(), s.get(), &kTol);
                d->Compute();
                ExpectFinite(*d);
            }
            // Here both orders of a pair are tried, 25 combinations in all.
            for (int kb = CurveLine; kb <= CurvePolyline; ++kb) {
                const auto c1 = draw.Curve(ka), c2 = draw.Curve(kb);
                const auto d = CurveCurveDist::Create(c1.get(), c2.get(), &kTol);
                // A null is accepted for curve pairs and skipped; the other factories are expected
                // to deliver for every pair drawn here.
                if (!d) continue;
                d->Compute();
                ExpectFinite(*d);
            }
            const Point3d p = draw.Centre();
            const auto c = draw.Curve(ka);
            const auto d = PointCurveDist::Create(&p, c.get(), &kTol);
            d->Compute();
            ExpectFinite(*d);
        }
        // The EXPECT checks do not stop the test, so it ends after the first failing iteration,
        // whose number the trace shows.
        if (testing::Test::HasFailure()) return;
    }
}

}  // namespace
