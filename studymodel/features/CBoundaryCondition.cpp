/*
 * Reads a boundary condition from its project node and its parameter collection. The constructor
 * adds default parameters from the tables below, and the getters then answer from node attributes
 * or from those parameters. The flow-conditions type steers several answers: it selects the
 * priority, decides whether the condition is an opening and gates parameter 1078.
 */
#include "features/CBoundaryCondition.h"

#include "features/FlowFeatureSupport.h"

namespace {

struct KindPriority {
    int type;
    int priority;
};

// Type and rank, searched from the front; the types are unique, so the order of rows does not
// matter. Ranks do not follow the type numbers: 202 has 961, above 200 with 950 but below 3 with
// 970. Types 302 and 303 share 580.
constexpr KindPriority kPriorities[] = {
    {0, 1000}, {1, 990}, {2, 980}, {3, 970}, {100, 940}, {101, 930}, {102, 920}, {103, 910},
    {200, 950}, {201, 960}, {202, 961}, {301, 600}, {302, 580}, {303, 580}, {400, 0},
};

// These are the types of the priority table below 301. The two tables are not linked, so a new
// opening type has to be entered in both.
constexpr int kFlowOpenings[] = {0, 1, 2, 3, 100, 101, 102, 103, 200, 201, 202};

struct DefaultParam {
    int type;
    double value;
};

// In the order the defaults are added; the integer ones are the last rows.
constexpr DefaultParam kDefaults[] = {
    {108, 0.0001},
    {1021, 0.0}, {1005, 0.0}, {1023, 0.0}, {1022, 0.0},
    {3, 101325.0}, {7, 101325.0}, {6, 101325.0}, {4, 101325.0},
    {116, 0.0}, {117, 0.0},
    {1, 293.2},
    {600, 0.0}, {601, 0.0}, {602, 0.0}, {700, 0.0},
    {401, 293.2}, {403, 293.2}, {404, 293.2},
    {128, 0.0}, {109, 0.0}, {106, 0.0}, {107, 0.0}, {110, 0.0},
    {111, 0.0}, {112, 0.0}, {113, 0.0}, {114, 0.0}, {115, 0.0},
    {100, 0.0}, {101, 0.0}, {102, 0.0}, {103, 0.0}, {104, 0.0}, {105, 0.0},
    {1078, 0.0}, {1093, 0.0},
};

struct DefaultIntParam {
    int type;
    int value;
};

// Kept apart from the table above so that the value is passed on as an int and not as a double.
constexpr DefaultIntParam kIntDefaults[] = {
    {1031, 1}, {1038, 0}, {1000, 0}, {1003, 1}, {1111, 0},
};

constexpr int kParam1036 = 1036;

}  // namespace

bool IsFlowOpeningType(const int& type) {
    for (const int opening : kFlowOpenings)
        if (opening == type) return true;
    return false;
}

CBoundaryCondition::CBoundaryCondition(
    const CQRDProjectSettings& node, const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase,
    bool /*mostDerived*/)
    : Impl(node, geometryDatabase) {
    // During construction a virtual call from a base class cannot reach this override, so the
    // defaults have to be added here, once the base is complete.
    CBoundaryCondition::InitSpecificExcelParams();
}

// The base's parameters come first, then 1036, then the double defaults and last the integer ones.
// This override replaces the base version, so without the explicit call the base's defaults would
// be missing.
void CBoundaryCondition::InitSpecificExcelParams() {
    CConcCollFeature::InitSpecificExcelParams();
    AddDefaultExcelParamWithDependency(kParam1036, 0, 0);
    for (const DefaultParam& p : kDefaults) AddDefaultExcelParam(p.type, p.value);
    for (const DefaultIntParam& p : kIntDefaults) AddDefaultExcelParam(p.type, p.value);
}

// The return value has to be checked, because 0 is a real rank, that of type 400. A type without a
// row, such as 300, gives eNotFound just like an unreadable type.
int CBoundaryCondition::GetPriority(int& priority) const {
    int type = 0;
    if (GetFlowConditionsTypes(type) != eOK) return eNotFound;
    for (const KindPriority& row : kPriorities) {
        if (row.type != type) continue;
        priority = row.priority;
        return eOK;
    }
    return eNotFound;
}

