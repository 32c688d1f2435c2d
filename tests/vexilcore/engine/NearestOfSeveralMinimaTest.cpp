// Instance distances of exact parts whose faces are nearest at one of
// several local minima, through the engine's own query: cones against cones,
// the assembly's cone frustum beside its torus ring, a shaft beside the
// bored plate at scale 1e-3 (where the rim circle of the bore crosses the
// shaft's unbounded cylinder away from its side face). Placements found
// where the distance classes searched from one start, or dropped the
// bounded face's minimum beside a crossing of the unbounded surface; each
// is checked both ways against the fixture's dense sampler polished on the
// two faces.
#include <gtest/gtest.h>

#include <string>

#include "AnalyticParts.h"
#include "TolerancedPair.h"

namespace {

using namespace analytic;

struct PlacedCase {
    const char* name;
    Part (*a)();
    Part (*b)();
    // The turns of both parts (axis, angle), then b's offset before scaling.
    V3 axisA;
    double angleA;
    V3 axisB;
    double angleB;
    V3 offset;
    double scale;
    // What the single searches answered, for the record (at scale 1).
    double wrongly;
};

Part Cone() { return CappedCone(0.6, -0.5, 0.7); }
// The assembly example's frustum, torus ring, shaft and bored plate.
Part AssemblyFrustum() { return ConeFrustum(0.15, 0.35, -0.4, 0.4); }
Part AssemblyTorus() { return TorusRing(0.6, 0.15); }
Part Shaft() { return CappedCylinder(0.5, -0.6, 0.6); }
Part BoredPlate() { return PlateWithHole(0.5, 0.25, -0.15, 0.15); }

const PlacedCase kCases[] = {
    {"cone beside a frustum", Cone, AssemblyFrustum,
     {0.79202860673006348, 0.87133079768731991, -0.71647464062554977}, 2.5929738248701657,
     {0.27862319783012746, 0.19493675585800707, -0.97833104727050391}, -2.8392562178756862,
     {-0.16506407477457372, -1.1228693845001863, 0.33968487551665905}, 1.0, 0.0527},
    {"two frustums", AssemblyFrustum, AssemblyFrustum,
     {0.44972602339908274, 0.78109031481039359, -0.58863187685087592}, 1.5836834670537261,
     {-0.41025915686524195, -0.18205383489928739, -0.16497156406549307}, 0.29321979686023147,
     {0.2459966329262645, -0.33089609864496922, 0.83266371862537703}, 1.0, 0.0750},
    {"frustum beside the torus ring", AssemblyFrustum, AssemblyTorus,
     {0.99804921640420763, 0.9707524067446176, 0.85574993173722735}, -0.52100300735750094,
     {-0.75911953245202168, 0.64620892137869079, 0.43524148926060591}, -1.6565148047597515,
     {0.30394660068704532, 0.29328580915855351, -0.33692091216896525}, 1.0, 0.0263},
    {"frustum beside the torus ring, turned", AssemblyFrustum, AssemblyTorus,
     {-0.36637591994576135, 0.07722701926788722, 0.80126254835641697}, -2.2407849784902902,
     {0.9316004846255741, -0.34163145711846854, -0.45959611964370317}, 0.89978974443013682,
     {-0.12283737199764695, -0.34487193725543036, 0.28340033483676719}, 1.0, 0.0388},
    {"wide frustum beside a thick ring at 1e-3", [] { return ConeFrustum(0.4, 1.2, -0.5, 0.5); },
     [] { return TorusRing(0.8, 0.3); },
     {-0.15181547959549491, -0.68783507757702611, -0.55467339197318244}, 1.4883860973848135,
     {-0.18110016738759915, 0.35556234456991986, 0.24599098835827859}, -0.71775970275577672,
     {0.035926788508411162, 0.030974070805436165, -1.1276759446453946}, 1e-3, 0.0389636},
    {"shaft beside the bored plate at 1e-3", Shaft, BoredPlate,
     {0.55006110408914788, 0.57462972969105786, 0.47696266038423019}, 1.2651969629018509,
     {0.7936614190109168, -0.62371227534759577, -0.17039289093060139}, 0.85992772834153075,
     {-0.27267258304596426, 0.59972368831126233, -0.79740244513283032}, 1e-3, 0.0172758},
};

// The sampler's grid per face side.
constexpr int kOracleSamples = 24;

double OffPart(const Part& part, const Pose& pose, const V3& q) {
    double best = std::numeric_limits<double>::infinity();
    for (const Face& f : part.faces) best = std::min(best, FacePoint(f, pose, q, 48).distance);
    return best;
}

class NearestOfSeveralMinima : public testing::TestWithParam<PlacedCase> {};

TEST_P(NearestOfSeveralMinima, MatchesTheSampler) {
    const PlacedCase& c = GetParam();
    const double s = c.scale;
    const double tolerance = 1e-9 * s;
    Part a = c.a(), b = c.b();
    const Pose pa = Pose::Make(c.axisA, c.angleA, {0, 0, 0}, s);
    const Pose pb = Pose::Make(c.axisB, c.angleB, s * c.offset, s);
    const Closest truth = PartDistance(a, pa, b, pb, kOracleSamples);
    SCOPED_TRACE(testing::Message() << "sampler " << truth.distance / s << ", single search "
                                    << c.wrongly);
    ASSERT_GT(truth.distance, 100 * tolerance);
    analytictest::TolerancedPair pair(a, pa, b, pb, tolerance);
    double d = -1.0, p[3], q[3];
    ASSERT_EQ(pair.engine->computeDistance(pair.xa, pair.xb, 0.0, &d, p, q), DistanceFound);
    const V3 onA{p[0], p[1], p[2]}, onB{q[0], q[1], q[2]};
    const double between = Norm(onA - onB);
    // Nothing nearer is missed (the sampler's best pair lies on both parts,
    // so it bounds the truth from above; where its polish settles along a
    // boundary it stays up to 1e-4 of the size above)...
    EXPECT_LE(between, truth.distance + tolerance);
    // ...and both points lie on their parts, so the distance is no smaller
    // than the truth.
    EXPECT_LT(OffPart(a, pa, onA), tolerance) << "first point off the first part";
    EXPECT_LT(OffPart(b, pb, onB), tolerance) << "second point off the second part";
    EXPECT_NEAR(d, between, 1e-6 * s) << "the reported distance is that of the points";
}

INSTANTIATE_TEST_SUITE_P(Placements, NearestOfSeveralMinima, testing::ValuesIn(kCases),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

}  // namespace
