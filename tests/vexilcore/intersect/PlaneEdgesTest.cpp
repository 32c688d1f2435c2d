// Where edges cross a plane: codes of crossings and end touches for every
// edge kind the plane handles.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/Angles.h"
#include "geometry/BSplineCurve3d.h"
#include "geometry/Circle3d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/Line3d.h"
#include "geometry/Plane3d.h"
#include "geometry/Polyline3d.h"

using vexil::detail::kPi;

namespace {
// Cuts segments, arcs, an elliptic arc, polylines and a B-spline with the shared plane z = 0 and
// compares the hits with positions worked out by hand. The normal points up, so z > 0 is the
// positive side that the codes refer to. A proper crossing is coded SideBoth, while an edge with
// one end on the plane gets a touch code for the side it runs on. The last test mixes several
// kinds in one call, where the hits come out edge by edge.
const Plane3d kPlane(Vector3d{0, 0, 1}, 0.0);

TEST(PlaneEdges, SegmentCodes) {
    struct Case {
        Point3d p, q;
        bool answer;
        int code;
    } cases[] = {
        {{0, 0, -1}, {0, 0, 1}, true, SideBoth},
        {{0, 0, 0}, {0, 0, 1}, true, SideTouchPositive},
        {{0, 0, 0}, {0, 0, -1}, true, SideTouchNegative},
        {{0, 0, 5e-7}, {1, 0, 0}, true, SideTouchNegative},  // the other end within 1e-6
        {{1, 0, 2}, {0, 0, 0}, true, SideTouchPositive},
        {{0, 0, 0}, {1, 0, 0}, false, 0},  // in the plane: no hit
        {{0, 0, 1}, {1, 0, 2}, false, 0},
    };
    for (const Case& c : cases) {
        std::vector<PlaneEdgeHit> hits;
        EXPECT_EQ(kPlane.IntersectSegment(Segment3d(c.p, c.q), hits), c.answer);
        // The count has to be asserted, not just expected, because hits[0] is read next and a
        // wrong count could mean an empty vector.
        ASSERT_EQ(hits.size(), c.answer ? 1u : 0u);
        if (c.answer) {
            EXPECT_EQ(hits[0].code, c.code);
            EXPECT_NEAR(hits[0].point.z, 0.0, 1e-12);
        }
    }
}

TEST(PlaneEdges, Arcs) {
    const Circle3d vertical(Point3d{0, 0, 0.5}, Vector3d{0, 1, 0}, Vector3d{1, 0, 0}, 1.0);
    std::vector<PlaneEdgeHit> hits;
    // The centre is 0.5 above the plane and the radius is 1, so the crossings are at x = +-sqrt(1
    // - 0.25) = +-0.866. The fabs below leaves their order open.
    CircularArc3d full(vertical, ParamInterval{0.0, 2.0 * kPi});
    EXPECT_TRUE(kPlane.IntersectArc(full, hits));
    ASSERT_EQ(hits.size(), 2u);
    for (const auto& h : hits) {
        EXPECT_EQ(h.code, SideBoth);
        EXPECT_NEAR(h.point.z, 0.0, 1e-12);
        EXPECT_NEAR(std::fabs(h.point.x), std::sqrt(0.75), 1e-12);
    }
    // A full circle tangent to the plane: no hit.
    const Circle3d tangent(Point3d{0, 0, 1}, Vector3d{0, 1, 0}, Vector3d{1, 0, 0}, 1.0);
    CircularArc3d fullTangent(tangent, ParamInterval{0.0, 2.0 * kPi});
    EXPECT_FALSE(kPlane.IntersectArc(fullTangent, hits));
    // An arc starting on the plane and running above it touches from the positive side.
    const Circle3d atOrigin(Point3d{0, 0, 0}, Vector3d{0, -1, 0}, Vector3d{1, 0, 0}, 1.0);
    // With normal (0, -1, 0) and x axis (1, 0, 0) the angle grows towards +z, so the arc runs from
    // (1, 0, 0) on the plane up to (0, 0, 1). The same vector took two hits earlier; a size of 1
    // shows that they do not pile up.
    CircularArc3d upper(atOrigin, ParamInterval{0.0, kPi / 2.0});
    EXPECT_TRUE(kPlane.IntersectArc(upper, hits));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].code, SideTouchPositive);
    // An arc below the plane: untouched output, false.
    const Circle3d below(Point3d{0, 0, -3}, Vector3d{0, 1, 0}, Vector3d{1, 0, 0}, 1.0);
    CircularArc3d low(below, ParamInterval{0.0, kPi});
    // One dummy entry makes the difference visible between a vector left alone and one that was
    // cleared.
    hits.assign(1, PlaneEdgeHit{});
    EXPECT_FALSE(kPlane.IntersectArc(low, hits));
    EXPECT_EQ(hits.size(), 1u);
}

