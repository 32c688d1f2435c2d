// Sphere faces in their longitude-latitude plane: pieces, loops, point
// containment, the 2D boundary, axis rays and the curve images, checked
// against regions known in closed form and a dense sampler of the sphere.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <random>
#include <vector>

#include "FaceRecords.h"
#include "engine/Vexil_Face.h"
#include "faces/SphereFace.h"
#include "geometry/Circle3d.h"
#include "geometry/Globals.h"
#include "geometry/Line2d.h"
#include "geometry/Polyline3d.h"

namespace {

using namespace facerecords;
constexpr double kTwoPi = 2 * kPi;
constexpr double kR = 2.0;

struct Ring {
    Vector3d centre, normal, xAxis;
    double radius;
    int sense;  // 1: the edge runs against its loop
};

// The circle of latitude lat on the sphere of radius kR about the origin,
// running eastwards, its start at longitude 1 (away from the seam).
Ring Latitude(double lat, int sense) {
    return {{0, 0, kR * std::sin(lat)}, {0, 0, 1}, {std::cos(1.0), std::sin(1.0), 0},
            kR * std::cos(lat), sense};
}

class SphereFaces : public ::testing::Test {
protected:
    std::unique_ptr<SphereFace> Face(const std::vector<Ring>& rings) {
        HostFace& h = faces.emplace_back();
        h.kind = 2;
        h.p = {0, 0, 0};
        h.a = kR;
        Vexil_Face* record = records.Face(h);
        for (const Ring& r : rings) {
            HostEdge& e = edges.emplace_back();
            e.kind = 2;
            e.point = r.centre;
            e.normal = r.normal;
            e.xAxis = r.xAxis;
            e.radius = r.radius;
            e.range[0] = 0;
            e.range[1] = kTwoPi;
            records.engine.addEdgeToFace(records.Edge(e), record, r.sense);
        }
        return std::unique_ptr<SphereFace>(
            static_cast<SphereFace*>(InstSetFace::Create(record, nullptr, nullptr)));
    }
    static Point3d At(double lon, double lat) {
        return {kR * std::cos(lat) * std::cos(lon), kR * std::cos(lat) * std::sin(lon),
                kR * std::sin(lat)};
    }

