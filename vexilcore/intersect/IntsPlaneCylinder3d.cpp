#include "intersect/IntsPlaneCylinder3d.h"

// No pair routine yet: no curve.
bool IntsPlaneCylinder3d::Compute() { return false; }
