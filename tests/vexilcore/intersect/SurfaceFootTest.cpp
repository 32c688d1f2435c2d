// The nearest point of a cone to points on its axis, where the half-plane
// through the point is not defined: every ruling is as near, and the foot
// lies on the cone at the distance worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/Cone3d.h"
#include "intersect/SurfaceFoot.h"

namespace {

TEST(SurfaceFoot, OnAConesAxis) {
    const double half = 0.4;
    const double s = std::sqrt(1.0 / 3.0);
    const Vector3d axis{s, s, s};
    const Cone3d cone({1, -2, 0.5}, axis, half);
    const auto at = [&](double h) {
        return Point3d{cone.apex.x + h * s, cone.apex.y + h * s, cone.apex.z + h * s};
    };
    struct Case {
        const char* name;
        double h;     // along the axis from the apex
        double near;  // the distance to the cone
    } cases[] = {
        {"at the apex", 0.0, 0.0},
        {"ahead, inside the nappe", 0.7, 0.7 * std::sin(half)},
        {"behind the apex", -0.3, 0.3},
        {"a hair ahead", 1e-13, 1e-13 * std::sin(half)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Point3d p = at(c.h);
        Point3d foot;
        ASSERT_TRUE(SurfaceFoot(cone, p, foot));
        const double dx = foot.x - p.x, dy = foot.y - p.y, dz = foot.z - p.z;
        EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), c.near, 1e-15);
        // On the cone: its direction from the apex makes the half angle with
        // the axis (checked where it stands clear of the apex's rounding).
        const double wx = foot.x - cone.apex.x, wy = foot.y - cone.apex.y,
                     wz = foot.z - cone.apex.z;
        const double len = std::sqrt(wx * wx + wy * wy + wz * wz);
        if (len > 1e-9) EXPECT_NEAR((wx * s + wy * s + wz * s) / len, std::cos(half), 1e-12);
    }
}

}  // namespace
