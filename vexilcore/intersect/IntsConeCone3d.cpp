#include "intersect/IntsConeCone3d.h"

// No pair routine yet: no curve.
bool IntsConeCone3d::Compute() { return false; }
