// The broadphase grid: its size and cells, the box-against-cell test, and the
// candidate pairs against an all-pairs reference built from the scene itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <string>

#include "EngineScene.h"
#include "engine/OBB.h"

namespace {
using enginetest::Matrix;
using enginetest::Scene;

// Checks the broadphase in three layers. A hand-made grid of 125 cells gets fixed answers for
// boxes, instances and oriented boxes; seeded random scenes are compared with pairs recomputed
// from the test's own placements; a four-instance scene pins the rules for filters, inactive and
// new instances. Every scene builds its grid by asking for candidates, so grid fields are read
// only after that call. The moved and new flags decide which pairs count as fresh, and
// expectations that read them have to be taken before the engine clears them.
const double kAxisZ[3] = {0, 0, 1};

// A grid over [0, 10]^3 with 5 cells of size 2 per axis.
BroadphaseGrid HandGrid() {
    // The bounds are set by hand without the margin a scene's grid gets, so a coordinate p falls
    // in cell floor(p / 2) and the expected indices can be worked out on paper.
    BroadphaseGrid g;
    g.bounds = {0, 0, 0, 10, 10, 10};
    g.nx = g.ny = g.nz = 5;
    g.cellSize[0] = g.cellSize[1] = g.cellSize[2] = 2.0;
    // One list per cell, 5 * 5 * 5 = 125, in step with nx, ny and nz.
    g.cellLists.resize(125);
    return g;
}

// The grid's flat index, with i running fastest and k slowest: Cell(4, 0, 2) is 4 + 5 * (0 + 5 *
// 2) = 54. It is tied to HandGrid's 5 cells per axis and doesn't fit a grid of another size.
int32_t Cell(int i, int j, int k) { return i + 5 * (j + 5 * k); }

struct GridSizeCase {
    int instances;
    int32_t cellsPerAxis;
};

class GridSize : public ::testing::TestWithParam<GridSizeCase> {};

// Only the number of instances counts, not where they stand: they sit in a row along x, yet the
// three axes get the same number of cells.
TEST_P(GridSize, FollowsTheCubeRootOfAQuarterOfTheInstances) {
    Scene s;
    Vexil_Set* set = s.AddSet(0, 0, 0, 1, 1, 1);
    for (int i = 0; i < GetParam().instances; ++i) s.Place(set, Matrix::Translation(i, 0, 0));
    s.Candidates(CollisionBroadphasePairs);
    // Fatal, because the next lines read through the pointer. It must hold for no instances as
    // well, where a grid of one cell is still expected.
    ASSERT_NE(s.engine->grid, nullptr);
    EXPECT_EQ(s.engine->grid->nx, GetParam().cellsPerAxis);
    EXPECT_EQ(s.engine->grid->ny, GetParam().cellsPerAxis);
    EXPECT_EQ(s.engine->grid->nz, GetParam().cellsPerAxis);
    const std::size_t n = std::size_t(GetParam().cellsPerAxis);
    EXPECT_EQ(s.engine->grid->cellLists.size(), n * n * n);
}

// The counts stand on both sides of the steps. A quarter of 31 is 7.75 with a cube root just under
// 2, giving 2 cells; a quarter of 32 is 8 with the root 2, giving 3. For 256 and 500, whose
// quarters are the cubes 64 and 125, the expected values are 4 and 5, the root itself, and 257 is
// the first count to give 5.
INSTANTIATE_TEST_SUITE_P(Counts, GridSize,
                         ::testing::Values(GridSizeCase{0, 1}, GridSizeCase{3, 1},
                                           GridSizeCase{4, 2}, GridSizeCase{31, 2},
                                           GridSizeCase{32, 3}, GridSizeCase{107, 3},
                                           GridSizeCase{108, 4}, GridSizeCase{256, 4},
                                           GridSizeCase{257, 5}, GridSizeCase{500, 5},
                                           GridSizeCase{1000, 7}));

// Five instances give a cube root of 1.25, about 1.08, hence two cells per axis. That is why the
// cell size equals the half extent: along x the widened box is 4.2 long, or 2.1 per cell, and
// along y it is 7.35, or 3.675 per cell.
TEST(GridBounds, CoverTheSceneAndTheOriginWithFivePercentMore) {
    Scene s;
    Vexil_Set* set = s.AddSet(2, 2, 2, 4, 4, 4);
    for (int i = 0; i < 4; ++i) s.Place(set, Matrix());
    s.Place(s.AddSet(0, 0, 0, 1, 1, 1), Matrix::Translation(0, -3, 0));
    s.Candidates(CollisionBroadphasePairs);
    const BroadphaseGrid& g = *s.engine->grid;
    // x and z: [0, 4] about 2 with half 2.1; y: [-3, 4] about 0.5 with half 3.675.
    constexpr double kTol = 1e-12;
    EXPECT_NEAR(g.bounds.xmin, -0.1, kTol);
    EXPECT_NEAR(g.bounds.xmax, 4.1, kTol);
    EXPECT_NEAR(g.bounds.ymin, -3.175, kTol);
    EXPECT_NEAR(g.bounds.ymax, 4.175, kTol);
    EXPECT_NEAR(g.bounds.zmax, 4.1, kTol);
    EXPECT_NEAR(g.cellSize[0], 2.1, kTol);
    EXPECT_NEAR(g.cellSize[1], 3.675, kTol);
}

// With nothing placed the bounds shrink to the origin, and five percent of nothing adds nothing.
// The cell size is then 0, so code that turns a coordinate into a cell index has to cope with a
// zero divisor.
TEST(GridBounds, EmptySceneIsOneCellAroundTheOrigin) {
    Scene s;
    EXPECT_TRUE(s.Candidates(CollisionBroadphasePairs).empty());
    EXPECT_EQ(s.engine->grid->nx, 1);
    EXPECT_EQ(s.engine->grid->bounds.xmin, 0.0);
    EXPECT_EQ(s.engine->grid->cellSize[0], 0.0);
}

// The cells are listed in the order CellsOfBox must write them, since the test compares whole
// vectors and not sets.
struct BoxCellsCase {
    const char* name;
    double min[3], max[3];
    std::vector<int32_t> cells;
};

class BoxCells : public ::testing::TestWithParam<BoxCellsCase> {};

// For the box from (1, 1, 1) to (3, 1.5, 9), i runs over 0 to 1, j stays 0 and k runs over 0 to 4.
// The list has k changing fastest, which is not the order of the flat indices.
TEST_P(BoxCells, RunIOutermostAndClampToTheBorder) {
    const BroadphaseGrid g = HandGrid();
    std::vector<int32_t> out;
    g.CellsOfBox(GetParam().min, GetParam().max, out);
    EXPECT_EQ(out, GetParam().cells);
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The clamping cases keep a box in the grid whatever its coordinates: x from 20 to 25 ends in the
// last column 4, y from -30 to -20 in row 0, an infinite range covers the five columns, and NaN
// goes to cell 0. Converting an infinite or NaN double straight to an integer is undefined in C++,
// so the clamp has to come before the conversion.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoxCells,
    ::testing::Values(
        BoxCellsCase{"Inside", {1, 1, 1}, {3, 1.5, 9},
                     {Cell(0, 0, 0), Cell(0, 0, 1), Cell(0, 0, 2), Cell(0, 0, 3), Cell(0, 0, 4),
                      Cell(1, 0, 0), Cell(1, 0, 1), Cell(1, 0, 2), Cell(1, 0, 3), Cell(1, 0, 4)}},
        // A point on cell boundaries lands on both sides through the margin.
        BoxCellsCase{"OnBoundaries", {4, 4, 6}, {4, 4, 6},
                     {Cell(1, 1, 2), Cell(1, 1, 3), Cell(1, 2, 2), Cell(1, 2, 3), Cell(2, 1, 2),
                      Cell(2, 1, 3), Cell(2, 2, 2), Cell(2, 2, 3)}},
        BoxCellsCase{"FarOutside", {20, -30, 5}, {25, -20, 5}, {Cell(4, 0, 2)}},
        BoxCellsCase{"Infinite", {-kInf, 5, 5}, {kInf, 5, 5},
                     {Cell(0, 2, 2), Cell(1, 2, 2), Cell(2, 2, 2), Cell(3, 2, 2), Cell(4, 2, 2)}},
        BoxCellsCase{"NaNCoordinate", {kNaN, 1, 1}, {kNaN, 1, 1}, {Cell(0, 0, 0)}}),
    [](const auto& tc) { return std::string(tc.param.name); });

// The box lies at z 7 to 9, off the flat axis, and is still expected in layer 0. Dividing by the
// cell size of 0 would give infinity or NaN, so this axis needs an answer of its own.
TEST(BoxCells, AxisOfZeroExtentPutsEveryBoxInItsFirstCell) {
    BroadphaseGrid g = HandGrid();
    g.bounds.zmin = g.bounds.zmax = 0.0;
    g.cellSize[2] = 0.0;
    const double min[3] = {1, 1, 7}, max[3] = {1, 1, 9};
    std::vector<int32_t> out;
    g.CellsOfBox(min, max, out);
    EXPECT_EQ(out, std::vector<int32_t>{Cell(0, 0, 0)});
}

// The order of scaling and moving shows in the cells. Scaled first, the unit box becomes [0, 2]
// and then [1.2, 3.2], which is columns 0 and 1; moved first, it would be [2.4, 4.4], which is
// columns 1 and 2.
TEST(InstanceCells, ScaleTwoCoversTheScaledSetBoxThenTheTranslation) {
    const BroadphaseGrid g = HandGrid();
    Vexil_Set set(nullptr, nullptr);
    set.box = {0, 0, 0, 1, 1, 1};
    Vexil_Instance instance(nullptr, &set, nullptr);
    instance.transform.s = 2.0;
    instance.transform.t = {1.2, 1.2, 1.2};  // the box [1.2, 3.2]^3
    std::vector<int32_t> out;
    g.CellsOfInstance(instance, out);
    EXPECT_EQ(out, (std::vector<int32_t>{Cell(0, 0, 0), Cell(0, 0, 1), Cell(0, 1, 0),
                                         Cell(0, 1, 1), Cell(1, 0, 0), Cell(1, 0, 1),
                                         Cell(1, 1, 0), Cell(1, 1, 1)}));
    // The cells above were asked for before this call, so CellsOfInstance has to work from the
    // transform and the set's box and can't count on a world box computed earlier.
    instance.ComputeWorldBox();
    EXPECT_EQ(instance.worldBox.xmin, 1.2);
    EXPECT_EQ(instance.worldBox.xmax, 3.2);
}

// A thin box along the diagonal y = x of the hand grid, through its centre.
class DiagonalBox : public ::testing::Test {
protected:
    // The rows of the matrix are the box's axes, the first along (1, 1, 0). With half length 6 and
    // half width 0.2 the box spans 5 - 6.2 * 0.707, about 0.62, to 9.38 in x and y, so it stays
    // within the grid but reaches the border cells 0 and 4.
    void SetUp() override {
        const double c = std::sqrt(0.5);
        const double rows[3][3] = {{c, c, 0}, {-c, c, 0}, {0, 0, 1}};
        std::copy(&rows[0][0], &rows[0][0] + 9, &axes[0][0]);
        grid.CellsOfOrientedBox(centre, half, axes, cells);
    }
    // Asks only whether a cell was listed, so these tests leave the order of the cells and
    // repeated entries open.
    bool Listed(int i, int j, int k) const {
        return std::find(cells.begin(), cells.end(), Cell(i, j, k)) != cells.end();
    }
    BroadphaseGrid grid = HandGrid();
    double centre[3] = {5, 5, 5};
    double half[3] = {6, 0.2, 0.2};
    double axes[3][3];
    std::vector<int32_t> cells;
};

// Samples the box on 25 by 25 by 3 points, ends included. The steps along its length are 12 / 24 =
// 0.5, a quarter of a cell, so the samples don't jump over the cells along the diagonal. This
// direction of the check catches missing cells; the next test looks for superfluous ones.
TEST_F(DiagonalBox, ListsEveryCellThatHoldsAPointOfTheBox) {
    constexpr int kSteps = 24;
    for (int a = 0; a <= kSteps; ++a)
        for (int b = 0; b <= kSteps; ++b)
            for (int c = 0; c <= 2; ++c) {
                const double u = half[0] * (2.0 * a / kSteps - 1);
                const double v = half[1] * (2.0 * b / kSteps - 1);
                const double w = half[2] * (c - 1);
                int idx[3];
                for (int d = 0; d < 3; ++d) {
                    const double p = centre[d] + u * axes[0][d] + v * axes[1][d] + w * axes[2][d];
                    // Clamped in the same way as the grid clamps, so a point outside the bounds
                    // would be looked for in the border cell.
                    idx[d] = std::clamp(int(std::floor(p / 2.0)), 0, 4);
                }
                EXPECT_TRUE(Listed(idx[0], idx[1], idx[2])) << u << " " << v << " " << w;
            }
}

TEST_F(DiagonalBox, TestsInnerCellsAndTakesBorderCellsUntested) {
    // Inner cells in the z layer 2: the rectangle is 0.2 thick about y = x,
    // and a 2 x 2 cell reaches sqrt(2) across that line from its centre, so
    // the cells (1, 3) and (3, 1), whose centres lie 2 sqrt(2) off it, are out.
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) EXPECT_EQ(Listed(i, j, 2), std::abs(i - j) < 2) << i << j;
    // The corner (0, 4) lies far from the diagonal but inside the box's
    // world-box range, on the border.
    EXPECT_TRUE(Listed(0, 4, 2));
    // The opposite corner is the mirror image across the diagonal and is listed for the same
    // reason.
    EXPECT_TRUE(Listed(4, 0, 2));
    // The box spans z from 4.8 to 5.2, well inside layer 2, which runs from 4 to 6. The layers
    // above and below are therefore outside its range, even for the cell at its centre.
    EXPECT_FALSE(Listed(2, 2, 1));
    EXPECT_FALSE(Listed(2, 2, 3));
}

