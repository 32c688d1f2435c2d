#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "Shapes2d.h"
#include "geometry/Globals.h"
#include "geometry/Polyline2d.h"

namespace {
using namespace shapes2d;

constexpr double kTol = 1e-12;

Polyline2d Make(std::vector<Point2d> pts, bool closed = false) { return Polyline2d(pts, closed); }

void ExpectNear(const Point2d& a, const Point2d& b, double tol = kTol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

TEST(Polyline2d, EvaluateSharesParameterEquallyPerPiece) {
    struct Case {
        bool closed;
        double t;
        Point2d expected;
    } cases[] = {
        {false, 0.0, {0, 0}},   {false, 0.25, {0.5, 0}}, {false, 0.5, {1, 0}},
        {false, 0.75, {1, 0.5}}, {false, 1.0, {1, 1}},    {true, 1.0, {0, 0}},
        {true, 5.0 / 6.0, {0.5, 0.5}}, {true, 1.0 / 6.0, {0.5, 0}}, {false, 5e-10, {0, 0}},
    };
    for (const Case& c : cases) {
        Polyline2d p = Make({{0, 0}, {1, 0}, {1, 1}}, c.closed);
        Point2d out;
        ExpectNear(p.Evaluate(out, c.t), c.expected);
        EXPECT_EQ(p.SegmentCount(), c.closed ? 3 : 2);
    }
}

TEST(Polyline2d, LocateAndTangent) {
    Polyline2d p = Make({{0, 0}, {1, 0}, {1, 1}});
    struct Case {
        Point2d q;
        int where;
    } cases[] = {{{0, 0}, 0}, {{1, 1}, 0}, {{1, 0}, 1}, {{0.5, 0}, 1}, {{2, 0}, -1},
                 {{0.5, 0.5}, -1}, {{1, 0.5}, 1}};
    for (const Case& c : cases) EXPECT_EQ(p.Locate(c.q), c.where) << c.q.x << "," << c.q.y;
    Point2d t;
    ExpectNear(p.TangentAt({1, 0}, t), {0, 1});
    ExpectNear(p.TangentAt({0.9, 0.05}, t), {1, 0});
    ExpectNear(p.TangentAt({1.05, 0.8}, t), {0, 1});
    Polyline2d single = Make({{3, 3}});
    ExpectNear(single.TangentAt({3, 3}, t), {0, 0});
    Polyline2d empty = Make({});
    EXPECT_EQ(empty.Locate({0, 0}), -1);
}

TEST(Polyline2d, BuildSegmentsKeepsDegeneratePieces) {
    Polyline2d one = Make({{1, 1}});
    one.BuildSegments();
    EXPECT_EQ(one.pieces, nullptr);
    Polyline2d p = Make({{0, 0}, {0, 0}, {1, 0}});
    p.id = 7;
    p.BuildSegments();
    ASSERT_NE(p.pieces, nullptr);
    ASSERT_EQ(p.pieces->size(), 2u);
    EXPECT_EQ((*p.pieces)[0].halfLength, 0.0);
    EXPECT_EQ((*p.pieces)[1].halfLength, 0.5);
    EXPECT_EQ((*p.pieces)[1].id, 7);
    Polyline2d closed = Make({{0, 0}, {1, 0}, {1, 1}}, true);
    closed.BuildSegments();
    ASSERT_EQ(closed.pieces->size(), 3u);
    Point2d e;
    ExpectNear((*closed.pieces)[2].EndPoint(e), {0, 0});
}

// Pieces built after other polylines dropped theirs (lists that held more
// pieces, their boxes built) are this polyline's alone: its points, its id,
// boxes from its own ends.
TEST(Polyline2d, PiecesAfterDroppedPolylinesAreOnlyTheirOwn) {
    for (int round = 0; round < 3; ++round) {
        {
            std::vector<Point2d> many;
            for (int i = 0; i < 40; ++i) many.push_back({double(i), double(i % 3) - 5.0});
            Polyline2d gone = Make(many);
            gone.id = 9;
            gone.BuildSegments();
            for (Segment2d& s : *gone.pieces) s.GetBox();
        }
        const std::vector<Point2d> pts{{0.5, 2}, {1.5, 3}, {1.5, 3}, {-2, 4.25}};
        Polyline2d p = Make(pts);
        p.id = round;
        p.BuildSegments();
        ASSERT_EQ(p.pieces->size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            Segment2d& s = (*p.pieces)[i];
            Point2d a, b;
            ExpectNear(s.StartPoint(a), pts[i]);
            ExpectNear(s.EndPoint(b), pts[i + 1]);
            EXPECT_EQ(s.id, round);
            const Box2d& box = *s.GetBox();
            EXPECT_NEAR(box.xmin, std::min(pts[i].x, pts[i + 1].x), kTol);
            EXPECT_NEAR(box.xmax, std::max(pts[i].x, pts[i + 1].x), kTol);
            EXPECT_NEAR(box.ymin, std::min(pts[i].y, pts[i + 1].y), kTol);
            EXPECT_NEAR(box.ymax, std::max(pts[i].y, pts[i + 1].y), kTol);
        }
        EXPECT_EQ((*p.pieces)[1].halfLength, 0.0);
    }
}

TEST(Polyline2d, SimplifyReducesLongOpenPolylinesOnly) {
    auto line = [](int n) {
        std::vector<Point2d> v;
        for (int i = 0; i < n; ++i) v.push_back({10.0 * i / (n - 1), 0.0});
        return v;
    };
    Polyline2d eleven = Make(line(11));
    eleven.Simplify(0.01);
    ASSERT_EQ(eleven.points.size(), 2u);
    ExpectNear(eleven.points[1], {10, 0});
    Polyline2d ten = Make(line(10));
    ten.Simplify(0.01);
    EXPECT_EQ(ten.points.size(), 10u);
    Polyline2d closed = Make(line(11), true);
    closed.Simplify(0.01);
    EXPECT_EQ(closed.points.size(), 11u);
    std::vector<Point2d> loop = line(11);
    loop.back() = loop.front();
    loop[5].y = 3.0;
    Polyline2d ring = Make(loop);
    ring.Simplify(0.01);
    EXPECT_EQ(ring.points.size(), 11u);
    // A wiggle within the tolerance goes.
    std::vector<Point2d> wiggle = line(12);
    wiggle[3].y = 0.001;
    Polyline2d w = Make(wiggle);
    w.Simplify(0.01);
    EXPECT_EQ(w.points.size(), 2u);
    // A corner: the farthest point (5, 0) splits the range, each collinear
    // half collapses to its ends, and the piece from (5, 0) to (6, 1) stays.
    std::vector<Point2d> corner;
    for (int i = 0; i <= 5; ++i) corner.push_back({double(i), 0.0});
    for (int i = 6; i <= 11; ++i) corner.push_back({double(i), double(i - 5)});
    Polyline2d v = Make(corner);
    v.Simplify(0.01);
    ASSERT_EQ(v.points.size(), 4u);
    ExpectNear(v.points[1], {5, 0});
    ExpectNear(v.points[2], {6, 1});
    ExpectNear(v.points[3], {11, 6});
}

TEST(Polyline2d, SimplifyKeepsInnerRangesWithCoincidentEnds) {
    // The farthest point splits off a range (7, 11) that closes on itself.
    std::vector<Point2d> v = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0},
                              {7, 5}, {8, 1}, {8, 2}, {7.5, 3}, {7, 5}, {9, 0}, {10, 0}};
    Polyline2d p = Make(v);
    p.Simplify(0.01);
    // (0, 6) collapses, (7, 11) keeps its five points, (12, 13) stays.
    ASSERT_EQ(p.points.size(), 9u);
    ExpectNear(p.points[1], {6, 0});
    ExpectNear(p.points[2], {7, 5});
    ExpectNear(p.points[6], {7, 5});
}

