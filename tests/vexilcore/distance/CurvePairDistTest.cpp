// The curve/curve family's circle, ellipse, B-spline and polyline pairs: the
// factory's table, edge cases with hand-derived distances, and named
// configurations under rigid placements against the sampling oracle.
#include <gtest/gtest.h>

#include <cmath>
#include <typeinfo>

#include "DistanceOracle.h"
#include "KindStubs.h"
#include "distance/LineCurveDist.h"
#include "distance/RoundCurveDist.h"
#include "distance/SplinePolylineDist.h"
#include "geometry/Tolerance.h"

namespace {

using namespace oracle;

// At namespace scope it outlives the distance objects that the tests create with its address.
const Tolerance kTol{1e-6, 1e-7};

using CurvePtr = std::unique_ptr<Curve3d>;

// These helpers return the curve as an owning pointer to the base class, which is what the factory
// takes. A distance object keeps the raw pointers it was given (the factory test compares them),
// so the owner returned here must stay alive as long as that object is used.
CurvePtr Ci(const Point3d& c, const Vector3d& n, double r) { return std::make_unique<Circle3d>(c, n, r); }
// The axis x carries the half-length a and must lie in the ellipse's plane. Callers therefore pass
// a direction perpendicular to n: UnitX or Unit(1, 1, 0) with UnitZ, or Perp(n) for a tilted
// plane.
CurvePtr El(const Point3d& c, const Vector3d& n, const Vector3d& x, double a, double b) {
    return std::make_unique<Ellipse3d>(c, n, x, a, b);
}
CurvePtr Li(const Point3d& o, const Vector3d& d) { return std::make_unique<Line3d>(o, d); }
// With closed set, a further segment joins the last vertex to the first. That segment is absent
// from the vertex list, which is why several cases below place the nearest point on it.
CurvePtr Po(std::vector<Point3d> v, bool closed) { return std::make_unique<Polyline3d>(std::move(v), closed); }
// Most cases keep the default ends 0 and 1. The ellipse/B-spline oracle case passes 2 and 5, so
// that a parameter range not starting at zero is covered too.
CurvePtr Bs(const std::vector<Point3d>& cps, double k0 = 0.0, double k1 = 1.0) { return Spline(3, cps, k0, k1); }

// Each of the five real kinds sits at its own height, z = 0, 3, 6, 9 or 12, so two different kinds
// are at least 3 apart, while two of the same kind coincide. The factory test thus runs Compute
// both on well separated curves and on identical ones.
CurvePtr AnyOfKind(int kind) {
    switch (kind) {
        case CurveLine: return Li({0, 0, 0}, UnitX);
        case CurveCircle: return Ci({0, 0, 3}, UnitZ, 1.0);
        case CurveEllipse: return El({0, 0, 6}, UnitZ, UnitX, 2.0, 1.0);
        case CurveBSpline: return Bs({{0, 0, 9}, {1, 1, 9}, {2, 0, 9}, {3, 1, 9}});
        case CurvePolyline: return Po({{0, 0, 12}, {1, 0, 12}, {1, 1, 12}}, false);
        // A number outside the five kinds yields a stub that reports that kind, which lets the
        // test ask the factory about kinds it has no class for.
        default: return std::make_unique<stubs::KindOnlyCurve>(kind);
    }
}

// Rows are the kind of the first curve, columns that of the second, indexed by the numeric value
// of the kind. The table therefore depends on line, circle, ellipse, B-spline and polyline being 0
// to 4 in that order; renumbering the kinds means rearranging it. A nullptr marks an order the
// factory refuses: circle/line gives nothing, line/circle gives LineCircleDist.
TEST(CurveCurveFactory, TableLowerKindFirstPolylineBeforeSpline) {
    const std::type_info* table[5][5] = {
        {&typeid(LineLineDist), &typeid(LineCircleDist), &typeid(LineEllipseDist),
         &typeid(LineBsplineDist), &typeid(LinePolylineDist)},
        {nullptr, &typeid(CircleCircleDist), &typeid(CircleEllipseDist), &typeid(CircleBsplineDist),
         &typeid(CirclePolylineDist)},
        {nullptr, nullptr, &typeid(EllipseEllipseDist), &typeid(EllipseBsplineDist),
         &typeid(EllipsePolylineDist)},
        {nullptr, nullptr, nullptr, &typeid(BsplineBsplineDist), nullptr},
        {nullptr, nullptr, nullptr, &typeid(PolylineBsplineDist), &typeid(PolylinePolylineDist)}};
    // Kinds 5 to 7 lie past the table on purpose: paired with anything, on either side, they must
    // give a null result.
    for (int ka = 0; ka <= 7; ++ka) {
        for (int kb = 0; kb <= 7; ++kb) {
            SCOPED_TRACE(testing::Message() << ka << "/" << kb);
            const auto a = AnyOfKind(ka);
            const auto b = AnyOfKind(kb);
            const auto d = CurveCurveDist::Create(a.get(), b.get(), &kTol);
            // The range test comes first, so that kinds 5 to 7 never index the 5 by 5 table.
            const std::type_info* want = ka <= 4 && kb <= 4 ? table[ka][kb] : nullptr;
            if (!want) {
                EXPECT_EQ(d, nullptr);
                continue;
            }
            ASSERT_NE(d, nullptr);
            // typeid applied to a reference to a polymorphic type reports the dynamic class, so
            // this compares the class the factory really built and not the base.
            const CurveCurveDist& made = *d;
            EXPECT_EQ(typeid(made), *want);
            // The operands must keep the order in which they were passed, since closestA and
            // closestB are read as points on the first and second curve. A refused order is
            // answered with null and not by swapping.
            EXPECT_EQ(d->A, a.get());
            EXPECT_EQ(d->B, b.get());
            // Construction alone stores no result; entries appear only once Compute has run.
            EXPECT_TRUE(d->distances.empty());
            // Every class answers true, any entry on both curves.
            EXPECT_TRUE(d->Compute());
            EntryCheck check;
            check.offA = [&](const Point3d& p) { return CurveDistance(*a, p); };
            check.offB = [&](const Point3d& p) { return CurveDistance(*b, p); };
            // Tighter than the 2e-8 of CurvePairCheck, because these curves are used where they
            // were built, without a placement that adds rounding.
            check.onTol = check.matchTol = 1e-8;
            CheckPairEntries(*d, check);
        }
    }
}

// Builds the membership test handed to CheckPairEntries: how far a stored point may lie off its
// curve, and how well a stored distance must match its two points. The lambdas hold pointers and
// not copies of the curves, so both curves must outlive the returned check.
EntryCheck CurvePairCheck(const Curve3d& a, const Curve3d& b) {
    EntryCheck check;
    const Curve3d* pa = &a;
    const Curve3d* pb = &b;
    check.offA = [pa](const Point3d& p) { return CurveDistance(*pa, p); };
    check.offB = [pb](const Point3d& p) { return CurveDistance(*pb, p); };
    // Configurations reach about 20 from the origin once placed.
    check.onTol = 2e-8;
    check.matchTol = 2e-8;
    return check;
}

struct EdgeCase {
    const char* name;
    // Factories and not finished curves: each run of a case builds its own pair, and the table
    // owns no geometry.
    std::function<CurvePtr()> a, b;
    // -1: any number of entries.
    int entries;
    // The smallest stored distance, by hand (unused without entries).
    double best;
};

// Half the chord shared by two circles of radius 2 whose centres are 2 apart: sqrt(4 - 1). Used as
// half the distance between centres, as in the last edge case, it makes the crossings (kRt3, 1, 0)
// and (kRt3, -1, 0).
const double kRt3 = std::sqrt(3.0);

// For parallel planes the expected value combines the gap of the projections with the height.
// Coaxial radii 1 and 4 at height 4 give sqrt(3 * 3 + 4 * 4) = 5; the circle at x = 10 leaves 10 -
// 1 - 2 = 7 to the ellipse, and with height 1 sqrt(50). Where the distance is constant all the way
// round, the circle pairs must store one representative entry, whereas the ellipses with
// coincident projections must store none.
const EdgeCase kEdgeCases[] = {
    {"concentric coplanar circles", [] { return Ci({0, 0, 0}, UnitZ, 1.0); }, [] { return Ci({0, 0, 0}, UnitZ, 3.0); }, 1, 2.0},
    {"equal circles", [] { return Ci({1, 2, 3}, UnitZ, 2.0); }, [] { return Ci({1, 2, 3}, Unit(0, 0, -1), 2.0); }, 1, 0.0},
    {"coaxial circles in parallel planes", [] { return Ci({0, 0, 0}, UnitZ, 1.0); }, [] { return Ci({0, 0, 4}, UnitZ, 4.0); }, 1, 5.0},
    {"coplanar crossing circles", [] { return Ci({0, 0, 0}, UnitZ, 2.0); }, [] { return Ci({2, 0, 0}, UnitZ, 2.0); }, 2, 0.0},
    {"crossing projections in parallel planes", [] { return Ci({0, 0, 0}, UnitZ, 2.0); }, [] { return Ci({2, 0, 3}, UnitZ, 2.0); }, 2, 3.0},
    {"projections apart in parallel planes", [] { return Ci({0, 0, 0}, UnitZ, 1.0); }, [] { return Ci({5, 0, 1}, UnitZ, 2.0); }, 1, std::sqrt(5.0)},
    {"small circle over a large one", [] { return Ci({0, 0, 0}, UnitZ, 5.0); }, [] { return Ci({1, 0, 2}, UnitZ, 1.0); }, 1, std::sqrt(13.0)},
    {"large circle over a small one", [] { return Ci({0, 0, 0}, UnitZ, 1.0); }, [] { return Ci({1, 0, 2}, UnitZ, 5.0); }, 1, std::sqrt(13.0)},
    {"circle on an equal circular ellipse, coaxial", [] { return Ci({0, 0, 0}, UnitZ, 2.0); },
     [] { return El({0, 0, 3}, UnitZ, UnitX, 2.0, 2.0); }, 1, 3.0},
    {"circle and ellipse, projections apart", [] { return Ci({10, 0, 1}, UnitZ, 1.0); },
     [] { return El({0, 0, 0}, UnitZ, UnitX, 2.0, 1.0); }, 1, std::sqrt(50.0)},
    {"ellipses with coincident projections", [] { return El({0, 0, 0}, UnitZ, UnitX, 2.0, 1.0); },
     [] { return El({0, 0, 2}, UnitZ, UnitX, 2.0, 1.0); }, 0, 0.0},
    // The vertex on the axis is as near to every circle point; it is paired
    // with one of them, never with the centre.
    {"polyline vertex on a circle's axis", [] { return Ci({0, 0, 0}, UnitZ, 1.0); },
     [] { return Po({{0, 0, 2}}, false); }, 1, std::sqrt(5.0)},
    {"polyline vertex on a circular ellipse's axis", [] { return El({0, 0, 0}, UnitZ, UnitX, 1.0, 1.0); },
     [] { return Po({{0, 0, 2}}, false); }, 1, std::sqrt(5.0)},
    {"one-vertex polylines, A closed", [] { return Po({{0, 0, 0}}, true); }, [] { return Po({{3, 4, 0}}, false); }, 1, 5.0},
    {"one-vertex polylines, A open", [] { return Po({{0, 0, 0}}, false); }, [] { return Po({{3, 4, 0}}, false); }, 1, 5.0},
    // Distances from the line grow along the polyline: its first vertex is
    // the nearest point.
    {"polyline moving away from a line", [] { return Li({0, 0, 0}, UnitX); },
     [] { return Po({{0, 0, 1}, {1, 0, 2}, {2, 0, 3}}, false); }, 1, 1.0},
    {"line nearest inside a closing segment", [] { return Li({0, 0, 0}, UnitY); },
     [] { return Po({{-1, 0, 1}, {-1, 3, 3}, {1, 3, 3}, {1, 0, 1}}, true); }, -1, 1.0},
    // B's free end (-1, 2, 1) is nearest to the closing segment at (0, 2, 0),
    // and a local minimum also with the far side at (4, 2, 0), sqrt(26).
    {"polylines nearest inside a closing segment", [] { return Po({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, true); },
     [] { return Po({{-1, 2, 1}, {-3, 2, 1}}, false); }, 2, std::sqrt(2.0)},
    {"polylines nearest inside A's last segment", [] { return Po({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}}, false); },
     [] { return Po({{5, 2, 1}, {7, 2, 1}}, false); }, 1, std::sqrt(2.0)},
    // An end of the B-spline is nearest, (2, 0, 0) to (1, 0, 0): no interior
    // point is a minimum, the end is.
    {"B-spline nearest at its end", [] { return Ci({0, 0, 0}, UnitZ, 1.0); },
     [] { return Bs({{2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}}); }, 1, 1.0},
    {"crossing coplanar circles seen at kRt3", [] { return Ci({0, 0, 0}, UnitZ, 2.0); },
     [] { return Ci({2.0 * kRt3, 0, 0}, UnitZ, 2.0); }, 2, 0.0},
};

// The entry count is checked as well as the distance, so a duplicated minimum or a lost second one
// fails even when the smallest value is right.
TEST(CurveCurveEdgeCases, EntriesAndDistances) {
    for (const EdgeCase& c : kEdgeCases) {
        SCOPED_TRACE(c.name);
        const auto a = c.a();
        const auto b = c.b();
        const auto d = CurveCurveDist::Create(a.get(), b.get(), &kTol);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->Compute());
        const double best = CheckPairEntries(*d, CurvePairCheck(*a, *b));
        // A negative count leaves the number open, and the guard also keeps -1 from being cast to
        // a huge size_t.
        if (c.entries >= 0) { EXPECT_EQ(d->distances.size(), static_cast<size_t>(c.entries)); }
        // Without entries there is no smallest distance to compare, so the case's best value is
        // ignored.
        if (c.entries != 0) { EXPECT_NEAR(best, c.best, 1e-9); }
    }
}

