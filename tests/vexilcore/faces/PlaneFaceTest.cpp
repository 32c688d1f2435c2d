// Curve classification on hand-built plane faces (events, their merging and
// the walk), the plane face's point and circle tools and its mesh-triangle
// test, each against values worked out by hand or by a dense sampler.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>
#include <vector>

#include "FaceRecords.h"
#include "engine/OBB.h"
#include "faces/CurveClassify.h"
#include "faces/PlaneFace.h"
#include "geometry/Cone3d.h"
#include "geometry/Circle3d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/Globals.h"
#include "geometry/Polyline3d.h"
#include "geometry/Line3d.h"
#include "geometry/PointCrv3d.h"

namespace {

using namespace facerecords;
constexpr double kTwoPi = 2 * kPi;

// Plane faces of z = 0 (normal +z) over hand-made boundaries.
class PlaneFaces : public ::testing::Test {
protected:
    // A polygon counter-clockwise about +z, every edge along its loop.
    std::unique_ptr<PlaneFace> Polygon(const std::vector<Vector3d>& corners) {
        Vexil_Face* record = NewRecord();
        for (size_t i = 0; i < corners.size(); ++i) {
            HostEdge& e = edges.emplace_back();
            Records::Line(e, corners[i], corners[(i + 1) % corners.size()]);
            records.engine.addEdgeToFace(records.Edge(e), record, 0);
        }
        return Built(record);
    }
    // The disc about centre (the unit disc about the origin unless told),
    // normal +z, bounded by one full circle.
    std::unique_ptr<PlaneFace> Disc(const Vector3d& centre = {}, double radius = 1.0) {
        Vexil_Face* record = NewRecord(centre);
        HostEdge& e = edges.emplace_back();
        e.kind = 2;
        e.point = centre;
        e.radius = radius;
        e.range[0] = 0;
        e.range[1] = kTwoPi;
        records.engine.addEdgeToFace(records.Edge(e), record, 0);
        return Built(record);
    }
    std::unique_ptr<PlaneFace> Square() { return Polygon({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}); }

    Vexil_Face* NewRecord(const Vector3d& point = {}) {
        HostFace& h = faces.emplace_back();
        h.kind = 1;
        h.p = point;
        h.q = {0, 0, 1};
        return records.Face(h);
    }
    static std::unique_ptr<PlaneFace> Built(Vexil_Face* record) {
        return std::unique_ptr<PlaneFace>(
            static_cast<PlaneFace*>(InstSetFace::Create(record, nullptr, nullptr)));
    }