TEST(Polyline2d, TranslateMovesBoxAndPieces) {
    Polyline2d p = Make({{0, 0}, {2, 0}, {2, 1}});
    p.GetBox();
    p.BuildSegments();
    p.Translate({1, -1});
    const Box2d& b = *p.GetBox();
    EXPECT_EQ(b.xmin, 1);
    EXPECT_EQ(b.ymin, -1);
    EXPECT_EQ(b.xmax, 3);
    EXPECT_EQ(b.ymax, 0);
    Point2d s;
    ExpectNear((*p.pieces)[1].StartPoint(s), {3, -1});
    EXPECT_EQ(p.Locate({3, -0.5}), 1);
    std::unique_ptr<Edge2d> copy = p.Clone();
    EXPECT_EQ(copy->box, nullptr);
}

struct SegmentCase {
    const char* name;
    std::vector<Point2d> poly;
    Point2d a, b;
    std::vector<EdgeHit2d> expected;
};

TEST(Polyline2d, SegmentEdgeCases) {
    const SegmentCase cases[] = {
        {"crossing", {{0, 0}, {2, 0}}, {1, -1}, {1, 1}, {{0.5, 3}}},
        {"segment starts on it, lies left", {{0, 0}, {2, 0}}, {1, 0}, {1, 1}, {{0.5, 17}}},
        {"segment starts on it, lies right", {{0, 0}, {2, 0}}, {1, 0}, {1, -1}, {{0.5, 18}}},
        {"interior vertex", {{0, 0}, {1, 0}, {2, 0}}, {1, -1}, {1, 1}, {{0.5, 17}, {0.5, 18}}},
        {"degenerate second piece", {{0, 0}, {1, 0}, {1, 0}, {3, 0}}, {2, -1}, {2, 1},
         {{2.5 / 3.0, 3}}},
        {"collinear", {{0, 0}, {2, 0}}, {0.5, 0}, {1.5, 0}, {}},
        {"miss", {{0, 0}, {2, 0}}, {3, -1}, {3, 1}, {}},
        // Vertex (1, 0) at the segment's start: the segment points into
        // the sector left of the polyline (between back and forward pieces).
        {"vertex at segment end, inside sector", {{0, 0}, {1, 0}, {1, 1}}, {1, 0}, {0.5, 0.5},
         {{0.5, 17}}},
        {"vertex at segment end, outside sector", {{0, 0}, {1, 0}, {1, 1}}, {1, 0}, {1.5, -0.5},
         {{0.5, 18}}},
    };
    for (const SegmentCase& c : cases) {
        Polyline2d p = Make(c.poly);
        Segment2d s(c.a, c.b);
        std::vector<EdgeHit2d> hits;
        p.IntersectEdge(s, hits);
        ASSERT_EQ(hits.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < hits.size(); ++i) {
            EXPECT_NEAR(hits[i].param, c.expected[i].param, 1e-12) << c.name;
            EXPECT_EQ(hits[i].side, c.expected[i].side) << c.name;
        }
    }
}

