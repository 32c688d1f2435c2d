/*
 * Checks the map p -> R (s p) + t in double and float, along with its inverse and its composition.
 * Hand cases pin down small values, and a seeded random sweep sends points forward and back
 * through a transform and its inverse. In Compose and Product the argument acts first and the
 * object it is called on acts second. Translations near zero follow their own rule when points are
 * mapped and when the transform is inverted, so several cases sit on either side of that limit.
 * The float form is held to the double one with wider bounds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "geometry/Globals.h"
#include "geometry/Transform3d.h"

namespace {

const double kRotZ90[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};

// Rotation from a unit axis and angle (Rodrigues), built independently.
void AxisAngle(Vector3d axis, double angle, double R[9]) {
    Normalize(axis);
    const double c = std::cos(angle), s = std::sin(angle), k = 1 - c;
    const double x = axis.x, y = axis.y, z = axis.z;
    // Stored row by row. For the z axis and a quarter turn, c is 0 and s and k are 1, which gives
    // the rows 0 -1 0, 1 0 0 and 0 0 1, the same as kRotZ90.
    const double m[9] = {c + x * x * k,     x * y * k - z * s, x * z * k + y * s,
                         y * x * k + z * s, c + y * y * k,     y * z * k - x * s,
                         z * x * k - y * s, z * y * k + x * s, c + z * z * k};
    for (int i = 0; i < 9; ++i) R[i] = m[i];
}

TEST(Transform3d, TranslationShortcut) {
    Transform3d t;
    // 5e-10 is below the 1e-9 limit and is dropped. A double near 1 can resolve a step that small,
    // so the exact comparison with 1.0 would fail if it were added.
    t.SetTranslation(Vector3d{5e-10, 0, 0});
    Point3d out;
    t.ApplyToPoint(out, Point3d{1, 2, 3});
    EXPECT_EQ(out.x, 1.0);
    t.SetTranslation(Vector3d{2e-9, 0, 0});
    t.ApplyToPoint(out, Point3d{1, 2, 3});
    EXPECT_EQ(out.x, 1.0 + 2e-9);

    // The float twin always adds its translation; the double form drops one
    // within 1e-9 of zero.
    Transform3d d;
    d.SetTranslation(Vector3d{5e-10, 0, 0});
    Transform3f f;
    f.SetFrom(d);
    Vector3f pf;
    // The point is the origin on purpose: a float near 1 resolves only about 1e-7, so adding 5e-10
    // there would vanish and prove nothing.
    f.ApplyToPoint(pf, Vector3f{0, 0, 0});
    EXPECT_EQ(pf.x, 5e-10f);
    Point3d pd;
    d.ApplyToPoint(pd, Point3d{0, 0, 0});
    EXPECT_EQ(pd.x, 0.0);
}

TEST(Transform3d, InvertCases) {
    Transform3d id;
    id.Invert();
    EXPECT_TRUE(id.RotationIsIdentity());
    EXPECT_EQ(id.s, 1.0);

    Transform3d scale;
    scale.s = 2.0;
    scale.Invert();
    EXPECT_EQ(scale.s, 0.5);
    EXPECT_TRUE(scale.RotationIsIdentity());
    EXPECT_EQ(scale.t.x, 0.0);

    Transform3d r;
    // The inverse takes the transposed rotation and -(1/s) R^T t. R^T turns (1, 0, 0) into (0, -1,
    // 0), and the sign flip makes the new translation (0, 1, 0).
    r.Set(kRotZ90, Vector3d{1, 0, 0}, 1.0);
    Transform3d inv = r;
    inv.Invert();
    EXPECT_EQ(inv.R[1], 1.0);
    EXPECT_EQ(inv.R[3], -1.0);
    EXPECT_NEAR(inv.t.x, 0.0, 1e-15);
    EXPECT_NEAR(inv.t.y, 1.0, 1e-15);
}

TEST(Transform3d, ComposeOrder) {
    Transform3d a;
    a.SetTranslation(Vector3d{1, 2, 3});
    Transform3d b;
    b.SetTranslation(Vector3d{1, 0, 0});
    b.s = 2.0;
    // a after b: b's translation passes through a's unit scale and identity rotation and is added
    // to a's, (1, 0, 0) + (1, 2, 3) = (2, 2, 3).
    a.Compose(b);
    EXPECT_EQ(a.s, 2.0);
    EXPECT_EQ(a.t.x, 2.0);
    EXPECT_EQ(a.t.y, 2.0);
    EXPECT_EQ(a.t.z, 3.0);

    // this after other: rotate first, then translate, against hand values.
    Transform3d rot, move, out;
    rot.SetRotation(kRotZ90);
    move.SetTranslation(Vector3d{0, 0, 5});
    move.Product(out, rot);
    Point3d p;
    out.ApplyToPoint(p, Point3d{1, 0, 0});
    EXPECT_NEAR(p.x, 0.0, 1e-15);
    EXPECT_NEAR(p.y, 1.0, 1e-15);
    EXPECT_NEAR(p.z, 5.0, 1e-15);
    rot.Product(out, move);
    out.ApplyToPoint(p, Point3d{1, 0, 0});
    EXPECT_NEAR(p.x, 0.0, 1e-15);
    EXPECT_NEAR(p.y, 1.0, 1e-15);
    EXPECT_NEAR(p.z, 5.0, 1e-15);
    // The shift along z lies on the rotation axis, so both orders above give (0, 1, 5). A shift
    // along x tells them apart: the origin moves to (1, 0, 0) and then turns to (0, 1, 0), while
    // the other order would end at (1, 0, 0).
    move.SetTranslation(Vector3d{1, 0, 0});
    rot.Product(out, move);
    out.ApplyToPoint(p, Point3d{0, 0, 0});
    EXPECT_NEAR(p.x, 0.0, 1e-15);
    EXPECT_NEAR(p.y, 1.0, 1e-15);
}

TEST(Transform3d, RoundTripsWithRotationTranslationAndScale) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-3, 3);
    for (int i = 0; i < 200; ++i) {
        double R[9];
        AxisAngle(Vector3d{u(rng), u(rng), u(rng)}, u(rng), R);
        Transform3d t;
        // Every third transform has unit scale; the others lie between 0.5 and 3.5. Staying clear
        // of zero keeps the inverse defined and its rounding within the bounds below.
        t.Set(R, Vector3d{u(rng), u(rng), u(rng)}, i % 3 == 0 ? 1.0 : 0.5 + std::fabs(u(rng)));
        Transform3d inv = t;
        inv.Invert();
        const Point3d p{u(rng), u(rng), u(rng)};
        Point3d q, back;
        t.ApplyToPoint(q, p);
        // Forward map against R (s p) + t written out by hand.
        const double sx = t.s * p.x, sy = t.s * p.y, sz = t.s * p.z;
        EXPECT_NEAR(q.x, R[0] * sx + R[1] * sy + R[2] * sz + t.t.x, 1e-12);
        EXPECT_NEAR(q.z, R[6] * sx + R[7] * sy + R[8] * sz + t.t.z, 1e-12);
        inv.ApplyToPoint(back, q);
        EXPECT_NEAR(back.x, p.x, 1e-11);
        EXPECT_NEAR(back.y, p.y, 1e-11);
        EXPECT_NEAR(back.z, p.z, 1e-11);
        Transform3d both;
        inv.Product(both, t);
        both.ApplyToPoint(back, p);
        EXPECT_NEAR(back.x, p.x, 1e-11);
        EXPECT_NEAR(back.y, p.y, 1e-11);

        Transform3f tf, invf;
        tf.SetFrom(t);
        invf = tf;
        invf.Invert();
        Vector3f pf{static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
        Vector3f qf, bf;
        tf.ApplyToPoint(qf, pf);
        invf.ApplyToPoint(bf, qf);
        EXPECT_NEAR(bf.x, pf.x, 2e-4);
        EXPECT_NEAR(bf.y, pf.y, 2e-4);
    }
}

TEST(Transform3d, InPlaceApplyAndWorldToFrame) {
    Transform3d t;
    t.Set(kRotZ90, Vector3d{1, 1, 1}, 2.0);
    Point3d p{1, 0, 0};
    // Input and output are the same object. (1, 0, 0) scales to (2, 0, 0), turns to (0, 2, 0) and
    // shifts to (1, 3, 1).
    t.ApplyToPoint(p, p);
    EXPECT_NEAR(p.x, 1.0, 1e-15);
    EXPECT_NEAR(p.y, 3.0, 1e-15);

    Transform3d w;
    w.SetWorldToFrame(Point3d{1, 1, 1}, UnitX, UnitZ);
    Point3d out;
    w.ApplyToPoint(out, Point3d{1, 1, 1});
    EXPECT_EQ(out.x, 0.0);
    EXPECT_EQ(out.y, 0.0);
    EXPECT_EQ(out.z, 0.0);
    w.ApplyToPoint(out, Point3d{2, 1, 1});
    EXPECT_EQ(out.x, 1.0);
    EXPECT_EQ(out.y, 0.0);
    w.ApplyToPoint(out, Point3d{1, 2, 1});  // y axis is w x d = +y
    EXPECT_EQ(out.y, 1.0);
}

// A translation that counts as zero is left as it is by the inverse (it is
// ignored when points are mapped); the float form's threshold is 1e-6.
TEST(Transform3d, InvertKeepsATranslationThatCountsAsZero) {
    Transform3d d;
    // Were this translation inverted like a larger one, it would become (0, 2.5e-10, 0), so the
    // exact checks on both x and y show that it was left alone.
    d.Set(kRotZ90, Vector3d{5e-10, 0, 0}, 2.0);
    d.Invert();
    EXPECT_EQ(d.t.x, 5e-10);
    EXPECT_EQ(d.t.y, 0.0);
    EXPECT_EQ(d.s, 0.5);
    EXPECT_EQ(d.R[1], 1.0);  // transposed

    d.Set(IdentityMatrix3d, Vector3d{2e-9, 0, 0}, 2.0);
    d.Invert();
    EXPECT_EQ(d.t.x, -1e-9);  // -(1/s) t

    Transform3f f;
    f.t = {5e-7f, 0, 0};
    f.s = 2.0f;
    f.Invert();
    EXPECT_EQ(f.t.x, 5e-7f);
    EXPECT_EQ(f.s, 0.5f);
    f.t = {2e-6f, 0, 0};
    // Set again because the Invert above left s at 0.5. With 2, the translation becomes -(1/2)
    // 2e-6 = -1e-6.
    f.s = 2.0f;
    f.Invert();
    EXPECT_EQ(f.t.x, -1e-6f);
}

TEST(Transform3f, ComposeMatchesTheDoubleForm) {
    // Hand case: translation (1, 2, 3) after scale 2 with translation (1, 0, 0).
    Transform3f a, b;
    a.t = {1, 2, 3};
    b.t = {1, 0, 0};
    b.s = 2.0f;
    a.Compose(b);
    EXPECT_EQ(a.s, 2.0f);
    EXPECT_EQ(a.t.x, 2.0f);
    EXPECT_EQ(a.t.y, 2.0f);
    EXPECT_EQ(a.t.z, 3.0f);

    // Rotation after rotation with translations: the float twin follows the
    // double map point by point.
    double R1[9], R2[9];
    // Rotations about two different axes do not commute, so composing in the wrong order would
    // miss the point computed below, where d2 is applied first and d1 second.
    AxisAngle(Vector3d{1, 2, 3}, 0.7, R1);
    AxisAngle(Vector3d{-1, 0, 2}, -1.3, R2);
    Transform3d d1, d2;
    d1.Set(R1, Vector3d{1, -2, 0.5}, 1.5);
    d2.Set(R2, Vector3d{0.25, 3, -1}, 0.75);
    Transform3f f1, f2;
    f1.SetFrom(d1);
    f2.SetFrom(d2);
    f1.Compose(f2);
    const Point3d p{0.3, -0.8, 1.9};
    Point3d mid, want;
    d2.ApplyToPoint(mid, p);
    d1.ApplyToPoint(want, mid);
    Vector3f got;
    f1.ApplyToPoint(got, Vector3f{0.3f, -0.8f, 1.9f});
    EXPECT_NEAR(got.x, want.x, 1e-5);
    EXPECT_NEAR(got.y, want.y, 1e-5);
    EXPECT_NEAR(got.z, want.z, 1e-5);
    Vector3f v;
    f1.ApplyToVector(v, Vector3f{1, 0, 0});
    Vector3d vm, vw;
    d2.ApplyToVector(vm, UnitX);
    d1.ApplyToVector(vw, vm);
    EXPECT_NEAR(v.y, vw.y, 1e-5);
}

}  // namespace
