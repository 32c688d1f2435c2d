// A small host of the collision engine: an assembly of tessellated parts
// (boxes, cylinders, spheres, a torus), a few hundred placed instances, a
// full computation, then a few instances moved and an incremental one. It
// prints the colliding instance pairs, the face pairs and the stage timings.
//
//   vexil_assembly [--serial] [--instances N]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "TessellatedParts.h"
#include "engine/vexilcore.h"

namespace {

struct HostInstance {
    std::string name;
};

struct Options {
    bool parallel = true;
    int instances = 300;
};

Options ParseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--serial") == 0) {
            o.parallel = false;
        } else if (std::strcmp(argv[i], "--instances") == 0 && i + 1 < argc) {
            o.instances = std::max(2, std::atoi(argv[++i]));
        }
    }
    return o;
}

double MillisecondsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void PrintResults(Vexil_Engine* engine, int shown) {
    int count = 0;
    std::vector<void*> a(4096), b(4096);
    engine->getCollidingInstancePairs(int(a.size()), a.data(), b.data(), &count);
    std::printf("%d colliding instance pairs", count);
    for (int i = 0; i < count && i < shown; ++i) {
        std::printf("%s %s/%s", i ? "," : ":", static_cast<HostInstance*>(a[size_t(i)])->name.c_str(),
                    static_cast<HostInstance*>(b[size_t(i)])->name.c_str());
    }
    std::printf("%s\n", count > shown ? ", ..." : "");
    int faces = 0;
    std::vector<void*> fa(65536), ia(65536), fb(65536), ib(65536);
    engine->getCollidingFacePairs(int(fa.size()), fa.data(), ia.data(), fb.data(), ib.data(),
                                  &faces);
    std::printf("%d colliding face pairs\n", faces);
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    Vexil_Engine* engine = vexilCreateEngine();
    assembly::Install(engine);
    engine->setParallelMidphase(options.parallel);
    engine->setVerbose(true);

    // The parts, each tessellated once and shared by its instances.
    std::vector<assembly::Part> parts = {
        assembly::Box(0, 0, 0, 1.0, 0.6, 0.4), assembly::Cylinder(0.35, -1.2, 1.2, 32),
        assembly::Sphere(0, 0, 0, 0.7, 32, 16), assembly::Torus(1.2, 0.3, 48, 16)};
    std::vector<Vexil_Set*> sets;
    for (assembly::Part& part : parts) sets.push_back(assembly::CreateSet(engine, part));

    // Instances on a jittered grid, dense enough that neighbours meet.
    std::mt19937 rng(2024);
    std::uniform_real_distribution<double> jitter(-0.5, 0.5), angle(0.0, 6.283185307179586);
    const int side = int(std::ceil(std::cbrt(double(options.instances))));
    std::vector<std::unique_ptr<HostInstance>> hosts;
    std::vector<Vexil_Instance*> instances;
    for (int i = 0; i < options.instances; ++i) {
        const int x = i % side, y = (i / side) % side, z = i / (side * side);
        const assembly::Placement at(2.4 * x + jitter(rng), 2.4 * y + jitter(rng),
                                     2.4 * z + jitter(rng), angle(rng));
        const size_t kind = size_t(i) % parts.size();
        hosts.push_back(std::make_unique<HostInstance>(
            HostInstance{std::string("BCST").substr(kind, 1) + std::to_string(i)}));
        Vexil_Instance* instance = nullptr;
        engine->createInstance(hosts.back().get(), sets[kind], &instance, at.m);
        engine->setInstanceName(instance, hosts.back()->name.c_str());
        instances.push_back(instance);
    }
    std::printf("%zu instances of %zu parts, %s midphase\n", instances.size(), parts.size(),
                options.parallel ? "parallel" : "serial");

    bool colliding = false;
    auto t0 = std::chrono::steady_clock::now();
    engine->ComputeCollision(CollisionFacePairs, &colliding);
    std::printf("full computation: %.1f ms\n", MillisecondsSince(t0));
    PrintResults(engine, 8);

    // Move every tenth instance a little and ask again: only pairs with a
    // moved instance are tested.
    engine->clearMovedFlags();
    for (size_t i = 0; i < instances.size(); i += 10) {
        const assembly::Placement step(0.4, 0.0, 0.2, 0.1);
        engine->transformInstance(instances[i], step.m);
    }
    t0 = std::chrono::steady_clock::now();
    engine->ComputeCollision(CollisionFacePairs, &colliding);
    std::printf("incremental computation: %.1f ms\n", MillisecondsSince(t0));
    PrintResults(engine, 8);

    double distance = 0.0, pa[3], pb[3];
    if (engine->computeDistance(instances[0], instances[1], 0.0, &distance, pa, pb) == 0) {
        std::printf("distance %s/%s: %.4f\n", hosts[0]->name.c_str(), hosts[1]->name.c_str(),
                    distance);
    } else {
        std::printf("%s and %s collide\n", hosts[0]->name.c_str(), hosts[1]->name.c_str());
    }
    vexilDeleteEngine(engine);
    return 0;
}
