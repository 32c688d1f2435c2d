/*
 * Declares three items built to one pattern. CItemCommon receives the item's interface and the
 * class itself, CQRDAPIBaseClass receives the class, and CSubstance takes the settings node the
 * getters read. Results leave through reference parameters, and the int returned is a code to test
 * before the result is used.
 */
#pragma once
// The plain device items: printed circuit board, Peltier module, tracer.
#include <boost/any.hpp>
#include <cstdint>

#include "CQRDString.h"
#include "edb/CSubstance.h"
#include "edb/IQRDEDBPCB.h"
#include "edb/IQRDEDBPeltier.h"
#include "edb/IQRDEDBTracer.h"
#include "foundation/CQRDAPIBaseClass.h"
#include "foundation/CQRDProjectSettings.h"
#include "foundation/qrd_shared_array.h"

// Four single numbers without table counterparts. Because of override, a getter added here
// compiles only if a base declares a matching virtual.
class CPCB : public qrd::detail::CItemCommon<IQRDEDBPCB, CPCB>,
             public CQRDAPIBaseClass<CPCB>,
             public CSubstance {
public:
    // Being explicit, it keeps a settings node from silently turning into an item.
    explicit CPCB(const CQRDProjectSettings& node);
    int QueryInterface(boost::any& request) override;

    int GetEffectiveDensity(double& value) override;
    int GetEffectiveNormalConductivity(double& value) override;
    int GetEffectiveInPlaneConductivity(double& value) override;
    int GetEffectiveHeatCap(double& value) override;
};

// Value and Table getters return their own codes, so a caller may find either, both or neither
// stored.
class CPeltier : public qrd::detail::CItemCommon<IQRDEDBPeltier, CPeltier>,
                 public CQRDAPIBaseClass<CPeltier>,
                 public CSubstance {
public:
    explicit CPeltier(const CQRDProjectSettings& node);
    int QueryInterface(boost::any& request) override;

    int GetPumpedHeatValue(double& value) override;
    int GetPumpedHeatTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetTemperatureDropValue(double& value) override;
    int GetTemperatureDropTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetCurrentStrengthValue(double& value) override;
    int GetCurrentStrengthTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetVoltageValue(double& value) override;
    int GetVoltageTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
};

// DiffusionDefine and UseSaturationPressure are reported only; the class does not let them change
// what its other getters answer.
class CTracer : public qrd::detail::CItemCommon<IQRDEDBTracer, CTracer>,
                public CQRDAPIBaseClass<CTracer>,
                public CSubstance {
public:
    explicit CTracer(const CQRDProjectSettings& node);
    int QueryInterface(boost::any& request) override;

    int GetMolarMass(double& value) override;
    int GetDiffusionDefine(int& value) override;
    int GetLewisNumber(double& value) override;
    int GetDiffusionCoeff(double& value) override;
    int GetDiffusionCoeffTable(qrd_shared_array<double>& x, qrd_shared_array<double>& y) override;
    int GetUseSaturationPressure(bool& value) override;
    int GetSaturationPressureTable(qrd_shared_array<double>& x,
                                   qrd_shared_array<double>& y) override;
};