// The table above checks only the count and the value 3 for this pair; here the points are checked
// too. Seen from above, the circles cross at x = 1, y = kRt3 and y = -kRt3, and each crossing
// pairs a point at z = 0 with the one straight above it at z = 3.
TEST(CurveCurveEdgeCases, CrossingProjectionsPairedAbove) {
    Circle3d a({0, 0, 0}, UnitZ, 2.0), b({2, 0, 3}, UnitZ, 2.0);
    CircleCircleDist d(&a, &b, &kTol);
    ASSERT_TRUE(d.Compute());
    ExpectPairs(Pairs(d), {{{1, kRt3, 0}, {1, kRt3, 3}, 3.0}, {{1, -kRt3, 0}, {1, -kRt3, 3}, 3.0}}, 1e-12);
}

// The small circle spans x from 0 to 2. Its point nearest the large rim is the one away from the
// large centre, (2, 0, 2), with 5 - 2 = 3 across and 2 up, hence sqrt(13). Pairing the opposite
// side, (0, 0, 2) with (-5, 0, 0), would give sqrt(29).
TEST(CurveCurveEdgeCases, InnerCirclePairedOnTheFarSide) {
    Circle3d a({0, 0, 0}, UnitZ, 5.0), b({1, 0, 2}, UnitZ, 1.0);
    CircleCircleDist d(&a, &b, &kTol);
    ASSERT_TRUE(d.Compute());
    ExpectPairs(Pairs(d), {{{5, 0, 0}, {2, 0, 2}, std::sqrt(13.0)}}, 1e-12);
}

