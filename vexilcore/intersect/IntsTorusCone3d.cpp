#include "intersect/IntsTorusCone3d.h"

// No pair routine yet: no curve.
bool IntsTorusCone3d::Compute() { return false; }
