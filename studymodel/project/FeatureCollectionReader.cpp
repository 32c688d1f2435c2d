/*
 * Locates a section's items in the settings tree without copying them, and turns the face and body
 * collections gathered while reading into the caller's arrays, replacing what those held.
 */
#include "project/FeatureCollectionReader.h"

namespace qrd::detail {

Section FindSection(const CQRDProjectSettings& root, const wchar_t* collectionKey,
                    const wchar_t* itemKey) {
    // Static because Section keeps a reference to its items; a local vector would be gone once the
    // section is returned.
    static const std::vector<CQRDProjectSettings> kNoItems;
    const auto collections = root.Children().find(collectionKey ? collectionKey : L"");
    if (collections == root.Children().end() || collections->second.empty())
        return Section{SectionState::kAbsent, kNoItems};
    // Later collections under the same key are ignored.
    const CQRDProjectSettings& collection = collections->second.front();
    const auto items = collection.Children().find(itemKey ? itemKey : L"");
    if (items == collection.Children().end()) return Section{SectionState::kNoItemList, kNoItems};
    return Section{items->second.empty() ? SectionState::kEmpty : SectionState::kRead, items->second};
}

void HandOutFaces(const SolverFaceList& list,
                  qrd_shared_array<boost::shared_ptr<IQRDSlvFace>>& out) {
    out.assign(list.begin(), list.end());
}

void HandOutBodies(const SolverBodyMap& map,
                   qrd_shared_array<boost::shared_ptr<IQRDSlvBody>>& out) {
    // Sized up front, so each slot is then overwritten by index.
    out.resize(map.size());
    std::size_t i = 0;
    for (const auto& entry : map) out[i++] = entry.second;
}

}  // namespace qrd::detail
