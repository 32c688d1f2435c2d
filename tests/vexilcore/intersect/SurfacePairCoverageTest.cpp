// Every surface pair of the factory against the coverage oracle, over a
// table of special and random placements at model sizes 1e-3 to 1e4.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "CoverageOracle.h"
#include "geometry/Tolerance.h"

namespace {

using coverage::kPi;
using coverage::Shape;

// Runs pairs of analytic surfaces through the intersector that SurfaceSurfaceIntersector::Create
// picks for them and has the coverage oracle judge the result. A pair starts as a row of two
// unit-size forms, from the hand-written table or the random generator. RunRows turns a row into
// real surfaces at three model sizes, calls the oracle and gathers its figures in Totals, divided
// by the size where they are lengths. The two tests then check those totals, so that a run in
// which the oracle saw next to nothing does not pass unnoticed.
Vector3d V(double x, double y, double z) { return Vector3d{x, y, z}; }
Vector3d Unit(const Vector3d& v) { return coverage::UnitV(v); }

// A surface at unit size: p is the plane's point, the sphere's or torus's
// centre, the cylinder's axis origin or the cone's apex; d the normal or
// axis; r1 the radius (torus: major); r2 the torus's minor radius or the
// cone's half angle.
struct Form {
    // A SurfaceType value kept as an int, so that RandomRows can count through the kinds.
    int kind;
    Point3d p;
    Vector3d d;
    // What these mean depends on kind, and Build reads them accordingly: a plane uses neither, a
    // sphere or cylinder r1, a cone r2 alone and a torus both.
    double r1 = 0.0, r2 = 0.0;
};

using coverage::Placement;

// Lengths are multiplied by s but a cone's half angle is not, because an angle does not change
// with size. A torus of 2 and 0.7 becomes 0.002 and 0.0007 at s = 1e-3, while a cone of 0.6 keeps
// 0.6.
Shape Build(const Form& sp, const Placement& pl, double s) {
    const Point3d p = pl.Pt(sp.p, s);
    // Computed for spheres too, although they ignore it, so a form needs a nonzero direction
    // whatever its kind. For a plane the unit length matters: the offset Dot(d, p) is a distance
    // from the origin only then.
    const Vector3d d = Unit(pl.Dir(sp.d));
    switch (sp.kind) {
        case SurfacePlane:
            return Shape::Of(Plane3d(d, Dot(d, p)));
        case SurfaceSphere:
            return Shape::Of(Sphere3d(p, sp.r1 * s));
        case SurfaceCylinder:
            return Shape::Of(Cylinder3d(Line3d(p, d), sp.r1 * s));
        case SurfaceCone:
            return Shape::Of(Cone3d(p, d, sp.r2));
        // Stands for the torus, but also catches a kind that has no case above, so a new kind
        // needs its own case here and in Rng::Of.
        default:
            return Shape::Of(Torus3d(p, d, sp.r1 * s, sp.r2 * s));
    }
}

struct Row {
    std::string name;
    Form a, b;  // a has the lower SurfaceType
};

Form Plane(Point3d p, Vector3d n) { return {SurfacePlane, p, Unit(n)}; }
// The direction is a filler that merely has to be nonzero, since Build normalizes it before
// looking at the kind.
Form Sphere(Point3d c, double R) { return {SurfaceSphere, c, V(0, 0, 1), R}; }
Form Cylinder(Point3d o, Vector3d d, double r) { return {SurfaceCylinder, o, Unit(d), r}; }
Form Cone(Point3d q, Vector3d a, double half) { return {SurfaceCone, q, Unit(a), 0.0, half}; }
// The radii are taken as given, with no check that r is below R: the spindle rows pass r > R and
// even a negative R.
Form Torus(Point3d c, Vector3d a, double R, double r) { return {SurfaceTorus, c, Unit(a), R, r}; }

// The special placements: coaxial, tangent, through the apex or the centre,
// nearly parallel axes.
std::vector<Row> SpecialRows() {
    // About 1e-4 radians, a little past what IsParallel accepts: the probes test asserts that 3e-5
    // still counts as parallel and 6e-5 does not. Over a length of 4 such an axis drifts by 4e-4
    // at scale 1, far above the tolerance of 1e-6, but by 4e-7 at scale 1e-3, which is below it.
    const double tilt = 1e-4;
    // The degenerate rows hang on exact relations between their numbers, so change them together.
    // The inner tangency has its centres 0.5 = 1.5 - 1.0 apart. The sphere through the apex has
    // its centre 1.2 from the apex, which is its radius. The parabola's plane normal (cos 0.6, 0,
    // sin 0.6) is perpendicular to the ruling (-sin 0.6, 0, cos 0.6) of the cone of half angle
    // 0.6, so the plane runs parallel to that ruling without holding the apex.
    return {
        {"plane/plane crossing", Plane(V(0, 0, 0.3), V(0, 0, 1)), Plane(V(0.2, 0, 0), V(1, 0, 1))},
        {"plane/plane nearly parallel", Plane(V(0, 0, 0), V(0, 0, 1)),
         Plane(V(0, 0, 0), V(tilt, 0, 1))},
        {"plane/sphere through the centre", Plane(V(0, 0, 0), V(1, 1, 1)), Sphere(V(0, 0, 0), 1.5)},
        {"plane/sphere tangent", Plane(V(0, 0, 1.5), V(0, 0, 1)), Sphere(V(0, 0, 0), 1.5)},
        {"plane/cylinder oblique", Plane(V(0, 0, 0), V(0.3, 0.2, 1)),
         Cylinder(V(0, 0, 0), V(0, 0, 1), 1)},
        {"plane/cylinder axis in the plane", Plane(V(0, 0, 0), V(0, 1, 0)),
         Cylinder(V(0, 0, 0), V(1, 0, 0), 1)},
        {"plane/cylinder tangent", Plane(V(0, 1, 0), V(0, 1, 0)),
         Cylinder(V(0, 0, 0), V(1, 0, 0), 1)},
        {"plane/cylinder nearly along the axis", Plane(V(0, 0, 0), V(1, tilt, 0)),
         Cylinder(V(0.5, 0, 0), V(0, 1, 0), 1)},
        {"plane/cone ellipse", Plane(V(0, 0, 1), V(0.2, 0, 1)), Cone(V(0, 0, -1), V(0, 0, 1), 0.6)},
        {"plane/cone hyperbola", Plane(V(0.5, 0, 0), V(1, 0, 0)),
         Cone(V(0, 0, -1), V(0, 0, 1), 0.6)},
        {"plane/cone parabola", Plane(V(0, 0, 0), V(std::cos(0.6), 0, std::sin(0.6))),
         Cone(V(-0.5, 0, -1), V(0, 0, 1), 0.6)},
        {"plane/cone through the apex", Plane(V(0, 0, -1), V(1, 0, 0.2)),
         Cone(V(0, 0, -1), V(0, 0, 1), 0.6)},
        {"plane/torus across the axis", Plane(V(0, 0, 0.3), V(0, 0, 1)),
         Torus(V(0, 0, 0), V(0, 0, 1), 2, 0.7)},
        {"plane/torus holding the axis", Plane(V(0, 0, 0), V(1, 0, 0)),
         Torus(V(0, 0, 0), V(0, 0, 1), 2, 0.7)},
        {"plane/torus through the centre, tilted", Plane(V(0, 0, 0), V(0.3, 0, 1)),
         Torus(V(0, 0, 0), V(0, 0, 1), 2, 0.7)},
        {"plane/torus tangent on top", Plane(V(0, 0, 0.7), V(0, 0, 1)),
         Torus(V(0, 0, 0), V(0, 0, 1), 2, 0.7)},
        {"sphere/sphere crossing", Sphere(V(0, 0, 0), 1.5), Sphere(V(1, 0.5, 0), 1.0)},
        {"sphere/sphere inner tangency", Sphere(V(0, 0, 0), 1.5), Sphere(V(0.5, 0, 0), 1.0)},
        {"sphere/cylinder centre on the axis", Sphere(V(0, 0, 0.4), 1.5),
         Cylinder(V(0, 0, 0), V(0, 0, 1), 1)},
        {"sphere/cylinder off the axis", Sphere(V(0.7, 0, 0), 1.2),
         Cylinder(V(0, 0, 0), V(0, 0, 1), 1)},
        {"sphere/cone centre on the axis", Sphere(V(0, 0, 1), 1.2),
         Cone(V(0, 0, -1), V(0, 0, 1), 0.5)},
        {"sphere/cone through the apex", Sphere(V(0.5, 0, 0), 1.2),
         Cone(V(0.5, 0, -1.2), V(0, 0.3, 1), 0.5)},
        {"sphere/torus centred on the axis", Sphere(V(0, 0, 0.5), 2.2),
         Torus(V(0, 0, 0), V(0, 0, 1), 2, 0.7)},
        {"sphere/torus at the centre", Sphere(V(0, 0, 0), 2.2),
         Torus(V(0, 0, 0), V(0, 0, 1), 2, 0.7)},
        {"sphere/torus in the tube", Sphere(V(2, 0, 0), 0.7),
         Torus(V(0, 0, 0), V(0, 0, 1), 2, 0.7)},
        {"sphere/torus across the tube", Sphere(V(2, 0, 0.5), 0.6),
         Torus(V(0, 0, 0), V(0, 0, 1), 2, 0.7)},
        {"cylinder/cylinder perpendicular, equal radii", Cylinder(V(0, 0, 0), V(0, 0, 1), 1),
         Cylinder(V(0, 0, 0), V(1, 0, 0), 1)},
        {"cylinder/cylinder crossing", Cylinder(V(0, 0, 0), V(0, 0, 1), 1),
         Cylinder(V(0, 0.4, 0), V(1, 0, 0.5), 0.7)},
        {"cylinder/cylinder parallel", Cylinder(V(0, 0, 0), V(0, 0, 1), 1),
         Cylinder(V(1.2, 0, 0), V(0, 0, 1), 0.6)},
        {"cylinder/cylinder nearly parallel", Cylinder(V(0, 0, 0), V(0, 0, 1), 1),
         Cylinder(V(1.2, 0, 0), V(tilt, 0, 1), 0.6)},
        {"cylinder/cone coaxial", Cylinder(V(0, 0, 0), V(0, 0, 1), 1),
         Cone(V(0, 0, -1), V(0, 0, 1), 0.6)},
        {"cylinder/cone parallel axes", Cylinder(V(0, 0, 0), V(0, 0, 1), 1),
         Cone(V(0.6, 0, -1), V(0, 0, 1), 0.5)},
        {"cylinder/cone apex on the cylinder", Cylinder(V(0, 0, 0), V(0, 0, 1), 1),
         Cone(V(1, 0, -0.5), V(-0.3, 0, 1), 0.4)},
        {"cylinder/cone nearly parallel axes", Cylinder(V(0, 0, 0), V(0, 0, 1), 1),
         Cone(V(0.6, 0, -1), V(0, tilt, 1), 0.5)},
        {"cylinder/cone crossing", Cylinder(V(0, 0, 0), V(1, 0, 0), 0.8),
         Cone(V(0, 0, -2), V(0, 0.2, 1), 0.5)},
        {"cylinder/torus coaxial, origin at the centre", Cylinder(V(0, 0, 0), V(0, 0, 1), 2.3),
         Torus(V(0, 0, 0), V(0, 0, 1), 2, 0.7)},
        {"cylinder/torus through the centre", Cylinder(V(0, 0, 0), V(1, 0, 0), 0.5),
         Torus(V(0, 0, 0), V(0, 0, 1), 2, 0.7)},
        {"cylinder/torus across the tube", Cylinder(V(2, 0, 0), V(0, 1, 0.3), 0.4),
         Torus(V(0, 0, 0), V(0, 0, 1), 2, 0.7)},
        {"cylinder/torus nearly coaxial", Cylinder(V(0.1, 0, 0), V(tilt, 0, 1), 2.3),
         Torus(V(0, 0, 0), V(0, 0, 1), 2, 0.7)},
        {"cone/cone coaxial, facing", Cone(V(0, 0, -1), V(0, 0, 1), 0.7),
         Cone(V(0, 0, 1), V(0, 0, -1), 0.7)},
        {"cone/cone coaxial, one sense", Cone(V(0, 0, -1), V(0, 0, 1), 0.4),
         Cone(V(0, 0, -0.5), V(0, 0, 1), 0.7)},
        {"cone/cone parallel axes", Cone(V(0, 0, -1), V(0, 0, 1), 0.5),
         Cone(V(0.5, 0, -1.2), V(0, 0, 1), 0.6)},
        {"cone/cone nearly parallel axes", Cone(V(0, 0, -1), V(0, 0, 1), 0.5),
         Cone(V(0.5, 0, -1.2), V(tilt, 0, 1), 0.6)},
        {"cone/cone apexes a thousandth apart", Cone(V(0, 0, -1), V(0, 0, 1), 0.5),
         Cone(V(1e-3, 0, -1), V(std::sin(0.2), 0, std::cos(0.2)), 0.5)},
        {"cone/cone crossing", Cone(V(0, 0, -1.5), V(0, 0, 1), 0.5),
         Cone(V(-1.5, 0, 0), V(1, 0, 0.2), 0.4)},
        // The sweep's seam falls inside a run of real roots that a fold cut
        // elsewhere: the run goes on across the seam.
        {"cone/cone crossing, a branch across the sweep's seam",
         Cone(V(-0.0615, -0.1452, 1.2438), V(0.3006, -0.1835, -0.9359), 0.9406),
         Cone(V(0.7795, -1.7558, 0.2783), V(-0.3892, 0.8767, -0.2828), 0.7227)},
        {"cone/torus coaxial, apex at the centre", Cone(V(0, 0, 0), V(0, 0, 1), 1.3),
         Torus(V(0, 0, 0), V(0, 0, 1), 2, 0.7)},
        {"cone/torus coaxial, apex below", Cone(V(0, 0, -2), V(0, 0, 1), 0.8),
         Torus(V(0, 0, 0), V(0, 0, 1), 2, 0.7)},
        {"cone/torus crossing the tube", Cone(V(2, -2, 0), V(0, 1, 0), 0.3),
         Torus(V(0, 0, 0), V(0, 0, 1), 2, 0.7)},
        {"torus/torus coaxial", Torus(V(0, 0, 0), V(0, 0, 1), 2, 0.7),
         Torus(V(0, 0, 0.5), V(0, 0, 1), 2.3, 0.5)},
        {"torus/torus concentric", Torus(V(0, 0, 0), V(0, 0, 1), 2, 0.7),
         Torus(V(0, 0, 0), V(0, 0, 1), 2.6, 0.5)},
        {"torus/torus parallel axes", Torus(V(0, 0, 0), V(0, 0, 1), 2, 0.7),
         Torus(V(1.5, 0, 0.2), V(0, 0, 1), 1.5, 0.5)},
        {"torus/torus nearly parallel axes", Torus(V(0, 0, 0), V(0, 0, 1), 2, 0.7),
         Torus(V(1.5, 0, 0.2), V(tilt, 0, 1), 1.5, 0.5)},
        {"torus/torus centres on the other's nearly parallel axis",
         Torus(V(0, 0, 0), V(3e-5, 0, 1), 2, 0.7), Torus(V(0, 0, 0.5), V(-3e-5, 0, 1), 2.3, 0.5)},
        {"torus/torus linked", Torus(V(0, 0, 0), V(0, 0, 1), 2, 0.5),
         Torus(V(2, 0, 0), V(0, 1, 0), 2, 0.5)},
        {"torus/torus crossed axes, centre on the other's axis",
         Torus(V(0, 0, 0), V(0, 0, 1), 2, 0.7), Torus(V(0, 0, 0.5), V(1, 0, 0), 1.8, 0.5)},        // Spindles: the minor radius beyond the major one, two sheets meeting
        // on the axis; a negative major radius stands for the inner sheet.
        {"cylinder/spindle across", Cylinder(V(0.9, 0, 0.2), V(0, 1, 0.2), 0.4),
         Torus(V(0, 0, 0), V(0, 0, 1), 0.6, 1.0)},
        {"sphere/inner spindle", Sphere(V(0.2, 0.1, 0.3), 0.5),
         Torus(V(0, 0, 0), V(0, 0, 1), -0.6, 1.0)},
        {"cylinder/inner spindle", Cylinder(V(0, 0, 0.3), V(1, 0.2, 0), 0.3),
         Torus(V(0, 0, 0), V(0, 0, 1), -0.6, 1.0)},
    };
}

// Every draw is its own statement: the order in which a call's arguments are
// evaluated differs between compilers, and with it the random rows.
struct Rng {
    // The only state behind the random rows. The C++ standard fixes this engine's sequence but not
    // the algorithm of uniform_real_distribution, so the rows repeat with one standard library and
    // may differ with another.
    std::mt19937 gen;
    explicit Rng(unsigned seed) : gen(seed) {}
    double U(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(gen); }
    // Draws points in the cube and keeps those inside the unit ball; without the upper bound the
    // cube's corners would favour diagonal directions. The lower bound avoids dividing by a tiny
    // length. About half the draws are kept (the ball fills pi/6 of the cube), so the number of
    // draws used varies from call to call.
    Vector3d Dir() {
        for (;;) {
            const Vector3d v = Near(1.0);
            const double l = coverage::Len(v);
            if (l > 0.1 && l <= 1.0) return coverage::Mul(1.0 / l, v);
        }
    }
    // Each coordinate is within s, so the point can be up to s times sqrt(3) away: about 1.04 for
    // s = 0.6.
    Point3d Near(double s) {
        const double x = U(-s, s);
        const double y = U(-s, s);
        const double z = U(-s, s);
        return V(x, y, z);
    }
    // A surface of the kind that passes near the origin.
    Form Of(int kind) {
        switch (kind) {
            case SurfacePlane: {
                const Point3d p = Near(0.5);
                return Plane(p, Dir());
            }
            case SurfaceSphere: {
                const Point3d c = Near(0.6);
                return Sphere(c, U(1.0, 1.8));
            }
            case SurfaceCylinder: {
                const Point3d o = Near(0.6);
                const Vector3d d = Dir();
                return Cylinder(o, d, U(0.5, 1.2));
            }
            // The drawn point lies on the axis and the apex is set back from it, so the cone has
            // already opened where it passes the origin's neighbourhood. With a point at the
            // origin, axis (0, 0, 1) and back 1.5, the apex is (0, 0, -1.5) and the radius at the
            // origin's height is 1.5 tan(half), from 0.46 to 2.34.
            case SurfaceCone: {
                const Vector3d a = Dir();
                const Point3d near = Near(0.4);
                const double back = U(1.0, 2.0);
                return Cone(coverage::Sub(near, coverage::Mul(back, a)), a, U(0.3, 1.0));
            }
            default: {
                // The major radius comes first because the minor one is a share of it. A share of
                // 0.3 to 0.6 keeps the tube clear of the axis, so spindles occur only in the
                // special table.
                const double R = U(1.2, 1.8);
                const Point3d c = Near(0.6);
                const Vector3d d = Dir();
                return Torus(c, d, R, U(0.3, 0.6) * R);
            }
        }
    }
};

// Random placements of every pair; twelve for the torus pair.
std::vector<Row> RandomRows() {
    std::vector<Row> rows;
    // One generator serves the whole table, so an extra draw, a changed count or a reordered pair
    // changes the rows that follow it.
    Rng rng(20261219);
    // Starting kb at ka gives each pair once with the lower type first, as Row requires. The loops
    // rely on the kinds being consecutive enumerators; the five that Build knows make 15 pairs,
    // hence 14 * 4 + 12 = 68 rows.
    for (int ka = SurfacePlane; ka <= SurfaceTorus; ++ka)
        for (int kb = ka; kb <= SurfaceTorus; ++kb) {
            const int count = ka == SurfaceTorus && kb == SurfaceTorus ? 12 : 4;
            // The initializers in a braced list are evaluated from left to right, so a is drawn
            // before b here, unlike the arguments of an ordinary call.
            for (int i = 0; i < count; ++i)
                rows.push_back({"random " + std::to_string(ka) + "/" + std::to_string(kb) + " #" +
                                    std::to_string(i),
                                rng.Of(ka), rng.Of(kb)});
        }
    return rows;
}

const Placement kPlacements[] = {
    {},
    {Unit(V(1, 2, 3)), 0.7, V(0.5, -2, 3)},
};

// The counters run over checks, not table rows: a row adds three to rows, one for each entry of
// kRuns.
struct Totals {
    size_t rows = 0, sampled = 0, withCurves = 0;
    double worstStep = 0.0, worstMiss = 0.0;
};

// Each row at three model sizes, the small and the large one moved.
struct Run {
    double scale;
    // Refers into kPlacements, which has to be defined before kRuns.
    const Placement& placement;
};
// The tolerance stays at 1e-6 throughout, so it is a thousandth of the model size in the first run
// and 1e-10 of it in the last.
const Run kRuns[] = {{1e-3, kPlacements[1]}, {1.0, kPlacements[0]}, {1e4, kPlacements[1]}};

// Has to return void because ASSERT_TRUE leaves by a plain return. A pair without an intersector
// therefore ends the whole run, and the caller's checks then see the totals gathered so far.
void RunRows(const std::vector<Row>& rows, Totals& t) {
    for (const Row& row : rows)
        for (const Run& run : kRuns) {
            const double s = run.scale;
            const Placement& pl = run.placement;
            // Create is given references to these surfaces and a pointer to the tolerance. All of
            // them are declared before the intersector, so they outlive it.
            const Shape a = Build(row.a, pl, s), b = Build(row.b, pl, s);
            // The faces' tolerance, which does not follow the model's size.
            const Tolerance tol{1e-6, 1e-7};
            auto ints = SurfaceSurfaceIntersector::Create(*a.surface, *b.surface, &tol);
            ASSERT_TRUE(ints) << row.name;
            coverage::Settings set;
            set.scale = s;
            set.tolerance = tol.linear;
            const std::string what =
                row.name + " at scale " + std::to_string(s) + (pl.angle != 0.0 ? " placed" : "");
            // The centre is placed like the surfaces and the reach grows with the scale, so the
            // oracle gets the same region relative to the model each time: a reach of 0.004 at
            // 1e-3 and 40000 at 1e4.
            const coverage::Report rep =
                coverage::Check(*ints, a, b, pl.Pt(V(0, 0, 0), s), 4.0 * s, set, what);
            ++t.rows;
            t.sampled += rep.sampled;
            t.withCurves += rep.curves > 0 ? 1 : 0;
            // Dividing by the scale turns lengths into fractions of the model size; otherwise the
            // 1e4 run would hide the other two.
            t.worstStep = std::max(t.worstStep, rep.step / s);
            t.worstMiss = std::max(t.worstMiss, rep.worstMiss / s);
        }
}

// Grid step about 1/40 of the model size, coverage bound two grid steps,
// result points on both surfaces within 1e-6 of the model size.
TEST(SurfacePairCoverage, SpecialPlacements) {
    Totals t;
    RunRows(SpecialRows(), t);
    EXPECT_GT(t.sampled, 1000u);  // the oracle saw the curves
    EXPECT_LE(t.worstStep, 0.1);
    // Goes into the test report for information; it does not decide whether the test passes.
    RecordProperty("worst_miss", std::to_string(t.worstMiss));
}

TEST(SurfacePairCoverage, RandomPlacements) {
    Totals t;
    RunRows(RandomRows(), t);
    // Randomly placed surfaces may miss each other, so curves are not demanded of every check,
    // just of more than half: at least 103 out of 204.
    EXPECT_GT(t.withCurves, t.rows / 2);
    EXPECT_LE(t.worstStep, 0.1);
    RecordProperty("worst_miss", std::to_string(t.worstMiss));
}

}  // namespace
