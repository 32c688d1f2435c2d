#include "intersect/IntsTorusSphere3d.h"

// No pair routine yet: no curve.
bool IntsTorusSphere3d::Compute() { return false; }
