/*
 * Declares a const reading interface over one settings element, built on a template base that
 * receives the class itself and the interface it implements; results leave through reference
 * arguments and the int is a status.
 */
#pragma once
// A thermal network assembly: nodes tied to faces and ribs joining them.
#include "QRDGuid.h"
#include "features/IQRDNetworkAssemblyFeature.h"
#include "features/PlainParamFeature.h"
#include "features/ThermalNode.h"
#include "foundation/qrd_shared_array.h"

class CNetworkAsmFeature
    : public qrd::detail::PlainParamFeature<CNetworkAsmFeature, IQRDNetworkAssemblyFeature> {
    typedef qrd::detail::PlainParamFeature<CNetworkAsmFeature, IQRDNetworkAssemblyFeature> Impl;

public:
    CNetworkAsmFeature(const CQRDProjectSettings& node,
                       const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
                       bool mostDerived = true);

    // Ribs name their two end nodes by index, so both arrays are filled together.
    int GetNetwork(qrd_shared_array<Node>& nodes, qrd_shared_array<Rib>& ribs) const override;
    int GetGeomUUID(_GUID& uuid) const override;
    int GetActiveNode(int& node) const override;
};
