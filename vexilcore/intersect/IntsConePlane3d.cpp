#include "intersect/IntsConePlane3d.h"

// No pair routine yet: no curve.
bool IntsConePlane3d::Compute() { return false; }
