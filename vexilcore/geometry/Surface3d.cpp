/*
 * Supplies the fallback answers of a surface that overrides nothing: the queries fail with their
 * outputs untouched, and an edge's side is undetermined.
 */
#include "geometry/Surface3d.h"

bool Surface3d::NormalAt(const Point3d&, Vector3d&) const { return false; }

bool Surface3d::ParamsOfPoint(const Point3d&, double&, double&) const { return false; }

bool Surface3d::Evaluate(double, double, Point3d&) const { return false; }

bool Surface3d::NormalAtParams(double, double, Vector3d&) const { return false; }

bool Surface3d::IsPointOn(const Point3d&) const { return false; }

int Surface3d::ClassifyEdge(Edge3d&) const { return SideUndetermined; }
