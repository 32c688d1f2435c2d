#pragma once
// The host side of the engine's assembly example, also driven by the engine's
// tests and the midphase benchmark: tessellated solids (boxes, cylinders,
// spheres, tori, open sheets) handed over through the exported interface only.
// Every face is a triangle mesh of kind 6, answered from the host's own arrays.
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/vexilcore.h"

namespace assembly {

constexpr double kPi = 3.14159265358979323846;
constexpr int kMeshKind = 6;

struct Face {
    std::vector<double> vertices;  // xyz per vertex
    std::vector<int> triangles;    // three vertex indices per triangle
    double box[6] = {0, 0, 0, 0, 0, 0};
    bool open = false;  // gets an edge without a second face
};

struct Part {
    std::vector<Face> faces;
    double box[6] = {0, 0, 0, 0, 0, 0};
};

inline void Bound(const std::vector<double>& v, double box[6]) {
    for (int k = 0; k < 3; ++k) {
        box[k] = 1e300;
        box[k + 3] = -1e300;
    }
    for (size_t i = 0; i + 2 < v.size(); i += 3)
        for (int k = 0; k < 3; ++k) {
            box[k] = std::min(box[k], v[i + size_t(k)]);
            box[k + 3] = std::max(box[k + 3], v[i + size_t(k)]);
        }
}

inline void Finish(Part& part) {
    std::vector<double> all;
    for (Face& f : part.faces) {
        Bound(f.vertices, f.box);
        all.insert(all.end(), f.vertices.begin(), f.vertices.end());
    }
    Bound(all, part.box);
}

// Six faces of two triangles each, normals outwards.
inline Part Box(double cx, double cy, double cz, double hx, double hy, double hz) {
    Part part;
    const double c[3] = {cx, cy, cz}, h[3] = {hx, hy, hz};
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = -1; side <= 1; side += 2) {
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            Face f;
            const double su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k) {
                double p[3];
                p[axis] = c[axis] + side * h[axis];
                p[u] = c[u] + su[k] * h[u];
                p[v] = c[v] + sv[k] * h[v];
                f.vertices.insert(f.vertices.end(), {p[0], p[1], p[2]});
            }
            f.triangles = side > 0 ? std::vector<int>{0, 1, 2, 0, 2, 3}
                                   : std::vector<int>{0, 2, 1, 0, 3, 2};
            part.faces.push_back(std::move(f));
        }
    }
    Finish(part);
    return part;
}

// Side, bottom and top faces of a cylinder along z from z0 to z1.
inline Part Cylinder(double r, double z0, double z1, int n) {
    Part part;
    Face side, bottom, top;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * kPi * i / n;
        side.vertices.insert(side.vertices.end(), {r * std::cos(a), r * std::sin(a), z0});
        side.vertices.insert(side.vertices.end(), {r * std::cos(a), r * std::sin(a), z1});
        bottom.vertices.insert(bottom.vertices.end(), {r * std::cos(a), r * std::sin(a), z0});
        top.vertices.insert(top.vertices.end(), {r * std::cos(a), r * std::sin(a), z1});
    }
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        side.triangles.insert(side.triangles.end(), {2 * i, 2 * j, 2 * j + 1, 2 * i, 2 * j + 1, 2 * i + 1});
        if (i > 0 && i + 1 < n) {
            bottom.triangles.insert(bottom.triangles.end(), {0, i + 1, i});
            top.triangles.insert(top.triangles.end(), {0, i, i + 1});
        }
    }
    part.faces = {side, bottom, top};
    Finish(part);
    return part;
}

// Two hemispheres (a closed set needs more than one mesh face).
inline Part Sphere(double cx, double cy, double cz, double r, int slices, int stacks) {
    Part part;
    for (int half = 0; half < 2; ++half) {
        Face f;
        const int s0 = half * stacks / 2, s1 = (half + 1) * stacks / 2;
        for (int s = s0; s <= s1; ++s) {
            const double phi = kPi * s / stacks;
            for (int k = 0; k < slices; ++k) {
                const double th = 2 * kPi * k / slices;
                f.vertices.insert(f.vertices.end(),
                                  {cx + r * std::sin(phi) * std::cos(th),
                                   cy + r * std::sin(phi) * std::sin(th), cz + r * std::cos(phi)});
            }
        }
        for (int s = 0; s < s1 - s0; ++s)
            for (int k = 0; k < slices; ++k) {
                const int a = s * slices + k, b = s * slices + (k + 1) % slices;
                const int c = a + slices, d = b + slices;
                f.triangles.insert(f.triangles.end(), {a, c, b, b, c, d});
            }
        part.faces.push_back(std::move(f));
    }
    Finish(part);
    return part;
}

