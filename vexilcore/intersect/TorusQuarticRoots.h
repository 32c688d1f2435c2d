#pragma once
// The quartic solver of the torus sweeps: Ferrari's method with every root
// kept in a fixed slot, so that a root keeps its slot from one sample of a
// sweep to the next.

// 4 when all four slots hold roots, 2 slots 0 and 1, -2 slots 2 and 3, 0 none.
enum TorusQuarticCode : int {
    TorusQuarticNone = 0,
    TorusQuarticFirstPair = 2,
    TorusQuarticSecondPair = -2,
    TorusQuarticAll = 4,
};

// Roots of a4 x^4 + a3 x^3 + a2 x^2 + a1 x + a0 (a4 non-zero). The slots are
// zeroed first; the code tells which of them hold roots.
int TorusQuarticRoots(double a4, double a3, double a2, double a1, double a0, double roots[4]);
