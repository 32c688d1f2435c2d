/*
 * Converts between points and longitude and latitude on a sphere, and cuts the sphere with rays
 * along fixed axis directions. Evaluate scales the unit normal of NormalAtParams by the radius and
 * adds the centre; ParamsOfPoint goes the other way through LonLatOfPoint. Both ways measure
 * angles from the world axes, so their formulas must change together.
 */
#include "geometry/Sphere3d.h"
#include "geometry/Angles.h"

#include <cmath>

#include "geometry/Globals.h"
#include "geometry/Round3d.h"

using vexil::detail::kHalfPi;
using vexil::detail::kPi;
using vexil::detail::kTwoPi;

namespace {
// On-sphere band of IsPointOn.
constexpr double kOnSphere = 1e-9;
// Offsets below this count as zero in the longitude and latitude.
constexpr double kAxisBand = 1e-9;
// A ray whose distance from the centre is within this of the radius grazes.
constexpr double kGrazing = 1e-8;
}  // namespace

bool Sphere3d::NormalAt(const Point3d& p, Vector3d& n) const {
    Subtract(p, centre, n);
    Normalize(n);
    return true;
}

bool Sphere3d::ParamsOfPoint(const Point3d& p, double& u, double& v) const {
    LonLatOfPoint(p.x, p.y, p.z, u, v);
    return true;
}

bool Sphere3d::Evaluate(double u, double v, Point3d& p) const {
    Vector3d n;
    NormalAtParams(u, v, n);
    p = Point3d{centre.x + radius * n.x, centre.y + radius * n.y, centre.z + radius * n.z};
    return true;
}

bool Sphere3d::NormalAtParams(double u, double v, Vector3d& n) const {
    n = Vector3d{std::cos(u) * std::cos(v), std::sin(u) * std::cos(v), std::sin(v)};
    return true;
}

bool Sphere3d::IsPointOn(const Point3d& p) const {
    // Compares lengths rather than squares, so the band is a distance and does not vary with the
    // radius.
    return std::fabs(std::sqrt(DistanceSquared(p, centre)) - radius) < kOnSphere;
}

void Sphere3d::LonLatOfPoint(double x, double y, double z, double& lon, double& lat) const {
    const double dx = x - centre.x, dy = y - centre.y, dz = z - centre.z;
    // Near dx = 0 the quotient dy / dx blows up, so the longitude is set directly; a point on the
    // polar axis with dy = 0 gets 3 pi/2.
    if (std::fabs(dx) < kAxisBand) {
        lon = dy > 0.0 ? kHalfPi : 3.0 * kHalfPi;
    } else {
        lon = std::atan(dy / dx);
        // atan covers only the half with dx > 0. Offsets (-1, -1) give pi/4, then 5 pi/4; offsets
        // (1, -1) give -pi/4, then 7 pi/4.
        if (dx < 0.0) lon += kPi;
        if (lon < 0.0) lon += kTwoPi;
    }
    if (std::fabs(dz) < kAxisBand) {
        lat = 0.0;
        return;
    }
    const double rho = std::sqrt(dx * dx + dy * dy);
    if (rho < kAxisBand)
        lat = dz > 0.0 ? kHalfPi : -kHalfPi;
    else
        lat = std::atan(dz / rho);
}

bool Sphere3d::AxisRayHits(const Point3d& p, int index, std::vector<Point3d>& out) const {
    out.clear();
    if (index < 0 || index > 5) return false;
    const Vector3d& dir = AxisDirections[index];
    Vector3d w;
    // Needs a unit dir: f is then the foot of the centre on the ray's line, possibly behind p.
    const double along = Dot(Subtract(centre, p, w), dir);
    const Point3d f{p.x + along * dir.x, p.y + along * dir.y, p.z + along * dir.z};
    const double delta = std::sqrt(DistanceSquared(centre, f));
    auto ahead = [&](const Point3d& x) {
        Vector3d fromP;
        return Dot(Subtract(x, p, fromP), dir) > 0.0;
    };
    if (std::fabs(delta - radius) < kGrazing) {
        if (ahead(f)) out.push_back(f);
        return false;
    }
    if (delta >= radius) return false;
    const double m = std::sqrt(std::fabs(radius * radius - delta * delta));
    // With radius 5 and delta 3, m is 4. The hit farther along dir comes first, and a p inside the
    // sphere keeps only that one.
    const Point3d hits[2] = {{f.x + m * dir.x, f.y + m * dir.y, f.z + m * dir.z},
                             {f.x - m * dir.x, f.y - m * dir.y, f.z - m * dir.z}};
    for (const Point3d& h : hits)
        if (ahead(h)) out.push_back(h);
    return !out.empty();
}
