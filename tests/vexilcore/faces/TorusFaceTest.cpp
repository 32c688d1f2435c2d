// Torus faces in their parameter square: pieces of parallels, meridians and
// polylines across the seams, the horn closing, square-piece clipping and
// the face operations, checked against values worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <vector>

#include "FaceRecords.h"
#include "engine/Vexil_Face.h"
#include "faces/SquarePieces.h"
#include "faces/TorusFace.h"
#include "geometry/Circle3d.h"
#include "geometry/Line2d.h"
#include "geometry/Line3d.h"
#include "geometry/Polyline2d.h"
#include "geometry/Polyline3d.h"

namespace {

using namespace facerecords;
constexpr double kTwoPi = 2 * kPi;
constexpr double kStep = 1e-7;

class TorusFaces : public ::testing::Test {
protected:
    std::unique_ptr<TorusFace> Face(double R = 3, double r = 1) {
        HostFace& h = faces.emplace_back();
        h.kind = 5;
        h.p = {0, 0, 0};
        h.q = {0, 0, 1};
        h.a = R;
        h.b = r;
        return std::unique_ptr<TorusFace>(
            static_cast<TorusFace*>(InstSetFace::Create(records.Face(h), nullptr, nullptr)));
    }
    // The parallel through (u, v), starting there, running with the axis.
    static CircularArc3d Parallel(const Torus3d& t, double u, double v, double span) {
        Point3d p;
        t.Evaluate(u, v, p);
        Vector3d x{p.x, p.y, 0};
        const double rho = std::sqrt(x.x * x.x + x.y * x.y);
        x = {x.x / rho, x.y / rho, 0};
        return CircularArc3d(Circle3d({0, 0, p.z}, {0, 0, 1}, x, rho), {0.0, span});
    }
    // The parallel at v of the torus R = 3, r = 1 about z, from u = 0 to end,
    // bounding the record with the sense.
    void AddParallel(Vexil_Face* record, double v, double end, int sense) {
        HostEdge& e = edges.emplace_back();
        e.kind = 2;
        e.point = {0, 0, std::sin(v)};
        e.normal = {0, 0, 1};
        e.xAxis = {1, 0, 0};
        e.radius = 3 + std::cos(v);
        e.range[0] = 0;
        e.range[1] = end;
        records.engine.addEdgeToFace(records.Edge(e), record, sense);
    }
    static std::vector<Point2d> Points(const Edge2d& e) {
        if (e.GetKind() == CurvePolyline) return static_cast<const Polyline2d&>(e).points;
        Point2d a, b;
        e.StartPoint(a);
        e.EndPoint(b);
        return {a, b};
    }

