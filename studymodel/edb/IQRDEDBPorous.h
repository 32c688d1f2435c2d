/*
 * Makes the properties of a porous medium readable: matrix heat data, flow resistance and heat
 * exchange. Many quantities come as three numbered getters, and type codes and use flags are read
 * through calls of their own. No numeric getter takes a code or flag, so a caller reads those
 * first, then fetches the forms they call for. Which number belongs to which direction is not
 * stated in the signatures.
 */
#pragma once
// The flow resistances: porous medium and perforated plate.
#include "CQRDString.h"
#include "edb/IQRDEDBItem.h"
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
    // In this set the first member has no digit: the trio is GetHeatConValue, GetHeatConValue2 and
    // GetHeatConValue3, while pressure, pore size and area start at 1. The heat exchange
    // coefficients follow the undigited pattern too.
    virtual int GetHeatConValue2(double& value) = 0;
    virtual int GetHeatConTable2(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetHeatConValue3(double& value) = 0;
    virtual int GetHeatConTable3(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetPorosity(double& value) = 0;
    virtual int GetMeltingTemp(double& value) = 0;
    // Density has no table form here, unlike heat capacity and conductivity, so a dependence
    // cannot be read from this item.
    virtual int GetDensityValue(double& value) = 0;
    virtual int GetCalibrationViscosity(double& value) = 0;
    virtual int GetCalibrationDensity(double& value) = 0;
    // Two separate codes, this and GetCalcType, both plain ints: the compiler accepts one where
    // the other is meant.
    virtual int GetPorousType(int& value) = 0;
    virtual int GetCalcType(int& value) = 0;
    // Each numbered pressure has its own value and table, so the three may differ in row count;
    // size buffers for each one separately.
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
    // The function arrives as text, and this interface has no call to evaluate it; parsing belongs
    // to the caller.
    virtual int GetFunction1(CQRDString& value) = 0;
    virtual int GetFunction2(CQRDString& value) = 0;
    virtual int GetFunction3(CQRDString& value) = 0;
    virtual int GetArea1(double& value) = 0;
    virtual int GetArea2(double& value) = 0;
    virtual int GetArea3(double& value) = 0;
    virtual int GetLength1(double& value) = 0;
    virtual int GetLength2(double& value) = 0;
    virtual int GetLength3(double& value) = 0;
    // One flag for each number: a true answer for 1 says nothing about 2 or 3, so read all three.
    virtual int GetMassFlowDep1(bool& value) = 0;
    virtual int GetMassFlowDep2(bool& value) = 0;
    virtual int GetMassFlowDep3(bool& value) = 0;
    // Neither this flag nor the next is passed to the conductivity and density getters, so a
    // caller has to test it before using their results.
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
    // A further code beside GetHeatExchangeCoeffType; both must be read, since neither call
    // returns the other's answer.
    virtual int GetHeatExchangeCoeffAnisotropicType(int& value) = 0;
    virtual int GetVolHeatExchCoeffFormula(CQRDString& value) = 0;
    // Separate from GetPressure1Table although the signature is the same; these tables have no
    // single-number partner.
    virtual int GetPressureVelocityDepTable1(qrd_shared_array<double>& x,
                                             qrd_shared_array<double>& y) = 0;
    virtual int GetPressureVelocityDepTable2(qrd_shared_array<double>& x,
                                             qrd_shared_array<double>& y) = 0;
    virtual int GetPressureVelocityDepTable3(qrd_shared_array<double>& x,
                                             qrd_shared_array<double>& y) = 0;
    // A single flag stands before three scales, in contrast to the mass flow flags, which are
    // numbered.
    virtual int GetUseTurbulentScale(bool& value) = 0;
    virtual int GetTurbulentScale1(double& value) = 0;
    virtual int GetTurbulentScale2(double& value) = 0;
    virtual int GetTurbulentScale3(double& value) = 0;
    virtual int GetModelType_TAG(int& value) = 0;
    // Four value and table pairs follow: one without an axis letter and one each for x, y and z.
    // Nothing here derives the plain one from the other three, so do not assume they agree.
    virtual int GetHv_rho_V(double& value) = 0;
    virtual int GetHv_rho_VTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetHv_rho_Vx(double& value) = 0;
    virtual int GetHv_rho_VxTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetHv_rho_Vy(double& value) = 0;
    virtual int GetHv_rho_VyTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
    virtual int GetHv_rho_Vz(double& value) = 0;
    virtual int GetHv_rho_VzTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) = 0;
};