// The foot point's coordinates are not compared with expected ones, because they can be ambiguous.
// From (0.5, 0, 0) to the ellipse 2 by 1 there are two equally near points, x = 2/3 and y about
// 0.943 on either side, at squared distance 0.9167. Instead the point must lie on the ellipse, and
// its distance must agree with the oracle.
TEST(EllipseFootPointTest, AgainstTheSampledEllipse) {
    struct Row {
        double a, b;
        Point3d p;
    };
    // General points, points on either axis inside and outside the evolute,
    // the centre, and a circular ellipse.
    const Row rows[] = {{2, 1, {3, 2, 0.5}}, {2, 1, {0.5, 0, 0}}, {2, 1, {3, 0, 1}},  {2, 1, {0, 0.3, 0}},
                        {2, 1, {0, 0, 0}},   {2, 1, {-1, -0.2, 2}}, {1, 1, {0.3, 0.4, 1}}, {3, 0.5, {1, 0.01, 0}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.a << "," << r.b << " at " << r.p.x << "," << r.p.y << "," << r.p.z);
        std::vector<double> roots;
        Point3d E;
        // The result is the squared distance and includes the height of p over the ellipse's
        // plane: (3, 0, 1) has its foot at (2, 0, 0), so 1 + 1 = 2.
        const double d2 = EllipseFootPoint(r.a, r.b, r.p, roots, E);
        // Centred at the origin with its normal along z and a along x, which is the frame in which
        // the foot point is given, so p needs no transformation.
        Ellipse3d el({0, 0, 0}, UnitZ, UnitX, r.a, r.b);
        EXPECT_NEAR(E.x * E.x / (r.a * r.a) + E.y * E.y / (r.b * r.b), 1.0, 1e-12);
        EXPECT_NEAR(E.z, 0.0, 1e-15);
        // Ties the returned value to the returned point; the next check then ties it to the true
        // minimum. Either alone would miss a nearest distance reported with the wrong point.
        EXPECT_NEAR(d2, DistanceSquared(E, r.p), 1e-12);
        EXPECT_NEAR(std::sqrt(d2), CurveDistance(el, r.p), 1e-9);
    }
}