    Records records;
    std::deque<HostFace> faces;
    std::deque<HostEdge> edges;
};

struct LineCase {
    const char* name;
    Vector3d origin, direction;
    std::vector<std::pair<double, int>> events;
    std::vector<ParamInterval> inside, boundary;
};

TEST_F(PlaneFaces, LinesAcrossASquareGiveTheirEventsAndIntervals) {
    const double r2 = std::sqrt(2.0);
    const LineCase cases[] = {
        {"across two opposite edges", {-1, 1, 0}, {1, 0, 0}, {{1, 0}, {3, 1}}, {{1, 3}}, {}},
        {"through two opposite corners", {-1, -1, 0}, {1 / r2, 1 / r2, 0}, {{r2, 0}, {3 * r2, 1}},
         {{r2, 3 * r2}}, {}},
        {"touching one corner", {-1, 1, 0}, {1 / r2, -1 / r2, 0}, {{r2, 2}}, {}, {}},
        {"along the bottom edge", {-1, 0, 0}, {1, 0, 0}, {{1, 7}, {3, 10}}, {}, {{1, 3}}},
        {"along the top edge, backwards", {3, 2, 0}, {-1, 0, 0}, {{1, 7}, {3, 10}}, {}, {{1, 3}}},
        {"missing the square", {-1, 3, 0}, {1, 0, 0}, {}, {}, {}},
    };
    auto square = Square();
    ASSERT_NE(square, nullptr);
    for (const LineCase& c : cases) {
        Line3d line(c.origin, c.direction);
        EventMap events;
        square->CollectEvents(line, nullptr, events);
        ASSERT_EQ(events.size(), c.events.size()) << c.name;
        size_t k = 0;
        for (const auto& [t, code] : events) {
            EXPECT_NEAR(t, c.events[k].first, 1e-9) << c.name;
            EXPECT_EQ(code, c.events[k].second) << c.name;
            ++k;
        }
        std::vector<ParamInterval> inside, boundary;
        EXPECT_TRUE(square->ClassifyCurve(line, nullptr, inside, boundary)) << c.name;
        ASSERT_EQ(inside.size(), c.inside.size()) << c.name;
        for (size_t i = 0; i < inside.size(); ++i) {
            EXPECT_NEAR(inside[i].lo, c.inside[i].lo, 1e-9) << c.name;
            EXPECT_NEAR(inside[i].hi, c.inside[i].hi, 1e-9) << c.name;
        }
        ASSERT_EQ(boundary.size(), c.boundary.size()) << c.name;
        for (size_t i = 0; i < boundary.size(); ++i) {
            EXPECT_NEAR(boundary[i].lo, c.boundary[i].lo, 1e-9) << c.name;
            EXPECT_NEAR(boundary[i].hi, c.boundary[i].hi, 1e-9) << c.name;
        }
    }
}

// Both ways on a convex pentagon: every sampled point of a random line that
// lies strictly inside (by its own edge cross products) is in an inside
// interval, and every inside interval holds only such points.
TEST_F(PlaneFaces, InsideIntervalsAgreeWithADenseSampler) {
    const std::vector<Vector3d> corners = {{0, 0, 0}, {2, 0, 0}, {2.5, 1, 0}, {1, 2, 0}, {-0.5, 1, 0}};
    auto face = Polygon(corners);
    const auto strictlyInside = [&](double x, double y) {
        for (size_t i = 0; i < corners.size(); ++i) {
            const Vector3d& a = corners[i];
            const Vector3d& b = corners[(i + 1) % corners.size()];
            if ((b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x) <= 1e-7) return false;
        }
        return true;
    };
    uint32_t seed = 12345;
    const auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return double(seed >> 8) / double(1u << 24);
    };
    int crossings = 0;
    for (int trial = 0; trial < 60; ++trial) {
        const double angle = kTwoPi * next();
        Line3d line({-1 + 4 * next(), -1 + 4 * next(), 0}, {std::cos(angle), std::sin(angle), 0});
        std::vector<ParamInterval> inside, boundary;
        face->ClassifyCurve(line, nullptr, inside, boundary);
        crossings += inside.empty() ? 0 : 1;
        for (double t = -6; t <= 6; t += 1e-3) {
            Point3d p;
            line.Evaluate(p, t);
            bool in = false, nearEnd = false;
            for (const ParamInterval& i : inside) {
                in = in || (t > i.lo && t < i.hi);
                nearEnd = nearEnd || std::fabs(t - i.lo) < 1e-5 || std::fabs(t - i.hi) < 1e-5;
            }
            if (nearEnd) continue;
            EXPECT_EQ(in, strictlyInside(p.x, p.y)) << trial << " at " << t;
        }
    }
    EXPECT_GT(crossings, 20);  // the sampler saw enough lines that meet it
}

TEST_F(PlaneFaces, ACircleOnTheWholeBoundaryRunsAlongIt) {
    auto disc = Disc();
    ASSERT_NE(disc, nullptr);
    Circle3d circle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0);
    EventMap events;
    disc->CollectEvents(circle, nullptr, events);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events.begin()->first, 0.0);
    EXPECT_EQ(events.begin()->second, 5);
    EXPECT_EQ(events.rbegin()->first, kTwoPi - 1e-9);
    EXPECT_EQ(events.rbegin()->second, 6);
    std::vector<ParamInterval> inside, boundary;
    EXPECT_TRUE(disc->ClassifyCurve(circle, nullptr, inside, boundary));
    EXPECT_TRUE(inside.empty());
    double covered = 0;
    for (const ParamInterval& i : boundary) covered += i.hi - i.lo;
    EXPECT_NEAR(covered, kTwoPi, 1e-12);
}

struct PolylineHit {
    double onCurve, onPolyline;
};

