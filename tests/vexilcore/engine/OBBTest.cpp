#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <random>

#include "engine/OBB.h"
#include "geometry/Globals.h"

namespace {

struct Box {  // double twin of an OBB for the references below
    Vector3d c, ax[3];
    double h[3];
};

Box Widen(const OBB& b) {
    Box w;
    w.c = {b.center.x, b.center.y, b.center.z};
    for (int i = 0; i < 3; ++i) w.ax[i] = {b.axes[i].x, b.axes[i].y, b.axes[i].z};
    w.h[0] = b.halfExtents.x;
    w.h[1] = b.halfExtents.y;
    w.h[2] = b.halfExtents.z;
    return w;
}

void Corners(const Box& b, Vector3d out[8]) {
    for (int k = 0; k < 8; ++k) {
        const double s0 = (k & 1) ? -1 : 1, s1 = (k & 2) ? -1 : 1, s2 = (k & 4) ? -1 : 1;
        out[k] = {b.c.x + s0 * b.h[0] * b.ax[0].x + s1 * b.h[1] * b.ax[1].x + s2 * b.h[2] * b.ax[2].x,
                  b.c.y + s0 * b.h[0] * b.ax[0].y + s1 * b.h[1] * b.ax[1].y + s2 * b.h[2] * b.ax[2].y,
                  b.c.z + s0 * b.h[0] * b.ax[0].z + s1 * b.h[1] * b.ax[1].z + s2 * b.h[2] * b.ax[2].z};
    }
}

// Largest gap between the corner projections over the 15 candidate axes
// (normalised); positive means separated by that much.
double SeparationGap(const Box& a, const Box& b) {
    Vector3d ca[8], cb[8];
    Corners(a, ca);
    Corners(b, cb);
    Vector3d axes[15];
    int n = 0;
    for (int i = 0; i < 3; ++i) axes[n++] = a.ax[i];
    for (int i = 0; i < 3; ++i) axes[n++] = b.ax[i];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            Vector3d c;
            Cross(a.ax[i], b.ax[j], c);
            if (Normalize(c) > 1e-6) axes[n++] = c;
        }
    double best = -DBL_MAX;
    for (int k = 0; k < n; ++k) {
        double amin = DBL_MAX, amax = -DBL_MAX, bmin = DBL_MAX, bmax = -DBL_MAX;
        for (int p = 0; p < 8; ++p) {
            const double da = Dot(ca[p], axes[k]), db = Dot(cb[p], axes[k]);
            amin = std::min(amin, da);
            amax = std::max(amax, da);
            bmin = std::min(bmin, db);
            bmax = std::max(bmax, db);
        }
        best = std::max(best, std::max(bmin - amax, amin - bmax));
    }
    return best;
}

bool NearParallel(const Box& a, const Box& b) {
    for (const auto& u : a.ax)
        for (const auto& v : b.ax)
            if (std::fabs(Dot(u, v)) > CosAngularTolerance - 3e-8) return true;
    return false;
}

// Exact distance from p to the solid box.
double PointBoxDistance(const Box& b, const Vector3d& p) {
    Vector3d d;
    Subtract(p, b.c, d);
    double sq = 0;
    for (int i = 0; i < 3; ++i) {
        const double t = Dot(d, b.ax[i]);
        const double excess = std::max(0.0, std::fabs(t) - b.h[i]);
        sq += excess * excess;
    }
    return std::sqrt(sq);
}

Vector3d ClosestInBox(const Box& b, const Vector3d& p) {
    Vector3d d, out = b.c;
    Subtract(p, b.c, d);
    for (int i = 0; i < 3; ++i) {
        const double t = std::clamp(Dot(d, b.ax[i]), -b.h[i], b.h[i]);
        out = {out.x + t * b.ax[i].x, out.y + t * b.ax[i].y, out.z + t * b.ax[i].z};
    }
    return out;
}

