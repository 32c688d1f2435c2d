// A small host of the collision engine: an assembly that mixes exact parts
// (boxes, capped cylinders, plates with a bore, spheres, cone frustums and
// tori, answered from their analytic description) with tessellated ones
// (boxes, cylinders, spheres and a torus as triangle meshes), a few hundred
// placed instances and a few mating pairs placed to touch. It prints the
// crossing pairs (touching not counted), the pairs that only touch (the
// extra pairs once touching counts), a few exact distances with their
// closest points, then moves some instances and computes again.
//
//   vexil_assembly [--serial] [--instances N]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "AnalyticParts.h"
#include "TessellatedParts.h"
#include "engine/vexilcore.h"

namespace {

using analytic::Pose;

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

// ------------------------------------------------------------ the host

// The engine has one set of callbacks: those about sets and faces send the
// tessellated parts' handles to their host and every other handle to the
// analytic one (only analytic faces have surfaces and edges here).
std::set<const void*>& TessellatedHandles() {
    static std::set<const void*> handles;
    return handles;
}
bool Tessellated(const void* handle) { return TessellatedHandles().count(handle) > 0; }

void SetBox(void* set, double box[6]) {
    Tessellated(set) ? assembly::SetBox(set, box) : analytic::SetBox(set, box);
}
void FaceBox(void* face, double box[6]) {
    Tessellated(face) ? assembly::FaceBox(face, box) : analytic::FaceBox(face, box);
}
int FaceKind(void* face, int* kind) {
    return Tessellated(face) ? assembly::FaceType(face, kind) : analytic::FaceKind(face, kind);
}
int FaceSense(void* face, int* sense) {
    return Tessellated(face) ? assembly::FaceSense(face, sense) : analytic::FaceSense(face, sense);
}
int Tessellation(void* face, int* vertexCount, double** vertices, int* normalCount,
                 double** normals, int* triangleCount, int** vertexIndices, int** normalIndices) {
    return Tessellated(face)
               ? assembly::Tessellate(face, vertexCount, vertices, normalCount, normals,
                                      triangleCount, vertexIndices, normalIndices)
               : analytic::TessellationOf(face, vertexCount, vertices, normalCount, normals,
                                          triangleCount, vertexIndices, normalIndices);
}

void InstallHost(Vexil_Engine* engine) {
    analytic::Install(engine);
    engine->setSetBoxCallback(SetBox);
    engine->setFaceBoxCallback(FaceBox);
    engine->setFaceSurfaceTypeCallback(FaceKind);
    engine->setFaceSenseCallback(FaceSense);
    engine->setFaceTessellationCallback(Tessellation);
}

// A part of either host and the engine's set of it.
struct PartEntry {
    std::string code;  // the instance names' prefix
    Vexil_Set* set = nullptr;
};

// ------------------------------------------------------------- results

using NamePair = std::pair<std::string, std::string>;

std::set<NamePair> InstancePairs(Vexil_Engine* engine) {
    int count = 0;
    engine->getCollidingInstancePairs(0, nullptr, nullptr, &count);
    std::vector<void*> a(size_t(count) + 1), b(size_t(count) + 1);
    engine->getCollidingInstancePairs(count, a.data(), b.data(), &count);
    std::set<NamePair> out;
    for (int i = 0; i < count; ++i) {
        const std::string x = static_cast<HostInstance*>(a[size_t(i)])->name;
        const std::string y = static_cast<HostInstance*>(b[size_t(i)])->name;
        out.insert(std::minmax(x, y));
    }
    return out;
}

int FacePairCount(Vexil_Engine* engine) {
    int count = 0;
    engine->getCollidingFacePairs(0, nullptr, nullptr, nullptr, nullptr, &count);
    return count;
}

void PrintPairs(const char* what, const std::set<NamePair>& pairs, size_t shown) {
    std::printf("%zu %s", pairs.size(), what);
    size_t i = 0;
    for (const NamePair& p : pairs) {
        if (i == shown) {
            std::printf(", ...");
            break;
        }
        std::printf("%s %s/%s", i++ ? "," : ":", p.first.c_str(), p.second.c_str());
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    Vexil_Engine* engine = vexilCreateEngine();
    InstallHost(engine);
    engine->setParallelMidphase(options.parallel);
    // The analytic host reads only its own constant parts.
    engine->setCallbacksThreadSafe(true);
    engine->setVerbose(true);

    // The tessellated parts, each meshed once and shared by its instances.
    std::vector<assembly::Part> meshParts = {
        assembly::Box(0, 0, 0, 0.5, 0.3, 0.2), assembly::Cylinder(0.2, -0.6, 0.6, 32),
        assembly::Sphere(0, 0, 0, 0.35, 32, 16), assembly::Torus(0.6, 0.15, 48, 16)};
    // The exact parts of the fixture, about the same sizes, and a shaft
    // that fills the plate's bore.
    std::vector<analytic::Part> exactParts = {
        analytic::Box(0.5, 0.3, 0.2),
        analytic::CappedCylinder(0.2, -0.6, 0.6),
        analytic::PlateWithHole(0.5, 0.25, -0.15, 0.15),
        analytic::WholeSphere(0.35),
        analytic::ConeFrustum(0.15, 0.35, -0.4, 0.4),
        analytic::TorusRing(0.6, 0.15),
        analytic::CappedCylinder(0.25, -0.5, 0.5)};
    const char* meshCodes[] = {"tB", "tC", "tS", "tT"};
    const char* exactCodes[] = {"xB", "xC", "xP", "xS", "xK", "xT", "xF"};
    // The grid's parts: all but the fitting shaft.
    const size_t gridParts = meshParts.size() + exactParts.size() - 1;

    std::vector<PartEntry> parts;
    for (size_t k = 0; k < meshParts.size(); ++k) {
        assembly::Part& p = meshParts[k];
        TessellatedHandles().insert(&p);
        for (assembly::Face& f : p.faces) TessellatedHandles().insert(&f);
        parts.push_back({meshCodes[k], assembly::CreateSet(engine, p)});
    }
    // The engine keeps pointers into exactParts: it is not resized again.
    std::vector<std::unique_ptr<analytic::SetHandles>> exactSets;
    for (size_t k = 0; k < exactParts.size(); ++k) {
        exactSets.push_back(analytic::CreateSet(engine, exactParts[k]));
        parts.push_back({exactCodes[k], exactSets.back()->set});
    }

    std::vector<std::unique_ptr<HostInstance>> hosts;
    std::vector<Vexil_Instance*> instances;
    const auto add = [&](size_t part, const Pose& placement) {
        hosts.push_back(std::make_unique<HostInstance>(
            HostInstance{parts[part].code + std::to_string(hosts.size())}));
        Vexil_Instance* instance = nullptr;
        const auto m = placement.Matrix();
        engine->createInstance(hosts.back().get(), parts[part].set, &instance, m.data());
        engine->setInstanceName(instance, hosts.back()->name.c_str());
        instances.push_back(instance);
        return instances.size() - 1;
    };

    // Instances on a jittered grid, dense enough that neighbours meet.
    std::mt19937 rng(2024);
    std::uniform_real_distribution<double> jitter(-0.25, 0.25), unit(-1, 1),
        angle(0.0, 6.283185307179586);
    const int side = int(std::ceil(std::cbrt(double(options.instances))));
    for (int i = 0; i < options.instances; ++i) {
        const int x = i % side, y = (i / side) % side, z = i / (side * side);
        const Pose placement =
            Pose::Make({unit(rng), unit(rng), unit(rng) + 2.0}, angle(rng),
                       {1.2 * x + jitter(rng), 1.2 * y + jitter(rng), 1.2 * z + jitter(rng)});
        add(size_t(i) % gridParts, placement);
    }

    // Exact pairs well away from the grid, in one turned frame. Placed to
    // touch: the shaft filling the bore, a sphere resting on a box, two
    // boxes face to face.
    const size_t xBox = meshParts.size(), xShaft = xBox + 1, xPlate = xBox + 2, xSphere = xBox + 3;
    const size_t xCone = xBox + 4, xTorus = xBox + 5, xFit = xBox + 6;
    const Pose turned = Pose::Make({1, 2, 3}, 0.7, {-20, 0, 0});
    const auto at = [&turned](const analytic::V3& offset) {
        Pose p = turned;
        p.t = turned(offset);
        return p;
    };
    add(xPlate, at({0, 0, 0}));
    add(xFit, at({0, 0, 0}));
    add(xBox, at({0, 3, 0}));
    add(xSphere, at({0.1, 3, 0.55}));
    add(xBox, at({0, 6, 0}));
    add(xBox, at({0, 6, 0.4}));
    // Apart, for the distances: a sphere 0.25 above a box, a shaft 0.03
    // from the wall of a wider bore, a cone frustum beside a torus.
    const std::pair<size_t, size_t> measured[] = {
        {add(xBox, at({3, 0, 0})), add(xSphere, at({3.1, 0, 0.8}))},
        {add(xPlate, at({3, 3, 0})), add(xShaft, at({3.02, 3, 0}))},
        {add(xCone, at({3, 6, 0})), add(xTorus, at({4.3, 6, 0}))}};

    std::printf("%zu instances of %zu parts (%zu exact, %zu tessellated), %s midphase\n",
                instances.size(), parts.size(), exactSets.size(), meshParts.size(),
                options.parallel ? "parallel" : "serial");

    bool colliding = false;
    auto t0 = std::chrono::steady_clock::now();
    engine->ComputeCollision(CollisionFacePairs, &colliding);
    std::printf("full computation: %.1f ms\n", MillisecondsSince(t0));
    const std::set<NamePair> crossing = InstancePairs(engine);
    PrintPairs("crossing instance pairs", crossing, 8);
    std::printf("%d colliding face pairs\n", FacePairCount(engine));

    // Touching counted: every pair again; the extra ones only touch.
    engine->setReportTouching(true);
    engine->clearResults();
    engine->ComputeCollision(CollisionFacePairs, &colliding);
    std::set<NamePair> touching;
    for (const NamePair& p : InstancePairs(engine))
        if (!crossing.count(p)) touching.insert(p);
    PrintPairs("pairs that only touch", touching, 8);
    engine->setReportTouching(false);

    for (const auto& [a, b] : measured) {
        double distance = 0.0, pa[3], pb[3];
        const int status = engine->computeDistance(instances[a], instances[b], 0.0, &distance, pa, pb);
        const char* na = hosts[a]->name.c_str();
        const char* nb = hosts[b]->name.c_str();
        if (status == DistanceFound)
            std::printf("distance %s/%s: %.6f between (%.6f, %.6f, %.6f) and (%.6f, %.6f, %.6f)\n",
                        na, nb, distance, pa[0], pa[1], pa[2], pb[0], pb[1], pb[2]);
        else
            std::printf("%s and %s: status %d\n", na, nb, status);
    }

    // Touching not counted again, then every tenth grid instance moved a
    // little: only pairs with a moved instance are tested.
    engine->clearResults();
    engine->ComputeCollision(CollisionFacePairs, &colliding);
    // Move every tenth instance a little and ask again: only pairs with a
    // moved instance are tested.
    engine->clearMovedFlags();
    const Pose step = Pose::Make({0, 0, 1}, 0.1, {0.2, 0.0, 0.1});
    const auto stepMatrix = step.Matrix();
    for (size_t i = 0; i < size_t(options.instances); i += 10)
        engine->transformInstance(instances[i], stepMatrix.data());
    t0 = std::chrono::steady_clock::now();
    engine->ComputeCollision(CollisionFacePairs, &colliding);
    std::printf("incremental computation: %.1f ms\n", MillisecondsSince(t0));
    PrintPairs("crossing instance pairs", InstancePairs(engine), 8);

    vexilDeleteEngine(engine);
    return 0;
}