// The midpoint (10, 0, 0) is 9 from (1, 0, 0), and the ends are sqrt(101) - 1, about 9.05, away. A
// limit of 5 thus excludes the whole segment, while 50 admits it.
TEST(CirclePolylineLimit, SkipsOnlySegmentsBeyondTheLimit) {
    Circle3d c({0, 0, 0}, UnitZ, 1.0);
    // A short segment 9 from the circle, nearest at its midpoint; neither
    // end is a local minimum, so a skipped segment leaves no entry.
    Polyline3d p(std::vector<Point3d>{{10, -1, 0}, {10, 1, 0}}, false);
    for (const double limit : {5.0, 50.0}) {
        CirclePolylineDist d(&c, &p, &kTol);
        // Both fields are set before Compute, which is where the limit takes effect.
        d.useLimit = true;
        d.limit = limit;
        ASSERT_TRUE(d.Compute());
        // Starting from infinity makes an empty result fail the comparison with 9 below.
        double best = INFINITY;
        for (const double v : d.distances) best = std::min(best, v);
        if (limit > 9.0) {
            EXPECT_NEAR(best, 9.0, 1e-9);
        } else {
            EXPECT_TRUE(d.distances.empty());
        }
    }
}

// Named configurations, placed rigidly in several ways.
struct OracleCase {
    const char* name;
    // Built once per case; the test then derives a placed copy for each placement, so all
    // placements share the same shape.
    std::function<CurvePtr()> a, b;
    // The best entry must be the truth; otherwise only invariants and no
    // entry nearer than the truth.
    bool truth;
    // The default lets a row end at its truth flag. One row widens it to 1e-5, for the reason
    // given beside it.
    double tol = 1e-6;
};