// Distance between two solid boxes by alternating projections (converges to
// a closest pair for disjoint convex sets).
double BoxBoxDistance(const Box& a, const Box& b) {
    Vector3d x = a.c, y{};
    for (int it = 0; it < 4000; ++it) {
        y = ClosestInBox(b, x);
        x = ClosestInBox(a, y);
    }
    return std::sqrt(DistanceSquared(x, y));
}

class RandomBoxes {
public:
    explicit RandomBoxes(unsigned seed) : rng_(seed) {}
    double U(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
    OBB Make(double spread, double minHalf = 0.05, double maxHalf = 1.5) {
        Vector3d a0{U(-1, 1), U(-1, 1), U(-1, 1)}, t{U(-1, 1), U(-1, 1), U(-1, 1)}, a1, a2;
        Normalize(a0);
        UnitCross(a0, t, a1);
        if (Length(a1) == 0) a1 = UnitY;
        Cross(a0, a1, a2);
        const Vector3d ax[3] = {a0, a1, a2};
        Vector3f v[3];
        for (int i = 0; i < 3; ++i) {
            const double h = U(minHalf, maxHalf);
            v[i] = {float(ax[i].x * h), float(ax[i].y * h), float(ax[i].z * h)};
        }
        OBB box;
        return OBB::FromAxes(box, {float(U(-spread, spread)), float(U(-spread, spread)),
                                   float(U(-spread, spread))},
                             v[0], v[1], v[2]);
    }

private:
    std::mt19937 rng_;
};

OBB AxisBox(float cx, float cy, float cz, float h) {
    OBB b;
    return OBB::FromAxes(b, {cx, cy, cz}, {h, 0, 0}, {0, h, 0}, {0, 0, h});
}

TEST(OBB, ConstructionCases) {
    OBB b;
    OBB::FromAxes(b, {0, 0, 0}, {2, 0, 0}, {0, 0, 0}, {0, 0, 3});
    EXPECT_EQ(b.axes[1].y, 1.0f);
    EXPECT_EQ(b.halfExtents.y, 0.0f);
    EXPECT_EQ(b.halfExtents.x, 2.0f);
    EXPECT_EQ(b.axes[2].z, 1.0f);

    AABB box;
    box.Extend({0, 0, 0});
    box.Extend({2, 2, 2});
    OBB::FromAABB(b, box);
    EXPECT_EQ(b.center.x, 1.0f);
    EXPECT_EQ(b.halfExtents.z, 1.0f + 1e-4f);

    float hi, lo;
    box.ProjectOnAxis({1, -1, 0}, hi, lo);
    EXPECT_EQ(hi, 2.0f);
    EXPECT_EQ(lo, -2.0f);

    Box3d wb;
    OBB::ToBox3d(AxisBox(1, 2, 3, 0.5f), wb);
    EXPECT_EQ(wb.xmin, 0.5);
    EXPECT_EQ(wb.zmax, 3.5);
}

TEST(OBB, OverlapEdgeCases) {
    const OBB a = AxisBox(0, 0, 0, 0.5f);
    EXPECT_TRUE(OBB::Overlaps(a, nullptr, AxisBox(1, 0, 0, 0.5f), nullptr));
    EXPECT_FALSE(OBB::Overlaps(a, nullptr, AxisBox(1.001f, 0, 0, 0.5f), nullptr));
    EXPECT_FALSE(OBB::Overlaps(a, nullptr, AxisBox(0, 0, 0, 5e-7f), nullptr));
    EXPECT_FALSE(OBB::Overlaps(AxisBox(0, 0, 0, 5e-7f), nullptr, AxisBox(0, 0, 0, 5e-7f), nullptr));

    // Rotated by 45 degrees about z: a corner pokes out along x.
    OBB r;
    const float c = std::sqrt(0.5f) * 0.5f;
    OBB::FromAxes(r, {1.2f, 0, 0}, {c, c, 0}, {-c, c, 0}, {0, 0, 0.5f});
    EXPECT_TRUE(OBB::Overlaps(a, nullptr, r, nullptr));  // reaches x = 1.2 - 0.707

    Transform3f move;
    move.t = {5, 0, 0};
    EXPECT_FALSE(OBB::Overlaps(a, nullptr, a, &move));
    EXPECT_TRUE(OBB::Overlaps(a, &move, a, &move));
}

// The separating-axis test against an exact corner-projection reference: no
// false negative ever; a false positive only within the 1e-8 slack or when a
// pair of axes is near-parallel (edge axes skipped).
TEST(OBB, OverlapAgreesWithReference) {
    RandomBoxes gen(5);
    int overlapping = 0, separated = 0;
    for (int i = 0; i < 4000; ++i) {
        const OBB a = gen.Make(1.0), b = gen.Make(2.5);
        const Box wa = Widen(a), wb = Widen(b);
        const double gap = SeparationGap(wa, wb);
        const bool ours = OBB::Overlaps(a, nullptr, b, nullptr);
        if (gap < -1e-6) {
            EXPECT_TRUE(ours) << "missed overlap, case " << i;
            ++overlapping;
        } else if (gap > 1e-6 && !NearParallel(wa, wb)) {
            EXPECT_FALSE(ours) << "false overlap, case " << i << " gap " << gap;
            ++separated;
        }
    }
    EXPECT_GT(overlapping, 500);
    EXPECT_GT(separated, 500);
}

TEST(OBB, NearParallelShortcutOnlyAddsOverlaps) {
    // Two thin boxes whose axes differ by 1e-4 rad, separated only by an edge
    // axis: the shortcut may report overlap; a real overlap is always found.
    RandomBoxes gen(9);
    for (int i = 0; i < 500; ++i) {
        OBB a = gen.Make(0.5);
        OBB b = a;
        // Rotate b by 1e-4 rad about its axis 2.
        const float cs = std::cos(1e-4f), sn = std::sin(1e-4f);
        const Vector3f x = a.axes[0], y = a.axes[1];
        b.axes[0] = {cs * x.x + sn * y.x, cs * x.y + sn * y.y, cs * x.z + sn * y.z};
        b.axes[1] = {-sn * x.x + cs * y.x, -sn * x.y + cs * y.y, -sn * x.z + cs * y.z};
        b.center = {b.center.x + float(gen.U(-2, 2)), b.center.y + float(gen.U(-2, 2)),
                    b.center.z + float(gen.U(-2, 2))};
        if (SeparationGap(Widen(a), Widen(b)) < -1e-6) {
            EXPECT_TRUE(OBB::Overlaps(a, nullptr, b, nullptr));
        }
    }
}

TEST(OBB, ScaledBoxesOverlapAsTheirImages) {
    RandomBoxes gen(21);
    int checked = 0;
    for (int i = 0; i < 1500; ++i) {
        const OBB a = gen.Make(1.0), b = gen.Make(2.0);
        Transform3d td;
        double R[9];
        Vector3d x{gen.U(-1, 1), gen.U(-1, 1), gen.U(-1, 1)}, y, z, tmp{0.3, -0.7, 0.2};
        Normalize(x);
        UnitCross(x, tmp, y);
        Cross(x, y, z);
        MatrixFromAxes(R, x, y, z, true);
        const double s = gen.U(0.2, 4.0);
        td.Set(R, Vector3d{gen.U(-3, 3), gen.U(-3, 3), gen.U(-3, 3)}, s);
        Transform3f t;
        t.SetFrom(td);
        // The images built by hand: centre R (s c) + t, axes R a, extents s h.
        auto image = [&](const OBB& o) {
            Box w = Widen(o);
            Point3d c;
            td.ApplyToPoint(c, w.c);
            w.c = c;
            for (auto& ax : w.ax) {
                const Vector3d v = ax;
                ax = {R[0] * v.x + R[1] * v.y + R[2] * v.z, R[3] * v.x + R[4] * v.y + R[5] * v.z,
                      R[6] * v.x + R[7] * v.y + R[8] * v.z};
            }
            for (double& h : w.h) h *= s;
            return w;
        };
        const Box ia = image(a), ib = image(b);
        const double gap = SeparationGap(ia, ib);
        const bool ours = OBB::Overlaps(a, &t, b, &t);
        if (gap < -1e-4 * s) {
            EXPECT_TRUE(ours) << i;
            ++checked;
        } else if (gap > 1e-4 * s && !NearParallel(ia, ib)) {
            EXPECT_FALSE(ours) << i;
            ++checked;
        }
        OBB moved;
        OBB::Transformed(moved, t, a);
        EXPECT_NEAR(moved.halfExtents.x, a.halfExtents.x * s, 1e-5 * s);
        float len = moved.axes[1].x * moved.axes[1].x + moved.axes[1].y * moved.axes[1].y +
                    moved.axes[1].z * moved.axes[1].z;
        EXPECT_NEAR(len, 1.0f, 1e-5f);
    }
    EXPECT_GT(checked, 1200);
}

TEST(OBB, DistanceHandCases) {
    const OBB a = AxisBox(0, 0, 0, 0.5f);
    float lower = -1, upper = -1;
    OBB::Distance(a, nullptr, AxisBox(3, 0, 0, 0.5f), nullptr, &lower, upper);
    EXPECT_NEAR(lower, 2.0f, 1e-6f);
    EXPECT_NEAR(upper, std::sqrt(18.0f), 1e-5f);

    // Overlapping with a corner inside: lower 0.
    OBB::Distance(a, nullptr, AxisBox(0.8f, 0.8f, 0.8f, 0.5f), nullptr, &lower, upper);
    EXPECT_EQ(lower, 0.0f);

    // A cross of two long bars: no corner of either lies inside the other.
    OBB bar1, bar2;
    OBB::FromAxes(bar1, {0, 0, 0}, {3, 0, 0}, {0, 0.2f, 0}, {0, 0, 0.2f});
    OBB::FromAxes(bar2, {0, 0, 0}, {0, 3, 0}, {-0.2f, 0, 0}, {0, 0, 0.2f});
    OBB::Distance(bar1, nullptr, bar2, nullptr, &lower, upper);
    EXPECT_EQ(lower, 0.0f);
    EXPECT_EQ(upper, std::sqrt(FLT_MAX));

    // Only the upper bound wanted.
    float onlyUpper = 0;
    OBB::Distance(a, nullptr, AxisBox(3, 0, 0, 0.5f), nullptr, nullptr, onlyUpper);
    EXPECT_NEAR(onlyUpper, std::sqrt(18.0f), 1e-5f);
}

// Bounds against the true distance: lower <= true + 1e-3 (corner stop), and
// lower not far below it either; upper >= true.
TEST(OBB, DistanceBoundsTrueDistance) {
    RandomBoxes gen(33);
    int measured = 0;
    for (int i = 0; i < 300; ++i) {
        const OBB a = gen.Make(1.0, 0.1, 1.0), b = gen.Make(3.5, 0.1, 1.0);
        const Box wa = Widen(a), wb = Widen(b);
        if (SeparationGap(wa, wb) <= 1e-3) continue;
        const double truth = BoxBoxDistance(wa, wb);
        float lower = 0, upper = 0;
        OBB::Distance(a, nullptr, b, nullptr, &lower, upper);
        EXPECT_LE(lower, truth + 1e-3 + 1e-4) << i;
        EXPECT_GE(lower, truth - 1e-3) << i;
        EXPECT_GE(upper, truth) << i;
        // Upper bounds every corner-to-corner distance.
        Vector3d ca[8], cb[8];
        Corners(wa, ca);
        Corners(wb, cb);
        for (const auto& p : ca) EXPECT_GE(upper + 1e-4, PointBoxDistance(wb, p));
        ++measured;
    }
    EXPECT_GT(measured, 150);
}

TEST(OBB, MergeEnclosesBothBoxes) {
    RandomBoxes gen(44);
    for (int i = 0; i < 800; ++i) {
        const OBB a = gen.Make(1.0), b = gen.Make(2.0);
        OBB m;
        OBB::Merge(a, m, b);
        const Box wm = Widen(m);
        for (const OBB* src : {&a, &b}) {
            Vector3d c[8];
            Corners(Widen(*src), c);
            for (const auto& p : c) EXPECT_LT(PointBoxDistance(wm, p), 1e-4) << i;
        }
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(Length(wm.ax[k]), 1.0, 1e-5);
    }
}

TEST(OBB, MergeWithContainedBoxKeepsFrame) {
    RandomBoxes gen(3);
    const OBB a = gen.Make(0.0, 1.0, 1.5);
    OBB inner = a;
    inner.halfExtents = {a.halfExtents.x * 0.5f, a.halfExtents.y * 0.5f, a.halfExtents.z * 0.5f};
    OBB m;
    OBB::Merge(a, m, inner);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(m.axes[k].x, a.axes[k].x, 1e-6f);
        EXPECT_NEAR(m.axes[k].z, a.axes[k].z, 1e-6f);
    }
    EXPECT_NEAR(m.halfExtents.x, a.halfExtents.x, 1e-5f);
    EXPECT_NEAR(m.halfExtents.z, a.halfExtents.z, 1e-5f);
    EXPECT_NEAR(m.center.y, a.center.y, 1e-5f);
}

