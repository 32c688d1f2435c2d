// The unrolled strip of a cylinder of radius 2 about z: cases worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "faces/CylinderUnwrap.h"
#include "geometry/Circle3d.h"
#include "geometry/Cylinder3d.h"
#include "geometry/Ellipse3d.h"
#include "geometry/Line3d.h"
#include "geometry/Polyline2d.h"
#include "geometry/Polyline3d.h"

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kR = 2.0;

Cylinder3d Cyl(double r = kR) { return Cylinder3d(Line3d({0, 0, 0}, {0, 0, 1}), r); }

// Angle 0 on +x, the seam on -x.
Transform3d Frame(double r = kR) {
    Transform3d f;
    MakeUnwrapFrame(f, {r, 0, 5}, Cyl(r));
    return f;
}

struct Ends {
    Point2d start, end;
};
std::vector<Ends> EndsOf(const UnwrapPieces& pieces) {
    std::vector<Ends> out;
    for (const auto& p : pieces) {
        Ends e;
        p->StartPoint(e.start);
        p->EndPoint(e.end);
        out.push_back(e);
    }
    return out;
}
void ExpectEnds(const UnwrapPieces& pieces, const std::vector<Ends>& want, const char* name) {
    const auto got = EndsOf(pieces);
    ASSERT_EQ(got.size(), want.size()) << name;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].start.x, want[i].start.x, 1e-7) << name << " piece " << i;
        EXPECT_NEAR(got[i].start.y, want[i].start.y, 1e-7) << name << " piece " << i;
        EXPECT_NEAR(got[i].end.x, want[i].end.x, 1e-7) << name << " piece " << i;
        EXPECT_NEAR(got[i].end.y, want[i].end.y, 1e-7) << name << " piece " << i;
    }
}

TEST(CylinderUnwrap, FrameAndPointsAgreeWithAtan2) {
    const Transform3d f = Frame();
    EXPECT_NEAR(f.t.z, 5.0, 1e-15);  // the foot of the frame point is the origin
    for (int i = -179; i <= 179; i += 7) {
        const double a = i * kPi / 180.0;
        Point2d q;
        UnwrapPoint(q, {kR * std::cos(a), kR * std::sin(a), 1.25}, f, kR);
        EXPECT_NEAR(q.x, kR * std::atan2(std::sin(a), std::cos(a)), 1e-12) << i;
        EXPECT_NEAR(q.y, 1.25 - 5.0, 1e-12);
    }
    // A cosine within the angular tolerance of 1 snaps to the angle 0.
    Point2d q;
    UnwrapPoint(q, {kR * std::cos(1e-6), kR * std::sin(1e-6), 0}, f, kR);
    EXPECT_EQ(q.x, 0.0);
}

struct ArcCase {
    const char* name;
    double normalZ, start, end;
    std::vector<Ends> want;  // in multiples of pi r for x
};

TEST(CylinderUnwrap, CircularArcsAreCutAtTheSeam) {
    const double h = 1.5, P = kPi * kR;
    const ArcCase cases[] = {
        {"full circle", 1, 0, 2 * kPi, {{{-P, h}, {P, h}}}},
        {"full circle reversed", -1, 0, 2 * kPi, {{{P, h}, {-P, h}}}},
        {"starts on the seam", 1, kPi, kPi + 1, {{{-P, h}, {(-kPi + 1) * kR, h}}}},
        {"ends on the seam", 1, kPi / 2, kPi, {{{P / 2, h}, {P, h}}}},
        {"crosses the seam", 1, 3 * kPi / 4, 5 * kPi / 4,
         {{{0.75 * P, h}, {P, h}}, {{-P, h}, {-0.75 * P, h}}}},
        {"away from the seam", 1, 0.25, 1.0, {{{0.25 * kR, h}, {kR, h}}}},
        // Normal -z: the arc turns from +x towards -y.
        {"reversed quarter", -1, 0, kPi / 2, {{{0, h}, {-P / 2, h}}}},
    };
    for (const ArcCase& c : cases) {
        const Circle3d circle({0, 0, 5 + h}, {0, 0, c.normalZ}, {1, 0, 0}, kR);
        const CircularArc3d arc(circle, {c.start, c.end});
        UnwrapPieces out;
        UnwrapCircularArc(arc, Frame(), kR, out);
        ExpectEnds(out, c.want, c.name);
    }
}

