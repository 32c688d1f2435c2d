/*
 * Grows 2D boxes by other boxes and 3D boxes by points, replacing an empty box outright.
 */
#include "geometry/Box3d.h"

Box2d& Box2d::Unite(const Box2d& other) {
    if (other.IsEmpty()) return *this;
    // The default bounds 1 and -1 must not take part: uniting with a box from x = 5 to 6 would
    // leave xmin at 1.
    if (IsEmpty()) {
        *this = other;
        return *this;
    }
    if (other.xmin < xmin) xmin = other.xmin;
    if (other.ymin < ymin) ymin = other.ymin;
    if (other.xmax > xmax) xmax = other.xmax;
    if (other.ymax > ymax) ymax = other.ymax;
    return *this;
}

Box3d& Box3d::Extend(const Point3d& p) {
    if (IsEmpty()) {
        xmin = xmax = p.x;
        ymin = ymax = p.y;
        zmin = zmax = p.z;
        return *this;
    }
    if (p.x < xmin) xmin = p.x;
    if (p.y < ymin) ymin = p.y;
    if (p.z < zmin) zmin = p.z;
    if (p.x > xmax) xmax = p.x;
    if (p.y > ymax) ymax = p.y;
    if (p.z > zmax) zmax = p.z;
    return *this;
}
