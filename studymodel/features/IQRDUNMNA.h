#pragma once
// The advanced printed-circuit-board item: its extent and grid, layer
// thicknesses, compressed property maps, own solids, heat sources per layer,
// conductivity map image and the co-simulation block.
#include <boost/shared_ptr.hpp>

#include <cstdint>

#include "CQRDString.h"
#include "QRDGuid.h"
#include "edb/IQRDEDBSolid.h"
#include "features/IQRDExcelParam.h"
#include "features/IQRDFeature.h"
#include "foundation/qrd_shared_array.h"

namespace conductivity_map_utils_sources {

struct Source {
    double xMin = 0.0;
    double yMin = 0.0;
    double xMax = 0.0;
    double yMax = 0.0;
    double ratio = 0.0;
};

struct SourcesOnLayer {
    int32_t layer = 0;
    qrd_shared_array<Source> sources;
};

}  // namespace conductivity_map_utils_sources

class IQRDUNMNA : public IQRDParamCollFeature {
public:
    struct Source {
        qrd_shared_array<conductivity_map_utils_sources::SourcesOnLayer> layers;
        bool applySourceToConductorOnly = false;
        boost::shared_ptr<IQRDExcelParam> excelParameter;
    };

    virtual int GetGeomUUID(_GUID& uuid) const = 0;
    virtual int GetXMAX(double& value) const = 0;
    virtual int GetXMIN(double& value) const = 0;
    virtual int GetYMAX(double& value) const = 0;
    virtual int GetYMIN(double& value) const = 0;
    virtual int GetNxNy(int& nx, int& ny) const = 0;
    // Appends.
    virtual int GetLayersThickness(qrd_shared_array<double>& thicknesses) const = 0;
    virtual int GetThermalConductivityXMap(qrd_shared_array<double>& map) const = 0;
    virtual int GetThermalConductivityYMap(qrd_shared_array<double>& map) const = 0;
    virtual int GetThermalConductivityZMap(qrd_shared_array<double>& map) const = 0;
    virtual int GetSpecificHeatMap(qrd_shared_array<double>& map) const = 0;
    virtual int GetPowerMap(qrd_shared_array<double>& map) const = 0;
    // Empty when the item has no solids or one of them is no solid.
    virtual qrd_shared_array<boost::shared_ptr<IQRDEDBSolid>> GetDBSolids() const = 0;
    virtual int GetConductivityMapImage(qrd_shared_array<CQRDString>& images, int& cellCount,
                                        double& voidLambda, double& voidHC) const = 0;
    // Appends; 0 always.
    virtual int GetSources(qrd_shared_array<Source>& sources) const = 0;
    // Appends the nets; enable is true only when the whole block reads.
    virtual void GetTessalyCoSimulation(bool& enable, CQRDString& projectPath,
                                        qrd_shared_array<CQRDString>& nets) const = 0;
};