TEST(Polyline2d, CollinearPieceFillsOverlaps) {
    Polyline2d p = Make({{0, 0}, {2, 0}, {2, 2}});
    Segment2d s({1, 0}, {3, 0});
    std::vector<EdgeHit2d> hits;
    std::vector<ParamInterval> overlaps;
    p.IntersectEdge(s, hits, &overlaps);
    ASSERT_EQ(overlaps.size(), 1u);
    EXPECT_NEAR(overlaps[0].lo, 0.25, 1e-12);
    EXPECT_NEAR(overlaps[0].hi, 0.5, 1e-12);
}

TEST(Polyline2d, ReversedAfterPiecesWereBuilt) {
    Polyline2d p = Make({{0, 0}, {1, 0}, {3, 0}});
    Segment2d s({2, -1}, {2, 1});
    std::vector<EdgeHit2d> hits;
    p.IntersectEdge(s, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].param, 0.75, 1e-12);
    p.Reverse();
    hits.clear();
    p.IntersectEdge(s, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(hits[0].param, 0.25, 1e-12);
}

// Random polylines against random segments: every hit lies on both and the
// number of crossings matches a plain segment/segment count.
TEST(Polyline2d, RandomSegmentCrossingsMatchDirectCount) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> c(-3.0, 3.0);
    for (int trial = 0; trial < 200; ++trial) {
        std::vector<Point2d> v;
        for (int i = 0; i < 6; ++i) v.push_back({c(rng), c(rng)});
        const bool closed = trial % 2 == 1;
        Polyline2d p(v, closed);
        Segment2d s({c(rng), c(rng)}, {c(rng), c(rng)});
        std::vector<EdgeHit2d> hits;
        p.IntersectEdge(s, hits);
        int expected = 0;
        const size_t J = closed ? v.size() : v.size() - 1;
        Point2d sa, sb;
        s.StartPoint(sa);
        s.EndPoint(sb);
        for (size_t i = 0; i < J; ++i) {
            const Point2d a = v[i], b = v[(i + 1) % v.size()];
            const double d = (b.x - a.x) * (sb.y - sa.y) - (b.y - a.y) * (sb.x - sa.x);
            const double u = ((sa.x - a.x) * (sb.y - sa.y) - (sa.y - a.y) * (sb.x - sa.x)) / d;
            const double w = ((sa.x - a.x) * (b.y - a.y) - (sa.y - a.y) * (b.x - a.x)) / d;
            if (u > 0 && u < 1 && w > 0 && w < 1) ++expected;
        }
        ASSERT_EQ(static_cast<int>(hits.size()), expected) << trial;
        for (const EdgeHit2d& h : hits) {
            EXPECT_EQ(h.side, SideBoth);
            Point2d q;
            p.Evaluate(q, h.param);
            EXPECT_LT(s.SquaredDistance(q), 1e-18);
        }
    }
}

