#include "intersect/SurfaceSurfaceIntersector.h"

namespace {
// Room the result list takes on its first curve.
constexpr size_t kFirstReserve = 5;
}  // namespace

void SurfaceSurfaceIntersector::AddCurve(std::unique_ptr<Curve3d> curve, bool touchingOnly) {
    if (!curve) return;
    if (exactOnly && !curve->IsExact()) return;
    if (curves.empty()) curves.reserve(kFirstReserve);
    curves.push_back(std::move(curve));
    touching.push_back(touchingOnly);
}
