#pragma once
// The exact face of a part's first face record, built alone at the origin
// by an engine of the analytic host, with the tolerance 1e-9 installed on
// this thread while it stands.
#include <memory>
#include <utility>

#include "AnalyticParts.h"
#include "engine/Vexil_Face.h"
#include "engine/Vexil_wrapper.h"
#include "faces/InstSetFace.h"
#include "geometry/Globals.h"

namespace facetest {

class StandingFace {
  public:
    static constexpr double kTolerance = 1e-9;

    explicit StandingFace(analytic::Part part) : part_(std::move(part)) {
        analytic::Install(engine_);
        set_ = analytic::CreateSet(engine_, part_);
        face_.reset(InstSetFace::Create(static_cast<Vexil_Face*>(set_->faceRecords[0]), nullptr,
                                        nullptr));
        if (face_) face_->tolerance3d = face_->tolerance2d = Tolerance{kTolerance, kTolerance / 10};
    }
    ~StandingFace() {
        face_.reset();
        vexilDeleteEngine(engine_);
    }
    StandingFace(const StandingFace&) = delete;
    StandingFace& operator=(const StandingFace&) = delete;

    InstSetFace* get() const { return face_.get(); }
    // The face as its class, null when it is of another.
    template <class Face>
    Face* As() const {
        return dynamic_cast<Face*>(face_.get());
    }

  private:
    Vexil_Engine* engine_ = vexilCreateEngine();
    analytic::Part part_;
    std::unique_ptr<analytic::SetHandles> set_;
    ActiveToleranceScope scope_{kTolerance};
    std::unique_ptr<InstSetFace> face_;
};

}  // namespace facetest
