#include "intersect/IntsCylinderCylinder3d.h"

// No pair routine yet: no curve.
bool IntsCylinderCylinder3d::Compute() { return false; }