    Records records;
    std::deque<HostFace> faces;
    std::deque<HostEdge> edges;
};

// Each face's region as a latitude test, sampled densely away from its
// boundary and compared with the face's answer.
struct RegionCase {
    const char* name;
    std::vector<Ring> rings;
    bool (*inside)(double lon, double lat);
    std::vector<double> boundaryLats;
    size_t loops;
    bool rectangle;
};

TEST_F(SphereFaces, LatitudeRegionsAgreeWithADenseSampler) {
    const RegionCase cases[] = {
        {"cap eastwards", {Latitude(0.5, 0)}, [](double, double lat) { return lat > 0.5; }, {0.5},
         1, false},
        {"cap westwards", {Latitude(0.5, 1)}, [](double, double lat) { return lat < 0.5; }, {0.5},
         1, false},
        {"band",
         {Latitude(-0.3, 0), Latitude(0.6, 1)},
         [](double, double lat) { return lat > -0.3 && lat < 0.6; },
         {-0.3, 0.6},
         2,
         false},
    };
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (const RegionCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto face = Face(c.rings);
        ASSERT_TRUE(face);
        EXPECT_EQ(c.inside(0, kPi / 2), face->ContainsPoint({0, 0, kR}));
        EXPECT_EQ(c.inside(0, -kPi / 2), face->ContainsPoint({0, 0, -kR}));
        int checked = 0;
        for (int i = 0; i < 4000; ++i) {
            const double lon = kTwoPi * unit(rng), lat = std::asin(2 * unit(rng) - 1);
            bool nearBoundary = false;
            for (double b : c.boundaryLats) nearBoundary |= std::fabs(lat - b) < 1e-3;
            if (nearBoundary) continue;
            ++checked;
            ASSERT_EQ(c.inside(lon, lat), face->ContainsPoint(At(lon, lat))) << lon << " " << lat;
        }
        EXPECT_GT(checked, 3900);
        std::vector<std::unique_ptr<Edge2d>> out;
        face->MapBoundaryTo2d(face.get(), out);
        ASSERT_EQ(c.loops + (c.rectangle ? 1 : 0), out.size());
        for (size_t k = 0; k < c.loops; ++k) {
            const auto& l = static_cast<Polyline2d&>(*out[k]);
            EXPECT_LT(std::hypot(l.points.front().x - l.points.back().x,
                                 l.points.front().y - l.points.back().y),
                      1e-5);
        }
    }
}

TEST_F(SphereFaces, ASmallLoopAndTheSameLoopAsAHole) {
    // A circle of angular radius 0.3 about longitude pi on the equator,
    // counter-clockwise seen from outside: it never meets the seam.
    const double a = 0.3;
    const Ring disc{{-kR * std::cos(a), 0, 0}, {-1, 0, 0}, {0, 1, 0}, kR * std::sin(a), 0};
    for (int sense : {0, 1}) {
        SCOPED_TRACE(sense);
        Ring r = disc;
        r.sense = sense;
        auto face = Face({r});
        std::vector<std::unique_ptr<Edge2d>> out;
        face->MapBoundaryTo2d(face.get(), out);
        // The region drawn in the face's chart is the face's: inside an odd
        // number of the loops (a hole may come as a loop and the
        // whole-sphere rectangle, or as one loop closed over a pole).
        ASSERT_FALSE(out.empty());
        const auto drawnInside = [&](double lon, double lat) {
            const Point2d p = face->LonLat(At(lon, lat), face->GetChart());
            bool odd = false;
            for (const auto& e : out)
                odd = odd != PointInLoop2d(p, static_cast<const Polyline2d*>(e.get()), kR);
            return odd;
        };
        EXPECT_EQ(sense == 0, drawnInside(kPi + 0.1, 0.05));
        EXPECT_EQ(sense == 1, drawnInside(kPi + 0.4, 0.0));
        EXPECT_EQ(sense == 1, drawnInside(0.5, -0.7));
        EXPECT_EQ(sense == 0, face->ContainsPoint(At(kPi, 0.0)));
        EXPECT_EQ(sense == 0, face->ContainsPoint(At(kPi + 0.2, 0.1)));
        EXPECT_EQ(sense == 1, face->ContainsPoint(At(kPi + 0.4, 0.0)));
        EXPECT_EQ(sense == 1, face->ContainsPoint(At(0.0, 0.0)));
    }
}

// A band whose upper rim is tilted by tau off the chart's pole: within the
// face's tolerance it is the parallel at 0.6, beyond it the tilted circle,
// whose pole leans towards longitude phi: its latitude is 0.6 - tau there
// and 0.6 + tau opposite. A face keeps its loops between questions: each
// answer follows the tolerance the face has when asked.
TEST_F(SphereFaces, KeptLoopsFollowTheFaceTolerance) {
    const double tau = 4e-6, phi = 2.0, lat = 0.6;
    const Vector3d n{std::sin(tau) * std::cos(phi), std::sin(tau) * std::sin(phi), std::cos(tau)};
    const Ring tilted{
        {kR * std::sin(lat) * n.x, kR * std::sin(lat) * n.y, kR * std::sin(lat) * n.z},
        n,
        {std::sin(phi), -std::cos(phi), 0},
        kR * std::cos(lat),
        1};
    auto face = Face({Latitude(-0.3, 0), tilted});
    ASSERT_TRUE(face);
    struct Ask {
        double lon, lat;
        bool belowTilted;    // the tilted circle's answer
        bool belowParallel;  // the parallel's answer
    };
    const Ask asks[] = {
        {phi, lat - tau / 2, false, true},
        {phi + kPi, lat + tau / 2, true, false},
        {phi, lat - 2 * tau, true, true},
        {phi + kPi, lat + 2 * tau, false, false},
    };
    // The tilt over the rim's radius and the centre's offset from the pole
    // stay below 1e-5 and exceed 1e-6.
    struct Step {
        double linear;
        bool parallel;
    };
    const Step steps[] = {{1e-6, false}, {1e-5, true}, {1e-6, false}, {1e-5, true}};
    for (const Step& step : steps) {
        face->tolerance3d.linear = step.linear;
        for (const Ask& a : asks)
            EXPECT_EQ(step.parallel ? a.belowParallel : a.belowTilted,
                      face->ContainsPoint(At(a.lon, a.lat)))
                << step.linear << " " << a.lon << " " << a.lat;
    }
}

TEST_F(SphereFaces, AFaceWithoutEdgesIsTheWholeSphere) {
    auto face = Face({});
    EXPECT_TRUE(face->ContainsPoint(At(2.0, -0.4)));
    EXPECT_TRUE(face->ContainsPoint({0, 0, kR + 5e-7}));
    EXPECT_FALSE(face->ContainsPoint({0, 0, kR + 2e-6}));
    std::vector<std::unique_ptr<Edge2d>> out;
    face->MapBoundaryTo2d(face.get(), out);
    ASSERT_EQ(1u, out.size());
    EXPECT_EQ(5u, static_cast<Polyline2d&>(*out[0]).points.size());
    EXPECT_TRUE(IsCounterClockwise2d(static_cast<Polyline2d&>(*out[0])));
    std::vector<AxisRayHit> hits;
    EXPECT_TRUE(face->CastAxisRay({0, 0, 0}, 2, hits));
    ASSERT_EQ(1u, hits.size());
    EXPECT_NEAR(kR, hits[0].point.z, 1e-12);
    EXPECT_EQ(nullptr, hits[0].edge);
    hits.clear();
    EXPECT_FALSE(face->CastAxisRay({kR, 0, -5}, 2, hits));  // tangent
    EXPECT_TRUE(hits.empty());
    hits.clear();
    EXPECT_TRUE(face->CastAxisRay({0.5, 0.3, -5}, 2, hits));  // both crossings count
    EXPECT_EQ(2u, hits.size());
}

TEST_F(SphereFaces, RaysThroughACapCountOnlyItsCrossings) {
    // Cap above latitude 0.5 (z > 2 sin 0.5 ~ 0.959): a vertical ray through
    // the cap meets it once, one below it from outside never.
    auto face = Face({Latitude(0.5, 0)});
    struct RayCase {
        Vector3d start;
        int axis;
        size_t hits;
    } cases[] = {{{0.2, 0.1, -5}, 2, 1}, {{0.2, 0.1, 5}, 5, 1}, {{-5, 0.1, 0.2}, 0, 0},
                 {{-5, 0.1, 1.5}, 0, 2}, {{0.2, 0.1, 1.9}, 2, 1}, {{0.2, 0.1, 1.99}, 2, 0}};
    for (const RayCase& c : cases) {
        std::vector<AxisRayHit> hits;
        face->CastAxisRay(c.start, c.axis, hits);
        EXPECT_EQ(c.hits, hits.size()) << c.start.x << " " << c.start.z << " " << c.axis;
    }
}

TEST_F(SphereFaces, PiecesAndLoopsInThePlane) {
    auto face = Face({});
    // A meridian from pole to pole at longitude 2: one vertical run.
    Circle3d meridian({0, 0, 0}, {std::sin(2.0), -std::cos(2.0), 0}, {0, 0, -1}, kR);
    // Its x axis points south, its y axis is normal x x.
    CircularArc3d arc(meridian, {0.0, kPi});
    std::vector<std::unique_ptr<Edge2d>> pieces;
    face->EdgeToLonLat(&arc, pieces);
    SphereFace::CloseLonLatLoops(pieces, false);
    ASSERT_EQ(1u, pieces.size());
    const auto& run = static_cast<Polyline2d&>(*pieces[0]).points;
    for (const Point2d& p : run) EXPECT_NEAR(2.0, p.x, 1e-9);
    EXPECT_NEAR(-kPi / 2, run.front().y, 1e-12);
    EXPECT_NEAR(kPi / 2, run.back().y, 1e-12);

    // Seam edges move to the side that keeps the region on their left;
    // degenerate pieces go.
    struct SeamCase {
        Point2d a, b;
        double x;
    } seams[] = {{{0, -1}, {0, 1}, kTwoPi}, {{kTwoPi, 1}, {kTwoPi, -1}, 0.0},
                 {{0, 1}, {0, -1}, 0.0}, {{kTwoPi, -1}, {kTwoPi, 1}, kTwoPi}};
    for (const SeamCase& s : seams) {
        std::vector<std::unique_ptr<Edge2d>> list;
        list.push_back(std::make_unique<Polyline2d>(std::vector<Point2d>{s.a, s.b}, false));
        list.push_back(std::make_unique<Polyline2d>(std::vector<Point2d>{{1, 1}}, false));
        list.push_back(
            std::make_unique<Polyline2d>(std::vector<Point2d>{{1, 1}, {1 + 1e-10, 1}}, false));
        SphereFace::CloseLonLatLoops(list, true);
        ASSERT_EQ(1u, list.size());
        const auto& p = static_cast<Polyline2d&>(*list[0]).points;
        EXPECT_DOUBLE_EQ(s.x, p.front().x);
        EXPECT_DOUBLE_EQ(s.a.y, p.front().y);
    }
}

TEST_F(SphereFaces, CoincidenceAndCurveImages) {
    auto face = Face({});
    HostFace& h = faces.emplace_back();
    h.kind = 2;
    h.a = kR + 2e-6;
    std::unique_ptr<InstSetFace> wider(InstSetFace::Create(records.Face(h), nullptr, nullptr));
    h.a = kR + 5e-7;
    std::unique_ptr<InstSetFace> same(InstSetFace::Create(records.Face(h), nullptr, nullptr));
    bool flag = false;
    EXPECT_FALSE(face->IsCoincident(wider.get(), &flag));
    EXPECT_TRUE(flag);  // the senses agree whatever the answer
    EXPECT_TRUE(face->IsCoincident(same.get(), nullptr));

    // A circle above the centre with normal -z: latitude atan(h / radius),
    // run backwards from 2 pi.
    Circle3d c({0, 0, 1.2}, {0, 0, -1}, 1.6);
    double scale = 1, offset = 0;
    auto line = face->MapCurveTo2d(c, false, nullptr, nullptr, scale, offset);
    ASSERT_TRUE(line);
    const auto& l = static_cast<Line2d&>(*line);
    EXPECT_NEAR(std::atan(1.2 / 1.6), l.origin.y, 1e-15);
    EXPECT_EQ(-1.0, scale);
    EXPECT_EQ(kTwoPi, offset);
    EXPECT_FALSE(face->MapCurveTo2d(c, true, nullptr, nullptr, scale, offset));
}

}  // namespace

