#include "ExactFixture.h"

#include <algorithm>
#include <cmath>

#include "engine/Midphase.h"
#include "engine/Vexil_Instance.h"
#include "engine/Vexil_wrapper.h"

namespace exactbench {

using analytic::Closest;
using analytic::operator+;
using analytic::operator-;
using analytic::operator*;
using analytic::Face;
using analytic::Part;
using analytic::Pose;
using analytic::V3;

const std::vector<PartSpec>& PartSpecs() {
    static const std::vector<PartSpec> specs = {
        {"box", Recipe::kBox, {0.5, 0.5, 0.5, 0, 0, 0}},
        {"capped cylinder", Recipe::kCylinder, {0.5, -0.5, 0.5, 0, 0, 0}},
        {"bore", Recipe::kBore, {0.5, 0.25, -0.5, 0.5, 0, 0}},
        {"sphere cap", Recipe::kSphereZone, {0.5, 0.6, analytic::kPi / 2, 0, 0, 0}},
        {"sphere band", Recipe::kSphereZone, {0.5, -0.4, 0.4, 0, 0, 0}},
        {"frustum", Recipe::kFrustum, {0.25, 0.5, -0.5, 0.5, 0, 0}},
        {"torus patch",
         Recipe::kTorusPatch,
         {0.4, 0.15, 0, analytic::kPi / 2, -analytic::kPi / 2, analytic::kPi / 2}},
        {"extruded ellipse", Recipe::kExtrudedEllipse, {0.5, 0.3, 1.0, 0, 0, 0}},
        {"revolved line", Recipe::kRevolvedLine, {0.25, -0.5, 0.5, 0.5, 0, 0}},
    };
    return specs;
}

Part Build(const PartSpec& s) {
    const auto& p = s.p;
    switch (s.recipe) {
        case Recipe::kBox:
            return analytic::Box(p[0], p[1], p[2]);
        case Recipe::kCylinder:
            return analytic::CappedCylinder(p[0], p[1], p[2]);
        case Recipe::kBore:
            return analytic::PlateWithHole(p[0], p[1], p[2], p[3]);
        case Recipe::kSphereZone:
            return analytic::SphereZone(p[0], p[1], p[2]);
        case Recipe::kFrustum:
            return analytic::ConeFrustum(p[0], p[1], p[2], p[3]);
        case Recipe::kTorusPatch:
            return analytic::TorusPatch(p[0], p[1], p[2], p[3], p[4], p[5]);
        case Recipe::kExtrudedEllipse:
            return analytic::Extruded(analytic::EllipseProfile(p[0], p[1]), p[2], p[0]);
        case Recipe::kRevolvedLine:
            return analytic::Revolved(analytic::LineEdge({p[0], 0, p[1]}, {p[2], 0, p[3]}),
                                      std::max(p[0], p[2]));
    }
    return {};
}

std::vector<Part>& Parts() {
    static std::vector<Part> parts = [] {
        std::vector<Part> out;
        for (const PartSpec& s : PartSpecs()) {
            out.push_back(Build(s));
            out.back().name = s.name;
        }
        return out;
    }();
    return parts;
}

const std::array<KindFace, 5>& KindFaces() {
    // The box's +z face, the cap, the cylinder's side, the frustum's side and
    // the torus patch.
    static const std::array<KindFace, 5> faces = {{{"plane", kBoxPart, 5},
                                                   {"sphere", kCapPart, 0},
                                                   {"cylinder", kCylinderPart, 0},
                                                   {"cone", kFrustumPart, 0},
                                                   {"torus", kTorusPart, 0}}};
    return faces;
}

namespace {

// The rotation taking the unit vector u onto the unit vector w.
Pose Aligning(const V3& u, const V3& w) {
    const V3 axis = analytic::Cross(u, w);
    const double s = analytic::Norm(axis), c = analytic::Dot(u, w);
    if (s < 1e-12) {
        if (c > 0) return Pose{};
        // Half a turn about any axis normal to u.
        const V3 other = std::fabs(u[0]) < 0.9 ? V3{1, 0, 0} : V3{0, 1, 0};
        return Pose::Make(analytic::Cross(u, other), analytic::kPi, {0, 0, 0});
    }
    return Pose::Make(axis, std::atan2(s, c), {0, 0, 0});
}

V3 Centre(const double box[6]) {
    return {(box[0] + box[3]) / 2, (box[1] + box[4]) / 2, (box[2] + box[5]) / 2};
}

// The face's point at the middle of its chart and its outward normal there.
void MidPoint(const Face& f, V3& point, V3& normal) {
    const double u = (f.u0 + f.u1) / 2, v = (f.v0 + f.v1) / 2;
    point = f.at(u, v);
    normal = (f.sense == 2 ? -1.0 : 1.0) * f.SurfaceNormal(point, u, v);
}

constexpr double kDirectionGap = 1e-4;
constexpr int kVariants = 4;
// A placement whose oracle distance is this close to its gap (relative)
// has reached it.
constexpr double kGapSlack = 1e-3;
constexpr int kSearchSamples = 48;
constexpr int kCheckSamples = 80;
constexpr int kFineCheckSamples = 120;
constexpr double kFineCheckGap = 1e-4;
constexpr int kPartSamples = 12;
constexpr int kProjectionSamples = 16;
constexpr int kProjectionRounds = 200;
// Face pairs of two parts polished after the grid search.
constexpr size_t kPolishedFacePairs = 3;

// The grid search leaves closest points on a boundary, or in a flat valley,
// short of the minimum: alternate projections of each point onto the other
// face (each a search over two parameters only) until neither improves.
Closest Alternate(const Face& fa, const Pose& pa, const Face& fb, const Pose& pb, Closest c) {
    for (int round = 0; round < kProjectionRounds && c.distance > 0; ++round) {
        const Closest onA = analytic::FacePoint(fa, pa, c.b, kProjectionSamples);
        const Closest onB = analytic::FacePoint(fb, pb, onA.a, kProjectionSamples);
        const double d = analytic::Norm(onA.a - onB.a);
        if (!(d < c.distance)) break;
        const bool crawling = c.distance - d <= 1e-15 * (1 + d);
        c = {d, onA.a, onB.a};
        if (crawling) break;
    }
    return c;
}

Closest FacesApart(const Face& fa, const Face& fb, const Pose& b, int samples) {
    const Pose identity;
    return Alternate(fa, identity, fb, b, analytic::FaceFace(fa, identity, fb, b, samples));
}

Closest PartsApart(const Part& pa, const Part& pb, const Pose& b) {
    const Pose identity;
    std::vector<std::pair<Closest, std::pair<size_t, size_t>>> found;
    for (size_t i = 0; i < pa.faces.size(); ++i)
        for (size_t j = 0; j < pb.faces.size(); ++j)
            found.push_back({analytic::FaceFace(pa.faces[i], identity, pb.faces[j], b, kPartSamples), {i, j}});
    std::sort(found.begin(), found.end(),
              [](const auto& l, const auto& r) { return l.first.distance < r.first.distance; });
    Closest best;
    for (size_t k = 0; k < found.size() && k < kPolishedFacePairs; ++k) {
        const auto [i, j] = found[k].second;
        const Closest c = Alternate(pa.faces[i], identity, pb.faces[j], b, found[k].first);
        if (c.distance < best.distance) best = c;
    }
    return best;
}

Closest Measure(const Part& pa, const Face* fa, const Part& pb, const Face* fb, const Pose& b,
                int samples = kSearchSamples) {
    return fa ? FacesApart(*fa, *fb, b, samples) : PartsApart(pa, pb, b);
}
}  // namespace

Placed PlaceAtGap(const Part& pa, const Face* fa, const Part& pb, const Face* fb, double gap,
                  int variant) {
    static const V3 kDirections[] = {{1, 0.3, 0.2}, {-0.2, 1, 0.5}, {0.3, -0.4, 1}, {-1, -0.5, -0.3}};
    const double tilt = 0.3 + 0.35 * variant, spin = 1.1 * variant + 0.4;
    Pose b;
    if (fa) {
        // The faces face each other along A's normal, B tilted and spun.
        V3 ca, na, cb, nb;
        MidPoint(*fa, ca, na);
        MidPoint(*fb, cb, nb);
        const Pose spun = Pose::Make(na, spin, {0, 0, 0});
        // A generic tilt: no line or surface contacts, whose flat valleys
        // the oracle's polish crawls along.
        const Pose tilted = Pose::Make(analytic::Cross(na, {0.37, 0.71, 0.6}), tilt, {0, 0, 0});
        b = spun.After(tilted.After(Aligning(nb, -1.0 * na)));
        b.t = ca + 1.5 * na - b(cb);
    } else {
        const V3 d = analytic::Unit(kDirections[variant % 4]);
        b = Pose::Make({0.3, 1, -0.6}, spin, {0, 0, 0});
        b.t = Centre(pa.box) + 2.5 * d - b(Centre(pb.box));
    }
    const double target = std::max(gap, 0.0);
    Closest c = Measure(pa, fa, pb, fb, b);
    V3 n{1, 0, 0};
    for (int round = 0; round < 16; ++round) {
        // Near contact the closest points fix the direction poorly.
        if (c.distance > kDirectionGap || round == 0) n = analytic::Unit(c.b - c.a);
        if (std::fabs(c.distance - target) <= 1e-12 * (1 + target)) {
            // Every answer is a distance of two face points, so the least
            // of two searches is the better one.
            if (!fa) break;
            const Closest check = Measure(pa, fa, pb, fb, b, kCheckSamples);
            if (!(check.distance < c.distance - 1e-12 * (1 + target))) break;
            c = check;
        }
        b.t = b.t + (target - c.distance) * n;
        c = Measure(pa, fa, pb, fb, b);
    }
    if (gap < 0) {
        b.t = b.t + gap * n;
        c = Measure(pa, fa, pb, fb, b);
    }
    if (fa && gap > 0) {
        // Where two regions nearly meet, the searches can settle in either:
        // the truth is the least distance either finds, whatever the gap. At
        // the smallest gaps a flat valley can hide a crossing beside it,
        // which only a finer grid sees.
        const Closest check =
            Measure(pa, fa, pb, fb, b, gap <= kFineCheckGap ? kFineCheckSamples : kCheckSamples);
        if (check.distance < c.distance) c = check;
    }
    if (!(c.distance > 0)) c.distance = 0;
    return {b, c};
}

Placed PlaceNearGap(const Part& pa, const Face* fa, const Part& pb, const Face* fb, double gap,
                    int variant) {
    const double target = std::max(gap, 0.0);
    Placed best;
    for (int k = 0; k < kVariants; ++k) {
        const Placed p = PlaceAtGap(pa, fa, pb, fb, gap, (variant + k) % kVariants);
        if (std::fabs(p.truth.distance - target) <= kGapSlack * target + 1e-12) return p;
        if (k == 0 || std::fabs(p.truth.distance - target) < std::fabs(best.truth.distance - target))
            best = p;
    }
    return best;
}

const std::vector<Pose>& CommonMotions() {
    static const std::vector<Pose> motions = {
        Pose{}, Pose::Make({1, 2, 3}, 0.7, {0.5, -1.25, 2}),
        Pose::Make({-2, 0.5, 1}, 2.1, {-3, 0.25, 1}), Pose::Make({0, 1, 0}, -1.3, {10, 20, -5})};
    return motions;
}

EnginePair::EnginePair(Part& a, Part& b, bool touching)
    : engine_(static_cast<Vexil_wrapper*>(vexilCreateEngine())) {
    analytic::TheHost().chordError = gEngineChord;
    analytic::Install(engine_);
    engine_->setReportTouching(touching);
    sa_ = analytic::CreateSet(engine_, a);
    sb_ = analytic::CreateSet(engine_, b);
    const auto m = Pose{}.Matrix();
    engine_->createInstance(&ids_[0], sa_->set, &a_, m.data());
    engine_->createInstance(&ids_[1], sb_->set, &b_, m.data());
    vexil::detail::PrepareSet(*a_->set);
    vexil::detail::PrepareSet(*b_->set);
}

EnginePair::~EnginePair() { vexilDeleteEngine(engine_); }

void EnginePair::Place(const Pose& pa, const Pose& pb) {
    const auto ma = pa.Matrix(), mb = pb.Matrix();
    engine_->SetTransform(a_, ma.data());
    engine_->SetTransform(b_, mb.data());
}

Vexil_Face* EnginePair::FaceA(int index) const { return sa_->faceRecords[size_t(index)]; }
Vexil_Face* EnginePair::FaceB(int index) const { return sb_->faceRecords[size_t(index)]; }

double OffFace(const Part& part, const Face* face, const Pose& pose, const V3& q) {
    if (face) return analytic::FacePoint(*face, pose, q).distance;
    double best = 1e300;
    for (const Face& f : part.faces) best = std::min(best, analytic::FacePoint(f, pose, q).distance);
    return best;
}

// Points this close to their faces make a distance the oracle must match.
constexpr double kOnFace = 1e-9;

void AnswerCheck::Add(bool found, double distance, double off) {
    double e = 1e300;
    if (found) {
        lowest = std::min(lowest, distance);
        highest = std::max(highest, distance);
        e = std::fabs(distance - truth_);
        if (distance < truth_ && off <= kOnFace) {
            oracleShort = std::max(oracleShort, truth_ - distance);
            e = 0.0;
        }
    }
    largest = std::max(largest, e);
    sum_ += e;
    ++count_;
    mean = sum_ / double(count_);
    agrees = agrees && e <= kAgreement;
}

V3 ToV3(const double p[3]) { return {p[0], p[1], p[2]}; }

}  // namespace exactbench
