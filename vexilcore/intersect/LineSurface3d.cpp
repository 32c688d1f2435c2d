#include "intersect/LineSurface3d.h"

LineSurface3d::LineSurface3d(Line3d& fixed) : line(&fixed) {}

void LineSurface3d::Reset() {
    status = IntsNothing;
    parameters.clear();
}
