// A sphere touching a torus at one point: resting on the tube, inside the
// tube against its wall, holding the whole torus; on a ring, a horn and a
// torus of negative major radius, under rigid placements. The point is
// derived by hand from the spine point nearest to (or farthest from) the
// sphere centre; spheres a hair away give nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CoverageOracle.h"
#include "geometry/Circle3d.h"
#include "geometry/PointCrv3d.h"
#include "geometry/Sphere3d.h"
#include "geometry/Tolerance.h"
#include "geometry/Torus3d.h"
#include "intersect/IntsTorusSphere3d.h"

namespace {

const Tolerance kTol{1e-6, 1e-6};

Vector3d V(double x, double y, double z) { return Vector3d{x, y, z}; }

using coverage::kPi;
using coverage::Placement;

const Placement kPlacements[] = {
    {},
    {V(1 / std::sqrt(14.0), 2 / std::sqrt(14.0), 3 / std::sqrt(14.0)), 0.7, V(0.5, -2, 3)},
    {V(0, 0.6, 0.8), 2.9, V(-10, 4, 1)},
};

struct TouchCase {
    const char* name;
    double R, r;        // torus about z through the origin
    Point3d spine;      // the spine point the touch is measured from
    Vector3d toCentre;  // unit, from that spine point to the sphere centre
    double centreDistance, radius;
    double touchAlong;  // the touching point: spine + touchAlong * toCentre
};

// u(a, b): the unit direction with angle a about z and b above the mid-plane.
Vector3d U(double a, double b) {
    return V(std::cos(b) * std::cos(a), std::cos(b) * std::sin(a), std::sin(b));
}

TEST(IntsTorusSphere3d, ASphereTouchingAtOnePointGivesThatPoint) {
    const double s0 = std::sqrt(0.13);  // |(0.3, 0.2)|, the far rows' centre off the axis
    const Vector3d out = V(0.3 / s0, 0.2 / s0, 0);
    const TouchCase cases[] = {
        // Ring R = 2, r = 0.5: the ball of radius 1 at (-0.5, 0, 0) rests on
        // the tube at (-1.5, 0, 0).
        {"resting on the tube in the mid-plane", 2, 0.5, V(-2, 0, 0), V(1, 0, 0), 1.5, 1, 0.5},
        {"resting on the tube from above", 2, 0.5, V(2, 0, 0), U(0, 0.8), 1.5, 1, 0.5},
        {"resting on the tube from the hole", 2, 0.5, V(0, 2, 0), U(-kPi / 2, 0.3), 0.7, 0.2, 0.5},
        // A small ball in the tube, 0.3 from the spine: it reaches the wall.
        {"inside the tube against its wall", 2, 0.5, V(2 * std::cos(1.0), 2 * std::sin(1.0), 0),
         U(1.0, -0.4), 0.3, 0.2, 0.5},
        // The ball holding the ring touches its outer equator on the far
        // side: its centre at (0.3, 0.2, 0.1), farthest spine point -2 out.
        {"holding the whole ring", 2, 0.5, V(-2 * out.x, -2 * out.y, 0),
         V(0, 0, 0) /* filled below */, 0, 0, -0.5},
        {"resting on a horn torus", 1, 1, V(1, 0, 0), U(0, 0.2), 2.5, 1.5, 1},
        {"resting on a torus of negative major radius", -2, 0.5, V(0, -2, 0), U(-kPi / 2, -0.5),
         1.5, 1, 0.5},
    };
    for (TouchCase c : cases) {
        if (c.centreDistance == 0) {
            // The far rows: from the spine point to the given centre.
            const Point3d centre = V(0.3, 0.2, 0.1);
            Vector3d d;
            Subtract(centre, c.spine, d);
            c.centreDistance = Length(d);
            c.toCentre = V(d.x / c.centreDistance, d.y / c.centreDistance, d.z / c.centreDistance);
            c.radius = c.centreDistance + c.r;
        }
        // Growing a holding ball, or shrinking any other, moves it away.
        const double awaySign = c.touchAlong < 0 ? 1.0 : -1.0;
        const Point3d centre = V(c.spine.x + c.centreDistance * c.toCentre.x,
                                 c.spine.y + c.centreDistance * c.toCentre.y,
                                 c.spine.z + c.centreDistance * c.toCentre.z);
        const Point3d touch =
            V(c.spine.x + c.touchAlong * c.toCentre.x, c.spine.y + c.touchAlong * c.toCentre.y,
              c.spine.z + c.touchAlong * c.toCentre.z);
        for (const Placement& pl : kPlacements)
            for (const double away : {0.0, 4e-7, -4e-7, 1e-4, -1e-4}) {
                const Torus3d torus(pl.Pt(V(0, 0, 0)), pl.Dir(V(0, 0, 1)), c.R, c.r);
                const Sphere3d sphere(pl.Pt(centre), c.radius + awaySign * away);
                IntsTorusSphere3d ints(&torus, &sphere, &kTol);
                const bool found = ints.Compute();
                const std::string what = std::string(c.name) + ", away " + std::to_string(away);
                if (away > 1e-6) {
                    EXPECT_FALSE(found) << what;
                    EXPECT_TRUE(ints.curves.empty()) << what;
                    continue;
                }
                if (away < -1e-6) {
                    // Pressed into the torus: a crossing, never the point.
                    for (const auto& curve : ints.curves)
                        EXPECT_NE(curve->GetKind(), CurvePoint) << what;
                    continue;
                }
                ASSERT_EQ(ints.curves.size(), 1u) << what;
                ASSERT_EQ(ints.curves[0]->GetKind(), CurvePoint) << what;
                EXPECT_TRUE(ints.touching[0]) << what;
                const Point3d want = pl.Pt(touch);
                const Point3d& got = static_cast<const PointCrv3d&>(*ints.curves[0]).point;
                EXPECT_NEAR(got.x, want.x, 1e-6) << what;
                EXPECT_NEAR(got.y, want.y, 1e-6) << what;
                EXPECT_NEAR(got.z, want.z, 1e-6) << what;
            }
    }
}

// A sphere centred on the axis touching the tube all round: its meridian
// circle and the tube's touch on the line between their centres, so the
// circle of contact lies at rho / d of the way from the sphere centre to
// the spine, d = sqrt(R^2 + h^2). Radii given to the last bit only, and an
// engine's tolerance of 1e-9, still give that one touching circle.
TEST(IntsTorusSphere3d, ACentredSphereTouchingAllRoundGivesOneCircle) {
    struct Row {
        const char* name;
        double R, r, h;
        bool enclosing;  // the tube inside the sphere, touching its far side
    } rows[] = {
        {"on a horn torus from above", 1, 1, 1.5, false},
        {"on a ring from above", 2, 0.5, 1, false},
        {"round a ring, touching its outer side", 2, 0.5, 0.3, true},
    };
    for (const Row& row : rows)
        for (const double linear : {1e-9, 1e-6})
            for (const Placement& pl : kPlacements) {
                const Tolerance tol{linear, 1e-7};
                const double d = std::hypot(row.R, row.h);
                const double rho = row.enclosing ? d + row.r : d - row.r;
                const Torus3d torus(pl.Pt(V(0, 0, 0)), pl.Dir(V(0, 0, 1)), row.R, row.r);
                const Sphere3d sphere(pl.Pt(V(0, 0, row.h)), rho);
                IntsTorusSphere3d ints(&torus, &sphere, &tol);
                EXPECT_TRUE(ints.Compute()) << row.name;
                ASSERT_EQ(ints.curves.size(), 1u) << row.name << " " << linear;
                ASSERT_EQ(ints.curves[0]->GetKind(), CurveCircle) << row.name;
                EXPECT_TRUE(ints.touching[0]) << row.name;
                const auto& c = static_cast<const Circle3d&>(*ints.curves[0]);
                const double k = rho / d;
                const Point3d want = pl.Pt(V(0, 0, row.h * (1 - k)));
                EXPECT_NEAR(c.radius, row.R * k, 1e-9) << row.name;
                EXPECT_NEAR(c.centre.x, want.x, 1e-9) << row.name;
                EXPECT_NEAR(c.centre.y, want.y, 1e-9) << row.name;
                EXPECT_NEAR(c.centre.z, want.z, 1e-9) << row.name;
                // The circle lies on both surfaces.
                for (const double t : {0.0, 2.0, 4.0}) {
                    Point3d p;
                    c.Evaluate(p, t);
                    Vector3d w;
                    EXPECT_NEAR(Length(Subtract(p, sphere.centre, w)), rho, 1e-9);
                    Subtract(p, torus.centre, w);
                    const double along = Dot(w, torus.axis);
                    const double radial = std::sqrt(Dot(w, w) - along * along);
                    EXPECT_NEAR(std::hypot(radial - row.R, along), row.r, 1e-9);
                }
            }
}

}  // namespace
