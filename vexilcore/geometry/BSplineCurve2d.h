#pragma once
// The B-spline as a bounded parameter-plane edge: a 3D B-spline mapped into a
// plane (control points projected, same degree and knots). Evaluation, span
// search and split work as for the 3D curve; the subdivision searches find
// its crossings with the x axis, a circle, an ellipse or another B-spline.
// Evaluation writes a scratch array and the box and polyline caches fill on
// first use, so one curve serves one thread at a time.
#include <memory>
#include <vector>

#include "geometry/Curve2d.h"
#include "geometry/Polyline2d.h"

class Circle2d;
class Ellipse2d;
struct Tolerance;

class BSplineCurve2d : public Edge2d {
public:
    // Degree 0, no points or knots, range [1, -1], clamped, no caches.
    BSplineCurve2d() = default;
    // The id and a cached box are copied; no polyline, no source edge.
    BSplineCurve2d(const BSplineCurve2d& other);
    ~BSplineCurve2d() override;

    // False, the curve unchanged, unless there are two points or more,
    // 1 <= p <= count - 1 and count + p + 1 knots, or count + p - 1 with the
    // outermost value at each end left out, as for the 3D curve.
    bool Init(int p, const std::vector<Point2d>& points, const std::vector<double>& knotValues);
    // The geometry, and a copy of the other's box (none when it has none);
    // the own polyline is dropped.
    void Assign(const BSplineCurve2d& other);

    int GetKind() const override;
    // Moves the control points and a cached non-empty box; drops the
    // polyline.
    void Translate(const Point2d& v) override;
    // The tangent of the cached polyline.
    Point2d& TangentAt(const Point2d& p, Point2d& out) override;
    int Locate(const Point2d& p) override;
    Point2d& StartPoint(Point2d& out) const override;
    Point2d& EndPoint(Point2d& out) const override;
    // Same range, the knots mirrored in it; a cached polyline is reversed.
    void Reverse() override;
    std::unique_ptr<Edge2d> Clone() const override;
    // The box of the control points.
    Box2d* ComputeBox() override;

    // t is clamped to the range; no control points give the origin.
    Point2d& Evaluate(Point2d& out, double t) const;
    int FindSpanMult(double t, int& s) const;
    const double* BasisFunctions(int k, double t, int p) const;
    // Into two default-state curves (either may be null); at an end of the
    // range one part is a copy and the other is reset.
    bool Split(double t, BSplineCurve2d* after, BSplineCurve2d* before) const;
    // 32 even samples simplified with 1e-7, built once; owned by the curve.
    Polyline2d& GetPolyline();

    // The points where the curve meets y = 0, in parameter order, with a
    // flag set for a touch. params, when given, receives the middle of the
    // parameter range of the piece that gave each point.
    bool CrossingsWithXAxis(double tol, int limit, std::vector<Point2d>& points,
                            std::vector<bool>& flags, std::vector<double>* params = nullptr);
    // Points with their estimated curve parameters and the piece directions.
    bool IntersectCircle(const Circle2d& circle, double tol, int unused,
                         std::vector<Point2d>& points, std::vector<double>& params,
                         std::vector<Point2d>& dirs);
    // A piece still curved when depth runs out is searched along its own
    // parameter instead of being given up.
    bool IntersectEllipse(Ellipse2d& ellipse, double tol, int depth, std::vector<Point2d>& points,
                          std::vector<double>& params);
    // Sets *stop once the two curves are found to coincide; every pending
    // branch then ends.
    bool IntersectBSpline(BSplineCurve2d& other, double tol, int unused,
                          std::vector<Point2d>& points, std::vector<double>& params,
                          std::vector<bool>& flags, bool* stop);
    // Same control points within *tol, or 17 samples agreeing forwards or
    // backwards.
    bool IsCoincident(const BSplineCurve2d& other, const double* tol) const;
    bool IsCoincident(const BSplineCurve2d& other, const Tolerance* tol) const;

    int degree = 0;
    bool clamped = true;
    std::vector<Point2d> controlPoints;
    std::vector<double> knots;
    double rangeStart = 1.0;
    double rangeEnd = -1.0;
    mutable std::vector<double> basisWork;
    std::unique_ptr<Polyline2d> cachedPolyline;

private:
    void ResetToDefault();
    double ClampToRange(double t) const;
    int EvaluationSpan(double t) const;
    void SplitInHalf(BSplineCurve2d& after, BSplineCurve2d& before) const;
    bool IsSmallPiece(double tol);
    bool SampleEllipseCrossings(const Ellipse2d& ellipse, double tol, std::vector<Point2d>& points,
                                std::vector<double>& params) const;
    bool AddChordCrossing(double tol, std::vector<Point2d>& points, std::vector<bool>& flags,
                          std::vector<double>* params) const;
};

// Whether one of list[first .. last) lies within 1e-9 of p.
bool IsPointListed(const std::vector<Point2d>& list, int first, int last, const Point2d& p);
// The crossing of the segments a-b and c-d, inside both extents (closed, no
// tolerance); parallel segments give none.
bool SegmentCrossing2d(double a, double b, double c, double d, double e, double f, double g,
                       double h, double& x, double& y);