// Turns the collection's yes or no into a status, so the numbered getters below differ in the
// parameter type alone.
int CBoundaryCondition::ParamFlag(int type, bool& flag) const {
    return GetExcelParamAsBool(type, flag) ? eOK : eNotFound;
}

int CBoundaryCondition::ParamValue(int type, int& value) const {
    return GetExcelParamAsInt(type, value) ? eOK : eNotFound;
}

int CBoundaryCondition::GetFlowConditionsTypes(int& type) const {
    return m_node.GetInt(L"FlowConditionsTypes", type) ? eOK : eNotFound;
}

int CBoundaryCondition::GetExcelParam1000Value(int& value) const { return ParamValue(1000, value); }
int CBoundaryCondition::GetExcelParam1022Flag(bool& flag) const { return ParamFlag(1022, flag); }
int CBoundaryCondition::GetExcelParam1021Flag(bool& flag) const { return ParamFlag(1021, flag); }
int CBoundaryCondition::GetExcelParam1023Flag(bool& flag) const { return ParamFlag(1023, flag); }
int CBoundaryCondition::GetExcelParam1031Flag(bool& flag) const { return ParamFlag(1031, flag); }
int CBoundaryCondition::GetExcelParam1038Flag(bool& flag) const { return ParamFlag(1038, flag); }
int CBoundaryCondition::GetExcelParam1003Value(int& value) const { return ParamValue(1003, value); }

int CBoundaryCondition::GetIsMovingWall(bool& moving) const {
    return m_node.GetStrictBool(L"IsMovingWall", moving) ? eOK : eNotFound;
}

int CBoundaryCondition::GetWallVelocityType(int& type) const {
    return m_node.GetInt(L"WallVelocityType", type) ? eOK : eNotFound;
}

int CBoundaryCondition::GetMovingWallDirectionType(bool& type) const {
    return m_node.GetStrictBool(L"MovingWallDirectionType", type) ? eOK : eNotFound;
}

// Types 0 to 2 read the parameter. Type 3, though a flow opening, gives false with eNotFound, and
// so flag is overwritten even when the call does not succeed.
int CBoundaryCondition::GetExcelParam1078Flag(bool& flag) const {
    // A condition without a readable kind is no inlet or outlet: the flag
    // does not apply, as for the other kinds.
    int type = -1;
    // The preset of -1 lies outside the accepted range, whereas 0 would be a valid type.
    if (GetFlowConditionsTypes(type) == eOK && type >= 0 && type <= 2)
        return ParamFlag(1078, flag);
    flag = false;
    return eNotFound;
}

// Parameter 1005 supplies the flag and 601 the value, in that order. If 1005 is found but 601 is
// not, the call returns eNotFound with flag already set and value untouched.
int CBoundaryCondition::GetExcelParam601Value(double& value, bool& flag) const {
    if (ParamFlag(1005, flag) != eOK) return eNotFound;
    boost::shared_ptr<IQRDExcelParam> param;
    if (FindExcelParam(601, param) != eOK) return eNotFound;
    double read = 0.0;
    param->GetValue(read);
    value = read;
    return eOK;
}

int CBoundaryCondition::GetMovingWallsFeatures(qrd_shared_array<CQRDString>& features) const {
    return m_node.GetStringArray(L"MovingWallsFeatures", features) ? eOK : eNotFound;
}

int CBoundaryCondition::GetMovingWallAxis(int& axis) const {
    return m_node.GetInt(L"MovingWallAxis", axis) ? eOK : eNotFound;
}

// Reports eOK in every case, unlike the other moving-wall getters, so the result does not tell
// whether the attribute was present.
int CBoundaryCondition::GetMovingWallFrameOfRefXform(double (&xform)[16]) const {
    qrd::detail::ReadFrame(m_node, L"MovingWallFrameOfRefXform", false, xform);
    return eOK;
}

// An unreadable type leaves opening untouched; a readable type outside the list sets it to false
// with eOK.
int CBoundaryCondition::GetIsFlowOpening(bool& opening) const {
    int type = 0;
    if (GetFlowConditionsTypes(type) != eOK) return eNotFound;
    opening = IsFlowOpeningType(type);
    return eOK;
}

int CBoundaryCondition::GetFacesKeys(std::vector<int>& keys) const {
    return m_node.GetIntList(L"Faces_Keys", keys) ? eOK : eNotFound;
}
