// The project's global rotating coordinate system, read from the root.
#include <vector>

#include "project/CProject.h"

namespace {

// Reports whether the list was read; the output changes only for exactly three values.
bool ReadTriple(const CQRDProjectSettings& root, const wchar_t* key, double out[3]) {
    std::vector<double> values;
    if (!root.GetDoubleList(key, values)) return false;
    if (values.size() == 3) {
        for (std::size_t i = 0; i < 3; ++i) out[i] = values[i];
    }
    return true;
}

}  // namespace

int CProject::GetGlobalRotateCoordSystem(double& omega, double axis[3], double point[3]) {
    omega = 0.0;
    m_rootSettings.GetDouble(L"GlobalRotateCoordSystem_Omega", omega);
    axis[0] = 1.0;
    axis[1] = 0.0;
    axis[2] = 0.0;
    ReadTriple(m_rootSettings, L"GlobalRotateCoordSystem_Axis", axis);
    point[0] = point[1] = point[2] = 0.0;
    return ReadTriple(m_rootSettings, L"GlobalRotateCoordSystem_Point", point) ? eOK : eFailed;
}
