#pragma once
// The host's goals manager, which the goal rule utility asks for the primary
// goals of a goal kind. Implemented by the host; this component only calls it.
#include "CQRDString.h"
#include "features/QRDGoalEnums.h"
#include "foundation/qrd_shared_array.h"

// What the manager fills: the goal list of one goal kind.
struct SGetPrimGoalList_data {
    qrd_shared_array<HvGoalTypes> goalTypes;
    qrd_shared_array<int32_t> goalIds;
    qrd_shared_array<CQRDString> firstNames;
    qrd_shared_array<CQRDString> secondNames;
};

class IQRDGoalsManager {
public:
    // Operations of the host's manager that the model does not call; they
    // hold their places in the table.
    virtual int Reserved1() const = 0;
    virtual int Reserved2() const = 0;
    virtual int Reserved3() const = 0;
    virtual int GetGlobalPrimGoals(SGetPrimGoalList_data& data) const = 0;
    virtual int GetSurfacePrimGoals(SGetPrimGoalList_data& data) const = 0;
    virtual int GetVolumePrimGoals(SGetPrimGoalList_data& data) const = 0;
    virtual int GetPointPrimGoals(SGetPrimGoalList_data& data) const = 0;
    virtual int Reserved4() const = 0;
    virtual int GetNodalPrimGoals(SGetPrimGoalList_data& data) const = 0;

protected:
    ~IQRDGoalsManager() = default;
};
