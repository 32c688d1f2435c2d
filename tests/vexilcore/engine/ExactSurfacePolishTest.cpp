// Faces that no distance class serves (extrusions, revolutions) are measured
// on their meshes and polished on their exact surfaces: the engine's
// distance matches a dense sampler polished on the parts' own surfaces,
// whichever part comes first, and its points lie on the parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "AnalyticParts.h"
#include "TolerancedPair.h"

namespace {

using namespace analytic;
using analytictest::TolerancedPair;

constexpr double kTol = 1e-9;

Part EllipticCylinder() { return Extruded(EllipseProfile(0.6, 0.35), 1.2, 0.6); }
Part RevolvedLine() { return Revolved(LineEdge({0.3, 0, -0.5}, {0.55, 0, 0.5}), 0.55); }
Part Barrel() { return Revolved(OpenSplineProfile(), 1.2); }
Part Block() { return Box(0.6, 0.4, 0.3); }
Part SplinePrism() { return Extruded(BSplineProfile(0.4), 0.8, 0.6); }
Part Ball() { return WholeSphere(0.3); }
// Torus patches whose rim dips towards a band twice, the meshes' nearest
// pair beside the higher dip.
Part EllipseBand() {
    return Extruded(EllipseProfile(0.81309611999883291, 0.55279139411856626), 0.89850977355467654,
                    0.81309611999883291);
}
Part PatchByEllipse() {
    return TorusPatch(0.61851807025985772, 0.25536745567891339, 0, 2.7146347218634244,
                      -2.8397380083177528, -2.8397380083177528 + 2.5);
}
Part SplineBand() {
    return Extruded(BSplineProfile(0.46088898415440999), 0.95472622253276107, 0.46088898415440999);
}
Part PatchBySpline() {
    return TorusPatch(0.64921922725039494, 0.34845914031293257, 0, 3.0673094097885807,
                      -1.1072533589030411, -1.1072533589030411 + 2.5);
}

// p -> R (s p) + t from its rows.
Pose Placed(const double (&rows)[9], const V3& t, double s) {
    Pose p;
    std::copy(rows, rows + 9, p.R);
    p.t = t;
    p.s = s;
    return p;
}
Pose PatchBesideEllipseBand() {
    const double ra[9] = {0.87981569017356676, -0.14298364056199392, -0.45329905124106423,
                          0.22370343075649948, 0.96601854595956704,  0.12947951162224836,
                          0.41938183841480597, -0.21532265880255719, 0.88190420466965413};
    const double rb[9] = {0.50842254663089292,  0.028679269954571887, -0.86063000967444225,
                          -0.18053351631902681, 0.98078354994878092,  -0.073968085248672585,
                          0.84197040539608359,  0.19297960416774618,  0.5038300396090083};
    return Relative(Placed(ra, {36581.458932877373, -6396.6815690887561, 80288.187605521147},
                           94.101721940635215),
                    Placed(rb, {36444.338452670301, -6353.972294026592, 80266.57262390398},
                           78.080588305043094));
}
Pose PatchBesideSplineBand() {
    const double ra[9] = {0.83047599276518325,  -0.22848757111396611, -0.50803843878896116,
                          0.38890527439361017,  -0.4151431313212483,  0.82244079912515311,
                          -0.39882616888754308, -0.88059616758377368, -0.25590638258405335};
    const double rb[9] = {0.36611846371458096,  0.83763085369933965, -0.40537861741610237,
                          -0.71965235069092881, 0.53103796562250327, 0.44732446078046467,
                          0.58996420626364743,  0.12795793058043975, 0.79722581702380657};
    return Relative(Placed(ra, {423245.60327963321, 168226.08380529238, -855932.87167526572},
                           0.25380015723874205),
                    Placed(rb, {423245.53169092687, 168226.05624249621, -855932.59924953291},
                           0.20098260867897269));
}
// A block's straight edge beside the barrel's bulge, dipping towards it
// twice.
Part BoreBlock() {
    return PlateWithHole(0.91136123007181136, 0.32989669988696163, -0.60737736689321442,
                         0.66312695126136889);
}
Pose BlockBesideBarrel() {
    const double ra[9] = {-0.032367712831152015, 0.79576248430841567,  0.6047432510854327,
                          -0.13846952918548425,  0.59565511043697628,  -0.79121500168883552,
                          -0.98983762337730452,  -0.10934833321826261, 0.090908862984625471};
    const double rb[9] = {0.86631891284597662,  0.49002931395943206,  0.096761628271818903,
                          -0.475468096893224,   0.86838627191263296,  -0.14083810418496281,
                          -0.15304126921226516, 0.076003646058114049, 0.98529275634390612};
    return Relative(Placed(ra, {-191.62802865682499, 8801.1906510602057, 1974.3302874254393},
                           1.9295453632022004),
                    Placed(rb, {-194.49627574979854, 8801.0023603425761, 1970.5751533745802},
                           1.2172934288101469));
}

// A block's edge along a barrel's bulge: the edge's descent from the
// meshes' pair ran past its dip to the block's corner.
Part BulgeBlock() { return Box(0.94256078933367049, 0.24155961338164431, 0.18146424112527729); }
Pose BlockEdgeAlongBarrel() {
    const double ra[9] = {-0.17710753047264524, 0.89515856428139617,  -0.40905264629818866,
                          -0.56300527597369099, -0.43305114569800396, -0.70391175898363467,
                          -0.80725335668281351, 0.10563072471263263,  0.58067561350638375};
    const double rb[9] = {0.97877006048509108,  -0.18221989342036479, 0.093835383197821962,
                          0.17022135335436847,  0.97769171994158943,  0.12305930123263266,
                          -0.11416592994505158, -0.10447397379025787, 0.98795310072910547};
    return Relative(
        Placed(ra, {3.9477407919681413, -2.0002631727625992, 1.8995371881038068},
               1.890705622977005),
        Placed(rb, {-0.0008140696760137826, 0.002964577862943109, -0.002559017127168649},
               2.7661724422032874));
}
// A torus ring whose nearest pair to the barrel lies just inside the
// barrel's rim, the meshes' pair on the rim itself: the descent's probes
// beside the rim once stopped on it.
Part RingByBarrel() { return TorusRing(0.81758029916624508, 0.12455386454158948); }
Pose BarrelInsideItsRimBesideRing() {
    const double rb[9] = {0.98414301875047649,  -0.11234679431689226, -0.13726148932390819,
                          0.039129208360102863, 0.89228496409688063,  -0.44977377413510888,
                          0.17300700476515737,  0.43727078641654782,  0.88253205927537992};
    return Placed(rb, {-0.6268637559256206, -0.17147471983086657, 1.021212758479453},
                  0.6538126485547322);
}

struct Case {
    const char* name;
    Part (*a)();
    Part (*b)();
    Pose local;  // of b in a's frame
    // a in its own frame (world = part), else both turned: the profile of a
    // revolution then lies in a coordinate plane.
    bool ownFrame = false;
};

// The ball's centre on the barrel's outward normal at height z (angle pi),
// the ball's surface a gap off the barrel.
Pose OffBarrel(double z, double gap) {
    const Curve profile = OpenSplineProfile();
    double lo = 0, hi = 1;
    for (int i = 0; i < 80; ++i) {
        const double m = 0.5 * (lo + hi);
        (profile.At(m)[2] < z ? lo : hi) = m;
    }
    const double t = 0.5 * (lo + hi), h = 1e-6;
    const V3 p = profile.At(t), d = profile.At(t + h) - profile.At(t - h);
    const V3 n = Unit(V3{d[2], 0, -d[0]});
    const V3 c = p + (gap + 0.3) * n;
    return Pose::Make({0, 0, 1}, 0.0, {-c[0], 0.0, c[2]});
}

std::vector<Case> Cases() {
    return {
        {"elliptic cylinder against a revolved line", EllipticCylinder, RevolvedLine,
         Pose::Make({1, 0.3, -0.2}, 1.1, {1.35, 0.2, 0.3})},
        {"revolved line against a box", RevolvedLine, Block,
         Pose::Make({0.2, 1, 0.4}, 0.8, {0.3, 1.25, 0.1})},
        {"revolved line beside a box edge", RevolvedLine, Block,
         Pose::Make({0, 0, 1}, 0.6, {1.05, 0.9, 0.2})},
        {"elliptic cylinder against a box", EllipticCylinder, Block,
         Pose::Make({1, 1, 0}, 0.5, {0.2, 1.1, 0.6})},
        {"barrel against a box", Barrel, Block, Pose::Make({0, 1, 0}, 0.3, {2.6, 0.1, 0.2})},
        {"B-spline prism against a revolved line", SplinePrism, RevolvedLine,
         Pose::Make({1, 0, 0}, 1.4, {0.2, 1.2, 0.4})},
        // Above the cap and outside the side: the nearest point is on the
        // prism's top rim, whose edge the face holds as a polyline.
        {"sphere beside a B-spline prism's rim", SplinePrism, Ball,
         Pose::Make({0, 0, 1}, 0.0, {0.56, 0.47, 1.05})},
        // The barrel's spline profile in its xz plane: its parallels must
        // still be classified on the face, whichever frame measures the pair
        // (at these heights the sampled profile's own nearest segment is a
        // far one).
        {"ball off the barrel in its own frame", Barrel, Ball, OffBarrel(-0.7475, 0.2), true},
        {"ball off the barrel's waist in its own frame", Barrel, Ball, OffBarrel(-0.4825, 0.05),
         true},
        {"torus patch's rim dipping twice towards an elliptic band", EllipseBand, PatchByEllipse,
         PatchBesideEllipseBand()},
        {"torus patch's rim dipping twice towards a B-spline band", SplineBand, PatchBySpline,
         PatchBesideSplineBand()},
        {"block's edge dipping twice towards a barrel", Barrel, BoreBlock, BlockBesideBarrel()},
        {"block's edge along a barrel's bulge", Barrel, BulgeBlock, BlockEdgeAlongBarrel()},
        {"torus ring beside a barrel just inside its rim", RingByBarrel, Barrel,
         BarrelInsideItsRimBesideRing()},
    };
}

class ExactSurfacePolish : public ::testing::TestWithParam<Case> {};

// The distance of a point to a part's boundary, by the sampler.
double OffPart(const Part& part, const Pose& pose, const V3& q) {
    double best = HUGE_VAL;
    for (const Face& f : part.faces) best = std::min(best, FacePoint(f, pose, q, 24).distance);
    return best;
}

// The nearest pair of an edge of one part and the other part's boundary:
// samples along the edge, each projected onto every face, the best refined
// by golden sections in the edge's parameter. The face-pair sampler alone
// misses minima where an edge meets a face.
double EdgeToPart(const Curve& e, const Pose& pe, const Part& part, const Pose& pose) {
    const auto at = [&](double t) { return OffPart(part, pose, pe(e.At(t))); };
    constexpr int kSamples = 48;
    double best = HUGE_VAL, bt = e.t0;
    for (int k = 0; k <= kSamples; ++k) {
        const double t = e.t0 + (e.t1 - e.t0) * k / kSamples;
        const double d = at(t);
        if (d < best) best = d, bt = t;
    }
    const double step = (e.t1 - e.t0) / kSamples;
    double lo = std::max(e.t0, bt - step), hi = std::min(e.t1, bt + step);
    const double g = 0.5 * (std::sqrt(5.0) - 1);
    double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo), f1 = at(x1), f2 = at(x2);
    for (int it = 0; it < 80; ++it) {
        if (f1 < f2) {
            hi = x2, x2 = x1, f2 = f1, x1 = hi - g * (hi - lo), f1 = at(x1);
        } else {
            lo = x1, x1 = x2, f1 = f2, x2 = lo + g * (hi - lo), f2 = at(x2);
        }
    }
    return std::min({best, f1, f2});
}

