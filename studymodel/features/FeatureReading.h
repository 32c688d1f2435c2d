#pragma once
// Readings several feature classes share: GUID texts, leading numbers of a
// list, and the thermal node records of the network and model features.
#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <cstddef>
#include <vector>

#include "QRDGuid.h"
#include "features/CExcelParameter.h"
#include "foundation/CQRDProjectSettings.h"
#include "foundation/QRDResultCodes.h"
#include "foundation/qrd_shared_array.h"

namespace qrd::detail {

bool IsNullGUID(const _GUID& guid);

// The first count numbers of the list key; false, out untouched, unless all
// of them convert. Never reads past the list.
bool ReadLeadingDoubles(const CQRDProjectSettings& node, const wchar_t* key, double* out,
                        std::size_t count);

// "GeomUUID", else "GUID", as a GUID; 12, out untouched, when neither exists.
int ReadGeomUUID(const CQRDProjectSettings& node, _GUID& out);

// The stored 8-bit "RotateAxis": "256" does not rotate.
int ReadRotateAxis(const CQRDProjectSettings& node, bool& rotate);

// A new parameter over a copy of the first child of the list name; null when
// the list is absent or empty.
boost::shared_ptr<IQRDExcelParam> FirstChildParam(const CQRDProjectSettings& node,
                                                  const wchar_t* name);

// A thermal node record read from one element; the record starts fresh, so
// nothing of what an array element held before survives.
template <class Node>
Node ReadThermalNode(const CQRDProjectSettings& element) {
    Node node;
    std::vector<int> faces;
    element.GetIntList(L"Faces_Keys", faces);
    node.faces.reserve(faces.size());
    for (int face : faces) node.faces.push_back(face);
    node.heatGeneration = FirstChildParam(element, L"Node_Heat_Generation");
    node.heatCapacity = FirstChildParam(element, L"Node_Heat_Capacity");
    node.initialTemperature = FirstChildParam(element, L"Node_Initial_Temperature");
    return node;
}

// Sizes the array to the children of name and stores a fresh record per child.
template <class Record, class Read>
void FillRecords(const CQRDProjectSettings& node, const wchar_t* name,
                 qrd_shared_array<Record>& records, Read read) {
    std::vector<CQRDProjectSettings> children;
    node.GetChildren(name, children);
    records.resize(children.size());
    for (std::size_t i = 0; i < children.size(); ++i) records[i] = read(children[i]);
}

}  // namespace qrd::detail
