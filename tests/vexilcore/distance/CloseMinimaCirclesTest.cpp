// Two circles nearly in one plane, their rims all but meeting from outside:
// along the larger circle the distance to the smaller has two local minima
// closer together than a step of the classes' sampling of a turn, the lower
// one next to zero. Against a dense sampler of each circle measured by the
// other's point distance, whichever circle is passed first.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "DistanceOracle.h"
#include "distance/RoundCurveDist.h"
#include "geometry/Tolerance.h"

namespace {

using namespace oracle;

struct CloseRims {
    const char* name;
    double bigRadius, smallRadius;
    Point3d smallCentre;  // in the big circle's frame (normal z)
    Vector3d smallNormal;
};

// The smaller circle's centre lies just inside the sum of the radii from
// the big one's, its plane turned by a few degrees.
const CloseRims kRows[] = {
    {"apart_a_hair", 21.2524, 9.25077, {3.20348, -30.2344, -0.302071}, {-0.0342, -0.0322, 0.9989}},
    {"turned_about_the_axis", 21.2524, 9.25077, {30.2344, 3.20348, -0.302071}, {0.0322, -0.0342, 0.9989}},
    {"halved", 10.6262, 4.625385, {1.60174, -15.1172, -0.1510355}, {-0.0342, -0.0322, 0.9989}},
};

double Least(CurveCurveDist& d) {
    double least = HUGE_VAL;
    for (double v : d.distances) least = std::min(least, v);
    return least;
}

// The smaller circle turned by phi about the big one's axis.
Point3d Turned(const Point3d& p, double phi) {
    const double c = std::cos(phi), s = std::sin(phi);
    return {c * p.x - s * p.y, s * p.x + c * p.y, p.z};
}

TEST(CloseMinimaCircles, BothOrdersFindTheLowerMinimum) {
    const Tolerance tol{1e-9, 1e-10};
    // Turns across one step of the classes' samples put the two minima at
    // every place between two samples.
    constexpr int kTurns = 24;
    const double step = 2.0 * kPi / 64.0;
    for (const CloseRims& row : kRows)
        for (int k = 0; k < kTurns; ++k) {
            const double phi = step * k / kTurns;
            const Point3d c = Turned(row.smallCentre, phi);
            const Point3d m = Turned({row.smallNormal.x, row.smallNormal.y, row.smallNormal.z}, phi);
            const Circle3d big({0, 0, 0}, {0, 0, 1}, row.bigRadius);
            const Circle3d small(c, Unit(m.x, m.y, m.z), row.smallRadius);
            // The truth from either circle sampled densely.
            const double truth =
                std::min(CurveCurveTruth(big, small), CurveCurveTruth(small, big));
            ASSERT_LT(truth, 1e-3) << row.name << " turned " << phi;
            CircleCircleDist ab(&big, &small, &tol);
            CircleCircleDist ba(&small, &big, &tol);
            ASSERT_TRUE(ab.Compute()) << row.name;
            ASSERT_TRUE(ba.Compute()) << row.name;
            // Within the sampler's precision (its golden sections on curves
            // of size 30) and never below the truth.
            const double slack = 1e-9;
            EXPECT_NEAR(Least(ab), truth, slack) << row.name << " turned " << phi << ", big first";
            EXPECT_NEAR(Least(ba), truth, slack) << row.name << " turned " << phi << ", small first";
            EXPECT_GE(Least(ab), truth - slack) << row.name;
            EXPECT_GE(Least(ba), truth - slack) << row.name;
            // Every entry's points lie at its distance.
            for (CircleCircleDist* d : {&ab, &ba})
                for (size_t i = 0; i < d->distances.size(); ++i) {
                    if (d->closestA[i]->GetKind() != CurvePoint) continue;
                    Point3d p, q;
                    d->closestA[i]->Evaluate(p, 0.0);
                    d->closestB[i]->Evaluate(q, 0.0);
                    EXPECT_NEAR(Dist(p, q), d->distances[i], 1e-12) << row.name;
                }
        }
}

}  // namespace
