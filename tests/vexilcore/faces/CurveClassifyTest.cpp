// Pieces of curve classification checked against closed forms: the chart
// ellipse met by polyline pieces, and periodic event keys far out.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "FaceRecords.h"
#include "faces/CurveClassify.h"
#include "faces/InstSetFace.h"
#include "geometry/Angles.h"
#include "geometry/Ellipse2d.h"
#include "geometry/Globals.h"
#include "geometry/Polyline2d.h"
#include "geometry/Tolerance.h"

namespace {

using namespace facerecords;
using vexil::detail::kTwoPi;

// The ellipse x^2/a^2 + y^2/b^2 = 1 (a = 2s, b = s) against a polyline of
// horizontal and vertical runs: crossings of y = c at x = +-a sqrt(1 - c^2/b^2)
// and of x = c likewise. Sampling the ellipse by chords would put them off
// by the chords' sag (about 5e-3 of the size at 33 samples); a run just
// outside the ellipse by 3 tolerances meets nothing, one just inside meets
// it twice.
TEST(CurveClassify, ChartEllipseMeetsPolylinePiecesExactly) {
    Records records;
    HostFace h;
    h.kind = 2;
    h.a = 1.0;
    const auto face = Probe(records.Face(h));
    ASSERT_NE(face, nullptr);
    for (double s : {1e-3, 1.0, 1e4}) {
        const double tol = 1e-9 * s, a = 2 * s, b = s;
        ActiveToleranceScope scope(tol);
        face->tolerance2d = Tolerance{tol, tol / 10};
        Ellipse2d e;
        e.semiMajor = a;
        e.semiMinor = b;
        struct Run {
            double c;        // height (or abscissa) of the run, in units of b (or a)
            bool across;     // a vertical run x = c a
            int expected;
        };
        const double d = 3e-9;  // three tolerances, at unit size
        const Run runs[] = {
            {0.3, false, 2},  {-0.9, false, 2}, {0.5, true, 2},
            {1 + d, false, 0}, {1 - d, false, 2}, {1 + d / 2, true, 0}, {1 - d / 2, true, 2},
        };
        for (const Run& r : runs) {
            const double len = 3 * a;
            std::vector<Point2d> points;
            if (r.across)
                points = {{r.c * a, -len}, {r.c * a, -0.2 * s}, {r.c * a, len}};
            else
                points = {{-len, r.c * b}, {0.1 * s, r.c * b}, {len, r.c * b}};
            Polyline2d piece(points, false);
            const auto hits = IntersectCurve2dPolyline(*face, e, piece);
            ASSERT_NE(hits, nullptr);
            ASSERT_EQ(hits->count, r.expected) << s << " " << r.c;
            for (int k = 0; k < hits->count; ++k) {
                Point2d p;
                e.Evaluate(p, hits->paramsA[size_t(k)]);
                // On the run, at the closed-form crossing ((1 - c)(1 + c) is
                // exact enough near tangency).
                const double other = std::sqrt(std::fmax(0.0, (1 - r.c) * (1 + r.c)));
                const double along = r.across ? std::fabs(p.y) - b * other : std::fabs(p.x) - a * other;
                const double off = r.across ? p.x - r.c * a : p.y - r.c * b;
                EXPECT_LT(std::fabs(off), 1e-2 * tol) << s << " " << r.c;
                EXPECT_LT(std::fabs(along), tol) << s << " " << r.c;
                // The piece parameter runs over the two segments.
                Point2d q;
                const double t = hits->paramsB[size_t(k)] * 2;
                const size_t i = std::min<size_t>(1, size_t(t));
                const double f = t - double(i);
                q = {points[i].x + f * (points[i + 1].x - points[i].x),
                     points[i].y + f * (points[i + 1].y - points[i].y)};
                EXPECT_NEAR(std::hypot(q.x - p.x, q.y - p.y), 0.0, 2 * tol) << s;
            }
        }
    }
}

// A key many periods out lands on its remainder (a step at a time would
// never move a value whose spacing is coarser than the period).
TEST(CurveClassify, PeriodicKeysFarOutLandOnTheirRemainder) {
    const Tolerance tol{1e-9, 1e-10};
    for (double t : {1e17, -1e17, 7 * kTwoPi + 0.5, -3 * kTwoPi - 0.25, 1e300}) {
        EventMap events;
        AddEvent(t, true, kTwoPi, EventEnter, events, &tol);
        ASSERT_EQ(events.size(), 1u);
        const double key = events.begin()->first;
        double want = std::fmod(t, kTwoPi);
        if (want < 0) want += kTwoPi;
        EXPECT_GE(key, 0.0);
        EXPECT_LE(key, kTwoPi);
        EXPECT_NEAR(key, want, 1e-12) << t;
    }
}

}  // namespace