TEST(PlanarHull, AddPointKeepsConvexCounterClockwise) {
    PlanarHull hull({0, 0, 1}, {0, 0, 0});
    hull.Append({0, 0, 0});
    hull.Append({1, 0, 0});
    hull.Append({0, 1, 0});
    hull.AddPoint({0.2f, 0.2f, 0});  // inside: unchanged
    EXPECT_EQ(hull.Count(), 3);
    hull.AddPoint({1, 1, 0});
    ASSERT_EQ(hull.Count(), 4);
    EXPECT_EQ(hull.Vertex(2).x, 1.0f);
    EXPECT_EQ(hull.Vertex(2).y, 1.0f);
    OBB rect;
    EXPECT_TRUE(hull.BoundingRect(rect));
    EXPECT_NEAR(rect.halfExtents.y * rect.halfExtents.z * 4, 1.0f, 1e-5f);  // the unit square
}

TEST(OBB, CornerOrderInFloatAndDouble) {
    OBB b;
    OBB::FromAxes(b, {1, 2, 3}, {1, 0, 0}, {0, 2, 0}, {0, 0, 3});
    Transform3f move;
    move.t = {10, 0, 0};
    Vector3f under[8];
    OBB::CornersUnder(b, under, move);
    Point3d world[8];
    OBB::GetCorners(b, world);
    // Signs along axes 0, 1, 2 per corner, as the corner table lists them.
    const int signs[8][3] = {{1, 1, 1},  {-1, 1, 1},  {-1, -1, 1}, {1, -1, 1},
                             {1, 1, -1}, {-1, 1, -1}, {-1, -1, -1}, {1, -1, -1}};
    for (int k = 0; k < 8; ++k) {
        const double x = 1 + signs[k][0] * 1.0, y = 2 + signs[k][1] * 2.0, z = 3 + signs[k][2] * 3.0;
        EXPECT_EQ(world[k].x, x) << k;
        EXPECT_EQ(world[k].y, y) << k;
        EXPECT_EQ(world[k].z, z) << k;
        EXPECT_EQ(under[k].x, static_cast<float>(x + 10)) << k;
        EXPECT_EQ(under[k].y, static_cast<float>(y)) << k;
        EXPECT_EQ(under[k].z, static_cast<float>(z)) << k;
    }

    // A rotated box: corners are centre + sum of signed half axes.
    RandomBoxes gen(17);
    const OBB r = gen.Make(2.0);
    Point3d rc[8];
    OBB::GetCorners(r, rc);
    Vector3d ref[8];
    Corners(Widen(r), ref);
    const int refIndex[8] = {0, 1, 3, 2, 4, 5, 7, 6};  // the reference counts in binary order
    for (int k = 0; k < 8; ++k) {
        EXPECT_NEAR(rc[k].x, ref[refIndex[k]].x, 1e-5) << k;
        EXPECT_NEAR(rc[k].y, ref[refIndex[k]].y, 1e-5) << k;
        EXPECT_NEAR(rc[k].z, ref[refIndex[k]].z, 1e-5) << k;
    }
}

