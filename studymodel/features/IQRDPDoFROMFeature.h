#pragma once
// Reduced-order models: the export request and the placed PDoF model.
#include "CQRDString.h"
#include "QRDGuid.h"
#include "features/IQRDFeature.h"
#include "features/ThermalNode.h"
#include "foundation/qrd_shared_array.h"

class IQRDPDoFROMFeature : public qrd_task_file::IQRDFeature {
public:
    typedef qrd::detail::ThermalNode Node;

    // One fresh record per "PDoF_ROM_Node" child; 0 always.
    virtual int GetNodes(qrd_shared_array<Node>& nodes) const = 0;
    virtual int GetGeomUUID(_GUID& uuid) const = 0;
    virtual int GetActiveNode(int& node) const = 0;
    virtual int GetModelPath(CQRDString& path) const = 0;
    virtual int GetProbesCount() const = 0;
};
