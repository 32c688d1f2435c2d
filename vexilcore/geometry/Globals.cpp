#include "geometry/Globals.h"

#include <cmath>

double LinearTolerance = vexil::kDefaultLinearTolerance;
double AngularTolerance = vexil::kDefaultAngularTolerance;
double CosAngularTolerance = std::cos(vexil::kDefaultAngularTolerance);
