/*
 * Implements the solid item: construction and interface queries in CSolid, and the property
 * getters in qrd::detail::CSolidProperties, which reach their data through Node(). Most getters
 * are a single keyed lookup whose status is returned unchanged. Properties with three components
 * go through two local helpers that read three keys under one status, and these differ in what
 * happens after a missing key: the number helper carries on, the table helper stops. The
 * conductivity type is the one value that is translated before it reaches the caller.
 */
#include "edb/CSolid.h"

#include "QRDTableUtils.h"

namespace {

using qrd::detail::ReadItemNumber;

// The stored code that the solid reports as the three-direction one.
const int kStoredThreeDirectionType = 4;
// Reported in place of the stored 4. A stored 3 also passes through as 3, so a caller cannot tell
// from the result which of the two was stored.
const int kThreeDirectionType = 3;

// Each key into its own output; a missing one does not stop the others.
int ReadNumberTriple(const CQRDProjectSettings& node, const wchar_t* first, const wchar_t* second,
                     const wchar_t* third, double& a, double& b, double& c) {
    // Each result goes into its own bool before they are combined. Writing the calls directly into
    // one && expression would short-circuit and skip the later reads after a failure.
    const bool readA = ReadItemNumber(node, first, a) == eOK;
    const bool readB = ReadItemNumber(node, second, b) == eOK;
    const bool readC = ReadItemNumber(node, third, c) == eOK;
    // If only the second key fails, a and c have been read but the status is still
    // eDatabaseNotFound. The status says that the triple is incomplete, not which part is missing.
    return readA && readB && readC ? eOK : eDatabaseNotFound;
}

// Key by key, each pair cleared just before its key is read: the first missing
// key ends the reading, a rejected table does not.
int ReadTableTriple(const CQRDProjectSettings& node, const wchar_t* first, const wchar_t* second,
                    const wchar_t* third, qrd_shared_array<double>& x1,
                    qrd_shared_array<double>& y1, qrd_shared_array<double>& x2,
                    qrd_shared_array<double>& y2, qrd_shared_array<double>& x3,
                    qrd_shared_array<double>& y3) {
    // The two arrays are walked with the same index, so the order of the keys has to match the
    // order of the column pairs. The entries of columns are pointers to the caller's arrays, which
    // are therefore filled directly.
    const wchar_t* const keys[] = {first, second, third};
    qrd_shared_array<double>* const columns[][2] = {{&x1, &y1}, {&x2, &y2}, {&x3, &y3}};
    // Remembers a rejection while the loop goes on, so a bad first table does not prevent the
    // second and third from being read.
    bool rejected = false;
    for (int k = 0; k < 3; ++k) {
        // Clearing happens inside the loop, so pairs after a missing key are not touched. If the
        // second key is missing, pair one holds its result, pair two is empty and pair three keeps
        // whatever the caller had in it.
        columns[k][0]->clear();
        columns[k][1]->clear();
        CQRDString text;
        // This return takes precedence over an earlier rejection: a rejected first table followed
        // by a missing second key gives eDatabaseNotFound, not eFailed.
        if (!node.GetString(keys[k], text)) return eDatabaseNotFound;
        // Only -1 counts as a rejection; any other result of FillTableFromString is accepted,
        // including one that reports no rows.
        if (FillTableFromString(text, *columns[k][0], *columns[k][1]) == -1) rejected = true;
    }
    // Reached only when all three keys were found, so eFailed here means that at least one table
    // text was rejected.
    return rejected ? eFailed : eOK;
}

}  // namespace

// The node is passed to each of the three bases, and eMediaSolid identifies the kind of medium to
// the electromagnetic part.
CSolid::CSolid(const CQRDProjectSettings& node)
    : CRadiativeMedia(node), CElectromagneticMedia(node, eMediaSolid), CSubstance(node) {}

// Offers the solid interface and the electromagnetic one. The radiative interface is reached by
// conversion and does not belong in this list.
int CSolid::QueryInterface(boost::any& request) {
    return AnswerQuery<IQRDEDBSolid, IQRDEDBElectromagneticMedia>(this, request);
}

namespace qrd::detail {

int CSolidProperties::GetTempMax(double& value) {
    return ReadItemNumber(Node(), L"TempMax", value);
}

int CSolidProperties::GetDensityValue(double& value) {
    return ReadItemNumber(Node(), L"DensityValue", value);
}

// Heat conductivity is spread over three keys: this one, then the same name with the suffixes 2
// and 3. Each has its own getter and status, and nothing here consults the conductivity type, so
// the caller decides which ones to ask for.
int CSolidProperties::GetHeatConValue(double& value) {
    return ReadItemNumber(Node(), L"HeatConValue", value);
}

int CSolidProperties::GetHeatConTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return ReadItemTable(Node(), L"HeatConTable", x, y);
}