TEST(Polyline2d, ArcEdgeCases) {
    struct Case {
        const char* name;
        std::vector<Point2d> poly;
        double a0, a1;
        std::vector<EdgeHit2d> expected;
    } cases[] = {
        // Unit circle arcs about the origin.
        {"crossing the arc", {{-2, 0.5}, {2, 0.5}}, 0.0, kPi,
         {{0.5 - std::sqrt(0.75) / 4.0, 3}, {0.5 + std::sqrt(0.75) / 4.0, 3}}},
        {"arc starts on the piece, bulges left", {{-2, 0}, {2, 0}}, 0.0, kPi / 2,
         {{0.75, 17}}},
        {"arc starts on the piece, bulges right", {{-2, 0}, {2, 0}}, 3 * kPi / 2, 2 * kPi,
         {{0.75, 18}}},
        // Each piece reports the vertex with its own side: left of the arc's
        // direction (towards the centre of this counter-clockwise arc) 17.
        {"vertex inside the arc, crossing", {{0, 0}, {std::sqrt(0.5), std::sqrt(0.5)}, {2, 2}},
         0.0, kPi / 2, {{0.5, 17}, {0.5, 18}}},
        {"miss", {{-2, 2}, {2, 2}}, 0.0, kPi, {}},
        {"tangent", {{-2, 1}, {2, 1}}, 0.0, kPi, {}},
    };
    for (const auto& c : cases) {
        Polyline2d p = Make(c.poly);
        auto arc = MakeArc({0, 0}, 1.0, c.a0, c.a1);
        std::vector<EdgeHit2d> hits;
        p.IntersectEdge(*arc, hits);
        ASSERT_EQ(hits.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < hits.size(); ++i) {
            EXPECT_NEAR(hits[i].param, c.expected[i].param, 1e-9) << c.name;
            EXPECT_EQ(hits[i].side, c.expected[i].side) << c.name;
        }
    }
}

TEST(Polyline2d, EllipticArcCases) {
    // Ellipse a = 2, b = 1 about the origin.
    // The arc from 0 to pi/2 starts on the piece; its other end (0, 1) lies
    // left of it. The half arc's other end lies on the piece's line: 18.
    Polyline2d across = Make({{-3, 0}, {3, 0}});
    auto quarter = MakeEllipticArc({0, 0}, 2, 1, 0.0, kPi / 2);
    std::vector<EdgeHit2d> hits;
    across.IntersectEdge(*quarter, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].side, 17);
    EXPECT_NEAR(hits[0].param, 5.0 / 6.0, 1e-9);
    auto upper = MakeEllipticArc({0, 0}, 2, 1, 0.0, kPi);
    hits.clear();
    across.IntersectEdge(*upper, hits);
    ASSERT_EQ(hits.size(), 2u);
    for (const EdgeHit2d& h : hits) EXPECT_EQ(h.side, 18);
    Polyline2d vertical = Make({{1, -2}, {1, 2}});
    hits.clear();
    vertical.IntersectEdge(*upper, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].side, 3);
    EXPECT_NEAR(hits[0].param, (2.0 + std::sqrt(0.75)) / 4.0, 1e-9);
}

