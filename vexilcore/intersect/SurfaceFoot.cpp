/*
 * Nearest-point projection onto analytic surfaces in closed form, and a golden-section search for
 * the minimum of a function. SurfaceFoot switches on the surface kind; the cylinder, cone and
 * torus first reduce the problem to the half-plane through the axis and p, using the unit radial
 * direction from Across. A surface of revolution goes to RevolutionFoot instead. Where that
 * direction or the sphere's does not exist, the answer is false, except on a cone's axis.
 */
#include "intersect/SurfaceFoot.h"

#include <cmath>
#include <functional>

#include "geometry/Cone3d.h"
#include "geometry/Cylinder3d.h"
#include "geometry/GoldenSection.h"
#include "geometry/Plane3d.h"
#include "geometry/RevolveSurf3d.h"
#include "geometry/Sphere3d.h"
#include "geometry/Surface3d.h"
#include "geometry/Torus3d.h"
#include "intersect/QuadricVec.h"
#include "intersect/RevolutionPatch.h"

using namespace vexil::detail;

namespace {
// Below this a direction has no length of its own.
constexpr double kTiny = 1e-14;
// Golden-section steps: the bracket shrinks to 1e-17 of its width.
constexpr int kGoldenSteps = 80;

// The unit part of w across the unit axis, or false on the axis.
bool Across(const Vector3d& w, const Vector3d& axis, Vector3d& out) {
    // Taking away the axial part leaves the radial one; this holds only for a unit axis.
    out = Along(w, -Dot(w, axis), axis);
    const double l = Length(out);
    // The negated test also turns away NaN. On false, out keeps the unscaled remainder and must
    // not be used as a direction.
    if (!(l > kTiny)) return false;
    out = Times(1.0 / l, out);
    return true;
}

}  // namespace

bool SurfaceFoot(const Surface3d& surface, const Point3d& p, Point3d& foot) {
    switch (surface.GetType()) {
        case SurfacePlane: {
            const auto& s = static_cast<const Plane3d&>(surface);
            // The bracket is the signed distance for a unit normal: with normal (0, 0, 1), d = 2
            // and p at z = 5 it is 3, and the foot lands at z = 2.
            foot = Along(p, -(Dot(s.normal, p) - s.d), s.normal);
            return true;
        }
        case SurfaceSphere: {
            const auto& s = static_cast<const Sphere3d&>(surface);
            const Vector3d w = Minus(p, s.centre);
            const double l = Length(w);
            if (!(l > kTiny)) return false;
            foot = Along(s.centre, s.radius / l, w);
            return true;
        }
        case SurfaceCylinder: {
            const auto& s = static_cast<const Cylinder3d&>(surface);
            const Vector3d& a = s.axis.direction;
            const Vector3d w = Minus(p, s.axis.origin);
            Vector3d e;
            if (!Across(w, a, e)) return false;
            foot = Along(Along(s.axis.origin, Dot(w, a), a), s.radius, e);
            return true;
        }
        case SurfaceCone: {
            const auto& s = static_cast<const Cone3d&>(surface);
            const Vector3d w = Minus(p, s.apex);
            Vector3d e;
            if (!Across(w, s.axis, e)) {
                // On the axis (an edge through the apex passes here) every
                // ruling is as near: any one.
                const Vector3d& a = s.axis;
                // Keeps the helper direction well off the axis: with |a.x| below 0.6 the x axis
                // leaves a part longer than 0.8 across a, otherwise |a.y| is at most 0.8 and the y
                // axis leaves at least 0.6.
                const Vector3d x = std::fabs(a.x) < 0.6 ? Vector3d{1, 0, 0} : Vector3d{0, 1, 0};
                if (!Across(x, a, e)) return false;
            }
            // The ruling in p's half-plane; past the apex the apex is nearest.
            const Vector3d g =
                Plus(Times(std::cos(s.halfAngle), s.axis), Times(std::sin(s.halfAngle), e));
            const double t = Dot(w, g);
            foot = t > 0.0 ? Along(s.apex, t, g) : s.apex;
            return true;
        }
        case SurfaceTorus: {
            const auto& s = static_cast<const Torus3d&>(surface);
            Vector3d e;
            if (!Across(Minus(p, s.centre), s.axis, e)) return false;
            // The tube's centre on p's side. With major radius 5, minor radius 1 and p in the
            // mid-plane 8 from the axis, c lies at 5, w has length 3 and the foot lies at 6.
            const Point3d c = Along(s.centre, std::fabs(s.majorRadius), e);
            const Vector3d w = Minus(p, c);
            const double l = Length(w);
            if (!(l > kTiny)) return false;
            foot = Along(c, s.minorRadius / l, w);
            return true;
        }
        case SurfaceRevolution:
            return RevolutionFoot(static_cast<const RevolveSurf3d&>(surface), p, foot);
        default:
            return false;
    }
}

double MinimumBetween(double a, double b, const std::function<double(double)>& f) {
    // std::less makes the search keep the smaller value; the result is the middle of the last
    // bracket, a parameter and not f's value there.
    const GoldenBracket s = GoldenSections(f, a, b, std::less<double>(), kGoldenSteps);
    return 0.5 * (s.lo + s.hi);
}