struct CellCase {
    const char* name;
    double centre[3];
    double half[3];
    double angle;  // about z
    bool overlaps;
};

class BoxAgainstCell : public ::testing::TestWithParam<CellCase> {};

// The cell is the cube of half size 1 about the origin, and the rows of axes are the box's own
// directions turned by the angle about z. Both the cell's axes and the box's have to be tried: the
// rotated cases are only told apart along the box's own.
TEST_P(BoxAgainstCell, SeparatesOnlyBeyondTheSlack) {
    const CellCase& p = GetParam();
    const double c = std::cos(p.angle), s = std::sin(p.angle);
    const double axes[3][3] = {{c, s, 0}, {-s, c, 0}, {0, 0, 1}};
    const double cellCentre[3] = {0, 0, 0}, cellHalf[3] = {1, 1, 1};
    EXPECT_EQ(OrientedBoxOverlapsCell(p.centre, p.half, axes, cellCentre, cellHalf), p.overlaps);
}

// The two gap cases bracket the slack: a box of half size 0.5 touches the cell at x = 1.5, and a
// gap of 0.5e-5 still counts as overlap while 2e-5 doesn't. For the box on the corner, its centre
// stands 0.15 * sqrt(2), about 0.21, beyond the corner along the diagonal, less than its half size
// of 0.3.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoxAgainstCell,
    ::testing::Values(
        CellCase{"Inside", {0.2, 0.1, 0}, {0.1, 0.1, 0.1}, 0.0, true},
        CellCase{"GapWithinSlack", {1.5 + 0.5e-5, 0, 0}, {0.5, 0.5, 0.5}, 0.0, true},
        CellCase{"GapBeyondSlack", {1.5 + 2e-5, 0, 0}, {0.5, 0.5, 0.5}, 0.0, false},
        // Its world box reaches into the cell; along its own diagonal axis the
        // box stays 0.3 sqrt(2) - 0.3 short of the corner (1, 1).
        CellCase{"RotatedOffTheCorner", {1.3, 1.3, 0}, {0.3, 0.3, 0.3}, M_PI / 4, false},
        CellCase{"RotatedOnTheCorner", {1.15, 1.15, 0}, {0.3, 0.3, 0.3}, M_PI / 4, true}),
    [](const auto& tc) { return std::string(tc.param.name); });

