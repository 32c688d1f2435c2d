// Torus faces on one torus, their regions meeting or apart across the
// seams of the periodic square: the coincident-face test decides by the
// regions on the torus, wherever the square is cut.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AnalyticParts.h"
#include "engine/Midphase.h"
#include "engine/OBB.h"
#include "engine/Vexil_Face.h"
#include "engine/Vexil_Instance.h"
#include "engine/Vexil_wrapper.h"

namespace {

using namespace analytic;

// The face-pair test on face 0 of each part, both at one pose.
int FacePair(Part& a, Part& b, const Pose& pose, bool touching) {
    auto* engine = static_cast<Vexil_wrapper*>(vexilCreateEngine());
    Install(engine);
    engine->setReportTouching(touching);
    auto sa = CreateSet(engine, a);
    auto sb = CreateSet(engine, b);
    const auto m = pose.Matrix();
    int ids[2] = {0, 1};
    Vexil_Instance* xa = nullptr;
    Vexil_Instance* xb = nullptr;
    engine->createInstance(&ids[0], sa->set, &xa, m.data());
    engine->createInstance(&ids[1], sb->set, &xb, m.data());
    vexil::detail::PrepareSet(*xa->set);
    vexil::detail::PrepareSet(*xb->set);
    Vexil_Face* fa = sa->faceRecords[0];
    Vexil_Face* fb = sb->faceRecords[0];
    // Each patch stands for a face of a closed torus cut into faces, so
    // that shared area collides with touching off.
    fa->openBoundary = fb->openBoundary = false;
    OBB la, lb, wa, wb;
    fa->GetOBB(&la, 0);
    fb->GetOBB(&lb, 0);
    Transform3f ta, tb;
    ta.SetFrom(xa->transform);
    tb.SetFrom(xb->transform);
    const int r = Vexil_wrapper::NarrowPhaseFacePair(engine, fa, xa->transform, fb, xb->transform,
                                                     OBB::Transformed(wa, ta, la),
                                                     OBB::Transformed(wb, tb, lb));
    vexilDeleteEngine(engine);
    return r;
}

struct Band {
    double u0, u1, v0, v1;
};

struct Row {
    std::string name;
    Band a, b;
    // 0 apart, 1 touching (along a common boundary), 2 overlapping.
    int relation;
};

std::vector<Row> Rows() {
    const double q = kPi / 2;
    std::vector<Row> rows;
    // Whole-tube bands and quarter patches about the axis.
    for (int k = 0; k < 4; ++k) {
        const double s = k * q;
        rows.push_back({"quarters " + std::to_string(k) + "/" + std::to_string((k + 1) % 4),
                        {s, s + q, 0, kTwoPi}, {s + q, s + 2 * q, 0, kTwoPi}, 1});
        rows.push_back({"opposite quarters " + std::to_string(k),
                        {s, s + q, 0, kTwoPi}, {s + 2 * q, s + 3 * q, 0, kTwoPi}, 0});
        rows.push_back({"same quarter " + std::to_string(k),
                        {s, s + q, 0, kTwoPi}, {s, s + q, 0, kTwoPi}, 2});
    }
    rows.push_back({"bands meeting at u = pi", {0.4, kPi, 0, kTwoPi}, {kPi, 5.5, 0, kTwoPi}, 1});
    rows.push_back({"bands across u = pi", {0.4, 3.4, 0, kTwoPi}, {3.0, 5.5, 0, kTwoPi}, 2});
    rows.push_back({"bands apart across u = pi", {0.4, 2.9, 0, kTwoPi}, {3.3, 5.5, 0, kTwoPi}, 0});
    // Rings of the tube meeting across the tube's own seam (v = 0 and pi).
    rows.push_back({"rings meeting at v = pi", {0, kTwoPi, 0.5, kPi}, {0, kTwoPi, kPi, 5.0}, 1});
    rows.push_back({"rings meeting at v = 0", {0, kTwoPi, -1.0, 0}, {0, kTwoPi, 0, 1.0}, 1});
    rows.push_back({"rings across v = pi", {0, kTwoPi, 0.5, 3.5}, {0, kTwoPi, 3.0, 5.0}, 2});
    rows.push_back({"rings apart", {0, kTwoPi, 0.5, 2.5}, {0, kTwoPi, 3.0, 5.0}, 0});
    // Patches meeting at a corner across both seams.
    rows.push_back({"patches at a corner across both seams", {2.5, kPi, -1, 0},
                    {kPi, 3.8, 0, 1}, 1});
    rows.push_back({"patches overlapping across both seams", {2.5, 3.3, -1, 0.1},
                    {3.0, 3.8, -0.1, 1}, 2});
    rows.push_back({"patches apart across both seams", {2.5, 3.0, -1, -0.1},
                    {3.3, 3.8, 0.1, 1}, 0});
    return rows;
}

TEST(TorusCoincidentSeam, RegionsDecideAcrossTheSeams) {
    const Pose poses[] = {Pose{}, Pose::Make({1, 2, 3}, 0.7, {0.5, -2, 3})};
    for (const Row& row : Rows())
        for (const Pose& pose : poses)
            for (bool touching : {false, true}) {
                Part a = TorusPatch(2, 0.5, row.a.u0, row.a.u1, row.a.v0, row.a.v1);
                Part b = TorusPatch(2, 0.5, row.b.u0, row.b.u1, row.b.v0, row.b.v1);
                const int want = row.relation == 2 || (row.relation == 1 && touching) ? 1 : 0;
                EXPECT_EQ(want, FacePair(a, b, pose, touching))
                    << row.name << (touching ? ", touching" : "")
                    << (pose.t[0] != 0 ? ", placed" : "");
                EXPECT_EQ(want, FacePair(b, a, pose, touching))
                    << row.name << " swapped" << (touching ? ", touching" : "");
            }
}

}  // namespace