// The parts' distance: the face pairs' sampler and every edge of each part
// against the other part.
double Truth(const Part& a, const Pose& pa, const Part& b, const Pose& pb) {
    double best = PartDistance(a, pa, b, pb, 32).distance;
    for (const Curve& e : a.edges) best = std::min(best, EdgeToPart(e, pa, b, pb));
    for (const Curve& e : b.edges) best = std::min(best, EdgeToPart(e, pb, a, pa));
    return best;
}

TEST_P(ExactSurfacePolish, MatchesTheSampler) {
    const Case& c = GetParam();
    const Pose turn = Pose::Make({1, 2, 3}, 0.7, {0.5, -1.25, 2});
    Part a = c.a(), b = c.b();
    const Pose pa = c.ownFrame ? Pose{} : turn;
    const Pose pb = pa.After(c.local);
    const double truth = Truth(a, pa, b, pb);
    ASSERT_GT(truth, 1e-3);
    for (const bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "b first" : "a first");
        TolerancedPair pair(swapped ? b : a, swapped ? pb : pa, swapped ? a : b, swapped ? pa : pb,
                            kTol);
        EXPECT_FALSE(pair.Collides(true));
        double d = -1, p[3], q[3];
        ASSERT_EQ(pair.engine->computeDistance(pair.xa, pair.xb, 0.0, &d, p, q), DistanceFound);
        EXPECT_NEAR(d, truth, kTol);
        const V3 onFirst{p[0], p[1], p[2]}, onSecond{q[0], q[1], q[2]};
        EXPECT_NEAR(Norm(onFirst - onSecond), d, 1e-12);
        EXPECT_LT(OffPart(swapped ? b : a, swapped ? pb : pa, onFirst), 1e-8);
        EXPECT_LT(OffPart(swapped ? a : b, swapped ? pa : pb, onSecond), 1e-8);
    }
}

