/*
 * Supplies the vector algebra of the kernel: normalising, products, angles, parallel tests and the
 * building of frames. Functions with an output parameter return it, so calls can be nested, and
 * those that compute a vector in a temporary first accept an output that is also an input. Lengths
 * at or below a small threshold are treated as zero, which the parallel tests rely on to reject
 * degenerate input.
 */
#include "geometry/Vector3d.h"
#include "geometry/Angles.h"

namespace {
// Below these lengths a vector counts as zero.
constexpr double kZeroLength = 1e-9;
constexpr double kZeroLength3f = 1e-6;
// | |a.b| - 1 | below this: parallel.
constexpr double kParallelTolerance = 1e-9;
using vexil::detail::kTwoPi;
}  // namespace

double Normalize(Vector3d& v) {
    const double len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A NaN length fails this test too, so such a vector also comes out as zero.
    if (len > kZeroLength) {
        const double inv = 1.0 / len;
        v.x *= inv;
        v.y *= inv;
        v.z *= inv;
        return len;
    }
    v = Vector3d{};
    return 0.0;
}

double Normalize2d(Point2d& v) {
    const double len = std::sqrt(v.x * v.x + v.y * v.y);
    if (len > kZeroLength) {
        const double inv = 1.0 / len;
        v.x *= inv;
        v.y *= inv;
        return len;
    }
    v = Point2d{};
    return 0.0;
}

float Normalize3f(Vector3f& v) {
    const float sum = v.x * v.x + v.y * v.y + v.z * v.z;
    const float len = static_cast<float>(std::sqrt(static_cast<double>(sum)));
    if (static_cast<double>(len) > kZeroLength3f) {
        const float inv = 1.0f / len;
        v.x *= inv;
        v.y *= inv;
        v.z *= inv;
        return len;
    }
    v = Vector3f{};
    return 0.0f;
}

Vector3d& Cross(const Vector3d& a, const Vector3d& b, Vector3d& out) {
    const Vector3d c{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    out = c;
    return out;
}

Vector3d& UnitCross(const Vector3d& a, const Vector3d& b, Vector3d& out) {
    // The zero threshold applies to |a| |b| sin of the angle, so short inputs vanish as well: two
    // perpendicular vectors of length 1e-5 have a product of length 1e-10 and give zero.
    Cross(a, b, out);
    Normalize(out);
    return out;
}

Vector3d& Negate(const Vector3d& v, Vector3d& out) {
    out = Vector3d{-v.x, -v.y, -v.z};
    return out;
}

Vector3d& Scale(double s, const Vector3d& v, Vector3d& out) {
    out = Vector3d{s * v.x, s * v.y, s * v.z};
    return out;
}

Vector3d& Scale(const Vector3d& v, double s, Vector3d& out) { return Scale(s, v, out); }

Vector3d& Add(const Vector3d& a, const Vector3d& b, Vector3d& out) {
    out = Vector3d{a.x + b.x, a.y + b.y, a.z + b.z};
    return out;
}

Vector3d& Subtract(const Vector3d& a, const Vector3d& b, Vector3d& out) {
    out = Vector3d{a.x - b.x, a.y - b.y, a.z - b.z};
    return out;
}

double DistanceSquared(const Point3d& a, const Point3d& b) {
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

double AngleBetween(const Vector3d& a, const Vector3d& b) {
    Vector3d c;
    Cross(a, b, c);
    // Both arguments carry the factor |a| |b|, which cancels in the quotient. The arctangent also
    // stays accurate near 0 and pi, where an arccosine loses digits.
    return std::atan2(Length(c), Dot(a, b));
}

double SignedAngleAbout(const Vector3d& a, const Vector3d& b, const Vector3d& axis) {
    Vector3d c;
    Cross(a, b, c);
    const double theta = std::atan2(Length(c), Dot(a, b));
    // A cross product against the axis means the turn exceeds pi. From x to -y about z, theta is
    // pi/2 and the result 3 pi/2.
    return Dot(c, axis) < 0.0 ? kTwoPi - theta : theta;
}

bool AreParallel(const Vector3d& a, const Vector3d& b) {
    Vector3d ua = a, ub = b;
    Normalize(ua);
    Normalize(ub);
    // For a small angle the cosine falls short of 1 by half its square, so the bound admits about
    // 4.5e-5 radians.
    return Abs(Abs(Dot(ua, ub)) - 1.0) < kParallelTolerance;
}

bool AreParallel2d(const Point2d& a, const Point2d& b) {
    Point2d ua = a, ub = b;
    Normalize2d(ua);
    Normalize2d(ub);
    return Abs(Abs(ua.x * ub.x + ua.y * ub.y) - 1.0) < kParallelTolerance;
}

bool IsNonZero(const Vector3d& v) {
    // Tests components, not the length that Normalize uses: three components of 0.9e-9 count as
    // zero here, though their length is about 1.56e-9.
    return Abs(v.x) > kZeroLength || Abs(v.y) > kZeroLength || Abs(v.z) > kZeroLength;
}

void PerpendicularFrame(const Vector3d& n, Vector3d& u, Vector3d& v) {
    // Dropping the smaller of x and y keeps n.x^2 + n.z^2 (or its y twin) at 1/2 or more for a
    // unit n, so the root is never near zero. For n = (0, 0, 1) this gives u = (-1, 0, 0) and v =
    // (0, -1, 0).
    if (Abs(n.x) >= Abs(n.y)) {
        const double inv = 1.0 / std::sqrt(n.x * n.x + n.z * n.z);
        u = Vector3d{-n.z * inv, 0.0, n.x * inv};
    } else {
        const double inv = 1.0 / std::sqrt(n.y * n.y + n.z * n.z);
        u = Vector3d{0.0, n.z * inv, -n.y * inv};
    }
    Cross(n, u, v);
}

double* MatrixFromAxes(double out[9], const Vector3d& a, const Vector3d& b, const Vector3d& c,
                       bool byColumns) {
    // Axes in columns take frame coordinates to the world; axes in rows take the world into the
    // frame.
    if (byColumns) {
        const double m[9] = {a.x, b.x, c.x, a.y, b.y, c.y, a.z, b.z, c.z};
        for (int i = 0; i < 9; ++i) out[i] = m[i];
    } else {
        const double m[9] = {a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z};
        for (int i = 0; i < 9; ++i) out[i] = m[i];
    }
    return out;
}
