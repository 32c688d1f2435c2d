/*
 * Lets a test drive the wrapper's face and edge code from values written into HostFace and
 * HostEdge. Records registers the free functions as callbacks and passes the address of a host
 * struct as its handle; on a callback, F or E casts the handle back and the values are copied out.
 * Probe then calls CreateFace with a table holding MakeProbe in each slot, and the resulting
 * ProbeFace reads the record's surface and stores a placed one. The host structs are read through
 * their addresses, so they must outlive the records' use.
 */
#pragma once
// Face and edge records of a real engine answered from plain host structs,
// and a probe face class that stands where the face classes of each kind
// will: it places the record's surface and keeps it.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/Vexil_Edge.h"
#include "engine/Vexil_Face.h"
#include "engine/Vexil_Set.h"
#include "engine/Vexil_wrapper.h"
#include "faces/FaceFactory.h"
#include "faces/FacePlacement.h"
#include "geometry/Circle3d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/Line3d.h"

namespace facerecords {

inline constexpr double kPi = 3.141592653589793;

inline void Put(double* out, const Vector3d& v) { out[0] = v.x, out[1] = v.y, out[2] = v.z; }

// One host face: the kind and the values of its surface callback.
struct HostFace {
    int kind = 1;
    // Only Extrusion reads x; the other surface callbacks leave it unused.
    Vector3d p{}, q{}, x{};     // point / centre / apex, normal / axis / direction, x axis
    // Extrusion passes both on as the a and b of its ellipse, Revolution as r1 and r2.
    double a = 0.0, b = 0.0;   // radius, major radius, half angle; minor radius
    int profileKind = 0;       // revolution: 1 line, 2 circle, 3 ellipse
    Vector3d p0{}, p1{}, p2{}; // revolution profile points
};

// One host line or circle edge.
struct HostEdge {
    int kind = 1;  // 1 line, 2 circle
    // EdgeLine reads point and direction; EdgeCircle reads point as the centre, with normal, xAxis
    // and radius.
    Vector3d point{}, direction{1, 0, 0}, normal{0, 0, 1}, xAxis{1, 0, 0};
    double radius = 1.0;
    double range[2] = {0, 1};
    // Counts calls of EdgeLine and EdgeCircle together; kind and range queries leave it alone.
    // Being atomic, it also makes HostEdge non-copyable, so edges are passed by reference.
    std::atomic<int> curveCalls{0};
};

// The cast is unchecked: h must be the address of a HostFace, as Records::Face passes it.
inline HostFace& F(void* h) { return *static_cast<HostFace*>(h); }
inline HostEdge& E(void* h) { return *static_cast<HostEdge*>(h); }

inline int FaceKind(void* h, int* kind) {
    *kind = F(h).kind;
    return 0;
}
inline void Plane(void* h, double point[3], double normal[3]) {
    Put(point, F(h).p);
    Put(normal, F(h).q);
}
inline void Sphere(void* h, double c[3], double* r) {
    Put(c, F(h).p);
    *r = F(h).a;
}
inline void Cylinder(void* h, double p[3], double d[3], double* r) {
    Put(p, F(h).p);
    Put(d, F(h).q);
    *r = F(h).a;
}
inline void Cone(void* h, double apex[3], double axis[3], double* angle) {
    Put(apex, F(h).p);
    Put(axis, F(h).q);
    *angle = F(h).a;
}
inline void Torus(void* h, double c[3], double axis[3], double* big, double* small) {
    Put(c, F(h).p);
    Put(axis, F(h).q);
    *big = F(h).a;
    *small = F(h).b;
}
// Elliptic profiles only.
inline void Extrusion(void* h, double direction[3], bool* isEllipse, double centre[3],
                      double xAxis[3], double* a, double* b, int*, int*, double**, int*, int**,
                      double**) {
    // The unnamed parameters are never written, so a caller must look at isEllipse before reading
    // any of them.
    Put(direction, F(h).q);
    *isEllipse = true;
    Put(centre, F(h).p);
    Put(xAxis, F(h).x);
    *a = F(h).a;
    *b = F(h).b;
}
inline void Revolution(void* h, double point[3], double direction[3], int* kind, double p0[3],
                       double p1[3], double p2[3], double* r1, double* r2, int*, int*, double**,
                       int*, int**, double**) {
    Put(point, F(h).p);
    Put(direction, F(h).q);
    *kind = F(h).profileKind;
    // All three points are copied whatever the profile kind; those a test did not set come out as
    // zero.
    Put(p0, F(h).p0);
    Put(p1, F(h).p1);
    Put(p2, F(h).p2);
    *r1 = F(h).a;
    *r2 = F(h).b;
}

inline int EdgeKind(void* h, int* kind) {
    *kind = E(h).kind;
    return 0;
}
inline void EdgeRange(void* h, double r[2]) {
    r[0] = E(h).range[0];
    r[1] = E(h).range[1];
}
inline void EdgeLine(void* h, double p[3], double d[3]) {
    ++E(h).curveCalls;
    Put(p, E(h).point);
    Put(d, E(h).direction);
}
inline void EdgeCircle(void* h, double c[3], double n[3], double x[3], double* r) {
    ++E(h).curveCalls;
    Put(c, E(h).point);
    Put(n, E(h).normal);
    Put(x, E(h).xAxis);
    *r = E(h).radius;
}

// An engine with every callback of the hosts above and one set.
struct Records {
    Records() {
        engine.setFaceSurfaceTypeCallback(FaceKind);
        engine.setPlaneCallback(Plane);
        engine.setSphereCallback(Sphere);
        engine.setCylinderCallback(Cylinder);
        engine.setConeCallback(Cone);
        engine.setTorusCallback(Torus);
        engine.setExtrusionCallback(Extrusion);
        engine.setRevolutionCallback(Revolution);
        engine.setEdgeCurveTypeCallback(EdgeKind);
        engine.setEdgeParamRangeCallback(EdgeRange);
        engine.setLineCallback(EdgeLine);
        engine.setCircleCallback(EdgeCircle);
        // The set's handle is the address of a member, so a Records object has to stay where it
        // was built.
        engine.createSet(&hostSet, &set);
    }
    // Later changes to h show up in callbacks made after them, since the handle is h itself and
    // not a copy.
    Vexil_Face* Face(HostFace& h) {
        Vexil_Face* f = nullptr;
        engine.createFace(set, &h, 0, &f);
        return f;
    }
    Vexil_Edge* Edge(HostEdge& h) {
        Vexil_Edge* e = nullptr;
        engine.createEdge(&h, 0, &e);
        return e;
    }
    // A line edge from a to b.
    static void Line(HostEdge& h, const Vector3d& a, const Vector3d& b) {
        h.kind = 1;
        h.point = a;
        Vector3d d{b.x - a.x, b.y - a.y, b.z - a.z};
        // Dividing by the length makes the parameter a distance from a, so the range ends exactly
        // at b. From (0, 0, 0) to (3, 4, 0), l is 5, the direction (0.6, 0.8, 0) and the range 0
        // to 5. The points must differ, or the division is by zero.
        const double l = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        h.direction = {d.x / l, d.y / l, d.z / l};
        h.range[0] = 0;
        h.range[1] = l;
    }

