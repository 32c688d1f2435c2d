#include "geometry/Hyperbola3d.h"

#include <cmath>

#include "engine/OBB.h"
#include "geometry/Globals.h"
#include "geometry/Round3d.h"

namespace {
constexpr int kRegularSamples = 17;
// Each regular step is split into this many refined steps inside a box.
constexpr int kRefinedSteps = 170;
constexpr double kStepsPerHalfSpan = 8.0;
// Box containment slack of the refinement.
constexpr double kBoxSlack = 1e-8;

Point3d Combine(const Point3d& o, double a, const Vector3d& x, double b, const Vector3d& y) {
    return Point3d{o.x + a * x.x + b * y.x, o.y + a * x.y + b * y.y, o.z + a * x.z + b * y.z};
}

// Length of the box's half-extent vector, in single precision.
double HalfDiagonal(const OBB& region) {
    const Vector3f& h = region.halfExtents;
    const float sum = h.x * h.x + h.y * h.y + h.z * h.z;
    return static_cast<double>(std::sqrt(sum));
}

bool InBox(const Point3d& p, const Box3d& box) {
    return p.x >= box.xmin - kBoxSlack && p.x <= box.xmax + kBoxSlack &&
           p.y >= box.ymin - kBoxSlack && p.y <= box.ymax + kBoxSlack &&
           p.z >= box.zmin - kBoxSlack && p.z <= box.zmax + kBoxSlack;
}

bool InAnyBox(const Point3d& p, const std::vector<Box3d*>* boxes) {
    if (!boxes) return false;
    for (const Box3d* box : *boxes) {
        if (box && InBox(p, *box)) return true;
    }
    return false;
}

// Samples -T .. T in 16 steps; a sample inside one of the boxes is followed by
// 170 refined points up to the next sample, which is then not repeated. The
// last sample is not refined: there is no next sample within the span.
template <typename C>
std::unique_ptr<Polyline3d> SampleSymmetric(const C& curve, double halfSpan,
                                            const std::vector<Box3d*>* boxes) {
    const double step = halfSpan / kStepsPerHalfSpan;
    std::vector<Point3d> points;
    points.reserve(kRegularSamples);
    Point3d p;
    for (int i = 0; i < kRegularSamples;) {
        const double t = -halfSpan + i * step;
        points.push_back(curve.Evaluate(p, t));
        if (i + 1 < kRegularSamples && InAnyBox(p, boxes)) {
            for (int k = 1; k <= kRefinedSteps; ++k) {
                points.push_back(curve.Evaluate(p, t + k * step / kRefinedSteps));
            }
            i += 2;
        } else {
            i += 1;
        }
    }
    return std::make_unique<Polyline3d>(std::move(points), false);
}
}  // namespace

Point3d& Hyperbola3d::Evaluate(Point3d& out, double t) const {
    out = Combine(centre, semiAxisA / std::cos(t), xAxis, semiAxisB * std::tan(t), yAxis);
    return out;
}

bool Hyperbola3d::Derivatives(double t, Point3d* point, Vector3d* first, Vector3d* second) const {
    if (point) Evaluate(*point, t);
    if (first) {
        const double c = std::cos(t);
        *first =
            Combine(ZeroVector, semiAxisA * std::tan(t) / c, xAxis, semiAxisB / (c * c), yAxis);
    }
    return second == nullptr;
}

std::unique_ptr<Edge3d> Hyperbola3d::MakeEdge(const ParamInterval&) const { return nullptr; }

void Hyperbola3d::MakeEdges(const std::vector<ParamInterval>&,
                            std::vector<std::unique_ptr<Edge3d>>&) const {}

std::unique_ptr<Curve3d> Hyperbola3d::Clone() const { return std::make_unique<Hyperbola3d>(*this); }

std::unique_ptr<Polyline3d> Hyperbola3d::ToPolyline(const OBB& region,
                                                    const std::vector<Box3d*>* boxes) const {
    const double h = HalfDiagonal(region);
    const double a2 = semiAxisA * semiAxisA;
    const double b2 = semiAxisB * semiAxisB;
    // The parameter T at distance 2H from the centre, by its tangent:
    // a^2 / cos^2 T + b^2 tan^2 T = 4 H^2. Unlike cos 2T it keeps its
    // precision for a branch far smaller than the region (a plane through
    // a cone's apex within a few tolerances), whose T lies next to pi / 2.
    const double tan2 = (4.0 * h * h - a2) / (a2 + b2);
    if (tan2 > 0.0) return SampleSymmetric(*this, std::atan(std::sqrt(tan2)), boxes);
    // A vertex 2H or farther from the centre would leave every sample on
    // it: the samples reach 2H from the vertex instead, where
    // a^2 (sec T - 1)^2 + b^2 tan^2 T = 4 H^2, with sec T - 1 free of
    // cancellation for a span small beside the branch.
    const double secLess1 = 4.0 * h * h / (std::sqrt(b2 * b2 + 4.0 * h * h * (a2 + b2)) + b2);
    const double halfSpan =
        secLess1 > 0.0 ? std::atan(std::sqrt(secLess1 * (secLess1 + 2.0))) : 0.0;
    return SampleSymmetric(*this, halfSpan, boxes);
}

Point3d& Parabola3d::Evaluate(Point3d& out, double t) const {
    out = Combine(vertex, 2.0 * focalParam * t, xAxis, focalParam * t * t, yAxis);
    return out;
}

bool Parabola3d::Derivatives(double, Point3d*, Vector3d*, Vector3d*) const { return false; }

std::unique_ptr<Edge3d> Parabola3d::MakeEdge(const ParamInterval&) const { return nullptr; }

void Parabola3d::MakeEdges(const std::vector<ParamInterval>&,
                           std::vector<std::unique_ptr<Edge3d>>&) const {}

std::unique_ptr<Curve3d> Parabola3d::Clone() const { return std::make_unique<Parabola3d>(*this); }

std::unique_ptr<Polyline3d> Parabola3d::ToPolyline(const OBB& region,
                                                   const std::vector<Box3d*>* boxes) const {
    const double p = std::fabs(focalParam);
    if (!(p > 0.0)) return nullptr;
    const double h = HalfDiagonal(region);
    // The root of p^2 t^4 + 4 p^2 t^2 - 4 H^2 = 0: the parameter at distance
    // 2H from the vertex.
    const double halfSpan = std::sqrt(2.0 * (std::sqrt(p * p + h * h) - p) / p);
    return SampleSymmetric(*this, halfSpan, boxes);
}
