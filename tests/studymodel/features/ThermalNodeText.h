#pragma once
// The thermal node and rib records as text: each parameter by its value
// ("-" for none), the faces comma separated.
#include <boost/shared_ptr.hpp>

#include <string>

#include "ItemTask.h"
#include "features/IQRDExcelParam.h"

namespace qrd_test {

inline std::wstring ParamText(const boost::shared_ptr<IQRDExcelParam>& param) {
    if (!param) return L"-";
    double value = 0.0;
    param->GetValue(value);
    return AsText(value);
}

template <class Node>
std::wstring NodeText(const Node& node) {
    return L"cap " + ParamText(node.heatCapacity) + L" gen " + ParamText(node.heatGeneration) +
           L" init " + ParamText(node.initialTemperature) + L" faces " + Join(node.faces);
}

template <class Nodes>
std::wstring NodesText(const Nodes& nodes) {
    return Join(nodes, [](const auto& node) { return L"[" + NodeText(node) + L"]"; });
}

// A "…_Node" element body: the three parameters (empty text: no child) and
// the faces list (empty: no attribute).
inline std::wstring NodeBody(const std::wstring& cap, const std::wstring& gen,
                             const std::wstring& init, std::initializer_list<std::wstring> faces) {
    std::wstring body;
    if (faces.size()) body += List(L"Faces_Keys", faces);
    if (!cap.empty()) body += Element(L"Node_Heat_Capacity", 0, Param(1000, cap));
    if (!gen.empty()) body += Element(L"Node_Heat_Generation", 0, Param(1001, gen));
    if (!init.empty()) body += Element(L"Node_Initial_Temperature", 0, Param(1002, init));
    return body;
}

}  // namespace qrd_test
