/*
 * Checks a curve that is a single point: it evaluates to that point at any tried parameter but
 * refuses whatever needs a direction or an extent, such as derivatives and edges.
 */
#include <gtest/gtest.h>

#include "CurveTestSupport.h"
#include "geometry/PointCrv3d.h"

namespace {
using namespace curvetest;

TEST(PointCrv3d, TheSamePointForEveryParameter) {
    const Point3d p{1.5, -2, 7};
    const PointCrv3d curve(p);
    for (double t : {-1e300, -3.0, 0.0, 0.5, 42.0}) ExpectPointNear(At(curve, t), p, 0.0);
    ExpectPointNear(curve.Origin(), p, 0.0);
    Point3d q{9, 9, 9};
    Vector3d d1{8, 8, 8}, d2{7, 7, 7};
    // The sentinel values must survive, because a refused call writes none of its outputs.
    EXPECT_FALSE(curve.Derivatives(0.0, &q, &d1, &d2));
    ExpectPointNear(q, Point3d{9, 9, 9}, 0.0);
    ExpectPointNear(d1, Vector3d{8, 8, 8}, 0.0);
    ExpectPointNear(d2, Vector3d{7, 7, 7}, 0.0);
    EXPECT_EQ(curve.ParamOfPoint(p), 0.0);
    // Even the curve's own point is reported as not on it.
    EXPECT_FALSE(curve.IsPointOn(p, nullptr));
    std::vector<std::unique_ptr<Edge3d>> edges;
    curve.MakeEdges({{0, 1}}, edges);
    EXPECT_TRUE(edges.empty());
    const auto copy = curve.Clone();
    ExpectPointNear(At(*copy, 3.0), p, 0.0);
    EXPECT_EQ(curve.Transformed(nullptr), nullptr);
}

}  // namespace
