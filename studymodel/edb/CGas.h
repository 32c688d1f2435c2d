/*
 * Declares three fluid classes that combine an item interface with the radiative, electromagnetic
 * and substance bases. A caller builds one from a settings node, obtains either the fluid
 * interface or the electromagnetic one through QueryInterface, and reads properties through
 * getters that fill reference parameters and return a status. The classes repeat many getters
 * instead of sharing them through a common fluid base, so a change to a common property has to be
 * made in each class.
 */
#pragma once
// The working fluids: gas, liquid and compressible liquid. Each getter reads
// one attribute; the value/table pairs are delivered side by side and the
// caller chooses.
#include <boost/any.hpp>
#include <cstdint>

#include "CQRDString.h"
#include "edb/CElectromagneticMedia.h"
#include "edb/CRadiativeMedia.h"
#include "edb/CSubstance.h"
#include "edb/IQRDEDBCompressibleLiquid.h"
#include "edb/IQRDEDBGas.h"
#include "edb/IQRDEDBLiquid.h"
#include "foundation/CQRDAPIBaseClass.h"
#include "foundation/CQRDProjectSettings.h"
#include "foundation/qrd_shared_array.h"

// The order of the bases is the order of construction: the radiative and electromagnetic parts are
// built before CSubstance. Reordering the list changes that order even if the constructor's
// initializers stay as they are.
class CGas : public qrd::detail::CItemCommon<IQRDEDBGas, CGas>,
             public CQRDAPIBaseClass<CGas>,
             public CRadiativeMedia,
             public CElectromagneticMedia,
             public CSubstance {
public:
    explicit CGas(const CQRDProjectSettings& node);
    // One override serves the whole object, so it has to offer the interfaces of the media bases
    // too, not only the gas interface.
    int QueryInterface(boost::any& request) override;

    int GetHeatConValue(double& value) override;
    int GetHeatConTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetDynViscValue(double& value) override;
    int GetDynViscTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetHeatCapValue(double& value) override;
    int GetHeatCapTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetIsentrIndex(double& value) override;
    int GetMolarMass(double& value) override;
    // The only getter among these fluids that returns text; it yields a name, not table data.
    int GetFileNameHypersonicTable(CQRDString& value) override;
};

// Differs from the gas by its density, cavitation and saturation members, and has neither an
// isentropic index nor a hypersonic table name.
class CLiquid : public qrd::detail::CItemCommon<IQRDEDBLiquid, CLiquid>,
                public CQRDAPIBaseClass<CLiquid>,
                public CRadiativeMedia,
                public CElectromagneticMedia,
                public CSubstance {
public:
    explicit CLiquid(const CQRDProjectSettings& node);
    int QueryInterface(boost::any& request) override;

    int GetHeatConValue(double& value) override;
    int GetHeatConTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetDynViscValue(double& value) override;
    int GetDynViscTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetHeatCapValue(double& value) override;
    int GetHeatCapTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetDensityValue(double& value) override;
    int GetDensityTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    // A bool output, so a missing attribute can be told from a stored false only by the returned
    // status.
    int GetCavitation(bool& value) override;
    int GetMolarMassLiquid(double& value) override;
    int GetCavitationTemperature(double& value) override;
    int GetSaturationPressure(double& value) override;
};

// Not derived from CLiquid, although many getters have the same names. Code that holds a CLiquid
// pointer cannot take this class, and a change in CLiquid does not reach it.
class CCompLiquid : public qrd::detail::CItemCommon<IQRDEDBCompressibleLiquid, CCompLiquid>,
                    public CQRDAPIBaseClass<CCompLiquid>,
                    public CRadiativeMedia,
                    public CElectromagneticMedia,
                    public CSubstance {
public:
    explicit CCompLiquid(const CQRDProjectSettings& node);
    int QueryInterface(boost::any& request) override;

    int GetHeatConValue(double& value) override;
    int GetHeatConTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetHeatCapValue(double& value) override;
    int GetHeatCapTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetDensityValue(double& value) override;
    int GetDensityTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetDynViscValue(double& value) override;
    int GetDynViscTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    // An int with no enum type attached, so the compiler cannot check the values a caller compares
    // it with.
    int GetTypeEquation(int& value) override;
    int GetReferencePressure(double& value) override;
    // Each of the three constants has a value getter and a table getter, and the signatures are
    // alike; only the name keeps B, C and n apart.
    int GetConstT_B_Value(double& value) override;
    int GetConstT_B_Table(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetConstT_C_Value(double& value) override;
    int GetConstT_C_Table(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetConstT_n_Value(double& value) override;
    int GetConstT_n_Table(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetPressureDepViscCoeff_Value(double& value) override;
    int GetPressureDepViscCoeff_Table(qrd_shared_array<double>& x,
                                      qrd_shared_array<double>& y) override;
    int GetCavitationTemperature(double& value) override;
    int GetSaturationPressure(double& value) override;
    // Named as in CGas, while CLiquid calls its counterpart GetMolarMassLiquid, so code written
    // for one liquid does not compile unchanged for the other.
    int GetMolarMass(double& value) override;
};