// Several polyline cases come in open and closed forms with the nearest segment moved. For the
// circle, the segment from (-2, 0.5, 1) to (2, 0.5, 1) is listed first in the open form, but in
// the closed form exists only as the join from last vertex to first. Both pass 1 above the circle,
// so a loop that forgets the join fails only the closed one. Rows with a false flag still check
// the entries and the lower bound.
const OracleCase kOracleCases[] = {
    {"circles coaxial", [] { return Ci({0, 0, 0}, UnitZ, 1.0); }, [] { return Ci({0, 0, 2}, UnitZ, 2.5); }, true},
    {"circles in parallel planes apart", [] { return Ci({0, 0, 0}, UnitZ, 1.0); }, [] { return Ci({3, 1, 1}, UnitZ, 1.2); }, true},
    {"circles in parallel planes crossing", [] { return Ci({0, 0, 0}, UnitZ, 1.5); }, [] { return Ci({1, 0.5, 1}, Unit(0, 0, -1), 1.2); }, true},
    {"circles in skew planes", [] { return Ci({0, 0, 0}, UnitZ, 1.5); }, [] { return Ci({3, 1, 1}, Unit(1, 0.3, 0.2), 1.0); }, true},
    {"circles in skew planes, linked", [] { return Ci({0, 0, 0}, UnitZ, 2.0); }, [] { return Ci({2, 0, 0.3}, Unit(0.2, 1, 0.1), 1.0); }, false},
    {"circle/ellipse parallel crossing", [] { return Ci({0.7, 0.3, 1}, UnitZ, 1.0); }, [] { return El({0, 0, 0}, UnitZ, UnitX, 2.0, 1.0); }, true},
    {"circle/ellipse parallel apart", [] { return Ci({6, 1, 1}, UnitZ, 1.0); }, [] { return El({0, 0, 0}, UnitZ, UnitX, 2.0, 1.0); }, true},
    {"circle/ellipse centre in the ellipse's y-z plane", [] { return Ci({0, 0.5, 1}, UnitZ, 1.0); },
     [] { return El({0, 0, 0}, UnitZ, UnitX, 2.0, 1.0); }, false},
    {"circle/circular ellipse", [] { return Ci({0.5, 0.2, 1}, UnitZ, 1.0); }, [] { return El({0, 0, 0}, UnitZ, UnitX, 1.5, 1.5); }, true},
    {"circle/ellipse skew", [] { return Ci({5, 1, 1}, Unit(1, 0, 0.4), 1.0); }, [] { return El({0, 0, 0}, UnitZ, UnitX, 2.0, 1.0); }, false},
    {"ellipses parallel crossing", [] { return El({0, 0, 0}, UnitZ, UnitX, 2.0, 1.0); },
     [] { return El({0.5, 0.2, 1.5}, UnitZ, Unit(1, 1, 0), 1.8, 0.7); }, true},
    {"ellipses parallel apart", [] { return El({0, 0, 0}, UnitZ, UnitX, 2.0, 1.0); },
     [] { return El({6, 1, 1}, UnitZ, Unit(1, 1, 0), 1.8, 0.7); }, false},
    {"ellipses skew", [] { return El({0, 0, 0}, UnitZ, UnitX, 2.0, 1.0); },
     [] { return El({5, 1, 1}, Unit(1, 0.2, 0.3), Perp(Unit(1, 0.2, 0.3)), 1.5, 0.8); }, false},
    {"circle/B-spline", [] { return Ci({0, 0, 0}, UnitZ, 1.0); },
     [] { return Bs({{-3, 2, 1}, {-1, 2, 0.5}, {1, 1.8, 0.4}, {3, 2.2, 1}}); }, true},
    {"ellipse/B-spline", [] { return El({0, 0, 0}, UnitZ, UnitX, 2.0, 1.0); },
     [] { return Bs({{-3, 2, 1}, {-1, 2, 0.5}, {1, 1.8, 0.4}, {3, 2.2, 1}}, 2.0, 5.0); }, true},
    {"line/B-spline", [] { return Li({0, 0, 0}, UnitX); },
     [] { return Bs({{-3, 2, 1}, {-1, 1, 0.5}, {1, 1.2, 0.4}, {3, 2.2, 1}}); }, true},
    {"B-spline/B-spline", [] { return Bs({{-3, 0, 0}, {-1, 0, 0.5}, {1, 0, 0.4}, {3, 0, 0}}); },
     [] { return Bs({{0, -3, 2}, {0, -1, 1.5}, {0, 1, 1.6}, {0, 3, 2}}); }, true},
    {"polyline/B-spline", [] { return Po({{-3, 0, 0}, {-1, 0, 0.5}, {1, 0, 0.4}, {3, 0, 0}}, false); },
     [] { return Bs({{0, -3, 2}, {0, -1, 1.5}, {0, 1, 1.6}, {0, 3, 2}}); }, true},
    {"closed polyline/B-spline, nearest on the closing segment",
     [] { return Po({{1, 0, 0}, {3, 0, 0}, {3, 3, 0}, {-3, 3, 0}, {-3, 0, 0}, {-1, 0, 0}}, true); },
     [] { return Bs({{-2.6, -3, 1}, {-1.1, -1, 1}, {-0.1, -1, 1.1}, {1.4, -3, 1.3}}); }, true,
     // The alternating search ends when either step is spent, the other side
     // a few micro-units short; a start away from the closing segment misses
     // by far more.
     1e-5},
    {"one-vertex polyline/B-spline", [] { return Po({{0.2, 0, 0}}, false); },
     [] { return Bs({{-2, -3, 1}, {-0.5, -1, 1}, {0.5, -1, 1.1}, {2, -3, 1.3}}); }, true},
    {"circular ellipse/polyline", [] { return El({0, 0, 0}, UnitZ, UnitX, 1.5, 1.5); },
     [] { return Po({{-2, 1.8, 0.5}, {1, 1.7, 0.5}, {1.5, 3, 1}}, false); }, true},
    {"circle/polyline open, nearest in an end segment", [] { return Ci({0, 0, 0}, UnitZ, 1.0); },
     [] { return Po({{-2, 0.5, 1}, {2, 0.5, 1}, {3, 3, 3}}, false); }, true},
    {"circle/polyline closed, nearest in the closing segment", [] { return Ci({0, 0, 0}, UnitZ, 1.0); },
     [] { return Po({{2, 0.5, 1}, {3, 3, 3}, {-3, 3, 3}, {-2, 0.5, 1}}, true); }, true},
    {"ellipse/polyline open", [] { return El({0, 0, 0}, UnitZ, UnitX, 2.0, 1.0); },
     [] { return Po({{-2, 1.5, 0.5}, {1, 1.4, 0.5}, {1.5, 3, 1}}, false); }, true},
    {"ellipse/polyline closed", [] { return El({0, 0, 0}, UnitZ, UnitX, 2.0, 1.0); },
     [] { return Po({{1, 1.4, 0.5}, {1.5, 3, 1}, {-1.5, 3, 1}, {-2, 1.5, 0.5}}, true); }, true},
    // Segments wholly outside the ellipse's disc whose interiors are nearest:
    // beyond a near corner that is farther (truth 9 at (0, 10), the corner
    // (12, 0) 10 away), and passing over the ellipse (truth 8 above it).
    {"ellipse/polyline, nearest inside a far segment", [] { return El({0, 0, 0}, UnitZ, UnitX, 2.0, 1.0); },
     [] { return Po({{-3, 10, 0}, {3, 10, 0}, {12, 12, 0}, {12, 0, 0}, {12, -12, 0}}, false); }, true},
    {"ellipse/polyline closed, nearest inside a far segment", [] { return El({0, 0, 0}, UnitZ, UnitX, 2.0, 1.0); },
     [] { return Po({{3, 10, 0}, {12, 12, 0}, {12, 0, 0}, {12, -12, 0}, {-3, 10, 0}}, true); }, true},
    {"ellipse/polyline passing high over the ellipse", [] { return El({0, 0, 0}, UnitZ, UnitX, 2.0, 1.0); },
     [] { return Po({{-6, 0.5, 8}, {6, 0.5, 8}, {6, 9, 8}}, false); }, true},
    {"line/polyline open, nearest in an end segment", [] { return Li({0, 0, 0}, UnitX); },
     [] { return Po({{0.5, -2, 1}, {0.5, 2, 1.2}, {3, 4, 4}}, false); }, true},
    {"line/polyline closed, nearest in the closing segment", [] { return Li({0, 0, 0}, UnitX); },
     [] { return Po({{0.5, 2, 1.2}, {3, 4, 4}, {-3, 4, 4}, {0.5, -2, 1}}, true); }, true},
    {"polylines open, nearest in end segments", [] { return Po({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}}, false); },
     [] { return Po({{5, 2, 1}, {7, 2, 1}, {8, 5, 2}}, false); }, true},
    {"polylines closed, nearest in the closing segments", [] { return Po({{0, 4, 0}, {4, 4, 0}, {4, 0, 0}, {0, 0, 0}}, true); },
     [] { return Po({{-1, 1, 1}, {-3, 1, 1}, {-3, 3, 1}, {-1, 3, 1}}, true); }, true},
};

