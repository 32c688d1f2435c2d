#include "engine/ChangedInstances.h"

#include <algorithm>

#include "engine/Vexil_Instance.h"

namespace vexil::detail {

namespace {
// Marks the keys of face-pair results; the rest of a key is its number.
constexpr uint64_t kFaceKey = uint64_t(1) << 63;
constexpr std::size_t kNoLink = ~std::size_t(0);
// The pool of links is rebuilt when it holds more than this many links per
// result, plus the slack: the links of dropped results then outweigh the rest.
constexpr std::size_t kLinksPerResult = 4;
constexpr std::size_t kLinksSlack = 1024;
// With this many results per moved instance or fewer, one pass over the
// results in order (their instances lie in address order) costs less than
// following every moved instance's chain.
constexpr std::size_t kResultsPerMovedForChains = 32;

// Guesses by interpolation before halving.
constexpr int kInterpolatedProbes = 4;

// Where number lies in the increasing list, or kNoLink. Numbers are given in
// order and dropped here and there, so the list is close to an even spread
// and interpolation finds most in a probe or two.
std::size_t Position(const std::vector<uint64_t>& numbers, uint64_t number) {
    std::size_t lo = 0, hi = numbers.size();  // [lo, hi)
    for (int probe = 0; lo < hi; ++probe) {
        const uint64_t first = numbers[lo], last = numbers[hi - 1];
        if (number < first || number > last) return kNoLink;
        std::size_t at = lo + (hi - lo) / 2;
        if (probe < kInterpolatedProbes && last > first) {
            const double share = double(number - first) / double(last - first);
            at = lo + std::min(hi - 1 - lo, std::size_t(share * double(hi - 1 - lo)));
        }
        if (numbers[at] == number) return at;
        if (numbers[at] < number) {
            lo = at + 1;
        } else {
            hi = at;
        }
    }
    return kNoLink;
}

// Removes the entries at the sorted, distinct positions from the list and
// from its numbers when given.
template <class T>
void RemoveAt(const std::vector<std::size_t>& at, std::vector<T>& list,
              std::vector<uint64_t>* numbers) {
    if (at.empty()) return;
    std::size_t to = at[0];
    for (std::size_t k = 0; k < at.size(); ++k) {
        const std::size_t from = at[k] + 1;
        const std::size_t end = k + 1 < at.size() ? at[k + 1] : list.size();
        std::copy(list.begin() + std::ptrdiff_t(from), list.begin() + std::ptrdiff_t(end),
                  list.begin() + std::ptrdiff_t(to));
        if (numbers) {
            std::copy(numbers->begin() + std::ptrdiff_t(from),
                      numbers->begin() + std::ptrdiff_t(end),
                      numbers->begin() + std::ptrdiff_t(to));
        }
        to += end - from;
    }
    list.resize(to);
    if (numbers) numbers->resize(to);
}

void SortDistinct(std::vector<std::size_t>& v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
}
}  // namespace

void ChangedInstances::Add(Vexil_Instance* instance) {
    if (instance->changedSlot != kNotListed) return;
    instance->changedSlot = list_.size();
    list_.push_back(instance);
}

void ChangedInstances::Remove(Vexil_Instance* instance) {
    const std::size_t slot = instance->changedSlot;
    if (slot == kNotListed) return;
    Vexil_Instance* last = list_.back();
    list_[slot] = last;
    last->changedSlot = slot;
    list_.pop_back();
    instance->changedSlot = kNotListed;
}

void ChangedInstances::ClearMoved() {
    std::size_t kept = 0;
    for (Vexil_Instance* instance : list_) {
        instance->moved = false;
        if (!instance->isNew) {
            instance->changedSlot = kNotListed;
            continue;
        }
        instance->changedSlot = kept;
        list_[kept++] = instance;
    }
    list_.resize(kept);
}

void ChangedInstances::ClearNew() {
    std::size_t kept = 0;
    for (Vexil_Instance* instance : list_) {
        instance->isNew = false;
        if (!instance->moved) {
            instance->changedSlot = kNotListed;
            continue;
        }
        instance->changedSlot = kept;
        list_[kept++] = instance;
    }
    list_.resize(kept);
}

void ChangedInstances::SortByCreation() {
    std::sort(list_.begin(), list_.end(),
              [](const Vexil_Instance* a, const Vexil_Instance* b) { return a->id < b->id; });
    for (std::size_t k = 0; k < list_.size(); ++k) list_[k]->changedSlot = k;
}

void ResultIndex::DropMoved(const std::vector<Vexil_Instance*>& changed,
                            const std::vector<std::unique_ptr<Vexil_Instance>>& instances,
                            std::vector<InstancePair>& pairs, std::vector<FacePair>& faces) {
    const std::size_t live = pairs.size() + faces.size();
    dropPairs_.clear();
    dropFaces_.clear();
    std::size_t moved = 0;
    for (const Vexil_Instance* instance : changed) moved += instance->moved ? 1 : 0;
    if (moved * kResultsPerMovedForChains >= live) {
        // Many moved: a pass over the results, and what is appended next is
        // left unnumbered (the index is rebuilt when a small move needs it).
        const bool numbered = InStep(pairs, faces);
        const auto gone = [this](uint64_t number) { alive_[std::size_t(number - base_)] = 0; };
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            if (!pairs[i].first->moved && !pairs[i].second->moved) continue;
            dropPairs_.push_back(i);
            if (numbered) gone(pairNumbers_[i]);
        }
        for (std::size_t i = 0; i < faces.size(); ++i) {
            if (!faces[i].instanceA->moved && !faces[i].instanceB->moved) continue;
            dropFaces_.push_back(i);
            if (numbered) gone(faceNumbers_[i]);
        }
        for (Vexil_Instance* instance : changed)
            if (instance->moved) instance->resultChain = kNoLink;
        RemoveAt(dropPairs_, pairs, numbered ? &pairNumbers_ : nullptr);
        RemoveAt(dropFaces_, faces, numbered ? &faceNumbers_ : nullptr);
        lazy_ = true;
        return;
    }
    lazy_ = false;
    if (!InStep(pairs, faces) || links_.size() > kLinksPerResult * live + kLinksSlack)
        Rebuild(instances, pairs, faces);
    for (Vexil_Instance* instance : changed) {
        if (!instance->moved) continue;
        for (std::size_t link = instance->resultChain; link != kNoLink; link = links_[link].next) {
            const uint64_t key = links_[link].key;
            const uint64_t number = key & ~kFaceKey;
            if (number < base_ || !alive_[std::size_t(number - base_)]) continue;
            alive_[std::size_t(number - base_)] = 0;
            const bool face = (key & kFaceKey) != 0;
            const std::size_t at = Position(face ? faceNumbers_ : pairNumbers_, number);
            if (at == kNoLink) continue;
            (face ? dropFaces_ : dropPairs_).push_back(at);
        }
        instance->resultChain = kNoLink;  // all of them go
    }
    SortDistinct(dropPairs_);
    SortDistinct(dropFaces_);
    RemoveAt(dropPairs_, pairs, &pairNumbers_);
    RemoveAt(dropFaces_, faces, &faceNumbers_);
}