// Hits of a curve with a polyline edge, met in the face's chart, against
// the points where they meet by hand: parameters on the curve and on the
// whole polyline.
TEST_F(PlaneFaces, CurvesMeetPolylineEdgesInTheChart) {
    auto square = Square();
    const Polyline3d zigzag(std::vector<Point3d>{{0.5, 0, 0}, {0.5, 2, 0}, {1.5, 2, 0}, {1.5, 0, 0}},
                            false);
    const Polyline3d upright(std::vector<Point3d>{{1, 0, 0}, {1, 2, 0}}, false);
    const Polyline3d offside(std::vector<Point3d>{{2.5, 0, 0}, {2.5, 2, 0}}, false);
    const Polyline3d lone(std::vector<Point3d>{{1, 1, 0}}, false);
    const Polyline3d across(std::vector<Point3d>{{1.2, 0, 0}, {1.2, 2, 0}}, false);
    const Line3d line({-1, 1, 0}, {1, 0, 0});
    const Circle3d up({1, 1, 0}, {0, 0, 1}, {1, 0, 0}, 0.5), down({1, 1, 0}, {0, 0, -1}, {1, 0, 0}, 0.5);
    const Ellipse3d ellipse({1, 1, 0}, {0, 0, 1}, {1, 0, 0}, 0.8, 0.4);
    const double te = std::acos(0.25), ye = 0.4 * std::sin(te);
    const struct {
        const char* name;
        const Curve3d& curve;
        const Polyline3d& polyline;
        std::vector<PolylineHit> hits;
        double tol;
    } cases[] = {
        {"line, three segments", line, zigzag, {{1.5, 1.0 / 6}, {2.5, 5.0 / 6}}, 1e-9},
        {"circle", up, upright, {{3 * kPi / 2, 0.25}, {kPi / 2, 0.75}}, 1e-9},
        {"circle turned over", down, upright, {{kPi / 2, 0.25}, {3 * kPi / 2, 0.75}}, 1e-9},
        {"ellipse, sampled", ellipse, offside, {}, 0},
        {"ellipse across", ellipse, across, {{kTwoPi - te, (1 - ye) / 2}, {te, (1 + ye) / 2}}, 2e-2},
        {"a polyline of one vertex", line, lone, {}, 0},
    };
    for (const auto& c : cases) {
        const auto ints = square->IntersectCurvePolyline(c.curve, c.polyline);
        ASSERT_NE(ints, nullptr) << c.name;
        ASSERT_EQ(size_t(ints->count), c.hits.size()) << c.name;
        for (size_t k = 0; k < c.hits.size(); ++k) {
            // In the order of the polyline.
            size_t at = 0;
            for (size_t j = 0; j < c.hits.size(); ++j)
                if (std::fabs(ints->paramsB[j] - c.hits[k].onPolyline) <
                    std::fabs(ints->paramsB[at] - c.hits[k].onPolyline))
                    at = j;
            EXPECT_NEAR(ints->paramsA[at], c.hits[k].onCurve, c.tol) << c.name;
            EXPECT_NEAR(ints->paramsB[at], c.hits[k].onPolyline, c.tol) << c.name;
        }
    }
}

// Without boxes only the axis test can reject: a cylinder lying along the
// face is cut off when it stays beyond r, or touches it from outside while
// touching does not count.
TEST_F(PlaneFaces, CylindersAlongTheFaceAreRejectedByTheirAxis) {
    auto square = Square();
    const struct {
        Vector3d point, direction;
        bool plain, touching;  // the answer without and with touching
    } cases[] = {
        {{0, 1, 0.5}, {1, 0, 0}, false, true},   // tangent on the outer side
        {{0, 1, -0.5}, {1, 0, 0}, true, true},   // tangent on the inner side
        {{0, 1, 0.2}, {1, 0, 0}, true, true},    // cutting the plane
        {{0, 1, 2.0}, {1, 0, 0}, false, false},  // beyond its radius
        {{0, 1, -2.0}, {0, 1, 0}, false, false},
        {{0, 1, 2.0}, {0, 0.6, 0.8}, true, true},  // not parallel: no say
    };
    for (const auto& c : cases) {
        HostFace& h = faces.emplace_back();
        h.kind = 3;
        h.p = c.point;
        h.q = c.direction;
        h.a = 0.5;
        auto cylinder = Probe(records.Face(h));
        ASSERT_NE(cylinder, nullptr);
        EXPECT_EQ(square->MayIntersectCylinder(cylinder.get(), false), c.plain) << c.point.z;
        EXPECT_EQ(square->MayIntersectCylinder(cylinder.get(), true), c.touching) << c.point.z;
    }
}

struct MergeCase {
    int first, second;
    double offset;
    std::vector<int> codes;
};

