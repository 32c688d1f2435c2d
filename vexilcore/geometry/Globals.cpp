/*
 * Holds the process-wide tolerances and a per-thread override of the linear one, which a scope
 * object installs and its destructor puts back.
 */
#include "geometry/Globals.h"

#include <cmath>

double LinearTolerance = vexil::kDefaultLinearTolerance;
double AngularTolerance = vexil::kDefaultAngularTolerance;
double CosAngularTolerance = std::cos(vexil::kDefaultAngularTolerance);

namespace {
// NaN: no engine scope open on this thread.
thread_local double tActiveLinear = std::nan("");
}  // namespace

double ActiveLinearTolerance() {
    const double t = tActiveLinear;
    return std::isnan(t) ? LinearTolerance : t;
}

bool HasActiveToleranceScope() { return !std::isnan(tActiveLinear); }

// Keeping the previous value, NaN included, lets nested scopes unwind in reverse order.
ActiveToleranceScope::ActiveToleranceScope(double linear) : saved(tActiveLinear) {
    tActiveLinear = linear;
}

ActiveToleranceScope::~ActiveToleranceScope() { tActiveLinear = saved; }

namespace vexil::detail {

namespace {
constexpr int kUnitBand = 3;
}  // namespace

double ToleranceRatio() { return ActiveLinearTolerance() / kDefaultLinearTolerance; }

double UnitOfSize(double size) {
    if (!(size > 0.0) || !std::isfinite(size)) return 1.0;
    // Size 10 has exponent 3 and gives 1; size 20 has exponent 4 and gives 16.
    const int k = std::ilogb(size);
    return std::abs(k) > kUnitBand ? std::ldexp(1.0, k) : 1.0;
}

}  // namespace vexil::detail