// Two boxes tilted by 45 degrees whose nearest features are two crossing
// edges: every corner is far from the other box, so only the edge pass finds
// the gap.
TEST(OBB, DistanceFindsEdgeToEdgeGap) {
    const float c = std::sqrt(0.5f) * 0.5f;
    const float lift = std::sqrt(0.5f);  // 0.5 sqrt 2: centre to tilted edge
    const float gap = 0.1f;
    OBB a, b;
    // a turned about x: its top edge runs along x at height lift.
    OBB::FromAxes(a, {0, 0, 0}, {0.5f, 0, 0}, {0, c, c}, {0, -c, c});
    // b turned about y: its bottom edge runs along y at height lift + gap.
    OBB::FromAxes(b, {0, 0, 2 * lift + gap}, {c, 0, c}, {0, 0.5f, 0}, {-c, 0, c});
    float lower = -1, upper = -1;
    OBB::Distance(a, nullptr, b, nullptr, &lower, upper);
    EXPECT_NEAR(lower, gap, 1e-5f);
    // The farthest pair of points of two boxes is a pair of corners.
    Vector3d ca[8], cb[8];
    Corners(Widen(a), ca);
    Corners(Widen(b), cb);
    double farthest = 0;
    for (const auto& p : ca)
        for (const auto& q : cb) farthest = std::max(farthest, std::sqrt(DistanceSquared(p, q)));
    EXPECT_NEAR(upper, farthest, 1e-5);
    // The corners alone put the boxes much farther apart.
    double nearestCorner = DBL_MAX;
    for (const auto& p : ca) nearestCorner = std::min(nearestCorner, PointBoxDistance(Widen(b), p));
    for (const auto& p : cb) nearestCorner = std::min(nearestCorner, PointBoxDistance(Widen(a), p));
    EXPECT_GT(nearestCorner, 0.3);
}

