#include "edb/CSubstances.h"

#include <cstring>

#include "CQRDString.h"
#include "QRDGuid.h"

namespace {

bool IsNullGuid(const _GUID& guid) {
    static const _GUID kNull = {};
    return std::memcmp(&guid, &kNull, sizeof guid) == 0;
}

}  // namespace

const std::vector<CQRDProjectSettings>* CSubstances::ItemNodes(const wchar_t* itemTag) const {
    const auto it = m_node.Children().find(itemTag);
    return it == m_node.Children().end() ? nullptr : &it->second;
}

const CQRDProjectSettings* CSubstances::FindItemNode(const wchar_t* guidText,
                                                     const wchar_t* itemTag) const {
    // The null GUID is what a missing or malformed text converts to: it names
    // no item, so a broken reference never finds an unrelated one.
    if (!guidText) return nullptr;
    const _GUID wanted = guid_utils::BuildGUIDFromString(guidText);
    if (IsNullGuid(wanted)) return nullptr;
    const std::vector<CQRDProjectSettings>* nodes = ItemNodes(itemTag);
    if (!nodes) return nullptr;
    for (const CQRDProjectSettings& node : *nodes) {
        CQRDString text;
        if (!node.GetString(L"GUID", text)) continue;
        const _GUID stored = guid_utils::BuildGUIDFromString(text.c_str());
        if (std::memcmp(&stored, &wanted, sizeof wanted) == 0) return &node;
    }
    return nullptr;
}