    Records records;
    std::deque<HostFace> faces;
    std::deque<HostEdge> edges;
};

void ExpectPoints(const std::vector<Point2d>& want, const std::vector<Point2d>& got) {
    ASSERT_EQ(want.size(), got.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(want[i].x, got[i].x, 1e-9) << i;
        EXPECT_NEAR(want[i].y, got[i].y, 1e-9) << i;
    }
}

TEST_F(TorusFaces, ParallelsInTheSquare) {
    auto face = Face();
    const Torus3d& t = face->torus;
    struct Case {
        const char* name;
        double u, v, span;
        int sense;
        std::vector<std::vector<Point2d>> pieces;
    } cases[] = {
        {"full, no sense", 0.5, 1.0, kTwoPi, -1, {{{0, 1.0}, {kTwoPi, 1.0}}}},
        {"full, sense", 0.5, 1.0, kTwoPi, 0, {{{-kStep, 1.0}, {kTwoPi + kStep, 1.0}}}},
        {"across u = 0", 6.0, 1.0, 1.0, -1, {{{6, 1.0}, {kTwoPi, 1.0}}, {{0, 1.0}, {7 - kTwoPi, 1.0}}}},
        {"starting on the side", kTwoPi - 1e-8, 1.0, 1.0, -1, {{{0, 1.0}, {1 - 1e-8, 1.0}}}},
        {"on the seam v = 0, sense 0", 1.0, 1e-8, 0.5, 0, {{{1, 0}, {1.5, 0}}}},
        {"on the seam v = 0, sense 1", 1.0, 1e-8, 0.5, 1, {{{1, kTwoPi}, {1.5, kTwoPi}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CircularArc3d arc = Parallel(t, c.u, c.v, c.span);
        std::vector<std::unique_ptr<Edge2d>> out;
        face->MapEdgeToSquare(arc, c.sense, out, &face->tolerance3d);
        ASSERT_EQ(c.pieces.size(), out.size());
        for (size_t k = 0; k < out.size(); ++k) ExpectPoints(c.pieces[k], Points(*out[k]));
    }
    // Against the axis the full parallel runs backwards.
    CircularArc3d back = Parallel(t, 0.5, 1.0, kTwoPi);
    back.circle.normal = {0, 0, -1};
    std::vector<std::unique_ptr<Edge2d>> out;
    face->MapEdgeToSquare(back, 0, out, &face->tolerance3d);
    ASSERT_EQ(1u, out.size());
    // Sense 0 against the axis puts a seam value at 2 pi; here v is 1.
    ExpectPoints({{kTwoPi + kStep, 1.0}, {-kStep, 1.0}}, Points(*out[0]));
}

TEST_F(TorusFaces, PolylinesAcrossTheSeams) {
    auto face = Face();
    const Torus3d& t = face->torus;
    const auto at = [&](double u, double v) {
        Point3d p;
        t.Evaluate(u, v, p);
        return p;
    };
    struct Case {
        const char* name;
        std::vector<Point2d> uv;
        std::vector<std::vector<Point2d>> pieces;
    } cases[] = {
        {"u from 6.1 to 0.2", {{6.1, 1}, {0.2, 1}},
         {{{6.1, 1}, {0.2 + kTwoPi, 1}}, {{6.1 - kTwoPi, 1}, {0.2, 1}}}},
        {"u from 0 to 6.2", {{0, 1}, {6.2, 1}},
         {{{0, 1}, {6.2 - kTwoPi, 1}}, {{kTwoPi + kStep, 1}, {6.2, 1}}}},
        {"v from 0.3 to 6.0", {{2, 0.3}, {2, 6.0}},
         {{{2, 0.3}, {2, 6.0 - kTwoPi}}, {{2, 0.3 + kTwoPi}, {2, 6.0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Point3d> v;
        for (const Point2d& q : c.uv) v.push_back(at(q.x, q.y));
        Polyline3d poly(v, false);
        std::vector<std::unique_ptr<Edge2d>> out;
        face->MapEdgeToSquare(poly, -1, out, &face->tolerance3d);
        ASSERT_EQ(c.pieces.size(), out.size());
        for (size_t k = 0; k < out.size(); ++k) ExpectPoints(c.pieces[k], Points(*out[k]));
    }
}

TEST_F(TorusFaces, AHornTorusClosesAlongItsCentreLine) {
    auto horn = Face(1, 1);
    struct Case {
        const char* name;
        Point2d a0, a1, b0, b1;  // the two boundary pieces
        std::vector<std::vector<Point2d>> closing;
        int id;
    } cases[] = {
        {"one piece", {1, 4.5}, {1, kPi}, {3, kPi}, {3, 4.5}, {{{1, kPi}, {3, kPi}}}, 1},
        {"over the seam", {1, 0.5}, {1, kPi}, {3, kPi}, {3, 0.5},
         {{{1, kPi}, {-kStep, kPi}}, {{kTwoPi + kStep, kPi}, {3, kPi}}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<Edge2d>> list;
        list.push_back(std::make_unique<Segment2d>(c.a0, c.a1));
        list.push_back(std::make_unique<Segment2d>(c.b0, c.b1));
        for (auto& e : list) e->id = 0;
        horn->CloseHornSeam(list);
        ASSERT_EQ(2 + c.closing.size(), list.size());
        for (size_t k = 0; k < c.closing.size(); ++k) {
            ExpectPoints(c.closing[k], Points(*list[2 + k]));
            EXPECT_EQ(c.id, list[2 + k]->id);
        }
    }
    // A ring torus never closes.
    auto ring = Face();
    std::vector<std::unique_ptr<Edge2d>> list;
    list.push_back(std::make_unique<Segment2d>(Point2d{1, 4.5}, Point2d{1, kPi}));
    list.push_back(std::make_unique<Segment2d>(Point2d{3, kPi}, Point2d{3, 4.5}));
    ring->CloseHornSeam(list);
    EXPECT_EQ(2u, list.size());
}

// The rectangle u in [0.417, 1], v in [0.5, 1.5] as a sided boundary.
struct Rectangle {
    static constexpr double u0 = 0.417, u1 = 1.0;
    Rectangle() {
        const Point2d c[4] = {{u0, 0.5}, {u1, 0.5}, {u1, 1.5}, {u0, 1.5}};
        for (int k = 0; k < 4; ++k) {
            sides.push_back(std::make_unique<Segment2d>(c[k], c[(k + 1) % 4]));
            sides.back()->id = 0;
            region.push_back(sides.back().get());
        }
    }
    std::vector<std::unique_ptr<Edge2d>> sides;
    std::vector<Edge2d*> region;
};

// One polyline clipped to the rectangle: its inside stretches are these.
void ExpectClippedTo(const std::vector<Point2d>& points, const std::vector<ParamInterval>& inside) {
    std::vector<std::unique_ptr<Edge2d>> pieces;
    pieces.push_back(std::make_unique<Polyline2d>(points, false));
    const Rectangle rect;
    std::vector<ParamInterval> out;
    ClipSquarePieces(pieces, rect.region, out);
    ASSERT_EQ(inside.size(), out.size());
    for (size_t k = 0; k < out.size(); ++k) {
        EXPECT_NEAR(inside[k].lo, out[k].lo, 1e-9);
        EXPECT_NEAR(inside[k].hi, out[k].hi, 1e-9);
    }
}

TEST(SquarePieces, ParametersRunOverTheWholePolyline) {
    // Seven points along v = 1 from u = 4 in steps of 0.6, cut at u = 2 pi
    // into pieces of 5 and 4 points: S = 6 segments. The rectangle is
    // entered at u = 0.417 + 2 pi and left at u = 1 + 2 pi of the unwrapped
    // run, that is at (u - 4) / 3.6.
    std::vector<std::unique_ptr<Edge2d>> pieces;
    pieces.push_back(std::make_unique<Polyline2d>(
        std::vector<Point2d>{{4, 1}, {4.6, 1}, {5.2, 1}, {5.8, 1}, {6.4, 1}}, false));
    pieces.push_back(std::make_unique<Polyline2d>(
        std::vector<Point2d>{{5.8 - kTwoPi, 1}, {6.4 - kTwoPi, 1}, {7.0 - kTwoPi, 1},
                             {7.6 - kTwoPi, 1}},
        false));
    const Rectangle rect;
    std::vector<ParamInterval> out;
    ClipSquarePieces(pieces, rect.region, out);
    ASSERT_EQ(1u, out.size());
    EXPECT_NEAR((Rectangle::u0 + kTwoPi - 4) / 3.6, out[0].lo, 1e-9);
    EXPECT_NEAR((Rectangle::u1 + kTwoPi - 4) / 3.6, out[0].hi, 1e-9);
}

// A run along v = 1 from u = a to u = b (one piece) keeps the stretch
// inside the rectangle whichever end of it lies inside.
TEST(SquarePieces, EndsInsideOpenOrCloseTheStretch) {
    struct Run {
        double a, b;
        std::vector<ParamInterval> inside;  // in the run's [0, 1]
    } const runs[] = {
        {0.2, 0.8, {{(0.417 - 0.2) / 0.6, 1.0}}},  // starts outside, ends inside
        {0.8, 1.4, {{0.0, 0.2 / 0.6}}},            // starts inside, leaves
        {0.5, 0.9, {{0.0, 1.0}}},                  // wholly inside
        {0.1, 1.3, {{(0.417 - 0.1) / 1.2, 0.9 / 1.2}}},
        {1.1, 1.9, {}},
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(r.a);
        ExpectClippedTo({{r.a, 1}, {0.5 * (r.a + r.b), 1}, {r.b, 1}}, r.inside);
    }
}

// A loop through a corner of the rectangle, starting and ending there: the
// stretch after the start is inside or out by where it runs, not by the
// side of the first edge its start lies on. The segments share the
// parameter evenly, so a crossing at a fraction f of segment k lies at
// (k + f) / segments.
TEST(SquarePieces, ALoopThroughACornerStartsWhereItRuns) {
    struct Loop {
        const char* name;
        std::vector<Point2d> points;
        std::vector<ParamInterval> inside;
    };
    const double u0 = Rectangle::u0;
    const Loop loops[] = {
        // Out to the left, in across the left side halfway along segment 1,
        // out across the bottom two thirds along segment 3, back from below.
        {"out first",
         {{u0, 0.5}, {u0 - 0.1, 0.7}, {u0 + 0.1, 0.9}, {0.8, 0.9}, {0.8, 0.3}, {u0, 0.5}},
         {{1.5 / 5, (3 + 2.0 / 3) / 5}}},
        // In first, out across the bottom halfway along segment 1, back from
        // the left.
        {"in first",
         {{u0, 0.5}, {0.6, 0.7}, {0.6, 0.3}, {u0 - 0.1, 0.4}, {u0, 0.5}},
         {{0.0, 1.5 / 4}}},
    };
    for (const Loop& loop : loops) {
        SCOPED_TRACE(loop.name);
        ExpectClippedTo(loop.points, loop.inside);
    }
}

// A step of a polyline across both seams at once passes a third copy of
// the square between its two seam points (it leaves through one side before
// it reaches the other). A rectangle placed where that stretch runs is
// crossed there; the expected stretch is the step clipped by slabs against
// the rectangle's copies shifted by whole periods.
TEST(SquarePieces, AStepAcrossBothSeamsKeepsTheCornerItPasses) {
    struct Step {
        const char* name;
        Point2d from, to;    // to unwrapped, beyond both seams
        double u0, u1, v0, v1;  // the rectangle, in the square
    } const steps[] = {
        {"v seam first", {6.0, 6.1}, {6.583, 6.783}, 6.2, 6.26, 0.02, 0.2},
        {"u seam first", {6.1, 6.0}, {6.783, 6.583}, 0.02, 0.2, 6.2, 6.26},
        {"back across both", {0.3, 0.5}, {6.0 - kTwoPi, 6.1 - kTwoPi}, 6.2, 6.26, 0.02, 0.2},
        {"up in u, down in v", {6.0, 0.2}, {6.583, -0.483}, 6.2, 6.26, 6.2, 6.28},
        {"down in u, up in v", {0.2, 6.0}, {-0.483, 6.583}, 6.2, 6.28, 6.2, 6.26},
    };
    const auto wrap = [](double x) { return x - kTwoPi * std::floor(x / kTwoPi); };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.name);
        const Point2d c[4] = {{st.u0, st.v0}, {st.u1, st.v0}, {st.u1, st.v1}, {st.u0, st.v1}};
        std::vector<std::unique_ptr<Edge2d>> sides;
        std::vector<Edge2d*> region;
        for (int k = 0; k < 4; ++k) {
            sides.push_back(std::make_unique<Segment2d>(c[k], c[(k + 1) % 4]));
            sides.back()->id = 0;
            region.push_back(sides.back().get());
        }
        // Where the unwrapped step lies in some copy of the rectangle.
        const double du = st.to.x - st.from.x, dv = st.to.y - st.from.y;
        std::vector<ParamInterval> want;
        for (int i = -1; i <= 1; ++i)
            for (int j = -1; j <= 1; ++j) {
                const double su = i * kTwoPi, sv = j * kTwoPi;
                const double a0 = (st.u0 + su - st.from.x) / du, a1 = (st.u1 + su - st.from.x) / du;
                const double b0 = (st.v0 + sv - st.from.y) / dv, b1 = (st.v1 + sv - st.from.y) / dv;
                const double lo = std::max({0.0, std::min(a0, a1), std::min(b0, b1)});
                const double hi = std::min({1.0, std::max(a0, a1), std::max(b0, b1)});
                if (lo < hi) want.push_back({lo, hi});
            }
        ASSERT_EQ(1u, want.size());
        const std::vector<Point3d> points{{wrap(st.from.x), wrap(st.from.y), 0},
                                          {wrap(st.to.x), wrap(st.to.y), 0}};
        std::vector<std::unique_ptr<Edge2d>> pieces;
        vexil::detail::SquarePolylinePieces(
            points, [](const Point3d& p) { return Point2d{p.x, p.y}; }, 1e-9, pieces);
        std::vector<ParamInterval> out;
        ClipSquarePieces(pieces, region, out);
        ASSERT_EQ(1u, out.size());
        EXPECT_NEAR(want[0].lo, out[0].lo, 1e-9);
        EXPECT_NEAR(want[0].hi, out[0].hi, 1e-9);
    }
}

// The band of the torus R = 3, r = 1 between its parallels v = -1 and v = 1
// (the outer side): both run with the axis, the lower one with the region
// on its left. A negative R turns the square over in v (the outer equator
// at v = pi, v growing downwards); reading every sense inverted keeps the
// same record bounding the same band.
TEST_F(TorusFaces, ABandAndItsComplementAgreeWithADenseSampler) {
    for (const double R : {3.0, -3.0}) {
        SCOPED_TRACE(R);
        HostFace& h = faces.emplace_back();
        h.kind = 5;
        h.q = {0, 0, 1};
        h.a = R;
        h.b = 1;
        Vexil_Face* record = records.Face(h);
        for (const double v : {-1.0, 1.0}) AddParallel(record, v, kTwoPi, v < 0 ? 0 : 1);
        std::unique_ptr<TorusFace> face(
            static_cast<TorusFace*>(InstSetFace::Create(record, nullptr, nullptr)));
        ASSERT_TRUE(face);
        int checked = 0;
        for (int i = 0; i < 60; ++i)
            for (int j = 0; j < 60; ++j) {
                const double u = kTwoPi * (i + 0.3) / 60, v = kTwoPi * (j + 0.7) / 60;
                // v from the outward radial direction towards +z.
                const double rho = 3 + std::cos(v);
                const Point3d p{rho * std::cos(u), rho * std::sin(u), std::sin(v)};
                const double w = v > kPi ? v - kTwoPi : v;  // in (-pi, pi]
                if (std::fabs(std::fabs(w) - 1.0) < 1e-3) continue;
                const bool band = std::fabs(w) < 1.0;
                ++checked;
                ASSERT_EQ(band, face->ContainsPoint(p)) << u << " " << v;
            }
        EXPECT_GT(checked, 3500);
        // A coaxial circle on the outer equator lies in the band.
        std::vector<ParamInterval> out;
        face->CoaxialCircleIntervals(Circle3d({0, 0, 0}, {0, 0, 1}, 4.0), out);
        double covered = 0;
        for (const ParamInterval& i : out) {
            EXPECT_GE(i.lo, -1e-9);
            EXPECT_LE(i.hi, kTwoPi + 1e-9);
            covered += i.hi - i.lo;
        }
        EXPECT_NEAR(kTwoPi, covered, 1e-9);
    }
}

TEST_F(TorusFaces, AFaceWithoutEdgesIsTheWholeTorus) {
    auto face = Face();
    Point3d p;
    face->torus.Evaluate(2.0, 4.0, p);
    EXPECT_TRUE(face->ContainsPoint(p));
    Polyline3d poly(std::vector<Point3d>{p, {4, 0, 0}}, false);
    std::vector<ParamInterval> out;
    face->ClipPolyline(poly, nullptr, out);
    ASSERT_EQ(1u, out.size());
    EXPECT_EQ(1.0, out[0].hi);
    out.clear();
    face->CoaxialCircleIntervals(Circle3d({0, 0, 0}, {0, 0, 1}, 4.0), out);
    ASSERT_EQ(1u, out.size());
    EXPECT_EQ(kTwoPi, out[0].hi);
    // Along x through the ring: 4 crossings at x = -4, -2, 2, 4.
    std::vector<AxisRayHit> hits;
    EXPECT_TRUE(face->CastAxisRay({-10, 0, 0}, 0, hits));
    ASSERT_EQ(4u, hits.size());
    for (const AxisRayHit& h : hits) EXPECT_EQ(nullptr, h.edge);
    // Through the hole along the axis: none.
    hits.clear();
    EXPECT_FALSE(face->CastAxisRay({0, 0, -10}, 2, hits));
}

TEST_F(TorusFaces, CoincidenceAndCurveImages) {
    auto face = Face();
    HostFace& h = faces.emplace_back();
    h.kind = 5;
    h.q = {0, 0, -1};
    h.a = 3 + 5e-7;
    h.b = 1;
    std::unique_ptr<InstSetFace> same(InstSetFace::Create(records.Face(h), nullptr, nullptr));
    bool flag = false;
    EXPECT_TRUE(face->IsCoincident(same.get(), &flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(face->IsCoincident(same.get(), nullptr));
    h.a = 3 + 2e-6;
    std::unique_ptr<InstSetFace> other(InstSetFace::Create(records.Face(h), nullptr, nullptr));
    EXPECT_FALSE(face->IsCoincident(other.get(), &flag));

    double scale = 0, offset = 1;
    auto line = face->MapCurveTo2d(Circle3d({0, 0, 1}, {0, 0, 1}, 3.0), false, nullptr, nullptr,
                                   scale, offset);
    ASSERT_TRUE(line);
    EXPECT_EQ(1.0, static_cast<Line2d&>(*line).direction.x);
    EXPECT_NEAR(kPi / 2, static_cast<Line2d&>(*line).origin.y, 1e-12);
    EXPECT_EQ(1.0, scale);
    EXPECT_EQ(0.0, offset);
    // The meridian circle in the x-z plane about (3, 0, 0).
    line = face->MapCurveTo2d(Circle3d({3, 0, 0}, {0, 1, 0}, 1.0), false, nullptr, nullptr, scale,
                              offset);
    ASSERT_TRUE(line);
    EXPECT_EQ(0.0, static_cast<Line2d&>(*line).direction.x);
    EXPECT_EQ(1.0, std::fabs(static_cast<Line2d&>(*line).direction.y));
    // Any other kind has no straight image.
    EXPECT_FALSE(face->MapCurveTo2d(Line3d({4, 0, 0}, {0, 1, 0}), false, nullptr, nullptr, scale,
                                    offset));
}

// Points a fraction of the tolerance from an edge are on the boundary, three
// tolerances in from it they are not, also where the nearest point of the
// edge lies within a sampling step of an edge's end: at the seam of a whole
// parallel, and at the end of an arc.
TEST_F(TorusFaces, BoundaryPointsNearTheEndsOfItsEdges) {
    constexpr double kTol = 1e-9;
    HostFace& h = faces.emplace_back();
    h.kind = 5;
    h.q = {0, 0, 1};
    h.a = 3;
    h.b = 1;
    // A band between whole parallels at v = -1 and v = 1, and a face
    // bounded by an arc of the parallel at v = 0.5 from u = 0 to 2.
    Vexil_Face* band = records.Face(h);
    Vexil_Face* bounded = records.Face(h);
    AddParallel(band, -1.0, kTwoPi, 0);
    AddParallel(band, 1.0, kTwoPi, 1);
    AddParallel(bounded, 0.5, 2.0, 0);
    std::unique_ptr<TorusFace> faces[2];
    for (int i = 0; i < 2; ++i) {
        faces[i].reset(static_cast<TorusFace*>(
            InstSetFace::Create(i == 0 ? band : bounded, nullptr, nullptr)));
        ASSERT_TRUE(faces[i]);
        faces[i]->tolerance3d.linear = kTol;
    }
    // A thirtieth of a step of 64 over the edge's range.
    const double seam = kTwoPi / 64 / 30, arc = 2.0 / 64 / 30;
    struct Case {
        const char* name;
        double u, v;  // of the edge's point; the tube's radius is 1
    } cases[] = {
        {"whole parallel, mid", 1.0, 1.0},
        {"whole parallel, before the seam", kTwoPi - seam, 1.0},
        {"whole parallel, after the seam", seam, 1.0},
        {"arc, mid", 1.0, 0.5},
        {"arc, before its end", 2.0 - arc, 0.5},
        {"arc, after its start", arc, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Along the tube from the edge: towards v = 0 by the tube's angle.
        const double towards = c.v > 0.75 ? -1.0 : 1.0;
        TorusFace& face = *faces[c.v > 0.75 ? 0 : 1];
        for (const double k : {0.0, 0.5, 3.0}) {
            // In world terms: the torus's own chart may start u elsewhere.
            const double v = c.v + towards * k * kTol, rho = 3 + std::cos(v);
            const Point3d p{rho * std::cos(c.u), rho * std::sin(c.u), std::sin(v)};
            EXPECT_EQ(face.IsOnBoundary(p), k < 1.0) << k << " tolerances in";
        }
    }
}

}  // namespace
