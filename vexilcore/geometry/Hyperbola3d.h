#pragma once
// The open conics that surface/surface intersection produces. They are
// evaluated and cloned, and the face-pair code turns them into polylines over
// the region of interest: 17 samples across a half-span fixed by the region's
// size, each refined 170-fold inside the caller's boxes.
#include <memory>
#include <vector>

#include "geometry/Box3d.h"
#include "geometry/Curve3d.h"
#include "geometry/Polyline3d.h"

struct OBB;

class Hyperbola3d : public Curve3d {
public:
    Point3d centre{};
    double semiAxisA = 0.0;
    double semiAxisB = 0.0;
    Vector3d xAxis{};
    // normal x xAxis.
    Vector3d yAxis{};
    Vector3d normal{};

    Hyperbola3d() = default;
    Hyperbola3d(const Hyperbola3d&) = default;
    Hyperbola3d& operator=(const Hyperbola3d&) = default;

    int GetKind() const override { return CurveHyperbola; }
    // One branch for t in (-pi/2, pi/2); t = 0 is the vertex centre + a xAxis.
    Point3d& Evaluate(Point3d& out, double t) const override;
    // second is never written; the answer is true exactly when it is null.
    bool Derivatives(double t, Point3d* point, Vector3d* first, Vector3d* second) const override;
    std::unique_ptr<Edge3d> MakeEdge(const ParamInterval& interval) const override;
    void MakeEdges(const std::vector<ParamInterval>& intervals,
                   std::vector<std::unique_ptr<Edge3d>>& out) const override;
    std::unique_ptr<Curve3d> Clone() const override;
    const Point3d& Origin() const override { return centre; }
    const Vector3d& RefAxis() const override { return xAxis; }

    // An open polyline over the parameters at which the branch stays within
    // twice the box's half-diagonal of the centre, or of the vertex when
    // that lies farther out; boxes may be null.
    std::unique_ptr<Polyline3d> ToPolyline(const OBB& region,
                                           const std::vector<Box3d*>* boxes) const;
};

class Parabola3d : public Curve3d {
public:
    Point3d vertex{};
    // Focal length p > 0.
    double focalParam = 0.0;
    // Across the axis of symmetry.
    Vector3d xAxis{};
    // The axis of symmetry, pointing into the opening.
    Vector3d yAxis{};
    Vector3d normal{};

    Parabola3d() = default;
    Parabola3d(const Parabola3d&) = default;
    Parabola3d& operator=(const Parabola3d&) = default;

    int GetKind() const override { return CurveParabola; }
    // vertex + 2 p t xAxis + p t^2 yAxis: through the vertex at t = 0 and
    // symmetric in t.
    Point3d& Evaluate(Point3d& out, double t) const override;
    // Not offered: false, nothing written.
    bool Derivatives(double t, Point3d* point, Vector3d* first, Vector3d* second) const override;
    std::unique_ptr<Edge3d> MakeEdge(const ParamInterval& interval) const override;
    void MakeEdges(const std::vector<ParamInterval>& intervals,
                   std::vector<std::unique_ptr<Edge3d>>& out) const override;
    std::unique_ptr<Curve3d> Clone() const override;

    // As the hyperbola's, over the parameters within twice the box's
    // half-diagonal of the vertex; null for a focal length of zero.
    std::unique_ptr<Polyline3d> ToPolyline(const OBB& region,
                                           const std::vector<Box3d*>* boxes) const;
};