// A cone's apex resting on the other part: a contact in both orders,
// colliding only with touching counted, measured within the tolerance.
void ExpectApexTouch(Part& cone, const Pose& pc, Part& other, const Pose& po, double tolerance) {
    for (const bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "other part first" : "cone first");
        TolerancedPair pair(swapped ? other : cone, swapped ? po : pc, swapped ? cone : other,
                            swapped ? pc : po, tolerance);
        EXPECT_TRUE(pair.Collides(true));
        EXPECT_FALSE(pair.Collides(false));
        const double d = pair.Distance();
        EXPECT_GE(d, 0.0);
        EXPECT_LE(d, tolerance);
    }
}

// A cone's apex on a barrel's side, where the cone's surface has no normal:
// the descent from the meshes' pair at the apex wandered off down the
// cone's side and the touch was missed. Placed as met, far out and small.
TEST(ExactSurfacePolish, ConeApexTouchingABarrelIsAContact) {
    const double ra[9] = {-0.069872375049102806, -0.42088977889824358, -0.90441674311347486,
                          0.1376788981923831,    -0.90202491026089637, 0.40914005213539473,
                          -0.98800929762706691,  -0.09593151352819268, 0.12097426385252878};
    const double rb[9] = {-0.58921092038698697, 0.80013529417349716,  -0.11231207555116673,
                          -0.39166025457105252, -0.40442226880855559, -0.82646528873333758,
                          -0.70670555133383395, -0.44297419734069365, 0.55167121023695886};
    const double apexHeight = -0.40963765139711772;
    Part cone = CappedCone(0.58781460711793643, apexHeight, 0.59352998620713315);
    Part barrel = Barrel();
    const Pose pc = Placed(ra, {8.0815761180256054, -3.5795825380738115, -3.1962972974020509},
                           0.12735766992069072);
    const Pose pb = Placed(rb, {8.2207020938061248, -3.6004672160129343, -3.1540670623726692},
                           0.07941973959554792);
    const double tolerance = kTol * pb.s;
    // The touch by the sampler: the apex lies on the barrel.
    ASSERT_LT(OffPart(barrel, pb, pc(V3{0, 0, apexHeight})), tolerance);
    ExpectApexTouch(cone, pc, barrel, pb, tolerance);
}

