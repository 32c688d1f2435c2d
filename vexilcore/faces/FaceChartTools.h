#pragma once
// Small helpers of the curved faces' charts: points and unit directions
// drawn through a frame with z dropped, and raw views of owned 2D pieces.
#include <cmath>
#include <memory>
#include <vector>

#include "geometry/Curve2d.h"
#include "geometry/Curve3d.h"
#include "geometry/Round3d.h"
#include "geometry/Transform3d.h"

namespace vexil::detail {
inline Vector3d Sub3(const Vector3d& a, const Vector3d& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

inline Point2d ChartPoint(const Transform3d& t, const Point3d& p) {
    Point3d q;
    t.ApplyToPoint(q, p);
    return {q.x, q.y};
}

// Zero when the direction runs (nearly) along the dropped z.
inline Point2d ChartUnit(const Transform3d& t, const Vector3d& v) {
    Vector3d w;
    t.ApplyToVector(w, v);
    const double l = std::sqrt(w.x * w.x + w.y * w.y);
    if (l <= 1e-9) return {0.0, 0.0};
    return {w.x / l, w.y / l};
}

// Whether x, a point of the plane of a circular or elliptic edge, lies on
// the edge: on its curve within step (a length) and at a parameter within
// slack of its range.
inline bool OnRoundEdge(const Edge3d& edge, const Point3d& x, double slack, double step) {
    constexpr double twoPi = 6.283185307179586;
    const auto& round = static_cast<const Round3d&>(edge.GetCurve());
    double s = round.ParamOfPoint(x);
    const double lo = edge.StartParam(), hi = edge.EndParam();
    if (s < lo - slack) s += twoPi * std::ceil((lo - slack - s) / twoPi);
    if (s > hi + slack) return false;
    Point3d on;
    round.Evaluate(on, s);
    const double dx = on.x - x.x, dy = on.y - x.y, dz = on.z - x.z;
    return dx * dx + dy * dy + dz * dz <= step * step;
}

inline std::vector<Edge2d*> RawPieces(const std::vector<std::unique_ptr<Edge2d>>& pieces) {
    std::vector<Edge2d*> out;
    out.reserve(pieces.size());
    for (const auto& e : pieces)
        if (e) out.push_back(e.get());
    return out;
}
}  // namespace vexil::detail