// ---- candidate pairs against an all-pairs reference -------------------------

// The scene as the test describes it: each instance's unit-cube set box
// scaled per axis, rotated, scaled uniformly and placed.
struct Placement {
    double half[3];
    Matrix m;
};

// The placement as an oriented box and its world box, worked out by the test so that the engine's
// stored world boxes can be checked against it.
struct Reference {
    double centre[3], half[3], axes[3][3];
    Box3d world;
};

// The centre is simply the translation, which holds only because the set boxes are symmetric about
// their origin. Element 15 of the matrix is the scale and enlarges the half sizes without touching
// the translation: a half size of 0.8 with a scale of 1.5 gives 1.2 about the same centre.
Reference ReferenceOf(const Placement& p) {
    Reference r{};
    const double s = p.m.m[15];
    for (int i = 0; i < 3; ++i) {
        r.centre[i] = p.m.m[4 * i + 3];
        r.half[i] = s * p.half[i];
        for (int k = 0; k < 3; ++k) r.axes[i][k] = p.m.m[4 * k + i];  // columns
    }
    // The loop grows this box corner by corner and needs it to start empty; a start at the origin
    // would pull the origin into the world box.
    r.world = Box3d{};
    for (int corner = 0; corner < 8; ++corner) {
        Point3d q{};
        double* qv[3] = {&q.x, &q.y, &q.z};
        for (int d = 0; d < 3; ++d) {
            *qv[d] = r.centre[d];
            for (int a = 0; a < 3; ++a) {
                // Bit a of the corner number picks the sign along axis a, so corner 5, binary 101,
                // is plus, minus, plus and the numbers 0 to 7 give the eight corners.
                const double sign = (corner >> a) & 1 ? 1.0 : -1.0;
                *qv[d] += sign * r.half[a] * r.axes[a][d];
            }
        }
        r.world.Extend(q);
    }
    return r;
}

// World boxes first, with a slack of 1e-8, and then the oriented boxes. The last step is a call to
// OrientedBoxesOverlap, so the comparison tells whether the grid brings the right pairs to that
// test, not whether the test itself is right.
bool ReferenceOverlap(const Reference& a, const Reference& b) {
    constexpr double kSlack = 1e-8;
    const Box3d& p = a.world;
    const Box3d& q = b.world;
    if (q.xmin - kSlack > p.xmax || p.xmin - kSlack > q.xmax || q.ymin - kSlack > p.ymax ||
        p.ymin - kSlack > q.ymax || q.zmin - kSlack > p.zmax || p.zmin - kSlack > q.zmax)
        return false;
    return OrientedBoxesOverlap(a.centre, a.half, a.axes, b.centre, b.half, b.axes);
}

