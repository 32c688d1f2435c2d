#include "intersect/IntsTorusTorus.h"

// No pair routine yet: no curve.
bool IntsTorusTorus::Compute() { return false; }
