#pragma once
// Distances between two circles, a circle and an ellipse, and two ellipses:
// closed forms where the planes are parallel, otherwise every local minimum
// of one curve's distance to the other, sampled over the turn and polished.
// The torus pair uses the circle/circle class on the two spines.
#include "distance/DistanceBases.h"

class CircleCircleDist final : public CurveCurveDist {
public:
    using CurveCurveDist::CurveCurveDist;
    bool Compute() override;
};

class CircleEllipseDist final : public CurveCurveDist {
public:
    using CurveCurveDist::CurveCurveDist;
    bool Compute() override;
};

class EllipseEllipseDist final : public CurveCurveDist {
public:
    using CurveCurveDist::CurveCurveDist;
    bool Compute() override;
};
