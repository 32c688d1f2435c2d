#include "foundation/TaskTreeBuilder.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include <boost/filesystem/path.hpp>

#include "foundation/TaskText.h"

namespace qrd::detail {

TaskTreeBuilder::TaskTreeBuilder(CQRDProjectSettings& root, const std::wstring& rootEndTag,
                                 const std::wstring& directory, const TaskReaderLimits& limits)
    : m_directory(directory), m_limits(limits) {
    root.ClearContent();
    m_frames.push_back(Frame{&root, rootEndTag});
    m_depth = 1;
}

namespace {

// The empty entries a load may have created once charactersRead characters
// are read; never less than what it has created already.
std::size_t PaddingAllowed(const TaskReaderLimits& limits, std::size_t charactersRead) {
    const std::size_t perCharacter = limits.paddingPerCharacter;
    if (charactersRead != 0 && perCharacter > limits.maxPaddingEntries / charactersRead)
        return limits.maxPaddingEntries;
    return std::min(limits.maxPaddingEntries, perCharacter * charactersRead);
}

}  // namespace

// One look-up: the key text is reused, and a new entry goes in at the place
// the look-up found.
template <typename Map>
typename Map::mapped_type& TaskTreeBuilder::Entry(Map& map) {
    auto it = map.lower_bound(m_key);
    if (it == map.end() || m_key < it->first)
        it = map.emplace_hint(it, std::piecewise_construct, std::forward_as_tuple(m_key),
                              std::forward_as_tuple());
    return it->second;
}

CQRDProjectSettings* TaskTreeBuilder::Open(const std::wstring& name) {
    CQRDProjectSettings* node = m_frames[m_depth - 1].node;
    if (!node) return nullptr;
    // A name holding a NUL unit is keyed by its text before it, as it is looked up.
    m_key = name.c_str();
    return node;
}

void TaskTreeBuilder::OpenChild(const std::wstring& name, int index, std::size_t charactersRead) {
    CQRDProjectSettings* parent = Open(name);
    if (m_depth == m_frames.size()) m_frames.emplace_back();
    Frame& frame = m_frames[m_depth++];
    frame.node = nullptr;
    frame.endTag.assign(1, L'/');
    frame.endTag += name;
    if (!parent || index < 0 || index > m_limits.maxChildIndex ||
        m_depth > m_limits.maxNestingDepth)
        return;
    CQRDProjectSettings::ChildMap& children = parent->m_children;
    auto it = children.lower_bound(m_key);
    const bool found = it != children.end() && !(m_key < it->first);
    const std::size_t have = found ? it->second.size() : 0;
    const std::size_t slot = static_cast<std::size_t>(index);
    // Only the empty entries ahead of the one read are charged.
    const std::size_t padding = slot > have ? slot - have : 0;
    if (padding > PaddingAllowed(m_limits, charactersRead) - m_paddingUsed) return;
    if (!found)
        it = children.emplace_hint(it, std::piecewise_construct, std::forward_as_tuple(m_key),
                                   std::forward_as_tuple());
    m_paddingUsed += padding;
    std::vector<CQRDProjectSettings>& list = it->second;
    if (list.size() <= slot) list.resize(slot + 1);
    CQRDProjectSettings& child = list[slot];
    child.ClearContent();
    frame.node = &child;
}

std::wstring* TaskTreeBuilder::Scalar(const std::wstring& name) {
    CQRDProjectSettings* node = Open(name);
    return node ? &Entry(node->m_attributes) : nullptr;
}

std::vector<std::wstring>* TaskTreeBuilder::List(const std::wstring& name) {
    CQRDProjectSettings* node = Open(name);
    return node ? &Entry(node->m_arrayAttributes) : nullptr;
}

void TaskTreeBuilder::ExpandToken(std::wstring& value) const {
    value = ExpandConfigDir(m_directory, value,
                            static_cast<wchar_t>(boost::filesystem::path::preferred_separator));
}

}  // namespace qrd::detail
