// The separating-axis test, the box distance bounds and the closed-form root
// solvers: the calls that the box trees and the intersectors make in their
// inner loops.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/OBB.h"
#include "geometry/PolyRoots.h"

namespace {

// The generator has a fixed seed, so repeated runs of one build measure the same boxes. spread
// scales the three coordinates passed to FromAxes, which fall between -spread and spread: a larger
// value pulls the boxes apart but leaves their size alone.
std::vector<OBB> RandomBoxes(size_t count, float spread) {
    std::mt19937 rng(1);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<OBB> boxes(count);
    for (OBB& box : boxes) {
        Vector3d a0{u(rng), u(rng), u(rng)}, a1, a2;
        Normalize(a0);
        UnitCross(a0, Vector3d{u(rng), u(rng), u(rng)}, a1);
        Cross(a0, a1, a2);
        const auto h = [&](const Vector3d& a) {
            // u(rng) + 1.0 lies between 0 and 2, so the factor runs from 0.2 to 1.2; a draw of 0
            // gives 0.7. The floor of 0.2 keeps a box from going flat along an axis.
            const double s = 0.2 + 0.5 * (u(rng) + 1.0);
            return Vector3f{float(a.x * s), float(a.y * s), float(a.z * s)};
        };
        OBB::FromAxes(box, {float(u(rng)) * spread, float(u(rng)) * spread, float(u(rng)) * spread},
                      h(a0), h(a1), h(a2));
    }
    return boxes;
}

void BM_OBBOverlaps(benchmark::State& state) {
    const std::vector<OBB> boxes = RandomBoxes(1024, static_cast<float>(state.range(0)));
    Transform3f move;
    move.t = {0.1f, -0.2f, 0.3f};
    size_t i = 0;
    for (auto _ : state) {
        const OBB& a = boxes[i % boxes.size()];
        // Pass 0 pairs boxes 0 and 3, pass 1 boxes 1 and 10. The two indices differ by 6i + 3,
        // which is odd, so modulo 1024 a box never meets itself.
        const OBB& b = boxes[(i * 7 + 3) % boxes.size()];
        benchmark::DoNotOptimize(OBB::Overlaps(a, nullptr, b, &move));
        ++i;
    }
}
// Spread 1: mostly overlapping pairs (all 15 axes); spread 8: mostly early exits.
BENCHMARK(BM_OBBOverlaps)->Arg(1)->Arg(8);

void BM_OBBDistance(benchmark::State& state) {
    const std::vector<OBB> boxes = RandomBoxes(1024, 6.0f);
    size_t i = 0;
    for (auto _ : state) {
        float lower = 0.0f, upper = 0.0f;
        OBB::Distance(boxes[i % boxes.size()], nullptr, boxes[(i * 7 + 3) % boxes.size()],
                      nullptr, &lower, upper);
        benchmark::DoNotOptimize(lower);
        benchmark::DoNotOptimize(upper);
        ++i;
    }
}
BENCHMARK(BM_OBBDistance);

void BM_QuarticRoots(benchmark::State& state) {
    RootList roots;
    double shift = 0.0;
    for (auto _ : state) {
        // (x - 1)(x - 2)(x - 3)(x - 4) moved a little each time.
        QuarticRoots(roots, 1.0, -10.0, 35.0, -50.0, 24.0 + shift);
        benchmark::DoNotOptimize(roots.data());
        // The last shift used is about 0.501. The quartic dips to -1 between its outer pairs of
        // roots, so all four roots stay real throughout.
        shift = shift > 0.5 ? 0.0 : shift + 1e-3;
    }
}
BENCHMARK(BM_QuarticRoots);

void BM_CubicRoots(benchmark::State& state) {
    RootList roots;
    double shift = 0.0;
    for (auto _ : state) {
        CubicRoots(roots, 1.0, -6.0, 11.0, -6.0 + shift);
        benchmark::DoNotOptimize(roots.data());
        // The reset comes earlier than for the quartic: this cubic dips only to about -0.385
        // between 2 and 3, and a shift up to about 0.301 keeps three real roots.
        shift = shift > 0.3 ? 0.0 : shift + 1e-3;
    }
}
BENCHMARK(BM_CubicRoots);

}  // namespace

BENCHMARK_MAIN();
