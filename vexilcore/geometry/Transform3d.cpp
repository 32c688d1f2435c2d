/*
 * Builds, composes, inverts and applies placements made of a rotation, a uniform scale and a
 * translation, in double and in float. The templates in the unnamed namespace hold the arithmetic
 * once, and the members of both structs call them with their own threshold or identity matrix.
 * Rotation and scale are tested for identity by exact comparison, so a matrix one rounding away
 * takes the full path. Inversion transposes R, which is right only while R is orthonormal; the
 * setters store what they get without checking it.
 */
#include "geometry/Transform3d.h"

#include "geometry/Globals.h"
#include "geometry/Line3d.h"

namespace {
// A translation whose components are all this small is not applied.
constexpr double kZeroTranslation = 1e-9;
// Serves the float inversion alone; the float ApplyToPoint adds its translation whatever its size.
constexpr float kZeroTranslation3f = 1e-6f;

template <typename T, typename M>
bool MatrixIsIdentity(const T (&r)[9], const M (&identity)[9]) {
    for (int i = 0; i < 9; ++i) {
        // Written as a negated equality so that a NaN entry counts as not identity.
        if (!(r[i] == identity[i])) return false;
    }
    return true;
}

template <typename T>
void Transpose(T (&r)[9]) {
    // Swaps the three pairs across the diagonal; for a rotation the result is its inverse.
    T tmp = r[1]; r[1] = r[3]; r[3] = tmp;
    tmp = r[2]; r[2] = r[6]; r[6] = tmp;
    tmp = r[5]; r[5] = r[7]; r[7] = tmp;
}

template <typename T>
void Multiply(const T (&a)[9], const T (&b)[9], T (&out)[9]) {
    // The product is gathered in m first because ComposeInto passes self.R both as a factor and as
    // the output.
    T m[9];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m[3 * r + c] = a[3 * r] * b[c] + a[3 * r + 1] * b[3 + c] + a[3 * r + 2] * b[6 + c];
    for (int i = 0; i < 9; ++i) out[i] = m[i];
}

template <typename T, typename V>
V Rotate(const T (&r)[9], const V& v) {
    return V{r[0] * v.x + r[1] * v.y + r[2] * v.z, r[3] * v.x + r[4] * v.y + r[5] * v.z,
             r[6] * v.x + r[7] * v.y + r[8] * v.z};
}

// Shared by both precisions: this after other.
template <typename X>
void ComposeInto(X& self, const X& other, bool selfRotId, bool otherRotId) {
    // The old scale is kept because the translation below needs it after self.s has changed: R1
    // (s1 (R2 s2 p + t2)) + t1 has the translation s1 R1 t2 + t1. With no rotation, s1 = 2, t1.x =
    // 1 and t2.x = 3 give 1 + 2 * 3 = 7.
    const auto s1 = self.s;
    self.s = s1 * other.s;
    if (selfRotId) {
        for (int i = 0; i < 9; ++i) self.R[i] = other.R[i];
        self.t.x = self.t.x + s1 * other.t.x;
        self.t.y = self.t.y + s1 * other.t.y;
        self.t.z = self.t.z + s1 * other.t.z;
        return;
    }
    // Must precede Multiply, which overwrites the rotation that other.t has to be turned by.
    const auto rt = Rotate(self.R, other.t);
    if (!otherRotId) Multiply(self.R, other.R, self.R);
    self.t.x = self.t.x + s1 * rt.x;
    self.t.y = self.t.y + s1 * rt.y;
    self.t.z = self.t.z + s1 * rt.z;
}

template <typename X, typename T>
void InvertInPlace(X& self, T zeroTranslation) {
    // The three flags are taken before anything changes, since the steps below alter the very
    // fields they test.
    const bool rotNonId = !self.RotationIsIdentity();
    const bool transNonZero = !(std::fabs(self.t.x) < zeroTranslation &&
                                std::fabs(self.t.y) < zeroTranslation &&
                                std::fabs(self.t.z) < zeroTranslation);
    const bool scaleNonOne = !self.ScaleIsOne();
    if (rotNonId) {
        Transpose(self.R);
    } else if (!transNonZero && !scaleNonOne) {
        return;
    }
    // The scale must not be zero, as its reciprocal is taken here.
    self.s = scaleNonOne ? T(1) / self.s : T(1);
    if (!transNonZero) return;
    // The inverse translation is -(1/s) R^T t, so R and s must already be inverted at this point.
    // With no rotation, s = 2 and t.x = 4 become 0.5 and -2: the point 1 goes to 6 and back to 3 -
    // 2 = 1.
    self.t.x = -self.t.x;
    self.t.y = -self.t.y;
    self.t.z = -self.t.z;
    if (rotNonId) self.t = Rotate(self.R, self.t);
    if (scaleNonOne) {
        self.t.x *= self.s;
        self.t.y *= self.s;
        self.t.z *= self.s;
    }
}

template <typename X, typename V>
V ScaledRotated(const X& self, const V& p) {
    V out = p;
    if (!self.ScaleIsOne()) out = V{self.s * out.x, self.s * out.y, self.s * out.z};
    if (!self.RotationIsIdentity()) out = Rotate(self.R, out);
    return out;
}
}  // namespace

