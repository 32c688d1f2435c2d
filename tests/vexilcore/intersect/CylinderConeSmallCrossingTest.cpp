// Cylinder/cone contacts at a few tolerances: a cylinder resting on a cone
// at a point (its axis in the tangent plane along a generator, turned from
// it) or along a generator (its axis parallel to it), moved off along the
// cone's normal there by a known separation, under a rigid turn. A crossing
// of a few tolerances gives a crossing curve on both surfaces that reaches
// as far as the closed form says; exact touching gives touching curves only;
// a gap of a few tolerances gives nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "QuadricCheck.h"
#include "geometry/Tolerance.h"
#include "intersect/IntsCylinderCone3d.h"

using namespace qcheck;

namespace {

constexpr double kTolerance = 1e-9;
const Tolerance kTol{kTolerance, 1e-10};

// A rotation about (1, 2, 3) by 0.7, so that no axis lies along a
// coordinate axis.
Vector3d Turn(const Vector3d& v) {
    const Vector3d k = Mul(1.0 / std::sqrt(14.0), Vector3d{1, 2, 3});
    const double c = std::cos(0.7), s = std::sin(0.7);
    const Vector3d kv{k.y * v.z - k.z * v.y, k.z * v.x - k.x * v.z, k.x * v.y - k.y * v.x};
    return Add(Add(Mul(c, v), Mul(s, kv)), Mul(Dot(k, v) * (1 - c), k));
}

struct Contact {
    const char* name;
    double halfAngle;  // of the cone, apex at the origin, axis +z
    double radius;     // of the cylinder
    double turn;       // of the cylinder's axis from the generator, in the tangent plane
};

// The generator in the xz plane, the cone's outward normal along it, and
// the contact point at distance 1 from the apex.
struct Frame {
    Vector3d g, n, y{0, 1, 0};
    Point3d contact;
};
Frame FrameOf(const Contact& c) {
    Frame f;
    f.g = {std::sin(c.halfAngle), 0, std::cos(c.halfAngle)};
    f.n = {std::cos(c.halfAngle), 0, -std::sin(c.halfAngle)};
    f.contact = f.g;
    return f;
}

struct Built {
    Cone3d cone;
    Cylinder3d cylinder;
    Frame f;  // before the turn
};
Built Build(const Contact& c, double separation) {
    const Frame f = FrameOf(c);
    const Vector3d d = Add(Mul(std::cos(c.turn), f.g), Mul(std::sin(c.turn), f.y));
    const Point3d o = Add(f.contact, Mul(c.radius + separation, f.n));
    return {Cone3d(Turn(Point3d{0, 0, 0}), Turn(Vector3d{0, 0, 1}), c.halfAngle),
            Cylinder3d(Line3d(Turn(o), Turn(d)), c.radius), f};
}

const Contact kContacts[] = {
    {"point contact", std::atan(0.8), 0.15, 0.3},
    {"point contact, wide cone", 1.0, 0.2, 0.5},
    // Along a generator: the sliver of a shallow crossing runs out along
    // it both ways.
    {"line contact", std::atan(0.8), 0.15, 0.0},
    {"line contact, thin cylinder on a wide cone", 1.0, 0.1, 0.0},
    // A thin cone on a wide cylinder: the rulings that meet the cylinder
    // span an arc far narrower than a step of the sweep round the cone.
    {"point contact, thin cone on a wide cylinder", std::atan(0.3), 2.0, 0.4},
    {"point contact, thin cone on a wide cylinder, steep", std::atan(0.1), 5.0, 1.2},
};

std::string Label(const Contact& c, double m) { return std::string(c.name) + " at " + std::to_string(m); }

TEST(IntsCylinderCone3dSmall, CrossingsOfAFewTolerancesAreFound) {
    for (const Contact& c : kContacts) {
        for (double m : {-3.0, -10.0, -100.0, -1000.0}) {
            const double depth = -m * kTolerance;
            const Built b = Build(c, m * kTolerance);
            IntsCylinderCone3d ints(&b.cylinder, &b.cone, &kTol);
            ints.Compute();
            const std::string what = Label(c, m);
            ExpectOnBoth(ints, Of(b.cylinder), Of(b.cone), kTolerance, what.c_str());
            bool crossing = false;
            double nearest = HUGE_VAL, farthest = 0.0, lowest = HUGE_VAL;
            for (size_t i = 0; i < ints.curves.size(); ++i) {
                if (ints.touching[i]) continue;
                crossing = true;
                for (const Point3d& p : Samples(*ints.curves[i])) {
                    nearest = std::fmin(nearest, Len(Sub(p, Turn(b.f.contact))));
                    const double along = Dot(Sub(p, b.cone.apex), Turn(b.f.g));
                    if (std::fabs(Dot(Sub(p, b.cone.apex), Turn(b.f.y))) < 1e-2) {
                        farthest = std::fmax(farthest, along);
                        lowest = std::fmin(lowest, along);
                    }
                }
            }
            ASSERT_TRUE(crossing) << what;
            if (c.turn != 0.0) {
                // A loop about the contact point: its width is that of the
                // cylinder's and cone's sections there, of the order of
                // sqrt(depth * radius); the curve passes within it.
                EXPECT_LT(nearest, 4.0 * std::sqrt(2.0 * depth * c.radius)) << what;
            } else {
                // Along the generator: the curve runs past 0.5 and 2 from
                // the apex on either side of the line of contact.
                EXPECT_GT(farthest, 2.0) << what;
                EXPECT_LT(lowest, 0.5) << what;
            }
        }
    }
}

TEST(IntsCylinderCone3dSmall, TouchingGivesTouchingCurvesAndGapsNothing) {
    for (const Contact& c : kContacts) {
        {
            const Built b = Build(c, 0.0);
            IntsCylinderCone3d ints(&b.cylinder, &b.cone, &kTol);
            ints.Compute();
            const std::string what = Label(c, 0);
            ASSERT_FALSE(ints.curves.empty()) << what;
            for (size_t i = 0; i < ints.curves.size(); ++i) EXPECT_TRUE(ints.touching[i]) << what;
            ExpectOnBoth(ints, Of(b.cylinder), Of(b.cone), kTolerance, what.c_str());
        }
        for (double m : {3.0, 10.0, 100.0, 1000.0}) {
            const Built b = Build(c, m * kTolerance);
            IntsCylinderCone3d ints(&b.cylinder, &b.cone, &kTol);
            ints.Compute();
            EXPECT_TRUE(ints.curves.empty()) << Label(c, m);
        }
    }
}

}  // namespace
