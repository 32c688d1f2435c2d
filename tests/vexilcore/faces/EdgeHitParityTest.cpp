// Axis rays that run along a face, through a box edge or a vertex, or across
// an edge shared by two faces: the crossings the exact faces report keep the
// parity of the ray whichever way the part's edge curves run, and the
// engine's containment answer follows. Inside tests are the parts' closed
// forms.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AnalyticParts.h"
#include "FixtureScenes.h"
#include "engine/OBB.h"
#include "engine/OBBTree.h"
#include "engine/Vexil_Face.h"
#include "faces/InstSetFace.h"
#include "geometry/Curve3d.h"
#include "geometry/Globals.h"

namespace {

using namespace analytic;

// The same part with every edge curve running the other way; the faces keep
// their loops, so each edge's sense in them turns.
Part Reversed(Part part) {
    for (Curve& c : part.edges) {
        if (c.code == kLine) {
            c.p = c.p + (c.t0 + c.t1) * c.d;
            c.d = -1.0 * c.d;
        } else if (c.code == kCircle) {
            // Angle t about -n is angle 2 pi - t about n.
            c.d = -1.0 * c.d;
            const double t0 = kTwoPi - c.t1, t1 = kTwoPi - c.t0;
            c.t0 = t0;
            c.t1 = t1;
        }
    }
    for (Face& f : part.faces)
        for (Side& s : f.sides)
            for (auto& piece : s.pieces) piece.second = !piece.second;
    Finish(part);
    return part;
}

struct Solid {
    std::string name;
    Part part;
    std::function<bool(const V3&)> inside;  // open interior
    std::function<bool(const V3&, double)> onBoundary;  // within tol
    std::vector<V3> probes;
};

// The probe grid: each coordinate from its own list of face levels and
// levels between, without the points on the boundary.
std::vector<V3> Probes(const std::vector<double> (&levels)[3], const Solid& s) {
    std::vector<V3> out;
    for (double x : levels[0])
        for (double y : levels[1])
            for (double z : levels[2])
                if (!s.onBoundary({x, y, z}, 0.0)) out.push_back({x, y, z});
    return out;
}

const double kHx = 1.0, kHy = 0.75, kHz = 0.5;  // box half extents

Solid BoxSolid(bool reversed) {
    Solid s;
    s.name = reversed ? "box, edges reversed" : "box";
    s.part = reversed ? Reversed(Box(kHx, kHy, kHz)) : Box(kHx, kHy, kHz);
    s.inside = [](const V3& p) {
        return std::fabs(p[0]) < kHx && std::fabs(p[1]) < kHy && std::fabs(p[2]) < kHz;
    };
    s.onBoundary = [](const V3& p, double tol) {
        const double h[3] = {kHx, kHy, kHz};
        bool within = true, onPlane = false;
        for (int k = 0; k < 3; ++k) {
            within = within && std::fabs(p[size_t(k)]) <= h[k] + tol;
            onPlane = onPlane || std::fabs(std::fabs(p[size_t(k)]) - h[k]) <= tol;
        }
        return within && onPlane;
    };
    const std::vector<double> levels[3] = {{-3, -kHx, -0.4, 0.3, kHx, 3},
                                           {-3, -kHy, -0.2, 0.35, kHy, 3},
                                           {-3, -kHz, -0.1, 0.25, kHz, 3}};
    s.probes = Probes(levels, s);
    return s;
}

// A prism over the rhombus |x| / a + |y| / b < 1, z in (0, h): axis rays in
// its middle cross the vertical edges where two side faces meet.
const double kRa = 1.0, kRb = 1.5, kRh = 1.0;

Solid RhombusSolid(bool reversed) {
    Solid s;
    s.name = reversed ? "rhombus prism, edges reversed" : "rhombus prism";
    const Part prism = Prism({{kRa, 0}, {0, kRb}, {-kRa, 0}, {0, -kRb}}, kRh);
    s.part = reversed ? Reversed(prism) : prism;
    const auto level = [](const V3& p) { return std::fabs(p[0]) / kRa + std::fabs(p[1]) / kRb; };
    s.inside = [level](const V3& p) { return level(p) < 1 && p[2] > 0 && p[2] < kRh; };
    s.onBoundary = [level](const V3& p, double tol) {
        const double l = level(p);
        const bool side = std::fabs(l - 1) <= tol + 1e-12 && p[2] >= -tol && p[2] <= kRh + tol;
        const bool cap =
            l <= 1 + tol && (std::fabs(p[2]) <= tol || std::fabs(p[2] - kRh) <= tol);
        return side || cap;
    };
    const std::vector<double> levels[3] = {
        {-3, -kRa, -0.5, 0, 0.25, kRa, 3}, {-3, -kRb, -0.75, 0, 0.6, kRb, 3}, {-3, 0, 0.3, kRh, 3}};
    s.probes = Probes(levels, s);
    return s;
}

// A capped cylinder: rays in the plane of a cap graze its rim circle; at
// y = 0 they meet the side face's seam and the circles' ends there.
const double kCr = 1.0, kCz0 = -0.5, kCz1 = 1.0;

Solid CylinderSolid(bool reversed) {
    Solid s;
    s.name = reversed ? "capped cylinder, edges reversed" : "capped cylinder";
    const Part cylinder = CappedCylinder(kCr, kCz0, kCz1);
    s.part = reversed ? Reversed(cylinder) : cylinder;
    s.inside = [](const V3& p) {
        return std::hypot(p[0], p[1]) < kCr && p[2] > kCz0 && p[2] < kCz1;
    };
    s.onBoundary = [](const V3& p, double tol) {
        const double rho = std::hypot(p[0], p[1]);
        const bool wall =
            std::fabs(rho - kCr) <= tol + 1e-12 && p[2] >= kCz0 - tol && p[2] <= kCz1 + tol;
        return wall || (rho <= kCr + tol &&
                        (std::fabs(p[2] - kCz0) <= tol || std::fabs(p[2] - kCz1) <= tol));
    };
    const std::vector<double> levels[3] = {
        {-3, -0.6, 0.2, 0.5, 3}, {-3, -0.6, 0, 0.3, 0.8, 3}, {-3, kCz0, 0.1, kCz1, 3}};
    s.probes = Probes(levels, s);
    return s;
}

std::vector<Solid> Solids() {
    std::vector<Solid> out;
    for (const bool reversed : {false, true}) {
        out.push_back(BoxSolid(reversed));
        out.push_back(RhombusSolid(reversed));
        out.push_back(CylinderSolid(reversed));
    }
    return out;
}

// The hits of one axis ray with every face of the set, cast as the
// containment test casts them: exact faces built without a placement.
std::vector<AxisRayHit> CastThroughAll(const SetHandles& set, const V3& p, int direction) {
    std::vector<AxisRayHit> hits;
    for (Vexil_Face* record : set.faceRecords) {
        OBB box;
        record->GetOBB(&box, 0);
        const std::unique_ptr<InstSetFace> face(InstSetFace::Create(record, nullptr, &box));
        if (face)
            face->CastAxisRay({p[0], p[1], p[2]}, direction, hits);
        else
            OBBTree::CountAxisRayHits({p[0], p[1], p[2]}, direction, record->GetTriangleTree(),
                                      hits);
    }
    return hits;
}

// Whether the ray from p along the axis direction meets an edge or a vertex
// of the part, or runs along a face (a dense walk along the ray, a hair to
// either side across it): the cases this test is about.
bool Grazes(const Solid& s, const V3& p, int direction) {
    const V3 d{AxisDirections[direction].x, AxisDirections[direction].y,
               AxisDirections[direction].z};
    const int k = direction % 3;
    const double h = 1e-7;
    for (int side = 0; side < 4; ++side) {
        V3 off{0, 0, 0};
        off[size_t((k + 1 + side % 2) % 3)] = side < 2 ? h : -h;
        // The step is far finer than the gap between face levels.
        for (double t = 1e-3; t < 8; t += 1e-3)
            if (s.inside(p + t * d + off) != s.inside(p + t * d)) return true;
    }
    return false;
}

// Whether the ray passes from the open inside to the open outside (or back)
// at q, a hair before and after it.
bool CrossesAt(const Solid& s, const V3& q, int direction) {
    const V3 d{AxisDirections[direction].x, AxisDirections[direction].y,
               AxisDirections[direction].z};
    const double h = 1e-6;
    const V3 before = q - h * d, after = q + h * d;
    if (s.onBoundary(before, 1e-9) || s.onBoundary(after, 1e-9)) return false;
    return s.inside(before) != s.inside(after);
}

TEST(EdgeHits, AxisRaysKeepTheirParityWhateverWayTheEdgesRun) {
    int grazing = 0, cast = 0;
    for (Solid& s : Solids()) {
        Vexil_Engine* engine = vexilCreateEngine();
        Install(engine);
        const auto set = CreateSet(engine, s.part);
        for (const V3& p : s.probes)
            for (int d = 0; d < 6; ++d) {
                const std::vector<AxisRayHit> hits = CastThroughAll(*set, p, d);
                ++cast;
                if (Grazes(s, p, d)) ++grazing;
                const std::string where = s.name + " from (" + std::to_string(p[0]) + ", " +
                                          std::to_string(p[1]) + ", " + std::to_string(p[2]) +
                                          ") along " + std::to_string(d);
                EXPECT_EQ(hits.size() % 2 == 1, s.inside(p)) << where;
                // Where the ray plainly passes into or out of the part, one
                // face alone reports it, so the parity needs no second ray;
                // a ray that only touches an edge may meet both faces there.
                for (const AxisRayHit& hit : hits) {
                    size_t same = 0;
                    for (const AxisRayHit& other : hits)
                        same += DistanceSquared(hit.point, other.point) <= 1e-12 ? 1 : 0;
                    if (CrossesAt(s, {hit.point.x, hit.point.y, hit.point.z}, d))
                        EXPECT_EQ(same, 1u) << where;
                    else
                        EXPECT_LE(same, 2u) << where;
                }
                // Every hit lies on the part's boundary, ahead of the probe.
                for (const AxisRayHit& hit : hits) {
                    const V3 q{hit.point.x, hit.point.y, hit.point.z};
                    EXPECT_TRUE(s.onBoundary(q, 1e-9))
                        << where;
                    const double ahead = Dot(q - p, {AxisDirections[d].x, AxisDirections[d].y,
                                                     AxisDirections[d].z});
                    EXPECT_GT(ahead, 0.0) << where;
                }
            }
        vexilDeleteEngine(engine);
    }
    // The grids put many rays onto edges, vertices and faces' planes.
    EXPECT_GT(grazing, 300);
    EXPECT_GT(cast, 2000);
}

// A point part: a small sphere without edges, whose probe point (the centre
// plus the radius along x) is placed at p of the solid's frame. The solid and
// the ball share each placement; translations and the scale 2 are exact in
// the engine's float transforms, so the probe stays on its edge or plane.
TEST(EdgeHits, APointPartIsInsideExactlyWhereTheClosedFormSaysSo) {
    const double r = 0.01;
    const Part ball = WholeSphere(r);
    const Pose placements[] = {Pose{}, Pose::Make({0, 0, 1}, 0, {0.5, -1.25, 2}),
                               Pose::Make({0, 0, 1}, 0, {-4, 0.75, 1}, 2.0)};
    int inside = 0, outside = 0;
    for (const Solid& s : Solids())
        for (const Pose& placement : placements)
            for (const V3& p : s.probes) {
                const Pose ballAt = placement.After(Pose::Make({0, 0, 1}, 0, p - V3{r, 0, 0}));
                const bool expected = s.inside(p);
                (expected ? inside : outside)++;
                EXPECT_EQ(fixturescenes::Collides(s.part, placement, ball, ballAt, 0, false, false),
                          expected)
                    << s.name << " about (" << p[0] << ", " << p[1] << ", " << p[2] << ")";
            }
    EXPECT_GT(inside, 50);
    EXPECT_GT(outside, 500);
}

}  // namespace