int CSolidProperties::GetHeatConValue2(double& value) {
    return ReadItemNumber(Node(), L"HeatConValue2", value);
}

int CSolidProperties::GetHeatConTable2(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return ReadItemTable(Node(), L"HeatConTable2", x, y);
}

int CSolidProperties::GetHeatConValue3(double& value) {
    return ReadItemNumber(Node(), L"HeatConValue3", value);
}

int CSolidProperties::GetHeatConTable3(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return ReadItemTable(Node(), L"HeatConTable3", x, y);
}

// Absence is 3 here, not 20; the stored 4 is reported as 3.
int CSolidProperties::GetConductivityType(int& value) {
    // Read into a local first, so value is written only on success and the caller's content
    // survives a failed lookup.
    int type = 0;
    if (!Node().GetInt(L"ConductivityType", type)) return eFailed;
    // Only the stored 4 is changed: 4 becomes 3, while 1 stays 1 and 3 stays 3. Code that compares
    // the result must use the reported numbering, not the stored one.
    value = type == kStoredThreeDirectionType ? kThreeDirectionType : type;
    return eOK;
}

int CSolidProperties::GetHeatCapValue(double& value) {
    return ReadItemNumber(Node(), L"HeatCapValue", value);
}

int CSolidProperties::GetHeatCapTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) {
    return ReadItemTable(Node(), L"HeatCapTable", x, y);
}

// Read as an integer, whereas the resistivities below are floating-point numbers or tables. The
// suffixes 2 and 3 follow the same scheme as for heat conductivity.
int CSolidProperties::GetElectricalConductivity(int& value) {
    return ReadItemInteger(Node(), L"ElectricalConductivity", value);
}

int CSolidProperties::GetElectricalConductivity2(int& value) {
    return ReadItemInteger(Node(), L"ElectricalConductivity2", value);
}

int CSolidProperties::GetElectricalConductivity3(int& value) {
    return ReadItemInteger(Node(), L"ElectricalConductivity3", value);
}

int CSolidProperties::GetResistivityValue(double& value) {
    return ReadItemNumber(Node(), L"ResistivityValue", value);
}

int CSolidProperties::GetResistivityTable(qrd_shared_array<double>& x,
                                          qrd_shared_array<double>& y) {
    return ReadItemTable(Node(), L"ResistivityTable", x, y);
}

int CSolidProperties::GetResistivityValue2(double& value) {
    return ReadItemNumber(Node(), L"ResistivityValue2", value);
}

int CSolidProperties::GetResistivityTable2(qrd_shared_array<double>& x,
                                           qrd_shared_array<double>& y) {
    return ReadItemTable(Node(), L"ResistivityTable2", x, y);
}

int CSolidProperties::GetResistivityValue3(double& value) {
    return ReadItemNumber(Node(), L"ResistivityValue3", value);
}

int CSolidProperties::GetResistivityTable3(qrd_shared_array<double>& x,
                                           qrd_shared_array<double>& y) {
    return ReadItemTable(Node(), L"ResistivityTable3", x, y);
}

// The flag is only reported. The getters in this class do not check it before reading other
// attributes.
int CSolidProperties::GetMeltingProperties(bool& value) {
    return ReadItemFlag(Node(), L"MeltingProperties", value);
}

int CSolidProperties::GetUseSorptionProperties(bool& value) {
    return ReadItemFlag(Node(), L"UseSorptionProperties", value);
}

int CSolidProperties::GetDiffusionCoeffValue(double& value) {
    return ReadItemNumber(Node(), L"DiffusionCoeffValue", value);
}

int CSolidProperties::GetActivationEnergyValue(double& value) {
    return ReadItemNumber(Node(), L"ActivationEnergyValue", value);
}

// The single value and the table have separate keys and separate getters, and neither replaces the
// other when its lookup fails. Choosing between them is left to the caller.
int CSolidProperties::GetConcentrationCoeffAirValue(double& value) {
    return ReadItemNumber(Node(), L"ConcentrationCoeffAirValue", value);
}

int CSolidProperties::GetConcentrationCoeffAirTable(qrd_shared_array<double>& x,
                                                    qrd_shared_array<double>& y) {
    return ReadItemTable(Node(), L"ConcentrationCoeffAirTable", x, y);
}

