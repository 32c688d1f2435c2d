#pragma once
// A plane aslant the rulings of an elliptic (or circular) cylinder cuts it in
// an ellipse: the profile carried along the rulings into the plane. Heights
// along the rulings vary on it as a first harmonic of the parameter, so the
// stretch of the section between two heights is found in closed form.
#include <vector>

#include "geometry/Ellipse3d.h"
#include "geometry/ParamInterval.h"
#include "geometry/Plane3d.h"

class BSplineCurve3d;
class Curve3d;

struct ObliqueSection {
    // In its principal frame, parameter s from the major axis.
    Ellipse3d ellipse;
    // The height along the rulings of the point at s:
    // centreHeight + heightCos cos s + heightSin sin s.
    double centreHeight = 0.0;
    double heightCos = 0.0;
    double heightSin = 0.0;

    double HeightAt(double s) const;
};

// The section of the cylinder of the profile (an ellipse or a circle, its
// plane across or aslant the rulings) along the unit direction d by the
// plane; false for another profile or a plane holding the direction.
bool CutObliquely(const Curve3d& profile, const Vector3d& d, const Plane3d& plane,
                  ObliqueSection& out);

// Appends the intervals of s in [0, 2 pi] (split at the period, in order)
// where lo <= height <= hi.
void HeightIntervals(const ObliqueSection& section, double lo, double hi,
                     std::vector<ParamInterval>& out);

// The points of a B-spline band's section by a plane aslant its rulings
// (unit direction d) where the height along d turns: the profile's points
// whose tangent keeps the height, carried along d into the plane, with the
// section's two ends. The height along the section is an affine function of
// the profile point, so these are exact points of the section, found to the
// parameter's rounding; none for a plane holding the direction.
void SectionHeightTurns(const BSplineCurve3d& profile, const Vector3d& d, const Plane3d& plane,
                        std::vector<Point3d>& out);
