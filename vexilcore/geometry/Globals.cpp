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

ActiveToleranceScope::ActiveToleranceScope(double linear) : saved(tActiveLinear) {
    tActiveLinear = linear;
}

ActiveToleranceScope::~ActiveToleranceScope() { tActiveLinear = saved; }