int CSolidProperties::GetConcentrationCoeffLiquidValue(double& value) {
    return ReadItemNumber(Node(), L"ConcentrationCoeffLiquidValue", value);
}

int CSolidProperties::GetConcentrationCoeffLiquidTable(qrd_shared_array<double>& x,
                                                       qrd_shared_array<double>& y) {
    return ReadItemTable(Node(), L"ConcentrationCoeffLiquidTable", x, y);
}

int CSolidProperties::GetSolubilityCoeffValue(double& value) {
    return ReadItemNumber(Node(), L"SolubilityCoeffValue", value);
}

int CSolidProperties::GetSolubilityActivationEnergyValue(double& value) {
    return ReadItemNumber(Node(), L"SolubilityActivationEnergyValue", value);
}

int CSolidProperties::GetSolubilityCoeffTable(qrd_shared_array<double>& x,
                                              qrd_shared_array<double>& y) {
    return ReadItemTable(Node(), L"SolubilityCoeffTable", x, y);
}

int CSolidProperties::GetSolubilityActivationEnergyTable(qrd_shared_array<double>& x,
                                                         qrd_shared_array<double>& y) {
    return ReadItemTable(Node(), L"SolubilityActivationEnergyTable", x, y);
}

// The key must keep this exact spelling, since it is the string looked up in the node.
int CSolidProperties::GetEquilibriumStateInHimidAirDefAs_TAG(int& value) {
    return ReadItemInteger(Node(), L"EquilibriumStateInHimidAirDefAs_TAG", value);
}

int CSolidProperties::GetEquilibriumStateInLiquidDefAs_TAG(int& value) {
    return ReadItemInteger(Node(), L"EquilibriumStateInLiquidDefAs_TAG", value);
}

int CSolidProperties::GetS0_CoeffValue(double& value) {
    return ReadItemNumber(Node(), L"S0_CoeffValue", value);
}

int CSolidProperties::GetDiffusionCoeff_DepT_Value(double& value) {
    return ReadItemNumber(Node(), L"DiffusionCoeff_DepT_Value", value);
}

int CSolidProperties::GetDiffusionCoeff_DepT_Table(qrd_shared_array<double>& x,
                                                   qrd_shared_array<double>& y) {
    return ReadItemTable(Node(), L"DiffusionCoeff_DepT_Table", x, y);
}

// Returns the stored code as it is; the diffusion getters above do not use it to pick between
// their attributes.
int CSolidProperties::GetDiffusionCoeffDefAs_TAG(int& value) {
    return ReadItemInteger(Node(), L"DiffusionCoeffDefAs_TAG", value);
}

int CSolidProperties::GetUseElasticProp(bool& value) {
    return ReadItemFlag(Node(), L"UseElasticProp", value);
}

int CSolidProperties::GetElasticModulusValue(double& value) {
    return ReadItemNumber(Node(), L"ElasticModulusValue", value);
}

int CSolidProperties::GetElasticModulusTable(qrd_shared_array<double>& x,
                                             qrd_shared_array<double>& y) {
    // Both arrays are emptied before the read, so rows from an earlier call cannot be mistaken for
    // this table when the lookup fails. The Poisson's ratio and thermal expansion tables do the
    // same, while tables such as heat conductivity go to the reader uncleared.
    x.clear();
    y.clear();
    return ReadItemTable(Node(), L"ElasticModulusTable", x, y);
}

int CSolidProperties::GetPoissonsRatioValue(double& value) {
    return ReadItemNumber(Node(), L"PoissonsRatioValue", value);
}

int CSolidProperties::GetPoissonsRatioTable(qrd_shared_array<double>& x,
                                            qrd_shared_array<double>& y) {
    x.clear();
    y.clear();
    return ReadItemTable(Node(), L"PoissonsRatioTable", x, y);
}

int CSolidProperties::GetThermalExpansionCoefValue(double& value) {
    return ReadItemNumber(Node(), L"ThermalExpansionCoefValue", value);
}

int CSolidProperties::GetThermalExpansionCoefTable(qrd_shared_array<double>& x,
                                                   qrd_shared_array<double>& y) {
    x.clear();
    y.clear();
    return ReadItemTable(Node(), L"ThermalExpansionCoefTable", x, y);
}

// Outputs come in the order XX, YY, ZZ. With ElasticModulusValueYY missing, first and third are
// still read and the status is eDatabaseNotFound.
int CSolidProperties::GetElasticModulusValues(double& first, double& second, double& third) {
    return ReadNumberTriple(Node(), L"ElasticModulusValueXX", L"ElasticModulusValueYY",
                            L"ElasticModulusValueZZ", first, second, third);
}

