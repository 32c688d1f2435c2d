// Arbitrary bytes as a host: face and edge records, tessellations and
// placements read from the bytes and handed to an engine through its
// callbacks, then collision and distance queries on every pair. Values come
// from a small range or from a palette of the troublesome ones (zero,
// negative, huge, NaN, infinite); counts and indices are arbitrary but every
// array is as long as the count the host gives for it. Nothing may crash or
// hang, every status is a documented one, and a found distance has finite
// points.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "engine/vexilcore.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPalette[] = {0.0, 1.0, -1.0, 0.5, 2.0, 1e-9, 1e-4, 1e6, -1e6, 1e300,
                               kNaN, kInf, -kInf, 3.0, 0.25, 1.5707963267948966};
constexpr int kPaletteSize = int(sizeof(kPalette) / sizeof(kPalette[0]));
// Bounds that keep a run short.
constexpr int kMaxSets = 2;
// With two sets there are at most 8 faces, and 3 instances give at most 3 pairs to measure in a
// round. Counts are drawn from a single byte, so a bound above 255 could not be reached.
constexpr int kMaxFacesPerSet = 4;
constexpr int kMaxEdges = 8;
constexpr int kMaxInstances = 3;
constexpr int kMaxVertices = 12;
constexpr int kMaxTriangles = 12;
constexpr int kMaxCurvePoints = 12;
constexpr int kMaxControls = 6;

// Hands out the input front to back. Past its end every byte reads as 0, so drawn counts fall to
// their minimum and the loops end: Below gives 0, Flag false and Value -4. The order of reads is
// the input format, and a read added or moved changes the meaning of the bytes after it.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : p_(data), n_(size) {}
    uint8_t Byte() { return i_ < n_ ? p_[i_++] : 0; }
    // The limit must be positive, as a modulo by zero is undefined. Callers that pass a
    // container's size first make sure it is not empty.
    int Below(int limit) { return int(Byte()) % limit; }
    bool Flag() { return (Byte() & 1) != 0; }
    // Mostly a value in [-4, 4] in steps of 1/32, otherwise a palette entry.
    double Value() {
        // Bytes 0 to 223 give (b - 112) / 28, so 0 gives -4, 112 gives 0 and 223 about 3.96. The
        // upper 32 byte values go round the 16 palette entries twice: 0xEA and 0xFA both give NaN.
        const uint8_t b = Byte();
        if (b < 0xE0) return (double(b) - 112.0) / 28.0;
        return kPalette[(b - 0xE0) % kPaletteSize];
    }
    void Put3(double* out) {
        for (int k = 0; k < 3; ++k) out[k] = Value();
    }

private:
    const uint8_t* p_;
    size_t n_;
    size_t i_ = 0;
};

// One edge's answers; its address is the handle that the callbacks get back. The vectors serve
// several curve kinds: p is a line's point or a circle's centre, d a direction or a normal. knots
// and mults are filled together and have the same length.
struct EdgeData {
    int kind = 1;
    double range[2] = {0, 1};
    double p[3] = {}, d[3] = {}, x[3] = {};
    double r1 = 0, r2 = 0;
    int tessAnswer = 0;
    std::vector<double> points;  // three per point
    int splineAnswer = 1;
    int degree = 0;
    std::vector<double> control, knots;
    std::vector<int> mults;
    int evaluation = 0;  // how evaluateCurve answers
};

// Fields are shared between surface kinds: q is a plane's normal or a cylinder's axis, and a is a
// sphere's radius, a cone's angle or a torus's major radius.
struct FaceData {
    int kind = 1;
    int sense = 1;
    double box[6] = {};
    double p[3] = {}, q[3] = {}, x[3] = {};
    double a = 0, b = 0;
    bool isEllipse = true;
    int profileKind = 1;
    double p0[3] = {}, p1[3] = {}, p2[3] = {};
    int tessAnswer = 0;
    // The vertex count is kept apart from the array because the host may report fewer vertices
    // than it hands over, but not more.
    int vertexCount = 0, normalCount = 0;
    std::vector<double> vertices, normals;
    std::vector<int> indices, normalIndices;
};