TEST(EventMerging, EventsWithinTheToleranceMergeByTheirCodes) {
    const Tolerance tol{1e-6, 1e-7};
    const MergeCase cases[] = {
        {3, 3, 0, {0}},         {4, 4, 0, {1}},        {3, 4, 5e-7, {2}},  {5, 3, 0, {7}},
        {5, 4, 0, {9}},         {6, 3, 0, {8}},        {6, 4, 0, {10}},    {3, 5, 0, {7}},
        {4, 6, 0, {10}},        {5, 6, 0, {}},         {6, 5, 0, {}},      {0, 3, 0, {0}},
        {2, 1, 0, {2}},         {3, 3, 2e-6, {3, 3}},
    };
    for (const MergeCase& c : cases) {
        EventMap events;
        AddEvent(1.0, false, 0, c.first, events, &tol);
        AddEvent(1.0 + c.offset, false, 0, c.second, events, &tol);
        std::vector<int> codes;
        for (const auto& e : events) codes.push_back(e.second);
        EXPECT_EQ(codes, c.codes) << c.first << " then " << c.second << " at +" << c.offset;
    }
}

TEST(EventMerging, KeysWithinOneNanoAreOneAndPeriodicKeysWrap) {
    const Tolerance tight{1e-12, 1e-13}, tol{1e-6, 1e-7};
    EventMap events;
    AddEvent(1.0, false, 0, 0, events, &tight);
    AddEvent(1.0 + 5e-10, false, 0, 1, events, &tight);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events.begin()->second, 0);

    EventMap wrapped;
    AddEvent(-0.5, true, kTwoPi, 0, wrapped, &tol);
    AddEvent(5e-7, true, kTwoPi, 1, wrapped, &tol);
    AddEvent(kTwoPi + 1.0, true, kTwoPi, 2, wrapped, &tol);
    std::vector<double> keys;
    for (const auto& e : wrapped) keys.push_back(e.first);
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_NEAR(keys[0], 1.0, 1e-12);
    EXPECT_NEAR(keys[1], kTwoPi - 0.5, 1e-12);
    EXPECT_EQ(keys[2], kTwoPi);  // 0 is taken as the period
}

struct WalkCase {
    const char* name;
    std::vector<std::pair<double, int>> events;
    bool consistent;
    std::vector<ParamInterval> inside, boundary;
};

TEST_F(PlaneFaces, TheWalkKeepsWhatItFoundAroundAFaultyEvent) {
    auto square = Square();
    Line3d line({0, 1, 0}, {1, 0, 0});
    const WalkCase cases[] = {
        {"enter then leave", {{1, 0}, {2, 1}}, true, {{1, 2}}, {}},
        {"an unmerged end-point hit", {{1, 0}, {2, 1}, {3, 4}, {4, 0}, {5, 1}}, false,
         {{1, 2}, {4, 5}}, {}},
        // The faulty second entry moves the walk on without a piece.
        {"entering twice", {{1, 0}, {2, 0}, {3, 1}}, false, {{2, 3}}, {}},
        {"ending inside", {{1, 0}}, false, {}, {}},
        {"a stretch from a crossing corner", {{1, 0}, {2, 9}, {3, 10}}, true, {{1, 2}}, {{2, 3}}},
        {"a touch leaves the state", {{1, 0}, {1.5, 2}, {2, 1}}, true, {{1, 2}}, {}},
    };
    for (const WalkCase& c : cases) {
        EventMap events;
        for (const auto& [t, code] : c.events) events.emplace(t, code);
        std::vector<ParamInterval> inside, boundary, outside;
        EXPECT_EQ(EventsToIntervals(*square, line, events, -10, 10, 0, inside, boundary, outside),
                  c.consistent)
            << c.name;
        ASSERT_EQ(inside.size(), c.inside.size()) << c.name << " " << inside.size();
        for (size_t i = 0; i < inside.size(); ++i) {
            EXPECT_EQ(inside[i].lo, c.inside[i].lo) << c.name;
            EXPECT_EQ(inside[i].hi, c.inside[i].hi) << c.name;
        }
        ASSERT_EQ(boundary.size(), c.boundary.size()) << c.name;
    }
}