// A cone's apex 3.5 tolerances off a B-spline band's side: measured in the
// cone's frame, the descent of the two surfaces from the meshes' pair ran
// into the apex, where the cone has no normal, and stopped there with the
// band's point off the apex's foot. Both orders answer the apex's gap.
TEST(ExactSurfacePolish, ConeApexBesideASplineBandMeasuresTheApexGap) {
    const double ra[9] = {0.76182239744750113, 0.22000192261339477,  -0.60928301206725899,
                          0.46184584669733941, 0.47506102285103019,  0.74900963842673662,
                          0.45423017142827421, -0.85200714704405089, 0.26030515313780805};
    const double rb[9] = {0.63252054029125926, 0.74732024390974594,  -0.20354414546316899,
                          0.63909246603236769, -0.35509647282569279, 0.68225165067401583,
                          0.43758266187124123, -0.56162171256943938, -0.70221255044341757};
    const double apexHeight = -0.76779307292563792;
    Part cone = CappedCone(0.31486532176404552, apexHeight, 0.33937443082077001);
    Part band =
        Extruded(BSplineProfile(0.47303010968173725), 0.60454909288512226, 0.47303010968173725);
    const Pose pc = Placed(ra, {12.624995908896473, 12.910666839405007, 10.423593780219722},
                           0.075693291655972841);
    const Pose pb = Placed(rb, {12.739594038654069, 12.837190436595739, 10.442537508631364},
                           0.11712426460571591);
    const double tolerance = kTol * pc.s;
    // The gap by the sampler: the apex's distance to the band.
    const double gap = OffPart(band, pb, pc(V3{0, 0, apexHeight}));
    ASSERT_GT(gap, 3 * tolerance);
    ASSERT_LT(gap, 4 * tolerance);
    for (const bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "band first" : "cone first");
        TolerancedPair pair(swapped ? band : cone, swapped ? pb : pc, swapped ? cone : band,
                            swapped ? pc : pb, tolerance);
        EXPECT_FALSE(pair.Collides(true));
        EXPECT_NEAR(pair.Distance(), gap, tolerance);
    }
}