// The components here are pairs of directions, in the order XY, XZ, YZ, not the XX, YY, ZZ of the
// elastic modulus. Swapping keys would compile and silently exchange values.
int CSolidProperties::GetPoissonsRatioValues(double& first, double& second, double& third) {
    return ReadNumberTriple(Node(), L"PoissonsRatioValueXY", L"PoissonsRatioValueXZ",
                            L"PoissonsRatioValueYZ", first, second, third);
}

int CSolidProperties::GetThermalExpansionCoefValues(double& first, double& second, double& third) {
    return ReadNumberTriple(Node(), L"ThermalExpansionCoefValueXX", L"ThermalExpansionCoefValueYY",
                            L"ThermalExpansionCoefValueZZ", first, second, third);
}

// Shares the XY, XZ, YZ order of the Poisson's ratios.
int CSolidProperties::GetShearModuleValues(double& first, double& second, double& third) {
    return ReadNumberTriple(Node(), L"ShearModuleValueXY", L"ShearModuleValueXZ",
                            L"ShearModuleValueYZ", first, second, third);
}

// Unlike the three-number getter, this stops at the first missing key. On eDatabaseNotFound the
// later pairs may still hold the caller's old content, so none of the six arrays should be used
// without checking the status.
int CSolidProperties::GetElasticModulusTables(
    qrd_shared_array<double>& x1, qrd_shared_array<double>& y1, qrd_shared_array<double>& x2,
    qrd_shared_array<double>& y2, qrd_shared_array<double>& x3, qrd_shared_array<double>& y3) {
    return ReadTableTriple(Node(), L"ElasticModulusTableXX", L"ElasticModulusTableYY",
                           L"ElasticModulusTableZZ", x1, y1, x2, y2, x3, y3);
}

int CSolidProperties::GetPoissonsRatioTables(
    qrd_shared_array<double>& x1, qrd_shared_array<double>& y1, qrd_shared_array<double>& x2,
    qrd_shared_array<double>& y2, qrd_shared_array<double>& x3, qrd_shared_array<double>& y3) {
    return ReadTableTriple(Node(), L"PoissonsRatioTableXY", L"PoissonsRatioTableXZ",
                           L"PoissonsRatioTableYZ", x1, y1, x2, y2, x3, y3);
}

int CSolidProperties::GetThermalExpansionCoefTables(
    qrd_shared_array<double>& x1, qrd_shared_array<double>& y1, qrd_shared_array<double>& x2,
    qrd_shared_array<double>& y2, qrd_shared_array<double>& x3, qrd_shared_array<double>& y3) {
    return ReadTableTriple(Node(), L"ThermalExpansionCoefTableXX", L"ThermalExpansionCoefTableYY",
                           L"ThermalExpansionCoefTableZZ", x1, y1, x2, y2, x3, y3);
}

// The pairs follow the XY, XZ, YZ order of GetShearModuleValues, so x1 and y1 belong to the same
// component as its first output.
int CSolidProperties::GetShearModuleTables(
    qrd_shared_array<double>& x1, qrd_shared_array<double>& y1, qrd_shared_array<double>& x2,
    qrd_shared_array<double>& y2, qrd_shared_array<double>& x3, qrd_shared_array<double>& y3) {
    return ReadTableTriple(Node(), L"ShearModuleTableXY", L"ShearModuleTableXZ",
                           L"ShearModuleTableYZ", x1, y1, x2, y2, x3, y3);
}

int CSolidProperties::GetElastoplasticity(bool& value) {
    return ReadItemFlag(Node(), L"Elastoplasticity", value);
}

int CSolidProperties::GetEngineeringStressStrainTable(qrd_shared_array<double>& x,
                                                      qrd_shared_array<double>& y,
                                                      qrd_shared_array<double>& parameters,
                                                      qrd_shared_array<int32_t>& rowsPerParameter,
                                                      int& rowCount, int& parameterCount) {
    // The four arrays are emptied before the read so that nothing from an earlier material remains
    // in them. The two counts are not reset here; setting them is left to ReadItemValueTable.
    x.clear();
    y.clear();
    parameters.clear();
    rowsPerParameter.clear();
    return ReadItemValueTable(Node(), L"EngineeringStressStrainTable", x, y, parameters,
                              rowsPerParameter, rowCount, parameterCount);
}

}  // namespace qrd::detail
