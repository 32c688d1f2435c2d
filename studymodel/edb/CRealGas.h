#pragma once
// The real gas and the steam: model constants, selector codes and coefficient
// arrays. The steam carries the electromagnetic part only and has no radiative
// base.
#include <boost/any.hpp>
#include <cstdint>

#include "CQRDString.h"
#include "edb/CElectromagneticMedia.h"
#include "edb/CRadiativeMedia.h"
#include "edb/CSubstance.h"
#include "foundation/CQRDAPIBaseClass.h"
#include "foundation/CQRDProjectSettings.h"
#include "foundation/qrd_shared_array.h"

class IQRDEDBRealGas : public IQRDEDBItem, public virtual IQRDEDBRadiativeMedia {
public:
    virtual int GetMolarMass(double& value) = 0;
    virtual int GetVolumeOnSuperCriticalIsochore(double& value) = 0;
    virtual int GetCoef_n_ViscLiquid(double& value) = 0;
    virtual int GetCoef_a_ViscLiquid(double& value) = 0;
    virtual int GetTypeDepViscLiquid(int& value) = 0;
    virtual int GetSupercriticalDiapFlag(int& value) = 0;
    virtual int GetNPointsSmooth(int& value) = 0;
    virtual int GetType_RK(int& value) = 0;
    virtual int GetCoef_n_ThermCondLiquid(double& value) = 0;
    virtual int GetCoef_a_ThermCondLiquid(double& value) = 0;
    virtual int GetTypeDepThermCondLiquid(int& value) = 0;
    virtual int GetCoef_n_ThermCondSteam(double& value) = 0;
    virtual int GetCoef_a_ThermCondSteam(double& value) = 0;
    virtual int GetTypeDepThermCondSteam(int& value) = 0;
    virtual int GetCoef_n_ViscSteam(double& value) = 0;
    virtual int GetCoef_a_ViscSteam(double& value) = 0;
    virtual int GetH_bond(int& value) = 0;
    virtual int GetPolar(int& value) = 0;
    virtual int GetDipoleMoment(double& value) = 0;
    virtual int GetCoefEps_k_LJ(double& value) = 0;
    virtual int GetCoefSigma_LJ(double& value) = 0;
    virtual int GetEntropy(double& value) = 0;
    virtual int GetEntalpy(double& value) = 0;
    virtual int GetStandardTemperature(double& value) = 0;
    virtual int GetTempMax(double& value) = 0;
    virtual int GetTempMin(double& value) = 0;
    virtual int GetFactorAcentr(double& value) = 0;
    virtual int GetCompressCoef(double& value) = 0;
    virtual int GetCriticalPressure(double& value) = 0;
    virtual int GetCriticalTemperature(double& value) = 0;
    virtual int GetPolinomCoeffTable(qrd_shared_array<double>& x) = 0;
    virtual int GetPressureArrayTable(qrd_shared_array<double>& x) = 0;
    virtual int GetTemperatureArrayTable(qrd_shared_array<double>& x) = 0;
    virtual int GetPressureArrayOnSuperCriticalIsochoreTable(qrd_shared_array<double>& x) = 0;
    virtual int GetTempArrayOnSuperCriticalIsochoreTable(qrd_shared_array<double>& x) = 0;
    virtual int GetVolumeGasTable(qrd_shared_array<double>& x) = 0;
    virtual int GetVolumeLiquidTable(qrd_shared_array<double>& x) = 0;
    virtual int GetUseLowTemperature(bool& value) = 0;
    virtual int GetTripeTemperature(double& value) = 0;
    virtual int GetTemperatureMinExt(double& value) = 0;
    virtual int GetPressureMinExt(double& value) = 0;
    virtual bool GetUseNist(bool& useNist, CQRDString& nistName) = 0;
};

class IQRDEDBSteam : public IQRDEDBItem {
public:
    virtual int GetDynViscValue(double& value) = 0;
    virtual int GetDynViscTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetHeatConValue(double& value) = 0;
    virtual int GetHeatConTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetMolMass(double& value) = 0;
    virtual int GetTempTriple(double& value) = 0;
    virtual int GetTempCritic(double& value) = 0;
    virtual int GetPressTriple(double& value) = 0;
    virtual int GetPressCritic(double& value) = 0;
    virtual int GetTempMax(double& value) = 0;
    virtual int GetTempMin(double& value) = 0;
    virtual int GetPressMax(double& value) = 0;
    virtual int GetPressMin(double& value) = 0;
    virtual int GetPressAnchor(double& value) = 0;
    virtual int GetTempAnchor(double& value) = 0;
    virtual int GetDelta_hi(double& value) = 0;
    virtual int GetE1i(double& value) = 0;
    virtual int GetTrLm(double& value) = 0;
    virtual int GetCP_assimpt(double& value) = 0;
    virtual int Getvmc(double& value) = 0;
    virtual int GetPS1Array(qrd_shared_array<double>& x) = 0;
    virtual int GetPS2Array(qrd_shared_array<double>& x) = 0;
    virtual int GetHI1Array(qrd_shared_array<double>& x) = 0;
    virtual int GetHI2Array(qrd_shared_array<double>& x) = 0;
    virtual int GetK1Array(qrd_shared_array<double>& x) = 0;
    virtual int GetK2Array(qrd_shared_array<double>& x) = 0;
    virtual int GetCP1Array(qrd_shared_array<double>& x) = 0;
    virtual int GetL_clust1Array(qrd_shared_array<double>& x) = 0;
};

