/*
 * Checks the vector helpers, the global constants and the boxes on small inputs, many of them at
 * the edge of a rule: near-zero lengths, opposite directions, empty boxes and NaN. Degenerate
 * vectors are expected to give zero results, not a division by a tiny length. An empty box must
 * act as the neutral element of a union, whichever side it stands on, and the edge tests at the
 * end rely on that.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "geometry/Box3d.h"
#include "geometry/Globals.h"
#include "geometry/Vector3d.h"

namespace {

constexpr double kPi = 3.141592653589793;

TEST(Vector3d, NormalizeThresholds) {
    Vector3d tiny{1e-10, 0, 0};
    // The return value is the length before scaling. Below the threshold it is 0 and the vector
    // itself is cleared, so a caller can test the result instead of dividing by a tiny length.
    EXPECT_EQ(Normalize(tiny), 0.0);
    EXPECT_EQ(tiny.x, 0.0);

    Vector3d v{3, 4, 0};
    EXPECT_EQ(Normalize(v), 5.0);
    EXPECT_DOUBLE_EQ(v.x, 0.6);
    EXPECT_DOUBLE_EQ(v.y, 0.8);

    Vector3f f{1e-7f, 0, 0};
    EXPECT_EQ(Normalize3f(f), 0.0f);
    EXPECT_EQ(f.x, 0.0f);

    Point2d p{0, -2};
    EXPECT_EQ(Normalize2d(p), 2.0);
    EXPECT_EQ(p.y, -1.0);
}

TEST(Vector3d, CrossAnglesAndParallel) {
    Vector3d out;
    UnitCross(Vector3d{1, 0, 0}, Vector3d{-3, 0, 0}, out);
    EXPECT_EQ(Length(out), 0.0);

    const Vector3d a{1, 0, 0}, b{0, -1, 0};
    // The angle runs counterclockwise as seen from the tip of the given axis and is not returned
    // as a negative value: from +x to -y is three quarters of a turn about +z, but one quarter
    // about -z.
    EXPECT_NEAR(SignedAngleAbout(a, b, UnitZ), 3 * kPi / 2, 1e-15);
    EXPECT_NEAR(SignedAngleAbout(a, b, Vector3d{0, 0, -1}), kPi / 2, 1e-15);
    EXPECT_NEAR(AngleBetween(Vector3d{2, 0, 0}, Vector3d{1, 1, 0}), kPi / 4, 1e-15);

    EXPECT_TRUE(AreParallel(Vector3d{1, 0, 0}, Vector3d{-2, 0, 0}));
    EXPECT_FALSE(AreParallel(Vector3d{0, 0, 0}, Vector3d{1, 0, 0}));
    EXPECT_FALSE(AreParallel(Vector3d{1, 0, 0}, Vector3d{1, 1e-4, 0}));
    EXPECT_TRUE(AreParallel2d(Point2d{0, 3}, Point2d{0, -1}));
    // This vector is about 1.41e-9 long, so comparing its length with 1e-9 would call it non-zero.
    // The expected answer fits a check of the separate components.
    EXPECT_FALSE(IsNonZero(Vector3d{1e-9, -1e-9, 0}));
    EXPECT_TRUE(IsNonZero(Vector3d{0, 0, 2e-9}));
}

TEST(Vector3d, PerpendicularFrameIsRightHandedOrthonormal) {
    Vector3d u, v;
    PerpendicularFrame(UnitZ, u, v);  // |0| >= |0| takes the first branch
    EXPECT_EQ(u.x, -1.0);
    EXPECT_EQ(u.z, 0.0);
    EXPECT_EQ(v.y, -1.0);

    // The directions include some with the larger |x| and some with the larger |y|, so the frame
    // is not tested on one choice of helper axis alone.
    const Vector3d dirs[] = {{1, 2, 3}, {-3, 0.5, 0.1}, {0, 1, 0}, {0.2, -0.9, 0.4}};
    for (Vector3d n : dirs) {
        Normalize(n);
        PerpendicularFrame(n, u, v);
        Vector3d uxv;
        Cross(u, v, uxv);
        EXPECT_NEAR(Dot(u, n), 0.0, 1e-15);
        EXPECT_NEAR(Length(u), 1.0, 1e-15);
        EXPECT_NEAR(Length(v), 1.0, 1e-15);
        EXPECT_NEAR(uxv.x, n.x, 1e-15);
        EXPECT_NEAR(uxv.y, n.y, 1e-15);
        EXPECT_NEAR(uxv.z, n.z, 1e-15);
    }
}

TEST(Vector3d, MatrixFromAxesRowsAndColumns) {
    double m[9];
    MatrixFromAxes(m, Vector3d{1, 2, 3}, Vector3d{4, 5, 6}, Vector3d{7, 8, 9}, true);
    const double cols[9] = {1, 4, 7, 2, 5, 8, 3, 6, 9};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(m[i], cols[i]);
    MatrixFromAxes(m, Vector3d{1, 2, 3}, Vector3d{4, 5, 6}, Vector3d{7, 8, 9}, false);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(m[i], i + 1);
}

TEST(Globals, LoadTimeValues) {
    EXPECT_EQ(LinearTolerance, 1e-9);
    EXPECT_EQ(AngularTolerance, 1e-4);
    EXPECT_EQ(CosAngularTolerance, std::cos(1e-4));
    EXPECT_EQ(Sqrt2, std::sqrt(2.0));
    EXPECT_EQ(AxisDirections[4].y, -1.0);
}

TEST(Box, EmptyRulesExtendAndUnite) {
    Box3d b;
    EXPECT_TRUE(b.IsEmpty());
    b.Extend(Point3d{2, 3, 4});
    EXPECT_EQ(b.xmin, 2);
    EXPECT_EQ(b.zmax, 4);
    b.Extend(Point3d{-1, 5, 4});
    EXPECT_EQ(b.xmin, -1);
    EXPECT_EQ(b.ymax, 5);
    EXPECT_FALSE(b.IsEmpty());

    Box2d a{0, 0, 1, 1};
    a.Unite(Box2d{});
    EXPECT_EQ(a.xmax, 1);
    Box2d e;
    e.Unite(a);
    EXPECT_EQ(e.xmin, 0);
    EXPECT_EQ(e.ymax, 1);
    a.Unite(Box2d{-2, 0.5, 0.5, 3});
    EXPECT_EQ(a.xmin, -2);
    EXPECT_EQ(a.ymax, 3);
    EXPECT_EQ(a.xmax, 1);
    // Ordered comparisons with NaN are false, so a check written only as min > max would take this
    // box for a filled one.
    EXPECT_TRUE((Box2d{0, NAN, 1, 1}).IsEmpty());
}

// Stand-in for the 2D edge family: a cached box handed out by pointer.
struct BoxedEdge {
    Box2d box;
    const Box2d* GetBox() const { return &box; }
};

TEST(Box, OfEdgesUnitesInListOrder) {
    // Filled beforehand so that the test can see the empty list overwrite it with the empty form,
    // minima at 1 and maxima at -1.
    Box2d out{0, 0, 5, 5};
    Box2d::OfEdges(out, std::vector<BoxedEdge*>{});
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_EQ(out.xmin, 1);
    EXPECT_EQ(out.ymin, 1);
    EXPECT_EQ(out.xmax, -1);
    EXPECT_EQ(out.ymax, -1);

    // An empty box among the edges changes nothing; owning pointers work too.
    std::vector<std::unique_ptr<BoxedEdge>> edges;
    edges.push_back(std::make_unique<BoxedEdge>(BoxedEdge{{0, 0, 1, 1}}));
    edges.push_back(std::make_unique<BoxedEdge>(BoxedEdge{{}}));
    edges.push_back(std::make_unique<BoxedEdge>(BoxedEdge{{-2, 0.5, 0, 3}}));
    Box2d::OfEdges(out, edges);
    EXPECT_EQ(out.xmin, -2);
    EXPECT_EQ(out.ymin, 0);
    EXPECT_EQ(out.xmax, 1);
    EXPECT_EQ(out.ymax, 3);

    // A first edge with an empty box: the result starts empty and takes the next.
    BoxedEdge empty{{}}, unit{{0, 0, 1, 1}};
    Box2d::OfEdges(out, std::vector<BoxedEdge*>{&empty, &unit});
    EXPECT_EQ(out.xmin, 0);
    EXPECT_EQ(out.ymax, 1);
}

}  // namespace
