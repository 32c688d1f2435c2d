#pragma once
// Support for the tests of the device and selection features: the shared
// task file, inline items, features reached through the interface the
// project hands out, and arrays and GUIDs written as text.
#include <gtest/gtest.h>

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "FeatureTestSupport.h"
#include "QRDGuid.h"
#include "foundation/qrd_shared_array.h"

namespace qrd_test {

inline const CQRDProjectSettings& DeviceTask() {
    static const CQRDProjectSettings root = LoadTaskFile("device_features.task");
    return root;
}

// The item of the shared file.
inline CQRDProjectSettings DeviceItem(const wchar_t* collection, const wchar_t* item) {
    return ItemNode(DeviceTask(), collection, item);
}

// A task text holding one item with the given body.
inline CQRDProjectSettings InlineItem(const wchar_t* collection, const wchar_t* item,
                                      const std::wstring& body) {
    return ItemNode(LoadTask(Element(collection, 0, Element(item, 0, body))), collection, item);
}

// Built as the project builds it, handed out as its interface.
template <class F, class I = F>
boost::shared_ptr<I> Handed(const CQRDProjectSettings& node,
                            const boost::shared_ptr<IQRDGeometryDatabase>& database = {}) {
    return MakeFeature<F>(node, database);
}

template <class T>
std::wstring Join(const qrd_shared_array<T>& values) {
    std::wstring text;
    for (const T& value : values) {
        if (!text.empty()) text += L" ";
        text += AsText(value);
    }
    return text;
}

inline qrd_shared_array<int32_t> Ids(std::initializer_list<int32_t> ids) {
    qrd_shared_array<int32_t> out;
    out.assign(ids.begin(), ids.end());
    return out;
}

inline qrd_shared_array<CQRDString> Texts(std::initializer_list<const wchar_t*> texts) {
    qrd_shared_array<CQRDString> out;
    for (const wchar_t* text : texts) out.push_back(CQRDString(text));
    return out;
}

inline std::wstring GuidText(const _GUID& g) {
    wchar_t text[40];
    std::swprintf(text, 40, L"%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", g.Data1, g.Data2,
                  g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5],
                  g.Data4[6], g.Data4[7]);
    return text;
}

inline std::wstring AsText(const _GUID& g) { return GuidText(g); }

// What an operation of interface I with one output answered on the feature F
// built from a node, the output starting at sentinel.
template <class F, class I, class Out>
std::function<Answer(const CQRDProjectSettings&)> Getter(int (I::*op)(Out&) const, Out sentinel) {
    return [op, sentinel](const CQRDProjectSettings& node) {
        const boost::shared_ptr<I> feature = Handed<F, I>(node);
        Out out = sentinel;
        const int result = ((*feature).*op)(out);
        return Answer{result, AsText(out)};
    };
}

// One row of a getter table: the operation, the node it reads, the answer.
struct GetterCase {
    const char* name;
    std::function<Answer(const CQRDProjectSettings&)> op;
    CQRDProjectSettings node;
    Answer expected;
};

inline void CheckGetters(const std::vector<GetterCase>& cases) {
    for (const GetterCase& c : cases) EXPECT_EQ(c.op(c.node), c.expected) << c.name;
}

inline const _GUID kSentinelGuid = {
    0xEEEEEEEEu, 0xEEEE, 0xEEEE, {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}};

}  // namespace qrd_test
