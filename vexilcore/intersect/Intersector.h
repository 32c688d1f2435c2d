#pragma once
// Base of the intersectors that fix one curve or plane: each operation
// resets the intersector, then fills its status and its result vector, which
// stay valid until the next operation, Reset or destruction.
#include <cstdint>

// The meaning of a code does not depend on the intersector that sets it.
enum IntsStatus : int32_t {
    IntsNothing = 0,
    IntsOne = 1,
    IntsMany = 2,                 // two or more
    IntsLineInPlane = 3,
    IntsOverlap = 5,              // collinear pieces, or a triangle cut by the plane
    IntsCoincidentCircles = 6,    // or overlapping arcs of one circle, or a circle in the plane
    IntsCoincidentEllipses = 8,
    IntsTriangleInPlane = 13,
};

class Intersector {
public:
    virtual ~Intersector() = default;
    // Status to 0 and the results emptied (their capacity kept).
    virtual void Reset() = 0;

    int32_t status = IntsNothing;
};
