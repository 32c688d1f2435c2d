#pragma once
// Curves and surfaces that answer a kind or type code and nothing else: the
// factories' tables are read from the code alone.
#include <memory>
#include <vector>

#include "geometry/Curve3d.h"
#include "geometry/Surface3d.h"

namespace stubs {

class KindOnlyCurve final : public Curve3d {
public:
    explicit KindOnlyCurve(int k) : kind_(k) {}
    int GetKind() const override { return kind_; }
    Point3d& Evaluate(Point3d& out, double) const override { return out = Point3d{}; }
    bool Derivatives(double, Point3d*, Vector3d*, Vector3d*) const override { return false; }
    std::unique_ptr<Edge3d> MakeEdge(const ParamInterval&) const override { return nullptr; }
    void MakeEdges(const std::vector<ParamInterval>&,
                   std::vector<std::unique_ptr<Edge3d>>&) const override {}
    std::unique_ptr<Curve3d> Clone() const override { return std::make_unique<KindOnlyCurve>(kind_); }

private:
    int kind_;
};

class TypeOnlySurface final : public Surface3d {
public:
    explicit TypeOnlySurface(int t) : type_(t) {}
    int GetType() const override { return type_; }

private:
    int type_;
};

}  // namespace stubs
