/*
 * Declares two settings-backed items whose getters each fill caller-owned references and return a
 * result code. Both classes combine CItemCommon, given the interface and the class itself, with
 * CQRDAPIBaseClass and with CSubstance, which takes the node. Neither adds data members of its
 * own, so everything they report comes from that node. QueryInterface leads a caller to the item's
 * interface, after which the getters may be used in any order.
 */
#pragma once
// The flow resistances: porous medium and perforated plate.
#include <boost/any.hpp>
#include <cstdint>

#include "CQRDString.h"
#include "edb/CSubstance.h"
#include "edb/IQRDEDBPerfPlate.h"
#include "edb/IQRDEDBPorous.h"
#include "foundation/CQRDAPIBaseClass.h"
#include "foundation/CQRDProjectSettings.h"
#include "foundation/qrd_shared_array.h"

// A wide set of independent attributes, many of them in families numbered 1 to 3. The class does
// not say which of them belong together for a given PorousType or CalcType; that choice is left to
// the caller. A new property needs a matching virtual in a base as well as a key in the
// implementation.
class CPorousMedium : public qrd::detail::CItemCommon<IQRDEDBPorous, CPorousMedium>,
                      public CQRDAPIBaseClass<CPorousMedium>,
                      public CSubstance {
public:
    explicit CPorousMedium(const CQRDProjectSettings& node);
    int QueryInterface(boost::any& request) override;

    int GetHeatCapValue(double& value) override;
    int GetHeatCapTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetSpecificArea(double& value) override;
    // The unnumbered getter is the first of three; those ending in 2 and 3 are declared further
    // down, after the type integers.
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
    // The integer types are plain int rather than enumerations, so the compiler cannot warn about
    // an unhandled value.
    int GetPorousType(int& value) override;
    int GetCalcType(int& value) override;
    int GetPressure1Value(double& value) override;
    int GetPressure1Table(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetPressure2Value(double& value) override;
    int GetPressure2Table(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetPressure3Value(double& value) override;
    int GetPressure3Table(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    // Only single numbers exist for Alfa, Beta and PoreSize; the pressure family above also has
    // tables.
    int GetAlfa1(double& value) override;
    int GetAlfa2(double& value) override;
    int GetAlfa3(double& value) override;
    int GetBeta1(double& value) override;
    int GetBeta2(double& value) override;
    int GetBeta3(double& value) override;
    int GetPoreSize1(double& value) override;
    int GetPoreSize2(double& value) override;
    int GetPoreSize3(double& value) override;
    // These yield text, so a caller needs its own evaluator to obtain a number.
    int GetFunction1(CQRDString& value) override;
    int GetFunction2(CQRDString& value) override;
    int GetFunction3(CQRDString& value) override;
    int GetArea1(double& value) override;
    int GetArea2(double& value) override;
    int GetArea3(double& value) override;
    int GetLength1(double& value) override;
    int GetLength2(double& value) override;
    int GetLength3(double& value) override;
    // One flag per digit: setting the first says nothing about the second or third.
    int GetMassFlowDep1(bool& value) override;
    int GetMassFlowDep2(bool& value) override;
    int GetMassFlowDep3(bool& value) override;
    int GetUseHeatConductivity(bool& value) override;
    int GetUseEffectiveDensity(bool& value) override;
    int GetConductivityType(int& value) override;
    int GetHeatExchangeCoeffType(int& value) override;
    int GetHeatExchCoeffValue2(double& value) override;
    // This getter and its counterpart ending in 3 empty x and y even when the table is missing. Do
    // not pass arrays whose contents are still needed.
    int GetHeatExchCoeffTable2(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetHeatExchCoeffValue3(double& value) override;
    int GetHeatExchCoeffTable3(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetHeatExchangeCoeffAnisotropicType(int& value) override;
    int GetVolHeatExchCoeffFormula(CQRDString& value) override;
    // Unlike the pressure tables above, these three have no single-value counterpart.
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
    // This is one plain number; the Table getter beside it reads a different attribute, and both
    // may be present at once.
    int GetHv_rho_V(double& value) override;
    int GetHv_rho_VTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetHv_rho_Vx(double& value) override;
    int GetHv_rho_VxTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetHv_rho_Vy(double& value) override;
    int GetHv_rho_VyTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetHv_rho_Vz(double& value) override;
    int GetHv_rho_VzTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
};

// A much smaller item than the porous medium: single numbers and two integers, with no tables,
// flags or text. The dimensions are not checked against HoleShape or against each other.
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
    // Read as stored, not computed from the porosity or the hole dimensions.
    int GetLossCoeff(double& value) override;
    int GetDiameter(double& value) override;
};
