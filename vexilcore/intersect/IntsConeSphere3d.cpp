#include "intersect/IntsConeSphere3d.h"

// No pair routine yet: no curve.
bool IntsConeSphere3d::Compute() { return false; }
