// Two cones resting on each other at one point, moved off along the common
// normal there by a known separation, under a rigid turn. The nappes are
// convex and the tangent plane at the contact parts them, so a crossing of
// a few tolerances is one small loop about the contact point (its width of
// the order of sqrt(depth * radius), far narrower than a step of the sweep
// round either cone), exact touching gives touching curves only, and a gap
// of a few tolerances gives nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "QuadricCheck.h"
#include "geometry/Tolerance.h"
#include "intersect/IntsConeCone3d.h"

using namespace qcheck;

namespace {

constexpr double kTolerance = 1e-9;
const Tolerance kTol{kTolerance, 1e-10};

// A rotation about (3, -1, 2) by 1.1, so that no axis lies along a
// coordinate axis.
Vector3d Turn(const Vector3d& v) {
    const Vector3d k = Mul(1.0 / std::sqrt(14.0), Vector3d{3, -1, 2});
    const double c = std::cos(1.1), s = std::sin(1.1);
    const Vector3d kv{k.y * v.z - k.z * v.y, k.z * v.x - k.x * v.z, k.x * v.y - k.y * v.x};
    return Add(Add(Mul(c, v), Mul(s, kv)), Mul(Dot(k, v) * (1 - c), k));
}

struct Contact {
    const char* name;
    double halfAngle1;  // apex at the origin, axis +z, contact 1 from the apex
    double halfAngle2;
    double turn;   // of the second cone's generator from the first's, in the tangent plane
    double reach;  // from the second apex to the contact
};

const Contact kContacts[] = {
    {"frustums aslant", std::atan(0.8), std::atan(0.5), 0.3, 1.0},
    {"slender on wide", 0.12, 0.48, 1.0, 2.0},
    {"wide on slender, generators across", 0.48, 0.12, 2.0, 1.5},
    {"thin cones nearly head on", 0.2, 0.3, 2.8, 0.8},
};

struct Built {
    Cone3d first, second;
    Point3d contact;
};

// The first cone's generator g and outward normal n in the xz plane; the
// second cone's generator runs through the contact in the tangent plane
// and its outward normal there is -n.
Built Build(const Contact& c, double separation) {
    const Vector3d g{std::sin(c.halfAngle1), 0, std::cos(c.halfAngle1)};
    const Vector3d n{std::cos(c.halfAngle1), 0, -std::sin(c.halfAngle1)};
    const Vector3d y{0, 1, 0};
    const Vector3d g2 = Add(Mul(std::cos(c.turn), g), Mul(std::sin(c.turn), y));
    const Vector3d axis2 = Add(Mul(std::cos(c.halfAngle2), g2), Mul(std::sin(c.halfAngle2), n));
    const Point3d apex2 = Add(Sub(g, Mul(c.reach, g2)), Mul(separation, n));
    return {Cone3d(Turn(Point3d{0, 0, 0}), Turn(Vector3d{0, 0, 1}), c.halfAngle1),
            Cone3d(Turn(apex2), Turn(axis2), c.halfAngle2), Turn(g)};
}

std::string Label(const Contact& c, double m) { return std::string(c.name) + " at " + std::to_string(m); }

TEST(IntsConeCone3dSmall, CrossingsOfAFewTolerancesAreFound) {
    for (const Contact& c : kContacts) {
        for (double m : {-3.0, -10.0, -100.0, -1000.0}) {
            const double depth = -m * kTolerance;
            const Built b = Build(c, m * kTolerance);
            for (const bool swapped : {false, true}) {
                IntsConeCone3d ints(swapped ? &b.second : &b.first, swapped ? &b.first : &b.second,
                                    &kTol);
                ints.Compute();
                const std::string what = Label(c, m) + (swapped ? ", swapped" : "");
                ExpectOnBoth(ints, Of(b.first), Of(b.second), kTolerance, what.c_str());
                bool crossing = false;
                double farthest = 0.0;
                for (size_t i = 0; i < ints.curves.size(); ++i) {
                    if (ints.touching[i]) continue;
                    crossing = true;
                    for (const Point3d& p : Samples(*ints.curves[i]))
                        farthest = std::fmax(farthest, Len(Sub(p, b.contact)));
                }
                ASSERT_TRUE(crossing) << what;
                // Every point of the loop lies within a few widths of the
                // cones' sections (radii below 1 at the contact).
                EXPECT_LT(farthest, 40.0 * std::sqrt(2.0 * depth)) << what;
            }
        }
    }
}

TEST(IntsConeCone3dSmall, TouchingGivesTouchingCurvesAndGapsNothing) {
    for (const Contact& c : kContacts) {
        for (const bool swapped : {false, true}) {
            const Built b = Build(c, 0.0);
            IntsConeCone3d ints(swapped ? &b.second : &b.first, swapped ? &b.first : &b.second, &kTol);
            ints.Compute();
            const std::string what = Label(c, 0) + (swapped ? ", swapped" : "");
            ASSERT_FALSE(ints.curves.empty()) << what;
            for (size_t i = 0; i < ints.curves.size(); ++i) EXPECT_TRUE(ints.touching[i]) << what;
            ExpectOnBoth(ints, Of(b.first), Of(b.second), kTolerance, what.c_str());
        }
        for (double m : {3.0, 10.0, 100.0, 1000.0}) {
            const Built b = Build(c, m * kTolerance);
            IntsConeCone3d ints(&b.first, &b.second, &kTol);
            ints.Compute();
            EXPECT_TRUE(ints.curves.empty()) << Label(c, m);
        }
    }
}

}  // namespace