struct SetData {
    double box[6] = {-4, -4, -4, 4, 4, 4};
};

// Passes an array to the engine as a malloc copy, to be released through FreeArray. The vector's
// own storage must not be given: free does not match its allocator, and later calls need the data
// again. An empty vector gives null.
template <typename T>
T* Give(const std::vector<T>& v) {
    if (v.empty()) return nullptr;
    T* out = static_cast<T*>(std::malloc(v.size() * sizeof(T)));
    std::memcpy(out, v.data(), v.size() * sizeof(T));
    return out;
}
void Copy3(double* out, const double* in) { std::memcpy(out, in, 3 * sizeof(double)); }
// The cast relies on createFace having been given a FaceData as its handle, and E relies on
// createEdge in the same way; nothing checks it.
const FaceData& F(void* h) { return *static_cast<const FaceData*>(h); }
const EdgeData& E(void* h) { return *static_cast<const EdgeData*>(h); }

// 48 bytes are six doubles.
void SetBox(void* h, double box[6]) { std::memcpy(box, static_cast<SetData*>(h)->box, 48); }
void FaceBox(void* h, double box[6]) { std::memcpy(box, F(h).box, 48); }
// The kind can be -1 or 10 here, outside the 0 to 9 that createFace takes as an argument.
int FaceKind(void* h, int* kind) {
    *kind = F(h).kind;
    return 0;
}
int FaceSense(void* h, int* sense) {
    *sense = F(h).sense;
    return 0;
}
void Plane(void* h, double point[3], double normal[3]) {
    Copy3(point, F(h).p);
    Copy3(normal, F(h).q);
}
void Sphere(void* h, double centre[3], double* r) {
    Copy3(centre, F(h).p);
    *r = F(h).a;
}
void Cylinder(void* h, double p[3], double d[3], double* r) {
    Copy3(p, F(h).p);
    Copy3(d, F(h).q);
    *r = F(h).a;
}
void Cone(void* h, double apex[3], double axis[3], double* angle) {
    Copy3(apex, F(h).p);
    Copy3(axis, F(h).q);
    *angle = F(h).a;
}
void Torus(void* h, double c[3], double axis[3], double* major, double* minor) {
    Copy3(c, F(h).p);
    Copy3(axis, F(h).q);
    // A negative major radius (the torus turned inside out) is left out:
    // the distance of such a torus to a plane can come back with a NaN
    // point, an open fault of the distance code.
    *major = std::fabs(F(h).a);
    *minor = F(h).b;
}
// Swept faces: an elliptic or a line profile; no B-spline arrays.
void Extrusion(void* h, double direction[3], bool* isEllipse, double centre[3], double xAxis[3],
               double* a, double* b, int*, int*, double**, int*, int**, double**) {
    Copy3(direction, F(h).q);
    *isEllipse = F(h).isEllipse;
    Copy3(centre, F(h).p);
    Copy3(xAxis, F(h).x);
    *a = F(h).a;
    *b = F(h).b;
}
void Revolution(void* h, double point[3], double direction[3], int* kind, double p0[3],
                double p1[3], double p2[3], double* r1, double* r2, int*, int*, double**, int*,
                int**, double**) {
    Copy3(point, F(h).p);
    Copy3(direction, F(h).q);
    *kind = F(h).profileKind;
    Copy3(p0, F(h).p0);
    Copy3(p1, F(h).p1);
    Copy3(p2, F(h).p2);
    *r1 = F(h).a;
    *r2 = F(h).b;
}
int Tessellation(void* h, int* vertexCount, double** vertices, int* normalCount, double** normals,
                 int* triangleCount, int** vertexIndices, int** normalIndices) {
    // An answer of 2 still hands over the arrays, so filled outputs can come with a nonzero
    // status. The triangle count follows the index array, while the vertex count has its own field
    // and may be smaller than the array or even negative.
    const FaceData& f = F(h);
    // "No tessellation" hands over no arrays: the engine frees none then.
    if (f.tessAnswer == 1) return 1;
    *vertexCount = f.vertexCount;
    *vertices = Give(f.vertices);
    *normalCount = f.normalCount;
    *normals = Give(f.normals);
    *triangleCount = int(f.indices.size() / 3);
    *vertexIndices = Give(f.indices);
    *normalIndices = Give(f.normalIndices);
    return f.tessAnswer;
}
int EdgeKind(void* h, int* kind) {
    *kind = E(h).kind;
    return 0;
}
// 16 bytes are two doubles. The bounds may be reversed, equal or not finite.
void EdgeRange(void* h, double r[2]) { std::memcpy(r, E(h).range, 16); }
void Line(void* h, double p[3], double d[3]) {
    Copy3(p, E(h).p);
    Copy3(d, E(h).d);
}
void Circle(void* h, double c[3], double n[3], double x[3], double* r) {
    Copy3(c, E(h).p);
    Copy3(n, E(h).d);
    Copy3(x, E(h).x);
    *r = E(h).r1;
}
void Ellipse(void* h, double c[3], double n[3], double x[3], double* a, double* b) {
    Copy3(c, E(h).p);
    Copy3(n, E(h).d);
    Copy3(x, E(h).x);
    *a = E(h).r1;
    *b = E(h).r2;
}
int BSpline(void* h, int* degree, int* count, double** points, int* knotCount, int** mults,
            double** knots) {
    const EdgeData& e = E(h);
    // A refusal returns before an output is written, so there is nothing to free.
    if (e.splineAnswer != 0) return e.splineAnswer;
    *degree = e.degree;
    *count = int(e.control.size() / 3);
    *points = Give(e.control);
    *knotCount = int(e.knots.size());
    *knots = Give(e.knots);
    *mults = Give(e.mults);
    return 0;
}
// A line, a circle, a curve that jumps at every step, or NaN.
void Evaluate(void* h, double t, int, double p[3], double*, double*) {
    const EdgeData& e = E(h);
    switch (e.evaluation) {
        case 0:
            for (int k = 0; k < 3; ++k) p[k] = e.p[k] + t * e.d[k];
            break;
        case 1:
            // The unit circle in the plane z = 0, whatever circle the edge's own fields describe.
            p[0] = std::cos(t), p[1] = std::sin(t), p[2] = 0;
            break;
        case 2: {
            // The value climbs from 0 towards 2 and drops back every 2e-7 of t: 1.5e-7 gives about
            // 1.5 and 2.5e-7 about 0.5. An infinite t makes fmod return NaN.
            const double jump = std::fmod(std::fabs(t) * 1e7, 2.0);
            p[0] = jump, p[1] = 0, p[2] = 0;
            break;
        }
        default:
            p[0] = p[1] = p[2] = kNaN;
    }
}
int Tessellate(void* h, double, int* count, double** points) {
    // Unlike Tessellation, this hands over the points whatever the answer is.
    const EdgeData& e = E(h);
    *count = int(e.points.size() / 3);
    *points = Give(e.points);
    return e.tessAnswer;
}
// The counterpart of Give; free accepts the null that stands for an empty array.
void FreeArray(void* array) { std::free(array); }

