#pragma once
// Small builders shared by the database tests: nodes from key/value pairs,
// array contents, and items reached the way a caller reaches them (through a
// collection and the interface query).
#include <gtest/gtest.h>

#include <boost/any.hpp>
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "edb/CSubstances.h"
#include "foundation/CQRDProjectSettings.h"
#include "foundation/qrd_shared_array.h"

namespace edb_test {

typedef qrd_shared_array<double> Arr;
typedef qrd_shared_array<int32_t> IntArr;
typedef std::pair<const wchar_t*, const wchar_t*> KeyText;

inline CQRDProjectSettings Node(std::initializer_list<KeyText> attributes) {
    CQRDProjectSettings node;
    for (const KeyText& a : attributes) node.SetString(a.first, a.second);
    return node;
}

// A node read from task text (for list attributes written with a size).
inline CQRDProjectSettings NodeFromText(const std::wstring& body) {
    CQRDProjectSettings node;
    EXPECT_TRUE(node.LoadFromText((L"header\nversion\n" + body + L"</settings>\n").c_str()));
    return node;
}

// A section node holding the item nodes under the tag, at indices 0, 1, ...
inline CQRDProjectSettings Section(const wchar_t* tag,
                                   std::initializer_list<CQRDProjectSettings> items) {
    CQRDProjectSettings section;
    int index = 0;
    for (const CQRDProjectSettings& item : items) section.SetChild(tag, item, index++);
    return section;
}

template <typename T>
std::vector<T> Values(const qrd_shared_array<T>& a) {
    return std::vector<T>(a.begin(), a.end());
}

template <typename T>
qrd_shared_array<T> Array(std::initializer_list<T> values) {
    qrd_shared_array<T> a;
    a.assign(values.begin(), values.end());
    return a;
}

template <typename I, typename Object>
int Query(Object& object, boost::shared_ptr<I>& out) {
    boost::any request(&out);
    return object.QueryInterface(request);
}

// The single item of a one-item section, queried for I.
template <typename I, typename Collection>
boost::shared_ptr<I> ItemThroughCollection(const CQRDProjectSettings& itemNode) {
    const auto collection =
        qrd::detail::MakeCollection<Collection>(Section(Collection::kItemTag, {itemNode}));
    qrd_shared_array<boost::shared_ptr<IQRDEDBItem>> items;
    EXPECT_EQ(collection->GetItems(items), 0);
    boost::shared_ptr<I> item;
    if (items.size() == 1) { EXPECT_EQ(Query(*items[0], item), 0); }
    return item;
}

}  // namespace edb_test