TEST(CylinderUnwrap, SegmentsAlongGenerators) {
    const double P = kPi * kR;
    UnwrapPieces out;
    vexil::detail::UnwrapEdgeInStrip(Segment3d({0, kR, 5}, {0, kR, 8}), Frame(), kR, out);
    ExpectEnds(out, {{{P / 2, 0}, {P / 2, 3}}}, "generator at pi/2");
    // Both ends on the seam, mapped to its two images: nothing is left.
    out.clear();
    vexil::detail::UnwrapEdgeInStrip(Segment3d({-kR, 0, 5}, {-kR, -1e-15, 8}), Frame(), kR, out);
    EXPECT_TRUE(out.empty());
}

TEST(CylinderUnwrap, AnEllipticArcJumpsTheSeamWithoutDoublingASample) {
    // The section by the plane of normal (sin f, 0, cos f): the point at
    // parameter t has angle t and height -r tan f cos t.
    const double f = 0.4, s = std::sin(f), c = std::cos(f);
    const Ellipse3d e({0, 0, 5}, {s, 0, c}, {c, 0, -s}, kR / c, kR);
    const EllipticArc3d arc(e, {kPi / 2, 3 * kPi / 2});
    UnwrapPieces out;
    UnwrapSampledEdge(arc, Frame(), kR, out);
    ASSERT_EQ(out.size(), 2u);
    const double seamHeight = kR * std::tan(f);
    ExpectEnds(out, {{{kPi / 2 * kR, 0}, {kPi * kR, seamHeight}},
                     {{-kPi * kR, seamHeight}, {-kPi / 2 * kR, 0}}},
               "elliptic arc");
    // Samples 0..16 before the seam, the seam's image and 17..32 after it.
    for (const auto& p : out) {
        ASSERT_EQ(p->GetKind(), CurvePolyline);
        EXPECT_EQ(static_cast<Polyline2d&>(*p).points.size(), 17u);
    }
    const auto& second = static_cast<Polyline2d&>(*out[1]).points;
    const double t17 = kPi / 2 + 17 * kPi / 32;
    EXPECT_NEAR(second[1].x, (t17 - 2 * kPi) * kR, 1e-9);
    EXPECT_NEAR(second[1].y, -kR * std::tan(f) * std::cos(t17), 1e-9);
}

TEST(CylinderUnwrap, ClosedPolylinesUnwrapContinuously) {
    const double P = kPi * kR;
    Polyline3d around;
    around.points = {{kR, 0, 5}, {0, kR, 6}, {-kR, 0, 7}, {0, -kR, 8}};
    around.closed = true;
    Polyline2d out(std::vector<Point2d>{}, false);
    vexil::detail::UnwrapPolylineContinuous(Cyl(), around, Frame(), kR, out);
    ASSERT_EQ(out.points.size(), 5u);
    const double wantX[] = {0, P / 2, P, 1.5 * P, 2 * P};
    const double wantY[] = {0, 1, 2, 3, 0};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(out.points[i].x, wantX[i], 1e-12) << i;
        EXPECT_NEAR(out.points[i].y, wantY[i], 1e-12) << i;
    }
    EXPECT_FALSE(out.closed);

    Polyline3d local;
    local.points = {{kR, 0, 5}, {kR * std::cos(0.5), kR * std::sin(0.5), 5},
                    {kR * std::cos(0.5), kR * std::sin(0.5), 6}};
    local.closed = true;
    Polyline2d flat(std::vector<Point2d>{}, false);
    vexil::detail::UnwrapPolylineContinuous(Cyl(), local, Frame(), kR, flat);
    EXPECT_EQ(flat.points.size(), 3u);
    EXPECT_TRUE(flat.closed);
}

