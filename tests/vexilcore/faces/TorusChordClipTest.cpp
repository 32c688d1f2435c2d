// A sampled curve's chord crossing a torus band's rim at a small angle: the
// band keeps the part of the chord on its side of the rim, ended where the
// chord itself crosses the rim.
//
// The band lies between the whole parallels v = -1 and v = 1 of the torus
// R = 3 s, r = s about z through c. The chord runs through the rim point X
// at (u, 1) along cos(beta) t + sin(beta) o (t the parallel's direction, o
// the band's outward conormal there, d/dv, both unit), from X - f L to X + (1 - f) L: it
// leaves the band at X, parameter f, and its other points lie a clear
// distance from the rim, growing as sin(beta) times their distance from X.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>
#include <vector>

#include "FaceRecords.h"
#include "faces/TorusFace.h"
#include "geometry/Polyline3d.h"

namespace {

using namespace facerecords;
constexpr double kTwoPi = 2 * kPi;
constexpr double kTol = 1e-9;  // at s = 1

struct ChordCase {
    const char* name;
    double u, beta, length, f;  // length in sizes of s
};

const ChordCase kCases[] = {
    {"at 15 degrees", 1.0, 0.26, 0.01, 0.3},
    {"at 6 degrees", 2.5, 0.1, 0.01, 0.6},
    {"at 2 degrees, long", 4.0, 0.035, 0.05, 0.5},
    {"at 30 degrees, short", 5.5, 0.52, 0.002, 0.4},
};

class TorusChordClip : public ::testing::Test {
  protected:
    // The band on the torus of size s about c.
    std::unique_ptr<TorusFace> Band(double s, const Vector3d& c) {
        HostFace& h = faces.emplace_back();
        h.kind = 5;
        h.p = c;
        h.q = {0, 0, 1};
        h.a = 3 * s;
        h.b = s;
        Vexil_Face* record = records.Face(h);
        for (const double v : {-1.0, 1.0}) {
            HostEdge& e = edges.emplace_back();
            e.kind = 2;
            e.point = {c.x, c.y, c.z + s * std::sin(v)};
            e.normal = {0, 0, 1};
            e.xAxis = {1, 0, 0};
            e.radius = s * (3 + std::cos(v));
            e.range[0] = 0;
            e.range[1] = kTwoPi;
            records.engine.addEdgeToFace(records.Edge(e), record, v < 0 ? 0 : 1);
        }
        auto face = std::unique_ptr<TorusFace>(
            static_cast<TorusFace*>(InstSetFace::Create(record, nullptr, nullptr)));
        if (face) face->tolerance3d.linear = kTol * s;
        return face;
    }

    Records records;
    std::deque<HostFace> faces;
    std::deque<HostEdge> edges;
};

TEST_F(TorusChordClip, KeepsTheChordUpToWhereItCrossesTheRim) {
    for (const double s : {1e-3, 1.0, 1e4})
        for (const double offset : {0.0, 1e6})
            for (const ChordCase& k : kCases) {
                SCOPED_TRACE(::testing::Message() << k.name << ", s " << s << ", out " << offset);
                const Vector3d c{offset * s, -0.5 * offset * s, 0.25 * offset * s};
                auto band = Band(s, c);
                ASSERT_TRUE(band);
                const double cu = std::cos(k.u), su = std::sin(k.u), cv = std::cos(1.0),
                             sv = std::sin(1.0);
                const Point3d x{c.x + s * (3 + cv) * cu, c.y + s * (3 + cv) * su, c.z + s * sv};
                const Vector3d t{-su, cu, 0}, o{-sv * cu, -sv * su, cv};
                const double cb = std::cos(k.beta), sb = std::sin(k.beta);
                const Vector3d d{cb * t.x + sb * o.x, cb * t.y + sb * o.y, cb * t.z + sb * o.z};
                const double l = k.length * s;
                const auto along = [&](double w) {
                    return Point3d{x.x + w * l * d.x, x.y + w * l * d.y, x.z + w * l * d.z};
                };
                Polyline3d chord(std::vector<Point3d>{along(-k.f), along(1 - k.f)}, false);
                std::vector<ParamInterval> inside;
                band->ClipPolyline(chord, nullptr, inside);
                // The chord's start lies in the band, its end beyond the rim.
                ASSERT_EQ(inside.size(), 1u);
                EXPECT_NEAR(inside[0].lo, 0.0, 1e-12);
                // Ended within the tolerance of the rim, across it.
                EXPECT_LE(std::fabs(inside[0].hi - k.f) * l * sb, 2 * kTol * s);
                // Reversed, the chord enters the band at X.
                Polyline3d back(std::vector<Point3d>{along(1 - k.f), along(-k.f)}, false);
                inside.clear();
                band->ClipPolyline(back, nullptr, inside);
                ASSERT_EQ(inside.size(), 1u);
                EXPECT_LE(std::fabs(inside[0].lo - (1 - k.f)) * l * sb, 2 * kTol * s);
                EXPECT_NEAR(inside[0].hi, 1.0, 1e-12);
            }
}

}  // namespace
