#pragma once
// A parameter interval {lo, hi} of one curve, shared by the 2D and the 3D
// curve families (edges are made from them, clipping and classification
// exchange lists of them).
struct ParamInterval {
    double lo = 0.0;
    double hi = 0.0;
};