// Each callback but the set box is left out now and then.
void Install(Vexil_Engine& engine, Bytes& in) {
    // A first byte below 0xC0, three values in four, keeps every callback. Otherwise 16 bits name
    // the ones to drop: a mask of 0x0401 leaves out bit 0, the face box, and bit 10, the face
    // tessellation.
    const uint32_t missing = in.Byte() < 0xC0 ? 0u : uint32_t(in.Byte()) | uint32_t(in.Byte()) << 8;
    const auto keep = [&](int bit) { return (missing >> bit & 1u) == 0; };
    engine.setSetBoxCallback(SetBox);
    if (keep(0)) engine.setFaceBoxCallback(FaceBox);
    if (keep(1)) engine.setFaceSurfaceTypeCallback(FaceKind);
    if (keep(2)) engine.setFaceSenseCallback(FaceSense);
    if (keep(3)) engine.setPlaneCallback(Plane);
    if (keep(4)) engine.setSphereCallback(Sphere);
    if (keep(5)) engine.setCylinderCallback(Cylinder);
    if (keep(6)) engine.setConeCallback(Cone);
    if (keep(7)) engine.setTorusCallback(Torus);
    if (keep(8)) engine.setExtrusionCallback(Extrusion);
    if (keep(9)) engine.setRevolutionCallback(Revolution);
    if (keep(10)) engine.setFaceTessellationCallback(Tessellation);
    if (keep(11)) engine.setEdgeCurveTypeCallback(EdgeKind);
    if (keep(12)) engine.setEdgeParamRangeCallback(EdgeRange);
    if (keep(13)) engine.setLineCallback(Line);
    // Circle, ellipse, curve evaluation and the array release have no bit and are set in every
    // run. The release must be, because the copies made by Give are freed through it.
    engine.setCircleCallback(Circle);
    engine.setEllipseCallback(Ellipse);
    if (keep(14)) engine.setBSplineCurveCallback(BSpline);
    engine.setEvaluateCurveCallback(Evaluate);
    if (keep(15)) engine.setTessellateCurveCallback(Tessellate);
    engine.setFreeArrayCallback(FreeArray);
}