void ResultIndex::Clear() {
    pairNumbers_.clear();
    faceNumbers_.clear();
    alive_.clear();
    base_ = next_;
    // Rebuilt, chains and links too, when a drop needs it: so the links do
    // not pile up over computations that drop everything.
    valid_ = false;
}

void ResultIndex::NoteAppended(const std::vector<InstancePair>& pairs,
                               const std::vector<FacePair>& faces) {
    if (lazy_ || !valid_ || pairs.size() < pairNumbers_.size() ||
        faces.size() < faceNumbers_.size()) {
        valid_ = false;  // something removed entries meanwhile: rebuilt at the next drop
        return;
    }
    for (std::size_t i = pairNumbers_.size(); i < pairs.size(); ++i) {
        const uint64_t number = next_++;
        pairNumbers_.push_back(number);
        alive_.push_back(1);
        Note(pairs[i].first, pairs[i].second, number);
    }
    for (std::size_t i = faceNumbers_.size(); i < faces.size(); ++i) {
        const uint64_t number = next_++;
        faceNumbers_.push_back(number);
        alive_.push_back(1);
        Note(faces[i].instanceA, faces[i].instanceB, number | kFaceKey);
    }
}

void ResultIndex::Rebuild(const std::vector<std::unique_ptr<Vexil_Instance>>& instances,
                          const std::vector<InstancePair>& pairs,
                          const std::vector<FacePair>& faces) {
    for (const auto& instance : instances) instance->resultChain = kNoLink;
    links_.clear();
    Clear();
    valid_ = true;
    NoteAppended(pairs, faces);
}

void ResultIndex::Note(Vexil_Instance* a, Vexil_Instance* b, uint64_t key) {
    Vexil_Instance* const both[2] = {a, a == b ? nullptr : b};
    for (Vexil_Instance* instance : both) {
        if (!instance) continue;
        links_.push_back({key, instance->resultChain});
        instance->resultChain = links_.size() - 1;
    }
}

}  // namespace vexil::detail
