/*
 * Runs faces of a real engine against a fake caller whose callbacks return scripted answers and
 * count how often they are asked. The address of a HostFace is the handle given to createFace, and
 * the engine passes it back to each question callback, which is how an answer finds its data. Mesh
 * arrays go out through the global Arrays ledger and come back through FreeArray; the fixture
 * checks the ledger once the engine is gone. On top of this the tests check lazy loading and
 * caching, behaviour under threads, closedness of sets, and collision and distance on small meshes
 * with known positions.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/OBBTree.h"
#include "engine/Vexil_Edge.h"
#include "engine/Vexil_Face.h"
#include "engine/Vexil_Instance.h"
#include "engine/Vexil_Set.h"
#include "engine/Vexil_wrapper.h"
#include "engine/vexilcore.h"

namespace {

// The caller's face: its answers and how often it was asked.
struct HostFace {
    int type = 1;
    std::vector<int> senses{1};  // answers in turn; the last one repeats
    double box[6] = {0, 0, 0, 1, 1, 1};
    std::vector<double> vertices;
    std::vector<int> indices;
    std::vector<double> normals;  // empty: none handed over
    std::vector<int> normalIndices;
    // A value of 1 makes AnswerMesh return before it hands out arrays; another value is returned
    // after the arrays have been filled in.
    int tessellationResult = 0;
    std::atomic<int> typeCalls{0}, senseCalls{0}, boxCalls{0}, meshCalls{0};
    // Busy raises inCallback on entry and lowers it on exit; overlapping counts the entries that
    // found another callback of this face still running.
    std::atomic<int> inCallback{0}, overlapping{0};  // callbacks running at once
};

// Arrays handed to the engine and the times each came back.
struct Arrays {
    std::mutex m;
    std::map<void*, int> freed;
    int handedOut = 0;
    template <class T>
    T* Copy(const std::vector<T>& v) {
        // An empty vector goes out as null and is not entered in the ledger, so absent normals
        // neither count as handed out nor have to come back.
        if (v.empty()) return nullptr;
        T* p = static_cast<T*>(std::malloc(v.size() * sizeof(T)));
        std::memcpy(p, v.data(), v.size() * sizeof(T));
        std::lock_guard<std::mutex> g(m);
        ++handedOut;
        // Starting from zero also covers malloc reusing an address that was freed earlier: the new
        // block is not charged with its predecessor's return.
        freed[p] = 0;
        return p;
    }
};
// Global because the free callback receives just the array's address and no handle that could lead
// to the fixture. It must be set before a mesh question is answered.
Arrays* arrays = nullptr;

HostFace& Host(void* h) { return *static_cast<HostFace*>(h); }

// The same two counts as in HostFace, but across faces, which shows whether questions about
// different faces ran at once.
std::atomic<int> globalRunning{0}, globalOverlaps{0};

// Marks the callback as running for a while so that concurrent calls overlap.
struct Busy {
    explicit Busy(HostFace& f) : face(f) {
        // fetch_add returns the value from before the increment, so anything above zero means that
        // another callback is already inside.
        if (face.inCallback.fetch_add(1) > 0) face.overlapping.fetch_add(1);
        if (globalRunning.fetch_add(1) > 0) globalOverlaps.fetch_add(1);
        // The pause keeps the callback open long enough for a second thread to run into it; an
        // instant callback could hide missing locking.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ~Busy() {
        globalRunning.fetch_sub(1);
        face.inCallback.fetch_sub(1);
    }
    HostFace& face;
};

int AnswerType(void* h, int* type) {
    Busy busy(Host(h));
    ++Host(h).typeCalls;
    *type = Host(h).type;
    return 0;
}
int AnswerSense(void* h, int* sense) {
    HostFace& f = Host(h);
    Busy busy(f);
    // The post-increment gives this call its own index, and the clamp below repeats the last
    // answer: {0, 0, 2} yields 0, 0, 2, 2 and so on. The list must not be empty, or size() - 1
    // would wrap around.
    const int n = f.senseCalls++;
    *sense = f.senses[std::min<size_t>(static_cast<size_t>(n), f.senses.size() - 1)];
    return 0;
}
// Has no Busy marker, so box questions do not show up in the overlap counts.
void AnswerBox(void* h, double box[6]) {
    ++Host(h).boxCalls;
    for (int i = 0; i < 6; ++i) box[i] = Host(h).box[i];
}
int AnswerMesh(void* h, int* vertexCount, double** vertices, int* normalCount, double** normals,
               int* count, int** indices, int** normalIndices) {
    HostFace& f = Host(h);
    Busy busy(f);
    ++f.meshCalls;
    // Leaves before any output is written, so there is nothing for the engine to hand back.
    if (f.tessellationResult == 1) return 1;
    *vertices = arrays->Copy(f.vertices);
    *indices = arrays->Copy(f.indices);
    *normals = arrays->Copy(f.normals);
    *normalIndices = arrays->Copy(f.normalIndices);
    *count = static_cast<int>(f.indices.size() / 3);
    // The counts bound the indices the engine may follow.
    *vertexCount = static_cast<int>(f.vertices.size() / 3);
    *normalCount = static_cast<int>(f.normals.size() / 3);
    return f.tessellationResult;
}
void FreeArray(void* p) {
    {
        std::lock_guard<std::mutex> g(arrays->m);
        ++arrays->freed[p];
    }
    // Released after the count is raised. In the other order another thread's malloc could take
    // the same address and reset its entry before this increment landed.
    std::free(p);
}

// A square of two triangles in the plane z = h, side 2 about (cx, cy).
void SquareMesh(HostFace& f, double cx, double cy, double h) {
    // Corners run counter-clockwise seen from +z, and the two triangles share the diagonal from
    // corner 0 to corner 2. That winding is what makes a computed normal point to +z.
    f.vertices = {cx - 1, cy - 1, h, cx + 1, cy - 1, h, cx + 1, cy + 1, h, cx - 1, cy + 1, h};
    f.indices = {0, 1, 2, 0, 2, 3};
    // Minimum corner first, then maximum; the box has no thickness in z because the square is
    // flat.
    f.box[0] = cx - 1, f.box[1] = cy - 1, f.box[2] = h, f.box[3] = cx + 1, f.box[4] = cy + 1,
    f.box[5] = h;
}

// A vertical square in the plane x = cx crossing z = 0.
void WallMesh(HostFace& f, double cx) {
    f.vertices = {cx, -0.5, -1, cx, 0.5, -1, cx, 0.5, 1, cx, -0.5, 1};
    f.indices = {0, 1, 2, 0, 2, 3};
    f.box[0] = cx, f.box[1] = -0.5, f.box[2] = -1, f.box[3] = cx, f.box[4] = 0.5, f.box[5] = 1;
}

// Row by row, with the translation in entries 3, 7 and 11; the collision test moves an instance
// along x through entry 3.
const double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Each test gets a new engine with the five callbacks installed, an empty set and a ledger of its
// own.
class FaceRecord : public ::testing::Test {
protected:
    void SetUp() override {
        arrays = &arrays_;
        engine_ = static_cast<Vexil_wrapper*>(vexilCreateEngine());
        engine_->setFaceSurfaceTypeCallback(AnswerType);
        engine_->setFaceSenseCallback(AnswerSense);
        engine_->setFaceBoxCallback(AnswerBox);
        engine_->setFaceTessellationCallback(AnswerMesh);
        engine_->setFreeArrayCallback(FreeArray);
        engine_->createSet(&hostSet_, &set_);
    }
    void TearDown() override {
        // The engine goes first, while the ledger is still reachable, so that arrays returned
        // during its destruction are counted as well. Checking earlier could report an array that
        // was merely still held.
        vexilDeleteEngine(engine_);
        for (const auto& [p, n] : arrays_.freed) EXPECT_EQ(n, 1) << "array freed " << n << " times";
        arrays = nullptr;
    }
    // A surfaceType of 0 leaves the kind open, to be asked through the callback. The engine keeps
    // the host's address, so the host has to live as long as the face may still ask it something.
    Vexil_Face* Face(HostFace& host, int surfaceType = 0, Vexil_Set* set = nullptr) {
        Vexil_Face* f = nullptr;
        engine_->createFace(set ? set : set_, &host, surfaceType, &f);
        return f;
    }
    Vexil_Edge* Edge() {
        Vexil_Edge* e = nullptr;
        engine_->createEdge(nullptr, 1, &e);
        return e;
    }

    Arrays arrays_;
    Vexil_wrapper* engine_ = nullptr;
    int hostSet_ = 0;
    Vexil_Set* set_ = nullptr;
};

TEST_F(FaceRecord, KindIsAskedOnceAndNeverWhenGiven) {
    HostFace asked, given;
    asked.type = 4;
    Vexil_Face* a = Face(asked);
    Vexil_Face* g = Face(given, 3);
    EXPECT_EQ(a->GetSurfaceType(), 4);
    EXPECT_EQ(a->GetSurfaceType(), 4);
    EXPECT_EQ(asked.typeCalls, 1);
    EXPECT_EQ(g->GetSurfaceType(), 3);
    EXPECT_EQ(given.typeCalls, 0);
}

// A sense of 0 is not kept as an answer. The first three calls reach the host and receive 0, 0 and
// 2; the fourth is served from the stored 2, so the count stays at 3.
TEST_F(FaceRecord, SenseZeroIsAskedAgain) {
    HostFace zeroFirst, two;
    zeroFirst.senses = {0, 0, 2};
    two.senses = {2};
    Vexil_Face* z = Face(zeroFirst);
    Vexil_Face* t = Face(two);
    EXPECT_EQ(z->GetSense(), 0);
    EXPECT_EQ(z->GetSense(), 0);
    EXPECT_EQ(z->GetSense(), 2);
    EXPECT_EQ(z->GetSense(), 2);
    EXPECT_EQ(zeroFirst.senseCalls, 3);
    EXPECT_EQ(t->GetSense(), 2);
    EXPECT_EQ(t->GetSense(), 2);
    EXPECT_EQ(two.senseCalls, 1);
}

TEST_F(FaceRecord, FaceBoxesLoadOnceAsFloat) {
    HostFace a, b;
    a.box[0] = 0.1, a.box[4] = 2.5;
    Face(a);
    Face(b);
    set_->LoadFaceBoxes();
    set_->LoadFaceBoxes();
    EXPECT_EQ(a.boxCalls, 1);
    EXPECT_EQ(b.boxCalls, 1);
    const Vexil_Face& f = *set_->faces[0];
    ASSERT_TRUE(f.aabb);
    // Compared with 0.1f and not 0.1, since the double answer is narrowed to float when it is
    // stored and the two values differ.
    EXPECT_EQ(f.aabb->min.x, 0.1f);
    EXPECT_EQ(f.aabb->max.y, 2.5f);
    OBB box;
    EXPECT_TRUE(f.GetOBB(&box, 0));
    EXPECT_FLOAT_EQ(box.center.y, 1.25f);
    // The y range 0 to 2.5 gives a half extent of 1.25, and GetOBB adds a margin of 1e-4, so a
    // flat face still gets a box with some thickness.
    EXPECT_FLOAT_EQ(box.halfExtents.y, 1.25f + 1e-4f);
    EXPECT_FALSE(f.GetOBB(nullptr, 0));
    float mx = 0, mn = 0;
    // The larger bound comes out first. The projection uses the plain box: the margin of GetOBB
    // would show here as 2.5001.
    f.ProjectOnAxis({0, 1, 0}, mx, mn);
    EXPECT_FLOAT_EQ(mx, 2.5f);
    EXPECT_FLOAT_EQ(mn, 0.0f);
}

TEST_F(FaceRecord, TessellationNormals) {
    HostFace flat, given, unindexed;
    for (HostFace* f : {&flat, &given, &unindexed}) SquareMesh(*f, 0, 0, 1);
    // Two normals that differ from the winding normal (0, 0, 1), so a recomputed normal would be
    // noticed.
    given.normals = {0, 0.6, 0.8, 1, 0, 0};
    // One index per triangle corner: triangle 0 uses normals 0, 1, 0 and triangle 1 uses normal 1
    // three times.
    given.normalIndices = {0, 1, 0, 1, 1, 1};
    // Normals without indices: no corner can be matched to a normal, and the expected result is
    // zero vectors, not normals computed from the winding.
    unindexed.normals = {0, 0, 1};
    Vexil_Face* f = Face(flat);
    Vexil_Face* g = Face(given);
    Vexil_Face* u = Face(unindexed);
    ASSERT_TRUE(f->LoadTriangles());
    ASSERT_TRUE(g->LoadTriangles());
    ASSERT_TRUE(u->LoadTriangles());
    ASSERT_EQ(f->triangles.size(), 2u);
    for (const Triangle& t : f->triangles)
        for (const Vector3f& n : t.normals) EXPECT_EQ(n.z, 1.0f);  // counter-clockwise about +z
    EXPECT_EQ(f->triangles[1].vertices[2].x, -1.0f);  // corner 2 of triangle 1 is vertex 3
    EXPECT_EQ(g->triangles[0].normals[0].y, 0.6f);
    EXPECT_EQ(g->triangles[0].normals[1].x, 1.0f);
    EXPECT_EQ(g->triangles[1].normals[0].x, 1.0f);
    for (const Triangle& t : u->triangles)
        for (const Vector3f& n : t.normals) EXPECT_TRUE(n.x == 0 && n.y == 0 && n.z == 0);
    // Vertices, indices and, when given, normals and their indices.
    EXPECT_EQ(arrays_.handedOut, 2 + 4 + 3);
    EXPECT_TRUE(f->LoadTriangles());
    // The second load answers from the stored triangles without going back to the host.
    EXPECT_EQ(flat.meshCalls, 1);
}

TEST_F(FaceRecord, NoTessellationGivesAnEmptyTree) {
    HostFace none;
    none.tessellationResult = 1;
    Vexil_Face* f = Face(none);
    EXPECT_FALSE(f->LoadTriangles());
    EXPECT_FALSE(f->LoadTriangles());
    // The refusal is remembered too: the second load fails without a second question.
    EXPECT_EQ(none.meshCalls, 1);
    OBBTree* tree = f->GetTriangleTree();
    ASSERT_NE(tree, nullptr);
    // Callers get a real tree with no triangles instead of null, and the same one on each request.
    EXPECT_EQ(tree->count, 0);
    EXPECT_EQ(f->GetTriangleTree(), tree);

    // With no callback installed the load fails in the same way as with a caller that has no mesh.
    engine_->setFaceTessellationCallback(nullptr);
    HostFace uncalled;
    EXPECT_FALSE(Face(uncalled)->LoadTriangles());
}

// Eight threads load one face at once: each question is asked once.
void LoadTogether(Vexil_Face* face, std::vector<OBBTree*>& trees) {
    // The threads spin on this flag so that they start together; otherwise the first could be done
    // before the last was created.
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    // Sized before a thread starts, so each thread writes a slot of its own and the vector needs
    // no lock.
    trees.assign(8, nullptr);
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] {
            while (!go) std::this_thread::yield();
            face->GetSurfaceType();
            face->GetSense();
            trees[static_cast<size_t>(i)] = face->GetTriangleTree();
            face->LoadTriangles();
        });
    go = true;
    // The threads hold references to this function's locals and must have ended before it returns.
    for (std::thread& t : threads) t.join();
}

TEST_F(FaceRecord, ConcurrentLoadsAskOnce) {
    for (const bool threadSafe : {false, true}) {
        engine_->setCallbacksThreadSafe(threadSafe);
        HostFace host;
        // Has to be non-zero: a sense of 0 would be asked again and spoil the count of one.
        host.senses = {2};
        SquareMesh(host, 0, 0, 0);
        Vexil_Face* face = Face(host);
        std::vector<OBBTree*> trees;
        LoadTogether(face, trees);
        EXPECT_EQ(host.typeCalls, 1) << threadSafe;
        EXPECT_EQ(host.senseCalls, 1) << threadSafe;
        EXPECT_EQ(host.meshCalls, 1) << threadSafe;
        for (OBBTree* t : trees) EXPECT_EQ(t, trees[0]);
        EXPECT_EQ(trees[0]->count, 2);
        // Expected in both modes: declaring the callbacks thread-safe does not let two questions
        // about the same face run at once.
        EXPECT_EQ(host.overlapping, 0) << threadSafe;
    }
}

// Without the thread-safe declaration, questions about different faces are
// serialised by the engine lock too.
TEST_F(FaceRecord, EngineLockSerialisesDifferentFaces) {
    // Sized at construction, because the atomics make HostFace impossible to copy or move and the
    // faces keep the addresses of the elements.
    std::vector<HostFace> hosts(8);
    std::vector<Vexil_Face*> faces;
    for (HostFace& h : hosts) faces.push_back(Face(h));
    // The counter is shared by the whole program, so overlaps from earlier tests must be cleared
    // first.
    globalOverlaps = 0;
    std::vector<std::thread> threads;
    for (Vexil_Face* f : faces) threads.emplace_back([f] { f->GetSurfaceType(); });
    for (std::thread& t : threads) t.join();
    for (HostFace& h : hosts) EXPECT_EQ(h.typeCalls, 1);
    EXPECT_EQ(globalOverlaps, 0);
}

TEST_F(FaceRecord, ClosedSets) {
    // Two faces sharing all their edges.
    HostFace a, b;
    Vexil_Face* fa = Face(a);
    Vexil_Face* fb = Face(b);
    for (int i = 0; i < 3; ++i) {
        Vexil_Edge* e = Edge();
        engine_->addEdgeToFace(e, fa, 0);
        engine_->addEdgeToFace(e, fb, 1);
    }
    EXPECT_TRUE(set_->IsClosed());
    EXPECT_FALSE(fa->openBoundary);

    // A single open face.
    Vexil_Set* sheet = nullptr;
    engine_->createSet(&hostSet_, &sheet);
    HostFace s;
    Vexil_Face* fs = Face(s, 1, sheet);
    // An edge with a single face on it is a free border, which opens both the face and its set.
    engine_->addEdgeToFace(Edge(), fs, 0);
    EXPECT_FALSE(sheet->IsClosed());
    EXPECT_TRUE(fs->openBoundary);

    // A lone mesh face, even without edges.
    Vexil_Set* mesh = nullptr;
    engine_->createSet(&hostSet_, &mesh);
    HostFace m;
    Face(m, 6, mesh);
    EXPECT_FALSE(mesh->IsClosed());
}

TEST_F(FaceRecord, ClosedCubeBesideAnOpenSheet) {
    // Six cube faces over twelve shared edges, and two sheet faces sharing one
    // edge with the rest of their edges open.
    std::vector<HostFace> hosts(8);
    std::vector<Vexil_Face*> f;
    for (HostFace& h : hosts) f.push_back(Face(h, 1));
    // Faces 0 and 1, 2 and 3, and 4 and 5 are the opposite pairs and share no edge; each face
    // appears in four entries.
    const int cubeEdges[12][2] = {{0, 2}, {0, 3}, {0, 4}, {0, 5}, {1, 2}, {1, 3},
                                  {1, 4}, {1, 5}, {2, 4}, {4, 3}, {3, 5}, {5, 2}};
    for (const auto& pair : cubeEdges) {
        Vexil_Edge* e = Edge();
        engine_->addEdgeToFace(e, f[static_cast<size_t>(pair[0])], 0);
        engine_->addEdgeToFace(e, f[static_cast<size_t>(pair[1])], 1);
    }
    Vexil_Edge* shared = Edge();
    engine_->addEdgeToFace(shared, f[6], 0);
    engine_->addEdgeToFace(shared, f[7], 1);
    engine_->addEdgeToFace(Edge(), f[6], 0);
    // The closed cube is enough for the set to count as closed; the sheet beside it is told apart
    // by the openBoundary flags of its faces.
    EXPECT_TRUE(set_->IsClosed());
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(f[static_cast<size_t>(i)]->openBoundary) << i;
    EXPECT_TRUE(f[6]->openBoundary);
    EXPECT_TRUE(f[7]->openBoundary);  // reached through the shared edge
    // Cached: a later open edge changes nothing.
    engine_->addEdgeToFace(Edge(), f[0], 0);
    EXPECT_TRUE(set_->IsClosed());
}

TEST_F(FaceRecord, CollideComparesMeshesAndRecordsThePair) {
    HostFace floor, wall, far;
    SquareMesh(floor, 0, 0, 0);
    // The wall at x = 0.25 cuts the floor, which spans x from -1 to 1, while the one at x = 5
    // stands clear of it.
    WallMesh(wall, 0.25);
    WallMesh(far, 5.0);
    Vexil_Face* ff = Face(floor, 6);
    Vexil_Face* fw = Face(wall, 6);
    Vexil_Face* fx = Face(far, 6);
    Vexil_Instance* i1 = nullptr;
    Vexil_Instance* i2 = nullptr;
    engine_->createInstance(nullptr, set_, &i1, kIdentity);
    double shifted[16];
    std::copy(kIdentity, kIdentity + 16, shifted);
    shifted[3] = -4.5;  // moves the far wall across the floor
    engine_->createInstance(nullptr, set_, &i2, shifted);

    std::vector<FacePair> pairs;
    // The same default box is passed for both faces in each call, so the outcomes differ through
    // meshes and placements alone.
    const OBB box{};
    EXPECT_TRUE(ff->Collide(nullptr, i1, fw, nullptr, i1, box, box, &pairs));
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].faceA, ff);
    EXPECT_EQ(pairs[0].faceB, fw);
    EXPECT_EQ(pairs[0].instanceA, i1);
    // A miss adds nothing to the list, which is why it holds two pairs after the third call.
    EXPECT_FALSE(ff->Collide(nullptr, i1, fx, nullptr, i1, box, box, &pairs));
    EXPECT_TRUE(ff->Collide(nullptr, i1, fx, nullptr, i2, box, box, &pairs));  // placed by i2
    EXPECT_EQ(pairs.size(), 2u);
    // The miss counts as a comparison but not as a collision: three compared, two colliding.
    EXPECT_EQ(engine_->faceTestsCompared, 3);
    EXPECT_EQ(engine_->faceTestsColliding, 2);

    // The set's face tree reaches the same test through its leaves.
    set_->LoadFaceBoxes();
    std::vector<LeafGeometry*> leaves{ff, fw, fx};
    const OBBTree tree(leaves);
    std::vector<FacePair> found;
    Transform3f t1, t2;
    t1.SetFrom(i1->transform);
    t2.SetFrom(i2->transform);
    // One tree is compared with itself under two placements. The shift puts the far wall of i2 at
    // x = 0.5, across the floor of i1.
    EXPECT_TRUE(OBBTree::Collide(&tree, &t1, i1, &tree, &t2, i2, &found));
    EXPECT_FALSE(found.empty());
}

TEST_F(FaceRecord, DistanceByMeshesKeepsThisFaceFirst) {
    HostFace low, high;
    SquareMesh(low, 0, 0, 0);
    // Shifted by 0.5 in x and y, the squares still overlap from -0.5 to 1, so the shortest way
    // between them is straight up and measures 3.
    SquareMesh(high, 0.5, 0.5, 3);
    Vexil_Face* plane = Face(low, 1);
    Vexil_Face* other = Face(high, 6);
    set_->LoadFaceBoxes();
    const Transform3d identity;
    for (const int kind : {6, 2}) {
        // Overwrites the stored kind directly, so one pair of faces can go through both cases
        // without asking the host.
        other->surfaceType = kind;  // a mesh face, or one the exact model cannot build yet
        DistanceResult r;
        EXPECT_EQ(plane->Distance(&identity, other, &identity, 0.0, &r), 0);
        EXPECT_FLOAT_EQ(r.distance, 3.0f);
        EXPECT_DOUBLE_EQ(r.pointA[2], 0.0);  // on this face
        EXPECT_DOUBLE_EQ(r.pointB[2], 3.0);
        // With the roles swapped pointA lies at z = 3: it belongs to the face the method is called
        // on, whatever its kind.
        EXPECT_EQ(other->Distance(&identity, plane, &identity, 0.0, &r), 0);
        EXPECT_DOUBLE_EQ(r.pointA[2], 3.0);
        EXPECT_DOUBLE_EQ(r.pointB[2], 0.0);

        // Below a limit that is too small nothing is found.
        EXPECT_EQ(plane->Distance(&identity, other, &identity, 1.0, &r), 2);
        // The result still held 3 from the call before, so a failed search resets the distance. A
        // limit of 0.0, as in the calls above, does not restrict the search.
        EXPECT_EQ(r.distance, FLT_MAX);
    }
    // Without a place for the result the answer is also 2, although the faces have a distance of
    // 3.
    EXPECT_EQ(plane->Distance(&identity, other, &identity, 0.0, nullptr), 2);
}
}  // namespace