class CRealGas : public qrd::detail::CItemCommon<IQRDEDBRealGas, CRealGas>,
                 public CQRDAPIBaseClass<CRealGas>,
                 public CRadiativeMedia,
                 public CElectromagneticMedia,
                 public CSubstance {
public:
    explicit CRealGas(const CQRDProjectSettings& node);
    int QueryInterface(boost::any& request) override;

    int GetMolarMass(double& value) override;
    int GetVolumeOnSuperCriticalIsochore(double& value) override;
    int GetCoef_n_ViscLiquid(double& value) override;
    int GetCoef_a_ViscLiquid(double& value) override;
    int GetTypeDepViscLiquid(int& value) override;
    int GetSupercriticalDiapFlag(int& value) override;
    int GetNPointsSmooth(int& value) override;
    int GetType_RK(int& value) override;
    int GetCoef_n_ThermCondLiquid(double& value) override;
    int GetCoef_a_ThermCondLiquid(double& value) override;
    int GetTypeDepThermCondLiquid(int& value) override;
    int GetCoef_n_ThermCondSteam(double& value) override;
    int GetCoef_a_ThermCondSteam(double& value) override;
    int GetTypeDepThermCondSteam(int& value) override;
    int GetCoef_n_ViscSteam(double& value) override;
    int GetCoef_a_ViscSteam(double& value) override;
    int GetH_bond(int& value) override;
    int GetPolar(int& value) override;
    int GetDipoleMoment(double& value) override;
    int GetCoefEps_k_LJ(double& value) override;
    int GetCoefSigma_LJ(double& value) override;
    int GetEntropy(double& value) override;
    int GetEntalpy(double& value) override;
    int GetStandardTemperature(double& value) override;
    int GetTempMax(double& value) override;
    int GetTempMin(double& value) override;
    int GetFactorAcentr(double& value) override;
    int GetCompressCoef(double& value) override;
    int GetCriticalPressure(double& value) override;
    int GetCriticalTemperature(double& value) override;
    int GetPolinomCoeffTable(qrd_shared_array<double>& x) override;
    int GetPressureArrayTable(qrd_shared_array<double>& x) override;
    int GetTemperatureArrayTable(qrd_shared_array<double>& x) override;
    int GetPressureArrayOnSuperCriticalIsochoreTable(qrd_shared_array<double>& x) override;
    int GetTempArrayOnSuperCriticalIsochoreTable(qrd_shared_array<double>& x) override;
    int GetVolumeGasTable(qrd_shared_array<double>& x) override;
    int GetVolumeLiquidTable(qrd_shared_array<double>& x) override;
    int GetUseLowTemperature(bool& value) override;
    int GetTripeTemperature(double& value) override;
    int GetTemperatureMinExt(double& value) override;
    int GetPressureMinExt(double& value) override;
    bool GetUseNist(bool& useNist, CQRDString& nistName) override;
};

class CSteam : public qrd::detail::CItemCommon<IQRDEDBSteam, CSteam>,
               public CQRDAPIBaseClass<CSteam>,
               public CElectromagneticMedia,
               public CSubstance {
public:
    explicit CSteam(const CQRDProjectSettings& node);
    int QueryInterface(boost::any& request) override;

    int GetDynViscValue(double& value) override;
    int GetDynViscTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetHeatConValue(double& value) override;
    int GetHeatConTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetMolMass(double& value) override;
    int GetTempTriple(double& value) override;
    int GetTempCritic(double& value) override;
    int GetPressTriple(double& value) override;
    int GetPressCritic(double& value) override;
    int GetTempMax(double& value) override;
    int GetTempMin(double& value) override;
    int GetPressMax(double& value) override;
    int GetPressMin(double& value) override;
    int GetPressAnchor(double& value) override;
    int GetTempAnchor(double& value) override;
    int GetDelta_hi(double& value) override;
    int GetE1i(double& value) override;
    int GetTrLm(double& value) override;
    int GetCP_assimpt(double& value) override;
    int Getvmc(double& value) override;
    int GetPS1Array(qrd_shared_array<double>& x) override;
    int GetPS2Array(qrd_shared_array<double>& x) override;
    int GetHI1Array(qrd_shared_array<double>& x) override;
    int GetHI2Array(qrd_shared_array<double>& x) override;
    int GetK1Array(qrd_shared_array<double>& x) override;
    int GetK2Array(qrd_shared_array<double>& x) override;
    int GetCP1Array(qrd_shared_array<double>& x) override;
    int GetL_clust1Array(qrd_shared_array<double>& x) override;
};