// A scene with its description kept alongside: placements[k] describes instances[k], and whatever
// adds, moves or removes an instance must change both vectors alike. The generator has a fixed
// seed, so adding or reordering a draw changes the scenes of the tests built on it.
class RandomScene : public ::testing::Test {
protected:
    // Instances of one set box [-1, 1]^3 whose per-axis sizes come from a set
    // of their own; half of them rotated, a quarter scaled.
    Vexil_Instance* AddRandom(double spread) {
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        Placement p{{0.2 + unit(rng), 0.2 + unit(rng), 0.2 + unit(rng)}, Matrix()};
        // Each instance gets a set of its own, with half sizes from 0.2 to 1.2 per axis.
        // FreshPairs relies on this when it creates one set per copied instance.
        Vexil_Set* set = s.AddSet(-p.half[0], -p.half[1], -p.half[2], p.half[0], p.half[1], p.half[2]);
        p.m = RandomMatrix(spread);
        Vexil_Instance* instance = s.Place(set, p.m);
        placements.push_back(p);
        instances.push_back(instance);
        return instance;
    }
    // The offset shifts x alone. A rotation replaces the whole matrix, so the position is handed
    // to it again and the scale is written last; written earlier, it would be lost for the rotated
    // instances.
    Matrix RandomMatrix(double spread, double offset = 0.0) {
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        const double x = offset + spread * unit(rng), y = spread * unit(rng),
                     z = spread * unit(rng);
        Matrix m = Matrix::Translation(x, y, z);
        if (unit(rng) < 0.5) {
            double axis[3] = {unit(rng) - 0.5, unit(rng) - 0.5, unit(rng) - 0.5};
            const double len = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
            for (double& a : axis) a /= len;
            m = Matrix::Rotation(axis, 6.0 * unit(rng), x, y, z);
        }
        if (unit(rng) < 0.25) m.m[15] = 1.5;
        return m;
    }
    // Changes the test's record together with the engine's transform. Calling the engine alone
    // would leave the reference comparing old positions.
    void Move(std::size_t k, const Matrix& m) {
        placements[k].m = m;
        s.engine->SetTransform(instances[k], m.m);
    }
    // The pairs a computation should report: both instances active, the boxes overlapping, and at
    // least one of the two moved or, unless movedOnly, new. The flags are read from the live
    // instances, so this must run before the computation that clears the new flags. Pairs hold the
    // lower address first, as the engine's pairs do.
    std::set<std::pair<const Vexil_Instance*, const Vexil_Instance*>> Expected(bool movedOnly) {
        std::vector<Reference> refs;
        for (const auto& p : placements) refs.push_back(ReferenceOf(p));
        std::set<std::pair<const Vexil_Instance*, const Vexil_Instance*>> out;
        for (std::size_t i = 0; i < refs.size(); ++i) {
            for (std::size_t j = i + 1; j < refs.size(); ++j) {
                const Vexil_Instance& a = *instances[i];
                const Vexil_Instance& b = *instances[j];
                const bool fresh = a.moved || b.moved || (!movedOnly && (a.isNew || b.isNew));
                if (!fresh || !a.active || !b.active || !ReferenceOverlap(refs[i], refs[j])) continue;
                out.insert(std::less<const Vexil_Instance*>()(&a, &b) ? std::pair{&a, &b}
                                                                       : std::pair{&b, &a});
            }
        }
        return out;
    }
    // The expectation comes first because the call for candidates resets isNew, as the last check
    // confirms; swapped round, pairs that are fresh only through a new instance would be missing
    // from it.
    void ExpectCandidates(int mode) {
        const auto expected = Expected(mode == CollisionMovedFacePairs);
        const auto got = s.Candidates(mode);
        for (std::size_t i = 1; i < got.size(); ++i) {
            // Strictly ascending by first and then second address, which rules out duplicates as
            // well. Turning the list into a set below would hide them.
            ASSERT_TRUE(std::less<const Vexil_Instance*>()(got[i - 1].first, got[i].first) ||
                        (got[i - 1].first == got[i].first &&
                         std::less<const Vexil_Instance*>()(got[i - 1].second, got[i].second)))
                << "candidates sorted and distinct";
        }
        std::set<std::pair<const Vexil_Instance*, const Vexil_Instance*>> gotSet;
        for (const auto& p : got) gotSet.insert({p.first, p.second});
        EXPECT_EQ(gotSet, expected);
        // Two empty sets would agree too, so a scene without pairs must fail here and not pass for
        // nothing.
        EXPECT_FALSE(expected.empty());
        for (std::size_t k = 0; k < placements.size(); ++k) {
            const Box3d w = ReferenceOf(placements[k]).world;
            const Box3d& b = instances[k]->worldBox;
            constexpr double kTol = 1e-12;
            ASSERT_NEAR(b.xmin, w.xmin, kTol);
            ASSERT_NEAR(b.ymax, w.ymax, kTol);
            ASSERT_NEAR(b.zmin, w.zmin, kTol);
            ASSERT_FALSE(instances[k]->isNew);
        }
    }

    Scene s;
    std::mt19937 rng{20240611};
    std::vector<Placement> placements;
    std::vector<Vexil_Instance*> instances;
};

TEST_F(RandomScene, NewMovedAndLateInstancesMatchTheReference) {
    constexpr int kInstances = 1200;
    // The side of a cube that leaves 0.05 instances per unit of volume: 1200 / 0.05 = 24000, with
    // a side of about 28.8. Deriving it from the count keeps the number of neighbours alike in
    // scenes of different size.
    const double spread = std::cbrt(kInstances / 0.05);  // a few neighbours each
    for (int i = 0; i < kInstances; ++i) AddRandom(spread);
    ExpectCandidates(CollisionBroadphasePairs);

    // Moved only: every tenth instance; a few leave the grid, in pairs that
    // overlap out there.
    s.engine->clearMovedFlags();
    // These indices end in 0 and those of the next line are 5, 15, 25 and 35, so no instance is
    // moved twice. The four land within one unit of each other at x = 3 * spread, far past the
    // scene's own extent.
    for (std::size_t k = 0; k < instances.size(); k += 10) Move(k, RandomMatrix(spread));
    for (std::size_t k = 5; k < 45; k += 10) Move(k, RandomMatrix(1.0, 3 * spread));
    ExpectCandidates(CollisionMovedFacePairs);

    // Created after the first computation, and a few inactive instances.
    s.engine->clearMovedFlags();
    for (int i = 0; i < kInstances / 20; ++i) AddRandom(spread);
    // Leaves out the first seven instances, which then have to disappear from the candidates
    // although they still overlap others.
    std::vector<Vexil_Instance*> active(instances.begin() + 7, instances.end());
    s.engine->setActiveInstances(int(active.size()), active.data());
    ExpectCandidates(CollisionBroadphasePairs);
}

// A grid large enough to be walked on worker threads: the reference pairs,
// and the very list (order included) of the walk on the caller's thread.
TEST_F(RandomScene, ParallelWalkFindsTheSerialWalksList) {
    constexpr int kInstances = 2000;
    const double spread = std::cbrt(kInstances / 0.05);
    for (int i = 0; i < kInstances; ++i) AddRandom(spread);
    s.engine->setParallelMidphase(true);
    ExpectCandidates(CollisionBroadphasePairs);
    // 2000 instances give a quarter of 500 with a cube root of 7.9, hence 8 cells per axis and 512
    // in all. With a much smaller scene this check fails, and the comparison below would no longer
    // exercise the workers.
    ASSERT_GE(s.engine->grid->cellLists.size(), 256u);  // walked in parallel
    s.engine->clearMovedFlags();
    for (std::size_t k = 0; k < instances.size(); k += 7) Move(k, RandomMatrix(spread));
    for (const bool movedOnly : {false, true}) {
        std::vector<InstancePair> serial, parallel;
        s.engine->grid->FindPairs(serial, movedOnly, false);
        s.engine->grid->FindPairs(parallel, movedOnly, true);
        ASSERT_FALSE(serial.empty());
        ASSERT_EQ(serial.size(), parallel.size());
        for (std::size_t i = 0; i < serial.size(); ++i) {
            EXPECT_EQ(serial[i].first, parallel[i].first);
            EXPECT_EQ(serial[i].second, parallel[i].second);
        }
    }
    ExpectCandidates(CollisionMovedFacePairs);
}

