#pragma once
// One traced piece of a swept intersection curve: (angle, value) pairs in
// curve order, neighbours being neighbouring points of the curve.
#include <memory>
#include <vector>

struct TracePair {
    double angle = 0.0;
    double value = 0.0;
};

struct TraceBranch {
    std::vector<TracePair> pairs;
};

using TraceBranchList = std::vector<std::unique_ptr<TraceBranch>>;
