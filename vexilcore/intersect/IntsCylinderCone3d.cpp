#include "intersect/IntsCylinderCone3d.h"

// No pair routine yet: no curve.
bool IntsCylinderCone3d::Compute() { return false; }
