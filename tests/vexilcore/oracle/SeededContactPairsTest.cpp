// Random pairs of an extrusion touching or crossing a sphere, a cone or a
// torus between the field pair test's grid nodes, once reported apart:
// rebuilt from their seed and judged by the oracle's truth (no engine
// code), in both instance orders. A touch collides only when touching is
// reported, a crossing in both modes.
#include <gtest/gtest.h>

#include "ReplayedPair.h"

namespace {

using namespace oracle;

struct Seeded {
    int index;
    const char* what;
};

TEST(SeededContactPairs, TouchesCollideOnlyWithTouchingOn) {
    const Seeded pairs[] = {
        {402, "extruded ellipse on a sphere cap"},
        {881, "sphere band on an extruded B-spline at scale 0.06"},
        {723, "extrusion on a sphere"},
        {185, "extrusion on a torus"},
        {582, "frustum on an extrusion"},
        {1703, "extrusion on a torus far out"},
    };
    for (const Seeded& s : pairs) {
        RandomPair rp = MakePair(kReplaySeed, s.index);
        ASSERT_EQ(rp.truth.state, State::kTouching) << s.what << "\n" << rp.Describe();
        ExpectCollidesAsTheTruth(rp, s.what);
    }
}

TEST(SeededContactPairs, CrossingsCollideInBothModes) {
    const Seeded pairs[] = {
        // The cap's rim 73 tolerances inside the extrusion, by its rim.
        {2, "extruded B-spline through a sphere cap's rim"},
        {711, "sphere band 503 tolerances into an extruded B-spline, far out"},
    };
    for (const Seeded& s : pairs) {
        RandomPair rp = MakePair(kReplaySeed, s.index);
        ASSERT_EQ(rp.truth.state, State::kCrossing) << s.what << "\n" << rp.Describe();
        ExpectCollidesAsTheTruth(rp, s.what);
    }
}

}  // namespace
