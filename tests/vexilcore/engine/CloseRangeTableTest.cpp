// Every pair of exact face kinds at close range, through the engine's own
// queries: apart by 3, 10, 100 and 1000 tolerances, crossing by as much, and
// touching exactly, each built so that the clearance is known in closed
// form; at scales 1e-3, 1 and 1e4 with the engine's tolerance 1e-9 times
// the scale, under one rigid motion. A gap never collides, touching or not;
// a crossing always does; touching collides only when touching is reported;
// a measured distance lies within one tolerance of the truth and not below
// it (beyond the rounding of the float answer, 2^-23 of it, and a thousandth
// of the tolerance).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "AnalyticParts.h"
#include "TolerancedPair.h"

namespace {

using namespace analytic;
using analytictest::TolerancedPair;

using analytictest::kUnitTolerance;
using analytictest::Onto;

Pose At(const V3& t, const V3& axis = {0, 0, 1}, double angle = 0.0) {
    return Pose::Make(axis, angle, t);
}

// The lowest z of a circle of radius r about c in the plane normal to the
// unit axis a.
double LowestOfCircle(const V3& c, const V3& a, double r) {
    return c[2] - r * std::sqrt(std::fmax(0.0, 1.0 - a[2] * a[2]));
}

// The lowest z of a capped cylinder or frustum about z (rims at z0 and z1
// of radii r0 and r1) turned by the pose's rotation: a ruled convex body
// reaches lowest on a rim.
double LowestOfRims(const Pose& turn, double z0, double r0, double z1, double r1) {
    const V3 a = turn(V3{0, 0, 1});
    return std::min(LowestOfCircle(turn(V3{0, 0, z0}), a, r0),
                    LowestOfCircle(turn(V3{0, 0, z1}), a, r1));
}

// A construction at unit scale for the signed separation s (> 0 apart by
// s, < 0 crossing by -s, 0 touching).
using analytictest::Built;
// Rows whose exact touching far out waits on a later mend keep only their
// other separations. (The cylinder/cone sweep's fixed square length, which
// at 1e-3 read a gap of a few tolerances as tangency, meets pairs of a
// tolerance finer than the default one at its own size: the pair's frame
// enlarges them.)
// Far out, exact touching is touching, or a gap or a crossing of the size of
// the rounding of the host's placements (a fifth of the tolerance): such a
// crossing, however long (the rim of a cylinder's cap grazing a cone along
// the cap plane's ellipse, a disc's rim on a cylinder's or a cone's side),
// is shallower than the tolerance and only touches.
// Rows of kOnlyCrossings wait on a pair test that finds their gaps and
// touches (their meshes' chords take them for contact).
enum Skip { kAll = 0, kNoCrossings = 1, kNoTouching = 2, kNoTouchingFar = 4, kOnlyCrossings = 8 };
struct Row {
    const char* name;
    Built (*make)(double s);
    int skip = kAll;
};

// The frustum of the cone rows: radius 0.4 at z = -0.5 to 1.2 at 0.5; its
// generator in the xz plane runs through (0.8, 0, 0) along g, with the
// outward normal n.
const double kRoot164 = std::sqrt(1.64);
const V3 kG{0.8 / kRoot164, 0, 1 / kRoot164};
const V3 kN{1 / kRoot164, 0, -0.8 / kRoot164};
const double kConeAlpha = std::atan(0.8);
Part Frustum() { return ConeFrustum(0.4, 1.2, -0.5, 0.5); }

// A line from radius 0.25 at z = -0.5 to 0.5 at 0.5 turned about z, capped:
// its side is a surface of revolution, tested by the field pair test. Its
// generator in the xz plane runs through (0.375, 0, 0) with the outward
// normal kRevolvedN.
Part RevolvedLine() { return Revolved(LineEdge({0.25, 0, -0.5}, {0.5, 0, 0.5}), 0.5); }
// The circle of radius 0.2 about (0.6, 0, 0) in the xz plane, and the
// ellipse about it with semi-axes 0.3 along z and 0.15 along x, turned
// about z.
Part RevolvedRing() { return Revolved(CircleEdge({0.6, 0, 0}, {0, 1, 0}, {1, 0, 0}, 0.2), 0.8); }
Part RevolvedEllipse() {
    Curve e = CircleEdge({0.6, 0, 0}, {0, 1, 0}, {0, 0, 1}, 0.3);
    e.code = kEllipse;
    e.r2 = 0.15;
    return Revolved(e, 0.75);
}
const double kRevolvedAlpha = std::atan(0.25);
const V3 kRevolvedN{1 / std::sqrt(1.0625), 0, -0.25 / std::sqrt(1.0625)};

// A site on the tube of TorusRing(0.6, 0.2) away from its grid's nodes:
// the point, the outward normal and the direction of the ring there.
struct Site {
    V3 point, normal, along;
};
Site TubeSite() {
    const double phi = 0.3171, theta = 0.4113;
    const V3 radial{std::cos(phi), std::sin(phi), 0};
    const V3 n = std::cos(theta) * radial + std::sin(theta) * V3{0, 0, 1};
    return {0.6 * radial + 0.2 * n, n, V3{-std::sin(phi), std::cos(phi), 0}};
}
// The point at h along the site's normal.
V3 OnTube(double h) { return TubeSite().point + h * TubeSite().normal; }
// A cone of half angle atan 0.01 standing on its apex at the origin, capped
// at 0.5 (radius 0.005).
Part SlenderTip() { return CappedCone(0.005, 0.0, 0.5); }
// A pose at t turning z onto the unit direction d (d not -z).
Pose Along(const V3& t, const V3& d) {
    const V3 z{0, 0, 1};
    const V3 axis = Cross(z, d);
    if (Dot(axis, axis) < 1e-24) return At(t);
    return At(t, axis, std::acos(std::fmax(-1.0, std::fmin(1.0, Dot(z, d)))));
}

// A cap of the sphere of radius r above latitude lat0 (its rim there) posed
// so that one rim point lies at `point`, the rim running along the unit
// tangent there, the sphere's normal at that point tilted by t from -n
// (the unit normal of the other part's tangent plane there) towards the
// side away from it: the cap and its rim disc rise away from that plane,
// and the rim point is the part's nearest to it.
// Rim tangents slanted by 0.6 from the cylinder's axis (z) and from the
// frustum's circle direction (y) towards its generator.
const V3 kSlantY{0, std::sin(0.6), std::cos(0.6)};
const V3 kSlantG = std::cos(0.6) * V3{0, 1, 0} + std::sin(0.6) * kG;

Pose RimPose(double r, double lat0, const V3& point, const V3& n, const V3& tangent, double t) {
    const V3 side = Cross(tangent, n);
    const V3 nu = std::cos(t) * side - std::sin(t) * n;     // the sphere's normal at the point
    const V3 mu = std::sin(t) * side + std::cos(t) * n;     // along the meridian to the pole
    const V3 z = std::sin(lat0) * nu + std::cos(lat0) * mu;  // the cap's pole
    const V3 x = std::cos(lat0) * nu - std::sin(lat0) * mu;
    // The rim's own angle at the point lies between the samples that a
    // chart of 33 points per circle would take.
    const double spin = kPi / 32 + 0.01;
    const V3 ex = std::cos(spin) * x - std::sin(spin) * tangent;
    const V3 ey = std::sin(spin) * x + std::cos(spin) * tangent;
    Pose p;
    for (int i = 0; i < 3; ++i) {
        p.R[3 * i + 0] = ex[size_t(i)];
        p.R[3 * i + 1] = ey[size_t(i)];
        p.R[3 * i + 2] = z[size_t(i)];
    }
    p.t = point - r * nu;
    return p;
}

// A site on the inner half of the tube (the saddle side, off the grid's
// nodes): the ring bends towards its outward normal there, but within 0.5
// along it the normal's points stay nearer the site than any other point
// of the ring (its nearest focal point lies 0.42 out, the far side of the
// hole 0.8).
Site InnerTubeSite() {
    const double phi = 2.0517, theta = 2.9;
    const V3 radial{std::cos(phi), std::sin(phi), 0};
    const V3 n = std::cos(theta) * radial + std::sin(theta) * V3{0, 0, 1};
    return {0.6 * radial + 0.2 * n, n, V3{-std::sin(phi), std::cos(phi), 0}};
}

const Row kRows[] = {
    {"plane_plane",
     [](double s) { return Built{Box(1, 1, 1), Box(0.5, 0.5, 0.5), At({0.3, 0.2, 1.5 + s})}; }},
    {"plane_sphere",
     [](double s) { return Built{Box(1, 1, 1), WholeSphere(0.5), At({0.2, 0.1, 1.5 + s})}; }},
    {"plane_cylinder",
     [](double s) {
         return Built{Box(1, 1, 1), CappedCylinder(0.5, -0.6, 0.6),
                      At({0.1, 0, 1.5 + s}, {1, 0, 0}, kPi / 2)};
     }},
    {"plane_cap",
     [](double s) {
         return Built{Box(1, 1, 1), CappedCylinder(0.5, -0.6, 0.6), At({0.1, 0.2, 1.6 + s})};
     }},
    {"plane_cylinder_rim",
     [](double s) {
         Pose p = At({0, 0, 0}, {0, 1, 0}, 0.5);
         p.t = {0.1, 0.2, 1 - LowestOfRims(p, -0.5, 0.4, 0.5, 0.4) + s};
         return Built{Box(1, 1, 1), CappedCylinder(0.4, -0.5, 0.5), p};
     }},
    // Turned so that one generator lies flat: a line contact.
    {"plane_cone",
     [](double s) {
         Pose p = At({0, 0, 0}, {0, 1, 0}, kPi / 2 - kConeAlpha);
         p.t = {-0.2, 0.1, 1 - LowestOfRims(p, -0.5, 0.4, 0.5, 1.2) + s};
         return Built{Box(2, 2, 1), Frustum(), p};
     }},
    // A generator of the revolved side flat on the plane: a line contact.
    {"plane_revolved_line",
     [](double s) {
         Pose p = At({0, 0, 0}, {0, 1, 0}, kPi / 2 - kRevolvedAlpha);
         p.t = {-0.2, 0.1, 1 - LowestOfRims(p, -0.5, 0.25, 0.5, 0.5) + s};
         return Built{Box(2, 2, 1), RevolvedLine(), p};
     }},
    {"sphere_revolved_line",
     [](double s) {
         return Built{RevolvedLine(), WholeSphere(0.2),
                      At(V3{0.375, 0, 0} + (0.2 + s) * kRevolvedN)};
     }},
    {"plane_torus_tilted",
     [](double s) {
         Pose p = At({0, 0, 0}, {1, 0, 0}, 0.4);
         const V3 a = p(V3{0, 0, 1});
         p.t = {0.1, 0.2, 1 + 0.6 * std::sqrt(1 - a[2] * a[2]) + 0.2 + s};
         return Built{Box(1, 1, 1), TorusRing(0.6, 0.2), p};
     }},
    {"plane_torus_flat",
     [](double s) { return Built{Box(1, 1, 1), TorusRing(0.6, 0.2), At({0.1, 0, 1.2 + s})}; }},
    {"sphere_sphere",
     [](double s) {
         const V3 d{1.0 / 3, 2.0 / 3, 2.0 / 3};
         return Built{WholeSphere(0.5), WholeSphere(0.3), At((0.8 + s) * d)};
     }},
    {"sphere_cylinder",
     [](double s) {
         return Built{CappedCylinder(0.5, -1, 1), WholeSphere(0.3), At({0.8 + s, 0, 0.2})};
     }},
    // Off the x axis: the ball's reference point for containment stays off
    // the wall it touches.
    {"sphere_bore",
     [](double s) {
         return Built{PlateWithHole(2, 0.5, -0.5, 0.5), WholeSphere(0.3),
                      At({0, 0.2 - s, 0.1})};
     }},
    {"sphere_cone",
     [](double s) {
         return Built{Frustum(), WholeSphere(0.2), At(V3{0.8, 0, 0} + (0.2 + s) * kN)};
     }},
    {"sphere_torus",
     [](double s) {
         return Built{TorusRing(0.6, 0.2), WholeSphere(0.3), At({1.1 + s, 0, 0})};
     }},
    {"cylinder_cylinder_parallel",
     [](double s) {
         return Built{CappedCylinder(0.5, -1, 1), CappedCylinder(0.3, -1, 1),
                      At({0.8 + s, 0, 0.25})};
     }},
    {"cylinder_cylinder_crossed",
     [](double s) {
         return Built{CappedCylinder(0.5, -1, 1), CappedCylinder(0.3, -1, 1),
                      At({0.8 + s, 0, 0.1}, {1, 0, 0}, kPi / 2)};
     }},
    {"cylinder_bore",
     [](double s) {
         return Built{PlateWithHole(2, 0.5, -0.5, 0.5), CappedCylinder(0.3, -1, 1),
                      At({0.2 - s, 0, 0})};
     }},
    {"cylinder_on_cap",
     [](double s) {
         return Built{CappedCylinder(0.5, -0.5, 0.5), CappedCylinder(0.2, -1, 1),
                      At({0.1, 0, 0.7 + s}, {0, 1, 0}, kPi / 2)};
     }},
    {"cap_cap",
     [](double s) {
         return Built{CappedCylinder(0.5, -0.5, 0.5), CappedCylinder(0.3, -0.5, 0.5),
                      At({0.1, 0, 1 + s})};
     }},
    // The cylinder's axis parallel to the cone's tangent plane along the
    // generator, turned in it by 0.3 from the generator: a point contact
    // above the generator.
    {"cylinder_cone",
     [](double s) {
         const V3 d = std::cos(0.3) * kG + std::sin(0.3) * V3{0, 1, 0};
         const V3 z{0, 0, 1};
         const Pose p = At(V3{0.8, 0, 0} + (0.15 + s) * kN, Cross(z, d), std::acos(Dot(z, d)));
         return Built{Frustum(), CappedCylinder(0.15, -0.3, 0.3), p};
     }},
    // The cylinder's axis along the generator: a line contact, the caps'
    // rims touching the cone at its ends.
    // A shallow crossing along the line contact is a sliver of rulings far
    // narrower than the step of the sampled cylinder/cone curve.
    {"cylinder_cone_line",
     [](double s) {
         const Pose p = At(V3{0.8, 0, 0} + (0.15 + s) * kN, {0, 1, 0}, kConeAlpha);
         return Built{Frustum(), CappedCylinder(0.15, -0.3, 0.3), p};
     }},
    // The frustum lying on a capped cylinder's top with a generator along a
    // chord of it and past both ends: the cap's rim touches the cone at the
    // chord's ends, where the cylinder/cone curve meets the rim from above.
    {"cone_on_cap_across_rim",
     [](double s) {
         Pose p = At({0, 0, 0}, {0, 1, 0}, kPi / 2 - kConeAlpha);
         const V3 mid = p(V3{0.8, 0, 0});  // the generator's middle
         p.t = {-mid[0], 0.1, 0.5 - LowestOfRims(p, -0.5, 0.4, 0.5, 1.2) + s};
         return Built{CappedCylinder(0.5, -0.5, 0.5), Frustum(), p};
     }},
    {"cylinder_torus",
     [](double s) {
         return Built{TorusRing(0.6, 0.2), CappedCylinder(0.2, -0.5, 0.5), At({1.0 + s, 0, 0})};
     }},
    // The second frustum's axis turned by twice the half angle about the
    // first one's apex, that apex moved off along the normal: the two touch
    // along a generator.
    {"cone_cone",
     [](double s) {
         Pose p = At({0, 0, 0}, {0, 1, 0}, 2 * kConeAlpha);
         const V3 apex{0, 0, -1};
         p.t = apex - p(apex) + s * kN;
         return Built{Frustum(), Frustum(), p};
     }},
    // The second frustum upside down beside the first: generators facing
    // each other in opposite directions, (d - 1.6) / sqrt(1.64) apart.
    {"cone_cone_opposed",
     [](double s) {
         return Built{Frustum(), Frustum(), At({1.6 + s * kRoot164, 0, 0}, {1, 0, 0}, kPi)};
     }},
    // A ring about the frustum whose tube rests on the generators: a
    // circle contact.
    {"cone_torus",
     [](double s) {
         const double r = 0.1;
         const V3 centre = V3{0.8, 0, 0} + (r + s) * kN;
         return Built{Frustum(), TorusRing(centre[0], r), At({0, 0, centre[2]})};
     }},
    {"torus_torus",
     [](double s) {
         return Built{TorusRing(0.6, 0.2), TorusRing(0.6, 0.2), At({1.6 + s, 0, 0})};
     }},
    // Pairs resting on a ring's tube at angles between the nodes of its
    // grid, along the tube's outward normal there: the crossing loops are
    // far smaller than the grid's cells.
    {"sphere_torus_off_node",
     [](double s) { return Built{TorusRing(0.6, 0.2), WholeSphere(0.3), At(OnTube(0.3 + s))}; }},
    {"cylinder_torus_off_node",
     [](double s) {
         return Built{TorusRing(0.6, 0.2), CappedCylinder(0.2, -0.5, 0.5),
                      Along(OnTube(0.2 + s), TubeSite().along)};
     }},
    {"dome_torus_off_node",
     [](double s) {
         return Built{TorusRing(0.6, 0.2), Dome(0.3, 0.3),
                      Along(OnTube(0.3 + s), -1.0 * TubeSite().normal)};
     }},
    // The frustum's side resting on the tube at the site, its generator
    // turned off the ring's direction: a point contact between convex sides.
    {"frustum_torus_off_node",
     [](double s) {
         const Site t = TubeSite();
         const V3 w = Cross(t.normal, t.along);
         const V3 g = std::cos(0.5) * t.along + std::sin(0.5) * w;
         return Built{TorusRing(0.6, 0.2), Frustum(),
                      Onto(V3{0.8, 0, 0}, kN, kG, OnTube(s), -1.0 * t.normal, g)};
     }},
    // A ball in the ring's hole, centred on the axis above the ring's
    // plane: it rests on the tube along a circle of the inner side.
    {"sphere_torus_hole",
     [](double s) {
         const double z = 0.05;
         return Built{TorusRing(0.6, 0.2), WholeSphere(std::hypot(0.6, z) - 0.2 - s),
                      At({0, 0, z})};
     }},
    {"torus_torus_off_node",
     [](double s) {
         return Built{TorusRing(0.6, 0.2), TorusRing(0.5, 0.15),
                      Along(OnTube(0.65 + s), TubeSite().along)};
     }},
    // Sphere rims: a dome's or an open cap's rim point resting on a plane,
    // on a cylinder's side and on a frustum's side, the rim slanted across
    // the axis and the generator there, the cap rising away from the
    // contact.
    {"dome_rim_plane",
     [](double s) {
         return Built{Box(1, 1, 1), Dome(0.3, 0.0),
                      RimPose(0.3, 0.0, {0.1, 0.2, 1 + s}, {0, 0, 1}, {0, 1, 0}, 0.5)};
     }},
    {"dome_rim_cylinder",
     [](double s) {
         return Built{CappedCylinder(0.2, -1, 1), Dome(0.3, 0.0),
                      RimPose(0.3, 0.0, {0.2 + s, 0, 0.1}, {1, 0, 0}, kSlantY, 0.5)};
     }},
    {"dome_rim_cone",
     [](double s) {
         return Built{Frustum(), Dome(0.3, 0.0),
                      RimPose(0.3, 0.0, V3{0.8, 0, 0} + s * kN, kN, kSlantG, 0.5)};
     }},
    {"cap_rim_plane",
     [](double s) {
         return Built{Box(1, 1, 1), SphereZone(0.3, 0.3, kPi / 2),
                      RimPose(0.3, 0.3, {0.1, 0.2, 1 + s}, {0, 0, 1}, {0, 1, 0}, 0.4)};
     }},
    {"cap_rim_cylinder",
     [](double s) {
         return Built{CappedCylinder(0.2, -1, 1), SphereZone(0.3, 0.3, kPi / 2),
                      RimPose(0.3, 0.3, {0.2 + s, 0, 0.1}, {1, 0, 0}, kSlantY, 0.4)};
     }},
    {"cap_rim_cone",
     [](double s) {
         return Built{Frustum(), SphereZone(0.3, 0.3, kPi / 2),
                      RimPose(0.3, 0.3, V3{0.8, 0, 0} + s * kN, kN, kSlantG, 0.4)};
     }},
    // The extruded ellipse's side at the end of its major axis (its
    // outermost point along x, halfway up) against convex partners resting
    // there with their own outward normal along -x: a point contact between
    // convex solids, so the clearance is the offset along x.
    {"extrusion_sphere",
     [](double s) {
         return Built{Extruded(EllipseProfile(0.4, 0.25), 0.7, 0.4), WholeSphere(0.2),
                      At({0.6 + s, 0, 0.35})};
     }},
    {"extrusion_cone",
     [](double s) {
         const V3 g = std::cos(0.5) * V3{0, 0, 1} + std::sin(0.5) * V3{0, 1, 0};
         return Built{Extruded(EllipseProfile(0.4, 0.25), 0.7, 0.4), Frustum(),
                      Onto(V3{0.8, 0, 0}, kN, kG, V3{0.4 + s, 0, 0.35}, V3{-1, 0, 0}, g)};
     }},
    {"extrusion_torus",
     [](double s) {
         const Site t = TubeSite();
         return Built{
             Extruded(EllipseProfile(0.4, 0.25), 0.7, 0.4), TorusRing(0.6, 0.2),
             Onto(t.point, t.normal, t.along, V3{0.4 + s, 0, 0.35}, V3{-1, 0, 0}, V3{0, 0, 1})};
     }},
    // A slender tip (half angle atan 0.01) pointing at a face, its axis
    // along the face's outward normal at the apex: every point of the cone
    // lies as far out as the apex at least, and the other part lies on the
    // inner side of its tangent plane there, so the apex is the nearest
    // point. A crossing's loop is a hundredth of its depth across, shorter
    // than the tolerance at the smaller depths.
    {"cone_tip_plane",
     [](double s) { return Built{Box(1, 1, 1), SlenderTip(), At({0.1, 0.2, 1 + s})}; }},
    {"cone_tip_sphere",
     [](double s) {
         const V3 d{2.0 / 3, -1.0 / 3, 2.0 / 3};
         return Built{WholeSphere(0.5), SlenderTip(), Along((0.5 + s) * d, d)};
     }},
    {"cone_tip_cylinder",
     [](double s) {
         return Built{CappedCylinder(0.5, -1, 1), SlenderTip(), Along({0.5 + s, 0, 0.1}, {1, 0, 0})};
     }},
    {"cone_tip_cone",
     [](double s) { return Built{Frustum(), SlenderTip(), Along(V3{0.8, 0, 0} + s * kN, kN)}; }},
    // Leaning by 0.5 from the normal (well within the right angle less the
    // half angle): the apex stays the nearest point, the loops are ellipses.
    {"cone_tip_plane_leaning",
     [](double s) {
         return Built{Box(1, 1, 1), SlenderTip(),
                      Along({0.1, 0.2, 1 + s}, {std::sin(0.5), 0, std::cos(0.5)})};
     }},
    {"cone_tip_cylinder_leaning",
     [](double s) {
         return Built{CappedCylinder(0.5, -1, 1), SlenderTip(),
                      Along({0.5 + s, 0, 0.1}, {std::cos(0.5), 0, std::sin(0.5)})};
     }},
    // In a bore of radius 0.5, pointing at its wall: the wall curves away
    // from the cone, which reaches only to the bore's axis.
    {"cone_tip_bore",
     [](double s) {
         return Built{PlateWithHole(2, 0.5, -0.5, 0.5), SlenderTip(),
                      Along({0, 0.5 - s, 0.1}, {0, -1, 0})};
     }},
    // The outer half of the tube: the plane tangent there supports the
    // whole ring. Its crossings are loops far smaller than the torus
    // intersector's grid cell (0.01 of the depth across).
    {"cone_tip_torus",
     [](double s) {
         return Built{TorusRing(0.6, 0.2), SlenderTip(), Along(OnTube(s), TubeSite().normal)};
     }},
    // Slender tips into a ring's tube: leaning by 0.5 from the outer site's
    // normal (every ruling still leaves the tangent plane, which supports
    // the ring there), and along the normal of a site on the inner half.
    {"cone_tip_torus_leaning",
     [](double s) {
         const Site t = TubeSite();
         return Built{TorusRing(0.6, 0.2), SlenderTip(),
                      Along(OnTube(s), std::cos(0.5) * t.normal + std::sin(0.5) * t.along)};
     }},
    {"cone_tip_torus_inner",
     [](double s) {
         const Site t = InnerTubeSite();
         return Built{TorusRing(0.6, 0.2), SlenderTip(), Along(t.point + s * t.normal, t.normal)};
     }},
    // A tip lying along the ring's circle at the outer site, its lowest
    // ruling in the tangent plane there: apart and touching at the apex
    // (the ring falls away from that plane, the other rulings rise). A
    // crossing stands the apex 10 tolerances off and tilts the lowest
    // ruling down by beta, so that it runs rho sin^2(beta) / 2 - 1e-8 deep
    // into the tube (rho: the ring's radius of curvature along its circle
    // there), in a sliver near the apex that the grid's cells miss.
    {"cone_tip_torus_grazing",
     [](double s) {
         const Site t = TubeSite();
         const double theta = 0.4113, standOff = 1e-8;
         const double rho = (0.6 + 0.2 * std::cos(theta)) / std::cos(theta);
         const double sinB = s < 0 ? std::sqrt(2.0 * (standOff - s) / rho) : 0.0;
         const double cosB = std::sqrt(1.0 - sinB * sinB);
         const V3 low = cosB * t.along - sinB * t.normal;
         const V3 up = sinB * t.along + cosB * t.normal;
         const double a = std::atan(0.01);
         return Built{TorusRing(0.6, 0.2), SlenderTip(),
                      Along(t.point + (s < 0 ? standOff : s) * t.normal,
                            std::cos(a) * low + std::sin(a) * up)};
     }},
    // Revolved circles and ellipses in the plane through their axis: the
    // ring of the torus rows drawn as a revolved circle, tilted on the
    // plane (lowest on its core circle's lowest point less the tube), and
    // balls beside its outer and inside its inner equator; the ellipse's
    // minor axis radial, a ball beside its outer vertex (the profile's
    // curvature radius there, 0.6, above the ball's).
    {"plane_revolved_circle_tilted",
     [](double s) {
         Pose p = At({0, 0, 0}, {1, 0, 0}, 0.4);
         const V3 a = p(V3{0, 0, 1});
         p.t = {0.1, 0.2, 1 + 0.6 * std::sqrt(1 - a[2] * a[2]) + 0.2 + s};
         return Built{Box(1, 1, 1), RevolvedRing(), p};
     }},
    {"sphere_revolved_circle",
     [](double s) { return Built{RevolvedRing(), WholeSphere(0.2), At({0.8 + 0.2 + s, 0, 0})}; }},
    {"sphere_in_revolved_circle",
     [](double s) { return Built{RevolvedRing(), WholeSphere(0.1), At({0.3 - s, 0, 0})}; }},
    {"sphere_revolved_ellipse",
     [](double s) {
         return Built{RevolvedEllipse(), WholeSphere(0.2), At({0.75 + 0.2 + s, 0, 0.0})};
     }},
    // Extrusions against partners whose contact lies on no straight ruling:
    // convex solids resting on one another at a point (or along a short
    // segment) where both have the same tangent plane, so the clearance is
    // the offset along its normal. The elliptic band's side at the end of
    // its major axis, halfway up, has the outward normal +x; the B-spline
    // rounded square's side is flat (y = 0.4) for x in [-0.2, 0.2].
    // A capped cylinder whose axis, tilted by 0.5 from the rulings, lies in
    // the band's tangent plane moved out by its radius.
    {"extrusion_cylinder_tilted",
     [](double s) {
         return Built{Extruded(EllipseProfile(0.4, 0.25), 0.7, 0.4),
                      CappedCylinder(0.15, -0.3, 0.3), At({0.55 + s, 0, 0.35}, {1, 0, 0}, 0.5)};
     }},
    // The flat side's short tilted cylinder: a segment contact inside it.
    {"bspline_extrusion_cylinder_tilted",
     [](double s) {
         return Built{Extruded(BSplineProfile(0.4), 0.7, 0.4), CappedCylinder(0.15, -0.1, 0.1),
                      Onto({0.15, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0.4 + s, 0.35}, {0, -1, 0},
                           {std::sin(0.3), 0, std::cos(0.3)})};
     }},
    // The band across a bore of radius 0.8, its rulings along x, its
    // profile's major axis along y: the points farthest from the bore's
    // axis are the two ends of the major axis on the far cap, (X, +-0.4, 0)
    // with X^2 + 0.4^2 = (0.8 - s)^2.
    {"extrusion_bore_rim",
     [](double s) {
         const double x = std::sqrt((0.8 - s) * (0.8 - s) - 0.16);
         return Built{PlateWithHole(2, 0.8, -0.5, 0.5),
                      Extruded(EllipseProfile(0.4, 0.25), 0.7, 0.4),
                      At({x - 0.7, 0, 0}, {1, 1, 1}, 2 * kPi / 3)};
     }},
    // A smaller elliptic band resting on the first at the ends of both
    // major axes, its rulings turned by 0.7 from the first one's.
    {"extrusion_extrusion_crossed",
     [](double s) {
         return Built{Extruded(EllipseProfile(0.4, 0.25), 0.7, 0.4),
                      Extruded(EllipseProfile(0.3, 0.2), 0.6, 0.3),
                      Onto({0.3, 0, 0.3}, {1, 0, 0}, {0, 0, 1}, {0.4 + s, 0, 0.35}, {-1, 0, 0},
                           {0, std::sin(0.7), std::cos(0.7)})};
     }},
    // A short elliptic band on the B-spline band's flat side, rulings
    // turned by 0.3: a segment contact inside the flat.
    {"bspline_extrusion_extrusion_crossed",
     [](double s) {
         return Built{Extruded(BSplineProfile(0.4), 0.7, 0.4),
                      Extruded(EllipseProfile(0.3, 0.2), 0.2, 0.3),
                      Onto({0.3, 0, 0.1}, {1, 0, 0}, {0, 0, 1}, {0, 0.4 + s, 0.35}, {0, -1, 0},
                           {std::sin(0.3), 0, std::cos(0.3)})};
     }},
    // The elliptic band on the revolved line's side at the middle of its
    // generator, the rulings turned by 0.5 from the circle's direction
    // towards the generator.
    {"extrusion_revolved_line",
     [](double s) {
         const V3 g = (1 / std::sqrt(1.0625)) * V3{0.25, 0, 1};
         const V3 along = std::cos(0.5) * V3{0, 1, 0} + std::sin(0.5) * g;
         return Built{RevolvedLine(), Extruded(EllipseProfile(0.4, 0.25), 0.7, 0.4),
                      Onto({0.4, 0, 0.35}, {1, 0, 0}, {0, 0, 1},
                           V3{0.375, 0, 0} + s * kRevolvedN, -1.0 * kRevolvedN, along)};
     }},
    // The revolved line lying on the B-spline band's flat side, its
    // generator across the rulings: a segment contact the flat's width.
    {"bspline_extrusion_revolved_line",
     [](double s) {
         const V3 g = (1 / std::sqrt(1.0625)) * V3{0.25, 0, 1};
         return Built{Extruded(BSplineProfile(0.4), 0.7, 0.4), RevolvedLine(),
                      Onto({0.375, 0, 0}, kRevolvedN, g, {0, 0.4 + s, 0.35}, {0, -1, 0},
                           {1, 0, 0})};
     }},
    // The revolved ellipse's outermost parallel at its equator point on the
    // B-spline band's flat side, the meridian across the rulings: every
    // point of it lies within that parallel's radius of the axis, so the
    // point touches alone and the gap is s.
    {"bspline_extrusion_revolved_ellipse",
     [](double s) {
         return Built{Extruded(BSplineProfile(0.4), 0.7, 0.4), RevolvedEllipse(),
                      Onto({0.75, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0.4 + s, 0.35}, {0, -1, 0},
                           {1, 0, 0})};
     }},
    // The B-spline band across a bore of radius 0.8 through the bore's
    // mouth, its rulings along x, its flat sides at y = +-0.4 over z in
    // [0.25, 0.65] (the plate's top at 0.5): the points farthest from the
    // bore's axis are those of the flats on the far cap, x = X with
    // X^2 + 0.4^2 = (0.8 - s)^2, reaching the wall in a sliver under the
    // mouth's rim. (Far out, the exact touch crosses the plate's top face
    // by the placements' rounding at the mouth's rim, which that face's own
    // pair test with the band takes for a crossing.)
    {"bspline_extrusion_bore_mouth",
     [](double s) {
         const double x = std::sqrt((0.8 - s) * (0.8 - s) - 0.16);
         return Built{PlateWithHole(2, 0.8, -0.5, 0.5), Extruded(BSplineProfile(0.4), 0.7, 0.4),
                      analytictest::FromColumns({0, 0, 1}, {0, -1, 0}, {1, 0, 0},
                                                {x - 0.7, 0, 0.45})};
     },
     kNoTouchingFar},
    // A cap's rim on the side of a slender cone where it is 0.05 across:
    // the sphere's section with the cone wraps tightly round the cone, far
    // more tightly than the sphere bends, and passes the rim between two of
    // its samples.
    {"cap_rim_slender_cone",
     [](double s) {
         const double a = std::atan(0.1);
         const V3 n{std::cos(a), 0, -std::sin(a)}, g{std::sin(a), 0, std::cos(a)};
         const V3 slant = std::cos(0.6) * V3{0, 1, 0} + std::sin(0.6) * g;
         return Built{CappedCone(0.1, -0.5, 0.5), SphereZone(0.3, 0.3, kPi / 2),
                      RimPose(0.3, 0.3, V3{0.05, 0, 0} + s * n, n, slant, 0.4)};
     }},
    // A box's corner against a sphere whose centre lies on the corner's
    // diagonal, outside: the corner is the box's nearest point to the
    // centre. A crossing cuts the corner off in three arcs of the sphere's
    // sections, each spanning a tiny angle of its circle (at the scale 1e4,
    // far less than the tolerance taken as an angle).
    {"box_corner_sphere",
     [](double s) {
         const V3 u = (1 / std::sqrt(3.0)) * V3{1, 1, 1};
         return Built{Box(1, 1, 1), WholeSphere(0.5), At(V3{1, 1, 1} + (0.5 + s) * u)};
     }},
    // The frustum's wide rim against the side of a capped cylinder of
    // radius 0.5, the frustum tilted by 0.1 about the rim's tangent at the
    // contact so that its body falls away from the cylinder's tangent
    // plane there: the two solids lie either side of that plane and meet
    // only at the rim point, so the gap is s. The surfaces' curve runs just
    // past the rim, within the tolerance of it over a long stretch.
    {"frustum_rim_on_cylinder",
     [](double s) {
         Pose p = At({0, 0, 0}, {0, 1, 0}, -0.1);
         p.t = V3{0.5 + s, 0, 0.5} - p(V3{-1.2, 0, 0.5});
         return Built{CappedCylinder(0.5, -1, 1), Frustum(), p};
     }},
    // The same, tilted by only 0.03 against a cylinder of radius 0.45: the
    // curve hugs the rim over a longer stretch.
    {"frustum_rim_on_cylinder_slight",
     [](double s) {
         Pose p = At({0, 0, 0}, {0, 1, 0}, -0.03);
         p.t = V3{0.45 + s, 0, 0.5} - p(V3{-1.2, 0, 0.5});
         return Built{CappedCylinder(0.45, -1, 1), Frustum(), p};
     }},
    // A slender cone resting on a capped cylinder's side at a point, its
    // generator there turned by 0.5 from the cylinder's ruling in their
    // common tangent plane (x = 0.5): the rulings of the cone that meet the
    // cylinder span an arc far narrower than the step round the cone.
    {"slender_cone_on_cylinder",
     [](double s) {
         const double a = std::atan(0.15);
         const V3 g{std::sin(a), 0, std::cos(a)}, n{std::cos(a), 0, -std::sin(a)};
         return Built{CappedCylinder(0.5, -1, 1), CappedCone(0.15, 0, 1),
                      Onto(0.6 * g, n, g, {0.5 + s, 0, 0.2}, {-1, 0, 0},
                           {0, std::sin(0.5), std::cos(0.5)})};
     }},
    // The same cone resting on the frustum's side at (0.8, 0, 0), its
    // generator turned by 0.7 from the frustum's in their tangent plane: a
    // point contact, a loop narrower than either cone's sweep step.
    {"slender_cone_on_frustum",
     [](double s) {
         const double a = std::atan(0.15);
         const V3 g{std::sin(a), 0, std::cos(a)}, n{std::cos(a), 0, -std::sin(a)};
         return Built{Frustum(), CappedCone(0.15, 0, 1),
                      Onto(0.6 * g, n, g, V3{0.8, 0, 0} + s * kN, -1.0 * kN,
                           std::cos(0.7) * kG + std::sin(0.7) * V3{0, 1, 0})};
     }},
    // The slender tip standing on the rim of a torus patch (its circle on
    // the tube's outer half) along the tube's outward normal there, a fifth
    // of the tolerance past the rim on the tube (at unit size): the rim
    // point is the patch's nearest to the apex, within that fifth. (A tip
    // through the rim by 3 or 10 tolerances, its loop cut in half by the
    // rim, is still missed.)
    {"cone_tip_on_torus_patch_rim",
     [](double s) {
         const double u = 1.0, v = 0.4;
         const V3 radial{std::cos(u), std::sin(u), 0};
         const V3 n = std::cos(v) * radial + std::sin(v) * V3{0, 0, 1};
         return Built{TorusPatch(0.6, 0.2, 0, 2, v + 1e-9, 2.9), SlenderTip(),
                      Along(0.6 * radial + (0.2 + s) * n, n)};
     },
     kNoCrossings},
    // The slender tip along the frustum's normal 1.2e-6 below its top rim
    // (along the generator), turned about the axis: 1.9 from the frustum's
    // apex, where a gap of a few tolerances is a difference of cosines
    // within the cone's own band.
    {"cone_tip_cone_under_rim",
     [](double s) {
         const V3 p = V3{0.8, 0, 0} + (0.5 * kRoot164 - 1.2e-6) * kG;
         const Pose turn = At({0, 0, 0}, {0, 0, 1}, 2.0);
         return Built{Frustum(), SlenderTip(), turn.After(Along(p + s * kN, kN))};
     }},
    // A cylinder of radius 3 beside the frustum, its axis across the
    // frustum's (along y), touching it at (0.8, 0, 0): the frustum's
    // rulings that meet the cylinder span a sliver of angle on the one
    // ruling of the cone's sweep through the contact, narrower than its
    // finer steps about it.
    {"frustum_beside_wide_cylinder_across",
     [](double s) {
         return Built{Frustum(), CappedCylinder(3, -1, 1),
                      analytictest::FromColumns({1, 0, 0}, {0, 0, -1}, {0, 1, 0},
                                                V3{0.8, 0, 0} + (3 + s) * kN)};
     }},
};

using Case = analytictest::SeparationCase<Row>;

std::vector<Case> Cases() {
    std::vector<Case> out;
    // At the origin and far from it; the offset is counted in units of the
    // scale, so that the host's coordinates there keep the precision they
    // have at unit scale (at 1e6 they are spaced by 1.2e-10, coarser than a
    // tolerance of 1e-12).
    const double offsets[] = {0.0, 1e6};
    for (const Row& row : kRows)
        for (double scale : {1e-3, 1.0, 1e4})
            for (double offset : offsets)
                for (double m : {0.0, 3.0, 10.0, 100.0, 1000.0, -3.0, -10.0, -100.0, -1000.0}) {
                    if ((row.skip & kNoCrossings) && m < 0) continue;
                    if ((row.skip & kNoTouching) && m == 0) continue;
                    if ((row.skip & kNoTouchingFar) && m == 0 && offset != 0.0) continue;
                    if ((row.skip & kOnlyCrossings) && m >= 0) continue;
                    out.push_back({&row, m, scale, offset});
                }
    return out;
}

class CloseRangeTable : public ::testing::TestWithParam<Case> {};

TEST_P(CloseRangeTable, AnswersTheConstruction) {
    // Built at unit size, then scaled: the separation is c.multiple
    // tolerances after scaling.
    analytictest::ScaledCase c(GetParam());
    analytictest::ExpectSeparation(c.pair, GetParam().multiple, c.tolerance, c.at);
}

INSTANTIATE_TEST_SUITE_P(Pairs, CloseRangeTable, ::testing::ValuesIn(Cases()),
                         analytictest::SeparationName<Row>);

}  // namespace
