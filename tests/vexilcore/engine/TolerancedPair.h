#pragma once
// Two parts of the analytic host placed as two instances of one engine of a
// given tolerance, asked for collision (touching counted or not) and for
// their distance through the engine's interface.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AnalyticParts.h"
#include "engine/Vexil_Instance.h"

namespace analytictest {

// The parts must outlive the pair.
struct TolerancedPair {
    TolerancedPair(analytic::Part& a, const analytic::Pose& pa, analytic::Part& b,
                   const analytic::Pose& pb, double tolerance) {
        analytic::Install(engine);
        engine->setTolerance(tolerance);
        sa = analytic::CreateSet(engine, a);
        sb = analytic::CreateSet(engine, b);
        const auto ma = pa.Matrix(), mb = pb.Matrix();
        engine->createInstance(&ids[0], sa->set, &xa, ma.data());
        engine->createInstance(&ids[1], sb->set, &xb, mb.data());
    }
    ~TolerancedPair() { vexilDeleteEngine(engine); }
    TolerancedPair(const TolerancedPair&) = delete;
    TolerancedPair& operator=(const TolerancedPair&) = delete;

    bool Collides(bool touching) {
        engine->clearResults();
        engine->setReportTouching(touching);
        bool colliding = false;
        engine->ComputeCollision(CollisionInstancePairs, &colliding);
        return colliding;
    }
    // The distance; 0 for instances found in contact, -1 when none was found.
    double Distance() {
        double d = -1.0, p[3], q[3];
        const int status = engine->computeDistance(xa, xb, 0.0, &d, p, q);
        if (status == DistanceColliding) return 0.0;
        return status == DistanceFound ? d : -1.0;
    }

    Vexil_Engine* engine = vexilCreateEngine();
    std::unique_ptr<analytic::SetHandles> sa, sb;
    int ids[2] = {0, 1};
    Vexil_Instance* xa = nullptr;
    Vexil_Instance* xb = nullptr;
};

// The tolerance of the tables' constructions at unit size.
constexpr double kUnitTolerance = 1e-9;

// A construction at unit size for a signed separation (> 0 apart, < 0
// crossing, 0 touching), as tables of close-range cases build them.
struct Built {
    analytic::Part a, b;
    analytic::Pose local;  // of b in a's frame
};

// A case of such a table: its row (a name and a construction), the
// separation in tolerances, the scale and the offset.
template <class Row>
struct SeparationCase {
    const Row* row;
    double multiple;  // of the tolerance; > 0 apart, < 0 crossing, 0 touching
    double scale;
    double offset;
};

// Every row of a table at each separation (in tolerances), at scales 1e-3,
// 1 and 1e4, at the origin and 1e6 sizes from it.
template <class Row, size_t N>
std::vector<SeparationCase<Row>> TableCases(const Row (&rows)[N],
                                            std::initializer_list<double> multiples) {
    std::vector<SeparationCase<Row>> out;
    for (const Row& row : rows)
        for (double scale : {1e-3, 1.0, 1e4})
            for (double offset : {0.0, 1e6})
                for (double m : multiples) out.push_back({&row, m, scale, offset});
    return out;
}

// The usual separations: a touch, gaps of 3, 10 and 1000 tolerances and
// crossings 3 to 1000 tolerances deep.
template <class Row, size_t N>
std::vector<SeparationCase<Row>> TableCases(const Row (&rows)[N]) {
    return TableCases(rows, {0.0, 3.0, 10.0, 1000.0, -3.0, -10.0, -100.0, -1000.0});
}

// A pose from the columns of its rotation and its translation.
inline analytic::Pose FromColumns(const analytic::V3& e1, const analytic::V3& e2,
                                  const analytic::V3& e3, const analytic::V3& t) {
    analytic::Pose p;
    for (int i = 0; i < 3; ++i) {
        p.R[3 * i + 0] = e1[size_t(i)];
        p.R[3 * i + 1] = e2[size_t(i)];
        p.R[3 * i + 2] = e3[size_t(i)];
    }
    p.t = t;
    return p;
}

// The pose taking the orthogonal unit pair (n0, t0) at p0 onto (n1, t1) at p1.
inline analytic::Pose Onto(const analytic::V3& p0, const analytic::V3& n0, const analytic::V3& t0,
                           const analytic::V3& p1, const analytic::V3& n1, const analytic::V3& t1) {
    using namespace analytic;
    const V3 b0 = Cross(n0, t0), b1 = Cross(n1, t1);
    Pose p;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            p.R[3 * i + j] = n1[size_t(i)] * n0[size_t(j)] + t1[size_t(i)] * t0[size_t(j)] +
                             b1[size_t(i)] * b0[size_t(j)];
    p.t = p1 - p(p0);
    return p;
}

// A point of a part's surface and its outward normal there.
struct Site {
    analytic::V3 point, normal;
};

// The partner's site put at the other part's site moved s along its
// normal, the partner's normal turned onto the opposite one, and the
// partner spun about it by spin: the tangent plane there separates them.
inline analytic::Pose Facing(const Site& partner, const Site& at, double s, double spin) {
    using namespace analytic;
    const V3 to = -1.0 * at.normal;
    const V3 from = partner.normal;
    V3 axis = Cross(from, to);
    const double c = Dot(from, to);
    double angle = std::acos(std::fmax(-1.0, std::fmin(1.0, c)));
    if (Dot(axis, axis) < 1e-24) {
        // Parallel or opposite: any axis across from.
        axis = std::fabs(from[0]) < 0.9 ? Cross(from, V3{1, 0, 0}) : Cross(from, V3{0, 1, 0});
        if (c > 0) angle = 0.0;
    }
    const Pose align = Pose::Make(axis, angle, {0, 0, 0});
    Pose p = Pose::Make(to, spin, {0, 0, 0}).After(align);
    p.t = at.point + s * at.normal - p(partner.point);
    return p;
}

// The construction under one rigid motion at the scale, moved offset sizes
// from the origin.
struct Placement {
    analytic::Pose a, b;
};
inline Placement PlaceScaled(const analytic::Pose& local, double scale, double offset) {
    using namespace analytic;
    Pose pa = Pose::Make({1, 2, 3}, 0.7, {0.5 * scale, -1.25 * scale, 2 * scale}, scale);
    pa.t = pa.t + scale * V3{offset, -0.5 * offset, 0.25 * offset};
    return {pa, pa.After(local)};
}

// A test name from the row, the separation's kind and size, the scale and
// the offset.
inline std::string CaseName(const char* row, const char* kind, double size, double scale,
                            double offset) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "%s_%s%g_scale%g_offset%g", row, kind, size, scale, offset);
    std::string s = buf;
    for (char& ch : s)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return s;
}
inline const char* SeparationKind(double multiple) {
    return multiple > 0 ? "gap" : multiple < 0 ? "depth" : "touch";
}
template <class Row>
std::string SeparationName(const ::testing::TestParamInfo<SeparationCase<Row>>& info) {
    const SeparationCase<Row>& c = info.param;
    return CaseName(c.row->name, SeparationKind(c.multiple), std::fabs(c.multiple), c.scale,
                    c.offset);
}

