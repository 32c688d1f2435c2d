// A straight polyline along a ruling of a cylinder face, an elliptic band
// or a cone frustum (all between z = 0 and z = 2; the cone's apex far below
// at z = -8) is inside the face exactly where its z is
// in [0, 2]: the chord from z0 to z1 holds the parameters
// [(0 - z0) / (z1 - z0), (2 - z0) / (z1 - z0)] clamped to [0, 1]. The work
// lists the classification borrows from the thread are taken again by the
// next one, so the table runs twice in a row on one thread, and backwards,
// with the same answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "AnalyticParts.h"
#include "StandingFace.h"
#include "faces/ConeFace.h"
#include "faces/CylinderFace.h"
#include "faces/ExtrudeFace.h"
#include "geometry/Polyline3d.h"

namespace {

using namespace analytic;

constexpr double kHeight = 2.0;
constexpr double kA = 0.8, kB = 0.5;  // the band's ellipse semi-axes
constexpr double kConeBase = 0.8;     // the frustum's radius at z = 0 (1 at z = 2)

struct RulingCase {
    const char* name;
    double angle;   // eccentric angle of the ruling (polar on the cylinder)
    double z0, z1;  // the chord's ends along the ruling
};

const RulingCase kCases[] = {
    {"across both rims", 0.4, -1.0, 3.0},
    {"across both rims, reversed", 2.2, 3.5, -0.5},
    {"from inside over the top rim", 4.0, 1.0, 5.0},
    {"from below into the face", 5.5, -3.0, 1.5},
    {"wholly on the face", 1.0, 0.5, 1.5},
    {"wholly above the face", 3.0, 2.5, 4.0},
};

// The parameters of the chord from z0 to z1 with z in [0, kHeight], or an
// empty interval (lo > hi) when there are none.
ParamInterval Expected(const RulingCase& c) {
    const double a = (0.0 - c.z0) / (c.z1 - c.z0), b = (kHeight - c.z0) / (c.z1 - c.z0);
    return {std::clamp(std::min(a, b), 0.0, 1.0), std::clamp(std::max(a, b), 0.0, 1.0)};
}

// The point of the face's surface on the ruling at the angle, at height z.
using RulingPoint = std::function<Point3d(double angle, double z)>;

// Classifies the chord of each case on the face, in the order given, and
// checks it against the closed form.
void CheckTable(InstSetFace& face, const RulingPoint& at, const std::vector<size_t>& order) {
    for (const size_t k : order) {
        const RulingCase& c = kCases[k];
        SCOPED_TRACE(c.name);
        Polyline3d chord(std::vector<Point3d>{at(c.angle, c.z0), at(c.angle, c.z1)}, false);
        std::vector<ParamInterval> inside;
        face.ClipPolyline(chord, nullptr, inside);
        const ParamInterval want = Expected(c);
        if (!(want.hi - want.lo > 1e-12)) {
            EXPECT_TRUE(inside.empty());
            continue;
        }
        ASSERT_EQ(inside.size(), 1u);
        EXPECT_NEAR(inside[0].lo, want.lo, 1e-9);
        EXPECT_NEAR(inside[0].hi, want.hi, 1e-9);
    }
}

TEST(RulingPolylineClip, RuledFacesAgreeWithTheRimsOnEveryPass) {
    const facetest::StandingFace cylinder(CappedCylinder(1.0, 0.0, kHeight));
    const facetest::StandingFace band(Extruded(EllipseProfile(kA, kB), kHeight, kA));
    const facetest::StandingFace cone(ConeFrustum(kConeBase, 1.0, 0.0, kHeight));
    ASSERT_NE(cylinder.As<CylinderFace>(), nullptr);
    ASSERT_NE(band.As<ExtrudeFace>(), nullptr);
    ASSERT_NE(cone.As<ConeFace>(), nullptr);
    const RulingPoint onCylinder = [](double u, double z) {
        return Point3d{std::cos(u), std::sin(u), z};
    };
    const RulingPoint onBand = [](double u, double z) {
        return Point3d{kA * std::cos(u), kB * std::sin(u), z};
    };
    const RulingPoint onCone = [](double u, double z) {
        const double r = kConeBase + (1.0 - kConeBase) * z / kHeight;
        return Point3d{r * std::cos(u), r * std::sin(u), z};
    };
    std::vector<size_t> forward(std::size(kCases));
    for (size_t k = 0; k < forward.size(); ++k) forward[k] = k;
    const std::vector<size_t> backward(forward.rbegin(), forward.rend());
    const std::vector<size_t>* passes[] = {&forward, &forward, &backward};
    for (const auto* order : passes) {
        CheckTable(*cylinder.get(), onCylinder, *order);
        CheckTable(*band.get(), onBand, *order);
        CheckTable(*cone.get(), onCone, *order);
    }
}

}  // namespace
