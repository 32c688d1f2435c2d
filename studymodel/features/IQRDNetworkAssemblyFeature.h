#pragma once
// A thermal network assembly: nodes tied to faces and ribs joining them.
#include <boost/shared_ptr.hpp>

#include <cstdint>

#include "QRDGuid.h"
#include "features/IQRDExcelParam.h"
#include "features/IQRDFeature.h"
#include "features/ThermalNode.h"
#include "foundation/qrd_shared_array.h"

class IQRDNetworkAssemblyFeature : public qrd_task_file::IQRDFeature {
public:
    typedef qrd::detail::ThermalNode Node;
    struct Rib {
        int32_t leftNodeIndex = 0;
        int32_t rightNodeIndex = 0;
        boost::shared_ptr<IQRDExcelParam> resistance;
        qrd_shared_array<boost::shared_ptr<IQRDExcelParam>> excelParameters;
    };

    // Built anew on every call, one fresh record per child; 0 always.
    virtual int GetNetwork(qrd_shared_array<Node>& nodes, qrd_shared_array<Rib>& ribs) const = 0;
    virtual int GetGeomUUID(_GUID& uuid) const = 0;
    virtual int GetActiveNode(int& node) const = 0;
};
