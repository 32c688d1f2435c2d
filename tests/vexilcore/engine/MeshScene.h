#pragma once
// Host mesh parts placed in one engine, for the midphase tests: each part a
// set of its own unless placed again, instances placed by row-major
// matrices, host handles 1, 2, 3, ... in creation order.
#include <algorithm>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "MeshHost.h"
#include "engine/Vexil_Instance.h"
#include "engine/Vexil_wrapper.h"

namespace enginetest {

class MeshScene {
public:
    MeshScene() { meshhost::Install(&engine); }
    MeshScene(const MeshScene&) = delete;
    MeshScene& operator=(const MeshScene&) = delete;

    Vexil_Set* AddSet(meshhost::Part part) {
        parts.push_back(std::make_unique<meshhost::Part>(std::move(part)));
        sets.push_back(meshhost::CreateSet(&engine, *parts.back()));
        return sets.back();
    }
    Vexil_Instance* Place(Vexil_Set* set, const double matrix[16]) {
        Vexil_Instance* instance = nullptr;
        engine.createInstance(reinterpret_cast<void*>(instances.size() + 1), set, &instance,
                              matrix);
        instances.push_back(instance);
        return instance;
    }
    // A part of its own, placed once.
    Vexil_Instance* Add(meshhost::Part part, const meshhost::Placement& at = {}) {
        return Place(AddSet(std::move(part)), at.m);
    }
    bool Compute(int mode) {
        bool colliding = false;
        engine.ComputeCollision(mode, &colliding);
        return colliding;
    }
    int Index(const Vexil_Instance* i) const {
        return int(std::find(instances.begin(), instances.end(), i) - instances.begin());
    }
    std::set<std::pair<int, int>> PairIndices() const {
        std::set<std::pair<int, int>> out;
        for (const InstancePair& p : engine.instancePairResults) {
            const int a = Index(p.first), b = Index(p.second);
            out.insert({std::min(a, b), std::max(a, b)});
        }
        return out;
    }

    Vexil_wrapper engine;
    std::vector<std::unique_ptr<meshhost::Part>> parts;
    std::vector<Vexil_Set*> sets;
    std::vector<Vexil_Instance*> instances;
};

}  // namespace enginetest
