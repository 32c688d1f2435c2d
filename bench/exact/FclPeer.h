#pragma once
// FCL's side of the comparison: OBBRSS models over the fixture's
// tessellations at a chord error, its distance, its collision to the first
// contact, and a dynamic AABB tree over a scene. Built only when CMake finds
// FCL.
#include <cstddef>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "ExactFixture.h"

namespace exactbench::fcl_peer {

// The fixture's tessellation of every face of a part (or only the given
// one) at a chord error, in the part's coordinates.
struct Soup {
    std::vector<double> xyz;
    std::vector<int> triangles;  // three vertex indices each
};
Soup Tessellated(const analytic::Part& part, double chord, int onlyFace = -1);

class Mesh {
public:
    explicit Mesh(const Soup& soup);
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    size_t triangles = 0;
    size_t bytes = 0;  // vertices, triangles and bounding-volume nodes
    struct Impl;
    std::unique_ptr<Impl> impl;
};

// The model of Parts()[part] (one face of it, or all for -1) at chord, built
// on first use and kept for the run.
const Mesh& CachedMesh(int part, int face, double chord);

// The triangle count of the part's (or one face's) tessellation at chord,
// without building it, and the memory a model of that many would take.
size_t TriangleEstimate(const analytic::Part& part, double chord, int onlyFace = -1);
size_t BytesPerTriangle();

// A mesh placed once: FCL recomputes a model's box from all its vertices
// whenever an object is made, so the rows make their objects untimed.
class Object {
public:
    Object(const Mesh& mesh, const analytic::Pose& pose);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    struct Impl;
    std::unique_ptr<Impl> impl;
};

struct DistanceAnswer {
    double distance = 0.0;
    analytic::V3 a{}, b{};
};
DistanceAnswer Distance(const Object& a, const Object& b);
// Stops at the first contact.
bool Collide(const Object& a, const Object& b);

// A scene: instance i is models[part[i]] at pose[i] in FCL's dynamic AABB
// tree; its pairs are tested to the first contact.
class Scene {
public:
    Scene(const std::vector<std::shared_ptr<Mesh>>& models, const std::vector<size_t>& part,
          const std::vector<analytic::Pose>& pose);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    std::set<std::pair<size_t, size_t>> CollidingPairs();
    // Every object set to its own placement again and the tree updated: the
    // counterpart of our warm run.
    void MoveAllInPlace();

    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace exactbench::fcl_peer
