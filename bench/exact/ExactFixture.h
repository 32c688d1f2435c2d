#pragma once
// What every group of the exact benchmark shares: the analytic parts at unit
// size (with the recipe the peers rebuild them from), the face of each
// analytic kind, placements at a chosen gap found with the fixture's dense
// oracle, and an engine holding two placed parts.
#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCount.h"
#include "AnalyticParts.h"

class Vexil_wrapper;
class Vexil_Instance;
class Vexil_Face;

namespace exactbench {

// Counted by the program's operator new, on every thread.
using benchcommon::gAllocations;

// The chord errors of the peer's fine and coarse meshes.
constexpr double kFineChord = 1e-6;
constexpr double kCoarseChord = 1e-4;
// The chord error of the meshes our engine asks for (its fallback for face
// pairs without an exact path): kCoarseChord unless the command line sets
// another. At kFineChord a fine sphere band against a revolution near it
// gathers more triangle-pair candidates than memory holds.
extern double gEngineChord;
// Both answers within this of the oracle count as agreeing.
constexpr double kAgreement = 1e-6;

enum class Recipe {
    kBox,             // half extents
    kCylinder,        // r, z0, z1
    kBore,            // half side, hole radius, z0, z1
    kSphereZone,      // r, latitude 0, latitude 1
    kFrustum,         // r0, r1, z0, z1
    kTorusPatch,      // R, r, u0, u1, v0, v1
    kExtrudedEllipse, // a, b, height
    kRevolvedLine,    // rho0, z0, rho1, z1: the profile from (rho0, z0) to (rho1, z1)
};

struct PartSpec {
    std::string name;
    Recipe recipe;
    std::array<double, 6> p;
};

// The parts of the instance rows and the scenes, in this order.
enum PartIndex {
    kBoxPart,
    kCylinderPart,
    kBorePart,
    kCapPart,
    kBandPart,
    kFrustumPart,
    kTorusPart,
    kExtrudedPart,
    kRevolvedPart,
    kPartCount
};
const std::vector<PartSpec>& PartSpecs();
analytic::Part Build(const PartSpec& spec);
// Built once, kept for the whole run (the engine's handles point into them).
std::vector<analytic::Part>& Parts();

// The face of each analytic kind (plane, sphere, cylinder, cone, torus)
// that the face-pair rows use: a part and one of its faces.
struct KindFace {
    const char* name;
    int part;
    int face;
};
const std::array<KindFace, 5>& KindFaces();

// The placement of B against A (A unmoved) and the oracle's distance there.
struct Placed {
    analytic::Pose b;
    analytic::Closest truth;
};
// B turned by the variant's rotation, then moved along the oracle's closest
// direction until its distance to A is gap; a negative gap pushes it that
// far through A. Faces, or whole parts when the faces are null.
Placed PlaceAtGap(const analytic::Part& pa, const analytic::Face* fa, const analytic::Part& pb,
                  const analytic::Face* fb, double gap, int variant);

// PlaceAtGap from the variant on, the next variants tried while the
// oracle's distance misses the gap (a placement can end crossing where two
// regions nearly meet); the closest of them when none reaches it.
Placed PlaceNearGap(const analytic::Part& pa, const analytic::Face* fa, const analytic::Part& pb,
                    const analytic::Face* fb, double gap, int variant);

// Common rigid motions of a pair: every row is measured under each, the
// relative placement (and so the oracle's answer) unchanged.
const std::vector<analytic::Pose>& CommonMotions();

// An engine with two placed parts of the analytic host.
class EnginePair {
public:
    EnginePair(analytic::Part& a, analytic::Part& b, bool touching);
    ~EnginePair();
    EnginePair(const EnginePair&) = delete;
    EnginePair& operator=(const EnginePair&) = delete;

    void Place(const analytic::Pose& pa, const analytic::Pose& pb);
    Vexil_wrapper* engine() const { return engine_; }
    Vexil_Instance* a() const { return a_; }
    Vexil_Instance* b() const { return b_; }
    Vexil_Face* FaceA(int index) const;
    Vexil_Face* FaceB(int index) const;

private:
    Vexil_wrapper* engine_ = nullptr;
    std::unique_ptr<analytic::SetHandles> sa_, sb_;
    Vexil_Instance* a_ = nullptr;
    Vexil_Instance* b_ = nullptr;
    int ids_[2] = {0, 1};
};

// How far q lies from the face (or from the part's boundary when the face
// is null), the part placed by pose.
double OffFace(const analytic::Part& part, const analytic::Face* face, const analytic::Pose& pose,
               const analytic::V3& q);

// The check of one row's answers: the error of each against the oracle,
// largest and mean. The oracle's distance is that of two face points it
// found, an upper bound; an answer below it whose own points lie on the two
// faces shows the oracle fell short there, and counts as exact.
class AnswerCheck {
public:
    explicit AnswerCheck(double truth) : truth_(truth) {}
    // found: whether the system answered; off: how far its points lie from
    // their faces.
    void Add(bool found, double distance, double off);
    double largest = 0.0, mean = 0.0;
    double oracleShort = 0.0;  // the most an answer beat the oracle by
    double lowest = 1e300, highest = 0.0;  // the answers found
    bool agrees = true;        // every answer within kAgreement

private:
    double truth_;
    double sum_ = 0.0;
    int count_ = 0;
};

analytic::V3 ToV3(const double p[3]);

}  // namespace exactbench
