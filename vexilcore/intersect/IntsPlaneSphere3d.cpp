#include "intersect/IntsPlaneSphere3d.h"

// No pair routine yet: no curve.
bool IntsPlaneSphere3d::Compute() { return false; }
