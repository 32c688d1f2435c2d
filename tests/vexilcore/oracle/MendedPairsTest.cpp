// Random pairs whose collision or distance once came out wrong, rebuilt
// from their seed and judged by the oracle's truth and the surface oracle's
// gap (each face's patch sampled and polished on the two surfaces, no
// engine code): a crossing collides in both touching modes, a touch only
// with touching on, and both instance orders answer the gap within the
// tolerance.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "ReplayedPair.h"

namespace {

using namespace oracle;

struct Mended {
    int index;
    const char* what;
    uint64_t seed = kReplaySeed;
};

// The pair's two instances in an engine of its tolerance.
struct PairEngine {
    explicit PairEngine(RandomPair& rp) {
        analytic::Install(engine);
        engine->setTolerance(rp.Tolerance());
        sa = analytic::CreateSet(engine, rp.partA);
        sb = analytic::CreateSet(engine, rp.partB);
        const auto ma = rp.poseA.Matrix(), mb = rp.poseB.Matrix();
        engine->createInstance(&ids[0], sa->set, &xa, ma.data());
        engine->createInstance(&ids[1], sb->set, &xb, mb.data());
    }
    ~PairEngine() { vexilDeleteEngine(engine); }
    PairEngine(const PairEngine&) = delete;
    PairEngine& operator=(const PairEngine&) = delete;

    // The distance's status with a or b asked first, and the distance.
    int Distance(bool bFirst, double& d) {
        double p[3], q[3];
        d = -1.0;
        return bFirst ? engine->computeDistance(xb, xa, 0.0, &d, p, q)
                      : engine->computeDistance(xa, xb, 0.0, &d, p, q);
    }