// A piece along a tangent of an ellipse, moved off it by delta along the
// outward normal: within the tolerance it only grazes the ellipse and
// changes no side (as with circles); three tolerances inside it crosses
// twice, where the line meets the ellipse in closed form. At scales 1e-3,
// 1 and 1e4 with the tolerance 1e-9 of the scale, at several tangent points.
TEST(Polyline2d, EllipticArcGrazedWithinTheToleranceChangesNoSide) {
    for (const double scale : {1e-3, 1.0, 1e4}) {
        const double tol = 1e-9 * scale;
        ActiveToleranceScope scope(tol);
        const double a = 2 * scale, b = scale, phi = 0.3;
        const Point2d centre{0.7 * scale, -0.4 * scale};
        const Point2d ex{std::cos(phi), std::sin(phi)}, ey{-std::sin(phi), std::cos(phi)};
        auto ellipse = MakeEllipticArc(centre, a, b, 0.0, 2 * kPi, phi);
        for (const double theta : {0.0, 0.4, 1.3, kPi / 2, 2.9, 4.4}) {
            // The tangent point, its unit tangent and outward normal.
            const double lx = a * std::cos(theta), ly = b * std::sin(theta);
            const Point2d p{centre.x + lx * ex.x + ly * ey.x, centre.y + lx * ex.y + ly * ey.y};
            const double tx = -a * std::sin(theta), ty = b * std::cos(theta);
            Point2d t{tx * ex.x + ty * ey.x, tx * ex.y + ty * ey.y};
            const double tl = std::hypot(t.x, t.y);
            t = {t.x / tl, t.y / tl};
            const Point2d n{t.y, -t.x};
            const double half = 0.5 * scale;
            for (const double delta : {0.5, 0.0, -0.5, 3.0, -3.0}) {
                SCOPED_TRACE(::testing::Message() << "scale " << scale << " theta " << theta
                                                  << " delta " << delta);
                const Point2d m{p.x + delta * tol * n.x, p.y + delta * tol * n.y};
                Polyline2d piece = Make({{m.x - half * t.x, m.y - half * t.y},
                                         {m.x + half * t.x, m.y + half * t.y}});
                std::vector<EdgeHit2d> hits;
                piece.IntersectEdge(*ellipse, hits);
                if (delta > -1.0) {
                    EXPECT_TRUE(hits.empty());
                    continue;
                }
                // Where m + s t meets the ellipse, in its own axes:
                // (x / a)^2 + (y / b)^2 = 1 is a quadratic in s.
                const Point2d w{m.x - centre.x, m.y - centre.y};
                const double wx = (w.x * ex.x + w.y * ex.y) / a, wy = (w.x * ey.x + w.y * ey.y) / b;
                const double dx = (t.x * ex.x + t.y * ex.y) / a, dy = (t.x * ey.x + t.y * ey.y) / b;
                const double qa = dx * dx + dy * dy, qb = wx * dx + wy * dy;
                const double qc = wx * wx + wy * wy - 1.0;
                const double root = std::sqrt(qb * qb - qa * qc);
                const double s0 = (-qb - root) / qa, s1 = (-qb + root) / qa;
                ASSERT_EQ(2u, hits.size());
                const double h0 = std::min(hits[0].param, hits[1].param);
                const double h1 = std::max(hits[0].param, hits[1].param);
                EXPECT_NEAR((s0 + half) / (2 * half), h0, 1e-7);
                EXPECT_NEAR((s1 + half) / (2 * half), h1, 1e-7);
                for (const EdgeHit2d& h : hits) EXPECT_EQ(3, h.side);
            }
        }
    }
}

// A sampled curve that touches an edge, with the vertices next to the
// touch put on the edge (as a curve refined near a rim is): touching, it
// meets the edge only on one side; lifted off by three tolerances it misses
// it; pushed in by three tolerances it crosses twice, where its pieces meet
// the edge in closed form.
struct TouchCase {
    double scale;
    Point2d offset;
};
const TouchCase kTouchCases[] = {
    {1e-3, {0, 0}}, {1.0, {0, 0}}, {1e4, {0, 0}}, {1.0, {1e6, -1e6}}, {1e4, {-1e6, 1e6}}};
const double kLifts[] = {0.0, 3.0, -3.0};

// The sides of the hits that are crossings, and of the rest.
int CountSide(const std::vector<EdgeHit2d>& hits, int side) {
    return int(std::count_if(hits.begin(), hits.end(),
                             [side](const EdgeHit2d& h) { return h.side == side; }));
}

// The parameter of a point a share f along piece i of j pieces.
double OnPiece(int i, double f, int j) { return (i + f) / j; }

