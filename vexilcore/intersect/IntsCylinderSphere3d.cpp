#include "intersect/IntsCylinderSphere3d.h"

// No pair routine yet: no curve.
bool IntsCylinderSphere3d::Compute() { return false; }
