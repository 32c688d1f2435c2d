// The analytic host fixture: its meshes are closed where its parts are and
// lie within the chord error of the faces, its loops follow the orientation
// convention, its oracle matches closed forms, and the engine reads it
// through the exported interface.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>

#include "AnalyticParts.h"
#include "FaceRecords.h"
#include "engine/Vexil_Edge.h"
#include "engine/Vexil_Face.h"
#include "geometry/Cone3d.h"
#include "geometry/Cylinder3d.h"
#include "geometry/ExtrudeSurf3d.h"
#include "geometry/Plane3d.h"
#include "geometry/Polyline3d.h"
#include "geometry/RevolveSurf3d.h"
#include "geometry/Sphere3d.h"
#include "geometry/Torus3d.h"

namespace {

using namespace analytic;

std::vector<Part> AllParts() {
    std::vector<Part> parts;
    parts.push_back(Box(1, 0.5, 0.75));
    parts.push_back(CappedCylinder(0.8, -0.5, 1));
    parts.push_back(PlateWithHole(1.5, 0.6, -1, 1));  // a block with a bore
    parts.push_back(PlateWithHole(2, 0.5, -0.1, 0.1));
    parts.push_back(SphereZone(1, 0.3, kPi / 2));      // cap
    parts.push_back(SphereZone(1, -0.4, 0.6));         // band
    parts.push_back(WholeSphere(0.7));
    parts.push_back(ConeFrustum(0.4, 1.2, -0.5, 0.5));
    parts.push_back(TorusPatch(2, 0.5, 0.2, 1.9, -1, 2));
    parts.push_back(TorusRing(2, 0.5));
    parts.push_back(Extruded(EllipseProfile(1.5, 0.75), 2, 1.5));
    parts.push_back(Extruded(BSplineProfile(1), 1.5, 3));
    parts.push_back(Revolved(LineEdge({0.5, 0, -1}, {1.5, 0, 1}), 1.5));
    {
        Curve c = CircleEdge({2, 0, 0}, {0, 1, 0}, {1, 0, 0}, 0.5);
        parts.push_back(Revolved(c, 2.5));
        Curve e = c;
        e.code = kEllipse;
        e.r1 = 0.6;
        e.r2 = 0.3;
        parts.push_back(Revolved(e, 2.6));
    }
    parts.push_back(Revolved(OpenSplineProfile(), 6));
    parts.push_back(Prism({{0, 0}, {2, 0}, {2.5, 1}, {1, 2}, {-0.5, 1}}, 1.25));
    parts.push_back(MeshBox(0.5, 0.5, 0.5));
    parts.push_back(Opened(Box(1, 1, 1), 5));
    parts.push_back(Opened(CappedCylinder(1, 0, 1), 2));
    return parts;
}

const Pose kPoses[] = {Pose{}, Pose::Make({1, 2, 3}, 0.7, {0.5, -1.25, 2}, 1.5),
                       Pose::Make({0, 0, 1}, kPi / 2, {-3, 0, 1}, 0.5)};

// Every face mesh of the part placed and welded; each directed mesh edge and
// its reverse counted.
struct Welded {
    std::map<std::pair<int, int>, int> directed;
    size_t triangles = 0;
};
Welded Weld(const Part& part, const Pose& pose, double chord) {
    Welded w;
    std::vector<V3> points;
    const auto id = [&points](const V3& p) {
        for (size_t k = 0; k < points.size(); ++k)
            if (Norm(points[k] - p) < 1e-9) return int(k);
        points.push_back(p);
        return int(points.size()) - 1;
    };
    for (const Face& f : part.faces) {
        const Mesh m = Tessellate(f, chord);
        std::vector<int> ids;
        for (const V3& v : m.vertices) ids.push_back(id(pose(v)));
        for (const auto& t : m.triangles) {
            ++w.triangles;
            for (int k = 0; k < 3; ++k)
                ++w.directed[{ids[size_t(t[size_t(k)])], ids[size_t(t[size_t((k + 1) % 3)])]}];
        }
    }
    return w;
}

TEST(AnalyticParts, MeshesAreClosedAndOrientedWhereThePartIsClosed) {
    for (const Part& part : AllParts()) {
        const Welded w = Weld(part, kPoses[1], 2e-2);
        ASSERT_GT(w.triangles, 0u) << part.name;
        int unmatched = 0;
        for (const auto& [e, count] : w.directed) {
            EXPECT_EQ(count, 1) << part.name << ": a mesh edge used twice the same way";
            const auto back = w.directed.find({e.second, e.first});
            if (back == w.directed.end()) ++unmatched;
        }
        if (part.closed)
            EXPECT_EQ(unmatched, 0) << part.name;
        else
            EXPECT_GT(unmatched, 0) << part.name;
    }
}

// Triangle vertices and centroids against the faces: vertices on them,
// centroids within the chord error (twice, for the two directions of a
// doubly curved patch).
TEST(AnalyticParts, MeshesLieWithinTheChordErrorOfTheirFaces) {
    for (const Part& part : AllParts()) {
        const double chord = 1e-2;
        for (const Face& f : part.faces) {
            const Mesh m = Tessellate(f, chord);
            for (size_t t = 0; t < m.triangles.size(); t += 1 + m.triangles.size() / 40) {
                const auto& tri = m.triangles[t];
                const V3 c = (1.0 / 3) * (m.vertices[size_t(tri[0])] + m.vertices[size_t(tri[1])] +
                                          m.vertices[size_t(tri[2])]);
                EXPECT_LT(FacePoint(f, Pose{}, c).distance, 2 * chord) << part.name;
                EXPECT_LT(FacePoint(f, Pose{}, m.vertices[size_t(tri[0])]).distance, 1e-9)
                    << part.name;
            }
        }
    }
}

TEST(AnalyticParts, AFineChordErrorGivesTheClosedFormSampleCount) {
    // A circle of radius 1 at chord error 1e-6: half-angle steps of
    // acos(1 - 1e-6), so ceil(pi / acos(1 - 1e-6)) segments.
    const Part cylinder = CappedCylinder(1, 0, 1);
    const Mesh m = Tessellate(cylinder.faces[0], 1e-6);
    const int n = int(std::ceil(kPi / std::acos(1 - 1e-6)));
    EXPECT_EQ(m.triangles.size(), size_t(2 * n));
    for (size_t t = 0; t < m.triangles.size(); t += 97) {
        const auto& tri = m.triangles[t];
        const V3 a = m.vertices[size_t(tri[0])], b = m.vertices[size_t(tri[1])];
        const V3 mid = 0.5 * (a + b);
        const double radial = std::hypot(mid[0], mid[1]);
        EXPECT_LE(1 - radial, 1e-6 + 1e-15);
    }
}

// The region lies on the left of every loop edge seen from where the surface
// normal points: a step off the edge to the left lands on the face, one to
// the right does not.
TEST(AnalyticParts, LoopsRunCounterClockwiseAboutTheSurfaceNormal) {
    int checked = 0;
    for (const Part& part : AllParts()) {
        for (const Face& f : part.faces) {
            for (const auto& [edge, sense] : f.loop) {
                const Curve& c = part.edges[size_t(edge)];
                for (const double s : {0.3, 0.6}) {
                    const double t = c.t0 + s * (c.t1 - c.t0), h = 1e-6 * (c.t1 - c.t0);
                    V3 tangent = Unit(c.At(t + h) - c.At(t - h));
                    if (sense == 1) tangent = -1.0 * tangent;
                    const V3 m = c.At(t);
                    const Closest on = FacePoint(f, Pose{}, m);
                    ASSERT_LT(on.distance, 1e-7) << part.name << " edge " << edge;
                    // The chart point of m, for the normal there.
                    double u = f.u0, v = f.v0, best = 1e300;
                    for (int i = 0; i <= 64; ++i)
                        for (int j = 0; j <= 64; ++j) {
                            const double uu = f.u0 + (f.u1 - f.u0) * i / 64, vv = f.v0 + (f.v1 - f.v0) * j / 64;
                            const double d = Norm(f.at(uu, vv) - m);
                            if (d < best) best = d, u = uu, v = vv;
                        }
                    const V3 w = Unit(Cross(f.SurfaceNormal(m, u, v), tangent));
                    const double eps = 1e-3;
                    EXPECT_LT(FacePoint(f, Pose{}, m + eps * w).distance, 0.1 * eps)
                        << part.name << " edge " << edge << " sense " << sense;
                    EXPECT_GT(FacePoint(f, Pose{}, m - eps * w).distance, 0.5 * eps)
                        << part.name << " edge " << edge << " sense " << sense;
                    ++checked;
                }
            }
        }
    }
    EXPECT_GT(checked, 100);
}

TEST(AnalyticParts, TheOracleMatchesClosedForms) {
    for (const Pose& pose : kPoses) {
        const auto shifted = [&pose](const V3& d) {
            Pose p = pose;
            p.t = pose(d);
            return p;
        };
        const double s = pose.s;
        // Sphere over a box's top face.
        const Closest sp = PartDistance(Box(1, 1, 1), pose, WholeSphere(0.5), shifted({0.2, 0.1, 1.9}), 12);
        EXPECT_NEAR(sp.distance, s * 0.4, 1e-9);
        EXPECT_NEAR(Norm(sp.a - sp.b), sp.distance, 1e-12);
        // Parallel cylinders.
        const Closest cc = PartDistance(CappedCylinder(0.5, -1, 1), pose, CappedCylinder(0.25, -1, 1),
                                        shifted({1.5, 0.4, 0}), 12);
        EXPECT_NEAR(cc.distance, s * (std::hypot(1.5, 0.4) - 0.75), 1e-9);
        // Box and box.
        const Closest bb = PartDistance(Box(1, 1, 1), pose, Box(0.5, 0.5, 0.5), shifted({2.25, 0.3, 0.2}), 12);
        EXPECT_NEAR(bb.distance, s * 0.75, 1e-9);
    }
}

TEST(AnalyticParts, KnownScenesHaveTheirDistances) {
    for (const Scene& scene : KnownScenes()) {
        const Closest c = PartDistance(scene.a, scene.pa, scene.b, scene.pb, 12);
        EXPECT_NEAR(c.distance, scene.distance, 1e-9) << scene.name;
    }
}

// Through the exported interface: every part becomes a set the engine can
// test, faces that have no exact class keep answering with their meshes.
TEST(AnalyticParts, TheEngineReadsThePartsThroughItsInterface) {
    TheHost().chordError = 5e-3;
    for (const Scene& scene : KnownScenes()) {
        if (scene.contact == Contact::kTouching || scene.contact == Contact::kCoincident) continue;
        Vexil_Engine* engine = vexilCreateEngine();
        Install(engine);
        Part a = scene.a, b = scene.b;
        auto sa = CreateSet(engine, a), sb = CreateSet(engine, b);
        int ia = 1, ib = 2;
        Vexil_Instance *xa = nullptr, *xb = nullptr;
        const auto ma = scene.pa.Matrix(), mb = scene.pb.Matrix();
        engine->createInstance(&ia, sa->set, &xa, ma.data());
        engine->createInstance(&ib, sb->set, &xb, mb.data());
        bool colliding = false;
        EXPECT_EQ(engine->ComputeCollision(0, &colliding), 0);
        EXPECT_EQ(colliding, scene.contact != Contact::kApart) << scene.name;
        if (scene.contact == Contact::kApart) {
            double d = 0, pa[3], pb[3];
            engine->computeDistance(xa, xb, 100.0, &d, pa, pb);
            // Meshes lie inside the faces by up to the chord error (scaled).
            EXPECT_NEAR(d, scene.distance, 4 * TheHost().chordError * 1.5) << scene.name;
        }
        vexilDeleteEngine(engine);
    }
    TheHost().chordError = 1e-3;
}

// How far the point lies from the engine's surface, by the closed form of
// each kind; swept kinds through the kernel's own evaluation at the patch's
// parameters.
double OffSurface(const Surface3d& s, const Face& f, double u, double v) {
    const V3 q = f.at(u, v);
    const Vector3d p{q[0], q[1], q[2]};
    const auto len = [](const Vector3d& w) { return std::sqrt(w.x * w.x + w.y * w.y + w.z * w.z); };
    const auto sub = [](const Vector3d& a, const Vector3d& b) {
        return Vector3d{a.x - b.x, a.y - b.y, a.z - b.z};
    };
    const auto dot = [](const Vector3d& a, const Vector3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    switch (s.GetType()) {
        case kPlane: {
            const auto& pl = static_cast<const Plane3d&>(s);
            return std::fabs(dot(pl.normal, p) - pl.d);
        }
        case kSphere: {
            const auto& sp = static_cast<const Sphere3d&>(s);
            return std::fabs(len(sub(p, sp.centre)) - sp.radius);
        }
        case kCylinder: {
            const auto& c = static_cast<const Cylinder3d&>(s);
            const Vector3d w = sub(p, c.axis.origin);
            const double h = dot(w, c.axis.direction);
            return std::fabs(std::sqrt(std::fmax(dot(w, w) - h * h, 0.0)) - c.radius);
        }
        case kCone: {
            const auto& c = static_cast<const Cone3d&>(s);
            const Vector3d w = sub(p, c.apex);
            return std::fabs(dot(w, c.axis) - std::cos(c.halfAngle) * len(w));
        }
        case kTorus: {
            const auto& t = static_cast<const Torus3d&>(s);
            const Vector3d w = sub(p, t.centre);
            const double h = dot(w, t.axis);
            const double rho = std::sqrt(std::fmax(dot(w, w) - h * h, 0.0));
            return std::fabs(std::hypot(rho - std::fabs(t.majorRadius), h) - t.minorRadius);
        }
        case kExtrusion: {
            const auto& e = static_cast<const ExtrudeSurf3d&>(s);
            Point3d base;
            e.profile->Evaluate(base, u);
            const Vector3d at{base.x + (v - f.v0) * e.direction.x, base.y + (v - f.v0) * e.direction.y,
                              base.z + (v - f.v0) * e.direction.z};
            return len(sub(p, at));
        }
        case kRevolution: {
            Point3d at;
            static_cast<const RevolveSurf3d&>(s).Evaluate(v, u, at);
            return len(sub(p, at));
        }
        default:
            return 1e300;
    }
}

// The engine builds each record's surface and each edge's curve from the
// host's answers: they are the fixture's geometry.
TEST(AnalyticParts, TheEngineRecordsCarryTheFixturesGeometry) {
    for (Part part : AllParts()) {
        Vexil_Engine* engine = vexilCreateEngine();
        Install(engine);
        auto set = CreateSet(engine, part);
        for (size_t i = 0; i < part.faces.size(); ++i) {
            const Face& f = part.faces[i];
            Vexil_Face* record = set->faceRecords[i];
            EXPECT_EQ(record->GetSense(), f.sense);
            if (f.meshOnly) {
                EXPECT_EQ(record->GetSurfaceType(), kMesh);
                EXPECT_EQ(record->GetSurface(), nullptr);
                EXPECT_TRUE(record->LoadTriangles()) << part.name;
                continue;
            }
            const Surface3d* s = record->GetSurface();
            ASSERT_NE(s, nullptr) << part.name << " face " << i;
            EXPECT_EQ(s->GetType(), f.surface.code);
            for (int a = 0; a <= 6; ++a)
                for (int b = 0; b <= 6; ++b) {
                    const double u = f.u0 + (f.u1 - f.u0) * a / 6, v = f.v0 + (f.v1 - f.v0) * b / 6;
                    // Swept profiles are the kernel's B-splines: same knots
                    // and points, so the same curve.
                    EXPECT_LT(OffSurface(*s, f, u, v), 1e-12) << part.name << " face " << i;
                }
            EXPECT_EQ(record->boundaryEdges.size(), f.loop.size());
        }
        for (size_t e = 0; e < part.edges.size(); ++e) {
            Vexil_Edge* record = set->edgeRecords[e];
            record->LoadCurve();
            ASSERT_TRUE(record->curve) << part.name << " edge " << e;
            const Curve& c = part.edges[e];
            const Edge3d& curve = *record->curve;
            // A free-form edge is sampled by the engine into a polyline.
            const double tol = c.code == kBSpline ? 1e-4 : 1e-12;
            // The engine's edge as a dense chain of points (a polyline as
            // its own vertices), and the host's points against its pieces.
            std::vector<V3> chain;
            if (curve.GetKind() == 4) {
                for (const Point3d& p : static_cast<const Polyline3d&>(curve).points)
                    chain.push_back({p.x, p.y, p.z});
            } else {
                for (int j = 0; j <= 20000; ++j) {
                    Point3d p;
                    curve.Evaluate(p, curve.StartParam() + (curve.EndParam() - curve.StartParam()) * j / 20000);
                    chain.push_back({p.x, p.y, p.z});
                }
            }
            for (int k = 0; k <= 8; ++k) {
                const V3 q = c.At(c.t0 + (c.t1 - c.t0) * k / 8);
                double nearest = 1e300;
                for (size_t j = 0; j + 1 < chain.size(); ++j) {
                    const V3 d = chain[j + 1] - chain[j];
                    const double dd = Dot(d, d);
                    const double f = dd > 0 ? std::clamp(Dot(q - chain[j], d) / dd, 0.0, 1.0) : 0.0;
                    nearest = std::fmin(nearest, Norm(chain[j] + f * d - q));
                }
                // Chords of a sampled exact curve lie within (step / 2)^2 / 2r.
                EXPECT_LT(nearest, tol + 1e-6) << part.name << " edge " << e;
            }
        }
        vexilDeleteEngine(engine);
    }
}

// A ray through a boundary edge shared by two faces counts once where it
// passes into or out of the solid, and an even number of times where it only
// grazes the edge: the loop convention of the fixture is the one the edge-hit
// rule reads (for every face sense). Inside tests are the parts' closed forms.
TEST(AnalyticParts, EdgeHitsOfSharedEdgesKeepTheRayParity) {
    struct Solid {
        Part part;
        std::function<bool(const V3&)> inside;
    };
    const double hp = 1.5, rp = 0.6;
    std::vector<Solid> solids;
    solids.push_back({Box(1, 0.5, 0.75), [](const V3& p) {
                          return std::fabs(p[0]) < 1 && std::fabs(p[1]) < 0.5 && std::fabs(p[2]) < 0.75;
                      }});
    solids.push_back({CappedCylinder(0.8, -0.5, 1), [](const V3& p) {
                          return std::hypot(p[0], p[1]) < 0.8 && p[2] > -0.5 && p[2] < 1;
                      }});
    solids.push_back({ConeFrustum(0.4, 1.2, -0.5, 0.5), [](const V3& p) {
                          return p[2] > -0.5 && p[2] < 0.5 && std::hypot(p[0], p[1]) < 0.4 + 0.8 * (p[2] + 0.5);
                      }});
    solids.push_back({PlateWithHole(hp, rp, -1, 1), [=](const V3& p) {
                          return std::fabs(p[0]) < hp && std::fabs(p[1]) < hp && std::hypot(p[0], p[1]) > rp &&
                                 std::fabs(p[2]) < 1;
                      }});
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    int crossing = 0, grazing = 0;
    for (Solid& solid : solids) {
        Vexil_Engine* engine = vexilCreateEngine();
        Install(engine);
        auto set = CreateSet(engine, solid.part);
        std::vector<std::unique_ptr<facerecords::ProbeFace>> faces;
        for (Vexil_Face* r : set->faceRecords) faces.push_back(facerecords::Probe(r));
        for (size_t e = 0; e < solid.part.edges.size(); ++e) {
            const Curve& c = solid.part.edges[e];
            Vexil_Edge* record = set->edgeRecords[e];
            for (const double s : {0.2, 0.55, 0.9}) {
                const V3 q = c.At(c.t0 + s * (c.t1 - c.t0));
                for (int trial = 0; trial < 12; ++trial) {
                    const V3 dir = Unit({unit(rng), unit(rng), unit(rng)});
                    int counted = 0, using_ = 0;
                    for (auto& face : faces) {
                        const auto& list = face->record->boundaryEdges;
                        if (std::find(list.begin(), list.end(), record) == list.end()) continue;
                        ++using_;
                        counted += face->CountsEdgeHit({dir[0], dir[1], dir[2]}, {q[0], q[1], q[2]}, record) ? 1 : 0;
                    }
                    ASSERT_EQ(using_, 2) << solid.part.name << " edge " << e;
                    const double h = 1e-6;
                    if (solid.inside(q - h * dir) != solid.inside(q + h * dir)) {
                        ++crossing;
                        EXPECT_EQ(counted, 1) << solid.part.name << " edge " << e;
                    } else {
                        ++grazing;
                        EXPECT_NE(counted, 1) << solid.part.name << " edge " << e;
                    }
                }
            }
        }
        faces.clear();
        vexilDeleteEngine(engine);
    }
    EXPECT_GT(crossing, 100);
    EXPECT_GT(grazing, 100);
}

// Every loop closes: each piece ends where another begins.
TEST(AnalyticParts, LoopsAreClosed) {
    for (const Part& part : AllParts()) {
        for (const Face& f : part.faces) {
            std::vector<V3> starts, ends;
            for (const auto& [edge, sense] : f.loop) {
                const Curve& c = part.edges[size_t(edge)];
                starts.push_back(sense ? c.At(c.t1) : c.At(c.t0));
                ends.push_back(sense ? c.At(c.t0) : c.At(c.t1));
            }
            for (const V3& e : ends) {
                const bool joined = std::any_of(starts.begin(), starts.end(),
                                                [&](const V3& s) { return Norm(s - e) < 1e-9; });
                EXPECT_TRUE(joined) << part.name;
            }
        }
    }
}

}  // namespace
