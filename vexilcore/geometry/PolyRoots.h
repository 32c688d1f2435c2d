#pragma once
// Closed-form real roots of polynomials of degree 1 to 4. Every routine
// clears the caller's root list and appends what it finds, unsorted, a double
// root stored twice where two formulas produce it. Nothing iterates.
#include <vector>

using RootList = std::vector<double>;

// Roots of a x^4 + b x^3 + c x^2 + d x + e; a negligible leading term lowers
// the degree.
RootList PolyRoots(double a, double b, double c, double d, double e);
// The same into the caller's list; true when a root was stored.
bool PolyRoots(RootList& roots, double a, double b, double c, double d, double e);
// Coefficients lowest degree first; 2 to 5 of them. Any other count returns
// false and leaves the list untouched.
bool PolyRootsOfCoeffs(RootList& roots, const std::vector<double>& coeffs);
bool QuarticRoots(RootList& roots, double a, double b, double c, double d, double e);
bool CubicRoots(RootList& roots, double a, double b, double c, double d);
bool QuadraticRoots(RootList& roots, double a, double b, double c);
