/*
 * Checks how two branches of a sweep, stored as parallel point lists, are joined into closed loops
 * from the recorded starts and ends of solved runs. The first test feeds boundaries by hand and
 * compares the loops as text; the second checks how Solved and Unsolved record those boundaries. A
 * run normally becomes one loop that follows one branch and returns along the other.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geometry/Polyline3d.h"
#include "geometry/Tolerance.h"
#include "intersect/AssembleRuns.h"
#include "intersect/IntsPlaneTorus3d.h"

namespace {

// Branch A holds points (k, 0, 0) and branch B (k, 1, 0), k = 1 .. n; a loop
// is written as "a2 a1 b1 ...".
std::string Describe(const Polyline3d& p) {
    std::string out;
    for (const Point3d& q : p.points) {
        if (!out.empty()) out += ' ';
        out += (q.y == 0.0 ? 'a' : 'b') + std::to_string(static_cast<int>(q.x));
    }
    return out;
}

TEST(AssembleRuns, RunBoundaryRules) {
    const RunBoundaryKind S = RunStart, E = RunEnd;
    // Boundary indices count from 1 and name the first or last solved point of a run. With n = 4,
    // an end at 2 and a start at 3, the run is 3 4 1 2 across the wrap, so the loop goes back
    // along A from 2 to 3 and forward along B.
    struct Case {
        const char* name;
        int n;
        std::vector<RunBoundary> boundaries;
        std::vector<std::string> loops;
    } cases[] = {
        {"nothing solved", 0, {}, {}},
        {"solved everywhere: each branch a loop", 3, {}, {"a1 a2 a3", "b1 b2 b3"}},
        {"one run inside the sweep", 3, {{1, S}, {3, E}}, {"a1 a2 a3 b3 b2 b1"}},
        {"one run through angle 0", 4, {{2, E}, {3, S}}, {"a2 a1 a4 a3 b3 b4 b1 b2"}},
        {"began inside a run", 3, {{3, E}}, {"a1 a2 a3 b3 b2 b1"}},
        {"ended inside a run", 2, {{1, S}}, {"a1 a2 b2 b1"}},
        {"two runs", 4, {{1, S}, {2, E}, {3, S}, {4, E}}, {"a1 a2 b2 b1", "a3 a4 b4 b3"}},
        {"two runs, the first through angle 0",
         5,
         {{1, E}, {2, S}, {3, E}, {4, S}},
         {"a4 a5 a1 b1 b5 b4", "a2 a3 b3 b2"}},
        {"three runs: each branch a loop",
         3,
         {{1, E}, {2, S}, {2, E}, {3, S}, {3, E}},
         {"a1 a2 a3", "b1 b2 b3"}},
    };
    const Tolerance tol{1e-6, 1e-6};
    for (const Case& c : cases) {
        SweepRuns runs;
        for (int k = 1; k <= c.n; ++k) {
            runs.branchA.push_back(Point3d{double(k), 0.0, 0.0});
            runs.branchB.push_back(Point3d{double(k), 1.0, 0.0});
        }
        runs.boundaries = c.boundaries;
        IntsPlaneTorus3d sink(nullptr, nullptr, &tol);
        AssembleRuns(sink, runs);
        // Fatal on a mismatch, because the loop below indexes the curves by the expected count.
        ASSERT_EQ(sink.curves.size(), c.loops.size()) << c.name;
        for (size_t i = 0; i < c.loops.size(); ++i) {
            const auto& p = static_cast<const Polyline3d&>(*sink.curves[i]);
            EXPECT_TRUE(p.closed) << c.name;
            EXPECT_FALSE(sink.touching[i]) << c.name;
            EXPECT_EQ(Describe(p), c.loops[i]) << c.name;
        }
    }
}

TEST(AssembleRuns, BookkeepingRecordsStartsAndEnds) {
    SweepRuns runs;
    const Point3d p{};
    runs.Unsolved();  // nothing before: no boundary
    runs.Solved(p, p);
    runs.Solved(p, p);
    runs.Unsolved();
    runs.Unsolved();
    // Indices count solved points, not sweep steps: this is the sixth call but the third solved
    // point, so the new run starts at 3.
    runs.Solved(p, p);
    ASSERT_EQ(runs.boundaries.size(), 3u);
    EXPECT_EQ(runs.boundaries[0].index, 1);
    EXPECT_EQ(runs.boundaries[0].kind, RunStart);
    EXPECT_EQ(runs.boundaries[1].index, 2);
    EXPECT_EQ(runs.boundaries[1].kind, RunEnd);
    EXPECT_EQ(runs.boundaries[2].index, 3);
    EXPECT_EQ(runs.boundaries[2].kind, RunStart);
}

}  // namespace
