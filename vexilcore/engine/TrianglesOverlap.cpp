#include "engine/TrianglesOverlap.h"

#include <cmath>
#include <utility>

namespace {
// Determinants within this band are zero.
constexpr double kOrientBand = 1e-10;
// Below this (rounded to float) a difference vector cannot be normalised.
constexpr double kShortVector = 1e-10;
// Triangles whose corner triple product is this small are tested with unit
// difference vectors.
constexpr double kFlatTriple = 1e-8;

double Triple(const Vector3d& a, const Vector3d& b, const Vector3d& c) {
    Vector3d axb;
    return Dot(Cross(a, b, axb), c);
}

bool ScaleToUnit(Vector3d& v) {
    const float length = static_cast<float>(Length(v));
    if (static_cast<double>(length) < kShortVector) return false;
    const float inverse = 1.0f / length;
    Scale(static_cast<double>(inverse), v, v);
    return true;
}

struct Orientation {
    bool nonNegative = false;
    bool zero = false;
};

// The classes of x, y, z against plane (a, b, c); returns the index of the
// vertex alone on its side, or -1 when the triangle does not cross.
int OddVertex(const Point3d& a, const Point3d& b, const Point3d& c, const Point3d* v[3],
              bool normalise, Orientation& odd) {
    Orientation o[3];
    int zeros = 0;
    for (int i = 0; i < 3; ++i) {
        o[i].nonNegative = Orient3d(a, b, c, *v[i], o[i].zero, normalise);
        zeros += o[i].zero ? 1 : 0;
    }
    if (zeros >= 2) return -1;
    if (o[0].nonNegative == o[1].nonNegative && o[1].nonNegative == o[2].nonNegative) return -1;
    const int k = o[1].nonNegative == o[2].nonNegative ? 0 : (o[0].nonNegative == o[2].nonNegative ? 1 : 2);
    if (o[k].zero) return -1;
    odd = o[k];
    return k;
}
}  // namespace

bool Orient3d(const Point3d& a, const Point3d& b, const Point3d& c, const Point3d& d, bool& zero,
              bool normalise) {
    Vector3d u, v, w;
    Subtract(a, d, u);
    Subtract(b, d, v);
    Subtract(c, d, w);
    zero = false;
    if (normalise && !(ScaleToUnit(u) && ScaleToUnit(v) && ScaleToUnit(w))) {
        zero = true;
        return true;
    }
    const double det = Triple(u, v, w);
    if (det > -kOrientBand && det <= kOrientBand) {
        zero = true;
        return true;
    }
    return det > kOrientBand;
}

bool TrianglesOverlap(Point3d& p1, Point3d& q1, Point3d& r1, Point3d& p2, Point3d& q2,
                      Point3d& r2) {
    const bool normalise =
        std::fabs(Triple(p1, q1, r1)) < kFlatTriple || std::fabs(Triple(p2, q2, r2)) < kFlatTriple;

    Point3d* second[3] = {&p2, &q2, &r2};
    const Point3d* secondView[3] = {&p2, &q2, &r2};
    Orientation s;
    const int k2 = OddVertex(p1, q1, r1, secondView, normalise, s);
    if (k2 < 0) return false;
    if (k2 > 0) std::swap(p2, *second[k2]);

    Point3d* first[3] = {&p1, &q1, &r1};
    const Point3d* firstView[3] = {&p1, &q1, &r1};
    Orientation t;
    const int k1 = OddVertex(p2, q2, r2, firstView, normalise, t);
    if (k1 < 0) return false;
    const bool exchanged = k1 > 0;
    if (exchanged) std::swap(p1, *first[k1]);

    if (s.nonNegative == exchanged) std::swap(q1, r1);
    if (!t.nonNegative) std::swap(q2, r2);

    bool zero;
    return !Orient3d(p1, q1, p2, q2, zero, normalise) && !Orient3d(p1, r1, r2, p2, zero, normalise);
}
