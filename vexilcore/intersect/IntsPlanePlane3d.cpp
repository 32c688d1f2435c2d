#include "intersect/IntsPlanePlane3d.h"

// No pair routine yet: no curve.
bool IntsPlanePlane3d::Compute() { return false; }
