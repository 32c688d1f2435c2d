#pragma once
// The advanced printed-circuit-board item: its extent and grid, layer
// thicknesses, compressed property maps, own solids, heat sources per layer,
// conductivity map image and the co-simulation block.
#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>

#include "QRDGuid.h"
#include "edb/CSolid.h"
#include "features/FeatureImpl.h"
#include "features/IQRDUNMNA.h"
#include "foundation/qrd_shared_array.h"

namespace qrd::detail {

// Each UTF-16 unit of the text gives its low 8 bits, and the bytes are
// decoded as Base64; nothing is added when they are not Base64.
void Base64TextToBytes(const std::wstring& text, qrd_shared_array<char>& bytes);

// The map of countKey doubles stored compressed under mapKey.
int ReadCompressedMap(const CQRDProjectSettings& node, const wchar_t* mapKey,
                      const wchar_t* countKey, qrd_shared_array<double>& out);

// Appends the numbers between backslashes, skipping empty pieces; false at
// the first piece that is no number.
bool SplitBackslashDoubles(const std::wstring& text, qrd_shared_array<double>& out);

}  // namespace qrd::detail

class CUNMNA : public qrd::detail::FeatureImpl<CUNMNA, IQRDUNMNA, CParamCollFeature> {
    typedef qrd::detail::FeatureImpl<CUNMNA, IQRDUNMNA, CParamCollFeature> Impl;

public:
    // The item names no faces: no geometry database.
    explicit CUNMNA(const CQRDProjectSettings& node, bool mostDerived = true);

    int GetPriority(int& priority) const override;

    int GetGeomUUID(_GUID& uuid) const override;
    int GetXMAX(double& value) const override;
    int GetXMIN(double& value) const override;
    int GetYMAX(double& value) const override;
    int GetYMIN(double& value) const override;
    int GetNxNy(int& nx, int& ny) const override;
    int GetLayersThickness(qrd_shared_array<double>& thicknesses) const override;
    int GetThermalConductivityXMap(qrd_shared_array<double>& map) const override;
    int GetThermalConductivityYMap(qrd_shared_array<double>& map) const override;
    int GetThermalConductivityZMap(qrd_shared_array<double>& map) const override;
    int GetSpecificHeatMap(qrd_shared_array<double>& map) const override;
    int GetPowerMap(qrd_shared_array<double>& map) const override;
    qrd_shared_array<boost::shared_ptr<IQRDEDBSolid>> GetDBSolids() const override;
    int GetConductivityMapImage(qrd_shared_array<CQRDString>& images, int& cellCount,
                                double& voidLambda, double& voidHC) const override;
    int GetSources(qrd_shared_array<Source>& sources) const override;
    void GetTessalyCoSimulation(bool& enable, CQRDString& projectPath,
                                qrd_shared_array<CQRDString>& nets) const override;

private:
    int ReadDouble(const wchar_t* key, double& value) const;
};
