#pragma once
// A surface of revolution seen in its meridian half plane: a point of space
// is (distance from the axis, height along it), and its distance from the
// surface is the distance of that point from the profile drawn there. The
// profile is extended beyond the ends of an open profile along its end
// tangents, so the signed distance keeps its sign across the rims; the
// chart of a face and the signed field both read the profile this way.
#include <memory>
#include <vector>

#include "intersect/ZeroCurves.h"

class RevolveSurf3d;
class Curve3d;
struct Box3d;

namespace vexil::detail {

class MeridianProfile {
  public:
    // The axis direction is made unit here; a surface whose axis or profile
    // cannot be read gives an invalid picture.
    explicit MeridianProfile(const RevolveSurf3d& surface);

    bool Valid() const { return valid; }
    bool Periodic() const { return periodic; }
    // The profile's own range (a line's is unbounded: lo > hi).
    double Lo() const { return lo; }
    double Hi() const { return hi; }

    // (distance from the axis, height) of p.
    void Meridian(const Point3d& p, double& rho, double& h) const;
    // The angle of p about the axis from the radial direction of the
    // profile's point at parameter 0, right-handed about the axis, in
    // [0, 2 pi).
    double Angle(const Point3d& p) const;

    struct Foot {
        // The profile parameter of the nearest point; beyond an open
        // profile's end it runs on along the end tangent at the end's speed.
        double t = 0.0;
        double distance = 0.0;
        // Negative inside: on the axis side of an open profile, within a
        // closed one.
        double signedDistance = 0.0;
        // The nearest point itself in the meridian half plane.
        double rho = 0.0, h = 0.0;
    };
    // The nearest point of the (extended) profile to the meridian point.
    Foot Nearest(double rho, double h) const;
    double SignedDistance(const Point3d& p) const;

    // Points of the profile in (rho, h) with their parameters: even in the
    // parameter over the range (a line: none).
    struct Sample {
        double rho, h, t;
    };
    const std::vector<Sample>& Samples() const { return samples; }

  private:
    // The meridian point of the profile at t and its derivative.
    void At(double t, double& rho, double& h, double& drho, double& dh) const;
    // The nearest point from t, the profile's samples step apart.
    Foot Polish(double t, double step, double rho, double h) const;
    Foot LineFoot(double rho, double h) const;
    // A circle or an ellipse in a plane through the axis: the foot on the
    // conic in that plane, of the point and of its mirror across the axis
    // when the conic reaches over it.
    Foot RoundFoot(double rho, double h) const;
    // Reads a circle or an ellipse lying in a plane through the axis;
    // false for any other, which the chords and their polish meet.
    bool ReadPlanarRound();
    Foot Signed(double t, double crho, double ch, double trho, double th, double rho,
                double h) const;

    const Curve3d* profile = nullptr;
    Point3d origin{};
    Vector3d axis{}, radial{}, across{};
    bool valid = false;
    bool periodic = false;
    bool line = false;
    // A line in a plane through the axis: met in closed form.
    bool planarLine = false;
    double lo = 0.0, hi = -1.0;
    // The planar conic in (s, h), s the signed distance from the axis
    // along the radial direction of its centre and h the height: its
    // centre, its principal frame turned by phi from (s, h), the semi-axes
    // sx >= |sy| along that frame (sy negative when the profile runs the
    // other way round), and the shift theta from the profile parameter t
    // to the frame's angle tau = t + theta.
    struct PlanarRound {
        double cs = 0.0, ch = 0.0;
        double cphi = 1.0, sphi = 0.0;
        double sx = 0.0, sy = 0.0;
        double theta = 0.0;
        bool circle = false;
        bool crossesAxis = false;
    };
    bool planarRound = false;
    PlanarRound round;
    // +1 when the inside lies on the left of the profile's direction in
    // the (rho, h) plane, -1 on its right.
    double orientation = 1.0;
    std::vector<Sample> samples;
    double longestChord = 0.0;
};

// The grid of a surface of revolution over the part near region: the angle
// about the axis all round, the profile parameter over the stretch whose
// circles pass through the region's reach about the axis; cells below a
// quarter of feature. A surface clear of the region gives an empty patch
// (v1 <= v0); false when the surface cannot be read.
bool RevolutionPatch(const RevolveSurf3d& surface, const Box3d& region, double feature,
                     ParamPatch& out);

// The nearest point of the surface of revolution to p (of its profile run
// on along the end tangents beyond an open profile's ends); false for a
// point on the axis, which has no single one.
bool RevolutionFoot(const RevolveSurf3d& surface, const Point3d& p, Point3d& foot);

// The signed distance from the surface of revolution (negative inside, as
// the other fields), for SurfaceSignedField.
bool RevolutionSignedField(const RevolveSurf3d& surface, Field& out);

// A bound on the values the signed fields of revolutions give on this
// thread while the scope lasts: past it they give NaN, and Spent() tells
// the caller to throw away whatever it made of them. Scopes nest; the
// inner one's bound holds until it closes.
class RevolutionFieldBudget {
  public:
    explicit RevolutionFieldBudget(long values);
    ~RevolutionFieldBudget();
    RevolutionFieldBudget(const RevolutionFieldBudget&) = delete;
    RevolutionFieldBudget& operator=(const RevolutionFieldBudget&) = delete;
    bool Spent() const;

  private:
    long start;
    long savedLeft;
    bool savedActive, savedSpent;
};

}  // namespace vexil::detail
