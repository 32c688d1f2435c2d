#pragma once
// The radiative properties that fluids and solids share. The interface has no
// IQRDUnknown base: a caller reaches it by converting an item interface to this
// virtual base, never through a query.
#include <cstdint>

#include "edb/IQRDEDBRadiativeMedia.h"
#include "foundation/CQRDProjectSettings.h"
#include "foundation/qrd_shared_array.h"

// Implements the radiative getters once, over a node copy of its own.
class CRadiativeMedia : public virtual IQRDEDBRadiativeMedia {
public:
    explicit CRadiativeMedia(const CQRDProjectSettings& node) : m_radiativeNode(node) {}

    int GetRadiationProperties(bool& value) override;
    int GetAbsorptionCoeff(double& value) override;
    int GetAbsorptionCoeffTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetRefractionIndex(double& value) override;
    int GetRefractionIndexTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetRefractionCoeff(qrd_shared_array<double>& values) override;
    int GetRefractionType(int& value) override;
    int GetScatteringCoeff_TAG(double& value) override;
    int GetScatteringAnisotropyCoeff_TAG(double& value) override;
    int GetOpaqueAboveValue(double& value) override;

protected:
    ~CRadiativeMedia() override = default;

private:
    const CQRDProjectSettings m_radiativeNode;
};

namespace qrd::detail {

// Reads a list attribute of numbers into values (in place when the lengths
// agree and the storage is private). False, values untouched, when the list is
// missing or an element is not a number.
bool ReadNumberList(const CQRDProjectSettings& node, const wchar_t* key,
                    qrd_shared_array<double>& values);

}  // namespace qrd::detail
