#pragma once
// What changed since the last computation, kept as lists so that a
// recomputation after a small edit visits only what the edit touched: the
// instances moved since the caller last cleared the flags or created since
// the last computation, and where each instance's results lie in the result
// lists.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/vexilcore.h"

namespace vexil::detail {

// Every instance whose moved or new flag is set is listed (an instance keeps
// its place in the list in its own record). A listed instance may have lost
// both flags since; it leaves the list at the next clear.
class ChangedInstances {
  public:
    static constexpr std::size_t kNotListed = ~std::size_t(0);

    // Lists the instance once.
    void Add(Vexil_Instance* instance);
    // Unlists it; the others may change places.
    void Remove(Vexil_Instance* instance);
    // Clears the moved flag of every listed instance; those that are not new
    // leave the list.
    void ClearMoved();
    // Clears the new flag of every listed instance; those that have not moved
    // leave the list.
    void ClearNew();
    // Creation order, which the instances' numbers follow.
    void SortByCreation();
    const std::vector<Vexil_Instance*>& List() const { return list_; }

  private:
    std::vector<Vexil_Instance*> list_;
};

// The result lists are plain vectors that the caller reads by position; this
// index numbers their entries in order and chains each instance's numbers
// from its record, so that the results of a few moved instances are found by
// search instead of by a pass over every result. Entries appended or removed
// outside a computation (deletions, the caller's removals) are noticed by the
// lists' sizes and the index is rebuilt once.
class ResultIndex {
  public:
    // Removes every result with a moved instance among changed from both
    // lists, keeping the order of the rest.
    void DropMoved(const std::vector<Vexil_Instance*>& changed,
                   const std::vector<std::unique_ptr<Vexil_Instance>>& instances,
                   std::vector<InstancePair>& pairs, std::vector<FacePair>& faces);
    // Both lists were emptied.
    void Clear();
    // Numbers the results appended since the last call (or drop).
    void NoteAppended(const std::vector<InstancePair>& pairs, const std::vector<FacePair>& faces);

    // Numbers what a computation appends, on every way out of it.
    class Appending {
      public:
        Appending(ResultIndex& index, const std::vector<InstancePair>& pairs,
                  const std::vector<FacePair>& faces)
            : index_(index), pairs_(pairs), faces_(faces) {}
        ~Appending() { index_.NoteAppended(pairs_, faces_); }
        Appending(const Appending&) = delete;
        Appending& operator=(const Appending&) = delete;

      private:
        ResultIndex& index_;
        const std::vector<InstancePair>& pairs_;
        const std::vector<FacePair>& faces_;
    };

  private:
    bool InStep(const std::vector<InstancePair>& pairs, const std::vector<FacePair>& faces) const {
        return valid_ && pairNumbers_.size() == pairs.size() && faceNumbers_.size() == faces.size();
    }
    void Rebuild(const std::vector<std::unique_ptr<Vexil_Instance>>& instances,
                 const std::vector<InstancePair>& pairs, const std::vector<FacePair>& faces);
    void Note(Vexil_Instance* a, Vexil_Instance* b, uint64_t key);

    // Increasing along each list; a number is never given twice, so a key an
    // instance keeps after its result was dropped finds nothing.
    std::vector<uint64_t> pairNumbers_, faceNumbers_;
    // Whether each number given since base_ still names a result: a link of
    // a dropped result is passed over without a search.
    std::vector<uint8_t> alive_;
    uint64_t base_ = 0;
    // The instances' chains of keys, newest first, in one pool; links of
    // dropped results stay until the pool is rebuilt.
    struct Link {
        uint64_t key;
        std::size_t next;
    };
    std::vector<Link> links_;
    uint64_t next_ = 0;
    bool valid_ = true;
    // Set after a drop by one pass over the results (and before the first
    // drop): what is appended then is not numbered, as the next drop may
    // well pass over the results again.
    bool lazy_ = true;
    std::vector<std::size_t> dropPairs_, dropFaces_;  // working lists
};

}  // namespace vexil::detail
