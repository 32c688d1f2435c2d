#include "faces/PlacedFaceCache.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "engine/Vexil_Face.h"
#include "faces/InstSetFace.h"
#include "geometry/Curve3d.h"

namespace vexil::detail {
namespace {

// Faces kept per thread before all are let go: a bound on the memory of a
// thread that walks a large assembly, well above one computation's faces.
constexpr size_t kMaxFaces = 4096;

bool SameBits(const void* a, const void* b, size_t n) { return std::memcmp(a, b, n) == 0; }

bool SameTransform(const Transform3d& a, const Transform3d& b) {
    return SameBits(a.R, b.R, sizeof a.R) && SameBits(&a.t, &b.t, sizeof a.t) &&
           SameBits(&a.s, &b.s, sizeof a.s);
}

bool SameBox(const OBB& a, const OBB& b) {
    const auto same = [](const Vector3f& x, const Vector3f& y) {
        return SameBits(&x.x, &y.x, sizeof x.x) && SameBits(&x.y, &y.y, sizeof x.y) &&
               SameBits(&x.z, &y.z, sizeof x.z);
    };
    return same(a.center, b.center) && same(a.axes[0], b.axes[0]) && same(a.axes[1], b.axes[1]) &&
           same(a.axes[2], b.axes[2]) && same(a.halfExtents, b.halfExtents);
}

// FNV-1a over the placement's bits: a record placed in many pair frames
// keeps its lookups short.
uint64_t PlacementHash(const Transform3d& t) {
    uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    mix(t.R, sizeof t.R);
    mix(&t.t, sizeof t.t);
    mix(&t.s, sizeof t.s);
    return h;
}

struct Key {
    const Vexil_Face* record;
    uint64_t placement;
    bool operator==(const Key& o) const { return record == o.record && placement == o.placement; }
};

struct KeyHash {
    size_t operator()(const Key& k) const {
        return std::hash<const Vexil_Face*>()(k.record) ^ static_cast<size_t>(k.placement);
    }
};

struct Entry {
    Transform3d placement;
    OBB box;
    bool hasBox = false;
    double tolerance = 0.0;
    std::unique_ptr<InstSetFace> face;
};

class Cache {
public:
    // Lets every face go when a record has been freed since (its address
    // may come back for another record) or the cache is full.
    void Refresh(size_t needed) {
        const uint64_t freed = Vexil_Face::RecordsFreed();
        if (freed == freed_ && faces_.size() + needed <= kMaxFaces) return;
        faces_.clear();
        freed_ = freed;
    }

    // taken: a face the pair already holds (a record placed twice alike,
    // as two instances of one set at one place, gets a face for each).
    InstSetFace* Get(const FaceRequest& r, double tolerance, const InstSetFace* taken) {
        const Key key{r.record, PlacementHash(*r.placement)};
        const auto range = faces_.equal_range(key);
        for (auto it = range.first; it != range.second; ++it) {
            const Entry& e = *it->second;
            if (e.face.get() != taken && e.tolerance == tolerance && e.hasBox == (r.box != nullptr) &&
                SameTransform(e.placement, *r.placement) && (!r.box || SameBox(e.box, *r.box)))
                return e.face.get();
        }
        auto e = std::make_unique<Entry>();
        e->placement = *r.placement;
        e->hasBox = r.box != nullptr;
        if (r.box) e->box = *r.box;
        e->tolerance = tolerance;
        e->face.reset(InstSetFace::Create(r.record, &e->placement, e->hasBox ? &e->box : nullptr));
        // A record that gives no face now may give one once its data loads.
        if (!e->face) return nullptr;
        InstSetFace* face = e->face.get();
        faces_.emplace(key, std::move(e));
        return face;
    }

private:
    std::unordered_multimap<Key, std::unique_ptr<Entry>, KeyHash> faces_;
    uint64_t freed_ = 0;
};

}  // namespace

void PlacedFacePair(const FaceRequest& a, const FaceRequest& b, double tolerance,
                    InstSetFace*& fa, InstSetFace*& fb) {
    thread_local Cache cache;
    cache.Refresh(2);
    fa = cache.Get(a, tolerance, nullptr);
    fb = cache.Get(b, tolerance, fa);
}

}  // namespace vexil::detail
