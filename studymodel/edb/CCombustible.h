#pragma once
// The combustible mixture. Its interface has no radiative base: the radiative
// part it carries is reached by nobody.
#include <boost/any.hpp>
#include <cstdint>

#include "CQRDString.h"
#include "edb/CElectromagneticMedia.h"
#include "edb/CRadiativeMedia.h"
#include "edb/CSubstance.h"
#include "foundation/CQRDAPIBaseClass.h"
#include "foundation/CQRDProjectSettings.h"
#include "foundation/qrd_shared_array.h"

class IQRDEDBCombustible : public IQRDEDBItem {
public:
    virtual int GetFuelFormula(CQRDString& value) = 0;
    virtual int GetOxidizerFormula(CQRDString& value) = 0;
    virtual int GetAdmixFormula(CQRDString& value) = 0;
    virtual int GetPressureMax(double& value) = 0;
    virtual int GetPressureMin(double& value) = 0;
    virtual int GetTemperatureMax(double& value) = 0;
    virtual int GetTemperatureMin(double& value) = 0;
    virtual int GetConcentrationTableResolution(int& value) = 0;
    virtual int GetPressureTableResolution(int& value) = 0;
    virtual int GetTemperatureTableResolution(int& value) = 0;
    virtual int GetIgnitionDelay(bool& value) = 0;
    virtual int GetIgnitionTemperature(double& value) = 0;
    virtual int GetIgnitionRate(double& value) = 0;
    virtual int GetIgnitionCurveSlope(double& value) = 0;
    virtual int GetOxidizerUUID(CQRDString& value) = 0;
    virtual int GetIsSpray(bool& value) = 0;
    virtual int GetSprayRhoLiqTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetSprayCpLiqTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetSprayPeLiqTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetSprayLLiqTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetSpraySigmaLiqTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetSprayMolarMassLiq(double& value) = 0;
    virtual int GetUseAdditionalConponent(bool& value) = 0;
    virtual int GetAdmixUUID(CQRDString& value) = 0;
};

class CCombustible : public qrd::detail::CItemCommon<IQRDEDBCombustible, CCombustible>,
                     public CQRDAPIBaseClass<CCombustible>,
                     public CRadiativeMedia,
                     public CElectromagneticMedia,
                     public CSubstance {
public:
    explicit CCombustible(const CQRDProjectSettings& node);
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
    int GetSprayRhoLiqTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetSprayCpLiqTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetSprayPeLiqTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetSprayLLiqTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetSpraySigmaLiqTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetSprayMolarMassLiq(double& value) override;
    int GetUseAdditionalConponent(bool& value) override;
    int GetAdmixUUID(CQRDString& value) override;
};
