/*
 * Holds the angle and box tests shared by the parameter-plane intersectors, and builds an edge's
 * box when first asked.
 */
#include "geometry/Curve2d.h"

namespace {
// Margin of the box rejection shared by the 2D intersectors.
constexpr double kBoxMargin = 1e-9;
constexpr double kFullTurnTolerance = 1e-9;
constexpr double kTwoPi = 6.283185307179586;
}  // namespace

namespace vexil::detail {
bool IsFullTurn(double start, double end) {
    return std::fabs(end - start - kTwoPi) < kFullTurnTolerance;
}

double WrapToStart(double angle, double start, double end) {
    // With start 0 and end 1, 2 pi - 1e-10 becomes -1e-10, while 3 stays 3.
    const bool wrapped = angle > end + kFullTurnTolerance && angle - kTwoPi > start - kFullTurnTolerance;
    return wrapped ? angle - kTwoPi : angle;
}

bool BoxesApart(const Box2d& own, const Box2d& other) {
    return other.xmin > own.xmax + kBoxMargin || own.xmin - kBoxMargin > other.xmax ||
           other.ymin > own.ymax + kBoxMargin || other.ymax < own.ymin - kBoxMargin;
}
}  // namespace vexil::detail

Box2d* Edge2d::GetBox() {
    // ComputeBox must fill box, since its own return value is dropped here.
    if (!box) ComputeBox();
    return box.get();
}

std::unique_ptr<Edge2d> Edge2d::Clone() const { return nullptr; }