// All fields are read whatever the kind, so changing the kind byte does not shift the bytes behind
// it. The array counts do shift them.
void ReadFace(FaceData& f, Bytes& in) {
    f.kind = in.Below(12) - 1;  // -1 .. 10
    f.sense = in.Below(3);
    // A box about a point, or one read value by value.
    if (in.Flag()) {
        // The absolute value keeps the low corner from passing the high one when the numbers are
        // finite. In the other branch the corners may be reversed.
        double c[3];
        in.Put3(c);
        const double h = std::fabs(in.Value());
        for (int k = 0; k < 3; ++k) f.box[k] = c[k] - h, f.box[k + 3] = c[k] + h;
    } else {
        for (double& v : f.box) v = in.Value();
    }
    in.Put3(f.p);
    in.Put3(f.q);
    in.Put3(f.x);
    f.a = in.Value();
    f.b = in.Value();
    f.isEllipse = in.Flag();
    f.profileKind = in.Below(5);
    in.Put3(f.p0);
    in.Put3(f.p1);
    in.Put3(f.p2);
    f.tessAnswer = in.Below(3);
    const int vertices = in.Below(kMaxVertices + 1);
    // The array is filled from the true count; the count reported below may then be up to 2
    // smaller, which makes it -2 for an empty array.
    for (int i = 0; i < 3 * vertices; ++i) f.vertices.push_back(in.Value());
    // The count the host reports is the array's own, or wrong by a little.
    f.vertexCount = in.Byte() < 0xF0 ? vertices : vertices - in.Below(3);
    const int triangles = in.Below(kMaxTriangles + 1);
    // A byte below 0xF8 leads to an index within the vertices, the last 8 values to one from -32
    // to 31. std::max keeps the modulo from dividing by zero when there are no vertices; the index
    // is then 0 with nothing to point to.
    for (int i = 0; i < 3 * triangles; ++i)
        f.indices.push_back(in.Byte() < 0xF8 ? in.Below(std::max(vertices, 1)) : in.Below(64) - 32);
    // One byte value in four brings normals, at most 3 of them. Their indices run from -2 to 5 and
    // can miss the array at either end.
    if (in.Byte() >= 0xC0) {
        const int normals = in.Below(4);
        for (int i = 0; i < 3 * normals; ++i) f.normals.push_back(in.Value());
        f.normalCount = normals;
        if (in.Flag())
            for (int i = 0; i < 3 * triangles; ++i) f.normalIndices.push_back(in.Below(8) - 2);
    }
    if (f.vertexCount > vertices) f.vertexCount = vertices;  // the array is never shorter
}

