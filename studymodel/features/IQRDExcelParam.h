#pragma once
// A feature parameter: a value the user may drive from a table, a formula, a
// goal, a file or a time dependency, as the host sees it.
#include <boost/shared_ptr.hpp>

#include "CQRDString.h"
#include "features/QRDGoalEnums.h"
#include "foundation/IQRDUnknown.h"
#include "foundation/qrd_shared_array.h"

enum DesignTableItemType : int {};  // kind of one design-table row

// A periodic pulse; the initial values are the pulse a parameter reports
// when it does not describe one completely.
struct SPeriodicPulse {
    double PulsedValue = 1.0;
    double OffsetValue = 0.0;
    double DelayTime = 0.0;
    double RiseTime = 1.0;
    double FallTime = 1.0;
    double PulseWidthTime = 1.0;
    double Period = 4.0;
};

// A single pulse, with the same kind of initial values.
struct SSinglePulse {
    double PulsedValue = 1.0;
    double OffsetValue = 0.0;
    double DelayTime = 0.0;
    double RiseTime = 1.0;
    double FallDelayTime = 0.0;
    double FallTime = 1.0;
};

// One point series: the arrays X, Y, Z and Value, in that order.
typedef qrd_shared_array<qrd_shared_array<double>> QRDPointSeries;

class IQRDExcelParam : public virtual IQRDUnknown {
public:
    // GetValue, GetType and GetIntValue answer 1 when the value was read and
    // 0 when not, leaving the output alone; the others a status code.
    virtual int GetValue(double& value) const = 0;
    virtual int GetDependencyType(int& dependencyType) const = 0;
    virtual int GetType(HVParameterType& type) const = 0;
    virtual int Reserved3() const = 0;
    virtual int GetUnits(HVUnitsEnum& units) const = 0;
    virtual int GetGoalID(CQRDString& goalId) const = 0;
    virtual int GetTableData(qrd_shared_array<double>& input, qrd_shared_array<double>& output,
                             qrd_shared_array<DesignTableItemType>& itemKinds,
                             qrd_shared_array<double>& definitionValues) const = 0;
    virtual CQRDString GetFormula() const = 0;
    virtual int GetLinkedSubId(CQRDString& subId) const = 0;
    virtual int GetIntValue(int& value) const = 0;
    // The first argument is not read.
    virtual int GetPathToFile(int unused, CQRDString& path) const = 0;
    virtual int Reserved11() const = 0;
    virtual int GetXYZPointsSeries(qrd_shared_array<QRDPointSeries>& series,
                                   qrd_shared_array<double>& seriesValues) const = 0;
    virtual int GetVisuParameterId(CQRDString& id) const = 0;
    virtual int Reserved14() const = 0;
    virtual int GetContainsBCTransferred(bool& contains) const = 0;
    virtual int GetBCTransferred(qrd_shared_array<double>& times,
                                 qrd_shared_array<CQRDString>& paths) const = 0;
    virtual bool GetUseDampedGoalsValues() const = 0;
    virtual int GetPeriodic(bool& periodic) const = 0;
    virtual CQRDString GetUUID() const = 0;
    virtual SPeriodicPulse GetPeriodicPulse() const = 0;
    virtual SSinglePulse GetSinglePulse() const = 0;
};
