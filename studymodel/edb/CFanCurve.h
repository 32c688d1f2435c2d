/*
 * Declares read-only item classes that share one shape: CItemCommon ties the class to its
 * interface, CQRDAPIBaseClass is instantiated with the class itself, and CSubstance takes the
 * settings node. A caller constructs an item from a node, asks QueryInterface for the interface
 * and calls the getters. Results come back through reference parameters, while the int return
 * value carries the status, so it has to be tested before an output is used.
 */
#pragma once
// The fan curve and the small device items: IGBT and current-voltage
// characteristics, contact conductance, electrical resistance, membrane.
#include <boost/any.hpp>
#include <cstdint>

#include "CQRDString.h"
#include "edb/CSubstance.h"
#include "edb/IQRDEDBContactConductance.h"
#include "edb/IQRDEDBElectricalResistance.h"
#include "edb/IQRDEDBFan.h"
#include "edb/IQRDEDBIGBT.h"
#include "edb/IQRDEDBIVCurve.h"
#include "edb/IQRDEDBMembrane.h"
#include "foundation/CQRDAPIBaseClass.h"
#include "foundation/CQRDProjectSettings.h"
#include "foundation/qrd_shared_array.h"

// CItemCommon receives both the interface and the class itself, so a copy of this pattern must
// change the class name in both template bases as well. The base list also fixes the construction
// order: CSubstance is built last.
class CFanCurve : public qrd::detail::CItemCommon<IQRDEDBFan, CFanCurve>,
                  public CQRDAPIBaseClass<CFanCurve>,
                  public CSubstance {
public:
    // Explicit, so a settings node never turns into a fan curve by implicit conversion.
    explicit CFanCurve(const CQRDProjectSettings& node);
    int QueryInterface(boost::any& request) override;

    // The getters are marked override: a signature that drifts from the interface, for instance
    // double where int is expected, fails to compile instead of adding an unrelated method.
    int GetFanCurveType(int& value) override;
    int GetFanFlowValue(double& value) override;
    int GetFanFlowTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    // Gives the same result as GetFanFlowValue; the interface has both names, so both need an
    // implementation.
    int GetFlowValue(double& value) override;
    int GetFlowTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetFanType(int& value) override;
    int GetRefDensity(double& value) override;
    int GetRotorSpeed(double& value) override;
    int GetOuterDiameter(double& value) override;
    int GetHubDiameter(double& value) override;
    int GetDirRotation(bool& value) override;
    int GetCircumVelValue(double& value) override;
    int GetCircumVelType(int& value) override;
    int GetPressureDropType(int& value) override;
    int GetUseRefDensity(bool& value) override;
    int GetFanCurveUseSwirl(bool& value) override;
    // The two velocity tables exist only as tables; there is no single-number getter beside them.
    int GetRadialVelocity_Table(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetTangentialVelocity_Table(qrd_shared_array<double>& x,
                                    qrd_shared_array<double>& y) override;
};

// Has a single data getter, and that one delivers a parameterised table instead of a plain x/y
// pair.
class CIGBTSubst : public qrd::detail::CItemCommon<IQRDEDBIGBT, CIGBTSubst>,
                   public CQRDAPIBaseClass<CIGBTSubst>,
                   public CSubstance {
public:
    explicit CIGBTSubst(const CQRDProjectSettings& node);
    int QueryInterface(boost::any& request) override;

    // rowsPerParameter holds 32-bit integers, unlike the three double arrays, and the two counts
    // are plain int. All six are outputs; nothing in them selects what is read.
    int GetVoltAmpereCharacteristicTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y,
                                         qrd_shared_array<double>& parameters,
                                         qrd_shared_array<int32_t>& rowsPerParameter, int& rowCount,
                                         int& parameterCount) override;
};

// Takes the same six outputs as the IGBT item, but offers another interface and reads another key,
// so the two are not interchangeable for a caller.
class CIVCurve : public qrd::detail::CItemCommon<IQRDEDBIVCurve, CIVCurve>,
                 public CQRDAPIBaseClass<CIVCurve>,
                 public CSubstance {
public:
    explicit CIVCurve(const CQRDProjectSettings& node);
    int QueryInterface(boost::any& request) override;

    int GetIVTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y,
                   qrd_shared_array<double>& parameters,
                   qrd_shared_array<int32_t>& rowsPerParameter, int& rowCount,
                   int& parameterCount) override;
};

// Offers its quantity as a number and as a table. The class does not state which of them is in
// force.
class CContConductance
    : public qrd::detail::CItemCommon<IQRDEDBContactConductance, CContConductance>,
      public CQRDAPIBaseClass<CContConductance>,
      public CSubstance {
public:
    explicit CContConductance(const CQRDProjectSettings& node);
    int QueryInterface(boost::any& request) override;

    int GetContactConductanceValue(double& value) override;
    int GetContactConductanceTable(qrd_shared_array<double>& x,
                                   qrd_shared_array<double>& y) override;
};

// Built like the contact conductance item, with its own interface and keys; a change to the
// value/table handling of one usually concerns the other.
class CElResistance : public qrd::detail::CItemCommon<IQRDEDBElectricalResistance, CElResistance>,
                      public CQRDAPIBaseClass<CElResistance>,
                      public CSubstance {
public:
    explicit CElResistance(const CQRDProjectSettings& node);
    int QueryInterface(boost::any& request) override;

    int GetElectricalResistanceValue(double& value) override;
    int GetElectricalResistanceTable(qrd_shared_array<double>& x,
                                     qrd_shared_array<double>& y) override;
};

// Mixes plain numbers with one table, so the value/table choice arises for the diffusion
// coefficient alone.
class CMembrane : public qrd::detail::CItemCommon<IQRDEDBMembrane, CMembrane>,
                  public CQRDAPIBaseClass<CMembrane>,
                  public CSubstance {
public:
    explicit CMembrane(const CQRDProjectSettings& node);
    int QueryInterface(boost::any& request) override;

    int GetGasPermeability(double& value) override;
    int GetVaporDiffusionCoefficient(double& value) override;
    int GetThickness(double& value) override;
    int GetVaporDiffusionCoefficientTable(qrd_shared_array<double>& x,
                                          qrd_shared_array<double>& y) override;
};