// A computation that drops every result leaves nothing for later ones to
// drop; a small move afterwards brings back exactly its own pairs, and the
// next one keeps them.
TEST_F(RandomScene, AfterEveryResultWasDroppedOnlyTheMovedPairsComeBack) {
    constexpr int kInstances = 400;
    const double spread = std::cbrt(kInstances / 0.05);
    for (int i = 0; i < kInstances; ++i) AddRandom(spread);
    bool colliding = false;
    s.engine->ComputeCollision(CollisionBroadphasePairs, &colliding);
    s.engine->clearMovedFlags();
    // Nothing has moved since the flags were cleared, so a moved-only computation leaves no
    // results. The later rounds start from a list that is already empty.
    for (int round = 0; round < 3; ++round) {
        s.engine->ComputeCollision(CollisionMovedFacePairs, &colliding);
        EXPECT_TRUE(s.engine->instancePairResults.empty());
    }
    using Pairs = std::set<std::pair<const Vexil_Instance*, const Vexil_Instance*>>;
    // Reads the stored results and not the candidates: the point here is what survives from one
    // computation to the next.
    const auto results = [this] {
        Pairs out;
        for (const InstancePair& p : s.engine->instancePairResults) out.insert({p.first, p.second});
        return out;
    };
    // Onto another instance's place: a pair for sure.
    Move(3, placements[10].m);
    // The new flags are gone and only instance 3 has moved, so this holds the pairs of instance 3
    // alone. Pairs dropped earlier between unmoved instances must not come back, even though their
    // boxes still overlap.
    Pairs expected = Expected(false);
    s.engine->ComputeCollision(CollisionBroadphasePairs, &colliding);
    EXPECT_EQ(results(), expected);
    EXPECT_FALSE(expected.empty());
    s.engine->clearMovedFlags();

    Move(20, placements[30].m);
    // Pairs of instance 20 may have ended with its move, so its old ones go and its present ones
    // are added. The pairs found for instance 3 in the computation before stay expected although
    // its moved flag is cleared.
    std::erase_if(expected, [this](const auto& p) {
        return p.first == instances[20] || p.second == instances[20];
    });
    const Pairs added = Expected(false);
    expected.insert(added.begin(), added.end());
    s.engine->ComputeCollision(CollisionBroadphasePairs, &colliding);
    EXPECT_EQ(results(), expected);
}

// 300 instances in a cube of side 6 make about 1.4 per unit of volume, against 0.05 in the other
// scenes. Many boxes span several cells and share more than one with a neighbour, which puts the
// removal of duplicates to work.
TEST_F(RandomScene, CrowdedSceneMatchesTheReference) {
    for (int i = 0; i < 300; ++i) AddRandom(6.0);
    ExpectCandidates(CollisionInstancePairs);
}

// ---- recomputations after moves ---------------------------------------------

// Drops a fifth of the pairs, keeps another fifth explicitly; symmetric, so
// the order in which a cell lists the two does not matter.
int DropSomePairs(void* a, void* b) {
    const std::uintptr_t sum =
        reinterpret_cast<std::uintptr_t>(a) + reinterpret_cast<std::uintptr_t>(b);
    return sum % 5 == 0 ? 1 : sum % 5 == 1 ? 2 : 0;
}

using HostPair = std::pair<std::uintptr_t, std::uintptr_t>;

// Names a pair by its host handles, smaller value first, so pairs from two engines with different
// record addresses can be compared.
HostPair HostPairOf(const Vexil_Instance* a, const Vexil_Instance* b) {
    const auto x = reinterpret_cast<std::uintptr_t>(a->hostInstance);
    const auto y = reinterpret_cast<std::uintptr_t>(b->hostInstance);
    return x < y ? HostPair{x, y} : HostPair{y, x};
}

struct RecomputeCase {
    const char* name;
    bool filter;
    bool parallel;
    int instances;
};

// GoogleTest finds this by its name and uses it to print the parameter; without it the message
// would show the raw bytes of the struct.
void PrintTo(const RecomputeCase& c, std::ostream* os) { *os << c.name; }

// Far means the instances sent away by the latest OutOfExtent step, whose indices the fixture
// remembers.
enum class Subset { One, Percent1, Percent10, All, Far };
enum class Motion { InPlace, AcrossCells, OutOfExtent, BackIn, LateAndDeleted };

struct Step {
    Subset subset;
    Motion motion;
    bool movedOnly;  // also asks the moved-only candidates first
};

// Moved instances re-tested step after step: after every computation the
// results must be a fresh engine's on the same scene (its records lie at
// other addresses, so compared by host handles), the kept results must keep
// their order, and the new candidates must be, order included, what a walk
// of every cell of the same grid lists.
class Recompute : public RandomScene, public ::testing::WithParamInterface<RecomputeCase> {
protected:
    // The filter goes in before the first computation, since one installed later is not seen by an
    // existing grid. Every 37th instance, from index 5 on, is left inactive: 33 of 1200.
    void SetUp() override {
        spread = std::cbrt(GetParam().instances / 0.05);
        if (GetParam().filter) s.engine->setPairFilterCallback(DropSomePairs);
        s.engine->setParallelMidphase(GetParam().parallel);
        for (int i = 0; i < GetParam().instances; ++i) AddRandom(spread);
        std::vector<Vexil_Instance*> active;
        for (std::size_t k = 0; k < instances.size(); ++k)
            if (k % 37 != 5) active.push_back(instances[k]);
        s.engine->setActiveInstances(int(active.size()), active.data());
    }

    // Shuffles all indices and keeps the first few, so no instance is picked twice. One percent of
    // 1200 is 12; LateAndDeleted takes three from its picks and so needs a scene of at least 300
    // instances with that subset.
    std::vector<std::size_t> Pick(Subset subset) {
        if (subset == Subset::Far) return far;
        const std::size_t n = instances.size();
        const std::size_t count = subset == Subset::One         ? 1
                                  : subset == Subset::Percent1  ? n / 100
                                  : subset == Subset::Percent10 ? n / 10
                                                                : n;
        std::vector<std::size_t> all(n);
        for (std::size_t k = 0; k < n; ++k) all[k] = k;
        std::shuffle(all.begin(), all.end(), rng);
        all.resize(count);
        return all;
    }

    // Beyond four times the scene on every axis, so that the grid is laid
    // anew, and so that it is laid anew again when they come back.
    Matrix FarMatrix() {
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        const double away = 6.0 * spread;
        return Matrix::Translation(away + unit(rng), away + unit(rng), away + unit(rng));
    }

