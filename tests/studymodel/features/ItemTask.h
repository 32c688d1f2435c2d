#pragma once
// One feature item read from a task text, and the text forms of what its
// getters hand out, for the tables of the feature tests.
#include <cstdio>
#include <string>

#include "FeatureTestSupport.h"
#include "QRDGuid.h"

namespace qrd_test {

// The first item of the collection, as the project picks it.
inline CQRDProjectSettings ItemTask(const wchar_t* collection, const wchar_t* item,
                                    const std::wstring& body) {
    return ItemNode(LoadTask(Element(collection, 0, Element(item, 0, body))), collection, item);
}

inline std::wstring GuidText(const _GUID& g) {
    char text[40];
    std::snprintf(text, sizeof text, "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X",
                  static_cast<unsigned>(g.Data1), g.Data2, g.Data3, g.Data4[0], g.Data4[1],
                  g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

// The elements of an array, comma separated.
template <class Array, class Format>
std::wstring Join(const Array& array, Format format) {
    std::wstring text;
    for (std::size_t i = 0; i < array.size(); ++i) {
        if (i) text += L",";
        text += format(array[i]);
    }
    return text;
}
template <class Array>
std::wstring Join(const Array& array) {
    return Join(array, [](const auto& v) { return AsText(v); });
}

}  // namespace qrd_test