TEST(PlanarHull, CollinearHullHasNoRectangle) {
    PlanarHull hull({0, 0, 1}, {0, 0, 0});
    hull.Append({0, 0, 0});
    hull.Append({1, 0, 0});
    hull.Append({2, 0, 0});
    hull.AddPoint({3, 0, 0});
    OBB rect;
    EXPECT_FALSE(hull.BoundingRect(rect));
}

// Two flat squares in one plane, side by side along a diagonal: every
// projected point falls on one line, so no rectangle has positive area. The
// merge keeps a's axes and still encloses both.
TEST(OBB, MergeOfCoplanarFlatBoxesKeepsFirstFrame) {
    const double turns[] = {0.0, 0.3, 1.1};
    for (double angle : turns) {
        SCOPED_TRACE(angle);
        const float cs = static_cast<float>(std::cos(angle)), sn = static_cast<float>(std::sin(angle));
        const Vector3f x{cs, sn, 0}, y{-sn, cs, 0};
        OBB a, b, m;
        OBB::FromAxes(a, {0, 0, 0}, x, y, {0, 0, 0});
        const Vector3f shift = {3 * (x.x + y.x), 3 * (x.y + y.y), 0};
        OBB::FromAxes(b, shift, x, y, {0, 0, 0});
        OBB::Merge(a, m, b);
        const Box wm = Widen(m);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(Length(wm.ax[i]), 1.0, 1e-6);
            for (int j = i + 1; j < 3; ++j) EXPECT_NEAR(Dot(wm.ax[i], wm.ax[j]), 0.0, 1e-6);
        }
        for (const OBB* src : {&a, &b}) {
            Vector3d c[8];
            Corners(Widen(*src), c);
            for (const auto& p : c) EXPECT_LT(PointBoxDistance(wm, p), 1e-4);
        }
        // a's frame, stretched over both squares: 2.5 along each in-plane axis.
        EXPECT_NEAR(wm.h[0] * wm.h[1], 6.25, 1e-4);
    }
}

}  // namespace