    // The scene as a fresh engine sees it, as host pairs; movedOnly keeps the
    // pairs with an instance that moved here.
    std::set<HostPair> FreshPairs(bool movedOnly) {
        Vexil_wrapper fresh;
        fresh.setSetBoxCallback(enginetest::RecordSetBox);
        if (GetParam().filter) fresh.setPairFilterCallback(DropSomePairs);
        std::vector<Vexil_Instance*> active;
        std::set<std::uintptr_t> moved;
        for (std::size_t k = 0; k < instances.size(); ++k) {
            Vexil_Set* set = nullptr;
            fresh.createSet(instances[k]->set->hostSet, &set);
            Vexil_Instance* copy = nullptr;
            fresh.createInstance(instances[k]->hostInstance, set, &copy, placements[k].m.m);
            if (instances[k]->active) active.push_back(copy);
            if (instances[k]->moved)
                moved.insert(reinterpret_cast<std::uintptr_t>(instances[k]->hostInstance));
        }
        fresh.setActiveInstances(int(active.size()), active.data());
        bool colliding = false;
        fresh.ComputeCollision(CollisionBroadphasePairs, &colliding);
        std::set<HostPair> out;
        for (const InstancePair& p : fresh.instancePairResults) {
            const HostPair h = HostPairOf(p.first, p.second);
            if (!movedOnly || moved.count(h.first) || moved.count(h.second)) out.insert(h);
        }
        return out;
    }

    // Collapses repeated pairs. Callers that care about duplicates compare the size with that of
    // the list, as Run does.
    static std::set<HostPair> HostSet(const std::vector<InstancePair>& pairs) {
        std::set<HostPair> out;
        for (const InstancePair& p : pairs) out.insert(HostPairOf(p.first, p.second));
        return out;
    }

    // A walk of every cell of the engine's grid, with the new flags of the
    // instances created in this step set again as the computation saw them.
    std::vector<InstancePair> FullWalk(bool movedOnly,
                                       const std::vector<Vexil_Instance*>& created) {
        for (Vexil_Instance* instance : created) instance->isNew = true;
        std::vector<InstancePair> full;
        s.engine->grid->FindPairs(full, movedOnly, false);
        for (Vexil_Instance* instance : created) instance->isNew = false;
        return full;
    }

    static void ExpectSameList(const std::vector<InstancePair>& got,
                               const std::vector<InstancePair>& want) {
        // Fatal, since the loop indexes both lists. It leaves only this function, so the test body
        // has to ask for fatal failures itself.
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].first, want[i].first) << i;
            EXPECT_EQ(got[i].second, want[i].second) << i;
        }
    }

    // Every overlapping pair of active instances the filter keeps, from the
    // test's own placements: a sweep along x, then the boxes.
    std::set<HostPair> Oracle() {
        std::vector<Reference> refs;
        for (const auto& p : placements) refs.push_back(ReferenceOf(p));
        std::vector<std::size_t> order(refs.size());
        for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return refs[a].world.xmin < refs[b].world.xmin;
        });
        constexpr double kSlack = 1e-8;
        std::set<HostPair> out;
        for (std::size_t i = 0; i < order.size(); ++i) {
            const std::size_t a = order[i];
            for (std::size_t j = i + 1; j < order.size(); ++j) {
                const std::size_t b = order[j];
                if (refs[b].world.xmin - kSlack > refs[a].world.xmax) break;
                if (!instances[a]->active || !instances[b]->active) continue;
                if (GetParam().filter &&
                    DropSomePairs(instances[a]->hostInstance, instances[b]->hostInstance) == 1)
                    continue;
                if (ReferenceOverlap(refs[a], refs[b]))
                    out.insert(HostPairOf(instances[a], instances[b]));
            }
        }
        return out;
    }

    // Moves a subset, computes, and checks the results as two stretches: first the earlier pairs
    // of unmoved instances in their old order, then the newly found ones in the order of a full
    // walk. The flags are cleared at the very end because FullWalk and FreshPairs still read them.
    void Run(const Step& step) {
        const std::vector<std::size_t> picked = Pick(step.subset);
        const BroadphaseGrid* before = s.engine->grid.get();
        std::vector<Vexil_Instance*> created;
        switch (step.motion) {
            case Motion::InPlace:
                // Sets the transform the instance already has. It counts as moved all the same, so
                // its pairs are dropped and found again with nothing changed in space.
                for (const std::size_t k : picked) Move(k, placements[k].m);
                break;
            case Motion::AcrossCells:
            case Motion::BackIn:
                for (const std::size_t k : picked) Move(k, RandomMatrix(spread));
                break;
            case Motion::OutOfExtent:
                for (const std::size_t k : picked) Move(k, FarMatrix());
                // These are indices, not instances, so no step may delete anything before the Far
                // subset has been used; the list of steps brings them back before LateAndDeleted.
                far = picked;
                break;
            case Motion::LateAndDeleted: {
                std::vector<std::size_t> gone(picked.begin(), picked.begin() + 3);
                // Highest index first, so that erasing one entry doesn't shift those still to go:
                // with 2, 5 and 9, erasing 2 first would turn 5 into 4.
                std::sort(gone.rbegin(), gone.rend());
                for (const std::size_t k : gone) {
                    ASSERT_EQ(s.engine->deleteInstance(instances[k]), 0);
                    instances.erase(instances.begin() + std::ptrdiff_t(k));
                    placements.erase(placements.begin() + std::ptrdiff_t(k));
                }
                // Adds as many instances as were picked, while only three were deleted, so the
                // scene grows. Moving three more afterwards mixes deleted, new and moved instances
                // in one computation.
                for (std::size_t k = 0; k < picked.size(); ++k)
                    created.push_back(AddRandom(spread));
                for (std::size_t k = 0; k < 3; ++k) Move(k, RandomMatrix(spread));
                break;
            }
        }
        if (step.movedOnly) {
            // Compared in two ways: the order with a walk of all cells, the content with a fresh
            // engine. The list of created instances is empty because moved-only mode pays no heed
            // to new flags.
            const std::vector<InstancePair> candidates = s.Candidates(CollisionMovedFacePairs);
            ExpectSameList(candidates, FullWalk(true, {}));
            EXPECT_EQ(HostSet(candidates), FreshPairs(true));
        }

        std::vector<InstancePair> kept;
        // Collected before the computation, which rewrites the list. It reads the flags through
        // the stored pointers, so deleteInstance must already have removed the pairs of deleted
        // instances.
        for (const InstancePair& p : s.engine->instancePairResults)
            if (!p.first->moved && !p.second->moved) kept.push_back(p);
        bool colliding = false;
        s.engine->ComputeCollision(CollisionBroadphasePairs, &colliding);
        const std::vector<InstancePair>& results = s.engine->instancePairResults;
        // The iterator arithmetic below would run past the end if the results were shorter than
        // the kept pairs.
        ASSERT_GE(results.size(), kept.size());
        const std::vector<InstancePair> head(results.begin(),
                                             results.begin() + std::ptrdiff_t(kept.size()));
        const std::vector<InstancePair> tail(results.begin() + std::ptrdiff_t(kept.size()),
                                             results.end());
        ExpectSameList(head, kept);  // in their order
        ExpectSameList(tail, FullWalk(false, created));
        const std::set<HostPair> got = HostSet(results);
        EXPECT_EQ(got.size(), results.size()) << "each pair once";
        EXPECT_EQ(got, FreshPairs(false));
        if (step.motion == Motion::OutOfExtent || step.motion == Motion::BackIn) {
            EXPECT_NE(s.engine->grid.get(), before) << "laid anew";
        }
        s.engine->clearMovedFlags();
    }

    double spread = 0.0;
    std::vector<std::size_t> far;
};