    Vexil_Engine* engine = vexilCreateEngine();
    std::unique_ptr<analytic::SetHandles> sa, sb;
    int ids[2] = {0, 1};
    Vexil_Instance* xa = nullptr;
    Vexil_Instance* xb = nullptr;
};

// The distance of the pair's instances, a or b asked first; -1 when none is
// found.
double Distance(RandomPair& rp, bool bFirst) {
    PairEngine pe(rp);
    double d = -1.0;
    return pe.Distance(bFirst, d) == DistanceFound ? d : -1.0;
}

TEST(MendedRandomPairs, CollideAsTheOracleSays) {
    const Mended pairs[] = {
        // A tube aslant a band's rulings, once left to the meshes.
        {1230, "extruded B-spline crossing a cylinder by 4.8 tolerances"},
        {1139, "extruded ellipse touching the wall of a plate's hole"},
        // A rim far past a sheet's face, the band's way back up passing
        // through that face.
        {2253, "sphere band 29 tolerances into an extruded B-spline", 0x5eed0042},
        // The band's rim dips into the cone's side in a sliver far smaller
        // than a cell of the band's grid; no zero curve runs inside either
        // face.
        {1155, "elliptic band's rim 3.9 tolerances into a frustum's side"},
        {2538, "elliptic band's rim 796 tolerances into a cone's side, far out"},
        // A cap's or band's rim through a cone's side: the section dips
        // past the rim between two samples, its turn there far tighter
        // than the sphere's curvature.
        {1520, "sphere cap's rim 141 tolerances into a cone", 0x5eed0027},
        {507, "sphere band's rim 15 tolerances into a cone", 0x5eed0029},
        {1076, "dome crossing a cone by 2e4 tolerances", 0x5eed0029},
        {1134, "sphere cap's rim 37 tolerances into a frustum", 0x5eed0029},
        // A cone's apex on the sphere, the centre behind the apex.
        {274, "cone's apex touching a dome, far out", 0x5eed0028},
        {2722, "cone's apex touching a dome", 0x5eed0028},
        // The apex a few tolerances into a dome just over its rim: the
        // sphere's loop about the apex crosses the rim in pieces far shorter
        // than a tolerance, and runs along it before it leaves.
        {2446, "cone's apex 3.6 tolerances into a dome by its rim, far out", 0x5eed0073},
        // A cylinder's section with a cap's sphere touching the rim from
        // below, its run along the rim ending at a vertex a hair below it.
        {1370, "cylinder touching a sphere cap's rim, far out", 0x5eed0027},
        // A cone's side a few tolerances into a sphere band by its rim: the
        // band's section enters at a vertex put on the rim whose neighbours
        // lie a hair off it, the next one unseen by the intersector.
        {2371, "cone crossing a sphere band's rim by 3.5 tolerances", 0x5eed0085},
        // Rims meeting rims: the feet of the edges lie on the other face's
        // boundary.
        {340, "cone's base rim touching a sphere band's rim", 0x5eed0028},
        // Open faces only touching where their rims cross the section
        // within a tolerance of each other.
        {2981, "sphere band's rim touching a plate at its hole", 0x5eed0029},
        // A plate's corner cut off by a large band: the section circles'
        // crossings with the corner's edges, a tiny angle apart, once merged
        // by the tolerance taken as an angle.
        {576, "sphere band 8.5 tolerances into a plate's corner", 0x5eed0029},
        // A thin cone through a wide cylinder's side: the rulings that
        // meet it span an arc narrower than a step of the sweep round the
        // cone.
        {1158, "cone 3.9e4 tolerances into a capped cylinder's side, far out", 0x5eed0027},
        {1676, "frustum 152 tolerances into a capped cylinder's side", 0x5eed0027},
        // Two frustums' sides crossing in a loop narrower than a step of
        // the sweep round either cone.
        {1899, "frustum 1.3e4 tolerances into another's side", 0x5eed0027},
        {1310, "frustum 2000 tolerances into another's side", 0x5eed0029},
        // A cone's rim resting on a cylinder's side: the surfaces' curve runs
        // just past the rim, and the depth reached beyond it is none in the
        // cone's solid.
        {43, "cone's rim touching a capped cylinder's side", 0x5eed0027},
        // A slender cone touching a wide cylinder's side at one point.
        {382, "cone touching a capped cylinder's side", 0x5eed0028},
        // A cone's apex resting on a torus patch's rim circle.
        {1847, "cone's apex touching a torus patch's rim", 0x5eed0028},
        // Touches at a cap's rim: the other band's section in the cap's plane, or
        // a sphere's circle there, meets the rim at one point (a tangency once
        // taken for a crossing, or a section within the tolerance of the rim).
        {517, "extruded ellipse's rim touching a B-spline band", 0x5eed0027},
        {2352, "extruded ellipse's rim touching an elliptic band", 0x5eed0028},
        {2979, "extruded ellipse's rim touching an elliptic band, far out", 0x5eed0028},
        {2653, "extruded ellipse's rim touching a B-spline band", 0x5eed0029},
        {1567, "sphere touching an extruded B-spline's rim", 0x5eed0028},
        // The cap's plane meets the other's side in an ellipse tangent to the
        // cap's elliptic rim: the tangency, taken for one crossing, left the
        // rest of that ellipse inside the cap.
        {3, "extruded ellipse's cap rim on a bore's wall, far out"},
        {2567, "extruded ellipse's cap rim on a frustum's side, far out"},
        {1061, "extruded ellipse's cap rim on a bore's wall", 0x5eed0027},
        {221, "extruded ellipse's cap rim on a cylinder's side", 0x5eed0028},
        {1943, "extruded ellipse's cap rim on a frustum's side", 0x5eed0028},
        {128, "extruded ellipse's cap rim on a cone's side", 0x5eed0029},
        {359, "extruded ellipse's cap rim on a cone's side, far out", 0x5eed0029},
        {528, "extruded ellipse's cap rim on a bore's wall", 0x5eed0029},
        // The cap's plane cuts the cone nearly along a ruling: the slender
        // section ellipse met the rim 1e-5 from the end of its major axis,
        // where its angle was taken as the end's.
        {2670, "extruded ellipse's cap rim on a cone's side near its base", 0x5eed0028},
        // The revolution's rim circle passes through the cap's rim and on below
        // the cap's plane, inside the sphere but outside the cap.
        {2857, "sphere cap touching a revolved line at their rims, far out", 0x5eed0027},
        // The cap's plane cuts the cone in a sampled curve; each face's clipping
        // of its chords ran past where the curve leaves it, so the two met in a
        // piece the curve spends in neither face at once.
        {1268, "cone touching an extruded ellipse's cap", 0x5eed0027},
        {400, "frustum touching an extruded ellipse's cap", 0x5eed0029},
        // The apex in the wedge between a barrel's side and its cap, nearer
        // the rim than its rulings' margin: its depth under the side's
        // surface decides.
        {982, "cone's apex 11 tolerances into a barrel next to its rim", 0x5eed002b},
        // A plane or sphere touching a B-spline band at the band's rim: the
        // walk into the band's solid ends a few tolerances past that rim,
        // which the rim's chords, far off it, hid.
        {399, "bore block touching an extruded B-spline's rim, far out", 0x5eed002e},
        {154, "cylinder's cap touching an extruded B-spline's rim", 0x5eed002d},
        {920, "dome's disc touching an extruded B-spline's rim", 0x5eed0031},
        {2095, "sphere band touching an extruded B-spline's rim, far out", 0x5eed0029},
        // The cone's base rim meets the band's rim on their section, which
        // crosses the band's rim at a small angle: the band's chords put
        // that crossing far along the rim, lending the band a piece of the
        // section it does not hold.
        {1105, "cone's base rim touching a sphere band's rim", 0x5eed0030},
        // The apex on the sphere face's rim, the sphere cutting the nappe
        // in a loop from the apex: the apex itself is the contact.
        {2775, "cone's apex touching a dome's rim", 0x5eed002d},
        {972, "cone's apex touching a sphere cap's rim", 0x5eed0032},
        // A cone's rim across a B-spline band's rim: the walk past it reached
        // the band's solid beside the exact rim, measured on the polyline
        // rim's chords as far clear of it.
        {265, "cone's rim touching an extruded B-spline's rim, far out", 0x5eed002b},
        // The cap's plane cuts the torus in a loop that steps across both
        // seams of the torus's square at once, past a corner of the patch:
        // the crossing there was lost, and the loop taken to run inside.
        {266, "extruded B-spline's cap touching a torus patch, far out", 0x5eed002c},
        // The section's refined chords graze the cap's ellipse within the
        // tolerance: the graze was counted as a crossing.
        {1351, "extruded ellipse's cap touching a torus ring", 0x5eed0030},
        // The plate's plane passes a few 1e-6 from the cone's apex: its
        // section, a hyperbola far smaller than the pair's box, was sampled
        // out to 1e12 and its crossings with the rim were lost.
        {2449, "cone's apex 685 tolerances through a plate with a hole, far out", 0x5eed002c},
        // The section loop starts and ends at a corner of the torus patch and
        // leaves the patch there: the patch's side of the corner's first edge
        // took the loop's first stretch inside.
        {2451, "cylinder touching a torus patch, the section through its corner", 0x5eed0037},
        // Touches at a rim whose nearest pair the oracle's search once left
        // short: stalled along the rim, or stopped on a seam with the
        // minimum just across it.
        {747, "revolved line's rim touching a cone's side", 0x5eed0030},
        {840, "extruded ellipse's cap rim touching a plate's bore, far out", 0x5eed002e},
        // Touches at a rim counted as crossings: the face passes the other
        // surface only past that face's rim, or outside the other solid in
        // the wedge there, or its own rim lies far inside where the other
        // part's far side may come nearer.
        {1657, "extruded ellipse in a plate's bore touching the wall at its rim", 0x5eed0035},
        {1097, "revolved line in a plate's bore touching its wall", 0x5eed0037},
        {2438, "extruded B-spline touching a revolved line's cap", 0x5eed0036},
        {856, "barrel touching an extruded B-spline, far out", 0x5eed003c},
        {1833, "box touching a barrel, far out", 0x5eed0040},
        // A ring's tube through a plate's face in a loop narrower than a
        // cell of the torus's grid.
        {2916, "torus ring 0.0011 r through a plate's face", 0x5eed003e},
        // A flat face's corner grazing a band's sampled rim, far out: the
        // planes' line keeps the chords' crossings and only touches.
        {1200, "plate's corner touching an extruded B-spline's rim, far out", 0x5eed002c},
        {2507, "box touching an extruded B-spline's rim, far out", 0x5eed0030},
        // The cap's plane cuts the ring's tube in a loop tangent to the cap's
        // ellipse: the loop's vertex put on the rim read inside by rounding,
        // and the tangent chord from it as a crossing.
        {2394, "extruded ellipse's cap touching a torus ring in its hole", 0x5eed003b},
        // The cone's base rim meets the torus patch's rim on their section:
        // the patch's chords run its piece on past that point, and the probe
        // there, on both rims, held neither face off.
        {1403, "cone's base rim touching a torus patch's rim, far out", 0x5eed0045},
        // The cap's plane cuts the dome in a circle that dips past the cap's
        // exact rim beside a chord and back without meeting it.
        {462, "dome 758 tolerances through an extruded B-spline's cap", 0x5eed004b},
        // The barrel and the cone cross in a loop between the grid's nodes;
        // no curve runs on either face.
        {421, "cone 4.7 tolerances through a barrel", 0x5eed0048},
        // The bands cross in a loop between the grid's nodes across one
        // band's rim; their nearest pair lands on that rim, where the walk
        // out of the other solid stalls against it.
        {2740, "extruded B-spline 80 tolerances through another", 0x5eed0059},
        // A torus's loop resting on a cylinder's rim, two of its vertices
        // put on the rim's line: the pieces nearly along that line hit it a
        // hair off those vertices, read as one crossing.
        {1696, "torus ring resting on a cylinder's rim, at scale 2215", 0x5eed004e},
        // A cone's section running along a cylinder's rim far out at a small
        // scale, its vertex before the run just off the rim: read on the
        // wrong side, the touch crossed the rim once.
        {752, "cone touching a cylinder's rim at scale 0.0033, far out", 0x5eed003a},
        // A cone's section crosses a frustum's cap in a sliver beside its
        // rim, a few tolerances deep, that the chord of two samples passes.
        {1377, "frustum's cap rim 12 tolerances into another frustum, far out", 0x5eed0062},
        {504, "frustum's cap rim 4 tolerances into a cone", 0x5eed0064},
        // The cap's plane meets the cone in a branch whose vertex lies past
        // twice the region's size from its centre.
        {2419, "small frustum's cap rim 2 tolerances into a cone, far out", 0x5eed005a},
        // A band's cap rim through a cylinder's side a tolerance below its
        // top rim, a tenth of the tolerance deep: the sliver's depth was left
        // untold, its points measured from the rim's chords, and its length
        // of two tolerances counted.
        {85, "extruded B-spline's cap rim across a cylinder's top rim, far out", 0x5eed0057},
        // A band's rim through the other band's side: the zero curves' piece
        // on both faces is cut short at the rim's chords, and its walks
        // stop there.
        {1704, "extruded B-spline's rim 15 tolerances into another's side, far out", 0x5eed0070},
        // An extruded ellipse pressed by the placement's rounding a few
        // tolerances below a cylinder's top rim, its side steep: its rulings
        // get a tolerance inside the side only above the cap.
        {975, "extruded ellipse on a cylinder's top rim at scale 0.0023, far out", 0x5eed0069},
        // A band's top rim through the other band's bottom cap by its rim, the
        // parts nearly aligned: each side's exact section by the other's cap
        // reaches into the cap in a sliver far thinner than the chords' sag,
        // their section never meeting the cap.
        {169, "extruded B-spline's rim 45 tolerances into another's at scale 0.025, far out",
         0x5eed0085},
        // The same at a large scale off the origin, the caps nearly parallel:
        // each band's exact section by the other's cap reaches thousands of
        // tolerances into it, still inside the chords' sag.
        {2851, "extruded B-spline 319 tolerances into another's at scale 58.3, off the origin",
         0x5eed0082},
        // A band's rim through a torus patch just before the seam of the
        // closed rim, no zero curve on the band: the faces' nearest pair
        // lands on the rim, whose polyline's nearest point was sought beside
        // its start only, too far off for the rim to be walked.
        {2221, "extruded B-spline's rim 22 tolerances through a torus patch", 0x5eed0080},
        // A plate's corner set to touch a cone by its apex, the start's
        // nearest pair left short near the apex: the move pressed the
        // plate's top edge into the cone's side.
        {23, "plate's top edge 3.9e3 tolerances into a cone by its apex", 0x5eed008a},
    };
    for (const Mended& m : pairs) {
        RandomPair rp = MakePair(m.seed, m.index);
        ExpectCollidesAsTheTruth(rp, m.what);
    }
}

TEST(MendedRandomPairs, ContactsCollideAndMeasureInContact) {
    const Mended pairs[] = {
        // A band's rim, drawn by chords inside the exact B-spline, a few
        // tolerances into the other part: a loop far smaller than the grid.
        {1009, "dome through an extruded B-spline's rim"},
        {1551, "dome through an extruded B-spline's rim, far out"},
        {1116, "torus ring through an extruded B-spline's rim"},
        {490, "extruded B-spline through another's rim"},
        // The faces' polished pair settled 1.6 tolerances apart on the cone,
        // whose apex pokes through the band's side in a small loop.
        {1859, "cone's apex 4 tolerances into an extruded B-spline, far out"},
        // An edge of one part through the other's solid inside the wedge
        // between two of its faces: a band's rim and a cylinder's rim
        // crossing skew, a torus patch's edge through a band's corner.
        {1795, "cylinder's rim 3 tolerances into a B-spline band's corner"},
        {2281, "torus patch through an extruded B-spline's rim", 0x5eed0027},
        {2430, "torus patch about an extruded B-spline's rim, far out", 0x5eed0027},
        {1625, "torus patch 35 tolerances into an extruded B-spline", 0x5eed0028},
        {1360, "torus patch 3 tolerances into an extruded ellipse", 0x5eed0029},
        {2831, "bore block 17 tolerances into an extruded B-spline, far out", 0x5eed0028},
        // A box's corner in an elliptic band's rim wedge, its faces' sections
        // only touching the band's side.
        {707, "box's corner 2.5 tolerances into an extruded ellipse's rim", 0x5eed007a},
        // A cone's apex inside a band's corner, clear of neither rim.
        {1057, "cone's apex 2.2 tolerances into an elliptic band's corner"},
        // A tube nearly along a band's rulings, once left to the meshes.
        {288, "cylinder touching an extruded B-spline, nearly parallel", 0x5eed0029},
        // Two cones' rims crossing their curve close together: the short
        // piece judged on the curve refined near both rims, not on the
        // coarse curve's chord (whose points put on both surfaces land off
        // the piece), and seen there when the coarse parameter cannot hold
        // it.
        {741, "frustum touching a cone at their rims", 0x5eed002a},
        {1486, "cone touching a cylinder at their rims, far out", 0x5eed0030},
        {2449, "cone's rim 2.8 tolerances into a frustum's rim", 0x5eed002f},
        // A cone's apex on another's rim, its nappe under the side's surface
        // past the rim: the walk goes on until the side's foot is clear of
        // the rim.
        {1893, "cone's apex touching a cone's rim, far out", 0x5eed002c},
        // A cone's tip through another cone's side just below its rim: the
        // loop's start taken outside by the chart's ray test.
        {690, "cone's apex 97 tolerances into a cone next to its rim", 0x5eed002f},
        // A cone's apex on a cylinder's rim: a point of the rim, inside
        // neither face.
        {1269, "cone's apex touching a cylinder's rim", 0x5eed002f},
        // A frustum's side dipping into a cylinder across it, a loop that
        // only one ruling of the cone's sweep crosses.
        {2107, "frustum's side 1.5e4 tolerances into a cylinder", 0x5eed0030},
        // The rims meet the section circle 3 tolerances apart, though they
        // come within a third of one of each other.
        {257, "sphere band's rim touching a sphere cap's rim", 0x5eed002f},
        // The band's walk across the section into the cylinder's solid
        // passed the cap's plane: the solid there is the rim's wedge.
        {89, "sphere band resting on a cylinder's rim", 0x5eed0030},
        {2054, "sphere band resting on a block's edge", 0x5eed0030},
        // The face's and the cap's stretches of the section overlap by
        // 5e-9 of its turn, longer than the tolerance in space.
        {1530, "block's corner 2 tolerances into a sphere cap by its rim", 0x5eed0032},
        // Plane pairs' section lines inside both faces over 5e-9 and 8e-9 of
        // their length: a bore block's and a revolution's cap crossing.
        {1181, "box 2.1 tolerances into a bore block", 0x5eed002a},
        {886, "revolved line's cap 2.8 tolerances into a plate with a hole", 0x5eed0032},
        // The dome's rim through the plate's corner: the hit on one edge
        // there was lost, the other left alone.
        {2199, "dome's disc on a plate, its rim through the plate's corner", 0x5eed002d},
        // An edge through the other's surface just inside its rim, the
        // depth past the rim: no crossing. A torus patch's edge ending on a
        // sphere cap's rim across the rim's seam; a cap's rim dipping into
        // the torus just outside the patch; a patch's rim tangent to a
        // bore's wall within a step of the rim's end.
        {1866, "torus patch's edge touching a sphere cap's rim at its seam", 0x5eed002d},
        {1208, "sphere cap's rim touching a torus patch's edge, far out", 0x5eed0031},
        {911, "torus patch's rim tangent to a bore's wall near the rim's end", 0x5eed0032},
        // A cone's tip through a band's cap between the rim's chords and the
        // band's exact profile; a band's top rim resting on a barrel's cap
        // rim, its chords' section dipping into the cap.
        {1399, "cone's apex 163 tolerances through an extruded B-spline's cap by its rim",
         0x5eed002b},
        {2714, "extruded B-spline's rim touching a barrel's cap rim, far out", 0x5eed002b},
        {772, "dome's rim touching a torus ring, far out", 0x5eed0033},
        // The faces' polish from the meshes' pair settled in a dip of the
        // torus's rim above the band, beside the touch.
        {2186, "torus patch's rim touching an extruded B-spline", 0x5eed002f},
        // A cone's apex on a frustum's rim, its nappe cutting the side's
        // surface past the rim: every ruling of the sweep meets the frustum
        // at the apex, and those roots bridged the loop with a chord.
        {2026, "cone's apex touching a frustum's rim, far out", 0x5eed0047},
        // A cone's apex on a revolution's side: the descent from the meshes'
        // pair at the apex, where the cone has no normal, wandered off.
        {976, "cone's apex touching a revolved line", 0x5eed0033},
        {199, "cone's apex touching a barrel", 0x5eed003e},
        // A barrel through a plate's edge: each of the plate's faces there
        // only touches the barrel; an edge runs through the other's solid.
        {2550, "barrel 1e4 tolerances through a plate's edge", 0x5eed003a},
        // The small sphere's section of the band's sphere crosses the band's
        // rim in a chord whose line lies within the tolerance of tangency to
        // the rim circle: the crossings were lost.
        {2330, "sphere 2 tolerances into a sphere band by its rim, far out", 0x5eed0044},
        // The torus patch's meridian edge dips into a revolved line's side
        // away from the meshes' pair, where the polish without the round
        // edges' dips settled 1900 tolerances apart.
        {1436, "torus patch's edge 9.6 tolerances into a revolved line", 0x5eed003f},
        // The cap's plane cuts the sphere cap in a circle that crosses the
        // band's rim just inside the cap's own rim: the rim's chords put that
        // crossing past the cap's, and the overlap was lost.
        {2121, "sphere cap 3.7 tolerances into an extruded B-spline's corner", 0x5eed0040},
        // A cone's apex on a band's cap rim between two of its chords: a
        // point of the cap's boundary, inside neither face.
        {1800, "cone's apex touching an extruded B-spline's cap rim", 0x5eed003c},
        // A cone's apex on a band's side: the interior pair settled a few
        // tolerances short of the apex, which was then never tried.
        {2796, "cone's apex touching an extruded ellipse, far out", 0x5eed0032},
        {824, "cone's apex touching an extruded B-spline, far out", 0x5eed0041},
        // A torus ring resting on a frustum's rim: the ring's loop in the
        // unrolled side has vertices on the rim's circle, their chords a
        // sag inside it; a root near a vertex read as a crossing.
        {2991, "torus ring touching a frustum's rim", 0x5eed0051},
        // A torus patch's rim meeting a barrel's cap rim on the cap's plane:
        // the patch clips the section in its chart, the cap by its chords,
        // and their stretches overlapped by 24 tolerances of rounding.
        {1712, "torus patch's rim touching a barrel's cap rim", 0x5eed0057},
        // A box's corner on a torus patch's rim, a face's section meeting the
        // rim at a small angle: the patch's square drew the section's chord
        // straight between its ends' images and put the crossing past the
        // corner, inside the face.
        {204, "box's corner touching a torus patch's rim", 0x5eed0069},
        // A band's side crossing the torus along a curve that grazes the
        // patch's rim from outside: the curve's chords, seen on the torus,
        // bowed into the patch by 40 tolerances, and the piece they kept was
        // judged deep from its point on the rim.
        {1670, "torus patch's rim grazing an extruded B-spline's side", 0x5eed008e},
    };
    for (const Mended& m : pairs) {
        RandomPair rp = MakePair(m.seed, m.index);
        ExpectCollidesAsTheTruth(rp, m.what);
        PairEngine pe(rp);
        for (const bool bFirst : {false, true}) {
            double d;
            EXPECT_EQ(pe.Distance(bFirst, d), DistanceColliding)
                << m.what << (bFirst ? ", b first" : ", a first") << "\n"
                << rp.Describe();
        }
    }
}

TEST(MendedRandomPairs, PairsApartStayApartAndAnswerTheGap) {
    const Mended pairs[] = {
        // The barrel measured in its own frame: its spline profile lies in a
        // coordinate plane and its parallels were judged off the face.
        {2605, "box beside a barrel"},
        {2630, "barrel in a plate's hole"},
        // A plate's corner 16 tolerances off an extrusion's rim: the corner
        // ends the plate's edges, whose clamped search stalled short of it.
        {424, "plate corner over an extruded B-spline's rim"},
        // The section a loop given as an open polyline ending where it
        // starts: its last stretch was read as running from the start.
        {728, "frustum 15 tolerances from a sphere cap", 0x5eed0028},
        // A zero curve's piece that the two faces' sampled boundaries both
        // kept past their rims, a clear gap from the other face.
        {1108, "plate's side face beside a barrel, 621 tolerances, far out", 0x5eed0027},
        {649, "plate beside a barrel, 387 tolerances", 0x5eed0028},
        {2514, "cone's cap beside a barrel, 15 tolerances", 0x5eed0028},
        {2968, "dome's disc beside a barrel, 95 tolerances, far out", 0x5eed0029},
        {1517, "cone beside a revolved line, 33 tolerances", 0x5eed0027},
        {213, "cone beside a barrel, 132 tolerances, far out", 0x5eed0029},
        {2300, "torus patch beside a revolved line, 15 tolerances", 0x5eed0027},
        {2419, "sphere cap beside a revolved line, 2.3e4 tolerances", 0x5eed0027},
        // A cone's apex beneath the barrel's side by its normal, but above
        // its cap.
        {1899, "cone's apex over a barrel's cap, 456 tolerances", 0x5eed0029},
        // The band meets the barrel's profile run on past its rim.
        {1592, "B-spline band below a barrel's rim, 221 tolerances", 0x5eed0029},
        // The plane's section of the torus leaves the plate's region and then
        // touches the hole's rim: the touch changed no side, yet the section was
        // taken to run on inside the plate to its end.
        {892, "torus patch in a plate's hole, 3.3 tolerances", 0x5eed002c},
        // A plane nearly along an elliptic band's rulings, whose section
        // meets the plane face's rim past the band's cap: the ruling's end
        // lies within the tolerance of the plane, not of the face.
        {1080, "cylinder's cap beside an extruded ellipse's rim, 24 tolerances", 0x5eed002b},
        {775, "block beside an extruded ellipse's rim, 7.4 tolerances, far out", 0x5eed0031},
        // The frustum's cap edge crosses the sphere 5.6 tolerances below
        // the band's rim, once held by a band taken as an angle of the
        // unit sphere.
        {498, "frustum's cap 5.6 tolerances from a sphere band's rim", 0x5eed002a},
        // The cap's plane cuts the cone in a sampled hyperbola passing the
        // cap's elliptic rim: its chords, not refined near an elliptic rim,
        // or a chord tangent to the rim within the tolerance, taken for one
        // crossing, kept a piece inside both faces.
        {841, "cone beside an extruded ellipse's cap rim, 272 tolerances", 0x5eed002e},
        {2228, "frustum beside an extruded ellipse's cap rim, 35 tolerances, far out", 0x5eed0032},
        // Two band rims passing within 4.2e-6 of each other, the two minima
        // of the larger rim's distance 0.1 apart in its turn.
        {1374, "sphere bands' rims 4.2e-6 apart", 0x5eed0031},
        // A block's edge passing a sphere cap's rim nearly along its tangent,
        // tilted slightly through the rim's plane.
        {2249, "block's edge 1.2e3 tolerances from a sphere cap's rim, far out", 0x5eed0038},
        {1433, "dome's rim 4.5 tolerances from a plate's bore, far out", 0x5eed0032},
        // A round rim dips towards the other part more than once: the
        // polish from the meshes' pair settled in the higher dip.
        {946, "torus patch's rim beside an extruded ellipse, far out", 0x5eed002d},
        {1752, "torus patch's rim beside an extruded B-spline, far out", 0x5eed0032},
        {2125, "torus patch's rim beside a barrel, 7.2e5 tolerances", 0x5eed0032},
        {317, "cone's rim beside a barrel, 3.5e4 tolerances", 0x5eed002d},
        // The lower dip's foot on the torus lies past the patch's rim: the
        // nearest pair joins the two rims.
        {2565, "torus patch's rim beside an extruded B-spline's rim", 0x5eed002a},
        // A straight edge along a curved side (a barrel's, a revolved line's):
        // its descent from the meshes' pair ran past its dip to a corner.
        {1076, "block's edge beside a barrel, 1.4e5 tolerances", 0x5eed003b},
        {776, "plate's edge beside a barrel, 1.8 tolerances, far out", 0x5eed003b},
        {2560, "bore block's edge beside a barrel, 10 tolerances, far out", 0x5eed003a},
        {2035, "bore block's edge beside a revolved line", 0x5eed003c},
        // A cylinder's rim beside a bore's: the line/circle distance's
        // near-side try of a far-side root found the nearest pair.
        {1777, "cylinder's rim beside a bore block's rim", 0x5eed004a},
        // A box's edge nearest an extruded B-spline's rim, measured from the
        // cap's chords, which stand inside the rim by more than the gap.
        {1914, "block's edge along an extruded B-spline's cap rim, 4.5e3 tolerances", 0x5eed003c},
        {1549, "box's edge beside an extruded B-spline's cap rim, 1.4e3 tolerances, far out",
         0x5eed003e},
        {599, "plate's edge beside an extruded B-spline's cap rim, 132 tolerances, far out",
         0x5eed0040},
        // A straight edge dips towards a bulging side more than once.
        {1500, "bore block's edge beside a barrel, 4e8 tolerances, far out", 0x5eed002f},
        {2904, "plate with a hole beside an extruded B-spline, 1.3e3 tolerances, far out",
         0x5eed0033},
        {838, "block's edge beside an extruded B-spline, 3e5 tolerances", 0x5eed0036},
        {2326, "box's edge beside an extruded B-spline, 470 tolerances, far out", 0x5eed0038},
        // A tilted torus patch in a bore: the tube's side facing the wall is
        // only a local minimum; the patch's end meridian comes nearer.
        {2417, "torus patch in a bore block, its end meridian nearest, far out", 0x5eed0033},
        // A cylinder's side beside a torus ring, measured where the axis's
        // origin lies far along it from the ring.
        {2371, "cylinder beside a torus ring, 53 tolerances", 0x5eed0043},
        // A cap's plane cuts a frustum's side in a sampled curve whose chords,
        // past both rims, lend each face a piece of the other's.
        {2919, "frustum's side beside an extruded B-spline's cap, 127 tolerances", 0x5eed0044},
        // The descent of the two surfaces ran into the cone's apex and stopped
        // there, off the apex's foot on the band.
        {1345, "cone's apex beside an extruded B-spline, 3.5 tolerances", 0x5eed0048},
        // The torus patch's rim nearest the frustum's cone just past the
        // frustum's rim, beside its circle's seam: the boundary point nearest
        // that foot, refined on the seam's far side, let the foot pass as on
        // the face.
        {2229, "torus patch's rim beside a frustum's rim, 7.9 tolerances, far out", 0x5eed003e},
        // Set to touch at a corner of a face, then opened by the rounding of
        // the placement's offset sliding the corner across the contact.
        {2920, "block's corner beside a plate's edge, 3.8 tolerances, far out", 0x5eed0057},
        {2565, "bore block's corner beside another's edge, 1.4 tolerances, far out", 0x5eed005d},
        // A straight edge passing just outside a round rim: the line/circle
        // quartic's nearest roots crowd, and rounding left it none real.
        {586, "plate's edge 3.1e4 tolerances from a sphere cap's rim", 0x5eed0059},
        {1364, "box beside a torus patch, 20 tolerances, far out", 0x5eed0059},
        // A corner 2.1 tolerances off a cone's rim, once taken for a touch:
        // the placement's rounding slid the touch off the corner.
        {411, "plate's corner 2.1 tolerances from a cone's rim, far out", 0x5eed0048},
        // A block's edge beside an extruded ellipse's cap rim whose first
        // semi-axis is the shorter: the rim's ball was taken that small.
        {1589, "block's edge beside an extruded ellipse's cap rim, 14 tolerances, far out",
         0x5eed0052},
        // The cap's rim kept to its chords: a vertex just short of the closed
        // profile's seam was sought on the profile's first stretch.
        {816, "block's edge beside an extruded B-spline's cap rim, 6.7e4 tolerances, far out",
         0x5eed005a},
        // The barrel's nearest point just inside its rim, the meshes' pair on
        // the rim: the descent's probes beside the rim stopped on it.
        {1696, "torus ring beside a barrel just inside its rim, 1.2e7 tolerances", 0x5eed0047},
        {1028, "torus ring beside a barrel just inside its rim, 1.2e4 tolerances", 0x5eed005b},
        // Two rings side by side, their axes 9.5e-6 from parallel: the spines,
        // taken for parallel circles, were measured on the second one's copy
        // in the first one's plane, and each order put its second ring's
        // point 2e-7 off that ring.
        {2732, "torus rings side by side, axes 9.5e-6 apart, 7e5 tolerances", 0x5eed0073},
        // A frustum's cap in a torus patch's hole near the tube's top: the
        // tube angle of a point off the torus, taken by its height alone,
        // moved along the tube by far more than the point's offset.
        {465, "frustum in a torus patch's hole, 3.1 tolerances", 0x5eed008f},
    };
    for (const Mended& m : pairs) {
        RandomPair rp = MakePair(m.seed, m.index);
        ASSERT_EQ(rp.truth.state, State::kApart) << m.what << "\n" << rp.Describe();
        for (const bool bFirst : {false, true}) {
            for (const bool touching : {false, true})
                EXPECT_FALSE(Collides(rp, touching, bFirst))
                    << m.what << (bFirst ? ", b first" : ", a first")
                    << (touching ? ", touching on" : ", touching off") << "\n"
                    << rp.Describe();
            EXPECT_NEAR(Distance(rp, bFirst), rp.truth.gap, rp.Tolerance())
                << m.what << (bFirst ? ", b first" : ", a first") << "\n"
                << rp.Describe();
        }
    }
}

TEST(MendedRandomPairs, ContainedPairsCollideInBothModes) {
    const Mended pairs[] = {
        // A part resting inside an elliptic band: its probe lies between the
        // band and its mesh's chords, where a ray meets the band itself.
        {1738, "plate with a hole inside an extruded ellipse, touching its side", 0x5eed0030},
        // The same inside a revolution near its wall, the ray met on the
        // surface of revolution itself.
        {2127, "sphere band 51 tolerances inside a revolved line", 0x5eed0031},
        {2721, "plate with a hole inside a revolved line, touching its wall", 0x5eed0035},
    };
    for (const Mended& m : pairs) {
        RandomPair rp = MakePair(m.seed, m.index);
        ASSERT_TRUE(rp.truth.state == State::kContained ||
                    rp.truth.state == State::kContainedTouching)
            << m.what << "\n"
            << rp.Describe();
        for (const bool bFirst : {false, true})
            for (const bool touching : {false, true})
                EXPECT_TRUE(Collides(rp, touching, bFirst))
                    << m.what << (bFirst ? ", b first" : ", a first")
                    << (touching ? ", touching on" : ", touching off") << "\n"
                    << rp.Describe();
    }
}

// Pairs apart whose nearest pair lies at an edge's end: the distance and
// both its points on their parts.
TEST(MendedRandomPairs, GapsAtEdgeEndsMeasureOnTheirParts) {
    // The whole curves' nearest pair a tolerance or so past an edge's end.
    const Mended gaps[] = {
        {788, "sphere cap 3 tolerances from a torus patch's edge", 0x5eed0032},
        {186, "box 9 tolerances from a torus patch", 0x5eed0031},
        {379, "frustum 7 tolerances from a torus patch, far out", 0x5eed002b},
        // The nearest point near a sphere cap's pole, off the meridian of
        // the pole's first sample.
        {1081, "extruded ellipse beside a sphere cap by its pole", 0x5eed0035},
    };
    for (const Mended& m : gaps) {
        RandomPair rp = MakePair(m.seed, m.index);
        ASSERT_EQ(rp.truth.state, State::kApart) << m.what << "\n" << rp.Describe();
        const double tol = rp.Tolerance();
        const double slack = tol + 8 * 0x1.0p-52 * (rp.offset + 4 * rp.scale);
        const SampledPart oa = Sample(rp.partA, Pose{}, SampleStep(rp.partA, 1));
        const SampledPart ob = Sample(rp.partB, Pose{}, SampleStep(rp.partB, 1));
        PairEngine pe(rp);
        for (const bool bFirst : {false, true}) {
            const std::string what =
                std::string(m.what) + (bFirst ? ", b first" : ", a first") + "\n" + rp.Describe();
            for (const bool touching : {false, true})
                EXPECT_FALSE(Collides(rp, touching, bFirst)) << what;
            double d = -1.0, p[3], q[3];
            ASSERT_EQ(bFirst ? pe.engine->computeDistance(pe.xb, pe.xa, 0.0, &d, q, p)
                             : pe.engine->computeDistance(pe.xa, pe.xb, 0.0, &d, p, q),
                      DistanceFound)
                << what;
            EXPECT_NEAR(d, rp.truth.gap, tol) << what;
            const Nearest na = NearestPoint(oa, Unpose(rp.poseA, V3{p[0], p[1], p[2]}));
            const Nearest nb = NearestPoint(ob, Unpose(rp.poseB, V3{q[0], q[1], q[2]}));
            EXPECT_LE(na.distance * rp.poseA.s, slack) << "on A; " << what;
            EXPECT_LE(nb.distance * rp.poseB.s, slack) << "on B; " << what;
        }
    }
}

}  // namespace
