// A face's kept boundary: drawn once while the tolerances stay, drawn again
// when the face's or the engine's tolerance changes, and its raw view the
// pieces drawn, without the nulls.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "faces/KeptBoundary.h"
#include "geometry/Globals.h"
#include "geometry/Line2d.h"

namespace {

using vexil::detail::KeptBoundary;
using Pieces = KeptBoundary::Pieces;

// Draws one segment from the origin to (draws, 0) and a null, counting.
struct Drawer {
    int draws = 0;
    void operator()(Pieces& out) {
        ++draws;
        out.push_back(std::make_unique<Segment2d>(Point2d{0, 0}, Point2d{double(draws), 0}));
        out.push_back(nullptr);
    }
};

double EndX(const KeptBoundary& kept) {
    Point2d e;
    kept.Raw().front()->EndPoint(e);
    return e.x;
}

TEST(KeptBoundary, DrawnOnceWhileTheTolerancesStay) {
    KeptBoundary kept;
    Drawer draw;
    const Tolerance face{1e-6, 1e-7};
    Pieces& first = kept.Get(face, draw);
    const Edge2d* piece = first.front().get();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(&first, &kept.Get(face, draw));
    EXPECT_EQ(1, draw.draws);
    EXPECT_EQ(piece, kept.Get(face, draw).front().get());
    ASSERT_EQ(1u, kept.Raw().size());
    EXPECT_EQ(piece, kept.Raw().front());
    EXPECT_EQ(2u, first.size());
}

TEST(KeptBoundary, DrawnAgainWhenAToleranceChanges) {
    KeptBoundary kept;
    Drawer draw;
    const Tolerance face{1e-6, 1e-7};
    kept.Get(face, draw);
    struct Case {
        const char* name;
        Tolerance face;
        double engine;  // NaN: no engine scope
    };
    const double none = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"face linear", {2e-6, 1e-7}, none},
        {"face angular", {2e-6, 3e-7}, none},
        {"engine scope opened", {2e-6, 3e-7}, 1e-4},
        {"engine scope of another tolerance", {2e-6, 3e-7}, 1e-3},
        {"engine scope closed", {2e-6, 3e-7}, none},
    };
    int expected = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ActiveToleranceScope> scope;
        if (!std::isnan(c.engine)) scope = std::make_unique<ActiveToleranceScope>(c.engine);
        kept.Get(c.face, draw);
        kept.Get(c.face, draw);
        EXPECT_EQ(++expected, draw.draws);
        // Only the new drawing is kept.
        EXPECT_EQ(double(expected), EndX(kept));
        EXPECT_EQ(2u, kept.Get(c.face, draw).size());
    }
}

TEST(KeptBoundary, AToleranceThatIsNoNumberDrawsEveryTime) {
    KeptBoundary kept;
    Drawer draw;
    const Tolerance face{std::numeric_limits<double>::quiet_NaN(), 1e-7};
    kept.Get(face, draw);
    kept.Get(face, draw);
    EXPECT_EQ(2, draw.draws);
    EXPECT_EQ(2.0, EndX(kept));
}

}  // namespace
