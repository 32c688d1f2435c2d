#pragma once
// The flow resistances: porous medium and perforated plate.
#include <boost/any.hpp>
#include <cstdint>

#include "CQRDString.h"
#include "edb/CSubstance.h"
#include "foundation/CQRDAPIBaseClass.h"
#include "foundation/CQRDProjectSettings.h"
#include "foundation/qrd_shared_array.h"

class IQRDEDBPorous : public IQRDEDBItem {
public:
    virtual int GetHeatCapValue(double& value) = 0;
    virtual int GetHeatCapTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetSpecificArea(double& value) = 0;
    virtual int GetHeatExchCoeffValue(double& value) = 0;
    virtual int GetHeatExchCoeffTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetHeatConValue(double& value) = 0;
    virtual int GetHeatConTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetHeatConValue2(double& value) = 0;
    virtual int GetHeatConTable2(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetHeatConValue3(double& value) = 0;
    virtual int GetHeatConTable3(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetPorosity(double& value) = 0;
    virtual int GetMeltingTemp(double& value) = 0;
    virtual int GetDensityValue(double& value) = 0;
    virtual int GetCalibrationViscosity(double& value) = 0;
    virtual int GetCalibrationDensity(double& value) = 0;
    virtual int GetPorousType(int& value) = 0;
    virtual int GetCalcType(int& value) = 0;
    virtual int GetPressure1Value(double& value) = 0;
    virtual int GetPressure1Table(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetPressure2Value(double& value) = 0;
    virtual int GetPressure2Table(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetPressure3Value(double& value) = 0;
    virtual int GetPressure3Table(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetAlfa1(double& value) = 0;
    virtual int GetAlfa2(double& value) = 0;
    virtual int GetAlfa3(double& value) = 0;
    virtual int GetBeta1(double& value) = 0;
    virtual int GetBeta2(double& value) = 0;
    virtual int GetBeta3(double& value) = 0;
    virtual int GetPoreSize1(double& value) = 0;
    virtual int GetPoreSize2(double& value) = 0;
    virtual int GetPoreSize3(double& value) = 0;
    virtual int GetFunction1(CQRDString& value) = 0;
    virtual int GetFunction2(CQRDString& value) = 0;
    virtual int GetFunction3(CQRDString& value) = 0;
    virtual int GetArea1(double& value) = 0;
    virtual int GetArea2(double& value) = 0;
    virtual int GetArea3(double& value) = 0;
    virtual int GetLength1(double& value) = 0;
    virtual int GetLength2(double& value) = 0;
    virtual int GetLength3(double& value) = 0;
    virtual int GetMassFlowDep1(bool& value) = 0;
    virtual int GetMassFlowDep2(bool& value) = 0;
    virtual int GetMassFlowDep3(bool& value) = 0;
    virtual int GetUseHeatConductivity(bool& value) = 0;
    virtual int GetUseEffectiveDensity(bool& value) = 0;
    virtual int GetConductivityType(int& value) = 0;
    virtual int GetHeatExchangeCoeffType(int& value) = 0;
    virtual int GetHeatExchCoeffValue2(double& value) = 0;
    virtual int GetHeatExchCoeffTable2(qrd_shared_array<double>& x,
                                       qrd_shared_array<double>& y) = 0;
    virtual int GetHeatExchCoeffValue3(double& value) = 0;
    virtual int GetHeatExchCoeffTable3(qrd_shared_array<double>& x,
                                       qrd_shared_array<double>& y) = 0;
    virtual int GetHeatExchangeCoeffAnisotropicType(int& value) = 0;
    virtual int GetVolHeatExchCoeffFormula(CQRDString& value) = 0;
    virtual int GetPressureVelocityDepTable1(qrd_shared_array<double>& x,
                                             qrd_shared_array<double>& y) = 0;
    virtual int GetPressureVelocityDepTable2(qrd_shared_array<double>& x,
                                             qrd_shared_array<double>& y) = 0;
    virtual int GetPressureVelocityDepTable3(qrd_shared_array<double>& x,
                                             qrd_shared_array<double>& y) = 0;
    virtual int GetUseTurbulentScale(bool& value) = 0;
    virtual int GetTurbulentScale1(double& value) = 0;
    virtual int GetTurbulentScale2(double& value) = 0;
    virtual int GetTurbulentScale3(double& value) = 0;
    virtual int GetModelType_TAG(int& value) = 0;
    virtual int GetHv_rho_V(double& value) = 0;
    virtual int GetHv_rho_VTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetHv_rho_Vx(double& value) = 0;
    virtual int GetHv_rho_VxTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetHv_rho_Vy(double& value) = 0;
    virtual int GetHv_rho_VyTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetHv_rho_Vz(double& value) = 0;
    virtual int GetHv_rho_VzTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
};

class IQRDEDBPerfPlate : public IQRDEDBItem {
public:
    virtual int GetPorosity(double& value) = 0;
    virtual int GetHoleShape(int& value) = 0;
    virtual int GetHeight(double& value) = 0;
    virtual int GetWidth(double& value) = 0;
    virtual int GetNVertices(int& value) = 0;
    virtual int GetSide(double& value) = 0;
    virtual int GetLossCoeff(double& value) = 0;
    virtual int GetDiameter(double& value) = 0;
};

class CPorousMedium : public qrd::detail::CItemCommon<IQRDEDBPorous, CPorousMedium>,
                      public CQRDAPIBaseClass<CPorousMedium>,
                      public CSubstance {
public:
    explicit CPorousMedium(const CQRDProjectSettings& node);
    int QueryInterface(boost::any& request) override;

    int GetHeatCapValue(double& value) override;
    int GetHeatCapTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetSpecificArea(double& value) override;
    int GetHeatExchCoeffValue(double& value) override;
    int GetHeatExchCoeffTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetHeatConValue(double& value) override;
    int GetHeatConTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetHeatConValue2(double& value) override;
    int GetHeatConTable2(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetHeatConValue3(double& value) override;
    int GetHeatConTable3(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetPorosity(double& value) override;
    int GetMeltingTemp(double& value) override;
    int GetDensityValue(double& value) override;
    int GetCalibrationViscosity(double& value) override;
    int GetCalibrationDensity(double& value) override;
    int GetPorousType(int& value) override;
    int GetCalcType(int& value) override;
    int GetPressure1Value(double& value) override;
    int GetPressure1Table(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetPressure2Value(double& value) override;
    int GetPressure2Table(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetPressure3Value(double& value) override;
    int GetPressure3Table(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetAlfa1(double& value) override;
    int GetAlfa2(double& value) override;
    int GetAlfa3(double& value) override;
    int GetBeta1(double& value) override;
    int GetBeta2(double& value) override;
    int GetBeta3(double& value) override;
    int GetPoreSize1(double& value) override;
    int GetPoreSize2(double& value) override;
    int GetPoreSize3(double& value) override;
    int GetFunction1(CQRDString& value) override;
    int GetFunction2(CQRDString& value) override;
    int GetFunction3(CQRDString& value) override;
    int GetArea1(double& value) override;
    int GetArea2(double& value) override;
    int GetArea3(double& value) override;
    int GetLength1(double& value) override;
    int GetLength2(double& value) override;
    int GetLength3(double& value) override;
    int GetMassFlowDep1(bool& value) override;
    int GetMassFlowDep2(bool& value) override;
    int GetMassFlowDep3(bool& value) override;
    int GetUseHeatConductivity(bool& value) override;
    int GetUseEffectiveDensity(bool& value) override;
    int GetConductivityType(int& value) override;
    int GetHeatExchangeCoeffType(int& value) override;
    int GetHeatExchCoeffValue2(double& value) override;
    int GetHeatExchCoeffTable2(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetHeatExchCoeffValue3(double& value) override;
    int GetHeatExchCoeffTable3(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetHeatExchangeCoeffAnisotropicType(int& value) override;
    int GetVolHeatExchCoeffFormula(CQRDString& value) override;
    int GetPressureVelocityDepTable1(qrd_shared_array<double>& x,
                                     qrd_shared_array<double>& y) override;
    int GetPressureVelocityDepTable2(qrd_shared_array<double>& x,
                                     qrd_shared_array<double>& y) override;
    int GetPressureVelocityDepTable3(qrd_shared_array<double>& x,
                                     qrd_shared_array<double>& y) override;
    int GetUseTurbulentScale(bool& value) override;
    int GetTurbulentScale1(double& value) override;
    int GetTurbulentScale2(double& value) override;
    int GetTurbulentScale3(double& value) override;
    int GetModelType_TAG(int& value) override;
    int GetHv_rho_V(double& value) override;
    int GetHv_rho_VTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetHv_rho_Vx(double& value) override;
    int GetHv_rho_VxTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetHv_rho_Vy(double& value) override;
    int GetHv_rho_VyTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetHv_rho_Vz(double& value) override;
    int GetHv_rho_VzTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
};

class CPerfPlate : public qrd::detail::CItemCommon<IQRDEDBPerfPlate, CPerfPlate>,
                   public CQRDAPIBaseClass<CPerfPlate>,
                   public CSubstance {
public:
    explicit CPerfPlate(const CQRDProjectSettings& node);
    int QueryInterface(boost::any& request) override;

    int GetPorosity(double& value) override;
    int GetHoleShape(int& value) override;
    int GetHeight(double& value) override;
    int GetWidth(double& value) override;
    int GetNVertices(int& value) override;
    int GetSide(double& value) override;
    int GetLossCoeff(double& value) override;
    int GetDiameter(double& value) override;
};
