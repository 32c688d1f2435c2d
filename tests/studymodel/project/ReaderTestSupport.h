#pragma once
// Roots for the feature-collection readers' tests, built node by node, and
// the views of what a reader hands out.
#include <gtest/gtest.h>

#include <boost/shared_ptr.hpp>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "CQRDString.h"
#include "QRDGuid.h"
#include "features/IQRDFeature.h"
#include "foundation/CQRDProjectSettings.h"
#include "foundation/IQRDProxyObject.h"
#include "foundation/qrd_shared_array.h"

namespace reader_test {

// An item node: scalar attributes and integer or text list attributes.
struct Item {
    std::vector<std::pair<std::wstring, std::wstring>> scalars{};
    std::vector<std::pair<std::wstring, std::vector<int>>> intLists{};
    std::vector<std::pair<std::wstring, std::vector<std::wstring>>> textLists{};
    std::vector<std::pair<std::wstring, std::vector<CQRDProjectSettings>>> children{};

    // Written as task text and read back, so list attributes come as a file
    // gives them.
    CQRDProjectSettings Node() const {
        std::wstring text = L"h1\nh2\n";
        for (const auto& [key, value] : scalars)
            text += L"<" + key + L" value=\"" + value + L"\">\n";
        auto list = [&text](const std::wstring& key, const std::vector<std::wstring>& words) {
            text += L"<" + key + L" size=\"" + std::to_wstring(words.size()) + L"\">";
            for (const std::wstring& w : words) text += L" " + w;
            text += L" </" + key + L">\n";
        };
        for (const auto& [key, ids] : intLists) {
            std::vector<std::wstring> words;
            for (const int id : ids) words.push_back(std::to_wstring(id));
            list(key, words);
        }
        for (const auto& [key, words] : textLists) list(key, words);
        text += L"</settings>\n";
        CQRDProjectSettings node;
        EXPECT_TRUE(node.LoadFromText(text.c_str()));
        for (const auto& [key, nodes] : children)
            for (std::size_t i = 0; i < nodes.size(); ++i)
                node.SetChild(key.c_str(), nodes[i], static_cast<int>(i));
        return node;
    }
};

// An "ExcelParameter" node.
inline CQRDProjectSettings Parameter(const std::wstring& type, const std::wstring& value,
                                     const std::wstring& dependency = L"",
                                     const std::wstring& subId = L"") {
    Item item;
    if (!type.empty()) item.scalars.emplace_back(L"ExcelParameterType", type);
    item.scalars.emplace_back(L"ExcelParameterValue", value);
    if (!dependency.empty()) item.scalars.emplace_back(L"ExcelParameterDependencyType", dependency);
    if (!subId.empty()) item.scalars.emplace_back(L"ExcelParameterLinkedSubId", subId);
    return item.Node();
}

// A node whose first "ExcelParameterCollection" holds the parameters.
inline void AddParameters(CQRDProjectSettings& node, const std::vector<CQRDProjectSettings>& params) {
    CQRDProjectSettings collection;
    for (std::size_t i = 0; i < params.size(); ++i)
        collection.SetChild(L"ExcelParameter", params[i], static_cast<int>(i));
    node.SetChild(L"ExcelParameterCollection", collection, 0);
}

// The four shapes a section can take in the task file.
enum class Shape { kAbsent, kNoItemList, kEmptyList, kItems };

inline const char* ShapeName(Shape shape) {
    switch (shape) {
        case Shape::kAbsent: return "absent";
        case Shape::kNoItemList: return "no item list";
        case Shape::kEmptyList: return "empty list";
        case Shape::kItems: return "items";
    }
    return "?";
}

// Puts a section of the shape under root; kItems takes the nodes given.
inline void AddSection(CQRDProjectSettings& root, const wchar_t* collectionKey,
                       const wchar_t* itemKey, Shape shape,
                       const std::vector<CQRDProjectSettings>& items = {}) {
    if (shape == Shape::kAbsent) return;
    CQRDProjectSettings collection;
    if (shape == Shape::kEmptyList)
        collection.SetChildList(itemKey, qrd_shared_array<boost::shared_ptr<IQRDProjectSettings>>());
    if (shape == Shape::kItems)
        for (std::size_t i = 0; i < items.size(); ++i)
            collection.SetChild(itemKey, items[i], static_cast<int>(i));
    root.SetChild(collectionKey, collection, 0);
}

inline CQRDProjectSettings Named(const std::wstring& name, Item item = {}) {
    item.scalars.emplace_back(L"Name", name);
    return item.Node();
}

// The "Name" of every feature, in array order; "-" for an empty element.
template <class I>
std::vector<std::wstring> Names(const qrd_shared_array<boost::shared_ptr<I>>& features) {
    std::vector<std::wstring> names;
    for (const boost::shared_ptr<I>& feature : features) {
        CQRDString name;
        if (feature) feature->GetName(name);
        names.push_back(feature ? std::wstring(name.c_str()) : L"-");
    }
    return names;
}

typedef std::vector<std::pair<int, std::vector<int32_t>>> FaceView;

template <class Proxy>
std::vector<int32_t> Indices(const Proxy& proxy) {
    qrd_shared_array<int32_t> out;
    EXPECT_EQ(proxy.GetFeatureIndices(out), 0);
    return std::vector<int32_t>(out.begin(), out.end());
}

// Every proxy's id with its feature indices, in order.
template <class Faces>
FaceView View(const Faces& faces) {
    FaceView view;
    for (const auto& face : faces) {
        int id = -1;
        EXPECT_EQ(face->GetId(id), 0);
        view.emplace_back(id, Indices(*face));
    }
    return view;
}

inline _GUID Guid(const wchar_t* text) { return guid_utils::BuildGUIDFromString(text); }
inline bool Same(const _GUID& a, const _GUID& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace reader_test
