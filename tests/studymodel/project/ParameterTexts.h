#pragma once
// Task-text pieces for the project's queries: list attributes, Excel
// parameters and the elements that carry them.
#include <string>
#include <vector>

#include "studymodel/project/ProjectTestSupport.h"

// A list attribute with its size.
inline std::wstring List(const std::wstring& key, const std::vector<std::wstring>& values) {
    std::wstring text = L"<" + key + L" size=\"" + std::to_wstring(values.size()) + L"\">";
    for (const std::wstring& v : values) text += L" " + v;
    return text + L" </" + key + L">\n";
}

// One Excel parameter; an empty value text leaves "ExcelParameterValue" out.
struct ParamText {
    int type;
    std::wstring value;
    std::wstring subId = L"";
    std::wstring extra = L"";
};

inline std::wstring Parameters(const std::vector<ParamText>& params) {
    if (params.empty()) return L"";
    std::wstring items;
    for (std::size_t i = 0; i < params.size(); ++i) {
        const ParamText& p = params[i];
        std::wstring body = Attribute(L"ExcelParameterType", std::to_wstring(p.type));
        if (!p.value.empty()) body += Attribute(L"ExcelParameterValue", p.value);
        if (!p.subId.empty()) body += Attribute(L"ExcelParameterLinkedSubId", p.subId);
        items += Element(L"ExcelParameter", static_cast<int>(i), body + p.extra);
    }
    return Element(L"ExcelParameterCollection", 0, items);
}

// The "AmbientParameter" element.
inline std::wstring Ambient(const std::wstring& body, const std::vector<ParamText>& params = {}) {
    return Element(L"AmbientParameter", 0, body + Parameters(params));
}

// A collection element around its items, each given by its body.
inline std::wstring Collection(const std::wstring& collection, const std::wstring& item,
                               const std::vector<std::wstring>& bodies) {
    std::wstring items;
    for (std::size_t i = 0; i < bodies.size(); ++i)
        items += Element(item, static_cast<int>(i), bodies[i]);
    return Element(collection, 0, items);
}
