/*
 * Checks the exact surfaces that faces build from a caller's answers, and the normals and
 * curvatures computed on them. Each face is created with the address of a HostSurface, and the
 * callbacks answer with fixed geometry, so expected values can be worked out by hand. Spline
 * profiles travel in malloc'ed arrays that Give records and Free ticks off, and the fixture
 * compares the two totals after deleting the engine. Installing the callbacks is a step of its
 * own, so that a face can also be asked before they exist. The last test builds a face straight
 * from a triangle, with no host behind it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "engine/Vexil_Edge.h"
#include "engine/Vexil_Face.h"
#include "engine/Vexil_Set.h"
#include "engine/Vexil_wrapper.h"
#include "engine/vexilcore.h"
#include "geometry/BSplineCurve3d.h"
#include "geometry/Circle3d.h"
#include "geometry/Cone3d.h"
#include "geometry/Cylinder3d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/Line3d.h"
#include "geometry/ExtrudeSurf3d.h"
#include "geometry/Plane3d.h"
#include "geometry/RevolveSurf3d.h"
#include "geometry/Sphere3d.h"
#include "geometry/Torus3d.h"

namespace {

// What the caller answers for each surface question, and the arrays it gave.
struct HostSurface {
    // Raised by whichever surface callback is asked with this host; a second question after a
    // surface was built would show here.
    int calls = 0;
    bool isEllipse = false;
    // Chooses the profile that Revolution reports: 0 is the B-spline, 1 a line, 2 a circle and 3
    // an ellipse.
    int profileKind = 0;
    int degree = 3;
    // Four points as x, y, z triples; the callbacks divide the size by 3 to get the count.
    std::vector<double> controlPoints{0, 0, 0, 1, 0, 0, 2, 1, 0, 3, 1, 0};
    std::vector<double> knots{0, 1};
    // One entry per distinct knot. They add up to 6, two short of the 4 + 3 + 1 = 8 knots that
    // four points of degree 3 need; the engine supplies the missing end knots.
    std::vector<int> multiplicities{3, 3};
};
// Arrays handed out and not yet back; each must come back exactly once.
std::map<void*, int> liveArrays;
// Kept global, like the map, because Free is told just the address; SetUp clears them for each
// test.
int arraysGiven = 0, arraysFreed = 0;

template <class T>
T* Give(const std::vector<T>& v) {
    T* p = static_cast<T*>(std::malloc(v.size() * sizeof(T)));
    std::memcpy(p, v.data(), v.size() * sizeof(T));
    liveArrays[p] = 1;
    ++arraysGiven;
    return p;
}
void Free(void* p) {
    // Looking up an unknown address inserts a 0, so a pointer that was never given fails this
    // check just like one returned twice.
    EXPECT_EQ(liveArrays[p], 1) << "freed twice or never given";
    liveArrays[p] = 0;
    ++arraysFreed;
    std::free(p);
}
HostSurface& H(void* h) { return *static_cast<HostSurface*>(h); }
void Set3(double* out, double x, double y, double z) { out[0] = x, out[1] = y, out[2] = z; }

// The point (0, 0, 2) and the normal +z give a plane offset of normal . point = 2.
void Plane(void* h, double point[3], double normal[3]) {
    ++H(h).calls;
    Set3(point, 0, 0, 2);
    Set3(normal, 0, 0, 1);
}
// Centre (1, 2, 3) and radius 4 put the top of the sphere at (1, 2, 7), the point used in the
// normal and curvature tests.
void Sphere(void* h, double c[3], double* r) {
    ++H(h).calls;
    Set3(c, 1, 2, 3);
    *r = 4;
}
void Cylinder(void* h, double p[3], double d[3], double* r) {
    ++H(h).calls;
    Set3(p, 0, 0, 0);
    Set3(d, 0, 0, 1);
    *r = 2;
}
// At 45 degrees the distance from the axis equals the height above the apex, so (1, 0, 1) lies on
// the cone.
void Cone(void* h, double apex[3], double axis[3], double* angle) {
    ++H(h).calls;
    Set3(apex, 0, 0, 0);
    Set3(axis, 0, 0, 1);
    *angle = M_PI / 4;
}
// The tube of radius 1 runs around a circle of radius 3, so the outer equator lies 4 from the
// axis.
void Torus(void* h, double c[3], double a[3], double* R, double* r) {
    ++H(h).calls;
    Set3(c, 0, 0, 0);
    Set3(a, 0, 0, 1);
    *R = 3;
    *r = 1;
}
void Extrusion(void* h, double dir[3], bool* isEllipse, double centre[3], double xAxis[3],
               double* a, double* b, int* degree, int* count, double** points, int* knotCount,
               int** mults, double** knots) {
    HostSurface& s = H(h);
    ++s.calls;
    Set3(dir, 0, 0, 1);
    *isEllipse = s.isEllipse;
    // The ellipse values are filled in for both profiles; isEllipse tells the engine which set of
    // answers to read.
    Set3(centre, 1, 1, 0);
    Set3(xAxis, 1, 0, 0);
    *a = 2;
    *b = 1;
    // An ellipse leaves the spline outputs untouched and gives no arrays, so nothing has to come
    // back for it.
    if (s.isEllipse) return;
    *degree = s.degree;
    *count = static_cast<int>(s.controlPoints.size() / 3);
    *points = Give(s.controlPoints);
    *knotCount = static_cast<int>(s.knots.size());
    *knots = Give(s.knots);
    *mults = Give(s.multiplicities);
}
void Revolution(void* h, double p[3], double d[3], int* kind, double p0[3], double p1[3],
                double p2[3], double* r1, double* r2, int* degree, int* count, double** points,
                int* knotCount, int** mults, double** knots) {
    HostSurface& s = H(h);
    ++s.calls;
    Set3(p, 0, 0, 0);
    Set3(d, 0, 0, 1);
    *kind = s.profileKind;
    // An ellipse in the xz plane about the origin: the surface is a spheroid.
    Set3(p0, 0, 0, 0);
    // For the ellipse this is the normal of its plane, and p2 is the direction of the radius r1 =
    // 2. The profile therefore passes through (2, 0, 0) and (0, 0, 1), and turning it about z
    // gives the spheroid.
    Set3(p1, 0, 1, 0);
    Set3(p2, 1, 0, 0);
    *r1 = 2;
    *r2 = 1;
    // Just the B-spline profile, kind 0, hands out arrays.
    if (s.profileKind != 0) return;
    *degree = s.degree;
    *count = static_cast<int>(s.controlPoints.size() / 3);
    *points = Give(s.controlPoints);
    *knotCount = static_cast<int>(s.knots.size());
    *knots = Give(s.knots);
    *mults = Give(s.multiplicities);
}

class FaceSurface : public ::testing::Test {
protected:
    void SetUp() override {
        liveArrays.clear();
        arraysGiven = arraysFreed = 0;
        engine_ = static_cast<Vexil_wrapper*>(vexilCreateEngine());
        engine_->setFreeArrayCallback(Free);
        engine_->createSet(nullptr, &set_);
    }
    void TearDown() override {
        vexilDeleteEngine(engine_);
        // Compared after the engine is gone, so arrays it gave back while being destroyed are
        // included.
        EXPECT_EQ(arraysFreed, arraysGiven);
    }
    // Not part of SetUp, because one test first asks for a surface while no callback is installed.
    void InstallAll() {
        engine_->setPlaneCallback(Plane);
        engine_->setSphereCallback(Sphere);
        engine_->setCylinderCallback(Cylinder);
        engine_->setConeCallback(Cone);
        engine_->setTorusCallback(Torus);
        engine_->setExtrusionCallback(Extrusion);
        engine_->setRevolutionCallback(Revolution);
    }
    Vexil_Face* Face(HostSurface& host, int kind) {
        Vexil_Face* f = nullptr;
        engine_->createFace(set_, &host, kind, &f);
        return f;
    }
    Vexil_wrapper* engine_ = nullptr;
    Vexil_Set* set_ = nullptr;
};

TEST_F(FaceSurface, AnalyticKindsAreBuiltOnceFromTheAnswers) {
    HostSurface plane, sphere, cylinder, cone, torus, mesh;
    Vexil_Face* fp = Face(plane, 1);
    EXPECT_EQ(fp->GetSurface(), nullptr);  // no callback yet: asked again later
    InstallAll();
    auto* p = dynamic_cast<Plane3d*>(fp->GetSurface());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->normal.z, 1.0);
    EXPECT_EQ(p->d, 2.0);
    // The same pointer and a single call show that a built surface is kept, whereas the earlier
    // null was not.
    EXPECT_EQ(fp->GetSurface(), p);
    EXPECT_EQ(plane.calls, 1);

    auto* s = dynamic_cast<Sphere3d*>(Face(sphere, 2)->GetSurface());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->centre.y, 2.0);
    EXPECT_EQ(s->radius, 4.0);
    auto* c = dynamic_cast<Cylinder3d*>(Face(cylinder, 3)->GetSurface());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->axis.direction.z, 1.0);
    EXPECT_EQ(c->radius, 2.0);
    auto* k = dynamic_cast<Cone3d*>(Face(cone, 4)->GetSurface());
    ASSERT_NE(k, nullptr);
    EXPECT_DOUBLE_EQ(k->halfAngle, M_PI / 4);
    auto* t = dynamic_cast<Torus3d*>(Face(torus, 5)->GetSurface());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->majorRadius, 3.0);
    EXPECT_EQ(t->minorRadius, 1.0);
    EXPECT_EQ(Face(mesh, 6)->GetSurface(), nullptr);
}

TEST_F(FaceSurface, ExtrusionProfiles) {
    InstallAll();
    HostSurface spline, ellipse, refused;
    ellipse.isEllipse = true;
    // Seven knots match neither the full count of 8 nor the short form of 6, so the profile has to
    // be refused.
    refused.knots = {0, 0.5, 1};
    refused.multiplicities = {3, 1, 3};  // 7 knots for 4 points of degree 3
    auto* e = dynamic_cast<ExtrudeSurf3d*>(Face(spline, 7)->GetSurface());
    ASSERT_NE(e, nullptr);
    const auto* b = dynamic_cast<const BSplineCurve3d*>(e->profile.get());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->degree, 3);
    // (0, 1) x (3, 3) is the short form of the clamped cubic's knots.
    EXPECT_EQ(b->knots, (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));
    EXPECT_EQ(arraysFreed, 3);  // control points, knots, multiplicities

    auto* el = dynamic_cast<ExtrudeSurf3d*>(Face(ellipse, 7)->GetSurface());
    // The ellipse handed out no arrays, which is why the total moves from 3 straight to 6 with the
    // refused spline below.
    ASSERT_NE(el, nullptr);
    const auto* profile = dynamic_cast<const Ellipse3d*>(el->profile.get());
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->semiMajor, 2.0);
    EXPECT_EQ(profile->semiMinor, 1.0);
    EXPECT_EQ(el->direction.z, 1.0);

    Vexil_Face* r = Face(refused, 7);
    EXPECT_EQ(r->GetSurface(), nullptr);
    EXPECT_EQ(arraysFreed, 6);  // a refused profile's arrays go back too
}

TEST_F(FaceSurface, RevolutionProfiles) {
    InstallAll();
    // Pairs the number the host reports with the curve class that has to come out of it.
    struct Case {
        int kind;
        int curveKind;
    } cases[] = {{1, CurveLine}, {2, CurveCircle}, {3, CurveEllipse}, {0, CurveBSpline}};
    std::vector<HostSurface> hosts(4);
    for (size_t i = 0; i < 4; ++i) {
        hosts[i].profileKind = cases[i].kind;
        auto* r = dynamic_cast<RevolveSurf3d*>(Face(hosts[i], 8)->GetSurface());
        ASSERT_NE(r, nullptr) << cases[i].kind;
        ASSERT_NE(r->profile, nullptr);
        EXPECT_EQ(r->profile->GetKind(), cases[i].curveKind);
        EXPECT_EQ(r->axis.direction.z, 1.0);
    }
    // Of the four profiles just the spline has arrays: control points, knots and multiplicities.
    EXPECT_EQ(arraysFreed, 3);
}

TEST_F(FaceSurface, NormalsPerKind) {
    InstallAll();
    HostSurface hosts[6];
    // The points lie on the surfaces answered above, and the expected normals have unit length. On
    // the sphere (1, 2, 7) minus the centre is (0, 0, 4), hence +z. At the cone's apex the cross
    // product vanishes, and the reversed axis is expected instead.
    struct Case {
        int kind;
        Point3d p;
        Vector3d expected;
    } cases[] = {
        {1, {5, 5, 2}, {0, 0, 1}},
        {2, {1, 2, 7}, {0, 0, 1}},
        {3, {0, 2, 9}, {0, 1, 0}},
        {4, {0, 0, 0}, {0, 0, -1}},                      // at the apex
        {4, {1, 0, 1}, {M_SQRT1_2, 0, -M_SQRT1_2}},      // v x (v x a), v = (1, 0, 1)
        {5, {0, 4, 0}, {0, 1, 0}},                       // outer equator
    };
    for (size_t i = 0; i < 6; ++i) {
        Vexil_Face* f = Face(hosts[i], cases[i].kind);
        Vector3d n;
        ASSERT_TRUE(f->SurfaceNormal(cases[i].p, n)) << i;
        EXPECT_NEAR(n.x, cases[i].expected.x, 1e-12) << i;
        EXPECT_NEAR(n.y, cases[i].expected.y, 1e-12) << i;
        EXPECT_NEAR(n.z, cases[i].expected.z, 1e-12) << i;
    }
    HostSurface mesh;
    Vector3d n;
    // A mesh face has no surface to take a normal from, so the call reports failure.
    EXPECT_FALSE(Face(mesh, 6)->SurfaceNormal({0, 0, 0}, n));
}

TEST_F(FaceSurface, NormalCurvaturePerKind) {
    InstallAll();
    HostSurface hosts[9];
    // The last two cases use the ellipse profile; the other hosts keep the default, which their
    // callbacks do not read.
    hosts[7].profileKind = hosts[8].profileKind = 3;
    // An ellipse with radii a and b has curvature ab / (a² sin² t + b² cos² t)^1.5. With a = 2, b
    // = 1 and t = 60 degrees this is 2 / 3.25^1.5, about 0.341, at the point (2 cos t, -sin t) =
    // (1, -0.866) of the xz plane.
    const double k60 = 2.0 / std::pow(4 * 0.75 + 0.25, 1.5);  // ellipse 2 x 1 at eccentric angle pi/3
    // Values are negative where the surface bends away from its outward normal: a sphere of radius
    // 4 gives -1/4, and the torus gives -1/1 around the tube and -1/(3 + 1) along the outer
    // equator. In the last case d is not tangent to the spheroid, yet the full curvature of the
    // meridian is expected.
    struct Case {
        int kind;
        Point3d p;
        Vector3d d;
        double expected;
    } cases[] = {
        {1, {0, 0, 2}, {1, 0, 0}, 0.0},
        {2, {1, 2, 7}, {1, 0, 0}, -0.25},
        {3, {2, 0, 0}, {0, 0, 1}, 0.0},   // along the axis
        {3, {2, 0, 0}, {0, 1, 0}, -0.5},  // across it
        {4, {1, 0, 1}, {0, 1, 0}, -1.0},
        {5, {4, 0, 0}, {0, 0, 1}, -1.0},       // around the tube
        {5, {4, 0, 0}, {0, 1, 0}, -0.25},      // along the outer equator
        {8, {2, 0, 0}, {0, 0, 1}, -2.0},       // spheroid, meridian at the end of the major axis
        {8, {1, 0, -std::sqrt(0.75)}, {0, 0, 1}, -k60},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_NEAR(Face(hosts[i], c.kind)->NormalCurvature(c.p, c.d), c.expected, 1e-9) << i;
    }
    HostSurface spline;
    Vexil_Face* s = Face(spline, 8);  // a B-spline profile has no rule
    // The plane also answers 0.0, so this value alone does not tell a flat direction from a
    // profile without a rule.
    EXPECT_EQ(s->NormalCurvature({1, 0, 0}, {0, 0, 1}), 0.0);
}

TEST_F(FaceSurface, FaceFromATriangle) {
    // The corners run counter-clockwise seen from +z at height 1, which gives the plane normal +z
    // and offset 1.
    const Triangle t({0, 0, 1}, {2, 0, 1}, {0, 3, 1});
    // Built directly and not through createFace, so the test itself owns the face; kind, sense,
    // box and plane are ready without a question to a host.
    const Vexil_Face f(t, engine_);
    EXPECT_EQ(f.hostFace, nullptr);
    EXPECT_EQ(f.surfaceType, 1);
    EXPECT_EQ(f.sense.load(), 1);
    ASSERT_TRUE(f.aabb);
    EXPECT_EQ(f.aabb->max.y, 3.0f);
    EXPECT_EQ(f.aabb->min.z, 1.0f);
    auto* plane = dynamic_cast<Plane3d*>(f.surface.get());
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->normal.z, 1.0);
    EXPECT_EQ(plane->d, 1.0);
    ASSERT_EQ(f.boundaryEdges.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(f.edgeSenses[i], 0);
        EXPECT_EQ(f.boundaryEdges[i]->curveType, 1);
        EXPECT_EQ(f.boundaryEdges[i]->engine, engine_);
        // Each edge borders this one triangle, so its second face slot stays empty.
        EXPECT_EQ(f.boundaryEdges[i]->face1, nullptr);
        // Edge i runs from corner i to corner i + 1.
        const auto* segment = dynamic_cast<const Segment3d*>(f.boundaryEdges[i]->curve.get());
        ASSERT_NE(segment, nullptr);
        Point3d start, end;
        segment->Evaluate(start, segment->StartParam());
        segment->Evaluate(end, segment->EndParam());
        const Vector3f& p = t.vertices[i];
        // The remainder closes the loop: edge 2 runs from corner 2 at (0, 3, 1) back to corner 0.
        const Vector3f& q = t.vertices[(i + 1) % 3];
        EXPECT_NEAR(start.x, p.x, 1e-12);
        EXPECT_NEAR(start.y, p.y, 1e-12);
        EXPECT_NEAR(end.x, q.x, 1e-12);
        EXPECT_NEAR(end.y, q.y, 1e-12);
    }
    // The edges know their engine but are not entered in its list; they are reached through the
    // face alone.
    EXPECT_TRUE(engine_->edges.empty());  // not the engine's
}
}  // namespace
