/*
 * Serves a source's feature requests by handing them to the feature base classes, reading only the
 * rotation flag from the node itself. Lookups of a flag or attribute turn a bool success into eOK
 * or eNotFound.
 */
#include "features/SourceForwarding.h"

namespace qrd::detail {

SourceForwarding::SourceForwarding(const CQRDProjectSettings& node,
                                   const boost::shared_ptr<IQRDGeometryDatabase>& geometryDatabase)
    : CParamCollFeature(node, geometryDatabase) {}

int SourceForwarding::GetFeatureFrameOfRefXform(double (&xform)[16]) const {
    // The CFeature qualifier bypasses virtual dispatch; an unqualified call would find this same
    // method and recurse without end.
    return CFeature::GetFeatureFrameOfRefXform(xform);
}

// The attribute is stored in 8 bits, as for every feature.
int SourceForwarding::GetRotateAxis(bool& rotate) const {
    char stored = 0;
    // Returns before rotate is written, so the caller's value survives a failed read. Otherwise
    // any nonzero byte, such as 2, gives true.
    if (!m_node.GetChar(L"RotateAxis", stored)) return eNotFound;
    rotate = stored != 0;
    return eOK;
}

int SourceForwarding::GetExcelParam(const int& type,
                                    boost::shared_ptr<IQRDExcelParam>& param) const {
    return CFeature::GetExcelParam(type, L"", param);
}

int SourceForwarding::GetExcelParam(const int& type, const wchar_t* subId,
                                    boost::shared_ptr<IQRDExcelParam>& param) const {
    return CFeature::GetExcelParam(type, subId, param);
}

int SourceForwarding::GetExcelParam1037Flag(bool& flag) const {
    return GetExcelParamAsBool(1037, flag) ? eOK : eNotFound;
}

int SourceForwarding::GetExcelParam1039Flag(bool& flag) const {
    return GetExcelParamAsBool(1039, flag) ? eOK : eNotFound;
}

int SourceForwarding::GetExcelParam1429Flag(bool& flag) const {
    return GetExcelParamAsBool(1429, flag) ? eOK : eNotFound;
}

}  // namespace qrd::detail
