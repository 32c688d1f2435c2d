// The node as the host sees it: shared ownership, the list setters and the
// write-only interface.
#include <boost/pointer_cast.hpp>

#include "foundation/AttributeText.h"
#include "foundation/CQRDProjectSettings.h"

namespace {

// The host hands back only nodes that CreateSettings made; anything else is
// treated as no node at all.
const CQRDProjectSettings* AsNode(const boost::shared_ptr<IQRDProjectSettings>& node) {
    return dynamic_cast<const CQRDProjectSettings*>(node.get());
}

}  // namespace

boost::shared_ptr<CQRDProjectSettings> CQRDProjectSettings::Create() {
    return boost::shared_ptr<CQRDProjectSettings>(new CQRDProjectSettings());
}

boost::shared_ptr<IQRDProjectSettings> CQRDProjectSettings::CreateSettings() { return Create(); }

void CQRDProjectSettings::SetIntArray(const wchar_t* name, const qrd_shared_array<int32_t>& values) {
    std::vector<std::wstring>& list = m_arrayAttributes[CQRDString(name)];
    list.clear();
    for (const int32_t value : values) list.push_back(qrd::detail::FormatIntText(value));
}

void CQRDProjectSettings::SetIntArray(const wchar_t* name, const std::vector<int>& values) {
    std::vector<std::wstring>& list = m_arrayAttributes[CQRDString(name)];
    list.clear();
    for (const int value : values) list.push_back(qrd::detail::FormatIntText(value));
}

void CQRDProjectSettings::SetDoubleArray(const wchar_t* name,
                                         const qrd_shared_array<double>& values) {
    std::vector<std::wstring>& list = m_arrayAttributes[CQRDString(name)];
    list.clear();
    for (const double value : values) list.push_back(qrd::detail::FormatDoubleText(value));
}

void CQRDProjectSettings::SetChild(const wchar_t* name,
                                   const boost::shared_ptr<IQRDProjectSettings>& node) {
    const CQRDProjectSettings* source = AsNode(node);
    if (!source) return;
    SetChild(name, *source, 0);
}

void CQRDProjectSettings::SetString(const wchar_t* name, const CQRDString& value) {
    SetString(name, value.c_str());
}

void CQRDProjectSettings::SetChildList(
    const wchar_t* name, const qrd_shared_array<boost::shared_ptr<IQRDProjectSettings>>& nodes) {
    // The whole list is built first, so a null element leaves everything as it was.
    std::vector<CQRDProjectSettings> list;
    list.reserve(static_cast<std::size_t>(nodes.size()));
    for (const boost::shared_ptr<IQRDProjectSettings>& node : nodes) {
        const CQRDProjectSettings* source = AsNode(node);
        if (!source) return;
        list.push_back(*source);
    }
    m_children[CQRDString(name)].swap(list);
}
