/*
 * Copies solver-body proxies into entries that compare with == and print readably in a failed
 * check, and offers short ways to write items and expected lists.
 */
#pragma once
// The solver-body proxies a reader hands out, as plain values.
#include <gtest/gtest.h>

#include <boost/shared_ptr.hpp>

#include <string>
#include <utility>
#include <vector>

#include "QRDGuid.h"
#include "foundation/IQRDProxyObject.h"
#include "foundation/qrd_shared_array.h"
#include "studymodel/project/ReaderTestSupport.h"

namespace reader_test {

struct BodyEntry {
    _GUID guid;
    std::vector<int32_t> indices;
    bool state;

    bool operator==(const BodyEntry& other) const {
        // The order of the indices counts: {1, 2} and {2, 1} are different entries.
        return Same(guid, other.guid) && indices == other.indices && state == other.state;
    }
};

// GoogleTest finds this through the namespace of BodyEntry, so it must stay there. Only the last
// GUID byte is printed, though the whole GUID is compared.
inline void PrintTo(const BodyEntry& entry, std::ostream* os) {
    *os << "{byte15=" << int(entry.guid.Data4[7]) << " indices=" << ::testing::PrintToString(entry.indices)
        << " state=" << entry.state << "}";
}

inline std::vector<BodyEntry> BodyView(const qrd_shared_array<boost::shared_ptr<IQRDSlvBody>>& bodies) {
    std::vector<BodyEntry> view;
    for (const boost::shared_ptr<IQRDSlvBody>& body : bodies) {
        // Zeroed, so an output that a getter leaves alone has a known value.
        BodyEntry entry{};
        body->GetGUID(entry.guid);
        entry.indices = Indices(*body);
        EXPECT_EQ(body->GetStateFlag(entry.state), 0);
        view.push_back(entry);
    }
    return view;
}

// Items with only integer or only text list attributes.
inline Item Ints(std::vector<std::pair<std::wstring, std::vector<int>>> lists) {
    Item item;
    item.intLists = std::move(lists);
    return item;
}
inline Item Texts(std::vector<std::pair<std::wstring, std::vector<std::wstring>>> lists) {
    Item item;
    item.textLists = std::move(lists);
    return item;
}

// Gives a braced list its type, which a template such as the one behind EXPECT_EQ cannot deduce.
inline std::vector<BodyEntry> Bodies(std::vector<BodyEntry> entries) { return entries; }

}  // namespace reader_test
