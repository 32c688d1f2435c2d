// The nearest point of an edge to a point: on a polyline loop that ends
// where it starts without a period (a closed rim drawn as a polyline), a
// point beside the stretch just before the end is nearest there, not at the
// start. A regular 48-gon on the unit circle: a point pushed off the
// polygon along a side's outward normal by h, and by z across its plane, has
// its foot on that side as its nearest point, sqrt(h^2 + z^2) away.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/SurfacePolish.h"
#include "geometry/Polyline3d.h"

namespace {

constexpr int kSides = 48;
constexpr double kPi = 3.14159265358979323846;

Point3d Vertex(int k) {
    const double a = 2 * kPi * (k % kSides) / kSides;
    return {std::cos(a), std::sin(a), 0.0};
}

// How the loop comes back to its start.
enum class Closing {
    kFlagged,   // flagged closed, no repeated vertex
    kRepeated,  // the first vertex repeated
    kRounded,   // the first vertex again, off it by a rounding away from
                // the last side, so the start is the nearer sample
};

Polyline3d Loop(Closing closing) {
    std::vector<Point3d> v;
    for (int k = 0; k < kSides; ++k) v.push_back(Vertex(k));
    if (closing == Closing::kRepeated) v.push_back(v.front());
    if (closing == Closing::kRounded) v.push_back({1.0, 1e-13, 0.0});
    return Polyline3d(v, closing == Closing::kFlagged);
}

struct Case {
    int side;     // the side k runs from vertex k to vertex k + 1
    double at;    // how far along it the foot lies, as a share
    double h, z;  // out along its normal, and across the plane
};

const Case kCases[] = {
    {kSides - 1, 0.5, 0.05, 0.0},  // the last side, before the end
    {kSides - 1, 0.8, 0.02, 0.01}, {kSides - 1, 0.1, 0.05, 0.0},
    {kSides - 2, 0.9, 0.05, 0.0},  {0, 0.3, 0.05, 0.0},  // the first side, after the start
    {kSides / 2, 0.5, 0.05, 0.03},
};

TEST(NearestOnEdgeLoop, FindsTheFootBesideEitherEnd) {
    for (const Closing closing : {Closing::kFlagged, Closing::kRepeated, Closing::kRounded}) {
        const Polyline3d loop = Loop(closing);
        for (const Case& c : kCases) {
            const Point3d a = Vertex(c.side), b = Vertex(c.side + 1);
            const Point3d foot{a.x + c.at * (b.x - a.x), a.y + c.at * (b.y - a.y), 0.0};
            // The side's outward normal is the direction of its middle.
            const double m = 2 * kPi * (c.side + 0.5) / kSides;
            const Point3d q{foot.x + c.h * std::cos(m), foot.y + c.h * std::sin(m), c.z};
            Point3d found;
            vexil::detail::NearestOnEdge(loop, q, found);
            const double d = std::sqrt(DistanceSquared(found, q));
            const double truth = std::hypot(c.h, c.z);
            EXPECT_NEAR(d, truth, 1e-9)
                << "side " << c.side << " at " << c.at << " closing " << int(closing);
            EXPECT_NEAR(std::sqrt(DistanceSquared(found, foot)), 0.0, 1e-6)
                << "side " << c.side << " at " << c.at << " closing " << int(closing);
        }
    }
}

}  // namespace