// A B-spline band's cap beside a frustum's side, placed as met far out:
// the cap's plane cuts the cone in a hyperbola, whose sampled chords stray
// past both faces' rims there by more than the gap and lent each face a
// piece of the curve the other holds. Apart in both touching modes, and
// measured as the sampler's gap, whichever part comes first.
TEST(ExactSurfacePolish, FrustumBesideASplineCapKeepsItsGap) {
    const double ra[9] = {0.99741363862338339,   -0.044524420718723826, 0.056423483122941015,
                          0.027930364550434229,  0.96342537920926019,   0.26651722914583448,
                          -0.066226340863304381, -0.26425199082533984,  0.96217719632129195};
    const double rb[9] = {0.18493216788516056,  0.29506751903134087,  0.9374087968938547,
                          -0.94195322248962321, -0.21876401721047084, 0.25468889142511025,
                          0.28022173349458379,  -0.93009540585180084, 0.2374832964455908};
    Part frustum = ConeFrustum(0.48578757458873245, 0.88845667907681392, -0.37024730712688453,
                               0.30169691007074251);
    Part band =
        Extruded(BSplineProfile(0.60552663805833318), 0.70740019223190487, 0.60552663805833318);
    const Pose pf = Placed(ra, {-3042.537237643116, -4641.215091072474, -4766.7399477924409},
                           161.82193933074444);
    const Pose pb = Placed(rb, {-3018.0319289684971, -4467.1760085456217, -4677.6590032373488},
                           149.95037520935117);
    const double tolerance = kTol * pf.s;
    const double gap = Truth(frustum, pf, band, pb);
    ASSERT_GT(gap, 100 * tolerance);
    for (const bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "band first" : "frustum first");
        TolerancedPair pair(swapped ? band : frustum, swapped ? pb : pf, swapped ? frustum : band,
                            swapped ? pf : pb, tolerance);
        EXPECT_FALSE(pair.Collides(false));
        EXPECT_FALSE(pair.Collides(true));
        EXPECT_NEAR(pair.Distance(), gap, tolerance);
    }
}

// A cone's apex on an elliptic band's side: the descent from the meshes'
// pair over the cone's side settled four tolerances short of the apex, and
// the apex, where the descent cannot pass, was not tried. Far out.
TEST(ExactSurfacePolish, ConeApexTouchingAnEllipticBandIsAContact) {
    const double rb[9] = {0.96990862685466972,   -0.24203396401620081, 0.026397269091592457,
                          -0.089977489070163452, -0.25558471600258109, 0.96259051751329272,
                          -0.22623286015412991,  -0.93600000705581432, -0.26967142929498028};
    const double rc[9] = {0.89683571416836572,   -0.34980057259601199, -0.27078637558714003,
                          0.44208153873635708,   0.68686061688953914,  0.57687642183973564,
                          -0.015799205695612634, -0.63707303535593474, 0.77064150726635772};
    const double apexHeight = -0.56743163432521526;
    Part cone = CappedCone(0.51497960440611612, apexHeight, 0.29585556739144242);
    Part band = Extruded(EllipseProfile(0.70156342444101294, 0.56265673322456644),
                         0.72024875624087803, 0.70156342444101294);
    const Pose pb = Placed(rb, {3434.7176175548097, 8186.4239038883234, -3204.1875644981305},
                           95.160145629333343);
    const Pose pc = Placed(rc, {3469.6100429116223, 8264.2753658690453, -3156.5038229517741},
                           56.834667296003033);
    const double tolerance = kTol * pc.s;
    // The touch by the sampler: the apex lies on the band.
    ASSERT_LT(OffPart(band, pb, pc(V3{0, 0, apexHeight})), tolerance);
    ExpectApexTouch(cone, pc, band, pb, tolerance);
}

INSTANTIATE_TEST_SUITE_P(Pairs, ExactSurfacePolish, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string s = info.param.name;
                             for (char& ch : s)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return s;
                         });

}  // namespace
