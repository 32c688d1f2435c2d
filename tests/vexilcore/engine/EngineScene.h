#pragma once
// A small host for the engine tests: sets whose boxes the test chooses,
// placement matrices, and callbacks that record how they are called.
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/BroadphaseGrid.h"
#include "engine/Vexil_Instance.h"
#include "engine/Vexil_Set.h"
#include "engine/Vexil_wrapper.h"
#include "engine/vexilcore.h"

namespace enginetest {

// The caller's handle of a set: its box in its own coordinates.
struct HostSet {
    double box[6];
};

// What the recording callbacks saw.
struct CallLog {
    std::map<void*, int> setBoxCalls;                       // per host set
    std::map<std::pair<void*, void*>, int> filterCalls;     // per (A, B) host pair, in call order
    std::vector<std::pair<void*, void*>> filterOrder;
    std::map<std::pair<void*, void*>, int> filterAnswers;   // scripted answers, default 0
    int faceCallbacks = 0;
};

inline CallLog*& Log() {
    static CallLog* log = nullptr;
    return log;
}

inline void RecordSetBox(void* hostSet, double box[6]) {
    if (Log()) ++Log()->setBoxCalls[hostSet];
    const auto* s = static_cast<HostSet*>(hostSet);
    for (int i = 0; i < 6; ++i) box[i] = s->box[i];
}

inline int RecordFilter(void* a, void* b) {
    CallLog* log = Log();
    if (!log) return 0;
    ++log->filterCalls[{a, b}];
    log->filterOrder.emplace_back(a, b);
    const auto it = log->filterAnswers.find({a, b});
    return it == log->filterAnswers.end() ? 0 : it->second;
}

inline void CountFaceBox(void*, double box[6]) {
    if (Log()) ++Log()->faceCallbacks;
    for (int i = 0; i < 6; ++i) box[i] = 0.0;
}
inline int CountFaceType(void*, int* type) {
    if (Log()) ++Log()->faceCallbacks;
    *type = 1;
    return 0;
}
inline int CountFaceSense(void*, int* sense) {
    if (Log()) ++Log()->faceCallbacks;
    *sense = 1;
    return 0;
}

// Row-major placement matrix: rotation rows in 0-2, 4-6, 8-10, translation in
// 3, 7, 11, scale in 15.
struct Matrix {
    double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix Translation(double x, double y, double z) {
        Matrix a;
        a.m[3] = x;
        a.m[7] = y;
        a.m[11] = z;
        return a;
    }
    // Rotation by angle about the unit axis (Rodrigues), then translation.
    static Matrix Rotation(const double axis[3], double angle, double x = 0, double y = 0,
                           double z = 0) {
        Matrix a = Translation(x, y, z);
        const double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
        const double u = axis[0], v = axis[1], w = axis[2];
        const double r[9] = {t * u * u + c,     t * u * v - s * w, t * u * w + s * v,
                             t * u * v + s * w, t * v * v + c,     t * v * w - s * u,
                             t * u * w - s * v, t * v * w + s * u, t * w * w + c};
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) a.m[4 * row + col] = r[3 * row + col];
        return a;
    }
};

// An engine with the recording set-box callback, and the host sets it places.
class Scene {
public:
    Scene() : engine(std::make_unique<Vexil_wrapper>()) {
        Log() = &log;
        engine->setSetBoxCallback(RecordSetBox);
    }
    ~Scene() { Log() = nullptr; }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Vexil_Set* AddSet(double x0, double y0, double z0, double x1, double y1, double z1) {
        hostSets.push_back(std::make_unique<HostSet>(HostSet{{x0, y0, z0, x1, y1, z1}}));
        Vexil_Set* set = nullptr;
        engine->createSet(hostSets.back().get(), &set);
        return set;
    }
    Vexil_Instance* Place(Vexil_Set* set, const Matrix& m) {
        Vexil_Instance* instance = nullptr;
        // Host handles are small distinct numbers, so log entries read well.
        void* host = reinterpret_cast<void*>(std::uintptr_t(++hostCounter));
        engine->createInstance(host, set, &instance, m.m);
        return instance;
    }
    static void* Host(int k) { return reinterpret_cast<void*>(std::uintptr_t(k)); }

    std::vector<InstancePair> Candidates(int mode) {
        engine->mode = mode;
        engine->RefreshSetBoxes();
        std::vector<InstancePair> out;
        engine->Broadphase(out);
        return out;
    }

    CallLog log;
    std::unique_ptr<Vexil_wrapper> engine;
    std::vector<std::unique_ptr<HostSet>> hostSets;
    int hostCounter = 0;
};

}  // namespace enginetest