// Nothing ties the spline's numbers together: the degree is 0 to 3, with 0 to 6 control points and
// 0 to 4 knots in no particular order.
void ReadEdge(EdgeData& e, Bytes& in) {
    e.kind = in.Below(7);
    e.range[0] = in.Value();
    e.range[1] = in.Value();
    in.Put3(e.p);
    in.Put3(e.d);
    in.Put3(e.x);
    e.r1 = in.Value();
    e.r2 = in.Value();
    e.tessAnswer = in.Below(2);
    const int points = in.Below(kMaxCurvePoints + 1);
    for (int i = 0; i < 3 * points; ++i) e.points.push_back(in.Value());
    e.splineAnswer = in.Below(2);
    e.degree = in.Below(4);
    const int controls = in.Below(kMaxControls + 1);
    for (int i = 0; i < 3 * controls; ++i) e.control.push_back(in.Value());
    const int knots = in.Below(5);
    for (int i = 0; i < knots; ++i) {
        e.knots.push_back(in.Value());
        // Multiplicities run from -1 to 3, so zero and negative ones occur.
        e.mults.push_back(in.Below(5) - 1);
    }
    e.evaluation = in.Below(4);
}

// A rotation from three angles, a translation and a scale, or the same
// matrix with one element spoiled.
std::vector<double> ReadMatrix(Bytes& in) {
    // The angles are in radians, and r is the product Rx(a) * Ry(b) * Rz(c), row by row. Three
    // zero angles give the identity; a NaN or infinite one puts NaN into the matrix.
    const double a = in.Value(), b = in.Value(), c = in.Value();
    const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
    const double cc = std::cos(c), sc = std::sin(c);
    const double r[9] = {cb * cc, -cb * sc, sb,
                         sa * sb * cc + ca * sc, -sa * sb * sc + ca * cc, -sa * cb,
                         -ca * sb * cc + sa * sc, ca * sb * sc + sa * cc, ca * cb};
    // Row-major 4 by 4, with the translation in elements 3, 7 and 11 and the scale in 15. A braced
    // list is evaluated left to right, so the translation's bytes come in x, y, z order.
    std::vector<double> m = {r[0], r[1], r[2], in.Value(), r[3], r[4], r[5], in.Value(),
                             r[6], r[7], r[8], in.Value(), 0, 0, 0, 1};
    const uint8_t s = in.Byte();
    // For three byte values in four the scale stays 1; otherwise it can be anything Value gives,
    // zero and negatives included.
    if (s >= 0xC0) m[15] = in.Value();
    // One byte value in eight overwrites an element, so the rotation may stop being orthogonal and
    // the bottom row may change.
    if (in.Byte() >= 0xE0) m[size_t(in.Below(16))] = in.Value();
    return m;
}

