#pragma once
// The non-Newtonian liquid: the values of several viscosity models side by
// side; the item neither selects nor checks the coefficients of a model.
#include <boost/any.hpp>
#include <cstdint>

#include "CQRDString.h"
#include "edb/CElectromagneticMedia.h"
#include "edb/CRadiativeMedia.h"
#include "edb/CSubstance.h"
#include "edb/IQRDEDBNonNewtonianLiquid.h"
#include "foundation/CQRDAPIBaseClass.h"
#include "foundation/CQRDProjectSettings.h"
#include "foundation/qrd_shared_array.h"

// Rows "a\b\" into two columns; a missing trailing "\" is supplied and one
// leading "\" dropped. The number of rows, or -1 for an odd number of "\".
// A field without a number repeats the one before it (the first reads 0.0).
int ParsePolynomTable(const CQRDString& text, qrd_shared_array<double>& first,
                      qrd_shared_array<double>& second);

namespace qrd::detail {

// The first column of the attribute's text through ParsePolynomTable (which
// clears it first): 0, 20 when absent, 3 for an odd number of "\".
int ReadItemPolynomColumn(const CQRDProjectSettings& node, const wchar_t* key,
                          qrd_shared_array<double>& x);

}  // namespace qrd::detail

class CNNLiquid : public qrd::detail::CItemCommon<IQRDEDBNonNewtonianLiquid, CNNLiquid>,
                  public CQRDAPIBaseClass<CNNLiquid>,
                  public CRadiativeMedia,
                  public CElectromagneticMedia,
                  public CSubstance {
public:
    explicit CNNLiquid(const CQRDProjectSettings& node);
    int QueryInterface(boost::any& request) override;

    int GetHeatConValue(double& value) override;
    int GetHeatConTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetHeatCapValue(double& value) override;
    int GetHeatCapTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetExpDataPolynomTable(qrd_shared_array<double>& x) override;
    int GetViscosityDataSet(qrd_shared_array<double>& x, qrd_shared_array<double>& y,
                            qrd_shared_array<double>& parameters,
                            qrd_shared_array<int32_t>& rowsPerParameter, int& rowCount,
                            int& parameterCount) override;
    int GetApproximationMethod(int& value) override;
    int GetMaxShearRate(double& value) override;
    int GetMinShearRate(double& value) override;
    int GetCrossWLF_D1(double& value) override;
    int GetCrossWLF_D2(double& value) override;
    int GetCrossWLF_D3(double& value) override;
    int GetCrossWLF_A1(double& value) override;
    int GetCrossWLF_A2(double& value) override;
    int GetPolinom_C1(double& value) override;
    int GetPolinom_C2(double& value) override;
    int GetPolinom_C3(double& value) override;
    int GetPolinom_C4(double& value) override;
    int GetPolinom_C5(double& value) override;
    int GetPolinom_C6(double& value) override;
    int GetCriticalShearStress(double& value) override;
    int GetSetUpLowerLimit(bool& value) override;
    int GetSetUpUpperLimit(bool& value) override;
    int GetNewtonianCutOffMin(bool& value) override;
    int GetNewtonianCutOffMax(bool& value) override;
    int GetTypeNonNewtonianLiquid(int& value) override;
    int GetPowerLowIndex(double& value) override;
    int GetTimeConstantValue(double& value) override;
    int GetTimeConstantTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetPlasticityLevelValue(double& value) override;
    int GetPlasticityLevelTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetInfinityShearRateDynamicViscosityValue(double& value) override;
    int GetInfinityShearRateDynamicViscosityTable(qrd_shared_array<double>& x,
                                                  qrd_shared_array<double>& y) override;
    int GetZeroShearRateDynamicViscosityValue(double& value) override;
    int GetZeroShearRateDynamicViscosityTable(qrd_shared_array<double>& x,
                                              qrd_shared_array<double>& y) override;
    int GetAverageDynamicViscosityValue(double& value) override;
    int GetAverageDynamicViscosityTable(qrd_shared_array<double>& x,
                                        qrd_shared_array<double>& y) override;
    int GetDensityValue(double& value) override;
    int GetDensityTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
};
