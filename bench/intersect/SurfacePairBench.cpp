// The cost of one surface pair through the factory, per pair kind: what the
// exact narrow phase pays for each analytic face pair it tests.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "geometry/Cone3d.h"
#include "geometry/Cylinder3d.h"
#include "geometry/Line3d.h"
#include "geometry/Plane3d.h"
#include "geometry/Sphere3d.h"
#include "geometry/Tolerance.h"
#include "geometry/Torus3d.h"
#include "intersect/SurfaceSurfaceIntersector.h"

namespace {

// Scales a local copy to length one, so callers can write a direction as plain ratios; the vector
// must not be zero.
Vector3d Unit(double x, double y, double z) {
    Vector3d v{x, y, z};
    Normalize(v);
    return v;
}

const Tolerance kTol{1e-6, 1e-7};
const Torus3d kTorus(Point3d{0, 0, 0}, Vector3d{0, 0, 1}, 1.5, 0.5);

// The intersector is created and destroyed inside the loop, so a measurement covers Create,
// Compute and cleanup, while the surfaces are built outside it. Each mixed pair with a torus
// passes the torus as upper.
void Run(benchmark::State& state, const Surface3d& lower, const Surface3d& upper) {
    size_t curves = 0;
    for (auto _ : state) {
        auto ints = SurfaceSurfaceIntersector::Create(lower, upper, &kTol);
        ints->Compute();
        curves += ints->curves.size();
        benchmark::DoNotOptimize(curves);
    }
    // The sum is divided by the iteration count: 2 curves over 1000 iterations add up to 2000 and
    // report 2.
    state.counters["curves"] =
        benchmark::Counter(static_cast<double>(curves), benchmark::Counter::kAvgIterations);
}

void BM_PlaneTorus(benchmark::State& state) {
    // The normal leans about 20 degrees from the torus's z direction, since its sideways part is
    // 0.36 against 1.
    const Plane3d plane(Unit(0.3, 0.2, 1), 0.2);
    Run(state, plane, kTorus);
}
void BM_SphereTorus(benchmark::State& state) {
    const Sphere3d sphere(Point3d{1.5, 0.2, 0.3}, 0.6);
    Run(state, sphere, kTorus);
}
void BM_CylinderTorus(benchmark::State& state) {
    const Cylinder3d cylinder(Line3d(Point3d{1.5, 0, 0}, Unit(0, 1, 0.2)), 0.3);
    Run(state, cylinder, kTorus);
}
void BM_ConeTorus(benchmark::State& state) {
    const Cone3d cone(Point3d{1.5, -2, 0}, Unit(0, 1, 0.1), 0.3);
    Run(state, cone, kTorus);
}
void BM_TorusTorus(benchmark::State& state) {
    const Torus3d other(Point3d{0.5, 0.3, 0.1}, Unit(0.3, 0.2, 1), 1.4, 0.4);
    Run(state, kTorus, other);
}
void BM_CylinderCone(benchmark::State& state) {
    const Cylinder3d cylinder(Line3d(Point3d{0, 0, 0}, Unit(1, 0, 0)), 0.8);
    // This direction passes the cylinder's line, the x axis, at a distance of about 0.39, so the
    // two do not meet.
    const Cone3d cone(Point3d{0, 0, -2}, Unit(0, 0.2, 1), 0.5);
    Run(state, cylinder, cone);
}
void BM_ConeCone(benchmark::State& state) {
    const Cone3d a(Point3d{0, 0, -1.5}, Unit(0, 0, 1), 0.5);
    // The two directions do meet, at (0, 0, 0.3): 1.5 along x raises z by 0.2 * 1.5.
    const Cone3d b(Point3d{-1.5, 0, 0}, Unit(1, 0, 0.2), 0.4);
    Run(state, a, b);
}

BENCHMARK(BM_PlaneTorus);
BENCHMARK(BM_SphereTorus);
BENCHMARK(BM_CylinderTorus);
BENCHMARK(BM_ConeTorus);
BENCHMARK(BM_TorusTorus);
BENCHMARK(BM_CylinderCone);
BENCHMARK(BM_ConeCone);

}  // namespace

BENCHMARK_MAIN();