namespace {

using namespace facerecords;

// The circle of angular radius rho about the direction (lon, lat), counter-
// clockwise seen from outside.
Circle3d SmallCircle(double lon, double lat, double rho) {
    const Vector3d d{std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
    return Circle3d({kR * std::cos(rho) * d.x, kR * std::cos(rho) * d.y, kR * std::cos(rho) * d.z},
                    d, kR * std::sin(rho));
}

bool InAny(const std::vector<ParamInterval>& list, double t) {
    for (const ParamInterval& i : list)
        if (t >= i.lo && t <= i.hi) return true;
    return false;
}

double LatOf(const Point3d& p) { return std::asin(p.z / std::sqrt(Dot(p, p))); }

struct CircleClipCase {
    const char* name;
    Circle3d circle;
    bool any;
};

TEST_F(SphereFaces, CirclesClippedToACapAgreeWithADenseSampler) {
    auto cap = Face({Latitude(0.5, 0)});
    const CircleClipCase cases[] = {
        {"latitude inside", Circle3d({0, 0, kR * std::sin(1.0)}, {0, 0, 1}, kR * std::cos(1.0)),
         true},
        {"latitude outside", Circle3d({0, 0, kR * std::sin(0.2)}, {0, 0, 1}, kR * std::cos(0.2)),
         false},
        {"crossing twice", SmallCircle(kPi, 0.5, 0.3), true},
        {"crossing near the pole", SmallCircle(kPi / 2, 1.2, 0.9), true},
        {"crossing the seam", SmallCircle(0.1, 0.5, 0.3), true},
        {"crossing the seam backwards", SmallCircle(6.2, 0.45, 0.2), true},
    };
    for (const CircleClipCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ParamInterval> out;
        EXPECT_EQ(c.any, cap->CircleInsideIntervals(c.circle, out));
        for (int i = 0; i < 2000; ++i) {
            const double t = kTwoPi * (i + 0.5) / 2000;
            Point3d p;
            c.circle.Evaluate(p, t);
            const double lat = LatOf(p);
            if (std::fabs(lat - 0.5) < 2e-3) continue;
            ASSERT_EQ(lat > 0.5, InAny(out, t)) << t;
        }
    }
    // A circle on the boundary circle itself is not taken as inside.
    std::vector<ParamInterval> out;
    const Ring b = Latitude(0.5, 0);
    EXPECT_FALSE(cap->CircleInsideIntervals(Circle3d(b.centre, b.normal, b.xAxis, b.radius), out));
    EXPECT_TRUE(out.empty());
    // A face without edges takes every circle whole.
    auto whole = Face({});
    EXPECT_TRUE(whole->CircleInsideIntervals(SmallCircle(1, 1, 0.2), out));
    ASSERT_EQ(1u, out.size());
    EXPECT_EQ(kTwoPi, out[0].hi);
}

struct PolylineClipCase {
    const char* name;
    std::vector<std::pair<double, double>> lonLat;
    bool closed;
    bool holed = false;  // the sphere less a disc about (pi, 0) instead of the cap
};

// Angular distance from (pi, 0) beyond 0.3: outside the hole; and the
// distance from that rim.
double HoleMargin(const Point3d& p) {
    const double c = -p.x / std::sqrt(Dot(p, p));
    return std::acos(std::max(-1.0, std::min(1.0, c))) - 0.3;
}

TEST_F(SphereFaces, PolylinesClippedToACapAgreeWithADenseSampler) {
    auto cap = Face({Latitude(0.5, 0)});
    const PolylineClipCase cases[] = {
        {"wholly inside", {{1, 0.8}, {2, 0.9}, {3, 0.7}}, false},
        {"wholly outside", {{1, 0.1}, {2, 0.2}}, false},
        // Cut at the seam: the first piece never meets the boundary but lies
        // inside, the second leaves the cap.
        {"seam-cut, leaving", {{5.0, 0.8}, {6.0, 0.8}, {0.4, 0.8}, {0.7, 0.8}, {1.0, 0.2}}, false},
        {"starts inside", {{2.0, 0.9}, {2.3, 0.6}, {2.6, 0.2}, {2.9, 0.1}}, false},
        {"closed through its start",
         {{3.0, 0.8}, {3.4, 0.3}, {3.8, 0.2}, {4.2, 0.3}, {4.0, 0.8}, {3.5, 0.9}},
         true},
        // The hole's loop never reaches the seam: the piece before the cut
        // meets no boundary at all, the one after runs into the hole.
        {"seam-cut, into a hole",
         {{5.5, 0}, {6.1, 0}, {0.5, 0}, {1.5, 0}, {2.5, 0}, {3.0, 0}},
         false,
         true},
    };
    const double a = 0.3;
    auto holed = Face({{{-kR * std::cos(a), 0, 0}, {-1, 0, 0}, {0, 1, 0}, kR * std::sin(a), 1}});
    for (const PolylineClipCase& c : cases) {
        SCOPED_TRACE(c.name);
        SphereFace* face = c.holed ? holed.get() : cap.get();
        std::vector<Point3d> v;
        for (auto [lon, lat] : c.lonLat) v.push_back(At(lon, lat));
        Polyline3d poly(v, c.closed);
        std::vector<ParamInterval> out;
        face->ClipPolyline(poly, nullptr, out);
        const size_t segments = v.size() - (c.closed ? 0 : 1);
        for (int i = 0; i < 3000; ++i) {
            const double t = (i + 0.5) / 3000;
            const double s = t * double(segments);
            const size_t k = std::min(size_t(s), segments - 1);
            const Point3d& p0 = v[k];
            const Point3d& p1 = v[(k + 1) % v.size()];
            const double f = s - double(k);
            const Point3d p{p0.x + f * (p1.x - p0.x), p0.y + f * (p1.y - p0.y),
                            p0.z + f * (p1.z - p0.z)};
            const double margin = c.holed ? HoleMargin(p) : LatOf(p) - 0.5;
            if (std::fabs(margin) < 0.02) continue;
            ASSERT_EQ(margin > 0, InAny(out, t)) << t;
        }
    }
    auto whole = Face({});
    std::vector<ParamInterval> out;
    Polyline3d poly(std::vector<Point3d>{At(1, 0), At(2, 0)}, false);
    whole->ClipPolyline(poly, nullptr, out);
    ASSERT_EQ(1u, out.size());
    EXPECT_EQ(0.0, out[0].lo);
    EXPECT_EQ(1.0, out[0].hi);
}

TEST_F(SphereFaces, CrossingsGiveTheirCodesAtSegmentsAndVertices) {
    // The boundary runs east along y = 0: its left, the region, is north.
    Polyline2d boundary(std::vector<Point2d>{{0, 0}, {1, 0}, {2, 0}, {3, 0}}, false);
    struct CrossCase {
        const char* name;
        std::vector<Point2d> piece;
        std::vector<int> codes;
    } cases[] = {
        {"north across a segment", {{0.5, -1}, {0.5, 1}}, {1}},
        {"south across a segment", {{0.5, 1}, {0.5, -1}}, {-1}},
        {"north through a boundary vertex", {{1, -1}, {1, 1}}, {1}},
        {"north through a vertex of both", {{0.5, -1}, {1, 0}, {1.5, 1}}, {1}},
        {"touching from below at a vertex", {{0.5, -1}, {1, 0}, {1.5, -1}}, {}},
        {"in and out again", {{0.5, -1}, {1.5, 1}, {2.5, -1}}, {1, -1}},
        // Along the boundary between two vertices on it: the run crosses
        // where it ends when the piece goes on to the side it did not come
        // from before the run, and only touches otherwise.
        {"from the north along the boundary and on south",
         {{0.5, 1}, {1.2, 0}, {1.8, 0}, {2.5, -1}},
         {-1}},
        {"from the north along the boundary and back",
         {{0.5, 1}, {1.2, 0}, {1.8, 0}, {2.5, 1}},
         {}},
        {"from the south along the boundary and on north",
         {{0.5, -1}, {1.2, 0}, {1.8, 0}, {2.5, 1}},
         {1}},
        {"from the south along the boundary and back",
         {{0.5, -1}, {1.2, 0}, {1.8, 0}, {2.5, -1}},
         {}},
        // A vertex a hair off the boundary, within the band in which a
        // crossing is found, starts or ends the run as one on it does:
        // where the piece came from before it still decides.
        {"from the south along the boundary, a hair below it at the end, and back",
         {{0.5, -1}, {1.2, 0}, {1.8, 0}, {1.9, -5e-10}, {2.5, -1}},
         {}},
        {"from the south along the boundary, a hair below it at both ends, and back",
         {{0.5, -1}, {1.1, -5e-10}, {1.2, 0}, {1.8, 0}, {1.9, -5e-10}, {2.5, -1}},
         {}},
        {"from the south along the boundary, a hair above it at the end, and back",
         {{0.5, -1}, {1.2, 0}, {1.8, 0}, {1.9, 5e-10}, {2.5, -1}},
         {}},
        {"from the north along the boundary, a hair below it at the end, and on south",
         {{0.5, 1}, {1.2, 0}, {1.8, 0}, {1.9, -5e-10}, {2.5, -1}},
         {-1}},
        {"from the south along the boundary, a hair below it at both ends, and on north",
         {{0.5, -1}, {1.1, -5e-10}, {1.2, 0}, {1.8, 0}, {1.9, -5e-10}, {2.5, 1}},
         {1}},
        {"north across, a hair below the boundary and a hair above it",
         {{0.5, -1}, {1.2, -5e-10}, {1.3, 5e-10}, {2.5, 1}},
         {1}},
        // Through a vertex on the boundary between two a hair off it, the
        // pieces there within the band yet across it: no run along the
        // boundary ends at the second, so the vertex on it decides.
        {"south through a vertex on the boundary between hairs off it",
         {{0.5, 1}, {1.1, 5e-10}, {1.2, 0}, {1.3, -5e-10}, {2.5, -1}},
         {-1}},
    };
    for (const CrossCase& c : cases) {
        SCOPED_TRACE(c.name);
        Polyline2d a(c.piece, false);
        ClipRecord r;
        SphereFace::LonLatCrossings(a, boundary, r);
        EXPECT_EQ(c.codes, std::vector<int>(r.codes.begin(), r.codes.end()));
    }
}

// A loop a few tolerances across a cap's rim, sampled finely enough that
// its pieces are far shorter than a tolerance and that several vertices in
// a row lie within the tolerance of the rim (a sphere's section with a
// cone's tip by its rim): each point of the loop more than twice the
// tolerance above the rim lies in a stretch, each one as far below in none,
// whichever vertex the loop starts at and whichever way it runs.
TEST_F(SphereFaces, ALoopFewTolerancesAcrossTheRimKeepsItsStretches) {
    auto cap = Face({Latitude(0.5, 0)});
    const double tolerance = 1e-8;
    cap->tolerance3d = cap->tolerance2d = {tolerance, tolerance / 10};
    // The loop as an ellipse of the chart, 4 tolerances wide along the
    // parallel, up to 14 tolerances above the rim, and down to 6 below it or
    // to half a tolerance below (a touch: the loop's stretch is kept whole).
    const double delta = tolerance / kR;
    constexpr int kPoints = 72;
    for (const double low : {-6.0, -0.5})
        for (int start = 0; start < kPoints; start += kPoints / 8)
            for (const double turn : {1.0, -1.0}) {
                SCOPED_TRACE(testing::Message()
                             << "low " << low << ", start " << start << ", turn " << turn);
                const double lat0 = 0.5 + 0.5 * (14 + low) * delta,
                             halfHeight = 0.5 * (14 - low) * delta;
                const double halfWidth = 2 * delta / std::cos(lat0);
                std::vector<Point3d> v;
                for (int k = 0; k <= kPoints; ++k) {
                    const double psi = turn * kTwoPi * (start + k) / kPoints;
                    v.push_back(
                        At(1.5 + halfWidth * std::cos(psi), lat0 + halfHeight * std::sin(psi)));
                }
                Polyline3d poly(v, false);
                std::vector<ParamInterval> out;
                cap->ClipPolyline(poly, nullptr, out);
                ASSERT_EQ(poly.points.size(), v.size());
                for (int k = 0; k <= kPoints; ++k) {
                    const double margin = (LatOf(v[size_t(k)]) - 0.5) / delta;
                    if (std::fabs(margin) < 2.0) continue;
                    EXPECT_EQ(margin > 0, InAny(out, double(k) / kPoints)) << k;
                }
            }
}

// A curve dipping a few tolerances over a cap's rim, sampled as a sphere's
// section with a cone's side there: pieces far shorter than the chart's
// steps, a vertex put on the rim and its neighbours off it by a little more
// than the tolerance, within the band in which crossings are found. Each
// vertex more than twice the tolerance over the rim lies in a stretch, each
// one as far below in none; a curve only touching the rim at such a vertex
// has no stretch.
TEST_F(SphereFaces, AShallowDipOverTheRimKeepsItsStretch) {
    auto cap = Face({Latitude(0.5, 0)});
    const double tolerance = 1.4e-9;
    cap->tolerance3d = cap->tolerance2d = {tolerance, tolerance / 10};
    const double delta = tolerance / kR;
    struct DipCase {
        const char* name;
        std::vector<Point2d> lonLat;  // offsets from (1.5, 0.5)
        bool crosses;
    } cases[] = {
        {"a dip 3.7 tolerances over the rim",
         {{-4.2e-5, -1.0e-8},
          {-3.0137e-5, -6.0868e-9},
          {-1.8082e-5, -3.1042e-9},
          {-6.0273e-6, -7.4832e-10},
          {0, 0},
          {6.0273e-6, 9.8084e-10},
          {1.8082e-5, 2.0833e-9},
          {3.0137e-5, 2.5591e-9},
          {4.2191e-5, 2.4084e-9},
          {5.4246e-5, 1.6310e-9},
          {7.8355e-5, -1.8034e-9},
          {9.0410e-5, -4.4604e-9},
          {1.0246e-4, -8.0e-9}},
         true},
        {"a touch from below at a vertex on the rim",
         {{-4.2e-5, -1.0e-8},
          {-3.0137e-5, -6.0868e-9},
          {-1.8082e-5, -3.1042e-9},
          {-6.0273e-6, -7.4832e-10},
          {0, 0},
          {6.0273e-6, -9.8084e-10},
          {1.8082e-5, -2.0833e-9},
          {3.0137e-5, -4.5e-9},
          {4.2191e-5, -8.0e-9}},
         false},
    };
    for (const DipCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Point3d> v;
        for (const Point2d& d : c.lonLat) v.push_back(At(1.5 + d.x, 0.5 + d.y));
        Polyline3d poly(v, false);
        std::vector<ParamInterval> out;
        cap->ClipPolyline(poly, nullptr, out);
        ASSERT_EQ(poly.points.size(), v.size());
        EXPECT_EQ(c.crosses, !out.empty());
        const size_t segments = v.size() - 1;
        for (size_t k = 0; k < v.size(); ++k) {
            const double margin = (LatOf(v[k]) - 0.5) / delta;
            if (std::fabs(margin) < 2.0) continue;
            EXPECT_EQ(margin > 0, InAny(out, double(k) / double(segments))) << k;
        }
    }
}

// A curve reaching a rim at a vertex on it and going off it by a vertex a
// hair off it, within the band in which the rim's crossings are found:
// under an engine tolerance below that band the intersector takes the hair
// as off the rim, and finds nothing past it along a shallow piece (along a
// steep one, only that piece's crossing just before the hair). Where the
// curve goes after the hair still decides whether it crosses. Vertex k of
// n + 1 has the parameter k / n. A chart line from a vertex on the rim to
// one a hair off it lies on that side all along, and one from a hair below
// to a hair above crosses at its middle; all of it lies within the band, so
// the crossing may be taken anywhere on it: each end of a stretch is given
// as the range it may fall in.
TEST_F(SphereFaces, ACurveGoingOffTheRimByAHairCrossesThere) {
    const double tolerance = 5e-10;
    const ActiveToleranceScope engine(tolerance);
    auto cap = Face({Latitude(0.5, 0)});
    auto band = Face({Latitude(-0.3, 0), Latitude(0.6, 1)});
    for (SphereFace* f : {cap.get(), band.get()})
        f->tolerance3d = f->tolerance2d = {tolerance, tolerance / 10};
    // Off the rim by more than the face's tolerance and the engine's, and
    // by less than the band of crossings (1e-9 in the chart).
    const double h = 7e-10;
    struct Stretch {
        ParamInterval lo, hi;  // the ranges its ends may fall in
    };
    struct HairCase {
        const char* name;
        bool onBand;  // the band between -0.3 and 0.6 instead of the cap over 0.5
        std::vector<Point2d> lonLat;
        std::vector<Stretch> inside;
    } cases[] = {
        {"up onto the cap's rim, a hair in, and on in steeply",
         false,
         {{1.0, 0.3}, {1.25, 0.5}, {1.3, 0.5 + h}, {1.6, 0.8}},
         {{{1.0 / 3, 2.0 / 3}, {1, 1}}}},
        {"up onto the cap's rim, a hair in, and on in shallowly",
         false,
         {{1.0, 0.3}, {1.25, 0.5}, {1.3, 0.5 + h}, {1.6, 0.5 + 4 * h}, {1.9, 0.8}},
         {{{0.25, 0.5}, {1, 1}}}},
        {"down onto the cap's rim, a hair out, and on out shallowly",
         false,
         {{1.0, 0.8}, {1.25, 0.5}, {1.3, 0.5 - h}, {1.6, 0.5 - 4 * h}, {1.9, 0.3}},
         {{{0, 0}, {0.25, 0.5}}}},
        {"up onto the cap's rim, a hair out, and back out shallowly",
         false,
         {{1.0, 0.3}, {1.25, 0.5}, {1.3, 0.5 - h}, {1.6, 0.5 - 4 * h}, {1.9, 0.3}},
         {}},
        {"down onto the cap's rim, a hair in, and back in shallowly",
         false,
         {{1.0, 0.8}, {1.25, 0.5}, {1.3, 0.5 + h}, {1.6, 0.5 + 4 * h}, {1.9, 0.8}},
         {{{0, 0}, {1, 1}}}},
        {"up to a hair below the cap's rim, across to a hair above, and on in",
         false,
         {{1.0, 0.3}, {1.25, 0.5 - h}, {1.3, 0.5 + h}, {1.6, 0.5 + 4 * h}, {1.9, 0.8}},
         {{{0.25, 0.5}, {1, 1}}}},
        {"westwards onto the band's lower rim, a hair in, and on in",
         true,
         {{1.9, -0.6}, {1.7, -0.3}, {1.65, -0.3 + h}, {1.35, -0.3 + 4 * h}, {1.1, 0.0}},
         {{{0.25, 0.5}, {1, 1}}}},
        {"down onto the band's upper rim, a hair in, and on in",
         true,
         {{1.0, 0.9}, {1.25, 0.6}, {1.3, 0.6 - h}, {1.6, 0.6 - 4 * h}, {1.9, 0.2}},
         {{{0.25, 0.5}, {1, 1}}}},
        {"up onto the band's upper rim, a hair out, and on out",
         true,
         {{1.0, 0.2}, {1.25, 0.6}, {1.3, 0.6 + h}, {1.6, 0.6 + 4 * h}, {1.9, 0.9}},
         {{{0, 0}, {0.25, 0.5}}}},
    };
    const double slack = 1e-9;
    for (const HairCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Point3d> v;
        for (const Point2d& q : c.lonLat) v.push_back(At(q.x, q.y));
        Polyline3d poly(v, false);
        std::vector<ParamInterval> out;
        (c.onBand ? band : cap)->ClipPolyline(poly, nullptr, out);
        EXPECT_EQ(c.inside.size(), out.size());
        for (size_t k = 0; k < std::min(out.size(), c.inside.size()); ++k) {
            const Stretch& e = c.inside[k];
            EXPECT_GE(out[k].lo, e.lo.lo - slack) << k;
            EXPECT_LE(out[k].lo, e.lo.hi + slack) << k;
            EXPECT_GE(out[k].hi, e.hi.lo - slack) << k;
            EXPECT_LE(out[k].hi, e.hi.hi + slack) << k;
        }
    }
}

// A cap about a tilted axis: its rim is no parallel of the world chart, yet
// points and curves a few tolerances from it, at every angle round it
// (between the samples a chart of 33 points per circle would take), fall on
// their own side.
struct TiltedCap {
    Vector3d d, e1, e2;
    double rho;
    // The point at angular distance rho + delta from the cap's axis at the
    // angle psi round it.
    Point3d At(double psi, double delta) const {
        const double a = rho + delta;
        const double c = std::cos(a), s = std::sin(a);
        const double cp = std::cos(psi), sp = std::sin(psi);
        return {kR * (c * d.x + s * (cp * e1.x + sp * e2.x)),
                kR * (c * d.y + s * (cp * e1.y + sp * e2.y)),
                kR * (c * d.z + s * (cp * e1.z + sp * e2.z))};
    }
};

TEST_F(SphereFaces, ATiltedRimIsDrawnExactly) {
    const double lon = 0.7, lat = 0.4, rho = 0.6;
    const Circle3d rim = SmallCircle(lon, lat, rho);
    TiltedCap cap{rim.normal, rim.xAxis, rim.yAxis, rho};
    auto face = Face({{rim.centre, rim.normal, rim.xAxis, rim.radius, 0}});
    const double tolerance = 1e-9;
    face->tolerance3d = face->tolerance2d = {tolerance, tolerance / 10};
    // 3 tolerances along the sphere on either side of the rim.
    const double delta = 3 * tolerance / kR;
    for (int k = 0; k < 97; ++k) {
        const double psi = kTwoPi * (k + 0.37) / 97;
        SCOPED_TRACE(psi);
        EXPECT_TRUE(face->ContainsPoint(cap.At(psi, -delta)));
        EXPECT_FALSE(face->ContainsPoint(cap.At(psi, delta)));
    }
    // Curves following the rim 3 tolerances inside and outside, one
    // touching it from outside at a vertex, and one leaving it outwards
    // from its first vertex (its entering and leaving events fall on one
    // point: no stretch, let alone one round the whole curve).
    for (double side : {-1.0, 1.0, 0.0, 2.0}) {
        SCOPED_TRACE(side);
        std::vector<Point3d> v;
        for (int k = 0; k <= 400; ++k) {
            const double psi = 0.2 + 1.5 * k / 400.0;
            const double off = side == 0.0   ? 1e-2 * (psi - 0.95) * (psi - 0.95)
                               : side == 2.0 ? 1e-2 * (psi - 0.2)
                                             : side * delta;
            v.push_back(cap.At(psi, off));
        }
        if (side == 0.0) v[200] = cap.At(0.95, 0.0);
        Polyline3d poly(v, false);
        std::vector<ParamInterval> out;
        face->ClipPolyline(poly, nullptr, out);
        double inside = 0.0;
        for (const ParamInterval& i : out) inside += i.hi - i.lo;
        if (side < 0)
            EXPECT_NEAR(1.0, inside, 1e-9);
        else
            EXPECT_LT(inside, 1e-6);
    }
}

}  // namespace
