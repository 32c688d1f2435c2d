/*
 * Declares the combustible item, which joins its own fuel, oxidizer, ignition and spray properties
 * with the shared electromagnetic ones. The item's own getters return int codes, whereas those
 * inherited from CElectromagneticMedia return true on success. The two conventions must not be
 * mixed up when results are tested.
 */
#pragma once
// The combustible mixture. Its interface has no radiative base: the radiative
// part it carries is reached by nobody.
#include <boost/any.hpp>
#include <cstdint>

#include "CQRDString.h"
#include "edb/CElectromagneticMedia.h"
#include "edb/CRadiativeMedia.h"
#include "edb/CSubstance.h"
#include "edb/IQRDEDBCombustible.h"
#include "foundation/CQRDAPIBaseClass.h"
#include "foundation/CQRDProjectSettings.h"
#include "foundation/qrd_shared_array.h"

// CElectromagneticMedia has a protected destructor, so an item cannot be deleted through a pointer
// to that mixin. It also takes its interface as a virtual base, which lets other virtual paths to
// the same interface share one subobject.
class CCombustible : public qrd::detail::CItemCommon<IQRDEDBCombustible, CCombustible>,
                     public CQRDAPIBaseClass<CCombustible>,
                     public CRadiativeMedia,
                     public CElectromagneticMedia,
                     public CSubstance {
public:
    explicit CCombustible(const CQRDProjectSettings& node);
    // Overrides the query that the electromagnetic mixin itself relies on and leaves to the item
    // class.
    int QueryInterface(boost::any& request) override;

    int GetFuelFormula(CQRDString& value) override;
    int GetOxidizerFormula(CQRDString& value) override;
    int GetAdmixFormula(CQRDString& value) override;
    int GetPressureMax(double& value) override;
    int GetPressureMin(double& value) override;
    int GetTemperatureMax(double& value) override;
    int GetTemperatureMin(double& value) override;
    int GetConcentrationTableResolution(int& value) override;
    int GetPressureTableResolution(int& value) override;
    int GetTemperatureTableResolution(int& value) override;
    int GetIgnitionDelay(bool& value) override;
    int GetIgnitionTemperature(double& value) override;
    int GetIgnitionRate(double& value) override;
    int GetIgnitionCurveSlope(double& value) override;
    int GetOxidizerUUID(CQRDString& value) override;
    int GetIsSpray(bool& value) override;
    // The spray tables share one signature of two equal array types, so swapped columns would go
    // unnoticed by the compiler.
    int GetSprayRhoLiqTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetSprayCpLiqTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetSprayPeLiqTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetSprayLLiqTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetSpraySigmaLiqTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetSprayMolarMassLiq(double& value) override;
    int GetUseAdditionalConponent(bool& value) override;
    int GetAdmixUUID(CQRDString& value) override;
};
