#pragma once
// Axis-aligned boxes in double. A box is empty when a minimum exceeds its
// maximum (or a bound is NaN).
#include <vector>

#include "geometry/Vector3d.h"

class Edge2d;

struct Box2d {
    double xmin = 1.0, ymin = 1.0, xmax = -1.0, ymax = -1.0;

    bool IsEmpty() const { return !(xmin <= xmax && ymax >= ymin); }
    // Grows to contain other; an empty other changes nothing.
    Box2d& Unite(const Box2d& other);
    // The union of the edges' boxes; no edges give the empty box.
    static Box2d& OfEdges(Box2d& out, const std::vector<Edge2d*>& edges);
};

struct Box3d {
    double xmin = 1.0, ymin = 1.0, zmin = 1.0, xmax = -1.0, ymax = -1.0, zmax = -1.0;

    bool IsEmpty() const { return !(xmin <= xmax && ymax >= ymin && zmax >= zmin); }
    Box3d& Extend(const Point3d& p);
};
