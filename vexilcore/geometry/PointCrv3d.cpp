/*
 * Treats one stored point as a curve: evaluation gives that point for every parameter, while
 * derivatives and edges are refused.
 */
#include "geometry/PointCrv3d.h"

Point3d& PointCrv3d::Evaluate(Point3d& out, double) const {
    out = point;
    return out;
}

bool PointCrv3d::Derivatives(double, Point3d*, Vector3d*, Vector3d*) const { return false; }

// Null for every interval, so callers must test the result before using it.
std::unique_ptr<Edge3d> PointCrv3d::MakeEdge(const ParamInterval&) const { return nullptr; }

// Appends nothing and does not clear the list: edges already in it stay.
void PointCrv3d::MakeEdges(const std::vector<ParamInterval>&,
                           std::vector<std::unique_ptr<Edge3d>>&) const {}

std::unique_ptr<Curve3d> PointCrv3d::Clone() const { return std::make_unique<PointCrv3d>(*this); }