TEST_F(PlaneFaces, ContainsPointIsStrictAndAPointCurveFollowsIt) {
    auto square = Square();
    const struct {
        Point3d p;
        bool inside;
    } cases[] = {{{1, 1, 0}, true},  {{1.999, 0.001, 0}, true}, {{0, 1, 0}, false},
                 {{2, 2, 0}, false}, {{2.5, 1, 0}, false},      {{1, -1e-3, 0}, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(square->ContainsPoint(c.p), c.inside) << c.p.x << ", " << c.p.y;
        std::vector<ParamInterval> inside, boundary;
        EXPECT_TRUE(square->ClassifyCurve(*std::make_unique<PointCrv3d>(c.p), nullptr, inside,
                                          boundary));
        EXPECT_EQ(inside.size(), c.inside ? 1u : 0u);
        EXPECT_TRUE(boundary.empty());
    }
}

TEST_F(PlaneFaces, ACircleIsClippedToTheSquare) {
    auto square = Square();
    square->BuildEdges();
    std::vector<Edge3d*> boundary;
    for (auto& e : square->edges) boundary.push_back(e.get());
    const struct {
        Point3d centre;
        double r;
        std::vector<ParamInterval> expected;
    } cases[] = {
        {{1, 1, 0}, 0.5, {{0, kTwoPi}}},
        {{2, 1, 0}, 0.5, {{kPi / 2, 3 * kPi / 2}}},
        {{3, 1, 0}, 0.5, {}},
    };
    for (const auto& c : cases) {
        Circle3d circle(c.centre, {0, 0, 1}, {1, 0, 0}, c.r);
        std::vector<ParamInterval> out;
        EXPECT_EQ(ClipCircleToRegion(circle, boundary, out), !c.expected.empty());
        double total = 0, want = 0;
        for (const auto& i : out) total += i.hi - i.lo;
        for (const auto& i : c.expected) want += i.hi - i.lo;
        EXPECT_NEAR(total, want, 1e-9) << c.centre.x;
        // Sampled both ways: an angle is in an interval exactly when its
        // point is inside the square.
        for (double t = 0.001; t < kTwoPi; t += 0.01) {
            Point3d p;
            circle.Evaluate(p, t);
            bool in = false;
            for (const auto& i : out)
                in = in || (t > i.lo && t < i.hi) || (t + kTwoPi > i.lo && t + kTwoPi < i.hi);
            EXPECT_EQ(in, p.x > 0 && p.x < 2 && p.y > 0 && p.y < 2) << c.centre.x << " at " << t;
        }
    }
}

struct TriangleCase {
    const char* name;
    Point3d a, b, c;
    bool crossing;   // without touching
    bool touching;   // with touching
};

TEST_F(PlaneFaces, MeshTrianglesAgainstTheSquare) {
    auto square = Square();
    // The record's box in its own coordinates, as the engine keeps it.
    square->record->aabb = std::make_unique<AABB>();
    square->record->aabb->min = {0, 0, 0};
    square->record->aabb->max = {2, 2, 0};
    const TriangleCase cases[] = {
        {"crossing", {1, 0.5, -1}, {1, 1.5, -1}, {1, 1, 1}, true, true},
        {"crossing beside the square", {3, 0.5, -1}, {3, 1.5, -1}, {3, 1, 1}, false, false},
        {"far beside, box reject", {5, 5, -1}, {6, 5, 1}, {5, 6, 1}, false, false},
        {"above", {1, 1, 0.1}, {1.5, 1, 0.2}, {1, 1.5, 0.3}, false, false},
        // A lone vertex on the face cuts no segment out of the triangle.
        {"a corner on it", {1, 1, 0}, {1.5, 1, 1}, {1, 1.5, 1}, false, false},
        {"an edge on it", {0.5, 1, 0}, {1.5, 1, 0}, {1, 1, 1}, false, true},
        {"in the plane, same turn", {1, 1, 0}, {3, 1, 0}, {1, 3, 0}, true, true},
        {"in the plane, opposite turn", {1, 1, 0}, {1, 3, 0}, {3, 1, 0}, false, true},
        {"in the plane, apart", {3, 3, 0}, {4, 3, 0}, {3, 4, 0}, false, false},
    };
    for (const TriangleCase& c : cases) {
        const Point3d ma{c.a.x, c.a.y, -c.a.z}, mb{c.b.x, c.b.y, -c.b.z}, mc{c.c.x, c.c.y, -c.c.z};
        for (const bool touching : {false, true}) {
            const bool want = touching ? c.touching : c.crossing;
            EXPECT_EQ(square->TriangleIntersect(c.a, c.b, c.c, touching), want)
                << c.name << " touching " << touching;
            // The mirror image through the plane gets the same answer
            // (turned over, the in-plane cases keep their vertex order).
            EXPECT_EQ(square->TriangleIntersect(ma, mb, mc, touching), want)
                << c.name << " mirrored, touching " << touching;
        }
    }
}

struct RimDipCase {
    double radius, offset;
    double depth;  // in tolerances: how far the section dips into the disc
};

// The section of a cone with its axis along x, its apex above the disc's
// plane, is the branch x = xa + sqrt(h^2 + y^2) / tan(alpha); its vertex sits
// depth tolerances inside the rim at (radius, 0) and it bends away from the
// disc, so only a sliver about the vertex lies on the face. Sampled in 16
// points the middle chord passes over the sliver; the stretch on the face
// must still be found, its ends where the branch meets the rim.
TEST_F(PlaneFaces, ASectionDippingUnderTheRimBetweenSamplesIsFoundInside) {
    const RimDipCase cases[] = {
        {1, 0, 3},  {1, 0, 5},     {1e-3, 0, 3}, {1e4, 0, 3},  {1, 1e6, 5}, {1e4, 1e6, 3},
        {1, 0, -3}, {1e-3, 0, -3}, {1e4, 0, -3}, {1, 1e6, -5}, {1, 0, 0},   {1e4, 1e6, 0},
    };
    const double alpha = 0.5, k = std::tan(alpha);
    for (const RimDipCase& c : cases) {
        const double r = c.radius, tol = 1e-9 * r, h = r;
        const Vector3d o{c.offset, c.offset, c.offset};
        const ActiveToleranceScope scope(tol);
        auto disc = Disc(o, r);
        const double xa = r - c.depth * tol - h / k;
        Cone3d cone({o.x + xa, o.y, o.z + h}, {1, 0, 0}, alpha);
        const auto branch = [&](double y) { return xa + std::sqrt(h * h + y * y) / k; };
        const int samples = 16, m = samples - 1;
        const double span = 0.8 * r, step = 2 * span / m;
        std::vector<Point3d> pts;
        for (int i = 0; i < samples; ++i) {
            const double y = -span + i * step;
            pts.push_back({o.x + branch(y), o.y + y, o.z});
        }
        Polyline3d section(std::move(pts), false);
        std::vector<ParamInterval> inside, boundary;
        disc->ClassifyCurve(section, &cone, inside, boundary);
        const auto label = ::testing::Message() << "radius " << r << " at " << c.offset << ", "
                                                << c.depth << " tolerances in";
        if (c.depth < 0) {
            EXPECT_TRUE(inside.empty()) << label;
            continue;
        }
        if (c.depth == 0) {
            // Touching the rim: nothing beyond the band a tolerance wide.
            double covered = 0;
            for (const ParamInterval& i : inside) covered += (i.hi - i.lo) * m * step;
            EXPECT_LT(covered, 2 * std::sqrt(tol * r)) << label;
            continue;
        }
        // Where the branch meets the circle of radius rho about the disc's
        // centre, x(y)^2 + y^2 = rho^2, by bisection on [0, r / 10], past the
        // sliver.
        const auto meets = [&](double rho) {
            double lo = 0, hi = 0.1 * r;
            for (int it = 0; it < 200; ++it) {
                const double mid = 0.5 * (lo + hi);
                (branch(mid) * branch(mid) + mid * mid < rho * rho ? lo : hi) = mid;
            }
            return lo;
        };
        // An end within the tolerance of the rim: between the crossings of
        // the circles a tolerance either side of it. The middle chord runs
        // along y from -step / 2 to step / 2, about the parameter 1 / 2.
        const double near = meets(r - tol) / (step * m), far = meets(r + tol) / (step * m);
        ASSERT_EQ(inside.size(), 1u) << label;
        EXPECT_GE(inside[0].lo, 0.5 - far) << label;
        EXPECT_LE(inside[0].lo, 0.5 - near) << label;
        EXPECT_GE(inside[0].hi, 0.5 + near) << label;
        EXPECT_LE(inside[0].hi, 0.5 + far) << label;
    }
}

}  // namespace
