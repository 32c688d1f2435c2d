#pragma once
// The host side of the exact engine's tests: parts with analytic faces
// (planes, spheres, cylinders, cones, tori, extrusions, revolutions) and
// line, circle, ellipse and B-spline edges, handed over through the exported
// interface only, with an oracle computed from the same analytic description.
//
// Every face is a patch: a map of a parameter rectangle onto its surface.
// Its boundary edges are sides of the rectangle; a side without an edge is a
// seam of a closed surface or a pole. Loops run counter-clockwise about the
// surface normal (the region on the left seen from where the normal points)
// whatever the face sense; an extrusion has no normal of its own and takes
// profile tangent x direction. An edge that runs against its loop has sense 1.
//
// Tessellations are grids over the patches, fine enough for the host's chord
// error (down to 1e-6); faces that share an edge sample it alike, so a closed
// part gives a closed mesh.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/vexilcore.h"

namespace analytic {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

using V3 = std::array<double, 3>;

inline V3 operator+(const V3& a, const V3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
inline V3 operator-(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline V3 operator*(double s, const V3& a) { return {s * a[0], s * a[1], s * a[2]}; }
inline double Dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline V3 Cross(const V3& a, const V3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline double Norm(const V3& a) { return std::sqrt(Dot(a, a)); }
inline V3 Unit(const V3& a) {
    const double n = Norm(a);
    return n > 0 ? (1.0 / n) * a : V3{0, 0, 0};
}

// Host curve codes of the edges.
enum EdgeCode { kLine = 1, kCircle = 2, kEllipse = 3, kBSpline = 5 };
// Host surface codes of the faces.
enum FaceCode {
    kPlane = 1,
    kSphere = 2,
    kCylinder = 3,
    kCone = 4,
    kTorus = 5,
    kMesh = 6,
    kExtrusion = 7,
    kRevolution = 8
};

// A curve as the host describes it: a line (point, unit direction), a
// circle or ellipse (centre, unit normal, unit x axis, radius or semi-axes;
// angle from the x axis towards normal x x axis) or a clamped B-spline.
struct Curve {
    int code = kLine;
    V3 p{}, d{1, 0, 0}, x{1, 0, 0};
    double r1 = 0.0, r2 = 0.0;
    int degree = 0;
    std::vector<V3> control;
    std::vector<double> knots;  // distinct values
    std::vector<int> mults;     // their multiplicities
    double t0 = 0.0, t1 = 1.0;  // the range an edge uses

    std::vector<double> FullKnots() const {
        std::vector<double> out;
        for (size_t i = 0; i < knots.size(); ++i) out.insert(out.end(), size_t(mults[i]), knots[i]);
        return out;
    }
    V3 At(double t) const {
        switch (code) {
            case kLine:
                return p + t * d;
            case kCircle:
            case kEllipse: {
                const V3 y = Cross(d, x);
                const double b = code == kCircle ? r1 : r2;
                return p + (r1 * std::cos(t)) * x + (b * std::sin(t)) * y;
            }
            default:
                return DeBoor(t);
        }
    }
    V3 DeBoor(double t) const {
        const std::vector<double> k = FullKnots();
        const int n = int(control.size()), p_ = degree;
        t = std::min(std::max(t, k[size_t(p_)]), k[size_t(n)]);
        int span = p_;
        while (span < n - 1 && t >= k[size_t(span + 1)]) ++span;
        std::vector<V3> q(control.begin() + span - p_, control.begin() + span + 1);
        for (int r = 1; r <= p_; ++r)
            for (int j = p_; j >= r; --j) {
                const int i = span - p_ + j;
                const double den = k[size_t(i + p_ - r + 1)] - k[size_t(i)];
                const double a = den > 0 ? (t - k[size_t(i)]) / den : 0.0;
                q[size_t(j)] = (1 - a) * q[size_t(j - 1)] + a * q[size_t(j)];
            }
        return q[size_t(p_)];
    }
};

// A surface as the host describes it.
struct Surface {
    int code = kPlane;
    V3 p{}, q{0, 0, 1};  // plane point, unit normal; centre / axis point / apex, unit axis
    double a = 0.0, b = 0.0;  // radius, half angle, major radius; minor radius
    V3 direction{};           // extrusion direction
    Curve profile;            // extrusion and revolution profile
};

// One side of a face's parameter rectangle: the edges on it in the order of
// the side's own parameter, each with whether its curve parameter grows with
// that parameter. No edge: a seam or a pole.
struct Side {
    std::vector<std::pair<int, bool>> pieces;
    Side() = default;
    Side(int edge, bool along) : pieces{{edge, along}} {}
    bool HasEdge() const { return !pieces.empty(); }
};

struct Face {
    Surface surface;
    int sense = 1;  // 2: the face normal is opposite to the surface normal
    std::function<V3(double, double)> at;  // the patch, in the part's coordinates
    double u0 = 0, u1 = 1, v0 = 0, v1 = 1;
    // The curvature radius and the angle that u and v sweep (0: straight);
    // the sample counts follow from them and the chord error.
    double ru = 0, spanU = 0, rv = 0, spanV = 0;
    int multipleU = 1, multipleV = 1;  // counts are multiples of these
    Side sides[4];                     // v = v0, u = u1, v = v1, u = u0
    bool meshOnly = false;             // answered as a tessellated face (kind 6)

    // Filled by Finish: the loop as the engine gets it.
    std::vector<std::pair<int, int>> loop;  // (edge, sense)
    double box[6] = {0, 0, 0, 0, 0, 0};

    V3 SurfaceNormal(const V3& pt, double u, double v) const;
    V3 ChartNormal(double u, double v) const {
        const double h = 1e-6 * std::max({u1 - u0, v1 - v0, 1e-3});
        const double uc = std::min(std::max(u, u0 + h), u1 - h);
        const double vc = std::min(std::max(v, v0 + h), v1 - h);
        const V3 du = at(uc + h, vc) - at(uc - h, vc), dv = at(uc, vc + h) - at(uc, vc - h);
        return Cross(du, dv);
    }
    // Whether the patch's (u, v) orientation runs against the surface normal.
    bool ChartReversed() const {
        const double u = (u0 + u1) / 2, v = (v0 + v1) / 2;
        return Dot(ChartNormal(u, v), SurfaceNormal(at(u, v), u, v)) < 0;
    }
};

inline V3 Face::SurfaceNormal(const V3& pt, double u, double v) const {
    const Surface& s = surface;
    switch (s.code) {
        case kPlane:
            return s.q;
        case kSphere:
            return Unit(pt - s.p);
        case kCylinder: {
            const V3 w = pt - s.p;
            return Unit(w - Dot(w, s.q) * s.q);
        }
        case kCone: {
            const V3 w = pt - s.p;
            return Unit(Cross(w, Cross(w, s.q)));
        }
        case kTorus: {
            const V3 w = pt - s.p;
            const V3 radial = Unit(w - Dot(w, s.q) * s.q);
            return (s.a < 0 ? -1.0 : 1.0) * Unit(pt - (s.p + std::fabs(s.a) * radial));
        }
        default:
            // Swept surfaces: the orientation of their own chart.
            return Unit(ChartNormal(u, v));
    }
}

struct Part {
    std::string name;
    std::vector<Face> faces;
    std::vector<Curve> edges;
    double box[6] = {0, 0, 0, 0, 0, 0};
    bool closed = true;  // by construction
};

// Counts of a parameter direction for a chord error.
inline int SampleCount(double radius, double span, double chord, int multiple) {
    int n = 1;
    if (span > 0 && radius > 0) {
        const double c = std::min(chord / radius, 1.0);
        const double step = 2.0 * std::acos(1.0 - c);
        n = std::max(1, int(std::ceil(span / step - 1e-9)));
    }
    return (n + multiple - 1) / multiple * multiple;
}

// Builds each face's loop from its sides and its box from samples.
inline void Finish(Part& part) {
    for (int k = 0; k < 3; ++k) {
        part.box[k] = 1e300;
        part.box[k + 3] = -1e300;
    }
    for (Face& f : part.faces) {
        f.loop.clear();
        const bool reversed = f.ChartReversed();
        // Counter-clockwise in the chart: v0 side +u, u1 side +v, v1 side
        // -u, u0 side -v; clockwise when the chart runs against the normal.
        const bool forward[4] = {true, true, false, false};
        for (int k = 0; k < 4; ++k) {
            const int s = reversed ? 3 - k : k;
            const bool withSide = forward[s] != reversed;
            auto pieces = f.sides[s].pieces;
            if (!withSide) std::reverse(pieces.begin(), pieces.end());
            for (const auto& [edge, along] : pieces)
                f.loop.push_back({edge, along == withSide ? 0 : 1});
        }
        for (int k = 0; k < 3; ++k) {
            f.box[k] = 1e300;
            f.box[k + 3] = -1e300;
        }
        const int n = 128;
        for (int i = 0; i <= n; ++i)
            for (int j = 0; j <= n; ++j) {
                const V3 q = f.at(f.u0 + (f.u1 - f.u0) * i / n, f.v0 + (f.v1 - f.v0) * j / n);
                for (int k = 0; k < 3; ++k) {
                    f.box[k] = std::min(f.box[k], q[size_t(k)]);
                    f.box[k + 3] = std::max(f.box[k + 3], q[size_t(k)]);
                }
            }
        // The samples can miss a bulge of the surface between them.
        const double pad = 1e-3 * std::max({f.box[3] - f.box[0], f.box[4] - f.box[1],
                                            f.box[5] - f.box[2]}) + 1e-9;
        for (int k = 0; k < 3; ++k) {
            f.box[k] -= pad;
            f.box[k + 3] += pad;
            part.box[k] = std::min(part.box[k], f.box[k]);
            part.box[k + 3] = std::max(part.box[k + 3], f.box[k + 3]);
        }
    }
}

inline Curve LineEdge(const V3& a, const V3& b) {
    Curve c;
    c.code = kLine;
    c.p = a;
    c.d = Unit(b - a);
    c.t0 = 0;
    c.t1 = Norm(b - a);
    return c;
}
inline Curve CircleEdge(const V3& centre, const V3& normal, const V3& x, double r, double t0 = 0,
                        double t1 = kTwoPi) {
    Curve c;
    c.code = kCircle;
    c.p = centre;
    c.d = normal;
    c.x = x;
    c.r1 = r;
    c.t0 = t0;
    c.t1 = t1;
    return c;
}
inline int AddEdge(Part& part, const Curve& c) {
    part.edges.push_back(c);
    return int(part.edges.size()) - 1;
}
inline V3 Lerp(const V3& a, const V3& b, double s) { return a + s * (b - a); }
// Axis coordinates: e(k) is the unit vector of axis k.
inline V3 E(int k) {
    V3 e{0, 0, 0};
    e[size_t(k % 3)] = 1.0;
    return e;
}

// A plane face over the parallelogram corner + u du + v dv, u, v in [0, 1],
// its sides on the given edges; normal is the outward normal.
inline Face PlaneQuad(const V3& corner, const V3& du, const V3& dv, const V3& normal,
                      std::array<Side, 4> sides) {
    Face f;
    f.surface.code = kPlane;
    f.surface.p = corner;
    f.surface.q = Unit(normal);
    f.at = [corner, du, dv](double u, double v) { return corner + u * du + v * dv; };
    for (int s = 0; s < 4; ++s) f.sides[s] = sides[size_t(s)];
    return f;
}

// The box [-h, h] about the origin: six plane faces, twelve line edges.
inline Part Box(double hx, double hy, double hz) {
    Part part;
    part.name = "box";
    const V3 h{hx, hy, hz};
    std::map<std::pair<int, int>, int> edgeOf;  // corner pair -> edge
    const auto corner = [&](int c) {
        return V3{(c & 1 ? 1 : -1) * hx, (c & 2 ? 1 : -1) * hy, (c & 4 ? 1 : -1) * hz};
    };
    const auto edge = [&](int a, int b, bool& along) {
        const auto key = std::minmax(a, b);
        auto it = edgeOf.find(key);
        if (it == edgeOf.end())
            it = edgeOf.emplace(key, AddEdge(part, LineEdge(corner(key.first), corner(key.second))))
                     .first;
        along = a == key.first;
        return it->second;
    };
    for (int k = 0; k < 3; ++k)
        for (int side = -1; side <= 1; side += 2) {
            const int u = (k + 1) % 3, v = (k + 2) % 3;
            // Corner codes of the chart's four corners (u, v) = 00, 10, 11, 01.
            int c[4];
            const int base = side > 0 ? (1 << k) : 0;
            c[0] = base;
            c[1] = base | (1 << u);
            c[2] = base | (1 << u) | (1 << v);
            c[3] = base | (1 << v);
            std::array<Side, 4> sides;
            // Sides: v0 from c0 to c1, u1 from c1 to c2, v1 from c3 to c2, u0 from c0 to c3.
            const int ends[4][2] = {{c[0], c[1]}, {c[1], c[2]}, {c[3], c[2]}, {c[0], c[3]}};
            for (int s = 0; s < 4; ++s) {
                bool along = true;
                const int e = edge(ends[s][0], ends[s][1], along);
                sides[size_t(s)] = Side(e, along);
            }
            const V3 origin = corner(c[0]);
            part.faces.push_back(PlaneQuad(origin, 2 * h[size_t(u)] * E(u), 2 * h[size_t(v)] * E(v),
                                           double(side) * E(k), sides));
        }
    Finish(part);
    return part;
}

// A z-axis patch of a surface of revolution: u the angle about z over
// [0, span], v the profile parameter; point(v) gives the profile point
// (rho, z) at angle 0.
inline Face RevolvedPatch(const Surface& s, std::function<std::array<double, 2>(double)> profile,
                          double v0, double v1, double span, double ru) {
    Face f;
    f.surface = s;
    f.at = [profile](double u, double v) {
        const auto rz = profile(v);
        return V3{rz[0] * std::cos(u), rz[0] * std::sin(u), rz[1]};
    };
    f.u0 = 0;
    f.u1 = span;
    f.v0 = v0;
    f.v1 = v1;
    f.ru = ru;
    f.spanU = span;
    return f;
}

// A disc (or annulus from r0 to r1) of the plane z = h, outward normal
// n = (0, 0, +-1), u the angle, v the radius.
// ru: the radius whose chords set the angle count, that of every face
// sharing the disc's circles.
inline Face Disc(double h, double r0, double r1, double nz, Side inner, Side outer, double ru) {
    Face f;
    f.surface.code = kPlane;
    f.surface.p = {0, 0, h};
    f.surface.q = {0, 0, nz};
    f.at = [h](double u, double v) { return V3{v * std::cos(u), v * std::sin(u), h}; };
    f.u0 = 0;
    f.u1 = kTwoPi;
    f.v0 = r0;
    f.v1 = r1;
    f.ru = ru;
    f.spanU = kTwoPi;
    f.sides[0] = inner;
    f.sides[2] = outer;
    return f;
}

// Adds a patch about z (u the angle, v from its bottom circle to its top
// circle) with the two circles as edges and a disc on each, then finishes
// the part.
inline void CapBothEnds(Part& part, Face side) {
    const V3 a = side.at(0, side.v0), b = side.at(0, side.v1);
    const int lower = AddEdge(part, CircleEdge({0, 0, a[2]}, {0, 0, 1}, {1, 0, 0}, a[0]));
    const int upper = AddEdge(part, CircleEdge({0, 0, b[2]}, {0, 0, 1}, {1, 0, 0}, b[0]));
    side.sides[0] = {lower, true};
    side.sides[2] = {upper, true};
    const double ru = side.ru;
    part.faces.push_back(side);
    part.faces.push_back(Disc(a[2], 0, a[0], -1, {}, {lower, true}, ru));
    part.faces.push_back(Disc(b[2], 0, b[0], 1, {}, {upper, true}, ru));
    Finish(part);
}

// A cylinder of radius r along z from z0 to z1, with both caps.
inline Part CappedCylinder(double r, double z0, double z1) {
    Part part;
    part.name = "capped cylinder";
    Surface s;
    s.code = kCylinder;
    s.p = {0, 0, 0};
    s.q = {0, 0, 1};
    s.a = r;
    CapBothEnds(part, RevolvedPatch(s, [r](double v) { return std::array<double, 2>{r, v}; }, z0,
                                    z1, kTwoPi, r));
    return part;
}

// A square plate [-h, h]^2 x [z0, z1] with a round hole of radius r through
// it; the hole's wall is a cylinder face of sense 2 (its surface normal
// points away from the axis, into the material). A thick plate is a block
// with a bore.
inline Part PlateWithHole(double h, double r, double z0, double z1) {
    Part part;
    part.name = "plate with a hole";
    const int holeBottom = AddEdge(part, CircleEdge({0, 0, z0}, {0, 0, 1}, {1, 0, 0}, r));
    const int holeTop = AddEdge(part, CircleEdge({0, 0, z1}, {0, 0, 1}, {1, 0, 0}, r));
    // The square's four corners at angles 45 + 90 k degrees.
    const auto squareAt = [h](double u, double z) {
        // The ray from the axis at angle u meets the square at distance
        // h / max(|cos|, |sin|).
        const double c = std::cos(u), s = std::sin(u);
        const double t = h / std::max(std::fabs(c), std::fabs(s));
        return V3{t * c, t * s, z};
    };
    int bottomSide[4], topSide[4], verticals[4];
    for (int k = 0; k < 4; ++k) {
        const double a = kPi / 4 + k * kPi / 2;
        verticals[k] = AddEdge(part, LineEdge(squareAt(a, z0), squareAt(a, z1)));
    }
    for (int k = 0; k < 4; ++k) {
        const double a = kPi / 4 + k * kPi / 2, b = a + kPi / 2;
        bottomSide[k] = AddEdge(part, LineEdge(squareAt(a, z0), squareAt(b, z0)));
        topSide[k] = AddEdge(part, LineEdge(squareAt(a, z1), squareAt(b, z1)));
    }
    // Bore: u the angle from 0, v the height.
    Surface bore;
    bore.code = kCylinder;
    bore.q = {0, 0, 1};
    bore.a = r;
    Face wall = RevolvedPatch(bore, [r](double v) { return std::array<double, 2>{r, v}; }, z0, z1,
                              kTwoPi, r);
    wall.sense = 2;
    wall.multipleU = 8;
    wall.sides[0] = {holeBottom, true};
    wall.sides[2] = {holeTop, true};
    part.faces.push_back(wall);
    // The two square faces with the hole: u the angle from pi/4, v from the
    // hole (0) to the square (1), whose side holds the four square edges.
    for (int top = 0; top < 2; ++top) {
        const double z = top ? z1 : z0;
        Face f;
        f.surface.code = kPlane;
        f.surface.p = {0, 0, z};
        f.surface.q = {0, 0, top ? 1.0 : -1.0};
        f.at = [r, z, squareAt](double u, double v) {
            const V3 inner{r * std::cos(u), r * std::sin(u), z};
            return Lerp(inner, squareAt(u, z), v);
        };
        f.u0 = kPi / 4;
        f.u1 = kPi / 4 + kTwoPi;
        f.v0 = 0;
        f.v1 = 1;
        f.ru = r;
        f.spanU = kTwoPi;
        f.multipleU = 8;
        f.sides[0] = {top ? holeTop : holeBottom, true};
        for (int k = 0; k < 4; ++k)
            f.sides[2].pieces.push_back({top ? topSide[k] : bottomSide[k], true});
        part.faces.push_back(f);
    }
    // The four rim faces, u along the square side through the same angles
    // as the faces above (so the meshes meet vertex to vertex), v the height.
    for (int k = 0; k < 4; ++k) {
        const double a = kPi / 4 + k * kPi / 2;
        Face f;
        f.surface.code = kPlane;
        const V3 out{std::cos(a + kPi / 4), std::sin(a + kPi / 4), 0};
        f.surface.p = squareAt(a, z0);
        f.surface.q = {std::round(out[0]), std::round(out[1]), 0};
        f.at = [squareAt, z0, z1](double u, double v) { return squareAt(u, z0 + (z1 - z0) * v); };
        f.u0 = a;
        f.u1 = a + kPi / 2;
        f.ru = r;
        f.spanU = kPi / 2;
        f.multipleU = 2;
        f.sides[0] = {bottomSide[k], true};
        f.sides[1] = {verticals[(k + 1) % 4], true};
        f.sides[2] = {topSide[k], true};
        f.sides[3] = {verticals[k], true};
        part.faces.push_back(f);
    }
    Finish(part);
    return part;
}

// A sphere of radius r about the origin, from latitude lat0 to lat1 (a whole
// sphere from -pi/2 to pi/2: no edges; a cap reaches a pole).
inline Part SphereZone(double r, double lat0, double lat1) {
    Part part;
    part.name = "sphere zone";
    part.closed = false;
    Surface s;
    s.code = kSphere;
    s.a = r;
    Face f = RevolvedPatch(
        s, [r](double v) { return std::array<double, 2>{r * std::cos(v), r * std::sin(v)}; }, lat0,
        lat1, kTwoPi, r);
    f.rv = r;
    f.spanV = lat1 - lat0;
    const double poleGap = 1e-12;
    if (lat0 > -kPi / 2 + poleGap)
        f.sides[0] = {AddEdge(part, CircleEdge({0, 0, r * std::sin(lat0)}, {0, 0, 1}, {1, 0, 0},
                                               r * std::cos(lat0))),
                      true};
    if (lat1 < kPi / 2 - poleGap)
        f.sides[2] = {AddEdge(part, CircleEdge({0, 0, r * std::sin(lat1)}, {0, 0, 1}, {1, 0, 0},
                                               r * std::cos(lat1))),
                      true};
    part.closed = !f.sides[0].HasEdge() && !f.sides[2].HasEdge();
    part.faces.push_back(f);
    Finish(part);
    return part;
}
inline Part WholeSphere(double r) {
    Part p = SphereZone(r, -kPi / 2, kPi / 2);
    p.name = "sphere";
    return p;
}

// A cone frustum about z from radius r0 at z0 to r1 at z1 (r0 < r1), with
// both caps; the apex lies below at z0 - r0 / tan(half angle).
inline Part ConeFrustum(double r0, double r1, double z0, double z1) {
    Part part;
    part.name = "cone frustum";
    const double tanA = (r1 - r0) / (z1 - z0);
    Surface s;
    s.code = kCone;
    s.p = {0, 0, z0 - r0 / tanA};
    s.q = {0, 0, 1};
    s.a = std::atan(tanA);
    CapBothEnds(part, RevolvedPatch(s,
                                    [=](double v) {
                                        return std::array<double, 2>{
                                            r0 + (r1 - r0) * (v - z0) / (z1 - z0), v};
                                    },
                                    z0, z1, kTwoPi, r1));
    return part;
}

// A whole cone about z with its apex at (0, 0, z0) and radius r at z1 > z0,
// capped there; the side face reaches the apex (a pole, no edge).
inline Part CappedCone(double r, double z0, double z1) {
    Part part;
    part.name = "capped cone";
    Surface s;
    s.code = kCone;
    s.p = {0, 0, z0};
    s.q = {0, 0, 1};
    s.a = std::atan(r / (z1 - z0));
    Face side = RevolvedPatch(
        s, [=](double v) { return std::array<double, 2>{r * (v - z0) / (z1 - z0), v}; }, z0, z1,
        kTwoPi, r);
    const int upper = AddEdge(part, CircleEdge({0, 0, z1}, {0, 0, 1}, {1, 0, 0}, r));
    side.sides[2] = {upper, true};
    part.faces.push_back(side);
    part.faces.push_back(Disc(z1, 0, r, 1, {}, {upper, true}, r));
    Finish(part);
    return part;
}

// A torus about z, u over [u0, u1] about the axis and v over [v0, v1]
// around the tube; the whole ring (both spans 2 pi) has no edges.
inline Part TorusPatch(double R, double r, double u0, double u1, double v0, double v1) {
    Part part;
    const bool whole = u1 - u0 >= kTwoPi - 1e-12 && v1 - v0 >= kTwoPi - 1e-12;
    part.name = whole ? "torus ring" : "torus patch";
    part.closed = whole;
    Surface s;
    s.code = kTorus;
    s.q = {0, 0, 1};
    s.a = R;
    s.b = r;
    Face f;
    f.surface = s;
    f.at = [R, r](double u, double v) {
        const double rho = R + r * std::cos(v);
        return V3{rho * std::cos(u), rho * std::sin(u), r * std::sin(v)};
    };
    f.u0 = u0;
    f.u1 = u1;
    f.v0 = v0;
    f.v1 = v1;
    f.ru = R + r;
    f.spanU = u1 - u0;
    f.rv = r;
    f.spanV = v1 - v0;
    if (!whole) {
        // v-constant sides are circles about the axis, u-constant sides are
        // circles of the tube.
        const auto about = [&](double v) {
            return CircleEdge({0, 0, r * std::sin(v)}, {0, 0, 1}, {1, 0, 0}, R + r * std::cos(v), u0,
                              u1);
        };
        const auto tube = [&](double u) {
            const V3 radial{std::cos(u), std::sin(u), 0};
            // Angle v from the radial direction towards +z: normal = radial x z.
            return CircleEdge(R * radial, Cross(radial, {0, 0, 1}), radial, r, v0, v1);
        };
        f.sides[0] = {AddEdge(part, about(v0)), true};
        f.sides[2] = {AddEdge(part, about(v1)), true};
        f.sides[1] = {AddEdge(part, tube(u1)), false};
        f.sides[3] = {AddEdge(part, tube(u0)), false};
        // Whether each tube circle runs with the chart's v.
        for (const int s_ : {1, 3}) {
            const Curve& c = part.edges[size_t(f.sides[s_].pieces[0].first)];
            const double u = s_ == 1 ? u1 : u0;
            const V3 a = c.At(v0 + 1e-3), b = c.At(v0);
            const V3 chart = f.at(u, v0 + 1e-3) - f.at(u, v0);
            f.sides[s_].pieces[0].second = Dot(a - b, chart) > 0;
        }
    }
    part.faces.push_back(f);
    Finish(part);
    return part;
}
inline Part TorusRing(double R, double r) { return TorusPatch(R, r, 0, kTwoPi, 0, kTwoPi); }

// A profile swept along +z by height: its closed profile curve in the plane
// z = 0 (an ellipse about the origin, or a clamped B-spline whose last
// control point repeats its first), with both caps. The caps are fans from
// the origin, which must see the whole profile.
inline Part Extruded(const Curve& profile, double height, double radiusForChords) {
    Part part;
    part.name = profile.code == kEllipse ? "extruded ellipse" : "extruded B-spline";
    Curve bottomCurve = profile, topCurve = profile;
    for (V3& c : topCurve.control) c[2] += height;
    topCurve.p[2] += height;
    const int bottom = AddEdge(part, bottomCurve);
    const int top = AddEdge(part, topCurve);
    const double t0 = profile.t0, t1 = profile.t1;
    const double span = kTwoPi;
    Face side;
    side.surface.code = kExtrusion;
    side.surface.direction = {0, 0, height};
    side.surface.profile = profile;
    side.at = [profile, height](double u, double v) { return profile.At(u) + V3{0, 0, v * height}; };
    side.u0 = t0;
    side.u1 = t1;
    side.v0 = 0;
    side.v1 = 1;
    side.ru = radiusForChords;
    side.spanU = span;
    side.sides[0] = {bottom, true};
    side.sides[2] = {top, true};
    part.faces.push_back(side);
    for (int k = 0; k < 2; ++k) {
        const Curve& c = k ? topCurve : bottomCurve;
        const double z = k ? height : 0.0;
        Face cap;
        cap.surface.code = kPlane;
        cap.surface.p = {0, 0, z};
        cap.surface.q = {0, 0, k ? 1.0 : -1.0};
        cap.at = [c, z](double u, double v) { return Lerp(V3{0, 0, z}, c.At(u), v); };
        cap.u0 = t0;
        cap.u1 = t1;
        cap.ru = radiusForChords;
        cap.spanU = span;
        cap.sides[2] = {k ? top : bottom, true};
        part.faces.push_back(cap);
    }
    Finish(part);
    return part;
}

inline Curve EllipseProfile(double a, double b) {
    Curve c = CircleEdge({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, a);
    c.code = kEllipse;
    c.r2 = b;
    return c;
}
// A closed quadratic B-spline around the origin through a rounded square.
inline Curve BSplineProfile(double size) {
    Curve c;
    c.code = kBSpline;
    c.degree = 2;
    const double s = size;
    c.control = {{s, 0, 0}, {s, s, 0}, {0, s, 0}, {-s, s, 0}, {-s, 0, 0},
                 {-s, -s, 0}, {0, -s, 0}, {s, -s, 0}, {s, 0, 0}};
    c.knots = {0, 1.0 / 7, 2.0 / 7, 3.0 / 7, 4.0 / 7, 5.0 / 7, 6.0 / 7, 1};
    c.mults = {3, 1, 1, 1, 1, 1, 1, 3};
    c.t0 = 0;
    c.t1 = 1;
    return c;
}

// An open cubic B-spline profile in the xz half plane from (1, -1) to
// (1.2, 1), its height growing along it, bulging out and back in.
inline Curve OpenSplineProfile() {
    Curve b;
    b.code = kBSpline;
    b.degree = 3;
    b.control = {{1, 0, -1}, {2, 0, -0.5}, {0.5, 0, 0.5}, {1.2, 0, 1}};
    b.knots = {0, 1};
    b.mults = {4, 4};
    return b;
}

// A profile in the xz half plane x > 0 turned once about z. Profiles: a
// line from (rho0, z0) to (rho1, z1) (with caps on z = z0 and z = z1), a
// circle or ellipse about (rho, 0) (a closed ring without edges), or an
// open B-spline from the bottom disc to the top disc.
inline Part Revolved(const Curve& profile, double radiusForChords) {
    Part part;
    Surface s;
    s.code = kRevolution;
    s.p = {0, 0, 0};
    s.q = {0, 0, 1};
    s.profile = profile;
    const auto rz = [profile](double v) {
        const V3 q = profile.At(v);
        return std::array<double, 2>{q[0], q[2]};
    };
    const bool closedProfile = profile.code == kCircle || profile.code == kEllipse;
    part.name = std::string("revolved ") +
                (profile.code == kLine ? "line"
                                       : profile.code == kCircle
                                             ? "circle"
                                             : profile.code == kEllipse ? "ellipse" : "B-spline");
    // u the angle, v the profile parameter: the chart runs along the
    // surface's own normal (angle tangent x profile tangent).
    Face side = RevolvedPatch(s, rz, profile.t0, profile.t1, kTwoPi, radiusForChords);
    side.rv = profile.code == kLine ? 0.0 : radiusForChords;
    side.spanV = profile.code == kLine ? 0.0 : kTwoPi;
    part.closed = true;
    if (!closedProfile) {
        // An open profile from the bottom disc up to the top disc.
        CapBothEnds(part, side);
    } else {
        part.faces.push_back(side);
        Finish(part);
    }
    return part;
}

// A prism over a convex polygon in the plane z = 0 (counter-clockwise
// about +z), height h.
inline Part Prism(const std::vector<std::array<double, 2>>& polygon, double h) {
    Part part;
    part.name = "prism";
    const int n = int(polygon.size());
    std::vector<int> bottom(static_cast<size_t>(n)), top(static_cast<size_t>(n)),
        vertical(static_cast<size_t>(n));
    const auto at = [polygon, n](int i, double z) {
        const auto& q = polygon[size_t((i % n + n) % n)];
        return V3{q[0], q[1], z};
    };
    for (int i = 0; i < n; ++i) {
        bottom[size_t(i)] = AddEdge(part, LineEdge(at(i, 0), at(i + 1, 0)));
        top[size_t(i)] = AddEdge(part, LineEdge(at(i, h), at(i + 1, h)));
        vertical[size_t(i)] = AddEdge(part, LineEdge(at(i, 0), at(i, h)));
    }
    for (int i = 0; i < n; ++i) {
        const V3 a = at(i, 0), b = at(i + 1, 0);
        const V3 out = Unit(Cross(b - a, {0, 0, 1}));
        part.faces.push_back(PlaneQuad(a, b - a, {0, 0, h}, out,
                                       {Side{bottom[size_t(i)], true},
                                        Side{vertical[size_t((i + 1) % n)], true},
                                        Side{top[size_t(i)], true}, Side{vertical[size_t(i)], true}}));
    }
    // The two polygon faces as fans from the centroid: u walks the polygon's
    // perimeter (one unit per side), v from the centroid out.
    V3 centroid{0, 0, 0};
    for (int i = 0; i < n; ++i) centroid = centroid + (1.0 / n) * at(i, 0);
    for (int k = 0; k < 2; ++k) {
        const double z = k ? h : 0.0;
        Face f;
        f.surface.code = kPlane;
        f.surface.p = {0, 0, z};
        f.surface.q = {0, 0, k ? 1.0 : -1.0};
        const V3 c = centroid + V3{0, 0, z};
        f.at = [at, c, z, n](double u, double v) {
            const int i = std::min(int(std::floor(u)), n - 1);
            return Lerp(c, Lerp(at(i, z), at(i + 1, z), u - i), v);
        };
        f.u0 = 0;
        f.u1 = n;
        f.multipleU = n;  // one sample step per side
        for (int i = 0; i < n; ++i)
            f.sides[2].pieces.push_back({k ? top[size_t(i)] : bottom[size_t(i)], true});
        part.faces.push_back(f);
    }
    Finish(part);
    return part;
}

// A part answered by tessellation only (kind 6), with its edges as
// segments: the box of Box, as meshes.
inline Part MeshBox(double hx, double hy, double hz) {
    Part part = Box(hx, hy, hz);
    part.name = "mesh box";
    for (Face& f : part.faces) f.meshOnly = true;
    return part;
}

// The part without its face at index: an open shell.
inline Part Opened(Part part, size_t face) {
    part.faces.erase(part.faces.begin() + long(face));
    part.closed = false;
    part.name += " (open)";
    Finish(part);
    return part;
}

// ---------------------------------------------------------------- meshes

struct Mesh {
    std::vector<V3> vertices;
    std::vector<std::array<int, 3>> triangles;
};

// A grid over the patch at the chord error, welded within the patch (poles
// and seams), triangles counter-clockwise about the outward face normal.
inline Mesh Tessellate(const Face& f, double chord) {
    const int nu = SampleCount(f.ru, f.spanU, chord, f.multipleU);
    const int nv = SampleCount(f.rv, f.spanV, chord, f.multipleV);
    Mesh m;
    std::vector<int> index(size_t((nu + 1) * (nv + 1)));
    const double weld = 1e-12 * (1.0 + std::fabs(f.box[3] - f.box[0]) + std::fabs(f.box[4] - f.box[1]) +
                                 std::fabs(f.box[5] - f.box[2]));
    for (int i = 0; i <= nu; ++i)
        for (int j = 0; j <= nv; ++j) {
            const V3 p = f.at(f.u0 + (f.u1 - f.u0) * i / nu, f.v0 + (f.v1 - f.v0) * j / nv);
            int found = -1;
            // Only grid neighbours across a seam or at a pole can coincide.
            if (i == nu || j == nv || i == 0 || j == 0)
                for (size_t k = 0; k < m.vertices.size() && found < 0; ++k)
                    if (Norm(m.vertices[k] - p) <= weld) found = int(k);
            if (found < 0) {
                found = int(m.vertices.size());
                m.vertices.push_back(p);
            }
            index[size_t(i * (nv + 1) + j)] = found;
        }
    const bool outwardAlongChart = f.ChartReversed() == (f.sense == 2);
    const auto add = [&](int a, int b, int c) {
        if (a == b || b == c || a == c) return;
        if (outwardAlongChart)
            m.triangles.push_back({a, b, c});
        else
            m.triangles.push_back({a, c, b});
    };
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j) {
            const int a = index[size_t(i * (nv + 1) + j)], b = index[size_t((i + 1) * (nv + 1) + j)];
            const int c = index[size_t((i + 1) * (nv + 1) + j + 1)], d = index[size_t(i * (nv + 1) + j + 1)];
            add(a, b, c);
            add(a, c, d);
        }
    return m;
}

// ----------------------------------------------------------- placements

// p -> R (s p) + t with R a rotation about the unit axis by angle.
struct Pose {
    double R[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    V3 t{0, 0, 0};
    double s = 1.0;

    static Pose Make(const V3& axis, double angle, const V3& t, double s = 1.0) {
        Pose p;
        const V3 a = Unit(axis);
        const double c = std::cos(angle), sn = std::sin(angle), k = 1 - c;
        const double m[9] = {c + a[0] * a[0] * k,        a[0] * a[1] * k - a[2] * sn, a[0] * a[2] * k + a[1] * sn,
                             a[1] * a[0] * k + a[2] * sn, c + a[1] * a[1] * k,        a[1] * a[2] * k - a[0] * sn,
                             a[2] * a[0] * k - a[1] * sn, a[2] * a[1] * k + a[0] * sn, c + a[2] * a[2] * k};
        std::copy(m, m + 9, p.R);
        p.t = t;
        p.s = s;
        return p;
    }
    V3 operator()(const V3& q) const {
        const V3 w = s * q;
        return V3{R[0] * w[0] + R[1] * w[1] + R[2] * w[2], R[3] * w[0] + R[4] * w[1] + R[5] * w[2],
                  R[6] * w[0] + R[7] * w[1] + R[8] * w[2]} +
               t;
    }
    // This pose after b: b applied first.
    Pose After(const Pose& b) const {
        Pose out;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                double v = 0;
                for (int k = 0; k < 3; ++k) v += R[3 * i + k] * b.R[3 * k + j];
                out.R[3 * i + j] = v;
            }
        out.s = s * b.s;
        out.t = (*this)(b.t);
        return out;
    }
    // The engine's row-major matrix: rotation, translation, scale in m[15].
    std::array<double, 16> Matrix() const {
        return {R[0], R[1], R[2], t[0], R[3], R[4], R[5], t[1],
                R[6], R[7], R[8], t[2], 0,    0,    0,    s};
    }
};

// b's placement in a's frame (its translation divided by a's scale).
inline Pose Relative(const Pose& a, const Pose& b) {
    Pose out;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double v = 0;
            for (int k = 0; k < 3; ++k) v += a.R[3 * k + i] * b.R[3 * k + j];
            out.R[3 * i + j] = v;
        }
    out.s = b.s / a.s;
    const V3 d = b.t - a.t;
    for (int i = 0; i < 3; ++i)
        out.t[size_t(i)] = (a.R[i] * d[0] + a.R[3 + i] * d[1] + a.R[6 + i] * d[2]) / a.s;
    return out;
}

// ------------------------------------------------------------- the host

// What the callbacks answer: the part of every set and face handle.
struct Host {
    double chordError = 1e-3;  // of every tessellation the engine asks for
};
inline Host& TheHost() {
    static Host host;
    return host;
}

// The handles the engine holds: a face or an edge of a part.
struct FaceHandle {
    const Part* part = nullptr;
    int index = 0;
    const Face& face() const { return part->faces[size_t(index)]; }
};
struct EdgeHandle {
    const Part* part = nullptr;
    int index = 0;
    const Curve& curve() const { return part->edges[size_t(index)]; }
};

inline void Put3(double* out, const V3& v) { out[0] = v[0], out[1] = v[1], out[2] = v[2]; }
template <typename T>
T* Give(const std::vector<T>& v) {
    T* out = static_cast<T*>(std::malloc(std::max<size_t>(1, v.size()) * sizeof(T)));
    std::copy(v.begin(), v.end(), out);
    return out;
}
inline const Face& F(void* h) { return static_cast<FaceHandle*>(h)->face(); }
inline const Curve& C(void* h) { return static_cast<EdgeHandle*>(h)->curve(); }

inline void SetBox(void* set, double box[6]) { std::memcpy(box, static_cast<Part*>(set)->box, sizeof(double) * 6); }
inline void FaceBox(void* h, double box[6]) { std::memcpy(box, F(h).box, sizeof(double) * 6); }
inline int FaceKind(void* h, int* kind) {
    *kind = F(h).meshOnly ? kMesh : F(h).surface.code;
    return 0;
}
inline int FaceSense(void* h, int* sense) {
    *sense = F(h).sense;
    return 0;
}
inline void PlaneOf(void* h, double point[3], double normal[3]) {
    Put3(point, F(h).surface.p);
    Put3(normal, F(h).surface.q);
}
inline void SphereOf(void* h, double centre[3], double* r) {
    Put3(centre, F(h).surface.p);
    *r = F(h).surface.a;
}
inline void CylinderOf(void* h, double p[3], double d[3], double* r) {
    Put3(p, F(h).surface.p);
    Put3(d, F(h).surface.q);
    *r = F(h).surface.a;
}
inline void ConeOf(void* h, double apex[3], double axis[3], double* angle) {
    Put3(apex, F(h).surface.p);
    Put3(axis, F(h).surface.q);
    *angle = F(h).surface.a;
}
inline void TorusOf(void* h, double c[3], double axis[3], double* R, double* r) {
    Put3(c, F(h).surface.p);
    Put3(axis, F(h).surface.q);
    *R = F(h).surface.a;
    *r = F(h).surface.b;
}
inline void SplineOut(const Curve& c, int* degree, int* count, double** points, int* knotCount,
                      int** mults, double** knots) {
    *degree = c.degree;
    *count = int(c.control.size());
    std::vector<double> flat;
    for (const V3& q : c.control) flat.insert(flat.end(), q.begin(), q.end());
    *points = Give(flat);
    *knotCount = int(c.knots.size());
    *knots = Give(c.knots);
    *mults = Give(c.mults);
}
inline void ExtrusionOf(void* h, double direction[3], bool* isEllipse, double centre[3],
                        double xAxis[3], double* a, double* b, int* degree, int* count,
                        double** points, int* knotCount, int** mults, double** knots) {
    const Surface& s = F(h).surface;
    Put3(direction, s.direction);
    *isEllipse = s.profile.code == kEllipse;
    if (*isEllipse) {
        Put3(centre, s.profile.p);
        Put3(xAxis, s.profile.x);
        *a = s.profile.r1;
        *b = s.profile.r2;
    } else {
        SplineOut(s.profile, degree, count, points, knotCount, mults, knots);
    }
}
inline void RevolutionOf(void* h, double point[3], double direction[3], int* kind, double p0[3],
                         double p1[3], double p2[3], double* r1, double* r2, int* degree,
                         int* count, double** points, int* knotCount, int** mults,
                         double** knots) {
    const Surface& s = F(h).surface;
    Put3(point, s.p);
    Put3(direction, s.q);
    const Curve& c = s.profile;
    *kind = c.code == kLine ? 1 : c.code == kCircle ? 2 : c.code == kEllipse ? 3 : 4;
    Put3(p0, c.p);
    Put3(p1, c.d);
    Put3(p2, c.x);
    *r1 = c.r1;
    *r2 = c.r2;
    if (*kind == 4) SplineOut(c, degree, count, points, knotCount, mults, knots);
}
inline int TessellationOf(void* h, int* vertexCount, double** vertices, int*, double**,
                          int* triangleCount, int** vertexIndices, int**) {
    const Mesh m = Tessellate(F(h), TheHost().chordError);
    std::vector<double> flat;
    for (const V3& v : m.vertices) flat.insert(flat.end(), v.begin(), v.end());
    std::vector<int> idx;
    for (const auto& t : m.triangles) idx.insert(idx.end(), t.begin(), t.end());
    *vertexCount = int(m.vertices.size());
    *vertices = Give(flat);
    *triangleCount = int(m.triangles.size());
    *vertexIndices = Give(idx);
    return 0;
}
inline int EdgeKind(void* h, int* kind) {
    *kind = C(h).code;
    return 0;
}
inline void EdgeRange(void* h, double r[2]) {
    r[0] = C(h).t0;
    r[1] = C(h).t1;
}
inline void LineOf(void* h, double p[3], double d[3]) {
    Put3(p, C(h).p);
    Put3(d, C(h).d);
}
inline void CircleOf(void* h, double c[3], double n[3], double x[3], double* r) {
    Put3(c, C(h).p);
    Put3(n, C(h).d);
    Put3(x, C(h).x);
    *r = C(h).r1;
}
inline void EllipseOf(void* h, double c[3], double n[3], double x[3], double* a, double* b) {
    Put3(c, C(h).p);
    Put3(n, C(h).d);
    Put3(x, C(h).x);
    *a = C(h).r1;
    *b = C(h).r2;
}
inline int BSplineOf(void* h, int* degree, int* count, double** points, int* knotCount,
                     int** mults, double** knots) {
    if (C(h).code != kBSpline) return 1;
    SplineOut(C(h), degree, count, points, knotCount, mults, knots);
    return 0;
}
inline void EvaluateOf(void* h, double t, int, double p[3], double*, double*) { Put3(p, C(h).At(t)); }
inline void FreeArray(void* array) { std::free(array); }

inline void Install(Vexil_Engine* engine) {
    engine->setSetBoxCallback(SetBox);
    engine->setFaceBoxCallback(FaceBox);
    engine->setFaceSurfaceTypeCallback(FaceKind);
    engine->setFaceSenseCallback(FaceSense);
    engine->setPlaneCallback(PlaneOf);
    engine->setSphereCallback(SphereOf);
    engine->setCylinderCallback(CylinderOf);
    engine->setConeCallback(ConeOf);
    engine->setTorusCallback(TorusOf);
    engine->setExtrusionCallback(ExtrusionOf);
    engine->setRevolutionCallback(RevolutionOf);
    engine->setFaceTessellationCallback(TessellationOf);
    engine->setEdgeCurveTypeCallback(EdgeKind);
    engine->setEdgeParamRangeCallback(EdgeRange);
    engine->setLineCallback(LineOf);
    engine->setCircleCallback(CircleOf);
    engine->setEllipseCallback(EllipseOf);
    engine->setBSplineCurveCallback(BSplineOf);
    engine->setEvaluateCurveCallback(EvaluateOf);
    engine->setFreeArrayCallback(FreeArray);
}

// The engine's set of a part; the handles live as long as the set.
struct SetHandles {
    Vexil_Set* set = nullptr;
    std::vector<std::unique_ptr<FaceHandle>> faces;
    std::vector<std::unique_ptr<EdgeHandle>> edges;
    std::vector<Vexil_Face*> faceRecords;
    std::vector<Vexil_Edge*> edgeRecords;
};
inline std::unique_ptr<SetHandles> CreateSet(Vexil_Engine* engine, Part& part) {
    auto h = std::make_unique<SetHandles>();
    engine->createSet(&part, &h->set);
    for (size_t e = 0; e < part.edges.size(); ++e) {
        h->edges.push_back(std::make_unique<EdgeHandle>(EdgeHandle{&part, int(e)}));
        Vexil_Edge* record = nullptr;
        engine->createEdge(h->edges.back().get(), 0, &record);
        h->edgeRecords.push_back(record);
    }
    for (size_t f = 0; f < part.faces.size(); ++f) {
        h->faces.push_back(std::make_unique<FaceHandle>(FaceHandle{&part, int(f)}));
        Vexil_Face* record = nullptr;
        engine->createFace(h->set, h->faces.back().get(), 0, &record);
        for (const auto& [edge, sense] : part.faces[f].loop)
            engine->addEdgeToFace(h->edgeRecords[size_t(edge)], record, sense);
        h->faceRecords.push_back(record);
    }
    return h;
}

// -------------------------------------------------------------- the oracle

// Closest points of one face to a point or to another face, from a dense
// sample grid of each patch polished by a step search in the parameters
// (the step reversed and halved whenever it does not improve).
struct Closest {
    double distance = std::numeric_limits<double>::infinity();
    V3 a{}, b{};
};

inline double Clamp(double x, double lo, double hi) { return std::min(std::max(x, lo), hi); }

// Polishes the parameters x (within the boxes lo..hi) of a smooth measure.
template <size_t N>
inline double Polish(const std::function<double(const std::array<double, N>&)>& measure,
                     std::array<double, N>& x, const std::array<double, N>& lo,
                     const std::array<double, N>& hi, double start) {
    double best = measure(x);
    std::array<double, N> step;
    for (size_t k = 0; k < N; ++k) step[k] = start * (hi[k] - lo[k]);
    for (int round = 0; round < 200; ++round) {
        bool any = false;
        for (size_t k = 0; k < N; ++k) {
            for (int tries = 0; tries < 80 && std::fabs(step[k]) > 1e-15 * std::max(hi[k] - lo[k], 1.0); ++tries) {
                std::array<double, N> y = x;
                y[k] = Clamp(y[k] + step[k], lo[k], hi[k]);
                const double m = measure(y);
                if (m < best) {
                    best = m;
                    x = y;
                    any = true;
                    step[k] *= 1.5;
                } else {
                    step[k] *= -0.5;
                }
            }
        }
        if (!any) break;
    }
    return best;
}

// Gauss-Newton steps of |patch(u, v) - q| from x, kept inside the patch,
// each halved until it improves; then the step search.
inline double ProjectOnto(const Face& f, const Pose& pose, const V3& q, std::array<double, 2>& x) {
    const auto point = [&](double u, double v) { return pose(f.at(u, v)); };
    const std::array<double, 2> lo{f.u0, f.v0}, hi{f.u1, f.v1};
    double best = Norm(point(x[0], x[1]) - q);
    for (int it = 0; it < 60 && best > 0; ++it) {
        const double hu = 1e-7 * (f.u1 - f.u0), hv = 1e-7 * (f.v1 - f.v0);
        const double u = Clamp(x[0], f.u0 + hu, f.u1 - hu), v = Clamp(x[1], f.v0 + hv, f.v1 - hv);
        const V3 p = point(x[0], x[1]);
        const V3 pu = (0.5 / hu) * (point(u + hu, v) - point(u - hu, v));
        const V3 pv = (0.5 / hv) * (point(u, v + hv) - point(u, v - hv));
        const V3 r = p - q;
        const double a = Dot(pu, pu), b = Dot(pu, pv), c = Dot(pv, pv);
        const double gu = Dot(pu, r), gv = Dot(pv, r);
        const double det = a * c - b * b;
        double du, dv;
        if (std::fabs(det) > 1e-300 && a > 0 && c > 0) {
            du = -(c * gu - b * gv) / det;
            dv = -(a * gv - b * gu) / det;
        } else {
            du = a > 0 ? -gu / a : 0.0;
            dv = c > 0 ? -gv / c : 0.0;
        }
        bool improved = false;
        for (double t = 1.0; t > 1e-6; t *= 0.5) {
            const std::array<double, 2> y{Clamp(x[0] + t * du, lo[0], hi[0]),
                                          Clamp(x[1] + t * dv, lo[1], hi[1])};
            const double d = Norm(point(y[0], y[1]) - q);
            if (d < best) {
                improved = best - d > 1e-16 * (1 + best);
                best = d;
                x = y;
                break;
            }
        }
        if (!improved) break;
    }
    const std::function<double(const std::array<double, 2>&)> m = [&](const std::array<double, 2>& y) {
        return Norm(point(y[0], y[1]) - q);
    };
    return Polish<2>(m, x, lo, hi, 1e-4);
}

inline Closest FacePoint(const Face& f, const Pose& pose, const V3& q, int samples = 48) {
    std::vector<std::pair<double, std::array<double, 2>>> seeds;
    for (int i = 0; i <= samples; ++i)
        for (int j = 0; j <= samples; ++j) {
            const std::array<double, 2> x{f.u0 + (f.u1 - f.u0) * i / samples,
                                          f.v0 + (f.v1 - f.v0) * j / samples};
            seeds.push_back({Norm(pose(f.at(x[0], x[1])) - q), x});
        }
    std::partial_sort(seeds.begin(), seeds.begin() + 3, seeds.end(),
                      [](const auto& l, const auto& r) { return l.first < r.first; });
    Closest out;
    for (int k = 0; k < 3; ++k) {
        std::array<double, 2> x = seeds[size_t(k)].second;
        const double d = ProjectOnto(f, pose, q, x);
        if (d < out.distance) {
            out.distance = d;
            out.a = pose(f.at(x[0], x[1]));
            out.b = q;
        }
    }
    return out;
}

// Damped Gauss-Newton steps on A(u, v) - B(s, t) over both patches, kept
// inside them; converges fast also where the faces touch, where projecting
// back and forth would crawl.
inline void GaussNewton(const Face& fa, const Pose& pa, const Face& fb, const Pose& pb,
                        std::array<double, 4>& x) {
    const std::array<double, 4> lo{fa.u0, fa.v0, fb.u0, fb.v0}, hi{fa.u1, fa.v1, fb.u1, fb.v1};
    const auto residual = [&](const std::array<double, 4>& y) {
        return pa(fa.at(y[0], y[1])) - pb(fb.at(y[2], y[3]));
    };
    double best = Norm(residual(x));
    double lambda = 1e-6;
    for (int it = 0; it < 100 && best > 0; ++it) {
        V3 J[4];
        for (int k = 0; k < 4; ++k) {
            const double h = 1e-7 * (hi[size_t(k)] - lo[size_t(k)]);
            std::array<double, 4> a = x, b = x;
            a[size_t(k)] = Clamp(x[size_t(k)] + h, lo[size_t(k)], hi[size_t(k)]);
            b[size_t(k)] = Clamp(x[size_t(k)] - h, lo[size_t(k)], hi[size_t(k)]);
            const double span = a[size_t(k)] - b[size_t(k)];
            J[k] = span > 0 ? (1.0 / span) * (residual(a) - residual(b)) : V3{0, 0, 0};
        }
        const V3 r = residual(x);
        bool improved = false;
        for (int tries = 0; tries < 12 && !improved; ++tries, lambda *= 10) {
            double M[4][5];
            for (int i = 0; i < 4; ++i) {
                for (int j = 0; j < 4; ++j) M[i][j] = Dot(J[i], J[j]);
                M[i][i] += lambda * (M[i][i] + 1e-12);
                M[i][4] = -Dot(J[i], r);
            }
            // Gaussian elimination with partial pivoting.
            bool singular = false;
            for (int c = 0; c < 4 && !singular; ++c) {
                int piv = c;
                for (int i = c + 1; i < 4; ++i)
                    if (std::fabs(M[i][c]) > std::fabs(M[piv][c])) piv = i;
                if (std::fabs(M[piv][c]) < 1e-300) {
                    singular = true;
                    break;
                }
                for (int j = 0; j < 5; ++j) std::swap(M[c][j], M[piv][j]);
                for (int i = c + 1; i < 4; ++i) {
                    const double f = M[i][c] / M[c][c];
                    for (int j = c; j < 5; ++j) M[i][j] -= f * M[c][j];
                }
            }
            if (singular) continue;
            double step[4];
            for (int i = 3; i >= 0; --i) {
                double v = M[i][4];
                for (int j = i + 1; j < 4; ++j) v -= M[i][j] * step[j];
                step[i] = v / M[i][i];
            }
            std::array<double, 4> y;
            for (int k = 0; k < 4; ++k)
                y[size_t(k)] = Clamp(x[size_t(k)] + step[k], lo[size_t(k)], hi[size_t(k)]);
            const double d = Norm(residual(y));
            if (d < best) {
                improved = best - d > 1e-15 * (1 + best);
                best = d;
                x = y;
                lambda = std::max(lambda * 0.01, 1e-12);
            }
        }
        if (!improved) break;
    }
}

inline Closest FaceFace(const Face& fa, const Pose& pa, const Face& fb, const Pose& pb,
                        int samples = 24) {
    const auto grid = [samples](const Face& f, const Pose& p) {
        std::vector<std::pair<std::array<double, 2>, V3>> g;
        for (int i = 0; i <= samples; ++i)
            for (int j = 0; j <= samples; ++j) {
                const std::array<double, 2> x{f.u0 + (f.u1 - f.u0) * i / samples,
                                              f.v0 + (f.v1 - f.v0) * j / samples};
                g.push_back({x, p(f.at(x[0], x[1]))});
            }
        return g;
    };
    const auto ga = grid(fa, pa), gb = grid(fb, pb);
    // The best few sample pairs, each polished: projections of each point
    // onto the other face in turn, then the step search over all four
    // parameters.
    std::vector<std::pair<double, std::array<double, 4>>> seeds;
    for (const auto& [xa, qa] : ga)
        for (const auto& [xb, qb] : gb) {
            const double d = Norm(qa - qb);
            if (seeds.size() < 4 || d < seeds.back().first) {
                seeds.push_back({d, {xa[0], xa[1], xb[0], xb[1]}});
                std::sort(seeds.begin(), seeds.end(),
                          [](const auto& l, const auto& r) { return l.first < r.first; });
                if (seeds.size() > 4) seeds.pop_back();
            }
        }
    const std::function<double(const std::array<double, 4>&)> m = [&](const std::array<double, 4>& x) {
        return Norm(pa(fa.at(x[0], x[1])) - pb(fb.at(x[2], x[3])));
    };
    Closest out;
    for (auto& [d, x] : seeds) {
        GaussNewton(fa, pa, fb, pb, x);
        const double polished =
            Polish<4>(m, x, {fa.u0, fa.v0, fb.u0, fb.v0}, {fa.u1, fa.v1, fb.u1, fb.v1}, 1e-4);
        if (polished < out.distance) {
            out.distance = polished;
            out.a = pa(fa.at(x[0], x[1]));
            out.b = pb(fb.at(x[2], x[3]));
        }
    }
    return out;
}

// The distance of two placed parts' boundaries (0 when they touch or cross).
inline Closest PartDistance(const Part& a, const Pose& pa, const Part& b, const Pose& pb,
                            int samples = 24) {
    Closest best;
    for (const Face& fa : a.faces)
        for (const Face& fb : b.faces) {
            const Closest c = FaceFace(fa, pa, fb, pb, samples);
            if (c.distance < best.distance) best = c;
        }
    return best;
}

// Contact states that hold by construction.
enum class Contact { kCrossing, kTouching, kApart, kCoincident, kContained };

struct Scene {
    std::string name;
    Part a, b;
    Pose pa, pb;
    Contact contact;
    double distance;  // the exact distance of the boundaries (0 unless apart)
};

// Scenes of known contact over every kind of part, each under a placement
// with rotation, translation and scale.
inline std::vector<Scene> KnownScenes() {
    std::vector<Scene> out;
    const Pose turn = Pose::Make({1, 2, 3}, 0.7, {0.5, -1.25, 2}, 1.5);
    const auto moved = [&turn](const V3& shift) {
        // turn after a shift of the second part in the first part's frame.
        Pose p = turn;
        p.t = turn(shift);
        return p;
    };
    out.push_back({"boxes apart", Box(1, 1, 1), Box(0.5, 0.5, 0.5), turn, moved({2.25, 0, 0}),
                   Contact::kApart, 1.5 * 0.75});
    out.push_back({"boxes crossing", Box(1, 1, 1), Box(0.5, 0.5, 0.5), turn, moved({1.2, 0.3, 0}),
                   Contact::kCrossing, 0});
    out.push_back({"boxes face to face", Box(1, 1, 1), Box(0.5, 0.5, 0.5), turn,
                   moved({0, 0, 1.5}), Contact::kCoincident, 0});
    out.push_back({"box inside box", Box(1, 1, 1), Box(0.25, 0.25, 0.25), turn,
                   moved({0.1, 0.2, -0.1}), Contact::kContained, 0.55 * 1.5});
    out.push_back({"sphere on box", Box(1, 1, 1), WholeSphere(0.5), turn, moved({0.2, 0.1, 1.5}),
                   Contact::kTouching, 0});
    out.push_back({"sphere above box", Box(1, 1, 1), WholeSphere(0.5), turn,
                   moved({0.2, 0.1, 1.75}), Contact::kApart, 0.25 * 1.5});
    out.push_back({"cylinder in its bore", PlateWithHole(2, 0.5, -0.5, 0.5),
                   CappedCylinder(0.5, -1, 1), turn, turn, Contact::kCoincident, 0});
    out.push_back({"cylinder through a wider bore", PlateWithHole(2, 0.75, -0.5, 0.5),
                   CappedCylinder(0.5, -1, 1), turn, turn, Contact::kApart, 0.25 * 1.5});
    out.push_back({"torus around a cylinder", TorusRing(2, 0.5), CappedCylinder(1, -1, 1), turn,
                   turn, Contact::kApart, 0.5 * 1.5});
    out.push_back({"cone through a torus", TorusRing(2, 0.5), ConeFrustum(1, 2, -1, 1), turn, turn,
                   Contact::kCrossing, 0});
    return out;
}


// ------------------------------------------------------- a placed pair

// An engine with the host installed and two parts placed as instances 0
// and 1, ready for a computation; the parts must outlive it.
struct PlacedPair {
    Vexil_Engine* engine = vexilCreateEngine();
    std::unique_ptr<SetHandles> a, b;
    int ids[2] = {0, 1};

    PlacedPair(Part& partA, const Pose& poseA, Part& partB, const Pose& poseB, bool touching,
               bool parallel) {
        Install(engine);
        engine->setReportTouching(touching);
        engine->setParallelMidphase(parallel);
        if (parallel) engine->setCallbacksThreadSafe(true);
        a = CreateSet(engine, partA);
        b = CreateSet(engine, partB);
        Vexil_Instance* x = nullptr;
        const auto ma = poseA.Matrix(), mb = poseB.Matrix();
        engine->createInstance(&ids[0], a->set, &x, ma.data());
        engine->createInstance(&ids[1], b->set, &x, mb.data());
    }
    ~PlacedPair() { vexilDeleteEngine(engine); }
    PlacedPair(const PlacedPair&) = delete;
    PlacedPair& operator=(const PlacedPair&) = delete;
};

// A solid cap of the sphere of radius r about the origin: the sphere above
// latitude lat0 closed by the disc in its rim's plane.
inline Part Dome(double r, double lat0) {
    Part part = SphereZone(r, lat0, kPi / 2);
    part.name = "dome";
    const int rim = part.faces[0].sides[0].pieces[0].first;
    part.faces.push_back(Disc(r * std::sin(lat0), 0, r * std::cos(lat0), -1, {}, {rim, true}, r));
    part.closed = true;
    Finish(part);
    return part;
}

// A round block of radius outer from z = bottom up to the rim's plane, with
// the sphere of radius r about the origin below latitude lat1 dented into
// its top: the dent is a sphere face of sense 2, a ball of radius r sits in
// it. The bottom disc comes first, so the part's first reference point
// stays off the dent.
inline Part Seat(double r, double lat1, double outer, double bottom) {
    Part part;
    part.name = "seat";
    const double h = r * std::sin(lat1), rimRadius = r * std::cos(lat1);
    const int rim = AddEdge(part, CircleEdge({0, 0, h}, {0, 0, 1}, {1, 0, 0}, rimRadius));
    const int top = AddEdge(part, CircleEdge({0, 0, h}, {0, 0, 1}, {1, 0, 0}, outer));
    const int low = AddEdge(part, CircleEdge({0, 0, bottom}, {0, 0, 1}, {1, 0, 0}, outer));
    part.faces.push_back(Disc(bottom, 0, outer, -1, {}, {low, true}, outer));
    Surface wallSurface;
    wallSurface.code = kCylinder;
    wallSurface.q = {0, 0, 1};
    wallSurface.a = outer;
    Face wall = RevolvedPatch(
        wallSurface, [outer](double v) { return std::array<double, 2>{outer, v}; }, bottom, h,
        kTwoPi, outer);
    wall.sides[0] = {low, true};
    wall.sides[2] = {top, true};
    part.faces.push_back(wall);
    part.faces.push_back(Disc(h, rimRadius, outer, 1, {rim, true}, {top, true}, outer));
    Surface sphere;
    sphere.code = kSphere;
    sphere.a = r;
    Face dent = RevolvedPatch(
        sphere, [r](double v) { return std::array<double, 2>{r * std::cos(v), r * std::sin(v)}; },
        -kPi / 2, lat1, kTwoPi, outer);
    dent.rv = r;
    dent.spanV = lat1 + kPi / 2;
    dent.sense = 2;
    dent.sides[2] = {rim, true};
    part.faces.push_back(dent);
    Finish(part);
    return part;
}

}  // namespace analytic