TEST(Polyline2d, CurveTouchingALineAtVerticesPutOnItCrossesOnlyWhenPushedIn) {
    // The loop of a torus resting on a cylinder's rim, unwrapped: two
    // vertices on the rim's line, their neighbours a hair above it.
    {
        ActiveToleranceScope scope(2.21523e-06);
        const double rim = -2272.6729031036643;
        Polyline2d loop = Make({{312.30327844186797, -2272.6728738522643},
                                {312.27974322402542, -2272.6728850545592},
                                {312.25620800505595, -2272.672893565119},
                                {312.23267278526737, -2272.6728993843744},
                                {312.20913756496691, rim},
                                {312.18560234446255, rim},
                                {312.16206712406222, -2272.6729006986789},
                                {312.13853190407423, -2272.6728957570522},
                                {312.11499668480513, -2272.6728881263016}});
        Segment2d line({-2609.2145185899467, rim}, {2609.2145185899467, rim});
        std::vector<EdgeHit2d> hits;
        loop.IntersectEdge(line, hits);
        EXPECT_EQ(0, CountSide(hits, SideBoth));
        EXPECT_EQ(int(hits.size()), CountSide(hits, SideTouchPositive));
    }
    for (const TouchCase& c : kTouchCases) {
        const double tol = 1e-9 * c.scale;
        ActiveToleranceScope scope(tol);
        // y = k x^2 over the line, 50 tolerances up at x = h; the vertices
        // at +-e put on the line.
        const double h = 0.01 * c.scale, e = 0.2 * h, k = 50.0 * tol / (h * h);
        const double xs[] = {-4 * h, -3 * h, -2 * h, -h, -e, e, h, 2 * h, 3 * h, 4 * h};
        for (const double lift : kLifts) {
            SCOPED_TRACE(::testing::Message()
                         << "scale " << c.scale << " offset " << c.offset.x << " lift " << lift);
            std::vector<Point2d> points;
            for (const double x : xs) {
                const double y = std::fabs(x) == e ? 0.0 : k * x * x;
                points.push_back({c.offset.x + x, c.offset.y + y + lift * tol});
            }
            Polyline2d curve = Make(points);
            Segment2d line({c.offset.x - c.scale, c.offset.y}, {c.offset.x + c.scale, c.offset.y});
            std::vector<EdgeHit2d> hits;
            curve.IntersectEdge(line, hits);
            if (lift > 0.0) {
                EXPECT_TRUE(hits.empty());
                continue;
            }
            if (lift == 0.0) {
                // Both from one side (above, or within the side band of the
                // line at the smallest scale): the touch changes no side.
                EXPECT_EQ(0, CountSide(hits, SideBoth));
                if (!hits.empty()) EXPECT_EQ(int(hits.size()), CountSide(hits, hits[0].side));
                continue;
            }
            // Pushed in: the pieces from -h to -e and from e to h rise
            // through the line, linearly from -3 tol to k h^2 - 3 tol.
            ASSERT_EQ(2u, hits.size());
            EXPECT_EQ(2, CountSide(hits, SideBoth));
            const double rise = k * h * h, f = -lift * tol / rise;
            // The vertices' rounding far out, over the rise of a piece.
            const double slack = 4.0 * std::fabs(c.offset.y) * 1.2e-16 / rise / 9.0 + 1e-9;
            const double lo = std::min(hits[0].param, hits[1].param);
            const double hi = std::max(hits[0].param, hits[1].param);
            EXPECT_NEAR(OnPiece(3, 1.0 - f, 9), lo, slack);
            EXPECT_NEAR(OnPiece(5, f, 9), hi, slack);
        }
    }
}

// The same about a circle: a curve touching the arc from outside or from
// inside, at vertices put on it whose chord between them sags inside by
// less than the tolerance; at radii 1e-3, 1 and 1e4, at the origin and
// 1e6 out, at two angles of the touch. Lifted off by three tolerances it
// misses the arc, pushed through by three it crosses twice, where its
// pieces' lines meet the circle in closed form.
TEST(Polyline2d, CurveTouchingAnArcAtVerticesPutOnItCrossesOnlyWhenPushedIn) {
    for (const TouchCase& c : kTouchCases) {
        const double r = c.scale, tol = 1e-9 * r;
        ActiveToleranceScope scope(tol);
        // Heights over the rim k s^2 along the arc, 50 tolerances at s = h;
        // the vertices at +-e are on the rim (their chord sags e^2 / 2r).
        const double h = 1e-4 * r, e = 0.2 * h, k = 50.0 * tol / (h * h);
        const double ss[] = {-4 * h, -3 * h, -2 * h, -h, -e, e, h, 2 * h, 3 * h, 4 * h};
        for (const double theta : {0.3, 2.0}) {
            // Counter-clockwise about the centre: its inside is on the left.
            auto arc = MakeArc(c.offset, r, theta - 1.0, theta + 1.0);
            for (const int outward : {1, -1}) {
                for (const double lift : kLifts) {
                    SCOPED_TRACE(::testing::Message()
                                 << "radius " << r << " offset " << c.offset.x << " angle " << theta
                                 << (outward > 0 ? " outside" : " inside") << " lift " << lift);
                    std::vector<Point2d> points;
                    for (const double s : ss) {
                        const double height = (std::fabs(s) == e ? 0.0 : k * s * s) + lift * tol;
                        const double rho = r + outward * height, a = theta + s / r;
                        points.push_back(
                            {c.offset.x + rho * std::cos(a), c.offset.y + rho * std::sin(a)});
                    }
                    Polyline2d curve = Make(points);
                    std::vector<EdgeHit2d> hits;
                    curve.IntersectEdge(*arc, hits);
                    if (lift > 0.0) {
                        EXPECT_TRUE(hits.empty());
                        continue;
                    }
                    if (lift == 0.0) {
                        // Both pieces at the rim's vertices stay on the
                        // curve's own side.
                        const int side = outward > 0 ? SideTouchNegative : SideTouchPositive;
                        EXPECT_EQ(2u, hits.size());
                        EXPECT_EQ(int(hits.size()), CountSide(hits, side));
                        continue;
                    }
                    // Pushed through: the pieces from -h to -e and from e to
                    // h cross the circle where |a + u (b - a) - centre| = r.
                    const auto crossing = [&](int i) {
                        const Point2d& a = points[size_t(i)];
                        const Point2d& b = points[size_t(i) + 1];
                        const Point2d w{a.x - c.offset.x, a.y - c.offset.y};
                        const Point2d d{b.x - a.x, b.y - a.y};
                        const double qa = d.x * d.x + d.y * d.y, qb = w.x * d.x + w.y * d.y;
                        const double qc = (w.x * w.x + w.y * w.y) - r * r;
                        const double root = std::sqrt(qb * qb - qa * qc);
                        // The root inside the piece: the other lies far
                        // beyond it, past the circle's far side.
                        const double u0 = (-qb - root) / qa, u1 = (-qb + root) / qa;
                        return OnPiece(i, u0 >= 0.0 && u0 <= 1.0 ? u0 : u1, 9);
                    };
                    ASSERT_EQ(2u, hits.size());
                    EXPECT_EQ(2, CountSide(hits, SideBoth));
                    const double rise = k * (h * h - e * e);
                    const double slack = 4.0 * std::fabs(c.offset.y) * 1.2e-16 / rise / 9.0 + 1e-9;
                    const double lo = std::min(hits[0].param, hits[1].param);
                    const double hi = std::max(hits[0].param, hits[1].param);
                    EXPECT_NEAR(crossing(3), lo, slack);
                    EXPECT_NEAR(crossing(5), hi, slack);
                }
            }
        }
    }
}