// The steps build on one another: each starts from the results, grid and inactive instances the
// last one left, so reordering them changes what is covered.
TEST_P(Recompute, EveryStepMatchesAFreshEngineAndAWalkOfEveryCell) {
    bool colliding = false;
    s.engine->ComputeCollision(CollisionBroadphasePairs, &colliding);
    EXPECT_EQ(HostSet(s.engine->instancePairResults), FreshPairs(false));
    s.engine->clearMovedFlags();
    const Step steps[] = {
        {Subset::One, Motion::InPlace, false},
        {Subset::One, Motion::AcrossCells, false},
        {Subset::Percent1, Motion::InPlace, false},
        {Subset::Percent1, Motion::AcrossCells, true},
        {Subset::Percent10, Motion::InPlace, false},
        {Subset::Percent10, Motion::AcrossCells, false},
        {Subset::All, Motion::InPlace, true},
        {Subset::All, Motion::AcrossCells, false},
        {Subset::Percent10, Motion::OutOfExtent, false},
        {Subset::Percent1, Motion::AcrossCells, true},
        {Subset::Far, Motion::BackIn, false},
        {Subset::One, Motion::AcrossCells, true},
        {Subset::Percent1, Motion::LateAndDeleted, false},
        {Subset::Percent10, Motion::AcrossCells, false},
        {Subset::All, Motion::AcrossCells, true},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        Run(steps[i]);
        // A failed ASSERT only leaves Run, and the following steps would then start from a scene
        // in an unknown state.
        if (HasFatalFailure()) return;
    }
    // The fresh engine runs the same code as the one under test, so both could agree on a wrong
    // answer. This last comparison comes from the placements without any grid.
    EXPECT_EQ(HostSet(s.engine->instancePairResults), Oracle());
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, Recompute,
    ::testing::Values(RecomputeCase{"Serial", false, false, 1200},
                      RecomputeCase{"SerialFiltered", true, false, 1200},
                      // Enough changed instances and cells for the walks on workers.
                      RecomputeCase{"Parallel", false, true, 6000},
                      RecomputeCase{"ParallelFiltered", true, true, 6000}),
    [](const auto& tc) { return std::string(tc.param.name); });

// ---- the rules of pair finding ---------------------------------------------

// A and B cover all eight cells of a 2 x 2 x 2 grid; C and D sit in opposite
// corner cells.
class FourInstances : public ::testing::Test {
protected:
    // Four instances give two cells per axis, and the bounds from -1.05 to 1.05 put the border
    // between cells at 0. C spans 0.5 to 0.9 on the axes and D -0.9 to -0.5, so each lies in a
    // single cell.
    void SetUp() override {
        Vexil_Set* big = s.AddSet(-1, -1, -1, 1, 1, 1);
        Vexil_Set* small = s.AddSet(0, 0, 0, 0.4, 0.4, 0.4);
        a = s.Place(big, Matrix());
        b = s.Place(big, Matrix());
        c = s.Place(small, Matrix::Translation(0.5, 0.5, 0.5));
        d = s.Place(small, Matrix::Translation(-0.9, -0.9, -0.9));
        s.engine->setPairFilterCallback(enginetest::RecordFilter);
    }
    // Orders the two by host handle, lower first. The expected sets are written with the smaller
    // number first and so rely on Host growing with k.
    std::set<std::pair<void*, void*>> HostPairs(const std::vector<InstancePair>& pairs) {
        std::set<std::pair<void*, void*>> out;
        for (const auto& p : pairs) {
            void* x = p.first->hostInstance;
            void* y = p.second->hostInstance;
            out.insert(x < y ? std::pair{x, y} : std::pair{y, x});
        }
        return out;
    }
    static void* H(int k) { return Scene::Host(k); }
    Scene s;
    Vexil_Instance *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
};

// A and B share eight cells and are asked about eight times, while C and D share none and never
// reach the filter. The answer 1 for A and B removes their pair; the answer 2 for A and C leaves
// theirs among the four that remain.
TEST_F(FourInstances, FilterIsAskedOncePerSharedCellAndExactlyOneDrops) {
    s.log.filterAnswers[{H(1), H(2)}] = 1;
    s.log.filterAnswers[{H(1), H(3)}] = 2;
    const auto pairs = s.Candidates(CollisionBroadphasePairs);
    ASSERT_EQ(s.engine->grid->nx, 2);
    const std::map<std::pair<void*, void*>, int> calls = {
        {{H(1), H(2)}, 8}, {{H(1), H(3)}, 1}, {{H(2), H(3)}, 1},
        {{H(1), H(4)}, 1}, {{H(2), H(4)}, 1}};
    EXPECT_EQ(s.log.filterCalls, calls);
    // Cell 0 first: A, B, then D in insertion order.
    ASSERT_GE(s.log.filterOrder.size(), 3u);
    EXPECT_EQ(s.log.filterOrder[0], (std::pair{H(1), H(2)}));
    EXPECT_EQ(s.log.filterOrder[1], (std::pair{H(1), H(4)}));
    EXPECT_EQ(s.log.filterOrder[2], (std::pair{H(2), H(4)}));
    const std::set<std::pair<void*, void*>> expected = {
        {H(1), H(3)}, {H(2), H(3)}, {H(1), H(4)}, {H(2), H(4)}};
    EXPECT_EQ(HostPairs(pairs), expected);
}

// D is left off the active list. The filter is still called for A and D, so a host can't take a
// call to mean that both instances are active.
TEST_F(FourInstances, InactivePairsAreAskedButNeverCandidates) {
    Vexil_Instance* list[3] = {a, b, c};
    s.engine->setActiveInstances(3, list);
    const auto pairs = s.Candidates(CollisionBroadphasePairs);
    EXPECT_EQ((s.log.filterCalls[{H(1), H(4)}]), 1);
    const std::set<std::pair<void*, void*>> expected = {{H(1), H(2)}, {H(1), H(3)}, {H(2), H(3)}};
    EXPECT_EQ(HostPairs(pairs), expected);
}

TEST_F(FourInstances, PairSharingEightCellsIsReportedOnce) {
    const auto pairs = s.Candidates(CollisionBroadphasePairs);
    // Four pairs of A or B with C or D, and one of A with B, which the walk meets in eight cells.
    EXPECT_EQ(pairs.size(), 4u + 1u);
    EXPECT_EQ(s.engine->grid->gridUserData, nullptr);
}