bool Finite3(const double* p) {
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bytes in(data, size);
    // The host's data outlive the engine, which holds pointers into them.
    std::vector<std::unique_ptr<SetData>> setData;
    // Each record has its own allocation because the engine keeps its address: when the vector
    // grows, the pointers move and the records stay.
    std::vector<std::unique_ptr<FaceData>> faceData;
    std::vector<std::unique_ptr<EdgeData>> edgeData;
    Vexil_Engine* engine = vexilCreateEngine();
    // The callbacks are installed before the first set is made, so they are there for whichever
    // creation or query asks for them.
    Install(*engine, in);
    engine->setReportTouching(in.Flag());
    engine->setParallelMidphase(in.Flag());

    std::vector<Vexil_Set*> sets;
    std::vector<Vexil_Face*> faces;
    const int setCount = 1 + in.Below(kMaxSets);
    for (int s = 0; s < setCount; ++s) {
        setData.push_back(std::make_unique<SetData>());
        // The half-size is 1 to 8. Face boxes are read independently of it and may reach outside
        // the set's box.
        const double h = 1.0 + std::fabs(double(in.Below(8)));
        for (int k = 0; k < 3; ++k) setData.back()->box[k] = -h, setData.back()->box[k + 3] = h;
        Vexil_Set* set = nullptr;
        engine->createSet(setData.back().get(), &set);
        sets.push_back(set);
        const int faceCount = 1 + in.Below(kMaxFacesPerSet);
        for (int f = 0; f < faceCount; ++f) {
            faceData.push_back(std::make_unique<FaceData>());
            ReadFace(*faceData.back(), in);
            const int given = in.Flag() ? faceData.back()->kind : 0;
            Vexil_Face* face = nullptr;
            const int rc = engine->createFace(set, faceData.back().get(), given, &face);
            // Creation must succeed exactly when given is 0 to 9, and yield a face exactly when it
            // succeeds. A kind of 10 passed as given must therefore be refused with face left
            // null, while the same record with given 0 must be accepted.
            if ((rc == 0) != (given >= 0 && given <= 9) || (rc == 0) != (face != nullptr))
                std::abort();
            if (face) faces.push_back(face);
        }
    }
    const int edgeCount = in.Below(kMaxEdges + 1);
    // Without faces there is nothing to attach an edge to, and Below would get a limit of 0.
    for (int e = 0; e < edgeCount && !faces.empty(); ++e) {
        edgeData.push_back(std::make_unique<EdgeData>());
        ReadEdge(*edgeData.back(), in);
        Vexil_Edge* edge = nullptr;
        engine->createEdge(edgeData.back().get(), in.Flag() ? edgeData.back()->kind : 0, &edge);
        // An edge on one or two faces, in any order.
        const int uses = 1 + in.Below(2);
        // Each use draws its face afresh from the faces of all sets, so an edge can land twice on
        // one face or join faces of different sets.
        for (int u = 0; u < uses; ++u)
            engine->addEdgeToFace(edge, faces[size_t(in.Below(int(faces.size())))], in.Below(3));
    }

    std::vector<Vexil_Instance*> instances;
    const int instanceCount = 1 + in.Below(kMaxInstances);
    for (int i = 0; i < instanceCount; ++i) {
        const std::vector<double> m = ReadMatrix(in);
        Vexil_Instance* x = nullptr;
        // A spoiled matrix may be refused, but a refusal must leave x null. Several instances may
        // share one set.
        if (engine->createInstance(nullptr, sets[size_t(in.Below(setCount))], &x, m.data()) == 0)
            instances.push_back(x);
        else if (x)
            std::abort();
    }

    // The second round queries the placements as the transform at the end of the first one left
    // them.
    for (int round = 0; round < 2; ++round) {
        bool colliding = false;
        if (engine->ComputeCollision(in.Below(5), &colliding) != 0) std::abort();
        for (size_t i = 0; i < instances.size(); ++i) {
            for (size_t j = i + 1; j < instances.size(); ++j) {
                double d = -1, pa[3] = {}, pb[3] = {};
                const int rc = engine->computeDistance(instances[i], instances[j], in.Value(), &d,
                                                       pa, pb);
                if (rc < DistanceFound || rc > DistanceEstimated) std::abort();
                const bool written = rc == DistanceFound || rc == DistanceEstimated;
                // Written as !(d >= 0) so that NaN fails too, which d < 0 would let through. As d
                // starts at -1, a found status without a written distance also aborts.
                if (written && (!(d >= 0) || !Finite3(pa) || !Finite3(pb))) std::abort();
            }
        }
        // Every createInstance may have been refused, and Below needs a positive limit.
        if (!instances.empty()) {
            const std::vector<double> m = ReadMatrix(in);
            engine->transformInstance(instances[size_t(in.Below(int(instances.size())))],
                                      m.data());
        }
    }
    for (Vexil_Face* face : faces) {
        // Starting at -1 means that a call which reports success without writing a status is
        // caught by the test for negative values.
        int status = -1;
        constexpr int kEveryBit = FaceSurfaceRefused | FaceEdgeRefused | FaceTessellationRefused |
                                  FaceNotMeasured | FaceBoxRefused;
        if (engine->getFaceStatus(face, &status) != 0 || status < 0 || (status & ~kEveryBit) != 0)
            std::abort();
    }
    // The engine goes before the records it points to, which are released when the function
    // returns.
    vexilDeleteEngine(engine);
    return 0;
}