const Transform3f IdentityTransform3f{};

bool Transform3d::RotationIsIdentity() const { return MatrixIsIdentity(R, IdentityMatrix3d); }

Transform3d& Transform3d::SetIdentity() {
    for (int i = 0; i < 9; ++i) R[i] = IdentityMatrix3d[i];
    t = ZeroVector;
    s = 1.0;
    return *this;
}

Transform3d& Transform3d::Set(const double rotation[9], const Vector3d& translation,
                              double scale) {
    for (int i = 0; i < 9; ++i) R[i] = rotation[i];
    t = translation;
    s = scale;
    return *this;
}

Transform3d& Transform3d::SetTranslation(const Vector3d& translation) {
    // Clears t as well, so translation must not refer to this object's own t.
    SetIdentity();
    t = translation;
    return *this;
}

Transform3d& Transform3d::SetRotation(const double rotation[9]) {
    // Overwrites R before the copy, so rotation must not point into this object.
    SetIdentity();
    for (int i = 0; i < 9; ++i) R[i] = rotation[i];
    return *this;
}

Transform3d& Transform3d::SetWorldToFrame(const Point3d& origin, const Vector3d& d,
                                          const Vector3d& w) {
    Vector3d y;
    // d and w must be unit and perpendicular; otherwise the rows are no rotation and Invert would
    // not undo the map.
    Cross(w, d, y);
    double rows[9];
    SetRotation(MatrixFromAxes(rows, d, y, w, false));
    Transform3d shift;
    shift.SetTranslation(Vector3d{-origin.x, -origin.y, -origin.z});
    // The shift acts first, so t becomes R (-origin) and the origin lands on zero.
    return Compose(shift);
}

Transform3d& Transform3d::SetWorldToFrame(const Line3d& axis, const Vector3d& v) {
    return SetWorldToFrame(axis.origin, axis.direction, v);
}

void Transform3d::Copy(Transform3d& destination, const Transform3d& source) {
    destination = source;
}

Transform3d& Transform3d::Invert() {
    InvertInPlace(*this, kZeroTranslation);
    return *this;
}

Transform3d& Transform3d::Compose(const Transform3d& other) {
    ComposeInto(*this, other, RotationIsIdentity(), other.RotationIsIdentity());
    return *this;
}

Transform3d& Transform3d::Product(Transform3d& out, const Transform3d& other) const {
    // out may be this object but not other, which would be overwritten before Compose reads it.
    out = *this;
    return out.Compose(other);
}

Point3d& Transform3d::ApplyToPoint(Point3d& out, const Point3d& p) const {
    // Computed in full before out is written, so out and p may be the same object.
    const Point3d q = ScaledRotated(*this, p);
    if (std::fabs(t.x) <= kZeroTranslation && std::fabs(t.y) <= kZeroTranslation &&
        std::fabs(t.z) <= kZeroTranslation) {
        out = q;
        return out;
    }
    out = Point3d{q.x + t.x, q.y + t.y, q.z + t.z};
    return out;
}

Vector3d& Transform3d::ApplyToVector(Vector3d& out, const Vector3d& v) const {
    // A direction has no position, so t is left out while the scale still changes its length.
    out = ScaledRotated(*this, v);
    return out;
}

bool Transform3f::RotationIsIdentity() const { return MatrixIsIdentity(R, IdentityMatrix3f); }

Transform3f& Transform3f::SetFrom(const Transform3d& d) {
    // Zeros and ones convert exactly, so an identity rotation in double keeps its shortcut in
    // float.
    for (int i = 0; i < 9; ++i) R[i] = static_cast<float>(d.R[i]);
    t = Vector3f{static_cast<float>(d.t.x), static_cast<float>(d.t.y), static_cast<float>(d.t.z)};
    s = static_cast<float>(d.s);
    return *this;
}

Transform3f& Transform3f::Invert() {
    InvertInPlace(*this, kZeroTranslation3f);
    return *this;
}

Transform3f& Transform3f::Compose(const Transform3f& other) {
    ComposeInto(*this, other, RotationIsIdentity(), other.RotationIsIdentity());
    return *this;
}

Vector3f& Transform3f::ApplyToPoint(Vector3f& out, const Vector3f& p) const {
    const Vector3f q = ScaledRotated(*this, p);
    out = Vector3f{q.x + t.x, q.y + t.y, q.z + t.z};
    return out;
}

Vector3f& Transform3f::ApplyToVector(Vector3f& out, const Vector3f& v) const {
    out = ScaledRotated(*this, v);
    return out;
}