// A curve through the arc with a vertex put on it: the pieces meeting there
// report it on either side, a crossing; with no vertex there, one crossing
// where the piece meets the circle. Against the arc's chord as well, where
// the chord of a loop's vertices on the circle sags inside by more than the
// tolerance: both its vertices report it inside.
TEST(Polyline2d, CurveThroughAnArcAtAVertexOnItCrossesThere) {
    for (const TouchCase& c : kTouchCases) {
        const double r = c.scale, tol = 1e-9 * r, h = 1e-4 * r, theta = 0.7;
        ActiveToleranceScope scope(tol);
        auto arc = MakeArc(c.offset, r, theta - 1.0, theta + 1.0);
        const auto at = [&](double s, double height) {
            const double rho = r + height, a = theta + s / r;
            return Point2d{c.offset.x + rho * std::cos(a), c.offset.y + rho * std::sin(a)};
        };
        SCOPED_TRACE(::testing::Message() << "radius " << r << " offset " << c.offset.x);
        // From 50 tolerances outside to 50 inside, the middle vertex on the
        // rim (the chords sag h^2 / 8r, 1.25 tolerances): piece 1 ends
        // there, piece 2 starts there.
        Polyline2d through = Make({at(-2 * h, 100 * tol), at(-h, 50 * tol), at(0, 0),
                                   at(h, -50 * tol), at(2 * h, -100 * tol)});
        std::vector<EdgeHit2d> hits;
        through.IntersectEdge(*arc, hits);
        ASSERT_EQ(2u, hits.size());
        for (const EdgeHit2d& hit : hits) EXPECT_NEAR(0.5, hit.param, 1e-12);
        EXPECT_EQ(1, CountSide(hits, SideTouchPositive));
        EXPECT_EQ(1, CountSide(hits, SideTouchNegative));
        // A chord between two vertices on the rim, 2h long: it sags h^2 / 2r,
        // five tolerances, inside; the curve comes from outside and leaves.
        Polyline2d dip = Make({at(-2 * h, 50 * tol), at(-h, 0), at(h, 0), at(2 * h, 50 * tol)});
        hits.clear();
        dip.IntersectEdge(*arc, hits);
        // The outer pieces outside (18), the chord inside (17), at each of
        // its ends.
        ASSERT_EQ(4u, hits.size());
        EXPECT_EQ(2, CountSide(hits, SideTouchPositive));
        EXPECT_EQ(2, CountSide(hits, SideTouchNegative));
        std::vector<double> params;
        for (const EdgeHit2d& hit : hits) params.push_back(hit.param);
        std::sort(params.begin(), params.end());
        for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(i < 2 ? 1.0 / 3 : 2.0 / 3, params[i], 1e-12);
    }
}