// The oracle measures a closed-form side exactly and samples the other.
double CurveTruth(const Curve3d& a, const Curve3d& b) {
    // Ellipses and B-splines are left out, as the point distance to them is not treated as exact
    // here.
    const auto exact = [](const Curve3d& c) {
        return c.GetKind() == CurveLine || c.GetKind() == CurveCircle || c.GetKind() == CurvePolyline;
    };
    // CurveCurveTruth samples its first argument and measures from the second, so the exact curve
    // has to go second. Swapping the two is harmless, since the distance is symmetric and only its
    // value is returned.
    if (exact(b)) return CurveCurveTruth(a, b);
    if (exact(a)) return CurveCurveTruth(b, a);
    // Reached only when each side is an ellipse or a B-spline: a is searched for the point whose
    // distance to b is smallest.
    return Minimise(SamplerOf(a), [&](const Point3d& q) { return CurveDistance(b, q); }, 400).value;
}

// A rigid placement leaves the distance unchanged, so a result that depends on the position or
// direction of the coordinate axes shows up as a mismatch in some placements.
TEST(CurveCurveOracle, NamedConfigurationsUnderPlacements) {
    for (const OracleCase& c : kOracleCases) {
        const auto a0 = c.a();
        const auto b0 = c.b();
        for (const Placement& pl : Placements()) {
            SCOPED_TRACE(c.name);
            const auto a = PlacedCurve(*a0, pl);
            const auto b = PlacedCurve(*b0, pl);
            const auto d = CurveCurveDist::Create(a.get(), b.get(), &kTol);
            ASSERT_NE(d, nullptr);
            EXPECT_TRUE(d->Compute());
            const double best = CheckPairEntries(*d, CurvePairCheck(*a, *b));
            // Measured on the placed curves and not on the originals, so both sides of the
            // comparison carry the same rounding from the placement.
            const double truth = CurveTruth(*a, *b);
            // With no entries best is not finite and the lower bound has nothing to test. In a
            // case whose truth flag is set, the next check still fails then, because an infinite
            // value is near no truth.
            if (std::isfinite(best)) { EXPECT_GE(best, truth - 1e-7); }
            if (c.truth) { EXPECT_NEAR(best, truth, c.tol); }
            // The inputs stay as they were.
            for (const double t : {0.0, 0.3, 0.9}) {
                // The used curve is compared with a fresh placement of the same original. Both
                // come from identical arithmetic, so the difference must be exactly zero and needs
                // no tolerance.
                EXPECT_EQ(Dist(At(*a, t), At(*PlacedCurve(*a0, pl), t)), 0.0);
                EXPECT_EQ(Dist(At(*b, t), At(*PlacedCurve(*b0, pl), t)), 0.0);
            }
        }
    }
}

