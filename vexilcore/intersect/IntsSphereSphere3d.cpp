#include "intersect/IntsSphereSphere3d.h"

// No pair routine yet: no curve.
bool IntsSphereSphere3d::Compute() { return false; }