// A sampled curve that comes down onto an edge, runs along it over pieces
// put on it, and leaves it, under a tolerance below the side band: the
// vertex before the run lies between the two bands. It leaves the edge on
// the side it came from (a touch) or on the other (a crossing), each told
// by the sign of the distance of the vertex beside the run.
struct RunCase {
    double before, after;  // distances in tolerances from the edge
    Point2d offset;
};
const RunCase kRunCases[] = {
    {1.1, -2.2, {0, 0}},  {1.1, 2.2, {0, 0}},       {-1.1, 2.2, {0, 0}},
    {-1.1, -2.2, {0, 0}}, {1.1, -2.2, {1e6, -1e6}}, {1.1, 2.2, {-1e6, 1e6}},
};

TEST(Polyline2d, CurveRunningAlongALineLeavesItOnTheSideOfItsVertices) {
    // As a cylinder's rim is met far out at a small scale: the tolerance
    // narrower than the side band.
    const double tol = 8.45538e-10, h = 3.6e-6;
    ActiveToleranceScope scope(tol);
    for (const RunCase& c : kRunCases) {
        SCOPED_TRACE(::testing::Message()
                     << "before " << c.before << " after " << c.after << " offset " << c.offset.x);
        const double o = c.offset.y;
        Polyline2d curve = Make({{c.offset.x - 3 * h, o + 5 * c.before * tol},
                                 {c.offset.x - 2 * h, o + c.before * tol},
                                 {c.offset.x - h, o},
                                 {c.offset.x, o},
                                 {c.offset.x + h, o},
                                 {c.offset.x + 2 * h, o + c.after * tol},
                                 {c.offset.x + 3 * h, o + 5 * c.after * tol}});
        Segment2d line({c.offset.x - 1.0, o}, {c.offset.x + 1.0, o});
        std::vector<EdgeHit2d> hits;
        curve.IntersectEdge(line, hits);
        // Where the run starts (vertex 2 of 6 pieces) and ends (vertex 4),
        // each on the side its neighbour off the run lies.
        ASSERT_EQ(2u, hits.size());
        EXPECT_NEAR(2.0 / 6.0, hits[0].param, 1e-12);
        EXPECT_NEAR(4.0 / 6.0, hits[1].param, 1e-12);
        const auto sideOf = [](double d) {
            return d > 0.0 ? SideTouchPositive : SideTouchNegative;
        };
        EXPECT_EQ(sideOf(c.before), hits[0].side);
        EXPECT_EQ(sideOf(c.after), hits[1].side);
    }
}

TEST(Polyline2d, PolylineEdgeAndClosedRewrite) {
    Polyline2d a = Make({{0, 0}, {2, 0}, {2, 2}});
    Polyline2d b = Make({{1, -1}, {1, 1}, {3, 1}});
    std::vector<EdgeHit2d> hits;
    a.IntersectEdge(b, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_NEAR(hits[0].param, 0.25, 1e-12);
    EXPECT_NEAR(hits[1].param, 0.75, 1e-12);
    // A closed square whose start vertex is crossed by the other polyline:
    // after the wrap the hits at 0 read 1.
    Polyline2d square = Make({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true);
    Polyline2d other = Make({{0.5, 0.5}, {0.5, -1}, {2, -1}, {2, 0.5}, {-1, 0.5}, {-1, -0.5},
                             {0.5, -0.5}, {-0.5, 0.5}});
    hits.clear();
    square.IntersectEdge(other, hits);
    ASSERT_FALSE(hits.empty());
    for (const EdgeHit2d& h : hits) {
        EXPECT_GE(h.param, 0.0);
        EXPECT_LE(h.param, 1.0);
    }
    // Open polylines are never rewritten.
    Polyline2d open = Make({{0, 0}, {1, 0}, {1, 1}});
    Polyline2d zigzag = Make({{0.5, -1}, {0.5, 1}, {0.0, -1}, {0, 1}});
    hits.clear();
    open.IntersectEdge(zigzag, hits);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_NEAR(hits[0].param, 0.25, 1e-12);
    EXPECT_NEAR(hits[1].param, 0.125, 1e-12);
    EXPECT_NEAR(hits[2].param, 0.0, 1e-12);
}

TEST(Polyline2d, ClosedRewriteTurnsLaterZeroHitsIntoOne) {
    // The other polyline crosses the square's first side twice, then passes
    // through the start vertex (0, 0), which the first piece reports at 0
    // and the closing piece at 1.
    Polyline2d square = Make({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true);
    Polyline2d other = Make({{0.5, 0.5}, {0.5, -0.5}, {0.5, -0.5}, {0.25, 0.25}, {-1, -1}});
    std::vector<EdgeHit2d> hits;
    square.IntersectEdge(other, hits);
    const double expected[] = {0.125, 1.0 / 12.0, 1.0, 1.0};
    ASSERT_EQ(hits.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(hits[i].param, expected[i], 1e-12) << i;
}
}  // namespace