// The filter is taken off before the first computation, as the fixture installs one. The moved
// flags are never cleared, so all five pairs are candidates again in the second computation, not
// only those of C.
TEST_F(FourInstances, FilterInstalledAfterTheFirstComputationIsNotSeen) {
    s.engine->setPairFilterCallback(nullptr);
    s.Candidates(CollisionBroadphasePairs);
    s.engine->setPairFilterCallback(enginetest::RecordFilter);
    s.engine->SetTransform(c, Matrix::Translation(0.4, 0.4, 0.4).m);
    EXPECT_EQ(s.Candidates(CollisionBroadphasePairs).size(), 5u);
    EXPECT_TRUE(s.log.filterCalls.empty());
}

// Clearing the moved flags leaves the instances merely new, which moved-only mode ignores. The
// filter is asked before that decision, so its calls are no measure of the candidates.
TEST_F(FourInstances, MovedOnlyModeSkipsNewInstancesThatDidNotMove) {
    s.engine->clearMovedFlags();
    EXPECT_TRUE(s.Candidates(CollisionMovedFacePairs).empty());
    // The filter still saw every pair sharing a cell.
    EXPECT_EQ((s.log.filterCalls[{H(1), H(2)}]), 8);
}

class NewButNotMoved : public ::testing::TestWithParam<int> {};

// The boxes overlap by half a unit in every mode, so the mode alone decides. The flags are cleared
// right after placing, which leaves new as the only reason for a pair.
TEST_P(NewButNotMoved, PairIsACandidateOutsideMovedOnlyMode) {
    Scene s;
    Vexil_Set* set = s.AddSet(0, 0, 0, 1, 1, 1);
    s.Place(set, Matrix());
    s.Place(set, Matrix::Translation(0.5, 0, 0));
    s.engine->clearMovedFlags();
    const std::size_t expected = GetParam() == CollisionMovedFacePairs ? 0u : 1u;
    EXPECT_EQ(s.Candidates(GetParam()).size(), expected);
}

INSTANTIATE_TEST_SUITE_P(Modes, NewButNotMoved, ::testing::Values(0, 1, 2, 3, 4));

TEST(PairRules, LateInstanceIsPairedWithAnUnmovedOldOne) {
    Scene s;
    Vexil_Set* set = s.AddSet(0, 0, 0, 1, 1, 1);
    for (int i = 0; i < 8; ++i) s.Place(set, Matrix::Translation(3.0 * i, 0, 0));
    EXPECT_TRUE(s.Candidates(CollisionBroadphasePairs).empty());
    s.engine->clearMovedFlags();
    // The late box spans x 6.5 to 7.5 and overlaps only the third one, at 6 to 7; the next starts
    // at 9. Its partner is neither new nor moved, so the late instance alone must make the pair
    // fresh.
    Vexil_Instance* late = s.Place(set, Matrix::Translation(6.5, 0.5, 0));
    const auto pairs = s.Candidates(CollisionBroadphasePairs);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_TRUE(pairs[0].first == late || pairs[0].second == late);
}

// Sharing a cell is not enough to be a pair. The first two boxes overlap in x from 1000.5 to 1001
// and in z from 40.5 to 41, while the third begins at x = 1002, past the second one's end at
// 1001.5.
TEST(PairRules, InstancesFarOutsideTheBoundsMeetInABorderCell) {
    Scene s;
    Vexil_Set* set = s.AddSet(0, 0, 0, 1, 1, 1);
    std::vector<Vexil_Instance*> inst;
    for (int i = 0; i < 8; ++i) inst.push_back(s.Place(set, Matrix::Translation(3.0 * i, 0, 0)));
    s.Candidates(CollisionBroadphasePairs);
    s.engine->clearMovedFlags();
    s.engine->SetTransform(inst[0], Matrix::Translation(1000, -500, 40).m);
    s.engine->SetTransform(inst[1], Matrix::Translation(1000.5, -500, 40.5).m);
    s.engine->SetTransform(inst[2], Matrix::Translation(1002, -500, 40).m);  // apart
    const auto pairs = s.Candidates(CollisionBroadphasePairs);
    ASSERT_EQ(pairs.size(), 1u);
    const std::set<const Vexil_Instance*> got = {pairs[0].first, pairs[0].second};
    const std::set<const Vexil_Instance*> expected = {inst[0], inst[1]};
    EXPECT_EQ(got, expected);
}

TEST(PairRules, DiagonalBoxesThatOnlyShareAWorldBoxAreNotPaired) {
    // Two 6 x 0.4 bars rotated 45 degrees about z, side by side: their
    // world boxes overlap widely, the bars themselves are 1.0 - 0.4 apart.
    for (const double offset : {1.0, 0.3}) {
        Scene s;
        Vexil_Set* bar = s.AddSet(-3, -0.2, -0.2, 3, 0.2, 0.2);
        const double c = std::sqrt(0.5);
        s.Place(bar, Matrix::Rotation(kAxisZ, M_PI / 4));
        // The shift is perpendicular to the bars and its length is the offset. At 1.0 a gap of 0.6
        // remains between bars 0.4 thick; at 0.3 they overlap. Two instances make a grid of one
        // cell, so the oriented test alone has to tell the cases apart.
        s.Place(bar, Matrix::Rotation(kAxisZ, M_PI / 4, -c * offset, c * offset, 0));
        EXPECT_EQ(s.Candidates(CollisionBroadphasePairs).size(), offset < 0.4 ? 1u : 0u) << offset;
    }
}

// All boxes have zero thickness in z and fall in the same layer. The added square spans x 6.5 to
// 7.5, so it overlaps the one at 6 to 7, index 3, and ends before the next begins at 8. Overlap in
// z is mere contact at 0 and has to count.
TEST(PairRules, FlatSceneWithAnAxisOfZeroExtentIsPairedByItsBoxes) {
    Scene s;
    Vexil_Set* square = s.AddSet(0, 0, 0, 1, 1, 0);
    std::vector<Vexil_Instance*> inst;
    for (int i = 0; i < 8; ++i) inst.push_back(s.Place(square, Matrix::Translation(2.0 * i, 0, 0)));
    inst.push_back(s.Place(square, Matrix::Translation(6.5, 0.5, 0)));
    const auto pairs = s.Candidates(CollisionBroadphasePairs);
    EXPECT_EQ(s.engine->grid->cellSize[2], 0.0);
    ASSERT_EQ(pairs.size(), 1u);
    const std::set<const Vexil_Instance*> got = {pairs[0].first, pairs[0].second};
    const std::set<const Vexil_Instance*> expected = {inst[3], inst[8]};
    EXPECT_EQ(got, expected);
}

}  // namespace