// Two halves of a torus about z.
inline Part Torus(double R, double r, int n, int m) {
    Part part;
    for (int half = 0; half < 2; ++half) {
        Face f;
        const int i0 = half * n / 2, i1 = (half + 1) * n / 2;
        for (int i = i0; i <= i1; ++i) {
            const double u = 2 * kPi * i / n;
            for (int j = 0; j < m; ++j) {
                const double v = 2 * kPi * j / m;
                const double rho = R + r * std::cos(v);
                f.vertices.insert(f.vertices.end(),
                                  {rho * std::cos(u), rho * std::sin(u), r * std::sin(v)});
            }
        }
        for (int i = 0; i < i1 - i0; ++i)
            for (int j = 0; j < m; ++j) {
                const int a = i * m + j, b = i * m + (j + 1) % m, c = a + m, d = b + m;
                f.triangles.insert(f.triangles.end(), {a, c, b, b, c, d});
            }
        part.faces.push_back(std::move(f));
    }
    Finish(part);
    return part;
}

// A box whose top face is missing: an open shell.
inline Part OpenBox(double cx, double cy, double cz, double h) {
    Part part = Box(cx, cy, cz, h, h, h);
    part.faces.erase(part.faces.begin() + 5);
    for (Face& f : part.faces) f.open = true;
    Finish(part);
    return part;
}

// Counts callback entries and remembers whether two ever overlapped: the
// engine promises not to enter a host's callbacks concurrently unless told
// they are thread-safe.
struct Probe {
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    std::atomic<int> calls{0};
};

inline Probe& TheProbe() {
    static Probe probe;
    return probe;
}

struct Entry {
    Entry() {
        ++TheProbe().calls;
        if (TheProbe().inside.fetch_add(1) != 0) TheProbe().overlapped = true;
    }
    ~Entry() { TheProbe().inside.fetch_sub(1); }
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
};

inline void SetBox(void* set, double box[6]) {
    std::memcpy(box, static_cast<Part*>(set)->box, sizeof(double) * 6);
}
inline void FaceBox(void* face, double box[6]) {
    Entry e;
    std::memcpy(box, static_cast<Face*>(face)->box, sizeof(double) * 6);
}
inline int FaceType(void*, int* type) {
    Entry e;
    *type = kMeshKind;
    return 0;
}
inline int FaceSense(void*, int* sense) {
    Entry e;
    *sense = 1;
    return 0;
}
template <typename T>
T* Copy(const std::vector<T>& v) {
    T* out = static_cast<T*>(std::malloc(std::max<size_t>(1, v.size()) * sizeof(T)));
    std::copy(v.begin(), v.end(), out);
    return out;
}
inline int Tessellate(void* face, int* vertexCount, double** vertices, int*, double**,
                      int* triangleCount, int** vertexIndices, int**) {
    Entry e;
    const Face& f = *static_cast<Face*>(face);
    *vertexCount = int(f.vertices.size() / 3);
    *vertices = Copy(f.vertices);
    *triangleCount = int(f.triangles.size() / 3);
    *vertexIndices = Copy(f.triangles);
    return 0;
}
inline void FreeArray(void* array) {
    Entry e;
    std::free(array);
}
// Open edges are segments; the engine never needs their curve for meshes.
inline int EdgeType(void*, int* type) {
    Entry e;
    *type = 1;
    return 0;
}

inline void Install(Vexil_Engine* engine) {
    engine->setSetBoxCallback(SetBox);
    engine->setFaceBoxCallback(FaceBox);
    engine->setFaceSurfaceTypeCallback(FaceType);
    engine->setFaceSenseCallback(FaceSense);
    engine->setFaceTessellationCallback(Tessellate);
    engine->setFreeArrayCallback(FreeArray);
    engine->setEdgeCurveTypeCallback(EdgeType);
}

// Creates the set of a part: one face per mesh, and one open edge on each
// face of an open part.
inline Vexil_Set* CreateSet(Vexil_Engine* engine, Part& part) {
    Vexil_Set* set = nullptr;
    engine->createSet(&part, &set);
    for (Face& f : part.faces) {
        Vexil_Face* face = nullptr;
        engine->createFace(set, &f, kMeshKind, &face);
        if (f.open) {
            Vexil_Edge* edge = nullptr;
            engine->createEdge(&f, 1, &edge);
            engine->addEdgeToFace(edge, face, 1);
        }
    }
    return set;
}

// Row-major placement: rotation about z by angle, then translation.
struct Placement {
    double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    Placement(double x = 0, double y = 0, double z = 0, double angle = 0) {
        m[0] = std::cos(angle);
        m[1] = -std::sin(angle);
        m[4] = std::sin(angle);
        m[5] = std::cos(angle);
        m[3] = x;
        m[7] = y;
        m[11] = z;
    }
    std::array<double, 3> Apply(const double* p) const {
        return {m[0] * p[0] + m[1] * p[1] + m[2] * p[2] + m[3],
                m[4] * p[0] + m[5] * p[1] + m[6] * p[2] + m[7],
                m[8] * p[0] + m[9] * p[1] + m[10] * p[2] + m[11]};
    }
};

}  // namespace assembly
