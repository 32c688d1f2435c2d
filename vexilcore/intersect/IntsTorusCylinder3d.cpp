#include "intersect/IntsTorusCylinder3d.h"

// No pair routine yet: no curve.
bool IntsTorusCylinder3d::Compute() { return false; }
