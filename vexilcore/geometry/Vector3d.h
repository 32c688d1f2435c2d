#pragma once
// Points and vectors of the kernel: double 3D and 2D, and the float vector of
// the engine's compact boxes and meshes, with the small vector algebra.
#include <cmath>

struct Vector3d {
    double x = 0.0, y = 0.0, z = 0.0;
};
// Points and vectors share one layout and combine freely.
using Point3d = Vector3d;

// A 2D point, also used as a 2D vector (parameter planes).
struct Point2d {
    double x = 0.0, y = 0.0;
};

struct Vector3f {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

inline double Abs(double v) { return std::fabs(v); }

inline double Length(const Vector3d& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

inline double Dot(const Vector3d& a, const Vector3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Scales to unit length and returns the former length; a vector of length
// 1e-9 or less becomes zero and 0 is returned.
double Normalize(Vector3d& v);
double Normalize2d(Point2d& v);
// Float twin with threshold 1e-6; the root is taken in double.
float Normalize3f(Vector3f& v);

Vector3d& Cross(const Vector3d& a, const Vector3d& b, Vector3d& out);
// a x b normalised: (nearly) parallel inputs give the zero vector.
Vector3d& UnitCross(const Vector3d& a, const Vector3d& b, Vector3d& out);
Vector3d& Negate(const Vector3d& v, Vector3d& out);
Vector3d& Scale(double s, const Vector3d& v, Vector3d& out);
Vector3d& Scale(const Vector3d& v, double s, Vector3d& out);
Vector3d& Add(const Vector3d& a, const Vector3d& b, Vector3d& out);
Vector3d& Subtract(const Vector3d& a, const Vector3d& b, Vector3d& out);
double DistanceSquared(const Point3d& a, const Point3d& b);

// Unsigned angle in [0, pi]; the inputs need not be unit.
double AngleBetween(const Vector3d& a, const Vector3d& b);
// Angle from a to b in [0, 2 pi), counted positive about axis.
double SignedAngleAbout(const Vector3d& a, const Vector3d& b, const Vector3d& axis);
// Parallel or opposite; a zero vector is parallel to nothing.
bool AreParallel(const Vector3d& a, const Vector3d& b);
bool AreParallel2d(const Point2d& a, const Point2d& b);
bool IsNonZero(const Vector3d& v);

// Completes the unit vector n to a right-handed orthonormal frame (u, v, n).
void PerpendicularFrame(const Vector3d& n, Vector3d& u, Vector3d& v);

// Nine doubles, row-major. byColumns puts a, b, c into the columns.
double* MatrixFromAxes(double out[9], const Vector3d& a, const Vector3d& b, const Vector3d& c,
                       bool byColumns);
