// A sphere band and a frustum placed as neighbours of a crowded scene: the
// circles where the two surfaces cross lie off the band, so the parts keep
// apart, and pushed together they meet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "AnalyticParts.h"
#include "FixtureScenes.h"

namespace {

using namespace analytic;
using fixturescenes::Collides;

struct Placement {
    V3 axis;
    double angle;
    V3 t;
};

struct PlacedCase {
    const char* name;
    Placement band, frustum;
    double gap;  // the dense oracle's distance of the two parts
};

const PlacedCase kCases[] = {
    {"508/608",
     {{0.079006115168406499, 0.6692311820586021, 3.327651315454446}, 6.0659769454800587,
      {9.0953399065821756, -0.10785129620731063, 5.8209016782361793}},
     {{0.29589226846063577, -0.46011287063205508, 1.8170743581171873}, 4.5744804885488906,
      {9.2474531910375823, -0.0066087382735188771, 6.7298987590461072}},
     0.227},
    {"724/824",
     {{0.19132778767127756, 0.86695668540034654, 1.7732199124496166}, 6.0079671603125577,
      {4.6117782362915056, 2.3101783307837165, 8.1712564579605953}},
     {{-0.69275859022932895, 0.70060123878254532, 2.9920592796523424}, 3.3141926580880514,
      {4.5842499898159907, 2.4041197714322768, 9.0998568446559549}},
     0.262},
    {"778/878",
     {{-0.46868600408581429, 0.44834226679043887, 1.5655356271578522}, 2.7548369433408642,
      {9.0395880351443783, 7.8726987673484219, 8.0354950952180033}},
     {{0.28385183901700883, -0.40676554005498, 2.3849577028419384}, 4.7046194732849953,
      {9.1189703809473581, 7.9744640589087146, 9.0037223776803668}},
     0.0688},
    {"796/896",
     {{0.94730614836219829, 0.58386610758210966, 3.3949505202829835}, 3.3564142859055415,
      {6.7393922511223092, 10.294939623566226, 8.1259124444640989}},
     {{-0.48353010105727567, 0.55602623253372552, 2.8661465126957038}, 4.4725337224033943,
      {7.0855437382853257, 10.471410626626604, 9.0056395805324918}},
     0.317},
};

Pose Of(const Placement& p) { return Pose::Make(p.axis, p.angle, p.t); }

// The least distance between any face of a and any face of b, by a dense
// grid over both charts, polished.
Closest Apart(const Part& a, const Pose& pa, const Part& b, const Pose& pb) {
    Closest best;
    for (const Face& fa : a.faces)
        for (const Face& fb : b.faces) {
            const Closest c = FaceFace(fa, pa, fb, pb, 64);
            if (c.distance < best.distance) best = c;
        }
    return best;
}

TEST(BandFrustumPlacement, ApartPairsAreNotReported) {
    const Part band = SphereZone(0.5, -0.4, 0.4), frustum = ConeFrustum(0.25, 0.5, -0.5, 0.5);
    for (const PlacedCase& c : kCases) {
        const Pose pa = Of(c.band), pb = Of(c.frustum);
        // The sampler agrees with the oracle that the faces keep apart.
        EXPECT_NEAR(Apart(band, pa, frustum, pb).distance, c.gap, 2e-3) << c.name;
        for (const int mode : {0, 2})
            for (const bool touching : {false, true})
                for (const bool parallel : {false, true})
                    EXPECT_FALSE(Collides(band, pa, frustum, pb, mode, touching, parallel))
                        << c.name << ", mode " << mode << ", touching " << touching
                        << ", parallel " << parallel;
    }
}

TEST(BandFrustumPlacement, PushedTogetherTheyMeet) {
    const Part band = SphereZone(0.5, -0.4, 0.4), frustum = ConeFrustum(0.25, 0.5, -0.5, 0.5);
    for (const PlacedCase& c : kCases) {
        const Pose pa = Of(c.band);
        Pose pb = Of(c.frustum);
        // Along the closest direction, 0.05 past contact.
        const Closest near = Apart(band, pa, frustum, pb);
        pb.t = pb.t + ((near.distance + 0.05) / near.distance) * (near.a - near.b);
        for (const bool touching : {false, true})
            EXPECT_TRUE(Collides(band, pa, frustum, pb, 0, touching, false))
                << c.name << ", touching " << touching;
    }
}

}  // namespace
