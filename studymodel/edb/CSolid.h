/*
 * Puts the solid together from parts: the property getters, the API base, the radiative and
 * electromagnetic mixins, and the CSubstance part that holds the node copy. Callers reach the
 * getters through IQRDEDBSolid; a getter hands its values out by reference and returns a status.
 * Node(), inherited from CItemCommon, leads from the property part to the node copy by way of the
 * complete CSolid, so the property part needs no data of its own and works only inside a CSolid
 * object.
 */
#pragma once
// The solid material. Its media kind is the one for which the electromagnetic
// mixin reads its own attributes.
#include <boost/any.hpp>
#include <cstdint>

#include "CQRDString.h"
#include "edb/CElectromagneticMedia.h"
#include "edb/CRadiativeMedia.h"
#include "edb/CSubstance.h"
#include "edb/IQRDEDBSolid.h"
#include "foundation/CQRDAPIBaseClass.h"
#include "foundation/CQRDProjectSettings.h"
#include "foundation/qrd_shared_array.h"

// CSolidProperties names CSolid as a template argument before that class is defined. The cast in
// Node() needs the complete class, so bodies that call it belong after the definition of CSolid
// below.
class CSolid;

namespace qrd::detail {

// The solid's own getters, on the node copy of its CSubstance part. They live
// apart from the electromagnetic mixin, whose resistivity getters take the same
// arguments with boolean results: in one class the two could not both be
// implemented.
class CSolidProperties : public CItemCommon<IQRDEDBSolid, CSolid> {
public:
    int GetTempMax(double& value) override;
    int GetDensityValue(double& value) override;
    // The unnumbered, 2 and 3 getters form parallel sets of a single value and a two-column table,
    // a pattern that returns for resistivity. The sets share their argument types, so calling the
    // wrong one still compiles.
    int GetHeatConValue(double& value) override;
    int GetHeatConTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetHeatConValue2(double& value) override;
    int GetHeatConTable2(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetHeatConValue3(double& value) override;
    int GetHeatConTable3(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetConductivityType(int& value) override;
    int GetHeatCapValue(double& value) override;
    int GetHeatCapTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetElectricalConductivity(int& value) override;
    int GetElectricalConductivity2(int& value) override;
    int GetElectricalConductivity3(int& value) override;
    int GetResistivityValue(double& value) override;
    int GetResistivityTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetResistivityValue2(double& value) override;
    int GetResistivityTable2(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetResistivityValue3(double& value) override;
    int GetResistivityTable3(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetMeltingProperties(bool& value) override;
    int GetUseSorptionProperties(bool& value) override;
    int GetDiffusionCoeffValue(double& value) override;
    int GetActivationEnergyValue(double& value) override;
    int GetConcentrationCoeffAirValue(double& value) override;
    int GetConcentrationCoeffAirTable(qrd_shared_array<double>& x,
                                      qrd_shared_array<double>& y) override;
    int GetConcentrationCoeffLiquidValue(double& value) override;
    int GetConcentrationCoeffLiquidTable(qrd_shared_array<double>& x,
                                         qrd_shared_array<double>& y) override;
    int GetSolubilityCoeffValue(double& value) override;
    int GetSolubilityActivationEnergyValue(double& value) override;
    int GetSolubilityCoeffTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetSolubilityActivationEnergyTable(qrd_shared_array<double>& x,
                                           qrd_shared_array<double>& y) override;
    int GetEquilibriumStateInHimidAirDefAs_TAG(int& value) override;
    int GetEquilibriumStateInLiquidDefAs_TAG(int& value) override;
    int GetS0_CoeffValue(double& value) override;
    int GetDiffusionCoeff_DepT_Value(double& value) override;
    int GetDiffusionCoeff_DepT_Table(qrd_shared_array<double>& x,
                                     qrd_shared_array<double>& y) override;
    int GetDiffusionCoeffDefAs_TAG(int& value) override;
    int GetUseElasticProp(bool& value) override;
    int GetElasticModulusValue(double& value) override;
    int GetElasticModulusTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetPoissonsRatioValue(double& value) override;
    int GetPoissonsRatioTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetThermalExpansionCoefValue(double& value) override;
    int GetThermalExpansionCoefTable(qrd_shared_array<double>& x,
                                     qrd_shared_array<double>& y) override;
    // One status covers the three outputs. By the conventions in CSubstance.h only 0 means
    // delivered, so use none of them after another result.
    int GetElasticModulusValues(double& first, double& second, double& third) override;
    int GetPoissonsRatioValues(double& first, double& second, double& third) override;
    int GetThermalExpansionCoefValues(double& first, double& second, double& third) override;
    int GetShearModuleValues(double& first, double& second, double& third) override;
    // The arrays go in pairs: x1 with y1, x2 with y2, x3 with y3. As all six have one type, the
    // compiler does not notice swapped arguments.
    int GetElasticModulusTables(qrd_shared_array<double>& x1, qrd_shared_array<double>& y1,
                                qrd_shared_array<double>& x2, qrd_shared_array<double>& y2,
                                qrd_shared_array<double>& x3,
                                qrd_shared_array<double>& y3) override;
    int GetPoissonsRatioTables(qrd_shared_array<double>& x1, qrd_shared_array<double>& y1,
                               qrd_shared_array<double>& x2, qrd_shared_array<double>& y2,
                               qrd_shared_array<double>& x3, qrd_shared_array<double>& y3) override;
    int GetThermalExpansionCoefTables(qrd_shared_array<double>& x1, qrd_shared_array<double>& y1,
                                      qrd_shared_array<double>& x2, qrd_shared_array<double>& y2,
                                      qrd_shared_array<double>& x3,
                                      qrd_shared_array<double>& y3) override;
    int GetShearModuleTables(qrd_shared_array<double>& x1, qrd_shared_array<double>& y1,
                             qrd_shared_array<double>& x2, qrd_shared_array<double>& y2,
                             qrd_shared_array<double>& x3, qrd_shared_array<double>& y3) override;
    int GetElastoplasticity(bool& value) override;
    // The outputs stand in the order of ReadItemValueTable. The last two are both int references,
    // so take care to pass rowCount before parameterCount.
    int GetEngineeringStressStrainTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y,
                                        qrd_shared_array<double>& parameters,
                                        qrd_shared_array<int32_t>& rowsPerParameter, int& rowCount,
                                        int& parameterCount) override;
};

}  // namespace qrd::detail

// The bases are built in this order, so the node copy in CSubstance comes last and is destroyed
// first: constructors and destructors of the other bases must not call Node(). The int and bool
// resistivity getters stay in separate bases, so a call by such a name on a CSolid itself is
// ambiguous and has to go through one of the bases. Collections store the object as IQRDEDBItem,
// which therefore has to be reachable without ambiguity.
class CSolid : public qrd::detail::CSolidProperties,
               public CQRDAPIBaseClass<CSolid>,
               public CRadiativeMedia,
               public CElectromagneticMedia,
               public CSubstance {
public:
    explicit CSolid(const CQRDProjectSettings& node);
    // Declared here and not in CSolidProperties, because only this class joins all the parts and
    // converts to each of them.
    int QueryInterface(boost::any& request) override;
};
