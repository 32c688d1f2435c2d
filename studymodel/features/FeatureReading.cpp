/*
 * Stateless helpers that turn attributes of a settings node into numbers, GUIDs, flags and
 * parameter objects, and report a missing one through the return value instead of logging it or
 * choosing a default.
 */
#include "features/FeatureReading.h"

namespace qrd::detail {

bool IsNullGUID(const _GUID& guid) {
    if (guid.Data1 != 0 || guid.Data2 != 0 || guid.Data3 != 0) return false;
    for (unsigned char byte : guid.Data4) {
        if (byte != 0) return false;
    }
    return true;
}

bool ReadLeadingDoubles(const CQRDProjectSettings& node, const wchar_t* key, double* out,
                        std::size_t count) {
    // The list goes into a local vector first, so one that is too short leaves out unwritten: with
    // count 3, two values give false, while five values fill three slots and the rest are dropped.
    std::vector<double> values;
    node.GetDoubleList(key, values);
    if (values.size() < count) return false;
    for (std::size_t i = 0; i < count; ++i) out[i] = values[i];
    return true;
}

int ReadGeomUUID(const CQRDProjectSettings& node, _GUID& out) {
    CQRDString text;
    if (!node.GetString(L"GeomUUID", text) && !node.GetString(L"GUID", text)) return eNotFound;
    out = guid_utils::BuildGUIDFromString(text.c_str());
    return eOK;
}

int ReadRotateAxis(const CQRDProjectSettings& node, bool& rotate) {
    char stored = 0;
    if (!node.GetChar(L"RotateAxis", stored)) return eNotFound;
    rotate = stored != 0;
    return eOK;
}

boost::shared_ptr<IQRDExcelParam> FirstChildParam(const CQRDProjectSettings& node,
                                                  const wchar_t* name) {
    CQRDProjectSettings child;
    if (!node.GetChild(name, child, 0)) return {};
    return boost::make_shared<CExcelParameter>(child);
}

}  // namespace qrd::detail