TEST(PlaneEdges, EllipticArcHitsLieOnTheEllipseAndThePlane) {
    Vector3d n{0.3, 0.8, 0.2};
    Normalize(n);
    Vector3d x, y;
    PerpendicularFrame(n, x, y);
    // The unit normal has z = 0.228, so the ellipse's plane climbs at most 0.974 per unit. Even
    // the short semi-axis reaches 1.2 * 0.974 = 1.17 in z, more than the centre's height of 0.4,
    // so there are two crossings whichever x axis PerpendicularFrame picks.
    const Ellipse3d e(Point3d{0.2, -0.1, 0.4}, n, x, 3.0, 1.2);
    EllipticArc3d arc(e, ParamInterval{0.0, 2.0 * kPi});
    std::vector<PlaneEdgeHit> hits;
    EXPECT_TRUE(kPlane.IntersectEllipticArc(arc, hits));
    ASSERT_EQ(hits.size(), 2u);
    for (const auto& h : hits) {
        EXPECT_EQ(h.code, SideBoth);
        EXPECT_NEAR(h.point.z, 0.0, 1e-9);
        double t = 0.0;
        // Taking the hit to its parameter and back checks that it lies on the curve itself, not
        // merely in the ellipse's plane.
        EXPECT_TRUE(e.IsPointOn(h.point, &t));
        Point3d back;
        e.Evaluate(back, t);
        EXPECT_NEAR(std::sqrt(DistanceSquared(back, h.point)), 0.0, 1e-9);
    }
    // A flat ellipse has no hit.
    const Ellipse3d flat(Point3d{0, 0, 0}, n, x, 3.0, 0.0);
    EllipticArc3d flatArc(flat, ParamInterval{0.0, 2.0 * kPi});
    // The vector still holds the two hits from above, so finding it empty shows that this refusal
    // clears the output, unlike IntersectArc with the low arc.
    EXPECT_FALSE(kPlane.IntersectEllipticArc(flatArc, hits));
    EXPECT_TRUE(hits.empty());
}

TEST(PlaneEdges, ClosedPolylineCrossesItsClosingSegment) {
    // A triangle whose closing edge alone crosses z = 0.
    std::vector<Point3d> pts{{0, 0, -1}, {1, 0, -0.5}, {0, 0, 1}};
    const Polyline3d open(pts, false), closed(pts, true);
    std::vector<PlaneEdgeHit> hits;
    // The edge from z = -0.5 to z = 1 crosses a third of the way along, at x = 2/3; the first edge
    // stays below the plane.
    EXPECT_TRUE(kPlane.IntersectPolyline(open, hits));
    EXPECT_EQ(hits.size(), 1u);
    // Closing adds the edge from (0, 0, 1) back to (0, 0, -1), whose hit at x = 0 comes last.
    EXPECT_TRUE(kPlane.IntersectPolyline(closed, hits));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_NEAR(hits[1].point.x, 0.0, 1e-15);
}

TEST(PlaneEdges, IntersectEdgesGathersEveryKind) {
    Segment3d seg(Point3d{0, 0, -1}, Point3d{0, 0, 1});
    const Circle3d vertical(Point3d{5, 0, 0}, Vector3d{0, 1, 0}, Vector3d{1, 0, 0}, 1.0);
    CircularArc3d arc(vertical, ParamInterval{0.0, 2.0 * kPi});
    BSplineEdge3d spline;
    ASSERT_TRUE(spline.curve.Init(2, {{-3, 0, -1}, {-2, 0, 2}, {-1, 0, -1}}, {0, 0, 0, 1, 1, 1}));
    Polyline3d poly(std::vector<Point3d>{{9, 0, -1}, {9, 0, 1}}, false);
    // The vector holds plain pointers to locals, and its order fixes the order of the hits: one
    // from the segment, two from the arc, two from the spline at indices 3 and 4, one from the
    // polyline.
    const std::vector<Edge3d*> edges{&seg, &arc, &spline, &poly};
    std::vector<PlaneEdgeHit> hits;
    EXPECT_TRUE(kPlane.IntersectEdges(edges, hits));
    ASSERT_EQ(hits.size(), 6u);
    EXPECT_NEAR(hits[0].point.x, 0.0, 1e-15);
    // The quadratic z(t) = -1 + 6t - 6t^2 vanishes at t = (3 -+ sqrt 3) / 6.
    for (int i : {3, 4}) {
        EXPECT_EQ(hits[static_cast<size_t>(i)].code, SideBoth);
        EXPECT_NEAR(hits[static_cast<size_t>(i)].point.z, 0.0, 1e-5);  // the search band
    }
    const double t1 = (3.0 - std::sqrt(3.0)) / 6.0;
    // The control points are evenly spaced in x, so x(t) = -3 + 2t; the smaller root t = 0.211
    // gives x = -2.577 and comes first.
    EXPECT_NEAR(hits[3].point.x, -3.0 + 2.0 * t1, 1e-5);
    EXPECT_NEAR(hits[5].point.x, 9.0, 1e-15);
}
}  // namespace