    Vexil_wrapper engine;
    int hostSet = 0;
    Vexil_Set* set = nullptr;
};

// Stands for a face class: its surface is the record's, placed.
class ProbeFace : public InstSetFace {
public:
    ProbeFace(Vexil_Face* r, const Transform3d* p, const OBB* b) : InstSetFace(r, p, b) {
        using namespace vexil::detail;
        Surface3d* s = r->GetSurface();
        // Without a surface the probe is still built, and its GetSurface returns null.
        if (!s) return;
        // Each static_cast below relies on GetType naming the real class of s.
        switch (s->GetType()) {
            case SurfacePlane:
                surface = std::make_unique<Plane3d>(PlacedPlane(*static_cast<Plane3d*>(s), p));
                break;
            case SurfaceSphere:
                surface = std::make_unique<Sphere3d>(PlacedSphere(*static_cast<Sphere3d*>(s), p));
                break;
            case SurfaceCylinder:
                surface = std::make_unique<Cylinder3d>(
                    PlacedCylinder(*static_cast<Cylinder3d*>(s), p));
                break;
            case SurfaceCone:
                surface = std::make_unique<Cone3d>(PlacedCone(*static_cast<Cone3d*>(s), p));
                break;
            case SurfaceTorus:
                surface = std::make_unique<Torus3d>(PlacedTorus(*static_cast<Torus3d*>(s), p));
                break;
            case SurfaceExtrusion:
                // The helper's result is assigned directly, unlike the cases above, which move a
                // placed value into a new object.
                surface = PlacedExtrusion(*static_cast<ExtrudeSurf3d*>(s), p);
                break;
            case SurfaceRevolution:
                surface = PlacedRevolution(*static_cast<RevolveSurf3d*>(s), p);
                break;
            // A type not listed leaves the surface null, just as a missing one does.
            default:
                break;
        }
    }
    // The pair queries are stubs that report nothing and leave their output arguments untouched.
    uint8_t IntersectFace(InstSetFace*, bool, bool, std::vector<Edge3d*>*) override { return 0; }
    bool IsCoincident(InstSetFace*, bool*) override { return false; }
    void MapBoundaryTo2d(InstSetFace*, std::vector<std::unique_ptr<Edge2d>>&) override {}
    // The probe keeps ownership, so the pointer is good only while the probe lives.
    Surface3d* GetSurface() override { return surface.get(); }
    bool CastAxisRay(const Point3d&, int, std::vector<AxisRayHit>&) override { return false; }
    bool ContainsPoint(const Point3d&) override { return contains; }

    std::unique_ptr<Surface3d> surface;
    // A test sets this to choose the answer ContainsPoint gives for every point.
    bool contains = false;
};

inline InstSetFace* MakeProbe(Vexil_Face* r, const Transform3d* p, const OBB* b) {
    return new ProbeFace(r, p, b);
}

// Every kind served by the probe.
inline vexil::detail::FaceMakerTable ProbeTable() {
    vexil::detail::FaceMakerTable t{};
    // Filling each slot means the choice of maker cannot depend on the surface kind.
    for (auto& m : t) m = MakeProbe;
    return t;
}

// The downcast holds because every maker in ProbeTable builds a ProbeFace; a table with another
// class would break it. The returned pointer takes ownership, and a null from CreateFace becomes
// an empty one.
inline std::unique_ptr<ProbeFace> Probe(Vexil_Face* r, const Transform3d* p = nullptr) {
    return std::unique_ptr<ProbeFace>(static_cast<ProbeFace*>(
        vexil::detail::CreateFace(r, p, nullptr, ProbeTable())));
}

}  // namespace facerecords
