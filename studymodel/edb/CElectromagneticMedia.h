#pragma once
// The electromagnetic properties of the media items. Most of them belong to
// solids only: on any other kind of item those getters do not look at the
// node and answer a fixed value. Results are booleans: true when a value was
// delivered.
#include <cstdint>

#include "edb/IQRDEDBElectromagneticMedia.h"
#include "foundation/CQRDProjectSettings.h"
#include "foundation/IQRDUnknown.h"
#include "foundation/qrd_shared_array.h"

// The kind of item the mixin is part of; only "is it a solid" is ever asked.
enum MediaKind : int32_t {
    eMediaGas = 0,
    eMediaLiquid = 100,
    eMediaSolid = 200,
    eMediaNonNewtonianLiquid = 400,
    eMediaSteam = 500,
    eMediaCompressibleLiquid = 600,
    eMediaRealGas = 700,
    eMediaCombustible = 800,
};

// Implements the interface once; the item class answers the query.
class CElectromagneticMedia : public virtual IQRDEDBElectromagneticMedia {
public:
    CElectromagneticMedia(const CQRDProjectSettings& node, MediaKind kind)
        : m_electromagneticNode(node), m_mediaKind(kind) {}

    bool GetMagneticPermeability(int& value) override;
    bool GetRelativePermeabilityLinear_Table(
        qrd_shared_array<qrd_shared_array<double>>& lists) override;
    bool GetRelativePermeabilityNonlinear_Table(qrd_shared_array<double>& x,
                                                qrd_shared_array<double>& y,
                                                qrd_shared_array<double>& parameters,
                                                qrd_shared_array<int32_t>& rowsPerParameter,
                                                int& rowCount, int& parameterCount) override;
    bool GetElectricPermittivity(int& value) override;
    bool GetPermittivityLinear_Table(qrd_shared_array<double>& x,
                                     qrd_shared_array<double>& y) override;
    bool GetPermittivityNonlinear_Table(qrd_shared_array<double>& x, qrd_shared_array<double>& y,
                                        qrd_shared_array<double>& parameters,
                                        qrd_shared_array<int32_t>& rowsPerParameter, int& rowCount,
                                        int& parameterCount) override;
    bool GetDemagnetization(bool& value) override;
    bool GetDemagnetization_Table(qrd_shared_array<double>& x,
                                  qrd_shared_array<double>& y) override;
    bool GetIronLoss(bool& value) override;
    bool GetSteinmetzEquationCoeff(qrd_shared_array<double>& keys,
                                   qrd_shared_array<double>& coefficients) override;
    bool GetElectricalConductivity(bool& conductive) override;
    bool GetResistivityValue(double& value) override;
    bool GetResistivityTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    bool GetUseElectroMagneticProp(bool& value) override;
    bool GetIronLossTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y,
                          qrd_shared_array<double>& parameters,
                          qrd_shared_array<int32_t>& rowsPerParameter,
                          qrd_shared_array<double>& keys,
                          qrd_shared_array<int32_t>& parametersPerTable, int& rowCount,
                          int& tableCount) override;
    bool GetUseSteinmetzEquationCoeff(bool& value) override;
    bool GetPermanentMagnetType(int& value) override;
    bool GetLamination(bool& value) override;
    bool GetLamination_thickness(double& value) override;

protected:
    ~CElectromagneticMedia() override = default;

private:
    bool IsSolid() const { return m_mediaKind == eMediaSolid; }
    // The solid-only flags and integers: the default for any other kind.
    bool ReadSolidFlag(const wchar_t* key, bool& value, bool otherKinds) const;
    bool ReadSolidInteger(const wchar_t* key, int& value, int otherKinds) const;
    bool ReadTable(const wchar_t* key, qrd_shared_array<double>& x,
                   qrd_shared_array<double>& y) const;
    bool ReadValueTable(const wchar_t* key, qrd_shared_array<double>& x,
                        qrd_shared_array<double>& y, qrd_shared_array<double>& parameters,
                        qrd_shared_array<int32_t>& rowsPerParameter, int& rowCount,
                        int& parameterCount) const;
    bool ConductivityOfSolid(bool& conductive);

    const CQRDProjectSettings m_electromagneticNode;
    const MediaKind m_mediaKind;
};
