/*
 * Declares two fluid items that share a layout: an item template with the public interface, the
 * API base, the media parts, and CSubstance. Callers construct an item from a settings node, may
 * ask it for an interface through QueryInterface, and then call getters that fill reference
 * parameters. Apart from GetUseNist, the getters return an int status that has to be looked at
 * before the output is used. Single values, selector codes and arrays are fetched independently,
 * so one can be available when another is not.
 */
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
#include "edb/IQRDEDBRealGas.h"
#include "edb/IQRDEDBSteam.h"
#include "foundation/CQRDAPIBaseClass.h"
#include "foundation/CQRDProjectSettings.h"
#include "foundation/qrd_shared_array.h"

// The radiative getters are not redeclared here: CRadiativeMedia implements them against a virtual
// interface base, which is what lets one implementation serve the item. That base has a protected
// destructor, so an item cannot be deleted through a CRadiativeMedia pointer. A radiative getter
// added to the interface belongs in CRadiativeMedia, not in this class.
class CRealGas : public qrd::detail::CItemCommon<IQRDEDBRealGas, CRealGas>,
                 public CQRDAPIBaseClass<CRealGas>,
                 public CRadiativeMedia,
                 public CElectromagneticMedia,
                 public CSubstance {
public:
    // Explicit, so passing a settings node where an item is expected does not compile.
    explicit CRealGas(const CQRDProjectSettings& node);
    int QueryInterface(boost::any& request) override;

    int GetMolarMass(double& value) override;
    int GetVolumeOnSuperCriticalIsochore(double& value) override;
    int GetCoef_n_ViscLiquid(double& value) override;
    int GetCoef_a_ViscLiquid(double& value) override;
    // Selector codes such as this one are plain integers, delivered as stored and not as an
    // enumeration.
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
    // The array getters from here to GetVolumeLiquidTable return one column each. A caller that
    // needs matching columns makes several calls and checks each status.
    int GetPolinomCoeffTable(qrd_shared_array<double>& x) override;
    int GetPressureArrayTable(qrd_shared_array<double>& x) override;
    int GetTemperatureArrayTable(qrd_shared_array<double>& x) override;
    int GetPressureArrayOnSuperCriticalIsochoreTable(qrd_shared_array<double>& x) override;
    int GetTempArrayOnSuperCriticalIsochoreTable(qrd_shared_array<double>& x) override;
    int GetVolumeGasTable(qrd_shared_array<double>& x) override;
    int GetVolumeLiquidTable(qrd_shared_array<double>& x) override;
    int GetUseLowTemperature(bool& value) override;
    // This getter and the next two set their output to 0.0 before reading, so a failed read does
    // not leave the caller's earlier value in place.
    int GetTripeTemperature(double& value) override;
    int GetTemperatureMinExt(double& value) override;
    int GetPressureMinExt(double& value) override;
    // Returns true on success, the reverse of testing for a status code, so its result must not be
    // compared with eOK. When useNist comes back true, a false result means the name was not
    // delivered.
    bool GetUseNist(bool& useNist, CQRDString& nistName) override;
};

// Follows the layout of CRealGas without CRadiativeMedia, so code that works on the radiative
// interface cannot be handed a steam item through that base.
class CSteam : public qrd::detail::CItemCommon<IQRDEDBSteam, CSteam>,
               public CQRDAPIBaseClass<CSteam>,
               public CElectromagneticMedia,
               public CSubstance {
public:
    explicit CSteam(const CQRDProjectSettings& node);
    int QueryInterface(boost::any& request) override;

    int GetDynViscValue(double& value) override;
    // Unlike the coefficient arrays further down, this getter fills two arrays from one attribute.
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
