#pragma once
// The free-form curve of the kernel: a non-rational B-spline evaluated by
// knot-span search and the Cox-de Boor basis, split by knot insertion,
// approximated by a cached polyline. Evaluation writes a scratch array and
// the caches fill on first use, so one curve serves one thread at a time.
#include <memory>
#include <vector>

#include "geometry/Curve3d.h"
#include "geometry/Polyline3d.h"

class BSplineCurve3d : public Curve3d {
public:
    int degree = 0;
    // The first and the last knot value each occur at least degree + 1 times.
    bool clamped = true;
    std::vector<Point3d> controlPoints;
    // controlPoints.size() + degree + 1 values, non-decreasing.
    std::vector<double> knots;
    // Empty until Init.
    double rangeStart = 1.0;
    double rangeEnd = -1.0;
    // Basis values of the latest evaluation.
    mutable std::vector<double> basisWork;
    // Built by GetPolyline, or installed by a user that already holds an
    // approximation; the curve owns it either way.
    mutable std::unique_ptr<Polyline3d> cachedPolyline;

    BSplineCurve3d() = default;
    BSplineCurve3d(const BSplineCurve3d&) = delete;
    BSplineCurve3d& operator=(const BSplineCurve3d&) = delete;

    // False, the curve unchanged, unless there are two points or more and
    // 1 <= p <= count - 1 and the knots number count + p + 1, or count + p - 1
    // (the outermost knot at each end left out; it is then repeated once
    // more). The cache is not touched.
    bool Init(int p, const std::vector<Point3d>& points, const std::vector<double>& knotValues);
    // Copies everything, the cache as a copy of the other's.
    void Assign(const BSplineCurve3d& other);

    int GetKind() const override { return CurveBSpline; }
    // t is clamped to the range; no control points give ZeroPoint.
    Point3d& Evaluate(Point3d& out, double t) const override;
    // first is the derivative of the basis at the clamped t; second is never
    // written.
    bool Derivatives(double t, Point3d* point, Vector3d* first, Vector3d* second) const override;
    std::unique_ptr<Edge3d> MakeEdge(const ParamInterval& interval) const override;
    void MakeEdges(const std::vector<ParamInterval>& intervals,
                   std::vector<std::unique_ptr<Edge3d>>& out) const override;
    std::unique_ptr<Curve3d> Clone() const override;
    std::unique_ptr<Curve3d> Transformed(const Transform3d* transform) const override;
    const Point3d& Origin() const override;

    // The span i with knots[i] <= t < knots[i + 1] (-1 when none; the last
    // span for t at the end of a clamped curve) and the multiplicity s of t
    // there (not written when there is no span).
    int FindSpanMult(double t, int& s) const;
    // The p + 1 basis values of degree p at t over span k, kept in basisWork.
    const double* BasisFunctions(int k, double t, int p) const;
    // The parts after and before t (either may be null); the point at t is
    // the last control point of before and the first of after. False when t
    // lies outside the spans that carry the curve.
    bool Split(double t, BSplineCurve3d* after, BSplineCurve3d* before) const;
    // 32 even samples, simplified with 1e-7; built once.
    const Polyline3d& GetPolyline() const;
    // Appends samples between the evaluated points p0 = C(t0) and p1 = C(t1),
    // refined while the chord's midpoint is off the curve.
    void SampleAdaptive(const Point3d& p0, const Point3d& p1, double t0, double t1,
                        std::vector<Point3d>& out) const;
    int CountZSignChanges() const;
    // Appends, in parameter order, the points where the curve meets z = 0.
    bool CrossingsWithXYPlane(double tol, std::vector<Point3d>& out) const;

private:
    void Reset();
    // The span Evaluate uses for the clamped t.
    int EvaluationSpan(double t) const;
    double ClampToRange(double t) const;
    bool BisectSingleCrossing(double tol, std::vector<Point3d>& out) const;
};

class BSplineEdge3d : public Edge3d {
public:
    BSplineCurve3d curve;
    // 36 even samples, filled by the first TangentAt.
    mutable std::vector<Point3d> samples;

    BSplineEdge3d() = default;

    int GetKind() const override { return CurveBSpline; }
    const Curve3d& GetCurve() const override { return curve; }
    // The direction of the sample chord nearest to p.
    void TangentAt(const Point3d& p, Vector3d& out) const override;
    // The polyline of the source curve, moved, becomes the new curve's cache.
    std::unique_ptr<Edge3d> Transformed(const Transform3d* transform) const override;
    double StartParam() const override { return curve.rangeStart; }
    double EndParam() const override { return curve.rangeEnd; }
};
