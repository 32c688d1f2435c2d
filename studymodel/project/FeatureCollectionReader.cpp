#include "project/FeatureCollectionReader.h"

namespace qrd::detail {

Section FindSection(const CQRDProjectSettings& root, const wchar_t* collectionKey,
                    const wchar_t* itemKey) {
    Section section;
    CQRDProjectSettings collection;
    if (!root.GetChild(collectionKey, collection, 0)) return section;
    if (!collection.GetChildren(itemKey, section.items)) {
        section.state = SectionState::kNoItemList;
        return section;
    }
    section.state = section.items.empty() ? SectionState::kEmpty : SectionState::kRead;
    return section;
}

void HandOutFaces(const SolverFaceList& list,
                  qrd_shared_array<boost::shared_ptr<IQRDSlvFace>>& out) {
    out.assign(list.begin(), list.end());
}

void HandOutBodies(const SolverBodyMap& map,
                   qrd_shared_array<boost::shared_ptr<IQRDSlvBody>>& out) {
    out.resize(map.size());
    std::size_t i = 0;
    for (const auto& entry : map) out[i++] = entry.second;
}

}  // namespace qrd::detail