TEST(CylinderUnwrap, ASeamCutPolylineEdgeIsSplit) {
    const double P = kPi * kR;
    Polyline3d edge;
    edge.points = {{0, kR, 5}, {-kR, 1e-300, 6}, {0, -kR, 7}};
    UnwrapPieces out;
    UnwrapPolylineEdge(edge, Frame(), kR, out);
    // The middle vertex lies on the seam: the runs meet there, not doubled.
    ExpectEnds(out, {{{P / 2, 0}, {P, 1}}, {{-P, 1}, {-P / 2, 2}}}, "polyline");
}

TEST(CylinderUnwrap, CloseAlongSeamJoinsLooseEnds) {
    const double P = kPi * kR;
    UnwrapPieces pieces;
    pieces.push_back(std::make_unique<Segment2d>(Point2d{0, 1}, Point2d{P, 1}));
    pieces.push_back(std::make_unique<Segment2d>(Point2d{P, 3}, Point2d{0, 3}));
    pieces.front()->id = 7;
    Line2d seam = vexil::detail::SeamLine(P);
    CloseAlongSeam(seam, pieces);
    ASSERT_EQ(pieces.size(), 3u);
    Point2d s, e;
    pieces[2]->StartPoint(s);
    pieces[2]->EndPoint(e);
    EXPECT_NEAR(s.x, P, 1e-12);
    EXPECT_NEAR(s.y, 1, 1e-12);
    EXPECT_NEAR(e.x, P, 1e-12);
    EXPECT_NEAR(e.y, 3, 1e-12);
    EXPECT_EQ(pieces[2]->id, 7);

    // A piece already along the seam there: nothing is added.
    UnwrapPieces along;
    along.push_back(std::make_unique<Segment2d>(Point2d{0, 1}, Point2d{P, 1}));
    along.push_back(std::make_unique<Segment2d>(Point2d{P, 3}, Point2d{0, 3}));
    along.push_back(std::make_unique<Segment2d>(Point2d{P, 1}, Point2d{P, 3}));
    CloseAlongSeam(seam, along);
    EXPECT_EQ(along.size(), 3u);

    // The other seam line meets nothing.
    Line2d left = vexil::detail::SeamLine(-P);
    CloseAlongSeam(left, pieces);
    EXPECT_EQ(pieces.size(), 3u);
}

TEST(CylinderUnwrap, WholeEllipsesRunSeamToSeam) {
    struct Case {
        double major, minor, radius;
        size_t points;
    } const cases[] = {{2.5, 2, 2, 33}, {2000, 1, 1, 129}};
    for (const Case& c : cases) {
        const double cosf = c.minor / c.major, sinf = std::sqrt(1 - cosf * cosf);
        const Ellipse3d e({0, 0, 0}, {sinf, 0, cosf}, {cosf, 0, -sinf}, c.major, c.minor);
        const auto out = vexil::detail::UnwrapEllipse(Cyl(c.radius), e);
        ASSERT_EQ(out->points.size(), c.points);
        EXPECT_NEAR(out->points.front().x, -kPi * c.radius, 1e-12);
        EXPECT_NEAR(out->points.back().x, kPi * c.radius, 1e-12);
        // Every point lies on the section: height -r tan f cos(angle) about
        // the seam's own frame, whose angle 0 is the ellipse's parameter pi.
        for (const Point2d& p : out->points) {
            const double a = p.x / c.radius + kPi;
            EXPECT_NEAR(p.y - out->points.front().y,
                        -c.radius * sinf / cosf * (std::cos(a) - 1.0), 1e-6 * c.major);
        }
    }
}
}  // namespace
