// The smallest host of the collision engine: one part (a ball of radius 1,
// described by a single sphere face), three placements of it, the colliding
// pairs and a distance.
#include <cstdio>

#include "engine/vexilcore.h"

struct Ball {  // the host's part; here also its only face
    double radius;
};

// A placement: row-major 4 x 4, translation in elements 3, 7 and 11, scale 15.
struct Placement {
    double m[16];
};
Placement At(double x) { return {{1, 0, 0, x, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}; }

int main() {
    Vexil_Engine* engine = vexilCreateEngine();

    // Geometry reaches the engine only through the host's callbacks.
    auto box = [](void* ball, double out[6]) {
        const double r = static_cast<Ball*>(ball)->radius;
        for (int i = 0; i < 3; ++i) {
            out[i] = -r;
            out[i + 3] = r;
        }
    };
    engine->setSetBoxCallback(box);
    engine->setFaceBoxCallback(box);
    engine->setFaceSurfaceTypeCallback([](void*, int* type) {
        *type = SurfaceSphere;
        return 0;
    });
    engine->setFaceSenseCallback([](void*, int* sense) {
        *sense = 1;  // the face normal is the surface's (outward)
        return 0;
    });
    engine->setSphereCallback([](void* ball, double centre[3], double* radius) {
        centre[0] = centre[1] = centre[2] = 0;
        *radius = static_cast<Ball*>(ball)->radius;
    });

    // Describe the part once: a set with one face (a whole sphere has no edges).
    Ball ball{1.0};
    Vexil_Set* set = nullptr;
    engine->createSet(&ball, &set);
    engine->createFace(set, &ball, SurfaceSphere, nullptr);

    // Place it three times: A and B overlap, C stands apart.
    const char* names[] = {"A", "B", "C"};
    Vexil_Instance* a = nullptr;
    Vexil_Instance* b = nullptr;
    Vexil_Instance* c = nullptr;
    engine->createInstance(&names[0], set, &a, At(0).m);
    engine->createInstance(&names[1], set, &b, At(1.5).m);
    engine->createInstance(&names[2], set, &c, At(5).m);

    // Compute, then read the colliding instance pairs as the host's handles.
    bool colliding = false;
    engine->ComputeCollision(CollisionFacePairs, &colliding);
    void* first[4];
    void* second[4];
    int count = 0;
    engine->getCollidingInstancePairs(4, first, second, &count);
    for (int i = 0; i < count; ++i)
        std::printf("%s and %s collide\n", *static_cast<const char**>(first[i]),
                    *static_cast<const char**>(second[i]));

    // Measure: the gap between A and C and the closest points.
    double distance = 0, pointA[3], pointC[3];
    if (engine->computeDistance(a, c, 0, &distance, pointA, pointC) == DistanceFound)
        std::printf("A to C: %g, from (%g %g %g) to (%g %g %g)\n", distance, pointA[0], pointA[1],
                    pointA[2], pointC[0], pointC[1], pointC[2]);

    vexilDeleteEngine(engine);
    return colliding ? 0 : 1;
}
