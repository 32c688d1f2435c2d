#pragma once
// Nearest points on the analytic surfaces, and the one-dimensional search
// the contact finders refine a sampled minimum with.
#include <functional>

#include "geometry/Vector3d.h"

class Surface3d;

// The nearest point of an analytic surface (plane, sphere, cylinder, cone
// or torus) or a surface of revolution to p; false for other kinds or where
// p has no single foot.
bool SurfaceFoot(const Surface3d& surface, const Point3d& p, Point3d& foot);

// Where f, unimodal on [a, b], is least (golden-section search).
double MinimumBetween(double a, double b, const std::function<double(double)>& f);