// The spacing of doubles at the largest coordinate of t.
inline double Spacing(const analytic::V3& t) {
    const double m = std::max({std::fabs(t[0]), std::fabs(t[1]), std::fabs(t[2])});
    return std::nextafter(m, HUGE_VAL) - m;
}

// A case's construction built for its separation, scaled and placed, as
// the pair of one engine of the case's tolerance.
struct ScaledCase {
    template <class Row>
    explicit ScaledCase(const SeparationCase<Row>& c)
        : tolerance(kUnitTolerance * c.scale),
          built(c.row->make(c.multiple * kUnitTolerance)),
          at(PlaceScaled(built.local, c.scale, c.offset)),
          pair(built.a, at.a, built.b, at.b, tolerance) {}
    double tolerance;
    Built built;
    Placement at;
    TolerancedPair pair;
};

// What a pair built multiple tolerances apart must answer in both touching
// modes: a gap never collides, a crossing always does, touching only when
// reported.
inline void ExpectCollisions(TolerancedPair& pair, double multiple) {
    EXPECT_EQ(pair.Collides(false), multiple < 0);
    EXPECT_EQ(pair.Collides(true), multiple <= 0);
}

// And its distance: 0 for a crossing, within the tolerance for a touch, and
// for a gap within one tolerance of the truth and not below it (beyond the
// float answer's rounding, 2^-23 of it, a thousandth of the tolerance and,
// far out, the spacing of the placements' coordinates, to which the host's
// own placements are rounded).
inline void ExpectSeparation(TolerancedPair& pair, double multiple, double tolerance,
                             const Placement& at) {
    ExpectCollisions(pair, multiple);
    const double d = pair.Distance();
    if (multiple < 0) {
        // Crossing parts are in contact, not "nothing found".
        EXPECT_EQ(d, 0.0);
        return;
    }
    if (multiple == 0) {
        EXPECT_GE(d, 0.0);
        EXPECT_LE(d, tolerance);
        return;
    }
    const double truth = multiple * tolerance;
    EXPECT_NEAR(d, truth, tolerance);
    const double spacing = 2.0 * (Spacing(at.a.t) + Spacing(at.b.t));
    EXPECT_GE(d, truth * (1 - 0x1p-23) - 1e-3 * tolerance - spacing);
}

}  // namespace analytictest