// Random pairs of each family under placements: every entry on its curves,
// none nearer than the curves are, and the closed forms and the classes that
// refine every candidate on the truth away from crossing.
struct RandomFamily {
    const char* name;
    // The generator is passed by reference, so each curve advances the one shared sequence and
    // later curves depend on how many numbers earlier ones drew.
    std::function<CurvePtr(std::mt19937&)> a, b;
    bool truth;
};

// The standard library chooses how a distribution turns bits into numbers, so the same seed can
// give different pairs with another library. The tests therefore compare against a computed truth
// and hold no recorded values.
double U(std::mt19937& rng, double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }

// Returns the starting point plus n - 1 steps. Step lengths from 0.8 to 2 keep neighbouring
// vertices apart, so no listed segment degenerates to a point. With n = 5 there are four steps,
// and the last vertex is at most 8 from the first.
std::vector<Point3d> RandomWalk(std::mt19937& rng, int n) {
    std::vector<Point3d> v{curvetest::RandomPoint(rng, 3.0)};
    for (int i = 1; i < n; ++i) v.push_back(Add(v.back(), U(rng, 0.8, 2.0), curvetest::RandomUnit(rng)));
    return v;
}

// Where polylines occur, a draw below 0.5 closes them, so open and closed ones both have an even
// chance in a family. In the parallel-plane families both normals are UnitZ, and the placements
// later turn the two curves together, which keeps the planes parallel.
const RandomFamily kRandomFamilies[] = {
    {"coaxial circles", [](std::mt19937& r) { return Ci({0, 0, 0}, UnitZ, U(r, 0.5, 2)); },
     [](std::mt19937& r) { return Ci({0, 0, U(r, -3, 3)}, UnitZ, U(r, 0.5, 2)); }, true},
    {"circles in parallel planes", [](std::mt19937& r) { return Ci({0, 0, 0}, UnitZ, U(r, 0.5, 2)); },
     [](std::mt19937& r) { return Ci({U(r, -4, 4), U(r, -4, 4), U(r, -2, 2)}, UnitZ, U(r, 0.5, 2)); }, true},
    {"circles in skew planes", [](std::mt19937& r) { return Ci({0, 0, 0}, UnitZ, U(r, 0.5, 2)); },
     [](std::mt19937& r) { return Ci(curvetest::RandomPoint(r, 5.0), curvetest::RandomUnit(r), U(r, 0.5, 2)); }, false},
    {"circle and ellipse in parallel planes", [](std::mt19937& r) { return Ci({U(r, -3, 3), U(r, -3, 3), U(r, -2, 2)}, UnitZ, U(r, 0.5, 2)); },
     [](std::mt19937& r) { return El({0, 0, 0}, UnitZ, UnitX, 2.0, U(r, 0.4, 1.6)); }, false},
    {"ellipses in parallel planes", [](std::mt19937& r) { return El({0, 0, 0}, UnitZ, UnitX, 2.0, U(r, 0.4, 1.6)); },
     [](std::mt19937& r) {
         // The zero third component keeps the random axis in the plane of the ellipse, whose
         // normal is UnitZ.
         return El({U(r, -3, 3), U(r, -3, 3), U(r, -2, 2)}, UnitZ, Unit(U(r, -1, 1), U(r, -1, 1), 0), 1.5, U(r, 0.3, 1.2));
     }, false},
    {"line and polyline", [](std::mt19937& r) { return Li(curvetest::RandomPoint(r, 3.0), curvetest::RandomUnit(r)); },
     [](std::mt19937& r) { return Po(RandomWalk(r, 5), U(r, 0, 1) < 0.5); }, false},
    {"circle and polyline", [](std::mt19937& r) { return Ci({0, 0, 0}, curvetest::RandomUnit(r), U(r, 0.5, 2)); },
     [](std::mt19937& r) { return Po(RandomWalk(r, 5), U(r, 0, 1) < 0.5); }, true},
    {"ellipse and polyline", [](std::mt19937& r) { return El({0, 0, 0}, UnitZ, UnitX, 2.0, U(r, 0.4, 1.6)); },
     [](std::mt19937& r) { return Po(RandomWalk(r, 5), U(r, 0, 1) < 0.5); }, true},
    {"polylines", [](std::mt19937& r) { return Po(RandomWalk(r, 5), U(r, 0, 1) < 0.5); },
     [](std::mt19937& r) { return Po(RandomWalk(r, 5), U(r, 0, 1) < 0.5); }, false},
};

