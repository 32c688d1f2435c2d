#pragma once
// Distances from an unbounded line to a line, a circle and an ellipse. The
// line/circle class also serves the torus classes through the spine circle,
// and can keep the farthest stationary pairs as well (extremaMode 2).
#include "distance/DistanceBases.h"

class LineLineDist final : public CurveCurveDist {
public:
    using CurveCurveDist::CurveCurveDist;
    bool Compute() override;
};

class LineCircleDist final : public CurveCurveDist {
public:
    using CurveCurveDist::CurveCurveDist;
    bool Compute() override;
};

class LineEllipseDist final : public CurveCurveDist {
public:
    using CurveCurveDist::CurveCurveDist;
    bool Compute() override;
};
