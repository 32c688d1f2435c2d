/*
 * Turns analytic parts into triangle meshes held as FCL bounding-volume models and runs FCL
 * distance and collision queries on them. Faces are tessellated into a Soup, a Mesh loads the soup
 * into a model, and an Object or a Scene combines that model with a pose. The model is shared
 * rather than copied, so many placed objects can use one mesh. Single pairs go straight to the
 * narrow phase, while a Scene lets a dynamic AABB tree pick the candidate pairs first.
 */
#include "FclPeer.h"

#include <fcl/broadphase/broadphase_dynamic_AABB_tree.h>
#include <fcl/geometry/bvh/BVH_model.h>
#include <fcl/math/bv/OBBRSS.h>
#include <fcl/narrowphase/collision.h>
#include <fcl/narrowphase/collision_object.h>
#include <fcl/narrowphase/distance.h>

#include <algorithm>
#include <map>
#include <tuple>

namespace exactbench::fcl_peer {

using Model = fcl::BVHModel<fcl::OBBRSSd>;

struct Mesh::Impl {
    std::shared_ptr<Model> model;
};

namespace {

fcl::Transform3d ToFcl(const analytic::Pose& p) {
    fcl::Transform3d t = fcl::Transform3d::Identity();
    fcl::Matrix3d r;
    // Eigen's comma initializer fills row by row, so R[0] to R[2] become the first row.
    r << p.R[0], p.R[1], p.R[2], p.R[3], p.R[4], p.R[5], p.R[6], p.R[7], p.R[8];
    t.linear() = r;
    t.translation() = fcl::Vector3d(p.t[0], p.t[1], p.t[2]);
    return t;
}

// A negative onlyFace selects every face; it is tested before the cast, which would turn it into a
// huge index.
bool Wanted(size_t face, int onlyFace) { return onlyFace < 0 || size_t(onlyFace) == face; }

}  // namespace

size_t BytesPerTriangle() {
    // A model of n triangles holds about 2n bounding-volume nodes, n index
    // triples, n primitive indices and about n / 2 vertices.
    return 2 * sizeof(fcl::BVNode<fcl::OBBRSSd>) + sizeof(fcl::Triangle) + sizeof(unsigned int) +
           sizeof(fcl::Vector3d) / 2;
}

// Counts from the sampling steps alone, without building a mesh: each grid cell gives two
// triangles, so nu = 10 and nv = 20 add 400.
size_t TriangleEstimate(const analytic::Part& part, double chord, int onlyFace) {
    size_t n = 0;
    for (size_t f = 0; f < part.faces.size(); ++f) {
        if (!Wanted(f, onlyFace)) continue;
        const analytic::Face& face = part.faces[f];
        const int nu = analytic::SampleCount(face.ru, face.spanU, chord, face.multipleU);
        const int nv = analytic::SampleCount(face.rv, face.spanV, chord, face.multipleV);
        n += 2 * size_t(nu) * size_t(nv);
    }
    return n;
}

Soup Tessellated(const analytic::Part& part, double chord, int onlyFace) {
    Soup out;
    for (size_t f = 0; f < part.faces.size(); ++f) {
        if (!Wanted(f, onlyFace)) continue;
        const analytic::Mesh m = analytic::Tessellate(part.faces[f], chord);
        // Each face's mesh numbers its vertices from 0, so base must be read before this face's
        // vertices are appended. With 4 vertices already stored, xyz holds 12 numbers, base is 4
        // and triangle (0, 1, 2) becomes (4, 5, 6).
        const int base = int(out.xyz.size() / 3);
        for (const analytic::V3& v : m.vertices) out.xyz.insert(out.xyz.end(), v.begin(), v.end());
        for (const auto& t : m.triangles)
            out.triangles.insert(out.triangles.end(), {base + t[0], base + t[1], base + t[2]});
    }
    return out;
}

Mesh::Mesh(const Soup& soup) : impl(std::make_unique<Impl>()) {
    std::vector<fcl::Vector3d> points;
    std::vector<fcl::Triangle> tris;
    // Adding to v, rather than subtracting from the unsigned size, keeps an empty soup from
    // wrapping around; an incomplete last triple is dropped.
    for (size_t v = 0; v + 2 < soup.xyz.size(); v += 3)
        points.emplace_back(soup.xyz[v], soup.xyz[v + 1], soup.xyz[v + 2]);
    for (size_t t = 0; t + 2 < soup.triangles.size(); t += 3)
        tris.emplace_back(size_t(soup.triangles[t]), size_t(soup.triangles[t + 1]),
                          size_t(soup.triangles[t + 2]));
    impl->model = std::make_shared<Model>();
    impl->model->beginModel(int(tris.size()), int(points.size()));
    impl->model->addSubModel(points, tris);
    impl->model->endModel();
    triangles = tris.size();
    // Uses the real counts where BytesPerTriangle estimates; the node count is read after
    // endModel, which builds the tree.
    bytes = points.size() * sizeof(fcl::Vector3d) +
            tris.size() * (sizeof(fcl::Triangle) + sizeof(unsigned int)) +
            size_t(impl->model->getNumBVs()) * sizeof(fcl::BVNode<fcl::OBBRSSd>);
}

// The returned reference stays valid as the cache grows, since the map owns each mesh through a
// pointer. Chords match only when exactly equal.
const Mesh& CachedMesh(int part, int face, double chord) {
    static std::map<std::tuple<int, int, double>, std::unique_ptr<Mesh>> meshes;
    const analytic::Part& p = Parts()[size_t(part)];
    // A part of one face has one model for both.
    if (p.faces.size() == 1) face = -1;
    auto it = meshes.find({part, face, chord});
    if (it == meshes.end())
        it = meshes
                 .emplace(std::make_tuple(part, face, chord),
                          std::make_unique<Mesh>(Tessellated(p, chord, face)))
                 .first;
    return *it->second;
}

Mesh::~Mesh() = default;

struct Object::Impl {
    std::unique_ptr<fcl::CollisionObjectd> object;
};

Object::Object(const Mesh& mesh, const analytic::Pose& pose) : impl(std::make_unique<Impl>()) {
    impl->object = std::make_unique<fcl::CollisionObjectd>(mesh.impl->model, ToFcl(pose));
}

Object::~Object() = default;

DistanceAnswer Distance(const Object& a, const Object& b) {
    fcl::DistanceRequestd request;
    request.enable_nearest_points = true;
    fcl::DistanceResultd result;
    fcl::distance(a.impl->object.get(), b.impl->object.get(), request, result);
    DistanceAnswer out;
    out.distance = result.min_distance;
    for (int k = 0; k < 3; ++k) {
        out.a[size_t(k)] = result.nearest_points[0][k];
        out.b[size_t(k)] = result.nearest_points[1][k];
    }
    return out;
}

bool Collide(const Object& a, const Object& b) {
    fcl::CollisionRequestd request;  // one contact: stops at the first
    fcl::CollisionResultd result;
    return fcl::collide(a.impl->object.get(), b.impl->object.get(), request, result) > 0;
}

// The manager keeps raw pointers to the objects, so it is declared last and destroyed first.
struct Scene::Impl {
    std::vector<std::unique_ptr<fcl::CollisionObjectd>> objects;
    std::vector<size_t> index;
    std::vector<fcl::Transform3d> placement;
    fcl::DynamicAABBTreeCollisionManagerd manager;
};

namespace {
using PairSet = std::set<std::pair<size_t, size_t>>;

bool CollectPair(fcl::CollisionObjectd* a, fcl::CollisionObjectd* b, void* data) {
    fcl::CollisionRequestd request;
    fcl::CollisionResultd result;
    if (fcl::collide(a, b, request, result) > 0) {
        const size_t x = *static_cast<size_t*>(a->getUserData());
        const size_t y = *static_cast<size_t*>(b->getUserData());
        // Ordering the indices makes (5, 2) and (2, 5) the same entry, (2, 5).
        static_cast<PairSet*>(data)->insert(std::minmax(x, y));
    }
    // Returning true would end the broad phase at this pair; false lets it visit the rest.
    return false;
}
}  // namespace

Scene::Scene(const std::vector<std::shared_ptr<Mesh>>& models, const std::vector<size_t>& part,
             const std::vector<analytic::Pose>& pose)
    : impl(std::make_unique<Impl>()) {
    // Sized before the loop because each object's user data points at its element, and later
    // growth could move the elements.
    impl->index.resize(part.size());
    for (size_t i = 0; i < part.size(); ++i) {
        impl->placement.push_back(ToFcl(pose[i]));
        impl->objects.push_back(std::make_unique<fcl::CollisionObjectd>(
            models[part[i]]->impl->model, impl->placement.back()));
        impl->index[i] = i;
        impl->objects.back()->setUserData(&impl->index[i]);
        impl->manager.registerObject(impl->objects.back().get());
    }
    impl->manager.setup();
}

Scene::~Scene() = default;

std::set<std::pair<size_t, size_t>> Scene::CollidingPairs() {
    PairSet out;
    impl->manager.collide(&out, CollectPair);
    return out;
}

void Scene::MoveAllInPlace() {
    for (size_t i = 0; i < impl->objects.size(); ++i) {
        impl->objects[i]->setTransform(impl->placement[i]);
        // setTransform leaves the object's world box as it was, so the box is recomputed before
        // the manager's update reads it.
        impl->objects[i]->computeAABB();
    }
    impl->manager.update();
}

}  // namespace exactbench::fcl_peer
