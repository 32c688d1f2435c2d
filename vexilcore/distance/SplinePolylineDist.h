#pragma once
// Distances between curves with a B-spline or a polyline side, for which no
// closed form is used: on a B-spline against a line, circle or ellipse every
// local minimum of dense samples, ends included, polished, and so along the
// B-spline of a pair with a polyline or another B-spline (beside the sampled
// pair search's nearest pair); segments and vertices on a polyline.
#include <vector>

#include "distance/DistanceBases.h"

// The squared distance from p (in the ellipse's frame) to the ellipse with
// semi-axes a and b about the frame's origin, and its closest point E. roots
// is scratch space for the quartic in the cosine of the parameter.
double EllipseFootPoint(double a, double b, const Point3d& p, std::vector<double>& roots,
                        Point3d& E);

class CircleBsplineDist final : public CurveCurveDist {
public:
    using CurveCurveDist::CurveCurveDist;
    bool Compute() override;
};

class EllipseBsplineDist final : public CurveCurveDist {
public:
    using CurveCurveDist::CurveCurveDist;
    bool Compute() override;
};

class LineBsplineDist final : public CurveCurveDist {
public:
    using CurveCurveDist::CurveCurveDist;
    bool Compute() override;
};

class BsplineBsplineDist final : public CurveCurveDist {
public:
    using CurveCurveDist::CurveCurveDist;
    bool Compute() override;
};

class PolylineBsplineDist final : public CurveCurveDist {
public:
    using CurveCurveDist::CurveCurveDist;
    bool Compute() override;
};

class CirclePolylineDist final : public CurveCurveDist {
public:
    using CurveCurveDist::CurveCurveDist;
    // Reads useLimit and limit: segments that cannot come nearer are skipped.
    bool Compute() override;
};

class EllipsePolylineDist final : public CurveCurveDist {
public:
    using CurveCurveDist::CurveCurveDist;
    bool Compute() override;

    // Scratch of the vertex pass's foot points.
    std::vector<double> roots;
};

class LinePolylineDist final : public CurveCurveDist {
public:
    using CurveCurveDist::CurveCurveDist;
    bool Compute() override;
};

class PolylinePolylineDist final : public CurveCurveDist {
public:
    using CurveCurveDist::CurveCurveDist;
    bool Compute() override;
};
