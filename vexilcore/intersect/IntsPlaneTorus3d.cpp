#include "intersect/IntsPlaneTorus3d.h"

// No pair routine yet: no curve.
bool IntsPlaneTorus3d::Compute() { return false; }