TEST(CurveCurveOracle, RandomPairsUnderPlacements) {
    // One fixed seed serves all families, so a failure can be repeated. Inserting a family or
    // changing the number of rounds shifts the pairs drawn after it.
    std::mt19937 rng(31);
    for (const RandomFamily& f : kRandomFamilies) {
        for (int i = 0; i < 6; ++i) {
            // The pair is drawn outside the placement loop, so one shape is seen in all
            // placements, and in two statements, so a is drawn before b.
            const auto a0 = f.a(rng);
            const auto b0 = f.b(rng);
            for (const Placement& pl : Placements()) {
                SCOPED_TRACE(testing::Message() << f.name << " #" << i);
                const auto a = PlacedCurve(*a0, pl);
                const auto b = PlacedCurve(*b0, pl);
                const auto d = CurveCurveDist::Create(a.get(), b.get(), &kTol);
                ASSERT_NE(d, nullptr);
                EXPECT_TRUE(d->Compute());
                const double best = CheckPairEntries(*d, CurvePairCheck(*a, *b));
                const double truth = CurveTruth(*a, *b);
                if (std::isfinite(best)) { EXPECT_GE(best, truth - 1e-7); }
                // Pairs closer than 1e-3 count as crossing and are held only to the lower bound:
                // at a truth of 0.0005 a larger result passes, but one below it by more than 1e-7
                // does not.
                if (f.truth && truth > 1e-3) { EXPECT_NEAR(best, truth, 1e-6); }
            }
        }
    }
}

}  // namespace
